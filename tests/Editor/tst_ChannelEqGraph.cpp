// The channel filter and EQ graph: its 26 registrations per channel, reading
// frequency texts, the hit test and hover cursors through real mouse events
// (and another's override cursor left alone), drags writing frequency then
// gain (a notch its frequency only), a drag ended by focus loss, the wheel
// on each band type under each curve type and in touchpad-sized parts, the
// passive strip graph, and the curves as pixels.
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QWindow>
#include <QtTest>


#include "ChannelTestSupport.h"
#include "GraphTestSupport.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "TestWaits.h"
#include "Views/ChannelFilterEqualizerGraphWidget.h"

using Graph = ChannelFilterEqualizerGraphWidget;

namespace {

// Every EqPage graph and every set() call works on this channel; the registration test uses 5 and
// 7 so it can tell a moved registration from the old one.
constexpr int kChannel = 2;

using CountingGraph = PaintCounting<Graph>;

// QVERIFY2 returns only from this helper, so a failed write marks the test failed while the caller
// goes on running. The text becomes the failure message.
void set(IMemAPI& api, int item, int y, const char* text)
{
    QVERIFY2(api.setString(item, kChannel, y, text), text);
}

// Filters at 40 Hz and 15 kHz, bands at 100 Hz, 500 Hz, 2 kHz and 8 kHz,
// all peaking with gains +6, -6, +3, -3, everything switched on.
void spreadHandles(IMemAPI& api)
{
    set(api, SMD_ChProcInFilterHpfFreq, 0, "40");
    set(api, SMD_ChProcInFilterLpfFreq, 0, "15000");
    const char* frequencies[] = {"100", "500", "2000", "8000"};
    const char* gains[] = {"6", "-6", "3", "-3"};
    for (int band = 0; band < 4; ++band) {
        // Type 0 is the peaking type the comment above names for all four bands.
        api.setValue(SMD_ChProcInEqType, kChannel, band, 0);
        set(api, SMD_ChProcInEqFreq, band, frequencies[band]);
        set(api, SMD_ChProcInEqGain, band, gains[band]);
    }
    api.setValue(SMD_ChProcInFilterHpfOn, kChannel, 0, 1);
    api.setValue(SMD_ChProcInFilterLpfOn, kChannel, 0, 1);
    api.setValue(SMD_ChProcInEqOn, kChannel, 0, 1);
    // Curve type 0 is the one the wheel rows call PRECISE.
    api.setValue(SMD_ChProcInEqCurveType, kChannel, 0, 0);
}

// The selected-channel tab's graph in a window, with a field to take the focus.
struct EqPage {
    // The graph's parameter memory, with each API call recorded in calls so tests can compare what
    // the graph wrote.
    CallLog<RDQ4MemAPI> api;
    QWidget window;
    Graph* graph = nullptr;
    QLineEdit* other = nullptr;

    EqPage()
    {
        spreadHandles(api);
        window.resize(300, 260);
        // The true argument makes the graph interactive, as on the tab. The strip test's false
        // gives a graph with no focus.
        graph = new Graph(&window, &api, true, 10);
        // These are the same 216 by 139 pixels the render tests use, so handle positions match a
        // plot of 98 columns.
        graph->setGeometry(20, 20, 216, 139);
        graph->setChannel(kChannel);
        other = new QLineEdit(&window);
        other->setGeometry(20, 200, 100, 20);
        window.show();
        // Offscreen has no window manager to activate the window.
        QApplication::setActiveWindow(&window);
        // Presses, moves and focus changes need an active window. If it never becomes active,
        // qFatal stops the whole run instead of leaving a half-built fixture.
        if (!QTest::qWaitForWindowActive(&window, kTestWait))
            qFatal("window not active");
        // Setup writes and the graph's own registrations are dropped, so each test sees only what
        // its mouse and wheel input cause.
        api.calls.clear();
    }

