// The sub view's snapshot list over the real parameter API and scene library:
// what each row shows, the selection frame, Store and Recall with their
// questions and busy refusals, the context menu, the delete question, names
// typed in place and locks clicked, and the list's own notifications (from
// another store, the processor, a synchronisation, a worker thread, a loaded
// project or a recalled scene), none of which may send a name back.
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QtTest>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "AttachedProcessor.h"
#include "Controls/ColorPushButtonController.h"
#include "Controls/TextEditController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "MenuAnswer.h"
#include "MessageBoxCatcher.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/RDQ4Presentation.h"
#include "RDQ4/RDQ4Stream.h"
#include "RDQ4/SceneManager.h"
#include "Views/SnapShotView.h"
#include "Views/SubView.h"
#include "WindowReuse.h"

namespace {

// SMD_MonMtrxMainMonSourceTrim stands for an item of every snapshot.
const QString kBusyText = QStringLiteral("We could not perform this process because the device is busy.");
const QString kSyncText = QStringLiteral("This process could not be executed because the devices are in sync.");

std::unique_ptr<ISnapshotManager> snapshots(RDQ4MemAPI& api)
{
    return api.getSceneManager()->snapshotManager();
}

// Stores the live memory into a slot of the current list without a processor,
// then names and locks it when asked.
void storeSlot(RDQ4MemAPI& api, int slot, const std::string& name = std::string(), bool lock = false)
{
    std::unique_ptr<ISnapshotManager> list = snapshots(api);
    QVERIFY(list->storeSnapshot(slot));
    if (!name.empty())
        QVERIFY(list->renameSnapshot(slot, name));
    if (lock)
        QVERIFY(list->setSnapshotLock(slot, true));
}

bool slotExists(RDQ4MemAPI& api, int slot, std::string* name = nullptr, bool* locked = nullptr)
{
    return snapshots(api)->getSnapshotInfo(slot, name, locked);
}

QList<SnapShotView*> rowsOf(SubView* view)
{
    QList<SnapShotView*> rows = view->findChildren<SnapShotView*>();
    std::sort(rows.begin(), rows.end(), [](SnapShotView* a, SnapShotView* b) { return a->slot() < b->slot(); });
    return rows;
}

// Counts the list's notifications while it lives.
class ListCounter : public ISnapshotListObserver {
public:
    explicit ListCounter(RDQ4MemAPI& api)
        : m_api(api)
    {
        snapshots(m_api)->addSnapshotListObserver(this);
    }
    ~ListCounter() override { snapshots(m_api)->removeSnapshotListObserver(this); }
    void onUpdateList() override { ++calls; }
    std::atomic<int> calls{0};

private:
    RDQ4MemAPI& m_api;
};

// The main window over a real API with the sub view selected and the window
// active, so clicks give rows the focus as they do for a user.
struct Rig {
    RDQ4MemAPI api;
    std::unique_ptr<EditorWindow> window;
    std::unique_ptr<AttachedProcessor> processor;
    SubView* view = nullptr;
    // Every value of the memory right after the window was built.
    const std::vector<uint8_t> builtValues;

    Rig()
        : window(std::make_unique<EditorWindow>(&api, nullptr))
        , builtValues(rdq4present::exportDefaults(*api.engine()))
    {
        window->setUserType(EditorWindow::Administrator);
        window->setStoreConfirmation(true);
        window->setRecallConfirmation(true);
        view = window->subView();
        show();
    }
    ~Rig()
    {
        // Detached before the window goes, as the link closes before exit.
        processor.reset();
    }
    // Puts a window that earlier tests used back to how the constructor left
    // it, hidden until show(). Only for a rig that never had a processor
    // attached nor a synchronisation entered.
    void restore()
    {
        QVERIFY(putWindowAside(window.get()));
        // The factory values, no stored snapshot or scene, nothing copied,
        // nothing unsaved; the list's notification empties the rows.
        QVERIFY(api.initialize());
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        view->selectedSnapshot = 0;
        view->moveSnapShotButtons();
        // A wheel turn over a name leaves its count in the field.
        for (SnapShotView* row : rows())
            row->nameField()->setValue(0);
        window->setUserType(EditorWindow::Administrator);
        window->setStoreConfirmation(true);
        window->setRecallConfirmation(true);
        QVERIFY(rdq4present::exportDefaults(*api.engine()) == builtValues);
        QVERIFY(!api.isModified());
    }
    void show()
    {
        window->show();
        window->selectSubView();
    }
    bool active() { return QTest::qWaitForWindowActive(window.get()); }
    QList<SnapShotView*> rows() const { return rowsOf(view); }
    SnapShotView* row(int i) const { return rows().at(i); }
    QWidget* frame(const char* name) const { return view->findChild<QWidget*>(QLatin1String(name)); }
    ColorPushButtonController* storeButton() const { return view->findChild<ColorPushButtonController*>("m_pStoreButton"); }
    ColorPushButtonController* recallButton() const { return view->findChild<ColorPushButtonController*>("m_pRecallButton"); }
    void select(int i) { QTest::mouseClick(row(i)->numberCell(), Qt::LeftButton); }
    void attach() { processor = std::make_unique<AttachedProcessor>(api); }
    bool lineSent(const std::string& line) const
    {
        if (!processor)
            return false;
        const std::vector<std::string> lines = processor->link.lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// Opens the row's context menu with a right click and picks an enabled entry
// as a user would; the boxes it leads to are left to a MessageBoxCatcher.
void useMenu(SnapShotView* row, const QString& entry)
{
    // The offscreen platform leaves no window active once a pop-up closed;
    // a user's window is active when they click in it.
    row->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(row->window()));
    MenuAnswer answer(QStringList{entry});
    QTest::mouseClick(row->numberCell(), Qt::RightButton);
    QVERIFY(answer.shown.opened);
    QCOMPARE(row->window()->findChild<SubView*>()->selectedSnapshot, row->slot());
}

// Types into the row's name in place and commits with Return.
void typeName(SnapShotView* row, const QString& text)
{
    QTest::mouseDClick(row->nameField(), Qt::LeftButton);
    QLineEdit* field = row->nameField()->lineEdit();
    QTRY_VERIFY(field->isVisible());
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_VERIFY(!row->nameField()->isEditing());
}

} // namespace

class TestSubViewSnapshots : public QObject {
    Q_OBJECT

private:
    EditorTestEnvironment m_env;
    // The window of the tests that store, recall, name and lock offline:
    // built once and put back before each test.
    std::unique_ptr<Rig> m_shared;
    // A window of its own for a test that attaches a processor or enters a
    // synchronisation: a detached processor leaves its link errors in the API
    // and a synchronisation the window's cover, which nothing puts back.
    std::unique_ptr<Rig> m_own;

