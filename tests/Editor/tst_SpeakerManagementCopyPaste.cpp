// The right button over the speaker management rows: the column under the
// pointer, the copy and paste entries, what a paste writes (band-type rules
// included) and that a range leaves as one paste batch; the selection frame,
// locked rows, leaving the column, the direct sends' range source menu, and
// the events that end a pending selection. All through the window's QWindow.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QtTest>

#include "AttachedProcessor.h"
#include "Controls/ColorPushButtonController.h"
#include "MenuAnswer.h"
#include "ParameterMemory/SmdItems.h"
#include "SpeakerManagementFixture.h"

using namespace smv;

namespace {

struct Seen {
    bool opened = false;
    QStringList texts;
    QList<bool> enabled;
    QPoint position;
    QFont font;
};

// x inside an EQ list row of band b's middle.
int bandX(int b) { return 1 + 216 * b + 100; }

}  // namespace

Q_DECLARE_METATYPE(smv::RowKind)

class TestSpeakerManagementCopyPaste : public QObject {
    Q_OBJECT

    Fixture m;

    // Releases the right button at p, answering a menu that opens with `answer`
    // (empty: dismissed).
    Seen release(const QPoint& p, const QStringList& answer = {})
    {
        Seen seen;
        MenuAnswer menu(answer, [&seen](QMenu* shown) {
            for (QAction* a : shown->actions()) {
                seen.texts << a->text();
                seen.enabled << a->isEnabled();
            }
        });
        m.rightRelease(p);
        QCoreApplication::processEvents();
        seen.opened = menu.shown.opened;
        seen.position = menu.shown.position;
        seen.font = menu.shown.font;
        return seen;
    }
    Seen rightClick(RowKind kind, int row, int x, const QStringList& answer = {})
    {
        const QPoint p = m.at(kind, row, x);
        m.rightPress(p);
        return release(p, answer);
    }
    // The window of an earlier test, shown. The view keeps the last copy for
    // as long as it lives: a test that must find nothing copied gets a new
    // window when an earlier one copied.
    void start(int user = EditorWindow::Administrator, bool nothingCopied = false)
    {
        if (nothingCopied && m.window != nullptr && m.view->copyKind() != SpeakerManagementView::CopyNothing)
            m.tearDown();
        m.reuse(user);
        QVERIFY(m.show());
    }

private slots:
    // One window serves every test; one that failed may have left it in any
    // state, so the next test starts on a new one.
    void cleanup()
    {
        if (QTest::currentTestFailed())
            m.tearDown();
    }
    void cleanupTestCase() { m.tearDown(); }

    // Column by x for each kind of row: the copy entry the click offers, or
    // no menu at all.
    void columnByX_data()
    {
        QTest::addColumn<RowKind>("kind");
        QTest::addColumn<int>("x");
        QTest::addColumn<QString>("copy");
        QTest::newRow("output number") << Output << 5 << "";
        QTest::newRow("output name") << Output << 100 << "Copy All";
        QTest::newRow("output gap before set") << Output << 191 << "";
        QTest::newRow("output set letter") << Output << 210 << "";
        QTest::newRow("output trim") << Output << 270 << "Copy Trim";
        QTest::newRow("output delay") << Output << 340 << "Copy Delay";
        QTest::newRow("output EQ button") << Output << 390 << "Copy EQ All";
        QTest::newRow("direct send source, single click") << Direct << 100 << "";
        QTest::newRow("direct send set letter") << Direct << 210 << "";
        QTest::newRow("direct send trim") << Direct << 270 << "Copy Trim";
        QTest::newRow("band 1") << EqRow << bandX(0) << "Copy EQ1";
        QTest::newRow("gap between bands 1 and 2") << EqRow << 213 << "";
        QTest::newRow("band 2") << EqRow << bandX(1) << "Copy EQ2";
        QTest::newRow("band 4 type pull-down") << EqRow << 642 + 180 << "Copy EQ4";
        QTest::newRow("band 6") << EqRow << bandX(5) << "Copy EQ6";
    }
    void columnByX()
    {
        QFETCH(RowKind, kind);
        QFETCH(int, x);
        QFETCH(QString, copy);
        start(EditorWindow::Administrator, true);
        const Seen seen = rightClick(kind, 3, x);
        QCOMPARE(seen.opened, !copy.isEmpty());
        if (kind != Direct)
            QCOMPARE(m.view->currentRow(), 3);  // any press on an output's rows
        if (!seen.opened)
            return;
        QCOMPARE(seen.texts, (QStringList{copy, "Paste"}));
        QCOMPARE(seen.enabled, (QList<bool>{true, false}));
        QCOMPARE(seen.font.pixelSize(), m.window->menuFont().pixelSize());
        QCOMPARE(seen.font.family(), m.window->menuFont().family());
    }

