// The monitor matrix view in the main window over the real parameter API:
// source label blocks and what they write, the layout at both rate groups,
// output names and cue colours, the row and column headers, and values that
// arrive on a worker thread.
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

#include <thread>

#include "Controls/ColorPushButtonController.h"
#include "Controls/MatrixController.h"
#include "Controls/MultiLineTextEditController.h"
#include "Controls/TextEditController.h"
#include "Controls/TextLabelController.h"
#include "MenuAnswer.h"
#include "MonitorMatrixFixture.h"
#include "ParameterMemory/SmdItems.h"
#include "TestWaits.h"
#include "Views/MatrixRangeSelection.h"
#include "Views/MonitorMatrixHeaders.h"

using namespace mmv;

using Formats = QVector<int>;  // monitor sources 1..8, then cue sources 1..8

namespace {

// Unlisted sources get 0. For example, formats({2, 6}, {2}) gives 2, 6, then six zeros, then 2,
// then seven zeros. Callers pass at most eight values per list.
Formats formats(std::initializer_list<int> monitor, std::initializer_list<int> cue)
{
    Formats f(16, 0);
    int i = 0;
    for (int v : monitor)
        f[i++] = v;
    i = 8;
    for (int v : cue)
        f[i++] = v;
    return f;
}

QColor windowColour(QWidget* w)
{
    return w->palette().color(QPalette::Window);
}

// A wheel turn delivered where the pointer is: to the widget under the point,
// then to its parents while they ignore it, as Qt passes on a turn from the
// window system (an event sent by hand is not passed on by itself).
void wheelAt(QWidget* parent, const QPoint& pos, int delta)
{
    // childAt gives the deepest child at pos; with none there, the parent itself takes the turn.
    QWidget* w = parent->childAt(pos);
    if (w == nullptr)
        w = parent;
    const QPoint global = parent->mapToGlobal(pos);
    for (; w != nullptr; w = w->parentWidget()) {
        const QPoint local = w->mapFromGlobal(global);
        // Vertical delta only, with no buttons, modifiers or scroll phase; the position is given
        // both local to w and global.
        QWheelEvent event(local, global, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &event);
        // A wheel event starts accepted and a widget ignores it to pass it on, so the walk stops
        // at the first widget that kept it or at the top-level window.
        if (event.isAccepted() || w->isWindow())
            break;
    }
}

} // namespace

class TestMonitorMatrixView : public QObject {
    Q_OBJECT

private:
    // One fixture, and so one window, shared by all test functions; init reuses it and
    // cleanupTestCase tears it down.
    Fixture m;

    // Writes all eight instances of both items, zeros included, so the earlier formats from
    // another row do not linger.
    void applyFormats(const Formats& f)
    {
        for (int s = 0; s < 8; ++s) {
            QVERIFY(m.api->setValue(SMD_MonMtrxMainMonSourceFormat, s, 0, f[s]));
            QVERIFY(m.api->setValue(SMD_MonMtrxCueSourceFormat, s, 0, f[8 + s]));
        }
    }

    // A point at height 8, the middle of a 16-pixel row, inside the row's source button, in window
    // coordinates for events sent to m.handle().
    QPoint sourceButtonAt(int row, int x = 30)
    {
        return m.view->inWidgets()[row]->sourceButton()->mapTo(m.window.get(), QPoint(x, 8));
    }

private slots:
    // One window for all tests: none of them is about how a window starts.
    void init() { m.reuse(); }
    // Tears down the shared fixture once, after the last test.
    void cleanupTestCase() { m.tearDown(); }

    // ---- label blocks ---------------------------------------------------------

