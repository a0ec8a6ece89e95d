// Right-button drags over the User Assignable page's key list, driven through
// the window (QTest's QWindow overloads, whose moves carry the held button),
// in a real window over the real parameter API with every edit recorded: a
// range of Color buttons opens the colour popup for its keys, and the outline
// in the key list and the field in the place panel stay until it closes; a
// range of Function pull-downs gives its keys one function from a menu, only
// to those that do not have it; drags that end without a range, on the other
// kind of cell or a Parameter pull-down, a left click and the window's
// interruption leave nothing behind; the outline and field geometry.
#include <QtTest>

#include "MenuAnswer.h"
#include "UserAssignableFixture.h"

using ua::word;

namespace {

enum Kind { Colour, Function, Parameter };

using Writes = QList<QPair<int, int>>;
using Rects = QVector<QRect>;

const QColor kPanel(50, 60, 68);
const QColor kField(128, 128, 128);

} // namespace

class TestUserAssignableRanges : public QObject {
    Q_OBJECT

private:
    ua::Fixture m;

    QWidget* cell(int kind, int key) const
    {
        switch (kind) {
        case Colour:
            return m.color(key);
        case Function:
            return m.function(key);
        default:
            return m.parameter(key);
        }
    }
    void press(QWidget* w) { QTest::mousePress(m.handle(), Qt::RightButton, Qt::NoModifier, m.at(w)); }
    void moveTo(QWidget* w) { QTest::mouseMove(m.handle(), m.at(w)); }
    void release(QWidget* w) { QTest::mouseRelease(m.handle(), Qt::RightButton, Qt::NoModifier, m.at(w)); }
    // Presses on `from`'s cell and moves over every cell of the kind up to `to`.
    void drag(int kind, int from, int to)
    {
        press(cell(kind, from));
        const int step = to >= from ? 1 : -1;
        for (int key = from + step; key != to + step; key += step)
            moveTo(cell(kind, key));
    }
    // Moves the window so that the bottom-left corner of `w` lies at (100, 20)
    // on the screen, where a popup or menu placed there has room to show whole.
    void putOnScreen(QWidget* w)
    {
        const QPoint target = m.window->screen()->geometry().topLeft() + QPoint(100, 20);
        m.window->move(m.window->pos() + target - w->mapToGlobal(QPoint(0, w->height())));
        QTRY_COMPARE_WITH_TIMEOUT(w->mapToGlobal(QPoint(0, w->height())), target, 30000);
    }
    void verifyIdle()
    {
        QCOMPARE(m.page->multiSelectMode(), 0);
        QCOMPARE(m.page->multiSelectStart(), -1);
        QCOMPARE(m.page->multiSelectEnd(), -1);
        QVERIFY(m.page->rangeOutline().isEmpty());
        QVERIFY(m.markersShown());
    }
    QColor pixel(const QImage& image, QWidget* in, const QPoint& p) const
    {
        return image.pixelColor(in->mapTo(m.page, p));
    }

private slots:
    void initTestCase() { QuietWindowMessages::install(); }
    void cleanupTestCase()
    {
        m.drop();
        QuietWindowMessages::restore();
    }
    void cleanup()
    {
        if (QTest::currentTestFailed())
            m.drop();
    }

    // ---- colour ranges -------------------------------------------------------------

