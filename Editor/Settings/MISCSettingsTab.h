// Placeholder of MISCSettingsTab, the MISC page of the scene settings: a blank page of the page's
// size, built, placed and shown by its container; its scene list and scene operations land with the
// page's own work.
#pragma once

#include <QWidget>

class EditorWindow;
class IMemAPI;

class MISCSettingsTab : public QWidget {
    Q_OBJECT

public:
    MISCSettingsTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI);

    // The scene list is rebuilt by the real page; until then the calls are
    // only counted, so the settings view's forwarding can be seen.
    void updateSceneList();
    void refreshSceneList();
    int updateSceneListCount() const { return m_updateSceneListCount; }
    int refreshSceneListCount() const { return m_refreshSceneListCount; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_updateSceneListCount = 0;
    int m_refreshSceneListCount = 0;
};
