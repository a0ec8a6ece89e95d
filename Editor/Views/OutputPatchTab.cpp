/*
 * Shows and edits which source feeds each output port in three groups: 64 ports in
 * m_danteOutSources, 16 AES/EBU ports and 8 analog ports, each with a source button and a lock
 * icon. The constructor gathers the designer's widgets into per-group lists indexed by zero-based
 * port, captions every button from the parameter memory, registers as observer of each port's
 * patch and lock item and of the sample-rate item, and hands the three groups to the range
 * selection m_range. Observer calls go through updateValue, which first hops to the GUI thread and
 * then refreshes one caption or lock, or every caption when the rate changes. Single-port menus
 * start from the per-port slots and range menus from m_range's callback; lock state is read from
 * memory each time and never cached.
 */
#include "Views/OutputPatchTab.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QThread>

#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "Views/PatchTabSupport.h"
#include "ui_OutputPatchTab.h"

namespace {

// Rate indexes up to these carry the Dante rows 17 to 32 (up to 96 kHz) and
// 33 to 64 (up to 48 kHz).
constexpr int kLastRateWith32Dante = 3;
constexpr int kLastRateWith64Dante = 1;

} // namespace

using PatchTabSupport::at;
using PatchTabSupport::below;
using PatchTabSupport::widgets;

