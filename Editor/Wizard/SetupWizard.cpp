// The wizard frame, its answer record, code tables and the texts the summary
// and the main window read. The rules that change the record are in
// SetupWizardRules.cpp.
#include "Wizard/SetupWizard.h"

#include <QMessageBox>

#include <iterator>

#include "EditorWindow.h"
#include "Wizard/CueMixInPage.h"
#include "Wizard/IntroPage.h"
#include "Wizard/LastPage.h"
#include "Wizard/LfeChannelPage.h"
#include "Wizard/MonitorSourcePage.h"
#include "Wizard/SampleRatePage.h"
#include "Wizard/SpeakerSetPage.h"
#include "Wizard/TalkbackMicPage.h"

namespace {

const char* const kSampleRateTexts[] = {"44.1kHz", "48kHz", "88.2kHz", "96kHz", "176.4kHz", "192kHz"};
const char* const kSpeakerFormatTexts[] = {"Stereo", "5.1", "7.1", "7.1.2", "7.1.4", "9.1.2"};
constexpr int kSpeakerChannels[] = {2, 6, 8, 10, 12, 12};
constexpr int kSourceChannels[] = {0, 1, 2, 6, 8, 10, 12, 12};
constexpr int kFormatCount = 6;

// Per speaker format: the value of the main monitor's channel-order item for
// order 0 and the orders offered.
struct OrderTable {
    int firstValue;
    int count;
    const char* orders[3];
};
const OrderTable kOrders[kFormatCount] = {
    {1, 0, {}},
    {2, 3, {"L/R/C/LFE/Ls/Rs", "L/C/R/Ls/Rs/LFE", "L/R/Ls/Rs/C/LFE"}},
    {5, 2, {"L/R/C/LFE/Lrs/Rrs/Lss/Rss", "L/C/R/Lss/Rss/Lrs/Rrs/LFE"}},
    {7, 2, {"L/R/C/LFE/Lrs/Rrs/Lss/Rss/Lts/Rts", "L/R/C/LFE/Lss/Rss/Lrs/Rrs/Lts/Rts"}},
    {9, 1, {"L/R/C/LFE/Lss/Rss/Lrs/Rrs/Lts1/Lts2/Rts1/Rts2"}},
    {10, 1, {"L/R/C/LFE/Lss1/Lss2/Rss1/Rss2/Lrs/Rrs/Lts/Rts"}},
};

bool validFormat(int format)
{
    return format >= 0 && format < kFormatCount;
}

// The part of a port name after its last blank: "Dante In 02" -> "02".
QString tail(const QString& name)
{
    const int blank = name.lastIndexOf(QLatin1Char(' '));
    return blank < 0 ? name : name.mid(blank + 1);
}

} // namespace

const QStringList SetupWizard::monitorSourceFormatNames{
    QStringLiteral("---"),   QStringLiteral("Mono"),  QStringLiteral("Stereo"), QStringLiteral("5.1"),
    QStringLiteral("7.1"),   QStringLiteral("7.1.2"), QStringLiteral("7.1.4"),  QStringLiteral("9.1.2")};
const QStringList SetupWizard::cueMixFormatNames{QStringLiteral("---"), QStringLiteral("Mono"),
                                                 QStringLiteral("Stereo")};
const QRegExp SetupWizard::labelRegExp(QStringLiteral("^[ !-~\n]{0,17}$"), Qt::CaseSensitive, QRegExp::RegExp);
const QString SetupWizard::directSpeakerOutBaseName = QStringLiteral("Direct SPK Out");

QStringList SetupWizard::channelOrderNames(int format)
{
    QStringList names;
    if (validFormat(format))
        for (int order = 0; order < kOrders[format].count; ++order)
            names << QLatin1String(kOrders[format].orders[order]);
    return names;
}

