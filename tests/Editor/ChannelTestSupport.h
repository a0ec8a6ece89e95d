// Support for the tests of the channel widgets: the channel items on the
// counting FakeMemAPI, and a call log over any IMemAPI that records the
// observer registrations and the writes in the order they were made.
#pragma once

#include <QString>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "FakeMemAPI.h"
#include "ParameterMemory/SmdItems.h"

// The channel items with plausible ranges (value texts are plain integers).
inline void defineChannelItems(FakeMemAPI& api)
{
    using Item = FakeMemAPI::Item;
    // Each channel item is defined with SMD_CHANNEL_COUNT as its last argument; writes to the fake
    // clamp into each item's min..max range.
    const int n = SMD_CHANNEL_COUNT;
    api.defineItem(SMD_ChProcInCoughOnForGui, Item{"SMD_ITEM_UID_ChProcInCoughOnForGui", 0, 1, 0, 1, n});
    api.defineItem(SMD_ChProcInCoughForceOnForGui, Item{"SMD_ITEM_UID_ChProcInCoughForceOnForGui", 0, 1, 0, 1, n});
    api.defineItem(SMD_ChProcInEffectOrder, Item{"SMD_ITEM_UID_ChProcInEffectOrder", 0, 5, 0, 5, n});
    api.defineItem(SMD_ChProcInFilterHpfOn, Item{"SMD_ITEM_UID_ChProcInFilterHpfOn", 0, 1, 0, 1, n});
    // With the range 20..20000, a write of 10 reads back 20. The default, 80, lies within the
    // range.
    api.defineItem(SMD_ChProcInFilterHpfFreq, Item{"SMD_ITEM_UID_ChProcInFilterHpfFreq", 20, 20000, 80, 1, n});
    api.defineItem(SMD_ChProcInFilterLpfOn, Item{"SMD_ITEM_UID_ChProcInFilterLpfOn", 0, 1, 0, 1, n});
    api.defineItem(SMD_ChProcInFilterLpfFreq, Item{"SMD_ITEM_UID_ChProcInFilterLpfFreq", 20, 20000, 16000, 1, n});
    api.defineItem(SMD_ChProcInEqOn, Item{"SMD_ITEM_UID_ChProcInEqOn", 0, 1, 0, 1, n});
    api.defineItem(SMD_ChProcInEqCurveType, Item{"SMD_ITEM_UID_ChProcInEqCurveType", 0, 3, 0, 1, n});
    // This item and the three after it carry 4 elements each, read through y.
    api.defineItem(SMD_ChProcInEqFreq, Item{"SMD_ITEM_UID_ChProcInEqFreq", 20, 20000, 1000, 4, n});
    api.defineItem(SMD_ChProcInEqGain, Item{"SMD_ITEM_UID_ChProcInEqGain", -18, 18, 0, 4, n});
    api.defineItem(SMD_ChProcInEqQPeak, Item{"SMD_ITEM_UID_ChProcInEqQPeak", 1, 16, 1, 4, n});
    api.defineItem(SMD_ChProcInEqQShelv, Item{"SMD_ITEM_UID_ChProcInEqQShelv", 1, 10, 1, 2, n});
    api.defineItem(SMD_ChProcInEqQNotch, Item{"SMD_ITEM_UID_ChProcInEqQNotch", 1, 63, 1, 2, n});
    api.defineItem(SMD_ChProcInEqType, Item{"SMD_ITEM_UID_ChProcInEqType", 0, 1, 0, 4, n});
    api.defineItem(SMD_ChProcInCompOn, Item{"SMD_ITEM_UID_ChProcInCompOn", 0, 1, 0, 1, n});
    api.defineItem(SMD_ChProcInCompThreshold, Item{"SMD_ITEM_UID_ChProcInCompThreshold", -60, 0, 0, 1, n});
    // The fake's text is the plain value, so 400 reads "400": ratio 4 once
    // the two characters of ":1" are dropped.
    api.defineItem(SMD_ChProcInCompRatio, Item{"SMD_ITEM_UID_ChProcInCompRatio", 100, 65535, 100, 1, n});
    api.defineItem(SMD_ChProcInCompKnee, Item{"SMD_ITEM_UID_ChProcInCompKnee", 0, 5, 0, 1, n});
    api.defineItem(SMD_ChProcInCompOutGain, Item{"SMD_ITEM_UID_ChProcInCompOutGain", -24, 24, 0, 1, n});
    api.defineItem(SMD_ChProcInInsertOn, Item{"SMD_ITEM_UID_ChProcInInsertOn", 0, 1, 0, 1, n});
    // The output patch items use their own output counts, SMD_ANALOG_OUT_COUNT, SMD_AES_OUT_COUNT
    // and SMD_DANTE_OUT_COUNT, instead of the channel count.
    api.defineItem(SMD_OutPatchAnalogOutPatch,
                   Item{"SMD_ITEM_UID_OutPatchAnalogOutPatch", 0, 255, 0, 1, SMD_ANALOG_OUT_COUNT});
    api.defineItem(SMD_OutPatchAesOutPatch, Item{"SMD_ITEM_UID_OutPatchAesOutPatch", 0, 255, 0, 1, SMD_AES_OUT_COUNT});
    api.defineItem(SMD_OutPatchDanteOutPatch,
                   Item{"SMD_ITEM_UID_OutPatchDanteOutPatch", 0, 255, 0, 1, SMD_DANTE_OUT_COUNT});
}

