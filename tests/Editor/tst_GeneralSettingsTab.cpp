// The General page: the lock status of the chosen word clock source shows only
// while online and follows the source, the lock report and the online state
// (also when the source changes on a worker thread); the source buttons and the
// four option rows edit their items and follow them; the form's rows lie where
// the page's look needs them.
#include <QAbstractButton>
#include <QLabel>
#include <QtTest>

#include <memory>
#include <set>
#include <thread>

#include "Controls/ButtonGroupController.h"
#include "Controls/PullDownButtonController.h"
#include "Controls/TextLabelController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "FakeMemAPI.h"
#include "MenuAnswer.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "Settings/GeneralSettingsTab.h"
#include "SettingsPageSupport.h"

namespace {

// The source rows in page order. A source value n belongs to row n, since the tests write n to
// SMD_DevWclkSource and then expect row n's button and status cell.
const char* const kSources[5] = {"Internal", "AES1", "AES2", "WordClock", "Dante"};

QString rowName(int row, const char* part)
{
    // Builds a widget's object name from its row and part. For example, rowName(2, "Button") gives
    // "m_pWordClockSourceAES2Button".
    return QStringLiteral("m_pWordClockSource%1%2").arg(QLatin1String(kSources[row]), QLatin1String(part));
}

// What each status cell shows: the lock text when its status is set visible,
// else the "---" of the placeholder under it.
QStringList cells(QWidget* page)
{
    QStringList shown;
    for (int row = 0; row < 5; ++row) {
        auto* status = page->findChild<TextLabelController*>(rowName(row, "LockStatus"));
        auto* placeholder = page->findChild<QLabel*>(rowName(row, "Disable"));
        // A hidden status defers to the placeholder text under it, so a row not showing a lock
        // reads as that placeholder's "---".
        shown << (status->isHidden() ? placeholder->text() : status->shownText());
    }
    return shown;
}

// Gives five "---" cells with `text` in cell `row`. For example, dashesWith(2, "Lock") gives ---,
// ---, Lock, ---, ---.
QStringList dashesWith(int row, const QString& text)
{
    QStringList expected;
    for (int i = 0; i < 5; ++i)
        expected << QStringLiteral("---");
    // A negative row means no cell shows a status, as when offline or when the source is outside
    // the five rows.
    if (row >= 0)
        expected[row] = text;
    return expected;
}

} // namespace

// One window and its parameter API are shared by all tests. init reuses them after a passing test
// and rebuilds both after a failure, which cleanup signals by dropping them.
class TestGeneralSettingsTab : public QObject {
    Q_OBJECT

private:
    EditorTestEnvironment m_env;
    std::unique_ptr<RDQ4MemAPI> m_api;
    std::unique_ptr<EditorWindow> m_window;
    // Filled in by openGlobalSettingsPage or reopenGlobalSettingsPage, which take it by reference.
    // It points at the page inside m_window.
    GeneralSettingsTab* m_page = nullptr;
    // The memory as the window was built over it. The tests share the window
    // until one fails.
    KeptParameterMemory m_built;

    template <class T = QWidget>
    T* widget(const QString& name) const
    {
        // The search is recursive under the page. A missing name is logged rather than failing, so
        // a renamed widget shows up in the output.
        T* found = m_page->findChild<T*>(name);
        if (found == nullptr)
            qWarning("no widget %s", qPrintable(name));
        return found;
    }
    QAbstractButton* sourceButton(int row) const { return widget<QAbstractButton>(rowName(row, "Button")); }
    // Reads index 0 of the item, the only index the single-valued items here use.
    int value(int item) const { return m_api->getValue(item, 0, 0); }
    void setLocks(const QList<int>& locks)
    {
        // Index x of SMD_DevClkSourceLockSts is the lock of source row x, so locks[2] is the AES2
        // lock.
        for (int x = 0; x < locks.size(); ++x)
            m_api->setValue(SMD_DevClkSourceLockSts, x, 0, locks.at(x));
    }

private slots:
    // A real window over the real parameter API, showing Settings > Global >
    // General: built for the first test, afterwards the same one offline again
    // over the values it was built with.
    void init()
    {
        if (m_window) {
            // The window is taken offline before the page is reopened, so each test starts offline
            // like a freshly built window.
            m_window->goOffline();
            // If the page cannot be reopened over the restored values, the fresh build below
            // replaces the window.
            if (reopenGlobalSettingsPage(*m_window, QString(), m_page, [this] { return m_built.restore(*m_api); }))
                return;
            // The window is reset before the API it was built over.
            m_window.reset();
            m_api.reset();
        }
        // A new window starts from cleared settings.
        m_env.clearSettings();
        m_api.reset(new RDQ4MemAPI);
        m_window.reset(new EditorWindow(m_api.get(), nullptr));
        // Recorded after the window is built, so restore returns to the values the window started
        // with.
        m_built.keep(*m_api);
        openGlobalSettingsPage(*m_window, QString(), m_page);
    }
    void cleanup()
    {
        // A failed test may leave a value, a menu or the online state behind.
        if (!QTest::currentTestFailed())
            return;
        // With m_window null, the next init builds everything anew instead of reusing what the
        // failed test left.
        m_window.reset();
        m_api.reset();
    }
    void cleanupTestCase()
    {
        m_window.reset();
        m_api.reset();
    }

