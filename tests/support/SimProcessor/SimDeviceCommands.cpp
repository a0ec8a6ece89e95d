/*
 * Plays a device's side of the scene, snapshot, event, devmode and firmware-update commands on a
 * SimProcessor. The constructor registers one handler per command word; those handlers run on the
 * processor's thread, while the test thread calls the setters and panel methods to change state or
 * send NOTIFY lines unasked. The mutex m_lock guards the slots, the current numbers, the recorded
 * batches and all firmware state, and m_changed is signalled whenever the firmware result or its
 * ended flag changes. An RDQ4:StartToUpdate event starts a thread that fetches each module by TFTP
 * and reports progress, and RDQ4:EndToUpdate turns a fully reported update into "installed". The
 * destructor unregisters the handlers before it stops and joins that thread.
 */
#include "SimProcessor/SimDeviceCommands.h"

#include "SimProcessor/SimTftpClient.h"

namespace {

// Accepts only 1 to 9 decimal digits, with no sign, so std::stoi cannot overflow an int (999999999
// is the largest) and never throws; a missing word at index i also gives false.
bool readNumber(const std::vector<std::string>& words, size_t i, int* n)
{
    if (i >= words.size() || words[i].empty() || words[i].size() > 9)
        return false;
    for (char c : words[i]) {
        if (c < '0' || c > '9')
            return false;
    }
    *n = std::stoi(words[i]);
    return true;
}

} // namespace

SimDeviceCommands::SimDeviceCommands(SimProcessor& sim, SimCommandHandler otherEvents)
    : m_sim(sim), m_otherEvents(std::move(otherEvents))
{
    using namespace std::placeholders;
    // Each handler keeps `this`, which is why the destructor must unregister every word before the
    // object goes away.
    m_sim.setCommandHandler("ssupdate_ex", std::bind(&SimDeviceCommands::answerUpdate, this, _1, _2));
    m_sim.setCommandHandler("ssrecall_ex", std::bind(&SimDeviceCommands::answerRecall, this, _1, _2));
    m_sim.setCommandHandler("sscurrent_ex", std::bind(&SimDeviceCommands::answerCurrent, this, _1, _2));
    m_sim.setCommandHandler("event", std::bind(&SimDeviceCommands::answerEvent, this, _1, _2));
    // With fewer than two words there is no reply at all; otherwise "devmode x" stores x as the
    // runmode status and echoes it.
    m_sim.setCommandHandler("devmode", [this](const SimCommand& command, std::vector<std::string>& replies) {
        if (command.words.size() < 2)
            return;
        m_sim.setStatus("runmode", command.words[1]);
        replies.push_back("OK devmode " + command.words[1]);
    });
}

SimDeviceCommands::~SimDeviceCommands()
{
    // No handler runs once these return (handlers run under the processor's lock).
    for (const char* word : {"ssupdate_ex", "ssrecall_ex", "sscurrent_ex", "event", "devmode"})
        m_sim.setCommandHandler(word, SimCommandHandler());
    // m_stop is handed to each TFTP client the firmware thread creates; it is set before the join
    // so a thread that is still fetching can end.
    m_stop = true;
    joinFirmware();
}

// ---- scenes and snapshots --------------------------------------------------------------------

void SimDeviceCommands::setSceneStored(int number, bool stored)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Numbers are 1-based: scene 1 is m_scenes[0].
    m_scenes[number - 1].stored = stored;
}

void SimDeviceCommands::setSceneLocked(int number, bool locked)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_scenes[number - 1].locked = locked;
}

void SimDeviceCommands::setSnapshotStored(int number, bool stored)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_snapshots[number - 1].stored = stored;
}

void SimDeviceCommands::setSnapshotLocked(int number, bool locked)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_snapshots[number - 1].locked = locked;
}

bool SimDeviceCommands::sceneStored(int number) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_scenes[number - 1].stored;
}

bool SimDeviceCommands::snapshotStored(int number) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_snapshots[number - 1].stored;
}

int SimDeviceCommands::currentScene() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_currentScene;
}

int SimDeviceCommands::currentSnapshot() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_currentSnapshot;
}

bool SimDeviceCommands::panelStoreScene(int number)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_scenes[number - 1].stored = true;
        m_currentScene = number;
    }
    // The state changes under the lock, but the line is sent after it is released, so no send
    // happens while m_lock is held and the handlers can still take it.
    return m_sim.sendLine("NOTIFY ssupdate_ex scene " + std::to_string(number));
}

bool SimDeviceCommands::panelStoreSnapshot(int number)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_snapshots[number - 1].stored = true;
        m_currentSnapshot = number;
    }
    return m_sim.sendLine("NOTIFY ssupdate_ex snapshot " + std::to_string(number));
}

