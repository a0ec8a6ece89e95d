/*
 * Shows the monitor-control tab and keeps it in step with the parameter memory. The constructor
 * registers the tab as an observer for each source, cue, GPI, DIM-for-talkback and SPL-offset
 * item. updateValue routes each change, hopping to the GUI thread first if needed, to a focused
 * refresh helper. changeMonitorType switches every shared control between the speaker and
 * headphone items and remembers a separate CUE 5-8 page for each type. REF uses two widget timers:
 * a hold timer that separates a short recall from a 2 s store, and a blink timer that flashes the
 * button after a store.
 */
#include "Views/MonitorControlTab.h"

#include <QApplication>
#include <QThread>
#include <QTimerEvent>
#include <QtDebug>

#include "Controls/ButtonGroupController.h"
#include "Controls/ColorPushButtonController.h"
#include "Controls/IncDecButtonController.h"
#include "Controls/PushButtonController.h"
#include "Controls/TextEditController.h"
#include "ParameterMemory/SmdItems.h"
#include "ui_MonitorControlTab.h"

namespace {

// SPL readout colours: normal inside the limits, grey below them and red above them.
const QColor kSplNormal(0xcc, 0xcc, 0xcc);
const QColor kSplLow(0x60, 0x60, 0x60);
const QColor kSplHigh(0xc0, 0x00, 0x00);
// SPL limits in tenths of a dB.
constexpr int kSplLowest = 400;
constexpr int kSplHighest = 1200;

// Colours for the SUM button: a dark panel look while a cue makes it dead, and the normal button,
// text and lit-green look otherwise.
const QColor kPanel(0x26, 0x2d, 0x32);
const QColor kButton(0x41, 0x4d, 0x57);
const QColor kButtonText(0x7a, 0x7e, 0x81);
const QColor kLit(0x01, 0x98, 0x75);

// Every palette change below is applied to all three groups, so a colour looks the same whether
// the window is active, inactive or the control is disabled.
constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

// The trigger modes that hold a GPI input's function while the level lasts.
bool isLevelTrigger(int trigger)
{
    // Trigger codes 0 and 1 count as level triggers. Any other code is treated as not holding a
    // function, so it never locks a button.
    return trigger == 0 || trigger == 1;
}

} // namespace

// ---------------------------------------------------------------------------
// Construction and destruction

