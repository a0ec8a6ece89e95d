/*
 * Checks the packet helpers by comparing built bytes and parse results against exact expectations.
 * Builders put the opcode and block or error code first, high byte before low, and end error text
 * with a NUL. Request parsing is checked through a table of packets paired with the expected
 * status and the name and mode it should extract. Error packets, the bounds check of readU16 and
 * errorName's mapping are tested last.
 */
#include "TFTPServer/TFTPPacket.h"

#include <gtest/gtest.h>

using namespace tftp;

namespace {

// Each int is cut to one byte, so literals such as 0xff or 'a' can be written directly.
Packet bytes(std::initializer_list<int> values)
{
    Packet p;
    for (int v : values)
        p.push_back(uint8_t(v));
    return p;
}

// Appends the text with no terminator of its own; callers that need the NUL pass a std::string
// built with an explicit length, as in std::string("BlockNumber", 12).
Packet withText(Packet head, const std::string& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

} // namespace

TEST(TFTPPacket, BuildsBigEndianPackets)
{
    // 0x1234 lands after the opcode bytes 0, 4 as 0x12 then 0x34.
    EXPECT_EQ(makeAck(0x1234), bytes({0, 4, 0x12, 0x34}));
    EXPECT_EQ(makeData(0xfffe, "ab", 2), bytes({0, 3, 0xff, 0xfe, 'a', 'b'}));
    EXPECT_EQ(makeData(1, nullptr, 0), bytes({0, 3, 0, 1}));
    // The length 12 counts the message's 11 characters plus its NUL, so the expected packet ends
    // in a zero byte.
    EXPECT_EQ(makeError(5, "BlockNumber"), withText(bytes({0, 5, 0, 5}), std::string("BlockNumber", 12)));
    // Even an empty message gets its terminating NUL.
    EXPECT_EQ(makeError(1, ""), bytes({0, 5, 0, 1, 0}));
}

TEST(TFTPPacket, ParsesRequests)
{
    struct Case {
        const char* what;
        Packet packet;
        RequestStatus status;
        std::string name;
        std::string mode;
    };
    // The modes match case-insensitively only over ASCII letters and only as whole words, so "OCT"
    // and "octets" fail. A missing final NUL on the mode is still accepted, and bytes after the
    // mode are ignored.
    const Case cases[] = {
        {"empty", {}, RequestStatus::Short, "", ""},
        {"one byte", bytes({0}), RequestStatus::Short, "", ""},
        {"opcode only", bytes({0, 1}), RequestStatus::NoName, "", ""},
        {"empty name", withText(bytes({0, 1, 0}), std::string("octet", 6)), RequestStatus::NoName, "", ""},
        {"DATA to the request port", bytes({0, 3, 0, 1}), RequestStatus::BadOpcode, "", ""},
        {"ACK to the request port", bytes({0, 4, 0, 0}), RequestStatus::BadOpcode, "", ""},
        {"opcode 0", bytes({0, 0, 'a', 0}), RequestStatus::BadOpcode, "", ""},
        {"high opcode byte", bytes({1, 1, 'a', 0}), RequestStatus::BadOpcode, "", ""},
        {"read octet", makeRequest(1, "setup", "octet"), RequestStatus::Ok, "setup", "octet"},
        {"write netascii", makeRequest(2, "scene_1", "netascii"), RequestStatus::Ok, "scene_1", "netascii"},
        {"mail", makeRequest(1, "a", "mail"), RequestStatus::Ok, "a", "mail"},
        {"capital OCTET", makeRequest(1, "a", "OCTET"), RequestStatus::Ok, "a", "OCTET"},
        {"mixed-case NetAscii", makeRequest(2, "a", "NetAscii"), RequestStatus::Ok, "a", "NetAscii"},
        {"MAIL", makeRequest(1, "a", "MAIL"), RequestStatus::Ok, "a", "MAIL"},
        {"unknown mode", makeRequest(1, "a", "binary"), RequestStatus::BadMode, "a", "binary"},
        {"a mode's prefix", makeRequest(1, "a", "OCT"), RequestStatus::BadMode, "a", "OCT"},
        {"a mode and more", makeRequest(1, "a", "octets"), RequestStatus::BadMode, "a", "octets"},
        {"empty mode", makeRequest(1, "a", ""), RequestStatus::BadMode, "a", ""},
        {"not folded beyond ASCII", makeRequest(1, "a", "\xC3\x93" "CTET"), RequestStatus::BadMode, "a",
         "\xC3\x93" "CTET"},
        {"name without NUL", withText(bytes({0, 1}), "setup"), RequestStatus::BadMode, "setup", ""},
        {"mode without NUL", withText(bytes({0, 1, 'a', 0}), "octet"), RequestStatus::Ok, "a", "octet"},
        {"options after the mode", withText(makeRequest(1, "a", "octet"), std::string("blksize\0" "1024\0", 13)),
         RequestStatus::Ok, "a", "octet"},
        {"path-like name is only a key", makeRequest(1, "../../etc/passwd", "octet"), RequestStatus::Ok,
         "../../etc/passwd", "octet"},
    };
    for (const Case& c : cases) {
        Request r;
        // Name and mode are compared even on failure, so a failed parse must leave the fields
        // filled as far as it got, e.g. "setup" and an empty mode when the name has no NUL.
        EXPECT_EQ(parseRequest(c.packet.data(), c.packet.size(), &r), c.status) << c.what;
        EXPECT_EQ(r.name, c.name) << c.what;
        EXPECT_EQ(r.mode, c.mode) << c.what;
    }
}

TEST(TFTPPacket, ParsesErrorsAndShortFields)
{
    ErrorPacket e;
    Packet p = makeError(3, "full");
    ASSERT_TRUE(parseError(p.data(), p.size(), &e));
    EXPECT_EQ(e.code, 3);
    EXPECT_EQ(e.message, "full");

    // With no NUL, the message runs to the end of the packet.
    Packet unterminated = withText(bytes({0, 5, 0, 7}), "who");
    ASSERT_TRUE(parseError(unterminated.data(), unterminated.size(), &e));
    EXPECT_EQ(e.code, 7);
    EXPECT_EQ(e.message, "who");

    Packet shortError = bytes({0, 5, 0});
    EXPECT_FALSE(parseError(shortError.data(), shortError.size(), &e));
    Packet notError = makeAck(1);
    EXPECT_FALSE(parseError(notError.data(), notError.size(), &e));

    uint16_t v = 0;
    EXPECT_FALSE(readU16(nullptr, 0, 0, &v));
    // makeAck(1) is {0, 4, 0, 1}: a size of 3 leaves one byte at offset 2, too few, while a size
    // of 4 reads bytes 0 and 1 as 1.
    EXPECT_FALSE(readU16(notError.data(), 3, 2, &v));
    EXPECT_TRUE(readU16(notError.data(), 4, 2, &v));
    EXPECT_EQ(v, 1);
}

TEST(TFTPPacket, ErrorNames)
{
    EXPECT_STREQ(errorName(1), "FileNotFound");
    EXPECT_STREQ(errorName(5), "UnknownTransferID");
    EXPECT_STREQ(errorName(7), "NoSuchUser");
    EXPECT_STREQ(errorName(0), "Unknown");
    // Codes outside the named range, 0 included, all map to "Unknown".
    EXPECT_STREQ(errorName(99), "Unknown");
}
