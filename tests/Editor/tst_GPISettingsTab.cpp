// The GPI page in a real window over the fake parameter API, which logs every
// write: single choices and values from the processor give the writes, lists
// and enabled states a user expects, each action writing once; right-dragged
// ranges set a run of rows through one menu and end cleanly however the drag
// ends; a notification from a worker thread reaches its row on the GUI thread.
#include <QAbstractButton>
#include <QLabel>
#include <QtTest>

#include <functional>
#include <memory>
#include <set>
#include <thread>

#include "Controls/PullDownButtonController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "FakeMemAPI.h"
#include "MenuAnswer.h"
#include "ParameterMemory/SmdItems.h"
#include "Settings/GPISettingsTab.h"
#include "SettingsPageSupport.h"
#include "TestWaits.h"

namespace {

constexpr int kIn = 3;  // the input row of the single-row cases
constexpr int kOut = 9; // the output row of the single-row cases

// Packs a function code into the upper 16 bits and a parameter index into the lower 16. For
// example, word(4, 2) is (4 << 16) | 2 = 0x40002: function 4 with its third parameter. word(1) is
// 0x10000, with parameter index 0.
int word(int code, int index = 0)
{
    return (code << 16) | index;
}

// One logged write, as "item@row=value" with the value in hex.
QString w(int item, int row, int value)
{
    // The value is printed in hex with no padding and the item as a plain integer. For example,
    // w(item, 3, word(4, 2)) gives "<item>@3=40002", so a packed word reads as code then index.
    // The expected lists use this same function, so they compare as strings, in order.
    return QStringLiteral("%1@%2=%3").arg(item).arg(row).arg(value, 0, 16);
}

// Gives "1" to "n" as the parameter entries the page is expected to show. n = 0 gives an empty
// list.
QStringList numbers(int n)
{
    QStringList list;
    for (int i = 1; i <= n; ++i)
        list << QString::number(i);
    return list;
}

// The stored trigger value is the index in this list: 0 High, 1 Low, 2 On Edge, 3 Off Edge. Cough
// Mute over trigger 0 shows "High", and Off Edge is written as 3.
const QStringList kLevelOrEdge{"High", "Low", "On Edge", "Off Edge"};
// The short list shown for edge-only functions. The stored values are still 2 and 3, as the
// expected writes of 2 and 3 under Scene Recall show.
const QStringList kEdgeOnly{"On Edge", "Off Edge"};
const QStringList kNoTrigger{"---"};
// The list index is the function code in the upper half of the word. word(4) is Scene Recall, and
// word(15) is Speaker Select, the last of the 16 codes.
const QStringList kInFunctions{"---",
                               "Cough Mute",
                               "Cough Mute Override",
                               "CH Strip RTB",
                               "Scene Recall",
                               "Snapshot Recall",
                               "Talkback Destination",
                               "Main Monitor Mute",
                               "Main Monitor Dim",
                               "Cue Mute",
                               "Studio Speaker Mute",
                               "Generic Function",
                               "Monitor Source Select",
                               "All Mute Mode",
                               "Monitor Source Summing",
                               "Speaker Select"};

// How inputRow and outputRow act on the row. For FromProcessor the entry column carries the new
// word in decimal, which is written straight to the item instead of being picked from a menu.
enum Action { PickFunction, PickParameter, PickTrigger, FromProcessor };

// Numbered to match m_page->selectColumn(), which range() compares against directly. idle() takes
// 0 to mean that no column is selected.
enum Column { InFunction = 1, InTrigger = 2, OutFunction = 3, OutBehavior = 4 };

} // namespace

// Drives the page only through mouse events on the window's QWindow and through item writes. Each
// check reads the fake's write log, the stored values, and the pull-downs' texts, lists, enabled
// states and palettes.
class TestGPISettingsTab : public QObject {
    Q_OBJECT

private:
    EditorTestEnvironment m_env;
    // Owns the fake. The window is given only its raw pointer, so the window must be destroyed
    // first.
    std::unique_ptr<FakeMemAPI> m_api;
    std::unique_ptr<EditorWindow> m_window;
    // Not owned. openGlobalSettingsPage sets it to the page inside m_window, so it is valid only
    // while that window lives.
    GPISettingsTab* m_page = nullptr;
    // The window may serve the next test: built over empty items, and no test
    // on it has failed since.
    bool m_reusable = false;

    // The two output items use 10 in the last field and the two input items use 16: the numbers of
    // output and input rows the tests loop over. Behave tops out at 2 (Make, Break, Pulse) and
    // trigger at 3 (Off Edge). The function items accept up to 0x7FFFFFFF, so out-of-range words
    // such as word(20, 3) are stored and left to the page's clamps.
    void defineItems(FakeMemAPI& api)
    {
        using It = FakeMemAPI::Item;
        api.defineItem(SMD_ComProcGpiOutFunc, It{"SMD_ITEM_UID_ComProcGpiOutFunc", 0, 0x7FFFFFFF, 0, 1, 10});
        api.defineItem(SMD_ComProcGpiOutBehave, It{"SMD_ITEM_UID_ComProcGpiOutBehave", 0, 2, 0, 1, 10});
        api.defineItem(SMD_ComProcGpiInTrig, It{"SMD_ITEM_UID_ComProcGpiInTrig", 0, 3, 0, 1, 16});
        api.defineItem(SMD_ComProcGpiInFunc, It{"SMD_ITEM_UID_ComProcGpiInFunc", 0, 0x7FFFFFFF, 0, 1, 16});
    }

    // A window showing Settings > Global > GPI; `before` fills the items first.
    void openPage(const std::function<void(FakeMemAPI&)>& before = {})
    {
        // The old window is destroyed before the old fake it points at is replaced.
        m_window.reset();
        m_api.reset(new FakeMemAPI);
        defineItems(*m_api);
        // Runs after the items are defined but before the window exists, so whatever it stores is
        // what the page reads as it is built.
        if (before)
            before(*m_api);
        m_window.reset(new EditorWindow(m_api.get(), nullptr));
        openGlobalSettingsPage(*m_window, QStringLiteral("m_pGPIButton"), m_page);
        // A window built over filled items may carry their clamped values, so only a window built
        // without `before` may serve later tests.
        m_reusable = !before;
    }

