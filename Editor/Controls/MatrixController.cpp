/*
 * Paints a grid of crosspoint cells read from an IMemAPI and edits them with the mouse. A left
 * click toggles one cell. A right drag selects a rectangle from m_anchor to the pointer, and the
 * right release opens a menu whose slots write the range, set a strip cell's Mono/L/R choice or
 * open a MonMatrixTextEdit over one cell for its send level. kind 0 is the monitor matrix, with
 * strip rows at the bottom and locks driven by source formats; any other kind locks leading
 * columns by speaker processing. m_pointer, m_anchor, m_dragging, m_rangeValid and m_outside are
 * shared by painting, signalRanges and the menu slots. A fade timer raises the hover dimming, and
 * signalRanges reports the hovered or selected rows and columns.
 */
#include "Controls/MatrixController.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPolygonF>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

#include "Controls/MonMatrixTextEdit.h"
#include "EditorFonts.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"

namespace {

// One walk covers the monitor sources and the cue buses, as many as each other.
static_assert(SMD_MONITOR_SOURCE_COUNT == SMD_CUE_COUNT, "one walk for both lists");
// lockContext walks monitor source formats and cue output formats in the same loop.
constexpr int kFormatSlots = SMD_MONITOR_SOURCE_COUNT;
constexpr int kSpeakerSets = SMD_SPEAKER_SET_COUNT;

// The monitor matrix has 32 output columns before the downmix and headphone
// pairs (16 at the half rates).
constexpr int kFullRateBuses = SMD_MATRIX_OUT_COUNT;
// At the half rates the bus columns end at 16 instead of 32.
constexpr int kHalfRateBuses = SMD_MATRIX_OUT_COUNT / 2;
// Range operations reach at most 32 rows below the top of the visible rows.
constexpr int kVisibleRows = 32;

// The fade climbs by 17 per 30 ms tick up to 153: nine ticks, about 270 ms. signalRanges rescales
// 153 to 255.
constexpr int kFadeStep = 17;
constexpr int kFadeFull = 153;
constexpr int kTimerMs = 30;

// A fixed palette used by colorOf and the overlay. The colours of ordinary on crosspoints come
// from setCrosspointColors instead.
const QColor kBackground(0x87, 0x88, 0x88);
const QColor kOnHighlighted(0x13, 0xb5, 0xb1);
const QColor kStripOn(0x00, 0x68, 0xb7);
const QColor kStripOnLocked(0x00, 0x3c, 0x6a);
const QColor kOff(0x33, 0x33, 0x33);
const QColor kOffHighlighted(0x02, 0x3e, 0x40);
const QColor kOffLocked(Qt::black);
const QColor kMark(0x1d, 0x20, 0x88);
const QColor kMarkLocked(0x0e, 0x0f, 0x40);
const QColor kOverlay(0x33, 0x21, 0x08);
const QColor kLevelText(0xff, 0xff, 0xff);

} // namespace

MatrixController::MatrixController(const QPoint& position, int rows, int columns, QWidget* parent,
                                   EditorWindow* window, IMemAPI* memAPI)
    : QWidget(parent)
    , m_window(window)
    , m_memAPI(memAPI)
    , m_rows(rows)
    , m_columns(columns)
    , m_cellCount(rows * columns)
{
    QPalette palette = this->palette();
    palette.setBrush(backgroundRole(), QBrush(kBackground));
    setPalette(palette);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::ClickFocus);
    // The menus belong to the right release; on X11 a context-menu event
    // follows the right press at once and must not open anything above us.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Each cell takes one pitch, and the last gap is trimmed by one pixel.
    setGeometry(position.x(), position.y(), columns * kCellPitchX - 1, rows * kCellPitchY - 1);
    // Tracking moves without a button keeps the hover cross and the range signals following the
    // pointer.
    setMouseTracking(true);

    m_editor = new MonMatrixTextEdit(this, memAPI);
    m_editor->hide();
    // Queued, so the commit runs after the event that ended editing.
    connect(m_editor, &QLineEdit::editingFinished, this, &MatrixController::editFinish, Qt::QueuedConnection);
    if (m_window != nullptr) {
        connect(m_window, &EditorWindow::interrupted, this, &MatrixController::cancelDragSelect);
        // The locked columns of the speaker matrix depend on the user type;
        // clicks ask it anew, the drawing must follow it too.
        connect(m_window, &EditorWindow::userTypeChanged, this, qOverload<>(&QWidget::update));
    }

    // Cached here and read again only when the grid is reshaped.
    m_rateIndex = readRateIndex();

    QFont font = this->font();
    font.setPixelSize(EditorFonts::pixelSizeForPointSize(7));
    setFont(font);
}

