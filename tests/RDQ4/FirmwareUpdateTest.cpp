// Firmware update against the simulated processor, which fetches the modules
// from the model's TFTP server for real and reports its progress on the link.
// Time-outs move the fake clock.
#include "SimLinkHarness.h"
#include "TestWaits.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Tests drive firmware updates through a CommandModel and check what it sends and what it reports.
// FirmwareTest connects the model over a SimLink to a SimProcessor, which fetches the modules from
// the model's TFTP server and sends UpdateStatus reports back on the link. FirmwareStartTest puts
// the model on a FakeLink and feeds it lines through receiveLine, so parsing and refusals can be
// checked without a simulator. In both, a FirmwareRecorder observes the model and logs enter,
// progress, complete and error events; "error 1", "error 3" and "error 4" come from a missing
// module, a time-out and a lost link. Time-outs are reached by moving FakeClock, and each TearDown
// requires that no TFTP server is still alive.
std::vector<char> bytesOf(size_t size, unsigned seed)
{
    std::vector<char> b(size);
    // The seed is scrambled first so that seeds 1, 2 and 3 start their sequences far apart.
    uint32_t x = seed * 2654435761u;
    for (char& c : b) {
        // This is a linear congruential step; uint32_t arithmetic wraps modulo 2^32.
        x = x * 1103515245u + 12345u;
        // Each byte is bits 16 to 23 of the state. The output is fixed for a seed, so fetched
        // modules can be compared byte for byte.
        c = char(x >> 16);
    }
    return b;
}

// Only whole lines that match exactly are counted. The tests use it for lines that must appear
// exactly once, or not at all.
size_t countOf(const Lines& lines, const std::string& line)
{
    return size_t(std::count(lines.begin(), lines.end(), line));
}

// The full stack is built for each test: simulator, device commands, client link, model and
// recorder.
class FirmwareTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SimProcessorOptions options;
        // Port 0 leaves port choice to the simulator; the real control port is read back after
        // start().
        options.controlPort = 0;
        options.discoveryPort = 0;
        sim.reset(new SimProcessor(options));
        device.reset(new SimDeviceCommands(*sim));
        ASSERT_TRUE(sim->start()) << sim->lastError();
        link.reset(new SimLink);
        ASSERT_TRUE(link->connectTo(sim->address(), sim->controlPort()));
        // Waits until the simulator has accepted the link, so the model's first line reaches a
        // connected peer.
        ASSERT_TRUE(sim->waitForLinkCount(1, kTestWait));
        // There is no delete here. Resetting the link in TearDown releases the model.
        model = new CommandModel(link.get());
        model->observers()->firmwareUpdate.set(&firmware);
        // The recorder also needs the model itself, not only its observer slot.
        firmware.model = model;
        // Without transfer addresses the model refuses to start an update, as the start-limit test
        // shows.
        model->setTransferAddresses(loopback("127.0.0.1"), loopback(sim->address().c_str()));
        // The sizes give a partial last 512-byte block, an exact multiple of 512 (four blocks) and
        // a one-byte module.
        files = {{"boot.bin", bytesOf(700, 1)}, {"main.bin", bytesOf(2048, 2)}, {"dsp.bin", bytesOf(1, 3)}};
    }
    void TearDown() override
    {
        // The link, and the model with it, goes first. The TFTP server is then gone before the
        // simulator it serves.
        link.reset();
        device.reset();
        sim.reset();
        EXPECT_EQ(TFTPServer::liveCount(), 0u);
    }
    bool startLineSent()
    {
        for (const std::string& line : link->sentLines()) {
            if (line.rfind("event RDQ4:StartToUpdate ", 0) == 0)
                return true;
        }
        return false;
    }

    FakeClock clock;
    FirmwareRecorder firmware;
    std::unique_ptr<SimProcessor> sim;
    std::unique_ptr<SimDeviceCommands> device;
    std::unique_ptr<SimLink> link;
    CommandModel* model = nullptr; // owned by the link
    std::vector<FirmwareFile> files;
};