MonitorControlTab::MonitorControlTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::MonitorControlTab>())
    , m_memAPI(memAPI)
{
    // The tab reads nothing of the window; its controls get the API from it.
    Q_UNUSED(window);
    // The hop first: a worker's change during the registrations below must
    // not be emitted into a signal that leads nowhere yet.
    connect(this, &MonitorControlTab::_updateValue, this, &MonitorControlTab::updateValue, Qt::QueuedConnection);

    // setupUi must run before the button lists are filled, because the lists copy pointers that
    // setupUi creates.
    m_ui->setupUi(this);
    m_sourceButtons = {m_ui->m_pMSrc01Button, m_ui->m_pMSrc02Button, m_ui->m_pMSrc03Button, m_ui->m_pMSrc04Button,
                       m_ui->m_pMSrc05Button, m_ui->m_pMSrc06Button, m_ui->m_pMSrc07Button, m_ui->m_pMSrc08Button};
    m_cueButtons = {m_ui->m_pCue01Button, m_ui->m_pCue02Button, m_ui->m_pCue03Button, m_ui->m_pCue04Button};

    // Every refresh below reads through value(), which yields 0 without a memory API. Without one,
    // sources show disabled with empty captions and cues show absent.
    updateSplColor();
    observe(true);
    for (int x = 0; x < kSources; ++x) {
        updateSourceButton(x);
        updateSourceCaption(x);
        updateCueButton(x);
    }

    connect(m_ui->m_pModeButtonGroup, &ButtonGroupController::valueUpdated, this,
            &MonitorControlTab::changeMonitorType);
    // The slots are indexed like m_sourceButtons, so button x is connected to the slot that calls
    // selectSource(x).
    void (MonitorControlTab::*const sourceSlots[kSources])() = {
        &MonitorControlTab::onMonitor1Button, &MonitorControlTab::onMonitor2Button,
        &MonitorControlTab::onMonitor3Button, &MonitorControlTab::onMonitor4Button,
        &MonitorControlTab::onMonitor5Button, &MonitorControlTab::onMonitor6Button,
        &MonitorControlTab::onMonitor7Button, &MonitorControlTab::onMonitor8Button};
    for (int x = 0; x < kSources; ++x)
        connect(m_sourceButtons[x], &QPushButton::clicked, this, sourceSlots[x]);
    connect(m_ui->m_pRefButton, &QPushButton::pressed, this, &MonitorControlTab::pressedREFButton);
    connect(m_ui->m_pRefButton, &QPushButton::released, this, &MonitorControlTab::releasedREFButton);
    connect(m_ui->m_pCUE5_8Button, &QPushButton::clicked, this, &MonitorControlTab::onCUE58Button);
    // Runs after the button's own focus rule, which lets go of a held REF.
    connect(qApp, &QApplication::focusChanged, this, &MonitorControlTab::dropReleasedHold);

    // Sets the addresses that depend on the monitor type before the captions and DOWN MIX state
    // are refreshed again.
    changeMonitorType();
    for (int x = 0; x < kSources; ++x)
        updateSourceCaption(x);
    for (int i = 0; i < 4; ++i)
        m_cueButtons[i]->setText(tr("Cue %1").arg(i + 1));
    // A memory that already holds a speaker cue leaves DOWN MIX off until
    // the cues change again.
    updateDownMixButton();
}

MonitorControlTab::~MonitorControlTab()
{
    // The base destructor may still move the focus, and the application would
    // call this object's slot after this part of it is gone.
    disconnect(qApp, &QApplication::focusChanged, this, &MonitorControlTab::dropReleasedHold);
    observe(false);
}

// Adds or removes the same set of observations, so the constructor and destructor stay symmetric:
// seven items per source, function and trigger per GPI input, and two single items.
void MonitorControlTab::observe(bool add)
{
    // With no API, nothing is registered; removal then also does nothing.
    if (m_memAPI == nullptr)
        return;
    auto apply = [&](int address, int x) {
        if (add)
            m_memAPI->addObserver(this, address, x, 0);
        else
            m_memAPI->removeObserver(this, address, x, 0);
    };
    for (int x = 0; x < kSources; ++x)
        for (int address : {SMD_MonMtrxMainMonSourceSel, SMD_MonMtrxMainMonSourceFormat,
                            SMD_MonMtrxMainMonSourceSourceLabel, SMD_MonMtrxCueSourceSel, SMD_MonMtrxHpMainMonSourceSel,
                            SMD_MonMtrxHpCueSourceSel, SMD_MonMtrxCueOutFormat})
            apply(address, x);
    for (int x = 0; x < kGpiInputs; ++x) {
        apply(SMD_ComProcGpiInFunc, x);
        apply(SMD_ComProcGpiInTrig, x);
    }
    apply(SMD_MonProcMainMonDimOnForTb, 0);
    apply(SMD_MonProcMainMonSplOffsetLevel, 0);
}

// Reads column 0 of an item; the tab's items all use y = 0.
int MonitorControlTab::value(int address, int x) const
{
    return m_memAPI != nullptr ? m_memAPI->getValue(address, x, 0) : 0;
}

// Any group value other than Headphone counts as Speaker. This keeps the result to two values,
// which index m_cuePage.
int MonitorControlTab::monitorType() const
{
    return m_ui->m_pModeButtonGroup->value() == Headphone ? Headphone : Speaker;
}

