#include "Settings/SpeakerMatrixSettingsTab.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QThread>

#include <algorithm>

#include "Controls/AbstractMenuModule.h"
#include "Controls/ColorPushButtonController.h"
#include "Controls/PullDownButtonController.h"
#include "Controls/TextLabelController.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "Settings/FormatPageSupport.h"
#include "ui_SpeakerMatrixSettingsTab.h"

namespace {

constexpr int kInputs = SMD_SPEAKER_MATRIX_IN_COUNT;
constexpr int kSets = SMD_SPEAKER_SET_COUNT;
constexpr int kPitch = 17;

// Channel types of item 126.
constexpr int kNoType = 0;
constexpr int kMonitor = 1;
constexpr int kLfe = 2;
// Process type FIR (item 129), under which the change to IIR is in use.
constexpr int kFir = 1;

// Channel counts a group of speaker sets may hold together.
constexpr int kWithoutMatrix = 6;
constexpr int kMatrixFull = 32;
constexpr int kMatrixHalf = 16;
// Sample-rate indexes above this one halve the matrix.
constexpr int kLastFullRate = 3;

const char* const kChannelTypeNames[] = {"---", "Monitor", "LFE"};
const char* const kProcessTypeNames[] = {"IIR", "FIR"};
const char* const kMonitorFilterNames[] = {"HPF", "LPF", "THRU"};
const char* const kLfeFilterNames[] = {"LPF", "THRU"};
const char* const kCutOffNames[] = {"80Hz", "120Hz"};
const char* const kHpfSlopeNames[] = {"12dB/Butt", "12dB/Link", "24dB/Butt", "24dB/Link"};
const char* const kLpfSlopeNames[] = {"24dB/Butt", "24dB/Link"};
const char* const kNone = "---";
const char* const kFixedCutOff = "80Hz";
const char* const kFixedSlope = "48dB/Butt";

template <size_t N>
QStringList names(const char* const (&texts)[N])
{
    QStringList list;
    for (const char* text : texts)
        list << SpeakerMatrixSettingsTab::tr(text);
    return list;
}

// The entries of a column's menu, for the item the range started on; none
// for an item the column does not offer.
QStringList menuEntries(int column, int address)
{
    switch (column) {
    case SpeakerMatrixSettingsTab::ChannelTypeColumn:
        return names(kChannelTypeNames);
    case SpeakerMatrixSettingsTab::ProcessTypeColumn:
        return names(kProcessTypeNames);
    case SpeakerMatrixSettingsTab::FilterColumn:
        if (address == SMD_SpProcMtrxInFilterType)
            return names(kMonitorFilterNames);
        if (address == SMD_SpProcMtrxInFilterTypeLfe)
            return names(kLfeFilterNames);
        return {};
    case SpeakerMatrixSettingsTab::CutOffColumn:
        return address == SMD_SpProcMtrxInFilterLpfFreq ? names(kCutOffNames) : QStringList();
    case SpeakerMatrixSettingsTab::SlopeColumn:
        if (address == SMD_SpProcMtrxInFilterHpfSlope)
            return names(kHpfSlopeNames);
        if (address == SMD_SpProcMtrxInFilterLpfSlope)
            return names(kLpfSlopeNames);
        return {};
    default:
        return {};
    }
}

// The columns whose cells of another item are greyed while a range runs down them.
bool greysOtherItems(int column)
{
    return column == SpeakerMatrixSettingsTab::FilterColumn || column == SpeakerMatrixSettingsTab::CutOffColumn
           || column == SpeakerMatrixSettingsTab::SlopeColumn;
}

// The Source cells' contents margins, which a form cannot carry for a plain
// widget: the text keeps 5 pixels from either side and its area reaches one
// pixel beyond the cell at top and bottom.
void setSourceMargins(const QList<TextLabelController*>& sources)
{
    for (TextLabelController* source : sources) {
        // Margins that respect the (empty) safe area would be clamped to zero.
        source->setAttribute(Qt::WA_ContentsMarginsRespectsSafeArea, false);
        source->setContentsMargins(5, -1, 5, -1);
    }
}

template <class T>
QList<T*> rowWidgets(QWidget* page, const char* suffix)
{
    QList<T*> list;
    for (int n = 1; n <= kInputs; ++n) {
        T* found = page->findChild<T*>(QStringLiteral("m_pSpeakerMatrix%1%2").arg(n).arg(QLatin1String(suffix)));
        Q_ASSERT(found != nullptr);
        list << found;
    }
    return list;
}

} // namespace

