/*
 * Lays out an output row and an EQ list row for each speaker-matrix output, plus the direct-send
 * rows, and shows only as many output rows as the rate allows. Processed speaker sets claim the
 * leading output rows, unprocessed ones claim direct-send rows, and for users other than
 * Administrator those rows are locked. A right press on a row starts a column selection, mouse
 * moves draw a white four-line frame over the row range, and the right release opens a copy/paste
 * menu, or for the direct-send name column picks sources for the range. Copy keeps trim, delay and
 * per-band EQ values in members; paste writes them to one row or the range. The view also owns the
 * EQ popup through a QPointer, veiling itself while the popup is up.
 */
#include "Views/SpeakerManagementView.h"

#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

#include "Controls/ColorPushButtonController.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "Views/SpeakerAltSourceWidget.h"
#include "Views/SpeakerManagementEQWidget.h"
#include "Views/SpeakerManagementEqualizerPopup.h"
#include "Views/SpeakerOutSourceWidget.h"
#include "ui_SpeakerManagementView.h"

namespace {

using Cell = SpeakerManagementEQWidget;

// Geometry.
constexpr int kPitch = 17;
// Rows step by kPitch but are one pixel shorter, leaving a one-pixel gap below each; output row i
// sits at y = 56 + 17 * i, so row 2 is at y 90.
constexpr int kRowHeight = 16;
constexpr int kOutRowX = 12;
constexpr int kOutRowY = 56;
constexpr int kOutRowWidth = 413;
constexpr int kAltRowWidth = 308;
constexpr int kAltBase = 617;
constexpr int kEqRowY = 49;
constexpr int kEqRowWidth = 1293;
constexpr int kScrollHeightFull = 608;
// The veil stays this long after the EQ popup hides.
constexpr int kMaskHideDelayMs = 100;

// Columns of the output and direct-send rows: first and last x of the column
// inside the row, and the column's frame origin and width.
struct ColumnSpan {
    // first and last are in row coordinates for hit testing; frameX and frameWidth place the
    // selection frame.
    int column, first, last, frameX, frameWidth;
};
// Listed in the order columnAt scans them; a direct-send row's scan stops at the first column past
// Trim. The one-pixel gaps between columns hit nothing, so x 191 gives -1.
constexpr ColumnSpan kRowColumns[] = {
    {SpeakerManagementView::NameOrSource, 20, 190, 19, 172},
    {SpeakerManagementView::Set, 192, 242, 191, 52},
    {SpeakerManagementView::Trim, 244, 306, 243, 64},
    {SpeakerManagementView::Delay, 308, 370, 307, 64},
    {SpeakerManagementView::Eq, 373, 412, 372, 41},
};
// Band columns of an EQ list row.
constexpr int kBandSpans[6][2] = {{0, 211}, {214, 425}, {428, 639}, {642, 853}, {856, 1067}, {1070, 1292}};

// Set j of the four sets is named by entry j.
const char* const kSetLetters[4] = {"A", "B", "C", "D"};

bool isHalfRate(int fs) { return fs > 3; }

// Makes one hidden white line of the selection frame; it has to fill its background, or the
// palette brush would not be drawn.
QWidget* makeFrameLine(QWidget* parent, const QRect& geometry)
{
    auto* line = new QWidget(parent);
    QPalette palette = line->palette();
    palette.setBrush(QPalette::Window, QBrush(Qt::white));
    line->setPalette(palette);
    line->setAutoFillBackground(true);
    line->setGeometry(geometry);
    line->hide();
    return line;
}

}  // namespace

