#include "RDQ4/ValueToString.h"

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

struct ToText {
    int item;
    int32_t value;
    const char* text;
    int x = 0;
    int y = 0;
};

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

void PrintTo(NumericLocale locale, std::ostream* os)
{
    *os << (locale == NumericLocale::C ? "C locale" : "comma-decimal locale");
}

class ValueText : public ::testing::TestWithParam<NumericLocale> {
protected:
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
            bool ok = !c.ok;
            const int32_t v = ValueToStringRegistry::fromText(c.item, c.text, &api, c.x, c.y, &ok);
            EXPECT_EQ(ok, c.ok) << "item " << c.item << " text \"" << c.text << '"';
            EXPECT_EQ(v, c.value) << "item " << c.item << " text \"" << c.text << '"';
            // A null flag is allowed.
            EXPECT_EQ(ValueToStringRegistry::fromText(c.item, c.text, &api, c.x, c.y, nullptr), c.value);
        }
    }

    FakeMemAPI api;

private:
    std::optional<CommaDecimalLocale> locale_;
};

INSTANTIATE_TEST_SUITE_P(Locales, ValueText, ::testing::Values(NumericLocale::C, NumericLocale::Comma),
                         [](const auto& info) { return info.param == NumericLocale::C ? "C" : "Comma"; });

TEST_P(ValueText, LevelsAndFixedPointNumbers)
{
    check(std::vector<ToText>{
        {113, -1351, "-oo"},  {113, -1350, "-135.0"}, {113, 120, "12.0"},   {113, 0, "0.0"},
        {113, -5, "-0.5"},    {113, INT_MIN, "-oo"},  {28, -2000, "-oo"},   {17, 60, "6.0"},
        {87, 125, "12.5"},    {87, -125, "-12.5"},    {39, 5000, "50.00"},  {39, -1, "-0.01"},
        {196, 7, "0.07"},     {105, 3148, "3.148"},   {105, 80000, "80.000"}, {26, -200, "-20.0"},
        {103, -2450, "-24.5"}, {103, 0, "0.0"},       {98, 1400, "1.40"},   {144, 63000, "63.00"},
        {98, 125, "0.12"},  // printf rounding of an exact tie: to even
    });
    check(std::vector<FromText>{
        {113, "-INF", -1351, true}, {113, "-oo", -1351, true}, {113, "-Oo", -1351, true},
        {113, "3.25", 33, true},    {113, "-3.25", -33, true}, {113, "abc", 0, false},
        {113, "12dB", 120, true},   {113, "", 0, false},       {113, " -oo", 0, false},
        {113, "12,5", 120, true},   {113, "12.5", 125, true},  {113, "inf", INT_MAX, true},
        {39, "12.345", 1235, true}, {105, "3.148", 3148, true}, {26, "-20", -200, true},
        {103, "-24.5", -2450, true}, {98, "0.7", 700, true},   {100, "63", 63000, true},
    });
}

TEST_P(ValueText, DecimalParseFollowsStrtod)
{
    check(std::vector<FromText>{
        {87, "  -1.25", -13, true},  {87, "+5", 50, true},        {87, ".5", 5, true},
        {87, "5.", 50, true},        {87, "3e2", 3000, true},     {87, "0x1A", 260, true},
        {87, "inf", INT_MAX, true},  {87, "-inf", INT_MIN, true}, {87, "nan", INT_MIN, true},
        {87, "1e400", 0, false},     {87, "-", 0, false},         {87, ".", 0, false},
        {87, "e5", 0, false},        {87, "1e10", INT_MAX, true}, {87, "-1e10", INT_MIN, true},
    });
}

TEST_P(ValueText, Frequencies)
{
    check(std::vector<ToText>{
        {91, 200, "20.0"},     {91, 9995, "999.5"},    {91, 10000, "1.00k"},  {91, 99990, "10.00k"},
        {91, 100000, "10.0k"}, {140, 200000, "20.0k"}, {96, 35500, "3.55k"},
    });
    check(std::vector<FromText>{
        {91, "1.5k", 15000, true}, {91, "1.5K", 15, true},    {91, "20", 200, true},
        {91, "20 k", 200, true},   {91, "2k5", 20000, true},  {91, "abc", 0, false},
        {91, "k", 0, false},       {96, "1,5k", 10, true},
    });
}

