// The Speaker Matrix page in a real window over the real parameter API and
// its scene library, with a recording sink in the processor's place: each
// input row binds, lists and greys its cells by channel type, process type,
// filter and cutoff; a user's choice in a row rebinds the row inside the
// choice's own notification and is sent once; the speaker sets are allocated
// within the channel capacity of their group (with and without matrix
// processing, 32 or 16 and 6 channels), a refusal or a cancelled snapshot
// question leaving memory, processor and control as they were; what arrives
// from elsewhere, a worker thread included, only shows, also beyond a list;
// going online locks the allocation panel alone; the sample rate hides rows
// 17 to 32 and shortens the lists.
#include <QMessageBox>
#include <QtTest>

#include <thread>

#include "Controls/AbstractMenuModule.h"
#include "MessageBoxCatcher.h"
#include "SpeakerMatrixSettingsPageFixture.h"

using namespace speakermatrixpage;

namespace {

const QString kExceeded = QStringLiteral("Maximum number of channels exceeded.");
const QString kQuestion = QStringLiteral("This operation will delete snapshots.\nContinue ?");

constexpr int kRow = 5;    // the row of the single-row cases
constexpr int kAnchor = 0; // where a range starts in them

QStringList counts(int last)
{
    QStringList list;
    for (int n = 0; n <= last; ++n)
        list << QString::number(n);
    return list;
}

// Speaker sets: matrix flags and formats of A to D.
using Sets = QList<int>;

} // namespace

class TestSpeakerMatrixSettingsTab : public QObject {
    Q_OBJECT

private:
    Page m;

    void storeSets(int rate, const Sets& process, const Sets& formats)
    {
        m.local(SMD_DevFsInfo, 0, rate);
        // Formats to 0 first, so that no group is over its capacity on the way.
        for (int set = 0; set < 4; ++set)
            m.local(SMD_SpProcFormat, set, 0);
        for (int set = 0; set < 4; ++set)
            m.local(SMD_SpProcProcess, set, process.at(set));
        for (int set = 0; set < 4; ++set)
            m.local(SMD_SpProcFormat, set, formats.at(set));
        for (int set = 0; set < 4; ++set) {
            QCOMPARE(m.stored(SMD_SpProcProcess, set), process.at(set));
            QCOMPARE(m.stored(SMD_SpProcFormat, set), formats.at(set));
        }
        m.sink.clear();
    }

    Sets storedFormats() const
    {
        Sets out;
        for (int set = 0; set < 4; ++set)
            out << m.stored(SMD_SpProcFormat, set);
        return out;
    }
    Sets storedProcess() const
    {
        Sets out;
        for (int set = 0; set < 4; ++set)
            out << m.stored(SMD_SpProcProcess, set);
        return out;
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
        QCoreApplication::processEvents();
        if (QTest::currentTestFailed())
            m.drop();
    }

    // ---- the input rows ----------------------------------------------------------------

