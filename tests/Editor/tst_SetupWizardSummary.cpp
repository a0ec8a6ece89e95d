// The setup wizard's summary page on a real wizard over the real parameter
// memory: its form before the page is entered (texts, disabled label cells,
// the five grids drawn by one-pixel gaps), the text of every value cell for
// records that cover each format and order, ranges cut at their block's end
// and labels without a source, and a fresh text after going back. The memory
// holds port labels and a project with speaker set B: neither may show.
#include <QLabel>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "Controls/ButtonGroupController.h"
#include "Controls/MultiLineTextEditController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "WizardApplierTable.h"
#include "WizardRecord.h"
#include "Wizard/SetupWizard.h"

using Texts = QMap<QString, QString>;
// Registers the map type with the meta-type system so that valueTexts_data can declare a column of
// it and valueTexts can read it back with QFETCH.
Q_DECLARE_METATYPE(Texts)

using namespace applier;

namespace {

// Timeout in milliseconds for the QTRY_ waits, which poll their condition until it holds or this
// much time has passed.
constexpr int kWait = 30000;

// The value cells, then the label cells, with what a fresh wizard shows.
Texts freshTexts()
{
    // Only the sample rate and the format have a value on a fresh wizard, and every other value
    // cell shows a dash. The keys also serve as the list of object names that shownTexts looks up,
    // so a cell missing from this map is never checked.
    Texts texts{{"m_SampleRate", "48kHz"}, {"m_Format", "Stereo"}, {"m_LfeFilter", "-"},
                {"m_LfeTrim", "-"},        {"m_BaseManage", "-"},  {"m_TalkbackMic", "-"}};
    // Each of the eight monitor sources has a value cell and a label cell, and the label cells
    // start out empty.
    for (int n = 1; n <= 8; ++n) {
        texts.insert(QStringLiteral("m_Monitor%1").arg(n), QStringLiteral("-"));
        texts.insert(QStringLiteral("m_MonitorLabel_%1").arg(n), QString());
    }
    // Four speaker sets, A to D, give the names m_SpeakerSetA to m_SpeakerSetD.
    for (QChar set : QStringLiteral("ABCD"))
        texts.insert(QStringLiteral("m_SpeakerSet") + set, QStringLiteral("-"));
    // Four cue mix rows, each with an input cell and an output cell.
    for (int n = 1; n <= 4; ++n) {
        texts.insert(QStringLiteral("m_CueMixIn%1").arg(n), QStringLiteral("-"));
        texts.insert(QStringLiteral("m_CueMixOut%1").arg(n), QStringLiteral("-"));
    }
    // That makes 6 + 16 + 4 + 8 = 34 entries, kept by QMap in key order.
    return texts;
}

// Turns the map into "name = text" lines in key order. A QCOMPARE of two such lists then names the
// first cell that differs, where comparing the maps would only report a mismatch.
QStringList lines(const Texts& texts)
{
    QStringList out;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        out << it.key() + QStringLiteral(" = ") + it.value();
    return out;
}

// Returns true once no ButtonGroupController under root has pending children, and also when there
// are no groups at all. open polls this before its first Next.
bool groupsRegistered(const QWidget* root)
{
    for (const ButtonGroupController* group : root->findChildren<ButtonGroupController*>())
        if (group->pendingChildren() != 0)
            return false;
    return true;
}

// Compares the exact class name, so subclasses such as QLabel or QFrame do not count.
// formBeforeEntry uses this to tell the grid containers apart from the other direct children of
// the page.
bool plainWidget(const QObject* object)
{
    return qstrcmp(object->metaObject()->className(), "QWidget") == 0;
}

// What is wrong with a grid: every cell 16 high on a row 17 apart, the
// cells of a row one pixel apart from x 1 on, one pixel inside the
// container, and nothing overlapping.
QStringList gridFaults(const QWidget* grid)
{
    // For example, a grid with rows at y 1 and 18 must be 1 + 2 × 17 = 35 high. A row with a cell
    // at x 1 and width 50 and a next cell at x 52 and width 40 must end in a grid 93 wide, which
    // leaves one pixel on the right.
    QStringList faults;
    // Cells are grouped by their y, and each distinct y counts as one row.
    QMap<int, QList<QRect>> rows;
    for (const QWidget* cell : grid->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect r = cell->geometry();
        // A row starts at 1, 18, 35 and so on: one top pixel, then 16 for the cell and 1 for the
        // gap.
        if (r.height() != 16 || (r.y() - 1) % 17 != 0)
            faults << cell->objectName() + QStringLiteral(": not on a row");
        // A cell off the grid lines is still grouped, so it also adds a row to the height check
        // below.
        rows[r.y()] << r;
    }
    if (grid->height() != 1 + 17 * rows.size())
        faults << QStringLiteral("height %1 for %2 rows").arg(grid->height()).arg(rows.size());
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        QList<QRect> cells = it.value();
        // The cells are sorted by x because findChildren returns them in child order, not in order
        // across the row.
        std::sort(cells.begin(), cells.end(), [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
        int next = 1;
        for (const QRect& r : cells) {
            if (r.x() != next)
                faults << QStringLiteral("row %1: cell at x %2, expected %3").arg(it.key()).arg(r.x()).arg(next);
            // The next cell must start after a one-pixel gap. An overlapping cell starts before
            // next and is reported as a fault.
            next = r.x() + r.width() + 1;
        }
        // After the last cell, next is its right edge plus two, so it equals the width only when
        // exactly one pixel is left on the right.
        if (next != grid->width())
            faults << QStringLiteral("row %1 ends at %2 in a grid %3 wide").arg(it.key()).arg(next - 1).arg(grid->width());
    }
    return faults;
}

} // namespace

// Every test builds its own wizard over one editor window and one parameter memory shared for the
// whole run. cleanup drops the wizard after each test.
class TestSetupWizardSummary : public QObject {
    Q_OBJECT

private:
    // Members are built in declaration order and destroyed in reverse, so the environment outlives
    // the memory and the window.
    EditorTestEnvironment m_env;
    // Filled once in initTestCase, so its port labels and speaker set B project are present in
    // every test.
    RDQ4MemAPI m_api;
    std::unique_ptr<EditorWindow> m_window;
    // Replaced by open and reset by cleanup, so no wizard outlives its test.
    std::unique_ptr<SetupWizard> m_wizard;

