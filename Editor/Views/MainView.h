// View 0, shown after start-up: the eight channel strips, the centre section
// (selected channel and monitor control) and the 35 user keys side by side.
//
// The view owns the channel meters: while it is shown and the editor is
// online it asks the processor for the channel-level, gain-reduction and
// compressor-output streams and asks again every 8 s, so a stream the
// processor dropped comes back. New values go to the strips and to the
// selected-channel tab, each only when it changed. The gain-reduction bar
// shows no reduction while the selected channel's compressor is off.
//
// It is also the main window's way into the sections: strip selection,
// channel copy and paste, the monitor-control reset, the voice-over, talkback
// and SPL-lock preferences.
//
// Threads: updateValue and updateMeter may be called on a worker thread;
// there they only emit their private signal, queued to the slot. The
// destructor lets go of the meter streams, which waits for a meter call
// still running on the worker.
#pragma once

#include <QTimer>

#include <array>
#include <memory>
#include <mutex>

#include "EditorView.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/IMemAPI.h"
#include "RDQ4/RDQ4DeviceObservers.h"

class CenterSection;
class ChannelSection;
class CustomSection;
class EditorWindow;
class RDQ4MemAPI;

namespace Ui {
class MainView;
}

class MainView : public EditorView, public IMemAPIValueObserver, public IRDQ4MeterObserver {
    Q_OBJECT

public:
    static constexpr int kChannels = SMD_CHANNEL_COUNT;
    static constexpr int kMeterInterval = 30;
    static constexpr int kMeterRequestMs = 8000;
    static constexpr int kNoGainReduction = 126;

    MainView(EditorWindow* window, IMemAPI* memAPI);
    ~MainView() override;

    ChannelSection* channelSection() const { return m_channelSection; }
    CenterSection* centerSection() const { return m_centerSection; }
    CustomSection* customSection() const { return m_customSection; }
    const QTimer& meterTimer() const { return m_meterTimer; }
    int selectedChannel() const { return m_selectedChannel; }

    // ---- called by the main window ---------------------------------------------------
    // The window calls it only for a channel other than its own current one.
    void selectStrip(int channel);
    void channelCopy();
    void channelPaste();
    void initMonitorControl();
    void setLockSPLLevel(bool lock);
    // The strip redraws at once; the selected-channel tab on updateCoughStatus.
    void setShowVoiceOver(int channel, bool show);
    void setTalkbackButtonBehavior(int behavior);
    void updateCoughStatus();

signals:
    void _updateValue(int address, int addressX, int addressY);
    void _updateMeter();

public slots:
    void updateValue(int address, int addressX, int addressY) override;
    void updateMeter() override;
    // The 8 s renewal (the timer calls it; tests call it directly).
    void meterTimeout();
    void updateOnline();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    RDQ4MemAPI* rdq4() const;
    void startMeters();
    void stopMeters();
    // Registers or removes the one value observer of the selected channel.
    void observeCompressor(int channel, bool add);

    std::unique_ptr<Ui::MainView> m_ui;
    int m_selectedChannel = 0;
    QTimer m_meterTimer;
    std::array<int, kChannels> m_stripMeter{};
    int m_selectedMeter = 0;
    int m_grMeter = kNoGainReduction;
    int m_compOutMeter = 0;
    ChannelSection* m_channelSection = nullptr;
    CenterSection* m_centerSection = nullptr;
    CustomSection* m_customSection = nullptr;
    EditorWindow* m_window;
    // The window's online flag as its last onlineChanged() left it: the view
    // is hidden while the window is torn down, after the window's own part
    // is gone, and must not read the window then.
    bool m_online = false;
    // Set while a meter hop is queued: frames that come faster than the GUI
    // thread takes them share one hop, whose slot reads the latest frame.
    std::mutex m_meterHopLock;
    bool m_meterHopPending = false;
};