// m_range is built with this widget as its owner; ui is a raw pointer owned here and freed in the
// destructor.
OutputPatchTab::OutputPatchTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI)
    : QWidget(parent), ui(new Ui_OutputPatchTab), m_pEditorWindow(window), m_pMemAPI(memAPI), m_range(this)
{
    // Must run first: every widget list below reads the pointers that setupUi fills in.
    ui->setupUi(this);

    // The order of this list is the port index: entry p is port p+1, and the same index is used
    // for the observer's x address, the slot table and the lock list, so reordering any one of
    // them mismatches buttons and ports.
    m_danteOutSources = {
        ui->m_pDanteOut1Source, ui->m_pDanteOut2Source, ui->m_pDanteOut3Source,
        ui->m_pDanteOut4Source, ui->m_pDanteOut5Source, ui->m_pDanteOut6Source,
        ui->m_pDanteOut7Source, ui->m_pDanteOut8Source, ui->m_pDanteOut9Source,
        ui->m_pDanteOut10Source, ui->m_pDanteOut11Source, ui->m_pDanteOut12Source,
        ui->m_pDanteOut13Source, ui->m_pDanteOut14Source, ui->m_pDanteOut15Source,
        ui->m_pDanteOut16Source, ui->m_pDanteOut17Source, ui->m_pDanteOut18Source,
        ui->m_pDanteOut19Source, ui->m_pDanteOut20Source, ui->m_pDanteOut21Source,
        ui->m_pDanteOut22Source, ui->m_pDanteOut23Source, ui->m_pDanteOut24Source,
        ui->m_pDanteOut25Source, ui->m_pDanteOut26Source, ui->m_pDanteOut27Source,
        ui->m_pDanteOut28Source, ui->m_pDanteOut29Source, ui->m_pDanteOut30Source,
        ui->m_pDanteOut31Source, ui->m_pDanteOut32Source, ui->m_pDanteOut33Source,
        ui->m_pDanteOut34Source, ui->m_pDanteOut35Source, ui->m_pDanteOut36Source,
        ui->m_pDanteOut37Source, ui->m_pDanteOut38Source, ui->m_pDanteOut39Source,
        ui->m_pDanteOut40Source, ui->m_pDanteOut41Source, ui->m_pDanteOut42Source,
        ui->m_pDanteOut43Source, ui->m_pDanteOut44Source, ui->m_pDanteOut45Source,
        ui->m_pDanteOut46Source, ui->m_pDanteOut47Source, ui->m_pDanteOut48Source,
        ui->m_pDanteOut49Source, ui->m_pDanteOut50Source, ui->m_pDanteOut51Source,
        ui->m_pDanteOut52Source, ui->m_pDanteOut53Source, ui->m_pDanteOut54Source,
        ui->m_pDanteOut55Source, ui->m_pDanteOut56Source, ui->m_pDanteOut57Source,
        ui->m_pDanteOut58Source, ui->m_pDanteOut59Source, ui->m_pDanteOut60Source,
        ui->m_pDanteOut61Source, ui->m_pDanteOut62Source, ui->m_pDanteOut63Source,
        ui->m_pDanteOut64Source,
    };
    m_danteOutLocks = {
        ui->m_pDanteOut1Lock, ui->m_pDanteOut2Lock, ui->m_pDanteOut3Lock, ui->m_pDanteOut4Lock,
        ui->m_pDanteOut5Lock, ui->m_pDanteOut6Lock, ui->m_pDanteOut7Lock, ui->m_pDanteOut8Lock,
        ui->m_pDanteOut9Lock, ui->m_pDanteOut10Lock, ui->m_pDanteOut11Lock, ui->m_pDanteOut12Lock,
        ui->m_pDanteOut13Lock, ui->m_pDanteOut14Lock, ui->m_pDanteOut15Lock, ui->m_pDanteOut16Lock,
        ui->m_pDanteOut17Lock, ui->m_pDanteOut18Lock, ui->m_pDanteOut19Lock, ui->m_pDanteOut20Lock,
        ui->m_pDanteOut21Lock, ui->m_pDanteOut22Lock, ui->m_pDanteOut23Lock, ui->m_pDanteOut24Lock,
        ui->m_pDanteOut25Lock, ui->m_pDanteOut26Lock, ui->m_pDanteOut27Lock, ui->m_pDanteOut28Lock,
        ui->m_pDanteOut29Lock, ui->m_pDanteOut30Lock, ui->m_pDanteOut31Lock, ui->m_pDanteOut32Lock,
        ui->m_pDanteOut33Lock, ui->m_pDanteOut34Lock, ui->m_pDanteOut35Lock, ui->m_pDanteOut36Lock,
        ui->m_pDanteOut37Lock, ui->m_pDanteOut38Lock, ui->m_pDanteOut39Lock, ui->m_pDanteOut40Lock,
        ui->m_pDanteOut41Lock, ui->m_pDanteOut42Lock, ui->m_pDanteOut43Lock, ui->m_pDanteOut44Lock,
        ui->m_pDanteOut45Lock, ui->m_pDanteOut46Lock, ui->m_pDanteOut47Lock, ui->m_pDanteOut48Lock,
        ui->m_pDanteOut49Lock, ui->m_pDanteOut50Lock, ui->m_pDanteOut51Lock, ui->m_pDanteOut52Lock,
        ui->m_pDanteOut53Lock, ui->m_pDanteOut54Lock, ui->m_pDanteOut55Lock, ui->m_pDanteOut56Lock,
        ui->m_pDanteOut57Lock, ui->m_pDanteOut58Lock, ui->m_pDanteOut59Lock, ui->m_pDanteOut60Lock,
        ui->m_pDanteOut61Lock, ui->m_pDanteOut62Lock, ui->m_pDanteOut63Lock, ui->m_pDanteOut64Lock,
    };
    // Applies the stored lock state at start; with no memory interface updateLock returns early
    // and the designer's enabled and visible defaults stay.
    for (int p = 0; p < kDanteOutCount; ++p)
        updateDanteOutLock(p);

    m_aesEbuOutSources = {
        ui->m_pAESEBUOut1Source, ui->m_pAESEBUOut2Source, ui->m_pAESEBUOut3Source,
        ui->m_pAESEBUOut4Source, ui->m_pAESEBUOut5Source, ui->m_pAESEBUOut6Source,
        ui->m_pAESEBUOut7Source, ui->m_pAESEBUOut8Source, ui->m_pAESEBUOut9Source,
        ui->m_pAESEBUOut10Source, ui->m_pAESEBUOut11Source, ui->m_pAESEBUOut12Source,
        ui->m_pAESEBUOut13Source, ui->m_pAESEBUOut14Source, ui->m_pAESEBUOut15Source,
        ui->m_pAESEBUOut16Source,
    };
    m_aesEbuOutLocks = {
        ui->m_pAESEBUOut1Lock, ui->m_pAESEBUOut2Lock, ui->m_pAESEBUOut3Lock, ui->m_pAESEBUOut4Lock,
        ui->m_pAESEBUOut5Lock, ui->m_pAESEBUOut6Lock, ui->m_pAESEBUOut7Lock, ui->m_pAESEBUOut8Lock,
        ui->m_pAESEBUOut9Lock, ui->m_pAESEBUOut10Lock, ui->m_pAESEBUOut11Lock, ui->m_pAESEBUOut12Lock,
        ui->m_pAESEBUOut13Lock, ui->m_pAESEBUOut14Lock, ui->m_pAESEBUOut15Lock, ui->m_pAESEBUOut16Lock,
    };
    for (int p = 0; p < kAESEBUOutCount; ++p)
        updateAESEBUOutLock(p);

    m_analogOutSources = {
        ui->m_pAnalogOut1Source, ui->m_pAnalogOut2Source, ui->m_pAnalogOut3Source,
        ui->m_pAnalogOut4Source, ui->m_pAnalogOut5Source, ui->m_pAnalogOut6Source,
        ui->m_pAnalogOut7Source, ui->m_pAnalogOut8Source,
    };
    m_analogOutLocks = {
        ui->m_pAnalogOut1Lock, ui->m_pAnalogOut2Lock, ui->m_pAnalogOut3Lock, ui->m_pAnalogOut4Lock,
        ui->m_pAnalogOut5Lock, ui->m_pAnalogOut6Lock, ui->m_pAnalogOut7Lock, ui->m_pAnalogOut8Lock,
    };
    for (int p = 0; p < kAnalogOutCount; ++p)
        updateAnalogOutLock(p);

    // Each group's buttons are handed over together with a slot table of the same order and
    // length, so button p ends in the slot that passes port index p.
    PatchTabSupport::connectSources(this, m_danteOutSources, kDanteOutSlots);
    PatchTabSupport::connectSources(this, m_aesEbuOutSources, kAESEBUOutSlots);
    PatchTabSupport::connectSources(this, m_analogOutSources, kAnalogOutSlots);
    // An interruption of the window drops a range selection in progress; without a window no such
    // cancel is wired.
    if (m_pEditorWindow != nullptr)
        connect(m_pEditorWindow, &EditorWindow::interrupted, this, &OutputPatchTab::cancelMultiSelect);

    // Captions are set before observing starts, so the buttons already show the stored sources;
    // the event filter lets eventFilter see every source button's events and forward them to
    // m_range.
    for (int p = 0; p < kDanteOutCount; ++p) {
        if (QAbstractButton* b = at(m_danteOutSources, p)) {
            setDanteOutSourceCaption(p, b, m_pMemAPI);
            b->installEventFilter(this);
        }
    }
    for (int p = 0; p < kAESEBUOutCount; ++p) {
        if (QAbstractButton* b = at(m_aesEbuOutSources, p)) {
            setAESEBUOutSourceCaption(p, b, m_pMemAPI);
            b->installEventFilter(this);
        }
    }
    for (int p = 0; p < kAnalogOutCount; ++p) {
        if (QAbstractButton* b = at(m_analogOutSources, p)) {
            setAnalogOutSourceCaption(p, b, m_pMemAPI);
            b->installEventFilter(this);
        }
    }
    // Connected before the registrations, so that a change reported on a
    // worker thread while they are made is not lost.
    connect(this, &OutputPatchTab::_updateValue, this, &OutputPatchTab::updateValue, Qt::QueuedConnection);
    // Registers 177 observers: a patch and a lock item for each of the 64 + 16 + 8 ports, plus the
    // sample-rate item.
    observe(true);

    // The Dante ports stand in two columns of 32: the outline of a range
    // that crosses port 32 is drawn in both.
    m_range.addGroup(DanteOutGroup, widgets(m_danteOutSources), 32);
    // The AES/EBU and analog groups stand in one column each, so no split index is given.
    m_range.addGroup(AESEBUOutGroup, widgets(m_aesEbuOutSources));
    m_range.addGroup(AnalogOutGroup, widgets(m_analogOutSources));
    // Called by m_range when a press lands on a port button; the lock is read fresh from memory,
    // so a lock that arrived a moment ago already counts.
    m_range.setPressRule([this](int group, int index) {
        // A locked port's (disabled) button gets the press; nothing starts.
        return isLocked(group, index) ? PatchRangeSelection::Press::PassOn : PatchRangeSelection::Press::Start;
    });
    // m_range reports a finished range as its group, first zero-based port, port count and the
    // button of the first port, which anchors the menu.
    m_range.setOpenRange(
        [this](int group, int first, int count, QWidget* firstButton) { openRange(group, first, count, firstButton); });
}

