// What the main window shows of the processor: the online state, the covers
// and messages of synchronisation, firmware update and busy states, the
// passcode retry, the Dante lock, the alarms, the emergency mode and the
// scene button.
#include "EditorWindow.h"

#include "ui_EditorWindow.h"

#include "Controls/AbstractMenuModule.h"
#include "EditorFonts.h"
#include "ParameterMemory/SmdItems.h"
#include "PasscodeDialog.h"
#include "SelectDeviceDialog.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "Views/SettingsView.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

// Compared with the run mode the processor reports, both here and in shiftEmergencyMode. That
// toggle sends this same text back, so the two must match exactly, case included.
const QString kRunModeEmergency = QStringLiteral("emergency");

struct Alarm {
    // A single-bit mask tested against the word read from SMD_DevSystemAlarm. A word with several
    // bits set raises several alarms at once.
    int bit;
    // QT_TRANSLATE_NOOP only marks the text for collection. tr() in updateAlarm translates it when
    // it is shown, under the same EditorWindow context.
    const char* message;
    int image; // index into the window's five alarm images
};

// In the order they are detected; announced from the last detected backwards.
const Alarm kAlarms[6] = {
    {0x02, QT_TRANSLATE_NOOP("EditorWindow", "Cooling fan is not working."), 0},
    {0x80, QT_TRANSLATE_NOOP("EditorWindow", "Battery is low."), 1},
    {0x04, QT_TRANSLATE_NOOP("EditorWindow", "The memory on the unit does not work properly."), 2},
    {0x01, QT_TRANSLATE_NOOP("EditorWindow", "Dante error has occurred."), 3},
    {0x100, QT_TRANSLATE_NOOP("EditorWindow", "AC power supply is not supplied."), 4},
    {0x200, QT_TRANSLATE_NOOP("EditorWindow", "DC power supply is not supplied."), 4},
};

} // namespace

// Non-null only when the memory API is the processor-specific type. The methods below test the
// result before they use it.
RDQ4MemAPI* EditorWindow::rdq4() const
{
    return dynamic_cast<RDQ4MemAPI*>(m_memAPI);
}

// Attaches this window to all five observer channels, or detaches it by passing null when on is
// false.
void EditorWindow::registerStatusObservers(bool on)
{
    RDQ4MemAPI* api = rdq4();
    // A memory API of another type has no observer channels, so nothing is registered.
    if (api == nullptr)
        return;
    api->setDeviceStatusObserver(on ? this : nullptr);
    api->setRunStatusObserver(on ? this : nullptr);
    api->setDanteStatusObserver(on ? this : nullptr);
    api->setSynchronizeObserver(on ? this : nullptr);
    api->setFirmwareUpdateObserver(on ? this : nullptr);
}

// Each observer method below checks this first. On another thread it only re-emits its call as the
// matching underscore signal, instead of touching widgets.
bool EditorWindow::offGuiThread() const
{
    return QThread::currentThread() != thread();
}

// Used for every user-facing notice in this file. Once the window is closing it shows nothing. The
// int is cast straight to QMessageBox::Icon, so callers pass those enum values.
void EditorWindow::showMessage(int icon, const QString& text)
{
    if (m_closing)
        return;
    QMessageBox box(static_cast<QMessageBox::Icon>(icon), windowTitle(), text, QMessageBox::Ok, this);
    // exec() runs a nested event loop. Signals and timers are handled before it returns, which is
    // why announceLinkLost and updateAlarm guard against being re-entered.
    box.exec();
}

// ---------------------------------------------------------------------------
// Covers

void EditorWindow::cover()
{
    cancelPressedButtons(this);
    // A pop-up that stays open after close() would otherwise keep this loop,
    // and with it the GUI thread, spinning.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        if (QApplication::activePopupWidget() == popup)
            break;
    }
    // The masks are raised above every sibling, so clicks land on them and not on the controls
    // underneath.
    m_ui->m_pTitleBarMask->show();
    m_ui->m_pTitleBarMask->raise();
    m_ui->m_pViewMask->show();
    m_ui->m_pViewMask->raise();
    // Focus moves to the mask so that key presses no longer reach a covered control.
    m_ui->m_pViewMask->setFocus(Qt::OtherFocusReason);
    emit interrupted();
}

