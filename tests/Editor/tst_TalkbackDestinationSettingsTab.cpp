// The Talkback Destination page in a real window over the real parameter API,
// with a recording sink in place of a processor: the send rows follow the
// output formats and the sample rate without touching a stored send; a
// destination change re-addresses the bus group, the 46 switches and the
// page's own following of item 71; a user's microphone toggle writes once,
// and a change of item 71 from elsewhere (also from a worker thread) only
// updates the switches, never writing anything back.
#include <QAbstractButton>
#include <QLabel>
#include <QtTest>

#include <functional>
#include <memory>
#include <thread>

#include "Controls/ButtonGroupController.h"
#include "Controls/ColorPushButtonController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RecordingSink.h"
#include "Settings/TalkbackDestinationSettingsTab.h"
#include "SettingsPageSupport.h"
#include "TestWaits.h"

namespace {

// Drives one settings page of a shared editor window through its widgets and through direct writes
// to the parameter memory, then checks both the widgets and what reached the recording sink.
// usePage returns the page to a known start before each test: it reopens the shared window when it
// can and builds a new one after a failure, and it clears the sink last so that each test counts
// only its own sends. store writes an item locally and reads it back. micStates and micBits turn
// the four microphone switches and a stored two-bit value into strings that can be compared, and
// sendButtons lists the 46 send switches in element order. kTab is the object name of the button
// that opens the page.
const QString kTab = QStringLiteral("m_pTalkbackDestinationButton");

// One kind of send row. prefix and rows build the row names, from prefix1 to prefix<rows>. The
// grid table agrees with firstElement as the element of the kind's first row: Cue 1 is 0, Studio
// Speaker 1 is 8 and AUX 1 is 16.
struct Kind {
    const char* prefix;
    int rows;
    int firstColumn;
    int firstElement;
};
// The order matters: 8 cues, then 8 speakers, then 30 AUX rows give 46 rows. A row's index in
// sendButtons is therefore the send element y it addresses.
const Kind kKinds[] = {{"m_pCue", 8, 0, 0}, {"m_pSls", 8, 1, 8}, {"m_pAux", 30, 2, 16}};

// Pads the given leading values with zeros to the eight outputs of a kind. For example, eight({2,
// 2}) gives {2, 2, 0, 0, 0, 0, 0, 0}, because resize value-initialises the new ints to 0.
QVector<int> eight(std::initializer_list<int> first)
{
    QVector<int> v(first);
    v.resize(8);
    return v;
}

} // namespace

// The window and the API are kept across test functions. usePage puts the page back to its
// starting state, and cleanup drops both after a failure so that the next test builds them again.
class TestTalkbackDestinationSettingsTab : public SharedScenePageTest<TalkbackDestinationSettingsTab> {
    Q_OBJECT

private:
    // Installed as the API's device model when the window is built. The tests read its counts to
    // prove which user actions reached the device and which writes did not.
    RecordingSink m_sink;
    // The window has shown the page, and no test on it has failed since.
    bool m_shown = false;

public:
    // The sink outlives the API.
    ~TestTalkbackDestinationSettingsTab() override { dropWindow(); }

private:
    // The page on the shared window as a new window shows it: destination 1,
    // the memory as the window was built over it, nothing sent.
    void usePage()
    {
        // The lambda runs when the shared page is reopened. It returns false when destination 1's
        // button cannot be found, and in that case, or whenever the reopen fails, the window is
        // dropped and built afresh below.
        if (m_shown && !reopenPage(kTab, [this] {
                // The one thing the page holds apart from the memory.
                auto* first = m_window->findChild<QAbstractButton*>(QStringLiteral("m_pDestination1Button"));
                if (first == nullptr)
                    return false;
                first->click();
                return true;
            }))
            dropWindow();
        // After a drop or a failed test there is no window. Settings are cleared and the sink is
        // attached inside the build callback, so the sink is in place from the moment the page
        // appears.
        if (!m_window) {
            m_env.clearSettings();
            buildWindow([this](RDQ4MemAPI& api) { api.setDeviceModel(&m_sink); });
            m_shown = false;
        }
        // A newly built window has not shown the page yet, so the page is opened through the
        // settings button.
        if (!m_shown)
            openSceneSettingsPage(*m_window, kTab, m_page);
        QVERIFY(m_page != nullptr);
        m_shown = true;
        // The groups learn their buttons only when the event loop runs.
        auto* destinations = group("m_pDestinationGroup");
        auto* buses = group("m_pBusSelectGroup");
        // Waits for both groups to register their buttons. The counts that follow pin the starting
        // state: 8 destinations, 2 buses, and value 0, which is destination 1.
        QTRY_VERIFY_WITH_TIMEOUT(destinations->pendingChildren() == 0 && buses->pendingChildren() == 0, kTestWait);
        QCOMPARE(destinations->buttonCount(), 8);
        QCOMPARE(buses->buttonCount(), 2);
        QCOMPARE(destinations->value(), 0);
        // Cleared last, so that building, reopening and the click on destination 1 are not counted
        // against the test.
        m_sink.clear();
    }

