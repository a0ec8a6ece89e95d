/*
 * Simulates a processor's control link and discovery answers for tests. start() binds a TCP
 * listener on the control port and a UDP socket on the discovery port, adds a second UDP socket
 * when the netmask gives a directed broadcast distinct from the address, and then runs run() on
 * its own thread. That thread polls every socket plus an eventfd, which other threads write
 * through wake() after they queue output or change state. It accepts one link at a time, splits
 * input into lines, and answers each line through scripts first and then through handlers keyed by
 * the first word. One recursive mutex guards all state, and m_changed lets test threads wait for
 * lines, links or values.
 */
#include "SimProcessor/SimProcessor.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// kServiceNameLength must equal the number of characters here, because both the query check and
// the answer use that constant rather than strlen.
const char kServiceName[] = "_kvn-scp";
const size_t kServiceNameLength = 8;
// readDiscovery skips datagrams longer than this before it parses anything, so every parsed
// datagram fits the 2048-byte receive buffer.
const size_t kMaxDatagram = 1480;
// The editor's lines are short; a peer that sends this much without a line
// end is broken, and the simulator must not grow without bound either.
const size_t kMaxPendingInput = 1u << 20;
// Streams (flood, endless line) are generated lazily up to this much queued.
const size_t kStreamLowWater = 64 * 1024;
// Caps one writeLink pass, so an endless stream cannot keep the loop from reading the link or
// answering discovery.
const size_t kMaxWritePerPass = 1u << 20;

// Reads a big-endian 16-bit field.
uint16_t get16(const uint8_t* p)
{
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

// Writes the low 16 bits big-endian: 0x0123 becomes 0x01, 0x23. Higher bits are masked off.
void put16(std::vector<uint8_t>& out, size_t value)
{
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
    out.push_back(static_cast<uint8_t>(value & 0xFF));
}

// The checks the editor's discovery code applies to any packet, plus: a query
// (flag bit 7 clear) for the control service.
bool isControlServiceQuery(const uint8_t* p, size_t length)
{
    // The layout checked: "QWNT", a length at offset 4 counting the bytes after the first 6, a
    // flag byte at 6, the name length at 30, the name at 31, a 2-byte data length, then the data.
    // For example, an 8-byte name with no data gives a total of 41 and a length field of 35.
    if (length < 34 || std::memcmp(p, "QWNT", 4) != 0)
        return false;
    // Bytes past the total are tolerated; only a total larger than what arrived fails.
    const size_t total = size_t(get16(p + 4)) + 6;
    if (total < 34 || total > 1312 || total > length)
        return false;
    const size_t n = p[30];
    if (n == 0 || 33 + n > total)
        return false;
    const size_t d = get16(p + 31 + n);
    if (d > 1024 || 33 + n + d != total)
        return false;
    // Bit 7 marks an answer, so this simulator never answers answers, its own included.
    if (p[6] & 0x80)
        return false;
    // A well-formed query for another service fails here, so it is neither counted nor answered.
    return n == kServiceNameLength && std::memcmp(p + 31, kServiceName, n) == 0;
}

// Splits on spaces only, so a tab stays inside a word: "get\tP 0 0" yields "get\tP" as the first
// word, which matches no handler.
std::vector<std::string> splitWords(const std::string& line)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        if (i == line.size())
            break;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

// What follows the first `skip` words and the blanks after them.
std::string restAfterWords(const std::string& line, size_t skip)
{
    // Unlike splitWords, this keeps the spacing inside the remainder: skipping 4 words of "set P 0
    // 0  a  b" gives "a  b".
    size_t i = 0;
    for (size_t w = 0; w < skip; ++w) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        while (i < line.size() && line[i] != ' ')
            ++i;
    }
    while (i < line.size() && line[i] == ' ')
        ++i;
    return line.substr(i);
}

// A status value is one plain token unless it needs quotes.
std::string statusToken(const std::string& value)
{
    // "ok" goes out bare; "not ok" and the empty string go out quoted, so each still reads as
    // exactly one token.
    if (value.empty() || value.find_first_of(" \"") != std::string::npos)
        return SimProcessor::quote(value);
    return value;
}

std::string errnoText(const std::string& what)
{
    // Must run right after the failing call, before anything else can change errno.
    return what + ": " + std::strerror(errno);
}

bool wouldBlock(int error)
{
    // EINTR counts as "try again later" here, just like EAGAIN.
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

} // namespace

SimProcessor::SimProcessor(SimProcessorOptions options)
    : m_options(std::move(options))
    , m_identity(m_options.identity)
{
    // These devstatus fields are answered until setStatus or notifyStatus changes them.
    m_status = {{"runmode", "normal"}, {"error", "0"},  {"fs", "48000"},
                {"lockstatus", "locked"}, {"power1", "ok"}, {"power2", "ok"}};
    // Installed at construction, so setCommandHandler can replace or remove a built-in before
    // start() as well.
    installBuiltIns();
}

SimProcessor::~SimProcessor()
{
    // Joins the loop thread before any member goes away, since run() uses them all.
    stop();
}

// ---------------------------------------------------------------- life