SpeakerMatrixSettingsTab::SpeakerMatrixSettingsTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI)
    : QWidget(parent)
    , m_pUi(new Ui_SpeakerMatrixSettingsTab)
    , m_pEditorWindow(window)
    , m_pMemAPI(memAPI)
{
    Ui_SpeakerMatrixSettingsTab& ui = *m_pUi;
    ui.setupUi(this);

    m_sourceLabels = rowWidgets<TextLabelController>(this, "Source");
    m_channelTypes = rowWidgets<PullDownButtonController>(this, "ChannelType");
    m_processTypes = rowWidgets<PullDownButtonController>(this, "ProcessType");
    m_changeToIIRBases = rowWidgets<QWidget>(this, "ChangeToIIRBase");
    m_changeToIIRButtons = rowWidgets<ColorPushButtonController>(this, "ChangeToIIRButton");
    m_filters = rowWidgets<PullDownButtonController>(this, "Filter");
    m_cutOffs = rowWidgets<PullDownButtonController>(this, "CutOff");
    m_slopes = rowWidgets<PullDownButtonController>(this, "Slope");
    m_speakerMatrixButtons = {ui.m_pSpeakerAllocationSpeakerAMatrixButton, ui.m_pSpeakerAllocationSpeakerBMatrixButton,
                              ui.m_pSpeakerAllocationSpeakerCMatrixButton, ui.m_pSpeakerAllocationSpeakerDMatrixButton};
    m_speakerFormats = {ui.m_pSpeakerAllocationSpeakerAFormat, ui.m_pSpeakerAllocationSpeakerBFormat,
                        ui.m_pSpeakerAllocationSpeakerCFormat, ui.m_pSpeakerAllocationSpeakerDFormat};
    setSourceMargins(m_sourceLabels);

    for (int row = 0; row < kInputs; ++row) {
        m_sourceLabels[row]->setString(AbstractMenuModule::patchSourceText(row, SMD_SpProcMtrxInInPatch, m_pMemAPI, 0));
        updateInputRow(row);
        for (PullDownButtonController* pullDown :
             {m_channelTypes[row], m_processTypes[row], m_filters[row], m_cutOffs[row], m_slopes[row]})
            pullDown->installEventFilter(this);
        if (m_pMemAPI != nullptr) {
            for (int item : {SMD_SpProcMtrxInInPatch, SMD_SpProcMtrxInType, SMD_SpProcMtrxInFilterMethod,
                             SMD_SpProcMtrxInFilterType, SMD_SpProcMtrxInFilterTypeLfe, SMD_SpProcMtrxInFilterLpfFreq})
                m_pMemAPI->addObserver(this, item, row, 0);
        }
    }

    // Lists and values before the change slots are connected: nothing here
    // counts as an edit.
    updateFormatLists();
    for (int set = 0; set < kSets; ++set) {
        mirrorMatrix(set, read(SMD_SpProcProcess, set));
        FormatPageSupport::mirror(m_speakerFormats[set], read(SMD_SpProcFormat, set), m_updatingLists);
        if (m_pMemAPI != nullptr) {
            m_pMemAPI->addObserver(this, SMD_SpProcProcess, set, 0);
            m_pMemAPI->addObserver(this, SMD_SpProcFormat, set, 0);
        }
    }
    if (m_pMemAPI != nullptr)
        m_pMemAPI->addObserver(this, SMD_DevFsInfo, 0, 0);

    using Slot = void (SpeakerMatrixSettingsTab::*)();
    const Slot matrixSlots[kSets] = {&SpeakerMatrixSettingsTab::updateSpeakerAllocationSpeakerAMatrix,
                                     &SpeakerMatrixSettingsTab::updateSpeakerAllocationSpeakerBMatrix,
                                     &SpeakerMatrixSettingsTab::updateSpeakerAllocationSpeakerCMatrix,
                                     &SpeakerMatrixSettingsTab::updateSpeakerAllocationSpeakerDMatrix};
    const Slot formatSlots[kSets] = {&SpeakerMatrixSettingsTab::updateSpeakerAllocationSpeakerAFormat,
                                     &SpeakerMatrixSettingsTab::updateSpeakerAllocationSpeakerBFormat,
                                     &SpeakerMatrixSettingsTab::updateSpeakerAllocationSpeakerCFormat,
                                     &SpeakerMatrixSettingsTab::updateSpeakerAllocationSpeakerDFormat};
    for (int set = 0; set < kSets; ++set)
        connect(m_speakerMatrixButtons[set], &PushButtonController::valueUpdated, this, matrixSlots[set]);
    for (int set = 0; set < kSets; ++set)
        connect(m_speakerFormats[set], &PushButtonController::valueUpdated, this, formatSlots[set]);
    if (m_pEditorWindow != nullptr) {
        connect(m_pEditorWindow, &EditorWindow::onlineChanged, this, &SpeakerMatrixSettingsTab::updateOnline);
        connect(m_pEditorWindow, &EditorWindow::interrupted, this, &SpeakerMatrixSettingsTab::cancelMultiSelect);
    }
    connect(this, &SpeakerMatrixSettingsTab::_updateValue, this, &SpeakerMatrixSettingsTab::updateValue,
            Qt::QueuedConnection);
}

