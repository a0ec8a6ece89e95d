// The user-assignable key panel: the key rule for every function code (shown,
// pressable, latching, colour and frame), GPI holds by trigger, the channel
// limit by sample rate, the GPI output that makes a generic key latch, text
// colours by lightness, plain and darkened colours, the talkback behaviour,
// notifications, and the snapshot list of the current scene.
#include <QtTest>

#include <memory>
#include <thread>

#include "Controls/ColorPushButtonController.h"
#include "EditorWindow.h"
#include "FakeMemAPI.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/SceneManager.h"
#include "TestWaits.h"
#include "Views/CustomSection.h"

using CS = CustomSection;
using Write = FakeMemAPI::Write;
// Registers Write with Qt's meta-type system, so QVector<Write> can be a QTest data column.
Q_DECLARE_METATYPE(FakeMemAPI::Write)

namespace {

// Defines every item the key rule reads on the fake. The arguments are address, instance count,
// maximum, default and element count; the minimum is always 0.
void defineKeyItems(FakeMemAPI& api)
{
    using Item = FakeMemAPI::Item;
    // The item's name is derived from its address number. Field order in Item is name, minimum,
    // maximum, default, elements, instances.
    auto number = [&](int address, int instances, int maximum, int defaultValue = 0, int elements = 1) {
        api.defineItem(address, Item{"SMD_ITEM_UID_Key" + std::to_string(address), 0, maximum, defaultValue,
                                     elements, instances});
    };
    number(SMD_MonMtrxMainMonSourceFormat, 8, 7);
    // A single instance with default 2, so the main monitor output format starts at 2 unless a row
    // writes it.
    number(SMD_MonMtrxMainMonOutFormat, 1, 12, 2);
    number(SMD_MonMtrxCueOutFormat, 8, 2);
    number(SMD_MonMtrxSlsOutFormat, 8, 2);
    number(SMD_MonMtrxHpCueSourceSel, 8, 1);
    number(SMD_ComProcSlsAutoCut, 8, 1);
    // The GPI function items hold a whole function word (function << 16 | parameter), so their
    // maximum is the full positive int range.
    number(SMD_ComProcGpiOutFunc, 10, 0x7fffffff);
    number(SMD_ComProcGpiOutBehave, 10, 2);
    number(SMD_ComProcGpiInTrig, 16, 3);
    number(SMD_ComProcGpiInFunc, 16, 0x7fffffff);
    number(SMD_SpProcFormat, 4, 32);
    number(SMD_SpProcMtrxInType, 32, 2);
    number(SMD_UserAssignFunction, 35, 0x7fffffff);
    // The label is 17 elements per key over 35 keys, with the trailing flag set. The tests write
    // it through setString.
    api.defineItem(SMD_UserAssignLabel, Item{"SMD_ITEM_UID_UserAssignLabel", 0, 255, 0, 17, 35, true});
    // Three elements per key: y = 0, 1, 2 hold red, green and blue, as key0 writes them.
    number(SMD_UserAssignColor, 35, 255, 0, 3);
    // Default 1, the rate index that rows without rate() run at.
    number(SMD_DevFsInfo, 1, 5, 1);
    // The virtual item the keys are bound to: one 0..1 value per key, 35 instances.
    api.defineItem(IMemAPI::kUserAssignableItem, Item{"ITEM_UID_UserAssignable", 0, 1, 0, 1, 35});
}

// The function code goes in the upper 16 bits and the parameter in the lower. For example, word(8,
// 5) = 524288 | 5 = 524293. A parameter of 65536 or more would overlap the function bits.
int word(int function, int parameter)
{
    return (function << 16) | parameter;
}

// Classified by lookOf: Dark is the fixed dark key colour, Plain is the key's own colour
// unchanged, Darkened is any other button colour.
enum Look { Dark, Darkened, Plain };

const QColor kKeyColour(200, 40, 40);
const QColor kDarkKey(0x32, 0x3c, 0x44);

} // namespace

Q_DECLARE_METATYPE(Look)

class TestCustomSection : public QObject {
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the section (declared after the API) goes first
    // and can unregister from an API that still exists.
    std::unique_ptr<FakeMemAPI> m_api;
    std::unique_ptr<CustomSection> m_section;

