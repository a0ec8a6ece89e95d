// The wizard's channel allocation rules. Each works on the answer record alone
// and leaves it as it was when it refuses something; the pages call them at
// the moment of a choice, so no page is needed to exercise them.
#include "Wizard/SetupWizard.h"

#include <QStringList>

namespace {

// Shown when the channels asked for would run past the end of the first code's block.
const QString kInsufficientChannels =
    QStringLiteral("Insurfficient number of channels for the selected speaker format.");
const QString kBudgetExceeded = QStringLiteral("Maximum number of channels exceeded.");

// True when two inclusive ranges share a code; a range whose first exceeds its last counts as
// empty and overlaps nothing. Example: 5..6 and 6..9 overlap, but 5..4 and 1..9 do not.
bool overlap(int firstA, int lastA, int firstB, int lastB)
{
    return firstA <= lastA && firstB <= lastB && firstA <= lastB && firstB <= lastA;
}

} // namespace

// Each side, inputs and outputs, is checked against this same total: 16 at rate codes 4 and above,
// otherwise 32.
int SetupWizard::channelBudget() const
{
    return sampleRate >= 4 ? 16 : 32;
}

// Set 0 (A) takes the speaker format's channel count, and every other set takes two.
int SetupWizard::speakerSetChannelCount(int set) const
{
    return set == 0 ? speakerChannelCount() : 2;
}

// Last code of count codes from first, clipped to the end of first's block; a count of 0 still
// covers one code. Example: first 9, count 4, block ending at 10 gives min(12, 10) = 10. A code
// outside every block has end 0, so the range comes out empty.
int SetupWizard::rangeEnd(int first, int count) const
{
    return qMin(first + qMax(count, 1) - 1, sourceBlockEnd(first, sampleRate));
}

// A monitor source counts through sourceChannelCount, while a cue mix's format is added directly
// as its channel count.
int SetupWizard::usedInputChannelCount() const
{
    int used = 0;
    for (const MonitorSourceChoice& source : monitorSources)
        used += sourceChannelCount(source.format);
    for (const CueMixChoice& cue : cueMixes)
        used += cue.format;
    return used;
}

// Speaker set A's channels plus every cue mix's format; sets B to D are not counted here.
int SetupWizard::outputChannelsInUse() const
{
    int used = speakerChannelCount();
    for (const CueMixChoice& cue : cueMixes)
        used += cue.format;
    return used;
}

// Example: with budget 16, 8 speaker channels and one 2-channel cue mix, this returns "6" and sets
// *used to 10; used may be null.
QString SetupWizard::freeOutputChannelText(int* used) const
{
    const int outputs = outputChannelsInUse();
    if (used != nullptr)
        *used = outputs;
    return QString::number(channelBudget() - outputs);
}

// A code of 0 or zero channels never fails. Example: with a block ending at 16 and first code 15,
// 2 channels fit (16 - 15 + 1 = 2) but 3 do not. silent lets a caller test without a dialog.
bool SetupWizard::insufficientChannels(int firstCode, int channelCount, bool silent)
{
    if (firstCode == 0 || channelCount == 0)
        return false;
    const int end = sourceBlockEnd(firstCode, sampleRate);
    // A code outside every block (end 0) has no room at all.
    if (end != 0 && channelCount <= end - firstCode + 1)
        return false;
    if (!silent)
        showWarning(kInsufficientChannels);
    return true;
}

// Code 0 means nothing is chosen and lies inside no range.
bool SetupWizard::isCodeInRange(int code, int first, int count) const
{
    if (code == 0)
        return false;
    return first <= code && code <= rangeEnd(first, count);
}