SpeakerMatrixSettingsTab::~SpeakerMatrixSettingsTab()
{
    // First, so no worker thread reaches the page while it is torn down.
    if (m_pMemAPI == nullptr)
        return;
    for (int row = 0; row < kInputs; ++row) {
        for (int item : {SMD_SpProcMtrxInInPatch, SMD_SpProcMtrxInType, SMD_SpProcMtrxInFilterMethod,
                         SMD_SpProcMtrxInFilterType, SMD_SpProcMtrxInFilterTypeLfe, SMD_SpProcMtrxInFilterLpfFreq})
            m_pMemAPI->removeObserver(this, item, row, 0);
    }
    for (int set = 0; set < kSets; ++set) {
        m_pMemAPI->removeObserver(this, SMD_SpProcProcess, set, 0);
        m_pMemAPI->removeObserver(this, SMD_SpProcFormat, set, 0);
    }
    m_pMemAPI->removeObserver(this, SMD_DevFsInfo, 0, 0);
}

int SpeakerMatrixSettingsTab::read(int item, int x) const
{
    return m_pMemAPI != nullptr ? m_pMemAPI->getValue(item, x, 0) : 0;
}

// ---------------------------------------------------------------------------
// Changes of the memory

void SpeakerMatrixSettingsTab::updateValue(int address, int addressX, int addressY)
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, addressX, addressY);
        return;
    }
    const bool set = addressX >= 0 && addressX < kSets;
    switch (address) {
    case SMD_SpProcFormat:
        if (!set)
            return;
        updateFormatLists();
        FormatPageSupport::mirror(m_speakerFormats[addressX], read(SMD_SpProcFormat, addressX), m_updatingLists);
        return;
    case SMD_SpProcProcess:
        if (!set)
            return;
        updateFormatLists();
        mirrorMatrix(addressX, read(SMD_SpProcProcess, addressX));
        return;
    case SMD_SpProcMtrxInType:
    case SMD_SpProcMtrxInFilterMethod:
    case SMD_SpProcMtrxInFilterType:
    case SMD_SpProcMtrxInFilterTypeLfe:
    case SMD_SpProcMtrxInFilterLpfFreq:
        updateInputRow(addressX);
        return;
    case SMD_SpProcMtrxInInPatch:
        if (addressX >= 0 && addressX < kInputs)
            m_sourceLabels[addressX]->setString(
                AbstractMenuModule::patchSourceText(addressX, SMD_SpProcMtrxInInPatch, m_pMemAPI, 0));
        return;
    case SMD_DevFsInfo:
        cancelMultiSelect();
        m_pUi->m_pSpeakerMatrix17To32->setVisible(read(SMD_DevFsInfo, 0) <= kLastFullRate);
        updateFormatLists();
        return;
    default:
        return;
    }
}

