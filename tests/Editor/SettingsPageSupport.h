// What the tests of the settings pages share: a real window shown to an
// administrator on one of the Global or Scene pages, and a message filter for
// the window's other controls.
#pragma once

#include <QAbstractButton>
#include <QCoreApplication>
#include <QtTest>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/RDQ4Presentation.h"
#include "TestWaits.h"
#include "WindowReuse.h"

namespace settingspage {

// Shows `window` to an administrator on Settings, presses `groupButton`
// ("m_pGlobalButton" or "m_pSceneButton") and then, when given, the page or
// tab button `pageButton` (looked for in `container`, when given, else in the
// whole window), and finds the page, which must be visible. Returns what went
// wrong, or an empty text.
template <class Page>
QString show(EditorWindow& window, const char* groupButton, const char* container, const QString& pageButton,
             Page*& page)
{
    page = nullptr;
    window.setUserType(EditorWindow::Administrator);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, kTestWait))
        return QStringLiteral("the window was not exposed");
    window.selectSettingsView();
    QCoreApplication::processEvents();
    QAbstractButton* group = window.findChild<QAbstractButton*>(QLatin1String(groupButton));
    if (group == nullptr)
        return QStringLiteral("no %1").arg(QLatin1String(groupButton));
    QTest::mousePress(group, Qt::LeftButton);
    if (!pageButton.isEmpty()) {
        QWidget* within = container ? window.findChild<QWidget*>(QLatin1String(container)) : &window;
        if (within == nullptr)
            return QStringLiteral("no %1").arg(QLatin1String(container));
        QAbstractButton* button = within->findChild<QAbstractButton*>(pageButton);
        if (button == nullptr)
            return QStringLiteral("no %1").arg(pageButton);
        QTest::mousePress(button, Qt::LeftButton);
    }
    page = window.findChild<Page*>();
    if (page == nullptr)
        return QStringLiteral("no page");
    if (!page->isVisible())
        return QStringLiteral("the page is not visible");
    return QString();
}

// What the reopen functions share: puts the window aside on the main view,
// where a new one starts, runs `reset` and the events both post, and shows
// the page again. False, after saying so in the test's output, when a step
// fails: the caller then builds a new window for its test.
template <class Page>
bool reopen(EditorWindow& window, const char* groupButton, const char* container, const QString& pageButton,
            Page*& page, const std::function<bool()>& reset)
{
    page = nullptr;
    if (!sharedWindowBack(putWindowAside(&window), "the window did not go aside"))
        return false;
    window.selectMainView();
    if (reset && !sharedWindowBack(reset(), "the values did not go back"))
        return false;
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QString failed = show(window, groupButton, container, pageButton, page);
    return sharedWindowBack(failed.isEmpty(), qPrintable(failed));
}

} // namespace settingspage

