// Draws the editor's images into the folder given on the command line.
// The PNGs are committed beside Images.qrc; run this again after a change:
//   cmake --build build --target rdq4_draw_images && build/Editor/rdq4_draw_images Editor/Images
//
// Button images are vertical strips of equal frames: normal, pressed, disabled.
// Scroll arrows are strips of three frames: normal, pressed, disabled.
#include <QtMath>
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cstdio>
#include <functional>

namespace {

const QColor kTitleBar(0x2b, 0x2e, 0x33);
const QColor kGreen(0x01, 0x98, 0x75);
const QColor kLight(0xe8, 0xe8, 0xe8);
const QColor kDim(0x80, 0x80, 0x80);
const QColor kAlarm(0xf5, 0x8a, 0x02);
const QColor kRed(0xe8, 0x3a, 0x2a);

enum Frame { Normal = 0, Pressed = 1, Disabled = 2 };

QString g_dir;
int g_count = 0;

void save(const QImage& image, const char* name)
{
    const QString path = g_dir + QLatin1Char('/') + QLatin1String(name);
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    ++g_count;
}

QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A strip of three frames, each drawn by `draw` into a w x h rectangle.
QImage strip(int w, int h, const std::function<void(QPainter&, const QRectF&, Frame)>& draw)
{
    QImage image = blank(w, 3 * h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int f = 0; f < 3; ++f) {
        p.save();
        p.setClipRect(0, f * h, w, h);
        draw(p, QRectF(0, f * h, w, h), Frame(f));
        p.restore();
    }
    return image;
}

QColor ink(Frame f)
{
    return f == Disabled ? kDim : kLight;
}

QFont uiFont(int pixelSize, int weight)
{
    QFont font(QStringLiteral("M PLUS 1"));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// A rounded button face used by the title-bar buttons.
void face(QPainter& p, const QRectF& r, Frame f, qreal radius)
{
    const QRectF inner = r.adjusted(1, 1, -1, -1);
    QLinearGradient g(inner.topLeft(), inner.bottomLeft());
    if (f == Pressed) {
        g.setColorAt(0, kGreen.darker(130));
        g.setColorAt(1, kGreen);
    } else {
        g.setColorAt(0, QColor(0x4a, 0x4f, 0x57));
        g.setColorAt(1, QColor(0x3a, 0x3e, 0x45));
    }
    p.setPen(QPen(QColor(0x1c, 0x1e, 0x22), 1));
    p.setBrush(g);
    p.drawRoundedRect(inner, radius, radius);
}

void drawIcon()
{
    QImage image = blank(64, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kTitleBar);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    // Four level bars: the processor's monitoring at a glance.
    const int heights[4] = {22, 36, 28, 16};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(i == 1 ? kGreen.lighter(130) : kGreen);
        p.drawRoundedRect(QRectF(13 + i * 10, 46 - heights[i], 7, heights[i]), 2, 2);
    }
    p.setBrush(kLight);
    p.drawRect(QRectF(10, 49, 44, 3));
    save(image, "RDQ4_icon.png");
}

void drawLogo()
{
    QImage image = blank(90, 28);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = uiFont(19, QFont::Black);
    p.setFont(font);
    const QFontMetricsF metrics(font);
    const QString name = QStringLiteral("RDQ");
    const qreal nameWidth = metrics.horizontalAdvance(name);
    const qreal baseline = 19;
    p.setPen(kLight);
    p.drawText(QPointF(2, baseline), name);
    p.setPen(kGreen.lighter(125));
    p.drawText(QPointF(2 + nameWidth + 1, baseline), QStringLiteral("4"));
    const qreal total = nameWidth + 1 + metrics.horizontalAdvance(QStringLiteral("4"));
    p.fillRect(QRectF(2, 23, total, 2), kGreen);
    save(image, "logo_rdq4.png");
}

void drawClose()
{
    save(strip(26, 26, [](QPainter& p, const QRectF& r, Frame f) {
        p.setPen(Qt::NoPen);
        p.setBrush(f == Pressed ? kRed : f == Disabled ? QColor(0x55, 0x55, 0x55) : QColor(0xc8, 0x4b, 0x3c));
        p.drawEllipse(r.adjusted(3, 3, -3, -3));
        QPen pen(f == Disabled ? kDim : Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        const QPointF c = r.center();
        p.drawLine(c + QPointF(-4.5, -4.5), c + QPointF(4.5, 4.5));
        p.drawLine(c + QPointF(-4.5, 4.5), c + QPointF(4.5, -4.5));
    }), "close_btn.png");
}

void drawMinimize()
{
    save(strip(16, 16, [](QPainter& p, const QRectF& r, Frame f) {
        p.setPen(Qt::NoPen);
        p.setBrush(f == Pressed ? kGreen : f == Disabled ? QColor(0x55, 0x55, 0x55) : QColor(0x5a, 0x60, 0x69));
        p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
        p.setPen(QPen(f == Disabled ? kDim : Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        const QPointF c = r.center();
        p.drawLine(c + QPointF(-3.5, 0), c + QPointF(3.5, 0));
    }), "min_btn.png");
}

void drawFileButton()
{
    save(strip(50, 28, [](QPainter& p, const QRectF& r, Frame f) {
        face(p, r, f, 3);
        // A sheet with a folded corner and three lines of text.
        const QRectF sheet(r.center().x() - 7, r.top() + 6, 14, 17);
        QPainterPath path;
        path.moveTo(sheet.topLeft());
        path.lineTo(sheet.right() - 4, sheet.top());
        path.lineTo(sheet.right(), sheet.top() + 4);
        path.lineTo(sheet.bottomRight());
        path.lineTo(sheet.bottomLeft());
        path.closeSubpath();
        p.setPen(QPen(ink(f), 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(sheet.left() + 3, sheet.top() + 7 + i * 3.5), QPointF(sheet.right() - 3, sheet.top() + 7 + i * 3.5));
    }), "icon_File.png");
}

void drawLinkButton(bool online)
{
    save(strip(54, 28, [online](QPainter& p, const QRectF& r, Frame f) {
        face(p, r, f, 3);
        const QColor lamp = f == Disabled ? kDim : online ? QColor(0x33, 0xff, 0x66) : QColor(0x90, 0x90, 0x90);
        p.setPen(Qt::NoPen);
        p.setBrush(lamp);
        p.drawEllipse(QRectF(r.left() + 5, r.center().y() - 2.5, 5, 5));
        p.setPen(ink(f));
        p.setFont(uiFont(8, QFont::Bold));
        p.drawText(QRectF(r.left() + 11, r.top(), r.width() - 13, r.height()), Qt::AlignCenter,
                   online ? QStringLiteral("ONLINE") : QStringLiteral("OFFLINE"));
    }), online ? "btn_online.png" : "btn_offline.png");
}

void drawPulldown()
{
    save(strip(172, 28, [](QPainter& p, const QRectF& r, Frame f) {
        const QRectF inner = r.adjusted(1, 1, -1, -1);
        p.setPen(QPen(QColor(0x1c, 0x1e, 0x22), 1));
        p.setBrush(f == Pressed ? QColor(0x24, 0x27, 0x2b) : QColor(0x1f, 0x22, 0x26));
        p.drawRoundedRect(inner, 3, 3);
        QPainterPath arrow;
        const QPointF c(r.right() - 10, r.center().y() + 1);
        arrow.moveTo(c + QPointF(-4, -2.5));
        arrow.lineTo(c + QPointF(4, -2.5));
        arrow.lineTo(c + QPointF(0, 2.5));
        arrow.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(f == Disabled ? kDim : f == Pressed ? kGreen.lighter(140) : kLight);
        p.drawPath(arrow);
    }), "pulldown_172x28.png");
}

// The alarm icons share one warning badge with a symbol inside.
QImage alarmBase()
{
    return blank(44, 24);
}

void drawFan()
{
    QImage image = alarmBase();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(22, 12);
    p.setPen(QPen(kAlarm, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 10.5, 10.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kAlarm);
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(c);
        p.rotate(i * 120.0);
        QPainterPath blade;
        blade.moveTo(0, 0);
        blade.cubicTo(2, -4, 7, -7, 3, -8.5);
        blade.cubicTo(0, -8.5, -2.5, -4, 0, 0);
        p.drawPath(blade);
        p.restore();
    }
    p.drawEllipse(c, 1.8, 1.8);
    p.setPen(QPen(kRed, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14, 20), QPointF(30, 4));
    save(image, "icon_Fan_stop.png");
}

void drawBattery()
{
    QImage image = alarmBase();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kAlarm, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(8, 6, 26, 12), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(kAlarm);
    p.drawRect(QRectF(34.5, 9.5, 2.5, 5));
    p.setBrush(kRed);
    p.drawRect(QRectF(10.5, 8.5, 5, 7));
    save(image, "icon_Low_Battery.png");
}

void drawWarningTriangle(QPainter& p, const QColor& colour)
{
    QPainterPath tri;
    tri.moveTo(22, 1.5);
    tri.lineTo(33, 22);
    tri.lineTo(11, 22);
    tri.closeSubpath();
    p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tri);
}

void drawSystemError()
{
    QImage image = alarmBase();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawWarningTriangle(p, kAlarm);
    p.setPen(Qt::NoPen);
    p.setBrush(kAlarm);
    p.drawRoundedRect(QRectF(20.8, 8, 2.4, 8), 1, 1);
    p.drawEllipse(QPointF(22, 18.8), 1.4, 1.4);
    save(image, "icon_System_Error.png");
}

void drawDanteError()
{
    QImage image = alarmBase();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Three linked network nodes, the link to the right one broken.
    p.setPen(QPen(kAlarm, 1.6));
    p.drawLine(QPointF(12, 17), QPointF(22, 7));
    p.setPen(QPen(kRed, 1.6, Qt::DashLine));
    p.drawLine(QPointF(22, 7), QPointF(32, 17));
    p.setPen(Qt::NoPen);
    p.setBrush(kAlarm);
    p.drawEllipse(QPointF(12, 17), 3.5, 3.5);
    p.drawEllipse(QPointF(22, 7), 3.5, 3.5);
    p.setBrush(kRed);
    p.drawEllipse(QPointF(32, 17), 3.5, 3.5);
    save(image, "icon_Dante_Error.png");
}

void drawPowerError()
{
    QImage image = alarmBase();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath bolt;
    bolt.moveTo(24, 1.5);
    bolt.lineTo(15, 13.5);
    bolt.lineTo(21, 13.5);
    bolt.lineTo(19, 22.5);
    bolt.lineTo(29, 9.5);
    bolt.lineTo(23, 9.5);
    bolt.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kAlarm);
    p.drawPath(bolt);
    save(image, "icon_Power_Error.png");
}

// Scroll arrows: a small filled triangle per frame.
void drawArrow(const char* name, int w, int h, qreal angle)
{
    save(strip(w, h, [w, h, angle](QPainter& p, const QRectF& r, Frame f) {
        const QColor colour = f == Disabled ? QColor(0x8c, 0x8c, 0x8c) : f == Pressed ? Qt::white : QColor(0xd0, 0xd0, 0xd0);
        p.translate(r.center());
        p.rotate(angle);
        // Pointing up in a box of the frame's long side across.
        const qreal across = qMax(w, h) / 2.0;
        const qreal along = qMin(w, h) / 2.0;
        QPainterPath tri;
        tri.moveTo(0, -along);
        tri.lineTo(across, along);
        tri.lineTo(-across, along);
        tri.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPath(tri);
        Q_UNUSED(r);
    }), name);
}

// The padlock of the lock headings, 11 x 12: a solid body under a one-pixel
// shackle whose soft edges are given per pixel.
void drawPadlock(const char* name, const QColor& colour)
{
    static const int shackle[5][11] = {
        {0, 0, 0, 81, 208, 232, 207, 79, 0, 0, 0},
        {0, 0, 81, 205, 37, 0, 51, 220, 79, 0, 0},
        {0, 0, 209, 39, 0, 0, 0, 69, 202, 0, 0},
        {0, 0, 237, 0, 0, 0, 0, 17, 240, 0, 0},
        {0, 0, 240, 0, 0, 0, 0, 15, 240, 0, 0},
    };
    QImage image(11, 12, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 11; ++x) {
            const int alpha = y < 5 ? shackle[y][x] : 255;
            if (alpha > 0) {
                QColor c = colour;
                c.setAlpha(alpha);
                image.setPixelColor(x, y, c);
            }
        }
    }
    save(image, name);
}

// The small grey check box of the snapshot rows' lock, 13 x 12 per frame, in
// the six frames of a checkable button: off normal, pressed, disabled, then
// the same on. It sits on a light grey cell.
void drawSmallGreyCheckBox(const char* name)
{
    const int w = 13;
    const int h = 12;
    QImage image = blank(w, 6 * h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int frame = 0; frame < 6; ++frame) {
        const bool on = frame >= 3;
        const Frame f = Frame(frame % 3);
        const QRectF cell(0, frame * h, w, h);
        p.save();
        p.setClipRect(cell);
        // An 11 x 11 box centred in the frame.
        const QRectF box(cell.x() + 1.5, cell.y() + 0.5, 10, 10);
        const QColor border = f == Disabled ? QColor(0xaa, 0xaa, 0xaa) : QColor(0x6e, 0x6e, 0x6e);
        const QColor fill = f == Pressed ? QColor(0xc4, 0xc4, 0xc4)
                          : f == Disabled ? QColor(0xd6, 0xd6, 0xd6)
                                          : QColor(0xf2, 0xf2, 0xf2);
        p.setPen(QPen(border, 1));
        p.setBrush(fill);
        p.drawRoundedRect(box, 1.5, 1.5);
        if (on) {
            const QColor tick = f == Disabled ? QColor(0x99, 0x99, 0x99) : QColor(0x43, 0x43, 0x43);
            QPen pen(tick, 1.6);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            QPainterPath path;
            path.moveTo(box.left() + 2.2, box.top() + 5.2);
            path.lineTo(box.left() + 4.3, box.top() + 7.6);
            path.lineTo(box.left() + 8.0, box.top() + 2.6);
            p.drawPath(path);
        }
        p.restore();
    }
    p.end();
    save(image, name);
}

} // namespace

namespace {

// The face strip of the 128 x 16 source buttons: transparent bands (normal,
// held down or lit, disabled) with a one-pixel chevron pointing down near the
// right end, grey in the first band, white in the second, none in the third.
void drawPulldown128x16()
{
    QImage image = blank(128, 48);
    const QPoint chevron[] = {{117, 6}, {118, 7}, {119, 8}, {120, 9}, {121, 8}, {122, 7}, {123, 6}};
    const QColor colours[2] = {QColor(0xcc, 0xcc, 0xcc), QColor(0xff, 0xff, 0xff)};
    for (int band = 0; band < 2; ++band)
        for (const QPoint& p : chevron)
            image.setPixelColor(p.x(), p.y() + 16 * band, colours[band]);
    save(image, "pulldown_128x16.png");
}

// The face strip of the setup wizard's 128 x 16 pull-downs: clear bands
// (normal, held down or lit, disabled) over the button's own white face, with
// a seven-pixel chevron near the right end, black in the first band, white in
// the second (on the lit green) and none in the third.
void drawPulldownWizard()
{
    QImage image = blank(128, 48);
    const QPoint chevron[] = {{117, 6}, {123, 6}, {118, 7}, {122, 7}, {119, 8}, {121, 8}, {120, 9}};
    const QColor colours[2] = {Qt::black, Qt::white};
    for (int band = 0; band < 2; ++band)
        for (const QPoint& p : chevron)
            image.setPixelColor(p.x(), p.y() + 16 * band, colours[band]);
    save(image, "pulldown_wizard.png");
}

// The shadow under a tab row: one black column whose alpha grows downwards,
// stretched across the row by the label that shows it.
void drawShadow1Pix()
{
    QImage image(1, 8, QImage::Format_ARGB32);
    const int alpha[8] = {16, 39, 66, 96, 127, 159, 189, 217};
    for (int y = 0; y < 8; ++y)
        image.setPixelColor(0, y, QColor(0, 0, 0, alpha[y]));
    save(image, "shadow1pix.png");
}

// The check box of a checkable button: six w x h frames, unticked normal,
// pressed, disabled, then the same ticked. A one-pixel border round a clear
// inside, so the button's own grey shows through; pressed looks normal; the
// tick of a disabled box is faint.
void drawCheckBox(const char* name, int w, int h)
{
    QImage image = blank(w, 6 * h);
    QPainter p(&image);
    // The tick of the 13 x 12 box, scaled to the others.
    const qreal sx = w / 13.0;
    const qreal sy = h / 12.0;
    for (int frame = 0; frame < 6; ++frame) {
        const bool ticked = frame >= 3;
        const bool disabled = frame % 3 == 2;
        const int top = frame * h;
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(disabled ? QColor(0x4a, 0x48, 0x48) : QColor(0x33, 0x33, 0x33));
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, top, w - 1, h - 1);
        if (!ticked)
            continue;
        p.setRenderHint(QPainter::Antialiasing, true);
        QColor tick(Qt::white);
        if (disabled)
            tick.setAlpha(90);
        p.setPen(QPen(tick, 1.6 * qMin(sx, sy), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath path;
        path.moveTo(3.0 * sx, top + 6.0 * sy);
        path.lineTo(5.5 * sx, top + 8.5 * sy);
        path.lineTo(10.0 * sx, top + 3.0 * sy);
        p.drawPath(path);
    }
    p.end();
    save(image, name);
}

// The 123 x 21 pull-down: clear, with a one-pixel chevron at the right end;
// light grey normally, white while held, nothing when disabled.
void drawPulldownLarge()
{
    const int w = 123;
    const int h = 21;
    QImage image = blank(w, 3 * h);
    const QColor ink[2] = {QColor(0xcc, 0xcc, 0xcc), QColor(0xff, 0xff, 0xff)};
    const int left = 110;
    const int top = 8;
    const int rise[7] = {0, 1, 2, 3, 2, 1, 0};
    for (int frame = 0; frame < 2; ++frame)
        for (int i = 0; i < 7; ++i)
            image.setPixelColor(left + i, frame * h + top + rise[i], ink[frame]);
    save(image, "pulldown_large.png");
}

// ---- meter section ------------------------------------------------------------

// The well a meter bar grows in: 8 x 100, the bar inset by 2 on every side.
void drawMeterBack()
{
    QImage image = blank(8, 100);
    QPainter p(&image);
    p.fillRect(0, 0, 8, 100, QColor(0x33, 0x33, 0x33));
    p.fillRect(1, 1, 6, 98, QColor(0x0d, 0x0d, 0x0d));
    save(image, "meter_back.png");
}

// A 15 x 15 oscillator switch: six frames, off and on, each normal, pressed
// and disabled; `glyph` draws the signal into the face in the given colour.
void drawOscillatorSwitch(const char* name, const QColor& lit,
                          const std::function<void(QPainter&, const QRectF&)>& glyph)
{
    const int size = 15;
    QImage image = blank(size, 6 * size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int on = 0; on < 2; ++on) {
        for (int f = 0; f < 3; ++f) {
            const QRectF r(0, (on * 3 + f) * size, size, size);
            QColor faceColour = on ? lit : QColor(0x37, 0x36, 0x36);
            if (f == Pressed)
                faceColour = faceColour.lighter(130);
            else if (f == Disabled)
                faceColour = on ? lit.darker(200) : QColor(0x26, 0x26, 0x26);
            p.setPen(Qt::NoPen);
            p.setBrush(faceColour);
            p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
            const QColor ink = f == Disabled ? QColor(0x60, 0x60, 0x60) : on ? Qt::white : QColor(0x99, 0x99, 0x99);
            p.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            glyph(p, r.adjusted(2.5, 3.5, -2.5, -3.5));
        }
    }
    save(image, name);
}

void drawOscillatorButtons()
{
    // One period of a sine.
    drawOscillatorSwitch("btn_OSC.png", kGreen, [](QPainter& p, const QRectF& r) {
        QPainterPath wave;
        for (int i = 0; i <= 20; ++i) {
            const qreal t = i / 20.0;
            const QPointF point(r.left() + t * r.width(), r.center().y() - qSin(t * 2 * M_PI) * r.height() / 2);
            if (i == 0)
                wave.moveTo(point);
            else
                wave.lineTo(point);
        }
        p.drawPath(wave);
    });
    // Pink noise: a ragged trace whose swings shrink to the right.
    drawOscillatorSwitch("btn_PinkNoise.png", QColor(0xd8, 0x4a, 0x8c), [](QPainter& p, const QRectF& r) {
        const qreal swing[9] = {0.9, -0.7, 0.5, -1.0, 0.35, -0.55, 0.3, -0.25, 0.15};
        QPainterPath trace;
        for (int i = 0; i < 9; ++i) {
            const QPointF point(r.left() + i * r.width() / 8, r.center().y() - swing[i] * r.height() / 2);
            if (i == 0)
                trace.moveTo(point);
            else
                trace.lineTo(point);
        }
        p.drawPath(trace);
    });
}

// Cough indicators of a channel strip, 14 x 21: a microphone in the colour
// of the state's caption; the muted state crosses it out.
void drawCoughIcon(const char* name, const QColor& colour, bool crossed)
{
    QImage image = blank(14, 21);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(4.5, 3, 5, 8.5), 2.5, 2.5);
    QPen pen(colour, 1.2);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(2.5, 5, 9, 9), 180 * 16, 180 * 16);
    p.drawLine(QPointF(7, 14), QPointF(7, 16.5));
    p.drawLine(QPointF(4.5, 17), QPointF(9.5, 17));
    if (crossed) {
        // A transparent gap on either side of the stroke keeps it readable.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setPen(QPen(Qt::black, 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2, 3), QPointF(12, 17));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setPen(QPen(colour, 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2, 3), QPointF(12, 17));
    }
    save(image, name);
}

void drawCoughIcons()
{
    drawCoughIcon("icon_Cough_off.png", QColor(245, 50, 2), true);
    drawCoughIcon("icon_Cough_on.png", QColor(51, 255, 0), false);
    drawCoughIcon("icon_Cough_dis.png", QColor(0x80, 0x80, 0x80), false);
}

} // namespace
void drawPulldownSmall();
void drawPhaseButton();
void drawBandTypePulldown();
void drawGpiPulldowns();
void drawMonitorControlImages();
void drawPulldownMatrix52x16();
void drawInfoBack();
void drawOutputPatchLock();
void drawSpeakerMatrixPulldowns();
void drawPulldown53x16();
void drawUserAssignableImages();

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    g_dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_dir);

    drawIcon();
    drawLogo();
    drawClose();
    drawMinimize();
    drawFileButton();
    drawLinkButton(false);
    drawLinkButton(true);
    drawPulldown();
    drawFan();
    drawBattery();
    drawSystemError();
    drawDanteError();
    drawPowerError();
    // Frames: horizontal 5 x 10, vertical 10 x 5.
    drawArrow("scroll_horizontal_L.png", 5, 10, -90);
    drawArrow("scroll_horizontal_R.png", 5, 10, 90);
    drawArrow("scroll_vertical_up.png", 10, 5, 0);
    drawArrow("scroll_vertical_down.png", 10, 5, 180);
    drawPadlock("icon_lock_bk.png", Qt::black);
    drawPulldown128x16();
    drawPulldownWizard();
    drawShadow1Pix();
    drawCheckBox("check_box_s.png", 13, 12);
    drawCheckBox("check_box_l.png", 25, 23);
    drawPulldownLarge();
    drawPulldownSmall();
    drawMeterBack();
    drawOscillatorButtons();
    drawCoughIcons();
    drawSmallGreyCheckBox("check_box_s_gray.png");
    drawPhaseButton();
    drawBandTypePulldown();
    drawGpiPulldowns();
    drawMonitorControlImages();
    drawPulldownMatrix52x16();
    drawInfoBack();
    drawOutputPatchLock();
    drawSpeakerMatrixPulldowns();
    drawPulldown53x16();
    drawUserAssignableImages();
    std::printf("%d images written to %s\n", g_count, qPrintable(g_dir));
    return 0;
}

