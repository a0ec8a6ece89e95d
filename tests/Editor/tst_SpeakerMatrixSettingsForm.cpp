// The Speaker Matrix page's form in a real window over the real parameter
// API, as the page builds it: its 321 widgets with their classes, parents,
// order, page geometry, texts, entry lists and bindings, the looks and
// settings of each kind of cell, and the images behind them, including the
// two pull-down images whose names hold a blank before ".png". What the page
// sets over the form at once (the row cells' lists and looks, the sources,
// the allocation's values) is read from a second form built on a bare widget.
#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QtTest>

#include <memory>
#include <set>

#include "Controls/ColorPushButtonController.h"
#include "Controls/PullDownButtonController.h"
#include "Controls/TextLabelController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "Settings/SpeakerMatrixSettingsTab.h"
#include "SettingsPageSupport.h"
#include "ui_SpeakerMatrixSettingsTab.h"

namespace {

// Rows 1 to 16 sit on the page itself, and rows 17 to 32 sit inside the kLower container.
constexpr int kRows = 32;
// Each cell is 16 pixels high, so a pitch of 17 leaves a one-pixel gap between rows.
constexpr int kPitch = 17;

// The page's own object name. parentNamed maps it to m_page, because findChild only searches below
// the page.
const char* const kPage = "SpeakerMatrixSettingsTab";
// The container for rows 17 to 32. Hiding it hides all of those rows at once.
const char* const kLower = "m_pSpeakerMatrix17To32";
const char* const kAllocation = "m_pSpeakerAllocation";
// The address name that the CH Type pull-downs carry. The API resolves it to SMD_SpProcMtrxInType.
const char* const kChannelTypeUid = "SMD_ITEM_UID_SpProcMtrxInType";

// The cells of an input row, left to right, in page coordinates.
struct Cell {
    // Appended to "m_pSpeakerMatrix<n>" to form the cell's object name.
    const char* suffix;
    // The class name that the cell's meta-object reports, compared as a string in inventory.
    const char* cls;
    // The left edge in page coordinates. Each cell starts one pixel after the previous one ends,
    // for example 37 + 103 = 140, so CH Type starts at 141.
    int x;
    // The cell's height is always 16 and its top comes from rowY, so only x and width vary per
    // column.
    int width;
};

// Change to IIR's box is not listed here because it lies inside ChangeToIIRBase rather than in the
// row. The tests check it separately.
const Cell kCells[] = {
    {"Number", "QLabel", 17, 19},
    {"Source", "TextLabelController", 37, 103},
    {"ChannelType", "PullDownButtonController", 141, 77},
    {"ProcessType", "PullDownButtonController", 219, 77},
    {"ChangeToIIRBase", "QWidget", 297, 87},
    {"Filter", "PullDownButtonController", 385, 77},
    {"CutOff", "PullDownButtonController", 463, 77},
    {"Slope", "PullDownButtonController", 541, 77},
};

// The five row cells that are PullDownButtonController, in left-to-right order.
const char* const kPullDowns[] = {"ChannelType", "ProcessType", "Filter", "CutOff", "Slope"};
// The row controllers that carry their row's instance.
const char* const kRowControllers[] = {"ChannelType", "ProcessType", "ChangeToIIRButton", "Filter", "CutOff", "Slope"};
// The letters of the allocation panel's four speaker sets, used by setName.
const char* const kSets[] = {"A", "B", "C", "D"};

// For example, rowName(9, "ChangeToIIRBase") gives "m_pSpeakerMatrix9ChangeToIIRBase".
QString rowName(int n, const char* suffix)
{
    return QStringLiteral("m_pSpeakerMatrix%1%2").arg(n).arg(QLatin1String(suffix));
}

// An empty suffix names the set's letter label, so setName("A", "") gives
// "m_pSpeakerAllocationSpeakerA".
QString setName(const char* set, const char* suffix)
{
    return QStringLiteral("m_pSpeakerAllocationSpeaker%1%2").arg(QLatin1String(set), QLatin1String(suffix));
}

// Row 1 is at 110, row 16 at 365, row 17 at 382 and row 32 at 637. Row 32's bottom, 637 + 16 =
// 653, is also the bottom of the kLower container.
int rowY(int n)
{
    return 110 + kPitch * (n - 1);
}

// Every widget of the form by object name, with its class.
QMap<QString, QString> expectedClasses()
{
    // The map's count is 5 + 12 + 32 × 9 + 4 × 4 = 321. Because keys are unique, a name repeated
    // here would lower that count, and inventory would catch it.
    QMap<QString, QString> classes;
    for (const char* name : {"m_pSpeakerMatrixVerticalBar", kLower, "m_pSpeakerMatrix17To32VerticalBar", kAllocation,
                             "m_pSpeakerAllocationVerticalBar"})
        classes.insert(QLatin1String(name), QStringLiteral("QWidget"));
    for (const char* name : {"m_pSpeakerMatrixLabel", "m_pSpeakerMatrixSourceLabel", "m_pSpeakerMatrixChannelTypeLabel",
                             "m_pSpeakerMatrixProcessTypeLabel", "m_pSpeakerMatrixChangeToIIRLabel",
                             "m_pSpeakerMatrixFilterLabel", "m_pSpeakerMatrixCutOffLabel", "m_pSpeakerMatrixSlopeLabel",
                             "m_pSpeakerAllocationLabel", "m_pSpeakerAllocationSpeakerLabel",
                             "m_pSpeakerAllocationMatrixLabel", "m_pSpeakerAllocationFormatLabel"})
        classes.insert(QLatin1String(name), QStringLiteral("QLabel"));
    for (int n = 1; n <= kRows; ++n) {
        for (const Cell& cell : kCells)
            classes.insert(rowName(n, cell.suffix), QLatin1String(cell.cls));
        // One box per row, nested in that row's ChangeToIIRBase.
        classes.insert(rowName(n, "ChangeToIIRButton"), QStringLiteral("ColorPushButtonController"));
    }
    for (const char* set : kSets) {
        classes.insert(setName(set, ""), QStringLiteral("QLabel"));
        classes.insert(setName(set, "MatrixBase"), QStringLiteral("QWidget"));
        classes.insert(setName(set, "MatrixButton"), QStringLiteral("ColorPushButtonController"));
        classes.insert(setName(set, "Format"), QStringLiteral("PullDownButtonController"));
    }
    return classes;
}

// QColor(QRgb) ignores the alpha byte, so the 0xRRGGBB literals give opaque colours, matching the
// opaque palette entries.
QColor rgb(unsigned value)
{
    return QColor(QRgb(value));
}

} // namespace