    void formHoldsItsWidgets()
    {
        // findChildren searches the whole tree. A set smaller than the list would mean two widgets
        // share one object name, including two left unnamed.
        const QList<QWidget*> form = m_page->findChildren<QWidget*>();
        std::set<QString> names;
        for (QWidget* w : form)
            names.insert(w->objectName());
        QCOMPARE(form.size(), 31);
        QCOMPARE(int(names.size()), 31);
    }

    void geometry()
    {
        QCOMPARE(m_page->geometry(), QRect(0, 29, 1360, 663));
        QCOMPARE(widget(QStringLiteral("m_pWordClockSourceLabel"))->geometry(), QRect(12, 22, 131, 16));
        QCOMPARE(widget(QStringLiteral("m_pWordClockSourceGroup"))->geometry(), QRect(12, 59, 80, 111));
        for (int row = 0; row < 5; ++row) {
            // Buttons sit in the group 22 pixels apart. Row 2, for example, is at y = 1 + 44 = 45.
            QCOMPARE(sourceButton(row)->geometry(), QRect(1, 1 + 22 * row, 78, 21));
            // Placeholder and status share one cell, the status above it.
            QWidget* placeholder = widget(rowName(row, "Disable"));
            QWidget* status = widget(rowName(row, "LockStatus"));
            QCOMPARE(placeholder->geometry(), QRect(93, 60 + 22 * row, 78, 21));
            QCOMPARE(status->geometry(), placeholder->geometry());
            // A later sibling in children() is drawn above an earlier one, which puts the status
            // on top of its placeholder.
            QVERIFY(m_page->children().indexOf(status) > m_page->children().indexOf(placeholder));
        }
        // Check rows hold a label, a Base with the check button inside it, and a 256-wide frame.
        // The other rows hold a label and a Select pull-down in a 380-wide frame.
        struct Row {
            const char* name;
            int y;
            bool check;
        };
        const Row rows[] = {{"m_pUseScene1ForEmergency", 196, true},
                            {"m_pMonitorLevelMuteDimAtLaunch", 246, false},
                            {"m_pMonitorLevelMuteDimAtSceneRecall", 296, false},
                            {"m_pMainMonitorDimDuringTalkback", 346, true}};
        for (const Row& row : rows) {
            const QString name = QLatin1String(row.name);
            QCOMPARE(widget(name)->geometry(), QRect(12, row.y, row.check ? 256 : 380, 23));
            QWidget* label = widget(name + QStringLiteral("Label"));
            // The label is a child of its row's frame, so its geometry is relative to that frame.
            QCOMPARE(label->parentWidget(), widget(name));
            if (row.check) {
                QCOMPARE(label->geometry(), QRect(1, 1, 231, 21));
                QCOMPARE(widget(name + QStringLiteral("Base"))->geometry(), QRect(232, 1, 23, 21));
                QWidget* button = widget(name + QStringLiteral("Button"));
                QCOMPARE(button->parentWidget(), widget(name + QStringLiteral("Base")));
                QCOMPARE(button->geometry(), QRect(5, 5, 13, 12));
            } else {
                QCOMPARE(label->geometry(), QRect(1, 1, 254, 21));
                QCOMPARE(widget(name + QStringLiteral("Select"))->geometry(), QRect(256, 1, 123, 21));
            }
        }
    }

    void defaultsShowAsListed()
    {
        for (int row = 0; row < 5; ++row)
            QCOMPARE(sourceButton(row)->isChecked(), row == 0);
        QVERIFY(!widget<QAbstractButton>(QStringLiteral("m_pUseScene1ForEmergencyButton"))->isChecked());
        QCOMPARE(widget<QAbstractButton>(QStringLiteral("m_pMonitorLevelMuteDimAtLaunchSelect"))->text(),
                 QStringLiteral("Mute"));
        QCOMPARE(widget<QAbstractButton>(QStringLiteral("m_pMonitorLevelMuteDimAtSceneRecallSelect"))->text(),
                 QStringLiteral("Resume"));
        QVERIFY(widget<QAbstractButton>(QStringLiteral("m_pMainMonitorDimDuringTalkbackButton"))->isChecked());
        // A fresh page is offline, so no lock status shows in any row.
        QCOMPARE(cells(m_page), dashesWith(-1, QString()));
    }