SpeakerManagementView::SpeakerManagementView(EditorWindow* window, IMemAPI* memAPI)
    : EditorView(window, memAPI)
    , m_ui(new Ui::SpeakerManagementView)
{
    m_ui->setupUi(this);

    m_ui->m_pEqualizerPopupMask->hide();
    m_ui->m_pScrollArea->resize(m_ui->m_pScrollArea->width(), kScrollHeightFull);
    m_ui->m_pScrollAreaView->resize(m_ui->m_pScrollAreaView->width(), kPitch * m_rowCount + 50);

    m_outRows.reserve(kOutputs);
    m_eqLists.reserve(kOutputs);
    // Every row is built up front; updateRowCount only shows or hides them. The event filters let
    // eventFilter see presses and releases on each row.
    for (int i = 0; i < kOutputs; ++i) {
        auto* row = new SpeakerOutSourceWidget(
            memAPI, i, QRect(kOutRowX, kOutRowY + kPitch * i, kOutRowWidth, kRowHeight), this);
        row->installEventFilter(this);
        m_outRows.append(row);
        auto* list = new SpeakerManagementEQList(memAPI, i, QRect(0, kEqRowY + kPitch * i, kEqRowWidth, kRowHeight),
                                                 this, m_ui->m_pScrollAreaView);
        list->installEventFilter(this);
        m_eqLists.append(list);
        connect(row, &SpeakerOutSourceWidget::popupEqualizerRequest, this, &SpeakerManagementView::popupEqualizer);
    }

    m_ui->m_AltSpeakerSendLabel->move(20, kPitch * m_rowCount + 56);
    for (int k = 0; k < kSends; ++k) {
        auto* row = new SpeakerAltSourceWidget(
            memAPI, k, QRect(kOutRowX, kPitch * m_rowCount + 73 + kPitch * k, kAltRowWidth, kRowHeight), this);
        row->installEventFilter(this);
        m_altRows.append(row);
    }

    for (const QRect& r : {QRect(0, 0, 65, 1), QRect(0, 18, 65, 1), QRect(0, 0, 1, 18), QRect(323, 0, 1, 18)})
        m_frameLines.append(makeFrameLine(this, r));
    for (const QRect& r : {QRect(0, 0, 213, 1), QRect(0, 18, 213, 1), QRect(0, 0, 1, 18), QRect(213, 0, 1, 18)})
        m_frameLines.append(makeFrameLine(m_ui->m_pScrollAreaView, r));

    // Rows made after the form would otherwise lie over the veil.
    m_ui->m_pEqualizerPopupMask->raise();
    updateRowCount();

    // Four sets, each with a format (its channel count) and a process flag; either one changing
    // reruns the set assignment.
    if (m_pMemAPI != nullptr) {
        m_pMemAPI->addObserver(this, SMD_DevFsInfo, 0, 0);
        for (int j = 0; j < 4; ++j) {
            m_pMemAPI->addObserver(this, SMD_SpProcFormat, j, 0);
            m_pMemAPI->addObserver(this, SMD_SpProcProcess, j, 0);
        }
    }
    updateSpeakerSets();

    if (window != nullptr) {
        connect(window, &EditorWindow::interrupted, this, &SpeakerManagementView::cancelMultiSelect);
        // Locks follow the user type as well as the sets.
        connect(window, &EditorWindow::userTypeChanged, this, &SpeakerManagementView::updateSpeakerSets);
    }
    connect(this, &SpeakerManagementView::_updateValue, this,
            qOverload<int, int, int>(&SpeakerManagementView::updateValue), Qt::QueuedConnection);
}

SpeakerManagementView::~SpeakerManagementView()
{
    // The popup leaves before the rows it reaches back into.
    if (!m_popup.isNull()) {
        // Without this, events the popup sends while it is destroyed would still reach eventFilter
        // and popupHidden.
        m_popup->removeEventFilter(this);
        delete m_popup.data();
    }
    if (m_pMemAPI != nullptr) {
        for (int j = 0; j < 4; ++j) {
            m_pMemAPI->removeObserver(this, SMD_SpProcFormat, j, 0);
            m_pMemAPI->removeObserver(this, SMD_SpProcProcess, j, 0);
        }
        m_pMemAPI->removeObserver(this, SMD_DevFsInfo, 0, 0);
    }
    delete m_ui;
}

QScrollArea* SpeakerManagementView::scrollArea() const { return m_ui->m_pScrollArea; }
QWidget* SpeakerManagementView::scrollContents() const { return m_ui->m_pScrollAreaView; }
QWidget* SpeakerManagementView::popupMask() const { return m_ui->m_pEqualizerPopupMask; }
SpeakerManagementEqualizerPopup* SpeakerManagementView::equalizerPopup() const { return m_popup.data(); }

QString SpeakerManagementView::copyText(int column)
{
    static const char* const texts[12] = {"",          "Copy All", "",        "Copy Trim", "Copy Delay", "Copy EQ All",
                                          "Copy EQ1", "Copy EQ2", "Copy EQ3", "Copy EQ4",  "Copy EQ5",   "Copy EQ6"};
    // Indexed by the column value; a value out of range gives an empty string.
    return column >= 0 && column < 12 ? QString::fromLatin1(texts[column]) : QString();
}

QString SpeakerManagementView::pasteText(int kind)
{
    static const char* const texts[6] = {"Paste Trim", "Paste Delay", "Paste EQ", "Paste EQAll", "Paste All", "Paste"};
    return kind >= 0 && kind < 6 ? QString::fromLatin1(texts[kind]) : QString();
}