TEST_F(FirmwareTest, WholeUpdateEndToEnd)
{
    device->setFirmwareModules({"boot.bin", "main.bin", "dsp.bin"});
    // The device asks for the modules by name and in this order. Each one exists in files, so the
    // whole update can finish.
    ASSERT_TRUE(model->startFirmwareUpdate(files));
    EXPECT_TRUE(model->isFirmwareRunning());
    const uint16_t port = model->firmwarePort();
    EXPECT_GE(port, TFTPServer::kFirstPort);
    // The start sends exactly one line, carrying the TFTP port the model's server listens on.
    EXPECT_EQ(link->sentLines(), Lines{"event RDQ4:StartToUpdate " + std::to_string(port)});
    // "enter" is raised inside startFirmwareUpdate, before any report arrives.
    EXPECT_EQ(firmware.events(), Lines{"enter"});

    // cycleUntil keeps pumping the link until the predicate holds.
    ASSERT_TRUE(link->cycleUntil([&] { return firmware.has("complete"); }));
    // Progress tokens are module count, module number, overall and module percent. Module 2 starts
    // at 33, one of three done, and module 3 at 66.
    EXPECT_EQ(firmware.events(), (Lines{"enter", "progress 3 1 0 0", "progress 3 1 0 100", "progress 3 2 33 0",
                                        "progress 3 2 33 100", "progress 3 3 66 0", "progress 3 3 66 100",
                                        "progress 3 3 100 100", "complete"}));
    EXPECT_FALSE(model->isFirmwareRunning());
    EXPECT_FALSE(model->hasFirmwareServer());
    EXPECT_EQ(model->getFirmwareStatus(), "Complete");
    // A finished update sends EndToUpdate once and closes its server.
    EXPECT_EQ(countOf(link->sentLines(), "event RDQ4:EndToUpdate"), 1u);
    EXPECT_EQ(model->firmwareError.load(), 0);

    // The device side finishes on its own, so its result is awaited separately.
    ASSERT_TRUE(device->waitFirmwareEnded(kTestWait));
    EXPECT_EQ(device->firmwareResult(), "installed");
    const auto fetched = device->firmwareFetched();
    ASSERT_EQ(fetched.size(), 3u);
    for (const FirmwareFile& f : files)
        EXPECT_EQ(fetched.at(f.name), f.bytes) << f.name;
}

TEST_F(FirmwareTest, MissingEntryEndsTheUpdateWithTransferErrorAndClosesTheServer)
{
    // fpga.bin is not among the files, so the device's second fetch fails.
    device->setFirmwareModules({"boot.bin", "fpga.bin", "main.bin"});
    ASSERT_TRUE(model->startFirmwareUpdate(files));
    ASSERT_TRUE(link->cycleUntil([&] { return firmware.has("error 1"); }));
    ASSERT_TRUE(device->waitFirmwareEnded(kTestWait));
    // Only the prefix is checked, because the device may add detail after the code.
    EXPECT_EQ(device->firmwareResult().rfind("error 1", 0), 0u) << device->firmwareResult();
    EXPECT_FALSE(model->isFirmwareRunning());
    EXPECT_EQ(model->firmwareError.load(), 1);
    // The next tick closes the server.
    link->cycle();
    EXPECT_FALSE(model->hasFirmwareServer());
    EXPECT_EQ(TFTPServer::liveCount(), 0u);
    // The link stays, and the error was told once. (The reports before it race
    // with the error: those read after it are ignored.)
    link->cycle(50);
    EXPECT_FALSE(link->closed);
    EXPECT_FALSE(link->disconnectRequested);
    const Lines events = firmware.events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.front(), "enter");
    EXPECT_EQ(events.back(), "error 1");
    EXPECT_EQ(countOf(events, "error 1"), 1u);
    EXPECT_EQ(countOf(events, "complete"), 0u);
    EXPECT_EQ(countOf(link->sentLines(), "event RDQ4:EndToUpdate"), 0u);

    // A new update may start, and runs through.
    device->setFirmwareModules({"boot.bin"});
    firmware.clear();
    ASSERT_TRUE(model->startFirmwareUpdate(files));
    ASSERT_TRUE(link->cycleUntil([&] { return firmware.has("complete"); }));
    EXPECT_EQ(model->firmwareError.load(), 1); // kept from the failed update
}

