// The sub view over the fake parameter API: every bound control of its form,
// the enabling rules that follow the channel formats, the buttons a GPI input
// locks, the LFE switches, talkback behaviour and the oscillator choices.
#include <QLabel>
#include <QScrollArea>
#include <QSet>
#include <QtTest>

#include <memory>
#include <thread>

#include "Controls/ButtonGroupController.h"
#include "Controls/ColorPushButtonController.h"
#include "Controls/KnobController.h"
#include "EditorWindow.h"
#include "FakeMemAPI.h"
#include "ParameterMemory/SmdItems.h"
#include "TestWaits.h"
#include "Views/SnapShotView.h"
#include "Views/SubView.h"

using Write = FakeMemAPI::Write;

namespace {

// The items of the sub view as the real table shapes them (instances, elements
// and ranges); the formats allow -1 so values outside the range can be sent.
void defineSubViewItems(FakeMemAPI& api)
{
    using It = FakeMemAPI::Item;
    // Each item's id is the fixed prefix plus its name, so SMD_MonProcOscTrim gets
    // "SMD_ITEM_UID_MonProcOscTrim".
    auto uid = [](const char* name) { return std::string("SMD_ITEM_UID_") + name; };
    // After the id come minimum, maximum and default; the last number matches how many x addresses
    // the tests use (8 channels, 16 GPI inputs, 32 input types), and the two talkback level items
    // take 2 and 2 for their x and y.
    api.defineItem(SMD_MonMtrxMainMonSourceFormat, It{uid("MonMtrxMainMonSourceFormat"), -1, 8, 0, 1, 8});
    api.defineItem(SMD_MonMtrxMainMonSourceTrim, It{uid("MonMtrxMainMonSourceTrim"), -200, 200, 0, 1, 8});
    api.defineItem(SMD_MonMtrxCueSourceFormat, It{uid("MonMtrxCueSourceFormat"), -1, 8, 0, 1, 8});
    api.defineItem(SMD_MonMtrxCueSourceTrim, It{uid("MonMtrxCueSourceTrim"), -200, 200, 0, 1, 8});
    api.defineItem(SMD_MonMtrxCueOutFormat, It{uid("MonMtrxCueOutFormat"), -1, 8, 0, 1, 8});
    api.defineItem(SMD_MonMtrxSlsOutFormat, It{uid("MonMtrxSlsOutFormat"), -1, 8, 0, 1, 8});
    // The default 3 makes the fourth oscillator button, m_p1kHzButton, the one checked at start in
    // oscillatorChoices.
    api.defineItem(SMD_MonProcOscSourceSel, It{uid("MonProcOscSourceSel"), 0, 6, 3, 1, 1});
    api.defineItem(SMD_MonProcOscTrim, It{uid("MonProcOscTrim"), -960, 0, -200, 1, 1});
    api.defineItem(SMD_ComProcCueChAtt, It{uid("ComProcCueChAtt"), -960, 0, 0, 1, 8});
    api.defineItem(SMD_ComProcCueOnForGui, It{uid("ComProcCueOnForGui"), 0, 1, 1, 1, 8});
    api.defineItem(SMD_ComProcSlsChAtt, It{uid("ComProcSlsChAtt"), -960, 0, 0, 1, 8});
    api.defineItem(SMD_ComProcSlsOnForGui, It{uid("ComProcSlsOnForGui"), 0, 1, 1, 1, 8});
    api.defineItem(SMD_ComProcSlsAutoCut, It{uid("ComProcSlsAutoCut"), 0, 1, 0, 1, 8});
    api.defineItem(SMD_ComProcTbDestOnForGui, It{uid("ComProcTbDestOnForGui"), 0, 1, 0, 1, 8});
    api.defineItem(SMD_ComProcTbDestLevel, It{uid("ComProcTbDestLevel"), -960, 0, 0, 2, 2});
    // Trigger defaults to 0, which gpiLocks_data counts as locking, so writing only a function
    // word is enough to lock a button.
    api.defineItem(SMD_ComProcGpiInTrig, It{uid("ComProcGpiInTrig"), 0, 3, 0, 1, 16});
    api.defineItem(SMD_ComProcGpiInFunc, It{uid("ComProcGpiInFunc"), 0, 0x7FFFFFFF, 0, 1, 16});
    api.defineItem(SMD_SpProcLfeFilter, It{uid("SpProcLfeFilter"), 0, 1, 1, 1, 1});
    api.defineItem(SMD_SpProcLfeTrimOn, It{uid("SpProcLfeTrimOn"), 0, 1, 0, 1, 1});
    api.defineItem(SMD_SpProcMtrxInType, It{uid("SpProcMtrxInType"), 0, 2, 0, 1, 32});
    // Sample-rate index read by the LFE rule; default 1, range 0 to 5.
    api.defineItem(SMD_DevFsInfo, It{uid("DevFsInfo"), 0, 5, 1, 1, 1});
    api.defineItem(SMD_MonProcMainMonLipSyncDlyExt, It{uid("MonProcMainMonLipSyncDlyExt"), 0, 30000, 0, 1, 1});
}

// Packs a GPI input's function word: the function in the bits from 16 up and the parameter below,
// so gpiWord(9, 2) is 9 × 65536 + 2 = 589826. In gpiLocks_data the parameter is a zero-based
// channel: 9 with parameter 2 locks m_pCueCUT3Button.
int gpiWord(int function, int parameter)
{
    return (function << 16) | parameter;
}

// A view over the fake with the form's controls bound, as the main window
// leaves it after start-up.
struct Fixture {
    // Declared before view, so the view is destroyed first and drops its registrations while the
    // fake still exists.
    FakeMemAPI api;
    std::unique_ptr<SubView> view;

