// The input patch form: its widgets by class, their names in creation order,
// the grid the row containers continue, palettes, fonts and properties by
// family, the texts, the binding of the speaker-matrix type cells (shown over
// the real parameter API), and the face image of the source buttons.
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
#include "Views/InputPatchTab.h"

namespace {

// Object names in the order the form creates them.
QStringList expectedOrder()
{
    // Mirrors the form's creation order group by group; widgetsByClassAndName compares this list,
    // in order, with the widgets collected from the page.
    QStringList names;
    // Appends the pattern with %1 replaced by each n from from to to, both included.
    auto series = [&](const QString& pattern, int from, int to) {
        for (int n = from; n <= to; ++n)
            names << pattern.arg(n);
    };
    // A matrix group consists of its bar and three header labels; then rows 1 to 16 column by
    // column (all numbers, then all sources, then all types); then the container for rows 17 to 32
    // and the bar inside it; then those rows in the same column order.
    auto matrix = [&](const QString& stem) {
        names << "m_p" + stem + "VerticalBar" << "m_p" + stem + "Label" << "m_p" + stem + "SourceLabel"
              << "m_p" + stem + "TypeLabel";
        series("m_p" + stem + "%1Number", 1, 16);
        series("m_p" + stem + "%1Source", 1, 16);
        series("m_p" + stem + "%1Type", 1, 16);
        names << "m_p" + stem + "17To32" << "m_p" + stem + "17To32VerticalBar";
        series("m_p" + stem + "%1Number", 17, 32);
        series("m_p" + stem + "%1Source", 17, 32);
        series("m_p" + stem + "%1Type", 17, 32);
    };
    matrix("MonitorMatrixIn");
    // Channel strip A and B share one bar and title; only the A container is followed by a bar,
    // while the B part has its own source header and container.
    names << "m_pChannelStripInVerticalBar" << "m_pChannelStripInLabel" << "m_pChannelStripInASourceLabel";
    series("m_pChannelStripIn%1ANumber", 1, 4);
    series("m_pChannelStripIn%1ASource", 1, 4);
    names << "m_pChannelStripInA5To8" << "m_pChannelStripIn5To8VerticalBar";
    series("m_pChannelStripIn%1ANumber", 5, 8);
    series("m_pChannelStripIn%1ASource", 5, 8);
    names << "m_pChannelStripInBSourceLabel";
    series("m_pChannelStripIn%1BNumber", 1, 4);
    series("m_pChannelStripIn%1BSource", 1, 4);
    names << "m_pChannelStripInB5To8";
    series("m_pChannelStripIn%1BNumber", 5, 8);
    series("m_pChannelStripIn%1BSource", 5, 8);
    matrix("SpeakerMatrixIn");
    names << "m_pAltSpeakerSendVerticalBar" << "m_pAltSpeakerSendLabel" << "m_pAltSpeakerSendSourceLabel";
    series("m_pAltSpeakerSend%1Number", 1, 6);
    series("m_pAltSpeakerSend%1Source", 1, 6);
    // Talkback names are irregular, 11 without an A and the other three numbers with one, and are
    // listed as the form names them.
    names << "m_pTalkbackMicInVerticalBar" << "m_pTalkbackMicInLabel" << "m_pTalkbackMicInSourceLabel"
          << "m_pTalkbackMicIn11Number" << "m_pTalkbackMicIn12ANumber" << "m_pTalkbackMicIn21ANumber"
          << "m_pTalkbackMicIn22ANumber" << "m_pTalkbackMicIn11Source" << "m_pTalkbackMicIn12Source"
          << "m_pTalkbackMicIn21Source" << "m_pTalkbackMicIn22Source";
    return names;
}

// Depth first, each widget before its children: the creation order.
void collect(const QObject* parent, QList<QWidget*>& out)
{
    // QObject::children() lists children in the order they were added, so a depth-first walk
    // yields creation order; non-widget children, and anything below them, are skipped.
    for (QObject* child : parent->children()) {
        if (auto* w = qobject_cast<QWidget*>(child)) {
            out << w;
            collect(w, out);
        }
    }
}

} // namespace

