// The synchronisation files through the project serializer, each through a
// fresh stream: the byte layout is the serializer's.
#include "RDQ4/RDQ4SCPDeviceModel.h"

#include "RDQ4/ItemPathTable.h"
#include "RDQ4/ProjectSerializer.h"
#include "RDQ4/RDQ4Stream.h"

using namespace RDQ4Protocol;

namespace {

enum class Block { None, Setup, Scene, Snapshot };

// Which block a file holds and its number (0 current, N stored).
Block blockOf(const std::string& name, int* number)
{
    *number = 0;
    if (name == SetupFileName)
        return Block::Setup;
    if (name == SceneCurrentFileName)
        return Block::Scene;
    if (name == SnapshotCurrentFileName)
        return Block::Snapshot;
    for (int n = 0; n < 20; ++n) {
        *number = n + 1;
        if (name == SceneFileNames[n])
            return Block::Scene;
        if (name == SnapshotFileNames[n])
            return Block::Snapshot;
    }
    return Block::None;
}

} // namespace

// bytes is filled only when the serializer, the stream and the copy of its content all succeed. On
// any failure the result is false and bytes is left unchanged.
bool RDQ4SCPDeviceModel::writeSyncFile(const std::string& name, std::vector<char>& bytes)
{
    ProjectSerializer* serializer = projectSerializer.load();
    int number = 0;
    const Block block = blockOf(name, &number);
    if (!serializer || block == Block::None)
        return false;
    RDQ4Stream stream;
    bool ok = false;
    switch (block) {
    case Block::Setup: ok = serializer->writeSetup(stream); break;
    case Block::Scene: ok = serializer->writeSyncScene(number, stream); break;
    case Block::Snapshot: ok = serializer->writeSyncSnapshot(number, stream); break;
    case Block::None: break;
    }
    std::vector<uint8_t> content;
    if (!ok || !stream.ok() || !stream.getContent(content))
        return false;
    bytes.assign(content.begin(), content.end());
    return true;
}

bool RDQ4SCPDeviceModel::readSyncFile(const std::string& name, const std::vector<char>& bytes)
{
    ProjectSerializer* serializer = projectSerializer.load();
    int number = 0;
    const Block block = blockOf(name, &number);
    // The size is checked against kSyncSizeLimit before anything is copied. After that, the result
    // is the serializer's own verdict on the stream.
    if (!serializer || block == Block::None || bytes.size() > kSyncSizeLimit)
        return false;
    RDQ4Stream stream;
    if (!stream.setContent(bytes.data(), uint32_t(bytes.size())))
        return false;
    switch (block) {
    case Block::Setup: return serializer->readSetup(stream);
    case Block::Scene: return serializer->readSyncScene(number, stream);
    case Block::Snapshot: return serializer->readSyncSnapshot(number, stream);
    case Block::None: break;
    }
    return false;
}