    ButtonGroupController* group(const char* name) const
    {
        return widget<ButtonGroupController>(QLatin1String(name));
    }
    ColorPushButtonController* button(const QString& name) const { return widget<ColorPushButtonController>(name); }
    ColorPushButtonController* button(const char* name) const { return button(QLatin1String(name)); }
    // bus and mic are 1-based and match the object names. The stored bus value is 0-based, which
    // is why a test clicks mic(bus + 1, ...).
    ColorPushButtonController* mic(int bus, int mic) const
    {
        return button(QStringLiteral("m_pBus%1Mic%2Button").arg(bus).arg(mic));
    }
    // The bits the four microphone switches show, Bus 1 then Bus 2.
    QString micStates() const
    {
        // The order is Bus 1 Mic 1, Bus 1 Mic 2, Bus 2 Mic 1, Bus 2 Mic 2. A hidden switch still
        // reports its checked state.
        QString s;
        for (int bus = 1; bus <= 2; ++bus)
            for (int m = 1; m <= 2; ++m)
                s += mic(bus, m)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    // Bit 0 is Mic 1 and bit 1 is Mic 2, repeated for both strips because both show the same
    // stored value. For example, 2 gives "01" and then "0101", while 1 gives "1010".
    static QString micBits(int value)
    {
        const QString one = QString::number(value & 1) + QString::number((value >> 1) & 1);
        return one + one;
    }
    // Bus 1 strip enabled with its switches shown and Bus 2's hidden, or the reverse.
    bool showsBus(int bus) const
    {
        // bus is 0-based, the way it is stored in the bus item: 0 means Bus 1.
        const bool first = bus == 0;
        return widget("m_pBus1Mic")->isEnabled() == first && widget("m_pBus2Mic")->isEnabled() == !first
               && mic(1, 1)->isHidden() == !first && mic(1, 2)->isHidden() == !first
               && mic(2, 1)->isHidden() == first && mic(2, 2)->isHidden() == first;
    }
    // Collects Cue 1–8, then Studio Speaker 1–8, then AUX 1–30. This matches the element order
    // used to index the list in the send tests.
    QList<ColorPushButtonController*> sendButtons() const
    {
        QList<ColorPushButtonController*> list;
        for (const Kind& k : kKinds)
            for (int n = 1; n <= k.rows; ++n)
                list << button(QStringLiteral("%1%2Button").arg(QLatin1String(k.prefix)).arg(n));
        return list;
    }
    // The argument order differs from setValueLocal's: store(SMD_ComProcTbDestSend, 2, 1, 5)
    // writes value 1 at x 2 (destination 3) and y 5 (Cue 6). The result is true only if the write
    // succeeds and the read-back agrees. The zero sink counts asserted after such writes rely on
    // local writes not being recorded by the sink.
    bool store(int item, int x, int value, int y = 0)
    {
        return m_api->setValueLocal(item, x, y, value) && m_api->getValue(item, x, y) == value;
    }

private slots:
    void initTestCase() { QuietWindowMessages::install(); }
    // The window goes before the API it was built over. The sink is detached from the API before
    // the API is released.
    void cleanupTestCase()
    {
        m_window.reset();
        if (m_api)
            m_api->setDeviceModel(nullptr);
        m_api.reset();
        QuietWindowMessages::restore();
    }
    void cleanup()
    {
        // A failed test may leave anything behind: the next one builds anew.
        if (!QTest::currentTestFailed())
            return;
        // Same teardown order as at the end of the run, so the next usePage finds no window and
        // builds one.
        m_window.reset();
        if (m_api)
            m_api->setDeviceModel(nullptr);
        m_api.reset();
    }

    // ---- the form ----------------------------------------------------------

    void formHoldsItsWidgetsInOrder()
    {
        usePage();
        // Expected names in creation order. The upper panel has 3 + 8 destination buttons + 5 bus
        // entries + 2 strips × 7 + 2 spaces = 32 widgets.
        QStringList expected{"m_pUpperBackground", "m_pDestinationLabel", "m_pDestinationGroup"};
        for (int i = 1; i <= 8; ++i)
            expected << QStringLiteral("m_pDestination%1Button").arg(i);
        expected << "m_pUpperSpace1" << "m_pBusLabel" << "m_pBusSelectGroup" << "m_pBusSelect1Button"
                 << "m_pBusSelect2Button";
        for (int bus = 1; bus <= 2; ++bus) {
            const QString strip = QStringLiteral("m_pBus%1Mic").arg(bus);
            expected << strip;
            for (int m = 1; m <= 2; ++m)
                expected << strip + QString::number(m) + "Label" << strip + QString::number(m) + "Base"
                         << strip + QString::number(m) + "Button";
        }
        expected << "m_pUpperSpace2" << "m_pUpperSpace3";
        QCOMPARE(expected.size(), 32);
        // Each of the 46 send rows adds four widgets, so 32 + 184 = 216.
        for (const Kind& k : kKinds) {
            for (int n = 1; n <= k.rows; ++n) {
                const QString row = QLatin1String(k.prefix) + QString::number(n);
                expected << row << row + "Label" << row + "Base" << row + "Button";
            }
        }
        QCOMPARE(expected.size(), 216);

        // Depth first in creation order, which is the order of QObject::children.
        QStringList built;
        // std::function lets the lambda call itself. Only widget children are listed and descended
        // into, so non-widget helper objects do not disturb the order.
        std::function<void(QObject*)> walk = [&](QObject* parent) {
            for (QObject* child : parent->children()) {
                if (child->isWidgetType()) {
                    built << child->objectName();
                    walk(child);
                }
            }
        };
        walk(m_page);
        QCOMPARE(built, expected);
        QCOMPARE(m_page->objectName(), QStringLiteral("TalkbackDestinationSettingsTab"));
        QCOMPARE(m_page->geometry(), QRect(0, 29, 1360, 663));
        QCOMPARE(widget("m_pUpperBackground")->geometry(), QRect(210, 122, 944, 88));
        // The two places of column 5 below AUX 30 stay empty.
        QVERIFY(m_page->childAt(1000, 414) == nullptr);
        QVERIFY(m_page->childAt(1153, 481) == nullptr);
    }

    // Columns start at x 210 and step by 158, and lines start at y 210 and step by 34. The element
    // is the kind's first element plus the row number minus one; for example, AUX 30 is 16 + 29 =
    // 45. AUX captions are padded to two digits.
    void sendRowsStandOnTheGrid_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<int>("element");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Cue 1") << "m_pCue1" << QPoint(210, 210) << 0 << "Cue 1";
        QTest::newRow("Cue 8") << "m_pCue8" << QPoint(210, 448) << 7 << "Cue 8";
        QTest::newRow("Studio Speaker 1") << "m_pSls1" << QPoint(368, 210) << 8 << "Studio Speaker 1";
        QTest::newRow("Studio Speaker 8") << "m_pSls8" << QPoint(368, 448) << 15 << "Studio Speaker 8";
        QTest::newRow("AUX 1") << "m_pAux1" << QPoint(526, 210) << 16 << "AUX 01";
        QTest::newRow("AUX 8") << "m_pAux8" << QPoint(526, 448) << 23 << "AUX 08";
        QTest::newRow("AUX 9") << "m_pAux9" << QPoint(684, 210) << 24 << "AUX 09";
        QTest::newRow("AUX 16") << "m_pAux16" << QPoint(684, 448) << 31 << "AUX 16";
        QTest::newRow("AUX 17") << "m_pAux17" << QPoint(842, 210) << 32 << "AUX 17";
        QTest::newRow("AUX 24") << "m_pAux24" << QPoint(842, 448) << 39 << "AUX 24";
        QTest::newRow("AUX 25") << "m_pAux25" << QPoint(1000, 210) << 40 << "AUX 25";
        // Column 5 ends on line 5; lines 6 and 7 stay empty.
        QTest::newRow("AUX 30") << "m_pAux30" << QPoint(1000, 380) << 45 << "AUX 30";
    }
    void sendRowsStandOnTheGrid()
    {
        QFETCH(QString, row);
        QFETCH(QPoint, place);
        QFETCH(int, element);
        QFETCH(QString, caption);
        usePage();
        QWidget* r = widget(row);
        QCOMPARE(r->parentWidget(), static_cast<QWidget*>(m_page));
        // Each row is 154 × 33 and directly on the page. Its label takes 112 pixels and its base
        // starts at 113 with width 41, so together they fill the row.
        QCOMPARE(r->geometry(), QRect(place, QSize(154, 33)));
        auto* label = widget<QLabel>(row + "Label");
        QCOMPARE(label->geometry(), QRect(0, 0, 112, 33));
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        QWidget* base = widget(row + "Base");
        QCOMPARE(base->geometry(), QRect(113, 0, 41, 33));
        ColorPushButtonController* b = button(row + "Button");
        QCOMPARE(b->parentWidget(), base);
        QCOMPARE(b->geometry(), QRect(8, 5, 25, 23));
        QVERIFY(b->isCheckable());
        // Just after usePage the page shows destination 1, so every send switch has x 0 and y
        // equal to its element.
        QCOMPARE(b->addressName(), QStringLiteral("SMD_ITEM_UID_ComProcTbDestSend"));
        QCOMPARE(b->address(), int(SMD_ComProcTbDestSend));
        QCOMPARE(b->addressY(), element);
        QCOMPARE(b->addressX(), 0);
        QCOMPARE(b->pixmaps().size(), QSize(25, 138));
    }