// The tests read the page in two places. Layout, visibility, bindings and fonts come from the page
// inside the editor window. Values that the page overwrites come from the form rebuilt on m_bare.
class TestSpeakerMatrixSettingsForm : public QObject {
    Q_OBJECT

private:
    // Declared first, so it is constructed before the API and window members and destroyed after
    // them.
    EditorTestEnvironment m_env;
    // The window keeps a raw pointer to this API, so cleanupTestCase destroys the window first.
    std::unique_ptr<RDQ4MemAPI> m_api;
    std::unique_ptr<EditorWindow> m_window;
    // Not owned; it is filled in by openSceneSettingsPage. If it stays null, cleanup has nothing
    // to restore.
    SpeakerMatrixSettingsTab* m_page = nullptr;
    // A snapshot of the parameter memory taken after the window was built. cleanup writes it back
    // after every test.
    KeptParameterMemory m_built;
    // The same form on a widget of its own, without the page's behaviour.
    std::unique_ptr<QWidget> m_bare;
    // Fills its widget pointers in setupUi; those widgets belong to m_bare.
    Ui_SpeakerMatrixSettingsTab m_bareUi;

    // Searches every descendant of the page by name and class. A miss logs the name and returns
    // nullptr, so the log tells which widget was absent.
    template <class T = QWidget>
    T* widget(const QString& name) const
    {
        auto* found = m_page->findChild<T*>(name);
        if (found == nullptr)
            qWarning("no widget %s", qPrintable(name));
        return found;
    }
    // The same lookup, run over the bare form instead of the page.
    template <class T = QWidget>
    T* formWidget(const QString& name) const
    {
        auto* found = m_bare->findChild<T*>(name);
        if (found == nullptr)
            qWarning("no widget %s", qPrintable(name));
        return found;
    }
    QWidget* parentNamed(const QString& name) const
    {
        // Lets test data name the page like any other parent.
        return name == QLatin1String(kPage) ? m_page : widget(name);
    }
    // Where a widget lies on the page.
    QRect onPage(QWidget* w) const { return QRect(w->mapTo(m_page, QPoint(0, 0)), w->size()); }

    // The grab of a widget, so its look can be read pixel by pixel.
    static QImage look(QWidget* w) { return w->grab().toImage(); }

private slots:
    // The order matters: the API must exist before the window that receives it. The snapshot is
    // taken after the window, so restore returns to the state the window set up.
    void initTestCase()
    {
        // Installed before any window exists, and restored only after everything is destroyed.
        QuietWindowMessages::install();
        m_api.reset(new RDQ4MemAPI);
        m_window.reset(new EditorWindow(m_api.get(), nullptr));
        m_built.keep(*m_api);
        // Opens the Speaker Matrix page through the named button and stores the page in m_page.
        openSceneSettingsPage(*m_window, QStringLiteral("m_pSpeakerMatrixButton"), m_page);
        m_bare.reset(new QWidget);
        // A second, independent copy of the form. The page's own setup never touches it.
        m_bareUi.setupUi(m_bare.get());
    }
    // Destroys objects in reverse dependence order: the bare form, then the window, then the API
    // the window points to.
    void cleanupTestCase()
    {
        m_bare.reset();
        m_window.reset();
        m_api.reset();
        QuietWindowMessages::restore();
    }
    // A test that wrote the memory or changed the form puts them back.
    void cleanup()
    {
        // If the page never opened, no test could have changed it.
        if (m_page == nullptr)
            return;
        // bindings writes channel types into the memory; this undoes them before the next test.
        QVERIFY(m_built.restore(*m_api));
        // hidingRows17To32 hides this container; it is shown again here whatever the test's
        // outcome.
        widget(kLower)->show();
        // Re-enables every pull-down found on the page.
        for (auto* pullDown : m_page->findChildren<PullDownButtonController*>())
            pullDown->setEnabled(true);
    }

