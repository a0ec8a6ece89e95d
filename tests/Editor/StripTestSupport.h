// Support for the tests of the channel strips and the channel section: the
// strip items on the fake API, and a watcher that answers every pop-up menu
// as it opens, so a second menu is counted instead of blocking the test.
#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include "ChannelTestSupport.h"
#include "ParameterMemory/SmdItems.h"

// Channel items plus what the strips' controls and the section read.
inline void defineStripItems(FakeMemAPI& api)
{
    using Item = FakeMemAPI::Item;
    const int n = SMD_CHANNEL_COUNT;
    defineChannelItems(api);
    api.defineItem(SMD_ChProcInName, Item{"SMD_ITEM_UID_ChProcInName", 0, 255, 0, 17, n, true});
    api.defineItem(SMD_ChProcInFaderOn, Item{"SMD_ITEM_UID_ChProcInFaderOn", 0, 1, 1, 1, n});
    api.defineItem(SMD_ChProcInFaderLevel, Item{"SMD_ITEM_UID_ChProcInFaderLevel", -1351, 120, 0, 1, n});
    api.defineItem(SMD_ChProcInOutputPfl, Item{"SMD_ITEM_UID_ChProcInOutputPfl", 0, 1, 0, 1, n});
    api.defineItem(SMD_ChProcInOutputAfl, Item{"SMD_ITEM_UID_ChProcInOutputAfl", 0, 1, 0, 1, n});
    api.defineItem(SMD_ChProcInOutputPan, Item{"SMD_ITEM_UID_ChProcInOutputPan", -63, 63, 0, 1, n});
    api.defineItem(SMD_DevFsInfo, Item{"SMD_ITEM_UID_DevFsInfo", 0, 5, 1, 1, 1});
}

// Records every menu that opens and answers it: the first with `choice`
// (Escape when empty), every later one with Escape.
class MenuWatch : public QObject {
public:
    struct Menu {
        QStringList texts;
        QList<bool> enabled;
        QFont font;
        QPoint position;
    };

    explicit MenuWatch(QString choice = QString())
        : m_choice(std::move(choice))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start(5);
    }

    QList<Menu> menus;

    bool enabled(int menu, const QString& text) const
    {
        const Menu& m = menus.at(menu);
        const int i = m.texts.indexOf(text);
        return i >= 0 && m.enabled.at(i);
    }

private:
    void poll()
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || menu == m_last.data())
            return;
        m_last = menu;
        Menu m;
        for (QAction* a : menu->actions()) {
            m.texts << a->text();
            m.enabled << a->isEnabled();
        }
        m.font = menu->font();
        m.position = menu->pos();
        menus << m;
        QAction* chosen = nullptr;
        if (menus.size() == 1 && !m_choice.isEmpty())
            for (QAction* a : menu->actions())
                if (a->text() == m_choice)
                    chosen = a;
        if (chosen != nullptr && chosen->isEnabled()) {
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    }

    QString m_choice;
    QPointer<QMenu> m_last;
    QTimer m_timer;
};

// Counts the events of one type that reach an object.
class EventCounter : public QObject {
public:
    EventCounter(QObject* target, QEvent::Type type)
        : m_type(type)
    {
        target->installEventFilter(this);
    }
    int count = 0;
    QList<Qt::MouseButton> buttons;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type) {
            ++count;
            if (event->type() == QEvent::MouseButtonPress)
                buttons << static_cast<QMouseEvent*>(event)->button();
        }
        return false;
    }

private:
    QEvent::Type m_type;
};