bool SimDeviceCommands::panelRecallScene(int number)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_currentScene = number;
        // Recalling a scene clears the current snapshot, as answerRecall does for a scene.
        m_currentSnapshot = 0;
    }
    return m_sim.sendLine("NOTIFY ssrecall_ex scene " + std::to_string(number));
}

bool SimDeviceCommands::panelRecallSnapshot(int number)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_currentSnapshot = number;
    }
    return m_sim.sendLine("NOTIFY ssrecall_ex snapshot " + std::to_string(number));
}

bool SimDeviceCommands::panelClearSnapshots()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (Slot& s : m_snapshots)
            s = Slot();
        m_currentSnapshot = 0;
    }
    return m_sim.sendLine("NOTIFY event RDQ4:ClearSnapshotLib");
}

void SimDeviceCommands::answerUpdate(const SimCommand& command, std::vector<std::string>& replies)
{
    const std::vector<std::string>& w = command.words;
    // A missing or unknown second word gets no reply, unlike a bad number, which gets "OKm".
    if (w.size() < 2 || (w[1] != "scene" && w[1] != "snapshot"))
        return;
    const bool scene = w[1] == "scene";
    int n = 0;
    // Only 1 to 20 count: "ssupdate_ex scene 21" or "ssupdate_ex scene x" gives slot null and the
    // "OKm" reply.
    const bool numbered = readNumber(w, 2, &n) && n >= 1 && n <= 20;
    std::lock_guard<std::mutex> lock(m_lock);
    Slot* slot = numbered ? &(scene ? m_scenes : m_snapshots)[n - 1] : nullptr;
    if (!slot || slot->locked) {
        replies.push_back("OKm " + command.line);
        return;
    }
    slot->stored = true;
    (scene ? m_currentScene : m_currentSnapshot) = n;
    replies.push_back("OK " + command.line);
}

void SimDeviceCommands::answerRecall(const SimCommand& command, std::vector<std::string>& replies)
{
    const std::vector<std::string>& w = command.words;
    if (w.size() < 2 || (w[1] != "scene" && w[1] != "snapshot"))
        return;
    const bool scene = w[1] == "scene";
    int n = 0;
    const bool numbered = readNumber(w, 2, &n) && n >= 1 && n <= 20;
    std::lock_guard<std::mutex> lock(m_lock);
    // The short-circuit means n - 1 is used as an index only once n is known to be between 1 and
    // 20; a slot never stored answers "OKm".
    if (!numbered || !(scene ? m_scenes : m_snapshots)[n - 1].stored) {
        replies.push_back("OKm " + command.line);
        return;
    }
    if (scene) {
        m_currentScene = n;
        m_currentSnapshot = 0;
    } else {
        m_currentSnapshot = n;
    }
    replies.push_back("OK " + command.line);
}

void SimDeviceCommands::answerCurrent(const SimCommand& command, std::vector<std::string>& replies)
{
    const std::vector<std::string>& w = command.words;
    if (w.size() < 2 || (w[1] != "scene" && w[1] != "snapshot"))
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    // Reports 0 when nothing has been stored or recalled since the number was last cleared.
    const int n = w[1] == "scene" ? m_currentScene : m_currentSnapshot;
    replies.push_back("OK sscurrent_ex " + w[1] + " " + std::to_string(n));
}

// ---- events -------------------------------------------------------------------------------------

void SimDeviceCommands::answerEvent(const SimCommand& command, std::vector<std::string>& replies)
{
    const std::vector<std::string>& w = command.words;
    const std::string name = w.size() >= 2 ? w[1] : std::string();
    if (name == "RDQ4:BatchSetMatrix") {
        std::lock_guard<std::mutex> lock(m_lock);
        // The whole command line is kept so tests can check the batch exactly as it was sent.
        m_batches.push_back(command.line);
        replies.push_back("OK " + command.line);
    } else if (name == "RDQ4:StartToUpdate") {
        int port = 0;
        // A port outside 1 to 65535, or no port, leaves the event unanswered and starts nothing.
        if (!readNumber(w, 2, &port) || port < 1 || port > 65535)
            return;
        replies.push_back("OK " + command.line);
        startFirmware(uint16_t(port));
    } else if (name == "RDQ4:EndToUpdate") {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // Only an update that reported every module becomes "installed"; an end event for a
            // stalled, failed or still running update leaves its result as it is.
            if (m_result == "reported")
                m_result = "installed";
        }
        m_changed.notify_all();
        replies.push_back("OK event RDQ4:EndToUpdate");
    } else if (m_otherEvents) {
        m_otherEvents(command, replies);
    }
}

