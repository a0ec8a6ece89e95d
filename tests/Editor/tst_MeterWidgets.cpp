// The meter bar as pixels (lit rows and colours per code, the over mark, no
// repaint for an unchanged code, a changed code leaving on screen what a fresh
// paint shows) and the talkback bracket's form.
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QtTest>

#include "Controls/MeterBar.h"
#include "Controls/MeterTalkbackLabel.h"
#include "EditorWindow.h"
#include "TestWaits.h"

namespace {

// Counts paint events so a test can tell whether a level change caused a repaint; the counter is
// public so a test can zero it just before the step it measures.
class CountingMeterBar : public MeterBar {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        // The counted paint still draws through MeterBar, so a window holding this subclass shows
        // what a plain bar would, which the stale-row comparison depends on.
        MeterBar::paintEvent(event);
    }
};

// Rows [first, last] of one colour; an empty range is (-1, -1).
using Rows = QPair<int, int>;
// rowsOf also returns this when no row holds the colour; its failure results put -2 or -3 in
// first, so they never equal an expected range and QCOMPARE prints the offending row in second.
const Rows kNone{-1, -1};

// The widget's own painting, without any background.
QImage paintedBar(int level, int width, int height)
{
    MeterBar bar;
    bar.resize(width, height);
    bar.setLevel(level);
    // After the transparent fill, any pixel with non-zero alpha was drawn by the bar itself, which
    // is what litPixels counts.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // An empty region renders the whole widget, and leaving QWidget::DrawWindowBackground out of
    // the flags keeps the palette background out of the image.
    bar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The rows of a colour, checking that each such row is filled across the
// whole width and that the colour's rows are contiguous.
Rows rowsOf(const QImage& image, const QColor& color)
{
    Rows rows = kNone;
    // Rows are scanned top to bottom, counting exact colour matches across each row.
    for (int y = 0; y < image.height(); ++y) {
        int hits = 0;
        for (int x = 0; x < image.width(); ++x)
            hits += image.pixelColor(x, y) == color;
        if (hits == 0)
            continue;
        // Example: a colour covering only 4 of the 6 columns of row 20 gives {-2, 20}.
        if (hits != image.width())
            return {-2, y};  // a partial row
        if (rows.first < 0)
            rows.first = y;
        else if (rows.second != y - 1)
            return {-3, y};  // a gap
        rows.second = y;
    }
    return rows;
}

// Counts every pixel with non-zero alpha whatever its colour, so barRows can show that the three
// colour bands are all the bar drew.
int litPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) != 0;
    return n;
}

}  // namespace

class TestMeterWidgets : public QObject {
    Q_OBJECT

private slots:
    void barRows_data();
    void barRows();
    void sameCodeDoesNotRepaint();
    void changedCodeLeavesNoStaleRows_data();
    void changedCodeLeavesNoStaleRows();
    void talkbackLabelForm();
    void talkbackLabelColours();
};