// The pull-down strip of the 171 x 16 source buttons of the matrix and speaker
// rows: transparent, so the button's own face colour shows through, with a
// small arrow in the 15 pixels the caption leaves free at the right.
void drawPulldownSmall()
{
    save(strip(171, 16, [](QPainter& p, const QRectF& r, Frame f) {
        if (f == Pressed)
            p.fillRect(r, QColor(0, 0, 0, 48));
        p.setPen(QPen(QColor(255, 255, 255, f == Disabled ? 24 : 48), 1));
        p.drawLine(QPointF(r.right() - 14.5, r.top() + 3), QPointF(r.right() - 14.5, r.bottom() - 3));
        QPainterPath arrow;
        const QPointF c(r.right() - 7, r.center().y() + 0.5);
        arrow.moveTo(c + QPointF(-3.5, -2));
        arrow.lineTo(c + QPointF(3.5, -2));
        arrow.lineTo(c + QPointF(0, 2.5));
        arrow.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(f == Disabled ? kDim : f == Pressed ? kGreen.lighter(160) : kLight);
        p.drawPath(arrow);
    }), "pulldown_171x16.png");
}

// The phase-invert switch of the selected channel: six 78 x 21 frames, off
// normal, pressed, disabled, then on. Clear, so the button's own fill shows;
// only the polarity sign, a circle struck through, grey while off and white
// while lit.
void drawPhaseButton()
{
    const int w = 78;
    const int h = 21;
    QImage image = blank(w, 6 * h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int frame = 0; frame < 6; ++frame) {
        const bool on = frame >= 3;
        const Frame state = Frame(frame % 3);
        QColor ink = on ? QColor(0xff, 0xff, 0xff) : QColor(0x99, 0x99, 0x99);
        if (state == Disabled)
            ink = QColor(0x78, 0x78, 0x78);
        const QPointF c(w / 2.0, frame * h + h / 2.0);
        p.setPen(QPen(ink, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 5.0, 5.0);
        p.drawLine(c + QPointF(-5.5, 7.0), c + QPointF(5.5, -7.0));
    }
    p.end();
    save(image, "btn_phase.png");
}

// The 54 x 21 pull-down of the EQ band types: clear, with a one-pixel
// chevron at the right end; light grey normally, white while held, nothing
// when disabled.
void drawBandTypePulldown()
{
    const int w = 54;
    const int h = 21;
    QImage image = blank(w, 3 * h);
    const QColor ink[2] = {QColor(0xcc, 0xcc, 0xcc), QColor(0xff, 0xff, 0xff)};
    const int left = w - 11;
    const int top = 9;
    const int rise[5] = {0, 1, 2, 1, 0};
    for (int frame = 0; frame < 2; ++frame)
        for (int i = 0; i < 5; ++i)
            image.setPixelColor(left + i, frame * h + top + rise[i], ink[frame]);
    save(image, "pulldown_small.png");
}

namespace {

// A pull-down strip w x 48 in the look of the 128 x 16 source buttons: clear
// bands (normal, held down, disabled) with a one-pixel chevron 7 pixels wide
// and 4 high from column `left`, grey in the first band, white in the second,
// none in the third.
void drawChevronStrip16At(int w, int left, const char* name)
{
    QImage image = blank(w, 48);
    const int rise[7] = {0, 1, 2, 3, 2, 1, 0};
    const QColor colours[2] = {QColor(0xcc, 0xcc, 0xcc), QColor(0xff, 0xff, 0xff)};
    for (int band = 0; band < 2; ++band)
        for (int i = 0; i < 7; ++i)
            image.setPixelColor(left + i, 16 * band + 6 + rise[i], colours[band]);
    save(image, name);
}

// The chevron 3 pixels from the right end. It lies right of a 10-pixel
// caption margin, so the widest captions ("Off Edge" in 63 pixels) keep a
// pixel clear of it.
void drawChevronStrip16(int w, const char* name)
{
    drawChevronStrip16At(w, w - 9, name);
}

} // namespace

// The GPI page's function (output column) and narrow pull-downs.
void drawGpiPulldowns()
{
    drawChevronStrip16(206, "pulldown_206x16.png");
    drawChevronStrip16(63, "pulldown_63x16.png");
}

// The channel-format pull-downs of the Monitor Matrix page: the chevron in
// columns 42 to 48, clear of the two-digit captions left of the 10-pixel margin.
void drawPulldown53x16()
{
    drawChevronStrip16At(53, 42, "pulldown_53x16.png");
}

// ---- monitor control ------------------------------------------------------------

namespace {

// A step button's arrow strip: normal, pressed, disabled frames of w x h with
// a filled triangle of the given size centred, pointing up or down. The frames
// are clear elsewhere: the button's own face shows through.
void drawStepArrow(const char* name, int w, int h, qreal across, qreal along, bool up)
{
    save(strip(w, h, [across, along, up](QPainter& p, const QRectF& r, Frame f) {
        const QColor colour = f == Disabled ? QColor(0x26, 0x2d, 0x32)
                            : f == Pressed  ? QColor(0xff, 0xff, 0xff)
                                            : QColor(0xbf, 0xbf, 0xbf);
        const QPointF c = r.center();
        const qreal tip = up ? -along / 2 : along / 2;
        QPainterPath tri;
        tri.moveTo(c.x(), c.y() + tip);
        tri.lineTo(c.x() + across / 2, c.y() - tip);
        tri.lineTo(c.x() - across / 2, c.y() - tip);
        tri.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPath(tri);
    }), name);
}

// The lock over the SPL step buttons, 14 x 18: a rounded body with a keyhole
// under an open-free shackle, in the captions' grey.
void drawSplLock()
{
    QImage image = blank(14, 18);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor grey(0x99, 0x99, 0x99);
    QPen shackle(grey, 2.0);
    shackle.setCapStyle(Qt::FlatCap);
    p.setPen(shackle);
    p.setBrush(Qt::NoBrush);
    QPainterPath arch;
    arch.moveTo(3.5, 9);
    arch.lineTo(3.5, 5.5);
    arch.arcTo(QRectF(3.5, 1, 7, 7), 180, -180);
    arch.lineTo(10.5, 9);
    p.drawPath(arch);
    p.setPen(Qt::NoPen);
    p.setBrush(grey);
    p.drawRoundedRect(QRectF(1, 8, 12, 10), 1.5, 1.5);
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.drawEllipse(QPointF(7, 12), 1.6, 1.6);
    p.drawRect(QRectF(6.4, 12, 1.2, 3.5));
    p.end();
    save(image, "icon_lock_spl.png");
}

// A monitor-type button, 70 x 70 per frame, six frames: off normal, pressed,
// disabled, then the same on. The whole face is drawn (unlit grey, lit green)
// inside a one-pixel black frame; `glyph` draws the symbol in a 40 x 40 box.
void drawTypeButton(const char* name, const std::function<void(QPainter&, const QRectF&, const QColor&)>& glyph)
{
    const int size = 70;
    QImage image = blank(size, 6 * size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int frame = 0; frame < 6; ++frame) {
        const bool on = frame >= 3;
        const Frame f = Frame(frame % 3);
        const QRectF r(0, frame * size, size, size);
        QColor faceColour = on ? kGreen : QColor(0x41, 0x4d, 0x57);
        QColor ink = on ? QColor(0xff, 0xff, 0xff) : QColor(0x7a, 0x7e, 0x81);
        if (f == Pressed) {
            faceColour = faceColour.darker(125);
        } else if (f == Disabled) {
            faceColour = QColor(0x26, 0x2d, 0x32);
            ink = QColor(0x00, 0x00, 0x00);
        }
        p.fillRect(r, Qt::black);
        p.fillRect(r.adjusted(1, 1, -1, -1), faceColour);
        p.save();
        p.setClipRect(r.adjusted(1, 1, -1, -1));
        glyph(p, QRectF(r.x() + 15, r.y() + 15, 40, 40), ink);
        p.restore();
    }
    p.end();
    save(image, name);
}

} // namespace

void drawMonitorControlImages()
{
    drawStepArrow("btn_small_up.png", 34, 21, 10, 6, true);
    drawStepArrow("btn_small_dw.png", 34, 21, 10, 6, false);
    drawStepArrow("btn_large_up.png", 38, 29, 14, 8, true);
    drawStepArrow("btn_large_down.png", 38, 29, 14, 8, false);
    drawSplLock();
    // A loudspeaker: the magnet box, the cone and two sound waves.
    drawTypeButton("btn_Speaker.png", [](QPainter& p, const QRectF& b, const QColor& ink) {
        QPainterPath cone;
        cone.moveTo(b.left() + 4, b.top() + 14);
        cone.lineTo(b.left() + 12, b.top() + 14);
        cone.lineTo(b.left() + 22, b.top() + 5);
        cone.lineTo(b.left() + 22, b.bottom() - 5);
        cone.lineTo(b.left() + 12, b.bottom() - 14);
        cone.lineTo(b.left() + 4, b.bottom() - 14);
        cone.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPath(cone);
        QPen wave(ink, 2.2);
        wave.setCapStyle(Qt::RoundCap);
        p.setPen(wave);
        p.setBrush(Qt::NoBrush);
        const QPointF c(b.left() + 22, b.center().y());
        p.drawArc(QRectF(c.x() - 8, c.y() - 8, 16, 16), -45 * 16, 90 * 16);
        p.drawArc(QRectF(c.x() - 15, c.y() - 15, 30, 30), -45 * 16, 90 * 16);
    });
    // Headphones: the band over two ear cups.
    drawTypeButton("btn_Headphone.png", [](QPainter& p, const QRectF& b, const QColor& ink) {
        QPen band(ink, 3.0);
        band.setCapStyle(Qt::FlatCap);
        p.setPen(band);
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(b.left() + 5.5, b.top() + 4, 29, 32), 0, 180 * 16);
        p.drawLine(QPointF(b.left() + 5.5, b.top() + 20), QPointF(b.left() + 5.5, b.top() + 26));
        p.drawLine(QPointF(b.right() - 5.5, b.top() + 20), QPointF(b.right() - 5.5, b.top() + 26));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(b.left() + 3, b.top() + 23, 9, 14), 3, 3);
        p.drawRoundedRect(QRectF(b.right() - 12, b.top() + 23, 9, 14), 3, 3);
    });
}