    void upperPanelBindingsAndColours()
    {
        usePage();
        // The destination group has no address name, so choosing a destination is held by the page
        // and not written to memory.
        QCOMPARE(group("m_pDestinationGroup")->addressName(), QString());
        QCOMPARE(group("m_pDestinationGroup")->maximumValue(), 8);
        QCOMPARE(group("m_pBusSelectGroup")->addressName(), QStringLiteral("SMD_ITEM_UID_ComProcTbDestBus"));
        // Counts checked auto-exclusive buttons across the whole page. Exactly two are expected,
        // one per group, and the next lines name them.
        int checked = 0;
        for (ColorPushButtonController* b : m_page->findChildren<ColorPushButtonController*>())
            checked += b->isChecked() && b->autoExclusive();
        QCOMPARE(checked, 2);
        QVERIFY(button("m_pDestination1Button")->isChecked());
        QVERIFY(button("m_pBusSelect1Button")->isChecked());
        QCOMPARE(button("m_pDestination8Button")->text(), QStringLiteral("8"));
        // The Bus 2 strip is disabled and shows its dark colours; Bus 1's its light ones.
        QVERIFY(showsBus(0));
        auto* off = widget<QLabel>("m_pBus2Mic1Label");
        auto* on = widget<QLabel>("m_pBus1Mic1Label");
        QVERIFY(!off->isEnabled());
        QCOMPARE(off->palette().color(QPalette::Disabled, QPalette::Window), QColor(55, 54, 54));
        QCOMPARE(on->palette().color(QPalette::Active, QPalette::Window), QColor(135, 136, 136));
        QCOMPARE(widget("m_pBus2Mic2Base")->palette().color(QPalette::Disabled, QPalette::Window), QColor(35, 35, 35));
        QCOMPARE(mic(1, 1)->pixmaps().size(), QSize(13, 72));
        QCOMPARE(on->text(), QStringLiteral("Mic 1"));
        QCOMPARE(widget<QLabel>("m_pBus2Mic2Label")->text(), QStringLiteral("Mic 2"));
    }

