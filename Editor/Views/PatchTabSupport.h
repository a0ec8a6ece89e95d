#pragma once

// Small pieces the input and output patch pages share: safe list access for
// indexes that come from the memory, wiring of the source buttons, and the
// closing of open source menus.

#include <QAbstractButton>
#include <QList>
#include <QMenu>
#include <QWidget>

namespace PatchTabSupport {

// Indexes from the memory are compared unsigned, so a negative one can never
// select a list entry.
inline bool below(int index, int count)
{
    return static_cast<unsigned>(index) < static_cast<unsigned>(count);
}

template <typename T>
T* at(const QList<T*>& list, int index)
{
    return below(index, list.size()) ? list.at(index) : nullptr;
}

template <typename T>
QList<QWidget*> widgets(const QList<T*>& list)
{
    return QList<QWidget*>(list.begin(), list.end());
}

// Connects each button that exists to the slot at its index.
template <typename Page>
void connectSources(Page* page, const QList<QAbstractButton*>& buttons, void (Page::*const* targets)())
{
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons.at(i) != nullptr)
            QObject::connect(buttons.at(i), &QAbstractButton::clicked, page, targets[i]);
}

inline void closeVisibleMenus(QWidget* owner)
{
    // Sub-menus first: a closed menu returns from its modal run without a choice.
    const QList<QMenu*> menus = owner->findChildren<QMenu*>();
    for (int i = menus.size() - 1; i >= 0; --i)
        if (menus.at(i)->isVisible())
            menus.at(i)->close();
}

} // namespace PatchTabSupport
