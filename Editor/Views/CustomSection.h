// The panel of the 35 user-assignable keys. Every key is a switch bound to the
// virtual item 200 at its key index, which reads the state of the key's
// function and performs it when written. The panel decides, by the key rule,
// whether a key is shown, whether it can be pressed, whether it latches or
// acts only while held, and how it is coloured: lit in its own colour, unlit
// in that colour darkened, dark when its function has nothing to act on.
//
// The rule reads the key's function word (function in bits 16-31, parameter
// in bits 0-15), its label and colour, the formats, cues and mutes the
// functions act on, the GPI inputs that may hold a function, the GPI outputs
// that decide a generic function's latching, the sample rate and the snapshot
// list of the current scene. The panel observes all of them and runs the rule
// again on the GUI thread (a worker's notification only signals).
#pragma once

#include <QColor>
#include <QList>
#include <QPalette>
#include <QWidget>

#include <memory>

#include "RDQ4/IMemAPI.h"
#include "RDQ4/SnapshotManager.h"

class ColorPushButtonController;
class EditorWindow;

namespace Ui {
class CustomSection;
}

class CustomSection : public QWidget, public IMemAPIValueObserver, public ISnapshotListObserver {
    Q_OBJECT

public:
    static constexpr int kKeyCount = 35;
    // Items the key rule reads.
    enum Item : int {
        kMainMonSourceFormat = 3,   // x 0..7
        kMainMonOutFormat = 5,
        kCueOutFormat = 10,         // x 0..7
        kStudioSpeakerOutFormat = 11,  // x 0..7
        kHpCueSourceSel = 15,       // x 0..7
        kStudioSpeakerAutoCut = 66,  // x 0..7
        kGpiOutFunc = 75,           // x 0..9
        kGpiOutBehave = 76,         // x 0..9: 0 Make, 1 Break, 2 Pulse
        kGpiInTrig = 77,            // x 0..15: 0 High, 1 Low, 2 On Edge, 3 Off Edge
        kGpiInFunc = 78,            // x 0..15
        kSpeakerSetFormat = 123,    // x 0..3
        kSpeakerMatrixInType = 126,  // x 0..31
        kKeyFunction = 171,
        kKeyLabel = 172,
        kKeyColor = 173,            // y 0..2: red, green, blue
        kSampleRate = 177,
        kKeyState = 200,
    };
    // Key function codes (bits 16-31 of item 171).
    enum Function : int {
        kNone = 0,
        kCustom = 1,
        kHeadphoneSource = 2,
        kHeadphoneSourceSum = 3,
        kChannelSoloMute = 4,
        kChannelSoloMuteMode = 5,
        kSpeakerSelect = 6,
        kTalkbackDestination = 7,
        kCoughMute = 8,
        kCoughStatus = 9,
        kCoughMuteOverride = 10,
        kRtbStatus = 11,
        kOscillatorSource = 12,
        kHeadphoneMute = 13,
        kCueMute = 14,
        kStudioSpeakerMute = 15,
        kLfeFilter = 16,
        kLfeTrim = 17,
        kSnapshotRecall = 18,
        kFilterTypeIir = 19,
        kGenericFunction = 20,
    };
    // GPI input functions that hold a key's function while a level trigger lasts.
    enum GpiInFunction : int {
        kGpiCoughMute = 1,
        kGpiCoughMuteOverride = 2,
        kGpiTalkbackDestination = 6,
        kGpiCueMute = 9,
        kGpiStudioSpeakerMute = 10,
        kGpiGenericFunction = 11,
    };
    // The GPI output function of a generic function.
    static constexpr int kGpiOutGenericFunction = 8;
    static constexpr int kGpiOutPulse = 2;
    static constexpr int kGpiInputs = 16;
    static constexpr int kGpiOutputs = 10;

    CustomSection(QWidget* parent, EditorWindow* window, IMemAPI* memAPI);
    ~CustomSection() override;

    ColorPushButtonController* keyButton(int key) const;
    int talkbackButtonBehavior() const { return m_talkbackButtonBehavior; }

    // 0 latch, 1 momentary; runs the key rule for every key.
    void setTalkbackButtonBehavior(int behavior);
    // The key rule for key 0..34 (nothing for others).
    void updateKey(int key);

    // The colours of a coloured key: plain keeps the colour as it is, else
    // the unlit parts are darkened.
    static QPalette keyPalette(const QPalette& base, const QColor& colour, bool plain);
    // The colours of a key with nothing to act on.
    static QPalette darkPalette(const QPalette& base);

public slots:
    void updateValue(int address, int addressX, int addressY) override;
    void onUpdateList() override;

signals:
    void _updateValue(int address, int addressX, int addressY, QPrivateSignal);
    void _onUpdateList(QPrivateSignal);

private:
    void observe(bool add);
    void observeSnapshotList(bool add);
    int value(int address, int x, int y = 0) const;
    // A GPI input with a level trigger holds function g with parameter p.
    bool gpiHolds(int function, int parameter) const;
    // N: the channels the sample rate leaves.
    int channelLimit() const;
    int speakerMatrixLfeInputs() const;
    bool snapshotExists(int position) const;
    // Whether a generic-function key latches (a GPI output of the same
    // function decides; none: it acts while held).
    bool genericFunctionLatches(int parameter) const;

    std::unique_ptr<Ui::CustomSection> m_ui;
    EditorWindow* m_window;
    IMemAPI* m_memAPI;
    QList<ColorPushButtonController*> m_keys;
    int m_talkbackButtonBehavior = 0;
    bool m_listObserved = false;
};
