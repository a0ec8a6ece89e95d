// The Monitor Matrix page in a real window over the real parameter API and its
// scene library, with a recording sink in the processor's place: a pick is
// written only within its channel budget (inputs and outputs apart, 32 or 16
// channels by sample rate) and after the snapshot question; a refusal or a
// cancelled question leaves memory, processor and pull-down as they were;
// the lists follow the sample rate; a change made elsewhere, from a worker
// thread too, only shows, without a box or a write, also when the list of
// the rate cannot show it; the page is disabled while online; the form holds
// its 70 widgets with their classes, lists and look.
#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QtTest>

#include <functional>
#include <memory>
#include <set>
#include <thread>

#include "Controls/PullDownButtonController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "MenuAnswer.h"
#include "MessageBoxCatcher.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/SceneManager.h"
#include "RDQ4/SnapshotManager.h"
#include "RecordingSink.h"
#include "Settings/MonitorMatrixSettingsTab.h"
#include "SettingsPageSupport.h"
#include "TestWaits.h"

namespace {

// Object name of the button that opens the page; usePage hands it to reopenPage and
// openSceneSettingsPage.
const QString kTab = QStringLiteral("m_pMonitorMatrixButton");
// Text of the refusal box when a pick would push a budget past its limit; budget() compares what
// MessageBoxCatcher caught against it.
const QString kExceeded = QStringLiteral("Maximum number of channels exceeded.");
// Text of the question asked before a pick while snapshots are stored; the "\n" is part of the
// compared text.
const QString kQuestion = QStringLiteral("This operation will delete snapshots.\nContinue ?");

// The values index kKinds, so this order and the table's order must match.
enum Kind { MonitorSource, CueSource, MainMonitor, Cue, Sls };

// What the tests need to know about one kind of pull-down: the item it shows, how to find it, its
// list range at rates up to 3, and which budget it counts against.
struct KindInfo {
    const char* name;
    int item;
    const char* pullDown; // %1: the row number
    int minimum;          // also the value at or below which no budget is tested
    int maximum;
    // True puts the kind in the input budget; false puts it in the output budget.
    bool input;
};

// Indexed by Kind. Main monitor is the only kind with a minimum of 2, and its name pattern has no
// %1 because it has a single row.
const KindInfo kKinds[] = {
    {"monitor source", SMD_MonMtrxMainMonSourceFormat, "m_pMonitorSource%1Format", 0, 32, true},
    {"cue source", SMD_MonMtrxCueSourceFormat, "m_pCueSource%1Format", 0, 2, true},
    {"main monitor", SMD_MonMtrxMainMonOutFormat, "m_pMainMonitorFormat", 2, 32, false},
    {"cue", SMD_MonMtrxCueOutFormat, "m_pCue%1Format", 0, 2, false},
    {"studio speaker", SMD_MonMtrxSlsOutFormat, "m_pSls%1Format", 0, 2, false},
};

// One instance of an item within a budget, with the range that fillBudget may spread a sum over.
struct Member {
    int item, x, minimum, maximum;
};

// The members of one budget, in the order the page sums them.
QList<Member> budgetMembers(bool input)
{
    // Inputs are monitor and cue sources; outputs are main monitor, cue and studio speaker.
    const QList<int> kinds = input ? QList<int>{MonitorSource, CueSource} : QList<int>{MainMonitor, Cue, Sls};
    QList<Member> members;
    for (int kind : kinds) {
        const KindInfo& info = kKinds[kind];
        // Main monitor has one instance and every other kind has eight. That gives 16 input
        // members (at most 8*32+8*2 = 272) and 17 output members (at most 32+16+16 = 64).
        for (int x = 0; x < (kind == MainMonitor ? 1 : 8); ++x)
            members << Member{info.item, x, info.minimum, info.maximum};
    }
    return members;
}

// Inclusive range as strings, the way the pull-down lists read. For example, counts(2, 4) gives
// {"2","3","4"}, and first > last gives an empty list.
QStringList counts(int first, int last)
{
    QStringList list;
    for (int n = first; n <= last; ++n)
        list << QString::number(n);
    return list;
}

// Rates above 3 allow 16 channels per budget, and 0 to 3 allow 32. For example, limitAt(4) = 16
// and limitAt(1) = 32. The same number is the top entry of the monitor source and main monitor
// lists (see lists()).
int limitAt(int rate)
{
    return rate > 3 ? 16 : 32;
}

} // namespace

