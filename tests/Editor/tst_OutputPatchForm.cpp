// The output patch form: its widgets by class, their names in creation order,
// the grid every column follows and the containers continue, palettes, fonts
// and properties by family, the texts, the padlocks in their cells, the
// binding of the label cells (shown over the real parameter API), and the
// padlock images themselves.
#include <QLabel>
#include <QtTest>

#include <map>
#include <set>

#include "Controls/ColorPushButtonController.h"
#include "Controls/TextLabelController.h"
#include "EditorWindow.h"
#include "FakeMemAPI.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RoutingFixture.h"
#include "Views/OutputPatchTab.h"

namespace {

// Object names in the order the form creates them.
QStringList expectedOrder()
{
    QStringList names;
    // Appends one block of ports: every Number for from..to, then every Source, then a
    // LockBackground and Lock pair per port, then every Label; rows("AnalogOut", 1, 8) thus yields
    // 8 Numbers before the first Source.
    auto rows = [&](const QString& stem, int from, int to) {
        for (const char* part : {"Number", "Source"})
            for (int n = from; n <= to; ++n)
                names << QStringLiteral("m_p%1%2%3").arg(stem).arg(n).arg(QLatin1String(part));
        for (int n = from; n <= to; ++n)
            names << QStringLiteral("m_p%1%2LockBackground").arg(stem).arg(n)
                  << QStringLiteral("m_p%1%2Lock").arg(stem).arg(n);
        for (int n = from; n <= to; ++n)
            names << QStringLiteral("m_p%1%2Label").arg(stem).arg(n);
    };
    // The three column headings of a section, in the order Source, Lock, Label.
    auto headings = [&](const QString& prefix) {
        names << prefix + "SourceLabel" << prefix + "LockLabel" << prefix + "LabelLabel";
    };
    // The Number cells of Dante ports 1 to 16 come right after the left headings and ahead of the
    // 17-to-32 container and its own bar.
    names << "m_pDanteOutVerticalBar" << "m_pDanteOutLabel";
    headings("m_pDanteOutLeft");
    for (int n = 1; n <= 16; ++n)
        names << QStringLiteral("m_pDanteOut%1Number").arg(n);
    // The container and its bar precede their rows because collect visits a widget before its
    // children.
    names << "m_pDanteOut17To32" << "m_pDanteOut17To32VerticalBar";
    rows("DanteOut", 17, 32);
    // Ports 1 to 16 without their numbers, which came first.
    const int before = names.size();
    // The block for ports 1 to 16 starts with their 16 Number names, already listed above, so
    // exactly those 16 entries are cut from the position where the block began.
    rows("DanteOut", 1, 16);
    names.erase(names.begin() + before, names.begin() + before + 16);
    names << "m_pDanteOut33To64";
    headings("m_pDanteOutRight");
    rows("DanteOut", 33, 64);
    // Analog Out has 8 ports and AES / EBU Out 16; each section lists its bar, title and headings
    // before its rows.
    for (const QString& stem : {QStringLiteral("AnalogOut"), QStringLiteral("AESEBUOut")}) {
        names << "m_p" + stem + "VerticalBar" << "m_p" + stem + "Label";
        headings("m_p" + stem);
        rows(stem, 1, stem == QLatin1String("AnalogOut") ? 8 : 16);
    }
    return names;
}

// Depth first, each widget before its children: the creation order.
void collect(const QObject* parent, QList<QWidget*>& out)
{
    // QObject::children() keeps insertion order, so this pre-order walk reproduces the order in
    // which the form created its widgets; non-widget children and anything beneath them are
    // skipped.
    for (QObject* child : parent->children()) {
        if (auto* w = qobject_cast<QWidget*>(child)) {
            out << w;
            collect(w, out);
        }
    }
}

// One column of the grid: a run of ports whose cells all sit at fixed offsets from the x of the
// section's vertical bar.
struct Column {
    const char* stem;
    int first, last;  // ports
    int barX;         // B of the column's grid
};
// Both Dante columns use the DanteOut stem; the second starts at port 33, and its bar x of 314
// puts its Number cells at x 319, where the 33-to-64 container starts.
const Column kColumns[] = {
    {"DanteOut", 1, 32, 7},
    {"DanteOut", 33, 64, 314},
    {"AnalogOut", 1, 8, 636},
    {"AESEBUOut", 1, 16, 958},
};

} // namespace