// Page 0 covers cues 1-4 and page 1 covers cues 5-8.
int MonitorControlTab::cuePage() const
{
    return m_ui->m_pCUE5_8Button->value() != 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Calls from the centre section

void MonitorControlTab::setLockSPLLevel(bool lock)
{
    m_lockSPL = lock;
    // The mask covering the SPL controls appears only for the speaker type; the headphone type has
    // no SPL control to lock.
    m_ui->m_pSPLMask->setVisible(m_lockSPL && monitorType() == Speaker);
}

void MonitorControlTab::initMonitorControl()
{
    // Resets the remembered page for both monitor types, not only the one shown.
    m_cuePage[0] = m_cuePage[1] = 0;
    m_ui->m_pCUE5_8Button->setValue(0);
    updateCueButtons();
    for (int c = 0; c < kCues; ++c)
        updateCueButton(c);
}

// ---------------------------------------------------------------------------
// Monitor type

void MonitorControlTab::changeMonitorType()
{
    const int t = monitorType();
    const bool speaker = t == Speaker;
    const int talkbackDim = value(SMD_MonProcMainMonDimOnForTb);

    // The source and SUM controllers are re-pointed rather than replaced, so their signal
    // connections survive a type change.
    for (ColorPushButtonController* button : m_sourceButtons)
        button->setAddress(speaker ? SMD_MonMtrxMainMonSourceSel : SMD_MonMtrxHpMainMonSourceSel);
    m_ui->m_pSumButton->setAddress(speaker ? SMD_MonMtrxMainMonSourceSumForGui : SMD_MonMtrxHpMainMonSourceSum);

    for (QWidget* w : {static_cast<QWidget*>(m_ui->m_pDimButton), static_cast<QWidget*>(m_ui->m_pRefButton),
                       static_cast<QWidget*>(m_ui->m_pDownMixButton), static_cast<QWidget*>(m_ui->m_pDimLevelEdit),
                       static_cast<QWidget*>(m_ui->m_pDimDBLabel), static_cast<QWidget*>(m_ui->m_pSPLLevelEdit),
                       static_cast<QWidget*>(m_ui->m_pSPLDBLabel)})
        w->setVisible(speaker);
    m_ui->m_pDimOnForTalkbackLabel->setVisible(speaker && talkbackDim != 0);
    m_ui->m_pSPLMask->setVisible(speaker && m_lockSPL);
    // The DIM and SPL step buttons are disabled, not hidden, for the headphone type.
    for (QWidget* w : {m_ui->m_pDimUpButton, m_ui->m_pDimDownButton, m_ui->m_pSPLUpButton, m_ui->m_pSPLDownButton})
        w->setEnabled(speaker);

    if (speaker) {
        m_ui->m_pMainMonitorLabel->setText(tr("Monitor Level"));
        m_ui->m_pDimLabel->setText(tr("DIM Level"));
        m_ui->m_pSplLabel->setText(tr("SPL Level"));
    } else {
        m_ui->m_pMainMonitorLabel->setText(tr("Headphone Monitor Level"));
        m_ui->m_pDimLabel->setText(QString());
        m_ui->m_pSplLabel->setText(QString());
    }

    // The level edit and its up/down buttons share one address, so all three always follow the
    // same level item.
    const int level = speaker ? SMD_MonProcMainMonOutLevel : SMD_MonProcHpLevel;
    m_ui->m_pMainLevelEdit->setAddress(level);
    m_ui->m_pMuteButton->setAddress(speaker ? SMD_MonProcMainMonOnCommonForGui : SMD_MonProcHpOn);
    // Both locks: a GPI change while the headphone type was shown enabled
    // DIM, which a GPI input may still hold for the speaker type.
    updateGpiLock(kGpiMute);
    updateGpiLock(kGpiDim);
    m_ui->m_pMainDownButton->setAddress(level);
    m_ui->m_pMainUpButton->setAddress(level);

    // First pass labels the cue buttons for the page still shown. The CUE 5-8 button then takes
    // this type's remembered page, and the second pass relabels for that page before the page is
    // stored back.
    updateCueButtons();
    m_ui->m_pCUE5_8Button->setValue(m_cuePage[t]);
    updateSumButton();
    updateCueButtons();
    m_cuePage[t] = cuePage();

    for (int c = 0; c < kCues; ++c)
        updateCueButton(c);
}

// ---------------------------------------------------------------------------
// Sources

void MonitorControlTab::updateSourceButton(int source)
{
    // Out-of-range indices are ignored, since observed items can report any x.
    if (source < 0 || source >= kSources)
        return;
    m_sourceButtons[source]->setEnabled(value(SMD_MonMtrxMainMonSourceFormat, source) != 0);
}

void MonitorControlTab::updateSourceCaption(int source)
{
    if (source < 0 || source >= kSources)
        return;
    QString caption;
    // A source whose format reads 0 is absent and gets an empty caption. A present source with an
    // empty label falls back to a numbered name, e.g. source index 2 becomes "Monitor Source 3".
    if (value(SMD_MonMtrxMainMonSourceFormat, source) != 0) {
        if (m_memAPI != nullptr)
            caption =
                QString::fromLocal8Bit(m_memAPI->getString(SMD_MonMtrxMainMonSourceSourceLabel, source, 0).c_str());
        if (caption.isEmpty())
            caption = tr("Monitor Source %1").arg(source + 1);
    }
    m_sourceButtons[source]->setText(caption);
}

void MonitorControlTab::onMonitor1Button() { selectSource(0); }
void MonitorControlTab::onMonitor2Button() { selectSource(1); }
void MonitorControlTab::onMonitor3Button() { selectSource(2); }
void MonitorControlTab::onMonitor4Button() { selectSource(3); }
void MonitorControlTab::onMonitor5Button() { selectSource(4); }
void MonitorControlTab::onMonitor6Button() { selectSource(5); }
void MonitorControlTab::onMonitor7Button() { selectSource(6); }
void MonitorControlTab::onMonitor8Button() { selectSource(7); }

// The click has toggled the source's button, whose controller wrote the new
// state; with SUM on that is all, with SUM off the memory clears the other
// sources when one is set. Switching the only lit source off leaves none;
// switching off one of several (left from summing) keeps it as the only one.
void MonitorControlTab::selectSource(int source)
{
    if (source < 0 || source >= kSources || m_memAPI == nullptr)
        return;
    // The item follows the type shown, matching the address changeMonitorType gave the button.
    const int item = monitorType() == Headphone ? SMD_MonMtrxHpMainMonSourceSel : SMD_MonMtrxMainMonSourceSel;
    ColorPushButtonController* button = m_sourceButtons[source];
    const int on = button->isChecked() ? 1 : 0;
    // SUM on, or a source switched on, is written as-is; with SUM off the memory itself clears the
    // others.
    if (m_ui->m_pSumButton->value() != 0 || on == 1) {
        m_memAPI->setValue(item, source, 0, on);
        return;
    }
    // Example with SUM off: sources 2 and 5 are lit and 5 is clicked off. Source 2 is cleared, and
    // 5 is lit again below, so it stays the only one.
    bool cleared = false;
    for (int i = 0; i < kSources; ++i) {
        if (i != source && value(item, i) != 0) {
            m_memAPI->setValue(item, i, 0, 0);
            cleared = true;
        }
    }
    // setValue(1) puts back the light the click removed; nothing is written for this source.
    if (cleared)
        button->setValue(1);
    else
        m_memAPI->setValue(item, source, 0, 0);
}

// ---------------------------------------------------------------------------
// Cues

void MonitorControlTab::updateCueButtons()
{
    // The four buttons show one page. On page 1, button i = 2 addresses cue 6 and, if that cue's
    // format is non-zero, reads "Cue 7".
    const int item = monitorType() == Headphone ? SMD_MonMtrxHpCueSourceSel : SMD_MonMtrxCueSourceSel;
    const int page = cuePage();
    for (int i = 0; i < 4; ++i) {
        const int cue = 4 * page + i;
        ColorPushButtonController* button = m_cueButtons[i];
        button->setAddress(item);
        button->setAddressX(cue);
        button->setText(value(SMD_MonMtrxCueOutFormat, cue) != 0 ? tr("Cue %1").arg(cue + 1) : QString());
    }
}

void MonitorControlTab::updateCueButton(int cue)
{
    // Ignores cues on the page not shown; cue / 4 is the page and cue % 4 is the button.
    if (cue < 0 || cue >= kCues || cue / 4 != cuePage())
        return;
    const bool present = value(SMD_MonMtrxCueOutFormat, cue) != 0;
    ColorPushButtonController* button = m_cueButtons[cue % 4];
    button->setEnabled(present);
    button->setText(present ? tr("Cue %1").arg(cue + 1) : QString());
}

void MonitorControlTab::onCUE58Button()
{
    updateCueButtons();
    m_cuePage[monitorType()] = cuePage();
    for (int c = 0; c < kCues; ++c)
        updateCueButton(c);
}

// ---------------------------------------------------------------------------
// SUM, MUTE, DIM and DOWN MIX

bool MonitorControlTab::gpiHolds(int function) const
{
    for (int x = 0; x < kGpiInputs; ++x) {
        const int word = value(SMD_ComProcGpiInFunc, x);
        // The function code sits in the upper 16 bits of the function word. Only a level trigger
        // holds it, so an input with any other trigger never locks a button.
        if (((unsigned(word) >> 16) & 0xffffu) == unsigned(function) && isLevelTrigger(value(SMD_ComProcGpiInTrig, x)))
            return true;
    }
    return false;
}

void MonitorControlTab::updateSumButton()
{
    // The cue test uses the cue item of the type shown; a selected cue there greys out SUM
    // regardless of sources.
    const bool speaker = monitorType() == Speaker;
    const int cueItem = speaker ? SMD_MonMtrxCueSourceSel : SMD_MonMtrxHpCueSourceSel;
    bool cueSelected = false;
    for (int c = 0; c < kCues && !cueSelected; ++c)
        cueSelected = value(cueItem, c) != 0;

    ColorPushButtonController* sum = m_ui->m_pSumButton;
    QPalette p = sum->palette();
    bool enabled = false;
    if (cueSelected) {
        // A cue overrides the source selection: SUM is dark and dead.
        for (QPalette::ColorGroup g : kGroups) {
            p.setColor(g, QPalette::Button, kPanel);
            p.setColor(g, QPalette::ButtonText, Qt::black);
            p.setColor(g, QPalette::Highlight, kPanel);
            p.setColor(g, QPalette::HighlightedText, Qt::black);
        }
        sum->setPalette(p);
        sum->setEnabled(false);
        sum->setFrameThick(1);
        return;
    }
    // A GPI input holding source-sum locks SUM only for the speaker type.
    enabled = !(speaker && gpiHolds(kGpiSourceSum));
    for (QPalette::ColorGroup g : kGroups) {
        p.setColor(g, QPalette::Button, kButton);
        p.setColor(g, QPalette::ButtonText, kButtonText);
        p.setColor(g, QPalette::Highlight, kLit);
        p.setColor(g, QPalette::HighlightedText, Qt::white);
    }
    // Disabled text is black in both states, so a locked SUM looks dark rather than greyed.
    p.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, Qt::black);
    sum->setPalette(p);
    sum->setEnabled(enabled);
    sum->setFrameThick(enabled ? 1 : 0);
}