    void page()
    {
        QCOMPARE(m_page->objectName(), QLatin1String(kPage));
        // In the parent's coordinates: 1360 by 663 pixels, 29 pixels down.
        QCOMPARE(m_page->geometry(), QRect(0, 29, 1360, 663));
        QVERIFY(m_page->autoFillBackground());
        QCOMPARE(m_page->palette().color(QPalette::Disabled, QPalette::Window), rgb(0x878888));
        QCOMPARE(m_page->palette().color(QPalette::Active, QPalette::WindowText), rgb(0x333333));
        // Message boxes captioned with the page's title get an empty caption.
        QVERIFY(m_page->windowTitle().isEmpty());
    }

    void inventory()
    {
        const QMap<QString, QString> expected = expectedClasses();
        QCOMPARE(expected.size(), 321);
        // findChildren searches recursively, so the boxes inside their bases are counted too.
        const QList<QWidget*> found = m_page->findChildren<QWidget*>();
        QCOMPARE(found.size(), 321);
        std::set<QString> names;
        for (QWidget* w : found) {
            // Any repeated object name fails here. With no repeats, every name expected, and both
            // counts equal to 321, the widgets found match the expected map exactly.
            QVERIFY2(names.insert(w->objectName()).second, qPrintable(w->objectName()));
            QVERIFY2(expected.contains(w->objectName()), qPrintable(w->objectName()));
            // The class must match exactly, so a subclass of the expected class would fail.
            QCOMPARE(QLatin1String(w->metaObject()->className()), expected.value(w->objectName()));
        }
    }

    // Only the 36 check boxes take a checked state; a checkable pull-down
    // would read its three-image strip as six and lose its chevron.
    void checkable()
    {
        // 32 row boxes plus the 4 set boxes gives the 36 expected names.
        QStringList expected;
        for (int n = 1; n <= kRows; ++n)
            expected << rowName(n, "ChangeToIIRButton");
        for (const char* set : kSets)
            expected << setName(set, "MatrixButton");
        QStringList found;
        int buttons = 0;
        // Read from the bare form, so only the form's own check settings are seen.
        for (QAbstractButton* button : m_bare->findChildren<QAbstractButton*>()) {
            ++buttons;
            if (button->isCheckable())
                found << button->objectName();
            QVERIFY2(!button->isChecked(), qPrintable(button->objectName()));
        }
        // 36 boxes plus 32 × 5 row pull-downs and 4 Format pull-downs, 164 in all. Both controller
        // kinds count as QAbstractButton.
        QCOMPARE(buttons, 36 + 164);
        // findChildren's order differs from the order of the list built above, so both lists are
        // sorted before comparing.
        expected.sort();
        found.sort();
        QCOMPARE(found, expected);
    }

    void creationOrder_data()
    {
        // The object name of the parent whose direct children are checked. kPage stands for the
        // page itself.
        QTest::addColumn<QString>("parent");
        // The exact number of direct children, including any not named in the row.
        QTest::addColumn<int>("count");
        // Zero-based positions in the parent's direct-child list, paired one-to-one with the names
        // column.
        QTest::addColumn<QList<int>>("places");
        QTest::addColumn<QStringList>("names");
        // The frame, then rows 1 to 16 column by column, each base followed
        // (inside it) by its box; the container and the panel last.
        QTest::newRow("page") << kPage << 139
                              << QList<int>{0, 1, 2, 5, 8, 9, 24, 25, 41, 57, 72, 73, 88, 89, 105, 121, 136, 137, 138}
                              << QStringList{"m_pSpeakerMatrixVerticalBar",
                                             "m_pSpeakerMatrixLabel",
                                             "m_pSpeakerMatrixSourceLabel",
                                             "m_pSpeakerMatrixChangeToIIRLabel",
                                             "m_pSpeakerMatrixSlopeLabel",
                                             rowName(1, "Number"),
                                             rowName(16, "Number"),
                                             rowName(1, "Source"),
                                             rowName(1, "ChannelType"),
                                             rowName(1, "ProcessType"),
                                             rowName(16, "ProcessType"),
                                             rowName(1, "ChangeToIIRBase"),
                                             rowName(16, "ChangeToIIRBase"),
                                             rowName(1, "Filter"),
                                             rowName(1, "CutOff"),
                                             rowName(1, "Slope"),
                                             rowName(16, "Slope"),
                                             kLower,
                                             kAllocation};
        // One bar plus 16 rows × 8 cells gives 129 children. Each column spans 16 positions, for
        // example Source 17 at 17 and ChannelType 17 at 33.
        QTest::newRow("rows 17 to 32") << kLower << 129 << QList<int>{0, 1, 16, 17, 33, 49, 65, 80, 81, 97, 113, 128}
                                       << QStringList{"m_pSpeakerMatrix17To32VerticalBar",
                                                      rowName(17, "Number"),
                                                      rowName(32, "Number"),
                                                      rowName(17, "Source"),
                                                      rowName(17, "ChannelType"),
                                                      rowName(17, "ProcessType"),
                                                      rowName(17, "ChangeToIIRBase"),
                                                      rowName(32, "ChangeToIIRBase"),
                                                      rowName(17, "Filter"),
                                                      rowName(17, "CutOff"),
                                                      rowName(17, "Slope"),
                                                      rowName(32, "Slope")};
        // The bar and four titles take places 0 to 4, then the letters, bases and formats, four of
        // each. That is 17 children, filled column by column.
        QTest::newRow("allocation") << kAllocation << 17 << QList<int>{0, 1, 2, 3, 4, 5, 8, 9, 12, 13, 16}
                                    << QStringList{"m_pSpeakerAllocationVerticalBar",
                                                   "m_pSpeakerAllocationLabel",
                                                   "m_pSpeakerAllocationSpeakerLabel",
                                                   "m_pSpeakerAllocationMatrixLabel",
                                                   "m_pSpeakerAllocationFormatLabel",
                                                   setName("A", ""),
                                                   setName("D", ""),
                                                   setName("A", "MatrixBase"),
                                                   setName("D", "MatrixBase"),
                                                   setName("A", "Format"),
                                                   setName("D", "Format")};
        // The box is the base's only direct child.
        QTest::newRow("a row's base") << rowName(9, "ChangeToIIRBase") << 1 << QList<int>{0}
                                      << QStringList{rowName(9, "ChangeToIIRButton")};
        QTest::newRow("a set's base") << setName("C", "MatrixBase") << 1 << QList<int>{0}
                                      << QStringList{setName("C", "MatrixButton")};
    }
    // The page row expects 9 frame widgets, 16 × 8 row cells, and then the two containers, which
    // makes 139 children. Row 1's Source sits at 9 + 16 = 25.
    void creationOrder()
    {
        QFETCH(QString, parent);
        QFETCH(int, count);
        QFETCH(QList<int>, places);
        QFETCH(QStringList, names);
        QWidget* p = parentNamed(parent);
        QVERIFY(p != nullptr);
        // With direct children only, the rows' boxes and the containers' contents stay out of the
        // count, and the list follows the parent's child order.
        const QList<QWidget*> children = p->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        // Checked first, so every index in places, such as 138 for the page, is inside the list.
        QCOMPARE(children.size(), count);
        // Guards the pairing of the two data columns before indexing both.
        QCOMPARE(places.size(), names.size());
        for (int i = 0; i < places.size(); ++i)
            QCOMPARE(children.at(places.at(i))->objectName(), names.at(i));
    }

