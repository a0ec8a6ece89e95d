/*
 * Converts raw integer item values to display text and back. ValueToString is the plain integer
 * form. Each VTS subclass handles one kind of value: fixed-point numbers scaled by a power of ten,
 * levels with a minus-infinity floor, frequencies, ratios, pan, label lists and routing port
 * names. Some conversions read other items through the API, so the same raw value can show
 * differently under different live settings; with a null API those reads give 0 or an empty label.
 * ValueToStringRegistry maps item numbers to one shared, lazily built set of converters and falls
 * back to the plain integer form.
 */
#include "RDQ4/ValueToString.h"

#include "ParameterMemory/SmdItems.h"
#include "RDQ4/IMemAPI.h"
#include "RDQ4/NumberText.h"

#include <array>
#include <cstring>
#include <memory>
#include <utility>

using NumberText::formatFixed;
using NumberText::formatInt;
using NumberText::parseDecimal;
using NumberText::parseInt;
using NumberText::roundToInt32;
using NumberText::toLower;

namespace {

// The value of SMD_SpProcMtrxInType this file treats as LFE; it is the index of "LFE" in the
// VTSSPMatrixChType labels.
constexpr int32_t kSpMatrixInTypeLfe = 2;

// Both helpers accept a null ok. A failed conversion always returns 0, so callers must check ok to
// tell it apart from a real 0.
int32_t failed(bool* ok)
{
    if (ok)
        *ok = false;
    return 0;
}

int32_t accepted(bool* ok, int32_t value)
{
    if (ok)
        *ok = true;
    return value;
}

// Decimal parse times scale, rounded half away from zero and saturated.
int32_t parseScaled(const std::string& text, double scale, bool* ok)
{
    double v = 0;
    if (!parseDecimal(text, v))
        return failed(ok);
    return accepted(ok, roundToInt32(v * scale));
}

// A null API reads as 0, so the dependent conversions below act as if the other item held 0.
int32_t readValue(IMemAPI* api, int item, int x, int y)
{
    return api ? api->getValue(item, x, y, nullptr) : 0;
}

// For values stored in tenths: -105 gives "-10.5". The int64 parameter lets callers pass the sum
// of two int32 values without overflow.
std::string levelText(int64_t value)
{
    return formatFixed(static_cast<double>(value) / 10.0, 1);
}

}  // namespace

// --------------------------------------------------------------- ValueToString

std::string ValueToString::toText(int32_t value, IMemAPI*, int, int) const
{
    // Plain decimal form, used by the registry for every item without a converter of its own.
    return formatInt(value);
}

int32_t ValueToString::fromText(const std::string& text, IMemAPI*, int, int, bool* ok) const
{
    int32_t v = 0;
    if (!parseInt(text, v))
        return failed(ok);
    return accepted(ok, v);
}

// --------------------------------------------------------------------- VTSPart

VTSPart::VTSPart(double divisor) : divisor_(divisor), decimals_(0)
{
    // Counts decimals by the power of ten the divisor reaches: 10 gives 1, 100 gives 2 and 1000
    // gives 3. A divisor of 50 gives 2, and a divisor of 1 or less gives 0. The cap of 17 bounds
    // the loop.
    for (double d = 1; d < divisor_ && decimals_ < 17; d *= 10)
        ++decimals_;
}

std::string VTSPart::toText(int32_t value, IMemAPI*, int, int) const
{
    // A zero divisor would divide by zero, so such a value shows nothing.
    if (divisor_ == 0)
        return std::string();
    return formatFixed(value / divisor_, decimals_);
}

int32_t VTSPart::fromText(const std::string& text, IMemAPI*, int, int, bool* ok) const
{
    // Multiplies back by the divisor: with divisor 10, "1.5" stores 15.
    return parseScaled(text, divisor_, ok);
}

// -------------------------------------------------------------------- VTSLevel

std::string VTSLevel::toText(int32_t value, IMemAPI*, int, int) const
{
    // Every value at or below kMinusInfinity shows "-oo"; other values are shown as tenths.
    if (value < kMinusInfinity + 1)
        return "-oo";
    return levelText(value);
}

