/*
 * Builds one channel strip from its form, lays the filter/EQ and compressor thumbnails and the
 * level meter over it, and registers for the channel's cough and effect-order parameters alongside
 * the module observers of the base class. A notification from another thread is re-emitted through
 * a queued signal and handled again on the strip's thread, where it refreshes a module label, the
 * module order or the cough icons. Left presses and user-moved focus select the channel through
 * the window. Right presses open a menu whose copy, paste and default actions go to the shared
 * clipboard and do nothing when it is null.
 */
#include "Views/ChannelStrip.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QRegExp>
#include <QRegExpValidator>
#include <QThread>

#include "Controls/MeterBar.h"
#include "EditorResources.h"
#include "EditorWindow.h"
#include "RDQ4/ParamEdit.h"
#include "Views/ChannelCompressorGraphWidget.h"
#include "Views/ChannelFilterEqualizerGraphWidget.h"
#include "ParameterMemory/SmdItems.h"
#include "ui_ChannelStrip.h"

ChannelStrip::ChannelStrip(QWidget* parent, EditorWindow* window, IMemAPI* memAPI, int channel, ChEdit* clipboard)
    : AbstractChStripModule(parent, memAPI)
    , m_ui(std::make_unique<Ui::ChannelStrip>())
    , m_window(window)
    , m_clipboard(clipboard)
{
    // Set first because updateEffectOrder() and observe() below read channel().
    setCurrentChannel(channel);
    initEditorResources();
    m_ui->setupUi(this);

    // Created after the form so they lie above its backgrounds.
    m_equalizerGraph = new ChannelFilterEqualizerGraphWidget(this, memAPI, false, 2);
    // Strip pixels: the two 45-pixel thumbnails stack at y 68 and y 114, leaving one pixel between
    // them.
    m_equalizerGraph->setGeometry(0, 68, 54, 45);
    m_equalizerGraph->setChannel(channel);
    m_compressorGraph = new ChannelCompressorGraphWidget(this, memAPI, 2);
    m_compressorGraph->setGeometry(0, 114, 54, 45);
    m_compressorGraph->setChannel(channel);
    m_meter = new MeterBar(this);
    m_meter->setGeometry(9, 311, 4, 204);

    // The anchored pattern admits 0 to 17 characters, each a printable ASCII character from space
    // to tilde or a newline. Parented to the strip, so Qt deletes it with the strip.
    m_nameValidator = new QRegExpValidator(QRegExp(QString::fromLatin1(namePattern()), Qt::CaseSensitive), this);
    m_ui->m_pNameEdit->setValidator(m_nameValidator);

    EditorWindow::setSubtreeAddressX(this, channel);

    // Presses these controls take for themselves never climb to mousePressEvent(), so the filter
    // is where such presses and their focus-ins select the channel.
    for (QWidget* watched : {static_cast<QWidget*>(m_ui->m_pPFLButton), static_cast<QWidget*>(m_ui->m_pAFLButton),
                             static_cast<QWidget*>(m_ui->m_pMuteButton), static_cast<QWidget*>(m_ui->m_pPanKnob),
                             static_cast<QWidget*>(m_ui->m_pChFader)})
        watched->installEventFilter(this);

    // They stay hidden until setShowVoiceOver() or a cough notification runs updateCough().
    m_ui->m_pCoughOnIcon->hide();
    m_ui->m_pCoughOnLabel->hide();
    m_ui->m_pCoughOffIcon->hide();
    m_ui->m_pCoughOffLabel->hide();

    updateEqLabel(m_ui->m_pEqLable);
    updateCompLabel(m_ui->m_pCompLable);
    updateInsertLabel(m_ui->m_pInsertLable);
    updateFilterLabel(m_ui->m_pFilterLable);
    updateEffectOrder();

    observe(true);
    // Queued, so a worker's emit in updateValue() runs the slot later on the strip's thread.
    connect(this, &ChannelStrip::_updateValue, this, &ChannelStrip::updateValue, Qt::QueuedConnection);
}

ChannelStrip::~ChannelStrip()
{
    // Unregisters the same channel and addresses the constructor registered.
    observe(false);
}

