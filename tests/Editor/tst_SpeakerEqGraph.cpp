// The speaker EQ graph: its 30 registrations per output, the hit rule as a
// pure function and over the values read (kilohertz texts, notches on the
// 0 dB line, bands off the axis, texts that do not parse), drags writing
// frequency and gain texts with the grab offset kept and the ends of the axes
// outside the plot, the wheel on each band type in notches and touchpad parts,
// the thumbnail leaving the mouse to its parent, the override cursor stack,
// the resolution rule and the curves as pixels.
//
// The same program runs a second time under a comma-decimal locale (the
// environment says so), where every text it parses or writes must still use
// a decimal point.
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QWindow>
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>

#include "ChannelTestSupport.h"
#include "GraphTestSupport.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "TestWaits.h"
#include "Views/SpeakerManagementEqualizerGraphWidget.h"

using Graph = SpeakerManagementEqualizerGraphWidget;

namespace {

constexpr int kOutput = 3;
constexpr int kHidden = -1000;  // a handle point that is not shown

// The real parameter API, logging registrations and writes, with value texts
// replaced where a test needs a text the API never makes.
class ScriptedApi : public CallLog<RDQ4MemAPI> {
public:
    std::map<std::tuple<int, int, int>, std::string> texts;

    std::string getString(int address, int x, int y, bool* ok = nullptr) override
    {
        const auto it = texts.find({address, x, y});
        if (it != texts.end()) {
            if (ok != nullptr)
                *ok = true;
            return it->second;
        }
        return CallLog<RDQ4MemAPI>::getString(address, x, y, ok);
    }
};

void set(IMemAPI& api, int item, int y, const char* text)
{
    QVERIFY2(api.setString(item, kOutput, y, text), text);
}

// Bands at 50 Hz, 200 Hz, 800 Hz, 1.25 kHz, 5 kHz and 10 kHz with gains +6,
// -6, +3, -3, +9, -9, all peaking.
void spreadBands(IMemAPI& api)
{
    const char* frequencies[] = {"50", "200", "800", "1250", "5000", "10000"};
    const char* gains[] = {"6", "-6", "3", "-3", "9", "-9"};
    for (int y = 0; y < 6; ++y) {
        api.setValue(SMD_SpProcMtrxOutEqType, kOutput, y, 0);
        set(api, SMD_SpProcMtrxOutEqFreq, y, frequencies[y]);
        set(api, SMD_SpProcMtrxOutEqGain, y, gains[y]);
    }
}

// All bands flat (gain 0, peaking), so one band can be looked at alone.
void flatBands(IMemAPI& api)
{
    for (int y = 0; y < 6; ++y) {
        api.setValue(SMD_SpProcMtrxOutEqType, kOutput, y, 0);
        set(api, SMD_SpProcMtrxOutEqGain, y, "0");
    }
}

// The popup's graph: interactive, half resolution, margin 10, 807 wide, in a
// window with room around it and a field to take the focus.
struct Popup {
    ScriptedApi api;
    QWidget window;
    Graph* graph = nullptr;
    QLineEdit* other = nullptr;

    Popup()
    {
        spreadBands(api);
        window.resize(1000, 500);
        graph = new Graph(&window, &api, true, true, 10);
        graph->setGeometry(80, 80, 807, 300);
        graph->setOutput(kOutput);
        other = new QLineEdit(&window);
        other->setGeometry(80, 440, 100, 20);
        window.show();
        // Offscreen has no window manager to activate the window.
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window, kTestWait))
            qFatal("window not active");
        api.calls.clear();
    }

    QRect plot() const { return graph->plotRect(); }
    QPoint handle(int band) const
    {
        const Graph::Handles h = graph->handles(plot());
        if (!h[size_t(band - 1)].shown)
            qFatal("band %d has no handle", band);
        return h[size_t(band - 1)].point;
    }
    QPoint at(float frequency, float gain) const
    {
        bool found = false;
        const QPoint p = graph->pointAt(plot(), frequency, gain, &found);
        if (!found)
            qFatal("no point for %g Hz", double(frequency));
        return p;
    }
    QPoint inWindow(const QPoint& p) const { return graph->mapTo(&window, p); }
    void press(const QPoint& p) { QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, inWindow(p)); }
    void move(const QPoint& p) { QTest::mouseMove(window.windowHandle(), inWindow(p)); }
    void release(const QPoint& p) { QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, inWindow(p)); }
    // An empty place of the plot: high above every handle.
    QPoint empty() const { return QPoint(plot().center().x(), plot().top() + 3); }
};