    // ---- send rows -----------------------------------------------------------

    void sendRowsFollowOutputsAndRate_data()
    {
        QTest::addColumn<int>("main");
        QTest::addColumn<QVector<int>>("cues");
        QTest::addColumn<QVector<int>>("speakers");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("auxRows");
        // Format values act as channel counts: 0 off, 1 mono, 2 stereo, and main is its own count.
        // The expected AUX rows fit the channels left after main, cues and speakers: 32 at 44.1,
        // 48 and 96 kHz, capped at 30 rows, and 16 at 176.4 and 192 kHz. For example, 48 kHz gives
        // 32 − (8 + 8 + 4) = 12, and 192 kHz gives 16 − (6 + 4) = 6.
        const QVector<int> none(8);
        QTest::newRow("44.1 kHz, main 2") << 2 << none << none << 0 << 30;
        QTest::newRow("48 kHz, main 2") << 2 << none << none << 1 << 30;
        QTest::newRow("48 kHz, 20 in use") << 8 << eight({2, 2, 2, 2}) << eight({2, 2}) << 1 << 12;
        QTest::newRow("48 kHz, mono cues and speaker")
            << 2 << eight({0, 1, 0, 0, 0, 0, 0, 1}) << eight({0, 0, 1}) << 1 << 27;
        QTest::newRow("96 kHz, 31 in use") << 30 << eight({1}) << none << 3 << 1;
        QTest::newRow("96 kHz, 32 in use") << 32 << none << none << 3 << 0;
        QTest::newRow("176.4 kHz, main 2") << 2 << none << none << 4 << 14;
        QTest::newRow("192 kHz, main 6 and two stereo cues") << 6 << eight({2, 2}) << none << 5 << 6;
        QTest::newRow("192 kHz, 15 in use") << 14 << none << eight({0, 0, 0, 0, 0, 0, 0, 1}) << 5 << 1;
        QTest::newRow("176.4 kHz, 16 in use") << 8 << eight({2, 2, 2, 2}) << none << 4 << 0;
        QTest::newRow("176.4 kHz, main 16") << 16 << none << none << 4 << 0;
    }
    void sendRowsFollowOutputsAndRate()
    {
        QFETCH(int, main);
        QFETCH(QVector<int>, cues);
        QFETCH(QVector<int>, speakers);
        QFETCH(int, rate);
        QFETCH(int, auxRows);
        usePage();
        // The outputs first and the rate last, so that a rate change alone
        // re-evaluates the rows where the rate is a high one.
        QVERIFY(store(SMD_MonMtrxMainMonOutFormat, 0, main));
        for (int i = 0; i < 8; ++i) {
            QVERIFY(store(SMD_MonMtrxCueOutFormat, i, cues[i]));
            QVERIFY(store(SMD_MonMtrxSlsOutFormat, i, speakers[i]));
        }
        // Rate indices as the row names give them: 0 is 44.1 kHz, 1 is 48, 3 is 96, 4 is 176.4 and
        // 5 is 192.
        QVERIFY(store(SMD_DevFsInfo, 0, rate));
        QCOMPARE(m_api->getValue(SMD_MonMtrxMainMonOutFormat, 0, 0), main);

        // Every send of the shown destination on, greyed rows included; the
        // rows are evaluated again over them.
        for (int y = 0; y < 46; ++y)
            QVERIFY(store(SMD_ComProcTbDestSend, 0, 1, y));
        // A notification without a new value, so the page redoes its rows with every send already
        // on.
        m_api->notifyObservers(SMD_DevFsInfo, 0);

        const QList<ColorPushButtonController*> buttons = sendButtons();
        for (int y = 0; y < 46; ++y) {
            bool available;
            QString row;
            // Maps element y to its row: 0–7 are Cue 1–8, 8–15 are Studio Speaker 1–8 (hence y −
            // 7), and 16–45 are AUX 1–30 (hence y − 15). AUX rows become available from AUX 1
            // upward.
            if (y < 8) {
                available = cues[y] > 0;
                row = QStringLiteral("m_pCue%1").arg(y + 1);
            } else if (y < 16) {
                available = speakers[y - 8] > 0;
                row = QStringLiteral("m_pSls%1").arg(y - 7);
            } else {
                available = y - 16 < auxRows;
                row = QStringLiteral("m_pAux%1").arg(y - 15);
            }
            QVERIFY2(widget(row)->isEnabled() == available, qPrintable(row));
            QVERIFY2(buttons[y]->isHidden() == !available, qPrintable(row));
            // Greyed or not, the send keeps its value and its switch shows it.
            QVERIFY2(buttons[y]->isChecked(), qPrintable(row));
            QCOMPARE(m_api->getValue(SMD_ComProcTbDestSend, 0, y), 1);
        }
        // Greying rows must not push a send to the device, even though every send is on.
        QCOMPARE(m_sink.count(SMD_ComProcTbDestSend), 0);
    }