// One page is built for the whole run and shared by every test function, so a test that changes it
// must put it back.
class TestOutputPatchForm : public QObject {
    Q_OBJECT

private:
    // Without an API the page leaves the form as it built it.
    std::unique_ptr<OutputPatchTab> m_page;

    // findChild searches recursively and casts to T, so a widget of another class is reported
    // missing like an absent one; the warning names it so a failing comparison can be traced.
    template <typename T = QWidget>
    T* child(const QString& name) const
    {
        T* w = m_page->findChild<T*>(name);
        if (w == nullptr)
            qWarning("no widget %s", qPrintable(name));
        return w;
    }
    // Maps the widget's origin into page coordinates, so rows nested in the containers compare
    // against the same page grid as rows on the page; a missing widget gives a null rectangle,
    // which matches no expected one.
    QRect onPage(const QString& name) const
    {
        QWidget* w = child(name);
        return w == nullptr ? QRect() : QRect(w->mapTo(m_page.get(), QPoint(0, 0)), w->size());
    }

private slots:
    // The three constructor arguments are all null; labelCells shows that the third is the memory
    // API.
    void initTestCase() { m_page.reset(new OutputPatchTab(nullptr, nullptr, nullptr)); }
    void cleanupTestCase() { m_page.reset(); }

    // Checks the class mix, name uniqueness and creation order of every descendant widget, then
    // the page's own name, size and background filling.
    void widgetsByClassAndName()
    {
        QList<QWidget*> widgets;
        collect(m_page.get(), widgets);
        std::map<QString, int> byClass;
        std::set<QString> names;
        QStringList order;
        for (QWidget* w : widgets) {
            // className() reports the most derived class that declares Q_OBJECT.
            ++byClass[QString::fromLatin1(w->metaObject()->className())];
            names.insert(w->objectName());
            order << w->objectName();
        }
        // 94 + 191 + 88 + 88 = 461 widgets; the 88 buttons and 88 label controllers match the 64
        // Dante, 8 Analog and 16 AES / EBU ports.
        const std::map<QString, int> expected{{"QWidget", 94}, {"QLabel", 191}, {"ColorPushButtonController", 88},
                                              {"TextLabelController", 88}};
        QCOMPARE(byClass, expected);
        // The set holds 461 names only if no two widgets share one, since that equals the widget
        // count.
        QCOMPARE(int(names.size()), 461);
        // Compares the full pre-order list, so any reordering of creation fails here even with the
        // same set of names.
        QCOMPARE(order, expectedOrder());
        QCOMPARE(m_page->objectName(), QStringLiteral("OutputPatchTab"));
        QCOMPARE(m_page->size(), QSize(1360, 663));
        QVERIFY(m_page->autoFillBackground());
    }

