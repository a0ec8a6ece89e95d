// The settings store of the main window: keys, defaults, preferences, the
// stored user type and the two password hashes.
#include "EditorWindow.h"

#include "ui_EditorWindow.h"

#include "Views/MainView.h"
#include "Views/SettingsView.h"
#include "Views/SubView.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each password key is named once here so the setters, which store it, and readSettings, which
// loads it, always use the same name.
const QString kUserType = QStringLiteral("UserType");
const QString kAdministratorPassword = QStringLiteral("AdministratorPassword");
const QString kAdvancedUserPassword = QStringLiteral("AdvancedUserPassword");

QString voiceOverKey(int channel)
{
    // Channels are counted from 0 but the key from 1, so channel 7 is stored as
    // "ShowVoiceOverChannel8".
    return QStringLiteral("ShowVoiceOverChannel") + QString::number(channel + 1);
}

} // namespace

void EditorWindow::ensurePrivateSettingsFile()
{
    // The store holds the password hashes and the processor passcode: it is
    // created private before anything is written, and kept so.
    const QString path = m_settings->fileName();
    // The parent directory is made first, because open with O_CREAT fails when the directory is
    // missing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray native = QFile::encodeName(path);
    // O_CREAT with mode 0600 gives a new file private rights, and without O_TRUNC an existing file
    // keeps its contents. O_NOFOLLOW refuses a symbolic link at the path.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // An existing file keeps its old mode through open, hence the explicit fchmod. If open fails,
    // nothing happens, and storeSetting's result still depends only on the store status.
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
}

bool EditorWindow::storeSetting(const QString& key, const QVariant& value)
{
    // A store keeps its first error for good, so after one failed write every
    // later one would be reported as failed too. A fresh store (built before
    // the old one goes, so both share the values not yet written) judges this
    // write on its own.
    if (m_settings->status() != QSettings::NoError)
        m_settings.reset(new QSettings(m_settings->format(), m_settings->scope(), m_settings->organizationName(),
                                       m_settings->applicationName()));
    // The value is flushed by sync at once, so the status read afterwards reflects this write
    // rather than a later one.
    m_settings->setValue(key, value);
    m_settings->sync();
    // It runs after each sync so the file's mode is set to 0600 again, whatever the write left.
    ensurePrivateSettingsFile();
    return m_settings->status() == QSettings::NoError;
}

int EditorWindow::userType()
{
    // Read anew each time: another instance may have changed it.
    bool ok = false;
    // A missing key gives Administrator, and a text that is not a number fails toInt and also
    // gives Administrator.
    const int type = m_settings->value(kUserType, Administrator).toInt(&ok);
    // Any value outside the range from Administrator to BasicUser falls back to Administrator.
    if (!ok || type < Administrator || type > BasicUser)
        return Administrator;
    return type;
}

void EditorWindow::setUserType(int type)
{
    // The store result is ignored, so the buttons and shortcuts change even when the write failed.
    storeSetting(kUserType, type);
    const bool notBasic = type != BasicUser;
    m_ui->m_pSubButton->setEnabled(notBasic);
    m_ui->m_pMonitorMatrixButton->setEnabled(notBasic);
    m_ui->m_pSpeakerMatrixButton->setEnabled(notBasic);
    m_ui->m_pSpeakerManagementButton->setEnabled(notBasic);
    m_ui->m_pPatchButton->setEnabled(notBasic);
    // A type between Administrator and BasicUser keeps every page button except Settings.
    m_ui->m_pSettingsButton->setEnabled(type == Administrator);
    const bool administrator = type == Administrator;
    // An empty QKeySequence removes the shortcut, so New, Open and Save are reachable from the
    // keyboard only by an administrator.
    m_newAction->setShortcut(administrator ? QKeySequence(Qt::CTRL | Qt::Key_N) : QKeySequence());
    m_openAction->setShortcut(administrator ? QKeySequence(Qt::CTRL | Qt::Key_O) : QKeySequence());
    m_saveAction->setShortcut(administrator ? QKeySequence(Qt::CTRL | Qt::Key_S) : QKeySequence());
    emit userTypeChanged();
}

