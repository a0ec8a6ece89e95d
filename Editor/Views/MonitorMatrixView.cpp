/*
 * Implements the monitor matrix view. It is a scroll area that holds one MatrixInWidget per matrix
 * input and one MatrixChStripWidget per channel strip, with a MatrixController crosspoint grid to
 * their right. The MatrixOutWidget column headers are children of the view itself, above the grid.
 * updateValue receives parameter-memory notifications for crosspoints, formats, labels, cue
 * selection and the sample rate, and turns each into a grid repaint, a relayout of the
 * source-label blocks, an output-name refresh or a cue column colour. When the rate value is above
 * 3, the view shows only 16 inputs, 4 strips and 20 columns. A right-button drag over the source
 * buttons selects a range of inputs, and releasing the button opens one source menu for the whole
 * range.
 */
#include "Views/MonitorMatrixView.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QRegExp>
#include <QRegExpValidator>
#include <QScrollArea>
#include <QThread>

#include <algorithm>

#include "Controls/ColorPushButtonController.h"
#include "Controls/MatrixController.h"
#include "Controls/MultiLineTextEditController.h"
#include "Controls/TextLabelController.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "Views/CoalescedRepaint.h"
#include "Views/MatrixHighlight.h"
#include "Views/MatrixRangeSelection.h"
#include "Views/MonitorMatrixHeaders.h"
#include "ui_MonitorMatrixView.h"

// Off by default: enabled, it writes a line on every move of a range drag
// that leaves the source buttons.
Q_LOGGING_CATEGORY(lcMonitorMatrixSelect, "rdq4.editor.monitormatrix.select", QtInfoMsg)

namespace {

constexpr int kInputs = SMD_MATRIX_IN_COUNT;
constexpr int kStrips = SMD_CHANNEL_COUNT;
// Both kColumns and kBuses take the same count. kColumns sizes the headers and the grid; kBuses
// bounds the observer loops.
constexpr int kColumns = SMD_MATRIX_BUS_COUNT;
constexpr int kSources = SMD_MONITOR_SOURCE_COUNT;
constexpr int kBuses = SMD_MATRIX_BUS_COUNT;

// Geometry.
constexpr int kRowWidth = 402;
constexpr int kRowHeight = 16;
// The pitches come from the grid, so the header rows and columns stay in line with its cells.
constexpr int kPitchY = MatrixController::kCellPitchY;
constexpr int kPitchX = MatrixController::kCellPitchX;
constexpr int kGridX = 403;
constexpr int kHeaderX = 415;   // the scroll area's 12 plus the grid's 403
constexpr int kHeaderY = 12;
constexpr int kHeaderWidth = 24;
constexpr int kHeaderHeight = 160;
constexpr int kLabelEditHeight = 46;
// The source button's rectangle in row-local coordinates, as MatrixInWidget places it. Both arming
// a selection and the row hit-test use it, so it must change together with that widget.
const QRect kFirstSourceButton(20, 0, 128, 16);

// Colour pairs, text on background.
const char* const kShownText = "#999999";
const char* const kShownBack = "#000000";
const char* const kEditText = "#ffffff";
const char* const kEditBack = "#666666";
const char* const kCueColumn = "#023e40";
const char* const kPlainColumn = "#000000";
const char* const kCrosspointOn = "#13b5b1";

bool isHalfRate(int rate)
{
    // Any value above 3 takes the reduced layout; 0, which is read when there is no memory, takes
    // the full one.
    return rate > 3;
}

// The name a source goes by while its label is empty.
QString defaultSourceLabel(int item, int s)
{
    // For example, the monitor label item with s = 2 gives "Monitor Source 3"; any other item
    // gives the cue form.
    return (item == SMD_MonMtrxMainMonSourceSourceLabel ? QStringLiteral("Monitor Source %1")
                                                        : QStringLiteral("Cue Source %1"))
        .arg(s + 1);
}

} // namespace

