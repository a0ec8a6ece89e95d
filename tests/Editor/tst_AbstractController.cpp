// The binding every parameter-bound control shares: one observer registration
// that follows every change of name, number, x, y and API; reads with their
// local fallbacks; the one write funnel; and binding from a Designer form.
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>
#include <typeinfo>

#include "Controls/ButtonGroupController.h"
#include "Controls/ColorPushButtonController.h"
#include "Controls/IncDecButtonController.h"
#include "Controls/PullDownButtonController.h"
#include "Controls/PushButtonController.h"
#include "Controls/TabButtonController.h"
#include "FakeMemAPI.h"
#include "ui_ControllerTestForm.h"

namespace {

// The fake API resolves these names to its kSwitch, kMode and kLevel items, and item numbers back
// to these names.
const QString kSwitchUid = "SMD_ITEM_UID_TestSwitch";
const QString kModeUid = "SMD_ITEM_UID_TestMode";
const QString kLevelUid = "SMD_ITEM_UID_TestLevel";

// One of each concrete control, seen both as a widget and as a controller.
struct Control {
    // Owns the control. binding is the same object seen through its AbstractController base and
    // owns nothing, so it dangles once widget is reset.
    std::unique_ptr<QWidget> widget;
    AbstractController* binding = nullptr;
    // The typeid name of the concrete class. The destructor test compares it with the observer
    // type the fake recorded when the observer was removed.
    const char* typeName = nullptr;
};

template <class T>
Control make()
{
    // A single allocation serves as both the widget and the controller, so T must derive from
    // QWidget and from AbstractController.
    auto* control = new T;
    return Control{std::unique_ptr<QWidget>(control), control, typeid(T).name()};
}

Control makeControl(const QString& kind)
{
    if (kind == "PushButton")
        return make<PushButtonController>();
    if (kind == "ColorPushButton")
        return make<ColorPushButtonController>();
    if (kind == "IncDecButton")
        return make<IncDecButtonController>();
    if (kind == "PullDownButton")
        return make<PullDownButtonController>();
    if (kind == "ButtonGroup")
        return make<ButtonGroupController>();
    // Any kind not matched above, including "TabButton", yields a tab button.
    return make<TabButtonController>();
}

// The rows used by both the binding test and the destructor test, one per concrete control.
const QStringList kKinds{"PushButton", "ColorPushButton", "IncDecButton",
                         "PullDownButton", "ButtonGroup", "TabButton"};

} // namespace

class TestAbstractController : public QObject {
    Q_OBJECT

private slots:
    void bindingWaitsForTheApi_data();
    void bindingWaitsForTheApi();
    void everyRebindMovesTheOneRegistration();
    void repeatingTheBindingDoesNothing();
    void emptyNameUnbinds();
    void unknownNameStaysUnboundWithDebugLine();
    void renameWithoutApiBindsTheNewName();
    void bindingByNumber();
    void setValue_data();
    void setValue();
    void setString();
    void stringItemHasNoNumber();
    void localRange_data();
    void localRange();
    void destructorUnregistersBeforeTheControlDies_data();
    void destructorUnregistersBeforeTheControlDies();
    void formBindsThroughProperties();
};

void TestAbstractController::bindingWaitsForTheApi_data()
{
    QTest::addColumn<QString>("kind");
    for (const QString& kind : kKinds)
        QTest::newRow(qPrintable(kind)) << kind;
}

