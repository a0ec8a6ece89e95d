/*
 * Shows one talkback destination at a time and keeps its controls in step with parameter memory.
 * The constructor gathers the send rows and switches into lists, shows the checked destination,
 * connects the signals and registers for the format, sample-rate and bus items. changeDestination
 * moves the single microphone-item registration to the new destination and points the bound
 * switches at it. updateBusMic sets both microphone strips inside a RefreshScope, so changeMic
 * ignores the echoes and writes only real toggles. updateSendRows counts the matrix outputs the
 * other outputs use to decide which AUX rows remain.
 */
#include "Settings/TalkbackDestinationSettingsTab.h"

#include <QThread>

#include <initializer_list>

#include "Controls/ButtonGroupController.h"
#include "Controls/ColorPushButtonController.h"
#include "ParameterMemory/SmdItems.h"
#include "ui_TalkbackDestinationSettingsTab.h"

namespace {

constexpr int kDestinations = SMD_TALKBACK_DEST_COUNT;
constexpr int kOutputs = SMD_CUE_COUNT; // cue and studio speaker outputs each
static_assert(SMD_CUE_COUNT == SMD_STUDIO_SPEAKER_COUNT, "one loop walks both output kinds");
constexpr int kAuxRows = 30;
constexpr int kMatrixOutputs = SMD_MATRIX_OUT_COUNT;
constexpr int kHighRateOutputs = 16; // at 176.4 and 192 kHz
constexpr int kHighRates = 4;        // the first sample-rate index of them

// Counts a refresh in progress for as long as it lives.
class RefreshScope {
public:
    // A counter rather than a flag stays correct if scopes nest, and the destructor restores it on
    // every way out of the refreshing function.
    explicit RefreshScope(int& count)
        : m_count(count)
    {
        ++m_count;
    }
    ~RefreshScope() { --m_count; }
    // Not copyable, so no copy can decrement the same counter a second time.
    RefreshScope(const RefreshScope&) = delete;
    RefreshScope& operator=(const RefreshScope&) = delete;

private:
    int& m_count;
};

} // namespace

