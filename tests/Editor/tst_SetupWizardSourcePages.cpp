// The setup wizard's monitor source and speaker set pages on a real wizard
// over the real parameter memory, shown offscreen and driven as a user would:
// the format, source and port menus answered, labels typed, Next and Back
// pressed. Every choice goes into the record through the allocation rules,
// whose warnings the wizard's hook records; page 3 brings itself in line with
// the record once per entry, by Next or by Back.
#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QtTest>

#include <functional>
#include <memory>

#include "Controls/ButtonGroupController.h"
#include "Controls/MultiLineTextEditController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "MenuAnswer.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "WizardRecord.h"
#include "Wizard/MonitorSourcePage.h"
#include "Wizard/SpeakerSetPage.h"

using Source = SetupWizard::MonitorSourceChoice;
using Cue = SetupWizard::CueMixChoice;
using Edit = std::function<void(WizardRecord&)>;
// Registers the edit callback type with Qt's meta-type system so that QTest::addColumn<Edit> and
// QFETCH can carry a record edit as a data column; each row's edit is applied to a fresh
// WizardRecord through with().
Q_DECLARE_METATYPE(Edit)

namespace {

// Timeout in milliseconds for every QTRY_..._WITH_TIMEOUT wait below; those waits return as soon
// as their condition holds, so the limit only bounds a failing run.
constexpr int kWait = 30000;

// Expected warning texts, compared verbatim with what the wizard's warning hook records: kRoom for
// a block too short for a format, kBudget for the channel budget.
const QString kRoom = QStringLiteral("Insurfficient number of channels for the selected speaker format.");
const QString kBudget = QStringLiteral("Maximum number of channels exceeded.");
// Only the start of the overlap warning; the speaker set rows append the user's name and a period,
// as in kUsedIn + "Speaker Set A.".
const QString kUsedIn = QStringLiteral("The selected destination is already used in ");

// Routing and port codes by their port numbers.
constexpr int analog(int n) { return n; }
// Worked codes: aes(1) is 9, dante(1) is 25 and dante(64) is 88, so within one kind port n+1
// always has the next code and a block of channels is a run of consecutive codes.
constexpr int aes(int n) { return 8 + n; }
constexpr int dante(int n) { return 24 + n; }

// Builds one monitor source row; format indexes SetupWizard::monitorSourceFormatNames as the rows
// below use it (0 "---", 1 Mono, 2 Stereo, 3 5.1, 4 7.1), and a firstSource of 0 shows as "---".
Source src(int format, int firstSource, const QString& label = QString())
{
    Source s;
    s.format = format;
    s.firstSource = firstSource;
    s.label = label;
    return s;
}

// True once no ButtonGroupController under root reports pending children; a root without any group
// passes at once. open() polls it after the window is exposed.
bool groupsRegistered(const QWidget* root)
{
    for (const ButtonGroupController* group : root->findChildren<ButtonGroupController*>())
        if (group->pendingChildren() != 0)
            return false;
    return true;
}

// Finds a descendant of root by type and object name, returning null when none matches.
template <class T>
T* child(const QWidget* root, const QString& name)
{
    return root->findChild<T*>(name);
}

// Collects the texts of the submenu entries under every top-level action titled title; actions
// without a submenu are skipped, and an absent title gives an empty list.
QStringList entriesOf(QMenu* menu, const QString& title)
{
    QStringList texts;
    for (QAction* a : menu->actions())
        if (a->text() == title && a->menu() != nullptr)
            for (QAction* e : a->menu()->actions())
                texts << e->text();
    return texts;
}

// The rows of a grid image that are black from edge to edge (columns when
// `columns`): the grid lines that show between the cells.
QList<int> blackLines(const QImage& image, bool columns)
{
    QList<int> lines;
    // outer walks the lines to test and inner the pixels across each one, so a line counts only if
    // every pixel on it is black.
    const int outer = columns ? image.width() : image.height();
    const int inner = columns ? image.height() : image.width();
    for (int i = 0; i < outer; ++i) {
        bool black = true;
        for (int j = 0; j < inner && black; ++j)
            black = (image.pixel(columns ? i : j, columns ? j : i) & 0xffffff) == 0;
        if (black)
            lines << i;
    }
    return lines;
}

} // namespace

// Each private slot is one Qt Test function; cleanup() destroys the wizard after each, so every
// test opens its own wizard on one EditorWindow and one RDQ4MemAPI kept for the whole run.
class TestSetupWizardSourcePages : public QObject {
    Q_OBJECT

private:
    EditorTestEnvironment m_env;
    // Declared before m_window and m_wizard, so by C++ member order it is destroyed after both,
    // while they may still hold its address.
    RDQ4MemAPI m_api;
    // Created once in initTestCase and used as parent of every wizard open() builds.
    std::unique_ptr<EditorWindow> m_window;
    // Declared after m_window, so if cleanup() has not already reset it, the wizard is destroyed
    // before its parent window.
    std::unique_ptr<SetupWizard> m_wizard;
    // Every text the wizard passes to warningHook, in order; open() clears it, so each test
    // compares only the warnings of its own wizard.
    QStringList m_warnings;

