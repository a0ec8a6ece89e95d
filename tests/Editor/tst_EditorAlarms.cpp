// The title bar's processor indicators over the real parameter API: alarm
// words announced in order with the blinking and then dimmed icon, the icon's
// double-click, cleared alarms, an alarm change while a box is open; the
// emergency label and its shortcut; the scene button and its recall menu.
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <thread>

#include "AttachedProcessor.h"
#include "Controls/ColorPushButtonController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "MessageBoxCatcher.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/SceneManager.h"
#include "TestWaits.h"
#include "WindowReuse.h"

namespace {

const QString kFan = QStringLiteral("Cooling fan is not working.");
const QString kBattery = QStringLiteral("Battery is low.");
const QString kMemory = QStringLiteral("The memory on the unit does not work properly.");
const QString kDante = QStringLiteral("Dante error has occurred.");
const QString kAC = QStringLiteral("AC power supply is not supplied.");
const QString kDC = QStringLiteral("DC power supply is not supplied.");

} // namespace

class TestEditorAlarms : public QObject {
    Q_OBJECT

private:
    EditorTestEnvironment m_env;
    RDQ4MemAPI m_api;
    // One window for all tests: none looks at how a window starts, and init()
    // puts back what they change. A second window on the same API would take
    // the processor's status over from it, so there is never more than one.
    std::unique_ptr<EditorWindow> m_window;
    int m_trim = -1;
    QImage m_iconBackground; // the icon before any alarm: title bar only

    QWidget* icon() const { return m_window->findChild<QWidget*>(QStringLiteral("m_pAlarmIcon")); }
    QWidget* emergencyLabel() const { return m_window->findChild<QWidget*>(QStringLiteral("m_pEmergencyModeLabel")); }
    QPushButton* sceneButton() const { return m_window->findChild<QPushButton*>(QStringLiteral("m_pFileLabel")); }
    SceneManager& scenes() { return *m_api.getSceneManager(); }

    // The alarm word as the processor reports it, then the queued update.
    void reportAlarms(int word)
    {
        m_api.setValue(SMD_DevSystemAlarm, 0, 0, word);
        QCoreApplication::processEvents();
    }
    // The icon as it must look: the image centred on the title bar, faint
    // when dimmed.
    QImage expectedIcon(const char* image, bool dimmed) const
    {
        QImage expected = m_iconBackground;
        const QPixmap pixmap(QStringLiteral(":/Editor/Images/") + QLatin1String(image));
        QPainter painter(&expected);
        painter.setOpacity(dimmed ? 0.2 : 1.0);
        painter.drawPixmap((expected.width() - pixmap.width()) / 2, (expected.height() - pixmap.height()) / 2, pixmap);
        painter.end();
        return expected;
    }
    QImage shownIcon() const { return icon()->grab().toImage(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_api.getMaximum(SMD_DevSystemAlarm, 0, 0) >= 0x3ff);
        m_trim = m_api.getAddress("SMD_ITEM_UID_MonMtrxMatrxinTrim");
        QVERIFY(m_trim >= 0);
    }
    void init()
    {
        m_env.clearSettings();
        // Hidden, not active, offline, not blinking, no alarm on record
        // (with the word at 0 the update forgets every alarm it showed),
        // asking before a recall and with an empty scene library; a new
        // window when this one would not go aside.
        if (m_window && !sharedWindowBack(putWindowAside(m_window.get())))
            m_window.reset();
        if (!m_window) {
            m_api.setValue(SMD_DevSystemAlarm, 0, 0, 0);
            scenes().clearScenes();
            m_window.reset(new EditorWindow(&m_api, nullptr));
        } else {
            if (m_window->isSynchronizing())
                m_window->synchronizeComplete();
            m_window->goOffline();
            m_window->updateRunMode();
            reportAlarms(0);
            m_window->updateAlarm();
            m_window->setRecallConfirmation(true);
            scenes().clearScenes();
        }
        m_window->setUserType(EditorWindow::Administrator);
        QCoreApplication::processEvents();
        m_iconBackground = shownIcon();
    }
    void cleanup()
    {
        // A failed test may have left the window in any state.
        if (QTest::currentTestFailed())
            m_window.reset();
    }
    void cleanupTestCase() { m_window.reset(); }

