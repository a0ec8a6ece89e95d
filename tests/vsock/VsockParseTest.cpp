// Address parsers and address equality.
#include "vsock/vsock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Accepted texts are exactly four decimal parts from 0 to 255, with no leading zeros, signs,
// spaces or empty parts. The last two cases must report VSOCK_E_FAILED rather than VSOCK_E_PARSE.
TEST(VsockParse, IPv4Table)
{
    const struct {
        const char* text;
        int32_t result;
        uint8_t bytes[4];
    } cases[] = {
        {"192.168.0.10", VSOCK_OK, {192, 168, 0, 10}},
        {"0.0.0.0", VSOCK_OK, {0, 0, 0, 0}},
        {"255.255.255.255", VSOCK_OK, {255, 255, 255, 255}},
        {"127.0.0.2", VSOCK_OK, {127, 0, 0, 2}},
        {"10.0.100.1", VSOCK_OK, {10, 0, 100, 1}},
        {"01.2.3.4", VSOCK_E_PARSE, {}},
        {"1.2.3", VSOCK_E_PARSE, {}},
        {"1.2.3.256", VSOCK_E_PARSE, {}},
        {"1.2.3.4.5", VSOCK_E_PARSE, {}},
        {"1.2x.3.4", VSOCK_E_PARSE, {}},
        {"", VSOCK_E_PARSE, {}},
        {"1..2.3", VSOCK_E_PARSE, {}},
        {" 1.2.3.4", VSOCK_E_PARSE, {}},
        {"1.2.3.4 ", VSOCK_E_PARSE, {}},
        {"-1.2.3.4", VSOCK_E_PARSE, {}},
        {"99999999999.1.1.1", VSOCK_E_PARSE, {}},
        {"1.2.3.0x", VSOCK_E_FAILED, {}}, // a last octet 0 with something after it
        {"1.2.3.00", VSOCK_E_FAILED, {}},
    };
    for (const auto& c : cases) {
        uint8_t out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
        EXPECT_EQ(vsock_parseIPv4(c.text, out), c.result) << c.text;
        // On failure only out[0] is checked against the 0xAA fill, which shows that the first byte
        // was not written.
        if (c.result == VSOCK_OK)
            EXPECT_EQ(std::memcmp(out, c.bytes, 4), 0) << c.text;
        else
            EXPECT_EQ(out[0], 0xAA) << c.text << ": output untouched";
    }
    uint8_t out[4];
    // A null text is a parse error, not an argument error.
    EXPECT_EQ(vsock_parseIPv4(nullptr, out), VSOCK_E_PARSE);
}

// Pads the listed bytes with zeros to 16, e.g. hex16({0, 1}) is 00 01 and then fourteen zeros, the
// bytes of "1::".
std::vector<uint8_t> hex16(std::initializer_list<int> b)
{
    std::vector<uint8_t> v(b.begin(), b.end());
    v.resize(16, 0);
    return v;
}

// Groups are big-endian 16-bit words, and "::" stands for as many zero groups as are missing from
// eight, so "1:2:3:4:5:6::8" gets one. A dotted quad in last place supplies the final four bytes.
// The table also fixes which embedded-IPv4 forms are refused.
TEST(VsockParse, IPv6Table)
{
    const struct {
        const char* text;
        bool ok;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"::", true, hex16({})},
        {"fe80::1", true, {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"FE80::1", true, {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"::ffff:192.168.1.1", true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 192, 168, 1, 1}},
        {"::1.2.3.4", true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}},
        {"1:2:3:4:5:6:7:8", true, {0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8}},
        {"1::", true, hex16({0, 1})},
        {"::1", true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"2001:db8::ff00:42:8329", true, {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0xff, 0, 0, 0x42, 0x83, 0x29}},
        {"1:2:3:4:5:6::8", true, {0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 0, 0, 8}},
        {"1::2::3", false, {}},
        {"1:2:3:4:5:6:7", false, {}},
        {"1:2:3:4:5:6:7:8:9", false, {}},
        {"1:2:3:4:5:6:7::8", false, {}},
        {":1::", false, {}},
        {"1:", false, {}},
        {":::", false, {}},
        {"12345::", false, {}},
        {"g::", false, {}},
        {"", false, {}},
        {"1::2:1.2.3.4", false, {}},
        {"::1.2.3", false, {}},
        {"::1.2.3.4:5", false, {}},
        {"1:2:3:4:5:6:7:1.2.3.4", false, {}},
    };
    for (const auto& c : cases) {
        uint8_t out[16];
        std::memset(out, 0xAA, 16);
        // Every rejected IPv6 text must give VSOCK_E_PARSE; no case here expects another failure
        // code.
        EXPECT_EQ(vsock_parseIPv6(c.text, out), c.ok ? VSOCK_OK : VSOCK_E_PARSE) << c.text;
        if (c.ok)
            EXPECT_EQ(std::vector<uint8_t>(out, out + 16), c.bytes) << c.text;
        else
            EXPECT_EQ(out[0], 0xAA) << c.text;
    }
}

