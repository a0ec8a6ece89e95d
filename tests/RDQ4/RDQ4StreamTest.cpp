/*
 * Exercises RDQ4Stream, a growable little-endian byte buffer with separate read and write
 * positions. Writes chain and append at the write position. Reads chain, take bytes from the read
 * position and latch a failure, which every later read, write and helper honours until setContent
 * loads new content. Back-patching helpers rewrite bytes already written: patchLength(p) stores
 * end minus p at p, patchLengthAfter(p) stores it at p+4, and writeCrc(p) stores the CRC-32 of
 * bytes p to end at p-4. With padTo4 they build each section in the order body, padding, lengths,
 * then CRC.
 */
#include "RDQ4/RDQ4Stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Any getContent failure shows up as a test failure. A successful getContent also leaves the read
// position at the end.
Bytes content(RDQ4Stream& s) {
    Bytes out;
    EXPECT_TRUE(s.getContent(out));
    return out;
}

// setContent copies the bytes, resets the read position to 0 and clears an earlier failure.
RDQ4Stream& load(RDQ4Stream& s, const Bytes& bytes) {
    EXPECT_TRUE(s.setContent(bytes.data(), static_cast<uint32_t>(bytes.size())));
    return s;
}

}  // namespace

// ---- CRC-32 -------------------------------------------------------------------

TEST(RDQ4StreamCrc, CheckValueOfTheNineDigits) {
    const char* digits = "123456789";
    // 0xCBF43926 is the check value of the common reflected CRC-32 over the ASCII digits
    // "123456789". An empty block gives 0.
    EXPECT_EQ(0xCBF43926u, RDQ4Stream::crc32(reinterpret_cast<const uint8_t*>(digits), 9));
    EXPECT_EQ(0u, RDQ4Stream::crc32(nullptr, 0));

    // The same value placed in front of the block, little-endian.
    RDQ4Stream s;
    // The leading zero word is the slot. writeCrc(4) hashes bytes 4..12 and writes the result into
    // bytes 0..3 low byte first, so 0xCBF43926 becomes 26 39 F4 CB.
    s.write4(0).writeBytes(digits, 9);
    ASSERT_TRUE(s.writeCrc(4));
    const Bytes out = content(s);
    ASSERT_EQ(13u, out.size());
    EXPECT_EQ((Bytes{0x26, 0x39, 0xF4, 0xCB}), Bytes(out.begin(), out.begin() + 4));
}

TEST(RDQ4StreamCrc, EmptySectionFixture) {
    // The 8-byte empty section: CRC of 08 00 00 00 in front of that length.
    RDQ4Stream s;
    // writeCrc(4) hashes only the length word 08 00 00 00 and replaces the zero word in front of
    // it.
    s.write4(0).write4(8);
    ASSERT_TRUE(s.writeCrc(4));
    EXPECT_EQ((Bytes{0xF3, 0xF7, 0xF0, 0xE4, 0x08, 0x00, 0x00, 0x00}), content(s));
}

TEST(RDQ4StreamCrc, KeepsReadPositionAndLeavesWriteAtEnd) {
    RDQ4Stream s;
    s.write4(0xAABBCCDD).write4(0).write4(1).write4(2);
    uint32_t first = 0;
    ASSERT_TRUE(s.read4(first));
    // writeCrc(8) hashes bytes 8..15, the words 1 and 2, and overwrites the word at 4..7. The read
    // position stays at 4, so the next read4 returns the CRC, and the write position stays at the
    // end (16).
    ASSERT_TRUE(s.writeCrc(8));
    EXPECT_EQ(4u, s.readPosition());
    EXPECT_EQ(16u, s.writePosition());
    uint32_t crc = 0;
    ASSERT_TRUE(s.read4(crc));
    const uint8_t block[8] = {1, 0, 0, 0, 2, 0, 0, 0};
    EXPECT_EQ(RDQ4Stream::crc32(block, 8), crc);
}

// ---- fixed byte layouts ---------------------------------------------------------

TEST(RDQ4StreamLayout, FieldsAreLittleEndianWithoutPadding) {
    RDQ4Stream s;
    // Each width is stored low byte first with no gaps. The values are picked so that the 15
    // output bytes read 1..15.
    s.write1(0x01).write2(0x0302).write4(0x07060504u).write8(0x0F0E0D0C0B0A0908ull);
    Bytes expected;
    for (uint8_t b = 1; b <= 15; ++b)
        expected.push_back(b);
    EXPECT_EQ(expected, content(s));
}

