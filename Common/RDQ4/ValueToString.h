// Value texts: every raw engine value the GUI shows as text, and every text
// the user types into a value field, passes through a converter. Converters
// work on raw values (also for items the API presents as table indexes), are
// stateless and get the parameter's x and y with each call, so any number of
// threads may convert at once. Numbers are always written and read in the C
// locale.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IMemAPI;

class ValueToString {
public:
    virtual ~ValueToString() = default;
    // Decimal text of the value.
    virtual std::string toText(int32_t value, IMemAPI* api, int x, int y) const;
    // Integer parse; ok (may be null) tells whether the text was accepted. A
    // refused text gives 0.
    virtual int32_t fromText(const std::string& text, IMemAPI* api, int x, int y, bool* ok) const;
};

// value / divisor with as many decimals as the divisor has zeros.
class VTSPart : public ValueToString {
public:
    explicit VTSPart(double divisor);
    std::string toText(int32_t value, IMemAPI* api, int x, int y) const override;
    int32_t fromText(const std::string& text, IMemAPI* api, int x, int y, bool* ok) const override;
    double divisor() const { return divisor_; }

private:
    double divisor_;
    int decimals_;
};

// Levels in 0.1 dB; -1351 and below is "-oo".
class VTSLevel : public ValueToString {
public:
    static constexpr int32_t kMinusInfinity = -1351;
    std::string toText(int32_t value, IMemAPI* api, int x, int y) const override;
    int32_t fromText(const std::string& text, IMemAPI* api, int x, int y, bool* ok) const override;
};

class VTSAssignDim : public ValueToString {
public:
    std::string toText(int32_t value, IMemAPI* api, int x, int y) const override;
    int32_t fromText(const std::string& text, IMemAPI* api, int x, int y, bool* ok) const override;
};

// Monitor level plus offset shown as a sound pressure level, "--.-" outside
// 40.0 .. 120.0.
class VTSSPL : public ValueToString {
public:
    std::string toText(int32_t value, IMemAPI* api, int x, int y) const override;
    int32_t fromText(const std::string& text, IMemAPI* api, int x, int y, bool* ok) const override;
};

// 0.1 Hz; "1.00k" above 1 kHz, "10.0k" above 10 kHz; "k" accepted when parsing.
class VTSFreq : public ValueToString {
public:
    std::string toText(int32_t value, IMemAPI* api, int x, int y) const override;
    int32_t fromText(const std::string& text, IMemAPI* api, int x, int y, bool* ok) const override;
};

// Q x 1000.
class VTSEqQ : public ValueToString {
public:
    std::string toText(int32_t value, IMemAPI* api, int x, int y) const override;
    int32_t fromText(const std::string& text, IMemAPI* api, int x, int y, bool* ok) const override;
};

// 0.01 dB.
class VTSCompThreshold : public ValueToString {
public:
    std::string toText(int32_t value, IMemAPI* api, int x, int y) const override;
    int32_t fromText(const std::string& text, IMemAPI* api, int x, int y, bool* ok) const override;
};

// ratio x 100 as "4.00:1", "10:1"; 65535 and above is "oo:1".
class VTSCompRatio : public ValueToString {
public:
    static constexpr int32_t kInfinite = 65535;
    std::string toText(int32_t value, IMemAPI* api, int x, int y) const override;
    int32_t fromText(const std::string& text, IMemAPI* api, int x, int y, bool* ok) const override;
};

// "L63" .. "C" .. "R63"; limits come from the pan item's range.
class VTSPan : public ValueToString {
public:
    std::string toText(int32_t value, IMemAPI* api, int x, int y) const override;
    int32_t fromText(const std::string& text, IMemAPI* api, int x, int y, bool* ok) const override;
};

// Speaker-matrix input trim; an LFE input shows the LFE trim added while that
// trim is on, and a typed text has it taken off again.
class VTSSPMatrixInTrim : public ValueToString {
public:
    std::string toText(int32_t value, IMemAPI* api, int x, int y) const override;
    int32_t fromText(const std::string& text, IMemAPI* api, int x, int y, bool* ok) const override;

private:
    static int32_t lfeTrimShown(IMemAPI* api, int x);
};

// A fixed list of texts for 0, 1, 2, ...; values outside give the empty text.
// Parsing takes numbers only (the base integer parse).
class VTSLabelList : public ValueToString {
public:
    std::string toText(int32_t value, IMemAPI* api, int x, int y) const override;
    const std::vector<std::string>& labels() const { return labels_; }

protected:
    explicit VTSLabelList(std::vector<std::string> labels);

private:
    std::vector<std::string> labels_;
};

class VTSOffOn : public VTSLabelList {
public:
    VTSOffOn();
};
class VTSPhase : public VTSLabelList {
public:
    VTSPhase();
};
class VTSEQCurveType : public VTSLabelList {
public:
    VTSEQCurveType();
};
class VTSMuteSwMode : public VTSLabelList {
public:
    VTSMuteSwMode();
};
class VTSSpeakerSelect : public VTSLabelList {
public:
    VTSSpeakerSelect();
};
class VTSSPMatrixChType : public VTSLabelList {
public:
    VTSSPMatrixChType();
};
class VTSSPMatrixFilterMethod : public VTSLabelList {
public:
    VTSSPMatrixFilterMethod();
};
class VTSSPMatrixFilterType : public VTSLabelList {
public:
    VTSSPMatrixFilterType();
};
class VTSSPMatrixFilterTypeLfe : public VTSLabelList {
public:
    VTSSPMatrixFilterTypeLfe();
};
class VTSSPMatrixFilterLpfFreq : public VTSLabelList {
public:
    VTSSPMatrixFilterLpfFreq();
};
class VTSSPMatrixFilterHPFSlope : public VTSLabelList {
public:
    VTSSPMatrixFilterHPFSlope();
};
class VTSSPMatrixFilterLPFSlope : public VTSLabelList {
public:
    VTSSPMatrixFilterLPFSlope();
};
class VTSLockStatus : public VTSLabelList {
public:
    VTSLockStatus();
};
class VTSIpSelectMode : public VTSLabelList {
public:
    VTSIpSelectMode();
};

// Knee texts; parsing accepts the texts themselves, any case.
class VTSCompKnee : public VTSLabelList {
public:
    VTSCompKnee();
    int32_t fromText(const std::string& text, IMemAPI* api, int x, int y, bool* ok) const override;
};

// Channel EQ band type: bands 0 and 3 are "Peak"/"Shelf", 1 and 2 "Peak"/"Notch".
class VTSEQType : public ValueToString {
public:
    std::string toText(int32_t value, IMemAPI* api, int x, int y) const override;
};

// Name of a routing source code: fixed names, or the current text of the
// port's label item.
class VTSPortLabel : public ValueToString {
public:
    std::string toText(int32_t value, IMemAPI* api, int x, int y) const override;
};

// ------------------------------------------------------------------- registry

// Item -> converter, built on first use (function-local static) and
// read-only afterwards. Items without a converter are plain decimal integers.
class ValueToStringRegistry {
public:
    static constexpr int kEntryCount = 83;

    static const ValueToString* find(int item);
    // The items with a converter, in registration order.
    static const std::vector<int>& items();

    static std::string toText(int item, int32_t value, IMemAPI* api, int x, int y);
    static int32_t fromText(int item, const std::string& text, IMemAPI* api, int x, int y, bool* ok);
};