    QWizardPage* summary() const { return m_wizard->page(SetupWizard::LastPageId); }

    // Checks the page id right after Next, then waits until the page is really shown.
    void next(int expected)
    {
        m_wizard->next();
        QCOMPARE(m_wizard->currentId(), expected);
        QTRY_VERIFY_WITH_TIMEOUT(m_wizard->page(expected)->isVisible(), kWait);
    }

    // A new wizard as New shows it, led by Next to the talkback page.
    void open()
    {
        // The new wizard takes the window as its parent and the shared memory as its source.
        m_wizard.reset(new SetupWizard(m_window.get(), &m_api));
        EditorWindow::installFonts(m_wizard.get());
        m_wizard->show();
        // The wait for exposure comes before the group check and the first Next, so the wizard is
        // on screen when they run.
        QVERIFY(QTest::qWaitForWindowExposed(m_wizard.get()));
        // Next is pressed only after every button group has registered its children.
        QTRY_VERIFY_WITH_TIMEOUT(groupsRegistered(m_wizard.get()), kWait);
        // Each step checks the id it lands on, so a change in the page order fails here rather
        // than later on the summary.
        next(SetupWizard::SampleRatePageId);
        next(SetupWizard::MonitorSourcePageId);
        next(SetupWizard::SpeakerSetPageId);
        next(SetupWizard::CueMixInPageId);
        next(SetupWizard::TalkbackMicPageId);
    }

    // The summary entered by Next over the given answers.
    void enterSummary(const WizardRecord& record)
    {
        // The answers are written on the talkback page, before the Next that enters the summary.
        // The summary reads them on entry, as reenteringShowsTheChange shows.
        open();
        record.writeTo(*m_wizard);
        next(SetupWizard::LastPageId);
    }

    // Each name is looked up first as a QLabel and then as a label editor. A name that matches
    // neither is left out, so the list comparison reports it as missing.
    Texts shownTexts() const
    {
        Texts texts;
        const Texts names = freshTexts();
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            if (auto* label = summary()->findChild<QLabel*>(it.key()))
                texts.insert(it.key(), label->text());
            else if (auto* cell = summary()->findChild<MultiLineTextEditController*>(it.key()))
                texts.insert(it.key(), cell->string());
        }
        return texts;
    }

