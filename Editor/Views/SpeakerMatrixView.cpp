/*
 * Builds and keeps current the speaker-matrix page: one input row widget per channel, a square
 * crosspoint grid, and per-output header widgets found in the form by name. Parameter changes
 * arrive through updateValue. On a foreign thread it only forwards them: crosspoints through a
 * shared pending repaint, everything else through a queued signal. On the GUI thread it reshapes
 * the layout for the sample rate, relabels speaker sets, repaints the grid or renames one output.
 * The view filters its rows' mouse events, so a right-button drag over source buttons is tracked
 * by the range selection and ends in one source menu.
 */
#include "Views/SpeakerMatrixView.h"

#include <QMouseEvent>
#include <QThread>

#include <algorithm>

#include "Controls/ColorPushButtonController.h"
#include "Controls/MatrixController.h"
#include "Controls/TextLabelController.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "Views/CoalescedRepaint.h"
#include "Views/MatrixHighlight.h"
#include "Views/MatrixRangeSelection.h"
#include "Views/SpeakerMatrixInWidget.h"
#include "ui_SpeakerMatrixView.h"

namespace {

constexpr int kSpeakerSets = SMD_SPEAKER_SET_COUNT;
constexpr int kHalfRateChannels = SMD_SPEAKER_MATRIX_IN_COUNT / 2;

// Geometry, in view coordinates.
constexpr int kRowX = 12;
constexpr int kRowY = 173;
constexpr int kRowWidth = 426;
constexpr int kRowHeight = 16;
constexpr int kPitchY = MatrixController::kCellPitchY;
constexpr int kPitchX = MatrixController::kCellPitchX;
constexpr int kGridX = 439;
constexpr int kGridY = 173;
constexpr int kHeaderY = 12;
constexpr int kHeaderHeight = 160;
// The source buttons of the rows: x 20 to 147 within a row.
constexpr int kSourceLeft = 20;
constexpr int kSourceRight = 147;
// The first row's source button in view coordinates covers x 32 to 159 (12 + 20, width 128) at the
// height of one row; the range selection measures the other rows from it.
const QRect kFirstSourceButton(kRowX + kSourceLeft, kRowY, kSourceRight - kSourceLeft + 1, kRowHeight);

bool isHalfRate(int rate)
{
    // Rate indexes above 3 take the half-channel layout; channelCount, and through it
    // updateMatrixSize, decide by this test.
    return rate > 3;
}

} // namespace

