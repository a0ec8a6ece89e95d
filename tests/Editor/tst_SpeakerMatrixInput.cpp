// The input rows of the speaker matrix view: the process type and filter
// summary over the real parameter API (its value texts are what the summary
// joins), the rights of users other than the Administrator, the source caption
// and menu, and values that arrive on a worker thread.
#include <QLabel>
#include <QtTest>

#include <map>
#include <memory>
#include <thread>

#include "Controls/ColorPushButtonController.h"
#include "Controls/MatrixController.h"
#include "Controls/TextEditController.h"
#include "Controls/TextLabelController.h"
#include "MenuAnswer.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "SpeakerMatrixFixture.h"
#include "TestWaits.h"

using namespace smv;

// item -> value, written in the order of the map's keys after the type
// (SMD_SpProcMtrxInType first, then the method 129, since both reset other
// items).
using Values = std::map<int, int>;
Q_DECLARE_METATYPE(Values)

namespace {

constexpr int kRow = 5;

QColor textColor(QWidget* w)
{
    return w->palette().color(QPalette::Active, QPalette::WindowText);
}
QColor backColor(QWidget* w)
{
    return w->palette().color(QPalette::Active, QPalette::Window);
}

} // namespace

class TestSpeakerMatrixInput : public QObject {
    Q_OBJECT

private:
    Fixture m;

    void write(int item, int x, int value) { QVERIFY(m.api->setValue(item, x, 0, value)); }

private slots:
    void cleanup() { m.putAside(); }
    void cleanupTestCase() { m.tearDownAll(); }

    // ---- process type and filter summary -------------------------------------