int32_t VTSLevel::fromText(const std::string& text, IMemAPI*, int, int, bool* ok) const
{
    const std::string lower = toLower(text);
    // Both spellings of minus infinity are accepted in any case. Other text is read in tenths, so
    // "-6" stores -60.
    if (lower == "-oo" || lower == "-inf")
        return accepted(ok, kMinusInfinity);
    return parseScaled(text, 10, ok);
}

// ---------------------------------------------------------------- VTSAssignDim

std::string VTSAssignDim::toText(int32_t value, IMemAPI*, int, int) const
{
    return levelText(value);
}

int32_t VTSAssignDim::fromText(const std::string& text, IMemAPI*, int, int, bool* ok) const
{
    return parseScaled(text, 10, ok);
}

// ---------------------------------------------------------------------- VTSSPL

std::string VTSSPL::toText(int32_t value, IMemAPI* api, int, int) const
{
    // The stored value is an offset added to SMD_MonProcMainMonOutLevelForRecall; both are in
    // tenths.
    const int32_t level = readValue(api, SMD_MonProcMainMonOutLevelForRecall, 0, 0);
    const int64_t spl = int64_t(value) + level;
    // The sum is shown only when the offset is nonzero, the level is not minus infinity and the
    // sum lies from 400 to 1200. Example: offset 850 and level -100 give 750, shown as "75.0".
    // Every other case shows "--.-".
    if (value != 0 && spl >= 400 && spl <= 1200 && level != VTSLevel::kMinusInfinity)
        return levelText(spl);
    return "--.-";
}

int32_t VTSSPL::fromText(const std::string& text, IMemAPI* api, int, int, bool* ok) const
{
    // Empty text and a typed 0 both store 0 without reading the level.
    if (text.empty())
        return accepted(ok, 0);
    double v = 0;
    if (!parseDecimal(text, v))
        return failed(ok);
    if (v == 0)
        return accepted(ok, 0);
    // Inverse of toText: typing "75.0" with the level at -100 stores 750 - (-100) = 850.
    const int32_t level = readValue(api, SMD_MonProcMainMonOutLevelForRecall, 0, 0);
    // Wide arithmetic: a huge typed level must not wrap around.
    return accepted(ok, NumberText::saturate(int64_t(roundToInt32(v * 10)) - level));
}

// --------------------------------------------------------------------- VTSFreq

std::string VTSFreq::toText(int32_t value, IMemAPI*, int, int) const
{
    // Values are tenths. From 1000 on the text switches to a "k" form, with two decimals below 10
    // and one from 10 up. So 15000 shows "1.50k", 200000 shows "20.0k" and 5000 shows "500.0".
    const double f = value / 10.0;
    if (f >= 1000) {
        const double k = f / 1000;
        return formatFixed(k, k >= 10 ? 1 : 2) + "k";
    }
    return formatFixed(f, 1);
}

int32_t VTSFreq::fromText(const std::string& text, IMemAPI*, int, int, bool* ok) const
{
    double v = 0;
    size_t used = 0;
    if (!parseDecimal(text, v, &used))
        return failed(ok);
    // A lowercase 'k' right after the number multiplies it by 1000, so "1.5k" stores 15000.
    if (used < text.size() && text[used] == 'k')
        v *= 1000;
    return accepted(ok, roundToInt32(v * 10));
}

// ---------------------------------------------------------------------- VTSEqQ

std::string VTSEqQ::toText(int32_t value, IMemAPI*, int, int) const
{
    // Stored in thousandths: 707 shows "0.71".
    return formatFixed(value / 1000.0, 2);
}

int32_t VTSEqQ::fromText(const std::string& text, IMemAPI*, int, int, bool* ok) const
{
    return parseScaled(text, 1000, ok);
}

// ------------------------------------------------------------ VTSCompThreshold

std::string VTSCompThreshold::toText(int32_t value, IMemAPI*, int, int) const
{
    // Stored in hundredths and shown with one decimal: -2050 shows "-20.5".
    return formatFixed(value / 100.0, 1);
}

