#include "SimProcessor/SimSync.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

constexpr int kBlock = 512;
constexpr int kWaitMs = 300;
constexpr int kTries = 6;

const char* const kEditorToDevice = "Ed2RDQ";
const char* const kDeviceToEditor = "RDQ2Ed";

// A UDP socket bound to `address`, any port; -1 on failure.
int udpSocket(const std::string& address)
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    if (inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1 ||
        bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

sockaddr_in endpoint(const std::string& address, uint16_t port)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    inet_pton(AF_INET, address.c_str(), &to.sin_addr);
    return to;
}

std::vector<uint8_t> request(uint16_t opcode, const std::string& name)
{
    std::vector<uint8_t> p{uint8_t(opcode >> 8), uint8_t(opcode)};
    p.insert(p.end(), name.begin(), name.end());
    p.push_back(0);
    const std::string mode = "octet";
    p.insert(p.end(), mode.begin(), mode.end());
    p.push_back(0);
    return p;
}

std::vector<uint8_t> ack(uint16_t block)
{
    return {0, 4, uint8_t(block >> 8), uint8_t(block)};
}

void sendTo(int fd, const std::vector<uint8_t>& packet, const sockaddr_in& to)
{
    sendto(fd, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

// One packet from the editor's address; `from` gets its port. -1 on time-out.
int receive(int fd, uint8_t* buffer, size_t size, const std::string& editor, uint16_t* fromPort)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    for (;;) {
        const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now())
                                 .count());
        if (left <= 0)
            return -1;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, left) <= 0)
            continue;
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n = recvfrom(fd, buffer, size, 0, reinterpret_cast<sockaddr*>(&from), &length);
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        if (n < 4 || editor != text)
            continue;
        *fromPort = ntohs(from.sin_port);
        return int(n);
    }
}

uint16_t word16(const uint8_t* p)
{
    return uint16_t(p[0] << 8 | p[1]);
}

} // namespace

SimSync::SimSync(SimProcessor& sim) : m_sim(sim)
{
    m_sim.setCommandHandler("event", [this](const SimCommand& c, std::vector<std::string>& r) { handleEvent(c, r); });
}

SimSync::~SimSync()
{
    m_sim.setCommandHandler("event", nullptr);
    m_stopping = true;
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(m_lock);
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
            if (refusal.empty() && !m_passcode.empty() && code != m_passcode)
                refusal = "Mismatch";
        }
        replies.push_back(refusal.empty() ? "OK event RDQ4:Authorize Success"
                                          : "OKm event RDQ4:Authorize Failure " + refusal);
    } else if (w[1] == "RDQ4:StartToSync" || w[1] == "RDQ4:EndToSync") {
        replies.push_back("OK event " + w[1]);
    } else if (w[1] == "RDQ4:TransSyncData" && w.size() >= 5) {
        const std::string editor = m_sim.linkPeerAddress();
        const uint16_t port = uint16_t(std::atoi(w[4].c_str()));
        std::lock_guard<std::mutex> lock(m_lock);
        m_workers.emplace_back(&SimSync::runTransfer, this, w[2], w[3], editor, port, command.line);
    }
}

void SimSync::runTransfer(std::string direction, std::string word, std::string editor, uint16_t port, std::string line)
{
    bool ok = direction == kEditorToDevice || direction == kDeviceToEditor;
    for (const std::string& name : namesOf(word)) {
        if (!ok || m_stopping)
            break;
        if (direction == kEditorToDevice) {
            ok = readFromEditor(editor, port, name);
        } else {
            std::optional<std::vector<uint8_t>> bytes = file(name);
            bool withheld;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                withheld = m_withheld.count(name) != 0;
            }
            if (bytes && !withheld)
                ok = writeToEditor(editor, port, name, *bytes);
        }
    }
    if (ok && !m_stopping) {
        m_sim.sendLine("OK " + line);
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_transfersDone;
        m_changed.notify_all();
    }
}

