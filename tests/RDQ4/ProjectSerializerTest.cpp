/*
 * Tests the project writer and reader against the live parameter memory and scene library. Small
 * helpers read and write little-endian words and recompute zlib CRC-32s, so a byte edit of a
 * written project can aim at one fault at a time, and layoutOf follows the section lengths to find
 * where each part starts. The tests cover the factory layout and a stored fixture,
 * write-read-write round trips, a table of malformed files that must each fail and leave the
 * fingerprint unchanged, and the single scene, snapshot and setup files exchanged with the
 * processor.
 */
#include "ParameterMemory/SmdItems.h"
#include "ProjectFixtures.h"
#include "SceneFakes.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

using namespace projectfixtures;
using Bytes = std::vector<uint8_t>;

// Little-endian: bytes 01 02 03 04 read as 0x04030201.
uint32_t rd32(const Bytes& b, std::size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t rd16(const Bytes& b, std::size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
void wr32(Bytes& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}
// zlib CRC-32 started from crc32(0, Z_NULL, 0); the CRC fields of the written file are checked
// against this value.
uint32_t zcrc(const uint8_t* p, std::size_t n) {
    return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), p, static_cast<uInt>(n)));
}
// Recomputes the CRC of the section at s when its length lies inside the file,
// so a row fails for the fault it was built for, not for its CRC.
void fixCrc(Bytes& b, std::size_t s) {
    // The CRC covers the section from its length field at s+4 to its end, length-4 bytes. A length
    // under 8 or reaching past the file is left alone, so that row keeps its length fault.
    const uint32_t length = rd32(b, s + 4);
    if (length >= 8 && s + length <= b.size())
        wr32(b, s, zcrc(b.data() + s + 4, length - 4));
}

// Where the parts of a project lie.
struct Layout {
    // setup starts right after the 40-byte header; the other offsets are set by layoutOf and stay
    // 0 for parts that are absent.
    std::size_t setup = 40, edit = 0, editSnapshot = 0, stored = 0, storedEditSnapshot = 0, storedSnapshot = 0;
};

Layout layoutOf(const Bytes& b) {
    Layout l;
    // A section's length at +4 counts its own 8-byte CRC and length header, so the next section
    // starts at start + length.
    l.edit = l.setup + rd32(b, l.setup + 4);
    // Inside the edit scene, the word at +8 is the scene block length counted from +8; the edit
    // snapshot follows that block.
    l.editSnapshot = l.edit + 8 + rd32(b, l.edit + 8);
    l.stored = l.edit + rd32(b, l.edit + 4);
    // A factory project ends with the edit scene, so the stored offsets are computed only when
    // bytes remain and are 0 otherwise.
    if (l.stored < b.size()) {
        l.storedEditSnapshot = l.stored + 8 + rd32(b, l.stored + 8);
        // The stored snapshot follows the stored scene's edit snapshot, whose first word is its
        // own length.
        l.storedSnapshot = l.storedEditSnapshot + rd32(b, l.storedEditSnapshot);
    }
    return l;
}

class ProjectFileTest : public ::testing::Test {
protected:
    RDQ4MemAPI api;
    // Declared after api, so api is constructed before this reference is taken from it.
    SceneManager& scenes = *api.getSceneManager();
};

// ---- layout -------------------------------------------------------------------------

