// The EQ graph base: the frequency axis, band responses against the transfer
// function evaluated directly, the point mapping at and past the rectangle's
// edges, the bar curve and band markers as pixels, and the repaint hop from a
// worker thread.
#include <QPainter>
#include <QtTest>

#include <cmath>
#include <complex>
#include <limits>

#include "Controls/EqualizerGraphWidget.h"
#include "EditorWindow.h"
#include "FakeMemAPI.h"
#include "GraphTestSupport.h"
#include "RDQ4/EqDesign.h"
#include "TestWaits.h"

namespace {

// Used only by directDb, for the angle of z^-1 at a given frequency.
constexpr double kPi = 3.14159265358979323846;

// Graphs as the editor builds them.
class Graph : public EqualizerGraphWidget {
public:
    // The axis every test below assumes: 20 Hz to 20000 Hz and -20 dB to +20 dB. Without a memory
    // interface unless a test passes one.
    explicit Graph(IMemAPI* api = nullptr, QWidget* parent = nullptr)
        : EqualizerGraphWidget(parent, api, 20, 20000, -20.0f, 20.0f)
    {
    }
    // Atomic, so the test thread can read and reset values that paintEvent writes.
    std::atomic<int> paints{0};
    std::atomic<QThread*> paintThread{nullptr};

protected:
    // Records which thread painted and how often, and draws nothing, so the repaint test counts
    // paint events without depending on any drawing.
    void paintEvent(QPaintEvent*) override
    {
        paintThread = QThread::currentThread();
        ++paints;
    }
};

// Evaluates a band record independently of the widget. With z^-1 = e^(-j2πf/fs), the numerator is
// r[4] + r[3]z^-1 + r[2]z^-2 and the denominator is 1 - r[1]z^-1 - r[0]z^-2, taken in dB. The
// untouched record {0,0,0,0,1} gives 1/1, which is 0 dB. There is no floor, so a zero numerator
// would give -inf; the tests compare against it only at points away from the pinned centre.
double directDb(const float r[5], double f, int fs)
{
    const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * f / fs);
    const std::complex<double> num = double(r[4]) + double(r[3]) * z1 + double(r[2]) * z1 * z1;
    const std::complex<double> den = 1.0 - double(r[1]) * z1 - double(r[0]) * z1 * z1;
    return 20.0 * std::log10(std::abs(num / den));
}

// The largest float not above f: a band at that frequency maps to f's point.
float floatAtOrBelow(double f)
{
    // float(f) rounds to the nearest float, which can lie above f: float(0.1) is slightly more
    // than 0.1. In that case nextafter toward zero steps down by one float.
    const float r = float(f);
    return double(r) <= f ? r : std::nextafter(r, 0.0f);
}

// A linear scan over the ascending axis. It returns -1 only when f lies above every point; the
// callers pass frequencies inside the axis and use the index directly.
int firstIndexAtOrAbove(const QVector<double>& frequencies, double f)
{
    for (int i = 0; i < frequencies.size(); ++i)
        if (frequencies[i] >= f)
            return i;
    return -1;
}

// A transparent canvas, so any pixel a drawing call touches differs from the fill.
QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// Adds each bool from painted as 0 or 1. Zero proves a call drew nothing at all.
int paintedCount(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += painted(image, x, y);
    return n;
}

}  // namespace

// QtTest runs each slot, and for a slot with a matching _data slot it runs once per row added
// there.
class TestEqualizerGraphWidget : public QObject {
    Q_OBJECT

private slots:
    void resolution_data();
    void resolution();
    void sameResolutionRebuildsNothing();
    void tooFewPointsDrawNothing();
    void responseIsTheTransferFunction_data();
    void responseIsTheTransferFunction();
    void peakIsPinnedToTheBandGain();
    void gainZeroAndUndesignableBandsAreFlat();
    void ratioAtOrBelowZeroStaysFinite();
    void sumOfResponses();
    void mappingAtAndPastTheEdges_data();
    void mappingAtAndPastTheEdges();
    void curveIsBarsFromTheZeroLine();
    void curveStaysInsideItsRectangle();
    void markerLabelSide();
    void workerNotificationRepaintsOnTheGuiThread();
    void smallFont();
};

