// A stand-in for the RDQ4 processor, for end-to-end tests of the editor's
// device transport. It answers discovery queries, holds the control link and
// answers the editor's lines, and misbehaves on request. It speaks plain POSIX
// sockets of its own, so the editor's socket code is tested, never reused.
//
// One background thread runs a poll loop over the discovery sockets, the
// control listener and the one control link it serves at a time (further
// connections wait in the listen backlog until the current link ends). Every
// public function is thread-safe and may also be called from inside a hook or
// a command handler, which run on that thread with the processor's lock held;
// only the wait functions must not be called there.
//
// Typical use in an end-to-end test (inside a private network namespace):
//     SimProcessor sim;                  // 127.0.0.2, ports 49280 and 54330
//     ASSERT_TRUE(sim.start()) << sim.lastError();
//     ... start discovery on 127.0.0.1/255.0.0.0 and connect the editor ...
//     ASSERT_TRUE(sim.waitForLine("scpmode keepalive 10000", 5000));
//     sim.notifySet("RDQ4:Current/ChProcIn/Fader/Level", 2, 0, "-200");
// Tests that run side by side in one network namespace each need their own
// address (127.0.0.3, ...), since the editor always dials port 49280.
//
// Extending it (scenes, snapshots, synchronisation files, firmware): give the
// command word to setCommandHandler(). A handler answers by appending lines
// to its reply list; work that takes time (a TFTP transfer to or from the
// editor at linkPeerAddress(), a firmware install) belongs on a thread of the
// extension's own, which answers later through sendLine().
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <sys/socket.h>
#include <utility>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

// What the processor tells about itself: in its discovery answers (MAC, flags,
// the four strings of the service data) and in its "devinfo" answers.
struct SimIdentity {
    uint8_t mac[6] = {0x02, 0x00, 0x00, 0x00, 0x00, 0x02};
    uint8_t discoveryFlags = 0; // the low four bits of the answer's flags byte
    std::string maker = "Korvan";
    std::string model = "RDQ4";
    std::string name = "RDQ4 Simulator";
    std::string fourth;
    std::string protocolVersion = "1.0";
    std::string paramSetVersion = "1.0";
    std::string version = "1.0.0";
    std::string productName = "RDQ4";
    std::string deviceName = "RDQ4 Simulator";
};

struct SimProcessorOptions {
    std::string address = "127.0.0.2";
    // Queries broadcast to address | ~netmask are heard as well; the socket
    // that hears them is shared, so several simulated processors in one
    // network all answer a broadcast query.
    std::string netmask = "255.0.0.0";
    uint16_t controlPort = 49280;   // 0: any free port, see controlPort()
    uint16_t discoveryPort = 54330; // 0: any free port, see discoveryPort()
    SimIdentity identity;
};

// How the processor ends the lines it sends. Mixed cycles LF, CR, CR LF.
enum class SimLineEnd { LF, CR, CRLF, Mixed };

// Fin closes the link in order: queued bytes leave first, then the FIN, and
// the socket is drained until the editor closes its side. Rst aborts the link
// at once: what the socket does not take in one send is dropped, then a reset.
enum class SimDrop { Fin, Rst };

// One line received on the link. words holds the line split at blanks; quotes
// are not interpreted (the editor's command words and paths hold none).
struct SimCommand {
    std::string line;
    std::vector<std::string> words;
};

using SimCommandHandler = std::function<void(const SimCommand& command, std::vector<std::string>& replies)>;
using SimLineHook = std::function<void(const std::string& line)>;

// A scripted answer: a received line that matches takes these replies instead
// of the usual answer, and then the processor does what `then` says.
struct SimScript {
    enum class Then { Nothing, DropFin, DropRst, Silence };
    std::string match;
    bool prefix = false; // match the beginning of the line only
    std::vector<std::string> replies;
    int times = 1; // lines it takes before it is used up; 0 or less: never used up
    Then then = Then::Nothing;
};

class SimProcessor {
public:
    explicit SimProcessor(SimProcessorOptions options = SimProcessorOptions());
    ~SimProcessor();
    SimProcessor(const SimProcessor&) = delete;
    SimProcessor& operator=(const SimProcessor&) = delete;

