// The parameter API coupled with a real processor model over a recording link:
// attach and detach, the forwarded observers, brackets, meters, offline
// answers, and values from the processor written without echo.
#include "DeviceModelFakes.h"
#include "MemAPIFakes.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/ParamEdit.h"
#include "RDQ4/ProjectSerializer.h"
#include "RDQ4/SceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using RDQ4Protocol::ItemPathTable;

// The model with a view of its paste batch.
class AttachModel : public TestModel {
public:
    using TestModel::TestModel;
    // Sums the cells held in both paste maps (item, then instance, then cells) under the model's
    // mutex.
    std::size_t pastedCells() {
        std::lock_guard<std::mutex> lock(mutex);
        std::size_t n = 0;
        for (const auto& item : plainPaste)
            for (const auto& x : item.second)
                n += x.second.size();
        for (const auto& item : effectPaste)
            for (const auto& x : item.second)
                n += x.second.size();
        return n;
    }
    bool isHoldingQueue() {
        std::lock_guard<std::mutex> lock(mutex);
        return holdQueue;
    }
    // Sets the error codes the model reports, which the API keeps after a detach.
    void setErrors(int sync, int firmware) {
        syncError = sync;
        firmwareError = firmware;
    }
};

// One status observer is registered for the device, run and Dante setters, and one sync observer
// for both sync and firmware events.
struct AllObservers {
    CountingStatusObserver status;
    CountingMeterObserver out, channel, gr, comp;
    RecordingSyncObserver sync;

    void registerWith(RDQ4MemAPI& api) {
        api.setDeviceStatusObserver(&status);
        api.setRunStatusObserver(&status);
        api.setDanteStatusObserver(&status);
        api.setSynchronizeObserver(&sync);
        api.setFirmwareUpdateObserver(&sync);
        api.setOutLevelMeterObserver(&out);
        api.setChannelMeterObserver(&channel);
        api.setGRMeterObserver(&gr);
        api.setCompOutMeterObserver(&comp);
    }
    // Total calls across the four meter observers.
    int meterCalls() const { return out.calls + channel.calls + gr.calls + comp.calls; }
};

class DeviceAttachTest : public ::testing::Test {
protected:
    FakeClock clock;
    AllObservers observers;  // outlive the detach in TearDown
    RDQ4MemAPI api;
    FakeLink link;  // owns the model, like the control link
    // Members are destroyed in reverse order, so link, which owns the model, goes before api.
    // TearDown detaches first so that api no longer refers to the model.
    AttachModel* model = new AttachModel(&link);

    void TearDown() override { api.detachDeviceModel(); }
    // Delivers a line to the model as if it came from the processor.
    void feed(const std::string& line) { model->receiveLine(line); }
    std::string path(int item) { return ItemPathTable.pathOf(item); }
    // Runs the link's tick and returns the lines it sent.
    std::vector<std::string> tick() {
        // Clearing first means only the lines sent during this idle are returned.
        link.lines.clear();
        model->idle();
        return link.lines;
    }
};

TEST_F(DeviceAttachTest, AttachHandsOnTheObserversAndTellsTheStatusOnes) {
    AllObservers& o = observers;
    o.registerWith(api);
    api.attachDeviceModel(model);

    EXPECT_EQ(model, api.attachedModel());
    EXPECT_EQ(static_cast<ISCPDeviceModelObserver*>(&api), model->observer.load());
    ASSERT_NE(nullptr, api.getSceneManager());
    EXPECT_EQ(api.getSceneManager()->deviceLibrary(), model->sceneManager.load());
    // Attaching reports each of the eight status values once and sends no meter or sync event.
    for (const char* op : {"runMode", "error", "fs", "lockStatus", "power1", "power2", "runStatus", "dante"})
        EXPECT_EQ(1, o.status.counts[op]) << op;
    EXPECT_EQ(0, o.meterCalls());
    EXPECT_TRUE(o.sync.events.empty());
    EXPECT_EQ(&o.status, model->observers()->deviceStatus.load());
    EXPECT_EQ(&o.sync, model->observers()->synchronize.load());
    EXPECT_EQ(&o.sync, model->observers()->firmwareUpdate.load());
    EXPECT_EQ(&o.out, model->observers()->outLevelMeter.load());
    EXPECT_EQ(&o.channel, model->observers()->channelMeter.load());
    EXPECT_EQ(&o.gr, model->observers()->grMeter.load());
    EXPECT_EQ(&o.comp, model->observers()->compOutMeter.load());

    // A setter while attached reaches the model at once, null included.
    CountingMeterObserver& other = observers.comp;
    api.setGRMeterObserver(&other);
    EXPECT_EQ(&other, model->observers()->grMeter.load());
    api.setGRMeterObserver(nullptr);
    EXPECT_EQ(nullptr, model->observers()->grMeter.load());
}