    // Takes the handle's frequency and gain from the graph and maps them into the plot rectangle.
    // A handle with no point stops the run, since every later step would aim at a wrong place.
    QPoint handlePoint(int handle) const
    {
        float f = 0, g = 0;
        bool found = false;
        graph->handleValue(handle, &f, &g);
        const QPoint p = graph->pointAt(graph->plotRect(), f, g, &found);
        if (!found)
            qFatal("handle %d has no point", handle);
        return p;
    }
    // QTest mouse functions on a QWindow take window coordinates, so graph points are mapped up to
    // the top-level widget.
    QPoint inWindow(const QPoint& p) const { return graph->mapTo(&window, p); }
    // Events go through the window handle, so Qt routes them as real input, with the press grab,
    // enter and cursor updates that a direct widget event would skip.
    void press(const QPoint& p) { QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, inWindow(p)); }
    void move(const QPoint& p) { QTest::mouseMove(window.windowHandle(), inWindow(p)); }
    void release(const QPoint& p) { QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, inWindow(p)); }
    // cursor() alone returns an arrow when the widget has none of its own. WA_SetCursor shows that
    // the hand is the graph's own setting.
    bool handCursor() const
    {
        return graph->testAttribute(Qt::WA_SetCursor) && graph->cursor().shape() == Qt::PointingHandCursor;
    }
};

// Builds the 26 items in the graph's registration order, each with the given kind and channel x.
// That is six shared items, then frequency, gain, peak Q, a shelf or notch Q and type for each of
// four bands.
std::vector<ApiCall> graphSet(ApiCall::Kind kind, int x)
{
    // Bands 1 and 4 carry shelf Q elements 0 and 1, and bands 2 and 3 carry notch Q elements 0 and
    // 1. The wheel rows below rely on the same pairing.
    const std::pair<int, int> set[] = {
        {SMD_ChProcInFilterHpfOn, 0},   {SMD_ChProcInFilterHpfFreq, 0}, {SMD_ChProcInFilterLpfOn, 0},
        {SMD_ChProcInFilterLpfFreq, 0}, {SMD_ChProcInEqOn, 0},          {SMD_ChProcInEqCurveType, 0},
        {SMD_ChProcInEqFreq, 0},        {SMD_ChProcInEqGain, 0},        {SMD_ChProcInEqQPeak, 0},
        {SMD_ChProcInEqQShelv, 0},      {SMD_ChProcInEqType, 0},        {SMD_ChProcInEqFreq, 1},
        {SMD_ChProcInEqGain, 1},        {SMD_ChProcInEqQPeak, 1},       {SMD_ChProcInEqQNotch, 0},
        {SMD_ChProcInEqType, 1},        {SMD_ChProcInEqFreq, 2},        {SMD_ChProcInEqGain, 2},
        {SMD_ChProcInEqQPeak, 2},       {SMD_ChProcInEqQNotch, 1},      {SMD_ChProcInEqType, 2},
        {SMD_ChProcInEqFreq, 3},        {SMD_ChProcInEqGain, 3},        {SMD_ChProcInEqQPeak, 3},
        {SMD_ChProcInEqQShelv, 1},      {SMD_ChProcInEqType, 3},
    };
    std::vector<ApiCall> out;
    for (const auto& [item, y] : set)
        out.push_back({kind, item, x, y});
    return out;
}

// Counts only exact opaque white, so anti-aliased handle edges and grey curves add nothing. A
// graph drawn without handles should give 0.
int opaqueWhitePixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == qRgba(255, 255, 255, 255);
    return n;
}

}  // namespace

class TestChannelEqGraph : public QObject {
    Q_OBJECT

private slots:
    void registrationsFollowTheChannel();
    void frequencyTexts_data();
    void frequencyTexts();

    void hoverDistances_data();
    void hoverDistances();
    void tiesGoToTheEarlierHandle_data();
    void tiesGoToTheEarlierHandle();
    void dragWritesFrequencyThenGain_data();
    void dragWritesFrequencyThenGain();
    void focusLossEndsADrag();
    void wheelStepsTheBandsQ_data();
    void wheelStepsTheBandsQ();
    void touchpadPartsAddUpToSteps();
    void stripGraphLeavesTheMouseToItsParent();

    void filterCurveFlatAndGreyWhenOff();
    void notchDrawnDeepWhateverItsGain();
    void workerChangeRepaintsOnTheGuiThread();
};

