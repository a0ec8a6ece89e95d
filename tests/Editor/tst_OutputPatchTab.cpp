// The output patch page over the fake API: its observer registrations and
// slots, the locks, the Dante rows and captions by sample rate, the dispatch
// of observed changes, the single-port menus, menus closed by a lock or rate
// change, values arriving on a worker thread, and input labels reaching the
// captions over the real parameter API.
#include <QMenu>
#include <QMetaMethod>
#include <QtTest>

#include <algorithm>
#include <limits>
#include <thread>

#include "EditorWindow.h"
#include "MenuAnswer.h"
#include "OutputPatchFixture.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "TestWaits.h"

using namespace outpatch;

using Values = QVector<Write>;

namespace {

// Sorting by address, x and y lets the comparison ignore the order of registration. std::tie
// compares the three fields lexicographically.
std::vector<ApiCall> sorted(std::vector<ApiCall> calls)
{
    std::sort(calls.begin(), calls.end(), [](const ApiCall& a, const ApiCall& b) {
        return std::tie(a.address, a.x, a.y) < std::tie(b.address, b.x, b.y);
    });
    return calls;
}

// Every port of every family locked.
Values allLocked()
{
    // dispatch uses this so that a lock notification, which finds 1 in memory, visibly disables a
    // button that markAll has just enabled.
    Values values;
    for (int x = 0; x < 64; ++x)
        values << Write{SMD_OutPatchDanteLock, x, 0, 1};
    for (int x = 0; x < 16; ++x)
        values << Write{SMD_OutPatchAesLock, x, 0, 1};
    for (int x = 0; x < 8; ++x)
        values << Write{SMD_OutPatchAnalogLock, x, 0, 1};
    return values;
}

} // namespace

class TestOutputPatchTab : public QObject {
    Q_OBJECT

private:
    Fixture m;

    // The names come in sourceButtonNames order, so expected lists must follow that order.
    QStringList disabledButtons() const
    {
        QStringList names;
        for (const QString& name : sourceButtonNames())
            if (!m.button(name)->isEnabled())
                names << name;
        return names;
    }
    // This returns the padlocks' objectNames, not the button names.
    QStringList shownLocks() const
    {
        QStringList names;
        for (const QString& name : sourceButtonNames())
            if (!m.lockOf(name)->isHidden())
                names << m.lockOf(name)->objectName();
        return names;
    }
    // Every caption marked, every button enabled, every padlock hidden, so
    // that whatever the page does next shows.
    void markAll()
    {
        for (const QString& name : sourceButtonNames()) {
            m.button(name)->setText(QStringLiteral("?"));
            m.button(name)->setEnabled(true);
            m.lockOf(name)->hide();
        }
    }
    QStringList changedSinceMark() const
    {
        // Captions come first, then disabled buttons, then shown padlocks. The dispatch rows
        // follow this order, for example "<button> disabled" before "m_pDanteOut6Lock shown".
        QStringList changes;
        for (const QString& name : sourceButtonNames())
            if (m.caption(name) != QLatin1String("?"))
                changes << name;
        for (const QString& name : disabledButtons())
            changes << name + " disabled";
        for (const QString& name : shownLocks())
            changes << name + " shown";
        return changes;
    }
    // The child is looked up by its objectName.
    bool hidden(const char* name) const { return m.child(QLatin1String(name))->isHidden(); }

private slots:
    void initTestCase() { QVERIFY(m.start()); }
    void cleanupTestCase() { m.stop(); }
    void init() { m.newPage(); }

    // ---- registrations and slots --------------------------------------------------------