// ---------------------------------------------------------------------------
// Rows, rate and speaker sets

bool SpeakerManagementView::isRowLocked(int row, bool altSource)
{
    auto* window = qobject_cast<EditorWindow*>(m_pWindow);
    // Without an EditorWindow, or for Administrator, nothing is locked; negative rows and rows
    // past the row kinds' counts are never locked.
    if (window == nullptr || window->userType() == EditorWindow::Administrator || row < 0)
        return false;
    if (altSource)
        return row < kSends && m_altRows[row]->isLocked();
    return row < kOutputs && m_outRows[row]->isLocked();
}

void SpeakerManagementView::setCurrentRow(int row)
{
    // An invalid row leaves the current row and its highlight unchanged. The output row and its EQ
    // list are highlighted together.
    if (row < 0 || row >= kOutputs)
        return;
    if (m_currentRow >= 0) {
        m_outRows[m_currentRow]->setHighlighted(false);
        m_eqLists[m_currentRow]->setSelected(false);
    }
    m_currentRow = row;
    m_outRows[row]->setHighlighted(true);
    m_eqLists[row]->setSelected(true);
}

void SpeakerManagementView::updateRowCount()
{
    const int fs = m_pMemAPI != nullptr ? m_pMemAPI->getValue(SMD_DevFsInfo, 0, 0, nullptr) : 0;
    // An unchanged rate returns at once, so repeated notifications neither resize nor rerun the
    // sets.
    if (fs == m_sampleRate)
        return;
    const int old = m_sampleRate;
    m_sampleRate = fs;
    m_rowCount = isHalfRate(fs) ? 16 : kOutputs;

    // Example at half rate: 16 rows give an output area 271 pixels high and a scroll area of 17 *
    // 16 + 65 = 337 instead of 608.
    m_outArea = QRect(kOutRowX, kOutRowY, kOutRowWidth, kPitch * m_rowCount - 1);
    m_altArea = QRect(kOutRowX, kAltBase, kAltRowWidth, 101);
    m_eqArea = QRect(427, kOutRowY, 925, kPitch * m_rowCount - 1);

    m_ui->m_pScrollArea->resize(m_ui->m_pScrollArea->width(),
                                isHalfRate(fs) ? kPitch * m_rowCount + 65 : kScrollHeightFull);
    m_ui->m_pScrollAreaView->resize(m_ui->m_pScrollAreaView->width(), kPitch * m_rowCount + 50);

    for (int i = 0; i < kOutputs; ++i) {
        m_outRows[i]->setVisible(i < m_rowCount);
        m_eqLists[i]->setVisible(i < m_rowCount);
    }
    // Coming back from half rate, the set assignment runs again with the full row count.
    if (isHalfRate(old) && !isHalfRate(fs))
        updateSpeakerSets();
}

void SpeakerManagementView::updateSpeakerSets()
{
    // Locks may change under an open popup, so it is closed first.
    if (!m_popup.isNull())
        m_popup->close();
    auto* window = qobject_cast<EditorWindow*>(m_pWindow);
    const bool admin = window == nullptr || window->userType() == EditorWindow::Administrator;
    auto value = [this](int item, int x) {
        return m_pMemAPI != nullptr ? m_pMemAPI->getValue(item, x, 0, nullptr) : 0;
    };

    int r = 0;
    // Example: A processed with format 2, B unprocessed, C processed with format 4 gives output
    // rows 0-1 named A and 2-5 named C, and the first direct-send rows named B.
    for (int j = 0; j < 4; ++j) {
        if (value(SMD_SpProcProcess, j) == 0)
            continue;
        const int n = value(SMD_SpProcFormat, j);
        for (int c = 0; c < n && r < kOutputs; ++c, ++r) {
            // Rows beyond the rate's row count stay hidden.
            if (r < m_rowCount && m_outRows[r]->isHidden())
                m_outRows[r]->show();
            m_outRows[r]->setSetName(QString::fromLatin1(kSetLetters[j]));
            // The Administrator edits every row, also after another user
            // had them locked.
            if (m_outRows[r]->isLocked() != !admin) {
                m_outRows[r]->setLocked(!admin);
                m_eqLists[r]->setRowDisabled(!admin);
            }
            // A row locked for this user cannot stay the current row.
            if (!admin && r == m_currentRow)
                m_currentRow = -1;
            m_outRows[r]->updateLabel();
        }
    }
    // Rows past every processed set lose their name and lock.
    for (; r < kOutputs; ++r) {
        m_outRows[r]->setSetName(QString());
        m_outRows[r]->updateLabel();
        if (m_outRows[r]->isLocked()) {
            m_outRows[r]->setLocked(false);
            m_eqLists[r]->setRowDisabled(false);
        }
    }

    int a = 0;
    for (int j = 0; j < 4; ++j) {
        if (value(SMD_SpProcProcess, j) != 0)
            continue;
        const int n = value(SMD_SpProcFormat, j);
        for (int c = 0; c < n && a < kSends; ++c, ++a) {
            if (m_altRows[a]->isHidden())
                m_altRows[a]->show();
            m_altRows[a]->setSetName(QString::fromLatin1(kSetLetters[j]));
            m_altRows[a]->setLocked(!admin);
        }
    }
    for (; a < kSends; ++a) {
        m_altRows[a]->setSetName(QString());
        m_altRows[a]->setLocked(false);
    }
}

