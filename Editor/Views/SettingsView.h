// View 6 of the main window: the Scene, Global and Editor settings pages under
// a row of three tabs. The window hands the stored editor preferences and the
// scene-list refreshes to the pages through the forwarders below; the view
// itself binds and observes nothing, and the chosen tab lasts only while the
// window lives.
#pragma once

#include <memory>

#include "EditorView.h"

class EditorWindow;
class SceneSettingsTab;
class GlobalSettingsTab;
class EditorSettingsTab;
class Ui_SettingsView;

class SettingsView : public EditorView {
    Q_OBJECT

public:
    SettingsView(EditorWindow* window, IMemAPI* memAPI);
    ~SettingsView() override;

    // ---- forwarders for the main window: one call each, arguments unchanged
    void refreshSceneList();
    void updateSceneList();
    // Show a stored preference on the Editor page (no store write).
    void setKnobOperationType(int type);
    void setLockSPLLevel(bool lock);
    void setRecallConfirmation(bool on);
    void setShowVoiceOver(int channel, bool show);
    void setStoreConfirmation(bool on);
    void setTalkbackButtonBehavior(int behavior);

public slots:
    // Shows the selection bar and page of the tab group's value, when it changed.
    void updateTab();

private:
    std::unique_ptr<Ui_SettingsView> m_pUi;
    int m_currentTab = -1;
    SceneSettingsTab* m_pSceneSettingsTab = nullptr;
    GlobalSettingsTab* m_pGlobalSettingsTab = nullptr;
    EditorSettingsTab* m_pEditorSettingsTab = nullptr;
};
