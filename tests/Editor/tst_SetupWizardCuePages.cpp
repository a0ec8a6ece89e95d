// The setup wizard's cue mix and talkback microphone pages on a real wizard
// over the real parameter memory, reached by Next and driven through their
// menus as a user would. Each case sets the earlier answers in the record on
// the speaker set page and enters the page by Next, so that the page's own
// entry checks run; warnings are recorded through the wizard's hook.
#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QtTest>

#include <functional>
#include <memory>

#include "Controls/ButtonGroupController.h"
#include "Controls/PullDownButtonController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "MenuAnswer.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "WizardRecord.h"
#include "Wizard/CueMixInPage.h"
#include "Wizard/TalkbackMicPage.h"

using Source = SetupWizard::MonitorSourceChoice;
using Cue = SetupWizard::CueMixChoice;
using Edit = std::function<void(WizardRecord&)>;
using Change = std::function<void(SetupWizard&)>;
// Registers the std::function alias with the meta-type system, so data rows can carry a record
// edit in a column and QFETCH can read it back.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Change)

// One choice from a format menu and what the page shows after it.
struct FormatStep {
    // Zero-based row index; the button names add one to it, so 0 is the first row.
    int cue;        // 0..3
    QString format; // the menu entry
    // True when the choice must be turned down with the budget warning, leaving the old format,
    // caption and counts.
    bool refused;
    // Expected texts of the free input and free output labels after this step, compared as
    // strings.
    QString freeInputs;
    QString freeOutputs;
};
using FormatSteps = QVector<FormatStep>;
// Registered so the list of steps can travel in one data column.
Q_DECLARE_METATYPE(FormatSteps)

namespace {

// Milliseconds that the QTRY waits poll the event loop before they fail.
constexpr int kWait = 30000;
// Compared character for character with what the wizard passes to its warning hook, so this text
// must match the wizard's exactly.
const QString kRoom = QStringLiteral("Insurfficient number of channels for the selected speaker format.");
const QString kBudget = QStringLiteral("Maximum number of channels exceeded.");
// Rows add the names of the users that are hit, joined by "/", and a full stop, for example
// "Speaker Set A/Cue Mix Output 3.".
const QString kUsedIn = QStringLiteral("The selected destination is already used in ");

// Routing and port codes by their port numbers.
constexpr int analog(int n) { return n; }
// AES codes come after the eight analog codes, so aes(1) is 9 and aes(16) is 24.
constexpr int aes(int n) { return 8 + n; }
// Dante codes come after the sixteen AES codes, so dante(1) is 25 and dante(32) is 56.
constexpr int dante(int n) { return 24 + n; }

// Builds a monitor source with only its format and first input set; other fields keep their
// defaults.
Source src(int format, int firstSource)
{
    Source s;
    s.format = format;
    s.firstSource = firstSource;
    return s;
}

// Cue mix `cue` (0..3) with its format, first input and first output.
Edit cue(int cue, int format, int firstSource, int dest)
{
    // Captures by value, so the edit can outlive this call inside a data row; in the rows, format
    // 1 shows as Mono and format 2 as Stereo.
    return [=](WizardRecord& r) {
        r.cueMixes[cue] = Cue{format, firstSource};
        r.cueMixDestinations[cue] = dest;
    };
}

// Applies a, then b, so b wins on any field that both set.
Edit both(const Edit& a, const Edit& b)
{
    return [=](WizardRecord& r) {
        a(r);
        b(r);
    };
}

// Leaves the record as it is, for rows that test the wizard's defaults.
Edit nothing()
{
    return [](WizardRecord&) {};
}

// Monitor sources that take `inputs` channels in all: 12-channel sources,
// then what remains as 5.1, Stereo or Mono, each from its own Dante block.
Edit inputsUsed(int inputs)
{
    // Greedy fill, traced for 20: one 12-channel source on Dante 1 leaves 8, one 5.1 on Dante 13
    // leaves 2, then one Stereo on Dante 25. For 31 it is 12, 12, 6 and a Mono. At most eight
    // sources are placed.
    return [=](WizardRecord& r) {
        int left = inputs;
        int source = 0;
        for (int width : {12, 12, 6, 2, 1}) {
            while (left >= width && source < 8) {
                // Maps the width to a monitor source format code: 12 to 7, 6 to 3, and 2 and 1 to
                // themselves.
                const int format = width == 12 ? 7 : width == 6 ? 3 : width;
                r.monitorSources[source] = src(format, dante(1 + 12 * source));
                ++source;
                left -= width;
            }
        }
    };
}

// True once no button group reports children still pending, and also when there are no groups;
// open waits for this before its first Next.
bool groupsRegistered(const QWidget* root)
{
    for (const ButtonGroupController* group : root->findChildren<ButtonGroupController*>())
        if (group->pendingChildren() != 0)
            return false;
    return true;
}

// findChild searches the whole tree and returns null when no object has the name, and the callers
// dereference the result at once.
template <class T>
T* child(const QObject* root, const QString& name)
{
    return root->findChild<T*>(name);
}

// The entries of the sub-menu `title`, or of the menu itself for an empty title.
QStringList entries(QMenu* menu, const QString& title)
{
    QStringList texts;
    // An empty title means the top menu itself; otherwise the sub-menu is reached through its
    // action.
    QMenu* sub = title.isEmpty() ? menu : nullptr;
    if (sub == nullptr)
        if (QAction* action = MenuAnswer::find(menu, title))
            sub = action->menu();
    // A title with no action, or an action with no sub-menu, gives an empty list, so callers may
    // ask for groups that a given rate lacks.
    if (sub != nullptr)
        for (QAction* a : sub->actions())
            texts << a->text();
    return texts;
}

// Zero-pads each number to `width`, so ("Dante Out %1", 1, 3, 2) gives "Dante Out 01" to "Dante
// Out 03"; a width of 0 adds no padding.
QStringList numbered(const QString& pattern, int first, int last, int width = 0)
{
    QStringList names;
    for (int n = first; n <= last; ++n)
        names << pattern.arg(n, width, 10, QLatin1Char('0'));
    return names;
}

} // namespace

