// The settings store: every key's default on a first run, the round trip of
// every preference through a real settings file, the file kept private
// (0600), stored user types outside 0..2, the password hash against md5sum,
// a password the store cannot hold, and where a stored position puts the window.
#include <QAbstractButton>
#include <QProcess>
#include <QScreen>
#include <QtTest>

#include <sys/stat.h>

#include <memory>

#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "FakeMemAPI.h"
#include "TestWaits.h"
#include "Views/ChannelSection.h"
#include "Views/ChannelStrip.h"
#include "Views/CustomSection.h"
#include "Views/MainView.h"
#include "Views/SubView.h"

namespace {

int fileMode(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// The sub view's talkback behaviour as its buttons show it: 0 latching
// (checkable), 1 momentary, -1 when the eight buttons disagree or are missing.
int talkbackBehavior(QWidget* subView)
{
    // Collects the buttons by object name, m_pTalkback1Button to m_pTalkback8Button; any count
    // other than eight reads as -1, so a renamed or missing button fails the comparison instead of
    // being skipped.
    const auto buttons = subView->findChildren<QAbstractButton*>(QRegularExpression("^m_pTalkback[1-8]Button$"));
    if (buttons.size() != 8)
        return -1;
    // The first button's checkability sets the expected mode, and any button that differs from it
    // gives -1, so a half-switched sub view is never read as either behaviour.
    const bool latching = buttons.first()->isCheckable();
    for (QAbstractButton* button : buttons)
        if (button->isCheckable() != latching)
            return -1;
    return latching ? 0 : 1;
}

// The main view as the stored preferences leave it: a strip shows its cough
// state only with voice-over, the SPL display is masked while locked.
bool showsCough(const EditorWindow& window, int channel)
{
    // The channel is 0-based, so setShowVoiceOver(2, true) is seen here as strip(2) and in the
    // store as ShowVoiceOverChannel3.
    ChannelStrip* strip = window.mainView()->channelSection()->strip(channel);
    // Any of the six cough widgets (On, Off or Disable, each as Icon or Label) counts. isHidden
    // reads the widget's own hidden state rather than its ancestors', so the check also works on a
    // window that was never shown.
    for (QWidget* w : strip->findChildren<QWidget*>(QRegularExpression("^m_pCough(On|Off|Disable)(Icon|Label)$")))
        if (!w->isHidden())
            return true;
    return false;
}
bool splLocked(const EditorWindow& window)
{
    // The mask widget being not hidden is what "locked" means here; the same unshown-window
    // reasoning as showsCough applies.
    return !window.mainView()->findChild<QWidget*>(QStringLiteral("m_pSPLMask"))->isHidden();
}
int keyTalkbackBehavior(const EditorWindow& window)
{
    // Reads the custom section's own record of the talkback behaviour, while talkbackBehavior
    // reads it from the sub view's buttons; tests compare both so the two views cannot drift
    // apart.
    return window.mainView()->customSection()->talkbackButtonBehavior();
}

} // namespace

class TestEditorSettings : public QObject {
    Q_OBJECT

private:
    // Gives the settings file path and empties the store; every window in this test reads and
    // writes that one file.
    EditorTestEnvironment m_env;
    // Passed to every window this test builds.
    FakeMemAPI m_api;
    // A window shared by the rows of one test function, which only read back
    // what they write into its store. Any other test function checks what a
    // window reads when it starts or writes when it goes, so it builds its own
    // on an empty store and never meets this one.
    std::unique_ptr<EditorWindow> m_rowWindow;
    // Name of the test function whose first row built m_rowWindow; init compares it with the
    // running function to know when to drop the window.
    QByteArray m_rowWindowFunction;