TalkbackDestinationSettingsTab::TalkbackDestinationSettingsTab(QWidget* parent, EditorWindow* window,
                                                               IMemAPI* memAPI)
    : QWidget(parent)
    , m_pUi(new Ui_TalkbackDestinationSettingsTab)
    , m_pEditorWindow(window)
    , m_pMemAPI(memAPI)
{
    Ui_TalkbackDestinationSettingsTab& ui = *m_pUi;
    ui.setupUi(this);

    // updateSendRows indexes these lists from 0 up to kOutputs and kAuxRows, so each must hold at
    // least that many entries in output order.
    m_cueRows = {ui.m_pCue1, ui.m_pCue2, ui.m_pCue3, ui.m_pCue4, ui.m_pCue5, ui.m_pCue6, ui.m_pCue7, ui.m_pCue8};
    m_slsRows = {ui.m_pSls1, ui.m_pSls2, ui.m_pSls3, ui.m_pSls4, ui.m_pSls5, ui.m_pSls6, ui.m_pSls7, ui.m_pSls8};
    m_auxRows = {ui.m_pAux1,  ui.m_pAux2,  ui.m_pAux3,  ui.m_pAux4,  ui.m_pAux5,  ui.m_pAux6,  ui.m_pAux7,
                 ui.m_pAux8,  ui.m_pAux9,  ui.m_pAux10, ui.m_pAux11, ui.m_pAux12, ui.m_pAux13, ui.m_pAux14,
                 ui.m_pAux15, ui.m_pAux16, ui.m_pAux17, ui.m_pAux18, ui.m_pAux19, ui.m_pAux20, ui.m_pAux21,
                 ui.m_pAux22, ui.m_pAux23, ui.m_pAux24, ui.m_pAux25, ui.m_pAux26, ui.m_pAux27, ui.m_pAux28,
                 ui.m_pAux29, ui.m_pAux30};
    m_cueButtons = {ui.m_pCue1Button, ui.m_pCue2Button, ui.m_pCue3Button, ui.m_pCue4Button,
                    ui.m_pCue5Button, ui.m_pCue6Button, ui.m_pCue7Button, ui.m_pCue8Button};
    m_slsButtons = {ui.m_pSls1Button, ui.m_pSls2Button, ui.m_pSls3Button, ui.m_pSls4Button,
                    ui.m_pSls5Button, ui.m_pSls6Button, ui.m_pSls7Button, ui.m_pSls8Button};
    m_auxButtons = {ui.m_pAux1Button,  ui.m_pAux2Button,  ui.m_pAux3Button,  ui.m_pAux4Button,  ui.m_pAux5Button,
                    ui.m_pAux6Button,  ui.m_pAux7Button,  ui.m_pAux8Button,  ui.m_pAux9Button,  ui.m_pAux10Button,
                    ui.m_pAux11Button, ui.m_pAux12Button, ui.m_pAux13Button, ui.m_pAux14Button, ui.m_pAux15Button,
                    ui.m_pAux16Button, ui.m_pAux17Button, ui.m_pAux18Button, ui.m_pAux19Button, ui.m_pAux20Button,
                    ui.m_pAux21Button, ui.m_pAux22Button, ui.m_pAux23Button, ui.m_pAux24Button, ui.m_pAux25Button,
                    ui.m_pAux26Button, ui.m_pAux27Button, ui.m_pAux28Button, ui.m_pAux29Button, ui.m_pAux30Button};

    // Runs before any connection, so it sets m_currentDestination from the group's initial value,
    // registers the microphone item for it and binds the switches without going through a signal.
    changeDestination();
    updateSendRows();

    connect(ui.m_pDestinationGroup, &ButtonGroupController::valueUpdated, this,
            &TalkbackDestinationSettingsTab::changeDestination);
    for (ColorPushButtonController* mic :
         {ui.m_pBus1Mic1Button, ui.m_pBus1Mic2Button, ui.m_pBus2Mic1Button, ui.m_pBus2Mic2Button})
        connect(mic, &ColorPushButtonController::valueUpdated, this, &TalkbackDestinationSettingsTab::changeMic);

    // Before the first registration, so that no notification from a worker
    // thread is emitted into a signal nothing listens to yet.
    connect(this, &TalkbackDestinationSettingsTab::_updateValue, this,
            &TalkbackDestinationSettingsTab::updateValue, Qt::QueuedConnection);

    // The microphone item is not registered here; changeDestination registers it for the shown
    // destination only.
    if (m_pMemAPI != nullptr) {
        for (int x = 0; x < kDestinations; ++x)
            m_pMemAPI->addObserver(this, SMD_ComProcTbDestBus, x, 0);
        m_pMemAPI->addObserver(this, SMD_MonMtrxMainMonOutFormat, 0, 0);
        for (int x = 0; x < kOutputs; ++x)
            m_pMemAPI->addObserver(this, SMD_MonMtrxCueOutFormat, x, 0);
        for (int x = 0; x < kOutputs; ++x)
            m_pMemAPI->addObserver(this, SMD_MonMtrxSlsOutFormat, x, 0);
        m_pMemAPI->addObserver(this, SMD_DevFsInfo, 0, 0);
    }
}