// Shows `window` to an administrator on Settings > Global, presses the page
// button `pageButton` (empty: the first page stays) and finds the page, which
// must be visible.
template <class Page>
void openGlobalSettingsPage(EditorWindow& window, const QString& pageButton, Page*& page)
{
    const QString failed = settingspage::show(window, "m_pGlobalButton", nullptr, pageButton, page);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

// For tests that share a window: brings one that openGlobalSettingsPage()
// showed before back to how a new window shows the page. The window is put
// aside on the main view, where a new one starts; `reset` (when given) puts
// back the values while no page shows them and says whether it could; the
// events both post are run before the page is opened again. False when the
// window could not be brought back (the test's output says why): the caller
// then drops it and opens the page on a new window, as for its first test:
//     if (m_window && !reopenGlobalSettingsPage(*m_window, ...))
//         dropWindow();
//     if (!m_window) { ...build...; openGlobalSettingsPage(*m_window, ...); }
template <class Page>
[[nodiscard]] bool reopenGlobalSettingsPage(EditorWindow& window, const QString& pageButton, Page*& page,
                                            const std::function<bool()>& reset = {})
{
    return settingspage::reopen(window, "m_pGlobalButton", nullptr, pageButton, page, reset);
}

// Shows `window` to an administrator on Settings > Scene and presses the tab
// button `tabButton` (for example "m_pSystemButton"; empty: the MISC page, the
// first, stays), then finds the page, which must be visible. The tab button is
// looked for in the Scene container: the window's view buttons share the names
// "m_pMonitorMatrixButton" and "m_pSpeakerMatrixButton".
template <class Page>
void openSceneSettingsPage(EditorWindow& window, const QString& tabButton, Page*& page)
{
    const QString failed = settingspage::show(window, "m_pSceneButton", "SceneSettingsTab", tabButton, page);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

// reopenGlobalSettingsPage() for the Scene pages.
template <class Page>
[[nodiscard]] bool reopenSceneSettingsPage(EditorWindow& window, const QString& tabButton, Page*& page,
                                           const std::function<bool()>& reset = {})
{
    return settingspage::reopen(window, "m_pSceneButton", "SceneSettingsTab", tabButton, page, reset);
}

// The real parameter memory under a window that tests share. keep() takes it
// as it is once the window is built; restore() loads the factory defaults
// again, notifying the window's controls, and tells whether that gave back
// every value kept.
class KeptParameterMemory {
public:
    void keep(RDQ4MemAPI& api) { m_values = rdq4present::exportDefaults(*api.engine()); }
    bool restore(RDQ4MemAPI& api) const
    {
        return !m_values.empty() && api.initialize() && rdq4present::exportDefaults(*api.engine()) == m_values;
    }

private:
    std::vector<uint8_t> m_values;
};

// Between install() and restore() (initTestCase and cleanupTestCase: the test
// run puts in its own handler first): the window's other controls find none of
// their items in the fake, and the offscreen platform cannot raise or grab;
// neither says anything.
class QuietWindowMessages {
public:
    static void install() { previous() = qInstallMessageHandler(quiet); }
    static void restore() { qInstallMessageHandler(previous()); }

private:
    static QtMessageHandler& previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void quiet(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (message.startsWith(QLatin1String("AbstractController unknown address name"))
            || message.startsWith(QLatin1String("This plugin does not support")))
            return;
        previous()(type, context, message);
    }
};

// A child of `page` by its object name; null, after saying so in the test's
// output, when there is none.
template <class T = QWidget>
T* findOnPage(const QWidget* page, const QString& name)
{
    T* found = page->findChild<T*>(name);
    if (found == nullptr)
        qWarning("no widget %s", qPrintable(name));
    return found;
}

// The base of a test class whose tests share one window over the real
// parameter memory, shown on a Scene page.
template <class Page>
class SharedScenePageTest : public QObject {
protected:
    EditorTestEnvironment m_env;
    std::unique_ptr<RDQ4MemAPI> m_api;
    std::unique_ptr<EditorWindow> m_window;
    Page* m_page = nullptr;
    // The memory as the window over it was built; every test starts from it.
    KeptParameterMemory m_built;

    // The window goes before its API.
    void dropWindow()
    {
        m_page = nullptr;
        m_window.reset();
        m_api.reset();
    }
    // A new window over a new API, the memory kept as it finds it; `setUp`
    // (when given) is done on the API before the window is built over it.
    void buildWindow(const std::function<void(RDQ4MemAPI&)>& setUp = {})
    {
        m_api.reset(new RDQ4MemAPI);
        if (setUp)
            setUp(*m_api);
        m_window.reset(new EditorWindow(m_api.get(), nullptr));
        m_built.keep(*m_api);
    }
    // reopenSceneSettingsPage() on the shared window, if there is one, with the
    // memory put back as the window was built over it, after `reset` (when
    // given) has put back what the page holds apart from the memory.
    [[nodiscard]] bool reopenPage(const QString& tabButton, const std::function<bool()>& reset = {})
    {
        return m_window && reopenSceneSettingsPage(*m_window, tabButton, m_page, [this, reset] {
                   return (!reset || reset()) && m_built.restore(*m_api);
               });
    }
    template <class T = QWidget>
    T* widget(const QString& name) const
    {
        return findOnPage<T>(m_page, name);
    }
};