    // Returns the label cells in monitor order 1 to 8. A cell that is not found appears as a null
    // entry.
    QList<MultiLineTextEditController*> labelCells() const
    {
        QList<MultiLineTextEditController*> cells;
        for (int n = 1; n <= 8; ++n)
            cells << summary()->findChild<MultiLineTextEditController*>(QStringLiteral("m_MonitorLabel_%1").arg(n));
        return cells;
    }

private slots:
    void initTestCase()
    {
        // The window is built over the memory before the memory is changed below.
        m_window.reset(new EditorWindow(&m_api, nullptr));
        // Users' port labels, and a project whose speaker set B takes the
        // first two direct speaker outputs.
        m_api.setString(SMD_InPatchDanteDescript, 0, 0, "Kick");
        // These user labels must not reach the summary: the rows expect port names such as "Dante
        // In 01/02", not "Kick".
        m_api.setString(SMD_InPatchAnalogDescript, 6, 0, "Talk");
        m_api.setString(SMD_OutPatchDanteDescript, 0, 0, "Mon L");
        m_api.setString(SMD_OutPatchAnalogDescript, 0, 0, "Amp");
        // These two values give speaker set B its project.
        m_api.setValue(SMD_SpProcFormat, 1, 0, 2);
        m_api.setValue(SMD_SpProcProcess, 1, 0, 0);
        // This confirms that the memory itself names the first direct speaker output "Speaker Set
        // B 1". The 7.1.2 row's "Direct SPK Out 1/2" therefore shows that the summary ignores the
        // project.
        QCOMPARE(AbstractMenuModule::sourceName(1, directSpeakerOut(1), &m_api, false, true, nullptr),
                 QStringLiteral("Speaker Set B 1"));
    }
    // Runs after every test function, so each test starts without a wizard.
    void cleanup() { m_wizard.reset(); }
    // The window goes only after the last test, while the memory it was built over still exists.
    void cleanupTestCase() { m_window.reset(); }

