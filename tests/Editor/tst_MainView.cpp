// The main view in the main window over the real parameter API, with a
// processor model attached over a link that records the lines it is given
// and meter frames handed to the model as the processor would send them:
// which meter requests go out as the view is shown or hidden and the editor
// goes online or offline, the 8 s renewal, the fan-out to the strips and to
// the selected-channel tab (changed values only, defaults for short vectors,
// the gain reduction gated by the selected channel's compressor), strip
// selection, frames parsed on a worker thread, and the sections' places.
#include <QtTest>

#include <memory>
#include <thread>

#include "AttachedProcessor.h"
#include "Controls/MeterBar.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/ItemPathTable.h"
#include "TestWaits.h"
#include "Views/CenterSection.h"
#include "Views/ChannelSection.h"
#include "Views/ChannelStrip.h"
#include "Views/CustomSection.h"
#include "Views/GainReductionBar.h"
#include "Views/MainView.h"

Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

using namespace RDQ4Protocol;

std::string frame(const char* path, const char* word, const QVector<int>& codes)
{
    std::string line = std::string("NOTIFY mtr ") + path + " " + word;
    for (int code : codes)
        line += " " + QString::number(code, 16).toStdString();
    return line;
}
std::string levels(const QVector<int>& codes) { return frame(ChannelMeterPath, Level, codes); }
std::string reductions(const QVector<int>& codes) { return frame(GRMeterPath, GainReduction, codes); }
std::string outputs(const QVector<int>& codes) { return frame(CompOutMeterPath, Level, codes); }

const std::string kStartChannel = "mtrstart RDQ4:Current/ChProcIn/ChMeter 30";
const std::string kStartGR = "mtrstart RDQ4:Current/ChProcIn/GRMeter 30";
const std::string kStartCompOut = "mtrstart RDQ4:Current/ChProcIn/CompOutMeter 30";
const std::string kStopChannel = "mtrstop RDQ4:Current/ChProcIn/ChMeter";
const std::string kStopGR = "mtrstop RDQ4:Current/ChProcIn/GRMeter";
const std::string kStopCompOut = "mtrstop RDQ4:Current/ChProcIn/CompOutMeter";

struct TabMeters {
    int level, reduction, output;
    bool operator==(const TabMeters& o) const
    {
        return level == o.level && reduction == o.reduction && output == o.output;
    }
};

} // namespace

namespace QTest {
template <>
char* toString(const TabMeters& m)
{
    return qstrdup(QStringLiteral("{level %1, reduction %2, output %3}").arg(m.level).arg(m.reduction).arg(m.output).toUtf8());
}
} // namespace QTest

class TestMainView : public QObject {
    Q_OBJECT

private:
    EditorTestEnvironment m_env;
    std::unique_ptr<RDQ4MemAPI> m_api;
    std::unique_ptr<AttachedProcessor> m_processor;
    std::unique_ptr<EditorWindow> m_window;
    int m_builtCompressors[8] = {};

    MainView* view() const { return m_window->mainView(); }
    RecordingLink& link() const { return m_processor->link; }
    void receive(const std::string& line) { m_processor->model.receiveLine(line); }