// Unregisters before ui goes, so the memory interface keeps no pointer to this object; a queued
// _updateValue still pending is dropped by Qt with its receiver.
OutputPatchTab::~OutputPatchTab()
{
    observe(false);
    delete ui;
}

// Adds or removes the same set of registrations, so construction and destruction stay symmetric;
// the y address is always 0 and with no memory interface nothing happens either way.
void OutputPatchTab::observe(bool add)
{
    if (m_pMemAPI == nullptr)
        return;
    // One helper for both directions keeps the add and remove lists from drifting apart.
    auto reg = [this, add](int address, int x) {
        if (add)
            m_pMemAPI->addObserver(this, address, x, 0);
        else
            m_pMemAPI->removeObserver(this, address, x, 0);
    };
    for (int p = 0; p < kDanteOutCount; ++p) {
        reg(SMD_OutPatchDanteOutPatch, p);
        reg(SMD_OutPatchDanteLock, p);
    }
    for (int p = 0; p < kAESEBUOutCount; ++p) {
        reg(SMD_OutPatchAesOutPatch, p);
        reg(SMD_OutPatchAesLock, p);
    }
    for (int p = 0; p < kAnalogOutCount; ++p) {
        reg(SMD_OutPatchAnalogOutPatch, p);
        reg(SMD_OutPatchAnalogLock, p);
    }
    // The sample-rate index is a single item at x 0.
    reg(SMD_DevFsInfo, 0);
}