    Fixture() { defineSubViewItems(api); }
    // Builds a fresh view on each call; tests that want values read at construction write them to
    // the fake before this.
    SubView* build()
    {
        // The constructor alone registers for items: registrationsComeAndGoTogether counts those
        // registrations before any binding.
        view = std::make_unique<SubView>(nullptr, &api);
        // Binding the controls is this second step; formBindsEveryControl expects isBound only
        // after it.
        EditorWindow::setMemAPIRecursive(view.get(), &api);
        return view.get();
    }
    template <typename T = QWidget>
    T* widget(const QString& name) const
    {
        // Searches recursively, so names inside nested containers and snapshot rows are found too.
        T* found = view->findChild<T*>(name);
        // Logs the missing name so a failing lookup can be traced to the widget that was asked
        // for.
        if (found == nullptr)
            qWarning("no widget %s", qPrintable(name));
        return found;
    }
    // Every bus, LFE and oscillator button is reached through this cast, since the checks use
    // frameThick and checked state.
    PushButtonController* button(const QString& name) const { return widget<PushButtonController>(name); }
};

QString channelName(const char* pattern, int channel)
{
    // Converts a zero-based channel to the form's one-based names: channel 0 with "m_pTrim%1Knob"
    // gives "m_pTrim1Knob".
    return QString::fromLatin1(pattern).arg(channel + 1);
}

// The 24 buttons that GPI inputs can drive, by name.
QStringList busButtonNames()
{
    QStringList names;
    // Three buttons per channel over 8 channels gives 24 names, listed channel by channel as cue
    // mute, studio mute, talkback.
    for (int c = 0; c < 8; ++c) {
        names << channelName("m_pCueCUT%1Button", c) << channelName("m_pSLSCUT%1Button", c)
              << channelName("m_pTalkback%1Button", c);
    }
    return names;
}

} // namespace

// QtTest runs each private slot as a test; a slot with a _data twin runs once per row added there.
class TestSubView : public QObject {
    Q_OBJECT

private slots:
    void formBindsEveryControl();
    void formWithoutApiShowsLocalDefaults();
    void channelFormats_data();
    void channelFormats();
    void formatChangesFollowTheMemory();
    void gpiLocks_data();
    void gpiLocks();
    void gpiChangeRefreshesEveryBusButton();
    void busButtonColours();
    void muteFacesAndAutoCutCover();
    void lfeButtons_data();
    void lfeButtons();
    void sampleRateAloneDoesNotRerunTheLfeRule();
    void talkbackBehavior_data();
    void talkbackBehavior();
    void latchAfterMomentaryKeepsAnOnDestinationChecked();
    void momentaryTalkbackIsOnWhileHeld();
    void oscillatorChoices();
    void registrationsComeAndGoTogether();
    void valueFromAWorkerReachesTheGuiThread();
};

// ---- the form ----------------------------------------------------------------