    // The old section is destroyed before its API is replaced, so it unregisters from the API it
    // used. Values are stored before the section is built, so construction reads them. Behaviour 0
    // is left at the section's default.
    void build(const QVector<Write>& values, int behaviour = 0)
    {
        m_section.reset();
        m_api = std::make_unique<FakeMemAPI>();
        defineKeyItems(*m_api);
        for (const Write& v : values)
            m_api->setValue(v.address, v.x, v.y, v.value);
        m_section = std::make_unique<CustomSection>(nullptr, nullptr, m_api.get());
        EditorWindow::setMemAPIRecursive(m_section.get(), m_api.get());
        if (behaviour != 0)
            m_section->setTalkbackButtonBehavior(behaviour);
    }

    // Key 0 with the test colour and a function word.
    static QVector<Write> key0(int function, int parameter, QVector<Write> more = {})
    {
        QVector<Write> values{{SMD_UserAssignColor, 0, 0, kKeyColour.red()},
                              {SMD_UserAssignColor, 0, 1, kKeyColour.green()},
                              {SMD_UserAssignColor, 0, 2, kKeyColour.blue()},
                              {SMD_UserAssignFunction, 0, 0, word(function, parameter)}};
        // The extra writes are appended after the key's colour and function, so they are applied
        // in that order by build.
        return values + more;
    }

    // Only the Active Button colour is inspected. Anything that is neither the dark key colour nor
    // the exact key colour counts as Darkened.
    static Look lookOf(const ColorPushButtonController* key)
    {
        const QColor button = key->palette().color(QPalette::Active, QPalette::Button);
        if (button == kDarkKey)
            return Dark;
        return button == kKeyColour ? Plain : Darkened;
    }

private slots:
    // Destroys the section before the API, as the member order also does, so no test leaves
    // registrations behind.
    void cleanup()
    {
        m_section.reset();
        m_api.reset();
    }

