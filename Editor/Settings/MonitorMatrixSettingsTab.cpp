/*
 * Shows the formats of the monitor matrix as pull-downs: eight monitor sources, eight cue sources,
 * the main monitor, eight cues and eight studio-speaker buses. Each pull-down mirrors one observed
 * memory item, and the sample-rate item is observed as well. Memory notifications reach
 * updateValue, which moves to the GUI thread and rewrites the matching pull-down while
 * m_updatingLists is held, so the mirror does not count as an edit. A pick by the user goes
 * through changeFormat: it checks the channel budget of its group against the sample rate's limit,
 * asks about snapshots, writes the item and then shows what memory kept. The whole page is
 * disabled while the window is online.
 */
#include "Settings/MonitorMatrixSettingsTab.h"

#include <QThread>

#include "Controls/PullDownButtonController.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "Settings/FormatPageSupport.h"
#include "ui_MonitorMatrixSettingsTab.h"

namespace {

// Monitor sources, cue sources, cue and studio-speaker buses: eight rows each.
constexpr int kRows = SMD_MONITOR_SOURCE_COUNT;
// The loops index all four columns with one x, so the four row counts must be equal.
static_assert(SMD_CUE_COUNT == kRows && SMD_STUDIO_SPEAKER_COUNT == kRows, "one row count for every column");
// The main monitor is a stereo bus at least; the other formats may be 0, unused.
constexpr int kMainMonitorMinimum = 2;
// The channels one budget group may use: 32 at the lower sample-rate indexes and 16 at the higher
// ones.
constexpr int kFullLimit = 32;
constexpr int kHalfLimit = 16;
// Sample-rate indexes above this one halve the matrix.
constexpr int kLastFullRate = 3;

} // namespace