    // A cue output that comes back shows the send stored while it was off.
    void returningOutputShowsItsStoredSend()
    {
        usePage();
        // Element 2 is Cue 3. Format 0 turns that output off, which greys the row and hides its
        // switch.
        QVERIFY(store(SMD_MonMtrxCueOutFormat, 2, 0));
        QVERIFY(!widget("m_pCue3")->isEnabled());
        QVERIFY(button("m_pCue3Button")->isHidden());
        // Writes value 1 to destination 1's send for Cue 3 (y 2) while the switch is hidden. The
        // hidden switch must still track it.
        QVERIFY(store(SMD_ComProcTbDestSend, 0, 1, 2));
        QVERIFY(button("m_pCue3Button")->isChecked());
        // Format 1, a mono cue, brings the output back, and the switch reappears with the value it
        // kept.
        QVERIFY(store(SMD_MonMtrxCueOutFormat, 2, 1));
        QVERIFY(widget("m_pCue3")->isEnabled());
        QVERIFY(!button("m_pCue3Button")->isHidden());
        QVERIFY(button("m_pCue3Button")->isChecked());
        QCOMPARE(m_api->getValue(SMD_ComProcTbDestSend, 0, 2), 1);
        QCOMPARE(m_sink.count(SMD_ComProcTbDestSend), 0);
    }