    Rig& sharedRig();
    Rig& ownRig();
    // Every parameter API works on the one parameter memory of the program:
    // a test that makes one of its own may not share it with the shared window.
    void dropSharedRig() { m_shared.reset(); }

private slots:
    void init();
    void cleanup();
    void cleanupTestCase();
    void rows_data();
    void rows();
    void frame_data();
    void frame();
    void focusSelectsAndRefreshesTheButtons();
    void store_data();
    void store();
    void recall_data();
    void recall();
    void deleteQuestion_data();
    void deleteQuestion();
    void menu_data();
    void menu();
    void copyAndPasteRefreshTheRow();
    void typedNames_data();
    void typedNames();
    void unchangedCommitRenamesNothing();
    void lockClick();
    void lockClickOnARowThatKeptTheFocus();
    void notificationsSendNoName_data();
    void notificationsSendNoName();
    void notificationFromAWorkerReachesTheGuiThread();
    void openedProjectAndNewSelectSlotOne();
    void recalledSceneKeepsTheListObserved();
    void withoutTheSceneLibraryNothingHappens();
};

void TestSubViewSnapshots::init()
{
    if (m_shared)
        m_shared->restore();
}

void TestSubViewSnapshots::cleanup()
{
    m_own.reset();
}

void TestSubViewSnapshots::cleanupTestCase()
{
    m_shared.reset();
}

Rig& TestSubViewSnapshots::sharedRig()
{
    if (m_shared)
        m_shared->show();
    else
        m_shared = std::make_unique<Rig>();
    return *m_shared;
}

Rig& TestSubViewSnapshots::ownRig()
{
    dropSharedRig();
    m_own = std::make_unique<Rig>();
    return *m_own;
}

// ---- rows ---------------------------------------------------------------------------

void TestSubViewSnapshots::rows_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("deletedAgain");
    QTest::newRow("empty") << false << false << false;
    QTest::newRow("stored") << true << false << false;
    QTest::newRow("locked") << true << true << false;
    QTest::newRow("emptied") << true << false << true;
}

void TestSubViewSnapshots::rows()
{
    QFETCH(bool, stored);
    QFETCH(bool, locked);
    QFETCH(bool, deletedAgain);
    dropSharedRig();
    RDQ4MemAPI api;
    SubView view(nullptr, &api);
    if (stored)
        storeSlot(api, 3, "Verse", false);
    if (locked)
        QVERIFY(snapshots(api)->setSnapshotLock(3, true));
    if (deletedAgain)
        QVERIFY(snapshots(api)->deleteSnapshot(3));
    // A lock change notifies nobody: what a refresh shows.
    view.onUpdateList();

    const QList<SnapShotView*> rows = rowsOf(&view);
    QCOMPARE(rows.size(), 20);
    for (int i = 0; i < 20; ++i) {
        QCOMPARE(rows.at(i)->numberCell()->text(), QString::number(i + 1));
        QCOMPARE(rows.at(i)->geometry(), QRect(2, 2 + 23 * i, 321, 22));
    }
    const bool exists = stored && !deletedAgain;
    SnapShotView* row = rows.at(3);
    QCOMPARE(row->nameField()->string(), exists ? QStringLiteral("Verse") : QString());
    QCOMPARE(row->nameField()->isEnabled(), exists && !locked);
    // A locked name keeps the normal background although it cannot be edited.
    QCOMPARE(row->nameField()->palette().color(QPalette::Disabled, QPalette::Window), QColor("#cccccc"));
    QCOMPARE(row->lockBackground()->isEnabled(), exists);
    QCOMPARE(row->lockSwitch()->isVisibleTo(row), exists);
    QCOMPARE(row->lockSwitch()->value(), locked ? 1 : 0);
    QCOMPARE(row->lockSwitch()->isChecked(), locked);
    QCOMPARE(row->isLocked, locked);
    QVERIFY(!row->lockSwitch()->pixmaps().isNull());
    QCOMPARE(row->lockSwitch()->pixmaps().size(), QSize(13, 6 * 12));
}

