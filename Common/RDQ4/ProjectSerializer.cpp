/*
 * Reads and writes the project file and the setup and synchronisation files through RDQ4Stream,
 * with the engine's chunk export and import carrying the setup data and SceneManager carrying the
 * scenes. Writing emits the header, then a setup section whose block length, section length and
 * CRC are written as zeros and patched once the body is known, then the scenes. Reading runs in
 * two phases: everything is parsed and checked into local buffers and Scene objects, and only
 * then, under the engine lock, is the setup imported and the library installed. List observers are
 * told after that lock is released.
 */
#include "RDQ4/ProjectSerializer.h"

#include "RDQ4/ChunkCheck.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/RDQ4Stream.h"
#include "RDQ4/SceneManager.h"

#include <map>
#include <memory>

const char* const ProjectSerializer::kMagic = "RDQ4 Project";

namespace {

// Block header: 4-byte length, version, a reserved byte and 2 reserved bytes, the same layout
// writeSetup writes after b.
constexpr uint32_t kSetupBlockHeader = 8;
// The section's 4-byte CRC and 4-byte length plus an empty block header; parseSetupBlock also
// rejects an empty block, so a section that passes must be at least 17 bytes.
constexpr uint32_t kSetupSectionMinimum = 8 + kSetupBlockHeader;

}  // namespace

// ---- writing ------------------------------------------------------------------------

bool ProjectSerializer::writeProject(RDQ4Stream& stream) {
    SceneManager* scenes = api.getSceneManager();
    if (!scenes)
        return false;
    // One lock over the whole file, so setup and scenes come from the same moment.
    SmdScopedLock lock(*api.engine());
    // Reserves the estimated scene size on top of what the stream already holds.
    stream.reserve(stream.size() + scenes->estimateSize());
    stream.writeString32(kMagic).write1(1).write1(0).write2(0).write4(0);
    return writeSetup(stream) && scenes->writeScenes(stream) && stream.ok();
}

bool ProjectSerializer::writeSetup(RDQ4Stream& stream) {
    SmdMemory& engine = *api.engine();
    SmdScopedLock lock(engine);
    // s is where the section starts: a zero CRC and a zero length that are patched at the end.
    const uint64_t s = stream.writePosition();
    stream.write4(0).write4(0);
    // b is where the block starts: a zero length, patched by patchLength(b), then version 1 and
    // the reserved bytes.
    const uint64_t b = stream.writePosition();
    stream.write4(0).write1(1).write1(0).write2(0);
    uint32_t size = 0, written = 0;
    bool exported = false;
    // A negative result means failure; exported then stays false and the method returns false.
    if (engine.chunkSize(&size, SMD_CHUNK_VERSION, smd_setupItems(), SMD_ALL_INSTANCES) >= 0) {
        std::vector<uint8_t> bytes(size);
        // An export that writes nothing also counts as a failure.
        exported = engine.exportChunk(bytes.data(), size, "setup", 0, SMD_CHUNK_VERSION, smd_setupItems(),
                                      SMD_ALL_INSTANCES, &written) >= 0 &&
                   written > 0;
        if (exported)
            exported = stream.writeBytes(bytes.data(), written).padTo4();
    }
    if (!stream.patchLength(b) || !exported)
        return false;
    // The CRC covers everything after the CRC field, from the length on, which is what
    // parseSetupSection checks.
    return stream.patchLengthAfter(s) && stream.writeCrc(s + 4);
}

bool ProjectSerializer::writeSyncScene(int n, RDQ4Stream& stream) {
    SceneManager* scenes = api.getSceneManager();
    // stream.ok() also reports write failures that happened before this call.
    return scenes && scenes->writeSyncScene(n, stream) && stream.ok();
}

bool ProjectSerializer::writeSyncSnapshot(int n, RDQ4Stream& stream) {
    SceneManager* scenes = api.getSceneManager();
    return scenes && scenes->writeSyncSnapshot(n, stream) && stream.ok();
}

// ---- reading ------------------------------------------------------------------------

bool ProjectSerializer::parseSetupBlock(RDQ4Stream& stream, uint64_t end, std::vector<uint8_t>* data) {
    const uint64_t p = stream.readPosition();
    uint32_t length = 0;
    uint8_t version = 0, reserved = 0;
    uint16_t reserved2 = 0;
    // The checks run in this order so that end - p cannot wrap. For example, end 100 and p 96 give
    // 4 < 8, which is refused before the length is read.
    if (end > stream.size() || p > end || end - p < kSetupBlockHeader || !stream.read4(length))
        return false;
    // The block must hold chunk data and fit what remains of its section.
    if (length <= kSetupBlockHeader || length > end - p)
        return false;
    stream.read1(version).read1(reserved).read2(reserved2);
    std::vector<uint8_t> bytes;
    // The block length counts its own 8-byte header: a length of 24 leaves 16 bytes of chunk data.
    if (!stream.readBytes(bytes, length - kSetupBlockHeader))
        return false;
    if (!rdq4_chunkPairWellFormed(bytes.data(), bytes.size(), "setup"))
        return false;
    // data is filled only on success; on any failure it is left as it was.
    data->swap(bytes);
    return true;
}

