// Insert-send destinations: the search order and the rate's limits, the
// destination menu with its lock, conflict and busy checks and the order of
// its writes, a locked port holding a stale send, and the captions of every
// source button (labels as user text).
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <functional>

#include "AttachedProcessor.h"
#include "Controls/AbstractMenuModule.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "FakeMemAPI.h"
#include "MenuAnswer.h"
#include "ParameterMemory/SmdItems.h"
#include "RoutingFixture.h"
#include "TestWaits.h"

using M = AbstractMenuModule;
using Write = FakeMemAPI::Write;
using Set = std::function<void(QAbstractButton*, IMemAPI*)>;
// Registering both types with the meta-type system lets them serve as QTest::addColumn/QFETCH
// column types in the data-driven tests below.
Q_DECLARE_METATYPE(FakeMemAPI::Write)
Q_DECLARE_METATYPE(Set)

namespace {

// Answers each message box as it opens and keeps what it showed.
class BoxAnswer : public QObject {
public:
    // A snapshot of one box, taken before it is answered, because the box closes as soon as a
    // button is clicked or it is rejected.
    struct Box {
        QString text;
        Qt::TextFormat format;
        QMessageBox::Icon icon;
        QWidget* parent;
        QMessageBox::StandardButton defaultButton;
    };

    // The timer starts polling at once, so a BoxAnswer must exist before the call that opens
    // boxes; while a modal box runs its own event loop, the timer still fires and answers it.
    explicit BoxAnswer(QMessageBox::StandardButton answer)
        : m_answer(answer)
    {
        // Ticks that find no modal message box do nothing, so the timer can keep running across
        // menus and idle moments of a test.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            // A box with no default button records NoButton, so the Cancel-default check in
            // destinationMenu fails rather than passing by accident.
            QPushButton* def = box->defaultButton();
            boxes.push_back({box->text(), box->textFormat(), box->icon(), box->parentWidget(),
                             def != nullptr ? box->standardButton(def) : QMessageBox::NoButton});
            // When the box lacks the wanted button, it is rejected instead. For example, with a
            // Cancel answer, an Ok-only "is locked." warning still closes and the test is not left
            // waiting.
            QAbstractButton* button = box->button(m_answer);
            if (button != nullptr)
                button->click();
            else
                box->reject();
        });
        // Poll every 5 ms; each opened box is recorded once, because it is gone after the click or
        // reject.
        m_timer.start(5);
    }
    // Texts come back in the order the boxes opened, so a test can check both which messages
    // appeared and their order.
    QStringList texts() const
    {
        QStringList list;
        for (const Box& b : boxes)
            list << b.text;
        return list;
    }

    // Public, so tests can check each box's icon, parent, text format and default button, not only
    // its text.
    QVector<Box> boxes;

private:
    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
};

// The refusal expected while m_window is between synchronizeEnter and synchronizeComplete.
const QString kSync = QStringLiteral("This process could not be executed because the devices are in sync.");

} // namespace

class TestInsertSends : public QObject {
    Q_OBJECT

private:
    // m_api and m_window are shared by every test; prepare resets the fake's state at the start of
    // each case.
    EditorTestEnvironment m_env;
    FakeMemAPI m_api;
    // Built once in initTestCase on m_api and reset in cleanupTestCase; every expected box parent
    // is compared with it.
    std::unique_ptr<EditorWindow> m_window;
    // The shown page that the menu opens from. m_button is a child of it, so the page owns the
    // button.
    QWidget m_page;
    QPushButton* m_button = nullptr;