    // The page as openPage() without `before` shows it, on the window of an
    // earlier test where there is one: every GPI item back at 0, each input's
    // function before its trigger so that no row normalises on the way, and
    // the log emptied.
    void usePage()
    {
        if (!m_reusable) {
            openPage();
            return;
        }
        // A notification still queued from a worker thread lands before the reset.
        QCoreApplication::processEvents();
        // Setting each row's function to 0 before its trigger puts the row in the unassigned
        // state, where only "---" is offered. The trigger write then has nothing to be normalised
        // against.
        for (int row = 0; row < 16; ++row) {
            m_api->deviceWrite(SMD_ComProcGpiInFunc, row, 0, 0);
            m_api->deviceWrite(SMD_ComProcGpiInTrig, row, 0, 0);
        }
        for (int row = 0; row < 10; ++row) {
            m_api->deviceWrite(SMD_ComProcGpiOutFunc, row, 0, 0);
            m_api->deviceWrite(SMD_ComProcGpiOutBehave, row, 0, 0);
        }
        // Comes after the resets, so neither the zero writes nor any writes the page makes in
        // answer to them appear in the next test's writes().
        m_api->resetCounters();
        // A closing menu leaves no window active on this platform; a new window
        // is active once shown.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get(), kTestWait));
    }

    PullDownButtonController* pullDown(bool input, int row, const char* kind) const
    {
        // Rows are zero-based and names are one-based. For example, input row 2, kind "Trigger" is
        // "m_pGPIIn3Trigger".
        const QString name = QStringLiteral("m_pGPI%1%2%3").arg(input ? "In" : "Out").arg(row + 1).arg(kind);
        auto* found = m_page->findChild<PullDownButtonController*>(name);
        if (found == nullptr)
            qWarning("no pull-down %s", qPrintable(name));
        return found;
    }
    PullDownButtonController* inFunction(int row) const { return pullDown(true, row, "Function"); }
    PullDownButtonController* inParameter(int row) const { return pullDown(true, row, "Parameter"); }
    PullDownButtonController* inTrigger(int row) const { return pullDown(true, row, "Trigger"); }
    PullDownButtonController* outFunction(int row) const { return pullDown(false, row, "Function"); }
    PullDownButtonController* outParameter(int row) const { return pullDown(false, row, "Parameter"); }
    PullDownButtonController* outBehavior(int row) const { return pullDown(false, row, "Behavior"); }
    // Any value other than the first three, including 0, gives the behaviour pull-down.
    PullDownButtonController* columnPullDown(int column, int row) const
    {
        switch (column) {
        case InFunction:
            return inFunction(row);
        case InTrigger:
            return inTrigger(row);
        case OutFunction:
            return outFunction(row);
        default:
            return outBehavior(row);
        }
    }

    // The writes to the four GPI items since the last reset.
    QStringList writes() const
    {
        // Keeps only addresses from SMD_ComProcGpiOutFunc to SMD_ComProcGpiInFunc inclusive,
        // taking write.x as the row. Writes to other items are ignored, and the log order is kept.
        QStringList list;
        for (const FakeMemAPI::Write& write : m_api->writes())
            if (write.address >= SMD_ComProcGpiOutFunc && write.address <= SMD_ComProcGpiInFunc)
                list << w(write.address, write.x, write.value);
        return list;
    }

    // An input row as the processor would set it: the trigger while unassigned,
    // then the word, so only the word's own normalisation can write.
    void storeInput(int row, int function, int trigger)
    {
        // For example, storeInput(7, word(4, 2), 2) stores On Edge while row 7 is unassigned, then
        // Scene Recall with parameter "3".
        m_api->deviceWrite(SMD_ComProcGpiInFunc, row, 0, 0);
        m_api->deviceWrite(SMD_ComProcGpiInTrig, row, 0, trigger);
        m_api->deviceWrite(SMD_ComProcGpiInFunc, row, 0, function);
    }

    void pick(PullDownButtonController* button, const QString& entry)
    {
        // The answer is prepared before the click that opens the pull-down's menu. The check
        // fails, naming the entry, if no menu opened, for example because the button is disabled.
        MenuAnswer answer({entry});
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY2(answer.shown.opened, qPrintable(entry));
    }

    // Mouse on the window's QWindow, at the centre of a widget of the page.
    QPoint at(QWidget* widget, const QPoint& offset = QPoint()) const
    {
        // Events go to the QWindow, so widget coordinates are mapped into the window. The offset
        // lets a drag land at a point other than the exact centre; range() uses (3, 2).
        return widget->mapTo(m_window.get(), widget->rect().center() + offset);
    }
    QPoint onPage(const QPoint& p) const { return m_page->mapTo(m_window.get(), p); }
    // The native window that QTest sends the mouse presses, moves and releases to.
    QWindow* handle() const { return m_window->windowHandle(); }

    // A trigger counts as dimmed when its active Button colour is black. This is how rows whose
    // trigger type differs from the anchor's are marked while a range is being dragged.
    QList<int> dimmedTriggers() const
    {
        QList<int> rows;
        for (int row = 0; row < 16; ++row)
            if (inTrigger(row)->palette().color(QPalette::Active, QPalette::Button) == QColor(0, 0, 0))
                rows << row;
        return rows;
    }
    // Every trigger pull-down in its form colours.
    bool triggerPalettesNormal() const
    {
        for (int row = 0; row < 16; ++row) {
            const QPalette p = inTrigger(row)->palette();
            for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
                if (p.color(g, QPalette::Button) != QColor(102, 102, 102)
                    || p.color(g, QPalette::ButtonText) != QColor(255, 255, 255))
                    return false;
            }
            if (p.color(QPalette::Disabled, QPalette::Button) != QColor(102, 102, 102)
                || p.color(QPalette::Disabled, QPalette::ButtonText) != QColor(204, 204, 204))
                return false;
        }
        return true;
    }
    bool idle() const
    {
        // No column, no anchor row and no current row: no range is in progress.
        return m_page->selectColumn() == 0 && m_page->anchorRow() == -1 && m_page->currentRow() == -1;
    }

    // Rows 6 to 10 with level, edge, none, edge and level trigger types.
    void storeMixedTriggerTypes()
    {
        storeInput(6, word(1), 0);      // Cough Mute, High
        storeInput(7, word(4, 2), 2);   // Scene Recall, On Edge
        storeInput(8, 0, 0);            // ---
        storeInput(9, word(5, 1), 3);   // Snapshot Recall, Off Edge
        storeInput(10, word(9, 4), 1);  // Cue Mute, Low
    }

