/*
 * Lets the user pick the source of each monitor matrix input, channel strip input A and B, speaker
 * matrix input, direct speaker send and talkback mic input, one button each. The constructor puts
 * the buttons into ordered lists whose index is the memory x (talkback uses x*2+y), hands each
 * list with its slot table to PatchTabSupport::connectSources, installs the tab as event filter,
 * registers observers and gives the lists to m_range for range selection. Memory changes reach
 * updateValue, moved onto the GUI thread when needed, which rewrites one caption or re-evaluates
 * locks, type labels or the rate layout. Any change to the locks closes the open source menus.
 */
#include "Views/InputPatchTab.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QThread>

#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "Views/PatchTabSupport.h"
#include "ui_InputPatchTab.h"

namespace {

constexpr int kMonitorMatrixInCount = SMD_MATRIX_IN_COUNT;
constexpr int kChannelStripCount = SMD_CHANNEL_COUNT;
constexpr int kSpeakerMatrixInCount = SMD_SPEAKER_MATRIX_IN_COUNT;
constexpr int kDirectSpeakerSendCount = SMD_DIRECT_SEND_COUNT;
constexpr int kTalkbackMicCount = SMD_TALKBACK_MIC_COUNT;
// The monitor and cue source formats are walked together.
static_assert(SMD_MONITOR_SOURCE_COUNT == SMD_CUE_COUNT, "one walk for both format lists");
constexpr int kSourceFormatCount = SMD_MONITOR_SOURCE_COUNT;
constexpr int kSpeakerSetCount = SMD_SPEAKER_SET_COUNT;
// Rate indexes above this (176.4 and 192 kHz) carry half the inputs.
constexpr int kLastFullRate = 3;

} // namespace

using PatchTabSupport::at;
using PatchTabSupport::below;

