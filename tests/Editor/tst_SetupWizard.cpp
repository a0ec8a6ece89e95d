// The setup wizard without its pages: the frame it builds, the fresh record and
// its texts, the range texts, and every allocation rule called directly on a
// record: one table of record before, call, then record, result and warnings
// after. The wizard has a main window as parent and names ports over the real
// parameter memory, whose port labels it must ignore.
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

#include "Controls/AbstractMenuModule.h"
#include "MessageBoxCatcher.h"
#include "ParameterMemory/SmdItems.h"
#include "WizardTestSupport.h"
#include "Wizard/CueMixInPage.h"
#include "Wizard/IntroPage.h"
#include "Wizard/LastPage.h"
#include "Wizard/LfeChannelPage.h"
#include "Wizard/MonitorSourcePage.h"
#include "Wizard/SampleRatePage.h"
#include "Wizard/SpeakerSetPage.h"
#include "Wizard/TalkbackMicPage.h"

using M = AbstractMenuModule;
using Call = std::function<QString(SetupWizard&)>;
// Registers the std::function alias with Qt's meta-type system so the data tables can hold a call
// in a column and QFETCH can copy it back out in the test functions.
Q_DECLARE_METATYPE(Call)

namespace {

// Turns a bool result into text, so the yes/no rules and the text-returning calls can share the
// one QString result column of the rules table.
QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Wraps insufficientChannels for a table row. The rows read it as "true" when the run of count
// channels from first does not fit and the wizard refuses. With silent set, the rows expect the
// same answer but no warning.
Call room(int first, int count, bool silent = false)
{
    return [=](SetupWizard& w) { return flag(w.insufficientChannels(first, count, silent)); };
}

// Wraps checkDestinationConflict. cueMix picks whether index is a cue mix output or a speaker set,
// and port is the first output the row wants to claim. A "true" result means the rows expect the
// range to overlap an output another set or cue already holds.
Call conflict(bool cueMix, int index, int port, bool silent = false)
{
    return [=](SetupWizard& w) { return flag(w.checkDestinationConflict(cueMix, index, port, silent)); };
}

// Joins the returned text with the ok flag, so a row checks the returned count and the
// accept-or-refuse answer in one string, for example "'14' ok" or "'' refused".
QString formatResult(const QString& text, bool ok)
{
    return QStringLiteral("'%1' %2").arg(text, ok ? QStringLiteral("ok") : QStringLiteral("refused"));
}

// Starts ok at true, so the string reads "refused" only when setMonitorSourceFormat itself clears
// the flag. The budget rows expect the returned text to be the input channels still free after the
// change, and an empty text on refusal.
Call sourceFormat(int source, int format)
{
    return [=](SetupWizard& w) {
        bool ok = true;
        const QString text = w.setMonitorSourceFormat(source, format, &ok);
        return formatResult(text, ok);
    };
}

// Same shape as sourceFormat for setCueMixFormat. At 192k the rows show the returned count
// measured against a 16-channel input budget: 16 minus 3 used gives '13'.
Call cueFormat(int cue, int format)
{
    return [=](SetupWizard& w) {
        bool ok = true;
        const QString text = w.setCueMixFormat(cue, format, &ok);
        return formatResult(text, ok);
    };
}

// setSampleRate returns nothing, so this yields an empty string. The rows check its effect only
// through the record it leaves behind.
Call rate(int index)
{
    return [=](SetupWizard& w) {
        w.setSampleRate(index);
        return QString();
    };
}

// Like rate, returns an empty string. What the rows compare is which set, cue or source
// fitChannelBudget cleared from the record.
Call fit()
{
    return [](SetupWizard& w) {
        w.fitChannelBudget();
        return QString();
    };
}

// Wraps reportMissingSelections. cueMix picks the cue mix rows over the monitor source rows.
// "true" means the rows expect nothing to be missing and no warning.
Call missing(bool cueMix)
{
    return [=](SetupWizard& w) { return flag(w.reportMissingSelections(cueMix)); };
}

// The names the wizard's menus give these codes, marks included.
Call marked(const QList<int>& codes, bool outputs)
{
    return [=](SetupWizard& w) {
        QStringList names;
        for (int code : codes) {
            // Asks the shared menu module for each code's name at the wizard's current rate, then
            // lets the wizard add its in-use mark. This is the same order the real menus follow,
            // so the rows see exactly the names a user would see. outputs switches between source
            // names with markUsedSource and output names with markUsedDestination.
            QString name = M::sourceName(w.sampleRate, code, w.memAPI, outputs, true, &w);
            if (outputs)
                w.markUsedDestination(code, name);
            else
                w.markUsedSource(code, name);
            names << name;
        }
        return names.join(QLatin1Char('|'));
    };
}

// Reads the names of all six direct speaker outputs, joined with '|'. The rows show that sets
// using direct outputs take these names in pairs, ahead of the plain "Direct SPK Out n" names.
Call directNames()
{
    return [](SetupWizard& w) {
        QStringList names;
        for (int index = 0; index < 6; ++index)
            names << w.directSpeakerOutName(index);
        return names.join(QLatin1Char('|'));
    };
}

} // namespace

class TestSetupWizard : public QObject {
    Q_OBJECT

private:
    // Built before any wizard. It is kept for the whole run because every test leans on it.
    EditorTestEnvironment m_env;
    // The one parameter memory shared by the window and every wizard. initTestCase writes port
    // labels into it that no expected name contains.
    RDQ4MemAPI m_api;
    // Created once in initTestCase and released in cleanupTestCase. Each wizard is parented to it,
    // and frame checks that font and parent come from it.
    std::unique_ptr<EditorWindow> m_window;

    // Builds a wizard over the shared window and memory. Passing a list is how the rules table
    // gathers the warnings as text. With nullptr, frame expects no warningHook, and warningBox
    // expects a real message box instead.
    std::unique_ptr<SetupWizard> newWizard(QStringList* warnings)
    {
        return ::newWizard(m_window.get(), &m_api, warnings);
    }

private slots:
    void initTestCase()
    {
        m_window.reset(new EditorWindow(&m_api, nullptr));
        // Labels in the memory that the wizard's names must never show.
        for (int port = 0; port < 8; ++port) {
            // Fills the eight analog ports and all 64 Dante ports with labels on both directions.
            // Names such as "Analog In 1" and "Dante In 05" in the tables would then fail to match
            // if the wizard ever read these labels.
            QVERIFY(m_api.setString(SMD_InPatchAnalogDescript, port, 0, "Desk"));
            QVERIFY(m_api.setString(SMD_OutPatchAnalogDescript, port, 0, "Amp"));
        }
        for (int port = 0; port < 64; ++port) {
            QVERIFY(m_api.setString(SMD_InPatchDanteDescript, port, 0, "Net"));
            QVERIFY(m_api.setString(SMD_OutPatchDanteDescript, port, 0, "Net"));
        }
    }
    void cleanupTestCase() { m_window.reset(); }