// One editor window is shared by all cases, while every case builds its own wizard, so no answer
// carries from one case to the next.
class TestSetupWizardCuePages : public QObject {
    Q_OBJECT

private:
    // Declared first, so it is constructed before the parameter memory and the window and
    // destroyed after them.
    EditorTestEnvironment m_env;
    // The parameter memory shared by the window and each wizard; cases that write port labels into
    // it restore them at their end.
    RDQ4MemAPI m_api;
    // Created once in initTestCase and used as the parent of every wizard.
    std::unique_ptr<EditorWindow> m_window;
    // Replaced by open and released in cleanup, before the window is destroyed.
    std::unique_ptr<SetupWizard> m_wizard;
    // Texts the wizard passes to warningHook; open clears it, and formatsAgainstBudgets also
    // clears it before each step.
    QStringList m_warnings;

    QWidget* page(int id) const { return m_wizard->page(id); }

    // A failed comparison here returns only from this helper; QtTest records the failure and the
    // calling case goes on.
    void next(int expected)
    {
        m_wizard->next();
        QCOMPARE(m_wizard->currentId(), expected);
        // Polls until the new page is shown, so the clicks that follow reach a visible widget.
        QTRY_VERIFY_WITH_TIMEOUT(page(expected)->isVisible(), kWait);
    }

    void back(int expected)
    {
        // Unlike next, does not wait for the page to become visible.
        m_wizard->back();
        QCOMPARE(m_wizard->currentId(), expected);
    }

    // A new wizard as New shows it, led by Next to the speaker set page.
    void open()
    {
        m_warnings.clear();
        m_wizard.reset(new SetupWizard(m_window.get(), &m_api));
        EditorWindow::installFonts(m_wizard.get());
        // Records warnings instead of letting the wizard show them, so cases can compare the exact
        // list.
        m_wizard->warningHook = [this](const QString& text) { m_warnings << text; };
        m_wizard->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_wizard.get()));
        // Pressing Next before every button group has registered its children would drive a page
        // that is only half set up.
        QTRY_VERIFY_WITH_TIMEOUT(groupsRegistered(m_wizard.get()), kWait);
        // The pages come in the order sample rate, monitor source, speaker set.
        next(SetupWizard::SampleRatePageId);
        next(SetupWizard::MonitorSourcePageId);
        next(SetupWizard::SpeakerSetPageId);
    }

    // The cue mix page entered by Next over the given answers.
    void openCuePage(const Edit& answers)
    {
        open();
        // Reads the wizard's current answers, applies the edit and writes them back while still on
        // the speaker set page, so the cue page's entry checks run over them on the next line.
        WizardRecord::of(*m_wizard).with(answers).writeTo(*m_wizard);
        next(SetupWizard::CueMixInPageId);
    }

    // Back to the speaker set page, the change, and Next again.
    void reenter(const Change& change)
    {
        // Leaving and entering the cue page again is what makes it re-run its entry checks.
        back(SetupWizard::SpeakerSetPageId);
        change(*m_wizard);
        next(SetupWizard::CueMixInPageId);
    }

    // For kind "Format" and cue 1 the name is "m_FormatPullDown_2".
    QAbstractButton* cueButton(const char* kind, int cue) const
    {
        return child<QAbstractButton>(page(SetupWizard::CueMixInPageId),
                                      QStringLiteral("m_%1PullDown_%2").arg(QLatin1String(kind)).arg(cue + 1));
    }

    // Format, input and output captions of the four rows.
    QStringList cueCaptions() const
    {
        // Twelve captions in row order, each row giving its Format, Source and Dest buttons in
        // turn.
        QStringList captions;
        for (int c = 0; c < 4; ++c)
            for (const char* kind : {"Format", "Source", "Dest"})
                captions << cueButton(kind, c)->text();
        return captions;
    }

    QStringList counts() const
    {
        const QWidget* cues = page(SetupWizard::CueMixInPageId);
        // Free input count first, then free output count, as the label texts show them.
        return {child<QLabel>(cues, "m_FreeChNums")->text(), child<QLabel>(cues, "m_FreeOutChNums")->text()};
    }

    // Records are compared through their text form, so a mismatch prints every answer in a
    // readable way.
    QString record() const { return WizardRecord::of(*m_wizard).describe(); }

    // Clicks the button and answers the menu it opens by `path`.
    MenuAnswer::Shown pick(QAbstractButton* button, const QStringList& path,
                           const std::function<void(QMenu*)>& during = {})
    {
        // The answer is set up before the click so that it is ready when the click opens the menu;
        // an empty path closes the menu without a choice, and `during` gets the open menu, which
        // cases use to read its entries.
        MenuAnswer answer(path, during);
        QTest::mouseClick(button, Qt::LeftButton);
        return answer.shown;
    }

    QAbstractButton* talkbackButton() const
    {
        return child<QAbstractButton>(page(SetupWizard::TalkbackMicPageId), "m_SourcePullDown");
    }

