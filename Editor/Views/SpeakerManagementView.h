// View 4 of the main window: speaker management. One row per speaker-matrix
// output (number, name, speaker-set letter, trim, delay, EQ thumbnail) with
// the output's six EQ band cells beside it in a horizontally scrolling area,
// and below them the six direct speaker sends (source, set letter, trim).
// It follows the sample rate (32 output rows, 16 at the two highest rates) and
// the speaker sets: set letters, and for users other than the Administrator,
// locks on the rows a set uses (following the user type as it changes). One
// output is the current row.
//
// The right button works column by column over the rows: a click offers to
// copy that column's values from the row and to paste the last copy onto it;
// a drag down or up the column frames a range of rows for the paste. On the
// source column of the direct sends a drag selects sends for the range source
// menu instead. Every paste leaves for the processor as one paste batch.
#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QVector>

#include "Controls/AbstractMenuModule.h"
#include "EditorView.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/IMemAPI.h"

class EditorWindow;
class QMouseEvent;
class QScrollArea;
class SpeakerAltSourceWidget;
class SpeakerManagementEQList;
class SpeakerManagementEqualizerPopup;
class SpeakerOutSourceWidget;

namespace Ui {
class SpeakerManagementView;
}

class SpeakerManagementView : public EditorView, public IMemAPIValueObserver, public AbstractMenuModule {
    Q_OBJECT

public:
    // Columns of the rows, by the pointer's x inside the pressed row.
    enum SpeakerColumn : int {
        None = 0,
        NameOrSource = 1,
        Set = 2,
        Trim = 3,
        Delay = 4,
        Eq = 5,
        EqBand1 = 6,
        EqBand6 = 11,
    };
    // What the copy buffer holds.
    enum SpeakerCopyKind : int {
        CopyTrim = 0,
        CopyDelay = 1,
        CopyEqBand = 2,
        CopyEqAll = 3,
        CopyAll = 4,
        CopyNothing = 5,
    };
    static constexpr int kOutputs = SMD_SPEAKER_MATRIX_OUT_COUNT;
    static constexpr int kSends = SMD_DIRECT_SEND_COUNT;

    SpeakerManagementView(EditorWindow* window, IMemAPI* memAPI);
    ~SpeakerManagementView() override;

    // Whether the row is locked against the current user (never for the
    // Administrator).
    bool isRowLocked(int row, bool altSource);
    void setCurrentRow(int row);
    void updateRowCount();
    void updateSpeakerSets();

    // ---- parts, for the window and for tests --------------------------------
    int currentRow() const { return m_currentRow; }
    int rowCount() const { return m_rowCount; }
    const QVector<SpeakerOutSourceWidget*>& outRows() const { return m_outRows; }
    const QVector<SpeakerManagementEQList*>& eqLists() const { return m_eqLists; }
    const QVector<SpeakerAltSourceWidget*>& altRows() const { return m_altRows; }
    QScrollArea* scrollArea() const;
    QWidget* scrollContents() const;
    QWidget* popupMask() const;
    // The EQ popup while it is open, null otherwise.
    SpeakerManagementEqualizerPopup* equalizerPopup() const;
    // Where a popup of the given size opens over a view with the given global
    // geometry: centred on it, then moved inside the first of the screens
    // that holds that top-left corner or, when none does, inside the fallback
    // screen (an invalid one leaves it alone). A popup larger than its screen
    // keeps its top-left corner on it.
    static QPoint popupPosition(const QRect& view, const QSize& popup, const QList<QRect>& screens,
                                const QRect& fallback);
    // The four lines of the row-column frame, then the four of the band frame.
    const QVector<QWidget*>& frameLines() const { return m_frameLines; }
    bool isFrameShown() const { return m_frameShown; }
    bool isSelecting() const { return m_selecting; }
    int selectionEnd() const { return m_selectionEnd; }
    int copyKind() const { return m_copyKind; }

    // The menu texts, indexed by column and by copy kind.
    static QString copyText(int column);
    static QString pasteText(int kind);

signals:
    void _updateValue(int address, int addressX, int addressY);

public slots:
    void spkCopy();
    void spkPaste();
    void updateValue(int address, int addressX, int addressY) override;
    void cancelMultiSelect();
    // Makes the output current and opens the EQ popup for it over a veil.
    void popupEqualizer(int output);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int outRowIndex(QObject* object) const;
    int altRowIndex(QObject* object) const;
    int columnAt(QMouseEvent* event, QObject* row, bool altSource);
    QWidget* rowWidgetAt(QMouseEvent* event) const;
    bool isInSelectionColumn(QMouseEvent* event) const;
    void updateSelectionFrame(QMouseEvent* event);
    void hideSelectionFrame(bool leftColumn);
    void showCopyPasteMenu(QMouseEvent* event, int row, bool altSource);
    void copyBand(int band);
    void pasteBand(int row, int sourceBand, int targetBand);
    void clearSelection();
    bool pasteMatches() const;
    void popupHidden();

    Ui::SpeakerManagementView* m_ui;
    int m_sampleRate = -1;
    int m_rowCount = kOutputs;
    int m_currentRow = -1;

    int m_selectionEnd = 0;
    int m_column = None;
    int m_columnX = 0;
    int m_columnWidth = 0;
    bool m_selecting = false;
    bool m_frameShown = false;
    int m_pressedAltRow = 0;
    bool m_altSelection = false;
    bool m_leftColumn = false;
    QObject* m_pressedRow = nullptr;

    QVector<QWidget*> m_frameLines;
    QRect m_outArea;
    QRect m_altArea;
    QRect m_eqArea;
    QVector<SpeakerOutSourceWidget*> m_outRows;
    QVector<SpeakerManagementEQList*> m_eqLists;
    QVector<SpeakerAltSourceWidget*> m_altRows;

    bool m_hasCopy = false;
    int m_copyKind = CopyNothing;
    int m_copiedTrim = 0;
    int m_copiedDelay = 0;
    int m_copiedBand = 0;
    int m_bandFreq[6] = {};
    int m_bandGain[6] = {};
    int m_bandQ[6] = {};
    int m_bandType[6] = {};

    int m_rangeStart = -1;
    int m_rangeEnd = -1;

    QPointer<SpeakerManagementEqualizerPopup> m_popup;
};