    void labelBlocks_data()
    {
        QTest::addColumn<Formats>("earlier");
        QTest::addColumn<Formats>("formats");
        QTest::addColumn<QStringList>("blocks");  // "M2 0 6": monitor source 2 from row 0, 6 rows

        // A block starts at the sum of the earlier formats and takes its own format in rows: M1
        // takes rows 0-1, M2 rows 2-7, and C1 starts at row 8.
        QTest::newRow("two monitor sources, one cue source")
            << Formats() << formats({2, 6}, {2}) << QStringList{"M1 0 2", "M2 2 6", "C1 8 2"};
        QTest::newRow("sources without a format take no rows")
            << Formats() << formats({0, 3, 0, 1}, {0, 0, 2}) << QStringList{"M2 0 3", "M4 3 1", "C3 4 2"};
        // Earlier formats are applied first, so this checks how blocks move when a format changes.
        QTest::newRow("a format dropping to 0 moves the later blocks up")
            << formats({2, 6}, {2}) << formats({0, 6}, {2}) << QStringList{"M2 0 6", "C1 6 2"};
        // All formats are zero, so every block is hidden and row 0 is the first free row.
        QTest::newRow("no source in use") << formats({2}, {1}) << formats({}, {}) << QStringList();
    }
    void labelBlocks()
    {
        QFETCH(Formats, earlier);
        QFETCH(Formats, formats);
        QFETCH(QStringList, blocks);

        QVERIFY(m.show());
        if (!earlier.isEmpty())
            applyFormats(earlier);
        applyFormats(formats);

        // The sum of the block lengths is the index of the first row no block covers.
        int coveredRows = 0;
        for (const QChar kind : {QLatin1Char('M'), QLatin1Char('C')}) {
            const bool monitor = kind == QLatin1Char('M');
            for (int s = 0; s < 8; ++s) {
                MultiLineTextEditController* edit = (monitor ? m.view->monitorLabelEdits() : m.view->cueLabelEdits())[s];
                TextLabelController* type = (monitor ? m.view->monitorTypeLabels() : m.view->cueTypeLabels())[s];
                QLabel* number = (monitor ? m.view->monitorNumberLabels() : m.view->cueNumberLabels())[s];
                const QString key = QString(kind) + QString::number(s + 1) + QLatin1Char(' ');
                const auto found = std::find_if(blocks.begin(), blocks.end(),
                                                [&](const QString& b) { return b.startsWith(key); });
                if (found == blocks.end()) {
                    QVERIFY2(edit->isHidden() && type->isHidden() && number->isHidden(), qPrintable(key));
                    continue;
                }
                const QStringList parts = found->split(QLatin1Char(' '));
                // Rows are 17 pixels apart and a block is one pixel short of its rows. For
                // example, "M2 2 6" gives y 34 and height 101.
                const int y = 17 * parts[1].toInt();
                const int rows = parts[2].toInt();
                const int h = 17 * rows - 1;
                coveredRows += rows;
                QVERIFY2(edit->isVisible() && type->isVisible() && number->isVisible(), qPrintable(key));
                QCOMPARE(type->geometry(), QRect(149, y, 49, h));
                QCOMPARE(number->geometry(), QRect(199, y, 24, h));
                QCOMPARE(edit->geometry(), QRect(224, y, 128, h));
                // A one-row block (h 16) still gets a 46-pixel edit; taller blocks use their own
                // height.
                QCOMPARE(edit->editHeight(), std::max(h, 46));
                QCOMPARE(type->string(), monitor ? QStringLiteral("Monitor") : QStringLiteral("Cue"));
                QCOMPARE(number->text(), QString::number(s + 1));
                QCOMPARE(edit->string(), (monitor ? QStringLiteral("Monitor Source %1") : QStringLiteral("Cue Source %1"))
                                             .arg(s + 1));
            }
        }
        // The rows below the blocks show their own empty columns.
        MatrixInWidget* free = m.view->inWidgets()[coveredRows];
        QCOMPARE(free->typeLabel()->string(), QStringLiteral("---"));
        QCOMPARE(free->sourceNumberLabel()->text(), QString());
        QVERIFY(!free->labelEdit()->isEnabled());
    }