TalkbackDestinationSettingsTab::~TalkbackDestinationSettingsTab()
{
    // First, so no worker thread reaches the page while it is torn down.
    if (m_pMemAPI != nullptr) {
        for (int x = 0; x < kDestinations; ++x)
            m_pMemAPI->removeObserver(this, SMD_ComProcTbDestBus, x, 0);
        m_pMemAPI->removeObserver(this, SMD_MonMtrxMainMonOutFormat, 0, 0);
        for (int x = 0; x < kOutputs; ++x)
            m_pMemAPI->removeObserver(this, SMD_MonMtrxCueOutFormat, x, 0);
        for (int x = 0; x < kOutputs; ++x)
            m_pMemAPI->removeObserver(this, SMD_MonMtrxSlsOutFormat, x, 0);
        m_pMemAPI->removeObserver(this, SMD_DevFsInfo, 0, 0);
        // Drops the one microphone registration that changeDestination left for the shown
        // destination.
        if (m_currentDestination >= 0)
            m_pMemAPI->removeObserver(this, SMD_ComProcTbDestMic, m_currentDestination, 0);
    }
    // The form's widgets outlive this body; none of their signals may reach
    // the page's slots while the QWidget base deletes them.
    Ui_TalkbackDestinationSettingsTab& ui = *m_pUi;
    // The element type is spelled out because a braced list of different pointer types cannot be
    // deduced.
    for (QObject* sender : std::initializer_list<QObject*>{ui.m_pDestinationGroup, ui.m_pBus1Mic1Button,
                                                             ui.m_pBus1Mic2Button, ui.m_pBus2Mic1Button,
                                                             ui.m_pBus2Mic2Button})
        disconnect(sender, nullptr, this, nullptr);
}

int TalkbackDestinationSettingsTab::read(int item, int x) const
{
    // Without a parameter API every item reads 0: bus 0, no microphones, and every cue and studio
    // speaker row greyed.
    return m_pMemAPI != nullptr ? m_pMemAPI->getValue(item, x, 0) : 0;
}

// ---------------------------------------------------------------------------
// Observation