bool whiteNear(const QImage& image, const QPoint& p)
{
    for (int y = p.y() - 2; y <= p.y() + 1; ++y)
        for (int x = p.x() - 2; x <= p.x() + 1; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() == 255 && c.red() > 200 && c.green() > 200 && c.blue() > 200)
                return true;
        }
    return false;
}

Qt::CursorShape topCursor()
{
    const QCursor* c = QApplication::overrideCursor();
    return c != nullptr ? c->shape() : Qt::BlankCursor;
}

using Cells = QList<QPair<int, int>>;

// Every Q cell of the output: SMD_SpProcMtrxOutEqQPeak y 0..5, 143 y 0..1, 144
// y 0..3.
Cells qCells()
{
    Cells cells;
    for (int y = 0; y < 6; ++y)
        cells << qMakePair(int(SMD_SpProcMtrxOutEqQPeak), y);
    for (int y = 0; y < 2; ++y)
        cells << qMakePair(int(SMD_SpProcMtrxOutEqQShelv), y);
    for (int y = 0; y < 4; ++y)
        cells << qMakePair(int(SMD_SpProcMtrxOutEqQNotch), y);
    return cells;
}

}  // namespace

Q_DECLARE_METATYPE(QVector<QPoint>)

class TestSpeakerEqGraph : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void registrationsFollowTheOutput();
    void valueTexts_data();
    void valueTexts();

    void nearestHandle_data();
    void nearestHandle();
    void hitTestReadsTheBands_data();
    void hitTestReadsTheBands();

    void dragWritesTexts_data();
    void dragWritesTexts();
    void focusLossEndsADrag();

    void wheelStepsTheQ_data();
    void wheelStepsTheQ();
    void thumbnailLeavesTheMouseToItsParent();

    void overrideCursorStackKeepsItsDepth();

    void resolutionRule_data();
    void resolutionRule();
    void curvesAsPixels();
    void halfResolutionPaintsEveryOtherColumn();
};

void TestSpeakerEqGraph::initTestCase()
{
    // The second run asks for a comma-decimal locale: make sure it is in force
    // (the application object took it from the environment).
    if (qEnvironmentVariableIsSet("RDQ4_EXPECT_COMMA_LOCALE")) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.1f", 12.0);
        QVERIFY2(std::strcmp(buffer, "12,0") == 0,
                 "the comma-decimal locale is not in force (LOCPATH, LC_ALL=de_DE.UTF-8)");
    }
}

void TestSpeakerEqGraph::registrationsFollowTheOutput()
{
    auto cells = [](ApiCall::Kind kind, int x) {
        const std::pair<int, int> order[] = {
            {140, 0}, {141, 0}, {142, 0}, {143, 0}, {145, 0}, {140, 1}, {141, 1}, {142, 1}, {144, 0}, {145, 1},
            {140, 2}, {141, 2}, {142, 2}, {144, 1}, {145, 2}, {140, 3}, {141, 3}, {142, 3}, {144, 2}, {145, 3},
            {140, 4}, {141, 4}, {142, 4}, {144, 3}, {145, 4}, {140, 5}, {141, 5}, {142, 5}, {143, 1}, {145, 5},
        };
        std::vector<ApiCall> out;
        for (const auto& [item, y] : order)
            out.push_back({kind, item, x, y});
        return out;
    };
    auto both = [&](int from, int to) {
        auto list = cells(ApiCall::Remove, from);
        const auto added = cells(ApiCall::Add, to);
        list.insert(list.end(), added.begin(), added.end());
        return list;
    };

    CallLog<FakeMemAPI> api;
    auto* graph = new Graph(nullptr, &api, false, false, 1);
    QCOMPARE(describe(api.calls), describe(cells(ApiCall::Add, 0)));

    api.calls.clear();
    graph->setOutput(5);
    QCOMPARE(describe(api.calls), describe(both(0, 5)));
    QCOMPARE(api.registrationCount(graph), 30);

    api.calls.clear();
    graph->setOutput(5);  // the same output: registered afresh, not twice
    QCOMPARE(describe(api.calls), describe(both(5, 5)));
    QCOMPARE(api.registrationCount(graph), 30);

    api.calls.clear();
    graph->setOutput(-1);
    QCOMPARE(describe(api.calls), describe(cells(ApiCall::Remove, 5)));
    QCOMPARE(api.registrationCount(), 0);
    api.calls.clear();
    graph->setOutput(-1);
    QVERIFY(api.calls.empty());

    graph->setOutput(31);
    api.calls.clear();
    delete graph;
    QCOMPARE(describe(api.calls), describe(cells(ApiCall::Remove, 31)));
    QCOMPARE(api.registrationCount(), 0);
}