// m_range is built with the tab as its owner widget, before the buttons exist; groups are added at
// the end of the constructor.
InputPatchTab::InputPatchTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI)
    : QWidget(parent), ui(new Ui_InputPatchTab), m_pEditorWindow(window), m_pMemAPI(memAPI), m_range(this)
{
    // Must run before the lists below read the ui members.
    ui->setupUi(this);

    // Index i of this list is monitor matrix input x = i. kMonitorMatrixInSlots must name their
    // slots in the same order.
    m_monitorMatrixInSources = {
        ui->m_pMonitorMatrixIn1Source,  ui->m_pMonitorMatrixIn2Source,  ui->m_pMonitorMatrixIn3Source,
        ui->m_pMonitorMatrixIn4Source,  ui->m_pMonitorMatrixIn5Source,  ui->m_pMonitorMatrixIn6Source,
        ui->m_pMonitorMatrixIn7Source,  ui->m_pMonitorMatrixIn8Source,  ui->m_pMonitorMatrixIn9Source,
        ui->m_pMonitorMatrixIn10Source, ui->m_pMonitorMatrixIn11Source, ui->m_pMonitorMatrixIn12Source,
        ui->m_pMonitorMatrixIn13Source, ui->m_pMonitorMatrixIn14Source, ui->m_pMonitorMatrixIn15Source,
        ui->m_pMonitorMatrixIn16Source, ui->m_pMonitorMatrixIn17Source, ui->m_pMonitorMatrixIn18Source,
        ui->m_pMonitorMatrixIn19Source, ui->m_pMonitorMatrixIn20Source, ui->m_pMonitorMatrixIn21Source,
        ui->m_pMonitorMatrixIn22Source, ui->m_pMonitorMatrixIn23Source, ui->m_pMonitorMatrixIn24Source,
        ui->m_pMonitorMatrixIn25Source, ui->m_pMonitorMatrixIn26Source, ui->m_pMonitorMatrixIn27Source,
        ui->m_pMonitorMatrixIn28Source, ui->m_pMonitorMatrixIn29Source, ui->m_pMonitorMatrixIn30Source,
        ui->m_pMonitorMatrixIn31Source, ui->m_pMonitorMatrixIn32Source,
    };
    m_monitorMatrixInTypes = {
        ui->m_pMonitorMatrixIn1Type,  ui->m_pMonitorMatrixIn2Type,  ui->m_pMonitorMatrixIn3Type,
        ui->m_pMonitorMatrixIn4Type,  ui->m_pMonitorMatrixIn5Type,  ui->m_pMonitorMatrixIn6Type,
        ui->m_pMonitorMatrixIn7Type,  ui->m_pMonitorMatrixIn8Type,  ui->m_pMonitorMatrixIn9Type,
        ui->m_pMonitorMatrixIn10Type, ui->m_pMonitorMatrixIn11Type, ui->m_pMonitorMatrixIn12Type,
        ui->m_pMonitorMatrixIn13Type, ui->m_pMonitorMatrixIn14Type, ui->m_pMonitorMatrixIn15Type,
        ui->m_pMonitorMatrixIn16Type, ui->m_pMonitorMatrixIn17Type, ui->m_pMonitorMatrixIn18Type,
        ui->m_pMonitorMatrixIn19Type, ui->m_pMonitorMatrixIn20Type, ui->m_pMonitorMatrixIn21Type,
        ui->m_pMonitorMatrixIn22Type, ui->m_pMonitorMatrixIn23Type, ui->m_pMonitorMatrixIn24Type,
        ui->m_pMonitorMatrixIn25Type, ui->m_pMonitorMatrixIn26Type, ui->m_pMonitorMatrixIn27Type,
        ui->m_pMonitorMatrixIn28Type, ui->m_pMonitorMatrixIn29Type, ui->m_pMonitorMatrixIn30Type,
        ui->m_pMonitorMatrixIn31Type, ui->m_pMonitorMatrixIn32Type,
    };
    // The A list serves y = 0 and the B list y = 1 of SMD_ChProcInInPatch.
    m_channelStripInASources = {
        ui->m_pChannelStripIn1ASource, ui->m_pChannelStripIn2ASource, ui->m_pChannelStripIn3ASource,
        ui->m_pChannelStripIn4ASource, ui->m_pChannelStripIn5ASource, ui->m_pChannelStripIn6ASource,
        ui->m_pChannelStripIn7ASource, ui->m_pChannelStripIn8ASource,
    };
    m_channelStripInBSources = {
        ui->m_pChannelStripIn1BSource, ui->m_pChannelStripIn2BSource, ui->m_pChannelStripIn3BSource,
        ui->m_pChannelStripIn4BSource, ui->m_pChannelStripIn5BSource, ui->m_pChannelStripIn6BSource,
        ui->m_pChannelStripIn7BSource, ui->m_pChannelStripIn8BSource,
    };
    m_speakerMatrixInSources = {
        ui->m_pSpeakerMatrixIn1Source,  ui->m_pSpeakerMatrixIn2Source,  ui->m_pSpeakerMatrixIn3Source,
        ui->m_pSpeakerMatrixIn4Source,  ui->m_pSpeakerMatrixIn5Source,  ui->m_pSpeakerMatrixIn6Source,
        ui->m_pSpeakerMatrixIn7Source,  ui->m_pSpeakerMatrixIn8Source,  ui->m_pSpeakerMatrixIn9Source,
        ui->m_pSpeakerMatrixIn10Source, ui->m_pSpeakerMatrixIn11Source, ui->m_pSpeakerMatrixIn12Source,
        ui->m_pSpeakerMatrixIn13Source, ui->m_pSpeakerMatrixIn14Source, ui->m_pSpeakerMatrixIn15Source,
        ui->m_pSpeakerMatrixIn16Source, ui->m_pSpeakerMatrixIn17Source, ui->m_pSpeakerMatrixIn18Source,
        ui->m_pSpeakerMatrixIn19Source, ui->m_pSpeakerMatrixIn20Source, ui->m_pSpeakerMatrixIn21Source,
        ui->m_pSpeakerMatrixIn22Source, ui->m_pSpeakerMatrixIn23Source, ui->m_pSpeakerMatrixIn24Source,
        ui->m_pSpeakerMatrixIn25Source, ui->m_pSpeakerMatrixIn26Source, ui->m_pSpeakerMatrixIn27Source,
        ui->m_pSpeakerMatrixIn28Source, ui->m_pSpeakerMatrixIn29Source, ui->m_pSpeakerMatrixIn30Source,
        ui->m_pSpeakerMatrixIn31Source, ui->m_pSpeakerMatrixIn32Source,
    };
    // Runs as soon as the list exists, so inputs whose type locks them start disabled.
    for (int x = 0; x < kSpeakerMatrixInCount; ++x)
        updateSpeakerMatrixInEnabled(x);

    m_directSpeakerSendSources = {
        ui->m_pAltSpeakerSend1Source, ui->m_pAltSpeakerSend2Source, ui->m_pAltSpeakerSend3Source,
        ui->m_pAltSpeakerSend4Source, ui->m_pAltSpeakerSend5Source, ui->m_pAltSpeakerSend6Source,
    };
    // The direct sends taken by speaker sets start disabled for a non-Administrator.
    updateDirectSpeakerSendEnabled();
    // Ordered so that input (x, y) sits at index x*2 + y: (1, 1) is index 3.
    m_talkbackMicInSources = {
        ui->m_pTalkbackMicIn11Source,
        ui->m_pTalkbackMicIn12Source,
        ui->m_pTalkbackMicIn21Source,
        ui->m_pTalkbackMicIn22Source,
    };

    // Each list goes with the slot table of the same length and order, so button i reaches the
    // wrapper that passes i.
    PatchTabSupport::connectSources(this, m_monitorMatrixInSources, kMonitorMatrixInSlots);
    PatchTabSupport::connectSources(this, m_channelStripInASources, kChannelStripInASlots);
    PatchTabSupport::connectSources(this, m_channelStripInBSources, kChannelStripInBSlots);
    PatchTabSupport::connectSources(this, m_speakerMatrixInSources, kSpeakerMatrixInSlots);
    PatchTabSupport::connectSources(this, m_directSpeakerSendSources, kDirectSpeakerSendSlots);
    PatchTabSupport::connectSources(this, m_talkbackMicInSources, kTalkbackMicInSlots);
    // Without a window there are no interrupt or user-type signals, and userType() treats the tab
    // as an Administrator's.
    if (m_pEditorWindow != nullptr) {
        // An interruption from the window drops any range being selected.
        connect(m_pEditorWindow, &EditorWindow::interrupted, this, &InputPatchTab::cancelMultiSelect);
        // The window exists before the user type of this run is chosen: the
        // locks follow every change of it, not only the one at construction.
        connect(m_pEditorWindow, &EditorWindow::userTypeChanged, this, &InputPatchTab::applyUserType);
    }

    // Captions and the event filter go only to indexes where at gives a button.
    for (int x = 0; x < kMonitorMatrixInCount; ++x) {
        if (QAbstractButton* b = at(m_monitorMatrixInSources, x)) {
            setMonitorMatrixInCaption(x);
            updateMonitorMatrixInType(x);
            // The filter routes the button's mouse events to m_range first.
            b->installEventFilter(this);
        }
    }
    for (int x = 0; x < kChannelStripCount; ++x) {
        for (int y = 0; y < 2; ++y) {
            if (QAbstractButton* b = at(y == 0 ? m_channelStripInASources : m_channelStripInBSources, x)) {
                setChannelStripInCaption(x, y);
                b->installEventFilter(this);
            }
        }
    }
    for (int x = 0; x < kSpeakerMatrixInCount; ++x) {
        if (QAbstractButton* b = at(m_speakerMatrixInSources, x)) {
            setSpeakerMatrixInCaption(x);
            b->installEventFilter(this);
        }
    }
    for (int x = 0; x < kDirectSpeakerSendCount; ++x) {
        if (QAbstractButton* b = at(m_directSpeakerSendSources, x)) {
            setDirectSpeakerSendCaption(x);
            b->installEventFilter(this);
        }
    }
    for (int x = 0; x < kTalkbackMicCount; ++x) {
        for (int y = 0; y < 2; ++y) {
            // Same index as in the list, x*2 + y.
            if (QAbstractButton* b = at(m_talkbackMicInSources, x * 2 + y)) {
                setTalkbackMicInCaption(x, y);
                b->installEventFilter(this);
            }
        }
    }
    // Connected before the registrations, so that a change reported on a
    // worker thread while they are made is not lost.
    connect(this, &InputPatchTab::_updateValue, this, &InputPatchTab::updateValue, Qt::QueuedConnection);
    observe(true);

    // Converts a button list to the QWidget list that addGroup takes, keeping its order.
    auto widgets = [](const QList<QAbstractButton*>& buttons) {
        return QList<QWidget*>(buttons.begin(), buttons.end());
    };
    m_range.addGroup(MonitorMatrixInGroup, widgets(m_monitorMatrixInSources));
    m_range.addGroup(ChannelStripInAGroup, widgets(m_channelStripInASources));
    m_range.addGroup(ChannelStripInBGroup, widgets(m_channelStripInBSources));
    m_range.addGroup(SpeakerMatrixInGroup, widgets(m_speakerMatrixInSources));
    m_range.addGroup(DirectSpeakerSendGroup, widgets(m_directSpeakerSendSources));
    m_range.addGroup(TalkbackMicInGroup, widgets(m_talkbackMicInSources));
    // The rule m_range asks on each press. Start begins a range at that button.
    m_range.setPressRule([this](int group, int index) {
        // A locked speaker input passes the press on to the (disabled) button;
        // a locked direct send swallows it.
        if (group == SpeakerMatrixInGroup && isSpeakerMatrixInLocked(index))
            return PatchRangeSelection::Press::PassOn;
        // The first directOutputCount sends are taken by speaker sets. With a count of 2, a
        // non-Administrator's press on send 0 or 1 is swallowed, while send 2 may start a range.
        if (group == DirectSpeakerSendGroup && !isAdministrator() && index < directOutputCount())
            return PatchRangeSelection::Press::Swallow;
        return PatchRangeSelection::Press::Start;
    });
    // A range may not end on a taken direct send for a non-Administrator; every other group
    // accepts any end.
    m_range.setEndRule([this](int group, int index) {
        return group != DirectSpeakerSendGroup || isAdministrator() || index >= directOutputCount();
    });
    // When a range is done, m_range reports its group, first index, length and first button, and
    // openRange picks the menu for that group.
    m_range.setOpenRange(
        [this](int group, int first, int count, QWidget* firstButton) { openRange(group, first, count, firstButton); });
}