void EditorWindow::uncover()
{
    // Focus is taken back from the view mask before it hides. It then lands on the window rather
    // than wherever Qt would move it.
    setFocus(Qt::OtherFocusReason);
    m_ui->m_pTitleBarMask->hide();
    m_ui->m_pViewMask->hide();
}

// Turns the cover into a message-only cover. synchronizeProgress shows the main bar again when a
// percentage arrives.
void EditorWindow::showCoverMessage(const QString& text)
{
    m_ui->m_pProgressBar->hide();
    m_ui->m_pSubProgressBar->hide();
    m_ui->m_pMessageLabel->setText(text);
}

QString EditorWindow::syncingText()
{
    const RDQ4MemAPI* api = rdq4();
    // With no processor API the name is empty, which leaves "Syncing With " with nothing after it.
    const QString name = api != nullptr ? QString::fromLocal8Bit(rdq4()->getDeviceName().c_str()) : QString();
    return tr("Syncing With %1").arg(name);
}

// Picks a cover in priority order: firmware update, then synchronisation, then busy, otherwise
// none. For example, a sync ending while m_busy is 1 leaves "Please wait" up.
void EditorWindow::restoreCover()
{
    if (m_firmwareUpdating)
        return; // the update's cover and progress stay
    if (m_synchronizing)
        showCoverMessage(syncingText());
    else if (m_busy != 0)
        showCoverMessage(tr("Please wait"));
    else
        uncover();
}

// ---------------------------------------------------------------------------
// Online state and device selection

void EditorWindow::showBusyMessage()
{
    // Synchronisation takes precedence over busy when both hold.
    const QString text = m_synchronizing ? tr("This process could not be executed because the devices are in sync.")
                                         : tr("We could not perform this process because the device is busy.");
    QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::Ok, this);
    box.exec();
}

// Zeroes the four client-type slots and the alarm word. A later alarm check then reads no bits and
// drops every listed alarm.
void EditorWindow::showOfflineEffects()
{
    m_ui->m_pSelectDeviceButton->setPixmaps(QPixmap(QStringLiteral(":/Editor/Images/btn_offline.png")));
    if (m_memAPI != nullptr) {
        for (int x = 0; x < 4; ++x)
            m_memAPI->setValue(SMD_DevClientType, x, 0, 0);
        m_memAPI->setValue(SMD_DevSystemAlarm, 0, 0, 0);
    }
}

void EditorWindow::announceLinkLost()
{
    // One loss, one message: the link closing, the synchronisation and the
    // firmware update it ends may each report it.
    if (m_linkLossAnnounced)
        return;
    // Set before the box opens, so a second report arriving inside its event loop stays silent.
    m_linkLossAnnounced = true;
    showMessage(QMessageBox::Information, tr("Connection to RDQ4 has been lost."));
}

// Only a real change updates the button and emits onlineChanged. Going offline announces the loss
// unless a synchronisation error is pending, because that error shows its own, more specific
// message.
void EditorWindow::setOnline(bool online)
{
    if (online != m_online) {
        m_online = online;
        if (online) {
            // A new connection re-arms the one-time loss message.
            m_linkLossAnnounced = false;
            m_ui->m_pSelectDeviceButton->setPixmaps(QPixmap(QStringLiteral(":/Editor/Images/btn_online.png")));
        } else {
            showOfflineEffects();
        }
        emit onlineChanged();
        if (!online && m_pendingSynchronizeError == 0)
            announceLinkLost();
    } else if (!online && m_synchronizing && m_pendingSynchronizeError == 0) {
        announceLinkLost();
    }
}

// Unlike setOnline(false), this shows no message and leaves m_linkLossAnnounced untouched.
void EditorWindow::goOffline()
{
    if (!m_online)
        return;
    m_online = false;
    showOfflineEffects();
    emit onlineChanged();
}