// A graph registers channel 0 on construction. setChannel removes all of the old channel before
// adding the new one, -1 only removes, and the destructor removes whatever channel is current.
void TestChannelEqGraph::registrationsFollowTheChannel()
{
    CallLog<FakeMemAPI> api;
    defineChannelItems(api);
    // With no parent, the graph is deleted by hand below, so the destructor's removals can be
    // logged.
    auto* graph = new Graph(nullptr, &api, true, 10);
    QCOMPARE(describe(api.calls), describe(graphSet(ApiCall::Add, 0)));
    // Counting per widget shows that the 26 additions all belong to this graph.
    QCOMPARE(api.registrationCount(graph), 26);

    api.calls.clear();
    graph->setChannel(5);
    auto expected = graphSet(ApiCall::Remove, 0);
    const auto added = graphSet(ApiCall::Add, 5);
    // The removals of channel 0 must all come before the additions for channel 5.
    expected.insert(expected.end(), added.begin(), added.end());
    QCOMPARE(describe(api.calls), describe(expected));
    QCOMPARE(api.registrationCount(graph), 26);

    api.calls.clear();
    graph->setChannel(-1);
    QCOMPARE(describe(api.calls), describe(graphSet(ApiCall::Remove, 5)));
    // With no argument, every registration in the fake is counted, not just this graph's.
    QCOMPARE(api.registrationCount(), 0);
    api.calls.clear();
    // Setting -1 a second time has nothing left to remove and must make no call.
    graph->setChannel(-1);
    QVERIFY(api.calls.empty());

    graph->setChannel(7);
    // Channel 7's additions are cleared, so only the destructor's removals are compared.
    api.calls.clear();
    delete graph;
    QCOMPARE(describe(api.calls), describe(graphSet(ApiCall::Remove, 7)));
    QCOMPARE(api.registrationCount(), 0);
}

// A lower-case k multiplies by 1000, so "1.25k" traces to 1.25 × 1000 = 1250. A plain number is
// hertz, and an upper-case K or an empty text gives 0.
void TestChannelEqGraph::frequencyTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("hertz");
    QTest::newRow("kilohertz") << "20.0k" << 20000.0;
    QTest::newRow("two decimals") << "1.25k" << 1250.0;
    QTest::newRow("hertz") << "800.0" << 800.0;
    QTest::newRow("upper-case K is no suffix") << "20.0K" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
}

void TestChannelEqGraph::frequencyTexts()
{
    QFETCH(QString, text);
    QFETCH(double, hertz);
    QCOMPARE(Graph::frequencyFromText(text), hertz);
}

// The rows fit a reach of 6 in |dx| + |dy|. (-3, 3) sums to 6 and is in, while (4, -3) sums to 7
// and is out, though it lies only 5 away in a straight line.
void TestChannelEqGraph::hoverDistances_data()
{
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<bool>("hand");
    QTest::newRow("on it") << QPoint(0, 0) << true;
    QTest::newRow("6 right") << QPoint(6, 0) << true;
    QTest::newRow("6 up") << QPoint(0, -6) << true;
    QTest::newRow("3 + 3") << QPoint(-3, 3) << true;
    QTest::newRow("7 right") << QPoint(7, 0) << false;
    QTest::newRow("7 down") << QPoint(0, 7) << false;
    QTest::newRow("4 + 3") << QPoint(4, -3) << false;
}

// The hand is the widget's own cursor; a wait cursor someone else put up
// stays up while the mouse moves over the graph.
void TestChannelEqGraph::hoverDistances()
{
    QFETCH(QPoint, offset);
    QFETCH(bool, hand);
    EqPage page;
    const QPoint handle = page.handlePoint(Graph::kBand3);
    // The override is raised before any move, so the graph's cursor changes happen underneath it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Starting 40 by 30 away makes the move onto the handle a real change of hover.
    page.move(handle + QPoint(40, 30));
    QVERIFY(!page.handCursor());
    page.move(handle + offset);
    QCOMPARE(page.handCursor(), hand);
    page.move(handle + QPoint(40, 30));
    QVERIFY(!page.handCursor());
    QVERIFY(QApplication::overrideCursor() != nullptr);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // The override is restored here, so later tests do not start under a wait cursor.
    QApplication::restoreOverrideCursor();
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // Hovering alone writes and registers nothing.
    QVERIFY(page.api.calls.empty());
}

void TestChannelEqGraph::tiesGoToTheEarlierHandle_data()
{
    QTest::addColumn<int>("firstItem");   // frequency item of the earlier handle
    QTest::addColumn<int>("firstY");
    QTest::addColumn<int>("secondItem");  // of the later one on the same point
    QTest::addColumn<int>("secondY");
    QTest::newRow("HPF over band 1") << int(SMD_ChProcInFilterHpfFreq) << 0 << int(SMD_ChProcInEqFreq) << 0;
    QTest::newRow("band 2 over band 3") << int(SMD_ChProcInEqFreq) << 1 << int(SMD_ChProcInEqFreq) << 2;
}

