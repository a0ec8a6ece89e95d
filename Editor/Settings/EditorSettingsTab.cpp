/*
 * Shows the editor's own preferences and sends each user change straight to the main window's
 * matching setter. The window pushes stored values back in through the set functions. Those set
 * functions only move controls, so any write comes from the control's own change signal. A null
 * window makes every change slot do nothing, so controls can differ from what is stored. A null
 * memory API means the sample rate is never observed, so the rows of channels 5 to 8 stay shown.
 */
#include "Settings/EditorSettingsTab.h"

#include <QPointer>
#include <QThread>

#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "Settings/ChangePasswordDialog.h"
#include "ui_EditorSettingsTab.h"

namespace {

// Compared with the raw sample-rate value read from SMD_DevFsInfo: the rows of channels 5 to 8 are
// shown at this value and below, and hidden above it.
constexpr int kLastEightChannelRate = 3;

} // namespace

EditorSettingsTab::EditorSettingsTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI)
    : QWidget(parent)
    , m_pUi(new Ui_EditorSettingsTab)
    , m_pEditorWindow(window)
    , m_pMemAPI(memAPI)
{
    // Must run before any connect below, because it creates every widget these connections use.
    m_pUi->setupUi(this);
    Ui_EditorSettingsTab& ui = *m_pUi;
    connect(ui.m_pKnobOperationGroup, &ButtonGroupController::valueUpdated, this,
            &EditorSettingsTab::updateKnobOperationType);
    connect(ui.m_pConfirmationRecallButton, &PushButtonController::valueUpdated, this,
            &EditorSettingsTab::updateRecallConfirmation);
    connect(ui.m_pConfirmationStoreButton, &PushButtonController::valueUpdated, this,
            &EditorSettingsTab::updateStoreConfirmation);
    connect(ui.m_pTalkbackButtonBehaviorGroup, &ButtonGroupController::valueUpdated, this,
            &EditorSettingsTab::updateTalkbackButtonBehavior);
    connect(ui.m_pShowVoiceOverChannel1Button, &PushButtonController::valueUpdated, this,
            &EditorSettingsTab::updateShowVoiceOverChannel1);
    connect(ui.m_pShowVoiceOverChannel2Button, &PushButtonController::valueUpdated, this,
            &EditorSettingsTab::updateShowVoiceOverChannel2);
    connect(ui.m_pShowVoiceOverChannel3Button, &PushButtonController::valueUpdated, this,
            &EditorSettingsTab::updateShowVoiceOverChannel3);
    connect(ui.m_pShowVoiceOverChannel4Button, &PushButtonController::valueUpdated, this,
            &EditorSettingsTab::updateShowVoiceOverChannel4);
    connect(ui.m_pShowVoiceOverChannel5Button, &PushButtonController::valueUpdated, this,
            &EditorSettingsTab::updateShowVoiceOverChannel5);
    connect(ui.m_pShowVoiceOverChannel6Button, &PushButtonController::valueUpdated, this,
            &EditorSettingsTab::updateShowVoiceOverChannel6);
    connect(ui.m_pShowVoiceOverChannel7Button, &PushButtonController::valueUpdated, this,
            &EditorSettingsTab::updateShowVoiceOverChannel7);
    connect(ui.m_pShowVoiceOverChannel8Button, &PushButtonController::valueUpdated, this,
            &EditorSettingsTab::updateShowVoiceOverChannel8);
    connect(ui.m_pSPLLevelLockButton, &PushButtonController::valueUpdated, this,
            &EditorSettingsTab::updateLockSPLLevel);
    connect(ui.m_pPasswordAdministratorButton, &QAbstractButton::clicked, this,
            &EditorSettingsTab::openChangeAdministratorPasswordDialog);
    connect(ui.m_pPasswordAdvancedUserButton, &QAbstractButton::clicked, this,
            &EditorSettingsTab::openChangeAdvancedUserPasswordDialog);
    // The rows of channels 5 to 8 start shown, as at the default 48 kHz; they
    // follow the rate from its first notification on.
    if (m_pMemAPI != nullptr)
        m_pMemAPI->addObserver(this, SMD_DevFsInfo, 0, 0);
    // Lets updateValue hand a notification from a worker thread to this same slot on the GUI
    // thread, where it then passes the thread check.
    connect(this, &EditorSettingsTab::_updateValue, this, &EditorSettingsTab::updateValue, Qt::QueuedConnection);
}

EditorSettingsTab::~EditorSettingsTab()
{
    // First, so no worker thread reaches the page while it is torn down.
    if (m_pMemAPI != nullptr)
        m_pMemAPI->removeObserver(this, SMD_DevFsInfo, 0, 0);
}

// ---------------------------------------------------------------------------
// Shown values

bool EditorSettingsTab::setKnobOperationType(int type)
{
    return m_pUi->m_pKnobOperationGroup->setValue(type);
}

bool EditorSettingsTab::setTalkbackButtonBehavior(int behavior)
{
    return m_pUi->m_pTalkbackButtonBehaviorGroup->setValue(behavior);
}

void EditorSettingsTab::setRecallConfirmation(bool on)
{
    m_pUi->m_pConfirmationRecallButton->setChecked(on);
}

void EditorSettingsTab::setStoreConfirmation(bool on)
{
    m_pUi->m_pConfirmationStoreButton->setChecked(on);
}

void EditorSettingsTab::setShowVoiceOver(int channel, bool show)
{
    // Guards the array index in showVoiceOverButton; a channel outside 0 to 7 leaves every box as
    // it is.
    if (channel < 0 || channel > 7)
        return;
    showVoiceOverButton(channel)->setChecked(show);
}