    void filterSummary_data()
    {
        // Each entry is written at x = kRow; the row under test reads only its own x for these
        // items.
        QTest::addColumn<Values>("input");   // items of the row (x = the row)
        QTest::addColumn<Values>("shared");  // 132 and 59 at x 0; 69 at x = key - 1000
        // Expected texts: process is the process type label's string(), filter the filter label's
        // text(); an empty string means the label shows nothing.
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("filter");
        // True when both labels are expected in the orange #ff9900 that marks a temporary IIR;
        // otherwise they stay grey #999999.
        QTest::addColumn<bool>("orange");

        // Kept as a key of 1000 or more so it cannot clash with an item; the loop below turns 1002
        // into SMD_ComProcTbDestOnForGui at x 1002 - 1000 = 2.
        constexpr int dest3 = 1002;  // talkback destination 3
        // An IIR input with an HPF: the row that uses it expects slope value 2 to read
        // "24dB/Butt".
        const Values iirHpf{{SMD_SpProcMtrxInType, 1},
                            {SMD_SpProcMtrxInFilterMethod, 0},
                            {SMD_SpProcMtrxInFilterType, 0},
                            {SMD_SpProcMtrxInFilterHpfSlope, 2}};
        // An FIR input that allows a temporary IIR (ChangeIIR 1): plain FIR shows "HPF 80Hz" with
        // no slope, and the slope value 1 shows as "12dB/Link" only once IIR is forced.
        const Values firHpf{{SMD_SpProcMtrxInType, 1},
                            {SMD_SpProcMtrxInFilterMethod, 1},
                            {SMD_SpProcMtrxInFilterChangeIIR, 1},
                            {SMD_SpProcMtrxInFilterType, 0},
                            {SMD_SpProcMtrxInFilterHpfSlope, 1}};
        // The same for an LFE input (type 2): LFE filter 0 at LPF frequency 0, and slope 1, which
        // reads "24dB/Link" when IIR is forced.
        const Values firLfe{{SMD_SpProcMtrxInType, 2},
                            {SMD_SpProcMtrxInFilterMethod, 1},
                            {SMD_SpProcMtrxInFilterChangeIIR, 1},
                            {SMD_SpProcMtrxInFilterTypeLfe, 0},
                            {SMD_SpProcMtrxInFilterLpfFreq, 0},
                            {SMD_SpProcMtrxInFilterLpfSlope, 1}};

        // Type 0 keeps both labels empty and grey even with SMD_SpProcMtrxInFilterTempIir on, so
        // an input not in use never turns orange.
        QTest::newRow("type 0") << Values{{SMD_SpProcMtrxInType, 0}} << Values{{SMD_SpProcMtrxInFilterTempIir, 1}} << ""
                                << "" << false;
        QTest::newRow("main HPF, IIR method") << iirHpf << Values{} << "IIR" << "HPF 80Hz(24dB/Butt)" << false;
        QTest::newRow("main LPF, IIR method") << Values{{SMD_SpProcMtrxInType, 1},
                                                        {SMD_SpProcMtrxInFilterMethod, 0},
                                                        {SMD_SpProcMtrxInFilterType, 1},
                                                        {SMD_SpProcMtrxInFilterLpfSlope, 1}}
                                              << Values{} << "IIR"
                                              << "LPF 80Hz(24dB/Link)" << false;
        QTest::newRow("main through") << Values{{SMD_SpProcMtrxInType, 1},
                                                {SMD_SpProcMtrxInFilterMethod, 0},
                                                {SMD_SpProcMtrxInFilterType, 2}}
                                      << Values{} << "IIR"
                                      << "" << false;
        QTest::newRow("main HPF, FIR method") << firHpf << Values{} << "FIR" << "HPF 80Hz" << false;
        // SMD_SpProcMtrxInFilterTempIir at x 0 is shared by all rows; with ChangeIIR 1 it turns
        // this FIR input into an orange IIR and brings in the IIR slope text.
        QTest::newRow("FIR, temporary IIR by item 132")
            << firHpf << Values{{SMD_SpProcMtrxInFilterTempIir, 1}} << "IIR" << "HPF 80Hz(12dB/Link)" << true;
        // ChangeIIR 0 blocks the temporary switch: the same shared item leaves the input on FIR.
        QTest::newRow("FIR, item 132 on, the input does not change")
            << Values{{SMD_SpProcMtrxInType, 1},
                      {SMD_SpProcMtrxInFilterMethod, 1},
                      {SMD_SpProcMtrxInFilterChangeIIR, 0},
                      {SMD_SpProcMtrxInFilterType, 0}}
            << Values{{SMD_SpProcMtrxInFilterTempIir, 1}} << "FIR"
            << "HPF 80Hz" << false;
        // The talkback cause needs both the link and a destination; the next two rows show that
        // either one alone changes nothing.
        QTest::newRow("FIR, talkback linked with destination 3 on")
            << firHpf << Values{{SMD_ComProcTbSpfLink, 1}, {dest3, 1}} << "IIR" << "HPF 80Hz(12dB/Link)" << true;
        QTest::newRow("FIR, destination 3 on, talkback not linked")
            << firHpf << Values{{dest3, 1}} << "FIR" << "HPF 80Hz" << false;
        QTest::newRow("FIR, talkback linked, no destination on")
            << firHpf << Values{{SMD_ComProcTbSpfLink, 1}} << "FIR" << "HPF 80Hz" << false;
        // The filter text can be empty while the process label still turns orange.
        QTest::newRow("FIR, temporary IIR, filter through") << Values{{SMD_SpProcMtrxInType, 1},
                                                                      {SMD_SpProcMtrxInFilterMethod, 1},
                                                                      {SMD_SpProcMtrxInFilterChangeIIR, 1},
                                                                      {SMD_SpProcMtrxInFilterType, 2}}
                                                            << Values{{SMD_SpProcMtrxInFilterTempIir, 1}} << "IIR"
                                                            << "" << true;
        QTest::newRow("LFE LPF 80 Hz, IIR method") << Values{{SMD_SpProcMtrxInType, 2},
                                                             {SMD_SpProcMtrxInFilterMethod, 0},
                                                             {SMD_SpProcMtrxInFilterTypeLfe, 0},
                                                             {SMD_SpProcMtrxInFilterLpfFreq, 0},
                                                             {SMD_SpProcMtrxInFilterLpfSlope, 1}}
                                                   << Values{} << "IIR"
                                                   << "LPF 80Hz(24dB/Link)" << false;
        QTest::newRow("LFE LPF 120 Hz: the slope is 48dB/Butt whatever item 135 holds")
            << Values{{SMD_SpProcMtrxInType, 2},
                      {SMD_SpProcMtrxInFilterMethod, 0},
                      {SMD_SpProcMtrxInFilterTypeLfe, 0},
                      {SMD_SpProcMtrxInFilterLpfFreq, 1},
                      {SMD_SpProcMtrxInFilterLpfSlope, 1}}
            << Values{} << "IIR"
            << "LPF 120Hz(48dB/Butt)" << false;
        QTest::newRow("LFE through") << Values{{SMD_SpProcMtrxInType, 2},
                                               {SMD_SpProcMtrxInFilterMethod, 0},
                                               {SMD_SpProcMtrxInFilterTypeLfe, 1}}
                                     << Values{} << "IIR"
                                     << "" << false;
        QTest::newRow("LFE, FIR method") << firLfe << Values{} << "FIR" << "LPF 80Hz" << false;
        QTest::newRow("LFE, FIR, temporary IIR by talkback")
            << firLfe << Values{{SMD_ComProcTbSpfLink, 1}, {dest3, 1}} << "IIR" << "LPF 80Hz(24dB/Link)" << true;
    }
    // Builds one row on a fresh memory and feeds it the data row's values through setValue. It
    // checks the memory kept them, the label texts and colours, and then a second row built
    // afterwards on the same memory.
    void filterSummary()
    {
        QFETCH(Values, input);
        QFETCH(Values, shared);
        QFETCH(QString, process);
        QFETCH(QString, filter);
        QFETCH(bool, orange);

        // A real RDQ4MemAPI rather than the fixture's fake, so the summary is built from its value
        // texts.
        RDQ4MemAPI api;
        // Built with no parent and no window; 426 by 16 is the row's own rectangle.
        SpeakerMatrixInWidget row(kRow, QRect(0, 0, 426, 16), nullptr, nullptr, &api);
        // Changes reach the row through its observer registrations.
        auto set = [&api](int item, int x, int value) { QVERIFY(api.setValue(item, x, 0, value)); };
        // Writes the type and then the method ahead of everything else, so the resets they cause
        // happen before the other items are set and cannot wipe them.
        for (int item : {int(SMD_SpProcMtrxInType), int(SMD_SpProcMtrxInFilterMethod)})
            if (input.count(item) != 0)
                set(item, kRow, input.at(item));
        // The remaining items go in key order; the two written above are skipped here, so no
        // second write of them resets anything.
        for (const auto& v : input)
            if (v.first != SMD_SpProcMtrxInType && v.first != SMD_SpProcMtrxInFilterMethod)
                set(v.first, kRow, v.second);
        // Shared items go to x 0. For example {dest3, 1} becomes a write of 1 to
        // SMD_ComProcTbDestOnForGui at x 2.
        for (const auto& v : shared)
            set(v.first >= 1000 ? int(SMD_ComProcTbDestOnForGui) : v.first, v.first >= 1000 ? v.first - 1000 : 0,
                v.second);
        // The memory holds what the row was given (no rule moved a value).
        for (const auto& v : input)
            QCOMPARE(api.getValue(v.first, kRow, 0), v.second);

        QCOMPARE(row.processTypeLabel()->string(), process);
        QCOMPARE(row.filterLabel()->text(), filter);
        // Only the text colour depends on the case; the background is black for both labels in
        // every row.
        const QColor text(orange ? "#ff9900" : "#999999");
        for (QWidget* label : {static_cast<QWidget*>(row.processTypeLabel()), static_cast<QWidget*>(row.filterLabel())}) {
            QCOMPARE(textColor(label), text);
            QCOMPARE(backColor(label), QColor("#000000"));
        }

        // A second row built on the same memory shows the same from the start.
        SpeakerMatrixInWidget fresh(kRow, QRect(0, 0, 426, 16), nullptr, nullptr, &api);
        // Passes only if construction reads the current memory, not just later change
        // notifications.
        QCOMPARE(fresh.processTypeLabel()->string(), process);
        QCOMPARE(fresh.filterLabel()->text(), filter);
        QCOMPARE(textColor(fresh.processTypeLabel()), text);
    }

