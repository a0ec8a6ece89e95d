// The "Input Patch" page of the patch view: for every input destination of
// the processor (monitor-matrix inputs, channel-strip inputs A and B,
// speaker-matrix inputs, direct speaker sends, talkback microphones) a source
// button whose caption names the routing source patched to it. A left click
// opens the source menu for that destination; a right-button drag over
// buttons of one group patches the whole range with one choice.
//
// The page follows the memory through its observer registrations: captions,
// the monitor-matrix type labels, which speaker inputs and direct sends a
// user other than Administrator may patch, and the rows that exist only at
// the lower sample rates. The locks also follow the window's user type. It
// writes nothing itself; the source menus write.
//
// Threads: widgets are touched on the GUI thread only. updateValue called on
// another thread only emits _updateValue, queued back to the same slot.
#pragma once

#include <QList>
#include <QWidget>

#include "Controls/AbstractMenuModule.h"
#include "RDQ4/IMemAPI.h"
#include "Views/PatchRangeSelection.h"

class EditorWindow;
class QAbstractButton;
class QLabel;
class QPaintEvent;

class Ui_InputPatchTab;

class InputPatchTab : public QWidget, public IMemAPIValueObserver, public AbstractMenuModule {
    Q_OBJECT

public:
    // The groups of the range selection.
    enum Group : int {
        NoGroup = 0,
        MonitorMatrixInGroup = 1,
        ChannelStripInAGroup = 2,
        ChannelStripInBGroup = 3,
        SpeakerMatrixInGroup = 4,
        DirectSpeakerSendGroup = 5,
        TalkbackMicInGroup = 6,
    };

    InputPatchTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI);
    ~InputPatchTab() override;

    Ui_InputPatchTab* form() const { return ui; }
    const PatchRangeSelection& rangeSelection() const { return m_range; }

    // Input x (0..31) may be patched unless the user is not Administrator
    // and the input carries a type.
    void updateSpeakerMatrixInEnabled(int x);
    // The first sends, as many as the unprocessed speaker sets have
    // channels, are kept from users other than Administrator.
    void updateDirectSpeakerSendEnabled();
    // Both rules again, for the user type now in force.
    void applyUserType();
    // "Monitor Source n", "Cue Source n" or nothing for input b (0..31).
    void updateMonitorMatrixInType(int b);
    // Channels of the speaker sets that bypass the speaker matrix.
    int directOutputCount() const;

signals:
    void _updateValue(int address, int addressX, int addressY, QPrivateSignal);

