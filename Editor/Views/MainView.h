// Placeholder of view 0, MainView: what the main window calls of it, with
// neutral behaviour. The channel strips, centre section and key panel land with
// the main view's own work.
#pragma once

#include "EditorView.h"

class EditorWindow;

class MainView : public EditorView {
    Q_OBJECT

public:
    MainView(EditorWindow* window, IMemAPI* memAPI);

    void setTalkbackButtonBehavior(int behavior);
    void setShowVoiceOver(int channel, bool show);
    void updateCoughStatus();
    void setLockSPLLevel(bool lock);
    void selectStrip(int channel);
    void initMonitorControl();
    void channelCopy();
    void channelPaste();

    // What the placeholder was last told (read by tests of the main window).
    int talkbackButtonBehavior() const { return m_talkbackButtonBehavior; }
    bool showVoiceOver(int channel) const;
    bool lockSPLLevel() const { return m_lockSPLLevel; }
    int selectedStrip() const { return m_selectedStrip; }
    int channelCopyCount() const { return m_channelCopyCount; }
    int channelPasteCount() const { return m_channelPasteCount; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_talkbackButtonBehavior = 0;
    bool m_showVoiceOver[8] = {};
    bool m_lockSPLLevel = false;
    int m_selectedStrip = 0;
    int m_channelCopyCount = 0;
    int m_channelPasteCount = 0;
};