bool SimProcessor::start()
{
    // Recursive, because hooks and handlers run under this lock on the loop thread and may call
    // public methods that lock it again.
    std::unique_lock<std::recursive_mutex> lock(m_lock);
    if (m_running)
        return true;
    if (m_thread.joinable()) { // stopped from its own thread earlier
        // The lock is released before the join: the ending run() may still have to reacquire it
        // after poll returns.
        lock.unlock();
        m_thread.join();
        lock.lock();
    }
    m_error.clear();
    in_addr address{}, mask{};
    if (inet_pton(AF_INET, m_options.address.c_str(), &address) != 1
        || inet_pton(AF_INET, m_options.netmask.c_str(), &mask) != 1) {
        m_error = "bad address or netmask";
        return false;
    }
    m_address = ntohl(address.s_addr);
    m_broadcast = m_address | ~ntohl(mask.s_addr);

    // Formats errno before closeAll runs, so the message names the failing call. closeAll also
    // leaves every descriptor at -1 after a failed start.
    auto fail = [this](const std::string& text) {
        m_error = errnoText(text);
        closeAll();
        return false;
    };
    auto bindTo = [](int fd, uint32_t host, uint16_t port) {
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port);
        sa.sin_addr.s_addr = htonl(host);
        return bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0;
    };
    // Reads the port the kernel assigned, so a configured port of 0 becomes the real one.
    auto boundPort = [](int fd) {
        sockaddr_in sa{};
        socklen_t len = sizeof sa;
        getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
        return ntohs(sa.sin_port);
    };
    const int one = 1;

    // Lets other threads interrupt poll. It is nonblocking, so draining it in run() never stalls.
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wakeFd < 0)
        return fail("eventfd");

    m_listenFd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        return fail("socket");
    // Tests start and stop the processor on the same port many times in a row.
    setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (!bindTo(m_listenFd, m_address, m_options.controlPort))
        return fail("bind control " + m_options.address + ":" + std::to_string(m_options.controlPort));
    if (listen(m_listenFd, 8) != 0)
        return fail("listen");
    // Written back so that controlPort() reports the actual port and a restart reuses it.
    m_options.controlPort = boundPort(m_listenFd);

    m_udpFd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_udpFd < 0)
        return fail("socket");
    if (!bindTo(m_udpFd, m_address, m_options.discoveryPort))
        return fail("bind discovery " + m_options.address + ":" + std::to_string(m_options.discoveryPort));
    // The broadcast socket below binds this resolved port, so both sockets listen on the same port
    // even when 0 was asked.
    m_options.discoveryPort = boundPort(m_udpFd);

    // A socket bound to a unicast address hears no broadcast; this one hears
    // the directed broadcast. Shared on purpose, so that several simulated
    // processors on one network each answer.
    if (m_broadcast != m_address) {
        m_broadcastFd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (m_broadcastFd < 0)
            return fail("socket");
        setsockopt(m_broadcastFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (!bindTo(m_broadcastFd, m_broadcast, m_options.discoveryPort))
            return fail("bind discovery broadcast");
    }

    // Set before the thread exists, so run() sees its loop condition true from its first check.
    m_running = true;
    m_thread = std::thread(&SimProcessor::run, this);
    return true;
}

void SimProcessor::stop()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        // Nothing to do when the processor never started and no finished thread is left to join.
        if (!m_running && !m_thread.joinable())
            return;
        m_running = false;
        // Makes poll return, so run() notices m_running is false.
        wake();
        // From a hook or handler: the thread ends after this pass and the
        // next start() or the destructor joins it.
        if (std::this_thread::get_id() == m_thread.get_id())
            return;
    }
    // Joined outside the lock, because run() takes the lock after poll returns.
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Descriptors close only after the join, so no poll set still names them. notifyAll lets
    // waiters re-check their conditions.
    closeAll();
    notifyAll();
}

void SimProcessor::closeAll()
{
    // Each is reset to -1, so a later closeAll (for example stop() after a failed start) closes
    // nothing twice.
    for (int* fd : {&m_linkFd, &m_listenFd, &m_udpFd, &m_broadcastFd, &m_wakeFd}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
    // Also closes half-closed links that are still draining.
    for (int fd : m_closing)
        close(fd);
    m_closing.clear();
    m_in.clear();
    m_out.clear();
    m_afterStream.clear();
    m_stream = Stream::None;
    m_dropPending.reset();
    m_peerAddress.clear();
    m_peerPort = 0;
}

bool SimProcessor::isRunning() const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_running;
}

std::string SimProcessor::lastError() const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_error;
}

std::string SimProcessor::address() const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_options.address;
}

uint16_t SimProcessor::controlPort() const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_options.controlPort;
}

uint16_t SimProcessor::discoveryPort() const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_options.discoveryPort;
}

void SimProcessor::wake()
{
    // m_wakeFd is -1 before start and after stop, which makes this a no-op then.
    if (m_wakeFd >= 0) {
        const uint64_t one = 1;
        ssize_t ignored = write(m_wakeFd, &one, sizeof one);
        (void)ignored;
    }
}

