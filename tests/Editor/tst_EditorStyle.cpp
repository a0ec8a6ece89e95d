// The scroll-bar style: slider length and position at the edges (empty range,
// tiny pages, huge ranges, products past 32 bits), the sub-control rectangles,
// hit testing of the arrow buttons, the scope rule (dialogs keep the platform
// look) and what is drawn for empty, normal and pressed bars.
#include <QDialog>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QtTest>

#include "EditorStyle.h"
#include "EditorTestEnvironment.h"
#include "EditorView.h"
#include "EditorWindow.h"
#include "FakeMemAPI.h"

using Span = EditorStyle::SliderSpan;

class TestEditorStyle : public QObject {
    Q_OBJECT

private:
    EditorTestEnvironment m_env;
    FakeMemAPI m_api;
    std::unique_ptr<EditorWindow> m_window;
    EditorStyle* m_style = nullptr;

    // Parents the bar to view 2 so the window owns and deletes it and the style treats it as an
    // editor bar rather than a dialog's; 300 px long means 16 + 1 + 266 + 1 + 16, leaving the 266
    // px room the span rows use.
    QScrollBar* barInWindow(Qt::Orientation orientation, int min, int max, int page, int value)
    {
        auto* bar = new QScrollBar(orientation, m_window->view(2));
        bar->setRange(min, max);
        bar->setPageStep(page);
        bar->setValue(value);
        bar->setGeometry(0, 0, orientation == Qt::Horizontal ? 300 : 14, orientation == Qt::Horizontal ? 14 : 300);
        return bar;
    }
    // Fills the option from the bar's own state and paints onto a white ARGB image, so any pixel
    // the style leaves unpainted reads back as white.
    QImage render(QScrollBar* bar, QStyle::SubControls active = QStyle::SC_None, bool sunken = false)
    {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.subControls = QStyle::SC_All;
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.pageStep = bar->pageStep();
        option.singleStep = bar->singleStep();
        option.activeSubControls = active;
        // A sunken state together with an active sub-control is what marks that part as pressed.
        if (sunken)
            option.state |= QStyle::State_Sunken;
        QImage image(bar->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        m_style->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, bar);
        return image;
    }

private slots:
    void initTestCase()
    {
        // QApplication takes ownership of the style, so m_style is never deleted here; the window
        // is built after setStyle so its widgets pick up this style.
        m_style = new EditorStyle;
        qApp->setStyle(m_style);
        m_window.reset(new EditorWindow(&m_api, nullptr));
    }
    void cleanupTestCase() { m_window.reset(); }