MatrixController::~MatrixController() = default;

// ---------------------------------------------------------------------------
// Shape and colours

void MatrixController::setMatrixSize(int rows, int columns)
{
    m_rows = rows;
    m_columns = columns;
    m_cellCount = rows * columns;
    resize(columns * kCellPitchX - 1, rows * kCellPitchY - 1);
    m_rateIndex = readRateIndex();
    // Eight strip rows at full rate, four at the half rates. The new ranges are reported at once.
    stripRows = halfRate() ? 4 : 8;
    update();
    signalRanges();
}

void MatrixController::setCrosspointColors(const QColor& on, const QColor& onLocked)
{
    m_onColor = on;
    m_onLockedColor = onLocked;
    update();
}

int MatrixController::readRateIndex() const
{
    // Without a memory API the rate index is 0.
    return m_memAPI != nullptr ? m_memAPI->getValue(SMD_DevFsInfo, 0, 0) : 0;
}

// ---------------------------------------------------------------------------
// Cells

int MatrixController::cellAt(const QPoint& point) const
{
    const int x = point.x();
    const int y = point.y();
    // Points on the one-pixel border count as no cell. Otherwise the cell is row * columns +
    // column.
    if (x < 1 || x > width() - 1 || y < 1 || y > height() - 1)
        return -1;
    return (y / kCellPitchY) * columnCount() + x / kCellPitchX;
}

QRect MatrixController::cellRect(int cell) const
{
    const int columns = columnCount();
    if (cell < 0 || columns <= 0)
        return QRect();
    // A cell is smaller than its pitch, so the background shows between cells as grid lines.
    return QRect(cell % columns * kCellPitchX, cell / columns * kCellPitchY, kCellWidth, kCellHeight);
}

bool MatrixController::isStripCell(int cell) const
{
    // Only the monitor matrix has strips, and they are its last stripRows rows. With 40 rows, 8
    // strip rows and 34 columns, strip cells begin at 32 * 34 = 1088.
    if (cell < 0 || kind != 0 || stripRows <= 0)
        return false;
    return cell >= (m_rows - stripRows) * columnCount();
}

int MatrixController::stripOfRow(int row) const
{
    // Row 34 of 40 with 8 strip rows is strip 2.
    return row - (m_rows - stripRows);
}

int MatrixController::elementOfColumn(int column) const
{
    // The cached index, not SMD_DevFsInfo now: until the view reshapes the grid
    // after a rate change its columns still mean what they meant.
    if (halfRate() && column > 15)
        return column + 16;
    return column;
}

int MatrixController::cellValueAt(int row, int column) const
{
    if (m_memAPI == nullptr)
        return 0;
    const int y = elementOfColumn(column);
    if (isStripCell(row * columnCount() + column)) {
        const int strip = stripOfRow(row);
        // An off strip cell reads 0. An on one reads its select value plus one, so Mono, L and R
        // are 1, 2 and 3.
        if (m_memAPI->getValue(stripOnItem, strip, y) == 0)
            return 0;
        return m_memAPI->getValue(stripSelectItem, strip, y) + 1;
    }
    return m_memAPI->getValue(onItem, row, y);
}

int MatrixController::cellValue(int cell) const
{
    const int columns = columnCount();
    if (cell < 0 || columns <= 0)
        return 0;
    return cellValueAt(cell / columns, cell % columns);
}