// The pull-down strip of the 52 x 16 EQ type buttons of the speaker management
// rows: transparent over the button's own face colour, with a small arrow in
// the 8 pixels the caption leaves free at the right.
void drawPulldownMatrix52x16()
{
    save(strip(52, 16, [](QPainter& p, const QRectF& r, Frame f) {
        if (f == Pressed)
            p.fillRect(r, QColor(0, 0, 0, 48));
        QPainterPath arrow;
        const QPointF c(r.right() - 4.5, r.center().y() + 0.5);
        arrow.moveTo(c + QPointF(-2.5, -1.5));
        arrow.lineTo(c + QPointF(2.5, -1.5));
        arrow.lineTo(c + QPointF(0, 2));
        arrow.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(f == Disabled ? kDim : f == Pressed ? kGreen.lighter(160) : kLight);
        p.drawPath(arrow);
    }), "pulldown_matrix_52x16.png");
}

// The information view's background, 1360 x 726: the view's grey with a soft
// light from above, the product mark on the left above the editor's version
// line, faint panels behind the network and information groups, and a rule
// above the copyright line. No text: the view writes its own.
void drawInfoBack()
{
    QImage image(1360, 726, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor base(0x87, 0x88, 0x88);
    QLinearGradient light(0, 0, 0, 726);
    light.setColorAt(0, base.lighter(112));
    light.setColorAt(0.45, base);
    light.setColorAt(1, base.darker(106));
    p.fillRect(image.rect(), light);

    // The mark: the level bars of the icon, large, over a dark plate.
    const QRectF plate(33, 92, 150, 110);
    p.setPen(Qt::NoPen);
    p.setBrush(kTitleBar);
    p.drawRoundedRect(plate, 14, 14);
    const int heights[4] = {44, 72, 56, 32};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(i == 1 ? kGreen.lighter(130) : kGreen);
        p.drawRoundedRect(QRectF(plate.left() + 30 + i * 24, plate.top() + 86 - heights[i], 16, heights[i]), 3, 3);
    }
    p.setBrush(kLight);
    p.drawRect(QRectF(plate.left() + 22, plate.top() + 90, plate.width() - 44, 5));

    // A rule under the version line, from the Legal button to the middle.
    p.fillRect(QRectF(33, 256, 592, 2), QColor(0x33, 0x33, 0x33, 110));

    // Panels behind the two groups (their labels sit on the top strip).
    const QColor panel(255, 255, 255, 34);
    const QColor edge(0x33, 0x33, 0x33, 70);
    p.setPen(QPen(edge, 1));
    p.setBrush(panel);
    p.drawRoundedRect(QRectF(670.5, 92.5, 275, 213), 6, 6);
    p.drawRoundedRect(QRectF(957.5, 92.5, 381, 219), 6, 6);

    // The rule above the copyright line.
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(528, 658, 800, 1), QColor(0x33, 0x33, 0x33, 140));
    p.fillRect(QRectF(528, 659, 800, 1), QColor(255, 255, 255, 60));
    p.end();
    save(image, "info_back.png");
}