// A String32 field is always 32 bytes, zero-filled behind the text. Text of 32 or more bytes fills
// the field with no terminating zero and is cut at 32. A read ends the text at the first zero
// byte, so "ab\0cd" reads back as "ab". It always consumes exactly 32 bytes, which atEnd confirms.
TEST(RDQ4StreamLayout, String32Fields) {
    struct Case {
        const char* name;
        std::string written;
        Bytes expectedField;  // the 32 bytes on disk
        std::string readBack;
    };
    // The expected field is the first 32 bytes of the text, followed by zeros.
    auto field = [](const std::string& head) {
        Bytes b(32, 0);
        std::memcpy(b.data(), head.data(), std::min<std::size_t>(head.size(), 32));
        return b;
    };
    const std::string forty = "0123456789ABCDEFGHIJ0123456789abcdefghij";
    const Case cases[] = {
        {"empty", "", Bytes(32, 0), ""},
        {"short", "Scene 1", field("Scene 1"), "Scene 1"},
        {"exactly 31", std::string(31, 'x'), field(std::string(31, 'x')), std::string(31, 'x')},
        {"exactly 32 has no terminator", std::string(32, 'y'), field(std::string(32, 'y')), std::string(32, 'y')},
        {"40 bytes cut to 32", forty, field(forty), forty.substr(0, 32)},
        {"embedded zero ends the text", std::string("ab\0cd", 5), field(std::string("ab\0cd", 5)), "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RDQ4Stream s;
        ASSERT_TRUE(s.writeString32(c.written));
        EXPECT_EQ(c.expectedField, content(s));
        RDQ4Stream r;
        load(r, c.expectedField);
        std::string text = "previous";
        // The read must replace "previous" entirely, not append to it.
        ASSERT_TRUE(r.readString32(text));
        EXPECT_EQ(c.readBack, text);
        EXPECT_TRUE(r.atEnd());
    }
}

TEST(RDQ4StreamLayout, PadTo4CountsFromStreamStart) {
    // padTo4 appends zero bytes up to the next multiple of 4, counted from the start of the
    // stream, and adds nothing when the stream is already aligned. For example, 5 bytes become 8,
    // 8 stay 8 and 41 become 44.
    for (std::size_t start = 0; start < 9; ++start) {
        SCOPED_TRACE(start);
        RDQ4Stream s;
        s.writeBytes(Bytes(start, 0xEE).data(), start);
        ASSERT_TRUE(s.padTo4());
        const std::size_t padded = (start + 3) / 4 * 4;
        EXPECT_EQ(padded, s.writePosition());
        const Bytes out = content(s);
        for (std::size_t i = start; i < out.size(); ++i)
            EXPECT_EQ(0, out[i]);
    }
    RDQ4Stream s;
    s.writeBytes(Bytes(41, 1).data(), 41);
    ASSERT_TRUE(s.padTo4());
    EXPECT_EQ(44u, s.size());
}

TEST(RDQ4StreamLayout, BackPatchedLengths) {
    // A block of 20 bytes starting after an 8-byte header: two placeholders,
    // then 12 bytes of body.
    RDQ4Stream s;
    // The two FF words must come through untouched, which shows that the patches touch only the
    // words at start and start+4.
    s.write4(0xFFFFFFFF).write4(0xFFFFFFFF);
    const uint64_t start = s.writePosition();
    s.write4(0).write4(0).writeBytes("twelve bytes", 12);
    ASSERT_EQ(28u, s.writePosition());
    // The end is 28 and start is 8, so 20 goes into the word at 8. patchLengthAfter(8) writes the
    // same 20 into the word at 12. Neither call moves the write position.
    ASSERT_TRUE(s.patchLength(start));
    EXPECT_EQ(28u, s.writePosition());
    ASSERT_TRUE(s.patchLengthAfter(start));
    EXPECT_EQ(28u, s.writePosition());

    const Bytes out = content(s);
    const Bytes head(out.begin(), out.begin() + 16);
    EXPECT_EQ((Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 20, 0, 0, 0, 20, 0, 0, 0}), head);
}