    void keyRule_data()
    {
        QTest::addColumn<QVector<Write>>("values");
        QTest::addColumn<int>("behaviour");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<Look>("look");

        auto row = [](const char* name, const QVector<Write>& values, bool shown, bool enabled, bool checkable,
                      Look look, int behaviour = 0) {
            QTest::newRow(name) << values << behaviour << shown << enabled << checkable << look;
        };
        // Rate index 1 (48 kHz) unless a row sets SMD_DevFsInfo.
        auto rate = [](int index) { return Write{SMD_DevFsInfo, 0, 0, index}; };
        // GPI input index, the function word it triggers, and its trigger mode.
        auto gpiIn = [](int input, int function, int parameter, int trigger) {
            return QVector<Write>{{SMD_ComProcGpiInFunc, input, 0, word(function, parameter)},
                                  {SMD_ComProcGpiInTrig, input, 0, trigger}};
        };
        auto gpiOut = [](int output, int function, int parameter, int behave) {
            return QVector<Write>{{SMD_ComProcGpiOutFunc, output, 0, word(function, parameter)},
                                  {SMD_ComProcGpiOutBehave, output, 0, behave}};
        };

        // Codes 0, 1 and anything the rule does not know (21, 65535) leave the key hidden,
        // unpressable and dark.
        row("0 none", key0(0, 0), false, false, false, Dark);
        row("1 custom", key0(1, 0), false, false, false, Dark);
        row("21 unknown", key0(21, 0), false, false, false, Dark);
        row("65535 unknown", key0(65535, 3), false, false, false, Dark);
        // The source key reads the format at the instance named by its parameter (3). A nonzero
        // format there enables it, while a format on instance 2 does not.
        row("2 source with a format", key0(2, 3, {{SMD_MonMtrxMainMonSourceFormat, 3, 0, 2}}), true, true, true,
            Darkened);
        row("2 source without", key0(2, 3, {{SMD_MonMtrxMainMonSourceFormat, 2, 0, 2}}), true, false, true, Dark);
        row("3 sum, no cue", key0(3, 0), true, true, true, Darkened);
        row("3 sum, a cue", key0(3, 0, {{SMD_MonMtrxHpCueSourceSel, 6, 0, 1}}), true, false, true, Dark);
        // Channel parameter 1 lies below the output format 2 and is enabled. Parameter 2, equal to
        // it, is not.
        row("4 channel inside the format", key0(4, 1, {{SMD_MonMtrxMainMonOutFormat, 0, 0, 2}}), true, true, true,
            Darkened);
        row("4 channel at the format", key0(4, 2, {{SMD_MonMtrxMainMonOutFormat, 0, 0, 2}}), true, false, true, Dark);
        row("5 solo mode", key0(5, 0), true, true, true, Darkened);
        row("12 oscillator", key0(12, 9), true, true, true, Darkened);
        row("13 headphone mute", key0(13, 0), true, true, true, Darkened);
        row("19 IIR", key0(19, 0), true, true, true, Darkened);
        row("6 speaker set in use", key0(6, 2, {{SMD_SpProcFormat, 2, 0, 2}}), true, true, true, Darkened);
        row("6 speaker set unused", key0(6, 2, {{SMD_SpProcFormat, 1, 0, 2}}), true, false, true, Dark);
        row("7 talkback latching", key0(7, 1), true, true, true, Darkened);
        row("7 talkback momentary", key0(7, 1), true, true, false, Darkened, 1);
        // GPI input functions are numbered differently from key functions. Talkback is GPI 6,
        // cough 1, override 2, cue 9, speaker mute 10 and generic 11. A holding GPI disables the
        // key but keeps its colour.
        row("7 talkback held by GPI", key0(7, 1, gpiIn(15, 6, 1, 1)), true, false, true, Darkened);
        // Cough on channel parameter 5 works at rates 0 to 3 and is cut at rates 4 and 5.
        // Parameter 3 survives rate 4.
        row("8 cough, rate 0", key0(8, 5, {rate(0)}), true, true, true, Darkened);
        row("8 cough, rate 3", key0(8, 5, {rate(3)}), true, true, true, Darkened);
        row("8 cough, rate 4", key0(8, 5, {rate(4)}), true, false, true, Dark);
        row("8 cough, rate 5", key0(8, 5, {rate(5)}), true, false, true, Dark);
        row("8 cough ch 4 at rate 4", key0(8, 3, {rate(4)}), true, true, true, Darkened);
        // Triggers 0 (High) and 1 (Low) hold the key. The edge triggers 2 and 3 do not, and
        // neither does a GPI for another channel or another function.
        row("8 cough, GPI High", key0(8, 5, gpiIn(0, 1, 5, 0)), true, false, true, Darkened);
        row("8 cough, GPI Low", key0(8, 5, gpiIn(9, 1, 5, 1)), true, false, true, Darkened);
        row("8 cough, GPI On Edge", key0(8, 5, gpiIn(0, 1, 5, 2)), true, true, true, Darkened);
        row("8 cough, GPI Off Edge", key0(8, 5, gpiIn(0, 1, 5, 3)), true, true, true, Darkened);
        row("8 cough, GPI on another channel", key0(8, 5, gpiIn(0, 1, 4, 0)), true, true, true, Darkened);
        row("8 cough, GPI of override", key0(8, 5, gpiIn(0, 2, 5, 0)), true, true, true, Darkened);
        // Status keys are shown but are neither pressable nor latching. With the Darkened look and
        // disabled, they lose their frame.
        row("9 cough status", key0(9, 0), true, false, false, Darkened);
        row("9 cough status beyond the rate", key0(9, 5, {rate(4)}), true, false, false, Dark);
        row("11 RTB status", key0(11, 7), true, false, false, Darkened);
        row("10 override", key0(10, 2), true, true, true, Darkened);
        row("10 override, GPI hold", key0(10, 2, gpiIn(3, 2, 2, 0)), true, false, true, Darkened);
        row("10 override, GPI of cough", key0(10, 2, gpiIn(3, 1, 2, 0)), true, true, true, Darkened);
        row("14 cue with a format", key0(14, 1, {{SMD_MonMtrxCueOutFormat, 1, 0, 2}}), true, true, true, Darkened);
        row("14 cue without", key0(14, 1), true, false, true, Dark);
        row("14 cue, GPI hold",
            key0(14, 1, QVector<Write>{{SMD_MonMtrxCueOutFormat, 1, 0, 1}} + gpiIn(4, 9, 1, 1)), true, false, true,
            Darkened);
        row("15 speaker mute", key0(15, 2, {{SMD_MonMtrxSlsOutFormat, 2, 0, 2}}), true, true, true, Darkened);
        // Auto cut on the key's own instance disables it and shows its colour undimmed (Plain).
        // Auto cut on another instance changes nothing.
        row("15 speaker mute, auto cut",
            key0(15, 2, {{SMD_MonMtrxSlsOutFormat, 2, 0, 2}, {SMD_ComProcSlsAutoCut, 2, 0, 1}}), true, false,
            true, Plain);
        row("15 speaker mute, auto cut elsewhere",
            key0(15, 2, {{SMD_MonMtrxSlsOutFormat, 2, 0, 2}, {SMD_ComProcSlsAutoCut, 1, 0, 1}}), true, true,
            true, Darkened);
        row("15 speaker mute without format", key0(15, 2), true, false, true, Dark);
        row("15 speaker mute, GPI hold",
            key0(15, 2, QVector<Write>{{SMD_MonMtrxSlsOutFormat, 2, 0, 2}} + gpiIn(1, 10, 2, 0)), true, false,
            true, Darkened);
        // Instances 0 and 31 have input type 2 and instance 5 type 1. The rows expect LFE
        // parameter 1 to be pressable and parameter 2 not.
        const QVector<Write> twoLfe{{SMD_SpProcMtrxInType, 0, 0, 2}, {SMD_SpProcMtrxInType, 31, 0, 2},
                                    {SMD_SpProcMtrxInType, 5, 0, 1}};
        row("16 LFE filter inside", key0(16, 1, twoLfe), true, true, true, Darkened);
        row("16 LFE filter beyond", key0(16, 2, twoLfe), true, false, true, Dark);
        row("17 LFE trim inside", key0(17, 0, twoLfe), true, true, true, Darkened);
        row("17 LFE trim, none", key0(17, 0), true, false, true, Dark);
        row("18 snapshot without a list", key0(18, 0), true, false, true, Dark);
        // A generic key latches only when a GPI output carries function 8 with the same parameter
        // and behaviour Make (0) or Break (1). Pulse (2) leaves it momentary. With two matching
        // outputs, index 2 decides over 5.
        row("20 generic, no output", key0(20, 3), true, true, false, Darkened);
        row("20 generic, Make", key0(20, 3, gpiOut(4, 8, 3, 0)), true, true, true, Darkened);
        row("20 generic, Break", key0(20, 3, gpiOut(9, 8, 3, 1)), true, true, true, Darkened);
        row("20 generic, Pulse", key0(20, 3, gpiOut(4, 8, 3, 2)), true, true, false, Darkened);
        row("20 generic, first output decides", key0(20, 3, gpiOut(2, 8, 3, 2) + gpiOut(5, 8, 3, 0)), true, true,
            false, Darkened);
        row("20 generic, output of another parameter", key0(20, 3, gpiOut(2, 8, 4, 0)), true, true, false, Darkened);
        row("20 generic, output of another function", key0(20, 3, gpiOut(2, 7, 3, 0)), true, true, false, Darkened);
        row("20 generic, GPI hold", key0(20, 3, gpiIn(7, 11, 3, 1)), true, false, false, Darkened);
    }

