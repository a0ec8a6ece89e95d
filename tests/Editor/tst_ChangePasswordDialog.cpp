// The change password dialog on a real window over a private settings store:
// which entries change a password and which give "Incorrect password" (with
// the entries kept), what reaches the store, that an old password stops
// working in this run and the next, the entry rule for typing and pasting, a
// store that cannot be written, and that no password or digest is logged.
#include <QAbstractButton>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QValidator>
#include <QtTest>

#include <memory>

#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "FakeMemAPI.h"
#include "MessageBoxCatcher.h"
#include "Settings/ChangePasswordDialog.h"
#include "Settings/EditorSettingsTab.h"
#include "TestWaits.h"

namespace {

// Object names of the current, new and confirmation fields, in that order. field(dialog, i), enter
// and texts all index the three entries this way.
const char* const kFields[] = {"m_pCurrentPasswordEdit", "m_pNewPasswordEdit", "m_pConfirmNewPasswordEdit"};

// Every message of the run, still passed on to the test log.
QStringList g_messages;
// The handler that was installed before collectMessage. Messages are passed on to it, so they
// still reach the test log.
QtMessageHandler g_testLog = nullptr;

// Keeps every message text, so ok() can check that no entry or stored digest was ever logged while
// its row ran.
void collectMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    g_messages << text;
    if (g_testLog != nullptr)
        g_testLog(type, context, text);
}

// Types text key by key; characters beyond ASCII come as the key events of
// an input method or a keyboard layout would bring them: a text, no key code.
void typeText(QWidget* target, const QString& text)
{
    // ASCII characters go through keyClicks. Every other character is sent as a press and release
    // pair with Key_unknown and the character as text, so the field has only the text to judge.
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClicks(target, QString(c));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
}

} // namespace

// The settings store and fake memory live as long as the test object. The windows are swapped
// between tests through useSharedWindow, useOwnWindow and makeWindow.
class TestChangePasswordDialog : public QObject {
    Q_OBJECT

private:
    // Provides the private store: clearSettings empties it and settingsFile names the file on
    // disk.
    EditorTestEnvironment m_env;
    // The one fake memory that every window of the run is built on.
    FakeMemAPI m_api;
    // The window a test works with: the shared one, or one of its own.
    EditorWindow* m_window = nullptr;
    // Shared by the tests that only change passwords through it; init() takes
    // them back, so it holds none, as a window on an empty store.
    std::unique_ptr<EditorWindow> m_shared;
    // A window that belongs to a single test; cleanup() destroys it, so it never outlives that
    // test.
    std::unique_ptr<EditorWindow> m_own;

    // Creates the shared window on first use and reuses it afterwards. init() has already emptied
    // both of its passwords by the time a test gets it.
    void useSharedWindow()
    {
        if (m_shared == nullptr)
            m_shared.reset(new EditorWindow(&m_api, nullptr));
        m_window = m_shared.get();
    }
    // The only window, on an empty store: for a test that breaks the store,
    // which no other window may hold meanwhile.
    void useOwnWindow()
    {
        m_shared.reset(); // writes its position into the store on the way out
        // Cleared only after the shared window is gone, since its destruction writes to the store;
        // clearing first would leave that write behind.
        m_env.clearSettings();
        makeWindow();
    }
    // A new window of the test's own, reading what the store holds; the one it
    // had before goes first.
    void makeWindow()
    {
        // The old window is reset first, so its own writes on destruction land before the new
        // window reads the store.
        m_own.reset();
        m_own.reset(new EditorWindow(&m_api, nullptr));
        m_window = m_own.get();
    }
    // The settings tab, which the dialog takes as its first argument.
    EditorSettingsTab* page() const { return m_window->findChild<EditorSettingsTab*>(); }
    static QLineEdit* field(QDialog& dialog, int i) { return dialog.findChild<QLineEdit*>(QLatin1String(kFields[i])); }
    // Types entries 0..2 into the three fields in order. entries must hold at least three strings,
    // since at() is used.
    static void enter(QDialog& dialog, const QStringList& entries)
    {
        for (int i = 0; i < 3; ++i)
            QTest::keyClicks(field(dialog, i), entries.at(i));
    }
    static QStringList texts(QDialog& dialog)
    {
        return {field(dialog, 0)->text(), field(dialog, 1)->text(), field(dialog, 2)->text()};
    }
    static void press(QDialog& dialog, QDialogButtonBox::StandardButton which)
    {
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
    }
    // The two stored digests as the window's store holds them.
    QStringList storedDigests() const
    {
        QSettings& s = m_window->settings();
        return {s.value(QStringLiteral("AdministratorPassword")).toString(),
                s.value(QStringLiteral("AdvancedUserPassword")).toString()};
    }

private slots:
    // Installs collectMessage for the whole run and keeps the previous handler for forwarding.
    void initTestCase() { g_testLog = qInstallMessageHandler(collectMessage); }
    void cleanupTestCase() { m_shared.reset(); }
    void init()
    {
        // Clears the store first, then empties both passwords through the shared window, so its
        // in-memory copies match the empty store.
        m_env.clearSettings();
        if (m_shared != nullptr) {
            // Through the window, so that its own copies of the digests go too.
            QVERIFY(m_shared->setAdministratorPassword(QString()));
            QVERIFY(m_shared->setAdvancedUserPassword(QString()));
        }
    }
    void cleanup()
    {
        m_window = nullptr;
        m_own.reset();
        // A failed test may leave a dialog or a password behind.
        if (QTest::currentTestFailed())
            m_shared.reset();
        // A test that made the settings file a folder may fail before removing it. Removing it
        // here keeps the next test's store writable.
        if (QFileInfo(m_env.settingsFile()).isDir())
            QDir(m_env.settingsFile()).removeRecursively();
    }