    void registrationsMadeAndRemoved()
    {
        // There is one Add per cell of the six port items and one for the rate: 64·2 + 16·2 + 8·2
        // + 1 = 177.
        std::vector<ApiCall> expected;
        auto add = [&](int address, int count) {
            for (int x = 0; x < count; ++x)
                expected.push_back({ApiCall::Add, address, x, 0});
        };
        add(SMD_OutPatchDanteOutPatch, 64);
        add(SMD_OutPatchDanteLock, 64);
        add(SMD_OutPatchAesOutPatch, 16);
        add(SMD_OutPatchAesLock, 16);
        add(SMD_OutPatchAnalogOutPatch, 8);
        add(SMD_OutPatchAnalogLock, 8);
        add(SMD_DevFsInfo, 1);
        QCOMPARE(int(expected.size()), 177);

        // The count is taken before building, so that deleting the page can be shown to restore
        // it. The clear drops the fixture page's own calls.
        const int before = m.api.registrationCount();
        m.api.calls.clear();
        // This builds a second page beside the fixture's, and registrationCount(page) counts only
        // this one.
        auto* page = new OutputPatchTab(nullptr, m.window.get(), &m.api);
        QCOMPARE(m.api.registrationCount(page), 177);
        QCOMPARE(describe(sorted(m.api.callsOf(ApiCall::Add))), describe(sorted(expected)));
        m.api.calls.clear();
        // Deletion must remove exactly the cells that were added, one Remove per Add.
        delete page;
        std::vector<ApiCall> removed = expected;
        for (ApiCall& c : removed)
            c.kind = ApiCall::Remove;
        QCOMPARE(describe(sorted(m.api.callsOf(ApiCall::Remove))), describe(sorted(removed)));
        QCOMPARE(m.api.registrationCount(), before);
    }

    // The thread hop, the observer operation, the 88 port slots and the cancel.
    void signalsAndSlotsInOrder()
    {
        // methodOffset skips inherited methods, so only those declared in the page's class are
        // listed, in declaration order: 2 + 64 + 16 + 8 + 1 = 91 entries.
        QStringList expected{"_updateValue(int,int,int)", "updateValue(int,int,int)"};
        for (int n = 1; n <= 64; ++n)
            expected << QStringLiteral("selectDanteOut%1Source()").arg(n);
        for (int n = 1; n <= 16; ++n)
            expected << QStringLiteral("selectAESEBUOut%1Source()").arg(n);
        for (int n = 1; n <= 8; ++n)
            expected << QStringLiteral("selectAnalogOut%1Source()").arg(n);
        expected << "cancelMultiSelect()";
        const QMetaObject* mo = m.page->metaObject();
        QStringList methods;
        for (int i = mo->methodOffset(); i < mo->methodCount(); ++i)
            methods << QString::fromLatin1(mo->method(i).methodSignature());
        QCOMPARE(methods, expected);
        // _updateValue must be a signal, not a slot.
        QCOMPARE(mo->method(mo->methodOffset()).methodType(), QMetaMethod::Signal);
    }

    // ---- locks ------------------------------------------------------------------------------

    void locks_data()
    {
        // In each row, x is the port number minus one.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("lockItem");
        QTest::addColumn<int>("x");
        QTest::newRow("dante 6") << dante(6) << int(SMD_OutPatchDanteLock) << 5;
        QTest::newRow("dante 1") << dante(1) << int(SMD_OutPatchDanteLock) << 0;
        QTest::newRow("dante 17, in the lower rows") << dante(17) << int(SMD_OutPatchDanteLock) << 16;
        QTest::newRow("dante 64, in the right column") << dante(64) << int(SMD_OutPatchDanteLock) << 63;
        QTest::newRow("aes 16") << aes(16) << int(SMD_OutPatchAesLock) << 15;
        QTest::newRow("analog 1") << analog(1) << int(SMD_OutPatchAnalogLock) << 0;
        QTest::newRow("analog 8") << analog(8) << int(SMD_OutPatchAnalogLock) << 7;
    }
    void locks()
    {
        QFETCH(QString, button);
        QFETCH(int, lockItem);
        QFETCH(int, x);
        // The patch item of the lock's family is used to give the port a source whose caption must
        // survive the lock.
        const int patchItem = family(lockItem).patchItem;
        const QString lock = m.lockOf(button)->objectName();
        const Values patched{{patchItem, x, 0, M::kOscillator}};

        // Locked when the page is built.
        m.newPage(patched + Values{{lockItem, x, 0, 1}});
        // Exactly one button is disabled and exactly one padlock is shown.
        QCOMPARE(disabledButtons(), QStringList{button});
        QCOMPARE(shownLocks(), QStringList{lock});
        QCOMPARE(m.caption(button), QStringLiteral("Oscillator"));
        // A locked port opens nothing on a click.
        MenuAnswer answer({"PFL Bus Out"});
        QTest::mouseClick(m.handle(), Qt::LeftButton, Qt::NoModifier, m.pointOf(button));
        QVERIFY(!answer.shown.opened);
        QVERIFY(m.writeList().isEmpty());

        // Cleared and set again from the processor.
        m.api.deviceWrite(lockItem, x, 0, 0);
        // Clearing the lock re-enables the button and leaves its caption alone.
        QCOMPARE(disabledButtons(), QStringList{});
        QCOMPARE(shownLocks(), QStringList{});
        QCOMPARE(m.caption(button), QStringLiteral("Oscillator"));
        m.api.deviceWrite(lockItem, x, 0, 1);
        QCOMPARE(disabledButtons(), QStringList{button});
        QCOMPARE(shownLocks(), QStringList{lock});
        QCOMPARE(m.caption(button), QStringLiteral("Oscillator"));
        // The padlock shows on the black cell.
        QVERIFY(m.lockOf(button)->isVisible());
        // isVisible needs every ancestor shown, so this also checks that the padlock's parent cell
        // is shown.
        QVERIFY(m.lockOf(button)->parentWidget()->isVisible());
    }