// The axis is geometric from 20 to 20000 Hz. With 4 points the step ratio is 1000^(1/3) = 10,
// giving 20, 200, 2000, 20000. With 3 points the middle point is the geometric mean sqrt(20·20000)
// ≈ 632.5. The 394 and 787 rows check only the ends and the spacing.
void TestEqualizerGraphWidget::resolution_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QVector<double>>("expected");  // empty: only the ends and spacing are checked
    QTest::newRow("2") << 2 << QVector<double>{20, 20000};
    QTest::newRow("4") << 4 << QVector<double>{20, 200, 2000, 20000};
    QTest::newRow("3") << 3 << QVector<double>{20, std::sqrt(20.0 * 20000.0), 20000};
    QTest::newRow("394") << 394 << QVector<double>{};
    QTest::newRow("787") << 787 << QVector<double>{};
}

void TestEqualizerGraphWidget::resolution()
{
    QFETCH(int, n);
    QFETCH(QVector<double>, expected);
    Graph graph;
    graph.setResolution(n);
    const QVector<double>& f = graph.frequencies();
    QCOMPARE(graph.resolution(), n);
    QCOMPARE(f.size(), n);
    QCOMPARE(f.first(), 20.0);
    QCOMPARE(f.last(), 20000.0);  // exactly, not a product of ratios
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(std::fabs(f[i] / expected[i] - 1.0) < 1e-12, qPrintable(QString::number(i)));
    // Equal ratios between neighbours, rising.
    const double ratio = std::pow(1000.0, 1.0 / (n - 1));
    // Every neighbour pair must have the same ratio, 1000^(1/(n-1)), because 20000/20 = 1000. For
    // example, n = 2 gives 1000 and n = 4 gives 10.
    for (int i = 1; i < n; ++i)
        QVERIFY2(std::fabs(f[i] / f[i - 1] / ratio - 1.0) < 1e-9, qPrintable(QString::number(i)));
}

// An equal pointer to the data after the second call with 100 shows the axis was not rebuilt.
// Changing the count to 101 rebuilds it and still ends exactly at 20000.
void TestEqualizerGraphWidget::sameResolutionRebuildsNothing()
{
    Graph graph;
    graph.setResolution(100);
    const double* before = graph.frequencies().constData();
    graph.setResolution(100);
    QCOMPARE(graph.frequencies().constData(), before);
    graph.setResolution(101);
    QCOMPARE(graph.frequencies().size(), 101);
    QCOMPARE(graph.frequencies().last(), 20000.0);
}

// A graph squeezed under its margins asks for fewer than two points.
void TestEqualizerGraphWidget::tooFewPointsDrawNothing()
{
    // Each bad count follows a valid 50, so the checks show the earlier axis is dropped rather
    // than kept.
    for (int n : {1, 0, -3}) {
        Graph graph;
        graph.setResolution(50);
        graph.setResolution(n);
        QCOMPARE(graph.resolution(), 0);
        QVERIFY(graph.frequencies().isEmpty());
        // With no points, a band yields an empty response, not a flat one. This holds for both a
        // real gain and zero gain.
        QVERIFY(graph.bandResponse(48000, 1000, 6, 1, kEqPeaking, 0).isEmpty());
        QVERIFY(graph.bandResponse(48000, 1000, 0, 1, kEqPeaking, 0).isEmpty());

        const QRect rect(0, 0, 40, 40);
        QImage image = blank(40, 40);
        QPainter painter(&image);
        // Neither an empty curve nor a band marker may draw anything when the axis is empty.
        graph.drawCurve(&painter, rect, Qt::white, graph.bandResponse(48000, 1000, 6, 1, kEqPeaking, 0));
        graph.drawBandMarker(&painter, rect, Qt::white, QStringLiteral("1"), 1000, 6);
        painter.end();
        QCOMPARE(paintedCount(image), 0);

        bool found = true;
        // found starts true, so the check proves pointAt clears it.
        graph.pointAt(rect, 1000, 0, &found);
        QVERIFY(!found);
        // Even without points, frequencyAt clamps: a point inside gives the top of the axis and a
        // point left of the rectangle gives its bottom.
        QCOMPARE(graph.frequencyAt(rect, QPoint(10, 10)), 20000.0f);
        QCOMPARE(graph.frequencyAt(rect, QPoint(-10, 10)), 20.0f);
    }
}