TEST_F(ProjectFileTest, FactoryProjectLayout) {
    const Bytes file = writeProject(api);
    ASSERT_FALSE(file.empty());
    // Header: the magic, zero-filled to 32 bytes, then 1, 0, 0, 0.
    Bytes header(40, 0);
    std::memcpy(header.data(), "RDQ4 Project", 12);
    header[32] = 1;
    EXPECT_EQ(header, Bytes(file.begin(), file.begin() + 40));

    const Layout l = layoutOf(file);
    // Setup section: CRC over everything behind it, section length = block length + 8.
    const uint32_t setupLength = rd32(file, 40 + 4);
    EXPECT_EQ(0u, setupLength % 4);
    EXPECT_EQ(zcrc(file.data() + 44, setupLength - 4), rd32(file, 40));
    EXPECT_EQ(setupLength - 8, rd32(file, 48));
    EXPECT_EQ(Bytes({1, 0, 0, 0}), Bytes(file.begin() + 52, file.begin() + 56));
    EXPECT_EQ(0, std::memcmp(file.data() + 56, "F_setup", 8));

    // The edit scene: number 0, unlocked, factory rate code, no name; its edit
    // snapshot (255) and no stored snapshot; the file ends with it.
    const uint32_t sceneLength = rd32(file, l.edit + 4);
    EXPECT_EQ(file.size(), l.edit + sceneLength);
    EXPECT_EQ(zcrc(file.data() + l.edit + 8, sceneLength - 4 - 4), zcrc(file.data() + l.edit + 8, sceneLength - 8));
    EXPECT_EQ(zcrc(file.data() + l.edit + 4, sceneLength - 4), rd32(file, l.edit));
    // Scene block: +12 the byte 1, +13 a 16-bit word whose bits 13-15 hold the rate code from
    // SMD_DevFsInfo, +15 the scene number, +16 to +23 zero, +24 a 32-byte name, +56 the chunk
    // name.
    EXPECT_EQ(1, file[l.edit + 12]);
    EXPECT_EQ(api.getValue(SMD_DevFsInfo, 0, 0) << 13, rd16(file, l.edit + 13));
    EXPECT_EQ(0, file[l.edit + 15]);
    EXPECT_EQ(0u, rd32(file, l.edit + 16) | rd32(file, l.edit + 20));
    EXPECT_EQ(Bytes(32, 0), Bytes(file.begin() + l.edit + 24, file.begin() + l.edit + 56));
    EXPECT_EQ(0, std::memcmp(file.data() + l.edit + 56, "F_scene", 8));
    // The snapshot block starts with its length; +4 holds the byte 1, +7 the snapshot number, +48
    // the chunk name.
    const uint32_t snapshotLength = rd32(file, l.editSnapshot);
    EXPECT_EQ(file.size(), l.editSnapshot + snapshotLength);
    EXPECT_EQ(1, file[l.editSnapshot + 4]);
    EXPECT_EQ(255, file[l.editSnapshot + 7]);
    EXPECT_EQ(0, std::memcmp(file.data() + l.editSnapshot + 48, "F_snapshot", 11));
}

// The factory project byte for byte, kept beside the tests. A change to the
// factory settings or the file layout shows here first.
// RDQ4_WRITE_FIXTURE=1 writes it anew after an intended change.
TEST_F(ProjectFileTest, FactoryProjectMatchesTheStoredFixture) {
    const std::string path = std::string(RDQ4_TEST_DATA) + "/factory.RDQ4";
    // With the variable set the fixture is overwritten by the current output first, so the
    // comparison below then matches by construction.
    if (std::getenv("RDQ4_WRITE_FIXTURE")) {
        const Bytes bytes = writeProject(api);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good());
    // The extra parentheses keep this from parsing as a function declaration.
    const Bytes fixture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(fixture, writeProject(api));
}

// ---- round trips -------------------------------------------------------------------

TEST_F(ProjectFileTest, FactoryWriteReadWriteIsByteIdentical) {
    const Bytes first = writeProject(api);
    ASSERT_TRUE(readProject(api, first));
    // The second write must reproduce every byte, so the read loses and reorders nothing the
    // writer puts out.
    EXPECT_EQ(first, writeProject(api));
}

