// Source menus: the groups of each kind at each rate, entry texts and codes,
// the current source's marks, font and position; single and ranged choices
// written into the patch items (locks, block ends, single sources, the
// talkback microphones' two-by-two range); the setup wizard's forms; and a
// menu whose page is rebuilt while it is open.
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

#include "Controls/AbstractMenuModule.h"
#include "FakeMemAPI.h"
#include "MenuAnswer.h"
#include "ParameterMemory/SmdItems.h"
#include "RoutingFixture.h"
#include "TestWaits.h"

using M = AbstractMenuModule;
using Write = FakeMemAPI::Write;

using Select = std::function<void(QWidget*, QWidget*, IMemAPI*)>;
using Form = std::function<int(QWidget*, QWidget*, IMemAPI*, int)>;
// Registering these types lets QTest data columns and QFETCH carry menu kinds, selection and form
// callables, and expected writes through QVariant.
Q_DECLARE_METATYPE(AbstractMenuModule::MenuKind)
Q_DECLARE_METATYPE(Select)
Q_DECLARE_METATYPE(Form)
Q_DECLARE_METATYPE(FakeMemAPI::Write)

namespace {

// A sub-menu as it must read: entry count, first and last entry, first code.
struct SubMenu {
    // Number of entries the sub-menu must list; -1 marks a title this table does not know, so the
    // size check fails.
    int count;
    QString first;
    QString last;
    // Code of the first entry; entry i must carry firstCode + i, both in the code map and in the
    // action's data.
    int firstCode;
};

// What each sub-menu title holds at an index, for input-side kinds
// (outputs: the output-port kind).
SubMenu expectedSubMenu(const QString& title, int index, bool outputPorts)
{
    // From index 4 up, the strip, meter, monitor matrix and speaker matrix groups list half as
    // many entries. For example, "Monitor Matrix Out" then holds 16 entries, codes 144 to 159,
    // ending at "AUX 14" instead of "AUX 30".
    const bool half = index >= 4;
    // Port groups read "Out" only for the output-port kind; every other kind names the same ports
    // "In".
    const QString in = outputPorts ? QStringLiteral("Out") : QStringLiteral("In");
    // Both Dante groups below 33 start at code 25, so "Dante1-16" is the first half of
    // "Dante1-32". "Dante33-64" continues at 57 (25 + 32).
    if (title == "Dante1-32")
        return {32, "Dante " + in + " 01", "Dante " + in + " 32", 25};
    if (title == "Dante1-16")
        return {16, "Dante " + in + " 01", "Dante " + in + " 16", 25};
    if (title == "Dante33-64")
        return {32, "Dante " + in + " 33", "Dante " + in + " 64", 57};
    if (title == "Analog")
        return {8, "Analog " + in + " 1", "Analog " + in + " 8", 1};
    if (title == "AES/EBU")
        return {16, "AES/EBU " + in + " 01", "AES/EBU " + in + " 16", 9};
    if (title == "CH Strip Out")
        return {half ? 4 : 8, "CH Strip Out 1", half ? "CH Strip Out 4" : "CH Strip Out 8", 89};
    // These entry texts end in a space, and the comparison keeps it.
    if (title == "CH Strip Ins Send")
        return {half ? 4 : 8, "CH Strip1 Ins Send ", half ? "CH Strip4 Ins Send " : "CH Strip8 Ins Send ", 97};
    if (title == "Monitor Matrix Meter Out")
        return {half ? 16 : 32, "Meter Out1", half ? "Meter Out16" : "Meter Out32", 108};
    if (title == "Downmix Meter Out")
        return {2, "Downmix Meter L", "Downmix Meter R", 140};
    if (title == "Headphone Meter Out")
        return {2, "Headphone Meter L", "Headphone Meter R", 142};
    if (title == "Monitor Matrix Out")
        return {half ? 16 : 32, "Main Monitor 01", half ? "AUX 14" : "AUX 30", 144};
    if (title == "Downmix Out")
        return {2, "Downmix Out L", "Downmix Out R", 176};
    if (title == "Headphone Out")
        return {2, "Headphone Out L", "Headphone Out R", 178};
    if (title == "SPK Matrix Out")
        return {half ? 16 : 32, "SPK Matrix Out 01", half ? "SPK Matrix Out 16" : "SPK Matrix Out 32", 181};
    if (title == "Direct SPK Out")
        return {6, "Direct SPK Out 1", "Direct SPK Out 6", 213};
    // Unknown titles get impossible values so any unexpected sub-menu fails the test.
    return {-1, QString(), QString(), -1};
}

// Dante groups by index: 0 and 1 have both blocks of 32, 2 and 3 only the first 32, and 4 and
// above only 16.
QStringList dante(int index)
{
    if (index >= 4)
        return {"Dante1-16"};
    if (index >= 2)
        return {"Dante1-32"};
    return {"Dante1-32", "Dante33-64"};
}

QStringList topOf(M::MenuKind kind, int index)
{
    // Every kind begins with "---", the Dante groups, "Analog" and "AES/EBU"; the output-port kind
    // has nothing else.
    const QStringList ports = QStringList{"---"} + dante(index) + QStringList{"Analog", "AES/EBU"};
    // The buses are plain entries with their own codes (see topCode); the taps are sub-menus
    // listed in expectedSubMenu.
    const QStringList buses{"PFL Bus Out", "AFL Bus Out", "RTB Bus Out"};
    const QStringList taps{"Monitor Matrix Meter Out", "Downmix Meter Out", "Headphone Meter Out",
                           "Monitor Matrix Out", "Downmix Out", "Headphone Out"};
    // The concatenation order is the exact top-level order the built menu must show.
    switch (kind) {
    case M::GeneralSourceMenu:
        return ports + QStringList{"CH Strip Out", "CH Strip Ins Send"} + buses +
               QStringList{"SPK Matrix Out", "Direct SPK Out", "Oscillator"};
    case M::OutputSourceMenu:
        return ports + QStringList{"CH Strip Out"} + buses + taps +
               QStringList{"SPK Matrix Out", "Direct SPK Out", "Oscillator"};
    case M::SpeakerMatrixInputMenu:
        return ports + QStringList{"CH Strip Out", "CH Strip Ins Send"} + buses + taps + QStringList{"Oscillator"};
    case M::ChannelInputMenu:
        return ports + QStringList{"SPK Matrix Out", "Direct SPK Out", "Oscillator"};
    case M::InsertReturnMenu:
        return ports + QStringList{"SPK Matrix Out", "Direct SPK Out"};
    case M::InputPortMenu:
        return ports + QStringList{"CH Strip Out", "Oscillator"};
    case M::OutputPortMenu:
        return ports;
    }
    // Reached only for a kind the switch does not list, giving an empty expectation.
    return {};
}

// Codes of top-level entries that have no sub-menu. Any other text gives -1, which never equals
// the -2 fallback or a real code, so an unexpected plain entry fails.
int topCode(const QString& text)
{
    if (text == "---")
        return 0;
    if (text == "PFL Bus Out")
        return 105;
    if (text == "AFL Bus Out")
        return 106;
    if (text == "RTB Bus Out")
        return 107;
    if (text == "Oscillator")
        return 180;
    return -1;
}

// A page with a source button, shown on screen.
struct Page {
    // Top-level window that owns the row, so deleting the row also deletes the button.
    QWidget window;
    // Parent passed to the select functions; pageRebuiltWhileOpen deletes or hides it.
    QWidget* row;
    // Anchor button: the menu is expected to open under it and take its font.
    QPushButton* button;