void SimProcessor::notifyAll()
{
    m_changed.notify_all();
}

// ---------------------------------------------------------------- the loop

void SimProcessor::run()
{
    // The loop holds the lock except while it is inside poll.
    std::unique_lock<std::recursive_mutex> lock(m_lock);
    while (m_running) {
        // Drops are carried out here, on this thread only, so that no file
        // descriptor is closed (and reused) while a poll set still names it.
        if (m_linkFd >= 0 && m_dropPending) {
            // Rst drops at once. Fin waits until queued output and any stream have gone out, so
            // replies queued before dropLink still reach the editor.
            if (*m_dropPending == SimDrop::Rst)
                closeLink(SimDrop::Rst);
            else if (m_out.empty() && m_stream == Stream::None)
                closeLink(SimDrop::Fin);
        }

        const auto now = std::chrono::steady_clock::now();
        // Write interest exists only while something is queued. During a segment gap the poll
        // times out at m_nextWrite instead.
        const bool wantWrite = m_linkFd >= 0 && (!m_out.empty() || m_stream != Stream::None);
        const bool writeNow = wantWrite && now >= m_nextWrite;
        int timeout = -1;
        if (wantWrite && !writeNow) {
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(m_nextWrite - now).count();
            // The +1 rounds up: a 4.6 ms wait truncates to 4, so polling for 5 keeps the loop from
            // waking early and spinning.
            timeout = static_cast<int>(wait) + 1;
        }

        std::vector<pollfd> fds;
        fds.push_back({m_wakeFd, POLLIN, 0});
        // poll ignores negative descriptors, so the indices stay fixed: 0 wake, 1 listen, 2
        // unicast discovery, 3 broadcast, 4 link, then the closing links.
        const int listenFd = m_linkFd < 0 ? m_listenFd : -1; // one link at a time
        fds.push_back({listenFd, POLLIN, 0});
        fds.push_back({m_udpFd, POLLIN, 0});
        fds.push_back({m_broadcastFd, POLLIN, 0});
        fds.push_back({m_linkFd, static_cast<short>(POLLIN | (writeNow ? POLLOUT : 0)), 0});
        const size_t firstClosing = fds.size();
        for (int fd : m_closing)
            fds.push_back({fd, POLLIN, 0});

        // Other threads can lock and call methods while the loop is inside poll.
        lock.unlock();
        const int ready = poll(fds.data(), fds.size(), timeout);
        lock.lock();
        // Covers stop() being called during poll.
        if (!m_running)
            break;
        // A timeout (0) ends a segment gap; looping again recomputes writeNow. A failed poll just
        // retries.
        if (ready <= 0)
            continue;

        if (fds[0].revents) {
            // Draining the counter keeps the next poll from returning at once.
            uint64_t count;
            ssize_t ignored = read(m_wakeFd, &count, sizeof count);
            (void)ignored;
        }
        if (fds[2].revents)
            readDiscovery(m_udpFd);
        if (fds[3].revents)
            readDiscovery(m_broadcastFd);
        // The link may have been dropped by a call made while polling; the
        // descriptor itself is still the one polled (only this thread closes).
        if (m_linkFd >= 0 && m_linkFd == fds[4].fd) {
            if (fds[4].revents & (POLLIN | POLLHUP | POLLERR))
                readLink();
            if (m_linkFd >= 0 && (fds[4].revents & POLLOUT))
                writeLink();
        }
        // Walks backwards, because readClosing erases its entry and would otherwise shift the
        // later indices.
        for (size_t i = fds.size(); i-- > firstClosing;) {
            if (fds[i].revents)
                readClosing(i - firstClosing);
        }
        // Accepting comes last, so a new link's descriptor is never mistaken for the fds[4] entry
        // polled in this pass.
        if (fds[1].revents && m_linkFd < 0)
            acceptLink();
    }
}

void SimProcessor::acceptLink()
{
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    // No accept error is reported; the listen socket is polled again on the next pass.
    const int fd = accept4(m_listenFd, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0)
        return;
    const int one = 1;
    // Pieces sent apart must leave apart.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
    m_linkFd = fd;
    m_peerAddress = text;
    m_peerPort = ntohs(peer.sin_port);
    // Clears anything left by an earlier link. m_nextWrite is reset so an old segment gap does not
    // delay the new link.
    m_in.clear();
    m_out.clear();
    m_afterStream.clear();
    m_stream = Stream::None;
    m_dropPending.reset();
    m_nextWrite = std::chrono::steady_clock::now();
    // Lets tests wait for reconnects through waitForLinkCount.
    ++m_linkCount;
    notifyAll();
    // Applied after counting and notifying, so tests see the link made and then dropped. With Fin
    // the descriptor goes to m_closing.
    if (m_dropOnAccept)
        closeLink(*m_dropOnAccept);
}

