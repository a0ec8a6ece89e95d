// The left part of the main view: the eight channel strips side by side at a
// 55-pixel pitch, a one-pixel white frame around the selected strip, and the
// channel clipboard all strips share, so a channel copied in one strip can be
// pasted into any other. At the two highest sample rates the processor has
// four strips only: strips 5 to 8 are hidden then (they keep their observers)
// and a dark panel covers their place.
//
// The clipboard needs the real parameter API; over any other the section
// works without one (the strips' menu actions then do nothing).
#pragma once

#include <QWidget>

#include <array>
#include <memory>

#include "ParameterMemory/SmdItems.h"
#include "RDQ4/IMemAPI.h"

class ChEdit;
class ChannelStrip;
class EditorWindow;

namespace Ui {
class ChannelSection;
}

class ChannelSection : public QWidget, public IMemAPIValueObserver {
    Q_OBJECT

public:
    static constexpr int kStripCount = SMD_CHANNEL_COUNT;
    static constexpr int kStripPitch = 55;
    static constexpr int kHighRateStripCount = 4;
    // The first sample-rate index (176.4 kHz) with four strips only.
    static constexpr int kFirstHighRate = 4;

    ChannelSection(QWidget* parent, EditorWindow* window, IMemAPI* memAPI);
    ~ChannelSection() override;

    ChannelStrip* strip(int channel) const;
    int selectedStrip() const { return m_selectedStrip; }
    ChEdit* clipboard() const { return m_clipboard.get(); }

    // Moves the selection frame around the strip of channel 0..7.
    void selectStrip(int channel);
    // Copy from, and paste onto, the selected strip's channel.
    void channelCopy();
    void channelPaste();
    // Both ignore a channel outside 0..7.
    void setMeter(int channel, int code);
    void setShowVoiceOver(int channel, bool show);
    // Shows the strips the sample rate allows.
    void updateStripCount();

public slots:
    void updateValue(int address, int addressX, int addressY) override;

signals:
    void _updateValue(int address, int addressX, int addressY, QPrivateSignal);

private:
    std::unique_ptr<Ui::ChannelSection> m_ui;
    EditorWindow* m_window;
    IMemAPI* m_memAPI;
    std::array<ChannelStrip*, kStripCount> m_strips{};
    int m_selectedStrip = 0;
    int m_lastSampleRate = -1;
    std::unique_ptr<ChEdit> m_clipboard;
};
