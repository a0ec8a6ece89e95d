// How the main window follows a processor, over the real parameter API with an
// attached processor model: the error messages of synchronisation and
// firmware update (codes read before the hop), the covers with their progress
// and status line in every overlap, the online state and its writes, the
// passcode retry and its dialog, the Dante lock and device selection. Observer
// operations come from a worker thread as they do from the device model.
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>
#include <thread>

#include "AttachedProcessor.h"
#include "Controls/PushButtonController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "MessageBoxCatcher.h"
#include "ParameterMemory/SmdItems.h"
#include "PasscodeDialog.h"
#include "SelectDeviceDialog.h"
#include "TestWaits.h"

namespace {

// A pop-up that refuses to close.
class StubbornPopup : public QWidget {
public:
    StubbornPopup()
        : QWidget(nullptr, Qt::Popup)
    {
        resize(40, 40);
    }

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

const QString kLost = QStringLiteral("Connection to RDQ4 has been lost.");

} // namespace

class TestEditorFeedback : public QObject {
    Q_OBJECT

private:
    EditorTestEnvironment m_env;
    RDQ4MemAPI m_api;
    std::unique_ptr<EditorWindow> m_window;

    // Runs an observer operation as the device model does: on its own thread.
    void fromWorker(const std::function<void()>& operation)
    {
        // std::thread runs the operation off the GUI thread, and join() blocks until it has
        // finished, so the steps of a test happen strictly in the order they are written.
        std::thread worker(operation);
        worker.join();
        // Delivers whatever the operation queued for the GUI thread, so the window's state can be
        // checked as soon as fromWorker returns.
        QCoreApplication::processEvents();
    }
    template <typename T>
    T* child(const char* name) const
    {
        // Looks the child up by object name; callers dereference the result directly, so a renamed
        // widget fails the test with a crash rather than a comparison.
        return m_window->findChild<T*>(QLatin1String(name));
    }
    bool covered() const
    {
        // The window counts as covered only while both the view mask and the title-bar mask are
        // shown; one mask alone reads as open.
        return !child<QWidget>("m_pViewMask")->isHidden() && !child<QWidget>("m_pTitleBarMask")->isHidden();
    }
    // "open" when uncovered, else "cover|status line|main bar|sub bar" with
    // "-" for a hidden bar.
    QString coverState() const
    {
        if (!covered())
            return QStringLiteral("open");
        // A hidden bar prints as "-" whatever value it still holds, so a bar that was hidden is
        // told apart from one showing 0.
        auto bar = [](const QProgressBar* b) { return b->isHidden() ? QStringLiteral("-") : QString::number(b->value()); };
        // Example: the sync cover after 40% of progress reads "cover|Syncing With Studio A|40|-",
        // because the sub bar is hidden.
        return QStringLiteral("cover|%1|%2|%3")
            .arg(child<QLabel>("m_pMessageLabel")->text(), bar(child<QProgressBar>("m_pProgressBar")),
                 bar(child<QProgressBar>("m_pSubProgressBar")));
    }
    QImage buttonImage() const
    {
        // Compares the rendered pixels of the select-device button, so a test can tell the online
        // icon from the offline one.
        return child<PushButtonController>("m_pSelectDeviceButton")->pixmaps().toImage();
    }
    static QImage resourceImage(const char* name)
    {
        return QPixmap(QStringLiteral(":/Editor/Images/") + QLatin1String(name)).toImage();
    }

