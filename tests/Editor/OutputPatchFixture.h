// The output patch page inside a main window built over the counting fake API,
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
#include "Views/OutputPatchTab.h"

namespace outpatch {

using M = AbstractMenuModule;
using Write = FakeMemAPI::Write;

inline QString dante(int n) { return QStringLiteral("m_pDanteOut%1Source").arg(n); }
inline QString aes(int n) { return QStringLiteral("m_pAESEBUOut%1Source").arg(n); }
inline QString analog(int n) { return QStringLiteral("m_pAnalogOut%1Source").arg(n); }

// The source buttons in list order: Dante, AES/EBU, analog.
inline QStringList sourceButtonNames()
{
    QStringList names;
    for (int n = 1; n <= 64; ++n)
        names << dante(n);
    for (int n = 1; n <= 16; ++n)
        names << aes(n);
    for (int n = 1; n <= 8; ++n)
        names << analog(n);
    return names;
}

// The families by their patch item: lock item, port count and widget stem.
struct Family {
    int patchItem;
    int lockItem;
    int count;
    const char* stem;
};
inline const Family& family(int patchItem)
{
    static const Family families[] = {
        {SMD_OutPatchDanteOutPatch, SMD_OutPatchDanteLock, 64, "DanteOut"},
        {SMD_OutPatchAesOutPatch, SMD_OutPatchAesLock, 16, "AESEBUOut"},
        {SMD_OutPatchAnalogOutPatch, SMD_OutPatchAnalogLock, 8, "AnalogOut"},
    };
    for (const Family& f : families)
        if (f.patchItem == patchItem || f.lockItem == patchItem)
            return f;
    return families[0];
}

class Fixture {
public:
    EditorTestEnvironment env;
    CallLog<FakeMemAPI> api;
    std::unique_ptr<EditorWindow> window;
    OutputPatchTab* page = nullptr;

    Fixture() { defineRoutingItems(api); }

    // The window, shown and active; once per test case.
    bool start()
    {
        env.clearSettings();
        window.reset(new EditorWindow(&api, nullptr));
        window->move(0, 0);
        window->show();
        return QTest::qWaitForWindowActive(window.get(), kTestWait);
    }
    void stop()
    {
        dropPage();
        window.reset();
    }

    // Factory values, then `values`, then a new page.
    void newPage(const QVector<Write>& values = {})
    {
        dropPage();
        api.initialize();
        for (const Write& v : values)
            api.setValue(v.address, v.x, v.y, v.value);
        api.resetCounters();
        api.calls.clear();
        page = new OutputPatchTab(window.get(), window.get(), &api);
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

    // The page's observer operation, as the memory calls it.
    void notify(int address, int x, int y) { static_cast<IMemAPIValueObserver*>(page)->updateValue(address, x, y); }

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
    // The padlock of a source button's row.
    QLabel* lockOf(const QString& source) const
    {
        QString name = source;
        name.replace(QLatin1String("Source"), QLatin1String("Lock"));
        return child<QLabel>(name);
    }

    QWindow* handle() const { return window->windowHandle(); }
    // The centre of a widget in window coordinates.
    QPoint pointOf(const QString& name) const
    {
        QWidget* w = child(name);
        return w->mapTo(window.get(), w->rect().center());
    }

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
    static QString buttonOf(int address, int x)
    {
        return QStringLiteral("m_p%1%2Source").arg(QLatin1String(family(address).stem)).arg(x + 1);
    }
};

} // namespace outpatch

Q_DECLARE_METATYPE(outpatch::Write)