// The rows cover every band type, each of the four curve modes on peaks and shelves, a deep -90 dB
// notch, and pass filters at a Q of about 1/√2.
void TestEqualizerGraphWidget::responseIsTheTransferFunction_data()
{
    QTest::addColumn<float>("frequency");
    QTest::addColumn<float>("gain");
    QTest::addColumn<float>("Q");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("curve");
    QTest::newRow("peak precise") << 1000.0f << 9.0f << 1.0f << int(kEqPeaking) << 0;
    QTest::newRow("peak aggressive cut") << 250.0f << -12.0f << 2.0f << int(kEqPeaking) << 1;
    QTest::newRow("peak smooth") << 8000.0f << 6.0f << 0.7f << int(kEqPeaking) << 2;
    QTest::newRow("peak legacy") << 1000.0f << -6.0f << 1.0f << int(kEqPeaking) << 3;
    QTest::newRow("band-pass") << 1500.0f << 1.0f << 3.0f << int(kEqBandPassOrNotch) << 0;
    QTest::newRow("notch") << 1234.0f << -90.0f << 4.0f << int(kEqBandPassOrNotch) << 0;
    QTest::newRow("low shelf precise") << 120.0f << 8.0f << 0.7f << int(kEqLowShelf) << 0;
    QTest::newRow("low shelf aggressive") << 120.0f << -8.0f << 1.0f << int(kEqLowShelf) << 1;
    QTest::newRow("high shelf smooth") << 6000.0f << 10.0f << 3.0f << int(kEqHighShelf) << 2;
    QTest::newRow("high shelf legacy") << 6000.0f << -10.0f << 1.0f << int(kEqHighShelf) << 3;
    QTest::newRow("low-pass") << 5000.0f << 1.0f << 0.707106f << int(kEqLowPass) << 0;
    QTest::newRow("high-pass") << 80.0f << 1.0f << 0.707106f << int(kEqHighPass) << 0;
    QTest::newRow("low-pass 1st") << 5000.0f << 1.0f << 1.0f << int(kEqLowPass1) << 3;
    QTest::newRow("high-pass 1st") << 80.0f << 1.0f << 1.0f << int(kEqHighPass1) << 3;
    QTest::newRow("shelf 8") << 300.0f << 6.0f << 1.0f << int(kEqLowShelf1Pole) << 3;
    QTest::newRow("shelf 9") << 3000.0f << -6.0f << 1.0f << int(kEqHighShelf1) << 3;
    QTest::newRow("shelf 10") << 300.0f << -6.0f << 1.0f << int(kEqLowShelf1Zero) << 3;
    QTest::newRow("shelf 11") << 3000.0f << 6.0f << 1.0f << int(kEqHighShelf1Alt) << 3;
}

void TestEqualizerGraphWidget::responseIsTheTransferFunction()
{
    QFETCH(float, frequency);
    QFETCH(float, gain);
    QFETCH(float, Q);
    QFETCH(int, type);
    QFETCH(int, curve);
    Graph graph;
    // 394 points give an axis on which none of the band frequencies above needs to fall exactly.
    graph.setResolution(394);
    const QVector<double> response = graph.bandResponse(48000, frequency, gain, Q, type, curve);
    QCOMPARE(response.size(), 394);

    // Starts as the identity record (numerator 1, denominator 1); biquadCoefficients fills it for
    // the band.
    float record[5] = {0, 0, 0, 0, 1};
    biquadCoefficients(record, 48000, Q, gain, frequency, type, curve);
    // Peaking and band-pass or notch bands have their first point at or above the centre forced to
    // the band gain (see peakIsPinnedToTheBandGain), so that point is skipped. Every other point
    // must match directDb within 1e-4 dB.
    const bool pinned = type == kEqPeaking || type == kEqBandPassOrNotch;
    const int pin = firstIndexAtOrAbove(graph.frequencies(), frequency);
    // Tracks the largest magnitude compared, so a response that is flat everywhere cannot pass by
    // matching a flat expectation.
    double largest = 0.0;
    for (int i = 0; i < response.size(); ++i) {
        if (pinned && i == pin)
            continue;
        const double expected = directDb(record, graph.frequencies()[i], 48000);
        largest = std::max(largest, std::fabs(expected));
        QVERIFY2(std::fabs(response[i] - expected) < 1e-4,
                 qPrintable(QStringLiteral("point %1 (%2 Hz): %3 vs %4")
                                .arg(i)
                                .arg(graph.frequencies()[i])
                                .arg(response[i])
                                .arg(expected)));
    }
    QVERIFY(largest > 3.0);  // a real band was drawn
}