void TestMeterWidgets::barRows_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<Rows>("red");
    QTest::addColumn<Rows>("amber");
    QTest::addColumn<Rows>("green");
    // 6 x 106: 100 usable rows; a lit row count is trunc(fraction x 100 + 0.5).
    QTest::newRow("below 0") << -4 << 6 << 106 << kNone << kNone << kNone;
    // In this table every code up to 39 lights nothing, negative codes included.
    QTest::newRow("0") << 0 << 6 << 106 << kNone << kNone << kNone;
    QTest::newRow("1") << 1 << 6 << 106 << kNone << kNone << kNone;
    QTest::newRow("39") << 39 << 6 << 106 << kNone << kNone << kNone;
    // Worked: 0.014 x 100 + 0.5 = 1.9, truncated to one lit row, the bottom row 105.
    QTest::newRow("40") << 40 << 6 << 106 << kNone << kNone << Rows{105, 105};     // 0.014
    // 0.109 x 100 + 0.5 = 11.4 gives 11 rows, 95 to 105.
    QTest::newRow("80") << 80 << 6 << 106 << kNone << kNone << Rows{95, 105};      // 0.109
    QTest::newRow("105") << 105 << 6 << 106 << kNone << kNone << Rows{54, 105};    // 0.522
    // 0.544 x 100 + 0.5 = 54.9 gives 54 lit rows; green takes at most 52 (54 to 105), so the two
    // rows above it, 52 and 53, are amber.
    QTest::newRow("106") << 106 << 6 << 106 << kNone << Rows{52, 53} << Rows{54, 105};  // 0.544
    QTest::newRow("115") << 115 << 6 << 106 << kNone << Rows{31, 53} << Rows{54, 105};  // 0.749
    // 126 fills all 100 usable rows, 52 green and 48 amber, with the top six rows still dark.
    QTest::newRow("126") << 126 << 6 << 106 << kNone << Rows{6, 53} << Rows{54, 105};
    // From 127 rows 0 to 3 turn red while rows 4 and 5 stay unlit between the over mark and the
    // amber band; codes above 127 look the same.
    QTest::newRow("127") << 127 << 6 << 106 << Rows{0, 3} << Rows{6, 53} << Rows{54, 105};
    QTest::newRow("above 127") << 300 << 6 << 106 << Rows{0, 3} << Rows{6, 53} << Rows{54, 105};
    // The channel strip's bar, 4 x 204: 198 usable rows.
    QTest::newRow("strip 105") << 105 << 4 << 204 << kNone << kNone << Rows{101, 203};  // 103 rows
    // The strip bar keeps the layout: 103 green rows (101 to 203) and 95 amber rows (6 to 100)
    // make up its 198 usable rows, and the over mark keeps rows 0 to 3.
    QTest::newRow("strip 127") << 127 << 4 << 204 << Rows{0, 3} << Rows{6, 100} << Rows{101, 203};
    // With only five rows the over mark is all that appears, even at 127.
    QTest::newRow("too short") << 127 << 4 << 5 << Rows{0, 3} << kNone << kNone;
}

void TestMeterWidgets::barRows()
{
    QFETCH(int, code);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(Rows, red);
    QFETCH(Rows, amber);
    QFETCH(Rows, green);
    const QImage image = paintedBar(code, width, height);
    // Colours are compared exactly, so a blended or antialiased edge would show as a partial row.
    QCOMPARE(rowsOf(image, QColor(255, 0, 0)), red);
    QCOMPARE(rowsOf(image, QColor(255, 204, 0)), amber);
    QCOMPARE(rowsOf(image, QColor(38, 166, 91)), green);
    // Nothing else is drawn.
    auto count = [](const Rows& r) { return r.first < 0 ? 0 : r.second - r.first + 1; };
    // Example: code 106 on the 6 x 106 bar gives 6 x (0 + 2 + 52) = 324 lit pixels; a pixel of
    // another colour, or one outside the bands, changes the count.
    QCOMPARE(litPixels(image), width * (count(red) + count(amber) + count(green)));
}

void TestMeterWidgets::sameCodeDoesNotRepaint()
{
    CountingMeterBar bar;
    bar.resize(4, 204);
    bar.show();
    // The paints caused by showing the window must land before counting starts, or they would be
    // taken for the repaint under test.
    QVERIFY(QTest::qWaitForWindowExposed(&bar, kTestWait));
    QTRY_VERIFY_WITH_TIMEOUT(bar.paints > 0, kTestWait);
    // Flushes what is still queued from showing, so the zeroed count below starts from a quiet
    // widget.
    deliverQueuedEvents();

    bar.paints = 0;
    bar.setLevel(90);
    // A changed level must cause exactly one paint.
    QTRY_COMPARE_WITH_TIMEOUT(bar.paints, 1, kTestWait);
    bar.setLevel(90);
    // Events are flushed before the check, so any repaint the repeated call had queued would be
    // counted.
    deliverQueuedEvents();
    QCOMPARE(bar.paints, 1);
    QCOMPARE(bar.level(), 90);
    bar.setLevel(91);
    QTRY_COMPARE_WITH_TIMEOUT(bar.paints, 2, kTestWait);
}

