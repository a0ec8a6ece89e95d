// The crosspoint grid of the monitor-matrix and speaker-matrix views: one cell
// per crosspoint of a row (a matrix input or a channel strip's send) and a
// column (an output bus). A left click switches a crosspoint; a right drag
// selects a rectangle and offers "Quick Assign", "On" and "Off" for it; a right
// click on a channel-strip send offers "Mono", "L", "R"; a right click on a
// sending crosspoint of the monitor matrix offers "Send Level", edited in place.
// While the pointer is over the grid everything but the hovered row and column
// (or the selected rectangle) is dimmed by a fading overlay, and two signals
// tell the header widgets which rows and columns to highlight.
//
// The grid observes no parameters: its view repaints it when something it shows
// changes, and each paint reads the cells through IMemAPI. Single cells are
// written with setValue, ranges with one RDQ4MemAPI::batchSetMatrix command.
// Everything runs on the GUI thread.
#pragma once

#include <QBasicTimer>
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include "ParameterMemory/SmdItems.h"
#include "RDQ4/IMemAPI.h"

class EditorWindow;
class MonMatrixTextEdit;
class RDQ4MemAPI;
class QMenu;
class QScrollArea;

class MatrixController : public QWidget {
    Q_OBJECT

public:
    // Cells are 24 x 16 pixels on a pitch of 25 x 17; the gaps show the background.
    static constexpr int kCellPitchX = 25;
    static constexpr int kCellPitchY = 17;
    static constexpr int kCellWidth = 24;
    static constexpr int kCellHeight = 16;

    MatrixController(const QPoint& position, int rows, int columns, QWidget* parent, EditorWindow* window,
                     IMemAPI* memAPI);
    ~MatrixController() override;

    // ---- configuration, set by the owning view right after construction ----
    int kind = 0;                                        // 0 monitor matrix, 1 speaker matrix
    int onItem = SMD_MonMtrxMatrxinOn;                   // crosspoint flags of the ordinary rows
    int levelItem = SMD_MonMtrxMatrxinMixLevel;          // send levels of the ordinary rows (0: none)
    int stripOnItem = SMD_MonMtrxStripMixOn;             // channel-strip rows: send on/off,
    int stripLevelItem = SMD_MonMtrxStripMixLevel;       //   send level,
    int stripSelectItem = SMD_MonMtrxStripSelectLRMono;  //   Mono/L/R choice (0, 1, 2)
    bool menusEnabled = false;                           // right-button menus allowed
    bool rangeSelectEnabled = false;                     // a right press starts a selection
    int stripRows = SMD_CHANNEL_COUNT;                   // channel-strip rows at the bottom of the grid
    int mainOutputChannels = 0;                          // channel count of the main monitor output
    bool cueActive = false;                              // some cue source is selected
    bool headphoneCueActive = false;                     // some headphone cue source is selected

    void setMatrixSize(int rows, int columns);
    // The colours of on cells and of locked on cells.
    void setCrosspointColors(const QColor& on, const QColor& onLocked);

    // ---- geometry and cells (all in grid coordinates) -----------------------
    int rows() const { return m_rows; }
    int cellCount() const { return m_cellCount; }
    int columnCount() const { return (width() + 1) / kCellPitchX; }
    // The sample-rate index cached with the shape (construction, setMatrixSize).
    int rateIndex() const { return m_rateIndex; }
    // -1 on the grid's outer pixel rows and columns and outside.
    int cellAt(const QPoint& point) const;
    QRect cellRect(int cell) const;
    bool isStripCell(int cell) const;
    // The element (y) of a column: above 15 at the half rates it reaches the
    // downmix and headphone buses 32 to 35.
    int elementOfColumn(int column) const;
    // 0 off; ordinary rows 1 on; channel-strip rows 1 Mono, 2 L, 3 R.
    int cellValue(int cell) const;
    // 0 free, 1 locked, 2 level only (monitor downmix and headphone columns
    // while formats are in use).
    int lockState(int cell) const;
    bool isHighlighted(int cell) const;
    // The send level shown in an on cell of the monitor matrix ("" for none).
    QString levelText(int cell) const;
    QColor cellColor(int cell) const;
    // The pointer as the grid last saw it; (0, 0) after it left.
    QPoint pointer() const { return m_pointer; }
    int fadeAlpha() const { return m_alpha; }
    bool isDragging() const { return m_dragging; }
    bool isEditing() const { return m_editing; }
    // True for a moment after a menu closed, while presses are ignored.
    bool isPressGuarded() const { return m_pressGuard; }
    MonMatrixTextEdit* sendLevelEditor() const { return m_editor; }

signals:
    void selectMatrixInRange(int top, int bottom, int alpha);
    void selectMatrixOutRange(int left, int right, int alpha);

public slots:
    void editFinish();
    void csMonoAssign();
    void csLAssign();
    void csRAssign();
    void editSendLevel();
    void quickAssign();
    void allOn();
    void allOff();
    void cancelDragSelect();

protected:
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct LockContext {
        bool monitorFormats = false; // some monitor source or cue output has a format
        int speakerLockedColumns = 0;
    };
    LockContext lockContext() const;
    int lockState(int cell, const LockContext& context) const;
    QColor colorOf(bool on, bool locked, bool highlighted, bool strip) const;
    int cellValueAt(int row, int column) const;
    int stripOfRow(int row) const;
    int readRateIndex() const;
    bool halfRate() const { return m_rateIndex == 4 || m_rateIndex == 5; }
    bool pointerOnWidget() const;
    // The selected rectangle (rows top..bottom, columns left..right) while a
    // valid drag rests on a cell other than its anchor.
    bool selectedRange(int* top, int* bottom, int* left, int* right) const;
    QScrollArea* scrollArea() const;
    QWidget* visibleViewport() const;
    // Rows the user can see, as grid y: top is where the viewport starts over
    // the grid, bottom at most 32 rows below it.
    void visibleRows(int* top, int* bottom) const;
    QPoint clampedToVisibleRows(const QPoint& point) const;
    void writeRange(int operation);
    // The batch writer for a range from the anchor to `cell`: null when the
    // two are one cell, either lies outside, or the API writes no batches.
    RDQ4MemAPI* rangeWriter(int cell) const;
    void assignStripChoice(int choice);
    void switchCell(int cell);
    void signalRanges();
    void startFade();
    void reset();

    EditorWindow* m_window;
    IMemAPI* m_memAPI;
    MonMatrixTextEdit* m_editor = nullptr;
    int m_rows = 0;
    int m_columns = 0;
    int m_cellCount = 0;
    int m_rateIndex = 0;

    QPoint m_pointer;
    QPoint m_lastPointer;
    int m_anchor = -1;
    bool m_dragging = false;
    bool m_rangeValid = false;
    bool m_outside = false;
    bool m_popupOpen = false;
    bool m_pressGuard = false;
    bool m_editing = false;

    int m_alpha = 0;
    QBasicTimer m_fadeTimer;
    QBasicTimer m_autoScrollTimer;

    int m_signalledTop = -1;
    int m_signalledBottom = -1;
    int m_signalledLeft = -1;
    int m_signalledRight = -1;
    int m_signalledAlpha = 0;

    QColor m_onColor{0xaa, 0x89, 0xbe};
    QColor m_onLockedColor{0x55, 0x45, 0x5f};
};
