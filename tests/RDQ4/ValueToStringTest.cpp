/*
 * Checks the value text converters through their registry: toText turns a stored integer into
 * display text and fromText parses typed text back, family by family, with a FakeMemAPI answering
 * the other parameters some converters read. Each parameterised test runs once in the C locale and
 * once under a comma-decimal C library locale, so the locale must change no result. Further tests
 * check that every registered item maps to the expected converter class, that the VTSPart items
 * share one converter per divisor, and that two threads converting at once do not disturb each
 * other's index arguments.
 */
#include "RDQ4/ValueToString.h"

#include "ParameterMemory/SmdItems.h"
#include "PresentationFakes.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <optional>
#include <ostream>
#include <thread>
#include <typeinfo>
#include <vector>

namespace {

// One formatting case; x and y are the two index arguments passed to toText and stay 0 unless a
// case needs them.
struct ToText {
    int item;
    int32_t value;
    const char* text;
    int x = 0;
    int y = 0;
};

// One parsing case; the expected value is checked even when ok is false, and the failing cases
// here expect 0.
struct FromText {
    int item;
    const char* text;
    int32_t value;
    bool ok;
    int x = 0;
    int y = 0;
};

// Every family runs twice: in the C locale and with the whole C library in a
// comma-decimal locale, as Qt leaves it for a German user.
enum class NumericLocale { C, Comma };

// Gives test output the name of the locale instead of the enum's raw bytes.
void PrintTo(NumericLocale locale, std::ostream* os)
{
    *os << (locale == NumericLocale::C ? "C locale" : "comma-decimal locale");
}

class ValueText : public ::testing::TestWithParam<NumericLocale> {
protected:
    // With a comma locale the test is asserted to stop if the locale could not be set, instead of
    // running the C locale a second time under the wrong name.
    void SetUp() override
    {
        if (GetParam() == NumericLocale::Comma) {
            locale_.emplace();
            ASSERT_TRUE(locale_->ok());
        }
    }
    void TearDown() override { locale_.reset(); }

    void check(const std::vector<ToText>& cases)
    {
        for (const ToText& c : cases)
            EXPECT_EQ(ValueToStringRegistry::toText(c.item, c.value, &api, c.x, c.y), c.text)
                << "item " << c.item << " value " << c.value << " x " << c.x << " y " << c.y;
    }
    void check(const std::vector<FromText>& cases)
    {
        for (const FromText& c : cases) {
            // The flag starts at the opposite of the expected result, so a converter that never
            // writes it fails both ways.
            bool ok = !c.ok;
            const int32_t v = ValueToStringRegistry::fromText(c.item, c.text, &api, c.x, c.y, &ok);
            EXPECT_EQ(ok, c.ok) << "item " << c.item << " text \"" << c.text << '"';
            EXPECT_EQ(v, c.value) << "item " << c.item << " text \"" << c.text << '"';
            // A null flag is allowed.
            EXPECT_EQ(ValueToStringRegistry::fromText(c.item, c.text, &api, c.x, c.y, nullptr), c.value);
        }
    }

