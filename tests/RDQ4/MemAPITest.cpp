/*
 * Exercises RDQ4MemAPI as a whole, with the scene library and key-function factory replaced by the
 * recording fakes in SetUp and a RecordingDevice attached when forwarding is checked. The tests
 * follow a write through range checks and clamping, storage, change detection, forwarding,
 * observer notification and the scene library, and also cover limits and defaults, text items,
 * user-assignable keys, permutation tables, dependent-cell renotification, table items, UID lookup
 * and initialize. Observers are only told about instances that really changed, and each changed
 * instance reports every element.
 */
#include "MemAPIFakes.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/ParameterTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

class MemAPITest : public ::testing::Test {
protected:
    RDQ4MemAPI api;
    SceneLibraryLog scenes;
    RecordingDevice device;

    // With the fake factory, word functions 1, 4, 13 and 18 build FakeKeyFunction variants
    // (factory indexes 0, 3, 12 and 17); every other function yields no function.
    void SetUp() override {
        api.setSceneLibrary(std::unique_ptr<IMemAPISceneLibrary>(new RecordingSceneLibrary(&scenes)));
        api.setKeyFunctionFactory(fakeKeyFactory());
    }

    // Reads the stored value of a cell, which for table items differs from getValue: index 136 is
    // stored and read here as 10000.
    int raw(int item, int x = 0, int y = 0) { return api.readValue(item, x, y, nullptr, false); }
};

// ---- value path -------------------------------------------------------------------

TEST_F(MemAPITest, ValuesRoundTripAndBadCellsFail) {
    struct Case {
        const char* name;
        int item, x, y, value;
        bool ok;
        int readBack;
    };
    // Rows give the expected result of the write and the value read back: values past the range
    // are clamped (500 stores 240, -500 stores -240), while bad addresses fail and read 0.
    const Case cases[] = {
        {"scalar in range", SMD_ChProcInTrim, 3, 0, 120, true, 120},
        {"clamped to maximum", SMD_ChProcInTrim, 3, 0, 500, true, 240},
        {"clamped to minimum", SMD_ChProcInTrim, 4, 0, -500, true, -240},
        {"array element", SMD_ChProcInEqGain, 2, 3, -50, true, -50},
        {"instance beyond the group", SMD_ChProcInTrim, 8, 0, 1, false, 0},
        {"element beyond the array", SMD_ChProcInEqGain, 0, 4, 1, false, 0},
        {"negative instance", SMD_ChProcInTrim, -1, 0, 1, false, 0},
        {"negative element", SMD_ChProcInEqGain, 0, -1, 1, false, 0},
        {"no item", IMemAPI::kNoItem, 0, 0, 1, false, 0},
        {"beyond the items", 201, 0, 0, 1, false, 0},
        {"negative item", -5, 0, 0, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.ok, api.setValue(c.item, c.x, c.y, c.value));
        // ok starts opposite to the expectation so the check proves getValue sets it.
        bool ok = !c.ok;
        EXPECT_EQ(c.readBack, api.getValue(c.item, c.x, c.y, &ok));
        EXPECT_EQ(c.ok, ok);
    }
}

TEST_F(MemAPITest, InstanceWordOfAllInstancesIsNotReachable) {
    // The engine reads instance 0xFFFF as "every instance"; through the API it
    // is just an instance that does not exist.
    EXPECT_FALSE(api.setValue(SMD_ChProcInTrim, 0xFFFF, 0, 99));
    // 0x1FFFF has 0xFFFF in its low 16 bits; it is refused too, so cutting the instance to 16 bits
    // would not reach the all-instances word.
    EXPECT_FALSE(api.setValue(SMD_ChProcInTrim, 0xFFFF + 0x10000, 0, 99));
    // None of the eight instances changed, so neither refused write reached a real instance.
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(0, raw(SMD_ChProcInTrim, x));
    bool ok = true;
    api.getValue(SMD_ChProcInTrim, 0xFFFF, 0, &ok);
    EXPECT_FALSE(ok);
}

TEST_F(MemAPITest, ForwardsOnlyChangesWithTheStoredValue) {
    api.setDeviceModel(&device);
    using V = std::tuple<int, int, int, int>;
    EXPECT_TRUE(api.setValue(SMD_ChProcInTrim, 1, 0, 10));
    EXPECT_TRUE(api.setValue(SMD_ChProcInTrim, 1, 0, 10));  // unchanged: not sent
    EXPECT_TRUE(api.setValue(SMD_ChProcInTrim, 1, 0, 999)); // clamped: sent as stored
    EXPECT_FALSE(api.setValue(SMD_ChProcInTrim, 9, 0, 5));  // refused: not sent
    EXPECT_EQ((std::vector<V>{V(SMD_ChProcInTrim, 1, 0, 10), V(SMD_ChProcInTrim, 1, 0, 240)}), device.values);

    device.values.clear();
    // setValueLocal stores without forwarding; with sending disabled a normal setValue still
    // stores but sends nothing.
    EXPECT_TRUE(api.setValueLocal(SMD_ChProcInTrim, 1, 0, 11));
    api.setSendEnabled(false);
    EXPECT_TRUE(api.setValue(SMD_ChProcInTrim, 1, 0, 12));
    EXPECT_TRUE(device.values.empty());
    EXPECT_EQ(12, raw(SMD_ChProcInTrim, 1));

    api.setSendEnabled(true);
    // With no device model a write still succeeds, and the detached device must stay untouched.
    api.setDeviceModel(nullptr);
    EXPECT_TRUE(api.setValue(SMD_ChProcInTrim, 1, 0, 13));
    EXPECT_TRUE(device.values.empty());
}