MatrixController::LockContext MatrixController::lockContext() const
{
    // Built once per paint or release, so the per-cell lock tests do not read memory again.
    LockContext context;
    if (m_memAPI == nullptr)
        return context;
    if (kind == 0) {
        // Any monitor source or cue output with a nonzero format turns format locking on. The loop
        // stops at the first one.
        for (int x = 0; x < kFormatSlots && !context.monitorFormats; ++x)
            context.monitorFormats = m_memAPI->getValue(SMD_MonMtrxMainMonSourceFormat, x, 0) != 0
                                     || m_memAPI->getValue(SMD_MonMtrxCueOutFormat, x, 0) != 0;
    } else if (m_window != nullptr && m_window->userType() != EditorWindow::Administrator) {
        // For non-administrators, the formats of every speaker set with processing on are summed.
        // That many leading columns are locked. Administrators, or a view with no window, lock
        // none.
        for (int set = 0; set < kSpeakerSets; ++set)
            if (m_memAPI->getValue(SMD_SpProcProcess, set, 0) != 0)
                context.speakerLockedColumns += m_memAPI->getValue(SMD_SpProcFormat, set, 0);
    }
    return context;
}

// 0 is free and 1 is locked. 2 marks monitor columns past the buses: a right press there may start
// a drag, and a release on that same cell may still open the single-cell menus.
int MatrixController::lockState(int cell, const LockContext& context) const
{
    const int columns = columnCount();
    if (cell < 0 || columns <= 0)
        return 0;
    const int c = cell % columns;
    if (kind != 0)
        return c < context.speakerLockedColumns ? 1 : 0;
    if (!context.monitorFormats || mainOutputChannels == 0)
        return 0;
    // The first mainOutputChannels columns are locked while any format is set.
    if (c < mainOutputChannels)
        return 1;
    // At full rate, column 33 is at or past 32 and gives 2. At half rate the limit is 16.
    if (c >= (halfRate() ? kHalfRateBuses : kFullRateBuses))
        return 2;
    return 0;
}

int MatrixController::lockState(int cell) const
{
    // Reads a fresh context on each call; loops use the overload that takes one.
    return lockState(cell, lockContext());
}

bool MatrixController::isHighlighted(int cell) const
{
    const int columns = columnCount();
    if (kind != 0 || cell < 0 || columns <= 0)
        return false;
    const int c = cell % columns;
    // Cue highlights columns 0 and 1; headphone cue highlights 34 and 35, or 18 and 19 at the half
    // rates.
    const int headphone = halfRate() ? 18 : 34;
    return (cueActive && (c == 0 || c == 1)) || (headphoneCueActive && (c == headphone || c == headphone + 1));
}

QString MatrixController::levelText(int cell) const
{
    const int columns = columnCount();
    // Off cells and other kinds show no level.
    if (kind != 0 || m_memAPI == nullptr || cell < 0 || columns <= 0 || cellValue(cell) == 0)
        return QString();
    const int row = cell / columns;
    const int y = elementOfColumn(cell % columns);
    // The monitor matrix's own level items, whatever levelItem holds.
    const std::string text = isStripCell(cell) ? m_memAPI->getString(SMD_MonMtrxStripMixLevel, stripOfRow(row), y)
                                               : m_memAPI->getString(SMD_MonMtrxMatrxinMixLevel, row, y);
    // A level of exactly "0.0" is hidden, and the rest is cut to five characters to fit a cell.
    if (text == "0.0")
        return QString();
    return QString::fromStdString(text).left(5);
}

QColor MatrixController::cellColor(int cell) const
{
    // For one cell. paintEvent calls colorOf with a context shared by all cells.
    return colorOf(cellValue(cell) != 0, lockState(cell) != 0, isHighlighted(cell), isStripCell(cell));
}

QColor MatrixController::colorOf(bool on, bool locked, bool highlighted, bool strip) const
{
    // Priority: an on strip cell, then an on highlighted cell, then on locked or on. Off:
    // highlighted, then locked, then plain.
    if (on) {
        // A strip send keeps its own blue whatever the highlight.
        if (strip)
            return locked ? kStripOnLocked : kStripOn;
        if (highlighted)
            return kOnHighlighted;
        return locked ? m_onLockedColor : m_onColor;
    }
    if (highlighted)
        return kOffHighlighted;
    return locked ? kOffLocked : kOff;
}

// ---------------------------------------------------------------------------
// Where the grid sits

QScrollArea* MatrixController::scrollArea() const
{
    // The nearest QScrollArea among the ancestors, or null.
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget())
        if (QScrollArea* area = qobject_cast<QScrollArea*>(w))
            return area;
    return nullptr;
}

QWidget* MatrixController::visibleViewport() const
{
    if (QScrollArea* area = scrollArea())
        return area->viewport();
    return nullptr;
}