void TestChannelEqGraph::tiesGoToTheEarlierHandle()
{
    QFETCH(int, firstItem);
    QFETCH(int, firstY);
    QFETCH(int, secondItem);
    QFETCH(int, secondY);
    EqPage page;
    set(page.api, firstItem, firstY, "1000");
    set(page.api, secondItem, secondY, "1000");
    for (int band = 0; band < 4; ++band)
        set(page.api, SMD_ChProcInEqGain, band, "0");
    page.api.calls.clear();
    const int first = firstItem == SMD_ChProcInFilterHpfFreq ? Graph::kHpf : Graph::kBand1 + firstY;
    // The handle two after kHpf is taken as band 1, and the one after a band as the next band.
    QCOMPARE(page.handlePoint(first), page.handlePoint(first + (firstItem == SMD_ChProcInFilterHpfFreq ? 2 : 1)));

    // The press lands one pixel off the shared point, within reach of both handles.
    const QPoint at = page.handlePoint(first) + QPoint(1, 1);
    page.press(at);
    // A 12-pixel move to the right must raise the grabbed handle's frequency above 1000, as the
    // last check asserts.
    page.move(at + QPoint(12, 0));
    page.release(at + QPoint(12, 0));
    const auto writes = page.api.callsOf(ApiCall::SetString);
    QVERIFY(!writes.empty());
    // The first write names the earlier handle's frequency item, and no write anywhere touches the
    // later handle.
    QCOMPARE(writes.front().address, firstItem);
    QCOMPARE(writes.front().y, firstY);
    for (const ApiCall& c : writes)
        QVERIFY2(!(c.address == secondItem && c.y == secondY), qPrintable(describe(c)));
    QVERIFY(Graph::frequencyFromText(QString::fromStdString(page.api.getString(firstItem, kChannel, firstY)))
            > 1000.0);
}

// Type 1 is a notch on bands 2 and 3 but a shelf on band 4, so band 4 still writes its gain.
// Filters write only their frequency.
void TestChannelEqGraph::dragWritesFrequencyThenGain_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<bool>("notch");     // band set to type 1 first
    QTest::addColumn<int>("frequencyItem");
    QTest::addColumn<bool>("writesGain");
    QTest::newRow("HPF") << int(Graph::kHpf) << false << int(SMD_ChProcInFilterHpfFreq) << false;
    QTest::newRow("LPF") << int(Graph::kLpf) << false << int(SMD_ChProcInFilterLpfFreq) << false;
    QTest::newRow("band 1") << int(Graph::kBand1) << false << int(SMD_ChProcInEqFreq) << true;
    QTest::newRow("band 2 peaking") << int(Graph::kBand2) << false << int(SMD_ChProcInEqFreq) << true;
    QTest::newRow("band 2 notch") << int(Graph::kBand2) << true << int(SMD_ChProcInEqFreq) << false;
    QTest::newRow("band 3 notch") << int(Graph::kBand3) << true << int(SMD_ChProcInEqFreq) << false;
    QTest::newRow("band 4 shelf") << int(Graph::kBand4) << true << int(SMD_ChProcInEqFreq) << true;
}