void MonitorControlTab::updateGpiLock(int function)
{
    ColorPushButtonController* button = nullptr;
    if (function == kGpiMute)
        button = m_ui->m_pMuteButton;
    else if (function == kGpiDim)
        button = m_ui->m_pDimButton;
    else
        return;
    // Headphone MUTE and DIM are never locked; for the speaker type a holding GPI input disables
    // the button and drops its frame.
    const bool enabled = monitorType() == Headphone || !gpiHolds(function);
    button->setEnabled(enabled);
    button->setFrameThick(enabled ? 1 : 0);
}

void MonitorControlTab::updateDownMixButton()
{
    // Only the speaker cue item is checked, since DOWN MIX is a speaker control.
    bool cueSelected = false;
    for (int c = 0; c < kCues && !cueSelected; ++c)
        cueSelected = value(SMD_MonMtrxCueSourceSel, c) != 0;
    m_ui->m_pDownMixButton->setEnabled(!cueSelected);
}

void MonitorControlTab::updateTalkbackDim()
{
    m_ui->m_pDimOnForTalkbackLabel->setVisible(monitorType() == Speaker && value(SMD_MonProcMainMonDimOnForTb) != 0);
}

// ---------------------------------------------------------------------------
// SPL

QColor MonitorControlTab::splColor(int offset, int recallLevel)
{
    // A zero offset is always normal. Otherwise offset plus recall level, in tenths of a dB, is
    // compared with the limits: e.g. 50 + 300 = 350 gives the low colour, and 100 + 1150 = 1250
    // gives the high one.
    if (offset == 0)
        return kSplNormal;
    const int spl = offset + recallLevel;
    if (spl < kSplLowest)
        return kSplLow;
    if (spl > kSplHighest)
        return kSplHigh;
    return kSplNormal;
}