void EditorWindow::selectDevice()
{
    if (isGated())
        return;
    m_pSelectDeviceDialog->setPasscode(passcode());
    // The last stored address is preselected only if the setting exists.
    if (m_settings->contains(QStringLiteral("DeviceAddress")))
        m_pSelectDeviceDialog->selectDeviceByAddress(deviceAddress());
    m_pSelectDeviceDialog->exec();
    const QString address = m_pSelectDeviceDialog->connectedDeviceAddress();
    // An empty address means the dialog connected nothing, so the stored address stays.
    if (!address.isEmpty())
        setDeviceAddress(address);
}

void EditorWindow::startSelectDevice()
{
    // Started from the event loop after 100 ms, so the caller returns before the modal dialog
    // opens.
    QTimer::singleShot(100, this, &EditorWindow::selectDevice);
}

// ---------------------------------------------------------------------------
// Observer operations: off the GUI thread they only hop (reading an error
// code first, while the model that knows it may still be attached).

void EditorWindow::updateRunMode()
{
    if (offGuiThread()) {
        emit _updateRunMode();
        return;
    }
    const RDQ4MemAPI* api = rdq4();
    // With no API the mode is empty, which counts as not emergency and hides the label.
    const QString mode = api != nullptr ? QString::fromLocal8Bit(rdq4()->getRunMode().c_str()) : QString();
    if (mode == kRunModeEmergency) {
        m_ui->m_pEmergencyModeLabel->show();
        // Started only when idle, so repeated reports do not restart the blink phase.
        if (!m_emergencyBlinkTimer->isActive())
            m_emergencyBlinkTimer->start();
    } else {
        // Stopped before hiding, so no pending tick can toggle the label back into view.
        m_emergencyBlinkTimer->stop();
        m_ui->m_pEmergencyModeLabel->hide();
    }
}

// Operations 2 to 6 of the device status carry nothing the window shows.
void EditorWindow::updateError() {}
void EditorWindow::updateFs() {}
void EditorWindow::updateLockStatus() {}
void EditorWindow::updatePower1() {}
void EditorWindow::updatePower2() {}

void EditorWindow::updateRunStatus()
{
    if (offGuiThread()) {
        emit _updateRunStatus();
        return;
    }
    RDQ4MemAPI* api = rdq4();
    // Without an API the value is 0, treated as not busy. An unchanged value returns at once, so
    // repeated reports never re-cover the window.
    const int value = api != nullptr ? api->getRunStatus() : 0;
    if (value == m_busy)
        return;
    m_busy = value;
    // m_busy is still updated here, so restoreCover at the end of a sync or update sees the
    // current busy state.
    if (m_synchronizing || m_firmwareUpdating)
        return; // their end puts up the right cover
    if (value != 0) {
        cover();
        showCoverMessage(tr("Please wait"));
    } else {
        uncover();
    }
}

void EditorWindow::updateDanteLockStatus()
{
    if (offGuiThread()) {
        emit _updateDanteLockStatus();
        return;
    }
    RDQ4MemAPI* api = rdq4();
    const bool locked = api != nullptr && api->getDanteLockStatus() != 0;
    // Only a change emits danteLockChanged.
    if (locked == m_danteLocked)
        return;
    m_danteLocked = locked;
    emit danteLockChanged();
}

void EditorWindow::updateValue(int address, int addressX, int addressY)
{
    if (offGuiThread()) {
        emit _updateValue(address, addressX, addressY);
        return;
    }
    // Only these two addresses matter to the window; every other address is ignored.
    if (address == SMD_DevSceneRecentNum) {
        m_currentScene = m_memAPI->getValue(SMD_DevSceneRecentNum, 0, 0);
        // Passing -1 keeps the index just read. It becomes -1 if no scene exists at that index.
        updateSceneName(-1);
        m_pSettingsView->refreshSceneList();
    } else if (address == SMD_DevSystemAlarm) {
        emit alarmUpdated();
    }
}

void EditorWindow::synchronizeEnter()
{
    if (offGuiThread()) {
        emit _synchronizeEnter();
        return;
    }
    // Set even during a firmware update. When the update ends, restoreCover then finds the sync
    // running and shows its text.
    m_synchronizing = true;
    m_linkLossAnnounced = false;
    // A running update keeps its own cover and bars.
    if (m_firmwareUpdating)
        return;
    cover();
    showCoverMessage(syncingText());
}