    // What was copied against where the menu opens: the paste entry's text
    // and whether it is enabled.
    void menuEntries_data()
    {
        QTest::addColumn<RowKind>("fromKind");
        QTest::addColumn<int>("fromX");
        QTest::addColumn<QString>("copy");
        QTest::addColumn<RowKind>("toKind");
        QTest::addColumn<int>("toX");
        QTest::addColumn<QString>("paste");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("trim on trim") << Output << 270 << "Copy Trim" << Output << 270 << "Paste Trim" << true;
        QTest::newRow("trim on delay") << Output << 270 << "Copy Trim" << Output << 340 << "Paste Trim" << false;
        QTest::newRow("send trim on output trim") << Direct << 270 << "Copy Trim" << Output << 270 << "Paste Trim"
                                                  << true;
        QTest::newRow("delay on delay") << Output << 340 << "Copy Delay" << Output << 340 << "Paste Delay" << true;
        QTest::newRow("delay on trim") << Output << 270 + 70 << "Copy Delay" << Output << 270 << "Paste Delay"
                                       << false;
        QTest::newRow("delay on EQ button") << Output << 340 << "Copy Delay" << Output << 390 << "Paste Delay"
                                            << false;
        QTest::newRow("band 2 on band 1") << EqRow << bandX(1) << "Copy EQ2" << EqRow << bandX(0) << "Paste EQ"
                                          << true;
        QTest::newRow("band 2 on band 6") << EqRow << bandX(1) << "Copy EQ2" << EqRow << bandX(5) << "Paste EQ"
                                          << true;
        QTest::newRow("band 2 on EQ button") << EqRow << bandX(1) << "Copy EQ2" << Output << 390 << "Paste EQ"
                                             << false;
        QTest::newRow("EQ all on EQ button") << Output << 390 << "Copy EQ All" << Output << 390 << "Paste EQAll"
                                             << true;
        QTest::newRow("EQ all on band 3") << Output << 390 << "Copy EQ All" << EqRow << bandX(2) << "Paste EQAll"
                                          << false;
        QTest::newRow("all on name") << Output << 100 << "Copy All" << Output << 100 << "Paste All" << true;
        QTest::newRow("all on trim") << Output << 100 << "Copy All" << Output << 270 << "Paste All" << false;
        QTest::newRow("all on send trim") << Output << 100 << "Copy All" << Direct << 270 << "Paste All" << false;
    }
    void menuEntries()
    {
        QFETCH(RowKind, fromKind);
        QFETCH(int, fromX);
        QFETCH(QString, copy);
        QFETCH(RowKind, toKind);
        QFETCH(int, toX);
        start();
        QVERIFY(rightClick(fromKind, 2, fromX, {copy}).opened);
        const Seen seen = rightClick(toKind, 5, toX);
        QVERIFY(seen.opened);
        QTEST(seen.texts.value(1), "paste");
        QTEST(seen.enabled.value(1), "enabled");
    }

