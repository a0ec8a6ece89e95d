// The input patch page over the fake API: its observer registrations, the
// monitor-matrix type labels, which buttons a user may patch, the dispatch of
// observed changes, the sample-rate rows, the single-destination menus, menus
// closed by a lock or rate change, and values arriving on a worker thread.
#include <QMenu>
#include <QtTest>

#include <algorithm>
#include <thread>

#include "InputPatchFixture.h"
#include "MenuAnswer.h"

using namespace inpatch;

using Values = QVector<Write>;

namespace {

// The 32 type texts from spans of (text, inputs).
QStringList typeTexts(const QVector<QPair<QString, int>>& spans)
{
    // Spans are laid out in order and cut off at 32 entries. The rest is padded with empty
    // strings, so the list always has exactly 32 entries, one per monitor-matrix type label.
    QStringList texts;
    for (const auto& span : spans)
        for (int i = 0; i < span.second && texts.size() < 32; ++i)
            texts << span.first;
    // Example: spans of 2, 6 and 2 fill 10 entries, and 22 empty strings follow.
    while (texts.size() < 32)
        texts << QString();
    return texts;
}

Values formats(int item, const QVector<int>& counts)
{
    // One write per x at y 0. The vector's size sets how many format items are written.
    Values values;
    for (int x = 0; x < counts.size(); ++x)
        values.push_back({item, x, 0, counts.at(x)});
    return values;
}

std::vector<ApiCall> sorted(std::vector<ApiCall> calls)
{
    // Sorting by address, then x, then y lets two call lists be compared whatever order the page
    // registered or removed observers in.
    std::sort(calls.begin(), calls.end(), [](const ApiCall& a, const ApiCall& b) {
        return std::tie(a.address, a.x, a.y) < std::tie(b.address, b.x, b.y);
    });
    return calls;
}

} // namespace

// Unlike the ranges test, this class holds the fixture directly and drives the mouse through QTest
// on m.handle().
class TestInputPatchTab : public QObject {
    Q_OBJECT

private:
    Fixture m;

    // Reads all 32 type labels from input 1 to input 32, in the same order that typeTexts builds
    // them.
    QStringList typeLabelTexts() const
    {
        QStringList texts;
        for (int n = 1; n <= 32; ++n)
            texts << m.child<QLabel>(QStringLiteral("m_pMonitorMatrixIn%1Type").arg(n))->text();
        return texts;
    }
    // Names come out in sourceButtonNames() order, so a row's expected list must follow that
    // order.
    QStringList disabledButtons() const
    {
        QStringList names;
        for (const QString& name : sourceButtonNames())
            if (!m.button(name)->isEnabled())
                names << name;
        return names;
    }
    // Marks every caption and monitor-matrix type label, so a rewrite shows.
    void markAll()
    {
        // Setting every caption and type label to "?" makes any later rewrite visible, even one
        // that writes the same text as before.
        for (const QString& name : sourceButtonNames())
            m.button(name)->setText(QStringLiteral("?"));
        for (int n = 1; n <= 32; ++n)
            m.child<QLabel>(QStringLiteral("m_pMonitorMatrixIn%1Type").arg(n))->setText(QStringLiteral("?"));
    }
    // Lists source buttons first and type labels after. dispatch_data's expected lists rely on
    // this order.
    QStringList rewritten() const
    {
        QStringList names;
        for (const QString& name : sourceButtonNames())
            if (m.caption(name) != QLatin1String("?"))
                names << name;
        for (int n = 1; n <= 32; ++n) {
            const QString name = QStringLiteral("m_pMonitorMatrixIn%1Type").arg(n);
            if (m.child<QLabel>(name)->text() != QLatin1String("?"))
                names << name;
        }
        return names;
    }

private slots:
    void initTestCase() { QVERIFY(m.start()); }
    void cleanupTestCase() { m.stop(); }
    // Every test function starts on a fresh default page, so changes from the previous function do
    // not carry over.
    void init() { m.newPage(); }

    // ---- registrations -------------------------------------------------------------