// ---- selection frame ------------------------------------------------------------------

void TestSubViewSnapshots::frame_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("framed");
    QTest::newRow("first") << 0 << true;
    QTest::newRow("eleventh") << 10 << true;
    QTest::newRow("last") << 19 << true;
    QTest::newRow("none") << -1 << false;
    QTest::newRow("beyond the list") << 20 << false;
}

void TestSubViewSnapshots::frame()
{
    QFETCH(int, selected);
    QFETCH(bool, framed);
    dropSharedRig();
    RDQ4MemAPI api;
    SubView view(nullptr, &api);
    view.selectedSnapshot = selected;
    view.moveSnapShotButtons();
    auto* top = view.findChild<QWidget*>("frameTop");
    auto* bottom = view.findChild<QWidget*>("frameBottom");
    auto* left = view.findChild<QWidget*>("frameLeft");
    auto* right = view.findChild<QWidget*>("frameRight");
    auto* store = view.findChild<QWidget*>("m_pStoreButton");
    for (QWidget* line : {top, bottom, left, right}) {
        QCOMPARE(line->isHidden(), !framed);
        QCOMPARE(line->palette().color(QPalette::Window), QColor(Qt::white));
        QVERIFY(line->autoFillBackground());
    }
    // Nothing selected: nothing to store into.
    QCOMPARE(store->isEnabled(), framed);
    if (!framed)
        return;
    const int rowTop = 2 + 23 * selected;
    QCOMPARE(top->geometry(), QRect(0, rowTop - 2, 325, 2));
    QCOMPARE(bottom->geometry(), QRect(0, rowTop + 22, 325, 2));
    QCOMPARE(left->geometry(), QRect(0, rowTop - 2, 2, 26));
    QCOMPARE(right->geometry(), QRect(323, rowTop - 2, 2, 26));
    // Drawn over the rows.
    QWidget* parent = top->parentWidget();
    QVERIFY(parent->children().indexOf(top) > parent->children().indexOf(rowsOf(&view).last()));

    // Selected again after none: shown again.
    view.selectedSnapshot = -1;
    view.moveSnapShotButtons();
    view.selectedSnapshot = selected;
    view.moveSnapShotButtons();
    QVERIFY(!top->isHidden() && !right->isHidden());
}

void TestSubViewSnapshots::focusSelectsAndRefreshesTheButtons()
{
    Rig& rig = sharedRig();
    QVERIFY(rig.active());
    storeSlot(rig.api, 5, "Chorus");
    // At start slot 1 is selected: empty, so Store on and Recall off.
    QCOMPARE(rig.view->selectedSnapshot, 0);
    QCOMPARE(rig.frame("frameTop")->y(), 0);
    QVERIFY(rig.storeButton()->isEnabled());
    QVERIFY(!rig.recallButton()->isEnabled());

    rig.select(5);
    QCOMPARE(rig.view->selectedSnapshot, 5);
    QCOMPARE(rig.frame("frameTop")->y(), 2 + 23 * 5 - 2);
    QVERIFY(rig.storeButton()->isEnabled());
    QVERIFY(rig.recallButton()->isEnabled());

    // A lock from elsewhere (the processor) reaches the buttons at once: the
    // list tells its observers; the row focused again reads the same.
    QVERIFY(snapshots(rig.api)->setSnapshotLock(5, true));
    QVERIFY(!rig.storeButton()->isEnabled());
    QCOMPARE(rig.row(5)->lockSwitch()->value(), 1);
    rig.row(5)->clearFocus();
    rig.select(5);
    QVERIFY(!rig.storeButton()->isEnabled());

    // Any part of a row selects it: the name, an empty lock cell.
    QTest::mouseClick(rig.row(7)->nameField(), Qt::LeftButton);
    QCOMPARE(rig.view->selectedSnapshot, 7);
    QTest::mouseClick(rig.row(9)->lockBackground(), Qt::LeftButton);
    QCOMPARE(rig.view->selectedSnapshot, 9);
    QCOMPARE(rig.frame("frameBottom")->y(), 2 + 23 * 9 + 22);
}

// ---- Store and Recall -------------------------------------------------------------------