void SimProcessor::readLink()
{
    bool ended = false;
    char block[8192];
    // Reads until the socket would block, so all lines of one arrival are handled, and reordered,
    // together.
    for (;;) {
        const ssize_t got = recv(m_linkFd, block, sizeof block, 0);
        if (got > 0) {
            m_in.append(block, static_cast<size_t>(got));
            // Reading stops at the cap; the reset comes after the complete lines already received
            // have been handled.
            if (m_in.size() > kMaxPendingInput)
                break;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // A return of 0 means the peer closed, and any other error ends the link too; lines
        // already received are still handled first.
        if (got == 0 || !wouldBlock(errno))
            ended = true;
        break;
    }

    // Lines end at CR or LF; empty lines between delimiters are skipped.
    std::vector<std::string> replies;
    size_t pos = 0;
    for (;;) {
        // For example, "a\r\nb\n" yields "a", skips the empty piece between \r and \n, then yields
        // "b". A tail without a delimiter stays in m_in for the next read.
        const size_t end = m_in.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            break;
        if (end > pos)
            handleLine(m_in.substr(pos, end - pos), replies);
        pos = end + 1;
        if (m_linkFd < 0) // a script reset it
            return;
        if (m_dropPending) { // going down: the rest is not answered
            pos = m_in.size();
            break;
        }
    }
    // Drops the handled bytes and keeps any partial line.
    m_in.erase(0, pos);
    // Only the replies to lines from one read are reversed, so lines arriving in separate reads
    // keep their order.
    if (m_outOfOrder)
        std::reverse(replies.begin(), replies.end());
    for (const std::string& reply : replies)
        queueLine(reply);

    // endLink clears m_out, so replies to lines from the read in which the peer closed are never
    // sent.
    if (ended) {
        endLink();
        return;
    }
    // A partial line over the cap resets the link.
    if (m_in.size() > kMaxPendingInput)
        closeLink(SimDrop::Rst);
}

void SimProcessor::writeLink()
{
    size_t written = 0;
    while (m_linkFd >= 0 && written < kMaxWritePerPass) {
        // Refilled before each send, so streams are generated lazily as room appears.
        refillStream();
        if (m_out.empty())
            break;
        size_t n = m_out.size();
        // For example, with 10 bytes and a 50 ms gap, each pass sends at most 10 bytes, sets
        // m_nextWrite, and stops. run() then polls without POLLOUT until that time, and
        // TCP_NODELAY sends each piece as its own segment.
        if (m_segmentBytes > 0)
            n = std::min(n, m_segmentBytes);
        const ssize_t sent = send(m_linkFd, m_out.data(), n, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            // A hard error ends the link; would-block waits for the next POLLOUT.
            if (!wouldBlock(errno))
                endLink();
            break;
        }
        m_out.erase(0, static_cast<size_t>(sent));
        written += static_cast<size_t>(sent);
        if (m_segmentBytes > 0 && m_segmentGapMs > 0) {
            m_nextWrite = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_segmentGapMs);
            break;
        }
    }
}

void SimProcessor::refillStream()
{
    // Keeps m_out under the low-water mark plus one chunk or line, however long the stream is.
    while (m_stream != Stream::None && m_out.size() < kStreamLowWater) {
        if (!m_streamForever && m_streamLeft == 0) {
            // A finite stream is used up: endStream appends the output that was held back during
            // it.
            endStream();
            break;
        }
        if (m_stream == Stream::Endless) {
            // Endless sends 'x' bytes with no line end. For example, sendEndlessLine(100000)
            // queues 65536 in one pass (34464 left); a later pass queues the 34464, and the pass
            // after that ends the stream.
            uint64_t chunk = kStreamLowWater;
            if (!m_streamForever)
                chunk = std::min<uint64_t>(chunk, m_streamLeft);
            m_out.append(static_cast<size_t>(chunk), 'x');
            if (!m_streamForever)
                m_streamLeft -= chunk;
        } else {
            // Flood counts lines rather than bytes, and each line gets its own lineEnd().
            m_out += m_streamLine + lineEnd();
            if (!m_streamForever)
                --m_streamLeft;
        }
    }
}

void SimProcessor::endStream()
{
    // Output queued during a stream was held in m_afterStream so it would not interleave; here it
    // follows the stream.
    m_stream = Stream::None;
    m_out += m_afterStream;
    m_afterStream.clear();
}

void SimProcessor::endLink()
{
    // An immediate close, used for the peer's end and for send or receive errors. notifyAll wakes
    // waitForUnlinked.
    if (m_linkFd >= 0)
        close(m_linkFd);
    m_linkFd = -1;
    m_in.clear();
    m_out.clear();
    m_afterStream.clear();
    m_stream = Stream::None;
    m_dropPending.reset();
    m_peerAddress.clear();
    m_peerPort = 0;
    notifyAll();
}