void ChannelStrip::observe(bool add)
{
    IMemAPI* api = memAPI();
    // Without an API nothing was registered, so nothing is removed either.
    if (api == nullptr)
        return;
    const int x = channel();
    if (add) {
        setModuleObservers(true);
        api->addObserver(this, SMD_ChProcInCoughOnForGui, x, 0);
        api->addObserver(this, SMD_ChProcInCoughForceOnForGui, x, 0);
        // One registration per chain position, since each position Y holds one module code.
        for (int y = 0; y < kChainLength; ++y)
            api->addObserver(this, SMD_ChProcInEffectOrder, x, y);
    } else {
        api->removeObserver(this, SMD_ChProcInCoughOnForGui, x, 0);
        api->removeObserver(this, SMD_ChProcInCoughForceOnForGui, x, 0);
        for (int y = 0; y < kChainLength; ++y)
            api->removeObserver(this, SMD_ChProcInEffectOrder, x, y);
        // Reverse of the registration order above.
        setModuleObservers(false);
    }
}

// ---------------------------------------------------------------------------
// What the section passes on

void ChannelStrip::setMeter(int code)
{
    // The code is passed on unchanged.
    m_meter->setLevel(code);
}

void ChannelStrip::setShowVoiceOver(bool show)
{
    // The flag is stored before the icons are redrawn with it.
    setShowCoughIcons(show);
    updateCough();
}

void ChannelStrip::updateCough()
{
    updateCoughIcons(m_ui->m_pCoughOnIcon, m_ui->m_pCoughOnLabel, m_ui->m_pCoughOffIcon, m_ui->m_pCoughOffLabel,
                     m_ui->m_pCoughDisableIcon, m_ui->m_pCoughDisableLabel);
}

// ---------------------------------------------------------------------------
// Parameter changes

void ChannelStrip::updateEffectOrder()
{
    // Ordered by module code, so labels[m] belongs to code kFilter + m. Order {1,3,2,5,4} puts
    // Filter at (9,5), Comp at (9,17), EQ at (9,29), Fader at (9,41) and Insert at (9,53).
    QWidget* const labels[] = {m_ui->m_pFilterLable, m_ui->m_pEqLable, m_ui->m_pCompLable, m_ui->m_pInsertLable,
                               m_ui->m_pFaderLable};
    // -1 marks a module that no chain position names; its label is then hidden.
    int positions[kChainLength] = {-1, -1, -1, -1, -1};
    if (IMemAPI* api = memAPI()) {
        for (int i = 0; i < kChainLength; ++i) {
            // A code outside 1..5, such as 0, leaves its position without a label.
            const int code = api->getValue(SMD_ChProcInEffectOrder, channel(), i);
            // A module named twice sits at its later position.
            if (code >= kFilter && code <= kFader)
                positions[code - kFilter] = i;
        }
    }
    for (int m = 0; m < kChainLength; ++m) {
        labels[m]->setVisible(positions[m] >= 0);
        labels[m]->move(labelPosition(positions[m]));
    }
}