TEST_P(ValueText, CompressorRatio)
{
    check(std::vector<ToText>{
        {104, 100, "1.00:1"}, {104, 995, "9.95:1"}, {104, 1000, "10:1"},
        {104, 65535, "oo:1"}, {104, 70000, "oo:1"}, {104, 2300, "23:1"},
    });
    check(std::vector<FromText>{
        {104, "OO:1", 65535, true}, {104, "inf", 65535, true}, {104, "oo", 65535, true},
        {104, "Inf:1", 65535, true}, {104, "4:1", 400, true},  {104, "4.5", 450, true},
        {104, ":1", 0, false},      {104, "x:1", 0, false},    {104, "", 0, false},
    });
}

TEST_P(ValueText, Pan)
{
    api.setRange(116, -63, 63);
    check(std::vector<ToText>{{116, 0, "C"}, {116, -63, "L63"}, {116, 5, "R5"}, {116, INT_MIN, "L2147483648"}});
    check(std::vector<FromText>{
        {116, "L12", -12, true}, {116, "r70", 63, true},  {116, "C", 0, true},   {116, "c", 0, true},
        {116, "-70", -63, true}, {116, "70", 63, true},   {116, " 5", 5, true},  {116, "x5", 0, false},
        {116, "L-5", 0, false},  {116, "", 0, false},     {116, "l", 0, false},  {116, "c5", 0, false},
        {116, "R0", 0, true},    {116, "l70", -63, true},
    });
}

TEST_P(ValueText, SoundPressureLevel)
{
    api.set(29, 0, 0, -200);
    check(std::vector<ToText>{
        {31, 0, "--.-"}, {31, 600, "40.0"}, {31, 599, "--.-"}, {31, 1400, "120.0"}, {31, 1401, "--.-"},
        {31, INT_MAX, "--.-"},
    });
    check(std::vector<FromText>{
        {31, "85", 1050, true}, {31, "", 0, true},    {31, "0", 0, true},
        {31, "abc", 0, false},  {31, "85,5", 1050, true},
        {31, "inf", INT_MAX, true},  // saturates instead of wrapping
    });
    api.set(29, 0, 0, -1351);
    check(std::vector<ToText>{{31, 1400, "--.-"}, {31, 2000, "--.-"}, {31, 1751, "--.-"}});
}

// The input trim of an LFE input shows the LFE trim added while it is on; the
// typed text must come back as the same stored trim.
TEST_P(ValueText, SpeakerMatrixInputTrimRoundTrips)
{
    api.set(122, 0, 0, -30);  // LFE trim -3.0 dB
    api.set(126, 3, 0, 2);    // input 3 is an LFE input
    api.set(126, 4, 0, 1);    // input 4 a monitor input
    for (int lfeOn : {1, 0}) {
        api.set(121, 0, 0, lfeOn);
        SCOPED_TRACE(lfeOn);
        check(std::vector<ToText>{{127, 50, lfeOn ? "2.0" : "5.0", 3}, {127, 50, "5.0", 4}});
        check(std::vector<FromText>{{127, lfeOn ? "2.0" : "5.0", 50, true, 3}, {127, "5.0", 50, true, 4},
                                    {127, "abc", 0, false, 3}});
        for (int x : {3, 4}) {
            for (int32_t v = -200; v <= 200; v += 7) {
                bool ok = false;
                const std::string text = ValueToStringRegistry::toText(127, v, &api, x, 0);
                EXPECT_EQ(ValueToStringRegistry::fromText(127, text, &api, x, 0, &ok), v) << text;
                EXPECT_TRUE(ok);
            }
        }
    }
}