    // ---- destinations --------------------------------------------------------

    void destinationChangeReaddressesEverything()
    {
        usePage();
        QVERIFY(store(SMD_ComProcTbDestSend, 2, 1, 5));  // destination 3, Cue 6
        QVERIFY(store(SMD_ComProcTbDestSend, 2, 1, 45)); // destination 3, AUX 30
        // Destination 3's microphone value 2 (Mic 2 only). Destination 1 still shows 0 because the
        // page reads x 0.
        QVERIFY(store(SMD_ComProcTbDestMic, 2, 2));
        QVERIFY(!button("m_pCue6Button")->isChecked());
        QCOMPARE(micStates(), micBits(0));

        // The group's value is 0-based, so the third button gives 2. The bus group and all 46 send
        // switches must then use x 2.
        QTest::mouseClick(button("m_pDestination3Button"), Qt::LeftButton);
        QCOMPARE(group("m_pDestinationGroup")->value(), 2);
        QVERIFY(!button("m_pDestination1Button")->isChecked());
        QCOMPARE(group("m_pBusSelectGroup")->addressX(), 2);
        for (ColorPushButtonController* b : sendButtons())
            QCOMPARE(b->addressX(), 2);
        QVERIFY(button("m_pCue6Button")->isChecked());
        QVERIFY(button("m_pAux30Button")->isChecked());
        QVERIFY(!button("m_pCue5Button")->isChecked());
        QCOMPARE(micStates(), micBits(2));

        // The switches of destination 3 write destination 3's sends.
        QVERIFY(!button("m_pAux1Button")->isHidden());
        // The click writes destination 3's AUX 1 send (x 2, y 16) and leaves destination 1's
        // untouched. The sink is cleared afterwards so that the later checks count only bus and
        // microphone writes.
        QTest::mouseClick(button("m_pAux1Button"), Qt::LeftButton);
        QCOMPARE(m_api->getValue(SMD_ComProcTbDestSend, 2, 16), 1);
        QCOMPARE(m_api->getValue(SMD_ComProcTbDestSend, 0, 16), 0);
        m_sink.clear();

        // A mark the page did not set, which only a refresh of the page clears.
        button("m_pBus1Mic1Button")->blockSignals(true);
        button("m_pBus1Mic1Button")->setValue(1);
        button("m_pBus1Mic1Button")->blockSignals(false);
        QCOMPARE(micStates(), QStringLiteral("1101"));

        // Destination 1's items no longer reach the page or the bus group.
        QVERIFY(store(SMD_ComProcTbDestMic, 0, 1));
        QVERIFY(store(SMD_ComProcTbDestBus, 0, 1));
        QCOMPARE(micStates(), QStringLiteral("1101"));
        QVERIFY(showsBus(0));
        QVERIFY(button("m_pBusSelect1Button")->isChecked());

        // Destination 3's bus is followed at once.
        QVERIFY(store(SMD_ComProcTbDestBus, 2, 1));
        QVERIFY(showsBus(1));
        QVERIFY(button("m_pBusSelect2Button")->isChecked());
        QCOMPARE(micStates(), micBits(2));
        // And its microphones.
        QVERIFY(store(SMD_ComProcTbDestMic, 2, 1));
        QCOMPARE(micStates(), micBits(1));

        // Back on destination 1, which shows its own values again.
        QTest::mouseClick(button("m_pDestination1Button"), Qt::LeftButton);
        QCOMPARE(group("m_pBusSelectGroup")->addressX(), 0);
        QVERIFY(button("m_pBusSelect2Button")->isChecked());
        QCOMPARE(micStates(), micBits(1));
        QVERIFY(!button("m_pCue6Button")->isChecked());
        QVERIFY(store(SMD_ComProcTbDestMic, 0, 2));
        QCOMPARE(micStates(), micBits(2));
        // Only destination 1 is followed now, so destination 3's new value leaves the switches
        // alone.
        QVERIFY(store(SMD_ComProcTbDestMic, 2, 3));
        QCOMPARE(micStates(), micBits(2));
        // Neither the destination switches nor the outside writes sent a microphone or bus value.
        // The only click that wrote anything happened before the sink was cleared.
        QCOMPARE(m_sink.count(SMD_ComProcTbDestMic), 0);
        QCOMPARE(m_sink.count(SMD_ComProcTbDestBus), 0);
    }