int32_t VTSCompThreshold::fromText(const std::string& text, IMemAPI*, int, int, bool* ok) const
{
    return parseScaled(text, 100, ok);
}

// ---------------------------------------------------------------- VTSCompRatio

std::string VTSCompRatio::toText(int32_t value, IMemAPI*, int, int) const
{
    // Values from kInfinite up show "oo:1". Other values are hundredths, with no decimals from
    // 1000 up: 250 shows "2.50:1" and 1000 shows "10:1".
    if (value >= kInfinite)
        return "oo:1";
    return formatFixed(value / 100.0, value >= 1000 ? 0 : 2) + ":1";
}

int32_t VTSCompRatio::fromText(const std::string& text, IMemAPI*, int, int, bool* ok) const
{
    // Only the part before the first colon counts, or the whole text when there is no colon, so
    // "4:1" and "4" both store 400. "oo" and "inf" in any case store kInfinite.
    const std::string head = toLower(text.substr(0, text.find(':')));
    if (head == "oo" || head == "inf")
        return accepted(ok, kInfinite);
    return parseScaled(head, 100, ok);
}

// ---------------------------------------------------------------------- VTSPan

std::string VTSPan::toText(int32_t value, IMemAPI*, int, int) const
{
    // Negative values are left and positive ones right: -20 shows "L20" and 15 shows "R15". The
    // negation is done in 64 bits, so INT32_MIN does not overflow.
    if (value == 0)
        return "C";
    if (value < 0)
        return "L" + formatInt(-int64_t(value));
    return "R" + formatInt(value);
}

int32_t VTSPan::fromText(const std::string& text, IMemAPI* api, int x, int y, bool* ok) const
{
    if (text.empty())
        return failed(ok);
    // The bounds are those of SMD_ChProcInOutputPan at this x and y. Without an API the full int32
    // range applies.
    const int32_t minimum = api ? api->getMinimum(SMD_ChProcInOutputPan, x, y, nullptr) : INT32_MIN;
    const int32_t maximum = api ? api->getMaximum(SMD_ChProcInOutputPan, x, y, nullptr) : INT32_MAX;
    const std::string lower = toLower(text);
    int32_t v = 0;
    // A plain signed number is taken as the raw value and clamped into the bounds.
    if (parseInt(lower, v))
        return accepted(ok, v < minimum ? minimum : v > maximum ? maximum : v);
    if (lower == "c")
        return accepted(ok, 0);
    // Otherwise the text must be a side letter and a non-negative number. "L20" stores -20 and
    // "r15" stores 15, with the number first capped at the maximum.
    const char side = lower[0];
    if (side != 'l' && side != 'r')
        return failed(ok);
    if (!parseInt(lower.substr(1), v) || v < 0)
        return failed(ok);
    if (v > maximum)
        v = maximum;
    return accepted(ok, side == 'l' ? -v : v);
}

// ----------------------------------------------------------- VTSSPMatrixInTrim

int32_t VTSSPMatrixInTrim::lfeTrimShown(IMemAPI* api, int x)
{
    // The SMD_SpProcLfeTrim value is added only while SMD_SpProcLfeTrimOn is nonzero and input x
    // has the LFE type; otherwise the stored trim is shown as it is.
    if (readValue(api, SMD_SpProcLfeTrimOn, 0, 0) != 0 &&
        readValue(api, SMD_SpProcMtrxInType, x, 0) == kSpMatrixInTypeLfe)
        return readValue(api, SMD_SpProcLfeTrim, 0, 0);
    return 0;
}

std::string VTSSPMatrixInTrim::toText(int32_t value, IMemAPI* api, int x, int) const
{
    // Example: a stored trim of 30 on such an input, with SMD_SpProcLfeTrim at 20, shows "5.0".
    return levelText(int64_t(value) + lfeTrimShown(api, x));
}