    // Both modes build the same dialog: the same title and captions, one validator object shared
    // by all three fields, a fixed 250x250 size, application modality and only Ok and Cancel.
    void bothModesLookTheSame()
    {
        useSharedWindow();
        for (int mode : {0, 1}) {
            ChangePasswordDialog dialog(page(), m_window, mode);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Change Password"));
            QStringList captions;
            for (const char* name : {"m_pCurrentPasswordLabel", "m_pNewPasswordLabel", "m_pConfirmNewPasswordLabel"})
                captions << dialog.findChild<QLabel*>(QLatin1String(name))->text();
            QCOMPARE(captions, QStringList({"Current password", "New password", "Confirm new password"}));
            const QValidator* shared = field(dialog, 0)->validator();
            QVERIFY(shared != nullptr);
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(field(dialog, i)->echoMode(), QLineEdit::Password);
                QCOMPARE(field(dialog, i)->text(), QString());
                QCOMPARE(field(dialog, i)->validator(), shared);
            }
            QCOMPARE(dialog.minimumSize(), QSize(250, 250));
            QCOMPARE(dialog.maximumSize(), QSize(250, 250));
            QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
            QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
            auto* box = dialog.findChild<QDialogButtonBox*>();
            QCOMPARE(box->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        }
    }