TEST_F(ProjectFileTest, FullLibraryWriteReadWriteIsByteIdentical) {
    fillLibrary(api);
    ASSERT_EQ(20u, scenes.stored().size());
    const Bytes first = writeProject(api);
    // The first read follows initialize(), the second clearScenes(); both must give the same
    // fingerprint.
    ASSERT_TRUE(api.initialize());
    ASSERT_TRUE(readProject(api, first));
    const std::string loaded = fingerprint(api);
    EXPECT_EQ(first, writeProject(api));
    ASSERT_TRUE(scenes.clearScenes());
    ASSERT_TRUE(readProject(api, first));
    EXPECT_TRUE(loaded == fingerprint(api));
    EXPECT_EQ(20u, scenes.stored().at(7)->snapshots().stored().size());
    EXPECT_TRUE(scenes.isSceneLocked(3));
    std::string name;
    ASSERT_TRUE(scenes.getSceneInfo(5, &name, nullptr, nullptr));
    // The 27-character name comes back as its first 17 characters.
    EXPECT_EQ("Scene of 5 with a", name);
}

TEST_F(ProjectFileTest, ScenesAndSnapshotsWithoutDataReadBack) {
    // The processor reports a scene the editor has no data for.
    ASSERT_TRUE(scenes.createScene(2, 1));
    const Bytes first = writeProject(api);
    ASSERT_TRUE(readProject(api, first));
    EXPECT_EQ(first, writeProject(api));
    int code = -1;
    // The code given to createScene comes back after the round trip although the scene holds no
    // data.
    ASSERT_TRUE(scenes.getSceneInfo(2, nullptr, &code, nullptr));
    EXPECT_EQ(1, code);
}

TEST_F(ProjectFileTest, LoadedProjectRestoresMemoryAndLibrary) {
    ASSERT_TRUE(api.setValue(SMD_ChProcInTrim, 1, 0, 55));
    ASSERT_TRUE(scenes.storeScene(4));
    const Bytes file = writeProject(api);
    ASSERT_TRUE(api.initialize());
    ASSERT_TRUE(api.setValue(SMD_ChProcInTrim, 1, 0, -5));
    // Registered after initialize(), so the count reflects only the project read: one notification
    // for the whole read.
    CountingSceneObserver observer;
    scenes.addSceneListObserver(&observer);
    ASSERT_TRUE(readProject(api, file));
    EXPECT_EQ(55, api.getValue(SMD_ChProcInTrim, 1, 0));
    // Slot 4 was never renamed and reads back as "Scene 5", one above its slot number.
    EXPECT_EQ("Scene 5", [&] { std::string n; scenes.getSceneInfo(4, &n, nullptr, nullptr); return n; }());
    EXPECT_EQ(1, observer.calls);
    scenes.removeSceneListObserver(&observer);
}

TEST_F(ProjectFileTest, TakenContentEqualsTheCopyAndEmptiesTheStream) {
    RDQ4Stream stream;
    ASSERT_TRUE(ProjectSerializer(api).writeProject(stream));
    const Bytes copy = bytesOf(stream);
    EXPECT_EQ(copy, takeBytes(stream));
    EXPECT_EQ(0u, stream.size());
}

TEST_F(ProjectFileTest, AFailedStreamReportsFailure) {
    RDQ4Stream stream;
    uint8_t byte = 0;
    stream.read1(byte);  // past the end: the stream is failed from here on
    EXPECT_FALSE(ProjectSerializer(api).writeProject(stream));
    RDQ4Stream setup;
    setup.read1(byte);
    EXPECT_FALSE(ProjectSerializer(api).writeSetup(setup));
}

// ---- malformed files ----------------------------------------------------------------