void TestSubViewSnapshots::store_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("state");     // "", "busy" or "sync"
    QTest::addColumn<QString>("slotState"); // "empty", "stored" or "locked"
    QTest::addColumn<bool>("processor");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("busyText");
    QTest::addColumn<bool>("made");
    QTest::addColumn<bool>("storeOn");
    QTest::addColumn<bool>("recallOn");

    const QString q = QStringLiteral("Store to Snapshot 3?");
    QTest::newRow("asked, OK") << true << true << "" << "empty" << false << 2 << q << "" << true << true << true;
    QTest::newRow("asked, Cancel") << true << false << "" << "empty" << false << 2 << q << "" << false << true << false;
    QTest::newRow("not asked") << false << true << "" << "empty" << false << 2 << "" << "" << true << true << true;
    QTest::newRow("over a stored one") << true << true << "" << "stored" << false << 2 << q << "" << true << true << true;
    QTest::newRow("locked: button off") << true << true << "" << "locked" << false << 2 << "" << "" << false << false << true;
    QTest::newRow("busy after OK") << true << true << "busy" << "empty" << true << 2 << q << kBusyText << false << true << false;
    QTest::newRow("busy, Cancel") << true << false << "busy" << "empty" << true << 2 << q << "" << false << true << false;
    QTest::newRow("busy, not asked") << false << true << "busy" << "stored" << true << 2 << "" << kBusyText << false << true << true;
    QTest::newRow("synchronising") << true << true << "sync" << "empty" << false << 2 << q << kSyncText << false << true << false;
    // Attached, the store is a request; the list changes on the answer.
    QTest::newRow("processor") << true << true << "" << "empty" << true << 2 << q << "" << true << true << false;
    QTest::newRow("processor, first free slot") << false << true << "" << "empty" << true << 0 << "" << "" << true << true << false;
}

void TestSubViewSnapshots::store()
{
    QFETCH(bool, confirm);
    QFETCH(bool, ok);
    QFETCH(QString, state);
    QFETCH(QString, slotState);
    QFETCH(bool, processor);
    QFETCH(int, slot);
    QFETCH(QString, question);
    QFETCH(QString, busyText);
    QFETCH(bool, made);
    QFETCH(bool, storeOn);
    QFETCH(bool, recallOn);

    Rig& rig = processor || !state.isEmpty() ? ownRig() : sharedRig();
    QVERIFY(rig.active());
    rig.window->setStoreConfirmation(confirm);
    if (slotState != QLatin1String("empty"))
        storeSlot(rig.api, slot, "Before", slotState == QLatin1String("locked"));
    if (processor)
        rig.attach();
    if (state == QLatin1String("busy")) {
        rig.processor->model.setRunStatus(3);
        rig.window->updateRunStatus();
        QVERIFY(rig.window->isBusy());
    } else if (state == QLatin1String("sync")) {
        rig.window->synchronizeEnter();
    }
    rig.select(slot);
    rig.api.clearModified();

    MessageBoxCatcher boxes(ok ? QMessageBox::Ok : QMessageBox::Cancel);
    QTest::mouseClick(rig.storeButton(), Qt::LeftButton);

    QStringList expectedTexts;
    if (!question.isEmpty())
        expectedTexts << question;
    if (!busyText.isEmpty())
        expectedTexts << busyText;
    QCOMPARE(boxes.texts, expectedTexts);
    if (!question.isEmpty()) {
        QCOMPARE(boxes.icons.first(), QMessageBox::Question);
        QVERIFY(boxes.titles.first().isEmpty() || boxes.titles.first() == QCoreApplication::applicationName());
    }
    if (processor)
        QCOMPARE(rig.lineSent("ssupdate_ex snapshot " + std::to_string(slot + 1)), made);
    else
        QCOMPARE(rig.api.isModified(), made);
    if (made && !processor) {
        // The list's notification showed it at once, under the list's name.
        std::string name;
        QVERIFY(slotExists(rig.api, slot, &name));
        const QString shown = slotState == QLatin1String("stored") ? QStringLiteral("Before")
                                                                    : QStringLiteral("Snapshot %1").arg(slot + 1);
        QCOMPARE(QString::fromStdString(name), shown);
        QCOMPARE(rig.row(slot)->nameField()->string(), shown);
    }
    if (processor && made) {
        // Nothing stored yet; only the first free slot is shown as stored meanwhile.
        QVERIFY(!slotExists(rig.api, slot));
        QCOMPARE(rig.row(slot)->lockSwitch()->isVisibleTo(rig.row(slot)), slot == 0);
        QCOMPARE(rig.row(slot)->nameField()->string(), QString());
    }
    QCOMPARE(rig.storeButton()->isEnabled(), storeOn);
    QCOMPARE(rig.recallButton()->isEnabled(), recallOn);
}

void TestSubViewSnapshots::recall_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("processor");
    QTest::addColumn<bool>("byButton");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("busyText");
    QTest::addColumn<bool>("made");

    const QString q = QStringLiteral("Recall Mix B ?");
    QTest::newRow("asked with the name, OK") << true << true << "" << true << false << true << q << "" << true;
    QTest::newRow("asked, Cancel") << true << false << "" << true << false << true << q << "" << false;
    QTest::newRow("not asked") << false << true << "" << true << false << true << "" << "" << true;
    QTest::newRow("busy after OK") << true << true << "busy" << true << true << true << q << kBusyText << false;
    QTest::newRow("busy, not asked") << false << true << "busy" << true << true << true << "" << kBusyText << false;
    QTest::newRow("synchronising") << true << true << "sync" << true << false << true << q << kSyncText << false;
    QTest::newRow("processor") << true << true << "" << true << true << true << q << "" << true;
    QTest::newRow("empty: button off") << true << true << "" << false << false << true << "" << "" << false;
    QTest::newRow("empty, called anyway") << true << true << "" << false << false << false
                                          << "Recall Snapshot 3?" << "" << false;
}

