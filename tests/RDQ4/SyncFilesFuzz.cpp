// The readers of the synchronisation files on arbitrary bytes. The first byte
// picks the file: setup, scene_current .. scene_20, snapshot_current ..
// snapshot_20.
#include "ProjectFixtures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static RDQ4MemAPI* api = new RDQ4MemAPI;
    if (size < 1 || size > 0xFFFFFFFFu)
        return 0;
    const int pick = data[0] % 43;
    RDQ4Stream stream;
    stream.setContent(data + 1, static_cast<uint32_t>(size - 1));
    ProjectSerializer serializer(*api);
    if (pick == 0)
        serializer.readSetup(stream);
    else if (pick <= 21)
        serializer.readSyncScene(pick - 1, stream);
    else
        serializer.readSyncSnapshot(pick - 22, stream);
    return 0;
}
