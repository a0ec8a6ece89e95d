// The comparison of drawings made on different machines (PixelCompare.h):
// the rounding of antialiased edges passes, a real change of a drawing fails.
// Cases are built from an antialiased drawing made here and from one of the
// editor's committed images, changed in memory.
#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <vector>

#include "PixelCompare.h"

namespace {

const QColor kInk(0x01, 0x98, 0x75);

// A rounded face with a gradient and a ring beside it, antialiased, on a
// transparent ground; held as a PNG holds it.
QImage drawing(qreal dx = 0, const QColor& ink = kInk, QSize size = QSize(40, 24))
{
    // Painting happens in premultiplied form, and the result is converted to straight ARGB32 on
    // return, which is the form a PNG holds.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 2, 0, 20);
    g.setColorAt(0, ink.lighter(140));
    g.setColorAt(1, ink);
    p.setPen(QPen(QColor(0x1c, 0x1e, 0x22), 1));
    p.setBrush(g);
    // Half-pixel coordinates, plus a fractional dx, decide how the antialiased edges fall on the
    // pixel grid. The "edges moved a quarter pixel" case depends on this.
    p.drawRoundedRect(QRectF(2.5 + dx, 2.5, 20, 18), 5, 5);
    p.setPen(QPen(ink, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(31 + dx, 12), 6, 6);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage committed()
{
    // RDQ4_IMAGES_DIR is joined to the literal at compile time. A missing file yields a null
    // image, which initTestCase rejects.
    return QImage(QStringLiteral(RDQ4_IMAGES_DIR "/logo_rdq4.png"));
}

// Every channel of every pixel moved by `steps` as painted (premultiplied),
// where rounding happens: up, or down where up would leave the range.
QImage nudged(const QImage& stored, int steps)
{
    QImage image = stored.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            // One up/down decision per pixel, taken from alpha, keeps every channel within 0 to
            // 255 and no colour above alpha. For example, an opaque (200,1,...,255) with steps 2
            // goes down: 200 becomes 198, 1 becomes 3 because it is below steps, and alpha becomes
            // 253.
            const bool up = qAlpha(p) + steps <= 255;
            auto move = [&](int c) { return up || c < steps ? c + steps : c - steps; };
            line[x] = qRgba(move(qRed(p)), move(qGreen(p)), move(qBlue(p)), up ? qAlpha(p) + steps : qAlpha(p) - steps);
        }
    }
    // Un-premultiplying turns a step at low alpha into a large stored change. The comparison has
    // to allow for this.
    return image.convertToFormat(QImage::Format_ARGB32);
}

QPoint firstOpaque(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                return QPoint(x, y);
    return QPoint(-1, -1);
}

// One channel (alpha = 3, red = 2, ...) of the first opaque pixel `steps` away.
QImage onePixel(const QImage& stored, int channel, int steps)
{
    QImage image = stored.convertToFormat(QImage::Format_ARGB32);
    const QPoint at = firstOpaque(image);
    // No opaque pixel gives an empty image. initTestCase makes sure both fixtures have one.
    if (at.x() < 0)
        return QImage();
    QRgb pixel = image.pixel(at);
    // QRgb is 0xAARRGGBB, so channel 3 shifts by 24 to alpha and channel 0 to blue. A value of 255
    // moved by 3 cannot go up, so it becomes 252. The chosen pixel is opaque, so the alpha cases
    // always move down.
    const int shift = 8 * channel;
    const int value = (pixel >> shift) & 0xff;
    const int moved = value + steps <= 255 ? value + steps : value - steps;
    pixel = (pixel & ~(0xffu << shift)) | (uint(moved) << shift);
    image.setPixel(at, pixel);
    return image;
}

// The drawing moved by whole pixels, the same size, transparent where it left.
QImage shifted(const QImage& stored, int dx, int dy)
{
    QImage image(stored.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Source mode copies alpha rather than blending. With dx 1, column 0 stays transparent from
    // the fill and the last column falls off the canvas.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(dx, dy, stored);
    p.end();
    return image;
}

// The same drawing on a canvas `grow` columns wider (or narrower).
QImage resized(const QImage& stored, int grow)
{
    QImage image(stored.width() + grow, stored.height(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, stored);
    p.end();
    return image;
}

QImage withPixel(QImage image, const QPoint& at, QRgb pixel)
{
    // The image is converted to straight ARGB32 so that setPixel stores the given QRgb as it is.
    image = image.convertToFormat(QImage::Format_ARGB32);
    image.setPixel(at, pixel);
    return image;
}

using Change = std::function<QImage(const QImage&)>;

struct ImageCase {
    const char* name;
    Change change; // of the stored fixture
    bool same;
    bool drawnHereOnly = false; // draws afresh rather than changing the fixture
    // When set, the comparison uses before(fixture) on the stored side instead of the plain
    // fixture.
    Change before = nullptr;    // the fixture's own side, when it differs from the stored file
};

QImage faint(const QImage& image, int red)
{
    // At alpha 3, red 85 premultiplies to 85*3/255 = 1 and red 170 to 2. These are one painted
    // step apart, though 85 apart as stored.
    return withPixel(image, QPoint(0, 0), qRgba(red, 0, 0, 3));
}

const std::vector<ImageCase>& imageCases()
{
    // Built once and shared by images_data and images, which refer to a case only by its index.
    // The nudge and single-pixel pairs (2 same, 3 different) place the tolerance between 2 and 3
    // steps.
    static const std::vector<ImageCase> cases{
        {"itself", [](const QImage& i) { return i; }, true},
        {"nudged by 1", [](const QImage& i) { return nudged(i, 1); }, true},
        {"nudged by 2", [](const QImage& i) { return nudged(i, 2); }, true},
        {"nudged by 3", [](const QImage& i) { return nudged(i, 3); }, false},
        {"nudged by 8", [](const QImage& i) { return nudged(i, 8); }, false},
        {"one pixel's alpha by 2", [](const QImage& i) { return onePixel(i, 3, 2); }, true},
        {"one pixel's alpha by 3", [](const QImage& i) { return onePixel(i, 3, 3); }, false},
        {"one pixel's red by 3", [](const QImage& i) { return onePixel(i, 2, 3); }, false},
        {"one pixel's blue by 3", [](const QImage& i) { return onePixel(i, 0, 3); }, false},
        {"shifted one pixel right", [](const QImage& i) { return shifted(i, 1, 0); }, false},
        {"shifted one pixel down", [](const QImage& i) { return shifted(i, 0, 1); }, false},
        {"one column narrower", [](const QImage& i) { return resized(i, -1); }, false},
        {"one transparent column wider", [](const QImage& i) { return resized(i, 1); }, false},
        {"held premultiplied", [](const QImage& i) { return i.convertToFormat(QImage::Format_ARGB32_Premultiplied); },
         true},
        {"empty", [](const QImage&) { return QImage(); }, false},
        // A faint edge pixel a painted step apart is 85 steps apart as stored.
        {"faint pixel a painted step apart", [](const QImage& i) { return faint(i, 170); }, true, false,
         [](const QImage& i) { return faint(i, 85); }},
        {"transparent pixel of another colour",
         [](const QImage& i) { return withPixel(i, QPoint(0, 0), qRgba(255, 255, 255, 0)); }, true, false,
         [](const QImage& i) { return withPixel(i, QPoint(0, 0), qRgba(0, 0, 0, 0)); }},
        {"edges moved a quarter pixel", [](const QImage&) { return drawing(0.25); }, false, true},
        {"ink 4 steps bluer", [](const QImage&) { return drawing(0, QColor(0x01, 0x98, 0x79)); }, false, true},
        {"ink red", [](const QImage&) { return drawing(0, QColor(0xe8, 0x3a, 0x2a)); }, false, true},
        {"drawn on a larger canvas", [](const QImage&) { return drawing(0, kInk, QSize(40, 25)); }, false, true},
    };
    return cases;
}

// The fixtures of the folder cases, as the drawing program would write them.
void writeSet(const QString& dir)
{
    // The committed and drawn sets are written identically, so any difference comes only from the
    // case's change.
    QDir().mkpath(dir);
    QVERIFY(drawing().save(dir + QStringLiteral("/face.png")));
    QVERIFY(drawing(0, QColor(0xe8, 0x3a, 0x2a)).save(dir + QStringLiteral("/with blank .png")));
    QVERIFY(committed().save(dir + QStringLiteral("/logo.png")));
}

struct FolderCase {
    const char* name;
    std::function<void(const QString& drawn)> change;
    // Reported lines are matched only by these starts, which leaves the folder paths and any
    // detail after them unchecked.
    QStringList problems; // each a start of one reported line, in order
};

QString at(const QString& dir, const char* name)
{
    return dir + QLatin1Char('/') + QLatin1String(name);
}

const std::vector<FolderCase>& folderCases()
{
    static const std::vector<FolderCase> cases{
        {"the same set", [](const QString&) {}, {}},
        {"a drawing rounded apart",
         [](const QString& d) { QVERIFY(nudged(committed(), 2).save(at(d, "logo.png"))); }, {}},
        {"other files are not images",
         [](const QString& d) {
             // Opening for writing creates an empty non-image file, and no problem is expected for
             // it.
             QFile f(at(d, "Images.qrc"));
             QVERIFY(f.open(QIODevice::WriteOnly));
         },
         {}},
        {"a drawing changed", [](const QString& d) { QVERIFY(drawing(0.5).save(at(d, "face.png"))); },
         {"face.png: "}},
        {"a drawing of another size",
         [](const QString& d) { QVERIFY(resized(drawing(), 1).save(at(d, "with blank .png"))); },
         {"with blank .png: size 41x24 instead of 40x24"}},
        {"a committed image not drawn", [](const QString& d) { QVERIFY(QFile::remove(at(d, "logo.png"))); },
         {"logo.png: only in "}},
        {"a drawn image not committed",
         [](const QString& d) { QVERIFY(drawing().save(at(d, "new.png"))); }, {"new.png: only in "}},
        {"a drawn image cut short",
         [](const QString& d) {
             QFile f(at(d, "face.png"));
             QVERIFY(f.open(QIODevice::ReadWrite));
             // Cutting the file to half its length leaves a PNG that no longer reads.
             QVERIFY(f.resize(f.size() / 2));
         },
         {"face.png: unreadable in "}},
        {"two faults at once",
         [](const QString& d) {
             QVERIFY(QFile::remove(at(d, "face.png")));
             QVERIFY(shifted(committed(), 1, 0).save(at(d, "logo.png")));
         },
         {"face.png: only in ", "logo.png: "}},
    };
    return cases;
}

} // namespace

class TestPixelCompare : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Every case compares against this file, so a missing one stops the run here.
        QVERIFY(!committed().isNull());
        // The pixel cases need an opaque pixel and antialiased edges to work on.
        for (const QImage& fixture : {drawing(), committed()}) {
            QVERIFY(firstOpaque(fixture).x() >= 0);
            bool partial = false;
            // The scan stops at the first pixel whose alpha is strictly between 0 and 255.
            for (int y = 0; y < fixture.height() && !partial; ++y)
                for (int x = 0; x < fixture.width() && !partial; ++x)
                    partial = qAlpha(fixture.pixel(x, y)) > 0 && qAlpha(fixture.pixel(x, y)) < 255;
            QVERIFY(partial);
        }
    }