void TestAbstractController::bindingWaitsForTheApi()
{
    QFETCH(QString, kind);
    FakeMemAPI api;
    Control c = makeControl(kind);
    QSignalSpy refreshed(c.widget.get(), SIGNAL(valueUpdated()));

    // The setters are called in mixed order and before any API exists. The address stays -1 and no
    // lookup is made; the name is resolved only once setMemAPI supplies an API.
    c.binding->setAddressY(2);
    c.binding->setAddressName(kModeUid);
    c.binding->setAddressX(3);
    QCOMPARE(c.binding->address(), -1);
    QCOMPARE(api.calls("getAddress"), 0);
    // Whatever the setters emitted before binding is not counted.
    refreshed.clear();

    // Binding resolves the name, registers exactly one observer, and refreshes the control once.
    c.binding->setMemAPI(&api);
    QCOMPARE(c.binding->address(), int(FakeMemAPI::kMode));
    QCOMPARE(api.calls("addObserver"), 1);
    QCOMPARE(api.registrationCount(c.binding), 1);
    QCOMPARE(refreshed.count(), 1);

    // The item has 4 elements: a change reaches the observer once per element,
    // and only the call for its own y refreshes.
    refreshed.clear();
    api.deviceWrite(FakeMemAPI::kMode, 3, 2, 1);
    QCOMPARE(refreshed.count(), 1);
    // Wrong y, wrong x, and wrong item: none of these three direct calls may refresh.
    c.binding->updateValue(FakeMemAPI::kMode, 3, 1);
    c.binding->updateValue(FakeMemAPI::kMode, 4, 2);
    c.binding->updateValue(FakeMemAPI::kLevel, 3, 2);
    QCOMPARE(refreshed.count(), 1);
    // Element x = 4 belongs to another registration key, so this write never reaches the control.
    api.deviceWrite(FakeMemAPI::kMode, 4, 2, 1);
    QCOMPARE(refreshed.count(), 1);
}

void TestAbstractController::everyRebindMovesTheOneRegistration()
{
    FakeMemAPI api;
    FakeMemAPI otherApi;
    PushButtonController button;
    QSignalSpy refreshed(&button, SIGNAL(valueUpdated()));
    button.setAddressName(kModeUid);
    button.setMemAPI(&api);

    struct Step {
        const char* name;
        std::function<void()> rebind;
        FakeMemAPI* api;
        int address, x, y;
    };
    // Each row changes one part of the binding and gives the item, x and y expected afterwards.
    const std::vector<Step> steps{
        {"addressX", [&] { button.setAddressX(5); }, &api, FakeMemAPI::kMode, 5, 0},
        {"addressY", [&] { button.setAddressY(1); }, &api, FakeMemAPI::kMode, 5, 1},
        {"addressName", [&] { button.setAddressName(kLevelUid); }, &api, FakeMemAPI::kLevel, 5, 0},
        {"address", [&] { button.setAddress(FakeMemAPI::kSwitch); }, &api, FakeMemAPI::kSwitch, 5, 0},
        {"memAPI", [&] { button.setMemAPI(&otherApi); }, &otherApi, FakeMemAPI::kSwitch, 5, 0},
    };
    // These start from the first binding at kMode, x 0, y 0, and each pass moves them to the row
    // just checked.
    int oldAddress = FakeMemAPI::kMode, oldX = 0, oldY = 0;
    FakeMemAPI* oldApi = &api;
    for (const Step& step : steps) {
        // kSwitch's y range is 0 only; the rows keep y 0 once they reach it.
        if (step.address != FakeMemAPI::kMode)
            button.setAddressY(0);
        step.rebind();
        // After every rebind, exactly one registration exists on the current API. When the API
        // itself changed, none may remain on the old one.
        QVERIFY2(step.api->registrationCount(&button) == 1, step.name);
        if (oldApi != step.api)
            QVERIFY2(oldApi->registrationCount(&button) == 0, step.name);
        QCOMPARE(button.address(), step.address);

        refreshed.clear();
        // The write flips the stored value between 0 and 1, so it always differs from what is
        // stored. If only y changed, as in the addressY row, API, item and x still match the live
        // registration, so a device write would reach it. Instead, updateValue is called with the
        // old y, e.g. (kMode, 5, 0) while the control sits at y 1, and it must stay silent.
        if (oldApi != step.api || oldAddress != step.address || oldX != step.x)
            oldApi->deviceWrite(oldAddress, oldX, oldY, oldApi->stored(oldAddress, oldX, oldY) == 0 ? 1 : 0);
        else
            button.updateValue(oldAddress, oldX, oldY); // same registration key, other element
        QVERIFY2(refreshed.isEmpty(), step.name);
        step.api->deviceWrite(step.address, step.x, step.y, step.api->stored(step.address, step.x, step.y) == 0 ? 1 : 0);
        // A write to the new element must refresh exactly once.
        QVERIFY2(refreshed.count() == 1, step.name);

        oldAddress = step.address;
        oldX = step.x;
        oldY = step.y;
        oldApi = step.api;
    }
}