void MatrixController::visibleRows(int* top, int* bottom) const
{
    // Where the viewport begins over the grid: the scroll offset less the
    // grid's own place in the scrolled contents.
    int first = 0;
    if (QWidget* viewport = visibleViewport())
        first = std::max(0, mapFrom(viewport, QPoint(0, 0)).y());
    int last = m_rows * kCellPitchY - 1;
    // Past 32 rows the band ends 32 pitches below the first visible pixel.
    if (m_rows > kVisibleRows)
        last = std::min(last, first + kVisibleRows * kCellPitchY);
    *top = first;
    *bottom = last;
}

QPoint MatrixController::clampedToVisibleRows(const QPoint& point) const
{
    // Only the monitor matrix clamps range ends to the visible rows.
    if (kind != 0)
        return point;
    int top = 0;
    int bottom = 0;
    visibleRows(&top, &bottom);
    QPoint p = point;
    // A point above the band moves to its top; one below moves just inside its bottom.
    if (p.y() < top)
        p.setY(top);
    else if (p.y() > bottom)
        p.setY(bottom - 1);
    return p;
}

bool MatrixController::pointerOnWidget() const
{
    // Strict bounds, so (0,0) set on leave and (-1,-1) set after a menu both count as off the
    // widget.
    return m_pointer.x() > 0 && m_pointer.y() > 0 && m_pointer.x() < width() && m_pointer.y() < height();
}

bool MatrixController::selectedRange(int* top, int* bottom, int* left, int* right) const
{
    const int columns = columnCount();
    const int cell = cellAt(m_pointer);
    // A range needs a drag, two free ends and a pointer on a cell other than the anchor.
    if (!m_dragging || !m_rangeValid || cell < 0 || m_anchor < 0 || cell == m_anchor || columns <= 0)
        return false;
    *top = std::min(m_anchor / columns, cell / columns);
    *bottom = std::max(m_anchor / columns, cell / columns);
    *left = std::min(m_anchor % columns, cell % columns);
    *right = std::max(m_anchor % columns, cell % columns);
    return true;
}

// ---------------------------------------------------------------------------
// Hover, fade and range signals

void MatrixController::signalRanges()
{
    // -1 for every bound means nothing is shown.
    int top = -1, bottom = -1, left = -1, right = -1;
    // Without a range, the single row and column under the pointer are reported.
    if (!m_outside && pointerOnWidget() && !selectedRange(&top, &bottom, &left, &right)) {
        top = bottom = m_pointer.y() / kCellPitchY;
        left = right = m_pointer.x() / kCellPitchX;
    }
    // 153 becomes 255, and the first tick of 17 becomes 28.
    const int alpha = m_alpha * 255 / kFadeFull;
    const bool alphaChanged = alpha != m_signalledAlpha;
    const bool rowsChanged = top != m_signalledTop || bottom != m_signalledBottom;
    const bool columnsChanged = left != m_signalledLeft || right != m_signalledRight;
    m_signalledTop = top;
    m_signalledBottom = bottom;
    m_signalledLeft = left;
    m_signalledRight = right;
    m_signalledAlpha = alpha;
    // Each signal fires only when its bounds or the alpha changed; an alpha change fires both.
    if (rowsChanged || alphaChanged)
        emit selectMatrixInRange(top, bottom, alpha);
    if (columnsChanged || alphaChanged)
        emit selectMatrixOutRange(left, right, alpha);
}

void MatrixController::startFade()
{
    // A running fade is not restarted from zero.
    if (m_fadeTimer.isActive())
        return;
    m_alpha = 0;
    m_fadeTimer.start(kTimerMs, this);
}