void TestSubView::formBindsEveryControl()
{
    // Each test builds its own fixture, so no memory or widget state carries from one test to the
    // next.
    Fixture f;
    SubView* view = f.build();

    // The expected controller class name with the item and the x and y address the control must be
    // bound to.
    struct Binding {
        QString name;
        const char* className;
        int address, x, y;
    };
    QVector<Binding> expected;
    // Seven bound controls per channel over 8 channels, all at y 0 with the channel as x: 56
    // bindings.
    for (int c = 0; c < 8; ++c) {
        expected << Binding{channelName("m_pTrim%1Knob", c), "KnobController", SMD_MonMtrxMainMonSourceTrim, c, 0}
                 << Binding{channelName("m_pCueTrim%1Knob", c), "KnobController", SMD_MonMtrxCueSourceTrim, c, 0}
                 << Binding{channelName("m_pCueSend%1Knob", c), "KnobController", SMD_ComProcCueChAtt, c, 0}
                 << Binding{channelName("m_pCueCUT%1Button", c), "ColorPushButtonController", SMD_ComProcCueOnForGui, c,
                            0}
                 << Binding{channelName("m_pSLSSend%1Knob", c), "KnobController", SMD_ComProcSlsChAtt, c, 0}
                 << Binding{channelName("m_pSLSCUT%1Button", c), "ColorPushButtonController", SMD_ComProcSlsOnForGui, c,
                            0}
                 << Binding{channelName("m_pTalkback%1Button", c), "ColorPushButtonController",
                            SMD_ComProcTbDestOnForGui, c, 0};
    }
    // Nine single bindings; the four talkback trims cover x and y 0..1, the 2 × 2 shape the fake
    // gives SMD_ComProcTbDestLevel.
    expected << Binding{"m_pLipSyncKnob", "KnobController", SMD_MonProcMainMonLipSyncDlyExt, 0, 0}
             << Binding{"m_pLFETrimButton", "ColorPushButtonController", SMD_SpProcLfeTrimOn, 0, 0}
             << Binding{"m_pLFEFilterButton", "ColorPushButtonController", SMD_SpProcLfeFilter, 0, 0}
             << Binding{"m_pOSCButtonGroup", "ButtonGroupController", SMD_MonProcOscSourceSel, 0, 0}
             << Binding{"m_pOSCKnob", "KnobController", SMD_MonProcOscTrim, 0, 0}
             << Binding{"m_pTbTrim11Knob", "KnobController", SMD_ComProcTbDestLevel, 0, 0}
             << Binding{"m_pTbTrim12Knob", "KnobController", SMD_ComProcTbDestLevel, 0, 1}
             << Binding{"m_pTbTrim21Knob", "KnobController", SMD_ComProcTbDestLevel, 1, 0}
             << Binding{"m_pTbTrim22Knob", "KnobController", SMD_ComProcTbDestLevel, 1, 1};

    QSet<QString> boundNames;
    for (const Binding& b : expected) {
        QObject* object = view->findChild<QObject*>(b.name);
        QVERIFY2(object != nullptr, qPrintable(b.name));
        // Compares the runtime class name, so a subclass or a different controller under the same
        // name fails here.
        QCOMPARE(object->metaObject()->className(), b.className);
        // The cast reaches the shared controller interface whatever the concrete class.
        auto* controller = dynamic_cast<AbstractController*>(object);
        QVERIFY(controller != nullptr);
        QVERIFY2(controller->isBound(), qPrintable(b.name));
        // address, addressX and addressY must match the item and its x and y exactly.
        QCOMPARE(controller->address(), b.address);
        QCOMPARE(controller->addressX(), b.x);
        QCOMPARE(controller->addressY(), b.y);
        boundNames.insert(b.name);
    }

    // No other control of the form is bound, and every object name is unique.
    QSet<QString> names;
    // Every widget under the view, snapshot rows and knob parts included.
    const QList<QWidget*> all = view->findChildren<QWidget*>();
    for (QWidget* w : all) {
        // Qt's own parts of the scroll area and the knobs' value fields are no form widgets.
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // A duplicate name would make findChild return whichever widget comes first, so names must
        // be unique.
        QVERIFY2(!names.contains(w->objectName()), qPrintable(w->objectName()));
        names.insert(w->objectName());
        // A bound controller missing from the expected list fails the test, so new bindings must
        // be added above.
        if (auto* controller = dynamic_cast<AbstractController*>(w); controller && controller->isBound())
            QVERIFY2(boundNames.contains(w->objectName()), qPrintable(w->objectName()));
    }

    // The oscillator choices are plain exclusive buttons of the group, in value order.
    const QStringList choices{"m_p50HzButton", "m_p100HzButton", "m_p400HzButton", "m_p1kHzButton",
                              "m_p10kHzButton", "m_p2kHzButton", "m_p20kHzButton"};
    auto* group = f.widget<ButtonGroupController>("m_pOSCButtonGroup");
    // Polls while events are processed, so buttons added to the group after construction are still
    // counted.
    QTRY_COMPARE_WITH_TIMEOUT(group->buttonCount(), 7, kTestWait);
    for (int k = 0; k < 7; ++k) {
        // The group's button order must follow the item's values 0..6, so a click on position k
        // writes value k.
        QCOMPARE(group->buttons().at(k)->objectName(), choices.at(k));
        // Auto-exclusive buttons allow only one checked choice, which oscillatorChoices relies on.
        QVERIFY(group->buttons().at(k)->autoExclusive());
    }

    // The snapshot list holds the 20 rows and the four frame lines, nothing bound.
    auto* list = f.widget<QScrollArea>("m_pSnapShotList");
    // The scroll area's content widget is the named m_pSnapShotScrollArea.
    QCOMPARE(list->widget(), f.widget("m_pSnapShotScrollArea"));
    QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Only direct children are counted, so the snapshot rows' own inner widgets are not included.
    QCOMPARE(list->widget()->findChildren<SnapShotView*>(QString(), Qt::FindDirectChildrenOnly).size(), 20);
    // The 20 rows plus the four frame lines make 24 children and nothing else.
    QCOMPARE(list->widget()->children().size(), 24);
    QVERIFY(!f.widget<QLabel>("m_LockIcon")->pixmap()->isNull());
    // An 11 by 12 lock icon must be loaded; a missing resource would give a null pixmap and fail
    // the check above.
    QCOMPARE(f.widget<QLabel>("m_LockIcon")->pixmap()->size(), QSize(11, 12));
}

void TestSubView::formWithoutApiShowsLocalDefaults()
{
    // Without a parameter API no control is bound and every value stays at its local default.
    SubView view(nullptr, nullptr);
    const auto controllers = view.findChildren<QWidget*>();
    // Counts form controllers outside the snapshot rows; inRows counts those inside a row.
    int checked = 0;
    int inRows = 0;
    for (QWidget* w : controllers) {
        auto* controller = dynamic_cast<AbstractController*>(w);
        if (controller == nullptr)
            continue;
        QVERIFY(!controller->isBound());
        QCOMPARE(controller->value(), controller->defaultValue());
        // A row's controls sit either directly in a SnapShotView or one level below it, so both
        // parents are checked.
        if (qobject_cast<SnapShotView*>(w->parentWidget()) || qobject_cast<SnapShotView*>(w->parentWidget()->parentWidget()))
            ++inRows;
        else
            ++checked;
    }
    // 74 controllers outside the rows: 56 per-channel controls plus 18 others.
    QCOMPARE(checked, 8 * 7 + 1 + 2 + 1 + 1 + 4 + 7 + 2);
    // A name and a lock per snapshot row.
    QCOMPARE(inRows, 2 * 20);
    // With nothing to read, every format counts as 0.
    QVERIFY(!view.findChild<QWidget*>("m_pTrim1Knob")->isEnabled());
    // With no input type to read there is no LFE input, so the LFE buttons stay disabled.
    QVERIFY(!view.findChild<QWidget*>("m_pLFETrimButton")->isEnabled());
    // The talkback buttons do not depend on any format, so they stay enabled.
    QVERIFY(view.findChild<QWidget*>("m_pTalkback1Button")->isEnabled());
}

// ---- channel formats --------------------------------------------------------------