void TestSpeakerEqGraph::valueTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("hertz");
    QTest::addColumn<double>("number");
    QTest::newRow("hertz") << "800.0" << 800.0 << 800.0;
    QTest::newRow("two decimals of kilohertz") << "1.25k" << 1250.0 << 0.0;
    QTest::newRow("one decimal of kilohertz") << "12.2k" << 12200.0 << 0.0;
    QTest::newRow("upper-case K is no suffix") << "20.0K" << 0.0 << 0.0;
    QTest::newRow("negative gain") << "-3.5" << -3.5 << -3.5;
    QTest::newRow("decimal comma does not parse") << "1,25" << 0.0 << 0.0;
    QTest::newRow("empty") << "" << 0.0 << 0.0;
    QTest::newRow("nonsense") << "abc" << 0.0 << 0.0;
}

void TestSpeakerEqGraph::valueTexts()
{
    QFETCH(QString, text);
    QFETCH(double, hertz);
    QFETCH(double, number);
    QCOMPARE(Graph::frequencyFromText(text), hertz);
    QCOMPARE(Graph::numberFromText(text), number);
}

void TestSpeakerEqGraph::nearestHandle_data()
{
    QTest::addColumn<QVector<QPoint>>("handles");  // bands 1..6; x kHidden: not shown
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("band");
    QTest::addColumn<QPoint>("offset");  // (99, 99): left as it was
    const QPoint h(kHidden, kHidden);
    const QVector<QPoint> spread{{100, 100}, {200, 100}, h, {300, 150}, {300, 150}, {400, 50}};
    QTest::newRow("on band 1") << spread << QPoint(100, 100) << 1 << QPoint(0, 0);
    QTest::newRow("6 right") << spread << QPoint(106, 100) << 1 << QPoint(6, 0);
    QTest::newRow("6 up") << spread << QPoint(400, 44) << 6 << QPoint(0, -6);
    QTest::newRow("3 left, 3 down") << spread << QPoint(97, 103) << 1 << QPoint(-3, 3);
    QTest::newRow("7 right misses") << spread << QPoint(107, 100) << 0 << QPoint(99, 99);
    QTest::newRow("4 right, 3 up misses") << spread << QPoint(204, 97) << 0 << QPoint(99, 99);
    QTest::newRow("two handles on one point: the lower band") << spread << QPoint(301, 150) << 4 << QPoint(1, 0);
    QTest::newRow("equally near two handles: the lower band")
        << QVector<QPoint>{h, {100, 100}, {104, 100}, h, h, h} << QPoint(102, 100) << 2 << QPoint(2, 0);
    QTest::newRow("the nearer later band wins")
        << QVector<QPoint>{{100, 100}, {105, 100}, h, h, h, h} << QPoint(104, 100) << 2 << QPoint(-1, 0);
    QTest::newRow("a handle not shown is never hit")
        << QVector<QPoint>{h, h, h, h, h, h} << QPoint(kHidden, kHidden) << 0 << QPoint(99, 99);
}

void TestSpeakerEqGraph::nearestHandle()
{
    QFETCH(QVector<QPoint>, handles);
    QFETCH(QPoint, pointer);
    QFETCH(int, band);
    QFETCH(QPoint, offset);
    Graph::Handles list{};
    for (int i = 0; i < 6; ++i) {
        list[size_t(i)].shown = handles[i].x() != kHidden;
        list[size_t(i)].point = handles[i];
    }
    QPoint got(99, 99);
    QCOMPARE(Graph::nearestHandle(list, pointer, &got), band);
    QCOMPARE(got, offset);
    QCOMPARE(Graph::nearestHandle(list, pointer, nullptr), band);
}

