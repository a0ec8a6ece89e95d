// The speaker matrix view as the main window builds it, over the fake
// parameter API with the items the view and its rows use shaped as the real
// table shapes them, so every write the view makes is logged and no rule of
// the engine moves a value the test set.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QtTest>

#include <memory>
#include <string>

#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "Controls/MatrixController.h"
#include "Controls/TextLabelController.h"
#include "FakeMemAPI.h"
#include "ParameterMemory/SmdItems.h"
#include "TestWaits.h"
#include "Views/SpeakerMatrixInWidget.h"
#include "Views/SpeakerMatrixView.h"

namespace smv {

// Routing codes.
enum : int { kFirstDante = 25, kFirstStripOut = 89, kPflBus = 105, kOscillator = 180 };

inline void defineSpeakerMatrixItems(FakeMemAPI& api)
{
    using It = FakeMemAPI::Item;
    auto uid = [](const char* name) { return std::string("SMD_ITEM_UID_") + name; };
    api.defineItem(SMD_ComProcTbSpfLink, It{uid("ComProcTbSpfLink"), 0, 1, 0, 1, 1});
    api.defineItem(SMD_ComProcTbDestOnForGui, It{uid("ComProcTbDestOnForGui"), 0, 1, 0, 1, 8});
    api.defineItem(SMD_SpProcFormat, It{uid("SpProcFormat"), 0, 32, 0, 1, 4});
    api.defineItem(SMD_SpProcProcess, It{uid("SpProcProcess"), 0, 1, 1, 1, 4});
    api.defineItem(SMD_SpProcMtrxInType, It{uid("SpProcMtrxInType"), 0, 2, 0, 1, 32});
    api.defineItem(SMD_SpProcMtrxInTrim, It{uid("SpProcMtrxInTrim"), -120, 120, 0, 1, 32});
    for (int item = SMD_SpProcMtrxInFilterChangeIIR; item <= SMD_SpProcMtrxInFilterLpfSlope; ++item)
        api.defineItem(item, It{"SMD_ITEM_UID_SpProcFilter" + std::to_string(item), 0, 3, 0, 1,
                                item == SMD_SpProcMtrxInFilterTempIir ? 1 : 32});
    api.defineItem(SMD_SpProcMtrxInPatch, It{uid("SpProcMtrxInMtrxInPatch"), 0, 1, 0, 32, 32});
    api.defineItem(SMD_SpProcMtrxOutLabel, It{uid("SpProcMtrxOutLabel"), 0, 0, 0, 17, 32, true});
    api.defineItem(SMD_SpProcMtrxInInPatch, It{uid("SpProcMtrxInInPatch"), 0, 218, 0, 1, 32});
    api.defineItem(SMD_DevFsInfo, It{uid("DevFsInfo"), 0, 5, 1, 1, 1});
}

// Puts every item defined on `api` back to its default, each change told to
// the observers as a value from the processor is. The sample rate goes first,
// so the rows and columns it shows are in place when the rest arrives.
inline void restoreDefaults(FakeMemAPI& api)
{
    auto restore = [&api](int item) {
        if (api.getAddressName(item).empty())
            return;
        bool ok = true;
        for (int x = 0;; ++x) {
            api.getMinimum(item, x, 0, &ok);
            if (!ok)
                break;
            if (api.isString(item, x, 0)) {
                // A fresh fake holds the empty text.
                if (!api.getString(item, x, 0).empty())
                    api.setString(item, x, 0, std::string());
                continue;
            }
            for (int y = 0;; ++y) {
                const int value = api.getDefault(item, x, y, &ok);
                if (!ok)
                    break;
                if (api.stored(item, x, y) != value)
                    api.deviceWrite(item, x, y, value);
            }
        }
    };
    restore(SMD_DevFsInfo);
    // SMD_DevFsInfo is the highest item defined here and by the fake itself.
    for (int item = 0; item < SMD_DevFsInfo; ++item)
        restore(item);
    api.clearModified();
}

class Fixture {
public:
    EditorTestEnvironment env;
    std::unique_ptr<FakeMemAPI> api;
    std::unique_ptr<EditorWindow> window;
    SpeakerMatrixView* view = nullptr;