    // Checks how a wizard is built: parent, memory, the eight pages in their fixed id order, size,
    // style, title, no context help button, and the window's font.
    void frame()
    {
        std::unique_ptr<SetupWizard> w = newWizard(nullptr);
        QCOMPARE(w->parentWidget(), m_window.get());
        QCOMPARE(w->memAPI, static_cast<IMemAPI*>(&m_api));
        QCOMPARE(w->pageIds(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        QVERIFY(qobject_cast<IntroPage*>(w->page(0)));
        QVERIFY(qobject_cast<SampleRatePage*>(w->page(1)));
        QVERIFY(qobject_cast<LfeChannelPage*>(w->page(2)));
        QVERIFY(qobject_cast<MonitorSourcePage*>(w->page(3)));
        QVERIFY(qobject_cast<SpeakerSetPage*>(w->page(4)));
        QVERIFY(qobject_cast<CueMixInPage*>(w->page(5)));
        QVERIFY(qobject_cast<TalkbackMicPage*>(w->page(6)));
        QVERIFY(qobject_cast<LastPage*>(w->page(7)));
        QCOMPARE(w->size(), QSize(580, 720));
        QCOMPARE(int(w->wizardStyle()), 4);
        QCOMPARE(w->windowTitle(), QStringLiteral("RDQ4 Setup Wizard"));
        QVERIFY(!(w->windowFlags() & Qt::WindowContextHelpButtonHint));
        QCOMPARE(w->font(), m_window->font());
        QVERIFY(!w->warningHook);
    }

    // A new wizard: its record and every text the summary shows of it.
    void freshRecord()
    {
        std::unique_ptr<SetupWizard> w = newWizard(nullptr);
        // A fresh wizard must match a default-built record field for field. describe() turns both
        // into text, so a mismatch shows up as a readable difference.
        QCOMPARE(WizardRecord::of(*w).describe(), WizardRecord().describe());
        QCOMPARE(w->sampleRateText(), QStringLiteral("48kHz"));
        QCOMPARE(w->speakerFormatText(), QStringLiteral("Stereo"));
        QCOMPARE(w->channelOrderText(), QString());
        QCOMPARE(w->lfeFilterText(), QStringLiteral("Off"));
        QCOMPARE(w->lfeTrimText(), QStringLiteral("0dB"));
        QCOMPARE(w->bassManagementText(), QStringLiteral("Off"));
        QCOMPARE(w->talkbackMicText(), QStringLiteral("-"));
        // Stereo is the default format. It maps to order value 1 and two channels, whatever
        // channelOrder holds, as formatsAndOrders also shows.
        QCOMPARE(w->mainMonitorOutChOrder(), 1);
        QCOMPARE(w->speakerChannelCount(), 2);
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(w->monitorSourceText(i), QStringLiteral("-"));
            QCOMPARE(w->monitorSourceLabel(i), QString());
        }
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(w->speakerSetText(i), QStringLiteral("-"));
            QCOMPARE(w->cueMixText(i, false), QStringLiteral("-"));
            QCOMPARE(w->cueMixText(i, true), QStringLiteral("-"));
        }
        int used = -1;
        // At 48k the default Stereo set uses 2 of 32 output channels, so the free text reads 30
        // and used comes back as 2.
        QCOMPARE(w->freeOutputChannelText(&used), QStringLiteral("30"));
        QCOMPARE(used, 2);
        QCOMPARE(w->usedInputChannelCount(), 0);

        w->lfeFilter = 1;
        w->lfeTrim = 1;
        w->bassManagement = 1;
        w->sampleRate = 5;
        QCOMPARE(w->lfeFilterText(), QStringLiteral("On"));
        QCOMPARE(w->lfeTrimText(), QStringLiteral("+10dB"));
        QCOMPARE(w->bassManagementText(), QStringLiteral("On"));
        QCOMPARE(w->sampleRateText(), QStringLiteral("192kHz"));
        // Index 6 is one past the highest rate and format the tables use. Both texts come back
        // empty, the channel count is 0, and the order value falls to 0 instead of 1.
        w->sampleRate = 6;
        w->speakerFormat = 6;
        QCOMPARE(w->sampleRateText(), QString());
        QCOMPARE(w->speakerFormatText(), QString());
        QCOMPARE(w->speakerChannelCount(), 0);
        QCOMPARE(w->mainMonitorOutChOrder(), 0);
        QCOMPARE(w->channelOrderText(), QString());
    }