    // Every column follows one rule from its bar's x, wherever its rows live.
    void columnRule()
    {
        // Each row's y is 110 plus 17 per port past the column's first; Dante port 17 lands at 110
        // + 17 * 16 = 382 and Analog port 3 at 144.
        for (const Column& c : kColumns) {
            for (int n = c.first; n <= c.last; ++n) {
                const int y = 110 + 17 * (n - c.first);
                const QString row = QStringLiteral("m_p%1%2").arg(QLatin1String(c.stem)).arg(n);
                // The four cells sit 5, 25, 154 and 174 pixels right of the bar; with the Analog
                // bar at 636, its Source cells start at x 661.
                QCOMPARE(onPage(row + "Number"), QRect(c.barX + 5, y, 19, 16));
                QCOMPARE(onPage(row + "Source"), QRect(c.barX + 25, y, 128, 16));
                QCOMPARE(onPage(row + "LockBackground"), QRect(c.barX + 154, y, 19, 16));
                QCOMPARE(onPage(row + "Label"), QRect(c.barX + 174, y, 128, 16));
                // The padlock inside its own cell, 4 pixels in and 2 down.
                auto* lock = child<QLabel>(row + "Lock");
                // The padlock is a child of its background cell, so its geometry is relative to
                // that cell rather than to the page.
                QCOMPARE(lock->parentWidget(), child(row + "LockBackground"));
                QCOMPARE(lock->geometry(), QRect(4, 2, 11, 12));
            }
        }
    }