SpeakerMatrixView::SpeakerMatrixView(EditorWindow* window, IMemAPI* memAPI)
    : EditorView(window, memAPI)
    , m_pUi(new Ui::SpeakerMatrixView)
    , m_window(window)
{
    m_pUi->setupUi(this);

    m_inWidgets.reserve(kChannels);
    for (int i = 0; i < kChannels; ++i) {
        // Each row sits one vertical pitch below the last, starting at y 173; the view filters the
        // row's events to see right-button presses on its source button.
        auto* row = new SpeakerMatrixInWidget(i, QRect(kRowX, kRowY + kPitchY * i, kRowWidth, kRowHeight), this,
                                              window, memAPI);
        row->installEventFilter(this);
        m_inWidgets.append(row);
    }

    // The grid starts at the full channel count; updateMatrixSize narrows it to the count the rate
    // allows.
    m_pMatrix = new MatrixController(QPoint(kGridX, kGridY), kChannels, kChannels, this, window, memAPI);
    m_pMatrix->kind = 1;
    // The grid reads and writes its on/off cells through the crosspoint item, addressed by input
    // and output.
    m_pMatrix->onItem = SMD_SpProcMtrxInPatch;
    m_pMatrix->levelItem = 0;
    m_pMatrix->rangeSelectEnabled = true;
    m_pMatrix->menusEnabled = true;
    // Crosspoint changes from other threads go through this object, so many changes share one
    // pending repaint of the grid.
    m_gridRepaint.reset(new CoalescedRepaint(m_pMatrix));

    for (int n = 1; n <= kChannels; ++n) {
        // The form names its columns from 1.
        m_outHeaders.append(findChild<QWidget*>(QStringLiteral("m_pSMatrixOut_%1").arg(n)));
        m_outNames.append(findChild<TextLabelController*>(QStringLiteral("m_SMOutName_%1").arg(n)));
        m_outSpeakers.append(findChild<TextLabelController*>(QStringLiteral("m_pSMOutSpeaker_%1").arg(n)));
        Q_ASSERT(m_outHeaders.last() != nullptr && m_outNames.last() != nullptr && m_outSpeakers.last() != nullptr);
    }

    // Bands over the input rows and over the output headers, driven by the grid's range signals
    // through selectIn and selectOut.
    m_pInHighlight = new MatrixHighlight(Qt::Vertical, QRect(kRowX, kRowY, kRowWidth, kPitchY * kChannels - 1), this);
    m_pOutHighlight =
        new MatrixHighlight(Qt::Horizontal, QRect(kGridX, kHeaderY, kPitchX * kChannels - 1, kHeaderHeight), this);

    connect(m_pMatrix, &MatrixController::selectMatrixInRange, this, &SpeakerMatrixView::selectIn);
    connect(m_pMatrix, &MatrixController::selectMatrixOutRange, this, &SpeakerMatrixView::selectOut);
    if (m_window != nullptr) {
        // An interruption from the window drops any drag in progress.
        connect(m_window, &EditorWindow::interrupted, this, &SpeakerMatrixView::cancelMultiSelect);
        // The grid's locks depend on who works with it.
        connect(m_window, &EditorWindow::userTypeChanged, m_pMatrix, qOverload<>(&QWidget::update));
    }

    // m_fs starts at -1, so this first call lays out rows and columns for the rate read now.
    updateMatrixSize();

    if (m_pMemAPI != nullptr) {
        // Observes the rate, plus each speaker set's format and process flag. Crosspoints and
        // labels are registered separately by registerObservers, and the destructor removes both
        // groups.
        m_pMemAPI->addObserver(this, SMD_DevFsInfo, 0, 0);
        for (int s = 0; s < kSpeakerSets; ++s) {
            m_pMemAPI->addObserver(this, SMD_SpProcFormat, s, 0);
            m_pMemAPI->addObserver(this, SMD_SpProcProcess, s, 0);
        }
    }
    updateSpeakerSets();

    // Queued, so a signal emitted on another thread runs updateValue later on this object's
    // thread.
    connect(this, &SpeakerMatrixView::_updateValue, this, &SpeakerMatrixView::updateValue, Qt::QueuedConnection);
    registerObservers(true);

    // Created last; cancelMultiSelect checks for it, so a call before this point does nothing.
    m_selection.reset(new MatrixRangeSelection(this, kFirstSourceButton));
}

SpeakerMatrixView::~SpeakerMatrixView()
{
    // Removes the same registrations the constructor added, so no later notification names this
    // view.
    registerObservers(false);
    if (m_pMemAPI != nullptr) {
        for (int s = 0; s < kSpeakerSets; ++s) {
            m_pMemAPI->removeObserver(this, SMD_SpProcFormat, s, 0);
            m_pMemAPI->removeObserver(this, SMD_SpProcProcess, s, 0);
        }
        m_pMemAPI->removeObserver(this, SMD_DevFsInfo, 0, 0);
    }
}

// Crosspoints and output labels.
void SpeakerMatrixView::registerObservers(bool add)
{
    if (m_pMemAPI == nullptr)
        return;
    // For each index x: the crosspoints (x, 0) to (x, kChannels - 1) and output label x, giving
    // kChannels × kChannels + kChannels registrations in all.
    for (int x = 0; x < kChannels; ++x) {
        for (int y = 0; y < kChannels; ++y) {
            if (add)
                m_pMemAPI->addObserver(this, SMD_SpProcMtrxInPatch, x, y);
            else
                m_pMemAPI->removeObserver(this, SMD_SpProcMtrxInPatch, x, y);
        }
        if (add)
            m_pMemAPI->addObserver(this, SMD_SpProcMtrxOutLabel, x, 0);
        else
            m_pMemAPI->removeObserver(this, SMD_SpProcMtrxOutLabel, x, 0);
    }
}