void EditorWindow::synchronizeProgress(int percent)
{
    if (offGuiThread()) {
        emit _synchronizeProgress(percent);
        return;
    }
    if (m_firmwareUpdating)
        return;
    // The bar is shown on every report, because showCoverMessage hid it when the cover went up.
    m_ui->m_pProgressBar->setValue(percent);
    m_ui->m_pProgressBar->show();
}

void EditorWindow::synchronizeComplete()
{
    if (offGuiThread()) {
        emit _synchronizeComplete();
        return;
    }
    RDQ4MemAPI* api = rdq4();
    const uint8_t* mac = api != nullptr ? api->getDeviceMacAddress() : nullptr;
    // Six bytes, each as two uppercase hex digits. For example, bytes 0A 1B 2C 3D 4E 5F give
    // "0A:1B:2C:3D:4E:5F".
    m_macAddressText = mac == nullptr ? QString()
                                      : QString::asprintf("%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2],
                                                          mac[3], mac[4], mac[5]);
    m_firmwareVersionText = api != nullptr ? QString::fromLocal8Bit(api->getVersion().c_str()) : QString();
    // Cleared before restoreCover so it chooses busy or no cover rather than the sync text.
    // setOnline(true) afterwards re-arms the loss message.
    m_synchronizing = false;
    restoreCover();
    setOnline(true);
}

void EditorWindow::synchronizeError()
{
    if (offGuiThread()) {
        if (RDQ4MemAPI* api = rdq4())
            m_pendingSynchronizeError = api->getSynchronizeError();
        emit _synchronizeError();
        return;
    }
    RDQ4MemAPI* api = rdq4();
    // On the GUI thread directly, or when the hop read no code, the code is read now.
    if (m_pendingSynchronizeError == 0 && api != nullptr)
        m_pendingSynchronizeError = api->getSynchronizeError();
    const int code = m_pendingSynchronizeError;
    m_synchronizing = false;
    restoreCover();
    setOnline(false); // quiet: the code below has its own message
    showSynchronizeError(code);
    // Code 6 is the invalid-passcode case. After its message the user is asked for a new passcode.
    if (code == 6)
        retryWithNewPasscode();
    // Cleared only after the message and any retry. Until then, a loss reported through setOnline
    // stays silent.
    m_pendingSynchronizeError = 0;
}

// Code 4 goes through the one-time link-loss message. Any code outside 0 to 6 shows a plain
// "Error".
void EditorWindow::showSynchronizeError(int code)
{
    switch (code) {
    case 0: return;
    case 1: showMessage(QMessageBox::Critical, tr("Transfer error")); return;
    case 2: showMessage(QMessageBox::Critical, tr("Data error")); return;
    case 3: showMessage(QMessageBox::Critical, tr("Timed out")); return;
    case 4: announceLinkLost(); return;
    case 5:
        showMessage(QMessageBox::Critical, tr("Connection Refused\nThe selected RDQ4 has already reached the maximum "
                                              "number of connected devices."));
        return;
    case 6: showMessage(QMessageBox::Critical, tr("Invalid passcode")); return;
    default: showMessage(QMessageBox::Critical, tr("Error")); return;
    }
}

void EditorWindow::retryWithNewPasscode()
{
    // The dialog is deleted when the function returns, whatever the outcome.
    std::unique_ptr<PasscodeDialog> dialog(new PasscodeDialog(this));
    EditorFonts::install(dialog.get());
    if (dialog->exec() != QDialog::Accepted)
        return;
    const QString code = dialog->passcode();
    // The new passcode is stored only when the retry reports success.
    if (m_pSelectDeviceDialog->retryWithPasscode(code))
        setPasscode(code);
}

void EditorWindow::compatibleCodeMismatch(bool newFirmware)
{
    if (offGuiThread()) {
        emit _compatibleCodeMismatch(newFirmware);
        return;
    }
    // newFirmware true means the editor is behind and needs the update; false means the processor
    // firmware does.
    showMessage(QMessageBox::Warning,
                newFirmware ? tr("Version mismatch. RDQ4 Editor needs to be updated to the latest version.")
                            : tr("Version mismatch. RDQ4 firmware needs to be updated to the latest version."));
}