TEST_P(ValueText, LabelLists)
{
    const std::map<int, std::vector<const char*>> lists = {
        {81, {"Off", "On"}},
        {88, {"Normal", "Reverse"}},
        {95, {"PRECISE", "AGGRESSIVE", "SMOOTH", "LEGACY"}},
        {107, {"Hard", "Soft1", "Soft2", "Soft3", "Soft4", "Soft5"}},
        {117, {"Mute", "On"}},
        {119, {"A", "B", "C", "D"}},
        {126, {"---", "Monitor", "LFE"}},
        {129, {"IIR", "FIR", "THRU"}},
        {130, {"HPF", "LPF", "THRU"}},
        {131, {"LPF", "THRU"}},
        {133, {"80", "120"}},
        {134, {"12dB/Butt", "12dB/Link", "24dB/Butt", "24dB/Link"}},
        {135, {"24dB/Butt", "24dB/Link"}},
        {179, {"Unlock", "Lock"}},
        {180, {"Link Local", "DHCP", "Static IP(UnitID)", "Static IP(Manual)"}},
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
    check(std::vector<FromText>{
        {81, "On", 0, false},   {81, "1", 1, true},      {133, "120", 120, true},
        {107, "SOFT3", 3, true}, {107, "hard", 0, true}, {107, "Soft 3", 0, false},
        {107, "2", 0, false},   {107, "soft3 ", 0, false}, {107, "", 0, false},
    });
}

TEST_P(ValueText, EqBandTypeDependsOnTheBand)
{
    check(std::vector<ToText>{
        {101, 1, "Notch", 0, 1}, {101, 1, "Notch", 0, 2}, {101, 1, "Shelf", 0, 0}, {101, 1, "Shelf", 0, 3},
        {101, 0, "Peak", 0, 0},  {101, 0, "Peak", 0, 2},  {101, 0, "", 0, 4},      {101, 1, "", 0, -1},
        {101, 2, "", 0, 1},      {101, -1, "", 0, 0},
    });
    check(std::vector<FromText>{{101, "1", 1, true}, {101, "Shelf", 0, false}});
}

TEST_P(ValueText, PortNames)
{
    api.setText(159, 0, "Ana 1");
    api.setText(159, 7, "Ana 8");
    api.setText(160, 0, "AES 1");
    api.setText(160, 15, "AES 16");
    api.setText(161, 0, "Dante 1");
    api.setText(161, 63, "Dante 64");
    api.setText(79, 0, "Vox");
    api.setText(79, 7, "Gtr");
    api.setText(12, 0, "Main L");
    api.setText(12, 31, "Mx 32");
    api.setText(137, 0, "Sp 1");
    api.setText(137, 31, "Sp 32");
    check(std::vector<ToText>{
        {152, 0, "---"},                {152, 1, "Ana 1"},              {152, 8, "Ana 8"},
        {152, 2, ""},                   {152, 9, "AES 1"},              {152, 24, "AES 16"},
        {152, 25, "Dante 1"},           {152, 88, "Dante 64"},          {152, 89, "Vox"},
        {152, 96, "Gtr"},               {152, 97, "CH Strip1 Ins Send"}, {152, 104, "CH Strip8 Ins Send"},
        {152, 105, "PFL Bus Out"},      {152, 106, "AFL Bus Out"},      {152, 107, "RTB Bus Out"},
        {152, 108, "Meter Out1"},       {152, 139, "Meter Out32"},      {152, 140, "Downmix Meter L"},
        {152, 141, "Downmix Meter R"},  {152, 142, "Headphone Meter L"}, {152, 143, "Headphone Meter R"},
        {152, 144, "Main L"},           {152, 175, "Mx 32"},            {152, 176, "Downmix Out L"},
        {152, 177, "Downmix Out R"},    {152, 178, "Headphone Out L"},  {152, 179, "Headphone Out R"},
        {152, 180, "OSC"},              {152, 181, "Sp 1"},             {152, 212, "Sp 32"},
        {152, 213, "Alt Sp Out1"},      {152, 219, "Alt Sp Out7"},      {152, 220, ""},
        {152, -1, ""},                  {152, INT_MIN, ""},             {168, 180, "OSC"},
        {148, 97, "CH Strip1 Ins Send"},
    });
    check(std::vector<FromText>{{152, "12", 12, true}, {152, "OSC", 0, false}});
}

TEST_P(ValueText, ItemsWithoutConverterArePlainIntegers)
{
    check(std::vector<ToText>{{18, 5, "5"}, {18, INT_MIN, "-2147483648"}, {199, 7, "7"}, {-1, -7, "-7"}});
    check(std::vector<FromText>{
        {18, " 7x", 7, true},          {18, "", 0, false},          {18, "x", 0, false},
        {18, "2147483647", INT_MAX, true}, {18, "2147483648", 0, false}, {18, "-2147483648", INT_MIN, true},
        {18, "-2147483649", 0, false}, {18, "99999999999999999999", 0, false}, {18, "1.9", 1, true},
        {250, "3", 3, true},
    });
}

// The registry against the grouping of items by converter class.
TEST(ValueToStringRegistry, EveryItemHasItsConverter)
{
    const std::map<const char*, std::vector<int>> byClass = {
        {typeid(VTSLevel).name(), {17, 20, 28, 34, 52, 53, 57, 60, 63, 113}},
        {typeid(VTSAssignDim).name(), {26, 27}},
        {typeid(VTSSPL).name(), {31}},
        {typeid(VTSFreq).name(), {91, 93, 96, 140}},
        {typeid(VTSEqQ).name(), {98, 99, 100, 142, 143, 144}},
        {typeid(VTSCompThreshold).name(), {103}},
        {typeid(VTSCompRatio).name(), {104}},
        {typeid(VTSPan).name(), {116}},
        {typeid(VTSSPMatrixInTrim).name(), {127}},
        {typeid(VTSOffOn).name(), {81, 83, 85, 90, 92, 94, 102, 110, 112, 114, 115}},
        {typeid(VTSPhase).name(), {88}},
        {typeid(VTSEQCurveType).name(), {95}},
        {typeid(VTSEQType).name(), {101}},
        {typeid(VTSCompKnee).name(), {107}},
        {typeid(VTSMuteSwMode).name(), {117}},
        {typeid(VTSSpeakerSelect).name(), {119}},
        {typeid(VTSSPMatrixChType).name(), {126}},
        {typeid(VTSSPMatrixFilterMethod).name(), {129}},
        {typeid(VTSSPMatrixFilterType).name(), {130}},
        {typeid(VTSSPMatrixFilterTypeLfe).name(), {131}},
        {typeid(VTSSPMatrixFilterLpfFreq).name(), {133}},
        {typeid(VTSSPMatrixFilterHPFSlope).name(), {134}},
        {typeid(VTSSPMatrixFilterLPFSlope).name(), {135}},
        {typeid(VTSPortLabel).name(), {148, 150, 152, 154, 155, 157, 162, 165, 168}},
        {typeid(VTSLockStatus).name(), {179}},
        {typeid(VTSIpSelectMode).name(), {180}},
    };
    const std::map<double, std::vector<int>> partByDivisor = {
        {10, {4, 9, 16, 19, 40, 56, 73, 87, 97, 106, 108, 109, 111, 122, 125, 138, 141}},
        {100, {39, 139, 196}},
        {1000, {105}},
    };
    std::map<int, int> seen;
    for (const auto& [name, items] : byClass) {
        for (int item : items) {
            const ValueToString* c = ValueToStringRegistry::find(item);
            ASSERT_NE(c, nullptr) << item;
            EXPECT_STREQ(typeid(*c).name(), name) << item;
            ++seen[item];
        }
    }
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
    EXPECT_EQ(seen.size(), static_cast<size_t>(ValueToStringRegistry::kEntryCount));
    EXPECT_EQ(ValueToStringRegistry::items().size(), static_cast<size_t>(ValueToStringRegistry::kEntryCount));
    int registered = 0;
    for (int item = -5; item <= 205; ++item)
        registered += ValueToStringRegistry::find(item) != nullptr;
    EXPECT_EQ(registered, ValueToStringRegistry::kEntryCount);
}

// Two threads format and parse through the same converter for different
// parameters at once; each must see its own x.
TEST(ValueToStringRegistry, ConcurrentConversionsKeepTheirOwnParameter)
{
    FakeMemAPI api;
    api.set(121, 0, 0, 1);
    api.set(122, 0, 0, -30);
    api.set(126, 3, 0, 2);
    api.set(126, 4, 0, 1);
    auto run = [&api](int x, const char* expected, bool* good) {
        for (int i = 0; i < 5000; ++i) {
            bool ok = false;
            if (ValueToStringRegistry::toText(127, 50, &api, x, 0) != expected ||
                ValueToStringRegistry::fromText(127, expected, &api, x, 0, &ok) != 50 || !ok) {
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