MonitorMatrixSettingsTab::MonitorMatrixSettingsTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI)
    : QWidget(parent)
    , m_pUi(new Ui_MonitorMatrixSettingsTab)
    , m_pEditorWindow(window)
    , m_pMemAPI(memAPI)
{
    Ui_MonitorMatrixSettingsTab& ui = *m_pUi;
    ui.setupUi(this);

    // Each column's pull-downs are kept in row order, so element x shows the item at column x.
    m_monitorSourceFormats = {ui.m_pMonitorSource1Format, ui.m_pMonitorSource2Format, ui.m_pMonitorSource3Format,
                              ui.m_pMonitorSource4Format, ui.m_pMonitorSource5Format, ui.m_pMonitorSource6Format,
                              ui.m_pMonitorSource7Format, ui.m_pMonitorSource8Format};
    m_cueSourceFormats = {ui.m_pCueSource1Format, ui.m_pCueSource2Format, ui.m_pCueSource3Format,
                          ui.m_pCueSource4Format, ui.m_pCueSource5Format, ui.m_pCueSource6Format,
                          ui.m_pCueSource7Format, ui.m_pCueSource8Format};
    m_cueFormats = {ui.m_pCue1Format, ui.m_pCue2Format, ui.m_pCue3Format, ui.m_pCue4Format,
                    ui.m_pCue5Format, ui.m_pCue6Format, ui.m_pCue7Format, ui.m_pCue8Format};
    m_slsFormats = {ui.m_pSls1Format, ui.m_pSls2Format, ui.m_pSls3Format, ui.m_pSls4Format,
                    ui.m_pSls5Format, ui.m_pSls6Format, ui.m_pSls7Format, ui.m_pSls8Format};

    // The lists are built first, so the first mirrors below land in lists sized for the current
    // sample rate.
    updateFormatLists();

    // Each pull-down shows its item before the page observes it; no change
    // slot is connected yet, so nothing here counts as an edit.
    auto observe = [this](int item, int x) {
        // Without a memory API nothing is observed, and every pull-down shows 0.
        if (m_pMemAPI != nullptr)
            m_pMemAPI->addObserver(this, item, x, 0);
    };
    for (int x = 0; x < kRows; ++x) {
        FormatPageSupport::mirror(m_monitorSourceFormats[x], read(SMD_MonMtrxMainMonSourceFormat, x),
                                  m_updatingLists);
        observe(SMD_MonMtrxMainMonSourceFormat, x);
    }
    for (int x = 0; x < kRows; ++x) {
        FormatPageSupport::mirror(m_cueSourceFormats[x], read(SMD_MonMtrxCueSourceFormat, x), m_updatingLists);
        observe(SMD_MonMtrxCueSourceFormat, x);
    }
    FormatPageSupport::mirror(ui.m_pMainMonitorFormat, read(SMD_MonMtrxMainMonOutFormat, 0), m_updatingLists);
    observe(SMD_MonMtrxMainMonOutFormat, 0);
    for (int x = 0; x < kRows; ++x) {
        FormatPageSupport::mirror(m_cueFormats[x], read(SMD_MonMtrxCueOutFormat, x), m_updatingLists);
        observe(SMD_MonMtrxCueOutFormat, x);
    }
    for (int x = 0; x < kRows; ++x) {
        FormatPageSupport::mirror(m_slsFormats[x], read(SMD_MonMtrxSlsOutFormat, x), m_updatingLists);
        observe(SMD_MonMtrxSlsOutFormat, x);
    }
    // The sample rate is observed but has no pull-down; its changes resize the lists.
    observe(SMD_DevFsInfo, 0);

    using Slot = void (MonitorMatrixSettingsTab::*)();
    // These tables map row x to its numbered slot and are connected in the same row order as the
    // pull-down lists.
    const Slot monitorSources[kRows] = {
        &MonitorMatrixSettingsTab::updateMonitorSource1Format, &MonitorMatrixSettingsTab::updateMonitorSource2Format,
        &MonitorMatrixSettingsTab::updateMonitorSource3Format, &MonitorMatrixSettingsTab::updateMonitorSource4Format,
        &MonitorMatrixSettingsTab::updateMonitorSource5Format, &MonitorMatrixSettingsTab::updateMonitorSource6Format,
        &MonitorMatrixSettingsTab::updateMonitorSource7Format, &MonitorMatrixSettingsTab::updateMonitorSource8Format};
    const Slot cueSources[kRows] = {
        &MonitorMatrixSettingsTab::updateCueSource1Format, &MonitorMatrixSettingsTab::updateCueSource2Format,
        &MonitorMatrixSettingsTab::updateCueSource3Format, &MonitorMatrixSettingsTab::updateCueSource4Format,
        &MonitorMatrixSettingsTab::updateCueSource5Format, &MonitorMatrixSettingsTab::updateCueSource6Format,
        &MonitorMatrixSettingsTab::updateCueSource7Format, &MonitorMatrixSettingsTab::updateCueSource8Format};
    const Slot cues[kRows] = {
        &MonitorMatrixSettingsTab::updateCue1Format, &MonitorMatrixSettingsTab::updateCue2Format,
        &MonitorMatrixSettingsTab::updateCue3Format, &MonitorMatrixSettingsTab::updateCue4Format,
        &MonitorMatrixSettingsTab::updateCue5Format, &MonitorMatrixSettingsTab::updateCue6Format,
        &MonitorMatrixSettingsTab::updateCue7Format, &MonitorMatrixSettingsTab::updateCue8Format};
    const Slot studioSpeakers[kRows] = {
        &MonitorMatrixSettingsTab::updateSls1Format, &MonitorMatrixSettingsTab::updateSls2Format,
        &MonitorMatrixSettingsTab::updateSls3Format, &MonitorMatrixSettingsTab::updateSls4Format,
        &MonitorMatrixSettingsTab::updateSls5Format, &MonitorMatrixSettingsTab::updateSls6Format,
        &MonitorMatrixSettingsTab::updateSls7Format, &MonitorMatrixSettingsTab::updateSls8Format};
    for (int x = 0; x < kRows; ++x)
        connect(m_monitorSourceFormats[x], &PushButtonController::valueUpdated, this, monitorSources[x]);
    for (int x = 0; x < kRows; ++x)
        connect(m_cueSourceFormats[x], &PushButtonController::valueUpdated, this, cueSources[x]);
    connect(ui.m_pMainMonitorFormat, &PushButtonController::valueUpdated, this,
            &MonitorMatrixSettingsTab::updateMainMonitorFormat);
    for (int x = 0; x < kRows; ++x)
        connect(m_cueFormats[x], &PushButtonController::valueUpdated, this, cues[x]);
    for (int x = 0; x < kRows; ++x)
        connect(m_slsFormats[x], &PushButtonController::valueUpdated, this, studioSpeakers[x]);
    if (m_pEditorWindow != nullptr)
        connect(m_pEditorWindow, &EditorWindow::onlineChanged, this, &MonitorMatrixSettingsTab::updateOnline);
    // The connection is queued, so an emit from a worker thread runs updateValue on the page's
    // thread.
    connect(this, &MonitorMatrixSettingsTab::_updateValue, this, &MonitorMatrixSettingsTab::updateValue,
            Qt::QueuedConnection);
}