    // Fixed page rectangles for the bars, containers, titles and headings, which lie outside the
    // per-port rule.
    void sections_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");  // in page coordinates
        // Ends at y 380 (59 + 322 - 1), where Dante port 16's row ends (110 + 17 * 15 + 16 - 1);
        // the lower bar continues from 381.
        QTest::newRow("dante bar") << "m_pDanteOutVerticalBar" << QRect(7, 59, 4, 322);
        QTest::newRow("dante lower bar") << "m_pDanteOut17To32VerticalBar" << QRect(7, 381, 4, 272);
        // The 17-to-32 container starts at the same x and y as its bar and is as tall; the rows
        // inside it still land on the page grid because onPage maps through it.
        QTest::newRow("dante 17 to 32") << "m_pDanteOut17To32" << QRect(7, 381, 302, 272);
        // Starts at x 319, which is bar 314 plus 5, and at y 93, the heading row, and reaches down
        // to y 652 like the lower Dante container.
        QTest::newRow("dante 33 to 64") << "m_pDanteOut33To64" << QRect(319, 93, 297, 560);
        QTest::newRow("dante title") << "m_pDanteOutLabel" << QRect(20, 56, 81, 16);
        // Headings sit one row above the first port (93 = 110 - 17) at the cells' x offsets: 32 =
        // 7 + 25, 161 = 7 + 154, 181 = 7 + 174.
        QTest::newRow("dante left source") << "m_pDanteOutLeftSourceLabel" << QRect(32, 93, 128, 16);
        QTest::newRow("dante left lock") << "m_pDanteOutLeftLockLabel" << QRect(161, 93, 19, 16);
        QTest::newRow("dante left label") << "m_pDanteOutLeftLabelLabel" << QRect(181, 93, 128, 16);
        QTest::newRow("dante right source") << "m_pDanteOutRightSourceLabel" << QRect(339, 93, 128, 16);
        QTest::newRow("dante right lock") << "m_pDanteOutRightLockLabel" << QRect(468, 93, 19, 16);
        QTest::newRow("dante right label") << "m_pDanteOutRightLabelLabel" << QRect(488, 93, 128, 16);
        QTest::newRow("analog bar") << "m_pAnalogOutVerticalBar" << QRect(636, 59, 4, 186);
        QTest::newRow("analog title") << "m_pAnalogOutLabel" << QRect(649, 56, 81, 16);
        QTest::newRow("analog lock heading") << "m_pAnalogOutLockLabel" << QRect(790, 93, 19, 16);
        QTest::newRow("aes bar") << "m_pAESEBUOutVerticalBar" << QRect(958, 59, 4, 322);
        QTest::newRow("aes title") << "m_pAESEBUOutLabel" << QRect(971, 56, 111, 16);
        QTest::newRow("aes label heading") << "m_pAESEBUOutLabelLabel" << QRect(1132, 93, 128, 16);
    }
    void sections()
    {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        QCOMPARE(onPage(name), rect);
    }

    // Hiding the containers takes their rows and shortens the Dante bar to
    // the rows still shown; the form itself hides nothing.
    void containersAndWhatTheFormShows()
    {
        // Port 16 belongs to the page, ports 17 and 33 to the two containers, which is why hiding
        // a container hides only its own ports.
        QCOMPARE(child("m_pDanteOut16Source")->parentWidget(), m_page.get());
        QCOMPARE(child("m_pDanteOut17Source")->parentWidget(), child("m_pDanteOut17To32"));
        QCOMPARE(child("m_pDanteOut33Source")->parentWidget(), child("m_pDanteOut33To64"));
        // Every descendant starts visible relative to the page and enabled.
        for (QWidget* w : m_page->findChildren<QWidget*>())
            QVERIFY2(w->isVisibleTo(m_page.get()) && w->isEnabled(), qPrintable(w->objectName()));

        // Hiding a container hides its descendants, including the lower Dante bar and the padlocks
        // nested two levels down inside lock cells.
        child("m_pDanteOut17To32")->hide();
        child("m_pDanteOut33To64")->hide();
        QVERIFY(!child("m_pDanteOut17To32VerticalBar")->isVisibleTo(m_page.get()));
        QVERIFY(!child("m_pDanteOut40Lock")->isVisibleTo(m_page.get()));
        // Both bottoms are y 380: the upper bar reaches exactly to the last row that stays on the
        // page.
        QCOMPARE(onPage("m_pDanteOutVerticalBar").bottom(), onPage("m_pDanteOut16Source").bottom());
        // The containers are shown again because the page is shared with the tests that follow.
        child("m_pDanteOut17To32")->show();
        child("m_pDanteOut33To64")->show();
    }

    // Each row names a widget, a colour group, a role and the colour expected there; an empty name
    // stands for the page itself.
    void palettes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("role");
        QTest::addColumn<QColor>("colour");
        const int active = QPalette::Active;
        const int inactive = QPalette::Inactive;
        const int disabled = QPalette::Disabled;
        QTest::newRow("page base") << "" << active << int(QPalette::Base) << QColor("#ffffff");
        QTest::newRow("page base disabled") << "" << disabled << int(QPalette::Base) << QColor("#878888");
        QTest::newRow("page window") << "" << inactive << int(QPalette::Window) << QColor("#878888");
        QTest::newRow("bar") << "m_pAESEBUOutVerticalBar" << disabled << int(QPalette::Window) << QColor("#ff9900");
        QTest::newRow("lower bar") << "m_pDanteOut17To32VerticalBar" << active << int(QPalette::Window)
                                   << QColor("#ff9900");
        QTest::newRow("title disabled") << "m_pAnalogOutLabel" << disabled << int(QPalette::WindowText)
                                        << QColor("#333333");
        QTest::newRow("source heading disabled") << "m_pDanteOutRightSourceLabel" << disabled
                                                 << int(QPalette::WindowText) << QColor("#333333");
        QTest::newRow("label heading") << "m_pDanteOutLeftLabelLabel" << active << int(QPalette::WindowText)
                                       << QColor("#333333");
        QTest::newRow("label heading disabled") << "m_pAESEBUOutLabelLabel" << disabled << int(QPalette::WindowText)
                                                << QColor("#6f6e6b");
        QTest::newRow("number cell") << "m_pDanteOut50Number" << inactive << int(QPalette::Window)
                                     << QColor("#cccccc");
        QTest::newRow("number text disabled") << "m_pAnalogOut8Number" << disabled << int(QPalette::WindowText)
                                              << QColor("#000000");
        QTest::newRow("source face") << "m_pDanteOut1Source" << active << int(QPalette::Button) << QColor("#666666");
        QTest::newRow("source face disabled") << "m_pDanteOut20Source" << disabled << int(QPalette::Button)
                                              << QColor("#000000");
        QTest::newRow("source text disabled") << "m_pAESEBUOut3Source" << disabled << int(QPalette::ButtonText)
                                              << QColor("#999999");
        QTest::newRow("source highlight") << "m_pAnalogOut2Source" << disabled << int(QPalette::Highlight)
                                          << QColor("#019875");
        QTest::newRow("lock cell") << "m_pDanteOut64LockBackground" << active << int(QPalette::Window)
                                   << QColor("#000000");
        QTest::newRow("label cell text") << "m_pAESEBUOut16Label" << disabled << int(QPalette::WindowText)
                                         << QColor("#999999");
        QTest::newRow("label cell") << "m_pDanteOut33Label" << inactive << int(QPalette::Window) << QColor("#000000");
    }
    void palettes()
    {
        QFETCH(QString, name);
        QFETCH(int, group);
        QFETCH(int, role);
        QFETCH(QColor, colour);
        // Group and role travel as ints in the data table and are cast back to the Qt enums here.
        QWidget* w = name.isEmpty() ? m_page.get() : child(name);
        QCOMPARE(w->palette().color(QPalette::ColorGroup(group), QPalette::ColorRole(role)), colour);
    }

    void fontsAndProperties()
    {
        // The page font is the base from which child fonts take whatever they do not set.
        QCOMPARE(m_page->font().family(), QStringLiteral("M+ 1c regular"));
        QCOMPARE(m_page->font().pointSize(), 10);
        QCOMPARE(m_page->font().styleStrategy(), QFont::PreferAntialias);
        for (const char* name : {"m_pDanteOutLabel", "m_pAnalogOutLabel", "m_pAESEBUOutLabel"}) {
            const QFont title = child(name)->font();
            QCOMPARE(title.family(), QStringLiteral("M+ 1c bold"));
            QCOMPARE(title.pointSize(), 10);
            QVERIFY(title.bold());
        }
        // The small font takes the rest from the page.
        for (const char* name : {"m_pDanteOut40Number", "m_pDanteOut20Source", "m_pAnalogOut1Label"}) {
            // These cells set only the point size, so family and style strategy resolve from the
            // page font.
            const QFont f = child(name)->font();
            QCOMPARE(f.pointSize(), 8);
            QCOMPARE(f.family(), QStringLiteral("M+ 1c regular"));
            QCOMPARE(f.styleStrategy(), QFont::PreferAntialias);
        }
        // A heading with no font of its own equals the page font.
        QCOMPARE(child("m_pDanteOutRightSourceLabel")->font(), m_page->font());

        // As many buttons as ports; each must share the same focus, fill, text and pixmap settings
        // and carry no address name or tooltip.
        const auto buttons = m_page->findChildren<ColorPushButtonController*>();
        QCOMPARE(buttons.size(), 88);
        for (auto* b : buttons) {
            QCOMPARE(b->focusPolicy(), Qt::ClickFocus);
            QVERIFY(b->autoFillBackground());
            QCOMPARE(b->textAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
            QVERIFY(b->textSingleLine());
            QCOMPARE(b->textRightMargin(), 15);
            QCOMPARE(b->pixmaps().size(), QSize(128, 48));
            QVERIFY(b->addressName().isEmpty());
            QVERIFY(b->toolTip().isEmpty());
        }
        const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
        QCOMPARE(child<QLabel>("m_pAESEBUOut9Number")->alignment(), centred);
        QVERIFY(child("m_pAESEBUOut9Number")->autoFillBackground());
        QVERIFY(child("m_pDanteOut9LockBackground")->autoFillBackground());
        QCOMPARE(child<QLabel>("m_pAnalogOutSourceLabel")->alignment(), centred);
        QCOMPARE(child<QLabel>("m_pAnalogOut3Lock")->alignment(), centred);
        // Compared against a freshly built QLabel, so the title keeps whatever default alignment
        // QLabel has.
        QCOMPARE(child<QLabel>("m_pDanteOutLabel")->alignment(), QLabel().alignment());
    }

    void texts()
    {
        QCOMPARE(child<QLabel>("m_pDanteOutLabel")->text(), QStringLiteral("Dante Out"));
        QCOMPARE(child<QLabel>("m_pAnalogOutLabel")->text(), QStringLiteral("Analog Out"));
        QCOMPARE(child<QLabel>("m_pAESEBUOutLabel")->text(), QStringLiteral("AES / EBU Out"));
        // All four heading sets share the Source and Label texts; the lock heading has no text and
        // shows the black padlock image instead.
        for (const char* prefix : {"m_pDanteOutLeft", "m_pDanteOutRight", "m_pAnalogOut", "m_pAESEBUOut"}) {
            const QString p = QLatin1String(prefix);
            QCOMPARE(child<QLabel>(p + "SourceLabel")->text(), QStringLiteral("Source"));
            QCOMPARE(child<QLabel>(p + "LabelLabel")->text(), QStringLiteral("Label"));
            QVERIFY(child<QLabel>(p + "LockLabel")->text().isEmpty());
        }
        // Each Number label shows its port number in decimal, so the second Dante column starts
        // from "33".
        for (const Column& c : kColumns) {
            const int first = c.first == 33 ? 33 : 1;
            for (int n = first; n <= c.last; ++n)
                QCOMPARE(child<QLabel>(QStringLiteral("m_p%1%2Number").arg(QLatin1String(c.stem)).arg(n))->text(),
                         QString::number(n));
        }
    }

    // Every lock cell carries the grey padlock, every heading the black one.
    void padlocks()
    {
        // Compared premultiplied, as a pixmap holds them.
        auto premultiplied = [](const QImage& image) {
            return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        // Both sides are premultiplied so the image comparison sees one format, whatever format
        // the resource file or the label's pixmap uses.
        const QImage grey = premultiplied(QImage(QStringLiteral(":/Editor/Images/icon_lock_gray.png")));
        const QImage black = premultiplied(QImage(QStringLiteral(":/Editor/Images/icon_lock_bk.png")));
        QVERIFY(!grey.isNull() && !black.isNull());
        auto shown = [&](const QString& name) {
            return premultiplied(child<QLabel>(name)->pixmap(Qt::ReturnByValue).toImage());
        };
        int cells = 0;
        for (const Column& c : kColumns) {
            // cells counts every port visited: 32 + 32 + 8 + 16 = 88.
            for (int n = c.first; n <= c.last; ++n, ++cells)
                QCOMPARE(shown(QStringLiteral("m_p%1%2Lock").arg(QLatin1String(c.stem)).arg(n)), grey);
        }
        QCOMPARE(cells, 88);
        for (const char* name : {"m_pDanteOutLeftLockLabel", "m_pDanteOutRightLockLabel", "m_pAnalogOutLockLabel",
                                 "m_pAESEBUOutLockLabel"})
            QCOMPARE(shown(QLatin1String(name)), black);
    }

    // One padlock in two inks: a solid body under a one-pixel shackle with
    // soft edges.
    void padlockImages_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QColor>("ink");
        QTest::newRow("grey") << ":/Editor/Images/icon_lock_gray.png" << QColor(0x66, 0x66, 0x66);
        QTest::newRow("black") << ":/Editor/Images/icon_lock_bk.png" << QColor(0, 0, 0);
    }
    void padlockImages()
    {
        QFETCH(QString, path);
        QFETCH(QColor, ink);
        // Alpha values for the top five rows of the 11-pixel-wide image; rows 5 to 11 are expected
        // fully opaque.
        static const int shackle[5][11] = {
            {0, 0, 0, 81, 208, 232, 207, 79, 0, 0, 0},
            {0, 0, 81, 205, 37, 0, 51, 220, 79, 0, 0},
            {0, 0, 209, 39, 0, 0, 0, 69, 202, 0, 0},
            {0, 0, 237, 0, 0, 0, 0, 17, 240, 0, 0},
            {0, 0, 240, 0, 0, 0, 0, 15, 240, 0, 0},
        };
        const QImage image(path);
        QCOMPARE(image.size(), QSize(11, 12));
        // Walks all 11 by 12 pixels, checking alpha everywhere and colour only where the pixel is
        // not fully transparent, since a transparent pixel's colour is not asserted.
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 11; ++x) {
                const QColor c = image.pixelColor(x, y);
                const int alpha = y < 5 ? shackle[y][x] : 255;
                QCOMPARE(c.alpha(), alpha);
                // QColor::rgb() returns the colour with opaque alpha, so this compares red, green
                // and blue only.
                if (alpha > 0)
                    QCOMPARE(c.rgb(), ink.rgb());
            }
        }
    }

    // Cell n shows element n - 1 of its section's descriptions once the API
    // is handed out; port 1 never sets its element.
    void labelCells()
    {
        // A description section: its port count and the parameter uid its Label cells address;
        // item is not read below.
        struct Section {
            const char* stem;
            int count;
            int item;
            const char* uid;
        };
        const Section sections[] = {
            {"DanteOut", 64, 170, "SMD_ITEM_UID_OutPatchDanteDescript"},
            {"AnalogOut", 8, 164, "SMD_ITEM_UID_OutPatchAnalogDescript"},
            {"AESEBUOut", 16, 167, "SMD_ITEM_UID_OutPatchAesDescript"},
        };
        for (const Section& s : sections) {
            for (int n = 1; n <= s.count; ++n) {
                auto* cell = child<TextLabelController>(QStringLiteral("m_p%1%2Label").arg(QLatin1String(s.stem)).arg(n));
                // Each cell addresses element n - 1 of its section at index 0 in y, so Dante port
                // 64 reads element 63.
                QCOMPARE(cell->addressName(), QLatin1String(s.uid));
                QCOMPARE(cell->addressX(), n - 1);
                QCOMPARE(cell->addressY(), 0);
                QVERIFY(cell->autoFillBackground());
            }
        }

        // The page is declared after the API, so it is destroyed first and never outlives the API
        // it points to.
        RDQ4MemAPI api;
        // Built with the API yet not bound: the cells show nothing until setMemAPIRecursive runs.
        OutputPatchTab page(nullptr, nullptr, &api);
        auto cell = [&](const char* stem, int n) {
            return page.findChild<TextLabelController*>(QStringLiteral("m_p%1%2Label").arg(QLatin1String(stem)).arg(n));
        };
        QVERIFY(api.setString(SMD_OutPatchDanteDescript, 0, 0, "Stage Box A"));
        QCOMPARE(cell("DanteOut", 1)->shownText(), QString());  // unbound
        // After binding, cell 1 shows the value written before it, so binding picks up stored
        // values, and later writes reach their cells too.
        EditorWindow::setMemAPIRecursive(&page, &api);
        QVERIFY(api.setString(SMD_OutPatchDanteDescript, 63, 0, "Recorder R"));
        QVERIFY(api.setString(SMD_OutPatchAnalogDescript, 0, 0, "Main L"));
        QVERIFY(api.setString(SMD_OutPatchAesDescript, 15, 0, "Broadcast"));
        QCOMPARE(cell("DanteOut", 1)->shownText(), QStringLiteral("Stage Box A"));
        // Port 2 maps to Dante element 1, which no call writes, so it shows an empty string.
        QCOMPARE(cell("DanteOut", 2)->shownText(), QString());
        QCOMPARE(cell("DanteOut", 64)->shownText(), QStringLiteral("Recorder R"));
        QCOMPARE(cell("AnalogOut", 1)->shownText(), QStringLiteral("Main L"));
        QCOMPARE(cell("AESEBUOut", 16)->shownText(), QStringLiteral("Broadcast"));
        QCOMPARE(cell("AESEBUOut", 1)->shownText(), QString());
    }
};

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT test class is declared
// in this file.
QTEST_MAIN(TestOutputPatchForm)
#include "tst_OutputPatchForm.moc"