TEST_F(FirmwareTest, StalledProcessorTimesOutAfterThreeMinutesWithoutAReport)
{
    device->setFirmwareModules({"boot.bin", "main.bin"});
    // The device stops before its second module and sends nothing more, leaving only the model's
    // time-out to end the update.
    device->setFirmwareStallBefore(1);
    ASSERT_TRUE(model->startFirmwareUpdate(files));
    ASSERT_TRUE(device->waitFirmwareEnded(kTestWait));
    EXPECT_EQ(device->firmwareResult(), "stalled");
    // Waits for the enter event and the reports sent before the stall. The time-out is then
    // measured from the last of them.
    ASSERT_TRUE(link->cycleUntil([&] { return firmware.events().size() == 3; }));

    // Every report restarted the time-out.
    clock.advance(RDQ4SCPDeviceModel::kFirmwareTimeoutMs - 1);
    link->cycle();
    EXPECT_TRUE(model->isFirmwareRunning());
    clock.advance(1);
    link->cycle();
    EXPECT_FALSE(model->isFirmwareRunning());
    EXPECT_EQ(model->firmwareError.load(), 3);
    EXPECT_FALSE(model->hasFirmwareServer());
    EXPECT_EQ(firmware.events().back(), "error 3");
    EXPECT_FALSE(link->closed);
    EXPECT_FALSE(link->disconnectRequested);

    // A late report changes nothing and restarts nothing.
    sim->sendLine("NOTIFY event RDQ4:UpdateStatus 2 2 100 100 \"Complete\"");
    link->cycle(50);
    // A whole time-out after the late report raises no second error, so that report restarted no
    // timer.
    clock.advance(RDQ4SCPDeviceModel::kFirmwareTimeoutMs);
    link->cycle();
    EXPECT_EQ(firmware.events().back(), "error 3");
    EXPECT_EQ(countOf(link->sentLines(), "event RDQ4:EndToUpdate"), 0u);
}

TEST_F(FirmwareTest, DroppedLinkEndsTheUpdateWithLinkLost)
{
    device->setFirmwareModules({"boot.bin", "main.bin"});
    device->setFirmwareStallBefore(1);
    ASSERT_TRUE(model->startFirmwareUpdate(files));
    ASSERT_TRUE(link->cycleUntil([&] { return firmware.events().size() == 3; }));
    // The RST drop comes while the update waits on the stalled device.
    ASSERT_TRUE(sim->dropLink(SimDrop::Rst));
    ASSERT_TRUE(link->cycleUntil([&] { return link->closed; }));
    EXPECT_EQ(firmware.events().back(), "error 4");
    // Losing the link also closed the TFTP server.
    EXPECT_EQ(TFTPServer::liveCount(), 0u);
}

TEST_F(FirmwareTest, RefusedStartsSendNothing)
{
    // Second start while one runs.
    device->setFirmwareModules({"boot.bin"});
    // Stalling before module 0 keeps the first update running with no reports, so the second start
    // meets a running update.
    device->setFirmwareStallBefore(0);
    ASSERT_TRUE(model->startFirmwareUpdate(files));
    const Lines before = link->sentLines();
    // A refused second start sends nothing, raises no event and leaves the first update running.
    EXPECT_FALSE(model->startFirmwareUpdate(files));
    EXPECT_EQ(link->sentLines(), before);
    EXPECT_EQ(firmware.events(), Lines{"enter"});
    EXPECT_TRUE(model->isFirmwareRunning());
}

// FakeLink records the lines sent to link.lines; test lines reach the model directly through
// receiveLine.
class FirmwareStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model = new CommandModel(&link);
        model->observers()->firmwareUpdate.set(&firmware);
        firmware.model = model;
    }
    void TearDown() override
    {
        // The model is deleted through link.model. DestroyedWhileRunning deletes it itself and
        // sets link.model to null, so this delete is then a no-op.
        delete link.model;
        link.model = nullptr;
        EXPECT_EQ(TFTPServer::liveCount(), 0u);
    }
    FakeClock clock;
    FirmwareRecorder firmware;
    FakeLink link;
    CommandModel* model = nullptr;
};

