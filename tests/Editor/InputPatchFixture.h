// The input patch page inside a main window built over the counting fake API,
// placed where the patch view puts it (below the title bar and the tab strip).
// One window serves a whole test case; each test gets a fresh page over reset
// values. Mouse input goes through the window's QWindow, as a user's would.
#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QtTest>

#include <memory>

#include "ChannelTestSupport.h"
#include "Controls/AbstractMenuModule.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "FakeMemAPI.h"
#include "ParameterMemory/SmdItems.h"
#include "RoutingFixture.h"
#include "TestWaits.h"
#include "Views/InputPatchTab.h"

namespace inpatch {

using M = AbstractMenuModule;
using Write = FakeMemAPI::Write;

// The source buttons of the six groups, in list order.
inline QStringList sourceButtonNames()
{
    QStringList names;
    for (int n = 1; n <= 32; ++n)
        names << QStringLiteral("m_pMonitorMatrixIn%1Source").arg(n);
    for (int n = 1; n <= 8; ++n)
        names << QStringLiteral("m_pChannelStripIn%1ASource").arg(n);
    for (int n = 1; n <= 8; ++n)
        names << QStringLiteral("m_pChannelStripIn%1BSource").arg(n);
    for (int n = 1; n <= 32; ++n)
        names << QStringLiteral("m_pSpeakerMatrixIn%1Source").arg(n);
    for (int n = 1; n <= 6; ++n)
        names << QStringLiteral("m_pAltSpeakerSend%1Source").arg(n);
    names << "m_pTalkbackMicIn11Source" << "m_pTalkbackMicIn12Source" << "m_pTalkbackMicIn21Source"
          << "m_pTalkbackMicIn22Source";
    return names;
}

class Fixture {
public:
    EditorTestEnvironment env;
    CallLog<FakeMemAPI> api;
    std::unique_ptr<EditorWindow> window;
    InputPatchTab* page = nullptr;

    Fixture()
    {
        defineRoutingItems(api);
        api.defineItem(SMD_MonMtrxMainMonSourceFormat,
                       FakeMemAPI::Item{"SMD_ITEM_UID_MonMtrxMainMonSourceFormat", 0, 32, 0, 1, 8});
        api.defineItem(SMD_MonMtrxCueSourceFormat,
                       FakeMemAPI::Item{"SMD_ITEM_UID_MonMtrxCueSourceFormat", 0, 32, 0, 1, 8});
        api.defineItem(SMD_SpProcMtrxInType, FakeMemAPI::Item{"SMD_ITEM_UID_SpProcMtrxInType", 0, 2, 0, 1, 32});
    }

    // The window, shown and active; once per test case.
    bool start()
    {
        env.clearSettings();
        window.reset(new EditorWindow(&api, nullptr));
        window->setUserType(EditorWindow::Administrator);
        window->move(0, 0);
        window->show();
        return QTest::qWaitForWindowActive(window.get(), kTestWait);
    }
    void stop()
    {
        dropPage();
        window.reset();
    }

    // Factory values, then `values`, then a new page for a user of `userType`.
    void newPage(int userType = EditorWindow::Administrator, const QVector<Write>& values = {})
    {
        dropPage();
        api.initialize();
        window->setUserType(userType);
        for (const Write& v : values)
            api.setValue(v.address, v.x, v.y, v.value);
        api.resetCounters();
        api.calls.clear();
        page = new InputPatchTab(window.get(), window.get(), &api);
        page->move(0, 97);
        // The window hands the API to every bound control once its views exist.
        EditorWindow::setMemAPIRecursive(page, &api);
        page->show();
        page->raise();
    }
    void dropPage()
    {
        delete page;
        page = nullptr;
    }

    template <typename T = QWidget>
    T* child(const QString& name) const
    {
        T* w = page->findChild<T*>(name);
        if (w == nullptr)
            qWarning("no widget %s", qPrintable(name));
        return w;
    }
    QAbstractButton* button(const QString& name) const { return child<QAbstractButton>(name); }
    QString caption(const QString& name) const { return button(name)->text(); }

    QWindow* handle() const { return window->windowHandle(); }
    // The centre of a widget, or a point inside it, in window coordinates.
    QPoint pointOf(const QString& name, QPoint inside = QPoint(-1, -1)) const
    {
        QWidget* w = child(name);
        const QPoint local = inside.x() < 0 ? w->rect().center() : inside;
        return w->mapTo(window.get(), local);
    }

    std::vector<Write> writes() const { return api.writes(); }
    QVector<Write> writeList() const
    {
        const std::vector<Write> all = api.writes();
        return QVector<Write>(all.begin(), all.end());
    }

    // Moves the window so that a menu below the button fits on the small
    // offscreen screen (which would otherwise push it back on screen).
    void bringBelowButtonIntoView(const QString& name)
    {
        QWidget* b = child(name);
        window->move(window->pos() + QPoint(40, 40) - b->mapToGlobal(QPoint(0, b->height())));
    }
    // Where the source menu of a button opens.
    QPoint menuPlace(const QString& name) const
    {
        QWidget* b = child(name);
        return b->mapToGlobal(QPoint(0, b->height()));
    }

    // The source button of a patch cell.
    static QString buttonOf(int address, int x, int y)
    {
        switch (address) {
        case SMD_MonMtrxMtrxInInPatch:
            return QStringLiteral("m_pMonitorMatrixIn%1Source").arg(x + 1);
        case SMD_ChProcInInPatch:
            return QStringLiteral("m_pChannelStripIn%1%2Source").arg(x + 1).arg(y == 0 ? 'A' : 'B');
        case SMD_SpProcMtrxInInPatch:
            return QStringLiteral("m_pSpeakerMatrixIn%1Source").arg(x + 1);
        case SMD_SpProcSubInInPatch:
            return QStringLiteral("m_pAltSpeakerSend%1Source").arg(x + 1);
        case SMD_ComProcTbMicInPatch:
            return QStringLiteral("m_pTalkbackMicIn%1%2Source").arg(x + 1).arg(y + 1);
        default:
            return QString();
        }
    }
};

} // namespace inpatch

Q_DECLARE_METATYPE(inpatch::Write)
