// Helpers shared by the project file tests, fuzz targets and benchmark: a full
// library, and a fingerprint of everything a project open may change.
#pragma once

#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/ProjectSerializer.h"
#include "RDQ4/RDQ4Stream.h"
#include "RDQ4/SceneManager.h"

#include <string>
#include <vector>

namespace projectfixtures {

// Fills a fresh vector through getContent; takeBytes below uses takeContent, which the serializer
// tests show leaves the stream at size 0.
inline std::vector<uint8_t> bytesOf(RDQ4Stream& stream) {
    std::vector<uint8_t> out;
    stream.getContent(out);
    return out;
}

inline std::vector<uint8_t> takeBytes(RDQ4Stream& stream) {
    std::vector<uint8_t> out;
    stream.takeContent(out);
    return out;
}

// Returns an empty vector when serialization fails, so callers test empty() instead of a flag.
inline std::vector<uint8_t> writeProject(RDQ4MemAPI& api) {
    RDQ4Stream stream;
    if (!ProjectSerializer(api).writeProject(stream))
        return {};
    return takeBytes(stream);
}

inline bool readProject(RDQ4MemAPI& api, const std::vector<uint8_t>& bytes) {
    RDQ4Stream stream;
    stream.setContent(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // The stream is local to each call, so nothing carries over between reads.
    return ProjectSerializer(api).readProject(stream);
}

// The live memory (every item) and the library as text and bytes.
inline std::string fingerprint(RDQ4MemAPI& api) {
    SmdMemory& engine = *api.engine();
    uint32_t size = 0, written = 0;
    // Two passes: chunkSize reports the byte count for all items and instances, then exportChunk
    // fills a string of exactly that size. The string holds raw bytes, zeros included.
    engine.chunkSize(&size, SMD_CHUNK_VERSION, smd_allItems(), SMD_ALL_INSTANCES);
    std::string out(size, '\0');
    engine.exportChunk(reinterpret_cast<uint8_t*>(&out[0]), size, "all", 0, SMD_CHUNK_VERSION, smd_allItems(),
                       SMD_ALL_INSTANCES, &written);
    SceneManager& scenes = *api.getSceneManager();
    const Scene& edit = scenes.editScene();
    // After the memory come the edit scene's data, each stored scene's number, name, lock flag,
    // data and snapshot names, then the edit scene's snapshots; the "|" tags keep neighbouring
    // fields from running together, so a change in any of these gives a different string.
    out.append(edit.data().begin(), edit.data().end());
    for (const auto& entry : scenes.stored()) {
        out += "|scene " + std::to_string(entry.first) + " " + entry.second->name() +
               (entry.second->isLocked() ? " locked" : "");
        out.append(entry.second->data().begin(), entry.second->data().end());
        for (const auto& s : entry.second->snapshots().stored())
            out += "|snap " + std::to_string(s.first) + " " + s.second->name();
    }
    for (const auto& s : scenes.editScene().snapshots().stored())
        out += "|edit snap " + std::to_string(s.first) + " " + s.second->name();
    return out;
}

// 20 scenes of 20 snapshots each, every one with values of its own.
inline void fillLibrary(RDQ4MemAPI& api) {
    SceneManager& scenes = *api.getSceneManager();
    for (int scene = 0; scene < 20; ++scene) {
        std::unique_ptr<ISnapshotManager> list = scenes.snapshotManager();
        for (int snap = 0; snap < 20; ++snap) {
            // InTrim on channel snap % 8 gets scene*10 - snap; for scene 3, snapshot 12 that is
            // channel 4 set to 18, so every snapshot holds its own value.
            api.setValue(SMD_ChProcInTrim, snap % 8, 0, scene * 10 - snap);
            list->storeSnapshot(snap);
            list->renameSnapshot(snap, "S" + std::to_string(scene) + "." + std::to_string(snap));
        }
        // Locks the snapshot numbered like the scene: scene 0 locks snapshot 0, scene 19 snapshot
        // 19.
        list->setSnapshotLock(scene, true);
        list.reset();
        // The flag alternates with scene parity, so consecutive scenes also differ outside the
        // snapshot values.
        api.setValue(SMD_MonProcMainMonMonoAssignDim, 0, 0, scene & 1);
        scenes.storeScene(scene);
        scenes.renameScene(scene, "Scene of " + std::to_string(scene) + " with a long name");
        // Every third scene is locked: 0, 3, 6, 9, 12, 15 and 18, seven in all.
        if (scene % 3 == 0)
            scenes.setSceneLock(scene, true);
    }
}

}  // namespace projectfixtures