void TalkbackDestinationSettingsTab::updateValue(int address, int addressX, int addressY)
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, addressX, addressY);
        return;
    }
    // addressY plays no part: every item the page follows has one element.
    switch (address) {
    // Any output format or sample-rate change can shift which AUX outputs are left, so every send
    // row is recomputed.
    case SMD_MonMtrxMainMonOutFormat:
    case SMD_MonMtrxCueOutFormat:
    case SMD_MonMtrxSlsOutFormat:
    case SMD_DevFsInfo:
        updateSendRows();
        break;
    case SMD_ComProcTbDestBus:
        // A bus change of a destination that is not shown does not concern the page.
        if (addressX == m_currentDestination)
            updateBusMic();
        break;
    case SMD_ComProcTbDestMic:
        // Observed for the shown destination only.
        updateBusMic();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Destination, bus and microphones

void TalkbackDestinationSettingsTab::changeDestination()
{
    Ui_TalkbackDestinationSettingsTab& ui = *m_pUi;
    // Unregisters the previous destination first, so only one destination's microphone item is
    // observed at any time.
    if (m_pMemAPI != nullptr && m_currentDestination >= 0)
        m_pMemAPI->removeObserver(this, SMD_ComProcTbDestMic, m_currentDestination, 0);
    m_currentDestination = ui.m_pDestinationGroup->value();
    // Observed before it is read: a change from the processor that lands
    // between the read and the registration would otherwise stay unseen.
    if (m_pMemAPI != nullptr)
        m_pMemAPI->addObserver(this, SMD_ComProcTbDestMic, m_currentDestination, 0);
    updateBusMic();

    // Points the bound bus group and the send switches at the new destination's elements of items
    // 70 and 72.
    ui.m_pBusSelectGroup->setAddressX(m_currentDestination);
    for (ColorPushButtonController* button : m_cueButtons)
        button->setAddressX(m_currentDestination);
    for (ColorPushButtonController* button : m_slsButtons)
        button->setAddressX(m_currentDestination);
    for (ColorPushButtonController* button : m_auxButtons)
        button->setAddressX(m_currentDestination);
}

void TalkbackDestinationSettingsTab::updateBusMic()
{
    Ui_TalkbackDestinationSettingsTab& ui = *m_pUi;
    // The switches announce every value they are given; changeMic must not
    // take those for the user's toggles and send half-set bits back.
    RefreshScope refreshing(m_busMicRefreshes);

    const int bus = read(SMD_ComProcTbDestBus, m_currentDestination);
    // A bus value other than 0 or 1 leaves the strips' enabled state and switch visibility as they
    // were.
    if (bus == 0 || bus == 1) {
        const bool first = bus == 0;
        ui.m_pBus1Mic->setEnabled(first);
        ui.m_pBus2Mic->setEnabled(!first);
        ui.m_pBus1Mic1Button->setVisible(first);
        ui.m_pBus1Mic2Button->setVisible(first);
        ui.m_pBus2Mic1Button->setVisible(!first);
        ui.m_pBus2Mic2Button->setVisible(!first);
    }

    // Both strips get the same bits; for example mic 2 sets Mic 1 off and Mic 2 on in each strip.
    // Values outside 0 to 3 leave the switches as they were.
    const int mic = read(SMD_ComProcTbDestMic, m_currentDestination);
    if (mic >= 0 && mic <= 3) {
        ui.m_pBus1Mic1Button->setValue(mic & 1);
        ui.m_pBus1Mic2Button->setValue((mic >> 1) & 1);
        ui.m_pBus2Mic1Button->setValue(mic & 1);
        ui.m_pBus2Mic2Button->setValue((mic >> 1) & 1);
    }
}

void TalkbackDestinationSettingsTab::changeMic()
{
    // Skips the valueUpdated echoes that updateBusMic causes while it sets the switches.
    if (m_busMicRefreshes > 0)
        return;
    Ui_TalkbackDestinationSettingsTab& ui = *m_pUi;
    // Only the strip of the current bus is read, since the other strip's switches are hidden; for
    // example bus 1 with both switches on gives 1 + 2 = 3. Any other bus value writes nothing.
    const int bus = read(SMD_ComProcTbDestBus, m_currentDestination);
    int mic = 0;
    if (bus == 0)
        mic = ui.m_pBus1Mic1Button->value() + 2 * ui.m_pBus1Mic2Button->value();
    else if (bus == 1)
        mic = ui.m_pBus2Mic1Button->value() + 2 * ui.m_pBus2Mic2Button->value();
    else
        return;
    // The write refreshes both strips through updateValue before it returns.
    if (m_pMemAPI != nullptr)
        m_pMemAPI->setValue(SMD_ComProcTbDestMic, m_currentDestination, 0, mic);
}

// ---------------------------------------------------------------------------
// Send rows

void TalkbackDestinationSettingsTab::updateSendRows()
{
    // At sample-rate index 4 and above only 16 matrix outputs exist; below it, kMatrixOutputs.
    const int limit = read(SMD_DevFsInfo, 0) >= kHighRates ? kHighRateOutputs : kMatrixOutputs;
    // Each format value is added as the number of matrix outputs its output takes, starting with
    // the main monitor's.
    int used = read(SMD_MonMtrxMainMonOutFormat, 0);
    for (int i = 0; i < kOutputs; ++i) {
        const int format = read(SMD_MonMtrxCueOutFormat, i);
        m_cueRows[i]->setEnabled(format > 0);
        m_cueButtons[i]->setVisible(format > 0);
        used += format;
    }
    for (int i = 0; i < kOutputs; ++i) {
        const int format = read(SMD_MonMtrxSlsOutFormat, i);
        m_slsRows[i]->setEnabled(format > 0);
        m_slsButtons[i]->setVisible(format > 0);
        used += format;
    }
    // AUX n is the n-th matrix output left over by the others.
    for (int i = 0; i < kAuxRows; ++i) {
        // Example: limit 16, main monitor format 2 and cue and studio speaker formats summing to
        // 10 give used 12, so i 0 to 3 (AUX 1 to 4) stay available and AUX 5 onward are greyed.
        const bool available = used + i < limit;
        m_auxRows[i]->setEnabled(available);
        m_auxButtons[i]->setVisible(available);
    }
}