void EditorWindow::firmwareUpdateEnter()
{
    if (offGuiThread()) {
        emit _firmwareUpdateEnter();
        return;
    }
    // Set before the cover goes up. A sync starting during the update then leaves this cover and
    // bar alone.
    m_firmwareUpdating = true;
    m_linkLossAnnounced = false;
    cover();
    m_ui->m_pProgressBar->setValue(0);
    m_ui->m_pProgressBar->show();
    m_ui->m_pSubProgressBar->hide();
    m_ui->m_pMessageLabel->clear();
}

void EditorWindow::firmwareUpdateProgress(int numOfModule, int moduleIndex, int mainPercent, int subPercent)
{
    if (offGuiThread()) {
        emit _firmwareUpdateProgress(numOfModule, moduleIndex, mainPercent, subPercent);
        return;
    }
    m_ui->m_pProgressBar->setValue(mainPercent);
    // A subPercent of 0 or below hides the second bar. For example, 0 hides it and 1 shows it at
    // 1%.
    if (subPercent < 1) {
        m_ui->m_pSubProgressBar->hide();
    } else {
        m_ui->m_pSubProgressBar->setValue(subPercent);
        m_ui->m_pSubProgressBar->show();
    }
    RDQ4MemAPI* api = rdq4();
    // The status text is fetched from the API on every progress report.
    m_ui->m_pMessageLabel->setText(api != nullptr ? QString::fromLocal8Bit(api->getFirmwareUpdateStatus().c_str())
                                                  : QString());
}

void EditorWindow::firmwareUpdateComplete()
{
    if (offGuiThread()) {
        emit _firmwareUpdateComplete();
        return;
    }
    m_firmwareUpdating = false;
    // If a sync began during the update, its cover text takes over; otherwise the busy cover shows
    // or the window is uncovered.
    restoreCover();
    showMessage(QMessageBox::Information, tr("Update has been completed."));
}

void EditorWindow::firmwareUpdateError()
{
    if (offGuiThread()) {
        if (RDQ4MemAPI* api = rdq4())
            m_pendingFirmwareUpdateError = api->getFirmwareUpdateError();
        emit _firmwareUpdateError();
        return;
    }
    RDQ4MemAPI* api = rdq4();
    // A code captured off the GUI thread wins. Otherwise it is read now, or is 0 when there is no
    // API, which shows nothing.
    const int code = m_pendingFirmwareUpdateError != 0 ? m_pendingFirmwareUpdateError
                                                       : (api != nullptr ? api->getFirmwareUpdateError() : 0);
    m_firmwareUpdating = false;
    restoreCover();
    showFirmwareUpdateError(code);
    m_pendingFirmwareUpdateError = 0;
}

// Same numbering as the synchronisation errors. Every failure text starts with "Update failed."
void EditorWindow::showFirmwareUpdateError(int code)
{
    switch (code) {
    case 0: return;
    case 1: showMessage(QMessageBox::Critical, tr("Update failed.\nTransfer error")); return;
    case 2: showMessage(QMessageBox::Critical, tr("Update failed.\nData error")); return;
    case 3: showMessage(QMessageBox::Critical, tr("Update failed.\nTimed out")); return;
    case 4: announceLinkLost(); return;
    default: showMessage(QMessageBox::Critical, tr("Update failed.")); return;
    }
}

void EditorWindow::onUpdateList()
{
    if (offGuiThread()) {
        emit _onUpdateList();
        return;
    }
    // While a refresh is in progress, a nested call returns at once instead of refreshing again.
    if (m_sceneListGuard)
        return;
    m_sceneListGuard = true;
    // Without a memory API the current scene becomes -1, so the label shows "---".
    m_currentScene = m_memAPI != nullptr ? m_memAPI->getValue(SMD_DevSceneRecentNum, 0, 0) : -1;
    updateSceneName(-1);
    m_pSettingsView->refreshSceneList();
    m_sceneListGuard = false;
}

// ---------------------------------------------------------------------------
// Alarms