InputPatchTab::~InputPatchTab()
{
    // Unregisters before the widgets go, so no callback reaches a deleted ui.
    observe(false);
    // ui is a raw pointer owned by the tab and is deleted only here.
    delete ui;
}

void InputPatchTab::observe(bool add)
{
    // Without an API nothing is registered, and the same holds on removal.
    if (m_pMemAPI == nullptr)
        return;
    auto reg = [this, add](int address, int x, int y) {
        if (add)
            m_pMemAPI->addObserver(this, address, x, y);
        else
            m_pMemAPI->removeObserver(this, address, x, y);
    };
    for (int x = 0; x < kMonitorMatrixInCount; ++x)
        reg(SMD_MonMtrxMtrxInInPatch, x, 0);
    // Both the A (y 0) and the B (y 1) input of each channel are observed.
    for (int x = 0; x < kChannelStripCount; ++x) {
        reg(SMD_ChProcInInPatch, x, 0);
        reg(SMD_ChProcInInPatch, x, 1);
    }
    for (int x = 0; x < kSpeakerMatrixInCount; ++x) {
        reg(SMD_SpProcMtrxInInPatch, x, 0);
        // The type is observed as well as the patch, because it drives the lock on the input.
        reg(SMD_SpProcMtrxInType, x, 0);
    }
    for (int x = 0; x < kDirectSpeakerSendCount; ++x)
        reg(SMD_SpProcSubInInPatch, x, 0);
    for (int x = 0; x < kTalkbackMicCount; ++x)
        for (int y = 0; y < 2; ++y)
            reg(SMD_ComProcTbMicInPatch, x, y);
    // Both format lists are observed, since they decide the type label of each monitor matrix
    // input.
    for (int x = 0; x < kSourceFormatCount; ++x)
        reg(SMD_MonMtrxMainMonSourceFormat, x, 0);
    for (int x = 0; x < kSourceFormatCount; ++x)
        reg(SMD_MonMtrxCueSourceFormat, x, 0);
    // Process and format of every speaker set decide how many direct sends are taken.
    for (int x = 0; x < kSpeakerSetCount; ++x) {
        reg(SMD_SpProcProcess, x, 0);
        reg(SMD_SpProcFormat, x, 0);
    }
    // The sample rate decides which halves of the groups are shown.
    reg(SMD_DevFsInfo, 0, 0);
}

// ---- state of the memory ---------------------------------------------------------------

int InputPatchTab::userType() const
{
    // Without a window the tab acts as an Administrator's, so nothing is locked.
    return m_pEditorWindow != nullptr ? m_pEditorWindow->userType() : EditorWindow::Administrator;
}

bool InputPatchTab::isAdministrator() const
{
    return userType() == EditorWindow::Administrator;
}

bool InputPatchTab::isSpeakerMatrixInLocked(int x) const
{
    // Locked only for a non-Administrator and only when the input's type is not zero. Without an
    // API, nothing is locked.
    return !isAdministrator() && m_pMemAPI != nullptr && m_pMemAPI->getValue(SMD_SpProcMtrxInType, x, 0) != 0;
}