    void rowStates_data()
    {
        QTest::addColumn<QList<int>>("values");  // channel type, process type, filter, cutoff, slope
        QTest::addColumn<QList<int>>("anchor");  // the row a range starts on (empty: no range), as values
        QTest::addColumn<int>("column");         // and the column it runs down
        QTest::addColumn<QString>("processType");
        QTest::addColumn<QString>("changeToIIR");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("cutOff");
        QTest::addColumn<QString>("slope");

        const QList<int> none;
        const QString iir = editable(SMD_SpProcMtrxInFilterMethod, kProcessTypes, 0);
        const QString fir = editable(SMD_SpProcMtrxInFilterMethod, kProcessTypes, 1);
        const QString off = QStringLiteral("off -1");
        const QString on = QStringLiteral("on %1").arg(SMD_SpProcMtrxInFilterChangeIIR);
        const int F = SMD_SpProcMtrxInFilterType, FL = SMD_SpProcMtrxInFilterTypeLfe;
        const int C = SMD_SpProcMtrxInFilterLpfFreq;
        const int H = SMD_SpProcMtrxInFilterHpfSlope, L = SMD_SpProcMtrxInFilterLpfSlope;
        const QList<int> monitorHpf{1, 0, 0, 0, 0}, monitorLpf{1, 0, 1, 0, 0}, lfe80{2, 0, 0, 0, 0};

        QTest::newRow("---") << QList<int>{0} << none << 0 << blank() << off << blank() << blank() << blank();
        QTest::newRow("Monitor, IIR, HPF") << QList<int>{1, 0, 0, 0, 1} << none << 0 << iir << off
                                           << editable(F, kMonitorFilters, 0) << fixed("80Hz")
                                           << editable(H, kHpfSlopes, 1);
        QTest::newRow("Monitor, FIR, LPF") << QList<int>{1, 1, 1, 0, 1} << none << 0 << fir << on
                                           << editable(F, kMonitorFilters, 1) << fixed("80Hz")
                                           << editable(L, kLpfSlopes, 1);
        QTest::newRow("Monitor, FIR, THRU") << QList<int>{1, 1, 2} << none << 0 << fir << on
                                            << editable(F, kMonitorFilters, 2) << blank() << blank();
        QTest::newRow("LFE, IIR, LPF 80Hz") << QList<int>{2, 0, 0, 0, 1} << none << 0 << iir << off
                                            << editable(FL, kLfeFilters, 0) << editable(C, kCutOffs, 0)
                                            << editable(L, kLpfSlopes, 1);
        QTest::newRow("LFE, FIR, LPF 120Hz") << QList<int>{2, 1, 0, 1} << none << 0 << fir << on
                                             << editable(FL, kLfeFilters, 0) << editable(C, kCutOffs, 1)
                                             << fixed("48dB/Butt");
        QTest::newRow("LFE, IIR, THRU") << QList<int>{2, 0, 1} << none << 0 << iir << off
                                        << editable(FL, kLfeFilters, 1) << blank() << blank();

        // While a range is held: only the cells of its column that show
        // another item are greyed; fixed cells of the column go dark.
        QTest::newRow("Filter range of an LFE row over a Monitor row")
            << monitorHpf << lfe80 << 3 << iir << off << greyed(F, kMonitorFilters, 0) << fixed("80Hz")
            << editable(H, kHpfSlopes, 0);
        QTest::newRow("Filter range of a Monitor row over an LFE row")
            << lfe80 << monitorHpf << 3 << iir << off << greyed(FL, kLfeFilters, 0) << editable(C, kCutOffs, 0)
            << editable(L, kLpfSlopes, 0);
        QTest::newRow("Filter range of an LFE row over an LFE row")
            << QList<int>{2, 1, 1} << lfe80 << 3 << fir << on << editable(FL, kLfeFilters, 1) << blank() << blank();
        QTest::newRow("Cutoff range over a Monitor row")
            << monitorHpf << lfe80 << 4 << iir << off << editable(F, kMonitorFilters, 0) << darkFixed("80Hz")
            << editable(H, kHpfSlopes, 0);
        QTest::newRow("Slope range over an LFE row at 120Hz")
            << QList<int>{2, 0, 0, 1} << monitorHpf << 5 << iir << off << editable(FL, kLfeFilters, 0)
            << editable(C, kCutOffs, 1) << darkFixed("48dB/Butt");
        QTest::newRow("Slope range of an HPF row over an LPF row")
            << monitorLpf << monitorHpf << 5 << iir << off << editable(F, kMonitorFilters, 1) << fixed("80Hz")
            << greyed(L, kLpfSlopes, 0);
        QTest::newRow("Slope range of an LPF row over an LFE row")
            << lfe80 << monitorLpf << 5 << iir << off << editable(FL, kLfeFilters, 0) << editable(C, kCutOffs, 0)
            << editable(L, kLpfSlopes, 0);
        QTest::newRow("Process Type range greys nothing")
            << monitorHpf << lfe80 << 2 << iir << off << editable(F, kMonitorFilters, 0) << fixed("80Hz")
            << editable(H, kHpfSlopes, 0);
        QTest::newRow("CH Type range greys nothing")
            << lfe80 << monitorHpf << 1 << iir << off << editable(FL, kLfeFilters, 0) << editable(C, kCutOffs, 0)
            << editable(L, kLpfSlopes, 0);
    }
    void rowStates()
    {
        QFETCH(QList<int>, values);
        QFETCH(QList<int>, anchor);
        QFETCH(int, column);
        QFETCH(QString, processType);
        QFETCH(QString, changeToIIR);
        QFETCH(QString, filter);
        QFETCH(QString, cutOff);
        QFETCH(QString, slope);
        m.use();
        while (values.size() < 5)
            values << 0;
        m.storeRow(kRow, values[0], values[1], values[2], values[3], values[4]);
        if (!anchor.isEmpty()) {
            m.storeRow(kAnchor, anchor[0], anchor[1], anchor[2], anchor[3], anchor[4]);
            m.press(m.columnCell(column, kAnchor));
            QCOMPARE(m.page->multiSelectColumn(), column);
        }
        QCOMPARE(describe(m.processType(kRow)), processType);
        QCOMPARE(m.describeChangeToIIR(kRow), changeToIIR);
        QCOMPARE(describe(m.filter(kRow)), filter);
        QCOMPARE(describe(m.cutOff(kRow)), cutOff);
        QCOMPARE(describe(m.slope(kRow)), slope);
        if (!anchor.isEmpty()) {
            // The anchor itself takes part.
            QVERIFY(describe(m.columnCell(column, kAnchor)).startsWith(QLatin1String("editable")));
            // Released where it started: no menu, and every cell as without a range.
            m.release(m.columnCell(column, kAnchor));
            QVERIFY(m.idle());
            auto normal = [](QString text) {
                if (text.startsWith(QLatin1String("greyed")))
                    return text.replace(0, 6, QStringLiteral("editable"));
                if (text.startsWith(QLatin1String("fixed, dark")))
                    return text.replace(0, 11, QStringLiteral("fixed"));
                return text;
            };
            QCOMPARE(describe(m.filter(kRow)), normal(filter));
            QCOMPARE(describe(m.cutOff(kRow)), normal(cutOff));
            QCOMPARE(describe(m.slope(kRow)), normal(slope));
            QVERIFY(m.noCellGreyed());
        }
        QCOMPARE(m.sent(), QStringList());
    }

