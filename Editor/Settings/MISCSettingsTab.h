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
// The scene list shows the 20 places of the scene library; one row is always
// selected (framed in white) and the row of the window's current scene is
// green. Its operations act on the selected row; store and delete are
// refused while the window synchronises or the processor is busy, copy,
// paste and rename never. The list reads everything again from the library
// at each rebuild; no rebuild ever hands a name back to the library.
//
// The sample-rate selector is not bound: a choice is written by the page,
// after the snapshot question when the current scene holds snapshots, and
// put back when refused.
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
class QMouseEvent;
class TextEditController;
class Ui_MISCSettingsTab;

class MISCSettingsTab : public QWidget, public IMemAPIValueObserver, public ISceneListObserver {
    Q_OBJECT

public:
    MISCSettingsTab(QWidget* parent, EditorWindow* editorWindow, IMemAPI* memAPI);
    ~MISCSettingsTab() override;

    // The container forwards the window's two scene-list calls here.
    // updateSceneList rebuilds the rows (a call during a rebuild does
    // nothing); refreshSceneList also moves the frame to the selected row.
    void updateSceneList();
    void refreshSceneList();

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void changedSceneName(int sceneIndex);
    void installSceneListFilters();
    void updateSelectionFrame();
    void popupSceneMenu(QMouseEvent* event);
    // Asks with OK and Cancel, Cancel the default; true only for OK.
    bool ask(const QString& question);
    // True, after the window's message, while the window synchronises or the
    // processor is busy.
    bool refusedWhileBusy();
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
};