void SpeakerManagementView::updateValue(int address, int addressX, int addressY)
{
    if (thread() != QThread::currentThread()) {
        emit _updateValue(address, addressX, addressY);
        return;
    }
    if (address == SMD_SpProcFormat || address == SMD_SpProcProcess) {
        updateSpeakerSets();
    } else if (address == SMD_DevFsInfo) {
        // Rows may disappear with the new rate, so any selection and range are dropped before the
        // row count changes.
        hideSelectionFrame(false);
        clearSelection();
        m_rangeStart = -1;
        m_rangeEnd = -1;
        updateRowCount();
    }
}

void SpeakerManagementView::popupEqualizer(int output)
{
    if (output >= 0)
        setCurrentRow(output);

    QWidget* mask = m_ui->m_pEqualizerPopupMask;
    // The repaint draws the veil at once, before the popup is built and placed.
    mask->show();
    mask->repaint();
    mask->setFocus(Qt::OtherFocusReason);

    // Built lazily under the veil; the event filter lets the view catch its Hide and delete it.
    if (m_popup.isNull()) {
        m_popup = new SpeakerManagementEqualizerPopup(mask, this, m_pMemAPI);
        m_popup->installEventFilter(this);
    }
    // The list must be rebuilt first: selectOutput maps the output to an entry using the hidden
    // count computed here.
    m_popup->updateOutputList();
    m_popup->selectOutput(output);

    QList<QRect> screens;
    for (QScreen* s : QGuiApplication::screens())
        screens.append(s->geometry());
    QScreen* own = screen();
    const QPoint p = popupPosition(QRect(mapToGlobal(QPoint(0, 0)), size()), m_popup->size(), screens,
                                   own != nullptr ? own->geometry() : QRect());

    if (auto* window = qobject_cast<EditorWindow*>(m_pWindow))
        EditorWindow::setKnobOperationTypeRecursive(m_popup, window->knobOperationType());

    m_popup->move(p);
    m_popup->show();
    m_popup->raise();
    m_popup->activateWindow();
}

QPoint SpeakerManagementView::popupPosition(const QRect& view, const QSize& popup, const QList<QRect>& screens,
                                            const QRect& fallback)
{
    // Centres the popup on the view: a view at (100,50) sized 1400x700 and a popup of 840x400 give
    // (380,200). The first screen containing that point is used for clamping.
    const QPoint p = view.topLeft()
                     + QPoint((view.width() - popup.width()) / 2, (view.height() - popup.height()) / 2);
    // Off every screen (the view dragged partly away, a screen unplugged) the
    // popup goes to the view's own screen.
    QRect screen = fallback;
    for (const QRect& s : screens) {
        if (s.contains(p)) {
            screen = s;
            break;
        }
    }
    // With no screen holding the point and no valid fallback, the centred point is returned
    // unclamped.
    if (!screen.isValid())
        return p;
    return EditorWindow::clampWindowPosition(p, popup, screen);
}

void SpeakerManagementView::popupHidden()
{
    // Deleted from the event loop, since the hide may come from inside the
    // popup's own handlers; forgotten now, so a request before then builds a
    // new popup instead of showing this doomed one.
    m_popup->deleteLater();
    m_popup.clear();
    QTimer::singleShot(kMaskHideDelayMs, this, [this] {
        // A popup reopened meanwhile keeps its veil.
        if (m_popup.isNull() || !m_popup->isVisible())
            m_ui->m_pEqualizerPopupMask->hide();
    });
}

// ---------------------------------------------------------------------------
// Selection

