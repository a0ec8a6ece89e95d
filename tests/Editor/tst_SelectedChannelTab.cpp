// The selected-channel tab: its form (classes, names, parents, geometry,
// bindings, images), the EQ Q knobs bound by band type and curve type, the
// move to another channel with balanced observer registrations, the
// signal-chain labels, curve strip, module colours and cough indicator, the
// insert captions and menus, the meters and the name's characters.
#include <QLabel>
#include <QMap>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QRegExpValidator>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "Controls/AbstractController.h"
#include "Controls/ButtonGroupController.h"
#include "Controls/ColorPushButtonController.h"
#include "Controls/KnobController.h"
#include "Controls/MeterBar.h"
#include "Controls/MultiLineTextEditController.h"
#include "Controls/PullDownButtonController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "MenuAnswer.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RoutingFixture.h"
#include "StripTestSupport.h"
#include "TestWaits.h"
#include "Views/ChannelCompressorGraphWidget.h"
#include "Views/ChannelFilterEqualizerGraphWidget.h"
#include "Views/GainReductionBar.h"
#include "Views/SelectedChannelTab.h"
#include "ui_SelectedChannelTab.h"

using M = AbstractMenuModule;
using Write = FakeMemAPI::Write;
using Registrations = std::map<std::pair<int, int>, int>;
// Registers the fake API's write record with Qt's meta-type system; QTest needs this before
// FakeMemAPI::Write can be a data column, as insertMenus_data uses it with addColumn<Write>.
Q_DECLARE_METATYPE(FakeMemAPI::Write)

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // The counter filters the widget itself and has no parent, so it lives only as long as the
    // caller's scope; in metersRepaintOnlyOnChange each bar gets a fresh counter starting from
    // zero.
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // Returning false passes every event, paints included, on to the widget, so counting never
        // stops drawing.
        return false;
    }
};

// The form's own widgets: every descendant named by the form.
QList<QWidget*> formWidgets(QWidget* tab)
{
    // findChildren searches recursively, so widgets nested in the form's panels are found; only
    // those whose object name starts with "m_" are kept, and any other widget the tab holds stays
    // out of the class and name counts.
    QList<QWidget*> out;
    for (QWidget* w : tab->findChildren<QWidget*>())
        if (w->objectName().startsWith(QLatin1String("m_")))
            out << w;
    return out;
}

AbstractController* controllerOf(QWidget* w)
{
    // Yields null for widgets that are not controllers, such as a QLabel or a plain QWidget panel;
    // every caller skips those.
    return dynamic_cast<AbstractController*>(w);
}

// What the tab must hold registered for a channel: the module switches and
// band types, every output patch, its own items.
Registrations expectedRegistrations(int channel)
{
    // Keys are (item, instance). For channel items the instance is the channel; for output patches
    // it is the port number, so the patch entries are the same whatever channel is asked for.
    Registrations r;
    // Each of these items is expected to be registered once for the channel.
    for (int item : {SMD_ChProcInEqOn, SMD_ChProcInCompOn, SMD_ChProcInInsertOn, SMD_ChProcInFilterHpfOn,
                     SMD_ChProcInFilterLpfOn, SMD_ChProcInEqCurveType, SMD_ChProcInCoughOnForGui,
                     SMD_ChProcInCoughForceOnForGui, SMD_ChProcInInsertRtnInPatch})
        r[{item, channel}] = 1;
    // The key holds no element index, so a channel's registrations on one item add up under one
    // key: four for the band type, matching the four band elements 0..3 that the Q-knob test
    // writes.
    r[{SMD_ChProcInEqType, channel}] = 4;
    // Five for the effect order, matching the five positions 0..4 that signalChain writes.
    r[{SMD_ChProcInEffectOrder, channel}] = 5;
    // Every port of each output kind is expected once, whatever the channel, since
    // sendCaptionFollowsEveryOutputPatch shows a patch change on any port refreshing the send
    // caption.
    for (int x = 0; x < SMD_DANTE_OUT_COUNT; ++x)
        r[{SMD_OutPatchDanteOutPatch, x}] = 1;
    for (int x = 0; x < SMD_ANALOG_OUT_COUNT; ++x)
        r[{SMD_OutPatchAnalogOutPatch, x}] = 1;
    for (int x = 0; x < SMD_AES_OUT_COUNT; ++x)
        r[{SMD_OutPatchAesOutPatch, x}] = 1;
    return r;
}

// The (item, instance) pairs whose counts differ, as "item,x: actual/expected".
QString differences(const Registrations& actual, const Registrations& expected)
{
    // Copying actual and inserting expected gives the union of keys. insert keeps actual's count
    // for a shared key, but only this map's keys are used below.
    Registrations keys = actual;
    keys.insert(expected.begin(), expected.end());
    QStringList out;
    for (const auto& k : keys) {
        // A key missing from one map counts as zero there. Keys come out sorted by item, then
        // instance: actual {(5,3):2} with expected {(5,3):1, (6,3):1} gives "5,3: 2/1; 6,3: 0/1".
        const auto a = actual.find(k.first);
        const auto e = expected.find(k.first);
        const int na = a == actual.end() ? 0 : a->second;
        const int ne = e == expected.end() ? 0 : e->second;
        if (na != ne)
            out << QStringLiteral("%1,%2: %3/%4").arg(k.first.first).arg(k.first.second).arg(na).arg(ne);
    }
    // Empty when both maps agree, so the QVERIFY2 message only says something on a mismatch.
    return out.join(QStringLiteral("; "));
}

} // namespace

// One fake API and one window serve the whole run. init and cleanup build and destroy a fresh page
// and tab around every test function, so each test starts with a tab on channel 0 and cleared
// write counters.
class TestSelectedChannelTab : public QObject {
    Q_OBJECT

private:
    // Declared first, so it is constructed before every other member and destroyed after all of
    // them.
    EditorTestEnvironment m_env;
    FakeMemAPI m_api;
    // Given to every tab as its window. It is built once in initTestCase, after the items exist.
    std::unique_ptr<EditorWindow> m_window;
    // Owns the tab through Qt parenting; resetting it deletes the tab.
    std::unique_ptr<QWidget> m_page;
    // Not an owner. It is cleared whenever the page goes, so no test reaches a deleted tab.
    SelectedChannelTab* m_tab = nullptr;

    template <class T = QWidget>
    T* part(const char* name) const
    {
        // findChild searches all descendants by object name. A miss calls qFatal, which ends the
        // whole run rather than failing one test, because a helper that returns a pointer cannot
        // use QVERIFY.
        T* w = m_tab->findChild<T*>(QLatin1String(name));
        if (w == nullptr)
            qFatal("no %s in the tab", name);
        return w;
    }