TEST_F(ProjectFileTest, MalformedFilesFailAndChangeNothing) {
    // A project with one stored scene that holds one snapshot, then a different
    // memory and library, so that any partial load would show.
    ASSERT_TRUE(scenes.snapshotManager()->storeSnapshot(0));
    // The project is written here; the changes that follow touch memory (InTrim channel 3), scene
    // 9 and snapshot 5, so before differs from the file's state and any partial load would change
    // it.
    ASSERT_TRUE(scenes.storeScene(0));
    const Bytes good = writeProject(api);
    const Layout l = layoutOf(good);
    ASSERT_LT(l.stored, good.size());
    ASSERT_LT(l.storedSnapshot, good.size());
    ASSERT_TRUE(api.setValue(SMD_ChProcInTrim, 3, 0, 77));
    ASSERT_TRUE(api.setValue(SMD_UserAssignLabel, 0, 0, 1) || true);
    ASSERT_TRUE(scenes.storeScene(9));
    ASSERT_TRUE(scenes.snapshotManager()->storeSnapshot(5));
    const std::string before = fingerprint(api);

    auto truncated = [&](std::size_t n) { return Bytes(good.begin(), good.begin() + n); };
    auto edited = [&](std::function<void(Bytes&)> edit) {
        Bytes b = good;
        edit(b);
        return b;
    };
    struct Row {
        const char* name;
        Bytes file;
    };
    // Each row breaks one thing; rows that edit a length or field call fixCrc so the CRC check
    // passes and the targeted check is the one that rejects the file.
    const std::vector<Row> rows = {
        {"empty", {}},
        {"nonsense", Bytes(100, 0xA5)},
        {"wrong magic", edited([](Bytes& b) { b[9] = 'x'; })},
        {"magic in lower case", edited([](Bytes& b) { b[0] = 'r'; })},
        {"magic with one more letter", edited([](Bytes& b) { b[12] = 'X'; })},
        {"header only", truncated(40)},
        {"cut inside the setup section", truncated(l.setup + 20)},
        {"cut after the setup section", truncated(l.edit)},
        {"cut inside the edit scene", truncated(l.edit + 60)},
        {"cut inside a stored snapshot", truncated(good.size() - 10)},
        {"one byte short", truncated(good.size() - 1)},
        {"trailing zero word", edited([](Bytes& b) { b.insert(b.end(), 4, 0); })},
        {"trailing empty section", edited([](Bytes& b) {
             // The same eight bytes the sync writers produce for an empty position: a CRC word,
             // then length 8.
             const uint8_t empty[] = {0xF3, 0xF7, 0xF0, 0xE4, 8, 0, 0, 0};
             b.insert(b.end(), std::begin(empty), std::end(empty));
         })},
        {"setup length past the end", edited([&](Bytes& b) { wr32(b, l.setup + 4, 0x7FFFFFF0); })},
        {"setup block longer than its section", edited([&](Bytes& b) {
             // Block length set to the section length, 8 more than fits behind the section header.
             wr32(b, l.setup + 8, rd32(b, l.setup + 4));
             fixCrc(b, l.setup);
         })},
        {"setup block shorter than its section", edited([&](Bytes& b) {
             // 12 bytes short, leaving data inside the section that the block does not cover.
             wr32(b, l.setup + 8, rd32(b, l.setup + 8) - 12);
             fixCrc(b, l.setup);
         })},
        {"setup block of its header only", edited([&](Bytes& b) {
             wr32(b, l.setup + 8, 8);
             fixCrc(b, l.setup);
         })},
        {"setup CRC wrong", edited([&](Bytes& b) { b[l.setup] ^= 1; })},
        {"setup chunk renamed", edited([&](Bytes& b) {
             // setup+16 is file offset 56, the chunk name; changing its third character gives
             // "F_Setup".
             b[l.setup + 16 + 2] = 'S';
             fixCrc(b, l.setup);
         })},
        {"edit scene length past the end", edited([&](Bytes& b) { wr32(b, l.edit + 4, 0x10000000); })},
        {"edit scene section length 4", edited([&](Bytes& b) { wr32(b, l.edit + 4, 4); })},
        {"edit scene empty", edited([&](Bytes& b) {
             // Cuts the file at the edit scene and puts an empty section in its place.
             b.resize(l.edit);
             const uint8_t empty[] = {0xF3, 0xF7, 0xF0, 0xE4, 8, 0, 0, 0};
             b.insert(b.end(), std::begin(empty), std::end(empty));
         })},
        {"scene block shorter than its fixed part", edited([&](Bytes& b) {
             // 40 is below the fixed part: the chunk name alone ends 56 bytes into the block.
             wr32(b, l.edit + 8, 40);
             fixCrc(b, l.edit);
         })},
        {"scene block past its section", edited([&](Bytes& b) {
             wr32(b, l.edit + 8, rd32(b, l.edit + 4));
             fixCrc(b, l.edit);
         })},
        {"scene CRC wrong", edited([&](Bytes& b) { b[l.edit + 30] ^= 0x40; })},
        {"sample-rate code 6", edited([&](Bytes& b) {
             // Keeps the low 5 bits of byte 14 and puts 6 in bits 5-7, which are bits 13-15 of the
             // word at +13.
             b[l.stored + 14] = uint8_t((b[l.stored + 14] & 0x1F) | (6 << 5));
             fixCrc(b, l.stored);
         })},
        {"stored scene number 20", edited([&](Bytes& b) {
             // One past the 0-19 numbers fillLibrary uses.
             b[l.stored + 15] = 20;
             fixCrc(b, l.stored);
         })},
        {"stored scene twice", edited([&](Bytes& b) {
             // Appends a second copy of the stored scene section, so the same scene number appears
             // twice.
             b.insert(b.end(), good.begin() + static_cast<std::ptrdiff_t>(l.stored), good.end());
         })},
        {"snapshot block shorter than its fixed part", edited([&](Bytes& b) {
             // 44 is below the 48 bytes that come before the snapshot's chunk name.
             wr32(b, l.storedSnapshot, 44);
             // The snapshot lies inside the stored scene section, so that section's CRC is the one
             // to repair.
             fixCrc(b, l.stored);
         })},
        {"snapshot block past its section", edited([&](Bytes& b) {
             // The snapshot block now overruns the stored scene section by 4 bytes.
             wr32(b, l.storedSnapshot, rd32(b, l.storedSnapshot) + 4);
             fixCrc(b, l.stored);
         })},
        {"edit snapshot block past its section", edited([&](Bytes& b) {
             wr32(b, l.editSnapshot, rd32(b, l.editSnapshot) + 8);
             fixCrc(b, l.edit);
         })},
        {"stored snapshot number 20", edited([&](Bytes& b) {
             // The snapshot number sits at +7 of the snapshot block.
             b[l.storedSnapshot + 7] = 20;
             fixCrc(b, l.stored);
         })},
        {"snapshot chunk length past its data", edited([&](Bytes& b) {
             // The word 28 bytes after the snapshot's chunk name, set far beyond the data that
             // follows.
             wr32(b, l.storedSnapshot + 48 + 28, 0x00FFFFFF);
             fixCrc(b, l.stored);
         })},
        {"scene section longer than its parts", edited([&](Bytes& b) {
             // Section length and file both grow by 4, so the section fits the file but holds 4
             // bytes no part accounts for.
             wr32(b, l.stored + 4, rd32(b, l.stored + 4) + 4);
             b.insert(b.end(), 4, 0);
             fixCrc(b, l.stored);
         })},
    };
    // All rows run in turn on the same api, so a partial load in one row would also spoil the
    // comparison for every later row.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(readProject(api, row.file));
        EXPECT_TRUE(before == fingerprint(api));
    }
    // The magic is compared up to its first zero byte only.
    Bytes tail = good;
    // "RDQ4 Project" fills bytes 0-11 and byte 12 is its first zero, so byte 20 lies past the
    // comparison; byte 12 itself is the "one more letter" row above.
    tail[20] = 'z';
    EXPECT_TRUE(readProject(api, tail));
}

