// Project files through the real parameter API and project serializer: a
// saved project opens back into the memory, and a damaged one is refused
// with the memory left exactly as it was; every command refused while the
// processor is synchronised, updated or busy; the late refusals after a
// dialog; Save, Save As and the backup copy into good and bad places, the old
// file kept whole when a save fails, and a failed Save As leaving Save on the
// file the window names; the device link held while the memory is replaced.
#include <QFileDialog>
#include <QPointer>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>

#include "AttachedProcessor.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "MessageBoxCatcher.h"

#include "RDQ4/RDQ4MemAPI.h"
#include "ShownText.h"
#include "TestWaits.h"

namespace {

// Answers a file dialog with a name typed in it, after noting where it started.
struct FileDialogAnswer {
    QString name; // empty: cancel
    std::function<void()> beforeAccept;
    QStringList startFolders;
    QStringList suffixes;
    QStringList filters;
    int stuck = 0;
    QPointer<QFileDialog> answered;
    void operator()(QWidget* widget)
    {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (dialog == nullptr || dialog == answered) {
            // Not a file dialog, or one that refused the answer: give up
            // rather than hang.
            stuck += dialog != nullptr;
            static_cast<QDialog*>(widget)->reject();
            return;
        }
        answered = dialog;
        startFolders << dialog->directory().absolutePath();
        suffixes << dialog->defaultSuffix();
        filters << dialog->nameFilters();
        if (name.isEmpty()) {
            dialog->reject();
            return;
        }
        if (beforeAccept)
            beforeAccept();
        dialog->selectFile(name);
        QMetaObject::invokeMethod(dialog, "accept");
    }
};

// Writes larger than `bytes` fail while it lives (even for root).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old{};
};

} // namespace

class TestEditorProjectFiles : public QObject {
    Q_OBJECT

private:
    EditorTestEnvironment m_env;
    QTemporaryDir m_files;
    int m_trim = -1;
    // The projects the factory memory makes, by the value of the one trim
    // they change.
    QMap<int, QByteArray> m_projects;
    // The memory and the window the tests share: building a window is most of
    // this program's time. Every parameter API works on the one parameter
    // image, so a new API always comes after the old one has gone.
    std::unique_ptr<RDQ4MemAPI> m_api;
    std::unique_ptr<EditorWindow> m_window;

    void dropWindow()
    {
        m_window.reset();
        m_api.reset();
    }
    void buildWindow()
    {
        dropWindow();
        m_api.reset(new RDQ4MemAPI);
        m_window.reset(new EditorWindow(m_api.get(), nullptr));
    }
    // Tests that read the title tooltip and where the file dialogs start,
    // as a window has them before any project file, get one of their own.
    static bool needsFreshWindow() { return qstrcmp(QTest::currentTestFunction(), "saveAsAndBackup") == 0; }
    // Ends what a test left running and tells whether the window is now as a
    // new one is for these tests: no project file named anywhere, nothing
    // running or covered, offline, the link sending.
    bool resetWindow()
    {
        EditorWindow& window = *m_window;
        MessageBoxCatcher boxes;
        boxes.onDialog = [](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); };
        QCoreApplication::processEvents();
        if (window.isSynchronizing())
            window.synchronizeComplete();
        if (window.isFirmwareUpdating())
            window.firmwareUpdateComplete();
        // No processor is attached now: this reads the offline answer.
        window.updateRunStatus();
        window.goOffline();
        QCoreApplication::processEvents();
        auto tip = [&window](const char* name) { return window.findChild<QWidget*>(QLatin1String(name))->toolTip(); };
        return window.filePath().isEmpty() && tip("m_pTitleLabel").isEmpty() && tip("m_pFileNameLabel").isEmpty()
            && !window.isSynchronizing() && !window.isFirmwareUpdating() && !window.isBusy() && !window.isOnline()
            && window.findChild<QWidget*>(QStringLiteral("m_pViewMask"))->isHidden()
            && !window.isUserTypeDialogOpen() && m_api->isSendEnabled() && boxes.dialogs.isEmpty()
            && QApplication::activeModalWidget() == nullptr;
    }

    // The project the factory memory makes, with one trim changed; `api`
    // gets that trim too.
    QByteArray savedProject(RDQ4MemAPI& api, int value)
    {
        api.setValue(m_trim, 3, 0, value);
        if (!m_projects.contains(value))
            QTest::qFail("no project was taken for this trim value", __FILE__, __LINE__);
        return m_projects.value(value);
    }
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_files.path() + QLatin1Char('/') + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