    // ---- Life ------------------------------------------------------------
    // Binds every socket before it returns, so a client may connect at once.
    // False with lastError() when an address or port cannot be had.
    bool start();
    void stop(); // closes everything and joins the thread; start() may follow
    bool isRunning() const;
    std::string lastError() const;
    std::string address() const;
    uint16_t controlPort() const;   // the bound port (after start)
    uint16_t discoveryPort() const; // the bound port (after start)

    // ---- Identity and discovery -------------------------------------------
    SimIdentity identity() const;
    void setIdentity(const SimIdentity& identity);
    // Raw service data in place of the four strings (to send malformed data);
    // nullopt returns to the strings.
    void setServiceData(std::optional<std::vector<uint8_t>> data);
    // Valid queries for "_kvn-scp" seen so far, answered or not.
    int discoveryQueryCount() const;
    // Sends one discovery answer, unasked, from the discovery socket to
    // where the last query came from: `identity` in place of the processor's
    // own, carrying `claimedAddress` (empty: its own) as the address to dial.
    // Any host on a network can do this; a flood is many calls. False before
    // any query was heard, or when it was not sent.
    bool sendDiscoveryAnswer(const SimIdentity& identity, const std::string& claimedAddress = std::string());

    // ---- Values and status --------------------------------------------------
    // A value is kept as the text that follows "PATH X Y" on the wire, quotes
    // and all, so several values ("1 2 3") and texts ("\"Vox\"") round-trip.
    void setValue(const std::string& path, int x, int y, const std::string& wireValue);
    std::optional<std::string> value(const std::string& path, int x, int y) const;
    // The answer to a "get" of an address that was never set; "0" at first.
    void setDefaultValue(const std::string& wireValue);
    // Stores the value and sends "NOTIFY set PATH X Y VALUE".
    void notifySet(const std::string& path, int x, int y, const std::string& wireValue);
    // "devstatus" fields; at first runmode "normal", error "0", fs "48000",
    // lockstatus "locked", power1 and power2 "ok".
    void setStatus(const std::string& field, const std::string& value);
    std::string status(const std::string& field) const;
    // Stores the field and sends "NOTIFY devstatus FIELD VALUE".
    void notifyStatus(const std::string& field, const std::string& value);
    // Text in double quotes with backslash, double quote and line feed escaped,
    // as a text value travels on the wire.
    static std::string quote(const std::string& text);

    // ---- Answers ------------------------------------------------------------
    // Replaces (or adds) the handler of a command word; built in are
    // "devinfo", "scpmode", "devstatus", "get" and "set". A line whose word has
    // no handler goes unanswered. An empty handler removes the word.
    void setCommandHandler(const std::string& word, SimCommandHandler handler);
    void addScript(const SimScript& script); // tried in the order added
    void clearScripts();

    // ---- What the editor sent -----------------------------------------------
    std::vector<std::string> receivedLines() const; // every link, in order
    void clearReceived();
    void setLineHook(SimLineHook hook); // called for each line before it is answered
    // Waits (at most timeoutMs) until pred, called under the lock, holds.
    bool waitUntil(const std::function<bool()>& pred, int timeoutMs) const;
    bool waitForLine(const std::string& line, int timeoutMs) const;
    bool waitForLineCount(size_t count, int timeoutMs) const;

    // ---- The link -----------------------------------------------------------
    bool isLinked() const;
    int linkCount() const; // links accepted so far
    bool waitForLinkCount(int count, int timeoutMs) const;
    bool waitForUnlinked(int timeoutMs) const;
    std::string linkPeerAddress() const; // the editor's IPv4 address; empty without a link
    uint16_t linkPeerPort() const;
    // Queue a line (with the line end in force) or raw bytes; false without a link.
    bool sendLine(const std::string& line);
    bool sendRaw(const std::string& bytes);