bool MatrixController::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
        // Entering again brings back the last known pointer position, so the hover cross reappears
        // where the pointer was.
        m_pointer = m_lastPointer;
        startFade();
        break;
    case QEvent::WindowActivate:
        startFade();
        break;
    case QEvent::Leave:
    case QEvent::WindowDeactivate:
        // While a menu is open, the leave caused by the popup keeps the selection on screen.
        if (!m_popupOpen) {
            m_pointer = QPoint(0, 0);
            update();
            signalRanges();
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void MatrixController::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_fadeTimer.timerId()) {
        m_alpha = std::min(kFadeFull, m_alpha + kFadeStep);
        // The timer stops at full strength.
        if (m_alpha >= kFadeFull)
            m_fadeTimer.stop();
        update();
        signalRanges();
        return;
    }
    if (event->timerId() == m_autoScrollTimer.timerId()) {
        // Each tick scrolls one single step toward the pointer above or below the area. The timer
        // is restarted only while the pointer is still outside.
        m_autoScrollTimer.stop();
        QScrollArea* area = scrollArea();
        if (area == nullptr)
            return;
        QScrollBar* bar = area->verticalScrollBar();
        const int y = mapTo(area, m_pointer).y();
        if (y < 0)
            bar->setValue(bar->value() - bar->singleStep());
        else if (y >= area->height())
            bar->setValue(bar->value() + bar->singleStep());
        else
            return;
        m_autoScrollTimer.start(kTimerMs, this);
        return;
    }
    QWidget::timerEvent(event);
}

// ---------------------------------------------------------------------------
// Mouse

void MatrixController::switchCell(int cell)
{
    // Ignored without an API or for a cell outside the grid.
    if (m_memAPI == nullptr || cell < 0 || cell >= m_cellCount)
        return;
    const int columns = columnCount();
    const int row = cell / columns;
    const int y = elementOfColumn(cell % columns);
    // Toggles: off becomes 1 and any on value becomes 0.
    const int value = cellValue(cell) == 0 ? 1 : 0;
    // A strip send keeps its Mono/L/R choice: only its on flag changes.
    if (isStripCell(cell))
        m_memAPI->setValue(stripOnItem, stripOfRow(row), y, value);
    else
        m_memAPI->setValue(onItem, row, y, value);
}

void MatrixController::mousePressEvent(QMouseEvent* event)
{
    // Ignored just after a menu closed and while a level is being edited.
    if (m_pressGuard || m_editing)
        return;
    const int cell = cellAt(event->pos());
    const int state = lockState(cell);
    // A free cell under a left press is toggled and becomes the anchor.
    if (state == 0 && event->button() == Qt::LeftButton) {
        m_pointer = m_lastPointer = event->pos();
        if (cell >= 0) {
            m_anchor = cell;
            switchCell(cell);
        }
        update();
        signalRanges();
    } else if (state == 0 && event->button() == Qt::RightButton && rangeSelectEnabled && cell >= 0) {
        m_anchor = cell;
        m_dragging = true;
        m_pointer = event->pos();
        update();
        signalRanges();
    } else if (state == 2 && event->button() == Qt::RightButton && cell >= 0) {
        m_anchor = cell;
        m_dragging = true;
    }
}

void MatrixController::mouseMoveEvent(QMouseEvent* event)
{
    m_pointer = m_lastPointer = event->pos();
    if (m_dragging) {
        const LockContext context = lockContext();
        // The range is valid only while both the anchor and the pointer cell are free.
        m_rangeValid = lockState(m_anchor, context) == 0 && lockState(cellAt(m_pointer), context) == 0;
        if (QScrollArea* area = scrollArea()) {
            const int y = mapTo(area, m_pointer).y();
            // Auto-scroll starts once the pointer leaves the scroll area vertically and stops when
            // it comes back.
            if (y < 0 || y >= area->height()) {
                if (!m_autoScrollTimer.isActive())
                    m_autoScrollTimer.start(kTimerMs, this);
            } else {
                m_autoScrollTimer.stop();
            }
        }
    }
    if (kind != 0) {
        // The speaker matrix tests against its own bounds; the monitor matrix tests against the
        // visible viewport.
        m_outside = m_pointer.x() <= 0 || m_pointer.x() >= width() || m_pointer.y() <= 0
                    || m_pointer.y() >= height();
    } else {
        QWidget* viewport = visibleViewport();
        if (viewport == nullptr)
            viewport = this;
        const QPoint p = viewport == this ? m_pointer : mapTo(viewport, m_pointer);
        m_outside = m_pointer.x() <= 0 || p.x() >= viewport->width() || p.y() <= 0 || p.y() >= viewport->height();
    }
    update();
    signalRanges();
}

