/*
 * Binds the selected-channel page to one input channel. setChannel drops the old channel's module,
 * output-patch and own observer registrations, hands the new X address to the controls under the
 * tab, re-reads the dynamic parts of the form and then registers again. Notifications arrive in
 * updateValue. Off the GUI thread it re-emits them through a queued connection; on the GUI thread
 * it dispatches on the item to refresh captions, the chain labels, the EQ Q knobs, the curve
 * strip, the module labels or the cough indicator. The graphs and meter bars are created in code
 * and only positioned over the form.
 */
#include "Views/SelectedChannelTab.h"

#include <QRegExp>
#include <QRegExpValidator>
#include <QThread>

#include "Controls/KnobController.h"
#include "Controls/MeterBar.h"
#include "EditorResources.h"
#include "EditorWindow.h"
#include "Views/ChannelCompressorGraphWidget.h"
#include "Views/ChannelFilterEqualizerGraphWidget.h"
#include "ParameterMemory/SmdItems.h"
#include "Views/GainReductionBar.h"
#include "ui_SelectedChannelTab.h"

namespace {

// Tab-pixel rectangles of the widgets created in code; each has to line up with the form's drawn
// grid or black strip beneath it.
const QRect kEqGraphRect(11, 185, 216, 139);
const QRect kCompGraphRect(21, 401, 119, 119);
const QRect kChannelMeterRect(480, 308, 4, 204);
const QRect kGRMeterRect(160, 402, 2, 105);
const QRect kCompOutMeterRect(195, 402, 2, 105);

// Items observed by the tab itself, at y 0 of the channel.
const int kOwnItems[] = {SMD_ChProcInEqCurveType, SMD_ChProcInCoughOnForGui, SMD_ChProcInCoughForceOnForGui,
                         SMD_ChProcInInsertRtnInPatch};

} // namespace

SelectedChannelTab::SelectedChannelTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI)
    : AbstractChStripModule(parent, memAPI)
    , m_ui(std::make_unique<Ui::SelectedChannelTab>())
    , m_window(window)
{
    initEditorResources();
    m_ui->setupUi(this);

    // Created after the form, so they lie over its grids and black strips.
    m_equalizerGraph = new ChannelFilterEqualizerGraphWidget(this, memAPI, true, 10);
    m_equalizerGraph->setGeometry(kEqGraphRect);
    m_compressorGraph = new ChannelCompressorGraphWidget(this, memAPI, 0);
    m_compressorGraph->setGeometry(kCompGraphRect);
    m_channelMeter = new MeterBar(this);
    m_channelMeter->setGeometry(kChannelMeterRect);
    m_grMeter = new GainReductionBar(this);
    m_grMeter->setGeometry(kGRMeterRect);
    m_compOutMeter = new MeterBar(this);
    m_compOutMeter->setGeometry(kCompOutMeterRect);

    // Rejects any name outside namePattern: at most 17 characters, each printable ASCII or a line
    // feed. An 18-character name or a non-ASCII letter is refused.
    m_nameValidator = new QRegExpValidator(QRegExp(QString::fromLatin1(namePattern()), Qt::CaseSensitive), this);
    m_ui->m_pChName->setValidator(m_nameValidator);

    // The cough on and off pairs start hidden; updateCoughStatus decides what shows once
    // setChannel runs for a valid channel.
    m_ui->m_pCoughOffIcon->hide();
    m_ui->m_pCoughOffLabel->hide();
    m_ui->m_pCoughOnIcon->hide();
    m_ui->m_pCoughOnLabel->hide();

    // These read channel() as it stands before setChannel, which repeats both for channel 0.
    updateSignalChain();
    updateEqCurveType();

    if (IMemAPI* api = this->memAPI()) {
        // One registration per chain position, y 0..kChainLength-1, the same elements
        // observeOwnItems adds and removes.
        for (int y = 0; y < kChainLength; ++y)
            api->addObserver(this, SMD_ChProcInEffectOrder, 0, y);
        api->addObserver(this, SMD_ChProcInEqCurveType, 0, 0);
    }
    // Removes the registrations just made and makes the complete set.
    setChannel(0);

    connect(m_ui->m_pRtnSourceButton, &QAbstractButton::clicked, this, &SelectedChannelTab::selectRtnSource);
    connect(m_ui->m_pSndDestinationButton, &QAbstractButton::clicked, this,
            &SelectedChannelTab::selectSndDestination);
    setInsertCaptions();
    // Queued, so a signal that updateValue emits on a worker thread runs the slot later on the
    // tab's own thread with the same arguments.
    connect(this, &SelectedChannelTab::_updateValue, this, &SelectedChannelTab::updateValue, Qt::QueuedConnection);
}

