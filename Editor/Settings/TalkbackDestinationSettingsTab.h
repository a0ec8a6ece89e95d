// The Talkback Destination page of the scene settings: one of the eight
// talkback destinations at a time, chosen by the destination buttons, with its
// bus (item 70, through the bound bus group), its microphones (item 71, bit 0
// Mic 1 and bit 1 Mic 2, written by the page) and its 46 sends (item 72, one
// bound switch per cue, studio speaker and AUX output).
//
// A send row whose output the monitor matrix does not provide at the current
// sample rate is greyed and its switch hidden; its stored send stays as it is.
//
// Both microphone strips always show the same bits; only the strip of the
// destination's bus is enabled and shows its switches. While the page sets the
// switches from item 71 it writes nothing: a refresh never sends a passing
// mixture of old and new bits back, and a user's toggle writes once.
//
// Threads: updateValue may be called on a device worker thread; there it only
// emits _updateValue, queued to the same slot on the GUI thread, which reads
// the memory again.
#pragma once

#include <QList>
#include <QWidget>

#include <memory>

#include "RDQ4/IMemAPI.h"

class ColorPushButtonController;
class EditorWindow;
class Ui_TalkbackDestinationSettingsTab;

class TalkbackDestinationSettingsTab : public QWidget, public IMemAPIValueObserver {
    Q_OBJECT

public:
    TalkbackDestinationSettingsTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI);
    ~TalkbackDestinationSettingsTab() override;

signals:
    void _updateValue(int address, int addressX, int addressY);

public slots:
    void updateValue(int address, int addressX, int addressY) override;
    // Shows the destination whose button is checked.
    void changeDestination();
    // Writes the microphone bits of the enabled strip.
    void changeMic();

private:
    void updateSendRows();
    void updateBusMic();
    int read(int item, int x) const;

    std::unique_ptr<Ui_TalkbackDestinationSettingsTab> m_pUi;
    EditorWindow* m_pEditorWindow;
    IMemAPI* m_pMemAPI;
    int m_currentDestination = -1;
    QList<QWidget*> m_cueRows;
    QList<QWidget*> m_slsRows;
    QList<QWidget*> m_auxRows;
    QList<ColorPushButtonController*> m_cueButtons;
    QList<ColorPushButtonController*> m_slsButtons;
    QList<ColorPushButtonController*> m_auxButtons;
    // Above 0 while updateBusMic sets the microphone switches.
    int m_busMicRefreshes = 0;
};
