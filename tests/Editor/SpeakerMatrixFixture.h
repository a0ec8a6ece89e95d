// The speaker matrix view as the main window builds it, over the fake
// parameter API with the items the view and its rows use shaped as the real
// table shapes them, so every write the view makes is logged and no rule of
// the engine moves a value the test set.
#pragma once

#include <QtTest>

#include <memory>
#include <string>

#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "Controls/TextLabelController.h"
#include "FakeMemAPI.h"
#include "Views/SpeakerMatrixInWidget.h"
#include "Views/SpeakerMatrixView.h"

namespace smv {

enum : int {
    kTalkbackLink = 59,
    kTalkbackDestination = 69,
    kSetFormat = 123,
    kSetProcess = 124,
    kType = 126,
    kTrim = 127,
    kChangeToIir = 128,
    kMethod = 129,
    kFilterType = 130,
    kLfeFilterType = 131,
    kTemporaryIir = 132,
    kLpfFrequency = 133,
    kHpfSlope = 134,
    kLpfSlope = 135,
    kCrosspoint = 136,
    kOutLabel = 137,
    kSource = 157,
    kSampleRate = 177,
};

// Routing codes.
enum : int { kFirstDante = 25, kFirstStripOut = 89, kPflBus = 105, kOscillator = 180 };

inline void defineSpeakerMatrixItems(FakeMemAPI& api)
{
    using It = FakeMemAPI::Item;
    auto uid = [](const char* name) { return std::string("SMD_ITEM_UID_") + name; };
    api.defineItem(kTalkbackLink, It{uid("ComProcTbSpfLink"), 0, 1, 0, 1, 1});
    api.defineItem(kTalkbackDestination, It{uid("ComProcTbDestOnForGui"), 0, 1, 0, 1, 8});
    api.defineItem(kSetFormat, It{uid("SpProcFormat"), 0, 32, 0, 1, 4});
    api.defineItem(kSetProcess, It{uid("SpProcProcess"), 0, 1, 1, 1, 4});
    api.defineItem(kType, It{uid("SpProcMtrxInType"), 0, 2, 0, 1, 32});
    api.defineItem(kTrim, It{uid("SpProcMtrxInTrim"), -120, 120, 0, 1, 32});
    for (int item = kChangeToIir; item <= kLpfSlope; ++item)
        api.defineItem(item, It{"SMD_ITEM_UID_SpProcFilter" + std::to_string(item), 0, 3, 0, 1,
                                item == kTemporaryIir ? 1 : 32});
    api.defineItem(kCrosspoint, It{uid("SpProcMtrxInMtrxInPatch"), 0, 1, 0, 32, 32});
    api.defineItem(kOutLabel, It{uid("SpProcMtrxOutLabel"), 0, 0, 0, 17, 32, true});
    api.defineItem(kSource, It{uid("SpProcMtrxInInPatch"), 0, 218, 0, 1, 32});
    api.defineItem(kSampleRate, It{uid("DevFsInfo"), 0, 5, 1, 1, 1});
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
        if (!QTest::qWaitForWindowActive(window.get()))
            return false;
        window->selectSpeakerMatrixView();
        return view->isVisible();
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
};

} // namespace smv
