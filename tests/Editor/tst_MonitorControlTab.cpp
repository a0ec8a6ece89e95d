// The monitor-control tab over the real parameter API, so the memory's own
// rules (exclusive sources and cues, the mirror items) take part: the source
// rule with SUM on and off, captions and enabling from the formats, cue pages
// kept per monitor type, the locks that cues and GPI inputs put on SUM, MUTE
// and DIM, DOWN MIX and the talkback-dim indicator, what the type switch
// moves, the SPL colour and lock, REF's short press, hold and blink (the
// timers stepped through their handlers), and a worker thread's changes.
#include <QtTest>

#include <QLabel>
#include <QLineEdit>

#include <thread>

#include "ChannelTestSupport.h"
#include "Controls/ButtonGroupController.h"
#include "Controls/ColorPushButtonController.h"
#include "Controls/IncDecButtonController.h"
#include "Controls/PushButtonController.h"
#include "Controls/TextEditController.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "TestWaits.h"
#include "Views/MonitorControlTab.h"

using MCT = MonitorControlTab;

namespace {

// One memory value for a test to write, at item address and index x; y is always 0 where these are
// written.
struct Cell {
    int address, x, value;
};
using Cells = QVector<Cell>;

// Puts a GPI function number in bits 16 and up of the function word; the locks table expects a
// number written only into the low bits to lock nothing.
int gpiWord(int function)
{
    return function << 16;
}

// The SUM button's Button colour while a cue locks it.
const QColor kLocked(0x26, 0x2d, 0x32);
// The colour of an unlit button: SUM's Button colour when no cue locks it, and REF's Highlight on
// a dark blink step.
const QColor kUnlit(0x41, 0x4d, 0x57);
// The Highlight colour of a lit button, which SUM must regain when its lock lifts and REF must end
// on after a hold.
const QColor kLit(0x01, 0x98, 0x75);

} // namespace

// Declaring Cell also lets Qt register QVector<Cell>, so Cells can serve as a test data column.
Q_DECLARE_METATYPE(Cell)

class TestMonitorControlTab : public QObject {
    Q_OBJECT

private:
    // Wraps the parameter memory and records its calls, which tests read back through calls and
    // callsOf.
    std::unique_ptr<CallLog<RDQ4MemAPI>> m_api;
    // The tab keeps a pointer to the API, so it has to go first.
    std::unique_ptr<MonitorControlTab> m_tab;

    // A tab over a memory holding `cells`, shown, its controls bound.
    void build(const Cells& cells = {})
    {
        // Destroying the old tab before its API is replaced lets its removals run against a memory
        // that still exists, as registrationsBalance shows the tab removes registrations when
        // destroyed.
        m_tab.reset();
        m_api = std::make_unique<CallLog<RDQ4MemAPI>>();
        // The cells are written before the tab is built, so construction sees them as the starting
        // state.
        for (const Cell& c : cells)
            QVERIFY(m_api->setValue(c.address, c.x, 0, c.value));
        m_tab = std::make_unique<MonitorControlTab>(nullptr, nullptr, m_api.get());
        // Binds each control of the tab to the memory; the constructor alone does not, which
        // registrationsBalance relies on.
        EditorWindow::setMemAPIRecursive(m_tab.get(), m_api.get());
        m_tab->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_tab.get(), kTestWait));
        // The button groups take their buttons from the event loop.
        QTRY_COMPARE_WITH_TIMEOUT(group()->buttonCount(), 2, kTestWait);
        // Clears the log so each test sees only the calls its own actions cause.
        m_api->calls.clear();
    }
    // The memory refusing a value fails the test here.
    void set(int address, int x, int value) { QVERIFY(m_api->setValue(address, x, 0, value)); }
    int get(int address, int x = 0) const { return m_api->getValue(address, x, 0); }

    template <class T = ColorPushButtonController>
    T* w(const QString& name) const
    {
        // A missing child aborts the whole run with its name, so a mistyped name cannot become a
        // null dereference.
        T* child = m_tab->findChild<T*>(name);
        if (child == nullptr)
            qFatal("no %s", qPrintable(name));
        return child;
    }
    // Button names are one-based with two digits: x 0 gives m_pMSrc01Button, x 9 gives
    // m_pMSrc10Button.
    ColorPushButtonController* source(int x) const { return w(QStringLiteral("m_pMSrc%1Button").arg(x + 1, 2, 10, QLatin1Char('0'))); }
    // Same numbering as source: i 3 gives m_pCue04Button.
    ColorPushButtonController* cue(int i) const { return w(QStringLiteral("m_pCue%1Button").arg(i + 1, 2, 10, QLatin1Char('0'))); }
    ButtonGroupController* group() const { return w<ButtonGroupController>(QStringLiteral("m_pModeButtonGroup")); }
    void setType(int type)
    {
        // The headphone type has its own select button and any other type clicks the monitor one;
        // the check confirms the tab switched.
        QTest::mouseClick(w<PushButtonController>(type == MCT::Headphone ? QStringLiteral("m_pPhoneSelectButton")
                                                                          : QStringLiteral("m_pMonitorSelectButton")),
                          Qt::LeftButton);
        QCOMPARE(m_tab->monitorType(), type);
    }
    // The page button flips the shown type between cues 1-4 (page 0) and 5-8 (page 1).
    void clickPage() { QTest::mouseClick(w(QStringLiteral("m_pCUE5_8Button")), Qt::LeftButton); }
    // Returns the indices 0 to 7 whose value is non-zero, in ascending order, so expected lists
    // are written ascending.
    QList<int> lit(int item) const
    {
        QList<int> on;
        for (int x = 0; x < 8; ++x)
            if (get(item, x) != 0)
                on << x;
        return on;
    }
    // Gives every main monitor source and cue out a non-zero format, which
    // sourceCaptionsAndEnabling shows enables a button, so no click in a test lands on a disabled
    // one.
    static Cells allFormats()
    {
        Cells cells;
        for (int x = 0; x < 8; ++x)
            cells << Cell{SMD_MonMtrxMainMonSourceFormat, x, 2} << Cell{SMD_MonMtrxCueOutFormat, x, 2};
        return cells;
    }