    // Built lazily by the first row that asks, on the store init has just cleared; later rows of
    // the same function get the same object.
    EditorWindow& rowWindow()
    {
        if (!m_rowWindow) {
            m_rowWindow.reset(new EditorWindow(&m_api, nullptr));
            m_rowWindowFunction = QTest::currentTestFunction();
        }
        return *m_rowWindow;
    }

private slots:
    void init()
    {
        // init runs before every row. The reset must come first, so that the next check sees no
        // window and clears the store for whatever is built next.
        if (m_rowWindow && m_rowWindowFunction != QTest::currentTestFunction())
            m_rowWindow.reset();
        // The shared window keeps its store; cleanup takes back what a row wrote.
        if (!m_rowWindow)
            m_env.clearSettings();
    }
    void cleanup()
    {
        // Runs after every row, so one row's stored UserType is never left for the next row of the
        // shared window.
        if (m_rowWindow)
            m_rowWindow->settings().remove(QStringLiteral("UserType"));
    }
    // The shared window is destroyed here rather than with the test object; its destructor writes
    // to the store, as storedPositionIsRestoredOnScreen relies on.
    void cleanupTestCase() { m_rowWindow.reset(); }

    void firstRunDefaults()
    {
        EditorWindow window(&m_api, nullptr);
        QCOMPARE(window.knobOperationType(), 1);
        QVERIFY(window.recallConfirmation());
        QVERIFY(window.storeConfirmation());
        QCOMPARE(keyTalkbackBehavior(window), 0);
        QCOMPARE(talkbackBehavior(window.subView()), 0);
        for (int channel = 0; channel < 8; ++channel)
            QVERIFY(!showsCough(window, channel));
        QVERIFY(!splLocked(window));
        // With nothing stored, only the empty string passes, which matches passwordHash of an
        // empty password being empty.
        QVERIFY(window.checkAdministratorPassword(QString()));
        QVERIFY(window.checkAdvancedUserPassword(QString()));
        QVERIFY(!window.checkAdministratorPassword(QStringLiteral("x")));
        QCOMPARE(window.userType(), 0);
        QCOMPARE(window.passcode(), QStringLiteral("    "));
        QCOMPARE(window.deviceAddress(), QString());
        // Private from the start, before anything was written.
        QCOMPARE(fileMode(m_env.settingsFile()), 0600);
    }

    void everyKeyRoundTrips()
    {
        {
            // The inner scope destroys this window before the file is read, so what it writes on
            // destruction, its position among it, is already in the file.
            EditorWindow window(&m_api, nullptr);
            window.setKnobOperationType(0);
            window.setRecallConfirmation(false);
            window.setStoreConfirmation(false);
            window.setTalkbackButtonBehavior(1);
            // Indices 2 and 7 are 0-based and appear as ShowVoiceOverChannel3 and
            // ShowVoiceOverChannel8; Channel1 is read as the untouched case.
            window.setShowVoiceOver(2, true);
            window.setShowVoiceOver(7, true);
            window.setLockSPLLevel(true);
            QVERIFY(window.setAdministratorPassword(QStringLiteral("Admin1")));
            QVERIFY(window.setAdvancedUserPassword(QStringLiteral("Adv2")));
            window.setUserType(1);
            QVERIFY(window.setPasscode(QStringLiteral("1234")));
            window.setDeviceAddress(QStringLiteral("00:1A:2B:3C:4D:5E"));
            window.move(12, 34);
        }
        // The keys as other tools see them.
        QSettings raw(m_env.settingsFile(), QSettings::IniFormat);
        QCOMPARE(raw.value("KnobOperationType").toInt(), 0);
        QCOMPARE(raw.value("RecallConfirmation").toBool(), false);
        QCOMPARE(raw.value("StoreConfirmation").toBool(), false);
        QCOMPARE(raw.value("TalkbackButtonBehavior").toInt(), 1);
        QCOMPARE(raw.value("ShowVoiceOverChannel3").toBool(), true);
        QCOMPARE(raw.value("ShowVoiceOverChannel8").toBool(), true);
        QCOMPARE(raw.value("ShowVoiceOverChannel1").toBool(), false);
        QCOMPARE(raw.value("LockSPLLevel").toBool(), true);
        // The file holds the hash of the password, never the plain text.
        QCOMPARE(raw.value("AdministratorPassword").toString(), EditorWindow::passwordHash(QStringLiteral("Admin1")));
        QCOMPARE(raw.value("UserType").toInt(), 1);
        // Only presence is checked for the position and address; the address value is checked
        // through the second window below.
        QVERIFY(raw.contains("WindowPositionX"));
        QVERIFY(raw.contains("InterfaceAddress"));
        QCOMPARE(fileMode(m_env.settingsFile()), 0600);

        // A second window on the same file reads every preference back.
        EditorWindow again(&m_api, nullptr);
        QCOMPARE(again.knobOperationType(), 0);
        QVERIFY(!again.recallConfirmation());
        QVERIFY(!again.storeConfirmation());
        QCOMPARE(keyTalkbackBehavior(again), 1);
        QCOMPARE(talkbackBehavior(again.subView()), 1);
        QVERIFY(showsCough(again, 2));
        QVERIFY(showsCough(again, 7));
        QVERIFY(!showsCough(again, 0));
        QVERIFY(splLocked(again));
        QVERIFY(again.checkAdministratorPassword(QStringLiteral("Admin1")));
        // Once a password is set, the empty string stops passing.
        QVERIFY(!again.checkAdministratorPassword(QString()));
        QVERIFY(again.checkAdvancedUserPassword(QStringLiteral("Adv2")));
        QCOMPARE(again.userType(), 1);
        QCOMPARE(again.passcode(), QStringLiteral("1234"));
        QCOMPARE(again.deviceAddress(), QStringLiteral("00:1A:2B:3C:4D:5E"));

        // An empty password removes it.
        QVERIFY(again.setAdministratorPassword(QString()));
        QVERIFY(again.checkAdministratorPassword(QString()));
        QVERIFY(!again.checkAdministratorPassword(QStringLiteral("Admin1")));
    }