// ---- locks -------------------------------------------------------------------------------------

bool OutputPatchTab::isLocked(int group, int port) const
{
    // Without a memory interface every port counts as unlocked; any non-zero stored value counts
    // as locked, and an unknown group is never locked.
    if (m_pMemAPI == nullptr)
        return false;
    switch (group) {
    case DanteOutGroup:
        return m_pMemAPI->getValue(SMD_OutPatchDanteLock, port, 0) != 0;
    case AESEBUOutGroup:
        return m_pMemAPI->getValue(SMD_OutPatchAesLock, port, 0) != 0;
    case AnalogOutGroup:
        return m_pMemAPI->getValue(SMD_OutPatchAnalogLock, port, 0) != 0;
    default:
        return false;
    }
}

void OutputPatchTab::updateLock(const QList<QAbstractButton*>& sources, const QList<QLabel*>& locks, int lockItem,
                                int port)
{
    // A port outside the list, or a missing memory interface, leaves the widgets as they are.
    if (!below(port, sources.size()) || m_pMemAPI == nullptr)
        return;
    // A locked port's button is disabled so it cannot open a menu, and the lock icon shows
    // instead; each widget is touched only when at yields one, so a missing widget is skipped.
    const bool locked = m_pMemAPI->getValue(lockItem, port, 0) != 0;
    if (QAbstractButton* b = at(sources, port))
        b->setEnabled(!locked);
    if (QLabel* icon = at(locks, port))
        icon->setVisible(locked);
}

void OutputPatchTab::updateDanteOutLock(int port)
{
    // Each wrapper pairs a group's buttons and icons with that group's lock item.
    updateLock(m_danteOutSources, m_danteOutLocks, SMD_OutPatchDanteLock, port);
}

void OutputPatchTab::updateAESEBUOutLock(int port)
{
    updateLock(m_aesEbuOutSources, m_aesEbuOutLocks, SMD_OutPatchAesLock, port);
}

void OutputPatchTab::updateAnalogOutLock(int port)
{
    updateLock(m_analogOutSources, m_analogOutLocks, SMD_OutPatchAnalogLock, port);
}

// ---- observer dispatch ------------------------------------------------------------------------

void OutputPatchTab::updateValue(int address, int addressX, int addressY)
{
    // On a worker thread the call is re-sent through the private signal, which the constructor
    // connected with a queued connection; it then runs again on this object's thread and passes
    // this test, so widgets are only touched on the GUI thread.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, addressX, addressY, QPrivateSignal());
        return;
    }
    // Each case checks addressX against its group's count before using it, so a report for a port
    // beyond the lists is ignored.
    switch (address) {
    // A changed patch only recaptions that one port; nothing else depends on it.
    case SMD_OutPatchAnalogOutPatch:
        if (below(addressX, kAnalogOutCount))
            setAnalogOutSourceCaption(addressX, at(m_analogOutSources, addressX), m_pMemAPI);
        break;
    // A lock first closes any open source menu, then disables the button and shows the icon.
    case SMD_OutPatchAnalogLock:
        if (below(addressX, kAnalogOutCount)) {
            // The menus make no lock test of their own: a menu opened before
            // the lock arrived must not write into the port.
            closeSourceMenus();
            updateAnalogOutLock(addressX);
        }
        break;
    // Same handling as the analog group, for the 16 AES/EBU ports.
    case SMD_OutPatchAesOutPatch:
        if (below(addressX, kAESEBUOutCount))
            setAESEBUOutSourceCaption(addressX, at(m_aesEbuOutSources, addressX), m_pMemAPI);
        break;
    case SMD_OutPatchAesLock:
        if (below(addressX, kAESEBUOutCount)) {
            closeSourceMenus();
            updateAESEBUOutLock(addressX);
        }
        break;
    // Same handling again, for the 64 ports in m_danteOutSources.
    case SMD_OutPatchDanteOutPatch:
        if (below(addressX, kDanteOutCount))
            setDanteOutSourceCaption(addressX, at(m_danteOutSources, addressX), m_pMemAPI);
        break;
    case SMD_OutPatchDanteLock:
        if (below(addressX, kDanteOutCount)) {
            closeSourceMenus();
            updateDanteOutLock(addressX);
        }
        break;
    // A new rate index reshapes the visible rows and renames every source.
    case SMD_DevFsInfo:
        sampleRateChanged();
        break;
    default:
        break;
    }
}

