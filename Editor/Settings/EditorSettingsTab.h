// The Editor page of the settings view: the editor's own preferences (knob
// operation, recall and store confirmation, talkback button behaviour, cough
// status per channel, SPL level lock) and the two "Change Password" buttons.
// The preferences live in the main window's settings store, not in the
// parameter memory: every control is unbound, a change goes at once to the
// window's setter, and the window pushes the stored values in through the
// settings view at start. The controls' states are the page's whole state.
//
// A setter that changes a control makes that control hand the same value back
// to the window, which stores it again; the window never calls back into the
// page, so the echo stops there.
//
// The page watches SMD_DevFsInfo (sample rate) only: at the two high rates the
// editor works with four channels, and the rows of channels 5 to 8 are hidden
// with their check states kept.
//
// Threads: updateValue may be called on a device worker thread; there it only
// emits _updateValue, queued to the same slot on the GUI thread.
#pragma once

#include <QWidget>

#include <memory>

#include "RDQ4/IMemAPI.h"

class EditorWindow;
class PushButtonController;
class Ui_EditorSettingsTab;

class EditorSettingsTab : public QWidget, public IMemAPIValueObserver {
    Q_OBJECT

public:
    EditorSettingsTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI);
    ~EditorSettingsTab() override;

    // ---- shown values, from the settings view's forwarders (no store write)
    // Choice rows: 0 Rotary / 1 Linear, 0 Latch / 1 Momentary. A value set
    // before the row's buttons have registered shows once the event loop runs.
    bool setKnobOperationType(int type);
    bool setTalkbackButtonBehavior(int behavior);
    void setRecallConfirmation(bool on);
    void setStoreConfirmation(bool on);
    // Channel 0 to 7; any other channel is ignored.
    void setShowVoiceOver(int channel, bool show);
    void setLockSPLLevel(bool lock);

signals:
    void _updateValue(int address, int addressX, int addressY);

public slots:
    void updateValue(int address, int addressX, int addressY) override;
    void updateKnobOperationType();
    void updateRecallConfirmation();
    void updateStoreConfirmation();
    void updateTalkbackButtonBehavior();
    void updateShowVoiceOverChannel1();
    void updateShowVoiceOverChannel2();
    void updateShowVoiceOverChannel3();
    void updateShowVoiceOverChannel4();
    void updateShowVoiceOverChannel5();
    void updateShowVoiceOverChannel6();
    void updateShowVoiceOverChannel7();
    void updateShowVoiceOverChannel8();
    void updateLockSPLLevel();
    // A new, empty password dialog for the Administrator (mode 0) or the
    // Advanced User (mode 1), run modally and deleted afterwards.
    void openChangeAdministratorPasswordDialog();
    void openChangeAdvancedUserPasswordDialog();

private:
    // The check box of channel 0 to 7.
    PushButtonController* showVoiceOverButton(int channel) const;
    void updateShowVoiceOver(int channel);
    void openChangePasswordDialog(int mode);

    std::unique_ptr<Ui_EditorSettingsTab> m_pUi;
    EditorWindow* m_pEditorWindow;
    IMemAPI* m_pMemAPI;
};
