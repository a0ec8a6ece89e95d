// Answers the message boxes a test provokes: each box that opens is recorded
// (its text) and closed with the answer given, so modal boxes never block.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

class MessageBoxCatcher : public QObject {
public:
    explicit MessageBoxCatcher(QMessageBox::StandardButton answer = QMessageBox::Ok)
        : m_answer(answer)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            texts << box->text();
            titles << box->windowTitle();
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

private:
    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
};
