// Start-up in one process: the user-type dialog and its password checks, the
// project files that openFile refuses (missing, empty, too large, not a
// regular file) and the one it takes, the save question, and the hand-off of
// a second start as the running editor handles it.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QLocalSocket>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWizard>
#include <QtTest>

#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <thread>

#include "EditorApplication.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "FakeMemAPI.h"
#include "LegalDialog.h"
#include "MenuAnswer.h"
#include "MessageBoxCatcher.h"
#include "ParameterMemory/SmdItems.h"
#include "SelectUserTypeDialog.h"
#include "SingleInstance.h"
#include "Views/ChannelSection.h"
#include "Views/MainView.h"
#include "Views/SubView.h"
#include "WindowReuse.h"

namespace {

// The strip the main view frames as selected.
int framedStrip(const EditorWindow& window)
{
    // The left selection frame sits at a multiple of the strip pitch, so integer division turns
    // its x back into a strip index. A frame at 3 * kStripPitch reads as 3. The child named here
    // must exist, since its pointer is used without a check.
    const QWidget* left = window.mainView()->channelSection()->findChild<QWidget*>(QStringLiteral("m_pSelectFrameLeft"));
    return left->x() / ChannelSection::kStripPitch;
}

// Stands in for the project reader: counts reads and answers as told.
class FakeProjectFiles : public IProjectFileAccess {
public:
    // When false, every read is refused, even one whose bytes look like a project.
    bool accept = true;
    // Counts every call, refused ones too. A test that expects zero is therefore proving the
    // window turned the file down before handing over its bytes.
    int reads = 0;
    // Stays -1 until the first read. After that it holds the byte count the window passed, so a
    // test can check that a file at the size limit was read whole.
    qint64 lastSize = -1;
    bool readProject(const QByteArray& bytes) override
    {
        ++reads;
        lastSize = bytes.size();
        // Only bytes that begin with the project signature pass. "just some text\n" and the
        // zero-filled size-limit files fail here, and the window shows "Invalid file." for them.
        return accept && bytes.startsWith("RDQ4 Project");
    }
    // Saving writes a small fixed image unless told to fail.
    bool writable = true;
    // Counts attempts, not successes. The "yes, save fails" row expects one write even though it
    // returns false.
    int writes = 0;
    bool writeProject(QByteArray* bytes) override
    {
        ++writes;
        if (!writable)
            return false;
        *bytes = "RDQ4 Project saved";
        // Success replaces the caller's buffer with the fixed image. What the window does with
        // that image is left to it.
        return true;
    }
};

} // namespace

// Every test shares one window, one fake memory and one fake reader. init() must run before each
// test so that the fakes are emptied and the window is handed back as a new one, or replaced when
// that cannot be done.
class TestEditorStartup : public QObject {
    Q_OBJECT

private:
    // Its settings are cleared at the start of every test, before the window's own settings are
    // touched.
    EditorTestEnvironment m_env;
    // Holds every project file that file() writes. Rows reuse the same names, so a later write
    // overwrites an earlier one.
    QTemporaryDir m_files;
    // The parameter memory the window reads and writes. Tests check its modified flag, its call
    // counters and its stored values.
    FakeMemAPI m_api;
    // Reset by assignment in init(), which keeps its address. The window's pointer to it stays
    // valid, and the next setProjectFileAccess call points at the same object.
    FakeProjectFiles m_projects;
    // Built once and kept: every test here drives a window that is already
    // built (the user-type dialog, the files, the hand-off), none looks at how
    // one starts, so init() gives it back as a new one is for them.
    std::unique_ptr<EditorWindow> m_window;

    // Replaces the window with a freshly built one. The project reader is not attached here, so
    // every caller sets it afterwards.
    void newWindow()
    {
        // The old window is destroyed before the new one is built, so two windows never exist at
        // once over the same fake memory.
        m_window.reset();
        m_window.reset(new EditorWindow(&m_api, nullptr));
    }
    // What the tests change in a window, back to how a new one has it: hidden
    // (an accepted dialog shows it), offline (a finished synchronisation puts
    // it online), no user-type dialog open, the Administrator's controls, the
    // first strip, no scene. The password hashes are read only when a window
    // is built, so they go back through the setters (an empty password keeps
    // an empty hash, as an empty store gives); the store is emptied last,
    // after the setters wrote to it.
    void putBackWindow()
    {
        // Every test ends a synchronisation it starts; one still running was left by a failure.
        if (m_window->isSynchronizing() || m_window->isBusy()) {
            // A fresh window is built instead of ending the run here. The caller still attaches
            // the reader.
            newWindow();
            return;
        }
        // A QVERIFY failure returns from this function early. init() then sees the failed test and
        // drops the window.
        if (m_window->isVisible())
            QVERIFY(putWindowAside(m_window.get()));
        m_window->goOffline();
        m_window->setUserTypeDialogOpen(false);
        m_window->setUserType(EditorWindow::Administrator);
        // A setter that refused would leave a stale hash behind, so each result is checked.
        QVERIFY(m_window->setAdministratorPassword(QString()));
        QVERIFY(m_window->setAdvancedUserPassword(QString()));
        m_window->resetAfterLoad(-1);
        // Settings are cleared only after the two password setters, because those setters write to
        // the store themselves.
        m_window->settings().clear();
        // Flushes the cleared store before the check below, so the emptiness is real and not only
        // in memory.
        m_window->settings().sync();
        QVERIFY(m_window->settings().allKeys().isEmpty());
        // Lets events queued by hiding and resetting the window run before the next test begins.
        QCoreApplication::processEvents();
    }

