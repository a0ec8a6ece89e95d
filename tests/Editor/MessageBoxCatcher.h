// Answers the message boxes a test provokes: each box that opens is recorded
// (its text) and closed with the answer given, so modal boxes never block.
// Other modal dialogs (file dialogs, the passcode dialog) go to onDialog, which
// must close them, and
// pop-up menus to onMenu, when the test sets them; their entries are recorded.
// onBox sees each box before it is answered.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <functional>

class MessageBoxCatcher : public QObject {
public:
    explicit MessageBoxCatcher(QMessageBox::StandardButton answer = QMessageBox::Ok)
        : m_answer(answer)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (onMenu) {
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    QStringList entries;
                    for (QAction* action : menu->actions())
                        entries << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" [off]"))
                                       + (action->isChecked() ? QStringLiteral(" [x]") : QString());
                    menus << entries;
                    onMenu(menu);
                    return;
                }
            }
            QWidget* modal = QApplication::activeModalWidget();
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box == nullptr) {
                if (modal != nullptr && onDialog) {
                    dialogs << QString::fromLatin1(modal->metaObject()->className());
                    onDialog(modal);
                }
                return;
            }
            if (onBox && !onBox(box))
                return; // left open for now; seen again at the next tick
            texts << box->text();
            titles << box->windowTitle();
            icons << box->icon();
            QAbstractButton* button = box->button(m_answer);
            if (button != nullptr)
                button->click();
            else
                box->reject();
        });
        m_timer.start(5);
    }
    void setAnswer(QMessageBox::StandardButton answer) { m_answer = answer; }

    QStringList texts;
    QStringList titles;
    QList<QMessageBox::Icon> icons;
    // Class names of the other modal dialogs handed to onDialog.
    QStringList dialogs;
    // The entries of each menu handed to onMenu (" [off]" disabled, " [x]" checked).
    QList<QStringList> menus;
    std::function<void(QWidget*)> onDialog;
    // Called before a box is answered; false leaves it open until a later tick.
    std::function<bool(QMessageBox*)> onBox;
    std::function<void(QMenu*)> onMenu;

private:
    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
};
