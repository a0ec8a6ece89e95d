// Builds chunk pairs byte by byte, independent of the engine's writer, so tests
// can describe well-formed and malformed data alike.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Keeps the item list and the value stream apart so a test can damage either one; pair() joins
// them. bigEndian affects only value bytes and header fields, and version decides whether item()
// writes type words.
struct ChunkBuilder {
    bool bigEndian = false;
    uint32_t version = 10100;
    std::vector<uint8_t> list;
    std::vector<uint8_t> values;

    void word(uint16_t w)
    {
        // List words always go high byte first, whatever bigEndian says, so the list bytes do not
        // change with the byte order.
        list.push_back(uint8_t(w >> 8));
        list.push_back(uint8_t(w));
    }
    ChunkBuilder& count(uint16_t n)
    {
        // count(8), for example, appends 80 01 00 08.
        word(0x8001);
        word(n);
        return *this;
    }
    // Item entry: number, type word (size, kind, array bit), element count for arrays.
    ChunkBuilder& item(uint16_t number, uint8_t size, uint8_t kind, uint16_t elements = 0)
    {
        word(number);
        if (version >= 10100) {
            // For item(250, 2, 1, 4) this writes the type word 0x4102 and then the count 0x0004;
            // below version 10100 only the number is written.
            word(uint16_t((kind << 8) | size | (elements ? 0x4000 : 0)));
            if (elements)
                word(elements);
        }
        return *this;
    }
    ChunkBuilder& value(int64_t v, uint8_t size)
    {
        for (uint8_t i = 0; i < size; ++i) {
            // Only the low size bytes of v are kept: value(-1000, 4) in little-endian order gives
            // 18 FC FF FF.
            uint8_t shift = uint8_t(8 * (bigEndian ? size - 1 - i : i));
            values.push_back(uint8_t(uint64_t(v) >> shift));
        }
        return *this;
    }

    static void header(std::vector<uint8_t>& out, const std::string& name, bool big, uint32_t version,
                       uint32_t length)
    {
        uint8_t h[32] = {};
        // Names are cut at 16 bytes and zero padded, so a 16-byte name has no terminating NUL.
        std::memcpy(h, name.data(), name.size() < 16 ? name.size() : 16);
        h[16] = big ? 1 : 0;
        auto put = [&](int at, uint32_t v) {
            for (int i = 0; i < 4; ++i)
                h[at + i] = uint8_t(v >> (8 * (big ? 3 - i : i)));
        };
        put(20, 0);
        put(24, version);
        put(28, length);
        out.insert(out.end(), h, h + 32);
    }

    std::vector<uint8_t> pair(const std::string& set) const
    {
        std::vector<uint8_t> out;
        // Each header's length is taken from the vector that follows it, so a deliberately
        // malformed list or value stream still gets a matching length.
        header(out, "F_" + set, bigEndian, version, uint32_t(list.size()));
        out.insert(out.end(), list.begin(), list.end());
        header(out, "D_" + set, bigEndian, version, uint32_t(values.size()));
        out.insert(out.end(), values.begin(), values.end());
        return out;
    }
};