    // ---- alarms -------------------------------------------------------------------

    void alarmWordsAnnouncedInOrder_data()
    {
        QTest::addColumn<int>("word");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("image");
        QTest::newRow("none") << 0 << QStringList() << "";
        QTest::newRow("fan") << 0x02 << QStringList{kFan} << "icon_Fan_stop.png";
        QTest::newRow("fan and battery") << 0x82 << QStringList{kBattery, kFan} << "icon_Fan_stop.png";
        QTest::newRow("all six") << 0x387 << QStringList{kDC, kAC, kDante, kMemory, kBattery, kFan}
                                 << "icon_Fan_stop.png";
        QTest::newRow("memory and DC") << 0x204 << QStringList{kDC, kMemory} << "icon_System_Error.png";
        QTest::newRow("AC") << 0x100 << QStringList{kAC} << "icon_Power_Error.png";
        QTest::newRow("Dante") << 0x01 << QStringList{kDante} << "icon_Dante_Error.png";
        QTest::newRow("other bits ignored") << 0x478 << QStringList() << "";
    }
    void alarmWordsAnnouncedInOrder()
    {
        QFETCH(int, word);
        QFETCH(QStringList, messages);
        QFETCH(QString, image);
        MessageBoxCatcher boxes;
        QList<bool> iconBright;
        boxes.onBox = [&](QMessageBox*) {
            iconBright << (shownIcon() == expectedIcon(qPrintable(image), false));
            return true;
        };
        reportAlarms(word);
        QCOMPARE(boxes.texts, messages);
        QCOMPARE(boxes.icons, QVector<QMessageBox::Icon>(messages.size(), QMessageBox::Critical).toList());
        if (image.isEmpty()) {
            QVERIFY(icon()->isHidden());
            return;
        }
        // While its box is open an alarm's own image is shown at full strength;
        // the last one is the image named here.
        QCOMPARE(iconBright.last(), true);
        QVERIFY(!icon()->isHidden());
        QCOMPARE(shownIcon(), expectedIcon(qPrintable(image), true));
        // The blinking has stopped. A deliberate wait over two blink periods
        // (500 ms each) for a change that must not come: a slow machine can
        // only make it miss a blink, never fail it.
        QTest::qWait(1200);
        QVERIFY(!icon()->isHidden());
    }

    void iconBlinksWhileABoxIsOpen()
    {
        MessageBoxCatcher boxes;
        int toggles = 0;
        bool wasHidden = false;
        boxes.onBox = [&](QMessageBox*) {
            if (icon()->isHidden() != wasHidden) {
                wasHidden = icon()->isHidden();
                ++toggles;
            }
            return toggles >= 2;
        };
        reportAlarms(0x02);
        QCOMPARE(boxes.texts, QStringList{kFan});
        QVERIFY(toggles >= 2);
        QVERIFY(!icon()->isHidden());
    }

    void doubleClickAnnouncesAgainOrFallsBack()
    {
        MessageBoxCatcher boxes;
        reportAlarms(0x82);
        QCOMPARE(boxes.texts, (QStringList{kBattery, kFan}));
        boxes.texts.clear();

        // The fan alarm is still on: double-clicking its icon shows it again.
        QTest::mouseDClick(icon(), Qt::LeftButton);
        QCOMPARE(boxes.texts, QStringList{kFan});
        QCOMPARE(shownIcon(), expectedIcon("icon_Fan_stop.png", true));

        // The fan stops complaining: its alarm leaves both lists, the battery's
        // image takes its place.
        boxes.texts.clear();
        reportAlarms(0x80);
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(shownIcon(), expectedIcon("icon_Low_Battery.png", true));

        // A fresh fan alarm is news again.
        reportAlarms(0x82);
        QCOMPARE(boxes.texts, QStringList{kFan});

        // Everything clears: the icon hides; a double-click on nothing does nothing.
        boxes.texts.clear();
        reportAlarms(0);
        QVERIFY(icon()->isHidden());
        QTest::mouseDClick(icon(), Qt::LeftButton);
        QVERIFY(boxes.texts.isEmpty());
    }