    void defineTabItems()
    {
        using Item = FakeMemAPI::Item;
        const int n = SMD_CHANNEL_COUNT;
        defineStripItems(m_api);
        defineRoutingItems(m_api);
        m_api.defineItem(SMD_ChProcInSourceSel, Item{"SMD_ITEM_UID_ChProcInSourceSel", 0, 1, 0, 1, n});
        m_api.defineItem(SMD_ChProcInTrim, Item{"SMD_ITEM_UID_ChProcInTrim", -18, 18, 0, 1, n});
        m_api.defineItem(SMD_ChProcInPhase, Item{"SMD_ITEM_UID_ChProcInPhase", 0, 1, 0, 1, n});
        m_api.defineItem(SMD_ChProcInCompAttack, Item{"SMD_ITEM_UID_ChProcInCompAttack", 0, 120, 0, 1, n});
        m_api.defineItem(SMD_ChProcInCompRelease, Item{"SMD_ITEM_UID_ChProcInCompRelease", 0, 120, 0, 1, n});
        m_api.defineItem(SMD_ChProcInCompInGain, Item{"SMD_ITEM_UID_ChProcInCompInGain", -24, 24, 0, 1, n});
        m_api.defineItem(SMD_ChProcInInsertTrim, Item{"SMD_ITEM_UID_ChProcInInsertTrim", -18, 18, 0, 1, n});
        // Passes 1 where the channel items pass n, making the meter position a single value;
        // setChannelMovesEveryControl expects PRE / POST to stay at instance 0 on any channel.
        m_api.defineItem(SMD_ChProcInMeterPosition,
                         Item{"SMD_ITEM_UID_ChProcInMeterPosition", 0, 1, 0, 1, 1});
        // Wider than the processor's ranges, so that values the tab must
        // tolerate can be stored.
        m_api.defineItem(SMD_ChProcInEqType, Item{"SMD_ITEM_UID_ChProcInEqType", 0, 3, 0, 4, n});
        m_api.defineItem(SMD_ChProcInEqCurveType, Item{"SMD_ITEM_UID_ChProcInEqCurveType", 0, 7, 0, 1, n});
        m_api.defineItem(SMD_ChProcInEffectOrder, Item{"SMD_ITEM_UID_ChProcInEffectOrder", 0, 7, 0, 5, n});
    }

    void makeTab()
    {
        // The page is 525x550, the size formClassesAndNames expects of the tab itself.
        m_page = std::make_unique<QWidget>();
        m_page->setGeometry(40, 40, 525, 550);
        // The tab is built against the API before setMemAPIRecursive hands the API to its
        // controls; formBindingsResolve checks that the Q knobs' binding, made here, survives that
        // second step.
        m_tab = new SelectedChannelTab(m_page.get(), m_window.get(), &m_api);
        EditorWindow::setMemAPIRecursive(m_tab, &m_api);
        m_page->show();
        // Waiting for exposure means the geometry and visibility tests see a shown window. A
        // failing QVERIFY here returns only from this helper, not from init.
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get(), kTestWait));
    }

