// View 1: monitor-source and cue-source trims, cue and studio-speaker output
// trims and mutes, talkback destinations and levels, the oscillator, the LFE
// switches, the lip-sync delay, and the snapshot list of the current scene.
//
// The controls bind to their parameters through the form; this class derives
// what the form cannot: which controls a channel's format enables, which
// buttons a GPI input drives (locked and coloured), whether any speaker-matrix
// input is an LFE input, and latching or momentary talkback.
#pragma once

#include <vector>

#include "EditorView.h"
#include "RDQ4/IMemAPI.h"

class EditorWindow;
class PushButtonController;
class SnapShotView;
class Ui_SubView;

class SubView : public EditorView, public IMemAPIValueObserver {
    Q_OBJECT

public:
    SubView(EditorWindow* window, IMemAPI* memAPI);
    ~SubView() override;

    // The selected snapshot row, 0 to 19; the main window resets it after a load.
    int selectedSnapshot = 0;

    // Places the selection frame and the Store/Recall state on selectedSnapshot;
    // nothing to place until the snapshot list has its rows.
    void moveSnapShotButtons();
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
    void _updateValue(int address, int addressX, int addressY);

public slots:
    // Observer entry; off the GUI thread it only hops there.
    void updateValue(int address, int addressX, int addressY) override;

private:
    int value(int address, int x) const;
    void forEachRegistration(bool add);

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