    // The static reset of a grid cell.
    void clearPullDown_data()
    {
        QTest::addColumn<bool>("normalLook");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("state");
        QTest::newRow("normal, enabled") << true << true << QStringLiteral("odd (enabled 1, normal 1, dark 0)");
        QTest::newRow("normal, disabled") << true << false << fixed("---");
        QTest::newRow("dark, enabled asked") << false << true << blank();
        QTest::newRow("dark, disabled") << false << false << blank();
    }
    void clearPullDown()
    {
        QFETCH(bool, normalLook);
        QFETCH(bool, enabled);
        QFETCH(QString, state);
        m.use();
        m.storeRow(kRow, 1, 0, 0, 0, 2);
        PullDownButtonController* slope = m.slope(kRow);
        QCOMPARE(slope->address(), int(SMD_SpProcMtrxInFilterHpfSlope));
        SpeakerMatrixSettingsTab::clearPullDown(slope, normalLook, enabled);
        QCOMPARE(describe(slope), state.startsWith(QLatin1String("odd"))
                                      ? cellText(state, -1, {QStringLiteral("---")}, QStringLiteral("---"))
                                      : state);
        QCOMPARE(slope->palette().color(QPalette::Disabled, QPalette::Button),
                 normalLook ? QColor(0x66, 0x66, 0x66) : QColor(0, 0, 0));
        // Unbound means unobserved: the item changes, the cell does not.
        m.local(SMD_SpProcMtrxInFilterHpfSlope, kRow, 0);
        QCOMPARE(slope->text(), QStringLiteral("---"));
        QCOMPARE(m.sent(), QStringList());
    }