TEST(RDQ4StreamLayout, SectionLikeTheFileWritersBuildIt) {
    // CRC, section length, block length, body, padding, then the CRC over
    // everything behind it: the shape every section of the project file has.
    RDQ4Stream s;
    s.writeBytes("HDR", 3);
    ASSERT_TRUE(s.padTo4());
    // With section at 4, the CRC slot is at 4, the section length at 8 and the block at 12. The
    // body ends at 25 and is padded to 28.
    const uint64_t section = s.writePosition();
    s.write4(0).write4(0);
    const uint64_t block = s.writePosition();
    s.write4(0).write1(1).write1(0).write2(0).writeBytes("abcde", 5);
    ASSERT_TRUE(s.padTo4());
    // The order matters. The lengths must be in place before writeCrc, because the CRC covers
    // them. patchLength(12) writes 16, patchLengthAfter(4) writes 24 into the word at 8, and
    // writeCrc(8) hashes bytes 8..27 into bytes 4..7.
    ASSERT_TRUE(s.patchLength(block));
    ASSERT_TRUE(s.patchLengthAfter(section));
    ASSERT_TRUE(s.writeCrc(section + 4));

    // HDR + 1 pad | CRC | section length | block length, 1, 0, 0 | abcde + 3 pad
    const Bytes out = content(s);
    ASSERT_EQ(28u, out.size());
    EXPECT_EQ((Bytes{'H', 'D', 'R', 0}), Bytes(out.begin(), out.begin() + 4));
    EXPECT_EQ((Bytes{24, 0, 0, 0}), Bytes(out.begin() + 8, out.begin() + 12));
    EXPECT_EQ((Bytes{16, 0, 0, 0, 1, 0, 0, 0}), Bytes(out.begin() + 12, out.begin() + 20));
    EXPECT_EQ((Bytes{'a', 'b', 'c', 'd', 'e', 0, 0, 0}), Bytes(out.begin() + 20, out.end()));
    const uint32_t crc = RDQ4Stream::crc32(out.data() + 8, 20);
    EXPECT_EQ((Bytes{uint8_t(crc), uint8_t(crc >> 8), uint8_t(crc >> 16), uint8_t(crc >> 24)}),
              Bytes(out.begin() + 4, out.begin() + 8));
}

// ---- round trips ----------------------------------------------------------------

TEST(RDQ4StreamRoundTrip, EveryWidthAtItsLimits) {
    RDQ4Stream s;
    // Negative values go in through unsigned casts. The signed read overloads must return them as
    // -128, -2, -3 and -4.
    s.write1(0).write1(0xFF).write2(0).write2(0xFFFF).write4(0).write4(0xFFFFFFFFu)
        .write8(0).write8(~0ull).write1(uint8_t(-128)).write2(uint16_t(-2)).write4(uint32_t(-3))
        .write8(uint64_t(-4)).writeString32("RDQ4 Project");
    // The stream converts to true while no failure has been latched.
    ASSERT_TRUE(s);

    RDQ4Stream r;
    load(r, content(s));
    uint8_t a = 1, b = 0;
    uint16_t c = 1, d = 0;
    uint32_t e = 1, f = 0;
    uint64_t g = 1, h = 0;
    int8_t i = 0;
    int16_t j = 0;
    int32_t k = 0;
    int64_t l = 0;
    std::string magic;
    ASSERT_TRUE(r.read1(a).read1(b).read2(c).read2(d).read4(e).read4(f).read8(g).read8(h)
                    .read1(i).read2(j).read4(k).read8(l).readString32(magic));
    EXPECT_EQ(0, a);
    EXPECT_EQ(0xFF, b);
    EXPECT_EQ(0, c);
    EXPECT_EQ(0xFFFF, d);
    EXPECT_EQ(0u, e);
    EXPECT_EQ(0xFFFFFFFFu, f);
    EXPECT_EQ(0u, g);
    EXPECT_EQ(~0ull, h);
    EXPECT_EQ(-128, i);
    EXPECT_EQ(-2, j);
    EXPECT_EQ(-3, k);
    EXPECT_EQ(-4, l);
    EXPECT_EQ("RDQ4 Project", magic);
    EXPECT_TRUE(r.atEnd());
}

TEST(RDQ4StreamRoundTrip, ReadAndWritePositionsAreIndependent) {
    RDQ4Stream s;
    // Writing never moves the read position, and reading never moves the write position. After two
    // reads and three writes, they stand at 8 and 12.
    s.write4(11);
    uint32_t v = 0;
    ASSERT_TRUE(s.read4(v));
    EXPECT_EQ(11u, v);
    s.write4(22).write4(33);
    ASSERT_TRUE(s.read4(v));
    EXPECT_EQ(22u, v);
    EXPECT_EQ(8u, s.readPosition());
    EXPECT_EQ(12u, s.writePosition());
}