void TestChannelEqGraph::dragWritesFrequencyThenGain()
{
    QFETCH(int, handle);
    QFETCH(bool, notch);
    QFETCH(int, frequencyItem);
    QFETCH(bool, writesGain);
    EqPage page;
    // This is the band's element, or 0 for a filter. For filters, gainBefore then watches band 1's
    // gain, which their drag must not change.
    const int y = handle >= Graph::kBand1 ? handle - Graph::kBand1 : 0;
    if (notch)
        page.api.setValue(SMD_ChProcInEqType, kChannel, y, 1);
    page.api.calls.clear();
    const std::string gainBefore = page.api.getString(SMD_ChProcInEqGain, kChannel, y);

    // A notch's handle sits on the 0 dB line whatever its gain item holds.
    float f = 0, g = 0;
    QVERIFY(page.graph->handleValue(handle, &f, &g));
    // Band 4 is skipped because its type 1 is a shelf, which keeps its gain.
    if (notch && handle != Graph::kBand4)
        QCOMPARE(g, 0.0f);

    // Grabbed off-centre: the handle keeps that offset to the mouse.
    const QPoint grab(2, -1);
    const QPoint start = page.handlePoint(handle) + grab;
    page.press(start);
    // The press alone picks the handle and shows the closed hand.
    QCOMPARE(page.graph->draggedHandle(), handle);
    QCOMPARE(page.graph->cursor().shape(), Qt::ClosedHandCursor);
    // The move goes left and down, so a lower frequency and, where gain follows, a lower gain.
    const QPoint to = start + QPoint(-14, 20);
    page.move(to);

    const QRect plot = page.graph->plotRect();
    // Expected texts come from the graph's own mapping at the handle's point, the mouse less the
    // grab offset, formatted to six significant digits. They must match the written strings
    // exactly.
    const QString f1 = QString::number(double(page.graph->frequencyAt(plot, to - grab)), 'g', 6);
    const QString g1 = QString::number(double(page.graph->gainAt(plot, to - grab)), 'g', 6);
    std::vector<ApiCall> expected{{ApiCall::SetString, frequencyItem, kChannel, y, 0, f1.toStdString()}};
    if (writesGain)
        expected.push_back({ApiCall::SetString, SMD_ChProcInEqGain, kChannel, y, 0, g1.toStdString()});
    // One move gives exactly one frequency write, followed by at most one gain write.
    QCOMPARE(describe(page.api.callsOf(ApiCall::SetString)), describe(expected));

    page.release(to);
    QCOMPARE(page.graph->draggedHandle(), int(Graph::kNoHandle));
    // A handle that follows in both directions is still under the mouse (as
    // far as the steps allow); one held on the 0 dB line is not.
    QCOMPARE(page.handCursor(), writesGain);
    if (!writesGain)
        QCOMPARE(page.api.getString(SMD_ChProcInEqGain, kChannel, y), gainBefore);

    // Moving on after the release writes nothing more.
    page.api.calls.clear();
    // With the button up, a move only hovers.
    page.move(to + QPoint(20, 0));
    QVERIFY(page.api.callsOf(ApiCall::SetString).empty());
}

void TestChannelEqGraph::focusLossEndsADrag()
{
    EqPage page;
    const QPoint start = page.handlePoint(Graph::kBand2);
    page.press(start);
    // The interactive graph takes focus on the press.
    QVERIFY(page.graph->hasFocus());
    QCOMPARE(page.graph->draggedHandle(), int(Graph::kBand2));

    // Focus moving away ends the drag and drops the graph's own cursor, even with the button still
    // down.
    page.other->setFocus(Qt::OtherFocusReason);
    QVERIFY(!page.graph->hasFocus());
    QCOMPARE(page.graph->draggedHandle(), int(Graph::kNoHandle));
    QVERIFY(!page.graph->testAttribute(Qt::WA_SetCursor));

    page.move(start + QPoint(30, 10));  // the button is still held
    QVERIFY(page.api.callsOf(ApiCall::SetString).empty());
    // The release keeps the next test from starting with the left button held in QTest's mouse
    // state.
    page.release(start + QPoint(30, 10));
}

// A peak Q steps under every curve type. A shelf Q steps only under PRECISE (0), and a notch Q
// steps under SMOOTH and AGGRESSIVE. Filters and empty places step nothing.
void TestChannelEqGraph::wheelStepsTheBandsQ_data()
{
    QTest::addColumn<int>("handle");  // 0: an empty place
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("curve");
    QTest::addColumn<int>("qItem");  // 0: nothing changes
    QTest::addColumn<int>("qY");
    const int peak = SMD_ChProcInEqQPeak, shelf = SMD_ChProcInEqQShelv, notch = SMD_ChProcInEqQNotch;
    QTest::newRow("band 1 peak") << int(Graph::kBand1) << 0 << 1 << peak << 0;
    QTest::newRow("band 1 shelf, PRECISE") << int(Graph::kBand1) << 1 << 0 << shelf << 0;
    QTest::newRow("band 1 shelf, AGGRESSIVE") << int(Graph::kBand1) << 1 << 1 << 0 << 0;
    QTest::newRow("band 1 shelf, LEGACY") << int(Graph::kBand1) << 1 << 3 << 0 << 0;
    QTest::newRow("band 2 peak") << int(Graph::kBand2) << 0 << 2 << peak << 1;
    QTest::newRow("band 2 notch, SMOOTH") << int(Graph::kBand2) << 1 << 2 << notch << 0;
    QTest::newRow("band 3 peak") << int(Graph::kBand3) << 0 << 0 << peak << 2;
    QTest::newRow("band 3 notch, AGGRESSIVE") << int(Graph::kBand3) << 1 << 1 << notch << 1;
    QTest::newRow("band 4 peak") << int(Graph::kBand4) << 0 << 3 << peak << 3;
    QTest::newRow("band 4 shelf, PRECISE") << int(Graph::kBand4) << 1 << 0 << shelf << 1;
    QTest::newRow("band 4 shelf, SMOOTH") << int(Graph::kBand4) << 1 << 2 << 0 << 0;
    QTest::newRow("HPF") << int(Graph::kHpf) << 0 << 0 << 0 << 0;
    QTest::newRow("LPF") << int(Graph::kLpf) << 0 << 0 << 0 << 0;
    QTest::newRow("empty place") << 0 << 0 << 0 << 0 << 0;
}