void TestSpeakerEqGraph::hitTestReadsTheBands_data()
{
    QTest::addColumn<int>("setup");
    QTest::addColumn<double>("frequency");  // where the pointer is
    QTest::addColumn<double>("gain");
    QTest::addColumn<int>("band");
    // 0 the spread bands; 1 band 3 a notch; 2 band 1 a shelf; 3 band 6 above
    // the axis; 4 band 5's frequency text unreadable.
    QTest::newRow("a kilohertz text") << 0 << 1250.0 << -3.0 << 4;
    QTest::newRow("ten kilohertz") << 0 << 10000.0 << -9.0 << 6;
    QTest::newRow("a notch sits on the 0 dB line") << 1 << 800.0 << 0.0 << 3;
    QTest::newRow("not at its gain") << 1 << 800.0 << 3.0 << 0;
    QTest::newRow("a peak sits at its gain") << 0 << 800.0 << 3.0 << 3;
    QTest::newRow("a shelf keeps its gain") << 2 << 50.0 << 6.0 << 1;
    QTest::newRow("a band above the last grid frequency") << 3 << 20000.0 << -9.0 << 0;
    QTest::newRow("an unreadable frequency is 0 Hz") << 4 << 20.0 << 9.0 << 5;
}

void TestSpeakerEqGraph::hitTestReadsTheBands()
{
    QFETCH(int, setup);
    QFETCH(double, frequency);
    QFETCH(double, gain);
    QFETCH(int, band);
    Popup popup;
    switch (setup) {
    case 1: popup.api.setValue(SMD_SpProcMtrxOutEqType, kOutput, 2, 1); break;
    case 2: popup.api.setValue(SMD_SpProcMtrxOutEqType, kOutput, 0, 1); break;
    case 3: popup.api.texts[{SMD_SpProcMtrxOutEqFreq, kOutput, 5}] = "21.0k"; break;
    case 4: popup.api.texts[{SMD_SpProcMtrxOutEqFreq, kOutput, 4}] = "abc"; break;
    default: break;
    }
    const QPoint pointer = popup.at(float(frequency), float(gain));
    QPoint offset(99, 99);
    QCOMPARE(popup.graph->hitTest(pointer + QPoint(1, -2), &offset), band);
    QCOMPARE(offset, band != 0 ? QPoint(1, -2) : QPoint(99, 99));
    if (setup == 3)
        QVERIFY(!popup.graph->handles(popup.plot())[5].shown);
}

void TestSpeakerEqGraph::dragWritesTexts_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVector<QPoint>>("path");  // graph coordinates
    // Per move the texts expected; an empty one: the axis value at the
    // pointer minus the grab offset.
    QTest::addColumn<QStringList>("frequencies");
    QTest::addColumn<QStringList>("gains");  // empty list: no gain written at all

    QTest::newRow("band 1 peak inside the plot")
        << 1 << 0 << QVector<QPoint>{{300, 120}, {320, 160}} << QStringList{"", ""} << QStringList{"", ""};
    QTest::newRow("band 1 shelf to above the top left corner")
        << 1 << 1 << QVector<QPoint>{{200, 100}, {3, -30}} << QStringList{"", "20"} << QStringList{"", "20"};
    QTest::newRow("band 3 notch: frequency only")
        << 3 << 1 << QVector<QPoint>{{500, 40}, {500, 280}} << QStringList{"", ""} << QStringList{};
    QTest::newRow("band 6 shelf past the right and the bottom")
        << 6 << 1 << QVector<QPoint>{{850, 330}} << QStringList{"20000"} << QStringList{"-20"};
    QTest::newRow("band 2 peak past the left and the bottom")
        << 2 << 0 << QVector<QPoint>{{4, 295}} << QStringList{"20"} << QStringList{"-20"};
    QTest::newRow("band 5 notch past the left")
        << 5 << 1 << QVector<QPoint>{{0, 150}, {600, -20}} << QStringList{"20", ""} << QStringList{};
}

