// Packet checks: every field against the datagram's length and the format.
#include "QwntTestSupport.h"
#include "qwnt/QwntManager.h"

namespace {

// Overwrites only the big-endian length at bytes 4 and 5, so the other fields may no longer agree
// with it.
Bytes withLength(Bytes p, uint16_t l)
{
    p[4] = uint8_t(l >> 8);
    p[5] = uint8_t(l);
    return p;
}

TEST(QwntPacket, ParseTable)
{
    PacketFields minimal;
    minimal.name = "x";
    const Bytes smallest = makePacket(minimal); // 34 bytes, L = 28
    PacketFields fields;
    // With the default 8-byte name, valid is 33 + 8 + 6 = 47 bytes and L is 41.
    fields.data = {4, 'K', 'o', 'r', 'v', 0};
    const Bytes valid = makePacket(fields);

    struct Case {
        const char* what;
        Bytes datagram;
        int32_t result;
    };
    std::vector<Case> cases = {
        {"smallest valid", smallest, QWNT_OK},
        {"valid answer with data", valid, QWNT_OK},
        {"33 bytes", Bytes(smallest.begin(), smallest.end() - 1), QWNT_E_MALFORMED},
        {"empty", {}, QWNT_E_MALFORMED},
        {"trailing bytes ignored", [&] { Bytes b = valid; b.push_back(0xEE); b.push_back(0xFF); return b; }(),
         QWNT_OK},
    };
    {
        Bytes b = valid;
        b[0] = 'X';
        cases.push_back({"bad magic", b, QWNT_E_MALFORMED});
    }
    cases.push_back({"L below 28", withLength(valid, 27), QWNT_E_MALFORMED});
    {
        // 1400 bytes, so the datagram itself is long enough and only L, one past 27 + 255 + 1024,
        // is at fault.
        Bytes big(1400, 0);
        std::memcpy(big.data(), valid.data(), valid.size());
        cases.push_back({"L above 1306", withLength(big, 1307), QWNT_E_MALFORMED});
    }
    // 42 claims one byte more than the 47-byte datagram holds after its 6-byte header.
    cases.push_back({"L longer than the datagram", withLength(valid, uint16_t(valid.size() - 5)), QWNT_E_MALFORMED});
    // 40 is one byte short of what the name and data fields take.
    cases.push_back({"L shorter than the fields (mismatched total)", withLength(valid, uint16_t(valid.size() - 7)),
                     QWNT_E_MALFORMED});
    {
        Bytes b = valid;
        b[30] = 0;
        cases.push_back({"name length 0", b, QWNT_E_MALFORMED});
    }
    {
        Bytes b = valid;
        // A name length of 47 starting at byte 31 runs past the 47-byte datagram.
        b[30] = uint8_t(valid.size()); // name runs past the packet and its data length field
        cases.push_back({"name past the end", b, QWNT_E_MALFORMED});
    }
    {
        Bytes b = valid;
        // A name length of 15 ends at byte 45, so the data length field at bytes 46 and 47 runs
        // one byte past the end.
        b[30] = uint8_t(valid.size() - 32); // name fits, data length field does not
        cases.push_back({"data length field past the end", b, QWNT_E_MALFORMED});
    }
    {
        Bytes b = valid;
        // The data length field follows the name: bytes 39 and 40 here.
        const size_t at = 31 + fields.name.size();
        b[at] = 0x04;
        b[at + 1] = 0x01; // 1025
        cases.push_back({"data length above 1024", b, QWNT_E_MALFORMED});
    }
    {
        Bytes b = valid;
        // Byte 40 is the low byte of the data length: 10 is claimed, while 6 are present.
        b[32 + fields.name.size()] = uint8_t(fields.data.size() + 4); // claims more data than the packet holds
        cases.push_back({"truncated service data", b, QWNT_E_MALFORMED});
    }
    {
        Bytes b = valid;
        // 5 leaves one byte of the packet outside every field.
        b[32 + fields.name.size()] = uint8_t(fields.data.size() - 1);
        cases.push_back({"data shorter than the packet (mismatched total)", b, QWNT_E_MALFORMED});
    }
    {
        PacketFields maxData;
        maxData.data.assign(QWNT_DATA_MAX, 0x5A);
        maxData.name.assign(255, 'n');
        // 33 + 255 + 1024 = 1312 bytes, with L at its largest value of 1306.
        cases.push_back({"largest valid (n 255, D 1024)", makePacket(maxData), QWNT_OK});
    }
    for (const Case& c : cases) {
        QwntPacketView v;
        // An empty vector's data() may be null, which would test the argument check instead; a
        // real pointer with size 0 tests the length check.
        const uint8_t* d = c.datagram.empty() ? valid.data() : c.datagram.data();
        EXPECT_EQ(QwntManager::parsePacket(d, uint32_t(c.datagram.size()), &v), c.result) << c.what;
    }
    QwntPacketView v;
    // A null datagram or a null view is an argument error, whatever the length.
    EXPECT_EQ(QwntManager::parsePacket(nullptr, 40, &v), QWNT_E_ARGUMENT);
    EXPECT_EQ(QwntManager::parsePacket(valid.data(), uint32_t(valid.size()), nullptr), QWNT_E_ARGUMENT);
}

TEST(QwntPacket, HostRecordFromAPacket)
{
    PacketFields fields;
    // Flags 0xDA: as the expectations show, the high bit gives messageKind 1, the 5 above the low
    // nibble gives fieldA, and the low nibble gives fieldB 0xA.
    fields.flags = 0x80 | (5 << 4) | 0xA;
    fields.data = {1, 2, 3};
    Bytes p = makePacket(fields);
    QwntPacketView v;
    ASSERT_EQ(QwntManager::parsePacket(p.data(), uint32_t(p.size()), &v), QWNT_OK);
    QwntLocalHost h{};
    QwntManager::toHost(v, addr4("127.0.0.1"), addr4("127.0.0.2"), &h);
    EXPECT_EQ(h.messageKind, 1);
    EXPECT_EQ(h.fieldA, 5);
    EXPECT_EQ(h.fieldB, 0xA);
    EXPECT_EQ(h.rawFlags, fields.flags);
    EXPECT_EQ(h.address.family, 4u);
    EXPECT_EQ(h.address.address[3], 2);
    EXPECT_EQ(h.address.address[4], 0) << "IPv4 keeps only its 4 bytes";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(h.name), h.nameLength), "_kvn-scp");
    EXPECT_EQ(h.dataLength, 3);
    EXPECT_EQ(std::memcmp(h.magic, "QWNT", 4), 0);

    // With the high bit clear, the same packet reads as a query, messageKind 2.
    fields.flags = 0;
    fields.addressKind = 6;
    fields.address = {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7};
    p = makePacket(fields);
    ASSERT_EQ(QwntManager::parsePacket(p.data(), uint32_t(p.size()), &v), QWNT_OK);
    QwntManager::toHost(v, addr4("127.0.0.1"), addr4("127.0.0.2"), &h);
    EXPECT_EQ(h.messageKind, 2) << "a query";
    EXPECT_EQ(h.address.family, 6u);
    EXPECT_EQ(h.address.address[15], 7);
    fields.addressKind = 9; // anything else reads as IPv4
    p = makePacket(fields);
    ASSERT_EQ(QwntManager::parsePacket(p.data(), uint32_t(p.size()), &v), QWNT_OK);
    QwntManager::toHost(v, addr4("127.0.0.1"), addr4("127.0.0.2"), &h);
    EXPECT_EQ(h.address.family, 4u);
}

} // namespace
