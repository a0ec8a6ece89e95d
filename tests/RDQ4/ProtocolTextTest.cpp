// Tokens, numbers and escapes of the processor's lines.
#include "RDQ4/RDQ4ProtocolText.h"

#include <gtest/gtest.h>

#include <climits>

using namespace RDQ4Protocol;
using Tokens = std::vector<std::string>;

TEST(ProtocolText, Tokenizer)
{
    struct Case {
        std::string line;
        Tokens tokens;
    } cases[] = {
        {"OK get RDQ4:Current/Dev/Fs 0 0 1", {"OK", "get", "RDQ4:Current/Dev/Fs", "0", "0", "1"}},
        {"a  b", {"a", "b"}},                         // two blanks make no empty token
        {" OK get", {"", "OK", "get"}},                // a leading blank does
        {"a b ", {"a", "b"}},
        {"a\tb c", {"a\tb", "c"}},                     // only the blank separates
        {"x \"\" y", {"x", "", "y"}},                  // empty quoted token
        {"x \"two words\"", {"x", "two words"}},
        {"x \"open to the end", {"x", "open to the end"}},
        {"x \"ab\"cd", {"x", "ab", "cd"}},             // text after the closing quote
        {"x \"end\\", {"x", "end\\"}},                 // lone backslash at the end
        {"x \"\\\\\"", {"x", "\\"}},
        {"\"", {""}},
    };
    // SCOPED_TRACE names the failing line in the report, since every case shares one EXPECT.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(tokenizeLine(c.line), c.tokens);
    }
    // a \ " b \ \ c \ n d \ q e
    EXPECT_EQ(tokenizeLine("t \"a\\\"b\\\\c\\nd\\qe\""), (Tokens{"t", "a\"b\\c\nd\\qe"}));
    // An empty line gives no tokens at all, while a lone quote gives one empty token.
    EXPECT_TRUE(tokenizeLine("").empty());
}

// readDecimal skips leading white space, including a tab, and takes one optional sign. It reads
// digits up to the first non-digit and gives 0 when there are none. It clamps to the int32 range
// instead of wrapping, so "2147483648" gives INT32_MAX.
TEST(ProtocolText, DecimalNumbersSaturate)
{
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"0", 0},          {"-200", -200},      {"  +17", 17},          {"12abc", 12},
        {"abc", 0},        {"", 0},             {"-", 0},               {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},              {"-2147483648", INT32_MIN},
        {"-99999999999999999999", INT32_MIN},   {"99999999999999999999999", INT32_MAX},
        {"\t5", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readDecimal(c.text), c.value);
    }
}

// readHex accepts an optional 0x prefix and stops at the first non-hex digit, so "1g" gives 1 and
// a bare "0x" gives 0. Nine digits clamp to 0xFFFFFFFF, and so does "-1".
TEST(ProtocolText, HexNumbersSaturate)
{
    struct Case {
        const char* text;
        uint32_t value;
    } cases[] = {
        {"1A2B", 0x1A2B},         {"12ab", 0x12AB},       {"0x1F", 0x1F},        {"7FFF", 0x7FFF},
        {"FFFFFFFF", 0xFFFFFFFF}, {"123456789", 0xFFFFFFFF}, {"zz", 0},         {"", 0},
        {"-1", 0xFFFFFFFF},       {" 10", 0x10},          {"0x", 0},             {"1g", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readHex(c.text), c.value);
    }
}

// readIndex accepts exactly the texts whose digits form the whole value. Where it accepts, it must
// agree with readDecimal. Out-of-range values are rejected rather than clamped.
TEST(ProtocolText, IndexesReadAsAtoiButWhole)
{
    // Blanks and a sign in front, as atoi takes them; nothing but white space
    // after the digits (a damaged index must not pick a cell).
    struct Good {
        const char* text;
        int32_t value;
    } good[] = {
        {"0", 0},   {"7", 7},    {"-1", -1},  {"+2", 2},     {" 2", 2},
        {"\t3", 3}, {"-0", 0},   {"2 ", 2},   {"+0", 0},     {"00000000000000000007", 7},
        {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN},
    };
    const char* bad[] = {"",      "-",    "+",     " ",          "+-1",         "--1",        "2x",
                         "6x",    "1 x",  "0x1",   "1.0",        "2147483648",  "-2147483649", "99999999999",
                         "x2"};
    for (const Good& c : good) {
        // The preset 12345 shows whether readIndex wrote the output.
        int32_t v = 12345;
        EXPECT_TRUE(readIndex(c.text, &v)) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(v, readDecimal(c.text)) << c.text;
    }
    for (const char* text : bad) {
        int32_t v = 12345;
        // A rejected text must leave the output untouched.
        EXPECT_FALSE(readIndex(text, &v)) << text;
        EXPECT_EQ(v, 12345) << text;
    }
}

TEST(ProtocolText, EscapedTextsComeBackThroughTheTokenizer)
{
    // Only backslash, quote and newline are escaped. Tab and carriage return pass through
    // unchanged, and a null pointer gives an empty string.
    EXPECT_EQ(escapeString("a\\b\"c\nd"), "a\\\\b\\\"c\\nd");
    EXPECT_EQ(escapeString("tab\there\r"), "tab\there\r");
    EXPECT_EQ(escapeString(""), "");
    EXPECT_EQ(escapeString(nullptr), "");
    const std::string texts[] = {"plain", "with \"quotes\"", "back\\slash\\", "two\nlines", "\\n literally", ""};
    for (const std::string& text : texts) {
        // The escaped text sits quoted as the sixth token, so t[5] must give back the original
        // text exactly, including an empty one.
        const Tokens t = tokenizeLine("OK set P 0 0 \"" + escapeString(text.c_str()) + "\"");
        ASSERT_EQ(t.size(), 6u) << text;
        EXPECT_EQ(t[5], text);
    }
}