    // Tests that follow a window through its life get one of their own.
    static bool needsFreshWindow()
    {
        // The name must match exactly; every other test reuses the shared window.
        return qstrcmp(QTest::currentTestFunction(), "statusObserversAreRegisteredForTheWindowsLife") == 0;
    }
    // Puts the window back to how a new one starts, as far as these tests
    // change it: nothing running or covered, offline with no loss announced,
    // an empty store, no passcode handed to the device selection, hidden.
    // False when something is left that only a new window clears.
    bool resetWindow()
    {
        EditorWindow* w = m_window.get();
        // Any dialog that opens while the window is being reset is rejected at once; one that
        // opens still counts against the reset below.
        MessageBoxCatcher boxes;
        boxes.onDialog = [](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); };
        // Anything still queued from a worker lands first.
        QCoreApplication::processEvents();
        // A synchronisation left running would keep the cover up, so it is completed before the
        // checks below.
        if (w->isSynchronizing())
            w->synchronizeComplete();
        if (w->isFirmwareUpdating())
            w->firmwareUpdateComplete();
        // No processor is attached now: these read the offline answers.
        w->updateRunStatus();
        w->updateDanteLockStatus();
        // A link that comes up forgets the loss it announced; each change of
        // the online state goes quietly, as when the user disconnects.
        w->goOffline();
        // If the window was already offline, the first goOffline changes nothing; this setOnline
        // makes sure the second goOffline is a real change.
        w->setOnline(true);
        w->goOffline();
        w->hide();
        w->settings().clear();
        // Writes the cleared store out, so that allKeys below and the next test both see it empty.
        w->settings().sync();
        // The device-selection dialog keeps the last passcode it was handed; clearing it lets
        // passcode tests start from an empty value.
        w->selectDeviceDialog()->setPasscode(QString());
        QCoreApplication::processEvents();
        // Any single leftover (a cover, a running job, online, a dialog or popup, a PasscodeDialog
        // child or a stored key) returns false, and init then builds a new window.
        return !covered() && !w->isSynchronizing() && !w->isFirmwareUpdating() && !w->isBusy()
            && !w->isDanteLocked() && !w->isOnline() && boxes.dialogs.isEmpty()
            && QApplication::activeModalWidget() == nullptr && QApplication::activePopupWidget() == nullptr
            && w->findChildren<PasscodeDialog*>().isEmpty() && w->settings().allKeys().isEmpty();
    }

private slots:
    // One window serves every test that does not watch a window's own life:
    // building one is most of this program's time.
    void init()
    {
        // Thanks to short-circuiting, resetWindow runs only when a window exists and the test has
        // no need for a fresh one.
        if (m_window && (needsFreshWindow() || !resetWindow()))
            m_window.reset();
        if (!m_window) {
            // Settings are wiped before a new window is built, so it never sees keys written by
            // earlier tests.
            m_env.clearSettings();
            m_window.reset(new EditorWindow(&m_api, nullptr));
        }
        // Set for every test, because resetWindow leaves the user type as the last test set it.
        m_window->setUserType(EditorWindow::Administrator);
    }
    void cleanup()
    {
        // A failed test may have left the window anywhere; the next gets a new one.
        if (QTest::currentTestFailed())
            m_window.reset();
    }
    // The shared window is destroyed explicitly at the end of the run.
    void cleanupTestCase() { m_window.reset(); }

    // ---- error codes --------------------------------------------------------------