void TestMeterWidgets::changedCodeLeavesNoStaleRows_data()
{
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // Each code is shown in turn; what the window holds after the last must
    // be what a fresh paint of it gives.
    QTest::newRow("drop within green") << QList<int>{100, 60} << 6 << 106;
    QTest::newRow("drop from amber into green") << QList<int>{120, 70} << 6 << 106;
    QTest::newRow("drop to the amber edge") << QList<int>{126, 106} << 6 << 106;
    QTest::newRow("rise from green into amber") << QList<int>{60, 118} << 6 << 106;
    QTest::newRow("over mark comes") << QList<int>{126, 127} << 6 << 106;
    // Only the over mark's rows change here; the 100 bar rows are lit before and after.
    QTest::newRow("over mark goes, bar stays full") << QList<int>{127, 126} << 6 << 106;
    QTest::newRow("over mark goes with a drop") << QList<int>{300, 90} << 6 << 106;
    QTest::newRow("over to nothing lit") << QList<int>{127, 0} << 6 << 106;
    // 39 lights nothing, so every row lit for 80 must be cleared.
    QTest::newRow("to a code below the first lit") << QList<int>{80, 39} << 6 << 106;
    QTest::newRow("from nothing to over") << QList<int>{0, 127} << 6 << 106;
    QTest::newRow("a falling run") << QList<int>{127, 115, 104, 90, 75, 41, 0} << 6 << 106;
    QTest::newRow("a rising run") << QList<int>{40, 66, 99, 105, 106, 126, 127} << 6 << 106;
    QTest::newRow("strip, drop from over") << QList<int>{127, 85} << 4 << 204;
    QTest::newRow("strip, up and down") << QList<int>{50, 124, 71, 110, 45} << 4 << 204;
}

// A changed code repaints only part of the bar: the rest stays as the last
// paint left it in the window, so a row that no repaint covers shows an old
// level. The window's own pixels are compared with a fresh render.
void TestMeterWidgets::changedCodeLeavesNoStaleRows()
{
    QFETCH(QList<int>, codes);
    QFETCH(int, width);
    QFETCH(int, height);

    // A black, auto-filled host gives every pixel outside the bar a fixed colour in both the
    // screen grab and the fresh render.
    QWidget host;
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, Qt::black);
    host.setPalette(palette);
    host.setAutoFillBackground(true);
    // The bar sits 3 pixels in from each edge; the failure message subtracts those 3 so it names
    // rows and columns of the bar itself.
    host.resize(width + 6, height + 6);
    auto* bar = new CountingMeterBar;
    bar->setParent(&host);
    bar->setGeometry(3, 3, width, height);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host, kTestWait));
    QTRY_VERIFY_WITH_TIMEOUT(bar->paints > 0, kTestWait);

    for (int code : codes) {
        // A repeat of the current level paints nothing, so waiting for a paint after it would time
        // out.
        if (code == bar->level())
            continue;
        const int paints = bar->paints;
        bar->setLevel(code);
        // Each code must be painted before the next is set, so every step leaves its own repaint
        // in the window.
        QTRY_VERIFY_WITH_TIMEOUT(bar->paints > paints, kTestWait);
    }
    // Grabs what the screen holds for the window, including rows that no repaint since the first
    // paint has covered.
    const QImage shown = host.windowHandle()->screen()->grabWindow(host.winId()).toImage().convertToFormat(
        QImage::Format_RGB32);
    // grab() paints host and bar afresh, giving the reference for the last code alone; both images
    // go to RGB32 so pixels compare by colour without format differences.
    const QImage fresh = host.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), fresh.size());
    // The first differing pixel fails the test, naming both colours.
    for (int y = 0; y < fresh.height(); ++y)
        for (int x = 0; x < fresh.width(); ++x)
            if (shown.pixel(x, y) != fresh.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("row %1, column %2: shown %3, fresh %4")
                                     .arg(y - 3)
                                     .arg(x - 3)
                                     .arg(QColor(shown.pixel(x, y)).name(), QColor(fresh.pixel(x, y)).name())));
}