void TestAbstractController::repeatingTheBindingDoesNothing()
{
    FakeMemAPI api;
    PushButtonController button;
    button.setAddressName(kModeUid);
    button.setAddressX(1);
    button.setAddressY(2);
    button.setMemAPI(&api);
    // The spy and the counters start only after the first binding, so only the repeated setters
    // are measured.
    QSignalSpy refreshed(&button, SIGNAL(valueUpdated()));
    api.resetCounters();

    button.setMemAPI(&api);
    button.setAddressName(kModeUid);
    button.setAddress(FakeMemAPI::kMode);
    button.setAddressX(1);
    button.setAddressY(2);

    // Setting the same API, name, number, x and y again removes no registration, adds none, and
    // emits no refresh.
    QCOMPARE(api.calls("addObserver"), 0);
    QCOMPARE(api.calls("removeObserver"), 0);
    QCOMPARE(refreshed.count(), 0);
}

void TestAbstractController::emptyNameUnbinds()
{
    FakeMemAPI api;
    PushButtonController button;
    button.setAddressName(kModeUid);
    button.setMemAPI(&api);

    // An empty name clears the address to -1 and drops the registration held on the API.
    button.setAddressName(QString());
    QCOMPARE(button.address(), -1);
    QVERIFY(!button.isBound());
    QCOMPARE(api.registrationCount(), 0);
}

void TestAbstractController::unknownNameStaysUnboundWithDebugLine()
{
    FakeMemAPI api;
    ButtonGroupController control;
    control.setAddressName("SMD_ITEM_UID_Nothing");
    // The lookup happens when the API arrives, so the expected debug line must be announced before
    // setMemAPI.
    QTest::ignoreMessage(QtDebugMsg, "AbstractController unknown address name 'SMD_ITEM_UID_Nothing'");
    control.setMemAPI(&api);
    QCOMPARE(control.address(), -1);
    QCOMPARE(api.registrationCount(), 0);

    // It keeps working on its local values.
    QVERIFY(control.setValue(42));
    // An unresolved control stores 42 inside its local range, and no write reaches the API.
    QCOMPARE(control.value(), 42);
    QVERIFY(api.writes().empty());

    // An API is already set, so renaming resolves at once and logs again.
    QTest::ignoreMessage(QtDebugMsg, "AbstractController unknown address name 'SMD_ITEM_UID_Other'");
    control.setAddressName("SMD_ITEM_UID_Other");
    QCOMPARE(control.address(), -1);
}

void TestAbstractController::renameWithoutApiBindsTheNewName()
{
    FakeMemAPI api;
    PushButtonController button;
    button.setAddressName(kModeUid);
    button.setMemAPI(&api);
    QCOMPARE(button.address(), int(FakeMemAPI::kMode));

    // Detaching drops the registration. The new name is stored without a lookup and bound when the
    // API returns.
    button.setMemAPI(nullptr);
    button.setAddressName(kLevelUid);
    button.setMemAPI(&api);

    QCOMPARE(button.address(), int(FakeMemAPI::kLevel));
    QCOMPARE(api.registrationCount(), 1);
    QSignalSpy refreshed(&button, SIGNAL(valueUpdated()));
    // The old item no longer refreshes the control; only the new one does.
    api.deviceWrite(FakeMemAPI::kMode, 0, 0, 2);
    QCOMPARE(refreshed.count(), 0);
    api.deviceWrite(FakeMemAPI::kLevel, 0, 0, 2);
    QCOMPARE(refreshed.count(), 1);
}