MonitorMatrixView::MonitorMatrixView(EditorWindow* window, IMemAPI* memAPI)
    : EditorView(window, memAPI)
    , m_ui(new Ui::MonitorMatrixView)
    , m_window(window)
{
    m_ui->setupUi(this);
    // One validator owned by the view is shared by every source label editor.
    m_nameValidator = newMatrixNameValidator(this);
    QWidget* contents = m_ui->m_pScrollMatrixArea;
    // This equals the full layout that applySampleRate computes: 36 columns × 25 + 405 = 1305 wide
    // and 40 rows × 17 − 1 = 679 tall. The size stays as set here if applySampleRate finds the
    // rate unchanged.
    contents->resize(1305, 679);

    // Behind the row trims, from below the first row to the end of row 40:
    // the wheel between two trims must not scroll the rows.
    auto* noWheel = new NoWheelScroll(contents);
    // Covers the trim column (x 353, 49 wide), matching the row trims.
    noWheel->setGeometry(353, 16, 49, 664);

    m_inWidgets.reserve(kInputs);
    for (int r = 0; r < kInputs; ++r) {
        // Row r sits at y = kPitchY × r, so it lines up with grid row r.
        auto* row = new MatrixInWidget(r, QRect(0, kPitchY * r, kRowWidth, kRowHeight), contents, memAPI);
        m_inWidgets.append(row);
        // Lets eventFilter see right presses and releases on each input row's source button.
        row->installEventFilter(this);
    }
    m_chStripWidgets.reserve(kStrips);
    for (int k = 0; k < kStrips; ++k)
        m_chStripWidgets.append(new MatrixChStripWidget(
            k, QRect(0, kPitchY * (kInputs + k), kRowWidth, kRowHeight), contents, memAPI));
    m_outWidgets.reserve(kColumns);
    for (int c = 0; c < kColumns; ++c)
        m_outWidgets.append(new MatrixOutWidget(
            c, QRect(kHeaderX + kPitchX * c, kHeaderY, kHeaderWidth, kHeaderHeight), this, memAPI));

    // The grid has one row per input and strip and one column per header, starting just right of
    // the row trims.
    m_matrix = new MatrixController(QPoint(kGridX, 0), kInputs + kStrips, kColumns, contents, window, memAPI);
    m_matrix->kind = 0;
    m_matrix->onItem = SMD_MonMtrxMatrxinOn;
    m_matrix->levelItem = SMD_MonMtrxMatrxinMixLevel;
    m_matrix->stripOnItem = SMD_MonMtrxStripMixOn;
    m_matrix->stripLevelItem = SMD_MonMtrxStripMixLevel;
    m_matrix->stripSelectItem = SMD_MonMtrxStripSelectLRMono;
    // The same colour is passed for both crosspoint states.
    m_matrix->setCrosspointColors(QColor(kCrosspointOn), QColor(kCrosspointOn));
    m_matrix->rangeSelectEnabled = true;
    m_matrix->menusEnabled = true;
    // Tells the grid how many of its trailing rows are strips, which use the strip items set
    // above.
    m_matrix->stripRows = kStrips;
    // Worker-thread crosspoint notifications repaint through this instead of queuing a call per
    // change.
    m_gridRepaint.reset(new CoalescedRepaint(m_matrix));

    // The row highlight covers the full contents height; the column highlight sits on the view
    // like the headers.
    m_rowHighlight = new MatrixHighlight(Qt::Vertical, QRect(0, 0, kRowWidth, 679), contents);
    m_columnHighlight = new MatrixHighlight(
        Qt::Horizontal, QRect(kHeaderX, kHeaderY, kPitchX * kColumns - 1, kHeaderHeight), this);

    connect(m_matrix, &MatrixController::selectMatrixInRange, this, &MonitorMatrixView::selectIn);
    connect(m_matrix, &MatrixController::selectMatrixOutRange, this, &MonitorMatrixView::selectOut);

    // Runs before the observers and the label layout, and caches m_sampleRate, which visibleInputs
    // reads.
    applySampleRate();

    if (m_pMemAPI != nullptr) {
        m_pMemAPI->addObserver(this, SMD_DevFsInfo, 0, 0);
        m_pMemAPI->addObserver(this, SMD_MonMtrxMainMonOutFormat, 0, 0);
    }

    for (int s = 0; s < kSources; ++s) {
        // Each source gets a monitor block and a cue block, all created hidden; layoutSourceLabels
        // shows those whose format has rows.
        m_monitorLabelEdits.append(createSourceLabelEdit());
        m_monitorTypeLabels.append(createSourceTypeLabel(tr("Monitor")));
        m_monitorNumberLabels.append(createSourceNumberLabel(s));
        m_cueLabelEdits.append(createSourceLabelEdit());
        m_cueTypeLabels.append(createSourceTypeLabel(tr("Cue")));
        m_cueNumberLabels.append(createSourceNumberLabel(s));
    }
    layoutSourceLabels();

    // A direct call sets the grid's main output channel count and the output names once, before
    // any notification arrives.
    updateValue(SMD_MonMtrxMainMonOutFormat, 0, 0);
    // Connected before the observers are registered, so a worker-thread notification always has a
    // receiver.
    connect(this, &MonitorMatrixView::_updateValue, this, &MonitorMatrixView::updateValue, Qt::QueuedConnection);
    registerObservers(true);

    for (MatrixInWidget* row : qAsConst(m_inWidgets))
        row->setSourceInfo(QStringLiteral("---"), 0);

    using Slot = void (MonitorMatrixView::*)();
    // Slot s carries index s, so each editor reports its own source to changedSourceLabel.
    static const Slot monitorSlots[kSources] = {
        &MonitorMatrixView::changedMonitorSourceLabel1, &MonitorMatrixView::changedMonitorSourceLabel2,
        &MonitorMatrixView::changedMonitorSourceLabel3, &MonitorMatrixView::changedMonitorSourceLabel4,
        &MonitorMatrixView::changedMonitorSourceLabel5, &MonitorMatrixView::changedMonitorSourceLabel6,
        &MonitorMatrixView::changedMonitorSourceLabel7, &MonitorMatrixView::changedMonitorSourceLabel8};
    static const Slot cueSlots[kSources] = {
        &MonitorMatrixView::changedCueSourceLabel1, &MonitorMatrixView::changedCueSourceLabel2,
        &MonitorMatrixView::changedCueSourceLabel3, &MonitorMatrixView::changedCueSourceLabel4,
        &MonitorMatrixView::changedCueSourceLabel5, &MonitorMatrixView::changedCueSourceLabel6,
        &MonitorMatrixView::changedCueSourceLabel7, &MonitorMatrixView::changedCueSourceLabel8};
    for (int s = 0; s < kSources; ++s) {
        connect(m_monitorLabelEdits[s], &MultiLineTextEditController::valueUpdated, this, monitorSlots[s]);
        connect(m_cueLabelEdits[s], &MultiLineTextEditController::valueUpdated, this, cueSlots[s]);
    }

    if (m_window != nullptr)
        connect(m_window, &EditorWindow::interrupted, this, &MonitorMatrixView::cancelMultiSelect);

    // The handlers test m_selection for null, because it is created last.
    m_selection.reset(new MatrixRangeSelection(contents, kFirstSourceButton));
}