// 300 points leave 1000 Hz between two axis points, so at1k is the first point above it. That
// point must show exactly the band gain in every curve mode, with both neighbours lower.
void TestEqualizerGraphWidget::peakIsPinnedToTheBandGain()
{
    Graph graph;
    graph.setResolution(300);
    const int at1k = firstIndexAtOrAbove(graph.frequencies(), 1000.0);
    QVERIFY(graph.frequencies()[at1k] > 1000.0);  // 1000 Hz falls between points

    for (int curve : {0, 1, 2, 3}) {
        const QVector<double> peak = graph.bandResponse(48000, 1000, 6, 1, kEqPeaking, curve);
        QCOMPARE(peak[at1k], 6.0);
        QVERIFY(peak[at1k - 1] < 6.0 && peak[at1k + 1] < 6.0);
    }
    // The notch is pinned to -90 dB at that point, while five points away it is still above -20
    // dB. This shows the pin sets a single point, not a region.
    const QVector<double> notch = graph.bandResponse(48000, 1000, -90, 2, kEqBandPassOrNotch, 0);
    QCOMPARE(notch[at1k], -90.0);
    QVERIFY(notch[at1k - 5] > -20.0);
    // Shelves and pass filters are not pinned.
    const QVector<double> shelf = graph.bandResponse(48000, 1000, 6, 1, kEqLowShelf, 0);
    // A low shelf is evaluated as is: at the same point it sits more than 0.5 dB away from its 6
    // dB gain.
    QVERIFY(std::fabs(shelf[at1k] - 6.0) > 0.5);
}

// Zero gain gives a flat line for every type from 0 to 12 in curve modes 0 and 3.
void TestEqualizerGraphWidget::gainZeroAndUndesignableBandsAreFlat()
{
    Graph graph;
    graph.setResolution(200);
    const QVector<double> flat(200, 0.0);
    for (int type = 0; type <= 12; ++type)
        for (int curve : {0, 3})
            QCOMPARE(graph.bandResponse(48000, 1000, 0, 1, type, curve), flat);
    // An unknown curve, and a centre the design refuses (at or above half the
    // rate), draw 0 dB rather than whatever the record held.
    QCOMPARE(graph.bandResponse(48000, 1000, 6, 1, kEqPeaking, 4), flat);
    QCOMPARE(graph.bandResponse(48000, 1000, -6, 1, kEqLowShelf, 4), flat);
    QCOMPARE(graph.bandResponse(48000, 100, 6, 1, kEqBandPassOrNotch, -1), flat);
    QCOMPARE(graph.bandResponse(48000, 30000, 6, 1, kEqPeaking, 0), flat);
}

// recordResponse takes a record, a frequency and a rate. A zero numerator (|H| = 0) must give a
// finite value at or below -299 dB. A zero denominator must give a finite value at or above 299
// dB. A NaN coefficient must still give a finite number.
void TestEqualizerGraphWidget::ratioAtOrBelowZeroStaysFinite()
{
    const float zeroNumerator[5] = {0, 0, 0, 0, 0};
    const float negativeGain[5] = {0, 0, 0, 0, -1};  // |H| = 1: not a floor case
    const float nanRecord[5] = {0, 0, 0, 0, std::numeric_limits<float>::quiet_NaN()};
    const float zeroDenominator[5] = {1, 0, 0, 0, 1};  // 1 - z^-2: zero at DC
    for (double f : {20.0, 1000.0, 20000.0}) {
        const double zero = EqualizerGraphWidget::recordResponse(zeroNumerator, f, 48000);
        QVERIFY(std::isfinite(zero));
        QVERIFY(zero <= -299.0);
        QCOMPARE(EqualizerGraphWidget::recordResponse(negativeGain, f, 48000), 0.0);
        QVERIFY(std::isfinite(EqualizerGraphWidget::recordResponse(nanRecord, f, 48000)));
    }
    // With r[0] = 1 the denominator is 1 - z^-2. At 0 Hz z^-1 = 1, so it is exactly zero.
    const double pole = EqualizerGraphWidget::recordResponse(zeroDenominator, 0.0, 48000);
    QVERIFY(std::isfinite(pole));
    QVERIFY(pole >= 299.0);

    // A notch evaluated right at its centre goes through the floor, not -inf.
    Graph graph;
    graph.setResolution(394);
    // The centre is itself axis point 200, so the notch's zero falls on a frequency that is
    // actually evaluated.
    const double centre = graph.frequencies()[200];
    float record[5] = {0, 0, 0, 0, 1};
    biquadCoefficients(record, 48000, 8, -90, float(centre), kEqBandPassOrNotch, 0);
    QVERIFY(std::isfinite(EqualizerGraphWidget::recordResponse(record, centre, 48000)));
    for (double v : graph.bandResponse(48000, float(centre), -90, 8, kEqBandPassOrNotch, 0))
        QVERIFY(std::isfinite(v));
}