TEST(VsockParse, ParseAddress)
{
    vsock_address a;
    // The 0x55 fill makes the next checks meaningful: an IPv4 result must clear address bytes 4 to
    // 15 and scopeId.
    std::memset(&a, 0x55, sizeof a);
    ASSERT_EQ(vsock_parseAddress(4, "10.1.2.3", &a), VSOCK_OK);
    EXPECT_EQ(a.family, 4u);
    const uint8_t want[16] = {10, 1, 2, 3};
    EXPECT_EQ(std::memcmp(a.address, want, 16), 0) << "the rest is zero";
    EXPECT_EQ(a.scopeId, 0u);
    ASSERT_EQ(vsock_parseAddress(6, "fe80::1", &a), VSOCK_OK);
    EXPECT_EQ(a.family, 6u);

    // A snapshot of the IPv6 result, so the failing call below can be compared with it byte for
    // byte.
    vsock_address before = a;
    EXPECT_EQ(vsock_parseAddress(4, "1.2.3", &a), VSOCK_E_PARSE);
    EXPECT_EQ(std::memcmp(&a, &before, sizeof a), 0) << "a failure leaves the output untouched";
    // A family other than 4 or 6, a null text or a null output is an argument error, not a parse
    // error.
    EXPECT_EQ(vsock_parseAddress(5, "1.2.3.4", &a), VSOCK_E_ARGUMENT);
    EXPECT_EQ(vsock_parseAddress(4, nullptr, &a), VSOCK_E_ARGUMENT);
    EXPECT_EQ(vsock_parseAddress(4, "1.2.3.4", nullptr), VSOCK_E_ARGUMENT);
}

TEST(VsockParse, AddressEquality)
{
    // Zeroing the whole struct keeps unused bytes and padding equal on both sides; only the first
    // and last address bytes and the scope vary.
    auto make = [](uint32_t family, uint8_t first, uint8_t last, uint32_t scope) {
        vsock_address a;
        std::memset(&a, 0, sizeof a);
        a.family = family;
        a.address[0] = first;
        a.address[15] = last;
        a.scopeId = scope;
        return a;
    };
    const struct {
        vsock_address a, b;
        int32_t equal;
    } cases[] = {
        {make(4, 1, 0, 0), make(4, 1, 0, 0), 1},
        {make(4, 1, 0, 0), make(4, 1, 9, 7), 1}, // IPv4 compares its 4 bytes only
        {make(4, 1, 0, 0), make(4, 2, 0, 0), 0},
        {make(4, 1, 0, 0), make(6, 1, 0, 0), 0},
        {make(6, 1, 2, 3), make(6, 1, 2, 3), 1},
        {make(6, 1, 2, 3), make(6, 1, 2, 4), 0}, // scope matters for IPv6
        {make(6, 1, 2, 3), make(6, 1, 5, 3), 0},
        {make(0, 0, 0, 0), make(0, 0, 0, 0), 1},
        {make(0, 0, 1, 0), make(0, 0, 0, 0), 0},
    };
    // Each pair is compared both ways, so the result must not depend on argument order. For IPv4
    // only bytes 0 to 3 count, while with family 0 byte 15 still counts.
    for (const auto& c : cases) {
        EXPECT_EQ(vsock_addressEqual(&c.a, &c.b), c.equal);
        EXPECT_EQ(vsock_addressEqual(&c.b, &c.a), c.equal);
    }
    vsock_address a = make(4, 1, 0, 0);
    // A null operand compares unequal.
    EXPECT_EQ(vsock_addressEqual(&a, nullptr), 0);
}

} // namespace