void TestSubViewSnapshots::recall()
{
    QFETCH(bool, confirm);
    QFETCH(bool, ok);
    QFETCH(QString, state);
    QFETCH(bool, stored);
    QFETCH(bool, processor);
    QFETCH(bool, byButton);
    QFETCH(QString, question);
    QFETCH(QString, busyText);
    QFETCH(bool, made);

    Rig& rig = processor || !state.isEmpty() ? ownRig() : sharedRig();
    QVERIFY(rig.active());
    rig.window->setRecallConfirmation(confirm);
    const int low = rig.api.getMinimum(SMD_MonMtrxMainMonSourceTrim, 0, 0) + 1;
    rig.api.setValue(SMD_MonMtrxMainMonSourceTrim, 0, 0, low);
    if (stored)
        storeSlot(rig.api, 2, "Mix B");
    rig.api.setValue(SMD_MonMtrxMainMonSourceTrim, 0, 0, low + 1);
    if (processor)
        rig.attach();
    if (state == QLatin1String("busy")) {
        rig.processor->model.setRunStatus(3);
        rig.window->updateRunStatus();
    } else if (state == QLatin1String("sync")) {
        rig.window->synchronizeEnter();
    }
    rig.select(2);
    const bool storeBefore = rig.storeButton()->isEnabled();

    MessageBoxCatcher boxes(ok ? QMessageBox::Ok : QMessageBox::Cancel);
    if (byButton)
        QTest::mouseClick(rig.recallButton(), Qt::LeftButton);
    else
        rig.view->onRecall();

    QStringList expectedTexts;
    if (!question.isEmpty())
        expectedTexts << question;
    if (!busyText.isEmpty())
        expectedTexts << busyText;
    QCOMPARE(boxes.texts, expectedTexts);
    QCOMPARE(rig.api.getValue(SMD_MonMtrxMainMonSourceTrim, 0, 0), made ? low : low + 1);
    if (processor)
        QCOMPARE(rig.lineSent("ssrecall_ex snapshot 3"), made);
    QCOMPARE(rig.storeButton()->isEnabled(), storeBefore);
}

// ---- delete, menu, copy and paste -------------------------------------------------------

void TestSubViewSnapshots::deleteQuestion_data()
{
    QTest::addColumn<int>("key");  // -1: none
    QTest::addColumn<int>("word");
    QTest::addColumn<QString>("question");
    const QString plain = QStringLiteral("Delete Snapshot 2?");
    QTest::newRow("no key") << -1 << 0 << plain;
    QTest::newRow("key 5 recalls it")
        << 4 << ((18 << 16) | 1) << "User Assignable Button 5 uses Snapshot 2.\nDelete it?";
    QTest::newRow("last key recalls it")
        << 34 << ((18 << 16) | 1) << "User Assignable Button 35 uses Snapshot 2.\nDelete it?";
    QTest::newRow("key recalls another") << 4 << ((18 << 16) | 2) << plain;
    QTest::newRow("key does something else") << 4 << ((17 << 16) | 1) << plain;
}

void TestSubViewSnapshots::deleteQuestion()
{
    QFETCH(int, key);
    QFETCH(int, word);
    QFETCH(QString, question);
    Rig& rig = ownRig();
    QVERIFY(rig.active());
    storeSlot(rig.api, 1, "Bridge");
    if (key >= 0) {
        rig.api.setValue(SMD_UserAssignFunction, key, 0, word);
        QCOMPARE(rig.api.getValue(SMD_UserAssignFunction, key, 0), word);
    }
    rig.select(1);
    QCOMPARE(rig.view->deleteQuestion(), question);

    {
        // Cancel keeps it.
        MessageBoxCatcher boxes(QMessageBox::Cancel);
        useMenu(rig.row(1), QStringLiteral("Delete"));
        QCOMPARE(boxes.texts, QStringList{question});
        QVERIFY(slotExists(rig.api, 1));
    }
    {
        // OK deletes it, key or not; the list's notification empties the row.
        MessageBoxCatcher boxes(QMessageBox::Ok);
        useMenu(rig.row(1), QStringLiteral("Delete"));
        QCOMPARE(boxes.texts, QStringList{question});
        QVERIFY(!slotExists(rig.api, 1));
        QCOMPARE(rig.row(1)->nameField()->string(), QString());
        QVERIFY(!rig.recallButton()->isEnabled());
    }

    // Busy: asked, then refused.
    storeSlot(rig.api, 1, "Bridge");
    rig.attach();
    rig.processor->model.setRunStatus(1);
    rig.window->updateRunStatus();
    MessageBoxCatcher busy(QMessageBox::Ok);
    useMenu(rig.row(1), QStringLiteral("Delete"));
    QCOMPARE(busy.texts, (QStringList{question, kBusyText}));
    QVERIFY(slotExists(rig.api, 1));
}

