// The User Assignable page in a real window over the real parameter API, which
// forwards every edit to a RecordingSink, for programs whose tests share one
// window. use() gives each test the page as a new window shows it: factory
// values, the marker on key 1, no popup, nothing sent yet. Values stored with
// store() come as a processor's would (setValueLocal): never forwarded, so
// whatever the sink holds afterwards the page wrote.
#pragma once

#include <QLabel>
#include <QtTest>

#include <memory>
#include <vector>

#include "Controls/ColorPushButtonController.h"
#include "Controls/MultiLineTextEditController.h"
#include "Controls/PullDownButtonController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RecordingSink.h"
#include "Settings/UserAssignableColorPopup.h"
#include "Settings/UserAssignableSettingsTab.h"
#include "SettingsPageSupport.h"

namespace ua {

inline int word(int code, int parameter = 0)
{
    return (code << 16) | parameter;
}

class Fixture {
public:
    EditorTestEnvironment env;
    std::unique_ptr<RDQ4MemAPI> api;
    std::unique_ptr<EditorWindow> window;
    RecordingSink sink;
    UserAssignableSettingsTab* page = nullptr;

    void use()
    {
        const QString tab = QStringLiteral("m_pUserAssignableButton");
        if (!window) {
            env.clearSettings();
            api.reset(new RDQ4MemAPI);
            api->setDeviceModel(&sink);
            window.reset(new EditorWindow(api.get(), nullptr));
            m_kept.keep(*api);
            window->move(0, 0);
            openSceneSettingsPage(*window, tab, page);
        } else {
            reopenSceneSettingsPage(*window, tab, page, [this] {
                window->move(0, 0);
                return m_kept.restore(*api);
            });
        }
        QVERIFY(page != nullptr);
        // A closing menu leaves no window active on this platform; clicks
        // move the focus only in an active one.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        page->selectKey(0);
        QVERIFY(page->colorPopup() == nullptr);
        QCOMPARE(page->multiSelectMode(), 0);
        sink.clear();
    }
    void drop()
    {
        window.reset();
        if (api)
            api->setDeviceModel(nullptr);
        api.reset();
        page = nullptr;
    }

    template <class T = QWidget>
    T* child(const QString& name) const
    {
        T* found = page->findChild<T*>(name);
        if (found == nullptr)
            qWarning("no widget %s", qPrintable(name));
        return found;
    }
    // By key index 0 to 34.
    QWidget* place(int key) const { return child(QStringLiteral("m_pUserAssignablePlace%1").arg(key + 1)); }
    QLabel* placeLabel(int key) const
    {
        return child<QLabel>(QStringLiteral("m_pUserAssignablePlace%1Label").arg(key + 1));
    }
    QWidget* row(int key) const { return child(QStringLiteral("m_pUserAssignable%1").arg(key + 1)); }
    QLabel* number(int key) const { return child<QLabel>(QStringLiteral("m_pUserAssignable%1Number").arg(key + 1)); }
    MultiLineTextEditController* label(int key) const
    {
        return child<MultiLineTextEditController>(QStringLiteral("m_pUserAssignable%1Label").arg(key + 1));
    }
    ColorPushButtonController* color(int key) const
    {
        return child<ColorPushButtonController>(QStringLiteral("m_pUserAssignable%1Color").arg(key + 1));
    }
    PullDownButtonController* function(int key) const
    {
        return child<PullDownButtonController>(QStringLiteral("m_pUserAssignable%1Function").arg(key + 1));
    }
    PullDownButtonController* parameter(int key) const
    {
        return child<PullDownButtonController>(QStringLiteral("m_pUserAssignable%1Parameter").arg(key + 1));
    }
    QWidget* marker(const char* name) const { return child(QLatin1String(name)); }
    QList<QWidget*> markers() const
    {
        return {marker("m_pSelectPlace"), marker("m_pSelectFrameTop"), marker("m_pSelectFrameLeft"),
                marker("m_pSelectFrameRight"), marker("m_pSelectFrameBottom")};
    }
    bool markersShown() const
    {
        for (QWidget* m : markers())
            if (m->isHidden())
                return false;
        return true;
    }
    bool markersHidden() const
    {
        for (QWidget* m : markers())
            if (!m->isHidden())
                return false;
        return true;
    }

    QWindow* handle() const { return window->windowHandle(); }
    // A point of `widget` (its centre by default) in the window's coordinates.
    QPoint at(QWidget* widget, const QPoint& offset = QPoint()) const
    {
        return widget->mapTo(window.get(), widget->rect().center() + offset);
    }

    // The result is false for a code no key function stands for, which the
    // memory holds all the same.
    void store(int key, int value)
    {
        api->setValueLocal(SMD_UserAssignFunction, key, 0, value);
        QCOMPARE(stored(key), value);
    }
    void storeColour(int key, int red, int green, int blue)
    {
        QVERIFY(api->setValueLocal(SMD_UserAssignColor, key, 0, red));
        QVERIFY(api->setValueLocal(SMD_UserAssignColor, key, 1, green));
        QVERIFY(api->setValueLocal(SMD_UserAssignColor, key, 2, blue));
    }
    int stored(int key) const { return api->getValue(SMD_UserAssignFunction, key, 0); }
    QColor storedColour(int key) const
    {
        return QColor(api->getValue(SMD_UserAssignColor, key, 0), api->getValue(SMD_UserAssignColor, key, 1),
                      api->getValue(SMD_UserAssignColor, key, 2));
    }
    // The function words the page sent, as (key, word) in order.
    QList<QPair<int, int>> functionWrites()
    {
        QList<QPair<int, int>> writes;
        for (const RecordingSink::Sent& s : sink.sent())
            if (s.address == SMD_UserAssignFunction)
                writes << qMakePair(s.x, s.value);
        return writes;
    }
    // The keys whose colour was sent, each once, in order.
    QList<int> colourKeys()
    {
        QList<int> keys;
        for (const RecordingSink::Sent& s : sink.sent())
            if (s.address == SMD_UserAssignColor && !keys.contains(s.x))
                keys << s.x;
        return keys;
    }

private:
    KeptParameterMemory m_kept;
};

} // namespace ua