    // Before the page is entered: its fixed texts, empty value and label
    // cells, label cells that cannot be edited and keep black text, and grids
    // whose lines are the one-pixel gaps between the cells.
    void formBeforeEntry()
    {
        // open stops on the talkback page, so the summary has been built but not yet entered.
        open();
        QWizardPage* page = summary();
        QCOMPARE(page->title(), QString());
        QCOMPARE(page->windowTitle(), QStringLiteral("WizardPage"));
        // These counts hold for the page as it is built and guard against cells added or lost.
        QCOMPARE(page->findChildren<QLabel*>().size(), 54);
        QCOMPARE(page->findChildren<MultiLineTextEditController*>().size(), 8);
        QList<QWidget*> grids;
        // The direct children whose class is exactly QWidget are the grid containers.
        for (QWidget* w : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (plainWidget(w))
                grids << w;
        QCOMPARE(grids.size(), 5);

        const Texts fixed{{"m_Title", "Completed RDQ4 Setting Wizard"},
                          {"label_3", "RDQ4 will be initialized with the following settings"},
                          {"m_MonitorSourceLabel", "Monitor Source"}, {"m_SpeakerSet", "Speaker Set"},
                          {"m_CueMixIn", "Cue Mix Input Channel"}, {"m_CueMixOut", "Cue Mix Output Channel"},
                          {"m_SampleRateLabel", "Sample Rate"}, {"m_MonitorFmtLabel", "Speaker Format"},
                          {"m_LFEFilterLabel", "LFE Filter"}, {"m_LFETrimLabel", "LFE Trim"},
                          {"m_BaseMngLabel", "Bass Management"}, {"m_TalkbackMicLabel", "Talkback Mic Input Channel"},
                          {"m_SpeakerSetALabel", "A"}, {"m_SpeakerSetDLabel", "D"}, {"m_MonitorNo1", "1"},
                          {"m_MonitorNo8", "8"}, {"m_CueIn_1", "1"}, {"m_CueIn_4", "4"}};
        for (auto it = fixed.cbegin(); it != fixed.cend(); ++it) {
            auto* label = page->findChild<QLabel*>(it.key());
            QVERIFY2(label != nullptr, qPrintable(it.key()));
            QCOMPARE(label->text(), it.value());
        }
        // Before entry every cell is empty, even the sample rate and format that a fresh wizard
        // shows on entry, so the texts are only filled when the page is entered.
        Texts empty = freshTexts();
        for (auto it = empty.begin(); it != empty.end(); ++it)
            it.value().clear();
        QCOMPARE(lines(shownTexts()), lines(empty));

        // The label cells are disabled, yet their disabled palette keeps the text black.
        for (MultiLineTextEditController* cell : labelCells()) {
            QVERIFY(!cell->isEnabled());
            QVERIFY(cell->singleLine());
            QCOMPARE(cell->palette().color(QPalette::Disabled, cell->foregroundRole()), QColor(Qt::black));
        }
        // gridFaults runs a second time only to build the failure message.
        for (const QWidget* grid : grids)
            QVERIFY2(gridFaults(grid).isEmpty(), qPrintable(grid->objectName() + ": " + gridFaults(grid).join("; ")));
        // The cue output heading stands over the grid's output column.
        QCOMPARE(page->findChild<QWidget*>("m_CueMixOut")->x(),
                 page->findChild<QWidget*>("m_CueInListBackGround")->x()
                     + page->findChild<QWidget*>("m_CueMixOut1")->x());
        // The page's own widgets lie side by side.
        const QList<QWidget*> top = page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        // Checks every pair of direct children once, so n children take n(n-1)/2 checks.
        for (int a = 0; a < top.size(); ++a)
            for (int b = a + 1; b < top.size(); ++b)
                QVERIFY2(!top[a]->geometry().intersects(top[b]->geometry()),
                         qPrintable(top[a]->objectName() + " / " + top[b]->objectName()));
    }

    // The second column holds only the cells that differ from freshTexts. valueTexts lays it over
    // the fresh texts.
    void valueTexts_data()
    {
        QTest::addColumn<WizardRecord>("record");
        QTest::addColumn<Texts>("changed");  // from what a fresh wizard shows

        // A default record must show exactly what freshTexts lists.
        QTest::newRow("fresh") << WizardRecord() << Texts();

        {
            // LFE and bass management answers left from another format show
            // as unset; an insert-send pair keeps both full names.
            WizardRecord r;
            r.sampleRate = 0;
            r.lfeFilter = 1;
            r.lfeTrim = 1;
            r.bassManagement = 1;
            // The labels given with the sources appear in the matching label cells.
            r.monitorSources[0] = source(2, dante(1), QStringLiteral("DAW"));
            r.monitorSources[1] = source(1, aes(3), QStringLiteral("Talk"));
            // Speaker ports left at 0 keep C and D at a dash.
            r.speakerSetPorts = {analog(1), dante(63), 0, 0};
            cue(r, 0, 1, analog(5), analog(3));
            // The insert-send start shows both channel strips' send names, joined by a slash.
            cue(r, 1, 2, AbstractMenuModule::kFirstInsertSend, dante(1));
            r.talkbackMicSource = dante(12);
            QTest::newRow("Stereo") << r
                                    << Texts{{"m_SampleRate", "44.1kHz"},
                                             {"m_Monitor1", "Dante In 01/02"},
                                             {"m_MonitorLabel_1", "DAW"},
                                             {"m_Monitor2", "AES/EBU In 03"},
                                             {"m_MonitorLabel_2", "Talk"},
                                             {"m_SpeakerSetA", "Analog Out 1/2"},
                                             {"m_SpeakerSetB", "Dante Out 63/64"},
                                             {"m_CueMixIn1", "Analog In 5"},
                                             {"m_CueMixOut1", "Analog Out 3"},
                                             {"m_CueMixIn2", "CH Strip1 Ins Send/CH Strip2 Ins Send"},
                                             {"m_CueMixOut2", "Dante Out 01/02"},
                                             {"m_TalkbackMic", "Dante In 12"}};
        }

        // The expected format text is built from the wizard's own list of order names, so each row
        // follows that list.
        const QStringList fiveOneOrders = SetupWizard::channelOrderNames(1);
        for (int order = 0; order < 3; ++order) {
            WizardRecord r;
            // On this format the same LFE and bass answers that showed as dashes in the Stereo row
            // show as On, and the trim left at its default shows as 0dB.
            r.speakerFormat = 1;
            r.channelOrder = order;
            r.lfeFilter = 1;
            r.bassManagement = 1;
            r.monitorSources[0] = source(3, dante(1));
            r.speakerSetPorts[0] = dante(1);
            QTest::addRow("5.1 order %d", order)
                << r
                << Texts{{"m_Format", "5.1(" + fiveOneOrders.at(order) + ")"},
                         {"m_LfeFilter", "On"},
                         {"m_LfeTrim", "0dB"},
                         {"m_BaseManage", "On"},
                         {"m_Monitor1", "Dante In 01 - 06"},
                         {"m_SpeakerSetA", "Dante Out 01 - 06"}};
        }

        {
            // The direct speaker outputs by their own numbers, whatever the
            // project in the memory or the answers make of them; a cue mix
            // with only a destination shows a pair of outputs.
            WizardRecord r;
            r.speakerFormat = 3;
            r.channelOrder = 1;
            r.lfeTrim = 1;
            r.bassManagement = 1;
            // The line break in the label is kept and shown as it is.
            r.monitorSources[0] = source(5, dante(1), QStringLiteral("Main Deck\nLeft Rt"));
            // Shows "Direct SPK Out 1/2" even though the memory names this output "Speaker Set B
            // 1".
            r.monitorSources[1] = source(2, directSpeakerOut(1));
            r.speakerSetPorts = {dante(1), analog(1), analog(3), 0};
            cue(r, 0, 2, aes(1), aes(1));
            // A cue row with input 0 keeps a dash for its input, while its output alone shows as a
            // pair.
            cue(r, 3, 0, 0, analog(7));
            r.talkbackMicSource = AbstractMenuModule::kOscillator;
            QTest::newRow("7.1.2") << r
                                   << Texts{{"m_Format", "7.1.2(L/R/C/LFE/Lss/Rss/Lrs/Rrs/Lts/Rts)"},
                                            {"m_LfeFilter", "Off"},
                                            {"m_LfeTrim", "+10dB"},
                                            {"m_Monitor1", "Dante In 01 - 10"},
                                            {"m_MonitorLabel_1", "Main Deck\nLeft Rt"},
                                            {"m_Monitor2", "Direct SPK Out 1/2"},
                                            {"m_SpeakerSetA", "Dante Out 01 - 10"},
                                            {"m_SpeakerSetB", "Analog Out 1/2"},
                                            {"m_SpeakerSetC", "Analog Out 3/4"},
                                            {"m_CueMixIn1", "AES/EBU In 01/02"},
                                            {"m_CueMixOut1", "AES/EBU Out 01/02"},
                                            {"m_CueMixOut4", "Analog Out 7/8"},
                                            {"m_TalkbackMic", "Oscillator"}};
        }

        {
            WizardRecord r;
            // With an order the format does not offer, the format still shows its single order.
            r.speakerFormat = 4;
            r.channelOrder = 1;
            r.speakerSetPorts[0] = dante(1);
            QTest::newRow("7.1.4 with an order it does not offer")
                << r
                << Texts{{"m_Format", "7.1.4(L/R/C/LFE/Lss/Rss/Lrs/Rrs/Lts1/Lts2/Rts1/Rts2)"},
                         {"m_LfeFilter", "Off"},
                         {"m_LfeTrim", "0dB"},
                         {"m_SpeakerSetA", "Dante Out 01 - 12"}};
        }

        // At 96 kHz the Dante block ends at port 32.
        for (int rate : {3, 1}) {
            WizardRecord r;
            r.sampleRate = rate;
            r.speakerFormat = 1;
            r.monitorSources[0] = source(2, dante(32));
            r.monitorSources[1] = source(3, dante(29));
            r.speakerSetPorts[0] = dante(32);
            cue(r, 0, 2, analog(8), aes(16));
            // At 96 kHz a range that would pass port 32 stops there. Dante 29 over six channels
            // shows "29 - 34" at 48 kHz but "29 - 32" at 96 kHz, and a pair starting at 32 shows
            // only "32". The AES output 16 shows alone at both rates.
            const bool cut = rate == 3;
            QTest::addRow("ranges at %s", cut ? "96 kHz, cut at the block end" : "48 kHz")
                << r
                << Texts{{"m_SampleRate", cut ? "96kHz" : "48kHz"},
                         {"m_Format", "5.1(L/R/C/LFE/Ls/Rs)"},
                         {"m_LfeFilter", "Off"},
                         {"m_LfeTrim", "0dB"},
                         {"m_BaseManage", "Off"},
                         {"m_Monitor1", cut ? "Dante In 32" : "Dante In 32/33"},
                         {"m_Monitor2", cut ? "Dante In 29 - 32" : "Dante In 29 - 34"},
                         {"m_SpeakerSetA", cut ? "Dante Out 32" : "Dante Out 32 - 37"},
                         {"m_CueMixIn1", "Analog In 8"},
                         {"m_CueMixOut1", "AES/EBU Out 16"}};
        }

        {
            WizardRecord r;
            // A source with no port still shows its label, and its value cell keeps a dash.
            r.monitorSources[2] = source(2, 0, QStringLiteral("Guitar"));
            // A source given a port but a first argument of 0 shows a dash, while its label still
            // appears.
            r.monitorSources[4] = source(0, dante(5), QStringLiteral("Vox"));
            QTest::newRow("labels of sources not set")
                << r << Texts{{"m_MonitorLabel_3", "Guitar"}, {"m_MonitorLabel_5", "Vox"}};
        }
    }
    void valueTexts()
    {
        QFETCH(WizardRecord, record);
        QFETCH(Texts, changed);
        enterSummary(record);
        // The expected texts are the fresh texts with this row's changes laid over them.
        Texts expected = freshTexts();
        for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
            // Stops a mistyped name from being added to expected, since shownTexts would never
            // report it.
            QVERIFY2(expected.contains(it.key()), qPrintable(it.key()));
            expected.insert(it.key(), it.value());
        }
        QCOMPARE(lines(shownTexts()), lines(expected));
        // Showing changes no answer.
        QCOMPARE(WizardRecord::of(*m_wizard).describe(), record.describe());

        // A label cell is shown, never edited.
        MultiLineTextEditController* cell = labelCells().first();
        QVERIFY(cell->isVisible());
        // Double-clicks inside the 16-pixel-high cell, at x 20 and y 8.
        QTest::mouseDClick(cell, Qt::LeftButton, Qt::NoModifier, QPoint(20, 8));
        QVERIFY(!cell->isEditing());
        // For rows that give no label this is the empty string.
        QCOMPARE(cell->string(), record.monitorSources[0].label);
    }

