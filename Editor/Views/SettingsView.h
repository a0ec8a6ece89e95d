// Placeholder of view 6, SettingsView: the members the main window uses, with
// neutral behaviour. The settings pages land with the settings frame's work.
#pragma once

#include "EditorView.h"

class EditorWindow;

class SettingsView : public EditorView {
    Q_OBJECT

public:
    SettingsView(EditorWindow* window, IMemAPI* memAPI);

    void refreshSceneList();
    void updateSceneList();
    // Show a stored preference on the editor settings page (no store write).
    void setKnobOperationType(int type);
    void setRecallConfirmation(bool on);
    void setStoreConfirmation(bool on);
    void setTalkbackButtonBehavior(int behavior);
    void setShowVoiceOver(int channel, bool show);
    void setLockSPLLevel(bool lock);

    int refreshSceneListCount() const { return m_refreshSceneListCount; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_refreshSceneListCount = 0;
};
