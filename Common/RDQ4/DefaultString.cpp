#include "RDQ4/DefaultString.h"

#include "RDQ4/IMemAPI.h"
#include "RDQ4/NumberText.h"

#include <array>
#include <utility>

using NumberText::formatInt;

namespace {

enum Item {
    kItemMainMonOutFormat = 5,
    kItemCueOutFormat = 10,
    kItemSlsOutFormat = 11,
};

constexpr int kBusCount = 8;

// Wide, so that odd format values cannot overflow the running output count.
int64_t readValue(IMemAPI* api, int item, int x)
{
    return api ? api->getValue(item, x, 0, nullptr) : 0;
}

// Names output x within a bus of n outputs ending (exclusive) at end.
std::string busOutput(const char* bus, int number, int64_t n, int64_t end, int x)
{
    std::string name = std::string(bus) + " " + formatInt(number);
    if (n == 1)
        return name + " (Mono)";
    return name + (end - x == 1 ? " R" : " L");
}

}  // namespace

std::string DSNumbered::label(IMemAPI*, int addressX, int) const
{
    return prefix_ + formatInt(int64_t(addressX) + 1);
}

std::string DSMonitorMatrixOutLabel::label(IMemAPI* api, int x, int) const
{
    const int64_t main = readValue(api, kItemMainMonOutFormat, 0);
    if (x < main)
        return "MainMonitorOut " + formatInt(int64_t(x) + 1);

    // A bus with format "none" ends the list: later buses of the same kind
    // get no outputs.
    int64_t cueOutputs = 0;
    for (int i = 0; i < kBusCount; ++i) {
        const int64_t n = readValue(api, kItemCueOutFormat, i);
        if (n == 0)
            break;
        const int64_t end = main + cueOutputs + n;
        if (x < end)
            return busOutput("Cue", i + 1, n, end, x);
        cueOutputs += n;
    }
    int64_t slsOutputs = 0;
    for (int j = 0; j < kBusCount; ++j) {
        const int64_t n = readValue(api, kItemSlsOutFormat, j);
        if (n == 0)
            break;
        slsOutputs += n;
        const int64_t end = main + cueOutputs + slsOutputs;
        if (x < end)
            return busOutput("SLS", j + 1, n, end, x);
    }
    return "Matrix Out " + formatInt(int64_t(x) + 1);
}

namespace {

struct GeneratorSet {
    DSChName chName;
    DSMonitorSrcLabel monitorSrc;
    DSDanteOutLabel danteOut;
    DSAnalogOutLabel analogOut;
    DSAESOutLabel aesOut;
    DSMonitorMatrixOutLabel monitorMatrixOut;
    DSMonitorMatrixOutLabel spMatrixOut;

    std::array<bool, 199> known{};
    std::array<const DefaultString*, 199> byItem{};
    std::vector<int> order;

    GeneratorSet()
    {
        const std::pair<int, const DefaultString*> entries[] = {
            {79, &chName},     {2, &monitorSrc},        {7, nullptr},      {161, nullptr}, {159, nullptr},
            {160, nullptr},    {170, &danteOut},        {164, &analogOut}, {167, &aesOut}, {12, &monitorMatrixOut},
            {137, &spMatrixOut}, {172, nullptr},        {188, nullptr},
        };
        for (const auto& e : entries) {
            known[static_cast<size_t>(e.first)] = true;
            byItem[static_cast<size_t>(e.first)] = e.second;
            order.push_back(e.first);
        }
    }
};

const GeneratorSet& generators()
{
    static const GeneratorSet set;
    return set;
}

}  // namespace

bool DefaultStringRegistry::contains(int item)
{
    return item >= 0 && item < 199 && generators().known[static_cast<size_t>(item)];
}

const DefaultString* DefaultStringRegistry::generator(int item)
{
    if (item < 0 || item >= 199)
        return nullptr;
    return generators().byItem[static_cast<size_t>(item)];
}

const std::vector<int>& DefaultStringRegistry::items()
{
    return generators().order;
}