bool ProjectSerializer::parseSetupSection(RDQ4Stream& stream, bool checkCrc, std::vector<uint8_t>* data) {
    const uint64_t s = stream.readPosition();
    const uint64_t size = stream.size();
    uint32_t crc = 0, length = 0;
    // s > size is checked first so that size - s cannot wrap.
    if (s > size || size - s < 8 || !stream.read4(crc).read4(length))
        return false;
    // length is counted from s, so it includes the CRC field itself.
    if (length < kSetupSectionMinimum || length > size - s)
        return false;
    // readProject passes true here; readSetup passes false, so a "setup" file is not CRC-checked.
    if (checkCrc && RDQ4Stream::crc32(stream.contentData() + s + 4, length - 4) != crc)
        return false;
    // The block fills the section exactly; anything else would misalign what follows.
    return parseSetupBlock(stream, s + length, data) && stream.readPosition() == s + length;
}

bool ProjectSerializer::importSetup(const std::vector<uint8_t>& data) {
    // The caller must hold the engine lock; a negative result is a failure.
    return api.engine()->importChunk(data.data(), static_cast<uint32_t>(data.size()), "setup", SMD_NOTIFY_ALL,
                                     SMD_ALL_INSTANCES, 0, 0) >= 0;
}

bool ProjectSerializer::readSetup(RDQ4Stream& stream) {
    std::vector<uint8_t> data;
    // Parsing runs without the engine lock; the lock is taken only for the import.
    if (!parseSetupSection(stream, false, &data))
        return false;
    SmdScopedLock lock(*api.engine());
    return importSetup(data);
}

bool ProjectSerializer::readSetupBlock(RDQ4Stream& stream) {
    std::vector<uint8_t> data;
    // The block may run up to the end of the stream; there is no section header and no CRC.
    if (!parseSetupBlock(stream, stream.size(), &data))
        return false;
    SmdScopedLock lock(*api.engine());
    return importSetup(data);
}

bool ProjectSerializer::readProject(RDQ4Stream& stream) {
    SceneManager* scenes = api.getSceneManager();
    if (!scenes)
        return false;

    // ---- check the whole file; nothing changes yet ----
    std::string magic;
    uint8_t version = 0, reserved1 = 0;
    uint16_t reserved2 = 0;
    uint32_t reserved4 = 0;
    // Only the magic is checked; the version and reserved fields are read just to step past them.
    if (!stream.readString32(magic).read1(version).read1(reserved1).read2(reserved2).read4(reserved4))
        return false;
    if (magic != kMagic)
        return false;
    std::vector<uint8_t> setup;
    if (!parseSetupSection(stream, true, &setup))
        return false;

    // The first scene section is the edit scene. Its number is read, but it is not checked.
    std::unique_ptr<Scene> edit(new Scene(api));
    int number = 0;
    // The current scene is applied to memory: it must carry data, and so must its edit snapshot.
    if (edit->readSection(stream, &number, true) != 0 || !edit->hasData() || !edit->editSnapshot().hasData())
        return false;
    std::map<int, std::unique_ptr<Scene>> library;
    while (!stream.atEnd()) {
        std::unique_ptr<Scene> scene(new Scene(api));
        if (scene->readSection(stream, &number, true) != 0)
            return false;
        // Numbers outside 0..kPositions-1 are refused, and so are duplicates: two sections both
        // numbered 3 fail the whole load.
        if (number < 0 || number >= SceneManager::kPositions || library.count(number))
            return false;
        library[number] = std::move(scene);
    }

    // ---- replace setup, edit scene and library ----
    bool result;
    {
        SmdScopedLock lock(*api.engine());
        // The && short-circuits: a failed setup import skips installLibrary, and result is false.
        result = importSetup(setup) && scenes->installLibrary(std::move(edit), std::move(library), SMD_PASS_FILE_LOAD);
    }
    // Observers are notified after the lock scope has ended, and also when result is false.
    scenes->notifyListObservers();
    scenes->notifySnapshotListObservers();
    return result;
}

bool ProjectSerializer::readSyncScene(int n, RDQ4Stream& stream) {
    SceneManager* scenes = api.getSceneManager();
    return scenes && scenes->readSyncScene(n, stream);
}

bool ProjectSerializer::readSyncSnapshot(int n, RDQ4Stream& stream) {
    SceneManager* scenes = api.getSceneManager();
    return scenes && scenes->readSyncSnapshot(n, stream);
}
