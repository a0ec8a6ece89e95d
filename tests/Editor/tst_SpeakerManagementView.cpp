// The speaker management view: its rows and form, the rows and scroll area
// following the sample rate, set letters, names and locks following the
// speaker sets and the user type; the EQ band cells binding by band type,
// colouring by selection and lock, and a left press on a type pull-down
// making the output current; changes arriving from a worker thread.
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QtTest>

#include <thread>

#include "Controls/PullDownButtonController.h"
#include "Controls/TextEditController.h"
#include "MenuAnswer.h"
#include "ParameterMemory/SmdItems.h"
#include "SpeakerManagementFixture.h"
#include "TestWaits.h"

using namespace smv;

namespace {

QString setLetters(SpeakerManagementView* view, bool direct)
{
    QString out;
    const int n = direct ? 6 : 32;
    for (int i = 0; i < n; ++i) {
        const QString s = direct ? view->altRows()[i]->setCell()->text() : view->outRows()[i]->setCell()->string();
        out += s.isEmpty() ? QStringLiteral("-") : s;
    }
    return out;
}

QString lockPattern(SpeakerManagementView* view, bool direct)
{
    QString out;
    const int n = direct ? 6 : 32;
    for (int i = 0; i < n; ++i)
        out += (direct ? view->altRows()[i]->isLocked() : view->outRows()[i]->isLocked()) ? 'L' : '-';
    return out;
}

QString colours(QWidget* w, QPalette::ColorRole text, QPalette::ColorRole back)
{
    const QPalette& p = w->palette();
    for (QPalette::ColorGroup g : {QPalette::Inactive, QPalette::Disabled})
        if (p.color(g, text) != p.color(QPalette::Active, text) || p.color(g, back) != p.color(QPalette::Active, back))
            return QStringLiteral("differs by colour group");
    return p.color(QPalette::Active, text).name() + QLatin1String(" on ") + p.color(QPalette::Active, back).name();
}

}  // namespace

class TestSpeakerManagementView : public QObject {
    Q_OBJECT

    Fixture m;

private slots:
    // One window serves every test; one that failed may have left it in any
    // state, so the next test starts on a new one.
    void cleanup()
    {
        if (QTest::currentTestFailed())
            m.tearDown();
    }
    void cleanupTestCase() { m.tearDown(); }

    // The form as the window builds it: a new window.
    void formAndRows()
    {
        m.tearDown();
        m.build();
        SpeakerManagementView* v = m.view;
        QCOMPARE(v->size(), QSize(1360, 726));
        QCOMPARE(v->outRows().size(), 32);
        QCOMPARE(v->eqLists().size(), 32);
        QCOMPARE(v->altRows().size(), 6);
        QCOMPARE(v->outRows()[3]->geometry(), QRect(12, 56 + 51, 413, 16));
        QCOMPARE(v->eqLists()[3]->parentWidget(), v->scrollContents());
        QCOMPARE(v->eqLists()[3]->geometry(), QRect(0, 49 + 51, 1293, 16));
        QCOMPARE(v->eqLists()[3]->cell(2)->geometry(), QRect(433, 0, 211, 16));
        QCOMPARE(v->altRows()[2]->geometry(), QRect(12, 617 + 34, 308, 16));
        QCOMPARE(v->findChild<QLabel*>(QStringLiteral("m_AltSpeakerSendLabel"))->pos(), QPoint(20, 600));
        QCOMPARE(v->findChild<QLabel*>(QStringLiteral("m_pEQWidgetLabel_4"))->text(), QStringLiteral("  EQ 4"));
        QVERIFY(v->popupMask()->isHidden());
        QCOMPARE(v->frameLines().size(), 8);
        for (QWidget* line : v->frameLines())
            QVERIFY(line->isHidden());
        // The form's own widgets, below the view and the scroll area's own parts.
        int formWidgets = 0;
        for (QWidget* w : v->findChildren<QWidget*>())
            formWidgets += w->objectName().startsWith(QLatin1String("m_")) || w->objectName().startsWith("label_");
        QCOMPARE(formWidgets, 53);
        QCOMPARE(v->currentRow(), -1);
    }