    // Applies one row and checks visibility, enabled state, latching and look on key 0, plus the
    // palette parts that depend on the look.
    void keyRule()
    {
        QFETCH(QVector<Write>, values);
        QFETCH(int, behaviour);
        QFETCH(bool, shown);
        QFETCH(bool, enabled);
        QFETCH(bool, checkable);
        QFETCH(Look, look);
        build(values, behaviour);
        ColorPushButtonController* key = m_section->keyButton(0);
        QCOMPARE(!key->isHidden(), shown);
        QCOMPARE(key->isEnabled(), enabled);
        QCOMPARE(key->isCheckable(), checkable);
        QCOMPARE(lookOf(key), look);
        // A coloured key that cannot be pressed loses its frame.
        QCOMPARE(key->frameThick(), look != Dark && !enabled ? 0 : 1);
        // A dark key also highlights in the dark colour with black disabled text. A coloured key
        // keeps its own colour as the disabled highlight.
        if (look == Dark) {
            QCOMPARE(key->palette().color(QPalette::Active, QPalette::Highlight), kDarkKey);
            QCOMPARE(key->palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(Qt::black));
        } else {
            QCOMPARE(key->palette().color(QPalette::Disabled, QPalette::Highlight), kKeyColour);
        }
        // Other keys keep no function: hidden.
        QVERIFY(m_section->keyButton(34)->isHidden());
    }

    void textColours_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("disabledText");

