// The right-button range selection of the patch pages: a right press on a
// source button starts a selection in the button's group, moves over buttons
// of the same group move its end, and the release hands the range to the page
// (which opens the range menu). While the button is held the page outlines
// the selected buttons in white.
//
// The page owns one of these, installs itself as event filter on every source
// button and forwards the button events to filter(); its paintEvent calls
// paint(). The page's own rules (locked inputs, locked ports) come in through
// the press and end rules.
//
// Geometry: within a group the buttons stand in columns of columnLength
// buttons (one column when 0), 17 pixels apart; the outline of each column is
// measured from the column's first button, wherever the rows below it live.
//
// Everything runs on the GUI thread.
#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QVector>
#include <QWidget>

#include <functional>

class QEvent;
class QPainter;

class PatchRangeSelection {
public:
    static constexpr int kRowStep = 17;

    // What a right press on button `index` of `group` does.
    enum class Press {
        Start,    // a selection starts there; the press is consumed
        PassOn,   // nothing starts; the button gets the press
        Swallow,  // nothing starts; the press is consumed
    };
    using PressRule = std::function<Press(int group, int index)>;
    // False when the drag may not end on button `index` of `group`.
    using EndRule = std::function<bool(int group, int index)>;
    // Called on the release of a range: first button index, count, the button at first.
    using OpenRange = std::function<void(int group, int first, int count, QWidget* firstButton)>;

    explicit PatchRangeSelection(QWidget* page);

    // Groups are numbered from 1 and looked up in the order they were added.
    void addGroup(int group, const QList<QWidget*>& buttons, int columnLength = 0);
    void setPressRule(PressRule rule) { m_pressRule = std::move(rule); }
    void setEndRule(EndRule rule) { m_endRule = std::move(rule); }
    void setOpenRange(OpenRange open) { m_openRange = std::move(open); }

    // The page's eventFilter for a source button: true when the event is consumed.
    bool filter(QObject* watched, QEvent* event);
    // Draws the outline of the current range on the page.
    void paint(QPainter& painter) const;
    // The outline rectangles in page coordinates (none without a range).
    QVector<QRect> outline() const;
    // Clears a selection and repaints; nothing when there is none.
    void cancel();

    int group() const { return m_multiSelectGroup; }
    int start() const { return m_multiSelectStart; }
    int end() const { return m_multiSelectEnd; }
    // A range needs a start and a different end.
    bool isRange() const
    {
        return m_multiSelectStart >= 0 && m_multiSelectEnd >= 0 && m_multiSelectStart != m_multiSelectEnd;
    }

private:
    struct Group {
        int number;
        QList<QWidget*> buttons;
        int columnLength;
    };
    const Group* findGroup(int number) const;
    bool locate(QObject* button, int* group, int* index) const;
    void reset();

    QPointer<QWidget> m_page;
    QList<Group> m_groups;
    PressRule m_pressRule;
    EndRule m_endRule;
    OpenRange m_openRange;
    // 0 while nothing is selected; else the group of the pressed button.
    int m_multiSelectGroup = 0;
    // Index of the pressed button in its group; -1 when none.
    int m_multiSelectStart = -1;
    // Index of the group's button under the pointer; -1 when none.
    int m_multiSelectEnd = -1;
};