private slots:
    void initTestCase()
    {
        // The items must be defined before the window is built on the API.
        defineTabItems();
        m_window = std::make_unique<EditorWindow>(&m_api, nullptr);
    }
    void cleanupTestCase() { m_window.reset(); }

    void init()
    {
        // Called before makeTab, so whatever initialize sets up is already in place when the new
        // tab reads its values.
        m_api.initialize();
        makeTab();
        // Counters are cleared after construction, so writes made while the tab is built are not
        // counted. Registrations are kept, and the "constructed" row of registrationsBalanced
        // relies on that.
        m_api.resetCounters();
    }
    void cleanup()
    {
        // Deleting the page deletes the tab as its child; the raw pointer is cleared afterwards.
        m_page.reset();
        m_tab = nullptr;
    }

    // ---- the form --------------------------------------------------------------

    void formClassesAndNames()
    {
        // A QMap makes the comparison independent of the order in which findChildren returns
        // widgets.
        QMap<QString, int> classes;
        QSet<QString> names;
        const QList<QWidget*> widgets = formWidgets(m_tab);
        for (QWidget* w : widgets) {
            // className gives the most-derived class that declares Q_OBJECT, so a subclass without
            // the macro would be counted under its base.
            ++classes[QLatin1String(w->metaObject()->className())];
            // Names must be unique, otherwise part() would find only one of two widgets sharing a
            // name.
            QVERIFY2(!names.contains(w->objectName()), qPrintable(w->objectName()));
            names.insert(w->objectName());
        }
        // The total matches the map below: 77 + 63 + 15 + 5 + 24 + 2 + 1 + 1 + 1 = 189.
        QCOMPARE(widgets.size(), 189);
        const QMap<QString, int> expected{{"QWidget", 77},
                                          {"QLabel", 63},
                                          {"ColorPushButtonController", 15},
                                          {"PullDownButtonController", 5},
                                          {"KnobController", 24},
                                          {"ButtonGroupController", 2},
                                          {"FaderController", 1},
                                          {"TextEditController", 1},
                                          {"MultiLineTextEditController", 1}};
        QCOMPARE(classes, expected);
        QCOMPARE(m_tab->objectName(), QStringLiteral("SelectedChannelTab"));
        QCOMPARE(m_tab->size(), QSize(525, 550));
    }

    // Each geometry is relative to the parent named in its row, so moving a widget into another
    // container changes both columns.
    void formGeometry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        const QString bg = QStringLiteral("m_pSelectChBackGround");
        QTest::newRow("background") << bg << "SelectedChannelTab" << QRect(0, 3, 525, 548);
        QTest::newRow("name") << "m_pChName" << bg << QRect(0, 2, 366, 21);
        QTest::newRow("source B") << "m_pSourceBButton" << "m_pSourceButtonGroup" << QRect(79, 0, 78, 21);
        QTest::newRow("phase") << "m_pPhaseButton" << bg << QRect(80, 25, 78, 21);
        QTest::newRow("trim knob") << "m_pChTrimKnob" << "m_pChTrimBackgroundwidget" << QRect(0, 53, 54, 42);
        QTest::newRow("send") << "m_pSndDestinationButton" << bg << QRect(160, 70, 123, 21);
        QTest::newRow("return caption") << "m_pRtnSourceLabel" << bg << QRect(160, 92, 123, 23);
        QTest::newRow("insert trim") << "m_pInsertTrimKnob" << bg << QRect(284, 47, 54, 106);
        QTest::newRow("LPF knob") << "m_pLPFKnob" << bg << QRect(80, 92, 78, 61);
        QTest::newRow("curve type") << "m_pEQTypeCombbox" << bg << QRect(79, 155, 123, 21);
        QTest::newRow("band 3") << "m_pBand3BackGround" << bg << QRect(360, 155, 54, 178);
        QTest::newRow("G3") << "m_pG3Knob" << "m_pBand3BackGround" << QRect(0, 79, 54, 52);
        QTest::newRow("Q4") << "m_pQ4Knob" << "m_pBand4BackGround" << QRect(0, 129, 54, 52);
        QTest::newRow("band 4 number") << "m_pBand4Label" << "m_pBand4BackGround" << QRect(23, 7, 16, 22);
        QTest::newRow("band 4 type") << "m_pEQBand4Type" << bg << QRect(415, 334, 54, 21);
        QTest::newRow("threshold") << "m_pThesholdKnob" << "m_pCOMPKnobBackGround" << QRect(24, 20, 54, 52);
        QTest::newRow("release caption") << "m_pReleaseLabel" << "m_pCOMPKnobBackGround" << QRect(192, 71, 51, 21);
        QTest::newRow("output") << "m_pOutputKnob" << "m_pCOMPKnobBackGround" << QRect(134, 98, 54, 52);
        QTest::newRow("PRE / POST") << "m_pPrePostController" << bg << QRect(471, 254, 54, 43);
        QTest::newRow("POST") << "m_pPOSTButton" << "m_pPrePostController" << QRect(0, 22, 54, 21);
        QTest::newRow("fader") << "m_pChFader" << "m_pFaderBackground" << QRect(20, 0, 33, 211);
        QTest::newRow("level") << "m_pLevelEdit" << bg << QRect(471, 510, 54, 17);
        QTest::newRow("FADER") << "m_pFaderLable" << bg << QRect(340, 131, 129, 22);
        QTest::newRow("cough on icon") << "m_pCoughOnIcon" << "m_pCoughBackground" << QRect(24, 0, 14, 21);
        QTest::newRow("cough text") << "m_pCoughDisableLabel" << "m_pCoughBackground" << QRect(43, 0, 35, 21);
        QTest::newRow("EQ grid 23") << "m_pEQGraphPanel23" << bg << QRect(131, 222, 65, 29);
        QTest::newRow("EQ grid 44") << "m_pEQGraphPanel44" << bg << QRect(197, 282, 20, 29);
        QTest::newRow("EQ right edge") << "m_pEQGraphRight" << bg << QRect(218, 182, 7, 129);
        QTest::newRow("G letter") << "m_pGlabel" << "m_pEQParamBackGround" << QRect(11, 72, 12, 16);
        QTest::newRow("smooth strip") << "m_pEQCurveTypeSmoothColor" << "m_pEQCurveTypeColorBackground"
                                      << QRect(0, 0, 226, 8);
        QTest::newRow("comp grid 51") << "m_pCompGraphPanel51" << bg << QRect(21, 502, 15, 15);
        QTest::newRow("comp grid 35") << "m_pCompGraphPanel35" << bg << QRect(115, 450, 25, 25);
        QTest::newRow("OUT strip") << "m_pCompOutMeterBackground" << "m_pCompMeterBackground" << QRect(52, 9, 6, 109);
        QTest::newRow("filler 0") << "m_freeWidget" << bg << QRect(239, 25, 99, 21);
        QTest::newRow("filler 10") << "m_freeWidget10" << bg << QRect(0, 539, 226, 8);
    }
    void formGeometry()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QWidget* w = name == QLatin1String("m_pSelectChBackGround") ? part("m_pSelectChBackGround")
                                                                       : part(qPrintable(name));
        // Only the direct parent is compared.
        QCOMPARE(w->parentWidget()->objectName(), parent);
        QCOMPARE(w->geometry(), geometry);
    }

    // Every item name of the bare form is one the real API knows, except the
    // Q knobs' placeholder; the tab binds those by item number.
    void formBindingsResolve()
    {
        // Uses the real API rather than the fake, so every address name in the form is checked
        // against the names it actually knows.
        RDQ4MemAPI api;
        QWidget page;
        Ui::SelectedChannelTab form;
        // A bare form on a plain page, with no tab, so only what the designer form itself sets is
        // seen.
        form.setupUi(&page);
        int named = 0;
        for (QWidget* w : formWidgets(&page)) {
            AbstractController* c = controllerOf(w);
            // Widgets that are not controllers, and controllers without an address name, are not
            // counted.
            if (c == nullptr || c->addressName().isEmpty())
                continue;
            ++named;
            // getAddress gives -1 for a name it does not know; the Q knobs' placeholder is
            // expected to be such a name.
            const int address = api.getAddress(c->addressName().toStdString());
            // exactMatch requires the whole object name to match, so only m_pQ1Knob to m_pQ4Knob
            // take this branch.
            if (QRegExp(QStringLiteral("m_pQ[1-4]Knob")).exactMatch(w->objectName())) {
                QCOMPARE(c->addressName(), QStringLiteral("SMD_ITEM_UID_ChProcInEqQ"));
                QCOMPARE(address, -1);
            } else {
                QVERIFY2(address >= 0, qPrintable(c->addressName()));
            }
        }
        QCOMPARE(named, 43);  // the insert buttons and the buttons of the groups have none
        // The form already gives Q3 element 2, the element band 3 uses in the peak Q item in the
        // "3 peak" row of qKnobs.
        QCOMPARE(form.m_pQ3Knob->addressY(), 2);
        QCOMPARE(form.m_pSndDestinationButton->text(), QString());
        QVERIFY(form.m_pSourceAButton->isChecked());

        // PRE / POST: the form's local maximum until bound, then the item's.
        QCOMPARE(form.m_pPrePostController->maximumValue(), 2);
        EditorWindow::setMemAPIRecursive(&page, &api);
        QCOMPARE(form.m_pPrePostController->maximumValue(), 1);

        // The tab binds the Q knobs before its controls receive the API, and
        // the binding survives their receiving it.
        SelectedChannelTab tab(nullptr, nullptr, &api);
        // The tab is declared after api and destroyed before it, so anything its destructor does
        // with the API still finds the API alive.
        EditorWindow::setMemAPIRecursive(&tab, &api);
        auto* q4 = tab.findChild<KnobController*>(QStringLiteral("m_pQ4Knob"));
        // The real API's stored band-4 type on channel 0 is read rather than assumed; any nonzero
        // type is taken as shelf.
        const bool shelf = api.getValue(SMD_ChProcInEqType, 0, 3) != 0;
        QCOMPARE(q4->address(), int(shelf ? SMD_ChProcInEqQShelv : SMD_ChProcInEqQPeak));
        // Shelf puts band 4 at element 1 and peak at element 3, as the "4 shelf" and "4 peak" rows
        // of qKnobs also expect.
        QCOMPARE(q4->addressY(), shelf ? 1 : 3);
        QVERIFY(q4->isBound());
    }

    void formImages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        // The strip heights are multiples of the 21-pixel button height: 126 = 6 x 21 for phase,
        // and 63 = 3 x 21 for the others.
        QTest::newRow("phase: six frames") << "m_pPhaseButton" << QSize(78, 126);
        QTest::newRow("send") << "m_pSndDestinationButton" << QSize(123, 63);
        QTest::newRow("return") << "m_pRtnSourceButton" << QSize(123, 63);
        QTest::newRow("curve type") << "m_pEQTypeCombbox" << QSize(123, 63);
        QTest::newRow("band type") << "m_pEQBand2Type" << QSize(54, 63);
    }
    void formImages()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        // The pixmap strip is compared by its whole size.
        QCOMPARE(part<PushButtonController>(qPrintable(name))->pixmaps().size(), size);
        // Checked in every row. A QLabel without a pixmap returns null here.
        for (const char* icon : {"m_pCoughOffIcon", "m_pCoughOnIcon", "m_pCoughDisableIcon"}) {
            const QPixmap* p = part<QLabel>(icon)->pixmap();
            QVERIFY(p != nullptr && !p->isNull());
        }
    }

    void formTexts()
    {
        QCOMPARE(part<PullDownButtonController>("m_pEQTypeCombbox")->textList(),
                 (QStringList{"PRECISE", "AGGRESSIVE", "SMOOTH", "LEGACY"}));
        // Bands 1 and 4 choose Peak or Shelf, and bands 2 and 3 choose Peak or Notch, which is the
        // split the Q-knob rows follow.
        QCOMPARE(part<PullDownButtonController>("m_pEQBand1Type")->textList(), (QStringList{"Peak", "Shelf"}));
        QCOMPARE(part<PullDownButtonController>("m_pEQBand3Type")->textList(), (QStringList{"Peak", "Notch"}));
        QCOMPARE(part<KnobController>("m_pAttackKnob")->suffix(), QStringLiteral("ms"));
        QCOMPARE(part<KnobController>("m_pRatioKnob")->suffix(), QString());
        QCOMPARE(part<QLabel>("m_pCompOutMeterScaleLabel1")->text(), QStringLiteral("Over"));
        QCOMPARE(part<QLabel>("m_pCompGRMeterScaleLabel4_2")->text(), QStringLiteral("30"));
        QCOMPARE(part<QAbstractButton>("m_pSourceBButton")->text(), QStringLiteral("SOURCE B"));
    }

    // The graphs and bars lie where the form left room for them, above it.
    void addedWidgets()
    {
        // Geometries are in the tab's own coordinates.
        QCOMPARE(m_tab->equalizerGraph()->geometry(), QRect(11, 185, 216, 139));
        QCOMPARE(m_tab->compressorGraph()->geometry(), QRect(21, 401, 119, 119));
        QCOMPARE(m_tab->channelMeter()->geometry(), QRect(480, 308, 4, 204));
        QCOMPARE(m_tab->gainReductionBar()->geometry(), QRect(160, 402, 2, 105));
        QCOMPARE(m_tab->compOutMeter()->geometry(), QRect(195, 402, 2, 105));
        // childAt returns the topmost visible child at a point, so these checks fail if a form
        // panel at that spot is stacked over the graph.
        QCOMPARE(m_tab->childAt(100, 250), m_tab->equalizerGraph());
        QCOMPARE(m_tab->childAt(80, 450), m_tab->compressorGraph());
    }

    // ---- Q knobs ----------------------------------------------------------------

    void qKnobs_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("qShownByCurve");  // curve types 0..3
        QTest::addColumn<bool>("gainShown");
        // y is the element inside the chosen Q item. For Peak it is band - 1; for Shelf, band 1
        // uses 0 and band 4 uses 1; for Notch, band 2 uses 0 and band 3 uses 1. "1000" shows the Q
        // knob only under curve 0.
        QTest::newRow("1 peak") << 1 << 0 << int(SMD_ChProcInEqQPeak) << 0 << "1111" << true;
        QTest::newRow("1 shelf") << 1 << 1 << int(SMD_ChProcInEqQShelv) << 0 << "1000" << true;
        // Types beyond the band's two choices take the non-peak binding: 2 on a Peak/Shelf band
        // acts as Shelf, and 3 on a Peak/Notch band acts as Notch. The wider item range set in
        // defineTabItems lets these values be stored.
        QTest::newRow("1 type 2 counts as shelf") << 1 << 2 << int(SMD_ChProcInEqQShelv) << 0 << "1000" << true;
        QTest::newRow("2 peak") << 2 << 0 << int(SMD_ChProcInEqQPeak) << 1 << "1111" << true;
        QTest::newRow("2 notch") << 2 << 1 << int(SMD_ChProcInEqQNotch) << 0 << "1111" << false;
        QTest::newRow("2 type 3 counts as notch") << 2 << 3 << int(SMD_ChProcInEqQNotch) << 0 << "1111" << false;
        QTest::newRow("3 peak") << 3 << 0 << int(SMD_ChProcInEqQPeak) << 2 << "1111" << true;
        QTest::newRow("3 notch") << 3 << 1 << int(SMD_ChProcInEqQNotch) << 1 << "1111" << false;
        QTest::newRow("4 peak") << 4 << 0 << int(SMD_ChProcInEqQPeak) << 3 << "1111" << true;
        QTest::newRow("4 shelf") << 4 << 1 << int(SMD_ChProcInEqQShelv) << 1 << "1000" << true;
        QTest::newRow("4 type 2 counts as shelf") << 4 << 2 << int(SMD_ChProcInEqQShelv) << 1 << "1000" << true;
    }
    // Device changes of the type and the curve rebind at once, before any
    // event is processed; the knob then edits the chosen element.
    void qKnobs()
    {
        QFETCH(int, band);
        QFETCH(int, type);
        QFETCH(int, item);
        QFETCH(int, y);
        QFETCH(QString, qShownByCurve);
        QFETCH(bool, gainShown);
        m_tab->setChannel(5);
        auto* q = part<KnobController>(qPrintable(QStringLiteral("m_pQ%1Knob").arg(band)));
        auto* g = part<KnobController>(qPrintable(QStringLiteral("m_pG%1Knob").arg(band)));
        // Curves run from 3 down to 0, so the loop ends with curve 0 stored; the peak checks after
        // it depend on that.
        for (int curve = 3; curve >= 0; --curve) {
            // Setting the band back to Peak first makes the type write below a change from Peak,
            // made under the curve just written.
            m_api.deviceWrite(SMD_ChProcInEqType, 5, band - 1, 0);
            m_api.deviceWrite(SMD_ChProcInEqCurveType, 5, 0, curve);
            m_api.deviceWrite(SMD_ChProcInEqType, 5, band - 1, type);
            QCOMPARE(q->address(), item);
            // The element's x follows the selected channel.
            QCOMPARE(q->addressX(), 5);
            QCOMPARE(q->addressY(), y);
            QCOMPARE(!q->isHidden(), qShownByCurve.at(curve) == QLatin1Char('1'));
            QCOMPARE(!g->isHidden(), gainShown);
            // A change of the curve alone rebinds as well.
            m_api.deviceWrite(SMD_ChProcInEqCurveType, 5, 0, curve == 0 ? 3 : 0);
            QCOMPARE(!q->isHidden(), qShownByCurve.at(curve == 0 ? 3 : 0) == QLatin1Char('1'));
            // Restoring the curve gives the next iteration the same starting point.
            m_api.deviceWrite(SMD_ChProcInEqCurveType, 5, 0, curve);
        }
        // Clears the loop's device writes, so only the knob's own write is compared.
        m_api.resetCounters();
        // One above the minimum is a value the knob accepts and writes to its bound item.
        const int edited = q->minimumValue() + 1;
        QVERIFY(q->setValue(edited));
        // Exactly one write: the row's item, channel 5, the row's element and the value set.
        QCOMPARE(m_api.writes(), (std::vector<Write>{{item, 5, y, edited}}));
        // The other bands stay Peak, their gain knobs shown.
        for (int b = 1; b <= 4; ++b) {
            if (b == band)
                continue;
            auto* other = part<KnobController>(qPrintable(QStringLiteral("m_pQ%1Knob").arg(b)));
            QCOMPARE(other->address(), int(SMD_ChProcInEqQPeak));
            QCOMPARE(other->addressY(), b - 1);
            QVERIFY(!other->isHidden());
        }
    }

    // Another channel's type changes nothing.
    void qKnobsFollowOnlyTheirChannel()
    {
        m_tab->setChannel(1);
        // Band 2 (element 1) of channel 2 gets the second type while channel 1 is shown.
        m_api.deviceWrite(SMD_ChProcInEqType, 2, 1, 1);
        QCOMPARE(part<KnobController>("m_pQ2Knob")->address(), int(SMD_ChProcInEqQPeak));
        QVERIFY(!part("m_pG2Knob")->isHidden());
        m_tab->setChannel(2);
        // Selecting channel 2 reads the stored type, so its Q knob binds Notch and its gain knob
        // hides.
        QCOMPARE(part<KnobController>("m_pQ2Knob")->address(), int(SMD_ChProcInEqQNotch));
        QVERIFY(part("m_pG2Knob")->isHidden());
    }

    // ---- channel changes ----------------------------------------------------------

    void setChannelMovesEveryControl()
    {
        m_tab->setChannel(3);
        int checked = 0;
        for (QWidget* w : formWidgets(m_tab)) {
            AbstractController* c = controllerOf(w);
            // Controllers without an address, such as the insert buttons and the group members,
            // are skipped.
            if (c == nullptr || c->address() < 0)
                continue;
            ++checked;
            // PRE / POST stays on instance 0, the single meter position defined in defineTabItems.
            const int x = w->objectName() == QLatin1String("m_pPrePostController") ? 0 : 3;
            QVERIFY2(c->addressX() == x, qPrintable(w->objectName()));
            QVERIFY2(c->isBound(), qPrintable(w->objectName()));
        }
        // This is the same 43 named controllers that formBindingsResolve counts on the bare form.
        QCOMPARE(checked, 43);
        // The graphs follow the channel as well.
        QCOMPARE(m_tab->equalizerGraph()->channel(), 3);
        QCOMPARE(m_tab->compressorGraph()->channel(), 3);

        // Clicks edit channel 3, PRE / POST the single meter position.
        m_api.resetCounters();
        QTest::mouseClick(part("m_pHPFButton"), Qt::LeftButton);
        QTest::mouseClick(part("m_pSourceBButton"), Qt::LeftButton);
        QTest::mouseClick(part("m_pPOSTButton"), Qt::LeftButton);
        // The three clicks make one write each, in click order; SOURCE B and POST each write 1.
        QCOMPARE(m_api.writes(), (std::vector<Write>{{SMD_ChProcInFilterHpfOn, 3, 0, 1},
                                                     {SMD_ChProcInSourceSel, 3, 0, 1},
                                                     {SMD_ChProcInMeterPosition, 0, 0, 1}}));
    }

    void registrationsBalanced_data()
    {
        QTest::addColumn<QVector<int>>("channels");
        QTest::addColumn<int>("finalChannel");  // -1: none expected
        // The tab starts on channel 0, so a tab that was never moved is expected to hold channel
        // 0's registrations.
        QTest::newRow("constructed") << QVector<int>{} << 0;
        QTest::newRow("one move") << QVector<int>{3} << 3;
        // Moving to the channel already shown must not register a second time.
        QTest::newRow("same channel twice") << QVector<int>{3, 3} << 3;
        QTest::newRow("several") << QVector<int>{7, 0, 5, 2} << 2;
        // A negative channel ends with no registrations at all.
        QTest::newRow("negative") << QVector<int>{4, -1} << -1;
        // Repeated negative moves must not remove anything twice, and a valid channel then
        // restores the full set.
        QTest::newRow("negative twice, then back") << QVector<int>{-1, -1, 6} << 6;
    }
    void registrationsBalanced()
    {
        QFETCH(QVector<int>, channels);
        QFETCH(int, finalChannel);
        for (int c : channels)
            m_tab->setChannel(c);
        // The expected map depends only on the final channel, so any registration left over from
        // an earlier channel shows up as a difference.
        const Registrations expected = finalChannel >= 0 ? expectedRegistrations(finalChannel) : Registrations{};
        const Registrations actual = m_api.registrationsOf(m_tab);
        QVERIFY2(actual == expected, qPrintable(differences(actual, expected)));
    }

    void noRegistrationAfterDestruction()
    {
        // The fixture's tab is destroyed first, so its registrations are not part of the baseline.
        m_page.reset();
        m_tab = nullptr;
        const int before = m_api.registrationCount();
        m_page = std::make_unique<QWidget>();
        // A new page replaces the fixture's, and cleanup deletes it later.
        auto* tab = new SelectedChannelTab(m_page.get(), m_window.get(), &m_api);
        EditorWindow::setMemAPIRecursive(tab, &m_api);
        tab->setChannel(4);
        // Kept as the interface pointer only for the lookup after the delete; it is never
        // dereferenced.
        const IMemAPIValueObserver* observer = tab;
        // Deleted directly rather than with its page, so the destructor alone must remove every
        // registration made for channel 4.
        delete tab;
        QVERIFY(m_api.registrationsOf(observer).empty());
        // The total returns to the baseline, so nothing was left behind.
        QCOMPARE(m_api.registrationCount(), before);
    }

    // ---- signal chain, curve strip, module colours, cough -----------------------------

    // Labels in the order FILTER, EQ, COMP, INSERT, FADER: y, or -1 when hidden.
    void signalChain_data()
    {
        QTest::addColumn<QVector<int>>("order");
        QTest::addColumn<QVector<int>>("y");
        // order[i] is the module code at position i: 1 FILTER, 2 EQ, 3 COMP, 4 INSERT, 5 FADER. A
        // shown label sits at y = 47 + 21 x position, so INSERT at position 2 is at 89 and COMP at
        // position 3 is at 110.
        QTest::newRow("insert before comp") << QVector<int>{1, 2, 4, 3, 5} << QVector<int>{47, 68, 110, 89, 131};
        // COMP is listed at positions 0 and 3 and takes y 110, FILTER moves to 68 and EQ to 89,
        // and INSERT, missing from the order, hides.
        QTest::newRow("comp twice sits at the later place")
            << QVector<int>{3, 1, 2, 3, 5} << QVector<int>{68, 89, 110, -1, 131};
        QTest::newRow("all zeros") << QVector<int>{0, 0, 0, 0, 0} << QVector<int>{-1, -1, -1, -1, -1};
        // Codes 6, 7 and 0 place no label: EQ at position 1 is at 68, FILTER at position 3 is at
        // 110, and the rest hide.
        QTest::newRow("unknown codes name nothing") << QVector<int>{6, 2, 7, 1, 0} << QVector<int>{110, 68, -1, -1, -1};
    }
    void signalChain()
    {
        QFETCH(QVector<int>, order);
        QFETCH(QVector<int>, y);
        const char* const names[] = {"m_pFilterLable", "m_pEqLable", "m_pCompLable", "m_pInsertLable",
                                     "m_pFaderLable"};
        m_tab->setChannel(6);
        // Position i is element i of the effect order.
        for (int i = 0; i < 5; ++i)
            m_api.deviceWrite(SMD_ChProcInEffectOrder, 6, i, order[i]);
        // Another channel's order is not this tab's.
        for (int i = 0; i < 5; ++i)
            m_api.deviceWrite(SMD_ChProcInEffectOrder, 2, i, 5 - i);
        for (int m = 0; m < 5; ++m) {
            QWidget* label = part(names[m]);
            // A hidden label compares as -1, as in the data rows.
            QCOMPARE(label->isHidden() ? -1 : label->y(), y[m]);
            if (!label->isHidden())
                QCOMPARE(label->x(), 340);
        }
        // The heading above the chain keeps its place whatever the order.
        QCOMPARE(part("m_pEffectLabel")->geometry(), QRect(340, 25, 129, 21));
    }

    // A change made on a worker thread reaches the labels only through the
    // GUI thread's event loop.
    void workerNotificationHops()
    {
        m_tab->setChannel(3);
        QWidget* filter = part("m_pFilterLable");
        // Written on the GUI thread, the change is visible at once.
        m_api.deviceWrite(SMD_ChProcInEffectOrder, 3, 0, 1);
        QVERIFY(!filter->isHidden());
        // The write happens on another thread and is complete once join returns.
        std::thread worker([this] { m_api.deviceWrite(SMD_ChProcInEffectOrder, 3, 0, 0); });
        worker.join();
        // The label is still shown right after the join, because nothing has run the event loop
        // yet.
        QVERIFY(!filter->isHidden());
        // QTRY_VERIFY_WITH_TIMEOUT processes events while it polls, which lets the queued update
        // arrive.
        QTRY_VERIFY_WITH_TIMEOUT(filter->isHidden(), kTestWait);
    }

    void curveStrip_data()
    {
        QTest::addColumn<int>("curve");
        QTest::addColumn<int>("shown");  // index of the strip, -1 none
        QTest::newRow("precise") << 0 << 0;
        QTest::newRow("aggressive") << 1 << 1;
        QTest::newRow("smooth") << 2 << 2;
        QTest::newRow("legacy") << 3 << 3;
        // A curve type outside 0..3 leaves every strip hidden.
        QTest::newRow("unknown") << 5 << -1;
    }
    void curveStrip()
    {
        QFETCH(int, curve);
        QFETCH(int, shown);
        const char* const strips[] = {"m_pEQCurveTypePreciseColor", "m_pEQCurveTypeAgressiveColor",
                                      "m_pEQCurveTypeSmoothColor", "m_pEQCurveTypeLegacyColor"};
        m_tab->setChannel(7);
        m_api.deviceWrite(SMD_ChProcInEqCurveType, 7, 0, curve);
        // A write to another channel, with a value different from the curve under test, must not
        // change the strips.
        m_api.deviceWrite(SMD_ChProcInEqCurveType, 1, 0, curve == 1 ? 2 : 1);  // another channel
        for (int i = 0; i < 4; ++i)
            QVERIFY2(part(strips[i])->isHidden() == (i != shown), strips[i]);
        // Drawn again for the channel selected.
        m_api.deviceWrite(SMD_ChProcInEqCurveType, 4, 0, 3);
        m_tab->setChannel(4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(part(strips[i])->isHidden(), i != 3);
    }

    void moduleColours_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("colour");
        // Each module's label takes its colour when its switch is on; HPF and LPF share the filter
        // label.
        QTest::newRow("EQ") << int(SMD_ChProcInEqOn) << "m_pEqLable" << "#3399ff";
        QTest::newRow("COMP") << int(SMD_ChProcInCompOn) << "m_pCompLable" << "#ff9900";
        QTest::newRow("INSERT") << int(SMD_ChProcInInsertOn) << "m_pInsertLable" << "#c463f5";
        QTest::newRow("HPF") << int(SMD_ChProcInFilterHpfOn) << "m_pFilterLable" << "#55ff7f";
        QTest::newRow("LPF") << int(SMD_ChProcInFilterLpfOn) << "m_pFilterLable" << "#55ff7f";
    }
    void moduleColours()
    {
        QFETCH(int, item);
        QFETCH(QString, label);
        QFETCH(QString, colour);
        auto shown = [&] { return part(qPrintable(label))->palette().color(QPalette::WindowText).name(); };
        m_tab->setChannel(2);
        // Grey while the module is off.
        QCOMPARE(shown(), QStringLiteral("#999999"));
        // Channel 3's switch does not colour channel 2's label.
        m_api.deviceWrite(item, 3, 0, 1);
        QCOMPARE(shown(), QStringLiteral("#999999"));
        m_api.deviceWrite(item, 2, 0, 1);
        QCOMPARE(shown(), colour);
        // The disabled colour group holds the same colour, so a disabled label keeps it.
        QCOMPARE(part(qPrintable(label))->palette().color(QPalette::Disabled, QPalette::WindowText).name(), colour);
        // Coloured for the new channel when it changes.
        m_tab->setChannel(3);
        // Channel 3's switch was set above, so the label stays coloured after the move.
        QCOMPARE(shown(), colour);
        m_tab->setChannel(0);
        // Channel 0 was never switched on, so the label is grey again.
        QCOMPARE(shown(), QStringLiteral("#999999"));
        // The FADER label stays white whatever the switches.
        QCOMPARE(part("m_pFaderLable")->palette().color(QPalette::WindowText).name(), QStringLiteral("#ffffff"));
    }

    void cough_data()
    {
        QTest::addColumn<bool>("flag");
        QTest::addColumn<int>("forced");
        QTest::addColumn<int>("on");
        QTest::addColumn<QString>("shown");  // icon of the pair shown, empty for none
        // With the flag off nothing shows, whatever the two values are.
        QTest::newRow("flag off") << false << 1 << 1 << "";
        QTest::newRow("forced on") << true << 1 << 0 << "m_pCoughDisableIcon";
        // Forced takes priority over on.
        QTest::newRow("forced wins") << true << 1 << 1 << "m_pCoughDisableIcon";
        QTest::newRow("on") << true << 0 << 1 << "m_pCoughOnIcon";
        QTest::newRow("off") << true << 0 << 0 << "m_pCoughOffIcon";
    }
    void cough()
    {
        QFETCH(bool, flag);
        QFETCH(int, forced);
        QFETCH(int, on);
        QFETCH(QString, shown);
        const char* const icons[] = {"m_pCoughOffIcon", "m_pCoughOnIcon", "m_pCoughDisableIcon"};
        const char* const labels[] = {"m_pCoughOffLabel", "m_pCoughOnLabel", "m_pCoughDisableLabel"};
        // The flag is set before the channel is selected, and the selection applies it, as
        // voiceOverFlags also shows.
        m_tab->setShowVoiceOver(1, flag);
        m_tab->setChannel(1);
        m_api.deviceWrite(SMD_ChProcInCoughForceOnForGui, 1, 0, forced);
        m_api.deviceWrite(SMD_ChProcInCoughOnForGui, 1, 0, on);
        for (int i = 0; i < 3; ++i) {
            // Each icon shares its visibility with the label at the same index.
            QCOMPARE(!part(icons[i])->isHidden(), shown == QLatin1String(icons[i]));
            QCOMPARE(!part(labels[i])->isHidden(), shown == QLatin1String(icons[i]));
        }
    }

    // The flag takes effect with the next updateCoughStatus, and only for the
    // channel shown; other channels' flags wait for their selection.
    void voiceOverFlags()
    {
        auto visibleIcons = [this] {
            QStringList out;
            for (const char* n : {"m_pCoughOffIcon", "m_pCoughOnIcon", "m_pCoughDisableIcon", "m_pCoughOffLabel",
                                  "m_pCoughOnLabel", "m_pCoughDisableLabel"})
                if (!part(n)->isHidden())
                    out << QLatin1String(n);
            return out;
        };
        const QStringList offPair{"m_pCoughOffIcon", "m_pCoughOffLabel"};
        // All hidden after construction, whatever the form showed.
        QCOMPARE(visibleIcons(), QStringList{});
        m_tab->setChannel(2);
        // The flag alone changes nothing yet.
        m_tab->setShowVoiceOver(2, true);
        QCOMPARE(visibleIcons(), QStringList{});
        m_tab->updateCoughStatus();
        // Both cough values are still 0, so the off pair shows.
        QCOMPARE(visibleIcons(), offPair);

        // Channel 5's flag is recorded even though channel 5 is not shown.
        m_tab->setShowVoiceOver(5, true);
        m_tab->setShowVoiceOver(2, false);
        m_tab->setShowVoiceOver(8, false);   // ignored
        m_tab->setShowVoiceOver(-1, false);  // ignored
        m_tab->updateCoughStatus();
        // Channel 2's flag is now off, so everything hides.
        QCOMPARE(visibleIcons(), QStringList{});
        m_tab->setChannel(5);
        // Selecting channel 5 applies its stored flag without a call to updateCoughStatus.
        QCOMPARE(visibleIcons(), offPair);
        // A negative channel leaves the indicator as it was.
        m_tab->setChannel(-1);
        QCOMPARE(visibleIcons(), offPair);
    }

    // ---- insert captions and menus ---------------------------------------------------

    void returnCaptionFollowsPatch()
    {
        m_tab->setChannel(3);
        auto* button = part<QAbstractButton>("m_pRtnSourceButton");
        // Patch value 3 is named "Analog In 3", and 0 shows "---".
        m_api.deviceWrite(SMD_ChProcInInsertRtnInPatch, 3, 0, 3);
        QCOMPARE(button->text(), QStringLiteral("Analog In 3"));
        m_api.deviceWrite(SMD_ChProcInInsertRtnInPatch, 3, 0, 0);
        QCOMPARE(button->text(), QStringLiteral("---"));
        // After the move, writes to the new channel's patch update the same button.
        m_tab->setChannel(4);
        m_api.deviceWrite(SMD_ChProcInInsertRtnInPatch, 4, 0, 2);
        QCOMPARE(button->text(), QStringLiteral("Analog In 2"));
    }

    void sendCaptionFollowsEveryOutputPatch()
    {
        m_tab->setChannel(1);
        auto* button = part<QAbstractButton>("m_pSndDestinationButton");
        // Shows "---" while no output port is patched to this channel's send.
        QCOMPARE(button->text(), QStringLiteral("---"));
        // Ports count from 0 and captions from 1: Analog port 5, patched to M::kFirstInsertSend +
        // 1 (channel 1's send), reads "Analog Out 6".
        m_api.deviceWrite(SMD_OutPatchAnalogOutPatch, 5, 0, M::kFirstInsertSend + 1);
        QCOMPARE(button->text(), QStringLiteral("Analog Out 6"));
        // A label is not observed; a change of an unrelated port's patch
        // still refreshes the caption and so shows it.
        QVERIFY(m_api.setString(SMD_OutPatchAnalogDescript, 5, 0, "Reverb"));
        QCOMPARE(button->text(), QStringLiteral("Analog Out 6"));
        // AES port 12 with value 4 is not this channel's send; the write only triggers the
        // refresh.
        m_api.deviceWrite(SMD_OutPatchAesOutPatch, 12, 0, 4);
        // Once refreshed, the port's description replaces its default name.
        QCOMPARE(button->text(), QStringLiteral("Reverb"));
        // Unpatching the port brings back "---".
        m_api.deviceWrite(SMD_OutPatchAnalogOutPatch, 5, 0, 0);
        QCOMPARE(button->text(), QStringLiteral("---"));
    }

    void sendCaptionAfterRateChange()
    {
        m_tab->setChannel(2);
        auto* button = part<QAbstractButton>("m_pSndDestinationButton");
        // Follows the same rule: Dante port 39, patched to M::kFirstInsertSend + 2 (channel 2's
        // send), reads "Dante Out 40".
        m_api.deviceWrite(SMD_OutPatchDanteOutPatch, 39, 0, M::kFirstInsertSend + 2);
        QCOMPARE(button->text(), QStringLiteral("Dante Out 40"));
        // SMD_DevFsInfo is not among the items expectedRegistrations lists, so both captions are
        // refreshed by calling the update methods directly.
        m_api.deviceWrite(SMD_DevFsInfo, 0, 0, 2);
        m_tab->updateInsertReturnCaption();
        m_tab->updateInsertSendCaption();
        // After that write, the Dante Out 40 patch no longer names the send.
        QCOMPARE(button->text(), QStringLiteral("---"));
    }

    void insertMenus_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("choice");
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("caption");
        // choice is the menu path: the submenu first, then the entry.
        QTest::newRow("return source") << "m_pRtnSourceButton" << QStringList{"Analog", "Analog In 3"}
                                       << Write{SMD_ChProcInInsertRtnInPatch, 6, 0, 3} << "Analog In 3";
        // Choosing Analog Out 2 patches port 1 to M::kFirstInsertSend + 6, which is channel 6's
        // send.
        QTest::newRow("send destination") << "m_pSndDestinationButton" << QStringList{"Analog", "Analog Out 2"}
                                          << Write{SMD_OutPatchAnalogOutPatch, 1, 0, M::kFirstInsertSend + 6}
                                          << "Analog Out 2";
    }
    void insertMenus()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, choice);
        QFETCH(Write, write);
        QFETCH(QString, caption);
        m_tab->setChannel(6);
        m_api.resetCounters();
        auto* b = part<QAbstractButton>(qPrintable(button));
        // Created before the click, so the menu the click opens is answered with choice;
        // answer.shown records how that menu appeared.
        MenuAnswer answer(choice);
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(answer.shown.opened);
        // The menu opens at the button's lower-left corner in global coordinates and uses the
        // button's font.
        QCOMPARE(answer.shown.position, b->mapToGlobal(QPoint(0, b->height())));
        QCOMPARE(answer.shown.font, b->font());
        // Exactly one write is made, and the caption follows at once.
        QCOMPARE(m_api.writes(), std::vector<Write>{write});
        QCOMPARE(b->text(), caption);
    }

    // ---- meters and name --------------------------------------------------------------

    void metersRepaintOnlyOnChange()
    {
        // Pending events, including any paints from showing the page, are flushed so they stay out
        // of the counts.
        QCoreApplication::processEvents();
        struct Bar {
            QWidget* widget;
            std::function<void(int)> set;
        };
        const Bar bars[] = {{m_tab->channelMeter(), [this](int v) { m_tab->setChannelMeter(v); }},
                            {m_tab->gainReductionBar(), [this](int v) { m_tab->setGRMeter(v); }},
                            {m_tab->compOutMeter(), [this](int v) { m_tab->setCompOutMeter(v); }}};
        // Codes that light a different part of every bar: a level bar lights
        // nothing below 40.
        for (const Bar& bar : bars) {
            PaintCounter paints(bar.widget);
            // The first value repaints once; QTRY keeps the event loop running until that paint is
            // delivered.
            bar.set(60);
            QTRY_COMPARE_WITH_TIMEOUT(paints.count, 1, kTestWait);
            // Setting the same value again must not lead to a paint.
            bar.set(60);
            // deliverQueuedEvents runs before the check, so a repaint, if one had been scheduled,
            // would already be counted.
            deliverQueuedEvents();
            QCOMPARE(paints.count, 1);
            // A value that lights a different part repaints a second time.
            bar.set(90);
            QTRY_COMPARE_WITH_TIMEOUT(paints.count, 2, kTestWait);
        }
        // Each bar keeps the last value it was given.
        QCOMPARE(m_tab->channelMeter()->level(), 90);
        QCOMPARE(m_tab->gainReductionBar()->level(), 90);
        QCOMPARE(m_tab->compOutMeter()->level(), 90);
    }

    void nameCharacters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        // A name holds at most 17 characters; an 18th keystroke is refused and never written.
        QTest::newRow("17 characters") << "ABCDEFGHIJKLMNOPQ" << "ABCDEFGHIJKLMNOPQ";
        QTest::newRow("an 18th is refused") << "ABCDEFGHIJKLMNOPQR" << "ABCDEFGHIJKLMNOPQ";
        // Blank, "!" and "~" are accepted, including both ends of the printable ASCII range.
        QTest::newRow("blank to tilde") << " !~Kick" << " !~Kick";
        // Both non-ASCII characters are dropped and the rest are kept.
        QTest::newRow("outside ASCII refused") << QString::fromUtf8("Kü\u00e9ck") << "Kck";
    }
    void nameCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        m_tab->setChannel(2);
        auto* name = part<MultiLineTextEditController>("m_pChName");
        // A double click opens the editor for the name.
        QTest::mouseDClick(name, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QPlainTextEdit* editor = name->textEdit();
        QVERIFY(editor != nullptr && editor->isVisible());
        // One key event per character, carrying the character as its text,
        // so characters without a key of their own can be typed as well.
        for (const QChar c : typed)
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
        // Return ends editing, which writes the name.
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        const std::vector<std::string> writes = m_api.stringWrites();
        // One string write per edit, however many characters were typed.
        QCOMPARE(writes.size(), size_t(1));
        QCOMPARE(QString::fromStdString(writes.front()), written);
        // The line feed is the one character below blank a name may hold.
        QValidator* validator = name->validator();
        QString withBreak = QStringLiteral("Kick\nSnare");
        int position = 0;
        // The validator accepts the line feed inside a name.
        QCOMPARE(validator->validate(withBreak, position), QValidator::Acceptable);
    }
};

QTEST_MAIN(TestSelectedChannelTab)
#include "tst_SelectedChannelTab.moc"