    void ok_data()
    {
        QTest::addColumn<bool>("passwordsSet"); // Administrator "Admin1", Advanced User "Adv2"
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("entries"); // current, new, confirmation
        QTest::addColumn<bool>("accepted");
        // An empty current password is accepted only where no password of that mode is set. Rows
        // with fresh and passwordsSet true therefore fail.
        const QStringList fresh{"", "Fresh3", "Fresh3"};
        QTest::newRow("none set, empty current") << false << 0 << fresh << true;
        QTest::newRow("none set, typed current") << false << 0 << QStringList{"x", "Fresh3", "Fresh3"} << false;
        QTest::newRow("advanced, none set, empty current") << false << 1 << fresh << true;
        QTest::newRow("advanced, none set, nothing new") << false << 1 << QStringList{"", "", ""} << true;
        QTest::newRow("right current") << true << 0 << QStringList{"Admin1", "Fresh3", "Fresh3"} << true;
        QTest::newRow("current in other case") << true << 0 << QStringList{"admin1", "Fresh3", "Fresh3"} << false;
        QTest::newRow("empty current while set") << true << 0 << fresh << false;
        QTest::newRow("wrong current") << true << 0 << QStringList{"Admin2", "Fresh3", "Fresh3"} << false;
        QTest::newRow("wrong current, entries differ")
            << true << 0 << QStringList{"Admin2", "Fresh3", "Fresh4"} << false;
        QTest::newRow("confirmation in other case")
            << true << 0 << QStringList{"Admin1", "Fresh3", "fresh3"} << false;
        QTest::newRow("confirmation missing") << true << 0 << QStringList{"Admin1", "Fresh3", ""} << false;
        QTest::newRow("new missing") << true << 0 << QStringList{"Admin1", "", "Fresh3"} << false;
        // Empty new and confirmation entries are accepted and clear the password; after[mode] then
        // holds passwordHash of the empty entry.
        QTest::newRow("both new empty: removed") << true << 0 << QStringList{"Admin1", "", ""} << true;
        QTest::newRow("advanced, right current") << true << 1 << QStringList{"Adv2", "Fresh3", "Fresh3"} << true;
        QTest::newRow("advanced, Administrator's password")
            << true << 1 << QStringList{"Admin1", "Fresh3", "Fresh3"} << false;
        QTest::newRow("advanced, none set, Administrator's password")
            << false << 1 << QStringList{"Admin1", "Fresh3", "Fresh3"} << false;
        QTest::newRow("Administrator, Advanced User's password")
            << true << 0 << QStringList{"Adv2", "Fresh3", "Fresh3"} << false;
        QTest::newRow("advanced, both new empty: removed") << true << 1 << QStringList{"Adv2", "", ""} << true;
    }
    void ok()
    {
        useSharedWindow();
        QFETCH(bool, passwordsSet);
        QFETCH(int, mode);
        QFETCH(QStringList, entries);
        QFETCH(bool, accepted);
        // The Administrator password is always set for mode 1, even when passwordsSet is false.
        // The row that enters it as the Advanced User's current password must then fail.
        if (passwordsSet) {
            QVERIFY(m_window->setAdministratorPassword(QStringLiteral("Admin1")));
            QVERIFY(m_window->setAdvancedUserPassword(QStringLiteral("Adv2")));
        } else if (mode == 1) {
            // Only the Administrator has one: it must not open the other type.
            QVERIFY(m_window->setAdministratorPassword(QStringLiteral("Admin1")));
        }
        const QStringList before = storedDigests();
        // Emptied here, so the scan at the end sees only messages logged during this row.
        g_messages.clear();

        // Starts equal to before and changes only in the entry for mode, so the other type's
        // digest must stay untouched. For example, mode 1 with "Adv2" and "Fresh3" gives
        // {passwordHash("Admin1"), passwordHash("Fresh3")}.
        QStringList after = before;
        {
            // The catcher lives only in this block, so any message box the dialog raises is
            // recorded in texts, titles and icons instead of blocking.
            MessageBoxCatcher catcher;
            ChangePasswordDialog dialog(page(), m_window, mode);
            dialog.show();
            enter(dialog, entries);
            press(dialog, QDialogButtonBox::Ok);

            if (accepted) {
                QCOMPARE(catcher.texts, QStringList());
                QCOMPARE(dialog.result(), int(QDialog::Accepted));
                QVERIFY(!dialog.isVisible());
                after[mode] = EditorWindow::passwordHash(entries.at(1));
                QCOMPARE(storedDigests(), after);
                const bool right = mode == 0 ? m_window->checkAdministratorPassword(entries.at(1))
                                             : m_window->checkAdvancedUserPassword(entries.at(1));
                QVERIFY(right);
            } else {
                QCOMPARE(catcher.texts, QStringList{"Incorrect password"});
                QCOMPARE(catcher.titles, QStringList{"Change Password"});
                QCOMPARE(catcher.icons, QList<QMessageBox::Icon>{QMessageBox::Critical});
                // On refusal the dialog stays open with all three entries kept as typed, and the
                // store is unchanged.
                QVERIFY(dialog.isVisible());
                QCOMPARE(texts(dialog), entries);
                QCOMPARE(storedDigests(), before);
                // Cancel after the failed try stores nothing either.
                press(dialog, QDialogButtonBox::Cancel);
                QCOMPARE(dialog.result(), int(QDialog::Rejected));
                QCOMPARE(storedDigests(), before);
            }
        }
        // A new window reads what was stored.
        makeWindow();
        QCOMPARE(storedDigests(), after);
        // Checks every logged message against every entry and digest. Strings of two characters or
        // fewer are skipped, since they could match any text by chance.
        for (const QString& message : g_messages)
            for (const QString& secret : entries + after)
                if (secret.size() > 2)
                    QVERIFY2(!message.contains(secret), qPrintable(message));
    }