int InputPatchTab::directOutputCount() const
{
    // Without an API no send counts as taken, so all of them stay enabled.
    if (m_pMemAPI == nullptr)
        return 0;
    int count = 0;
    // Adds the format of every set whose process is 0. Processes 0, 1, 0 with formats 2, 6, 1 give
    // 2 + 1 = 3.
    for (int s = 0; s < kSpeakerSetCount; ++s)
        if (m_pMemAPI->getValue(SMD_SpProcProcess, s, 0) == 0)
            count += m_pMemAPI->getValue(SMD_SpProcFormat, s, 0);
    return count;
}

int InputPatchTab::sampleRate() const
{
    // Without an API the rate index is 0, which counts as a full rate.
    return m_pMemAPI != nullptr ? m_pMemAPI->getValue(SMD_DevFsInfo, 0, 0) : 0;
}

void InputPatchTab::updateSpeakerMatrixInEnabled(int x)
{
    // Leaves the button's state untouched when at gives no button for x.
    if (QAbstractButton* b = at(m_speakerMatrixInSources, x))
        b->setEnabled(!isSpeakerMatrixInLocked(x));
}

void InputPatchTab::applyUserType()
{
    // The menus make no lock test of their own (see updateValue).
    closeSourceMenus();
    // Every speaker input's lock depends on the user type, so all are re-evaluated.
    for (int x = 0; x < kSpeakerMatrixInCount; ++x)
        updateSpeakerMatrixInEnabled(x);
    updateDirectSpeakerSendEnabled();
}

void InputPatchTab::updateDirectSpeakerSendEnabled()
{
    const int count = directOutputCount();
    const bool administrator = isAdministrator();
    // Send i stays enabled for an Administrator, or when i lies past the taken sends: with a count
    // of 3, sends 3 to 5 stay enabled.
    for (int i = 0; i < kDirectSpeakerSendCount; ++i)
        if (QAbstractButton* b = at(m_directSpeakerSendSources, i))
            b->setEnabled(administrator || i >= count);
}

void InputPatchTab::updateMonitorMatrixInType(int b)
{
    QLabel* label = at(m_monitorMatrixInTypes, b);
    // Without a label or an API, the label keeps its text.
    if (label == nullptr || m_pMemAPI == nullptr)
        return;
    // The monitor sources take the first inputs, the cue sources the next,
    // each as many as its format has channels.
    int total = 0;
    // Formats below 1 take no inputs. With monitor formats 2, 0, 6 (the rest 0) and cue format 2:
    // inputs 0-1 read Monitor Source 1, 2-7 read Monitor Source 3, 8-9 read Cue Source 1, and 10
    // onward are cleared.
    for (int i = 0; i < kSourceFormatCount; ++i) {
        const int c = m_pMemAPI->getValue(SMD_MonMtrxMainMonSourceFormat, i, 0);
        if (c >= 1) {
            total += c;
            if (b < total) {
                label->setText(tr("Monitor Source %1").arg(i + 1));
                return;
            }
        }
    }
    // total carries on from the monitor walk, so cue sources start right after the last monitor
    // input.
    for (int j = 0; j < kSourceFormatCount; ++j) {
        const int d = m_pMemAPI->getValue(SMD_MonMtrxCueSourceFormat, j, 0);
        if (d >= 1) {
            total += d;
            if (b < total) {
                label->setText(tr("Cue Source %1").arg(j + 1));
                return;
            }
        }
    }
    // An input past every source's channels gets no label.
    label->clear();
}

// ---- captions ------------------------------------------------------------------------------

void InputPatchTab::setMonitorMatrixInCaption(int x)
{
    // The caption is built by a shared helper that reads the source from memory.
    if (QAbstractButton* b = at(m_monitorMatrixInSources, x))
        setMonitorMatrixInSourceCaption(x, b, m_pMemAPI);
}

void InputPatchTab::setChannelStripInCaption(int x, int y)
{
    if (QAbstractButton* b = at(y == 0 ? m_channelStripInASources : m_channelStripInBSources, x))
        setChannelStripInSourceCaption(x, y, b, m_pMemAPI);
}

void InputPatchTab::setSpeakerMatrixInCaption(int x)
{
    // The last argument is false for speaker matrix inputs.
    if (QAbstractButton* b = at(m_speakerMatrixInSources, x))
        setSpeakerMatrixInSourceCaption(x, b, m_pMemAPI, false);
}

void InputPatchTab::setDirectSpeakerSendCaption(int x)
{
    // The same helper as for the speaker inputs, with the last argument true for direct sends.
    if (QAbstractButton* b = at(m_directSpeakerSendSources, x))
        setSpeakerMatrixInSourceCaption(x, b, m_pMemAPI, true);
}

void InputPatchTab::setTalkbackMicInCaption(int x, int y)
{
    if (QAbstractButton* b = at(m_talkbackMicInSources, x * 2 + y))
        setTalkbackMicSourceCaption(x, y, b, m_pMemAPI);
}

// Rewrites every button's caption from memory, in group order.
void InputPatchTab::setAllCaptions()
{
    for (int x = 0; x < kMonitorMatrixInCount; ++x)
        setMonitorMatrixInCaption(x);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < kChannelStripCount; ++x)
            setChannelStripInCaption(x, y);
    for (int x = 0; x < kSpeakerMatrixInCount; ++x)
        setSpeakerMatrixInCaption(x);
    for (int x = 0; x < kDirectSpeakerSendCount; ++x)
        setDirectSpeakerSendCaption(x);
    for (int x = 0; x < kTalkbackMicCount; ++x)
        for (int y = 0; y < 2; ++y)
            setTalkbackMicInCaption(x, y);
}

// ---- observer dispatch ------------------------------------------------------------------------

