// The Speaker Matrix page of the scene settings: for each of the 32
// speaker-matrix inputs its source, channel type, process type, change to IIR,
// filter, cutoff and slope, and beside them the allocation of the speaker sets
// A to D. Rows 17 to 32 sit in a container of their own so that they can be
// hidden as one block at the sample rates with 16 inputs.
//
// The grid: the form binds each row's channel type (item 126). The page binds
// the row's other controls by item number as the channel type and the filter
// call for, and gives them their lists; a control the row does not use shows
// "---" dark and disabled. A drag with the right mouse button down the CH
// Type, Process Type, Filter, Cutoff or IIR Slope column selects a run of
// rows inside a white frame; on release a menu writes one choice to every row
// of the run that shows the item the drag started on. While a Filter, Cutoff
// or IIR Slope run is held, the cells of that column bound to another item
// are greyed, so a run only ever changes inputs of one kind.
//
// The speaker allocation: the Matrix check boxes (item 124) and the Format
// pull-downs (item 123) are unbound. The page mirrors the items into them and,
// when the user changes one, tests the channel capacity of the set's group
// (32 channels with matrix processing, 16 at sample-rate index 4 and 5, 6
// without), asks before the write deletes the current scene's snapshots, and
// writes the item itself, or puts the control back. What the page mirrors is
// never written back, even when it exceeds a capacity or the list. The panel
// is disabled while a processor is connected; the grid stays editable.
//
// Threads: updateValue may be called on a device worker thread; there it only
// emits _updateValue, queued to the same slot on the GUI thread.
#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

#include <memory>

#include "RDQ4/IMemAPI.h"

class ColorPushButtonController;
class EditorWindow;
class PullDownButtonController;
class QMouseEvent;
class TextLabelController;
class Ui_SpeakerMatrixSettingsTab;

class SpeakerMatrixSettingsTab : public QWidget, public IMemAPIValueObserver {
    Q_OBJECT

public:
    // The grid columns a range can run down.
    enum Column { NoColumn = 0, ChannelTypeColumn = 1, ProcessTypeColumn = 2, FilterColumn = 3, CutOffColumn = 4,
                  SlopeColumn = 5 };

    SpeakerMatrixSettingsTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI);
    ~SpeakerMatrixSettingsTab() override;

    // The range selection as it stands.
    int multiSelectColumn() const { return m_multiSelectColumn; }
    int multiSelectStart() const { return m_multiSelectStart; }
    int multiSelectEnd() const { return m_multiSelectEnd; }
    int multiSelectAddress() const { return m_multiSelectAddress; }
    // The white frame on the page; empty while no range of two rows or more is held.
    QRect selectionFrame() const;

    // Unbinds a grid pull-down and leaves it showing "---": grey and enabled
    // as asked with the normal look, else dark and disabled.
    static void clearPullDown(PullDownButtonController* pullDown, bool normalLook, bool enabled);

signals:
    void _updateValue(int address, int addressX, int addressY);

public slots:
    void updateValue(int address, int addressX, int addressY) override;

    void updateSpeakerAllocationSpeakerAMatrix() { updateSpeakerAllocationMatrix(0); }
    void updateSpeakerAllocationSpeakerBMatrix() { updateSpeakerAllocationMatrix(1); }
    void updateSpeakerAllocationSpeakerCMatrix() { updateSpeakerAllocationMatrix(2); }
    void updateSpeakerAllocationSpeakerDMatrix() { updateSpeakerAllocationMatrix(3); }

    void updateSpeakerAllocationSpeakerAFormat() { updateSpeakerAllocationFormat(0); }
    void updateSpeakerAllocationSpeakerBFormat() { updateSpeakerAllocationFormat(1); }
    void updateSpeakerAllocationSpeakerCFormat() { updateSpeakerAllocationFormat(2); }
    void updateSpeakerAllocationSpeakerDFormat() { updateSpeakerAllocationFormat(3); }

    void updateOnline();

    // Drops a range in progress (and its menu, when open), repaints, and gives
    // the rows their normal looks back.
    void cancelMultiSelect();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // ---- the grid
    void updateInputRow(int row);
    const QList<PullDownButtonController*>* columnList(int column) const;
    // The column and row of a grid pull-down; false for anything else.
    bool locate(QObject* watched, int* column, int* row) const;
    bool rangePress(PullDownButtonController* pullDown, int column, int row, QMouseEvent* event);
    bool rangeMove(PullDownButtonController* pullDown, QMouseEvent* event);
    bool rangeRelease(QMouseEvent* event);
    // The menu of a released range and its writes.
    void applyRange(int column, int lo, int hi, int address);
    // Back to no range; the rows of a Filter, Cutoff or IIR Slope range are
    // updated again.
    void endMultiSelect();
    void updateAllInputRows();

    // ---- the speaker allocation
    void updateFormatLists();
    void updateSpeakerAllocationFormat(int speaker);
    void updateSpeakerAllocationMatrix(int speaker);
    // The channels a group of sets may hold together.
    int capacity(int process) const;
    void mirrorMatrix(int speaker, int value);

    int read(int item, int x) const;

    std::unique_ptr<Ui_SpeakerMatrixSettingsTab> m_pUi;
    EditorWindow* m_pEditorWindow;
    IMemAPI* m_pMemAPI;
    // Set while the page itself gives the allocation controls lists or
    // values; their change slots then write nothing.
    bool m_updatingLists = false;
    QList<TextLabelController*> m_sourceLabels;
    QList<PullDownButtonController*> m_channelTypes;
    QList<PullDownButtonController*> m_processTypes;
    QList<QWidget*> m_changeToIIRBases;
    QList<ColorPushButtonController*> m_changeToIIRButtons;
    QList<PullDownButtonController*> m_filters;
    QList<PullDownButtonController*> m_cutOffs;
    QList<PullDownButtonController*> m_slopes;
    QList<ColorPushButtonController*> m_speakerMatrixButtons;
    QList<PullDownButtonController*> m_speakerFormats;
    int m_multiSelectColumn = NoColumn;
    int m_multiSelectStart = -1;
    int m_multiSelectEnd = -1;
    int m_multiSelectAddress = -1;
    // Counts the starts and ends of ranges, so a menu that returns can tell
    // whether its range was cancelled while it was open.
    int m_multiSelectSerial = 0;
};