int SpeakerManagementView::outRowIndex(QObject* object) const
{
    // An output row and its EQ list map to the same index; any other object gives -1.
    for (int i = 0; i < m_outRows.size(); ++i)
        if (m_outRows[i] == object)
            return i;
    for (int i = 0; i < m_eqLists.size(); ++i)
        if (m_eqLists[i] == object)
            return i;
    return -1;
}

int SpeakerManagementView::altRowIndex(QObject* object) const
{
    for (int i = 0; i < m_altRows.size(); ++i)
        if (m_altRows[i] == object)
            return i;
    return -1;
}

int SpeakerManagementView::columnAt(QMouseEvent* event, QObject* row, bool altSource)
{
    // Position in the pressed row's coordinates.
    const int x = event->pos().x();
    bool isEqList = false;
    for (SpeakerManagementEQList* list : m_eqLists)
        isEqList = isEqList || list == row;
    if (isEqList) {
        // Gaps between band spans, such as x 212 and 213, give -1.
        for (int b = 0; b < 6; ++b)
            if (x >= kBandSpans[b][0] && x <= kBandSpans[b][1])
                return EqBand1 + b;
        return -1;
    }
    for (const ColumnSpan& span : kRowColumns) {
        // Direct sends have no delay and no EQ.
        if (altSource && span.column > Trim)
            break;
        if (x >= span.first && x <= span.last) {
            // Kept for isInSelectionColumn and the frame drawing. Example: x 250 gives Trim, with
            // frame x 243 and width 64.
            m_columnX = span.frameX;
            m_columnWidth = span.frameWidth;
            return span.column;
        }
    }
    return -1;
}

QWidget* SpeakerManagementView::rowWidgetAt(QMouseEvent* event) const
{
    const QPoint p = event->pos();
    // A direct-send selection only ever spans direct-send rows.
    if (m_altSelection) {
        for (SpeakerAltSourceWidget* row : m_altRows)
            if (!row->isHidden() && row->geometry().contains(p))
                return row;
        return nullptr;
    }
    // The gap below a row counts as that row.
    for (SpeakerOutSourceWidget* row : m_outRows)
        if (!row->isHidden() && row->geometry().adjusted(0, 0, 0, 1).contains(p))
            return row;
    // EQ lists live in the scroll contents, so the point is moved into scroll area coordinates
    // first.
    const QPoint inScroll = p - m_ui->m_pScrollArea->geometry().topLeft();
    for (SpeakerManagementEQList* row : m_eqLists)
        if (!row->isHidden() && row->geometry().adjusted(0, 0, 0, 1).contains(inScroll))
            return row;
    return nullptr;
}

bool SpeakerManagementView::isInSelectionColumn(QMouseEvent* event) const
{
    // The frame x is row-relative; adding 12, the rows' x, gives view coordinates. Example: Trim
    // tests x 255 to 318.
    if (m_altSelection)
        return QRect(m_columnX + 12, m_altArea.top(), m_columnWidth, m_altArea.height()).contains(event->pos());
    if (m_column >= EqBand1) {
        const QPoint p = m_ui->m_pScrollAreaView->mapFrom(this, event->pos());
        return QRect(216 * m_column - 1296, kEqRowY, 213, m_eqArea.height()).contains(p);
    }
    return QRect(m_columnX + 12, m_outArea.top(), m_columnWidth, m_outArea.height()).contains(event->pos());
}

