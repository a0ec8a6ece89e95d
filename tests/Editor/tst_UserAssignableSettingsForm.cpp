// The form of the User Assignable page in a real window over the real
// parameter API: its 331 widgets in creation order with their classes, the
// key places and key rows on their grids, the headers, the current-key marker
// and the selection frame round key 1, the labels bound to their keys, the
// pull-downs' range and images, the fonts after the window's installation and
// the Disabled colours. What the page's key refresh will later recolour or
// refill is checked on the form as setupUi leaves it, built on a bare widget.
#include <QLabel>
#include <QtTest>

#include <functional>
#include <memory>

#include "Controls/ColorPushButtonController.h"
#include "Controls/MultiLineTextEditController.h"
#include "Controls/PullDownButtonController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "Settings/UserAssignableSettingsTab.h"
#include "SettingsPageSupport.h"
#include "ui_UserAssignableSettingsTab.h"

namespace {

// Object name handed to openSceneSettingsPage and reopenSceneSettingsPage to choose this page in
// the window.
const QString kTab = QStringLiteral("m_pUserAssignableButton");
// Colours shared by several checks: kDisabledText is the Disabled text colour of the title,
// places, numbers and label editors; kTitle colours the headers in every group and the numbers
// when Active; kGreen is the places' starting Window colour and the pull-downs' Active Highlight.
const QColor kDisabledText(111, 110, 107);
const QColor kTitle(51, 51, 51);
const QColor kGreen(1, 152, 117);

// Loads a resource from ":/Editor/Images/" as a QImage so that it can be compared pixel by pixel
// with a widget's pixmap; a missing resource gives a null image, which then fails the comparison.
QImage image(const char* name)
{
    return QPixmap(QStringLiteral(":/Editor/Images/") + QLatin1String(name)).toImage();
}

// Builds a key-list object name from a 1-based key, e.g. key(7, "Color") gives
// "m_pUserAssignable7Color" and key(7) gives the row "m_pUserAssignable7"; the empty default fills
// %2 with nothing.
QString key(int n, const char* cell = "")
{
    return QStringLiteral("m_pUserAssignable%1%2").arg(n).arg(QLatin1String(cell));
}

// Builds a place-panel object name the same way, e.g. place(7, "Number") gives
// "m_pUserAssignablePlace7Number".
QString place(int n, const char* part = "")
{
    return QStringLiteral("m_pUserAssignablePlace%1%2").arg(n).arg(QLatin1String(part));
}

} // namespace

// All tests share one window and one parameter API, built on first use and rebuilt only after a
// failed test has dropped them.
class TestUserAssignableSettingsForm : public QObject {
    Q_OBJECT

private:
    EditorTestEnvironment m_env;
    // Owns the parameter memory that the window reads; the window gets only the raw pointer, so
    // the window is reset before the API.
    std::unique_ptr<RDQ4MemAPI> m_api;
    std::unique_ptr<EditorWindow> m_window;
    // A snapshot of the parameter memory taken as soon as the window exists; restoring it returns
    // a later test to the factory values.
    KeptParameterMemory m_kept;
    // Not owned: openSceneSettingsPage and reopenSceneSettingsPage set it to the page inside
    // m_window.
    UserAssignableSettingsTab* m_page = nullptr;
    // Chooses between the first open of the page on this window and a reopen that restores the
    // kept memory first.
    bool m_shown = false;

    // Makes m_page point at an open page whose parameters are back at the factory values, building
    // a new window only when none exists.
    void usePage()
    {
        // No window exists at the start of the run or after cleanup dropped one for a failed test,
        // so a failure leaves no state behind for the next test.
        if (!m_window) {
            m_env.clearSettings();
            m_api.reset(new RDQ4MemAPI);
            m_window.reset(new EditorWindow(m_api.get(), nullptr));
            // Kept before the page first opens, so the snapshot holds what the new window started
            // from.
            m_kept.keep(*m_api);
            m_shown = false;
        }
        // The first use opens the page; each later use reopens it and restores the snapshot
        // through the callback.
        if (!m_shown)
            openSceneSettingsPage(*m_window, kTab, m_page);
        else
            reopenSceneSettingsPage(*m_window, kTab, m_page, [this] { return m_kept.restore(*m_api); });
        QVERIFY(m_page != nullptr);
        m_shown = true;
    }