int SpeakerMatrixView::value(int item, int x) const
{
    // Without a memory interface every item reads as 0.
    return m_pMemAPI != nullptr ? m_pMemAPI->getValue(item, x, 0) : 0;
}

int SpeakerMatrixView::channelCount() const
{
    // kChannels at rate indexes up to 3; half of it above 3.
    return isHalfRate(m_fs) ? kHalfRateChannels : kChannels;
}

// ---------------------------------------------------------------------------
// Changes

void SpeakerMatrixView::updateValue(int address, int addressX, int addressY)
{
    // Observer calls may come from another thread, and widgets are only touched on the GUI thread.
    if (QThread::currentThread() != thread()) {
        if (address == SMD_SpProcMtrxInPatch)
            m_gridRepaint->request();
        else
            emit _updateValue(address, addressX, addressY);
        return;
    }
    switch (address) {
    case SMD_DevFsInfo:
        // A rate change can hide rows, so a drag over them is dropped before the layout changes.
        cancelMultiSelect();
        updateMatrixSize();
        break;
    case SMD_SpProcFormat:
    case SMD_SpProcProcess:
        updateSpeakerSets();
        break;
    case SMD_SpProcMtrxInPatch:
        m_pMatrix->update();
        break;
    case SMD_SpProcMtrxOutLabel:
        // addressX is the output column; refreshOutputName ignores columns out of range.
        refreshOutputName(addressX);
        break;
    default:
        break;
    }
}

void SpeakerMatrixView::refreshOutputName(int column)
{
    // The column comes from whoever reported the change: only columns that
    // exist are named.
    if (column < 0 || column >= m_outNames.size())
        return;
    m_outNames[column]->setString(speakerMatrixOutName(column, m_pMemAPI, false));
}

void SpeakerMatrixView::updateMatrixSize()
{
    // With an unchanged rate there is nothing to reshape.
    const int f = value(SMD_DevFsInfo, 0);
    if (f == m_fs)
        return;
    const int old = m_fs;
    m_fs = f;
    const int n = channelCount();
    // Every row and header is visited, and those at index n and above are hidden. With kChannels
    // 32 and a half rate, n is 16: indexes 0 to 15 show and 16 to 31 hide.
    for (int i = 0; i < kChannels; ++i) {
        const bool shown = i < n;
        m_inWidgets[i]->setVisible(shown);
        if (shown)
            m_inWidgets[i]->updateSourceCaption();
        m_outHeaders[i]->setVisible(shown);
        m_outSpeakers[i]->setVisible(shown);
    }
    // The grid follows with an n by n size.
    m_pMatrix->setMatrixSize(n, n);
    // Going from a half-rate layout back to a full one reruns the speaker-set pass over the
    // columns that came back.
    if (isHalfRate(old) && !isHalfRate(f))
        updateSpeakerSets();
}

void SpeakerMatrixView::updateSpeakerSets()
{
    static const char* const kLetters[kSpeakerSets] = {"A", "B", "C", "D"};
    // Sets take columns in order A to D, skipping any set whose process value is 0, and each takes
    // as many columns as its format value. Example: A on with 8, B off, C on with 6 gives columns
    // 0 to 7 lettered A, 8 to 13 lettered C, and the rest blank. c stops at kChannels, which cuts
    // a set short.
    const int shownColumns = channelCount();
    int c = 0;
    for (int s = 0; s < kSpeakerSets; ++s) {
        if (value(SMD_SpProcProcess, s) == 0)
            continue;
        const int k = value(SMD_SpProcFormat, s);
        for (int j = 0; j < k && c < kChannels; ++j, ++c) {
            // A header beyond the columns the rate leaves stays hidden.
            if (c < shownColumns && m_outHeaders[c]->isHidden())
                m_outHeaders[c]->show();
            m_outSpeakers[c]->setString(QLatin1String(kLetters[s]));
        }
    }
    // Columns after the last set lose any letter left from an earlier pass.
    for (; c < kChannels; ++c)
        m_outSpeakers[c]->setString(QString());
    // Every column's name is rebuilt, because a name can follow the output's place in a set.
    for (int i = 0; i < kChannels; ++i)
        refreshOutputName(i);
    // The grid locks the set columns against all but the Administrator.
    m_pMatrix->update();
}

