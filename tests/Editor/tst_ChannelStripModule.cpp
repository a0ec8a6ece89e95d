// The channel module base: the module and output-patch registrations (made and
// removed one for one, in order, per channel), the module label colours in
// every colour group, and which cough indicator pair shows.
#include <QLabel>
#include <QtTest>

#include "ChannelTestSupport.h"
#include "ParameterMemory/SmdItems.h"
#include "Views/AbstractChStripModule.h"

namespace {

// Test double of the module base: the using declarations make two protected setters callable from
// the tests, and the empty updateValue means value notifications from the fake memory do nothing
// here, so the label and cough updates run only when a test calls them.
class Module : public AbstractChStripModule {
public:
    // No parent widget; the module reads and registers only through the memory interface it is
    // given.
    explicit Module(IMemAPI* api) : AbstractChStripModule(nullptr, api) {}
    using AbstractChStripModule::setCurrentChannel;
    using AbstractChStripModule::setShowCoughIcons;
    void updateValue(int, int, int) override {}
};

// Builds an expected call list, one entry per (item, y) pair in the order listed, all with the
// given kind and the same x. For example, {{SMD_ChProcInEqType, 2}} with x 3 gives {kind,
// SMD_ChProcInEqType, 3, 2}.
std::vector<ApiCall> registrations(ApiCall::Kind kind, std::initializer_list<std::pair<int, int>> itemsAndYs, int x)
{
    std::vector<ApiCall> out;
    for (const auto& [item, y] : itemsAndYs)
        out.push_back({kind, item, x, y});
    return out;
}

// One entry per port of an item, x running from 0 to count - 1 with y 0; a count of 8 gives x 0 to
// 7.
std::vector<ApiCall> ports(ApiCall::Kind kind, int item, int count)
{
    std::vector<ApiCall> out;
    for (int x = 0; x < count; ++x)
        out.push_back({kind, item, x, 0});
    return out;
}

// Joins the lists in the order given, because describe compares whole sequences and the order of
// calls is part of what is checked.
std::vector<ApiCall> concat(std::initializer_list<std::vector<ApiCall>> parts)
{
    std::vector<ApiCall> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Reads the text colour of one colour group, so each group can be checked on its own.
QColor textColor(const QWidget& label, QPalette::ColorGroup group)
{
    return label.palette().color(group, QPalette::WindowText);
}

}  // namespace

class TestChannelStripModule : public QObject {
    Q_OBJECT

private slots:
    void moduleObservers();
    void outputPatchObservers();
    void labelColors_data();
    void labelColors();
    void coughIcons_data();
    void coughIcons();
};

// Registering on channel 3 gives nine adds: the five on/off switches, then four EqType entries
// with y 0 to 3. Removal is not the exact reverse: the EqType block goes first, in ascending y,
// and then the switches in the order they were added.
void TestChannelStripModule::moduleObservers()
{
    CallLog<FakeMemAPI> api;
    defineChannelItems(api);
    Module module(&api);
    // Constructing the module must not reach the memory interface at all.
    QVERIFY(api.calls.empty());  // the base registers nothing by itself

    module.setCurrentChannel(3);
    module.setModuleObservers(true);
    const auto added = registrations(ApiCall::Add,
                                     {{SMD_ChProcInEqOn, 0},
                                      {SMD_ChProcInCompOn, 0},
                                      {SMD_ChProcInInsertOn, 0},
                                      {SMD_ChProcInFilterHpfOn, 0},
                                      {SMD_ChProcInFilterLpfOn, 0},
                                      {SMD_ChProcInEqType, 0},
                                      {SMD_ChProcInEqType, 1},
                                      {SMD_ChProcInEqType, 2},
                                      {SMD_ChProcInEqType, 3}},
                                     3);
    QCOMPARE(describe(api.calls), describe(added));
    // Nine is the number of adds, so every registration is recorded against this module and not
    // against some other observer.
    QCOMPARE(api.registrationCount(&module), 9);

    api.calls.clear();
    module.setModuleObservers(false);
    const auto removed = registrations(ApiCall::Remove,
                                       {{SMD_ChProcInEqType, 0},
                                        {SMD_ChProcInEqType, 1},
                                        {SMD_ChProcInEqType, 2},
                                        {SMD_ChProcInEqType, 3},
                                        {SMD_ChProcInEqOn, 0},
                                        {SMD_ChProcInCompOn, 0},
                                        {SMD_ChProcInInsertOn, 0},
                                        {SMD_ChProcInFilterHpfOn, 0},
                                        {SMD_ChProcInFilterLpfOn, 0}},
                                       3);
    QCOMPARE(describe(api.calls), describe(removed));
    // A count of zero after removal shows that each add was paired with exactly one remove.
    QCOMPARE(api.registrationCount(), 0);

    // No channel, no registrations.
    api.calls.clear();
    // Channel -1 means no channel, and then neither switching on nor switching off should produce
    // any call.
    module.setCurrentChannel(-1);
    module.setModuleObservers(true);
    module.setModuleObservers(false);
    QVERIFY(api.calls.empty());
}

// The three port blocks give 64 + 8 + 16 = 88 registrations, and x is the port number, not channel
// 5. Removal reverses the order of the blocks (AES, analog, Dante) but keeps x ascending inside
// each block.
void TestChannelStripModule::outputPatchObservers()
{
    CallLog<FakeMemAPI> api;
    defineChannelItems(api);
    Module module(&api);
    module.setCurrentChannel(5);  // the ports do not depend on the channel

    module.setOutputPatchObservers(true);
    QCOMPARE(describe(api.calls), describe(concat({ports(ApiCall::Add, SMD_OutPatchDanteOutPatch, 64),
                                                    ports(ApiCall::Add, SMD_OutPatchAnalogOutPatch, 8),
                                                    ports(ApiCall::Add, SMD_OutPatchAesOutPatch, 16)})));
    QCOMPARE(api.registrationCount(&module), 88);

    api.calls.clear();
    module.setOutputPatchObservers(false);
    QCOMPARE(describe(api.calls), describe(concat({ports(ApiCall::Remove, SMD_OutPatchAesOutPatch, 16),
                                                    ports(ApiCall::Remove, SMD_OutPatchAnalogOutPatch, 8),
                                                    ports(ApiCall::Remove, SMD_OutPatchDanteOutPatch, 64)})));
    QCOMPARE(api.registrationCount(), 0);
}

// The FILTER label lights if either HPF or LPF is on. Each of the other labels follows a single
// switch.
void TestChannelStripModule::labelColors_data()
{
    QTest::addColumn<int>("hpf");
    QTest::addColumn<int>("lpf");
    QTest::addColumn<int>("eq");
    QTest::addColumn<int>("comp");
    QTest::addColumn<int>("insert");
    QTest::addColumn<QStringList>("expected");  // FILTER, EQ, COMP, INSERT
    const QString off = QStringLiteral("#999999");
    QTest::newRow("all off") << 0 << 0 << 0 << 0 << 0 << QStringList{off, off, off, off};
    QTest::newRow("HPF only") << 1 << 0 << 0 << 0 << 0 << QStringList{QStringLiteral("#55ff7f"), off, off, off};
    QTest::newRow("LPF only") << 0 << 1 << 0 << 0 << 0 << QStringList{QStringLiteral("#55ff7f"), off, off, off};
    QTest::newRow("both filters") << 1 << 1 << 0 << 0 << 0 << QStringList{QStringLiteral("#55ff7f"), off, off, off};
    QTest::newRow("EQ") << 0 << 0 << 1 << 0 << 0 << QStringList{off, QStringLiteral("#3399ff"), off, off};
    QTest::newRow("COMP") << 0 << 0 << 0 << 1 << 0 << QStringList{off, off, QStringLiteral("#ff9900"), off};
    QTest::newRow("INSERT") << 0 << 0 << 0 << 0 << 1 << QStringList{off, off, off, QStringLiteral("#c463f5")};
}

// Channel 2 carries the values under test. Channel 3 holds 1 - value for every switch, so a label
// that reads the wrong channel shows the opposite colour and the comparison fails.
void TestChannelStripModule::labelColors()
{
    QFETCH(int, hpf);
    QFETCH(int, lpf);
    QFETCH(int, eq);
    QFETCH(int, comp);
    QFETCH(int, insert);
    QFETCH(QStringList, expected);
    FakeMemAPI api;
    defineChannelItems(api);
    Module module(&api);
    module.setCurrentChannel(2);
    // The same switches on another channel must not count; the opposite state
    // there shows a read from the wrong channel.
    const int items[] = {SMD_ChProcInFilterHpfOn, SMD_ChProcInFilterLpfOn, SMD_ChProcInEqOn, SMD_ChProcInCompOn,
                         SMD_ChProcInInsertOn};
    const int values[] = {hpf, lpf, eq, comp, insert};
    for (int i = 0; i < 5; ++i) {
        api.deviceWrite(items[i], 2, 0, values[i]);
        api.deviceWrite(items[i], 3, 0, 1 - values[i]);
    }

    // These are standalone labels rather than labels in a strip; the update methods only need a
    // label pointer.
    QLabel filter, eqLabel, compLabel, insertLabel;
    // A disabled strip keeps the state colour: check a disabled label too.
    insertLabel.setEnabled(false);
    // A colour from before must be replaced in every group.
    for (QLabel* label : {&filter, &eqLabel, &compLabel, &insertLabel})
        AbstractChStripModule::setLabelColor(label, true, QStringLiteral("red"), QStringLiteral("blue"));
    // Each update reads channel 2 through the fake memory and rewrites the label palette.
    module.updateFilterLabel(&filter);
    module.updateEqLabel(&eqLabel);
    module.updateCompLabel(&compLabel);
    module.updateInsertLabel(&insertLabel);

    const QLabel* labels[] = {&filter, &eqLabel, &compLabel, &insertLabel};
    // All three colour groups are checked. Any group the update did not rewrite would still hold
    // the red or blue set earlier, and that mismatch fails the test.
    for (int i = 0; i < 4; ++i) {
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            QCOMPARE(textColor(*labels[i], group), QColor(expected[i]));
    }
}

// The shown column names the one pair expected to be visible. With the flag off nothing shows,
// even when the channel is forced and on. When the flag is on, forced takes priority over on.
void TestChannelStripModule::coughIcons_data()
{
    QTest::addColumn<bool>("show");
    QTest::addColumn<int>("forceOn");
    QTest::addColumn<int>("on");
    QTest::addColumn<QString>("shown");  // "on", "off", "dis" or empty for none
    QTest::newRow("flag off, forced and on") << false << 1 << 1 << QString();
    QTest::newRow("flag off, off") << false << 0 << 0 << QString();
    QTest::newRow("off") << true << 0 << 0 << QStringLiteral("off");
    QTest::newRow("on") << true << 0 << 1 << QStringLiteral("on");
    QTest::newRow("forced on") << true << 1 << 0 << QStringLiteral("dis");
    QTest::newRow("forced wins over on") << true << 1 << 1 << QStringLiteral("dis");
}

// Channel 6 is written after setShowCoughIcons, so the update reads the current values rather than
// values cached at flag time.
void TestChannelStripModule::coughIcons()
{
    QFETCH(bool, show);
    QFETCH(int, forceOn);
    QFETCH(int, on);
    QFETCH(QString, shown);
    FakeMemAPI api;
    defineChannelItems(api);
    Module module(&api);
    module.setCurrentChannel(6);
    module.setShowCoughIcons(show);
    api.deviceWrite(SMD_ChProcInCoughForceOnForGui, 6, 0, forceOn);
    api.deviceWrite(SMD_ChProcInCoughOnForGui, 6, 0, on);

    // Start with every pair showing, so each one must be set either way.
    QWidget parent;
    const QStringList names{QStringLiteral("on"), QStringLiteral("off"), QStringLiteral("dis")};
    QList<QLabel*> icons, labels;
    for (int i = 0; i < 3; ++i) {
        icons << new QLabel(&parent);
        labels << new QLabel(&parent);
    }
    // The pairs are passed in the order on, off, dis, matching names, so index i ties each pair to
    // its expected name.
    module.updateCoughIcons(icons[0], labels[0], icons[1], labels[1], icons[2], labels[2]);
    for (int i = 0; i < 3; ++i) {
        const bool expected = names[i] == shown;
        QCOMPARE(!icons[i]->isHidden(), expected);
        QCOMPARE(!labels[i]->isHidden(), expected);
    }
}

// The test class is declared in this .cpp file with Q_OBJECT, so the moc output has to be included
// here for its slots to be found.
QTEST_MAIN(TestChannelStripModule)
#include "tst_ChannelStripModule.moc"