int32_t VTSSPMatrixInTrim::fromText(const std::string& text, IMemAPI* api, int x, int, bool* ok) const
{
    // The text shows trim + LFE trim on an LFE input; a typed text means the
    // same thing, so the LFE trim comes off before the value is stored.
    double v = 0;
    if (!parseDecimal(text, v))
        return failed(ok);
    // In the same case, typing "5.0" stores 50 - 20 = 30.
    return accepted(ok, NumberText::saturate(int64_t(roundToInt32(v * 10)) - lfeTrimShown(api, x)));
}

// ---------------------------------------------------------------- label lists

VTSLabelList::VTSLabelList(std::vector<std::string> labels) : labels_(std::move(labels)) {}

std::string VTSLabelList::toText(int32_t value, IMemAPI*, int, int) const
{
    // A value outside the label list shows nothing.
    if (value < 0 || static_cast<size_t>(value) >= labels_.size())
        return std::string();
    return labels_[static_cast<size_t>(value)];
}

// In each list a label's index is its value: "Off" is 0 and "On" is 1.
VTSOffOn::VTSOffOn() : VTSLabelList({"Off", "On"}) {}
VTSPhase::VTSPhase() : VTSLabelList({"Normal", "Reverse"}) {}
VTSEQCurveType::VTSEQCurveType() : VTSLabelList({"PRECISE", "AGGRESSIVE", "SMOOTH", "LEGACY"}) {}
VTSMuteSwMode::VTSMuteSwMode() : VTSLabelList({"Mute", "On"}) {}
VTSSpeakerSelect::VTSSpeakerSelect() : VTSLabelList({"A", "B", "C", "D"}) {}
VTSSPMatrixChType::VTSSPMatrixChType() : VTSLabelList({"---", "Monitor", "LFE"}) {}
VTSSPMatrixFilterMethod::VTSSPMatrixFilterMethod() : VTSLabelList({"IIR", "FIR", "THRU"}) {}
VTSSPMatrixFilterType::VTSSPMatrixFilterType() : VTSLabelList({"HPF", "LPF", "THRU"}) {}
VTSSPMatrixFilterTypeLfe::VTSSPMatrixFilterTypeLfe() : VTSLabelList({"LPF", "THRU"}) {}
VTSSPMatrixFilterLpfFreq::VTSSPMatrixFilterLpfFreq() : VTSLabelList({"80", "120"}) {}
VTSSPMatrixFilterHPFSlope::VTSSPMatrixFilterHPFSlope()
    : VTSLabelList({"12dB/Butt", "12dB/Link", "24dB/Butt", "24dB/Link"})
{
}
VTSSPMatrixFilterLPFSlope::VTSSPMatrixFilterLPFSlope() : VTSLabelList({"24dB/Butt", "24dB/Link"}) {}
VTSLockStatus::VTSLockStatus() : VTSLabelList({"Unlock", "Lock"}) {}
VTSIpSelectMode::VTSIpSelectMode()
    : VTSLabelList({"Link Local", "DHCP", "Static IP(UnitID)", "Static IP(Manual)"})
{
}

VTSCompKnee::VTSCompKnee() : VTSLabelList({"Hard", "Soft1", "Soft2", "Soft3", "Soft4", "Soft5"}) {}

// Matches the typed text against the labels without regard to case, so "soft2" stores 2; unknown
// text fails.
int32_t VTSCompKnee::fromText(const std::string& text, IMemAPI*, int, int, bool* ok) const
{
    const std::string lower = toLower(text);
    for (size_t i = 0; i < labels().size(); ++i) {
        if (toLower(labels()[i]) == lower)
            return accepted(ok, static_cast<int32_t>(i));
    }
    return failed(ok);
}

// ------------------------------------------------------------------- VTSEQType

std::string VTSEQType::toText(int32_t value, IMemAPI*, int, int y) const
{
    // Only values 0 and 1 show text. 0 is "Peak" for bands y 0-3. 1 is "Notch" on bands 1 and 2
    // and "Shelf" on bands 0 and 3. Any other band shows nothing.
    if (value < 0 || value > 1)
        return std::string();
    if (value == 0)
        return (y >= 0 && y <= 3) ? "Peak" : std::string();
    if (y == 1 || y == 2)
        return "Notch";
    if (y == 0 || y == 3)
        return "Shelf";
    return std::string();
}

