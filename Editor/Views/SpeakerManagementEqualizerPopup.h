// The large EQ editor of one speaker-matrix output, opened by the speaker
// management view over a veil: the response graph with draggable handles over
// a frequency and gain grid, a column of frequency, gain and Q knobs with a
// type selector for each of the six bands, and in the title bar a close button
// and a selector that switches the popup to another output in place.
//
// Every control edits the output's EQ items with addressX = the output; the Q
// knobs are rebound to the peak, shelf or notch Q whenever a band's type
// changes, and a middle band's gain knob hides while it is a notch.
//
// The selector lists only the outputs the view leaves unlocked for the current
// user. Locked outputs are always the leading block (the speaker-set outputs),
// so entry k stands for output k + hiddenCount().
//
// The popup closes on Esc, on a press outside it, on its close button and when
// the sample rate changes; the view deletes it once it is hidden.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QVector>

#include "Controls/AbstractMenuModule.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/IMemAPI.h"

class KnobController;
class QAbstractButton;
class PullDownButtonController;
class SpeakerManagementEqualizerGraphWidget;
class SpeakerManagementView;

namespace Ui {
class SpeakerManagementEqualizerPopup;
}

class SpeakerManagementEqualizerPopup : public QDialog, public IMemAPIValueObserver, public AbstractMenuModule {
    Q_OBJECT

public:
    static constexpr int kOutputs = SMD_SPEAKER_MATRIX_OUT_COUNT;
    static constexpr int kBands = SMD_SPEAKER_EQ_BAND_COUNT;

    SpeakerManagementEqualizerPopup(QWidget* parent, SpeakerManagementView* view, IMemAPI* memAPI);
    ~SpeakerManagementEqualizerPopup() override;

    // Rebuilds the selector's list from the rate, the locks and the names.
    void updateOutputList();
    // Binds every control and the graph to the output; nothing when it is the
    // current one already.
    void selectOutput(int output);

    // ---- parts, for the view and for tests -------------------------------------
    int currentOutput() const { return m_currentOutput; }
    int hiddenCount() const { return m_hiddenCount; }
    bool isDragging() const { return m_dragSource != nullptr; }
    SpeakerManagementEqualizerGraphWidget* graph() const { return m_graph; }
    QWidget* titleBar() const;
    QAbstractButton* closeButton() const;
    PullDownButtonController* outputSelector() const;
    // Band 0..5.
    KnobController* frequencyKnob(int band) const;
    KnobController* gainKnob(int band) const;
    KnobController* qualityKnob(int band) const;
    PullDownButtonController* typeSelector(int band) const;

signals:
    void _updateValue(int address, int addressX, int addressY);

public slots:
    void updateValue(int address, int addressX, int addressY) override;
    // The user chose an entry of the output selector.
    void updateNumber();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Binds the band's Q knob (and a middle band's gain knob visibility) to
    // its type; any type other than 0 or 1 leaves the band as it is.
    void updateQualityKnob(int band);
    void observeTypes(int output, bool add);

    Ui::SpeakerManagementEqualizerPopup* m_ui;
    SpeakerManagementView* m_view;
    IMemAPI* m_memAPI;
    int m_hiddenCount = 0;
    int m_currentOutput = -1;
    QObject* m_dragSource = nullptr;
    QPoint m_pressPosition;
    QPoint m_windowPositionAtPress;
    SpeakerManagementEqualizerGraphWidget* m_graph = nullptr;
    // Set while the popup itself moves the selector's value or list: the
    // selector then reports a change that is no choice of the user.
    bool m_rebinding = false;

    QVector<KnobController*> m_frequencyKnobs;
    QVector<KnobController*> m_gainKnobs;
    QVector<KnobController*> m_qualityKnobs;
    QVector<PullDownButtonController*> m_typeSelectors;
};