// One page is built in initTestCase over a FakeMemAPI carrying the routing items and is shared by
// every test, so a test that changes the page, such as hiding a container, must restore it.
class TestInputPatchForm : public QObject {
    Q_OBJECT

private:
    // Declared before the page, so the API outlives the page even without cleanupTestCase.
    FakeMemAPI m_api;
    std::unique_ptr<InputPatchTab> m_page;

    template <typename T = QWidget>
    T* child(const QString& name) const
    {
        // Returns null when no child has that name; most tests dereference the result directly.
        return m_page->findChild<T*>(name);
    }
    QRect onPage(const QString& name) const
    {
        QWidget* w = child(name);
        // Page coordinates let rows inside a container be compared with rows placed on the page; a
        // missing widget gives a null rect, so a grid row fails by comparison instead of crashing.
        return w == nullptr ? QRect() : QRect(w->mapTo(m_page.get(), QPoint(0, 0)), w->size());
    }

private slots:
    void initTestCase()
    {
        defineRoutingItems(m_api);
        m_page.reset(new InputPatchTab(nullptr, nullptr, &m_api));
    }
    void cleanupTestCase() { m_page.reset(); }

    void widgetsByClassAndName()
    {
        QList<QWidget*> widgets;
        collect(m_page.get(), widgets);
        std::map<QString, int> byClass;
        std::set<QString> names;
        QStringList order;
        for (QWidget* w : widgets) {
            // Counted by exact class name from the meta object, so a subclass is tallied under its
            // own name rather than under QLabel or QWidget.
            ++byClass[QString::fromLatin1(w->metaObject()->className())];
            names.insert(w->objectName());
            order << w->objectName();
        }
        // The 90 buttons match the source cells (32 + 8 + 8 + 32 + 6 + 4), the 32 text controllers
        // match the speaker type cells, the 12 plain widgets match four containers plus eight
        // bars, and 12 + 135 + 90 + 32 = 269.
        const std::map<QString, int> expected{{"QWidget", 12}, {"QLabel", 135}, {"ColorPushButtonController", 90},
                                              {"TextLabelController", 32}};
        QCOMPARE(byClass, expected);
        // 269 distinct names for 269 widgets means that no name repeats, so every lookup by name
        // is unambiguous.
        QCOMPARE(int(names.size()), 269);
        QCOMPARE(order, expectedOrder());
        QCOMPARE(m_page->objectName(), QStringLiteral("InputPatchTab"));
        QCOMPARE(m_page->size(), QSize(1360, 663));
    }

