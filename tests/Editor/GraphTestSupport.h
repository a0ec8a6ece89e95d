// Support for the tests of the graph widgets: a widget that counts its paints
// and the thread they ran on, a check that a change made on a worker thread
// repaints on the GUI thread only, the widget painted on a transparent image,
// spontaneous wheel events and a parent that records what reaches it.
#pragma once

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPair>
#include <QThread>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest>

#include <atomic>
#include <thread>

#include "PixelCompare.h"
#include "TestWaits.h"

// `Widget` counting its paints and remembering the thread of the last one.
template <class Widget>
class PaintCounting : public Widget {
public:
    using Widget::Widget;
    std::atomic<int> paints{0};
    std::atomic<QThread*> paintThread{nullptr};

protected:
    void paintEvent(QPaintEvent* event) override
    {
        paintThread = QThread::currentThread();
        ++paints;
        Widget::paintEvent(event);
    }
};

// Shows a counting widget and waits until its first paints are over.
template <class Counting>
void showSettled(Counting& widget)
{
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget, kTestWait));
    QTRY_VERIFY_WITH_TIMEOUT(widget.paints > 0, kTestWait);
    deliverQueuedEvents();
}

// Runs `change` on a worker thread: the widget must not paint there (the
// worker only signals) and must repaint on the GUI thread afterwards.
template <class Counting, class Change>
void expectRepaintOnGuiThread(Counting& widget, Change change)
{
    widget.paints = 0;
    widget.paintThread = nullptr;
    std::thread worker(change);
    worker.join();
    QCOMPARE(widget.paints.load(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(widget.paints > 0, kTestWait);
    QCOMPARE(widget.paintThread.load(), QThread::currentThread());
}

// The widget's own painting (children included) on a transparent image.
inline QImage rendered(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

inline bool painted(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y)) != 0;
}

// The first and last painted row of column x, or (-1, -1).
inline QPair<int, int> paintedRows(const QImage& image, int x)
{
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        if (painted(image, x, y)) {
            if (first < 0)
                first = y;
            last = y;
        }
    return {first, last};
}

// A wheel event as the window system delivers it: spontaneous, so that an
// ignored one climbs to the parent (sendEvent would mark it as sent by code,
// which Qt never hands up). QtTest delivers its key events the same way.
inline void sendWheel(QWidget* widget, const QPoint& at, int angle)
{
    QWheelEvent event(QPointF(at), QPointF(widget->mapToGlobal(at)), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(widget, &event);
}

// A parent that records the mouse and wheel events reaching it.
class Recorder : public QWidget {
public:
    int presses = 0;
    int wheels = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        event->accept();
    }
    void wheelEvent(QWheelEvent* event) override
    {
        ++wheels;
        event->accept();
    }
};