void TestMeterWidgets::talkbackLabelForm()
{
    MeterTalkbackLabel label;
    QCOMPARE(label.objectName(), QStringLiteral("MeterTalkbackLabel"));
    QCOMPARE(label.size(), QSize(26, 113));
    // The font size must be EditorWindow's pixel size for 7 points, with antialiasing preferred.
    QCOMPARE(label.font().pixelSize(), EditorWindow::pixelSizeForPointSize(7));
    QVERIFY(label.font().styleStrategy() & QFont::PreferAntialias);

    // The parts are found by object name; the QVERIFY stops the test before a missing one is
    // dereferenced.
    auto* horizontal = label.findChild<QWidget*>(QStringLiteral("m_pHorizontalLine"));
    auto* vertical = label.findChild<QWidget*>(QStringLiteral("m_pVerticalLine"));
    auto* text = label.findChild<QLabel*>(QStringLiteral("m_pTextLabel"));
    QVERIFY(horizontal && vertical && text);
    // Together these form the bracket: a 1-pixel line across row 12, a 1-pixel line down column 25
    // from row 12 to row 112, and the caption box above, columns 12 to 25, rows 0 to 11.
    QCOMPARE(horizontal->geometry(), QRect(0, 12, 26, 1));
    QCOMPARE(vertical->geometry(), QRect(25, 12, 1, 101));
    QCOMPARE(text->geometry(), QRect(12, 0, 14, 12));
    QCOMPARE(text->text(), QStringLiteral("TB"));
    QCOMPARE(text->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    // The lines are plain widgets that show their palette's Window colour only because they fill
    // their background.
    QVERIFY(horizontal->autoFillBackground() && vertical->autoFillBackground());
}

void TestMeterWidgets::talkbackLabelColours()
{
    const QColor green(0, 244, 0);
    MeterTalkbackLabel label;
    auto* horizontal = label.findChild<QWidget*>(QStringLiteral("m_pHorizontalLine"));
    auto* vertical = label.findChild<QWidget*>(QStringLiteral("m_pVerticalLine"));
    auto* text = label.findChild<QLabel*>(QStringLiteral("m_pTextLabel"));
    // The lines keep the same green in every colour group, which is why the bracket stays green
    // when disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(horizontal->palette().color(group, QPalette::Window), green);
        QCOMPARE(vertical->palette().color(group, QPalette::Window), green);
    }
    QCOMPARE(text->palette().color(QPalette::Active, QPalette::WindowText), green);
    QCOMPARE(text->palette().color(QPalette::Inactive, QPalette::WindowText), green);
    // Only the caption's Disabled text colour differs from the green.
    QCOMPARE(text->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(111, 110, 107));

    // As drawn: the bracket is green enabled and disabled; the caption greys out.
    for (bool enabled : {true, false}) {
        label.setEnabled(enabled);
        const QImage image = label.grab().toImage();
        // Samples the horizontal line at its left end, middle and right end.
        for (int x : {0, 13, 25})
            QCOMPARE(image.pixelColor(x, 12), green);
        // Samples the vertical line at its top, middle and bottom rows.
        for (int y : {12, 60, 112})
            QCOMPARE(image.pixelColor(25, y), green);
        // The pixel just left of the vertical line and one left of the caption box must not be
        // green, so the lines are one pixel thick and nothing around them is filled green.
        QVERIFY(image.pixelColor(24, 60) != green);
        QVERIFY(image.pixelColor(10, 5) != green);
        // The caption counts as green when any pixel of its box has green above red by more than
        // 80, which catches antialiased text; the disabled grey 111, 110, 107 gives 110 - 111 = -1
        // and never passes.
        bool captionGreen = false;
        for (int y = 0; y < 12; ++y)
            for (int x = 12; x < 26; ++x)
                captionGreen = captionGreen ||
                               image.pixelColor(x, y).green() - image.pixelColor(x, y).red() > 80;
        QCOMPARE(captionGreen, enabled);
    }
}

QTEST_MAIN(TestMeterWidgets)
#include "tst_MeterWidgets.moc"
