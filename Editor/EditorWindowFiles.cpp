// Project file commands of the main window: opening (from the command line, a
// second start or the Open dialog), saving, the save question and the refresh
// after a load.
#include "EditorWindow.h"

#include "ParameterMemory/SmdItems.h"
#include "ui_EditorWindow.h"

#include "Controls/PlainToolTip.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "Views/MainView.h"
#include "Views/SettingsView.h"
#include "Views/SubView.h"
#include "Wizard/SetupWizard.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <memory>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kDocumentsPath = QStringLiteral("DocumentsPath");

QString fileFilter()
{
    return EditorWindow::tr("RDQ4 Files (*.RDQ4)");
}

// The content of the file open on `fd`, `size` bytes when it was checked, read
// into one buffer of that size (and one byte more, which tells a file that
// grew meanwhile); a file that grew is read on up to one byte over `limit`,
// which the caller refuses. False on a read error.
bool readWhole(int fd, qint64 size, qint64 limit, std::vector<uint8_t>* bytes)
{
    bytes->resize(size_t(qMin(size, limit)) + 1);
    size_t done = 0;
    for (;;) {
        if (done == bytes->size()) {
            if (done > size_t(limit))
                break;
            bytes->resize(qMin(done * 2, size_t(limit) + 1));
        }
        const ssize_t n = ::read(fd, bytes->data() + done, bytes->size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        done += size_t(n);
    }
    bytes->resize(done);
    return true;
}

} // namespace

void EditorWindow::setProjectFileAccess(IProjectFileAccess* access)
{
    if (access != nullptr)
        m_projectFiles = access;
    else if (m_ownProjectFiles)
        m_projectFiles = m_ownProjectFiles.get();
    else
        m_projectFiles = &m_unavailableProjectFiles;
}

void EditorWindow::showFileError(const QString& text)
{
    QMessageBox::critical(this, windowTitle(), text, QMessageBox::Ok);
}

void EditorWindow::setFilePathTips(const QString& path)
{
    m_ui->m_pFileNameLabel->setToolTip(plainToolTip(path));
    m_ui->m_pTitleLabel->setToolTip(plainToolTip(path));
}

bool EditorWindow::loadFile(const QString& path)
{
    // Only a regular file is read: opened without blocking (a FIFO would wait
    // for a writer) and checked on the open descriptor, so nothing can swap it
    // between the check and the read.
    const QByteArray native = QFile::encodeName(path);
    const int fd = path.isEmpty() ? -1 : ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        showFileError(tr("File cannot be opened."));
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Read once, in a buffer of the file's own size, and handed on without a
    // copy: the largest project is about 5 MB. Bounded even if the file grows
    // while it is read.
    std::vector<uint8_t> bytes;
    const bool read = info.st_size <= kMaxProjectFileSize && readWhole(fd, info.st_size, kMaxProjectFileSize, &bytes);
    ::close(fd);
    if (!read || bytes.empty() || qint64(bytes.size()) > kMaxProjectFileSize) {
        showFileError(tr("File cannot be read."));
        return false;
    }
    // The reader replaces everything or nothing, so a bad file never leaves a
    // half-loaded memory that could reach a processor. While it runs the link
    // neither sends nor takes values; its resume sends the whole memory.
    RDQ4MemAPI* api = rdq4();
    if (api != nullptr)
        api->suspendDeviceLink();
    if (!m_projectFiles->takeProject(bytes)) {
        // Resumed before the message, so the processor is heard while it is open.
        if (api != nullptr)
            api->resumeDeviceLink();
        showFileError(tr("Invalid file."));
        return false;
    }
    m_memAPI->clearModified();
    if (api != nullptr)
        api->resumeDeviceLink();
    m_filePath = path;
    storeSetting(kDocumentsPath, QFileInfo(path).absolutePath());
    setFilePathTips(path);
    m_currentScene = m_memAPI->getValue(SMD_DevSceneRecentNum, 0, 0);
    resetAfterLoad(m_currentScene);
    return true;
}

bool EditorWindow::openFile(const QString& path)
{
    if (isGated() || !maybeSave())
        return false;
    if (m_userTypeDialogOpen || userType() == Administrator)
        return loadFile(path);
    showFileError(tr("You don't have permission to open this file."));
    return false;
}

