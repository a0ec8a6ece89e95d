// Names and block ends of routing codes. Qt Core only: no widget is touched
// here, so the names can be checked without a display.
#include "Controls/AbstractMenuModule.h"

#include "ParameterMemory/SmdItems.h"
#include "RDQ4/IMemAPI.h"

namespace {

// Returned for codes outside every block, for indices past the count allowed at the current sample
// rate, and by patchSourceText when there is no item or memory.
const QString kNoName = QStringLiteral("---");

// Labels are user text in the local 8-bit code page; read to the end (the
// items hold 17 characters).
QString label(IMemAPI* memAPI, int item, int index)
{
    // With no memory interface the label is empty, so the callers fall back to their numbered
    // default names.
    if (memAPI == nullptr)
        return QString();
    return QString::fromLocal8Bit(memAPI->getString(item, index, 0).c_str());
}

// Reads index x with y fixed at 0. A missing interface reads 0, which speakerSetName takes as an
// unprocessed set of no channels and monitorMatrixOutName as a zero-wide bus.
int value(IMemAPI* memAPI, int item, int x)
{
    return memAPI != nullptr ? memAPI->getValue(item, x, 0) : 0;
}

// "%0d" writes the plain decimal, "%02d" at least two digits.
QString numbered(const char* prefix, int number, int width)
{
    // For example numbered("AES/EBU In ", 3, 2) gives "AES/EBU In 03" and width 0 gives "Analog In
    // 3"; numbers longer than the width are never cut.
    return QLatin1String(prefix) + QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

// A non-empty stored label wins unless defaultOnly is set; otherwise the default is numbered from
// 1, so index 0 becomes "... 1".
QString portName(IMemAPI* memAPI, int labelItem, int index, bool defaultOnly, const char* prefix, int width)
{
    if (!defaultOnly) {
        const QString text = label(memAPI, labelItem, index);
        if (!text.isEmpty())
            return text;
    }
    return numbered(prefix, index + 1, width);
}

// The "Speaker Set" name of output index among the sets whose processing flag
// equals processed, each taking its channel count in set order; *taken gets
// the outputs the sets take when index lies after them.
QString speakerSetName(int index, IMemAPI* memAPI, bool processed, int* taken)
{
    // sum is the first output index of the current matching set: the channels of the matching sets
    // already passed.
    int sum = 0;
    for (int set = 0; set < 4; ++set) {
        // A set whose flag differs is skipped whole, so its channels do not shift the numbering of
        // the others.
        if ((value(memAPI, SMD_SpProcProcess, set) != 0) != processed)
            continue;
        const int count = value(memAPI, SMD_SpProcFormat, set);
        // Example: matching sets A with 2 channels and B with 6; index 5 lies in B's range 2 to 7
        // and gives "Speaker Set B 4".
        if (index >= sum && index < sum + count)
            return QStringLiteral("Speaker Set ") + QChar('A' + set) + QLatin1Char(' ') + QString::number(index - sum + 1);
        // A negative count is not added, so it cannot pull later sets back.
        if (count > 0)
            sum += count;
    }
    *taken = sum;
    // *taken is written only on this path; the empty string tells the caller to number the output
    // after the sets.
    return QString();
}

} // namespace

int AbstractMenuModule::danteCount(int fs)
{
    // fs is the sample-rate index from sampleRateIndex: 0 or 1 gives 64 channels, 2 or 3 gives 32,
    // 4 and up gives 16.
    return fs >= 4 ? 16 : fs >= 2 ? 32 : 64;
}

int AbstractMenuModule::channelStripCount(int fs)
{
    return fs >= 4 ? 4 : 8;
}

int AbstractMenuModule::matrixOutCount(int fs)
{
    return fs >= 4 ? 16 : 32;
}

int AbstractMenuModule::sampleRateIndex(IMemAPI* memAPI)
{
    // Without memory this reads 0, which gives the largest counts in the functions above.
    return value(memAPI, SMD_DevFsInfo, 0);
}

QString AbstractMenuModule::analogInName(int index, IMemAPI* memAPI, bool defaultOnly)
{
    return portName(memAPI, SMD_InPatchAnalogDescript, index, defaultOnly, "Analog In ", 0);
}

QString AbstractMenuModule::analogOutName(int index, IMemAPI* memAPI, bool defaultOnly)
{
    return portName(memAPI, SMD_OutPatchAnalogDescript, index, defaultOnly, "Analog Out ", 0);
}

QString AbstractMenuModule::aesEbuInName(int index, IMemAPI* memAPI, bool defaultOnly)
{
    // AES/EBU and Dante names pad to two digits; analog names do not.
    return portName(memAPI, SMD_InPatchAesDescript, index, defaultOnly, "AES/EBU In ", 2);
}

QString AbstractMenuModule::aesEbuOutName(int index, IMemAPI* memAPI, bool defaultOnly)
{
    return portName(memAPI, SMD_OutPatchAesDescript, index, defaultOnly, "AES/EBU Out ", 2);
}

QString AbstractMenuModule::danteInName(int index, IMemAPI* memAPI, bool defaultOnly)
{
    return portName(memAPI, SMD_InPatchDanteDescript, index, defaultOnly, "Dante In ", 2);
}

QString AbstractMenuModule::danteOutName(int index, IMemAPI* memAPI, bool defaultOnly)
{
    return portName(memAPI, SMD_OutPatchDanteDescript, index, defaultOnly, "Dante Out ", 2);
}

QString AbstractMenuModule::monitorMatrixOutName(int index, IMemAPI* memAPI, bool defaultOnly)
{
    if (!defaultOnly) {
        const QString text = label(memAPI, SMD_MonMtrxOutLabel, index);
        if (!text.isEmpty())
            return text;
    }
    // The main monitor format value is taken as its channel count; with 6, indices 0 to 5 give
    // "Main Monitor 01" to "Main Monitor 06".
    int total = value(memAPI, SMD_MonMtrxMainMonOutFormat, 0);
    if (index < total)
        return numbered("Main Monitor ", index + 1, 2);

    // Cue buses, then studio-speaker buses, each as wide as its format.
    const struct {
        int item;
        const char* prefix;
    } buses[] = {{SMD_MonMtrxCueOutFormat, "Cue "}, {SMD_MonMtrxSlsOutFormat, "STU "}};
    for (const auto& bus : buses) {
        // Each of the eight cue buses, then the eight STU buses, adds its format value to the
        // running total.
        for (int i = 1; i <= 8; ++i) {
            const int width = value(memAPI, bus.item, i - 1);
            total += width;
            // Example: main 2, Cue 1 width 1, Cue 2 width 2 gives index 2 "Cue 1 (Mono)", 3 "Cue 2
            // - L" and 4 "Cue 2 - R"; only a bus's last channel is R.
            if (index < total) {
                const QString name = QLatin1String(bus.prefix) + QString::number(i);
                if (width == 1)
                    return name + QStringLiteral(" (Mono)");
                return name + (index == total - 1 ? QStringLiteral(" - R") : QStringLiteral(" - L"));
            }
        }
    }
    // Outputs past all buses count AUX from 1: with a total of 20, index 20 gives "AUX 01".
    return numbered("AUX ", index - total + 1, 2);
}

QString AbstractMenuModule::speakerMatrixOutName(int index, IMemAPI* memAPI, bool defaultOnly)
{
    // defaultOnly skips both the label and the speaker-set names and numbers from the absolute
    // index.
    if (defaultOnly)
        return numbered("SPK Matrix Out ", index + 1, 2);
    const QString text = label(memAPI, SMD_SpProcMtrxOutLabel, index);
    if (!text.isEmpty())
        return text;
    int taken = 0;
    const QString setName = speakerSetName(index, memAPI, true, &taken);
    if (!setName.isEmpty())
        return setName;
    // Outputs after the processed sets restart at 1: if the sets take 10, index 12 gives "SPK
    // Matrix Out 03".
    return numbered("SPK Matrix Out ", index - taken + 1, 2);
}

QString AbstractMenuModule::directSpeakerOutName(int index, IMemAPI* memAPI)
{
    // Direct outputs follow the unprocessed sets, have no stored label and are not padded.
    int taken = 0;
    const QString setName = speakerSetName(index, memAPI, false, &taken);
    if (!setName.isEmpty())
        return setName;
    return QStringLiteral("Direct SPK Out ") + QString::number(index - taken + 1);
}

QString AbstractMenuModule::sourceName(int fs, int code, IMemAPI* memAPI, bool outputNames, bool defaultOnly,
                                       SetupWizard* wizard)
{
    // outputNames picks the output labels and prefixes only for analog, AES/EBU and Dante; the
    // other blocks name the same either way. Ranges are tested before the switch, so single codes
    // reach it only when outside every range.
    if (code >= kFirstAnalog && code < kFirstAes) {
        const int n = code - kFirstAnalog;
        return outputNames ? analogOutName(n, memAPI, defaultOnly) : analogInName(n, memAPI, defaultOnly);
    }
    if (code >= kFirstAes && code < kFirstDante) {
        const int n = code - kFirstAes;
        return outputNames ? aesEbuOutName(n, memAPI, defaultOnly) : aesEbuInName(n, memAPI, defaultOnly);
    }
    if (code >= kFirstDante && code < kFirstStripOut) {
        const int n = code - kFirstDante;
        // Example: fs 4 allows 16 Dante channels, so kFirstDante + 16 gives "---".
        if (n >= danteCount(fs))
            return kNoName;
        return outputNames ? danteOutName(n, memAPI, defaultOnly) : danteInName(n, memAPI, defaultOnly);
    }
    if (code >= kFirstStripOut && code < kFirstInsertSend) {
        const int n = code - kFirstStripOut;
        return n < channelStripCount(fs) ? QStringLiteral("CH Strip Out") + QString::number(n + 1) : kNoName;
    }
    if (code >= kFirstInsertSend && code < kPflBus) {
        const int n = code - kFirstInsertSend;
        return n < channelStripCount(fs) ? QStringLiteral("CH Strip%1 Ins Send").arg(n + 1) : kNoName;
    }
    if (code >= kFirstMeterOut && code < kDownmixMeterL) {
        const int n = code - kFirstMeterOut;
        return n < matrixOutCount(fs) ? QStringLiteral("Meter Out") + QString::number(n + 1) : kNoName;
    }
    if (code >= kFirstMonitorMatrixOut && code < kDownmixOutL) {
        const int n = code - kFirstMonitorMatrixOut;
        return n < matrixOutCount(fs) ? monitorMatrixOutName(n, memAPI, defaultOnly) : kNoName;
    }
    if (code >= kFirstSpeakerMatrixOut && code < kFirstDirectSpeakerOut) {
        const int n = code - kFirstSpeakerMatrixOut;
        return n < matrixOutCount(fs) ? speakerMatrixOutName(n, memAPI, defaultOnly) : kNoName;
    }
    if (code >= kFirstDirectSpeakerOut && code <= kLastCode) {
        const int n = code - kFirstDirectSpeakerOut;
        // With a wizard the name comes from wizardDirectSpeakerOutName, and no count bound applies
        // here.
        return wizard != nullptr ? wizardDirectSpeakerOutName(wizard, n) : directSpeakerOutName(n, memAPI);
    }
    // Each "+ 1" case is the right channel of the pair that starts at the named left code.
    switch (code) {
    case kPflBus: return QStringLiteral("PFL Bus Out");
    case kAflBus: return QStringLiteral("AFL Bus Out");
    case kRtbBus: return QStringLiteral("RTB Bus Out");
    case kDownmixMeterL: return QStringLiteral("Downmix Meter L");
    case kDownmixMeterL + 1: return QStringLiteral("Downmix Meter R");
    case kHeadphoneMeterL: return QStringLiteral("Headphone Meter L");
    case kHeadphoneMeterL + 1: return QStringLiteral("Headphone Meter R");
    case kDownmixOutL: return QStringLiteral("Downmix Out L");
    case kDownmixOutL + 1: return QStringLiteral("Downmix Out R");
    case kHeadphoneOutL: return QStringLiteral("Headphone Out L");
    case kHeadphoneOutL + 1: return QStringLiteral("Headphone Out R");
    case kOscillator: return QStringLiteral("Oscillator");
    default: return kNoName;
    }
}

QString AbstractMenuModule::patchSourceText(int x, int item, IMemAPI* memAPI, int y)
{
    // Item 0 stands for no patch parameter. The code read at (x, y) is named as an input, with
    // stored labels.
    if (item == 0 || memAPI == nullptr)
        return kNoName;
    return sourceName(sampleRateIndex(memAPI), memAPI->getValue(item, x, y), memAPI, false, false, nullptr);
}

int AbstractMenuModule::sourceBlockEnd(int code, int fs)
{
    // The tests rely on the constants rising in the order checked, each one catching the block
    // below its bound; variable blocks end at the count for fs, so fs 2 in the Dante block gives
    // kFirstDante + 31.
    if (code < kFirstAnalog || code > kLastCode)
        return 0;
    if (code < kFirstAes)
        return kFirstAes - 1;
    if (code < kFirstDante)
        return kFirstDante - 1;
    if (code < kFirstStripOut)
        return kFirstDante + danteCount(fs) - 1;
    if (code < kFirstInsertSend)
        return kFirstStripOut + channelStripCount(fs) - 1;
    if (code < kPflBus)
        return kFirstInsertSend + channelStripCount(fs) - 1;
    // PFL, AFL and RTB each form a block of one code.
    if (code < kFirstMeterOut)
        return code;  // the buses stand alone
    if (code < kDownmixMeterL)
        return kFirstMeterOut + matrixOutCount(fs) - 1;
    // The downmix and headphone meter pairs, like the output pairs below, end just before the next
    // block.
    if (code < kHeadphoneMeterL)
        return kHeadphoneMeterL - 1;
    if (code < kFirstMonitorMatrixOut)
        return kFirstMonitorMatrixOut - 1;
    if (code < kDownmixOutL)
        return kFirstMonitorMatrixOut + matrixOutCount(fs) - 1;
    if (code < kHeadphoneOutL)
        return kHeadphoneOutL - 1;
    if (code < kOscillator)
        return kOscillator - 1;
    if (code == kOscillator)
        return kOscillator;
    if (code < kFirstDirectSpeakerOut)
        return kFirstSpeakerMatrixOut + matrixOutCount(fs) - 1;
    // The direct speaker block runs to kLastCode whatever fs is.
    return kLastCode;
}

int AbstractMenuModule::outputPatchItemOfPort(int portCode, int* index)
{
    int item = 0;
    int x = 0;
    if (portCode >= kFirstAnalog && portCode < kFirstAes) {
        item = SMD_OutPatchAnalogOutPatch;
        x = portCode - kFirstAnalog;
    } else if (portCode >= kFirstAes && portCode < kFirstDante) {
        item = SMD_OutPatchAesOutPatch;
        x = portCode - kFirstAes;
    } else if (portCode >= kFirstDante && portCode < kFirstStripOut) {
        item = SMD_OutPatchDanteOutPatch;
        x = portCode - kFirstDante;
    } else {
        // Only analog, AES/EBU and Dante ports have an output patch item; other codes return 0 and
        // leave *index untouched, and index may be null.
        return 0;
    }
    if (index != nullptr)
        *index = x;
    return item;
}

QString AbstractMenuModule::shownText(const QString& name)
{
    QString text = name;
    // Each '&' is doubled so a Qt label shows it literally instead of as a mnemonic: "L&R" becomes
    // "L&&R".
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