    // A new wizard as New shows it, on its first page, holding `record`.
    void open(const WizardRecord& record = WizardRecord())
    {
        m_warnings.clear();
        // Resetting the pointer destroys any previous wizard before the new one gets m_window as
        // parent and the shared memory API.
        m_wizard.reset(new SetupWizard(m_window.get(), &m_api));
        EditorWindow::installFonts(m_wizard.get());
        // The hook is in place before show() and before the record is written, so no warning
        // raised from here on is missed.
        m_wizard->warningHook = [this](const QString& text) { m_warnings << text; };
        m_wizard->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_wizard.get()));
        // Waits until every button group has registered its children before the record goes in and
        // any button is clicked.
        QTRY_VERIFY_WITH_TIMEOUT(groupsRegistered(m_wizard.get()), kWait);
        // The record is written while the wizard is still on page 0, so pages 3 and 4 read it on
        // their first entry by Next.
        record.writeTo(*m_wizard);
    }

    // Page ids as enterSources walks them: 0 and 1 first, 2 the LFE page, 3 monitor sources, 4
    // speaker sets.
    QWidget* page(int id) const { return m_wizard->page(id); }

    // Presses Next through the wizard, checks the current id at once, then waits until the page is
    // shown; a refused Next fails the id comparison.
    void next(int expected)
    {
        m_wizard->next();
        QCOMPARE(m_wizard->currentId(), expected);
        QTRY_VERIFY_WITH_TIMEOUT(page(expected)->isVisible(), kWait);
    }

    // The same as next() but backwards; each entry by Back also refreshes page 3, as
    // refreshOncePerEntry counts.
    void back(int expected)
    {
        m_wizard->back();
        QCOMPARE(m_wizard->currentId(), expected);
        QTRY_VERIFY_WITH_TIMEOUT(page(expected)->isVisible(), kWait);
    }

    // Opens a wizard on `record` and goes to the monitor source page with
    // Next, through the LFE page unless the speakers are Stereo.
    void enterSources(const WizardRecord& record)
    {
        open(record);
        next(1);
        // Speaker format 0 is Stereo, whose path goes from page 1 straight to page 3, so next(2)
        // would fail its id check there.
        if (record.speakerFormat != 0)
            next(2);
        next(3);
    }

    // Page 3 must pass its validation on Next, so every record given here holds only complete or
    // unused source rows.
    void enterSpeakerSets(const WizardRecord& record)
    {
        enterSources(record);
        next(4);
    }

    QAbstractButton* button(int id, const char* name, int row) const
    {
        // Object names count from 1: row 0 of page 3 is m_FormatPullDown_1, and set A on page 4 is
        // m_SourcePullDown_1, the same prefix as page 3's source buttons but found under another
        // page.
        return child<QAbstractButton>(page(id), QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(row + 1));
    }
    QAbstractButton* formatButton(int row) const { return button(3, "m_FormatPullDown", row); }
    QAbstractButton* sourceButton(int row) const { return button(3, "m_SourcePullDown", row); }
    QAbstractButton* portButton(int set) const { return button(4, "m_SourcePullDown", set); }
    // The free counts are read as label text and compared as strings.
    QString freeInputs() const { return child<QLabel>(page(3), "m_FreeChNums")->text(); }
    QString freeOutputs() const { return child<QLabel>(page(3), "m_FreeOutChNums")->text(); }

    // Clicks a button whose slot opens a menu, answers the menu with `path`
    // (closes it when empty) and tells what it showed.
    MenuAnswer::Shown click(QAbstractButton* target, const QStringList& path,
                            const std::function<void(QMenu*)>& during = {})
    {
        // The answer is armed before the click because the click's slot opens the menu; when
        // mouseClick returns, shown holds what the menu offered, and an empty path closes it
        // unanswered.
        MenuAnswer answer(path, during);
        QTest::mouseClick(target, Qt::LeftButton);
        return answer.shown;
    }

    // Records are compared as describe() text, so a mismatch prints both records readably in the
    // failure message.
    QString record() const { return WizardRecord::of(*m_wizard).describe(); }

