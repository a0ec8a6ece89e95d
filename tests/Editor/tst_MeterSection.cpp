// The meter strip over a fake parameter API: the column names and markers by
// bus layout, the bus header as painted, changing levels leaving on screen
// what a fresh paint shows, the SOLO/MUTE and oscillator looks,
// the column order, the drag source, and a click on a SOLO/MUTE button that
// lies under a talkback marker. Drops, which end in one batched write of the
// column order, run over the real parameter API with a processor model whose
// queue hold is watched.
#include <QMimeData>
#include <QScreen>
#include <QSignalSpy>
#include <QWindow>
#include <QtEndian>
#include <QtTest>

#include <memory>

#include "AttachedProcessor.h"
#include "Controls/ColorPushButtonController.h"
#include "Controls/MeterBar.h"
#include "Controls/MeterTalkbackLabel.h"
#include "Controls/PushButtonController.h"
#include "Controls/TextLabelController.h"
#include "EditorWindow.h"
#include "FakeMemAPI.h"
#include "ParameterMemory/SmdItems.h"
#include "TestWaits.h"
#include "Views/MeterSection.h"

namespace {

// The strip's items in the fake, with the processor's instance counts. Ranges
// are wide enough to store what only a file or the processor could bring
// (formats of 3, order entries outside the channels, no main monitor).
void defineStripItems(FakeMemAPI& api)
{
    using I = FakeMemAPI::Item;
    api.defineItem(SMD_MonMtrxMainMonOutFormat, I{"SMD_ITEM_UID_MonMtrxMainMonOutFormat", 0, 32, 2, 1, 1});
    api.defineItem(SMD_MonMtrxCueOutFormat, I{"SMD_ITEM_UID_MonMtrxCueOutFormat", 0, 3, 0, 1, 8});
    api.defineItem(SMD_MonMtrxSlsOutFormat, I{"SMD_ITEM_UID_MonMtrxSlsOutFormat", 0, 3, 0, 1, 8});
    api.defineItem(SMD_MonMtrxOutLabel, I{"SMD_ITEM_UID_MonMtrxOutLabel", 0, 0, 0, 17, 32, true});
    api.defineItem(SMD_MonProcMainMonSoloSwMode, I{"SMD_ITEM_UID_MonProcMainMonSoloSwMode", 0, 2, 0, 1, 1});
    api.defineItem(SMD_MonProcMainMonSoloSwOn, I{"SMD_ITEM_UID_MonProcMainMonSoloSwOn", 0, 1, 0, 1, 32});
    api.defineItem(SMD_MonProcMtrxOutTbInt, I{"SMD_ITEM_UID_MonProcMtrxOutTbInt", 0, 63, 0, 1, 32});
    api.defineItem(SMD_MonProcMtrxOutOscInt, I{"SMD_ITEM_UID_MonProcMtrxOutOscInt", 0, 1, 0, 1, 32});
    api.defineItem(SMD_MonProcMtrxOutMeterOrder, I{"SMD_ITEM_UID_MonProcMtrxOutMeterOrder", -1, 40, 0, 1, 32});
    api.defineItem(SMD_MonProcOscSourceSel, I{"SMD_ITEM_UID_MonProcOscSourceSel", 0, 6, 3, 1, 1});
    api.defineItem(SMD_DevFsInfo, I{"SMD_ITEM_UID_DevFsInfo", 0, 5, 1, 1, 1});
    // Every one of the 32 order entries starts out naming its own channel, so each column begins
    // in its own slot, as columnSlots(8) == {0..7} expects before any order change. deviceWrite
    // stores without adding to writes(); the drag test depends on this when it expects a write
    // count of zero.
    for (int x = 0; x < 32; ++x)
        api.deviceWrite(SMD_MonProcMtrxOutMeterOrder, x, 0, x);
}

// Builds the generated main-monitor names with a two-digit number, so mainMonitor(2) gives "Main
// Monitor 01" and "Main Monitor 02", and a count of 0 gives an empty list.
QStringList mainMonitor(int count)
{
    QStringList out;
    for (int k = 1; k <= count; ++k)
        out << QStringLiteral("Main Monitor %1").arg(k, 2, 10, QLatin1Char('0'));
    return out;
}

// Same pattern for the trailing AUX columns: aux(3) gives "AUX 01", "AUX 02", "AUX 03".
QStringList aux(int count)
{
    QStringList out;
    for (int j = 1; j <= count; ++j)
        out << QStringLiteral("AUX %1").arg(j, 2, 10, QLatin1Char('0'));
    return out;
}

// Consecutive integers from first, so range(0, 3) is {0, 1, 2} and a count of 0 gives an empty
// list, as the no-main-monitor rows expect.
QList<int> range(int first, int count)
{
    QList<int> out;
    for (int i = 0; i < count; ++i)
        out << first + i;
    return out;
}

// A drag payload of exactly four bytes holding the slot in little-endian order. slotPayload(1) is
// 01 00 00 00, so the big-endian row's 00 00 00 01 reads as 16777216 and must be refused.
QByteArray slotPayload(qint32 slot)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(slot, bytes.data());
    return bytes;
}

// A section whose drops come from a source the test names: offscreen, a
// platform drag returns at once, so there is no real drag to come from.
// Its drag handlers are called directly: sent through the application, a
// move or drop reaches only a widget that took the drag's enter, which would
// hide what the handlers themselves refuse.
class DropSourceSection : public MeterSection {
public:
    using MeterSection::MeterSection;
    using MeterSection::dragEnterEvent;
    using MeterSection::dragLeaveEvent;
    using MeterSection::dragMoveEvent;
    using MeterSection::dropEvent;
    // Returned as the drop's origin. Null gives the "no source" case, and a widget outside the
    // strip gives the foreign-program case.
    QObject* source = nullptr;

protected:
    // Replaces the section's own lookup of where a drop came from, so each row can choose the
    // origin the handlers see.
    QObject* dropSource(const QDropEvent*) const override { return source; }
};