    // The steps build on one another: each starts from the state the step before left.
    void temporaryIirFollowsItsCauses()
    {
        // An FIR input: the orange IIR comes and goes with
        // SMD_SpProcMtrxInFilterTempIir, and with talkback destination 3 only
        // while talkback is linked.
        RDQ4MemAPI api;
        SpeakerMatrixInWidget row(kRow, QRect(0, 0, 426, 16), nullptr, nullptr, &api);
        // Type 1, method FIR, ChangeIIR 1 and HPF. The HPF slope is never written here, so the
        // steps expect "12dB/Butt" from the value a new RDQ4MemAPI holds for it.
        QVERIFY(api.setValue(SMD_SpProcMtrxInType, kRow, 0, 1));
        QVERIFY(api.setValue(SMD_SpProcMtrxInFilterMethod, kRow, 0, 1));
        QVERIFY(api.setValue(SMD_SpProcMtrxInFilterChangeIIR, kRow, 0, 1));
        QVERIFY(api.setValue(SMD_SpProcMtrxInFilterType, kRow, 0, 0));
        QCOMPARE(row.processTypeLabel()->string(), QStringLiteral("FIR"));

        // Each step gives one write (item, x, value) and the two label texts expected right after
        // it.
        const struct {
            int item, x, value;
            const char* process;
            const char* filter;
        } steps[] = {
            {SMD_SpProcMtrxInFilterTempIir, 0, 1, "IIR", "HPF 80Hz(12dB/Butt)"},
            {SMD_SpProcMtrxInFilterTempIir, 0, 0, "FIR", "HPF 80Hz"},
            {SMD_ComProcTbDestOnForGui, 2, 1, "FIR", "HPF 80Hz"},
            {SMD_ComProcTbSpfLink, 0, 1, "IIR", "HPF 80Hz(12dB/Butt)"},
            {SMD_ComProcTbDestOnForGui, 2, 0, "FIR", "HPF 80Hz"},
            {SMD_ComProcTbDestOnForGui, 7, 1, "IIR", "HPF 80Hz(12dB/Butt)"},
            {SMD_SpProcMtrxInFilterChangeIIR, kRow, 0, "FIR", "HPF 80Hz"},
        };
        // Trace: destination 2 on without the link keeps FIR, and the link then brings IIR.
        // Switching 2 off drops it, while destination 7 brings it back, so any destination x
        // counts while linked. ChangeIIR 0 then ends it with the link and destination 7 still on.
        for (const auto& step : steps) {
            QVERIFY(api.setValue(step.item, step.x, 0, step.value));
            QCOMPARE(row.processTypeLabel()->string(), QString::fromLatin1(step.process));
            QCOMPARE(row.filterLabel()->text(), QString::fromLatin1(step.filter));
            // The row's own flag must agree with the orange IIR text at every step.
            QCOMPARE(row.isTemporaryIIR(), QLatin1String(step.process) == QLatin1String("IIR"));
        }
    }