    // The channel meter lines sent from `from` on.
    std::vector<std::string> meterLines(std::size_t from = 0) const
    {
        std::vector<std::string> out;
        const std::vector<std::string> lines = link().lines();
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].find("RDQ4:Current/ChProcIn/") != std::string::npos && lines[i].rfind("mtr", 0) == 0)
                out.push_back(lines[i]);
        return out;
    }
    void setShown(bool shown)
    {
        if (shown)
            m_window->selectMainView();
        else
            m_window->selectMonitorMatrixView();
        QCOMPARE(view()->isVisible(), shown);
    }
    void setOnline(bool online)
    {
        if (online)
            m_window->setOnline(true);
        else
            m_window->goOffline();
        QCOMPARE(m_window->isOnline(), online);
    }
    QVector<int> strips() const
    {
        QVector<int> out;
        for (int i = 0; i < 8; ++i)
            out << view()->channelSection()->strip(i)->meterBar()->level();
        return out;
    }
    // The selected-channel tab's channel level, gain reduction and compressor output.
    TabMeters tab() const
    {
        TabMeters m{-1, -1, -1};
        for (MeterBar* bar : view()->centerSection()->findChildren<MeterBar*>()) {
            if (bar->x() == 480)
                m.level = bar->level();
            else if (bar->x() == 195)
                m.output = bar->level();
        }
        if (auto* gr = view()->centerSection()->findChild<GainReductionBar*>())
            m.reduction = gr->level();
        return m;
    }
    // Streams flowing with distinct codes per channel, channel 1's compressor on.
    void stream()
    {
        QVERIFY(m_api->setValue(SMD_ChProcInCompOn, 1, 0, 1));
        receive(levels({10, 11, 12, 13, 14, 15, 16, 17}));
        receive(reductions({100, 101, 102, 103, 104, 105, 106, 107}));
        receive(outputs({20, 21, 22, 23, 24, 25, 26, 27}));
    }

    // Building the window takes most of this program's time, so the tests
    // share one over one API. Each test gets a processor of its own: a fresh
    // model holds no meter values and a fresh link no lines.
    void build()
    {
        m_env.clearSettings();
        m_api = std::make_unique<RDQ4MemAPI>();
        m_processor = std::make_unique<AttachedProcessor>(*m_api);
        m_window = std::make_unique<EditorWindow>(m_api.get(), nullptr);
        m_window->setUserType(EditorWindow::Administrator);
        for (int channel = 0; channel < 8; ++channel)
            m_builtCompressors[channel] = m_api->getValue(SMD_ChProcInCompOn, channel, 0);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get(), kTestWait));
    }
    // Puts the shared window back where build() leaves it: offline, the main
    // view shown with channel 0 selected, the compressors as built, every
    // meter at rest and a new processor attached.
    void restore()
    {
        m_window->goOffline();
        m_window->selectMainView();
        m_window->selectStrip(0);
        for (int channel = 0; channel < 8; ++channel)
            QVERIFY(m_api->setValue(SMD_ChProcInCompOn, channel, 0, m_builtCompressors[channel]));
        // Detaching while the view is shown hands it empty vectors: a meter
        // left over from a view hidden while offline goes back to rest too.
        m_processor.reset();
        m_processor = std::make_unique<AttachedProcessor>(*m_api);
        QCoreApplication::processEvents();
        QVERIFY(!m_window->isOnline());
        QVERIFY(!view()->meterTimer().isActive());
        QCOMPARE(strips(), QVector<int>(8, 0));
        QCOMPARE(tab(), (TabMeters{0, 126, 0}));
    }
    void tearDown()
    {
        // The view lets go of the meter observers while the processor is attached.
        m_window.reset();
        m_processor.reset();
        m_api.reset();
    }