// A processor model whose queue hold can be read.
class WatchedModel : public RDQ4SCPDeviceModel {
public:
    using RDQ4SCPDeviceModel::RDQ4SCPDeviceModel;
    bool isHoldingQueue()
    {
        // Takes the model's own mutex before reading holdQueue, so the read cannot race the
        // model's own changes to the flag.
        std::lock_guard<std::mutex> lock(mutex);
        return holdQueue;
    }
};

// Notes, for every change of the column order, whether the processor's queue
// was held at that moment.
class OrderWatch : public IMemAPIValueObserver {
public:
    // Registers on all 32 order instances, so a write to any entry is noted regardless of which
    // slot a move touches.
    OrderWatch(IMemAPI& api, WatchedModel& model)
        : m_api(api)
        , m_model(model)
    {
        for (int x = 0; x < 32; ++x)
            m_api.addObserver(this, SMD_MonProcMtrxOutMeterOrder, x, 0);
    }
    // The watch lives inside the test's block while the parameter API outlives it, so the
    // observers must be removed here; otherwise the API would call back into a destroyed object.
    ~OrderWatch() override
    {
        for (int x = 0; x < 32; ++x)
            m_api.removeObserver(this, SMD_MonProcMtrxOutMeterOrder, x, 0);
    }
    // Ignores which entry changed and appends one flag per notification, so held.size() is the
    // number of order changes and a false entry marks a change made outside the hold.
    void updateValue(int, int, int) override { held << m_model.isHoldingQueue(); }
    QList<bool> held;

private:
    IMemAPI& m_api;
    WatchedModel& m_model;
};

