// Applying a finished setup wizard: New resets the parameter memory to its
// factory defaults and then writes the configuration the wizard's answers
// describe (rate, monitor format and channel order, LFE, monitor sources,
// speaker sets with or without bass management, labels, cue mixes, talkback
// and a few user-assignable keys). Every write is an ordinary edit through
// the IMemAPI; New holds the device link meanwhile.
#include "EditorWindow.h"

#include "Controls/AbstractMenuModule.h"
#include "ParameterMemory/SmdItems.h"
#include "Wizard/SetupWizard.h"

#include <array>
#include <string>

namespace {

constexpr int kFullRange = 1;
constexpr int kLfe = 2;
constexpr int kMaxChannels = 12;
constexpr int kMaxOrders = 3;

// One speaker format: for each channel order, where each channel of the
// standard order (order 0) goes, the input type at each position, and the
// speaker output label at each position.
struct SpeakerLayout {
    int channels;
    int orders;
    int positions[kMaxOrders][kMaxChannels];
    int types[kMaxOrders][kMaxChannels];
    const char* labels[kMaxOrders][kMaxChannels];
};

// By speaker format code: Stereo, 5.1, 7.1, 7.1.2, 7.1.4, 9.1.2.
const SpeakerLayout kLayouts[] = {
    {2, 1, {{0, 1}}, {{kFullRange, kFullRange}}, {{"L", "R"}}},
    {6, 3,
     {{0, 1, 2, 3, 4, 5}, {0, 2, 1, 5, 3, 4}, {0, 1, 4, 5, 2, 3}},
     {{1, 1, 1, 2, 1, 1}, {1, 1, 1, 1, 1, 2}, {1, 1, 1, 1, 1, 2}},
     {{"L", "R", "C", "LFE", "Ls", "Rs"}, {"L", "C", "R", "Ls", "Rs", "LFE"}, {"L", "R", "Ls", "Rs", "C", "LFE"}}},
    {8, 2,
     {{0, 1, 2, 3, 4, 5, 6, 7}, {0, 2, 1, 7, 5, 6, 3, 4}},
     {{1, 1, 1, 2, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 2}},
     {{"L", "R", "C", "LFE", "Lrs", "Rrs", "Lss", "Rss"}, {"L", "C", "R", "Lss", "Rss", "Lrs", "Rrs", "LFE"}}},
    {10, 2,
     {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 6, 7, 4, 5, 8, 9}},
     {{1, 1, 1, 2, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 2, 1, 1, 1, 1, 1, 1}},
     {{"L", "R", "C", "LFE", "Lrs", "Rrs", "Lss", "Rss", "Lts", "Rts"},
      {"L", "R", "C", "LEF", "Lss", "Rss", "Lrs", "Rrs", "Lts", "Rts"}}},
    {12, 1,
     {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
     {{1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1}},
     {{"L", "R", "C", "LFE", "Lss", "Rss", "Lrs", "Rrs", "Lts1", "Lts2", "Rts1", "Rts2"}}},
    {12, 1,
     {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
     {{1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1}},
     {{"L", "R", "C", "LFE", "Lss1", "Lss2", "Rss1", "Rss2", "Lrs", "Rrs", "Lts", "Rts"}}},
};
constexpr int kStereo = 0;
constexpr int kFiveOne = 1;
constexpr int kSevenOne = 2;
constexpr int kSevenOneTwo = 3;
constexpr int kLayoutCount = int(sizeof(kLayouts) / sizeof(kLayouts[0]));

// Source format codes of the surround monitor sources.
constexpr int kSource51 = 3;

// Routing codes the appliers feed from.
constexpr int kMonitorMatrixOut = AbstractMenuModule::kFirstMonitorMatrixOut;
constexpr int kSpeakerMatrixOut = AbstractMenuModule::kFirstSpeakerMatrixOut;
constexpr int kDirectSpeakerOut = AbstractMenuModule::kFirstDirectSpeakerOut;

const SpeakerLayout* layoutOf(const SetupWizard& w)
{
    return w.speakerFormat >= 0 && w.speakerFormat < kLayoutCount ? &kLayouts[w.speakerFormat] : nullptr;
}

// The chosen order, or the first one when the format does not offer it.
int orderOf(const SetupWizard& w)
{
    const SpeakerLayout* layout = layoutOf(w);
    if (layout == nullptr || w.channelOrder < 0 || w.channelOrder >= layout->orders)
        return 0;
    return w.channelOrder;
}

// Where channel j of a monitor source with `channels` channels and source
// format `format` feeds the monitor matrix, counted from its first input:
// surround sources follow the chosen channel order of the speakers.
int channelOffset(const SetupWizard& w, int format, int channels, int j)
{
    const int order = orderOf(w);
    int offset = j;
    if (format >= kSource51) {
        switch (w.speakerFormat) {
        case kFiveOne:
            if (j <= 5)
                offset = kLayouts[kFiveOne].positions[order][j];
            break;
        case kSevenOne:
            if (format == kSource51)
                offset = kLayouts[kFiveOne].positions[order][j];
            else if (j < 8)
                offset = kLayouts[kSevenOne].positions[order][j];
            break;
        case kSevenOneTwo:
            if (j < 10)
                offset = kLayouts[kSevenOneTwo].positions[order][j];
            break;
        default:
            break;
        }
    }
    // A source the speakers cannot carry (a record no page makes) keeps its
    // channels within its own inputs rather than reach into the next one's.
    return offset < channels ? offset : j;
}

} // namespace

void EditorWindow::wizardNew(SetupWizard* pSetupWizard)
{
    if (pSetupWizard == nullptr || m_memAPI == nullptr)
        return;
    const SetupWizard& w = *pSetupWizard;
    IMemAPI& api = *m_memAPI;
    const int rate = w.sampleRate;
    const int n = w.speakerChannelCount();

    api.setValue(SMD_DevFsInfo, 0, 0, rate);
    api.setValue(SMD_MonMtrxMainMonOutFormat, 0, 0, n);
    api.setValue(SMD_MonProcMainMonOutChOrder, 0, 0, w.mainMonitorOutChOrder());
    if (w.speakerFormat != kStereo) {
        api.setValue(SMD_SpProcLfeFilter, 0, 0, w.lfeFilter);
        api.setValue(SMD_SpProcLfeTrimOn, 0, 0, w.lfeTrim);
        // A value text, read the same in every locale.
        api.setString(SMD_SpProcLfeTrim, 0, 0, w.lfeTrim != 0 ? "10.0" : "0.0");
    }

    // A monitor source takes part only with a format and a first input: the
    // same sources are counted when their inputs are patched below, so the
    // cue mixes' inputs and on-switches land on the same matrix inputs.
    auto sourceUsed = [&w](int i) {
        return SetupWizard::sourceChannelCount(w.monitorSources[i].format) > 0 && w.monitorSources[i].firstSource != 0;
    };
    for (int i = 0; i < int(w.monitorSources.size()); ++i)
        if (sourceUsed(i))
            api.setValue(SMD_MonMtrxMainMonSourceFormat, i, 0,
                         SetupWizard::sourceChannelCount(w.monitorSources[i].format));
    for (int s = 0; s < int(w.speakerSetPorts.size()); ++s) {
        if (w.speakerSetPorts[s] == 0)
            continue;
        api.setValue(SMD_SpProcFormat, s, 0, s == 0 ? n : 2);
        api.setValue(SMD_SpProcProcess, s, 0, s == 0 ? 1 : 0);
    }
    auto cueUsed = [&w](int c) {
        return w.cueMixes[c].format != 0 && w.cueMixes[c].firstSource != 0 && w.cueMixDestinations[c] != 0;
    };
    for (int c = 0; c < int(w.cueMixes.size()); ++c) {
        if (!cueUsed(c))
            continue;
        api.setValue(SMD_MonMtrxCueSourceFormat, c, 0, w.cueMixes[c].format);
        api.setValue(SMD_MonMtrxCueOutFormat, c, 0, w.cueMixes[c].format);
    }

    setSpeakerOutputLabel(pSetupWizard);
    setBassManagement(pSetupWizard);

    // Monitor-source inputs, from monitor-matrix input 0 up. Channels past the
    // end of their port block stay unpatched but keep their matrix inputs.
    int input = 0;
    int total = 0;
    for (int i = 0; i < int(w.monitorSources.size()); ++i) {
        if (!sourceUsed(i))
            continue;
        const SetupWizard::MonitorSourceChoice& source = w.monitorSources[i];
        const int c = SetupWizard::sourceChannelCount(source.format);
        total += c;
        const int first = source.firstSource;
        const int end = AbstractMenuModule::sourceBlockEnd(first, rate);
        int done = 0;
        for (; done < c && first + done <= end; ++done) {
            const int offset = channelOffset(w, source.format, c, done);
            if (first + offset <= end)
                api.setValue(SMD_MonMtrxMtrxInInPatch, input, 0, first + offset);
            ++input;
        }
        input += c - done;
        api.setString(SMD_MonMtrxMainMonSourceSourceLabel, i, 0, w.monitorSourceLabel(i).toLocal8Bit().toStdString());
    }

    // Speaker-set outputs: set A on the speaker-matrix outputs, sets B to D
    // two by two on the direct speaker outputs, as the wizard named them.
    int speakerOut = kSpeakerMatrixOut;
    int direct = 0;
    for (int s = 0; s < int(w.speakerSetPorts.size()); ++s) {
        const int first = w.speakerSetPorts[s];
        if (first == 0)
            continue;
        const int count = s == 0 ? n : 2;
        const int end = AbstractMenuModule::sourceBlockEnd(first, rate);
        int index = 0;
        const int item = AbstractMenuModule::outputPatchItemOfPort(first, &index);
        int done = 0;
        for (; done < count && first + done <= end; ++done) {
            if (s == 0) {
                if (item != 0)
                    api.setValue(item, index + done, 0, speakerOut);
            } else {
                if (item != 0)
                    api.setValue(item, index + done, 0, kDirectSpeakerOut + direct);
                api.setValue(SMD_SpProcSubInInPatch, direct, 0, kMonitorMatrixOut + done);
                ++direct;
            }
            ++speakerOut;
        }
        speakerOut += count - done;
        // A set cut short still takes both of its direct outputs, so that the
        // next set lands on the outputs its name gives.
        if (s != 0)
            direct += count - done;
    }

    // Cue-mix inputs after the monitor sources, each switched on to its own
    // buses after the main monitor's, and the talkback destinations.
    int bus = n;
    for (int c = 0; c < int(w.cueMixes.size()); ++c) {
        if (!cueUsed(c))
            continue;
        const int f = w.cueMixes[c].format;
        const int first = w.cueMixes[c].firstSource;
        const int end = AbstractMenuModule::sourceBlockEnd(first, rate);
        int done = 0;
        for (; done < f && first + done <= end; ++done)
            api.setValue(SMD_MonMtrxMtrxInInPatch, input++, 0, first + done);
        input += f - done;
        for (int k = 0; k < f; ++k)
            api.setValue(SMD_MonMtrxMatrxinOn, total + k, bus + k, 1);
        api.setValue(SMD_ComProcTbDestOnForGui, c, 0, 0);
        api.setValue(SMD_ComProcTbDestBus, c, 0, 0);
        api.setValue(SMD_ComProcTbDestMic, c, 0, 1);
        api.setValue(SMD_ComProcTbDestSend, c, c, 1);
        total += f;
        bus += f;
    }

    // Cue-mix outputs: the monitor-matrix outputs after the main monitor's.
    int code = api.getValue(SMD_MonMtrxMainMonOutFormat, 0, 0) + kMonitorMatrixOut;
    for (int c = 0; c < int(w.cueMixDestinations.size()); ++c) {
        const int f = api.getValue(SMD_MonMtrxCueOutFormat, c, 0);
        const int first = w.cueMixDestinations[c];
        if (f == 0 || first == 0)
            continue;
        const int end = AbstractMenuModule::sourceBlockEnd(first, rate);
        int index = 0;
        const int item = AbstractMenuModule::outputPatchItemOfPort(first, &index);
        int done = 0;
        for (; done < f && first + done <= end; ++done) {
            if (item != 0)
                api.setValue(item, index + done, 0, code);
            ++code;
        }
        code += f - done;
    }

    api.setValue(SMD_ComProcTbMicInPatch, 0, 0, w.talkbackMicSource);
    initUserAsignable(pSetupWizard);
}

void EditorWindow::setSpeakerOutputLabel(SetupWizard* pSetupWizard)
{
    if (pSetupWizard == nullptr || m_memAPI == nullptr)
        return;
    const SetupWizard& w = *pSetupWizard;
    const SpeakerLayout* layout = layoutOf(w);
    if (layout == nullptr)
        return;
    const int order = orderOf(w);
    for (int j = 0; j < layout->channels; ++j) {
        m_memAPI->setString(SMD_MonMtrxOutLabel, j, 0, layout->labels[0][j]);
        if (w.speakerSetPorts[0] != 0)
            m_memAPI->setString(SMD_SpProcMtrxOutLabel, j, 0,
                                std::string("SPK Out A - ") + layout->labels[order][j]);
    }
}

void EditorWindow::setBassManagement(SetupWizard* pSetupWizard)
{
    if (pSetupWizard == nullptr || m_memAPI == nullptr)
        return;
    const SetupWizard& w = *pSetupWizard;
    const SpeakerLayout* layout = layoutOf(w);
    if (layout == nullptr || w.speakerSetPorts[0] == 0)
        return;
    IMemAPI& api = *m_memAPI;
    const int n = layout->channels;
    const int order = orderOf(w);

    if (w.bassManagement != 0 && (w.speakerFormat == kFiveOne || w.speakerFormat == kSevenOne)) {
        // Every full-range channel is split into a high-passed input to its
        // own speaker and a low-passed one to the LFE speaker.
        int lfeOut = 0;
        for (int d = 0; d < n; ++d) {
            if (layout->types[order][d] == kLfe) {
                lfeOut = d;
                break;
            }
        }
        int in = 0;
        for (int j = 0; j < n; ++j) {
            const int t = layout->types[0][j];
            const int d = layout->positions[order][j];
            api.setValue(SMD_SpProcMtrxInType, in, 0, t);
            if (t == kLfe) {
                api.setValue(SMD_SpProcMtrxInInPatch, in, 0, kMonitorMatrixOut + j);
                setLFEProcessSetting(pSetupWizard, in);
                api.setValue(SMD_SpProcMtrxInPatch, in, lfeOut, 1);
                in += 1;
                continue;
            }
            api.setValue(SMD_SpProcMtrxInInPatch, in, 0, kMonitorMatrixOut + j);
            api.setValue(SMD_SpProcMtrxInFilterMethod, in, 0, 0);
            api.setValue(SMD_SpProcMtrxInFilterType, in, 0, 0);
            api.setValue(SMD_SpProcMtrxInFilterHpfSlope, in, 0, 0);
            api.setValue(SMD_SpProcMtrxInInPatch, in + 1, 0, kMonitorMatrixOut + j);
            api.setValue(SMD_SpProcMtrxInType, in + 1, 0, t);
            api.setValue(SMD_SpProcMtrxInFilterMethod, in + 1, 0, 0);
            api.setValue(SMD_SpProcMtrxInFilterType, in + 1, 0, 1);
            api.setValue(SMD_SpProcMtrxInFilterLpfFreq, in + 1, 0, 0);
            api.setValue(SMD_SpProcMtrxInFilterLpfSlope, in + 1, 0, 0);
            api.setValue(SMD_SpProcMtrxInPatch, in, d, 1);
            api.setValue(SMD_SpProcMtrxInPatch, in + 1, lfeOut, 1);
            in += 2;
        }
        return;
    }

    // One speaker-matrix input per channel, straight to its speaker.
    const bool ordered = w.speakerFormat == kFiveOne || w.speakerFormat == kSevenOne
                         || w.speakerFormat == kSevenOneTwo;
    for (int j = 0; j < n; ++j) {
        api.setValue(SMD_SpProcMtrxInInPatch, j, 0, kMonitorMatrixOut + j);
        const int t = layout->types[0][j];
        const int d = ordered ? layout->positions[order][j] : j;
        if (w.speakerFormat != kStereo) {
            api.setValue(SMD_SpProcMtrxInType, j, 0, t);
            if (t == kLfe)
                setLFEProcessSetting(pSetupWizard, j);
        }
        api.setValue(SMD_SpProcMtrxInPatch, j, d, 1);
    }
}

void EditorWindow::setLFEProcessSetting(SetupWizard* pSetupWizard, int addressX)
{
    if (pSetupWizard == nullptr || m_memAPI == nullptr || pSetupWizard->lfeFilter == 0)
        return;
    m_memAPI->setValue(SMD_SpProcMtrxInFilterMethod, addressX, 0, 0);
    m_memAPI->setValue(SMD_SpProcMtrxInFilterTypeLfe, addressX, 0, 0);
    m_memAPI->setValue(SMD_SpProcMtrxInFilterLpfFreq, addressX, 0, 1);
}

void EditorWindow::initUserAsignable(SetupWizard* pSetupWizard)
{
    if (pSetupWizard == nullptr || m_memAPI == nullptr)
        return;
    const SetupWizard& w = *pSetupWizard;
    IMemAPI& api = *m_memAPI;
    auto key = [&api](int index, int function, int parameter, const std::string& label,
                      std::array<int, 3> colour) {
        api.setValue(SMD_UserAssignFunction, index, 0, function << 16 | parameter);
        api.setString(SMD_UserAssignLabel, index, 0, label);
        for (int y = 0; y < 3; ++y)
            api.setValue(SMD_UserAssignColor, index, y, colour[y]);
    };
    constexpr int kSpeakerSelect = 6;
    constexpr int kTalkbackDestination = 7;
    constexpr int kLfeFilterFunction = 16;
    constexpr int kLfeTrimFunction = 17;
    const std::array<int, 3> orange{255, 133, 27};
    const std::array<int, 3> green{1, 255, 112};
    const std::array<int, 3> blue{0, 116, 217};

    if (w.speakerFormat != kStereo) {
        if (w.lfeTrim != 0)
            key(0, kLfeTrimFunction, 0, "LFE Trim", orange);
        if (w.lfeFilter != 0)
            key(1, kLfeFilterFunction, 0, "LFE Filter", orange);
    }
    for (int c = 0; c < 4; ++c)
        if (api.getValue(SMD_MonMtrxCueSourceFormat, c, 0) != 0 && api.getValue(SMD_MonMtrxCueOutFormat, c, 0) != 0)
            key(10 + c, kTalkbackDestination, c, "Talkback Dest " + std::to_string(c + 1), green);
    for (int s = 0; s < int(w.speakerSetPorts.size()); ++s)
        if (w.speakerSetPorts[s] != 0)
            key(20 + s, kSpeakerSelect, s, std::string("SPK Set\n") + char('A' + s), blue);
}