void EditorWindow::setKnobOperationType(int type)
{
    // The member is set before the store, so the session uses the new type even if the write
    // fails.
    m_knobOperationType = type;
    storeSetting(QStringLiteral("KnobOperationType"), type);
    // Every knob under this window gets the new type, not only those on the visible page.
    setKnobOperationTypeRecursive(this, type);
}

void EditorWindow::setRecallConfirmation(bool on)
{
    storeSetting(QStringLiteral("RecallConfirmation"), on);
    m_recallConfirmation = on;
}

void EditorWindow::setStoreConfirmation(bool on)
{
    storeSetting(QStringLiteral("StoreConfirmation"), on);
    m_storeConfirmation = on;
}

void EditorWindow::setTalkbackButtonBehavior(int behavior)
{
    storeSetting(QStringLiteral("TalkbackButtonBehavior"), behavior);
    m_pMainView->setTalkbackButtonBehavior(behavior);
    m_pSubView->setTalkbackButtonBehavior(behavior);
}

void EditorWindow::setShowVoiceOver(int channel, bool show)
{
    // Channels 0 to 7 are accepted, the same eight that readSettings loads; other values are
    // ignored without a write.
    if (channel < 0 || channel > 7)
        return;
    storeSetting(voiceOverKey(channel), show);
    m_pMainView->setShowVoiceOver(channel, show);
    // The cough status is recomputed after any visibility change, as readSettings does after its
    // loop.
    m_pMainView->updateCoughStatus();
}

void EditorWindow::setLockSPLLevel(bool lock)
{
    storeSetting(QStringLiteral("LockSPLLevel"), lock);
    m_pMainView->setLockSPLLevel(lock);
}

QString EditorWindow::passwordHash(const QString& password)
{
    // An empty password gives an empty string rather than a digest, so it matches only an empty
    // stored hash, such as one read from a missing key.
    if (password.isEmpty())
        return QString();
    // The bytes hashed come from the local 8-bit encoding of the text.
    const QByteArray digest = QCryptographicHash::hash(password.toLocal8Bit(), QCryptographicHash::Md5);
    QStringList pairs;
    for (unsigned char byte : digest)
        pairs << QStringLiteral("%1").arg(unsigned(byte), 2, 16, QLatin1Char('0'));
    return pairs.join(QLatin1Char(' '));
}

bool EditorWindow::setAdministratorPassword(const QString& password)
{
    const QString hash = passwordHash(password);
    // Accepting a password that did not reach the store would lose it at the
    // next start and leave the type open; report it instead, and take it back
    // from the pending values, or the next write that succeeds would store it.
    if (!storeSetting(kAdministratorPassword, hash) || m_settings->value(kAdministratorPassword).toString() != hash) {
        // The previous hash is put back into the pending values, and the member is left unchanged.
        m_settings->setValue(kAdministratorPassword, m_administratorPasswordHash);
        return false;
    }
    m_administratorPasswordHash = hash;
    return true;
}

bool EditorWindow::setAdvancedUserPassword(const QString& password)
{
    const QString hash = passwordHash(password);
    // Same rule as for the administrator hash: the new hash is accepted only when it is both
    // written and read back unchanged.
    if (!storeSetting(kAdvancedUserPassword, hash) || m_settings->value(kAdvancedUserPassword).toString() != hash) {
        m_settings->setValue(kAdvancedUserPassword, m_advancedUserPasswordHash);
        return false;
    }
    m_advancedUserPasswordHash = hash;
    return true;
}

bool EditorWindow::checkAdministratorPassword(const QString& password) const
{
    // The comparison uses the cached hash from readSettings or the last successful set, not a
    // fresh read of the store.
    return passwordHash(password) == m_administratorPasswordHash;
}

bool EditorWindow::checkAdvancedUserPassword(const QString& password) const
{
    return passwordHash(password) == m_advancedUserPasswordHash;
}

void EditorWindow::selectStrip(int channel)
{
    // Selecting the channel that is already current does nothing, so the main view is not asked to
    // select again.
    if (channel == m_currentChannel)
        return;
    m_currentChannel = channel;
    m_pMainView->selectStrip(channel);
}

QString EditorWindow::passcode()
{
    return m_settings->value(QStringLiteral("Passcode"), QStringLiteral("    ")).toString();
}