// Checks the outputs that set or cue mix index would take from firstPort against every other
// assigned destination and names each holder in the warning. Nothing is changed; port 0 and an
// index out of range pass.
bool SetupWizard::checkDestinationConflict(bool cueMix, int index, int firstPort, bool silent)
{
    if (firstPort == 0 || index < 0 || index >= (cueMix ? int(cueMixes.size()) : int(speakerSetPorts.size())))
        return false;
    // A cue mix of format 0 still reserves one port, matching rangeEnd's minimum.
    const int count = cueMix ? qMax(cueMixes[index].format, 1) : speakerSetChannelCount(index);
    const int last = rangeEnd(firstPort, count);

    QStringList users;
    for (int set = 0; set < int(speakerSetPorts.size()); ++set) {
        const int port = speakerSetPorts[set];
        // The entry being re-chosen is skipped, so its own current port never blocks it.
        if ((!cueMix && set == index) || port == 0)
            continue;
        if (overlap(firstPort, last, port, rangeEnd(port, speakerSetChannelCount(set))))
            users << QStringLiteral("Speaker Set ") + QChar('A' + set);
    }
    // cueMixDestinations is indexed together with cueMixes, so both must have the same length.
    for (int cue = 0; cue < int(cueMixDestinations.size()); ++cue) {
        const int port = cueMixDestinations[cue];
        if ((cueMix && cue == index) || port == 0)
            continue;
        if (overlap(firstPort, last, port, rangeEnd(port, qMax(cueMixes[cue].format, 1))))
            users << QStringLiteral("Cue Mix Output ") + QString::number(cue + 1);
    }
    // Example warning: "The selected destination is already used in Speaker Set B/Cue Mix Output
    // 2."
    if (users.isEmpty())
        return false;
    if (!silent)
        showWarning(QStringLiteral("The selected destination is already used in ") + users.join(QLatin1Char('/'))
                    + QLatin1Char('.'));
    return true;
}

// On refusal this warns, leaves the record as it was, returns an empty string and sets *ok false.
// Example: budget 16, 12 inputs, this source going from 2 to 4 channels gives 14 and returns "2".
QString SetupWizard::setMonitorSourceFormat(int source, int format, bool* ok)
{
    if (ok != nullptr)
        *ok = false;
    if (source < 0 || source >= int(monitorSources.size()))
        return QString();
    const int budget = channelBudget();
    const int inputs = usedInputChannelCount() - sourceChannelCount(monitorSources[source].format)
                       + sourceChannelCount(format);
    // Outputs are checked although this change cannot alter them, so a record already over budget
    // refuses every change.
    if (inputs > budget || outputChannelsInUse() > budget) {
        showWarning(kBudgetExceeded);
        return QString();
    }
    monitorSources[source].format = format;
    if (ok != nullptr)
        *ok = true;
    return QString::number(budget - inputs);
}

QString SetupWizard::setCueMixFormat(int cue, int format, bool* ok)
{
    if (ok != nullptr)
        *ok = false;
    if (cue < 0 || cue >= int(cueMixes.size()))
        return QString();
    const int budget = channelBudget();
    // A cue mix's format counts once on each side, so the difference is added to both totals.
    // Example: 2 to 4 with 14 inputs and 10 outputs against 16 gives 16 and 12, which is accepted
    // and returns "0".
    const int change = format - cueMixes[cue].format;
    const int inputs = usedInputChannelCount() + change;
    const int outputs = outputChannelsInUse() + change;
    if (inputs > budget || outputs > budget) {
        showWarning(kBudgetExceeded);
        return QString();
    }
    cueMixes[cue].format = format;
    if (ok != nullptr)
        *ok = true;
    return QString::number(budget - inputs);
}

// Zeroes every answer whose code lies from kFirstDante + portCount up to but not including
// kFirstStripOut. Example: portCount 16 keeps kFirstDante to kFirstDante + 15.
void SetupWizard::clearDanteCodesFrom(int portCount)
{
    const int first = kFirstDante + portCount;
    auto clear = [first](int& code) {
        if (code >= first && code < kFirstStripOut)
            code = 0;
    };
    for (MonitorSourceChoice& source : monitorSources)
        clear(source.firstSource);
    for (CueMixChoice& cue : cueMixes)
        clear(cue.firstSource);
    for (int& port : speakerSetPorts)
        clear(port);
    for (int& port : cueMixDestinations)
        clear(port);
    clear(talkbackMicSource);
}