    // ---- microphones ---------------------------------------------------------

    void micToggleWritesOnce_data()
    {
        // The values are two-bit microphone masks. Clicking Mic n flips bit n − 1; for example,
        // before 3 with Mic 1 unticked gives 3 with bit 0 cleared, which is 2.
        QTest::addColumn<int>("bus");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("micNumber");
        QTest::addColumn<int>("after");
        QTest::newRow("Bus 1: tick Mic 2") << 0 << 0 << 2 << 2;
        QTest::newRow("Bus 1: tick Mic 1 beside Mic 2") << 0 << 2 << 1 << 3;
        QTest::newRow("Bus 1: untick Mic 1") << 0 << 3 << 1 << 2;
        QTest::newRow("Bus 2: tick Mic 1") << 1 << 0 << 1 << 1;
        QTest::newRow("Bus 2: tick Mic 2 beside Mic 1") << 1 << 1 << 2 << 3;
        QTest::newRow("Bus 2: untick Mic 2") << 1 << 3 << 2 << 1;
    }
    void micToggleWritesOnce()
    {
        QFETCH(int, bus);
        QFETCH(int, before);
        QFETCH(int, micNumber);
        QFETCH(int, after);
        usePage();
        QVERIFY(store(SMD_ComProcTbDestBus, 0, bus));
        QVERIFY(store(SMD_ComProcTbDestMic, 0, before));
        QVERIFY(showsBus(bus));
        QCOMPARE(micStates(), micBits(before));
        m_sink.clear();

        // The click goes to the switch on the shown strip. The stored bus is 0-based and the
        // switch names are 1-based.
        QTest::mouseClick(mic(bus + 1, micNumber), Qt::LeftButton);
        QCOMPARE(m_api->getValue(SMD_ComProcTbDestMic, 0, 0), after);
        // Exactly one send, to destination 1, carrying the whole new mask rather than one bit.
        const std::vector<RecordingSink::Sent> sent = m_sink.sent();
        QCOMPARE(int(sent.size()), 1);
        QCOMPARE(sent[0].address, int(SMD_ComProcTbDestMic));
        QCOMPARE(sent[0].x, 0);
        QCOMPARE(sent[0].value, after);
        // The hidden strip follows.
        QCOMPARE(micStates(), micBits(after));
    }