void SimProcessor::closeLink(SimDrop drop)
{
    if (m_linkFd < 0)
        return;
    if (drop == SimDrop::Fin) {
        // The editor notices a FIN only by its silence, so it may go on
        // sending; drain until it closes, or close() would answer with RST.
        shutdown(m_linkFd, SHUT_WR);
        // run() polls this descriptor, and readClosing closes it once the peer ends.
        m_closing.push_back(m_linkFd);
        m_linkFd = -1;
    } else {
        if (!m_out.empty()) {
            // Sends what fits of the queued output before the abortive close; the result is not
            // checked.
            ssize_t ignored = send(m_linkFd, m_out.data(), m_out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            (void)ignored;
        }
        // Linger on with a zero timeout makes close() send RST and discard any unsent data.
        const linger abort = {1, 0};
        setsockopt(m_linkFd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    }
    // For Fin m_linkFd is already -1, so endLink only resets the link state and notifies.
    endLink();
}

void SimProcessor::readClosing(size_t index)
{
    const int fd = m_closing[index];
    char block[8192];
    for (;;) {
        const ssize_t got = recv(fd, block, sizeof block, 0);
        // Data from a closing link is discarded.
        if (got > 0)
            continue;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && wouldBlock(errno))
            return;
        break;
    }
    // The peer ended or the socket failed.
    close(fd);
    m_closing.erase(m_closing.begin() + static_cast<long>(index));
}

// ---------------------------------------------------------------- discovery

void SimProcessor::readDiscovery(int fd)
{
    // At most 64 datagrams per pass, so a discovery flood cannot starve the link.
    for (int i = 0; i < 64; ++i) {
        uint8_t buffer[2048];
        sockaddr_in from{};
        socklen_t len = sizeof from;
        // With MSG_TRUNC the result is the full datagram length even when that exceeds the buffer,
        // so oversized datagrams are caught by the size check.
        const ssize_t got = recvfrom(fd, buffer, sizeof buffer, MSG_TRUNC | MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr*>(&from), &len);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            // EAGAIN means the socket is drained.
            return;
        }
        if (static_cast<size_t>(got) > kMaxDatagram || !isControlServiceQuery(buffer, static_cast<size_t>(got)))
            continue;
        // Counted before the silence check, so discoveryQueryCount includes unanswered queries.
        ++m_queries;
        sockaddr_storage querier{};
        std::memcpy(&querier, &from, std::min<size_t>(len, sizeof querier));
        // Kept so that sendDiscoveryAnswer can send further answers to this querier later.
        m_lastQuerier = std::make_pair(querier, static_cast<unsigned>(len));
        if (!m_discoverySilent) {
            const std::vector<uint8_t> answer = discoveryAnswer();
            // The answer always leaves through the unicast socket, even for a query heard on the
            // broadcast one, so its source is this processor's own address.
            sendto(m_udpFd, answer.data(), answer.size(), MSG_DONTWAIT,
                   reinterpret_cast<sockaddr*>(&from), len);
        }
        notifyAll();
    }
}

std::vector<uint8_t> SimProcessor::discoveryAnswer() const
{
    return discoveryAnswer(m_identity, m_address);
}

std::vector<uint8_t> SimProcessor::discoveryAnswer(const SimIdentity& identity, uint32_t address) const
{
    std::vector<uint8_t> data;
    if (m_serviceData) {
        // Custom service data replaces the four strings and is cut to 1024 bytes, the largest data
        // length the query check accepts.
        data = *m_serviceData;
        data.resize(std::min<size_t>(data.size(), 1024));
    } else {
        for (const std::string* s : {&identity.maker, &identity.model, &identity.name, &identity.fourth}) {
            // Each string is cut to 255 bytes to fit its one-byte length prefix.
            const size_t n = std::min<size_t>(s->size(), 255);
            data.push_back(static_cast<uint8_t>(n));
            data.insert(data.end(), s->begin(), s->begin() + static_cast<long>(n));
        }
    }
    std::vector<uint8_t> packet = {'Q', 'W', 'N', 'T'};
    // Counts everything after the first 6 bytes: 27 fixed bytes plus the name plus the data, which
    // is 35 for empty data, making a 41-byte packet.
    put16(packet, 27 + kServiceNameLength + data.size());
    // Bit 7 marks an answer; only the low four bits of discoveryFlags are kept.
    packet.push_back(static_cast<uint8_t>(0x80 | (identity.discoveryFlags & 0x0F)));
    packet.push_back(4);
    // The address goes out big-endian from host order.
    for (int shift = 24; shift >= 0; shift -= 8)
        packet.push_back(static_cast<uint8_t>((address >> shift) & 0xFF));
    packet.insert(packet.end(), 12, 0);
    packet.insert(packet.end(), identity.mac, identity.mac + 6);
    packet.push_back(static_cast<uint8_t>(kServiceNameLength));
    packet.insert(packet.end(), kServiceName, kServiceName + kServiceNameLength);
    put16(packet, data.size());
    packet.insert(packet.end(), data.begin(), data.end());
    return packet;
}

bool SimProcessor::sendDiscoveryAnswer(const SimIdentity& identity, const std::string& claimedAddress)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    in_addr claimed{};
    // Defaults to this processor's own address when no claimed address is given.
    claimed.s_addr = htonl(m_address);
    if (!claimedAddress.empty() && inet_pton(AF_INET, claimedAddress.c_str(), &claimed) != 1)
        return false;
    // Fails before any query has been heard, and while the processor is stopped.
    if (m_udpFd < 0 || !m_lastQuerier)
        return false;
    const std::vector<uint8_t> answer = discoveryAnswer(identity, ntohl(claimed.s_addr));
    return sendto(m_udpFd, answer.data(), answer.size(), 0, reinterpret_cast<const sockaddr*>(&m_lastQuerier->first),
                  m_lastQuerier->second)
           == static_cast<ssize_t>(answer.size());
}