void MatrixController::mouseReleaseEvent(QMouseEvent* event)
{
    // Any other release just clears the drag.
    if (event->button() != Qt::RightButton || !rangeSelectEnabled) {
        reset();
        return;
    }
    m_autoScrollTimer.stop();
    m_pointer = m_lastPointer = event->pos();
    const LockContext context = lockContext();
    const int cell = cellAt(m_pointer);
    const int state = lockState(cell, context);
    // Refused: a locked cell in a speaker matrix; in the monitor matrix, a state-1 cell or a
    // state-2 cell other than the anchor.
    if ((kind != 0 && state != 0) || (kind == 0 && (state == 1 || (state == 2 && cell != m_anchor)))) {
        reset();
        return;
    }
    // A release on the anchor is no range, which leaves the single-cell menus.
    if (cell == m_anchor)
        m_rangeValid = false;

    QMenu* menu = nullptr;
    // The range menu: Quick Assign, On and Off.
    if (menusEnabled && m_rangeValid && !m_outside && cell >= 0 && cell != m_anchor) {
        menu = new QMenu(this);
        connect(menu->addAction(tr("Quick Assign")), &QAction::triggered, this, &MatrixController::quickAssign);
        connect(menu->addAction(tr("On")), &QAction::triggered, this, &MatrixController::allOn);
        connect(menu->addAction(tr("Off")), &QAction::triggered, this, &MatrixController::allOff);
    } else if (isStripCell(m_anchor) && !m_outside && lockState(m_anchor, context) == 0) {
        menu = new QMenu(this);
        const int value = cellValue(m_anchor);
        QAction* choices[3] = {menu->addAction(tr("Mono")), menu->addAction(tr("L")), menu->addAction(tr("R"))};
        connect(choices[0], &QAction::triggered, this, &MatrixController::csMonoAssign);
        connect(choices[1], &QAction::triggered, this, &MatrixController::csLAssign);
        connect(choices[2], &QAction::triggered, this, &MatrixController::csRAssign);
        // Values 1 to 3 map to indices 0 to 2 of choices.
        if (value >= 1 && value <= 3) {
            choices[value - 1]->setCheckable(true);
            choices[value - 1]->setChecked(true);
        }
        if (value != 0) {
            menu->addSeparator();
            connect(menu->addAction(tr("Send Level")), &QAction::triggered, this, &MatrixController::editSendLevel);
        }
    } else if (menusEnabled && cell == m_anchor && cell >= 0 && cellValue(m_anchor) != 0 && !m_outside
               && kind == 0) {
        menu = new QMenu(this);
        connect(menu->addAction(tr("Send Level")), &QAction::triggered, this, &MatrixController::editSendLevel);
    }

    if (menu != nullptr) {
        if (m_window != nullptr)
            menu->setFont(m_window->menuFont());
        // The range slots run inside exec, while the anchor and the release
        // position still describe the selection.
        m_popupOpen = true;
        // exec runs a nested loop in which this widget may be deleted; if so, no member may be
        // touched afterwards.
        const QPointer<MatrixController> alive(this);
        menu->exec(event->globalPos());
        if (alive.isNull())
            return; // the view went away while the menu was open
        m_popupOpen = false;
        delete menu;
        // The click that closed the menu must not switch a crosspoint.
        m_pressGuard = true;
        // Presses are ignored for 30 ms.
        QTimer::singleShot(kTimerMs, this, [this] { m_pressGuard = false; });
        // Moves the pointer off the widget, so no hover cross shows until the next move.
        m_pointer = QPoint(-1, -1);
    }
    reset();
}

void MatrixController::reset()
{
    // Clears the drag, then repaints and reports so the views drop the selection.
    m_dragging = false;
    m_rangeValid = false;
    m_outside = false;
    m_anchor = -1;
    update();
    signalRanges();
}

void MatrixController::wheelEvent(QWheelEvent* event)
{
    // Taken here so the scroll area does not scroll under the pointer.
    event->accept();
}

// ---------------------------------------------------------------------------
// Range and menu operations

RDQ4MemAPI* MatrixController::rangeWriter(int cell) const
{
    // Needs a grid cell other than a set anchor. The cast gives null when the API is not an
    // RDQ4MemAPI, and then no range is written.
    if (cell == m_anchor || cell < 0 || cell >= m_cellCount || m_anchor < 0)
        return nullptr;
    return dynamic_cast<RDQ4MemAPI*>(m_memAPI);
}