    void lockStatus_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<int>("source");
        QTest::addColumn<QList<int>>("locks");
        QTest::addColumn<QStringList>("shown");
        // Each online row gives the chosen source a lock value unlike the other four. A status
        // read from the wrong index would show the opposite text. For example, locks 1,1,0,1,1
        // with source 2 must give "Unlock".
        QTest::newRow("offline, AES 2 locked") << false << 2 << QList<int>{1, 1, 1, 1, 1} << dashesWith(-1, {});
        QTest::newRow("online, AES 2 locked") << true << 2 << QList<int>{0, 0, 1, 0, 0} << dashesWith(2, "Lock");
        QTest::newRow("online, AES 2 unlocked") << true << 2 << QList<int>{1, 1, 0, 1, 1} << dashesWith(2, "Unlock");
        QTest::newRow("online, Internal locked") << true << 0 << QList<int>{1, 0, 0, 0, 0} << dashesWith(0, "Lock");
        QTest::newRow("online, Word Clock locked") << true << 3 << QList<int>{0, 0, 0, 1, 0}
                                                   << dashesWith(3, "Lock");
        QTest::newRow("online, Dante unlocked") << true << 4 << QList<int>{1, 1, 1, 1, 0} << dashesWith(4, "Unlock");
    }
    void lockStatus()
    {
        QFETCH(bool, online);
        QFETCH(int, source);
        QFETCH(QList<int>, locks);
        QFETCH(QStringList, shown);
        // The locks and source are written before going online, so going online alone must bring
        // out the status.
        setLocks(locks);
        m_api->setValue(SMD_DevWclkSource, 0, 0, source);
        m_window->setOnline(online);
        QCOMPARE(cells(m_page), shown);
        // Offline the source buttons still show and change the source.
        QVERIFY(sourceButton(source)->isChecked());
    }

    void statusFollowsLockSourceAndOnlineState()
    {
        // Index 4 is locked here so that the later switch to Dante shows "Lock".
        setLocks({0, 0, 1, 0, 1});
        m_api->setValue(SMD_DevWclkSource, 0, 0, 2);
        m_window->setOnline(true);
        QCOMPARE(cells(m_page), dashesWith(2, "Lock"));
        // Only the lock of the chosen row changes, and its cell follows.
        m_api->setValue(SMD_DevClkSourceLockSts, 2, 0, 0);
        QCOMPARE(cells(m_page), dashesWith(2, "Unlock"));

        QTest::mouseClick(sourceButton(4), Qt::LeftButton);
        QCOMPARE(value(SMD_DevWclkSource), 4);
        QCOMPARE(cells(m_page), dashesWith(4, "Lock"));

        m_window->goOffline();
        QCOMPARE(cells(m_page), dashesWith(-1, {}));
        // Coming back online shows the kept source and lock again without any item being written.
        m_window->setOnline(true);
        QCOMPARE(cells(m_page), dashesWith(4, "Lock"));
    }

    void sourceFromAWorkerThreadShowsOnTheGuiThread()
    {
        setLocks({0, 0, 1, 1, 0});
        m_api->setValue(SMD_DevWclkSource, 0, 0, 2);
        m_window->setOnline(true);
        QCOMPARE(cells(m_page), dashesWith(2, "Lock"));
        // join guarantees the write has finished before the next check.
        std::thread worker([this] { m_api->setValue(SMD_DevWclkSource, 0, 0, 3); });
        worker.join();
        // The change has not reached the page yet, so the page takes it through the GUI thread's
        // event queue rather than updating from the worker thread.
        QCOMPARE(cells(m_page), dashesWith(2, "Lock"));
        QCoreApplication::processEvents();
        // Once events are processed, both the status and the checked button move to row 3.
        QCOMPARE(cells(m_page), dashesWith(3, "Lock"));
        QVERIFY(sourceButton(3)->isChecked());
    }

    // Values the real items cannot hold, on a page of its own over the fake API.
    void sourceOutsideTheRows_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("row");
        // 3 lies inside the rows. 5 and 9 lie above them and -1 below, so those leave every cell
        // as dashes.
        QTest::newRow("3 shows its row") << 3 << 3;
        QTest::newRow("5") << 5 << -1;
        QTest::newRow("9") << 9 << -1;
        QTest::newRow("-1") << -1 << -1;
    }
    void sourceOutsideTheRows()
    {
        QFETCH(int, source);
        QFETCH(int, row);
        FakeMemAPI fake;
        // The fake defines both items itself, so deviceWrite can store source values the real item
        // cannot hold.
        fake.defineItem(SMD_DevWclkSource, FakeMemAPI::Item{"SMD_ITEM_UID_DevWclkSource", -2, 9, 0, 1, 1});
        fake.defineItem(SMD_DevClkSourceLockSts, FakeMemAPI::Item{"SMD_ITEM_UID_DevClkSourceLockSts", 0, 1, 0, 1, 5});
        // Built without a parent and deleted by hand below, apart from the shared page.
        auto* page = new GeneralSettingsTab(nullptr, m_window.get(), &fake);
        // Points the page's controls at the fake as well as the page.
        EditorWindow::setMemAPIRecursive(page, &fake);
        m_window->setOnline(true);
        QCOMPARE(cells(page), dashesWith(0, "0"));
        // The value arrives as a device write, the path a value from the device takes.
        fake.deviceWrite(SMD_DevWclkSource, 0, 0, source);
        QCOMPARE(cells(page), dashesWith(row, "0"));

        // The page and its controls leave no registration behind.
        delete page;
        // Zero registrations left means every control let go of its items when the page was
        // deleted.
        QCOMPARE(fake.registrationCount(), 0);
    }

    void sourceButtonsWriteAndFollowTheSource()
    {
        // The order is shuffled so each click moves the source away from a different previous row.
        for (int row : {3, 1, 4, 0, 2}) {
            QTest::mouseClick(sourceButton(row), Qt::LeftButton);
            QCOMPARE(value(SMD_DevWclkSource), row);
        }
        // A write from outside the page moves the exclusive check to row 4.
        m_api->setValue(SMD_DevWclkSource, 0, 0, 4);
        for (int row = 0; row < 5; ++row)
            QCOMPARE(sourceButton(row)->isChecked(), row == 4);
    }

    void checkRows_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("item");
        QTest::newRow("all mute mode") << "m_pUseScene1ForEmergencyButton" << int(SMD_DevEmergencyMode);
        QTest::newRow("dim while talkback") << "m_pMainMonitorDimDuringTalkbackButton" << int(SMD_ComProcTbDimLink);
    }
    void checkRows()
    {
        QFETCH(QString, button);
        QFETCH(int, item);
        auto* box = widget<QAbstractButton>(button);
        // The toggles are relative to the starting value, so the test holds whatever value the
        // item has. For example, start 0 means one click writes 1 and checks the box.
        const int start = value(item);
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(value(item), 1 - start);
        QCOMPARE(box->isChecked(), start == 0);
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(value(item), start);
        // Writes through the API check that the box follows the item, not only the clicks.
        m_api->setValue(item, 0, 0, 1);
        QVERIFY(box->isChecked());
        m_api->setValue(item, 0, 0, 0);
        QVERIFY(!box->isChecked());
    }

    void pullDowns_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<int>("item");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("at launch") << "m_pMonitorLevelMuteDimAtLaunchSelect" << int(SMD_MonProcMainMonLaunchBehave)
                                   << QStringList{"Mute", "-oo", "Current"};
        QTest::newRow("at scene recall") << "m_pMonitorLevelMuteDimAtSceneRecallSelect"
                                         << int(SMD_MonProcMainMonRecallBehave)
                                         << QStringList{"Mute", "-oo", "Current", "Resume"};
    }
    void pullDowns()
    {
        QFETCH(QString, select);
        QFETCH(int, item);
        QFETCH(QStringList, entries);
        auto* pullDown = widget<PullDownButtonController>(select);
        // The entry the item selects before the click. For the scene recall row the default
        // "Resume" is index 3.
        const QString before = entries.at(value(item));
        {
            // While `answer` lives, a menu the click opens is answered with "Current" and records
            // what it showed. The block ends it before the checks below.
            MenuAnswer answer({QStringLiteral("Current")});
            QTest::mouseClick(pullDown, Qt::LeftButton);
            QVERIFY(answer.shown.opened);
            QCOMPARE(answer.shown.top, entries);
            QCOMPARE(answer.shown.checked, QStringList{before});
        }
        // "Current" is index 2 in both entry lists.
        QCOMPARE(value(item), 2);
        QCOMPARE(pullDown->text(), QStringLiteral("Current"));
        m_api->setValue(item, 0, 0, 1);
        // Value 1 is entries[1], "-oo", in both lists.
        QCOMPARE(pullDown->text(), QStringLiteral("-oo"));
    }
};

// Generates main, which runs every private slot above as a test, with init and cleanup around each
// one.
QTEST_MAIN(TestGeneralSettingsTab)
#include "tst_GeneralSettingsTab.moc"