SimIdentity SimProcessor::identity() const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_identity;
}

void SimProcessor::setIdentity(const SimIdentity& identity)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_identity = identity;
}

void SimProcessor::setServiceData(std::optional<std::vector<uint8_t>> data)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_serviceData = std::move(data);
}

int SimProcessor::discoveryQueryCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_queries;
}

// ---------------------------------------------------------------- lines

void SimProcessor::handleLine(const std::string& line, std::vector<std::string>& replies)
{
    // Every line is recorded, even while silent, before any script or handler sees it.
    m_received.push_back(line);
    notifyAll();
    // The hook runs under the lock on the loop thread; it may call public methods and stop().
    if (m_lineHook)
        m_lineHook(line);
    if (m_silent)
        return;

    // The first matching script wins, and handlers are not consulted for that line.
    for (size_t i = 0; i < m_scripts.size(); ++i) {
        SimScript& script = m_scripts[i];
        // A prefix script matching "get " hits "get P 0 0"; without prefix the whole line must be
        // equal.
        const bool hit = script.prefix ? line.compare(0, script.match.size(), script.match) == 0
                                       : line == script.match;
        if (!hit)
            continue;
        replies.insert(replies.end(), script.replies.begin(), script.replies.end());
        // Copied before the erase below, which would invalidate `script`. times 0 means unlimited.
        const SimScript::Then then = script.then;
        if (script.times > 0 && --script.times == 0)
            m_scripts.erase(m_scripts.begin() + static_cast<long>(i));
        if (then == SimScript::Then::Silence) {
            // Later lines go unanswered until setSilent(false).
            m_silent = true;
        } else if (then != SimScript::Then::Nothing) {
            // What this read answered so far leaves before the drop; the
            // lines after this one are not looked at.
            if (m_outOfOrder)
                std::reverse(replies.begin(), replies.end());
            for (const std::string& reply : replies)
                queueLine(reply);
            replies.clear();
            endStream();
            // Fin is carried out by run() once output drains. Rst closes now, which makes readLink
            // return at its m_linkFd check.
            m_dropPending = then == SimScript::Then::DropFin ? SimDrop::Fin : SimDrop::Rst;
            if (*m_dropPending == SimDrop::Rst)
                closeLink(SimDrop::Rst);
        }
        return;
    }

    SimCommand command{line, splitWords(line)};
    // A line with a leading blank is ignored even though it has words.
    if (command.words.empty() || line[0] == ' ')
        return;
    const auto handler = m_handlers.find(command.words[0]);
    if (handler == m_handlers.end())
        return;
    std::vector<std::string> answers;
    handler->second(command, answers);
    for (const std::string& answer : answers)
        replies.push_back(m_malformed ? mangle(answer) : answer);
}

void SimProcessor::installBuiltIns()
{
    using namespace std::placeholders;
    // Handlers run under the lock on the loop thread, like everything handleLine calls.
    m_handlers["devinfo"] = std::bind(&SimProcessor::answerDevinfo, this, _1, _2);
    m_handlers["devstatus"] = std::bind(&SimProcessor::answerDevstatus, this, _1, _2);
    m_handlers["get"] = std::bind(&SimProcessor::answerGet, this, _1, _2);
    m_handlers["set"] = std::bind(&SimProcessor::answerSet, this, _1, _2);
    // Echoes the whole line after "OK".
    m_handlers["scpmode"] = [](const SimCommand& command, std::vector<std::string>& replies) {
        replies.push_back("OK " + command.line);
    };
}

void SimProcessor::answerDevinfo(const SimCommand& command, std::vector<std::string>& replies)
{
    // Unknown or missing devinfo words get no reply.
    if (command.words.size() < 2)
        return;
    const std::string& what = command.words[1];
    const std::pair<const char*, const std::string*> answers[] = {
        {"protocolver", &m_identity.protocolVersion}, {"paramsetver", &m_identity.paramSetVersion},
        {"version", &m_identity.version},             {"productname", &m_identity.productName},
        {"devicename", &m_identity.deviceName},
    };
    for (const auto& answer : answers) {
        // The editor takes the text between the first and the last quote as
        // it stands, so the value goes out unescaped.
        if (what == answer.first)
            replies.push_back("OK devinfo " + what + " \"" + *answer.second + "\"");
    }
}

void SimProcessor::answerDevstatus(const SimCommand& command, std::vector<std::string>& replies)
{
    if (command.words.size() < 2)
        return;
    const auto field = m_status.find(command.words[1]);
    // Unknown fields get no reply.
    if (field != m_status.end())
        replies.push_back("OK devstatus " + field->first + " " + statusToken(field->second));
}

