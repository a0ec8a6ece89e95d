// The main window frame: views switched by the tabs and by Ctrl+1..8, what is
// refused by user type and while busy, the thread hop of the status
// operations, releasing held buttons, the title-bar drag and closing.
#include <QAbstractButton>
#include <QAction>
#include <QSignalSpy>
#include <QtTest>

#include <thread>

#include "Controls/ButtonGroupController.h"
#include "Controls/PushButtonController.h"
#include "EditorTestEnvironment.h"
#include "EditorView.h"
#include "EditorWindow.h"
#include "FakeMemAPI.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "ParameterMemory/SmdItems.h"
#include "TestWaits.h"
#include "Views/MainView.h"
#include "Views/MeterSection.h"
#include "WindowReuse.h"

namespace {

// Counts the mouse releases that reach a widget.
class ReleaseCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            ++count;
        return false;
    }
};

QList<int> visibleViews(const EditorWindow& window)
{
    QList<int> shown;
    for (int i = 0; i < EditorWindow::kViewCount; ++i)
        if (!window.view(i)->isHidden())
            shown << i;
    return shown;
}

const char* const kTabs[8] = {"m_pMainButton",    "m_pSubButton",   "m_pMonitorMatrixButton",
                              "m_pSpeakerMatrixButton", "m_pSpeakerManagementButton",
                              "m_pPatchButton",   "m_pSettingsButton", "m_pInformationButton"};

} // namespace

class TestEditorWindowFrame : public QObject {
    Q_OBJECT

private:
    EditorTestEnvironment m_env;
    FakeMemAPI m_api;
    // Most tests only switch views, user types and the busy states, which
    // useSharedWindow() puts back; building a window is what takes the time.
    std::unique_ptr<EditorWindow> m_shared;
    QPoint m_sharedPosition; // where the shared window stood when it was built
    // Built for one test that looks at how a window starts or ends.
    std::unique_ptr<EditorWindow> m_fresh;
    EditorWindow* m_window = nullptr; // the one the test works on

    QAbstractButton* tab(int index) { return m_window->findChild<QAbstractButton*>(QLatin1String(kTabs[index])); }
    void pressCtrl(int key)
    {
        QTest::keyClick(m_window, Qt::Key(key), Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    bool showActive()
    {
        m_window->show();
        if (!QTest::qWaitForWindowActive(m_window, kTestWait))
            return false;
        // The view selector registers its tabs from the event loop.
        QCoreApplication::processEvents();
        return true;
    }
    // A new window on an empty settings store, shown and active. A shared
    // window that would not go aside is dropped.
    bool useFreshWindow()
    {
        if (m_shared && !sharedWindowBack(putWindowAside(m_shared.get()), "the window did not go aside"))
            m_shared.reset();
        m_env.clearSettings();
        m_fresh.reset(new EditorWindow(&m_api, nullptr));
        m_window = m_fresh.get();
        m_window->setUserType(EditorWindow::Administrator);
        return showActive();
    }
    // The shared window, shown and active as a new one is: not busy, offline,
    // an administrator's, on the main view, where it was built. Switching the
    // view posts releases to the buttons; showActive() delivers them. When it
    // would not come back so, the test gets a new shared window.
    bool useSharedWindow()
    {
        if (m_shared) {
            if (sharedWindowBack(putSharedBack(), "the window did not come back active on the main view"))
                return true;
            m_shared.reset();
        }
        m_env.clearSettings();
        m_shared.reset(new EditorWindow(&m_api, nullptr));
        m_sharedPosition = m_shared->pos();
        m_window = m_shared.get();
        m_window->setUserType(EditorWindow::Administrator);
        return showActive() && m_window->currentView() == 0;
    }
    bool putSharedBack()
    {
        if (!putWindowAside(m_shared.get()))
            return false;
        m_window = m_shared.get();
        if (m_window->isSynchronizing())
            m_window->synchronizeComplete();
        if (m_window->isFirmwareUpdating())
            m_window->firmwareUpdateError();
        m_window->goOffline();
        m_window->setUserType(EditorWindow::Administrator);
        m_window->selectMainView();
        m_window->move(m_sharedPosition);
        return showActive() && m_window->currentView() == 0;
    }
    void dropWindow()
    {
        if (m_window == m_shared.get())
            m_shared.reset();
        m_fresh.reset();
        m_window = nullptr;
    }

private slots:
    void cleanup()
    {
        m_fresh.reset();
        // A failed test may have left the shared window in any state.
        if (QTest::currentTestFailed())
            m_shared.reset();
        m_window = nullptr;
    }
    void cleanupTestCase() { m_shared.reset(); }

    void startsOnMainViewWithMeters()
    {
        QVERIFY(useFreshWindow());
        QCOMPARE(m_window->currentView(), 0);
        QCOMPARE(visibleViews(*m_window), QList<int>{0});
        QVERIFY(!m_window->meterSection()->isHidden());
        QVERIFY(tab(0)->isChecked());
        QCOMPARE(m_window->size(), QSize(1360, 760));
        QCOMPARE(m_window->view(3)->geometry().topLeft(), QPoint(0, 34));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("RDQ4 Editor"));
    }

    void tabsAndShortcutsSwitchViews_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("meters");
        for (int i = 0; i < 8; ++i)
            QTest::addRow("view %d", i) << i << (i == 0 || i == 1);
    }
    void tabsAndShortcutsSwitchViews()
    {
        QFETCH(int, view);
        QFETCH(bool, meters);
        QVERIFY(useSharedWindow());
        // By tab (tabs switch on the press)...
        const int other = view == 7 ? 6 : 7;
        QTest::mousePress(tab(other), Qt::LeftButton);
        QTest::mouseRelease(tab(other), Qt::LeftButton);
        QCOMPARE(m_window->currentView(), other);
        QSignalSpy interrupted(m_window, &EditorWindow::interrupted);
        QTest::mousePress(tab(view), Qt::LeftButton);
        QTest::mouseRelease(tab(view), Qt::LeftButton);
        QCOMPARE(m_window->currentView(), view);
        QCOMPARE(visibleViews(*m_window), QList<int>{view});
        QCOMPARE(!m_window->meterSection()->isHidden(), meters);
        QCOMPARE(interrupted.count(), 1);

        // ...and by Ctrl+1..8.
        pressCtrl(Qt::Key_1 + other);
        QCOMPARE(m_window->currentView(), other);
        pressCtrl(Qt::Key_1 + view);
        QCOMPARE(m_window->currentView(), view);
        QCOMPARE(visibleViews(*m_window), QList<int>{view});
        QVERIFY(tab(view)->isChecked());
    }

