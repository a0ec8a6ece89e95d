// Placeholder of EditorSettingsTab, the Editor page of the settings view: a blank page of the page's
// size. The editor preferences and the password dialogs land with the page's own work; until then
// the six setters that the settings view forwards to only record what they were given.
#pragma once

#include <QStringList>
#include <QWidget>

class EditorWindow;
class IMemAPI;

class EditorSettingsTab : public QWidget {
    Q_OBJECT

public:
    EditorSettingsTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI);

    void setKnobOperationType(int type);
    void setRecallConfirmation(bool on);
    void setStoreConfirmation(bool on);
    void setTalkbackButtonBehavior(int behavior);
    void setShowVoiceOver(int channel, bool show);
    void setLockSPLLevel(bool lock);

    // Every setter call in order, as "name(arguments)".
    QStringList calls() const { return m_calls; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_calls;
};