void ChannelStrip::updateValue(int address, int addressX, int addressY)
{
    // Re-queued to the strip's thread, returning so no widget is touched from the worker.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, addressX, addressY, QPrivateSignal());
        return;
    }
    // Tested before the X/Y filter because order notifications arrive with Y from 0 to 4.
    if (address == SMD_ChProcInEffectOrder) {
        updateEffectOrder();
        return;
    }
    // Every other registration uses Y 0 and this strip's channel.
    if (addressX != channel() || addressY != 0)
        return;
    switch (address) {
    case SMD_ChProcInEqOn:
        updateEqLabel(m_ui->m_pEqLable);
        break;
    case SMD_ChProcInCompOn:
        updateCompLabel(m_ui->m_pCompLable);
        break;
    case SMD_ChProcInInsertOn:
        updateInsertLabel(m_ui->m_pInsertLable);
        break;
    // Either filter switch changes the one filter label.
    case SMD_ChProcInFilterHpfOn:
    case SMD_ChProcInFilterLpfOn:
        updateFilterLabel(m_ui->m_pFilterLable);
        break;
    case SMD_ChProcInCoughOnForGui:
    case SMD_ChProcInCoughForceOnForGui:
        updateCough();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Selection and the channel menu

bool ChannelStrip::isUserFocus(Qt::FocusReason reason)
{
    // Focus returning with the window (after a dialog, say) is no choice of
    // the user's: selecting on it would undo the channel a file load selected.
    return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
}

bool ChannelStrip::isWatched(QObject* object) const
{
    return object == m_ui->m_pPFLButton || object == m_ui->m_pAFLButton || object == m_ui->m_pMuteButton
           || object == m_ui->m_pPanKnob || object == m_ui->m_pChFader;
}

bool ChannelStrip::pressesWatchedControl(const QPoint& position) const
{
    // Walks up from the deepest child, so a press on a part of the fader or knob counts as a press
    // on it.
    for (QWidget* w = childAt(position); w != nullptr && w != this; w = w->parentWidget())
        if (isWatched(w))
            return true;
    return false;
}

void ChannelStrip::selectChannel()
{
    if (m_window != nullptr)
        m_window->selectStrip(channel());
}

bool ChannelStrip::eventFilter(QObject* watched, QEvent* event)
{
    // A right press on PFL, AFL or MUTE falls through both branches and opens no menu.
    if (isWatched(watched)) {
        if (event->type() == QEvent::FocusIn) {
            if (isUserFocus(static_cast<QFocusEvent*>(event)->reason()))
                selectChannel();
        } else if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // A press on a control that already has the focus brings no
            // focus-in, so the press itself selects.
            if (mouse->button() == Qt::LeftButton)
                selectChannel();
            else if (mouse->button() == Qt::RightButton
                     && (watched == m_ui->m_pPanKnob || watched == m_ui->m_pChFader))
                showContextMenu(mouse->globalPos());
        }
    }
    // Never consumes the event here; the base class decides whether the control still gets it.
    return AbstractChStripModule::eventFilter(watched, event);
}

void ChannelStrip::mousePressEvent(QMouseEvent* event)
{
    // Presses the children leave unhandled climb to here; the strip takes
    // them all, so nothing above it reacts as well.
    event->accept();
    if (event->button() == Qt::LeftButton) {
        selectChannel();
    } else if (event->button() == Qt::RightButton) {
        // The pan knob and the fader opened the menu in the event filter
        // already; the three switches have none.
        if (!pressesWatchedControl(event->pos()))
            showContextMenu(event->globalPos());
    }
}

void ChannelStrip::focusInEvent(QFocusEvent* event)
{
    AbstractChStripModule::focusInEvent(event);
    if (isUserFocus(event->reason()))
        selectChannel();
}

void ChannelStrip::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu belongs to the right press. The context-menu event some
    // platforms send after it is taken here, so no ancestor opens a second one.
    event->accept();
}

void ChannelStrip::showContextMenu(const QPoint& globalPosition)
{
    // Guarded because the menu can be deleted during exec(), for example with the strip; deleting
    // the then null pointer does nothing.
    QPointer<QMenu> menu = new QMenu(this);
    if (m_window != nullptr)
        menu->setFont(m_window->menuFont());
    QAction* copy = menu->addAction(tr("CH Copy"));
    connect(copy, &QAction::triggered, this, &ChannelStrip::chCopy);
    QAction* paste = menu->addAction(tr("CH Paste"));
    connect(paste, &QAction::triggered, this, &ChannelStrip::chPaste);
    // With a null clipboard, Paste stays enabled and chPaste() does nothing.
    if (m_clipboard != nullptr && !m_clipboard->hasCopy())
        paste->setEnabled(false);
    QAction* reset = menu->addAction(tr("Default"));
    connect(reset, &QAction::triggered, this, &ChannelStrip::chDefault);
    // Blocks until an action is chosen or the menu is dismissed; the triggered slots run inside
    // this call.
    menu->exec(globalPosition);
    delete menu.data();
}

void ChannelStrip::chCopy()
{
    if (m_clipboard != nullptr)
        m_clipboard->copy(unsigned(channel()));
}

void ChannelStrip::chPaste()
{
    if (m_clipboard != nullptr && m_clipboard->hasCopy())
        m_clipboard->paste(unsigned(channel()));
}

void ChannelStrip::chDefault()
{
    if (m_clipboard != nullptr)
        m_clipboard->setDefault(unsigned(channel()));
}