void MonitorControlTab::updateSplColor()
{
    const QColor colour = splColor(value(SMD_MonProcMainMonSplOffsetLevel), value(SMD_MonProcMainMonOutLevelForRecall));
    // Palettes are rewritten only when the colour changes.
    if (colour == m_splColor)
        return;
    m_splColor = colour;
    for (QWidget* w : {static_cast<QWidget*>(m_ui->m_pSPLLevelEdit), static_cast<QWidget*>(m_ui->m_pSPLDBLabel)}) {
        QPalette p = w->palette();
        for (QPalette::ColorGroup g : kGroups)
            p.setColor(g, QPalette::WindowText, colour);
        w->setPalette(p);
    }
}

// ---------------------------------------------------------------------------
// REF: a short press recalls the reference level, a press held for 2 s
// stores the current level as the reference and blinks the button.

void MonitorControlTab::setRefHighlight(const QColor& colour)
{
    QPalette p = m_ui->m_pRefButton->palette();
    for (QPalette::ColorGroup g : kGroups)
        p.setColor(g, QPalette::Highlight, colour);
    m_ui->m_pRefButton->setPalette(p);
}

void MonitorControlTab::stopTimer(int& id)
{
    if (id != 0)
        killTimer(id);
    id = 0;
}

void MonitorControlTab::pressedREFButton()
{
    // Clears any hold or blink left from before, so each press starts one fresh hold timer. A
    // press during a blink ends the blink and restores the highlight.
    releasedREFButton();
    if (m_holdTimer == 0)
        m_holdTimer = startTimer(kRefHoldMs, Qt::CoarseTimer);
}