    // The user's choices in one row, each through the cell's own menu: each
    // is written and sent once, and the row rebinds inside the notification
    // of the very cell that was chosen (under AddressSanitizer too).
    void choicesRebindTheRow()
    {
        m.use();
        const int r = 9;
        const QString typeItem = QString::number(SMD_SpProcMtrxInType);
        Page::pick(m.channelType(r), QStringLiteral("Monitor"));
        QCOMPARE(m.sent(), QStringList{QStringLiteral("%1@%2=1").arg(typeItem).arg(r)});
        QCOMPARE(describe(m.filter(r)), editable(SMD_SpProcMtrxInFilterType, kMonitorFilters, 2));
        QCOMPARE(describe(m.cutOff(r)), blank());

        struct Step {
            PullDownButtonController* (Page::*cell)(int) const;
            const char* entry;
            int item, value;
        };
        const Step steps[] = {
            {&Page::filter, "HPF", SMD_SpProcMtrxInFilterType, 0},
            {&Page::slope, "24dB/Link", SMD_SpProcMtrxInFilterHpfSlope, 3},
            {&Page::filter, "LPF", SMD_SpProcMtrxInFilterType, 1},
            {&Page::slope, "24dB/Link", SMD_SpProcMtrxInFilterLpfSlope, 1},
            {&Page::processType, "FIR", SMD_SpProcMtrxInFilterMethod, 1},
        };
        for (const Step& step : steps) {
            m.sink.clear();
            Page::pick((m.*step.cell)(r), QLatin1String(step.entry));
            QCOMPARE(m.stored(step.item, r), step.value);
            QCOMPARE(m.sent(), QStringList{QStringLiteral("%1@%2=%3").arg(step.item).arg(r).arg(step.value)});
        }
        QCOMPARE(describe(m.cutOff(r)), fixed("80Hz"));
        QCOMPARE(describe(m.slope(r)), editable(SMD_SpProcMtrxInFilterLpfSlope, kLpfSlopes, 1));

        // Under FIR the change to IIR is in use and writes its item.
        QCOMPARE(m.describeChangeToIIR(r), QStringLiteral("on %1").arg(SMD_SpProcMtrxInFilterChangeIIR));
        m.sink.clear();
        QTest::mouseClick(m.changeToIIR(r), Qt::LeftButton);
        QCOMPARE(m.stored(SMD_SpProcMtrxInFilterChangeIIR, r), 1);
        QCOMPARE(m.sent(), QStringList{QStringLiteral("%1@%2=1").arg(SMD_SpProcMtrxInFilterChangeIIR).arg(r)});
        QCOMPARE(m.describeChangeToIIR(r), QStringLiteral("on %1 checked").arg(SMD_SpProcMtrxInFilterChangeIIR));
        // Back to IIR: the memory resets it, the box goes out of use.
        Page::pick(m.processType(r), QStringLiteral("IIR"));
        QCOMPARE(m.stored(SMD_SpProcMtrxInFilterChangeIIR, r), 0);
        QCOMPARE(m.describeChangeToIIR(r), QStringLiteral("off -1"));

        // LFE: its own filter item, and a cutoff that decides the slope.
        Page::pick(m.channelType(r), QStringLiteral("LFE"));
        QCOMPARE(describe(m.filter(r)), editable(SMD_SpProcMtrxInFilterTypeLfe, kLfeFilters, 1));
        Page::pick(m.filter(r), QStringLiteral("LPF"));
        QCOMPARE(describe(m.cutOff(r)), editable(SMD_SpProcMtrxInFilterLpfFreq, kCutOffs, 0));
        Page::pick(m.cutOff(r), QStringLiteral("120Hz"));
        QCOMPARE(m.stored(SMD_SpProcMtrxInFilterLpfFreq, r), 1);
        QCOMPARE(describe(m.slope(r)), fixed("48dB/Butt"));
        m.sink.clear();
        Page::pick(m.channelType(r), QStringLiteral("---"));
        QCOMPARE(m.sent(), QStringList{QStringLiteral("%1@%2=0").arg(typeItem).arg(r)});
        for (auto cell : {&Page::processType, &Page::filter, &Page::cutOff, &Page::slope})
            QCOMPARE(describe((m.*cell)(r)), blank());
        QCOMPARE(m.describeChangeToIIR(r), QStringLiteral("off -1"));
        // The rows around it never moved.
        for (int other : {r - 1, r + 1})
            QCOMPARE(describe(m.filter(other)), blank());
    }

    // A channel type beyond the three leaves the row as it was; notifications
    // for rows or sets the page does not have change nothing.
    void outOfRangeNotifications()
    {
        m.use();
        m.storeRow(kRow, 1, 0, 0, 0, 1);
        const QString before = describe(m.slope(kRow));
        // A type the memory cannot hold arrives as a notification only.
        m.page->updateValue(SMD_SpProcMtrxInType, 32, 0);
        m.page->updateValue(SMD_SpProcMtrxInType, -1, 0);
        m.page->updateValue(SMD_SpProcFormat, 4, 0);
        m.page->updateValue(SMD_SpProcProcess, 4, 0);
        m.page->updateValue(SMD_SpProcMtrxInInPatch, 32, 0);
        QCOMPARE(describe(m.slope(kRow)), before);
        QCOMPARE(m.sent(), QStringList());
    }