MonitorMatrixView::~MonitorMatrixView()
{
    // Removes everything the constructor registered, in reverse order.
    registerObservers(false);
    if (m_pMemAPI != nullptr) {
        m_pMemAPI->removeObserver(this, SMD_MonMtrxMainMonOutFormat, 0, 0);
        m_pMemAPI->removeObserver(this, SMD_DevFsInfo, 0, 0);
    }
}

QScrollArea* MonitorMatrixView::scrollArea() const
{
    return m_ui->m_pScrollMatrix;
}

QWidget* MonitorMatrixView::scrollContents() const
{
    return m_ui->m_pScrollMatrixArea;
}

QWidget* MonitorMatrixView::createSelectionLine(QWidget* parent, const QRect& geometry)
{
    return MatrixRangeSelection::createSelectionLine(parent, geometry);
}

int MonitorMatrixView::visibleInputs() const
{
    // Uses the cached rate, not the live item, so it matches the rows applySampleRate last laid
    // out.
    return isHalfRate(m_sampleRate) ? 16 : kInputs;
}

// ---------------------------------------------------------------------------
// Observation

void MonitorMatrixView::registerObservers(bool add)
{
    if (m_pMemAPI == nullptr)
        return;
    // One lambda serves both adding and removing, which keeps the two registration sets identical.
    auto reg = [this, add](int item, int x, int y) {
        if (add)
            m_pMemAPI->addObserver(this, item, x, y);
        else
            m_pMemAPI->removeObserver(this, item, x, y);
    };
    // Registers the on and level items for every bus of each input, plus the output label at the
    // same X. updateValue bounds-checks that X against the header count.
    for (int x = 0; x < kInputs; ++x) {
        for (int y = 0; y < kBuses; ++y) {
            reg(SMD_MonMtrxMatrxinOn, x, y);
            reg(SMD_MonMtrxMatrxinMixLevel, x, y);
        }
        reg(SMD_MonMtrxOutLabel, x, 0);
    }
    for (int x = 0; x < kSources; ++x) {
        for (int item : std::initializer_list<int>{SMD_MonMtrxMainMonSourceFormat, SMD_MonMtrxCueSourceFormat,
                                                   SMD_MonMtrxMainMonSourceSourceLabel, SMD_MonMtrxCueSourceLabel,
                                                   SMD_MonMtrxCueOutFormat, SMD_MonMtrxSlsOutFormat,
                                                   SMD_MonMtrxCueSourceSel, SMD_MonMtrxHpCueSourceSel})
            reg(item, x, 0);
        for (int y = 0; y < kBuses; ++y) {
            reg(SMD_MonMtrxStripMixOn, x, y);
            reg(SMD_MonMtrxStripMixLevel, x, y);
        }
    }
}