void SimProcessor::answerGet(const SimCommand& command, std::vector<std::string>& replies)
{
    const std::vector<std::string>& w = command.words;
    // Needs a path, x and y. A key never set is answered with m_defaultValue.
    if (w.size() < 4)
        return;
    const auto found = m_values.find(ValueKey(w[1], w[2], w[3]));
    const std::string& value = found != m_values.end() ? found->second : m_defaultValue;
    replies.push_back("OK get " + w[1] + " " + w[2] + " " + w[3] + " " + value);
}

void SimProcessor::answerSet(const SimCommand& command, std::vector<std::string>& replies)
{
    const std::vector<std::string>& w = command.words;
    if (w.size() < 5)
        return;
    // The value is the raw remainder, so set P 0 0 "a b" stores "a b" with its quotes and echoes
    // it the same way.
    const std::string value = restAfterWords(command.line, 4);
    m_values[ValueKey(w[1], w[2], w[3])] = value;
    notifyAll();
    replies.push_back("OK set " + w[1] + " " + w[2] + " " + w[3] + " " + value);
}

std::string SimProcessor::mangle(const std::string& line)
{
    const size_t quote = line.find('"');
    // Cycles through four kinds, one per answer. setMalformed resets the turn, so the first answer
    // after it gets kind 0.
    switch (m_mangleTurn++ % 4) {
    case 0:
        if (quote != std::string::npos) {
            std::string bare = line;
            bare.erase(std::remove(bare.begin(), bare.end(), '"'), bare.end());
            return bare;
        }
        return " " + line;
    case 1:
        return " " + line;
    case 2: {
        // Cuts after the first quote or the last blank and keeps that character: "OK get P 0 0 5"
        // becomes "OK get P 0 0 ".
        const size_t cut = quote != std::string::npos ? quote : line.rfind(' ');
        if (cut == std::string::npos)
            return " " + line;
        return line.substr(0, cut + 1);
    }
    default: {
        std::string tabbed = line;
        const size_t blank = tabbed.find(' ');
        if (blank == std::string::npos)
            return " " + line;
        tabbed[blank] = '\t';
        return tabbed;
    }
    }
}

std::string SimProcessor::lineEnd()
{
    switch (m_lineEnd) {
    case SimLineEnd::LF:
        return "\n";
    case SimLineEnd::CR:
        return "\r";
    case SimLineEnd::CRLF:
        return "\r\n";
    case SimLineEnd::Mixed:
        break;
    }
    static const char* const cycle[] = {"\n", "\r", "\r\n"};
    // Mixed cycles LF, CR and CRLF. The counter is shared by replies, sent lines and flood lines.
    return cycle[m_lineEndTurn++ % 3];
}

void SimProcessor::queueLine(const std::string& line)
{
    queueBytes(line + lineEnd());
}

void SimProcessor::queueBytes(const std::string& bytes)
{
    // Nothing is queued while unlinked, so output never carries over to the next link.
    if (m_linkFd < 0)
        return;
    (m_stream == Stream::None ? m_out : m_afterStream) += bytes;
    // Wakes the loop so poll adds POLLOUT.
    wake();
}

// ---------------------------------------------------------------- values

void SimProcessor::setValue(const std::string& path, int x, int y, const std::string& wireValue)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Keys use the decimal text of x and y, as a get line sends them: "get P 1 2" finds
    // setValue(P, 1, 2), while "get P 01 2" does not.
    m_values[ValueKey(path, std::to_string(x), std::to_string(y))] = wireValue;
    notifyAll();
}

std::optional<std::string> SimProcessor::value(const std::string& path, int x, int y) const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const auto found = m_values.find(ValueKey(path, std::to_string(x), std::to_string(y)));
    if (found == m_values.end())
        return std::nullopt;
    return found->second;
}

void SimProcessor::setDefaultValue(const std::string& wireValue)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_defaultValue = wireValue;
}

void SimProcessor::notifySet(const std::string& path, int x, int y, const std::string& wireValue)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The recursive mutex lets setValue lock again.
    setValue(path, x, y, wireValue);
    // The value is stored even when no link exists; only the notification is dropped then.
    queueLine("NOTIFY set " + path + " " + std::to_string(x) + " " + std::to_string(y) + " " + wireValue);
}

void SimProcessor::setStatus(const std::string& field, const std::string& value)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_status[field] = value;
}

std::string SimProcessor::status(const std::string& field) const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const auto found = m_status.find(field);
    return found != m_status.end() ? found->second : std::string();
}

void SimProcessor::notifyStatus(const std::string& field, const std::string& value)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_status[field] = value;
    // The status is stored even when no link exists.
    queueLine("NOTIFY devstatus " + field + " " + statusToken(value));
}

std::string SimProcessor::quote(const std::string& text)
{
    // Escapes backslash, quote and newline only: a"b becomes "a\"b"; CR and other bytes pass
    // unchanged.
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '"')
            out += "\\\"";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out + "\"";
}

// ---------------------------------------------------------------- answers

void SimProcessor::setCommandHandler(const std::string& word, SimCommandHandler handler)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // An empty handler removes the word, so even a built-in can be left unanswered.
    if (handler)
        m_handlers[word] = std::move(handler);
    else
        m_handlers.erase(word);
}

void SimProcessor::addScript(const SimScript& script)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Scripts are tried in the order they were added.
    m_scripts.push_back(script);
}

