// The meter bridge over the top of the main and sub views: the levels of the
// 32 monitor-matrix outputs and of the downmix and headphone pairs, the bus
// every output column belongs to (column names and the header above them),
// per-output SOLO/MUTE and oscillator buttons, talkback markers, and the order
// of the main-monitor columns, which the user rearranges by dragging a column.
//
// The meter stream runs only while the strip is shown and the editor is
// online; the timer asks the processor again every 8 s so that a stream the
// processor dropped comes back.
//
// Threads: updateValue and updateMeter may be called on the device link's
// task; there they only emit their private signal, queued to the slot.
#pragma once

#include <QList>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <mutex>

#include "ParameterMemory/SmdItems.h"
#include "RDQ4/IMemAPI.h"
#include "RDQ4/RDQ4DeviceObservers.h"

class ColorPushButtonController;
class EditorWindow;
class MeterBar;
class MeterTalkbackLabel;
class PushButtonController;
class QDropEvent;
class RDQ4MemAPI;
class TextLabelController;

namespace Ui {
class MeterSection;
}

class MeterSection : public QWidget, public IMemAPIValueObserver, public IRDQ4MeterObserver {
    Q_OBJECT

public:
    static constexpr int kChannels = SMD_MATRIX_OUT_COUNT;
    // A meter per monitor-matrix bus: the outputs, then the downmix and
    // headphone pairs.
    static constexpr int kMeters = SMD_MATRIX_BUS_COUNT;
    // The payload of a dragged column: its display slot, 4 bytes little-endian.
    static const char* const kChannelOrderMimeType;
    static constexpr int kMeterInterval = 30;
    static constexpr int kMeterRequestMs = 8000;

    // Built once by the main window, with the window as parent.
    MeterSection(QWidget* parent, EditorWindow* window, IMemAPI* memAPI);
    ~MeterSection() override;

    // ---- what the strip shows (for the window and for tests) --------------------
    QWidget* channelWidget(int channel) const { return channelWidgets.value(channel); }
    TextLabelController* channelLabel(int channel) const { return channelLabels.value(channel); }
    ColorPushButtonController* soloMuteButton(int channel) const { return soloMuteButtons.value(channel); }
    PushButtonController* oscillatorButton(int channel) const { return oscillatorButtons.value(channel); }
    MeterTalkbackLabel* talkbackLabel(int channel) const { return talkbackLabels.value(channel); }
    // 0..31 the columns by channel, 32/33 downmix L/R, 34/35 headphone L/R.
    MeterBar* meterBar(int index) const { return meterBars.value(index); }
    bool showsPinkNoise() const { return pinkNoise; }
    // The drop position the marker shows, -1 while it is hidden.
    int currentDropIndex() const { return dropIndex; }
    const QTimer& requestTimer() const { return meterTimer; }

    // The drop position for a pointer at x (section coordinates) while slot
    // `source` is dragged among n main-monitor slots: 0..n, or -1 where a drop
    // changes nothing or lies beyond the main monitor.
    static int dropPosition(int x, int source, int n);

signals:
    void _updateValue(int address, int addressX, int addressY);
    void _updateMeter();

public slots:
    void updateValue(int address, int addressX, int addressY) override;
    void updateMeter() override;
    void meterTimeout();
    void updateOnline();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // Where a drag comes from. Only a drag of one of the strip's own columns
    // is taken; tests that cannot run a platform drag stand in for it here.
    virtual QObject* dropSource(const QDropEvent* event) const;

private:
    void updateChannelLabels();
    void updateSoloMuteMode();
    void layoutColumns();
    void setOscillatorPictures();
    void startDrag(int channel);
    // The dragged slot of an acceptable drag, -1 for a drag that is not one of
    // this strip's columns or whose slot is no longer a main-monitor slot.
    int draggedSlot(const QDropEvent* event) const;
    void showDropIndex(int position);
    void moveSlot(int from, int to);
    int value(int item, int x = 0) const;
    bool online() const;
    RDQ4MemAPI* rdq4() const;

    std::unique_ptr<Ui::MeterSection> ui;
    EditorWindow* editorWindow;
    IMemAPI* memAPI;
    QTimer meterTimer;
    QList<QWidget*> channelWidgets;
    QList<TextLabelController*> channelLabels;
    QList<ColorPushButtonController*> soloMuteButtons;
    QList<PushButtonController*> oscillatorButtons;
    QList<MeterTalkbackLabel*> talkbackLabels;
    QList<MeterBar*> meterBars;
    bool pinkNoise = false;
    QPoint pressPosition;
    int dropIndex = -1;
    // The window's online flag as its last onlineChanged() left it. The strip
    // is hidden while the window is torn down, after the window's own part is
    // gone; it must not read the window then.
    bool windowOnline = false;
    // Set while a meter hop is queued: frames that come faster than the GUI
    // thread takes them share one hop, whose slot reads the latest frame.
    std::mutex meterHopLock;
    bool meterHopPending = false;
};