void MatrixController::writeRange(int operation)
{
    // The far corner is taken within the visible rows of the monitor matrix.
    const QPoint p = clampedToVisibleRows(m_pointer);
    const int cell = cellAt(p);
    RDQ4MemAPI* api = rangeWriter(cell);
    if (api == nullptr)
        return;
    const int columns = columnCount();
    const int top = std::min(m_anchor / columns, cell / columns);
    const int bottom = std::max(m_anchor / columns, cell / columns);
    const int left = std::min(m_anchor % columns, cell % columns);
    const int right = std::max(m_anchor % columns, cell % columns);
    // The first argument is 1 for any kind but the monitor matrix. The operation is 1 for On and 2
    // for Off; quickAssign passes 0.
    api->batchSetMatrix(kind != 0 ? 1 : 0, operation, top, left, bottom, right);
}

void MatrixController::allOn()
{
    writeRange(1);
}

void MatrixController::allOff()
{
    writeRange(2);
}

void MatrixController::quickAssign()
{
    // For the monitor matrix, a pointer outside the visible rows writes nothing.
    if (kind == 0) {
        int top = 0;
        int bottom = 0;
        visibleRows(&top, &bottom);
        if (m_pointer.y() < top || m_pointer.y() > bottom)
            return;
    }
    const int cell = cellAt(m_pointer);
    RDQ4MemAPI* api = rangeWriter(cell);
    if (api == nullptr)
        return;
    const int columns = columnCount();
    const int anchorRow = m_anchor / columns;
    const int anchorColumn = m_anchor % columns;
    const int row = cell / columns;
    const int column = cell % columns;
    // The column of the later cell: for a diagonal it gives the direction.
    const int lastColumn = cell > m_anchor ? column : anchorColumn;
    int firstRow, firstColumn, lastRow;
    // On one row, a horizontal run from the leftmost column to lastColumn.
    if (anchorRow == row) {
        firstRow = lastRow = row;
        firstColumn = std::min(anchorColumn, column);
    } else if (anchorColumn == column) {
        firstRow = std::min(anchorRow, row);
        lastRow = std::max(anchorRow, row);
        firstColumn = column;
    } else {
        // n + 1 cells from the anchor, one row and one column at a time.
        const int n = std::min(std::abs(row - anchorRow), std::abs(column - anchorColumn));
        const int rowStep = row > anchorRow ? 1 : -1;
        const int columnStep = column > anchorColumn ? 1 : -1;
        if (rowStep > 0) {
            firstRow = anchorRow;
            firstColumn = anchorColumn;
        } else {
            firstRow = anchorRow - n;
            firstColumn = anchorColumn + columnStep * n;
        }
        lastRow = firstRow + n;
    }
    api->batchSetMatrix(kind != 0 ? 1 : 0, 0, firstRow, firstColumn, lastRow, lastColumn);
}

void MatrixController::assignStripChoice(int choice)
{
    // Only a free strip anchor can be given a choice.
    if (m_memAPI == nullptr || m_anchor < 0 || lockState(m_anchor) != 0 || !isStripCell(m_anchor))
        return;
    const int columns = columnCount();
    const int strip = stripOfRow(m_anchor / columns);
    const int y = elementOfColumn(m_anchor % columns);
    m_memAPI->setValue(stripOnItem, strip, y, 1);
    // Turns the send on and stores 0, 1 or 2, which cellValueAt reads back as 1 to 3.
    m_memAPI->setValue(stripSelectItem, strip, y, choice);
}

void MatrixController::csMonoAssign()
{
    assignStripChoice(0);
}

void MatrixController::csLAssign()
{
    assignStripChoice(1);
}

void MatrixController::csRAssign()
{
    assignStripChoice(2);
}

void MatrixController::editSendLevel()
{
    // The pointer still holds the release position, which is the anchor for this menu.
    const int cell = cellAt(m_pointer);
    if (cell < 0 || kind != 0 || lockState(cell) == 1)
        return;
    if (cellValue(cell) != 0) {
        const int columns = columnCount();
        const int row = cell / columns;
        const int y = elementOfColumn(cell % columns);
        // The field is laid exactly over the cell.
        m_editor->setGeometry(cellRect(cell));
        // A strip cell edits its level by strip index; any other cell by matrix row.
        if (isStripCell(cell))
            m_editor->beginEdit(stripLevelItem, stripOfRow(row), y);
        else
            m_editor->beginEdit(levelItem, row, y);
        m_editor->selectAll();
        m_editor->raise();
        m_editor->show();
        m_editor->setFocus();
        // Presses are ignored until editFinish clears this flag.
        m_editing = true;
    }
    update();
    signalRanges();
}