bool EditorWindow::setPasscode(const QString& passcode)
{
    // Unlike the device address, the passcode reports whether it reached the store.
    return storeSetting(QStringLiteral("Passcode"), passcode);
}

QString EditorWindow::deviceAddress()
{
    return m_settings->value(QStringLiteral("DeviceAddress")).toString();
}

void EditorWindow::setDeviceAddress(const QString& address)
{
    storeSetting(QStringLiteral("DeviceAddress"), address);
}

QPoint EditorWindow::clampWindowPosition(const QPoint& position, const QSize& window, const QRect& screen)
{
    // Right and bottom first, then left and top, so a window larger than the
    // screen keeps its top-left corner (and the title bar) on it.
    const int x = qMax(screen.x(), qMin(position.x(), screen.x() + screen.width() - window.width()));
    // Example: with a screen at (0,0,1920,1080) and an 800x600 window stored at (1500,900), x =
    // min(1500,1120) = 1120 and y = min(900,480) = 480.
    const int y = qMax(screen.y(), qMin(position.y(), screen.y() + screen.height() - window.height()));
    return QPoint(x, y);
}

void EditorWindow::readSettings()
{
    QSettings& s = *m_settings;
    // A stored value that is not a number yields the fallback rather than 0.
    auto readInt = [&s](const QString& key, int fallback) {
        bool ok = false;
        const int value = s.value(key, fallback).toInt(&ok);
        return ok ? value : fallback;
    };
    // Only a missing key yields the fallback; any stored value goes through toBool.
    auto readBool = [&s](const QString& key, bool fallback) {
        const QVariant value = s.value(key);
        return value.isValid() ? value.toBool() : fallback;
    };

    m_knobOperationType = readInt(QStringLiteral("KnobOperationType"), 1);
    setKnobOperationTypeRecursive(this, m_knobOperationType);
    // The settings view is filled directly rather than through the setters, so reading writes
    // nothing back to the store.
    m_pSettingsView->setKnobOperationType(m_knobOperationType);

    m_recallConfirmation = readBool(QStringLiteral("RecallConfirmation"), true);
    m_pSettingsView->setRecallConfirmation(m_recallConfirmation);
    m_storeConfirmation = readBool(QStringLiteral("StoreConfirmation"), true);
    m_pSettingsView->setStoreConfirmation(m_storeConfirmation);

    const int talkback = readInt(QStringLiteral("TalkbackButtonBehavior"), 0);
    m_pMainView->setTalkbackButtonBehavior(talkback);
    m_pSubView->setTalkbackButtonBehavior(talkback);
    m_pSettingsView->setTalkbackButtonBehavior(talkback);

    for (int channel = 0; channel < 8; ++channel) {
        const bool show = readBool(voiceOverKey(channel), false);
        m_pMainView->setShowVoiceOver(channel, show);
        m_pSettingsView->setShowVoiceOver(channel, show);
    }
    m_pMainView->updateCoughStatus();

    const bool lock = readBool(QStringLiteral("LockSPLLevel"), false);
    m_pMainView->setLockSPLLevel(lock);
    m_pSettingsView->setLockSPLLevel(lock);

    // A missing key leaves the hash empty, which matches only an empty password.
    m_administratorPasswordHash = s.value(kAdministratorPassword).toString();
    m_advancedUserPasswordHash = s.value(kAdvancedUserPassword).toString();

    // The position is restored only when both coordinates were saved; otherwise the window stays
    // where it was placed.
    if (s.contains(QStringLiteral("WindowPositionX")) && s.contains(QStringLiteral("WindowPositionY"))) {
        const QPoint stored(readInt(QStringLiteral("WindowPositionX"), 0), readInt(QStringLiteral("WindowPositionY"), 0));
        // The screen holding the stored point is used, or the primary screen if that one has gone.
        // With no screen at all, the window is not moved.
        QScreen* screen = QGuiApplication::screenAt(stored);
        if (screen == nullptr)
            screen = QGuiApplication::primaryScreen();
        if (screen != nullptr)
            move(clampWindowPosition(stored, QSize(kWidth, kHeight), screen->geometry()));
    }
}