MonitorMatrixSettingsTab::~MonitorMatrixSettingsTab()
{
    // First, so no worker thread reaches the page while it is torn down.
    if (m_pMemAPI == nullptr)
        return;
    // The items and columns are the same ones the constructor registered, so every observation is
    // removed.
    for (int x = 0; x < kRows; ++x)
        m_pMemAPI->removeObserver(this, SMD_MonMtrxMainMonSourceFormat, x, 0);
    for (int x = 0; x < kRows; ++x)
        m_pMemAPI->removeObserver(this, SMD_MonMtrxCueSourceFormat, x, 0);
    m_pMemAPI->removeObserver(this, SMD_MonMtrxMainMonOutFormat, 0, 0);
    for (int x = 0; x < kRows; ++x)
        m_pMemAPI->removeObserver(this, SMD_MonMtrxCueOutFormat, x, 0);
    for (int x = 0; x < kRows; ++x)
        m_pMemAPI->removeObserver(this, SMD_MonMtrxSlsOutFormat, x, 0);
    m_pMemAPI->removeObserver(this, SMD_DevFsInfo, 0, 0);
}

int MonitorMatrixSettingsTab::read(int item, int x) const
{
    // Every read uses column y 0. Without a memory API every item reads 0, which channelLimit
    // takes as a full-size matrix.
    return m_pMemAPI != nullptr ? m_pMemAPI->getValue(item, x, 0) : 0;
}

int MonitorMatrixSettingsTab::channelLimit() const
{
    // For example, rate index 4 gives 16 channels, and index 3 or below gives 32.
    return read(SMD_DevFsInfo, 0) > kLastFullRate ? kHalfLimit : kFullLimit;
}

// ---------------------------------------------------------------------------
// Mirroring the memory

void MonitorMatrixSettingsTab::updateFormatLists()
{
    // m_updatingLists is held for this scope, so changeFormat ignores what setTextList fires.
    FormatPageSupport::Guard held(m_updatingLists);
    const int limit = channelLimit();
    // A value the shorter list cannot show is clamped to its last entry here;
    // the change slot it fires finds the guard and leaves the item alone.
    const QStringList sources = FormatPageSupport::countList(0, limit);
    // Only the monitor-source and main-monitor lists follow the limit here. countList builds them
    // from 0, and from the main-monitor minimum of 2, up to the limit.
    for (PullDownButtonController* pullDown : m_monitorSourceFormats)
        pullDown->setTextList(sources);
    m_pUi->m_pMainMonitorFormat->setTextList(FormatPageSupport::countList(kMainMonitorMinimum, limit));
}

// Re-reads all 33 items into their pull-downs. It is used after a sample-rate change, once the
// lists have their new length.
void MonitorMatrixSettingsTab::mirrorAll()
{
    for (int x = 0; x < kRows; ++x) {
        FormatPageSupport::mirror(m_monitorSourceFormats[x], read(SMD_MonMtrxMainMonSourceFormat, x),
                                  m_updatingLists);
        FormatPageSupport::mirror(m_cueSourceFormats[x], read(SMD_MonMtrxCueSourceFormat, x), m_updatingLists);
        FormatPageSupport::mirror(m_cueFormats[x], read(SMD_MonMtrxCueOutFormat, x), m_updatingLists);
        FormatPageSupport::mirror(m_slsFormats[x], read(SMD_MonMtrxSlsOutFormat, x), m_updatingLists);
    }
    FormatPageSupport::mirror(m_pUi->m_pMainMonitorFormat, read(SMD_MonMtrxMainMonOutFormat, 0), m_updatingLists);
}

void MonitorMatrixSettingsTab::updateValue(int address, int addressX, int addressY)
{
    Q_UNUSED(addressY);
    // Observers may be called on a worker thread; the call is sent again through the queued signal
    // and handled on the GUI thread.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, addressX, addressY);
        return;
    }
    // A column outside 0 to 7, or a main-monitor column other than 0, finds no pull-down and is
    // dropped.
    const bool row = addressX >= 0 && addressX < kRows;
    PullDownButtonController* pullDown = nullptr;
    switch (address) {
    case SMD_MonMtrxMainMonSourceFormat:
        pullDown = row ? m_monitorSourceFormats[addressX] : nullptr;
        break;
    case SMD_MonMtrxCueSourceFormat:
        pullDown = row ? m_cueSourceFormats[addressX] : nullptr;
        break;
    case SMD_MonMtrxMainMonOutFormat:
        pullDown = addressX == 0 ? m_pUi->m_pMainMonitorFormat : nullptr;
        break;
    case SMD_MonMtrxCueOutFormat:
        pullDown = row ? m_cueFormats[addressX] : nullptr;
        break;
    case SMD_MonMtrxSlsOutFormat:
        pullDown = row ? m_slsFormats[addressX] : nullptr;
        break;
    case SMD_DevFsInfo:
        updateFormatLists();
        // A list that grew again can show what an earlier, shorter one clamped.
        mirrorAll();
        return;
    default:
        return;
    }
    if (pullDown == nullptr)
        return;
    // The lists are rebuilt from the current rate before mirroring, so the value is shown against
    // a list of the current length.
    updateFormatLists();
    FormatPageSupport::mirror(pullDown, read(address, addressX), m_updatingLists);
}