        // The text switches from white to black at HSL lightness 128. Disabled text uses dark gray
        // on light keys and light gray on dark ones.
        QTest::newRow("white: black text") << QColor(255, 255, 255) << false << QColor(Qt::black)
                                           << QColor(Qt::darkGray);
        QTest::newRow("navy: white text") << QColor(0, 0, 128) << false << QColor(Qt::white)
                                          << QColor(Qt::lightGray);
        QTest::newRow("lightness 127: white") << QColor(127, 127, 127) << false << QColor(Qt::white)
                                              << QColor(Qt::lightGray);
        QTest::newRow("lightness 128: black") << QColor(128, 128, 128) << false << QColor(Qt::black)
                                              << QColor(Qt::darkGray);
        // HSL lightness of (254, 0, 0) is (254 + 0) / 2 = 127, below the switch point, so the text
        // is white.
        QTest::newRow("saturated red: lightness 127") << QColor(254, 0, 0) << false << QColor(Qt::white)
                                                      << QColor(Qt::lightGray);
        QTest::newRow("yellow, plain") << QColor(255, 255, 0) << true << QColor(Qt::black) << QColor(Qt::darkGray);
        QTest::newRow("navy, plain") << QColor(0, 0, 128) << true << QColor(Qt::white) << QColor(Qt::lightGray);
    }

    void textColours()
    {
        QFETCH(QColor, colour);
        QFETCH(bool, plain);
        QFETCH(QColor, text);
        QFETCH(QColor, disabledText);
        // Key 6 is a speaker mute on instance 1 with a format, so it is shown. Auto cut on that
        // instance makes it Plain.
        QVector<Write> values{{SMD_UserAssignColor, 6, 0, colour.red()},
                              {SMD_UserAssignColor, 6, 1, colour.green()},
                              {SMD_UserAssignColor, 6, 2, colour.blue()},
                              {SMD_UserAssignFunction, 6, 0, word(15, 1)},
                              {SMD_MonMtrxSlsOutFormat, 1, 0, 1}};
        if (plain)
            values.append({SMD_ComProcSlsAutoCut, 1, 0, 1});
        build(values);
        const QPalette p = m_section->keyButton(6)->palette();
        // Darkened keys scale button and text colours by lighter(40), i.e. to 40 % of their value.
        // Highlight colours stay unscaled.
        const auto unlit = [plain](const QColor& c) { return plain ? c : c.lighter(40); };
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            QCOMPARE(p.color(group, QPalette::Button), unlit(colour));
            QCOMPARE(p.color(group, QPalette::Highlight), colour);
        }
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            QCOMPARE(p.color(group, QPalette::ButtonText), unlit(text));
            QCOMPARE(p.color(group, QPalette::HighlightedText), text);
        }
        QCOMPARE(p.color(QPalette::Disabled, QPalette::ButtonText), unlit(disabledText));
        QCOMPARE(p.color(QPalette::Disabled, QPalette::HighlightedText), disabledText);
        // Worked check of the factor: a colour of value 128 gives a button value of qRound(51.2) =
        // 51.
        if (!plain)
            QCOMPARE(p.color(QPalette::Button).value(), qRound(colour.value() * 0.4));
    }

    void captionAndPlace()
    {
        build({{SMD_UserAssignFunction, 12, 0, word(5, 0)}});
        m_api->setString(SMD_UserAssignLabel, 12, 0, "Talkback\nStudio");
        ColorPushButtonController* key = m_section->keyButton(12);
        QCOMPARE(key->text(), QStringLiteral("Talkback\nStudio"));
        // Key 12: row 2, column 2.
        QCOMPARE(key->geometry(), QRect(155, 182, 70, 70));
        // Object names count keys from 1, so key 12 is button 13.
        QCOMPARE(key->objectName(), QStringLiteral("m_pUserAssign13Button"));
        QCOMPARE(key->addressX(), 12);
        QCOMPARE(key->address(), int(IMemAPI::kUserAssignableItem));
        // A key that latches writes 1 and 0 to the virtual item on clicks.
        m_section->resize(380, 575);
        m_section->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_section.get(), kTestWait));
        m_api->resetCounters();
        QTest::mouseClick(key, Qt::LeftButton);
        QTest::mouseClick(key, Qt::LeftButton);
        // Two clicks toggle the latching key on then off. Each toggle is written to the virtual
        // item at the key's instance.
        QCOMPARE(m_api->writes(), (std::vector<Write>{{IMemAPI::kUserAssignableItem, 12, 0, 1},
                                                      {IMemAPI::kUserAssignableItem, 12, 0, 0}}));
    }

    // Every observed item runs the rule again: each change below flips the
    // look of one key.
    void followsNotifications()
    {
        // Key 0 is cough on channel 5, key 1 cue 1, key 2 generic 0, key 3 LFE filter 0 and key 4
        // speaker mute 0 (format 1, red 250). Each one reacts to a different item below.
        build({{SMD_UserAssignFunction, 0, 0, word(8, 5)},
               {SMD_UserAssignFunction, 1, 0, word(14, 1)},
               {SMD_UserAssignFunction, 2, 0, word(20, 0)},
               {SMD_UserAssignFunction, 3, 0, word(16, 0)},
               {SMD_UserAssignFunction, 4, 0, word(15, 0)},
               {SMD_MonMtrxSlsOutFormat, 0, 0, 1},
               {SMD_UserAssignColor, 4, 0, 250}});
        auto key = [this](int k) { return m_section->keyButton(k); };

        QVERIFY(key(0)->isEnabled());
        // Rate 4 cuts channel 5, and rate 2 restores it.
        m_api->deviceWrite(SMD_DevFsInfo, 0, 0, 4);
        QVERIFY(!key(0)->isEnabled());
        QCOMPARE(lookOf(key(0)), Dark);
        m_api->deviceWrite(SMD_DevFsInfo, 0, 0, 2);
        QVERIFY(key(0)->isEnabled());
        // GPI input 11 with the cough function on channel 5 holds at trigger 0. Switching it to
        // trigger 2 (an edge) releases the key.
        m_api->deviceWrite(SMD_ComProcGpiInFunc, 11, 0, word(1, 5));
        QVERIFY(!key(0)->isEnabled());
        m_api->deviceWrite(SMD_ComProcGpiInTrig, 11, 0, 2);
        QVERIFY(key(0)->isEnabled());

        QVERIFY(!key(1)->isEnabled());
        m_api->deviceWrite(SMD_MonMtrxCueOutFormat, 1, 0, 2);
        QVERIFY(key(1)->isEnabled());

        QVERIFY(!key(2)->isCheckable());
        // GPI output 6 with function 8 and parameter 0 makes the generic key latch. Behaviour 2
        // (Pulse) makes it momentary again.
        m_api->deviceWrite(SMD_ComProcGpiOutFunc, 6, 0, word(8, 0));
        QVERIFY(key(2)->isCheckable());
        m_api->deviceWrite(SMD_ComProcGpiOutBehave, 6, 0, 2);
        QVERIFY(!key(2)->isCheckable());

        QVERIFY(!key(3)->isEnabled());
        // A single input of type 2 makes LFE parameter 0 valid.
        m_api->deviceWrite(SMD_SpProcMtrxInType, 17, 0, 2);
        QVERIFY(key(3)->isEnabled());

        QVERIFY(key(4)->isEnabled());
        // Auto cut disables the key and undims its colour. A later change to the green element is
        // shown at once.
        m_api->deviceWrite(SMD_ComProcSlsAutoCut, 0, 0, 1);
        QVERIFY(!key(4)->isEnabled());
        QCOMPARE(key(4)->palette().color(QPalette::Button), QColor(250, 0, 0));
        m_api->deviceWrite(SMD_UserAssignColor, 4, 1, 250);
        QCOMPARE(key(4)->palette().color(QPalette::Button), QColor(250, 250, 0));

        // The key's own word and label.
        m_api->deviceWrite(SMD_UserAssignFunction, 4, 0, word(0, 0));
        QVERIFY(key(4)->isHidden());
        m_api->setString(SMD_UserAssignLabel, 4, 0, "Mute");
        QCOMPARE(key(4)->text(), QStringLiteral("Mute"));
    }

    void talkbackBehaviourSwitchesAllKeys()
    {
        build({{SMD_UserAssignFunction, 0, 0, word(7, 0)},
               {SMD_UserAssignFunction, 17, 0, word(7, 3)},
               {SMD_UserAssignFunction, 34, 0, word(7, 5)},
               {SMD_UserAssignFunction, 20, 0, word(5, 0)}});
        const int talkback[] = {0, 17, 34};
        // Behaviour 1 makes every talkback key momentary. A key with another function (solo mode)
        // keeps latching.
        m_section->setTalkbackButtonBehavior(1);
        for (int k : talkback)
            QVERIFY2(!m_section->keyButton(k)->isCheckable(), qPrintable(QString::number(k)));
        QVERIFY(m_section->keyButton(20)->isCheckable());
        m_section->setTalkbackButtonBehavior(0);
        for (int k : talkback)
            QVERIFY2(m_section->keyButton(k)->isCheckable(), qPrintable(QString::number(k)));
    }

    // A key that starts to latch shows the state its function already has.
    void latchingKeyTakesTheFunctionState()
    {
        // The virtual item already holds 1, so when the key becomes latching it must start
        // checked.
        build({{SMD_UserAssignFunction, 2, 0, word(20, 0)}, {IMemAPI::kUserAssignableItem, 2, 0, 1}});
        QVERIFY(!m_section->keyButton(2)->isCheckable());
        m_api->deviceWrite(SMD_ComProcGpiOutFunc, 0, 0, word(8, 0));
        QVERIFY(m_section->keyButton(2)->isCheckable());
        QVERIFY(m_section->keyButton(2)->isChecked());
    }

    // A worker's notification only signals; the rule runs on the GUI thread.
    void workerNotifications()
    {
        build({{SMD_UserAssignFunction, 0, 0, word(8, 5)}, {SMD_UserAssignFunction, 1, 0, word(18, 0)}});
        QVERIFY(m_section->keyButton(0)->isEnabled());
        m_api->resetCounters();
        // The worker both changes the rate and calls onUpdateList off the GUI thread. Neither may
        // read the API there.
        std::thread worker([this] {
            m_api->deviceWrite(SMD_DevFsInfo, 0, 0, 4);
            m_section->onUpdateList();
        });
        worker.join();
        QCOMPARE(m_api->offThreadReads(), 0);
        // Right after the join, nothing has been handled on the GUI thread yet, so the key still
        // shows the old rule.
        QVERIFY(m_section->keyButton(0)->isEnabled());
        // Reads before event delivery. The rule running on the GUI thread must add more.
        const int reads = m_api->calls("getValue");
        QTRY_VERIFY_WITH_TIMEOUT(!m_section->keyButton(0)->isEnabled(), kTestWait);
        QTRY_VERIFY_WITH_TIMEOUT(m_api->calls("getValue") > reads, kTestWait);
    }

    void registrationsRemoved()
    {
        build({});
        // Building registers the section with the API. Destroying it must remove every
        // registration.
        QVERIFY(m_api->registrationCount(m_section.get()) > 0);
        m_section.reset();
        QCOMPARE(m_api->registrationCount(), 0);
    }

    // The snapshot list of the current scene, on the real API: storing and
    // deleting a snapshot reaches the key at once, also after a scene recall.
    void snapshotRecallKey()
    {
        RDQ4MemAPI api;
        // Key 5 recalls snapshot 2 in blue. On a fresh API snapshot 2 does not exist, so the key
        // starts disabled and dark.
        api.setValue(SMD_UserAssignFunction, 5, 0, word(18, 2));
        api.setValue(SMD_UserAssignColor, 5, 0, 0);
        api.setValue(SMD_UserAssignColor, 5, 1, 0);
        api.setValue(SMD_UserAssignColor, 5, 2, 255);
        auto section = std::make_unique<CustomSection>(nullptr, nullptr, &api);
        ColorPushButtonController* key = section->keyButton(5);
        QVERIFY(!key->isEnabled());
        QCOMPARE(lookOf(key), Dark);

        SceneManager* scenes = api.getSceneManager();
        QVERIFY(scenes != nullptr);
        // Storing the snapshot enables the key at once and brings back its own colour as the
        // highlight.
        QVERIFY(scenes->snapshotManager()->storeSnapshot(2));
        QVERIFY(key->isEnabled());
        QCOMPARE(key->palette().color(QPalette::Highlight), QColor(0, 0, 255));
        QVERIFY(scenes->snapshotManager()->deleteSnapshot(2));
        QVERIFY(!key->isEnabled());
        QCOMPARE(lookOf(key), Dark);

        // After a scene store and recall, the key still follows the snapshot list of the now
        // current scene.
        QVERIFY(scenes->storeScene(0));
        QVERIFY(scenes->recallScene(0));
        QVERIFY(scenes->snapshotManager()->storeSnapshot(2));
        QVERIFY(key->isEnabled());

        // Gone from the list with the panel: a later change reaches nobody.
        section.reset();
        // The panel is gone. Deleting the snapshot must not try to reach it.
        QVERIFY(scenes->snapshotManager()->deleteSnapshot(2));
    }
};

QTEST_MAIN(TestCustomSection)
#include "tst_CustomSection.moc"
