/*
 * Tracks a right-button drag over the page's source buttons and draws its outline. filter sees
 * each press, move and release: a right press fixes the group and start index, moves set the end
 * to the group's button under the pointer, and the release hands the ordered range to the
 * open-range callback before clearing the state. The press and end rules let the page refuse
 * starts and ends. outline turns the state into one rectangle per column, which paint draws. reset
 * is the one place that clears the state and repaints.
 */
#include "Views/PatchRangeSelection.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>

#include "Controls/ColorPushButtonController.h"

PatchRangeSelection::PatchRangeSelection(QWidget* page)
    : m_page(page)
{
}

void PatchRangeSelection::addGroup(int group, const QList<QWidget*>& buttons, int columnLength)
{
    m_groups.append(Group{group, buttons, columnLength});
}

const PatchRangeSelection::Group* PatchRangeSelection::findGroup(int number) const
{
    // The first group added with this number wins; no match gives nullptr, which callers treat as
    // no range.
    for (const Group& g : m_groups)
        if (g.number == number)
            return &g;
    return nullptr;
}

bool PatchRangeSelection::locate(QObject* button, int* group, int* index) const
{
    for (const Group& g : m_groups) {
        const int i = g.buttons.indexOf(static_cast<QWidget*>(button));
        // The null check keeps a null watched object from matching a null entry in a button list;
        // the first group that holds the button decides.
        if (i >= 0 && button != nullptr) {
            *group = g.number;
            *index = i;
            return true;
        }
    }
    return false;
}

void PatchRangeSelection::reset()
{
    m_multiSelectGroup = 0;
    m_multiSelectStart = -1;
    m_multiSelectEnd = -1;
    // The outline is drawn from these fields, so the page repaints to drop it.
    if (m_page != nullptr)
        m_page->update();
}

void PatchRangeSelection::cancel()
{
    if (m_multiSelectGroup != 0)
        reset();
}

bool PatchRangeSelection::filter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<ColorPushButtonController*>(watched);
    const QEvent::Type type = event->type();
    if (button == nullptr || m_page == nullptr ||
        (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove))
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);

    if (type == QEvent::MouseButtonPress) {
        // Any other press, a left one in the middle of a drag included, ends
        // the selection and still reaches the button.
        if (mouse->button() != Qt::RightButton || (mouse->buttons() & Qt::LeftButton)) {
            cancel();
            return false;
        }
        m_page->setFocus(Qt::OtherFocusReason);
        int group = 0;
        int index = -1;
        if (!locate(button, &group, &index))
            return false;
        // Without a press rule, every right press on a known button starts a selection.
        const Press rule = m_pressRule ? m_pressRule(group, index) : Press::Start;
        if (rule == Press::PassOn)
            return false;
        if (rule == Press::Swallow)
            return true;
        // The end starts at -1, so a press without a move is no range, because isRange needs a
        // different end.
        m_multiSelectGroup = group;
        m_multiSelectStart = index;
        m_multiSelectEnd = -1;
        m_page->update();
        return true;
    }

    if (type == QEvent::MouseMove) {
        if (!(mouse->buttons() & Qt::RightButton))
            return false;
        // The pressed button keeps the mouse while it is held: find the
        // button under the pointer on the page instead.
        const QPoint at = button->mapTo(m_page, mouse->pos());
        // A pointer over a gap, a label or a button of another group gives an end of -1, which
        // hides the outline until the pointer is back on the group.
        auto* under = qobject_cast<ColorPushButtonController*>(m_page->childAt(at));
        if (m_multiSelectGroup == 0)
            return false;
        int end = -1;
        if (const Group* g = findGroup(m_multiSelectGroup); g != nullptr && under != nullptr)
            end = g->buttons.indexOf(under);
        // A refused end counts as no end rather than keeping the previous one.
        if (end >= 0 && m_endRule && !m_endRule(m_multiSelectGroup, end))
            end = -1;
        // Repaints only when the end changes, so moves within one button draw nothing new.
        if (end != m_multiSelectEnd) {
            m_multiSelectEnd = end;
            m_page->update();
        }
        return true;
    }

    // Release.
    if (mouse->button() != Qt::RightButton || m_multiSelectGroup == 0)
        return false;
    if (isRange()) {
        const Group* g = findGroup(m_multiSelectGroup);
        // Either drag direction gives the same range: start 6 and end 2 give first 2 and count 5.
        const int first = std::min(m_multiSelectStart, m_multiSelectEnd);
        const int count = std::max(m_multiSelectStart, m_multiSelectEnd) - first + 1;
        QWidget* firstButton = g != nullptr ? g->buttons.value(first) : nullptr;
        if (m_openRange && firstButton != nullptr) {
            // The menu runs modally, so the outline stays while it is open; the
            // page may go away while it runs.
            const QPointer<QWidget> page(m_page);
            m_openRange(m_multiSelectGroup, first, count, firstButton);
            // The header has the page owning this object, so once the page is gone the state is
            // not touched again and reset is skipped.
            if (page.isNull())
                return true;
        }
    }
    // A release without a range still clears the selection and consumes the release.
    reset();
    return true;
}

QVector<QRect> PatchRangeSelection::outline() const
{
    QVector<QRect> rects;
    const Group* g = findGroup(m_multiSelectGroup);
    if (!isRange() || g == nullptr || m_page == nullptr)
        return rects;
    const int lo = std::min(m_multiSelectStart, m_multiSelectEnd);
    const int hi = std::max(m_multiSelectStart, m_multiSelectEnd);
    // With no column length the whole group is one column; max keeps the step above zero for an
    // empty group.
    const int column = g->columnLength > 0 ? g->columnLength : std::max(1, int(g->buttons.size()));
    // Steps column by column from the column that holds lo. With column 8, lo 5 and hi 18 this
    // gives three rectangles: rows 5 to 7, 8 to 15 and 16 to 18.
    for (int top = (lo / column) * column; top <= hi; top += column) {
        QWidget* first = g->buttons.value(top);
        if (first == nullptr)
            continue;
        const int from = std::max(lo, top);
        const int to = std::min(hi, top + column - 1);
        const QPoint at = first->mapTo(m_page, QPoint(0, 0));
        // Drawn with a one-pixel pen, this runs along the pixels just outside
        // the buttons from..to.
        const QRect r(at.x() - 1, at.y() + kRowStep * (from - top) - 1, first->width() + 1,
                      kRowStep * (to - from) + first->height() + 1);
        if (r.isValid())
            rects.append(r);
    }
    return rects;
}

void PatchRangeSelection::paint(QPainter& painter) const
{
    const QVector<QRect> rects = outline();
    if (rects.isEmpty())
        return;
    painter.save();
    // Antialiasing is off so the one-pixel pen lands on whole pixels and the outline stays sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::white, 1, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    for (const QRect& r : rects)
        painter.drawRect(r);
    painter.restore();
}
