// The six EQ band cells of one speaker-matrix output in the speaker management
// view. Each cell edits one band: frequency, gain and Q as text fields and the
// band type as a pull-down. The Q field follows the band type (peak, shelf or
// notch Q), and a middle band set to notch has no gain. The view drives the
// selected state (its current row) and the disabled state (a row it locks for
// the current user); a left press on a type pull-down makes the output the
// view's current row.
#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

#include "RDQ4/IMemAPI.h"

class PullDownButtonController;
class TextEditController;

class SpeakerManagementEQWidget : public QWidget, public IMemAPIValueObserver {
    Q_OBJECT

public:
    static constexpr int kCellWidth = 211;
    static constexpr int kCellPitch = 216;

    SpeakerManagementEQWidget(IMemAPI* memAPI, int output, int band, const QRect& geometry, QWidget* view,
                              QWidget* parent);
    ~SpeakerManagementEQWidget() override;

    int output() const { return m_output; }
    int band() const { return m_band; }
    bool isSelected() const { return m_selected; }
    bool isRowDisabled() const { return m_disabled; }

    TextEditController* frequencyField() const { return m_freq; }
    TextEditController* gainField() const { return m_gain; }
    TextEditController* qField() const { return m_q; }
    PullDownButtonController* typeButton() const { return m_type; }

    // Applies the band type to the Q field and, on a middle band, the gain field.
    void updateBinding();
    void setSelected(bool selected);
    // Disabling clears the selection.
    void setRowDisabled(bool disabled);

    // The Q item and element of a band of the given type (0 peak, else shelf
    // on the outer bands, notch on the middle ones).
    static int qItem(int band, int type);
    static int qElement(int band, int type);
    static bool isOuterBand(int band) { return band == 0 || band == 5; }

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void _updateValue(int address, int addressX, int addressY);

public slots:
    // Observer entry; off the GUI thread it only hops there.
    void updateValue(int address, int addressX, int addressY) override;

private:
    void applyColors();
    // The one rule for the gain field: editable exactly when the row is not
    // disabled and the band has a gain (not a notch).
    void updateGainEnabled();
    bool isNotch() const;

    IMemAPI* m_memAPI;
    const int m_output;
    const int m_band;
    QWidget* m_view;
    TextEditController* m_freq = nullptr;
    TextEditController* m_gain = nullptr;
    TextEditController* m_q = nullptr;
    PullDownButtonController* m_type = nullptr;
    bool m_selected = false;
    bool m_disabled = false;
};

// One output's row of six band cells, level with its output row.
class SpeakerManagementEQList : public QWidget {
    Q_OBJECT

public:
    SpeakerManagementEQList(IMemAPI* memAPI, int output, const QRect& geometry, QWidget* view, QWidget* parent);
    ~SpeakerManagementEQList() override;

    const QList<SpeakerManagementEQWidget*>& cells() const { return m_cells; }
    SpeakerManagementEQWidget* cell(int band) const { return m_cells.value(band); }

    void setSelected(bool selected);
    void setRowDisabled(bool disabled);

private:
    QList<SpeakerManagementEQWidget*> m_cells;
};