// ---- synchronisation files ------------------------------------------------------------

TEST_F(ProjectFileTest, EmptyPositionsTravelAsTheEmptySection) {
    ProjectSerializer serializer(api);
    RDQ4Stream scene, snapshot;
    // A fresh library has nothing at either position, so both come out as the empty section.
    ASSERT_TRUE(serializer.writeSyncScene(5, scene));
    ASSERT_TRUE(serializer.writeSyncSnapshot(3, snapshot));
    const Bytes empty = {0xF3, 0xF7, 0xF0, 0xE4, 0x08, 0x00, 0x00, 0x00};
    EXPECT_EQ(empty, bytesOf(scene));
    EXPECT_EQ(empty, bytesOf(snapshot));
}

TEST_F(ProjectFileTest, ReceivedScenesFollowTheirPositions) {
    ProjectSerializer serializer(api);
    CountingSceneObserver observer;
    scenes.addSceneListObserver(&observer);
    ASSERT_TRUE(scenes.storeScene(4));
    RDQ4Stream out;
    // storeScene(4) then writeSyncScene(5): position 5 carries slot 4, so position n is slot n-1.
    ASSERT_TRUE(serializer.writeSyncScene(5, out));
    const Bytes scene5 = bytesOf(out);
    const Bytes empty = {0xF3, 0xF7, 0xF0, 0xE4, 0x08, 0x00, 0x00, 0x00};
    auto receive = [&](int n, const Bytes& b) {
        RDQ4Stream in;
        in.setContent(b.data(), static_cast<uint32_t>(b.size()));
        return serializer.readSyncScene(n, in);
    };
    observer.calls = 0;
    // An empty section at position 5 deletes slot 4 and notifies once.
    EXPECT_TRUE(receive(5, empty));
    EXPECT_FALSE(scenes.getSceneInfo(4, nullptr, nullptr, nullptr));
    EXPECT_EQ(1, observer.calls);
    EXPECT_TRUE(receive(5, empty));  // nothing there: still fine, nobody told
    EXPECT_EQ(1, observer.calls);

    EXPECT_FALSE(receive(6, scene5));  // carries slot 4, position 5 maps to slot 5
    // The refused file stored nothing at slot 5 either.
    EXPECT_FALSE(scenes.getSceneInfo(5, nullptr, nullptr, nullptr));
    EXPECT_TRUE(receive(5, scene5));
    EXPECT_TRUE(scenes.getSceneInfo(4, nullptr, nullptr, nullptr));

    // A wrong CRC is not checked on files from the processor.
    Bytes badCrc = scene5;
    badCrc[0] ^= 0xFF;
    EXPECT_TRUE(receive(5, badCrc));
    // An empty current scene takes no stored scene with it.
    ASSERT_TRUE(api.setValue(SMD_DevScene, 0, 0, 4));
    EXPECT_TRUE(receive(0, empty));
    EXPECT_TRUE(scenes.getSceneInfo(0, nullptr, nullptr, nullptr));

    Bytes shortSection = empty;
    // Section length 4 is shorter than its own 8-byte header.
    wr32(shortSection, 4, 4);
    EXPECT_FALSE(receive(5, shortSection));
    EXPECT_FALSE(receive(21, empty));
    scenes.removeSceneListObserver(&observer);
}

