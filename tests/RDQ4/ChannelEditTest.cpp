// Channel copy, paste and reset through the parameter API.
#include "MemAPIFakes.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/ParamEdit.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Number of elements (second index) of an item, read from the descriptor table.
int elements(int item) {
    return static_cast<int>(smd_elementCount(smd_itemTable[item]));
}

class ChannelEditTest : public ::testing::Test {
protected:
    // A fresh parameter memory for each test, so the values set in one test do not carry into the
    // next.
    RDQ4MemAPI api;

    // Every element of the listed items of one channel, item by item.
    std::vector<std::vector<int>> settings(const int* items, int count, int channel) {
        std::vector<std::vector<int>> all;
        for (int i = 0; i < count; ++i) {
            std::vector<int> v;
            for (int y = 0; y < elements(items[i]); ++y)
                v.push_back(api.getValue(items[i], channel, y));
            all.push_back(v);
        }
        return all;
    }

    // Moves every element of the listed items of a channel off its current value.
    void disturb(const int* items, int count, int channel, int seed) {
        for (int i = 0; i < count; ++i) {
            for (int y = 0; y < elements(items[i]); ++y) {
                // Bounds are read per element, so each element is moved within its own range.
                const int lo = api.getMinimum(items[i], channel, y);
                const int hi = api.getMaximum(items[i], channel, y);
                // Fixed items (hi == lo) are skipped. Otherwise lo + (seed + i + y) mod (hi - lo +
                // 1) stays inside [lo, hi]. For example, lo 0, hi 9, seed 3, i 1, y 2 gives 6.
                // Different seeds give the two channels different values.
                if (hi > lo)
                    api.setValue(items[i], channel, y, lo + (seed + i + y) % (hi - lo + 1));
            }
        }
    }
};

TEST_F(ChannelEditTest, PasteCarriesTheCopyListAndLeavesSourceFaderAndInsertReturn) {
    ChEdit edit(&api);
    disturb(ChEdit::kCopyList, 26, 0, 3);
    // Items left off the copy list. They are disturbed with different seeds on both channels, so a
    // paste that carried them would change channel 5.
    const int kept[] = {80, 112, 113, 154};
    disturb(kept, 4, 0, 1);
    disturb(kept, 4, 5, 2);
    const auto keptOn5 = settings(kept, 4, 5);

    ASSERT_TRUE(edit.copy(0));
    EXPECT_TRUE(edit.hasCopy());
    ASSERT_TRUE(edit.paste(5));
    EXPECT_EQ(settings(ChEdit::kCopyList, 26, 0), settings(ChEdit::kCopyList, 26, 5));
    EXPECT_EQ(keptOn5, settings(kept, 4, 5));
}

TEST_F(ChannelEditTest, RefusedCopiesAndPastesChangeNothing) {
    ChEdit edit(&api);
    disturb(ChEdit::kCopyList, 26, 3, 5);
    const auto before = settings(ChEdit::kCopyList, 26, 3);

    // Nothing copied yet.
    EXPECT_FALSE(edit.hasCopy());
    // With nothing copied, paste fails and writes nothing.
    EXPECT_FALSE(edit.paste(3));
    EXPECT_EQ(before, settings(ChEdit::kCopyList, 26, 3));

    // A copy of a channel that does not exist keeps the buffer it had.
    ASSERT_TRUE(edit.copy(3));
    // Channel 8 is out of range, so the copy fails and the buffer still holds channel 3.
    EXPECT_FALSE(edit.copy(8));
    // The paste to 6 therefore reproduces channel 3's values.
    ASSERT_TRUE(edit.paste(6));
    EXPECT_EQ(before, settings(ChEdit::kCopyList, 26, 6));

    EXPECT_FALSE(edit.paste(8));
    // Pastes to channel 8 and to the largest unsigned value are both refused.
    EXPECT_FALSE(edit.paste(0xFFFFFFFFu));
}

TEST_F(ChannelEditTest, ResetRestoresChannelZerosStartAndTheChannelsName) {
    ChEdit edit(&api);
    // The reference is channel 0 as it stood when the edit object was made. The changes below show
    // that later edits of channel 0 are not used.
    const auto start = settings(ChEdit::kDefaultList, 30, 0);
    const std::string startName = api.getString(SMD_ChProcInName, 2, 0);
    // Later changes of channel 0 do not move the defaults.
    disturb(ChEdit::kDefaultList, 30, 0, 7);
    disturb(ChEdit::kDefaultList, 30, 2, 4);
    ASSERT_TRUE(api.setString(SMD_ChProcInName, 2, 0, "Vocal"));

    ASSERT_TRUE(edit.setDefault(2));
    EXPECT_EQ(start, settings(ChEdit::kDefaultList, 30, 2));
    EXPECT_EQ(startName, api.getString(SMD_ChProcInName, 2, 0));
    // The default name numbers channels from 1, so channel 2 is named "CH 3".
    EXPECT_EQ("CH 3", startName);
}