    Page()
    {
        window.setGeometry(40, 40, 400, 300);
        row = new QWidget(&window);
        row->setGeometry(10, 20, 200, 40);
        button = new QPushButton(QStringLiteral("---"), row);
        button->setGeometry(30, 5, 120, 24);
        // A fixed font and pixel size give fontAndPosition a definite font to compare against.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(13);
        button->setFont(font);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, kTestWait));
    }
    // Global position of the button's bottom-left corner, where the menu must open.
    QPoint bottomLeft() const { return button->mapToGlobal(QPoint(0, button->height())); }
};

} // namespace

class TestSourceMenus : public QObject {
    Q_OBJECT

private:
    // One fake shared by every test function; init resets it before each one.
    FakeMemAPI m_api;

private slots:
    // QtTest calls this before each test function.
    void init()
    {
        m_api.initialize();
        defineRoutingItems(m_api);
        // Counters are cleared after the routing items are defined, so writes and call counts
        // reflect only the test's own actions.
        m_api.resetCounters();
    }

    // Seven kinds at six indexes give 42 rows, named such as "A at 0".
    void kinds_data()
    {
        QTest::addColumn<M::MenuKind>("kind");
        QTest::addColumn<int>("index");
        const std::pair<M::MenuKind, const char*> kinds[] = {
            {M::GeneralSourceMenu, "A"}, {M::OutputSourceMenu, "B"},  {M::SpeakerMatrixInputMenu, "C"},
            {M::ChannelInputMenu, "D"},  {M::InsertReturnMenu, "E"},  {M::InputPortMenu, "F"},
            {M::OutputPortMenu, "G"},
        };
        // The kinds are named by letter, so row names stay short.
        for (const auto& [kind, name] : kinds)
            for (int index : {0, 1, 2, 3, 4, 5})
                QTest::addRow("%s at %d", name, index) << kind << index;
    }
    // Titles in order, entry counts, texts and codes of every group.
    void kinds()
    {
        QFETCH(M::MenuKind, kind);
        QFETCH(int, index);
        QMenu menu;
        M::ActionCodes codes;
        // The false argument keeps user labels in entry texts; labelsInEntries shows that true
        // gives default names instead.
        M::buildMenu(kind, &menu, codes, index, &m_api, -1, false, nullptr);

        QStringList top;
        for (QAction* a : menu.actions())
            top << a->text();
        // Top-level titles must match topOf in both content and order.
        QCOMPARE(top, topOf(kind, index));

        for (QAction* a : menu.actions()) {
            // A freshly built menu has nothing checkable; the checks seen elsewhere come from
            // opening it over a current code.
            QVERIFY(!a->isCheckable());
            if (a->menu() == nullptr) {
                // The -2 fallback means a plain entry missing from the code map always fails,
                // because topCode never returns -2.
                QCOMPARE(codes.value(a, -2), topCode(a->text()));
                continue;
            }
            // The title decides the expected group; only the output-port kind names its ports
            // "Out".
            const SubMenu expected = expectedSubMenu(a->text(), index, kind == M::OutputPortMenu);
            const QList<QAction*> entries = a->menu()->actions();
            QCOMPARE(entries.size(), expected.count);
            QCOMPARE(entries.first()->text(), expected.first);
            QCOMPARE(entries.last()->text(), expected.last);
            // Codes run without gaps. For example, "Analog" entries carry 1 to 8 and "AES/EBU"
            // entries carry 9 to 24.
            for (int i = 0; i < entries.size(); ++i) {
                QCOMPARE(codes.value(entries.at(i), -2), expected.firstCode + i);
                QCOMPARE(entries.at(i)->data().toInt(), expected.firstCode + i);
                QVERIFY(!entries.at(i)->isCheckable());
            }
        }
    }

