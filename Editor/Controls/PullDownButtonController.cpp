/*
 * Shows the caption of the current value on a single-line button and, when clicked, offers every
 * caption in a popup menu below the button. Entry i of the text list stands for the value
 * minimumValue + i. setTextList sizes the maximum to fit the list, and captionForValue and
 * pullDown read the same offset back.
 */
#include "Controls/PullDownButtonController.h"

#include <QMenu>
#include <QPointer>

PullDownButtonController::PullDownButtonController(QWidget* parent)
    : ColorPushButtonController(parent)
{
    setTextSingleLine(true);
    connect(this, &QPushButton::clicked, this, &PullDownButtonController::pullDown);
}

PullDownButtonController::~PullDownButtonController()
{
    releaseBinding();
}

QString PullDownButtonController::captionForValue() const
{
    // The offset from the minimum picks the caption. For example, minimum 2, value 4 and list {A,
    // B, C} give index 2 and caption C. An index outside the list gives an empty caption.
    const int index = value() - minimumValue();
    return index >= 0 && index < m_textList.size() ? m_textList.at(index) : QString();
}

void PullDownButtonController::setTextList(const QStringList& texts)
{
    if (texts != m_textList)
        m_textList = texts;
    // An empty list pins the maximum to the minimum, leaving a single value. Otherwise n names
    // span minimum to minimum+n-1, so four names from 0 give 0..3.
    if (m_textList.isEmpty()) {
        setMaximumValue(minimumValue());
        setText(QString());
    } else {
        setMaximumValue(minimumValue() + m_textList.size() - 1);
        setText(captionForValue());
    }
}

void PullDownButtonController::updateValue()
{
    if (deferToOwnThread())
        return;
    setText(captionForValue());
    update();
    emit valueUpdated();
}

void PullDownButtonController::pullDown()
{
    if (m_textList.isEmpty())
        return;
    QPointer<PullDownButtonController> self(this);
    auto* menu = new QMenu(this);
    menu->setFont(font());
    const int current = value() - minimumValue();
    for (int i = 0; i < m_textList.size(); ++i) {
        QAction* action = menu->addAction(m_textList.at(i));
        // Each action carries its index, which is read back after the menu closes.
        action->setData(i);
        // Only the current entry is made checkable, so it alone shows a check.
        if (i == current) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
    QAction* chosen = menu->exec(mapToGlobal(QPoint(0, height())));
    // The menu runs its own event loop; the page may have dropped this button meanwhile.
    if (self.isNull())
        return;
    // A dismissed menu returns null, which gives -1 and writes nothing. The index is read before
    // the menu, and the actions it owns, are deleted.
    const int index = chosen != nullptr ? chosen->data().toInt() : -1;
    delete menu;
    if (index >= 0)
        setValue(minimumValue() + index);
}

bool PullDownButtonController::isLit() const
{
    // Lit only while held down, not by the value, so the caption colour does not stay highlighted.
    return isDown();
}

// Press, release and toggle write nothing here; only a choice in pullDown sets the value.
void PullDownButtonController::buttonPress()
{
}

void PullDownButtonController::buttonRelease()
{
}

void PullDownButtonController::buttonToggle(bool)
{
}