    // `prepare` runs on the memory before the window is built.
    template <typename Prepare>
    void build(int userType, Prepare prepare)
    {
        // A window built before goes before the memory it observes.
        tearDown();
        env.clearSettings();
        api.reset(new FakeMemAPI);
        defineSpeakerMatrixItems(*api);
        prepare(*api);
        window.reset(new EditorWindow(api.get(), nullptr));
        window->setUserType(userType);
        view = static_cast<SpeakerMatrixView*>(window->view(3));
        api->resetCounters();
    }
    void build(int userType = EditorWindow::Administrator)
    {
        build(userType, [](FakeMemAPI&) {});
    }
    void tearDown()
    {
        window.reset();
        api.reset();
        view = nullptr;
    }
    // Shows the window with view 3 selected.
    bool show()
    {
        window->move(0, 0);
        window->show();
        if (!QTest::qWaitForWindowActive(window.get(), kTestWait))
            return false;
        window->selectSpeakerMatrixView();
        return view->isVisible();
    }

    // ---- the window shared by tests -------------------------------------------
    // A window costs more to build than most tests spend with it. A test that
    // does not check how a window starts takes the program's shared one with
    // reuse(): built on first use over the default memory, and otherwise given
    // back hidden, on its first page, over the default memory, with the
    // Administrator signed in and no focus, drag, band or menu left.
    // `prepare` then writes through the window's observers, and the user signs
    // in last, as build() has it. Run putAside() in cleanup(): it keeps the
    // shared window for the next test and tears down any other; build() beside
    // it needs putAside() first, and tearDownAll() ends both.
    template <typename Prepare>
    void reuse(int userType, Prepare prepare)
    {
        putAside();
        if (m_sharedWindow) {
            api = std::move(m_sharedApi);
            window = std::move(m_sharedWindow);
            view = static_cast<SpeakerMatrixView*>(window->view(3));
            restoreShared();
        } else {
            build();
            m_shared = window.get();
            m_firstView = window->currentView();
        }
        prepare(*api);
        window->setUserType(userType);
        api->resetCounters();
    }
    void reuse(int userType = EditorWindow::Administrator)
    {
        reuse(userType, [](FakeMemAPI&) {});
    }
    void putAside()
    {
        if (window && window.get() == m_shared.data()) {
            m_sharedApi = std::move(api);
            m_sharedWindow = std::move(window);
            view = nullptr;
        }
        tearDown();
    }
    void tearDownAll()
    {
        putAside();
        m_sharedWindow.reset();
        m_sharedApi.reset();
    }

    QWindow* handle() const { return window->windowHandle(); }
    SpeakerMatrixInWidget* row(int i) const { return view->inWidgets()[i]; }

    QStringList letters() const
    {
        QStringList out;
        for (TextLabelController* label : view->outSpeakers())
            out << label->string();
        return out;
    }
    QStringList names() const
    {
        QStringList out;
        for (TextLabelController* label : view->outNames())
            out << label->string();
        return out;
    }

private:
    void restoreShared()
    {
        // Nothing a test left open or queued reaches the next one.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        window->hide();
        flushEvents();
        // Shown again, the window gives the focus as a new one does.
        if (QWidget* focus = window->focusWidget())
            focus->clearFocus();
        view->cancelMultiSelect();
        // The grid forgets the pointer as when it leaves; the bands go with it.
        MatrixController* grid = view->matrix();
        grid->cancelDragSelect();
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(grid, &leave);
        view->selectIn(-1, -1, 0);
        view->selectOut(-1, -1, 0);
        // A fresh window starts on an empty store, which reads as the Administrator.
        window->setUserType(EditorWindow::Administrator);
        restoreDefaults(*api);
        if (window->currentView() != m_firstView)
            selectView(m_firstView);
        // Leaving a page posts a left release to each of its buttons; one that
        // came during the next test's drag would end it.
        flushEvents();
    }
    static void flushEvents()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void selectView(int index)
    {
        using Select = void (EditorWindow::*)();
        static const Select select[EditorWindow::kViewCount] = {
            &EditorWindow::selectMainView,
            &EditorWindow::selectSubView,
            &EditorWindow::selectMonitorMatrixView,
            &EditorWindow::selectSpeakerMatrixView,
            &EditorWindow::selectSpeakerManagementView,
            &EditorWindow::selectPatchView,
            &EditorWindow::selectSettingsView,
            &EditorWindow::selectInformationView,
        };
        if (index >= 0 && index < EditorWindow::kViewCount)
            (window.get()->*select[index])();
    }

    // The shared window and its memory while no test holds them.
    std::unique_ptr<FakeMemAPI> m_sharedApi;
    std::unique_ptr<EditorWindow> m_sharedWindow;
    QPointer<EditorWindow> m_shared;
    int m_firstView = -1;
};

} // namespace smv
