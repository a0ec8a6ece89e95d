/*
 * Lets a SimProcessor take part in file synchronisation by taking over the "event" command word.
 * Authorize lines are checked against a passcode or a forced refusal, StartToSync and EndToSync
 * are acknowledged, and each TransSyncData line starts a worker thread. That worker moves the
 * named files by TFTP to or from the editor and then answers "OK" plus the original line. Files,
 * settings, counters and the log share m_lock. m_stopping lets the destructor cut workers short
 * before joining them.
 */
#include "SimProcessor/SimSync.h"

#include "SimProcessor/SimTftpClient.h"

#include <chrono>
#include <cstdlib>

namespace {

// The direction word in a TransSyncData line: editor-to-device makes this side read files from the
// editor, device-to-editor makes it write them.
const char* const kEditorToDevice = "Ed2RDQ";
const char* const kDeviceToEditor = "RDQ2Ed";

} // namespace

SimSync::SimSync(SimProcessor& sim) : m_sim(sim)
{
    // The handler runs on the processor's thread with its lock held, so it only queues work and
    // never waits.
    m_sim.setCommandHandler("event", [this](const SimCommand& c, std::vector<std::string>& r) { handleEvent(c, r); });
}

SimSync::~SimSync()
{
    // Removing the handler first means no later event line starts a worker. m_stopping makes
    // running workers skip their remaining files and their final OK.
    m_sim.setCommandHandler("event", nullptr);
    m_stopping = true;
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // The workers are swapped out and joined outside m_lock, because each worker takes m_lock
        // and would block a join made while it is held.
        workers.swap(m_workers);
    }
    for (std::thread& t : workers)
        t.join();
}

void SimSync::setFile(const std::string& name, std::vector<uint8_t> bytes)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_files[name] = std::move(bytes);
}

void SimSync::removeFile(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_files.erase(name);
}

std::optional<std::vector<uint8_t>> SimSync::file(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto i = m_files.find(name);
    if (i == m_files.end())
        return std::nullopt;
    return i->second;
}

std::map<std::string, std::vector<uint8_t>> SimSync::files() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_files;
}

// "ALL" gives 22 names: setup, scene_current and scene_1 to scene_20. "current_setup" gives two. A
// single valid name gives itself, and any other word gives none; for example "scene_21" moves
// nothing yet is still answered OK.
std::vector<std::string> SimSync::namesOf(const std::string& word)
{
    std::vector<std::string> scenes;
    for (int n = 1; n <= 20; ++n)
        scenes.push_back("scene_" + std::to_string(n));
    if (word == "ALL") {
        std::vector<std::string> all{"setup", "scene_current"};
        all.insert(all.end(), scenes.begin(), scenes.end());
        return all;
    }
    if (word == "current_setup")
        return {"setup", "scene_current"};
    if (word == "setup" || word == "scene_current" || word == "snapshot_current")
        return {word};
    for (int n = 1; n <= 20; ++n) {
        if (word == "scene_" + std::to_string(n) || word == "snapshot_" + std::to_string(n))
            return {word};
    }
    return {};
}

void SimSync::setPasscode(const std::string& code)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_passcode = code;
}

void SimSync::setRefusal(const std::string& reason)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_refusal = reason;
}

void SimSync::setStall(const std::string& name, int blocks)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_stallName = name;
    m_stallBlocks = blocks;
}

void SimSync::setWithheld(const std::set<std::string>& names)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_withheld = names;
}

void SimSync::setStrayAddress(const std::string& address)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_stray = address;
}

std::string SimSync::lastAuthorizeCode() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_lastCode;
}

int SimSync::transfersDone() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_transfersDone;
}

// True once m_transfersDone reaches count within the timeout. runTransfer notifies after each
// transfer it answers.
bool SimSync::waitForTransfers(int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_transfersDone >= count; });
}

uint64_t SimSync::bytesMoved() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_bytes;
}

std::vector<std::string> SimSync::log() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_log;
}

// An unasked notice in the editor-to-device direction; false when the processor has no link.
bool SimSync::notifyTransferred(const std::string& word)
{
    return m_sim.sendLine(std::string("NOTIFY event RDQ4:TransSyncData ") + kEditorToDevice + " " + word);
}

void SimSync::note(const std::string& entry)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_log.push_back(entry);
}