std::vector<std::string> SimDeviceCommands::batchCommands() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_batches;
}

std::string SimDeviceCommands::devMode() const
{
    return m_sim.status("runmode");
}

// ---- firmware ---------------------------------------------------------------------------------

void SimDeviceCommands::setFirmwareModules(const std::vector<std::string>& names)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_modules = names;
}

void SimDeviceCommands::setFirmwareStallBefore(int index)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_stallBefore = index;
}

bool SimDeviceCommands::waitFirmwareEnded(int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    // False on time-out; true once the thread has set its ended flag and a result is present.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [this] { return m_firmwareEnded && !m_result.empty(); });
}

std::string SimDeviceCommands::firmwareResult() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_result;
}

std::map<std::string, std::vector<char>> SimDeviceCommands::firmwareFetched() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_fetched;
}

void SimDeviceCommands::setResult(const std::string& result)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_result = result;
    }
    m_changed.notify_all();
}

void SimDeviceCommands::joinFirmware()
{
    if (m_firmware.joinable())
        m_firmware.join();
}

void SimDeviceCommands::startFirmware(uint16_t port)
{
    // Runs on the processor's thread: an update that is still running keeps going.
    std::lock_guard<std::mutex> lock(m_lock);
    // A second StartToUpdate while an update runs is ignored, so the update in progress keeps
    // going.
    if (!m_firmwareEnded)
        return;
    // Assigning to a std::thread that is still joinable calls std::terminate, so a finished thread
    // is joined first.
    if (m_firmware.joinable())
        m_firmware.join(); // ended already
    m_firmwareEnded = false;
    m_result = "running";
    m_fetched.clear();
    // The modules, stall index and peer are copied into the thread's arguments, so setters called
    // during the run do not affect it.
    m_firmware = std::thread(&SimDeviceCommands::runFirmware, this, m_sim.linkPeerAddress(), port, m_modules,
                             m_stallBefore);
}

void SimDeviceCommands::runFirmware(std::string peer, uint16_t port, std::vector<std::string> modules, int stallBefore)
{
    const int count = int(modules.size());
    // Sends "NOTIFY event RDQ4:UpdateStatus count index main sub status" and returns whether the
    // line was sent.
    auto report = [&](int index, int mainPercent, int subPercent, const std::string& status) {
        return m_sim.sendLine("NOTIFY event RDQ4:UpdateStatus " + std::to_string(count) + " " + std::to_string(index) +
                              " " + std::to_string(mainPercent) + " " + std::to_string(subPercent) + " " +
                              SimProcessor::quote(status));
    };
    std::string result = "reported";
    // The loop stops as soon as result leaves "reported", including after a failed "Writing"
    // report.
    for (int i = 0; i < count && result == "reported"; ++i) {
        // The stall comes before module i is fetched: with three modules and stallBefore 1, only
        // the first module is fetched and reported before the result becomes "stalled".
        if (i == stallBefore) {
            result = "stalled";
            break;
        }
        // With three modules the main percentages are 0, 33 and 66; only the final report says
        // 100.
        const int mainPercent = i * 100 / count;
        if (!report(i + 1, mainPercent, 0, "Receiving")) {
            result = "link lost";
            break;
        }
        std::vector<uint8_t> bytes;
        // A new client is made for each module.
        SimTftpClient tftp(m_sim.address(), m_stop);
        if (!tftp.read(peer, port, modules[size_t(i)], &bytes)) {
            result = tftp.failureText();
            break;
        }
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // Keyed by module name, so a name listed twice keeps only its last fetch.
            m_fetched[modules[size_t(i)]].assign(bytes.begin(), bytes.end());
        }
        if (!report(i + 1, mainPercent, 100, "Writing"))
            result = "link lost";
    }
    // With no modules the loop does nothing, and the run goes straight to a "Complete" report with
    // count 0, index 0, 100 and 100.
    std::unique_lock<std::mutex> lock(m_lock);
    if (result == "reported") {
        // Told before the report leaves: the editor's end event may come back at once.
        m_result = result;
        // The lock is released while the report is sent so the EndToUpdate handler can take it and
        // turn "reported" into "installed".
        lock.unlock();
        if (!report(count, 100, 100, "Complete"))
            result = "link lost";
        lock.lock();
    }
    // A failed "Complete" report overwrites even an "installed" result set in the meantime with
    // "link lost".
    if (result != "reported")
        m_result = result;
    // The flag is set under the lock before waiters are woken, so waitFirmwareEnded sees the flag
    // and the final result together.
    m_firmwareEnded = true;
    m_changed.notify_all();
}