void OutputPatchTab::sampleRateChanged()
{
    // A menu built for the old rate offers sources the new one may not carry.
    closeSourceMenus();
    // A range in progress may cover rows that the new rate hides, so it is dropped as well.
    cancelMultiSelect();
    // With no memory interface the index is taken as 0, which keeps every row visible. Example:
    // index 2 shows ports 17 to 32 (2 <= 3) but hides 33 to 64 (2 > 1); index 4 leaves only ports
    // 1 to 16.
    const int rate = m_pMemAPI != nullptr ? m_pMemAPI->getValue(SMD_DevFsInfo, 0, 0) : 0;
    ui->m_pDanteOut17To32->setVisible(rate <= kLastRateWith32Dante);
    ui->m_pDanteOut33To64->setVisible(rate <= kLastRateWith64Dante);
    // The names of the sources depend on the rate: hidden rows too.
    setAllCaptions();
}

// Closes every source menu of this tab that is on screen, whichever port opened it.
void OutputPatchTab::closeSourceMenus()
{
    PatchTabSupport::closeVisibleMenus(this);
}

// Recaptions every port of all three groups from memory, skipping any index for which at yields no
// button.
void OutputPatchTab::setAllCaptions()
{
    for (int p = 0; p < kDanteOutCount; ++p)
        if (QAbstractButton* b = at(m_danteOutSources, p))
            setDanteOutSourceCaption(p, b, m_pMemAPI);
    for (int p = 0; p < kAESEBUOutCount; ++p)
        if (QAbstractButton* b = at(m_aesEbuOutSources, p))
            setAESEBUOutSourceCaption(p, b, m_pMemAPI);
    for (int p = 0; p < kAnalogOutCount; ++p)
        if (QAbstractButton* b = at(m_analogOutSources, p))
            setAnalogOutSourceCaption(p, b, m_pMemAPI);
}

// ---- source menus ------------------------------------------------------------------------------

void OutputPatchTab::selectDanteOut(int port)
{
    // Maps a zero-based port to its button, which anchors the menu; the choice is written through
    // m_pMemAPI.
    selectDanteOutSource(this, port, at(m_danteOutSources, port), m_pMemAPI);
}

void OutputPatchTab::selectAESEBUOut(int port)
{
    // Same for the AES/EBU group.
    selectAESEBUOutSource(this, port, at(m_aesEbuOutSources, port), m_pMemAPI);
}

void OutputPatchTab::selectAnalogOut(int port)
{
    // Same for the analog group.
    selectAnalogOutSource(this, port, at(m_analogOutSources, port), m_pMemAPI);
}