void TestSubViewSnapshots::menu_data()
{
    QTest::addColumn<QString>("slotState");
    QTest::addColumn<bool>("copied");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("empty") << "empty" << false
                           << QStringList{"Copy [off]", "Paste [off]", "Delete [off]", "Name Edit [off]"};
    QTest::newRow("empty, copied") << "empty" << true
                                   << QStringList{"Copy [off]", "Paste", "Delete [off]", "Name Edit [off]"};
    QTest::newRow("stored") << "stored" << false << QStringList{"Copy", "Paste [off]", "Delete", "Name Edit"};
    QTest::newRow("stored, copied") << "stored" << true << QStringList{"Copy", "Paste", "Delete", "Name Edit"};
    QTest::newRow("locked") << "locked" << false
                            << QStringList{"Copy", "Paste [off]", "Delete [off]", "Name Edit [off]"};
    QTest::newRow("locked, copied") << "locked" << true
                                    << QStringList{"Copy", "Paste [off]", "Delete [off]", "Name Edit [off]"};
}

void TestSubViewSnapshots::menu()
{
    QFETCH(QString, slotState);
    QFETCH(bool, copied);
    QFETCH(QStringList, entries);
    Rig& rig = sharedRig();
    QVERIFY(rig.active());
    if (copied) {
        storeSlot(rig.api, 9, "Source");
        QVERIFY(snapshots(rig.api)->copySnapshot(9));
    }
    if (slotState != QLatin1String("empty"))
        storeSlot(rig.api, 4, "Target", slotState == QLatin1String("locked"));

    MessageBoxCatcher boxes;
    boxes.onMenu = [](QMenu* menu) { menu->close(); };
    // The right click selects the row first; the menu is about that row.
    QTest::mouseClick(rig.row(4)->numberCell(), Qt::RightButton);
    QCOMPARE(rig.view->selectedSnapshot, 4);
    QCOMPARE(boxes.menus.size(), 1);
    QCOMPARE(boxes.menus.first(), entries);
    QVERIFY(boxes.texts.isEmpty());
    // Made for one use.
    QTRY_VERIFY(rig.view->findChildren<QMenu*>().isEmpty());
}

void TestSubViewSnapshots::copyAndPasteRefreshTheRow()
{
    Rig& rig = sharedRig();
    QVERIFY(rig.active());
    storeSlot(rig.api, 0, "Source");
    MessageBoxCatcher boxes;
    rig.select(0);
    useMenu(rig.row(0), QStringLiteral("Copy"));
    QVERIFY(snapshots(rig.api)->hasCopiedSnapshot());

    // Paste over an empty slot, then over a stored one; neither asks.
    for (bool over : {false, true}) {
        if (over)
            storeSlot(rig.api, 6, "Old");
        useMenu(rig.row(6), QStringLiteral("Paste"));
        std::string name;
        QVERIFY(slotExists(rig.api, 6, &name));
        QCOMPARE(name, std::string("Source"));
        QCOMPARE(rig.row(6)->nameField()->string(), QStringLiteral("Source"));
        QVERIFY(rig.row(6)->nameField()->isEnabled());
        QVERIFY(rig.row(6)->lockSwitch()->isVisibleTo(rig.row(6)));
        QVERIFY(rig.recallButton()->isEnabled());
    }
    QVERIFY(boxes.texts.isEmpty());

    // Name Edit opens the row's name in place.
    useMenu(rig.row(6), QStringLiteral("Name Edit"));
    QTRY_VERIFY(rig.row(6)->nameField()->isEditing());
    QTest::keyClicks(rig.row(6)->nameField()->lineEdit(), "Pasted");
    QTest::keyClick(rig.row(6)->nameField()->lineEdit(), Qt::Key_Return);
    QTRY_COMPARE(QString::fromStdString([&] {
                     std::string n;
                     slotExists(rig.api, 6, &n);
                     return n;
                 }()),
                 QStringLiteral("Pasted"));
}

// ---- names and locks ---------------------------------------------------------------------

void TestSubViewSnapshots::typedNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("seventeen characters") << "ABCDEFGHIJKLMNOPQ" << "ABCDEFGHIJKLMNOPQ";
    QTest::newRow("an eighteenth refused") << "ABCDEFGHIJKLMNOPQR" << "ABCDEFGHIJKLMNOPQ";
    QTest::newRow("printable ASCII") << "a ~!{}|" << "a ~!{}|";
    QTest::newRow("no letters beyond ASCII") << QString::fromUtf8("Caf\xc3\xa9 1") << "Caf 1";
    QTest::newRow("empty") << "" << "";
}

void TestSubViewSnapshots::typedNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Rig& rig = sharedRig();
    QVERIFY(rig.active());
    storeSlot(rig.api, 3, "Before");
    SnapShotView* row = rig.row(3);
    QTest::mouseDClick(row->nameField(), Qt::LeftButton);
    QLineEdit* field = row->nameField()->lineEdit();
    QTRY_VERIFY(field->isVisible());
    QCOMPARE(rig.view->selectedSnapshot, 3);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    for (QChar c : typed) {
        // Test key clicks only know ASCII; other letters arrive as text.
        QKeyEvent press(QEvent::KeyPress, c.unicode() < 128 ? 0 : Qt::Key_unknown, Qt::NoModifier, QString(c));
        if (c.unicode() < 128)
            QTest::keyClicks(field, QString(c));
        else
            QCoreApplication::sendEvent(field, &press);
    }
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_VERIFY(!row->nameField()->isEditing());
    std::string name;
    QVERIFY(slotExists(rig.api, 3, &name));
    QCOMPARE(QString::fromStdString(name), stored);
    QCOMPARE(row->nameField()->string(), stored);
}