// One window is kept across test functions where possible; each test starts from usePage, which
// reopens the page or builds a fresh window.
class TestMonitorMatrixSettingsTab : public SharedScenePageTest<MonitorMatrixSettingsTab> {
    Q_OBJECT

private:
    // Where the API sends what a processor would get; outlives the API.
    RecordingSink m_sink;

public:
    // Drops the window while m_sink still exists. usePage gives the API a pointer to m_sink, and
    // members are destroyed only after this body has run.
    ~TestMonitorMatrixSettingsTab() override { dropWindow(); }

private:
    // Settings > Scene > Monitor Matrix offline, the memory as a new API holds
    // it, no scene, no snapshot, nothing sent.
    void usePage()
    {
        // Reuses the open window when reopenPage succeeds, going offline first so the page is
        // enabled. Otherwise the old window is dropped and a new one is built below.
        if (!reopenPage(kTab, [this] {
                m_window->goOffline();
                return true;
            }))
            dropWindow();
        if (!m_window) {
            buildWindow();
            // The sink is attached before the page opens, so any write the page makes is recorded
            // rather than lost.
            m_api->setDeviceModel(&m_sink);
            openSceneSettingsPage(*m_window, kTab, m_page);
        }
        // These are the preconditions every test relies on: the page exists, it is editable, and
        // no snapshot is stored that would trigger the question.
        QVERIFY(m_page != nullptr);
        QVERIFY(m_page->isEnabled());
        QCOMPARE(snapshotCount(), 0);
        // Clears whatever opening the page sent, so counts start from the test's own actions.
        m_sink.clear();
    }

    // Builds the object name from the kind's pattern. For main monitor, x is ignored. Returns null
    // when no such child exists.
    PullDownButtonController* pullDown(int kind, int x) const
    {
        QString name = QString::fromLatin1(kKinds[kind].pullDown);
        if (kind != MainMonitor)
            name = name.arg(x + 1);
        return m_page->findChild<PullDownButtonController*>(name);
    }
    // Maps an item back to its kind. Returns null for an item outside kKinds.
    PullDownButtonController* pullDownOf(int item, int x) const
    {
        for (int kind = MonitorSource; kind <= Sls; ++kind)
            if (kKinds[kind].item == item)
                return pullDown(kind, x);
        return nullptr;
    }

    // A value stored the way a processor's report or a file is: observers
    // hear of it, nothing is sent.
    void local(int item, int x, int value) { QVERIFY(m_api->setValueLocal(item, x, 0, value)); }
    // Reads instance x with y 0, the same place local() writes.
    int stored(int item, int x) const { return m_api->getValue(item, x, 0); }

    // Every member of a budget but (item, x) set so that they sum to `sum`.
    void fillBudget(bool input, int item, int x, int sum)
    {
        QList<Member> others;
        for (const Member& m : budgetMembers(input))
            if (m.item != item || m.x != x)
                others << m;
        int left = sum;
        for (const Member& m : others)
            left -= m.minimum;
        // A sum below the other members' minimums cannot be reached; on outputs this happens when
        // main monitor's 2 is counted.
        QVERIFY2(left >= 0, "sum below the members' minimums");
        for (const Member& m : others) {
            const int extra = std::min(left, m.maximum - m.minimum);
            left -= extra;
            local(m.item, m.x, m.minimum + extra);
        }
        // Anything left over after every member reaches its maximum means the sum cannot be
        // reached.
        QVERIFY2(left == 0, "sum above the members' maximums");
    }

    // The user opens the pull-down and picks an entry from its menu.
    static void pick(PullDownButtonController* control, const QString& entry)
    {
        // MenuAnswer picks the entry in the next menu that opens, and the click opens the
        // pull-down's menu. opened proves a menu appeared; if it did not, the pick would silently
        // do nothing.
        MenuAnswer answer({entry});
        QTest::mouseClick(control, Qt::LeftButton);
        QVERIFY2(answer.shown.opened, qPrintable(entry));
    }

    // What was sent, as "item@x=value" lines.
    QStringList sent()
    {
        QStringList out;
        for (const RecordingSink::Sent& s : m_sink.sent())
            out << QStringLiteral("%1@%2.%3=%4").arg(s.address).arg(s.x).arg(s.y).arg(s.value);
        return out;
    }

    // Each call asks the scene manager for a new manager object; snapshotCount reads the count
    // through one.
    std::unique_ptr<ISnapshotManager> snapshots() { return m_api->getSceneManager()->snapshotManager(); }
    int snapshotCount() { return snapshots()->snapshotCount(); }

private slots:
    // Installed once for the whole run and restored in cleanupTestCase.
    void initTestCase() { QuietWindowMessages::install(); }
    void cleanupTestCase()
    {
        dropWindow();
        QuietWindowMessages::restore();
    }
    // Flushes queued events left by the test. After a failure, the window is dropped so the next
    // usePage builds a fresh one instead of inheriting a broken state.
    void cleanup()
    {
        QCoreApplication::processEvents();
        if (QTest::currentTestFailed())
            dropWindow();
    }