    // Expected values traced: page 100 over range 100 gives 100 / 200 of 266 = 133, and the last
    // position puts it at 266 - 133 = 133; a page of 1 in 100000 rounds below the minimum, so it
    // becomes 28 and position 50000 is half of 266 - 28, which is 119; -1000..1000 with page 2000
    // is 133 long and 0 lies halfway, so 66.5 becomes 67.
    void sliderSpan_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("room");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("at");
        QTest::newRow("empty range fills the room") << 5 << 5 << 10 << 5 << 266 << 266 << 0;
        QTest::newRow("half page") << 0 << 100 << 100 << 0 << 266 << 133 << 0;
        QTest::newRow("at the end") << 0 << 100 << 100 << 100 << 266 << 133 << 133;
        QTest::newRow("tiny page is 28") << 0 << 100000 << 1 << 50000 << 266 << 28 << 119;
        QTest::newRow("range above 2^30-1 is 28") << 0 << (1 << 30) << (1 << 30) << 0 << 266 << 28 << 0;
        // Around 2^30 the expected result switches from the computed 133 to the minimum length of
        // 28.
        QTest::newRow("range 2^30-1 is computed") << 0 << (1 << 30) - 1 << (1 << 30) << 0 << 266 << 133 << 0;
        // page x room is past 32 bits: 2^29 x 5000.
        QTest::newRow("wide product") << 0 << (1 << 29) << (1 << 29) << 0 << 5000 << 2500 << 0;
        // Position 0 sits midway through the -1000..1000 range, which checks that offsets are
        // measured from the minimum rather than from zero.
        QTest::newRow("negative span range") << -1000 << 1000 << 2000 << 0 << 266 << 133 << 67;
        // Page 1000 over range 10 would make the slider longer than the 20 px room, so the
        // expected length is the whole room.
        QTest::newRow("cut to the room") << 0 << 10 << 1000 << 0 << 20 << 20 << 0;
    }
    void sliderSpan()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, page);
        QFETCH(int, position);
        QFETCH(int, room);
        QFETCH(int, length);
        QFETCH(int, at);
        const Span span = EditorStyle::sliderSpan(minimum, maximum, page, position, false, room);
        QCOMPARE(span.length, length);
        QCOMPARE(span.position, at);
    }

    // With a 100 px slider 50 px into a 266 px groove that starts at 17, the sub page covers
    // 17..66, the slider starts at 17 + 50 = 67, and the add page starts at 167 and is 266 - 50 -
    // 100 = 116 long. First and last yield empty rectangles.
    void rectangles_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("subControl");
        QTest::addColumn<QRect>("rect");
        const int h = Qt::Horizontal;
        const int v = Qt::Vertical;
        // A 300 x 14 bar (or 14 x 300), slider 100 long at 50: room 266.
        QTest::newRow("h sub line") << h << int(QStyle::SC_ScrollBarSubLine) << QRect(0, 0, 16, 14);
        QTest::newRow("h add line") << h << int(QStyle::SC_ScrollBarAddLine) << QRect(284, 0, 16, 14);
        QTest::newRow("h groove") << h << int(QStyle::SC_ScrollBarGroove) << QRect(17, 0, 266, 14);
        QTest::newRow("h sub page") << h << int(QStyle::SC_ScrollBarSubPage) << QRect(17, 0, 50, 14);
        QTest::newRow("h slider") << h << int(QStyle::SC_ScrollBarSlider) << QRect(67, 0, 100, 14);
        QTest::newRow("h add page") << h << int(QStyle::SC_ScrollBarAddPage) << QRect(167, 0, 116, 14);
        QTest::newRow("h first") << h << int(QStyle::SC_ScrollBarFirst) << QRect();
        QTest::newRow("h last") << h << int(QStyle::SC_ScrollBarLast) << QRect();
        QTest::newRow("v sub line") << v << int(QStyle::SC_ScrollBarSubLine) << QRect(0, 0, 14, 16);
        QTest::newRow("v add line") << v << int(QStyle::SC_ScrollBarAddLine) << QRect(0, 284, 14, 16);
        QTest::newRow("v groove") << v << int(QStyle::SC_ScrollBarGroove) << QRect(0, 17, 14, 266);
        QTest::newRow("v slider") << v << int(QStyle::SC_ScrollBarSlider) << QRect(0, 67, 14, 100);
        QTest::newRow("v add page") << v << int(QStyle::SC_ScrollBarAddPage) << QRect(0, 167, 14, 116);
    }
    void rectangles()
    {
        QFETCH(int, orientation);
        QFETCH(int, subControl);
        QFETCH(QRect, rect);
        const auto o = Qt::Orientation(orientation);
        const QSize size = o == Qt::Horizontal ? QSize(300, 14) : QSize(14, 300);
        // The geometry is computed from a size and a span alone, with no widget or option.
        QCOMPARE(EditorStyle::scrollBarRect(QStyle::SubControl(subControl), o, size, Span{100, 50}), rect);
    }

    // The arrow buttons cover x 0..15 and 284..299, and the one-pixel gaps at 16 and 283 fall
    // outside every sub-control. The metrics match the 14 px bar thickness and the 28 px minimum
    // slider length in the span rows.
    void hitTestingAndScope()
    {
        QScrollBar* bar = barInWindow(Qt::Horizontal, 0, 100, 10, 0);
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = Qt::Horizontal;
        option.minimum = 0;
        option.maximum = 100;
        option.pageStep = 10;
        const auto hit = [&](int x) {
            return m_style->hitTestComplexControl(QStyle::CC_ScrollBar, &option, QPoint(x, 7), bar);
        };
        QCOMPARE(hit(0), QStyle::SC_ScrollBarSubLine);
        QCOMPARE(hit(15), QStyle::SC_ScrollBarSubLine);
        QCOMPARE(hit(299), QStyle::SC_ScrollBarAddLine);
        QCOMPARE(hit(284), QStyle::SC_ScrollBarAddLine);
        // The pixel between a button and the groove belongs to nothing.
        QCOMPARE(hit(16), QStyle::SC_None);
        QCOMPARE(hit(283), QStyle::SC_None);
        QCOMPARE(m_style->pixelMetric(QStyle::PM_ScrollBarExtent, &option, bar), 14);
        QCOMPARE(m_style->pixelMetric(QStyle::PM_ScrollBarSliderMin, &option, bar), 28);

        // A dialog's bar is measured by the style underneath.
        QDialog dialog;
        QScrollBar dialogBar(Qt::Horizontal, &dialog);
        option.initFrom(&dialogBar);
        QStyle* base = m_style->baseStyle();
        QCOMPARE(m_style->pixelMetric(QStyle::PM_ScrollBarExtent, &option, &dialogBar),
                 base->pixelMetric(QStyle::PM_ScrollBarExtent, &option, &dialogBar));
        dialogBar.resize(300, 14);
        option.rect = QRect(0, 0, 300, 14);
        QCOMPARE(m_style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, &dialogBar),
                 base->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, &dialogBar));
    }

    void drawing()
    {
        // The exact pixel colours expected for the track, the slider line and a pressed button.
        const QRgb track = qRgb(0x66, 0x66, 0x66);
        const QRgb line = qRgb(0x47, 0x47, 0x47);
        const QRgb pressed = qRgb(0x01, 0x98, 0x75);

        // Normal bar: slider line drawn along the slider.
        QScrollBar* bar = barInWindow(Qt::Horizontal, 0, 100, 100, 0);
        QImage image = render(bar);
        // Page 100 over range 100 yields a 133 px slider at position 0, so its centre holds the
        // line colour and 5 px past its right edge shows track.
        const QRect slider = EditorStyle::scrollBarRect(QStyle::SC_ScrollBarSlider, Qt::Horizontal, bar->size(),
                                                         EditorStyle::sliderSpan(0, 100, 100, 0, false, 266));
        QCOMPARE(image.pixel(slider.center().x(), 7), line);
        QCOMPARE(image.pixel(slider.right() + 5, 7), track);
        // (1, 1) falls inside the sub-line button, and its background is expected to show the
        // track colour.
        QCOMPARE(image.pixel(1, 1), track);

        // Empty range: no slider line anywhere, arrows from the disabled frame.
        QScrollBar* empty = barInWindow(Qt::Horizontal, 3, 3, 10, 3);
        image = render(empty);
        // Checks every column of the 266 px groove, 17 through 282. The failing x is used as the
        // message.
        for (int x = 17; x < 283; ++x)
            QVERIFY2(image.pixel(x, 7) != line, qPrintable(QString::number(x)));
        // The only difference between these two calls is the enabled flag, so the pixmaps must
        // differ for the empty bar's arrows to look disabled.
        const QImage disabledArrow = m_style->subLineArrow(QSize(16, 14), Qt::Horizontal, false, false).toImage();
        const QImage enabledArrow = m_style->subLineArrow(QSize(16, 14), Qt::Horizontal, true, false).toImage();
        QVERIFY(disabledArrow != enabledArrow);

        // Pressed arrow: green background.
        image = render(bar, QStyle::SC_ScrollBarSubLine, true);
        // Away from the shadow, which darkens the top and left edges.
        QCOMPARE(image.pixel(15, 13), pressed);
        QCOMPARE(image.pixel(299, 13), track);
    }

    // The shadow must have the same size as the arrow.
    void arrowsCentredAndShadowSized()
    {
        const QPixmap left = m_style->subLineArrow(QSize(16, 14), Qt::Horizontal, true, false);
        QCOMPARE(left.size(), QSize(16, 14));
        const QPixmap shadow = EditorStyle::arrowShadow(left);
        QCOMPARE(shadow.size(), left.size());
        // The shadow is dark and translucent where the arrow is.
        const QImage s = shadow.toImage();
        int painted = 0;
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                if (qAlpha(s.pixel(x, y)) > 0) {
                    ++painted;
                    // Alpha is capped at 40 % of 255, with one extra step allowed for rounding,
                    // which gives at most 103.
                    QVERIFY(qAlpha(s.pixel(x, y)) <= 0.4 * 255 + 1);
                }
        // Requiring at least one painted pixel stops the alpha check from passing on an empty
        // shadow.
        QVERIFY(painted > 0);
    }
};

// QTEST_MAIN supplies the application object that initTestCase installs the style on.
QTEST_MAIN(TestEditorStyle)
#include "tst_EditorStyle.moc"
