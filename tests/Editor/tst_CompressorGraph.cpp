// The compressor graph as pixels (bar columns, the curve's heights for the
// threshold, ratio, knee and output-gain cases, the off colour, a rectangle
// too narrow for a slope), its registrations per channel and its repaint hop;
// and the gain-reduction bar's rows per code.
#include <QPainter>
#include <QThread>
#include <QtTest>

#include <cmath>
#include <thread>

#include "ChannelTestSupport.h"
#include "GraphTestSupport.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "TestWaits.h"
#include "Views/ChannelCompressorGraphWidget.h"
#include "Views/GainReductionBar.h"

namespace {

using CountingGraph = PaintCounting<ChannelCompressorGraphWidget>;

class CountingBar : public GainReductionBar {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        GainReductionBar::paintEvent(event);
    }
};

// The widget's own painting at the given size.
QImage rendered(QWidget& widget, int width, int height)
{
    widget.resize(width, height);
    return rendered(widget);
}

QList<int> paintedColumns(const QImage& image)
{
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (painted(image, x, y)) {
                columns << x;
                break;
            }
    return columns;
}

// Painted rows of a column, checked to be one run ending at the last row
// (bottom) of the rectangle; -1 when the run is broken or misplaced.
int barHeight(const QImage& image, int x, int bottom)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        if (!painted(image, x, y))
            continue;
        if (y > bottom)
            return -1;
        ++n;
    }
    for (int y = bottom; y > bottom - n; --y)
        if (!painted(image, x, y))
            return -1;
    return n;
}

// Visible bar height for an output level: -72 dB at the bottom, +18 dB at the
// top, toward zero, cut at the rectangle.
int expectedHeight(int rectHeight, double outputDb)
{
    const int h = int(rectHeight * (outputDb + 72.0) / 90.0);
    return std::max(0, std::min(rectHeight, h));
}

std::vector<ApiCall> compressorSet(ApiCall::Kind kind, int x)
{
    std::vector<ApiCall> out;
    for (int item : {SMD_ChProcInCompOn, SMD_ChProcInCompThreshold, SMD_ChProcInCompRatio, SMD_ChProcInCompKnee,
                     SMD_ChProcInCompOutGain})
        out.push_back({kind, item, x, 0});
    return out;
}

}  // namespace

class TestCompressorGraph : public QObject {
    Q_OBJECT

private slots:
    void curve_data();
    void curve();
    void stripSizeBarColumns();
    void rectangleTooNarrowForASlope();
    void registrationsFollowTheChannel();
    void workerChangeRepaintsOnTheGuiThread();

    void gainReductionRows_data();
    void gainReductionRows();
    void gainReductionSameCodeDoesNotRepaint();
};

void TestCompressorGraph::curve_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<QString>("ratio");  // empty: the item's maximum (infinite)
    QTest::addColumn<int>("knee");
    QTest::addColumn<QString>("gain");
    QTest::addColumn<QString>("ratioText");  // as the API shows it
    QTest::addColumn<double>("slope");
    QTest::newRow("4:1 at -20 dB") << true << "-20" << "4" << 0 << "0" << "4.00:1" << 0.25;
    QTest::newRow("infinite, hard knee") << true << "-30" << QString() << 0 << "0" << "oo:1" << 1.0 / 655.35;
    QTest::newRow("infinite, soft knee") << true << "-30" << QString() << 2 << "0" << "oo:1" << 0.0;
    QTest::newRow("output gain clipped") << true << "0" << "1" << 0 << "6" << "1.00:1" << 1.0;
    QTest::newRow("off") << false << "-20" << "4" << 0 << "0" << "4.00:1" << 0.25;
}