void TestSubViewSnapshots::unchangedCommitRenamesNothing()
{
    Rig& rig = sharedRig();
    QVERIFY(rig.active());
    storeSlot(rig.api, 3, "Same");
    rig.api.clearModified();
    ListCounter counter(rig.api);
    typeName(rig.row(3), QString());  // the field opens holding the name
    QCOMPARE(counter.calls.load(), 0);
    QVERIFY(!rig.api.isModified());
    // The wheel over the name changes nothing either.
    QWheelEvent wheel(QPointF(5, 5), QPointF(rig.row(3)->nameField()->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(rig.row(3)->nameField(), &wheel);
    QCOMPARE(counter.calls.load(), 0);
    QVERIFY(!rig.api.isModified());
}

void TestSubViewSnapshots::lockClick()
{
    Rig& rig = sharedRig();
    QVERIFY(rig.active());
    storeSlot(rig.api, 2, "Lockable");
    SnapShotView* row = rig.row(2);
    for (bool lock : {true, false}) {
        QTest::mouseClick(row->lockSwitch(), Qt::LeftButton);
        QCOMPARE(rig.view->selectedSnapshot, 2);
        bool locked = !lock;
        QVERIFY(slotExists(rig.api, 2, nullptr, &locked));
        QCOMPARE(locked, lock);
        QCOMPARE(row->isLocked, lock);
        QCOMPARE(row->nameField()->isEnabled(), !lock);
        QCOMPARE(rig.storeButton()->isEnabled(), !lock);
        QVERIFY(rig.recallButton()->isEnabled());
    }
}

void TestSubViewSnapshots::lockClickOnARowThatKeptTheFocus()
{
    Rig& rig = sharedRig();
    QVERIFY(rig.active());
    storeSlot(rig.api, 6, "Kept");
    rig.select(6);
    // As after New or Open: slot 1 selected while row 7 still has the focus.
    rig.view->selectedSnapshot = 0;
    rig.view->moveSnapShotButtons();
    QVERIFY(rig.row(6)->hasFocus());
    QTest::mouseClick(rig.row(6)->lockSwitch(), Qt::LeftButton);
    QVERIFY(snapshots(rig.api)->isSnapshotLocked(6));
    QCOMPARE(rig.view->selectedSnapshot, 6);
    QCOMPARE(rig.frame("frameTop")->y(), 2 + 23 * 6 - 2);
    QVERIFY(!rig.row(6)->nameField()->isEnabled());
    QVERIFY(!rig.storeButton()->isEnabled());
}

// How the list may change without the sub view asking: each such change is
// shown, and none may come back as a rename (which would notify again, mark
// the project modified and send the name to the processor).
void TestSubViewSnapshots::notificationsSendNoName_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("modifiedAfter");
    const QByteArray odd("Caf\xe9 \xff\x80z", 8);
    QTest::newRow("a store elsewhere") << "store" << QByteArray("Snapshot 8") << true;
    QTest::newRow("the processor names it") << "device" << QByteArray("Live") << true;
    QTest::newRow("the processor names it, not UTF-8") << "device" << odd << true;
    QTest::newRow("synchronised from the processor") << "sync" << QByteArray("From desk") << false;
    QTest::newRow("synchronised, not UTF-8") << "sync" << odd << false;
}

void TestSubViewSnapshots::notificationsSendNoName()
{
    QFETCH(QString, change);
    QFETCH(QByteArray, name);
    QFETCH(bool, modifiedAfter);
    const std::string bytes(name.constData(), std::size_t(name.size()));
    Rig& rig = sharedRig();
    const int slot = 7;

    RDQ4Stream stream;
    if (change == QLatin1String("sync")) {
        // The processor's copy of the slot, as a synchronisation reads it.
        storeSlot(rig.api, slot, bytes);
        QVERIFY(rig.api.getSceneManager()->editScene().snapshots().writeSyncSnapshot(slot, stream));
        QVERIFY(snapshots(rig.api)->renameSnapshot(slot, "Editor"));
    } else if (change == QLatin1String("device")) {
        storeSlot(rig.api, slot, "Editor");
    }
    QCOMPARE(rig.row(slot)->nameField()->string(), change == QLatin1String("store") ? QString() : QStringLiteral("Editor"));
    rig.api.clearModified();
    ListCounter counter(rig.api);

    if (change == QLatin1String("store")) {
        // Another part of the editor stores while the view watches.
        storeSlot(rig.api, slot);
    } else if (change == QLatin1String("device")) {
        auto list = rig.api.getSceneManager()->deviceLibrary()->snapshotManager();
        QVERIFY(list->renameSnapshot(slot, bytes));
    } else {
        QVERIFY(rig.api.getSceneManager()->readSyncSnapshot(slot + 1, stream));
    }

    QCOMPARE(counter.calls.load(), 1);
    QCOMPARE(rig.api.isModified(), modifiedAfter);
    std::string stored;
    QVERIFY(slotExists(rig.api, slot, &stored));
    QCOMPARE(QByteArray::fromStdString(stored), name);
    QCOMPARE(rig.row(slot)->nameField()->string(), QString::fromUtf8(name));
}

void TestSubViewSnapshots::notificationFromAWorkerReachesTheGuiThread()
{
    dropSharedRig();
    RDQ4MemAPI api;
    SubView view(nullptr, &api);
    storeSlot(api, 4);
    SnapShotView* row = rowsOf(&view).at(4);
    QCOMPARE(row->nameField()->string(), QStringLiteral("Snapshot 5"));
    SnapshotManager& list = api.getSceneManager()->editScene().snapshots();
    list.findSnapshot(4)->assignName("Far away");
    std::thread worker([&list] { list.notifyListObservers(); });
    worker.join();
    // Not touched on the worker; shown once the GUI thread runs.
    QCOMPARE(row->nameField()->string(), QStringLiteral("Snapshot 5"));
    QTRY_COMPARE(row->nameField()->string(), QStringLiteral("Far away"));
}

// ---- loads and scenes ----------------------------------------------------------------------

void TestSubViewSnapshots::openedProjectAndNewSelectSlotOne()
{
    QTemporaryDir dir;
    Rig& rig = ownRig();
    QVERIFY(rig.active());
    rig.window->setStoreConfirmation(false);
    storeSlot(rig.api, 2, "Saved");
    QByteArray project;
    QVERIFY(SerializerProjectFileAccess(rig.api).writeProject(&project));
    const QString path = dir.path() + QStringLiteral("/saved.RDQ4");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(project);
    }
    QVERIFY(snapshots(rig.api)->deleteSnapshot(2));
    storeSlot(rig.api, 0, "Gone");
    rig.api.clearModified();

    rig.select(5);
    MessageBoxCatcher boxes;
    QVERIFY(rig.window->openFile(path));
    QVERIFY(boxes.texts.isEmpty());
    QCOMPARE(rig.view->selectedSnapshot, 0);
    QCOMPARE(rig.frame("frameTop")->y(), 0);
    QCOMPARE(rig.row(2)->nameField()->string(), QStringLiteral("Saved"));
    QCOMPARE(rig.row(0)->nameField()->string(), QString());
    QVERIFY(rig.storeButton()->isEnabled());
    QVERIFY(!rig.recallButton()->isEnabled());
    // The opened project's list is watched: a store shows at once.
    QTest::mouseClick(rig.storeButton(), Qt::LeftButton);
    QCOMPARE(rig.row(0)->nameField()->string(), QStringLiteral("Snapshot 1"));
    QVERIFY(rig.recallButton()->isEnabled());

    // New shares the reset.
    rig.select(8);
    rig.window->resetAfterLoad(-1);
    QCOMPARE(rig.view->selectedSnapshot, 0);
    QCOMPARE(rig.frame("frameTop")->y(), 0);
    QCOMPARE(rig.frame("frameBottom")->y(), 24);
    QVERIFY(rig.recallButton()->isEnabled());
    QVERIFY(boxes.texts.isEmpty());
}