TEST_F(MemAPITest, WholeInstanceItemsAreForwardedComplete) {
    api.setDeviceModel(&device);
    using V = std::tuple<int, int, int, int>;
    // Effect order: five elements, element 2 with the new value, the rest read back.
    ASSERT_TRUE(api.setValue(SMD_ChProcInEffectOrder, 3, 2, 5));
    // The expected messages are built from storage after the write, so only element 2's value is
    // fixed by the test.
    std::vector<V> expected;
    for (int y = 0; y < 5; ++y)
        expected.emplace_back(SMD_ChProcInEffectOrder, 3, y, raw(SMD_ChProcInEffectOrder, 3, y));
    EXPECT_EQ(5, std::get<3>(expected[2]));
    EXPECT_EQ(expected, device.values);

    device.values.clear();
    // Colour writes also forward all three elements in element order; elements 0 and 2 come from
    // storage, 127 and 255 here.
    ASSERT_TRUE(api.setValue(SMD_UserAssignColor, 7, 1, 10));
    EXPECT_EQ((std::vector<V>{V(SMD_UserAssignColor, 7, 0, 127), V(SMD_UserAssignColor, 7, 1, 10),
                              V(SMD_UserAssignColor, 7, 2, 255)}),
              device.values);
}

// DevScene holds a permutation of 0 to 19 (factory value x at instance x). Writing 5 at instance 2
// swaps with instance 5, which gets 2, both instances are notified, and all 20 entries go to the
// device in instance order.
TEST_F(MemAPITest, IndexTablesStayPermutations) {
    RecordingObserver partner, target;
    api.addObserver(&partner, SMD_DevScene, 5, 0);
    api.addObserver(&target, SMD_DevScene, 2, 0);
    api.setDeviceModel(&device);

    ASSERT_TRUE(api.setValue(SMD_DevScene, 2, 0, 5));
    EXPECT_EQ(5, raw(SMD_DevScene, 2));
    EXPECT_EQ(2, raw(SMD_DevScene, 5));
    EXPECT_EQ(1, target.countFor(SMD_DevScene, 2));
    EXPECT_EQ(1, partner.countFor(SMD_DevScene, 5)); // the swapped partner hears of it too
    // The whole table goes out, in order.
    ASSERT_EQ(20u, device.values.size());
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(std::make_tuple(int(SMD_DevScene), x, 0, raw(SMD_DevScene, x)),
                  device.values[static_cast<std::size_t>(x)]);

    struct Case {
        const char* name;
        int item, x, value;
    };
    // Refused writes on both permutation tables: a value past 19, a negative value, and an
    // instance past 19.
    const Case refused[] = {
        {"value above the library", SMD_DevScene, 3, 20},
        {"negative value", SMD_DevSnapshot, 3, -1},
        {"instance beyond the library", SMD_DevSnapshot, 20, 4},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        device.values.clear();
        EXPECT_FALSE(api.setValue(c.item, c.x, 0, c.value));
        EXPECT_TRUE(device.values.empty());
        std::vector<int> seen;
        for (int x = 0; x < 20; ++x)
            seen.push_back(raw(c.item, x));
        std::sort(seen.begin(), seen.end());
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(x, seen[static_cast<std::size_t>(x)]);
    }

    // Writing the value an instance already holds changes and sends nothing.
    device.values.clear();
    // Instance 4 of DevSnapshot still holds its factory 4, so there is nothing to swap or send.
    EXPECT_TRUE(api.setValue(SMD_DevSnapshot, 4, 0, 4));
    EXPECT_TRUE(device.values.empty());
}