    void oldPasswordStopsWorking_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("Administrator") << 0;
        QTest::newRow("Advanced User") << 1;
    }
    void oldPasswordStopsWorking()
    {
        useSharedWindow();
        QFETCH(int, mode);
        MessageBoxCatcher catcher;
        // Opens a dialog, types current, fresh and fresh, then presses Ok, and returns whether the
        // dialog was accepted. A refused dialog is rejected, so it closes before the next attempt.
        auto change = [&](const QString& current, const QString& fresh) {
            ChangePasswordDialog dialog(page(), m_window, mode);
            dialog.show();
            enter(dialog, {current, fresh, fresh});
            press(dialog, QDialogButtonBox::Ok);
            const bool accepted = dialog.result() == QDialog::Accepted;
            if (!accepted)
                dialog.reject();
            return accepted;
        };
        QVERIFY(change(QString(), QStringLiteral("First1")));
        QVERIFY(change(QStringLiteral("First1"), QStringLiteral("Second2")));
        // Both refused attempts add one "Incorrect password": the replaced password, and an empty
        // current while a password is set. That makes the count of 2.
        QVERIFY(!change(QStringLiteral("First1"), QStringLiteral("Third3")));
        QVERIFY(!change(QString(), QStringLiteral("Third3")));
        QCOMPARE(catcher.texts.size(), 2);
        // And after the settings are opened anew.
        makeWindow();
        QVERIFY(!change(QStringLiteral("First1"), QStringLiteral("Third3")));
        QVERIFY(change(QStringLiteral("Second2"), QStringLiteral("Third3")));
        QCOMPARE(catcher.texts, QStringList({"Incorrect password", "Incorrect password", "Incorrect password"}));
    }

    // start is typed first, then entry is typed or pasted. The rows show the rule: only ASCII
    // letters and digits, at most 16 characters.
    void entryRule_data()
    {
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("result");
        QTest::newRow("typed: letters and digits") << false << "" << "azAZ09" << "azAZ09";
        // Typing drops only the 17th character. Pasting is all or nothing: "abcdefghijklmno" plus
        // "pq" would make 17, so the whole paste is refused and 15 characters stay, while plus "p"
        // makes 16 and is taken.
        QTest::newRow("typed: 17th character") << false << "" << "abcdefghijklmnopQ" << "abcdefghijklmnop";
        QTest::newRow("typed: blank") << false << "" << "ab cd" << "abcd";
        QTest::newRow("typed: punctuation") << false << "" << "a.b-c_d!e@" << "abcde";
        QTest::newRow("typed: non-ASCII") << false << "" << QString::fromUtf8("a\xc3\xa9\xc3\x9f" "1\xd0\x96") << "a1";
        QTest::newRow("typed: full-width digit") << false << "" << QString::fromUtf8("\xef\xbc\x91" "2") << "2";
        QTest::newRow("pasted: letters and digits") << true << "ab" << "Cd9" << "abCd9";
        QTest::newRow("pasted: up to 16") << true << "abcdefghijklmno" << "p" << "abcdefghijklmnop";
        QTest::newRow("pasted: past 16") << true << "abcdefghijklmno" << "pq" << "abcdefghijklmno";
        QTest::newRow("pasted: 17 at once") << true << "" << "abcdefghijklmnopq" << "";
        QTest::newRow("pasted: blank") << true << "ab" << "c d" << "ab";
        QTest::newRow("pasted: punctuation") << true << "ab" << "c;" << "ab";
        QTest::newRow("pasted: non-ASCII") << true << "ab" << QString::fromUtf8("\xc3\xa9") << "ab";
        QTest::newRow("pasted: line break") << true << "ab" << "c\nd" << "ab";
    }
    void entryRule()
    {
        useSharedWindow();
        QFETCH(bool, paste);
        QFETCH(QString, start);
        QFETCH(QString, entry);
        QFETCH(QString, result);
        ChangePasswordDialog dialog(page(), m_window, 0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, kTestWait));
        // All three fields get the same treatment, since they share one validator.
        for (int i = 0; i < 3; ++i) {
            QLineEdit* edit = field(dialog, i);
            edit->setFocus();
            // start is typed before pasting, so a paste is judged on the text it would produce
            // together with what is already there.
            QTest::keyClicks(edit, start);
            QCOMPARE(edit->text(), start);
            if (paste) {
                QApplication::clipboard()->setText(entry);
                QTest::keySequence(edit, QKeySequence::Paste);
            } else {
                typeText(edit, entry);
            }
            QCOMPARE(edit->text(), result);
        }
    }

    void storeThatCannotBeWritten_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("Administrator") << 0;
        QTest::newRow("Advanced User") << 1;
    }
    // Runs on its own window, since it breaks the store file, which no other window may hold at
    // the same time.
    void storeThatCannotBeWritten()
    {
        useOwnWindow();
        QFETCH(int, mode);
        QVERIFY(m_window->setAdministratorPassword(QStringLiteral("Admin1")));
        QVERIFY(m_window->setAdvancedUserPassword(QStringLiteral("Adv2")));
        const QString old = mode == 0 ? QStringLiteral("Admin1") : QStringLiteral("Adv2");
        const QString key = mode == 0 ? QStringLiteral("AdministratorPassword") : QStringLiteral("AdvancedUserPassword");
        auto check = [&](const QString& password) {
            return mode == 0 ? m_window->checkAdministratorPassword(password)
                             : m_window->checkAdvancedUserPassword(password);
        };
        // Reads the file itself rather than the window's QSettings. It returns the key's line, or
        // an empty string when the file cannot be opened or has no such line.
        auto storedLine = [&] {
            QFile file(m_env.settingsFile());
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
                return QString();
            for (const QByteArray& line : file.readAll().split('\n'))
                if (line.startsWith(key.toLatin1() + '='))
                    return QString::fromLatin1(line);
            return QString();
        };
        // Confirms the old digest is really in the file before the store is broken.
        QCOMPARE(storedLine(), key + '=' + EditorWindow::passwordHash(old));

        MessageBoxCatcher catcher;
        {
            // The settings file becomes a folder: nothing can be written any more.
            QFile::remove(m_env.settingsFile());
            // A folder at the file's path keeps the store from being written.
            QVERIFY(QDir().mkpath(m_env.settingsFile()));
            ChangePasswordDialog dialog(page(), m_window, mode);
            dialog.show();
            enter(dialog, {old, "Fresh3", "Fresh3"});
            press(dialog, QDialogButtonBox::Ok);
            QCOMPARE(catcher.texts.size(), 1);
            // The failure shows its own message, different from "Incorrect password" and without
            // the new password in it. The window still accepts only the old password.
            QVERIFY(catcher.texts.at(0) != QLatin1String("Incorrect password"));
            QVERIFY(!catcher.texts.at(0).contains(QLatin1String("Fresh3")));
            QCOMPARE(catcher.titles, QStringList{"Change Password"});
            QCOMPARE(catcher.icons, QList<QMessageBox::Icon>{QMessageBox::Critical});
            QVERIFY(dialog.isVisible());
            QCOMPARE(texts(dialog), QStringList({old, "Fresh3", "Fresh3"}));
            QVERIFY(check(old));
            QVERIFY(!check(QStringLiteral("Fresh3")));
            press(dialog, QDialogButtonBox::Cancel);
        }
        // The store recovers and the next preference is saved: the refused
        // password must not slip into the file with it.
        QVERIFY(QDir(m_env.settingsFile()).removeRecursively());
        // Saving another preference makes the window write the store again. The line must still
        // hold the old digest, not the refused one.
        m_window->setLockSPLLevel(true);
        QCOMPARE(storedLine(), key + '=' + EditorWindow::passwordHash(old));
        makeWindow();
        QVERIFY(check(old));
        QVERIFY(!check(QStringLiteral("Fresh3")));

        // And a change goes through again.
        ChangePasswordDialog dialog(page(), m_window, mode);
        dialog.show();
        enter(dialog, {old, "Fresh3", "Fresh3"});
        press(dialog, QDialogButtonBox::Ok);
        QCOMPARE(catcher.texts.size(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(check(QStringLiteral("Fresh3")));
        QVERIFY(!check(old));
        QCOMPARE(storedLine(), key + '=' + EditorWindow::passwordHash(QStringLiteral("Fresh3")));
    }

    // A failed write must not spoil the writes after it in the same run.
    void storeRecoversWithinTheRun()
    {
        // The file becomes a folder after the password is set, so the first Ok fails with one
        // message and leaves the dialog open.
        useOwnWindow();
        QVERIFY(m_window->setAdministratorPassword(QStringLiteral("Admin1")));
        QFile::remove(m_env.settingsFile());
        QVERIFY(QDir().mkpath(m_env.settingsFile()));
        MessageBoxCatcher catcher;
        ChangePasswordDialog dialog(page(), m_window, 0);
        dialog.show();
        enter(dialog, {"Admin1", "Fresh3", "Fresh3"});
        press(dialog, QDialogButtonBox::Ok);
        QCOMPARE(catcher.texts.size(), 1);
        QVERIFY(dialog.isVisible());

        QVERIFY(QDir(m_env.settingsFile()).removeRecursively());
        // Enter in a field is OK too.
        QTest::keyClick(field(dialog, 2), Qt::Key_Return);
        QCOMPARE(catcher.texts.size(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(m_window->checkAdministratorPassword(QStringLiteral("Fresh3")));
    }
};

QTEST_MAIN(TestChangePasswordDialog)
#include "tst_ChangePasswordDialog.moc"
