// One input row of the speaker matrix view, beside its row of the crosspoint
// grid: the input number, the source button (SMD_SpProcMtrxInInPatch), the
// input's type (SMD_SpProcMtrxInType) and trim (SMD_SpProcMtrxInTrim), the
// process type ("IIR" or "FIR") and a one-line summary of the bass-management
// filter (SMD_SpProcMtrxInFilterChangeIIR to SMD_SpProcMtrxInFilterLpfSlope).
//
// The process type turns orange while an input set to the FIR method runs as
// IIR for the time being: the processor does so while
// SMD_SpProcMtrxInFilterTempIir is on, or while talkback is linked
// (SMD_ComProcTbSpfLink) and some talkback destination
// (SMD_ComProcTbDestOnForGui) is on, provided the input allows the change
// (SMD_SpProcMtrxInFilterChangeIIR).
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
#include "ParameterMemory/SmdItems.h"

class ColorPushButtonController;
class EditorWindow;
class QLabel;
class TextEditController;
class TextLabelController;

class SpeakerMatrixInWidget : public AbstractMatrixModule, public AbstractMenuModule {
    Q_OBJECT

public:
    static constexpr int kTalkbackDestinations = SMD_TALKBACK_DEST_COUNT;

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