    void colourRange_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("key 5 up to key 2") << 4 << 1;
        QTest::newRow("key 2 down to key 5") << 1 << 4;
        QTest::newRow("across the columns") << 14 << 21;
    }
    void colourRange()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        m.use();
        const int lo = std::min(from, to);
        const int hi = std::max(from, to);
        const QColor after = m.storedColour(hi + 1);
        // A colour that does not change is not sent.
        for (int key = lo; key <= hi; ++key)
            m.storeColour(key, 255, 255, 255);
        putOnScreen(m.color(lo));

        press(m.color(from));
        QCOMPARE(m.page->multiSelectMode(), 1);
        QCOMPARE(m.page->multiSelectStart(), from);
        QCOMPARE(m.page->multiSelectEnd(), -1);
        QVERIFY(m.markersHidden());
        QVERIFY(m.page->rangeOutline().isEmpty());
        const int step = to > from ? 1 : -1;
        for (int key = from + step; key != to + step; key += step) {
            moveTo(m.color(key));
            QCOMPARE(m.page->multiSelectEnd(), key);
        }
        QVERIFY(!m.page->rangeOutline().isEmpty());
        release(m.color(to));

        UserAssignableColorPopup* popup = m.page->colorPopup();
        QVERIFY(popup != nullptr);
        QVERIFY(popup->isVisible());
        // Under the Color button of the range's first key.
        QCOMPARE(popup->pos(), m.color(lo)->mapToGlobal(QPoint(0, m.color(lo)->height())));
        // The range stays on show while the popup is open.
        QCoreApplication::processEvents();
        QCOMPARE(m.page->multiSelectMode(), 1);
        QCOMPARE(std::min(m.page->multiSelectStart(), m.page->multiSelectEnd()), lo);
        QCOMPARE(std::max(m.page->multiSelectStart(), m.page->multiSelectEnd()), hi);
        QVERIFY(!m.page->rangeOutline().isEmpty());
        QVERIFY(m.markersHidden());

        auto* aqua = popup->findChild<ColorPushButtonController*>(QStringLiteral("m_pColor3Button"));
        QVERIFY(aqua != nullptr);
        QTest::mouseClick(aqua, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m.page->colorPopup() == nullptr, 30000);
        verifyIdle();
        QList<int> keys;
        for (int key = lo; key <= hi; ++key)
            keys << key;
        QCOMPARE(m.colourKeys(), keys);
        QCOMPARE(m.color(lo)->palette().color(QPalette::Button), QColor(0x7F, 0xDB, 0xFF));
        QCOMPARE(m.color(hi)->palette().color(QPalette::Button), QColor(0x7F, 0xDB, 0xFF));
        QCOMPARE(m.storedColour(hi + 1), after);
        // The press gave the pressed key's row the focus first: the marker is back there.
        QCOMPARE(m.marker("m_pSelectFrameTop")->geometry().topLeft(), m.row(from)->pos() - QPoint(2, 2));
        QCOMPARE(m.marker("m_pSelectPlace")->geometry().topLeft(), m.place(from)->pos() - QPoint(2, 2));
        QVERIFY(m.functionWrites().isEmpty());
    }

    // A click outside the popup closes it without a colour; the range ends with it.
    void colourRangeDismissed()
    {
        m.use();
        drag(Colour, 6, 8);
        release(m.color(8));
        UserAssignableColorPopup* popup = m.page->colorPopup();
        QVERIFY(popup != nullptr);
        const QPoint outside = m.at(m.color(30));
        QTest::mouseClick(m.handle(), Qt::LeftButton, Qt::NoModifier, outside);
        QTRY_VERIFY_WITH_TIMEOUT(m.page->colorPopup() == nullptr, 30000);
        verifyIdle();
        QVERIFY(m.sink.sent().empty());
        QVERIFY(QApplication::activePopupWidget() == nullptr);
    }

    // While the range waits on its popup, what is drawn: the white outline in
    // the key list and the dark field behind the places, gone once it ends.
    void rangeIsDrawn()
    {
        m.use();
        drag(Colour, 16, 19);
        release(m.color(19));
        QVERIFY(m.page->colorPopup() != nullptr);
        QWidget* panel = m.child("m_pUserAssignablePlace");
        const QImage shown = m.page->grab().toImage();
        // The outline's left edge in the gap before the Color button of key 17,
        // and its top edge in the gap above the right column's first row.
        QCOMPARE(shown.pixelColor(684, 590), QColor(Qt::white));
        QCOMPARE(shown.pixelColor(1060, 34), QColor(Qt::white));
        // The field in the gap between the places of keys 17 and 18, not in
        // the gap a row above.
        QCOMPARE(pixel(shown, panel, QPoint(153, 290)), kField);
        QCOMPARE(pixel(shown, panel, QPoint(153, 215)), kPanel);
        // Its border along the top of the row.
        QCOMPARE(pixel(shown, panel, QPoint(153, 254)), QColor(Qt::white));

        m.page->colorPopup()->close();
        QTRY_VERIFY_WITH_TIMEOUT(m.page->colorPopup() == nullptr, 30000);
        verifyIdle();
        const QImage after = m.page->grab().toImage();
        QCOMPARE(after.pixelColor(684, 590), QColor(135, 136, 136));
        QCOMPARE(pixel(after, panel, QPoint(153, 290)), kPanel);
    }

    // ---- function ranges ------------------------------------------------------------

    void functionRange_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("preset"); // key, word pairs
        QTest::addColumn<QStringList>("answer");
        QTest::addColumn<Writes>("written");
        const int cue = word(14);
        QTest::newRow("keys 10 to 12, one already on Cue Mute")
            << 9 << 11 << QList<int>{10, word(14, 5)} << QStringList{"Cue Mute"}
            << Writes{{9, cue}, {11, cue}};
        QTest::newRow("upwards across the columns, one not offered")
            << 20 << 16 << QList<int>{17, word(1), 19, word(6, 3)} << QStringList{"Speaker Select"}
            << Writes{{16, word(6)}, {17, word(6)}, {18, word(6)}, {20, word(6)}};
        QTest::newRow("to no function") << 0 << 1 << QList<int>{0, word(4, 20), 1, word(21)} << QStringList{"---"}
                                        << Writes{{0, 0}, {1, 0}};
        QTest::newRow("the menu dismissed") << 3 << 5 << QList<int>{4, word(2, 2)} << QStringList() << Writes();
    }
    void functionRange()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, preset);
        QFETCH(QStringList, answer);
        QFETCH(Writes, written);
        m.use();
        for (int i = 0; i + 1 < preset.size(); i += 2)
            m.store(preset[i], preset[i + 1]);
        QMap<int, int> expected;
        for (int key = 0; key < 35; ++key)
            expected[key] = m.stored(key);
        for (const auto& w : written)
            expected[w.first] = w.second;
        const int lo = std::min(from, to);
        putOnScreen(m.function(lo));

        drag(Function, from, to);
        QCOMPARE(m.page->multiSelectMode(), 2);
        QCOMPARE(m.page->multiSelectEnd(), to);
        MenuAnswer menu(answer, [this](QMenu*) {
            // The range stays on show while the menu is open.
            QVERIFY(!m.page->rangeOutline().isEmpty());
            QVERIFY(m.markersHidden());
        });
        release(m.function(to));
        QVERIFY(menu.shown.opened);
        QCOMPARE(menu.shown.position, m.function(lo)->mapToGlobal(QPoint(0, m.function(lo)->height())));
        QCOMPARE(menu.shown.font.toString(), m.function(lo)->font().toString());
        QCOMPARE(menu.shown.top, m.function(0)->textList());
        QVERIFY(!menu.shown.anyCheckable);

        verifyIdle();
        QVERIFY(m.page->colorPopup() == nullptr);
        QCOMPARE(m.functionWrites(), written);
        for (int key = 0; key < 35; ++key)
            QCOMPARE(m.stored(key), expected[key]);
        for (const auto& w : written)
            QCOMPARE(m.parameter(w.first)->value(), 0);
    }

    // ---- drags that apply nothing ----------------------------------------------------

    void nothingApplied_data()
    {
        QTest::addColumn<int>("pressKind");
        QTest::addColumn<int>("pressKey");
        QTest::addColumn<QList<int>>("path"); // kind, key pairs moved over; the release is on the last
        QTest::addColumn<int>("mode");        // while held
        QTest::newRow("press and release on one Color button") << int(Colour) << 6 << QList<int>{} << 1;
        QTest::newRow("press and release on one Function pull-down") << int(Function) << 6 << QList<int>{} << 2;
        QTest::newRow("back to the start") << int(Colour) << 6 << QList<int>{Colour, 7, Colour, 8, Colour, 6} << 1;
        QTest::newRow("from a Function pull-down onto Color buttons")
            << int(Function) << 2 << QList<int>{Colour, 3, Colour, 4} << 2;
        QTest::newRow("from a Color button onto Function pull-downs")
            << int(Colour) << 2 << QList<int>{Function, 3, Function, 4} << 1;
        QTest::newRow("from a Color button onto a Parameter pull-down")
            << int(Colour) << 2 << QList<int>{Colour, 3, Parameter, 3} << 1;
        QTest::newRow("into the other column's labels") << int(Colour) << 2 << QList<int>{Colour, 3, -1, 22} << 1;
    }
    void nothingApplied()
    {
        QFETCH(int, pressKind);
        QFETCH(int, pressKey);
        QFETCH(QList<int>, path);
        QFETCH(int, mode);
        m.use();
        m.store(3, word(6, 1)); // an enabled Parameter pull-down on key 4
        m.sink.clear();
        ContextMenuCounter contextMenus;
        m.window->installEventFilter(&contextMenus);
        MenuAnswer menu({"Cue Mute"});

        QWidget* pressed = cell(pressKind, pressKey);
        press(pressed);
        QCOMPARE(m.page->multiSelectMode(), mode);
        QVERIFY(m.markersHidden());
        QWidget* last = pressed;
        for (int i = 0; i + 1 < path.size(); i += 2) {
            last = path[i] < 0 ? static_cast<QWidget*>(m.label(path[i + 1])) : cell(path[i], path[i + 1]);
            moveTo(last);
        }
        QVERIFY(m.page->rangeOutline().isEmpty());
        release(last);
        QCoreApplication::processEvents();
        m.window->removeEventFilter(&contextMenus);

        QVERIFY(!menu.shown.opened);
        QVERIFY(m.page->colorPopup() == nullptr);
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        QVERIFY(m.sink.sent().empty());
        verifyIdle();
        // The press's context-menu event climbed past the page unhandled.
        QCOMPARE(contextMenus.count, 1);
    }

    void rightPressOnAParameterPullDown_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("contextMenuEvents"); // a disabled control is sent none
        QTest::newRow("enabled") << word(6, 1) << 1;
        QTest::newRow("disabled") << 0 << 0;
    }
    void rightPressOnAParameterPullDown()
    {
        QFETCH(int, stored);
        QFETCH(int, contextMenuEvents);
        m.use();
        m.store(5, stored);
        m.sink.clear();
        ContextMenuCounter contextMenus;
        m.window->installEventFilter(&contextMenus);
        press(m.parameter(5));
        verifyIdle();
        moveTo(m.parameter(7));
        verifyIdle();
        release(m.parameter(7));
        QCoreApplication::processEvents();
        m.window->removeEventFilter(&contextMenus);
        verifyIdle();
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        QVERIFY(m.sink.sent().empty());
        QCOMPARE(contextMenus.count, contextMenuEvents);
    }

    // A left press while a range is shown ends it before the control sees the press.
    void leftClickDuringARange_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("Color buttons") << int(Colour);
        QTest::newRow("Function pull-downs") << int(Function);
    }
    void leftClickDuringARange()
    {
        QFETCH(int, kind);
        m.use();
        MenuAnswer menu({"Cue Mute"});
        drag(kind, 2, 4);
        QVERIFY(!m.page->rangeOutline().isEmpty());
        QTest::mousePress(m.handle(), Qt::LeftButton, Qt::NoModifier, m.at(cell(kind, 4)));
        verifyIdle();
        QTest::mouseRelease(m.handle(), Qt::LeftButton, Qt::NoModifier, m.at(cell(kind, 4)));
        release(cell(kind, 4));
        QCoreApplication::processEvents();
        verifyIdle();
        QVERIFY(!menu.shown.opened);
        QVERIFY(m.sink.sent().empty());
        if (m.page->colorPopup() != nullptr)
            m.page->colorPopup()->close();
        QTRY_VERIFY_WITH_TIMEOUT(m.page->colorPopup() == nullptr, 30000);
    }

    void interruptionEndsTheRange_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("released"); // a colour range released onto its popup first
        QTest::addColumn<bool>("viewChange"); // else the signal alone
        QTest::newRow("colour drag") << int(Colour) << false << false;
        QTest::newRow("function drag") << int(Function) << false << false;
        QTest::newRow("colour range waiting on its popup") << int(Colour) << true << false;
        QTest::newRow("colour drag, the view changed") << int(Colour) << false << true;
    }
    void interruptionEndsTheRange()
    {
        QFETCH(int, kind);
        QFETCH(bool, released);
        QFETCH(bool, viewChange);
        m.use();
        MenuAnswer menu({"Cue Mute"});
        drag(kind, 10, 13);
        if (released) {
            release(cell(kind, 13));
            QVERIFY(m.page->colorPopup() != nullptr);
        }
        QVERIFY(!m.page->rangeOutline().isEmpty());
        if (viewChange)
            m.window->selectMainView();
        else
            emit m.window->interrupted();
        verifyIdle();
        if (!released)
            release(cell(kind, 13));
        QCoreApplication::processEvents();
        verifyIdle();
        QVERIFY(!menu.shown.opened);
        if (m.page->colorPopup() != nullptr)
            m.page->colorPopup()->close();
        QTRY_VERIFY_WITH_TIMEOUT(m.page->colorPopup() == nullptr, 30000);
        QVERIFY(m.sink.sent().empty());
    }

    // ---- geometry -------------------------------------------------------------------

    void outlineAndField_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<Rects>("outline");
        QTest::addColumn<QPolygon>("field");
        QTest::newRow("one row, keys 3 to 5") << int(Colour) << 2 << 4 << Rects{{684, 102, 41, 102}}
                                              << QPolygon({{152, 29}, {375, 29}, {375, 104}, {152, 104}, {152, 29}});
        QTest::newRow("keys 17 to 20, both columns")
            << int(Colour) << 19 << 16 << Rects{{684, 578, 41, 68}, {1039, 34, 41, 68}}
            << QPolygon({{78, 254}, {375, 254}, {375, 329}, {78, 329}, {78, 254}});
        QTest::newRow("keys 3 to 9, two rows") << int(Function) << 2 << 8 << Rects{{725, 102, 112, 238}}
                                               << QPolygon({{152, 29}, {375, 29}, {375, 104}, {301, 104}, {301, 179},
                                                            {4, 179}, {4, 104}, {152, 104}, {152, 29}});
        QTest::newRow("keys 15 to 22, both columns")
            << int(Function) << 14 << 21 << Rects{{725, 510, 112, 136}, {1080, 34, 112, 136}}
            << QPolygon({{300, 179}, {375, 179}, {375, 329}, {153, 329}, {153, 404}, {4, 404}, {4, 254},
                         {300, 254}, {300, 179}});
        QTest::newRow("whole rows, keys 6 to 15") << int(Colour) << 5 << 14 << Rects{{684, 204, 41, 340}}
                                                  << QPolygon({{4, 104}, {375, 104}, {375, 254}, {4, 254}, {4, 104}});
        QTest::newRow("the right column, keys 20 to 35")
            << int(Colour) << 34 << 19 << Rects{{1039, 68, 41, 544}}
            << QPolygon({{300, 254}, {375, 254}, {375, 554}, {4, 554}, {4, 329}, {300, 329}, {300, 254}});
    }
    void outlineAndField()
    {
        QFETCH(int, kind);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(Rects, outline);
        QFETCH(QPolygon, field);
        m.use();
        press(cell(kind, from));
        moveTo(cell(kind, to));
        QCOMPARE(m.page->rangeOutline(), outline);
        QCOMPARE(UserAssignableSettingsTab::rangeField(std::min(from, to), std::max(from, to)), field);
        // Back to the start: nothing shown, and the release applies nothing.
        moveTo(cell(kind, from));
        QVERIFY(m.page->rangeOutline().isEmpty());
        release(cell(kind, from));
        verifyIdle();
        QVERIFY(m.sink.sent().empty());
    }
};

QTEST_MAIN(TestUserAssignableRanges)
#include "tst_UserAssignableRanges.moc"