void TestSubView::channelFormats_data()
{
    // Zero-based channel; the widget names checked use channel + 1.
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("monitorSource");
    QTest::addColumn<int>("cueSource");
    QTest::addColumn<int>("cueOut");
    QTest::addColumn<int>("slsOut");
    QTest::addColumn<int>("autoCut");
    // trim, cue trim, cue send + cue MUTE, studio send + studio MUTE, auto-cut label
    QTest::addColumn<QVector<bool>>("expected");

    QTest::newRow("all off") << 0 << 0 << 0 << 0 << 0 << 0 << QVector<bool>{false, false, false, false, false};
    QTest::newRow("all on") << 3 << 1 << 1 << 1 << 1 << 1 << QVector<bool>{true, true, true, true, true};
    // Worked row: channel 7 (the "8" widgets) has every format above 0, so the four controls are
    // on; the label stays hidden because auto-cut is 0.
    QTest::newRow("wide formats") << 7 << 8 << 5 << 2 << 6 << 0 << QVector<bool>{true, true, true, true, false};
    // Auto-cut 1 with studio output 0 keeps the label hidden: the label needs both.
    QTest::newRow("auto-cut needs the output") << 5 << 0 << 0 << 0 << 0 << 1
                                               << QVector<bool>{false, false, false, false, false};
    // Out-of-range values are used as they are: sources are off only at 0,
    // outputs only count above 0.
    QTest::newRow("negative") << 1 << -1 << -1 << -1 << -1 << 1 << QVector<bool>{true, true, false, false, false};
    // Only the cue output is on: cue send and cue mute enable while trims and studio controls stay
    // off.
    QTest::newRow("cue output only") << 2 << 0 << 0 << 1 << 0 << 0 << QVector<bool>{false, false, true, false, false};
}

void TestSubView::channelFormats()
{
    QFETCH(int, channel);
    QFETCH(int, monitorSource);
    QFETCH(int, cueSource);
    QFETCH(int, cueOut);
    QFETCH(int, slsOut);
    QFETCH(int, autoCut);
    QFETCH(QVector<bool>, expected);

    // Once built on these values, once changed to them afterwards.
    for (const bool before : {true, false}) {
        Fixture f;
        auto write = [&] {
            f.api.deviceWrite(SMD_MonMtrxMainMonSourceFormat, channel, 0, monitorSource);
            f.api.deviceWrite(SMD_MonMtrxCueSourceFormat, channel, 0, cueSource);
            f.api.deviceWrite(SMD_MonMtrxCueOutFormat, channel, 0, cueOut);
            f.api.deviceWrite(SMD_MonMtrxSlsOutFormat, channel, 0, slsOut);
            f.api.deviceWrite(SMD_ComProcSlsAutoCut, channel, 0, autoCut);
        };
        if (before)
            write();
        f.build();
        if (!before) {
            // Start from the opposite state so each rule has to move.
            f.api.deviceWrite(SMD_MonMtrxMainMonSourceFormat, channel, 0, expected[0] ? 0 : 1);
            f.api.deviceWrite(SMD_MonMtrxCueSourceFormat, channel, 0, expected[1] ? 0 : 1);
            f.api.deviceWrite(SMD_MonMtrxCueOutFormat, channel, 0, expected[2] ? 0 : 1);
            f.api.deviceWrite(SMD_MonMtrxSlsOutFormat, channel, 0, expected[3] ? 0 : 1);
            // Auto-cut starts at 1 so the label's final state depends on the row's own values.
            f.api.deviceWrite(SMD_ComProcSlsAutoCut, channel, 0, 1);
            write();
        }
        const QString when = before ? QStringLiteral("built") : QStringLiteral("changed");
        QVERIFY2(f.widget(channelName("m_pTrim%1Knob", channel))->isEnabled() == expected[0], qPrintable(when));
        QVERIFY2(f.widget(channelName("m_pCueTrim%1Knob", channel))->isEnabled() == expected[1], qPrintable(when));
        QVERIFY2(f.widget(channelName("m_pCueSend%1Knob", channel))->isEnabled() == expected[2], qPrintable(when));
        // Cue send knob and cue mute button share expected[2]; studio send and mute share
        // expected[3].
        QVERIFY2(f.widget(channelName("m_pCueCUT%1Button", channel))->isEnabled() == expected[2], qPrintable(when));
        QVERIFY2(f.widget(channelName("m_pSLSSend%1Knob", channel))->isEnabled() == expected[3], qPrintable(when));
        QVERIFY2(f.widget(channelName("m_pSLSCUT%1Button", channel))->isEnabled() == expected[3], qPrintable(when));
        // The label is checked through isHidden, so visibility is tested even though the view is
        // never shown.
        QVERIFY2(!f.widget(channelName("m_pSLSAutoCut%1Label", channel))->isHidden() == expected[4],
                 qPrintable(when));
        // An inactive output's button keeps its frame; only a GPI lock removes it.
        QCOMPARE(f.button(channelName("m_pCueCUT%1Button", channel))->frameThick(), 1);
    }
}

void TestSubView::formatChangesFollowTheMemory()
{
    Fixture f;
    f.build();
    // A change of one channel's format leaves the other channels alone.
    f.api.deviceWrite(SMD_MonMtrxCueOutFormat, 4, 0, 1);
    for (int c = 0; c < 8; ++c)
        QCOMPARE(f.widget(channelName("m_pCueSend%1Knob", c))->isEnabled(), c == 4);
    // Turning the output off hides the label again.
    f.api.deviceWrite(SMD_MonMtrxSlsOutFormat, 6, 0, 2);
    f.api.deviceWrite(SMD_ComProcSlsAutoCut, 6, 0, 1);
    QVERIFY(!f.widget("m_pSLSAutoCut7Label")->isHidden());
    // Auto-cut stays 1 here, so only the output's return to 0 hides the label.
    f.api.deviceWrite(SMD_MonMtrxSlsOutFormat, 6, 0, 0);
    QVERIFY(f.widget("m_pSLSAutoCut7Label")->isHidden());
    QVERIFY(!f.widget("m_pSLSSend7Knob")->isEnabled());
}