void SimProcessor::clearScripts()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_scripts.clear();
}

// ---------------------------------------------------------------- inspection

std::vector<std::string> SimProcessor::receivedLines() const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_received;
}

void SimProcessor::clearReceived()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_received.clear();
}

void SimProcessor::setLineHook(SimLineHook hook)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_lineHook = std::move(hook);
}

bool SimProcessor::waitUntil(const std::function<bool()>& pred, int timeoutMs) const
{
    std::unique_lock<std::recursive_mutex> lock(m_lock);
    // pred runs under the lock, so it reads members directly. It is re-checked only on notifyAll,
    // and the result is pred's last value.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), pred);
}

bool SimProcessor::waitForLine(const std::string& line, int timeoutMs) const
{
    return waitUntil([&] { return std::find(m_received.begin(), m_received.end(), line) != m_received.end(); },
                     timeoutMs);
}

bool SimProcessor::waitForLineCount(size_t count, int timeoutMs) const
{
    return waitUntil([&] { return m_received.size() >= count; }, timeoutMs);
}

// ---------------------------------------------------------------- the link

bool SimProcessor::isLinked() const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_linkFd >= 0;
}

int SimProcessor::linkCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_linkCount;
}

bool SimProcessor::waitForLinkCount(int count, int timeoutMs) const
{
    return waitUntil([&] { return m_linkCount >= count; }, timeoutMs);
}

bool SimProcessor::waitForUnlinked(int timeoutMs) const
{
    return waitUntil([&] { return m_linkFd < 0; }, timeoutMs);
}

std::string SimProcessor::linkPeerAddress() const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_peerAddress;
}

uint16_t SimProcessor::linkPeerPort() const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_peerPort;
}

bool SimProcessor::sendLine(const std::string& line)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_linkFd < 0)
        return false;
    queueLine(line);
    return true;
}

bool SimProcessor::sendRaw(const std::string& bytes)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_linkFd < 0)
        return false;
    queueBytes(bytes);
    return true;
}

// ---------------------------------------------------------------- misbehaviour

void SimProcessor::setSilent(bool silent)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_silent = silent;
}

void SimProcessor::setDiscoverySilent(bool silent)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_discoverySilent = silent;
}

void SimProcessor::setDropOnAccept(std::optional<SimDrop> drop)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_dropOnAccept = drop;
}

bool SimProcessor::dropLink(SimDrop drop)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_linkFd < 0)
        return false;
    // Ending the stream first moves held output into m_out; a Fin drop then waits until that has
    // been sent.
    endStream();
    m_dropPending = drop;
    // The drop itself is carried out by run() on the loop thread.
    wake();
    return true;
}

void SimProcessor::setOutOfOrder(bool outOfOrder)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_outOfOrder = outOfOrder;
}

void SimProcessor::setMalformed(bool malformed)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_malformed = malformed;
    // Restarts the mangling cycle at kind 0.
    m_mangleTurn = 0;
}

void SimProcessor::setLineEnd(SimLineEnd lineEnd)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_lineEnd = lineEnd;
    // Restarts the Mixed cycle at LF.
    m_lineEndTurn = 0;
}

void SimProcessor::setSegments(size_t bytes, int gapMs)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_segmentBytes = bytes;
    // 0 bytes turns segmenting off; a negative gap counts as 0.
    m_segmentGapMs = std::max(gapMs, 0);
}

std::vector<std::string> SimProcessor::malformedLines()
{
    // The explicit length keeps the embedded NUL and the text after it, which a plain literal
    // would cut off.
    return {
        "   ",
        "\"",
        "OK devinfo version \"1.0",
        std::string("OK\0get RDQ4:Current/ChProcIn/Fader/Level 0 0 0", 46),
        "\xff\xfe\x80\xff",
        " OK devstatus runmode normal",
        "OK",
        "OK get RDQ4:Current/ChProcIn/Fader/Level",
        "NOTIFY set RDQ4:Current/ChProc/Name 0 0 \"unclosed \\",
        "NOTIFY set " + std::string(4096, 'a'),
    };
}

bool SimProcessor::sendMalformedLines()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_linkFd < 0)
        return false;
    // Each line gets its own lineEnd(), so a Mixed setting varies them.
    for (const std::string& line : malformedLines())
        queueLine(line);
    return true;
}

bool SimProcessor::sendEndlessLine(uint64_t bytes)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_linkFd < 0)
        return false;
    m_stream = Stream::Endless;
    m_streamLeft = bytes;
    // 0 bytes means the stream never ends until stopStreams() or a drop.
    m_streamForever = bytes == 0;
    wake();
    return true;
}

bool SimProcessor::flood(const std::string& line, uint64_t count)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_linkFd < 0)
        return false;
    m_stream = Stream::Flood;
    m_streamLine = line;
    m_streamLeft = count;
    // A count of 0 floods until stopStreams() or a drop.
    m_streamForever = count == 0;
    wake();
    return true;
}

void SimProcessor::stopStreams()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Stops generating at once; what is already in m_out still goes out, followed by the held-back
    // output.
    endStream();
    wake();
}