    // Finds a named descendant of the page at any depth; the warning names a missing widget in the
    // log, since the callers use the result directly.
    template <class T = QWidget>
    T* widget(const QString& name) const
    {
        T* found = m_page->findChild<T*>(name);
        if (found == nullptr)
            qWarning("no widget %s", qPrintable(name));
        return found;
    }

private slots:
    // Installed once for the whole run and undone in cleanupTestCase.
    void initTestCase() { QuietWindowMessages::install(); }
    void cleanupTestCase()
    {
        // Window first, since it holds a pointer into m_api.
        m_window.reset();
        m_api.reset();
        QuietWindowMessages::restore();
    }
    // After a failed test the window and API are dropped so that the next usePage builds fresh
    // ones; passing tests keep sharing them.
    void cleanup()
    {
        if (!QTest::currentTestFailed())
            return;
        m_window.reset();
        m_api.reset();
    }

    // ---- inventory -------------------------------------------------------------

    void formHoldsItsWidgetsInOrder()
    {
        usePage();
        using Entry = QPair<QString, QString>; // object name, class
        // The place panel in creation order: the panel, its title and the marker, then per key a
        // place with its number and label, then the arrow, i.e. 3 + 35 × 3 + 1 = 109.
        QList<Entry> expected{{"m_pUserAssignablePlace", "QWidget"},
                              {"m_pUserAssignablePlaceLabel", "QLabel"},
                              {"m_pSelectPlace", "QWidget"}};
        for (int n = 1; n <= 35; ++n)
            expected << Entry(place(n), "QWidget") << Entry(place(n, "Number"), "QLabel")
                     << Entry(place(n, "Label"), "QLabel");
        expected << Entry("m_pArrowLabel", "QLabel");
        QCOMPARE(expected.size(), 109);
        // Each key-list column adds four headers and then six widgets per key (the row and its
        // five cells): the left column 4 + 18 × 6 = 112 and the right 4 + 17 × 6 = 106.
        auto column = [&](const char* side, int first, int last) {
            for (const char* header : {"Label", "Color", "Function", "Parameter"})
                expected << Entry(QStringLiteral("m_pUserAssignable%1%2Label").arg(side, header), "QLabel");
            for (int n = first; n <= last; ++n)
                expected << Entry(key(n), "QWidget") << Entry(key(n, "Number"), "QLabel")
                         << Entry(key(n, "Label"), "MultiLineTextEditController")
                         << Entry(key(n, "Color"), "ColorPushButtonController")
                         << Entry(key(n, "Function"), "PullDownButtonController")
                         << Entry(key(n, "Parameter"), "PullDownButtonController");
        };
        column("Left", 1, 18);
        // Rows step 34 pixels down from y 35, so the right column's 17 rows end with key 35 at y
        // 579 to 611; an 18th row would cover y 613 to 645, which is where the final childAt check
        // probes.
        column("Right", 19, 35);
        for (const char* side : {"Top", "Left", "Right", "Bottom"})
            expected << Entry(QStringLiteral("m_pSelectFrame%1").arg(side), "QWidget");
        // 109 + 112 + 106 + the 4 frame strips = 331.
        QCOMPARE(expected.size(), 331);

        // Depth first in creation order, which is the order of QObject::children;
        // the label editors' inline editors are theirs, not the form's.
        QList<Entry> built;
        // Recursive so that each widget is listed before its own children; non-widget children
        // such as validators are skipped.
        std::function<void(QObject*)> walk = [&](QObject* parent) {
            for (QObject* child : parent->children()) {
                if (!child->isWidgetType())
                    continue;
                built << Entry(child->objectName(), QString::fromLatin1(child->metaObject()->className()));
                // A label editor is listed but not entered, so whatever widgets it builds inside
                // itself do not count toward the 331.
                if (!qobject_cast<MultiLineTextEditController*>(child))
                    walk(child);
            }
        };
        walk(m_page);
        QCOMPARE(built, expected);

        QCOMPARE(m_page->objectName(), QStringLiteral("UserAssignableSettingsTab"));
        // Same size as the bare form in formAsSetupUiLeavesIt, here placed 29 pixels down inside
        // the window.
        QCOMPARE(m_page->geometry(), QRect(0, 29, 1360, 663));
        QVERIFY(m_page->autoFillBackground());
        QCOMPARE(m_page->palette().color(QPalette::Disabled, QPalette::Window), QColor(135, 136, 136));
        QCOMPARE(m_page->palette().color(QPalette::Active, QPalette::Window), QColor(135, 136, 136));
        // Nothing stands where an 18th right-hand row would be.
        QCOMPARE(m_page->childAt(1100, 630), nullptr);
    }