// ---- GPI locks --------------------------------------------------------------------

void TestSubView::gpiLocks_data()
{
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("function");
    QTest::addColumn<int>("parameter");
    QTest::addColumn<int>("trigger");
    // Holds the one button name expected to lock; every other bus button must stay enabled.
    QTest::addColumn<QString>("locked"); // empty: nothing locked

    // Input 0 with trigger 0 and input 15 with trigger 1 both lock, so the input index does not
    // matter; triggers 2 and 3 lock nothing.
    QTest::newRow("cue mute 3, trigger 0") << 0 << 9 << 2 << 0 << "m_pCueCUT3Button";
    QTest::newRow("cue mute 3, trigger 1") << 15 << 9 << 2 << 1 << "m_pCueCUT3Button";
    QTest::newRow("cue mute 3, trigger 2") << 0 << 9 << 2 << 2 << "";
    QTest::newRow("cue mute 3, trigger 3") << 7 << 9 << 2 << 3 << "";
    // Function 10 locks studio mutes and 6 talkback buttons; parameter 7 reaches the last channel,
    // m_pSLSCUT8Button.
    QTest::newRow("studio mute 8") << 4 << 10 << 7 << 0 << "m_pSLSCUT8Button";
    QTest::newRow("studio mute 1") << 15 << 10 << 0 << 1 << "m_pSLSCUT1Button";
    QTest::newRow("talkback 1") << 3 << 6 << 0 << 0 << "m_pTalkback1Button";
    QTest::newRow("talkback 6") << 9 << 6 << 5 << 1 << "m_pTalkback6Button";
    QTest::newRow("talkback 6, trigger 2") << 9 << 6 << 5 << 2 << "";
    QTest::newRow("other function") << 2 << 11 << 0 << 0 << "";
    // Parameter 8 is beyond the 8 channels and locks nothing.
    QTest::newRow("channel beyond 8") << 2 << 9 << 8 << 0 << "";
}

void TestSubView::gpiLocks()
{
    QFETCH(int, input);
    QFETCH(int, function);
    QFETCH(int, parameter);
    QFETCH(int, trigger);
    QFETCH(QString, locked);

    Fixture f;
    // Every output is on first, so the only thing that can disable a bus button here is the GPI
    // lock.
    for (int c = 0; c < 8; ++c) {
        f.api.deviceWrite(SMD_MonMtrxCueOutFormat, c, 0, 1);
        f.api.deviceWrite(SMD_MonMtrxSlsOutFormat, c, 0, 1);
    }
    f.build();
    // Trigger is written before the function word; the lock must follow whichever arrives last.
    f.api.deviceWrite(SMD_ComProcGpiInTrig, input, 0, trigger);
    f.api.deviceWrite(SMD_ComProcGpiInFunc, input, 0, gpiWord(function, parameter));

    for (const QString& name : busButtonNames()) {
        PushButtonController* b = f.button(name);
        const bool isLocked = name == locked;
        // A locked button is disabled, every other one is enabled.
        QVERIFY2(b->isEnabled() != isLocked, qPrintable(name));
        // The frame is the other mark: 0 on the locked button, 1 everywhere else.
        QVERIFY2(b->frameThick() == (isLocked ? 0 : 1), qPrintable(name));
        // A locked button keeps its active colours: the disabled look is the
        // black caption.
        const bool talkback = name.startsWith(QLatin1String("m_pTalkback"));
        // Talkback buttons keep their own face colour when disabled, mute buttons the orange one.
        const QColor face = talkback ? QColor(65, 77, 87) : QColor(236, 105, 65);
        QCOMPARE(b->palette().color(QPalette::Disabled, QPalette::Button), face);
        QCOMPARE(b->palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(Qt::black));
    }
}

void TestSubView::gpiChangeRefreshesEveryBusButton()
{
    Fixture f;
    for (int c = 0; c < 8; ++c) {
        f.api.deviceWrite(SMD_MonMtrxCueOutFormat, c, 0, 1);
        f.api.deviceWrite(SMD_MonMtrxSlsOutFormat, c, 0, 1);
    }
    f.build();
    // Returns disabled bus buttons in busButtonNames order, so a stale lock would show up as an
    // extra name.
    auto lockedButtons = [&] {
        QStringList names;
        for (const QString& name : busButtonNames())
            if (!f.button(name)->isEnabled())
                names << name;
        return names;
    };
    // Input 5 keeps its default trigger 0, so this word alone locks m_pCueCUT3Button.
    f.api.deviceWrite(SMD_ComProcGpiInFunc, 5, 0, gpiWord(9, 2));
    QCOMPARE(lockedButtons(), QStringList{"m_pCueCUT3Button"});
    // One change of the function word moves the lock to another kind of button.
    f.api.deviceWrite(SMD_ComProcGpiInFunc, 5, 0, gpiWord(6, 2));
    QCOMPARE(lockedButtons(), QStringList{"m_pTalkback3Button"});
    // Parameter 7 moves the lock to channel 8's studio mute.
    f.api.deviceWrite(SMD_ComProcGpiInFunc, 5, 0, gpiWord(10, 7));
    QCOMPARE(lockedButtons(), QStringList{"m_pSLSCUT8Button"});
    // The trigger alone releases it and takes it back.
    f.api.deviceWrite(SMD_ComProcGpiInTrig, 5, 0, 3);
    QCOMPARE(lockedButtons(), QStringList{});
    QCOMPARE(f.button("m_pSLSCUT8Button")->frameThick(), 1);
    // Trigger 1 locks again with the unchanged function word.
    f.api.deviceWrite(SMD_ComProcGpiInTrig, 5, 0, 1);
    QCOMPARE(lockedButtons(), QStringList{"m_pSLSCUT8Button"});
    // A locked output that goes out of use is disabled as inactive, with its frame.
    f.api.deviceWrite(SMD_MonMtrxSlsOutFormat, 7, 0, 0);
    QVERIFY(!f.button("m_pSLSCUT8Button")->isEnabled());
    QCOMPARE(f.button("m_pSLSCUT8Button")->frameThick(), 1);
}

