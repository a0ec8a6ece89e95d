// Answers the next pop-up menu from inside its modal run: records what it
// shows, then picks an entry by its path of texts (sub-menu title, entry) with
// the keyboard, as a user would, or closes it when the path is empty.
#pragma once

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include <functional>

class MenuAnswer {
public:
    struct Shown {
        bool opened = false;
        QPoint position;
        QFont font;
        QStringList top;                 // entry and sub-menu texts in order
        QStringList checked;             // "title/entry" or "entry" of every checked action
        bool anyCheckable = false;
        bool subMenusTakeItsFont = true;
    };

    // `during` runs while the menu is open, before the answer.
    explicit MenuAnswer(QStringList path, std::function<void(QMenu*)> during = {})
        : m_path(std::move(path)), m_during(std::move(during))
    {
        QTimer::singleShot(0, &m_context, [this] { answer(); });
    }

    Shown shown;

    static QAction* find(QMenu* menu, const QString& text)
    {
        for (QAction* a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }

private:
    void record(QMenu* menu)
    {
        shown.opened = true;
        shown.position = menu->pos();
        shown.font = menu->font();
        for (QAction* a : menu->actions()) {
            shown.top << a->text();
            shown.anyCheckable = shown.anyCheckable || a->isCheckable();
            if (a->isChecked())
                shown.checked << a->text();
            if (QMenu* sub = a->menu()) {
                shown.subMenusTakeItsFont = shown.subMenusTakeItsFont && sub->font() == menu->font();
                for (QAction* e : sub->actions()) {
                    shown.anyCheckable = shown.anyCheckable || e->isCheckable();
                    if (e->isChecked())
                        shown.checked << a->text() + QLatin1Char('/') + e->text();
                }
            }
        }
    }

    void answer()
    {
        QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu.isNull())
            return;
        record(menu);
        if (m_during)
            m_during(menu);
        if (menu.isNull())
            return;
        if (m_path.isEmpty()) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        QMenu* current = menu;
        for (int i = 0; i < m_path.size(); ++i) {
            QAction* action = find(current, m_path.at(i));
            if (action == nullptr) {
                qWarning("MenuAnswer: no entry '%s'", qPrintable(m_path.at(i)));
                menu->close();
                return;
            }
            current->setActiveAction(action);
            if (i + 1 < m_path.size()) {
                QTest::keyClick(current, Qt::Key_Right);
                current = action->menu();
            } else {
                QTest::keyClick(current, Qt::Key_Return);
            }
        }
    }

    QObject m_context;  // a menu that never opens leaves no timer behind
    QStringList m_path;
    std::function<void(QMenu*)> m_during;
};

// Counts the events of one type that reach the objects it filters.
class FilteredEventCounter : public QObject {
public:
    explicit FilteredEventCounter(QEvent::Type type)
        : m_type(type)
    {
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            ++count;
        return false;
    }

private:
    QEvent::Type m_type;
};

// Counts the context-menu events: a right press brings one on some platforms,
// and nobody may open a menu for it.
class ContextMenuCounter : public FilteredEventCounter {
public:
    ContextMenuCounter()
        : FilteredEventCounter(QEvent::ContextMenu)
    {
    }
};
