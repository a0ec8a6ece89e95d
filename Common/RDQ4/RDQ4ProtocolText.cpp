/*
 * Splits protocol lines into tokens, reads token texts as numbers, and escapes text for quoted
 * tokens, using nothing but standard strings. The tokenizer makes one pass over the line, copying
 * characters into each token and undoing escapes inside quotes. The three readers each skip
 * leading C white space, take an optional sign, and then read digits, clamping instead of
 * overflowing. readIndex also refuses anything after the number except white space. escapeString
 * writes the three escapes that the quoted form of the tokenizer undoes.
 */
#include "RDQ4/RDQ4ProtocolText.h"

#include <cstddef>

namespace RDQ4Protocol {

void tokenizeLine(const std::string& line, std::vector<std::string>& tokens)
{
    // Clearing first means a reused vector holds only this line's tokens.
    tokens.clear();
    const std::size_t n = line.size();
    std::size_t pos = 0;
    while (pos < n) {
        std::string token;
        if (line[pos] == '"') {
            ++pos;
            while (pos < n && line[pos] != '"') {
                // A backslash as the last character is no escape; it falls to the else branch and
                // is kept.
                if (line[pos] == '\\' && pos + 1 < n) {
                    char next = line[pos + 1];
                    if (next == '"' || next == '\\') {
                        token += next;
                    } else if (next == 'n') {
                        token += '\n';
                    } else {
                        // An unknown pair keeps both characters, so backslash t stays two
                        // characters.
                        token += '\\';
                        token += next;
                    }
                    pos += 2;
                } else {
                    token += line[pos];
                    ++pos;
                }
            }
            // An unterminated quote ends the token at the end of the line without any error, and a
            // character right after a closing quote starts a new token with no blank between.
            if (pos < n)
                ++pos; // closing quote
        } else {
            // Only the blank ends an unquoted token; a tab stays inside it.
            while (pos < n && line[pos] != ' ') {
                token += line[pos];
                ++pos;
            }
            // A leading blank is consumed here after an empty token, which is how the line gets an
            // empty first token.
            if (pos < n)
                ++pos; // the separating blank
        }
        tokens.push_back(std::move(token));
        // Further blanks are skipped, so "a  b" gives two tokens and trailing blanks give no empty
        // last token.
        while (pos < n && line[pos] == ' ')
            ++pos;
    }
}

std::vector<std::string> tokenizeLine(const std::string& line)
{
    std::vector<std::string> tokens;
    tokenizeLine(line, tokens);
    return tokens;
}

namespace {

bool isCSpace(char c)
{
    // The six characters isspace accepts in the C locale, with no dependence on the current
    // locale.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

int32_t readDecimal(const std::string& text)
{
    std::size_t pos = 0;
    const std::size_t n = text.size();
    while (pos < n && isCSpace(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < n && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // Accumulate the magnitude in 64 bits and stop growing once past the range.
    int64_t magnitude = 0;
    // The negative limit is one larger so that -2147483648 can be read.
    const int64_t limit = negative ? int64_t(2147483648LL) : int64_t(2147483647LL);
    while (pos < n && text[pos] >= '0' && text[pos] <= '9') {
        // Growth stops at the limit, so 64 bits never overflow however many digits follow:
        // "99999999999" stops at 9999999999 and is clamped to 2147483647.
        if (magnitude < limit)
            magnitude = magnitude * 10 + (text[pos] - '0');
        ++pos;
    }
    if (magnitude > limit)
        magnitude = limit;
    // Negating 2147483648 in 64 bits gives -2147483648, which fits int32.
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

uint32_t readHex(const std::string& text)
{
    std::size_t pos = 0;
    const std::size_t n = text.size();
    while (pos < n && isCSpace(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < n && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // The prefix is skipped only when a hex digit follows it, so "0x" alone reads the digit 0 and
    // stops at the x.
    if (pos + 2 < n && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X') &&
        hexDigit(text[pos + 2]) >= 0)
        pos += 2;
    uint64_t value = 0;
    while (pos < n && hexDigit(text[pos]) >= 0) {
        // Growth stops once the value passes 0xFFFFFFFF, which keeps it far below the 64-bit limit
        // until the clamp below.
        if (value <= 0xFFFFFFFFull)
            value = value * 16 + uint64_t(hexDigit(text[pos]));
        ++pos;
    }
    if (value > 0xFFFFFFFFull)
        value = 0xFFFFFFFFull;
    uint32_t result = static_cast<uint32_t>(value);
    // Negation is modulo 2^32, so "-1" reads as 0xFFFFFFFF.
    return negative ? uint32_t(0u - result) : result;
}

bool readIndex(const std::string& text, int32_t* value)
{
    std::size_t pos = 0;
    const std::size_t n = text.size();
    while (pos < n && isCSpace(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < n && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // The position where digits start; if it is unchanged after the loop, no digit was read.
    const std::size_t digits = pos;
    int64_t magnitude = 0;
    while (pos < n && text[pos] >= '0' && text[pos] <= '9') {
        // Past the int32 range nothing can still fit; stop growing, refuse below.
        if (magnitude <= int64_t(INT32_MAX) + 1)
            magnitude = magnitude * 10 + (text[pos] - '0');
        ++pos;
    }
    // Fails on "", "+" and "-".
    if (pos == digits)
        return false;
    while (pos < n && isCSpace(text[pos]))
        ++pos;
    // An index picks the cell a value is written to: digits followed by
    // anything else are a damaged token, not a number to guess at.
    if (pos != n)
        return false;
    // The magnitude stays within about ten times INT32_MAX, so negating it in 64 bits is exact and
    // "-2147483648" is accepted.
    const int64_t v = negative ? -magnitude : magnitude;
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    *value = static_cast<int32_t>(v);
    return true;
}

std::string escapeString(const char* text)
{
    std::string out;
    // A null text gives an empty string.
    if (!text)
        return out;
    for (const char* p = text; *p; ++p) {
        switch (*p) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        default: out += *p; break;
        }
    }
    return out;
}

} // namespace RDQ4Protocol