void MonitorMatrixView::requestGridRepaint()
{
    m_gridRepaint->request();
}

void MonitorMatrixView::updateValue(int address, int addressX, int addressY)
{
    // On a worker thread, crosspoint changes only request a coalesced repaint. Everything else is
    // queued back to this method on the view's thread.
    if (QThread::currentThread() != thread()) {
        switch (address) {
        case SMD_MonMtrxMatrxinMixLevel:
        case SMD_MonMtrxMatrxinOn:
        case SMD_MonMtrxStripMixLevel:
        case SMD_MonMtrxStripMixOn:
            requestGridRepaint();
            break;
        default:
            emit _updateValue(address, addressX, addressY);
            break;
        }
        return;
    }
    switch (address) {
    case SMD_MonMtrxMainMonSourceSourceLabel:
    case SMD_MonMtrxCueSourceLabel:
        // Refreshes only the edited source's block.
        refreshSourceLabel(address, addressX);
        break;
    case SMD_MonMtrxMainMonSourceFormat:
        // A monitor source format changes both the label layout and the grid; a cue source format
        // below changes only the layout.
        layoutSourceLabels();
        m_matrix->update();
        break;
    case SMD_MonMtrxCueSourceFormat:
        layoutSourceLabels();
        break;
    case SMD_MonMtrxMatrxinMixLevel:
    case SMD_MonMtrxMatrxinOn:
    case SMD_MonMtrxStripMixLevel:
    case SMD_MonMtrxStripMixOn:
        m_matrix->update();
        break;
    case SMD_MonMtrxMainMonOutFormat:
        m_matrix->mainOutputChannels =
            m_pMemAPI != nullptr ? m_pMemAPI->getValue(SMD_MonMtrxMainMonOutFormat, 0, 0) : 0;
        m_matrix->update();
        refreshOutputNames();
        break;
    case SMD_MonMtrxCueOutFormat:
    case SMD_MonMtrxSlsOutFormat:
        refreshOutputNames();
        break;
    case SMD_MonMtrxCueSourceSel:
    case SMD_MonMtrxHpCueSourceSel: {
        bool selected = false;
        // Stops at the first selected source: any selection makes the flag true.
        for (int x = 0; x < kSources && !selected && m_pMemAPI != nullptr; ++x)
            selected = m_pMemAPI->getValue(address, x, 0) != 0;
        if (address == SMD_MonMtrxCueSourceSel)
            m_matrix->cueActive = selected;
        else
            m_matrix->headphoneCueActive = selected;
        m_matrix->update();
        updateCueOutputColors();
        break;
    }
    case SMD_MonMtrxOutLabel:
        // Labels are observed for each input index, which may not map to a header, hence the
        // bounds check.
        if (addressX >= 0 && addressX < m_outWidgets.size())
            m_outWidgets[addressX]->refreshName();
        break;
    case SMD_DevFsInfo:
        // The selection is cancelled first because the rows it covers may be hidden by the new
        // layout.
        cancelMultiSelect();
        applySampleRate();
        refreshOutputNames();
        layoutSourceLabels();
        updateCueOutputColors();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Layout by sample rate, names and colours

void MonitorMatrixView::applySampleRate()
{
    // Without memory the rate reads as 0. An unchanged rate returns at once, so repeated
    // notifications do not lay the view out again.
    const int v = m_pMemAPI != nullptr ? m_pMemAPI->getValue(SMD_DevFsInfo, 0, 0) : 0;
    if (v == m_sampleRate)
        return;
    m_sampleRate = v;
    const int n = isHalfRate(v) ? 16 : kInputs;
    const int s = isHalfRate(v) ? 4 : kStrips;
    // For example, at the reduced rate n = 16, s = 4 and there are 20 columns. At a 25 × 17 pitch
    // that gives contents 20 × 25 + 405 = 905 wide and 20 × 17 − 1 = 339 tall.
    const int columns = n + 4;

    m_ui->m_pScrollMatrixArea->resize(kPitchX * columns + 405, kPitchY * (n + s) - 1);
    for (int r = 0; r < kInputs; ++r) {
        // Hidden rows keep their widgets; only the rows left visible refresh their caption.
        m_inWidgets[r]->setVisible(r < n);
        if (r < n)
            m_inWidgets[r]->refreshSourceCaption();
    }
    for (int k = 0; k < kStrips; ++k) {
        m_chStripWidgets[k]->setVisible(k < s);
        if (k < s)
            m_chStripWidgets[k]->move(0, kPitchY * (n + k));
    }
    for (int c = 0; c < MatrixOutWidget::kOutputs; ++c)
        m_outWidgets[c]->setVisible(c < n);
    for (int j = 0; j < 4; ++j) {
        MatrixOutWidget* pair = m_outWidgets[MatrixOutWidget::kOutputs + j];
        // The pair columns move directly after the visible outputs. With n = 16 they go to
        // positions 16 to 19.
        pair->move(kHeaderX + kPitchX * (n + j), kHeaderY);
        pair->setNumber(n + j);
    }
    // The grid is resized last, to the same rows and columns as the headers.
    m_matrix->setMatrixSize(n + s, columns);
}

void MonitorMatrixView::refreshOutputNames()
{
    // Reads the live rate rather than the cached one. Output headers beyond n are not refreshed.
    const int rate = m_pMemAPI != nullptr ? m_pMemAPI->getValue(SMD_DevFsInfo, 0, 0) : 0;
    const int n = isHalfRate(rate) ? 16 : kInputs;
    for (int c = 0; c < n; ++c)
        m_outWidgets[c]->refreshName();
}

void MonitorMatrixView::updateCueOutputColors()
{
    int a = 0;
    int b = 0;
    // Uses the cue output format of the selected cue sources for both the cue and the headphone
    // cue flags. A later selected source overwrites an earlier one, and the loop stops once both
    // are non-zero.
    for (int s = 0; s < kSources && m_pMemAPI != nullptr; ++s) {
        if (m_pMemAPI->getValue(SMD_MonMtrxCueSourceSel, s, 0) != 0)
            a = m_pMemAPI->getValue(SMD_MonMtrxCueOutFormat, s, 0);
        if (m_pMemAPI->getValue(SMD_MonMtrxHpCueSourceSel, s, 0) != 0)
            b = m_pMemAPI->getValue(SMD_MonMtrxCueOutFormat, s, 0);
        if (a != 0 && b != 0)
            break;
    }
    const QString cue = QLatin1String(a != 0 ? kCueColumn : kPlainColumn);
    const QString headphone = QLatin1String(b != 0 ? kCueColumn : kPlainColumn);
    // Output columns 0 and 1 take the cue colour.
    m_outWidgets[0]->setLabelBackground(cue);
    m_outWidgets[1]->setLabelBackground(cue);
    // Indices 34 and 35 are the Headphone pair under the kind mapping of MatrixOutWidget.
    m_outWidgets[34]->setLabelBackground(headphone);
    m_outWidgets[35]->setLabelBackground(headphone);
}

// ---------------------------------------------------------------------------
// Source label blocks

MonitorMatrixView::LabelBlocks MonitorMatrixView::blocksOf(int labelItem)
{
    // Any item other than the monitor label maps to the cue blocks.
    if (labelItem == SMD_MonMtrxMainMonSourceSourceLabel)
        return {SMD_MonMtrxMainMonSourceSourceLabel, SMD_MonMtrxMainMonSourceFormat, &m_monitorLabelEdits,
                &m_monitorTypeLabels, &m_monitorNumberLabels};
    return {SMD_MonMtrxCueSourceLabel, SMD_MonMtrxCueSourceFormat, &m_cueLabelEdits, &m_cueTypeLabels,
            &m_cueNumberLabels};
}

MultiLineTextEditController* MonitorMatrixView::createSourceLabelEdit()
{
    auto* edit = new MultiLineTextEditController(m_ui->m_pScrollMatrixArea);
    // Covers the label column of the input rows (x 224, 128 wide); layoutSourceBlock sets the real
    // y and height.
    edit->setGeometry(224, 0, 128, kRowHeight);
    edit->setSingleLine(true);
    edit->setEditHeight(kLabelEditHeight);
    // The shared validator stays with the view rather than with the editor.
    edit->setValidator(m_nameValidator);
    edit->setAutoFillBackground(true);
    AbstractMatrixModule::setTextColors(edit, QLatin1String(kEditText), QLatin1String(kEditBack));
    AbstractMatrixModule::setSmallFont(edit);
    edit->hide();
    return edit;
}

TextLabelController* MonitorMatrixView::createSourceTypeLabel(const QString& text)
{
    auto* label = new TextLabelController(m_ui->m_pScrollMatrixArea);
    label->setGeometry(149, 0, 49, kRowHeight);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setAutoFillBackground(true);
    label->setString(text);
    AbstractMatrixModule::setTextColors(label, QLatin1String(kShownText), QLatin1String(kShownBack));
    AbstractMatrixModule::setSmallFont(label);
    label->hide();
    return label;
}

QLabel* MonitorMatrixView::createSourceNumberLabel(int s)
{
    auto* label = new QLabel(m_ui->m_pScrollMatrixArea);
    label->setGeometry(199, 0, 24, kRowHeight);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setAutoFillBackground(true);
    label->setText(QString::number(s + 1));
    AbstractMatrixModule::setTextColors(label, QLatin1String(kShownText), QLatin1String(kShownBack));
    AbstractMatrixModule::setSmallFont(label);
    label->hide();
    return label;
}

void MonitorMatrixView::layoutSourceLabels()
{
    // The y position runs on across both kinds: all monitor blocks first, then the cue blocks,
    // each taking as many rows as its source format gives. For example, a first monitor source
    // with format 2 takes y 0–33, and the next block starts at 34.
    int y = 0;
    for (int labelItem : {SMD_MonMtrxMainMonSourceSourceLabel, SMD_MonMtrxCueSourceLabel}) {
        const LabelBlocks blocks = blocksOf(labelItem);
        for (int s = 0; s < kSources; ++s) {
            const int rows = m_pMemAPI != nullptr ? m_pMemAPI->getValue(blocks.formatItem, s, 0) : 0;
            y = layoutSourceBlock(blocks, s, rows, y);
        }
    }
}

int MonitorMatrixView::layoutSourceBlock(const LabelBlocks& blocks, int s, int rows, int y)
{
    MultiLineTextEditController* edit = (*blocks.edits)[s];
    TextLabelController* type = (*blocks.types)[s];
    QLabel* number = (*blocks.numbers)[s];
    // A source with no rows hides its block and leaves y unchanged, so the next block takes its
    // place.
    if (rows <= 0) {
        edit->hide();
        type->hide();
        number->hide();
        return y;
    }
    // Shows all three parts if any is hidden, so a partly hidden block is made whole again.
    if (edit->isHidden() || type->isHidden() || number->isHidden()) {
        type->show();
        number->show();
        edit->show();
    }
    // The block spans its rows less the final gap: 2 rows give 33 pixels.
    const int h = kPitchY * rows - 1;
    type->setGeometry(149, y, 49, h);
    number->setGeometry(199, y, 24, h);
    edit->setGeometry(224, y, 128, h);
    // The editing height is at least 46: one row (16) gives 46, four rows (67) give 67.
    edit->setEditHeight(std::max(h, kLabelEditHeight));
    // Refreshed after showing, so the check in refreshSourceLabel sees the editor as visible.
    refreshSourceLabel(blocks.labelItem, s);
    return y + kPitchY * rows;
}

void MonitorMatrixView::refreshSourceLabel(int item, int s)
{
    if (s < 0 || s >= kSources || (item != SMD_MonMtrxMainMonSourceSourceLabel && item != SMD_MonMtrxCueSourceLabel))
        return;
    MultiLineTextEditController* edit = (*blocksOf(item).edits)[s];
    const std::string stored = m_pMemAPI != nullptr ? m_pMemAPI->getString(item, s, 0) : std::string();
    // A string whose first byte is NUL also counts as empty.
    const bool empty = stored.empty() || stored[0] == '\0';
    const QString text = empty ? defaultSourceLabel(item, s) : QString::fromLocal8Bit(stored.c_str());
    const bool changed = edit->string() != text;
    // While the counter is raised, changedSourceLabel ignores the update that setString reports. A
    // counter allows nested refreshes.
    ++m_refreshingLabel;
    edit->setString(text);
    --m_refreshingLabel;
    // A label emptied while the view is shown takes the default name in the
    // item as well; any other stored text stays exactly as it is.
    if (empty && changed && edit->isVisible())
        storeSourceLabel(item, s, text, true);
}

void MonitorMatrixView::storeSourceLabel(int item, int s, const QString& text, bool store)
{
    QByteArray bytes = text.toUtf8();
    // Empty text is replaced by the source's default name before it is stored.
    if (bytes.isEmpty())
        bytes = defaultSourceLabel(item, s).toUtf8();
    if (!store || m_pMemAPI == nullptr)
        return;
    // When the item refuses the string, the editor is refreshed so it shows what the item holds.
    if (!m_pMemAPI->setString(item, s, 0, bytes.toStdString()))
        // Refused: the editor shows again what the item holds.
        refreshSourceLabel(item, s);
}

void MonitorMatrixView::changedSourceLabel(int item, int s)
{
    MultiLineTextEditController* edit = (*blocksOf(item).edits)[s];
    // Hidden editors and updates made by refreshSourceLabel are not written back.
    if (!edit->isVisible() || m_refreshingLabel > 0)
        return;
    storeSourceLabel(item, s, edit->string(), true);
}

void MonitorMatrixView::changedMonitorSourceLabel1() { changedSourceLabel(SMD_MonMtrxMainMonSourceSourceLabel, 0); }
void MonitorMatrixView::changedMonitorSourceLabel2() { changedSourceLabel(SMD_MonMtrxMainMonSourceSourceLabel, 1); }
void MonitorMatrixView::changedMonitorSourceLabel3() { changedSourceLabel(SMD_MonMtrxMainMonSourceSourceLabel, 2); }
void MonitorMatrixView::changedMonitorSourceLabel4() { changedSourceLabel(SMD_MonMtrxMainMonSourceSourceLabel, 3); }
void MonitorMatrixView::changedMonitorSourceLabel5() { changedSourceLabel(SMD_MonMtrxMainMonSourceSourceLabel, 4); }
void MonitorMatrixView::changedMonitorSourceLabel6() { changedSourceLabel(SMD_MonMtrxMainMonSourceSourceLabel, 5); }
void MonitorMatrixView::changedMonitorSourceLabel7() { changedSourceLabel(SMD_MonMtrxMainMonSourceSourceLabel, 6); }
void MonitorMatrixView::changedMonitorSourceLabel8() { changedSourceLabel(SMD_MonMtrxMainMonSourceSourceLabel, 7); }
void MonitorMatrixView::changedCueSourceLabel1() { changedSourceLabel(SMD_MonMtrxCueSourceLabel, 0); }
void MonitorMatrixView::changedCueSourceLabel2() { changedSourceLabel(SMD_MonMtrxCueSourceLabel, 1); }
void MonitorMatrixView::changedCueSourceLabel3() { changedSourceLabel(SMD_MonMtrxCueSourceLabel, 2); }
void MonitorMatrixView::changedCueSourceLabel4() { changedSourceLabel(SMD_MonMtrxCueSourceLabel, 3); }
void MonitorMatrixView::changedCueSourceLabel5() { changedSourceLabel(SMD_MonMtrxCueSourceLabel, 4); }
void MonitorMatrixView::changedCueSourceLabel6() { changedSourceLabel(SMD_MonMtrxCueSourceLabel, 5); }
void MonitorMatrixView::changedCueSourceLabel7() { changedSourceLabel(SMD_MonMtrxCueSourceLabel, 6); }
void MonitorMatrixView::changedCueSourceLabel8() { changedSourceLabel(SMD_MonMtrxCueSourceLabel, 7); }

// ---------------------------------------------------------------------------
// Highlights

void MonitorMatrixView::selectIn(int top, int bottom, int alpha)
{
    // Passes the grid's row range on to the row highlight.
    m_rowHighlight->select(top, bottom, alpha);
}

void MonitorMatrixView::selectOut(int left, int right, int alpha)
{
    m_columnHighlight->select(left, right, alpha);
}

// ---------------------------------------------------------------------------
// Range selection over the source buttons

bool MonitorMatrixView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        int first = 0;
        int last = 0;
        // A right release with a valid range opens one source menu for rows first to last,
        // anchored at the first row's button. For example, rows 3 to 6 give a count of 4 at row 3.
        if (m_selection && mouse->button() == Qt::RightButton && m_selection->range(&first, &last)) {
            // The frame stays while the menu is open, showing what it applies to.
            selectMonitorMatrixInRangeSource(this, first, last - first + 1, m_inWidgets[first]->sourceButton(),
                                             m_pMemAPI);
            cancelMultiSelect();
        }
        break;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a right press without the left button held can arm a selection.
        if (mouse->button() != Qt::RightButton || (mouse->buttons() & Qt::LeftButton))
            break;
        // Gives -1 when the watched object is not an input row, which the test below rejects.
        const int row = m_inWidgets.indexOf(qobject_cast<MatrixInWidget*>(watched));
        const int x = mouse->pos().x();
        // The press must fall within the source button's x span of the row.
        if (m_selection && row >= 0 && x >= kFirstSourceButton.left() && x <= kFirstSourceButton.right())
            m_selection->arm(row);
        break;
    }
    default:
        break;
    }
    // Events are always passed on, never consumed here.
    return EditorView::eventFilter(watched, event);
}

