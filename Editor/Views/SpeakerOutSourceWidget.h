// One output row of the speaker management view: number, name, speaker-set
// letter, trim, delay and a button holding the output's EQ thumbnail, which
// asks the view to open the EQ editor. The view drives the highlight (its
// current row), the lock (a speaker-set row for a user other than the
// Administrator) and the set letter; the row itself follows the output's label.
#pragma once

#include <QString>
#include <QWidget>

#include "RDQ4/IMemAPI.h"

class ColorPushButtonController;
class QLabel;
class SpeakerManagementEqualizerGraphWidget;
class TextEditController;
class TextLabelController;

class SpeakerOutSourceWidget : public QWidget, public IMemAPIValueObserver {
    Q_OBJECT

public:
    // Row and cell geometry inside the row.
    static constexpr int kWidth = 413;
    static constexpr int kHeight = 16;

    SpeakerOutSourceWidget(IMemAPI* api, int output, const QRect& geometry, QWidget* parent);
    ~SpeakerOutSourceWidget() override;

    int output() const { return m_output; }
    bool isHighlighted() const { return m_highlighted; }
    bool isLocked() const { return m_locked; }

    QLabel* numberCell() const { return m_number; }
    TextLabelController* nameCell() const { return m_name; }
    TextLabelController* setCell() const { return m_set; }
    TextEditController* trimCell() const { return m_trim; }
    TextEditController* delayCell() const { return m_delay; }
    ColorPushButtonController* eqButton() const { return m_eqButton; }
    SpeakerManagementEqualizerGraphWidget* thumbnail() const { return m_thumbnail; }

    void setHighlighted(bool on);
    // Locking also drops the highlight; a locked row takes no edits.
    void setLocked(bool on);
    void setSetName(const QString& text);
    // The output's display name: its label, else its place in a processed
    // speaker set, else its number after the sets.
    void updateLabel();

    // White on orange when highlighted, else the given pair (WindowText on
    // Window, every colour group).
    static void setCellColors(QWidget* cell, const QString& text, const QString& background, bool highlighted);

signals:
    void _updateValue(int address, int addressX, int addressY);
    void popupEqualizerRequest(int output);

public slots:
    // Observer entry; off the GUI thread it only hops there.
    void updateValue(int address, int addressX, int addressY) override;
    void popupEqualizer();

private:
    void recolor();

    IMemAPI* m_api;
    const int m_output;
    QLabel* m_number = nullptr;
    TextLabelController* m_name = nullptr;
    TextLabelController* m_set = nullptr;
    TextEditController* m_trim = nullptr;
    TextEditController* m_delay = nullptr;
    ColorPushButtonController* m_eqButton = nullptr;
    SpeakerManagementEqualizerGraphWidget* m_thumbnail = nullptr;
    bool m_highlighted = false;
    bool m_locked = false;
};