    // ---- user rights -------------------------------------------------------------

    void userRights_data()
    {
        QTest::addColumn<int>("user");
        // before is the type stored when the user signs in; after is the type written once the row
        // exists.
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("editable");

        // Expected rights: the Administrator edits any type; other users edit a row only while its
        // type is 0, in both directions.
        QTest::newRow("Administrator, type 0 to 1") << int(EditorWindow::Administrator) << 0 << 1 << true;
        QTest::newRow("Administrator, type 0 to 2") << int(EditorWindow::Administrator) << 0 << 2 << true;
        QTest::newRow("Advanced User, type 0 to 1") << int(EditorWindow::AdvancedUser) << 0 << 1 << false;
        QTest::newRow("Advanced User, type 1 to 0") << int(EditorWindow::AdvancedUser) << 1 << 0 << true;
        QTest::newRow("Basic User, type 0 to 2") << int(EditorWindow::BasicUser) << 0 << 2 << false;
        QTest::newRow("Basic User, type 2 to 1") << int(EditorWindow::BasicUser) << 2 << 1 << false;
    }
    void userRights()
    {
        QFETCH(int, user);
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(bool, editable);

        // The type is stored inside reuse, before the user signs in, so the first rights come from
        // that stored value.
        m.reuse(user, [before](FakeMemAPI& api) { api.setValue(SMD_SpProcMtrxInType, kRow, 0, before); });
        SpeakerMatrixInWidget* row = m.row(kRow);
        // Signing in applied the rights of the type stored then.
        const bool editableBefore = user == EditorWindow::Administrator || before == 0;
        QCOMPARE(row->sourceButton()->isEnabled(), editableBefore);
        QCOMPARE(row->trimEdit()->isEnabled(), editableBefore);

        // Rights are re-applied on this change alone; nothing else is called.
        m.api->setValue(SMD_SpProcMtrxInType, kRow, 0, after);
        ColorPushButtonController* button = row->sourceButton();
        QCOMPARE(button->isEnabled(), editable);
        QCOMPARE(row->trimEdit()->isEnabled(), editable);
        // All three colour groups are compared so the look holds whether the window is active,
        // inactive or the widget disabled; the highlight is #019875 either way.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            const QPalette p = button->palette();
            QCOMPARE(p.color(group, QPalette::ButtonText), QColor(editable ? "#ffffff" : "#999999"));
            QCOMPARE(p.color(group, QPalette::Button), QColor(editable ? "#666666" : "#000000"));
            QCOMPARE(p.color(group, QPalette::Highlight), QColor("#019875"));
            const QPalette t = row->trimEdit()->palette();
            QCOMPARE(t.color(group, QPalette::WindowText), QColor(editable ? "#ffffff" : "#999999"));
            QCOMPARE(t.color(group, QPalette::Window), QColor(editable ? "#666666" : "#000000"));
        }
        // A locked input's source button takes no click.
        if (!editable) {
            // Had the menu opened, it would pick "PFL Bus Out"; the check is that it never opened.
            MenuAnswer answer({"PFL Bus Out"});
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(!answer.shown.opened);
        }
        // The neighbours are untouched.
        QVERIFY(m.row(kRow + 1)->sourceButton()->isEnabled());
    }

    // A change of user alone, with no value written, must re-apply the rights both ways. Row kRow
    // + 1 keeps its type and stays enabled.
    void signingInAsAnotherUserAppliesTheRights()
    {
        m.reuse(EditorWindow::Administrator);
        m.api->setValue(SMD_SpProcMtrxInType, kRow, 0, 1);
        SpeakerMatrixInWidget* row = m.row(kRow);
        QVERIFY(row->sourceButton()->isEnabled());
        m.window->setUserType(EditorWindow::AdvancedUser);
        QVERIFY(!row->sourceButton()->isEnabled());
        QVERIFY(!row->trimEdit()->isEnabled());
        QVERIFY(m.row(kRow + 1)->sourceButton()->isEnabled());
        m.window->setUserType(EditorWindow::Administrator);
        QVERIFY(row->sourceButton()->isEnabled());
        QCOMPARE(row->sourceButton()->palette().color(QPalette::Button), QColor("#666666"));
    }

    void typeChangeRepaintsTheGrid()
    {
        // Advanced User, so a change of type also changes the row's rights.
        m.reuse(EditorWindow::AdvancedUser);
        QVERIFY(m.show());
        FilteredEventCounter paints(QEvent::Paint);
        m.view->matrix()->installEventFilter(&paints);
        // Paints caused by showing the window are drained and then discarded from the count, so
        // only a paint caused by the type change counts.
        deliverQueuedEvents();
        paints.count = 0;
        // Row 3 rather than kRow; the repaint is looked for on the whole matrix widget.
        m.api->setValue(SMD_SpProcMtrxInType, 3, 0, 1);
        // QTRY polls up to kTestWait, since the repaint may be queued.
        QTRY_VERIFY_WITH_TIMEOUT(paints.count > 0, kTestWait);
    }

    // ---- source --------------------------------------------------------------------

    void sourceCaptionFollowsItsOwnInput()
    {
        m.reuse();
        // Patch values count from kFirstDante while captions count from 1: kFirstDante + 19 reads
        // "Dante In 20".
        m.api->setValue(SMD_SpProcMtrxInInPatch, kRow, 0, kFirstDante + 19);
        QCOMPARE(m.row(kRow)->sourceButton()->text(), QStringLiteral("Dante In 20"));
        m.api->setValue(SMD_SpProcMtrxInInPatch, kRow + 1, 0, kPflBus);
        QCOMPARE(m.row(kRow)->sourceButton()->text(), QStringLiteral("Dante In 20"));
        QCOMPARE(m.row(kRow + 1)->sourceButton()->text(), QStringLiteral("PFL Bus Out"));
        // A row whose patch was never written shows "---".
        QCOMPARE(m.row(kRow + 2)->sourceButton()->text(), QStringLiteral("---"));
    }

    void clickChoosesTheSource()
    {
        // The menu is taller than the offscreen screen's lower part: the
        // window stands high, so the menu fits below the button it belongs to.
        constexpr int row = 1;
        m.reuse();
        m.api->setValue(SMD_SpProcMtrxInInPatch, row, 0, kPflBus);
        QVERIFY(m.show());
        // Moves the window up 150 pixels so the whole menu fits below the button.
        m.window->move(0, -150);
        // Clears the writes from the setup above, so only the menu's own write is compared.
        m.api->resetCounters();
        ColorPushButtonController* button = m.row(row)->sourceButton();
        MenuAnswer answer({"Oscillator"});
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(answer.shown.opened);
        // The menu opens at the button's bottom-left corner, in global coordinates.
        QCOMPARE(answer.shown.position, button->mapToGlobal(QPoint(0, button->height())));
        // Only the current source is checked in the menu.
        QCOMPARE(answer.shown.checked, QStringList{"PFL Bus Out"});
        const std::vector<FakeMemAPI::Write> expected{{SMD_SpProcMtrxInInPatch, row, 0, kOscillator}};
        QCOMPARE(m.api->writes(), expected);
        QCOMPARE(button->text(), QStringLiteral("Oscillator"));
    }

    // ---- threads ---------------------------------------------------------------------

    void valuesFromAWorkerThread()
    {
        m.reuse();
        SpeakerMatrixInWidget* row = m.row(kRow);
        // deviceWrite is called off the GUI thread; after join() the row has not changed yet, as
        // the next check shows.
        std::thread link([this] {
            m.api->deviceWrite(SMD_SpProcMtrxInType, kRow, 0, 1);
            m.api->deviceWrite(SMD_SpProcMtrxInFilterMethod, kRow, 0, 1);
            m.api->deviceWrite(SMD_SpProcMtrxInInPatch, kRow, 0, kPflBus);
        });
        link.join();
        // Nothing changed on the worker; the GUI thread catches up.
        QCOMPARE(row->sourceButton()->text(), QStringLiteral("---"));
        // Each QTRY keeps processing events up to kTestWait until the queued change reaches the
        // row. Type 1 with method 1 reads "FIR".
        QTRY_COMPARE_WITH_TIMEOUT(row->sourceButton()->text(), QStringLiteral("PFL Bus Out"), kTestWait);
        QTRY_COMPARE_WITH_TIMEOUT(row->processTypeLabel()->string(), QStringLiteral("FIR"), kTestWait);
    }
};

QTEST_MAIN(TestSpeakerMatrixInput)
#include "tst_SpeakerMatrixInput.moc"
