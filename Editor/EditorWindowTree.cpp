// The menu font and the operations that walk a widget tree: binding controls,
// moving a page to another instance, knob drag modes and releasing held buttons.
#include "EditorWindow.h"

#include "EditorFonts.h"

#include "Controls/AbstractController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QVector>

QFont EditorWindow::menuFont() const
{
    QFont font = this->font();
    QString family;
    QString style;
    if (EditorFonts::mappedFace(font.family(), &family, &style)) {
        font.setFamily(family);
        font.setStyleName(style);
    }
    font.setPixelSize(12);
    return font;
}

void EditorWindow::setMemAPIRecursive(QObject* root, IMemAPI* memAPI)
{
    if (root == nullptr)
        return;
    if (auto* controller = dynamic_cast<AbstractController*>(root))
        controller->setMemAPI(memAPI);
    for (QObject* child : root->children())
        if (child->isWidgetType())
            setMemAPIRecursive(child, memAPI);
}

void EditorWindow::setSubtreeAddressX(QObject* root, int addressX)
{
    if (root == nullptr)
        return;
    if (auto* controller = dynamic_cast<AbstractController*>(root))
        controller->setAddressX(addressX);
    for (QObject* child : root->children())
        if (child->isWidgetType())
            setSubtreeAddressX(child, addressX);
}

void EditorWindow::setKnobOperationTypeRecursive(QWidget* root, int type)
{
    if (root == nullptr)
        return;
    // Knobs are found by class name, so the tree walk needs no knob header.
    if (root->inherits("KnobController"))
        root->setProperty("operationType", type);
    for (QObject* child : root->children())
        if (child->isWidgetType())
            setKnobOperationTypeRecursive(static_cast<QWidget*>(child), type);
}

namespace {

// The enabled buttons of the tree; hidden subtrees are skipped: their buttons
// cannot be held.
void collectButtons(QObject* root, QVector<QPointer<QAbstractButton>>& buttons)
{
    if (auto* button = qobject_cast<QAbstractButton*>(root)) {
        if (button->isEnabled())
            buttons.append(button);
    }
    for (QObject* child : root->children()) {
        if (!child->isWidgetType())
            continue;
        if (static_cast<QWidget*>(child)->isHidden())
            continue;
        collectButtons(child, buttons);
    }
}

} // namespace

void EditorWindow::cancelPressedButtons(QObject* root)
{
    if (root == nullptr)
        return;
    QVector<QPointer<QAbstractButton>> buttons;
    collectButtons(root, buttons);
    if (buttons.isEmpty())
        return;
    // One queued pass for the whole tree, with the cursor position asked
    // once: an event posted per button woke the event loop once per button
    // (hundreds per view switch), and a release built without a position
    // asks the window system where the cursor is, on X11 a round trip to the
    // server per button.
    const QPointF cursor = QCursor::pos();
    QMetaObject::invokeMethod(
        root,
        [buttons, cursor] {
            for (const QPointer<QAbstractButton>& button : buttons) {
                if (button.isNull())
                    continue;
                QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), QPointF(0, 0), cursor,
                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(button, &release);
            }
        },
        Qt::QueuedConnection);
}