TEST_F(MemAPITest, FormatWritesDropSnapshotsOnlyWhenTheyChangeSomething) {
    struct Case {
        int item, x, newValue;
    };
    // Format items, the speaker process item and the sample rate, each with a value differing from
    // its stored one.
    const Case cases[] = {
        {SMD_MonMtrxMainMonSourceFormat, 0, 2}, {SMD_MonMtrxMainMonOutFormat, 0, 4}, {SMD_MonMtrxCueSourceFormat, 1, 1},
        {SMD_MonMtrxCueOutFormat, 2, 1},        {SMD_MonMtrxSlsOutFormat, 3, 1},     {SMD_SpProcFormat, 0, 2},
        {SMD_SpProcProcess, 1, 0},              {SMD_DevFsInfo, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // All rows share the fixture's log, so it is reset per row.
        scenes = SceneLibraryLog();
        // Rewriting the stored value and a refused write at instance 40 must not reach the
        // library; only the real change afterwards does, once each.
        EXPECT_TRUE(api.setValue(c.item, c.x, 0, raw(c.item, c.x)));
        EXPECT_FALSE(api.setValue(c.item, 40, 0, c.newValue));
        EXPECT_EQ(0, scenes.discardCopied);
        EXPECT_EQ(0, scenes.clearEditSnapshots);

        EXPECT_TRUE(api.setValue(c.item, c.x, 0, c.newValue));
        EXPECT_EQ(1, scenes.discardCopied);
        EXPECT_EQ(1, scenes.clearEditSnapshots);
    }
    // Other items leave the library alone.
    scenes = SceneLibraryLog();
    EXPECT_TRUE(api.setValue(SMD_ChProcInTrim, 0, 0, 7));
    EXPECT_EQ(0, scenes.discardCopied + scenes.clearEditSnapshots);
}

// ---- limits and defaults ------------------------------------------------------------

TEST_F(MemAPITest, LimitsAndDefaultsOfEveryKindOfAddress) {
    struct Case {
        const char* name;
        int item;
        bool ok;
        int minimum, maximum;
        bool defaultOk;
        int defaultValue;
    };
    // A text item has the range 0 to 255 but no default; the key item has the range 0 to 1 and no
    // default; invalid addresses fail with zeros.
    const Case cases[] = {
        {"plain item", SMD_ChProcInTrim, true, -240, 240, true, 0},
        {"text item has no default value", SMD_ChProcInName, true, 0, 255, false, 0},
        {"key item", IMemAPI::kUserAssignableItem, true, 0, 1, false, 0},
        {"no item", IMemAPI::kNoItem, false, 0, 0, false, 0},
        {"negative item", -1, false, 0, 0, false, 0},
        {"very negative item", -2147483647, false, 0, 0, false, 0},
        {"beyond the items", 1000, false, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each ok starts opposite to the expectation so every call must set it.
        bool ok = !c.ok;
        EXPECT_EQ(c.minimum, api.getMinimum(c.item, 0, 0, &ok));
        EXPECT_EQ(c.ok, ok);
        ok = !c.ok;
        EXPECT_EQ(c.maximum, api.getMaximum(c.item, 0, 0, &ok));
        EXPECT_EQ(c.ok, ok);
        ok = !c.defaultOk;
        EXPECT_EQ(c.defaultValue, api.getDefault(c.item, 0, 0, &ok));
        EXPECT_EQ(c.defaultOk, ok);
    }
}

TEST_F(MemAPITest, ResetToDefaultWritesTheFactoryValue) {
    struct Case {
        int item, x, y, factory;
    };
    // Factory values per cell; on DevSnapshot and DevScene the factory value equals the instance
    // number.
    const Case cases[] = {
        {SMD_ChProcInEffectOrder, 0, 0, 1},       {SMD_ChProcInEffectOrder, 5, 4, 5},
        {SMD_ChProcInEqFreq, 0, 0, 1250},         {SMD_ChProcInEqFreq, 2, 3, 63000},
        {SMD_ChProcInEqType, 1, 0, 1},            {SMD_ChProcInEqType, 1, 2, 0},
        {SMD_ChProcInEqType, 1, 3, 1},            {SMD_SpProcMtrxOutEqFreq, 9, 1, 3150},
        {SMD_SpProcMtrxOutEqFreq, 9, 5, 100000},  {SMD_UserAssignColor, 4, 0, 127},
        {SMD_UserAssignColor, 4, 1, 219},         {SMD_DevSnapshot, 7, 0, 7},
        {SMD_DevScene, 19, 0, 19},                {SMD_MonMtrxOutChInfo, 1, 0, 1},
        {SMD_MonMtrxOutChInfo, 2, 0, 0},          {SMD_MonProcMtrxOutMeterOrder, 31, 0, 31},
        {SMD_ChProcInTrim, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << "," << c.x << "," << c.y);
        ASSERT_EQ(c.factory, raw(c.item, c.x, c.y));
        // Move the cell away (index tables through their neighbour), then reset.
        if (c.item == SMD_DevSnapshot || c.item == SMD_DevScene)
            api.setValue(c.item, c.x, c.y, (c.factory + 1) % 20);
        else
            api.writeValue(c.item, c.x, c.y, c.factory == 1 ? 0 : 1, false);
        bool ok = false;
        const int d = api.getDefault(c.item, c.x, c.y, &ok);
        ASSERT_TRUE(ok);
        // The default must be a value setValue turns back into the factory value, which matters
        // for table items whose interface value differs from the stored one.
        ASSERT_TRUE(api.setValue(c.item, c.x, c.y, d));
        EXPECT_EQ(c.factory, raw(c.item, c.x, c.y));
    }
}

// ---- texts --------------------------------------------------------------------------

TEST_F(MemAPITest, TextItems) {
    api.setDeviceModel(&device);
    const std::string seventeen = "ABCDEFGHIJKLMNOPQ";
    // Channel names hold 17 characters; an 18th makes setString fail without storing or sending.
    ASSERT_TRUE(api.setString(SMD_ChProcInName, 0, 0, seventeen));
    bool ok = false;
    EXPECT_EQ(seventeen, api.getString(SMD_ChProcInName, 0, 0, &ok));
    EXPECT_TRUE(ok);

    // Too long: nothing stored and nothing sent.
    device.texts.clear();
    EXPECT_FALSE(api.setString(SMD_ChProcInName, 0, 0, seventeen + "R"));
    EXPECT_EQ(seventeen, api.getString(SMD_ChProcInName, 0, 0));
    EXPECT_TRUE(device.texts.empty());

    // Shorter text clears the tail; a NUL ends the text.
    ASSERT_TRUE(api.setString(SMD_ChProcInName, 0, 0, std::string("Vox\0junk", 8)));
    EXPECT_EQ("Vox", api.getString(SMD_ChProcInName, 0, 0));
    // Elements 3 to 16 are 0 after Vox, one character per element across 17 elements.
    for (int y = 3; y < 17; ++y)
        EXPECT_EQ(0, raw(SMD_ChProcInName, 0, y));
    // One text message is sent, carrying the text cut at the NUL.
    ASSERT_EQ(1u, device.texts.size());
    EXPECT_EQ("Vox", std::get<3>(device.texts[0]));

    // The device nickname takes 26 characters.
    ASSERT_TRUE(api.setString(SMD_DevNickName, 0, 0, std::string(26, 'n')));
    EXPECT_EQ(std::string(26, 'n'), api.getString(SMD_DevNickName, 0, 0));
    // Empty text is a valid write and reads back with ok true.
    ASSERT_TRUE(api.setString(SMD_ChProcInName, 1, 0, ""));
    EXPECT_EQ("", api.getString(SMD_ChProcInName, 1, 0, &ok));
    EXPECT_TRUE(ok);
    // Instances 8 and -1 are outside the eight channel names and are refused.
    EXPECT_FALSE(api.setString(SMD_ChProcInName, 8, 0, "x"));
    EXPECT_FALSE(api.setString(SMD_ChProcInName, -1, 0, "x"));
    api.getString(SMD_ChProcInName, 8, 0, &ok);
    EXPECT_FALSE(ok);
}

TEST_F(MemAPITest, UnchangedTextStillReportsTheInstance) {
    ASSERT_TRUE(api.setString(SMD_UserAssignLabel, 3, 0, "Talk"));
    RecordingObserver o;
    api.addObserver(&o, SMD_UserAssignLabel, 3, 0);
    ASSERT_TRUE(api.setString(SMD_UserAssignLabel, 3, 0, "Talk"));
    // Rewriting the same label still notifies all 17 elements of the instance, unlike an unchanged
    // number, which reports nothing.
    EXPECT_EQ(17, o.countFor(SMD_UserAssignLabel, 3));
}

TEST_F(MemAPITest, NumberItemsAsText) {
    struct Case {
        const char* text;
        bool ok;
        int stored;
    };
    // Text is read from its leading number: a leading space or plus sign is accepted and trailing
    // letters are ignored; no number, empty text and a number too large fail and keep the previous
    // 3, and 500 is clamped to 127.
    const Case cases[] = {
        {"12", true, 12}, {"12abc", true, 12}, {" 7", true, 7}, {"+3", true, 3},
        {"abc", false, 3}, {"", false, 3}, {"99999999999", false, 3}, {"500", true, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.ok, api.setString(SMD_MonProcMainMonOutChOrder, 0, 0, c.text));
        EXPECT_EQ(c.stored, raw(SMD_MonProcMainMonOutChOrder));
    }
    bool ok = false;
    // The text of a number item is its decimal value, here the clamped 127.
    EXPECT_EQ("127", api.getString(SMD_MonProcMainMonOutChOrder, 0, 0, &ok));
    EXPECT_TRUE(ok);
    // Element 1 of a text item is a plain number.
    EXPECT_FALSE(api.isString(SMD_ChProcInName, 0, 1));
    EXPECT_TRUE(api.setString(SMD_ChProcInName, 0, 1, "72"));
    EXPECT_EQ(72, raw(SMD_ChProcInName, 0, 1));
}

TEST_F(MemAPITest, DefaultTextOfATextItemWithoutLabel) {
    bool ok = true;
    EXPECT_EQ("0", api.getDefaultString(SMD_MonMtrxCueSourceLabel, 0, 0, &ok));
    EXPECT_FALSE(ok);
}

// ---- user-assignable keys -------------------------------------------------------------

TEST_F(MemAPITest, KeysRunThroughItem200) {
    bool ok = true;
    // Never configured: no slot, reads and writes fail.
    EXPECT_FALSE(api.setValue(IMemAPI::kUserAssignableItem, 4, 0, 1));
    EXPECT_EQ(0, api.getValue(IMemAPI::kUserAssignableItem, 4, 0, &ok));
    EXPECT_FALSE(ok);

    // Word 0: configured without function.
    ASSERT_TRUE(api.setValue(SMD_UserAssignFunction, 4, 0, 0));
    EXPECT_EQ(0, api.getValue(IMemAPI::kUserAssignableItem, 4, 0, &ok));
    EXPECT_TRUE(ok);
    // A key write without a function still succeeds.
    EXPECT_TRUE(api.setValue(IMemAPI::kUserAssignableItem, 4, 0, 1));

    // Function 1 with parameter 3 writes SMD_MonMtrxMainMonSourceSel at
    // instance 3.
    ASSERT_TRUE(api.setValue(SMD_UserAssignFunction, 4, 0, keyWord(1, 3)));
    // The fresh function reads its untouched target, item 0 at instance 3, so the lamp is 0.
    EXPECT_EQ(0, api.getValue(IMemAPI::kUserAssignableItem, 4, 0));
    // The press writes 1 to that target, and the lamp then reads 1 from it.
    EXPECT_TRUE(api.setValue(IMemAPI::kUserAssignableItem, 4, 0, 1));
    EXPECT_EQ(1, raw(SMD_MonMtrxMainMonSourceSel, 3));
    EXPECT_EQ(1, api.getValue(IMemAPI::kUserAssignableItem, 4, 0, &ok));
    EXPECT_TRUE(ok);
}

TEST_F(MemAPITest, UnknownKeyFunctionsFailButKeepTheWord) {
    for (int function : {21, 32767}) {
        SCOPED_TRACE(function);
        // The refused word is still stored and the slot exists, only without a function.
        EXPECT_FALSE(api.setValue(SMD_UserAssignFunction, 2, 0, keyWord(function, 0)));
        EXPECT_EQ(keyWord(function, 0), raw(SMD_UserAssignFunction, 2));
        EXPECT_TRUE(api.hasKeySlot(2));
        EXPECT_EQ(nullptr, api.keyFunction(2));
    }
}

TEST_F(MemAPITest, RebuildingAKeyReplacesItsFunction) {
    ASSERT_TRUE(api.setValue(SMD_UserAssignFunction, 0, 0, keyWord(13, 0)));
    IKeyFunction* first = api.keyFunction(0);
    ASSERT_NE(nullptr, first);
    // alive counts living FakeKeyFunction objects; still 1 after the rebuild means the old
    // function was destroyed.
    EXPECT_EQ(1, FakeKeyFunction::alive);
    ASSERT_TRUE(api.setValue(SMD_UserAssignFunction, 0, 0, keyWord(13, 0)));
    EXPECT_EQ(1, FakeKeyFunction::alive);

    // One registration on the target, so one lamp refresh per change.
    RecordingObserver lamp;
    api.addObserver(&lamp, IMemAPI::kUserAssignableItem, 0, 0);
    // The single refresh depends on this being a real change of the headphone target.
    ASSERT_TRUE(api.setValue(SMD_MonProcHpOn, 0, 0, 0));
    EXPECT_EQ(1, lamp.countFor(IMemAPI::kUserAssignableItem, 0));

    // initialize destroys every key function and removes the slots.
    ASSERT_TRUE(api.initialize());
    EXPECT_EQ(0, FakeKeyFunction::alive);
    EXPECT_FALSE(api.hasKeySlot(0));
}

TEST_F(MemAPITest, KeyLampsFollowTheirClassAndTheRecentSnapshot) {
    // Slots 0 and 1 share the FakeKeyFunction class on item 0, slot 2 is the separate FakeSoloKey
    // class and slot 3 recalls snapshot 2.
    ASSERT_TRUE(api.setValue(SMD_UserAssignFunction, 0, 0, keyWord(1, 0)));
    ASSERT_TRUE(api.setValue(SMD_UserAssignFunction, 1, 0, keyWord(1, 1)));
    ASSERT_TRUE(api.setValue(SMD_UserAssignFunction, 2, 0, keyWord(4, 0)));
    ASSERT_TRUE(api.setValue(SMD_UserAssignFunction, 3, 0, keyWord(18, 2)));
    RecordingObserver lamps;
    for (int k = 0; k < 4; ++k)
        api.addObserver(&lamps, IMemAPI::kUserAssignableItem, k, 0);

    // Any key of the class whose target changed is redrawn (the snapshot
    // already differs, so the recall keys stay as they are).
    api.setSnapshotModified(true);
    lamps.calls.clear();
    // Slot 0 watches instance 0, yet it is redrawn with slot 1 because the refresh covers every
    // key of the changed function's class; the solo and recall keys are not.
    ASSERT_TRUE(api.setValue(SMD_MonMtrxMainMonSourceSel, 1, 0, 1));
    EXPECT_EQ(1, lamps.countFor(IMemAPI::kUserAssignableItem, 0));
    EXPECT_EQ(1, lamps.countFor(IMemAPI::kUserAssignableItem, 1));
    EXPECT_EQ(0, lamps.countFor(IMemAPI::kUserAssignableItem, 2));
    EXPECT_EQ(0, lamps.countFor(IMemAPI::kUserAssignableItem, 3));

    // The recent snapshot redraws the recall keys.
    lamps.calls.clear();
    // The recall key is redrawn although 3 is not its parameter 2; the other classes stay quiet.
    ASSERT_TRUE(api.setValue(SMD_DevSnapshotRecentNum, 0, 0, 3));
    EXPECT_EQ(1, lamps.countFor(IMemAPI::kUserAssignableItem, 3));
    EXPECT_EQ(0, lamps.countFor(IMemAPI::kUserAssignableItem, 0) +
                     lamps.countFor(IMemAPI::kUserAssignableItem, 2));

    // The first change of snapshot contents after a recall redraws them once.
    api.setSnapshotModified(false);
    lamps.calls.clear();
    // Two EQ changes set snapshotModified, and only the first, which flips the flag, redraws the
    // recall key.
    ASSERT_TRUE(api.setValue(SMD_ChProcInEqGain, 0, 0, 5));
    ASSERT_TRUE(api.setValue(SMD_ChProcInEqGain, 0, 0, 6));
    EXPECT_TRUE(api.isSnapshotModified());
    EXPECT_EQ(1, lamps.countFor(IMemAPI::kUserAssignableItem, 3));
}

// ---- change scan ------------------------------------------------------------------------

TEST_F(MemAPITest, ObserversHearEveryElementOfTheChangedInstance) {
    RecordingObserver o, twice, other;
    api.addObserver(&o, SMD_ChProcInEqGain, 2, 3); // y is not part of a registration
    api.addObserver(&twice, SMD_ChProcInEqGain, 2, 0);
    api.addObserver(&twice, SMD_ChProcInEqGain, 2, 0);
    api.addObserver(&other, SMD_ChProcInEqGain, 3, 0);

    // One element change notifies every registration on instance 2 with all four elements.
    ASSERT_TRUE(api.setValue(SMD_ChProcInEqGain, 2, 1, 40));
    EXPECT_EQ((std::vector<Cell>{Cell(SMD_ChProcInEqGain, 2, 0), Cell(SMD_ChProcInEqGain, 2, 1),
                                 Cell(SMD_ChProcInEqGain, 2, 2), Cell(SMD_ChProcInEqGain, 2, 3)}),
              o.calls);
    // Two registrations of the same observer are both kept, so it hears 8 calls.
    EXPECT_EQ(8, twice.countFor(SMD_ChProcInEqGain, 2));
    EXPECT_TRUE(other.calls.empty());

    // An unchanged write reports nothing.
    o.calls.clear();
    ASSERT_TRUE(api.setValue(SMD_ChProcInEqGain, 2, 1, 40));
    EXPECT_TRUE(o.calls.empty());

    // Each removal drops one registration: 4 calls after the first, none left after the second,
    // and a third returns false.
    EXPECT_TRUE(api.removeObserver(&twice, SMD_ChProcInEqGain, 2, 0));
    twice.calls.clear();
    ASSERT_TRUE(api.setValue(SMD_ChProcInEqGain, 2, 1, 41));
    EXPECT_EQ(4, twice.countFor(SMD_ChProcInEqGain, 2));
    EXPECT_TRUE(api.removeObserver(&twice, SMD_ChProcInEqGain, 2, 0));
    EXPECT_FALSE(api.removeObserver(&twice, SMD_ChProcInEqGain, 2, 0));
    // Removing a registration that was never made also returns false.
    EXPECT_FALSE(api.removeObserver(&o, SMD_ChProcInEqFreq, 2, 0));
}

TEST_F(MemAPITest, ModifiedAndSnapshotModifiedFlags) {
    struct Case {
        const char* name;
        int item, x, value;
        bool modified, snapshotModified;
    };
    // Each row names an item and whether a change counts as unsaved setup (modified) and as a
    // change of snapshot contents (snapshotModified).
    const Case cases[] = {
        {"channel EQ is saved and in snapshots", SMD_ChProcInEqGain, 0, 12, true, true},
        {"recall behaviour is setup only", SMD_MonProcMainMonRecallBehave, 0, 1, true, false},
        {"cough switch is momentary", SMD_ChProcInCoughOn, 0, 0, false, false},
        {"network mode is not saved", SMD_DevIpSelectMode, 0, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both flags are reset per row so each row is judged on its own write.
        api.clearModified();
        api.setSnapshotModified(false);
        ASSERT_TRUE(api.setValue(c.item, c.x, 0, c.value));
        EXPECT_EQ(c.modified, api.isModified());
        EXPECT_EQ(c.snapshotModified, api.isSnapshotModified());
    }
}

TEST_F(MemAPITest, DependentCellsAreRenotified) {
    // Patch cells showing various sources.
    ASSERT_TRUE(api.setValue(SMD_OutPatchDanteOutPatch, 5, 0, 100)); // insert send of channel 4
    ASSERT_TRUE(api.setValue(SMD_OutPatchAesOutPatch, 2, 0, 97));  // insert send of channel 1
    ASSERT_TRUE(api.setValue(SMD_OutPatchAnalogOutPatch, 1, 0, 10));  // AES input 2
    ASSERT_TRUE(api.setValue(SMD_OutPatchDanteOutPatch, 7, 0, 90));  // channel 2 output
    ASSERT_TRUE(api.setValue(SMD_SpProcMtrxInInPatch, 3, 0, 150)); // monitor-matrix output 7
    ASSERT_TRUE(api.setValue(SMD_ChProcInInPatch, 6, 0, 30));  // Dante input 6
    RecordingObserver o;
    // The patch cells set above plus the SPL offset; each case must notify exactly the cells its
    // change renames or recomputes.
    const Cell watched[] = {Cell(SMD_OutPatchDanteOutPatch, 5, 0),  Cell(SMD_OutPatchAesOutPatch, 2, 0),
                            Cell(SMD_OutPatchAnalogOutPatch, 1, 0), Cell(SMD_OutPatchDanteOutPatch, 7, 0),
                            Cell(SMD_SpProcMtrxInInPatch, 3, 0),    Cell(SMD_ChProcInInPatch, 6, 0),
                            Cell(SMD_MonProcMainMonSplOffsetLevel, 0, 0)};
    for (const Cell& c : watched)
        api.addObserver(&o, std::get<0>(c), std::get<1>(c), 0);
    // Heard means at least one notification, whatever its count.
    auto heard = [&o](int item, int x) { return o.countFor(item, x) > 0; };

    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<std::pair<int, int>> expected;
    };
    const Case cases[] = {
        {"analog output label names the insert sends",
         [&] { api.setString(SMD_OutPatchAnalogDescript, 0, 0, "Out"); },
         {{SMD_OutPatchDanteOutPatch, 5}, {SMD_OutPatchAesOutPatch, 2}}},
        {"channel name names the channel outputs",
         [&] { api.setString(SMD_ChProcInName, 1, 0, "Vox"); }, {{SMD_OutPatchDanteOutPatch, 7}}},
        {"Dante input label",
         [&] { api.setString(SMD_InPatchDanteDescript, 5, 0, "Mic"); }, {{SMD_ChProcInInPatch, 6}}},
        {"cue format renames matrix outputs",
         [&] { api.setValue(SMD_MonMtrxCueOutFormat, 0, 0, 1); }, {{SMD_SpProcMtrxInInPatch, 3}}},
        {"monitor level moves the SPL offset",
         [&] { api.writeValue(SMD_MonProcMainMonOutLevel, 0, 0, -100, false); },
         {{SMD_MonProcMainMonSplOffsetLevel, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        o.calls.clear();
        c.change();
        for (const Cell& w : watched) {
            const std::pair<int, int> cell(std::get<0>(w), std::get<1>(w));
            const bool expected =
                std::find(c.expected.begin(), c.expected.end(), cell) != c.expected.end();
            EXPECT_EQ(expected, heard(cell.first, cell.second)) << cell.first << "," << cell.second;
        }
    }
    // Once per scan, however many cells of the patch changed with it.
    o.calls.clear();
    // Cue format 2 differs from the 1 written in the cases, so this is a real change.
    ASSERT_TRUE(api.setValue(SMD_MonMtrxCueOutFormat, 0, 0, 2));
    EXPECT_EQ(1, o.countFor(SMD_SpProcMtrxInInPatch, 3));
}

TEST_F(MemAPITest, SampleRateAndLfeTrimRenotifyTheirDisplays) {
    // Input types 2 and 1 at instances 4 and 9 set up the LFE trim check below.
    ASSERT_TRUE(api.setValue(SMD_SpProcMtrxInType, 4, 0, 2));
    ASSERT_TRUE(api.setValue(SMD_SpProcMtrxInType, 9, 0, 1));
    RecordingObserver o;
    for (int x = 0; x < 32; ++x) {
        api.addObserver(&o, SMD_SpProcMtrxOutDelay, x, 0);
        api.addObserver(&o, SMD_SpProcMtrxInTrim, x, 0);
    }
    // A sample-rate change renotifies the delay of all 32 matrix outputs, once each.
    ASSERT_TRUE(api.setValue(SMD_DevFsInfo, 0, 0, 2));
    for (int x = 0; x < 32; ++x)
        EXPECT_EQ(1, o.countFor(SMD_SpProcMtrxOutDelay, x));

    o.calls.clear();
    ASSERT_TRUE(api.setValue(SMD_SpProcLfeTrim, 0, 0, 30));
    // Instance 4 (type 2) is renotified by the LFE trim and instance 9 (type 1) is not.
    EXPECT_EQ(1, o.countFor(SMD_SpProcMtrxInTrim, 4));
    EXPECT_EQ(0, o.countFor(SMD_SpProcMtrxInTrim, 9));
}

TEST_F(MemAPITest, SceneLibraryHearsEveryNotifiedItem) {
    ASSERT_TRUE(api.setValue(SMD_DevSnapshot, 0, 0, 3));
    // The DevSnapshot write must appear among the addresses passed to the library's itemChanged.
    EXPECT_NE(scenes.itemsChanged.end(),
              std::find(scenes.itemsChanged.begin(), scenes.itemsChanged.end(), SMD_DevSnapshot));
}

// ---- registry ---------------------------------------------------------------------------

struct SelfRemover : IMemAPIValueObserver {
    RDQ4MemAPI* api;
    IMemAPIValueObserver* victim = nullptr;
    IMemAPIValueObserver* newcomer = nullptr;
    int calls = 0;
    // On the element 1 notification it removes itself or the victim, and may add a newcomer, while
    // the API is still walking the observers.
    void updateValue(int address, int x, int y) override {
        ++calls;
        if (y == 1) {
            api->removeObserver(victim ? victim : this, address, x, 0);
            if (newcomer)
                api->addObserver(newcomer, address, x, 0);
        }
    }
};

TEST_F(MemAPITest, ObserversMayChangeRegistrationsFromInsideACall) {
    SelfRemover self;
    self.api = &api;
    RecordingObserver after;
    // self registers before after, so it runs first and removes itself during its second call.
    api.addObserver(&self, SMD_ChProcInEqGain, 0, 0);
    api.addObserver(&after, SMD_ChProcInEqGain, 0, 0);
    ASSERT_TRUE(api.setValue(SMD_ChProcInEqGain, 0, 0, 3));
    EXPECT_EQ(2, self.calls);                  // stopped after removing itself
    EXPECT_EQ(4, after.countFor(SMD_ChProcInEqGain, 0));       // the others go on

    SelfRemover remover;
    remover.api = &api;
    RecordingObserver victim, newcomer;
    remover.victim = &victim;
    remover.newcomer = &newcomer;
    api.addObserver(&remover, SMD_ChProcInEqGain, 1, 0);
    api.addObserver(&victim, SMD_ChProcInEqGain, 1, 0);
    ASSERT_TRUE(api.setValue(SMD_ChProcInEqGain, 1, 0, 20));
    EXPECT_TRUE(victim.calls.empty());    // removed before its turn
    EXPECT_TRUE(newcomer.calls.empty());  // added during the walk: heard next time
    ASSERT_TRUE(api.setValue(SMD_ChProcInEqGain, 1, 0, 30));
    EXPECT_EQ(4, newcomer.countFor(SMD_ChProcInEqGain, 1));
}

}  // namespace

namespace {

TEST_F(MemAPITest, TableItemsCrossTheInterfaceAsIndexes) {
    // The table item stores raw 10000 for index 136, getValue returns the index, and the limits
    // are the index range 0 to 240.
    ASSERT_TRUE(api.setValue(SMD_ChProcInFilterHpfFreq, 2, 0, 136));
    EXPECT_EQ(10000, raw(SMD_ChProcInFilterHpfFreq, 2));
    EXPECT_EQ(136, api.getValue(SMD_ChProcInFilterHpfFreq, 2, 0));
    EXPECT_EQ("1.00k", api.getString(SMD_ChProcInFilterHpfFreq, 2, 0)); // texts come from the raw value
    EXPECT_EQ(240, api.getMaximum(SMD_ChProcInFilterHpfFreq, 2, 0));
    EXPECT_EQ(0, api.getMinimum(SMD_ChProcInFilterHpfFreq, 2, 0));

    // A typed value is snapped to the nearest step and stored raw.
    ASSERT_TRUE(api.setString(SMD_ChProcInFilterHpfFreq, 2, 0, "1.016k"));
    // 1.015k is the midpoint of raw 10000 and 10300 and snaps to the lower step; 1.016k goes to
    // the upper one.
    EXPECT_EQ(10300, raw(SMD_ChProcInFilterHpfFreq, 2));
    ASSERT_TRUE(api.setString(SMD_ChProcInFilterHpfFreq, 2, 0, "1.015k"));
    EXPECT_EQ(10000, raw(SMD_ChProcInFilterHpfFreq, 2));

    // The recent snapshot: index -1 is "none".
    EXPECT_EQ(-1, api.getValue(SMD_DevSnapshotRecentNum, 0, 0));
    // The stored value is one more than the index: 4 stores 5.
    ASSERT_TRUE(api.setValue(SMD_DevSnapshotRecentNum, 0, 0, 4));
    EXPECT_EQ(5, raw(SMD_DevSnapshotRecentNum));
}

TEST_F(MemAPITest, EveryTableDefaultIsTheFactoryValue) {
    std::vector<uint8_t> image(smd_imageSize());
    // factory is an SmdMemory over its own buffer, used only to query the factory value of each
    // element at instance 0.
    SmdMemory factory(smd_imageBase(), image.data(), smd_imageSize(), 0);
    for (int item : ParameterTableRegistry::items()) {
        const int elements = static_cast<int>(smd_elementCount(smd_itemTable[item]));
        for (int y = 0; y < elements; ++y) {
            SCOPED_TRACE(testing::Message() << item << "," << y);
            bool ok = false;
            // For each table item and element, the default index must write back exactly the
            // factory raw value.
            int32_t v = api.getDefault(item, 0, y, &ok);
            ASSERT_TRUE(ok);
            ASSERT_TRUE(api.setValue(item, 0, y, v));
            int32_t expected = 0;
            ASSERT_GE(factory.query(SMD_QUERY_VALUE, static_cast<uint32_t>(y), &expected, smd_item(item), 0), 0);
            EXPECT_EQ(expected, raw(item, 0, y));
        }
    }
}

TEST_F(MemAPITest, DefaultTexts) {
    bool ok = false;
    // Default names carry the instance number plus one: instance 2 gives CH 3, instance 63 gives
    // Dante Out 64.
    EXPECT_EQ("CH 3", api.getDefaultString(SMD_ChProcInName, 2, 0, &ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ("Dante Out 64", api.getDefaultString(SMD_OutPatchDanteDescript, 63, 0, &ok));
    EXPECT_TRUE(ok);
    // A number item: the default's text.
    EXPECT_EQ("0.0", api.getDefaultString(SMD_ChProcInTrim, 0, 0, &ok));
    EXPECT_TRUE(ok);
}

TEST_F(MemAPITest, UidsNameEveryAddress) {
    EXPECT_EQ(SMD_DevScene, api.getAddress("SMD_ITEM_UID_DevScene"));
    // The key item has its own name without the SMD prefix; unknown names give -1 and unknown
    // addresses an empty name.
    EXPECT_EQ(IMemAPI::kUserAssignableItem, api.getAddress("ITEM_UID_UserAssignable"));
    EXPECT_EQ(-1, api.getAddress(""));
    EXPECT_EQ("", api.getAddressName(IMemAPI::kNoItem));
    EXPECT_EQ("", api.getAddressName(-1));
    EXPECT_TRUE(api.isReadOnly(SMD_MonMtrxAssDimCategoryInfo, 31, 35));
    EXPECT_FALSE(api.isReadOnly(SMD_MonMtrxStripSelectLRMono, 0, 0));
}

}  // namespace

namespace {

TEST_F(MemAPITest, InitializeRestoresTheFactorySettings) {
    ASSERT_FALSE(api.defaultImage().empty());
    ASSERT_TRUE(api.setValue(SMD_ChProcInTrim, 3, 0, 100));
    ASSERT_TRUE(api.setString(SMD_ChProcInName, 0, 0, "Kick"));
    ASSERT_TRUE(api.setValue(SMD_DevScene, 2, 0, 5));
    ASSERT_TRUE(api.setValue(SMD_UserAssignFunction, 0, 0, keyWord(13, 0)));
    RecordingObserver o;
    api.addObserver(&o, SMD_ChProcInTrim, 3, 0);
    api.addObserver(&o, SMD_ChProcInName, 0, 0);

    // initialize restores factory values and notifies the changed instances (one for the trim, 17
    // for the name), clears scenes and edit snapshots, removes key slots and clears both flags.
    ASSERT_TRUE(api.initialize());
    EXPECT_EQ(0, raw(SMD_ChProcInTrim, 3));
    EXPECT_EQ("CH 1", api.getString(SMD_ChProcInName, 0, 0));
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(x, raw(SMD_DevScene, x));
    EXPECT_EQ(1, o.countFor(SMD_ChProcInTrim, 3));
    EXPECT_EQ(17, o.countFor(SMD_ChProcInName, 0));
    EXPECT_EQ(1, scenes.clearScenes);
    EXPECT_EQ(1, scenes.clearEditSnapshots);
    EXPECT_FALSE(api.hasKeySlot(0));
    EXPECT_FALSE(api.isModified());
    EXPECT_FALSE(api.isSnapshotModified());

    // Observers stay registered.
    o.calls.clear();
    // The observers registered before initialize still hear this change.
    ASSERT_TRUE(api.setValue(SMD_ChProcInTrim, 3, 0, 1));
    EXPECT_EQ(1, o.countFor(SMD_ChProcInTrim, 3));
}

TEST_F(MemAPITest, MonitorLevelCountsAsUnsavedThroughItsRecallCopy) {
    // The monitor level itself is in no stored set, but its rule copies it into
    // SMD_MonProcMainMonOutLevelForRecall, which scenes store.
    api.clearModified();
    // The modified flag comes from the copy into the recall item, not from the level item itself.
    ASSERT_TRUE(api.writeValue(SMD_MonProcMainMonOutLevel, 0, 0, -100, false));
    EXPECT_EQ(-100, raw(SMD_MonProcMainMonOutLevelForRecall));
    EXPECT_TRUE(api.isModified());
}

}  // namespace
