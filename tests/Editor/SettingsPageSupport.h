// What the tests of the settings pages share: a real window shown to an
// administrator on one of the Global or Scene pages, and a message filter for
// the window's other controls.
#pragma once

#include <QAbstractButton>
#include <QCoreApplication>
#include <QtTest>

#include <cstdint>
#include <functional>
#include <vector>

#include "EditorWindow.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/RDQ4Presentation.h"
#include "WindowReuse.h"

// Shows `window` to an administrator on Settings > Global, presses the page
// button `pageButton` (empty: the first page stays) and finds the page, which
// must be visible.
template <class Page>
void openGlobalSettingsPage(EditorWindow& window, const QString& pageButton, Page*& page)
{
    page = nullptr;
    window.setUserType(EditorWindow::Administrator);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.selectSettingsView();
    QCoreApplication::processEvents();
    QTest::mousePress(window.findChild<QAbstractButton*>(QStringLiteral("m_pGlobalButton")), Qt::LeftButton);
    if (!pageButton.isEmpty())
        QTest::mousePress(window.findChild<QAbstractButton*>(pageButton), Qt::LeftButton);
    page = window.findChild<Page*>();
    QVERIFY(page != nullptr);
    QVERIFY(page->isVisible());
}

// For tests that share a window: brings one that openGlobalSettingsPage()
// showed before back to how a new window shows the page. The window is put
// aside on the main view, where a new one starts; `reset` (when given) puts
// back the values while no page shows them and says whether it could; the
// events both post are run before the page is opened again.
template <class Page>
void reopenGlobalSettingsPage(EditorWindow& window, const QString& pageButton, Page*& page,
                              const std::function<bool()>& reset = {})
{
    page = nullptr;
    QVERIFY(putWindowAside(&window));
    window.selectMainView();
    if (reset)
        QVERIFY(reset());
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    openGlobalSettingsPage(window, pageButton, page);
}

// Shows `window` to an administrator on Settings > Scene and presses the tab
// button `tabButton` (for example "m_pSystemButton"; empty: the MISC page, the
// first, stays), then finds the page, which must be visible.
template <class Page>
void openSceneSettingsPage(EditorWindow& window, const QString& tabButton, Page*& page)
{
    page = nullptr;
    window.setUserType(EditorWindow::Administrator);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.selectSettingsView();
    QCoreApplication::processEvents();
    QTest::mousePress(window.findChild<QAbstractButton*>(QStringLiteral("m_pSceneButton")), Qt::LeftButton);
    if (!tabButton.isEmpty()) {
        // Inside the container: the main window's view buttons share some of
        // these names ("m_pMonitorMatrixButton").
        QWidget* container = window.findChild<QWidget*>(QStringLiteral("SceneSettingsTab"));
        QVERIFY(container != nullptr);
        QTest::mousePress(container->findChild<QAbstractButton*>(tabButton), Qt::LeftButton);
    }
    page = window.findChild<Page*>();
    QVERIFY(page != nullptr);
    QVERIFY(page->isVisible());
}

// reopenGlobalSettingsPage() for the Scene pages.
template <class Page>
void reopenSceneSettingsPage(EditorWindow& window, const QString& tabButton, Page*& page,
                             const std::function<bool()>& reset = {})
{
    page = nullptr;
    QVERIFY(putWindowAside(&window));
    window.selectMainView();
    if (reset)
        QVERIFY(reset());
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    openSceneSettingsPage(window, tabButton, page);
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
