// Placeholder of the scene library's list observer: told after the scene list
// changed, possibly on a worker thread.
#pragma once

class ISceneListObserver {
public:
    virtual ~ISceneListObserver() = default;
    virtual void onUpdateList() = 0;
};
