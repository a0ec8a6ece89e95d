// The simulated processor's side of synchronisation: it holds the processor's
// synchronisation files (setup, edit scene, stored scenes and snapshots, as
// opaque bytes), answers the "event" exchange, and moves the files by TFTP as
// the client of the editor's server (RFC 1350, octet mode, 512-byte blocks),
// from the processor's own address.
//
//     SimProcessor sim(options);
//     SimSync sync(sim);                  // installs the "event" handler
//     sync.setFile("setup", bytes);
//     ... the editor synchronises ...
//     sync.waitForTransfers(1, kTestWait);
//
// Answers: "event RDQ4:Authorize N \"CODE\"" -> Success, or Failure with the
// reason set by setRefusal (or "Mismatch" when a passcode is set and differs);
// "event RDQ4:StartToSync" and "event RDQ4:EndToSync" -> OK at once;
// "event RDQ4:TransSyncData DIR WORD PORT" -> the files move on a worker
// thread, then "OK event RDQ4:TransSyncData DIR WORD PORT" (nothing when a
// transfer failed or was told to stall).
#pragma once

#include "SimProcessor/SimProcessor.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

class SimSync {
public:
    explicit SimSync(SimProcessor& sim);
    ~SimSync(); // removes the handler and joins the transfers
    SimSync(const SimSync&) = delete;
    SimSync& operator=(const SimSync&) = delete;

    // ---- the processor's files ------------------------------------------------
    void setFile(const std::string& name, std::vector<uint8_t> bytes);
    void removeFile(const std::string& name);
    std::optional<std::vector<uint8_t>> file(const std::string& name) const;
    std::map<std::string, std::vector<uint8_t>> files() const;
    // The TFTP names a transfer word stands for, in order (empty when unknown).
    static std::vector<std::string> namesOf(const std::string& word);

    // ---- behaviour --------------------------------------------------------------
    // A passcode other than "" refuses any other code with "Mismatch".
    void setPasscode(const std::string& code);
    // Refuse every authorisation with this reason ("" accepts).
    void setRefusal(const std::string& reason);
    // Stop in the middle of the named file after `blocks` blocks: no further
    // packet, no answer on the link.
    void setStall(const std::string& name, int blocks);
    // Files not written to the editor even when held (towards the editor).
    void setWithheld(const std::set<std::string>& names);
    // Send each file's first packet from this other local address instead
    // (a stray host), then carry on from the processor's own address.
    void setStrayAddress(const std::string& address);

    // ---- what happened -----------------------------------------------------------
    // The passcode text between the quotes of the last authorisation.
    std::string lastAuthorizeCode() const;
    int transfersDone() const; // TransSyncData exchanges answered
    bool waitForTransfers(int count, int timeoutMs) const;
    uint64_t bytesMoved() const; // file bytes, both directions
    std::vector<std::string> log() const; // "read NAME", "wrote NAME", "error NAME ..."

    // The processor reports that an editor changed its data: "NOTIFY event
    // RDQ4:TransSyncData Ed2RDQ WORD".
    bool notifyTransferred(const std::string& word);

    // The "event" handler, for a processor that also runs SimDeviceCommands:
    // pass it as that one's handler of the other events.
    void handleEvent(const SimCommand& command, std::vector<std::string>& replies);

private:
    void runTransfer(std::string direction, std::string word, std::string editor, uint16_t port, std::string line);
    // One file by TFTP: `bytes` towards the editor, or read from it into the files.
    bool moveFile(bool toEditor, const std::string& editor, uint16_t port, const std::string& name,
                  std::vector<uint8_t> bytes);
    void note(const std::string& entry);

    SimProcessor& m_sim;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::map<std::string, std::vector<uint8_t>> m_files;
    std::string m_passcode;
    std::string m_refusal;
    std::string m_stallName;
    int m_stallBlocks = -1;
    std::set<std::string> m_withheld;
    std::string m_stray;
    std::string m_lastCode;
    int m_transfersDone = 0;
    uint64_t m_bytes = 0;
    std::vector<std::string> m_log;
    std::vector<std::thread> m_workers;
    std::atomic<bool> m_stopping{false};
};