void TestSpeakerEqGraph::dragWritesTexts()
{
    QFETCH(int, band);
    QFETCH(int, type);
    QFETCH(QVector<QPoint>, path);
    QFETCH(QStringList, frequencies);
    QFETCH(QStringList, gains);
    Popup popup;
    const int y = band - 1;
    popup.api.setValue(SMD_SpProcMtrxOutEqType, kOutput, y, type);
    const std::string gainBefore = popup.api.getString(SMD_SpProcMtrxOutEqGain, kOutput, y);

    // Grabbed off-centre: the offset holds for the whole drag, although the
    // handle moves under the pointer after the first write.
    const QPoint grab(2, -1);
    popup.press(popup.handle(band) + grab);
    QCOMPARE(popup.graph->dragBand(), band);
    QCOMPARE(popup.graph->grabOffset(), grab);
    popup.api.calls.clear();

    std::vector<ApiCall> expected;
    const QRect plot = popup.plot();
    for (int i = 0; i < path.size(); ++i) {
        popup.move(path[i]);
        const QPoint p = path[i] - grab;
        QString f = frequencies[i];
        if (f.isEmpty())
            f = QString::number(double(popup.graph->frequencyAt(plot, p)), 'g', 6);
        expected.push_back({ApiCall::SetString, SMD_SpProcMtrxOutEqFreq, kOutput, y, 0, f.toStdString()});
        if (!gains.isEmpty()) {
            QString g = gains[i];
            if (g.isEmpty())
                g = QString::number(double(popup.graph->gainAt(plot, p)), 'g', 6);
            expected.push_back({ApiCall::SetString, SMD_SpProcMtrxOutEqGain, kOutput, y, 0, g.toStdString()});
        }
    }
    QCOMPARE(describe(popup.api.callsOf(ApiCall::SetString)), describe(expected));
    // The API took the last frequency text (to its nearest step): a text it
    // could not read would have left the band where it was.
    const double written = QString::fromStdString(expected[expected.size() - (gains.isEmpty() ? 1 : 2)].text).toDouble();
    const double stored =
        Graph::frequencyFromText(QString::fromStdString(popup.api.getString(SMD_SpProcMtrxOutEqFreq, kOutput, y)));
    QVERIFY2(qAbs(stored / written - 1.0) < 0.05, qPrintable(QStringLiteral("%1 %2").arg(written).arg(stored)));
    if (gains.isEmpty())
        QCOMPARE(popup.api.getString(SMD_SpProcMtrxOutEqGain, kOutput, y), gainBefore);

    popup.release(path.back());
    QCOMPARE(popup.graph->dragBand(), 0);
    popup.api.calls.clear();
    popup.move(path.back() + QPoint(5, 5));
    QVERIFY(popup.api.callsOf(ApiCall::SetString).empty());
}

