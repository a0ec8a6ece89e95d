// Placeholder of view 1, SubView: the members the main window uses, with
// neutral behaviour. Trims, sends, talkback and the snapshot list land with the
// sub view's own work.
#pragma once

#include "EditorView.h"

class EditorWindow;

class SubView : public EditorView {
    Q_OBJECT

public:
    SubView(EditorWindow* window, IMemAPI* memAPI);

    // Negative: no snapshot row selected.
    int selectedSnapshotRow = -1;
    void moveSnapShotButtons();
    void setTalkbackButtonBehavior(int behavior);

    int talkbackButtonBehavior() const { return m_talkbackButtonBehavior; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_talkbackButtonBehavior = 0;
};