    // A band pasted onto a band: type and Q follow the pair of bands, frequency
    // and gain always. "copied": type and Q of the source's type; "peak": the
    // target becomes a peak with the source's Q; "kept": type and Q unchanged.
    void pasteBand_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("fromType");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("rule");
        QTest::newRow("peak, same band") << 2 << 0 << 2 << "copied";
        QTest::newRow("shelf band 1 onto band 6") << 0 << 1 << 5 << "copied";
        QTest::newRow("shelf band 6 onto band 1") << 5 << 1 << 0 << "copied";
        QTest::newRow("shelf band 1 onto band 3") << 0 << 1 << 2 << "kept";
        QTest::newRow("notch band 2 onto band 4") << 1 << 1 << 3 << "copied";
        QTest::newRow("notch band 3 onto band 6") << 2 << 1 << 5 << "kept";
        QTest::newRow("peak band 4 onto band 1") << 3 << 0 << 0 << "peak";
        QTest::newRow("peak band 1 onto band 3") << 0 << 0 << 2 << "peak";
        QTest::newRow("notch onto the same band") << 4 << 1 << 4 << "copied";
    }
    void pasteBand()
    {
        QFETCH(int, from);
        QFETCH(int, fromType);
        QFETCH(int, to);
        QFETCH(QString, rule);
        start();
        using Cell = SpeakerManagementEQWidget;
        RDQ4MemAPI& api = *m.api;
        api.setValue(SMD_SpProcMtrxOutEqType, 1, from, fromType);
        api.setValue(SMD_SpProcMtrxOutEqFreq, 1, from, 12345);
        api.setValue(SMD_SpProcMtrxOutEqGain, 1, from, api.getMaximum(SMD_SpProcMtrxOutEqGain, 1, from) / 2 + 3);
        api.setValue(Cell::qItem(from, fromType), 1, Cell::qElement(from, fromType), 3);
        const int freq = api.getValue(SMD_SpProcMtrxOutEqFreq, 1, from);
        const int gain = api.getValue(SMD_SpProcMtrxOutEqGain, 1, from);
        const int q = api.getValue(Cell::qItem(from, fromType), 1, Cell::qElement(from, fromType));
        // The target starts as the other type with another Q.
        const int oldType = 1 - fromType;
        api.setValue(SMD_SpProcMtrxOutEqType, 4, to, oldType);
        api.setValue(Cell::qItem(to, oldType), 4, Cell::qElement(to, oldType), 1);
        const int oldQ = api.getValue(Cell::qItem(to, oldType), 4, Cell::qElement(to, oldType));
        QVERIFY(oldQ != q);

        QVERIFY(rightClick(EqRow, 1, bandX(from), {QStringLiteral("Copy EQ%1").arg(from + 1)}).opened);
        QVERIFY(rightClick(EqRow, 4, bandX(to), {"Paste EQ"}).opened);

        QCOMPARE(api.getValue(SMD_SpProcMtrxOutEqFreq, 4, to), freq);
        QCOMPARE(api.getValue(SMD_SpProcMtrxOutEqGain, 4, to), gain);
        if (rule == "kept") {
            QCOMPARE(api.getValue(SMD_SpProcMtrxOutEqType, 4, to), oldType);
            QCOMPARE(api.getValue(Cell::qItem(to, oldType), 4, Cell::qElement(to, oldType)), oldQ);
        } else {
            const int type = rule == "peak" ? 0 : fromType;
            QCOMPARE(api.getValue(SMD_SpProcMtrxOutEqType, 4, to), type);
            QCOMPARE(api.getValue(Cell::qItem(to, type), 4, Cell::qElement(to, type)), q);
        }
        // The source row is untouched, and so are the rows around the target.
        QCOMPARE(api.getValue(SMD_SpProcMtrxOutEqType, 1, from), fromType);
        QCOMPARE(api.getValue(SMD_SpProcMtrxOutEqFreq, 3, to), api.getDefault(SMD_SpProcMtrxOutEqFreq, 3, to));
        QCOMPARE(api.getValue(SMD_SpProcMtrxOutEqFreq, 5, to), api.getDefault(SMD_SpProcMtrxOutEqFreq, 5, to));
    }

    // "Paste Trim" over a range of direct sends writes the sends' trim,
    // whichever row the trim came from.
    void trimOntoDirectSends()
    {
        start();
        m.api->setValue(SMD_SpProcMtrxOutTrim, 3, 0, -60);
        const int trim = m.api->getValue(SMD_SpProcMtrxOutTrim, 3, 0);
        QVERIFY(rightClick(Output, 3, 270, {"Copy Trim"}).opened);
        m.dragTo(Direct, 1, 3, 270);
        QVERIFY(m.view->isFrameShown());
        const Seen seen = release(m.at(Direct, 3, 270), {"Paste Trim"});
        QCOMPARE(seen.enabled, (QList<bool>{false, true}));  // no copy from a range
        for (int k = 0; k < 6; ++k)
            QCOMPARE(m.api->getValue(SMD_SpProcSubOutTrim, k, 0),
                     k >= 1 && k <= 3 ? trim : m.api->getDefault(SMD_SpProcSubOutTrim, k, 0));
        QCOMPARE(m.api->getValue(SMD_SpProcMtrxOutTrim, 1, 0), m.api->getDefault(SMD_SpProcMtrxOutTrim, 1, 0));
        QVERIFY(!m.view->isFrameShown());
    }

    // A dragged range, down or up: the frame around the trim column of the
    // range while dragging, then every row written inside one paste batch:
    // the processor gets one paste event per output and no single trim.
    void rangePasteIsOneBatch_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("down") << 4 << 7;
        QTest::newRow("up") << 7 << 4;
    }
    void rangePasteIsOneBatch()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        start();
        AttachedProcessor processor(*m.api);
        m.api->setValue(SMD_SpProcMtrxOutTrim, 2, 0, -30);
        const int trim = m.api->getValue(SMD_SpProcMtrxOutTrim, 2, 0);
        QVERIFY(rightClick(Output, 2, 270, {"Copy Trim"}).opened);
        processor.model.idle();
        const size_t before = processor.link.lines().size();

        m.dragTo(Output, from, to, 270);
        QVERIFY(m.view->isFrameShown());
        const QVector<QWidget*>& lines = m.view->frameLines();
        for (int i = 0; i < 4; ++i) {
            QVERIFY(!lines[i]->isHidden());
            QVERIFY(lines[4 + i]->isHidden());
        }
        QCOMPARE(lines[0]->geometry(), QRect(243 + 13, 56 + 17 * 4, 63, 1));
        QCOMPARE(lines[1]->geometry(), QRect(243 + 13, 56 + 17 * 7 + 15, 63, 1));
        QCOMPARE(lines[2]->geometry(), QRect(243 + 13, 56 + 17 * 4, 1, 17 * 3 + 16));
        QCOMPARE(lines[3]->geometry(), QRect(243 + 13 + 62, 56 + 17 * 4, 1, 17 * 3 + 16));
        QVERIFY(release(m.at(Output, to, 270), {"Paste Trim"}).opened);

        for (int r = 0; r < 10; ++r)
            QCOMPARE(m.api->getValue(SMD_SpProcMtrxOutTrim, r, 0),
                     r == 2 || (r >= 4 && r <= 7) ? trim : m.api->getDefault(SMD_SpProcMtrxOutTrim, r, 0));
        processor.model.idle();
        const std::vector<std::string> all = processor.link.lines();
        QStringList sent;
        for (size_t i = before; i < all.size(); ++i)
            sent << QString::fromStdString(all[i]);
        QStringList expected;
        for (int r = 5; r <= 8; ++r)
            expected << QStringLiteral("event RDQ4:PasteParamEx SPManageProc %1 Mute [trim]/trim:%2").arg(r).arg(trim);
        QCOMPARE(sent, expected);
    }

    // Ranges that must not paste: a range reaching locked rows shows no
    // frame and no menu, a locked row takes no click, leaving the column
    // hides the frame, and a press on the set letters or with the left
    // button held starts nothing.
    void noMenu_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("click on a locked row") << "locked click";
        QTest::newRow("range reaching locked rows") << "locked range";
        QTest::newRow("leaving the column") << "leave";
        QTest::newRow("set letter column") << "set";
        QTest::newRow("left button held") << "left held";
    }
    void noMenu()
    {
        QFETCH(QString, how);
        start(EditorWindow::AdvancedUser);
        m.setSets({8, 0, 0, 0}, {1, 0, 0, 0});  // outputs 1 to 8 locked
        QPoint end;
        if (how == "locked click") {
            end = m.at(Output, 3, 270);
            m.rightPress(end);
            QCOMPARE(m.view->currentRow(), -1);
        } else if (how == "locked range") {
            m.dragTo(Output, 10, 9, 270);
            QVERIFY(m.view->isFrameShown());
            m.dragTo(Output, 10, 5, 270);
            QVERIFY(!m.view->isFrameShown());
            end = m.at(Output, 5, 270);
        } else if (how == "leave") {
            m.dragTo(Output, 12, 14, 270);
            QVERIFY(m.view->isFrameShown());
            end = m.at(Output, 14, 340);
            m.moveTo(end);
            QVERIFY(!m.view->isFrameShown());
            for (QWidget* line : m.view->frameLines())
                QVERIFY(line->isHidden());
        } else if (how == "set") {
            m.dragTo(Output, 12, 14, 210);
            QVERIFY(!m.view->isSelecting());
            end = m.at(Output, 14, 210);
        } else {
            end = m.at(Output, 12, 270);
            QTest::mousePress(m.handle(), Qt::LeftButton, Qt::NoModifier, end);
            m.rightPress(end);
            QVERIFY(!m.view->isSelecting());
        }
        QVERIFY(!m.view->isFrameShown());
        QVERIFY(!release(end).opened);
        QTest::mouseRelease(m.handle(), Qt::LeftButton, Qt::NoModifier, end);
    }

    // On the direct sends' source column a dragged range opens the source
    // menu below its first send's button and assigns the choice to the range.
    void directSendRangeSource_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("down") << 1 << 3;
        QTest::newRow("up") << 3 << 1;
    }
    void directSendRangeSource()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        start();
        m.dragTo(Direct, from, to, 100);
        QVERIFY(m.view->isFrameShown());
        QCOMPARE(m.view->frameLines()[0]->geometry(), QRect(19 + 13, 617 + 17, 171, 1));
        const Seen seen = release(m.at(Direct, to, 100), {"PFL Bus Out"});
        QVERIFY(seen.opened);
        QWidget* button = m.view->altRows()[1]->sourceButton();
        // Below the first send's button (the screen may push a tall menu up).
        QCOMPARE(seen.position.x(), button->mapToGlobal(QPoint(0, 0)).x());
        for (int k = 0; k < 6; ++k)
            QCOMPARE(m.api->getValue(SMD_SpProcSubInInPatch, k, 0), k >= 1 && k <= 3 ? 105 : 0);
    }

    // The window's interruption and a change of the sample rate end a
    // pending selection: no frame, and the release opens nothing.
    void pendingSelectionEnds_data()
    {
        QTest::addColumn<bool>("rateChange");
        QTest::newRow("interrupted") << false;
        QTest::newRow("sample rate") << true;
    }
    void pendingSelectionEnds()
    {
        QFETCH(bool, rateChange);
        start();
        m.dragTo(Output, 3, 6, 340);
        QVERIFY(m.view->isFrameShown());
        if (rateChange)
            m.api->setValue(SMD_DevFsInfo, 0, 0, 2);
        else
            emit m.window->interrupted();
        QVERIFY(!m.view->isFrameShown());
        QVERIFY(!m.view->isSelecting());
        for (QWidget* line : m.view->frameLines())
            QVERIFY(line->isHidden());
        QVERIFY(!release(m.at(Output, 6, 340)).opened);
    }
};

QTEST_MAIN(TestSpeakerManagementCopyPaste)
#include "tst_SpeakerManagementCopyPaste.moc"