    void renameAndClearCueLabel()
    {
        QVERIFY(m.show());
        QVERIFY(m.api->setValue(SMD_MonMtrxCueSourceFormat, 3, 0, 1));
        MultiLineTextEditController* edit = m.view->cueLabelEdits()[3];
        QVERIFY(edit->isVisible());
        m.sink.clear();

        // Double-click starts editing; Ctrl+A and Delete empty the field; Return ends editing and
        // commits.
        auto typeInto = [&](const QString& text) {
            QTest::mouseDClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(20, 8));
            QTRY_VERIFY_WITH_TIMEOUT(edit->isEditing(), kTestWait);
            QPlainTextEdit* field = edit->textEdit();
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_Delete);
            if (!text.isEmpty())
                QTest::keyClicks(field, text);
            QTest::keyClick(field, Qt::Key_Return);
            QTRY_VERIFY_WITH_TIMEOUT(!edit->isEditing(), kTestWait);
        };

        typeInto(QStringLiteral("Booth Talk"));
        // The typed text is stored and sent as exactly those bytes, with nothing added.
        QCOMPARE(m.storedBytes(SMD_MonMtrxCueSourceLabel, 3), QByteArray("Booth Talk"));
        QCOMPARE(m.sink.texts(SMD_MonMtrxCueSourceLabel, 3), std::vector<std::string>{"Booth Talk"});
        QCOMPARE(edit->string(), QStringLiteral("Booth Talk"));

        m.sink.clear();
        typeInto(QString());
        // An emptied label takes the source's default name, which is both stored and sent.
        QCOMPARE(m.storedBytes(SMD_MonMtrxCueSourceLabel, 3), QByteArray("Cue Source 4"));
        QCOMPARE(m.sink.texts(SMD_MonMtrxCueSourceLabel, 3), std::vector<std::string>{"Cue Source 4"});
        QCOMPARE(edit->string(), QStringLiteral("Cue Source 4"));
        // No other source's label was touched.
        QVERIFY(m.sink.texts(SMD_MonMtrxCueSourceLabel, 2).empty());
        QVERIFY(m.sink.texts(SMD_MonMtrxMainMonSourceSourceLabel, 3).empty());
    }

    // A label the processor reports is shown as it is and never sent back;
    // only an emptied label, while the view is shown, takes the default name.
    void labelFromProcessor_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QByteArray>("reported");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QByteArray>("stored");

        QTest::newRow("text while shown") << true << QByteArray("Studio A") << "Studio A" << QStringList()
                                          << QByteArray("Studio A");
        // Seventeen characters pass through whole: shown, stored, and not cut down.
        QTest::newRow("seventeen characters while shown")
            << true << QByteArray("ABCDEFGHIJKLMNOPQ") << "ABCDEFGHIJKLMNOPQ" << QStringList()
            << QByteArray("ABCDEFGHIJKLMNOPQ");
        // Shown as the local 8-bit decoding of the bytes, while memory keeps the bytes as they
        // came.
        QTest::newRow("bytes that are not UTF-8 while shown")
            << true << QByteArray("Caf\xe9 \xfe\xff") << QString::fromLocal8Bit("Caf\xe9 \xfe\xff") << QStringList()
            << QByteArray("Caf\xe9 \xfe\xff");
        QTest::newRow("text while hidden") << false << QByteArray("Studio A") << "Studio A" << QStringList()
                                           << QByteArray("Studio A");
        QTest::newRow("emptied while shown") << true << QByteArray() << "Monitor Source 3"
                                             << QStringList{"Monitor Source 3"} << QByteArray("Monitor Source 3");
        // Hidden, an emptied label only shows the default: memory stays empty and nothing is sent.
        QTest::newRow("emptied while hidden") << false << QByteArray() << "Monitor Source 3" << QStringList()
                                              << QByteArray();
    }
    void labelFromProcessor()
    {
        QFETCH(bool, shown);
        QFETCH(QByteArray, reported);
        QFETCH(QString, editor);
        QFETCH(QStringList, sent);
        QFETCH(QByteArray, stored);

        QVERIFY(m.show());
        // A format of 1 gives monitor source 3 a block, so its edit is shown.
        QVERIFY(m.api->setValue(SMD_MonMtrxMainMonSourceFormat, 2, 0, 1));
        QVERIFY(m.api->setString(SMD_MonMtrxMainMonSourceSourceLabel, 2, 0, "Old Name"));
        MultiLineTextEditController* edit = m.view->monitorLabelEdits()[2];
        QCOMPARE(edit->string(), QStringLiteral("Old Name"));
        // Switching to the main view hides the matrix view, so the edit is not visible.
        if (!shown)
            m.window->selectMainView();
        QCOMPARE(edit->isVisible(), shown);
        m.sink.clear();

        // Delivers the bytes the way a processor report does.
        m.processorText(SMD_MonMtrxMainMonSourceSourceLabel, 2, reported);

        QCOMPARE(edit->string(), editor);
        // The sink keeps std::string texts, so the expected list is converted to match.
        std::vector<std::string> expected;
        for (const QString& s : sent)
            expected.push_back(s.toStdString());
        QCOMPARE(m.sink.texts(SMD_MonMtrxMainMonSourceSourceLabel, 2), expected);
        QCOMPARE(m.storedBytes(SMD_MonMtrxMainMonSourceSourceLabel, 2), stored);
    }

    // ---- layout by sample rate ----------------------------------------------------

    void sampleRate_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("reportedAgain");  // the same value reported without a change

        QTest::newRow("1 to 4") << 1 << 4 << false;
        QTest::newRow("4 to 1") << 4 << 1 << false;
        QTest::newRow("0 to 5") << 0 << 5 << false;
        QTest::newRow("5 to 3") << 5 << 3 << false;
        QTest::newRow("1 again") << 1 << 1 << true;
        QTest::newRow("4 again") << 4 << 4 << true;
    }
    void sampleRate()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, reportedAgain);

        QVERIFY(m.show());
        m.api->setValue(SMD_DevFsInfo, 0, 0, from);
        QCOMPARE(m.view->sampleRate(), from);

        // A range frame from input 2 to input 4, to see it end.
        QTest::mousePress(m.handle(), Qt::RightButton, Qt::NoModifier, sourceButtonAt(1));
        QTest::mouseMove(m.handle(), sourceButtonAt(2));
        QTest::mouseMove(m.handle(), sourceButtonAt(3));
        QVERIFY(m.view->rangeSelection().isFrameShown());

        // The same value reported again reaches the view through updateValue without changing
        // memory.
        if (reportedAgain)
            m.view->updateValue(SMD_DevFsInfo, 0, 0);
        else
            QVERIFY(m.api->setValue(SMD_DevFsInfo, 0, 0, to));

        // Rates above 3 give 16 input rows and 4 strip rows; others give 32 and 8.
        const int n = to > 3 ? 16 : 32;
        const int s = to > 3 ? 4 : 8;
        QCOMPARE(m.view->sampleRate(), to);
        // At rate 1: 25*36+405 = 1305 by 17*40-1 = 679. At rate 4: 905 by 339.
        QCOMPARE(m.view->scrollContents()->size(), QSize(25 * (n + 4) + 405, 17 * (n + s) - 1));
        for (int r = 0; r < 32; ++r)
            QCOMPARE(m.view->inWidgets()[r]->isVisible(), r < n);
        for (int k = 0; k < 8; ++k) {
            QCOMPARE(m.view->chStripWidgets()[k]->isVisible(), k < s);
            if (k < s)
                QCOMPARE(m.view->chStripWidgets()[k]->pos(), QPoint(0, 17 * (n + k)));
        }
        for (int c = 0; c < 32; ++c)
            QCOMPARE(m.view->outWidgets()[c]->isVisible(), c < n);
        for (int j = 0; j < 4; ++j) {
            MatrixOutWidget* pair = m.view->outWidgets()[32 + j];
            QVERIFY(pair->isVisible());
            // The four pair columns follow the n output columns. At n = 16, the first one sits at
            // 415+400 = 815 and is numbered 17.
            QCOMPARE(pair->pos(), QPoint(415 + 25 * (n + j), 12));
            QCOMPARE(pair->numberLabel()->text(), QString::number(n + j + 1));
            // Each pair header stands over the grid column it labels.
            QCOMPARE(pair->mapTo(m.view, QPoint(0, 0)).x(),
                     m.view->matrix()->mapTo(m.view, QPoint(25 * (n + j), 0)).x());
        }
        QCOMPARE(m.view->matrix()->size(), QSize(25 * (n + 4) - 1, 17 * (n + s) - 1));
        QCOMPARE(m.view->matrix()->rows(), n + s);
        QCOMPARE(m.view->matrix()->stripRows, s);
        // The selection ended with the change.
        QVERIFY(!m.view->rangeSelection().isArmed());
        QVERIFY(!m.view->rangeSelection().isFrameShown());
        // Releases the held button, so the next test starts with no button down.
        QTest::mouseRelease(m.handle(), Qt::RightButton, Qt::NoModifier, sourceButtonAt(3));
    }

    // ---- output names and cue colours -------------------------------------------

    void outputNames()
    {
        QVERIFY(m.show());
        const QVector<MatrixOutWidget*>& out = m.view->outWidgets();
        auto name = [&](int c) { return out[c]->nameLabel()->string(); };

        // A main monitor format of 4 names columns 0-3, numbered with two digits.
        QVERIFY(m.api->setValue(SMD_MonMtrxMainMonOutFormat, 0, 0, 4));
        QCOMPARE(m.view->matrix()->mainOutputChannels, 4);
        QCOMPARE(name(0), QStringLiteral("Main Monitor 01"));
        QCOMPARE(name(3), QStringLiteral("Main Monitor 04"));
        // Cue 1 in stereo takes the next two columns, L and R.
        QVERIFY(m.api->setValue(SMD_MonMtrxCueOutFormat, 0, 0, 2));
        QCOMPARE(name(4), QStringLiteral("Cue 1 - L"));
        QCOMPARE(name(5), QStringLiteral("Cue 1 - R"));
        // Studio speaker 1 in mono takes one column; the next column is the first AUX.
        QVERIFY(m.api->setValue(SMD_MonMtrxSlsOutFormat, 0, 0, 1));
        QCOMPARE(name(6), QStringLiteral("STU 1 (Mono)"));
        QCOMPARE(name(7), QStringLiteral("AUX 01"));

        // A label set for column 5 replaces its default name; the empty string below brings the
        // default back.
        QVERIFY(m.api->setString(SMD_MonMtrxOutLabel, 4, 0, "Booth Left"));
        QCOMPARE(name(4), QStringLiteral("Booth Left"));
        QCOMPARE(name(5), QStringLiteral("Cue 1 - R"));
        QVERIFY(m.api->setString(SMD_MonMtrxOutLabel, 4, 0, ""));
        QCOMPARE(name(4), QStringLiteral("Cue 1 - L"));

        // The pairs keep their fixed names whatever the formats.
        QCOMPARE(name(32), QStringLiteral("Downmix L"));
        QCOMPARE(name(33), QStringLiteral("Downmix R"));
        QCOMPARE(name(34), QStringLiteral("Headphone L"));
        QCOMPARE(name(35), QStringLiteral("Headphone R"));
    }

    void cueColours_data()
    {
        // The bus formats set, in order, from x 0; instances not listed are left as they are.
        QTest::addColumn<QVector<int>>("cueOutFormats");  // SMD_MonMtrxCueOutFormat, x 0..7
        QTest::addColumn<int>("cueSelected");             // SMD_MonMtrxCueSourceSel set at this x, -1 none
        QTest::addColumn<int>("headphoneSelected");       // SMD_MonMtrxHpCueSourceSel set at this x, -1 none
        QTest::addColumn<bool>("cueColumns");
        QTest::addColumn<bool>("headphoneColumns");

        QTest::newRow("nothing selected") << QVector<int>{2, 2} << -1 << -1 << false << false;
        QTest::newRow("cue 2 on a stereo bus") << QVector<int>{0, 2} << 1 << -1 << true << false;
        QTest::newRow("headphone cue 1 on a mono bus") << QVector<int>{1} << -1 << 0 << false << true;
        QTest::newRow("both") << QVector<int>{2, 1} << 1 << 0 << true << true;
        // Source 2 is selected but its bus has format 0, so no column turns teal, though the grid
        // still reports the selection.
        QTest::newRow("selected source without a bus format") << QVector<int>{0, 0, 2} << 1 << 1 << false << false;
    }
    void cueColours()
    {
        QFETCH(QVector<int>, cueOutFormats);
        QFETCH(int, cueSelected);
        QFETCH(int, headphoneSelected);
        QFETCH(bool, cueColumns);
        QFETCH(bool, headphoneColumns);

        QVERIFY(m.show());
        for (int x = 0; x < cueOutFormats.size(); ++x)
            QVERIFY(m.api->setValue(SMD_MonMtrxCueOutFormat, x, 0, cueOutFormats[x]));
        if (cueSelected >= 0)
            QVERIFY(m.api->setValue(SMD_MonMtrxCueSourceSel, cueSelected, 0, 1));
        if (headphoneSelected >= 0)
            QVERIFY(m.api->setValue(SMD_MonMtrxHpCueSourceSel, headphoneSelected, 0, 1));

        const QColor teal("#023e40");
        const QColor black("#000000");
        const QVector<MatrixOutWidget*>& out = m.view->outWidgets();
        for (int c : {0, 1})
            QCOMPARE(windowColour(out[c]->nameLabel()), cueColumns ? teal : black);
        for (int c : {34, 35})
            QCOMPARE(windowColour(out[c]->nameLabel()), headphoneColumns ? teal : black);
        // Column 3 is never coloured in any row.
        QCOMPARE(windowColour(out[2]->nameLabel()), black);
        // The grid marks the columns whenever a source is selected.
        QCOMPARE(m.view->matrix()->cueActive, cueSelected >= 0);
        QCOMPARE(m.view->matrix()->headphoneCueActive, headphoneSelected >= 0);

        // Clearing the selections turns the columns black again.
        if (cueSelected >= 0)
            QVERIFY(m.api->setValue(SMD_MonMtrxCueSourceSel, cueSelected, 0, 0));
        if (headphoneSelected >= 0)
            QVERIFY(m.api->setValue(SMD_MonMtrxHpCueSourceSel, headphoneSelected, 0, 0));
        for (int c : {0, 1, 34, 35})
            QCOMPARE(windowColour(out[c]->nameLabel()), black);
        QVERIFY(!m.view->matrix()->cueActive);
        QVERIFY(!m.view->matrix()->headphoneCueActive);
    }

    // ---- headers -------------------------------------------------------------------

    void sourceCaptionFollowsItsOwnRow()
    {
        QVERIFY(m.show());
        const QVector<MatrixInWidget*>& rows = m.view->inWidgets();
        // Row 5 (x 4) gets a patch. Each other row shows "---", so the caption comes from its own
        // row only.
        QVERIFY(m.api->setValue(SMD_MonMtrxMtrxInInPatch, 4, 0, kFirstDante + 1));
        for (int r = 0; r < 32; ++r)
            QCOMPARE(rows[r]->sourceButton()->text(), r == 4 ? QStringLiteral("Dante In 02") : QStringLiteral("---"));

        // Chosen from the row's own pull-down.
        MenuAnswer answer({"PFL Bus Out"});
        QTest::mouseClick(m.handle(), Qt::LeftButton, Qt::NoModifier, sourceButtonAt(5));
        QVERIFY(answer.shown.opened);
        QCOMPARE(answer.shown.checked, QStringList{"---"});
        QCOMPARE(m.api->getValue(SMD_MonMtrxMtrxInInPatch, 5, 0), kPflBus);
        QCOMPARE(rows[5]->sourceButton()->text(), QStringLiteral("PFL Bus Out"));
        QCOMPARE(rows[4]->sourceButton()->text(), QStringLiteral("Dante In 02"));
        QCOMPARE(rows[6]->sourceButton()->text(), QStringLiteral("---"));
    }

    void inputRowParts()
    {
        // No show() here: the window opened by earlier tests is reused through init.
        MatrixInWidget* row = m.view->inWidgets()[6];
        QCOMPARE(row->numberLabel()->text(), QStringLiteral("7"));
        QCOMPARE(row->trimEdit()->address(), SMD_MonMtrxMatrxinTrim);
        QCOMPARE(row->trimEdit()->addressX(), 6);
        QVERIFY(m.api->setString(SMD_MonMtrxMatrxinTrim, 6, 0, "-3.5"));
        // The trim shows the stored text with "dB" appended.
        QCOMPARE(row->trimEdit()->shownText(), QStringLiteral("-3.5dB"));

        // Rows no source covers: type "---", no number, a dark field that takes no edit.
        QCOMPARE(row->typeLabel()->string(), QStringLiteral("---"));
        QCOMPARE(row->sourceNumberLabel()->text(), QString());
        QCOMPARE(row->labelEdit()->address(), -1);
        QCOMPARE(row->labelEdit()->string(), QString());
        QVERIFY(!row->labelEdit()->isEnabled());
        QCOMPARE(windowColour(row->labelEdit()), QColor("#000000"));

        // Set directly, this changes only the row's type and number captions.
        row->setSourceInfo(QStringLiteral("Cue"), 3);
        QCOMPARE(row->typeLabel()->string(), QStringLiteral("Cue"));
        QCOMPARE(row->sourceNumberLabel()->text(), QStringLiteral("3"));
    }

    void pairColumns()
    {
        QVERIFY(m.show());
        const QVector<MatrixOutWidget*>& out = m.view->outWidgets();
        // Both downmix columns edit the one downmix trim.
        for (int c : {32, 33}) {
            QCOMPARE(out[c]->trimEdit()->address(), SMD_MonProcDownMixChAtt);
            QCOMPARE(out[c]->trimEdit()->addressX(), 0);
            QVERIFY(out[c]->trimEdit()->isEnabled());
        }
        const int before = m.api->getValue(SMD_MonProcDownMixChAtt, 0, 0);
        // A wheel turn over the second downmix column's trim changes the one shared value, and
        // both columns then show the stored text.
        wheelAt(out[33], QPoint(12, 16), -120);
        const int after = m.api->getValue(SMD_MonProcDownMixChAtt, 0, 0);
        QVERIFY(after != before);
        QCOMPARE(out[32]->trimEdit()->string(), out[33]->trimEdit()->string());
        QCOMPARE(out[32]->trimEdit()->string(),
                 QString::fromStdString(m.api->getString(SMD_MonProcDownMixChAtt, 0, 0)));

        // Headphone columns have no trim.
        for (int c : {34, 35}) {
            QCOMPARE(out[c]->trimEdit()->address(), -1);
            QVERIFY(!out[c]->trimEdit()->isEnabled());
        }
        // Outputs edit their own trim.
        QCOMPARE(out[9]->trimEdit()->address(), 40);
        QCOMPARE(out[9]->trimEdit()->addressX(), 9);
        QCOMPARE(out[9]->numberLabel()->text(), QStringLiteral("10"));
        QCOMPARE(out[9]->nameLabel()->orientation(), Qt::Vertical);
    }

    void stripRows()
    {
        MatrixChStripWidget* strip = m.view->chStripWidgets()[2];
        // Strip 3 sits below the 32 input rows and two strips, at 17*34 = 578.
        QCOMPARE(strip->geometry(), QRect(0, 17 * 34, 402, 16));
        QCOMPARE(strip->nameLabel()->address(), 79);
        QCOMPARE(strip->nameLabel()->addressX(), 2);
        QCOMPARE(strip->trimEdit()->address(), 19);
        QCOMPARE(strip->trimEdit()->addressX(), 2);
        // The strip's name is the channel name stored for the same instance.
        QCOMPARE(strip->nameLabel()->string(), QString::fromStdString(m.api->getString(SMD_ChProcInName, 2, 0)));
    }

    void wheelBetweenTrimsNeverScrolls()
    {
        QVERIFY(m.show());
        QScrollBar* bar = m.view->scrollArea()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // A middle position lets a turn in either direction move the bar if it scrolls at all.
        bar->setValue(40);
        QWidget* contents = m.view->scrollContents();
        // The one-pixel gap between the trims of rows 3 and 4.
        const QPoint gap(370, 17 * 4 - 1);
        // The gap belongs to a NoWheelScroll widget, so the turns below land on it and not on a
        // trim.
        QVERIFY(dynamic_cast<NoWheelScroll*>(contents->childAt(gap)) != nullptr);
        wheelAt(contents, gap, -120);
        wheelAt(contents, gap, 120);
        QCOMPARE(bar->value(), 40);
        // Elsewhere over the rows the wheel scrolls.
        wheelAt(contents, QPoint(170, 17 * 20 + 8), -120);
        QVERIFY(bar->value() > 40);
    }

    void pulldownImage()
    {
        const QImage image = QImage(QStringLiteral(":/Editor/Images/pulldown_128x16.png"))
                                 .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(128, 48));
        // The seven pixels of the V, with its tip at (120, 9), checked in each of the first two
        // 16-pixel bands.
        const QPoint chevron[] = {{117, 6}, {118, 7}, {119, 8}, {120, 9}, {121, 8}, {122, 7}, {123, 6}};
        // First band in 0xcc grey, second in white.
        const QRgb ink[2] = {qRgba(0xcc, 0xcc, 0xcc, 255), qRgba(0xff, 0xff, 0xff, 255)};
        int opaque = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 128; ++x)
                opaque += qAlpha(image.pixel(x, y)) != 0 ? 1 : 0;
        // 14 = 7 points * 2 bands, so every other pixel, the whole third band included, is
        // transparent.
        QCOMPARE(opaque, 14);
        for (int band = 0; band < 2; ++band)
            for (const QPoint& p : chevron)
                QCOMPARE(image.pixel(p.x(), p.y() + 16 * band), ink[band]);
    }

    // ---- values from a worker thread ---------------------------------------------

    void workerValueReachesItsHeader()
    {
        QVERIFY(m.show());
        MatrixInWidget* row = m.view->inWidgets()[3];
        std::thread worker([this] { m.api->setValue(SMD_MonMtrxMtrxInInPatch, 3, 0, kOscillator); });
        worker.join();
        // Only the GUI thread touches the caption.
        QCOMPARE(row->sourceButton()->text(), QStringLiteral("---"));
        QTRY_COMPARE_WITH_TIMEOUT(row->sourceButton()->text(), QStringLiteral("Oscillator"), kTestWait);
    }

    void workerCrosspointsShareOneRepaint()
    {
        QVERIFY(m.show());
        QCoreApplication::processEvents();
        // Counts what reaches the view and the grid from the event queue.
        struct Counter : QObject {
            int calls = 0;
            int paints = 0;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::MetaCall)
                    ++calls;
                if (e->type() == QEvent::Paint)
                    ++paints;
                return false;
            }
        } counter;
        m.view->installEventFilter(&counter);
        m.view->matrix()->installEventFilter(&counter);

        // Two inputs and a strip, each instance reaching the view 1,296 times.
        std::thread worker([this] {
            m.api->setValue(SMD_MonMtrxMatrxinOn, 0, 3, 1);
            m.api->setValue(SMD_MonMtrxMatrxinOn, 1, 3, 1);
            m.api->setValue(SMD_MonMtrxStripMixOn, 0, 5, 1);
        });
        worker.join();
        QTRY_VERIFY_WITH_TIMEOUT(counter.paints > 0, kTestWait);
        // Thousands of changes reach the view as at most three queued calls, one per value the
        // worker set.
        QVERIFY2(counter.calls <= 3, qPrintable(QString::number(counter.calls)));
        QCOMPARE(m.view->matrix()->cellValue(3), 1);
    }
};

// Creates the application and runs the private slots, with init before each one.
QTEST_MAIN(TestMonitorMatrixView)
#include "tst_MonitorMatrixView.moc"
