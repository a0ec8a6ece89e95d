// The simulated processor's scene, snapshot and device commands and its
// firmware update. Installs itself on a SimProcessor for as long as it lives.
//
//     SimProcessor sim(options);
//     SimDeviceCommands device(sim);      // before or after sim.start()
//     device.setSceneStored(3, true);
//     device.setFirmwareModules({"main.bin", "dsp.bin"});
//
// Commands answered (numbers count from 1):
//   "ssupdate_ex scene|snapshot N"  "OK ..." and the position becomes stored and
//                                   current; "OKm ..." when it is locked or N is
//                                   out of 1-20
//   "ssrecall_ex scene|snapshot N"  "OK ..." when stored (it becomes current),
//                                   else "OKm ..."
//   "sscurrent_ex scene|snapshot"   "OK sscurrent_ex scene|snapshot N" (0: none)
//   "devmode W"                     "OK devmode W"
//   "event RDQ4:BatchSetMatrix ..." recorded, "OK" and the line
//   "event RDQ4:StartToUpdate PORT" "OK" and the line, then a thread reads the
//                                   firmware modules from the editor's TFTP
//                                   server (the link's peer, that port) and
//                                   reports "NOTIFY event RDQ4:UpdateStatus
//                                   modules index main sub status" lines
//   "event RDQ4:EndToUpdate"        "OK event RDQ4:EndToUpdate"
// Other "event" lines go to the fallback handler given at construction.
// The passcode and the identify lamp are plain "set" values of the processor.
#pragma once

#include "SimProcessor/SimProcessor.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class SimDeviceCommands {
public:
    explicit SimDeviceCommands(SimProcessor& sim, SimCommandHandler otherEvents = SimCommandHandler());
    ~SimDeviceCommands(); // stops a running firmware thread and removes the handlers
    SimDeviceCommands(const SimDeviceCommands&) = delete;
    SimDeviceCommands& operator=(const SimDeviceCommands&) = delete;

    // ---- scenes and snapshots (numbers 1-20) ----------------------------------
    void setSceneStored(int number, bool stored);
    void setSceneLocked(int number, bool locked);
    void setSnapshotStored(int number, bool stored);
    void setSnapshotLocked(int number, bool locked);
    bool sceneStored(int number) const;
    bool snapshotStored(int number) const;
    int currentScene() const;
    int currentSnapshot() const;
    // What the panel (or another editor) does, told as notifications.
    bool panelStoreScene(int number);
    bool panelStoreSnapshot(int number);
    bool panelRecallScene(int number);
    bool panelRecallSnapshot(int number);
    bool panelClearSnapshots();

    // ---- device commands ---------------------------------------------------------
    std::vector<std::string> batchCommands() const;
    std::string devMode() const;

    // ---- firmware -----------------------------------------------------------------
    // The entries the processor fetches, in order.
    void setFirmwareModules(const std::vector<std::string>& names);
    // Stops reporting (and fetching) before module `index` (0-based): a stalled
    // processor. -1: never.
    void setFirmwareStallBefore(int index);
    // Waits until an update has been started and its thread has ended.
    bool waitFirmwareEnded(int timeoutMs) const;
    // "" while nothing ran; "running", "reported" (all fetched, 100 % told),
    // "installed" (the editor's end event came), "stalled", "link lost", or
    // "error CODE MESSAGE" for an ERROR packet of the editor's server.
    std::string firmwareResult() const;
    std::map<std::string, std::vector<char>> firmwareFetched() const;

private:
    struct Slot {
        bool stored = false;
        bool locked = false;
    };
    void answerUpdate(const SimCommand& command, std::vector<std::string>& replies);
    void answerRecall(const SimCommand& command, std::vector<std::string>& replies);
    void answerCurrent(const SimCommand& command, std::vector<std::string>& replies);
    void answerEvent(const SimCommand& command, std::vector<std::string>& replies);
    void startFirmware(uint16_t port);
    void runFirmware(std::string peer, uint16_t port, std::vector<std::string> modules, int stallBefore);
    void setResult(const std::string& result);
    void joinFirmware();

    SimProcessor& m_sim;
    SimCommandHandler m_otherEvents;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    Slot m_scenes[20];
    Slot m_snapshots[20];
    int m_currentScene = 0;
    int m_currentSnapshot = 0;
    std::vector<std::string> m_batches;
    std::vector<std::string> m_modules;
    int m_stallBefore = -1;
    std::string m_result;
    bool m_firmwareEnded = true;
    std::map<std::string, std::vector<char>> m_fetched;
    std::atomic<bool> m_stop{false};
    std::thread m_firmware;
};