void TestSubView::busButtonColours()
{
    Fixture f;
    // Only channel 1's cue output is on, so m_pCueCUT2Button is active and channel 0's cue mute is
    // inactive.
    f.api.deviceWrite(SMD_MonMtrxCueOutFormat, 1, 0, 1);
    f.build();
    struct Roles {
        QColor button, buttonText, highlight, highlightedText;
    };
    // Active and Inactive groups must carry the same four roles; Disabled keeps the face and
    // highlight with black text.
    auto check = [](PushButtonController* b, const Roles& r) {
        const QPalette p = b->palette();
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
            QCOMPARE(p.color(g, QPalette::Button), r.button);
            QCOMPARE(p.color(g, QPalette::ButtonText), r.buttonText);
            QCOMPARE(p.color(g, QPalette::Highlight), r.highlight);
            QCOMPARE(p.color(g, QPalette::HighlightedText), r.highlightedText);
        }
        QCOMPARE(p.color(QPalette::Disabled, QPalette::Button), r.button);
        QCOMPARE(p.color(QPalette::Disabled, QPalette::Highlight), r.highlight);
        QCOMPARE(p.color(QPalette::Disabled, QPalette::ButtonText), QColor(Qt::black));
        QCOMPARE(p.color(QPalette::Disabled, QPalette::HighlightedText), QColor(Qt::black));
    };
    const Roles mute{QColor(236, 105, 65), Qt::white, QColor(55, 54, 54), QColor(153, 153, 153)};
    const Roles talkback{QColor(65, 77, 87), QColor(122, 126, 129), QColor(1, 152, 117), Qt::white};
    // The inactive look uses one dark colour for face and highlight with black text.
    const Roles inactive{QColor(38, 38, 38), Qt::black, QColor(38, 38, 38), Qt::black};
    check(f.button("m_pCueCUT2Button"), mute);
    check(f.button("m_pCueCUT1Button"), inactive);
    // Studio outputs keep their format 0, so channel 1's studio mute is inactive while its cue
    // mute is active.
    check(f.button("m_pSLSCUT2Button"), inactive);
    // Talkback buttons get their colours whatever the formats.
    check(f.button("m_pTalkback4Button"), talkback);
    // Going active takes the mute colours back.
    f.api.deviceWrite(SMD_MonMtrxCueOutFormat, 0, 0, 2);
    check(f.button("m_pCueCUT1Button"), mute);
    // Turning channel 1's output off brings back the inactive palette.
    f.api.deviceWrite(SMD_MonMtrxCueOutFormat, 1, 0, 0);
    check(f.button("m_pCueCUT2Button"), inactive);
}

void TestSubView::muteFacesAndAutoCutCover()
{
    Fixture f;
    f.api.deviceWrite(SMD_MonMtrxCueOutFormat, 0, 0, 1);
    f.api.deviceWrite(SMD_MonMtrxSlsOutFormat, 2, 0, 1);
    // Cue on-value 0 leaves channel 1's mute button unchecked from the start.
    f.api.deviceWrite(SMD_ComProcCueOnForGui, 0, 0, 0);
    SubView* view = f.build();
    view->show();
    // Grabs need a shown, exposed window; unexposed pixels would not reflect the button.
    QVERIFY(QTest::qWaitForWindowExposed(view, kTestWait));

    PushButtonController* mute = f.button("m_pCueCUT1Button");
    auto faceColour = [&](QWidget* w) {
        // Samples 4 pixels in from the left edge at half height, mapped into view coordinates for
        // the grab.
        const QPoint centre = w->mapTo(view, QPoint(4, w->height() / 2));
        return view->grab().toImage().pixelColor(centre);
    };
    // Output off: the orange face marks the mute; a click turns the output on.
    QVERIFY(!mute->isChecked());
    QCOMPARE(faceColour(mute), QColor(236, 105, 65));
    QTest::mouseClick(mute, Qt::LeftButton);
    // The click writes 1 to the cue on-value of channel 0 through the bound controller.
    QCOMPARE(f.api.stored(SMD_ComProcCueOnForGui, 0, 0), 1);
    QVERIFY(mute->isChecked());
    // Checked, the face shows the mute highlight colour instead of orange.
    QCOMPARE(faceColour(mute), QColor(55, 54, 54));

    // The auto-cut label covers its button whole, and the button keeps its value.
    f.api.deviceWrite(SMD_ComProcSlsAutoCut, 2, 0, 1);
    auto* label = f.widget<QLabel>("m_pSLSAutoCut3Label");
    PushButtonController* slsMute = f.button("m_pSLSCUT3Button");
    QCOMPARE(label->geometry(), slsMute->geometry());
    // childAt returns the topmost widget, so the label must be on top of the button at the centre
    // and both corners.
    QCOMPARE(label->parentWidget()->childAt(slsMute->geometry().center()), label);
    QCOMPARE(label->parentWidget()->childAt(slsMute->geometry().topLeft()), label);
    QCOMPARE(label->parentWidget()->childAt(slsMute->geometry().bottomRight()), label);
    QCOMPARE(faceColour(label), QColor(236, 105, 65));
    // The studio on-value defaults to 1, so the covered button stays checked; the cover does not
    // change its value.
    QVERIFY(slsMute->isChecked());
    f.api.deviceWrite(SMD_ComProcSlsAutoCut, 2, 0, 0);
    QCOMPARE(label->parentWidget()->childAt(slsMute->geometry().center()), slsMute);
    QVERIFY(slsMute->isChecked());
}