private slots:
    void initTestCase()
    {
        buildWindow();
        RDQ4MemAPI& api = *m_api;
        m_trim = api.getAddress("SMD_ITEM_UID_MonMtrxMatrxinTrim");
        QVERIFY(m_trim >= 0);
        QVERIFY(api.getMaximum(m_trim, 3, 0) > api.getMinimum(m_trim, 3, 0) + 2);
        // The projects are taken while the memory is as the window was built
        // on it, before any test changes it.
        m_window->setUserType(EditorWindow::Administrator);
        SerializerProjectFileAccess files(api);
        for (int value : {api.getMinimum(m_trim, 3, 0), api.getMinimum(m_trim, 3, 0) + 1}) {
            api.setValue(m_trim, 3, 0, value);
            // Empty when the writer fails, as a save would be.
            QByteArray bytes;
            if (!files.writeProject(&bytes))
                bytes.clear();
            m_projects.insert(value, bytes);
        }
    }
    void init()
    {
        if (m_window && (needsFreshWindow() || !resetWindow()))
            dropWindow();
        if (!m_window)
            buildWindow();
        m_window->setUserType(EditorWindow::Administrator);
    }
    void cleanup()
    {
        // A failed test may have left the window or the memory anywhere.
        if (QTest::currentTestFailed())
            dropWindow();
    }
    void cleanupTestCase() { dropWindow(); }

    void savedProjectOpensBack()
    {
        RDQ4MemAPI& api = *m_api;
        EditorWindow& window = *m_window;
        const int saved = api.getMinimum(m_trim, 3, 0) + 1;
        const QByteArray project = savedProject(api, saved);
        QVERIFY(project.startsWith("RDQ4 Project"));
        const QString path = write("saved.RDQ4", project);

        api.setValue(m_trim, 3, 0, saved + 1);
        api.clearModified();
        MessageBoxCatcher boxes;
        QVERIFY(window.openFile(path));
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(api.getValue(m_trim, 3, 0), saved);
        QVERIFY(!api.isModified());
        QCOMPARE(window.filePath(), path);
    }

    void damagedProjectLeavesMemoryAlone_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("cut in half") << "half";
        QTest::newRow("header only") << "header";
        QTest::newRow("one byte flipped late") << "flip";
        QTest::newRow("trailing garbage") << "tail";
    }
    void damagedProjectLeavesMemoryAlone()
    {
        QFETCH(QString, damage);
        RDQ4MemAPI& api = *m_api;
        EditorWindow& window = *m_window;
        const int saved = api.getMinimum(m_trim, 3, 0) + 1;
        QByteArray project = savedProject(api, saved);
        QVERIFY(project.size() > 100);
        if (damage == "half")
            project.truncate(project.size() / 2);
        else if (damage == "header")
            project.truncate(40);
        else if (damage == "flip")
            project[project.size() - 10] = char(project.at(project.size() - 10) ^ 0x5a);
        else
            project.append("garbage");
        const QString path = write("damaged.RDQ4", project);

        const int current = saved + 2;
        api.setValue(m_trim, 3, 0, current);
        api.clearModified();
        MessageBoxCatcher boxes;
        QVERIFY(!window.openFile(path));
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("Invalid file.")});
        QCOMPARE(api.getValue(m_trim, 3, 0), current);
        QVERIFY(!api.isModified());
        QVERIFY(window.filePath().isEmpty());
    }

    void saveWritesWhatOpens()
    {
        RDQ4MemAPI& api = *m_api;
        EditorWindow& window = *m_window;
        const int saved = api.getMinimum(m_trim, 3, 0) + 2;
        const QString path = write("round.RDQ4", savedProject(api, api.getMinimum(m_trim, 3, 0)));
        api.clearModified();
        MessageBoxCatcher boxes;
        QVERIFY(window.openFile(path));
        api.setValue(m_trim, 3, 0, saved);
        QVERIFY(api.isModified());
        QVERIFY(window.fileSave());
        QVERIFY(!api.isModified());
        api.setValue(m_trim, 3, 0, saved + 1);
        api.clearModified();
        const bool reopened = window.openFile(path);
        QVERIFY2(reopened, qPrintable(boxes.texts.join(" | ")));
        QCOMPARE(api.getValue(m_trim, 3, 0), saved);
        QVERIFY(boxes.texts.isEmpty());
    }

    // ---- refusals while the processor is synchronised, updated or busy ------------------

    void everyCommandRefusedWhileTheProcessorIsBusy_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("command");
        for (const char* state : {"sync", "firmware", "busy"})
            for (const char* command : {"new", "open", "openFile", "save", "saveAs", "backup"})
                QTest::addRow("%s %s", state, command) << state << command;
    }
    void everyCommandRefusedWhileTheProcessorIsBusy()
    {
        QFETCH(QString, state);
        QFETCH(QString, command);
        RDQ4MemAPI& api = *m_api;
        EditorWindow& window = *m_window;
        const QString path = write("good.RDQ4", savedProject(api, api.getMinimum(m_trim, 3, 0)));
        api.setValue(m_trim, 3, 0, api.getMinimum(m_trim, 3, 0) + 1);
        QVERIFY(api.isModified());
        AttachedProcessor processor(api);
        if (state == "sync") {
            window.synchronizeEnter();
        } else if (state == "firmware") {
            window.firmwareUpdateEnter();
        } else {
            processor.model.setRunStatus(1);
            window.updateRunStatus();
        }
        MessageBoxCatcher boxes;
        FileDialogAnswer files{path};
        boxes.onDialog = std::ref(files);
        bool done = true;
        if (command == "new")
            done = window.fileNew();
        else if (command == "open")
            done = window.fileOpen();
        else if (command == "openFile")
            done = window.openFile(path);
        else if (command == "save")
            done = window.fileSave();
        else if (command == "saveAs")
            done = window.fileSaveAs();
        else
            done = window.fileBackup();
        QVERIFY(!done);
        QVERIFY(boxes.texts.isEmpty());
        QVERIFY(boxes.dialogs.isEmpty());
        QVERIFY(window.filePath().isEmpty());
        QVERIFY(api.isModified());
    }

    void lateRefusalAfterTheDialog_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("result");
        QTest::newRow("open") << "open" << false;
        QTest::newRow("save as") << "saveAs" << false;
        QTest::newRow("backup") << "backup" << false;
    }
    void lateRefusalAfterTheDialog()
    {
        QFETCH(QString, command);
        QFETCH(bool, result);
        RDQ4MemAPI& api = *m_api;
        EditorWindow& window = *m_window;
        const QString existing = write("late.RDQ4", savedProject(api, api.getMinimum(m_trim, 3, 0)));
        window.settings().setValue(QStringLiteral("DocumentsPath"), m_files.path());
        api.clearModified();
        const QString target = command == "open" ? existing : m_files.path() + QStringLiteral("/late-new");
        MessageBoxCatcher boxes;
        // The synchronisation starts while the dialog is open.
        FileDialogAnswer files{target, [&window] { window.synchronizeEnter(); }};
        boxes.onDialog = std::ref(files);
        const bool done = command == "open" ? window.fileOpen()
                        : command == "saveAs" ? window.fileSaveAs()
                                              : window.fileBackup();
        QCOMPARE(done, result);
        QCOMPARE(files.stuck, 0);
        QCOMPARE(boxes.texts,
                 QStringList{"This process could not be executed because the devices are in sync."});
        QVERIFY(window.filePath().isEmpty());
        QVERIFY(!QFile::exists(m_files.path() + QStringLiteral("/late-new.RDQ4")));
        window.synchronizeComplete();
    }

    // ---- Save, Save As and the backup copy -----------------------------------------------------

    void saveAsAndBackup_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("ok");
        QTest::newRow("save as adds the extension") << "saveAs" << "sub/mix" << "sub/mix.RDQ4" << true;
        QTest::newRow("save as keeps the extension") << "saveAs" << "sub/mix.RDQ4" << "sub/mix.RDQ4" << true;
        QTest::newRow("save without a file is save as") << "save" << "sub/first" << "sub/first.RDQ4" << true;
        QTest::newRow("backup") << "backup" << "sub/copy" << "sub/copy.RDQ4" << true;
        // A folder nobody may write into, not even root.
        QTest::newRow("save as into a read-only folder") << "saveAs" << "/proc/mix" << "/proc/mix.RDQ4" << false;
        QTest::newRow("backup into a read-only folder") << "backup" << "/proc/copy" << "/proc/copy.RDQ4" << false;
        QTest::newRow("save without a file into a read-only folder") << "save" << "/proc/first" << "/proc/first.RDQ4"
                                                                     << false;
    }
    void saveAsAndBackup()
    {
        QFETCH(QString, command);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(bool, ok);
        QDir(m_files.path()).mkpath(QStringLiteral("sub"));
        QDir(m_files.path()).mkpath(QStringLiteral("start"));
        const QString root = m_files.path() + QLatin1Char('/');
        auto full = [&root](const QString& name) { return name.startsWith('/') ? name : root + name; };
        QFile::remove(full(written));

        RDQ4MemAPI& api = *m_api;
        EditorWindow& window = *m_window;
        window.settings().setValue(QStringLiteral("DocumentsPath"), root + QStringLiteral("start"));
        api.setValue(m_trim, 3, 0, api.getMinimum(m_trim, 3, 0) + 1);
        MessageBoxCatcher boxes;
        FileDialogAnswer files{full(typed)};
        boxes.onDialog = std::ref(files);
        const bool done = command == "save" ? window.fileSave()
                        : command == "saveAs" ? window.fileSaveAs()
                                              : window.fileBackup();
        QCOMPARE(done, ok);
        QCOMPARE(files.stuck, 0);
        QCOMPARE(files.startFolders, QStringList{root + QStringLiteral("start")});
        QCOMPARE(files.suffixes, QStringList{"RDQ4"});
        QCOMPARE(files.filters, QStringList{"RDQ4 Files (*.RDQ4)"});
        // The new name is taken only when the project went there.
        QCOMPARE(window.filePath(), ok ? full(written) : QString());
        const QString tip = window.findChild<QWidget*>(QStringLiteral("m_pTitleLabel"))->toolTip();
        if (ok) {
            QVERIFY(boxes.texts.isEmpty());
            QVERIFY(QFile::exists(full(written)));
            QVERIFY(!api.isModified());
            QCOMPARE(window.settings().value(QStringLiteral("DocumentsPath")).toString(),
                     QFileInfo(root + written).absolutePath());
            QCOMPARE(shownToolTip(tip), root + written);
            QCOMPARE(shownToolTip(window.findChild<QWidget*>(QStringLiteral("m_pFileNameLabel"))->toolTip()),
                     root + written);
        } else {
            QCOMPARE(boxes.texts, QStringList{"Failed to save file."});
            QVERIFY(api.isModified());
            QCOMPARE(window.settings().value(QStringLiteral("DocumentsPath")).toString(), root + QStringLiteral("start"));
            QVERIFY(tip.isEmpty());
        }
        if (!ok)
            return;

        // The next dialog starts where the project went; a backup starts at
        // the project file itself.
        files.name.clear();
        QVERIFY(!window.fileOpen());
        QVERIFY(!window.fileBackup());
        QCOMPARE(files.startFolders.mid(1), (QStringList{QFileInfo(root + written).absolutePath(),
                                                        QFileInfo(root + written).absolutePath()}));
    }

    void failedSaveKeepsTheOldFileWhole()
    {
        RDQ4MemAPI& api = *m_api;
        EditorWindow& window = *m_window;
        const QByteArray old = savedProject(api, api.getMinimum(m_trim, 3, 0));
        QVERIFY(old.size() > 4096);
        const QString path = write("kept.RDQ4", old);
        api.clearModified();
        MessageBoxCatcher boxes;
        QVERIFY(window.openFile(path));
        api.setValue(m_trim, 3, 0, api.getMinimum(m_trim, 3, 0) + 2);
        {
            // The disk fills up part-way through the new bytes.
            FileSizeLimit limit(1024);
            QVERIFY(!window.fileSave());
        }
        QCOMPARE(boxes.texts, QStringList{"Failed to save file."});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
        QVERIFY(api.isModified());
        QCOMPARE(QDir(m_files.path()).entryList(QDir::Files | QDir::Hidden).filter("kept"),
                 QStringList{"kept.RDQ4"});
        // With room again the same save goes through.
        QVERIFY(window.fileSave());
        QVERIFY(!api.isModified());
    }

    // A Save As or backup that fails leaves the window on the file it had,
    // so the next Save (Ctrl+S) writes the file the window names and no other.
    void failedSaveAsKeepsSaveOnTheNamedFile_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("failure");
        for (const char* command : {"saveAs", "backup"})
            for (const char* failure : {"disk full", "folder is a file"})
                QTest::addRow("%s, %s", command, failure) << command << failure;
    }
    void failedSaveAsKeepsSaveOnTheNamedFile()
    {
        QFETCH(QString, command);
        QFETCH(QString, failure);
        RDQ4MemAPI& api = *m_api;
        EditorWindow& window = *m_window;
        const QByteArray old = savedProject(api, api.getMinimum(m_trim, 3, 0));
        QVERIFY(old.size() > 4096);
        const QString named = write("named.RDQ4", old);
        // The disk fills up while the new file is written, or the folder
        // typed is a regular file (which stops root too).
        const bool diskFull = failure == "disk full";
        const QString other = (diskFull ? m_files.path() : write("plain", "x")) + QStringLiteral("/other.RDQ4");
        api.clearModified();
        MessageBoxCatcher boxes;
        QVERIFY(window.openFile(named));
        api.setValue(m_trim, 3, 0, api.getMinimum(m_trim, 3, 0) + 2);
        // Nothing of the window's own is left to be written while the disk is full.
        window.settings().sync();
        FileDialogAnswer files{other};
        boxes.onDialog = std::ref(files);
        {
            std::unique_ptr<FileSizeLimit> limit(diskFull ? new FileSizeLimit(1024) : nullptr);
            QVERIFY(!(command == "saveAs" ? window.fileSaveAs() : window.fileBackup()));
        }
        QCOMPARE(files.stuck, 0);
        QCOMPARE(boxes.dialogs.size(), 1);
        QCOMPARE(boxes.texts, QStringList{"Failed to save file."});
        QCOMPARE(window.filePath(), named);
        for (const char* label : {"m_pTitleLabel", "m_pFileNameLabel"})
            QCOMPARE(shownToolTip(window.findChild<QWidget*>(QLatin1String(label))->toolTip()), named);
        QVERIFY(api.isModified());
        QVERIFY(!QFileInfo::exists(other));

        // With room again the user presses Ctrl+S.
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window, kTestWait));
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!api.isModified(), kTestWait);
        window.hide();
        QCOMPARE(boxes.texts.size(), 1);
        QCOMPARE(boxes.dialogs.size(), 1);
        QByteArray current;
        QVERIFY(SerializerProjectFileAccess(api).writeProject(&current));
        QVERIFY(current != old);
        QFile file(named);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(file.readAll() == current, "the named file does not hold the saved project");
        QVERIFY(!QFileInfo::exists(other));
    }

    // ---- the device link while the memory is replaced ---------------------------------------

    void deviceLinkHeldWhileTheMemoryIsReplaced()
    {
        RDQ4MemAPI& api = *m_api;
        EditorWindow& window = *m_window;
        const int low = api.getMinimum(m_trim, 3, 0);
        const QString good = write("linked.RDQ4", savedProject(api, low));
        QByteArray bad = savedProject(api, low);
        bad.truncate(bad.size() / 2);
        const QString damaged = write("linked-bad.RDQ4", bad);

        // Each change the load or New makes is seen with sending switched off.
        struct SendWatch : IMemAPIValueObserver {
            RDQ4MemAPI* api = nullptr;
            QList<bool> sending;
            void updateValue(int, int, int) override { sending << api->isSendEnabled(); }
        } watch;
        watch.api = &api;
        api.addObserver(&watch, m_trim, 3, 0);

        MessageBoxCatcher boxes;
        api.setValue(m_trim, 3, 0, low + 3);
        api.clearModified();
        watch.sending.clear();
        QVERIFY(window.openFile(good));
        QVERIFY(!watch.sending.isEmpty());
        QVERIFY(!watch.sending.contains(true));
        QVERIFY(api.isSendEnabled());

        QVERIFY(!window.openFile(damaged));
        QVERIFY(api.isSendEnabled());

        api.setValue(m_trim, 3, 0, low + 3);
        api.clearModified();
        watch.sending.clear();
        boxes.setAnswer(QMessageBox::No);
        QVERIFY(window.fileNew());
        QCOMPARE(boxes.texts.last(), QStringLiteral("Do you want to use the Setup Wizard?"));
        QVERIFY(!watch.sending.isEmpty());
        QVERIFY(!watch.sending.contains(true));
        QVERIFY(api.isSendEnabled());
        QCOMPARE(api.getValue(m_trim, 3, 0), api.getDefault(m_trim, 3, 0));
        api.removeObserver(&watch, m_trim, 3, 0);
    }
};

QTEST_MAIN(TestEditorProjectFiles)
#include "tst_EditorProjectFiles.moc"