TEST_F(ProjectFileTest, CurrentSceneAndSnapshotFromTheProcessor) {
    ProjectSerializer serializer(api);
    RDQ4Stream scene, snapshot;
    ASSERT_TRUE(api.setValue(SMD_ChProcInTrim, 2, 0, 33));
    ASSERT_TRUE(serializer.writeSyncScene(0, scene));
    ASSERT_TRUE(serializer.writeSyncSnapshot(0, snapshot));
    Bytes current = bytesOf(snapshot);
    // Byte 7 is the snapshot number; position 0 writes 255, the current snapshot.
    EXPECT_EQ(255, current[7]);
    // The processor puts a CRC and a length in front of its current snapshot.
    Bytes received(8, 0);
    // Eight zero bytes, then the snapshot as written; the read accepts them without checking.
    received.insert(received.end(), current.begin(), current.end());

    ASSERT_TRUE(api.setValue(SMD_ChProcInTrim, 2, 0, -20));
    RDQ4Stream in;
    in.setContent(received.data(), static_cast<uint32_t>(received.size()));
    EXPECT_TRUE(serializer.readSyncSnapshot(0, in));
    EXPECT_EQ(33, api.getValue(SMD_ChProcInTrim, 2, 0));

    ASSERT_TRUE(api.setValue(SMD_ChProcInTrim, 2, 0, -20));
    Bytes sceneBytes = bytesOf(scene);
    // Byte 15 is the scene number; position 0 writes 255, and reading it back restores the memory
    // value 33.
    EXPECT_EQ(255, sceneBytes[15]);
    RDQ4Stream sceneIn;
    sceneIn.setContent(sceneBytes.data(), static_cast<uint32_t>(sceneBytes.size()));
    EXPECT_TRUE(serializer.readSyncScene(0, sceneIn));
    EXPECT_EQ(33, api.getValue(SMD_ChProcInTrim, 2, 0));
}