// ---- LFE ------------------------------------------------------------------------

void TestSubView::lfeButtons_data()
{
    // Index into SMD_DevFsInfo; the row names give the rate each index stands for in these cases.
    QTest::addColumn<int>("sampleRate");
    // Input indexes set to type 2; all the others are type 1.
    QTest::addColumn<QVector<int>>("lfeInputs");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("no LFE input") << 1 << QVector<int>{} << false;
    QTest::newRow("first input") << 0 << QVector<int>{0} << true;
    // At index 3 inputs 16 and 31 both count; at 4 and 5 index 15 counts while 16 and 31 do not.
    QTest::newRow("last input at 96k") << 3 << QVector<int>{31} << true;
    QTest::newRow("input 17 at 96k") << 3 << QVector<int>{16} << true;
    QTest::newRow("input 17 at 176.4k") << 4 << QVector<int>{16} << false;
    QTest::newRow("input 32 at 192k") << 5 << QVector<int>{31} << false;
    QTest::newRow("input 16 at 192k") << 5 << QVector<int>{15} << true;
    // One counting input is enough: index 15 enables the buttons even beside index 20, which does
    // not count at this rate.
    QTest::newRow("inside and beyond at 176.4k") << 4 << QVector<int>{20, 15} << true;
}

void TestSubView::lfeButtons()
{
    QFETCH(int, sampleRate);
    QFETCH(QVector<int>, lfeInputs);
    QFETCH(bool, enabled);

    Fixture f;
    f.api.deviceWrite(SMD_DevFsInfo, 0, 0, sampleRate);
    // Other types never count.
    for (int k = 0; k < 32; ++k)
        f.api.deviceWrite(SMD_SpProcMtrxInType, k, 0, 1);
    f.build();
    QVERIFY(!f.widget("m_pLFETrimButton")->isEnabled());
    // Each type-2 write is a change notification, so the rule runs with the sample rate already
    // stored.
    for (int k : lfeInputs)
        f.api.deviceWrite(SMD_SpProcMtrxInType, k, 0, 2);
    QCOMPARE(f.widget("m_pLFETrimButton")->isEnabled(), enabled);
    QCOMPARE(f.widget("m_pLFEFilterButton")->isEnabled(), enabled);

    // Built on the same memory, the view comes to the same answer.
    Fixture g;
    g.api.deviceWrite(SMD_DevFsInfo, 0, 0, sampleRate);
    for (int k : lfeInputs)
        g.api.deviceWrite(SMD_SpProcMtrxInType, k, 0, 2);
    g.build();
    QCOMPARE(g.widget("m_pLFETrimButton")->isEnabled(), enabled);
    QCOMPARE(g.widget("m_pLFEFilterButton")->isEnabled(), enabled);
}

void TestSubView::sampleRateAloneDoesNotRerunTheLfeRule()
{
    Fixture f;
    // Rate index 1 with input 20 as type 2 enables the buttons at construction.
    f.api.deviceWrite(SMD_DevFsInfo, 0, 0, 1);
    f.api.deviceWrite(SMD_SpProcMtrxInType, 20, 0, 2);
    f.build();
    QVERIFY(f.widget("m_pLFETrimButton")->isEnabled());
    // At index 5 input 20 would not count, but a rate write alone leaves the buttons enabled.
    f.api.deviceWrite(SMD_DevFsInfo, 0, 0, 5);
    QVERIFY(f.widget("m_pLFETrimButton")->isEnabled());
    // The next change of an input type applies the new rate.
    f.api.deviceWrite(SMD_SpProcMtrxInType, 3, 0, 1);
    QVERIFY(!f.widget("m_pLFETrimButton")->isEnabled());
    QVERIFY(!f.widget("m_pLFEFilterButton")->isEnabled());
}

// ---- talkback -------------------------------------------------------------------

void TestSubView::talkbackBehavior_data()
{
    QTest::addColumn<int>("behavior");
    QTest::addColumn<bool>("checkable");
    // 0 makes talkback buttons checkable, 1 not, and the other values tested act as 0.
    QTest::newRow("latch") << 0 << true;
    QTest::newRow("momentary") << 1 << false;
    QTest::newRow("unknown 2") << 2 << true;
    QTest::newRow("negative") << -1 << true;
}

void TestSubView::talkbackBehavior()
{
    QFETCH(int, behavior);
    QFETCH(bool, checkable);
    Fixture f;
    SubView* view = f.build();
    // From the other state, so each value has to move the buttons.
    view->setTalkbackButtonBehavior(checkable ? 1 : 0);
    view->setTalkbackButtonBehavior(behavior);
    for (int c = 0; c < 8; ++c)
        QCOMPARE(f.button(channelName("m_pTalkback%1Button", c))->isCheckable(), checkable);
    // Behaviour changes are local: nothing is written to the memory.
    QVERIFY(f.api.writes().empty());
}