    void registrationsMadeAndRemoved()
    {
        std::vector<ApiCall> expected;
        // Every expected registration is an Add for one address and cell. The Remove list below is
        // derived by copying these and changing the kind.
        auto add = [&](int address, int x, int y) { expected.push_back({ApiCall::Add, address, x, y}); };
        for (int x = 0; x < 32; ++x)
            add(SMD_MonMtrxMtrxInInPatch, x, 0);
        for (int x = 0; x < 8; ++x) {
            add(SMD_ChProcInInPatch, x, 0);
            add(SMD_ChProcInInPatch, x, 1);
        }
        for (int x = 0; x < 32; ++x) {
            add(SMD_SpProcMtrxInInPatch, x, 0);
            add(SMD_SpProcMtrxInType, x, 0);
        }
        for (int x = 0; x < 6; ++x)
            add(SMD_SpProcSubInInPatch, x, 0);
        for (int x = 0; x < 2; ++x)
            for (int y = 0; y < 2; ++y)
                add(SMD_ComProcTbMicInPatch, x, y);
        for (int x = 0; x < 8; ++x) {
            add(SMD_MonMtrxMainMonSourceFormat, x, 0);
            add(SMD_MonMtrxCueSourceFormat, x, 0);
        }
        for (int x = 0; x < 4; ++x) {
            add(SMD_SpProcProcess, x, 0);
            add(SMD_SpProcFormat, x, 0);
        }
        add(SMD_DevFsInfo, 0, 0);
        // 32 matrix inputs + 16 strip inputs + 64 speaker source and type cells + 6 sends + 4
        // talkback cells + 16 source formats + 8 set items + 1 rate = 147.
        QCOMPARE(int(expected.size()), 147);

        // The fixture's own page keeps its registrations, so the count is taken before the test
        // page exists and must be reached again after that page is deleted.
        const int before = m.api.registrationCount();
        m.api.calls.clear();
        // A second page built on the same API. Its registrations are counted separately from the
        // fixture page's.
        auto* page = new InputPatchTab(nullptr, m.window.get(), &m.api);
        // The page registers exactly 147 observers on construction, no duplicates and no extras.
        QCOMPARE(m.api.registrationCount(page), 147);
        QCOMPARE(describe(sorted(m.api.callsOf(ApiCall::Add))), describe(sorted(expected)));
        m.api.calls.clear();
        // Deleting the page must remove exactly the cells it added.
        delete page;
        std::vector<ApiCall> removed = expected;
        for (ApiCall& c : removed)
            c.kind = ApiCall::Remove;
        QCOMPARE(describe(sorted(m.api.callsOf(ApiCall::Remove))), describe(sorted(removed)));
        QCOMPARE(m.api.registrationCount(), before);
    }

    // The two registrations for one channel's pair of inputs each bring every
    // change: the caption still shows the one value.
    void doubleRegistrationsShowOneValue()
    {
        // Channel 3 B is x 2, y 1, and talkback 2-2 is x 1, y 1. Each value must reach only its
        // own cell.
        m.api.setValue(SMD_ChProcInInPatch, 2, 1, M::kOscillator);
        m.api.setValue(SMD_ComProcTbMicInPatch, 1, 1, M::kFirstAnalog + 1);
        QCOMPARE(m.caption("m_pChannelStripIn3BSource"), QStringLiteral("Oscillator"));
        // The other input of the same pair keeps "---", so a change to y 1 is not painted onto y
        // 0.
        QCOMPARE(m.caption("m_pChannelStripIn3ASource"), QStringLiteral("---"));
        QCOMPARE(m.caption("m_pTalkbackMicIn22Source"), QStringLiteral("Analog In 2"));
        QCOMPARE(m.caption("m_pTalkbackMicIn21Source"), QStringLiteral("---"));
    }

    // ---- monitor-matrix type labels ---------------------------------------------------