void TestSpeakerEqGraph::focusLossEndsADrag()
{
    Popup popup;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QPoint start = popup.handle(2);
    popup.press(start);
    QVERIFY(popup.graph->hasFocus());
    QCOMPARE(popup.graph->dragBand(), 2);
    QCOMPARE(topCursor(), Qt::ClosedHandCursor);

    popup.other->setFocus(Qt::OtherFocusReason);
    QCOMPARE(popup.graph->dragBand(), 0);
    QCOMPARE(topCursor(), Qt::WaitCursor);
    popup.move(start + QPoint(30, 10));  // the button is still held
    QVERIFY(popup.api.callsOf(ApiCall::SetString).empty());
    popup.release(start + QPoint(30, 10));
    QApplication::restoreOverrideCursor();
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestSpeakerEqGraph::wheelStepsTheQ_data()
{
    QTest::addColumn<int>("band");   // the band pointed at (or dragged)
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("where");  // 0 on the handle, 1 an empty place, 2 away from it while dragging it
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<int>("qItem");  // 0: no Q changes
    QTest::addColumn<int>("qY");
    QTest::addColumn<int>("change");

    const int peak = SMD_SpProcMtrxOutEqQPeak, shelf = SMD_SpProcMtrxOutEqQShelv, notch = SMD_SpProcMtrxOutEqQNotch;
    QTest::newRow("band 1 peak, one notch up") << 1 << 0 << 0 << QList<int>{120} << peak << 0 << 1;
    QTest::newRow("band 1 shelf, one notch down") << 1 << 1 << 0 << QList<int>{-120} << shelf << 0 << -1;
    QTest::newRow("band 6 peak") << 6 << 0 << 0 << QList<int>{-120} << peak << 5 << -1;
    QTest::newRow("band 6 shelf") << 6 << 1 << 0 << QList<int>{120} << shelf << 1 << 1;
    QTest::newRow("band 2 notch") << 2 << 1 << 0 << QList<int>{120} << notch << 0 << 1;
    QTest::newRow("band 5 notch") << 5 << 1 << 0 << QList<int>{120, 120} << notch << 3 << 2;
    QTest::newRow("band 4 peak, half a notch") << 4 << 0 << 0 << QList<int>{60} << peak << 3 << 0;
    QTest::newRow("band 4 peak, two halves") << 4 << 0 << 0 << QList<int>{60, 60} << peak << 3 << 1;
    QTest::newRow("band 3 touchpad, eight parts of 15")
        << 3 << 0 << 0 << QList<int>{15, 15, 15, 15, 15, 15, 15, 15} << peak << 2 << 1;
    QTest::newRow("band 3 turning drops what was gathered")
        << 3 << 0 << 0 << QList<int>{100, -60, -60} << peak << 2 << -1;
    QTest::newRow("a fast wheel: three notches at once") << 3 << 0 << 0 << QList<int>{360} << peak << 2 << 3;
    QTest::newRow("an empty place") << 3 << 0 << 1 << QList<int>{120} << 0 << 0 << 0;
    QTest::newRow("band 2 while dragged, pointer elsewhere") << 2 << 0 << 2 << QList<int>{120} << peak << 1 << 1;
}

void TestSpeakerEqGraph::wheelStepsTheQ()
{
    QFETCH(int, band);
    QFETCH(int, type);
    QFETCH(int, where);
    QFETCH(QList<int>, deltas);
    QFETCH(int, qItem);
    QFETCH(int, qY);
    QFETCH(int, change);
    Popup popup;
    popup.api.setValue(SMD_SpProcMtrxOutEqType, kOutput, band - 1, type);
    QPoint at = popup.handle(band);
    if (where == 1) {
        at = popup.empty();
        QCOMPARE(popup.graph->hitTest(at, nullptr), 0);
    } else if (where == 2) {
        popup.press(at);
        at = popup.empty();
        popup.move(at);
        QCOMPARE(popup.graph->dragBand(), band);
    }
    QList<int> before;
    for (const auto& c : qCells())
        before << popup.api.getValue(c.first, kOutput, c.second);
    popup.api.calls.clear();

    for (int delta : deltas)
        sendWheel(popup.graph, at, delta);
    const Cells cells = qCells();
    for (int i = 0; i < cells.size(); ++i) {
        const bool target = cells[i].first == qItem && cells[i].second == qY;
        QCOMPARE(popup.api.getValue(cells[i].first, kOutput, cells[i].second), before[i] + (target ? change : 0));
    }
    for (const ApiCall& c : popup.api.callsOf(ApiCall::SetValue)) {
        QCOMPARE(c.address, qItem);
        QCOMPARE(c.y, qY);
    }
    if (where == 2)
        popup.release(at);
}

void TestSpeakerEqGraph::thumbnailLeavesTheMouseToItsParent()
{
    ScriptedApi api;
    spreadBands(api);
    Recorder parent;
    parent.resize(400, 200);
    auto* thumbnail = new Graph(&parent, &api, false, false, 1);
    thumbnail->setGeometry(0, 0, 40, 16);
    thumbnail->setOutput(kOutput);
    auto* popup = new Graph(&parent, &api, true, true, 10);
    popup->setGeometry(0, 20, 300, 150);
    popup->setOutput(kOutput);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent, kTestWait));
    QCOMPARE(thumbnail->focusPolicy(), Qt::NoFocus);
    QVERIFY(!thumbnail->hasMouseTracking());
    QCOMPARE(popup->focusPolicy(), Qt::ClickFocus);
    QVERIFY(popup->hasMouseTracking());
    api.calls.clear();

    // The thumbnail hands every press and wheel to its parent, over a handle too.
    const QPoint handle = thumbnail->handles(thumbnail->plotRect())[2].point;
    QCOMPARE(thumbnail->hitTest(handle, nullptr), 3);
    QTest::mousePress(parent.windowHandle(), Qt::LeftButton, {}, thumbnail->mapTo(&parent, handle));
    QTest::mouseRelease(parent.windowHandle(), Qt::LeftButton, {}, thumbnail->mapTo(&parent, handle));
    sendWheel(thumbnail, handle, 120);
    QCOMPARE(parent.presses, 1);
    QCOMPARE(parent.wheels, 1);
    QCOMPARE(thumbnail->dragBand(), 0);

    // The interactive graph keeps the wheel even over an empty place.
    sendWheel(popup, QPoint(150, 12), 120);
    QCOMPARE(parent.wheels, 1);
    QVERIFY(api.callsOf(ApiCall::SetValue).empty());
    QVERIFY(api.callsOf(ApiCall::SetString).empty());
}