void TestSubView::latchAfterMomentaryKeepsAnOnDestinationChecked()
{
    Fixture f;
    // Destination channel 2 on, so m_pTalkback3Button starts checked in latch mode.
    f.api.deviceWrite(SMD_ComProcTbDestOnForGui, 2, 0, 1);
    SubView* view = f.build();
    view->setTalkbackButtonBehavior(0);
    view->show();
    PushButtonController* button = f.button("m_pTalkback3Button");
    QVERIFY(button->isChecked());

    // A round through momentary and back must restore checked from the memory, without writing.
    view->setTalkbackButtonBehavior(1);
    view->setTalkbackButtonBehavior(0);
    QVERIFY(button->isCheckable());
    QVERIFY(button->isChecked());
    QVERIFY(f.api.writes().empty());
    // The first click turns the destination off.
    QTest::mouseClick(button, Qt::LeftButton);
    // The click writes exactly one value: 0 to destination 2.
    QCOMPARE(f.api.writes(), (std::vector<Write>{{SMD_ComProcTbDestOnForGui, 2, 0, 0}}));
    QVERIFY(!button->isChecked());
    // A destination that is off stays unchecked through the same round.
    PushButtonController* other = f.button("m_pTalkback4Button");
    // Destination 3 was never turned on, so after the same round its button stays unchecked.
    view->setTalkbackButtonBehavior(1);
    view->setTalkbackButtonBehavior(0);
    QVERIFY(!other->isChecked());
}

void TestSubView::momentaryTalkbackIsOnWhileHeld()
{
    Fixture f;
    SubView* view = f.build();
    // 1 makes the buttons momentary: the value follows the mouse button.
    view->setTalkbackButtonBehavior(1);
    view->show();
    PushButtonController* button = f.button("m_pTalkback8Button");
    QTest::mousePress(button, Qt::LeftButton);
    // The press alone has already stored 1 for destination 7.
    QCOMPARE(f.api.stored(SMD_ComProcTbDestOnForGui, 7, 0), 1);
    QTest::mouseRelease(button, Qt::LeftButton);
    // The release adds the 0, so the fake holds exactly the press write and then the release
    // write, in that order.
    QCOMPARE(f.api.writes(),
             (std::vector<Write>{{SMD_ComProcTbDestOnForGui, 7, 0, 1}, {SMD_ComProcTbDestOnForGui, 7, 0, 0}}));
}

// ---- oscillator ------------------------------------------------------------------

void TestSubView::oscillatorChoices()
{
    Fixture f;
    SubView* view = f.build();
    view->show();
    auto* group = f.widget<ButtonGroupController>("m_pOSCButtonGroup");
    // Waits until the group has no children left to take in, so all seven buttons are there before
    // clicking.
    QTRY_COMPARE_WITH_TIMEOUT(group->pendingChildren(), 0, kTestWait);
    const QStringList names{"m_p50HzButton", "m_p100HzButton", "m_p400HzButton", "m_p1kHzButton",
                            "m_p10kHzButton", "m_p2kHzButton", "m_p20kHzButton"};
    auto checkedNames = [&] {
        QStringList list;
        for (const QString& name : names)
            if (f.button(name)->isChecked())
                list << name;
        return list;
    };
    // Default value 3 checks m_p1kHzButton.
    QTRY_COMPARE_WITH_TIMEOUT(checkedNames(), QStringList{"m_p1kHzButton"}, kTestWait);

    for (int k = 0; k < 7; ++k) {
        // k = 0..6 visits values 4, 5, 6, 0, 1, 2, 3, so the last click lands back on the default
        // after every other value was checked.
        const int choice = (k + 4) % 7; // start away from the default
        // Cleared before each click, so writes() holds that click's single write.
        f.api.resetCounters();
        QTest::mouseClick(f.button(names[choice]), Qt::LeftButton);
        // A click writes the button's position as the value: m_p2kHzButton at position 5 writes 5.
        QCOMPARE(f.api.writes(), (std::vector<Write>{{SMD_MonProcOscSourceSel, 0, 0, choice}}));
        QCOMPARE(checkedNames(), QStringList{names[choice]});
    }
    // A value from the processor checks exactly its button.
    for (int k = 0; k < 7; ++k) {
        // Device writes are notifications, so each value must check its button and uncheck the
        // previous one.
        f.api.deviceWrite(SMD_MonProcOscSourceSel, 0, 0, k);
        QCOMPARE(checkedNames(), QStringList{names[k]});
    }
}

// ---- lifetime and threads ----------------------------------------------------------

void TestSubView::registrationsComeAndGoTogether()
{
    FakeMemAPI api;
    defineSubViewItems(api);
    // Registrations that exist before the view, taken as the base for the check after deletion.
    const int before = api.registrationCount();
    auto* view = new SubView(nullptr, &api);
    // 5 items for 8 channels, 32 input types, function and trigger of 16 inputs.
    QCOMPARE(api.registrationCount(view), 8 * 5 + 32 + 2 * 16);
    // Binding the controls adds registrations of its own, and deletion must remove those too.
    EditorWindow::setMemAPIRecursive(view, &api);
    delete view;
    // Back to the base count: every registration of the view and its controls ends with it.
    QCOMPARE(api.registrationCount(), before);
}

void TestSubView::valueFromAWorkerReachesTheGuiThread()
{
    Fixture f;
    f.build();
    QVERIFY(!f.widget("m_pCueSend2Knob")->isEnabled());
    // The write and its notification run on a worker thread, which is joined before any check.
    std::thread worker([&] { f.api.deviceWrite(SMD_MonMtrxCueOutFormat, 1, 0, 1); });
    worker.join();
    // Nothing read or changed on the worker; the GUI thread catches up.
    QCOMPARE(f.api.offThreadReads(), 0);
    // Right after join the knob is still disabled: the update waits for the GUI thread's event
    // loop.
    QVERIFY(!f.widget("m_pCueSend2Knob")->isEnabled());
    // QTRY runs the event loop until the queued update enables the knob.
    QTRY_VERIFY_WITH_TIMEOUT(f.widget("m_pCueSend2Knob")->isEnabled(), kTestWait);
    // The same update also enables channel 1's cue mute button.
    QVERIFY(f.widget("m_pCueCUT2Button")->isEnabled());
}

// Creates the application object and runs every slot of TestSubView in order.
QTEST_MAIN(TestSubView)
#include "tst_SubView.moc"