    void images_data()
    {
        QTest::addColumn<bool>("drawnHere");
        QTest::addColumn<int>("row");
        // Every case runs on the fresh drawing. Cases that draw afresh are skipped for the logo,
        // since they ignore the fixture and would only repeat.
        for (bool drawnHere : {true, false})
            for (size_t i = 0; i < imageCases().size(); ++i)
                if (drawnHere || !imageCases()[i].drawnHereOnly)
                    QTest::addRow("%s: %s", drawnHere ? "drawing" : "logo_rdq4.png", imageCases()[i].name)
                        << drawnHere << int(i);
    }

    void images()
    {
        QFETCH(bool, drawnHere);
        QFETCH(int, row);
        const ImageCase& c = imageCases()[size_t(row)];
        const QImage fixture = drawnHere ? drawing() : committed();
        const QImage stored = c.before ? c.before(fixture) : fixture;
        const QImage changed = c.change(fixture);
        const QString difference = imageDifference(stored, changed);
        // On failure, the message shows the reported difference, or says that none was found.
        QVERIFY2(difference.isEmpty() == c.same, qPrintable(difference.isEmpty() ? QStringLiteral("no difference found")
                                                                                  : difference));
        // Either way round.
        QCOMPARE(imageDifference(changed, stored).isEmpty(), c.same);
    }

    void folders_data()
    {
        QTest::addColumn<int>("row");
        for (size_t i = 0; i < folderCases().size(); ++i)
            QTest::newRow(folderCases()[i].name) << int(i);
    }

    void folders()
    {
        QFETCH(int, row);
        const FolderCase& c = folderCases()[size_t(row)];
        // The temporary folder and both sets are removed when dir goes out of scope.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString committedDir = dir.filePath(QStringLiteral("committed"));
        const QString drawnDir = dir.filePath(QStringLiteral("drawn"));
        writeSet(committedDir);
        writeSet(drawnDir);
        c.change(drawnDir);
        // A QVERIFY inside the change lambda returns only from the lambda. This check stops the
        // test when one of those checks has failed.
        if (QTest::currentTestFailed())
            return;
        const QStringList problems = folderDifferences(committedDir, drawnDir);
        // The count is compared first, so the prefix loop below never indexes past either list.
        QCOMPARE(problems.size(), c.problems.size());
        for (int i = 0; i < problems.size(); ++i)
            QVERIFY2(problems[i].startsWith(c.problems[i]), qPrintable(problems[i]));
    }
};

QTEST_GUILESS_MAIN(TestPixelCompare)
#include "tst_PixelCompare.moc"
