// Chunk export, search and import: byte fixtures, round trips and malformed data.
#include "ChunkBuilder.h"
#include "EngineFixture.h"

#include <cstring>

namespace {

std::vector<uint8_t> exportSet(TestEngine& e, const SmdItemList* list, const char* name,
                               uint32_t x = SMD_ALL_INSTANCES)
{
    uint32_t size = 0;
    // Sizes the chunk first and exports into a buffer of exactly that size; the written count must
    // equal it, so any disagreement between the two calls fails the test.
    EXPECT_EQ(e.memory->chunkSize(&size, SMD_CHUNK_VERSION, list, x), 0);
    std::vector<uint8_t> out(size);
    uint32_t written = 0;
    EXPECT_EQ(e.memory->exportChunk(out.data(), size, name, 0, SMD_CHUNK_VERSION, list, x, &written), 0);
    EXPECT_EQ(written, size);
    return out;
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at)
{
    // The top byte is widened to uint32_t before its 24-bit shift so it cannot land in the sign
    // bit of an int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

TEST(Chunk, SceneDefaultsFixture)
{
    TestEngine e;
    std::vector<uint8_t> b = exportSet(e, smd_sceneDefaultItems(), "default");
    // 229 bytes: a 32-byte header, the 52-byte list, a second 32-byte header and 113 value bytes.
    ASSERT_EQ(b.size(), 229u);
    const uint8_t header[32] = {'F', '_', 'd', 'e', 'f', 'a', 'u', 'l', 't', 0, 0, 0, 0, 0, 0, 0,
                                0,   0,   0,   0,   0,   0,   0,   0,   0x74, 0x27, 0, 0, 52, 0, 0, 0};
    EXPECT_EQ(std::memcmp(b.data(), header, 32), 0);
    const uint8_t list[52] = {0x80, 0x01, 0x00, 0x20, 0x00, 0x30, 0x01, 0x01, 0x00, 0x31, 0x01, 0x01, 0x80,
                              0x01, 0x00, 0x08, 0x00, 0x45, 0x01, 0x01, 0x80, 0x01, 0x00, 0x08, 0x00, 0x52,
                              0x01, 0x01, 0x00, 0x54, 0x01, 0x01, 0x00, 0x56, 0x01, 0x01, 0x00, 0x72, 0x01,
                              0x01, 0x00, 0x73, 0x01, 0x01, 0x80, 0x01, 0x00, 0x01, 0x00, 0x2E, 0x01, 0x01};
    EXPECT_EQ(std::memcmp(b.data() + 32, list, 52), 0);
    // The value header begins at 84 = 32 + 52; its name is zero padded, so the string stops at the
    // first NUL.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 84)), "D_default");
    EXPECT_EQ(le32(b, 84 + 28), 113u);
    // Values: 48 and 49 (64 zero bytes), 69 (8 zeros), 82 (8 ones: its factory value), 84 to 115, 46.
    std::vector<uint8_t> values(b.begin() + 116, b.end());
    // Values start at 116 = 84 + 32; bytes 72 to 79 are item 82's eight bytes, after the 64 + 8
    // zeros of the items before it.
    std::vector<uint8_t> expected(113, 0);
    for (int i = 72; i < 80; ++i)
        expected[i] = 1;
    EXPECT_EQ(values, expected);
}

TEST(Chunk, SetupFixtureAtFactorySettings)
{
    TestEngine e;
    std::vector<uint8_t> b = exportSet(e, smd_setupItems(), "setup");
    // Two 32-byte headers, a 124-byte list and 3149 value bytes.
    ASSERT_EQ(b.size(), 64u + 124u + 3149u);
    EXPECT_EQ(le32(b, 28), 124u);
    // The value length sits 28 bytes into the second header, which follows the first header and
    // the 124-byte list.
    EXPECT_EQ(le32(b, 32 + 124 + 28), 3149u);
    // The first group: marker 16, item 77 (unsigned byte), item 78 (unsigned 32-bit).
    const uint8_t head[12] = {0x80, 0x01, 0x00, 0x10, 0x00, 0x4D, 0x01, 0x01, 0x00, 0x4E, 0x01, 0x04};
    EXPECT_EQ(std::memcmp(b.data() + 32, head, 12), 0);
    // The first text item: 159 as an array of 17 unsigned bytes.
    const uint8_t text[10] = {0x80, 0x01, 0x00, 0x08, 0x00, 0x9F, 0x41, 0x01, 0x00, 0x11};
    // This entry is compared 24 bytes into the list.
    EXPECT_EQ(std::memcmp(b.data() + 32 + 24, text, 10), 0);
    // The tail: 32, 33, 58, 117 (instance 0), 178, 176, 174, then the scene index table 0..19.
    std::vector<uint8_t> tail(b.end() - 27, b.end());
    // The tail is 27 bytes: seven one-byte values followed by the 20 table entries, each equal to
    // its own index.
    std::vector<uint8_t> expected = {3, 0, 1, 0, 0, 0, 0};
    for (uint8_t i = 0; i < 20; ++i)
        expected.push_back(i);
    EXPECT_EQ(tail, expected);
}

TEST(Chunk, AllItemsListShape)
{
    // entries counts every list entry before the end tag, markers included, while items counts
    // only item entries.
    uint32_t items = 0, entries = 0;
    std::vector<bool> seen(SMD_ITEM_COUNT, false);
    for (const SmdItemList* e = smd_allItems(); e->tag != SMD_LIST_END; ++e, ++entries) {
        if (e->tag == SMD_LIST_ITEM) {
            ++items;
            // Each item number must index the item table and occur only once in the list.
            ASSERT_LT(e->value, SMD_ITEM_COUNT);
            EXPECT_FALSE(seen[e->value]) << e->value;
            seen[e->value] = true;
        }
    }
    // 228 entries minus 197 items leaves 31 entries that are not items.
    EXPECT_EQ(items, 197u);
    EXPECT_EQ(entries, 228u);
    EXPECT_FALSE(seen[1]);
    EXPECT_FALSE(seen[189]);
}

// A memory changed through the engine exports, imports elsewhere and exports again byte for byte.
TEST(Chunk, RoundTripsAreByteExact)
{
    // Two of the sets share the name "default"; each iteration imports into a new engine, so the
    // sets never meet.
    struct {
        const SmdItemList* list;
        const char* name;
    } sets[] = {{smd_allItems(), "default"},
                {smd_setupItems(), "setup"},
                {smd_sceneItems(), "scene"},
                {smd_sceneDefaultItems(), "default"}};
    TestEngine a;
    // The writes include negative values, 0x7FFFFFFF, high instance and element numbers and two
    // DevScene entries, so a conversion or placement error shows up as a byte difference.
    a.set(SMD_ComProcGpiInFunc, 3, 0, 0x00070002, 0);
    a.set(SMD_ComProcGpiInTrig, 3, 0, 2, 0);
    a.set(SMD_InPatchDanteDescript, 63, 16, 'z', 0);
    a.set(SMD_ChProcInEqGain, 7, 3, -180, 0);
    a.set(SMD_ChProcInOutputPan, 2, 0, -63, 0);
    a.set(SMD_MonMtrxMatrxinMixLevel, 31, 35, -1351, 0);
    a.set(SMD_UserAssignFunction, 34, 0, 0x7FFFFFFF, 0);
    a.set(SMD_MonProcMainMonRecallBehave, 0, 0, 1, 0);
    a.set(SMD_DevScene, 0, 0, 5, 0);
    a.set(SMD_DevScene, 5, 0, 0, 0);
    a.set(SMD_MonProcMainMonLipSyncDlyExt, 0, 0, 25000, 0);
    for (auto& s : sets) {
        SCOPED_TRACE(s.name);
        std::vector<uint8_t> first = exportSet(a, s.list, s.name);
        TestEngine b;
        ASSERT_EQ(b.memory->importChunk(first.data(), uint32_t(first.size()), s.name, SMD_NOTIFY_ALL,
                                        SMD_ALL_INSTANCES, 0, 0),
                  0);
        // Comparing the second export with the first checks import and export together: a value
        // lost or moved on import changes the bytes.
        EXPECT_EQ(exportSet(b, s.list, s.name), first);
    }
}

TEST(Chunk, SingleInstanceExportAndImport)
{
    TestEngine a, b;
    a.set(SMD_ChProcInOutputPfl, 3, 0, 1, 0);
    // A count entry of 8 followed by two items; exporting only instance 3 leaves the count entry
    // out.
    const SmdItemList oneInstance[] = {{SMD_LIST_COUNT | 8, 0}, {SMD_LIST_ITEM, SMD_ChProcInOutputPfl},
                                       {SMD_LIST_ITEM, SMD_ChProcInOutputAfl}, {SMD_LIST_END, 0}};
    std::vector<uint8_t> pair = exportSet(a, oneInstance, "snap", 3);
    // The 8 list bytes are the two four-byte scalar entries; each item then adds one value byte,
    // hence 64 + 8 + 2.
    EXPECT_EQ(le32(pair, 28), 8u) << "no markers for one instance";
    EXPECT_EQ(pair.size(), 64u + 8u + 2u);
    // Instance 5 is the target here: the value exported from instance 3 is expected to land there
    // while instance 3 stays 0.
    ASSERT_EQ(b.memory->importChunk(pair.data(), uint32_t(pair.size()), "snap", 6, 5, 0, 0), 0);
    EXPECT_EQ(b.get(SMD_ChProcInOutputPfl, 5), 1);
    EXPECT_EQ(b.get(SMD_ChProcInOutputPfl, 3), 0);
}

TEST(Chunk, ExportRefusesWhatDoesNotFit)
{
    TestEngine e;
    uint32_t size = 0;
    ASSERT_EQ(e.memory->chunkSize(&size, SMD_CHUNK_VERSION, smd_sceneDefaultItems(), SMD_ALL_INSTANCES), 0);
    // The 0xEE filler shows whether a refused export touched the buffer.
    std::vector<uint8_t> out(size, 0xEE);
    // Preset to 99 so the test sees that a refused export resets written to 0.
    uint32_t written = 99;
    // One byte short of the size chunkSize reported.
    EXPECT_LT(e.memory->exportChunk(out.data(), size - 1, "default", 0, SMD_CHUNK_VERSION, smd_sceneDefaultItems(),
                                    SMD_ALL_INSTANCES, &written),
              0);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(out[0], 0xEE) << "nothing written";
    // A single instance that some listed item lacks.
    EXPECT_LT(e.memory->exportChunk(out.data(), size, "default", 0, SMD_CHUNK_VERSION, smd_sceneDefaultItems(), 20,
                                    &written),
              0);
    EXPECT_EQ(written, 0u);
    // Item 250 is unknown to the engine; sizing and exporting must both refuse it.
    const SmdItemList bad[] = {{SMD_LIST_ITEM, 250}, {SMD_LIST_END, 0}};
    EXPECT_LT(e.memory->chunkSize(&size, SMD_CHUNK_VERSION, bad, SMD_ALL_INSTANCES), 0);
    EXPECT_LT(e.memory->exportChunk(out.data(), size, "x", 0, SMD_CHUNK_VERSION, bad, SMD_ALL_INSTANCES, &written),
              0);
}

TEST(Chunk, ImportConvertsClampsAndSkips)
{
    ChunkBuilder c;
    // count(8) sets eight instances for every entry until the next count; the unknown item then
    // needs 8 x 4 = 32 values, which the loop supplies and the import must step over.
    c.count(8).item(250, 2, 1, 4); // unknown item: 8 x 4 two-byte values skipped
    for (int i = 0; i < 32; ++i)
        c.value(0x7777, 2);
    c.item(SMD_MonMtrxMainMonSourceFormat, 1, 1); // 500 in a byte is 0xF4 = 244, above 32
    for (int i = 0; i < 8; ++i)
        c.value(i == 0 ? 244 : 0, 1);
    c.item(SMD_ChProcInTrim, 4, 0); // signed 32-bit in the file into a signed 16-bit item
    for (int i = 0; i < 8; ++i)
        c.value(i == 1 ? -1000 : 17, 4);
    c.item(SMD_ChProcInPhase, 1, 0); // kind mismatch: skipped
    for (int i = 0; i < 8; ++i)
        c.value(1, 1);
    // 48 = 8 instances x 6 elements, written instance by instance, so value x * 6 + y belongs to
    // instance x, element y; elements 4 and 5 of each instance must be dropped.
    c.item(SMD_ChProcInEqGain, 2, 0, 6); // six elements into an item of four
    for (int i = 0; i < 48; ++i)
        c.value(i, 2);
    // count(1) switches every following entry to a single instance.
    c.count(1).item(SMD_MonMtrxMainMonSourceSum, 1, 1).value(1, 1); // alias into 198
    c.item(SMD_MonProcMainMonLipSyncDly, 2, 1).value(20000, 2);      // alias into 196
    c.item(SMD_DevFsInfo, 1, 1, 3).value(4, 1).value(5, 1).value(0, 1); // extra elements of a scalar
    std::vector<uint8_t> data = c.pair("scene");

    TestEngine e;
    // countHook raises hookCalls each time the engine calls the hook.
    e.memory->setChangeHook(&TestEngine::countHook, &e);
    ASSERT_EQ(e.memory->importChunk(data.data(), uint32_t(data.size()), "scene", SMD_NOTIFY_ALL, SMD_ALL_INSTANCES,
                                    0, 0),
              0);
    EXPECT_EQ(e.get(SMD_MonMtrxMainMonSourceFormat, 0), 32);
    EXPECT_EQ(e.get(SMD_MonMtrxSourceInfo, 0), 0) << "item 3 has no import rules";
    EXPECT_EQ(e.get(SMD_ChProcInTrim, 0), 17);
    // Instance 1 received -1000 from a 32-bit field; the test expects it to arrive as -240, while
    // 17 is kept unchanged.
    EXPECT_EQ(e.get(SMD_ChProcInTrim, 1), -240);
    EXPECT_EQ(e.get(SMD_ChProcInPhase, 0), 0);
    // Instance 1, element 0 expects 6, and instance 7, element 3 expects 45: the first four of
    // each instance's six stored values.
    for (uint32_t x = 0; x < 8; ++x)
        for (uint32_t y = 0; y < 4; ++y)
            EXPECT_EQ(e.get(SMD_ChProcInEqGain, x, y), int32_t(x * 6 + y));
    EXPECT_EQ(e.get(SMD_MonMtrxMainMonSourceSumForGui), 1);
    EXPECT_EQ(e.get(SMD_MonMtrxMainMonSourceSumExt), 1) << "the mirror of 198 ran on import";
    EXPECT_EQ(e.get(SMD_MonMtrxMainMonSourceSum), 0) << "an alias source keeps its value";
    EXPECT_EQ(e.get(SMD_MonProcMainMonLipSyncDlyExt), 20000);
    EXPECT_EQ(e.get(SMD_MonProcMainMonLipSyncDly), 0);
    EXPECT_EQ(e.get(SMD_DevFsInfo), 4) << "element 0 only; the rate rule does not run on import";
    EXPECT_EQ(e.hookCalls, 4) << "one notification for the whole import";
    // Key 1, instance 1: the imported trim left a change mark for that instance.
    EXPECT_EQ(e.memory->testAndClearDirty(1, 1, smd_item(SMD_ChProcInTrim)), 1);
}

TEST(Chunk, BigEndianTwinLoadsTheSameValues)
{
    // Builds the same values in either byte order; the two pairs differ only in value bytes and
    // header fields.
    auto build = [](bool big) {
        ChunkBuilder c;
        c.bigEndian = big;
        c.count(8).item(SMD_MonMtrxMainMonSourceTrim, 2, 0);
        for (int i = 0; i < 8; ++i)
            c.value(-10 * i, 2);
        c.count(16).item(SMD_ComProcGpiInFunc, 4, 1);
        for (int i = 0; i < 16; ++i)
            c.value(0x00010000 + i, 4);
        return c.pair("setup");
    };
    TestEngine little, big;
    std::vector<uint8_t> l = build(false), b = build(true);
    // The pairs must really differ, or equal images would prove nothing.
    ASSERT_NE(l, b);
    ASSERT_EQ(little.memory->importChunk(l.data(), uint32_t(l.size()), "setup", 6, SMD_ALL_INSTANCES, 0, 0), 0);
    ASSERT_EQ(big.memory->importChunk(b.data(), uint32_t(b.size()), "setup", 6, SMD_ALL_INSTANCES, 0, 0), 0);
    EXPECT_EQ(little.image, big.image);
    // -70 is the eighth trim value, -10 x 7; 0x0001000F is 0x00010000 + 15.
    EXPECT_EQ(big.get(SMD_MonMtrxMainMonSourceTrim, 7), -70);
    EXPECT_EQ(big.get(SMD_ComProcGpiInFunc, 15), 0x0001000F);
}

TEST(Chunk, FindsSetsAmongOtherChunks)
{
    ChunkBuilder other;
    other.item(SMD_SpProcSel, 1, 1).value(3, 1);
    ChunkBuilder mine;
    mine.item(SMD_SpProcLfeTrim, 2, 0).value(-50, 2);
    std::vector<uint8_t> data = other.pair("scene");
    std::vector<uint8_t> m = mine.pair("ABCDEFGHIJKLMN"); // 14 characters: the name field has no NUL
    data.insert(data.end(), m.begin(), m.end());
    TestEngine e;
    // With the F_ prefix the 14 characters fill the 16-byte name field; this 16-character request
    // is still expected to find the set.
    EXPECT_EQ(e.memory->importChunk(data.data(), uint32_t(data.size()), "ABCDEFGHIJKLMNOP", 6, SMD_ALL_INSTANCES, 0,
                                    0),
              0);
    EXPECT_EQ(e.get(SMD_SpProcLfeTrim), -50);
    // The scene pair ahead of it is passed over, so its value never reaches the image.
    EXPECT_EQ(e.get(SMD_SpProcSel), 0);
    EXPECT_EQ(e.memory->importChunk(data.data(), uint32_t(data.size()), "setup", 6, SMD_ALL_INSTANCES, 0, 0),
              SMD_E_NO_CHUNK);
    // An end marker stops the search before the set.
    std::vector<uint8_t> ended;
    // An END_CHUNK header with length 0 directly before the set; the set after it must not be
    // found.
    ChunkBuilder::header(ended, "END_CHUNK", false, 10100, 0);
    ended.insert(ended.end(), m.begin(), m.end());
    EXPECT_EQ(e.memory->importChunk(ended.data(), uint32_t(ended.size()), "ABCDEFGHIJKLMN", 6, SMD_ALL_INSTANCES,
                                    0, 0),
              SMD_E_NO_CHUNK);
}

// One malformed input: a label for SCOPED_TRACE, the bytes, and the status that both importChunk
// and checkChunk must return.
struct MalformedCase {
    const char* what;
    std::vector<uint8_t> data;
    int32_t status;
};

std::vector<uint8_t> goodPair()
{
    // Eight instances of two scalar items: a 12-byte list and 8 x 2 + 8 x 1 = 24 value bytes, 100
    // bytes in all.
    ChunkBuilder c;
    c.count(8).item(SMD_ChProcInTrim, 2, 0);
    for (int i = 0; i < 8; ++i)
        c.value(100 + i, 2);
    c.item(SMD_ChProcInCoughOnForGui, 1, 1);
    for (int i = 0; i < 8; ++i)
        c.value(0, 1);
    return c.pair("scene");
}

std::vector<MalformedCase> malformedCases()
{
    std::vector<MalformedCase> cases;
    std::vector<uint8_t> good = goodPair();
    const size_t listLen = 4 + 4 + 4; // marker, two scalar entries
    // Offset of the value header: 32 + 12 = 44.
    const size_t valueHeader = 32 + listLen;
    {
        // Only 20 bytes, less than one 32-byte header.
        std::vector<uint8_t> d(good.begin(), good.begin() + 20);
        cases.push_back({"data shorter than a header", d, SMD_E_MALFORMED});
    }
    {
        // The first chunk, renamed so it is not the set, followed by 10 zero bytes: too few for
        // the header that should come next.
        std::vector<uint8_t> lead(good.begin(), good.begin() + 32 + listLen);
        lead[0] = 'X';
        lead.resize(lead.size() + 10);
        cases.push_back({"truncated header before the set", lead, SMD_E_MALFORMED});
    }
    {
        std::vector<uint8_t> d = good;
        // The list length was 12; its low byte becomes 0xFF, so it claims 255 bytes of a 100-byte
        // input.
        d[28] = 0xFF; // list length far past the end
        cases.push_back({"list length past the end", d, SMD_E_MALFORMED});
    }
    {
        std::vector<uint8_t> d = good;
        // Low byte of the value length: 24 becomes 25.
        d[valueHeader + 28] += 1; // value chunk claims one byte more than there is
        cases.push_back({"value length past the end", d, SMD_E_MALFORMED});
    }
    {
        std::vector<uint8_t> d = good;
        // Renamed so the search must step over this chunk instead of loading it.
        d[0] = 'Z';
        d[28] = 0xF0;
        d[29] = 0xFF;
        d[30] = 0xFF;
        // Read little-endian the length is 0xFFFFFFF0; as a 32-bit sum with the 32-byte header it
        // comes to 16, which lies inside the header itself.
        d[31] = 0xFF; // an unrelated chunk whose length wraps a 32-bit offset
        cases.push_back({"unrelated chunk with a wrapping length", d, SMD_E_MALFORMED});
    }
    {
        std::vector<uint8_t> d = good;
        d[24] = 0x10; // version 10000: type words read as item numbers ask for more values than there are
        d[25] = 0x27;
        cases.push_back({"new list labelled with an old version", d, SMD_E_MALFORMED});
    }
    {
        ChunkBuilder c;
        // At version 10000 item() writes only item numbers, so the list holds two bare numbers and
        // the values are one byte each.
        c.version = 10000;
        c.item(SMD_SpProcSel, 1, 1).item(250, 1, 1);
        c.value(2, 1).value(0, 1);
        cases.push_back({"old format with item 250", c.pair("scene"), SMD_E_OLD_ITEM});
    }
    {
        std::vector<uint8_t> d = good;
        // Second byte of the leading marker.
        d[32 + 1] = 0x02; // marker 0x8002
        cases.push_back({"bad marker", d, SMD_E_MALFORMED});
    }
    {
        ChunkBuilder c;
        c.count(8).item(SMD_ChProcInTrim, 2, 0);
        for (int i = 0; i < 7; ++i)
            c.value(5, 2);
        // Seven full values and one stray byte: 15 of the 16 bytes the entry needs.
        c.values.push_back(5);
        cases.push_back({"one value short", c.pair("scene"), SMD_E_MALFORMED});
    }
    {
        ChunkBuilder c;
        // Three value bytes, so the value length agrees with the declared size 3.
        c.item(SMD_SpProcSel, 3, 1).value(1, 1).value(0, 1).value(0, 1);
        cases.push_back({"element size 3", c.pair("scene"), SMD_E_MALFORMED});
    }
    {
        ChunkBuilder c;
        c.item(SMD_SpProcSel, 1, 1).value(1, 1);
        // A bare item number with no type word after it.
        c.word(SMD_ChProcInTrim);
        cases.push_back({"entry cut short", c.pair("scene"), SMD_E_MALFORMED});
    }
    {
        ChunkBuilder c;
        c.item(SMD_SpProcSel, 1, 1).value(1, 1);
        c.word(SMD_ChProcInEqGain);
        // The array bit with size 2, but no element count follows.
        c.word(0x4002);
        cases.push_back({"array entry without its count", c.pair("scene"), SMD_E_MALFORMED});
    }
    {
        ChunkBuilder c;
        c.item(SMD_SpProcSel, 1, 1).value(1, 1);
        // One stray byte makes the list 5 bytes long.
        c.list.push_back(0);
        cases.push_back({"odd list length", c.pair("scene"), SMD_E_MALFORMED});
    }
    {
        ChunkBuilder c;
        c.item(SMD_SpProcSel, 1, 1).value(1, 1);
        std::vector<uint8_t> d = c.pair("scene");
        // 36 bytes: the first header and its 4-byte list; with the value chunk absent the expected
        // status is no chunk rather than malformed.
        d.resize(32 + 4); // the value chunk is missing
        cases.push_back({"value chunk missing", d, SMD_E_NO_CHUNK});
    }
    return cases;
}

// A malformed pair is refused as a whole: the image, the change words and the hook stay untouched.
TEST(Chunk, MalformedPairsFailCleanly)
{
    // Each case runs on a new engine with one stored change and cleared marks, so any write, mark
    // or hook call by a failed import becomes visible.
    for (const MalformedCase& c : malformedCases()) {
        SCOPED_TRACE(c.what);
        TestEngine e;
        e.set(SMD_MonProcMainMonRecallBehave, 0, 0, 1, 0);
        e.clearDirty();
        std::vector<uint8_t> before = e.image;
        e.memory->setChangeHook(&TestEngine::countHook, &e);
        // A copy of exactly the data's size, so the sanitizers see any read past it.
        std::unique_ptr<uint8_t[]> data(new uint8_t[c.data.size() ? c.data.size() : 1]);
        // The buffer holds exactly the case's bytes; an empty case would still get one byte, but
        // the length passed is the case's own.
        std::memcpy(data.get(), c.data.data(), c.data.size());
        EXPECT_EQ(e.memory->importChunk(data.get(), uint32_t(c.data.size()), "scene", SMD_NOTIFY_ALL,
                                        SMD_ALL_INSTANCES, 0, SMD_PASS_RECALL),
                  c.status);
        // checkChunk is static and must reach the same status as importChunk without any engine.
        EXPECT_EQ(SmdMemory::checkChunk(data.get(), uint32_t(c.data.size()), "scene", SMD_ALL_INSTANCES), c.status);
        EXPECT_TRUE(e.image == before);
        EXPECT_EQ(e.hookCalls, 0);
        // Keys 1, 2, 3 and 5, the same ones clearDirty drains.
        for (uint16_t k : {1, 2, 3, 5}) {
            uint32_t w = 0;
            e.memory->takeChangeFlags(k, &w);
            EXPECT_EQ(w, 0u) << k;
        }
    }
    // Confirms the 100-byte layout that the offsets in malformedCases rely on.
    ASSERT_EQ(goodPair().size(), 32u + 12u + 32u + 24u);
    TestEngine e;
    std::vector<uint8_t> good = goodPair();
    EXPECT_EQ(SmdMemory::checkChunk(good.data(), uint32_t(good.size()), "scene", SMD_ALL_INSTANCES), SMD_OK);
    EXPECT_EQ(e.memory->importChunk(good.data(), uint32_t(good.size()), "scene", 6, SMD_ALL_INSTANCES, 0, 0), 0);
    // 107 is the eighth trim value, 100 + 7.
    EXPECT_EQ(e.get(SMD_ChProcInTrim, 7), 107);
    EXPECT_EQ(e.get(SMD_ChProcInCoughOn, 3), 0) << "mirror of 82 ran";
}

} // namespace