    // Each format and order gives the name, the channel count, the value mainMonitorOutChOrder
    // reports, and the order text. Values run 1 for Stereo, 2 to 4 for 5.1, 5 and 6 for 7.1, 7 and
    // 8 for 7.1.2, 9 for 7.1.4 and 10 for 9.1.2.
    void formatsAndOrders_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("Stereo ignores the order") << 0 << 2 << "Stereo" << 2 << 1 << "";
        QTest::newRow("5.1 order 0") << 1 << 0 << "5.1" << 6 << 2 << "(L/R/C/LFE/Ls/Rs)";
        QTest::newRow("5.1 order 1") << 1 << 1 << "5.1" << 6 << 3 << "(L/C/R/Ls/Rs/LFE)";
        QTest::newRow("5.1 order 2") << 1 << 2 << "5.1" << 6 << 4 << "(L/R/Ls/Rs/C/LFE)";
        // 5.1 has three orders. Order 3 is out of range and falls back to order 0's value and text
        // instead of being refused. The same holds for 7.1 order 2 and 9.1.2 order 1.
        QTest::newRow("5.1 order 3 reads as 0") << 1 << 3 << "5.1" << 6 << 2 << "(L/R/C/LFE/Ls/Rs)";
        QTest::newRow("7.1 order 0") << 2 << 0 << "7.1" << 8 << 5 << "(L/R/C/LFE/Lrs/Rrs/Lss/Rss)";
        QTest::newRow("7.1 order 1") << 2 << 1 << "7.1" << 8 << 6 << "(L/C/R/Lss/Rss/Lrs/Rrs/LFE)";
        QTest::newRow("7.1 order 2 reads as 0") << 2 << 2 << "7.1" << 8 << 5 << "(L/R/C/LFE/Lrs/Rrs/Lss/Rss)";
        QTest::newRow("7.1.2 order 0") << 3 << 0 << "7.1.2" << 10 << 7 << "(L/R/C/LFE/Lrs/Rrs/Lss/Rss/Lts/Rts)";
        QTest::newRow("7.1.2 order 1") << 3 << 1 << "7.1.2" << 10 << 8 << "(L/R/C/LFE/Lss/Rss/Lrs/Rrs/Lts/Rts)";
        QTest::newRow("7.1.4") << 4 << 0 << "7.1.4" << 12 << 9 << "(L/R/C/LFE/Lss/Rss/Lrs/Rrs/Lts1/Lts2/Rts1/Rts2)";
        QTest::newRow("9.1.2") << 5 << 0 << "9.1.2" << 12 << 10 << "(L/R/C/LFE/Lss1/Lss2/Rss1/Rss2/Lrs/Rrs/Lts/Rts)";
        QTest::newRow("9.1.2 order 1 reads as 0") << 5 << 1 << "9.1.2" << 12 << 10
                                                  << "(L/R/C/LFE/Lss1/Lss2/Rss1/Rss2/Lrs/Rrs/Lts/Rts)";
    }
    void formatsAndOrders()
    {
        QFETCH(int, format);
        QFETCH(int, order);
        QFETCH(QString, name);
        QFETCH(int, channels);
        QFETCH(int, value);
        QFETCH(QString, text);
        std::unique_ptr<SetupWizard> w = newWizard(nullptr);
        w->speakerFormat = format;
        w->channelOrder = order;
        QCOMPARE(w->speakerFormatText(), name);
        QCOMPARE(w->speakerChannelCount(), channels);
        QCOMPARE(w->mainMonitorOutChOrder(), value);
        QCOMPARE(w->channelOrderText(), text);
    }

    // The static tables the pages fill their combo boxes from. Format 0 is the "---" entry, and
    // sourceChannelCount gives it 0 channels, as it does for indexes outside 0 to 7.
    void namesAndCounts()
    {
        QCOMPARE(SetupWizard::monitorSourceFormatNames,
                 (QStringList{"---", "Mono", "Stereo", "5.1", "7.1", "7.1.2", "7.1.4", "9.1.2"}));
        QCOMPARE(SetupWizard::cueMixFormatNames, (QStringList{"---", "Mono", "Stereo"}));
        QCOMPARE(SetupWizard::directSpeakerOutBaseName, QStringLiteral("Direct SPK Out"));
        // Channel counts per monitor source format, in the order of monitorSourceFormatNames. The
        // budget rows rely on these: 7.1.2 takes 10 channels and both 7.1.4 and 9.1.2 take 12.
        const int counts[] = {0, 1, 2, 6, 8, 10, 12, 12};
        for (int format = 0; format < 8; ++format)
            QCOMPARE(SetupWizard::sourceChannelCount(format), counts[format]);
        QCOMPARE(SetupWizard::sourceChannelCount(8), 0);
        QCOMPARE(SetupWizard::sourceChannelCount(-1), 0);
        // Only formats with orders to choose get a list. Stereo and an index past the formats give
        // an empty list, and 5.1 gives its three orders.
        QCOMPARE(SetupWizard::channelOrderNames(0), QStringList());
        QCOMPARE(SetupWizard::channelOrderNames(1).size(), 3);
        QCOMPARE(SetupWizard::channelOrderNames(6), QStringList());
    }

    // The rows show a label limit of 17 characters, counting each line feed. Printable ASCII and
    // line feeds pass. Tab, carriage return and non-ASCII characters fail at any length.
    void labelRule_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << "" << true;
        // Main, space, Desk, space and seven symbols make exactly 17, the longest accepted.
        QTest::newRow("17 printable") << "Main Desk ~!@#$%^" << true;
        QTest::newRow("17 with line feeds") << "Main\nDesk\nSpeaker" << true;
        // 4 + 1 + 4 + 1 + 8 makes 18 with the line feeds, so it fails like the 18-character label
        // below.
        QTest::newRow("18 with line feeds") << "Main\nDesk\nSpeakers" << false;
        QTest::newRow("18 characters") << "Main Desk Speakers" << false;
        QTest::newRow("tab") << "Main\tDesk" << false;
        QTest::newRow("non-ASCII") << QString::fromUtf8("Régie") << false;
        QTest::newRow("carriage return") << "Main\r\nDesk" << false;
    }
    void labelRule()
    {
        QFETCH(QString, label);
        QFETCH(bool, accepted);
        // exactMatch tests the whole label, not a part of it. The second check pins case-sensitive
        // matching, so a changed default cannot widen the rule.
        QCOMPARE(SetupWizard::labelRegExp.exactMatch(label), accepted);
        QCOMPARE(SetupWizard::labelRegExp.caseSensitivity(), Qt::CaseSensitive);
    }

    void rangeTexts_data()
    {
        // Each row is a record to write, a call reading one text, and the expected text.
        // Everything else in the wizard stays fresh, so a rate or format change appears only in
        // the rows that set it.
        QTest::addColumn<WizardRecord>("record");
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("text");
        const WizardRecord fresh;
        auto monitor = [](int i) { return Call([i](SetupWizard& w) { return w.monitorSourceText(i); }); };
        auto speakers = [](int i) { return Call([i](SetupWizard& w) { return w.speakerSetText(i); }); };
        auto cue = [](int i, bool d) { return Call([i, d](SetupWizard& w) { return w.cueMixText(i, d); }); };
        const Call talkback = [](SetupWizard& w) { return w.talkbackMicText(); };

        // A mono source names one port. Dante ports use two-digit numbers while analog ports do
        // not, as "Analog In 1/2" in the next row shows.
        QTest::newRow("single port") << fresh.with([](WizardRecord& r) { r.monitorSources[0] = src(1, dante(5)); })
                                     << monitor(0) << "Dante In 05";
        QTest::newRow("pair") << fresh.with([](WizardRecord& r) { r.monitorSources[1] = src(2, analog(1)); })
                              << monitor(1) << "Analog In 1/2";
        QTest::newRow("run") << fresh.with([](WizardRecord& r) { r.monitorSources[2] = src(3, dante(1)); })
                             << monitor(2) << "Dante In 01 - 06";
        QTest::newRow("run cut at the block end")
            << fresh.with([](WizardRecord& r) { r.monitorSources[3] = src(4, analog(5)); }) << monitor(3)
            << "Analog In 5 - 8";
        // At 176.4k the Dante block ends at 16. A 7.1.4 run of 12 from port 9 would reach 20, so
        // the text stops at 16.
        QTest::newRow("run cut by the rate")
            << fresh.with([](WizardRecord& r) {
                   r.sampleRate = 4;
                   r.monitorSources[0] = src(6, dante(9));
               })
            << monitor(0) << "Dante In 09 - 16";
        // A Stereo source on the last analog port cannot spill into the next block, so it names
        // one port with no pair.
        QTest::newRow("pair on a block's last port")
            << fresh.with([](WizardRecord& r) { r.monitorSources[0] = src(2, analog(8)); }) << monitor(0)
            << "Analog In 8";
        // At 88.2k the Dante ports end at 32. A first port of 40 does not exist, so the text is
        // "---" and not "-".
        QTest::newRow("first port past the rate's ports")
            << fresh.with([](WizardRecord& r) {
                   r.sampleRate = 2;
                   r.monitorSources[0] = src(2, dante(40));
               })
            << monitor(0) << "---";
        QTest::newRow("insert sends, pair")
            << fresh.with([](WizardRecord& r) { r.monitorSources[0] = src(2, 97); }) << monitor(0)
            << "CH Strip1 Ins Send/CH Strip2 Ins Send";
        QTest::newRow("insert sends, run")
            << fresh.with([](WizardRecord& r) { r.monitorSources[0] = src(3, 99); }) << monitor(0)
            << "CH Strip3 Ins Send - CH Strip8 Ins Send";
        // Both strip outputs share "CH Strip ", so the second name keeps only its tail after the
        // slash. The insert send rows above give both names in full.
        QTest::newRow("strip outputs keep the tail")
            << fresh.with([](WizardRecord& r) { r.monitorSources[0] = src(2, 89); }) << monitor(0)
            << "CH Strip Out1/Out2";
        QTest::newRow("source without format") << fresh.with([](WizardRecord& r) { r.monitorSources[0] = src(0, 5); })
                                               << monitor(0) << "-";
        QTest::newRow("format without source") << fresh.with([](WizardRecord& r) { r.monitorSources[0] = src(2, 0); })
                                               << monitor(0) << "-";
        QTest::newRow("speaker set A, Stereo") << fresh.with([](WizardRecord& r) { r.speakerSetPorts[0] = analog(1); })
                                               << speakers(0) << "Analog Out 1/2";
        QTest::newRow("speaker set A, 7.1.4 cut")
            << fresh.with([](WizardRecord& r) {
                   r.speakerFormat = 4;
                   r.speakerSetPorts[0] = dante(57);
               })
            << speakers(0) << "Dante Out 57 - 64";
        QTest::newRow("speaker set B on AES/EBU 15") << fresh.with([](WizardRecord& r) { r.speakerSetPorts[1] = aes(15); })
                                                     << speakers(1) << "AES/EBU Out 15/16";
        QTest::newRow("speaker set D unused") << fresh << speakers(3) << "-";
        // A cue mix with a destination but no format still names a pair of outputs. The conflict
        // rows below show such an output holds only its first port.
        QTest::newRow("cue output without format is a pair")
            << fresh.with([](WizardRecord& r) { r.cueMixDestinations[0] = dante(1); }) << cue(0, true)
            << "Dante Out 01/02";
        QTest::newRow("cue input without format")
            << fresh.with([](WizardRecord& r) { r.cueMixes[0] = Cue{0, dante(1)}; }) << cue(0, false) << "-";
        QTest::newRow("mono cue input") << fresh.with([](WizardRecord& r) { r.cueMixes[1] = Cue{1, aes(3)}; })
                                        << cue(1, false) << "AES/EBU In 03";
        QTest::newRow("mono cue output") << fresh.with([](WizardRecord& r) {
                                              r.cueMixes[1] = Cue{1, aes(3)};
                                              r.cueMixDestinations[1] = analog(4);
                                          }) << cue(1, true)
                                         << "Analog Out 4";
        QTest::newRow("stereo cue input") << fresh.with([](WizardRecord& r) { r.cueMixes[2] = Cue{2, dante(63)}; })
                                          << cue(2, false) << "Dante In 63/64";
        QTest::newRow("talkback") << fresh.with([](WizardRecord& r) { r.talkbackMicSource = 90; }) << talkback
                                  << "CH Strip Out2";
        QTest::newRow("talkback oscillator") << fresh.with([](WizardRecord& r) { r.talkbackMicSource = 180; })
                                             << talkback << "Oscillator";
    }
    void rangeTexts()
    {
        QFETCH(WizardRecord, record);
        QFETCH(Call, call);
        QFETCH(QString, text);
        std::unique_ptr<SetupWizard> w = newWizard(nullptr);
        record.writeTo(*w);
        QCOMPARE(call(*w), text);
    }

    void rules_data()
    {
        // Each row gives the record to start from, the call, the record expected after it, the
        // call's string result, and the warnings it must raise. The rows run in rules() on a fresh
        // wizard.
        QTest::addColumn<WizardRecord>("before");
        QTest::addColumn<Call>("call");
        QTest::addColumn<WizardRecord>("after");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("warnings");
        using R = WizardRecord;
        const R fresh;
        // Adds one table row. warnings defaults to empty, so a row that gives none asserts that
        // the call stays quiet.
        auto row = [](const char* name, const R& before, const Call& call, const R& after, const QString& result,
                      const QStringList& warnings = {}) {
            QTest::newRow(name) << before << call << after << result << warnings;
        };
        // A row whose call must leave the record exactly as it was. Every refusal, query and
        // warning row uses it to prove that nothing changed.
        auto same = [&](const char* name, const R& before, const Call& call, const QString& result,
                        const QStringList& warnings = {}) { row(name, before, call, before, result, warnings); };
        // A fresh record at one rate index. The row names read indexes 0 to 5 as 44.1k, 48k,
        // 88.2k, 96k, 176.4k and 192k.
        auto atRate = [&](int index) { return fresh.with([index](R& r) { r.sampleRate = index; }); };

        // ---- room in a port block, per rate ----
        same("room: 7.1 from Dante 57 at 48k", fresh, room(dante(57), 8), "false");
        // Dante 57 plus 8 channels ends at 64, the last Dante port at 48k. Starting at 58 would
        // need port 65, so the call refuses with the room warning.
        same("room: 7.1 from Dante 58 at 48k", fresh, room(dante(58), 8), "true", {kRoom});
        same("room: refused silently", fresh, room(dante(58), 8, true), "true");
        // These rows pair a fitting run with a failing one per rate. 25 + 8 fits in the 32 Dante
        // ports of 96k and 26 does not at 88.2k. 9 + 8 fits in the 16 of 192k and 10 does not at
        // 176.4k.
        same("room: 7.1 from Dante 25 at 96k", atRate(3), room(dante(25), 8), "false");
        same("room: 7.1 from Dante 26 at 88.2k", atRate(2), room(dante(26), 8), "true", {kRoom});
        same("room: 7.1 from Dante 9 at 192k", atRate(5), room(dante(9), 8), "false");
        same("room: 7.1 from Dante 10 at 176.4k", atRate(4), room(dante(10), 8), "true", {kRoom});
        // The run from code 89 has room for four channels at 192k but not five.
        same("room: four strip outputs at 192k", atRate(5), room(89, 4), "false");
        same("room: five strip outputs at 192k", atRate(5), room(89, 5), "true", {kRoom});
        same("room: a port the rate lacks", atRate(2), room(dante(37), 1), "true", {kRoom});
        same("room: 5.1 from Analog In 3", fresh, room(analog(3), 6), "false");
        same("room: 5.1 from Analog In 4", fresh, room(analog(4), 6), "true", {kRoom});
        // Code 105 allows no run of two, so even a Stereo start there is refused.
        same("room: a bus stands alone", fresh, room(105, 2), "true", {kRoom});
        same("room: nothing chosen", fresh, room(0, 8), "false");
        // An empty selection or a zero count never counts as short of room, so the wizard stays
        // quiet.
        same("room: no channels", fresh, room(dante(64), 0), "false");

        // ---- outputs claimed twice ----
        const R cueOn88 = fresh.with([](R& r) { r.cueMixDestinations[0] = dante(64); });
        // Cue 1's output sits on Dante 64 with no format. Set B's pair from 63 covers 63 and 64
        // and runs into it, and the warning names the holder after kUsedIn.
        same("conflict: set B onto cue 1's output", cueOn88, conflict(false, 1, dante(63)), "true",
             {kUsedIn + "Cue Mix Output 1."});
        same("conflict: silent", cueOn88, conflict(false, 1, dante(63), true), "true");
        // A pair from 61 covers 61 and 62 and stops before cue 1's port 64.
        same("conflict: next to it", cueOn88, conflict(false, 1, dante(61)), "false");
        const R setAAndCue2 = fresh.with([](R& r) {
            r.speakerSetPorts[0] = analog(1);
            r.cueMixes[1] = Cue{2, 0};
            r.cueMixDestinations[1] = analog(3);
        });
        // Set A's Stereo pair holds analog 1 and 2, and cue 2's pair holds 3 and 4. A set B pair
        // from analog 2 overlaps both, and the warning lists them with '/' in set-then-cue order.
        same("conflict: two users listed", setAAndCue2, conflict(false, 1, analog(2)), "true",
             {kUsedIn + "Speaker Set A/Cue Mix Output 2."});
        // A set or cue moved onto the outputs it already holds leaves its own range out of the
        // check, so it is no conflict.
        same("conflict: a set's own outputs", setAAndCue2, conflict(false, 0, analog(1)), "false");
        same("conflict: a cue mix's own outputs", setAAndCue2, conflict(true, 1, analog(3)), "false");
        same("conflict: no port", setAAndCue2, conflict(false, 1, 0), "false");
        const R fiveOne = fresh.with([](R& r) {
            r.speakerFormat = 1;
            r.speakerSetPorts[0] = dante(1);
        });
        // Set A in 5.1 covers Dante 1 to 6. Set C from 6 overlaps it, and from 7 it does not.
        same("conflict: inside a 5.1 set A", fiveOne, conflict(false, 2, dante(6)), "true",
             {kUsedIn + "Speaker Set A."});
        same("conflict: after a 5.1 set A", fiveOne, conflict(false, 2, dante(7)), "false");
        // Only set A follows the speaker format. Moving it to AES/EBU 1 as 5.1 covers 1 to 6,
        // which overlaps set C's pair at 5 and 6 but not set D at 9.
        same("conflict: set A as 5.1 over set C", fresh.with([](R& r) {
                 r.speakerFormat = 1;
                 r.speakerSetPorts[2] = aes(5);
                 r.speakerSetPorts[3] = aes(9);
             }),
             conflict(false, 0, aes(1)), "true", {kUsedIn + "Speaker Set C."});
        const R setAOnLastAnalog = fresh.with([](R& r) {
            r.speakerSetPorts[0] = analog(8);
            r.cueMixes[0] = Cue{2, 0};
        });
        // Set A's pair on analog 8 is cut at the block end, so it holds only analog 8. A cue pair
        // on 7 and 8 still overlaps it, while AES/EBU 1 in the next row does not.
        same("conflict: cue pair onto set A's cut range", setAOnLastAnalog, conflict(true, 0, analog(7)), "true",
             {kUsedIn + "Speaker Set A."});
        same("conflict: set A's range stops at its block end", setAOnLastAnalog, conflict(true, 0, aes(1)), "false");
        const R cueWithoutFormat = fresh.with([](R& r) {
            r.cueMixDestinations[0] = dante(6);
            r.cueMixes[1] = Cue{2, 0};
        });
        // Cue 1's output on Dante 6 has no format and holds only port 6. Cue 2's pair from 5 hits
        // it, and a pair from 7 covers 7 and 8 and misses it.
        same("conflict: a cue output without format takes one port", cueWithoutFormat, conflict(true, 1, dante(5)),
             "true", {kUsedIn + "Cue Mix Output 1."});
        same("conflict: and no second", cueWithoutFormat, conflict(true, 1, dante(7)), "false");

        // ---- channel budgets ----
        const R inputs30 = fresh.with([](R& r) {
            // Two 9.1.2 sources of 12 channels and one 5.1 source of 6 use 30 of the 32 input
            // channels at 48k. Source 1 carries a label so the rows can show that a format change
            // keeps it.
            r.monitorSources[0] = src(7, dante(1), "A");
            r.monitorSources[1] = src(7, dante(13));
            r.monitorSources[2] = src(3, dante(25));
        });
        // Stereo on source 6 adds 2, reaching exactly 32. That is allowed, and the returned free
        // count is '0'.
        row("budget: monitor source reaches 32 exactly", inputs30, sourceFormat(5, 2),
            inputs30.with([](R& r) { r.monitorSources[5].format = 2; }), "'0' ok");
        // 5.1 on source 6 would add 6, giving 36, over 32. The format stays unchanged and the
        // wizard warns with kBudget.
        same("budget: monitor source over 32", inputs30, sourceFormat(5, 3), "'' refused", {kBudget});
        // Source 1's own 12 channels are taken out before its new format is added. 30 - 12 + 8 for
        // 7.1 gives 26 used and '6' free.
        row("budget: a source's own channels are given back", inputs30, sourceFormat(0, 4),
            inputs30.with([](R& r) { r.monitorSources[0].format = 4; }), "'6' ok");
        // Setting the format to "---" frees all 12 channels and leaves 18 used, so '14' is
        // returned. firstSource and the label "A" stay in the record.
        row("budget: format only, source and label kept", inputs30, sourceFormat(0, 0),
            inputs30.with([](R& r) { r.monitorSources[0].format = 0; }), "'14' ok");
        const R outputsOver = fresh.with([](R& r) {
            r.sampleRate = 4;
            r.speakerFormat = 5;
            r.cueMixes = {Cue{2, 1}, Cue{2, 3}, Cue{1, 5}, Cue{}};
        });
        // At 176.4k the 9.1.2 set's 12 outputs plus cue outputs of 2, 2 and 1 come to 17, over 16.
        // Any monitor source format change is then refused, even one that frees inputs.
        same("budget: outputs already over refuse even none", outputsOver, sourceFormat(0, 0), "'' refused",
             {kBudget});
        const R inputs31 = inputs30.with([](R& r) { r.cueMixes[0] = Cue{1, analog(1)}; });
        // A mono cue input brings inputs to 31. A Stereo cue 2 would add 2, giving 33, so it is
        // refused, while Mono reaches exactly 32 and returns '0'.
        same("budget: cue Stereo with 31 inputs used", inputs31, cueFormat(1, 2), "'' refused", {kBudget});
        row("budget: cue Mono with 31 inputs used", inputs31, cueFormat(1, 1),
            inputs31.with([](R& r) { r.cueMixes[1].format = 1; }), "'0' ok");
        const R outputs16 = fresh.with([](R& r) {
            r.sampleRate = 5;
            r.speakerFormat = 5;
            r.cueMixes[0] = Cue{2, 1};
            r.cueMixes[1] = Cue{2, 3};
            r.cueMixDestinations[1] = aes(1);
        });
        // At 192k, 12 outputs for 9.1.2 plus two Stereo cues fill all 16. A Mono cue 3 would add
        // one more, so it is refused.
        same("budget: cue over 16 outputs at 192k", outputs16, cueFormat(2, 1), "'' refused", {kBudget});
        // Making cue 2 Mono frees a channel. Cue inputs 2 + 1 leave 13 of the 16 inputs free at
        // 192k, and cue 2's source and output stay set.
        row("budget: cue Stereo to Mono, input and output kept", outputs16, cueFormat(1, 1),
            outputs16.with([](R& r) { r.cueMixes[1].format = 1; }), "'13' ok");
        const Call freeOutputs = [](SetupWizard& w) {
            int used = -1;
            const QString text = w.freeOutputChannelText(&used);
            return QStringLiteral("%1 free, %2 used, %3 inputs").arg(text).arg(used).arg(w.usedInputChannelCount());
        };
        const R counted = fresh.with([](R& r) {
            r.speakerFormat = 1;
            r.monitorSources[0] = src(1, 0);
            r.monitorSources[4] = src(3, 0);
            r.cueMixes[3] = Cue{2, 0};
        });
        // 5.1 uses 6 outputs and the Stereo cue 2, for 8 of 32 at 48k. Inputs are 1 + 6 + 2 = 9,
        // counted even though no source is chosen.
        same("budget: counts at 48k", counted, freeOutputs, "24 free, 8 used, 9 inputs");
        // At 176.4k the same 8 outputs leave 8 of 16 free, while the input count does not change.
        same("budget: counts at 176.4k", counted.with([](R& r) { r.sampleRate = 4; }), freeOutputs,
             "8 free, 8 used, 9 inputs");

        // ---- rate changes ----
        const R onDante64 = fresh.with([](R& r) {
            // From 44.1k, every port the record uses sits in Dante 1 to 64. Going to 48k keeps
            // them all, because both rates have the full block.
            r.sampleRate = 0;
            r.monitorSources[0] = src(2, dante(57), "Far");
            r.monitorSources[1] = src(2, dante(31), "Near");
            r.cueMixes[0] = Cue{2, dante(36)};
            r.speakerSetPorts[0] = dante(33);
            r.speakerSetPorts[1] = dante(1);
            r.cueMixDestinations[1] = dante(64);
            r.talkbackMicSource = dante(40);
        });
        row("rate: 44.1k to 48k keeps Dante 33-64", onDante64, rate(1), onDante64.with([](R& r) { r.sampleRate = 1; }),
            "");
        const R on48 = onDante64.with([](R& r) { r.sampleRate = 1; });
        // At 96k only Dante 1 to 32 remain. Each selection starting at 33 or above is cleared.
        // Source 1's pair at 31 and set B at 1 stay. A cleared monitor source or cue keeps its
        // format and label, and only firstSource goes to 0.
        row("rate: 48k to 96k drops Dante 33-64", on48, rate(3), on48.with([](R& r) {
            r.sampleRate = 3;
            r.monitorSources[0].firstSource = 0;
            r.cueMixes[0].firstSource = 0;
            r.speakerSetPorts[0] = 0;
            r.cueMixDestinations[1] = 0;
            r.talkbackMicSource = 0;
        }),
            "");
        // At 192k only Dante 1 to 16 remain, so source 2's pair from 31 is cleared as well.
        row("rate: 48k to 192k drops Dante 17-64", on48, rate(5), on48.with([](R& r) {
            r.sampleRate = 5;
            r.monitorSources[0].firstSource = 0;
            r.monitorSources[1].firstSource = 0;
            r.cueMixes[0].firstSource = 0;
            r.speakerSetPorts[0] = 0;
            r.cueMixDestinations[1] = 0;
            r.talkbackMicSource = 0;
        }),
            "");
        const R on96 = fresh.with([](R& r) {
            r.sampleRate = 3;
            // Neighbouring codes are placed side by side. The expected record clears Dante 17,
            // codes 93, 101 and 197, cue inputs 104 and 212, set B on Dante 17 and talkback 96. It
            // keeps Dante 16, codes 92, 100, 196 and 181, and set C on Dante 15.
            r.monitorSources = {src(1, dante(17)), src(1, dante(16)), src(1, 93),  src(1, 92),
                                src(1, 101),       src(1, 100),       src(1, 197), src(1, 196)};
            r.cueMixes[0] = Cue{1, 104};
            r.cueMixes[1] = Cue{1, 212};
            r.cueMixes[2] = Cue{1, 181};
            r.speakerSetPorts[1] = dante(17);
            r.speakerSetPorts[2] = dante(15);
            r.talkbackMicSource = 96;
        });
        row("rate: 96k to 192k drops what 192k lacks", on96, rate(5), on96.with([](R& r) {
            r.sampleRate = 5;
            for (int i : {0, 2, 4, 6})
                r.monitorSources[i].firstSource = 0;
            r.cueMixes[0].firstSource = 0;
            r.cueMixes[1].firstSource = 0;
            r.speakerSetPorts[1] = 0;
            r.talkbackMicSource = 0;
        }),
            "");
        const R talkbackOnStrip4 = fresh.with([](R& r) {
            r.sampleRate = 2;
            r.talkbackMicSource = 92;
        });
        // Code 92 is kept through 88.2k to 176.4k, while the 96k to 192k row clears 93.
        row("rate: 88.2k to 176.4k keeps strip 4", talkbackOnStrip4, rate(4),
            talkbackOnStrip4.with([](R& r) { r.sampleRate = 4; }), "");
        const R on192 = fresh.with([](R& r) {
            r.sampleRate = 5;
            r.monitorSources[0] = src(2, dante(15));
            r.talkbackMicSource = 89;
        });
        // Lowering the rate never removes ports, and 176.4k to 192k keeps the same 16 Dante ports,
        // so neither row clears anything.
        row("rate: 192k to 48k drops nothing", on192, rate(1), on192.with([](R& r) { r.sampleRate = 1; }), "");
        row("rate: 176.4k to 192k drops nothing", on192.with([](R& r) { r.sampleRate = 4; }), rate(5), on192, "");
        const R on88 = fresh.with([](R& r) {
            r.sampleRate = 2;
            r.monitorSources[0] = src(2, dante(31));
        });
        row("rate: 88.2k to 96k keeps Dante 17-32", on88, rate(3), on88.with([](R& r) { r.sampleRate = 3; }), "");
        const R runOver = fresh.with([](R& r) { r.monitorSources[0] = src(4, dante(11)); });
        // Only the first code decides whether a selection survives. The 7.1 run from Dante 11
        // would need ports up to 18, yet it stays at 192k and its text is cut to "11 - 16".
        row("rate: a kept first code runs past the new block end", runOver,
            [](SetupWizard& w) {
                w.setSampleRate(5);
                return w.monitorSourceText(0);
            },
            runOver.with([](R& r) { r.sampleRate = 5; }), "Dante In 11 - 16");

        // ---- the 16-channel budget ----
        const R fullAt96 = fresh.with([](R& r) {
            // At 96k the rows fill 9.1.2 on set A, pairs on sets B and D, and four Stereo cues
            // with inputs and outputs. The move to 192k must then trim the record to its budget.
            r.sampleRate = 3;
            r.speakerFormat = 5;
            r.speakerSetPorts = {dante(1), aes(1), 0, aes(5)};
            for (int c = 0; c < 4; ++c) {
                r.cueMixes[c] = Cue{2, analog(1 + 2 * c)};
                r.cueMixDestinations[c] = analog(1 + 2 * c);
            }
        });
        // The expected record clears cue 4, then cue 3, then set D's output, and keeps cues 1 and
        // 2 and set B.
        row("budget 192k: cues 4 and 3 go, then set D", fullAt96, rate(5), fullAt96.with([](R& r) {
            r.sampleRate = 5;
            r.cueMixes[2] = r.cueMixes[3] = Cue{};
            r.cueMixDestinations[2] = r.cueMixDestinations[3] = 0;
            r.speakerSetPorts[3] = 0;
        }),
            "");
        const R inputsOver = fullAt96.with([](R& r) {
            r.monitorSources[0] = src(4, dante(1), "One");
            r.monitorSources[2] = src(3, dante(9), "Three");
            r.monitorSources[5] = src(2, aes(1), "Six");
            r.monitorSources[7] = src(1, aes(3), "Eight");
        });
        // The sources add 8 + 6 + 2 + 1 = 17 inputs, which with the four cues makes 25 of 16.
        // Clearing all four cues leaves 17, and clearing the last source, mono on row 8, leaves
        // 16. Its label "Eight" stays.
        row("budget 192k: then cues 2 and 1, then sources from the last", inputsOver, rate(5),
            inputsOver.with([](R& r) {
                r.sampleRate = 5;
                r.cueMixes = {};
                r.cueMixDestinations = {};
                r.speakerSetPorts[3] = 0;
                r.monitorSources[7].format = 0;
                r.monitorSources[7].firstSource = 0;
            }),
            "");
        const R sevenOneFour = fresh.with([](R& r) {
            r.sampleRate = 4;
            r.speakerFormat = 4;
            r.speakerSetPorts[3] = aes(1);
        });
        // At 176.4k, with 7.1.4 on set A, fitChannelBudget clears set D's output even though
        // nothing else is set.
        row("budget 176.4k: 7.1.4 leaves set D no direct outputs", sevenOneFour, fit(),
            sevenOneFour.with([](R& r) { r.speakerSetPorts[3] = 0; }), "");
        // The expected record shows no change at 96k, though the inputs here come to 37 channels.
        same("budget 96k: nothing fitted", inputsOver.with([](R& r) { r.monitorSources[1] = src(7, dante(20)); }),
             fit(), "");

        // ---- marks and direct-output names ----
        same("mark: inside a 5.1 source", fresh.with([](R& r) { r.monitorSources[0] = src(3, analog(3)); }),
             marked({analog(2), analog(3), analog(8), aes(1)}, false),
             "Analog In 2|Analog In 3*|Analog In 8*|AES/EBU In 01");
        // A source with no format marks only its first code. Dante 5 gets the '*' and 6 does not,
        // while the 5.1 row above marks analog 3 through 8.
        same("mark: a source without format takes one code",
             fresh.with([](R& r) { r.monitorSources[3] = src(0, dante(5)); }),
             marked({dante(5), dante(6)}, false), "Dante In 05*|Dante In 06");
        same("mark: cut at the block end", fresh.with([](R& r) { r.monitorSources[0] = src(4, analog(5)); }),
             marked({analog(8), aes(1)}, false), "Analog In 8*|AES/EBU In 01");
        // Cue inputs and the talkback code are marked the same way as monitor sources. Code 105 is
        // in no selection and keeps its plain name.
        same("mark: cue input and talkback", fresh.with([](R& r) {
                 r.cueMixes[2] = Cue{1, aes(2)};
                 r.talkbackMicSource = 180;
             }),
             marked({aes(2), aes(3), 180, 105}, false), "AES/EBU In 02*|AES/EBU In 03|Oscillator*|PFL Bus Out");
        // A code used by a source, a cue and the talkback still gets a single '*'.
        same("mark: once when used twice", fresh.with([](R& r) {
                 r.monitorSources[0] = src(2, aes(2));
                 r.cueMixes[0] = Cue{2, aes(2)};
                 r.talkbackMicSource = aes(2);
             }),
             marked({aes(2)}, false), "AES/EBU In 02*");
        // Code 0 reads "---" and is never marked. Set A's 5.1 range marks Dante 1 to 6, set B's
        // pair marks 7 and 8, and the cue output without format marks only 16.
        same("mark: outputs of sets and cues", fresh.with([](R& r) {
                 r.speakerFormat = 1;
                 r.speakerSetPorts[0] = dante(1);
                 r.speakerSetPorts[1] = dante(7);
                 r.cueMixDestinations[0] = dante(16);
             }),
             marked({0, dante(1), dante(6), dante(7), dante(8), dante(9), dante(16), dante(17)}, true),
             "---|Dante Out 01*|Dante Out 06*|Dante Out 07*|Dante Out 08*|Dante Out 09|Dante Out 16*|Dante Out 17");
        same("mark: nothing in use", fresh, marked({analog(1), dante(1)}, true), "Analog Out 1|Dante Out 01");
        same("direct names: no set in use", fresh, directNames(),
             "Direct SPK Out 1|Direct SPK Out 2|Direct SPK Out 3|Direct SPK Out 4|Direct SPK Out 5|Direct SPK Out 6");
        // Sets B and D each take two direct outputs in set order, and the plain names continue
        // from 1 on the outputs left over.
        same("direct names: sets B and D", fresh.with([](R& r) { r.speakerSetPorts = {0, analog(1), 0, analog(5)}; }),
             directNames(),
             "Speaker Set B 1|Speaker Set B 2|Speaker Set D 1|Speaker Set D 2|Direct SPK Out 1|Direct SPK Out 2");
        // Set A takes no direct outputs. Codes 213 and 214 carry set C's names, so 215 and 218
        // become Direct SPK Out 1 and 4.
        same("direct names: set A takes none", fresh.with([](R& r) { r.speakerSetPorts = {analog(1), 0, aes(1), 0}; }),
             marked({213, 214, 215, 218}, false), "Speaker Set C 1|Speaker Set C 2|Direct SPK Out 1|Direct SPK Out 4");

        // ---- incomplete rows ----
        same("missing: unused monitor sources pass", fresh, missing(false), "true");
        // A row counts as complete when it has both a format and a source. A row with neither is
        // skipped.
        same("missing: complete monitor sources pass", fresh.with([](R& r) {
                 r.monitorSources[0] = src(2, analog(1));
                 r.monitorSources[6] = src(7, dante(1));
             }),
             missing(false), "true");
        // Missing formats and missing sources go on separate lines, format first. Rows are
        // numbered from 1.
        same("missing: monitor sources, both lists", fresh.with([](R& r) {
                 r.monitorSources[0] = src(0, analog(1), "Label");
                 r.monitorSources[2] = src(2, 0);
             }),
             missing(false), "false", {"Select format in #1\nSelect source in #3"});
        // Rows lacking the same thing share one line, their numbers joined with '/'. Row 2 has
        // both and is left out.
        same("missing: monitor sources, several rows", fresh.with([](R& r) {
                 r.monitorSources[0] = src(0, analog(1));
                 r.monitorSources[1] = src(1, analog(3));
                 r.monitorSources[3] = src(0, analog(5));
             }),
             missing(false), "false", {"Select format in #1/#4"});
        same("missing: monitor source without source, last row",
             fresh.with([](R& r) { r.monitorSources[7] = src(5, 0); }), missing(false), "false",
             {"Select source in #8"});
        same("missing: cue mixes empty or complete pass", fresh.with([](R& r) {
                 r.cueMixes[1] = Cue{2, analog(1)};
                 r.cueMixDestinations[1] = analog(1);
             }),
             missing(true), "true");
        // A cue with only an output lacks both format and source, and these go on one line, joined
        // with ", ".
        same("missing: cue mix with only an output", fresh.with([](R& r) { r.cueMixDestinations[1] = analog(1); }),
             missing(true), "false", {"Select format, source in #2"});
        // Each cue row lists what it lacks, in the order format, source, destination, one line per
        // row. Cue 4's Cue{} with an output asks for both format and source.
        same("missing: cue mixes, one thing each", fresh.with([](R& r) {
                 r.cueMixes = {Cue{0, 1}, Cue{1, 0}, Cue{2, 3}, Cue{}};
                 r.cueMixDestinations = {1, 3, 0, 5};
             }),
             missing(true), "false",
             {"Select format in #1\nSelect source in #2\nSelect destination in #3\nSelect format, source in #4"});
        // Cue 4 has no format, source or output, so it is not reported.
        same("missing: cue mixes, two things each", fresh.with([](R& r) {
                 r.cueMixes = {Cue{1, 0}, Cue{0, 2}, Cue{2, 3}, Cue{}};
                 r.cueMixDestinations = {0, 0, 5, 0};
             }),
             missing(true), "false", {"Select source, destination in #1\nSelect format, destination in #2"});
    }
    // Runs one rules row. Writing `before` onto a fresh wizard leaves no state from another row,
    // and the warnings list stands in for message boxes.
    void rules()
    {
        QFETCH(WizardRecord, before);
        QFETCH(Call, call);
        QFETCH(WizardRecord, after);
        QFETCH(QString, result);
        QFETCH(QStringList, warnings);
        QStringList shown;
        std::unique_ptr<SetupWizard> w = newWizard(&shown);
        before.writeTo(*w);
        QCOMPARE(call(*w), result);
        // Compares the whole record, not just the fields a row touches. A rule that clears one
        // field too many therefore fails here.
        QCOMPARE(WizardRecord::of(*w).describe(), after.describe());
        // Checks both the warning text and the count, so a rule that warns twice or warns when
        // told to be silent fails.
        QCOMPARE(shown, warnings);
    }

    // Without a hook a refusal is a warning box over the wizard, with its
    // title and one OK button; the record stays as it was.
    void warningBox()
    {
        // Created without a warnings list, so the refusal below has to go through a real message
        // box.
        std::unique_ptr<SetupWizard> w = newWizard(nullptr);
        MessageBoxCatcher boxes;
        QWidget* parent = nullptr;
        int buttons = 0;
        // Records the box's parent and button count as it opens. The catcher itself keeps the
        // texts, titles and icons the checks read.
        boxes.onBox = [&](QMessageBox* box) {
            parent = box->parentWidget();
            buttons = box->buttons().size();
            return true;
        };
        // The same too-long 7.1 run as the room rows. Here its warning must arrive as a warning
        // box titled like the wizard and parented to it, with one button.
        QVERIFY(w->insufficientChannels(dante(58), 8, false));
        QCOMPARE(boxes.texts, QStringList{kRoom});
        QCOMPARE(boxes.titles, QStringList{"RDQ4 Setup Wizard"});
        QCOMPARE(boxes.icons, QList<QMessageBox::Icon>{QMessageBox::Warning});
        QCOMPARE(parent, w.get());
        QCOMPARE(buttons, 1);
    }

    // The landed wizard menus show the marks and the direct-output names.
    void menusShowTheAnswers()
    {
        std::unique_ptr<SetupWizard> w = newWizard(nullptr);
        // Set A's pair holds Dante Out 1 and 2 and set C's holds 5 and 6. Source 1's pair marks
        // Dante In 2 and 3, and the talkback marks the oscillator.
        w->speakerSetPorts = {dante(1), 0, dante(5), 0};
        w->monitorSources[0] = src(2, dante(2));
        w->talkbackMicSource = 180;
        auto* button = new QPushButton(w.get());
        QStringList dante, direct;
        // The callback reads the entries of the open menu. The test then expects -1 back from
        // execSourceMenu and compares what it read.
        MenuAnswer sources({}, [&](QMenu* menu) {
            dante = entries(menu, "Dante1-32").mid(0, 4);
            direct = entries(menu, "Direct SPK Out");
        });
        QCOMPARE(M::execSourceMenu(w.get(), w->sampleRate, button, &m_api, 0, w.get()), -1);
        // Only the inputs that source 1 uses are marked. The direct outputs start with set C's two
        // names, since set A takes none.
        QCOMPARE(dante, (QStringList{"Dante In 01", "Dante In 02*", "Dante In 03*", "Dante In 04"}));
        QCOMPARE(direct, (QStringList{"Speaker Set C 1", "Speaker Set C 2", "Direct SPK Out 1", "Direct SPK Out 2",
                                      "Direct SPK Out 3", "Direct SPK Out 4"}));
        QVERIFY(sources.shown.top.contains("Oscillator*"));

        QStringList ports;
        // The output menu marks each port that sets A and C hold, and leaves 3, 4 and 7 plain.
        MenuAnswer outputs({}, [&](QMenu* menu) { ports = entries(menu, "Dante1-32").mid(0, 7); });
        QCOMPARE(M::execOutputPortMenu(w.get(), w->sampleRate, button, &m_api, 0, w.get()), -1);
        QCOMPARE(ports, (QStringList{"Dante Out 01*", "Dante Out 02*", "Dante Out 03", "Dante Out 04",
                                     "Dante Out 05*", "Dante Out 06*", "Dante Out 07"}));
    }
};

QTEST_MAIN(TestSetupWizard)
#include "tst_SetupWizard.moc"