    void parents_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("parent");
        // Rows at both ends of each half, so a row placed in the wrong container shows up.
        QTest::newRow("row 1") << 1 << kPage;
        QTest::newRow("row 16") << 16 << kPage;
        QTest::newRow("row 17") << 17 << kLower;
        QTest::newRow("row 32") << 32 << kLower;
    }
    void parents()
    {
        QFETCH(int, row);
        QFETCH(QString, parent);
        for (const Cell& cell : kCells) {
            QWidget* w = widget(rowName(row, cell.suffix));
            QVERIFY(w != nullptr);
            // Compared by name; the page's object name equals kPage, as the page test checks.
            QCOMPARE(w->parentWidget()->objectName(), parent);
        }
        // Each box must sit in its own row's base, not in some other row's base.
        QCOMPARE(widget(rowName(row, "ChangeToIIRButton"))->parentWidget(), widget(rowName(row, "ChangeToIIRBase")));
    }

    void geometry_data()
    {
        QTest::addColumn<int>("row");
        // The first and last row of each half. A pitch break where the rows pass into kLower would
        // move rows 17 and 32.
        for (int n : {1, 16, 17, 32})
            QTest::newRow(qPrintable(QStringLiteral("row %1").arg(n))) << n;
    }
    // Rows 17 to 32 continue the pitch of rows 1 to 16 in page coordinates.
    void geometry()
    {
        QFETCH(int, row);
        for (const Cell& cell : kCells)
            QCOMPARE(onPage(widget(rowName(row, cell.suffix))), QRect(cell.x, rowY(row), cell.width, 16));
        // The base spans 297 to 384. The 13 × 12 box at x 334 is inset (87 − 13) / 2 = 37
        // horizontally and (16 − 12) / 2 = 2 vertically, so it sits centred.
        QCOMPARE(onPage(widget(rowName(row, "ChangeToIIRButton"))), QRect(334, rowY(row) + 2, 13, 12));
    }

    void frame_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        // The bar runs from 59 to 381, where the lower bar begins.
        QTest::newRow("bar") << "m_pSpeakerMatrixVerticalBar" << QRect(12, 59, 4, 322);
        // 381 + 272 = 653 is the bottom of row 32.
        QTest::newRow("lower bar, joining it") << "m_pSpeakerMatrix17To32VerticalBar" << QRect(12, 381, 4, 272);
        // Has the same rectangle as its bar, so the bar sits at the container's origin.
        QTest::newRow("rows 17 to 32") << kLower << QRect(12, 381, 606, 272);
        // It starts at 56, three pixels above the bar's top at 59.
        QTest::newRow("title") << "m_pSpeakerMatrixLabel" << QRect(25, 56, 111, 16);
        QTest::newRow("Source title") << "m_pSpeakerMatrixSourceLabel" << QRect(37, 93, 103, 16);
        QTest::newRow("Process Type title") << "m_pSpeakerMatrixProcessTypeLabel" << QRect(219, 93, 77, 16);
        // The base below this title starts at 297, so the title is offset by one pixel.
        QTest::newRow("Change to IIR title, a pixel right")
            << "m_pSpeakerMatrixChangeToIIRLabel" << QRect(298, 93, 87, 16);
        QTest::newRow("IIR Slope title") << "m_pSpeakerMatrixSlopeLabel" << QRect(541, 93, 77, 16);
        // It spans x 638 to 814, and 814 is where each set's Format cell ends.
        QTest::newRow("allocation") << kAllocation << QRect(638, 59, 176, 118);
        QTest::newRow("allocation bar") << "m_pSpeakerAllocationVerticalBar" << QRect(638, 59, 4, 118);
        QTest::newRow("allocation title, above the panel")
            << "m_pSpeakerAllocationLabel" << QRect(651, 56, 141, 16);
        QTest::newRow("Format title") << "m_pSpeakerAllocationFormatLabel" << QRect(743, 93, 71, 16);
        // The letter ends at 694 and its MatrixBase starts at 695, keeping the rows' one-pixel
        // gap.
        QTest::newRow("set A") << setName("A", "") << QRect(643, 110, 51, 16);
        // D is the fourth set: 110 + 3 × 17 = 161, the same pitch as the matrix rows.
        QTest::newRow("set D matrix") << setName("D", "MatrixBase") << QRect(695, 161, 47, 16);
        // It is inset (47 − 13) / 2 = 17 across and 2 down within the D base, the same centring as
        // a row's box.
        QTest::newRow("set D box") << setName("D", "MatrixButton") << QRect(712, 163, 13, 12);
        QTest::newRow("set D format") << setName("D", "Format") << QRect(743, 161, 71, 16);
    }
    void frame()
    {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        // onPage adds up the offsets of every ancestor up to the page, so the expected rectangles
        // hold whatever the intermediate parent is.
        QCOMPARE(onPage(widget(name)), rect);
    }

    // The allocation title starts above its panel and is cut off there.
    void allocationTitleClipped()
    {
        auto* title = widget<QLabel>(QStringLiteral("m_pSpeakerAllocationLabel"));
        // The title's top is at page y 56 and the panel starts at 59. Its visible region therefore
        // begins 3 pixels down and is 16 − 3 = 13 high, while the full width of 141 fits inside
        // the panel.
        QCOMPARE(title->visibleRegion().boundingRect(), QRect(0, 3, 141, 13));
    }

    void hidingRows17To32()
    {
        // cleanup shows the container again.
        widget(kLower)->hide();
        for (int n = 1; n <= kRows; ++n) {
            for (const Cell& cell : kCells)
                QCOMPARE(widget(rowName(n, cell.suffix))->isVisible(), n <= 16);
            QCOMPARE(widget(rowName(n, "ChangeToIIRButton"))->isVisible(), n <= 16);
        }
        QVERIFY(widget(QStringLiteral("m_pSpeakerMatrixVerticalBar"))->isVisible());
        // The lower bar is inside kLower and hides with it; the upper bar and the column titles
        // are outside it.
        QVERIFY(!widget(QStringLiteral("m_pSpeakerMatrix17To32VerticalBar"))->isVisible());
        QVERIFY(widget(QStringLiteral("m_pSpeakerMatrixSlopeLabel"))->isVisible());
        QVERIFY(widget(kAllocation)->isVisible());
        QVERIFY(widget(setName("D", "Format"))->isVisible());
    }

    void texts()
    {
        // Every static title on the page with its exact text; the four set letters are included.
        const QList<QPair<QString, QString>> titles = {
            {"m_pSpeakerMatrixLabel", "Speaker Matrix"},
            {"m_pSpeakerMatrixSourceLabel", "Source"},
            {"m_pSpeakerMatrixChannelTypeLabel", "CH Type"},
            {"m_pSpeakerMatrixProcessTypeLabel", "Process Type"},
            {"m_pSpeakerMatrixChangeToIIRLabel", "Change to IIR"},
            {"m_pSpeakerMatrixFilterLabel", "Filter"},
            {"m_pSpeakerMatrixCutOffLabel", "Cutoff"},
            {"m_pSpeakerMatrixSlopeLabel", "IIR Slope"},
            {"m_pSpeakerAllocationLabel", "Speaker Allocation"},
            {"m_pSpeakerAllocationSpeakerLabel", "Speaker"},
            {"m_pSpeakerAllocationMatrixLabel", "Matrix"},
            {"m_pSpeakerAllocationFormatLabel", "Format"},
            {setName("A", ""), "A"},
            {setName("B", ""), "B"},
            {setName("C", ""), "C"},
            {setName("D", ""), "D"},
        };
        for (const auto& title : titles)
            QCOMPARE(widget<QLabel>(title.first)->text(), title.second);
        for (int n = 1; n <= kRows; ++n) {
            // Row numbers run from 1 with no padding, so row 9 shows "9".
            QCOMPARE(widget<QLabel>(rowName(n, "Number"))->text(), QString::number(n));
            // The page writes the patched source's name; the form leaves it empty.
            QCOMPARE(formWidget<TextLabelController>(rowName(n, "Source"))->string(), QString());
        }
    }

    void lists_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QStringList>("entries");
        // Entries in index order: value 1 on a CH Type cell shows "Monitor".
        QTest::newRow("CH Type") << "ChannelType" << QStringList{"---", "Monitor", "LFE"};
        QTest::newRow("Process Type") << "ProcessType" << QStringList{"IIR", "FIR"};
        QTest::newRow("Filter") << "Filter" << QStringList{"HPF", "LPF", "THRU"};
        QTest::newRow("Cutoff") << "CutOff" << QStringList{"80Hz", "120Hz"};
        // The form gives IIR Slope no entries.
        QTest::newRow("IIR Slope") << "Slope" << QStringList{};
    }
    void lists()
    {
        QFETCH(QString, suffix);
        QFETCH(QStringList, entries);
        for (int n = 1; n <= kRows; ++n) {
            // Read from the bare form, because the page replaces these lists.
            auto* pullDown = formWidget<PullDownButtonController>(rowName(n, qPrintable(suffix)));
            QCOMPARE(pullDown->textList(), entries);
            QCOMPARE(pullDown->value(), 0);
            // For the empty Slope list, value(0) yields an empty string, so the check expects no
            // text at index 0.
            QCOMPARE(pullDown->text(), entries.value(0));
        }
        for (const char* set : kSets) {
            auto* format = formWidget<PullDownButtonController>(setName(set, "Format"));
            // The form gives the Format pull-downs no entries and no text.
            QVERIFY(format->textList().isEmpty());
            QVERIFY(format->text().isEmpty());
        }
    }

    void instances_data()
    {
        QTest::addColumn<int>("row");
        // Row 2 is the first row whose instance differs from the default 0; 16 and 17 straddle the
        // container split.
        for (int n : {1, 2, 16, 17, 32})
            QTest::newRow(qPrintable(QStringLiteral("row %1").arg(n))) << n;
    }
    // Row n's controllers address instance n - 1, element 0; row 1's carry
    // the default 0.
    void instances()
    {
        QFETCH(int, row);
        for (const char* suffix : kRowControllers) {
            // A cross-cast from QWidget. It yields nullptr if the widget is not an
            // AbstractController, and QVERIFY2 then names the suffix.
            auto* controller = dynamic_cast<AbstractController*>(widget(rowName(row, suffix)));
            QVERIFY2(controller != nullptr, suffix);
            // For example, row 17 addresses instance 16.
            QCOMPARE(controller->addressX(), row - 1);
            QCOMPARE(controller->addressY(), 0);
        }
        // The Source label keeps instance 0 in every row, unlike the row's six controllers.
        QCOMPARE(widget<TextLabelController>(rowName(row, "Source"))->addressX(), 0);
    }

    // Only the CH Type pull-downs are bound, each to item 126 at its own
    // row's instance once the window has handed out the parameter API.
    void bindings()
    {
        // The API must resolve the address name to the same item the controllers end up with.
        QCOMPARE(m_api->getAddress(kChannelTypeUid), int(SMD_SpProcMtrxInType));
        for (int n = 1; n <= kRows; ++n) {
            auto* type = widget<PullDownButtonController>(rowName(n, "ChannelType"));
            QCOMPARE(type->addressName(), QLatin1String(kChannelTypeUid));
            // Compared as IMemAPI pointers: each CH Type pull-down must hold the window's own API.
            QCOMPARE(type->memAPI(), static_cast<IMemAPI*>(m_api.get()));
            QCOMPARE(type->address(), int(SMD_SpProcMtrxInType));
            for (const char* suffix : {"Source", "ProcessType", "ChangeToIIRButton", "Filter", "CutOff", "Slope"}) {
                auto* controller = dynamic_cast<AbstractController*>(widget(rowName(n, suffix)));
                // None of the row's other controllers is bound or named, so only CH Type follows
                // the memory.
                QVERIFY2(!controller->isBound() && controller->addressName().isEmpty(), suffix);
            }
        }
        for (const char* set : kSets) {
            for (const char* suffix : {"MatrixButton", "Format"}) {
                auto* controller = dynamic_cast<AbstractController*>(widget(setName(set, suffix)));
                QVERIFY2(!controller->isBound() && controller->addressName().isEmpty(), suffix);
                // The set controllers also stay at instance 0 and stay unbound.
                QCOMPARE(controller->addressX(), 0);
            }
        }
        // Each row shows its own input's channel type.
        const QList<QPair<int, int>> written = {{1, 2}, {17, 1}, {32, 2}};
        // Each write goes to instance row − 1, element 0: rows 1 and 32 get 2 and row 17 gets 1.
        for (const auto& w : written)
            QVERIFY(m_api->setValue(SMD_SpProcMtrxInType, w.first - 1, 0, w.second));
        const QStringList names = {"---", "Monitor", "LFE"};
        // Rows not written stay at 0. Any row showing "Monitor" or "LFE" unexpectedly would mean a
        // write reached the wrong instance.
        for (int n = 1; n <= kRows; ++n) {
            int value = 0;
            for (const auto& w : written)
                if (w.first == n)
                    value = w.second;
            // For example, row 17 was written 1 and shows names[1], "Monitor".
            QCOMPARE(widget<PullDownButtonController>(rowName(n, "ChannelType"))->text(), names.at(value));
        }
    }

    // Focus, margins and images of each kind as the form sets them.
    void settings()
    {
        for (int n = 1; n <= kRows; ++n) {
            for (const char* suffix : kPullDowns) {
                auto* pullDown = widget<PullDownButtonController>(rowName(n, suffix));
                // Row pull-downs take focus on click, while the Format pull-downs below take none.
                QCOMPARE(pullDown->focusPolicy(), Qt::ClickFocus);
                QCOMPARE(pullDown->textRightMargin(), 10);
                // The strip is 77 wide, the cell's width, and 48 = 3 × 16 high for the
                // 16-pixel-high cell.
                QCOMPARE(pullDown->pixmaps().size(), QSize(77, 48));
                QVERIFY(pullDown->autoFillBackground());
            }
            QCOMPARE(widget(rowName(n, "ChangeToIIRBase"))->focusPolicy(), Qt::ClickFocus);
            auto* box = widget<ColorPushButtonController>(rowName(n, "ChangeToIIRButton"));
            QCOMPARE(box->focusPolicy(), Qt::NoFocus);
            // The strip is 13 wide, the box's width, and 72 = 6 × 12 high for the 12-pixel-high
            // box.
            QCOMPARE(box->pixmaps().size(), QSize(13, 72));
            auto* source = widget<TextLabelController>(rowName(n, "Source"));
            QCOMPARE(source->contentsMargins(), QMargins(5, -1, 5, -1));
            // The text area reaches a pixel beyond the cell at top and bottom.
            QCOMPARE(source->contentsRect(), QRect(5, -1, 93, 18));
            // Any inset comes from the contents margins alone; these two margins of the label
            // itself stay at zero.
            QCOMPARE(source->leftMargin(), 0);
            QCOMPARE(source->rightMargin(), 0);
            QCOMPARE(source->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
            QVERIFY(source->suffix().isEmpty());
            QCOMPARE(widget<QLabel>(rowName(n, "Number"))->alignment(), Qt::AlignCenter);
        }
        for (const char* set : kSets) {
            auto* format = widget<PullDownButtonController>(setName(set, "Format"));
            QCOMPARE(format->focusPolicy(), Qt::NoFocus);
            QCOMPARE(format->textRightMargin(), 10);
            // The Format strip matches its 71-pixel cell the same way the row strips match 77.
            QCOMPARE(format->pixmaps().size(), QSize(71, 48));
            QCOMPARE(widget(setName(set, "MatrixBase"))->focusPolicy(), Qt::NoFocus);
            QCOMPARE(widget<ColorPushButtonController>(setName(set, "MatrixButton"))->pixmaps().size(), QSize(13, 72));
        }
    }

    void palettes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("role");
        QTest::addColumn<QColor>("colour");
        // Groups and roles go through the data table as ints and are cast back in palettes.
        const int A = QPalette::Active, D = QPalette::Disabled;
        QTest::newRow("bar") << "m_pSpeakerMatrixVerticalBar" << D << int(QPalette::Window) << rgb(0x0068b7);
        QTest::newRow("lower bar") << "m_pSpeakerMatrix17To32VerticalBar" << A << int(QPalette::Window)
                                   << rgb(0x0068b7);
        QTest::newRow("number") << rowName(20, "Number") << A << int(QPalette::WindowText) << rgb(0x333333);
        // In the disabled group the number text turns black, whereas it is 0x333333 while active.
        QTest::newRow("number, disabled") << rowName(20, "Number") << D << int(QPalette::WindowText) << rgb(0x000000);
        QTest::newRow("number cell") << rowName(3, "Number") << D << int(QPalette::Window) << rgb(0xcccccc);
        QTest::newRow("source") << rowName(3, "Source") << A << int(QPalette::WindowText) << rgb(0x999999);
        QTest::newRow("source cell") << rowName(30, "Source") << D << int(QPalette::Window) << rgb(0x000000);
        QTest::newRow("pull-down face") << rowName(30, "Slope") << D << int(QPalette::Button) << rgb(0x666666);
        QTest::newRow("caption") << rowName(5, "Filter") << A << int(QPalette::ButtonText) << rgb(0xffffff);
        QTest::newRow("caption, disabled") << rowName(5, "Filter") << D << int(QPalette::ButtonText)
                                           << rgb(0xcccccc);
        QTest::newRow("highlight") << rowName(25, "CutOff") << A << int(QPalette::Highlight) << rgb(0x019875);
        QTest::newRow("highlight, disabled") << rowName(25, "CutOff") << D << int(QPalette::Highlight)
                                             << rgb(0xbecada);
        QTest::newRow("base") << rowName(7, "ChangeToIIRBase") << A << int(QPalette::Window) << rgb(0x666666);
        QTest::newRow("base, disabled") << rowName(27, "ChangeToIIRBase") << D << int(QPalette::Window)
                                        << rgb(0x000000);
        // A disabled row box has a black button colour.
        QTest::newRow("box, disabled") << rowName(27, "ChangeToIIRButton") << D << int(QPalette::Button)
                                       << rgb(0x000000);
        QTest::newRow("set letter, disabled") << setName("B", "") << D << int(QPalette::WindowText) << rgb(0x000000);
        // Unlike the row boxes, a disabled set box keeps the grey it has while active.
        QTest::newRow("set box keeps its grey") << setName("B", "MatrixButton") << D << int(QPalette::Button)
                                                << rgb(0x666666);
        QTest::newRow("format caption, disabled") << setName("B", "Format") << D << int(QPalette::ButtonText)
                                                  << rgb(0xcccccc);
        // The column titles keep the same text colour when disabled.
        QTest::newRow("column title") << "m_pSpeakerMatrixCutOffLabel" << D << int(QPalette::WindowText)
                                      << rgb(0x333333);
    }
    void palettes()
    {
        QFETCH(QString, name);
        QFETCH(int, group);
        QFETCH(int, role);
        QFETCH(QColor, colour);
        // Read from the bare form, so the form's own palettes are seen rather than the looks the
        // page sets over them.
        QCOMPARE(formWidget(name)->palette().color(QPalette::ColorGroup(group), QPalette::ColorRole(role)), colour);
    }

    void fonts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        // Only the two section titles are bold; they are 13 pixels, like the column titles.
        QTest::newRow("title") << "m_pSpeakerMatrixLabel" << 13 << true;
        QTest::newRow("allocation title") << "m_pSpeakerAllocationLabel" << 13 << true;
        QTest::newRow("column title") << "m_pSpeakerMatrixProcessTypeLabel" << 13 << false;
        QTest::newRow("number") << rowName(17, "Number") << 11 << false;
        QTest::newRow("source") << rowName(1, "Source") << 11 << false;
        QTest::newRow("pull-down") << rowName(32, "Slope") << 11 << false;
        QTest::newRow("set letter") << setName("A", "") << 11 << false;
        QTest::newRow("format") << setName("D", "Format") << 11 << false;
    }
    // The window maps the design's families and points to pixels; the cells
    // keep the page's family.
    void fonts()
    {
        QFETCH(QString, name);
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        // Read from the page in its window, where the fonts have been mapped to pixel sizes.
        const QFont font = widget(name)->font();
        QCOMPARE(font.pixelSize(), pixels);
        QCOMPARE(font.bold(), bold);
        // Only the non-bold widgets are required to share the page's family; the bold titles'
        // family is not compared.
        if (!bold)
            QCOMPARE(font.family(), m_page->font().family());
    }

    void images_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        // The path contains a blank before ".png"; this is the name the strips load from.
        QTest::newRow("77, with the blank") << ":/Editor/Images/pulldown_77x16 .png" << QSize(77, 48);
        QTest::newRow("71, with the blank") << ":/Editor/Images/pulldown_71x16 .png" << QSize(71, 48);
        QTest::newRow("check box") << ":/Editor/Images/check_box_s.png" << QSize(13, 72);
        // An invalid QSize marks a path that must not exist.
        QTest::newRow("77, without the blank") << ":/Editor/Images/pulldown_77x16.png" << QSize();
        QTest::newRow("71, without the blank") << ":/Editor/Images/pulldown_71x16.png" << QSize();
    }
    void images()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        // The resource exists exactly when a size is expected.
        QCOMPARE(QFile::exists(path), size.isValid());
        const QPixmap image(path);
        // Loading a missing resource gives a null pixmap rather than failing.
        QCOMPARE(image.isNull(), !size.isValid());
        if (size.isValid())
            QCOMPARE(image.size(), size);
    }

    void chevrons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("CH Type 1, first entry") << rowName(1, "ChannelType") << 0 << true;
        // The last entry; if the chosen image followed the value, this would be the one to change
        // it.
        QTest::newRow("CH Type 1, last entry") << rowName(1, "ChannelType") << 2 << true;
        QTest::newRow("CH Type 32, second entry") << rowName(32, "ChannelType") << 1 << true;
        QTest::newRow("Filter 20, later entry") << rowName(20, "Filter") << 2 << true;
        // With no entries, value 0 must still be accepted.
        QTest::newRow("IIR Slope, no entries") << rowName(8, "Slope") << 0 << true;
        QTest::newRow("format A") << setName("A", "Format") << 0 << true;
        // The only row that disables its pull-down. It is disabled on the bare form, so the page
        // stays untouched.
        QTest::newRow("CH Type 4, disabled") << rowName(4, "ChannelType") << 1 << false;
    }
    // Every pull-down draws the first or third image of its strip, whatever
    // entry it shows: the chevron stays while enabled and is gone while
    // disabled, and the face keeps its grey.
    void chevrons()
    {
        QFETCH(QString, name);
        QFETCH(int, value);
        QFETCH(bool, enabled);
        auto* pullDown = formWidget<PullDownButtonController>(name);
        // setValue must report success, and the value must then read back unchanged.
        QVERIFY(pullDown->setValue(value));
        QCOMPARE(pullDown->value(), value);
        pullDown->setEnabled(enabled);
        // The grab renders the widget off screen at its own size, so pixel coordinates are
        // relative to the widget.
        const QImage image = look(pullDown);
        // A point 6 pixels from the right edge and 9 down, where the chevron's light pixel falls
        // on an enabled pull-down.
        const QPoint tip(pullDown->width() - 6, 9);
        QCOMPARE(image.pixelColor(tip), enabled ? rgb(0xcccccc) : rgb(0x666666));
        // Three pixels above the tip is still the face, grey in both states.
        QCOMPARE(image.pixelColor(tip - QPoint(0, 3)), rgb(0x666666));
        // Near the top-left corner the face is grey whatever the value or state.
        QCOMPARE(image.pixelColor(QPoint(1, 1)), rgb(0x666666));
    }
};

// Creates the application object the window and grabs need, then runs every private slot above in
// order.
QTEST_MAIN(TestSpeakerMatrixSettingsForm)
#include "tst_SpeakerMatrixSettingsForm.moc"