    // Selects the rate index through SMD_DevFsInfo, then seeds routing values. resetCounters comes
    // last so the seeding itself is not counted: the empty expected-write lists depend on
    // m_api.writes() holding only what the code under test wrote.
    void prepare(int index, const QVector<Write>& values)
    {
        m_api.initialize();
        m_api.setValue(SMD_DevFsInfo, 0, 0, index);
        for (const Write& v : values)
            m_api.setValue(v.address, v.x, v.y, v.value);
        m_api.resetCounters();
    }

private slots:
    // Routing items are defined before the window is built on m_api. The page must be exposed so
    // the menu can open at a visible button; hiddenButtonOpensNothing depends on that visibility.
    void initTestCase()
    {
        defineRoutingItems(m_api);
        m_window = std::make_unique<EditorWindow>(&m_api, nullptr);
        m_page.setGeometry(60, 60, 300, 100);
        m_button = new QPushButton(QStringLiteral("---"), &m_page);
        m_button->setGeometry(10, 10, 150, 24);
        m_page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_page, kTestWait));
    }
    void cleanupTestCase() { m_window.reset(); }

    // checked is the menu path expected to carry the check mark, and choice is the path MenuAnswer
    // picks (empty means dismissed). messages are the box texts in order, and writes are the
    // fake's writes in order.
    void destinationMenu_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QVector<Write>>("values");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QStringList>("choice");
        QTest::addColumn<int>("answer");  // to "already used"
        QTest::addColumn<bool>("synchronizing");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QVector<Write>>("writes");

        // Kept as int because the column is int; the test casts the value back to a
        // StandardButton.
        const int ok = QMessageBox::Ok;
        const int cancel = QMessageBox::Cancel;
        // In these rows channel n's send is the value 97 + n: channel 0 writes 97 and channel 3
        // writes 100. A move clears the old port before it writes the new one.
        QTest::newRow("analog 1 to aes 2: old port cleared first")
            << 0 << QVector<Write>{{SMD_OutPatchAnalogOutPatch, 0, 0, 97}} << 0
            << QStringList{"Analog", "Analog/Analog Out 1"} << QStringList{"AES/EBU", "AES/EBU Out 02"} << ok << false
            << QStringList{}
            << QVector<Write>{{SMD_OutPatchAnalogOutPatch, 0, 0, 0}, {SMD_OutPatchAesOutPatch, 1, 0, 97}};
        // Channel 2 sits on both Dante Out 05 and Analog Out 3. Dante is found first and checked,
        // so removal clears only Dante and leaves the analog copy alone.
        QTest::newRow("dante searched before analog")
            << 0 << QVector<Write>{{SMD_OutPatchAnalogOutPatch, 2, 0, 99}, {SMD_OutPatchDanteOutPatch, 4, 0, 99}} << 2
            << QStringList{"Dante1-32", "Dante1-32/Dante Out 05"} << QStringList{"---"} << ok << false
            << QStringList{} << QVector<Write>{{SMD_OutPatchDanteOutPatch, 4, 0, 0}};
        // At index 2 only 32 Dante ports exist, so x = 39 is ignored. Nothing is checked, and
        // choosing Analog Out 1 writes once with no clear and no question.
        QTest::newRow("a dante port beyond the rate is not the destination")
            << 2 << QVector<Write>{{SMD_OutPatchDanteOutPatch, 39, 0, 99}} << 2 << QStringList{"---"}
            << QStringList{"Analog", "Analog Out 1"} << ok << false << QStringList{}
            << QVector<Write>{{SMD_OutPatchAnalogOutPatch, 0, 0, 99}};
        // At index 0 the Dante33-64 submenu exists. The port at x = 39 is listed as "Dante Out
        // 40", and a move to Out 64 writes at x = 63.
        QTest::newRow("dante 33-64 at index 0")
            << 0 << QVector<Write>{{SMD_OutPatchDanteOutPatch, 39, 0, 99}} << 2
            << QStringList{"Dante33-64", "Dante33-64/Dante Out 40"} << QStringList{"Dante33-64", "Dante Out 64"} << ok
            << false << QStringList{}
            << QVector<Write>{{SMD_OutPatchDanteOutPatch, 39, 0, 0}, {SMD_OutPatchDanteOutPatch, 63, 0, 99}};
        // A lock on the chosen port refuses the move with a message and writes nothing.
        QTest::newRow("locked chosen port") << 0 << QVector<Write>{{SMD_OutPatchAesLock, 3, 0, 1}} << 1
                                            << QStringList{"---"} << QStringList{"AES/EBU", "AES/EBU Out 04"} << ok
                                            << false << QStringList{"AES/EBU Out 04 is locked."} << QVector<Write>{};
        // A lock on the current port blocks a move away from it, even to a free port.
        QTest::newRow("locked current port, empty port chosen")
            << 0 << QVector<Write>{{SMD_OutPatchAnalogOutPatch, 0, 0, 97}, {SMD_OutPatchAnalogLock, 0, 0, 1}} << 0
            << QStringList{"Analog", "Analog/Analog Out 1"} << QStringList{"Dante1-32", "Dante Out 01"} << ok << false
            << QStringList{"Analog Out 1 is locked."} << QVector<Write>{};
        // The same lock also blocks removal.
        QTest::newRow("locked current port, removal")
            << 0 << QVector<Write>{{SMD_OutPatchAnalogOutPatch, 0, 0, 97}, {SMD_OutPatchAnalogLock, 0, 0, 1}} << 0
            << QStringList{"Analog", "Analog/Analog Out 1"} << QStringList{"---"} << ok << false
            << QStringList{"Analog Out 1 is locked."} << QVector<Write>{};
        // Re-choosing the current locked port raises no lock message. The port is cleared and
        // rewritten with the same 97.
        QTest::newRow("the same locked port is written again")
            << 0 << QVector<Write>{{SMD_OutPatchAnalogOutPatch, 0, 0, 97}, {SMD_OutPatchAnalogLock, 0, 0, 1}} << 0
            << QStringList{"Analog", "Analog/Analog Out 1"} << QStringList{"Analog", "Analog Out 1"} << ok << false
            << QStringList{}
            << QVector<Write>{{SMD_OutPatchAnalogOutPatch, 0, 0, 0}, {SMD_OutPatchAnalogOutPatch, 0, 0, 97}};
        // Only the checked copy (Dante, found first) is considered for the lock, and because it is
        // locked the move refuses.
        QTest::newRow("a locked current port is not cleared for a second copy")
            << 0
            << QVector<Write>{{SMD_OutPatchDanteOutPatch, 0, 0, 97},
                              {SMD_OutPatchDanteLock, 0, 0, 1},
                              {SMD_OutPatchAnalogOutPatch, 0, 0, 97}}
            << 0 << QStringList{"Dante1-32", "Dante1-32/Dante Out 01"} << QStringList{"Analog", "Analog Out 1"} << ok
            << false << QStringList{"Dante Out 01 is locked."} << QVector<Write>{};
        // The lock sits on the second copy, which is also the destination. The Dante copy is
        // cleared and Analog Out 1 is rewritten with 97, with no lock message.
        QTest::newRow("a locked second copy is taken")
            << 0
            << QVector<Write>{{SMD_OutPatchDanteOutPatch, 0, 0, 97},
                              {SMD_OutPatchAnalogOutPatch, 0, 0, 97},
                              {SMD_OutPatchAnalogLock, 0, 0, 1}}
            << 0 << QStringList{"Dante1-32", "Dante1-32/Dante Out 01"} << QStringList{"Analog", "Analog Out 1"} << ok
            << false << QStringList{}
            << QVector<Write>{{SMD_OutPatchDanteOutPatch, 0, 0, 0}, {SMD_OutPatchAnalogOutPatch, 0, 0, 97}};
        // A port holding a value that is not this channel's send asks first. OK overwrites with
        // 100, and nothing is cleared because channel 3 had no destination.
        QTest::newRow("used port, OK") << 0 << QVector<Write>{{SMD_OutPatchAesOutPatch, 0, 0, 5}} << 3
                                       << QStringList{"---"} << QStringList{"AES/EBU", "AES/EBU Out 01"} << ok << false
                                       << QStringList{"AES/EBU Out 01 is already used. Continue?"}
                                       << QVector<Write>{{SMD_OutPatchAesOutPatch, 0, 0, 100}};
        // Cancel leaves both the analog send and the AES value untouched.
        QTest::newRow("used port, Cancel")
            << 0 << QVector<Write>{{SMD_OutPatchAesOutPatch, 0, 0, 5}, {SMD_OutPatchAnalogOutPatch, 1, 0, 100}} << 3
            << QStringList{"Analog", "Analog/Analog Out 2"} << QStringList{"AES/EBU", "AES/EBU Out 01"} << cancel
            << false << QStringList{"AES/EBU Out 01 is already used. Continue?"} << QVector<Write>{};
        // At index 0, channel 6's send (103) counts as a use when channel 1 chooses that port.
        QTest::newRow("another channel's send is a use")
            << 0 << QVector<Write>{{SMD_OutPatchAnalogOutPatch, 5, 0, 103}} << 1 << QStringList{"---"}
            << QStringList{"Analog", "Analog Out 6"} << cancel << false
            << QStringList{"Analog Out 6 is already used. Continue?"} << QVector<Write>{};
        // At index 4 the same 103 is stale. The port counts as free, so channel 1 writes 98 there
        // without asking.
        QTest::newRow("a stale send at index 4 is free")
            << 4 << QVector<Write>{{SMD_OutPatchAnalogOutPatch, 5, 0, 103}} << 1 << QStringList{"---"}
            << QStringList{"Analog", "Analog Out 6"} << cancel << false << QStringList{}
            << QVector<Write>{{SMD_OutPatchAnalogOutPatch, 5, 0, 98}};
        // A lock still applies to a port that holds only a stale send.
        QTest::newRow("a stale send on a locked port is still locked")
            << 4 << QVector<Write>{{SMD_OutPatchAnalogOutPatch, 5, 0, 103}, {SMD_OutPatchAnalogLock, 5, 0, 1}} << 1
            << QStringList{"---"} << QStringList{"Analog", "Analog Out 6"} << ok << false
            << QStringList{"Analog Out 6 is locked."} << QVector<Write>{};
        // At index 4, channel 5's 102 on Dante Out 01 is not shown as a destination, and "---"
        // writes nothing.
        QTest::newRow("channel 5 at index 4 has no destination")
            << 4 << QVector<Write>{{SMD_OutPatchDanteOutPatch, 0, 0, 102}} << 5 << QStringList{"---"}
            << QStringList{"---"} << ok << false << QStringList{} << QVector<Write>{};
        // While synchronising, a move is refused with kSync and nothing is written.
        QTest::newRow("synchronising refuses a move")
            << 0 << QVector<Write>{{SMD_OutPatchAnalogOutPatch, 0, 0, 97}} << 0
            << QStringList{"Analog", "Analog/Analog Out 1"} << QStringList{"AES/EBU", "AES/EBU Out 02"} << ok << true
            << QStringList{kSync} << QVector<Write>{};
        // Removal is allowed while synchronising.
        QTest::newRow("synchronising does not refuse a removal")
            << 0 << QVector<Write>{{SMD_OutPatchAnalogOutPatch, 0, 0, 97}} << 0
            << QStringList{"Analog", "Analog/Analog Out 1"} << QStringList{"---"} << ok << true << QStringList{}
            << QVector<Write>{{SMD_OutPatchAnalogOutPatch, 0, 0, 0}};
        // The "already used" question is asked and answered OK first; only then does the busy
        // refusal appear, and nothing is written.
        QTest::newRow("the question comes before the busy refusal")
            << 0 << QVector<Write>{{SMD_OutPatchAesOutPatch, 0, 0, 5}} << 3 << QStringList{"---"}
            << QStringList{"AES/EBU", "AES/EBU Out 01"} << ok << true
            << QStringList{"AES/EBU Out 01 is already used. Continue?", kSync} << QVector<Write>{};
        // An empty choice dismisses the menu: no box and no write.
        QTest::newRow("dismissed") << 0 << QVector<Write>{{SMD_OutPatchAnalogOutPatch, 0, 0, 97}} << 0
                                   << QStringList{"Analog", "Analog/Analog Out 1"} << QStringList{} << ok << false
                                   << QStringList{} << QVector<Write>{};
    }
    void destinationMenu()
    {
        QFETCH(int, index);
        QFETCH(QVector<Write>, values);
        QFETCH(int, channel);
        QFETCH(QStringList, checked);
        QFETCH(QStringList, choice);
        QFETCH(int, answer);
        QFETCH(bool, synchronizing);
        QFETCH(QStringList, messages);
        QFETCH(QVector<Write>, writes);
        prepare(index, values);
        // Entering and completing the sync around the single call keeps the shared window out of
        // the synchronising state for later rows.
        if (synchronizing)
            m_window->synchronizeEnter();
        // Both answerers exist before the call, which blocks inside the menu and any boxes it
        // opens.
        BoxAnswer boxes{QMessageBox::StandardButton(answer)};
        MenuAnswer menu(choice);
        M::selectInsertSendDestination(&m_page, channel, m_button, &m_api, m_window.get());
        if (synchronizing)
            m_window->synchronizeComplete();
        QVERIFY(menu.shown.opened);
        // The expected top level varies with the rate. For example, index 0 gives
        // "---|Dante1-32|Dante33-64|Analog|AES/EBU", and index 4 gives
        // "---|Dante1-16|Analog|AES/EBU".
        QCOMPARE(menu.shown.top.first(), QStringLiteral("---"));
        QCOMPARE(menu.shown.top.mid(1).join('|'), QStringLiteral("%1|Analog|AES/EBU")
                                                      .arg(index >= 4 ? "Dante1-16" : index >= 2 ? "Dante1-32" : "Dante1-32|Dante33-64"));
        QCOMPARE(menu.shown.checked, checked);
        QCOMPARE(boxes.texts(), messages);
        // Each box is a warning parented to the window, not to the page passed in. Questions must
        // default to Cancel.
        for (const BoxAnswer::Box& box : boxes.boxes) {
            QCOMPARE(box.icon, QMessageBox::Warning);
            QCOMPARE(box.parent, m_window.get());
            if (box.text.endsWith(QStringLiteral("Continue?")))
                QCOMPARE(box.defaultButton, QMessageBox::Cancel);
        }
        // Compared as an ordered vector, so the clear-before-write order is checked as well as the
        // values.
        QCOMPARE(m_api.writes(), std::vector<Write>(writes.begin(), writes.end()));
    }

    // A port label is shown as plain text; the full 17 characters are read.
    void labelsInMessages()
    {
        prepare(0, {{166, 3, 0, 1}, {162, 6, 0, 9}});
        // The markup and the ampersand reach the menu entry with & doubled to &&, but the message
        // shows the label unchanged and, per the check below, in plain text.
        QVERIFY(m_api.setString(SMD_OutPatchAesDescript, 3, 0, "<b>Amp</b> & Sub"));
        // The 17-character label appears whole in both the menu entry and the question.
        QVERIFY(m_api.setString(SMD_OutPatchAnalogDescript, 6, 0, "ABCDEFGHIJKLMNOPQ"));
        {
            // Scoping destroys this pair, and stops its timer, before the Cancel pair starts, so
            // two timers never answer the same box.
            BoxAnswer boxes(QMessageBox::Ok);
            MenuAnswer menu({"AES/EBU", "<b>Amp</b> && Sub"});
            M::selectInsertSendDestination(&m_page, 0, m_button, &m_api, m_window.get());
            QCOMPARE(boxes.texts(), QStringList{"<b>Amp</b> & Sub is locked."});
            QCOMPARE(boxes.boxes.first().format, Qt::PlainText);
        }
        // Cancelling the question leaves nothing written.
        BoxAnswer boxes(QMessageBox::Cancel);
        MenuAnswer menu({"Analog", "ABCDEFGHIJKLMNOPQ"});
        M::selectInsertSendDestination(&m_page, 0, m_button, &m_api, m_window.get());
        QCOMPARE(boxes.texts(), QStringList{"ABCDEFGHIJKLMNOPQ is already used. Continue?"});
        QVERIFY(m_api.writes().empty());
    }

    // A busy processor refuses a move with the window's message; removing
    // the send is still allowed.
    void busyProcessor()
    {
        // This test uses its own memory, window and attached processor instead of the shared fake.
        // Run status 1 makes the window busy once updateRunStatus is called.
        RDQ4MemAPI api;
        EditorWindow window(&api, nullptr);
        AttachedProcessor processor(api);
        processor.model.setRunStatus(1);
        window.updateRunStatus();
        QVERIFY(window.isBusy());
        // Results are read back with getValue here, not from a write log.
        QVERIFY(api.setValue(SMD_OutPatchAnalogOutPatch, 0, 0, 97));
        {
            BoxAnswer boxes(QMessageBox::Ok);
            MenuAnswer menu({"AES/EBU", "AES/EBU Out 02"});
            M::selectInsertSendDestination(&m_page, 0, m_button, &api, &window);
            // The busy refusal has its own text and is parented to this local window.
            QCOMPARE(boxes.texts(), QStringList{"We could not perform this process because the device is busy."});
            QCOMPARE(boxes.boxes.first().parent, &window);
            QCOMPARE(api.getValue(SMD_OutPatchAnalogOutPatch, 0, 0), 97);
            QCOMPARE(api.getValue(SMD_OutPatchAesOutPatch, 1, 0), 0);
        }
        BoxAnswer boxes(QMessageBox::Ok);
        // Removal still clears Analog Out 1 while the processor is busy, with no box.
        MenuAnswer menu({"---"});
        M::selectInsertSendDestination(&m_page, 0, m_button, &api, &window);
        QVERIFY(boxes.texts().isEmpty());
        QCOMPARE(api.getValue(SMD_OutPatchAnalogOutPatch, 0, 0), 0);
    }

    void hiddenButtonOpensNothing()
    {
        prepare(0, {{162, 0, 0, 97}});
        // With the button hidden, no menu opens and nothing is written. processEvents runs any
        // queued work before the checks.
        m_button->hide();
        MenuAnswer menu({"---"});
        M::selectInsertSendDestination(&m_page, 0, m_button, &m_api, m_window.get());
        QCoreApplication::processEvents();
        // Shown again because later tests share m_button.
        m_button->show();
        QVERIFY(!menu.shown.opened);
        QVERIFY(m_api.writes().empty());
    }

    // A row rebuilt while the menu is open takes the menu with it.
    void rowRebuiltWhileOpen()
    {
        prepare(0, {{162, 0, 0, 97}});
        // The row is owned by m_page and the button by the row. Deleting the row destroys the
        // button while the menu is open.
        auto* row = new QWidget(&m_page);
        auto* button = new QPushButton(row);
        button->setGeometry(0, 40, 100, 24);
        row->setGeometry(0, 0, 200, 80);
        row->show();
        // The callback deletes the row while the menu is up. The test expects the menu was shown
        // and that the still-given choice wrote nothing.
        MenuAnswer menu({"AES/EBU", "AES/EBU Out 02"}, [&](QMenu*) { delete row; });
        M::selectInsertSendDestination(row, 0, button, &m_api, m_window.get());
        QVERIFY(menu.shown.opened);
        QVERIFY(m_api.writes().empty());
    }

    // available is what isInsertSendAvailable should report. It is false only in the rows whose
    // send sits on a Dante port beyond the rate.
    void destinationCaption_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QVector<Write>>("values");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("available");
        QTest::newRow("dante 40 at index 0")
            << 0 << QVector<Write>{{SMD_OutPatchDanteOutPatch, 39, 0, 99}} << 2 << "Dante Out 40" << true;
        // At index 2 the Dante port at x = 39 is out of range, so there is no caption and no
        // availability.
        QTest::newRow("dante 40 at index 2")
            << 2 << QVector<Write>{{SMD_OutPatchDanteOutPatch, 39, 0, 99}} << 2 << "---" << false;
        QTest::newRow("dante 20 at index 4")
            << 4 << QVector<Write>{{SMD_OutPatchDanteOutPatch, 19, 0, 99}} << 2 << "---" << false;
        // Search order for the caption is Dante, then Analog, then AES: the first port found names
        // the button.
        QTest::newRow("dante before analog")
            << 0 << QVector<Write>{{SMD_OutPatchAnalogOutPatch, 2, 0, 97}, {SMD_OutPatchDanteOutPatch, 4, 0, 97}} << 0
            << "Dante Out 05" << true;
        QTest::newRow("analog before aes")
            << 0 << QVector<Write>{{SMD_OutPatchAesOutPatch, 2, 0, 104}, {SMD_OutPatchAnalogOutPatch, 7, 0, 104}} << 7
            << "Analog Out 8" << true;
        QTest::newRow("aes") << 3 << QVector<Write>{{SMD_OutPatchAesOutPatch, 15, 0, 101}} << 4 << "AES/EBU Out 16"
                             << true;
        // The AES Out 01 label "Amp & Sub" is shown with && so the button draws a literal
        // ampersand.
        QTest::newRow("labelled") << 0 << QVector<Write>{{SMD_OutPatchAesOutPatch, 0, 0, 97}} << 0 << "Amp && Sub"
                                  << true;
        // 98 is channel 1's send, so channel 0 has no destination and shows "---".
        QTest::newRow("none") << 0 << QVector<Write>{{SMD_OutPatchAnalogOutPatch, 0, 0, 98}} << 0 << "---" << true;
        // Channel 5 at index 4 shows "---", yet isInsertSendAvailable still reports it as
        // available.
        QTest::newRow("channel 5 at index 4")
            << 4 << QVector<Write>{{SMD_OutPatchAnalogOutPatch, 0, 0, 102}} << 5 << "---" << true;
    }
    void destinationCaption()
    {
        QFETCH(int, index);
        QFETCH(QVector<Write>, values);
        QFETCH(int, channel);
        QFETCH(QString, caption);
        QFETCH(bool, available);
        prepare(index, values);
        // Set after prepare, since prepare starts by initializing the fake.
        QVERIFY(m_api.setString(SMD_OutPatchAesDescript, 0, 0, "Amp & Sub"));
        QPushButton button;
        M::setInsertSendDestinationCaption(channel, &button, &m_api);
        QCOMPARE(button.text(), caption);
        QCOMPARE(M::isInsertSendAvailable(channel, &m_api), available);
        // Captions and availability only read memory: no row may write.
        QVERIFY(m_api.writes().empty());
    }

    void sourceCaptions_data()
    {
        // Each row pairs a caption setter with the element it reads. The value field is a
        // placeholder that sourceCaptions replaces with each case's code.
        QTest::addColumn<Set>("set");
        QTest::addColumn<Write>("element");
        QTest::newRow("monitor matrix in")
            << Set([](QAbstractButton* b, IMemAPI* a) { M::setMonitorMatrixInSourceCaption(31, b, a); })
            << Write{SMD_MonMtrxMtrxInInPatch, 31, 0, 0};
        QTest::newRow("channel strip B")
            << Set([](QAbstractButton* b, IMemAPI* a) { M::setChannelStripInSourceCaption(7, 1, b, a); })
            << Write{SMD_ChProcInInPatch, 7, 1, 0};
        QTest::newRow("insert return")
            << Set([](QAbstractButton* b, IMemAPI* a) { M::setInsertReturnSourceCaption(3, b, a); })
            << Write{SMD_ChProcInInsertRtnInPatch, 3, 0, 0};
        QTest::newRow("speaker matrix in")
            << Set([](QAbstractButton* b, IMemAPI* a) { M::setSpeakerMatrixInSourceCaption(2, b, a, false); })
            << Write{SMD_SpProcMtrxInInPatch, 2, 0, 0};
        QTest::newRow("direct speaker in")
            << Set([](QAbstractButton* b, IMemAPI* a) { M::setSpeakerMatrixInSourceCaption(2, b, a, true); })
            << Write{SMD_SpProcSubInInPatch, 2, 0, 0};
        QTest::newRow("talkback mic")
            << Set([](QAbstractButton* b, IMemAPI* a) { M::setTalkbackMicSourceCaption(1, 1, b, a); })
            << Write{SMD_ComProcTbMicInPatch, 1, 1, 0};
        QTest::newRow("analog out") << Set([](QAbstractButton* b, IMemAPI* a) {
            M::setAnalogOutSourceCaption(7, b, a);
        }) << Write{SMD_OutPatchAnalogOutPatch, 7, 0, 0};
        QTest::newRow("aes out") << Set([](QAbstractButton* b, IMemAPI* a) { M::setAESEBUOutSourceCaption(15, b, a); })
                                 << Write{SMD_OutPatchAesOutPatch, 15, 0, 0};
        QTest::newRow("dante out") << Set([](QAbstractButton* b, IMemAPI* a) { M::setDanteOutSourceCaption(63, b, a); })
                                   << Write{SMD_OutPatchDanteOutPatch, 63, 0, 0};
    }
    // Each setter names its own element's code at the memory's rate, as an
    // input-side source with labels; "---" for 0, above 218 and beyond the rate.
    void sourceCaptions()
    {
        QFETCH(Set, set);
        QFETCH(Write, element);
        // Each case re-runs the setter at a rate index with one code. Code 2 gives "Analog In 2",
        // never the "Amp" label set on an output, which shows the captions are read as inputs.
        const struct {
            int index, code;
            const char* caption;
        } cases[] = {
            {0, 29, "Vox && Gtr"}, {0, 30, "Dante In 06"}, {0, 0, "---"},   {0, 219, "---"},  {2, 60, "---"},
            {4, 93, "---"},        {4, 92, "CH Strip Out4"}, {0, 2, "Analog In 2"}, {0, 180, "Oscillator"},
        };
        for (const auto& c : cases) {
            prepare(c.index, {{element.address, element.x, element.y, c.code}});
            QVERIFY(m_api.setString(SMD_InPatchDanteDescript, 4, 0, "Vox & Gtr"));
            QVERIFY(m_api.setString(SMD_OutPatchAnalogDescript, 1, 0, "Amp"));
            // Starting from "old" proves the setter always overwrites the text, "---" included.
            QPushButton button(QStringLiteral("old"));
            set(&button, &m_api);
            QCOMPARE(button.text(), QString::fromLatin1(c.caption));
        }
    }
};

// QTEST_MAIN supplies the application and main. The moc include is needed because the Q_OBJECT
// class is defined in this .cpp.
QTEST_MAIN(TestInsertSends)
#include "tst_InsertSends.moc"