void InputPatchTab::updateValue(int address, int addressX, int addressY)
{
    // Off the tab's thread, the call only signals. The queued connection calls this again on the
    // GUI thread, with QPrivateSignal keeping the signal internal.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, addressX, addressY, QPrivateSignal());
        return;
    }
    switch (address) {
    // One format change moves every later input's position, so all type labels are worked out
    // again.
    case SMD_MonMtrxMainMonSourceFormat:
    case SMD_MonMtrxCueSourceFormat:
        for (int b = 0; b < kMonitorMatrixInCount; ++b)
            updateMonitorMatrixInType(b);
        break;
    case SMD_SpProcFormat:
    // A changed process or format can change how many sends are taken.
    case SMD_SpProcProcess:
        // The menus make no lock test of their own: a menu opened before the
        // sends were taken must not write into them.
        closeSourceMenus();
        updateDirectSpeakerSendEnabled();
        break;
    case SMD_SpProcMtrxInType:
        // Acts only when below accepts the reported x for the input count.
        if (below(addressX, kSpeakerMatrixInCount)) {
            closeSourceMenus();
            // Only the changed input's lock is re-evaluated.
            updateSpeakerMatrixInEnabled(addressX);
        }
        break;
    case SMD_ComProcTbMicInPatch:
        // Both x and y are checked before the caption of input (x, y) is rewritten.
        if (below(addressX, kTalkbackMicCount) && below(addressY, 2))
            setTalkbackMicInCaption(addressX, addressY);
        break;
    case SMD_SpProcSubInInPatch:
        if (below(addressX, kDirectSpeakerSendCount))
            setDirectSpeakerSendCaption(addressX);
        break;
    case SMD_ChProcInInPatch:
        if (below(addressX, kChannelStripCount) && below(addressY, 2))
            setChannelStripInCaption(addressX, addressY);
        break;
    case SMD_MonMtrxMtrxInInPatch:
        if (below(addressX, kMonitorMatrixInCount)) {
            // A new patch may change both the caption and the type label of the input.
            setMonitorMatrixInCaption(addressX);
            updateMonitorMatrixInType(addressX);
        }
        break;
    case SMD_SpProcMtrxInInPatch:
        if (below(addressX, kSpeakerMatrixInCount))
            setSpeakerMatrixInCaption(addressX);
        break;
    case SMD_DevFsInfo:
        // The rate changes both the layout and the captions.
        sampleRateChanged();
        break;
    default:
        break;
    }
}

void InputPatchTab::sampleRateChanged()
{
    // A menu built for the old rate offers sources the new one may not carry.
    closeSourceMenus();
    // A range in progress may span buttons that are about to be hidden.
    cancelMultiSelect();
    // Rate indexes 0 to 3 show every input. From index 4 on, the upper halves of four groups are
    // hidden.
    const bool full = sampleRate() <= kLastFullRate;
    ui->m_pMonitorMatrixIn17To32->setVisible(full);
    ui->m_pChannelStripInA5To8->setVisible(full);
    ui->m_pChannelStripInB5To8->setVisible(full);
    ui->m_pSpeakerMatrixIn17To32->setVisible(full);
    // Every caption is rewritten, not only those of the groups that change visibility.
    setAllCaptions();
}

void InputPatchTab::closeSourceMenus()
{
    // Every visible menu under the tab is closed, whichever group opened it.
    PatchTabSupport::closeVisibleMenus(this);
}

// ---- source menus ------------------------------------------------------------------------------

void InputPatchTab::selectMonitorMatrixIn(int input)
{
    // The helper gets the button for input and writes the chosen source through the API.
    selectMonitorMatrixInSource(this, input, at(m_monitorMatrixInSources, input), m_pMemAPI);
}

void InputPatchTab::selectChannelStripIn(int channel, int y)
{
    // y picks the A or the B list, as in setChannelStripInCaption.
    QAbstractButton* button = at(y == 0 ? m_channelStripInASources : m_channelStripInBSources, channel);
    selectChannelStripInSource(this, channel, y, button, m_pMemAPI);
}

void InputPatchTab::selectSpeakerMatrixIn(int input)
{
    selectSpeakerMatrixInSource(this, input, at(m_speakerMatrixInSources, input), m_pMemAPI, false);
}

void InputPatchTab::selectDirectSpeakerSend(int send)
{
    selectSpeakerMatrixInSource(this, send, at(m_directSpeakerSendSources, send), m_pMemAPI, true);
}

void InputPatchTab::selectTalkbackMicIn(int x, int y)
{
    selectTalkbackMicSource(this, x, y, at(m_talkbackMicInSources, x * 2 + y), m_pMemAPI);
}