void SetupWizard::setSampleRate(int rate)
{
    const int old = sampleRate;
    sampleRate = rate;
    // Only a move to a higher rate group clears codes, and a move back down clears nothing. Moving
    // from 0 or 1 to 2 or 3 keeps 32 Dante ports, and moving from 0–3 to 4 or 5 keeps 16.
    if ((rate == 2 || rate == 3) && (old == 0 || old == 1)) {
        clearDanteCodesFrom(32);
    } else if ((rate == 4 || rate == 5) && old >= 0 && old <= 3) {
        clearDanteCodesFrom(16);
        // Channel strips 5 to 8 and speaker-matrix outputs 17 to 32 are gone too.
        auto lost = [](int code, bool withSendsAndMatrix) {
            // Every answer loses these strip outputs; the talkback microphone checks only them.
            if (code >= kFirstStripOut + 4 && code < kFirstInsertSend)
                return true;
            if (!withSendsAndMatrix)
                return false;
            // Sources of monitors and cue mixes also lose insert sends from the fifth and
            // speaker-matrix outputs from the seventeenth.
            return (code >= kFirstInsertSend + 4 && code < kPflBus)
                   || (code >= kFirstSpeakerMatrixOut + 16 && code < kFirstDirectSpeakerOut);
        };
        if (lost(talkbackMicSource, false))
            talkbackMicSource = 0;
        for (MonitorSourceChoice& source : monitorSources)
            if (lost(source.firstSource, true))
                source.firstSource = 0;
        for (CueMixChoice& cue : cueMixes)
            if (lost(cue.firstSource, true))
                cue.firstSource = 0;
    }
    // Called on every rate change, but it trims only at rate codes 4 and above.
    fitChannelBudget();
}

// index is not checked; the destination is freed along with the choice.
void SetupWizard::dropCueMix(int cue)
{
    cueMixes[cue] = CueMixChoice();
    cueMixDestinations[cue] = 0;
}

void SetupWizard::fitChannelBudget()
{
    if (sampleRate < 4)
        return;
    const int budget = channelBudget();

    int outputs = outputChannelsInUse();
    // Cue mixes drop from the last one backwards until outputs fit. Example: budget 16, 8 speaker
    // channels, mixes of 4, 2, 4 give 18, and dropping the last leaves 14.
    for (int cue = int(cueMixes.size()) - 1; cue >= 0 && outputs > budget; --cue) {
        if (cueMixes[cue].format != 0) {
            outputs -= cueMixes[cue].format;
            dropCueMix(cue);
        }
    }
    // With 12 speaker channels the direct outputs of set D are gone.
    if (speakerFormat == 4 || speakerFormat == 5)
        speakerSetPorts[3] = 0;

    // Recounted here so the mixes dropped for outputs already lower the input total.
    int inputs = usedInputChannelCount();
    for (int cue = int(cueMixes.size()) - 1; cue >= 0 && inputs > budget; --cue) {
        if (cueMixes[cue].format != 0) {
            inputs -= cueMixes[cue].format;
            dropCueMix(cue);
        }
    }
    // Only when cue mixes are exhausted and inputs still exceed the budget are monitor sources
    // cleared, again from the last one.
    for (int source = int(monitorSources.size()) - 1; source >= 0 && inputs > budget; --source) {
        MonitorSourceChoice& choice = monitorSources[source];
        // Only formats 1 to 7 are cleared; any other format stays and frees nothing.
        if (choice.format >= 1 && choice.format <= 7) {
            inputs -= sourceChannelCount(choice.format);
            choice.format = 0;
            choice.firstSource = 0;
        }
    }
}

// ---- the menus' view of the answers ------------------------------------------------------