    // ---- form ----------------------------------------------------------------------

    void formHoldsItsWidgets()
    {
        // Checks the form as a new API shows it, before any value is changed.
        usePage();
        QCOMPARE(m_page->geometry(), QRect(0, 29, 1360, 663));
        QCOMPARE(m_page->objectName(), QStringLiteral("MonitorMatrixSettingsTab"));
        QCOMPARE(m_page->palette().color(QPalette::Window), QColor(0x87, 0x88, 0x88));
        QCOMPARE(m_page->palette().color(QPalette::WindowText), QColor(0x33, 0x33, 0x33));
        QVERIFY(m_page->autoFillBackground());
        QCOMPARE(m_page->windowTitle(), QString());

        // Direct children only: 2 bars, 2 headings, and 33 rows (8 each of four kinds plus main
        // monitor), each row a label and a pull-down. That is 2+2+66 = 70.
        const QList<QWidget*> form = m_page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(form.size(), 70);
        std::set<QString> names;
        for (QWidget* widget : form)
            names.insert(widget->objectName());
        // A set of 70 names out of 70 widgets means no two widgets share a name.
        QCOMPARE(int(names.size()), 70);

        // Returns null unless the child exists and its class name matches exactly, so a subclass
        // counts as a mismatch.
        auto widget = [this](const QString& name, const char* cls) {
            QWidget* found = m_page->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
            if (found == nullptr || QLatin1String(found->metaObject()->className()) != QLatin1String(cls))
                return static_cast<QWidget*>(nullptr);
            return found;
        };
        const struct {
            const char* name;
            QRect rect;
            QColor colour;
        } bars[] = {{"m_pMonitorMatrixInVerticalBar", {12, 59, 4, 322}, {0x33, 0xcc, 0x00}},
                    {"m_pMonitorMatrixOutVerticalBar", {194, 59, 4, 339}, {0xff, 0x99, 0x00}}};
        for (const auto& bar : bars) {
            QWidget* w = widget(QLatin1String(bar.name), "QWidget");
            QVERIFY2(w != nullptr, bar.name);
            QCOMPARE(w->geometry(), bar.rect);
            QCOMPARE(w->palette().color(QPalette::Window), bar.colour);
            QVERIFY(w->autoFillBackground());
        }
        const struct {
            const char* name;
            QRect rect;
            const char* text;
        } headings[] = {{"m_pMonitorMatrixInLabel", {25, 56, 141, 16}, "Monitor Matrix In"},
                        {"m_pMonitorMatrixOutLabel", {207, 56, 151, 16}, "Monitor Matrix Out"}};
        for (const auto& heading : headings) {
            auto* label = qobject_cast<QLabel*>(widget(QLatin1String(heading.name), "QLabel"));
            QVERIFY2(label != nullptr, heading.name);
            QCOMPARE(label->geometry(), heading.rect);
            QCOMPARE(label->text(), QLatin1String(heading.text));
            QVERIFY(label->font().bold());
            QCOMPARE(label->font().pixelSize(), EditorWindow::pixelSizeForPointSize(10));
            QVERIFY(!label->autoFillBackground());
        }

        struct Row {
            // k is the row's vertical slot in its column. Inputs use 0-7 for monitor sources and
            // 8-15 for cue sources. Outputs use 0 for main monitor, 1-8 for cues and 9-16 for
            // studio speakers.
            int kind, x, k;
            QString label;
        };
        QList<Row> rows;
        for (int x = 0; x < 8; ++x) {
            rows << Row{MonitorSource, x, x, QStringLiteral("m_pMonitorSource%1Label").arg(x + 1)};
            rows << Row{CueSource, x, 8 + x, QStringLiteral("m_pCueSource%1Label").arg(x + 1)};
            rows << Row{Cue, x, 1 + x, QStringLiteral("m_pCue%1Label").arg(x + 1)};
            rows << Row{Sls, x, 9 + x, QStringLiteral("m_pSls%1Label").arg(x + 1)};
        }
        rows << Row{MainMonitor, 0, 0, QStringLiteral("m_pMainMonitorLabel")};
        const char* const captions[] = {"Monitor Source %1", "Cue Source %1", "Main Monitor", "Cue %1",
                                        "Studio Speaker %1"};
        for (const Row& row : rows) {
            const KindInfo& info = kKinds[row.kind];
            // For example, Cue 3 (x = 2, k = 3) sits at left 199 and top 110+51 = 161, so its
            // pull-down rect is (303, 161, 53, 16).
            const int left = info.input ? 17 : 199;
            const int top = 110 + 17 * row.k;
            auto* label = qobject_cast<QLabel*>(widget(row.label, "QLabel"));
            QVERIFY2(label != nullptr, qPrintable(row.label));
            QCOMPARE(label->geometry(), QRect(left, top, 103, 16));
            QCOMPARE(label->text(), row.kind == MainMonitor ? QString::fromLatin1(captions[row.kind])
                                                            : QString::fromLatin1(captions[row.kind]).arg(row.x + 1));
            QCOMPARE(label->indent(), 5);
            QVERIFY(label->autoFillBackground());
            QCOMPARE(label->font().pixelSize(), EditorWindow::pixelSizeForPointSize(8));
            QCOMPARE(label->palette().color(QPalette::Window), QColor(0, 0, 0));
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0x99, 0x99, 0x99));