void MonitorMatrixSettingsTab::updateOnline()
{
    // Edits are possible only offline; with no window the page stays enabled.
    setEnabled(m_pEditorWindow == nullptr || !m_pEditorWindow->isOnline());
}

// ---------------------------------------------------------------------------
// The user's changes

void MonitorMatrixSettingsTab::updateMonitorSourceFormat(int index)
{
    // Sources draw on the input budget with threshold 0, so a pick of 0 is never refused by the
    // budget.
    changeFormat(m_monitorSourceFormats.value(index), SMD_MonMtrxMainMonSourceFormat, index, 0, Budget::Inputs);
}

void MonitorMatrixSettingsTab::updateCueSourceFormat(int index)
{
    changeFormat(m_cueSourceFormats.value(index), SMD_MonMtrxCueSourceFormat, index, 0, Budget::Inputs);
}

void MonitorMatrixSettingsTab::updateMainMonitorFormat()
{
    // With threshold 2, the stereo minimum never fails the budget check; only a larger
    // main-monitor format has the whole output sum checked.
    changeFormat(m_pUi->m_pMainMonitorFormat, SMD_MonMtrxMainMonOutFormat, 0, kMainMonitorMinimum,
                 Budget::Outputs);
}

void MonitorMatrixSettingsTab::updateCueFormat(int index)
{
    changeFormat(m_cueFormats.value(index), SMD_MonMtrxCueOutFormat, index, 0, Budget::Outputs);
}

void MonitorMatrixSettingsTab::updateSlsFormat(int index)
{
    changeFormat(m_slsFormats.value(index), SMD_MonMtrxSlsOutFormat, index, 0, Budget::Outputs);
}

int MonitorMatrixSettingsTab::budgetSum(Budget budget, int item, int index, int value) const
{
    // The member being changed counts with its candidate value, and every other member with its
    // stored one.
    auto member = [&](int memberItem, int x) { return memberItem == item && x == index ? value : read(memberItem, x); };
    int sum = 0;
    // Example at limit 32: monitor sources at 2 each (16) plus cue sources at 2 each (16) sum to
    // 32. Picking 4 for monitor source 1 makes 34, which changeFormat refuses.
    if (budget == Budget::Inputs) {
        for (int x = 0; x < kRows; ++x)
            sum += member(SMD_MonMtrxMainMonSourceFormat, x);
        for (int x = 0; x < kRows; ++x)
            sum += member(SMD_MonMtrxCueSourceFormat, x);
    } else {
        sum += member(SMD_MonMtrxMainMonOutFormat, 0);
        for (int x = 0; x < kRows; ++x)
            sum += member(SMD_MonMtrxCueOutFormat, x);
        for (int x = 0; x < kRows; ++x)
            sum += member(SMD_MonMtrxSlsOutFormat, x);
    }
    return sum;
}

void MonitorMatrixSettingsTab::changeFormat(PullDownButtonController* pullDown, int item, int index, int threshold,
                                            Budget budget)
{
    // Ignores what the page's own mirrors and list rebuilds fire, and rows without a pull-down,
    // for which QList::value yields null.
    if (m_updatingLists || pullDown == nullptr)
        return;
    const int value = pullDown->value();
    const int old = read(item, index);
    // An unchanged value writes nothing and asks nothing.
    if (value == old)
        return;
    // Putting the pull-down back is a mirror too: an old value beyond the
    // list shows clamped, and that must not count as a new pick.
    if (value > threshold && budgetSum(budget, item, index, value) > channelLimit()) {
        FormatPageSupport::mirror(pullDown, old, m_updatingLists);
        FormatPageSupport::showChannelsExceeded(this);
        return;
    }
    // The snapshot question comes only after the budget has passed. On Cancel the pull-down shows
    // the stored value again and the item is left alone.
    if (!FormatPageSupport::confirmSnapshotDeletion(this, m_pMemAPI)) {
        FormatPageSupport::mirror(pullDown, read(item, index), m_updatingLists);
        return;
    }
    // Without a memory API nothing is written, and the mirror below shows 0.
    if (m_pMemAPI != nullptr)
        m_pMemAPI->setValue(item, index, 0, value);
    // Whatever the memory made of the write (its notification mirrors it too
    // when it changed).
    FormatPageSupport::mirror(pullDown, read(item, index), m_updatingLists);
}