void TestCompressorGraph::curve()
{
    QFETCH(bool, on);
    QFETCH(QString, threshold);
    QFETCH(QString, ratio);
    QFETCH(int, knee);
    QFETCH(QString, gain);
    QFETCH(QString, ratioText);
    QFETCH(double, slope);
    RDQ4MemAPI api;
    const int ch = 3;
    QVERIFY(api.setValue(SMD_ChProcInCompOn, ch, 0, on ? 1 : 0));
    QVERIFY(api.setString(SMD_ChProcInCompThreshold, ch, 0, threshold.toStdString()));
    if (ratio.isEmpty())
        QVERIFY(api.setValue(SMD_ChProcInCompRatio, ch, 0, api.getMaximum(SMD_ChProcInCompRatio, ch, 0)));
    else
        QVERIFY(api.setString(SMD_ChProcInCompRatio, ch, 0, ratio.toStdString()));
    QCOMPARE(QString::fromStdString(api.getString(SMD_ChProcInCompRatio, ch, 0)), ratioText);
    QVERIFY(api.setValue(SMD_ChProcInCompKnee, ch, 0, knee));
    QVERIFY(api.setString(SMD_ChProcInCompOutGain, ch, 0, gain.toStdString()));

    // The tab's size: 119 x 119 without margin, 60 bars 2 pixels apart.
    ChannelCompressorGraphWidget graph(nullptr, &api, 0);
    graph.setChannel(ch);
    // The slope above the threshold is finer than a pixel here.
    QVERIFY(std::fabs(graph.readCurve().slope - slope) < 1e-12);
    const QImage image = rendered(graph, 119, 119);
    const int n = 60;
    const int bottom = 118;
    const double t = threshold.toDouble();
    QList<int> heights;
    for (int a = 0; a < n; ++a) {
        if (2 * a + 1 < 119)
            QVERIFY2(barHeight(image, 2 * a + 1, bottom) == 0, "odd columns stay empty");
        heights << barHeight(image, 2 * a, bottom);
        QVERIFY2(heights.last() >= 0, qPrintable(QStringLiteral("column %1").arg(2 * a)));
    }
    auto inputAt = [&](int a) { return double(a) / (n - 1) * 90.0 - 72.0; };
    const QString row = QString::fromLatin1(QTest::currentDataTag());

    if (row.startsWith(QLatin1String("4:1")) || row == QLatin1String("off")) {
        // Slope 1 up to the threshold, 1/4 above; -10.5 dB at +18 dB in.
        for (int a = 0; a < n; ++a) {
            const double x = inputAt(a);
            const double y = x < t ? x : t + (x - t) / 4.0;
            QCOMPARE(heights[a], expectedHeight(119, y));
        }
        QCOMPARE(heights.last(), expectedHeight(119, -10.5));
    } else if (row == QLatin1String("infinite, hard knee")) {
        // Nearly flat above the threshold: a slope of 1/655.35.
        for (int a = 0; a < n; ++a) {
            const double x = inputAt(a);
            const double y = x < t ? x : t + (x - t) / 655.35;
            QCOMPARE(heights[a], expectedHeight(119, y));
        }
        QCOMPARE(heights.last(), expectedHeight(119, t + 48.0 / 655.35));
    } else if (row == QLatin1String("infinite, soft knee")) {
        // Exactly flat far above the threshold, bent below it around the knee.
        const int flat = expectedHeight(119, t);
        for (int a = 0; a < n; ++a) {
            const double x = inputAt(a);
            if (x > t + 20.0)
                QVERIFY2(heights[a] == flat || heights[a] == flat - 1, qPrintable(QString::number(a)));
            if (std::fabs(x - t) < 1.0)
                QVERIFY2(heights[a] < expectedHeight(119, t - 1.0), qPrintable(QString::number(a)));
        }
        QCOMPARE(heights.last(), flat);
        // Below the threshold the knee pulls the curve under the unity line.
        QVERIFY(heights[0] == 0);
    } else if (row == QLatin1String("output gain clipped")) {
        // 1:1 with +6 dB: everything lifted by 6 dB; from +12 dB in, cut at the top.
        for (int a = 0; a < n; ++a) {
            const double x = inputAt(a);
            QCOMPARE(heights[a], expectedHeight(119, x + 6.0));
            if (x > 12.0)
                QCOMPARE(heights[a], 119);
        }
    }

    // The colour of every bar pixel.
    const QColor expected = on ? ChannelCompressorGraphWidget::onColor() : ChannelCompressorGraphWidget::offColor();
    for (int x = 0; x < 119; x += 2)
        for (int y = 0; y < 119; ++y)
            if (painted(image, x, y))
                QVERIFY2(colorsNear(image.pixelColor(x, y), expected),
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
}

// The strip's thumbnail: 25 bars at x = 2, 4, ..., 50, inside the margin.
void TestCompressorGraph::stripSizeBarColumns()
{
    RDQ4MemAPI api;
    QVERIFY(api.setString(SMD_ChProcInCompOutGain, 0, 0, "24"));  // every bar shows
    ChannelCompressorGraphWidget graph(nullptr, &api, 2);
    const QImage image = rendered(graph, 54, 45);
    QList<int> expected;
    for (int x = 2; x <= 50; x += 2)
        expected << x;
    QCOMPARE(paintedColumns(image), expected);
    for (int x : expected) {
        QVERIFY(!painted(image, x, 1));
        QVERIFY(!painted(image, x, 43));
        QVERIFY(painted(image, x, 42));
    }
}

// Under 3 pixels there is one column, which cannot span the input range:
// nothing is drawn (and nothing divides by zero). At 3 pixels the two
// columns are the ends of the range.
void TestCompressorGraph::rectangleTooNarrowForASlope()
{
    RDQ4MemAPI api;
    QVERIFY(api.setString(SMD_ChProcInCompOutGain, 0, 0, "24"));
    ChannelCompressorGraphWidget graph(nullptr, &api, 2);
    for (int width : {1, 3, 4, 5, 6}) {
        const QImage image = rendered(graph, width, 45);
        QVERIFY2(paintedColumns(image).isEmpty(), qPrintable(QString::number(width)));
    }
    const QImage three = rendered(graph, 7, 45);
    QCOMPARE(paintedColumns(three), (QList<int>{2, 4}));
    QCOMPARE(barHeight(three, 2, 42), expectedHeight(41, -72.0 + 24.0));
    QCOMPARE(barHeight(three, 4, 42), 41);
}

void TestCompressorGraph::registrationsFollowTheChannel()
{
    CallLog<FakeMemAPI> api;
    defineChannelItems(api);
    auto* graph = new ChannelCompressorGraphWidget(nullptr, &api, 2);
    QCOMPARE(describe(api.calls), describe(compressorSet(ApiCall::Add, 0)));

    const struct {
        int to;
        std::vector<ApiCall> expected;
    } moves[] = {
        {4, [] {
             auto v = compressorSet(ApiCall::Remove, 0);
             auto a = compressorSet(ApiCall::Add, 4);
             v.insert(v.end(), a.begin(), a.end());
             return v;
         }()},
        {-1, compressorSet(ApiCall::Remove, 4)},
        {-1, {}},
        {7, compressorSet(ApiCall::Add, 7)},
    };
    for (const auto& move : moves) {
        api.calls.clear();
        graph->setChannel(move.to);
        QCOMPARE(describe(api.calls), describe(move.expected));
        QCOMPARE(graph->channel(), move.to);
    }
    QCOMPARE(api.registrationCount(graph), 5);
    api.calls.clear();
    delete graph;
    QCOMPARE(describe(api.calls), describe(compressorSet(ApiCall::Remove, 7)));
    QCOMPARE(api.registrationCount(), 0);

    // Destroyed while showing no channel: nothing to remove.
    auto* none = new ChannelCompressorGraphWidget(nullptr, &api, 2);
    none->setChannel(-1);
    api.calls.clear();
    delete none;
    QVERIFY(api.calls.empty());
    QCOMPARE(api.registrationCount(), 0);
}

void TestCompressorGraph::workerChangeRepaintsOnTheGuiThread()
{
    FakeMemAPI api;
    defineChannelItems(api);
    CountingGraph graph(nullptr, &api, 2);
    graph.setChannel(5);
    graph.resize(54, 45);
    showSettled(graph);
    api.resetCounters();

    expectRepaintOnGuiThread(graph, [&] { api.deviceWrite(SMD_ChProcInCompThreshold, 5, 0, -30); });
    QCOMPARE(api.offThreadReads(), 0);

    // Another channel's change is not heard: nothing it queued paints.
    deliverQueuedEvents();
    graph.paints = 0;
    std::thread other([&] { api.deviceWrite(SMD_ChProcInCompThreshold, 4, 0, -30); });
    other.join();
    deliverQueuedEvents();
    QCOMPARE(graph.paints.load(), 0);
}

void TestCompressorGraph::gainReductionRows_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("rows");  // filled from the top
    QTest::newRow("0: full") << 0 << 100 << 100;
    QTest::newRow("85: full") << 85 << 100 << 100;
    QTest::newRow("86") << 86 << 100 << 100;  // 0.999 x 100 + 0.5
    QTest::newRow("87") << 87 << 100 << 99;   // 0.987
    QTest::newRow("96") << 96 << 100 << 89;   // 0.888: last of the first step
    QTest::newRow("97") << 97 << 100 << 87;   // 0.869
    QTest::newRow("108: 66.6 %") << 108 << 100 << 67;
    QTest::newRow("109") << 109 << 100 << 63;
    QTest::newRow("125: 3.7 %") << 125 << 100 << 4;
    QTest::newRow("125, one row") << 125 << 20 << 1;
    QTest::newRow("126: none") << 126 << 100 << 0;
    QTest::newRow("127") << 127 << 100 << 0;
    QTest::newRow("-1") << -1 << 100 << 0;
    QTest::newRow("huge") << 100000 << 100 << 0;
}