// Two calling forms: a count followed by that many pointers, and an initializer list. Both add
// element by element: {1,2,3} + {10,20,30} + {100,200,300} gives {111,222,333}.
void TestEqualizerGraphWidget::sumOfResponses()
{
    const QVector<double> a{1, 2, 3};
    const QVector<double> b{10, 20, 30};
    const QVector<double> c{100, 200, 300};
    QCOMPARE(EqualizerGraphWidget::sumResponses(3, &a, &b, &c), (QVector<double>{111, 222, 333}));
    QCOMPARE(EqualizerGraphWidget::sumResponses(1, &b), b);
    QCOMPARE(EqualizerGraphWidget::sumResponses({&c, &a}), (QVector<double>{101, 202, 303}));
}

// 100 points at spacing 2 need 99·2 + 1 = 199 columns: the last point sits at x + 198. A width of
// 198 ends at x + 197, so the spacing falls to 1.
void TestEqualizerGraphWidget::mappingAtAndPastTheEdges_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("spacing");
    // 100 points: 2 pixels apart from a width of 199 on, 1 pixel below.
    QTest::newRow("spacing 2") << QRect(10, 10, 199, 200) << 2;
    QTest::newRow("spacing 2, wide") << QRect(10, 10, 260, 200) << 2;
    QTest::newRow("spacing 1") << QRect(10, 10, 198, 200) << 1;
    QTest::newRow("spacing 1, odd origin") << QRect(-7, 33, 100, 81) << 1;
}