void SpeakerManagementView::updateSelectionFrame(QMouseEvent* event)
{
    if (!m_selecting)
        return;
    QWidget* w = rowWidgetAt(event);
    // Hovering nothing, or the pressed row itself, shows no frame and keeps m_selectionEnd at -1,
    // which leaves Copy enabled.
    if (w == nullptr || w == m_pressedRow) {
        hideSelectionFrame(false);
        return;
    }
    bool hoveredAlt = false;
    int e = outRowIndex(w);
    if (e < 0) {
        e = altRowIndex(w);
        if (e < 0) {
            m_frameShown = false;
            m_selectionEnd = -1;
            return;
        }
        hoveredAlt = true;
    }

    m_leftColumn = false;
    const bool band = m_column >= EqBand1;
    for (int i = 0; i < 4; ++i) {
        QWidget* line = m_frameLines[band ? 4 + i : i];
        if (line->isHidden())
            line->show();
    }

    m_selectionEnd = e;
    // The range runs from the current output row, or from the pressed direct-send row, to the
    // hovered row, in either direction.
    int anchor = m_currentRow;
    if (m_altSelection) {
        anchor = m_pressedAltRow;
        m_rangeEnd = e;
    }
    const int first = std::min(anchor, e);
    const int last = std::max(anchor, e);
    // Locked rows lead their kind, so the first row speaks for the range.
    if (isRowLocked(first, hoveredAlt)) {
        hideSelectionFrame(true);
        return;
    }

    if (band) {
        const int x = 216 * m_column - 1295;
        const int top = kPitch * first + kEqRowY;
        const int height = kPitch * (last + 1 - first) - 1;
        m_frameLines[4]->setGeometry(x, top, 212, 1);
        m_frameLines[5]->setGeometry(x, kPitch * (last + 1) + 47, 211, 1);
        m_frameLines[6]->setGeometry(x, top, 1, height);
        m_frameLines[7]->setGeometry(x + 211, top, 1, height);
    } else {
        // Example: Trim on output rows 2..4 gives x 256, top 90, height 17 * 2 + 16 = 50, and a
        // bottom line at 139, the last pixel of row 4.
        const int x = m_columnX + 13;
        const int base = m_altSelection ? kAltBase : kOutRowY;
        const int top = base + kPitch * first;
        const int height = kPitch * (last - first) + 16;
        m_frameLines[0]->setGeometry(x, top, m_columnWidth - 1, 1);
        m_frameLines[1]->setGeometry(x, base + kPitch * last + 15, m_columnWidth - 1, 1);
        m_frameLines[2]->setGeometry(x, top, 1, height);
        m_frameLines[3]->setGeometry(x + m_columnWidth - 2, top, 1, height);
    }
    m_frameShown = true;
}

void SpeakerManagementView::hideSelectionFrame(bool leftColumn)
{
    for (QWidget* line : m_frameLines)
        line->hide();
    m_frameShown = false;
    // A true leftColumn stops showCopyPasteMenu at the next release.
    m_leftColumn = leftColumn;
    m_selectionEnd = -1;
}

void SpeakerManagementView::clearSelection()
{
    // Unlike cancelMultiSelect, this keeps m_rangeStart and m_rangeEnd.
    m_column = None;
    m_selecting = false;
    m_frameShown = false;
    m_altSelection = false;
    m_leftColumn = false;
    m_pressedRow = nullptr;
}

void SpeakerManagementView::cancelMultiSelect()
{
    hideSelectionFrame(false);
    clearSelection();
    m_rangeStart = -1;
    m_rangeEnd = -1;
}

bool SpeakerManagementView::eventFilter(QObject* watched, QEvent* event)
{
    // The only popup event the view handles is Hide; it deletes the popup and schedules the veil's
    // hiding.
    if (!m_popup.isNull() && watched == m_popup.data()) {
        if (event->type() == QEvent::Hide)
            popupHidden();
        return EditorView::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        bool altPress = false;
        const int i = outRowIndex(watched);
        if (i >= 0) {
            // Presses on locked rows pass through without selecting or changing the current row.
            if (isRowLocked(i, false))
                return EditorView::eventFilter(watched, event);
            setCurrentRow(i);
        } else {
            // Every press that is not on an output row resets m_pressedAltRow, to -1 when it hits
            // no direct-send row.
            m_pressedAltRow = altRowIndex(watched);
            if (m_pressedAltRow >= 0 && isRowLocked(m_pressedAltRow, true))
                return EditorView::eventFilter(watched, event);
            altPress = m_pressedAltRow >= 0;
        }
        if (i < 0 && !altPress)
            return EditorView::eventFilter(watched, event);
        // Only a right press with the left button up starts a selection, and never on the Set
        // column; any other press ends a selection in progress.
        if (mouse->button() == Qt::RightButton && !(mouse->buttons() & Qt::LeftButton)) {
            m_column = None;
            const int c = columnAt(mouse, watched, altPress);
            if (c >= 0 && c != Set) {
                m_column = c;
                m_selectionEnd = -1;
                m_selecting = true;
                m_altSelection = altPress;
                m_pressedRow = watched;
                if (altPress)
                    m_rangeStart = m_pressedAltRow;
            }
            m_frameShown = false;
        } else {
            cancelMultiSelect();
        }
    } else if (event->type() == QEvent::MouseButtonRelease
               && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int i = outRowIndex(watched);
        const int k = i < 0 ? altRowIndex(watched) : -1;
        if (i >= 0) {
            if (isRowLocked(i, false))
                return EditorView::eventFilter(watched, event);
            if (isVisible())
                showCopyPasteMenu(mouse, i, false);
        } else if (k >= 0) {
            if (isRowLocked(k, true))
                return EditorView::eventFilter(watched, event);
            if (isVisible()) {
                if (m_column == NameOrSource) {
                    // Picks sources only when a frame spans a range. Example: start 5 and end 2
                    // give first 2 and count 4.
                    if (m_frameShown && m_rangeStart >= 0 && m_rangeEnd >= 0) {
                        const int first = std::min(m_rangeStart, m_rangeEnd);
                        const int count = std::abs(m_rangeStart - m_rangeEnd) + 1;
                        selectSpeakerMatrixInRangeSource(this, first, count, m_altRows[first]->sourceButton(),
                                                         m_pMemAPI, true, true);
                    }
                } else {
                    showCopyPasteMenu(mouse, k, true);
                }
            }
        } else {
            return EditorView::eventFilter(watched, event);
        }
        // Every handled right release ends the selection, whether or not a menu was shown.
        hideSelectionFrame(false);
        clearSelection();
    }
    return EditorView::eventFilter(watched, event);
}

