/*
 * Builds the main view from its form and three sections, then runs the channel meters. While the
 * view is shown and online, it starts the channel-level, gain-reduction and compressor-output
 * streams, and starts them again on each meter-timer timeout. Stream frames arrive through
 * updateMeter, and the selected channel's compressor switch arrives through updateValue. Called on
 * another thread, either one only re-emits a queued private signal, so the work runs on the view's
 * thread. updateMeter compares each value with its cached copy and passes only changes to the
 * sections. selectStrip moves the single compressor observer to the newly selected channel.
 */
#include "Views/MainView.h"

#include <QThread>

#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "Views/CenterSection.h"
#include "Views/ChannelSection.h"
#include "Views/CustomSection.h"
#include "ui_MainView.h"

namespace {

// Element i of a meter vector, or the stream's default when it is shorter.
int element(const std::vector<unsigned int>& values, int i, int missing)
{
    // The check also catches a negative i, so a negative channel reads as missing too. For
    // example, with four values, i = 5 and i = -1 both give missing. The unsigned value is
    // narrowed to int.
    return i >= 0 && std::size_t(i) < values.size() ? int(values[std::size_t(i)]) : missing;
}

} // namespace

// ---------------------------------------------------------------------------
// Construction and destruction

MainView::MainView(EditorWindow* window, IMemAPI* memAPI)
    : EditorView(window, memAPI)
    , m_ui(std::make_unique<Ui::MainView>())
    , m_window(window)
{
    // The hops first: a worker's call during the registrations below must
    // not be emitted into a signal that leads nowhere yet.
    connect(this, &MainView::_updateValue, this, &MainView::updateValue, Qt::QueuedConnection);
    connect(this, &MainView::_updateMeter, this, &MainView::updateMeter, Qt::QueuedConnection);

    // The sections are created after setupUi, so as later siblings they stack above the form's
    // widgets. Their move() positions are fixed pixel coordinates in the view.
    m_ui->setupUi(this);
    m_channelSection = new ChannelSection(this, window, memAPI);
    m_channelSection->move(3, 147);
    m_centerSection = new CenterSection(this, window, memAPI);
    m_centerSection->move(448, 148);
    m_customSection = new CustomSection(this, window, memAPI);
    m_customSection->move(977, 148);

    // The timer is only configured here. showEvent and updateOnline start it, and only while
    // online.
    m_meterTimer.stop();
    m_meterTimer.setInterval(kMeterRequestMs);
    // m_selectedChannel is still 0 here, so channel 0's compressor switch is observed until
    // selectStrip changes it.
    observeCompressor(m_selectedChannel, true);
    // With an IMemAPI of another type, rdq4() is null. No stream is registered, and updateMeter
    // reads empty vectors, so every meter shows its default.
    if (RDQ4MemAPI* api = rdq4()) {
        api->setChannelMeterObserver(this);
        api->setGRMeterObserver(this);
        api->setCompOutMeterObserver(this);
    }
    connect(&m_meterTimer, &QTimer::timeout, this, &MainView::meterTimeout);
    if (m_window != nullptr) {
        // With no window, m_online stays false and the meters are never started.
        m_online = m_window->isOnline();
        connect(m_window, &EditorWindow::onlineChanged, this, &MainView::updateOnline);
    }
}

MainView::~MainView()
{
    // This removes the same channel that the last observeCompressor(…, true) registered, so every
    // add has its matching remove.
    observeCompressor(m_selectedChannel, false);
    // Each returns only when no meter call into this view is still running
    // on the worker.
    if (RDQ4MemAPI* api = rdq4()) {
        api->setChannelMeterObserver(nullptr);
        api->setGRMeterObserver(nullptr);
        api->setCompOutMeterObserver(nullptr);
    }
}

RDQ4MemAPI* MainView::rdq4() const
{
    // Null both when m_pMemAPI is null and when it is another implementation; every caller checks
    // for it.
    return dynamic_cast<RDQ4MemAPI*>(m_pMemAPI);
}

void MainView::observeCompressor(int channel, bool add)
{
    // Without a memory API nothing is registered or removed, which keeps add and remove symmetric.
    if (m_pMemAPI == nullptr)
        return;
    if (add)
        m_pMemAPI->addObserver(this, SMD_ChProcInCompOn, channel, 0);
    else
        m_pMemAPI->removeObserver(this, SMD_ChProcInCompOn, channel, 0);
}

// ---------------------------------------------------------------------------
// Calls of the main window

void MainView::selectStrip(int channel)
{
    // The old channel is removed before m_selectedChannel changes, because removeObserver must
    // name the channel it was added with.
    observeCompressor(m_selectedChannel, false);
    m_selectedChannel = channel;
    m_channelSection->selectStrip(channel);
    m_centerSection->setChannel(channel);
    // The tab's meters show the new channel's last values at once.
    updateMeter();
    observeCompressor(m_selectedChannel, true);
}

void MainView::channelCopy()
{
    m_channelSection->channelCopy();
}

void MainView::channelPaste()
{
    m_channelSection->channelPaste();
}

void MainView::initMonitorControl()
{
    m_centerSection->initMonitorControl();
}

void MainView::setLockSPLLevel(bool lock)
{
    m_centerSection->setLockSPLLevel(lock);
}

void MainView::setShowVoiceOver(int channel, bool show)
{
    m_channelSection->setShowVoiceOver(channel, show);
    m_centerSection->setShowVoiceOver(channel, show);
}

void MainView::setTalkbackButtonBehavior(int behavior)
{
    m_customSection->setTalkbackButtonBehavior(behavior);
}

void MainView::updateCoughStatus()
{
    m_centerSection->updateCoughStatus();
}

// ---------------------------------------------------------------------------
// Meter requests

