/*
 * Produces the default labels the GUI shows for empty text items and maps each registered item to
 * its generator. Generator objects and the lookup arrays are built once in a function-local static
 * on first use and never changed. Registry queries only read them. Monitor-matrix labels are
 * computed at call time from the current output formats read through IMemAPI.
 */
#include "RDQ4/DefaultString.h"

#include "ParameterMemory/SmdItems.h"
#include "RDQ4/IMemAPI.h"
#include "RDQ4/NumberText.h"

#include <array>
#include <utility>

using NumberText::formatInt;

namespace {

// Wide, so that odd format values cannot overflow the running output count.
int64_t readValue(IMemAPI* api, int item, int x)
{
    // A null api yields 0 for every format, so all monitor-matrix outputs fall through to "Matrix
    // Out n".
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

// For example, main 2, cue formats 2, 1, 0 and SLS format 2 give: x0-1 main, x2 Cue 1 L, x3 Cue 1
// R, x4 Cue 2 (Mono), x5 SLS 1 L, x6 SLS 1 R, and x7 "Matrix Out 8".
std::string DSMonitorMatrixOutLabel::label(IMemAPI* api, int x, int) const
{
    const int64_t main = readValue(api, SMD_MonMtrxMainMonOutFormat, 0);
    if (x < main)
        return "MainMonitorOut " + formatInt(int64_t(x) + 1);

    // A bus with format "none" ends the list: later buses of the same kind
    // get no outputs.
    int64_t cueOutputs = 0;
    for (int i = 0; i < SMD_CUE_COUNT; ++i) {
        const int64_t n = readValue(api, SMD_MonMtrxCueOutFormat, i);
        if (n == 0)
            break;
        const int64_t end = main + cueOutputs + n;
        if (x < end)
            return busOutput("Cue", i + 1, n, end, x);
        cueOutputs += n;
    }
    int64_t slsOutputs = 0;
    for (int j = 0; j < SMD_STUDIO_SPEAKER_COUNT; ++j) {
        const int64_t n = readValue(api, SMD_MonMtrxSlsOutFormat, j);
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

    // known marks each registered item, byItem stays null for those without a generator, and order
    // keeps registration order for items().
    std::array<bool, SMD_ITEM_COUNT> known{};
    std::array<const DefaultString*, SMD_ITEM_COUNT> byItem{};
    std::vector<int> order;

    GeneratorSet()
    {
        const std::pair<int, const DefaultString*> entries[] = {
            {SMD_ChProcInName, &chName},
            {SMD_MonMtrxMainMonSourceSourceLabel, &monitorSrc},
            {SMD_MonMtrxCueSourceLabel, nullptr},
            {SMD_InPatchDanteDescript, nullptr},
            {SMD_InPatchAnalogDescript, nullptr},
            {SMD_InPatchAesDescript, nullptr},
            {SMD_OutPatchDanteDescript, &danteOut},
            {SMD_OutPatchAnalogDescript, &analogOut},
            {SMD_OutPatchAesDescript, &aesOut},
            {SMD_MonMtrxOutLabel, &monitorMatrixOut},
            {SMD_SpProcMtrxOutLabel, &spMatrixOut},
            {SMD_UserAssignLabel, nullptr},
            {SMD_DevNickName, nullptr},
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
    // The set is built on the first call; C++ makes this static initialisation thread-safe.
    static const GeneratorSet set;
    return set;
}

}  // namespace

bool DefaultStringRegistry::contains(int item)
{
    // Ids outside [0, SMD_ITEM_COUNT) give false instead of indexing the arrays.
    return item >= 0 && item < static_cast<int>(SMD_ITEM_COUNT) && generators().known[static_cast<size_t>(item)];
}

const DefaultString* DefaultStringRegistry::generator(int item)
{
    if (item < 0 || item >= static_cast<int>(SMD_ITEM_COUNT))
        return nullptr;
    return generators().byItem[static_cast<size_t>(item)];
}

const std::vector<int>& DefaultStringRegistry::items()
{
    return generators().order;
}
