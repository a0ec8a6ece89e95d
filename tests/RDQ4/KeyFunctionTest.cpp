/*
 * Drives the user-assignable key slots of RDQ4MemAPI with its real key functions. A word written
 * to SMD_UserAssignFunction at instance x picks the function and its parameter for slot x, a write
 * to kUserAssignableItem at the same x presses (1) or releases (0) the key, and reading that item
 * returns the lamp state. The tests cover each function's target cell, exclusive headphone
 * sources, unconfigured and unknown slots, rebuilding without piling up observer registrations,
 * snapshot recall keys, and keys rebuilt when a scene is recalled.
 */
#include "MemAPIFakes.h"
#include "ParameterMemory/SmdItems.h"
#include "SceneFakes.h"

#include "RDQ4/UAFunction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <typeinfo>

namespace {

// Function number in the upper 16 bits, parameter in the lower, e.g. word(13, 0) is 0xD0000.
// Unlike keyWord in the fakes the parameter is not masked, so it must stay below 0x10000.
int32_t word(int function, int parameter) { return (function << 16) | parameter; }

// One cell at element 0: item address, instance and value.
struct CellValue {
    int item, x, value;
};

class KeyFunctionTest : public ::testing::Test {
protected:
    RDQ4MemAPI api;
    // An ASSERT inside a helper only returns from the helper, so a refused write is reported but
    // the calling test keeps running.
    void set(const std::vector<CellValue>& cells) {
        for (const CellValue& c : cells)
            ASSERT_TRUE(api.setValue(c.item, c.x, 0, c.value)) << c.item << "," << c.x;
    }
};

TEST_F(KeyFunctionTest, EachFunctionWritesItsTargetAndShowsItsLamp) {
    struct Case {
        const char* name;
        int function, parameter;
        std::vector<CellValue> before;
        int press;
        std::vector<CellValue> after;
        int lamp;
    };
    // Each row gives the key word, the cells set first, the value written to the key, the cells
    // expected afterwards and the lamp. Press and release can differ: speaker select with
    // parameter 2 writes 3 on press, and a release clears the cell only when it still holds 3,
    // leaving another speaker's 1 alone.
    const Case cases[] = {
        {"custom function", 1, 2, {{0, 2, 0}}, 1, {{0, 2, 1}}, 1},
        {"headphone source sum", 3, 9, {{14, 0, 0}}, 1, {{14, 0, 1}}, 1},
        {"solo mute on", 4, 5, {{42, 5, 0}}, 1, {{42, 5, 1}}, 1},
        {"solo mute off", 4, 5, {{42, 5, 1}}, 0, {{42, 5, 0}}, 0},
        {"solo mute mode", 5, 0, {{41, 0, 0}}, 1, {{41, 0, 1}}, 1},
        {"speaker select press", 6, 2, {{119, 0, 0}}, 1, {{119, 0, 3}}, 1},
        {"speaker select release of the selected one", 6, 2, {{119, 0, 3}}, 0, {{119, 0, 0}}, 0},
        {"speaker select release of another", 6, 2, {{119, 0, 1}}, 0, {{119, 0, 1}}, 0},
        {"talkback destination", 7, 3, {{69, 3, 0}}, 1, {{69, 3, 1}}, 1},
        {"voice over writes the inverse", 8, 1, {{82, 1, 1}}, 1, {{82, 1, 0}}, 1},
        {"voice over status only shows", 9, 1, {{81, 1, 1}}, 0, {{81, 1, 1}}, 1},
        {"voice over through", 10, 4, {{84, 4, 0}}, 1, {{84, 4, 1}}, 1},
        {"return talkback status only shows", 11, 0, {{85, 0, 0}}, 1, {{85, 0, 0}}, 0},
        {"oscillator source press", 12, 4, {{55, 0, 0}}, 1, {{55, 0, 4}}, 1},
        {"oscillator source release writes nothing", 12, 4, {{55, 0, 1}}, 0, {{55, 0, 1}}, 0},
        {"headphone mute press", 13, 0, {{54, 0, 1}}, 1, {{54, 0, 0}}, 1},
        {"headphone mute release", 13, 0, {{54, 0, 0}}, 0, {{54, 0, 1}}, 0},
        {"cue mute", 14, 3, {{62, 3, 1}}, 1, {{62, 3, 0}}, 1},
        {"SLS mute", 15, 2, {{65, 2, 1}}, 1, {{65, 2, 0}}, 1},
        {"LFE filter ignores its parameter", 16, 7, {{120, 0, 0}}, 1, {{120, 0, 1}}, 1},
        {"LFE trim", 17, 0, {{121, 0, 0}}, 1, {{121, 0, 1}}, 1},
        {"IIR filter change", 19, 0, {{132, 0, 0}}, 1, {{132, 0, 1}}, 1},
        {"generic function", 20, 9, {{191, 9, 0}}, 1, {{191, 9, 1}}, 1},
    };
    // Every row reuses slot 5 on the same api, so each row's before cells must set every cell it
    // later checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set(c.before);
        // Writing the word rebuilds slot 5's function before the key is written.
        ASSERT_TRUE(api.setValue(SMD_UserAssignFunction, 5, 0, word(c.function, c.parameter)));
        EXPECT_TRUE(api.setValue(IMemAPI::kUserAssignableItem, 5, 0, c.press));
        for (const CellValue& a : c.after)
            EXPECT_EQ(a.value, api.getValue(a.item, a.x, 0)) << "item " << a.item << " x " << a.x;
        bool ok = false;
        // ok confirms the slot is configured, separately from the lamp value itself.
        EXPECT_EQ(c.lamp, api.getValue(IMemAPI::kUserAssignableItem, 5, 0, &ok));
        EXPECT_TRUE(ok);
    }
}

