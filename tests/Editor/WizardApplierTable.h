// Records of the setup wizard and the parameter writes that applying each one
// to a memory reset to its factory defaults makes, worked out by hand from
// the wizard's tables (channel orders, input types, labels, keys). A case
// names the items it watches; its writes are every write to those items, in
// no particular order. A case that watches nothing listed watches every item.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <algorithm>

#include "ParameterMemory/SmdItems.h"
#include "WizardRecord.h"

struct MemWrite {
    int item = 0;
    int x = 0;
    int y = 0;
    int value = 0;
    bool isText = false;
    QString text;

    // "item[x,y]=value" or "item[x,y]='text'", line feeds shown as "\n".
    QString describe() const
    {
        const QString where = QStringLiteral("%1[%2,%3]=").arg(item).arg(x).arg(y);
        if (!isText)
            return where + QString::number(value);
        QString shown = text;
        shown.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        return where + QLatin1Char('\'') + shown + QLatin1Char('\'');
    }
};

inline MemWrite V(int item, int x, int y, int value)
{
    MemWrite w;
    w.item = item;
    w.x = x;
    w.y = y;
    w.value = value;
    return w;
}

inline MemWrite T(int item, int x, int y, const QString& text)
{
    MemWrite w = V(item, x, y, 0);
    w.isText = true;
    w.text = text;
    return w;
}

// Sorted descriptions of the writes to the given items (all of them when
// items is empty), so that two lists compare whatever their order.
inline QStringList describeWrites(const QList<MemWrite>& writes, const QList<int>& items)
{
    QStringList out;
    for (const MemWrite& w : writes)
        if (items.isEmpty() || items.contains(w.item))
            out << w.describe();
    std::sort(out.begin(), out.end());
    return out;
}

struct ApplierCase {
    QString name;
    WizardRecord record;
    QList<int> watched;
    QList<MemWrite> writes;
};
Q_DECLARE_METATYPE(ApplierCase)