    // Writes a project file into the temporary folder and returns its path. An empty content gives
    // a zero-length file.
    QString file(const QString& name, const QByteArray& content)
    {
        const QString path = m_files.path() + QLatin1Char('/') + name;
        QFile f(path);
        // WriteOnly truncates, so a name used by an earlier test starts over. The open result is
        // not checked.
        f.open(QIODevice::WriteOnly);
        f.write(content);
        // The QFile closes when it goes out of scope, so the bytes are on disk before a caller
        // opens the path.
        return path;
    }
    template <typename T>
    T* child(QObject* parent, const char* name)
    {
        // Searches all descendants by object name. It gives nullptr when no child matches, and the
        // tests use the result without a check.
        return parent->findChild<T*>(QLatin1String(name));
    }

private slots:
    void init()
    {
        // Runs first, so nothing below reads settings left over from the previous test.
        m_env.clearSettings();
        m_api.clearModified();
        // Zeroes the read and write counters and makes the reader accept and write again. A row
        // that made it unwritable therefore does not leak into the next row.
        m_projects = FakeProjectFiles();
        if (m_window)
            putBackWindow();
        // putBackWindow reports its problems through QVERIFY. A window it could not put back is
        // dropped here, and the next test builds a new one.
        if (QTest::currentTestFailed()) {
            m_window.reset();
            return;
        }
        if (!m_window)
            newWindow();
        // Needed after every newWindow, and after a test that set no reader at all, so each test
        // starts with the fake reader attached.
        m_window->setProjectFileAccess(&m_projects);
    }
    void cleanup()
    {
        // After a failure the window may be left in any state: the next test starts on a new one.
        if (QTest::currentTestFailed())
            m_window.reset();
    }
    // Destroys the window before the application object in main() goes away.
    void cleanupTestCase() { m_window.reset(); }

    // ---- the user-type dialog --------------------------------------------------

