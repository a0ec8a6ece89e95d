// The GPI page of the global settings: the function, parameter and trigger of
// the 16 GPI inputs (SMD_ComProcGpiInFunc and SMD_ComProcGpiInTrig) and the
// function, parameter and behaviour of the 10 GPI outputs
// (SMD_ComProcGpiOutFunc and SMD_ComProcGpiOutBehave). A function word holds
// the function code in bits 16..31 and the parameter index in bits 0..15.
//
// Only the behaviour pull-downs are bound; the page shows and writes the other
// columns itself, one write per user action. While it refreshes a row from the
// stored words, the change slots that the pull-downs fire write nothing: the
// row writes at most once at the end, what its clamped pull-downs then show.
//
// A drag with the right mouse button down the input function, input trigger,
// output function or output behaviour column selects a run of rows; on
// release a menu sets them all. A trigger range only touches the rows whose
// trigger type equals the anchor row's.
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
class QMouseEvent;
class Ui_GPISettingsTab;

class GPISettingsTab : public QWidget, public IMemAPIValueObserver {
    Q_OBJECT

public:
    enum Column { NoColumn = 0, InFunctionColumn = 1, InTriggerColumn = 2, OutFunctionColumn = 3, OutBehaviorColumn = 4 };
    enum TriggerType { NoTrigger = 0, EdgeOnly = 1, LevelOrEdge = 2 };

    GPISettingsTab(QWidget* parent, EditorWindow* editorWindow, IMemAPI* memAPI);
    ~GPISettingsTab() override;

    // The range selection as it stands: column, anchor row, current row.
    int selectColumn() const { return m_selectColumn; }
    int anchorRow() const { return m_anchorRow; }
    int currentRow() const { return m_currentRow; }

signals:
    void _updateValue(int address, int addressX, int addressY);

public slots:
    void updateValue(int address, int addressX, int addressY) override;

    void changeGPIOInFunction1() { changeGPIOInFunction(0); }
    void changeGPIOInFunction2() { changeGPIOInFunction(1); }
    void changeGPIOInFunction3() { changeGPIOInFunction(2); }
    void changeGPIOInFunction4() { changeGPIOInFunction(3); }
    void changeGPIOInFunction5() { changeGPIOInFunction(4); }
    void changeGPIOInFunction6() { changeGPIOInFunction(5); }
    void changeGPIOInFunction7() { changeGPIOInFunction(6); }
    void changeGPIOInFunction8() { changeGPIOInFunction(7); }
    void changeGPIOInFunction9() { changeGPIOInFunction(8); }
    void changeGPIOInFunction10() { changeGPIOInFunction(9); }
    void changeGPIOInFunction11() { changeGPIOInFunction(10); }
    void changeGPIOInFunction12() { changeGPIOInFunction(11); }
    void changeGPIOInFunction13() { changeGPIOInFunction(12); }
    void changeGPIOInFunction14() { changeGPIOInFunction(13); }
    void changeGPIOInFunction15() { changeGPIOInFunction(14); }
    void changeGPIOInFunction16() { changeGPIOInFunction(15); }

    void changeGPIOInParameter1() { changeGPIOInParameter(0); }
    void changeGPIOInParameter2() { changeGPIOInParameter(1); }
    void changeGPIOInParameter3() { changeGPIOInParameter(2); }
    void changeGPIOInParameter4() { changeGPIOInParameter(3); }
    void changeGPIOInParameter5() { changeGPIOInParameter(4); }
    void changeGPIOInParameter6() { changeGPIOInParameter(5); }
    void changeGPIOInParameter7() { changeGPIOInParameter(6); }
    void changeGPIOInParameter8() { changeGPIOInParameter(7); }
    void changeGPIOInParameter9() { changeGPIOInParameter(8); }
    void changeGPIOInParameter10() { changeGPIOInParameter(9); }
    void changeGPIOInParameter11() { changeGPIOInParameter(10); }
    void changeGPIOInParameter12() { changeGPIOInParameter(11); }
    void changeGPIOInParameter13() { changeGPIOInParameter(12); }
    void changeGPIOInParameter14() { changeGPIOInParameter(13); }
    void changeGPIOInParameter15() { changeGPIOInParameter(14); }
    void changeGPIOInParameter16() { changeGPIOInParameter(15); }