void MainView::startMeters()
{
    if (RDQ4MemAPI* api = rdq4()) {
        // All three streams are started with the same kMeterInterval. meterTimeout repeats these
        // calls to renew them.
        api->startChannelMeter(kMeterInterval);
        api->startGRMeter(kMeterInterval);
        api->startCompOutMeter(kMeterInterval);
    }
}

void MainView::stopMeters()
{
    if (RDQ4MemAPI* api = rdq4()) {
        api->stopChannelMeter();
        api->stopGRMeter();
        api->stopCompOutMeter();
    }
}

void MainView::showEvent(QShowEvent* event)
{
    EditorView::showEvent(event);
    if (!m_online)
        return;
    // The streams start at once on show; the timer then renews them every kMeterRequestMs.
    startMeters();
    m_meterTimer.start();
}

void MainView::hideEvent(QHideEvent* event)
{
    EditorView::hideEvent(event);
    if (!m_online)
        return;
    // The timer stops before the streams so that no timeout restarts them. The caches are then
    // reset to their rest values, 0 or kNoGainReduction, and each section is told only when its
    // value differs, so the next frame after a show counts as a change.
    m_meterTimer.stop();
    stopMeters();
    for (int i = 0; i < kChannels; ++i) {
        if (m_stripMeter[i] != 0) {
            m_stripMeter[i] = 0;
            m_channelSection->setMeter(i, 0);
        }
    }
    if (m_selectedMeter != 0) {
        m_selectedMeter = 0;
        m_centerSection->setChannelMeter(0);
    }
    if (m_grMeter != kNoGainReduction) {
        m_grMeter = kNoGainReduction;
        m_centerSection->setGRMeter(kNoGainReduction);
    }
    if (m_compOutMeter != 0) {
        m_compOutMeter = 0;
        m_centerSection->setCompOutMeter(0);
    }
}

void MainView::meterTimeout()
{
    // The timer can outlive a hide: if the view went offline while hidden, updateOnline returned
    // before stopping it. The visibility check makes such timeouts do nothing.
    if (!isVisible())
        return;
    // Offline while shown: the timer stops itself and the streams are not renewed.
    if (!m_online) {
        m_meterTimer.stop();
        return;
    }
    startMeters();
}

void MainView::updateOnline()
{
    // The flag is read again from the window rather than kept from the signal. A null window gives
    // false.
    m_online = m_window != nullptr && m_window->isOnline();
    if (!isVisible())
        return;
    if (m_online) {
        startMeters();
        m_meterTimer.start();
    } else {
        m_meterTimer.stop();
        stopMeters();
    }
}

// ---------------------------------------------------------------------------
// Fan-out

void MainView::updateMeter()
{
    if (QThread::currentThread() != thread()) {
        std::lock_guard<std::mutex> lock(m_meterHopLock);
        // Frames are coalesced. If three frames arrive before the GUI thread runs the slot, only
        // the first emits, and the slot reads the latest data.
        if (!m_meterHopPending) {
            m_meterHopPending = true;
            emit _updateMeter();
        }
        return;
    }
    {
        // The flag is cleared before the streams are read. A frame that arrives during the read
        // then queues a new hop instead of being lost.
        std::lock_guard<std::mutex> lock(m_meterHopLock);
        m_meterHopPending = false;
    }
    // Hidden: the caches keep the rest values that hideEvent set.
    if (!isVisible())
        return;
    RDQ4MemAPI* api = rdq4();
    // The channel is copied once, so all three streams and the compressor check use the same
    // channel.
    const int selected = m_selectedChannel;

    const std::vector<unsigned int> levels = api != nullptr ? api->getChannelMeter() : std::vector<unsigned int>();
    for (int i = 0; i < kChannels; ++i) {
        // When the stream is shorter or api is null, the strip gets 0. If the value equals the
        // cache, the section is not called.
        const int code = element(levels, i, 0);
        if (code != m_stripMeter[i]) {
            m_stripMeter[i] = code;
            m_channelSection->setMeter(i, code);
        }
    }
    const int level = element(levels, selected, 0);
    if (level != m_selectedMeter) {
        m_selectedMeter = level;
        m_centerSection->setChannelMeter(level);
    }

    const std::vector<unsigned int> reductions = api != nullptr ? api->getGRMeter() : std::vector<unsigned int>();
    // When the compressor is off, or no memory API exists, the bar shows kNoGainReduction whatever
    // the stream holds. For example, a reduction of 5 for the selected channel with the compressor
    // off still shows kNoGainReduction.
    const bool compressorOn = m_pMemAPI != nullptr && m_pMemAPI->getValue(SMD_ChProcInCompOn, selected, 0) != 0;
    const int reduction = compressorOn ? element(reductions, selected, kNoGainReduction) : kNoGainReduction;
    if (reduction != m_grMeter) {
        m_grMeter = reduction;
        m_centerSection->setGRMeter(reduction);
    }

    // The compressor-output meter does not depend on the compressor switch; only the reduction
    // does.
    const std::vector<unsigned int> outputs = api != nullptr ? api->getCompOutMeter() : std::vector<unsigned int>();
    const int output = element(outputs, selected, 0);
    if (output != m_compOutMeter) {
        m_compOutMeter = output;
        m_centerSection->setCompOutMeter(output);
    }
}

// ---------------------------------------------------------------------------
// Parameter changes

void MainView::updateValue(int address, int addressX, int addressY)
{
    if (QThread::currentThread() != thread()) {
        // Unlike meter hops, parameter hops are not coalesced: each one carries its own address.
        emit _updateValue(address, addressX, addressY);
        return;
    }
    // The selected channel's compressor switched: show or drop the reduction now.
    if (address == SMD_ChProcInCompOn && addressX == m_selectedChannel && addressY == 0)
        updateMeter();
}