void SimSync::handleEvent(const SimCommand& command, std::vector<std::string>& replies)
{
    const std::vector<std::string>& w = command.words;
    if (w.size() < 2)
        return;
    if (w[1] == "RDQ4:Authorize") {
        // The code is the text between the first and the last double quote. With no quotes, or
        // only one, it is empty.
        const size_t open = command.line.find('"');
        const size_t close = command.line.rfind('"');
        std::string code;
        if (open != std::string::npos && close > open)
            code = command.line.substr(open + 1, close - open - 1);
        std::string refusal;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_lastCode = code;
            refusal = m_refusal;
            // A set refusal wins over the passcode, and an empty passcode accepts any code. For
            // example, with passcode "1234" the code "12" gets "OKm event RDQ4:Authorize Failure
            // Mismatch".
            if (refusal.empty() && !m_passcode.empty() && code != m_passcode)
                refusal = "Mismatch";
        }
        replies.push_back(refusal.empty() ? "OK event RDQ4:Authorize Success"
                                          : "OKm event RDQ4:Authorize Failure " + refusal);
    } else if (w[1] == "RDQ4:StartToSync" || w[1] == "RDQ4:EndToSync") {
        replies.push_back("OK event " + w[1]);
    } else if (w[1] == "RDQ4:TransSyncData" && w.size() >= 5) {
        // The line needs direction, word and port after the event name. A port that is not a
        // number reads as 0. Nothing is replied now: the worker answers through sendLine once the
        // files have moved.
        const std::string editor = m_sim.linkPeerAddress();
        const uint16_t port = uint16_t(std::atoi(w[4].c_str()));
        std::lock_guard<std::mutex> lock(m_lock);
        // The worker is recorded under m_lock so the destructor joins it. The full line goes along
        // to be echoed in the answer.
        m_workers.emplace_back(&SimSync::runTransfer, this, w[2], w[3], editor, port, command.line);
    }
}

void SimSync::runTransfer(std::string direction, std::string word, std::string editor, uint16_t port, std::string line)
{
    // An unknown direction moves nothing and sends no OK, so the line stays unanswered.
    bool ok = direction == kEditorToDevice || direction == kDeviceToEditor;
    for (const std::string& name : namesOf(word)) {
        if (!ok || m_stopping)
            break;
        if (direction == kEditorToDevice) {
            ok = moveFile(false, editor, port, name, {});
        } else {
            std::optional<std::vector<uint8_t>> bytes = file(name);
            bool withheld;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                withheld = m_withheld.count(name) != 0;
            }
            // A file that is missing or withheld is skipped without failing, so the transfer is
            // still answered OK.
            if (bytes && !withheld)
                ok = moveFile(true, editor, port, name, std::move(*bytes));
        }
    }
    if (ok && !m_stopping) {
        m_sim.sendLine("OK " + line);
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_transfersDone;
        m_changed.notify_all();
    }
}

bool SimSync::moveFile(bool toEditor, const std::string& editor, uint16_t port, const std::string& name,
                       std::vector<uint8_t> bytes)
{
    // Settings are read per file, so a stall applies only to a file whose name equals m_stallName
    // exactly.
    SimTftpClient tftp(m_sim.address(), m_stopping);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        tftp.setStrayAddress(m_stray);
        if (name == m_stallName)
            tftp.setStallAfter(m_stallBlocks);
    }
    const bool ok = toEditor ? tftp.write(editor, port, name, bytes) : tftp.read(editor, port, name, &bytes);
    // Refusals, time-outs, stops and stalls are logged; a socket failure leaves no log entry.
    switch (tftp.failure()) {
    case SimTftpClient::Failure::None:
        break;
    case SimTftpClient::Failure::Refused:
        note("error " + name + " " + std::to_string(tftp.errorCode()));
        break;
    case SimTftpClient::Failure::TimedOut:
    case SimTftpClient::Failure::Stopped:
        note("error " + name + " time-out");
        break;
    case SimTftpClient::Failure::Stalled:
        note("stalled " + name);
        break;
    case SimTftpClient::Failure::Socket:
        break;
    }
    if (!ok)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Only files that moved completely add to the byte count. A read replaces any stored file
        // of that name.
        m_bytes += bytes.size();
        if (!toEditor)
            m_files[name] = std::move(bytes);
    }
    note((toEditor ? "wrote " : "read ") + name);
    return true;
}