    // Rows in the containers continue the grid of the rows on the page.
    void grid_data()
    {
        // Rects are compared in page coordinates through onPage, so a row inside a container is
        // checked where it appears on the page.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");  // in page coordinates
        QTest::newRow("matrix in 1") << "m_pMonitorMatrixIn1Source" << QRect(32, 110, 128, 16);
        // Rows step 17 pixels: row 16 sits at 110 + 15 × 17 = 365 and row 17 at 382, one pixel
        // below the container top at 381.
        QTest::newRow("matrix in 16 number") << "m_pMonitorMatrixIn16Number" << QRect(12, 365, 19, 16);
        QTest::newRow("matrix in 17 number") << "m_pMonitorMatrixIn17Number" << QRect(12, 382, 19, 16);
        QTest::newRow("matrix in 17") << "m_pMonitorMatrixIn17Source" << QRect(32, 382, 128, 16);
        QTest::newRow("matrix in 17 type") << "m_pMonitorMatrixIn17Type" << QRect(161, 382, 97, 16);
        QTest::newRow("matrix in 32 type") << "m_pMonitorMatrixIn32Type" << QRect(161, 637, 97, 16);
        // The upper bar ends at 59 + 322 = 381, where the lower bar inside the container starts;
        // the lower bar's 272 is sixteen rows of 17.
        QTest::newRow("matrix bar") << "m_pMonitorMatrixInVerticalBar" << QRect(7, 59, 4, 322);
        QTest::newRow("matrix lower bar") << "m_pMonitorMatrixIn17To32VerticalBar" << QRect(7, 381, 4, 272);
        QTest::newRow("matrix title") << "m_pMonitorMatrixInLabel" << QRect(20, 56, 141, 16);
        QTest::newRow("matrix type header") << "m_pMonitorMatrixInTypeLabel" << QRect(161, 93, 97, 16);
        QTest::newRow("strip 4 A") << "m_pChannelStripIn4ASource" << QRect(312, 161, 128, 16);
        QTest::newRow("strip 5 A") << "m_pChannelStripIn5ASource" << QRect(312, 178, 128, 16);
        QTest::newRow("strip 5 A number") << "m_pChannelStripIn5ANumber" << QRect(283, 178, 28, 16);
        QTest::newRow("strip 4 B") << "m_pChannelStripIn4BSource" << QRect(479, 161, 128, 16);
        QTest::newRow("strip 5 B") << "m_pChannelStripIn5BSource" << QRect(479, 178, 128, 16);
        QTest::newRow("strip 8 B number") << "m_pChannelStripIn8BNumber" << QRect(450, 229, 28, 16);
        // The same holds for the channel strip: 59 + 118 = 177, and 68 is four rows of 17.
        QTest::newRow("strip bar") << "m_pChannelStripInVerticalBar" << QRect(278, 59, 4, 118);
        QTest::newRow("strip lower bar") << "m_pChannelStripIn5To8VerticalBar" << QRect(278, 177, 4, 68);
        QTest::newRow("speaker in 16") << "m_pSpeakerMatrixIn16Source" << QRect(652, 365, 128, 16);
        QTest::newRow("speaker in 17") << "m_pSpeakerMatrixIn17Source" << QRect(652, 382, 128, 16);
        // Speaker type cells are 49 wide, against 97 for the monitor type cells.
        QTest::newRow("speaker in 17 type") << "m_pSpeakerMatrixIn17Type" << QRect(781, 382, 49, 16);
        QTest::newRow("speaker type header") << "m_pSpeakerMatrixInTypeLabel" << QRect(781, 93, 49, 16);
        // The speaker container spans 272 pixels for its sixteen rows, and its row 17 sits 25
        // pixels in and one pixel down from its corner.
        QTest::newRow("speaker container") << "m_pSpeakerMatrixIn17To32" << QRect(627, 381, 203, 272);
        QTest::newRow("direct send 6") << "m_pAltSpeakerSend6Source" << QRect(875, 195, 128, 16);
        QTest::newRow("direct send bar") << "m_pAltSpeakerSendVerticalBar" << QRect(850, 59, 4, 152);
        QTest::newRow("talkback 2-2") << "m_pTalkbackMicIn22Source" << QRect(1057, 161, 128, 16);
        QTest::newRow("talkback 2-2 number") << "m_pTalkbackMicIn22ANumber" << QRect(1028, 161, 28, 16);
        QTest::newRow("talkback header") << "m_pTalkbackMicInSourceLabel" << QRect(1057, 93, 128, 16);
    }
    void grid()
    {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        QCOMPARE(onPage(name), rect);
    }

    // Within every group the buttons stand 17 pixels apart in one column.
    void sourceColumns()
    {
        const QStringList groups{"m_pMonitorMatrixIn%1Source", "m_pChannelStripIn%1ASource",
                                 "m_pChannelStripIn%1BSource", "m_pSpeakerMatrixIn%1Source",
                                 "m_pAltSpeakerSend%1Source"};
        const int counts[] = {32, 8, 8, 32, 6};
        for (int g = 0; g < groups.size(); ++g) {
            const QRect first = onPage(groups.at(g).arg(1));
            // The first button of each group sits directly on the page, while later ones may sit
            // in a container; the page-coordinate comparison covers both.
            QCOMPARE(child(groups.at(g).arg(1))->parentWidget(), m_page.get());
            // For example, monitor row 32 expects 110 + 17 × 31 = 637.
            for (int n = 2; n <= counts[g]; ++n)
                QCOMPARE(onPage(groups.at(g).arg(n)), first.translated(0, 17 * (n - 1)));
        }
    }

