/*
 * Checks which text items have default-label generators and what labels those generators produce.
 * DefaultStringRegistry lists the text items in a fixed order, and generator returns a per-item
 * object or null. Each label call reads other settings through an IMemAPI, here a FakeMemAPI.
 * Numbered labels count from one. The matrix-output labels are derived from the main, cue and SLS
 * bus formats set on that fake API beforehand.
 */
#include "RDQ4/DefaultString.h"

#include "ParameterMemory/SmdItems.h"
#include "PresentationFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

std::string label(IMemAPI* api, int item, int x)
{
    const DefaultString* g = DefaultStringRegistry::generator(item);
    EXPECT_NE(g, nullptr) << item;
    return g ? g->label(api, x, 0) : std::string("<none>");
}

TEST(DefaultStringRegistry, ThirteenTextItemsSomeWithoutGenerator)
{
    const std::vector<int> expected = {
        SMD_ChProcInName,          SMD_MonMtrxMainMonSourceSourceLabel, SMD_MonMtrxCueSourceLabel,
        SMD_InPatchDanteDescript,  SMD_InPatchAnalogDescript,           SMD_InPatchAesDescript,
        SMD_OutPatchDanteDescript, SMD_OutPatchAnalogDescript,          SMD_OutPatchAesDescript,
        SMD_MonMtrxOutLabel,       SMD_SpProcMtrxOutLabel,              SMD_UserAssignLabel,
        SMD_DevNickName,
    };
    // The registry's item order is part of its contract, not only its membership.
    EXPECT_EQ(DefaultStringRegistry::items(), expected);
    const std::set<int> withoutGenerator = {
        SMD_MonMtrxCueSourceLabel, SMD_InPatchDanteDescript, SMD_InPatchAnalogDescript,
        SMD_InPatchAesDescript,    SMD_UserAssignLabel,      SMD_DevNickName,
    };
    int known = 0;
    // The scan reaches past both ends of the item ids. contains must be true only for the 13
    // listed items, and a generator must exist only for the seven listed items not in
    // withoutGenerator.
    for (int item = -5; item <= 205; ++item) {
        const bool listed = std::find(expected.begin(), expected.end(), item) != expected.end();
        EXPECT_EQ(DefaultStringRegistry::contains(item), listed) << item;
        known += DefaultStringRegistry::contains(item);
        const bool hasGenerator = DefaultStringRegistry::generator(item) != nullptr;
        EXPECT_EQ(hasGenerator, listed && withoutGenerator.count(item) == 0) << item;
    }
    // kEntryCount must equal the number of items found, so it cannot drift from the list.
    EXPECT_EQ(known, DefaultStringRegistry::kEntryCount);
    // The two matrix outputs share the algorithm, not the object.
    EXPECT_NE(DefaultStringRegistry::generator(SMD_MonMtrxOutLabel),
              DefaultStringRegistry::generator(SMD_SpProcMtrxOutLabel));
}

TEST(DefaultString, NumberedLabels)
{
    FakeMemAPI api;
    const struct {
        int item, x;
        const char* text;
    } cases[] = {
        {SMD_OutPatchDanteDescript, 63, "Dante Out 64"},
        {SMD_OutPatchDanteDescript, 0, "Dante Out 1"},
        {SMD_ChProcInName, 0, "CH 1"},
        {SMD_ChProcInName, 7, "CH 8"},
        {SMD_MonMtrxMainMonSourceSourceLabel, 7, "Src 8"},
        {SMD_OutPatchAnalogDescript, 7, "Analog Out 8"},
        {SMD_OutPatchAesDescript, 15, "AES Out 16"},
        {SMD_ChProcInName, -1, "CH 0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(label(&api, c.item, c.x), c.text);
}

// Monitor-matrix outputs named after the bus they belong to.
TEST(DefaultString, MatrixOutputsFollowTheBusFormats)
{
    const struct {
        const char* name;
        int main;
        std::vector<int> cues, sls;
        std::vector<const char*> labels;  // outputs 0, 1, 2 ...
    } scenarios[] = {
        {"mixed",
         2,
         {2, 1, 0, 2},
         {2, 0},
         {"MainMonitorOut 1", "MainMonitorOut 2", "Cue 1 L", "Cue 1 R", "Cue 2 (Mono)", "SLS 1 L", "SLS 1 R",
          "Matrix Out 8"}},
        {"first cue none stops the cues",
         2,
         {0, 2},
         {1, 2},
         {"MainMonitorOut 1", "MainMonitorOut 2", "SLS 1 (Mono)", "SLS 2 L", "SLS 2 R", "Matrix Out 6"}},
        {"all main", 32, {2, 2}, {2}, {"MainMonitorOut 1", "MainMonitorOut 2", "MainMonitorOut 3"}},
        {"eight stereo cues",
         4,
         {2, 2, 2, 2, 2, 2, 2, 2},
         {1},
         {"MainMonitorOut 1", "MainMonitorOut 2", "MainMonitorOut 3", "MainMonitorOut 4", "Cue 1 L", "Cue 1 R",
          "Cue 2 L", "Cue 2 R", "Cue 3 L", "Cue 3 R", "Cue 4 L", "Cue 4 R", "Cue 5 L", "Cue 5 R", "Cue 6 L",
          "Cue 6 R", "Cue 7 L", "Cue 7 R", "Cue 8 L", "Cue 8 R", "SLS 1 (Mono)", "Matrix Out 22"}},
    };
    for (const auto& s : scenarios) {
        SCOPED_TRACE(s.name);
        FakeMemAPI api;
        api.set(SMD_MonMtrxMainMonOutFormat, 0, 0, s.main);
        for (size_t i = 0; i < s.cues.size(); ++i)
            api.set(SMD_MonMtrxCueOutFormat, static_cast<int>(i), 0, s.cues[i]);
        for (size_t j = 0; j < s.sls.size(); ++j)
            api.set(SMD_MonMtrxSlsOutFormat, static_cast<int>(j), 0, s.sls[j]);
        for (size_t x = 0; x < s.labels.size(); ++x) {
            EXPECT_EQ(label(&api, SMD_MonMtrxOutLabel, static_cast<int>(x)), s.labels[x]) << "output " << x;
            // Both matrix-output items must produce the same labels from the same formats.
            EXPECT_EQ(label(&api, SMD_SpProcMtrxOutLabel, static_cast<int>(x)), s.labels[x]) << "speaker output " << x;
        }
        if (s.main == 32) {
            EXPECT_EQ(label(&api, SMD_MonMtrxOutLabel, 31), "MainMonitorOut 32");
        }
    }
}

}  // namespace