SelectedChannelTab::~SelectedChannelTab()
{
    // Deregisters every set setChannel registered; observeOwnItems does nothing when there is no
    // API or the channel is negative.
    observeOwnItems(false);
    setOutputPatchObservers(false);
    setModuleObservers(false);
}

void SelectedChannelTab::observeOwnItems(bool add)
{
    IMemAPI* api = memAPI();
    const int x = channel();
    // A negative channel has no registrations, so there is nothing to add or remove.
    if (api == nullptr || x < 0)
        return;
    for (int y = 0; y < kChainLength; ++y) {
        if (add)
            api->addObserver(this, SMD_ChProcInEffectOrder, x, y);
        else
            api->removeObserver(this, SMD_ChProcInEffectOrder, x, y);
    }
    // The tab's own items are all registered at element 0, which is also the only element
    // updateValue's second switch reacts to.
    for (int item : kOwnItems) {
        if (add)
            api->addObserver(this, item, x, 0);
        else
            api->removeObserver(this, item, x, 0);
    }
}

void SelectedChannelTab::setChannel(int newChannel)
{
    // Only a non-negative channel was registered, so only then is anything removed, and it is
    // removed before the channel changes so the old X is used.
    if (channel() >= 0) {
        setModuleObservers(false);
        setOutputPatchObservers(false);
        observeOwnItems(false);
    }
    setCurrentChannel(newChannel);
    // Passes the new channel to the controls under this tab through
    // EditorWindow::setSubtreeAddressX.
    EditorWindow::setSubtreeAddressX(this, newChannel);

    // The refreshes come after setCurrentChannel so they read the new channel's values.
    updateSignalChain();
    colourModuleLabels();
    updateEqCurveType();

    if (newChannel >= 0) {
        // The output patches are observed whatever the channel, so they are
        // registered here with the channel's own set and removed with it.
        setOutputPatchObservers(true);
        setModuleObservers(true);
        observeOwnItems(true);
    }
    m_equalizerGraph->setChannel(newChannel);
    m_compressorGraph->setChannel(newChannel);

    // m_showVoiceOver has kChannels entries, so the index is checked first; a channel of -1, for
    // example, skips the cough update.
    if (newChannel >= 0 && newChannel < kChannels) {
        setShowCoughIcons(m_showVoiceOver[newChannel]);
        updateCoughStatus();
    }
    updateEqQKnobs();
    // Runs after the subtree move, so the pre/post control stays on X 0 whatever the channel.
    m_ui->m_pPrePostController->setAddressX(0);
    setInsertCaptions();
}

// ---------------------------------------------------------------------------
// Meters and the cough indicator

void SelectedChannelTab::setChannelMeter(int level)
{
    m_channelMeter->setLevel(level);
}

void SelectedChannelTab::setGRMeter(int level)
{
    m_grMeter->setLevel(level);
}

void SelectedChannelTab::setCompOutMeter(int level)
{
    m_compOutMeter->setLevel(level);
}

void SelectedChannelTab::setShowVoiceOver(int ch, bool show)
{
    // Out-of-range channels are ignored, so m_showVoiceOver is never indexed outside its kChannels
    // entries.
    if (ch < 0 || ch >= kChannels)
        return;
    m_showVoiceOver[ch] = show;
    // Only the shown channel's icons change now; a flag for another channel is used when
    // setChannel later selects that channel.
    if (ch == channel())
        setShowCoughIcons(show);
}

void SelectedChannelTab::updateCoughStatus()
{
    updateCoughIcons(m_ui->m_pCoughOnIcon, m_ui->m_pCoughOnLabel, m_ui->m_pCoughOffIcon, m_ui->m_pCoughOffLabel,
                     m_ui->m_pCoughDisableIcon, m_ui->m_pCoughDisableLabel);
}