void SetupWizard::markUsedSource(int code, QString& name) const
{
    // Marks the menu entry with "*" when code falls inside any monitor source's or cue mix's
    // source range or equals the talkback source; once found, the remaining checks are skipped.
    bool used = false;
    for (const MonitorSourceChoice& source : monitorSources)
        if (!used && source.firstSource != 0)
            used = isCodeInRange(code, source.firstSource, sourceChannelCount(source.format));
    for (const CueMixChoice& cue : cueMixes)
        if (!used && cue.firstSource != 0)
            used = isCodeInRange(code, cue.firstSource, cue.format);
    if (!used)
        used = code != 0 && code == talkbackMicSource;
    if (used)
        name += QLatin1Char('*');
}

void SetupWizard::markUsedDestination(int port, QString& name) const
{
    // Port 0 is never marked; otherwise speaker sets and cue mixes are checked by their
    // destination ranges.
    if (port == 0)
        return;
    bool used = false;
    for (int set = 0; set < int(speakerSetPorts.size()) && !used; ++set)
        if (speakerSetPorts[set] != 0)
            used = isCodeInRange(port, speakerSetPorts[set], speakerSetChannelCount(set));
    for (int cue = 0; cue < int(cueMixDestinations.size()) && !used; ++cue)
        if (cueMixDestinations[cue] != 0)
            used = isCodeInRange(port, cueMixDestinations[cue], cueMixes[cue].format);
    if (used)
        name += QLatin1Char('*');
}

QString SetupWizard::directSpeakerOutName(int index) const
{
    if (index < 0 || index > 5)
        return QString();
    // Speaker sets B, C and D in use take the direct outputs two by two.
    int given = 0;
    // Example: with only C and D assigned, index 2 is "Speaker Set D 1" and index 4 is the base
    // name numbered 1.
    for (int set = 1; set < int(speakerSetPorts.size()); ++set) {
        if (speakerSetPorts[set] == 0)
            continue;
        if (index == given || index == given + 1)
            return QStringLiteral("Speaker Set ") + QChar('A' + set) + QLatin1Char(' ')
                   + QString::number(index - given + 1);
        given += 2;
    }
    return directSpeakerOutBaseName + QLatin1Char(' ') + QString::number(index - given + 1);
}

bool SetupWizard::reportMissingSelections(bool cueMix)
{
    // The lists in the order the message names them.
    enum List { Format, Source, Destination, FormatSource, SourceDestination, FormatDestination, ListCount };
    static const char* const headings[ListCount] = {
        "Select format in ",         "Select source in ",           "Select destination in ",
        "Select format, source in ", "Select source, destination in ", "Select format, destination in "};
    QStringList rows[ListCount];

    // Returns true only when no row is partly answered; otherwise it warns with one line per
    // non-empty list.
    const int count = cueMix ? int(cueMixes.size()) : int(monitorSources.size());
    for (int row = 0; row < count; ++row) {
        const bool f = cueMix ? cueMixes[row].format != 0 : monitorSources[row].format != 0;
        const bool s = cueMix ? cueMixes[row].firstSource != 0 : monitorSources[row].firstSource != 0;
        // A monitor source has no destination: a row with neither format nor
        // source is simply not used, and passes.
        const bool d = cueMix ? cueMixDestinations[row] != 0 : (f || s);
        // Full rows and empty rows stay at -1 and are not listed; a monitor row can only reach
        // Format or Source.
        int list = -1;
        if (!f && !s && d)
            list = FormatSource;
        else if (!f && s && !d)
            list = FormatDestination;
        else if (!f && s && d)
            list = Format;
        else if (f && !s && !d)
            list = SourceDestination;
        else if (f && !s && d)
            list = Source;
        else if (f && s && !d)
            list = Destination;
        if (list >= 0)
            rows[list] << QStringLiteral("#") + QString::number(row + 1);
    }

    QString message;
    for (int list = 0; list < ListCount; ++list) {
        if (rows[list].isEmpty())
            continue;
        if (!message.isEmpty())
            message += QLatin1Char('\n');
        // Example line: "Select format in #1/#3"; the lines follow the enum's order and are joined
        // by newlines.
        message += QLatin1String(headings[list]) + rows[list].join(QLatin1Char('/'));
    }
    if (message.isEmpty())
        return true;
    showWarning(message);
    return false;
}