private slots:
    void initTestCase() { QuietWindowMessages::install(); }
    void cleanupTestCase()
    {
        // The window goes first because it points at the fake.
        m_window.reset();
        m_api.reset();
        QuietWindowMessages::restore();
    }
    void cleanup()
    {
        // A failed test may leave a drag, a menu or a value behind.
        if (m_reusable && !QTest::currentTestFailed())
            return;
        m_reusable = false;
        m_window.reset();
        m_api.reset();
    }

    // Checks the layout, images and focus policies of every row, and the lists a fresh page starts
    // with.
    void formHoldsItsWidgets()
    {
        // A new window: the defaults are what the page shows as it is built.
        openPage();
        const QList<QWidget*> form = m_page->findChildren<QWidget*>();
        std::set<QString> names;
        for (QWidget* widget : form)
            names.insert(widget->objectName());
        // 48 input and 30 output pull-downs, six headers, 26 row numbers, two bars and two titles
        // make up the 114 children. The equal count of distinct names shows that every child is
        // named and no name repeats.
        QCOMPARE(form.size(), 114);
        QCOMPARE(int(names.size()), 114);
        QCOMPARE(m_page->geometry(), QRect(0, 29, 1360, 663));

        struct Column {
            bool input;
            const char* kind;
            int x, width, rows;
            const char* image;
            Qt::FocusPolicy focus;
        };
        const Column columns[] = {
            {true, "Function", 37, 171, 16, "pulldown_171x16.png", Qt::ClickFocus},
            {true, "Parameter", 209, 63, 16, "pulldown_63x16.png", Qt::NoFocus},
            {true, "Trigger", 273, 63, 16, "pulldown_63x16.png", Qt::ClickFocus},
            {false, "Function", 381, 206, 10, "pulldown_206x16.png", Qt::ClickFocus},
            {false, "Parameter", 588, 63, 10, "pulldown_63x16.png", Qt::NoFocus},
            {false, "Behavior", 652, 63, 10, "pulldown_63x16.png", Qt::ClickFocus},
        };
        for (const Column& c : columns) {
            const QString prefix = QStringLiteral("m_pGPI%1").arg(c.input ? "In" : "Out");
            auto* header = m_page->findChild<QLabel*>(prefix + c.kind + QStringLiteral("Label"));
            QCOMPARE(header->geometry(), QRect(c.x, 93, c.width, 16));
            QCOMPARE(header->text(), QLatin1String(c.kind));
            const QImage strip = QPixmap(QStringLiteral(":/Editor/Images/") + c.image).toImage();
            // Rows are 16 px high on a 17 px pitch: row n is at y = 110 + 17n. For example, input
            // row 15 spans 365 to 381, the bottom of the 59 + 322 input bar. Output row 9 ends at
            // 279, the bottom of the 59 + 220 output bar.
            for (int row = 0; row < c.rows; ++row) {
                PullDownButtonController* button = pullDown(c.input, row, c.kind);
                QCOMPARE(button->geometry(), QRect(c.x, 110 + 17 * row, c.width, 16));
                QCOMPARE(button->focusPolicy(), c.focus);
                QCOMPARE(button->pixmaps().toImage(), strip);
                // The same row-number label serves all three columns on a side, so it is looked up
                // again for each column.
                auto* number = m_page->findChild<QLabel*>(prefix + QString::number(row + 1) + "Number");
                QCOMPARE(number->geometry(), QRect(c.input ? 17 : 361, 110 + 17 * row, 19, 16));
                QCOMPARE(number->text(), QString::number(row + 1));
            }
        }
        for (const char* image : {"pulldown_206x16.png", "pulldown_63x16.png"}) {
            const QPixmap strip(QStringLiteral(":/Editor/Images/") + image);
            QVERIFY(!strip.isNull());
            // Each strip is three times the 16 px button height.
            QCOMPARE(strip.height(), 48);
        }
        QCOMPARE(m_page->findChild<QWidget*>("m_pGPIInVerticalBar")->geometry(), QRect(12, 59, 4, 322));
        QCOMPARE(m_page->findChild<QWidget*>("m_pGPIOutVerticalBar")->geometry(), QRect(356, 59, 4, 220));
        QCOMPARE(m_page->findChild<QLabel*>("m_pGPIInLabel")->text(), QStringLiteral("GPI In"));
        QCOMPARE(m_page->findChild<QLabel*>("m_pGPIOutLabel")->text(), QStringLiteral("GPI Out"));
        // Defaults: nothing assigned, nothing to choose beside the functions.
        QCOMPARE(inFunction(0)->textList(), kInFunctions);
        // 21 entries, codes 0 to 20. word(20) shows the last one, "Speaker Select Status", which
        // later cases rely on.
        QCOMPARE(outFunction(0)->textList().size(), 21);
        QCOMPARE(outFunction(0)->textList().last(), QStringLiteral("Speaker Select Status"));
        for (int row = 0; row < 16; ++row) {
            QCOMPARE(inParameter(row)->text(), QStringLiteral("---"));
            QVERIFY(!inParameter(row)->isEnabled());
            QVERIFY(!inTrigger(row)->isEnabled());
        }
    }

    // The behaviour pull-downs are bound to SMD_ComProcGpiOutBehave row by row.
    void behavioursFollowAndWriteTheirItem()
    {
        usePage();
        const QStringList names{"Make", "Break", "Pulse"};
        // Row r stores (r + 1) % 3. Row 0 gets 1 (Break), row 1 gets 2 (Pulse), and row 9 gets 10
        // % 3 = 1 (Break).
        for (int row = 0; row < 10; ++row)
            m_api->deviceWrite(SMD_ComProcGpiOutBehave, row, 0, (row + 1) % 3);
        for (int row = 0; row < 10; ++row) {
            QCOMPARE(outBehavior(row)->text(), names.at((row + 1) % 3));
            QCOMPARE(outBehavior(row)->textList(), names);
        }
        // Drops the set-up writes so that only the two picks are compared. The picks write 2 for
        // Pulse on row 0 and 0 for Make on row 9.
        m_api->resetCounters();
        pick(outBehavior(0), QStringLiteral("Pulse"));
        pick(outBehavior(9), QStringLiteral("Make"));
        QCOMPARE(writes(), (QStringList{w(SMD_ComProcGpiOutBehave, 0, 2), w(SMD_ComProcGpiOutBehave, 9, 0)}));
    }

    // Values in the items before the page is built: the clamps normalise them
    // once each.
    void storedValuesAtStart()
    {
        openPage([](FakeMemAPI& api) {
            api.setValue(SMD_ComProcGpiInFunc, 0, 0, word(20, 3)); // beyond the list, trigger High
            api.setValue(SMD_ComProcGpiInFunc, 1, 0, word(4, 5));  // Scene Recall "6", trigger High
            api.setValue(SMD_ComProcGpiInTrig, 2, 0, 3);
            api.setValue(SMD_ComProcGpiInFunc, 2, 0, word(1, 12)); // Cough Mute beyond "8", Off Edge
            api.setValue(SMD_ComProcGpiOutFunc, 4, 0, word(25));
            api.resetCounters();
        });
        // Row 0: code 20 clamps to word(15) with the parameter back at 0, and Speaker Select is
        // edge-only, so High becomes On Edge (2). Row 1 keeps its word, and only its trigger moves
        // from High to 2. Row 2: index 12 clamps to the last of eight, word(1, 7), and Off Edge
        // suits Cough Mute. Output row 4: code 25 clamps to word(20). Input rows come first, in
        // row order.
        QCOMPARE(writes(), (QStringList{w(SMD_ComProcGpiInFunc, 0, word(15)), w(SMD_ComProcGpiInTrig, 0, 2),
                                        w(SMD_ComProcGpiInTrig, 1, 2), w(SMD_ComProcGpiInFunc, 2, word(1, 7)),
                                        w(SMD_ComProcGpiOutFunc, 4, word(20))}));
        QCOMPARE(inFunction(0)->text(), QStringLiteral("Speaker Select"));
        QCOMPARE(inParameter(0)->textList(), (QStringList{"A", "B", "C", "D"}));
        QCOMPARE(inTrigger(0)->text(), QStringLiteral("On Edge"));
        QCOMPARE(inParameter(1)->text(), QStringLiteral("6"));
        QCOMPARE(inParameter(2)->text(), QStringLiteral("8"));
        QCOMPARE(inTrigger(2)->text(), QStringLiteral("Off Edge"));
        QCOMPARE(outFunction(4)->text(), QStringLiteral("Speaker Select Status"));
    }

    void inputRow_data()
    {
        // Each row gives the stored state, one action, the exact writes it must cause, then the
        // stored values and the texts, lists and enabled states the row must end with.
        QTest::addColumn<int>("storedWord");
        QTest::addColumn<int>("storedTrigger");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("entry"); // picked entry, or the new word from the processor
        QTest::addColumn<QStringList>("expectedWrites");
        QTest::addColumn<int>("word");
        QTest::addColumn<int>("trigger");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QStringList>("parameters");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QStringList>("triggers");
        QTest::addColumn<QString>("shownTrigger");

        const QStringList none{"---"};
        const QStringList eight = numbers(8);
        const QStringList twenty = numbers(20);
        // Turns a word into the decimal string the entry column carries for FromProcessor rows.
        auto dec = [](int value) { return QString::number(value); };

        QTest::newRow("Scene Recall over High: first parameter, On Edge")
            << word(1) << 0 << int(PickFunction) << "Scene Recall"
            << QStringList{w(SMD_ComProcGpiInFunc, kIn, word(4)), w(SMD_ComProcGpiInTrig, kIn, 2)} << word(4) << 2
            << "Scene Recall" << twenty << "1" << kEdgeOnly << "On Edge";
        QTest::newRow("Cough Mute keeps Off Edge")
            << word(4) << 3 << int(PickFunction) << "Cough Mute" << QStringList{w(SMD_ComProcGpiInFunc, kIn, word(1))}
            << word(1) << 3 << "Cough Mute" << eight << "1" << kLevelOrEdge << "Off Edge";
        QTest::newRow("--- leaves the trigger stored")
            << word(1, 2) << 3 << int(PickFunction) << "---" << QStringList{w(SMD_ComProcGpiInFunc, kIn, 0)} << 0 << 3
            << "---" << none << "---" << kNoTrigger << "---";
        // Showing "8" on the way from parameter 13 to 1 sends nothing.
        QTest::newRow("Cough Mute over Scene Recall 13: one write")
            << word(4, 12) << 2 << int(PickFunction) << "Cough Mute"
            << QStringList{w(SMD_ComProcGpiInFunc, kIn, word(1))} << word(1) << 2 << "Cough Mute" << eight << "1"
            << kLevelOrEdge << "On Edge";
        // The trigger list shrinks under "On Edge" (index 2) without passing "Off Edge".
        QTest::newRow("Scene Recall over On Edge: one write")
            << word(1, 3) << 2 << int(PickFunction) << "Scene Recall"
            << QStringList{w(SMD_ComProcGpiInFunc, kIn, word(4))} << word(4) << 2 << "Scene Recall" << twenty << "1"
            << kEdgeOnly << "On Edge";
        QTest::newRow("Speaker Select over Studio Speaker Mute 7, Low")
            << word(10, 6) << 1 << int(PickFunction) << "Speaker Select"
            << QStringList{w(SMD_ComProcGpiInFunc, kIn, word(15)), w(SMD_ComProcGpiInTrig, kIn, 2)} << word(15) << 2
            << "Speaker Select" << QStringList{"A", "B", "C", "D"} << "A" << kEdgeOnly << "On Edge";
        // Picking the function already shown writes nothing, and parameter index 4 ("5") stays.
        QTest::newRow("the function it has: nothing, parameter kept")
            << word(9, 4) << 1 << int(PickFunction) << "Cue Mute" << QStringList{} << word(9, 4) << 1 << "Cue Mute"
            << eight << "5" << kLevelOrEdge << "Low";
        QTest::newRow("a parameter keeps the function")
            << word(9, 1) << 1 << int(PickParameter) << "5" << QStringList{w(SMD_ComProcGpiInFunc, kIn, word(9, 4))}
            << word(9, 4) << 1 << "Cue Mute" << eight << "5" << kLevelOrEdge << "Low";
        QTest::newRow("Off Edge under an edge-only function")
            << word(5) << 2 << int(PickTrigger) << "Off Edge" << QStringList{w(SMD_ComProcGpiInTrig, kIn, 3)} << word(5)
            << 3 << "Snapshot Recall" << twenty << "1" << kEdgeOnly << "Off Edge";
        QTest::newRow("Low under a level function")
            << word(11) << 0 << int(PickTrigger) << "Low" << QStringList{w(SMD_ComProcGpiInTrig, kIn, 1)} << word(11)
            << 1 << "Generic Function" << numbers(10) << "1" << kLevelOrEdge << "Low";
        // Main Monitor Mute offers no parameters. The stored index 5 is neither shown nor cleared,
        // so nothing is written.
        QTest::newRow("from the processor: function without parameters keeps its index")
            << word(1, 3) << 0 << int(FromProcessor) << dec(word(7, 5)) << QStringList{} << word(7, 5) << 0
            << "Main Monitor Mute" << none << "---" << kLevelOrEdge << "High";
        // Index 12 is beyond Cough Mute's eight parameters. The row changes from showing "1" to
        // showing "8", so the clamp writes word(1, 7).
        QTest::newRow("from the processor: parameter 13 of 8, clamp changes what shows")
            << word(1) << 0 << int(FromProcessor) << dec(word(1, 12))
            << QStringList{w(SMD_ComProcGpiInFunc, kIn, word(1, 7))} << word(1, 7) << 0 << "Cough Mute" << eight << "8"
            << kLevelOrEdge << "High";
        // The row already shows "8", and the clamped word would look the same, so nothing is
        // written and index 12 stays stored.
        QTest::newRow("from the processor: parameter 13 of 8, already showing 8")
            << word(1, 7) << 0 << int(FromProcessor) << dec(word(1, 12)) << QStringList{} << word(1, 12) << 0
            << "Cough Mute" << eight << "8" << kLevelOrEdge << "High";
        QTest::newRow("from the processor: code 20, clamp changes what shows")
            << word(1) << 0 << int(FromProcessor) << dec(word(20, 3))
            << QStringList{w(SMD_ComProcGpiInFunc, kIn, word(15)), w(SMD_ComProcGpiInTrig, kIn, 2)} << word(15) << 2
            << "Speaker Select" << QStringList{"A", "B", "C", "D"} << "A" << kEdgeOnly << "On Edge";
        // Here the row already shows the last function, so code 20 is kept unwritten. In that
        // state the row offers no parameters and the full trigger list.
        QTest::newRow("from the processor: code 20, already showing the last")
            << word(15, 1) << 2 << int(FromProcessor) << dec(word(20, 3)) << QStringList{} << word(20, 3) << 2
            << "Speaker Select" << none << "---" << kLevelOrEdge << "On Edge";
        // Monitor Source Select is edge-only, so the stored Low (1) is rewritten to On Edge (2).
        // The word itself is kept.
        QTest::newRow("from the processor: edge-only function under Low")
            << word(1) << 1 << int(FromProcessor) << dec(word(12, 2)) << QStringList{w(SMD_ComProcGpiInTrig, kIn, 2)}
            << word(12, 2) << 2 << "Monitor Source Select" << eight << "3" << kEdgeOnly << "On Edge";
        QTest::newRow("from the processor: unassigned")
            << word(9, 3) << 3 << int(FromProcessor) << dec(0) << QStringList{} << 0 << 3 << "---" << none << "---"
            << kNoTrigger << "---";
    }
    void inputRow()
    {
        QFETCH(int, storedWord);
        QFETCH(int, storedTrigger);
        QFETCH(int, action);
        QFETCH(QString, entry);
        QFETCH(QStringList, expectedWrites);
        QFETCH(int, word);
        QFETCH(int, trigger);
        QFETCH(QString, function);
        QFETCH(QStringList, parameters);
        QFETCH(QString, parameter);
        QFETCH(QStringList, triggers);
        QFETCH(QString, shownTrigger);
        usePage();
        // The stored values are confirmed before acting, so a failure points at the set-up rather
        // than the action.
        storeInput(kIn, storedWord, storedTrigger);
        QCOMPARE(m_api->stored(SMD_ComProcGpiInFunc, kIn, 0), storedWord);
        QCOMPARE(m_api->stored(SMD_ComProcGpiInTrig, kIn, 0), storedTrigger);
        // Drops the set-up writes, so expectedWrites holds only what the action causes.
        m_api->resetCounters();

        switch (action) {
        case PickFunction:
            pick(inFunction(kIn), entry);
            break;
        case PickParameter:
            pick(inParameter(kIn), entry);
            break;
        case PickTrigger:
            pick(inTrigger(kIn), entry);
            break;
        default:
            // The processor path: the word goes straight into the item, and the page must react to
            // that.
            m_api->deviceWrite(SMD_ComProcGpiInFunc, kIn, 0, entry.toInt());
            break;
        }
        QCOMPARE(writes(), expectedWrites);
        QCOMPARE(m_api->stored(SMD_ComProcGpiInFunc, kIn, 0), word);
        QCOMPARE(m_api->stored(SMD_ComProcGpiInTrig, kIn, 0), trigger);
        QCOMPARE(inFunction(kIn)->text(), function);
        QCOMPARE(inParameter(kIn)->textList(), parameters);
        QCOMPARE(inParameter(kIn)->text(), parameter);
        // A list of one entry, "---", means there is nothing to choose, so the pull-down must be
        // disabled.
        QCOMPARE(inParameter(kIn)->isEnabled(), parameters.size() > 1);
        QCOMPARE(inTrigger(kIn)->textList(), triggers);
        QCOMPARE(inTrigger(kIn)->text(), shownTrigger);
        QCOMPARE(inTrigger(kIn)->isEnabled(), triggers.size() > 1);
        // The neighbours are untouched.
        QCOMPARE(inFunction(kIn + 1)->text(), QStringLiteral("---"));
    }

    void outputRow_data()
    {
        QTest::addColumn<int>("storedWord");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("expectedWrites");
        QTest::addColumn<int>("word");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QStringList>("parameters");
        QTest::addColumn<QString>("parameter");
        const QStringList none{"---"};
        const QStringList eight = numbers(8);
        const QStringList letters{"A", "B", "C", "D"};
        auto dec = [](int value) { return QString::number(value); };

        // Fan Status is code 12 and has no parameters, so the stored index 3 is dropped and
        // word(12) is written.
        QTest::newRow("a function resets the parameter")
            << word(5, 3) << int(PickFunction) << "Fan Status" << QStringList{w(SMD_ComProcGpiOutFunc, kOut, word(12))}
            << word(12) << "Fan Status" << none << "---";
        QTest::newRow("Cough Status over Scene Recall Status 16: one write")
            << word(13, 15) << int(PickFunction) << "Cough Status"
            << QStringList{w(SMD_ComProcGpiOutFunc, kOut, word(5))} << word(5) << "Cough Status" << eight << "1";
        QTest::newRow("the function it has: nothing")
            << word(17, 6) << int(PickFunction) << "Cue Mute Status" << QStringList{} << word(17, 6)
            << "Cue Mute Status" << eight << "7";
        // Scene Recall Status (code 13) offers twenty parameters. Picking "20" writes index 19
        // with the same code.
        QTest::newRow("a parameter keeps the function")
            << word(13) << int(PickParameter) << "20" << QStringList{w(SMD_ComProcGpiOutFunc, kOut, word(13, 19))}
            << word(13, 19) << "Scene Recall Status" << numbers(20) << "20";
        QTest::newRow("from the processor: without parameters keeps its index")
            << word(8, 9) << int(FromProcessor) << dec(word(16, 4)) << QStringList{} << word(16, 4)
            << "Main Monitor Dim Status" << none << "---";
        // Talkback Destination Status (code 1) has eight parameters. Index 9 clamps to 7, shown as
        // "8".
        QTest::newRow("from the processor: parameter 10 of 8, clamp changes what shows")
            << word(1) << int(FromProcessor) << dec(word(1, 9))
            << QStringList{w(SMD_ComProcGpiOutFunc, kOut, word(1, 7))} << word(1, 7) << "Talkback Destination Status"
            << eight << "8";
        // Code 30 is beyond the 21 entries, so it clamps to word(20), Speaker Select Status, whose
        // parameters are A to D.
        QTest::newRow("from the processor: code 30, clamp changes what shows")
            << word(1) << int(FromProcessor) << dec(word(30, 2))
            << QStringList{w(SMD_ComProcGpiOutFunc, kOut, word(20))} << word(20) << "Speaker Select Status" << letters
            << "A";
        QTest::newRow("from the processor: code 30, already showing the last")
            << word(20, 3) << int(FromProcessor) << dec(word(30, 2)) << QStringList{} << word(30, 2)
            << "Speaker Select Status" << none << "---";
    }
    void outputRow()
    {
        QFETCH(int, storedWord);
        QFETCH(int, action);
        QFETCH(QString, entry);
        QFETCH(QStringList, expectedWrites);
        QFETCH(int, word);
        QFETCH(QString, function);
        QFETCH(QStringList, parameters);
        QFETCH(QString, parameter);
        usePage();
        // Outputs have no trigger, so the word is written directly and no order of writes is
        // needed.
        m_api->deviceWrite(SMD_ComProcGpiOutFunc, kOut, 0, storedWord);
        QCOMPARE(m_api->stored(SMD_ComProcGpiOutFunc, kOut, 0), storedWord);
        m_api->resetCounters();

        if (action == PickFunction)
            pick(outFunction(kOut), entry);
        else if (action == PickParameter)
            pick(outParameter(kOut), entry);
        else
            m_api->deviceWrite(SMD_ComProcGpiOutFunc, kOut, 0, entry.toInt());
        QCOMPARE(writes(), expectedWrites);
        QCOMPARE(m_api->stored(SMD_ComProcGpiOutFunc, kOut, 0), word);
        QCOMPARE(outFunction(kOut)->text(), function);
        QCOMPARE(outParameter(kOut)->textList(), parameters);
        QCOMPARE(outParameter(kOut)->text(), parameter);
        QCOMPARE(outParameter(kOut)->isEnabled(), parameters.size() > 1);
    }

    void workerThreadNotificationReachesTheRow()
    {
        usePage();
        // Row 5's trigger goes first, while its function is still 0, as in storeInput, so Off Edge
        // lands on an unassigned row. Cue Mute then accepts it without a normalising write.
        std::thread worker([this] {
            m_api->deviceWrite(SMD_ComProcGpiInTrig, 5, 0, 3);
            m_api->deviceWrite(SMD_ComProcGpiInFunc, 5, 0, word(9, 3));
            m_api->deviceWrite(SMD_ComProcGpiOutFunc, 2, 0, word(13, 4));
        });
        worker.join();
        // The worker has finished, but the rows still show "---": its notifications only reach the
        // rows when the GUI thread's event loop runs.
        QCOMPARE(inFunction(5)->text(), QStringLiteral("---"));
        QCOMPARE(outFunction(2)->text(), QStringLiteral("---"));
        // The macro runs the event loop until the queued updates land or kTestWait passes. Cue
        // Mute index 3 shows "4", and Scene Recall Status index 4 shows "5".
        QTRY_COMPARE_WITH_TIMEOUT(inFunction(5)->text(), QStringLiteral("Cue Mute"), kTestWait);
        QCOMPARE(inParameter(5)->text(), QStringLiteral("4"));
        QCOMPARE(inTrigger(5)->text(), QStringLiteral("Off Edge"));
        QVERIFY(inTrigger(5)->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(outFunction(2)->text(), QStringLiteral("Scene Recall Status"), kTestWait);
        QCOMPARE(outParameter(2)->text(), QStringLiteral("5"));
        // Displaying the processor's values must not echo any writes back.
        QCOMPARE(writes(), QStringList{});
    }

    // A right-button drag down one column and a choice from the menu.
    void range_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("end");
        QTest::addColumn<QList<int>>("dimmed");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("menuRow"); // the row the menu opens below
        QTest::addColumn<QString>("choice");
        // When true, the menu hook rewrites row 9's function while the menu is open.
        QTest::addColumn<bool>("changeRow9"); // the processor makes row 9 Cough Mute while the menu is open
        QTest::addColumn<QStringList>("expectedWrites");

        // Rows whose trigger type is not edge-only (all but 7 and 9), dimmed for a drag anchored
        // on an edge-only trigger. notLevel is the same for level rows, all but 6 and 10.
        const QList<int> notEdge{0, 1, 2, 3, 4, 5, 6, 8, 10, 11, 12, 13, 14, 15};
        const QList<int> notLevel{0, 1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 13, 14, 15};
        // Rows 6..10: Cough Mute, Scene Recall "3", ---, Snapshot Recall "2", Cue Mute "5".
        QTest::newRow("input functions down, Cue Mute kept where it is")
            << int(InFunction) << 6 << 10 << QList<int>{} << kInFunctions << 6 << "Cue Mute" << false
            << QStringList{w(SMD_ComProcGpiInFunc, 6, word(9)), w(SMD_ComProcGpiInFunc, 7, word(9)),
                           w(SMD_ComProcGpiInFunc, 8, word(9)), w(SMD_ComProcGpiInFunc, 9, word(9))};
        // The menu opens below row 8, the topmost row, although the drag started at 10. Under
        // edge-only Monitor Source Select, row 8's High and row 10's Low become On Edge, and row
        // 9's Off Edge stays.
        QTest::newRow("input functions up, level to edge-only normalises the triggers")
            << int(InFunction) << 10 << 8 << QList<int>{} << kInFunctions << 8 << "Monitor Source Select" << false
            << QStringList{w(SMD_ComProcGpiInFunc, 8, word(12)), w(SMD_ComProcGpiInTrig, 8, 2),
                           w(SMD_ComProcGpiInFunc, 9, word(12)), w(SMD_ComProcGpiInFunc, 10, word(12)),
                           w(SMD_ComProcGpiInTrig, 10, 2)};
        // Only rows 7 and 9 share the anchor's type. Row 9 already shows Off Edge, so only row 7
        // is written.
        QTest::newRow("edge-only triggers across other types")
            << int(InTrigger) << 7 << 10 << notEdge << kEdgeOnly << 7 << "Off Edge" << false
            << QStringList{w(SMD_ComProcGpiInTrig, 7, 3)};
        // Over rows 5 to 10, only level rows 6 and 10 take the choice. The menu is placed below
        // row 6, the first level row from the top, not the top row 5.
        QTest::newRow("level triggers upwards, menu below the first level row")
            << int(InTrigger) << 10 << 5 << notLevel << kLevelOrEdge << 6 << "On Edge" << false
            << QStringList{w(SMD_ComProcGpiInTrig, 6, 2), w(SMD_ComProcGpiInTrig, 10, 2)};
        // Row 9 becomes Cough Mute, a level function, while the menu is open, and it gets no
        // trigger write. Row 7 is written as usual.
        QTest::newRow("a row that changes type while the menu is open is skipped")
            << int(InTrigger) << 7 << 9 << notEdge << kEdgeOnly << 7 << "Off Edge" << true
            << QStringList{w(SMD_ComProcGpiInTrig, 7, 3)};
        // An empty entries list means the menu must match the output function list. "System Alarm"
        // is code 9, and row 2 already holds word(9, 0), so only rows 1 and 3 are written.
        QTest::newRow("output functions")
            << int(OutFunction) << 1 << 3 << QList<int>{} << QStringList() << 1 << "System Alarm" << false
            << QStringList{w(SMD_ComProcGpiOutFunc, 1, word(9)), w(SMD_ComProcGpiOutFunc, 3, word(9))};
        // Row 7 was set to Pulse in range(), so rows 6, 8 and 9 are written.
        QTest::newRow("behaviours upwards")
            << int(OutBehavior) << 9 << 6 << QList<int>{} << QStringList{"Make", "Break", "Pulse"} << 6 << "Pulse"
            << false
            << QStringList{w(SMD_ComProcGpiOutBehave, 6, 2), w(SMD_ComProcGpiOutBehave, 8, 2),
                           w(SMD_ComProcGpiOutBehave, 9, 2)};
    }
    void range()
    {
        QFETCH(int, column);
        QFETCH(int, anchor);
        QFETCH(int, end);
        QFETCH(QList<int>, dimmed);
        QFETCH(QStringList, entries);
        QFETCH(int, menuRow);
        QFETCH(QString, choice);
        QFETCH(bool, changeRow9);
        QFETCH(QStringList, expectedWrites);
        usePage();
        // Besides the mixed inputs, output row 2 and behaviour row 7 are given values, so the
        // output cases can show a row that already holds the choice.
        storeMixedTriggerTypes();
        m_api->deviceWrite(SMD_ComProcGpiOutFunc, 2, 0, word(9, 0));
        m_api->deviceWrite(SMD_ComProcGpiOutBehave, 7, 0, 2);
        m_api->resetCounters();

        // The right press on the anchor starts the range. The selection state and focus are then
        // checked before any move.
        QTest::mousePress(handle(), Qt::RightButton, Qt::NoModifier, at(columnPullDown(column, anchor)));
        QCOMPARE(m_page->selectColumn(), column);
        QCOMPARE(m_page->anchorRow(), anchor);
        QVERIFY(m_page->hasFocus());
        QCOMPARE(dimmedTriggers(), dimmed);
        // Through the rows between, to the last one.
        const int step = end > anchor ? 1 : -1;
        // Visits every row between anchor and end, one move per row, in the drag's direction. For
        // anchor 10 and end 5, that is 9, 8, 7, 6, 5.
        for (int row = anchor + step; row != end + step; row += step)
            QTest::mouseMove(handle(), at(columnPullDown(column, row), QPoint(3, 2)));
        QCOMPARE(m_page->currentRow(), end);
        QCOMPARE(dimmedTriggers(), dimmed);

        // The white frame around the range, in the margin of the pull-downs.
        const QRect first = columnPullDown(column, std::min(anchor, end))->geometry();
        const QRect last = columnPullDown(column, std::max(anchor, end))->geometry();
        const QImage shot = m_page->grab().toImage();
        // The frame is drawn one pixel outside the buttons: above-left of the first, below-right
        // of the last, and on the left edge halfway down the range.
        QCOMPARE(shot.pixelColor(first.topLeft() - QPoint(1, 1)), QColor(255, 255, 255));
        QCOMPARE(shot.pixelColor(last.bottomRight() + QPoint(1, 1)), QColor(255, 255, 255));
        QCOMPARE(shot.pixelColor(first.left() - 1, (first.top() + last.bottom()) / 2), QColor(255, 255, 255));

        // The hook runs while the menu is open, so a processor change in it lands between the menu
        // appearing and the choice being applied.
        MenuAnswer answer({choice}, [&](QMenu*) {
            if (changeRow9)
                m_api->deviceWrite(SMD_ComProcGpiInFunc, 9, 0, word(1));
        });
        // Releasing the right button over the last row opens the range's menu, which MenuAnswer
        // answers with `choice`.
        QTest::mouseRelease(handle(), Qt::RightButton, Qt::NoModifier, at(columnPullDown(column, end), QPoint(3, 2)));
        QVERIFY(answer.shown.opened);
        if (!entries.isEmpty())
            QCOMPARE(answer.shown.top, entries);
        else
            QCOMPARE(answer.shown.top, outFunction(0)->textList());
        // No entry in the range menu carries a check mark.
        QVERIFY(answer.shown.checked.isEmpty());
        PullDownButtonController* below = columnPullDown(column, menuRow);
        // The menu's top-left should be the bottom-left of menuRow's pull-down, in global
        // coordinates.
        const QPoint corner = below->mapToGlobal(QPoint(0, below->height()));
        QCOMPARE(answer.shown.position.x(), corner.x());
        // A long menu is moved up to fit the small offscreen screen.
        if (answer.shown.top.size() <= 4)
            QCOMPARE(answer.shown.position.y(), corner.y());
        QCOMPARE(answer.shown.font.toString(), below->font().toString());

        // After the choice, the writes must match. The range must be cleared, every trigger back
        // to its form colours, and the frame gone.
        QCOMPARE(writes(), expectedWrites);
        QVERIFY(idle());
        QVERIFY(triggerPalettesNormal());
        const QImage after = m_page->grab().toImage();
        // The pixel where the white frame was is back to the colour it has when no range is shown.
        QCOMPARE(after.pixelColor(first.topLeft() - QPoint(1, 1)), QColor(135, 136, 136));
    }

    // Drags that end without a menu, or whose menu is dismissed: nothing is
    // written and nothing stays selected or dimmed, also when the processor
    // disabled the anchor during the drag.
    void rangeEndsWithoutChoice_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("disableAnchor");
        QTest::addColumn<bool>("menu");
        // Eight endings. Each one except "dismiss the menu" and "right click" also gets a variant
        // with the anchor disabled during the drag, giving 14 rows.
        const QStringList endings{"release on the anchor", "release over a parameter", "release over the page",
                                  "release over the function column", "dismiss the menu", "left press",
                                  "interrupted", "right click"};
        for (const QString& ending : endings) {
            // Only releasing over another row of the column opens a menu, and the empty answer
            // then closes it without a choice.
            const bool menu = ending == QLatin1String("dismiss the menu");
            QTest::newRow(qPrintable(ending)) << ending << false << menu;
            if (!menu && ending != QLatin1String("right click"))
                QTest::newRow(qPrintable(ending + QStringLiteral(", anchor disabled meanwhile"))) << ending << true
                                                                                                    << false;
        }
    }
    void rangeEndsWithoutChoice()
    {
        QFETCH(QString, ending);
        QFETCH(bool, disableAnchor);
        QFETCH(bool, menu);
        usePage();
        storeMixedTriggerTypes();
        m_api->resetCounters();
        // Row 7 holds Scene Recall with an edge-only trigger, so rows of other types are dimmed as
        // soon as the press lands.
        const int anchor = 7;

        QTest::mousePress(handle(), Qt::RightButton, Qt::NoModifier, at(inTrigger(anchor)));
        QCOMPARE(m_page->selectColumn(), int(InTrigger));
        QVERIFY(!dimmedTriggers().isEmpty());
        // "right click" releases on the anchor with no move in between, so it never leaves its
        // starting row.
        if (ending != QLatin1String("right click")) {
            QTest::mouseMove(handle(), at(inTrigger(8)));
            QTest::mouseMove(handle(), at(inTrigger(9)));
        }
        if (disableAnchor) {
            // Unassigning row 7 disables its trigger pull-down. The drag must still follow the
            // mouse to row 10, and the counters are reset afterwards so the unassigning writes are
            // not counted.
            m_api->deviceWrite(SMD_ComProcGpiInFunc, anchor, 0, 0);
            QVERIFY(!inTrigger(anchor)->isEnabled());
            QTest::mouseMove(handle(), at(inTrigger(10)));
            QCOMPARE(m_page->currentRow(), 10);
            m_api->resetCounters();
        }
        // No entries, so no choice is made from any menu that opens.
        MenuAnswer answer({});
        if (ending == QLatin1String("release on the anchor")) {
            QTest::mouseMove(handle(), at(inTrigger(anchor)));
            QCOMPARE(m_page->currentRow(), anchor);
            QTest::mouseRelease(handle(), Qt::RightButton, Qt::NoModifier, at(inTrigger(anchor)));
        } else if (ending == QLatin1String("release over a parameter")) {
            QTest::mouseMove(handle(), at(inParameter(10)));
            // Moving off the selected column gives no current row.
            QCOMPARE(m_page->currentRow(), -1);
            QTest::mouseRelease(handle(), Qt::RightButton, Qt::NoModifier, at(inParameter(10)));
        } else if (ending == QLatin1String("release over the page")) {
            QTest::mouseMove(handle(), onPage(QPoint(800, 500)));
            QCOMPARE(m_page->currentRow(), -1);
            QTest::mouseRelease(handle(), Qt::RightButton, Qt::NoModifier, onPage(QPoint(800, 500)));
        } else if (ending == QLatin1String("release over the function column")) {
            QTest::mouseMove(handle(), at(inFunction(10)));
            QCOMPARE(m_page->currentRow(), -1);
            QTest::mouseRelease(handle(), Qt::RightButton, Qt::NoModifier, at(inFunction(10)));
        } else if (ending == QLatin1String("dismiss the menu")) {
            QTest::mouseRelease(handle(), Qt::RightButton, Qt::NoModifier, at(inTrigger(9)));
        } else if (ending == QLatin1String("left press")) {
            // The press reaches the anchor, the mouse grabber, as an ordinary press.
            QTest::mouseMove(handle(), at(inTrigger(anchor)));
            QTest::mousePress(handle(), Qt::LeftButton, Qt::NoModifier, at(inTrigger(anchor)));
            QVERIFY(idle());
            QVERIFY(triggerPalettesNormal());
            // The left press reaches the anchor as an ordinary press, which holds it down only if
            // the anchor is still enabled.
            QCOMPARE(inTrigger(anchor)->isDown(), !disableAnchor);
            // Released off the button: no click, so no menu of its own.
            QTest::mouseMove(handle(), at(inTrigger(9)));
            QTest::mouseRelease(handle(), Qt::RightButton, Qt::NoModifier, at(inTrigger(9)));
            QTest::mouseRelease(handle(), Qt::LeftButton, Qt::NoModifier, at(inTrigger(9)));
        } else if (ending == QLatin1String("interrupted")) {
            // The window's interrupted signal must end the drag at once, before any release
            // arrives.
            emit m_window->interrupted();
            QVERIFY(idle());
            QTest::mouseRelease(handle(), Qt::RightButton, Qt::NoModifier, at(inTrigger(9)));
        } else {
            QTest::mouseRelease(handle(), Qt::RightButton, Qt::NoModifier, at(inTrigger(anchor)));
        }
        // Lets any menu or update queued by the release happen before the checks.
        QCoreApplication::processEvents();
        QCOMPARE(answer.shown.opened, menu);
        QCOMPARE(writes(), QStringList{});
        QVERIFY(idle());
        QVERIFY(triggerPalettesNormal());
        // Row 9 keeps the Off Edge that storeMixedTriggerTypes gave it.
        QCOMPARE(inTrigger(9)->text(), QStringLiteral("Off Edge"));
    }

    void rightPressesThatStartNoRange_data()
    {
        QTest::addColumn<QString>("target");
        // Names are one-based: this is row 8, which is unassigned, so its trigger is disabled.
        QTest::newRow("disabled trigger of an unassigned input") << "m_pGPIIn9Trigger";
        // Row 7's Scene Recall parameter pull-down, a column that does not take ranges.
        QTest::newRow("input parameter") << "m_pGPIIn8Parameter";
        QTest::newRow("output parameter") << "m_pGPIOut1Parameter";
    }
    void rightPressesThatStartNoRange()
    {
        QFETCH(QString, target);
        usePage();
        storeMixedTriggerTypes();
        m_api->resetCounters();
        auto* button = m_page->findChild<PullDownButtonController*>(target);
        MenuAnswer answer({});
        QTest::mousePress(handle(), Qt::RightButton, Qt::NoModifier, at(button));
        // The press must leave the page idle. The move and release over a trigger that follow must
        // neither open a menu nor write.
        QVERIFY(idle());
        QTest::mouseMove(handle(), at(inTrigger(10)));
        QTest::mouseRelease(handle(), Qt::RightButton, Qt::NoModifier, at(inTrigger(10)));
        QCoreApplication::processEvents();
        QVERIFY(idle());
        QVERIFY(!answer.shown.opened);
        QVERIFY(triggerPalettesNormal());
        QCOMPARE(writes(), QStringList{});
    }
};

// QTEST_MAIN supplies main() for the test class. The generated moc file is included after it
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestGPISettingsTab)
#include "tst_GPISettingsTab.moc"