    void changeGPIOInTrigger1() { changeGPIOInTrigger(0); }
    void changeGPIOInTrigger2() { changeGPIOInTrigger(1); }
    void changeGPIOInTrigger3() { changeGPIOInTrigger(2); }
    void changeGPIOInTrigger4() { changeGPIOInTrigger(3); }
    void changeGPIOInTrigger5() { changeGPIOInTrigger(4); }
    void changeGPIOInTrigger6() { changeGPIOInTrigger(5); }
    void changeGPIOInTrigger7() { changeGPIOInTrigger(6); }
    void changeGPIOInTrigger8() { changeGPIOInTrigger(7); }
    void changeGPIOInTrigger9() { changeGPIOInTrigger(8); }
    void changeGPIOInTrigger10() { changeGPIOInTrigger(9); }
    void changeGPIOInTrigger11() { changeGPIOInTrigger(10); }
    void changeGPIOInTrigger12() { changeGPIOInTrigger(11); }
    void changeGPIOInTrigger13() { changeGPIOInTrigger(12); }
    void changeGPIOInTrigger14() { changeGPIOInTrigger(13); }
    void changeGPIOInTrigger15() { changeGPIOInTrigger(14); }
    void changeGPIOInTrigger16() { changeGPIOInTrigger(15); }

    void changeGPIOOutFunction1() { changeGPIOOutFunction(0); }
    void changeGPIOOutFunction2() { changeGPIOOutFunction(1); }
    void changeGPIOOutFunction3() { changeGPIOOutFunction(2); }
    void changeGPIOOutFunction4() { changeGPIOOutFunction(3); }
    void changeGPIOOutFunction5() { changeGPIOOutFunction(4); }
    void changeGPIOOutFunction6() { changeGPIOOutFunction(5); }
    void changeGPIOOutFunction7() { changeGPIOOutFunction(6); }
    void changeGPIOOutFunction8() { changeGPIOOutFunction(7); }
    void changeGPIOOutFunction9() { changeGPIOOutFunction(8); }
    void changeGPIOOutFunction10() { changeGPIOOutFunction(9); }

    void changeGPIOOutParameter1() { changeGPIOOutParameter(0); }
    void changeGPIOOutParameter2() { changeGPIOOutParameter(1); }
    void changeGPIOOutParameter3() { changeGPIOOutParameter(2); }
    void changeGPIOOutParameter4() { changeGPIOOutParameter(3); }
    void changeGPIOOutParameter5() { changeGPIOOutParameter(4); }
    void changeGPIOOutParameter6() { changeGPIOOutParameter(5); }
    void changeGPIOOutParameter7() { changeGPIOOutParameter(6); }
    void changeGPIOOutParameter8() { changeGPIOOutParameter(7); }
    void changeGPIOOutParameter9() { changeGPIOOutParameter(8); }
    void changeGPIOOutParameter10() { changeGPIOOutParameter(9); }

    // Drops a pending range selection, undims the trigger column, repaints.
    void cancelMultiSelect();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What changed its shown value while a row was being refreshed.
    enum Dirty { FunctionDirty = 1, ParameterDirty = 2 };

    void changeGPIOInFunction(int row);
    void changeGPIOInParameter(int row);
    void changeGPIOInTrigger(int row);
    void changeGPIOOutFunction(int row);
    void changeGPIOOutParameter(int row);
    // Shows the stored words of a row; writes at most once, at the end.
    void updateGPIOIn(int row);
    void updateGPIOOut(int row);
    int triggerType(int row) const;

    int read(int item, int row) const;
    void write(int item, int row, int value);

    bool rangePress(PullDownButtonController* pullDown, QMouseEvent* event);
    bool rangeMove(PullDownButtonController* pullDown, QMouseEvent* event);
    bool rangeRelease(QMouseEvent* event);
    void applyRange(int column, int anchor, int current);
    const QList<PullDownButtonController*>* columnList(int column) const;
    void dimOtherTriggerTypes(int type);
    void restoreTriggerPalettes();
    void endSelection();

    std::unique_ptr<Ui_GPISettingsTab> m_pUi;
    EditorWindow* m_pEditorWindow;
    IMemAPI* m_pMemAPI;
    QList<PullDownButtonController*> m_inFunctions;
    QList<PullDownButtonController*> m_inParameters;
    QList<PullDownButtonController*> m_inTriggers;
    QList<PullDownButtonController*> m_outFunctions;
    QList<PullDownButtonController*> m_outParameters;
    QList<PullDownButtonController*> m_outBehaviors;
    int m_selectColumn = NoColumn;
    int m_anchorRow = -1;
    int m_currentRow = -1;

    // Per row: refreshing now, and which change slots fired meanwhile.
    bool m_inRefreshing[16] = {};
    int m_inDirty[16] = {};
    bool m_outRefreshing[10] = {};
    int m_outDirty[10] = {};
};
