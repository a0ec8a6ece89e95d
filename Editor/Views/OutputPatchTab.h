// The "Output Patch" page of the patch view: for every output port of the
// processor (64 Dante, 16 AES/EBU, 8 analog) a source button whose caption
// names the routing source patched to it, a padlock shown while the port is
// locked, and the port's label. A left click opens the source menu for that
// port; a right-button drag over ports of one family patches the whole range
// with one choice, leaving locked ports as they are.
//
// The page follows the memory through its observer registrations: captions,
// locks (a locked port's button is disabled) and the Dante rows that exist
// only at the lower sample rates. It writes nothing itself; the source menus
// write, and the lock items are set elsewhere.
//
// Threads: widgets are touched on the GUI thread only. updateValue called on
// another thread only emits _updateValue, queued back to the same slot.
#pragma once

#include <QList>
#include <QWidget>

#include "Controls/AbstractMenuModule.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/IMemAPI.h"
#include "Views/PatchRangeSelection.h"

class EditorWindow;
class QAbstractButton;
class QLabel;
class QPaintEvent;

class Ui_OutputPatchTab;

class OutputPatchTab : public QWidget, public IMemAPIValueObserver, public AbstractMenuModule {
    Q_OBJECT

public:
    // The families of ports, also the groups of the range selection.
    enum Group : int {
        NoGroup = 0,
        DanteOutGroup = 1,
        AESEBUOutGroup = 2,
        AnalogOutGroup = 3,
    };
    static constexpr int kDanteOutCount = SMD_DANTE_OUT_COUNT;
    static constexpr int kAESEBUOutCount = SMD_AES_OUT_COUNT;
    static constexpr int kAnalogOutCount = SMD_ANALOG_OUT_COUNT;

    OutputPatchTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI);
    ~OutputPatchTab() override;

    Ui_OutputPatchTab* form() const { return ui; }
    const PatchRangeSelection& rangeSelection() const { return m_range; }

    // The button is enabled and the padlock hidden exactly while the port's
    // lock item is 0; a port outside the family does nothing.
    void updateDanteOutLock(int port);
    void updateAESEBUOutLock(int port);
    void updateAnalogOutLock(int port);

signals:
    void _updateValue(int address, int addressX, int addressY, QPrivateSignal);

protected slots:
    void updateValue(int address, int addressX, int addressY) override;

private slots:
    void selectDanteOut1Source();
    void selectDanteOut2Source();
    void selectDanteOut3Source();
    void selectDanteOut4Source();
    void selectDanteOut5Source();
    void selectDanteOut6Source();
    void selectDanteOut7Source();
    void selectDanteOut8Source();
    void selectDanteOut9Source();
    void selectDanteOut10Source();
    void selectDanteOut11Source();
    void selectDanteOut12Source();
    void selectDanteOut13Source();
    void selectDanteOut14Source();
    void selectDanteOut15Source();
    void selectDanteOut16Source();
    void selectDanteOut17Source();
    void selectDanteOut18Source();
    void selectDanteOut19Source();
    void selectDanteOut20Source();
    void selectDanteOut21Source();
    void selectDanteOut22Source();
    void selectDanteOut23Source();
    void selectDanteOut24Source();
    void selectDanteOut25Source();
    void selectDanteOut26Source();
    void selectDanteOut27Source();
    void selectDanteOut28Source();
    void selectDanteOut29Source();
    void selectDanteOut30Source();
    void selectDanteOut31Source();
    void selectDanteOut32Source();
    void selectDanteOut33Source();
    void selectDanteOut34Source();
    void selectDanteOut35Source();
    void selectDanteOut36Source();
    void selectDanteOut37Source();
    void selectDanteOut38Source();
    void selectDanteOut39Source();
    void selectDanteOut40Source();
    void selectDanteOut41Source();
    void selectDanteOut42Source();
    void selectDanteOut43Source();
    void selectDanteOut44Source();
    void selectDanteOut45Source();
    void selectDanteOut46Source();
    void selectDanteOut47Source();
    void selectDanteOut48Source();
    void selectDanteOut49Source();
    void selectDanteOut50Source();
    void selectDanteOut51Source();
    void selectDanteOut52Source();
    void selectDanteOut53Source();
    void selectDanteOut54Source();
    void selectDanteOut55Source();
    void selectDanteOut56Source();
    void selectDanteOut57Source();
    void selectDanteOut58Source();
    void selectDanteOut59Source();
    void selectDanteOut60Source();
    void selectDanteOut61Source();
    void selectDanteOut62Source();
    void selectDanteOut63Source();
    void selectDanteOut64Source();
    void selectAESEBUOut1Source();
    void selectAESEBUOut2Source();
    void selectAESEBUOut3Source();
    void selectAESEBUOut4Source();
    void selectAESEBUOut5Source();
    void selectAESEBUOut6Source();
    void selectAESEBUOut7Source();
    void selectAESEBUOut8Source();
    void selectAESEBUOut9Source();
    void selectAESEBUOut10Source();
    void selectAESEBUOut11Source();
    void selectAESEBUOut12Source();
    void selectAESEBUOut13Source();
    void selectAESEBUOut14Source();
    void selectAESEBUOut15Source();
    void selectAESEBUOut16Source();
    void selectAnalogOut1Source();
    void selectAnalogOut2Source();
    void selectAnalogOut3Source();
    void selectAnalogOut4Source();
    void selectAnalogOut5Source();
    void selectAnalogOut6Source();
    void selectAnalogOut7Source();
    void selectAnalogOut8Source();
    void cancelMultiSelect();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    using Slot = void (OutputPatchTab::*)();
    static const Slot kDanteOutSlots[kDanteOutCount];
    static const Slot kAESEBUOutSlots[kAESEBUOutCount];
    static const Slot kAnalogOutSlots[kAnalogOutCount];

    bool isLocked(int group, int port) const;
    void updateLock(const QList<QAbstractButton*>& sources, const QList<QLabel*>& locks, int lockItem, int port);
    void sampleRateChanged();
    void closeSourceMenus();
    void setAllCaptions();
    void observe(bool add);
    void selectDanteOut(int port);
    void selectAESEBUOut(int port);
    void selectAnalogOut(int port);
    void openRange(int group, int first, int count, QWidget* firstButton);

    Ui_OutputPatchTab* ui;
    EditorWindow* m_pEditorWindow;
    IMemAPI* m_pMemAPI;
    QList<QAbstractButton*> m_danteOutSources;
    QList<QLabel*> m_danteOutLocks;
    QList<QAbstractButton*> m_aesEbuOutSources;
    QList<QLabel*> m_aesEbuOutLocks;
    QList<QAbstractButton*> m_analogOutSources;
    QList<QLabel*> m_analogOutLocks;
    // The selection state (group, start, end) and its outline.
    PatchRangeSelection m_range;
};