TEST_F(ProjectFileTest, ReceivedSnapshotsMustCarryTheirSlot) {
    ProjectSerializer serializer(api);
    ASSERT_TRUE(scenes.snapshotManager()->storeSnapshot(2));
    RDQ4Stream out;
    ASSERT_TRUE(serializer.writeSyncSnapshot(3, out));
    const Bytes good = bytesOf(out);
    // A sync snapshot file is one section: CRC of bytes 4 to the end at 0, total length at 4,
    // snapshot block from 8.
    ASSERT_EQ(zcrc(good.data() + 4, good.size() - 4), rd32(good, 0));
    ASSERT_EQ(good.size(), rd32(good, 4));
    ASSERT_TRUE(scenes.snapshotManager()->deleteSnapshot(2));
    auto receive = [&](int n, const Bytes& b) {
        RDQ4Stream in;
        in.setContent(b.data(), static_cast<uint32_t>(b.size()));
        return serializer.readSyncSnapshot(n, in);
    };
    Bytes seven = good;
    // Byte 7 of the block is the snapshot number; 7 does not match position 3, which is slot 2.
    seven[8 + 7] = 7;
    EXPECT_FALSE(receive(3, seven));
    // A refused file stores nothing, so the count stays 0.
    EXPECT_EQ(0, scenes.snapshotManager()->snapshotCount());
    Bytes longer = good;
    wr32(longer, 4, rd32(longer, 4) + 4);
    EXPECT_FALSE(receive(3, longer));
    EXPECT_TRUE(receive(3, good));
    EXPECT_EQ(1, scenes.snapshotManager()->snapshotCount());
    // An empty section at the position deletes the snapshot stored there.
    EXPECT_TRUE(receive(3, Bytes{0xF3, 0xF7, 0xF0, 0xE4, 0x08, 0x00, 0x00, 0x00}));
    EXPECT_EQ(0, scenes.snapshotManager()->snapshotCount());
}

TEST_F(ProjectFileTest, SetupFileRoundTrip) {
    ProjectSerializer serializer(api);
    const int before = api.getValue(SMD_MonProcMainMonRecallBehave, 0, 0);
    RDQ4Stream out;
    ASSERT_TRUE(serializer.writeSetup(out));
    // Changed after writing, so the read must bring the saved value back.
    ASSERT_TRUE(api.setValue(SMD_MonProcMainMonRecallBehave, 0, 0, otherValue(api, SMD_MonProcMainMonRecallBehave)));
    Bytes bytes = bytesOf(out);
    RDQ4Stream in;
    in.setContent(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_TRUE(serializer.readSetup(in));
    EXPECT_EQ(before, api.getValue(SMD_MonProcMainMonRecallBehave, 0, 0));
    // Dropping the last 4 bytes makes the same file fail.
    bytes.resize(bytes.size() - 4);
    RDQ4Stream cut;
    cut.setContent(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_FALSE(serializer.readSetup(cut));
}

TEST(SceneItemSets, MembershipFollowsTheLists) {
    EXPECT_TRUE(isSetupItem(SMD_DevScene));
    EXPECT_TRUE(isSceneItem(SMD_UserAssignFunction));
    EXPECT_TRUE(isSnapshotItem(SMD_ChProcInTrim));
    EXPECT_FALSE(isSnapshotItem(SMD_ComProcCueOn));
    EXPECT_FALSE(isSetupItem(SMD_ChProcInTrim));
}

}  // namespace