void EditorWindow::updateAlarm()
{
    // The alarm box below runs an event loop where the next alarmUpdated()
    // arrives: that call only asks this one to look again.
    if (m_alarmUpdating) {
        // The outer call sees this flag and runs its loop once more.
        m_alarmUpdateAgain = true;
        return;
    }
    m_alarmUpdating = true;
    do {
        m_alarmUpdateAgain = false;
        // Re-read on every pass, so a change that arrives during a message box is acted on.
        const int word = m_memAPI != nullptr ? m_memAPI->getValue(SMD_DevSystemAlarm, 0, 0) : 0;
        for (int i = 0; i < 6; ++i) {
            if (word & kAlarms[i].bit) {
                // Each set bit is announced once. It stays in m_shownAlarms until the bit clears.
                if (!m_pendingAlarms.contains(i) && !m_shownAlarms.contains(i))
                    m_pendingAlarms.append(i);
            } else {
                // A cleared bit forgets the alarm completely, so if it is raised again it is
                // announced again.
                m_pendingAlarms.removeAll(i);
                m_shownAlarms.removeAll(i);
            }
        }
        // For example, word 0x82 queues fan then battery. takeLast announces battery first, then
        // fan. A nested update stops this loop so the word is read again.
        while (!m_pendingAlarms.isEmpty() && !m_alarmUpdateAgain) {
            const int b = m_pendingAlarms.takeLast();
            m_shownAlarms.append(b);
            // AC and DC power alarms share image 4.
            m_currentAlarmPixmap = &m_alarmPixmaps[kAlarms[b].image];
            m_alarmDimmed = false;
            m_ui->m_pAlarmIcon->show();
            m_ui->m_pAlarmIcon->update();
            if (!m_alarmBlinkTimer->isActive())
                m_alarmBlinkTimer->start();
            showMessage(QMessageBox::Critical, tr(kAlarms[b].message));
        }
    } while (m_alarmUpdateAgain);
    // Blinking stops here. The show or hide below then fixes the icon's final visibility, whatever
    // state the last tick left it in.
    m_alarmBlinkTimer->stop();
    if (m_shownAlarms.isEmpty()) {
        m_currentAlarmPixmap = nullptr;
        m_ui->m_pAlarmIcon->hide();
    } else {
        // After all announcements, the icon stays dimmed on the most recently shown alarm that is
        // still active.
        m_currentAlarmPixmap = &m_alarmPixmaps[kAlarms[m_shownAlarms.last()].image];
        m_alarmDimmed = true;
        m_ui->m_pAlarmIcon->show();
        m_ui->m_pAlarmIcon->update();
    }
    m_alarmUpdating = false;
}

void EditorWindow::blinkAlarm()
{
    m_ui->m_pAlarmIcon->setHidden(!m_ui->m_pAlarmIcon->isHidden());
}

void EditorWindow::alarmIconDoubleClicked()
{
    // Acts only when nothing is waiting to be announced. It removes the latest shown alarm; if
    // that alarm's bit is still set, the check below finds it neither pending nor shown and
    // announces it again.
    if (!m_pendingAlarms.isEmpty() || m_shownAlarms.isEmpty())
        return;
    m_shownAlarms.removeLast();
    updateAlarm();
}

// ---------------------------------------------------------------------------
// Emergency mode

void EditorWindow::blinkEmergencyMode()
{
    m_ui->m_pEmergencyModeLabel->setHidden(!m_ui->m_pEmergencyModeLabel->isHidden());
}

void EditorWindow::shiftEmergencyMode()
{
    RDQ4MemAPI* api = rdq4();
    if (api == nullptr)
        return;
    // Any run mode other than emergency, including an empty one, is answered with "emergency". The
    // label is not changed here; it follows updateRunMode.
    const bool emergency = QString::fromLocal8Bit(api->getRunMode().c_str()) == kRunModeEmergency;
    api->sendDevMode(emergency ? "normal" : "emergency");
}

// ---------------------------------------------------------------------------
// Scene button

