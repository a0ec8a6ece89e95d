// The "Monitor Control" page of the centre section: the monitor controller.
// It selects the main-monitor sources (one at a time, or summed with SUM) and
// the cue sources (four buttons over cues 1-4 or 5-8), switches DIM, MUTE and
// DOWN MIX, sets the monitor, DIM and SPL levels, recalls and stores the
// reference level with REF, and moves all of it between the loudspeaker path
// and the headphone path (the monitor type).
//
// Most controls are bound controllers that write their own items; the tab
// moves their bindings when the type or the cue page changes and derives what
// the form cannot: captions and enabling from the source and cue formats, the
// locks that GPI inputs and selected cues put on SUM, MUTE and DIM, DOWN MIX
// while a speaker cue is selected, the talkback-dim indicator, the SPL
// colour and lock, and REF's press-and-hold. Exclusive selection, mirror
// items and the other consequences of a write are the parameter memory's.
//
// Threads: updateValue may be called on a worker thread; there it only emits
// its private signal, queued to the slot.
#pragma once

#include <QColor>
#include <QWidget>

#include <array>
#include <memory>

#include "ParameterMemory/SmdItems.h"
#include "RDQ4/IMemAPI.h"

class ColorPushButtonController;
class EditorWindow;

namespace Ui {
class MonitorControlTab;
}

class MonitorControlTab : public QWidget, public IMemAPIValueObserver {
    Q_OBJECT

public:
    // GPI input functions that lock a button while a level trigger holds them.
    enum GpiFunction : int { kGpiMute = 7, kGpiDim = 8, kGpiSourceSum = 14 };
    enum MonitorType : int { Speaker = 0, Headphone = 1 };
    static constexpr int kSources = SMD_MONITOR_SOURCE_COUNT;
    static constexpr int kCues = SMD_CUE_COUNT;
    static constexpr int kGpiInputs = SMD_GPI_IN_COUNT;
    static constexpr int kRefHoldMs = 2000;
    static constexpr int kRefBlinkMs = 250;
    static constexpr int kRefBlinks = 3;

    MonitorControlTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI);
    ~MonitorControlTab() override;

    // ---- state (for the centre section and tests) ------------------------------
    int monitorType() const;
    int cuePage() const;
    int storedCuePage(int type) const { return type == Headphone ? m_cuePage[1] : m_cuePage[0]; }
    bool lockSPLLevel() const { return m_lockSPL; }
    bool holdTimerActive() const { return m_holdTimer != 0; }
    bool blinkTimerActive() const { return m_blinkTimer != 0; }
    int blinkCount() const { return m_blinkCount; }

    // The SPL display's colour for offset o and recall level r (tenths of dB).
    static QColor splColor(int offset, int recallLevel);

    // ---- called by the centre section ---------------------------------------------
    // The mask over the SPL display shows while locked and the type is speaker.
    void setLockSPLLevel(bool lock);
    // After a new project: both types back on cues 1-4.
    void initMonitorControl();

    // ---- rules (each also runs from the observer dispatch) -------------------------
    void updateSourceCaption(int source);
    void updateSourceButton(int source);
    void selectSource(int source);
    void updateCueButtons();
    void updateCueButton(int cue);
    void updateSumButton();
    void updateGpiLock(int function);
    void updateDownMixButton();
    void updateSplColor();
    void updateTalkbackDim();

    // ---- REF timers; timerEvent calls these, tests call them directly -------------
    void refHoldElapsed();
    void refBlinkElapsed();

signals:
    void _updateValue(int address, int addressX, int addressY);

public slots:
    void onMonitor1Button();
    void onMonitor2Button();
    void onMonitor3Button();
    void onMonitor4Button();
    void onMonitor5Button();
    void onMonitor6Button();
    void onMonitor7Button();
    void onMonitor8Button();
    void releasedREFButton();
    void pressedREFButton();
    void changeMonitorType();
    void onCUE58Button();
    void updateValue(int address, int addressX, int addressY) override;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void observe(bool add);
    int value(int address, int x = 0) const;
    // A GPI input with a level trigger holds `function`.
    bool gpiHolds(int function) const;
    void setRefHighlight(const QColor& colour);
    void stopTimer(int& id);
    // A hold whose button was let go without a release (the buttons' focus
    // rule lets go of a held button silently) is dropped.
    void dropReleasedHold();

    std::unique_ptr<Ui::MonitorControlTab> m_ui;
    IMemAPI* m_memAPI;
    std::array<ColorPushButtonController*, kSources> m_sourceButtons{};
    std::array<ColorPushButtonController*, 4> m_cueButtons{};
    int m_cuePage[2] = {0, 0};
    int m_holdTimer = 0;
    int m_blinkTimer = 0;
    int m_blinkCount = 0;
    QColor m_savedRefHighlight;
    bool m_lockSPL = false;
    QColor m_splColor;
};
