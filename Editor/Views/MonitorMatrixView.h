// View 2 of the main window: the monitor matrix. The crosspoint grid of the
// 32 matrix inputs and 8 channel strips by the 32 matrix outputs and the
// downmix and headphone pairs, with its row headers (source, source label
// blocks, trims) and column headers (trims, bus names), two highlight bands
// that follow the pointer over the grid, and a right-button range selection
// over the inputs' source buttons that assigns consecutive sources to a range.
// At sample-rate indexes 4 and 5 it shows inputs 1 to 16, strips 1 to 4 and
// outputs 1 to 16 with the four pair columns beside them.
//
// Label blocks: each monitor and cue source with a format occupies that many
// consecutive matrix inputs; a block over those rows shows "Monitor" or "Cue",
// the source number and its label, which the user renames in place. The view
// writes a label only when the user changed it (or, while shown, when the
// stored label became empty and the default name stands in for it); a text
// that arrives from the processor is never written back.
//
// Threads: the observer operation may be called on the device link's worker;
// there it only hops to the GUI thread. Hops that would only repaint the grid
// (crosspoints and send levels, 1,296 calls per changed instance) share one
// pending repaint.
#pragma once

#include <QPointer>
#include <QVector>

#include <memory>

#include "Controls/AbstractMenuModule.h"
#include "EditorView.h"
#include "RDQ4/IMemAPI.h"

class CoalescedRepaint;
class EditorWindow;
class MatrixChStripWidget;
class MatrixController;
class MatrixHighlight;
class MatrixInWidget;
class MatrixOutWidget;
class MatrixRangeSelection;
class MultiLineTextEditController;
class QLabel;
class QMouseEvent;
class QScrollArea;
class QValidator;
class TextLabelController;

namespace Ui {
class MonitorMatrixView;
}

class MonitorMatrixView : public EditorView, public IMemAPIValueObserver, public AbstractMenuModule {
    Q_OBJECT

public:
    MonitorMatrixView(EditorWindow* window, IMemAPI* memAPI);
    ~MonitorMatrixView() override;

    // ---- parts, for the window and for tests --------------------------------
    MatrixController* matrix() const { return m_matrix; }
    QScrollArea* scrollArea() const;
    QWidget* scrollContents() const;
    const QVector<MatrixInWidget*>& inWidgets() const { return m_inWidgets; }
    const QVector<MatrixChStripWidget*>& chStripWidgets() const { return m_chStripWidgets; }
    const QVector<MatrixOutWidget*>& outWidgets() const { return m_outWidgets; }
    const QVector<MultiLineTextEditController*>& monitorLabelEdits() const { return m_monitorLabelEdits; }
    const QVector<TextLabelController*>& monitorTypeLabels() const { return m_monitorTypeLabels; }
    const QVector<QLabel*>& monitorNumberLabels() const { return m_monitorNumberLabels; }
    const QVector<MultiLineTextEditController*>& cueLabelEdits() const { return m_cueLabelEdits; }
    const QVector<TextLabelController*>& cueTypeLabels() const { return m_cueTypeLabels; }
    const QVector<QLabel*>& cueNumberLabels() const { return m_cueNumberLabels; }
    MatrixHighlight* rowHighlight() const { return m_rowHighlight; }
    MatrixHighlight* columnHighlight() const { return m_columnHighlight; }
    const MatrixRangeSelection& rangeSelection() const { return *m_selection; }
    // The sample-rate index the layout was last shaped for.
    int sampleRate() const { return m_sampleRate; }

    static QWidget* createSelectionLine(QWidget* parent, const QRect& geometry);

signals:
    void _updateValue(int address, int addressX, int addressY);

public slots:
    void updateValue(int address, int addressX, int addressY) override;
    void selectIn(int top, int bottom, int alpha);
    void selectOut(int left, int right, int alpha);
    void changedMonitorSourceLabel1();
    void changedMonitorSourceLabel2();
    void changedMonitorSourceLabel3();
    void changedMonitorSourceLabel4();
    void changedMonitorSourceLabel5();
    void changedMonitorSourceLabel6();
    void changedMonitorSourceLabel7();
    void changedMonitorSourceLabel8();
    void changedCueSourceLabel1();
    void changedCueSourceLabel2();
    void changedCueSourceLabel3();
    void changedCueSourceLabel4();
    void changedCueSourceLabel5();
    void changedCueSourceLabel6();
    void changedCueSourceLabel7();
    void changedCueSourceLabel8();
    void cancelMultiSelect();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct LabelBlocks {
        int labelItem;
        int formatItem;
        QVector<MultiLineTextEditController*>* edits;
        QVector<TextLabelController*>* types;
        QVector<QLabel*>* numbers;
    };

    void applySampleRate();
    void refreshOutputNames();
    void layoutSourceLabels();
    int layoutSourceBlock(const LabelBlocks& blocks, int s, int rows, int y);
    void refreshSourceLabel(int item, int s);
    void storeSourceLabel(int item, int s, const QString& text, bool store);
    void changedSourceLabel(int item, int s);
    MultiLineTextEditController* createSourceLabelEdit();
    TextLabelController* createSourceTypeLabel(const QString& text);
    QLabel* createSourceNumberLabel(int s);
    void registerObservers(bool add);
    void updateCueOutputColors();
    LabelBlocks blocksOf(int labelItem);
    int visibleInputs() const;

    int inputRowAt(QMouseEvent* event) const;
    void updateSelectionFrame(QMouseEvent* event);
    void hideSelectionFrame();

    void requestGridRepaint();

    std::unique_ptr<Ui::MonitorMatrixView> m_ui;
    EditorWindow* m_window;
    MatrixController* m_matrix = nullptr;
    int m_sampleRate = -1;
    std::unique_ptr<MatrixRangeSelection> m_selection;
    QVector<MatrixInWidget*> m_inWidgets;
    QVector<MatrixChStripWidget*> m_chStripWidgets;
    QVector<MatrixOutWidget*> m_outWidgets;
    QVector<MultiLineTextEditController*> m_monitorLabelEdits;
    QVector<TextLabelController*> m_monitorTypeLabels;
    QVector<QLabel*> m_monitorNumberLabels;
    QVector<MultiLineTextEditController*> m_cueLabelEdits;
    QVector<TextLabelController*> m_cueTypeLabels;
    QVector<QLabel*> m_cueNumberLabels;
    MatrixHighlight* m_rowHighlight = nullptr;
    MatrixHighlight* m_columnHighlight = nullptr;
    QValidator* m_nameValidator = nullptr;

    // Set while a refresh puts the stored label into an editor: the editor's
    // change signal then reports no edit of the user.
    int m_refreshingLabel = 0;
    // Repaints of the grid asked for from the device link's worker.
    std::unique_ptr<CoalescedRepaint> m_gridRepaint;
};