    // The Source cells name the patched source, also when the patch changes
    // on a worker thread.
    void sources()
    {
        m.use();
        for (int row : {0, 31})
            QCOMPARE(m.source(row)->string(),
                     AbstractMenuModule::patchSourceText(row, SMD_SpProcMtrxInInPatch, m.api.get(), 0));
        std::thread worker([this] {
            m.api->setValueLocal(SMD_SpProcMtrxInInPatch, 3, 0, 1);
            m.api->setValueLocal(SMD_SpProcMtrxInInPatch, 30, 0, 40);
        });
        worker.join();
        const QString third = AbstractMenuModule::patchSourceText(3, SMD_SpProcMtrxInInPatch, m.api.get(), 0);
        const QString thirtyFirst = AbstractMenuModule::patchSourceText(30, SMD_SpProcMtrxInInPatch, m.api.get(), 0);
        QVERIFY(third != QLatin1String("---"));
        QVERIFY(thirtyFirst != QLatin1String("---"));
        QTRY_COMPARE_WITH_TIMEOUT(m.source(30)->string(), thirtyFirst, 30000);
        QCOMPARE(m.source(3)->string(), third);
        QCOMPARE(m.sent(), QStringList());
    }

    // ---- the speaker allocation --------------------------------------------------------

    void capacity_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<Sets>("process");
        QTest::addColumn<Sets>("formats");
        QTest::addColumn<int>("set");
        QTest::addColumn<bool>("matrixSwitch"); // the user flips the set's Matrix box, else picks a format
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("written");

        const Sets AB{1, 1, 0, 0};
        QTest::newRow("48k, matrix: 16 + 16 at 32") << 1 << AB << Sets{16, 15, 0, 0} << 1 << false << 16 << true;
        QTest::newRow("48k, matrix: 16 + 17 above") << 1 << AB << Sets{16, 16, 0, 0} << 1 << false << 17 << false;
        QTest::newRow("48k, matrix: the other group does not count")
            << 1 << AB << Sets{16, 10, 6, 0} << 1 << false << 16 << true;
        QTest::newRow("192k, matrix: 8 + 8 at 16") << 5 << AB << Sets{8, 2, 0, 0} << 1 << false << 8 << true;
        QTest::newRow("192k, matrix: 8 + 9 above") << 5 << AB << Sets{8, 2, 0, 0} << 1 << false << 9 << false;
        QTest::newRow("176.4k, matrix: 8 + 9 above") << 4 << AB << Sets{8, 2, 0, 0} << 1 << false << 9 << false;
        QTest::newRow("no matrix: 2 + 4 at 6") << 1 << Sets{0, 0, 1, 1} << Sets{2, 0, 0, 0} << 1 << false << 4
                                               << true;
        QTest::newRow("no matrix: 3 + 4 above") << 1 << Sets{0, 0, 1, 1} << Sets{2, 4, 0, 0} << 0 << false << 3
                                                << false;
        QTest::newRow("no matrix at 192k: still 6") << 5 << Sets{0, 0, 1, 1} << Sets{2, 3, 0, 0} << 0 << false << 3
                                                    << true;
        // Over capacity already (a file or the processor put it there).
        QTest::newRow("over, decrease still over") << 1 << Sets{0, 0, 1, 1} << Sets{5, 4, 0, 0} << 1 << false << 2
                                                   << false;
        QTest::newRow("over, decrease to the capacity") << 1 << Sets{0, 0, 1, 1} << Sets{5, 4, 0, 0} << 1 << false
                                                        << 1 << true;
        QTest::newRow("over, 0 is never tested") << 1 << Sets{0, 0, 1, 1} << Sets{5, 4, 0, 0} << 0 << false << 0
                                                 << true;
        QTest::newRow("192k over, decrease still over") << 5 << AB << Sets{10, 10, 0, 0} << 1 << false << 9 << false;
        QTest::newRow("192k over, decrease to 16") << 5 << AB << Sets{10, 10, 0, 0} << 1 << false << 6 << true;