    // ---- Misbehaviour ---------------------------------------------------------
    void setSilent(bool silent);          // read and record, never answer on the link
    void setDiscoverySilent(bool silent); // count queries, never answer them
    void setDropOnAccept(std::optional<SimDrop> drop); // close each new link at once
    bool dropLink(SimDrop drop);          // close the current link; false without one
    // The answers to the lines of one read are sent in reverse order.
    void setOutOfOrder(bool outOfOrder);
    // Each built-in answer goes out mangled, so the editor must not take it:
    // cycling through quotes removed (or a leading blank when it had none),
    // a leading blank, cut after its first quote (or its last blank), and a
    // tab in place of the first blank.
    void setMalformed(bool malformed);
    void setLineEnd(SimLineEnd lineEnd);
    // Send in pieces of at most `bytes`, gapMs apart; 0 bytes sends whole.
    void setSegments(size_t bytes, int gapMs);
    // Lines the editor's line cutting and grammar must survive: blanks only,
    // a lone quote, an unclosed quote, NUL and 0xFF bytes, a 4 KiB token.
    bool sendMalformedLines();
    static std::vector<std::string> malformedLines();
    // `bytes` bytes of 'x' without a line end; 0 streams until the link ends
    // or stopStreams(). Lines queued meanwhile (answers included) follow the
    // stream when it ends.
    bool sendEndlessLine(uint64_t bytes);
    // `line` `count` times as fast as the link takes it; 0: until stopped.
    // Lines queued meanwhile follow the flood, as with the endless line.
    bool flood(const std::string& line, uint64_t count);
    void stopStreams();

private:
    using ValueKey = std::tuple<std::string, std::string, std::string>;
    enum class Stream { None, Endless, Flood };

    void run();
    void wake();
    void notifyAll();
    void acceptLink();
    void readLink();
    void writeLink();
    void endLink();
    void closeLink(SimDrop drop);
    void readClosing(size_t index);
    void readDiscovery(int fd);
    void handleLine(const std::string& line, std::vector<std::string>& replies);
    void queueLine(const std::string& line);
    void queueBytes(const std::string& bytes);
    void refillStream();
    void endStream();
    std::string lineEnd();
    std::string mangle(const std::string& line);
    std::vector<uint8_t> discoveryAnswer() const;
    std::vector<uint8_t> discoveryAnswer(const SimIdentity& identity, uint32_t address) const;
    void installBuiltIns();
    void answerDevinfo(const SimCommand& command, std::vector<std::string>& replies);
    void answerDevstatus(const SimCommand& command, std::vector<std::string>& replies);
    void answerGet(const SimCommand& command, std::vector<std::string>& replies);
    void answerSet(const SimCommand& command, std::vector<std::string>& replies);
    void closeAll();

    mutable std::recursive_mutex m_lock;
    mutable std::condition_variable_any m_changed;
    SimProcessorOptions m_options;
    std::thread m_thread;
    bool m_running = false;
    std::string m_error;
    uint32_t m_address = 0; // host order
    uint32_t m_broadcast = 0;

    int m_wakeFd = -1;
    int m_listenFd = -1;
    int m_udpFd = -1;
    int m_broadcastFd = -1;
    int m_linkFd = -1;
    std::vector<int> m_closing; // links half-closed by a Fin drop, drained until the peer closes

    // link state
    std::string m_peerAddress;
    uint16_t m_peerPort = 0;
    std::string m_in;
    std::string m_out;
    std::string m_afterStream; // lines queued while a stream runs
    std::optional<SimDrop> m_dropPending;
    Stream m_stream = Stream::None;
    std::string m_streamLine;
    uint64_t m_streamLeft = 0;
    bool m_streamForever = false;
    std::chrono::steady_clock::time_point m_nextWrite;
    int m_linkCount = 0;
    int m_lineEndTurn = 0;
    int m_mangleTurn = 0;

    // behaviour
    SimIdentity m_identity;
    std::optional<std::vector<uint8_t>> m_serviceData;
    bool m_silent = false;
    bool m_discoverySilent = false;
    std::optional<SimDrop> m_dropOnAccept;
    bool m_outOfOrder = false;
    bool m_malformed = false;
    SimLineEnd m_lineEnd = SimLineEnd::LF;
    size_t m_segmentBytes = 0;
    int m_segmentGapMs = 0;
    std::map<std::string, SimCommandHandler> m_handlers;
    std::vector<SimScript> m_scripts;
    SimLineHook m_lineHook;

    // store
    std::map<ValueKey, std::string> m_values;
    std::string m_defaultValue = "0";
    std::map<std::string, std::string> m_status;

    std::vector<std::string> m_received;
    int m_queries = 0;
    std::optional<std::pair<sockaddr_storage, unsigned>> m_lastQuerier;
};