    // ---- the key place panel -------------------------------------------------------

    void placePanel()
    {
        usePage();
        QWidget* panel = widget("m_pUserAssignablePlace");
        // Holds the 35 places in five columns of seven, coordinates below being relative to this
        // panel.
        QCOMPARE(panel->geometry(), QRect(97, 52, 380, 575));
        QVERIFY(panel->autoFillBackground());
        QCOMPARE(panel->palette().color(QPalette::Active, QPalette::Window), QColor(50, 60, 68));
        auto* title = widget<QLabel>("m_pUserAssignablePlaceLabel");
        QCOMPARE(title->geometry(), QRect(7, 5, 366, 16));
        QCOMPARE(title->text(), QStringLiteral("User Assignable"));
        QCOMPARE(title->alignment(), Qt::AlignCenter);
        QCOMPARE(title->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::white));
        // The title is white when Active and kDisabledText when Disabled.
        QCOMPARE(title->palette().color(QPalette::Disabled, QPalette::WindowText), kDisabledText);
        QCOMPARE(title->font().pixelSize(), 13);

        // The marker: key 1's place grown by 2 on every side, under all places.
        QWidget* marker = widget("m_pSelectPlace");
        // Place 1 stands at (7, 32) and is 70 × 70, so it grows to (5, 30) and 74 × 74.
        QCOMPARE(marker->geometry(), QRect(5, 30, 74, 74));
        QCOMPARE(marker->geometry(), widget(place(1))->geometry().adjusted(-2, -2, 2, 2));
        QVERIFY(marker->autoFillBackground());
        QCOMPARE(marker->palette().color(QPalette::Disabled, QPalette::Window), QColor(Qt::white));
        // An earlier sibling is painted first, so with the marker created before place 1 only its
        // 2-pixel rim shows around the key.
        QVERIFY(panel->children().indexOf(marker) < panel->children().indexOf(widget(place(1))));
        // isVisible holds here only because the page sits in a shown window.
        QVERIFY(marker->isVisible());

