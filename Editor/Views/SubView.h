// View 1: monitor-source and cue-source trims, cue and studio-speaker output
// trims and mutes, talkback destinations and levels, the oscillator, the LFE
// switches, the lip-sync delay, and the snapshot list of the current scene.
//
// The controls bind to their parameters through the form; this class derives
// what the form cannot: which controls a channel's format enables, which
// buttons a GPI input drives (locked and coloured), whether any speaker-matrix
// input is an LFE input, and latching or momentary talkback.
//
// The snapshot block shows the 20 slots of the current scene's snapshot list
// (rows, a white frame around the selected one) and calls that list to store,
// recall, copy, paste, delete and rename; the list itself lives in the scene
// library. Every call takes a fresh handle on the list, which holds the engine
// lock, and drops it before any message box or menu opens.
#pragma once

#include <QPoint>
#include <QString>

#include <vector>

#include "EditorView.h"
#include "RDQ4/IMemAPI.h"
#include "RDQ4/SnapshotManager.h"

class EditorWindow;
class PushButtonController;
class SnapShotView;
class Ui_SubView;

class SubView : public EditorView, public IMemAPIValueObserver, public ISnapshotListObserver {
    Q_OBJECT

public:
    SubView(EditorWindow* window, IMemAPI* memAPI);
    ~SubView() override;

    // The selected snapshot row, 0 to 19; the main window resets it after a load.
    // A value outside 0..19 selects nothing: no frame, no Store or Recall.
    int selectedSnapshot = 0;

    // ---- snapshot list -----------------------------------------------------
    // Frames the selected row and recomputes Store and Recall.
    void moveSnapShotButtons();
    // Every row from the list, then Store and Recall.
    void refreshSnapshotList();
    // Store off for a locked slot, Recall off for an empty one.
    void updateSnapshotButtons();
    // After a lock change or a paste: the selected row's look and the buttons.
    void updateSelectedLock();
    QString deleteQuestion();
    void showSnapshotMenu(const QPoint& globalPosition);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // 1 momentary (on while held); any other value latching.
    void setTalkbackButtonBehavior(int behavior);

    // Per-channel rules; a channel outside 0..7 changes nothing.
    void updateMonitorSourceTrim(int channel);
    void updateCueSourceTrim(int channel);
    void updateCueOutput(int channel);
    void updateStudioSpeakerOutput(int channel);
    void updateAutoCutLabel(int channel);
    void updateTalkbackButton(int destination);
    void updateLFEButtons();
    void updateBusButton(PushButtonController* button, int channel, int gpiFunction, bool active,
                         bool muteColours);

signals:
    void _onUpdateList();
    void _updateValue(int address, int addressX, int addressY);

public slots:
    void onStore();
    void onRecall();
    void subCopy();
    void subPaste();
    void subDelete();
    void subRename();
    // Observer entries; off the GUI thread they only hop there.
    void updateValue(int address, int addressX, int addressY) override;
    void onUpdateList() override;

private:
    int value(int address, int x) const;
    void forEachRegistration(bool add);
    QWidget* createFrameLine(const QRect& geometry);
    bool hasSelectedRow() const;
    EditorWindow* editorWindow() const;
    bool windowBusy() const;
    // A question with OK and Cancel (Cancel the default); true for OK.
    bool ask(const QString& question);

    Ui_SubView* ui = nullptr;
    // The selection frame around the selected snapshot row.
    QWidget* frameTop = nullptr;
    QWidget* frameBottom = nullptr;
    QWidget* frameLeft = nullptr;
    QWidget* frameRight = nullptr;
    // The 20 snapshot rows in slot order; the widget tree owns them.
    std::vector<SnapShotView*> snapShotViews;
    // Non-zero while the snapshot list is being refreshed.
    int refreshing = 0;
};