void MonitorControlTab::releasedREFButton()
{
    // A hold timer still running means the press was short, so the reference level is recalled
    // into the output level.
    if (m_holdTimer != 0) {
        stopTimer(m_holdTimer);
        if (m_memAPI != nullptr)
            m_memAPI->setValue(SMD_MonProcMainMonOutLevel, 0, 0, value(SMD_MonProcMainMonRefLevel));
    }
    if (m_blinkTimer != 0) {
        stopTimer(m_blinkTimer);
        m_blinkCount = 0;
        setRefHighlight(m_savedRefHighlight);
    }
}

// Called after every focus change. It drops a hold timer whose button is no longer down, without
// the recall a release would make.
void MonitorControlTab::dropReleasedHold()
{
    if (m_holdTimer != 0 && !m_ui->m_pRefButton->isDown())
        stopTimer(m_holdTimer);
}

void MonitorControlTab::refHoldElapsed()
{
    if (m_holdTimer == 0)
        return;
    // Only a button still held stores: one let go by the focus rule has no
    // release that would have stopped this timer.
    if (!m_ui->m_pRefButton->isDown()) {
        stopTimer(m_holdTimer);
        return;
    }
    qDebug("offTimer");
    stopTimer(m_holdTimer);
    if (m_memAPI != nullptr)
        m_memAPI->setValue(SMD_MonProcMainMonRefLevel, 0, 0, value(SMD_MonProcMainMonOutLevel));
    // Saves the lit highlight so the blink can alternate with the button colour and a release can
    // restore it.
    const QPalette& p = m_ui->m_pRefButton->palette();
    m_savedRefHighlight = p.color(QPalette::Active, QPalette::Highlight);
    stopTimer(m_blinkTimer);
    m_blinkTimer = startTimer(kRefBlinkMs, Qt::CoarseTimer);
    m_blinkCount = 0;
    setRefHighlight(p.color(QPalette::Active, QPalette::Button));
}

