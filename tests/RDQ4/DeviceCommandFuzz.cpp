// The scene, snapshot and firmware answers of the processor model, with its
// own handlers (not recorded hooks): the input is split into lines at LF; the
// first byte chooses a bulk phase, a scene library, a running firmware update
// and pending store and recall states.
#include "DeviceModelFakes.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class FuzzModel : public RDQ4SCPDeviceModel {
public:
    using RDQ4SCPDeviceModel::RDQ4SCPDeviceModel;
    void set(uint8_t mode)
    {
        syncBulk = (mode & 1) != 0;
        firmwareRunning = (mode & 4) != 0;
        storePending = (mode & 8) != 0;
        recallPending = (mode & 16) != 0;
        withScenes = (mode & 32) == 0;
    }

protected:
    bool startSynchronize(int, int, int) override { return true; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FakeLink link;
    FuzzModel* model = new FuzzModel(&link);
    RecordingSyncObserver observer;
    FakeSceneLibrary library;
    model->observers()->firmwareUpdate.set(&observer);
    const uint8_t mode = data[0];
    model->set(mode);
    if (mode & 2) {
        library.model = model;
        model->sceneManager = &library;
    }
    std::string line;
    for (size_t i = 1; i <= size; ++i) {
        if (i == size || data[i] == '\n') {
            if (!line.empty())
                model->receiveLine(line);
            line.clear();
            if (i % 5 == 0)
                model->idle();
        } else {
            line += char(data[i]);
        }
    }
    if (library.openLists != 0)
        __builtin_trap();
    // Every local recall asked the model first, and the model agreed without a line.
    for (const std::string& l : link.lines) {
        if (l.rfind("ssrecall_ex", 0) == 0 || l.rfind("ssupdate_ex", 0) == 0)
            __builtin_trap();
    }
    link.setModel(nullptr);
    return 0;
}