void TestCompressorGraph::gainReductionRows()
{
    QFETCH(int, code);
    QFETCH(int, height);
    QFETCH(int, rows);
    GainReductionBar bar;
    QCOMPARE(bar.level(), 126);
    bar.setLevel(code);
    const QImage image = rendered(bar, 8, height);
    const QColor color(255, 153, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 8; ++x) {
            if (y < rows)
                QVERIFY2(image.pixelColor(x, y) == color, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            else
                QVERIFY2(!painted(image, x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
}

void TestCompressorGraph::gainReductionSameCodeDoesNotRepaint()
{
    CountingBar bar;
    bar.resize(8, 100);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar, kTestWait));
    QTRY_VERIFY_WITH_TIMEOUT(bar.paints > 0, kTestWait);
    deliverQueuedEvents();
    bar.paints = 0;
    bar.setLevel(100);
    QTRY_COMPARE_WITH_TIMEOUT(bar.paints, 1, kTestWait);
    bar.setLevel(100);
    deliverQueuedEvents();
    QCOMPARE(bar.paints, 1);
    bar.setLevel(126);
    QTRY_COMPARE_WITH_TIMEOUT(bar.paints, 2, kTestWait);
}

QTEST_MAIN(TestCompressorGraph)
#include "tst_CompressorGraph.moc"