    // Each entry reads the record again: what changed after going back shows.
    void reenteringShowsTheChange()
    {
        // The first entry shows a talkback source and a labelled monitor source, which the second
        // entry must replace.
        WizardRecord r;
        r.talkbackMicSource = dante(1);
        r.monitorSources[0] = source(1, analog(2), QStringLiteral("Old"));
        enterSummary(r);
        QCOMPARE(summary()->findChild<QLabel*>("m_TalkbackMic")->text(), QStringLiteral("Dante In 01"));
        // Back lands on the talkback page, which is checked before the answers are changed.
        m_wizard->back();
        QCOMPARE(m_wizard->currentId(), int(SetupWizard::TalkbackMicPageId));
        // The answers are changed on the wizard itself rather than through a record.
        m_wizard->talkbackMicSource = aes(2);
        // An empty source must clear both the value cell and the label cell on the next entry.
        m_wizard->monitorSources[0] = source(0, 0, QString());
        next(SetupWizard::LastPageId);
        QCOMPARE(summary()->findChild<QLabel*>("m_TalkbackMic")->text(), QStringLiteral("AES/EBU In 02"));
        QCOMPARE(summary()->findChild<QLabel*>("m_Monitor1")->text(), QStringLiteral("-"));
        QCOMPARE(labelCells().first()->string(), QString());
    }
};

// QTEST_MAIN creates the application and runs the private slots in order. The moc include is
// needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestSetupWizardSummary)
#include "tst_SetupWizardSummary.moc"