    // Only the locks decide: the rule leaves a rate change alone.
    void rateChangeKeepsLocks()
    {
        // Locks at x 2 and 40 are ports 3 and 41. Rate 4 hides port 41's row, and rate 0 shows it
        // again.
        m.newPage({{SMD_OutPatchDanteLock, 2, 0, 1}, {SMD_OutPatchDanteLock, 40, 0, 1}});
        m.api.deviceWrite(SMD_DevFsInfo, 0, 0, 4);
        m.api.deviceWrite(SMD_DevFsInfo, 0, 0, 0);
        // The extra parentheses keep the initializer's comma out of the macro's arguments.
        QCOMPARE(disabledButtons(), (QStringList{dante(3), dante(41)}));
        QCOMPARE(shownLocks(), (QStringList{"m_pDanteOut3Lock", "m_pDanteOut41Lock"}));
    }

    // ---- sample rate --------------------------------------------------------------------------

    void rate_data()
    {
        // Traced from the rows: rates 0 and 1 show both row groups, 2 and 3 show 17 to 32 only,
        // and 4 and 5 show neither. The Dante In 20 caption turns to "---" exactly when rows 17 to
        // 32 are hidden.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("rows17To32");
        QTest::addColumn<bool>("rows33To64");
        QTest::addColumn<QString>("danteIn20");  // the caption of a port patched to Dante In 20
        const QString in20 = QStringLiteral("Dante In 20");
        const QString none = QStringLiteral("---");
        QTest::newRow("1 to 2") << 1 << 2 << true << false << in20;
        QTest::newRow("2 to 4") << 2 << 4 << false << false << none;
        QTest::newRow("4 to 0") << 4 << 0 << true << true << in20;
        QTest::newRow("0 to 3") << 0 << 3 << true << false << in20;
        QTest::newRow("3 to 5") << 3 << 5 << false << false << none;
        QTest::newRow("5 to 1") << 5 << 1 << true << true << in20;
        QTest::newRow("1 to 4") << 1 << 4 << false << false << none;
        QTest::newRow("5 to 2") << 5 << 2 << true << false << in20;
    }
    void rate()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, rows17To32);
        QFETCH(bool, rows33To64);
        QFETCH(QString, danteIn20);
        // This is the twentieth Dante input's code, patched to ports in all three families.
        const int code = M::kFirstDante + 19;
        m.newPage({{SMD_OutPatchDanteOutPatch, 0, 0, code},
                   {SMD_OutPatchDanteOutPatch, 39, 0, code},
                   {SMD_OutPatchAesOutPatch, 3, 0, code},
                   {SMD_OutPatchAnalogOutPatch, 7, 0, code}});
        // The page follows the rate from its first change on.
        QVERIFY(!hidden("m_pDanteOut17To32") && !hidden("m_pDanteOut33To64"));
        // With from 1 no write is made, so the change to `to` is the page's first rate
        // notification.
        if (from != 1)
            m.api.deviceWrite(SMD_DevFsInfo, 0, 0, from);

        // A selection in progress is dropped.
        QTest::mousePress(m.handle(), Qt::RightButton, Qt::NoModifier, m.pointOf(dante(2)));
        QTest::mouseMove(m.handle(), m.pointOf(dante(5)));
        QCOMPARE(m.page->rangeSelection().end(), 4);

        // Marking comes before the change, so every caption the change rewrites shows.
        markAll();
        m.api.deviceWrite(SMD_DevFsInfo, 0, 0, to);
        // Group 0 with start and end -1 is the empty selection.
        QCOMPARE(m.page->rangeSelection().group(), 0);
        QCOMPARE(m.page->rangeSelection().start(), -1);
        QCOMPARE(m.page->rangeSelection().end(), -1);
        QCOMPARE(!hidden("m_pDanteOut17To32"), rows17To32);
        QCOMPARE(!hidden("m_pDanteOut33To64"), rows33To64);
        // Every caption, hidden rows too, in the new rate's names.
        for (const QString& name : sourceButtonNames())
            QVERIFY2(m.caption(name) != QLatin1String("?"), qPrintable(name));
        // These are the four ports patched to the code. dante(2) was never patched.
        for (const QString& name : {dante(1), dante(40), aes(4), analog(8)})
            QCOMPARE(m.caption(name), danteIn20);
        QCOMPARE(m.caption(dante(2)), QStringLiteral("---"));
        // The lock rule is not the rate's business.
        QCOMPARE(shownLocks(), QStringList{});

        // The release that follows opens nothing.
        MenuAnswer answer({"Oscillator"});
        // The right button is still held from the drag above, and its release must find no drag.
        QTest::mouseRelease(m.handle(), Qt::RightButton, Qt::NoModifier, m.pointOf(dante(5)));
        QVERIFY(!answer.shown.opened);
        QVERIFY(m.writeList().isEmpty());
    }

    // A port whose row the rate hides opens no menu.
    void slotsOfHiddenRows_data()
    {
        // Only Dante rows are hidden by a rate. The AES/EBU and analog rows stay shown at every
        // rate.
        QTest::addColumn<int>("rate");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("opens");
        QTest::newRow("rate 2, port 40") << 2 << "selectDanteOut40Source" << dante(40) << false;
        QTest::newRow("rate 2, port 32") << 2 << "selectDanteOut32Source" << dante(32) << true;
        QTest::newRow("rate 4, port 17") << 4 << "selectDanteOut17Source" << dante(17) << false;
        QTest::newRow("rate 5, port 64") << 5 << "selectDanteOut64Source" << dante(64) << false;
        QTest::newRow("rate 4, port 16") << 4 << "selectDanteOut16Source" << dante(16) << true;
        QTest::newRow("rate 4, analog 8") << 4 << "selectAnalogOut8Source" << analog(8) << true;
        QTest::newRow("rate 5, aes 16") << 5 << "selectAESEBUOut16Source" << aes(16) << true;
    }
    void slotsOfHiddenRows()
    {
        QFETCH(int, rate);
        QFETCH(QString, slot);
        QFETCH(QString, button);
        QFETCH(bool, opens);
        m.api.deviceWrite(SMD_DevFsInfo, 0, 0, rate);
        // A hidden button cannot be scrolled to, so the view goes to port 1 instead.
        m.bringBelowButtonIntoView(opens ? button : dante(1));
        MenuAnswer answer({"Oscillator"});
        // Invoking the slot by name skips the click, so the slot itself must refuse a port whose
        // row is hidden.
        QVERIFY(QMetaObject::invokeMethod(m.page, slot.toLatin1().constData()));
        QCOMPARE(answer.shown.opened, opens);
        if (opens) {
            QCOMPARE(answer.shown.position, m.menuPlace(button));
            // One write, to the port the slot belongs to, with the picked Oscillator.
            QCOMPARE(m.writeList().size(), 1);
            QCOMPARE(Fixture::buttonOf(m.writeList().first().address, m.writeList().first().x), button);
            QCOMPARE(m.caption(button), QStringLiteral("Oscillator"));
        } else {
            QVERIFY(m.writeList().isEmpty());
        }
    }

    // ---- dispatch -----------------------------------------------------------------------------

    void dispatch_data()
    {
        // changed is the expected changedSinceMark after one notification on the all-locked page.
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QStringList>("changed");
        const int dp = SMD_OutPatchDanteOutPatch;
        const int dl = SMD_OutPatchDanteLock;
        const int ap = SMD_OutPatchAesOutPatch;
        const int al = SMD_OutPatchAesLock;
        const int np = SMD_OutPatchAnalogOutPatch;
        const int nl = SMD_OutPatchAnalogLock;
        // These x values are out of range, down to the most negative int, and must change nothing.
        const int lowest = std::numeric_limits<int>::min();
        QTest::newRow("dante 1") << dp << 0 << 0 << QStringList{dante(1)};
        QTest::newRow("dante 64") << dp << 63 << 0 << QStringList{dante(64)};
        // y 5 still reaches port 3, so the element is ignored here.
        QTest::newRow("dante 3, any element") << dp << 2 << 5 << QStringList{dante(3)};
        QTest::newRow("dante 65") << dp << 64 << 0 << QStringList{};
        QTest::newRow("dante -1") << dp << -1 << 0 << QStringList{};
        QTest::newRow("dante most negative") << dp << lowest << 0 << QStringList{};
        QTest::newRow("dante lock 6") << dl << 5 << 0
                                      << QStringList{dante(6) + " disabled", "m_pDanteOut6Lock shown"};
        QTest::newRow("dante lock 64") << dl << 63 << 0
                                       << QStringList{dante(64) + " disabled", "m_pDanteOut64Lock shown"};
        QTest::newRow("dante lock 65") << dl << 64 << 0 << QStringList{};
        QTest::newRow("dante lock -1") << dl << -1 << 0 << QStringList{};
        QTest::newRow("aes 16") << ap << 15 << 0 << QStringList{aes(16)};
        QTest::newRow("aes 17") << ap << 16 << 0 << QStringList{};
        QTest::newRow("aes -16") << ap << -16 << 0 << QStringList{};
        QTest::newRow("aes lock 1") << al << 0 << 0 << QStringList{aes(1) + " disabled", "m_pAESEBUOut1Lock shown"};
        QTest::newRow("aes lock 17") << al << 16 << 0 << QStringList{};
        QTest::newRow("analog 8") << np << 7 << 0 << QStringList{analog(8)};
        QTest::newRow("analog 9") << np << 8 << 0 << QStringList{};
        QTest::newRow("analog lock 8") << nl << 7 << 0
                                       << QStringList{analog(8) + " disabled", "m_pAnalogOut8Lock shown"};
        QTest::newRow("analog lock 9") << nl << 8 << 0 << QStringList{};
        QTest::newRow("analog lock most negative") << nl << lowest << 0 << QStringList{};
        // A rate notification rewrites every caption, whatever its x.
        QTest::newRow("rate, any x") << int(SMD_DevFsInfo) << 99 << 0 << sourceButtonNames();
        // Output labels and input patches change no caption on this page.
        QTest::newRow("dante label") << int(SMD_OutPatchDanteDescript) << 0 << 0 << QStringList{};
        QTest::newRow("aes label") << int(SMD_OutPatchAesDescript) << 3 << 0 << QStringList{};
        QTest::newRow("analog label") << int(SMD_OutPatchAnalogDescript) << 7 << 0 << QStringList{};
        QTest::newRow("an input patch") << int(SMD_MonMtrxMtrxInInPatch) << 0 << 0 << QStringList{};
        QTest::newRow("unknown item") << 9999 << 0 << 0 << QStringList{};
    }
    void dispatch()
    {
        QFETCH(int, address);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QStringList, changed);
        // Every port locked in the memory: a lock notification shows in its row.
        m.newPage(allLocked());
        // markAll undoes the lock display, so only the notified cell's lock comes back.
        markAll();
        // No memory write is made here: the page reads the value already held in memory.
        m.notify(address, x, y);
        QCOMPARE(changedSinceMark(), changed);
    }

    // ---- single ports -------------------------------------------------------------------------

    void singleMenu_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<Values>("values");
        QTest::addColumn<QStringList>("choice");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<Values>("writes");
        // checked is the ticked entry's path, "---" for an unpatched port.
        QTest::newRow("dante 1") << dante(1) << Values{} << QStringList{"Analog", "Analog In 3"} << QStringList{"---"}
                                 << Values{{SMD_OutPatchDanteOutPatch, 0, 0, 3}};
        QTest::newRow("dante 20, in the lower rows")
            << dante(20) << Values{{SMD_OutPatchDanteOutPatch, 19, 0, M::kPflBus}} << QStringList{"Oscillator"}
            << QStringList{"PFL Bus Out"} << Values{{SMD_OutPatchDanteOutPatch, 19, 0, M::kOscillator}};
        QTest::newRow("dante 64, in the right column")
            << dante(64) << Values{{SMD_OutPatchDanteOutPatch, 63, 0, 88}} << QStringList{"Dante1-32", "Dante In 01"}
            << QStringList{"Dante33-64", "Dante33-64/Dante In 64"} << Values{{SMD_OutPatchDanteOutPatch, 63, 0, 25}};
        QTest::newRow("aes 16") << aes(16) << Values{} << QStringList{"AES/EBU", "AES/EBU In 15"}
                                << QStringList{"---"} << Values{{SMD_OutPatchAesOutPatch, 15, 0, 23}};
        QTest::newRow("analog 8") << analog(8) << Values{} << QStringList{"RTB Bus Out"} << QStringList{"---"}
                                  << Values{{SMD_OutPatchAnalogOutPatch, 7, 0, M::kRtbBus}};
        // Choosing the current source still writes it again.
        QTest::newRow("the same source again")
            << analog(2) << Values{{SMD_OutPatchAnalogOutPatch, 1, 0, M::kOscillator}} << QStringList{"Oscillator"}
            << QStringList{"Oscillator"} << Values{{SMD_OutPatchAnalogOutPatch, 1, 0, M::kOscillator}};
        // A dismissed menu writes nothing. It still opens, with "---" ticked.
        QTest::newRow("dismissed") << dante(33) << Values{} << QStringList{} << QStringList{"---"} << Values{};
    }
    void singleMenu()
    {
        QFETCH(QString, button);
        QFETCH(Values, values);
        QFETCH(QStringList, choice);
        QFETCH(QStringList, checked);
        QFETCH(Values, writes);
        m.newPage(values);
        QAbstractButton* b = m.button(button);
        m.bringBelowButtonIntoView(button);
        MenuAnswer answer(choice);
        QTest::mouseClick(m.handle(), Qt::LeftButton, Qt::NoModifier, m.pointOf(button));
        QVERIFY(answer.shown.opened);
        QCOMPARE(answer.shown.position, m.menuPlace(button));
        QCOMPARE(answer.shown.checked, checked);
        QCOMPARE(m.writeList(), writes);
        // The caption follows the memory.
        for (const Write& w : writes)
            QCOMPARE(b->text(), M::patchSourceText(w.x, w.address, &m.api, w.y));
        // After the choice the menu is gone and is not kept as a child of the page.
        QVERIFY(m.page->findChildren<QMenu*>().isEmpty());
    }

    // A menu open when its port is locked or the rate changes closes without
    // writing: its own menu makes no lock test, and the names it offers
    // belong to the old rate. Other changes leave it open.
    void openMenuClosedByChange_data()
    {
        // closed means the change must close the menu without any write.
        QTest::addColumn<QString>("button");
        QTest::addColumn<Write>("change");
        QTest::addColumn<bool>("closed");
        QTest::newRow("dante 6 locked") << dante(6) << Write{SMD_OutPatchDanteLock, 5, 0, 1} << true;
        QTest::newRow("dante 40 locked") << dante(40) << Write{SMD_OutPatchDanteLock, 39, 0, 1} << true;
        QTest::newRow("aes 2 locked") << aes(2) << Write{SMD_OutPatchAesLock, 1, 0, 1} << true;
        QTest::newRow("analog 1 locked") << analog(1) << Write{SMD_OutPatchAnalogLock, 0, 0, 1} << true;
        QTest::newRow("rate") << dante(1) << Write{SMD_DevFsInfo, 0, 0, 4} << true;
        QTest::newRow("rate, analog") << analog(3) << Write{SMD_DevFsInfo, 0, 0, 0} << true;
        // A change to another port's source leaves the menu open, so the pick after it writes.
        QTest::newRow("another port's source") << dante(6) << Write{SMD_OutPatchDanteOutPatch, 7, 0, 9} << false;
    }
    void openMenuClosedByChange()
    {
        QFETCH(QString, button);
        QFETCH(Write, change);
        QFETCH(bool, closed);
        // Precondition: the fresh page has this port unlocked, so the click opens its menu.
        QVERIFY(m.button(button)->isEnabled());
        m.bringBelowButtonIntoView(button);

        bool opened = false;
        bool stillOpen = false;
        // The zero timer fires inside the event loop the click starts while the menu is shown, so
        // the change arrives with the menu open.
        QTimer::singleShot(0, m.page, [&] {
            // QPointer goes null if the change deletes the menu.
            QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            opened = !menu.isNull();
            if (menu.isNull())
                return;
            m.api.deviceWrite(change.address, change.x, change.y, change.value);
            stillOpen = !menu.isNull() && menu->isVisible();
            if (!stillOpen)
                return;
            // A pick made after the change.
            menu->setActiveAction(MenuAnswer::find(menu, QStringLiteral("Oscillator")));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::mouseClick(m.handle(), Qt::LeftButton, Qt::NoModifier, m.pointOf(button));
        QVERIFY(opened);
        QCOMPARE(stillOpen, !closed);
        QCOMPARE(m.writeList().isEmpty(), closed);
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        QVERIFY(m.page->findChildren<QMenu*>().isEmpty());
    }

    // ---- threads --------------------------------------------------------------------------------

    void workerThreadValueReachesTheGuiThread()
    {
        // A plain std::thread writes the values, away from the GUI thread.
        std::thread worker([this] {
            m.api.deviceWrite(SMD_OutPatchDanteOutPatch, 6, 0, M::kFirstAnalog);
            m.api.deviceWrite(SMD_OutPatchAesLock, 2, 0, 1);
            m.api.deviceWrite(SMD_DevFsInfo, 0, 0, 2);
        });
        worker.join();
        // Nothing touched yet, nothing read on the worker.
        QCOMPARE(m.caption(dante(7)), QStringLiteral("---"));
        QVERIFY(m.button(aes(3))->isEnabled());
        QVERIFY(!hidden("m_pDanteOut33To64"));
        // The page must not read memory from the worker thread.
        QCOMPARE(m.api.offThreadReads(), 0);
        // QTRY runs the event loop until the queued updates land or kTestWait expires. The write
        // at x 6 is port 7.
        QTRY_COMPARE_WITH_TIMEOUT(m.caption(dante(7)), QStringLiteral("Analog In 1"), kTestWait);
        QTRY_VERIFY_WITH_TIMEOUT(!m.button(aes(3))->isEnabled(), kTestWait);
        // Rate 2 hides rows 33 to 64.
        QTRY_VERIFY_WITH_TIMEOUT(hidden("m_pDanteOut33To64"), kTestWait);
        // x 2 of the AES/EBU lock is port 3.
        QCOMPARE(shownLocks(), QStringList{"m_pAESEBUOut3Lock"});
    }

    // ---- over the real parameter API --------------------------------------------------------------

    // A caption naming a labelled input follows the label at once: the memory
    // notifies the cells that show it.
    void inputLabelsReachTheCaptions()
    {
        // The real parameter API is used with no window, so this page stands alone.
        RDQ4MemAPI api;
        OutputPatchTab page(nullptr, nullptr, &api);
        auto* button = page.findChild<QAbstractButton*>(dante(3));
        // Port 3 (x 2) is patched to the first Dante input.
        QVERIFY(api.setValue(SMD_OutPatchDanteOutPatch, 2, 0, M::kFirstDante));
        QCOMPARE(button->text(), QStringLiteral("Dante In 01"));
        // Only the input's label is set. The caption follows without any write to the output cell.
        QVERIFY(api.setString(SMD_InPatchDanteDescript, 0, 0, "Vocal"));
        QCOMPARE(button->text(), QStringLiteral("Vocal"));
        // The lock disables the button but keeps the label caption.
        QVERIFY(api.setValue(SMD_OutPatchDanteLock, 2, 0, 1));
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->text(), QStringLiteral("Vocal"));
    }
};

QTEST_MAIN(TestOutputPatchTab)
#include "tst_OutputPatchTab.moc"