// ---------------------------------------------------------------- VTSPortLabel

namespace {

// Routing source codes and the fixed names among them.
struct FixedPortName {
    int32_t code;
    const char* name;
};

// Names for codes 0-219, built once on first use; codes missing from the fixed list stay empty
// strings.
const std::array<std::string, 220>& fixedPortNames()
{
    static const std::array<std::string, 220> names = [] {
        static const FixedPortName fixed[] = {
            {0, "---"},
            {105, "PFL Bus Out"},
            {106, "AFL Bus Out"},
            {107, "RTB Bus Out"},
            {140, "Downmix Meter L"},
            {141, "Downmix Meter R"},
            {142, "Headphone Meter L"},
            {143, "Headphone Meter R"},
            {176, "Downmix Out L"},
            {177, "Downmix Out R"},
            {178, "Headphone Out L"},
            {179, "Headphone Out R"},
            {180, "OSC"},
        };
        std::array<std::string, 220> out;
        for (const FixedPortName& f : fixed)
            out[static_cast<size_t>(f.code)] = f.name;
        return out;
    }();
    return names;
}

std::string labelOf(IMemAPI* api, int item, int x)
{
    // A null API gives an empty label.
    return api ? api->getString(item, x, 0, nullptr) : std::string();
}

}  // namespace

std::string VTSPortLabel::toText(int32_t v, IMemAPI* api, int, int) const
{
    // Codes outside 0-219 show nothing. Each range maps to instances of one label item, counted
    // from the range's first code: code 1 is instance 0 of SMD_InPatchAnalogDescript, and code 25
    // is instance 0 of SMD_InPatchDanteDescript.
    if (v < 0 || v > 219)
        return std::string();
    if (v >= 1 && v <= 8)
        return labelOf(api, SMD_InPatchAnalogDescript, v - 1);
    if (v >= 9 && v <= 24)
        return labelOf(api, SMD_InPatchAesDescript, v - 9);
    if (v >= 25 && v <= 88)
        return labelOf(api, SMD_InPatchDanteDescript, v - 25);
    if (v >= 89 && v <= 96)
        return labelOf(api, SMD_ChProcInName, v - 89);
    // Generated names count from 1: code 97 gives "CH Strip1 Ins Send", 108 gives "Meter Out1" and
    // 213 gives "Alt Sp Out1".
    if (v >= 97 && v <= 104)
        return "CH Strip" + formatInt(v - 96) + " Ins Send";
    if (v >= 108 && v <= 139)
        return "Meter Out" + formatInt(v - 107);
    if (v >= 144 && v <= 175)
        return labelOf(api, SMD_MonMtrxOutLabel, v - 144);
    if (v >= 181 && v <= 212)
        return labelOf(api, SMD_SpProcMtrxOutLabel, v - 181);
    if (v >= 213)
        return "Alt Sp Out" + formatInt(v - 212);
    // The codes left here are 0, 105-107, 140-143 and 176-180, all of them named in the fixed
    // table.
    return fixedPortNames()[static_cast<size_t>(v)];
}

// ------------------------------------------------------------------- registry

namespace {

// One object per kind of conversion; all items of that kind point at the same object.
struct ConverterSet {
    VTSPart part10{10};
    VTSPart part100{100};
    VTSPart part1000{1000};
    VTSLevel level;
    VTSAssignDim assignDim;
    VTSSPL spl;
    VTSFreq freq;
    VTSEqQ eqQ;
    VTSCompThreshold compThreshold;
    VTSCompRatio compRatio;
    VTSPan pan;
    VTSSPMatrixInTrim spMatrixInTrim;
    VTSOffOn offOn;
    VTSPhase phase;
    VTSEQCurveType eqCurveType;
    VTSEQType eqType;
    VTSCompKnee compKnee;
    VTSMuteSwMode muteSwMode;
    VTSSpeakerSelect speakerSelect;
    VTSSPMatrixChType spMatrixChType;
    VTSSPMatrixFilterMethod spMatrixFilterMethod;
    VTSSPMatrixFilterType spMatrixFilterType;
    VTSSPMatrixFilterTypeLfe spMatrixFilterTypeLfe;
    VTSSPMatrixFilterLpfFreq spMatrixFilterLpfFreq;
    VTSSPMatrixFilterHPFSlope spMatrixFilterHpfSlope;
    VTSSPMatrixFilterLPFSlope spMatrixFilterLpfSlope;
    VTSPortLabel portLabel;
    VTSLockStatus lockStatus;
    VTSIpSelectMode ipSelectMode;