// One slot per button, because the slot tables need a parameterless member per port: slot N passes
// zero-based port N-1, so selectDanteOut1Source opens port 0.
void OutputPatchTab::selectDanteOut1Source() { selectDanteOut(0); }
void OutputPatchTab::selectDanteOut2Source() { selectDanteOut(1); }
void OutputPatchTab::selectDanteOut3Source() { selectDanteOut(2); }
void OutputPatchTab::selectDanteOut4Source() { selectDanteOut(3); }
void OutputPatchTab::selectDanteOut5Source() { selectDanteOut(4); }
void OutputPatchTab::selectDanteOut6Source() { selectDanteOut(5); }
void OutputPatchTab::selectDanteOut7Source() { selectDanteOut(6); }
void OutputPatchTab::selectDanteOut8Source() { selectDanteOut(7); }
void OutputPatchTab::selectDanteOut9Source() { selectDanteOut(8); }
void OutputPatchTab::selectDanteOut10Source() { selectDanteOut(9); }
void OutputPatchTab::selectDanteOut11Source() { selectDanteOut(10); }
void OutputPatchTab::selectDanteOut12Source() { selectDanteOut(11); }
void OutputPatchTab::selectDanteOut13Source() { selectDanteOut(12); }
void OutputPatchTab::selectDanteOut14Source() { selectDanteOut(13); }
void OutputPatchTab::selectDanteOut15Source() { selectDanteOut(14); }
void OutputPatchTab::selectDanteOut16Source() { selectDanteOut(15); }
void OutputPatchTab::selectDanteOut17Source() { selectDanteOut(16); }
void OutputPatchTab::selectDanteOut18Source() { selectDanteOut(17); }
void OutputPatchTab::selectDanteOut19Source() { selectDanteOut(18); }
void OutputPatchTab::selectDanteOut20Source() { selectDanteOut(19); }
void OutputPatchTab::selectDanteOut21Source() { selectDanteOut(20); }
void OutputPatchTab::selectDanteOut22Source() { selectDanteOut(21); }
void OutputPatchTab::selectDanteOut23Source() { selectDanteOut(22); }
void OutputPatchTab::selectDanteOut24Source() { selectDanteOut(23); }
void OutputPatchTab::selectDanteOut25Source() { selectDanteOut(24); }
void OutputPatchTab::selectDanteOut26Source() { selectDanteOut(25); }
void OutputPatchTab::selectDanteOut27Source() { selectDanteOut(26); }
void OutputPatchTab::selectDanteOut28Source() { selectDanteOut(27); }
void OutputPatchTab::selectDanteOut29Source() { selectDanteOut(28); }
void OutputPatchTab::selectDanteOut30Source() { selectDanteOut(29); }
void OutputPatchTab::selectDanteOut31Source() { selectDanteOut(30); }
void OutputPatchTab::selectDanteOut32Source() { selectDanteOut(31); }
void OutputPatchTab::selectDanteOut33Source() { selectDanteOut(32); }
void OutputPatchTab::selectDanteOut34Source() { selectDanteOut(33); }
void OutputPatchTab::selectDanteOut35Source() { selectDanteOut(34); }
void OutputPatchTab::selectDanteOut36Source() { selectDanteOut(35); }
void OutputPatchTab::selectDanteOut37Source() { selectDanteOut(36); }
void OutputPatchTab::selectDanteOut38Source() { selectDanteOut(37); }
void OutputPatchTab::selectDanteOut39Source() { selectDanteOut(38); }
void OutputPatchTab::selectDanteOut40Source() { selectDanteOut(39); }
void OutputPatchTab::selectDanteOut41Source() { selectDanteOut(40); }
void OutputPatchTab::selectDanteOut42Source() { selectDanteOut(41); }
void OutputPatchTab::selectDanteOut43Source() { selectDanteOut(42); }
void OutputPatchTab::selectDanteOut44Source() { selectDanteOut(43); }
void OutputPatchTab::selectDanteOut45Source() { selectDanteOut(44); }
void OutputPatchTab::selectDanteOut46Source() { selectDanteOut(45); }
void OutputPatchTab::selectDanteOut47Source() { selectDanteOut(46); }
void OutputPatchTab::selectDanteOut48Source() { selectDanteOut(47); }
void OutputPatchTab::selectDanteOut49Source() { selectDanteOut(48); }
void OutputPatchTab::selectDanteOut50Source() { selectDanteOut(49); }
void OutputPatchTab::selectDanteOut51Source() { selectDanteOut(50); }
void OutputPatchTab::selectDanteOut52Source() { selectDanteOut(51); }
void OutputPatchTab::selectDanteOut53Source() { selectDanteOut(52); }
void OutputPatchTab::selectDanteOut54Source() { selectDanteOut(53); }
void OutputPatchTab::selectDanteOut55Source() { selectDanteOut(54); }
void OutputPatchTab::selectDanteOut56Source() { selectDanteOut(55); }
void OutputPatchTab::selectDanteOut57Source() { selectDanteOut(56); }
void OutputPatchTab::selectDanteOut58Source() { selectDanteOut(57); }
void OutputPatchTab::selectDanteOut59Source() { selectDanteOut(58); }
void OutputPatchTab::selectDanteOut60Source() { selectDanteOut(59); }
void OutputPatchTab::selectDanteOut61Source() { selectDanteOut(60); }
void OutputPatchTab::selectDanteOut62Source() { selectDanteOut(61); }
void OutputPatchTab::selectDanteOut63Source() { selectDanteOut(62); }
void OutputPatchTab::selectDanteOut64Source() { selectDanteOut(63); }
// The AES/EBU slots follow the same rule: selectAESEBUOut16Source passes 15.
void OutputPatchTab::selectAESEBUOut1Source() { selectAESEBUOut(0); }
void OutputPatchTab::selectAESEBUOut2Source() { selectAESEBUOut(1); }
void OutputPatchTab::selectAESEBUOut3Source() { selectAESEBUOut(2); }
void OutputPatchTab::selectAESEBUOut4Source() { selectAESEBUOut(3); }
void OutputPatchTab::selectAESEBUOut5Source() { selectAESEBUOut(4); }
void OutputPatchTab::selectAESEBUOut6Source() { selectAESEBUOut(5); }
void OutputPatchTab::selectAESEBUOut7Source() { selectAESEBUOut(6); }
void OutputPatchTab::selectAESEBUOut8Source() { selectAESEBUOut(7); }
void OutputPatchTab::selectAESEBUOut9Source() { selectAESEBUOut(8); }
void OutputPatchTab::selectAESEBUOut10Source() { selectAESEBUOut(9); }
void OutputPatchTab::selectAESEBUOut11Source() { selectAESEBUOut(10); }
void OutputPatchTab::selectAESEBUOut12Source() { selectAESEBUOut(11); }
void OutputPatchTab::selectAESEBUOut13Source() { selectAESEBUOut(12); }
void OutputPatchTab::selectAESEBUOut14Source() { selectAESEBUOut(13); }
void OutputPatchTab::selectAESEBUOut15Source() { selectAESEBUOut(14); }
void OutputPatchTab::selectAESEBUOut16Source() { selectAESEBUOut(15); }
// The analog slots likewise end at selectAnalogOut8Source passing 7.
void OutputPatchTab::selectAnalogOut1Source() { selectAnalogOut(0); }
void OutputPatchTab::selectAnalogOut2Source() { selectAnalogOut(1); }
void OutputPatchTab::selectAnalogOut3Source() { selectAnalogOut(2); }
void OutputPatchTab::selectAnalogOut4Source() { selectAnalogOut(3); }
void OutputPatchTab::selectAnalogOut5Source() { selectAnalogOut(4); }
void OutputPatchTab::selectAnalogOut6Source() { selectAnalogOut(5); }
void OutputPatchTab::selectAnalogOut7Source() { selectAnalogOut(6); }
void OutputPatchTab::selectAnalogOut8Source() { selectAnalogOut(7); }
// Entry i must be the slot for port i and the table must have as many entries as
// m_danteOutSources, because connectSources receives both side by side.
const OutputPatchTab::Slot OutputPatchTab::kDanteOutSlots[] = {
    &OutputPatchTab::selectDanteOut1Source,
    &OutputPatchTab::selectDanteOut2Source,
    &OutputPatchTab::selectDanteOut3Source,
    &OutputPatchTab::selectDanteOut4Source,
    &OutputPatchTab::selectDanteOut5Source,
    &OutputPatchTab::selectDanteOut6Source,
    &OutputPatchTab::selectDanteOut7Source,
    &OutputPatchTab::selectDanteOut8Source,
    &OutputPatchTab::selectDanteOut9Source,
    &OutputPatchTab::selectDanteOut10Source,
    &OutputPatchTab::selectDanteOut11Source,
    &OutputPatchTab::selectDanteOut12Source,
    &OutputPatchTab::selectDanteOut13Source,
    &OutputPatchTab::selectDanteOut14Source,
    &OutputPatchTab::selectDanteOut15Source,
    &OutputPatchTab::selectDanteOut16Source,
    &OutputPatchTab::selectDanteOut17Source,
    &OutputPatchTab::selectDanteOut18Source,
    &OutputPatchTab::selectDanteOut19Source,
    &OutputPatchTab::selectDanteOut20Source,
    &OutputPatchTab::selectDanteOut21Source,
    &OutputPatchTab::selectDanteOut22Source,
    &OutputPatchTab::selectDanteOut23Source,
    &OutputPatchTab::selectDanteOut24Source,
    &OutputPatchTab::selectDanteOut25Source,
    &OutputPatchTab::selectDanteOut26Source,
    &OutputPatchTab::selectDanteOut27Source,
    &OutputPatchTab::selectDanteOut28Source,
    &OutputPatchTab::selectDanteOut29Source,
    &OutputPatchTab::selectDanteOut30Source,
    &OutputPatchTab::selectDanteOut31Source,
    &OutputPatchTab::selectDanteOut32Source,
    &OutputPatchTab::selectDanteOut33Source,
    &OutputPatchTab::selectDanteOut34Source,
    &OutputPatchTab::selectDanteOut35Source,
    &OutputPatchTab::selectDanteOut36Source,
    &OutputPatchTab::selectDanteOut37Source,
    &OutputPatchTab::selectDanteOut38Source,
    &OutputPatchTab::selectDanteOut39Source,
    &OutputPatchTab::selectDanteOut40Source,
    &OutputPatchTab::selectDanteOut41Source,
    &OutputPatchTab::selectDanteOut42Source,
    &OutputPatchTab::selectDanteOut43Source,
    &OutputPatchTab::selectDanteOut44Source,
    &OutputPatchTab::selectDanteOut45Source,
    &OutputPatchTab::selectDanteOut46Source,
    &OutputPatchTab::selectDanteOut47Source,
    &OutputPatchTab::selectDanteOut48Source,
    &OutputPatchTab::selectDanteOut49Source,
    &OutputPatchTab::selectDanteOut50Source,
    &OutputPatchTab::selectDanteOut51Source,
    &OutputPatchTab::selectDanteOut52Source,
    &OutputPatchTab::selectDanteOut53Source,
    &OutputPatchTab::selectDanteOut54Source,
    &OutputPatchTab::selectDanteOut55Source,
    &OutputPatchTab::selectDanteOut56Source,
    &OutputPatchTab::selectDanteOut57Source,
    &OutputPatchTab::selectDanteOut58Source,
    &OutputPatchTab::selectDanteOut59Source,
    &OutputPatchTab::selectDanteOut60Source,
    &OutputPatchTab::selectDanteOut61Source,
    &OutputPatchTab::selectDanteOut62Source,
    &OutputPatchTab::selectDanteOut63Source,
    &OutputPatchTab::selectDanteOut64Source,
};