    // Sets, user type and rate: set letters of the output and direct-send rows,
    // the locks of rows and EQ lists, names, the current row (output 4 before
    // the change) and the rows and scroll area the rate leaves.
    void setsAndRate_data()
    {
        QTest::addColumn<int>("fs");
        QTest::addColumn<QList<int>>("formats");
        QTest::addColumn<QList<int>>("process");
        QTest::addColumn<int>("user");
        QTest::addColumn<QString>("outLetters");
        QTest::addColumn<QString>("sendLetters");
        QTest::addColumn<QString>("outLocks");
        QTest::addColumn<QString>("sendLocks");
        QTest::addColumn<QString>("name0");
        QTest::addColumn<QString>("name8");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("visible");
        QTest::addColumn<int>("scrollHeight");

        const QString none32(32, '-');
        const QString out68 = QStringLiteral("AAAAAABB") + QString(24, '-');
        const QString locks8 = QString(8, 'L') + QString(24, '-');
        QTest::newRow("admin: nothing locked")
            << 1 << QList<int>{6, 2, 2, 0} << QList<int>{1, 1, 0, 0} << 0 << out68 << "CC----" << none32
            << "------" << "Speaker Set A 1" << "SPK Matrix Out 01" << 3 << 32 << 608;
        QTest::newRow("advanced user: set rows locked, current row lost")
            << 1 << QList<int>{6, 2, 2, 0} << QList<int>{1, 1, 0, 0} << 1 << out68 << "CC----" << locks8
            << "LL----" << "Speaker Set A 1" << "SPK Matrix Out 01" << -1 << 32 << 608;
        QTest::newRow("basic user")
            << 1 << QList<int>{6, 2, 2, 0} << QList<int>{1, 1, 0, 0} << 2 << out68 << "CC----" << locks8
            << "LL----" << "Speaker Set A 1" << "SPK Matrix Out 01" << -1 << 32 << 608;
        QTest::newRow("more channels than rows fill and stop")
            << 1 << QList<int>{24, 16, 8, 0} << QList<int>{1, 1, 0, 0} << 1
            << QString(24, 'A') + QString(8, 'B') << "CCCCCC" << QString(32, 'L') << "LLLLLL" << "Speaker Set A 1"
            << "Speaker Set A 9" << -1 << 32 << 608;
        QTest::newRow("nothing processed: all sets are direct sends")
            << 1 << QList<int>{2, 2, 2, 2} << QList<int>{0, 0, 0, 0} << 1 << none32 << "AABBCC" << none32
            << "LLLLLL" << "SPK Matrix Out 01" << "SPK Matrix Out 09" << 3 << 32 << 608;
        QTest::newRow("highest rates: 16 rows")
            << 4 << QList<int>{6, 2, 2, 0} << QList<int>{1, 1, 0, 0} << 0 << out68 << "CC----" << none32
            << "------" << "Speaker Set A 1" << "SPK Matrix Out 01" << 3 << 16 << 337;
        QTest::newRow("highest rates: sets beyond 16 rows show no hidden row")
            << 5 << QList<int>{24, 0, 0, 0} << QList<int>{1, 0, 0, 0} << 1 << QString(24, 'A') + QString(8, '-')
            << "------" << QString(24, 'L') + QString(8, '-') << "------" << "Speaker Set A 1" << "Speaker Set A 9"
            << -1 << 16 << 337;
    }
    void setsAndRate()
    {
        QFETCH(int, fs);
        QFETCH(QList<int>, formats);
        QFETCH(QList<int>, process);
        QFETCH(int, user);
        m.reuse(user);
        m.view->setCurrentRow(3);
        m.api->setValue(SMD_DevFsInfo, 0, 0, fs);
        m.setSets(formats, process);
        SpeakerManagementView* v = m.view;

        QTEST(setLetters(v, false), "outLetters");
        QTEST(setLetters(v, true), "sendLetters");
        QTEST(lockPattern(v, false), "outLocks");
        QTEST(lockPattern(v, true), "sendLocks");
        for (int r = 0; r < 32; ++r)
            QCOMPARE(v->eqLists()[r]->cell(0)->isRowDisabled(), v->outRows()[r]->isLocked());
        QTEST(v->outRows()[0]->nameCell()->string(), "name0");
        QTEST(v->outRows()[8]->nameCell()->string(), "name8");
        QTEST(v->currentRow(), "current");
        if (v->currentRow() < 0) {
            for (int r = 0; r < 32; ++r) {
                QVERIFY(!v->outRows()[r]->isHighlighted());
                QVERIFY(!v->eqLists()[r]->cell(3)->isSelected());
            }
        }
        QFETCH(int, visible);
        for (int r = 0; r < 32; ++r) {
            QCOMPARE(!v->outRows()[r]->isHidden(), r < visible);
            QCOMPARE(!v->eqLists()[r]->isHidden(), r < visible);
        }
        QCOMPARE(v->rowCount(), visible);
        QTEST(v->scrollArea()->height(), "scrollHeight");
        QCOMPARE(v->scrollContents()->height(), 17 * visible + 50);
        for (bool direct : {false, true})
            for (int r = 0; r < (direct ? 6 : 32); ++r)
                QCOMPARE(v->isRowLocked(r, direct), direct ? v->altRows()[r]->isLocked() : v->outRows()[r]->isLocked());
    }

