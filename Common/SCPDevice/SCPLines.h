// The byte-level side of the control link, kept free of sockets so it can be
// tested and fuzzed on bytes alone: cutting the received stream into lines and
// reading the answers of the opening exchange.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A byte queue cut into lines at CR or LF. Every byte is looked at once, however
// the stream is split, so cutting stays linear in the bytes received.
class SCPLineBuffer {
public:
    // The longest unfinished line the link keeps before it gives up on a peer.
    static constexpr size_t kLimit = 0x200000;

    void append(const char* data, size_t length) { m_bytes.append(data, length); }
    size_t size() const { return m_bytes.size(); }
    // Moves every finished line, in order, to the end of `lines`; empty lines
    // (as between the CR and LF of a pair) are dropped. The unfinished rest stays.
    void cut(std::vector<std::string>& lines);
    // True when the unfinished rest is longer than kLimit.
    bool overflowed() const { return m_bytes.size() > kLimit; }
    void clear();

private:
    std::string m_bytes;
    size_t m_scanned = 0; // bytes at the front known to hold no line end
};

// Reads the answer to one opening question: a line that starts with "OK", a
// blank, the question and a blank, and holds at least two double quotes. The
// value is the text between the first and the last double quote.
bool scpParseAnswer(const std::string& line, const std::string& question, std::string* value);
