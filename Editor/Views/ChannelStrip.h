// One input channel as a narrow strip of the channel section: the order of
// its processing modules with their on-states, thumbnails of the filter and EQ
// response and of the compressor curve, PFL, AFL and MUTE, the pan knob, the
// cough state, the level meter, the fader with its level field and the name.
//
// A left press anywhere in the strip, and focus that the user moves into it
// (by mouse or Tab), make its channel the window's current channel; focus that
// merely comes back with the window does not. A right press anywhere in the
// strip but on PFL, AFL and MUTE opens the channel menu (copy, paste, default)
// of the clipboard the channel section shares between its strips.
//
// The strip keeps no parameter values: label colours, cough state and module
// order are read again on every notification (on the GUI thread; a worker's
// notification only signals).
#pragma once

#include <QPoint>
#include <QString>

#include <memory>

#include "ParameterMemory/SmdItems.h"
#include "Views/AbstractChStripModule.h"

class ChEdit;
class ChannelCompressorGraphWidget;
class ChannelFilterEqualizerGraphWidget;
class EditorWindow;
class MeterBar;
class QLabel;
class QRegExpValidator;

namespace Ui {
class ChannelStrip;
}

class ChannelStrip : public AbstractChStripModule {
    Q_OBJECT

public:
    // Module codes of the signal-chain order, one per chain position.
    enum Module : int { kFilter = 1, kEq = 2, kComp = 3, kInsert = 4, kFader = 5 };
    static constexpr int kChainLength = SMD_CHANNEL_CHAIN_LENGTH;
    // Where a module label sits for a chain position.
    static QPoint labelPosition(int position) { return QPoint(9, 5 + 12 * position); }
    // The characters a channel name may hold.
    static const char* namePattern() { return "^[ !-~\n]{0,17}$"; }

    // clipboard: the section's shared one, not owned; may be null.
    ChannelStrip(QWidget* parent, EditorWindow* window, IMemAPI* memAPI, int channel, ChEdit* clipboard);
    ~ChannelStrip() override;

    ChEdit* clipboard() const { return m_clipboard; }
    ChannelFilterEqualizerGraphWidget* equalizerGraph() const { return m_equalizerGraph; }
    ChannelCompressorGraphWidget* compressorGraph() const { return m_compressorGraph; }
    MeterBar* meterBar() const { return m_meter; }

    void setMeter(int code);
    void setShowVoiceOver(bool show);
    // Shows and places the module labels by the channel's signal-chain order.
    void updateEffectOrder();
    // Runs the channel menu at a global position until it is answered.
    void showContextMenu(const QPoint& globalPosition);

public slots:
    void chCopy();
    void chPaste();
    void chDefault();
    void updateValue(int address, int addressX, int addressY) override;

signals:
    void _updateValue(int address, int addressX, int addressY, QPrivateSignal);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Focus the user moved here, as opposed to focus restored with the window.
    static bool isUserFocus(Qt::FocusReason reason);
    bool isWatched(QObject* object) const;
    // True when a press at a strip position lands on a switch, the pan knob
    // or the fader.
    bool pressesWatchedControl(const QPoint& position) const;
    void selectChannel();
    void updateCough();
    void observe(bool add);

    std::unique_ptr<Ui::ChannelStrip> m_ui;
    EditorWindow* m_window;
    ChEdit* m_clipboard;
    ChannelFilterEqualizerGraphWidget* m_equalizerGraph = nullptr;
    ChannelCompressorGraphWidget* m_compressorGraph = nullptr;
    MeterBar* m_meter = nullptr;
    QRegExpValidator* m_nameValidator = nullptr;
};