TEST_F(DeviceAttachTest, AttachingNullDetachesSilently) {
    AllObservers& o = observers;
    o.registerWith(api);
    api.attachDeviceModel(model);
    // Counts are cleared so that only what the null attach reports is seen.
    o.status.counts.clear();
    api.attachDeviceModel(nullptr);
    EXPECT_EQ(nullptr, api.attachedModel());
    EXPECT_EQ(nullptr, api.deviceModel());
    EXPECT_TRUE(o.status.counts.empty());
    EXPECT_EQ(0, o.meterCalls());
}

TEST_F(DeviceAttachTest, DetachKeepsTheErrorsAndTellsTheObserversOnce) {
    AllObservers& o = observers;
    // No model: nothing happens, the kept codes stay 0.
    o.registerWith(api);
    // A detach without a model sends no notification and leaves the error code at 0.
    api.detachDeviceModel();
    EXPECT_TRUE(o.status.counts.empty());
    EXPECT_EQ(0, api.getSynchronizeError());

    api.attachDeviceModel(model);
    o.status.counts.clear();
    api.detachDeviceModel();
    EXPECT_EQ(nullptr, api.attachedModel());
    EXPECT_EQ(nullptr, model->observer.load());
    for (const char* op : {"runMode", "error", "fs", "lockStatus", "power1", "power2", "runStatus", "dante"})
        EXPECT_EQ(1, o.status.counts[op]) << op;
    EXPECT_EQ(1, o.out.calls);
    EXPECT_EQ(1, o.channel.calls);
    EXPECT_EQ(1, o.gr.calls);
    EXPECT_EQ(1, o.comp.calls);
    EXPECT_TRUE(o.sync.events.empty());
    // A model without errors: the link was lost.
    EXPECT_EQ(4, api.getSynchronizeError());
    EXPECT_EQ(4, api.getFirmwareUpdateError());

    api.attachDeviceModel(model);
    model->setErrors(6, 3);
    // While attached, the code is read from the model. After the detach, the model's 6 and 3 are
    // kept.
    EXPECT_EQ(6, api.getSynchronizeError());
    api.detachDeviceModel();
    EXPECT_EQ(6, api.getSynchronizeError());
    EXPECT_EQ(3, api.getFirmwareUpdateError());
    api.detachDeviceModel();  // a second detach changes nothing
    EXPECT_EQ(6, api.getSynchronizeError());
}

TEST_F(DeviceAttachTest, OfflineAnswersAreNeutral) {
    // Without a model: meters, state and brackets do nothing and send nothing.
    api.startChannelMeter(30);
    api.stopGRMeter();
    api.beginPasteParam();
    api.endPasteParam();
    api.beginBatchSend();
    api.endBatchSend();
    EXPECT_TRUE(api.getChannelMeter().empty());
    EXPECT_TRUE(api.getCompOutMeter().empty());
    EXPECT_TRUE(api.getGRMeter().empty());
    EXPECT_TRUE(api.getOutLevelMeter().empty());
    EXPECT_EQ(0, api.getDanteLockStatus());
    EXPECT_EQ("", api.getDeviceName());
    EXPECT_EQ("", api.getVersion());
    EXPECT_EQ("", api.getRunMode());
    EXPECT_EQ(0, api.getRunStatus());
    EXPECT_EQ("", api.getFirmwareUpdateStatus());
    EXPECT_EQ(nullptr, api.getDeviceMacAddress());
    EXPECT_FALSE(api.checkPasscode(""));
    EXPECT_FALSE(api.setPasscode("1234"));
    api.sendDevMode("normal");
    EXPECT_FALSE(api.startFirmwareUpdate({FirmwareFile{"main.bin", {'a'}}}));
    EXPECT_TRUE(link.lines.empty());

    // Suspend and resume only switch the forwarding.
    api.suspendDeviceLink();
    EXPECT_FALSE(api.isSendEnabled());
    api.resumeDeviceLink();
    EXPECT_TRUE(api.isSendEnabled());
}