    void goingOfflineClearsTheAlarms()
    {
        MessageBoxCatcher boxes;
        m_window->setOnline(true);
        reportAlarms(0x100);
        QVERIFY(!icon()->isHidden());
        m_window->goOffline();
        QCoreApplication::processEvents();
        QVERIFY(icon()->isHidden());
    }

    void alarmChangeWhileABoxIsOpenWaitsForIt()
    {
        MessageBoxCatcher boxes;
        int open = 0, mostOpenAtOnce = 0;
        bool changed = false;
        boxes.onBox = [&](QMessageBox*) {
            open = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<QMessageBox*>(w) && w->isVisible())
                    ++open;
            mostOpenAtOnce = qMax(mostOpenAtOnce, open);
            if (!changed) {
                // The battery alarm arrives while the fan's box is open; the
                // box stays open long enough for the queued update to come in.
                changed = true;
                m_api.setValue(SMD_DevSystemAlarm, 0, 0, 0x82);
                return false;
            }
            return true;
        };
        reportAlarms(0x02);
        QTRY_COMPARE_WITH_TIMEOUT(boxes.texts, (QStringList{kFan, kBattery}), kTestWait);
        QCOMPARE(mostOpenAtOnce, 1);
        QCOMPARE(shownIcon(), expectedIcon("icon_Low_Battery.png", true));
        // No box left behind, and the blinking ended with the last one (a
        // deliberate wait over two blink periods, as above).
        QTest::qWait(1200);
        QVERIFY(!icon()->isHidden());
        QCOMPARE(boxes.texts.size(), 2);
    }

    // ---- emergency mode --------------------------------------------------------------

    void emergencyLabelBlinksAndShortcutSwitches()
    {
        AttachedProcessor processor(m_api);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get(), kTestWait));
        QVERIFY(emergencyLabel()->isHidden());

        processor.model.setRunModeText("emergency");
        EditorWindow* w = m_window.get();
        std::thread([w] { w->updateRunMode(); }).join();
        QCoreApplication::processEvents();
        QVERIFY(!emergencyLabel()->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(emergencyLabel()->isHidden(), kTestWait);
        QTRY_VERIFY_WITH_TIMEOUT(!emergencyLabel()->isHidden(), kTestWait);

        QTest::keyClick(m_window.get(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        processor.model.setRunModeText("normal");
        std::thread([w] { w->updateRunMode(); }).join();
        QCoreApplication::processEvents();
        QVERIFY(emergencyLabel()->isHidden());
        // Deliberately longer than a blink period (500 ms): the label must not come back.
        QTest::qWait(600);
        QVERIFY(emergencyLabel()->isHidden());
        QTest::keyClick(m_window.get(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);

        std::vector<std::string> modes;
        for (const std::string& line : processor.link.lines())
            if (line.rfind("devmode", 0) == 0)
                modes.push_back(line);
        QCOMPARE(modes, (std::vector<std::string>{"devmode normal", "devmode emergency"}));
    }

    // ---- scene button and menu ----------------------------------------------------------

    void sceneButtonFollowsTheLibrary()
    {
        QCOMPARE(sceneButton()->text(), QStringLiteral("---"));
        QVERIFY(!sceneButton()->isEnabled());
        QCOMPARE(m_window->currentScene(), -1);

        // Storing makes it the current scene.
        QVERIFY(scenes().storeScene(2));
        QCoreApplication::processEvents();
        QVERIFY(sceneButton()->isEnabled());
        QCOMPARE(sceneButton()->text(), QStringLiteral("Scene 3"));
        QCOMPARE(m_window->currentScene(), 2);
        QVERIFY(scenes().renameScene(2, "Mix B"));
        QCoreApplication::processEvents();
        QCOMPARE(sceneButton()->text(), QStringLiteral("Mix B"));

        QVERIFY(scenes().storeScene(5));
        QCoreApplication::processEvents();
        m_window->updateSceneName(2);
        QCOMPARE(sceneButton()->text(), QStringLiteral("Mix B"));
        m_window->updateSceneName(7); // no such scene
        QCOMPARE(sceneButton()->text(), QStringLiteral("---"));
        QCOMPARE(m_window->currentScene(), -1);

        m_window->updateSceneName(5);
        QVERIFY(scenes().deleteScene(5));
        QCoreApplication::processEvents();
        QCOMPARE(sceneButton()->text(), QStringLiteral("---"));
        QVERIFY(scenes().deleteScene(2));
        QCoreApplication::processEvents();
        QVERIFY(!sceneButton()->isEnabled());
    }

    void sceneMenuRecalls_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("case_");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<bool>("recalled");
        QTest::addColumn<QString>("label");
        const QString busy = QStringLiteral("This process could not be executed because the devices are in sync.");
        QTest::newRow("named, OK") << true << int(QMessageBox::Ok) << "named" << QStringList{"Recall Mix B ?"} << true
                                   << "Mix B";
        QTest::newRow("unnamed third, OK")
            << true << int(QMessageBox::Ok) << "unnamed" << QStringList{"Recall Scene 3?"} << true << "";
        QTest::newRow("named, Cancel") << true << int(QMessageBox::Cancel) << "named" << QStringList{"Recall Mix B ?"}
                                       << false << "Intro";
        QTest::newRow("no confirmation") << false << int(QMessageBox::Ok) << "named" << QStringList() << true << "Mix B";
        QTest::newRow("deleted meanwhile") << true << int(QMessageBox::Ok) << "deleted" << QStringList() << false
                                           << "Intro";
        QTest::newRow("synchronising") << true << int(QMessageBox::Ok) << "busy" << QStringList{busy} << false << "Intro";
        QTest::newRow("synchronising after the question")
            << true << int(QMessageBox::Ok) << "busy later" << QStringList{"Recall Mix B ?", busy} << false << "Intro";
    }
    void sceneMenuRecalls()
    {
        QFETCH(bool, confirm);
        QFETCH(int, answer);
        QFETCH(QString, case_);
        QFETCH(QStringList, questions);
        QFETCH(bool, recalled);
        QFETCH(QString, label);
        const int low = m_api.getMinimum(m_trim, 0, 0);
        // Scene 2 holds trim low + 1; the memory then moves on to low + 2.
        QVERIFY(scenes().storeScene(0));
        QVERIFY(scenes().renameScene(0, "Intro"));
        m_api.setValue(m_trim, 0, 0, low + 1);
        QVERIFY(scenes().storeScene(2));
        QVERIFY(scenes().renameScene(2, case_ == "unnamed" ? "" : "Mix B"));
        m_api.setValue(m_trim, 0, 0, low + 2);
        m_api.setValue(SMD_DevSceneRecentNum, 0, 0, 0);
        QCoreApplication::processEvents();
        QCOMPARE(sceneButton()->text(), QStringLiteral("Intro"));
        m_window->setRecallConfirmation(confirm);
        if (case_ == "busy")
            m_window->synchronizeEnter();

        MessageBoxCatcher boxes(static_cast<QMessageBox::StandardButton>(answer));
        QFont menuFont;
        boxes.onMenu = [&](QMenu* menu) {
            menuFont = menu->font();
            QAction* third = menu->actions().value(1);
            if (case_ == "deleted")
                scenes().deleteScene(2);
            menu->setActiveAction(third);
            QTest::keyClick(menu, Qt::Key_Return);
        };
        boxes.onBox = [&](QMessageBox* box) {
            if (case_ == "busy later" && box->text().startsWith("Recall"))
                m_window->synchronizeEnter();
            return true;
        };
        QTest::mouseClick(sceneButton(), Qt::LeftButton);

        QCOMPARE(boxes.menus.size(), 1);
        QCOMPARE(menuFont.family(), sceneButton()->font().family());
        QCOMPARE(menuFont.pixelSize(), sceneButton()->font().pixelSize());
        QCOMPARE(menuFont.pointSizeF(), sceneButton()->font().pointSizeF());
        QCOMPARE(boxes.menus[0], (QStringList{"Intro [x]", case_ == "unnamed" ? "" : "Mix B"}));
        QCOMPARE(boxes.texts, questions);
        QCOMPARE(m_api.getValue(m_trim, 0, 0), recalled ? low + 1 : low + 2);
        QCOMPARE(m_window->currentScene(), recalled ? 2 : 0);
        QCOMPARE(sceneButton()->text(), label);
        QVERIFY(m_window->findChildren<QMenu*>().isEmpty());
        m_window->synchronizeComplete();
    }
};

QTEST_MAIN(TestEditorAlarms)
#include "tst_EditorAlarms.moc"