// Gain maps linearly from +20 at the top row y to -20 at y + h, one row past the rectangle.
// Frequency maps to the first axis point at or above it.
void TestEqualizerGraphWidget::mappingAtAndPastTheEdges()
{
    QFETCH(QRect, rect);
    QFETCH(int, spacing);
    Graph graph;
    graph.setResolution(100);
    QCOMPARE(graph.pointSpacing(rect), spacing);
    const QVector<double>& f = graph.frequencies();
    const int x0 = rect.x();
    const int y0 = rect.y();
    const int h = rect.height();

    // pointAt: below the axis maps to its first point, the top to its last,
    // beyond the top to nothing.
    bool found = false;
    // 5 Hz lies below the axis and still maps to the first point, and +20 dB maps to the top row.
    QCOMPARE(graph.pointAt(rect, 5, 20, &found), QPoint(x0, y0));
    QVERIFY(found);
    QCOMPARE(graph.pointAt(rect, 20000, -20, &found), QPoint(x0 + 99 * spacing, y0 + h));
    QVERIFY(found);
    // A frequency just below f[37] maps to point 37. One just above it maps to point 38, at a
    // height (20 - 10)/40 of h for 10 dB.
    QCOMPARE(graph.pointAt(rect, floatAtOrBelow(f[37]), 0, &found), QPoint(x0 + 37 * spacing, y0 + h / 2));
    QCOMPARE(graph.pointAt(rect, float(f[37]) * 1.0001f, 10, &found),
             QPoint(x0 + 38 * spacing, y0 + int(10.0 / 40.0 * h)));
    // Above 20000 Hz there is no point: found is cleared and the result is (0,0).
    QCOMPARE(graph.pointAt(rect, 20001, 0, &found), QPoint(0, 0));
    QVERIFY(!found);

    // frequencyAt: left of the rectangle the bottom of the axis, right of the
    // last point its top.
    QCOMPARE(graph.frequencyAt(rect, QPoint(x0 - 50, y0)), 20.0f);
    QCOMPARE(graph.frequencyAt(rect, QPoint(x0 - spacing, y0)), 20.0f);
    QCOMPARE(graph.frequencyAt(rect, QPoint(x0, y0)), 20.0f);
    // Each point owns spacing columns, from x + i·spacing to x + i·spacing + spacing - 1. At
    // spacing 2, both x + 74 and x + 75 give f[37].
    QCOMPARE(graph.frequencyAt(rect, QPoint(x0 + 37 * spacing, y0)), float(f[37]));
    QCOMPARE(graph.frequencyAt(rect, QPoint(x0 + 37 * spacing + spacing - 1, y0)), float(f[37]));
    QCOMPARE(graph.frequencyAt(rect, QPoint(x0 + 99 * spacing, y0)), 20000.0f);
    QCOMPARE(graph.frequencyAt(rect, QPoint(x0 + 100 * spacing, y0)), 20000.0f);
    QCOMPARE(graph.frequencyAt(rect, QPoint(x0 + 5000, y0)), 20000.0f);

    // gainAt: above the rectangle its top, from its bottom edge on its bottom.
    QCOMPARE(graph.gainAt(rect, QPoint(x0, y0 - 1)), 20.0f);
    QCOMPARE(graph.gainAt(rect, QPoint(x0, y0 - 1000)), 20.0f);
    QCOMPARE(graph.gainAt(rect, QPoint(x0, y0)), 20.0f);
    QCOMPARE(graph.gainAt(rect, QPoint(x0, y0 + h)), -20.0f);
    QCOMPARE(graph.gainAt(rect, QPoint(x0, y0 + h + 1000)), -20.0f);
    const float lastRow = graph.gainAt(rect, QPoint(x0, y0 + h - 1));
    QVERIFY(qAbs(lastRow - (-20.0f + 40.0f / h)) < 1e-4f);
    QVERIFY(qAbs(graph.gainAt(rect, QPoint(x0, y0 + h / 2)) - (20.0f - 40.0f * (h / 2) / h)) < 1e-4f);
}

// 4 points in a width of 7 give spacing 2 (3·2 + 1 = 7), at columns 5, 7, 9 and 11.
void TestEqualizerGraphWidget::curveIsBarsFromTheZeroLine()
{
    Graph graph;
    graph.setResolution(4);
    const QRect rect(5, 10, 7, 40);  // spacing 2: columns 5, 7, 9, 11
    QCOMPARE(graph.pointSpacing(rect), 2);
    QImage image = blank(20, 60);
    QPainter painter(&image);
    // Each value is drawn as a vertical bar from the 0 dB row to the value's row, with both ends
    // included. +10 dB is 10 of 40 dB below the top, which is row 10 + 10 = 20. -5 dB is 25/40 of
    // 40 rows, which is row 35. 0 dB is a single pixel. Odd columns between points stay empty.
    graph.drawCurve(&painter, rect, Qt::white, {10.0, -5.0, 0.0, 19.0});
    painter.end();

    const int zero = 10 + 20;  // 0 dB: top + 20/40 of 40 rows
    QCOMPARE(paintedRows(image, 5), qMakePair(10 + 10, zero));     // +10 dB up to row 20
    QCOMPARE(paintedRows(image, 7), qMakePair(zero, 10 + 25));     // -5 dB down to row 35
    QCOMPARE(paintedRows(image, 9), qMakePair(zero, zero));        // 0 dB: one pixel
    QCOMPARE(paintedRows(image, 11), qMakePair(10 + 1, zero));     // 19 dB
    for (int x : {4, 6, 8, 10, 12})
        QCOMPARE(paintedRows(image, x), qMakePair(-1, -1));
    QCOMPARE(image.pixelColor(5, 25), QColor(Qt::white));
}

