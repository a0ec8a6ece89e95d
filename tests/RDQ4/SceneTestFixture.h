// The scene library of a fresh parameter API, with one observer of each list.
#pragma once

#include "SceneFakes.h"

#include "RDQ4/ProjectSerializer.h"
#include "RDQ4/RDQ4Stream.h"

#include <gtest/gtest.h>

// SMD_ChProcInTrim stands for an item of every snapshot, and
// SMD_MonProcMainMonMonoAssignDim for a scene item outside the snapshot list.
class SceneLibraryTest : public ::testing::Test {
protected:
    RDQ4MemAPI api;
    SceneManager& scenes = *api.getSceneManager();
    CountingSceneObserver sceneObserver;
    CountingSnapshotObserver snapshotObserver;

    void SetUp() override {
        scenes.addSceneListObserver(&sceneObserver);
        scenes.snapshotManager()->addSnapshotListObserver(&snapshotObserver);
    }
    void TearDown() override {
        scenes.setDeviceCommands(nullptr);
        scenes.removeSceneListObserver(&sceneObserver);
        scenes.snapshotManager()->removeSnapshotListObserver(&snapshotObserver);
    }
    std::string sceneName(int position) {
        std::string name;
        return scenes.getSceneInfo(position, &name, nullptr, nullptr) ? name : "<none>";
    }
    std::string snapshotName(int position) {
        std::string name;
        return scenes.snapshotManager()->getSnapshotInfo(position, &name, nullptr) ? name : "<none>";
    }
};