void TestChannelEqGraph::wheelStepsTheBandsQ()
{
    QFETCH(int, handle);
    QFETCH(int, type);
    QFETCH(int, curve);
    QFETCH(int, qItem);
    QFETCH(int, qY);
    EqPage page;
    if (handle >= Graph::kBand1)
        page.api.setValue(SMD_ChProcInEqType, kChannel, handle - Graph::kBand1, type);
    // Only element 0 holds the curve type, and it applies to all bands.
    page.api.setValue(SMD_ChProcInEqCurveType, kChannel, 0, curve);
    page.api.calls.clear();
    // A place 40 pixels above band 2 serves as the empty place, and hitTest must give 0 there.
    const QPoint at = handle != 0 ? page.handlePoint(handle) : page.handlePoint(Graph::kBand2) + QPoint(0, -40);
    QCOMPARE(page.graph->hitTest(at, nullptr), handle);

    struct Cell {
        int item, y;
    };
    // All eight Q elements are checked, so a step landing on the wrong band or Q kind shows.
    const Cell cells[] = {{SMD_ChProcInEqQPeak, 0},  {SMD_ChProcInEqQPeak, 1},  {SMD_ChProcInEqQPeak, 2},
                          {SMD_ChProcInEqQPeak, 3},  {SMD_ChProcInEqQShelv, 0}, {SMD_ChProcInEqQShelv, 1},
                          {SMD_ChProcInEqQNotch, 0}, {SMD_ChProcInEqQNotch, 1}};
    QList<int> before;
    for (const Cell& c : cells)
        before << page.api.getValue(c.item, kChannel, c.y);

    sendWheel(page.graph, at, 120);
    for (int i = 0; i < 8; ++i) {
        const bool target = cells[i].item == qItem && cells[i].y == qY;
        // Only the expected cell rises, and by exactly one.
        QCOMPARE(page.api.getValue(cells[i].item, kChannel, cells[i].y), before[i] + (target ? 1 : 0));
    }
    // The wheel makes one SetValue when there is a target and none otherwise.
    QCOMPARE(int(page.api.callsOf(ApiCall::SetValue).size()), qItem != 0 ? 1 : 0);

    // And down again.
    sendWheel(page.graph, at, -120);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(page.api.getValue(cells[i].item, kChannel, cells[i].y), before[i]);
}

// A touchpad sends a notch in small parts: they add up to one step per 120
// units; a change of direction drops what was gathered.
void TestChannelEqGraph::touchpadPartsAddUpToSteps()
{
    EqPage page;
    const QPoint at = page.handlePoint(Graph::kBand3);
    // Band 3 is peaking from spreadHandles, so its peak Q element 2 is the one that steps.
    const int start = page.api.getValue(SMD_ChProcInEqQPeak, kChannel, 2);
    auto q = [&] { return page.api.getValue(SMD_ChProcInEqQPeak, kChannel, 2) - start; };

    // Seven parts of 15 make 105, still short of 120.
    for (int i = 0; i < 7; ++i)
        sendWheel(page.graph, at, 15);
    QCOMPARE(q(), 0);
    sendWheel(page.graph, at, 15);  // 120 in all
    QCOMPARE(q(), 1);
    // Sixteen more parts make 240, which is two more steps, 3 in all.
    for (int i = 0; i < 16; ++i)
        sendWheel(page.graph, at, 15);
    QCOMPARE(q(), 3);

    sendWheel(page.graph, at, 100);  // gathered, then dropped by the turn
    QCOMPARE(q(), 3);
    // The turn drops the gathered +100. The -30 and -80 make -110, still no step.
    sendWheel(page.graph, at, -30);
    sendWheel(page.graph, at, -80);
    QCOMPARE(q(), 3);
    sendWheel(page.graph, at, -10);  // -120 since the turn
    QCOMPARE(q(), 2);
    // -360 is three notches at once, so 2 - 3 = -1.
    sendWheel(page.graph, at, -360);  // a fast wheel: three steps at once
    QCOMPARE(q(), -1);
}

