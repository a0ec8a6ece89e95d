// Values arriving on a worker thread: the control only signals there and
// refreshes on the GUI thread; and bound controls can be created, rebound and
// destroyed while a worker keeps writing their parameters.
#include <QThread>
#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "Controls/ButtonGroupController.h"
#include "Controls/ColorPushButtonController.h"
#include "Controls/FaderController.h"
#include "Controls/IncDecButtonController.h"
#include "Controls/KnobController.h"
#include "Controls/MultiLineTextEditController.h"
#include "Controls/PullDownButtonController.h"
#include "Controls/PushButtonController.h"
#include "Controls/TabButtonController.h"
#include "Controls/TextEditController.h"
#include "Controls/TextLabelController.h"
#include "FakeMemAPI.h"
#include "TestWaits.h"

namespace {

// Where and how often a control refreshed (counted on the emitting thread).
struct Refreshes {
    // Incremented by every valueUpdated emission. It is atomic because the emission may run on
    // whichever thread emits it, while the test thread reads it.
    std::atomic<int> count{0};
    // The thread of the latest emission. Tests compare it with QThread::currentThread() to prove
    // the refresh ran on the GUI thread.
    std::atomic<QThread*> lastThread{nullptr};
};

// The lambda is connected with no context object, so Qt calls it directly on the emitting thread.
// The recorded thread is therefore the thread the control emitted on, not one chosen by a queued
// connection.
template <class T>
void watch(T* control, Refreshes* refreshes)
{
    QObject::connect(control, &T::valueUpdated, [refreshes] {
        refreshes->lastThread = QThread::currentThread();
        ++refreshes->count;
    });
}

} // namespace

class TestControllerThreads : public QObject {
    Q_OBJECT

private slots:
    // Each row names one control kind. All kinds are bound to the same switch item and instance,
    // and get the same worker write.
    void workerValueIsShownOnTheGuiThread_data();
    void workerValueIsShownOnTheGuiThread();
    void controlsComeAndGoWhileAWorkerWrites();
};

void TestControllerThreads::workerValueIsShownOnTheGuiThread_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("on/off button") << "PushButton";
    QTest::newRow("pull-down") << "PullDownButton";
    QTest::newRow("button group") << "ButtonGroup";
    // "TabButton" matches none of the named branches in the test body, so this row takes the final
    // else branch.
    QTest::newRow("tab button") << "TabButton";
    QTest::newRow("fader") << "Fader";
    QTest::newRow("knob") << "Knob";
    QTest::newRow("text label") << "TextLabel";
    QTest::newRow("text field") << "TextEdit";
    QTest::newRow("multi-line name") << "MultiLine";
}

namespace {

// Controls that show their value only by repainting: the refresh is what counts.
template <class T>
AbstractController* repaintingControl(std::unique_ptr<QWidget>& widget, Refreshes* refreshes,
                                      std::function<bool()>& shown)
{
    // The widget takes ownership through the unique_ptr. The returned raw pointer only aliases it.
    // For these kinds, "shown" means only that at least one refresh was counted.
    auto* control = new T;
    watch(control, refreshes);
    shown = [refreshes] { return refreshes->count > 0; };
    widget.reset(control);
    return control;
}

} // namespace

// A worker writes value 1 to switch instance 6. Until the GUI thread handles events, nothing may
// change. Then exactly one refresh must arrive on the GUI thread, with no reads off it and no
// write echoed back.
void TestControllerThreads::workerValueIsShownOnTheGuiThread()
{
    QFETCH(QString, kind);
    FakeMemAPI api;
    Refreshes refreshes;
    std::unique_ptr<QWidget> widget;
    AbstractController* control = nullptr;
    std::function<bool()> shown;

    if (kind == "PushButton") {
        auto* button = new PushButtonController;
        // Checkable, so the written value 1 can show as the checked state.
        button->setCheckable(true);
        watch(button, &refreshes);
        shown = [button] { return button->isChecked(); };
        widget.reset(button);
        control = button;
    } else if (kind == "PullDownButton") {
        auto* pullDown = new PullDownButtonController;
        // Index 1 of the list is "ON", so value 1 must show as that text.
        pullDown->setTextList({"OFF", "ON"});
        watch(pullDown, &refreshes);
        shown = [pullDown] { return pullDown->text() == "ON"; };
        widget.reset(pullDown);
        control = pullDown;
    } else if (kind == "ButtonGroup") {
        auto* group = new ButtonGroupController;
        // Two tab buttons as children of the group. Value 1 is expected to check the second one.
        // Pending events are handled before watching starts, so nothing they trigger is counted.
        new TabButtonController(group);
        auto* second = new TabButtonController(group);
        QCoreApplication::processEvents();
        watch(group, &refreshes);
        shown = [second] { return second->isChecked(); };
        widget.reset(group);
        control = group;
    } else if (kind == "Fader") {
        control = repaintingControl<FaderController>(widget, &refreshes, shown);
    } else if (kind == "Knob") {
        control = repaintingControl<KnobController>(widget, &refreshes, shown);
    } else if (kind == "TextLabel") {
        control = repaintingControl<TextLabelController>(widget, &refreshes, shown);
    } else if (kind == "TextEdit") {
        control = repaintingControl<TextEditController>(widget, &refreshes, shown);
    } else if (kind == "MultiLine") {
        control = repaintingControl<MultiLineTextEditController>(widget, &refreshes, shown);
    } else {
        auto* tab = new TabButtonController;
        watch(tab, &refreshes);
        // A tab shows its value only by repainting; the refresh is what counts.
        shown = [&refreshes] { return refreshes.count > 0; };
        widget.reset(tab);
        control = tab;
    }
    // Address and instance are set before the API is attached. Binding happens with both already
    // known.
    control->setAddress(FakeMemAPI::kSwitch);
    control->setAddressX(6);
    control->setMemAPI(&api);
    // Anything the binding itself emitted or read is cleared, so only the worker's write is
    // measured.
    refreshes.count = 0;
    api.resetCounters();

    // The join guarantees the write and its notification are complete. No event loop has run yet,
    // so anything the notification posted is still queued.
    std::thread worker([&api] { api.deviceWrite(FakeMemAPI::kSwitch, 6, 0, 1); });
    worker.join();

    // The worker only posted the refresh: nothing on the widget has changed yet.
    QCOMPARE(refreshes.count.load(), 0);
    QVERIFY(!shown());
    QCOMPARE(api.offThreadReads(), 0);

    // QTRY_COMPARE_WITH_TIMEOUT processes events while waiting. This is where the queued refresh
    // finally runs.
    QTRY_COMPARE_WITH_TIMEOUT(refreshes.count.load(), 1, kTestWait);
    QVERIFY(shown());
    QCOMPARE(refreshes.lastThread.load(), QThread::currentThread());
    QCOMPARE(api.offThreadReads(), 0);
    // Displaying a device value must not write it back to the API.
    QVERIFY(api.writes().empty());
}

