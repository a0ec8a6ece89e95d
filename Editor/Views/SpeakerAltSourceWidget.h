// One row of the "Direct Speaker Send" block of the speaker management view:
// the send's number, a pull-down button that shows and chooses its source,
// the letter of the speaker set that uses it and its trim. The view drives the
// lock and the set letter; the row follows its own source.
#pragma once

#include <QString>

#include "Controls/AbstractMatrixModule.h"
#include "Controls/AbstractMenuModule.h"

class ColorPushButtonController;
class QLabel;
class TextEditController;

class SpeakerAltSourceWidget : public AbstractMatrixModule, public AbstractMenuModule {
    Q_OBJECT

public:
    SpeakerAltSourceWidget(IMemAPI* api, int index, const QRect& geometry, QWidget* parent);
    ~SpeakerAltSourceWidget() override;

    int index() const { return m_index; }
    bool isLocked() const { return m_locked; }

    QLabel* numberCell() const { return m_number; }
    ColorPushButtonController* sourceButton() const { return m_source; }
    QLabel* setCell() const { return m_set; }
    TextEditController* trimCell() const { return m_trim; }

    // A locked send shows its source and trim grey on black and takes no edits.
    void setLocked(bool on);
    void setSetName(const QString& text);

signals:
    void _updateValue(int address, int addressX, int addressY);

public slots:
    // Opens the source menu below the button; the choice is written to the send.
    void selectSource();
    // Observer entry; off the GUI thread it only hops there.
    void updateValue(int address, int addressX, int addressY) override;

private:
    void updateCaption();

    const int m_index;
    QLabel* m_number = nullptr;
    ColorPushButtonController* m_source = nullptr;
    QLabel* m_set = nullptr;
    TextEditController* m_trim = nullptr;
    bool m_locked = false;
};