// Another's wait cursor stays on the stack, one level deep, through hover,
// hover elsewhere, leaving, a drag, hiding and destruction; 32 thumbnails
// built and destroyed touch nothing.
void TestSpeakerEqGraph::overrideCursorStackKeepsItsDepth()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        Popup popup;
        popup.move(popup.empty());
        QCOMPARE(topCursor(), Qt::WaitCursor);
        popup.move(popup.handle(3));
        QCOMPARE(topCursor(), Qt::PointingHandCursor);
        popup.move(popup.handle(4) + QPoint(2, 2));
        QCOMPARE(topCursor(), Qt::PointingHandCursor);
        popup.move(popup.empty());
        QCOMPARE(topCursor(), Qt::WaitCursor);

        // Straight from a handle out of the graph: only the leave event comes.
        popup.move(popup.handle(3));
        QCOMPARE(topCursor(), Qt::PointingHandCursor);
        QTest::mouseMove(popup.window.windowHandle(), QPoint(20, 20));
        QCOMPARE(topCursor(), Qt::WaitCursor);

        // A drag: closed hand while held, also outside the graph.
        popup.move(popup.handle(1));
        popup.press(popup.handle(1));
        QCOMPARE(topCursor(), Qt::ClosedHandCursor);
        popup.move(QPoint(-40, 100));
        QCOMPARE(topCursor(), Qt::ClosedHandCursor);
        popup.release(QPoint(-40, 100));
        QCOMPARE(topCursor(), Qt::WaitCursor);
        QVERIFY(!popup.graph->hasPushedCursor());

        popup.move(popup.handle(5));
        QCOMPARE(topCursor(), Qt::PointingHandCursor);
        popup.graph->hide();
        QCOMPARE(topCursor(), Qt::WaitCursor);
        popup.graph->show();

        popup.move(popup.handle(6));
        QCOMPARE(topCursor(), Qt::PointingHandCursor);
        delete popup.graph;
        QCOMPARE(topCursor(), Qt::WaitCursor);
    }
    {
        ScriptedApi api;
        QWidget rows;
        for (int i = 0; i < 32; ++i)
            (new Graph(&rows, &api, false, false, 1))->setOutput(i);
    }
    QCOMPARE(topCursor(), Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestSpeakerEqGraph::resolutionRule_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("margin");
    QTest::addColumn<bool>("half");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("spacing");
    QTest::newRow("thumbnail, one point per pixel") << 40 << 1 << false << 38 << 1;
    QTest::newRow("popup, every other pixel") << 807 << 10 << true << 394 << 2;
    QTest::newRow("even plot width") << 808 << 10 << true << 394 << 2;
    QTest::newRow("one pixel wider") << 809 << 10 << true << 395 << 2;
    QTest::newRow("full resolution, wide") << 807 << 10 << false << 787 << 1;
}

void TestSpeakerEqGraph::resolutionRule()
{
    QFETCH(int, width);
    QFETCH(int, margin);
    QFETCH(bool, half);
    QFETCH(int, points);
    QFETCH(int, spacing);
    ScriptedApi api;
    Graph graph(nullptr, &api, half, false, margin);
    graph.resize(width + 10, 60);
    graph.show();
    QVERIFY(QTest::qWaitForWindowExposed(&graph, kTestWait));
    graph.resize(width, 60);
    QCOMPARE(graph.resolution(), points);
    const QRect plot = graph.plotRect();
    QCOMPARE(graph.pointSpacing(plot), spacing);
    // The points span the plot: the last frequency lies on its last column
    // or the one before.
    bool found = false;
    const QPoint last = graph.pointAt(plot, 20000.0f, 0.0f, &found);
    QVERIFY(found);
    QVERIFY2(last.x() <= plot.right() && last.x() >= plot.right() - 1, qPrintable(QString::number(last.x())));
}