void SpeakerManagementView::mouseMoveEvent(QMouseEvent* event)
{
    // Moves only matter between a right press on a column and the release, or while a frame is up.
    if (!m_selecting && !m_frameShown)
        return;
    if (isInSelectionColumn(event))
        updateSelectionFrame(event);
    else
        hideSelectionFrame(true);  // no menu at the release
}

void SpeakerManagementView::mouseReleaseEvent(QMouseEvent* event)
{
    // A right release on the view itself clears the selection and the range with no menu.
    if (event->button() != Qt::RightButton)
        return;
    hideSelectionFrame(false);
    clearSelection();
    m_rangeStart = -1;
    m_rangeEnd = -1;
}

// ---------------------------------------------------------------------------
// Copy and paste

bool SpeakerManagementView::pasteMatches() const
{
    // Paste is offered only in a column of the copied kind; a single copied band can go into any
    // band column.
    switch (m_copyKind) {
    case CopyTrim: return m_column == Trim;
    case CopyDelay: return m_column == Delay;
    case CopyEqBand: return m_column >= EqBand1 && m_column <= EqBand6;
    case CopyEqAll: return m_column == Eq;
    case CopyAll: return m_column == NameOrSource;
    default: return false;
    }
}

void SpeakerManagementView::showCopyPasteMenu(QMouseEvent* event, int row, bool altSource)
{
    if (m_column == None || m_leftColumn)
        return;
    // Output rows show a menu only on the current row, which the press has just set.
    if (!altSource && row != m_currentRow)
        return;
    QPointer<QMenu> menu = new QMenu(this);
    if (auto* window = qobject_cast<EditorWindow*>(m_pWindow))
        menu->setFont(window->menuFont());
    QAction* copy = menu->addAction(copyText(m_column));
    // Copy works from a single row only; a shown range offers paste alone.
    copy->setEnabled(m_selectionEnd < 0);
    connect(copy, &QAction::triggered, this, &SpeakerManagementView::spkCopy);
    QAction* paste = menu->addAction(pasteText(m_copyKind));
    paste->setEnabled(m_hasCopy && pasteMatches());
    connect(paste, &QAction::triggered, this, &SpeakerManagementView::spkPaste);
    menu->exec(event->globalPos());
    // The QPointer turns null if the menu is destroyed during exec, and the delete then does
    // nothing.
    delete menu.data();
}

void SpeakerManagementView::copyBand(int band)
{
    if (m_pMemAPI == nullptr || m_currentRow < 0)
        return;
    const int out = m_currentRow;
    m_bandFreq[band] = m_pMemAPI->getValue(SMD_SpProcMtrxOutEqFreq, out, band, nullptr);
    m_bandGain[band] = m_pMemAPI->getValue(SMD_SpProcMtrxOutEqGain, out, band, nullptr);
    const int type = m_pMemAPI->getValue(SMD_SpProcMtrxOutEqType, out, band, nullptr);
    m_bandType[band] = type;
    // The Q is read from the item and element Cell picks for this band, depending on whether the
    // type is non-zero.
    m_bandQ[band] = m_pMemAPI->getValue(Cell::qItem(band, type != 0), out, Cell::qElement(band, type != 0), nullptr);
}