// ---------------------------------------------------------------------------
// The dynamic parts of the form

void SelectedChannelTab::updateEqQKnobs()
{
    IMemAPI* api = memAPI();
    const int ch = channel();
    // Without an API the curve and every band type read 0, meaning the first curve and Peak, so
    // every Q and gain knob shows.
    const int curve = api != nullptr ? api->getValue(SMD_ChProcInEqCurveType, ch, 0) : 0;
    KnobController* const qKnobs[SMD_CHANNEL_EQ_BAND_COUNT] = {m_ui->m_pQ1Knob, m_ui->m_pQ2Knob, m_ui->m_pQ3Knob,
                                                    m_ui->m_pQ4Knob};
    // Item and element of each band's Q for the first type (Peak) and for the
    // second (Shelf for bands 1 and 4, Notch for bands 2 and 3).
    struct Binding {
        int item, y;
    };
    const Binding peak[SMD_CHANNEL_EQ_BAND_COUNT] = {
        {SMD_ChProcInEqQPeak, 0}, {SMD_ChProcInEqQPeak, 1}, {SMD_ChProcInEqQPeak, 2}, {SMD_ChProcInEqQPeak, 3}};
    const Binding second[SMD_CHANNEL_EQ_BAND_COUNT] = {
        {SMD_ChProcInEqQShelv, 0}, {SMD_ChProcInEqQNotch, 0}, {SMD_ChProcInEqQNotch, 1}, {SMD_ChProcInEqQShelv, 1}};
    // Example: band 2 (b = 1) with type 1 binds SMD_ChProcInEqQNotch at y 0 and hides the G2 knob.
    // Band 4 (b = 3) with type 1 under curve 2 binds SMD_ChProcInEqQShelv at y 1 and hides that Q
    // knob.
    for (int b = 0; b < SMD_CHANNEL_EQ_BAND_COUNT; ++b) {
        const int type = api != nullptr ? api->getValue(SMD_ChProcInEqType, ch, b) : 0;
        const bool isPeak = type == 0;
        const Binding& binding = isPeak ? peak[b] : second[b];
        KnobController* knob = qKnobs[b];
        knob->setAddress(binding.item);
        knob->setAddressX(ch);
        knob->setAddressY(binding.y);
        const bool shelvingBand = b == 0 || b == 3;
        if (shelvingBand) {
            // A shelf has an adjustable Q only under the precise curve.
            knob->setVisible(isPeak || curve == 0);
        } else {
            // A notch has no gain.
            (b == 1 ? m_ui->m_pG2Knob : m_ui->m_pG3Knob)->setVisible(isPeak);
        }
    }
}

void SelectedChannelTab::updateEqCurveType()
{
    IMemAPI* api = memAPI();
    // Without an API the curve is -1, which hides all four strips; any value outside 0..3 does the
    // same.
    const int curve = api != nullptr ? api->getValue(SMD_ChProcInEqCurveType, channel(), 0) : -1;
    QWidget* const strips[] = {m_ui->m_pEQCurveTypePreciseColor, m_ui->m_pEQCurveTypeAgressiveColor,
                               m_ui->m_pEQCurveTypeSmoothColor, m_ui->m_pEQCurveTypeLegacyColor};
    for (int i = 0; i < 4; ++i)
        strips[i]->setVisible(i == curve);
}

void SelectedChannelTab::updateSignalChain()
{
    // Module codes 1..5 in this order.
    QWidget* const labels[kChainLength] = {m_ui->m_pFilterLable, m_ui->m_pEqLable, m_ui->m_pCompLable,
                                           m_ui->m_pInsertLable, m_ui->m_pFaderLable};
    // -1 marks a module that is absent from the chain; its label is then hidden.
    int positions[kChainLength] = {-1, -1, -1, -1, -1};
    if (IMemAPI* api = memAPI()) {
        for (int y = 0; y < kChainLength; ++y) {
            // Example: the order 3, 1, 2, 5, 4 puts the Comp label at chainLabelY(0) = 47 and the
            // Insert label at chainLabelY(4) = 131. Codes outside 1..kChainLength are skipped.
            const int code = api->getValue(SMD_ChProcInEffectOrder, channel(), y);
            // A module named twice sits at its later position.
            if (code >= 1 && code <= kChainLength)
                positions[code - 1] = y;
        }
    }
    for (int m = 0; m < kChainLength; ++m) {
        // A hidden label keeps its last position until it is placed again.
        if (positions[m] >= 0)
            labels[m]->move(kChainLabelX, chainLabelY(positions[m]));
        labels[m]->setVisible(positions[m] >= 0);
    }
}