            PullDownButtonController* control = pullDown(row.kind, row.x);
            QVERIFY(control != nullptr);
            QCOMPARE(QLatin1String(control->metaObject()->className()), QLatin1String("PullDownButtonController"));
            QCOMPARE(control->parentWidget(), static_cast<QWidget*>(m_page));
            QCOMPARE(control->geometry(), QRect(left + 104, top, 53, 16));
            // Unbound: the page mirrors and writes the item itself.
            QCOMPARE(control->addressName(), QString());
            QVERIFY(!control->isCheckable());
            QCOMPARE(control->minimumValue(), info.minimum);
            QCOMPARE(control->maximumValue(), info.maximum);
            // The full list of the kind's range at the rate a new API holds.
            QCOMPARE(control->textList(), counts(info.minimum, info.maximum));
            QCOMPARE(control->textRightMargin(), 10);
            QCOMPARE(control->pixmaps().size(), QSize(53, 48));
            QVERIFY(control->autoFillBackground());
            QCOMPARE(control->font().pixelSize(), EditorWindow::pixelSizeForPointSize(8));
            QCOMPARE(control->palette().color(QPalette::Active, QPalette::Button), QColor(0x66, 0x66, 0x66));
            QCOMPARE(control->palette().color(QPalette::Active, QPalette::ButtonText), QColor(0xff, 0xff, 0xff));
            QCOMPARE(control->palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(0xcc, 0xcc, 0xcc));
            QCOMPARE(control->palette().color(QPalette::Active, QPalette::Highlight), QColor(0x01, 0x98, 0x75));
            // Shows its item.
            QCOMPARE(control->value(), stored(info.item, row.x));
        }
    }

    // Every enabled pull-down draws its chevron from the first row of its
    // strip, whichever entry it shows; a disabled one draws none.
    void chevron_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<QColor>("ink");
        QTest::newRow("offline") << false << QColor(0xcc, 0xcc, 0xcc);
        QTest::newRow("disabled while online") << true << QColor(0x66, 0x66, 0x66);
    }
    void chevron()
    {
        QFETCH(bool, online);
        QFETCH(QColor, ink);
        usePage();
        // Rate 1 gives a 32-channel budget, so the values below are accepted.
        local(SMD_DevFsInfo, 0, 1);
        // Later entries on most rows, the first entry on the others; within
        // both budgets (14 inputs, 18 outputs).
        for (int x = 0; x < 8; ++x)
            for (int item : {SMD_MonMtrxMainMonSourceFormat, SMD_MonMtrxCueSourceFormat, SMD_MonMtrxCueOutFormat,
                             SMD_MonMtrxSlsOutFormat})
                local(item, x, x % 3);
        local(SMD_MonMtrxMainMonOutFormat, 0, 4);
        // Values are set before going online, so the disabled controls already show later entries.
        if (online)
            m_window->setOnline(true);
        int later = 0;
        for (int kind = MonitorSource; kind <= Sls; ++kind) {
            for (int x = 0; x < (kind == MainMonitor ? 1 : 8); ++x) {
                PullDownButtonController* control = pullDown(kind, x);
                const QString row = control->objectName() + QLatin1Char('=') + control->text();
                QCOMPARE(control->isEnabled(), !online);
                // Five rows per eight-row kind have a nonzero value (x = 1, 2, 4, 5, 7), giving
                // 4*5 = 20, plus main monitor's 4 above its minimum of 2.
                later += control->value() > control->minimumValue();
                const QImage image = control->grab().toImage();
                // The tip of the chevron (columns 42-48, rows 6-9) and one of its arms.
                QVERIFY2(image.pixelColor(45, 9) == ink, qPrintable(row));
                QVERIFY2(image.pixelColor(42, 6) == ink, qPrintable(row));
                // Beside it, the face.
                QVERIFY2(image.pixelColor(45, 6) == QColor(0x66, 0x66, 0x66), qPrintable(row));
            }
        }
        // 21 proves later entries were really drawn, so the chevron check was not only made on
        // first entries.
        QCOMPARE(later, 21);
        // Going back offline keeps the window reusable by the next usePage.
        m_window->goOffline();
    }

    // ---- the budgets -----------------------------------------------------------------

    void budget_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("old");
        QTest::addColumn<int>("others");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("written");

        // The row of each kind and the step it is raised by.
        const int rowOf[] = {2, 7, 0, 0, 5};
        const int stepOf[] = {5, 2, 6, 2, 2};
        for (int kind = MonitorSource; kind <= Sls; ++kind) {
            const int x = rowOf[kind];
            const int v = stepOf[kind];
            // t is the kind's minimum. A pick at or down to it is never budget-checked.
            const int t = kKinds[kind].minimum;
            for (int rate : {1, 4}) {
                const int L = limitAt(rate);
                // others is the sum of the rest of the budget. For monitor source 3 at rate 1 (L =
                // 32, v = 5): raising 0→5 is written with others 26 (31) and 27 (32), and refused
                // with 28 (33). With others at 32 and old 5 (37 in all), dropping to 4 still
                // leaves 36, so it is refused, but dropping to 0 is written.
                const auto row = [&](const char* what, int old, int others, int value, bool written) {
                    QTest::addRow("%s %d, rate %d: %s", kKinds[kind].name, x + 1, rate, what)
                        << kind << x << rate << old << others << value << written;
                };
                row("raise below the limit", t, L - v - 1, v, true);
                row("raise to the limit", t, L - v, v, true);
                row("raise above the limit", t, L - v + 1, v, false);
                row("full budget, decrease", v, L - v, v - 1, true);
                row("full budget, down to the threshold", v, L - v, t, true);
                row("over budget, decrease", v, L, v - 1, false);
                row("over budget, down to the threshold", v, L, t, true);
            }
        }
    }
    void budget()
    {
        QFETCH(int, kind);
        QFETCH(int, x);
        QFETCH(int, rate);
        QFETCH(int, old);
        QFETCH(int, others);
        QFETCH(int, value);
        QFETCH(bool, written);
        usePage();
        const KindInfo& info = kKinds[kind];
        // The rate is set first, because it decides both the limit and the lists the pick chooses
        // from.
        local(SMD_DevFsInfo, 0, rate);
        fillBudget(info.input, info.item, x, others);
        local(info.item, x, old);
        // Drops the writes local() may have triggered, so only the pick's write is counted.
        m_sink.clear();
        PullDownButtonController* control = pullDown(kind, x);
        QCOMPARE(control->value(), old);

        // Answers any box with Ok. The only box expected is the refusal; no snapshot is stored, so
        // no question comes.
        MessageBoxCatcher boxes(QMessageBox::Ok);
        pick(control, QString::number(value));
        // Lets queued handling of the pick run before the results are read.
        QCoreApplication::processEvents();

        QCOMPARE(stored(info.item, x), written ? value : old);
        QCOMPARE(m_sink.count(info.item, x), written ? 1 : 0);
        // On a refusal the pull-down returns to the old value rather than keeping the picked
        // entry.
        QCOMPARE(control->value(), written ? value : old);
        QCOMPARE(control->text(), QString::number(written ? value : old));
        QCOMPARE(boxes.texts, written ? QStringList() : QStringList{kExceeded});
        if (!written) {
            // The refusal has an empty title and a critical icon.
            QCOMPARE(boxes.titles, QStringList{QString()});
            QCOMPARE(boxes.icons, QList<QMessageBox::Icon>{QMessageBox::Critical});
        }
    }

    // A full budget of one side never refuses a change on the other.
    void budgetsAreApart_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<bool>("inputsFull");
        QTest::newRow("inputs full, rate 1") << 1 << true;
        QTest::newRow("outputs full, rate 1") << 1 << false;
        QTest::newRow("inputs full, rate 4") << 4 << true;
        QTest::newRow("outputs full, rate 4") << 4 << false;
    }
    void budgetsAreApart()
    {
        QFETCH(int, rate);
        QFETCH(bool, inputsFull);
        usePage();
        const int L = limitAt(rate);
        local(SMD_DevFsInfo, 0, rate);
        // The full side holds the limit, the other nearly nothing.
        fillBudget(inputsFull, -1, -1, L);
        // The other side is left at its minimums: outputs with Sls 1 left out sum to 2 (main
        // monitor's minimum), and inputs with monitor source 1 left out sum to 0.
        fillBudget(!inputsFull, inputsFull ? SMD_MonMtrxSlsOutFormat : SMD_MonMtrxMainMonSourceFormat, 0,
                   inputsFull ? 2 : 0);
        const int item = inputsFull ? SMD_MonMtrxSlsOutFormat : SMD_MonMtrxMainMonSourceFormat;
        // The picked instance starts at 0. Picking 2 brings its side to 4 or 2, far under L, so
        // any refusal could only come from the full side.
        local(item, 0, 0);
        m_sink.clear();

        MessageBoxCatcher boxes(QMessageBox::Ok);
        pick(pullDownOf(item, 0), QStringLiteral("2"));
        QCoreApplication::processEvents();
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(stored(item, 0), 2);
        QCOMPARE(m_sink.count(item, 0), 1);
    }

    // ---- the snapshot question -------------------------------------------------------

    void snapshotQuestion_data()
    {
        QTest::addColumn<int>("snapshotsStored");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("written");
        QTest::newRow("no snapshot: no question") << 0 << QString() << true;
        QTest::newRow("OK") << 2 << QStringLiteral("ok") << true;
        QTest::newRow("Cancel") << 2 << QStringLiteral("cancel") << false;
        QTest::newRow("Escape") << 2 << QStringLiteral("escape") << false;
    }
    void snapshotQuestion()
    {
        QFETCH(int, snapshotsStored);
        QFETCH(QString, answer);
        QFETCH(bool, written);
        usePage();
        local(SMD_DevFsInfo, 0, 1);
        // Inputs total 2, so picking 6 later stays inside the 32-channel budget; only the question
        // can stop the write.
        fillBudget(true, SMD_MonMtrxMainMonSourceFormat, 0, 2);
        local(SMD_MonMtrxMainMonSourceFormat, 0, 2);
        SceneManager* scenes = m_api->getSceneManager();
        // A stored and copied scene gives hasCopiedScene something to lose when the pick is
        // written.
        QVERIFY(scenes->storeScene(0));
        QVERIFY(scenes->copyScene(0));
        // Snapshots go into slots 0 and 3 (slot * 3), not consecutive slots.
        for (int slot = 0; slot < snapshotsStored; ++slot)
            QVERIFY(snapshots()->storeSnapshot(slot * 3));
        QCOMPARE(snapshotCount(), snapshotsStored);
        QVERIFY(scenes->hasCopiedScene());
        m_sink.clear();

        // The Escape row also answers Ok, but its hook presses Escape instead, so a passing result
        // comes from Escape alone.
        MessageBoxCatcher boxes(answer == QLatin1String("cancel") ? QMessageBox::Cancel : QMessageBox::Ok);
        QStringList seen;
        QStringList titles;
        bool cancelIsDefault = false;
        bool escapeClosed = true;
        QMessageBox::StandardButtons buttons;
        QMessageBox* last = nullptr;
        // Records the box's text, title, default button and buttons. A box that reaches the hook a
        // second time was not closed by Escape.
        boxes.onBox = [&](QMessageBox* box) {
            if (box == last) {
                // Escape left it open: close it, so the test fails instead of hanging.
                escapeClosed = false;
                box->reject();
                return false;
            }
            last = box;
            seen << box->text();
            titles << box->windowTitle();
            // A default of Cancel means pressing Return does not delete snapshots.
            cancelIsDefault = box->defaultButton() == box->button(QMessageBox::Cancel);
            buttons = box->standardButtons();
            if (answer == QLatin1String("escape")) {
                QTest::keyClick(box, Qt::Key_Escape);
                return false;
            }
            return true;
        };
        PullDownButtonController* control = pullDown(MonitorSource, 0);
        pick(control, QStringLiteral("6"));
        QCoreApplication::processEvents();

        if (snapshotsStored == 0) {
            QCOMPARE(seen, QStringList());
        } else {
            QCOMPARE(seen, QStringList{kQuestion});
            QCOMPARE(titles, QStringList{QString()});
            QVERIFY(cancelIsDefault);
            QCOMPARE(buttons, QMessageBox::Ok | QMessageBox::Cancel);
            QVERIFY(escapeClosed);
        }
        // Written only after OK, or when no snapshot made a question necessary.
        QCOMPARE(stored(SMD_MonMtrxMainMonSourceFormat, 0), written ? 6 : 2);
        QCOMPARE(m_sink.count(SMD_MonMtrxMainMonSourceFormat, 0), written ? 1 : 0);
        QCOMPARE(control->value(), written ? 6 : 2);
        // Accepting deletes every stored snapshot and drops the copied scene. Cancel or Escape
        // keeps both, and even a write with no question drops the copied scene.
        QCOMPARE(snapshotCount(), written ? 0 : snapshotsStored);
        QCOMPARE(scenes->hasCopiedScene(), !written);
    }

    // ---- lists -------------------------------------------------------------------------

    void lists_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("limit");
        for (int rate = 0; rate <= 5; ++rate)
            QTest::addRow("rate %d", rate) << (rate > 3 ? 1 : 4) << rate << limitAt(rate);
    }
    // The lists of a rate, rebuilt when item 177 changes to it.
    void lists()
    {
        QFETCH(int, from);
        QFETCH(int, rate);
        QFETCH(int, limit);
        usePage();
        local(SMD_DevFsInfo, 0, from);
        // Confirms the starting list, so the check after the change cannot pass on lists that were
        // never switched.
        QCOMPARE(pullDown(MonitorSource, 0)->textList().size(), limitAt(from) + 1);
        local(SMD_DevFsInfo, 0, rate);
        for (int x = 0; x < 8; ++x) {
            QCOMPARE(pullDown(MonitorSource, x)->textList(), counts(0, limit));
            QCOMPARE(pullDown(MonitorSource, x)->maximumValue(), limit);
            QCOMPARE(pullDown(CueSource, x)->textList(), counts(0, 2));
            QCOMPARE(pullDown(Cue, x)->textList(), counts(0, 2));
            QCOMPARE(pullDown(Sls, x)->textList(), counts(0, 2));
        }
        QCOMPARE(pullDown(MainMonitor, 0)->textList(), counts(2, limit));
        // Main monitor starts at 2, so it has limit - 1 entries: 31 at rate 1 and 15 at rate 4.
        QCOMPARE(pullDown(MainMonitor, 0)->textList().size(), limit - 1);
        QCOMPARE(pullDown(MainMonitor, 0)->maximumValue(), limit);
        // Rebuilding the lists writes nothing to the processor.
        QCOMPARE(sent(), QStringList());
    }

    // ---- changes made elsewhere ------------------------------------------------------

    // Values from a worker thread, over budget too, reach the pull-downs on the
    // GUI thread; nothing is asked, refused or written back.
    void workerThreadChangesOnlyShow()
    {
        usePage();
        local(SMD_DevFsInfo, 0, 1);
        MessageBoxCatcher boxes(QMessageBox::Ok);
        m_sink.clear();
        // Only the worker writes ok until join(), and it is read only after join.
        bool ok = true;
        std::thread worker([&] {
            // Monitor sources 32+7 = 39 and outputs 30+2+2 = 34 are both over the 32-channel
            // budget at rate 1, so a check on these values would have refused them.
            ok = m_api->setValueLocal(SMD_MonMtrxMainMonSourceFormat, 0, 0, 32) && ok;
            ok = m_api->setValueLocal(SMD_MonMtrxMainMonSourceFormat, 4, 0, 7) && ok;
            ok = m_api->setValueLocal(SMD_MonMtrxCueSourceFormat, 7, 0, 2) && ok;
            ok = m_api->setValueLocal(SMD_MonMtrxMainMonOutFormat, 0, 0, 30) && ok;
            ok = m_api->setValueLocal(SMD_MonMtrxSlsOutFormat, 7, 0, 2) && ok;
            ok = m_api->setValueLocal(SMD_MonMtrxCueOutFormat, 3, 0, 2) && ok;
        });
        worker.join();
        QVERIFY(ok);
        // Waits for the last value the worker set; the direct checks below rely on the earlier
        // values having arrived before it.
        QTRY_COMPARE_WITH_TIMEOUT(pullDown(Cue, 3)->value(), 2, kTestWait);
        QCOMPARE(pullDown(MonitorSource, 0)->value(), 32);
        QCOMPARE(pullDown(MonitorSource, 4)->value(), 7);
        QCOMPARE(pullDown(CueSource, 7)->value(), 2);
        QCOMPARE(pullDown(MainMonitor, 0)->value(), 30);
        QCOMPARE(pullDown(Sls, 7)->value(), 2);
        QCoreApplication::processEvents();
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(sent(), QStringList());
        QCOMPARE(stored(SMD_MonMtrxMainMonSourceFormat, 0), 32);
        QCOMPARE(stored(SMD_MonMtrxMainMonOutFormat, 0), 30);

        // Instances the page does not show change nothing.
        m_page->updateValue(SMD_MonMtrxMainMonSourceFormat, 8, 0);
        m_page->updateValue(SMD_MonMtrxMainMonOutFormat, 1, 0);
        QCOMPARE(pullDown(MainMonitor, 0)->value(), 30);
        QCOMPARE(boxes.texts, QStringList());
    }

    // A value beyond the list of the rate shows as its last entry and stays
    // in memory as it is; it shows in full once the rate gives the list back.
    void valueBeyondTheListStays()
    {
        usePage();
        // Rate 4 cuts both lists to 16 entries.
        local(SMD_DevFsInfo, 0, 4);
        // Inputs start at 0, so the 20 below is the only input value.
        fillBudget(true, -1, -1, 0);
        MessageBoxCatcher boxes(QMessageBox::Ok);
        m_sink.clear();
        std::thread worker([this] {
            m_api->setValueLocal(SMD_MonMtrxMainMonSourceFormat, 0, 0, 20);
            m_api->setValueLocal(SMD_MonMtrxMainMonOutFormat, 0, 0, 24);
        });
        worker.join();
        // 24 and 20 are beyond the 16-entry lists, so both show the last entry, "16". The stored
        // values are checked below.
        QTRY_COMPARE_WITH_TIMEOUT(pullDown(MainMonitor, 0)->text(), QStringLiteral("16"), kTestWait);
        QTRY_COMPARE_WITH_TIMEOUT(pullDown(MonitorSource, 0)->text(), QStringLiteral("16"), kTestWait);
        QCoreApplication::processEvents();
        QCOMPARE(stored(SMD_MonMtrxMainMonSourceFormat, 0), 20);
        QCOMPARE(stored(SMD_MonMtrxMainMonOutFormat, 0), 24);
        QCOMPARE(sent(), QStringList());
        QCOMPARE(boxes.texts, QStringList());

        // A pick on it that the user takes back: put back, still not written,
        // and asked once.
        QVERIFY(snapshots()->storeSnapshot(0));
        m_sink.clear(); // storing sent the recent snapshot

        // The stored snapshot makes the pick ask; Cancel takes the pick back.
        boxes.setAnswer(QMessageBox::Cancel);
        pick(pullDown(MonitorSource, 0), QStringLiteral("3"));
        QCoreApplication::processEvents();
        QCOMPARE(boxes.texts, QStringList{kQuestion});
        QCOMPARE(stored(SMD_MonMtrxMainMonSourceFormat, 0), 20);
        // Taken back, the pull-down shows its clamped "16" again, not the "3" the user picked.
        QCOMPARE(pullDown(MonitorSource, 0)->text(), QStringLiteral("16"));
        QCOMPARE(sent(), QStringList());
        QCOMPARE(snapshotCount(), 1);

        // Rate 1 gives 32-entry lists, so the stored 20 and 24 fit and show as they are.
        local(SMD_DevFsInfo, 0, 1);
        QCOMPARE(pullDown(MonitorSource, 0)->text(), QStringLiteral("20"));
        QCOMPARE(pullDown(MainMonitor, 0)->text(), QStringLiteral("24"));
        QCOMPARE(stored(SMD_MonMtrxMainMonSourceFormat, 0), 20);
        QCOMPARE(sent(), QStringList());
    }

    // ---- online ------------------------------------------------------------------------

    void onlineDisablesThePage_data()
    {
        QTest::addColumn<bool>("linkLost");
        QTest::newRow("going offline") << false;
        QTest::newRow("link lost") << true;
    }
    void onlineDisablesThePage()
    {
        QFETCH(bool, linkLost);
        usePage();
        // Going online disables the page and every pull-down on it.
        m_window->setOnline(true);
        QVERIFY(!m_page->isEnabled());
        for (int kind = MonitorSource; kind <= Sls; ++kind)
            QVERIFY(!pullDown(kind, 0)->isEnabled());
        if (linkLost) {
            // A lost link raises one box, which is answered Ok. It may arrive after setOnline
            // returns, hence the wait.
            MessageBoxCatcher boxes(QMessageBox::Ok);
            m_window->setOnline(false);
            QTRY_COMPARE_WITH_TIMEOUT(boxes.texts.size(), 1, kTestWait);
        } else {
            m_window->goOffline();
        }
        QVERIFY(m_page->isEnabled());
        for (int kind = MonitorSource; kind <= Sls; ++kind)
            QVERIFY(pullDown(kind, 7 * (kind != MainMonitor))->isEnabled());
    }
};

// Builds the QApplication the window needs and runs every private slot in declaration order.
QTEST_MAIN(TestMonitorMatrixSettingsTab)
#include "tst_MonitorMatrixSettingsTab.moc"
