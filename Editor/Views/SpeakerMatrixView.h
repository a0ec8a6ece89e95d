// View 3 of the main window: the speaker matrix. 32 input rows on the left
// (source, type, trim, process type, filter summary), the grid of on/off
// crosspoints of 32 inputs by 32 outputs (SMD_SpProcMtrxInPatch, x input, y
// output), and above the grid one header per output: number, the letter of the
// speaker set it belongs to, and its name. At sample-rate indexes 4 and 5 only
// 16 inputs and 16 outputs exist and the view shows 16 rows and 16 columns.
//
// Speaker sets A to D (SMD_SpProcFormat channels and 124 through the matrix)
// take the first columns in set order, A's before B's; a set that does not fit
// is cut at the last column. The grid keeps those columns from users other than
// the Administrator.
//
// A right-button drag over the source buttons of several rows frames them and
// assigns consecutive sources to the range from one menu; translucent bands
// mark the rows and columns under the pointer over the grid.
//
// Threads: the observer operation may be called on the device link's worker;
// there it only hops to the GUI thread. Crosspoint changes, which only repaint
// the grid (1,024 calls per changed input), share one pending repaint.
#pragma once

#include <QVector>

#include <memory>

#include "Controls/AbstractMenuModule.h"
#include "EditorView.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/IMemAPI.h"

class CoalescedRepaint;
class EditorWindow;
class MatrixController;
class MatrixHighlight;
class MatrixRangeSelection;
class QMouseEvent;
class SpeakerMatrixInWidget;
class TextLabelController;

namespace Ui {
class SpeakerMatrixView;
}

class SpeakerMatrixView : public EditorView, public IMemAPIValueObserver, public AbstractMenuModule {
    Q_OBJECT

public:
    // The grid is square: a row per input, a column per output.
    static_assert(SMD_SPEAKER_MATRIX_IN_COUNT == SMD_SPEAKER_MATRIX_OUT_COUNT, "a square grid");
    static constexpr int kChannels = SMD_SPEAKER_MATRIX_IN_COUNT;

    SpeakerMatrixView(EditorWindow* window, IMemAPI* memAPI);
    ~SpeakerMatrixView() override;

    // ---- parts, for the rows and for tests --------------------------------------
    MatrixController* matrix() const { return m_pMatrix; }
    const QVector<SpeakerMatrixInWidget*>& inWidgets() const { return m_inWidgets; }
    const QVector<QWidget*>& outHeaders() const { return m_outHeaders; }
    const QVector<TextLabelController*>& outNames() const { return m_outNames; }
    const QVector<TextLabelController*>& outSpeakers() const { return m_outSpeakers; }
    MatrixHighlight* inHighlight() const { return m_pInHighlight; }
    MatrixHighlight* outHighlight() const { return m_pOutHighlight; }
    const MatrixRangeSelection& rangeSelection() const { return *m_selection; }
    // The sample-rate index the layout was last shaped for (-1 before the first).
    int sampleRate() const { return m_fs; }
    // Visible input rows and output columns at the current layout.
    int channelCount() const;
    // The visible input row whose source button (or the gap below it) holds
    // pos, in view coordinates; -1 for none.
    int rowAt(const QPoint& pos) const;

    void updateMatrixSize();
    void updateSpeakerSets();

signals:
    void _updateValue(int address, int addressX, int addressY);

public slots:
    void updateValue(int address, int addressX, int addressY) override;
    void selectIn(int top, int bottom, int alpha);
    void selectOut(int left, int right, int alpha);
    void cancelMultiSelect();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void registerObservers(bool add);
    void updateSelectionFrame(int row);
    void refreshOutputName(int column);
    int value(int item, int x) const;

    std::unique_ptr<Ui::SpeakerMatrixView> m_pUi;
    EditorWindow* m_window;
    MatrixController* m_pMatrix = nullptr;
    int m_fs = -1;
    // Anchor, current row, armed and framing states, and the four frame lines.
    std::unique_ptr<MatrixRangeSelection> m_selection;
    QVector<SpeakerMatrixInWidget*> m_inWidgets;
    QVector<QWidget*> m_outHeaders;
    QVector<TextLabelController*> m_outNames;
    QVector<TextLabelController*> m_outSpeakers;
    MatrixHighlight* m_pInHighlight = nullptr;
    MatrixHighlight* m_pOutHighlight = nullptr;
    std::unique_ptr<CoalescedRepaint> m_gridRepaint;
};