void SpeakerMatrixSettingsTab::updateOnline()
{
    m_pUi->m_pSpeakerAllocation->setEnabled(m_pEditorWindow == nullptr || !m_pEditorWindow->isOnline());
}

// ---------------------------------------------------------------------------
// The input rows

void SpeakerMatrixSettingsTab::clearPullDown(PullDownButtonController* pullDown, bool normalLook, bool enabled)
{
    if (pullDown == nullptr)
        return;
    QPalette palette = pullDown->palette();
    pullDown->setAddress(-1);
    pullDown->setTextList(QStringList{tr(kNone)});
    if (normalLook) {
        pullDown->setEnabled(enabled);
        palette.setColor(QPalette::All, QPalette::Button, QColor(0x66, 0x66, 0x66));
        palette.setColor(QPalette::All, QPalette::ButtonText, QColor(0xff, 0xff, 0xff));
        palette.setColor(QPalette::Disabled, QPalette::Button, QColor(0x66, 0x66, 0x66));
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xcc, 0xcc, 0xcc));
    } else {
        pullDown->setEnabled(false);
        palette.setColor(QPalette::All, QPalette::Button, QColor(0x00, 0x00, 0x00));
        palette.setColor(QPalette::All, QPalette::ButtonText, QColor(0x99, 0x99, 0x99));
    }
    pullDown->setPalette(palette);
}

void SpeakerMatrixSettingsTab::updateInputRow(int row)
{
    if (row < 0 || row >= kInputs)
        return;
    const int type = read(SMD_SpProcMtrxInType, row);
    PullDownButtonController* processType = m_processTypes[row];
    QWidget* changeToIIRBase = m_changeToIIRBases[row];
    ColorPushButtonController* changeToIIR = m_changeToIIRButtons[row];
    PullDownButtonController* filter = m_filters[row];
    PullDownButtonController* cutOff = m_cutOffs[row];
    PullDownButtonController* slope = m_slopes[row];

    // A cell in use: bound to its item with the item's entries; greyed while a
    // range runs down its column for another item (never in the Process Type
    // column, passed as NoColumn).
    auto editable = [this](PullDownButtonController* pullDown, int column, int item, const QStringList& entries) {
        const bool greyed = column != NoColumn && m_multiSelectColumn == column && m_multiSelectAddress != item;
        clearPullDown(pullDown, !greyed, true);
        pullDown->setAddress(item);
        pullDown->setTextList(entries);
    };
    // A cell with one possible value: shown, never chosen; dark while a range
    // runs down its column.
    auto fixed = [this](PullDownButtonController* pullDown, int column, const char* text) {
        clearPullDown(pullDown, m_multiSelectColumn != column, false);
        pullDown->setTextList(QStringList{tr(text)});
    };
    auto blank = [](PullDownButtonController* pullDown) { clearPullDown(pullDown, false, false); };

    if (type == kNoType) {
        blank(processType);
        changeToIIRBase->setEnabled(false);
        changeToIIR->setEnabled(false);
        changeToIIR->setAddress(-1);
        blank(filter);
        blank(cutOff);
        blank(slope);
        return;
    }
    if (type != kMonitor && type != kLfe)
        return;

    editable(processType, NoColumn, SMD_SpProcMtrxInFilterMethod, names(kProcessTypeNames));
    const bool fir = read(SMD_SpProcMtrxInFilterMethod, row) == kFir;
    changeToIIRBase->setEnabled(fir);
    changeToIIR->setEnabled(fir);
    changeToIIR->setAddress(fir ? int(SMD_SpProcMtrxInFilterChangeIIR) : -1);

    if (type == kMonitor) {
        editable(filter, FilterColumn, SMD_SpProcMtrxInFilterType, names(kMonitorFilterNames));
        switch (read(SMD_SpProcMtrxInFilterType, row)) {
        case 0: // HPF
            fixed(cutOff, CutOffColumn, kFixedCutOff);
            editable(slope, SlopeColumn, SMD_SpProcMtrxInFilterHpfSlope, names(kHpfSlopeNames));
            break;
        case 1: // LPF
            fixed(cutOff, CutOffColumn, kFixedCutOff);
            editable(slope, SlopeColumn, SMD_SpProcMtrxInFilterLpfSlope, names(kLpfSlopeNames));
            break;
        default: // THRU
            blank(cutOff);
            blank(slope);
            break;
        }
        return;
    }

    editable(filter, FilterColumn, SMD_SpProcMtrxInFilterTypeLfe, names(kLfeFilterNames));
    if (read(SMD_SpProcMtrxInFilterTypeLfe, row) != 0) { // THRU
        blank(cutOff);
        blank(slope);
        return;
    }
    editable(cutOff, CutOffColumn, SMD_SpProcMtrxInFilterLpfFreq, names(kCutOffNames));
    switch (read(SMD_SpProcMtrxInFilterLpfFreq, row)) {
    case 0: // 80 Hz
        editable(slope, SlopeColumn, SMD_SpProcMtrxInFilterLpfSlope, names(kLpfSlopeNames));
        break;
    case 1: // 120 Hz
        fixed(slope, SlopeColumn, kFixedSlope);
        break;
    default:
        blank(slope);
        break;
    }
}