// A small full-resolution graph (plot 100 x 40 pixels, 0 dB on row 21, +10 dB
// on row 11) with one band at a time.
void TestSpeakerEqGraph::curvesAsPixels()
{
    ScriptedApi api;
    flatBands(api);
    set(api, SMD_SpProcMtrxOutEqFreq, 2, "1000");
    set(api, SMD_SpProcMtrxOutEqGain, 2, "10");
    Graph graph(nullptr, &api, false, false, 1);
    graph.resize(102, 42);
    graph.setOutput(kOutput);
    Graph handles(nullptr, &api, false, true, 1);
    handles.resize(102, 42);
    handles.setOutput(kOutput);
    const int zeroRow = 21, peakRow = 11, bottomRow = 40;

    // Peaking: the bar at the first point at or above 1 kHz reaches +10 dB,
    // the ends stay on the 0 dB line, in the thumbnail's blue.
    QImage image = rendered(graph);
    QCOMPARE(graph.resolution(), 100);
    int peakColumn = -1;
    for (int i = 0; i < graph.frequencies().size(); ++i)
        if (graph.frequencies()[i] >= 1000.0) {
            peakColumn = 1 + i;
            break;
        }
    QCOMPARE(paintedRows(image, peakColumn), qMakePair(peakRow, zeroRow));
    for (int x : {1, 100}) {
        // A hair above 0 dB shows one row up.
        const auto rows = paintedRows(image, x);
        QVERIFY2(rows.first >= zeroRow - 1 && rows.second == zeroRow, qPrintable(QString::number(x)));
    }
    QVERIFY(colorsNear(image.pixelColor(1, zeroRow), Graph::curveColor()));
    QCOMPARE(paintedRows(image, 0), qMakePair(-1, -1));    // the margin stays empty
    QCOMPARE(paintedRows(image, 101), qMakePair(-1, -1));
    QVERIFY(!whiteNear(image, QPoint(peakColumn, peakRow)));  // no handles on a thumbnail
    QVERIFY(whiteNear(rendered(handles), QPoint(peakColumn, peakRow)));

    // Highlighted: the same curve, light grey and opaque.
    graph.enterHighlight();
    image = rendered(graph);
    QCOMPARE(paintedRows(image, peakColumn), qMakePair(peakRow, zeroRow));
    QVERIFY(colorsNear(image.pixelColor(1, zeroRow), Graph::highlightColor()));
    graph.leaveHighlight();
    QVERIFY(colorsNear(rendered(graph).pixelColor(1, zeroRow), Graph::curveColor()));

    // A notch on the same band: a cut to the bottom whatever its gain item
    // holds, nothing above the 0 dB line; its handle on the 0 dB line.
    api.setValue(SMD_SpProcMtrxOutEqType, kOutput, 2, 1);
    image = rendered(graph);
    QCOMPARE(paintedRows(image, peakColumn), qMakePair(zeroRow, bottomRow));
    for (int x = 1; x <= 100; ++x)
        QVERIFY2(paintedRows(image, x).first >= zeroRow, qPrintable(QString::number(x)));
    const QImage notchHandles = rendered(handles);
    QVERIFY(whiteNear(notchHandles, QPoint(peakColumn, zeroRow)));
    QVERIFY(!whiteNear(notchHandles, QPoint(peakColumn, peakRow)));

    // A low shelf on band 1 (the notch band flat again): the low end raised
    // by its gain, the high end on the 0 dB line.
    api.setValue(SMD_SpProcMtrxOutEqType, kOutput, 2, 0);
    set(api, SMD_SpProcMtrxOutEqGain, 2, "0");
    api.setValue(SMD_SpProcMtrxOutEqType, kOutput, 0, 1);
    set(api, SMD_SpProcMtrxOutEqFreq, 0, "200");
    set(api, SMD_SpProcMtrxOutEqGain, 0, "10");
    image = rendered(graph);
    const int lowTop = paintedRows(image, 1).first;
    QVERIFY2(lowTop >= peakRow - 1 && lowTop <= peakRow + 1, qPrintable(QString::number(lowTop)));
    QCOMPARE(paintedRows(image, 100), qMakePair(zeroRow, zeroRow));
    // As a peak the same band leaves 20 Hz nearly flat.
    api.setValue(SMD_SpProcMtrxOutEqType, kOutput, 0, 0);
    QVERIFY(paintedRows(rendered(graph), 1).first > peakRow + 3);
}

void TestSpeakerEqGraph::halfResolutionPaintsEveryOtherColumn()
{
    ScriptedApi api;
    spreadBands(api);
    Graph graph(nullptr, &api, true, false, 10);
    graph.resize(807, 300);
    graph.setOutput(kOutput);
    const QImage image = rendered(graph);
    QCOMPARE(graph.resolution(), 394);
    for (int i = 0; i < 394; ++i) {
        QVERIFY2(paintedRows(image, 10 + 2 * i).first >= 0, qPrintable(QString::number(i)));
        QCOMPARE(paintedRows(image, 11 + 2 * i).first, -1);
    }
}

QTEST_MAIN(TestSpeakerEqGraph)
#include "tst_SpeakerEqGraph.moc"