private slots:
    // One window serves all tests; per-test wizards are its children, and cleanup() removes each
    // before the next test starts.
    void initTestCase() { m_window.reset(new EditorWindow(&m_api, nullptr)); }
    void cleanup() { m_wizard.reset(); }
    void cleanupTestCase() { m_window.reset(); }

    // ---- the monitor source page ---------------------------------------------------

    // The menu offers all eight formats and disables those the speaker format
    // cannot carry; a choice shows its name and the channels left.
    void formatMenu_data()
    {
        // Speaker formats by index: 0 Stereo, 1 5.1, 2 7.1, 3 7.1.2, 4 7.1.4, 5 9.1.2. inputsLeft
        // is 32 minus the chosen source format's channels, e.g. Mono leaves 31, 5.1 leaves 26.
        QTest::addColumn<int>("speakerFormat");
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("inputsLeft");
        QTest::addColumn<QString>("outputsLeft");
        // No cue mix is set here, so outputsLeft is 32 minus the speaker format's channels: 30
        // under Stereo, 20 under 7.1.4 or 9.1.2.
        QTest::newRow("Stereo") << 0 << QStringList{"---", "Mono", "Stereo"} << "Mono" << "31" << "30";
        QTest::newRow("5.1") << 1 << QStringList{"---", "Mono", "Stereo", "5.1"} << "5.1" << "26" << "26";
        QTest::newRow("7.1") << 2 << QStringList{"---", "Mono", "Stereo", "5.1", "7.1"} << "7.1" << "24" << "24";
        QTest::newRow("7.1.2") << 3 << QStringList{"---", "Mono", "Stereo", "7.1", "7.1.2"} << "7.1.2" << "22"
                               << "22";
        // Under 7.1.4 the 7.1.4 format is offered but 7.1 is chosen, so inputs drop by 8 to 24
        // while outputs stay at 20.
        QTest::newRow("7.1.4") << 4 << QStringList{"---", "Mono", "Stereo", "7.1", "7.1.4"} << "7.1" << "24" << "20";
        QTest::newRow("9.1.2") << 5 << QStringList{"---", "Mono", "Stereo", "9.1.2"} << "9.1.2" << "20" << "20";
    }
    void formatMenu()
    {
        QFETCH(int, speakerFormat);
        QFETCH(QStringList, enabled);
        QFETCH(QString, choice);
        QFETCH(QString, inputsLeft);
        QFETCH(QString, outputsLeft);
        // A fresh row: caption "---" and all 32 inputs free.
        enterSources(WizardRecord().with([&](WizardRecord& r) { r.speakerFormat = speakerFormat; }));
        QCOMPARE(formatButton(0)->text(), QStringLiteral("---"));
        QCOMPARE(freeInputs(), QStringLiteral("32"));

        QStringList shownEnabled;
        // The callback runs while the menu is open and before it is answered, so it sees the
        // enabled state the menu was built with.
        const MenuAnswer::Shown shown = click(formatButton(0), {choice}, [&](QMenu* menu) {
            for (QAction* a : menu->actions())
                if (a->isEnabled())
                    shownEnabled << a->text();
        });
        QVERIFY(shown.opened);
        // The top level always lists every format name in order; only which ones are enabled
        // depends on the speaker format.
        QCOMPARE(shown.top, SetupWizard::monitorSourceFormatNames);
        QCOMPARE(shownEnabled, enabled);
        // The fresh row holds format 0, so "---" is the one checked entry.
        QCOMPARE(shown.checked, QStringList{"---"});
        QCOMPARE(shown.font.toString(), formatButton(0)->font().toString());
        // The menu opens in the button's font at its bottom-left corner, in global coordinates.
        QCOMPARE(shown.position, formatButton(0)->mapToGlobal(QPoint(0, formatButton(0)->height())));
        // The stored format is the chosen name's index in the same list, e.g. 5.1 is stored as 3.
        QCOMPARE(m_wizard->monitorSources[0].format, SetupWizard::monitorSourceFormatNames.indexOf(choice));
        QCOMPARE(formatButton(0)->text(), choice);
        QCOMPARE(freeInputs(), inputsLeft);
        QCOMPARE(freeOutputs(), outputsLeft);

        // The menu checks the row's format; closing it changes nothing.
        QCOMPARE(click(formatButton(0), {}).checked, QStringList{choice});
        QCOMPARE(m_wizard->monitorSources[0].format, SetupWizard::monitorSourceFormatNames.indexOf(choice));
        QCOMPARE(m_warnings, QStringList());
    }

    // Entering the page puts a format the speaker format no longer carries
    // back to "---"; the row keeps its first source.
    void refreshResetsFormats_data()
    {
        // format is row 4's index (2 Stereo, 3 5.1, 4 7.1, 6 7.1.4, 7 9.1.2) and shown the index
        // expected after entry: 0 where the speaker format cannot carry it, otherwise unchanged.
        QTest::addColumn<int>("speakerFormat");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("shown");
        QTest::newRow("5.1 under 7.1.2") << 3 << 3 << 0;
        QTest::newRow("7.1 under 7.1.2") << 3 << 4 << 4;
        QTest::newRow("7.1.4 under 7.1.2") << 3 << 6 << 0;
        QTest::newRow("7.1 under 5.1") << 1 << 4 << 0;
        QTest::newRow("9.1.2 under Stereo") << 0 << 7 << 0;
        QTest::newRow("Stereo under 9.1.2") << 5 << 2 << 2;
    }
    void refreshResetsFormats()
    {
        QFETCH(int, speakerFormat);
        QFETCH(int, format);
        QFETCH(int, shown);
        // Row 0 is Stereo, carried by every speaker format, so it adds a fixed 2 to the used
        // inputs; row 4 holds the format under test, a source and a label.
        const WizardRecord before = WizardRecord().with([&](WizardRecord& r) {
            r.speakerFormat = speakerFormat;
            r.monitorSources[0] = src(2, dante(1));
            r.monitorSources[4] = src(format, dante(20), "Deck");
        });
        enterSources(before);
        // Only row 4's format may change on entry; its first source and label stay, so its source
        // button still reads Dante In 20.
        QCOMPARE(record(), before.with([&](WizardRecord& r) { r.monitorSources[4].format = shown; }).describe());
        QCOMPARE(formatButton(4)->text(), SetupWizard::monitorSourceFormatNames.at(shown));
        QCOMPARE(sourceButton(4)->text(), QStringLiteral("Dante In 20"));
        QCOMPARE(formatButton(0)->text(), QStringLiteral("Stereo"));
        // E.g. 7.1 under 7.1.2 is kept, leaving 32 - 2 - 8 = 22 inputs; a row put back to "---"
        // counts nothing and leaves 30.
        QCOMPARE(freeInputs(), QString::number(32 - 2 - SetupWizard::sourceChannelCount(shown)));
        // The reset is silent: no warning is recorded.
        QCOMPARE(m_warnings, QStringList());
    }

    // A format change runs the budget rule, then drops a first source whose
    // block has no room left for the new format, without a word.
    void formatChange_data()
    {
        // answers builds the starting record, choice is the format picked for row 1, and expected
        // is applied to the same record to give the wanted result.
        QTest::addColumn<Edit>("answers");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<Edit>("expected");
        QTest::addColumn<QStringList>("captions");  // format, source
        QTest::addColumn<QStringList>("counts");    // inputs, outputs left
        QTest::addColumn<QStringList>("warnings");
        const Edit fiveOne = [](WizardRecord& r) {
            r.speakerFormat = 1;
            r.monitorSources[1] = src(2, analog(7));
        };
        // Under 5.1 speakers row 1 is Stereo on Analog In 7; Mono still fits there, so only the
        // format changes and inputs go from 30 to 31.
        QTest::newRow("source still has room")
            << fiveOne << "Mono" << Edit([](WizardRecord& r) { r.monitorSources[1].format = 1; })
            << QStringList{"Mono", "Analog In 7"} << QStringList{"31", "26"} << QStringList();
        // 5.1 has no room of six inputs from Analog In 7, so the source is cleared to 0 without a
        // warning while the format is taken, leaving 26 inputs.
        QTest::newRow("source without room cleared")
            << fiveOne << "5.1" << Edit([](WizardRecord& r) { r.monitorSources[1] = src(3, 0); })
            << QStringList{"5.1", "---"} << QStringList{"26", "26"} << QStringList();
        // "---" counts no channels, so all 32 inputs are free again while the source is kept.
        QTest::newRow("none keeps any source")
            << fiveOne << "---" << Edit([](WizardRecord& r) { r.monitorSources[1].format = 0; })
            << QStringList{"---", "Analog In 7"} << QStringList{"32", "26"} << QStringList();
        // 28 of 32 inputs in use, 9 of 32 outputs.
        const Edit nearlyFull = [](WizardRecord& r) {
            // Inputs: 8 + 2 + 8 + 8 + 1 for the rows plus 1 for the Mono cue mix make 28; outputs:
            // 8 for the 7.1 speakers plus 1 for the cue mix destination make 9, leaving 23.
            r.speakerFormat = 2;
            r.monitorSources[0] = src(4, dante(1));
            r.monitorSources[1] = src(2, analog(7));
            r.monitorSources[2] = src(4, dante(9));
            r.monitorSources[3] = src(4, dante(17));
            r.monitorSources[4] = src(1, analog(1));
            r.cueMixes[0] = Cue{1, aes(1)};
            r.cueMixDestinations[0] = aes(1);
        };
        // 7.1 on row 1 would need 28 - 2 + 8 = 34 inputs, over 32, so the budget rule refuses with
        // kBudget and nothing changes, not even the counts.
        QTest::newRow("budget exceeded: caption and counts kept")
            << nearlyFull << "7.1" << Edit([](WizardRecord&) {}) << QStringList{"Stereo", "Analog In 7"}
            << QStringList{"4", "23"} << QStringList{kBudget};
        // 5.1 needs 28 - 2 + 6 = 32, exactly the budget, so the format is taken; then Analog In 7
        // has no room for six channels and the source is dropped silently.
        QTest::newRow("exactly the budget, source without room cleared")
            << nearlyFull << "5.1" << Edit([](WizardRecord& r) { r.monitorSources[1] = src(3, 0); })
            << QStringList{"5.1", "---"} << QStringList{"0", "23"} << QStringList();
    }
    void formatChange()
    {
        QFETCH(Edit, answers);
        QFETCH(QString, choice);
        QFETCH(Edit, expected);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, counts);
        QFETCH(QStringList, warnings);
        const WizardRecord before = WizardRecord().with(answers);
        enterSources(before);
        // Row 1 is the row every data record fills; the click answers its format menu with choice.
        QVERIFY(click(formatButton(1), {choice}).opened);
        QCOMPARE(record(), before.with(expected).describe());
        QCOMPARE((QStringList{formatButton(1)->text(), sourceButton(1)->text()}), captions);
        QCOMPARE((QStringList{freeInputs(), freeOutputs()}), counts);
        QCOMPARE(m_warnings, warnings);
    }

    // The source menu stores a first source only when its block has room for
    // the row's format; "---" always passes.
    void sourceChoice_data()
    {
        // format and firstSource are row 5's starting state, path the menu entries clicked, stored
        // the first source expected afterwards.
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("firstSource");
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("warnings");
        QTest::newRow("Stereo fits on Analog In 7")
            << 2 << 0 << QStringList{"Analog", "Analog In 7"} << analog(7) << "Analog In 7" << QStringList();
        // A refused choice keeps the earlier source: Dante In 03 stays and kRoom is raised.
        QTest::newRow("5.1 has no room from Analog In 7")
            << 3 << dante(3) << QStringList{"Analog", "Analog In 7"} << dante(3) << "Dante In 03" << QStringList{kRoom};
        // 7.1 takes eight inputs, Dante In 57 to 64; from 58 it would need a 65th.
        QTest::newRow("7.1 fits from Dante In 57")
            << 4 << 0 << QStringList{"Dante33-64", "Dante In 57"} << dante(57) << "Dante In 57" << QStringList();
        // The earlier source here is 0, so after the refusal the row still has none.
        QTest::newRow("7.1 has no room from Dante In 58")
            << 4 << 0 << QStringList{"Dante33-64", "Dante In 58"} << 0 << "---" << QStringList{kRoom};
        // Bus entries sit on the menu's top level; a Stereo row cannot take a one-channel bus and
        // keeps Analog In 1.
        QTest::newRow("a bus is one channel") << 2 << analog(1) << QStringList{"PFL Bus Out"} << analog(1)
                                              << "Analog In 1" << QStringList{kRoom};
        // A Mono row takes the AFL bus, stored as code 106.
        QTest::newRow("Mono on a bus") << 1 << 0 << QStringList{"AFL Bus Out"} << 106 << "AFL Bus Out"
                                       << QStringList();
        // With format 0 there is nothing to fit, so any source is stored.
        QTest::newRow("no format takes any source")
            << 0 << 0 << QStringList{"AES/EBU", "AES/EBU In 16"} << aes(16) << "AES/EBU In 16" << QStringList();
        QTest::newRow("--- clears") << 3 << dante(3) << QStringList{"---"} << 0 << "---" << QStringList();
        QTest::newRow("closed changes nothing") << 3 << dante(3) << QStringList() << dante(3) << "Dante In 03"
                                                << QStringList();
    }
    void sourceChoice()
    {
        QFETCH(int, format);
        QFETCH(int, firstSource);
        QFETCH(QStringList, path);
        QFETCH(int, stored);
        QFETCH(QString, caption);
        QFETCH(QStringList, warnings);
        // Speakers are 7.1; row 5 carries the starting format and source plus a label, which no
        // choice may touch.
        const WizardRecord before = WizardRecord().with([&](WizardRecord& r) {
            r.speakerFormat = 2;
            r.monitorSources[5] = src(format, firstSource, "Tape");
        });
        enterSources(before);
        // Every data row expects the menu to open, including the one closed unanswered.
        const MenuAnswer::Shown shown = click(sourceButton(5), path);
        QVERIFY(shown.opened);
        // Only row 5's first source may differ from the starting record.
        QCOMPARE(record(), before.with([&](WizardRecord& r) { r.monitorSources[5].firstSource = stored; }).describe());
        QCOMPARE(sourceButton(5)->text(), caption);
        QCOMPARE(m_warnings, warnings);
    }

    // The source menu marks everything the answers use, the row's own source
    // included, checks the row's source, and names the direct speaker outputs
    // after the speaker sets that take them.
    void sourceMenuMarks()
    {
        // Row 0 is Stereo on Dante In 01, cue mix 2 takes two channels from Dante In 03, row 2 is
        // Mono on Analog In 4 and is the row whose menu opens, and set C gets a port.
        const WizardRecord before = WizardRecord().with([](WizardRecord& r) {
            r.monitorSources[0] = src(2, dante(1));
            r.monitorSources[2] = src(1, analog(4));
            r.cueMixes[1] = Cue{2, dante(3)};
            r.talkbackMicSource = 180;
            r.speakerSetPorts[2] = aes(1);
        });
        enterSources(before);
        QStringList danteEntries, analogEntries, direct;
        // The menu is read while open and then closed unanswered, so the record must come back
        // unchanged.
        const MenuAnswer::Shown shown = click(sourceButton(2), {}, [&](QMenu* menu) {
            danteEntries = entriesOf(menu, "Dante1-32").mid(0, 6);
            // mid(2, 3) picks Analog In 3 to 5, around the row's own Analog In 4.
            analogEntries = entriesOf(menu, "Analog").mid(2, 3);
            direct = entriesOf(menu, "Direct SPK Out").mid(0, 3);
        });
        QVERIFY(shown.opened);
        // Dante In 01 to 04 are marked, two for row 0 and two for cue mix 2; 05 is the first free
        // entry.
        QCOMPARE(danteEntries, (QStringList{"Dante In 01*", "Dante In 02*", "Dante In 03*", "Dante In 04*",
                                            "Dante In 05", "Dante In 06"}));
        QCOMPARE(analogEntries, (QStringList{"Analog In 3", "Analog In 4*", "Analog In 5"}));
        // Set C is the only speaker set given a port, and the first two direct outputs carry its
        // name; the third keeps its default name.
        QCOMPARE(direct, (QStringList{"Speaker Set C 1", "Speaker Set C 2", "Direct SPK Out 1"}));
        // A marked entry can sit on the top level too, where its text carries the same asterisk.
        QVERIFY(shown.top.contains("Oscillator*"));
        // Checked entries are reported as paths through their submenu, with the marked text as
        // shown.
        QCOMPARE(shown.checked, (QStringList{"Analog", "Analog/Analog In 4*"}));
        QCOMPARE(record(), before.describe());
    }

    // A label holds at most 17 characters, line feeds counted; it goes into
    // the record as typed and its preview breaks the lines where it does,
    // showing markup as the characters typed.
    void labels()
    {
        enterSources(WizardRecord());
        // Row 2's editor and preview are m_MonitorLabel_3 and m_Monitor_3, named from 1.
        auto* editor = child<MultiLineTextEditController>(page(3), "m_MonitorLabel_3");
        auto* preview = child<QLabel>(page(3), "m_Monitor_3");
        // A double click inside the editor opens its text edit.
        QTest::mouseDClick(editor, Qt::LeftButton, Qt::NoModifier, QPoint(20, 8));
        QPlainTextEdit* edit = editor->textEdit();
        QVERIFY(edit != nullptr && edit->isVisible());
        QTest::keyClicks(edit, "Main Deck");
        // Alt+Return inserts a line feed, while a plain Return ends editing, as below.
        QTest::keyClick(edit, Qt::Key_Return, Qt::AltModifier);
        QTest::keyClicks(edit, "Left Rt");
        // Nine characters, a line feed and seven more make 17, the limit, so the following x and
        // line feed are dropped.
        QCOMPARE(edit->toPlainText(), QStringLiteral("Main Deck\nLeft Rt"));  // 17 characters
        QTest::keyClicks(edit, "x");
        QTest::keyClick(edit, Qt::Key_Return, Qt::AltModifier);
        QCOMPARE(edit->toPlainText(), QStringLiteral("Main Deck\nLeft Rt"));
        QTest::keyClick(edit, Qt::Key_Return);
        // Return commits the text; the record is read only after editing has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!editor->isEditing(), kWait);
        QCOMPARE(m_wizard->monitorSources[2].label, QStringLiteral("Main Deck\nLeft Rt"));
        QCOMPARE(preview->text(), QStringLiteral("Main Deck\nLeft Rt"));

        QTest::mouseDClick(editor, Qt::LeftButton, Qt::NoModifier, QPoint(20, 8));
        QTest::keyClicks(editor->textEdit(), "<b>Tape</b>");
        QTest::keyClick(editor->textEdit(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!editor->isEditing(), kWait);
        QCOMPARE(m_wizard->monitorSources[2].label, QStringLiteral("<b>Tape</b>"));
        QCOMPARE(preview->text(), QStringLiteral("<b>Tape</b>"));
        // The preview is plain text, so markup shows as typed rather than as bold.
        QCOMPARE(preview->textFormat(), Qt::PlainText);
        QCOMPARE(m_wizard->monitorSourceLabel(2), QStringLiteral("<b>Tape</b>"));
        // Only row 2 received a label; every other row's label stays empty.
        for (int other : {0, 1, 3, 4, 5, 6, 7})
            QVERIFY(m_wizard->monitorSources[other].label.isEmpty());
    }

    // Next checks the rows: unused and complete rows pass; a format without a
    // source and a source without a format are listed, and the page stays.
    void validation_data()
    {
        // A failing check gives one warning, with rows numbered from 1 and missing formats listed
        // before missing sources.
        QTest::addColumn<Edit>("answers");
        QTest::addColumn<QStringList>("warnings");
        QTest::newRow("unused rows") << Edit([](WizardRecord&) {}) << QStringList();
        QTest::newRow("complete rows") << Edit([](WizardRecord& r) {
            r.monitorSources[0] = src(2, dante(1), "A");
            // Row 7 has a Mono format and a source, so it passes; row 0 shows that a label is
            // optional.
            r.monitorSources[7] = src(1, 180);
        }) << QStringList();
        // A label alone, with neither format nor source, counts as an unused row.
        QTest::newRow("a label alone") << Edit([](WizardRecord& r) { r.monitorSources[3].label = "Spare"; })
                                       << QStringList();
        // Row 1 is complete; rows 0 and 6 have a source without a format, row 2 a format without a
        // source.
        QTest::newRow("format and source missing") << Edit([](WizardRecord& r) {
            r.monitorSources[0] = src(0, dante(1));
            r.monitorSources[1] = src(2, dante(5));
            r.monitorSources[2] = src(2, 0);
            r.monitorSources[6] = src(0, analog(2));
        }) << QStringList{"Select format in #1/#7\nSelect source in #3"};
        QTest::newRow("source missing") << Edit([](WizardRecord& r) { r.monitorSources[4] = src(1, 0); })
                                        << QStringList{"Select source in #5"};
    }
    void validation()
    {
        QFETCH(Edit, answers);
        QFETCH(QStringList, warnings);
        const WizardRecord before = WizardRecord().with(answers);
        enterSources(before);
        // With warnings, the wizard stays on page 3 and the record is left as it was.
        m_wizard->next();
        QCOMPARE(m_wizard->currentId(), warnings.isEmpty() ? 4 : 3);
        QCOMPARE(m_warnings, warnings);
        QCOMPARE(record(), before.describe());
    }

    // The page brings itself in line with the record once per entry. Over
    // the budget (possible only by writing the record here) each refresh
    // refuses every row once, which counts the refreshes: one on entry by
    // Next, none for the wizard's repeated questions for the next page or on
    // leaving, one on entry by Back.
    void refreshOncePerEntry()
    {
        // Under 7.1.4 speakers three 7.1.4 rows take 12 inputs each, 36 of 32, a state only
        // writing the record can reach.
        const WizardRecord over = WizardRecord().with([](WizardRecord& r) {
            r.speakerFormat = 4;
            r.monitorSources[0] = src(6, dante(1));
            r.monitorSources[1] = src(6, dante(13));
            r.monitorSources[2] = src(6, dante(25));
        });
        // One refresh refuses each of the eight rows once, giving eight kBudget warnings, so
        // multiples of this list count entries.
        const QStringList oneRefresh = QVector<QString>(8, kBudget).toList();
        enterSources(over);
        QCOMPARE(m_warnings, oneRefresh);
        // nextId() is asked repeatedly, as the wizard itself does, and must not refresh the page.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(m_wizard->page(3)->nextId(), 4);
        QCOMPARE(m_warnings, oneRefresh);
        // Leaving for page 4 adds nothing; returning by Back, and entering again by Next from page
        // 2, each add one refresh.
        next(4);
        QCOMPARE(m_warnings, oneRefresh);
        back(3);
        QCOMPARE(m_warnings, oneRefresh + oneRefresh);
        back(2);
        next(3);
        QCOMPARE(m_warnings, oneRefresh + oneRefresh + oneRefresh);
        // The refusals leave the over-budget rows as written.
        QCOMPARE(record(), over.describe());
    }

    // What a later page changes in the budget shows on the way back.
    void laterBudgetShowsAfterBack()
    {
        // Under 5.1 speakers with one Stereo row, 30 inputs and 26 outputs are free.
        enterSources(WizardRecord().with([](WizardRecord& r) {
            r.speakerFormat = 1;
            r.monitorSources[0] = src(2, dante(1));
        }));
        QCOMPARE((QStringList{freeInputs(), freeOutputs()}), (QStringList{"30", "26"}));
        next(4);
        bool ok = false;
        // A two-channel cue mix set while on page 4 takes 2 inputs and 2 outputs, which page 3
        // shows after Back: 28 and 24.
        m_wizard->setCueMixFormat(0, 2, &ok);  // as the cue mix page does
        QVERIFY(ok);
        back(3);
        QCOMPARE((QStringList{freeInputs(), freeOutputs()}), (QStringList{"28", "24"}));
        QCOMPARE(m_warnings, QStringList());
    }

    // ---- the speaker set page ------------------------------------------------------

    // Overlap is tested before room, so a port that fails both is reported
    // as taken; a set is not compared with itself; "---" always clears.
    void speakerSets_data()
    {
        // set indexes A to D as 0 to 3; with speaker format 0, set A is Stereo like B, C and D.
        QTest::addColumn<Edit>("answers");
        QTest::addColumn<int>("set");
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("warnings");
        const Edit none = [](WizardRecord&) {};
        const Edit fiveOneOnDante1 = [](WizardRecord& r) {
            r.speakerFormat = 1;
            r.speakerSetPorts[0] = dante(1);
        };
        // B is Stereo: from Analog Out 7 it gets 7 and 8, from Analog Out 8 a second output is
        // missing.
        QTest::newRow("B on Analog Out 7") << none << 1 << QStringList{"Analog", "Analog Out 7"} << analog(7)
                                           << "Analog Out 7" << QStringList();
        QTest::newRow("B on Analog Out 8") << none << 1 << QStringList{"Analog", "Analog Out 8"} << 0 << "---"
                                           << QStringList{kRoom};
        // A Stereo set on AES/EBU Out 16 likewise has no second output in its block.
        QTest::newRow("C on AES/EBU Out 16") << none << 2 << QStringList{"AES/EBU", "AES/EBU Out 16"} << 0 << "---"
                                             << QStringList{kRoom};
        // A in 7.1.4 needs 12 outputs: the analog block has no room for them from Analog Out 1,
        // but Dante Out 01 to 12 fit.
        QTest::newRow("A in 7.1.4 on Analog Out 1")
            << Edit([](WizardRecord& r) { r.speakerFormat = 4; }) << 0 << QStringList{"Analog", "Analog Out 1"} << 0
            << "---" << QStringList{kRoom};
        QTest::newRow("A in 7.1.4 on Dante Out 01")
            << Edit([](WizardRecord& r) { r.speakerFormat = 4; }) << 0 << QStringList{"Dante1-32", "Dante Out 01"}
            << dante(1) << "Dante Out 01" << QStringList();
        // A is 5.1 from Dante Out 01, taking 01 to 06; B from 05 overlaps it and the warning names
        // set A, while B from 07 starts just after.
        QTest::newRow("B overlapping A") << fiveOneOnDante1 << 1 << QStringList{"Dante1-32", "Dante Out 05*"} << 0
                                         << "---" << QStringList{kUsedIn + "Speaker Set A."};
        QTest::newRow("B next to A") << fiveOneOnDante1 << 1 << QStringList{"Dante1-32", "Dante Out 07"} << dante(7)
                                     << "Dante Out 07" << QStringList();
        // Set D on Analog Out 8 overlaps cue mix output 2 and also lacks a second output, yet only
        // the overlap is reported.
        QTest::newRow("overlap and no room: only the overlap")
            << Edit([](WizardRecord& r) {
                   r.speakerSetPorts[2] = analog(4);
                   r.cueMixDestinations[1] = analog(8);
               })
            << 3 << QStringList{"Analog", "Analog Out 8*"} << 0 << "---" << QStringList{kUsedIn + "Cue Mix Output 2."};
        // A picks its own port again; its own outputs are marked in the menu but are not counted
        // as taken.
        QTest::newRow("A's own port again") << fiveOneOnDante1 << 0 << QStringList{"Dante1-32", "Dante Out 01*"}
                                            << dante(1) << "Dante Out 01" << QStringList();
        // B starts on Analog Out 1, shared with C and cue mix 1; choosing "---" clears it without
        // a warning.
        QTest::newRow("--- clears whatever overlaps") << Edit([](WizardRecord& r) {
            r.speakerSetPorts[1] = analog(1);
            r.speakerSetPorts[2] = analog(2);
            r.cueMixDestinations[0] = analog(1);
        }) << 1 << QStringList{"---"} << 0 << "---" << QStringList();
        // At 192 kHz (rate 5) the Dante group has 16 ports; 9.1.2 takes 12 outputs, so it fits
        // from Dante Out 05 to 16 but not from 06.
        QTest::newRow("192 kHz: 9.1.2 on Dante Out 06")
            << Edit([](WizardRecord& r) {
                   r.sampleRate = 5;
                   r.speakerFormat = 5;
               })
            << 0 << QStringList{"Dante1-16", "Dante Out 06"} << 0 << "---" << QStringList{kRoom};
        QTest::newRow("192 kHz: 9.1.2 on Dante Out 05")
            << Edit([](WizardRecord& r) {
                   r.sampleRate = 5;
                   r.speakerFormat = 5;
               })
            << 0 << QStringList{"Dante1-16", "Dante Out 05"} << dante(5) << "Dante Out 05" << QStringList();
        // Closing the menu keeps A's port and caption.
        QTest::newRow("closed changes nothing") << fiveOneOnDante1 << 0 << QStringList() << dante(1) << "Dante Out 01"
                                                << QStringList();
    }
    void speakerSets()
    {
        QFETCH(Edit, answers);
        QFETCH(int, set);
        QFETCH(QStringList, path);
        QFETCH(int, stored);
        QFETCH(QString, caption);
        QFETCH(QStringList, warnings);
        const WizardRecord before = WizardRecord().with(answers);
        // Goes through page 3 first; every data record passes its validation.
        enterSpeakerSets(before);
        const MenuAnswer::Shown shown = click(portButton(set), path);
        QVERIFY(shown.opened);
        // The port menu uses the button's font, as the source menus do.
        QCOMPARE(shown.font.toString(), portButton(set)->font().toString());
        QCOMPARE(record(), before.with([&](WizardRecord& r) { r.speakerSetPorts[set] = stored; }).describe());
        QCOMPARE(portButton(set)->text(), caption);
        QCOMPARE(m_warnings, warnings);
    }

    // Each entry shows the record: the speaker format as set A's format, the
    // ports by their default names ("---" beyond the rate's Dante ports), and
    // set D only where direct outputs are left for it.
    void speakerSetEntry_data()
    {
        // rate indexes follow portMenu's rows, from 0 at 44.1 kHz to 5 at 192 kHz; ports are the
        // four sets' codes as written.
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("speakerFormat");
        QTest::addColumn<QList<int>>("ports");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<bool>("setD");
        QTest::newRow("48 kHz 9.1.2") << 1 << 5 << QList<int>{dante(64), analog(1), aes(3), analog(7)}
                                      << QStringList{"Dante Out 64", "Analog Out 1", "AES/EBU Out 03", "Analog Out 7"}
                                      << true;
        // At 96 kHz only Dante 1 to 32 are offered, so Dante Out 33 shows "---", as do the 0
        // ports.
        QTest::newRow("96 kHz beyond Dante 32") << 3 << 0 << QList<int>{dante(33), 0, dante(32), 0}
                                                << QStringList{"---", "---", "Dante Out 32", "---"} << true;
        // At 176.4 kHz with 7.1.4 speakers set D is disabled, as with 9.1.2 at 192 kHz below.
        QTest::newRow("176.4 kHz 7.1.4") << 4 << 4 << QList<int>{dante(1), analog(1), 0, 0}
                                         << QStringList{"Dante Out 01", "Analog Out 1", "---", "---"} << false;
        QTest::newRow("192 kHz 9.1.2") << 5 << 5 << QList<int>{dante(5), 0, 0, 0}
                                       << QStringList{"Dante Out 05", "---", "---", "---"} << false;
        // At 192 kHz Dante Out 17 lies past the 16 ports and shows "---", but with 7.1.2 speakers
        // set D stays enabled.
        QTest::newRow("192 kHz 7.1.2") << 5 << 3 << QList<int>{0, 0, 0, dante(17)}
                                       << QStringList{"---", "---", "---", "---"} << true;
        QTest::newRow("176.4 kHz Stereo") << 4 << 0 << QList<int>{0, 0, 0, aes(1)}
                                          << QStringList{"---", "---", "---", "AES/EBU Out 01"} << true;
    }
    void speakerSetEntry()
    {
        QFETCH(int, rate);
        QFETCH(int, speakerFormat);
        QFETCH(QList<int>, ports);
        QFETCH(QStringList, captions);
        QFETCH(bool, setD);
        enterSpeakerSets(WizardRecord().with([&](WizardRecord& r) {
            r.sampleRate = rate;
            r.speakerFormat = speakerFormat;
            for (int set = 0; set < 4; ++set)
                r.speakerSetPorts[set] = ports.at(set);
        }));
        QStringList formats, shown;
        for (int set = 0; set < 4; ++set) {
            formats << child<QLabel>(page(4), QStringLiteral("m_Format_%1").arg(set + 1))->text();
            shown << portButton(set)->text();
        }
        // Set A's format label reads the wizard's speaker format text; B to D are Stereo in every
        // row.
        QCOMPARE(formats, (QStringList{m_wizard->speakerFormatText(), "Stereo", "Stereo", "Stereo"}));
        QCOMPARE(shown, captions);
        // A to C are enabled in every row; only D depends on rate and speaker format.
        for (int set = 0; set < 3; ++set)
            QVERIFY(portButton(set)->isEnabled());
        QCOMPARE(portButton(3)->isEnabled(), setD);
        QCOMPARE(m_warnings, QStringList());
    }

    // The sample-rate page's rules clear set D and disable it on the next
    // entry; a rate with more ports enables it again.
    void setDFollowsTheRate()
    {
        // 7.1.4 speakers at the default rate leave set D enabled on Analog Out 1.
        enterSpeakerSets(WizardRecord().with([](WizardRecord& r) {
            r.speakerFormat = 4;
            r.speakerSetPorts[3] = analog(1);
        }));
        QVERIFY(portButton(3)->isEnabled());
        back(3);
        back(2);
        back(1);
        // Rate 5 (192 kHz) clears set D's port at once, before any page is entered again.
        m_wizard->setSampleRate(5);  // as the sample-rate page does
        QCOMPARE(m_wizard->speakerSetPorts[3], 0);
        // 7.1.4 is not Stereo, so the path runs through page 2.
        next(2);
        next(3);
        next(4);
        QVERIFY(!portButton(3)->isEnabled());
        QCOMPARE(portButton(3)->text(), QStringLiteral("---"));
        back(3);
        back(2);
        back(1);
        // At rate 3 (96 kHz) set D is enabled again on the next entry, while its port stays 0.
        m_wizard->setSampleRate(3);
        next(2);
        next(3);
        next(4);
        QVERIFY(portButton(3)->isEnabled());
    }

    // The port menu's groups follow the rate; used ports are marked, the
    // set's own included, and its port checked.
    void portMenu_data()
    {
        // top is the menu's top level per rate: the 33 to 64 group appears only at 44.1 and 48
        // kHz, and a 16-port Dante group at 176.4 and 192 kHz.
        QTest::addColumn<int>("rate");
        QTest::addColumn<QStringList>("top");
        QTest::addColumn<QString>("danteGroup");
        QTest::addColumn<int>("danteCount");
        QTest::newRow("44.1 kHz") << 0 << QStringList{"---", "Dante1-32", "Dante33-64", "Analog", "AES/EBU"}
                                  << "Dante1-32" << 32;
        QTest::newRow("48 kHz") << 1 << QStringList{"---", "Dante1-32", "Dante33-64", "Analog", "AES/EBU"}
                                << "Dante1-32" << 32;
        QTest::newRow("88.2 kHz") << 2 << QStringList{"---", "Dante1-32", "Analog", "AES/EBU"} << "Dante1-32" << 32;
        QTest::newRow("96 kHz") << 3 << QStringList{"---", "Dante1-32", "Analog", "AES/EBU"} << "Dante1-32" << 32;
        QTest::newRow("176.4 kHz") << 4 << QStringList{"---", "Dante1-16", "Analog", "AES/EBU"} << "Dante1-16"
                                   << 16;
        QTest::newRow("192 kHz") << 5 << QStringList{"---", "Dante1-16", "Analog", "AES/EBU"} << "Dante1-16" << 16;
    }
    void portMenu()
    {
        QFETCH(int, rate);
        QFETCH(QStringList, top);
        QFETCH(QString, danteGroup);
        QFETCH(int, danteCount);
        // A is 5.1 from Dante Out 01, taking 01 to 06; B, whose menu opens, is Stereo from Analog
        // Out 2; cue mix 4 sends to AES/EBU Out 16.
        const WizardRecord before = WizardRecord().with([&](WizardRecord& r) {
            r.sampleRate = rate;
            r.speakerFormat = 1;
            r.speakerSetPorts = {dante(1), analog(2), 0, 0};
            r.cueMixes[3] = Cue{1, 0};
            r.cueMixDestinations[3] = aes(16);
        });
        enterSpeakerSets(before);
        QStringList danteEntries, analogEntries, aesEntries;
        const MenuAnswer::Shown shown = click(portButton(1), {}, [&](QMenu* menu) {
            // The Dante group's title depends on the rate, so it comes from the data row.
            danteEntries = entriesOf(menu, danteGroup);
            analogEntries = entriesOf(menu, "Analog");
            aesEntries = entriesOf(menu, "AES/EBU");
        });
        QVERIFY(shown.opened);
        QCOMPARE(shown.top, top);
        QCOMPARE(danteEntries.size(), danteCount);
        // Dante Out 01 to 06 are marked for A; 07 is the first free entry.
        QCOMPARE(danteEntries.mid(0, 7), (QStringList{"Dante Out 01*", "Dante Out 02*", "Dante Out 03*",
                                                      "Dante Out 04*", "Dante Out 05*", "Dante Out 06*",
                                                      "Dante Out 07"}));
        // B's own outputs, 2 and 3, are marked too.
        QCOMPARE(analogEntries.mid(0, 4), (QStringList{"Analog Out 1", "Analog Out 2*", "Analog Out 3*", "Analog Out 4"}));
        // mid(14) gives the last two AES/EBU entries; Out 16 is marked for cue mix 4.
        QCOMPARE(aesEntries.mid(14), (QStringList{"AES/EBU Out 15", "AES/EBU Out 16*"}));
        // B's port is the checked entry, reported as a path through its submenu.
        QCOMPARE(shown.checked, (QStringList{"Analog", "Analog/Analog Out 2*"}));
        QCOMPARE(record(), before.describe());
        QCOMPARE(m_warnings, QStringList());
    }

    // ---- both pages ----------------------------------------------------------------

    // The black background shows between the cells as one-pixel grid lines
    // and nowhere else.
    void grids_data()
    {
        // rows and columns are the y and x positions of the expected black lines, the last one on
        // the far edge.
        QTest::addColumn<int>("id");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QList<int>>("columns");
        // On the monitor page lines every 17 pixels give eight rows and four columns; the speaker
        // page has four rows and three columns.
        QTest::newRow("monitor sources") << 3 << QList<int>{0, 17, 34, 51, 68, 85, 102, 119, 136}
                                         << QList<int>{0, 17, 146, 275, 456};
        QTest::newRow("speaker sets") << 4 << QList<int>{0, 17, 34, 51, 68} << QList<int>{0, 107, 214, 343};
    }
    void grids()
    {
        QFETCH(int, id);
        QFETCH(QList<int>, rows);
        QFETCH(QList<int>, columns);
        enterSources(WizardRecord());
        if (id == 4)
            next(4);
        auto* grid = child<QWidget>(page(id), "m_ListBackGround");
        const QImage image = grid->grab().toImage();
        // The grab must end exactly on the last grid line, e.g. 457 by 137 pixels on the monitor
        // page.
        QCOMPARE(image.size(), QSize(columns.last() + 1, rows.last() + 1));
        QCOMPARE(blackLines(image, false), rows);
        QCOMPARE(blackLines(image, true), columns);
        // Every other pixel belongs to a cell: no black where cells should meet.
        int black = 0;
        // Counts black pixels off the grid lines; some black inside a cell is allowed, so only an
        // upper bound is checked.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xffffff) == 0 && !rows.contains(y) && !columns.contains(x))
                    ++black;
        // The bound is 40 pixels per cell: 8 × 4 cells give 1280 on the monitor page, 4 × 3 give
        // 480 on the speaker page.
        const int cells = (rows.size() - 1) * (columns.size() - 1);
        QVERIFY2(black < cells * 40, qPrintable(QStringLiteral("%1 black pixels inside the cells").arg(black)));
    }

    // Under a parent that is no wizard the pages write nothing and open no
    // menu; the monitor source page lets the user go on.
    void pagesWithoutAWizard()
    {
        // Both pages are built under a plain QWidget, not added to any wizard, and share the
        // memory API.
        QWidget parent;
        auto* sources = new MonitorSourcePage(&parent, &m_api);
        auto* sets = new SpeakerSetPage(&parent, &m_api);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        // With no wizard entering the pages, initializePage() is called by hand.
        sources->initializePage();
        sets->initializePage();
        QVERIFY(sources->validatePage());
        // Without a wizard, validation passes and nextId() still gives 4.
        QCOMPARE(sources->nextId(), 4);
        for (const char* name : {"m_FormatPullDown_1", "m_SourcePullDown_8"}) {
            QTest::mouseClick(child<QAbstractButton>(sources, name), Qt::LeftButton);
            // No popup is active after each click, so no menu was shown.
            QVERIFY(QApplication::activePopupWidget() == nullptr);
        }
        QTest::mouseClick(child<QAbstractButton>(sets, "m_SourcePullDown_1"), Qt::LeftButton);
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        // Nothing was written: the source caption and the format label stay empty, not even "---".
        QCOMPARE(child<QAbstractButton>(sources, "m_SourcePullDown_1")->text(), QString());
        QCOMPARE(child<QLabel>(sets, "m_Format_1")->text(), QString());
    }
};

// QTEST_MAIN creates the application object and runs the private slots; the included moc file
// supplies this class's meta-object.
QTEST_MAIN(TestSetupWizardSourcePages)
#include "tst_SetupWizardSourcePages.moc"
