// A lock the processor reports reaches the views, against the simulated
// processor: it locks and unlocks snapshot 3, and the sub view's lock box and
// Store button follow, so the view never contradicts the memory it shows; it
// locks and unlocks a scene, and the scene library's list observers hear of
// it. Discovery broadcasts, so the program runs only inside a private network
// namespace. One connected window serves both tests.
#include <QPushButton>
#include <QtTest>

#include <atomic>
#include <memory>
#include <string>

#include "Controls/ColorPushButtonController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "OnlineHarness.h"
#include "PrivateNetwork/PrivateNetwork.h"
#include "RDQ4/ItemPathTable.h"
#include "RDQ4/SceneManager.h"
#include "SimProcessor/SimDeviceCommands.h"
#include "Views/SnapShotView.h"
#include "Views/SubView.h"

namespace {

const int kWaitMs = online::OnlineRig::kWaitMs;
const int kSnapshot3 = 2; // positions count from 0 on the wire and in the list
const int kScene2 = 1;

class SceneListCounter : public ISceneListObserver {
public:
    void onUpdateList() override { ++calls; }
    std::atomic<int> calls{0};
};

} // namespace

class TestProcessorLocks : public QObject {
    Q_OBJECT

private:
    EditorTestEnvironment m_env;
    std::unique_ptr<RDQ4MemAPI> m_api;
    std::unique_ptr<online::OnlineRig> m_rig;
    std::unique_ptr<SimDeviceCommands> m_device;
    std::unique_ptr<EditorWindow> m_window;

    SimProcessor& sim() const { return *m_rig->sim; }
    SubView* subView() const { return m_window->subView(); }
    SnapShotView* row(int slot) const
    {
        for (SnapShotView* r : subView()->findChildren<SnapShotView*>())
            if (r->slot() == slot)
                return r;
        return nullptr;
    }
    QPushButton* storeButton() const { return subView()->findChild<QPushButton*>(QStringLiteral("m_pStoreButton")); }

private slots:
    // Snapshot 3 and scene 2 are stored in the editor before the link comes
    // up, as a synchronisation would have left them.
    void initTestCase()
    {
        os_init();
        m_env.clearSettings();
        m_api = std::make_unique<RDQ4MemAPI>();
        SceneManager* scenes = m_api->getSceneManager();
        QVERIFY(scenes != nullptr);
        QVERIFY(scenes->snapshotManager()->storeSnapshot(kSnapshot3));
        QVERIFY(scenes->storeScene(kScene2));
        m_window = std::make_unique<EditorWindow>(m_api.get(), nullptr);
        m_window->setUserType(EditorWindow::Administrator);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_rig = std::make_unique<online::OnlineRig>(*m_api);
        QVERIFY2(m_rig->start(), m_rig->error.c_str());
        m_device = std::make_unique<SimDeviceCommands>(sim());
        m_device->setSnapshotStored(kSnapshot3 + 1, true);
        m_device->setSceneStored(kScene2 + 1, true);
        QVERIFY2(m_rig->connect(1), m_rig->error.c_str());
        m_window->synchronizeComplete();
        QVERIFY(m_window->isOnline());
    }
    void cleanupTestCase()
    {
        m_window.reset();
        m_device.reset();
        m_rig.reset();
        m_api.reset();
        os_shutdown();
    }

    void snapshotLockReachesTheSubView()
    {
        m_window->selectSubView();
        SnapShotView* third = row(kSnapshot3);
        QVERIFY(third != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(third->numberCell()->isVisible(), kWaitMs);
        QTest::mouseClick(third->numberCell(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(subView()->selectedSnapshot, kSnapshot3, kWaitMs);
        QCOMPARE(third->lockSwitch()->value(), 0);
        QVERIFY(storeButton()->isEnabled());

        for (const bool locked : {true, false}) {
            m_device->setSnapshotLocked(kSnapshot3 + 1, locked);
            sim().notifySet(RDQ4Protocol::SnapshotLockPath, kSnapshot3, 0, locked ? "1" : "0");
            QTRY_COMPARE_WITH_TIMEOUT(third->lockSwitch()->value(), locked ? 1 : 0, kWaitMs);
            QTRY_COMPARE_WITH_TIMEOUT(storeButton()->isEnabled(), !locked, kWaitMs);
            QCOMPARE(third->isLocked, locked);
            QCOMPARE(m_api->getSceneManager()->snapshotManager()->isSnapshotLocked(kSnapshot3), locked);
        }
    }

    void sceneLockReachesTheSceneListObservers()
    {
        SceneManager* scenes = m_api->getSceneManager();
        SceneListCounter counter;
        QVERIFY(scenes->addSceneListObserver(&counter));
        for (const bool locked : {true, false}) {
            const int before = counter.calls.load();
            m_device->setSceneLocked(kScene2 + 1, locked);
            sim().notifySet(RDQ4Protocol::SceneLockPath, kScene2, 0, locked ? "1" : "0");
            QTRY_VERIFY_WITH_TIMEOUT(counter.calls.load() > before, kWaitMs);
            QCOMPARE(scenes->isSceneLocked(kScene2), locked);
        }
        QVERIFY(scenes->removeSceneListObserver(&counter));
    }
};

int main(int argc, char** argv)
{
    if (!privatenet::enter(argc, argv))
        return 1;
    QApplication app(argc, argv);
    TestProcessorLocks test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ProcessorLocks.moc"