// Each wrapper fixes the index of one button. The tables below list them in button order for
// connectSources.
void InputPatchTab::selectMonitorMatrixIn1Source() { selectMonitorMatrixIn(0); }
void InputPatchTab::selectMonitorMatrixIn2Source() { selectMonitorMatrixIn(1); }
void InputPatchTab::selectMonitorMatrixIn3Source() { selectMonitorMatrixIn(2); }
void InputPatchTab::selectMonitorMatrixIn4Source() { selectMonitorMatrixIn(3); }
void InputPatchTab::selectMonitorMatrixIn5Source() { selectMonitorMatrixIn(4); }
void InputPatchTab::selectMonitorMatrixIn6Source() { selectMonitorMatrixIn(5); }
void InputPatchTab::selectMonitorMatrixIn7Source() { selectMonitorMatrixIn(6); }
void InputPatchTab::selectMonitorMatrixIn8Source() { selectMonitorMatrixIn(7); }
void InputPatchTab::selectMonitorMatrixIn9Source() { selectMonitorMatrixIn(8); }
void InputPatchTab::selectMonitorMatrixIn10Source() { selectMonitorMatrixIn(9); }
void InputPatchTab::selectMonitorMatrixIn11Source() { selectMonitorMatrixIn(10); }
void InputPatchTab::selectMonitorMatrixIn12Source() { selectMonitorMatrixIn(11); }
void InputPatchTab::selectMonitorMatrixIn13Source() { selectMonitorMatrixIn(12); }
void InputPatchTab::selectMonitorMatrixIn14Source() { selectMonitorMatrixIn(13); }
void InputPatchTab::selectMonitorMatrixIn15Source() { selectMonitorMatrixIn(14); }
void InputPatchTab::selectMonitorMatrixIn16Source() { selectMonitorMatrixIn(15); }
void InputPatchTab::selectMonitorMatrixIn17Source() { selectMonitorMatrixIn(16); }
void InputPatchTab::selectMonitorMatrixIn18Source() { selectMonitorMatrixIn(17); }
void InputPatchTab::selectMonitorMatrixIn19Source() { selectMonitorMatrixIn(18); }
void InputPatchTab::selectMonitorMatrixIn20Source() { selectMonitorMatrixIn(19); }
void InputPatchTab::selectMonitorMatrixIn21Source() { selectMonitorMatrixIn(20); }
void InputPatchTab::selectMonitorMatrixIn22Source() { selectMonitorMatrixIn(21); }
void InputPatchTab::selectMonitorMatrixIn23Source() { selectMonitorMatrixIn(22); }
void InputPatchTab::selectMonitorMatrixIn24Source() { selectMonitorMatrixIn(23); }
void InputPatchTab::selectMonitorMatrixIn25Source() { selectMonitorMatrixIn(24); }
void InputPatchTab::selectMonitorMatrixIn26Source() { selectMonitorMatrixIn(25); }
void InputPatchTab::selectMonitorMatrixIn27Source() { selectMonitorMatrixIn(26); }
void InputPatchTab::selectMonitorMatrixIn28Source() { selectMonitorMatrixIn(27); }
void InputPatchTab::selectMonitorMatrixIn29Source() { selectMonitorMatrixIn(28); }
void InputPatchTab::selectMonitorMatrixIn30Source() { selectMonitorMatrixIn(29); }
void InputPatchTab::selectMonitorMatrixIn31Source() { selectMonitorMatrixIn(30); }
void InputPatchTab::selectMonitorMatrixIn32Source() { selectMonitorMatrixIn(31); }
// The A wrappers pass y 0, for channels 0 to 7.
void InputPatchTab::selectChannelStripIn1ASource() { selectChannelStripIn(0, 0); }
void InputPatchTab::selectChannelStripIn2ASource() { selectChannelStripIn(1, 0); }
void InputPatchTab::selectChannelStripIn3ASource() { selectChannelStripIn(2, 0); }
void InputPatchTab::selectChannelStripIn4ASource() { selectChannelStripIn(3, 0); }
void InputPatchTab::selectChannelStripIn5ASource() { selectChannelStripIn(4, 0); }
void InputPatchTab::selectChannelStripIn6ASource() { selectChannelStripIn(5, 0); }
void InputPatchTab::selectChannelStripIn7ASource() { selectChannelStripIn(6, 0); }
void InputPatchTab::selectChannelStripIn8ASource() { selectChannelStripIn(7, 0); }
// The B wrappers pass y 1, for the same channels.
void InputPatchTab::selectChannelStripIn1BSource() { selectChannelStripIn(0, 1); }
void InputPatchTab::selectChannelStripIn2BSource() { selectChannelStripIn(1, 1); }
void InputPatchTab::selectChannelStripIn3BSource() { selectChannelStripIn(2, 1); }
void InputPatchTab::selectChannelStripIn4BSource() { selectChannelStripIn(3, 1); }
void InputPatchTab::selectChannelStripIn5BSource() { selectChannelStripIn(4, 1); }
void InputPatchTab::selectChannelStripIn6BSource() { selectChannelStripIn(5, 1); }
void InputPatchTab::selectChannelStripIn7BSource() { selectChannelStripIn(6, 1); }
void InputPatchTab::selectChannelStripIn8BSource() { selectChannelStripIn(7, 1); }
void InputPatchTab::selectSpeakerMatrixIn1Source() { selectSpeakerMatrixIn(0); }
void InputPatchTab::selectSpeakerMatrixIn2Source() { selectSpeakerMatrixIn(1); }
void InputPatchTab::selectSpeakerMatrixIn3Source() { selectSpeakerMatrixIn(2); }
void InputPatchTab::selectSpeakerMatrixIn4Source() { selectSpeakerMatrixIn(3); }
void InputPatchTab::selectSpeakerMatrixIn5Source() { selectSpeakerMatrixIn(4); }
void InputPatchTab::selectSpeakerMatrixIn6Source() { selectSpeakerMatrixIn(5); }
void InputPatchTab::selectSpeakerMatrixIn7Source() { selectSpeakerMatrixIn(6); }
void InputPatchTab::selectSpeakerMatrixIn8Source() { selectSpeakerMatrixIn(7); }
void InputPatchTab::selectSpeakerMatrixIn9Source() { selectSpeakerMatrixIn(8); }
void InputPatchTab::selectSpeakerMatrixIn10Source() { selectSpeakerMatrixIn(9); }
void InputPatchTab::selectSpeakerMatrixIn11Source() { selectSpeakerMatrixIn(10); }
void InputPatchTab::selectSpeakerMatrixIn12Source() { selectSpeakerMatrixIn(11); }
void InputPatchTab::selectSpeakerMatrixIn13Source() { selectSpeakerMatrixIn(12); }
void InputPatchTab::selectSpeakerMatrixIn14Source() { selectSpeakerMatrixIn(13); }
void InputPatchTab::selectSpeakerMatrixIn15Source() { selectSpeakerMatrixIn(14); }
void InputPatchTab::selectSpeakerMatrixIn16Source() { selectSpeakerMatrixIn(15); }
void InputPatchTab::selectSpeakerMatrixIn17Source() { selectSpeakerMatrixIn(16); }
void InputPatchTab::selectSpeakerMatrixIn18Source() { selectSpeakerMatrixIn(17); }
void InputPatchTab::selectSpeakerMatrixIn19Source() { selectSpeakerMatrixIn(18); }
void InputPatchTab::selectSpeakerMatrixIn20Source() { selectSpeakerMatrixIn(19); }
void InputPatchTab::selectSpeakerMatrixIn21Source() { selectSpeakerMatrixIn(20); }
void InputPatchTab::selectSpeakerMatrixIn22Source() { selectSpeakerMatrixIn(21); }
void InputPatchTab::selectSpeakerMatrixIn23Source() { selectSpeakerMatrixIn(22); }
void InputPatchTab::selectSpeakerMatrixIn24Source() { selectSpeakerMatrixIn(23); }
void InputPatchTab::selectSpeakerMatrixIn25Source() { selectSpeakerMatrixIn(24); }
void InputPatchTab::selectSpeakerMatrixIn26Source() { selectSpeakerMatrixIn(25); }
void InputPatchTab::selectSpeakerMatrixIn27Source() { selectSpeakerMatrixIn(26); }
void InputPatchTab::selectSpeakerMatrixIn28Source() { selectSpeakerMatrixIn(27); }
void InputPatchTab::selectSpeakerMatrixIn29Source() { selectSpeakerMatrixIn(28); }
void InputPatchTab::selectSpeakerMatrixIn30Source() { selectSpeakerMatrixIn(29); }
void InputPatchTab::selectSpeakerMatrixIn31Source() { selectSpeakerMatrixIn(30); }
void InputPatchTab::selectSpeakerMatrixIn32Source() { selectSpeakerMatrixIn(31); }
// The AltSpeakerSend wrappers lead to direct sends 0 to 5.
void InputPatchTab::selectAltSpeakerSend1Source() { selectDirectSpeakerSend(0); }
void InputPatchTab::selectAltSpeakerSend2Source() { selectDirectSpeakerSend(1); }
void InputPatchTab::selectAltSpeakerSend3Source() { selectDirectSpeakerSend(2); }
void InputPatchTab::selectAltSpeakerSend4Source() { selectDirectSpeakerSend(3); }
void InputPatchTab::selectAltSpeakerSend5Source() { selectDirectSpeakerSend(4); }
void InputPatchTab::selectAltSpeakerSend6Source() { selectDirectSpeakerSend(5); }
// Each digit in the name, minus one, gives x and then y: In21 is (1, 0).
void InputPatchTab::selectTalkbackMicIn11Source() { selectTalkbackMicIn(0, 0); }
void InputPatchTab::selectTalkbackMicIn12Source() { selectTalkbackMicIn(0, 1); }
void InputPatchTab::selectTalkbackMicIn21Source() { selectTalkbackMicIn(1, 0); }
void InputPatchTab::selectTalkbackMicIn22Source() { selectTalkbackMicIn(1, 1); }