TEST(RDQ4StreamRoundTrip, SetContentAndGetContent) {
    const Bytes bytes = {9, 8, 7, 6, 5};
    RDQ4Stream s;
    s.write4(0x12345678);
    // Loading discards the word written before. The read position goes to 0 and the write position
    // to the end of the loaded bytes.
    load(s, bytes);
    EXPECT_EQ(0u, s.readPosition());
    EXPECT_EQ(5u, s.writePosition());
    uint8_t first = 0;
    ASSERT_TRUE(s.read1(first));
    EXPECT_EQ(9, first);

    Bytes out = {1, 2, 3};
    // getContent replaces what was in out rather than appending to it.
    ASSERT_TRUE(s.getContent(out));
    EXPECT_EQ(bytes, out);
    EXPECT_EQ(5u, s.writePosition());
    EXPECT_EQ(5u, s.readPosition());  // left at the end

    // Appending after setContent continues behind the loaded bytes.
    s.write1(4);
    EXPECT_EQ((Bytes{9, 8, 7, 6, 5, 4}), content(s));

    // Empty content.
    ASSERT_TRUE(s.setContent(nullptr, 0));
    EXPECT_EQ(0u, s.size());
    EXPECT_TRUE(s.atEnd());
}

TEST(RDQ4StreamRoundTrip, SetContentTakesAVectorOver) {
    RDQ4Stream s;
    uint32_t past = 0;
    s.write2(7);
    // The read4 fails on only 2 bytes, so the stream is failed when the vector arrives.
    ASSERT_FALSE(s.read4(past));  // failed before the new content comes
    Bytes bytes = {9, 8, 7, 6, 5};
    const uint8_t* buffer = bytes.data();
    // The rvalue overload adopts the vector's buffer without copying and clears the earlier
    // failure. Read little-endian, the bytes 09 08 07 06 give 0x06070809.
    ASSERT_TRUE(s.setContent(std::move(bytes)));
    EXPECT_TRUE(s.ok());
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(buffer, s.contentData());  // the same buffer, not a copy
    EXPECT_EQ(0u, s.readPosition());
    EXPECT_EQ(5u, s.writePosition());
    uint32_t first = 0;
    ASSERT_TRUE(s.read4(first));
    EXPECT_EQ(0x06070809u, first);
    s.write1(4);
    EXPECT_EQ((Bytes{9, 8, 7, 6, 5, 4}), content(s));
}

TEST(RDQ4StreamRoundTrip, ReadBytesTakesChunkData) {
    RDQ4Stream s;
    load(s, {1, 2, 3, 4, 5, 6});
    Bytes a, b;
    // A count of 0 succeeds and gives an empty vector.
    ASSERT_TRUE(s.readBytes(a, 0).readBytes(b, 4));
    EXPECT_TRUE(a.empty());
    EXPECT_EQ((Bytes{1, 2, 3, 4}), b);
    EXPECT_FALSE(s.atEnd());
}

// ---- failures -------------------------------------------------------------------