private slots:
    // Runs after each test function and drops the tab before the memory for the same reason build
    // does.
    void cleanup()
    {
        m_tab.reset();
        m_api.reset();
    }

    // ---- sources -------------------------------------------------------------------

    void sourceRule_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("sum");
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QList<int>>("after");
        using L = QList<int>;
        // Both monitor types run the same table, each on its own source item.
        for (int type : {int(MCT::Speaker), int(MCT::Headphone)}) {
            const QByteArray t = type == MCT::Speaker ? "speaker: " : "headphone: ";
            QTest::newRow(t + "SUM off, the only lit source off leaves none") << type << false << L{2} << 2 << L{};
            QTest::newRow(t + "SUM off, an unlit source replaces the lit one") << type << false << L{2} << 5 << L{5};
            // With SUM off and nothing lit, a click lights just that source.
            QTest::newRow(t + "SUM off, none lit") << type << false << L{} << 0 << L{0};
            // With SUM off a click on one of several lit sources keeps that one and clears the
            // rest rather than turning it off.
            QTest::newRow(t + "SUM off, one of several lit keeps only it") << type << false << L{1, 3, 6} << 3 << L{3};
            QTest::newRow(t + "SUM on, an unlit source joins") << type << true << L{1} << 4 << L{1, 4};
            QTest::newRow(t + "SUM on, a lit source leaves") << type << true << L{1, 4} << 1 << L{4};
            QTest::newRow(t + "SUM on, the only lit source off leaves none") << type << true << L{7} << 7 << L{};
        }
    }
    void sourceRule()
    {
        QFETCH(int, type);
        QFETCH(bool, sum);
        QFETCH(QList<int>, before);
        QFETCH(int, clicked);
        QFETCH(QList<int>, after);
        build(allFormats());
        setType(type);
        const int item = type == MCT::Headphone ? SMD_MonMtrxHpMainMonSourceSel : SMD_MonMtrxMainMonSourceSel;
        // SUM has its own item per type.
        const int sumItem = type == MCT::Headphone ? SMD_MonMtrxHpMainMonSourceSum : SMD_MonMtrxMainMonSourceSumForGui;
        // Several lit sources are left over from summing.
        set(sumItem, 0, 1);
        // SUM is on while these are written so the memory's exclusive rule does not cut them down
        // to one source; afterwards SUM takes the row's setting.
        for (int x = 0; x < 8; ++x)
            set(item, x, before.contains(x) ? 1 : 0);
        set(sumItem, 0, sum ? 1 : 0);
        // Confirms the memory really holds the starting set before the click.
        QCOMPARE(lit(item), before);
        // Clears the log so the checks below see only the click's writes.
        m_api->calls.clear();

        // The click goes through the button and the memory's rule settles the result; the memory,
        // every button's checked state and the other type's empty source item must all agree with
        // the row.
        QTest::mouseClick(source(clicked), Qt::LeftButton);
        QCOMPARE(lit(item), after);
        for (int x = 0; x < 8; ++x)
            QCOMPARE(source(x)->isChecked(), after.contains(x));
        // With SUM on a click writes its own source and nothing else.
        if (sum)
            for (const ApiCall& c : m_api->callsOf(ApiCall::SetValue))
                QVERIFY2(c.address == item && c.x == clicked, qPrintable(describe(c)));
        // The other type's sources are untouched.
        QCOMPARE(lit(type == MCT::Headphone ? SMD_MonMtrxMainMonSourceSel : SMD_MonMtrxHpMainMonSourceSel),
                 QList<int>{});
    }

    void sourceCaptionsAndEnabling_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("caption");
        // With no format the button is disabled and blank even when a label exists.
        QTest::newRow("no format, labelled") << 0 << "Mains" << false << "";
        QTest::newRow("no format, no label") << 0 << "" << false << "";
        // With a format but no label the caption falls back to the one-based number: x 2 shows
        // Monitor Source 3.
        QTest::newRow("format, no label") << 2 << "" << true << "Monitor Source 3";
        QTest::newRow("format, labelled") << 1 << "Mains" << true << "Mains";
    }
    void sourceCaptionsAndEnabling()
    {
        QFETCH(int, format);
        QFETCH(QString, label);
        QFETCH(bool, enabled);
        QFETCH(QString, caption);
        // At construction, and again after the items change later.
        for (bool later : {false, true}) {
            // On the first pass the format is in memory before construction; on the second it
            // arrives afterwards, so the tab's observer must refresh the button.
            build(later ? Cells{} : Cells{{SMD_MonMtrxMainMonSourceFormat, 2, format}});
            // The label is written after construction on both passes.
            QVERIFY(m_api->setString(SMD_MonMtrxMainMonSourceSourceLabel, 2, 0, label.toStdString()));
            if (later)
                set(SMD_MonMtrxMainMonSourceFormat, 2, format);
            // Both types must show the same caption and enabling on this button.
            for (int type : {int(MCT::Speaker), int(MCT::Headphone)}) {
                setType(type);
                QCOMPARE(source(2)->isEnabled(), enabled);
                QCOMPARE(source(2)->text(), caption);
            }
        }
        // A neighbour keeps its own state.
        QVERIFY(!source(1)->isEnabled());
        // Index 1 is never written, so it stays disabled with no caption.
        QCOMPARE(source(1)->text(), QString());
    }

    // ---- cues ------------------------------------------------------------------------

    void cuePagesPerType()
    {
        // Formats on cues 0, 2, 4 and 7 enable two buttons per page and leave the rest blank.
        Cells cells;
        for (int c : {0, 2, 4, 7})
            cells << Cell{SMD_MonMtrxCueOutFormat, c, 1};
        build(cells);
        // Checks the page and each of the four buttons: item, index 4 x page + i, caption and
        // enabling; page 1, i 3 gives index 7 and caption Cue 8.
        auto check = [&](int item, int page, const QStringList& captions, const QList<bool>& enabled) {
            QCOMPARE(m_tab->cuePage(), page);
            for (int i = 0; i < 4; ++i) {
                QCOMPARE(cue(i)->address(), item);
                QCOMPARE(cue(i)->addressX(), 4 * page + i);
                QCOMPARE(cue(i)->text(), captions.at(i));
                QCOMPARE(cue(i)->isEnabled(), enabled.at(i));
            }
        };
        check(SMD_MonMtrxCueSourceSel, 0, {"Cue 1", "", "Cue 3", ""}, {true, false, true, false});
        clickPage();
        check(SMD_MonMtrxCueSourceSel, 1, {"Cue 5", "", "", "Cue 8"}, {true, false, false, true});
        // The headphone type shows its own page, still 0.
        setType(MCT::Headphone);
        check(SMD_MonMtrxHpCueSourceSel, 0, {"Cue 1", "", "Cue 3", ""}, {true, false, true, false});
        setType(MCT::Speaker);
        // The speaker type comes back on page 1, where it was left.
        check(SMD_MonMtrxCueSourceSel, 1, {"Cue 5", "", "", "Cue 8"}, {true, false, false, true});
        // Each type's page is flipped while that type is shown, leaving the speaker type on page 0
        // and the headphone type on page 1.
        setType(MCT::Headphone);
        clickPage();
        setType(MCT::Speaker);
        clickPage();
        check(SMD_MonMtrxCueSourceSel, 0, {"Cue 1", "", "Cue 3", ""}, {true, false, true, false});
        setType(MCT::Headphone);
        check(SMD_MonMtrxHpCueSourceSel, 1, {"Cue 5", "", "", "Cue 8"}, {true, false, false, true});

        // A format change on the shown page refreshes its button; another page's does not.
        set(SMD_MonMtrxCueOutFormat, 5, 2);
        set(SMD_MonMtrxCueOutFormat, 1, 2);
        // Cue index 5 is on the shown page and refreshes at once; index 1 is on page 0, and its
        // new format shows only after initMonitorControl returns to that page.
        check(SMD_MonMtrxHpCueSourceSel, 1, {"Cue 5", "Cue 6", "", "Cue 8"}, {true, true, false, true});

        // A cue button toggles its own cue on the shown page.
        QTest::mouseClick(cue(3), Qt::LeftButton);
        // On page 1 the fourth button is index 7 of the headphone cue item.
        QCOMPARE(lit(SMD_MonMtrxHpCueSourceSel), QList<int>{7});

        // A new project: both types back on cues 1-4.
        m_tab->initMonitorControl();
        // initMonitorControl must put the shown type on page 0 and uncheck the page button; the
        // speaker check below shows it reset the other type's page too.
        check(SMD_MonMtrxHpCueSourceSel, 0, {"Cue 1", "Cue 2", "Cue 3", ""}, {true, true, true, false});
        QCOMPARE(w(QStringLiteral("m_pCUE5_8Button"))->value(), 0);
        setType(MCT::Speaker);
        check(SMD_MonMtrxCueSourceSel, 0, {"Cue 1", "Cue 2", "Cue 3", ""}, {true, true, true, false});
    }

    // ---- locks ------------------------------------------------------------------------

    void locks_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<Cells>("cells");
        QTest::addColumn<bool>("sum");
        QTest::addColumn<int>("sumFrame");
        QTest::addColumn<QColor>("sumButton");
        QTest::addColumn<bool>("mute");
        QTest::addColumn<bool>("dim");
        QTest::addColumn<bool>("downMix");
        // One GPI input as two cells: a function word with the function number in its upper bits,
        // and a trigger value.
        auto gpi = [](int input, int function, int trigger) {
            return Cells{{SMD_ComProcGpiInFunc, input, gpiWord(function) | 3}, {SMD_ComProcGpiInTrig, input, trigger}};
        };
        const int S = MCT::Speaker;
        const int H = MCT::Headphone;
        QTest::newRow("nothing") << S << Cells{} << true << 1 << kUnlit << true << true << true;
        for (int trigger = 0; trigger < 4; ++trigger) {
            // Triggers 0 and 1 are expected to hold the input's function and lock the matching
            // button; triggers 2 and 3 lock nothing.
            const bool holds = trigger < 2;
            const QByteArray t = " trigger " + QByteArray::number(trigger);
            // A GPI summing hold disables SUM and drops its frame to 0 but keeps the unlit colour,
            // unlike a cue lock.
            QTest::newRow("GPI summing" + t) << S << gpi(15, 14, trigger) << !holds << (holds ? 0 : 1) << kUnlit
                                             << true << true << true;
            QTest::newRow("GPI mute" + t) << S << gpi(0, 7, trigger) << true << 1 << kUnlit << !holds << true << true;
            QTest::newRow("GPI dim" + t) << S << gpi(9, 8, trigger) << true << 1 << kUnlit << true << !holds << true;
            // GPI holds lock only on the speaker type: on the headphone type SUM and MUTE stay
            // enabled.
            QTest::newRow("headphone, GPI summing" + t) << H << gpi(15, 14, trigger) << true << 1 << kUnlit << true
                                                        << true << true;
            QTest::newRow("headphone, GPI mute" + t) << H << gpi(0, 7, trigger) << true << 1 << kUnlit << true
                                                     << true << true;
        }
        // Function numbers in the low bits of the word, at inputs 4 and 5, lock nothing.
        QTest::newRow("GPI function in the parameter bits only")
            << S << Cells{{SMD_ComProcGpiInFunc, 4, 7}, {SMD_ComProcGpiInFunc, 5, 14}} << true << 1 << kUnlit << true
            << true << true;
        // A speaker cue locks SUM in the locked colour while keeping its frame, and disables DOWN
        // MIX; MUTE and DIM stay free.
        QTest::newRow("speaker cue") << S << Cells{{SMD_MonMtrxCueSourceSel, 6, 1}} << false << 1 << kLocked << true
                                     << true << false;
        QTest::newRow("headphone cue, speaker shown")
            << S << Cells{{SMD_MonMtrxHpCueSourceSel, 6, 1}} << true << 1 << kUnlit << true << true << true;
        // A headphone cue locks SUM on its own type but leaves DOWN MIX enabled.
        QTest::newRow("headphone cue") << H << Cells{{SMD_MonMtrxHpCueSourceSel, 2, 1}} << false << 1 << kLocked << true
                                       << true << true;
        // DOWN MIX follows speaker cues whichever type is shown.
        QTest::newRow("speaker cue, headphone shown")
            << H << Cells{{SMD_MonMtrxCueSourceSel, 2, 1}} << true << 1 << kUnlit << true << true << false;
        // With a cue and a GPI summing hold together the cue's look wins: locked colour, frame 1.
        QTest::newRow("speaker cue and GPI summing") << S << (Cells{{SMD_MonMtrxCueSourceSel, 0, 1}} + gpi(3, 14, 0))
                                                     << false << 1 << kLocked << true << true << false;
    }
    void locks()
    {
        QFETCH(int, type);
        QFETCH(Cells, cells);
        QFETCH(bool, sum);
        QFETCH(int, sumFrame);
        QFETCH(QColor, sumButton);
        QFETCH(bool, mute);
        QFETCH(bool, dim);
        QFETCH(bool, downMix);
        // Given before the type is chosen, and arriving while it is shown.
        for (bool later : {false, true}) {
            // First pass: the cells are in memory before construction; second pass: they are
            // written while the type is shown, so the observers must apply them.
            build(allFormats() + (later ? Cells{} : cells));
            setType(type);
            for (const Cell& c : cells)
                if (later)
                    set(c.address, c.x, c.value);
            ColorPushButtonController* s = w(QStringLiteral("m_pSumButton"));
            QCOMPARE(s->isEnabled(), sum);
            QCOMPARE(s->frameThick(), sumFrame);
            QCOMPARE(s->palette().color(QPalette::Active, QPalette::Button), sumButton);
            // A disabled SUM draws its text black in every row, locked or not.
            QCOMPARE(s->palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(Qt::black));
            QCOMPARE(w(QStringLiteral("m_pMuteButton"))->isEnabled(), mute);
            // MUTE and DIM lose their frame whenever they are locked.
            QCOMPARE(w(QStringLiteral("m_pMuteButton"))->frameThick(), mute ? 1 : 0);
            QCOMPARE(w(QStringLiteral("m_pDimButton"))->isEnabled(), dim);
            QCOMPARE(w(QStringLiteral("m_pDimButton"))->frameThick(), dim ? 1 : 0);
            QCOMPARE(w(QStringLiteral("m_pDownMixButton"))->isEnabled(), downMix);
        }
    }

    void lockLiftsWhenCueAndGpiGo()
    {
        // A speaker cue and a GPI mute hold on input 2 lock SUM and MUTE at once.
        build(allFormats());
        set(SMD_MonMtrxCueSourceSel, 1, 1);
        set(SMD_ComProcGpiInTrig, 2, 1);
        set(SMD_ComProcGpiInFunc, 2, gpiWord(7));
        ColorPushButtonController* s = w(QStringLiteral("m_pSumButton"));
        QVERIFY(!s->isEnabled());
        QVERIFY(!w(QStringLiteral("m_pMuteButton"))->isEnabled());
        set(SMD_MonMtrxCueSourceSel, 1, 0);
        set(SMD_ComProcGpiInTrig, 2, 2);
        // Clearing the cue and moving the trigger to 2 must free both, and SUM must get the lit
        // Highlight colour back.
        QVERIFY(s->isEnabled());
        QCOMPARE(s->palette().color(QPalette::Active, QPalette::Highlight), kLit);
        QVERIFY(w(QStringLiteral("m_pMuteButton"))->isEnabled());
        QVERIFY(w(QStringLiteral("m_pDownMixButton"))->isEnabled());
    }

    // A GPI input starts holding DIM while the headphone type is shown (DIM
    // is enabled there); back on the speaker type DIM must be locked.
    void typeSwitchLocksDimHeldMeanwhile()
    {
        build(allFormats());
        // With the headphone type shown, trigger 0 and function 8, the DIM function in the locks
        // table, start a hold on input 11.
        setType(MCT::Headphone);
        set(SMD_ComProcGpiInTrig, 11, 0);
        set(SMD_ComProcGpiInFunc, 11, gpiWord(8));
        QVERIFY(w(QStringLiteral("m_pDimButton"))->isEnabled());
        setType(MCT::Speaker);
        // The lock has to be applied when the speaker type returns, since the GPI items changed
        // while another type was shown.
        QVERIFY(!w(QStringLiteral("m_pDimButton"))->isEnabled());
        QCOMPARE(w(QStringLiteral("m_pDimButton"))->frameThick(), 0);
        // And the hold ending while the headphone type is shown frees it.
        setType(MCT::Headphone);
        set(SMD_ComProcGpiInFunc, 11, 0);
        // Function 0 was written while the headphone type was shown and ended the hold, so DIM
        // must come back enabled.
        setType(MCT::Speaker);
        QVERIFY(w(QStringLiteral("m_pDimButton"))->isEnabled());
    }

    void talkbackDimIndicator()
    {
        build();
        QLabel* label = w<QLabel>(QStringLiteral("m_pDimOnForTalkbackLabel"));
        // The indicator starts hidden while the dim-for-talkback item is 0.
        QVERIFY(label->isHidden());
        set(SMD_MonProcMainMonDimOnForTb, 0, 1);
        QVERIFY(!label->isHidden());
        // It covers DIM: a click there does not reach the button.
        QCOMPARE(label->geometry(), w(QStringLiteral("m_pDimButton"))->geometry());
        // Item 36 is what the DIM click at the end sets to 1; here it stays 0, so the click
        // stopped at the label.
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(get(36), 0);
        setType(MCT::Headphone);
        // The indicator hides on the headphone type and returns with the speaker type while the
        // item is still 1.
        QVERIFY(label->isHidden());
        setType(MCT::Speaker);
        QVERIFY(!label->isHidden());
        set(SMD_MonProcMainMonDimOnForTb, 0, 0);
        QVERIFY(label->isHidden());
        // With the indicator hidden the same click reaches DIM.
        QTest::mouseClick(w(QStringLiteral("m_pDimButton")), Qt::LeftButton);
        QCOMPARE(get(36), 1);
    }

    // ---- the type switch ------------------------------------------------------------------

    void typeSwitch_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("sources");
        QTest::addColumn<int>("sum");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("mute");
        QTest::addColumn<QStringList>("captions");
        // The item addresses each type's controls must use; the headphone type leaves the DIM and
        // SPL captions empty.
        QTest::newRow("speaker") << int(MCT::Speaker) << 0 << 198 << 28 << 44
                                 << QStringList{"Monitor Level", "DIM Level", "SPL Level"};
        QTest::newRow("headphone") << int(MCT::Headphone) << 13 << 14 << 53 << 54
                                   << QStringList{"Headphone Monitor Level", "", ""};
    }
    void typeSwitch()
    {
        QFETCH(int, type);
        QFETCH(int, sources);
        QFETCH(int, sum);
        QFETCH(int, level);
        QFETCH(int, mute);
        QFETCH(QStringList, captions);
        build(allFormats());
        // There and back again ends where a direct switch does.
        setType(1 - type);
        // Switching to the other type and back first means anything that type left behind would
        // show in the checks below.
        setType(type);
        const bool speaker = type == MCT::Speaker;
        for (int x = 0; x < 8; ++x) {
            // All eight source buttons use the type's source item with their own index.
            QCOMPARE(source(x)->address(), sources);
            QCOMPARE(source(x)->addressX(), x);
        }
        QCOMPARE(w(QStringLiteral("m_pSumButton"))->address(), sum);
        QCOMPARE(w<TextEditController>(QStringLiteral("m_pMainLevelEdit"))->address(), level);
        QCOMPARE(w(QStringLiteral("m_pMainUpButton"))->address(), level);
        QCOMPARE(w(QStringLiteral("m_pMainDownButton"))->address(), level);
        QCOMPARE(w(QStringLiteral("m_pMuteButton"))->address(), mute);
        // Levels and steps keep their own items in both types.
        QCOMPARE(w(QStringLiteral("m_pDimUpButton"))->address(), 34);
        QCOMPARE(w(QStringLiteral("m_pSPLDownButton"))->address(), 31);
        // These are shown only on the speaker type.
        for (const char* name : {"m_pDimButton", "m_pRefButton", "m_pDownMixButton", "m_pDimLevelEdit",
                                 "m_pDimDBLabel", "m_pSPLLevelEdit", "m_pSPLDBLabel"})
            QVERIFY2(w<QWidget>(QLatin1String(name))->isHidden() != speaker, name);
        // The step buttons stay visible on both types but are enabled only on the speaker type.
        for (const char* name : {"m_pDimUpButton", "m_pDimDownButton", "m_pSPLUpButton", "m_pSPLDownButton"}) {
            QVERIFY2(!w<QWidget>(QLatin1String(name))->isHidden(), name);
            QVERIFY2(w<QWidget>(QLatin1String(name))->isEnabled() == speaker, name);
        }
        QCOMPARE(w<QLabel>(QStringLiteral("m_pMainMonitorLabel"))->text(), captions.at(0));
        QCOMPARE(w<QLabel>(QStringLiteral("m_pDimLabel"))->text(), captions.at(1));
        QCOMPARE(w<QLabel>(QStringLiteral("m_pSplLabel"))->text(), captions.at(2));

        // The controls act on the type's items.
        QTest::mouseClick(w(QStringLiteral("m_pMuteButton")), Qt::LeftButton);
        // After the click this type's mute item reads 0 while the other type's reads 1, so the
        // click reached only this type's item.
        QCOMPARE(get(mute), 0);
        QCOMPARE(get(speaker ? 54 : 44), 1);
        const int before = get(level);
        QTest::mouseClick(w(QStringLiteral("m_pMainUpButton")), Qt::LeftButton);
        // One click on the up button raises the level item by exactly 1.
        QCOMPARE(get(level), before + 1);
        QCOMPARE(w(QStringLiteral("m_pMuteButton"))->isChecked(), false);
    }

    // ---- SPL -------------------------------------------------------------------------------

    void splColour_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("recall");
        QTest::addColumn<QColor>("colour");
        const QColor normal(0xcc, 0xcc, 0xcc), low(0x60, 0x60, 0x60), high(0xc0, 0x00, 0x00);
        // The colour follows offset + recall: below 400 low, 400 to 1200 normal, above 1200 high;
        // e.g. 300 + 100 = 400 is normal and 1101 + 100 = 1201 is high.
        QTest::newRow("399") << 399 << 0 << low;
        QTest::newRow("400") << 300 << 100 << normal;
        QTest::newRow("1200") << 1200 << 0 << normal;
        QTest::newRow("1201") << 1101 << 100 << high;
        // With offset 0 the colour stays normal whatever the recall value, while offset 1 with
        // recall -1351 sums to -1350 and is low.
        QTest::newRow("no offset, low level") << 0 << -1351 << normal;
        QTest::newRow("no offset, high level") << 0 << 2000 << normal;
        QTest::newRow("offset below") << 1 << -1351 << low;
    }
    void splColour()
    {
        QFETCH(int, offset);
        QFETCH(int, recall);
        QFETCH(QColor, colour);
        // splColor is static, so it is checked without building a tab.
        QCOMPARE(MCT::splColor(offset, recall), colour);
    }

    // The display follows the memory through its observer, also when only the
    // monitor level moves; the colour reaches the value and its "dB".
    void splColourShown()
    {
        build();
        // Returns the shared colour of the edit's disabled text and the dB label's text, or an
        // invalid colour when they differ, so a mismatch fails every comparison below.
        auto shown = [&] {
            const QColor c = w<QWidget>(QStringLiteral("m_pSPLLevelEdit"))->palette().color(QPalette::Disabled,
                                                                                             QPalette::WindowText);
            const QColor label = w<QLabel>(QStringLiteral("m_pSPLDBLabel"))->palette().color(QPalette::Active,
                                                                                             QPalette::WindowText);
            return c == label ? c : QColor();
        };
        QCOMPARE(shown(), QColor(0xcc, 0xcc, 0xcc));
        // The level item's maximum is taken as its highest index.
        const int levelIndex = m_api->getMaximum(SMD_MonProcMainMonOutLevel, 0, 0);
        set(SMD_MonProcMainMonOutLevel, 0, levelIndex);
        const int recall = get(SMD_MonProcMainMonOutLevelForRecall);
        QVERIFY(recall > -1351);
        set(SMD_MonProcMainMonSplOffsetLevel, 0, 1300 - recall);
        // Whatever the memory does with the written offset, the sum it ends on must be 1201, the
        // first high value.
        QCOMPARE(get(SMD_MonProcMainMonSplOffsetLevel) + recall, 1201);
        QCOMPARE(shown(), QColor(0xc0, 0x00, 0x00));
        // The level falls: the same offset now gives a sound pressure in range.
        set(SMD_MonProcMainMonOutLevel, 0, levelIndex - 20);
        // After 20 level steps down, the shown colour must match splColor of the values the memory
        // now holds and no longer be high.
        QCOMPARE(shown(),
                 MCT::splColor(get(SMD_MonProcMainMonSplOffsetLevel), get(SMD_MonProcMainMonOutLevelForRecall)));
        QVERIFY(shown() != QColor(0xc0, 0x00, 0x00));
    }

    void splLock()
    {
        build();
        // The SPL display steps only while the monitor level is above its lowest.
        set(SMD_MonProcMainMonOutLevel, 0, m_api->getMaximum(SMD_MonProcMainMonOutLevel, 0, 0));
        QWidget* mask = w<QWidget>(QStringLiteral("m_pSPLMask"));
        // Unlocked, the mask is hidden.
        QVERIFY(mask->isHidden());
        m_tab->setLockSPLLevel(true);
        QVERIFY(!mask->isHidden());
        // The mask takes the clicks meant for the step buttons.
        const int before = get(SMD_MonProcMainMonSplOffsetLevel);
        IncDecButtonController* up = w<IncDecButtonController>(QStringLiteral("m_pSPLUpButton"));
        // The click is aimed at the up button's centre mapped into the mask's coordinates, so it
        // lands where the button is but on the mask.
        QTest::mouseClick(mask, Qt::LeftButton, {}, mask->mapFrom(up->parentWidget(), up->geometry().center()));
        QCOMPARE(get(SMD_MonProcMainMonSplOffsetLevel), before);
        // The mask covers the level edit as well as the step buttons.
        QVERIFY(mask->geometry().contains(w<QWidget>(QStringLiteral("m_pSPLLevelEdit"))->geometry()));
        setType(MCT::Headphone);
        // The headphone type hides the mask, and setting the lock again while that type is shown
        // must not bring it back.
        QVERIFY(mask->isHidden());
        m_tab->setLockSPLLevel(false);
        m_tab->setLockSPLLevel(true);
        QVERIFY(mask->isHidden());
        setType(MCT::Speaker);
        // Back on the speaker type, the lock still in force shows the mask again.
        QVERIFY(!mask->isHidden());
        m_tab->setLockSPLLevel(false);
        QVERIFY(mask->isHidden());
        QTest::mouseClick(up, Qt::LeftButton);
        // Unlocked, the same up button changes the offset.
        QVERIFY(get(SMD_MonProcMainMonSplOffsetLevel) != before);
    }

    // ---- REF ---------------------------------------------------------------------------------

    void refShortPressRecalls()
    {
        build();
        set(SMD_MonProcMainMonOutLevel, 0, 100);
        set(SMD_MonProcMainMonRefLevel, 0, 160);
        PushButtonController* ref = w<PushButtonController>(QStringLiteral("m_pRefButton"));
        QTest::mousePress(ref, Qt::LeftButton);
        // A press starts the hold timer and lights REF.
        QVERIFY(m_tab->holdTimerActive());
        QVERIFY(ref->isLit());
        QTest::mouseRelease(ref, Qt::LeftButton);
        // A release before the hold fires stops the timer and recalls: the output level takes the
        // stored reference 160 and the reference stays.
        QVERIFY(!m_tab->holdTimerActive());
        QCOMPARE(get(SMD_MonProcMainMonOutLevel), 160);
        QCOMPARE(get(SMD_MonProcMainMonRefLevel), 160);
        // A late hold tick after the release stores nothing.
        set(SMD_MonProcMainMonOutLevel, 0, 90);
        // Calling the hold handler directly after the release, with the output at 90, must neither
        // store 90 nor start the blink.
        m_tab->refHoldElapsed();
        QCOMPARE(get(SMD_MonProcMainMonRefLevel), 160);
        QVERIFY(!m_tab->blinkTimerActive());
    }

    void refHoldStoresAndBlinks_data()
    {
        QTest::addColumn<int>("ticks");  // blink ticks before the release
        // Whether REF's Inactive Highlight is kLit just before the release.
        QTest::addColumn<int>("highlightBeforeRelease");  // 0 unlit, 1 lit
        QTest::newRow("released at once") << 0 << 0;
        QTest::newRow("released after one blink") << 1 << 1;
        QTest::newRow("released after two blinks") << 2 << 0;
        QTest::newRow("blinking done") << 3 << 1;
    }
    void refHoldStoresAndBlinks()
    {
        QFETCH(int, ticks);
        QFETCH(int, highlightBeforeRelease);
        build();
        set(SMD_MonProcMainMonOutLevel, 0, 100);
        set(SMD_MonProcMainMonRefLevel, 0, 160);
        PushButtonController* ref = w<PushButtonController>(QStringLiteral("m_pRefButton"));
        auto highlight = [&] { return ref->palette().color(QPalette::Inactive, QPalette::Highlight); };
        QTest::mousePress(ref, Qt::LeftButton);
        // The hold handler logs this debug line; ignoreMessage keeps it out of the output and
        // fails the test if it is not logged.
        QTest::ignoreMessage(QtDebugMsg, "offTimer");
        m_tab->refHoldElapsed();
        // The hold stores the current output level 100 as the reference and leaves the output
        // alone; the hold timer stops and the blink timer starts.
        QCOMPARE(get(SMD_MonProcMainMonRefLevel), 100);
        QCOMPARE(get(SMD_MonProcMainMonOutLevel), 100);
        QVERIFY(!m_tab->holdTimerActive());
        QVERIFY(m_tab->blinkTimerActive());
        // The held button looks unlit, then lights, darkens and lights.
        QCOMPARE(highlight(), kUnlit);
        // Each blink tick changes the Highlight: lit, unlit, lit; after the third tick the blink
        // timer stops.
        const QList<QColor> steps{kLit, kUnlit, kLit};
        for (int t = 0; t < ticks; ++t) {
            m_tab->refBlinkElapsed();
            QCOMPARE(highlight(), steps.at(t));
        }
        QCOMPARE(m_tab->blinkTimerActive(), ticks < 3);
        // Example: two ticks end on unlit, which the row encodes as 0.
        QCOMPARE(highlight(), highlightBeforeRelease ? kLit : kUnlit);
        QTest::mouseRelease(ref, Qt::LeftButton);
        // A long press never recalls, and ends lit with the blinking stopped.
        QCOMPARE(get(SMD_MonProcMainMonOutLevel), 100);
        // A release at any stage stops the blink, resets its count to 0, sets the Highlight lit in
        // every colour group and clears REF's lit state.
        QVERIFY(!m_tab->blinkTimerActive());
        QCOMPARE(m_tab->blinkCount(), 0);
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            QCOMPARE(ref->palette().color(g, QPalette::Highlight), kLit);
        QVERIFY(!ref->isLit());
    }

    // The buttons' focus rule lets go of a held REF without a release, e.g.
    // when a message box takes the focus: the hold must not store afterwards.
    void refLetGoByFocusStoresNothing()
    {
        build();
        set(SMD_MonProcMainMonOutLevel, 0, 100);
        set(SMD_MonProcMainMonRefLevel, 0, 160);
        PushButtonController* ref = w<PushButtonController>(QStringLiteral("m_pRefButton"));
        QTest::mousePress(ref, Qt::LeftButton);
        QVERIFY(m_tab->holdTimerActive());
        QLineEdit other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other, kTestWait));
        // Activating another window and focusing its line edit lets REF go without a mouse
        // release.
        QApplication::setActiveWindow(&other);
        other.setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(!ref->isDown(), kTestWait);
        // A hold tick after that let-go must store nothing, recall nothing and leave both timers
        // stopped.
        m_tab->refHoldElapsed();
        QCOMPARE(get(SMD_MonProcMainMonRefLevel), 160);
        QCOMPARE(get(SMD_MonProcMainMonOutLevel), 100);
        QVERIFY(!m_tab->holdTimerActive());
        QVERIFY(!m_tab->blinkTimerActive());
        // The next press starts afresh: a short one recalls.
        QApplication::setActiveWindow(m_tab.get());
        QTest::mousePress(ref, Qt::LeftButton);
        // The press alone does not recall; only the release of a short press does.
        QCOMPARE(get(SMD_MonProcMainMonOutLevel), 100);
        QTest::mouseRelease(ref, Qt::LeftButton);
        QCOMPARE(get(SMD_MonProcMainMonOutLevel), 160);
    }

    // ---- registrations and threads ---------------------------------------------------------

    void registrationsBalance()
    {
        // The tab's own registrations only: its controls are not bound here.
        // Every removal by the tab itself matches a registration it made.
        auto api = std::make_unique<CallLog<RDQ4MemAPI>>();
        // Built without setMemAPIRecursive, so only the tab's own registrations are logged.
        auto tab = std::make_unique<MonitorControlTab>(nullptr, nullptr, api.get());
        std::vector<ApiCall> added = api->callsOf(ApiCall::Add);
        // The tab must make 8 x 7 + 16 x 2 + 2 = 90 registrations.
        QCOMPARE(int(added.size()), 8 * 7 + 16 * 2 + 2);
        // Clears the log so only the calls made while the tab is destroyed remain.
        api->calls.clear();
        tab.reset();
        std::vector<ApiCall> removed = api->callsOf(ApiCall::Remove);
        // Removals are relabelled as additions so the comparison below looks only at where each
        // call points.
        for (ApiCall& c : removed)
            c.kind = ApiCall::Add;
        // Both lists are sorted by address, x and y, so every registration must be matched by a
        // removal at the same place whatever the order.
        auto key = [](const ApiCall& a, const ApiCall& b) {
            return std::tie(a.address, a.x, a.y) < std::tie(b.address, b.x, b.y);
        };
        std::sort(added.begin(), added.end(), key);
        std::sort(removed.begin(), removed.end(), key);
        QVERIFY(added == removed);
    }

    void workerChangesHopToTheTab()
    {
        build();
        std::thread worker([&] {
            m_api->setValue(SMD_MonMtrxMainMonSourceFormat, 4, 0, 2);
            m_api->setValue(SMD_MonProcMainMonDimOnForTb, 0, 0, 1);
            m_api->setValue(SMD_MonMtrxCueSourceSel, 0, 0, 1);
        });
        // Joining first puts all three writes in memory before any check; the widgets still update
        // only as the event loop runs, hence the waits below.
        worker.join();
        QTRY_VERIFY_WITH_TIMEOUT(source(4)->isEnabled(), kTestWait);
        QCOMPARE(source(4)->text(), QStringLiteral("Monitor Source 5"));
        QTRY_VERIFY_WITH_TIMEOUT(!w<QLabel>(QStringLiteral("m_pDimOnForTalkbackLabel"))->isHidden(), kTestWait);
        // The cue at index 0 of the speaker item must disable DOWN MIX.
        QTRY_VERIFY_WITH_TIMEOUT(!w(QStringLiteral("m_pDownMixButton"))->isEnabled(), kTestWait);
        // SUM is checked without waiting once DOWN MIX shows the cue's change has been applied.
        QVERIFY(!w(QStringLiteral("m_pSumButton"))->isEnabled());
    }
};

QTEST_MAIN(TestMonitorControlTab)
#include "tst_MonitorControlTab.moc"
