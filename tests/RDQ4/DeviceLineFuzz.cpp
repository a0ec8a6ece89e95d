// Line dispatch of the processor model: the input is split into lines at LF;
// the first byte chooses whether the model is in a bulk phase, has a scene
// library and a paste batch open.
#include "DeviceModelFakes.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FakeLink link;
    TestModel* model = new TestModel(&link);
    RecordingValueObserver values;
    CountingStatusObserver status;
    CountingMeterObserver meter(model);
    RecordingSyncObserver sync;
    FakeSceneLibrary library;
    model->observer = &values;
    model->observers()->deviceStatus.set(&status);
    model->observers()->runStatus.set(&status);
    model->observers()->danteStatus.set(&status);
    model->observers()->channelMeter.set(&meter);
    model->observers()->grMeter.set(&meter);
    model->observers()->compOutMeter.set(&meter);
    model->observers()->outLevelMeter.set(&meter);
    model->observers()->synchronize.set(&sync);
    const uint8_t mode = data[0];
    if (mode & 1)
        model->setBulk(true);
    if (mode & 2) {
        library.model = model;
        model->sceneManager = &library;
    }
    if (mode & 4)
        model->beginPasteParam();
    if (mode & 8)
        model->setRecallBusy(true);

    std::string line;
    for (size_t i = 1; i <= size; ++i) {
        if (i == size || data[i] == '\n') {
            if (!line.empty())
                model->receiveLine(line);
            line.clear();
            if (i % 7 == 0)
                model->idle();
        } else {
            line += char(data[i]);
        }
    }
    // Whatever arrived, the caches hold only cells of the parameter image.
    if (model->cachedPlainCells() > 20000)
        __builtin_trap();
    if (values.calledUnderMutex || meter.calledUnderMutex || library.openLists != 0)
        __builtin_trap();
    link.setModel(nullptr);
    return 0;
}