void SelectedChannelTab::colourModuleLabels()
{
    updateEqLabel(m_ui->m_pEqLable);
    updateCompLabel(m_ui->m_pCompLable);
    updateInsertLabel(m_ui->m_pInsertLable);
    updateFilterLabel(m_ui->m_pFilterLable);
}

// ---------------------------------------------------------------------------
// Insert return and send

void SelectedChannelTab::updateInsertReturnCaption()
{
    setInsertReturnSourceCaption(channel(), m_ui->m_pRtnSourceButton, memAPI());
}

void SelectedChannelTab::updateInsertSendCaption()
{
    if (!isInsertSendAvailable(channel(), memAPI())) {
        m_ui->m_pSndDestinationButton->setText(QStringLiteral("---"));
        return;
    }
    setInsertSendDestinationCaption(channel(), m_ui->m_pSndDestinationButton, memAPI());
}

void SelectedChannelTab::setInsertCaptions()
{
    updateInsertReturnCaption();
    updateInsertSendCaption();
}

void SelectedChannelTab::selectRtnSource()
{
    selectInsertReturnSource(this, channel(), m_ui->m_pRtnSourceButton, memAPI());
}

void SelectedChannelTab::selectSndDestination()
{
    selectInsertSendDestination(this, channel(), m_ui->m_pSndDestinationButton, memAPI(), m_window);
}

// ---------------------------------------------------------------------------
// Notifications

void SelectedChannelTab::updateValue(int address, int addressX, int addressY)
{
    // Off the GUI thread the notice is only re-emitted; the queued connection calls this again on
    // the tab's thread.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, addressX, addressY);
        return;
    }
    switch (address) {
    // These output patch items are handled without checking X or Y: any change refreshes the
    // current channel's send caption.
    case SMD_OutPatchDanteOutPatch:
    case SMD_OutPatchAnalogOutPatch:
    case SMD_OutPatchAesOutPatch:
        setInsertSendDestinationCaption(channel(), m_ui->m_pSndDestinationButton, memAPI());
        return;
    // Returns before the address check, so a return-patch notice for any X re-reads the current
    // channel's return caption.
    case SMD_ChProcInInsertRtnInPatch:
        setInsertReturnSourceCaption(channel(), m_ui->m_pRtnSourceButton, memAPI());
        return;
    // Y is a chain position here, not 0, so any element triggers a full re-read of the chain.
    case SMD_ChProcInEffectOrder:
        updateSignalChain();
        return;
    // EQ type is per band, so only X is checked; Y is the band.
    case SMD_ChProcInEqType:
        if (addressX == channel())
            updateEqQKnobs();
        return;
    default:
        break;
    }
    // The remaining items are per-channel values at element 0; notices for another channel or
    // element are ignored.
    if (addressX != channel() || addressY != 0)
        return;
    switch (address) {
    case SMD_ChProcInEqCurveType:
        // The curve also decides whether the shelving Q knobs show, so the knobs are rebound too.
        updateEqCurveType();
        updateEqQKnobs();
        break;
    case SMD_ChProcInEqOn:
        updateEqLabel(m_ui->m_pEqLable);
        break;
    case SMD_ChProcInCompOn:
        updateCompLabel(m_ui->m_pCompLable);
        break;
    case SMD_ChProcInInsertOn:
        updateInsertLabel(m_ui->m_pInsertLable);
        break;
    case SMD_ChProcInFilterHpfOn:
    // Either filter switch can change the filter label, so both refresh it.
    case SMD_ChProcInFilterLpfOn:
        updateFilterLabel(m_ui->m_pFilterLable);
        break;
    case SMD_ChProcInCoughOnForGui:
    case SMD_ChProcInCoughForceOnForGui:
        updateCoughStatus();
        break;
    default:
        break;
    }
}
