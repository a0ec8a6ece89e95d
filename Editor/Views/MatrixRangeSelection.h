// Right-button range selection over the source buttons of a matrix view's
// input rows: a right press on one row's source button arms it, moving over
// the source buttons of other rows frames the rows from the anchor to the row
// under the pointer with four white lines, and the right release on a row
// opens one source menu for the framed rows. Any release that reaches the
// view, the window's interrupted() and a sample-rate change cancel it.
//
// This class keeps the state and the frame; the view finds the row under the
// pointer (its rows may scroll) and opens the menu. The source buttons of the
// rows stand in one column on a 17-pixel pitch; the frame's lines are children
// of the widget that holds the rows, so they move with them.
//
//   idle --arm--> armed --track(other row)--> framing
//   framing --track(anchor row or none)--> armed (frame hidden, anchor kept)
//   any --cancel--> idle
#pragma once

#include <QRect>

class QWidget;

class MatrixRangeSelection {
public:
    // firstButton: the source button of row 0 in frameParent's coordinates.
    MatrixRangeSelection(QWidget* frameParent, const QRect& firstButton);
    MatrixRangeSelection(const MatrixRangeSelection&) = delete;
    MatrixRangeSelection& operator=(const MatrixRangeSelection&) = delete;

    // A plain widget painted white, hidden, that lets the mouse through.
    static QWidget* createSelectionLine(QWidget* parent, const QRect& geometry);

    void arm(int row);
    // The pointer is over the source button of row (-1: over none). Nothing
    // happens unless armed.
    void track(int row);
    // Hides the frame and leaves the framing state; the anchor stays armed.
    void hideFrame();
    void cancel();

    bool isArmed() const { return m_armed; }
    bool isSelecting() const { return m_selecting; }
    int anchor() const { return m_anchor; }
    int current() const { return m_current; }
    // The framed rows, ordered, while selecting; false otherwise.
    bool range(int* first, int* last) const;
    // The rectangle the frame surrounds for rows first..last.
    QRect frameRect(int first, int last) const;

    QWidget* lineTop() const { return m_lineTop; }
    QWidget* lineBottom() const { return m_lineBottom; }
    QWidget* lineLeft() const { return m_lineLeft; }
    QWidget* lineRight() const { return m_lineRight; }
    bool isFrameShown() const;

private:
    void hideLines();

    QRect m_firstButton;
    bool m_armed = false;
    bool m_selecting = false;
    int m_anchor = -1;
    int m_current = -1;
    // Children of the frame's parent; they go with it.
    QWidget* m_lineTop = nullptr;
    QWidget* m_lineBottom = nullptr;
    QWidget* m_lineLeft = nullptr;
    QWidget* m_lineRight = nullptr;
};
