// The panel of the 35 user-assignable keys. Every key is a switch bound to the
// IMemAPI::kUserAssignableItem at its key index, which reads the state of the
// key's function and performs it when written. The panel decides, by the key
// rule, whether a key is shown, whether it can be pressed, whether it latches
// or acts only while held, and how it is coloured: lit in its own colour, unlit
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

#include "ParameterMemory/SmdItems.h"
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
    static constexpr int kKeyCount = SMD_USER_KEY_COUNT;
    // Key function codes (bits 16-31 of SMD_UserAssignFunction).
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
    static constexpr int kGpiInputs = SMD_GPI_IN_COUNT;
    static constexpr int kGpiOutputs = SMD_GPI_OUT_COUNT;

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