bool SimSync::readFromEditor(const std::string& editor, uint16_t port, const std::string& name)
{
    std::string stray;
    std::string stallName;
    int stallBlocks;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        stray = m_stray;
        stallName = m_stallName;
        stallBlocks = m_stallBlocks;
    }
    const int fd = udpSocket(m_sim.address());
    if (fd < 0)
        return false;
    const sockaddr_in server = endpoint(editor, port);
    if (!stray.empty()) {
        const int other = udpSocket(stray);
        if (other >= 0) {
            sendTo(other, request(1, name), server);
            close(other);
        }
    }
    std::vector<uint8_t> data;
    std::vector<uint8_t> last = request(1, name);
    sockaddr_in peer = server;
    uint16_t tid = 0;
    uint16_t expected = 1;
    uint8_t buffer[4 + kBlock + 64];
    sendTo(fd, last, peer);
    for (int tries = 0;;) {
        uint16_t from = 0;
        const int n = receive(fd, buffer, sizeof buffer, editor, &from);
        if (n < 0) {
            if (++tries >= kTries || m_stopping) {
                note("error " + name + " time-out");
                close(fd);
                return false;
            }
            sendTo(fd, last, peer);
            continue;
        }
        if (tid && from != tid)
            continue;
        const uint16_t opcode = word16(buffer);
        if (opcode == 5) {
            note("error " + name + " " + std::to_string(word16(buffer + 2)));
            close(fd);
            return false;
        }
        if (opcode != 3)
            continue;
        if (!tid) {
            tid = from;
            peer = endpoint(editor, tid);
        }
        const uint16_t block = word16(buffer + 2);
        if (block != expected) {
            sendTo(fd, last, peer); // a repeat: acknowledge again
            continue;
        }
        if (name == stallName && int(expected) > stallBlocks) {
            note("stalled " + name);
            close(fd);
            return false;
        }
        tries = 0;
        data.insert(data.end(), buffer + 4, buffer + n);
        last = ack(block);
        sendTo(fd, last, peer);
        ++expected;
        if (n - 4 < kBlock)
            break;
    }
    close(fd);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_bytes += data.size();
        m_files[name] = std::move(data);
    }
    note("read " + name);
    return true;
}

bool SimSync::writeToEditor(const std::string& editor, uint16_t port, const std::string& name,
                            const std::vector<uint8_t>& bytes)
{
    std::string stray;
    std::string stallName;
    int stallBlocks;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        stray = m_stray;
        stallName = m_stallName;
        stallBlocks = m_stallBlocks;
    }
    const int fd = udpSocket(m_sim.address());
    if (fd < 0)
        return false;
    const sockaddr_in server = endpoint(editor, port);
    if (!stray.empty()) {
        const int other = udpSocket(stray);
        if (other >= 0) {
            sendTo(other, request(2, name), server);
            close(other);
        }
    }
    std::vector<uint8_t> last = request(2, name);
    sockaddr_in peer = server;
    uint16_t tid = 0;
    uint16_t awaited = 0;
    const size_t blocks = bytes.size() / kBlock + 1;
    uint8_t buffer[4 + kBlock + 64];
    sendTo(fd, last, peer);
    for (int tries = 0;;) {
        uint16_t from = 0;
        const int n = receive(fd, buffer, sizeof buffer, editor, &from);
        if (n < 0) {
            if (++tries >= kTries || m_stopping) {
                note("error " + name + " time-out");
                close(fd);
                return false;
            }
            sendTo(fd, last, peer);
            continue;
        }
        if (tid && from != tid)
            continue;
        const uint16_t opcode = word16(buffer);
        if (opcode == 5) {
            note("error " + name + " " + std::to_string(word16(buffer + 2)));
            close(fd);
            return false;
        }
        if (opcode != 4 || word16(buffer + 2) != awaited)
            continue;
        if (!tid) {
            tid = from;
            peer = endpoint(editor, tid);
        }
        tries = 0;
        if (size_t(awaited) == blocks)
            break;
        if (name == stallName && int(awaited) >= stallBlocks) {
            note("stalled " + name);
            close(fd);
            return false;
        }
        ++awaited;
        const size_t offset = size_t(awaited - 1) * kBlock;
        const size_t length = std::min<size_t>(kBlock, bytes.size() - offset);
        last = {0, 3, uint8_t(awaited >> 8), uint8_t(awaited)};
        last.insert(last.end(), bytes.begin() + long(offset), bytes.begin() + long(offset + length));
        sendTo(fd, last, peer);
    }
    close(fd);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_bytes += bytes.size();
    }
    note("wrote " + name);
    return true;
}