    void typeLabels_data()
    {
        QTest::addColumn<QVector<int>>("monitor");
        QTest::addColumn<QVector<int>>("cue");
        QTest::addColumn<QStringList>("texts");
        const QString ms = QStringLiteral("Monitor Source %1");
        const QString cs = QStringLiteral("Cue Source %1");
        // Monitor sources 1 and 2 take 2 and 6 inputs, then cue 1 takes 2: monitors come first,
        // and each source uses as many inputs as its format value.
        QTest::newRow("sources then cues") << QVector<int>{2, 6, 0, 0, 0, 0, 0, 0} << QVector<int>{2, 0, 0, 0, 0, 0, 0, 0}
                                           << typeTexts({{ms.arg(1), 2}, {ms.arg(2), 6}, {cs.arg(1), 2}});
        // A zero format uses no input, so source 3 starts right after source 1's two inputs.
        QTest::newRow("a zero format between others takes no input")
            << QVector<int>{2, 0, 4, 0, 0, 0, 0, 1} << QVector<int>{0, 0, 1, 0, 0, 0, 0, 0}
            << typeTexts({{ms.arg(1), 2}, {ms.arg(3), 4}, {ms.arg(8), 1}, {cs.arg(3), 1}});
        QTest::newRow("nothing") << QVector<int>(8, 0) << QVector<int>(8, 0) << typeTexts({});
        // Cue 7 takes 3 inputs, and cue 8 asks for 32 but only 29 inputs are left.
        QTest::newRow("cues only") << QVector<int>(8, 0) << QVector<int>{0, 0, 0, 0, 0, 0, 3, 32}
                                   << typeTexts({{cs.arg(7), 3}, {cs.arg(8), 29}});
        // Six monitor sources of 6 inputs each would need 36, so the sixth is cut to 2 and no cue
        // fits.
        QTest::newRow("more channels than inputs")
            << QVector<int>(8, 6) << QVector<int>(8, 2)
            << typeTexts({{ms.arg(1), 6}, {ms.arg(2), 6}, {ms.arg(3), 6}, {ms.arg(4), 6}, {ms.arg(5), 6}, {ms.arg(6), 6}});
    }
    void typeLabels()
    {
        QFETCH(QVector<int>, monitor);
        QFETCH(QVector<int>, cue);
        QFETCH(QStringList, texts);
        // At construction.
        m.newPage(EditorWindow::Administrator,
                  formats(SMD_MonMtrxMainMonSourceFormat, monitor) + formats(SMD_MonMtrxCueSourceFormat, cue));
        // The labels are right when the page is built with these formats already in memory.
        QCOMPARE(typeLabelTexts(), texts);
        // And as the formats change one by one.
        for (const Write& w : formats(SMD_MonMtrxMainMonSourceFormat, QVector<int>(8, 0)) +
                                  formats(SMD_MonMtrxCueSourceFormat, QVector<int>(8, 0)))
            m.api.setValue(w.address, w.x, w.y, w.value);
        // With every format zeroed one by one, every label is empty.
        QCOMPARE(typeLabelTexts(), typeTexts({}));
        // The cue formats go first this time, so the labels must not depend on the order in which
        // format changes arrive.
        for (const Write& w :
             formats(SMD_MonMtrxCueSourceFormat, cue) + formats(SMD_MonMtrxMainMonSourceFormat, monitor))
            m.api.setValue(w.address, w.x, w.y, w.value);
        QCOMPARE(typeLabelTexts(), texts);
    }

    // ---- enabling -------------------------------------------------------------------------

    void enabling_data()
    {
        QTest::addColumn<int>("userType");
        QTest::addColumn<Values>("values");
        QTest::addColumn<QStringList>("disabled");
        const int admin = EditorWindow::Administrator;
        const int advanced = EditorWindow::AdvancedUser;
        const int basic = EditorWindow::BasicUser;
        // Typed speaker inputs at x 0, 5 and 31 are inputs 1, 6 and 32.
        const Values typed{{SMD_SpProcMtrxInType, 0, 0, 1}, {SMD_SpProcMtrxInType, 5, 0, 2},
                           {SMD_SpProcMtrxInType, 31, 0, 1}};
        // Sets A and B unprocessed (2 + 2 channels), C processed with 6.
        const Values sets{{SMD_SpProcFormat, 0, 0, 2}, {SMD_SpProcFormat, 1, 0, 2},
                          {SMD_SpProcFormat, 2, 0, 6}, {SMD_SpProcProcess, 0, 0, 0},
                          {SMD_SpProcProcess, 1, 0, 0}, {SMD_SpProcProcess, 2, 0, 1}};
        // Sets A and B are unprocessed with 2 channels each, which makes 4 direct channels and so
        // takes sends 1 to 4.
        const QStringList typedNames{"m_pSpeakerMatrixIn1Source", "m_pSpeakerMatrixIn6Source",
                                     "m_pSpeakerMatrixIn32Source"};
        const QStringList firstFourSends{"m_pAltSpeakerSend1Source", "m_pAltSpeakerSend2Source",
                                         "m_pAltSpeakerSend3Source", "m_pAltSpeakerSend4Source"};
        // Administrators may patch every button whatever the types and sets.
        QTest::newRow("administrator: everything") << admin << typed + sets << QStringList{};
        QTest::newRow("advanced: typed inputs, sends of unprocessed sets") << advanced << typed + sets
                                                                           << typedNames + firstFourSends;
        QTest::newRow("basic: the same") << basic << typed + sets << typedNames + firstFourSends;
        // A format alone, with no set marked unprocessed, disables nothing.
        QTest::newRow("basic, every set processed") << basic << Values{{SMD_SpProcFormat, 0, 0, 8}} << QStringList{};
        // Unprocessed sets without a format contribute no channels, so no send is taken.
        QTest::newRow("basic, unprocessed sets without channels")
            << basic << Values{{SMD_SpProcProcess, 0, 0, 0}, {SMD_SpProcProcess, 3, 0, 0}} << QStringList{};
        // 5 + 3 = 8 direct channels, more than the six sends, so all six sends are disabled.
        QTest::newRow("basic, more than six direct channels")
            << basic << Values{{SMD_SpProcFormat, 0, 0, 5}, {SMD_SpProcFormat, 3, 0, 3},
                               {SMD_SpProcProcess, 0, 0, 0}, {SMD_SpProcProcess, 3, 0, 0}}
            << firstFourSends + QStringList{"m_pAltSpeakerSend5Source", "m_pAltSpeakerSend6Source"};
    }
    void enabling()
    {
        QFETCH(int, userType);
        QFETCH(Values, values);
        QFETCH(QStringList, disabled);
        // At construction.
        m.newPage(userType, values);
        // Checked once with the values present at construction.
        QCOMPARE(disabledButtons(), disabled);
        // And when the same values arrive one by one after it.
        m.newPage(userType);
        QCOMPARE(disabledButtons(), QStringList{});
        for (const Write& w : values)
            m.api.setValue(w.address, w.x, w.y, w.value);
        // Applying the same values one by one after construction must give the same disabled set.
        QCOMPARE(disabledButtons(), disabled);
    }