TEST_F(FirmwareStartTest, PackagesBeyondTheSizeLimitOrWithoutAddressesAreRefused)
{
    auto refused = [&](const std::vector<FirmwareFile>& files) {
        EXPECT_FALSE(model->startFirmwareUpdate(files));
        // A refusal leaves no trace: no line sent, no event raised, no server left.
        EXPECT_TRUE(link.lines.empty());
        EXPECT_TRUE(firmware.events().empty());
        EXPECT_FALSE(model->isFirmwareRunning());
        EXPECT_FALSE(model->hasFirmwareServer());
    };
    // Built once: the package is large.
    const size_t quarter = RDQ4SCPDeviceModel::kFirmwareSizeLimit / 4;
    std::vector<FirmwareFile> files(4);
    for (size_t i = 0; i < files.size(); ++i)
        files[i] = {"m" + std::to_string(i) + ".bin", std::vector<char>(quarter)};
    files[3].bytes.push_back(0);
    {
        SCOPED_TRACE("no transfer addresses");
        // Refused only because no addresses are set yet; the 10-byte package is tiny.
        refused({{"a.bin", std::vector<char>(10)}});
    }
    model->setTransferAddresses(loopback("127.0.0.1"), loopback("127.0.0.2"));
    {
        SCOPED_TRACE("one byte over the limit");
        refused(files);
    }
    {
        SCOPED_TRACE("an entry of 65535 full blocks");
        // This is 33,553,920 bytes. Under TFTP's 16-bit block numbers, 65535 full 512-byte blocks
        // would also need a final empty block numbered 65536.
        refused({{"big.bin", std::vector<char>(65535u * 512u)}});
    }
    // Exactly at the limit is fine.
    files[3].bytes.pop_back();
    EXPECT_TRUE(model->startFirmwareUpdate(files));
}

TEST_F(FirmwareStartTest, StatusReports)
{
    model->setTransferAddresses(loopback("127.0.0.1"), loopback("127.0.0.2"));
    // Not running: ignored.
    model->receiveLine("NOTIFY event RDQ4:UpdateStatus 3 1 100 0 \"Writing\"");
    EXPECT_TRUE(firmware.events().empty());
    // A small update is started only so that the reports below are accepted.
    ASSERT_TRUE(model->startFirmwareUpdate({{"a.bin", {'x'}}}));
    link.lines.clear();
    firmware.clear();
    struct Case {
        const char* line;
        const char* event; // null: ignored
        const char* status;
        // This is a running total, because link.lines is cleared only before the loop. The 250 row
        // therefore expects a second EndToUpdate.
        size_t endLines;
    } cases[] = {
        // The numbers are tokens 3 to 6, the status token 7.
        {"NOTIFY event RDQ4:UpdateStatus 3 2 40 75 \"Writing main\"", "progress 3 2 40 75", "Writing main", 0},
        {"NOTIFY event RDQ4:UpdateStatus 3 2 40 75", nullptr, "Writing main", 0},
        {"NOTIFY event RDQ4:UpdateStatus 3 x 40 75 Erasing", "progress 3 0 40 75", "Erasing", 0},
        {"NOTIFY event RDQ4:UpdateStatus 3 3 100 100 Done", "progress 3 3 100 100", "Done", 1},
        {"NOTIFY event RDQ4:UpdateStatus 3 3 250 100 Done", "progress 3 3 250 100", "Done", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        firmware.clear();
        model->receiveLine(c.line);
        // A null event means the line must raise nothing, and the status stays as before.
        EXPECT_EQ(firmware.events(), c.event ? Lines{c.event} : Lines{});
        EXPECT_EQ(model->getFirmwareStatus(), c.status);
        EXPECT_EQ(countOf(link.lines, "event RDQ4:EndToUpdate"), c.endLines);
    }
    // A short report does not restart the time-out.
    clock.advance(RDQ4SCPDeviceModel::kFirmwareTimeoutMs - 10);
    model->receiveLine("NOTIFY event RDQ4:UpdateStatus 3 3 100 100");
    // The last full report came at time zero, so this brings the total to exactly
    // kFirmwareTimeoutMs.
    clock.advance(10);
    // idle() is where the model checks the time-out.
    model->idle();
    EXPECT_EQ(firmware.events().back(), "error 3");
    EXPECT_FALSE(model->hasFirmwareServer());
    // An end answer after the failure completes nothing.
    model->receiveLine("OK event RDQ4:EndToUpdate");
    EXPECT_EQ(firmware.events().back(), "error 3");
}

TEST_F(FirmwareStartTest, DestroyedWhileRunningReportsLinkLostOnce)
{
    model->setTransferAddresses(loopback("127.0.0.1"), loopback("127.0.0.2"));
    ASSERT_TRUE(model->startFirmwareUpdate({{"a.bin", {'x'}}}));
    // Destroying the model mid-update raises "error 4" once, and the fixture's delete then sees
    // null.
    delete link.model;
    link.model = nullptr;
    EXPECT_EQ(firmware.events(), (Lines{"enter", "error 4"}));
}

} // namespace