void SpeakerMatrixSettingsTab::updateAllInputRows()
{
    for (int row = 0; row < kInputs; ++row)
        updateInputRow(row);
}

// ---------------------------------------------------------------------------
// Range selection

const QList<PullDownButtonController*>* SpeakerMatrixSettingsTab::columnList(int column) const
{
    switch (column) {
    case ChannelTypeColumn:
        return &m_channelTypes;
    case ProcessTypeColumn:
        return &m_processTypes;
    case FilterColumn:
        return &m_filters;
    case CutOffColumn:
        return &m_cutOffs;
    case SlopeColumn:
        return &m_slopes;
    default:
        return nullptr;
    }
}

bool SpeakerMatrixSettingsTab::locate(QObject* watched, int* column, int* row) const
{
    auto* pullDown = qobject_cast<PullDownButtonController*>(watched);
    if (pullDown == nullptr)
        return false;
    for (int c = ChannelTypeColumn; c <= SlopeColumn; ++c) {
        const int index = columnList(c)->indexOf(pullDown);
        if (index >= 0) {
            *column = c;
            *row = index;
            return true;
        }
    }
    return false;
}

bool SpeakerMatrixSettingsTab::eventFilter(QObject* watched, QEvent* event)
{
    int column = NoColumn;
    int row = -1;
    if (!locate(watched, &column, &row))
        return QWidget::eventFilter(watched, event);
    auto* pullDown = static_cast<PullDownButtonController*>(watched);
    switch (event->type()) {
    case QEvent::ContextMenu:
        // A right press brings one here; the press belongs to the range, and
        // nothing above the grid may open a menu for it.
        event->accept();
        return true;
    case QEvent::MouseButtonPress:
        return rangePress(pullDown, column, row, static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
        return rangeMove(pullDown, static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        return rangeRelease(static_cast<QMouseEvent*>(event));
    default:
        return false;
    }
}

bool SpeakerMatrixSettingsTab::rangePress(PullDownButtonController* pullDown, int column, int row, QMouseEvent* event)
{
    if (event->button() != Qt::RightButton || (event->buttons() & Qt::LeftButton) != 0) {
        cancelMultiSelect();
        return false;
    }
    if (!pullDown->isEnabled())
        return false;
    setFocus(Qt::OtherFocusReason);
    const int previous = m_multiSelectColumn;
    m_multiSelectColumn = column;
    m_multiSelectStart = row;
    m_multiSelectEnd = -1;
    m_multiSelectAddress = pullDown->address();
    ++m_multiSelectSerial;
    update();
    // Greys the cells of other items in the new column, and gives those of a
    // replaced range their looks back.
    if (greysOtherItems(column) || greysOtherItems(previous))
        updateAllInputRows();
    return true;
}

bool SpeakerMatrixSettingsTab::rangeMove(PullDownButtonController* pullDown, QMouseEvent* event)
{
    if ((event->buttons() & Qt::RightButton) == 0 || m_multiSelectColumn == NoColumn)
        return false;
    // The pressed pull-down keeps the mouse while the button is held: find
    // the one under the pointer on the page.
    QWidget* under = childAt(pullDown->mapTo(this, event->pos()));
    const int end = columnList(m_multiSelectColumn)->indexOf(qobject_cast<PullDownButtonController*>(under));
    if (end != m_multiSelectEnd) {
        m_multiSelectEnd = end;
        update();
    }
    return true;
}

bool SpeakerMatrixSettingsTab::rangeRelease(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton || m_multiSelectColumn == NoColumn)
        return false;
    const int serial = m_multiSelectSerial;
    if (m_multiSelectStart >= 0 && m_multiSelectEnd >= 0 && m_multiSelectStart != m_multiSelectEnd) {
        const QPointer<SpeakerMatrixSettingsTab> self(this);
        applyRange(m_multiSelectColumn, std::min(m_multiSelectStart, m_multiSelectEnd),
                   std::max(m_multiSelectStart, m_multiSelectEnd), m_multiSelectAddress);
        // A range cancelled while its menu was open has been ended already.
        if (self.isNull() || serial != m_multiSelectSerial)
            return true;
    }
    endMultiSelect();
    return true;
}

void SpeakerMatrixSettingsTab::applyRange(int column, int lo, int hi, int address)
{
    const QList<PullDownButtonController*>& list = *columnList(column);
    if (greysOtherItems(column)) {
        // The menu opens at the first row that shows the item.
        while (lo < hi && list[lo]->address() != address)
            ++lo;
        while (lo < hi && list[hi]->address() != address)
            --hi;
    }
    const QStringList entries = menuEntries(column, address);
    if (entries.isEmpty())
        return;
    const int item = column == ChannelTypeColumn ? int(SMD_SpProcMtrxInType) : address;

    PullDownButtonController* anchor = list[lo];
    QPointer<QMenu> menu = new QMenu(this);
    menu->setFont(anchor->font());
    for (int i = 0; i < entries.size(); ++i)
        menu->addAction(entries.at(i))->setData(i);
    const QPointer<SpeakerMatrixSettingsTab> self(this);
    QAction* picked = menu->exec(anchor->mapToGlobal(QPoint(0, anchor->height())));
    if (self.isNull())
        return;
    const int chosen = picked != nullptr && !menu.isNull() ? picked->data().toInt() : -1;
    delete menu.data();
    // Column, rows and item are the ones the menu was opened for. A range
    // cancelled while the menu was open (the view left, the sample rate
    // changed) closed it without a choice; the window may still report the
    // menu's own closing as an interruption, after the choice was made.
    if (chosen < 0 || m_pMemAPI == nullptr)
        return;
    for (int row = lo; row <= hi; ++row) {
        // Rows of another kind, as they are now, keep their values.
        if (column != ChannelTypeColumn && list[row]->address() != address)
            continue;
        m_pMemAPI->setValue(item, row, 0, chosen);
    }
}

void SpeakerMatrixSettingsTab::endMultiSelect()
{
    const int column = m_multiSelectColumn;
    m_multiSelectColumn = NoColumn;
    m_multiSelectStart = -1;
    m_multiSelectEnd = -1;
    m_multiSelectAddress = -1;
    ++m_multiSelectSerial;
    update();
    if (greysOtherItems(column))
        updateAllInputRows();
}

void SpeakerMatrixSettingsTab::cancelMultiSelect()
{
    if (m_multiSelectColumn == NoColumn)
        return;
    endMultiSelect();
    // The menu of the range, when open, offers a choice for rows no longer selected.
    for (QMenu* menu : findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        if (menu->isVisible())
            menu->close();
}

QRect SpeakerMatrixSettingsTab::selectionFrame() const
{
    const QList<PullDownButtonController*>* list = columnList(m_multiSelectColumn);
    if (list == nullptr || m_multiSelectStart < 0 || m_multiSelectEnd < 0 || m_multiSelectStart == m_multiSelectEnd)
        return QRect();
    const int lo = std::min(m_multiSelectStart, m_multiSelectEnd);
    const int hi = std::max(m_multiSelectStart, m_multiSelectEnd);
    // Rows 17 to 32 continue the pitch of the first row in page coordinates.
    const QRect first = list->first()->geometry();
    return QRect(first.x() - 1, first.y() + kPitch * lo - 1, first.width() + 1,
                 kPitch * (hi - lo) + first.height() + 1);
}

void SpeakerMatrixSettingsTab::paintEvent(QPaintEvent*)
{
    const QRect frame = selectionFrame();
    if (frame.isNull())
        return;
    QPainter painter(this);
    painter.setPen(QPen(QColor(Qt::white), 1, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    // Drawn with a one-pixel pen, it runs through the gaps around the cells.
    painter.drawRects(&frame, 1);
}

// ---------------------------------------------------------------------------
// The speaker allocation

int SpeakerMatrixSettingsTab::capacity(int process) const
{
    if (process == 0)
        return kWithoutMatrix;
    return read(SMD_DevFsInfo, 0) > kLastFullRate ? kMatrixHalf : kMatrixFull;
}

void SpeakerMatrixSettingsTab::updateFormatLists()
{
    FormatPageSupport::Guard held(m_updatingLists);
    for (int set = 0; set < kSets; ++set) {
        // A value the shorter list cannot show is clamped to its last entry
        // here; the change slot it fires finds the guard and leaves the item
        // alone.
        m_speakerFormats[set]->setTextList(FormatPageSupport::countList(0, capacity(read(SMD_SpProcProcess, set))));
        // A list that grew again can show what a shorter one clamped.
        m_speakerFormats[set]->setValue(read(SMD_SpProcFormat, set));
    }
}

void SpeakerMatrixSettingsTab::mirrorMatrix(int speaker, int value)
{
    FormatPageSupport::Guard held(m_updatingLists);
    m_speakerMatrixButtons[speaker]->setValue(value);
}

void SpeakerMatrixSettingsTab::updateSpeakerAllocationFormat(int speaker)
{
    if (m_updatingLists || speaker < 0 || speaker >= kSets)
        return;
    PullDownButtonController* format = m_speakerFormats[speaker];
    const int value = format->value();
    const int old = read(SMD_SpProcFormat, speaker);
    if (value == old)
        return;
    if (value > 0) {
        const int group = read(SMD_SpProcProcess, speaker);
        int total = 0;
        for (int set = 0; set < kSets; ++set)
            if (read(SMD_SpProcProcess, set) == group)
                total += set == speaker ? value : read(SMD_SpProcFormat, set);
        if (total > capacity(group)) {
            // Putting it back is a mirror too: an old value beyond the list
            // shows clamped, and that must not count as a new pick.
            FormatPageSupport::mirror(format, old, m_updatingLists);
            FormatPageSupport::showChannelsExceeded(this);
            return;
        }
    }
    if (!FormatPageSupport::confirmSnapshotDeletion(this, m_pMemAPI)) {
        FormatPageSupport::mirror(format, read(SMD_SpProcFormat, speaker), m_updatingLists);
        return;
    }
    if (m_pMemAPI != nullptr)
        m_pMemAPI->setValue(SMD_SpProcFormat, speaker, 0, value);
    // Whatever the memory made of the write.
    FormatPageSupport::mirror(format, read(SMD_SpProcFormat, speaker), m_updatingLists);
}

void SpeakerMatrixSettingsTab::updateSpeakerAllocationMatrix(int speaker)
{
    if (m_updatingLists || speaker < 0 || speaker >= kSets)
        return;
    const int value = m_speakerMatrixButtons[speaker]->value();
    const int old = read(SMD_SpProcProcess, speaker);
    if (value == old)
        return;
    if (read(SMD_SpProcFormat, speaker) > 0) {
        // The set counts in the group it joins.
        int total = 0;
        for (int set = 0; set < kSets; ++set)
            if (set == speaker || read(SMD_SpProcProcess, set) == value)
                total += read(SMD_SpProcFormat, set);
        if (total > capacity(value)) {
            mirrorMatrix(speaker, old);
            FormatPageSupport::showChannelsExceeded(this);
            return;
        }
    }
    if (!FormatPageSupport::confirmSnapshotDeletion(this, m_pMemAPI)) {
        mirrorMatrix(speaker, read(SMD_SpProcProcess, speaker));
        return;
    }
    if (m_pMemAPI != nullptr)
        m_pMemAPI->setValue(SMD_SpProcProcess, speaker, 0, value);
    // The set's list for its new group, and whatever the memory made of the write.
    updateFormatLists();
    mirrorMatrix(speaker, read(SMD_SpProcProcess, speaker));
}
