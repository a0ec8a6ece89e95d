// Line cutting and the reading of opening answers, on bytes alone.
#include "SCPDevice/SCPLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each piece is appended and cut before the next, so lines that span pieces are built across
// calls. With a `rest` pointer, it also reports the bytes still waiting after the last piece.
std::vector<std::string> cutAll(const std::vector<std::string>& pieces, std::string* rest = nullptr)
{
    SCPLineBuffer buffer;
    std::vector<std::string> lines;
    for (const std::string& piece : pieces) {
        buffer.append(piece.data(), piece.size());
        buffer.cut(lines);
    }
    if (rest) {
        // Whatever stays is the unfinished line: finish it to see it.
        buffer.append("\n", 1);
        // An empty rest gives no line, because cutting never yields empty lines; in that case
        // `last` stays empty and the rest reads as "".
        std::vector<std::string> last;
        buffer.cut(last);
        *rest = last.empty() ? std::string() : last.front();
    }
    return lines;
}

} // namespace

TEST(LineBuffer, CutsAtCrOrLfAndKeepsTheUnfinishedRest)
{
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        std::vector<std::string> lines;
        std::string rest;
    };
    // Each case lists the pieces in the order they arrive. A CR ending one piece and an LF
    // starting the next must not produce an empty line between them.
    const Case cases[] = {
        {"LF", {"a\nb\n"}, {"a", "b"}, ""},
        {"CR", {"a\rb\r"}, {"a", "b"}, ""},
        {"CR LF", {"a\r\nb\r\n"}, {"a", "b"}, ""},
        {"two CR LF pairs give no empty lines", {"a\r\n\r\nb\n"}, {"a", "b"}, ""},
        {"only line ends", {"\r\n\n\r"}, {}, ""},
        {"partial line waits", {"OK dev", "info"}, {}, "OK devinfo"},
        {"line end split from its line", {"abc", "\r", "\n", "def"}, {"abc"}, "def"},
        {"CR and LF in separate pieces", {"a\r", "\nb\r", "\n"}, {"a", "b"}, ""},
        {"one byte at a time", {"x", "y", "\n", "z"}, {"xy"}, "z"},
        {"NUL and high bytes stay in the line", {std::string("a\0\xff", 3) + "\n"}, {std::string("a\0\xff", 3)}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string rest;
        EXPECT_EQ(c.lines, cutAll(c.pieces, &rest));
        EXPECT_EQ(c.rest, rest);
    }
}

TEST(LineBuffer, OverflowsOnlyWhenTheUnfinishedLineIsLongerThanTheLimit)
{
    SCPLineBuffer buffer;
    std::vector<std::string> lines;
    const std::string block(4096, 'x');
    // Many finished lines, more than the limit in all, are no overflow.
    const std::string line = std::string(1000, 'y') + "\n";
    // Each 1001-byte line ends in LF, so the cut empties the buffer every time. The total fed
    // passes kLimit without the held bytes ever growing.
    for (size_t total = 0; total <= SCPLineBuffer::kLimit; total += line.size()) {
        buffer.append(line.data(), line.size());
        buffer.cut(lines);
        ASSERT_FALSE(buffer.overflowed());
    }
    lines.clear();
    // With no line end in the blocks, every byte stays held as one unfinished line, and the loop
    // stops once that line reaches kLimit.
    while (buffer.size() < SCPLineBuffer::kLimit) {
        buffer.append(block.data(), block.size());
        buffer.cut(lines);
    }
    EXPECT_FALSE(buffer.overflowed()) << "exactly the limit is still allowed";
    // One byte past the limit makes the unfinished line too long.
    buffer.append("x", 1);
    buffer.cut(lines);
    EXPECT_TRUE(buffer.overflowed());
    // An overflow hands out no partial line.
    EXPECT_TRUE(lines.empty());
    // After clear the buffer starts empty and cuts normally again.
    buffer.clear();
    EXPECT_EQ(0u, buffer.size());
    buffer.append("ok\n", 3);
    buffer.cut(lines);
    EXPECT_EQ(std::vector<std::string>{"ok"}, lines);
}

TEST(OpeningAnswer, TakesTheTextBetweenTheFirstAndLastQuote)
{
    struct Case {
        const char* line;
        const char* question;
        bool taken;
        const char* value;
    };
    // The prefix is exactly "OK ", the question and one blank, so a leading blank, a tab, "ERROR"
    // or a longer word fails. The value runs from the first to the last quote after the prefix: x
    // "a" y "b" z gives a" y "b.
    const Case cases[] = {
        {"OK devinfo version \"1.2.3\"", "devinfo version", true, "1.2.3"},
        {"OK devinfo version 1.2.3", "devinfo version", false, ""},
        {"OK devinfo version\"1.2.3\"", "devinfo version", false, ""}, // the blank belongs to the prefix
        {"OK devinfo versions \"1\"", "devinfo version", false, ""},
        {"OK devinfo version \"1.2.3", "devinfo version", false, ""}, // a single quote
        {"OK devinfo devicename \"Room \"A\"\"", "devinfo devicename", true, "Room \"A\""},
        {"OK devinfo version \"\"", "devinfo version", true, ""},
        {"OK devinfo version x \"a\" y \"b\" z", "devinfo version", true, "a\" y \"b"},
        {" OK devinfo version \"1\"", "devinfo version", false, ""},
        {"OK\tdevinfo version \"1\"", "devinfo version", false, ""},
        {"ERROR devinfo version \"1\"", "devinfo version", false, ""},
        {"OK devinfo version ", "devinfo version", false, ""},
        {"", "devinfo version", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The sentinel shows that `value` is written only when the answer is taken.
        std::string value = "untouched";
        EXPECT_EQ(c.taken, scpParseAnswer(c.line, c.question, &value));
        EXPECT_EQ(c.taken ? std::string(c.value) : std::string("untouched"), value);
    }
}