    // Each row gives a current code and the checked paths, written as "title/entry". For example,
    // 30 is 25 + 5, so it is "Dante In 06" inside "Dante1-32"; 64 is 57 + 7, so it is "Dante In
    // 40"; 218 is 213 + 5, so it is "Direct SPK Out 6". Code 150 belongs to "Monitor Matrix Out",
    // which the general menu lacks, so nothing is checked.
    void checkedEntry_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("checked");
        QTest::newRow("Dante In 06") << 30 << QStringList{"Dante1-32", "Dante1-32/Dante In 06"};
        QTest::newRow("Dante In 40") << 64 << QStringList{"Dante33-64", "Dante33-64/Dante In 40"};
        QTest::newRow("nothing") << 0 << QStringList{"---"};
        QTest::newRow("oscillator") << 180 << QStringList{"Oscillator"};
        QTest::newRow("direct speaker") << 218 << QStringList{"Direct SPK Out", "Direct SPK Out/Direct SPK Out 6"};
        QTest::newRow("a code the menu lacks") << 150 << QStringList{};
    }
    // Only the current code and the sub-menu holding it are checked; a single
    // selection writes the choice even when it is the current one.
    void checkedEntry()
    {
        QFETCH(int, current);
        QFETCH(QStringList, checked);
        Page page;
        // The device value sets the menu's index; 0 keeps both Dante blocks, which the "Dante In
        // 40" row needs.
        m_api.setValue(SMD_DevFsInfo, 0, 0, 0);
        m_api.setValue(SMD_MonMtrxMtrxInInPatch, 7, 0, current);
        m_api.resetCounters();
        // The answer picks "Oscillator", whose code 180 is the one write expected below.
        MenuAnswer answer({"Oscillator"});
        M::selectMonitorMatrixInSource(page.row, 7, page.button, &m_api);
        QVERIFY(answer.shown.opened);
        QCOMPARE(answer.shown.checked, checked);
        // The write happens even in the "oscillator" row, where 180 is already current.
        QCOMPARE(m_api.writes(), (std::vector<Write>{{SMD_MonMtrxMtrxInInPatch, 7, 0, 180}}));
    }

    // An empty choice dismisses the menu without picking anything.
    void fontAndPosition()
    {
        Page page;
        MenuAnswer answer({});
        // The menu must open at the button's bottom-left, in the button's font, and pass that font
        // to its sub-menus.
        M::selectDanteOutSource(page.row, 3, page.button, &m_api);
        QVERIFY(answer.shown.opened);
        QCOMPARE(answer.shown.position, page.bottomLeft());
        QCOMPARE(answer.shown.font, page.button->font());
        QVERIFY(answer.shown.subMenusTakeItsFont);
        // Dismissed: nothing written, and the menu is gone.
        QVERIFY(m_api.writes().empty());
        // The row has no QMenu child left, so the menu does not outlive the call.
        QCOMPARE(page.row->findChildren<QMenu*>().size(), 0);
    }

    // Labels are user text: shown in full, '&' visible, defaults where asked.
    void labelsInEntries()
    {
        // This label contains '&', the mnemonic marker in Qt action texts.
        QVERIFY(m_api.setString(SMD_InPatchDanteDescript, 4, 0, "Vox & Gtr"));
        // A 17-character label, to show that entries are not truncated.
        QVERIFY(m_api.setString(SMD_InPatchDanteDescript, 5, 0, "ABCDEFGHIJKLMNOPQ"));
        QVERIFY(m_api.setString(SMD_OutPatchAnalogDescript, 0, 0, "Amp & Sub"));
        QVERIFY(m_api.setString(SMD_MonMtrxOutLabel, 1, 0, "Booth"));
        QMenu menu;
        M::ActionCodes codes;
        M::buildMenu(M::OutputSourceMenu, &menu, codes, 0, &m_api, -1, false, nullptr);
        QMenu* dante = MenuAnswer::find(&menu, "Dante1-32")->menu();
        // The text doubles the '&' so it displays literally, while iconText keeps the label as
        // typed.
        QCOMPARE(dante->actions().at(4)->text(), QStringLiteral("Vox && Gtr"));
        QCOMPARE(dante->actions().at(4)->iconText(), QStringLiteral("Vox & Gtr"));
        QCOMPARE(dante->actions().at(5)->text(), QStringLiteral("ABCDEFGHIJKLMNOPQ"));
        // Entry 1 of "Monitor Matrix Out" shows the monitor matrix output label set above.
        QCOMPARE(MenuAnswer::find(&menu, "Monitor Matrix Out")->menu()->actions().at(1)->text(), QStringLiteral("Booth"));

        QMenu ports;
        M::buildMenu(M::OutputPortMenu, &ports, codes, 0, &m_api, -1, false, nullptr);
        // Output-port menus read the output patch descriptions: the analog out label appears, but
        // the Dante input label at port 4 does not, so entry 4 keeps "Dante Out 05".
        QCOMPARE(MenuAnswer::find(&ports, "Analog")->menu()->actions().at(0)->text(), QStringLiteral("Amp && Sub"));
        QCOMPARE(MenuAnswer::find(&ports, "Dante1-32")->menu()->actions().at(4)->text(), QStringLiteral("Dante Out 05"));

        QMenu defaults;
        // With true, the source menu names ports by their defaults even where a label exists.
        M::buildSourceMenu(&defaults, codes, 0, &m_api, -1, true, nullptr);
        QCOMPARE(MenuAnswer::find(&defaults, "Dante1-32")->menu()->actions().at(4)->text(), QStringLiteral("Dante In 05"));
    }

    // Each row gives a select call, the menu kind it must show, and the item and element the
    // choice must land in.
    void singleSelections_data()
    {
        QTest::addColumn<Select>("select");
        QTest::addColumn<M::MenuKind>("kind");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        // At index 4, strips and speaker matrix sides have at most 16 or fewer elements; these x
        // values only address single elements.
        QTest::newRow("monitor matrix in")
            << Select([](QWidget* p, QWidget* b, IMemAPI* a) { M::selectMonitorMatrixInSource(p, 31, b, a); })
            << M::GeneralSourceMenu << 155 << 31 << 0;
        QTest::newRow("channel strip B")
            << Select([](QWidget* p, QWidget* b, IMemAPI* a) { M::selectChannelStripInSource(p, 6, 1, b, a); })
            << M::ChannelInputMenu << 152 << 6 << 1;
        QTest::newRow("insert return")
            << Select([](QWidget* p, QWidget* b, IMemAPI* a) { M::selectInsertReturnSource(p, 2, b, a); })
            << M::InsertReturnMenu << 154 << 2 << 0;
        QTest::newRow("speaker matrix in")
            << Select([](QWidget* p, QWidget* b, IMemAPI* a) { M::selectSpeakerMatrixInSource(p, 9, b, a, false); })
            << M::SpeakerMatrixInputMenu << 157 << 9 << 0;
        // The same call with true targets direct speaker inputs and writes item 150 instead of
        // 157.
        QTest::newRow("direct speaker in")
            << Select([](QWidget* p, QWidget* b, IMemAPI* a) { M::selectSpeakerMatrixInSource(p, 5, b, a, true); })
            << M::SpeakerMatrixInputMenu << 150 << 5 << 0;
        QTest::newRow("talkback mic")
            << Select([](QWidget* p, QWidget* b, IMemAPI* a) { M::selectTalkbackMicSource(p, 1, 0, b, a); })
            << M::InputPortMenu << 148 << 1 << 0;
        QTest::newRow("analog out")
            << Select([](QWidget* p, QWidget* b, IMemAPI* a) { M::selectAnalogOutSource(p, 7, b, a); })
            << M::OutputSourceMenu << 162 << 7 << 0;
        QTest::newRow("aes out")
            << Select([](QWidget* p, QWidget* b, IMemAPI* a) { M::selectAESEBUOutSource(p, 15, b, a); })
            << M::OutputSourceMenu << 165 << 15 << 0;
        QTest::newRow("dante out")
            << Select([](QWidget* p, QWidget* b, IMemAPI* a) { M::selectDanteOutSource(p, 63, b, a); })
            << M::OutputSourceMenu << 168 << 63 << 0;
    }
    // Each destination gets its own menu kind and writes its own element; no
    // lock is consulted; a hidden button opens nothing.
    void singleSelections()
    {
        QFETCH(Select, select);
        QFETCH(M::MenuKind, kind);
        QFETCH(int, item);
        QFETCH(int, x);
        QFETCH(int, y);
        Page page;
        m_api.setValue(SMD_DevFsInfo, 0, 0, 4);
        // For output patches, item + 1 is the lock (for example 162 and 163 in assignRange_data).
        // A single selection must write regardless of it.
        m_api.setValue(item + 1, x, y, 1);  // the lock beside an output patch, or an unrelated item
        m_api.resetCounters();
        {
            // "Analog In 3" has code 1 + 2 = 3, which is the value each row expects at its own
            // item and element.
            MenuAnswer answer({"Analog", "Analog In 3"});
            select(page.row, page.button, &m_api);
            QVERIFY(answer.shown.opened);
            // The device value of 4 sets the index, so the top-level titles are those of index 4.
            QCOMPARE(answer.shown.top, topOf(kind, 4));
            QCOMPARE(m_api.writes(), (std::vector<Write>{{item, x, y, 3}}));
        }
        m_api.resetCounters();
        // With the button hidden, the select call must neither open a menu nor write anything.
        page.button->hide();
        MenuAnswer answer({"---"});
        select(page.row, page.button, &m_api);
        // Pending events are processed so that any deferred opening would have happened before the
        // check.
        QCoreApplication::processEvents();
        QVERIFY(!answer.shown.opened);
        QVERIFY(m_api.writes().empty());
    }

    // Ranged rows give a start element and a count. Codes advance one per element, and the run
    // stops at the chosen group's last code.
    void rangedSelections_data()
    {
        QTest::addColumn<Select>("select");
        QTest::addColumn<M::MenuKind>("kind");
        QTest::addColumn<QStringList>("choice");
        QTest::addColumn<QVector<Write>>("locks");
        QTest::addColumn<QVector<Write>>("writes");
        // "CH Strip3 Ins Send " is 97 + 2 = 99. Elements 4 and 5 get 99 and 100; element 6 would
        // get 101, but at index 4 the group ends at 100.
        QTest::newRow("monitor matrix inputs")
            << Select([](QWidget* p, QWidget* b, IMemAPI* a) { M::selectMonitorMatrixInRangeSource(p, 4, 3, b, a); })
            << M::GeneralSourceMenu << QStringList{"CH Strip Ins Send", "CH Strip3 Ins Send "} << QVector<Write>{}
            << QVector<Write>{{SMD_MonMtrxMtrxInInPatch, 4, 0, 99},
                              {SMD_MonMtrxMtrxInInPatch, 5, 0, 100}}; // strip 4 is the last at index 4
        // "SPK Matrix Out 16" is 181 + 15 = 196, the last code at index 4, so a count of 2 writes
        // only one element.
        QTest::newRow("channel strip inputs B")
            << Select([](QWidget* p, QWidget* b, IMemAPI* a) { M::selectChannelStripInRangeSource(p, 1, 2, 1, b, a); })
            << M::ChannelInputMenu << QStringList{"SPK Matrix Out", "SPK Matrix Out 16"} << QVector<Write>{}
            << QVector<Write>{{SMD_ChProcInInPatch, 1, 1, 196}};
        // Element 1 has a nonzero type, so it is skipped; its code 2 is still used up, and element
        // 2 gets 3.
        QTest::newRow("speaker matrix inputs skip typed ones")
            << Select([](QWidget* p, QWidget* b, IMemAPI* a) {
                   M::selectSpeakerMatrixInRangeSource(p, 0, 3, b, a, false, false);
               })
            << M::SpeakerMatrixInputMenu << QStringList{"Analog", "Analog In 1"}
            << QVector<Write>{{SMD_SpProcMtrxInType, 1, 0, 2}}
            << QVector<Write>{{SMD_SpProcMtrxInInPatch, 0, 0, 1}, {SMD_SpProcMtrxInInPatch, 2, 0, 3}};
        // With the last flag true, typed elements are written as well: 1, 2 and 3.
        QTest::newRow("speaker matrix inputs unrestricted") << Select([](QWidget* p, QWidget* b, IMemAPI* a) {
            M::selectSpeakerMatrixInRangeSource(p, 0, 3, b, a, false, true);
        }) << M::SpeakerMatrixInputMenu << QStringList{"Analog", "Analog In 1"}
                                                            << QVector<Write>{{SMD_SpProcMtrxInType, 1, 0, 2}}
                                                            << QVector<Write>{{SMD_SpProcMtrxInInPatch, 0, 0, 1},
                                                                              {SMD_SpProcMtrxInInPatch, 1, 0, 2},
                                                                              {SMD_SpProcMtrxInInPatch, 2, 0, 3}};
        // With the direct flag true, the sub-input patch item is written and the type is ignored.
        // A bus code such as PFL (105) is repeated to every element instead of advancing.
        QTest::newRow("direct speaker inputs have no lock")
            << Select([](QWidget* p, QWidget* b, IMemAPI* a) {
                   M::selectSpeakerMatrixInRangeSource(p, 0, 2, b, a, true, false);
               })
            << M::SpeakerMatrixInputMenu << QStringList{"PFL Bus Out"}
            << QVector<Write>{{SMD_SpProcMtrxInType, 1, 0, 1}}
            << QVector<Write>{{SMD_SpProcSubInInPatch, 0, 0, 105}, {SMD_SpProcSubInInPatch, 1, 0, 105}};
        // The walk runs two elements per row, (0,1), (1,0), (1,1). "AES/EBU In 02" is 9 + 1 = 10,
        // so these get 10, 11 and 12.
        QTest::newRow("talkback mics from (0, 1)")
            << Select([](QWidget* p, QWidget* b, IMemAPI* a) { M::selectTalkbackMicRangeSource(p, 0, 1, 3, b, a); })
            << M::InputPortMenu << QStringList{"AES/EBU", "AES/EBU In 02"} << QVector<Write>{}
            << QVector<Write>{{SMD_ComProcTbMicInPatch, 0, 1, 10},
                              {SMD_ComProcTbMicInPatch, 1, 0, 11},
                              {SMD_ComProcTbMicInPatch, 1, 1, 12}};
        // "Analog In 8" is the last analog code, so a count of 2 still writes only (0,0).
        QTest::newRow("talkback mics stop at the analog block end")
            << Select([](QWidget* p, QWidget* b, IMemAPI* a) { M::selectTalkbackMicRangeSource(p, 0, 0, 2, b, a); })
            << M::InputPortMenu << QStringList{"Analog", "Analog In 8"} << QVector<Write>{}
            << QVector<Write>{{SMD_ComProcTbMicInPatch, 0, 0, 8}};
        // A count of 1 writes just the starting element.
        QTest::newRow("talkback mic range of one")
            << Select([](QWidget* p, QWidget* b, IMemAPI* a) { M::selectTalkbackMicRangeSource(p, 1, 1, 1, b, a); })
            << M::InputPortMenu << QStringList{"Oscillator"} << QVector<Write>{}
            << QVector<Write>{{SMD_ComProcTbMicInPatch, 1, 1, 180}};
        // "Meter Out15" is 108 + 14 = 122. Element 3 is locked and skipped, using up 123. Element
        // 4 would need 124, past the 16-entry block at index 4, so only element 2 is written.
        QTest::newRow("analog outputs with a lock")
            << Select([](QWidget* p, QWidget* b, IMemAPI* a) { M::selectAnalogOutRangeSource(p, 2, 4, b, a); })
            << M::OutputSourceMenu << QStringList{"Monitor Matrix Meter Out", "Meter Out15"}
            << QVector<Write>{{SMD_OutPatchAnalogLock, 3, 0, 1}}
            << QVector<Write>{{SMD_OutPatchAnalogOutPatch, 2, 0, 122}};  // 3 is locked, 4 would pass the block end
        // Element 14 is locked; "---" (0) lands on element 15 only.
        QTest::newRow("aes outputs with a lock")
            << Select([](QWidget* p, QWidget* b, IMemAPI* a) { M::selectAESEBUOutRangeSource(p, 14, 2, b, a); })
            << M::OutputSourceMenu << QStringList{"---"} << QVector<Write>{{SMD_OutPatchAesLock, 14, 0, 1}}
            << QVector<Write>{{SMD_OutPatchAesOutPatch, 15, 0, 0}};
        // "Downmix Out L" is 176. Element 1 is locked, using up 177, and element 2 would need 178,
        // outside the two-entry block, so only element 0 is written.
        QTest::newRow("dante outputs with a lock")
            << Select([](QWidget* p, QWidget* b, IMemAPI* a) { M::selectDanteOutRangeSource(p, 0, 3, b, a); })
            << M::OutputSourceMenu << QStringList{"Downmix Out", "Downmix Out L"}
            << QVector<Write>{{SMD_OutPatchDanteLock, 1, 0, 1}}
            << QVector<Write>{{SMD_OutPatchDanteOutPatch, 0, 0, 176}};
    }
    // The menu checks nothing; the choice runs over the range at index 4.
    void rangedSelections()
    {
        // The ranged variants open the menu without check marks and write only the elements the
        // choice reaches.
        QFETCH(Select, select);
        QFETCH(M::MenuKind, kind);
        QFETCH(QStringList, choice);
        QFETCH(QVector<Write>, locks);
        QFETCH(QVector<Write>, writes);
        Page page;
        m_api.setValue(SMD_DevFsInfo, 0, 0, 4);
        // Lock and type values are set before counters are cleared, so they do not show up as
        // writes.
        for (const Write& l : locks)
            m_api.setValue(l.address, l.x, l.y, l.value);
        m_api.resetCounters();
        MenuAnswer answer(choice);
        select(page.row, page.button, &m_api);
        QVERIFY(answer.shown.opened);
        QCOMPARE(answer.shown.top, topOf(kind, 4));
        QVERIFY(!answer.shown.anyCheckable);
        QCOMPARE(m_api.writes(), std::vector<Write>(writes.begin(), writes.end()));
    }

    // Rows give index, item, first and last element, starting code, lock item (-1 for none), the
    // locked elements, and the expected code for each element.
    void assignRange_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("firstX");
        QTest::addColumn<int>("lastX");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("lockItem");
        QTest::addColumn<QVector<int>>("locked");
        QTest::addColumn<QVector<int>>("codes");  // by x from firstX; 0: untouched
        // Element 12 is locked, so code 27 is skipped; the other elements continue from 25 through
        // 34.
        QTest::newRow("dante outputs around a lock")
            << 0 << 168 << 10 << 19 << 25 << 169 << QVector<int>{12}
            << QVector<int>{25, 26, 0, 28, 29, 30, 31, 32, 33, 34};
        // Analog codes end at 8, so only elements 0 and 1 are written, with 7 and 8.
        QTest::newRow("analog block ends")
            << 0 << 162 << 0 << 4 << 7 << 163 << QVector<int>{} << QVector<int>{7, 8, 0, 0, 0};
        QTest::newRow("dante block shorter at index 2")
            << 2 << 155 << 0 << 3 << 55 << -1 << QVector<int>{} << QVector<int>{55, 56, 0, 0};
        // Code 60 falls in "Dante33-64", which index 2 does not list, so nothing is written.
        QTest::newRow("start beyond the rate's block")
            << 2 << 155 << 0 << 3 << 60 << -1 << QVector<int>{} << QVector<int>{0, 0, 0, 0};
        // At index 4, "Monitor Matrix Out" ends at 159, so the run stops after two elements.
        QTest::newRow("monitor outputs at index 4")
            << 4 << 157 << 0 << 3 << 158 << -1 << QVector<int>{} << QVector<int>{158, 159, 0, 0};
        // Bus and oscillator codes are written unchanged to every unlocked element.
        QTest::newRow("a single bus to every unlocked element")
            << 0 << 162 << 0 << 3 << 106 << 163 << QVector<int>{1} << QVector<int>{106, 0, 106, 106};
        QTest::newRow("oscillator")
            << 5 << 168 << 0 << 2 << 180 << 169 << QVector<int>{} << QVector<int>{180, 180, 180};
        // Element 0 is locked. Element 1 gets 24, the last AES/EBU code, and element 2 would need
        // 25, the start of another group, so nothing more is written.
        QTest::newRow("a lock stops nothing at the block end")
            << 0 << 165 << 0 << 3 << 23 << 166 << QVector<int>{0} << QVector<int>{0, 24, 0, 0};
        // Direct speaker codes 213 to 218 form the last block; 219 and anything negative write
        // nothing at all.
        QTest::newRow("direct speaker outputs end at 218")
            << 4 << 150 << 0 << 5 << 216 << -1 << QVector<int>{} << QVector<int>{216, 217, 218, 0, 0, 0};
        QTest::newRow("code above 218") << 0 << 155 << 0 << 2 << 219 << -1 << QVector<int>{} << QVector<int>{0, 0, 0};
        QTest::newRow("negative code") << 0 << 155 << 0 << 2 << -1 << -1 << QVector<int>{} << QVector<int>{0, 0, 0};
    }
    void assignRange()
    {
        QFETCH(int, index);
        QFETCH(int, item);
        QFETCH(int, firstX);
        QFETCH(int, lastX);
        QFETCH(int, code);
        QFETCH(int, lockItem);
        QFETCH(QVector<int>, locked);
        QFETCH(QVector<int>, codes);
        for (int x : locked)
            m_api.setValue(lockItem, x, 0, 1);
        m_api.resetCounters();
        // The zero is the row (y), fixed for every element here.
        M::assignSourceRange(&m_api, index, item, firstX, lastX, 0, code, lockItem);
        std::vector<Write> expected;
        // A zero in the expected codes means that element must not be written.
        for (int i = 0; i < codes.size(); ++i)
            if (codes.at(i) != 0)
                expected.push_back({item, firstX + i, 0, codes.at(i)});
        QCOMPARE(m_api.writes(), expected);
    }

    // Two elements per row, in row order, with a lock keeping its place.
    void assignRange2D()
    {
        // Marks the lock beside element (1,0), using the item-plus-one lock layout.
        m_api.setValue(SMD_ComProcTbMicInPatch + 1, 1, 0, 1);
        m_api.resetCounters();
        // The run from (0,1) to (1,1) visits (0,1), (1,0), (1,1) with codes starting at 1. The
        // locked (1,0) keeps its value but uses up code 2, so (1,1) gets 3.
        M::assignSourceRange2D(&m_api, 0, SMD_ComProcTbMicInPatch, 0, 1, 1, 1, 2, 1, SMD_ComProcTbMicInPatch + 1);
        QCOMPARE(m_api.writes(),
                 (std::vector<Write>{{SMD_ComProcTbMicInPatch, 0, 1, 1}, {SMD_ComProcTbMicInPatch, 1, 1, 3}}));
        m_api.resetCounters();
        // Starting from (0,0) with "---" and no lock item, all four elements get 0 in row order.
        M::assignSourceRange2D(&m_api, 0, SMD_ComProcTbMicInPatch, 0, 1, 0, 1, 2, 0, -1);
        QCOMPARE(m_api.writes(), (std::vector<Write>{{SMD_ComProcTbMicInPatch, 0, 0, 0},
                                                     {SMD_ComProcTbMicInPatch, 0, 1, 0},
                                                     {SMD_ComProcTbMicInPatch, 1, 0, 0},
                                                     {SMD_ComProcTbMicInPatch, 1, 1, 0}}));
    }

    // Rows give the form call, its kind, the choice, the current code, the expected checked path
    // and the return value. For example, "Dante In 05" returns 25 + 4 = 29, "CH Strip Out 2"
    // returns 89 + 1 = 90, and a dismissed menu returns -1.
    void wizardForms_data()
    {
        QTest::addColumn<Form>("form");
        QTest::addColumn<M::MenuKind>("kind");
        QTest::addColumn<QStringList>("choice");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<int>("code");
        // Every form is called with index 2, which is why the expected titles come from
        // topOf(kind, 2).
        const Form source = [](QWidget* p, QWidget* b, IMemAPI* a, int c) { return M::execSourceMenu(p, 2, b, a, c, nullptr); };
        const Form output = [](QWidget* p, QWidget* b, IMemAPI* a, int c) { return M::execOutputPortMenu(p, 2, b, a, c, nullptr); };
        const Form input = [](QWidget* p, QWidget* b, IMemAPI* a, int c) { return M::execInputSourceMenu(p, 2, b, a, c, nullptr); };
        QTest::newRow("source chosen") << source << M::GeneralSourceMenu << QStringList{"Dante1-32", "Dante In 05"} << 213
                                       << "Direct SPK Out/Direct SPK Out 1" << 29;
        QTest::newRow("source dismissed") << source << M::GeneralSourceMenu << QStringList{} << 0 << "---" << -1;
        QTest::newRow("output port chosen") << output << M::OutputPortMenu << QStringList{"Analog", "Analog Out 1"} << 2
                                            << "Analog/Analog Out 2" << 1;
        QTest::newRow("output port none") << output << M::OutputPortMenu << QStringList{"---"} << 30
                                          << "Dante1-32/Dante Out 06" << 0;
        QTest::newRow("input chosen") << input << M::InputPortMenu << QStringList{"CH Strip Out", "CH Strip Out 2"} << 180
                                      << "Oscillator" << 90;
        QTest::newRow("input dismissed") << input << M::InputPortMenu << QStringList{} << 9 << "AES/EBU/AES/EBU In 01" << -1;
    }
    // The forms return the choice, write nothing, name ports by their
    // defaults and check the current code, whatever the button's visibility.
    void wizardForms()
    {
        QFETCH(Form, form);
        QFETCH(M::MenuKind, kind);
        QFETCH(QStringList, choice);
        QFETCH(int, current);
        QFETCH(QString, checked);
        QFETCH(int, code);
        // Labels are set on every analog port and on Dante port 4, so a label would show up in the
        // checked entry if the forms used labels.
        for (int port = 0; port < 8; ++port) {
            QVERIFY(m_api.setString(SMD_InPatchAnalogDescript, port, 0, "Label"));
            QVERIFY(m_api.setString(SMD_OutPatchAnalogDescript, port, 0, "Label"));
        }
        QVERIFY(m_api.setString(SMD_InPatchDanteDescript, 4, 0, "Label"));
        m_api.resetCounters();
        Page page;
        // The row is hidden, yet the forms must still open, unlike the select functions.
        page.row->hide();
        MenuAnswer answer(choice);
        QCOMPARE(form(&page.window, page.button, &m_api, current), code);
        QVERIFY(answer.shown.opened);
        QCOMPARE(answer.shown.top, topOf(kind, 2));
        const QString last = checked.section('/', -1);
        // On failure, the recorded checked paths are printed, joined by '|'.
        QVERIFY2(answer.shown.checked.contains(checked), qPrintable(answer.shown.checked.join('|')));
        QVERIFY(!last.contains(QStringLiteral("Label")));
        // The forms only return a code; neither values nor strings are written.
        QCOMPARE(m_api.calls("setValue") + m_api.calls("setString"), 0);
    }

    // A value arriving while the menu is open may rebuild the row that holds
    // the button and owns the menu: the menu goes with it, nothing is written
    // and nothing is deleted twice. A choice whose button was hidden or
    // deleted meanwhile is dropped.
    void pageRebuiltWhileOpen_data()
    {
        // Each row names what the callback removes or hides while the menu is open.
        QTest::addColumn<QString>("what");
        QTest::newRow("row deleted") << "row";
        QTest::newRow("button deleted") << "button";
        QTest::newRow("button hidden") << "hide";
        QTest::newRow("window hidden") << "window";
    }
    void pageRebuiltWhileOpen()
    {
        QFETCH(QString, what);
        Page page;
        // Tracks the row, so its deletion can be observed after the menu closes.
        QPointer<QWidget> row = page.row;
        // MenuAnswer runs this callback with the menu open, before answering it.
        auto rebuild = [&](QMenu*) {
            if (what == "row")
                delete page.row;
            else if (what == "button")
                delete page.button;
            else if (what == "hide")
                page.button->hide();
            else
                page.window.hide();
        };
        {
            // The inner scope ends the answer's lifetime before the checks that follow.
            MenuAnswer answer({"Oscillator"}, rebuild);
            M::selectDanteOutSource(page.row, 0, page.button, &m_api);
            QVERIFY(answer.shown.opened);
        }
        // Only the "row" case deletes the row. In every case the picked "Oscillator" is dropped
        // and not written.
        QCOMPARE(row.isNull(), what == "row");
        QVERIFY(m_api.writes().empty());
        // The forms drop it too.
        Page again;
        // The button is a child of the row, so deleting the row must clear this pointer.
        QPointer<QPushButton> button = again.button;
        MenuAnswer answer({"Oscillator"}, [&](QMenu*) { delete again.row; });
        // With the row deleted during the menu, the form returns -1 instead of the picked code
        // 180.
        QCOMPARE(M::execSourceMenu(again.row, 0, again.button, &m_api, 0, nullptr), -1);
        QVERIFY(button.isNull());
    }
};

// Builds the application and runs each private slot as a test, calling init before each one.
QTEST_MAIN(TestSourceMenus)
#include "tst_SourceMenus.moc"