// Values beyond the axis, infinite or not a number, are clipped at the
// rectangle's edges.
void TestEqualizerGraphWidget::curveStaysInsideItsRectangle()
{
    // 6 points in a width of 6 cannot use spacing 2, which would need 11 columns, so they take
    // spacing 1 at columns 2 to 7.
    Graph graph;
    graph.setResolution(6);
    const QRect rect(2, 4, 6, 30);  // spacing 1: columns 2..7
    QCOMPARE(graph.pointSpacing(rect), 1);
    QImage image = blank(12, 40);
    QPainter painter(&image);
    const double inf = std::numeric_limits<double>::infinity();
    // -300, -inf and -1e300 stop at the last row inside, 4 + 30 - 1 = 33. 1e300 and +inf stop at
    // the top row 4. NaN at column 6 is drawn like a value below the axis: from the 0 dB row 19
    // down to row 33.
    graph.drawCurve(&painter, rect, Qt::white,
                    {-300.0, 1e300, -inf, inf, std::numeric_limits<double>::quiet_NaN(), -1e300});
    painter.end();
    const int zero = 4 + 15;
    const int bottom = 4 + 30 - 1;
    QCOMPARE(paintedRows(image, 2), qMakePair(zero, bottom));
    QCOMPARE(paintedRows(image, 3), qMakePair(4, zero));
    QCOMPARE(paintedRows(image, 4), qMakePair(zero, bottom));
    QCOMPARE(paintedRows(image, 5), qMakePair(4, zero));
    QCOMPARE(paintedRows(image, 6), qMakePair(zero, bottom));
    QCOMPARE(paintedRows(image, 7), qMakePair(zero, bottom));
    for (int x : {0, 1, 8, 9, 10, 11})
        QCOMPARE(paintedRows(image, x), qMakePair(-1, -1));
}

// The label is drawn below the dot for gains at or above 0 and above it for negative gains. Pixels
// within 3 rows of the dot are ignored, so the dot itself counts on neither side. Only the 13
// columns around the dot are examined.
void TestEqualizerGraphWidget::markerLabelSide()
{
    Graph graph;
    graph.setResolution(100);
    const QRect rect(0, 0, 200, 200);
    bool found = false;
    for (float gain : {10.0f, 0.0f, -10.0f}) {
        QImage image = blank(200, 200);
        QPainter painter(&image);
        graph.drawBandMarker(&painter, rect, Qt::white, QStringLiteral("4"), 1000, gain);
        painter.end();
        const QPoint p = graph.pointAt(rect, 1000, gain, &found);
        QVERIFY(found);
        QVERIFY(painted(image, p.x(), p.y()));  // the dot
        int above = 0, below = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = p.x() - 6; x <= p.x() + 6; ++x) {
                if (!painted(image, x, y))
                    continue;
                above += y < p.y() - 3;
                below += y > p.y() + 3;
            }
        if (gain >= 0) {
            QVERIFY2(below > 0 && above == 0, qPrintable(QString::number(gain)));
        } else {
            QVERIFY2(above > 0 && below == 0, qPrintable(QString::number(gain)));
        }
    }
    // Above the axis: no point, nothing drawn.
    QImage image = blank(200, 200);
    QPainter painter(&image);
    // 21000 Hz is above the axis, so pointAt finds nothing and the marker draws neither a dot nor
    // a label.
    graph.drawBandMarker(&painter, rect, Qt::white, QStringLiteral("LPF"), 21000, 0);
    painter.end();
    QCOMPARE(paintedCount(image), 0);
}

void TestEqualizerGraphWidget::workerNotificationRepaintsOnTheGuiThread()
{
    // The fake memory interface is given to the graph so that updateValue calls on it have a
    // source.
    FakeMemAPI api;
    Graph graph(&api);
    graph.resize(100, 60);
    showSettled(graph);
    expectRepaintOnGuiThread(graph, [&] { graph.updateValue(3, 1, 0); });

    // On the GUI thread the call repaints directly.
    graph.paints = 0;
    graph.updateValue(3, 1, 0);
    QTRY_VERIFY_WITH_TIMEOUT(graph.paints > 0, kTestWait);
}

// The parent uses 12 pt, yet the graph's font must have the pixel size that EditorWindow derives
// for 7 pt, while keeping the parent's family.
void TestEqualizerGraphWidget::smallFont()
{
    QWidget parent;
    QFont family(QStringLiteral("DejaVu Sans"));
    family.setPointSize(12);
    parent.setFont(family);
    Graph graph(nullptr, &parent);
    QCOMPARE(graph.font().pixelSize(), EditorWindow::pixelSizeForPointSize(7));
    QCOMPARE(graph.font().family(), parent.font().family());  // inherited
}

QTEST_MAIN(TestEqualizerGraphWidget)
#include "tst_EqualizerGraphWidget.moc"