bool EditorWindow::sceneExists(int scene, QString* name)
{
    // Valid indexes are 0 to SMD_SCENE_COUNT - 1. The sample rate and lock flag are read only to
    // satisfy the call and are then discarded.
    if (m_sceneManager == nullptr || scene < 0 || scene >= SMD_SCENE_COUNT)
        return false;
    std::string text;
    int sampleRate = 0;
    bool locked = false;
    if (!m_sceneManager->getSceneInfo(scene, &text, &sampleRate, &locked))
        return false;
    if (name != nullptr)
        *name = QString::fromLocal8Bit(text.c_str());
    return true;
}

QString EditorWindow::currentSceneName()
{
    QString name;
    if (m_currentScene >= 0 && sceneExists(m_currentScene, &name))
        return name;
    return QStringLiteral("---");
}

void EditorWindow::updateSceneName(int sceneIndex)
{
    if (m_sceneManager == nullptr)
        return;
    bool any = false;
    // Stops at the first scene that exists. The label is disabled only when there are no scenes at
    // all.
    for (int i = 0; i < SMD_SCENE_COUNT && !any; ++i)
        any = sceneExists(i);
    m_ui->m_pFileLabel->setEnabled(any);
    // -1 keeps the current index. Any other value replaces it before it is checked.
    if (sceneIndex >= 0)
        m_currentScene = sceneIndex;
    QString name;
    if (m_currentScene >= 0 && sceneExists(m_currentScene, &name)) {
        m_ui->m_pFileLabel->setText(name);
    } else {
        m_ui->m_pFileLabel->setText(QStringLiteral("---"));
        // A scene that no longer exists is dropped as current.
        m_currentScene = -1;
    }
}

void EditorWindow::selectSceneMenu()
{
    std::unique_ptr<QMenu> menu(new QMenu(this));
    menu->setFont(m_ui->m_pFileLabel->font());
    for (int d = 0; d < SMD_SCENE_COUNT; ++d) {
        QString name;
        if (!sceneExists(d, &name))
            continue;
        // A scene name is data: "&" in it is shown, not taken as a shortcut.
        QAction* entry = menu->addAction(AbstractMenuModule::shownText(name));
        // The action's data carries the scene index, which is read back after exec.
        entry->setData(d);
        // Only the current scene gets a check mark.
        if (d == m_currentScene) {
            entry->setCheckable(true);
            entry->setChecked(true);
        }
    }
    const QWidget* button = m_ui->m_pFileLabel;
    QAction* chosen = menu->exec(button->mapToGlobal(button->rect().bottomLeft()));
    if (chosen != nullptr) {
        const int d = chosen->data().toInt();
        QString name;
        // The state is checked after the choice, because a sync or busy state can begin while the
        // menu is open.
        if (m_synchronizing || m_busy != 0) {
            showBusyMessage();
            updateSceneName(-1);
        } else if (sceneExists(d, &name)) {
            bool recall = true;
            if (m_recallConfirmation) {
                // An unnamed scene is shown counted from 1. For example, index 0 gives "Recall
                // Scene 1?".
                const QString question = name.isEmpty() ? tr("Recall Scene %1?").arg(d + 1)
                                                        : tr("Recall %1 ?").arg(name);
                QMessageBox box(QMessageBox::Question, windowTitle(), question, QMessageBox::Ok | QMessageBox::Cancel,
                                this);
                // The scene name is shown as it is, never as markup.
                box.setTextFormat(Qt::PlainText);
                box.setDefaultButton(QMessageBox::Cancel);
                if (box.exec() != QMessageBox::Ok) {
                    m_ui->m_pFileLabel->setText(currentSceneName());
                    recall = false;
                }
            }
            // Checked again after the question, since its event loop may have let a sync or busy
            // state begin.
            if (recall && (m_synchronizing || m_busy != 0)) {
                showBusyMessage();
                updateSceneName(-1);
            } else if (recall) {
                m_ui->m_pFileLabel->setText(name);
                // The label and index change before the recall request. Later updates from
                // SMD_DevSceneRecentNum can overwrite them.
                m_currentScene = d;
                m_sceneManager->recallScene(d);
            }
        }
    }
    // The menu is deleted before the settings list refreshes, which happens whether or not a scene
    // was chosen.
    menu.reset();
    m_pSettingsView->updateSceneList();
}