void TestSubViewSnapshots::recalledSceneKeepsTheListObserved()
{
    Rig& rig = ownRig();
    QVERIFY(rig.active());
    rig.window->setStoreConfirmation(false);
    SceneManager* scenes = rig.api.getSceneManager();
    storeSlot(rig.api, 2, "Scene one");
    QVERIFY(scenes->storeScene(0));
    QVERIFY(snapshots(rig.api)->deleteSnapshot(2));
    storeSlot(rig.api, 5, "Later");
    QCOMPARE(rig.row(5)->nameField()->string(), QStringLiteral("Later"));

    QVERIFY(scenes->recallScene(0));
    QCOMPARE(rig.row(2)->nameField()->string(), QStringLiteral("Scene one"));
    QCOMPARE(rig.row(5)->nameField()->string(), QString());
    QCOMPARE(rig.view->selectedSnapshot, 0);
    QCOMPARE(rig.frame("frameTop")->y(), 0);

    rig.select(7);
    MessageBoxCatcher boxes;
    QTest::mouseClick(rig.storeButton(), Qt::LeftButton);
    QCOMPARE(rig.row(7)->nameField()->string(), QStringLiteral("Snapshot 8"));
    QVERIFY(rig.recallButton()->isEnabled());
}

void TestSubViewSnapshots::withoutTheSceneLibraryNothingHappens()
{
    // A parameter API that is no RDQ4MemAPI has no snapshot list: the rows
    // stay empty, and nothing asks to reach one.
    SubView view(nullptr, nullptr);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QList<SnapShotView*> rows = rowsOf(&view);
    QCOMPARE(rows.size(), 20);
    QVERIFY(!rows.at(0)->lockSwitch()->isVisibleTo(rows.at(0)));
    view.refreshSnapshotList();
    view.subCopy();
    view.subPaste();
    view.updateSelectedLock();
    MessageBoxCatcher boxes(QMessageBox::Ok);
    view.onStore();
    view.onRecall();
    QCOMPARE(boxes.texts, (QStringList{"Store to Snapshot 1?", "Recall Snapshot 1?"}));
    QTest::mouseClick(rows.at(0)->lockBackground(), Qt::LeftButton);
    QVERIFY(!rows.at(0)->lockSwitch()->isVisibleTo(rows.at(0)));
}

QTEST_MAIN(TestSubViewSnapshots)
#include "tst_SubViewSnapshots.moc"