void TestChannelEqGraph::stripGraphLeavesTheMouseToItsParent()
{
    RDQ4MemAPI api;
    spreadHandles(api);
    // The strip counts the presses and wheel events that reach it.
    Recorder strip;
    strip.resize(54, 100);
    auto* graph = new Graph(&strip, &api, false, 2);
    graph->setGeometry(0, 20, 54, 45);
    graph->setChannel(kChannel);
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip, kTestWait));
    QCOMPARE(graph->focusPolicy(), Qt::NoFocus);
    // This fits half the width left after the outer margins: (54 - 2×2) / 2 = 25, as (216 - 2×10)
    // / 2 = 98 on the tab.
    QCOMPARE(graph->resolution(), 25);

    const std::string before = api.getString(SMD_ChProcInEqFreq, kChannel, 1);
    for (int handle = Graph::kFirstHandle; handle <= Graph::kLastHandle; ++handle) {
        float f = 0, g = 0;
        graph->handleValue(handle, &f, &g);
        bool found = false;
        const QPoint p = graph->pointAt(graph->plotRect(), f, g, &found);
        QVERIFY(found);
        const QPoint inStrip = graph->mapTo(&strip, p);
        // Presses go through the strip's window, so a graph that ignores them leaves them to the
        // strip.
        QTest::mousePress(strip.windowHandle(), Qt::LeftButton, {}, inStrip);
        QTest::mouseMove(strip.windowHandle(), inStrip + QPoint(-5, 5));
        QTest::mouseRelease(strip.windowHandle(), Qt::LeftButton, {}, inStrip + QPoint(-5, 5));
        // The wheel is sent to the graph itself. Only by passing it on does the strip count it.
        sendWheel(graph, p, 120);
    }
    // Each of the six handles' press and wheel reached the strip once.
    QCOMPARE(strip.presses, 6);
    QCOMPARE(strip.wheels, 6);
    // The drags changed no value, shown here by band 2's frequency.
    QCOMPARE(api.getString(SMD_ChProcInEqFreq, kChannel, 1), before);
    QVERIFY(!graph->testAttribute(Qt::WA_SetCursor));

    // No markers: the same settings drawn interactive show white handles.
    QCOMPARE(opaqueWhitePixels(rendered(*graph)), 0);
    // The same memory and size drawn as a tab graph do show handles.
    Graph tab(nullptr, &api, true, 2);
    tab.resize(54, 45);
    tab.setChannel(kChannel);
    QVERIFY(opaqueWhitePixels(rendered(tab)) > 0);
}