    void fileIsMadePrivateAgain()
    {
        // Creates the store's directory in case it does not exist yet, so the open below can
        // succeed.
        QDir().mkpath(QFileInfo(m_env.settingsFile()).absolutePath());
        QFile file(m_env.settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nUserType=2\n");
        file.close();
        // Owner read and write plus group and other read gives 0644; the window must bring it back
        // to 0600 when it starts, and keep it so after a write, while still reading the value
        // hand-written under [General].
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                                    | QFileDevice::ReadGroup));
        EditorWindow window(&m_api, nullptr);
        QCOMPARE(fileMode(m_env.settingsFile()), 0600);
        QCOMPARE(window.userType(), 2);
        window.setUserType(0);
        QCOMPARE(fileMode(m_env.settingsFile()), 0600);
    }

    // Only the texts 0, 1 and 2 keep their value. Anything else reads as 0: out-of-range numbers,
    // text, an empty value, and 99999999999, which is too large for a 32-bit int and must not wrap
    // into range.
    void storedUserTypeOutsideRangeIsAdministrator_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("type");
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("2") << "2" << 2;
        QTest::newRow("3") << "3" << 0;
        QTest::newRow("-1") << "-1" << 0;
        QTest::newRow("text") << "basic" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("huge") << "99999999999" << 0;
    }
    void storedUserTypeOutsideRangeIsAdministrator()
    {
        QFETCH(QString, stored);
        QFETCH(int, type);
        EditorWindow& window = rowWindow();
        // The value is written as text through the window's own QSettings object and read back
        // without a restart.
        window.settings().setValue(QStringLiteral("UserType"), stored);
        // Read anew on every call.
        QCOMPARE(window.userType(), type);
    }

    void passwordHashMatchesMd5sum()
    {
        const QString password = QStringLiteral("Secret123");
        QProcess md5sum;
        // No arguments, so md5sum reads standard input; closeWriteChannel ends the input. The
        // password is written without a newline, so the digest covers exactly the local 8-bit
        // bytes that passwordHash is compared against.
        md5sum.start(QStringLiteral("md5sum"), QStringList());
        QVERIFY(md5sum.waitForStarted(kTestWait));
        md5sum.write(password.toLocal8Bit());
        md5sum.closeWriteChannel();
        QVERIFY(md5sum.waitForFinished(kTestWait));
        // md5sum prints the digest followed by a space and a name, so only the part before the
        // first space is kept.
        const QString expected = QString::fromLatin1(md5sum.readAllStandardOutput()).section(QLatin1Char(' '), 0, 0);
        QCOMPARE(expected.size(), 32);
        const QString hash = EditorWindow::passwordHash(password);
        // Thirty-two hex digits split into 16 pairs by 15 single spaces give 32 + 15 = 47
        // characters; removing the spaces must give md5sum's digest.
        QCOMPARE(hash.size(), 47);
        QCOMPARE(QString(hash).remove(QLatin1Char(' ')), expected);
        QCOMPARE(hash.count(QLatin1Char(' ')), 15);
        QCOMPARE(EditorWindow::passwordHash(QString()), QString());
    }

    void passwordThatCannotBeStoredIsRefused()
    {
        EditorWindow window(&m_api, nullptr);
        QVERIFY(window.setAdministratorPassword(QStringLiteral("First1")));
        // The settings file becomes a folder: nothing can be written any more.
        QFile::remove(m_env.settingsFile());
        // A directory at the file's path makes every write fail. The setter must return false and
        // keep the previous hash, and the advanced password stays unset.
        QVERIFY(QDir().mkpath(m_env.settingsFile()));
        QVERIFY(!window.setAdministratorPassword(QStringLiteral("Second2")));
        QVERIFY(window.checkAdministratorPassword(QStringLiteral("First1")));
        QVERIFY(!window.checkAdministratorPassword(QStringLiteral("Second2")));
        QVERIFY(!window.setAdvancedUserPassword(QStringLiteral("Third3")));
        QVERIFY(window.checkAdvancedUserPassword(QString()));
        // Removes the directory so later tests find a normal store again.
        QVERIFY(QDir(m_env.settingsFile()).removeRecursively());
    }

    void windowPositionClamp_data()
    {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("placed");
        // The window is 1360 by 760. Past right: 1920 − 1360 = 560 and 1080 − 760 = 320. Second
        // screen: 1920 + 1600 − 1360 = 2160 and 900 − 760 = 140.
        const QRect big(0, 0, 1920, 1080);
        const QRect second(1920, 0, 1600, 900);
        const QRect small(0, 0, 800, 600);
        QTest::newRow("inside") << QPoint(100, 50) << big << QPoint(100, 50);
        QTest::newRow("left of screen") << QPoint(-300, 50) << big << QPoint(0, 50);
        QTest::newRow("past right") << QPoint(1000, 500) << big << QPoint(560, 320);
        QTest::newRow("second screen") << QPoint(2000, 100) << second << QPoint(2000, 100);
        QTest::newRow("second screen past right") << QPoint(3400, 800) << second << QPoint(2160, 140);
        // Larger than the screen: the title bar stays on it.
        QTest::newRow("small screen") << QPoint(400, 300) << small << QPoint(0, 0);
        QTest::newRow("small screen left") << QPoint(-400, -300) << small << QPoint(0, 0);
    }
    void windowPositionClamp()
    {
        QFETCH(QPoint, stored);
        QFETCH(QRect, screen);
        QFETCH(QPoint, placed);
        // clampWindowPosition is static, so no window is needed for these rows.
        QCOMPARE(EditorWindow::clampWindowPosition(stored, QSize(1360, 760), screen), placed);
    }

    void storedPositionIsRestoredOnScreen()
    {
        {
            EditorWindow window(&m_api, nullptr);
            window.settings().setValue(QStringLiteral("WindowPositionX"), 5000);
            window.settings().setValue(QStringLiteral("WindowPositionY"), -5000);
            // Written while the window lives; its destructor then stores its own position over
            // these values.
            window.settings().sync();
        }
        // The destructor stored its own position; put the far one back.
        QSettings raw(m_env.settingsFile(), QSettings::IniFormat);
        // A raw QSettings on the same file puts the far position back after the first window is
        // gone.
        raw.setValue("WindowPositionX", 5000);
        raw.setValue("WindowPositionY", -5000);
        raw.sync();
        EditorWindow window(&m_api, nullptr);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The expected point is computed from the primary screen's geometry, so the test holds on
        // any display; y = −5000 is pulled onto the screen.
        QCOMPARE(window.pos(), EditorWindow::clampWindowPosition(QPoint(5000, -5000), QSize(1360, 760), screen));
        QVERIFY(screen.contains(window.pos()));
    }
};

QTEST_MAIN(TestEditorSettings)
#include "tst_EditorSettings.moc"