SetupWizard::SetupWizard(EditorWindow* parent, IMemAPI* api)
    : QWizard(parent, Qt::WindowFlags())
    , memAPI(api)
    , sampleRate(1)
    , speakerFormat(0)
    , channelOrder(0)
    , lfeFilter(0)
    , lfeTrim(0)
    , bassManagement(0)
    , monitorSources()
    , speakerSetPorts{}
    , cueMixes()
    , cueMixDestinations{}
    , talkbackMicSource(0)
{
    setObjectName(QStringLiteral("SetupWizard"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // addPage numbers the pages in this order, which is what PageId names.
    addPage(new IntroPage(this));
    addPage(new SampleRatePage(this));
    addPage(new LfeChannelPage(this));
    addPage(new MonitorSourcePage(this, memAPI));
    addPage(new SpeakerSetPage(this, memAPI));
    addPage(new CueMixInPage(this, memAPI));
    addPage(new TalkbackMicPage(this, memAPI));
    addPage(new LastPage(this));

    resize(580, 720);
    // One past the named styles: on Linux this draws no separator line above
    // the buttons and leaves the pages their full height.
    setWizardStyle(static_cast<QWizard::WizardStyle>(QWizard::NStyles));
    setWindowTitle(tr("RDQ4 Setup Wizard"));
    if (parent != nullptr)
        setFont(parent->font());
}

SetupWizard::~SetupWizard() = default;

void SetupWizard::showWarning(const QString& text)
{
    if (warningHook) {
        warningHook(text);
        return;
    }
    QMessageBox::warning(this, windowTitle(), text, QMessageBox::Ok);
}

// ---- read functions -------------------------------------------------------------

QString SetupWizard::monitorSourceLabel(int source) const
{
    if (source < 0 || source >= int(monitorSources.size()))
        return QString();
    return monitorSources[source].label;
}

int SetupWizard::sourceChannelCount(int format)
{
    return format >= 0 && format < int(std::size(kSourceChannels)) ? kSourceChannels[format] : 0;
}

int SetupWizard::speakerChannelCount() const
{
    return validFormat(speakerFormat) ? kSpeakerChannels[speakerFormat] : 0;
}

// An order the format does not offer reads as its first order.
int SetupWizard::effectiveChannelOrder() const
{
    if (!validFormat(speakerFormat))
        return 0;
    const int offered = kOrders[speakerFormat].count;
    return channelOrder >= 0 && channelOrder < offered ? channelOrder : 0;
}

int SetupWizard::mainMonitorOutChOrder() const
{
    if (!validFormat(speakerFormat))
        return 0;
    return kOrders[speakerFormat].firstValue + effectiveChannelOrder();
}

QString SetupWizard::sampleRateText() const
{
    return sampleRate >= 0 && sampleRate < int(std::size(kSampleRateTexts)) ? QLatin1String(kSampleRateTexts[sampleRate])
                                                                            : QString();
}

QString SetupWizard::speakerFormatText() const
{
    return validFormat(speakerFormat) ? QLatin1String(kSpeakerFormatTexts[speakerFormat]) : QString();
}

QString SetupWizard::channelOrderText() const
{
    const QStringList orders = channelOrderNames(speakerFormat);
    if (orders.isEmpty())
        return QString();
    return QLatin1Char('(') + orders.at(effectiveChannelOrder()) + QLatin1Char(')');
}

QString SetupWizard::lfeFilterText() const
{
    return lfeFilter != 0 ? QStringLiteral("On") : QStringLiteral("Off");
}

QString SetupWizard::lfeTrimText() const
{
    return lfeTrim != 0 ? QStringLiteral("+10dB") : QStringLiteral("0dB");
}

QString SetupWizard::bassManagementText() const
{
    return bassManagement != 0 ? QStringLiteral("On") : QStringLiteral("Off");
}

// ---- range texts ------------------------------------------------------------------

// The summary names a port by its place, never by what the current project
// or the wizard's answers make of it: the direct speaker outputs, which the
// parameter memory names after the speaker sets of the project about to be
// replaced, read "Direct SPK Out 1" to "Direct SPK Out 6" here.
QString SetupWizard::defaultName(int code, bool outputNames) const
{
    if (code >= kFirstDirectSpeakerOut && code <= kLastCode)
        return directSpeakerOutBaseName + QLatin1Char(' ') + QString::number(code - kFirstDirectSpeakerOut + 1);
    return sourceName(sampleRate, code, memAPI, outputNames, true, nullptr);
}

QString SetupWizard::rangeText(int first, int count, bool outputNames) const
{
    auto name = [&](int code) { return defaultName(code, outputNames); };
    const int end = sourceBlockEnd(first, sampleRate);
    if (count <= 1 || end <= first)
        return name(first);
    // An insert send's name ends in "Send", so only its full name tells which.
    const bool insertSend = first >= kFirstInsertSend && first < kPflBus;
    auto last = [&](int code) { return insertSend ? name(code) : tail(name(code)); };
    if (count == 2)
        return name(first) + QLatin1Char('/') + last(first + 1);
    return name(first) + QStringLiteral(" - ") + last(qMin(first + count - 1, end));
}

QString SetupWizard::talkbackMicText() const
{
    if (talkbackMicSource == 0)
        return QStringLiteral("-");
    return defaultName(talkbackMicSource, false);
}

QString SetupWizard::monitorSourceText(int source) const
{
    if (source < 0 || source >= int(monitorSources.size()))
        return QStringLiteral("-");
    const MonitorSourceChoice& choice = monitorSources[source];
    if (choice.format == 0 || choice.firstSource == 0)
        return QStringLiteral("-");
    return rangeText(choice.firstSource, sourceChannelCount(choice.format), false);
}

QString SetupWizard::speakerSetText(int set) const
{
    if (set < 0 || set >= int(speakerSetPorts.size()) || speakerSetPorts[set] == 0)
        return QStringLiteral("-");
    return rangeText(speakerSetPorts[set], speakerSetChannelCount(set), true);
}

QString SetupWizard::cueMixText(int cue, bool destination) const
{
    if (cue < 0 || cue >= int(cueMixes.size()))
        return QStringLiteral("-");
    const CueMixChoice& choice = cueMixes[cue];
    const int code = destination ? cueMixDestinations[cue] : choice.firstSource;
    if (code == 0 || (!destination && choice.format == 0))
        return QStringLiteral("-");
    return rangeText(code, choice.format == 1 ? 1 : 2, destination);
}
