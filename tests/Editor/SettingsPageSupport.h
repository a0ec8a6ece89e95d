// What the tests of the Settings > Global pages share: a real window shown to
// an administrator on one of the pages, and a message filter for the window's
// other controls.
#pragma once

#include <QAbstractButton>
#include <QCoreApplication>
#include <QtTest>

#include "EditorWindow.h"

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