        auto* arrow = widget<QLabel>("m_pArrowLabel");
        QCOMPARE(arrow->geometry(), QRect(501, 295, 61, 59));
        // Compared as images, since pixmaps loaded separately do not compare equal.
        QCOMPARE(arrow->pixmap(Qt::ReturnByValue).toImage(), image("arrow_user_assignable.png"));
        QVERIFY(!arrow->hasScaledContents());
        QVERIFY(arrow->text().isEmpty());
    }

    // Columns stand 74 pixels apart from x 7, and the seven rows 75 apart from y 32, so the last
    // row is at 32 + 6 × 75 = 482; keys run along the rows, five to a row.
    void placesStandOnTheGrid_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QPoint>("at");
        // The first and last place of each of the five columns.
        const int xs[5] = {7, 81, 155, 229, 303};
        for (int c = 0; c < 5; ++c) {
            QTest::addRow("key %d", c + 1) << c + 1 << QPoint(xs[c], 32);
            QTest::addRow("key %d", c + 31) << c + 31 << QPoint(xs[c], 482);
        }
    }
    void placesStandOnTheGrid()
    {
        QFETCH(int, n);
        QFETCH(QPoint, at);
        usePage();
        QWidget* p = widget(place(n));
        QCOMPARE(p->parentWidget(), widget("m_pUserAssignablePlace"));
        // Every place is 70 × 70 and takes focus only by a click.
        QCOMPARE(p->geometry(), QRect(at, QSize(70, 70)));
        QCOMPARE(p->focusPolicy(), Qt::ClickFocus);
        QVERIFY(p->autoFillBackground());
        auto* number = widget<QLabel>(place(n, "Number"));
        // The number sits in the top-left corner, 20 × 15.
        QCOMPARE(number->geometry(), QRect(0, 0, 20, 15));
        QCOMPARE(number->text(), QString::number(n));
        QCOMPARE(number->alignment(), Qt::AlignCenter);
        QCOMPARE(number->font().pixelSize(), 11);
        QVERIFY(!number->autoFillBackground());
        auto* label = widget<QLabel>(place(n, "Label"));
        // The label starts at y 10, so it overlaps the number's bottom 5 pixels; word wrap lets a
        // label take two lines.
        QCOMPARE(label->geometry(), QRect(0, 10, 70, 60));
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        QVERIFY(label->wordWrap());
        // The label does not fill its background, so the number beneath it stays visible and the
        // place's own colour shows through.
        QVERIFY(!label->autoFillBackground());
        QCOMPARE(label->font().pixelSize(), 13);
        // Over the number, so both show.
        QVERIFY(p->children().indexOf(label) > p->children().indexOf(number));
    }

    // ---- the key list ------------------------------------------------------------------

    void headersStandOverTheirCells_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QString>("caption");
        // Each cell's x offset and width within a key row, the same as in keyRowsStandOnTheGrid; a
        // header's rect is its column's left edge plus the offset, e.g. the right Function header
        // at 942 + 139 = 1081, y 15, 111 wide and 20 high.
        const struct {
            const char* cell;
            int x, width;
        } cells[] = {{"Label", 20, 77}, {"Color", 98, 40}, {"Function", 139, 111}, {"Parameter", 251, 77}};
        for (const auto& side : {qMakePair(QStringLiteral("Left"), 587), qMakePair(QStringLiteral("Right"), 942)})
            for (const auto& c : cells)
                QTest::addRow("%s %s", qPrintable(side.first), c.cell)
                    << QStringLiteral("m_pUserAssignable%1%2Label").arg(side.first, QLatin1String(c.cell))
                    << QRect(side.second + c.x, 15, c.width, 20) << QString::fromLatin1(c.cell);
    }
    void headersStandOverTheirCells()
    {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        QFETCH(QString, caption);
        usePage();
        auto* header = widget<QLabel>(name);
        QCOMPARE(header->parentWidget(), static_cast<QWidget*>(m_page));
        QCOMPARE(header->geometry(), rect);
        QCOMPARE(header->text(), caption);
        QCOMPARE(header->alignment(), Qt::AlignCenter);
        QVERIFY(!header->autoFillBackground());
        QCOMPARE(header->font().pixelSize(), 13);
        // The header text keeps the same colour in the Active, Inactive and Disabled groups.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            QCOMPARE(header->palette().color(group, QPalette::WindowText), kTitle);
    }

    void keyRowsStandOnTheGrid_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QPoint>("at");
        // Rows are 33 high on a 34-pixel pitch: key 18 at 35 + 17 × 34 = 613, and key 35, the
        // right column's 17th row, at 35 + 16 × 34 = 579.
        QTest::newRow("key 1") << 1 << QPoint(587, 35);
        QTest::newRow("key 18") << 18 << QPoint(587, 613);
        QTest::newRow("key 19") << 19 << QPoint(942, 35);
        QTest::newRow("key 35") << 35 << QPoint(942, 579);
    }
    void keyRowsStandOnTheGrid()
    {
        QFETCH(int, n);
        QFETCH(QPoint, at);
        usePage();
        QWidget* row = widget(key(n));
        QCOMPARE(row->parentWidget(), static_cast<QWidget*>(m_page));
        QCOMPARE(row->geometry(), QRect(at, QSize(328, 33)));
        QCOMPARE(row->focusPolicy(), Qt::ClickFocus);
        QVERIFY(!row->autoFillBackground());
        // Cells are separated by 1-pixel gaps: Number 0 to 18, Label 20 to 96, Color 98 to 137,
        // Function 139 to 249, Parameter 251 to 327, ending at the row's width of 328.
        const struct {
            const char* cell;
            QRect rect;
        } cells[] = {{"Number", {0, 0, 19, 33}},  {"Label", {20, 0, 77, 33}},      {"Color", {98, 0, 40, 33}},
                     {"Function", {139, 0, 111, 33}}, {"Parameter", {251, 0, 77, 33}}};
        for (const auto& c : cells) {
            QWidget* cell = widget(key(n, c.cell));
            QCOMPARE(cell->parentWidget(), row);
            QCOMPARE(cell->geometry(), c.rect);
            QVERIFY(cell->autoFillBackground());
            QCOMPARE(cell->font().pixelSize(), 11);
        }
        auto* number = widget<QLabel>(key(n, "Number"));
        QCOMPARE(number->text(), QString::number(n));
        QCOMPARE(number->alignment(), Qt::AlignCenter);
        for (const char* pullDown : {"Function", "Parameter"}) {
            auto* p = widget<PullDownButtonController>(key(n, pullDown));
            // The form binds no parameter address to the pull-downs or the colour button, unlike
            // the label editors checked in labelsAreBoundToTheirKeys.
            QVERIFY(p->addressName().isEmpty());
            QVERIFY(!p->textSingleLine());
            QCOMPARE(p->textRightMargin(), 10);
            QCOMPARE(p->textAlignment(), Qt::AlignCenter);
        }
        auto* colour = widget<ColorPushButtonController>(key(n, "Color"));
        QVERIFY(colour->addressName().isEmpty());
        QCOMPARE(colour->textAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
        QCOMPARE(colour->textRightMargin(), 15);
        // The colour button's value range ends at 1 and it is not checkable.
        QCOMPARE(colour->maximumValue(), 1);
        QVERIFY(!colour->isCheckable());
    }

    void selectionFrameOutlinesKeyOne()
    {
        usePage();
        // Key 1's row is (587, 35, 328 × 33); grown by 2 it becomes (585, 33, 332 × 37).
        const QRect row = widget(key(1))->geometry();
        const QRect grown = row.adjusted(-2, -2, 2, 2);
        const struct {
            const char* name;
            QRect rect;
        } strips[] = {{"m_pSelectFrameTop", {585, 33, 332, 2}},
                      {"m_pSelectFrameLeft", {585, 35, 2, 33}},
                      {"m_pSelectFrameRight", {915, 35, 2, 33}},
                      {"m_pSelectFrameBottom", {585, 68, 332, 2}}};
        // The union of the four strips is compared as a region, so overlaps or gaps between them
        // would show as a difference.
        QRegion frame;
        for (const auto& s : strips) {
            QWidget* strip = widget(QLatin1String(s.name));
            QCOMPARE(strip->geometry(), s.rect);
            QVERIFY(strip->autoFillBackground());
            QVERIFY(strip->isVisible());
            QCOMPARE(strip->palette().color(QPalette::Disabled, QPalette::Window), QColor(Qt::white));
            frame += strip->geometry();
        }
        // Together the border, 2 pixels wide, of the row grown by 2; over the headers.
        QCOMPARE(frame, QRegion(grown) - QRegion(row));
        const QObjectList& children = m_page->children();
        // Created after the last key row, so the strips are painted over the rows.
        QVERIFY(children.indexOf(widget("m_pSelectFrameTop")) > children.indexOf(widget(key(35))));
        // (600, 34) lies in the top strip's lower pixel row, one pixel above key 1's row at y 35.
        QCOMPARE(m_page->childAt(600, 34), widget("m_pSelectFrameTop"));
    }

    void labelsAreBoundToTheirKeys_data()
    {
        QTest::addColumn<int>("n");
        QTest::newRow("key 1") << 1;
        QTest::newRow("key 19") << 19;
        QTest::newRow("key 35") << 35;
    }
    void labelsAreBoundToTheirKeys()
    {
        QFETCH(int, n);
        usePage();
        auto* label = widget<MultiLineTextEditController>(key(n, "Label"));
        QCOMPARE(label->addressName(), QStringLiteral("SMD_ITEM_UID_UserAssignLabel"));
        QCOMPARE(label->address(), int(SMD_UserAssignLabel));
        // The instance is the key's zero-based index, e.g. 34 for key 35.
        QCOMPARE(label->addressX(), n - 1);
        QCOMPARE(label->addressY(), 0);
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        QCOMPARE(label->editHeight(), 40);
        QVERIFY(!label->singleLine());
        // It shows its own key's label (the factory's is the key number) and no other.
        QCOMPARE(label->string(), QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
        // Key 1 has no key before it, so its neighbour is key 2.
        auto* neighbour = widget<MultiLineTextEditController>(key(n == 1 ? 2 : n - 1, "Label"));
        const QString before = neighbour->string();
        QVERIFY(m_api->setString(SMD_UserAssignLabel, n - 1, 0, "Talk\nback"));
        // Retried because the label may only change once events are processed; the timeout only
        // caps the wait.
        QTRY_COMPARE_WITH_TIMEOUT(label->string(), QStringLiteral("Talk\nback"), 30000);
        QCOMPARE(neighbour->string(), before);
        // After the restore the factory label is expected back at once, without waiting.
        QVERIFY(m_kept.restore(*m_api));
        QCOMPARE(label->string(), QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
    }

    void pullDownImages()
    {
        usePage();
        // The first and last key of each column.
        for (int n : {1, 18, 19, 35}) {
            // Each pull-down uses the image whose width matches its cell: 111 for Function and 77
            // for Parameter.
            QCOMPARE(widget<PullDownButtonController>(key(n, "Function"))->pixmaps().toImage(),
                     image("pulldown_111x33.png"));
            QCOMPARE(widget<PullDownButtonController>(key(n, "Parameter"))->pixmaps().toImage(),
                     image("pulldown_77x33.png"));
        }
    }

    // Each image: three 33-pixel states, clear but for a 7 x 4 chevron 11 pixels
    // from the right end and 14 below the state's top; none in the third state.
    void imagesHoldTheirChevrons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<QColor>("normal");
        QTest::addColumn<QColor>("held");
        QTest::newRow("function") << "pulldown_111x33.png" << 111 << QColor(204, 204, 204) << QColor(Qt::white);
        QTest::newRow("parameter") << "pulldown_77x33.png" << 77 << QColor(204, 204, 204) << QColor(Qt::white);
        QTest::newRow("colour, white") << "pulldown_color_white.png" << 40 << QColor(204, 204, 204)
                                       << QColor(Qt::white);
        QTest::newRow("colour, black") << "pulldown_color_black.png" << 40 << QColor(51, 51, 51)
                                       << QColor(Qt::black);
    }
    void imagesHoldTheirChevrons()
    {
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(QColor, normal);
        QFETCH(QColor, held);
        const QImage strip = image(qPrintable(name));
        // Three 33-pixel states stacked vertically: 3 × 33 = 99.
        QCOMPARE(strip.size(), QSize(width, 99));
        // Offsets of the chevron's 7 pixels, narrowing by one on each side per row: a V 7 wide and
        // 4 high.
        const QPoint chevron[] = {{0, 0}, {6, 0}, {1, 1}, {5, 1}, {2, 2}, {4, 2}, {3, 3}};
        for (int state = 0; state < 3; ++state) {
            // Counting every pixel with non-zero alpha in a state proves that nothing but the
            // chevron is drawn: 7 in the first two states and none in the third.
            int inked = 0;
            for (int y = 0; y < 33; ++y)
                for (int x = 0; x < width; ++x)
                    inked += qAlpha(strip.pixel(x, 33 * state + y)) != 0;
            QCOMPARE(inked, state < 2 ? 7 : 0);
            if (state == 2)
                continue;
            for (const QPoint& p : chevron)
                QCOMPARE(strip.pixelColor(width - 11 + p.x(), 33 * state + 14 + p.y()), state == 0 ? normal : held);
        }
    }

    void disabledColours()
    {
        usePage();
        // The first key of the left column and the last key of the right.
        for (int n : {1, 35}) {
            QCOMPARE(widget(key(n, "Number"))->palette().color(QPalette::Disabled, QPalette::WindowText),
                     kDisabledText);
            QCOMPARE(widget(key(n, "Number"))->palette().color(QPalette::Active, QPalette::WindowText), kTitle);
            QCOMPARE(widget(key(n, "Number"))->palette().color(QPalette::Disabled, QPalette::Window),
                     QColor(204, 204, 204));
            QWidget* label = widget(key(n, "Label"));
            QCOMPARE(label->palette().color(QPalette::Disabled, QPalette::WindowText), kDisabledText);
            QCOMPARE(label->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::white));
            QCOMPARE(label->palette().color(QPalette::Disabled, QPalette::Base), QColor(102, 102, 102));
            QCOMPARE(label->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
            QCOMPARE(label->palette().color(QPalette::Disabled, QPalette::Window), QColor(102, 102, 102));
            // The three button cells share their ButtonText and Disabled HighlightedText colours.
            for (const char* cell : {"Color", "Function", "Parameter"}) {
                QWidget* b = widget(key(n, cell));
                QCOMPARE(b->palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(204, 204, 204));
                QCOMPARE(b->palette().color(QPalette::Active, QPalette::ButtonText), QColor(Qt::white));
                QCOMPARE(b->palette().color(QPalette::Disabled, QPalette::HighlightedText), QColor(Qt::white));
            }
            // Only the pull-downs carry the green Active highlight and a grey Disabled button
            // colour.
            for (const char* cell : {"Function", "Parameter"}) {
                QWidget* p = widget(key(n, cell));
                QCOMPARE(p->palette().color(QPalette::Disabled, QPalette::Highlight), QColor(190, 202, 218));
                QCOMPARE(p->palette().color(QPalette::Active, QPalette::Highlight), kGreen);
                QCOMPARE(p->palette().color(QPalette::Disabled, QPalette::Button), QColor(102, 102, 102));
            }
        }
    }

    // ---- what the page's key refresh takes over -------------------------------------------

    void formAsSetupUiLeavesIt()
    {
        // A bare widget with no window and no parameter API, so what is read here is exactly what
        // setupUi writes, before any key refresh.
        QWidget host;
        Ui_UserAssignableSettingsTab ui;
        ui.setupUi(&host);
        QCOMPARE(host.size(), QSize(1360, 663));
        const QImage white = image("pulldown_color_white.png");
        for (int n = 1; n <= 35; ++n) {
            auto* colour = host.findChild<ColorPushButtonController*>(key(n, "Color"));
            // Every colour button starts with the white chevron image and a grey button colour.
            QCOMPARE(colour->pixmaps().toImage(), white);
            QCOMPARE(colour->palette().color(QPalette::Active, QPalette::Button), QColor(102, 102, 102));
            QCOMPARE(colour->palette().color(QPalette::Disabled, QPalette::Highlight), kGreen);
            for (const char* cell : {"Function", "Parameter"}) {
                auto* p = host.findChild<PullDownButtonController*>(key(n, cell));
                // The pull-downs start with the full 16-bit range at 0 and no entries or caption.
                QCOMPARE(p->maximumValue(), 65535);
                QCOMPARE(p->minimumValue(), 0);
                QCOMPARE(p->value(), 0);
                QVERIFY(p->textList().isEmpty());
                QVERIFY(p->text().isEmpty());
            }
            QWidget* p = host.findChild<QWidget*>(place(n));
            // Every place starts kGreen in both the Active and Disabled groups, and its label
            // starts empty.
            QCOMPARE(p->palette().color(QPalette::Active, QPalette::Window), kGreen);
            QCOMPARE(p->palette().color(QPalette::Disabled, QPalette::Window), kGreen);
            QCOMPARE(p->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::white));
            QCOMPARE(p->palette().color(QPalette::Disabled, QPalette::WindowText), kDisabledText);
            QVERIFY(host.findChild<QLabel*>(place(n, "Label"))->text().isEmpty());
            // The form writes no instance for key 1: the controller's own 0.
            QCOMPARE(host.findChild<MultiLineTextEditController*>(key(n, "Label"))->addressX(), n - 1);
        }
    }
};

QTEST_MAIN(TestUserAssignableSettingsForm)
#include "tst_UserAssignableSettingsForm.moc"