bool EditorWindow::maybeSave()
{
    if (userType() != Administrator)
        return true;
    if (m_memAPI == nullptr || !m_memAPI->isModified())
        return true;
    QMessageBox box(QMessageBox::Question, windowTitle(), tr("Do you want to save?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        if (m_synchronizing || m_busy != 0) {
            showBusyMessage();
            return false;
        }
        return fileSave();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void EditorWindow::resetAfterLoad(int scene)
{
    m_pSettingsView->refreshSceneList();
    m_currentScene = scene;
    updateSceneName(-1);
    m_pSubView->selectedSnapshot = 0;
    m_pSubView->moveSnapShotButtons();
    if (m_currentChannel != 0) {
        m_currentChannel = 0;
        m_pMainView->selectStrip(0);
    }
}

namespace {

QString startFolder(QSettings& settings)
{
    const QString stored = settings.value(kDocumentsPath).toString();
    if (!stored.isEmpty() && QFileInfo(stored).isDir())
        return stored;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

} // namespace

bool EditorWindow::fileOpen()
{
    if (isGated() || !maybeSave())
        return false;
    const QString path = QFileDialog::getOpenFileName(this, QString(), startFolder(*m_settings), fileFilter());
    if (path.isEmpty())
        return false;
    if (m_synchronizing || m_busy != 0) {
        showBusyMessage();
        return false;
    }
    return loadFile(path);
}

bool EditorWindow::fileSave()
{
    if (isGated())
        return false;
    if (m_filePath.isEmpty())
        return fileSaveAs();
    return writeProjectFile(m_filePath);
}

bool EditorWindow::writeProjectFile(const QString& path)
{
    QByteArray bytes;
    // Written through a save file, so a failed save never clobbers the old file.
    QSaveFile file(path);
    if (!m_projectFiles->writeProject(&bytes) || bytes.isEmpty() || !file.open(QIODevice::WriteOnly)
        || file.write(bytes) != bytes.size() || !file.commit()) {
        file.cancelWriting();
        showFileError(tr("Failed to save file."));
        return false;
    }
    m_memAPI->clearModified();
    return true;
}

bool EditorWindow::fileSaveAs()
{
    return saveAsFrom(startFolder(*m_settings));
}

bool EditorWindow::fileBackup()
{
    const bool current = !m_filePath.isEmpty() && QFileInfo::exists(m_filePath);
    return saveAsFrom(current ? m_filePath : startFolder(*m_settings));
}

bool EditorWindow::saveAsFrom(const QString& startPath)
{
    if (isGated())
        return false;
    // Nothing on Linux adds the extension to a typed name, and a project
    // without it would be hidden by the Open filter.
    QFileDialog dialog(this, QString(), startPath, fileFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("RDQ4"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString path = dialog.selectedFiles().value(0);
    if (path.isEmpty())
        return false;
    if (m_synchronizing || m_busy != 0) {
        showBusyMessage();
        return false;
    }
    // The window keeps naming the old file until the new one is really
    // written: otherwise the next Save would silently go to a file the user
    // never saw saved, and leave the named one as it was.
    if (!writeProjectFile(path))
        return false;
    m_filePath = path;
    storeSetting(kDocumentsPath, QFileInfo(path).absolutePath());
    setFilePathTips(m_filePath);
    return true;
}

bool EditorWindow::fileNew()
{
    if (m_memAPI == nullptr || isGated() || userType() == BasicUser || !maybeSave())
        return false;
    QMessageBox box(QMessageBox::Question, windowTitle(), tr("Do you want to use the Setup Wizard?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes: {
        if (m_synchronizing || m_busy != 0) {
            showBusyMessage();
            return true;
        }
        std::unique_ptr<SetupWizard> wizard(new SetupWizard(this, m_memAPI));
        EditorFonts::install(wizard.get());
        if (wizard->exec() != QDialog::Accepted)
            return true;
        if (RDQ4MemAPI* api = rdq4())
            api->suspendDeviceLink();
        m_memAPI->initialize();
        wizardNew(wizard.get());
        newProject();
        return true;
    }
    case QMessageBox::No:
        if (m_synchronizing || m_busy != 0) {
            showBusyMessage();
            return true;
        }
        if (RDQ4MemAPI* api = rdq4())
            api->suspendDeviceLink();
        m_memAPI->initialize();
        newProject();
        return true;
    default:
        return true;
    }
}

void EditorWindow::newProject()
{
    m_memAPI->clearModified();
    if (RDQ4MemAPI* api = rdq4())
        api->resumeDeviceLink();
    m_filePath.clear();
    setFilePathTips(QString());
    resetAfterLoad(-1);
    m_pMainView->initMonitorControl();
}

void EditorWindow::openFileMenu()
{
    QMenu menu(this);
    menu.setFont(menuFont());
    const bool administrator = userType() == Administrator;
    QAction* newAction = menu.addAction(tr("New") + QLatin1Char('\t') + tr("Ctrl+N"));
    QAction* openAction = menu.addAction(tr("Open") + QLatin1Char('\t') + tr("Ctrl+O"));
    QAction* saveAction = menu.addAction(tr("Save") + QLatin1Char('\t') + tr("Ctrl+S"));
    QAction* saveAsAction = menu.addAction(tr("Save As"));
    QAction* exitAction = menu.addAction(tr("Exit") + QLatin1Char('\t') + tr("Alt+F4"));
    for (QAction* action : {newAction, openAction, saveAction, saveAsAction})
        action->setEnabled(administrator);
    connect(newAction, &QAction::triggered, this, &EditorWindow::fileNew);
    connect(openAction, &QAction::triggered, this, &EditorWindow::fileOpen);
    connect(saveAction, &QAction::triggered, this, &EditorWindow::fileSave);
    connect(saveAsAction, &QAction::triggered, this, &EditorWindow::fileSaveAs);
    connect(exitAction, &QAction::triggered, this, &QWidget::close);
    const QWidget* button = m_ui->m_pFileButton;
    menu.exec(button->mapToGlobal(button->rect().bottomLeft()));
}