// ---------------------------------------------------------------------------
// Highlights

void SpeakerMatrixView::selectIn(int top, int bottom, int alpha)
{
    // Forwards the grid's input range to the row band; alpha is passed on as given.
    m_pInHighlight->select(top, bottom, alpha);
}

void SpeakerMatrixView::selectOut(int left, int right, int alpha)
{
    m_pOutHighlight->select(left, right, alpha);
}

// ---------------------------------------------------------------------------
// Range selection over the source buttons

bool SpeakerMatrixView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a plain right press starts a drag; a right press with the left button also down is
        // ignored.
        if (mouse->button() != Qt::RightButton || (mouse->buttons() & Qt::LeftButton))
            break;
        // watched may be any object this view filters; indexOf gives -1 for one that is not an
        // input row.
        const int row = m_inWidgets.indexOf(qobject_cast<SpeakerMatrixInWidget*>(watched));
        // pos is in the row's own coordinates, so the source button spans x 20 to 147 in every
        // row.
        const int x = mouse->pos().x();
        if (row >= 0 && x >= kSourceLeft && x <= kSourceRight)
            m_selection->arm(row);
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        int first = 0;
        int last = 0;
        // A release ends the drag only if range reports a framed span; first and last are row
        // indexes.
        if (mouse->button() == Qt::RightButton && m_inWidgets.contains(qobject_cast<SpeakerMatrixInWidget*>(watched))
            && m_selection->range(&first, &last)) {
            // Without a window the user counts as Administrator.
            const bool administrator = m_window == nullptr || m_window->userType() == EditorWindow::Administrator;
            // The frame stays while the menu is open, showing what it applies to.
            selectSpeakerMatrixInRangeSource(this, first, last - first + 1, m_inWidgets[first]->sourceButton(),
                                             m_pMemAPI, false, administrator);
            cancelMultiSelect();
        }
        break;
    }
    default:
        break;
    }
    // Events always continue to the base filter, so the rows still receive them.
    return EditorView::eventFilter(watched, event);
}

int SpeakerMatrixView::rowAt(const QPoint& pos) const
{
    // An x outside the first button's span, 32 to 159, means no row, whatever y is.
    if (pos.x() < kFirstSourceButton.left() || pos.x() > kFirstSourceButton.right())
        return -1;
    const int n = channelCount();
    // Only visible rows are searched.
    for (int i = 0; i < n; ++i) {
        // The gap below a row counts as that row.
        if (m_inWidgets[i]->geometry().adjusted(0, 0, 0, 1).contains(pos))
            return i;
    }
    return -1;
}

void SpeakerMatrixView::mouseMoveEvent(QMouseEvent* event)
{
    // Without an armed drag, moves are handled as usual.
    if (!m_selection->isArmed()) {
        EditorView::mouseMoveEvent(event);
        return;
    }
    // When the pointer leaves the buttons, rowAt's -1 is passed on to track.
    updateSelectionFrame(rowAt(event->pos()));
}

void SpeakerMatrixView::updateSelectionFrame(int row)
{
    // Off the buttons or back on the anchor: the frame goes, the anchor stays.
    m_selection->track(row);
}

void SpeakerMatrixView::mouseReleaseEvent(QMouseEvent* event)
{
    // Any release on the view itself ends a drag.
    cancelMultiSelect();
    EditorView::mouseReleaseEvent(event);
}

void SpeakerMatrixView::cancelMultiSelect()
{
    if (m_selection)
        m_selection->cancel();
}
