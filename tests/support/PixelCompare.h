// Comparing a drawing made here with one made elsewhere.
//
// The same antialiased drawing (edges, gradients, glyphs) computed by another
// build of Qt or FreeType, or on another processor, comes out a step or two of
// 255 apart here and there. So a picture drawn by this build is never compared
// byte for byte with a stored file, nor with a colour read off one machine's
// drawing: every channel of every pixel may be kPixelRounding steps away.
// Anything beyond is a real change: an edge moved even by a fraction of a
// pixel shifts its pixels by tens of steps, and a changed colour or size shows
// in whole areas. A picture compared with a fresh paint in the same process
// needs none of this and stays exact.
//
// Colours are compared as the painter computes them, premultiplied by alpha.
// A PNG stores them unpremultiplied, where one painted step of a pixel at
// alpha 3 becomes 85 steps, yet it shows as one step over any background.
// Qt's own unpremultiplying on saving already differs by processor: without
// SSE4.1 a score of the editor's images come out a step apart at their
// translucent edges as stored, and not at all as painted.
#pragma once

#include <QColor>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QStringList>

#include <cstdlib>

constexpr int kPixelRounding = 2;

// True when the two pixels show the same colour but for rounding: alpha and
// every premultiplied colour channel within `tolerance` steps.
inline bool pixelsNear(QRgb a, QRgb b, int tolerance = kPixelRounding)
{
    const QRgb p = qPremultiply(a);
    const QRgb q = qPremultiply(b);
    return std::abs(qAlpha(p) - qAlpha(q)) <= tolerance && std::abs(qRed(p) - qRed(q)) <= tolerance
           && std::abs(qGreen(p) - qGreen(q)) <= tolerance && std::abs(qBlue(p) - qBlue(q)) <= tolerance;
}

inline bool colorsNear(const QColor& a, const QColor& b, int tolerance = kPixelRounding)
{
    return pixelsNear(a.rgba(), b.rgba(), tolerance);
}

// Empty when `actual` shows the drawing `expected` shows: the same size and
// every pixel near (above), whatever formats the two are held in. Otherwise
// what differs, for a failure message.
inline QString imageDifference(const QImage& expected, const QImage& actual, int tolerance = kPixelRounding)
{
    if (expected.isNull() || actual.isNull())
        return expected.isNull() == actual.isNull() ? QString() : QStringLiteral("one of the images is empty");
    if (expected.size() != actual.size())
        return QStringLiteral("size %1x%2 instead of %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    // One fixed format for both, unpremultiplied as pixelsNear takes them.
    const QImage e = expected.convertToFormat(QImage::Format_ARGB32);
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    QString first;
    for (int y = 0; y < e.height(); ++y) {
        const QRgb* le = reinterpret_cast<const QRgb*>(e.constScanLine(y));
        const QRgb* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        for (int x = 0; x < e.width(); ++x) {
            if (pixelsNear(le[x], la[x], tolerance))
                continue;
            if (count++ == 0)
                first = QStringLiteral("(%1, %2) is %3 instead of %4")
                            .arg(x)
                            .arg(y)
                            .arg(QColor::fromRgba(la[x]).name(QColor::HexArgb),
                                 QColor::fromRgba(le[x]).name(QColor::HexArgb));
        }
    }
    if (count == 0)
        return QString();
    return QStringLiteral("%1 pixel(s) beyond %2 steps, first %3").arg(count).arg(tolerance).arg(first);
}

// Every PNG in `expectedDir` against the one of the same name in `actualDir`:
// one line per image missing from either folder, unreadable or different.
// Empty when the two folders hold the same drawings.
inline QStringList folderDifferences(const QString& expectedDir, const QString& actualDir,
                                     int tolerance = kPixelRounding)
{
    const QStringList filter{QStringLiteral("*.png")};
    const QStringList expected = QDir(expectedDir).entryList(filter, QDir::Files, QDir::Name);
    const QStringList actual = QDir(actualDir).entryList(filter, QDir::Files, QDir::Name);
    QStringList problems;
    for (const QString& name : expected) {
        if (!actual.contains(name)) {
            problems << name + QStringLiteral(": only in ") + expectedDir;
            continue;
        }
        QImageReader readExpected(expectedDir + QLatin1Char('/') + name);
        QImageReader readActual(actualDir + QLatin1Char('/') + name);
        const QImage e = readExpected.read();
        const QImage a = readActual.read();
        if (e.isNull() || a.isNull()) {
            const QImageReader& bad = e.isNull() ? readExpected : readActual;
            problems << name + QStringLiteral(": unreadable in ") + (e.isNull() ? expectedDir : actualDir)
                            + QStringLiteral(" (") + bad.errorString() + QLatin1Char(')');
            continue;
        }
        const QString difference = imageDifference(e, a, tolerance);
        if (!difference.isEmpty())
            problems << name + QStringLiteral(": ") + difference;
    }
    for (const QString& name : actual)
        if (!expected.contains(name))
            problems << name + QStringLiteral(": only in ") + actualDir;
    return problems;
}