    void enablingFollowsChanges()
    {
        m.newPage(EditorWindow::BasicUser,
                  {{SMD_SpProcFormat, 0, 0, 2}, {SMD_SpProcFormat, 1, 0, 2}, {SMD_SpProcFormat, 2, 0, 6},
                   {SMD_SpProcProcess, 0, 0, 0}, {SMD_SpProcProcess, 1, 0, 0}});
        auto enabledSends = [this] {
            QString s;
            for (int n = 1; n <= 6; ++n)
                s += m.button(QStringLiteral("m_pAltSpeakerSend%1Source").arg(n))->isEnabled() ? '1' : '0';
            return s;
        };
        // Sets A and B give 2 + 2 direct channels, so sends 1 to 4 are off and sends 5 and 6 are
        // on.
        QCOMPARE(enabledSends(), QStringLiteral("000011"));
        // Set C, with 6 channels, becomes unprocessed: 2 + 2 + 6 = 10 takes every send.
        m.api.setValue(SMD_SpProcProcess, 2, 0, 0);
        QCOMPARE(enabledSends(), QStringLiteral("000000"));
        // Set C reduced to 1 channel: 2 + 2 + 1 = 5 leaves only send 6 free.
        m.api.setValue(SMD_SpProcFormat, 2, 0, 1);
        QCOMPARE(enabledSends(), QStringLiteral("000001"));

        QAbstractButton* input4 = m.button("m_pSpeakerMatrixIn4Source");
        // Type 2 on x 3 disables input 4, and type 0 enables it again.
        m.api.setValue(SMD_SpProcMtrxInType, 3, 0, 2);
        QVERIFY(!input4->isEnabled());
        m.api.setValue(SMD_SpProcMtrxInType, 3, 0, 0);
        QVERIFY(input4->isEnabled());
    }

    // ---- dispatch -------------------------------------------------------------------------

