// The editor's one main window: a frameless, fixed-size window with its own
// title bar and view selector, the eight views behind it, the meter section,
// the hidden device-selection dialog and the settings store. Views, pages and
// dialogs get it as EditorWindow*, read its state through plain queries and
// react to its signals userTypeChanged(), onlineChanged(), danteLockChanged()
// and interrupted().
//
// Threads: every slot runs on the GUI thread. The observer operations may be
// called on a device worker thread; there they only emit the private signal of
// the same name with a leading underscore, queued to the slot.
#pragma once

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QSettings>
#include <QString>
#include <QWidget>

#include <memory>

#include "EditorFonts.h"
#include "ProjectFileAccess.h"
#include "RDQ4/IMemAPI.h"
#include "RDQ4/RDQ4DeviceObservers.h"
#include "RDQ4/SceneManager.h"

class QAction;
class RDQ4MemAPI;
class QTimer;
class QWindow;
class SCPDeviceManager;
class MainView;
class SubView;
class MonitorMatrixView;
class SpeakerMatrixView;
class SpeakerManagementView;
class PatchView;
class SettingsView;
class InformationView;
class MeterSection;
class SelectDeviceDialog;
class EditorView;
class SetupWizard;

namespace Ui {
class EditorWindow;
}

class EditorWindow : public QWidget,
                     public IRDQ4DeviceStatusObserver,
                     public IRDQ4RunStatusObserver,
                     public IRDQ4DanteStatusObserver,
                     public IMemAPIValueObserver,
                     public IRDQ4SynchronizeObserver,
                     public IRDQ4FirmwareUpdateObserver,
                     public ISceneListObserver {
    Q_OBJECT

public:
    enum UserType { Administrator = 0, AdvancedUser = 1, BasicUser = 2 };
    static constexpr int kViewCount = 8;
    static constexpr int kWidth = 1360;
    static constexpr int kHeight = 760;
    // The largest project file that is read.
    static constexpr qint64 kMaxProjectFileSize = 33554432;

    EditorWindow(IMemAPI* memAPI, SCPDeviceManager* deviceManager);
    ~EditorWindow() override;

    // ---- state for views, pages and dialogs ----------------------------------
    bool isOnline() const { return m_online; }
    bool isBusy() const { return m_busy != 0; }
    bool isDanteLocked() const { return m_danteLocked; }
    bool isSynchronizing() const { return m_synchronizing; }
    bool isFirmwareUpdating() const { return m_firmwareUpdating; }
    bool recallConfirmation() const { return m_recallConfirmation; }
    bool storeConfirmation() const { return m_storeConfirmation; }
    int currentChannel() const { return m_currentChannel; }
    int currentScene() const { return m_currentScene; }
    int knobOperationType() const { return m_knobOperationType; }
    QString macAddressText() const { return m_macAddressText; }
    QString firmwareVersionText() const { return m_firmwareVersionText; }
    QString filePath() const { return m_filePath; }
    bool isUserTypeDialogOpen() const { return m_userTypeDialogOpen; }
    void setUserTypeDialogOpen(bool open) { m_userTypeDialogOpen = open; }
    int currentView() const { return m_currentView; }

    // The views by index 0..7 (null outside), the meter section and the
    // device-selection dialog.
    EditorView* view(int index) const;
    MainView* mainView() const { return m_pMainView; }
    SubView* subView() const { return m_pSubView; }
    SettingsView* settingsView() const { return m_pSettingsView; }
    MeterSection* meterSection() const { return m_pMeterSection; }
    SelectDeviceDialog* selectDeviceDialog() const { return m_pSelectDeviceDialog; }

    // ---- settings store, preferences and user type ----------------------------
    // The stored user type, read on every call; anything but 0, 1 or 2 counts as 0.
    int userType();
    void setUserType(int type);
    void setKnobOperationType(int type);
    void setRecallConfirmation(bool on);
    void setStoreConfirmation(bool on);
    void setTalkbackButtonBehavior(int behavior);
    void setShowVoiceOver(int channel, bool show);
    void setLockSPLLevel(bool lock);
    // False, with the previous password kept, when the store cannot hold it.
    bool setAdministratorPassword(const QString& password);
    bool setAdvancedUserPassword(const QString& password);
    bool checkAdministratorPassword(const QString& password) const;
    bool checkAdvancedUserPassword(const QString& password) const;
    // MD5 of the password's local 8-bit bytes as 16 lower-case hex pairs joined
    // by blanks; the empty text for an empty password.
    static QString passwordHash(const QString& password);
    void selectStrip(int channel);
    // The processor passcode sent when connecting ("    " when none is stored)
    // and the MAC address of the last connected processor ("01:23:..:AB").
    // Both stay in the private store; the passcode is never logged or shown.
    QString passcode();
    bool setPasscode(const QString& passcode);
    QString deviceAddress();
    void setDeviceAddress(const QString& address);
    // Where a stored window position goes on a screen of geometry `screen`: the
    // whole title bar stays reachable even on a screen smaller than the window.
    static QPoint clampWindowPosition(const QPoint& position, const QSize& window, const QRect& screen);
    // The store itself (tests read its file name and mode).
    QSettings& settings() { return *m_settings; }

    // ---- project files ----------------------------------------------------------
    // Opens a project file named on the command line or handed over by a second
    // start; shows its own message on failure.
    bool openFile(const QString& path);
    // True when the caller may go on (nothing to save, saved, or not wanted).
    bool maybeSave();
    void resetAfterLoad(int scene);
    // The reader and writer of project files (not owned; null: the window's
    // own, which is the project serializer when the API is an RDQ4MemAPI, and
    // otherwise one that fails every open and save).
    void setProjectFileAccess(IProjectFileAccess* access);

    // Saves a copy under a new name before a firmware update; the dialog starts
    // at the current project file when it exists.
    bool fileBackup();

    // ---- scene display -----------------------------------------------------------
    void updateSceneName(int sceneIndex);
    // ---- device connection ---------------------------------------------------------
    void startSelectDevice();
    // Follows the link: true after a synchronisation, false when it fails or
    // the link closes (then with a message unless an error code is pending).
    void setOnline(bool online);
    // Offline without a word, before a disconnect the user asked for.
    void goOffline();
    // The modal warning for a command refused while the processor is
    // synchronised or busy.
    void showBusyMessage();

    // ---- fonts and widget-tree operations ----------------------------------------
    // The editor fonts live in EditorFonts; these forward to it for the window's
    // older callers.
    static void loadFonts() { EditorFonts::load(); }
    static bool mappedFace(const QString& designFamily, QString* family, QString* style)
    {
        return EditorFonts::mappedFace(designFamily, family, style);
    }
    static void installFonts(QWidget* root) { EditorFonts::install(root); }
    static int pixelSizeForPointSize(qreal pointSize) { return EditorFonts::pixelSizeForPointSize(pointSize); }
    // The window's font at 12 pixels, for pop-up and context menus.
    QFont menuFont() const;
    static void setMemAPIRecursive(QObject* root, IMemAPI* memAPI);
    static void setSubtreeAddressX(QObject* root, int addressX);
    // Sets the property operationType of every KnobController in the tree.
    static void setKnobOperationTypeRecursive(QWidget* root, int type);
    // Sends, from the event loop, a left-button release to every enabled
    // button of the tree (hidden subtrees skipped), so a held button is let go.
    static void cancelPressedButtons(QObject* root);

signals:
    void _onUpdateList();
    void _updateRunMode();
    void _updateRunStatus();
    void _updateDanteLockStatus();
    void _updateValue(int address, int addressX, int addressY);
    void _synchronizeEnter();
    void _synchronizeComplete();
    void _synchronizeProgress(int percent);
    void _synchronizeError();
    void _compatibleCodeMismatch(bool newFirmware);
    void _firmwareUpdateEnter();
    void _firmwareUpdateComplete();
    void _firmwareUpdateProgress(int numOfModule, int moduleIndex, int mainPercent, int subPercent);
    void _firmwareUpdateError();
    void userTypeChanged();
    void onlineChanged();
    void danteLockChanged();
    void interrupted();
    void alarmUpdated();

public slots:
    // Observer operations, each also the slot its private signal is queued to.
    void updateRunMode() override;
    void updateError() override;
    void updateFs() override;
    void updateLockStatus() override;
    void updatePower1() override;
    void updatePower2() override;
    void updateRunStatus() override;
    void updateDanteLockStatus() override;
    void updateValue(int address, int addressX, int addressY) override;
    void synchronizeEnter() override;
    void synchronizeComplete() override;
    void synchronizeProgress(int percent) override;
    void synchronizeError() override;
    void compatibleCodeMismatch(bool newFirmware) override;
    void firmwareUpdateEnter() override;
    void firmwareUpdateComplete() override;
    void firmwareUpdateProgress(int numOfModule, int moduleIndex, int mainPercent, int subPercent) override;
    void firmwareUpdateError() override;
    void onUpdateList() override;


    void focusWindowChange(QWindow* pWindow);
    void updateView();
    void blinkEmergencyMode();
    void blinkAlarm();
    void openFileMenu();
    bool fileNew();
    bool fileOpen();
    bool fileSave();
    bool fileSaveAs();
    // Applying a finished setup wizard to a memory just reset to its factory
    // defaults (New): each only reads the wizard's answers and does nothing
    // for a null wizard; wizardNew calls the others.
    void wizardNew(SetupWizard* pSetupWizard);
    void setSpeakerOutputLabel(SetupWizard* pSetupWizard);
    void setBassManagement(SetupWizard* pSetupWizard);
    void setLFEProcessSetting(SetupWizard* pSetupWizard, int addressX);
    void initUserAsignable(SetupWizard* pSetupWizard);
    bool channelCopy();
    bool channelPaste();
    void selectSceneMenu();
    void selectMainView();
    void selectSubView();
    void selectMonitorMatrixView();
    void selectSpeakerMatrixView();
    void selectSpeakerManagementView();
    void selectPatchView();
    void selectSettingsView();
    void selectInformationView();
    void selectDevice();
    void shiftEmergencyMode();
    void updateAlarm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool offGuiThread() const;
    bool isGated() const;
    void selectViewIfAllowed(int index, QWidget* button);
    void refreshTabLook(int selected);
    void readSettings();
    void applyPalette();
    void connectThreadHops();
    void createActions();
    void ensurePrivateSettingsFile();
    bool storeSetting(const QString& key, const QVariant& value);
    bool loadFile(const QString& path);
    void showFileError(const QString& text);
    void setFilePathTips(const QString& path);
    bool saveAsFrom(const QString& startPath);
    // Writes the project to `path` and clears the unsaved-change mark; shows
    // the failure message and returns false when it cannot.
    bool writeProjectFile(const QString& path);
    void newProject();
    // The covers over title bar and views during a synchronisation, a firmware
    // update or a busy processor.
    void cover();
    void uncover();
    void restoreCover();
    void showCoverMessage(const QString& text);
    QString syncingText();
    void showOfflineEffects();
    void announceLinkLost();
    void showMessage(int icon, const QString& text);
    void registerStatusObservers(bool on);
    void alarmIconDoubleClicked();
    void showSynchronizeError(int code);
    void showFirmwareUpdateError(int code);
    void retryWithNewPasscode();
    bool sceneExists(int scene, QString* name = nullptr);
    QString currentSceneName();
    RDQ4MemAPI* rdq4() const;

    std::unique_ptr<Ui::EditorWindow> m_ui;
    IMemAPI* m_memAPI;
    SCPDeviceManager* m_deviceManager;
    std::unique_ptr<QSettings> m_settings;
    bool m_recallConfirmation = true;
    bool m_storeConfirmation = true;
    QString m_administratorPasswordHash;
    QString m_advancedUserPasswordHash;
    bool m_online = false;
    QString m_macAddressText;
    QString m_firmwareVersionText;
    int m_busy = 0;
    bool m_danteLocked = false;
    QObject* m_dragObject = nullptr;
    QPoint m_dragStartGlobal;
    QPoint m_dragStartWindowPos;
    QTimer* m_emergencyBlinkTimer = nullptr;
    QTimer* m_alarmBlinkTimer = nullptr;
    int m_currentView = -1;
    MainView* m_pMainView = nullptr;
    SubView* m_pSubView = nullptr;
    MonitorMatrixView* m_pMonitorMatrixView = nullptr;
    SpeakerMatrixView* m_pSpeakerMatrixView = nullptr;
    SpeakerManagementView* m_pSpeakerManagementView = nullptr;
    PatchView* m_pPatchView = nullptr;
    SettingsView* m_pSettingsView = nullptr;
    InformationView* m_pInformationView = nullptr;
    MeterSection* m_pMeterSection = nullptr;
    SelectDeviceDialog* m_pSelectDeviceDialog = nullptr;
    QPixmap m_alarmPixmaps[5];
    const QPixmap* m_currentAlarmPixmap = nullptr;
    bool m_alarmDimmed = false;
    int m_currentChannel = 0;
    int m_currentScene = -1;
    QString m_filePath;
    bool m_closeConfirmed = false;
    QList<int> m_pendingAlarms;
    QList<int> m_shownAlarms;
    bool m_synchronizing = false;
    int m_pendingSynchronizeError = 0;
    bool m_firmwareUpdating = false;
    int m_pendingFirmwareUpdateError = 0;
    QAction* m_newAction = nullptr;
    QAction* m_openAction = nullptr;
    QAction* m_saveAction = nullptr;
    bool m_sceneListGuard = false;
    bool m_userTypeDialogOpen = false;
    int m_knobOperationType = 1;
    // updateAlarm runs a modal box: a call from inside it only asks the
    // running call for one more round.
    bool m_alarmUpdating = false;
    bool m_alarmUpdateAgain = false;
    // "Connection to RDQ4 has been lost." was shown for the link last lost;
    // cleared when a link works again or a synchronisation or update starts.
    bool m_linkLossAnnounced = false;
    // Set first thing in the destructor: links closing then report a lost
    // synchronisation, which is not shown.
    bool m_closing = false;

    UnavailableProjectFileAccess m_unavailableProjectFiles;
    std::unique_ptr<IProjectFileAccess> m_ownProjectFiles;
    IProjectFileAccess* m_projectFiles = &m_unavailableProjectFiles;
    SceneManager* m_sceneManager = nullptr;
};