void SpeakerManagementView::spkCopy()
{
    if (m_pMemAPI == nullptr)
        return;
    m_hasCopy = true;
    const int source = m_altSelection ? m_pressedAltRow : m_currentRow;
    if (source < 0)
        return;
    // On a direct-send row the name column copies nothing and leaves the copy kind unchanged; trim
    // reads the sub-out item there.
    switch (m_column) {
    case NameOrSource:
        if (m_altSelection)
            break;
        m_copyKind = CopyAll;
        m_copiedTrim = m_pMemAPI->getValue(SMD_SpProcMtrxOutTrim, source, 0, nullptr);
        m_copiedDelay = m_pMemAPI->getValue(SMD_SpProcMtrxOutDelay, source, 0, nullptr);
        for (int b = 0; b < 6; ++b)
            copyBand(b);
        break;
    case Trim:
        m_copyKind = CopyTrim;
        m_copiedTrim =
            m_pMemAPI->getValue(m_altSelection ? SMD_SpProcSubOutTrim : SMD_SpProcMtrxOutTrim, source, 0, nullptr);
        break;
    case Delay:
        m_copyKind = CopyDelay;
        m_copiedDelay = m_pMemAPI->getValue(SMD_SpProcMtrxOutDelay, source, 0, nullptr);
        break;
    case Eq:
        m_copyKind = CopyEqAll;
        for (int b = 0; b < 6; ++b)
            copyBand(b);
        break;
    default:
        if (m_column >= EqBand1 && m_column <= EqBand6) {
            m_copyKind = CopyEqBand;
            m_copiedBand = m_column - EqBand1;
            copyBand(m_copiedBand);
        }
        break;
    }
}

void SpeakerManagementView::pasteBand(int row, int s, int d)
{
    const int t = m_bandType[s];
    const int q = m_bandQ[s];
    // Same band, both outer or both middle bands take the copied type and its Q. Otherwise only a
    // peak (type 0) carries over, since every band has a peak Q. Example: a shelf copied from band
    // 0 pasted onto band 2 sets only frequency and gain.
    const bool sameFamily =
        s == d || (Cell::isOuterBand(s) && Cell::isOuterBand(d)) || (!Cell::isOuterBand(s) && !Cell::isOuterBand(d));
    if (sameFamily) {
        m_pMemAPI->setValue(SMD_SpProcMtrxOutEqType, row, d, t);
        m_pMemAPI->setValue(Cell::qItem(d, t != 0), row, Cell::qElement(d, t != 0), q);
    } else if (t == 0) {
        m_pMemAPI->setValue(SMD_SpProcMtrxOutEqType, row, d, 0);
        m_pMemAPI->setValue(SMD_SpProcMtrxOutEqQPeak, row, d, q);
    }
    // A shelf or notch that band d cannot take leaves its type and Q alone.
    m_pMemAPI->setValue(SMD_SpProcMtrxOutEqFreq, row, d, m_bandFreq[s]);
    m_pMemAPI->setValue(SMD_SpProcMtrxOutEqGain, row, d, m_bandGain[s]);
}

void SpeakerManagementView::spkPaste()
{
    if (m_pMemAPI == nullptr)
        return;
    const int anchor = m_altSelection ? m_pressedAltRow : m_currentRow;
    if (anchor < 0)
        return;
    int first = anchor;
    int last = anchor;
    // The range is inclusive in either direction: anchor 3 and end 1 write rows 1, 2 and 3.
    if (m_selectionEnd >= 0) {
        first = std::min(anchor, m_selectionEnd);
        last = std::max(anchor, m_selectionEnd);
    }
    auto* device = dynamic_cast<RDQ4MemAPI*>(m_pMemAPI);
    // Only an RDQ4MemAPI gets the writes bracketed by beginPasteParam and endPasteParam; other
    // APIs get plain setValue calls.
    if (device != nullptr)
        device->beginPasteParam();
    for (int r = first; r <= last; ++r) {
        switch (m_copyKind) {
        case CopyTrim:
            m_pMemAPI->setValue(m_altSelection ? SMD_SpProcSubOutTrim : SMD_SpProcMtrxOutTrim, r, 0, m_copiedTrim);
            break;
        case CopyDelay: m_pMemAPI->setValue(SMD_SpProcMtrxOutDelay, r, 0, m_copiedDelay); break;
        // The copied band goes into the band of the column the menu was opened on, on each row.
        case CopyEqBand: pasteBand(r, m_copiedBand, m_column - EqBand1); break;
        case CopyEqAll:
            for (int b = 0; b < 6; ++b)
                pasteBand(r, b, b);
            break;
        case CopyAll:
            m_pMemAPI->setValue(SMD_SpProcMtrxOutTrim, r, 0, m_copiedTrim);
            m_pMemAPI->setValue(SMD_SpProcMtrxOutDelay, r, 0, m_copiedDelay);
            for (int b = 0; b < 6; ++b)
                pasteBand(r, b, b);
            break;
        default: break;
        }
    }
    if (device != nullptr)
        device->endPasteParam();
}