void TestAbstractController::bindingByNumber()
{
    FakeMemAPI api;
    PushButtonController withApi;
    withApi.setMemAPI(&api);
    // With an API present, a number is turned back into its name.
    withApi.setAddress(FakeMemAPI::kLevel);
    QCOMPARE(withApi.addressName(), kLevelUid);
    QCOMPARE(api.registrationCount(&withApi), 1);

    PushButtonController withoutApi;
    withoutApi.setAddressName(kModeUid);
    // Without an API, the number cannot be named. The earlier name is cleared and the number is
    // kept, then registered once the API is set.
    withoutApi.setAddress(FakeMemAPI::kLevel);
    QCOMPARE(withoutApi.addressName(), QString());
    withoutApi.setMemAPI(&api);
    QCOMPARE(withoutApi.address(), int(FakeMemAPI::kLevel));
    QCOMPARE(api.registrationCount(&withoutApi), 1);
}

void TestAbstractController::setValue_data()
{
    // bound means an API is given. failRead and refuseWrite are faults injected into the fake.
    // apiWrites counts writes that reach the API, and shown is value() afterwards.
    QTest::addColumn<bool>("bound");
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("failRead");
    QTest::addColumn<bool>("refuseWrite");
    QTest::addColumn<int>("request");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("apiWrites");
    QTest::addColumn<int>("shown");

    // Stored values start at the item's default (0).
    QTest::newRow("current value writes nothing") << true << int(FakeMemAPI::kLevel) << false << false << 0 << true << 0 << 0;
    QTest::newRow("new value is written") << true << int(FakeMemAPI::kLevel) << false << false << 7 << true << 1 << 7;
    // The fake clamps 500 to the level item's maximum of 100. The row "failed read works locally"
    // reaches the same 100 through the local range instead, with no write at all.
    QTest::newRow("api clamps into the item") << true << int(FakeMemAPI::kLevel) << false << false << 500 << true << 1 << 100;
    QTest::newRow("read-only refused") << true << int(FakeMemAPI::kMeter) << false << false << 5 << false << 0 << 0;
    QTest::newRow("string item refused") << true << int(FakeMemAPI::kName) << false << false << 5 << false << 0 << 0;
    QTest::newRow("failed read works locally") << true << int(FakeMemAPI::kLevel) << true << false << 500 << true << 0 << 100;
    QTest::newRow("refused write reported") << true << int(FakeMemAPI::kLevel) << false << true << 7 << false << 1 << 0;
    QTest::newRow("unbound clamps to local max") << false << int(FakeMemAPI::kLevel) << false << false << 200 << true << 0 << 100;
    QTest::newRow("unbound clamps to local min") << false << int(FakeMemAPI::kLevel) << false << false << -5 << true << 0 << 0;
}

void TestAbstractController::setValue()
{
    QFETCH(bool, bound);
    QFETCH(int, item);
    QFETCH(bool, failRead);
    QFETCH(bool, refuseWrite);
    QFETCH(int, request);
    QFETCH(bool, result);
    QFETCH(int, apiWrites);
    QFETCH(int, shown);

    FakeMemAPI api;
    api.setFailReads(item, failRead);
    api.setRefuseWrites(item, refuseWrite);
    // A group without buttons keeps the base's local range 0..100.
    ButtonGroupController control;
    // The number is set before any API. In unbound rows it is never resolved, so the local range
    // 0..100 applies.
    control.setAddress(item);
    if (bound)
        control.setMemAPI(&api);
    QSignalSpy refreshed(&control, SIGNAL(valueUpdated()));

    QCOMPARE(control.setValue(request), result);
    QCOMPARE(int(api.writes().size()), apiWrites);
    QCOMPARE(control.value(), shown);
    // A write the API refuses still emits one refresh, and the value stays 0. A rejection before
    // any write, such as read-only or a string item, emits none.
    if (!result)
        QCOMPARE(refreshed.count(), refuseWrite ? 1 : 0);
}