// One call as the log saw it.
struct ApiCall {
    // The order must match kinds[] in describe, which is indexed by this value.
    enum Kind { Add, Remove, SetValue, SetString };
    Kind kind;
    int address, x, y;
    // Set only for SetValue; the other kinds keep 0.
    int value;
    // Set only for SetString; the other kinds keep an empty text.
    std::string text;
    ApiCall(Kind kind, int address, int x, int y, int value = 0, std::string text = std::string())
        : kind(kind), address(address), x(x), y(y), value(value), text(std::move(text))
    {
    }
    // Every field is compared, so an expected Add or Remove must leave value at 0 and text empty.
    // Two setValue calls that differ only in y are unequal.
    bool operator==(const ApiCall& o) const
    {
        return std::tie(kind, address, x, y, value, text) == std::tie(o.kind, o.address, o.x, o.y, o.value, o.text);
    }
};

// Gives, for example, setValue(12, 0, 3, 80, "") for a value write, so a mismatch prints readably.
inline QString describe(const ApiCall& c)
{
    static const char* const kinds[] = {"add", "remove", "setValue", "setString"};
    return QStringLiteral("%1(%2, %3, %4, %5, \"%6\")")
        .arg(QLatin1String(kinds[c.kind]))
        .arg(c.address)
        .arg(c.x)
        .arg(c.y)
        .arg(c.value)
        .arg(QString::fromStdString(c.text));
}

// Keeps the calls' order, one string per call.
inline QStringList describe(const std::vector<ApiCall>& calls)
{
    QStringList list;
    for (const ApiCall& c : calls)
        list << describe(c);
    return list;
}

// Logs the registrations and writes made through it, then forwards them.
template <class Base>
class CallLog : public Base {
public:
    std::vector<ApiCall> calls;

    // Keeps the order in which the calls were made.
    std::vector<ApiCall> callsOf(ApiCall::Kind kind) const
    {
        std::vector<ApiCall> out;
        for (const ApiCall& c : calls)
            if (c.kind == kind)
                out.push_back(c);
        return out;
    }

    bool addObserver(IMemAPIValueObserver* observer, int address, int x, int y) override
    {
        // The y of the call is recorded even when the base ignores it.
        calls.push_back({ApiCall::Add, address, x, y});
        return Base::addObserver(observer, address, x, y);
    }
    bool removeObserver(IMemAPIValueObserver* observer, int address, int x, int y) override
    {
        calls.push_back({ApiCall::Remove, address, x, y});
        return Base::removeObserver(observer, address, x, y);
    }
    bool setValue(int address, int x, int y, int value) override
    {
        calls.push_back({ApiCall::SetValue, address, x, y, value});
        return Base::setValue(address, x, y, value);
    }
    bool setString(int address, int x, int y, const std::string& text) override
    {
        calls.push_back({ApiCall::SetString, address, x, y, 0, text});
        return Base::setString(address, x, y, text);
    }
};