// Sixteen entries, in the same order as m_aesEbuOutSources.
const OutputPatchTab::Slot OutputPatchTab::kAESEBUOutSlots[] = {
    &OutputPatchTab::selectAESEBUOut1Source,
    &OutputPatchTab::selectAESEBUOut2Source,
    &OutputPatchTab::selectAESEBUOut3Source,
    &OutputPatchTab::selectAESEBUOut4Source,
    &OutputPatchTab::selectAESEBUOut5Source,
    &OutputPatchTab::selectAESEBUOut6Source,
    &OutputPatchTab::selectAESEBUOut7Source,
    &OutputPatchTab::selectAESEBUOut8Source,
    &OutputPatchTab::selectAESEBUOut9Source,
    &OutputPatchTab::selectAESEBUOut10Source,
    &OutputPatchTab::selectAESEBUOut11Source,
    &OutputPatchTab::selectAESEBUOut12Source,
    &OutputPatchTab::selectAESEBUOut13Source,
    &OutputPatchTab::selectAESEBUOut14Source,
    &OutputPatchTab::selectAESEBUOut15Source,
    &OutputPatchTab::selectAESEBUOut16Source,
};

// Eight entries, in the same order as m_analogOutSources.
const OutputPatchTab::Slot OutputPatchTab::kAnalogOutSlots[] = {
    &OutputPatchTab::selectAnalogOut1Source,
    &OutputPatchTab::selectAnalogOut2Source,
    &OutputPatchTab::selectAnalogOut3Source,
    &OutputPatchTab::selectAnalogOut4Source,
    &OutputPatchTab::selectAnalogOut5Source,
    &OutputPatchTab::selectAnalogOut6Source,
    &OutputPatchTab::selectAnalogOut7Source,
    &OutputPatchTab::selectAnalogOut8Source,
};