PushButtonController* EditorSettingsTab::showVoiceOverButton(int channel) const
{
    // The array is in channel order, so the index is the channel: channel 4 gives the button of
    // channel 5.
    PushButtonController* const checks[] = {
        m_pUi->m_pShowVoiceOverChannel1Button, m_pUi->m_pShowVoiceOverChannel2Button,
        m_pUi->m_pShowVoiceOverChannel3Button, m_pUi->m_pShowVoiceOverChannel4Button,
        m_pUi->m_pShowVoiceOverChannel5Button, m_pUi->m_pShowVoiceOverChannel6Button,
        m_pUi->m_pShowVoiceOverChannel7Button, m_pUi->m_pShowVoiceOverChannel8Button,
    };
    // Callers pass 0 to 7 only: setShowVoiceOver checks the range first, and the eight slots pass
    // constants.
    return checks[channel];
}

void EditorSettingsTab::setLockSPLLevel(bool lock)
{
    m_pUi->m_pSPLLevelLockButton->setChecked(lock);
}

// ---------------------------------------------------------------------------
// Changes, to the window's setters

void EditorSettingsTab::updateKnobOperationType()
{
    // Without a window the change goes nowhere, and the control keeps its new state without it
    // being stored.
    if (m_pEditorWindow != nullptr)
        m_pEditorWindow->setKnobOperationType(m_pUi->m_pKnobOperationGroup->value());
}

void EditorSettingsTab::updateRecallConfirmation()
{
    if (m_pEditorWindow != nullptr)
        m_pEditorWindow->setRecallConfirmation(m_pUi->m_pConfirmationRecallButton->isChecked());
}

void EditorSettingsTab::updateStoreConfirmation()
{
    if (m_pEditorWindow != nullptr)
        m_pEditorWindow->setStoreConfirmation(m_pUi->m_pConfirmationStoreButton->isChecked());
}

void EditorSettingsTab::updateTalkbackButtonBehavior()
{
    if (m_pEditorWindow != nullptr)
        m_pEditorWindow->setTalkbackButtonBehavior(m_pUi->m_pTalkbackButtonBehaviorGroup->value());
}

void EditorSettingsTab::updateShowVoiceOver(int channel)
{
    // The check state is read back from the same button whose signal led here, so the stored value
    // always matches what the box shows.
    if (m_pEditorWindow != nullptr)
        m_pEditorWindow->setShowVoiceOver(channel, showVoiceOverButton(channel)->isChecked());
}

// Slot n serves the button of channel n and passes n − 1, the zero-based index that
// showVoiceOverButton and the window use.
void EditorSettingsTab::updateShowVoiceOverChannel1() { updateShowVoiceOver(0); }
void EditorSettingsTab::updateShowVoiceOverChannel2() { updateShowVoiceOver(1); }
void EditorSettingsTab::updateShowVoiceOverChannel3() { updateShowVoiceOver(2); }
void EditorSettingsTab::updateShowVoiceOverChannel4() { updateShowVoiceOver(3); }
void EditorSettingsTab::updateShowVoiceOverChannel5() { updateShowVoiceOver(4); }
void EditorSettingsTab::updateShowVoiceOverChannel6() { updateShowVoiceOver(5); }
void EditorSettingsTab::updateShowVoiceOverChannel7() { updateShowVoiceOver(6); }
void EditorSettingsTab::updateShowVoiceOverChannel8() { updateShowVoiceOver(7); }

void EditorSettingsTab::updateLockSPLLevel()
{
    if (m_pEditorWindow != nullptr)
        m_pEditorWindow->setLockSPLLevel(m_pUi->m_pSPLLevelLockButton->isChecked());
}

// ---------------------------------------------------------------------------
// Sample rate and passwords

void EditorSettingsTab::updateValue(int address, int addressX, int addressY)
{
    // Any call from another thread only re-emits its arguments, so the widgets are touched only on
    // the page's own thread.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, addressX, addressY);
        return;
    }
    // Only the sample-rate item is observed, so any other address is ignored, and so is every call
    // when there is no API to read from.
    if (address != SMD_DevFsInfo || m_pMemAPI == nullptr)
        return;
    // Hiding leaves the check states, and so the stored settings, as they are.
    const int rate = m_pMemAPI->getValue(SMD_DevFsInfo, 0, 0);
    // With the value at 3 the rows stay shown; at 4 or more they are hidden, and at 3 or less
    // again they reappear with their old check states.
    m_pUi->m_pShowVoiceOverChannel5To8->setVisible(rate <= kLastEightChannelRate);
}

void EditorSettingsTab::openChangeAdministratorPasswordDialog()
{
    // The window's enum values give the dialog its mode; the header lists Administrator as mode 0
    // and AdvancedUser as mode 1.
    openChangePasswordDialog(EditorWindow::Administrator);
}

void EditorSettingsTab::openChangeAdvancedUserPasswordDialog()
{
    openChangePasswordDialog(EditorWindow::AdvancedUser);
}

void EditorSettingsTab::openChangePasswordDialog(int mode)
{
    // The dialog stores through the window, so without a window no dialog is opened.
    if (m_pEditorWindow == nullptr)
        return;
    // The guard covers the page going away while the dialog runs: the page's
    // children, the dialog among them, go with it.
    QPointer<ChangePasswordDialog> dialog = new ChangePasswordDialog(this, m_pEditorWindow, mode);
    // Blocks in a local event loop until OK or Cancel. The dialog's own accept keeps it open on a
    // wrong entry, so this returns only after a stored change or a cancel.
    dialog->exec();
    // The guard is null when the page, and with it the dialog as its child, was destroyed during
    // exec. Otherwise deletion waits for the event loop, after exec has fully unwound.
    if (dialog != nullptr)
        dialog->deleteLater();
}