    // The converter for each item number, or null for an item without one; the braces
    // value-initialize every entry to null.
    std::array<const ValueToString*, SMD_ITEM_COUNT> byItem{};
    // Item numbers in the order of the table below, as ValueToStringRegistry::items() returns
    // them.
    std::vector<int> order;

    ConverterSet()
    {
        // Each item number indexes byItem unchecked, so it must be below SMD_ITEM_COUNT. Many
        // items share one converter: every on/off switch uses offOn.
        const std::pair<int, const ValueToString*> entries[] = {
            {SMD_MonMtrxMainMonSourceTrim, &part10},
            {SMD_MonMtrxCueSourceTrim, &part10},
            {SMD_MonMtrxMatrxinTrim, &part10},
            {SMD_MonMtrxMatrxinMixLevel, &level},
            {SMD_MonMtrxStripTrim, &part10},
            {SMD_MonMtrxStripMixLevel, &level},
            {SMD_MonProcMainMonMonoAssignDim, &assignDim},
            {SMD_MonProcMainMonStereoAssignDim, &assignDim},
            {SMD_MonProcMainMonOutLevel, &level},
            {SMD_MonProcMainMonSplOffsetLevel, &spl},
            {SMD_MonProcMainMonDimLevel, &level},
            {SMD_MonProcMainMonLipSyncDly, &part100},
            {SMD_MonProcMainMonChAtt, &part10},
            {SMD_MonProcDownMixChAtt, &level},
            {SMD_MonProcHpLevel, &level},
            {SMD_MonProcOscTrim, &part10},
            {SMD_ComProcTbMixDim, &level},
            {SMD_ComProcCueChAtt, &level},
            {SMD_ComProcSlsChAtt, &level},
            {SMD_ComProcTbDestLevel, &part10},
            {SMD_ChProcInCoughOn, &offOn},
            {SMD_ChProcInCoughForceOn, &offOn},
            {SMD_ChProcInRtb, &offOn},
            {SMD_ChProcInTrim, &part10},
            {SMD_ChProcInPhase, &phase},
            {SMD_ChProcInFilterHpfOn, &offOn},
            {SMD_ChProcInFilterHpfFreq, &freq},
            {SMD_ChProcInFilterLpfOn, &offOn},
            {SMD_ChProcInFilterLpfFreq, &freq},
            {SMD_ChProcInEqOn, &offOn},
            {SMD_ChProcInEqCurveType, &eqCurveType},
            {SMD_ChProcInEqFreq, &freq},
            {SMD_ChProcInEqGain, &part10},
            {SMD_ChProcInEqQPeak, &eqQ},
            {SMD_ChProcInEqQShelv, &eqQ},
            {SMD_ChProcInEqQNotch, &eqQ},
            {SMD_ChProcInEqType, &eqType},
            {SMD_ChProcInCompOn, &offOn},
            {SMD_ChProcInCompThreshold, &compThreshold},
            {SMD_ChProcInCompRatio, &compRatio},
            {SMD_ChProcInCompAttack, &part1000},
            {SMD_ChProcInCompRelease, &part10},
            {SMD_ChProcInCompKnee, &compKnee},
            {SMD_ChProcInCompInGain, &part10},
            {SMD_ChProcInCompOutGain, &part10},
            {SMD_ChProcInInsertOn, &offOn},
            {SMD_ChProcInInsertTrim, &part10},
            {SMD_ChProcInFaderOn, &offOn},
            {SMD_ChProcInFaderLevel, &level},
            {SMD_ChProcInOutputPfl, &offOn},
            {SMD_ChProcInOutputAfl, &offOn},
            {SMD_ChProcInOutputPan, &pan},
            {SMD_ChProcInMuteSwMode, &muteSwMode},
            {SMD_SpProcSel, &speakerSelect},
            {SMD_SpProcLfeTrim, &part10},
            {SMD_SpProcSubOutTrim, &part10},
            {SMD_SpProcMtrxInType, &spMatrixChType},
            {SMD_SpProcMtrxInTrim, &spMatrixInTrim},
            {SMD_SpProcMtrxInFilterMethod, &spMatrixFilterMethod},
            {SMD_SpProcMtrxInFilterType, &spMatrixFilterType},
            {SMD_SpProcMtrxInFilterTypeLfe, &spMatrixFilterTypeLfe},
            {SMD_SpProcMtrxInFilterLpfFreq, &spMatrixFilterLpfFreq},
            {SMD_SpProcMtrxInFilterHpfSlope, &spMatrixFilterHpfSlope},
            {SMD_SpProcMtrxInFilterLpfSlope, &spMatrixFilterLpfSlope},
            {SMD_SpProcMtrxOutTrim, &part10},
            {SMD_SpProcMtrxOutDelay, &part100},
            {SMD_SpProcMtrxOutEqFreq, &freq},
            {SMD_SpProcMtrxOutEqGain, &part10},
            {SMD_SpProcMtrxOutEqQPeak, &eqQ},
            {SMD_SpProcMtrxOutEqQShelv, &eqQ},
            {SMD_SpProcMtrxOutEqQNotch, &eqQ},
            {SMD_ChProcInInPatch, &portLabel},
            {SMD_ChProcInInsertRtnInPatch, &portLabel},
            {SMD_MonMtrxMtrxInInPatch, &portLabel},
            {SMD_SpProcMtrxInInPatch, &portLabel},
            {SMD_SpProcSubInInPatch, &portLabel},
            {SMD_ComProcTbMicInPatch, &portLabel},
            {SMD_OutPatchDanteOutPatch, &portLabel},
            {SMD_OutPatchAesOutPatch, &portLabel},
            {SMD_OutPatchAnalogOutPatch, &portLabel},
            {SMD_DevClkSourceLockSts, &lockStatus},
            {SMD_DevIpSelectMode, &ipSelectMode},
            {SMD_MonProcMainMonLipSyncDlyExt, &part100},
        };
        for (const auto& e : entries) {
            byItem[static_cast<size_t>(e.first)] = e.second;
            order.push_back(e.first);
        }
    }
};

const ConverterSet& converters()
{
    // Built on first use. A function-local static is initialized once, even when the first calls
    // arrive on several threads at the same time.
    static const ConverterSet set;
    return set;
}

// Fallback for items without an entry.
const ValueToString& plainInteger()
{
    static const ValueToString base;
    return base;
}

}  // namespace

const ValueToString* ValueToStringRegistry::find(int item)
{
    // An item number outside the item range and an item without an entry both give null.
    if (item < 0 || item >= static_cast<int>(SMD_ITEM_COUNT))
        return nullptr;
    return converters().byItem[static_cast<size_t>(item)];
}

const std::vector<int>& ValueToStringRegistry::items()
{
    return converters().order;
}

std::string ValueToStringRegistry::toText(int item, int32_t value, IMemAPI* api, int x, int y)
{
    const ValueToString* c = find(item);
    // Items without a converter use the plain integer form, so every item number converts.
    return (c ? *c : plainInteger()).toText(value, api, x, y);
}

int32_t ValueToStringRegistry::fromText(int item, const std::string& text, IMemAPI* api, int x, int y, bool* ok)
{
    const ValueToString* c = find(item);
    return (c ? *c : plainInteger()).fromText(text, api, x, y, ok);
}