    // Choosing the other bus keeps the microphones, which its strip shows.
    void busChangeKeepsMicrophones()
    {
        usePage();
        // Mic 2 and then Mic 1 build the mask 0 → 2 → 3, with one send per click.
        QTest::mouseClick(mic(1, 2), Qt::LeftButton);
        QTest::mouseClick(mic(1, 1), Qt::LeftButton);
        QCOMPARE(m_api->getValue(SMD_ComProcTbDestMic, 0, 0), 3);
        QCOMPARE(m_sink.count(SMD_ComProcTbDestMic, 0), 2);
        m_sink.clear();
        // Choosing Bus 2 writes the bus once. The mask stays 3, and Bus 2's switches show it
        // without any microphone write.
        QTest::mouseClick(button("m_pBusSelect2Button"), Qt::LeftButton);
        QCOMPARE(m_api->getValue(SMD_ComProcTbDestBus, 0, 0), 1);
        QVERIFY(showsBus(1));
        QVERIFY(mic(2, 1)->isChecked());
        QVERIFY(mic(2, 2)->isChecked());
        QCOMPARE(m_api->getValue(SMD_ComProcTbDestMic, 0, 0), 3);
        QCOMPARE(m_sink.count(SMD_ComProcTbDestBus, 0), 1);
        QCOMPARE(m_sink.count(SMD_ComProcTbDestMic), 0);
    }

    void outsideMicChangeWritesNothing_data()
    {
        // before and after are microphone masks written from outside the page. worker makes the
        // write come from another thread.
        QTest::addColumn<int>("bus");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("worker");
        QTest::newRow("Bus 1, one bit") << 0 << 0 << 1 << false;
        QTest::newRow("Bus 1, two bits on") << 0 << 0 << 3 << false;
        QTest::newRow("Bus 1, two bits swapped") << 0 << 1 << 2 << false;
        QTest::newRow("Bus 2, one bit") << 1 << 0 << 2 << false;
        QTest::newRow("Bus 2, two bits off") << 1 << 3 << 0 << false;
        QTest::newRow("Bus 2, two bits swapped") << 1 << 2 << 1 << false;
        QTest::newRow("worker thread, Bus 1") << 0 << 0 << 3 << true;
        QTest::newRow("worker thread, Bus 2") << 1 << 1 << 2 << true;
    }
    void outsideMicChangeWritesNothing()
    {
        QFETCH(int, bus);
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(bool, worker);
        usePage();
        QVERIFY(store(SMD_ComProcTbDestBus, 0, bus));
        QVERIFY(store(SMD_ComProcTbDestMic, 0, before));
        QCOMPARE(micStates(), micBits(before));
        m_sink.clear();

        if (worker) {
            bool stored = false;
            // The thread is joined before stored is read, so the flag is read only after the
            // thread has finished writing it.
            std::thread processor([&] { stored = m_api->setValueLocal(SMD_ComProcTbDestMic, 0, 0, after); });
            processor.join();
            QVERIFY(stored);
            // Nothing moves until the GUI thread's event loop delivers the call.
            QCOMPARE(micStates(), micBits(before));
            QTRY_COMPARE_WITH_TIMEOUT(micStates(), micBits(after), kTestWait);
        } else {
            // On the GUI thread the switches follow before the next line, with no event loop
            // needed.
            QVERIFY(m_api->setValueLocal(SMD_ComProcTbDestMic, 0, 0, after));
            QCOMPARE(micStates(), micBits(after));
        }
        QVERIFY(showsBus(bus));
        QCOMPARE(m_api->getValue(SMD_ComProcTbDestMic, 0, 0), after);
        // The switches followed an outside write, and following it must not echo that write back
        // as a send.
        QCOMPARE(m_sink.count(SMD_ComProcTbDestMic), 0);
    }
};

// Creates the application and runs each private slot as a test. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestTalkbackDestinationSettingsTab)
#include "tst_TalkbackDestinationSettingsTab.moc"