// With both filters off the filter curve (odd columns) is a flat grey line on
// 0 dB; a filter switched on bends it and colours it.
void TestChannelEqGraph::filterCurveFlatAndGreyWhenOff()
{
    RDQ4MemAPI api;
    spreadHandles(api);
    set(api, SMD_ChProcInFilterHpfFreq, 0, "400");
    set(api, SMD_ChProcInFilterLpfFreq, 0, "5000");
    Graph graph(nullptr, &api, false, 10);
    graph.resize(216, 139);
    graph.setChannel(kChannel);
    // 139 less two 10-pixel margins leaves 119 rows, and 10 + 59 = 69 is the 0 dB row.
    const int zeroRow = 10 + 119 / 2;  // 0 dB in a 119-row rectangle
    const int firstColumn = 11;
    // Odd columns 11 through 205 are the 98 filter columns. The EQ curve uses the even ones.
    const int lastColumn = 11 + 2 * (98 - 1);

    struct Case {
        int hpf, lpf;
    };
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{0, 1}}) {
        api.setValue(SMD_ChProcInFilterHpfOn, kChannel, 0, c.hpf);
        api.setValue(SMD_ChProcInFilterLpfOn, kChannel, 0, c.lpf);
        const QImage image = rendered(graph);
        QCOMPARE(graph.resolution(), 98);
        const QColor color = c.hpf || c.lpf ? Graph::filterOnColor() : Graph::filterOffColor();
        int bent = 0;
        for (int x = firstColumn; x <= lastColumn; x += 2) {
            // paintedRows gives a column's top and bottom painted rows. The top must stay on 0 dB,
            // since a filter only cuts.
            const auto rows = paintedRows(image, x);
            QCOMPARE(rows.first, zeroRow);
            if (rows.second != zeroRow)
                ++bent;
            QVERIFY2(colorsNear(image.pixelColor(x, zeroRow), color), qPrintable(QString::number(x)));
        }
        const QString tag = QStringLiteral("hpf %1 lpf %2").arg(c.hpf).arg(c.lpf);
        // An active filter must bend more than five columns, and with both off none may bend.
        QVERIFY2(c.hpf || c.lpf ? bent > 5 : bent == 0, qPrintable(tag));
        // Which end bends: the low end for the high-pass, the high end for the low-pass.
        if (c.hpf)
            QVERIFY2(paintedRows(image, firstColumn).second > zeroRow + 10, qPrintable(tag));
        if (c.lpf)
            QVERIFY2(paintedRows(image, lastColumn).second > zeroRow + 10, qPrintable(tag));
    }
}

// A notch band is drawn at -90 dB, so its bar reaches the bottom edge even
// when its gain item holds a boost; as a peaking band the same gain rises.
void TestChannelEqGraph::notchDrawnDeepWhateverItsGain()
{
    RDQ4MemAPI api;
    spreadHandles(api);
    // All bands are flat except band 2, which is set to +10 dB at 1 kHz so its shape stands alone.
    for (int band = 0; band < 4; ++band)
        set(api, SMD_ChProcInEqGain, band, "0");
    set(api, SMD_ChProcInEqGain, 1, "10");
    set(api, SMD_ChProcInEqFreq, 1, "1000");
    Graph graph(nullptr, &api, false, 10);
    graph.resize(216, 139);
    graph.setChannel(kChannel);
    const int zeroRow = 10 + 119 / 2;
    // 10 + 119 - 1 = 128 is the last row of the plot.
    const int bottomRow = 10 + 119 - 1;

    // Notch first, then the same band and gain as peaking.
    for (int type : {1, 0}) {
        api.setValue(SMD_ChProcInEqType, kChannel, 1, type);
        const QImage image = rendered(graph);
        int highest = zeroRow, lowest = zeroRow;
        // Even columns 10 through 204 are the 98 EQ columns.
        for (int x = 10; x <= 10 + 2 * 97; x += 2) {  // the EQ curve's columns
            const auto rows = paintedRows(image, x);
            highest = std::min(highest, rows.first);
            lowest = std::max(lowest, rows.second);
        }
        // As a notch, nothing rises above 0 dB despite the +10 gain, and the bar reaches the
        // bottom row.
        if (type == 1) {
            QCOMPARE(highest, zeroRow);
            QCOMPARE(lowest, bottomRow);
        } else {
            QCOMPARE(lowest, zeroRow);
            // A quarter of 119 rows is about 30, so the rise must be at least 25 rows.
            QVERIFY(highest <= zeroRow - 25);  // +10 dB is a quarter of the height
        }
    }
}

void TestChannelEqGraph::workerChangeRepaintsOnTheGuiThread()
{
    FakeMemAPI api;
    defineChannelItems(api);
    CountingGraph graph(nullptr, &api, true, 10);
    // Channel 4 is registered before showing, so the write below reaches a watched item.
    graph.setChannel(4);
    graph.resize(216, 139);
    showSettled(graph);
    // Counters are reset so only what the write below causes is counted.
    api.resetCounters();

    // Band 3's gain (element 2) on channel 4 is among the graph's registered items, so the write
    // must bring a repaint on the GUI thread.
    expectRepaintOnGuiThread(graph, [&] { api.deviceWrite(SMD_ChProcInEqGain, 4, 2, 9); });
    // The graph must not read the memory from the writing thread.
    QCOMPARE(api.offThreadReads(), 0);
}

QTEST_MAIN(TestChannelEqGraph)
#include "tst_ChannelEqGraph.moc"