TEST_F(DeviceAttachTest, StateAndMetersPassThrough) {
    api.attachDeviceModel(model);
    // Meter and status reports from the processor become readable through the API.
    feed("NOTIFY mtr RDQ4:Current/ChProcIn/GRMeter gr 1 2 3");
    feed("NOTIFY mtr RDQ4:Current/ChProcIn/ChMeter level 5");
    feed("NOTIFY devstatus runmode emergency");
    EXPECT_EQ((std::vector<unsigned int>{1, 2, 3}), api.getGRMeter());
    EXPECT_EQ((std::vector<unsigned int>{5}), api.getChannelMeter());
    EXPECT_EQ(model->getRunMode(), api.getRunMode());
    EXPECT_EQ("Studio A", api.getDeviceName());
    EXPECT_EQ("V1.02", api.getVersion());

    link.lines.clear();
    api.startChannelMeter(30);
    api.startCompOutMeter(30);
    api.startGRMeter(30);
    api.startOutLevelMeter(30);
    api.stopGRMeter();
    // The frame is gone at once, before any answer.
    EXPECT_TRUE(api.getGRMeter().empty());
    api.stopChannelMeter();
    api.stopCompOutMeter();
    api.stopOutLevelMeter();
    // Each start and stop sends exactly one line, in the order called.
    EXPECT_EQ((std::vector<std::string>{
                  "mtrstart RDQ4:Current/ChProcIn/ChMeter 30",
                  "mtrstart RDQ4:Current/ChProcIn/CompOutMeter 30",
                  "mtrstart RDQ4:Current/ChProcIn/GRMeter 30",
                  "mtrstart RDQ4:Current/MonProc/MtrxOut/OutLevelMeter 30",
                  "mtrstop RDQ4:Current/ChProcIn/GRMeter",
                  "mtrstop RDQ4:Current/ChProcIn/ChMeter",
                  "mtrstop RDQ4:Current/ChProcIn/CompOutMeter",
                  "mtrstop RDQ4:Current/MonProc/MtrxOut/OutLevelMeter",
              }),
              link.lines);
}

TEST_F(DeviceAttachTest, CommandsGoOutWhateverTheSendSwitchSays) {
    api.attachDeviceModel(model);
    api.suspendDeviceLink();
    link.lines.clear();
    api.batchSetMatrix(0, 1, 0, 0, 1, 1);
    api.sendDevMode("emergency");
    EXPECT_TRUE(api.setPasscode("1234"));
    // The matrix batch, dev mode and passcode each send one line even though the link is
    // suspended.
    ASSERT_EQ(3u, link.lines.size());
    EXPECT_EQ(0u, link.lines[0].find("event RDQ4:BatchSetMatrix "));
    EXPECT_EQ("devmode emergency", link.lines[1]);
    // The local cells were written all the same, and not queued.
    EXPECT_EQ(1, api.getValue(SMD_MonMtrxMatrxinOn, 1, 1));
    api.resumeDeviceLink();
    // The batch's local write was not queued, so resuming sends nothing more.
    EXPECT_TRUE(tick().empty());
}

TEST_F(DeviceAttachTest, OnlineTheSceneLibraryCommandsTheProcessor) {
    SceneManager* scenes = api.getSceneManager();
    ASSERT_NE(nullptr, scenes);
    api.attachDeviceModel(model);
    ASSERT_NE(nullptr, scenes->deviceCommands());
    link.lines.clear();
    EXPECT_TRUE(scenes->recallScene(1));
    // Scene index 1 goes out as "scene 2" on the wire.
    EXPECT_EQ((std::vector<std::string>{"ssrecall_ex scene 2"}), link.lines);

    // Offline the library works on its own again: nothing is stored at 1.
    api.detachDeviceModel();
    EXPECT_EQ(nullptr, scenes->deviceCommands());
    link.lines.clear();
    EXPECT_FALSE(scenes->recallScene(1));
    EXPECT_TRUE(link.lines.empty());
}

