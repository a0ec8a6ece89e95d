// Text-level pieces of the processor's control protocol, free of sockets and
// of any model state, so they can be tested and fuzzed on bytes alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace RDQ4Protocol {

// Splits one received line (without terminator) into tokens. Only the blank
// separates tokens; a token that starts with a double quote runs to the next
// unescaped double quote (or the end of the line) and has the escapes \" \\ and
// \n undone; any other backslash pair is kept as it is. A leading blank yields
// an empty first token.
std::vector<std::string> tokenizeLine(const std::string& line);
// The same into an existing vector, reusing its storage.
void tokenizeLine(const std::string& line, std::vector<std::string>& tokens);

// A decimal number as atoi reads it (leading white space, a sign, digits up to
// the first non-digit, 0 without digits), but saturated to the int32 range
// instead of overflowing.
int32_t readDecimal(const std::string& text);
// A hexadecimal number as "%X" reads it into an unsigned 32-bit value preset to
// 0 (leading white space, a sign, an optional 0x, hex digits), saturated to
// 0xFFFFFFFF instead of wrapping; a minus sign negates modulo 2^32.
uint32_t readHex(const std::string& text);
// An instance or element index, read as atoi reads it (leading white space, an
// optional sign, decimal digits) but whole: after the digits only white space
// may follow, and the number must fit int32. False for anything else ("6x",
// "", "+", "99999999999"), leaving *value unchanged.
bool readIndex(const std::string& text, int32_t* value);

// Escapes a text for a quoted token: backslash, double quote and line feed are
// written as \\, \" and \n; everything else passes unchanged.
std::string escapeString(const char* text);

} // namespace RDQ4Protocol
