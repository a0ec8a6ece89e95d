// The Scene page of the settings view: the six scene-settings pages under a
// row of six tabs. Besides switching pages it only passes the view's two
// scene-list calls on to the MISC page; it binds and observes nothing.
#pragma once

#include <QWidget>

#include <memory>

class EditorWindow;
class IMemAPI;
class MISCSettingsTab;
class SystemSettingsTab;
class MonitorMatrixSettingsTab;
class SpeakerMatrixSettingsTab;
class TalkbackDestinationSettingsTab;
class UserAssignableSettingsTab;
class Ui_SceneSettingsTab;

class SceneSettingsTab : public QWidget {
    Q_OBJECT

public:
    SceneSettingsTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI);
    ~SceneSettingsTab() override;

    // Both reach the MISC page whichever tab is shown.
    void refreshSceneList();
    void updateSceneList();

public slots:
    // Shows the selection bar and page of the tab group's value, when it changed.
    void updateTab();

private:
    std::unique_ptr<Ui_SceneSettingsTab> m_pUi;
    EditorWindow* m_pEditorWindow;
    IMemAPI* m_pMemAPI;
    int m_currentTab = -1;
    MISCSettingsTab* m_pMISCSettingsTab = nullptr;
    SystemSettingsTab* m_pSystemSettingsTab = nullptr;
    MonitorMatrixSettingsTab* m_pMonitorMatrixSettingsTab = nullptr;
    SpeakerMatrixSettingsTab* m_pSpeakerMatrixSettingsTab = nullptr;
    TalkbackDestinationSettingsTab* m_pTalkbackDestinationSettingsTab = nullptr;
    UserAssignableSettingsTab* m_pUserAssignableSettingsTab = nullptr;
};