TEST_F(DeviceAttachTest, EditsAreQueuedOnlyWhenTheyChangeAndWhileSending) {
    api.attachDeviceModel(model);
    const std::string fader = path(SMD_ChProcInFaderLevel);
    // Writing the value the cell already holds queues nothing.
    ASSERT_TRUE(api.setValue(SMD_ChProcInFaderLevel, 2, 0, api.getValue(SMD_ChProcInFaderLevel, 2, 0)));
    EXPECT_TRUE(tick().empty());

    ASSERT_TRUE(api.setValue(SMD_ChProcInTrim, 2, 0, 37));
    // A queued edit goes out as "set <path> <x> <y> <value>".
    EXPECT_EQ((std::vector<std::string>{"set " + path(SMD_ChProcInTrim) + " 2 0 37"}), tick());

    // A held queue keeps the line back until the batch ends.
    api.beginBatchSend();
    // Inside a batch, the line is held until endBatchSend.
    ASSERT_TRUE(api.setValue(SMD_ChProcInTrim, 3, 0, 12));
    EXPECT_TRUE(model->isHoldingQueue());
    EXPECT_TRUE(tick().empty());
    api.endBatchSend();
    EXPECT_EQ((std::vector<std::string>{"set " + path(SMD_ChProcInTrim) + " 3 0 12"}), tick());

    // Suspended: the memory changes, nothing is queued, the processor is ignored.
    api.suspendDeviceLink();
    EXPECT_TRUE(model->isIgnoringIncoming());
    ASSERT_TRUE(api.setValue(SMD_ChProcInTrim, 4, 0, 20));
    EXPECT_EQ(20, api.getValue(SMD_ChProcInTrim, 4, 0));
    feed("NOTIFY set " + path(SMD_ChProcInTrim) + " 5 0 33");
    // While suspended, the processor's report is ignored and the cell keeps its 0.
    EXPECT_EQ(0, api.getValue(SMD_ChProcInTrim, 5, 0));
    EXPECT_TRUE(tick().empty());
}

TEST_F(DeviceAttachTest, ResumeSendsTheWholeMemoryUnlessASynchronisationRuns) {
    ProjectSerializer serializer(api);
    model->projectSerializer = &serializer;
    api.attachDeviceModel(model);

    api.suspendDeviceLink();
    api.resumeDeviceLink();
    EXPECT_TRUE(api.isSendEnabled());
    // Resuming with no sync running starts one sync, recorded with the arguments (0, 1, -1).
    EXPECT_EQ((std::vector<std::tuple<int, int, int>>{std::make_tuple(0, 1, -1)}), model->syncStarts);

    model->syncStarts.clear();
    // While a sync is running, resume starts none and leaves incoming reports heard.
    model->setSyncRunning(true, 1);
    api.suspendDeviceLink();
    api.resumeDeviceLink();
    EXPECT_TRUE(model->syncStarts.empty());
    EXPECT_FALSE(model->isIgnoringIncoming());
    model->setSyncRunning(false, 0);
}

TEST_F(DeviceAttachTest, AChannelPasteLeavesAsOneBatch) {
    ChEdit edit(&api);
    // Only trim and one EQ gain are moved off channel 6's values, so the paste should change
    // exactly two cells.
    api.setValue(SMD_ChProcInTrim, 1, 0, 55);
    api.setValue(SMD_ChProcInEqGain, 1, 2, 40);
    ASSERT_TRUE(edit.copy(1));
    api.attachDeviceModel(model);
    ASSERT_TRUE(edit.paste(6));
    // Both changed cells arrive in the model's paste batch rather than as plain lines.
    EXPECT_EQ(2u, model->pastedCells());
    // The batch is closed again: a later edit is queued as a plain line.
    ASSERT_TRUE(api.setValue(SMD_ChProcInTrim, 7, 0, 3));
    // A later edit does not add to the batch.
    EXPECT_EQ(2u, model->pastedCells());
}

TEST_F(DeviceAttachTest, ProcessorValuesAreWrittenWithoutEcho) {
    api.attachDeviceModel(model);
    RecordingObserver trim;
    api.addObserver(&trim, SMD_ChProcInTrim, 2, 0);

    // A processor value is stored and observed once, with nothing sent back.
    feed("NOTIFY set " + path(SMD_ChProcInTrim) + " 2 0 -60");
    EXPECT_EQ(-60, api.getValue(SMD_ChProcInTrim, 2, 0));
    EXPECT_EQ(1, trim.countFor(SMD_ChProcInTrim, 2));
    EXPECT_TRUE(tick().empty());

    // A clamped report is stored clamped and still not sent back.
    feed("NOTIFY set " + path(SMD_ChProcInTrim) + " 2 0 99999");
    // An out-of-range report is clamped to the maximum, and the clamp is not echoed.
    EXPECT_EQ(api.getMaximum(SMD_ChProcInTrim, 2, 0), api.getValue(SMD_ChProcInTrim, 2, 0));
    EXPECT_TRUE(tick().empty());
}