// A stress run. A worker writes three items continuously while 400 pages of eleven bound controls
// are built, rebound and destroyed. Afterwards every registration must be gone and no read may
// have happened off the GUI thread.
void TestControllerThreads::controlsComeAndGoWhileAWorkerWrites()
{
    FakeMemAPI api;
    api.setYieldWhileNotifying(true);
    Refreshes refreshes;
    std::atomic<bool> stop{false};
    std::atomic<long> deviceWrites{0};

    // The item cycles every write, the instance (0..7) advances every three writes, and the value
    // cycles 0..3. For example, n = 10 writes kMode instance 3 with value 2.
    std::thread worker([&] {
        const int items[] = {FakeMemAPI::kSwitch, FakeMemAPI::kMode, FakeMemAPI::kLevel};
        for (unsigned n = 0; !stop; ++n) {
            api.deviceWrite(items[n % 3], int(n / 3 % 8), 0, int(n % 4));
            ++deviceWrites;
        }
    });

    for (int round = 0; round < 400; ++round) {
        auto page = std::make_unique<QWidget>();
        const int x = round % 8;

        // All controls are bound by item name string rather than by number, and all use the
        // round's instance (round % 8).
        auto* onOff = new PushButtonController(page.get());
        onOff->setCheckable(true);
        onOff->setAddressName("SMD_ITEM_UID_TestSwitch");
        watch(onOff, &refreshes);
        auto* colour = new ColorPushButtonController(page.get());
        colour->setAddressName("SMD_ITEM_UID_TestSwitch");
        auto* step = new IncDecButtonController(page.get());
        step->setAddressName("SMD_ITEM_UID_TestLevel");
        auto* pullDown = new PullDownButtonController(page.get());
        pullDown->setTextList({"A", "B", "C", "D"});
        pullDown->setAddressName("SMD_ITEM_UID_TestMode");
        auto* group = new ButtonGroupController(page.get());
        for (int i = 0; i < 4; ++i)
            new TabButtonController(group);
        group->setAddressName("SMD_ITEM_UID_TestMode");
        auto* tab = new TabButtonController(page.get());
        tab->setAddressName("SMD_ITEM_UID_TestSwitch");
        auto* fader = new FaderController(page.get());
        fader->setAddressName("SMD_ITEM_UID_TestLevel");
        auto* knob = new KnobController(page.get());
        knob->setAddressName("SMD_ITEM_UID_TestLevel");
        auto* label = new TextLabelController(page.get());
        label->setAddressName("SMD_ITEM_UID_TestMode");
        auto* field = new TextEditController(page.get());
        field->setAddressName("SMD_ITEM_UID_TestLevel");
        auto* name = new MultiLineTextEditController(page.get());
        name->setAddressName("SMD_ITEM_UID_TestMode");

        // Instance first, then the API, for each control, in the same order as the single-control
        // test.
        for (AbstractController* c : std::initializer_list<AbstractController*>{
                 onOff, colour, step, pullDown, group, tab, fader, knob, label, field, name}) {
            c->setAddressX(x);
            c->setMemAPI(&api);
        }
        QCoreApplication::processEvents();

        // Rebind some under fire, then let a few queued refreshes through.
        onOff->setAddressX((x + 1) % 8);
        group->setAddressX((x + 3) % 8);
        pullDown->setAddressName("SMD_ITEM_UID_TestLevel");
        if (round % 3 == 0)
            QCoreApplication::processEvents();
        // Half the pages die with refreshes still queued for them.
        if (round % 2 == 0)
            page.reset();
        else
            page.release()->deleteLater();
    }
    stop = true;
    worker.join();
    // Runs the pending deferred deletes, so every page is destroyed before registrations are
    // counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();

    // Every control of every page unregistered on destruction.
    QCOMPARE(api.registrationCount(), 0);
    // Both counters prove the run actually overlapped: the worker wrote, and the controls
    // refreshed.
    QVERIFY(deviceWrites > 0);
    QVERIFY(refreshes.count > 0);
    // Worker threads only signalled; every read ran on the GUI thread.
    QCOMPARE(api.offThreadReads(), 0);
}

QTEST_MAIN(TestControllerThreads)
#include "tst_ControllerThreads.moc"