namespace applier {

// Routing and port codes by their numbers as the menus show them.
constexpr int analog(int n) { return n; }
constexpr int aes(int n) { return 8 + n; }
constexpr int dante(int n) { return 24 + n; }
constexpr int monitorMatrixOut(int n) { return 143 + n; }
constexpr int speakerMatrixOut(int n) { return 180 + n; }
constexpr int directSpeakerOut(int n) { return 212 + n; }

inline SetupWizard::MonitorSourceChoice source(int format, int firstSource, const QString& label = QString())
{
    SetupWizard::MonitorSourceChoice s;
    s.format = format;
    s.firstSource = firstSource;
    s.label = label;
    return s;
}

inline void cue(WizardRecord& r, int c, int format, int firstSource, int destination)
{
    r.cueMixes[c].format = format;
    r.cueMixes[c].firstSource = firstSource;
    r.cueMixDestinations[c] = destination;
}

// Monitor-matrix inputs from `first` on, fed from `codes` in turn.
inline QList<MemWrite> matrixInputs(int first, std::initializer_list<int> codes)
{
    QList<MemWrite> out;
    for (int code : codes)
        out << V(SMD_MonMtrxMtrxInInPatch, first++, 0, code);
    return out;
}

// A user-assignable key: function word, label and colour.
inline QList<MemWrite> key(int index, int word, const QString& label, int r, int g, int b)
{
    return {V(SMD_UserAssignFunction, index, 0, word), T(SMD_UserAssignLabel, index, 0, label),
            V(SMD_UserAssignColor, index, 0, r), V(SMD_UserAssignColor, index, 1, g),
            V(SMD_UserAssignColor, index, 2, b)};
}

// A bass-managed full-range channel: speaker-matrix inputs `in` (high-passed,
// to speaker `speaker`) and in + 1 (low-passed, to the LFE speaker), both fed
// from monitor-matrix output `feed`.
inline QList<MemWrite> splitChannel(int in, int feed, int speaker, int lfeSpeaker)
{
    return {V(SMD_SpProcMtrxInType, in, 0, 1),          V(SMD_SpProcMtrxInInPatch, in, 0, feed),
            V(SMD_SpProcMtrxInFilterMethod, in, 0, 0),  V(SMD_SpProcMtrxInFilterType, in, 0, 0),
            V(SMD_SpProcMtrxInFilterHpfSlope, in, 0, 0), V(SMD_SpProcMtrxInInPatch, in + 1, 0, feed),
            V(SMD_SpProcMtrxInType, in + 1, 0, 1),      V(SMD_SpProcMtrxInFilterMethod, in + 1, 0, 0),
            V(SMD_SpProcMtrxInFilterType, in + 1, 0, 1), V(SMD_SpProcMtrxInFilterLpfFreq, in + 1, 0, 0),
            V(SMD_SpProcMtrxInFilterLpfSlope, in + 1, 0, 0), V(SMD_SpProcMtrxInPatch, in, speaker, 1),
            V(SMD_SpProcMtrxInPatch, in + 1, lfeSpeaker, 1)};
}

constexpr int kLfeTrimKey = 17 << 16;
constexpr int kLfeFilterKey = 16 << 16;
constexpr int talkbackKey(int cue) { return 7 << 16 | cue; }
constexpr int speakerSelectKey(int set) { return 6 << 16 | set; }

// 5.1 in the order L/C/R/Ls/Rs/LFE with the LFE filter, +10 dB trim and bass
// management; a 5.1 source on Dante In 01 - 06, speaker set A on Analog Out
// 1 - 6, a stereo cue mix from Analog In 7/8 to Dante Out 01/02 and the
// talkback microphone on AES/EBU In 01. Every write is listed.
inline ApplierCase fiveOneBassManaged()
{
    ApplierCase c;
    c.name = QStringLiteral("5.1 order 1, bass management");
    WizardRecord& r = c.record;
    r.speakerFormat = 1;
    r.channelOrder = 1;
    r.lfeFilter = 1;
    r.lfeTrim = 1;
    r.bassManagement = 1;
    r.monitorSources[0] = source(3, dante(1), QStringLiteral("DAW"));
    r.speakerSetPorts[0] = analog(1);
    cue(r, 0, 2, analog(7), dante(1));
    r.talkbackMicSource = aes(1);

    QList<MemWrite>& w = c.writes;
    w << V(SMD_DevFsInfo, 0, 0, 1) << V(SMD_MonMtrxMainMonOutFormat, 0, 0, 6)
      << V(SMD_MonProcMainMonOutChOrder, 0, 0, 3);
    w << V(SMD_SpProcLfeFilter, 0, 0, 1) << V(SMD_SpProcLfeTrimOn, 0, 0, 1) << T(SMD_SpProcLfeTrim, 0, 0, "10.0");
    w << V(SMD_MonMtrxMainMonSourceFormat, 0, 0, 6);
    w << V(SMD_SpProcFormat, 0, 0, 6) << V(SMD_SpProcProcess, 0, 0, 1);
    w << V(SMD_MonMtrxCueSourceFormat, 0, 0, 2) << V(SMD_MonMtrxCueOutFormat, 0, 0, 2);
    const char* const standard[] = {"L", "R", "C", "LFE", "Ls", "Rs"};
    const char* const chosen[] = {"L", "C", "R", "Ls", "Rs", "LFE"};
    for (int j = 0; j < 6; ++j)
        w << T(SMD_MonMtrxOutLabel, j, 0, standard[j])
          << T(SMD_SpProcMtrxOutLabel, j, 0, QStringLiteral("SPK Out A - ") + chosen[j]);
    // Eleven speaker-matrix inputs: five split pairs and the LFE input, the
    // LFE speaker being position 5 of this order.
    w << splitChannel(0, monitorMatrixOut(1), 0, 5) << splitChannel(2, monitorMatrixOut(2), 2, 5)
      << splitChannel(4, monitorMatrixOut(3), 1, 5);
    w << V(SMD_SpProcMtrxInType, 6, 0, 2) << V(SMD_SpProcMtrxInInPatch, 6, 0, monitorMatrixOut(4))
      << V(SMD_SpProcMtrxInFilterMethod, 6, 0, 0) << V(SMD_SpProcMtrxInFilterTypeLfe, 6, 0, 0)
      << V(SMD_SpProcMtrxInFilterLpfFreq, 6, 0, 1) << V(SMD_SpProcMtrxInPatch, 6, 5, 1);
    w << splitChannel(7, monitorMatrixOut(5), 3, 5) << splitChannel(9, monitorMatrixOut(6), 4, 5);
    // The source's channels in the chosen order: L, C, R, Ls, Rs, LFE.
    w << matrixInputs(0, {dante(1), dante(3), dante(2), dante(6), dante(4), dante(5)});
    w << T(SMD_MonMtrxMainMonSourceSourceLabel, 0, 0, "DAW");
    for (int k = 0; k < 6; ++k)
        w << V(SMD_OutPatchAnalogOutPatch, k, 0, speakerMatrixOut(1 + k));
    w << matrixInputs(6, {analog(7), analog(8)});
    w << V(SMD_MonMtrxMatrxinOn, 6, 6, 1) << V(SMD_MonMtrxMatrxinOn, 7, 7, 1);
    w << V(SMD_ComProcTbDestOnForGui, 0, 0, 0) << V(SMD_ComProcTbDestBus, 0, 0, 0) << V(SMD_ComProcTbDestMic, 0, 0, 1)
      << V(SMD_ComProcTbDestSend, 0, 0, 1);
    w << V(SMD_OutPatchDanteOutPatch, 0, 0, monitorMatrixOut(7)) << V(SMD_OutPatchDanteOutPatch, 1, 0, monitorMatrixOut(8));
    w << V(SMD_ComProcTbMicInPatch, 0, 0, aes(1));
    w << key(0, kLfeTrimKey, QStringLiteral("LFE Trim"), 255, 133, 27)
      << key(1, kLfeFilterKey, QStringLiteral("LFE Filter"), 255, 133, 27)
      << key(10, talkbackKey(0), QStringLiteral("Talkback Dest 1"), 1, 255, 112)
      << key(20, speakerSelectKey(0), QStringLiteral("SPK Set\nA"), 0, 116, 217);
    return c;
}

inline QList<ApplierCase> applierCases()
{
    QList<ApplierCase> cases;

    {
        // The LFE answers are left over from another format: Stereo writes
        // neither LFE settings, nor input types, nor LFE keys.
        ApplierCase c;
        c.name = QStringLiteral("Stereo");
        WizardRecord& r = c.record;
        r.lfeFilter = 1;
        r.lfeTrim = 1;
        r.monitorSources[0] = source(2, dante(1), QStringLiteral("DAW"));
        r.speakerSetPorts[0] = analog(1);
        c.writes << V(SMD_DevFsInfo, 0, 0, 1) << V(SMD_MonMtrxMainMonOutFormat, 0, 0, 2)
                 << V(SMD_MonProcMainMonOutChOrder, 0, 0, 1) << V(SMD_MonMtrxMainMonSourceFormat, 0, 0, 2)
                 << V(SMD_SpProcFormat, 0, 0, 2) << V(SMD_SpProcProcess, 0, 0, 1)
                 << T(SMD_MonMtrxOutLabel, 0, 0, "L") << T(SMD_MonMtrxOutLabel, 1, 0, "R")
                 << T(SMD_SpProcMtrxOutLabel, 0, 0, "SPK Out A - L") << T(SMD_SpProcMtrxOutLabel, 1, 0, "SPK Out A - R")
                 << V(SMD_SpProcMtrxInInPatch, 0, 0, monitorMatrixOut(1)) << V(SMD_SpProcMtrxInPatch, 0, 0, 1)
                 << V(SMD_SpProcMtrxInInPatch, 1, 0, monitorMatrixOut(2)) << V(SMD_SpProcMtrxInPatch, 1, 1, 1)
                 << matrixInputs(0, {dante(1), dante(2)}) << T(SMD_MonMtrxMainMonSourceSourceLabel, 0, 0, "DAW")
                 << V(SMD_OutPatchAnalogOutPatch, 0, 0, speakerMatrixOut(1))
                 << V(SMD_OutPatchAnalogOutPatch, 1, 0, speakerMatrixOut(2)) << V(SMD_ComProcTbMicInPatch, 0, 0, 0)
                 << key(20, speakerSelectKey(0), QStringLiteral("SPK Set\nA"), 0, 116, 217);
        cases << c;
    }

    cases << fiveOneBassManaged();

    {
        // The fourth speaker output's label is the one this order gives it.
        ApplierCase c;
        c.name = QStringLiteral("7.1.2 order 1");
        WizardRecord& r = c.record;
        r.speakerFormat = 3;
        r.channelOrder = 1;
        r.monitorSources[0] = source(5, dante(1));
        r.speakerSetPorts[0] = dante(1);
        c.watched = {SMD_MonProcMainMonOutChOrder, SMD_MonMtrxOutLabel, SMD_SpProcMtrxOutLabel, SMD_MonMtrxMtrxInInPatch,
                     SMD_SpProcMtrxInPatch};
        c.writes << V(SMD_MonProcMainMonOutChOrder, 0, 0, 8);
        const char* const standard[] = {"L", "R", "C", "LFE", "Lrs", "Rrs", "Lss", "Rss", "Lts", "Rts"};
        const char* const chosen[] = {"L", "R", "C", "LEF", "Lss", "Rss", "Lrs", "Rrs", "Lts", "Rts"};
        for (int j = 0; j < 10; ++j)
            c.writes << T(SMD_MonMtrxOutLabel, j, 0, standard[j])
                     << T(SMD_SpProcMtrxOutLabel, j, 0, QStringLiteral("SPK Out A - ") + chosen[j]);
        c.writes << matrixInputs(0, {dante(1), dante(2), dante(3), dante(4), dante(7), dante(8), dante(5), dante(6),
                                     dante(9), dante(10)});
        const int speakers[] = {0, 1, 2, 3, 6, 7, 4, 5, 8, 9};
        for (int j = 0; j < 10; ++j)
            c.writes << V(SMD_SpProcMtrxInPatch, j, speakers[j], 1);
        cases << c;
    }

    {
        // Under 7.1 a 5.1 source follows the 5.1 order of the same code.
        ApplierCase c;
        c.name = QStringLiteral("7.1 order 1, a 5.1 and a 7.1 source");
        WizardRecord& r = c.record;
        r.speakerFormat = 2;
        r.channelOrder = 1;
        r.monitorSources[0] = source(3, dante(1));
        r.monitorSources[1] = source(4, dante(7));
        c.watched = {SMD_MonMtrxMainMonSourceFormat, SMD_MonMtrxMtrxInInPatch};
        c.writes << V(SMD_MonMtrxMainMonSourceFormat, 0, 0, 6) << V(SMD_MonMtrxMainMonSourceFormat, 1, 0, 8)
                 << matrixInputs(0, {dante(1), dante(3), dante(2), dante(6), dante(4), dante(5)})
                 << matrixInputs(6, {dante(7), dante(9), dante(8), dante(14), dante(12), dante(13), dante(10),
                                     dante(11)});
        cases << c;
    }

    {
        // Sets B to D take the direct speaker outputs two by two, each fed
        // from the first two monitor-matrix outputs; set D starts on the
        // last Dante pair.
        ApplierCase c;
        c.name = QStringLiteral("speaker sets B to D");
        WizardRecord& r = c.record;
        r.speakerSetPorts = {analog(1), analog(3), aes(1), dante(63)};
        c.watched = {SMD_SpProcFormat, SMD_SpProcProcess, SMD_SpProcSubInInPatch, SMD_OutPatchAnalogOutPatch,
                     SMD_OutPatchAesOutPatch, SMD_OutPatchDanteOutPatch};
        c.writes << V(SMD_SpProcFormat, 0, 0, 2) << V(SMD_SpProcFormat, 1, 0, 2) << V(SMD_SpProcFormat, 2, 0, 2)
                 << V(SMD_SpProcFormat, 3, 0, 2) << V(SMD_SpProcProcess, 0, 0, 1) << V(SMD_SpProcProcess, 1, 0, 0)
                 << V(SMD_SpProcProcess, 2, 0, 0) << V(SMD_SpProcProcess, 3, 0, 0);
        c.writes << V(SMD_OutPatchAnalogOutPatch, 0, 0, speakerMatrixOut(1))
                 << V(SMD_OutPatchAnalogOutPatch, 1, 0, speakerMatrixOut(2))
                 << V(SMD_OutPatchAnalogOutPatch, 2, 0, directSpeakerOut(1))
                 << V(SMD_OutPatchAnalogOutPatch, 3, 0, directSpeakerOut(2))
                 << V(SMD_OutPatchAesOutPatch, 0, 0, directSpeakerOut(3))
                 << V(SMD_OutPatchAesOutPatch, 1, 0, directSpeakerOut(4))
                 << V(SMD_OutPatchDanteOutPatch, 62, 0, directSpeakerOut(5))
                 << V(SMD_OutPatchDanteOutPatch, 63, 0, directSpeakerOut(6));
        for (int d = 0; d < 6; ++d)
            c.writes << V(SMD_SpProcSubInInPatch, d, 0, monitorMatrixOut(1 + d % 2));
        cases << c;
    }

    {
        // At 96 kHz the Dante block ends at port 32: set B gets one output,
        // and set C still takes the direct outputs that carry its name.
        ApplierCase c;
        c.name = QStringLiteral("speaker set B cut at its block end");
        WizardRecord& r = c.record;
        r.sampleRate = 3;
        r.speakerSetPorts = {analog(1), dante(32), analog(3), 0};
        c.watched = {SMD_SpProcSubInInPatch, SMD_OutPatchAnalogOutPatch, SMD_OutPatchDanteOutPatch};
        c.writes << V(SMD_OutPatchAnalogOutPatch, 0, 0, speakerMatrixOut(1))
                 << V(SMD_OutPatchAnalogOutPatch, 1, 0, speakerMatrixOut(2))
                 << V(SMD_OutPatchDanteOutPatch, 31, 0, directSpeakerOut(1))
                 << V(SMD_SpProcSubInInPatch, 0, 0, monitorMatrixOut(1))
                 << V(SMD_OutPatchAnalogOutPatch, 2, 0, directSpeakerOut(3))
                 << V(SMD_OutPatchAnalogOutPatch, 3, 0, directSpeakerOut(4))
                 << V(SMD_SpProcSubInInPatch, 2, 0, monitorMatrixOut(1))
                 << V(SMD_SpProcSubInInPatch, 3, 0, monitorMatrixOut(2));
        cases << c;
    }

    {
        // Cue mix 2 has no destination: no formats, inputs, on-switches,
        // talkback destination, outputs or key; cue mix 3 takes the next
        // inputs, buses and monitor-matrix output.
        ApplierCase c;
        c.name = QStringLiteral("a cue mix without a destination");
        WizardRecord& r = c.record;
        r.monitorSources[0] = source(2, analog(1));
        cue(r, 0, 2, analog(3), dante(1));
        cue(r, 1, 1, analog(5), 0);
        cue(r, 2, 1, analog(6), dante(5));
        c.watched = {SMD_MonMtrxCueSourceFormat, SMD_MonMtrxCueOutFormat, SMD_MonMtrxMatrxinOn,
                     SMD_ComProcTbDestOnForGui, SMD_ComProcTbDestBus, SMD_ComProcTbDestMic, SMD_ComProcTbDestSend,
                     SMD_MonMtrxMtrxInInPatch, SMD_OutPatchDanteOutPatch, SMD_UserAssignFunction};
        c.writes << V(SMD_MonMtrxCueSourceFormat, 0, 0, 2) << V(SMD_MonMtrxCueOutFormat, 0, 0, 2)
                 << V(SMD_MonMtrxCueSourceFormat, 2, 0, 1) << V(SMD_MonMtrxCueOutFormat, 2, 0, 1);
        c.writes << matrixInputs(0, {analog(1), analog(2), analog(3), analog(4), analog(6)});
        c.writes << V(SMD_MonMtrxMatrxinOn, 2, 2, 1) << V(SMD_MonMtrxMatrxinOn, 3, 3, 1)
                 << V(SMD_MonMtrxMatrxinOn, 4, 4, 1);
        for (int cueIndex : {0, 2})
            c.writes << V(SMD_ComProcTbDestOnForGui, cueIndex, 0, 0) << V(SMD_ComProcTbDestBus, cueIndex, 0, 0)
                     << V(SMD_ComProcTbDestMic, cueIndex, 0, 1) << V(SMD_ComProcTbDestSend, cueIndex, cueIndex, 1);
        c.writes << V(SMD_OutPatchDanteOutPatch, 0, 0, monitorMatrixOut(3))
                 << V(SMD_OutPatchDanteOutPatch, 1, 0, monitorMatrixOut(4))
                 << V(SMD_OutPatchDanteOutPatch, 4, 0, monitorMatrixOut(5));
        c.writes << V(SMD_UserAssignFunction, 10, 0, talkbackKey(0)) << V(SMD_UserAssignFunction, 12, 0, talkbackKey(2));
        cases << c;
    }

    {
        // A source with a format but no input is left out everywhere, label
        // included: the cue mix's on-switches follow the inputs its channels
        // were patched to (1 and 2), not the channels of every format.
        ApplierCase c;
        c.name = QStringLiteral("a monitor source without an input");
        WizardRecord& r = c.record;
        r.monitorSources[0] = source(2, 0, QStringLiteral("Spare"));
        r.monitorSources[1] = source(1, analog(1));
        cue(r, 0, 2, analog(3), dante(1));
        c.watched = {SMD_MonMtrxMainMonSourceFormat, SMD_MonMtrxMainMonSourceSourceLabel, SMD_MonMtrxMtrxInInPatch,
                     SMD_MonMtrxMatrxinOn};
        c.writes << V(SMD_MonMtrxMainMonSourceFormat, 1, 0, 1) << T(SMD_MonMtrxMainMonSourceSourceLabel, 1, 0, "")
                 << matrixInputs(0, {analog(1), analog(3), analog(4)}) << V(SMD_MonMtrxMatrxinOn, 1, 2, 1)
                 << V(SMD_MonMtrxMatrxinOn, 2, 3, 1);
        cases << c;
    }

    {
        // A 5.1 source from Dante In 61 at 48 kHz: in the order
        // L/C/R/Ls/Rs/LFE its first three channels fit (the LFE would be
        // Dante In 66), yet it keeps all six matrix inputs.
        ApplierCase c;
        c.name = QStringLiteral("a source near the end of its block");
        WizardRecord& r = c.record;
        r.speakerFormat = 1;
        r.channelOrder = 1;
        r.monitorSources[0] = source(3, dante(61));
        r.monitorSources[1] = source(2, analog(1));
        cue(r, 0, 1, analog(3), analog(8));
        c.watched = {SMD_MonMtrxMainMonSourceFormat, SMD_MonMtrxMtrxInInPatch, SMD_MonMtrxMatrxinOn};
        c.writes << V(SMD_MonMtrxMainMonSourceFormat, 0, 0, 6) << V(SMD_MonMtrxMainMonSourceFormat, 1, 0, 2)
                 << matrixInputs(0, {dante(61), dante(63), dante(62)}) << matrixInputs(6, {analog(1), analog(2)})
                 << matrixInputs(8, {analog(3)}) << V(SMD_MonMtrxMatrxinOn, 8, 6, 1);
        cases << c;
    }

    {
        ApplierCase c;
        c.name = QStringLiteral("user-assignable keys");
        WizardRecord& r = c.record;
        r.speakerFormat = 3;
        r.lfeFilter = 1;
        r.lfeTrim = 1;
        r.speakerSetPorts = {dante(1), 0, dante(21), 0};
        cue(r, 0, 2, analog(1), analog(1));
        cue(r, 2, 1, analog(3), analog(3));
        c.watched = {SMD_UserAssignFunction, SMD_UserAssignLabel, SMD_UserAssignColor};
        c.writes << key(0, kLfeTrimKey, QStringLiteral("LFE Trim"), 255, 133, 27)
                 << key(1, kLfeFilterKey, QStringLiteral("LFE Filter"), 255, 133, 27)
                 << key(10, talkbackKey(0), QStringLiteral("Talkback Dest 1"), 1, 255, 112)
                 << key(12, talkbackKey(2), QStringLiteral("Talkback Dest 3"), 1, 255, 112)
                 << key(20, speakerSelectKey(0), QStringLiteral("SPK Set\nA"), 0, 116, 217)
                 << key(22, speakerSelectKey(2), QStringLiteral("SPK Set\nC"), 0, 116, 217);
        cases << c;
    }
    return cases;
}

} // namespace applier