    void hiddenContainerTakesItsRowsAndBar()
    {
        QWidget* container = child("m_pMonitorMatrixIn17To32");
        // Hiding the container must hide rows 17 to 32 and the lower bar inside it while leaving
        // row 16 visible; isVisibleTo is used because the page itself is never shown.
        container->hide();
        QVERIFY(!child("m_pMonitorMatrixIn17Source")->isVisibleTo(m_page.get()));
        QVERIFY(!child("m_pMonitorMatrixIn17To32VerticalBar")->isVisibleTo(m_page.get()));
        QVERIFY(child("m_pMonitorMatrixIn16Source")->isVisibleTo(m_page.get()));
        // Shown again so that later tests on the shared page see it as before.
        container->show();
        QVERIFY(child("m_pMonitorMatrixIn32Type")->isVisibleTo(m_page.get()));
        // The lower channel strip bar lives in the A container, so hiding that container also
        // hides the bar.
        QCOMPARE(child("m_pChannelStripIn5To8VerticalBar")->parentWidget(), child("m_pChannelStripInA5To8"));
    }

    void palettes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("role");
        QTest::addColumn<QColor>("colour");
        // Groups and roles travel as ints through the data columns and are cast back in palettes.
        const int active = QPalette::Active;
        const int inactive = QPalette::Inactive;
        const int disabled = QPalette::Disabled;
        // An empty name checks the page's own palette.
        QTest::newRow("page base") << "" << active << int(QPalette::Base) << QColor("#ffffff");
        QTest::newRow("page base disabled") << "" << disabled << int(QPalette::Base) << QColor("#878888");
        QTest::newRow("page window") << "" << inactive << int(QPalette::Window) << QColor("#878888");
        QTest::newRow("green bar") << "m_pTalkbackMicInVerticalBar" << active << int(QPalette::Window)
                                   << QColor("#33cc00");
        QTest::newRow("lower green bar") << "m_pChannelStripIn5To8VerticalBar" << disabled << int(QPalette::Window)
                                         << QColor("#33cc00");
        QTest::newRow("blue bar") << "m_pSpeakerMatrixIn17To32VerticalBar" << active << int(QPalette::Window)
                                  << QColor("#0068b7");
        QTest::newRow("title") << "m_pAltSpeakerSendLabel" << disabled << int(QPalette::WindowText)
                               << QColor("#333333");
        QTest::newRow("type header disabled") << "m_pSpeakerMatrixInTypeLabel" << disabled
                                              << int(QPalette::WindowText) << QColor("#6f6e6b");
        QTest::newRow("number cell") << "m_pChannelStripIn7BNumber" << active << int(QPalette::Window)
                                     << QColor("#cccccc");
        QTest::newRow("number cell disabled text") << "m_pTalkbackMicIn12ANumber" << disabled
                                                   << int(QPalette::WindowText) << QColor("#000000");
        QTest::newRow("green button") << "m_pMonitorMatrixIn20Source" << inactive << int(QPalette::Highlight)
                                      << QColor("#019875");
        QTest::newRow("green button disabled text") << "m_pChannelStripIn1ASource" << disabled
                                                    << int(QPalette::ButtonText) << QColor("#cccccc");
        QTest::newRow("green button disabled highlight") << "m_pTalkbackMicIn11Source" << disabled
                                                         << int(QPalette::Highlight) << QColor("#becada");
        QTest::newRow("blue button disabled face") << "m_pSpeakerMatrixIn3Source" << disabled
                                                   << int(QPalette::Button) << QColor("#000000");
        QTest::newRow("blue button disabled text") << "m_pAltSpeakerSend1Source" << disabled
                                                   << int(QPalette::ButtonText) << QColor("#999999");
        QTest::newRow("monitor type cell") << "m_pMonitorMatrixIn9Type" << active << int(QPalette::Window)
                                           << QColor("#000000");
        QTest::newRow("speaker type cell") << "m_pSpeakerMatrixIn30Type" << disabled << int(QPalette::WindowText)
                                           << QColor("#999999");
    }
    void palettes()
    {
        QFETCH(QString, name);
        QFETCH(int, group);
        QFETCH(int, role);
        QFETCH(QColor, colour);
        QWidget* w = name.isEmpty() ? m_page.get() : child(name);
        QCOMPARE(w->palette().color(QPalette::ColorGroup(group), QPalette::ColorRole(role)), colour);
    }

    void fontsAndProperties()
    {
        QCOMPARE(m_page->font().family(), QStringLiteral("M+ 1c regular"));
        QCOMPARE(m_page->font().pointSize(), 10);
        QVERIFY(m_page->autoFillBackground());
        const QFont title = child("m_pChannelStripInLabel")->font();
        QCOMPARE(title.family(), QStringLiteral("M+ 1c bold"));
        QVERIFY(title.bold());
        for (const char* name : {"m_pMonitorMatrixIn3Number", "m_pSpeakerMatrixIn30Source", "m_pMonitorMatrixIn30Type",
                                 "m_pSpeakerMatrixIn2Type"}) {
            const QFont f = child(name)->font();
            QCOMPARE(f.pointSize(), 8);
            QCOMPARE(f.family(), QStringLiteral("M+ 1c regular"));
            QCOMPARE(f.styleStrategy(), QFont::PreferAntialias);
        }

        // Every source button shares the same focus, alignment, margin and pixmap settings and
        // carries no address binding.
        for (auto* b : m_page->findChildren<ColorPushButtonController*>()) {
            QCOMPARE(b->focusPolicy(), Qt::ClickFocus);
            QVERIFY(b->autoFillBackground());
            QCOMPARE(b->textAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
            QVERIFY(b->textSingleLine());
            QCOMPARE(b->textRightMargin(), 15);
            // 128 by 48 is three bands 16 pixels high, the layout that buttonFace checks in the
            // pulldown image.
            QCOMPARE(b->pixmaps().size(), QSize(128, 48));
            QVERIFY(b->addressName().isEmpty());
        }
        // Monitor type cells are plain labels with no text, unlike the bound speaker type cells.
        auto* monitorType = child<QLabel>("m_pMonitorMatrixIn5Type");
        QCOMPARE(monitorType->indent(), 5);
        QVERIFY(monitorType->text().isEmpty());
        QCOMPARE(child<QLabel>("m_pMonitorMatrixInSourceLabel")->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
        QCOMPARE(child<QLabel>("m_pAltSpeakerSend2Number")->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
        QVERIFY(child("m_pAltSpeakerSend2Number")->autoFillBackground());
    }

    void texts()
    {
        QCOMPARE(child<QLabel>("m_pMonitorMatrixInLabel")->text(), QStringLiteral("Monitor Matrix In"));
        QCOMPARE(child<QLabel>("m_pChannelStripInLabel")->text(), QStringLiteral("Channel Strip In"));
        QCOMPARE(child<QLabel>("m_pSpeakerMatrixInLabel")->text(), QStringLiteral("Speaker Matrix In"));
        QCOMPARE(child<QLabel>("m_pAltSpeakerSendLabel")->text(), QStringLiteral("Direct Speaker Send"));
        QCOMPARE(child<QLabel>("m_pTalkbackMicInLabel")->text(), QStringLiteral("Talkback Mic In"));
        QCOMPARE(child<QLabel>("m_pChannelStripInBSourceLabel")->text(), QStringLiteral("Source"));
        QCOMPARE(child<QLabel>("m_pSpeakerMatrixInTypeLabel")->text(), QStringLiteral("Type"));
        QCOMPARE(child<QLabel>("m_pMonitorMatrixIn32Number")->text(), QStringLiteral("32"));
        // Strip numbers carry the column letter, and talkback numbers are shown in two parts.
        QCOMPARE(child<QLabel>("m_pChannelStripIn6BNumber")->text(), QStringLiteral("6-B"));
        QCOMPARE(child<QLabel>("m_pTalkbackMicIn11Number")->text(), QStringLiteral("1-1"));
        QCOMPARE(child<QLabel>("m_pTalkbackMicIn21ANumber")->text(), QStringLiteral("2-1"));
    }

    // Cell n shows SpProcMtrxInType of input n - 1, once the API is handed out.
    void speakerTypeCells()
    {
        // First, the binding on the shared page: cell n points at instance n - 1 of the item,
        // column 0.
        for (int n = 1; n <= 32; ++n) {
            auto* cell = child<TextLabelController>(QStringLiteral("m_pSpeakerMatrixIn%1Type").arg(n));
            QCOMPARE(cell->addressName(), QStringLiteral("SMD_ITEM_UID_SpProcMtrxInType"));
            QCOMPARE(cell->addressX(), n - 1);
            QCOMPARE(cell->addressY(), 0);
            QCOMPARE(cell->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
            QVERIFY(cell->autoFillBackground());
        }

        // Then a fresh page over the real API, whose cells show nothing until the API is handed
        // down through setMemAPIRecursive.
        RDQ4MemAPI api;
        InputPatchTab page(nullptr, nullptr, &api);
        auto cell = [&](int n) {
            return page.findChild<TextLabelController*>(QStringLiteral("m_pSpeakerMatrixIn%1Type").arg(n));
        };
        QCOMPARE(cell(1)->shownText(), QString());  // unbound
        EditorWindow::setMemAPIRecursive(&page, &api);
        // setValue reports whether the value was accepted; instance 0 gets 1 and instance 31 gets
        // 2.
        QVERIFY(api.setValue(SMD_SpProcMtrxInType, 0, 0, 1));
        QVERIFY(api.setValue(SMD_SpProcMtrxInType, 31, 0, 2));
        // A value of 1 shows as Monitor and 2 as LFE, while instance 1, untouched here, shows ---.
        QCOMPARE(cell(1)->shownText(), QStringLiteral("Monitor"));
        QCOMPARE(cell(2)->shownText(), QStringLiteral("---"));
        QCOMPARE(cell(32)->shownText(), QStringLiteral("LFE"));
    }

    // Transparent bands with a seven-pixel chevron: grey, white, none.
    void buttonFace()
    {
        // The image holds three bands of 16 rows, grey, white and empty, stacked at y 0, 16 and
        // 32.
        const QImage face(QStringLiteral(":/Editor/Images/pulldown_128x16.png"));
        QCOMPARE(face.size(), QSize(128, 48));
        // The chevron is a V of seven pixels from x 117 to 123, with its point at (120, 9).
        const QVector<QPoint> chevron{{117, 6}, {118, 7}, {119, 8}, {120, 9}, {121, 8}, {122, 7}, {123, 6}};
        const QColor inks[3] = {QColor(0xcc, 0xcc, 0xcc), QColor(0xff, 0xff, 0xff), QColor(Qt::transparent)};
        for (int band = 0; band < 3; ++band) {
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 128; ++x) {
                    const bool on = chevron.contains(QPoint(x, y));
                    const QColor c = face.pixelColor(x, band * 16 + y);
                    // Only the chevron pixels of the first two bands carry ink; every other pixel,
                    // and the whole third band, must have alpha 0.
                    if (on && band < 2)
                        QCOMPARE(c, inks[band]);
                    else
                        QCOMPARE(c.alpha(), 0);
                }
            }
        }
    }
};

// QTEST_MAIN supplies main, creating the application object and running this test object.
QTEST_MAIN(TestInputPatchForm)
#include "tst_InputPatchForm.moc"