// ---- range selection -------------------------------------------------------------------------

void OutputPatchTab::openRange(int group, int first, int count, QWidget* firstButton)
{
    // first is a zero-based port and count the number of ports in the range; the range menu writes
    // consecutive sources starting at that port. An unknown group opens nothing.
    switch (group) {
    case DanteOutGroup:
        selectDanteOutRangeSource(this, first, count, firstButton, m_pMemAPI);
        break;
    case AESEBUOutGroup:
        selectAESEBUOutRangeSource(this, first, count, firstButton, m_pMemAPI);
        break;
    case AnalogOutGroup:
        selectAnalogOutRangeSource(this, first, count, firstButton, m_pMemAPI);
        break;
    default:
        break;
    }
}

bool OutputPatchTab::eventFilter(QObject* watched, QEvent* event)
{
    // Every event of the watched source buttons goes to m_range, and its result decides whether
    // the event stops there or reaches the button.
    return m_range.filter(watched, event);
}

void OutputPatchTab::paintEvent(QPaintEvent*)
{
    // Only the range outline is drawn here; the child widgets paint themselves on top.
    QPainter painter(this);
    m_range.paint(painter);
}

void OutputPatchTab::cancelMultiSelect()
{
    // Drops any range in progress, whether an interruption of the window or a rate change asked
    // for it.
    m_range.cancel();
}