// Entry i must be the slot of button i in m_monitorMatrixInSources; reordering either one breaks
// that pairing.
const InputPatchTab::Slot InputPatchTab::kMonitorMatrixInSlots[] = {
    &InputPatchTab::selectMonitorMatrixIn1Source,
    &InputPatchTab::selectMonitorMatrixIn2Source,
    &InputPatchTab::selectMonitorMatrixIn3Source,
    &InputPatchTab::selectMonitorMatrixIn4Source,
    &InputPatchTab::selectMonitorMatrixIn5Source,
    &InputPatchTab::selectMonitorMatrixIn6Source,
    &InputPatchTab::selectMonitorMatrixIn7Source,
    &InputPatchTab::selectMonitorMatrixIn8Source,
    &InputPatchTab::selectMonitorMatrixIn9Source,
    &InputPatchTab::selectMonitorMatrixIn10Source,
    &InputPatchTab::selectMonitorMatrixIn11Source,
    &InputPatchTab::selectMonitorMatrixIn12Source,
    &InputPatchTab::selectMonitorMatrixIn13Source,
    &InputPatchTab::selectMonitorMatrixIn14Source,
    &InputPatchTab::selectMonitorMatrixIn15Source,
    &InputPatchTab::selectMonitorMatrixIn16Source,
    &InputPatchTab::selectMonitorMatrixIn17Source,
    &InputPatchTab::selectMonitorMatrixIn18Source,
    &InputPatchTab::selectMonitorMatrixIn19Source,
    &InputPatchTab::selectMonitorMatrixIn20Source,
    &InputPatchTab::selectMonitorMatrixIn21Source,
    &InputPatchTab::selectMonitorMatrixIn22Source,
    &InputPatchTab::selectMonitorMatrixIn23Source,
    &InputPatchTab::selectMonitorMatrixIn24Source,
    &InputPatchTab::selectMonitorMatrixIn25Source,
    &InputPatchTab::selectMonitorMatrixIn26Source,
    &InputPatchTab::selectMonitorMatrixIn27Source,
    &InputPatchTab::selectMonitorMatrixIn28Source,
    &InputPatchTab::selectMonitorMatrixIn29Source,
    &InputPatchTab::selectMonitorMatrixIn30Source,
    &InputPatchTab::selectMonitorMatrixIn31Source,
    &InputPatchTab::selectMonitorMatrixIn32Source,
};

// Pairs with m_channelStripInASources, index for index.
const InputPatchTab::Slot InputPatchTab::kChannelStripInASlots[] = {
    &InputPatchTab::selectChannelStripIn1ASource,
    &InputPatchTab::selectChannelStripIn2ASource,
    &InputPatchTab::selectChannelStripIn3ASource,
    &InputPatchTab::selectChannelStripIn4ASource,
    &InputPatchTab::selectChannelStripIn5ASource,
    &InputPatchTab::selectChannelStripIn6ASource,
    &InputPatchTab::selectChannelStripIn7ASource,
    &InputPatchTab::selectChannelStripIn8ASource,
};