void TestAbstractController::setString()
{
    FakeMemAPI api;
    PushButtonController name;
    name.setAddress(FakeMemAPI::kName);
    name.setMemAPI(&api);
    // "VOX" fits the name item. The longer text is rejected and the stored "VOX" is kept.
    QVERIFY(name.setString("VOX"));
    QCOMPARE(name.string(), QString("VOX"));
    QVERIFY(!name.setString("MUCH TOO LONG"));
    QCOMPARE(name.string(), QString("VOX"));

    PushButtonController number;
    number.setAddress(FakeMemAPI::kLevel);
    number.setMemAPI(&api);
    // On a numeric item the text is parsed, so "12" becomes value 12.
    QVERIFY(number.setString("12"));
    QCOMPARE(number.value(), 12);

    PushButtonController meter;
    meter.setAddress(FakeMemAPI::kMeter);
    meter.setMemAPI(&api);
    api.resetCounters();
    // A read-only item is rejected without calling the API's setString.
    QVERIFY(!meter.setString("5"));
    QCOMPARE(api.calls("setString"), 0);

    PushButtonController unbound;
    QSignalSpy refreshed(&unbound, SIGNAL(valueUpdated()));
    QVERIFY(unbound.setString("A"));
    QVERIFY(unbound.setString("A"));
    QCOMPARE(unbound.string(), QString("A"));
    // An unbound control keeps the string locally. Setting the same text twice refreshes only
    // once.
    QCOMPARE(refreshed.count(), 1);
}

void TestAbstractController::stringItemHasNoNumber()
{
    FakeMemAPI api;
    PushButtonController name;
    name.setAddress(FakeMemAPI::kName);
    name.setMemAPI(&api);
    bool ok = true;
    // A string item has no number. value and maximumValue return 0 and clear ok.
    QCOMPARE(name.value(&ok), 0);
    QVERIFY(!ok);
    ok = true;
    QCOMPARE(name.maximumValue(&ok), 0);
    QVERIFY(!ok);

    PushButtonController mode;
    mode.setAddress(FakeMemAPI::kMode);
    mode.setMemAPI(&api);
    // A numeric item takes its range, 0..3 here, from the API.
    QCOMPARE(mode.minimumValue(), 0);
    QCOMPARE(mode.maximumValue(), 3);
}

void TestAbstractController::localRange_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("argument");
    QTest::addColumn<int>("startValue");
    QTest::addColumn<QVector<int>>("expected"); // minimum, maximum, default, value
    QTest::addColumn<bool>("refreshes");

    // Start: range 0..100, default 40 (set first), value as given.
    QTest::newRow("min below value") << "min" << 10 << 50 << QVector<int>{10, 100, 40, 50} << false;
    // The minimum rises to 60 past default 40 and value 50, so both are lifted to 60 and the
    // control refreshes once. A minimum of 150 is above the maximum of 100, so all four values
    // collapse to 150.
    QTest::newRow("min above default lifts default and value") << "min" << 60 << 50 << QVector<int>{60, 100, 60, 60} << true;
    QTest::newRow("min above max collapses range") << "min" << 150 << 50 << QVector<int>{150, 150, 150, 150} << true;
    QTest::newRow("max above value") << "max" << 80 << 50 << QVector<int>{0, 80, 40, 50} << false;
    QTest::newRow("max below default lowers default and value") << "max" << 30 << 50 << QVector<int>{0, 30, 30, 30} << true;
    QTest::newRow("max below min collapses range") << "max" << -10 << 50 << QVector<int>{-10, -10, -10, -10} << true;
    // A default of 300 is clamped to the maximum of 100. The value of 50 is left alone, so there
    // is no refresh.
    QTest::newRow("default clamped into range") << "default" << 300 << 50 << QVector<int>{0, 100, 100, 50} << false;
}

