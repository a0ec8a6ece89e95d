// The project file (*.RDQ4) and the synchronisation files, on RDQ4Stream.
//
// Project file: the 40-byte header "RDQ4 Project", the setup section, the
// scene section of the edit scene (number 0) and one scene section per stored
// scene (its library slot as number). Each scene section carries the scene's
// edit snapshot (number 255) and its stored snapshots.
//
// Synchronisation files: "setup" (writeSetup/readSetup), "scene_current" and
// "scene_1".."scene_20" (writeSyncScene/readSyncScene with n = 0 or position
// + 1), "snapshot_current" and "snapshot_1".."snapshot_20" (the same with
// writeSyncSnapshot/readSyncSnapshot).
//
// Opening a project is all or nothing: the whole file is read and checked
// first (every length against the bytes that remain, CRCs, numbers, the chunk
// data), and only a good file replaces the setup, the edit scene and the
// library. A failed open changes nothing and returns false. Writing returns
// false when any part of the stream failed; write to a QSaveFile so that a
// failed save leaves the old file in place.
//
// Runs on the caller's thread (project files on the GUI thread, synchronisation
// files on the link's idle task); the engine lock is held for the memory and
// library work, and list observers are told after the whole load.
#pragma once

#include "RDQ4/SceneItemSets.h"

#include <cstdint>
#include <vector>

class RDQ4MemAPI;
class RDQ4Stream;

class ProjectSerializer {
public:
    explicit ProjectSerializer(RDQ4MemAPI& api) : api(api) {}

    bool writeProject(RDQ4Stream& stream);
    bool readProject(RDQ4Stream& stream);

    bool writeSetup(RDQ4Stream& stream);
    // One setup section (the "setup" file). All or nothing.
    bool readSetup(RDQ4Stream& stream);
    // The part of a setup section from its block length on, up to the end of the stream.
    bool readSetupBlock(RDQ4Stream& stream);

    bool writeSyncScene(int n, RDQ4Stream& stream);
    bool readSyncScene(int n, RDQ4Stream& stream);
    bool writeSyncSnapshot(int n, RDQ4Stream& stream);
    bool readSyncSnapshot(int n, RDQ4Stream& stream);

    // The magic text at the start of every project file.
    static const char* const kMagic;

private:
    // Checks a setup section (or, without section header, its block) and hands
    // out its chunk data; nothing is imported.
    bool parseSetupSection(RDQ4Stream& stream, bool checkCrc, std::vector<uint8_t>* data);
    bool parseSetupBlock(RDQ4Stream& stream, uint64_t end, std::vector<uint8_t>* data);
    bool importSetup(const std::vector<uint8_t>& data);

    RDQ4MemAPI& api;
};