// The padlock shown on a locked output port's black lock cell: the lock
// headings' padlock in #666666.
void drawOutputPatchLock()
{
    drawPadlock("icon_lock_gray.png", QColor(0x66, 0x66, 0x66));
}

// The Speaker Matrix page's pull-downs: 77 pixels in the input rows, 71 for
// the speaker-set formats. The blank before ".png" belongs to both names.
void drawSpeakerMatrixPulldowns()
{
    drawChevronStrip16(77, "pulldown_77x16 .png");
    drawChevronStrip16(71, "pulldown_71x16 .png");
}

// ---- user-assignable keys ------------------------------------------------------------

namespace {

// A pull-down strip of three 33-pixel states (normal, held down, nothing when
// disabled) of a w-pixel button: clear, with a one-pixel chevron 7 x 4 whose
// left edge lies 11 pixels from the right end, 14 pixels below each state's top.
void drawChevronStrip33(int w, const QColor& normal, const QColor& held, const char* name)
{
    const int h = 33;
    QImage image = blank(w, 3 * h);
    const QPoint chevron[] = {{0, 0}, {6, 0}, {1, 1}, {5, 1}, {2, 2}, {4, 2}, {3, 3}};
    const QColor colours[2] = {normal, held};
    for (int state = 0; state < 2; ++state)
        for (const QPoint& p : chevron)
            image.setPixelColor(w - 11 + p.x(), state * h + 14 + p.y(), colours[state]);
    save(image, name);
}

// The arrow between the key place panel and the key list: a white double
// chevron pointing left, towards the panel, on a clear ground.
void drawUserAssignableArrow()
{
    QImage image = blank(61, 59);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    for (qreal tip : {10.0, 32.0}) {
        QPainterPath chevron;
        chevron.moveTo(tip + 19, 11);
        chevron.lineTo(tip, 29.5);
        chevron.lineTo(tip + 19, 48);
        p.drawPath(chevron);
    }
    p.end();
    save(image, "arrow_user_assignable.png");
}

} // namespace

// The key list's pull-downs (function, parameter), the colour buttons' strips
// for dark and for light key colours, and the arrow.
void drawUserAssignableImages()
{
    const QColor grey(204, 204, 204);
    const QColor white(255, 255, 255);
    drawChevronStrip33(111, grey, white, "pulldown_111x33.png");
    drawChevronStrip33(77, grey, white, "pulldown_77x33.png");
    drawChevronStrip33(40, grey, white, "pulldown_color_white.png");
    drawChevronStrip33(40, QColor(51, 51, 51), QColor(0, 0, 0), "pulldown_color_black.png");
    drawUserAssignableArrow();
}