void TestAbstractController::localRange()
{
    QFETCH(QString, operation);
    QFETCH(int, argument);
    QFETCH(int, startValue);
    QFETCH(QVector<int>, expected);
    QFETCH(bool, refreshes);

    ButtonGroupController control;
    control.setDefaultValue(40);
    control.setValue(startValue);
    // The spy is made after setup, so only the operation under test is counted.
    QSignalSpy refreshed(&control, SIGNAL(valueUpdated()));
    if (operation == "min")
        control.setMinimumValue(argument);
    else if (operation == "max")
        control.setMaximumValue(argument);
    else
        control.setDefaultValue(argument);

    QCOMPARE(control.minimumValue(), expected[0]);
    QCOMPARE(control.maximumValue(), expected[1]);
    QCOMPARE(control.defaultValue(), expected[2]);
    QCOMPARE(control.value(), expected[3]);
    QCOMPARE(refreshed.count(), refreshes ? 1 : 0);
}

void TestAbstractController::destructorUnregistersBeforeTheControlDies_data()
{
    bindingWaitsForTheApi_data();
}

void TestAbstractController::destructorUnregistersBeforeTheControlDies()
{
    QFETCH(QString, kind);
    FakeMemAPI api;
    Control c = makeControl(kind);
    c.binding->setAddressName(kSwitchUid);
    c.binding->setMemAPI(&api);
    // Counters are cleared so only the removal caused by destruction is seen.
    api.resetCounters();

    // Destroying the owning widget destroys the controller too.
    c.widget.reset();

    QCOMPARE(api.registrationCount(), 0);
    // Seen from the API the observer was still the whole concrete control, so a
    // worker call racing with the destructor could not have reached a dying one.
    const std::vector<std::string> types = api.removedObserverTypes();
    QCOMPARE(int(types.size()), 1);
    // Exactly one removal is recorded, and the observer's type at that moment is the concrete
    // class made by makeControl.
    QCOMPARE(QString::fromStdString(types[0]), QString(c.typeName));
}

void TestAbstractController::formBindsThroughProperties()
{
    FakeMemAPI api;
    QWidget page;
    Ui::ControllerTestForm ui;
    ui.setupUi(&page);
    QCoreApplication::processEvents(); // the group registers its buttons

    // Direction, text list, y, second text and button count all come from properties set in the
    // form.
    QCOMPARE(ui.m_pLevel1Down->direction(), IncDecButtonController::Decrement);
    QCOMPARE(ui.m_pMode1Select->textList().size(), 4);
    QCOMPARE(ui.m_pMode1Select->addressY(), 1);
    QCOMPARE(ui.m_pMode2Low->text2(), QString("CUT"));
    QCOMPARE(ui.m_pMode2Group->buttonCount(), 4);
    // The form alone registers nothing; binding waits for an API.
    QCOMPARE(api.registrationCount(), 0);

    // What the main window does: hand the API to every bound control in the tree.
    int controls = 0;
    for (QWidget* widget : page.findChildren<QWidget*>()) {
        if (auto* control = dynamic_cast<AbstractController*>(widget)) {
            control->setMemAPI(&api);
            ++controls;
        }
    }
    // Eight controls receive the API, but only those with an address name register.
    QCOMPARE(controls, 8);
    QCOMPARE(api.registrationCount(), 4); // the four with an address name

    // x counts from 0, so writing x = 2 checks the third switch.
    api.deviceWrite(FakeMemAPI::kSwitch, 2, 0, 1);
    QVERIFY(ui.m_pSwitch3On->isChecked());
    api.deviceWrite(FakeMemAPI::kMode, 0, 1, 2);
    // Value 2 picks the third entry, "MID", from the four-entry text list.
    QCOMPARE(ui.m_pMode1Select->text(), QString("MID"));
    api.deviceWrite(FakeMemAPI::kMode, 1, 0, 3);
    // Value 3 on element x 1 checks the High button of the second group.
    QVERIFY(ui.m_pMode2High->isChecked());
}

QTEST_MAIN(TestAbstractController)
#include "tst_AbstractController.moc"