// Wraps the QRgb in a QColor so pixels can be compared with the QColor constants and their red()
// read.
QColor pixel(const QImage& image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

// Counts the paints of the widgets it watches.
class PaintCount : public QObject {
public:
    int paints = 0;
    // Adds one for each Paint event and returns false, so the watched widget still receives and
    // handles every event.
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

class TestMeterSection : public QObject {
    Q_OBJECT

private:
    // A new fake is made for each test run in init(). The section is made only when build() runs,
    // and cleanup() destroys it before the fake so its observer count can be checked.
    std::unique_ptr<FakeMemAPI> m_api;
    std::unique_ptr<DropSourceSection> m_section;

    // A shown strip over the fake, its controls bound.
    void build()
    {
        m_section.reset(new DropSourceSection(nullptr, nullptr, m_api.get()));
        // Binds every control inside the section to the fake. The grabs, clicks and value checks
        // below depend on this binding.
        EditorWindow::setMemAPIRecursive(m_section.get(), m_api.get());
        m_section->show();
        // Waiting for exposure ensures that grabs and window-level mouse events act on a painted,
        // mapped window.
        QVERIFY(QTest::qWaitForWindowExposed(m_section.get(), kTestWait));
    }
    template <typename T>
    T* child(const QString& name) const
    {
        return m_section->findChild<T*>(name);
    }
    // Collects each column's generated name (blank()), which stays as it is when a user label
    // overrides shownText(), as aUserLabelReplacesTheGeneratedName shows.
    QStringList blanks() const
    {
        QStringList out;
        for (int c = 0; c < MeterSection::kChannels; ++c)
            out << m_section->channelLabel(c)->blank();
        return out;
    }
    // Uses isHidden(), the widget's own hide flag, so the result does not depend on whether
    // ancestors are shown.
    QList<int> shownMarkers() const
    {
        QList<int> out;
        for (int c = 0; c < MeterSection::kChannels; ++c)
            if (!m_section->talkbackLabel(c)->isHidden())
                out << c;
        return out;
    }
    QList<int> shownSoloMuteButtons() const
    {
        QList<int> out;
        for (int c = 0; c < MeterSection::kChannels; ++c)
            if (!m_section->soloMuteButton(c)->isHidden())
                out << c;
        return out;
    }
    // The display slot where each of the first `count` columns stands.
    QList<int> columnSlots(int count) const
    {
        QList<int> out;
        for (int c = 0; c < count; ++c) {
            const QPoint at = m_section->channelWidget(c)->pos();
            // A column in slot s sits at (38 + 37·s, 12), so x 149 gives (149 − 38) / 37 = 3. Any
            // other position, including another y or an x off the 37-pixel grid, is reported as
            // -1.
            out << (at.y() == 12 && (at.x() - 38) % 37 == 0 ? (at.x() - 38) / 37 : -1);
        }
        return out;
    }

private slots:
    // Runs before each test function and each data row, so every row starts from the identity
    // order and the item defaults.
    void init()
    {
        m_api.reset(new FakeMemAPI);
        defineStripItems(*m_api);
    }
    void cleanup()
    {
        m_section.reset();
        // Destroying the section must have removed every observer it and its controls registered
        // with the fake.
        QCOMPARE(m_api->registrationCount(), 0);
        m_api.reset();
    }

    // ---- names, markers and SOLO/MUTE buttons by bus layout ------------------------

    void columnsAreNamedAfterTheirBus_data()
    {
        // Format values per cue and studio bus, in bus order; the talkback list holds the channels
        // whose marker should show.
        QTest::addColumn<int>("mainCount");
        QTest::addColumn<QList<int>>("cue");
        QTest::addColumn<QList<int>>("studio");
        QTest::addColumn<QList<int>>("talkback");
        QTest::addColumn<QStringList>("names");

        // Two main columns, then Cue 1 stereo as L and R, Cue 2 mono, and STU 1 stereo. That makes
        // 7 named columns, and the 25 AUX columns bring the total to 32, the same count every row
        // gives.
        QTest::newRow("two main, cue stereo and mono, studio stereo")
            << 2 << QList<int>{2, 1} << QList<int>{2} << QList<int>{3, 30}
            << mainMonitor(2) + QStringList{"Cue 1 - L", "Cue 1 - R", "Cue 2 (Mono)", "STU 1 - L", "STU 1 - R"}
                   + aux(25);
        // Thirty-one main columns leave room for only the left half of Cue 1, and the mono studio
        // bus gets no column at all.
        QTest::newRow("a stereo bus after 31 columns names only the last")
            << 31 << QList<int>{2} << QList<int>{1} << QList<int>{} << mainMonitor(31) + QStringList{"Cue 1 - L"};
        QTest::newRow("no main monitor") << 0 << QList<int>{} << QList<int>{} << QList<int>{0} << aux(32);
        QTest::newRow("one main, studio 3 stereo")
            << 1 << QList<int>{} << QList<int>{0, 0, 2} << QList<int>{}
            << mainMonitor(1) + QStringList{"STU 3 - L", "STU 3 - R"} + aux(29);
        // Cue 1 and STU 1 with format 3 take no column, so Cue 2 stereo follows main directly: 2 +
        // 2 + 28 = 32.
        QTest::newRow("a format of 3 gives no column")
            << 2 << QList<int>{3, 2} << QList<int>{3} << QList<int>{}
            << mainMonitor(2) + QStringList{"Cue 2 - L", "Cue 2 - R"} + aux(28);
        QTest::newRow("all main") << 32 << QList<int>{2} << QList<int>{} << QList<int>{31} << mainMonitor(32);
        // Thirty main plus Cue 1 stereo fill all 32 columns, so Cue 2, Cue 3 and the studio bus
        // are dropped.
        QTest::newRow("buses beyond the last column")
            << 30 << QList<int>{2, 2, 1} << QList<int>{2} << QList<int>{}
            << mainMonitor(30) + QStringList{"Cue 1 - L", "Cue 1 - R"};
    }
    void columnsAreNamedAfterTheirBus()
    {
        QFETCH(int, mainCount);
        QFETCH(QList<int>, cue);
        QFETCH(QList<int>, studio);
        QFETCH(QList<int>, talkback);
        QFETCH(QStringList, names);
        build();
        // Changed after construction: the strip follows each notification.
        m_api->setValue(SMD_MonMtrxMainMonOutFormat, 0, 0, mainCount);
        for (int k = 0; k < cue.size(); ++k)
            m_api->setValue(SMD_MonMtrxCueOutFormat, k, 0, cue[k]);
        for (int k = 0; k < studio.size(); ++k)
            m_api->setValue(SMD_MonMtrxSlsOutFormat, k, 0, studio[k]);
        for (int c : talkback)
            m_api->setValue(SMD_MonProcMtrxOutTbInt, c, 0, 4);

        QCOMPARE(blanks(), names);
        QCOMPARE(shownMarkers(), talkback);
        // SOLO/MUTE buttons show only on the main-monitor columns 0 to mainCount − 1, so none show
        // when mainCount is 0.
        QCOMPARE(shownSoloMuteButtons(), range(0, mainCount));
        for (int c = 0; c < MeterSection::kChannels; ++c)
            QCOMPARE(m_section->channelLabel(c)->shownText(), names[c]);

        // Clearing talkback hides the marker again.
        for (int c : talkback)
            m_api->setValue(SMD_MonProcMtrxOutTbInt, c, 0, 0);
        QCOMPARE(shownMarkers(), QList<int>{});
    }

    void aUserLabelReplacesTheGeneratedName()
    {
        build();
        TextLabelController* label = m_section->channelLabel(1);
        // setString reports success; a non-empty label takes over the shown text of channel 1.
        QVERIFY(m_api->setString(SMD_MonMtrxOutLabel, 1, 0, "Near Field"));
        QCOMPARE(label->shownText(), QStringLiteral("Near Field"));
        // Emptying the label brings the generated name back, so the label must be tracked live,
        // not copied once.
        QVERIFY(m_api->setString(SMD_MonMtrxOutLabel, 1, 0, ""));
        QCOMPARE(label->shownText(), QStringLiteral("Main Monitor 02"));
    }

    void namesAreSetAtConstruction()
    {
        // Values stored before build() must be read during construction, because no notification
        // follows them. One main, one mono cue and 30 AUX make up the names.
        m_api->deviceWrite(SMD_MonMtrxMainMonOutFormat, 0, 0, 1);
        m_api->deviceWrite(SMD_MonMtrxCueOutFormat, 0, 0, 1);
        m_api->deviceWrite(SMD_MonProcMtrxOutTbInt, 5, 0, 1);
        build();
        QCOMPARE(blanks(), mainMonitor(1) + QStringList{"Cue 1 (Mono)"} + aux(30));
        QCOMPARE(shownMarkers(), QList<int>{5});
        QCOMPARE(shownSoloMuteButtons(), QList<int>{0});
    }

    // ---- bus header ------------------------------------------------------------------

    void busHeaderLinesAndCaptions_data()
    {
        QTest::addColumn<int>("mainCount");
        QTest::addColumn<QList<int>>("cue");
        QTest::addColumn<QList<int>>("studio");
        QTest::addColumn<int>("rate");
        // Column ranges (first, last) under a group line, and (first, count)
        // of every caption.
        QTest::addColumn<QList<QPoint>>("lines");
        QTest::addColumn<QList<QPoint>>("captions");
        // Columns from here on carry neither line nor caption.
        QTest::addColumn<int>("headerEnd");

        // Points in lines are (first, last) columns and points in captions are (first, count). In
        // this row Cue 1 (2–3), STU 1 (5–6) and AUX (7–31) get lines, while main (0–1) and mono
        // Cue 2 (4) get only captions.
        QTest::newRow("two main, cue stereo and mono, studio stereo")
            << 2 << QList<int>{2, 1} << QList<int>{2} << 1
            << QList<QPoint>{{2, 3}, {5, 6}, {7, 31}} << QList<QPoint>{{0, 2}, {2, 2}, {4, 1}, {5, 2}, {7, 25}}
            << 32;
        QTest::newRow("main monitor out") << 8 << QList<int>{} << QList<int>{} << 1
                                          << QList<QPoint>{{0, 7}, {8, 31}} << QList<QPoint>{{0, 8}, {8, 24}} << 32;
        // A DevFsInfo value of 4 limits the header to columns 0–15, so AUX gets caption (8, 8) and
        // nothing is drawn from column 16 on.
        QTest::newRow("half rate covers 16 columns")
            << 8 << QList<int>{} << QList<int>{} << 4 << QList<QPoint>{{0, 7}, {8, 15}}
            << QList<QPoint>{{0, 8}, {8, 8}} << 16;
        // Rate value 5 also stops the header at 16. Cue 2 fills columns 14–15, and STU 1, which
        // would start at 16, is left out entirely.
        QTest::newRow("a bus cut at the half-rate edge")
            << 14 << QList<int>{0, 2} << QList<int>{2} << 5 << QList<QPoint>{{0, 13}, {14, 15}}
            << QList<QPoint>{{0, 14}, {14, 2}} << 16;
        QTest::newRow("one AUX column, no line") << 31 << QList<int>{} << QList<int>{} << 1
                                                 << QList<QPoint>{{0, 30}} << QList<QPoint>{{0, 31}, {31, 1}} << 32;
        // Twenty main columns run past the 16-column limit and are still drawn whole, so here the
        // header ends at 20.
        QTest::newRow("main is not cut at half rate")
            << 20 << QList<int>{2} << QList<int>{} << 4 << QList<QPoint>{{0, 19}} << QList<QPoint>{{0, 20}} << 20;
        QTest::newRow("no main monitor") << 0 << QList<int>{} << QList<int>{} << 1 << QList<QPoint>{{0, 31}}
                                         << QList<QPoint>{{0, 32}} << 32;
        // One main column and one mono cue get captions but no line; only the 30 AUX columns from
        // 2 to 31 are underlined.
        QTest::newRow("one main, no line") << 1 << QList<int>{1} << QList<int>{} << 1
                                           << QList<QPoint>{{2, 31}} << QList<QPoint>{{0, 1}, {1, 1}, {2, 30}} << 32;
    }
    void busHeaderLinesAndCaptions()
    {
        QFETCH(int, mainCount);
        QFETCH(QList<int>, cue);
        QFETCH(QList<int>, studio);
        QFETCH(int, rate);
        QFETCH(QList<QPoint>, lines);
        QFETCH(QList<QPoint>, captions);
        QFETCH(int, headerEnd);
        build();
        m_api->setValue(SMD_MonMtrxMainMonOutFormat, 0, 0, mainCount);
        for (int k = 0; k < cue.size(); ++k)
            m_api->setValue(SMD_MonMtrxCueOutFormat, k, 0, cue[k]);
        for (int k = 0; k < studio.size(); ++k)
            m_api->setValue(SMD_MonMtrxSlsOutFormat, k, 0, studio[k]);
        m_api->setValue(SMD_DevFsInfo, 0, 0, rate);

        const QImage image = m_section->grab().toImage();
        const QColor line(61, 61, 61);
        const QColor black(0, 0, 0);
        // The line over column c runs from x = 37c + 42 to 37c + 73, so column 2 spans 116–147.
        // Between neighbouring groups a gap remains, for example 111–115 between columns 1 and 2.
        auto left = [](int column) { return 37 * column + 42; };
        auto right = [](int column) { return 37 * (column + 1) + 36; };
        for (const QPoint& span : lines) {
            QCOMPARE(pixel(image, left(span.x()), 11), line);
            QCOMPARE(pixel(image, right(span.y()), 11), line);
            // The black pixels just outside each span prove the line ends exactly at the expected
            // columns and does not run on.
            QCOMPARE(pixel(image, left(span.x()) - 1, 11), black);
            QCOMPARE(pixel(image, right(span.y()) + 1, 11), black);
        }
        // No line where none belongs.
        for (int x = 40; x < 1230; ++x) {
            if (pixel(image, x, 11) != line)
                continue;
            bool inside = false;
            for (const QPoint& span : lines)
                inside = inside || (x >= left(span.x()) && x <= right(span.y()));
            QVERIFY2(inside, qPrintable(QStringLiteral("a line at x %1").arg(x)));
        }
        // Every caption is written (light text on its black field) over the middle of its group.
        for (const QPoint& group : captions) {
            bool text = false;
            // For the caption (0, 2) the middle is (42 + 110) / 2 = 76, so x 68–84 over rows 1–10
            // must hold a pixel with red above 90. Neither the line grey (61) nor black passes
            // that threshold.
            const int middle = (left(group.x()) + right(group.x() + group.y() - 1)) / 2;
            for (int x = middle - 8; x <= middle + 8; ++x)
                for (int y = 1; y < 11; ++y)
                    text = text || pixel(image, x, y).red() > 90;
            QVERIFY2(text, qPrintable(QStringLiteral("no caption over column %1").arg(group.x())));
        }
        // Beyond the header the strip stays black above the columns.
        for (int x = left(headerEnd); x < 1230; ++x)
            for (int y = 0; y < 12; ++y)
                QCOMPARE(pixel(image, x, y), black);
    }

    // ---- levels on screen --------------------------------------------------------------

    void changedLevelsLeaveTheStripAsFreshlyPainted_data()
    {
        // mainCount −1 means the layout stays the same; any other value is written with the last
        // step so that a header repaint runs alongside the meter repaints.
        QTest::addColumn<QList<QList<int>>>("steps");
        QTest::addColumn<int>("mainCount");
        // Each step gives every meter its level (the list repeats over the
        // meters); after the last, what the window holds is compared with a
        // fresh render of the whole strip.
        QTest::newRow("levels drop") << QList<QList<int>>{{120, 110, 100, 90}, {70, 41, 0, 60}} << -1;
        // Two levels alternate over the meters, and in the second step they fall to 0 and 39.
        QTest::newRow("over, then nothing lit") << QList<QList<int>>{{127, 300}, {0, 39}} << -1;
        QTest::newRow("a falling run")
            << QList<QList<int>>{{127, 126}, {118, 105}, {99, 80}, {60, 44}, {40, 0}} << -1;
        QTest::newRow("levels drop as the bus header changes")
            << QList<QList<int>>{{127, 115, 90}, {60, 0, 100}} << 4;
    }
    void changedLevelsLeaveTheStripAsFreshlyPainted()
    {
        QFETCH(QList<QList<int>>, steps);
        QFETCH(int, mainCount);
        build();
        // count sees paints of every meter bar, while header sees paints of the section itself,
        // where the bus header is drawn.
        PaintCount count, header;
        for (int i = 0; i < MeterSection::kMeters; ++i)
            m_section->meterBar(i)->installEventFilter(&count);
        m_section->installEventFilter(&header);
        for (int s = 0; s < steps.size(); ++s) {
            const QList<int>& levels = steps[s];
            // Paint totals are taken before each step, so the wait below needs a paint that the
            // step caused.
            const int paints = count.paints;
            const int headerPaints = header.paints;
            bool changed = false;
            for (int i = 0; i < MeterSection::kMeters; ++i) {
                MeterBar* bar = m_section->meterBar(i);
                const int level = levels[i % levels.size()];
                // A step is awaited only if some bar's level really changed, because an unchanged
                // step may bring no paint at all and the wait would time out.
                changed = changed || bar->level() != level;
                bar->setLevel(level);
            }
            // The relayout is limited to the final step, and only for rows that give a main count.
            const bool relayout = s == steps.size() - 1 && mainCount >= 0;
            if (relayout)
                m_api->setValue(SMD_MonMtrxMainMonOutFormat, 0, 0, mainCount);
            // QTRY keeps processing events until a bar has repainted, so the window holds the
            // step's result before the next step or the final grab.
            if (changed)
                QTRY_VERIFY_WITH_TIMEOUT(count.paints > paints, kTestWait);
            if (relayout)
                QTRY_VERIFY_WITH_TIMEOUT(header.paints > headerPaints, kTestWait);
        }
        // grabWindow reads what the window currently shows, while grab() below renders the strip
        // anew. Both are converted to RGB32 so their pixels compare directly, and the first
        // mismatch fails with its position and both colours.
        const QImage shown = m_section->windowHandle()->screen()->grabWindow(m_section->winId()).toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        const QImage fresh = m_section->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), fresh.size());
        for (int y = 0; y < fresh.height(); ++y)
            for (int x = 0; x < fresh.width(); ++x)
                if (shown.pixel(x, y) != fresh.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("x %1, y %2: shown %3, fresh %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(pixel(shown, x, y).name(), pixel(fresh, x, y).name())));
    }

    void halfRateHidesTheUpperColumnsOnly()
    {
        m_api->deviceWrite(SMD_MonMtrxMainMonOutFormat, 0, 0, 2);
        build();
        const QStringList names = blanks();
        // Rate value 4 hides channels 16 and up while leaving every generated name unchanged.
        m_api->setValue(SMD_DevFsInfo, 0, 0, 4);
        for (int c = 0; c < MeterSection::kChannels; ++c)
            QCOMPARE(m_section->channelWidget(c)->isHidden(), c >= 16);
        QCOMPARE(blanks(), names);
        // Rate value 3 shows all columns again, so hiding follows each rate change in both
        // directions.
        m_api->setValue(SMD_DevFsInfo, 0, 0, 3);
        for (int c = 0; c < MeterSection::kChannels; ++c)
            QVERIFY(!m_section->channelWidget(c)->isHidden());
    }

    // ---- SOLO/MUTE look and oscillator pictures -----------------------------------------

    void soloMuteLookFollowsTheMode_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("next");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QColor>("highlight");
        const QColor solo(1, 152, 117);
        const QColor mute(229, 185, 6);
        // Mode 0 gives "S"/SOLO in green and mode 1 gives "M"/MUTE in yellow. The last row shows
        // that value 2 keeps the look from before.
        QTest::newRow("solo at start") << 0 << 0 << "S" << "SOLO" << solo;
        QTest::newRow("mute at start") << 1 << 1 << "M" << "MUTE" << mute;
        QTest::newRow("solo to mute") << 0 << 1 << "M" << "MUTE" << mute;
        QTest::newRow("mute to solo") << 1 << 0 << "S" << "SOLO" << solo;
        QTest::newRow("another value keeps the look") << 1 << 2 << "M" << "MUTE" << mute;
    }
    void soloMuteLookFollowsTheMode()
    {
        QFETCH(int, start);
        QFETCH(int, next);
        QFETCH(QString, caption);
        QFETCH(QString, toolTip);
        QFETCH(QColor, highlight);
        m_api->deviceWrite(SMD_MonProcMainMonSoloSwMode, 0, 0, start);
        m_api->deviceWrite(SMD_MonMtrxMainMonOutFormat, 0, 0, 4);
        // Only output 3 (instance 2) is switched on, so its button is the lit one among the four
        // main columns.
        m_api->deviceWrite(SMD_MonProcMainMonSoloSwOn, 2, 0, 1);
        build();
        m_api->setValue(SMD_MonProcMainMonSoloSwMode, 0, 0, next);
        // Every column's button is checked, including those hidden beyond the main monitor, so the
        // look must be applied to all of them.
        for (int c = 0; c < MeterSection::kChannels; ++c) {
            ColorPushButtonController* button = m_section->soloMuteButton(c);
            QCOMPARE(button->text(), caption);
            QCOMPARE(button->toolTip(), toolTip);
            // All three palette groups are checked so the colour stays the same when the window is
            // inactive or the button is disabled.
            for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                QCOMPARE(button->palette().color(group, QPalette::Highlight), highlight);
        }
        // The lit button of output 3 shows the colour.
        const QImage lit = m_section->soloMuteButton(2)->grab().toImage();
        // Pixel (1, 1) of the lit button is filled with the highlight, while an unlit button shows
        // grey 55, 54, 54.
        QCOMPARE(pixel(lit, 1, 1), highlight);
        const QImage unlit = m_section->soloMuteButton(1)->grab().toImage();
        QCOMPARE(pixel(unlit, 1, 1), QColor(55, 54, 54));
    }

    void oscillatorPicturesFollowTheSource_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("next");
        QTest::addColumn<bool>("pink");
        QTest::addColumn<bool>("touched");
        // Sources 0 and 4 show the OSC picture and 5 and 6 show pink noise. touched is true only
        // when the picture kind changes, so 5 to 6 and 0 to 4 leave the pixmaps alone.
        QTest::newRow("0 to 4") << 0 << 4 << false << false;
        QTest::newRow("4 to 5") << 4 << 5 << true << true;
        QTest::newRow("5 to 6") << 5 << 6 << true << false;
        QTest::newRow("6 to 4") << 6 << 4 << false << true;
        QTest::newRow("pink noise from the start") << 6 << 6 << true << false;
    }
    void oscillatorPicturesFollowTheSource()
    {
        QFETCH(int, start);
        QFETCH(int, next);
        QFETCH(bool, pink);
        QFETCH(bool, touched);
        m_api->deviceWrite(SMD_MonProcOscSourceSel, 0, 0, start);
        build();
        // Cache keys are recorded first; an unchanged key later shows the button was not given a
        // new pixmap.
        QList<qint64> before;
        for (int c = 0; c < MeterSection::kChannels; ++c)
            before << m_section->oscillatorButton(c)->pixmaps().cacheKey();
        m_api->setValue(SMD_MonProcOscSourceSel, 0, 0, next);

        QCOMPARE(m_section->showsPinkNoise(), pink);
        const QImage expected =
            QPixmap(pink ? QStringLiteral(":/Editor/Images/btn_PinkNoise.png") : QStringLiteral(":/Editor/Images/btn_OSC.png"))
                .toImage();
        // A missing resource would yield a null image that could equal a null button pixmap, so
        // the expected image must be loaded before the comparison means anything.
        QVERIFY(!expected.isNull());
        for (int c = 0; c < MeterSection::kChannels; ++c) {
            PushButtonController* button = m_section->oscillatorButton(c);
            QCOMPARE(button->pixmaps().toImage(), expected);
            QCOMPARE(button->pixmaps().cacheKey() != before[c], touched);
        }
    }

    void oscillatorButtonsSwitchTheirOutput()
    {
        build();
        // Clicking output 8's button (index 7) sets only its own instance; the neighbour at index
        // 6 stays 0.
        QTest::mouseClick(m_section->oscillatorButton(7), Qt::LeftButton);
        QCOMPARE(m_api->stored(SMD_MonProcMtrxOutOscInt, 7, 0), 1);
        QCOMPARE(m_api->stored(SMD_MonProcMtrxOutOscInt, 6, 0), 0);
    }

    // ---- column order ------------------------------------------------------------------------

    void columnsFollowTheStoredOrder_data()
    {
        QTest::addColumn<int>("mainCount");
        QTest::addColumn<QList<int>>("order");
        // The slot of columns 0..7 afterwards.
        QTest::addColumn<QList<int>>("places");
        // Slot i shows channel order[i], so channel 3 goes to slot 0 and channel 0 to slot 1,
        // giving channels 0–5 the places 1, 3, 4, 0, 5, 2. Channels 6 and 7 lie beyond the six
        // main columns and keep their own slots.
        QTest::newRow("a permutation") << 6 << QList<int>{3, 0, 5, 1, 2, 4} << QList<int>{1, 3, 4, 0, 5, 2, 6, 7};
        QTest::newRow("slots from n on show their own channel")
            << 4 << QList<int>{1, 0, 3, 2, 6, 7, 4, 5} << QList<int>{1, 0, 3, 2, 4, 5, 6, 7};
        // Written one entry at a time, each write re-laying the columns:
        // channel 0, named twice, ends in the later slot; channels 1 and 3,
        // named by none, keep their places; an entry beyond n moves nothing.
        QTest::newRow("an order from outside") << 4 << QList<int>{0, 2, 0, 9} << QList<int>{2, 1, 1, 3, 4, 5, 6, 7};
        // The −1 at slot 0 moves no one there, channel 0 goes to slot 1, and channel 1, named by
        // no entry, stays in slot 1 as well.
        QTest::newRow("a negative entry") << 3 << QList<int>{-1, 0, 2} << QList<int>{1, 1, 2, 3, 4, 5, 6, 7};
    }
    void columnsFollowTheStoredOrder()
    {
        QFETCH(int, mainCount);
        QFETCH(QList<int>, order);
        QFETCH(QList<int>, places);
        m_api->deviceWrite(SMD_MonMtrxMainMonOutFormat, 0, 0, mainCount);
        build();
        // The form's places until the order changes.
        QCOMPARE(columnSlots(8), range(0, 8));
        for (int i = 0; i < order.size(); ++i)
            m_api->setValue(SMD_MonProcMtrxOutMeterOrder, i, 0, order[i]);
        QCOMPARE(columnSlots(8), places);
    }

    // ---- drag source ------------------------------------------------------------------------

    // Offscreen, the platform drag returns at once, as a cancelled drag does;
    // a started drag shows in the focus, which goes to the strip.
    void aDragStartsOnlyFromMainMonitorColumns_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("starts");
        // Channel 10 lies outside the six main-monitor columns, so pressing there must not start a
        // drag.
        QTest::newRow("slot 0") << 0 << true;
        QTest::newRow("slot 3") << 5 << true;
        QTest::newRow("beyond the main monitor") << 10 << false;
    }
    void aDragStartsOnlyFromMainMonitorColumns()
    {
        QFETCH(int, channel);
        QFETCH(bool, starts);
        m_api->deviceWrite(SMD_MonMtrxMainMonOutFormat, 0, 0, 6);
        const QList<int> order{1, 2, 3, 0, 4, 5};
        for (int i = 0; i < order.size(); ++i)
            m_api->deviceWrite(SMD_MonProcMtrxOutMeterOrder, i, 0, order[i]);
        build();
        m_section->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_section.get(), kTestWait));
        QWidget* column = m_section->channelWidget(channel);
        QWindow* window = m_section->windowHandle();
        // (4, 40) inside the column is mapped to section coordinates because the mouse events are
        // sent to the window.
        const QPoint press = column->mapTo(m_section.get(), QPoint(4, 40));

        QTest::mousePress(window, Qt::LeftButton, {}, press);
        // The press gives the column focus, so focus passing to the strip after the move shows
        // whether a drag started.
        QCOMPARE(QApplication::focusWidget(), column);
        // Moving two pixels past startDragDistance is enough to start a drag from a column that
        // allows it.
        QTest::mouseMove(window, press + QPoint(QApplication::startDragDistance() + 2, 0));
        QCOMPARE(m_section->hasFocus(), starts);
        QTest::mouseRelease(window, Qt::LeftButton, {}, press + QPoint(QApplication::startDragDistance() + 2, 0));
        // The column is back and nothing was written.
        QVERIFY(!column->isHidden());
        // A drag that returns at once must not write to the order, and the column hidden during
        // the drag must reappear.
        QCOMPARE(int(m_api->writes().size()), 0);
    }

    void aClickOnSoloMuteUnderATalkbackMarkerReachesTheButton()
    {
        m_api->deviceWrite(SMD_MonMtrxMainMonOutFormat, 0, 0, 2);
        m_api->deviceWrite(SMD_MonProcMtrxOutTbInt, 0, 0, 1);
        build();
        QWidget* marker = m_section->talkbackLabel(0);
        ColorPushButtonController* button = m_section->soloMuteButton(0);
        QVERIFY(!marker->isHidden());
        // A point of the button that the marker covers.
        const QPoint inButton(18, 6);
        // (18, 6) in the button is mapped to section coordinates, and the next check confirms the
        // marker really covers that point.
        const QPoint at = button->mapTo(m_section.get(), inButton);
        QVERIFY(QRect(marker->mapTo(m_section.get(), QPoint(0, 0)), marker->size()).contains(at));

        QWindow* window = m_section->windowHandle();
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        // Two clicks toggle the switch on and off again, proving each click reached the button and
        // not the marker on top of it.
        QCOMPARE(m_api->stored(SMD_MonProcMainMonSoloSwOn, 0, 0), 1);
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        QCOMPARE(m_api->stored(SMD_MonProcMainMonSoloSwOn, 0, 0), 0);
    }

    // ---- drag over the strip and drop ---------------------------------------------------------

    void dropMovesTheDraggedSlot_data()
    {
        QTest::addColumn<int>("mainCount");
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("x");
        // Item 5 during the drag, after the enter (0: unchanged).
        QTest::addColumn<int>("shrinkTo");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("dropIndex");
        QTest::addColumn<QList<int>>("after");

        const QList<int> identity{0, 1, 2, 3, 4, 5};
        // In these rows x 56 still gives index 0 and x 60 gives 1, x 131 gives 3, x 190 gives 4,
        // and x 242 gives 6, one past the last main slot. Moving slot 1 before slot 4 turns {0..5}
        // into {0, 2, 3, 1, 4, 5}.
        QTest::newRow("slot 1 before slot 4") << 6 << identity << slotPayload(1) << "column" << 190 << 0 << true << 4
                                              << QList<int>{0, 2, 3, 1, 4, 5};
        QTest::newRow("slot 4 before slot 1") << 6 << identity << slotPayload(4) << "column" << 60 << 0 << true << 1
                                              << QList<int>{0, 4, 1, 2, 3, 5};
        QTest::newRow("left edge inserts at 0") << 6 << identity << slotPayload(3) << "column" << 0 << 0 << true << 0
                                                << QList<int>{3, 0, 1, 2, 4, 5};
        QTest::newRow("x 56 still inserts at 0") << 6 << identity << slotPayload(3) << "column" << 56 << 0 << true << 0
                                                 << QList<int>{3, 0, 1, 2, 4, 5};
        QTest::newRow("after the last main slot") << 6 << identity << slotPayload(2) << "column" << 242 << 0 << true << 6
                                                  << QList<int>{0, 1, 3, 4, 5, 2};
        // Slot 0 holds channel 2. Removing it leaves {0, 3, 1}, and putting it back before the
        // former slot 3 (channel 1) gives {0, 3, 2, 1}.
        QTest::newRow("a reordered list") << 4 << QList<int>{2, 0, 3, 1} << slotPayload(0) << "column" << 131 << 0 << true
                                          << 3 << QList<int>{0, 3, 2, 1};
        // Dropping before itself or right after itself would leave the order unchanged, so the
        // enter is accepted but no index is shown.
        QTest::newRow("before itself") << 6 << identity << slotPayload(2) << "column" << 99 << 0 << true << -1 << identity;
        QTest::newRow("right after itself") << 6 << identity << slotPayload(2) << "column" << 132 << 0 << true << -1
                                            << identity;
        QTest::newRow("beyond the main monitor") << 6 << identity << slotPayload(2) << "column" << 279 << 0 << true << -1
                                                 << identity;
        // The payload must be exactly four bytes; both 3 and 5 bytes are refused at the enter.
        QTest::newRow("3 bytes") << 6 << identity << QByteArray(3, '\1') << "column" << 190 << 0 << false << -1
                                 << identity;
        QTest::newRow("5 bytes") << 6 << identity << (slotPayload(1) + '\0') << "column" << 190 << 0 << false << -1
                                 << identity;
        QTest::newRow("slot -1") << 6 << identity << slotPayload(-1) << "column" << 190 << 0 << false << -1 << identity;
        QTest::newRow("slot n") << 6 << identity << slotPayload(6) << "column" << 190 << 0 << false << -1 << identity;
        QTest::newRow("slot 31") << 6 << identity << slotPayload(31) << "column" << 60 << 0 << false << -1 << identity;
        QTest::newRow("a slot the main monitor lost before the drag")
            << 3 << QList<int>{0, 1, 2} << slotPayload(4) << "column" << 60 << 0 << false << -1 << QList<int>{0, 1, 2};
        // Shown at enter, stale at the drop.
        QTest::newRow("a slot the main monitor lost during the drag")
            << 6 << identity << slotPayload(4) << "column" << 60 << 3 << true << 1 << identity;
        // The bytes read little-endian give 16777216, which is no slot, so the enter is refused.
        QTest::newRow("big-endian slot") << 6 << identity << QByteArray("\0\0\0\1", 4) << "column" << 190 << 0 << false
                                         << -1 << identity;
        QTest::newRow("another program's drag") << 6 << identity << slotPayload(1) << "foreign" << 190 << 0 << false
                                                << -1 << identity;
        QTest::newRow("no source") << 6 << identity << slotPayload(1) << "none" << 190 << 0 << false << -1 << identity;
    }
    void dropMovesTheDraggedSlot()
    {
        QFETCH(int, mainCount);
        QFETCH(QList<int>, order);
        QFETCH(QByteArray, payload);
        QFETCH(QString, source);
        QFETCH(int, x);
        QFETCH(int, shrinkTo);
        QFETCH(bool, accepted);
        QFETCH(int, dropIndex);
        QFETCH(QList<int>, after);

        // Uses the real parameter API with a recording link, so the test also covers what reaches
        // the processor; setValue reports success.
        RDQ4MemAPI api;
        QVERIFY(api.setValue(SMD_MonMtrxMainMonOutFormat, 0, 0, mainCount));
        for (int i = 0; i < order.size(); ++i)
            QVERIFY(api.setValue(SMD_MonProcMtrxOutMeterOrder, i, 0, order[i]));
        RecordingLink link;
        WatchedModel model(&link);
        // The model is attached after the initial values are set, so those values send no lines
        // and link.lines() stays empty until the drop.
        api.attachDeviceModel(&model);

        // The foreign widget is declared outside the block, so the section may point at it for as
        // long as the section exists.
        QWidget foreign;
        {
            DropSourceSection section(nullptr, nullptr, &api);
            // The channel in slot 1 serves as the column source; each row's order has at least
            // three entries, so value() never falls back to 0.
            section.source = source == QLatin1String("column") ? section.channelWidget(order.value(1, 0))
                             : source == QLatin1String("foreign") ? &foreign
                                                                  : nullptr;
            section.show();
            QVERIFY(QTest::qWaitForWindowExposed(&section, kTestWait));
            // The insertion marker is located by object name, since no accessor for it is used
            // here.
            QWidget* marker = section.findChild<QWidget*>(QStringLiteral("m_pDragIndexBar"));
            QMimeData mime;
            mime.setData(QLatin1String(MeterSection::kChannelOrderMimeType), payload);

            QDragEnterEvent enter(QPoint(x, 60), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
            section.dragEnterEvent(&enter);
            QCOMPARE(enter.isAccepted(), accepted);
            QCOMPARE(section.currentDropIndex(), dropIndex);
            // The marker shows exactly when an insertion index is set. For index 4 it sits at x
            // 185, one pixel left of slot 4's column at 186.
            QCOMPARE(!marker->isHidden(), dropIndex >= 0);
            if (dropIndex >= 0)
                QCOMPARE(marker->geometry(), QRect(37 * dropIndex + 37, 25, 2, 117));

            if (shrinkTo > 0)
                QVERIFY(api.setValue(SMD_MonMtrxMainMonOutFormat, 0, 0, shrinkTo));
            // A drop is taken only if the enter accepted it and the main monitor did not shrink
            // before the drop.
            const bool dropTaken = accepted && shrinkTo == 0;
            // The watch is created after the enter and any shrink, so held records only what the
            // drop itself writes.
            OrderWatch watch(api, model);
            QDropEvent drop(QPointF(x, 60), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
            section.dropEvent(&drop);
            QCOMPARE(drop.isAccepted(), dropTaken);
            // Whether taken or refused, a drop clears the index and hides the marker.
            QCOMPARE(section.currentDropIndex(), -1);
            QVERIFY(marker->isHidden());

            QList<int> stored;
            for (int i = 0; i < order.size(); ++i)
                stored << api.getValue(SMD_MonProcMtrxOutMeterOrder, i, 0);
            QCOMPARE(stored, after);
            // Every write of a move was made while the queue was held, so the
            // processor gets the new order in one flush.
            const bool moved = after != order;
            // Notifications arrive only when the order actually changed, and each must happen
            // while the queue is held; after the drop the hold is released.
            QCOMPARE(!watch.held.isEmpty(), moved);
            QVERIFY(!watch.held.contains(false));
            QVERIFY(!model.isHoldingQueue());
            // Columns of the main monitor follow.
            for (int i = 0; i < after.size(); ++i)
                QCOMPARE(section.channelWidget(after[i])->pos(), QPoint(38 + 37 * i, 12));
        }
        // Held until the batch ended, then one line per changed entry.
        QVERIFY(link.lines().empty());
        // The section is gone and nothing has been sent yet. idle() lets the model flush, and each
        // changed entry must give exactly one order line: moving slot 1 before 4 changes entries
        // 1–3, so three lines.
        model.idle();
        int changed = 0;
        for (int i = 0; i < order.size(); ++i)
            changed += after[i] != order[i] ? 1 : 0;
        // rfind(prefix, 0) == 0 holds only when the line starts with the prefix.
        int orderLines = 0;
        for (const std::string& line : link.lines())
            orderLines += line.rfind("set RDQ4:Current/MonProc/MtrxOut/Meter/Order ", 0) == 0 ? 1 : 0;
        QCOMPARE(orderLines, changed);
        // At scope end the model is destroyed before the API, so it must be detached first.
        api.detachDeviceModel();
    }

    void leavingTheStripHidesTheMarker()
    {
        m_api->deviceWrite(SMD_MonMtrxMainMonOutFormat, 0, 0, 6);
        build();
        m_section->source = m_section->channelWidget(0);
        QWidget* marker = child<QWidget>(QStringLiteral("m_pDragIndexBar"));
        QMimeData mime;
        mime.setData(QLatin1String(MeterSection::kChannelOrderMimeType), slotPayload(0));
        // For slot 0, x 131 gives insertion index 3, a real move, so the marker appears.
        QDragMoveEvent move(QPoint(131, 60), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        m_section->dragMoveEvent(&move);
        QCOMPARE(m_section->currentDropIndex(), 3);
        QVERIFY(!marker->isHidden());
        QDragLeaveEvent leave;
        // Leaving the strip clears the index and hides the marker without any drop.
        m_section->dragLeaveEvent(&leave);
        QCOMPARE(m_section->currentDropIndex(), -1);
        QVERIFY(marker->isHidden());
    }
};

// Creates the application and runs every private slot of TestMeterSection as a test.
QTEST_MAIN(TestMeterSection)
#include "tst_MeterSection.moc"