public slots:
    void updateValue(int address, int addressX, int addressY) override;
    void selectMonitorMatrixIn1Source();
    void selectMonitorMatrixIn2Source();
    void selectMonitorMatrixIn3Source();
    void selectMonitorMatrixIn4Source();
    void selectMonitorMatrixIn5Source();
    void selectMonitorMatrixIn6Source();
    void selectMonitorMatrixIn7Source();
    void selectMonitorMatrixIn8Source();
    void selectMonitorMatrixIn9Source();
    void selectMonitorMatrixIn10Source();
    void selectMonitorMatrixIn11Source();
    void selectMonitorMatrixIn12Source();
    void selectMonitorMatrixIn13Source();
    void selectMonitorMatrixIn14Source();
    void selectMonitorMatrixIn15Source();
    void selectMonitorMatrixIn16Source();
    void selectMonitorMatrixIn17Source();
    void selectMonitorMatrixIn18Source();
    void selectMonitorMatrixIn19Source();
    void selectMonitorMatrixIn20Source();
    void selectMonitorMatrixIn21Source();
    void selectMonitorMatrixIn22Source();
    void selectMonitorMatrixIn23Source();
    void selectMonitorMatrixIn24Source();
    void selectMonitorMatrixIn25Source();
    void selectMonitorMatrixIn26Source();
    void selectMonitorMatrixIn27Source();
    void selectMonitorMatrixIn28Source();
    void selectMonitorMatrixIn29Source();
    void selectMonitorMatrixIn30Source();
    void selectMonitorMatrixIn31Source();
    void selectMonitorMatrixIn32Source();
    void selectChannelStripIn1ASource();
    void selectChannelStripIn2ASource();
    void selectChannelStripIn3ASource();
    void selectChannelStripIn4ASource();
    void selectChannelStripIn5ASource();
    void selectChannelStripIn6ASource();
    void selectChannelStripIn7ASource();
    void selectChannelStripIn8ASource();
    void selectChannelStripIn1BSource();
    void selectChannelStripIn2BSource();
    void selectChannelStripIn3BSource();
    void selectChannelStripIn4BSource();
    void selectChannelStripIn5BSource();
    void selectChannelStripIn6BSource();
    void selectChannelStripIn7BSource();
    void selectChannelStripIn8BSource();
    void selectSpeakerMatrixIn1Source();
    void selectSpeakerMatrixIn2Source();
    void selectSpeakerMatrixIn3Source();
    void selectSpeakerMatrixIn4Source();
    void selectSpeakerMatrixIn5Source();
    void selectSpeakerMatrixIn6Source();
    void selectSpeakerMatrixIn7Source();
    void selectSpeakerMatrixIn8Source();
    void selectSpeakerMatrixIn9Source();
    void selectSpeakerMatrixIn10Source();
    void selectSpeakerMatrixIn11Source();
    void selectSpeakerMatrixIn12Source();
    void selectSpeakerMatrixIn13Source();
    void selectSpeakerMatrixIn14Source();
    void selectSpeakerMatrixIn15Source();
    void selectSpeakerMatrixIn16Source();
    void selectSpeakerMatrixIn17Source();
    void selectSpeakerMatrixIn18Source();
    void selectSpeakerMatrixIn19Source();
    void selectSpeakerMatrixIn20Source();
    void selectSpeakerMatrixIn21Source();
    void selectSpeakerMatrixIn22Source();
    void selectSpeakerMatrixIn23Source();
    void selectSpeakerMatrixIn24Source();
    void selectSpeakerMatrixIn25Source();
    void selectSpeakerMatrixIn26Source();
    void selectSpeakerMatrixIn27Source();
    void selectSpeakerMatrixIn28Source();
    void selectSpeakerMatrixIn29Source();
    void selectSpeakerMatrixIn30Source();
    void selectSpeakerMatrixIn31Source();
    void selectSpeakerMatrixIn32Source();
    void selectAltSpeakerSend1Source();
    void selectAltSpeakerSend2Source();
    void selectAltSpeakerSend3Source();
    void selectAltSpeakerSend4Source();
    void selectAltSpeakerSend5Source();
    void selectAltSpeakerSend6Source();
    void selectTalkbackMicIn11Source();
    void selectTalkbackMicIn12Source();
    void selectTalkbackMicIn21Source();
    void selectTalkbackMicIn22Source();
    void cancelMultiSelect();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    using Slot = void (InputPatchTab::*)();
    static const Slot kMonitorMatrixInSlots[];
    static const Slot kChannelStripInASlots[];
    static const Slot kChannelStripInBSlots[];
    static const Slot kSpeakerMatrixInSlots[];
    static const Slot kDirectSpeakerSendSlots[];
    static const Slot kTalkbackMicInSlots[];

    int userType() const;
    bool isAdministrator() const;
    bool isSpeakerMatrixInLocked(int x) const;
    int sampleRate() const;
    void sampleRateChanged();
    void closeSourceMenus();
    void setAllCaptions();
    void setMonitorMatrixInCaption(int x);
    void setChannelStripInCaption(int x, int y);
    void setSpeakerMatrixInCaption(int x);
    void setDirectSpeakerSendCaption(int x);
    void setTalkbackMicInCaption(int x, int y);
    void observe(bool add);
    void selectMonitorMatrixIn(int input);
    void selectChannelStripIn(int channel, int y);
    void selectSpeakerMatrixIn(int input);
    void selectDirectSpeakerSend(int send);
    void selectTalkbackMicIn(int x, int y);
    void openRange(int group, int first, int count, QWidget* firstButton);

    Ui_InputPatchTab* ui;
    EditorWindow* m_pEditorWindow;
    IMemAPI* m_pMemAPI;
    QList<QAbstractButton*> m_monitorMatrixInSources;
    QList<QLabel*> m_monitorMatrixInTypes;
    QList<QAbstractButton*> m_channelStripInASources;
    QList<QAbstractButton*> m_channelStripInBSources;
    QList<QAbstractButton*> m_speakerMatrixInSources;
    QList<QAbstractButton*> m_directSpeakerSendSources;
    // Index x * 2 + y for microphone x, element y.
    QList<QAbstractButton*> m_talkbackMicInSources;
    // The selection state (group, start, end) and its outline.
    PatchRangeSelection m_range;
};
