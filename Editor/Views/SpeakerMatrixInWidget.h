// One input row of the speaker matrix view, beside its row of the crosspoint
// grid: the input number, the source button (item 157), the input's type
// (126) and trim (127), the process type ("IIR" or "FIR") and a one-line
// summary of the bass-management filter (items 128 to 135).
//
// The process type turns orange while an input set to the FIR method runs as
// IIR for the time being: the processor does so while item 132 is on, or while
// talkback is linked (item 59) and some talkback destination (item 69) is on,
// provided the input allows the change (item 128).
//
// For users other than the Administrator, an input whose type is not 0 keeps
// its source and trim: both are greyed and disabled.
//
// Threads: the observer operation may run on the device link's worker; there
// it only hops to the GUI thread.
#pragma once

#include <QString>

#include "Controls/AbstractMatrixModule.h"
#include "Controls/AbstractMenuModule.h"

class ColorPushButtonController;
class EditorWindow;
class QLabel;
class TextEditController;
class TextLabelController;

class SpeakerMatrixInWidget : public AbstractMatrixModule, public AbstractMenuModule {
    Q_OBJECT

public:
    // Items the row reads.
    enum : int {
        kTalkbackLink = 59,        // ComProcTbSpfLink, x 0
        kTalkbackDestination = 69, // ComProcTbDestOnForGui, x 0..7
        kType = 126,               // SpProcMtrxInType: 0 none, 1 main, 2 LFE
        kTrim = 127,               // SpProcMtrxInTrim
        kChangeToIir = 128,        // SpProcMtrxInFilterChangeIIR
        kMethod = 129,             // SpProcMtrxInFilterMethod: 0 IIR, 1 FIR
        kFilterType = 130,         // SpProcMtrxInFilterType: 0 HPF, 1 LPF, 2 through
        kLfeFilterType = 131,      // SpProcMtrxInFilterTypeLfe: 0 LPF, 1 through
        kTemporaryIir = 132,       // SpProcMtrxInFilterTempIir, x 0
        kLpfFrequency = 133,       // SpProcMtrxInFilterLpfFreq
        kHpfSlope = 134,           // SpProcMtrxInFilterHpfSlope
        kLpfSlope = 135,           // SpProcMtrxInFilterLpfSlope
        kSource = 157,             // SpProcMtrxInInPatch
    };
    static constexpr int kTalkbackDestinations = 8;

    SpeakerMatrixInWidget(int index, const QRect& geometry, QWidget* parent, EditorWindow* window,
                          IMemAPI* memAPI);
    ~SpeakerMatrixInWidget() override;

    int index() const { return m_index; }

    void updateSourceCaption();
    bool isTemporaryIIR() const;
    QString mainFilterText() const;
    QString lfeFilterText() const;
    void updateFilterText();
    void updateProcessType();
    void applyUserRights();

    QLabel* numberLabel() const { return m_pNumberLabel; }
    ColorPushButtonController* sourceButton() const { return m_pSourceButton; }
    TextLabelController* typeLabel() const { return m_pTypeLabel; }
    TextEditController* trimEdit() const { return m_pTrimEdit; }
    TextLabelController* processTypeLabel() const { return m_pProcessTypeLabel; }
    QLabel* filterLabel() const { return m_pFilterLabel; }

signals:
    void _updateValue(int address, int addressX, int addressY);

public slots:
    void selectSource();
    void updateValue(int address, int addressX, int addressY) override;

private:
    void registerObservers(bool add);
    int value(int item) const;
    QString text(int item) const;
    // The filter text of the input's type: LFE for type 2, main otherwise.
    QString typeFilterText(int type) const;
    void setSummaryColors(const char* foreground);

    int m_index;
    EditorWindow* m_pWindow;
    QLabel* m_pNumberLabel = nullptr;
    ColorPushButtonController* m_pSourceButton = nullptr;
    TextLabelController* m_pTypeLabel = nullptr;
    TextEditController* m_pTrimEdit = nullptr;
    TextLabelController* m_pProcessTypeLabel = nullptr;
    QLabel* m_pFilterLabel = nullptr;
};
