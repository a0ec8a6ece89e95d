// The editor's fonts: the point-to-pixel rule, the design families ("M+ 1c
// regular", "medium", "bold") coming out in the installed M PLUS 1 faces, and
// the parts of a tree that installFonts leaves alone.
#include <QDialog>
#include <QFontInfo>
#include <QLabel>
#include <QtTest>

#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "FakeMemAPI.h"

namespace {

// The parent takes ownership of the label; only the family, point size and weight are set, and the
// caller may change the rest.
QLabel* label(QWidget* parent, const QString& family, int pointSize, int weight = QFont::Normal)
{
    auto* l = new QLabel(QStringLiteral("Speaker Management"), parent);
    QFont f(family);
    f.setPointSize(pointSize);
    f.setWeight(weight);
    l->setFont(f);
    return l;
}

} // namespace

class TestEditorFonts : public QObject {
    Q_OBJECT

private slots:
    // Loads the bundled faces once, before any test looks them up.
    void initTestCase() { EditorWindow::loadFonts(); }

    void pointToPixel_data()
    {
        QTest::addColumn<qreal>("points");
        QTest::addColumn<int>("pixels");
        // Each row expects the whole part of the figure in its comment, so 13.9 gives 13 and 29.98
        // gives 29: fractions are dropped, not rounded.
        QTest::newRow("10 pt") << 10.0 << 13; // 13.9
        QTest::newRow("7 pt") << 7.0 << 9;    // 9.88
        QTest::newRow("12 pt") << 12.0 << 16; // 16.58
        QTest::newRow("8 pt") << 8.0 << 11;   // 11.22
        QTest::newRow("9 pt") << 9.0 << 12;   // 12.56
        QTest::newRow("22 pt") << 22.0 << 29; // 29.98
        // The smallest size still gives one pixel.
        QTest::newRow("1 pt") << 1.0 << 1;    // 1.84
    }
    void pointToPixel()
    {
        QFETCH(qreal, points);
        QFETCH(int, pixels);
        QCOMPARE(EditorWindow::pixelSizeForPointSize(points), pixels);
    }

    void designFamiliesMapToInstalledFaces_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("resultWeight");
        QTest::newRow("regular") << "M+ 1c regular" << int(QFont::Normal) << "Regular" << int(QFont::Normal);
        QTest::newRow("medium") << "M+ 1c medium" << int(QFont::Normal) << "Medium" << int(QFont::Normal);
        QTest::newRow("bold") << "M+ 1c bold" << int(QFont::Bold) << "Bold" << int(QFont::Bold);
        // A bold label set in the regular face keeps the face and asks weight 75.
        QTest::newRow("bold regular") << "M+ 1c regular" << int(QFont::Bold) << "Regular" << int(QFont::Bold);
        // Weight 58 already comes out Bold, while the next row's 57 stays Normal; the switch lies
        // between those two values.
        QTest::newRow("demibold is bold") << "M+ 1c medium" << 58 << "Medium" << int(QFont::Bold);
        QTest::newRow("medium weight is normal") << "M+ 1c regular" << 57 << "Regular" << int(QFont::Normal);
    }
    void designFamiliesMapToInstalledFaces()
    {
        QFETCH(QString, design);
        QFETCH(int, weight);
        QFETCH(QString, style);
        QFETCH(int, resultWeight);
        QWidget root;
        // The label sits one level down, so installFonts must reach grandchildren.
        QWidget* page = new QWidget(&root);
        QLabel* l = label(page, design, 10, weight);
        EditorWindow::installFonts(&root);
        QCOMPARE(l->font().family(), QStringLiteral("M PLUS 1"));
        QCOMPARE(l->font().styleName(), style);
        QCOMPARE(l->font().weight(), resultWeight);
        // 10 points become 13 pixels, by the rule tested above.
        QCOMPARE(l->font().pixelSize(), 13);
        // What is drawn is that face, not a fallback.
        const QFontInfo info(l->font());
        QCOMPARE(info.family(), QStringLiteral("M PLUS 1"));
        QCOMPARE(info.styleName(), style);
        QCOMPARE(info.pixelSize(), 13);
    }

    void treeRules()
    {
        QWidget root;
        QFont rootFont(QStringLiteral("M+ 1c regular"));
        rootFont.setPointSize(10);
        root.setFont(rootFont);
        // Inherits the design family from root.
        auto* inherited = new QLabel(QStringLiteral("Main"), &root);
        QLabel* other = label(&root, QStringLiteral("DejaVu Sans"), 12);
        QLabel* pixels = label(&root, QStringLiteral("M+ 1c regular"), 10);
        QFont pf = pixels->font();
        pf.setPixelSize(20);
        pixels->setFont(pf);
        auto* dialog = new QDialog(&root);
        QLabel* inDialog = label(dialog, QStringLiteral("M+ 1c regular"), 10);

        EditorWindow::installFonts(&root);
        // The root itself keeps its design family and point size; only its descendants are
        // converted.
        QCOMPARE(root.font().family(), QStringLiteral("M+ 1c regular"));
        QCOMPARE(root.font().pointSize(), 10);
        QCOMPARE(inherited->font().family(), QStringLiteral("M PLUS 1"));
        QCOMPARE(inherited->font().pixelSize(), 13);
        QCOMPARE(other->font().family(), QStringLiteral("DejaVu Sans"));
        // A family other than the design ones keeps its name, but 12 points still become 16
        // pixels.
        QCOMPARE(other->font().pixelSize(), 16);
        // A size already given in pixels is left as it is.
        QCOMPARE(pixels->font().pixelSize(), 20);
        // Top-level widgets inside the tree keep their fonts.
        QCOMPARE(inDialog->font().family(), QStringLiteral("M+ 1c regular"));
        QCOMPARE(inDialog->font().pointSize(), 10);

        // Applying again changes nothing.
        EditorWindow::installFonts(&root);
        QCOMPARE(inherited->font().pixelSize(), 13);
        QCOMPARE(other->font().pixelSize(), 16);
    }

    void mainWindowAndMenuFont()
    {
        // The test environment is built before the window.
        EditorTestEnvironment env;
        FakeMemAPI api;
        EditorWindow window(&api, nullptr);
        QLabel* message = window.findChild<QLabel*>(QStringLiteral("m_pMessageLabel"));
        QCOMPARE(message->font().pixelSize(), 29); // 22 points
        QCOMPARE(QFontInfo(message->font()).family(), QStringLiteral("M PLUS 1"));
        QWidget* tab = window.findChild<QWidget*>(QStringLiteral("m_pSpeakerManagementButton"));
        QCOMPARE(tab->font().pixelSize(), 13);
        QCOMPARE(QFontInfo(tab->font()).family(), QStringLiteral("M PLUS 1"));
        const QFont menu = window.menuFont();
        // The menu font is set in pixels, 12 of them, in the installed face.
        QCOMPARE(menu.pixelSize(), 12);
        QCOMPARE(QFontInfo(menu).family(), QStringLiteral("M PLUS 1"));
    }
};

QTEST_MAIN(TestEditorFonts)
#include "tst_EditorFonts.moc"