private slots:
    void init()
    {
        if (m_window)
            restore();
        else
            build();
        QVERIFY(view()->isVisible());
    }
    void cleanup()
    {
        // A failed test may leave what restore() does not know of.
        if (QTest::currentTestFailed())
            tearDown();
    }
    void cleanupTestCase() { tearDown(); }

    void sectionsAtTheirPlaces()
    {
        QCOMPARE(view()->size(), QSize(1360, 726));
        QCOMPARE(view()->channelSection()->pos(), QPoint(3, 147));
        QCOMPARE(view()->centerSection()->pos(), QPoint(448, 148));
        QCOMPARE(view()->customSection()->pos(), QPoint(977, 148));
        QCOMPARE(view()->palette().color(QPalette::Window), QColor(Qt::black));
        // Side by side without overlap, inside the view.
        const QRect a = view()->channelSection()->geometry(), b = view()->centerSection()->geometry(),
                    c = view()->customSection()->geometry();
        QVERIFY(!a.intersects(b) && !b.intersects(c));
        QVERIFY(view()->rect().contains(a | b | c));
    }

    void requestsFollowVisibilityAndOnline_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("action");
        QTest::addColumn<std::vector<std::string>>("lines");
        QTest::addColumn<bool>("timer");
        using L = std::vector<std::string>;
        const L starts{kStartChannel, kStartGR, kStartCompOut};
        const L stops{kStopChannel, kStopGR, kStopCompOut};
        QTest::newRow("shown, going online") << true << false << "online" << starts << true;
        QTest::newRow("shown, going offline") << true << true << "offline" << stops << false;
        QTest::newRow("online, hiding") << true << true << "hide" << stops << false;
        QTest::newRow("online, showing") << false << true << "show" << starts << true;
        QTest::newRow("offline, showing") << false << false << "show" << L{} << false;
        QTest::newRow("offline, hiding") << true << false << "hide" << L{} << false;
        QTest::newRow("hidden, going online") << false << false << "online" << L{} << false;
        QTest::newRow("hidden, going offline") << false << true << "offline" << L{} << false;
    }
    void requestsFollowVisibilityAndOnline()
    {
        QFETCH(bool, shown);
        QFETCH(bool, online);
        QFETCH(QString, action);
        QFETCH(std::vector<std::string>, lines);
        QFETCH(bool, timer);
        setOnline(online);
        setShown(shown);
        const std::size_t from = link().lines().size();
        if (action == QLatin1String("online") || action == QLatin1String("offline"))
            setOnline(action == QLatin1String("online"));
        else
            setShown(action == QLatin1String("show"));
        QCOMPARE(meterLines(from), lines);
        QCOMPARE(view()->meterTimer().isActive(), timer);
        QCOMPARE(view()->meterTimer().interval(), 8000);
    }

    void renewal_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("online");
        QTest::addColumn<std::vector<std::string>>("lines");
        using L = std::vector<std::string>;
        QTest::newRow("shown online") << true << true << L{kStartChannel, kStartGR, kStartCompOut};
        QTest::newRow("shown offline") << true << false << L{};
        QTest::newRow("hidden online") << false << true << L{};
        QTest::newRow("hidden offline") << false << false << L{};
    }
    void renewal()
    {
        QFETCH(bool, shown);
        QFETCH(bool, online);
        QFETCH(std::vector<std::string>, lines);
        setOnline(online);
        setShown(shown);
        const std::size_t from = link().lines().size();
        view()->meterTimeout();
        view()->meterTimeout();
        std::vector<std::string> twice = lines;
        twice.insert(twice.end(), lines.begin(), lines.end());
        QCOMPARE(meterLines(from), twice);
        QCOMPARE(view()->meterTimer().isActive(), shown && online);
    }

    void framesReachStripsAndTab()
    {
        setOnline(true);
        QCOMPARE(strips(), QVector<int>(8, 0));
        QCOMPARE(tab(), (TabMeters{0, 126, 0}));
        stream();
        QTRY_COMPARE_WITH_TIMEOUT(strips(), (QVector<int>{10, 11, 12, 13, 14, 15, 16, 17}), kTestWait);
        // Channel 0 is selected and its compressor is off: no reduction shown.
        QTRY_COMPARE_WITH_TIMEOUT(tab(), (TabMeters{10, 126, 20}), kTestWait);
    }

    void hidingStopsAndResetsEveryMeter()
    {
        setOnline(true);
        m_window->selectStrip(1);
        stream();
        QTRY_COMPARE_WITH_TIMEOUT(tab(), (TabMeters{11, 101, 21}), kTestWait);
        setShown(false);
        QCOMPARE(strips(), QVector<int>(8, 0));
        QCOMPARE(tab(), (TabMeters{0, 126, 0}));
        // Nothing reaches a hidden view; showing it again starts afresh.
        receive(levels({30, 31}));
        QCoreApplication::processEvents();
        QCOMPARE(strips(), QVector<int>(8, 0));
        setShown(true);
        receive(levels({40, 41}));
        QTRY_COMPARE_WITH_TIMEOUT(strips(), (QVector<int>{40, 41, 0, 0, 0, 0, 0, 0}), kTestWait);
    }

    // Offline while shown, the detach of the model tells the observers once:
    // empty vectors clear every meter.
    void detachClearsTheMeters()
    {
        setOnline(true);
        m_window->selectStrip(1);
        stream();
        QTRY_COMPARE_WITH_TIMEOUT(tab(), (TabMeters{11, 101, 21}), kTestWait);
        setOnline(false);
        m_processor.reset();
        QTRY_COMPARE_WITH_TIMEOUT(strips(), QVector<int>(8, 0), kTestWait);
        QTRY_COMPARE_WITH_TIMEOUT(tab(), (TabMeters{0, 126, 0}), kTestWait);
    }

    void compressorGatesTheReduction()
    {
        setOnline(true);
        m_window->selectStrip(2);
        receive(reductions({90, 91, 92, 93}));
        QCoreApplication::processEvents();
        QCOMPARE(tab().reduction, 126);
        // Switching the compressor on shows the last received value at once.
        QVERIFY(m_api->setValue(SMD_ChProcInCompOn, 2, 0, 1));
        QCOMPARE(tab().reduction, 92);
        QVERIFY(m_api->setValue(SMD_ChProcInCompOn, 2, 0, 0));
        QCOMPARE(tab().reduction, 126);
        // Another channel's compressor changes nothing here.
        QVERIFY(m_api->setValue(SMD_ChProcInCompOn, 3, 0, 1));
        QCOMPARE(tab().reduction, 126);
        // And the view follows only the selected channel's switch.
        m_window->selectStrip(3);
        QCOMPARE(tab().reduction, 93);
        QVERIFY(m_api->setValue(SMD_ChProcInCompOn, 2, 0, 1));
        QCOMPARE(tab().reduction, 93);
    }

    void selectionShowsTheLastValuesAtOnce()
    {
        setOnline(true);
        QVERIFY(m_api->setValue(SMD_ChProcInCompOn, 6, 0, 1));
        stream();
        QTRY_COMPARE_WITH_TIMEOUT(tab(), (TabMeters{10, 126, 20}), kTestWait);
        m_window->selectStrip(6);
        QCOMPARE(view()->selectedChannel(), 6);
        QCOMPARE(tab(), (TabMeters{16, 106, 26}));
        m_window->selectStrip(1);
        QCOMPARE(tab(), (TabMeters{11, 101, 21}));
    }

    void shortVectorsLeaveTheRestAtTheirDefaults()
    {
        setOnline(true);
        QVERIFY(m_api->setValue(SMD_ChProcInCompOn, 5, 0, 1));
        stream();
        QTRY_COMPARE_WITH_TIMEOUT(strips(), (QVector<int>{10, 11, 12, 13, 14, 15, 16, 17}), kTestWait);
        m_window->selectStrip(5);
        QCOMPARE(tab(), (TabMeters{15, 105, 25}));
        receive(levels({50, 51, 52}));
        receive(reductions({60}));
        receive(outputs({}));
        QTRY_COMPARE_WITH_TIMEOUT(strips(), (QVector<int>{50, 51, 52, 0, 0, 0, 0, 0}), kTestWait);
        QTRY_COMPARE_WITH_TIMEOUT(tab(), (TabMeters{0, 126, 0}), kTestWait);
    }

    void framesFromAWorkerThread()
    {
        setOnline(true);
        std::thread worker([&] {
            // Frames faster than the GUI thread takes them: the latest is shown.
            for (int n = 0; n < 40; ++n)
                receive(levels({n, n + 1, n + 2, n + 3, n + 4, n + 5, n + 6, n + 7}));
            receive(outputs({77}));
            // A value observer called on the worker only hops too.
            m_api->setValue(SMD_ChProcInCompOn, 0, 0, 1);
            receive(reductions({55}));
        });
        worker.join();
        QTRY_COMPARE_WITH_TIMEOUT(strips(), (QVector<int>{39, 40, 41, 42, 43, 44, 45, 46}), kTestWait);
        QTRY_COMPARE_WITH_TIMEOUT(tab(), (TabMeters{39, 55, 77}), kTestWait);
    }
};

QTEST_MAIN(TestMainView)
#include "tst_MainView.moc"