    void eachErrorCodeGivesOneMessageAfterTheCover_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        const int critical = QMessageBox::Critical;
        const int information = QMessageBox::Information;
        QTest::newRow("sync 1") << "sync" << 1 << "Transfer error" << critical;
        QTest::newRow("sync 2") << "sync" << 2 << "Data error" << critical;
        QTest::newRow("sync 3") << "sync" << 3 << "Timed out" << critical;
        // Code 4 means the link was lost: it gives the same information box as the link closing,
        // not a critical error.
        QTest::newRow("sync 4") << "sync" << 4 << kLost << information;
        QTest::newRow("sync 5") << "sync" << 5
                                << "Connection Refused\nThe selected RDQ4 has already reached the maximum number of "
                                   "connected devices."
                                << critical;
        QTest::newRow("sync 6") << "sync" << 6 << "Invalid passcode" << critical;
        // A code without a text of its own falls back to the plain "Error".
        QTest::newRow("sync 9") << "sync" << 9 << "Error" << critical;
        // Firmware code 0 shows no box at all; its icon column is never read.
        QTest::newRow("firmware 0") << "firmware" << 0 << "" << 0;
        QTest::newRow("firmware 1") << "firmware" << 1 << "Update failed.\nTransfer error" << critical;
        QTest::newRow("firmware 2") << "firmware" << 2 << "Update failed.\nData error" << critical;
        QTest::newRow("firmware 3") << "firmware" << 3 << "Update failed.\nTimed out" << critical;
        QTest::newRow("firmware 4") << "firmware" << 4 << kLost << information;
        // From code 5 up, a firmware failure gives "Update failed." with no detail line.
        QTest::newRow("firmware 5") << "firmware" << 5 << "Update failed." << critical;
        QTest::newRow("firmware 6") << "firmware" << 6 << "Update failed." << critical;
        QTest::newRow("firmware 9") << "firmware" << 9 << "Update failed." << critical;
    }
    void eachErrorCodeGivesOneMessageAfterTheCover()
    {
        QFETCH(QString, kind);
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(int, icon);
        // The processor stays attached only until the end of this function.
        AttachedProcessor processor(m_api);
        const bool sync = kind == "sync";
        // Online already: losing it must not add its own message to the code's.
        m_window->setOnline(true);
        MessageBoxCatcher boxes;
        QList<bool> coveredAtBox;
        // Records, for each box, whether the cover was still up when the box appeared; below,
        // every entry must be false.
        boxes.onBox = [&](QMessageBox*) {
            coveredAtBox << covered();
            return true;
        };
        // Sync code 6 opens the passcode dialog; rejecting it keeps the test from blocking in the
        // dialog.
        boxes.onDialog = [](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); };
        EditorWindow* window = m_window.get();
        fromWorker([&] { sync ? window->synchronizeEnter() : window->firmwareUpdateEnter(); });
        QVERIFY(covered());
        // The first argument is the synchronisation code and the second the firmware code; only
        // the kind under test gets a nonzero code.
        processor.model.setErrors(sync ? code : 0, sync ? 0 : code);
        // A bare thread rather than fromWorker: nothing is delivered until the codes are cleared
        // below, which proves that the code was captured on the worker.
        std::thread worker([&] { sync ? window->synchronizeError() : window->firmwareUpdateError(); });
        worker.join();
        // The code was read on the worker, while the model still knew it.
        processor.model.setErrors(0, 0);
        // Only now does the queued error reach the GUI thread and raise its box.
        QCoreApplication::processEvents();

        // Each code gives exactly one box, or none at all for firmware code 0.
        QCOMPARE(boxes.texts, message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty()) {
            QCOMPARE(int(boxes.icons.value(0)), icon);
            QCOMPARE(boxes.titles.value(0), m_window->windowTitle());
        }
        QVERIFY(!coveredAtBox.contains(true));
        QVERIFY(!covered());
        QVERIFY(!m_window->isSynchronizing());
        QVERIFY(!m_window->isFirmwareUpdating());
        // A failed synchronisation leaves the window offline; a failed firmware update, even with
        // code 4, keeps it online.
        QCOMPARE(m_window->isOnline(), !sync);
        // Only sync code 6 asks for the passcode again.
        QCOMPARE(boxes.dialogs, code == 6 && sync ? QStringList{"PasscodeDialog"} : QStringList());

        // The pending code is spent: an error reported on the GUI thread reads
        // the API's own code.
        boxes.texts.clear();
        // Both codes are set to 3, so whichever kind runs, the expected text is the "Timed out"
        // variant.
        processor.model.setErrors(3, 3);
        // Called directly on the GUI thread, with no worker involved.
        sync ? window->synchronizeEnter() : window->firmwareUpdateEnter();
        sync ? window->synchronizeError() : window->firmwareUpdateError();
        QCOMPARE(boxes.texts, QStringList{sync ? "Timed out" : "Update failed.\nTimed out"});
    }

    void versionMismatchWarnsWhicheverSideIsOlder()
    {
        MessageBoxCatcher boxes;
        EditorWindow* window = m_window.get();
        // true means the editor is the older side, and false means the firmware is.
        fromWorker([&] { window->compatibleCodeMismatch(true); });
        fromWorker([&] { window->compatibleCodeMismatch(false); });
        QCOMPARE(boxes.texts, (QStringList{"Version mismatch. RDQ4 Editor needs to be updated to the latest version.",
                                           "Version mismatch. RDQ4 firmware needs to be updated to the latest version."}));
        // Both sides get a warning, not a critical error.
        QCOMPARE(boxes.icons, (QList<QMessageBox::Icon>{QMessageBox::Warning, QMessageBox::Warning}));
    }

    // ---- covers ------------------------------------------------------------------------

    void coverFollowsSynchronisationFirmwareAndBusy_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("state");
        // S+ sync starts, S%n progress, Sok done, Serr failed; F+ firmware
        // starts, F%main/sub progress, Fok done, Ferr failed; Bn run status n.
        const QString syncing = QStringLiteral("cover|Syncing With Studio A|-|-");
        const QString wait = QStringLiteral("cover|Please wait|-|-");
        QTest::newRow("sync starts") << QStringList{"S+"} << syncing;
        QTest::newRow("sync progress") << QStringList{"S+", "S%40"} << "cover|Syncing With Studio A|40|-";
        QTest::newRow("sync done") << QStringList{"S+", "S%40", "Sok"} << "open";
        QTest::newRow("sync failed") << QStringList{"S+", "Serr"} << "open";
        // A firmware cover starts with an empty status line and its main bar at 0, before any
        // progress arrives.
        QTest::newRow("firmware starts") << QStringList{"F+"} << "cover||0|-";
        // The main bar takes the first figure and the sub bar the second; the status line is the
        // model's firmware status text.
        QTest::newRow("firmware progress") << QStringList{"F+", "F%50/20"} << "cover|Writing|50|20";
        // A sub progress of 0 hides the sub bar, while the main bar moves to 60.
        QTest::newRow("firmware sub progress ends") << QStringList{"F+", "F%50/20", "F%60/0"} << "cover|Writing|60|-";
        QTest::newRow("firmware done") << QStringList{"F+", "F%50/20", "Fok"} << "open";
        // While firmware runs, its cover wins: synchronisation progress changes neither the text
        // nor the bars.
        QTest::newRow("sync progress ignored during firmware") << QStringList{"F+", "S+", "S%70"} << "cover||0|-";
        // When a synchronisation completes underneath, the firmware cover and its progress stay.
        QTest::newRow("sync ends during firmware") << QStringList{"S+", "F+", "F%30/0", "Sok"} << "cover|Writing|30|-";
        // When firmware ends, or fails as in the next row, the synchronisation cover returns.
        QTest::newRow("firmware ends during sync") << QStringList{"S+", "F+", "Fok"} << syncing;
        QTest::newRow("firmware fails during sync") << QStringList{"S+", "F+", "Ferr"} << syncing;
        QTest::newRow("busy alone") << QStringList{"B1"} << wait;
        QTest::newRow("busy ends") << QStringList{"B1", "B0"} << "open";
        // A nonzero run status shows "Please wait" only once nothing else covers the window.
        QTest::newRow("busy waits for sync") << QStringList{"S+", "B1"} << syncing;
        QTest::newRow("busy after sync") << QStringList{"S+", "B1", "Sok"} << wait;
        QTest::newRow("busy after failed sync") << QStringList{"S+", "B1", "Serr"} << wait;
        QTest::newRow("busy after firmware") << QStringList{"F+", "B2", "Ferr"} << wait;
        // Busy ending before the synchronisation leaves nothing to show when the synchronisation
        // completes.
        QTest::newRow("busy ends during sync") << QStringList{"B1", "S+", "B0", "Sok"} << "open";
        QTest::newRow("all end") << QStringList{"S+", "F+", "B1", "Sok", "Fok", "B0"} << "open";
    }
    void coverFollowsSynchronisationFirmwareAndBusy()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, state);
        AttachedProcessor processor(m_api);
        // Nonzero codes, so that the error steps fail with a real code; the catcher swallows their
        // boxes.
        processor.model.setErrors(1, 1);
        // This text is what the firmware cover shows once progress arrives.
        processor.model.setFirmwareStatusText("Writing");
        MessageBoxCatcher boxes;
        EditorWindow* w = m_window.get();
        for (const QString& step : steps) {
            if (step == "S+")
                fromWorker([w] { w->synchronizeEnter(); });
            else if (step == "Sok")
                fromWorker([w] { w->synchronizeComplete(); });
            else if (step == "Serr")
                fromWorker([w] { w->synchronizeError(); });
            else if (step.startsWith("S%"))
                fromWorker([w, step] { w->synchronizeProgress(step.mid(2).toInt()); });
            else if (step == "F+")
                fromWorker([w] { w->firmwareUpdateEnter(); });
            else if (step == "Fok")
                fromWorker([w] { w->firmwareUpdateComplete(); });
            else if (step == "Ferr")
                fromWorker([w] { w->firmwareUpdateError(); });
            else if (step.startsWith("F%")) {
                const QStringList parts = step.mid(2).split('/');
                // The first two arguments stay fixed at 3 and 1; only the main and sub percentages
                // vary between rows.
                fromWorker([w, parts] { w->firmwareUpdateProgress(3, 1, parts[0].toInt(), parts[1].toInt()); });
            } else if (step.startsWith("B")) {
                // The digits after "B" become the model's run status, for example "B2" gives 2.
                processor.model.setRunStatus(step.mid(1).toUInt());
                fromWorker([w] { w->updateRunStatus(); });
            } else {
                // An unknown step fails the row, so a mistyped step cannot pass silently.
                QFAIL(qPrintable(step));
            }
        }
        QCOMPARE(coverState(), state);
        // Busy follows the last run status set, and is false when no B step ran.
        QCOMPARE(m_window->isBusy(), processor.model.getRunStatus() != 0);
    }

    void coverClosesPopupsAndSurvivesOneThatStaysOpen()
    {
        m_window->show();
        // The window must be shown and exposed before its popups can become the active popup.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get(), kTestWait));
        // Expects the window to emit interrupted when a cover goes up over open popups.
        QSignalSpy interrupted(m_window.get(), &EditorWindow::interrupted);
        QWidget first(m_window.get(), Qt::Popup), second(m_window.get(), Qt::Popup);
        first.resize(30, 30);
        second.resize(30, 30);
        first.show();
        second.show();
        // The popup shown last is the active one.
        QCOMPARE(QApplication::activePopupWidget(), &second);
        interrupted.clear();
        // Called on the GUI thread, where the popups live.
        m_window->synchronizeEnter();
        // Both popups are closed, not just the top one.
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QVERIFY(covered());
        QVERIFY(!interrupted.isEmpty());
        // Drops the cover again before the second part of the test.
        m_window->synchronizeComplete();

        // One that refuses: the cover goes up all the same, the GUI goes on.
        StubbornPopup stubborn;
        stubborn.show();
        QCOMPARE(QApplication::activePopupWidget(), &stubborn);
        interrupted.clear();
        m_window->firmwareUpdateEnter();
        QVERIFY(covered());
        QVERIFY(!interrupted.isEmpty());
        // hide() does not go through closeEvent, so this is the only way to get rid of the popup;
        // otherwise it would still be active when resetWindow checks for popups.
        stubborn.hide();
    }

    // ---- online state ---------------------------------------------------------------------

    void onlineStateWritesAndMessages()
    {
        MessageBoxCatcher boxes;
        QSignalSpy changed(m_window.get(), &EditorWindow::onlineChanged);
        // Writes nonzero values that going offline is expected to clear.
        auto dirty = [this] {
            for (int x = 0; x < 4; ++x)
                m_api.setValue(SMD_DevClientType, x, 0, 1);
            // The bit pattern is only a nonzero value that going offline must reset to 0.
            m_api.setValue(SMD_DevSystemAlarm, 0, 0, 0x400);
        };
        auto cleared = [this] {
            for (int x = 0; x < 4; ++x)
                if (m_api.getValue(SMD_DevClientType, x, 0) != 0)
                    return false;
            return m_api.getValue(SMD_DevSystemAlarm, 0, 0) == 0;
        };
        dirty();
        QVERIFY(!cleared());

        // Going online leaves the values untouched.
        m_window->setOnline(true);
        QVERIFY(m_window->isOnline());
        QCOMPARE(buttonImage(), resourceImage("btn_online.png"));
        QVERIFY(!cleared());
        m_window->setOnline(true); // no change, nothing emitted
        // One emission only, for the first change to online.
        QCOMPARE(changed.count(), 1);

        // The user disconnects: offline without a word.
        m_window->goOffline();
        QVERIFY(!m_window->isOnline());
        // goOffline zeroes the four client-type values and the alarm value.
        QVERIFY(cleared());
        QCOMPARE(buttonImage(), resourceImage("btn_offline.png"));
        QCOMPARE(changed.count(), 2);
        m_window->goOffline();
        // Already offline, so there is no second emission.
        QCOMPARE(changed.count(), 2);
        QVERIFY(boxes.texts.isEmpty());

        // The link closes: offline with the message, once.
        m_window->setOnline(true);
        dirty();
        m_window->setOnline(false);
        QVERIFY(cleared());
        // Emissions three and four are the online and offline changes just made.
        QCOMPARE(changed.count(), 4);
        m_window->setOnline(false);
        // The repeated setOnline(false) changes nothing, so the loss is announced once.
        QCOMPARE(boxes.texts, QStringList{kLost});
        QCOMPARE(boxes.icons, QList<QMessageBox::Icon>{QMessageBox::Information});
    }

    void lostLinkSaysSoOnce_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("running");
        QTest::addColumn<bool>("linkFirst");
        // Online false means the link is lost during the first synchronisation, before the window
        // was ever online.
        QTest::newRow("first sync, link closes first") << false << "sync" << true;
        QTest::newRow("first sync, code first") << false << "sync" << false;
        QTest::newRow("later sync, link closes first") << true << "sync" << true;
        QTest::newRow("later sync, code first") << true << "sync" << false;
        QTest::newRow("update, link closes first") << true << "firmware" << true;
        QTest::newRow("update, code first") << true << "firmware" << false;
    }
    void lostLinkSaysSoOnce()
    {
        QFETCH(bool, online);
        QFETCH(QString, running);
        QFETCH(bool, linkFirst);
        AttachedProcessor processor(m_api);
        MessageBoxCatcher boxes;
        EditorWindow* w = m_window.get();
        if (online)
            m_window->setOnline(true);
        const bool sync = running == "sync";
        fromWorker([w, sync] { sync ? w->synchronizeEnter() : w->firmwareUpdateEnter(); });
        // The device-selection dialog hears the link close; the model goes
        // and ends what ran with code 4. Either may come first.
        processor.model.setErrors(sync ? 4 : 0, sync ? 0 : 4);
        auto codeArrives = [&] { fromWorker([w, sync] { sync ? w->synchronizeError() : w->firmwareUpdateError(); }); };
        if (!linkFirst)
            codeArrives();
        // Called on the GUI thread, as the device-selection dialog does.
        m_window->setOnline(false);
        if (linkFirst)
            codeArrives();
        // Whatever the order, and whether or not the window was online, the loss is announced
        // exactly once.
        QCOMPARE(boxes.texts, QStringList{kLost});
        QVERIFY(!covered());
        QVERIFY(!m_window->isOnline());

        // The next link lost says it again.
        fromWorker([w] { w->synchronizeEnter(); });
        fromWorker([w] { w->synchronizeComplete(); });
        m_window->setOnline(false);
        QCOMPARE(boxes.texts, (QStringList{kLost, kLost}));
    }

    void synchronisationCompleteTakesTheProcessorsVersion()
    {
        AttachedProcessor processor(m_api);
        EditorWindow* w = m_window.get();
        fromWorker([w] { w->synchronizeEnter(); });
        fromWorker([w] { w->synchronizeComplete(); });
        // Completing a synchronisation also sets the window online.
        QVERIFY(m_window->isOnline());
        // The version text comes from the attached processor when the synchronisation completes.
        QCOMPARE(m_window->firmwareVersionText(), QStringLiteral("V1.02"));
        // The recording link has no hardware address.
        QVERIFY(m_window->macAddressText().isEmpty());
    }

    // Runs on a fresh window of its own (see needsFreshWindow) and destroys it at the end.
    void statusObserversAreRegisteredForTheWindowsLife()
    {
        {
            AttachedProcessor processor(m_api);
            processor.model.setRunStatus(3);
            processor.model.setDanteLocked(true);
            QSignalSpy dante(m_window.get(), &EditorWindow::danteLockChanged);
            EditorWindow* w = m_window.get();
            fromWorker([w] { w->updateRunStatus(); });
            fromWorker([w] { w->updateDanteLockStatus(); });
            // Run status 3 counts as busy: any nonzero value does.
            QVERIFY(m_window->isBusy());
            QVERIFY(m_window->isDanteLocked());
            QCOMPARE(dante.count(), 1);
            fromWorker([w] { w->updateDanteLockStatus(); });
            // An unchanged lock state emits nothing.
            QCOMPARE(dante.count(), 1);
            // Detaching tells the observers, which read the offline answers.
        }
        // Delivers what detaching queued for the window.
        QCoreApplication::processEvents();
        QVERIFY(!m_window->isBusy());
        QVERIFY(!m_window->isDanteLocked());
        QVERIFY(!covered());

        // A model attached later is told about the window at once.
        {
            AttachedProcessor processor(m_api);
            processor.model.setRunStatus(1);
            // Detaching and attaching the same model again makes the API announce the window to
            // the model, which reports busy at once.
            m_api.detachDeviceModel();
            m_api.attachDeviceModel(&processor.model);
            QCoreApplication::processEvents();
            QVERIFY(m_window->isBusy());
            QCOMPARE(coverState(), QStringLiteral("cover|Please wait|-|-"));
        }
        // A window gone is no longer called.
        m_window.reset();
        AttachedProcessor processor(m_api);
        processor.model.setRunStatus(1);
        m_api.detachDeviceModel();
        m_api.attachDeviceModel(&processor.model);
        QCoreApplication::processEvents();
    }

    // ---- passcode -----------------------------------------------------------------------------

    void passcodeRetry_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("typed");
        // Cancelling with typed digits must store nothing.
        QTest::newRow("cancel") << false << "1234";
        QTest::newRow("ok") << true << "12";
        // OK with an empty field is a separate case from cancelling.
        QTest::newRow("ok empty") << true << "";
    }
    void passcodeRetry()
    {
        QFETCH(bool, accept);
        QFETCH(QString, typed);
        AttachedProcessor processor(m_api);
        // Returns true when the passcode is accepted; "9999" is the value that must survive the
        // failed retries.
        QVERIFY(m_window->setPasscode(QStringLiteral("9999")));
        SelectDeviceDialog* devices = m_window->selectDeviceDialog();
        MessageBoxCatcher boxes;
        QStringList shownTexts;
        // Records what the field held when the dialog opened, types the row's text, then accepts
        // with OK or cancels with Escape.
        boxes.onDialog = [&](QWidget* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("m_pPasscodeEdit"));
            shownTexts << edit->text();
            QTest::keyClicks(edit, typed);
            if (accept)
                QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            else
                QTest::keyClick(dialog, Qt::Key_Escape);
        };
        EditorWindow* w = m_window.get();
        // Two rounds, to check that a second dialog starts empty too.
        for (int round = 0; round < 2; ++round) {
            fromWorker([w] { w->synchronizeEnter(); });
            // Set after the enter step, so that the error the worker reports reads code 6.
            processor.model.setErrors(6, 0);
            fromWorker([w] { w->synchronizeError(); });
        }
        QCOMPARE(boxes.texts, (QStringList{"Invalid passcode", "Invalid passcode"}));
        QCOMPARE(boxes.dialogs, (QStringList{"PasscodeDialog", "PasscodeDialog"}));
        // The field starts empty every time; the old passcode is never shown.
        QCOMPARE(shownTexts, (QStringList{"", ""}));
        // No retry could start (no processor selected), so nothing is stored,
        // neither by the window nor by the device-selection dialog.
        QCOMPARE(m_window->passcode(), QStringLiteral("9999"));
        QVERIFY(devices->passcode().isEmpty());
        // Each dialog was deleted after use.
        QCOMPARE(m_window->findChildren<PasscodeDialog*>().size(), 0);
    }

    void passcodeDialogTakesUpToFourDigits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("four digits") << "0123" << "0123";
        // Digits beyond the fourth are dropped.
        QTest::newRow("fifth digit") << "12345" << "1234";
        // Only digits are kept, and they keep their order.
        QTest::newRow("letters and blanks") << "1a 2b-3" << "123";
        QTest::newRow("nothing") << "" << "";
    }
    void passcodeDialogTakesUpToFourDigits()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        PasscodeDialog dialog(m_window.get());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Passcode"));
        QCOMPARE(dialog.minimumSize(), QSize(200, 130));
        QCOMPARE(dialog.maximumSize(), QSize(200, 130));
        // No help button in the title bar.
        QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
        QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("m_pPasscodeEdit"));
        // The typed passcode is masked.
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QVERIFY(dialog.passcode().isEmpty());
        QTest::keyClicks(edit, typed);
        QCOMPARE(dialog.passcode(), kept);
    }

    // ---- device selection and the busy message -------------------------------------------------

    void selectDeviceHandsOverPasscodeAndAddress()
    {
        MessageBoxCatcher boxes;
        // Rejecting closes the selection without connecting.
        boxes.onDialog = [](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); };
        SelectDeviceDialog* devices = m_window->selectDeviceDialog();
        m_window->selectDevice();
        QCOMPARE(boxes.dialogs, QStringList{"SelectDeviceDialog"});
        // With no passcode set on the window, four spaces are handed to the dialog.
        QCOMPARE(devices->passcode(), QStringLiteral("    "));

        QVERIFY(m_window->setPasscode(QStringLiteral("4711")));
        m_window->setDeviceAddress(QStringLiteral("00:A0:DE:01:02:03"));
        m_window->selectDevice();
        // The window's own passcode replaces the blank one.
        QCOMPARE(devices->passcode(), QStringLiteral("4711"));
        // Nothing connected: the stored address stays.
        QCOMPARE(m_window->deviceAddress(), QStringLiteral("00:A0:DE:01:02:03"));

        // Refused while synchronising, updating or busy.
        m_window->synchronizeEnter();
        m_window->selectDevice();
        m_window->synchronizeComplete();
        m_window->firmwareUpdateEnter();
        m_window->selectDevice();
        // Two dialogs means both attempts during the synchronisation and during the firmware
        // update opened nothing.
        QCOMPARE(boxes.dialogs.size(), 2);
        // Refusing is silent: no box explains it.
        QVERIFY(boxes.texts.isEmpty());
    }

    void busyMessageNamesTheReason()
    {
        AttachedProcessor processor(m_api);
        MessageBoxCatcher boxes;
        // While synchronising, the message names the synchronisation.
        m_window->synchronizeEnter();
        m_window->showBusyMessage();
        m_window->synchronizeComplete();
        processor.model.setRunStatus(1);
        // With run status 1 the window is busy, and the message names the busy device.
        m_window->updateRunStatus();
        m_window->showBusyMessage();
        QCOMPARE(boxes.texts, (QStringList{"This process could not be executed because the devices are in sync.",
                                           "We could not perform this process because the device is busy."}));
        // Unlike the error boxes, these carry no title.
        QCOMPARE(boxes.titles, (QStringList{"", ""}));
        QCOMPARE(boxes.icons, (QList<QMessageBox::Icon>{QMessageBox::Warning, QMessageBox::Warning}));
    }
};

QTEST_MAIN(TestEditorFeedback)
#include "tst_EditorFeedback.moc"