    void refusedWhileSynchronisingOrUpdating()
    {
        QVERIFY(useSharedWindow());
        m_window->synchronizeEnter();
        QVERIFY(m_window->isSynchronizing());
        pressCtrl(Qt::Key_3);
        QCOMPARE(m_window->currentView(), 0);
        m_window->synchronizeComplete();
        pressCtrl(Qt::Key_3);
        QCOMPARE(m_window->currentView(), 2);

        m_window->firmwareUpdateEnter();
        pressCtrl(Qt::Key_8);
        QCOMPARE(m_window->currentView(), 2);
        m_window->firmwareUpdateError();
        pressCtrl(Qt::Key_8);
        QCOMPARE(m_window->currentView(), 7);
    }

    void closeIsIgnoredWhileSynchronising()
    {
        QVERIFY(useFreshWindow());
        m_window->synchronizeEnter();
        QVERIFY(!m_window->close());
        QVERIFY(m_window->isVisible());
        m_window->synchronizeComplete();
        // Nothing unsaved: closes at once, and a second request does not ask.
        m_api.clearModified();
        QVERIFY(m_window->close());
        QVERIFY(m_window->close());
    }

    void userTypesEnableTabsAndFileShortcuts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("enabledTabs");
        QTest::addColumn<bool>("fileShortcuts");
        QTest::newRow("Administrator") << 0 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7} << true;
        QTest::newRow("Advanced User") << 1 << QList<int>{0, 1, 2, 3, 4, 5, 7} << false;
        QTest::newRow("Basic User") << 2 << QList<int>{0, 7} << false;
    }
    void userTypesEnableTabsAndFileShortcuts()
    {
        QFETCH(int, type);
        QFETCH(QList<int>, enabledTabs);
        QFETCH(bool, fileShortcuts);
        QVERIFY(useSharedWindow());
        QSignalSpy changed(m_window, &EditorWindow::userTypeChanged);
        m_window->setUserType(type);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_window->userType(), type);
        QList<int> enabled;
        for (int i = 0; i < 8; ++i)
            if (tab(i)->isEnabled())
                enabled << i;
        QCOMPARE(enabled, enabledTabs);
        QStringList fileKeys;
        for (QAction* action : m_window->actions())
            if (!action->shortcut().isEmpty())
                fileKeys << action->shortcut().toString(QKeySequence::PortableText);
        for (const char* key : {"Ctrl+N", "Ctrl+O", "Ctrl+S"})
            QCOMPARE(fileKeys.contains(QLatin1String(key)), fileShortcuts);

        // A disabled view's shortcut does nothing; the shown view stays.
        pressCtrl(Qt::Key_7);
        QCOMPARE(m_window->currentView(), type == 0 ? 6 : 0);
        pressCtrl(Qt::Key_3);
        QCOMPARE(m_window->currentView(), type == 2 ? 0 : 2);
    }

    // Copy and paste of a channel act only while the main view is shown; they
    // need the real parameter API (the channel clipboard works on its memory).
    void channelCopyOnlyOnMainView()
    {
        if (m_shared)
            QVERIFY(putWindowAside(m_shared.get()));
        RDQ4MemAPI api;
        EditorWindow window(&api, nullptr);
        window.setUserType(EditorWindow::Administrator);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window, kTestWait));
        const int level = SMD_ChProcInCompThreshold;
        const int high = api.getMaximum(level, 0, 0);
        const int low = high - 20;
        auto press = [&](int key) {
            QTest::keyClick(&window, Qt::Key(key), Qt::ControlModifier);
            QCoreApplication::processEvents();
        };
        QVERIFY(api.setValue(level, 0, 0, high));
        QVERIFY(api.setValue(level, 1, 0, low));
        press(Qt::Key_C);
        window.selectStrip(1);
        press(Qt::Key_V);
        QCOMPARE(api.getValue(level, 1, 0), high);

        // On another view neither copies nor pastes.
        QVERIFY(api.setValue(level, 1, 0, low));
        QVERIFY(api.setValue(level, 0, 0, low - 10));
        press(Qt::Key_7);
        QCOMPARE(window.currentView(), 6);
        window.selectStrip(0);
        press(Qt::Key_C);
        window.selectStrip(1);
        press(Qt::Key_V);
        QCOMPARE(api.getValue(level, 1, 0), low);
        // Back on the main view the clipboard still holds the first copy.
        press(Qt::Key_1);
        press(Qt::Key_V);
        QCOMPARE(api.getValue(level, 1, 0), high);
    }

    void statusFromWorkerThreadHopsToGuiThread()
    {
        QVERIFY(useSharedWindow());
        std::thread worker([this] { m_window->synchronizeEnter(); });
        worker.join();
        // Only the private signal was emitted on the worker.
        QVERIFY(!m_window->isSynchronizing());
        QTRY_VERIFY_WITH_TIMEOUT(m_window->isSynchronizing(), kTestWait);
        std::thread done([this] { m_window->synchronizeComplete(); });
        done.join();
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->isSynchronizing(), kTestWait);
    }

    void registersSceneAndAlarmObserversForItsLifetime()
    {
        QVERIFY(useSharedWindow());
        QCOMPARE(m_api.registrationCount(m_window), 2);
        dropWindow();
        QCOMPARE(m_api.registrationCount(), 0);
    }

    void cancelPressedButtonsSkipsHiddenAndDisabled()
    {
        QWidget root;
        auto* shown = new QPushButton(&root);
        auto* disabled = new QPushButton(&root);
        disabled->setEnabled(false);
        auto* hiddenPage = new QWidget(&root);
        hiddenPage->hide();
        auto* insideHidden = new QPushButton(hiddenPage);
        ReleaseCounter c1, c2, c3;
        shown->installEventFilter(&c1);
        disabled->installEventFilter(&c2);
        insideHidden->installEventFilter(&c3);
        EditorWindow::cancelPressedButtons(&root);
        // Posted, not sent: nothing arrives before the event loop runs.
        QCOMPARE(c1.count, 0);
        QCoreApplication::processEvents();
        QCOMPARE(c1.count, 1);
        QCOMPARE(c2.count, 0);
        QCOMPARE(c3.count, 0);
        // A hidden root that is itself an enabled button still gets its release.
        insideHidden->hide();
        EditorWindow::cancelPressedButtons(insideHidden);
        QCoreApplication::processEvents();
        QCOMPARE(c3.count, 1);
    }

    void viewChangeReleasesAHeldButton()
    {
        QVERIFY(useSharedWindow());
        QPushButton* minimise = m_window->findChild<QPushButton*>(QStringLiteral("m_pMinimizeButton"));
        ReleaseCounter counter;
        minimise->installEventFilter(&counter);
        pressCtrl(Qt::Key_2);
        QCOMPARE(m_window->currentView(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(counter.count, 1, kTestWait);
    }

    void bindingWalksTheWidgetTree()
    {
        QWidget root;
        auto* a = new PushButtonController(&root);
        auto* page = new QWidget(&root);
        auto* b = new PushButtonController(page);
        b->setAddressName(QStringLiteral("SMD_ITEM_UID_TestSwitch"));
        EditorWindow::setMemAPIRecursive(&root, &m_api);
        QCOMPARE(a->memAPI(), &m_api);
        QCOMPARE(b->memAPI(), &m_api);
        EditorWindow::setSubtreeAddressX(page, 5);
        QCOMPARE(b->addressX(), 5);
        QCOMPARE(a->addressX(), 0);
        m_api.setValue(FakeMemAPI::kSwitch, 5, 0, 1);
        QCOMPARE(b->value(), 1);
        EditorWindow::setMemAPIRecursive(&root, nullptr);
    }

    void titleBarDragMovesTheWindow()
    {
        QVERIFY(useSharedWindow());
        QWidget* bar = m_window->findChild<QWidget*>(QStringLiteral("m_pTitleBar"));
        const QPoint start = m_window->pos();
        const QPoint at(230, 17); // between the logo and the file button
        const QPoint global = bar->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &press);
        QMouseEvent move(QEvent::MouseMove, at + QPoint(40, 25), global + QPoint(40, 25), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, at + QPoint(40, 25), global + QPoint(40, 25),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &release);
        QCOMPARE(m_window->pos(), start + QPoint(40, 25));
        // After the release, moves no longer drag.
        QApplication::sendEvent(bar, &move);
        QCOMPARE(m_window->pos(), start + QPoint(40, 25));
    }
};

QTEST_MAIN(TestEditorWindowFrame)
#include "tst_EditorWindowFrame.moc"