TEST_F(ChannelEditTest, ResetClearsTheFirstOutputOfEachKindCarryingTheInsertSend) {
    ChEdit edit(&api);
    // The value that stands for channel 2's insert send. The reset looks for it on every output
    // kind.
    const int send2 = 97 + 2;
    struct Out {
        int item, x, value;
    };
    const Out outs[] = {
        {SMD_OutPatchAnalogOutPatch, 1, send2},  {SMD_OutPatchAnalogOutPatch, 4, send2},
        {SMD_OutPatchAesOutPatch, 0, send2},     {SMD_OutPatchDanteOutPatch, 63, send2},
        {SMD_OutPatchDanteOutPatch, 10, 97 + 3}, {SMD_OutPatchAnalogOutPatch, 2, 5},
    };
    for (const Out& o : outs)
        ASSERT_TRUE(api.setValue(o.item, o.x, 0, o.value));

    ASSERT_TRUE(edit.setDefault(2));
    EXPECT_EQ(0, api.getValue(SMD_OutPatchAnalogOutPatch, 1, 0));
    // Analog output 1 is the first analog output carrying the send, so only it is cleared. Output
    // 4 keeps it. AES and Dante each have one carrier, which is cleared.
    EXPECT_EQ(send2, api.getValue(SMD_OutPatchAnalogOutPatch, 4, 0));  // only the first of a kind
    EXPECT_EQ(0, api.getValue(SMD_OutPatchAesOutPatch, 0, 0));
    EXPECT_EQ(0, api.getValue(SMD_OutPatchDanteOutPatch, 63, 0));
    EXPECT_EQ(97 + 3, api.getValue(SMD_OutPatchDanteOutPatch, 10, 0));  // another channel's send
    EXPECT_EQ(5, api.getValue(SMD_OutPatchAnalogOutPatch, 2, 0));
}

// Channel 8's insert-send code is the PFL bus: a reset of "channel 8" must not
// take the PFL bus off the outputs, nor touch anything else.
TEST_F(ChannelEditTest, ResetOfAChannelOutsideTheEightChangesNothing) {
    ChEdit edit(&api);
    const int pfl = 97 + 8;
    ASSERT_TRUE(api.setValue(SMD_OutPatchAnalogOutPatch, 0, 0, pfl));
    ASSERT_TRUE(api.setValue(SMD_OutPatchAesOutPatch, 3, 0, pfl));
    ASSERT_TRUE(api.setValue(SMD_OutPatchDanteOutPatch, 7, 0, pfl));
    disturb(ChEdit::kDefaultList, 30, 7, 2);
    const auto channel7 = settings(ChEdit::kDefaultList, 30, 7);
    RecordingObserver observer;
    // Watching every instance of the three patch items proves that the refused resets write no
    // cell at all, not even the same value.
    for (int item : {SMD_OutPatchAnalogOutPatch, SMD_OutPatchAesOutPatch, SMD_OutPatchDanteOutPatch})
        for (int x = 0; x < 64; ++x)
            api.addObserver(&observer, item, x, 0);

    // Channels 8, 9 and the largest unsigned value are all refused.
    for (unsigned channel : {8u, 9u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(channel);
        EXPECT_FALSE(edit.setDefault(channel));
    }
    EXPECT_EQ(pfl, api.getValue(SMD_OutPatchAnalogOutPatch, 0, 0));
    EXPECT_EQ(pfl, api.getValue(SMD_OutPatchAesOutPatch, 3, 0));
    EXPECT_EQ(pfl, api.getValue(SMD_OutPatchDanteOutPatch, 7, 0));
    EXPECT_EQ(channel7, settings(ChEdit::kDefaultList, 30, 7));
    EXPECT_TRUE(observer.calls.empty());
}

TEST_F(ChannelEditTest, EditsAreForwardedLikeUserEdits) {
    ChEdit edit(&api);
    // Records the (item, channel, element, value) tuples forwarded to the attached device.
    RecordingDevice device;
    disturb(ChEdit::kCopyList, 26, 1, 6);
    ASSERT_TRUE(edit.copy(1));
    // The device is attached only after the copy, so only the paste's writes are recorded.
    api.setDeviceModel(&device);
    ASSERT_TRUE(edit.paste(4));
    // Every changed element was forwarded; the last value sent for each is the pasted one.
    ASSERT_FALSE(device.values.empty());
    std::map<std::pair<int, int>, int> last;
    for (const auto& v : device.values) {
        EXPECT_EQ(4, std::get<1>(v));
        // Keeps the last value per (item, element). That value must match the source channel 1.
        last[{std::get<0>(v), std::get<2>(v)}] = std::get<3>(v);
    }
    for (const auto& cell : last)
        EXPECT_EQ(api.readValue(cell.first.first, 1, cell.first.second, nullptr, false), cell.second);
    device.values.clear();
    // Pasting the same buffer again changes no cell, so nothing is forwarded.
    ASSERT_TRUE(edit.paste(4));
    EXPECT_TRUE(device.values.empty());
    api.setDeviceModel(nullptr);
}

}  // namespace