    // Created anew for each test, so the values a test sets with set, setRange or setText do not
    // reach the next test.
    FakeMemAPI api;

private:
    std::optional<CommaDecimalLocale> locale_;
};

// The name generator makes the instances end in C and Comma.
INSTANTIATE_TEST_SUITE_P(Locales, ValueText, ::testing::Values(NumericLocale::C, NumericLocale::Comma),
                         [](const auto& info) { return info.param == NumericLocale::C ? "C" : "Comma"; });

TEST_P(ValueText, LevelsAndFixedPointNumbers)
{
    // Levels are stored in tenths, so 120 shows "12.0" and -5 shows "-0.5"; -1351 and anything
    // lower, INT_MIN included, show "-oo". Other items use hundredths (5000 as "50.00") or
    // thousandths (3148 as "3.148"); the threshold -2450 shows with one decimal as "-24.5".
    check(std::vector<ToText>{
        {SMD_ChProcInFaderLevel, -1351, "-oo"}, {SMD_ChProcInFaderLevel, -1350, "-135.0"},
        {SMD_ChProcInFaderLevel, 120, "12.0"}, {SMD_ChProcInFaderLevel, 0, "0.0"}, {SMD_ChProcInFaderLevel, -5, "-0.5"},
        {SMD_ChProcInFaderLevel, INT_MIN, "-oo"}, {SMD_MonProcMainMonOutLevel, -2000, "-oo"},
        {SMD_MonMtrxMatrxinMixLevel, 60, "6.0"}, {SMD_ChProcInTrim, 125, "12.5"}, {SMD_ChProcInTrim, -125, "-12.5"},
        {SMD_MonProcMainMonLipSyncDly, 5000, "50.00"}, {SMD_MonProcMainMonLipSyncDly, -1, "-0.01"},
        {SMD_MonProcMainMonLipSyncDlyExt, 7, "0.07"}, {SMD_ChProcInCompAttack, 3148, "3.148"},
        {SMD_ChProcInCompAttack, 80000, "80.000"}, {SMD_MonProcMainMonMonoAssignDim, -200, "-20.0"},
        {SMD_ChProcInCompThreshold, -2450, "-24.5"}, {SMD_ChProcInCompThreshold, 0, "0.0"},
        {SMD_ChProcInEqQPeak, 1400, "1.40"}, {SMD_SpProcMtrxOutEqQNotch, 63000, "63.00"},
        {SMD_ChProcInEqQPeak, 125, "0.12"},  // printf rounding of an exact tie: to even
    });
    // Parsing rounds halves away from zero: "3.25" is 32.5 tenths and gives 33, "-3.25" gives -33.
    // A comma ends the number in both locales, so "12,5" reads 12 and gives 120. Text after the
    // number is ignored ("12dB"), but a leading space before "-oo" fails.
    check(std::vector<FromText>{
        {SMD_ChProcInFaderLevel, "-INF", -1351, true}, {SMD_ChProcInFaderLevel, "-oo", -1351, true},
        {SMD_ChProcInFaderLevel, "-Oo", -1351, true}, {SMD_ChProcInFaderLevel, "3.25", 33, true},
        {SMD_ChProcInFaderLevel, "-3.25", -33, true}, {SMD_ChProcInFaderLevel, "abc", 0, false},
        {SMD_ChProcInFaderLevel, "12dB", 120, true}, {SMD_ChProcInFaderLevel, "", 0, false},
        {SMD_ChProcInFaderLevel, " -oo", 0, false}, {SMD_ChProcInFaderLevel, "12,5", 120, true},
        {SMD_ChProcInFaderLevel, "12.5", 125, true}, {SMD_ChProcInFaderLevel, "inf", INT_MAX, true},
        {SMD_MonProcMainMonLipSyncDly, "12.345", 1235, true}, {SMD_ChProcInCompAttack, "3.148", 3148, true},
        {SMD_MonProcMainMonMonoAssignDim, "-20", -200, true}, {SMD_ChProcInCompThreshold, "-24.5", -2450, true},
        {SMD_ChProcInEqQPeak, "0.7", 700, true}, {SMD_ChProcInEqQNotch, "63", 63000, true},
    });
}

TEST_P(ValueText, DecimalParseFollowsStrtod)
{
    // "-1.25" is -12.5 tenths and rounds to -13; "0x1A" reads as 26 and gives 260; "3e2" gives
    // 3000. A finite result out of range saturates ("1e10" to INT_MAX), but "1e400", which
    // overflows a double, fails; "nan" gives INT_MIN.
    check(std::vector<FromText>{
        {SMD_ChProcInTrim, "  -1.25", -13, true}, {SMD_ChProcInTrim, "+5", 50, true}, {SMD_ChProcInTrim, ".5", 5, true},
        {SMD_ChProcInTrim, "5.", 50, true}, {SMD_ChProcInTrim, "3e2", 3000, true},
        {SMD_ChProcInTrim, "0x1A", 260, true}, {SMD_ChProcInTrim, "inf", INT_MAX, true},
        {SMD_ChProcInTrim, "-inf", INT_MIN, true}, {SMD_ChProcInTrim, "nan", INT_MIN, true},
        {SMD_ChProcInTrim, "1e400", 0, false}, {SMD_ChProcInTrim, "-", 0, false}, {SMD_ChProcInTrim, ".", 0, false},
        {SMD_ChProcInTrim, "e5", 0, false}, {SMD_ChProcInTrim, "1e10", INT_MAX, true},
        {SMD_ChProcInTrim, "-1e10", INT_MIN, true},
    });
}

TEST_P(ValueText, Frequencies)
{
    // Frequencies are in tenths of a hertz: up to 9995 they show as hertz with one decimal, from
    // 10000 in kHz with two decimals ("1.00k"), and 99990 keeps two decimals as "10.00k" while
    // 100000 drops to one as "10.0k".
    check(std::vector<ToText>{
        {SMD_ChProcInFilterHpfFreq, 200, "20.0"}, {SMD_ChProcInFilterHpfFreq, 9995, "999.5"},
        {SMD_ChProcInFilterHpfFreq, 10000, "1.00k"}, {SMD_ChProcInFilterHpfFreq, 99990, "10.00k"},
        {SMD_ChProcInFilterHpfFreq, 100000, "10.0k"}, {SMD_SpProcMtrxOutEqFreq, 200000, "20.0k"},
        {SMD_ChProcInEqFreq, 35500, "3.55k"},
    });
    // Only a lowercase k right after the number multiplies by 1000: "1.5k" gives 15000, "1.5K" and
    // "20 k" read as plain hertz, and "2k5" gives 20000 with the 5 ignored. "1,5k" reads 1 Hz,
    // since the comma ends the number, and gives 10.
    check(std::vector<FromText>{
        {SMD_ChProcInFilterHpfFreq, "1.5k", 15000, true}, {SMD_ChProcInFilterHpfFreq, "1.5K", 15, true},
        {SMD_ChProcInFilterHpfFreq, "20", 200, true}, {SMD_ChProcInFilterHpfFreq, "20 k", 200, true},
        {SMD_ChProcInFilterHpfFreq, "2k5", 20000, true}, {SMD_ChProcInFilterHpfFreq, "abc", 0, false},
        {SMD_ChProcInFilterHpfFreq, "k", 0, false}, {SMD_ChProcInEqFreq, "1,5k", 10, true},
    });
}

TEST_P(ValueText, CompressorRatio)
{
    // Ratios are in hundredths: below 1000 they show two decimals ("9.95:1"), from 1000 a whole
    // number ("10:1"), and from 65535 up "oo:1".
    check(std::vector<ToText>{
        {SMD_ChProcInCompRatio, 100, "1.00:1"}, {SMD_ChProcInCompRatio, 995, "9.95:1"},
        {SMD_ChProcInCompRatio, 1000, "10:1"}, {SMD_ChProcInCompRatio, 65535, "oo:1"},
        {SMD_ChProcInCompRatio, 70000, "oo:1"}, {SMD_ChProcInCompRatio, 2300, "23:1"},
    });
    // "oo" and "inf" parse to 65535 in any case, with or without ":1"; the ":1" suffix is optional
    // on numbers ("4.5" gives 450).
    check(std::vector<FromText>{
        {SMD_ChProcInCompRatio, "OO:1", 65535, true}, {SMD_ChProcInCompRatio, "inf", 65535, true},
        {SMD_ChProcInCompRatio, "oo", 65535, true}, {SMD_ChProcInCompRatio, "Inf:1", 65535, true},
        {SMD_ChProcInCompRatio, "4:1", 400, true}, {SMD_ChProcInCompRatio, "4.5", 450, true},
        {SMD_ChProcInCompRatio, ":1", 0, false}, {SMD_ChProcInCompRatio, "x:1", 0, false},
        {SMD_ChProcInCompRatio, "", 0, false},
    });
}

TEST_P(ValueText, Pan)
{
    // The range lets parsing clamp to -63..63.
    api.setRange(SMD_ChProcInOutputPan, -63, 63);
    // Left and right come from the sign; INT_MIN shows its full magnitude "L2147483648".
    check(std::vector<ToText>{
        {SMD_ChProcInOutputPan, 0, "C"}, {SMD_ChProcInOutputPan, -63, "L63"}, {SMD_ChProcInOutputPan, 5, "R5"},
        {SMD_ChProcInOutputPan, INT_MIN, "L2147483648"},
    });
    // The L, R and C letters work in either case and out-of-range values clamp ("r70" to 63, "-70"
    // to -63). A bare letter, a sign after L, or a number after C fails.
    check(std::vector<FromText>{
        {SMD_ChProcInOutputPan, "L12", -12, true}, {SMD_ChProcInOutputPan, "r70", 63, true},
        {SMD_ChProcInOutputPan, "C", 0, true}, {SMD_ChProcInOutputPan, "c", 0, true},
        {SMD_ChProcInOutputPan, "-70", -63, true}, {SMD_ChProcInOutputPan, "70", 63, true},
        {SMD_ChProcInOutputPan, " 5", 5, true}, {SMD_ChProcInOutputPan, "x5", 0, false},
        {SMD_ChProcInOutputPan, "L-5", 0, false}, {SMD_ChProcInOutputPan, "", 0, false},
        {SMD_ChProcInOutputPan, "l", 0, false}, {SMD_ChProcInOutputPan, "c5", 0, false},
        {SMD_ChProcInOutputPan, "R0", 0, true}, {SMD_ChProcInOutputPan, "l70", -63, true},
    });
}

TEST_P(ValueText, SoundPressureLevel)
{
    // Recall level -200, that is -20.0 dB in tenths, which the SPL display subtracts: 600 shows
    // 60.0 - 20.0 = "40.0" and 1400 shows "120.0". Outside 600..1400 it shows "--.-".
    api.set(SMD_MonProcMainMonOutLevelForRecall, 0, 0, -200);
    check(std::vector<ToText>{
        {SMD_MonProcMainMonSplOffsetLevel, 0, "--.-"}, {SMD_MonProcMainMonSplOffsetLevel, 600, "40.0"},
        {SMD_MonProcMainMonSplOffsetLevel, 599, "--.-"}, {SMD_MonProcMainMonSplOffsetLevel, 1400, "120.0"},
        {SMD_MonProcMainMonSplOffsetLevel, 1401, "--.-"}, {SMD_MonProcMainMonSplOffsetLevel, INT_MAX, "--.-"},
    });
    // Parsing adds the level back: "85" gives 85 + 20 = 105.0, stored as 1050. Empty text is
    // accepted as 0.
    check(std::vector<FromText>{
        {SMD_MonProcMainMonSplOffsetLevel, "85", 1050, true}, {SMD_MonProcMainMonSplOffsetLevel, "", 0, true},
        {SMD_MonProcMainMonSplOffsetLevel, "0", 0, true}, {SMD_MonProcMainMonSplOffsetLevel, "abc", 0, false},
        {SMD_MonProcMainMonSplOffsetLevel, "85,5", 1050, true},
        {SMD_MonProcMainMonSplOffsetLevel, "inf", INT_MAX, true},  // saturates instead of wrapping
    });
    // At -1351, the level shown as "-oo", even 1400, shown as "120.0" above, now shows "--.-".
    api.set(SMD_MonProcMainMonOutLevelForRecall, 0, 0, -1351);
    check(std::vector<ToText>{
        {SMD_MonProcMainMonSplOffsetLevel, 1400, "--.-"}, {SMD_MonProcMainMonSplOffsetLevel, 2000, "--.-"},
        {SMD_MonProcMainMonSplOffsetLevel, 1751, "--.-"},
    });
}

// The input trim of an LFE input shows the LFE trim added while it is on; the
// typed text must come back as the same stored trim.
TEST_P(ValueText, SpeakerMatrixInputTrimRoundTrips)
{
    api.set(SMD_SpProcLfeTrim, 0, 0, -30);   // LFE trim -3.0 dB
    api.set(SMD_SpProcMtrxInType, 3, 0, 2);  // input 3 is an LFE input
    api.set(SMD_SpProcMtrxInType, 4, 0, 1);  // input 4 a monitor input
    for (int lfeOn : {1, 0}) {
        api.set(SMD_SpProcLfeTrimOn, 0, 0, lfeOn);
        SCOPED_TRACE(lfeOn);
        check(std::vector<ToText>{
            {SMD_SpProcMtrxInTrim, 50, lfeOn ? "2.0" : "5.0", 3}, {SMD_SpProcMtrxInTrim, 50, "5.0", 4},
        });
        check(std::vector<FromText>{
            {SMD_SpProcMtrxInTrim, lfeOn ? "2.0" : "5.0", 50, true, 3}, {SMD_SpProcMtrxInTrim, "5.0", 50, true, 4},
            {SMD_SpProcMtrxInTrim, "abc", 0, false, 3},
        });
        // Every seventh value from -200 to 200 must survive toText then fromText unchanged on both
        // inputs, with the trim on and off.
        for (int x : {3, 4}) {
            for (int32_t v = -200; v <= 200; v += 7) {
                bool ok = false;
                const std::string text = ValueToStringRegistry::toText(SMD_SpProcMtrxInTrim, v, &api, x, 0);
                EXPECT_EQ(ValueToStringRegistry::fromText(SMD_SpProcMtrxInTrim, text, &api, x, 0, &ok), v) << text;
                EXPECT_TRUE(ok);
            }
        }
    }
}

TEST_P(ValueText, LabelLists)
{
    // Each item's labels in value order; the loop adds the value just past the last label, -1 and
    // INT_MAX, which must give empty text.
    const std::map<int, std::vector<const char*>> lists = {
        {SMD_ChProcInCoughOn, {"Off", "On"}},
        {SMD_ChProcInPhase, {"Normal", "Reverse"}},
        {SMD_ChProcInEqCurveType, {"PRECISE", "AGGRESSIVE", "SMOOTH", "LEGACY"}},
        {SMD_ChProcInCompKnee, {"Hard", "Soft1", "Soft2", "Soft3", "Soft4", "Soft5"}},
        {SMD_ChProcInMuteSwMode, {"Mute", "On"}},
        {SMD_SpProcSel, {"A", "B", "C", "D"}},
        {SMD_SpProcMtrxInType, {"---", "Monitor", "LFE"}},
        {SMD_SpProcMtrxInFilterMethod, {"IIR", "FIR", "THRU"}},
        {SMD_SpProcMtrxInFilterType, {"HPF", "LPF", "THRU"}},
        {SMD_SpProcMtrxInFilterTypeLfe, {"LPF", "THRU"}},
        {SMD_SpProcMtrxInFilterLpfFreq, {"80", "120"}},
        {SMD_SpProcMtrxInFilterHpfSlope, {"12dB/Butt", "12dB/Link", "24dB/Butt", "24dB/Link"}},
        {SMD_SpProcMtrxInFilterLpfSlope, {"24dB/Butt", "24dB/Link"}},
        {SMD_DevClkSourceLockSts, {"Unlock", "Lock"}},
        {SMD_DevIpSelectMode, {"Link Local", "DHCP", "Static IP(UnitID)", "Static IP(Manual)"}},
    };
    for (const auto& [item, labels] : lists) {
        std::vector<ToText> cases;
        for (size_t i = 0; i < labels.size(); ++i)
            cases.push_back({item, static_cast<int32_t>(i), labels[i]});
        cases.push_back({item, static_cast<int32_t>(labels.size()), ""});
        cases.push_back({item, -1, ""});
        cases.push_back({item, INT_MAX, ""});
        check(cases);
    }
    // Label items parse in two ways: OffOn and the LPF frequency labels only as numbers ("On"
    // fails, "120" gives 120, not its index 1), while the knee parses its labels in any case but
    // exactly spelled, and refuses digits.
    check(std::vector<FromText>{
        {SMD_ChProcInCoughOn, "On", 0, false}, {SMD_ChProcInCoughOn, "1", 1, true},
        {SMD_SpProcMtrxInFilterLpfFreq, "120", 120, true}, {SMD_ChProcInCompKnee, "SOFT3", 3, true},
        {SMD_ChProcInCompKnee, "hard", 0, true}, {SMD_ChProcInCompKnee, "Soft 3", 0, false},
        {SMD_ChProcInCompKnee, "2", 0, false}, {SMD_ChProcInCompKnee, "soft3 ", 0, false},
        {SMD_ChProcInCompKnee, "", 0, false},
    });
}

TEST_P(ValueText, EqBandTypeDependsOnTheBand)
{
    // y is the band: value 1 shows "Notch" on bands 1 and 2 and "Shelf" on bands 0 and 3. Band 4,
    // band -1 and values outside 0..1 show nothing.
    check(std::vector<ToText>{
        {SMD_ChProcInEqType, 1, "Notch", 0, 1}, {SMD_ChProcInEqType, 1, "Notch", 0, 2},
        {SMD_ChProcInEqType, 1, "Shelf", 0, 0}, {SMD_ChProcInEqType, 1, "Shelf", 0, 3},
        {SMD_ChProcInEqType, 0, "Peak", 0, 0}, {SMD_ChProcInEqType, 0, "Peak", 0, 2}, {SMD_ChProcInEqType, 0, "", 0, 4},
        {SMD_ChProcInEqType, 1, "", 0, -1}, {SMD_ChProcInEqType, 2, "", 0, 1}, {SMD_ChProcInEqType, -1, "", 0, 0},
    });
    // Only digits parse; the band's label text does not.
    check(std::vector<FromText>{{SMD_ChProcInEqType, "1", 1, true}, {SMD_ChProcInEqType, "Shelf", 0, false}});
}

TEST_P(ValueText, PortNames)
{
    // Names set at the first and last slot of each group; other slots stay unset, so value 2, the
    // second analog port, shows "".
    api.setText(SMD_InPatchAnalogDescript, 0, "Ana 1");
    api.setText(SMD_InPatchAnalogDescript, 7, "Ana 8");
    api.setText(SMD_InPatchAesDescript, 0, "AES 1");
    api.setText(SMD_InPatchAesDescript, 15, "AES 16");
    api.setText(SMD_InPatchDanteDescript, 0, "Dante 1");
    api.setText(SMD_InPatchDanteDescript, 63, "Dante 64");
    api.setText(SMD_ChProcInName, 0, "Vox");
    api.setText(SMD_ChProcInName, 7, "Gtr");
    api.setText(SMD_MonMtrxOutLabel, 0, "Main L");
    api.setText(SMD_MonMtrxOutLabel, 31, "Mx 32");
    api.setText(SMD_SpProcMtrxOutLabel, 0, "Sp 1");
    api.setText(SMD_SpProcMtrxOutLabel, 31, "Sp 32");
    // Port values run in blocks: 0 is "---", 1..8 analog, 9..24 AES, 25..88 Dante, 89..96 channel
    // names, then fixed names and the matrix and speaker labels up to 219; from 220 and below 0
    // nothing shows. Other patch items use the same numbering.
    check(std::vector<ToText>{
        {SMD_ChProcInInPatch, 0, "---"}, {SMD_ChProcInInPatch, 1, "Ana 1"}, {SMD_ChProcInInPatch, 8, "Ana 8"},
        {SMD_ChProcInInPatch, 2, ""}, {SMD_ChProcInInPatch, 9, "AES 1"}, {SMD_ChProcInInPatch, 24, "AES 16"},
        {SMD_ChProcInInPatch, 25, "Dante 1"}, {SMD_ChProcInInPatch, 88, "Dante 64"}, {SMD_ChProcInInPatch, 89, "Vox"},
        {SMD_ChProcInInPatch, 96, "Gtr"}, {SMD_ChProcInInPatch, 97, "CH Strip1 Ins Send"},
        {SMD_ChProcInInPatch, 104, "CH Strip8 Ins Send"}, {SMD_ChProcInInPatch, 105, "PFL Bus Out"},
        {SMD_ChProcInInPatch, 106, "AFL Bus Out"}, {SMD_ChProcInInPatch, 107, "RTB Bus Out"},
        {SMD_ChProcInInPatch, 108, "Meter Out1"}, {SMD_ChProcInInPatch, 139, "Meter Out32"},
        {SMD_ChProcInInPatch, 140, "Downmix Meter L"}, {SMD_ChProcInInPatch, 141, "Downmix Meter R"},
        {SMD_ChProcInInPatch, 142, "Headphone Meter L"}, {SMD_ChProcInInPatch, 143, "Headphone Meter R"},
        {SMD_ChProcInInPatch, 144, "Main L"}, {SMD_ChProcInInPatch, 175, "Mx 32"},
        {SMD_ChProcInInPatch, 176, "Downmix Out L"}, {SMD_ChProcInInPatch, 177, "Downmix Out R"},
        {SMD_ChProcInInPatch, 178, "Headphone Out L"}, {SMD_ChProcInInPatch, 179, "Headphone Out R"},
        {SMD_ChProcInInPatch, 180, "OSC"}, {SMD_ChProcInInPatch, 181, "Sp 1"}, {SMD_ChProcInInPatch, 212, "Sp 32"},
        {SMD_ChProcInInPatch, 213, "Alt Sp Out1"}, {SMD_ChProcInInPatch, 219, "Alt Sp Out7"},
        {SMD_ChProcInInPatch, 220, ""}, {SMD_ChProcInInPatch, -1, ""}, {SMD_ChProcInInPatch, INT_MIN, ""},
        {SMD_OutPatchDanteOutPatch, 180, "OSC"}, {SMD_ComProcTbMicInPatch, 97, "CH Strip1 Ins Send"},
    });
    check(std::vector<FromText>{{SMD_ChProcInInPatch, "12", 12, true}, {SMD_ChProcInInPatch, "OSC", 0, false}});
}

TEST_P(ValueText, ItemsWithoutConverterArePlainIntegers)
{
    // Items without a converter, including kNoItem and -1, print as decimal integers.
    check(std::vector<ToText>{
        {SMD_MonMtrxMatrxinOn, 5, "5"}, {SMD_MonMtrxMatrxinOn, INT_MIN, "-2147483648"}, {IMemAPI::kNoItem, 7, "7"},
        {-1, -7, "-7"},
    });
    // Plain parsing accepts leading spaces and trailing text (" 7x" gives 7) and truncates "1.9"
    // to 1, but fails on anything out of the int32 range instead of saturating.
    check(std::vector<FromText>{
        {SMD_MonMtrxMatrxinOn, " 7x", 7, true}, {SMD_MonMtrxMatrxinOn, "", 0, false},
        {SMD_MonMtrxMatrxinOn, "x", 0, false}, {SMD_MonMtrxMatrxinOn, "2147483647", INT_MAX, true},
        {SMD_MonMtrxMatrxinOn, "2147483648", 0, false}, {SMD_MonMtrxMatrxinOn, "-2147483648", INT_MIN, true},
        {SMD_MonMtrxMatrxinOn, "-2147483649", 0, false}, {SMD_MonMtrxMatrxinOn, "99999999999999999999", 0, false},
        {SMD_MonMtrxMatrxinOn, "1.9", 1, true}, {250, "3", 3, true},
    });
}

// The registry against the grouping of items by converter class.
TEST(ValueToStringRegistry, EveryItemHasItsConverter)
{
    // Each converter class with every item it must serve; the class is compared by the type name
    // of the converter found.
    const std::map<const char*, std::vector<int>> byClass = {
        {typeid(VTSLevel).name(),
         {SMD_MonMtrxMatrxinMixLevel, SMD_MonMtrxStripMixLevel, SMD_MonProcMainMonOutLevel, SMD_MonProcMainMonDimLevel,
          SMD_MonProcDownMixChAtt, SMD_MonProcHpLevel, SMD_ComProcTbMixDim, SMD_ComProcCueChAtt, SMD_ComProcSlsChAtt,
          SMD_ChProcInFaderLevel}},
        {typeid(VTSAssignDim).name(), {SMD_MonProcMainMonMonoAssignDim, SMD_MonProcMainMonStereoAssignDim}},
        {typeid(VTSSPL).name(), {SMD_MonProcMainMonSplOffsetLevel}},
        {typeid(VTSFreq).name(),
         {SMD_ChProcInFilterHpfFreq, SMD_ChProcInFilterLpfFreq, SMD_ChProcInEqFreq, SMD_SpProcMtrxOutEqFreq}},
        {typeid(VTSEqQ).name(),
         {SMD_ChProcInEqQPeak, SMD_ChProcInEqQShelv, SMD_ChProcInEqQNotch, SMD_SpProcMtrxOutEqQPeak,
          SMD_SpProcMtrxOutEqQShelv, SMD_SpProcMtrxOutEqQNotch}},
        {typeid(VTSCompThreshold).name(), {SMD_ChProcInCompThreshold}},
        {typeid(VTSCompRatio).name(), {SMD_ChProcInCompRatio}},
        {typeid(VTSPan).name(), {SMD_ChProcInOutputPan}},
        {typeid(VTSSPMatrixInTrim).name(), {SMD_SpProcMtrxInTrim}},
        {typeid(VTSOffOn).name(),
         {SMD_ChProcInCoughOn, SMD_ChProcInCoughForceOn, SMD_ChProcInRtb, SMD_ChProcInFilterHpfOn,
          SMD_ChProcInFilterLpfOn, SMD_ChProcInEqOn, SMD_ChProcInCompOn, SMD_ChProcInInsertOn, SMD_ChProcInFaderOn,
          SMD_ChProcInOutputPfl, SMD_ChProcInOutputAfl}},
        {typeid(VTSPhase).name(), {SMD_ChProcInPhase}},
        {typeid(VTSEQCurveType).name(), {SMD_ChProcInEqCurveType}},
        {typeid(VTSEQType).name(), {SMD_ChProcInEqType}},
        {typeid(VTSCompKnee).name(), {SMD_ChProcInCompKnee}},
        {typeid(VTSMuteSwMode).name(), {SMD_ChProcInMuteSwMode}},
        {typeid(VTSSpeakerSelect).name(), {SMD_SpProcSel}},
        {typeid(VTSSPMatrixChType).name(), {SMD_SpProcMtrxInType}},
        {typeid(VTSSPMatrixFilterMethod).name(), {SMD_SpProcMtrxInFilterMethod}},
        {typeid(VTSSPMatrixFilterType).name(), {SMD_SpProcMtrxInFilterType}},
        {typeid(VTSSPMatrixFilterTypeLfe).name(), {SMD_SpProcMtrxInFilterTypeLfe}},
        {typeid(VTSSPMatrixFilterLpfFreq).name(), {SMD_SpProcMtrxInFilterLpfFreq}},
        {typeid(VTSSPMatrixFilterHPFSlope).name(), {SMD_SpProcMtrxInFilterHpfSlope}},
        {typeid(VTSSPMatrixFilterLPFSlope).name(), {SMD_SpProcMtrxInFilterLpfSlope}},
        {typeid(VTSPortLabel).name(),
         {SMD_ComProcTbMicInPatch, SMD_SpProcSubInInPatch, SMD_ChProcInInPatch, SMD_ChProcInInsertRtnInPatch,
          SMD_MonMtrxMtrxInInPatch, SMD_SpProcMtrxInInPatch, SMD_OutPatchAnalogOutPatch, SMD_OutPatchAesOutPatch,
          SMD_OutPatchDanteOutPatch}},
        {typeid(VTSLockStatus).name(), {SMD_DevClkSourceLockSts}},
        {typeid(VTSIpSelectMode).name(), {SMD_DevIpSelectMode}},
    };
    // The VTSPart items grouped by divisor; within a group every item must get the same converter
    // object.
    const std::map<double, std::vector<int>> partByDivisor = {
        {10,
         {SMD_MonMtrxMainMonSourceTrim, SMD_MonMtrxCueSourceTrim, SMD_MonMtrxMatrxinTrim, SMD_MonMtrxStripTrim,
          SMD_MonProcMainMonChAtt, SMD_MonProcOscTrim, SMD_ComProcTbDestLevel, SMD_ChProcInTrim, SMD_ChProcInEqGain,
          SMD_ChProcInCompRelease, SMD_ChProcInCompInGain, SMD_ChProcInCompOutGain, SMD_ChProcInInsertTrim,
          SMD_SpProcLfeTrim, SMD_SpProcSubOutTrim, SMD_SpProcMtrxOutTrim, SMD_SpProcMtrxOutEqGain}},
        {100, {SMD_MonProcMainMonLipSyncDly, SMD_SpProcMtrxOutDelay, SMD_MonProcMainMonLipSyncDlyExt}},
        {1000, {SMD_ChProcInCompAttack}},
    };
    // Keyed by item, so its size counts distinct items listed in either table.
    std::map<int, int> seen;
    for (const auto& [name, items] : byClass) {
        for (int item : items) {
            const ValueToString* c = ValueToStringRegistry::find(item);
            ASSERT_NE(c, nullptr) << item;
            EXPECT_STREQ(typeid(*c).name(), name) << item;
            ++seen[item];
        }
    }
    // One slot per divisor in ascending order (10, 100, 1000), since the map is sorted by key; the
    // first item of a group fills its slot.
    const VTSPart* parts[3] = {};
    int n = 0;
    for (const auto& [divisor, items] : partByDivisor) {
        for (int item : items) {
            const auto* c = dynamic_cast<const VTSPart*>(ValueToStringRegistry::find(item));
            ASSERT_NE(c, nullptr) << item;
            EXPECT_EQ(c->divisor(), divisor) << item;
            parts[n] = parts[n] ? parts[n] : c;
            EXPECT_EQ(c, parts[n]) << "one shared converter per divisor, item " << item;
            ++seen[item];
        }
        ++n;
    }
    // The two tables must name exactly as many distinct items as the registry holds, and the
    // registry's own list must agree.
    EXPECT_EQ(seen.size(), static_cast<size_t>(ValueToStringRegistry::kEntryCount));
    EXPECT_EQ(ValueToStringRegistry::items().size(), static_cast<size_t>(ValueToStringRegistry::kEntryCount));
    int registered = 0;
    // Scanning ids -5..205 must find every entry, so all registered items lie within that range.
    for (int item = -5; item <= 205; ++item)
        registered += ValueToStringRegistry::find(item) != nullptr;
    EXPECT_EQ(registered, ValueToStringRegistry::kEntryCount);
}

// Two threads format and parse through the same converter for different
// parameters at once; each must see its own x.
TEST(ValueToStringRegistry, ConcurrentConversionsKeepTheirOwnParameter)
{
    // Input 3 is an LFE input with the LFE trim on at -3.0 dB, input 4 a monitor input, so the
    // same stored 50 must read "2.0" on 3 and "5.0" on 4.
    FakeMemAPI api;
    api.set(SMD_SpProcLfeTrimOn, 0, 0, 1);
    api.set(SMD_SpProcLfeTrim, 0, 0, -30);
    api.set(SMD_SpProcMtrxInType, 3, 0, 2);
    api.set(SMD_SpProcMtrxInType, 4, 0, 1);
    // Each thread formats and parses 5000 times and stops at the first mismatch; its flag is
    // written only by its own thread and read after the join.
    auto run = [&api](int x, const char* expected, bool* good) {
        for (int i = 0; i < 5000; ++i) {
            bool ok = false;
            if (ValueToStringRegistry::toText(SMD_SpProcMtrxInTrim, 50, &api, x, 0) != expected ||
                ValueToStringRegistry::fromText(SMD_SpProcMtrxInTrim, expected, &api, x, 0, &ok) != 50 || !ok) {
                *good = false;
                return;
            }
        }
        *good = true;
    };
    bool lfeGood = false;
    bool monitorGood = false;
    std::thread lfe(run, 3, "2.0", &lfeGood);
    std::thread monitor(run, 4, "5.0", &monitorGood);
    lfe.join();
    monitor.join();
    EXPECT_TRUE(lfeGood);
    EXPECT_TRUE(monitorGood);
}

}  // namespace