    void dialogOpensOnStoredType_data()
    {
        // The UserType value written to the settings before the dialog is built.
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("fileGiven");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("listEnabled");
        QTest::addColumn<bool>("passwordEnabled");
        QTest::newRow("Administrator") << 0 << false << 0 << true << true;
        QTest::newRow("Advanced User") << 1 << false << 1 << true << true;
        QTest::newRow("Basic User") << 2 << false << 2 << true << false;
        // When a file is given, the stored Basic User is overridden. The list shows Administrator
        // and is locked, and the password is asked for.
        QTest::newRow("file given") << 2 << true << 0 << false << true;
    }
    void dialogOpensOnStoredType()
    {
        QFETCH(int, stored);
        QFETCH(bool, fileGiven);
        QFETCH(int, shown);
        QFETCH(bool, listEnabled);
        QFETCH(bool, passwordEnabled);
        m_window->settings().setValue(QStringLiteral("UserType"), stored);
        // Building the dialog reads the stored type and marks the window's user-type dialog as
        // open. The check at the end of this test relies on that.
        SelectUserTypeDialog dialog(m_window.get(), fileGiven);
        auto* list = child<QComboBox>(&dialog, "m_pUserTypeComboBox");
        auto* password = child<QLineEdit>(&dialog, "m_pPasswordEdit");
        QCOMPARE(dialog.windowTitle(), QStringLiteral("RDQ4 Editor - Select User Type"));
        // A fixed size, compared exactly.
        QCOMPARE(dialog.size(), QSize(300, 200));
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->itemText(1), QStringLiteral("Advanced User"));
        QCOMPARE(list->currentIndex(), shown);
        QCOMPARE(list->isEnabled(), listEnabled);
        QCOMPARE(password->isEnabled(), passwordEnabled);
        QVERIFY(password->text().isEmpty());
        QVERIFY(m_window->isUserTypeDialogOpen());
        // The title bar carries no context-help button.
        QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    }

    void passwordChecks_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        // Each type is checked against its own password only. That is why "advanced with admin's"
        // is refused even though the text matches the Administrator's password.
        QTest::newRow("admin right") << 0 << "Admin1" << true;
        QTest::newRow("admin wrong") << 0 << "Admin2" << false;
        // An empty field does not pass when a password has been set.
        QTest::newRow("admin empty") << 0 << "" << false;
        QTest::newRow("advanced right") << 1 << "Adv9" << true;
        QTest::newRow("advanced with admin's") << 1 << "Admin1" << false;
        QTest::newRow("basic needs none") << 2 << "" << true;
    }
    void passwordChecks()
    {
        QFETCH(int, type);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        // The setters store the passwords for the dialog to check against. Both must succeed, or
        // every row below would be meaningless.
        QVERIFY(m_window->setAdministratorPassword(QStringLiteral("Admin1")));
        QVERIFY(m_window->setAdvancedUserPassword(QStringLiteral("Adv9")));
        // Starts the list on Basic User. A refused row can then show that the window's type stayed
        // at 2.
        m_window->settings().setValue(QStringLiteral("UserType"), 2);
        SelectUserTypeDialog dialog(m_window.get(), false);
        dialog.show();
        child<QComboBox>(&dialog, "m_pUserTypeComboBox")->setCurrentIndex(type);
        auto* password = child<QLineEdit>(&dialog, "m_pPasswordEdit");
        password->setText(typed);
        MessageBoxCatcher boxes;
        // The Offline button checks the password. An accepted check closes the dialog with
        // Accepted and shows the main window.
        QTest::mouseClick(child<QPushButton>(&dialog, "m_pOfflineButton"), Qt::LeftButton);
        if (accepted) {
            QVERIFY(boxes.texts.isEmpty());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(m_window->isVisible());
            QVERIFY(!m_window->isUserTypeDialogOpen());
            QCOMPARE(m_window->userType(), type);
        } else {
            // A refusal shows exactly one box, and its title is the dialog's own title.
            QCOMPARE(boxes.texts, QStringList{QStringLiteral("Incorrect password")});
            QCOMPARE(boxes.titles.first(), dialog.windowTitle());
            QVERIFY(dialog.isVisible());
            // The field is emptied after a refusal, and the dialog stays open for another try.
            QVERIFY(password->text().isEmpty());
            QVERIFY(!m_window->isVisible());
            QVERIFY(m_window->isUserTypeDialogOpen());
            QCOMPARE(m_window->userType(), 2);
        }
    }

    void storedTypeOutOfRangeStillAsksPassword()
    {
        QVERIFY(m_window->setAdministratorPassword(QStringLiteral("Admin1")));
        // 7 names no entry in the three-item list.
        m_window->settings().setValue(QStringLiteral("UserType"), 7);
        SelectUserTypeDialog dialog(m_window.get(), false);
        // An out-of-range stored type falls back to the first entry, which is Administrator.
        QCOMPARE(child<QComboBox>(&dialog, "m_pUserTypeComboBox")->currentIndex(), 0);
        MessageBoxCatcher boxes;
        // Calls the button's slot directly. With an Administrator password set and the field left
        // empty, the check is refused just as a click would be.
        dialog.offline();
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("Incorrect password")});
        QVERIFY(!m_window->isVisible());
    }

    void typingRulesAndTypeChange()
    {
        SelectUserTypeDialog dialog(m_window.get(), false);
        dialog.show();
        auto* password = child<QLineEdit>(&dialog, "m_pPasswordEdit");
        // Only letters and digits are kept. "ab!c d-9_" loses "!", the space, "-" and "_" and
        // becomes "abcd9".
        QTest::keyClicks(password, QStringLiteral("ab!c d-9_"));
        QCOMPARE(password->text(), QStringLiteral("abcd9"));
        password->clear();
        // Nineteen characters go in and only the first 16 stay. "XYZ" is dropped.
        QTest::keyClicks(password, QStringLiteral("0123456789abcdefXYZ"));
        QCOMPARE(password->text(), QStringLiteral("0123456789abcdef"));
        // Another type discards what was typed.
        child<QComboBox>(&dialog, "m_pUserTypeComboBox")->setCurrentIndex(1);
        QVERIFY(password->text().isEmpty());
        QVERIFY(password->isEnabled());
        // Basic User needs no password, so the field is disabled.
        child<QComboBox>(&dialog, "m_pUserTypeComboBox")->setCurrentIndex(2);
        QVERIFY(!password->isEnabled());
    }

    void fixToAdministrator()
    {
        m_window->settings().setValue(QStringLiteral("UserType"), 2);
        SelectUserTypeDialog dialog(m_window.get(), false);
        auto* list = child<QComboBox>(&dialog, "m_pUserTypeComboBox");
        auto* password = child<QLineEdit>(&dialog, "m_pPasswordEdit");
        // Moves the list from Basic User to Administrator and locks it. The window's user type
        // changes at once, not only when the dialog is accepted.
        dialog.fixToAdministrator();
        QCOMPARE(list->currentIndex(), 0);
        QVERIFY(!list->isEnabled());
        QVERIFY(password->isEnabled());
        QCOMPARE(m_window->userType(), 0);
        // Already on Administrator, what was typed still goes.
        password->setText(QStringLiteral("half"));
        // The list is already on index 0, so no index change can clear the field. The clearing
        // asserted below must come from fixToAdministrator itself.
        dialog.fixToAdministrator();
        QVERIFY(password->text().isEmpty());
    }

    void exitRejects()
    {
        m_window->settings().setValue(QStringLiteral("UserType"), 1);
        SelectUserTypeDialog dialog(m_window.get(), false);
        dialog.show();
        // Exit closes with Rejected. The window stays hidden, and the type stays the one read from
        // settings.
        QTest::mouseClick(child<QPushButton>(&dialog, "m_pExitButton"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!m_window->isVisible());
        QCOMPARE(m_window->userType(), 1);
    }

    // ---- opening project files ---------------------------------------------------

    void commandLineFiles_data()
    {
        // Selects how the test below builds the path. "emptyArgument" has no branch there, so its
        // path stays an empty string.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("reads");
        // A message for the single box expected. An empty message means openFile succeeds and
        // shows nothing.
        QTest::newRow("missing") << "missing" << "File cannot be opened." << 0;
        QTest::newRow("empty argument") << "emptyArgument" << "File cannot be opened." << 0;
        // An empty file and one over the limit are refused before reading, so the reader count
        // stays 0. A file of exactly the largest size is read, then fails as an invalid project.
        QTest::newRow("empty file") << "empty" << "File cannot be read." << 0;
        QTest::newRow("one byte too large") << "tooLarge" << "File cannot be read." << 0;
        QTest::newRow("largest size is read") << "largest" << "Invalid file." << 1;
        // A folder, a device and a fifo are not regular files. They are refused as unopenable
        // before any read.
        QTest::newRow("folder") << "folder" << "File cannot be opened." << 0;
        QTest::newRow("device file") << "device" << "File cannot be opened." << 0;
        QTest::newRow("fifo") << "fifo" << "File cannot be opened." << 0;
        QTest::newRow("wrong kind") << "wrongKind" << "Invalid file." << 1;
        QTest::newRow("good") << "good" << "" << 1;
    }
    void commandLineFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(int, reads);
        // A window has no project until one is loaded, and nothing but New
        // (which clears the memory too) takes a loaded one back.
        if (!m_window->filePath().isEmpty()) {
            newWindow();
            m_window->setProjectFileAccess(&m_projects);
        }
        QString path;
        if (kind == "missing") {
            path = m_files.path() + "/missing.RDQ4";
        } else if (kind == "empty") {
            path = file("empty.RDQ4", QByteArray());
        } else if (kind == "tooLarge" || kind == "largest") {
            // The file is first written empty, then grown by resize, which fills it with zero
            // bytes. For example, kMaxProjectFileSize + 1 bytes is one past what the window
            // accepts.
            path = file(kind + ".RDQ4", QByteArray());
            QFile f(path);
            QVERIFY(f.resize(EditorWindow::kMaxProjectFileSize + (kind == "tooLarge" ? 1 : 0)));
        } else if (kind == "folder") {
            path = m_files.path();
        } else if (kind == "device") {
            // A character device that reads as an endless stream of zeros. Only its kind, not its
            // size, can rule it out.
            path = "/dev/zero";
        } else if (kind == "fifo") {
            path = m_files.path() + "/pipe.RDQ4";
            // mkfifo fails if the path already exists, so any fifo left by an earlier run is
            // removed first.
            QFile::remove(path);
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == "wrongKind") {
            path = file("text.RDQ4", "just some text\n");
        } else if (kind == "good") {
            path = file("good.RDQ4", "RDQ4 Project and the rest");
        }
        // Only the Administrator may open a file while the user-type dialog is closed, as the
        // permission test shows.
        m_window->setUserType(EditorWindow::Administrator);
        MessageBoxCatcher boxes;
        const bool opened = m_window->openFile(path);
        // openFile succeeds exactly when no message is expected.
        QCOMPARE(opened, message.isEmpty());
        // On failure, exactly one box with the expected text appears.
        QCOMPARE(boxes.texts, message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(boxes.titles.first(), QStringLiteral("RDQ4 Editor"));
        QCOMPARE(m_projects.reads, reads);
        if (opened) {
            QCOMPARE(m_window->filePath(), path);
            // A successful open stores the file's folder as the documents path, and loading leaves
            // the memory unmodified.
            QCOMPARE(m_window->settings().value("DocumentsPath").toString(), m_files.path());
            QVERIFY(!m_api.isModified());
        } else {
            QVERIFY(m_window->filePath().isEmpty());
            // A refused file does not record its folder.
            QVERIFY(!m_window->settings().contains("DocumentsPath"));
        }
        if (kind == "largest")
            QCOMPARE(m_projects.lastSize, EditorWindow::kMaxProjectFileSize);
    }

    void withoutAReaderEveryOpenFailsHonestly()
    {
        // With no reader attached, even a file with a valid signature cannot be read as a project.
        m_window->setProjectFileAccess(nullptr);
        const QString path = file("good.RDQ4", "RDQ4 Project and the rest");
        // A known value is stored, and the modified flag and counters are reset afterwards. Any
        // memory call made during openFile then shows in the counts checked below.
        m_api.setValue(FakeMemAPI::kMode, 0, 0, 2);
        m_api.clearModified();
        m_api.resetCounters();
        MessageBoxCatcher boxes;
        QVERIFY(!m_window->openFile(path));
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("Invalid file.")});
        // Nothing half loaded: the memory is as it was.
        QCOMPARE(m_api.calls("setValue") + m_api.calls("setString") + m_api.calls("initialize"), 0);
        QCOMPARE(m_api.stored(FakeMemAPI::kMode, 0, 0), 2);
    }

    void permissionAndBusyRules()
    {
        const QString path = file("good.RDQ4", "RDQ4 Project");
        MessageBoxCatcher boxes;
        // An Advanced User with the dialog closed is refused with a message.
        m_window->setUserType(EditorWindow::AdvancedUser);
        QVERIFY(!m_window->openFile(path));
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("You don't have permission to open this file.")});
        // While the user-type dialog is open anybody may open.
        m_window->setUserTypeDialogOpen(true);
        // The same Advanced User succeeds while the dialog is marked open.
        QVERIFY(m_window->openFile(path));
        m_window->setUserTypeDialogOpen(false);
        // Busy: refused without a word.
        m_window->setUserType(EditorWindow::Administrator);
        boxes.texts.clear();
        // During a synchronisation, openFile returns false and shows no box.
        m_window->synchronizeEnter();
        QVERIFY(!m_window->openFile(path));
        QVERIFY(boxes.texts.isEmpty());
        // Ending the synchronisation lets the same file open again.
        m_window->synchronizeComplete();
        QVERIFY(m_window->openFile(path));
    }

    void unsavedChangesAskFirst()
    {
        const QString path = file("good.RDQ4", "RDQ4 Project");
        m_window->setUserType(EditorWindow::Administrator);
        // Writing a value marks the memory as modified. That is what makes the Administrator get
        // the save question below.
        m_api.setValue(FakeMemAPI::kSwitch, 0, 0, 1);
        QVERIFY(m_api.isModified());
        // The catcher answers the first question with Cancel, and openFile gives up before reading
        // the file.
        MessageBoxCatcher boxes(QMessageBox::Cancel);
        QVERIFY(!m_window->openFile(path));
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("Do you want to save?")});
        QCOMPARE(m_projects.reads, 0);
        boxes.setAnswer(QMessageBox::No);
        // Answering No drops the changes. The file is read once, and loading clears the modified
        // flag.
        QVERIFY(m_window->openFile(path));
        QCOMPARE(m_projects.reads, 1);
        QVERIFY(!m_api.isModified());
        // Other users are never asked.
        m_api.setValue(FakeMemAPI::kSwitch, 0, 0, 0);
        // A Basic User may only open while the dialog is open, so the flag is set before the type
        // is switched.
        m_window->setUserTypeDialogOpen(true);
        m_window->setUserType(EditorWindow::BasicUser);
        boxes.texts.clear();
        // The memory was written just before, yet a Basic User is not asked about saving.
        QVERIFY(m_window->openFile(path));
        QVERIFY(boxes.texts.isEmpty());
    }

    void loadResetsSceneSnapshotRowAndChannel()
    {
        // Moves the selection off the first strip, so the reset after loading can be seen.
        m_window->selectStrip(3);
        QCOMPARE(framedStrip(*m_window), 3);
        MessageBoxCatcher boxes;
        // The window is still the Administrator from init(), and nothing is modified, so the file
        // opens with no question.
        QVERIFY(m_window->openFile(file("good.RDQ4", "RDQ4 Project")));
        // Loading resets the current channel, the framed strip and the selected snapshot to 0.
        QCOMPARE(m_window->currentChannel(), 0);
        QCOMPARE(framedStrip(*m_window), 0);
        QCOMPARE(m_window->subView()->selectedSnapshot, 0);
    }

    // ---- the save question and New ---------------------------------------------------

    void maybeSaveAsksOnlyAnAdministratorWithChanges_data()
    {
        // The user type set before maybeSave is called.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");
        // "unwritable" makes the fake save fail, and "sync" starts a synchronisation before the
        // question.
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("goOn");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("writes");
        const QString ask = QStringLiteral("Do you want to save?");
        const QString inSync = QStringLiteral("This process could not be executed because the devices are in sync.");
        const int yes = QMessageBox::Yes, no = QMessageBox::No, cancel = QMessageBox::Cancel;
        // Only an Administrator with changes is asked. Every other row where the question is
        // skipped goes on with no save.
        QTest::newRow("nothing to save") << 0 << false << yes << "" << true << QStringList() << 0;
        QTest::newRow("advanced user") << 1 << true << yes << "" << true << QStringList() << 0;
        QTest::newRow("basic user") << 2 << true << yes << "" << true << QStringList() << 0;
        // Cancel stops the action that asked.
        QTest::newRow("cancel") << 0 << true << cancel << "" << false << QStringList{ask} << 0;
        QTest::newRow("no") << 0 << true << no << "" << true << QStringList{ask} << 0;
        QTest::newRow("yes saves") << 0 << true << yes << "" << true << QStringList{ask} << 1;
        // A failed save shows its message and stops the action. The memory stays modified.
        QTest::newRow("yes, save fails") << 0 << true << yes << "unwritable" << false
                                         << QStringList{ask, "Failed to save file."} << 1;
        // Yes is refused while devices are synchronising, with no write. No still goes on without
        // saving.
        QTest::newRow("yes while synchronising") << 0 << true << yes << "sync" << false
                                                 << QStringList{ask, inSync} << 0;
        QTest::newRow("no while synchronising") << 0 << true << no << "sync" << true << QStringList{ask} << 0;
    }
    void maybeSaveAsksOnlyAnAdministratorWithChanges()
    {
        QFETCH(int, type);
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(QString, state);
        QFETCH(bool, goOn);
        QFETCH(QStringList, messages);
        QFETCH(int, writes);
        // A current file, so Yes saves straight to it.
        const QString path = file("current.RDQ4", "RDQ4 Project");
        {
            MessageBoxCatcher quiet;
            QVERIFY(m_window->openFile(path));
        }
        // The open above runs as the Administrator from init(). The row's type is applied only
        // afterwards.
        m_window->setUserType(type);
        if (modified)
            m_api.setValue(FakeMemAPI::kSwitch, 0, 0, 1 - m_api.getValue(FakeMemAPI::kSwitch, 0, 0));
        // Affects only the rows that reach a save.
        m_projects.writable = state != "unwritable";
        if (state == "sync")
            m_window->synchronizeEnter();
        MessageBoxCatcher boxes(static_cast<QMessageBox::StandardButton>(answer));
        // True means the calling action may go on.
        QCOMPARE(m_window->maybeSave(), goOn);
        QCOMPARE(boxes.texts, messages);
        if (!messages.isEmpty())
            QCOMPARE(boxes.titles.first(), m_window->windowTitle());
        QCOMPARE(m_projects.writes, writes);
        // The memory stays modified unless one save succeeded. "yes saves" gives true && !(true &&
        // true), which is false. "yes, save fails" keeps it modified because the reader was
        // unwritable.
        QCOMPARE(m_api.isModified(), modified && !(writes == 1 && m_projects.writable));
        // Ends any synchronisation the "sync" rows started. init() can then put this window back
        // instead of building a new one.
        m_window->synchronizeComplete();
    }

    void newAnswers_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("unsaved");
        // Answers given in turn to each "Do you want…" question. Once the list runs out, Ok is
        // used.
        QTest::addColumn<QList<int>>("answers");
        // Starts a synchronisation while the wizard question is up, so the later step finds the
        // devices in sync.
        QTest::addColumn<bool>("syncAfterQuestion");
        // What fileNew returns. It stays true when the wizard question is cancelled, and is false
        // only when refused or when the save question is cancelled.
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("messages");
        // Whether memory was initialised and the window reset to a new, empty project.
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<bool>("finish");  // the wizard, when it runs: Finish, else Cancel
        const QString wizard = QStringLiteral("Do you want to use the Setup Wizard?");
        const QString ask = QStringLiteral("Do you want to save?");
        const QString inSync = QStringLiteral("This process could not be executed because the devices are in sync.");
        const int yes = QMessageBox::Yes, no = QMessageBox::No, cancel = QMessageBox::Cancel;
        // A Basic User gets no question and no change.
        QTest::newRow("basic user refused") << 2 << false << QList<int>{no} << false << false << QStringList() << false
                                            << false;
        QTest::newRow("cancel") << 0 << false << QList<int>{cancel} << false << true << QStringList{wizard} << false
                                << false;
        // No skips the wizard and clears at once.
        QTest::newRow("no") << 0 << false << QList<int>{no} << false << true << QStringList{wizard} << true << false;
        QTest::newRow("advanced user, no") << 1 << true << QList<int>{no} << false << true << QStringList{wizard}
                                           << true << false;
        QTest::newRow("yes, wizard finished") << 0 << false << QList<int>{yes} << false << true
                                              << QStringList{wizard} << true << true;
        // A wizard cancelled on its first page clears nothing, yet fileNew still returns true.
        QTest::newRow("yes, wizard cancelled") << 0 << false << QList<int>{yes} << false << true
                                               << QStringList{wizard} << false << false;
        QTest::newRow("unsaved, cancel") << 0 << true << QList<int>{cancel} << false << false << QStringList{ask}
                                         << false << false;
        // With unsaved changes, the save question comes first. No to it leads on to the wizard
        // question.
        QTest::newRow("unsaved, not saved, no") << 0 << true << QList<int>{no, no} << false << true
                                                << QStringList{ask, wizard} << true << false;
        // A synchronisation that starts during the question refuses the New with the in-sync
        // message, whichever answer was given.
        QTest::newRow("no, then synchronising") << 0 << false << QList<int>{no} << true << true
                                                << QStringList{wizard, inSync} << false << false;
        QTest::newRow("yes, then synchronising") << 0 << false << QList<int>{yes} << true << true
                                                 << QStringList{wizard, inSync} << false << false;
    }
    void newAnswers()
    {
        QFETCH(int, type);
        QFETCH(bool, unsaved);
        QFETCH(QList<int>, answers);
        QFETCH(bool, syncAfterQuestion);
        QFETCH(bool, result);
        QFETCH(QStringList, messages);
        QFETCH(bool, cleared);
        QFETCH(bool, finish);
        const QString path = file("current.RDQ4", "RDQ4 Project");
        {
            MessageBoxCatcher quiet;
            QVERIFY(m_window->openFile(path));
        }
        // Moves off strip 0, so the rows that do not clear can show that channel 4 survived.
        m_window->selectStrip(4);
        m_window->setUserType(type);
        // Switching between 1 and 2 guarantees a real write, so the memory is modified. The
        // "unsaved" column then decides whether that mark is kept.
        m_api.setValue(FakeMemAPI::kMode, 0, 0, m_api.getValue(FakeMemAPI::kMode, 0, 0) == 2 ? 1 : 2);
        QVERIFY(m_api.isModified());
        if (!unsaved)
            m_api.clearModified();
        // Only calls made by fileNew are counted below.
        m_api.resetCounters();

        MessageBoxCatcher boxes;
        int next = 0;
        // Questions get the next answer from the row. Every other box, such as the in-sync notice,
        // is answered Ok.
        boxes.onBox = [&](QMessageBox* box) {
            if (box->text().startsWith("Do you want")) {
                boxes.setAnswer(static_cast<QMessageBox::StandardButton>(answers.value(next++, QMessageBox::Ok)));
                // Only the wizard question starts the synchronisation, never the save question
                // before it.
                if (syncAfterQuestion && box->text().contains("Wizard"))
                    m_window->synchronizeEnter();
            } else {
                boxes.setAnswer(QMessageBox::Ok);
            }
            return true;
        };
        // The wizard is cancelled as a user would, from its first page, or
        // finished on the answers it starts with.
        int wizardPage = -1;
        // Runs when fileNew shows a dialog. The page it opens on is recorded before any button is
        // pressed.
        boxes.onDialog = [&](QWidget* dialog) {
            auto* wizard = qobject_cast<QWizard*>(dialog);
            // Inside a lambda, a failing QVERIFY returns only from the lambda. The comparison of
            // the recorded dialogs then reports the problem.
            QVERIFY(wizard != nullptr);
            wizardPage = wizard->currentId();
            if (finish) {
                // Clicks Next until Finish shows, at most eight times, so a wizard that never
                // reaches Finish cannot loop forever.
                for (int pages = 0; pages < 8 && !wizard->button(QWizard::FinishButton)->isVisible(); ++pages)
                    wizard->button(QWizard::NextButton)->click();
                wizard->button(QWizard::FinishButton)->click();
            }
            // Cancelled rows, and a wizard that Finish did not close, end here, as a user would
            // from the page shown.
            if (wizard->isVisible())
                wizard->button(QWizard::CancelButton)->click();
        };
        QCOMPARE(m_window->fileNew(), result);
        QCOMPARE(boxes.texts, messages);
        // The wizard runs only after Yes with no synchronisation. "yes, then synchronising"
        // answers Yes, but the in-sync message comes instead.
        const bool wizardRuns = answers.contains(QMessageBox::Yes) && !syncAfterQuestion;
        QCOMPARE(boxes.dialogs, wizardRuns ? QStringList{"SetupWizard"} : QStringList());
        QCOMPARE(wizardPage, wizardRuns ? 0 : -1);
        // Memory is initialised once when New clears, and never otherwise.
        QCOMPARE(m_api.calls("initialize"), cleared ? 1 : 0);
        // Only a finished wizard's answers are written: here the sample rate
        // and the Stereo speakers it starts with.
        const std::vector<FakeMemAPI::Write> writes = m_api.writes();
        // Looks for an exact write, meaning parameter, both indices and value, among everything
        // recorded since the counters were reset.
        auto written = [&writes](const FakeMemAPI::Write& w) {
            return std::find(writes.begin(), writes.end(), w) != writes.end();
        };
        QCOMPARE(written({SMD_DevFsInfo, 0, 0, 1}), wizardRuns && finish);
        QCOMPARE(written({SMD_MonMtrxMainMonOutFormat, 0, 0, 2}), wizardRuns && finish);
        // A cleared window has no file, no changes, channel and strip 0, no scene, and empty
        // tooltips on both labels.
        if (cleared) {
            QVERIFY(m_window->filePath().isEmpty());
            QVERIFY(!m_api.isModified());
            QCOMPARE(m_window->currentChannel(), 0);
            QCOMPARE(framedStrip(*m_window), 0);
            QCOMPARE(m_window->currentScene(), -1);
            QCOMPARE(m_window->findChild<QWidget*>(QStringLiteral("m_pFileNameLabel"))->toolTip(), QString());
            QCOMPARE(m_window->findChild<QWidget*>(QStringLiteral("m_pTitleLabel"))->toolTip(), QString());
        } else {
            // A refused or cancelled New leaves the project, its modified state and the selected
            // channel as they were.
            QCOMPARE(m_window->filePath(), path);
            QCOMPARE(m_api.isModified(), unsaved);
            QCOMPARE(m_window->currentChannel(), 4);
        }
        // Ends the synchronisation started by the question, so init() can reuse this window.
        m_window->synchronizeComplete();
    }

    void fileMenuPerUserType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("entries");
        // Menu entries as the catcher records them: the text, then the shortcut after a tab. A
        // disabled entry carries " [off]".
        QTest::newRow("Administrator") << 0
                                       << QStringList{"New\tCtrl+N", "Open\tCtrl+O", "Save\tCtrl+S", "Save As",
                                                      "Exit\tAlt+F4"};
        // For the other two types, every entry except Exit is disabled.
        const QStringList others{"New\tCtrl+N [off]", "Open\tCtrl+O [off]", "Save\tCtrl+S [off]", "Save As [off]",
                                 "Exit\tAlt+F4"};
        QTest::newRow("Advanced User") << 1 << others;
        QTest::newRow("Basic User") << 2 << others;
    }
    void fileMenuPerUserType()
    {
        QFETCH(int, type);
        QFETCH(QStringList, entries);
        m_window->setUserType(type);
        MessageBoxCatcher boxes;
        QPoint at;
        // Records where the menu opened and closes it, so the click below returns.
        boxes.onMenu = [&](QMenu* menu) {
            at = menu->pos();
            menu->close();
        };
        auto* button = m_window->findChild<QPushButton*>(QStringLiteral("m_pFileButton"));
        QTest::mouseClick(button, Qt::LeftButton);
        // Exactly one menu appeared, with these entries in this order.
        QCOMPARE(boxes.menus, QList<QStringList>{entries});
        // The menu opens at the button's bottom-left corner, in global coordinates.
        QCOMPARE(at, button->mapToGlobal(button->rect().bottomLeft()));
        // No menu is left as a child of the window once it has closed.
        QVERIFY(m_window->findChildren<QMenu*>().isEmpty());
        // Ctrl+N goes with the menu entry: on for the Administrator only.
        int ctrlN = 0;
        // Only the window's own enabled actions with Ctrl+N are counted. Exactly one exists for
        // the Administrator, and none for the others.
        for (QAction* action : m_window->actions())
            if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_N) && action->isEnabled())
                ++ctrlN;
        QCOMPARE(ctrlN, type == EditorWindow::Administrator ? 1 : 0);
    }

    // The File menu's entry and Ctrl+N both lead to New's question.
    void newFromTheMenuAndCtrlN()
    {
        m_window->setUserType(EditorWindow::Administrator);
        m_window->show();
        // Waits until the window is active, since the key press below has to reach its shortcut.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // Every question is cancelled, so neither path clears anything.
        MessageBoxCatcher boxes(QMessageBox::Cancel);
        QTest::keyClick(m_window.get(), Qt::Key_N, Qt::ControlModifier);
        // Polls up to 30 seconds, because the shortcut's question may not appear until events are
        // processed.
        QTRY_COMPARE_WITH_TIMEOUT(boxes.texts, QStringList{"Do you want to use the Setup Wizard?"}, 30000);
        {
            // Picks the New entry when the File menu opens.
            MenuAnswer entry({QStringLiteral("New\tCtrl+N")});
            QTest::mouseClick(m_window->findChild<QPushButton*>(QStringLiteral("m_pFileButton")), Qt::LeftButton);
            QVERIFY(entry.shown.opened);
        }
        // The second question comes from the menu entry, and it is the same wizard question.
        QTRY_COMPARE_WITH_TIMEOUT(boxes.texts.size(), 2, 30000);
        QCOMPARE(boxes.texts.last(), QStringLiteral("Do you want to use the Setup Wizard?"));
        // Both questions were cancelled, so memory was never initialised.
        QCOMPARE(m_api.calls("initialize"), 0);
    }

    // ---- the hand-off as the running editor handles it -----------------------------

    void handOffWhileUserTypeDialogOpen()
    {
        auto* app = static_cast<EditorApplication*>(qApp);
        // The dialog starts on Basic User, so moving it to the Administrator can be seen.
        m_window->settings().setValue(QStringLiteral("UserType"), 2);
        SelectUserTypeDialog dialog(m_window.get(), false);
        dialog.show();
        // The application routes hand-offs to this window and dialog until both pointers are set
        // back to nullptr below. The dialog is a local, so its pointer must be dropped before it
        // is destroyed.
        app->setMainWindow(m_window.get());
        app->setUserTypeDialog(&dialog);
        MessageBoxCatcher boxes;
        // A file passed while the dialog is open is read. The dialog is locked to Administrator,
        // as fixToAdministrator does.
        app->handOff(file("good.RDQ4", "RDQ4 Project"));
        QCOMPARE(m_projects.reads, 1);
        QCOMPARE(m_window->userType(), 0);
        QVERIFY(!child<QComboBox>(&dialog, "m_pUserTypeComboBox")->isEnabled());
        // Raise only: nothing opened.
        app->handOff(QString());
        QCOMPARE(m_projects.reads, 1);
        app->setUserTypeDialog(nullptr);
        app->setMainWindow(nullptr);
    }

    void handOffRefusedWhileAnotherModalDialogIsOpen()
    {
        auto* app = static_cast<EditorApplication*>(qApp);
        m_window->setUserType(EditorWindow::Administrator);
        m_window->show();
        app->setMainWindow(m_window.get());
        QDialog other(m_window.get());
        // An application-modal dialog other than the user-type dialog blocks the hand-off.
        other.setWindowModality(Qt::ApplicationModal);
        other.show();
        // Waits until Qt reports this dialog as the active modal widget. Only then is the hand-off
        // guaranteed to meet it.
        QTRY_VERIFY(QApplication::activeModalWidget() == &other);
        app->handOff(file("good.RDQ4", "RDQ4 Project"));
        // Refused while the other dialog is up: the file is not read.
        QCOMPARE(m_projects.reads, 0);
        other.close();
        app->handOff(file("good.RDQ4", "RDQ4 Project"));
        // With the other dialog closed, the same hand-off reads the file.
        QCOMPARE(m_projects.reads, 1);
        app->setMainWindow(nullptr);
    }

    // ---- the legal dialog -------------------------------------------------------------

    void legalDialogCarriesBothLicences()
    {
        // Gives the dialog a parent widget that lives as long as the test does.
        QWidget parent;
        LegalDialog dialog(&parent);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Legal"));
        QCOMPARE(dialog.size(), QSize(560, 600));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
        auto* text = child<QPlainTextEdit>(&dialog, "m_pLicense");
        QVERIFY(text->isReadOnly());
        const QString notice = text->toPlainText();
        // The system's own texts, whole.
        for (const char* file : {"/usr/share/common-licenses/GPL-3", "/usr/share/common-licenses/LGPL-3"}) {
            QFile licence(QString::fromLatin1(file));
            QVERIFY(licence.open(QIODevice::ReadOnly));
            // On failure, the path of the licence that was not found is printed.
            QVERIFY2(notice.contains(QString::fromUtf8(licence.readAll()).trimmed()), file);
        }
        // The GPL text comes before the LGPL text.
        QVERIFY(notice.indexOf("GNU GENERAL PUBLIC LICENSE") < notice.indexOf("GNU LESSER GENERAL PUBLIC LICENSE"));
        QVERIFY(notice.startsWith("Qt"));
    }

    // ---- the hand-off record and channel --------------------------------------------

    void recordDecoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("path");
        // Builds a raw record: a four-byte little-endian length, then whatever body follows, so
        // that lengths and bodies that disagree can be tested.
        auto record = [](quint32 n, const QByteArray& body) {
            QByteArray b(4, '\0');
            qToLittleEndian<quint32>(n, b.data());
            return b + body;
        };
        const int incomplete = int(SingleInstance::Decoded::Incomplete);
        const int complete = int(SingleInstance::Decoded::Complete);
        const int invalid = int(SingleInstance::Decoded::Invalid);
        // encodeRecord produces what decodeRecord accepts. The path comes back without its
        // terminator.
        QTest::newRow("good") << SingleInstance::encodeRecord("/tmp/a.RDQ4") << complete << QByteArray("/tmp/a.RDQ4");
        // A length with too few body bytes behind it means the decoder waits for more. The same
        // holds for a header shorter than four bytes, and for six announced bytes with only three
        // sent.
        QTest::newRow("length only") << record(12, QByteArray()) << incomplete << QByteArray();
        QTest::newRow("short header") << QByteArray("\x05\x00", 2) << incomplete << QByteArray();
        QTest::newRow("cut body") << record(6, "abc") << incomplete << QByteArray();
        // The length counts the path plus its closing NUL. Zero bytes, or a NUL alone, carries no
        // path.
        QTest::newRow("zero length") << record(0, QByteArray()) << invalid << QByteArray();
        QTest::newRow("only a NUL") << record(1, QByteArray(1, '\0')) << invalid << QByteArray();
        // A length over the limit is rejected at once, even though so few bytes have arrived. The
        // decoder never waits for a body it would refuse.
        QTest::newRow("huge length") << record(0xFFFFFFFFu, "abc") << invalid << QByteArray();
        // kMaxPathBytes + 1 is the largest allowed length: the longest path plus its NUL. One more
        // than that is refused.
        QTest::newRow("one past the limit") << record(SingleInstance::kMaxPathBytes + 2, "a") << invalid << QByteArray();
        // The last counted byte has to be NUL, and no NUL may come before it.
        QTest::newRow("no NUL at the end") << record(4, "abcd") << invalid << QByteArray();
        QTest::newRow("NUL inside") << record(4, QByteArray("a\0b\0", 4)) << invalid << QByteArray();
        // A length of 2 covers "a" and its NUL. The trailing "zz" makes the whole buffer invalid
        // rather than being ignored.
        QTest::newRow("bytes after the record") << record(2, QByteArray("a\0zz", 4)) << invalid << QByteArray();
        // A path exactly kMaxPathBytes long still decodes.
        QTest::newRow("longest path") << SingleInstance::encodeRecord(QByteArray(int(SingleInstance::kMaxPathBytes), 'p'))
                                      << complete << QByteArray(int(SingleInstance::kMaxPathBytes), 'p');
    }
    void recordDecoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, result);
        QFETCH(QByteArray, path);
        QByteArray decoded;
        QCOMPARE(int(SingleInstance::decodeRecord(bytes, &decoded)), result);
        // The output stays empty unless the record is complete.
        QCOMPARE(decoded, path);
    }

    void oneInstanceAndOneOpenPerHandOff()
    {
        QTemporaryDir runtime;
        // Uses a fresh runtime folder, so no earlier socket is met.
        SingleInstance first(runtime.path());
        QVERIFY(first.acquire());
        QVERIFY(first.listen());
        QCOMPARE(first.serverPath(), runtime.path() + "/RDQ4Editor.socket");
        SingleInstance second(runtime.path());
        // The second instance cannot acquire while the first holds the folder.
        QVERIFY(!second.acquire());
        // The socket is the user's own.
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(first.serverPath()).constData(), &info), 0);
        // No permission bits are set for group or others on the socket.
        QCOMPARE(int(info.st_mode & 077), 0);

        QSignalSpy received(&first, &SingleInstance::handOffReceived);
        bool sent = false;
        // handOff blocks while it waits, for at most 3000 ms. It runs on another thread so that
        // QTRY can process this thread's events and let the server answer.
        std::thread client([&] { sent = SingleInstance::handOff(first.serverPath(), "/x/y.RDQ4", 3000); });
        QTRY_COMPARE(received.count(), 1);
        // Joined before sent is read, so the write from the other thread is complete.
        client.join();
        QVERIFY(sent);
        QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("/x/y.RDQ4"));
        QTest::qWait(100);
        // After a short wait there is still one signal, so one hand-off gives one signal only.
        QCOMPARE(received.count(), 1);

        // An empty body is sent as a raise. It still signals, with an empty path.
        std::thread raise([&] { sent = SingleInstance::handOff(first.serverPath(), QByteArray(), 3000); });
        QTRY_COMPARE(received.count(), 2);
        raise.join();
        QCOMPARE(received.at(1).at(0).toString(), QString());
    }

    void malformedAndSilentClientsAreIgnored()
    {
        QTemporaryDir runtime;
        SingleInstance first(runtime.path());
        QVERIFY(first.acquire());
        QVERIFY(first.listen());
        QSignalSpy received(&first, &SingleInstance::handOffReceived);
        // A bad length, then a client that sends half a record and waits.
        QLocalSocket bad;
        bad.connectToServer(first.serverPath());
        QVERIFY(bad.waitForConnected(1000));
        // Its length header is far above kMaxPathBytes, so the server can reject it from the
        // header alone.
        bad.write(QByteArray("\xff\xff\xff\x7f/etc/passwd", 15));
        bad.flush();
        QLocalSocket slow;
        slow.connectToServer(first.serverPath());
        QVERIFY(slow.waitForConnected(1000));
        // The header announces 16 bytes, but only 4 follow, so the record stays incomplete until
        // the server's time-out.
        slow.write(QByteArray("\x10\x00\x00\x00/tmp", 8));
        slow.flush();
        // The slow one is dropped after the time-out, without a hand-off.
        QTRY_COMPARE_WITH_TIMEOUT(slow.state(), QLocalSocket::UnconnectedState, SingleInstance::kHandOffTimeoutMs + 2000);
        // The oversized header is dropped without waiting for the time-out.
        QTRY_COMPARE(bad.state(), QLocalSocket::UnconnectedState);
        // Neither client produced a hand-off.
        QCOMPARE(received.count(), 0);
    }
};

int main(int argc, char** argv)
{
    // Built before the test object, because widgets need an application. The hand-off tests also
    // cast qApp to this type.
    EditorApplication app(argc, argv);
    TestEditorStartup test;
    // Runs every test slot with the command-line arguments, which pick tests and output. Its
    // return value becomes the exit status.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_EditorStartup.moc"