void MonitorControlTab::refBlinkElapsed()
{
    if (m_blinkTimer == 0)
        return;
    ++m_blinkCount;
    const QPalette& p = m_ui->m_pRefButton->palette();
    const QColor now = p.color(QPalette::Active, QPalette::Highlight);
    // Each tick swaps between the saved highlight and the button colour; after kRefBlinks ticks
    // the timer stops.
    setRefHighlight(now != m_savedRefHighlight ? m_savedRefHighlight : p.color(QPalette::Active, QPalette::Button));
    if (m_blinkCount >= kRefBlinks) {
        stopTimer(m_blinkTimer);
        m_blinkCount = 0;
    }
}

// Timer id 0 means no timer here, so it is never matched to either field.
void MonitorControlTab::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != 0 && event->timerId() == m_holdTimer)
        refHoldElapsed();
    else if (event->timerId() != 0 && event->timerId() == m_blinkTimer)
        refBlinkElapsed();
    else
        QWidget::timerEvent(event);
}

// ---------------------------------------------------------------------------
// Parameter changes

void MonitorControlTab::updateValue(int address, int addressX, int addressY)
{
    Q_UNUSED(addressY);
    // Observer calls from another thread are re-emitted into the queued connection made in the
    // constructor, so every widget update runs on the tab's thread.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, addressX, addressY);
        return;
    }
    const int x = addressX;
    switch (address) {
    case SMD_MonMtrxMainMonSourceSel:
    case SMD_MonMtrxHpMainMonSourceSel:
        // A change to the item of the type not shown is skipped, because the button addresses the
        // other item.
        if (x >= 0 && x < kSources && m_sourceButtons[x]->address() == address)
            m_sourceButtons[x]->setValue(value(address, x));
        break;
    case SMD_MonMtrxMainMonSourceSourceLabel:
        updateSourceCaption(x);
        break;
    case SMD_MonMtrxMainMonSourceFormat:
        updateSourceButton(x);
        updateSourceCaption(x);
        break;
    case SMD_MonMtrxCueSourceSel:
        updateDownMixButton();
        updateSumButton();
        break;
    case SMD_MonMtrxHpCueSourceSel:
        updateSumButton();
        break;
    case SMD_MonMtrxCueOutFormat:
        updateCueButton(x);
        break;
    case SMD_MonProcMainMonSplOffsetLevel:
        updateSplColor();
        break;
    case SMD_MonProcMainMonDimOnForTb:
        updateTalkbackDim();
        break;
    // A GPI change can alter MUTE, DIM and SUM locks at once, so all three are refreshed.
    case SMD_ComProcGpiInTrig:
    case SMD_ComProcGpiInFunc:
        updateGpiLock(kGpiMute);
        updateGpiLock(kGpiDim);
        updateSumButton();
        break;
    default:
        break;
    }
}