    // Back from a high rate all rows return and the sets changed meanwhile
    // are lettered again. Locks follow the user type: an Administrator who
    // takes over from an Advanced User can edit the set rows.
    void rateRoundTrip()
    {
        m.reuse(EditorWindow::AdvancedUser);
        m.api->setValue(SMD_DevFsInfo, 0, 0, 4);
        m.setSets({20, 4, 0, 0}, {1, 1, 0, 0});
        m.api->setValue(SMD_DevFsInfo, 0, 0, 1);
        QCOMPARE(setLetters(m.view, false), QString(20, 'A') + QString(4, 'B') + QString(8, '-'));
        for (int r = 0; r < 32; ++r)
            QVERIFY(!m.view->outRows()[r]->isHidden());
        QCOMPARE(m.view->scrollArea()->height(), 608);
        QCOMPARE(lockPattern(m.view, false), QString(24, 'L') + QString(8, '-'));
        m.setUserType(EditorWindow::Administrator);
        QCOMPARE(lockPattern(m.view, false), QString(32, '-'));
        QVERIFY(m.view->eqLists()[3]->cell(1)->frequencyField()->isEnabled());
        m.view->setCurrentRow(3);
        m.setUserType(EditorWindow::BasicUser);
        QCOMPARE(lockPattern(m.view, false), QString(24, 'L') + QString(8, '-'));
        QCOMPARE(m.view->currentRow(), -1);
    }

    // Band cells: (band, type, row disabled, selected, type arriving while
    // disabled, unlocked afterwards) -> Q item and element, gain binding,
    // suffix and enabled state, colours.
    void bandCells_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("typeWhileDisabled");
        QTest::addColumn<bool>("unlockAfter");
        QTest::addColumn<int>("qItem");
        QTest::addColumn<int>("qElement");
        QTest::addColumn<int>("gainItem");
        QTest::addColumn<QString>("gainSuffix");
        QTest::addColumn<bool>("gainEnabled");
        QTest::addColumn<QString>("colour");

