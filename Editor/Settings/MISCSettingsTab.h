// The MISC page of the scene settings, in three columns: the library of the
// 20 scenes (left); the sample rate, the assign attenuations, talkback dim,
// LFE trim, the SRC switches of the AES/EBU inputs and the analog input levels
// (middle); the labels of the 32 monitor-matrix and 32 speaker-matrix outputs
// (right).
//
// The knobs, switches, level groups and label editors are bound and follow
// their items by themselves. The page derives what each output carries: the
// type texts of the monitor-matrix outputs from the output formats (items 5,
// 10, 11), the speaker-set letters of the speaker-matrix outputs from the
// speaker-set allocation (items 123, 124). While the sample rate (item 177)
// leaves the matrices 16 channels, outputs 17 to 32 of both lists are hidden;
// the page applies that only on a change of item 177, not when it is built.
//
// The scene list and the sample-rate change are not built yet: their slots do
// nothing, and the two scene-list calls that the container forwards are only
// counted.
//
// Threads: updateValue and onUpdateList may be called on a worker thread;
// there they only emit _updateValue or _onUpdateList, queued to the same slot
// on the GUI thread.
#pragma once

#include <QList>
#include <QWidget>

#include <memory>

#include "RDQ4/IMemAPI.h"
#include "RDQ4/SceneManager.h"

class EditorWindow;
class QLabel;
class TextEditController;
class Ui_MISCSettingsTab;

class MISCSettingsTab : public QWidget, public IMemAPIValueObserver, public ISceneListObserver {
    Q_OBJECT

public:
    MISCSettingsTab(QWidget* parent, EditorWindow* editorWindow, IMemAPI* memAPI);
    ~MISCSettingsTab() override;

    // The container forwards the window's two scene-list calls here.
    void updateSceneList();
    void refreshSceneList();
    int updateSceneListCount() const { return m_updateSceneListCount; }
    int refreshSceneListCount() const { return m_refreshSceneListCount; }

signals:
    void _onUpdateList();
    void _updateValue(int address, int addressX, int addressY);

public slots:
    void changedSceneName1() { changedSceneName(0); }
    void changedSceneName2() { changedSceneName(1); }
    void changedSceneName3() { changedSceneName(2); }
    void changedSceneName4() { changedSceneName(3); }
    void changedSceneName5() { changedSceneName(4); }
    void changedSceneName6() { changedSceneName(5); }
    void changedSceneName7() { changedSceneName(6); }
    void changedSceneName8() { changedSceneName(7); }
    void changedSceneName9() { changedSceneName(8); }
    void changedSceneName10() { changedSceneName(9); }
    void changedSceneName11() { changedSceneName(10); }
    void changedSceneName12() { changedSceneName(11); }
    void changedSceneName13() { changedSceneName(12); }
    void changedSceneName14() { changedSceneName(13); }
    void changedSceneName15() { changedSceneName(14); }
    void changedSceneName16() { changedSceneName(15); }
    void changedSceneName17() { changedSceneName(16); }
    void changedSceneName18() { changedSceneName(17); }
    void changedSceneName19() { changedSceneName(18); }
    void changedSceneName20() { changedSceneName(19); }
    void onStore();
    void scnCopy();
    void scnPaste();
    void scnDelete();
    void scnRename();
    void onUpdateList() override;
    // Nothing on this page is recalled with a scene.
    virtual void onRecalled(int sceneIndex);
    void updateValue(int address, int addressX, int addressY) override;

private slots:
    void updateSampleRate();

private:
    void changedSceneName(int sceneIndex);
    // Rewrite all 32 type texts, or all 32 speaker-set letters, from the
    // items as they are now.
    void updateMonitorMatrixOutType();
    void updateSpeakerMatrixOutSpeakerSet();
    int read(int item, int x) const;
    // The scene library, when the page works over the application's API.
    SceneManager* sceneManager() const;

    std::unique_ptr<Ui_MISCSettingsTab> m_pUi;
    EditorWindow* m_pEditorWindow;
    IMemAPI* m_pMemAPI;
    int m_selectedScene = 0;
    QWidget* m_sceneWidgets[20] = {};
    TextEditController* m_sceneNameEdits[20] = {};
    QLabel* m_fsLabels[20] = {};
    QList<QLabel*> m_monitorMatrixOutTypeLabels;
    QList<QLabel*> m_speakerMatrixOutSpeakerSetLabels;
    bool m_updatingList = false;
    bool m_updatingSceneList = false;

    int m_updateSceneListCount = 0;
    int m_refreshSceneListCount = 0;
};