// Pairs with m_channelStripInBSources, index for index.
const InputPatchTab::Slot InputPatchTab::kChannelStripInBSlots[] = {
    &InputPatchTab::selectChannelStripIn1BSource,
    &InputPatchTab::selectChannelStripIn2BSource,
    &InputPatchTab::selectChannelStripIn3BSource,
    &InputPatchTab::selectChannelStripIn4BSource,
    &InputPatchTab::selectChannelStripIn5BSource,
    &InputPatchTab::selectChannelStripIn6BSource,
    &InputPatchTab::selectChannelStripIn7BSource,
    &InputPatchTab::selectChannelStripIn8BSource,
};

// Pairs with m_speakerMatrixInSources, index for index.
const InputPatchTab::Slot InputPatchTab::kSpeakerMatrixInSlots[] = {
    &InputPatchTab::selectSpeakerMatrixIn1Source,
    &InputPatchTab::selectSpeakerMatrixIn2Source,
    &InputPatchTab::selectSpeakerMatrixIn3Source,
    &InputPatchTab::selectSpeakerMatrixIn4Source,
    &InputPatchTab::selectSpeakerMatrixIn5Source,
    &InputPatchTab::selectSpeakerMatrixIn6Source,
    &InputPatchTab::selectSpeakerMatrixIn7Source,
    &InputPatchTab::selectSpeakerMatrixIn8Source,
    &InputPatchTab::selectSpeakerMatrixIn9Source,
    &InputPatchTab::selectSpeakerMatrixIn10Source,
    &InputPatchTab::selectSpeakerMatrixIn11Source,
    &InputPatchTab::selectSpeakerMatrixIn12Source,
    &InputPatchTab::selectSpeakerMatrixIn13Source,
    &InputPatchTab::selectSpeakerMatrixIn14Source,
    &InputPatchTab::selectSpeakerMatrixIn15Source,
    &InputPatchTab::selectSpeakerMatrixIn16Source,
    &InputPatchTab::selectSpeakerMatrixIn17Source,
    &InputPatchTab::selectSpeakerMatrixIn18Source,
    &InputPatchTab::selectSpeakerMatrixIn19Source,
    &InputPatchTab::selectSpeakerMatrixIn20Source,
    &InputPatchTab::selectSpeakerMatrixIn21Source,
    &InputPatchTab::selectSpeakerMatrixIn22Source,
    &InputPatchTab::selectSpeakerMatrixIn23Source,
    &InputPatchTab::selectSpeakerMatrixIn24Source,
    &InputPatchTab::selectSpeakerMatrixIn25Source,
    &InputPatchTab::selectSpeakerMatrixIn26Source,
    &InputPatchTab::selectSpeakerMatrixIn27Source,
    &InputPatchTab::selectSpeakerMatrixIn28Source,
    &InputPatchTab::selectSpeakerMatrixIn29Source,
    &InputPatchTab::selectSpeakerMatrixIn30Source,
    &InputPatchTab::selectSpeakerMatrixIn31Source,
    &InputPatchTab::selectSpeakerMatrixIn32Source,
};

// Pairs with m_directSpeakerSendSources, index for index.
const InputPatchTab::Slot InputPatchTab::kDirectSpeakerSendSlots[] = {
    &InputPatchTab::selectAltSpeakerSend1Source,
    &InputPatchTab::selectAltSpeakerSend2Source,
    &InputPatchTab::selectAltSpeakerSend3Source,
    &InputPatchTab::selectAltSpeakerSend4Source,
    &InputPatchTab::selectAltSpeakerSend5Source,
    &InputPatchTab::selectAltSpeakerSend6Source,
};

// Pairs with m_talkbackMicInSources, in the same x*2 + y order.
const InputPatchTab::Slot InputPatchTab::kTalkbackMicInSlots[] = {
    &InputPatchTab::selectTalkbackMicIn11Source,
    &InputPatchTab::selectTalkbackMicIn12Source,
    &InputPatchTab::selectTalkbackMicIn21Source,
    &InputPatchTab::selectTalkbackMicIn22Source,
};

// ---- range selection -------------------------------------------------------------------------

void InputPatchTab::openRange(int group, int first, int count, QWidget* firstButton)
{
    // first and count are indexes into the group's list, as given by m_range.
    switch (group) {
    case MonitorMatrixInGroup:
        selectMonitorMatrixInRangeSource(this, first, count, firstButton, m_pMemAPI);
        break;
    case ChannelStripInAGroup:
        selectChannelStripInRangeSource(this, first, count, 0, firstButton, m_pMemAPI);
        break;
    case ChannelStripInBGroup:
        selectChannelStripInRangeSource(this, first, count, 1, firstButton, m_pMemAPI);
        break;
    case SpeakerMatrixInGroup:
        // Typed inputs are skipped for everyone but an Administrator.
        selectSpeakerMatrixInRangeSource(this, first, count, firstButton, m_pMemAPI, false, isAdministrator());
        break;
    case DirectSpeakerSendGroup:
        // Direct sends pass true for both flags. Locked sends were already kept out of the range
        // by the press and end rules.
        selectSpeakerMatrixInRangeSource(this, first, count, firstButton, m_pMemAPI, true, true);
        break;
    case TalkbackMicInGroup:
        // The list index is split back into a mic and an input: index 3 opens at mic 1, input 1.
        selectTalkbackMicRangeSource(this, first / 2, first % 2, count, firstButton, m_pMemAPI);
        break;
    default:
        break;
    }
}

bool InputPatchTab::eventFilter(QObject* watched, QEvent* event)
{
    // Every watched button's events go to m_range. Its result decides whether the event stops here
    // or reaches the button.
    return m_range.filter(watched, event);
}

void InputPatchTab::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Only m_range paints on the tab, such as the range being selected.
    m_range.paint(painter);
}

void InputPatchTab::cancelMultiSelect()
{
    // Drops any range in progress; used on interruption and on a rate change.
    m_range.cancel();
}