TEST_F(DeviceAttachTest, ASourceReportRunsItsRulesEvenWhenUnchanged) {
    api.attachDeviceModel(model);
    RecordingObserver source, input;
    ASSERT_TRUE(api.setValueLocal(SMD_MonMtrxMainMonSourceSel, 2, 0, 1));
    ASSERT_TRUE(api.setValueLocal(SMD_ChProcInSourceSel, 1, 0, 1));
    api.addObserver(&source, SMD_MonMtrxMainMonSourceSel, 2, 0);
    api.addObserver(&input, SMD_ChProcInSourceSel, 1, 0);

    // A report equal to the stored source still runs its rules, so the observer hears it.
    feed("NOTIFY set " + path(SMD_MonMtrxMainMonSourceSel) + " 2 0 1");
    EXPECT_EQ(1, api.getValue(SMD_MonMtrxMainMonSourceSel, 2, 0));
    EXPECT_GE(source.countFor(SMD_MonMtrxMainMonSourceSel, 2), 1);
    // The same unchanged report for a channel source notifies nothing.
    feed("NOTIFY set " + path(SMD_ChProcInSourceSel) + " 1 0 1");
    EXPECT_EQ(0, input.countFor(SMD_ChProcInSourceSel, 1));
    EXPECT_TRUE(tick().empty());
}

TEST_F(DeviceAttachTest, ProcessorTextsAreWrittenWholeOrNotAtAll) {
    api.attachDeviceModel(model);
    RecordingObserver name;
    api.addObserver(&name, SMD_ChProcInName, 4, 0);
    const std::string namePath = path(SMD_ChProcInName);

    feed("NOTIFY set " + namePath + " 4 0 \"Kick In\"");
    EXPECT_EQ("Kick In", api.getString(SMD_ChProcInName, 4, 0));
    const int heard = name.countFor(SMD_ChProcInName, 4);
    EXPECT_GT(heard, 0);
    // A text report notifies every one of the 17 character positions, so the count is a multiple
    // of 17.
    EXPECT_EQ(0, heard % 17);  // whole reports, every character position

    // Twenty characters do not fit in 17, so the report is dropped whole: the name and the
    // notification count stay the same.
    feed("NOTIFY set " + namePath + " 4 0 \"ABCDEFGHIJKLMNOPQRST\"");
    EXPECT_EQ("Kick In", api.getString(SMD_ChProcInName, 4, 0));
    EXPECT_EQ(heard, name.countFor(SMD_ChProcInName, 4));

    // Seventeen characters fit exactly and are stored.
    feed("NOTIFY set " + namePath + " 4 0 \"ABCDEFGHIJKLMNOPQ\"");
    EXPECT_EQ("ABCDEFGHIJKLMNOPQ", api.getString(SMD_ChProcInName, 4, 0));
    EXPECT_TRUE(tick().empty());
}

TEST_F(DeviceAttachTest, ReportsFromAModelNotAttachedAreIgnored) {
    FakeLink otherLink;
    AttachModel* stranger = new AttachModel(&otherLink);
    api.attachDeviceModel(model);
    // Although the unattached model points at the API, its reports must not reach memory.
    stranger->observer = &api;  // e.g. a model whose link is closing
    stranger->receiveLine("NOTIFY set " + path(SMD_ChProcInTrim) + " 1 0 50");
    EXPECT_EQ(0, api.getValue(SMD_ChProcInTrim, 1, 0));

    // After a detach even the model that was attached is not heard.
    api.detachDeviceModel();
    // After detach, the once-attached model is ignored in the same way.
    model->observer = &api;
    feed("NOTIFY set " + path(SMD_ChProcInTrim) + " 1 0 51");
    EXPECT_EQ(0, api.getValue(SMD_ChProcInTrim, 1, 0));
    // Nor are edits forwarded to it any more.
    ASSERT_TRUE(api.setValue(SMD_ChProcInTrim, 1, 0, 5));
    EXPECT_TRUE(tick().empty());
}

}  // namespace
