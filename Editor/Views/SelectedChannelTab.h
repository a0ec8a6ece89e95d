// The "Selected Channel" page of the centre section: the full editor of the
// one input channel selected in the channel section.
//
// The bound controls of the form edit their own parameters; the tab moves
// them, and its own observer registrations, to the selected channel, keeps
// the dynamic parts of the form in step with the parameters (which item each
// EQ Q knob edits and which knobs show, the curve-type strip, the
// signal-chain labels and their colours, the cough indicator), opens the
// insert-return and insert-send menus, passes meter codes to its bars and
// hosts the large EQ and compressor graphs.
//
// Everything runs on the GUI thread; a notification from a worker thread only
// signals, and the reaction follows on the GUI thread.
#pragma once

#include <memory>

#include "Controls/AbstractMenuModule.h"
#include "ParameterMemory/SmdItems.h"
#include "Views/AbstractChStripModule.h"

class ChannelCompressorGraphWidget;
class ChannelFilterEqualizerGraphWidget;
class EditorWindow;
class GainReductionBar;
class MeterBar;
class QRegExpValidator;

namespace Ui {
class SelectedChannelTab;
}

class SelectedChannelTab : public AbstractChStripModule, public AbstractMenuModule {
    Q_OBJECT

public:
    static constexpr int kChannels = SMD_CHANNEL_COUNT;
    static constexpr int kChainLength = SMD_CHANNEL_CHAIN_LENGTH;
    // The characters and length a channel name may have.
    static const char* namePattern() { return "^[ !-~\n]{0,17}$"; }
    // Where a signal-chain label sits for a chain position 0..4.
    static int chainLabelY(int position) { return 47 + 21 * position; }
    static constexpr int kChainLabelX = 340;

    SelectedChannelTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI);
    ~SelectedChannelTab() override;

    // Rebinds the whole tab to an input channel 0..7; a negative channel
    // leaves the tab without registrations.
    void setChannel(int channel);

    void setChannelMeter(int level);
    void setGRMeter(int level);
    void setCompOutMeter(int level);

    // Stores the voice-over flag of a channel 0..7; the display follows with
    // the next updateCoughStatus().
    void setShowVoiceOver(int channel, bool show);
    void updateCoughStatus();

    void updateInsertReturnCaption();
    // "---" when the rate leaves the channel's insert send without a port.
    void updateInsertSendCaption();

    // The dynamic parts of the form, each read again from the parameters.
    void updateEqQKnobs();
    void updateEqCurveType();
    void updateSignalChain();

    ChannelFilterEqualizerGraphWidget* equalizerGraph() const { return m_equalizerGraph; }
    ChannelCompressorGraphWidget* compressorGraph() const { return m_compressorGraph; }
    MeterBar* channelMeter() const { return m_channelMeter; }
    GainReductionBar* gainReductionBar() const { return m_grMeter; }
    MeterBar* compOutMeter() const { return m_compOutMeter; }

public slots:
    void selectRtnSource();
    void selectSndDestination();
    void updateValue(int address, int addressX, int addressY) override;

signals:
    void _updateValue(int address, int addressX, int addressY);

private:
    // The registrations of the tab itself, besides the module switches and
    // the output patches of the base.
    void observeOwnItems(bool add);
    void colourModuleLabels();
    void setInsertCaptions();

    std::unique_ptr<Ui::SelectedChannelTab> m_ui;
    EditorWindow* m_window;
    bool m_showVoiceOver[kChannels] = {};
    ChannelFilterEqualizerGraphWidget* m_equalizerGraph = nullptr;
    ChannelCompressorGraphWidget* m_compressorGraph = nullptr;
    MeterBar* m_channelMeter = nullptr;
    GainReductionBar* m_grMeter = nullptr;
    MeterBar* m_compOutMeter = nullptr;
    QRegExpValidator* m_nameValidator = nullptr;
};