private slots:
    // One window for the whole run; the parameter memory is passed without a parent widget.
    void initTestCase() { m_window.reset(new EditorWindow(&m_api, nullptr)); }
    void cleanup() { m_wizard.reset(); }
    void cleanupTestCase() { m_window.reset(); }

    // First visit: every button "---", the counts from the budget less the
    // monitor sources' inputs and the speaker format's outputs.
    void firstVisit_data()
    {
        QTest::addColumn<Edit>("answers");
        QTest::addColumn<QStringList>("counts");
        // The fresh count of 30 free outputs is the 32-channel budget less 2 outputs for the
        // default speaker format.
        QTest::newRow("fresh") << nothing() << QStringList{"32", "30"};
        // The 12 outputs of 7.1.4 leave 20 of 32, and the 20 monitor inputs leave 12.
        QTest::newRow("7.1.4 and 20 inputs") << Edit([](WizardRecord& r) {
            r.speakerFormat = 4;
            inputsUsed(20)(r);
        }) << QStringList{"12", "20"};
        // Sample rate 4 lowers the budget to 16: a Stereo source takes 2 inputs, leaving 14, and
        // the default speaker format takes 2 outputs, leaving 14.
        QTest::newRow("176.4 kHz") << Edit([](WizardRecord& r) {
            r.sampleRate = 4;
            r.monitorSources[2] = src(2, analog(1));
        }) << QStringList{"14", "14"};
    }
    void firstVisit()
    {
        QFETCH(Edit, answers);
        QFETCH(QStringList, counts);
        openCuePage(answers);
        QStringList captions;
        // Four rows of three buttons each.
        for (int i = 0; i < 12; ++i)
            captions << QStringLiteral("---");
        QCOMPARE(cueCaptions(), captions);
        QCOMPARE(this->counts(), counts);
        // Entering the page alone changes no answer.
        QCOMPARE(record(), WizardRecord().with(answers).describe());
        QCOMPARE(m_warnings, QStringList());
    }

    // Each format choice against the input and output budgets. A refused
    // format keeps the record, the caption and the counts.
    void formatsAgainstBudgets_data()
    {
        QTest::addColumn<Edit>("answers");
        QTest::addColumn<QStringList>("entryCounts");
        QTest::addColumn<FormatSteps>("steps");
        // One input is free: Stereo needs 2 and is refused, while Mono takes the last one. A
        // second Mono is refused at 0, and "---" is accepted even when no channel is free.
        QTest::newRow("31 inputs used") << inputsUsed(31) << QStringList{"1", "30"}
                                        << FormatSteps{{0, "Stereo", true, "1", "30"},
                                                       {0, "Mono", false, "0", "29"},
                                                       {1, "Mono", true, "0", "29"},
                                                       {1, "---", false, "0", "29"},
                                                       {0, "---", false, "1", "30"}};
        // Two inputs are free: Stereo fills both, and moving cue 1 to Mono frees one for cue 2.
        QTest::newRow("inputs reached exactly") << inputsUsed(30) << QStringList{"2", "30"}
                                                << FormatSteps{{0, "Stereo", false, "0", "28"},
                                                               {1, "Mono", true, "0", "28"},
                                                               {0, "Mono", false, "1", "29"},
                                                               {1, "Mono", false, "0", "28"}};
        // Going from Mono to Stereo needs only the one extra input, so row 3 may do it while row 4
        // may not start a Stereo from nothing.
        QTest::newRow("Mono to Stereo on the last input") << inputsUsed(30) << QStringList{"2", "30"}
                                                          << FormatSteps{{2, "Mono", false, "1", "29"},
                                                                         {3, "Stereo", true, "1", "29"},
                                                                         {2, "Stereo", false, "0", "28"}};
        // At 192 kHz the budget is 16, and speaker format 5 leaves 4 outputs. Two Stereo rows use
        // them all, so Mono is refused; switching row 2 to Mono frees one for row 3.
        QTest::newRow("outputs reached exactly at 192 kHz")
            << Edit([](WizardRecord& r) {
                   r.sampleRate = 5;
                   r.speakerFormat = 5;
               })
            << QStringList{"16", "4"}
            << FormatSteps{{0, "Stereo", false, "14", "2"}, {1, "Stereo", false, "12", "0"},
                           {2, "Mono", true, "12", "0"},    {3, "---", false, "12", "0"},
                           {1, "Mono", false, "13", "1"},   {2, "Mono", false, "12", "0"}};
        // No input is left on entry: Mono and Stereo are both refused, and "---" still passes.
        QTest::newRow("no input left at 176.4 kHz") << Edit([](WizardRecord& r) {
            r.sampleRate = 4;
            r.monitorSources[0] = src(5, dante(1));
            r.monitorSources[1] = src(3, analog(1));
        }) << QStringList{"0", "14"}
            << FormatSteps{{0, "Mono", true, "0", "14"}, {0, "---", false, "0", "14"}, {3, "Stereo", true, "0", "14"}};
    }
    void formatsAgainstBudgets()
    {
        QFETCH(Edit, answers);
        QFETCH(QStringList, entryCounts);
        QFETCH(FormatSteps, steps);
        openCuePage(answers);
        QCOMPARE(counts(), entryCounts);
        for (const FormatStep& step : steps) {
            const QString at = QStringLiteral("cue %1 %2").arg(step.cue + 1).arg(step.format);
            m_warnings.clear();
            // Snapshot taken before the choice; an accepted step should change only the chosen
            // row's format index.
            const WizardRecord before = WizardRecord::of(*m_wizard);
            const QString caption = cueButton("Format", step.cue)->text();
            const MenuAnswer::Shown shown = pick(cueButton("Format", step.cue), {step.format});
            QVERIFY2(shown.opened, qPrintable(at));
            QCOMPARE(shown.top, SetupWizard::cueMixFormatNames);
            // The menu checks only the row's current format.
            QCOMPARE(shown.checked, QStringList{SetupWizard::cueMixFormatNames.at(before.cueMixes[step.cue].format)});
            const WizardRecord expected = before.with([&](WizardRecord& r) {
                if (!step.refused)
                    r.cueMixes[step.cue].format = SetupWizard::cueMixFormatNames.indexOf(step.format);
            });
            QCOMPARE(record(), expected.describe());
            // On refusal the caption keeps the text it had before the click.
            QCOMPARE(cueButton("Format", step.cue)->text(), step.refused ? caption : step.format);
            QCOMPARE(counts(), (QStringList{step.freeInputs, step.freeOutputs}));
            QCOMPARE(m_warnings, step.refused ? QStringList{kBudget} : QStringList());
        }
    }

    // The format menu opens under its button in the button's font; closed
    // without a choice it changes nothing. The current format chosen again
    // re-runs the checks and shows counts that changed behind the page.
    void formatMenu()
    {
        // Stereo in row 2 uses 2 inputs and 2 outputs: 32 - 2 = 30 inputs, and 30 - 2 = 28
        // outputs.
        openCuePage(cue(1, 2, analog(3), analog(3)));
        QAbstractButton* format = cueButton("Format", 1);
        const QString before = record();
        // An empty path closes the menu without a choice, and nothing changes.
        MenuAnswer::Shown shown = pick(format, {});
        QVERIFY(shown.opened);
        // The menu's top-left corner is the button's bottom-left corner in screen coordinates.
        QCOMPARE(shown.position, format->mapToGlobal(QPoint(0, format->height())));
        QCOMPARE(shown.font.toString(), format->font().toString());
        QCOMPARE(shown.checked, QStringList{"Stereo"});
        QCOMPARE(record(), before);
        QCOMPARE(counts(), (QStringList{"30", "28"}));

        // These changes go straight into the wizard, bypassing the page: a Stereo source on AES 1
        // takes two more inputs, and a Stereo first input on Analog 8 has no partner in the analog
        // block.
        m_wizard->monitorSources[0] = src(2, aes(1));
        m_wizard->cueMixes[1].firstSource = analog(8);
        // Choosing the current format again re-runs the checks: the counts drop to 28 inputs and
        // the input is cleared without a warning.
        shown = pick(format, {"Stereo"});
        QCOMPARE(counts(), (QStringList{"28", "28"}));
        QCOMPARE(m_wizard->cueMixes[1].firstSource, 0);
        QCOMPARE(cueButton("Source", 1)->text(), QStringLiteral("---"));
        QCOMPARE(m_warnings, QStringList());
    }

    // A new format drops, without a word, an input that has no room for it
    // and an output whose range now overlaps another; the output is not
    // tested for room.
    void formatChangeClearsSilently_data()
    {
        QTest::addColumn<Edit>("answers");
        QTest::addColumn<int>("cue");
        QTest::addColumn<QString>("format");
        QTest::addColumn<Edit>("expected");
        QTest::addColumn<QString>("sourceCaption");
        QTest::addColumn<QString>("destCaption");
        // Stereo from Analog In 8 would run past the last analog code, so the input is cleared.
        QTest::newRow("input on a block's last code") << cue(0, 1, analog(8), 0) << 0 << "Stereo"
                                                      << cue(0, 2, 0, 0) << "---" << "---";
        // Analog In 7 and 8 both fit, so the input stays.
        QTest::newRow("input with room") << cue(0, 1, analog(7), 0) << 0 << "Stereo" << cue(0, 2, analog(7), 0)
                                         << "Analog In 7" << "---";
        // Stereo from Analog Out 1 would cover Analog Out 2, which row 2 uses.
        QTest::newRow("output over the next cue's") << both(cue(0, 1, 0, analog(1)), cue(1, 1, 0, analog(2))) << 0
                                                    << "Stereo" << cue(0, 2, 0, 0) << "---" << "---";
        // Stereo from AES Out 1 would cover AES Out 2, where speaker set B starts; the input on
        // AES In 2 has room and stays.
        QTest::newRow("output over a speaker set's") << both(cue(2, 1, aes(2), aes(1)), [](WizardRecord& r) {
            r.speakerSetPorts[1] = aes(2);
        }) << 2 << "Stereo" << cue(2, 2, aes(2), 0) << "AES/EBU In 02" << "---";
        // Analog Out 8 has no partner, yet it stays, because outputs are not tested for room.
        QTest::newRow("output on a block's last port") << cue(3, 1, 0, analog(8)) << 3 << "Stereo"
                                                       << cue(3, 2, 0, analog(8)) << "---" << "Analog Out 8";
        // At 48 kHz the Dante input 64 has no partner and is cleared; output 64 stays for the same
        // reason as above.
        QTest::newRow("Dante output 64 at 48 kHz") << cue(1, 1, dante(64), dante(64)) << 1 << "Stereo"
                                                   << cue(1, 2, 0, dante(64)) << "---" << "Dante Out 64";
        // Going back to "---" only zeroes the format; both ports remain.
        QTest::newRow("back to --- keeps both") << cue(0, 2, analog(1), analog(1)) << 0 << "---"
                                                << cue(0, 0, analog(1), analog(1)) << "Analog In 1" << "Analog Out 1";
    }
    void formatChangeClearsSilently()
    {
        QFETCH(Edit, answers);
        QFETCH(int, cue);
        QFETCH(QString, format);
        QFETCH(Edit, expected);
        QFETCH(QString, sourceCaption);
        QFETCH(QString, destCaption);
        openCuePage(answers);
        QCOMPARE(record(), WizardRecord().with(answers).describe());
        // The answers are checked first so that any change is known to come from this one choice.
        QVERIFY(pick(cueButton("Format", cue), {format}).opened);
        QCOMPARE(record(), WizardRecord().with(answers).with(expected).describe());
        QCOMPARE(cueButton("Format", cue)->text(), format);
        QCOMPARE(cueButton("Source", cue)->text(), sourceCaption);
        QCOMPARE(cueButton("Dest", cue)->text(), destCaption);
        QCOMPARE(m_warnings, QStringList());
    }

    // Entering the page again runs every row's format through the rules as
    // they stand after changes on earlier pages.
    void entryReappliesTheRules_data()
    {
        QTest::addColumn<Edit>("answers");
        QTest::addColumn<Change>("change");
        QTest::addColumn<Edit>("expected");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("counts");
        // At rate 3 the Dante block has 32 channels: row 1's Stereo pair from 32 is cut, and row
        // 2's port 40 is gone from both lists. The counts still charge both formats: 3 inputs give
        // 29, and 30 - 3 gives 27.
        QTest::newRow("96 kHz: the input on Dante 32 loses its pair, the output stays")
            << both(cue(0, 2, dante(32), dante(32)), cue(1, 1, dante(40), dante(40)))
            << Change([](SetupWizard& w) { w.setSampleRate(3); })
            << Edit([](WizardRecord& r) {
                   r.sampleRate = 3;
                   r.cueMixes[0].firstSource = 0;
                   r.cueMixes[1].firstSource = 0;
                   r.cueMixDestinations[1] = 0;
               })
            << QStringList{"Stereo", "---", "Dante Out 32", "Mono", "---", "---",
                           "---", "---", "---", "---", "---", "---"}
            << QStringList{"29", "27"};
        // At 192 kHz, speaker format 5 leaves 4 outputs, which rows 1 and 2 fill. Rows 3 and 4
        // lose their format and both ports, and no warning is given.
        QTest::newRow("192 kHz with 9.1.2: cue mixes 4 and 3 dropped")
            << Edit([](WizardRecord& r) {
                   r.speakerFormat = 5;
                   for (int c = 0; c < 4; ++c)
                       cue(c, 2, aes(1 + 2 * c), aes(1 + 2 * c))(r);
               })
            << Change([](SetupWizard& w) { w.setSampleRate(5); })
            << Edit([](WizardRecord& r) {
                   r.sampleRate = 5;
                   cue(2, 0, 0, 0)(r);
                   cue(3, 0, 0, 0)(r);
               })
            << QStringList{"Stereo", "AES/EBU In 01", "AES/EBU Out 01", "Stereo", "AES/EBU In 03", "AES/EBU Out 03",
                           "---", "---", "---", "---", "---", "---"}
            << QStringList{"12", "0"};
        // Speaker set A, moved onto Analog 1, covers Analog Out 5, so row 1's output is cleared;
        // row 2's AES output stays.
        QTest::newRow("an output now under speaker set A")
            << both(cue(0, 1, analog(1), analog(5)), cue(1, 1, analog(2), aes(5)))
            << Change([](SetupWizard& w) {
                   w.speakerFormat = 3;
                   w.speakerSetPorts[0] = analog(1);
               })
            << Edit([](WizardRecord& r) {
                   r.speakerFormat = 3;
                   r.speakerSetPorts[0] = analog(1);
                   r.cueMixDestinations[0] = 0;
               })
            << QStringList{"Mono", "Analog In 1", "---", "Mono", "Analog In 2", "AES/EBU Out 05",
                           "---", "---", "---", "---", "---", "---"}
            << QStringList{"30", "20"};
    }
    void entryReappliesTheRules()
    {
        QFETCH(Edit, answers);
        QFETCH(Change, change);
        QFETCH(Edit, expected);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, counts);
        openCuePage(answers);
        // The change is applied on the speaker set page, so the cue page runs its entry checks
        // again on Next.
        reenter(change);
        QCOMPARE(record(), WizardRecord().with(answers).with(expected).describe());
        QCOMPARE(cueCaptions(), captions);
        QCOMPARE(this->counts(), counts);
        QCOMPARE(m_warnings, QStringList());
    }

    // Entered while the answers already exceed a budget, every row is
    // refused: four warnings, and no answer, caption or count moves.
    void entryOverTheBudget()
    {
        // The four picks build a Stereo row with both ports and a Mono row with none, using 3
        // inputs and 3 outputs.
        openCuePage(nothing());
        pick(cueButton("Format", 0), {"Stereo"});
        pick(cueButton("Source", 0), {"Analog", "Analog In 1"});
        pick(cueButton("Dest", 0), {"Analog", "Analog Out 1"});
        pick(cueButton("Format", 1), {"Mono"});
        const QStringList captions = cueCaptions();
        QCOMPARE(captions.mid(0, 6), (QStringList{"Stereo", "Analog In 1", "Analog Out 1", "Mono", "---", "---"}));
        QCOMPARE(counts(), (QStringList{"29", "27"}));
        // Thirty monitor inputs plus the 3 from the cue rows exceed the 32-channel budget before
        // the page is entered.
        reenter([](SetupWizard& w) { WizardRecord::of(w).with(inputsUsed(30)).writeTo(w); });
        // Every cue answer survives the refused entry.
        QCOMPARE(record(), WizardRecord().with(both(cue(0, 2, analog(1), analog(1)), cue(1, 1, 0, 0)))
                               .with(inputsUsed(30))
                               .describe());
        QCOMPARE(cueCaptions(), captions);
        // The counts stay at their old values even though the monitor sources now take 30 inputs.
        QCOMPARE(counts(), (QStringList{"29", "27"}));
        // One warning per row, including the two empty rows.
        QCOMPARE(m_warnings, (QStringList{kBudget, kBudget, kBudget, kBudget}));
    }

    // Input and output choices: room checked for both, overlaps for outputs
    // only, the overlap warning alone when both fail; "---" clears.
    void sourceAndDestChoices_data()
    {
        QTest::addColumn<Edit>("answers");
        QTest::addColumn<int>("cue");
        QTest::addColumn<bool>("output");
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<Edit>("expected");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("warning");
        const QStringList none{"---"};
        // Stereo from Analog In 7 fits in the 8-channel analog block.
        QTest::newRow("input with room") << cue(0, 2, 0, 0) << 0 << false << QStringList{"Analog", "Analog In 7"}
                                         << none << cue(0, 2, analog(7), 0) << "Analog In 7" << "";
        // Stereo from Analog In 8 would run past the block, so the choice is refused and the old
        // input stays; the checked entry is given with its sub-menu path, and "*" marks entries in
        // use.
        QTest::newRow("input without room") << cue(0, 2, analog(3), 0) << 0 << false
                                            << QStringList{"Analog", "Analog In 8"}
                                            << QStringList{"Analog", "Analog/Analog In 3*"} << nothing()
                                            << "Analog In 3" << kRoom;
        // With no format there is nothing to fit, so even the last code is accepted.
        QTest::newRow("any input while ---") << nothing() << 2 << false << QStringList{"Analog", "Analog In 8"} << none
                                             << cue(2, 0, analog(8), 0) << "Analog In 8" << "";
        // Inputs may be shared: Dante In 02 carries a mark because the Stereo source on Dante 1
        // covers it, and the choice is still accepted.
        QTest::newRow("input shared with a source and the microphone")
            << Edit([](WizardRecord& r) {
                   r.monitorSources[0] = src(2, dante(1));
                   r.talkbackMicSource = dante(1);
                   cue(1, 1, dante(1), 0)(r);
               })
            << 3 << false << QStringList{"Dante1-32", "Dante In 02*"} << none << cue(3, 0, dante(2), 0)
            << "Dante In 02" << "";
        QTest::newRow("--- clears the input") << cue(1, 2, analog(5), 0) << 1 << false << none
                                              << QStringList{"Analog", "Analog/Analog In 5*"} << cue(1, 2, 0, 0)
                                              << "---" << "";
        QTest::newRow("output with room") << cue(0, 2, 0, 0) << 0 << true << QStringList{"Analog", "Analog Out 7"}
                                          << none << cue(0, 2, 0, analog(7)) << "Analog Out 7" << "";
        // Stereo from Analog Out 8 has no room, so the earlier output stays.
        QTest::newRow("output without room") << cue(0, 2, 0, aes(1)) << 0 << true
                                             << QStringList{"Analog", "Analog Out 8"}
                                             << QStringList{"AES/EBU", "AES/EBU/AES/EBU Out 01*"} << nothing()
                                             << "AES/EBU Out 01" << kRoom;
        // Stereo from Analog Out 1 would cover row 2's Analog Out 2.
        QTest::newRow("output over another cue's") << both(cue(0, 2, 0, 0), cue(1, 1, 0, analog(2))) << 0 << true
                                                   << QStringList{"Analog", "Analog Out 1"} << none << nothing()
                                                   << "---" << kUsedIn + "Cue Mix Output 2.";
        // Speaker set B from Analog Out 7 covers 8, which is also the block's last port; only the
        // overlap warning appears.
        QTest::newRow("overlap and no room: one warning")
            << both(cue(0, 2, 0, 0), [](WizardRecord& r) { r.speakerSetPorts[1] = analog(7); }) << 0 << true
            << QStringList{"Analog", "Analog Out 8*"} << none << nothing() << "---" << kUsedIn + "Speaker Set B.";
        // Stereo from AES Out 2 would cover AES Out 2 and 3, hitting speaker set A and row 3 at
        // once, so both are named.
        QTest::newRow("output over two users")
            << both(both(cue(0, 2, 0, 0), cue(2, 1, 0, aes(3))), [](WizardRecord& r) { r.speakerSetPorts[0] = aes(1); })
            << 0 << true << QStringList{"AES/EBU", "AES/EBU Out 02*"} << none << nothing() << "---"
            << kUsedIn + "Speaker Set A/Cue Mix Output 3.";
        // Mono on Analog Out 1 covers only that port, so row 2 on Analog Out 2 is no obstacle.
        QTest::newRow("Mono output beside another") << both(cue(0, 1, 0, 0), cue(1, 1, 0, analog(2))) << 0 << true
                                                    << QStringList{"Analog", "Analog Out 1"} << none
                                                    << cue(0, 1, 0, analog(1)) << "Analog Out 1" << "";
        QTest::newRow("--- clears the output") << cue(3, 1, 0, aes(16)) << 3 << true << none
                                               << QStringList{"AES/EBU", "AES/EBU/AES/EBU Out 16*"}
                                               << cue(3, 1, 0, 0) << "---" << "";
        // A row's own range does not count as an overlap, so choosing its current output again
        // changes nothing.
        QTest::newRow("its own output again") << cue(0, 2, 0, analog(3)) << 0 << true
                                              << QStringList{"Analog", "Analog Out 3*"}
                                              << QStringList{"Analog", "Analog/Analog Out 3*"} << nothing()
                                              << "Analog Out 3" << "";
    }
    void sourceAndDestChoices()
    {
        QFETCH(Edit, answers);
        QFETCH(int, cue);
        QFETCH(bool, output);
        QFETCH(QStringList, path);
        QFETCH(QStringList, checked);
        QFETCH(Edit, expected);
        QFETCH(QString, caption);
        QFETCH(QString, warning);
        openCuePage(answers);
        QAbstractButton* button = cueButton(output ? "Dest" : "Source", cue);
        const MenuAnswer::Shown shown = pick(button, path);
        QVERIFY(shown.opened);
        // A tall menu is moved up to fit the screen; it keeps the button's left edge.
        QCOMPARE(shown.position.x(), button->mapToGlobal(QPoint()).x());
        QCOMPARE(shown.checked, checked);
        QCOMPARE(record(), WizardRecord().with(answers).with(expected).describe());
        QCOMPARE(button->text(), caption);
        QCOMPARE(m_warnings, warning.isEmpty() ? QStringList() : QStringList{warning});
    }

    // The menus follow the rate; the captions name ports by their default
    // names whatever labels the parameter memory holds.
    void cueMenusAndCaptionsAt96kHz()
    {
        // The labels are saved so the end of this case can put them back for later cases.
        const std::string inLabel = m_api.getString(SMD_InPatchDanteDescript, 1, 0);
        const std::string outLabel = m_api.getString(SMD_OutPatchDanteDescript, 1, 0);
        QVERIFY(m_api.setString(SMD_InPatchDanteDescript, 1, 0, "Vocal"));
        QVERIFY(m_api.setString(SMD_OutPatchDanteDescript, 1, 0, "Booth"));
        openCuePage([](WizardRecord& r) {
            r.sampleRate = 3;
            r.speakerSetPorts[1] = dante(31);
            cue(0, 2, dante(2), dante(2))(r);
            cue(2, 1, AbstractMenuModule::kFirstDirectSpeakerOut, 0)(r);
        });
        QCOMPARE(cueButton("Source", 0)->text(), QStringLiteral("Dante In 02"));
        QCOMPARE(cueButton("Dest", 0)->text(), QStringLiteral("Dante Out 02"));
        QCOMPARE(cueButton("Source", 2)->text(), QStringLiteral("Speaker Set B 1"));
        QStringList top;
        QStringList danteOuts;
        pick(cueButton("Dest", 1), {}, [&](QMenu* menu) {
            top = entries(menu, QString());
            danteOuts = entries(menu, "Dante1-32");
        });
        // At rate 3 the output menu holds only the first Dante block, next to the analog and AES
        // groups.
        QCOMPARE(top, (QStringList{"---", "Dante1-32", "Analog", "AES/EBU"}));
        QStringList expected = numbered("Dante Out %1", 1, 32, 2);
        // Outputs 2 and 3 are row 1's Stereo pair, and 31 and 32 are speaker set B, so all four
        // carry the in-use mark.
        for (int n : {2, 3, 31, 32})
            expected[n - 1] += QLatin1Char('*');
        QCOMPARE(danteOuts, expected);
        QStringList directOuts;
        pick(cueButton("Source", 1), {}, [&](QMenu* menu) {
            top = entries(menu, QString());
            directOuts = entries(menu, "Direct SPK Out");
        });
        // The input menu also offers the internal buses and outputs besides the port groups.
        QCOMPARE(top, (QStringList{"---", "Dante1-32", "Analog", "AES/EBU", "CH Strip Out", "CH Strip Ins Send",
                                   "PFL Bus Out", "AFL Bus Out", "RTB Bus Out", "SPK Matrix Out", "Direct SPK Out",
                                   "Oscillator"}));
        // The Direct SPK Out group starts with speaker set B's two entries; the first is marked
        // because row 3 uses it.
        QCOMPARE(directOuts, (QStringList{"Speaker Set B 1*", "Speaker Set B 2", "Direct SPK Out 1", "Direct SPK Out 2",
                                          "Direct SPK Out 3", "Direct SPK Out 4"}));
        QVERIFY(m_api.setString(SMD_InPatchDanteDescript, 1, 0, inLabel));
        QVERIFY(m_api.setString(SMD_OutPatchDanteDescript, 1, 0, outLabel));
    }

    // Next with an incomplete cue mix lists it and keeps the page; empty and
    // complete cue mixes pass.
    void validation_data()
    {
        QTest::addColumn<Edit>("answers");
        QTest::addColumn<QString>("warning");
        QTest::newRow("all empty") << nothing() << "";
        // Rows whose format, input and output are all set, and rows left empty, pass.
        QTest::newRow("complete") << both(cue(0, 2, analog(1), analog(1)), cue(3, 1, aes(1), dante(1))) << "";
        QTest::newRow("format missing") << cue(0, 0, analog(1), analog(1)) << "Select format in #1";
        QTest::newRow("input missing") << cue(1, 1, 0, analog(1)) << "Select source in #2";
        QTest::newRow("output missing") << cue(2, 1, analog(1), 0) << "Select destination in #3";
        QTest::newRow("only an output") << cue(3, 0, 0, analog(1)) << "Select format, source in #4";
        QTest::newRow("only a format") << cue(0, 2, 0, 0) << "Select source, destination in #1";
        QTest::newRow("only an input") << cue(1, 0, analog(1), 0) << "Select format, destination in #2";
        // Rows missing the same fields share one line with their numbers joined by "/", and each
        // such set gets its own line.
        QTest::newRow("several") << both(both(cue(0, 2, 0, 0), cue(1, 0, analog(1), analog(1))),
                                         both(cue(2, 1, 0, 0), cue(3, 2, analog(3), analog(3))))
                                 << "Select format in #2\nSelect source, destination in #1/#3";
    }
    void validation()
    {
        QFETCH(Edit, answers);
        QFETCH(QString, warning);
        openCuePage(answers);
        // The plain call, rather than next(), lets the page refuse and stay put.
        m_wizard->next();
        if (warning.isEmpty()) {
            QCOMPARE(m_wizard->currentId(), int(SetupWizard::TalkbackMicPageId));
            QCOMPARE(m_warnings, QStringList());
        } else {
            QCOMPARE(m_wizard->currentId(), int(SetupWizard::CueMixInPageId));
            QCOMPARE(m_warnings, QStringList{warning});
        }
        // Next changes no answer, whether it is accepted or refused.
        QCOMPARE(record(), WizardRecord().with(answers).describe());
    }

    // The talkback menu's groups and entries per rate.
    void talkbackMenu_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<QStringList>("top");
        QTest::addColumn<int>("dante");
        QTest::addColumn<int>("strips");
        const QStringList full{"---", "Dante1-32", "Dante33-64", "Analog", "AES/EBU", "CH Strip Out", "Oscillator"};
        const QStringList one{"---", "Dante1-32", "Analog", "AES/EBU", "CH Strip Out", "Oscillator"};
        const QStringList sixteen{"---", "Dante1-16", "Analog", "AES/EBU", "CH Strip Out", "Oscillator"};
        // Rate codes 0 to 5 run from 44.1 kHz to 192 kHz; the Dante input count halves at each
        // step up in rate class, and the strip outputs drop to 4 at the top two rates.
        QTest::newRow("44.1kHz") << 0 << full << 64 << 8;
        QTest::newRow("48kHz") << 1 << full << 64 << 8;
        QTest::newRow("88.2kHz") << 2 << one << 32 << 8;
        QTest::newRow("96kHz") << 3 << one << 32 << 8;
        QTest::newRow("176.4kHz") << 4 << sixteen << 16 << 4;
        QTest::newRow("192kHz") << 5 << sixteen << 16 << 4;
    }
    void talkbackMenu()
    {
        QFETCH(int, rate);
        QFETCH(QStringList, top);
        QFETCH(int, dante);
        QFETCH(int, strips);
        open();
        m_wizard->sampleRate = rate;
        next(SetupWizard::CueMixInPageId);
        next(SetupWizard::TalkbackMicPageId);
        QCOMPARE(talkbackButton()->text(), QStringLiteral("---"));
        QStringList danteIns;
        QStringList analogIns;
        QStringList aesIns;
        QStringList stripOuts;
        const MenuAnswer::Shown shown = pick(talkbackButton(), {}, [&](QMenu* menu) {
            // Titles that the rate lacks add nothing, so danteIns gathers exactly the blocks that
            // the menu holds.
            for (const QString& title : {QStringLiteral("Dante1-32"), QStringLiteral("Dante33-64"),
                                         QStringLiteral("Dante1-16")})
                danteIns += entries(menu, title);
            analogIns = entries(menu, "Analog");
            aesIns = entries(menu, "AES/EBU");
            stripOuts = entries(menu, "CH Strip Out");
        });
        QVERIFY(shown.opened);
        QCOMPARE(shown.top, top);
        QCOMPARE(shown.checked, QStringList{"---"});
        QCOMPARE(shown.position, talkbackButton()->mapToGlobal(QPoint(0, talkbackButton()->height())));
        QCOMPARE(shown.font.toString(), talkbackButton()->font().toString());
        QCOMPARE(danteIns, numbered("Dante In %1", 1, dante, 2));
        QCOMPARE(analogIns, numbered("Analog In %1", 1, 8));
        QCOMPARE(aesIns, numbered("AES/EBU In %1", 1, 16, 2));
        QCOMPARE(stripOuts, numbered("CH Strip Out %1", 1, strips));
        // Opening and reading the menu without a choice leaves the microphone unset.
        QCOMPARE(m_wizard->talkbackMicSource, 0);
    }

    // Any input may be chosen, also one in use: the menu marks it, the
    // caption shows its default name without the mark. Nothing is checked.
    void talkbackChoice()
    {
        // A custom label on this input shows that captions use default names and ignore labels.
        const std::string label = m_api.getString(SMD_InPatchDanteDescript, 0, 0);
        QVERIFY(m_api.setString(SMD_InPatchDanteDescript, 0, 0, "Host mic"));
        open();
        WizardRecord::of(*m_wizard).with([](WizardRecord& r) {
            r.monitorSources[0] = src(2, dante(1));
            cue(0, 1, analog(4), analog(4))(r);
        }).writeTo(*m_wizard);
        next(SetupWizard::CueMixInPageId);
        next(SetupWizard::TalkbackMicPageId);
        QAbstractButton* button = talkbackButton();

        // Closing the menu without a choice keeps "---".
        QVERIFY(pick(button, {}).opened);
        QCOMPARE(button->text(), QStringLiteral("---"));
        QCOMPARE(m_wizard->talkbackMicSource, 0);

        QStringList danteIns;
        // Dante In 01 and 02 are marked because the Stereo monitor source covers them, yet the
        // choice is accepted without a warning.
        pick(button, {"Dante1-32", "Dante In 01*"}, [&](QMenu* menu) { danteIns = entries(menu, "Dante1-32"); });
        QCOMPARE(danteIns.mid(0, 3), (QStringList{"Dante In 01*", "Dante In 02*", "Dante In 03"}));
        QCOMPARE(m_wizard->talkbackMicSource, dante(1));
        QCOMPARE(button->text(), QStringLiteral("Dante In 01"));

        MenuAnswer::Shown shown = pick(button, {"Analog", "Analog In 4*"});
        // The checked list shows the previous choice with its sub-menu path.
        QCOMPARE(shown.checked, (QStringList{"Dante1-32", "Dante1-32/Dante In 01*"}));
        QCOMPARE(m_wizard->talkbackMicSource, analog(4));
        QCOMPARE(button->text(), QStringLiteral("Analog In 4"));

        shown = pick(button, {"Oscillator"});
        QCOMPARE(shown.checked, (QStringList{"Analog", "Analog/Analog In 4*"}));
        QCOMPARE(button->text(), QStringLiteral("Oscillator"));
        shown = pick(button, {"CH Strip Out", "CH Strip Out 8"});
        QCOMPARE(shown.checked, QStringList{"Oscillator*"});
        // Strip output 8 is stored as code 96, and its caption text differs from its menu entry.
        QCOMPARE(m_wizard->talkbackMicSource, 96);
        QCOMPARE(button->text(), QStringLiteral("CH Strip Out8"));

        pick(button, {"---"});
        QCOMPARE(m_wizard->talkbackMicSource, 0);
        QCOMPARE(button->text(), QStringLiteral("---"));
        QCOMPARE(m_warnings, QStringList());
        // With the microphone back to "---", Next reaches the last page.
        next(SetupWizard::LastPageId);
        QVERIFY(m_api.setString(SMD_InPatchDanteDescript, 0, 0, label));
    }

    // A rate chosen on the sample-rate page clears a Dante input the new
    // rate lacks; the caption says so when the page is entered again.
    void talkbackCaptionAfterRateChange()
    {
        open();
        next(SetupWizard::CueMixInPageId);
        next(SetupWizard::TalkbackMicPageId);
        pick(talkbackButton(), {"Dante33-64", "Dante In 40"});
        QCOMPARE(talkbackButton()->text(), QStringLiteral("Dante In 40"));
        // Back through every page to the sample-rate page, so the rate can be changed there.
        for (int id : {SetupWizard::CueMixInPageId, SetupWizard::SpeakerSetPageId, SetupWizard::MonitorSourcePageId,
                       SetupWizard::SampleRatePageId})
            back(id);
        // Set up before the click, so it can answer the rate menu.
        MenuAnswer rate({"96kHz"});
        QTest::mouseClick(child<QAbstractButton>(page(SetupWizard::SampleRatePageId), "m_FsPullDown"), Qt::LeftButton);
        QVERIFY(rate.shown.opened);
        // The new rate lacks Dante 40 at once, so the source is cleared, while the caption keeps
        // its old text until the page is entered again.
        QCOMPARE(m_wizard->talkbackMicSource, 0);
        QCOMPARE(talkbackButton()->text(), QStringLiteral("Dante In 40"));
        for (int id : {SetupWizard::MonitorSourcePageId, SetupWizard::SpeakerSetPageId, SetupWizard::CueMixInPageId,
                       SetupWizard::TalkbackMicPageId})
            next(id);
        QCOMPARE(talkbackButton()->text(), QStringLiteral("---"));
        QCOMPARE(m_warnings, QStringList());
    }

    // Under a parent that is no wizard the pages keep their forms' texts,
    // open no menu and let Next pass.
    void pagesWithoutAWizard()
    {
        QWidget parent;
        // The pages are created with a parent so that they are deleted when `parent` leaves scope.
        auto* cues = new CueMixInPage(&parent, &m_api);
        auto* talkback = new TalkbackMicPage(&parent, &m_api);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        // Called by hand, because no wizard is there to call them.
        cues->initializePage();
        talkback->initializePage();
        QVERIFY(cues->validatePage());
        // With no wizard, no speaker format is subtracted, so both counts show the full 32.
        QCOMPARE(child<QLabel>(cues, "m_FreeChNums")->text(), QStringLiteral("32"));
        QCOMPARE(child<QLabel>(cues, "m_FreeOutChNums")->text(), QStringLiteral("32"));
        QList<QAbstractButton*> buttons = cues->findChildren<QAbstractButton*>();
        buttons << child<QAbstractButton>(talkback, "m_SourcePullDown");
        // Twelve buttons on the cue page and one on the talkback page.
        QCOMPARE(buttons.size(), 13);
        for (QAbstractButton* button : buttons) {
            QCOMPARE(button->text(), QString());
            MenuAnswer answer({});
            button->click();
            // Gives a menu the chance to open, if a click would open one, before the answer is
            // checked.
            QCoreApplication::processEvents();
            QVERIFY2(!answer.shown.opened, qPrintable(button->objectName()));
        }
    }
};

// Creates the application object and runs every private slot as a test case.
QTEST_MAIN(TestSetupWizardCuePages)
#include "tst_SetupWizardCuePages.moc"