        // The Matrix box: the set counts in the group it joins.
        QTest::newRow("matrix on, 4 joins 28") << 1 << Sets{1, 1, 0, 0} << Sets{14, 14, 4, 0} << 2 << true << 0
                                               << true;
        QTest::newRow("matrix on, 4 joins 30") << 1 << Sets{1, 1, 0, 0} << Sets{15, 15, 4, 0} << 2 << true << 0
                                               << false;
        QTest::newRow("192k matrix on, 4 joins 12") << 5 << Sets{1, 1, 0, 0} << Sets{6, 6, 4, 0} << 2 << true << 0
                                                    << true;
        QTest::newRow("192k matrix on, 4 joins 13") << 5 << Sets{1, 1, 0, 0} << Sets{7, 6, 4, 0} << 2 << true << 0
                                                    << false;
        QTest::newRow("matrix off, 8 alone") << 1 << Sets{1, 1, 1, 1} << Sets{8, 0, 0, 0} << 0 << true << 0 << false;
        QTest::newRow("matrix off, 2 joins 4") << 1 << Sets{1, 0, 1, 1} << Sets{2, 4, 0, 0} << 0 << true << 0
                                               << true;
        QTest::newRow("matrix off, 2 joins 5") << 1 << Sets{1, 0, 0, 1} << Sets{2, 3, 2, 0} << 0 << true << 0
                                               << false;
        QTest::newRow("matrix off, 0 channels joins a full group")
            << 1 << Sets{1, 0, 0, 1} << Sets{0, 3, 3, 0} << 0 << true << 0 << true;
    }
    void capacity()
    {
        QFETCH(int, rate);
        QFETCH(Sets, process);
        QFETCH(Sets, formats);
        QFETCH(int, set);
        QFETCH(bool, matrixSwitch);
        QFETCH(int, format);
        QFETCH(bool, written);
        m.use();
        storeSets(rate, process, formats);
        const int old = matrixSwitch ? process.at(set) : formats.at(set);
        const int value = matrixSwitch ? 1 - old : format;
        const int item = matrixSwitch ? SMD_SpProcProcess : SMD_SpProcFormat;

        MessageBoxCatcher boxes(QMessageBox::Ok);
        if (matrixSwitch) {
            QCOMPARE(m.matrix(set)->isChecked(), old != 0);
            QTest::mouseClick(m.matrix(set), Qt::LeftButton);
        } else {
            QCOMPARE(m.format(set)->value(), old);
            Page::pick(m.format(set), QString::number(value));
        }
        QCoreApplication::processEvents();

        QCOMPARE(m.stored(item, set), written ? value : old);
        QCOMPARE(m.sink.count(item, set), written ? 1 : 0);
        QCOMPARE(boxes.texts, written ? QStringList() : QStringList{kExceeded});
        if (!written) {
            QCOMPARE(boxes.titles, QStringList{QString()});
            QCOMPARE(boxes.icons, QList<QMessageBox::Icon>{QMessageBox::Critical});
            QCOMPARE(m.sent(), QStringList());
        }
        // The controls show the memory: the box, the format and its list.
        for (int s = 0; s < 4; ++s) {
            const int p = m.stored(SMD_SpProcProcess, s);
            QCOMPARE(m.matrix(s)->isChecked(), p != 0);
            QCOMPARE(m.matrix(s)->value(), p);
            QCOMPARE(m.format(s)->textList(), counts(p == 0 ? 6 : rate > 3 ? 16 : 32));
            QCOMPARE(m.format(s)->value(), m.stored(SMD_SpProcFormat, s));
        }
    }

    // The snapshot question before a format or a Matrix switch is written.
    void snapshotQuestion_data()
    {
        QTest::addColumn<bool>("matrixSwitch");
        QTest::addColumn<int>("snapshotsStored");
        QTest::addColumn<bool>("ok");
        for (bool matrixSwitch : {false, true}) {
            const char* what = matrixSwitch ? "matrix" : "format";
            QTest::addRow("%s, no snapshot: no question", what) << matrixSwitch << 0 << true;
            QTest::addRow("%s, OK", what) << matrixSwitch << 2 << true;
            QTest::addRow("%s, Cancel", what) << matrixSwitch << 2 << false;
        }
        // Choosing 0 skips the capacity test, not the question.
        QTest::newRow("format 0, Cancel") << false << 1 << false;
    }
    void snapshotQuestion()
    {
        QFETCH(bool, matrixSwitch);
        QFETCH(int, snapshotsStored);
        QFETCH(bool, ok);
        m.use();
        storeSets(1, Sets{1, 1, 0, 0}, Sets{2, 2, 0, 0});
        SceneManager* scenes = m.api->getSceneManager();
        QVERIFY(scenes->storeScene(0));
        QVERIFY(scenes->copyScene(0));
        for (int slot = 0; slot < snapshotsStored; ++slot)
            QVERIFY(m.snapshots()->storeSnapshot(slot * 3));
        QCOMPARE(m.snapshotCount(), snapshotsStored);
        m.sink.clear();
        const bool zero = QByteArray(QTest::currentDataTag()).startsWith("format 0");

        MessageBoxCatcher boxes(ok ? QMessageBox::Ok : QMessageBox::Cancel);
        bool cancelIsDefault = false;
        boxes.onBox = [&](QMessageBox* box) {
            cancelIsDefault = box->defaultButton() == box->button(QMessageBox::Cancel)
                              && box->standardButtons() == (QMessageBox::Ok | QMessageBox::Cancel);
            return true;
        };
        const int item = matrixSwitch ? SMD_SpProcProcess : SMD_SpProcFormat;
        const int old = m.stored(item, 1);
        const int value = matrixSwitch ? 0 : zero ? 0 : 6;
        if (matrixSwitch)
            QTest::mouseClick(m.matrix(1), Qt::LeftButton);
        else
            Page::pick(m.format(1), QString::number(value));
        QCoreApplication::processEvents();

        QCOMPARE(boxes.texts, snapshotsStored == 0 ? QStringList() : QStringList{kQuestion});
        if (snapshotsStored != 0) {
            QCOMPARE(boxes.titles, QStringList{QString()});
            QVERIFY(cancelIsDefault);
        }
        QCOMPARE(m.stored(item, 1), ok ? value : old);
        QCOMPARE(m.sink.count(item, 1), ok ? 1 : 0);
        QCOMPARE(m.snapshotCount(), ok ? 0 : snapshotsStored);
        QCOMPARE(scenes->hasCopiedScene(), !ok);
        if (matrixSwitch)
            QCOMPARE(m.matrix(1)->isChecked(), m.stored(SMD_SpProcProcess, 1) != 0);
        else
            QCOMPARE(m.format(1)->value(), m.stored(SMD_SpProcFormat, 1));
    }

    // Choosing what is stored already asks nothing and writes nothing.
    void sameFormatDoesNothing()
    {
        m.use();
        storeSets(1, Sets{1, 0, 0, 0}, Sets{4, 2, 0, 0});
        QVERIFY(m.snapshots()->storeSnapshot(0));
        m.sink.clear();
        MessageBoxCatcher boxes(QMessageBox::Ok);
        Page::pick(m.format(0), QStringLiteral("4"));
        QCoreApplication::processEvents();
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(m.sent(), QStringList());
        QCOMPARE(m.snapshotCount(), 1);
    }

    // Values from a worker thread reach the controls on the GUI thread, a
    // format beyond its set's list shown as the list's last entry; nothing
    // is asked, refused or written back, and the memory keeps what it got.
    void workerThreadChangesOnlyShow()
    {
        m.use();
        storeSets(1, Sets{0, 1, 1, 1}, Sets{0, 0, 0, 0});
        MessageBoxCatcher boxes(QMessageBox::Ok);
        bool ok = true;
        std::thread worker([&] {
            ok = m.api->setValueLocal(SMD_SpProcFormat, 0, 0, 20) && ok; // no matrix: list 0..6
            ok = m.api->setValueLocal(SMD_SpProcFormat, 1, 0, 30) && ok;
            ok = m.api->setValueLocal(SMD_SpProcFormat, 2, 0, 30) && ok; // 60 > 32
            ok = m.api->setValueLocal(SMD_SpProcProcess, 3, 0, 0) && ok;
        });
        worker.join();
        QVERIFY(ok);
        QTRY_VERIFY_WITH_TIMEOUT(!m.matrix(3)->isChecked(), 30000);
        QCOMPARE(m.format(0)->text(), QStringLiteral("6"));
        QCOMPARE(m.format(1)->text(), QStringLiteral("30"));
        QCOMPARE(m.format(2)->text(), QStringLiteral("30"));
        QCOMPARE(m.format(3)->textList(), counts(6));
        QCoreApplication::processEvents();
        QCOMPARE(storedFormats(), (Sets{20, 30, 30, 0}));
        QCOMPARE(storedProcess(), (Sets{0, 1, 1, 0}));
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(m.sent(), QStringList());

        // Set A joins the matrix group from the processor: its list grows and
        // shows the stored format in full.
        std::thread again([this] { m.api->setValueLocal(SMD_SpProcProcess, 0, 0, 1); });
        again.join();
        QTRY_VERIFY_WITH_TIMEOUT(m.matrix(0)->isChecked(), 30000);
        QCOMPARE(m.format(0)->textList(), counts(32));
        QCOMPARE(m.format(0)->text(), QStringLiteral("20"));
        QCoreApplication::processEvents();
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(m.sent(), QStringList());
        QCOMPARE(m.stored(SMD_SpProcFormat, 0), 20);
    }

    // A pick on a format shown clamped, refused: put back to the clamped
    // look, still not written, and the refusal shown once (the clamp of the
    // put-back is no new pick).
    void putBackBeyondTheList()
    {
        m.use();
        storeSets(1, Sets{0, 0, 1, 1}, Sets{0, 2, 0, 0});
        m.local(SMD_SpProcFormat, 0, 9);
        QCOMPARE(m.format(0)->text(), QStringLiteral("6"));
        m.sink.clear();
        MessageBoxCatcher boxes(QMessageBox::Ok);
        Page::pick(m.format(0), QStringLiteral("5"));
        QCoreApplication::processEvents();
        QCOMPARE(boxes.texts, QStringList{kExceeded});
        QCOMPARE(m.format(0)->text(), QStringLiteral("6"));
        QCOMPARE(m.stored(SMD_SpProcFormat, 0), 9);
        QCOMPARE(m.sent(), QStringList());
    }

    // ---- sample rate and online ----------------------------------------------------------

    void sampleRate_data()
    {
        QTest::addColumn<int>("rate");
        for (int rate = 0; rate <= 5; ++rate)
            QTest::addRow("rate %d", rate) << rate;
    }
    void sampleRate()
    {
        QFETCH(int, rate);
        m.use();
        storeSets(rate > 3 ? 1 : 4, Sets{1, 0, 1, 0}, Sets{4, 2, 0, 0});
        m.local(SMD_DevFsInfo, 0, rate);
        const bool full = rate <= 3;
        QCOMPARE(m.child(QStringLiteral("m_pSpeakerMatrix17To32"))->isVisible(), full);
        QCOMPARE(m.channelType(16)->isVisible(), full);
        QVERIFY(m.channelType(15)->isVisible());
        QCOMPARE(m.format(0)->textList(), counts(full ? 32 : 16));
        QCOMPARE(m.format(2)->textList(), counts(full ? 32 : 16));
        QCOMPARE(m.format(1)->textList(), counts(6));
        QCOMPARE(m.format(0)->text(), QStringLiteral("4"));
        QCOMPARE(m.sent(), QStringList());
    }

    // Online, only the allocation panel is locked; the rows stay editable.
    void onlineLocksTheAllocation_data()
    {
        QTest::addColumn<bool>("linkLost");
        QTest::newRow("going offline") << false;
        QTest::newRow("link lost") << true;
    }
    void onlineLocksTheAllocation()
    {
        QFETCH(bool, linkLost);
        m.use();
        m.storeRow(kRow, 1, 0, 0, 0, 0);
        QWidget* panel = m.child(QStringLiteral("m_pSpeakerAllocation"));
        m.window->setOnline(true);
        QVERIFY(!panel->isEnabled());
        for (int set = 0; set < 4; ++set) {
            QVERIFY(!m.format(set)->isEnabled());
            QVERIFY(!m.matrix(set)->isEnabled());
        }
        QVERIFY(m.page->isEnabled());
        QVERIFY(m.channelType(kRow)->isEnabled());
        QVERIFY(m.filter(kRow)->isEnabled());
        QVERIFY(m.slope(kRow)->isEnabled());
        // And they still write.
        Page::pick(m.filter(kRow), QStringLiteral("LPF"));
        QCOMPARE(m.stored(SMD_SpProcMtrxInFilterType, kRow), 1);
        if (linkLost) {
            MessageBoxCatcher boxes(QMessageBox::Ok);
            m.window->setOnline(false);
            QTRY_COMPARE_WITH_TIMEOUT(boxes.texts.size(), 1, 30000);
        } else {
            m.window->goOffline();
        }
        QVERIFY(panel->isEnabled());
        for (int set = 0; set < 4; ++set)
            QVERIFY(m.format(set)->isEnabled());
    }
};

QTEST_MAIN(TestSpeakerMatrixSettingsTab)
#include "tst_SpeakerMatrixSettingsTab.moc"