void MatrixController::editFinish()
{
    if (m_editor->isVisible()) {
        // Commits only while the field has focus, then gives focus back to the grid.
        if (m_editor->hasFocus()) {
            m_editor->commitEdit();
            setFocus();
        }
        m_editor->hide();
    }
    m_editing = false;
}

void MatrixController::cancelDragSelect()
{
    // Nothing to cancel without a drag.
    if (!m_dragging)
        return;
    m_autoScrollTimer.stop();
    m_dragging = false;
    m_rangeValid = false;
    m_outside = false;
    update();
    signalRanges();
    m_anchor = -1;
}

// ---------------------------------------------------------------------------
// Painting

void MatrixController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const LockContext context = lockContext();
    const int columns = columnCount();
    // Only rows that fit the height are painted: height rows * pitch - 1 gives exactly rows.
    const int cells = std::min(m_cellCount, columns * ((height() + 1) / kCellPitchY));
    painter.setFont(font());
    for (int cell = 0; cell < cells; ++cell) {
        const QRect rect = cellRect(cell);
        const int value = cellValue(cell);
        const bool locked = lockState(cell, context) != 0;
        const bool highlighted = isHighlighted(cell);
        const bool strip = isStripCell(cell);
        const QColor colour = colorOf(value != 0, locked, highlighted, strip);
        painter.fillRect(rect, colour);

        // Strip L and R are marked with a triangle reaching the centre, drawn from the left edge
        // for L and from the right edge for R.
        if (strip && (value == 2 || value == 3)) {
            // L points right from the left edge, R left from the right edge.
            const QRectF r(rect);
            const qreal edge = value == 2 ? r.left() : r.left() + r.width();
            const QPolygonF triangle({QPointF(edge, r.top()), QPointF(edge, r.top() + r.height()), r.center()});
            const QColor mark = locked ? kMarkLocked : kMark;
            painter.setPen(mark);
            painter.setBrush(mark);
            painter.drawPolygon(triangle, Qt::WindingFill);
        }

        // The monitor matrix prints the send level on each on cell.
        if (kind == 0 && value != 0) {
            const QString text = levelText(cell);
            if (!text.isEmpty()) {
                painter.setPen(kLevelText);
                painter.drawText(rect, Qt::AlignCenter, text);
            }
        }
    }

    if (pointerOnWidget() && !m_outside) {
        // The whole grid is dimmed with the current fade alpha, then holes are cleared where the
        // selected rectangle or the hovered row and column show through.
        QPixmap overlay(size());
        overlay.fill(Qt::transparent);
        QPainter op(&overlay);
        QColor dim = kOverlay;
        dim.setAlpha(m_alpha);
        op.fillRect(overlay.rect(), dim);
        op.setCompositionMode(QPainter::CompositionMode_Clear);
        int top, bottom, left, right;
        if (selectedRange(&top, &bottom, &left, &right)) {
            // The hole reaches one pixel above and left of the range, clipped to the widget.
            const int x0 = std::max(0, left * kCellPitchX - 1);
            const int y0 = std::max(0, top * kCellPitchY - 1);
            const int x1 = std::min(width(), right * kCellPitchX + kCellPitchX);
            const int y1 = std::min(height(), bottom * kCellPitchY + kCellPitchY);
            op.fillRect(QRect(x0, y0, x1 - x0, y1 - y0), Qt::transparent);
        } else {
            // A band one pitch plus one pixel wide through the pointer's column and row.
            const int x = m_pointer.x() / kCellPitchX * kCellPitchX - 1;
            const int y = m_pointer.y() / kCellPitchY * kCellPitchY - 1;
            op.fillRect(QRect(x, 0, kCellPitchX + 1, height()), Qt::transparent);
            op.fillRect(QRect(0, y, width(), kCellPitchY + 1), Qt::transparent);
        }
        op.end();
        painter.drawPixmap(0, 0, overlay);
    }
}
