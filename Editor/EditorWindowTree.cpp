// The menu font and the operations that walk a widget tree: binding controls,
// moving a page to another instance, knob drag modes and releasing held buttons.
#include "EditorWindow.h"

#include "EditorFonts.h"

#include "Controls/AbstractController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>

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

void EditorWindow::cancelPressedButtons(QObject* root)
{
    if (root == nullptr)
        return;
    if (auto* button = qobject_cast<QAbstractButton*>(root)) {
        if (button->isEnabled())
            QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(0, 0),
                                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    }
    for (QObject* child : root->children()) {
        if (!child->isWidgetType())
            continue;
        // Hidden subtrees are skipped: their buttons cannot be held.
        if (static_cast<QWidget*>(child)->isHidden())
            continue;
        cancelPressedButtons(child);
    }
}
