// The Monitor Matrix page of the scene settings: how many channels each
// monitor source, cue source, the main monitor, each cue output and each
// studio-speaker output has (items 3, 8, 5, 10 and 11), one pull-down per
// format, held within two channel budgets of the matrix: the sources share
// the inputs, the buses the outputs, 32 each, or 16 at sample-rate index 4
// and 5 (item 177).
//
// The 33 pull-downs are unbound. The page mirrors the items into them and,
// when the user picks an entry, tests the budget, asks before the write
// deletes the current scene's snapshots, and then writes the item itself, or
// puts the pull-down back. What the page mirrors is never written back: a
// change made elsewhere (another page, the memory's rules, a file, a recall,
// the processor) raises no box and no write, even when it exceeds a budget or
// the list of the current rate.
//
// The whole page is disabled while a processor is connected.
//
// Threads: updateValue may be called on a device worker thread; there it only
// emits _updateValue, queued to the same slot on the GUI thread.
#pragma once

#include <QList>
#include <QWidget>

#include <memory>

#include "RDQ4/IMemAPI.h"

class EditorWindow;
class PullDownButtonController;
class Ui_MonitorMatrixSettingsTab;

class MonitorMatrixSettingsTab : public QWidget, public IMemAPIValueObserver {
    Q_OBJECT

public:
    MonitorMatrixSettingsTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI);
    ~MonitorMatrixSettingsTab() override;

signals:
    void _updateValue(int address, int addressX, int addressY);

public slots:
    void updateValue(int address, int addressX, int addressY) override;
    void updateOnline();

    void updateMonitorSource1Format() { updateMonitorSourceFormat(0); }
    void updateMonitorSource2Format() { updateMonitorSourceFormat(1); }
    void updateMonitorSource3Format() { updateMonitorSourceFormat(2); }
    void updateMonitorSource4Format() { updateMonitorSourceFormat(3); }
    void updateMonitorSource5Format() { updateMonitorSourceFormat(4); }
    void updateMonitorSource6Format() { updateMonitorSourceFormat(5); }
    void updateMonitorSource7Format() { updateMonitorSourceFormat(6); }
    void updateMonitorSource8Format() { updateMonitorSourceFormat(7); }

    void updateCueSource1Format() { updateCueSourceFormat(0); }
    void updateCueSource2Format() { updateCueSourceFormat(1); }
    void updateCueSource3Format() { updateCueSourceFormat(2); }
    void updateCueSource4Format() { updateCueSourceFormat(3); }
    void updateCueSource5Format() { updateCueSourceFormat(4); }
    void updateCueSource6Format() { updateCueSourceFormat(5); }
    void updateCueSource7Format() { updateCueSourceFormat(6); }
    void updateCueSource8Format() { updateCueSourceFormat(7); }

    void updateMainMonitorFormat();

    void updateCue1Format() { updateCueFormat(0); }
    void updateCue2Format() { updateCueFormat(1); }
    void updateCue3Format() { updateCueFormat(2); }
    void updateCue4Format() { updateCueFormat(3); }
    void updateCue5Format() { updateCueFormat(4); }
    void updateCue6Format() { updateCueFormat(5); }
    void updateCue7Format() { updateCueFormat(6); }
    void updateCue8Format() { updateCueFormat(7); }

    void updateSls1Format() { updateSlsFormat(0); }
    void updateSls2Format() { updateSlsFormat(1); }
    void updateSls3Format() { updateSlsFormat(2); }
    void updateSls4Format() { updateSlsFormat(3); }
    void updateSls5Format() { updateSlsFormat(4); }
    void updateSls6Format() { updateSlsFormat(5); }
    void updateSls7Format() { updateSlsFormat(6); }
    void updateSls8Format() { updateSlsFormat(7); }

private:
    enum class Budget { Inputs, Outputs };

    void updateMonitorSourceFormat(int index);
    void updateCueSourceFormat(int index);
    void updateCueFormat(int index);
    void updateSlsFormat(int index);
    // The user's pick on `pullDown`, which shows (item, index): tested
    // against `budget` when above `threshold`, asked about, then written.
    void changeFormat(PullDownButtonController* pullDown, int item, int index, int threshold, Budget budget);
    // The sum of a budget with (item, index) counted as `value`.
    int budgetSum(Budget budget, int item, int index, int value) const;
    int channelLimit() const;
    int read(int item, int x) const;

    // Rebuilds the lists that follow the sample rate.
    void updateFormatLists();
    // Shows the memory in every pull-down.
    void mirrorAll();

    std::unique_ptr<Ui_MonitorMatrixSettingsTab> m_pUi;
    EditorWindow* m_pEditorWindow;
    IMemAPI* m_pMemAPI;
    // Set while the page itself gives the pull-downs lists or values; the
    // change slots then write nothing.
    bool m_updatingLists = false;
    QList<PullDownButtonController*> m_monitorSourceFormats;
    QList<PullDownButtonController*> m_cueSourceFormats;
    QList<PullDownButtonController*> m_cueFormats;
    QList<PullDownButtonController*> m_slsFormats;
};