TEST_F(KeyFunctionTest, HeadphoneSourcesStayExclusive) {
    struct Case {
        const char* name;
        std::vector<int> on;
        std::vector<int> expectOn;
    };
    // Slot 0 holds headphone source function 2 with parameter 2; each row lists the sources on
    // before the key is written with 0 and those expected on after it.
    const Case cases[] = {
        {"others on: they go, this one stays", {2, 5}, {2}},
        {"only this one on: it goes", {2}, {}},
        {"this one off: nothing written", {5}, {5}},
    };
    // The slot is built once and shared by all rows, since each row resets all eight sources.
    ASSERT_TRUE(api.setValue(SMD_UserAssignFunction, 0, 0, word(2, 2)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several sources on at once exist only while they are summed.
        ASSERT_TRUE(api.setValue(SMD_MonMtrxHpMainMonSourceSum, 0, 0, 1));
        for (int i = 0; i < 8; ++i)
            api.setValue(SMD_MonMtrxHpMainMonSourceSel, i, 0,
                         std::find(c.on.begin(), c.on.end(), i) != c.on.end() ? 1 : 0);
        // Summing goes off again before the key acts; the next loop confirms the selections
        // survived it.
        ASSERT_TRUE(api.setValue(SMD_MonMtrxHpMainMonSourceSum, 0, 0, 0));
        for (int i : c.on)
            ASSERT_EQ(1, api.getValue(SMD_MonMtrxHpMainMonSourceSel, i, 0)) << "source " << i << " before the key";
        // Only the resulting selections are checked, not the return value of the key write.
        api.setValue(IMemAPI::kUserAssignableItem, 0, 0, 0);
        for (int i = 0; i < 8; ++i) {
            const bool expected = std::find(c.expectOn.begin(), c.expectOn.end(), i) != c.expectOn.end();
            EXPECT_EQ(expected ? 1 : 0, api.getValue(SMD_MonMtrxHpMainMonSourceSel, i, 0)) << "source " << i;
        }
    }
}

TEST_F(KeyFunctionTest, SlotsUnknownFunctionsAndRebuilds) {
    // ok starts true so the check proves getValue clears it for a slot that was never configured.
    bool ok = true;
    EXPECT_EQ(0, api.getValue(IMemAPI::kUserAssignableItem, 3, 0, &ok));
    EXPECT_FALSE(ok);  // never configured
    // A key write to an unconfigured slot is refused.
    EXPECT_FALSE(api.setValue(IMemAPI::kUserAssignableItem, 3, 0, 1));

    // Word 0 configures the slot without a function: reads succeed with 0 and keyFunction stays
    // null.
    ASSERT_TRUE(api.setValue(SMD_UserAssignFunction, 3, 0, 0));
    EXPECT_EQ(0, api.getValue(IMemAPI::kUserAssignableItem, 3, 0, &ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(nullptr, api.keyFunction(3));

    // Function numbers past 20 are refused and leave no function in the slot.
    EXPECT_FALSE(api.setValue(SMD_UserAssignFunction, 3, 0, word(21, 0)));
    EXPECT_FALSE(api.setValue(SMD_UserAssignFunction, 3, 0, word(32767, 0)));
    EXPECT_EQ(nullptr, api.keyFunction(3));
    // createKeyFunction builds something for indexes 0 to 19 only, the same count as the accepted
    // word functions 1 to 20.
    for (int f = 0; f < 20; ++f)
        EXPECT_NE(nullptr, createKeyFunction(f, api, 0)) << f;
    EXPECT_EQ(nullptr, createKeyFunction(-1, api, 0));
    EXPECT_EQ(nullptr, createKeyFunction(20, api, 0));

    // Rebuilding with the same word replaces the function; registrations do not pile up.
    RecordingObserver lamp;
    // The lamp observer is registered on the key item before the three rebuilds, so it must
    // survive them.
    api.addObserver(&lamp, IMemAPI::kUserAssignableItem, 3, 0);
    // Three identical words each rebuild the function; if earlier functions stayed registered on
    // their target, one target change would refresh the lamp three times instead of once.
    ASSERT_TRUE(api.setValue(SMD_UserAssignFunction, 3, 0, word(13, 0)));
    ASSERT_TRUE(api.setValue(SMD_UserAssignFunction, 3, 0, word(13, 0)));
    ASSERT_TRUE(api.setValue(SMD_UserAssignFunction, 3, 0, word(13, 0)));
    EXPECT_TRUE(dynamic_cast<UAHeadphoneMute*>(api.keyFunction(3)) != nullptr);
    lamp.calls.clear();
    // Writing 1 minus the current value always changes the headphone target, so exactly one lamp
    // notification is expected.
    ASSERT_TRUE(api.setValue(SMD_MonProcHpOn, 0, 0, 1 - api.getValue(SMD_MonProcHpOn, 0, 0)));
    EXPECT_EQ(1, lamp.countFor(IMemAPI::kUserAssignableItem, 3));
    api.removeObserver(&lamp, IMemAPI::kUserAssignableItem, 3, 0);
}

TEST_F(KeyFunctionTest, SnapshotRecallKeyRecallsAndLights) {
    SceneManager& scenes = *api.getSceneManager();
    const int original = api.getValue(SMD_ChProcInTrim, 0, 0);
    // Snapshot 0 is stored with the original trim, then the trim is moved and the recent snapshot
    // set to -1 so the recall key starts with its lamp off.
    ASSERT_TRUE(scenes.snapshotManager()->storeSnapshot(0));
    ASSERT_TRUE(api.setValue(SMD_ChProcInTrim, 0, 0, otherValue(api, SMD_ChProcInTrim)));
    ASSERT_TRUE(api.setValue(SMD_DevSnapshotRecentNum, 0, 0, -1));
    // Function 18 with parameter 0 recalls snapshot 0 from slot 7.
    ASSERT_TRUE(api.setValue(SMD_UserAssignFunction, 7, 0, word(18, 0)));
    EXPECT_EQ(0, api.getValue(IMemAPI::kUserAssignableItem, 7, 0));

    RecordingObserver lamp;
    api.addObserver(&lamp, IMemAPI::kUserAssignableItem, 7, 0);
    // Pressing the key must bring the trim back and leave the lamp reading 1, with at least one
    // lamp notification on the way.
    EXPECT_TRUE(api.setValue(IMemAPI::kUserAssignableItem, 7, 0, 1));
    EXPECT_EQ(original, api.getValue(SMD_ChProcInTrim, 0, 0));
    EXPECT_EQ(1, api.getValue(IMemAPI::kUserAssignableItem, 7, 0));
    EXPECT_GE(lamp.countFor(IMemAPI::kUserAssignableItem, 7), 1);
    api.removeObserver(&lamp, IMemAPI::kUserAssignableItem, 7, 0);

    // A key recalling a position without snapshot changes nothing.
    ASSERT_TRUE(api.setValue(SMD_UserAssignFunction, 8, 0, word(18, 4)));
    EXPECT_TRUE(api.setValue(IMemAPI::kUserAssignableItem, 8, 0, 1));
    EXPECT_EQ(0, api.getValue(IMemAPI::kUserAssignableItem, 8, 0));
}

TEST_F(KeyFunctionTest, RecalledSceneRebuildsTheKeys) {
    SceneManager& scenes = *api.getSceneManager();
    // The scene stores word (13, 0); slot 2 then gets a different function before the recall.
    ASSERT_TRUE(api.setValue(SMD_UserAssignFunction, 2, 0, word(13, 0)));
    ASSERT_TRUE(scenes.storeScene(0));
    ASSERT_TRUE(api.setValue(SMD_UserAssignFunction, 2, 0, word(14, 1)));
    // Recalling the scene writes the stored word back, which must rebuild slot 2 as a headphone
    // mute key.
    ASSERT_TRUE(scenes.recallScene(0));
    const auto* rebuilt = api.keyFunction(2);
    ASSERT_NE(rebuilt, nullptr);
    // typeid compares exact dynamic types, so a subclass of UAHeadphoneMute would not pass.
    EXPECT_TRUE(typeid(*rebuilt) == typeid(UAHeadphoneMute));
}

}  // namespace