        const QString normal = "#ffffff on #666666", locked = "#999999 on #000000", current = "#ffffff on #ff9900";
        QTest::newRow("band 1 peak") << 0 << 0 << false << false << false << false << int(SMD_SpProcMtrxOutEqQPeak) << 0
                                     << int(SMD_SpProcMtrxOutEqGain) << "dB" << true << normal;
        QTest::newRow("band 1 shelf") << 0 << 1 << false << false << false << false << int(SMD_SpProcMtrxOutEqQShelv)
                                      << 0 << int(SMD_SpProcMtrxOutEqGain) << "dB" << true << normal;
        QTest::newRow("band 6 shelf") << 5 << 1 << false << true << false << false << int(SMD_SpProcMtrxOutEqQShelv)
                                      << 1 << int(SMD_SpProcMtrxOutEqGain) << "dB" << true << current;
        QTest::newRow("band 6 peak") << 5 << 0 << false << false << false << false << int(SMD_SpProcMtrxOutEqQPeak) << 5
                                     << int(SMD_SpProcMtrxOutEqGain) << "dB" << true << normal;
        QTest::newRow("band 3 peak") << 2 << 0 << false << false << false << false << int(SMD_SpProcMtrxOutEqQPeak) << 2
                                     << int(SMD_SpProcMtrxOutEqGain) << "dB" << true << normal;
        QTest::newRow("band 3 notch") << 2 << 1 << false << false << false << false << int(SMD_SpProcMtrxOutEqQNotch)
                                      << 1 << -1 << "" << false << normal;
        QTest::newRow("band 5 notch selected") << 4 << 1 << false << true << false << false
                                               << int(SMD_SpProcMtrxOutEqQNotch) << 3 << -1 << "" << false << current;
        QTest::newRow("locked band 2 peak")
            << 1 << 0 << true << false << false << false << int(SMD_SpProcMtrxOutEqQPeak) << 1
            << int(SMD_SpProcMtrxOutEqGain) << "dB" << false << locked;
        QTest::newRow("locked, then selected")
            << 1 << 0 << true << true << false << false << int(SMD_SpProcMtrxOutEqQPeak) << 1
            << int(SMD_SpProcMtrxOutEqGain) << "dB" << false << current;
        // A type change from the processor must not open the gain of a locked row.
        QTest::newRow("locked band 2: notch to peak arrives")
            << 1 << 0 << true << false << true << false << int(SMD_SpProcMtrxOutEqQPeak) << 1
            << int(SMD_SpProcMtrxOutEqGain) << "dB" << false << locked;
        QTest::newRow("locked band 1: shelf to peak arrives")
            << 0 << 0 << true << false << true << false << int(SMD_SpProcMtrxOutEqQPeak) << 0
            << int(SMD_SpProcMtrxOutEqGain) << "dB" << false << locked;
        // Unlocking a notch band leaves its empty gain field closed.
        QTest::newRow("notch band 4 unlocked") << 3 << 1 << true << false << true << true
                                               << int(SMD_SpProcMtrxOutEqQNotch) << 2 << -1 << "" << false << normal;
        QTest::newRow("peak band 4 unlocked")
            << 3 << 0 << true << false << true << true << int(SMD_SpProcMtrxOutEqQPeak) << 3
            << int(SMD_SpProcMtrxOutEqGain) << "dB" << true << normal;
    }
    void bandCells()
    {
        QFETCH(int, band);
        QFETCH(int, type);
        QFETCH(bool, disabled);
        QFETCH(bool, selected);
        QFETCH(bool, typeWhileDisabled);
        QFETCH(bool, unlockAfter);
        m.reuse();
        SpeakerManagementEQList* list = m.view->eqLists()[7];
        SpeakerManagementEQWidget* cell = list->cell(band);
        if (typeWhileDisabled) {
            m.api->setValue(SMD_SpProcMtrxOutEqType, 7, band, 1 - type);
            list->setRowDisabled(true);
            m.api->setValue(SMD_SpProcMtrxOutEqType, 7, band, type);  // as a report of the processor would
        } else {
            m.api->setValue(SMD_SpProcMtrxOutEqType, 7, band, type);
            if (disabled)
                list->setRowDisabled(true);
        }
        if (unlockAfter)
            list->setRowDisabled(false);
        if (selected)
            m.view->setCurrentRow(7);
        const bool rowDisabled = disabled && !unlockAfter;

        QTEST(cell->qField()->address(), "qItem");
        QTEST(cell->qField()->addressY(), "qElement");
        QCOMPARE(cell->qField()->addressX(), 7);
        QTEST(cell->gainField()->address(), "gainItem");
        QTEST(cell->gainField()->suffix(), "gainSuffix");
        QTEST(cell->gainField()->isEnabled(), "gainEnabled");
        if (cell->gainField()->address() < 0)
            QVERIFY(cell->gainField()->string().isEmpty());
        QCOMPARE(cell->frequencyField()->isEnabled(), !rowDisabled);
        QCOMPARE(cell->qField()->isEnabled(), !rowDisabled);
        QCOMPARE(cell->typeButton()->isEnabled(), !rowDisabled);
        QCOMPARE(cell->frequencyField()->suffix(), QStringLiteral("Hz"));
        QFETCH(QString, colour);
        for (QWidget* field : {static_cast<QWidget*>(cell->frequencyField()), static_cast<QWidget*>(cell->gainField()),
                               static_cast<QWidget*>(cell->qField())})
            QCOMPARE(colours(field, QPalette::WindowText, QPalette::Window), colour);
        QCOMPARE(colours(cell->typeButton(), QPalette::ButtonText, QPalette::Button), colour);
        QCOMPARE(cell->typeButton()->palette().color(QPalette::Highlight), QColor("#019875"));
        const QStringList types = (band == 0 || band == 5) ? QStringList{"Peak", "Shelf"} : QStringList{"Peak", "Notch"};
        QCOMPARE(cell->typeButton()->textList(), types);
        QCOMPARE(cell->typeButton()->text(), cell->typeButton()->textList().value(type));
        // Only this cell's band rebinds.
        const int otherBand = band == 2 ? 3 : 2;
        const int otherQ = list->cell(otherBand)->qField()->address();
        m.api->setValue(SMD_SpProcMtrxOutEqType, 6, otherBand, 1);
        QCOMPARE(list->cell(otherBand)->qField()->address(), otherQ);
    }

    // Locking a selected row leaves it unselected.
    void lockClearsSelection()
    {
        m.reuse();
        m.view->setCurrentRow(2);
        m.view->eqLists()[2]->setRowDisabled(true);
        for (SpeakerManagementEQWidget* cell : m.view->eqLists()[2]->cells())
            QVERIFY(!cell->isSelected());
        QCOMPARE(colours(m.view->eqLists()[2]->cell(0)->qField(), QPalette::WindowText, QPalette::Window),
                 QStringLiteral("#999999 on #000000"));
    }

    // A left press on a type pull-down makes its output current and opens the
    // type menu; a right press on it does not, nor does a left press on a row
    // locked against the user. The cells stand alone here, outside the rows
    // the view watches, so only the cell's own handling is at work.
    void typePressMakesCurrent()
    {
        m.reuse(EditorWindow::AdvancedUser);
        m.setSets({2, 0, 0, 0}, {1, 0, 0, 0});
        QWidget host;
        host.resize(1300, 60);
        SpeakerManagementEQList free(m.api.get(), 5, QRect(0, 0, 1293, 16), m.view, &host);
        SpeakerManagementEQList locked(m.api.get(), 1, QRect(0, 20, 1293, 16), m.view, &host);
        EditorWindow::setMemAPIRecursive(&host, m.api.get());
        host.show();
        QApplication::setActiveWindow(&host);
        QVERIFY(QTest::qWaitForWindowActive(&host, kTestWait));
        // The menu opens at the release: answer it from there.
        auto pressOn = [&](SpeakerManagementEQList& list, Qt::MouseButton button, const QStringList& answer) {
            QWidget* b = list.cell(2)->typeButton();
            const QPoint p = b->mapTo(&host, b->rect().center());
            QTest::mousePress(host.windowHandle(), button, Qt::NoModifier, p);
            const int current = m.view->currentRow();
            MenuAnswer menu(answer);
            QTest::mouseRelease(host.windowHandle(), button, Qt::NoModifier, p);
            QCoreApplication::processEvents();
            return qMakePair(current, menu.shown);
        };
        QCOMPARE(pressOn(free, Qt::RightButton, {}).first, -1);
        QCOMPARE(pressOn(locked, Qt::LeftButton, {}).first, -1);
        const auto shown = pressOn(free, Qt::LeftButton, {"Notch"});
        QCOMPARE(shown.first, 5);  // at the press, before the menu
        QVERIFY(m.view->outRows()[5]->isHighlighted());
        QVERIFY(shown.second.opened);
        QCOMPARE(shown.second.top, (QStringList{"Peak", "Notch"}));
        QCOMPARE(m.api->getValue(SMD_SpProcMtrxOutEqType, 5, 2), 1);
        QCOMPARE(free.cell(2)->qField()->address(), SMD_SpProcMtrxOutEqQNotch);
    }

    // Type and set changes from the device link's worker reach the GUI thread.
    void changesFromWorker()
    {
        m.reuse(EditorWindow::AdvancedUser);
        SpeakerManagementEQWidget* cell = m.view->eqLists()[4]->cell(3);
        std::thread worker([this] {
            // Set changes move the outputs' settings: the type comes last.
            m.api->setValue(SMD_SpProcFormat, 0, 0, 3);
            m.api->setValue(SMD_SpProcProcess, 0, 0, 1);
            m.api->setValue(SMD_SpProcMtrxOutEqType, 4, 3, 1);
        });
        worker.join();
        QCOMPARE(cell->qField()->address(), SMD_SpProcMtrxOutEqQPeak);  // not yet: queued
        QTRY_COMPARE_WITH_TIMEOUT(cell->qField()->address(), SMD_SpProcMtrxOutEqQNotch, kTestWait);
        QTRY_COMPARE_WITH_TIMEOUT(setLetters(m.view, false).left(4), QStringLiteral("AAA-"), kTestWait);
        QVERIFY(m.view->outRows()[2]->isLocked());
    }
};

QTEST_MAIN(TestSpeakerManagementView)
#include "tst_SpeakerManagementView.moc"