    void dispatch_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QStringList>("changed");
        QStringList allTypes;
        for (int n = 1; n <= 32; ++n)
            allTypes << QStringLiteral("m_pMonitorMatrixIn%1Type").arg(n);
        const int mm = SMD_MonMtrxMtrxInInPatch;
        const int cs = SMD_ChProcInInPatch;
        const int sp = SMD_SpProcMtrxInInPatch;
        const int ds = SMD_SpProcSubInInPatch;
        const int tb = SMD_ComProcTbMicInPatch;
        // A matrix input's source change also rewrites that input's type label.
        QTest::newRow("matrix in 4") << mm << 3 << 0 << QStringList{"m_pMonitorMatrixIn4Source", "m_pMonitorMatrixIn4Type"};
        QTest::newRow("matrix in 32") << mm << 31 << 0
                                      << QStringList{"m_pMonitorMatrixIn32Source", "m_pMonitorMatrixIn32Type"};
        // x out of range, above or below, rewrites nothing.
        QTest::newRow("matrix in 33") << mm << 32 << 0 << QStringList{};
        QTest::newRow("matrix in -1") << mm << -1 << 0 << QStringList{};
        QTest::newRow("strip 8 B") << cs << 7 << 1 << QStringList{"m_pChannelStripIn8BSource"};
        QTest::newRow("strip 1 A") << cs << 0 << 0 << QStringList{"m_pChannelStripIn1ASource"};
        // Strips have only y 0 and 1, so any other element index is ignored.
        QTest::newRow("strip element 2") << cs << 0 << 2 << QStringList{};
        QTest::newRow("strip element -1") << cs << 0 << -1 << QStringList{};
        QTest::newRow("strip 9") << cs << 8 << 0 << QStringList{};
        QTest::newRow("strip -1") << cs << -1 << 1 << QStringList{};
        QTest::newRow("speaker in 1") << sp << 0 << 0 << QStringList{"m_pSpeakerMatrixIn1Source"};
        QTest::newRow("speaker in 33") << sp << 32 << 0 << QStringList{};
        // The most negative int must be ignored without any offset arithmetic going wrong.
        QTest::newRow("speaker in most negative") << sp << std::numeric_limits<int>::min() << 0 << QStringList{};
        QTest::newRow("direct send 6") << ds << 5 << 0 << QStringList{"m_pAltSpeakerSend6Source"};
        QTest::newRow("direct send 7") << ds << 6 << 0 << QStringList{};
        QTest::newRow("direct send -6") << ds << -6 << 0 << QStringList{};
        QTest::newRow("talkback 2-1") << tb << 1 << 0 << QStringList{"m_pTalkbackMicIn21Source"};
        QTest::newRow("talkback 1-2") << tb << 0 << 1 << QStringList{"m_pTalkbackMicIn12Source"};
        QTest::newRow("talkback 3-1") << tb << 2 << 0 << QStringList{};
        QTest::newRow("talkback 1-3") << tb << 0 << 2 << QStringList{};
        QTest::newRow("talkback -1") << tb << -1 << 1 << QStringList{};
        // A source format change rewrites all 32 type labels and no source caption.
        QTest::newRow("monitor format") << int(SMD_MonMtrxMainMonSourceFormat) << 0 << 0 << allTypes;
        // For the cue format, x is not range-checked: 99 still rewrites every label.
        QTest::newRow("cue format, any x") << int(SMD_MonMtrxCueSourceFormat) << 99 << 0 << allTypes;
        // A rate change rewrites every source caption.
        QTest::newRow("rate") << int(SMD_DevFsInfo) << 0 << 0 << sourceButtonNames();
        // Speaker types and set formats rewrite no caption or label here; the next check shows
        // that a direct updateValue leaves the enabled state unchanged as well.
        QTest::newRow("speaker type -1") << int(SMD_SpProcMtrxInType) << -1 << 0 << QStringList{};
        QTest::newRow("speaker type 32") << int(SMD_SpProcMtrxInType) << 32 << 0 << QStringList{};
        QTest::newRow("speaker set format") << int(SMD_SpProcFormat) << -3 << 0 << QStringList{};
        // Items the page does not observe rewrite nothing.
        QTest::newRow("another item") << int(SMD_ChProcInInsertRtnInPatch) << 0 << 0 << QStringList{};
        QTest::newRow("output patch") << int(SMD_OutPatchDanteOutPatch) << 0 << 0 << QStringList{};
    }
    void dispatch()
    {
        QFETCH(int, address);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QStringList, changed);
        const QStringList disabledBefore = disabledButtons();
        markAll();
        // updateValue is called directly, without changing any value, so only the dispatch itself
        // is tested.
        m.page->updateValue(address, x, y);
        QCOMPARE(rewritten(), changed);
        QCOMPARE(disabledButtons(), disabledBefore);
    }

    // ---- sample rate ------------------------------------------------------------------------

    void rateRows()
    {
        // Every destination patched to Dante In 20, which only the rates up
        // to 96 kHz carry.
        const int dante20 = M::kFirstDante + 19;
        Values values{{SMD_DevFsInfo, 0, 0, 3}};
        for (int x = 0; x < 32; ++x)
            values << Write{SMD_MonMtrxMtrxInInPatch, x, 0, dante20} << Write{SMD_SpProcMtrxInInPatch, x, 0, dante20};
        for (int x = 0; x < 8; ++x)
            values << Write{SMD_ChProcInInPatch, x, 0, dante20} << Write{SMD_ChProcInInPatch, x, 1, dante20};
        for (int x = 0; x < 6; ++x)
            values << Write{SMD_SpProcSubInInPatch, x, 0, dante20};
        // x / 2 and x % 2 list the talkback cells (0,0), (0,1), (1,0), (1,1).
        for (int x = 0; x < 4; ++x)
            values << Write{SMD_ComProcTbMicInPatch, x / 2, x % 2, dante20};
        // Rate value 3 is in memory from construction, so the page starts with the containers
        // shown and Dante In 20 on every caption.
        m.newPage(EditorWindow::Administrator, values);

        const QStringList containers{"m_pMonitorMatrixIn17To32", "m_pChannelStripInA5To8", "m_pChannelStripInB5To8",
                                     "m_pSpeakerMatrixIn17To32"};
        auto hidden = [&] {
            QString s;
            for (const QString& c : containers)
                s += m.child(c)->isHidden() ? 'h' : 'v';
            return s;
        };
        auto captions = [&] {
            QSet<QString> set;
            for (const QString& name : sourceButtonNames())
                set.insert(m.caption(name));
            return set;
        };
        QCOMPARE(hidden(), QStringLiteral("vvvv"));
        QCOMPARE(captions(), QSet<QString>{QStringLiteral("Dante In 20")});

        // A selection in progress is cancelled by the change.
        QTest::mousePress(m.handle(), Qt::RightButton, Qt::NoModifier, m.pointOf("m_pMonitorMatrixIn2Source"));
        QTest::mouseMove(m.handle(), m.pointOf("m_pMonitorMatrixIn4Source"));
        // The right drag has started and reached input 4 (index 3) before the rate changes.
        QCOMPARE(m.page->rangeSelection().group(), int(InputPatchTab::MonitorMatrixInGroup));
        QCOMPARE(m.page->rangeSelection().end(), 3);

        m.api.deviceWrite(SMD_DevFsInfo, 0, 0, 4);
        // The rate change resets the selection to group 0 with start and end -1, which is its
        // resting state.
        QCOMPARE(m.page->rangeSelection().group(), 0);
        QCOMPARE(m.page->rangeSelection().start(), -1);
        QCOMPARE(m.page->rangeSelection().end(), -1);
        QCOMPARE(hidden(), QStringLiteral("hhhh"));
        // Under this rate every caption reads "---", although the memory still holds Dante In 20.
        QCOMPARE(captions(), QSet<QString>{QStringLiteral("---")});
        // The release that follows opens nothing.
        QTest::mouseRelease(m.handle(), Qt::RightButton, Qt::NoModifier, m.pointOf("m_pMonitorMatrixIn4Source"));
        // The selection was cancelled, so the release that ends the mouse gesture writes nothing.
        QVERIFY(m.writes().empty());

        // Switching back restores the captions from memory and shows the containers again.
        m.api.deviceWrite(SMD_DevFsInfo, 0, 0, 3);
        QCOMPARE(hidden(), QStringLiteral("vvvv"));
        QCOMPARE(captions(), QSet<QString>{QStringLiteral("Dante In 20")});
        // Rate 5 hides the containers like rate 4, and rate 0 shows them like rate 3.
        m.api.deviceWrite(SMD_DevFsInfo, 0, 0, 5);
        QCOMPARE(hidden(), QStringLiteral("hhhh"));
        m.api.deviceWrite(SMD_DevFsInfo, 0, 0, 0);
        QCOMPARE(hidden(), QStringLiteral("vvvv"));
    }

    // ---- single destinations ------------------------------------------------------------------

    void singleMenu_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<Values>("values");
        QTest::addColumn<QStringList>("choice");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<Values>("writes");
        // The current source is unset, so the menu checks only "---".
        QTest::newRow("matrix in 5") << "m_pMonitorMatrixIn5Source" << Values{} << QStringList{"Analog", "Analog In 3"}
                                     << QStringList{"---"} << Values{{SMD_MonMtrxMtrxInInPatch, 4, 0, 3}};
        QTest::newRow("matrix in 20, in its container")
            << "m_pMonitorMatrixIn20Source" << Values{{SMD_MonMtrxMtrxInInPatch, 19, 0, M::kPflBus}}
            << QStringList{"Oscillator"} << QStringList{"PFL Bus Out"}
            << Values{{SMD_MonMtrxMtrxInInPatch, 19, 0, M::kOscillator}};
        QTest::newRow("strip 3 A") << "m_pChannelStripIn3ASource" << Values{} << QStringList{"Oscillator"}
                                   << QStringList{"---"} << Values{{SMD_ChProcInInPatch, 2, 0, M::kOscillator}};
        // The current value 26 makes the menu check both the Dante1-32 submenu and its Dante In 02
        // entry, and picking Dante In 01 writes 25.
        QTest::newRow("strip 8 B") << "m_pChannelStripIn8BSource" << Values{{SMD_ChProcInInPatch, 7, 1, 26}}
                                   << QStringList{"Dante1-32", "Dante In 01"}
                                   << QStringList{"Dante1-32", "Dante1-32/Dante In 02"}
                                   << Values{{SMD_ChProcInInPatch, 7, 1, 25}};
        QTest::newRow("speaker in 32") << "m_pSpeakerMatrixIn32Source" << Values{} << QStringList{"PFL Bus Out"}
                                       << QStringList{"---"} << Values{{SMD_SpProcMtrxInInPatch, 31, 0, M::kPflBus}};
        QTest::newRow("direct send 6") << "m_pAltSpeakerSend6Source" << Values{} << QStringList{"RTB Bus Out"}
                                       << QStringList{"---"} << Values{{SMD_SpProcSubInInPatch, 5, 0, M::kRtbBus}};
        QTest::newRow("talkback 2-1") << "m_pTalkbackMicIn21Source" << Values{}
                                      << QStringList{"CH Strip Out", "CH Strip Out 2"} << QStringList{"---"}
                                      << Values{{SMD_ComProcTbMicInPatch, 1, 0, M::kFirstStripOut + 1}};
        QTest::newRow("talkback 1-2") << "m_pTalkbackMicIn12Source" << Values{} << QStringList{"Oscillator"}
                                      << QStringList{"---"} << Values{{SMD_ComProcTbMicInPatch, 0, 1, M::kOscillator}};
        // Dismissing writes nothing, but the menu must still open below the button with "---"
        // checked.
        QTest::newRow("dismissed") << "m_pMonitorMatrixIn1Source" << Values{} << QStringList{} << QStringList{"---"}
                                   << Values{};
    }
    void singleMenu()
    {
        QFETCH(QString, button);
        QFETCH(Values, values);
        QFETCH(QStringList, choice);
        QFETCH(QStringList, checked);
        QFETCH(Values, writes);
        m.newPage(EditorWindow::Administrator, values);
        QAbstractButton* b = m.button(button);
        // The button is scrolled into view so the menu's position can be compared with menuPlace()
        // even for inputs inside a container.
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
        // The menu must not stay behind as a child of the page after it closes.
        QVERIFY(m.page->findChildren<QMenu*>().isEmpty());
    }

    // A menu open while its destination is locked, or the rate changes,
    // closes without writing; other changes leave it open.
    void openMenuClosedByChange_data()
    {
        QTest::addColumn<int>("userType");
        QTest::addColumn<Values>("values");
        QTest::addColumn<QString>("button");
        QTest::addColumn<Write>("change");
        QTest::addColumn<bool>("closed");
        const int basic = EditorWindow::BasicUser;
        const int admin = EditorWindow::Administrator;
        // Process 0 marks set A as unprocessed, so a format written for A later takes sends.
        const Values unprocessedA{{SMD_SpProcProcess, 0, 0, 0}};
        QTest::newRow("speaker input typed") << basic << Values{} << "m_pSpeakerMatrixIn3Source"
                                             << Write{SMD_SpProcMtrxInType, 2, 0, 1} << true;
        // The write that takes send 2 arrives while its menu is open and closes the menu.
        QTest::newRow("direct sends taken by a format")
            << basic << unprocessedA << "m_pAltSpeakerSend2Source" << Write{SMD_SpProcFormat, 0, 0, 2} << true;
        // Set B already has 2 channels, and marking it unprocessed while send 1's menu is open
        // takes that send.
        QTest::newRow("direct sends taken by an unprocessed set")
            << basic << Values{{SMD_SpProcFormat, 1, 0, 2}} << "m_pAltSpeakerSend1Source"
            << Write{SMD_SpProcProcess, 1, 0, 0} << true;
        QTest::newRow("rate") << admin << Values{} << "m_pMonitorMatrixIn1Source" << Write{SMD_DevFsInfo, 0, 0, 4}
                              << true;
        QTest::newRow("rate, talkback") << admin << Values{} << "m_pTalkbackMicIn22Source"
                                        << Write{SMD_DevFsInfo, 0, 0, 0} << true;
        // A change to another input's source leaves this input patchable, so the menu stays open.
        QTest::newRow("another input's source") << basic << Values{} << "m_pSpeakerMatrixIn3Source"
                                                << Write{SMD_SpProcMtrxInInPatch, 5, 0, 9} << false;
        QTest::newRow("a type label") << admin << Values{} << "m_pMonitorMatrixIn1Source"
                                      << Write{SMD_MonMtrxMainMonSourceFormat, 0, 0, 2} << false;
    }
    void openMenuClosedByChange()
    {
        QFETCH(int, userType);
        QFETCH(Values, values);
        QFETCH(QString, button);
        QFETCH(Write, change);
        QFETCH(bool, closed);
        m.newPage(userType, values);
        QVERIFY(m.button(button)->isEnabled());

        bool opened = false;
        bool stillOpen = false;
        // The zero-time timer runs inside the event loop that the open menu starts, so the change
        // is written while the menu is showing.
        QTimer::singleShot(0, m.page, [&] {
            // A QPointer follows the menu, which the change may close or delete.
            QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            opened = !menu.isNull();
            if (menu.isNull())
                return;
            m.api.deviceWrite(change.address, change.x, change.y, change.value);
            // Checks both that the menu still exists and that it is still visible.
            stillOpen = !menu.isNull() && menu->isVisible();
            if (!stillOpen)
                return;
            // A pick made after the change.
            QAction* osc = MenuAnswer::find(menu, QStringLiteral("Oscillator"));
            menu->setActiveAction(osc);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        // The click blocks until the menu has closed, which is after the timer has run.
        QTest::mouseClick(m.handle(), Qt::LeftButton, Qt::NoModifier, m.pointOf(button));
        QVERIFY(opened);
        QCOMPARE(stillOpen, !closed);
        std::vector<Write> picks;
        // Only writes carrying the Oscillator code count as the pick; any other write in the list
        // is not taken for one.
        for (const Write& w : m.writes())
            if (w.value == M::kOscillator)
                picks.push_back(w);
        QCOMPARE(picks.empty(), closed);
        // No popup may be left open, whether the change closed the menu or the pick did.
        QVERIFY(QApplication::activePopupWidget() == nullptr);
    }

    // ---- threads -------------------------------------------------------------------------------

    void workerThreadValueReachesTheGuiThread()
    {
        // All three writes are made from a thread other than the GUI thread.
        std::thread worker([this] {
            m.api.deviceWrite(SMD_MonMtrxMtrxInInPatch, 6, 0, M::kFirstAnalog);
            m.api.deviceWrite(SMD_ChProcInInPatch, 1, 1, M::kOscillator);
            m.api.deviceWrite(SMD_MonMtrxMainMonSourceFormat, 0, 0, 8);
        });
        // After the join the writes are done, but the page's updates have not yet been processed
        // on the GUI thread.
        worker.join();
        // Nothing touched yet, nothing read on the worker.
        QCOMPARE(m.caption("m_pMonitorMatrixIn7Source"), QStringLiteral("---"));
        // No event loop has run since the writes, so the captions still show their old text.
        QCOMPARE(m.caption("m_pChannelStripIn2BSource"), QStringLiteral("---"));
        QCOMPARE(m.child<QLabel>("m_pMonitorMatrixIn7Type")->text(), QString());
        // The page read nothing from the worker thread; its reads happen when its updates reach
        // the GUI thread.
        QCOMPARE(m.api.offThreadReads(), 0);
        // QTRY_COMPARE_WITH_TIMEOUT processes events while it waits, which lets the queued updates
        // arrive.
        QTRY_COMPARE_WITH_TIMEOUT(m.caption("m_pMonitorMatrixIn7Source"), QStringLiteral("Analog In 1"), kTestWait);
        QTRY_COMPARE_WITH_TIMEOUT(m.caption("m_pChannelStripIn2BSource"), QStringLiteral("Oscillator"), kTestWait);
        // Format 8 on monitor source 1 covers inputs 1 to 8, so input 7's label reads Monitor
        // Source 1.
        QTRY_COMPARE_WITH_TIMEOUT(m.child<QLabel>("m_pMonitorMatrixIn7Type")->text(), QStringLiteral("Monitor Source 1"), kTestWait);
    }
};

// The moc file included below must follow the class that holds Q_OBJECT.
QTEST_MAIN(TestInputPatchTab)
#include "ParameterMemory/SmdItems.h"
#include "TestWaits.h"
#include "tst_InputPatchTab.moc"