TEST(RDQ4StreamFailure, TruncatedAndMalformedReadsFailCleanly) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::function<bool(RDQ4Stream&)> read;
        // A failed read leaves its target unchanged and leaves the read position where the failing
        // field began. In a chain, that is after the fields that did succeed, for example 4.
        uint64_t positionAfter;  // reads that fail do not move
    };
    const Case cases[] = {
        {"read1 on empty", {}, [](RDQ4Stream& s) { uint8_t v = 0x5A; bool r = bool(s.read1(v)); EXPECT_EQ(0x5A, v); return r; }, 0},
        {"read2 with 1 byte", {1}, [](RDQ4Stream& s) { uint16_t v = 7; bool r = bool(s.read2(v)); EXPECT_EQ(7, v); return r; }, 0},
        {"read4 with 3 bytes", {1, 2, 3}, [](RDQ4Stream& s) { uint32_t v = 7; bool r = bool(s.read4(v)); EXPECT_EQ(7u, v); return r; }, 0},
        {"signed read4 with 3 bytes", {1, 2, 3}, [](RDQ4Stream& s) { int32_t v = 7; return bool(s.read4(v)); }, 0},
        {"read8 with 7 bytes", Bytes(7, 1), [](RDQ4Stream& s) { uint64_t v = 7; return bool(s.read8(v)); }, 0},
        {"string32 with 31 bytes", Bytes(31, 'a'), [](RDQ4Stream& s) {
             std::string t = "kept"; bool r = bool(s.readString32(t)); EXPECT_EQ("kept", t); return r; }, 0},
        {"readBytes past the end", {1, 2, 3}, [](RDQ4Stream& s) {
             Bytes b = {42}; bool r = bool(s.readBytes(b, 4)); EXPECT_EQ(Bytes{42}, b); return r; }, 0},
        {"hostile length does not allocate", {1, 2, 3}, [](RDQ4Stream& s) {
             // The length of about 4 GB against 3 bytes must fail the bounds check before any
             // buffer is sized.
             Bytes b; return bool(s.readBytes(b, std::size_t(0xFFFFFFF0u))); }, 0},
        {"second field of a chain truncated", {1, 0, 0, 0, 2, 0}, [](RDQ4Stream& s) {
             uint32_t a = 0, b = 9; bool r = bool(s.read4(a).read4(b)); EXPECT_EQ(1u, a); EXPECT_EQ(9u, b); return r; }, 4},
        {"read after a failed read fails too", {1, 2, 3, 4, 5}, [](RDQ4Stream& s) {
             uint64_t big = 0; uint8_t small = 0;
             // Once read8 has failed, the chained read1 does nothing even though a byte is
             // available, so small stays 0.
             bool r = bool(s.read8(big).read1(small)); EXPECT_EQ(0, small); return r; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RDQ4Stream s;
        load(s, c.bytes);
        EXPECT_FALSE(c.read(s));
        EXPECT_FALSE(s.ok());
        EXPECT_EQ(c.positionAfter, s.readPosition());
        // A failed stream stays failed for writes and helpers until reloaded.
        EXPECT_FALSE(s.write1(0));
        EXPECT_FALSE(s.padTo4());
        Bytes out = {77};
        EXPECT_FALSE(s.getContent(out));
        EXPECT_EQ(Bytes{77}, out);
        // Loading new content is what clears the failure.
        load(s, {5});
        uint8_t v = 0;
        EXPECT_TRUE(s.read1(v));
        EXPECT_EQ(5, v);
    }
}

TEST(RDQ4StreamFailure, HelpersRefusePositionsOutsideTheContent) {
    struct Case {
        const char* name;
        std::function<bool(RDQ4Stream&)> call;
    };
    // Every case starts from 8 written bytes.
    const Case cases[] = {
        {"writeCrc with no room for the CRC", [](RDQ4Stream& s) { return s.writeCrc(3); }},
        {"writeCrc behind the end", [](RDQ4Stream& s) { return s.writeCrc(9); }},
        {"patchLength behind the end", [](RDQ4Stream& s) { return s.patchLength(9); }},
        {"patchLength with no room for the word", [](RDQ4Stream& s) { return s.patchLength(6); }},
        {"patchLengthAfter with no room for the word", [](RDQ4Stream& s) { return s.patchLengthAfter(2); }},
        {"patchLengthAfter at a huge position", [](RDQ4Stream& s) { return s.patchLengthAfter(~0ull - 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RDQ4Stream s;
        s.write4(0x01020304).write4(0x05060708);
        EXPECT_FALSE(c.call(s));
        // A refused helper also latches the failure.
        EXPECT_FALSE(s.ok());
        ASSERT_TRUE(s.setContent(nullptr, 0));
    }

    // At the edges of the content: a zero length in the last word, then the
    // CRC of nothing (0) over it.
    RDQ4Stream s;
    s.write4(0x01020304).write4(0x05060708);
    // The edge cases are accepted. patchLength(4) writes 8-4=4 into the last word. writeCrc(8) has
    // p equal to the end, so it hashes nothing and writes CRC 0 into bytes 4..7.
    EXPECT_TRUE(s.patchLength(4));
    EXPECT_EQ((Bytes{4, 3, 2, 1, 4, 0, 0, 0}), content(s));
    EXPECT_TRUE(s.writeCrc(8));
    EXPECT_EQ((Bytes{4, 3, 2, 1, 0, 0, 0, 0}), content(s));
}