int MonitorMatrixView::inputRowAt(QMouseEvent* event) const
{
    QWidget* contents = m_ui->m_pScrollMatrixArea;
    // Rows scrolled out of sight are not under the pointer.
    if (!m_ui->m_pScrollMatrix->geometry().contains(event->pos()))
        return -1;
    const QPoint p = contents->mapFrom(this, event->pos());
    // Accepts x from left to right inclusive, which is 20 to 147 for the source button.
    if (p.x() <= kFirstSourceButton.left() - 1 || p.x() >= kFirstSourceButton.right() + 1)
        return -1;
    // Only the rows shown at the current rate can be hit.
    const int n = visibleInputs();
    for (int i = 0; i < n; ++i) {
        // The gap below a row counts as that row.
        if (m_inWidgets[i]->geometry().adjusted(0, 0, 0, 1).contains(p))
            return i;
    }
    return -1;
}

void MonitorMatrixView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_selection || !m_selection->isArmed()) {
        EditorView::mouseMoveEvent(event);
        return;
    }
    // Leaving the source column hides the frame but keeps the selection armed, so coming back
    // resumes it.
    if (inputRowAt(event) < 0) {
        m_selection->hideFrame();
        qCDebug(lcMonitorMatrixSelect, "mouseMoveEvent( hide )");
        return;
    }
    updateSelectionFrame(event);
}

void MonitorMatrixView::updateSelectionFrame(QMouseEvent* event)
{
    if (!m_selection || !m_selection->isArmed())
        return;
    // Passes the row under the pointer to the selection.
    m_selection->track(inputRowAt(event));
}

void MonitorMatrixView::hideSelectionFrame()
{
    if (m_selection)
        m_selection->hideFrame();
}

void MonitorMatrixView::mouseReleaseEvent(QMouseEvent* event)
{
    // Any release that reaches the view ends the selection. Right releases on input rows are
    // handled first in eventFilter.
    cancelMultiSelect();
    EditorView::mouseReleaseEvent(event);
}

void MonitorMatrixView::cancelMultiSelect()
{
    if (m_selection)
        m_selection->cancel();
}
