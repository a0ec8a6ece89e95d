// The meter strip's stream against the simulated processor, in the main
// window over the real parameter API: which "mtrstart"/"mtrstop" lines the
// processor receives as the strip is shown or hidden and the editor goes
// online or offline, the 8 s re-request, and meter vectors that arrive on the
// link's own task reaching the bars. Discovery broadcasts, so the program
// runs only inside a private network namespace.
#include <QtTest>

#include <memory>

#include "Controls/MeterBar.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "OnlineHarness.h"
#include "PrivateNetwork/PrivateNetwork.h"
#include "TestWaits.h"
#include "Views/MeterSection.h"

Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

const std::string kStart = "mtrstart RDQ4:Current/MonProc/MtrxOut/OutLevelMeter 30";
const std::string kStop = "mtrstop RDQ4:Current/MonProc/MtrxOut/OutLevelMeter";
// An interval no view asks for: the main view sends the same request with 30.
const std::string kBarrier = "mtrstart RDQ4:Current/ChProcIn/ChMeter 31";

std::string meterNotify(const QVector<int>& codes)
{
    std::string line = "NOTIFY mtr RDQ4:Current/MonProc/MtrxOut/OutLevelMeter level";
    for (int code : codes)
        line += " " + QString::number(code, 16).toStdString();
    return line;
}

// The lines one per row, so a failed comparison shows them.
QString joined(const std::vector<std::string>& lines)
{
    QString out;
    for (const std::string& line : lines)
        out += QString::fromStdString(line) + QLatin1Char('\n');
    return out;
}

QVector<int> codes(int count, int first)
{
    QVector<int> out;
    for (int i = 0; i < count; ++i)
        out << first + i * 2;
    return out;
}

} // namespace

class TestMeterStream : public QObject {
    Q_OBJECT

private:
    EditorTestEnvironment m_env;
    std::unique_ptr<RDQ4MemAPI> m_api;
    std::unique_ptr<online::OnlineRig> m_rig;
    std::unique_ptr<EditorWindow> m_window;
    bool m_tasksRunning = false;

    MeterSection* strip() const { return m_window->meterSection(); }
    SimProcessor& sim() const { return *m_rig->sim; }

    // Lines to the processor go out in the order they are made: once a line
    // made after an action has arrived, so has everything the action sent.
    // Returns the meter lines of this strip's stream received from `from` on.
    std::vector<std::string> streamLinesAfter(std::size_t from)
    {
        const std::size_t barriers = count(kBarrier);
        m_api->startChannelMeter(31);
        if (!online::waitUntil([&] { return count(kBarrier) > barriers; }, online::OnlineRig::kWaitMs))
            return {"(the processor heard nothing)"};
        std::vector<std::string> out;
        const std::vector<std::string> lines = sim().receivedLines();
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].find("OutLevelMeter") != std::string::npos)
                out.push_back(lines[i]);
        return out;
    }
    std::size_t count(const std::string& line) const
    {
        const std::vector<std::string> lines = sim().receivedLines();
        return std::size_t(std::count(lines.begin(), lines.end(), line));
    }
    std::size_t settled()
    {
        streamLinesAfter(0);
        return sim().receivedLines().size();
    }
    void setShown(bool shown)
    {
        if (shown)
            m_window->selectMainView();
        else
            m_window->selectMonitorMatrixView();
        QCOMPARE(strip()->isVisible(), shown);
    }
    void setOnline(bool online)
    {
        if (online)
            m_window->setOnline(true);
        else
            m_window->goOffline();
        QCOMPARE(m_window->isOnline(), online);
    }
    QVector<int> levels() const
    {
        QVector<int> out;
        for (int i = 0; i < MeterSection::kMeters; ++i)
            out << strip()->meterBar(i)->level();
        return out;
    }

    // Building the window takes most of this program's time, so the tests
    // share one over one API. Each test gets a processor, a device list and
    // a task layer of its own: nothing a test left on the link reaches the next.
    void build()
    {
        m_env.clearSettings();
        m_api.reset(new RDQ4MemAPI);
        m_window.reset(new EditorWindow(m_api.get(), nullptr));
        m_window->setUserType(EditorWindow::Administrator);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get(), kTestWait));
    }
    // Puts the shared window back where build() leaves it: offline, the strip
    // shown, its bars at rest and no processor attached.
    void restore()
    {
        m_window->goOffline();
        m_window->selectMainView();
        // Detaching while the strip is shown hands it an empty vector: bars
        // left over from a strip hidden while offline go back to rest too.
        closeLink();
        QVERIFY(m_api->attachedModel() == nullptr);
        QCoreApplication::processEvents();
        QVERIFY(!m_window->isOnline());
        QVERIFY(strip()->isVisible());
        QVERIFY(!strip()->requestTimer().isActive());
        QCOMPARE(levels(), QVector<int>(MeterSection::kMeters, 0));
    }
    void closeLink()
    {
        m_rig.reset();
        if (m_tasksRunning)
            os_shutdown();
        m_tasksRunning = false;
    }
    void tearDown()
    {
        // The strip lets go of the meter observer while the processor is attached.
        m_window.reset();
        closeLink();
        m_api.reset();
    }

private slots:
    void init()
    {
        if (m_window)
            restore();
        if (QTest::currentTestFailed())
            return;
        os_init();
        m_tasksRunning = true;
        if (!m_window)
            build();
        if (QTest::currentTestFailed())
            return;
        m_rig.reset(new online::OnlineRig(*m_api));
        QVERIFY2(m_rig->start(), m_rig->error.c_str());
        QVERIFY2(m_rig->connect(1), m_rig->error.c_str());
    }
    void cleanup()
    {
        // A failed test may leave what restore() does not know of.
        if (QTest::currentTestFailed())
            tearDown();
    }
    void cleanupTestCase() { tearDown(); }

    void streamFollowsVisibilityAndOnline_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("action");
        QTest::addColumn<std::vector<std::string>>("lines");
        QTest::addColumn<bool>("timer");
        using L = std::vector<std::string>;
        QTest::newRow("shown, going online") << true << false << "online" << L{kStart} << true;
        QTest::newRow("shown, going offline") << true << true << "offline" << L{kStop} << false;
        QTest::newRow("online, hiding") << true << true << "hide" << L{kStop} << false;
        QTest::newRow("online, showing") << false << true << "show" << L{kStart} << true;
        QTest::newRow("offline, showing") << false << false << "show" << L{} << false;
        QTest::newRow("offline, hiding") << true << false << "hide" << L{} << false;
        QTest::newRow("hidden, going online") << false << false << "online" << L{} << false;
        QTest::newRow("hidden, going offline") << false << true << "offline" << L{} << false;
    }
    void streamFollowsVisibilityAndOnline()
    {
        QFETCH(bool, shown);
        QFETCH(bool, online);
        QFETCH(QString, action);
        QFETCH(std::vector<std::string>, lines);
        QFETCH(bool, timer);
        setOnline(online);
        setShown(shown);
        const std::size_t from = settled();

        if (action == QLatin1String("online") || action == QLatin1String("offline"))
            setOnline(action == QLatin1String("online"));
        else
            setShown(action == QLatin1String("show"));
        QCOMPARE(joined(streamLinesAfter(from)), joined(lines));
        QCOMPARE(strip()->requestTimer().isActive(), timer);
        QCOMPARE(strip()->requestTimer().interval(), 8000);
    }

    void meterTimeoutAsksAgainOnlyWhileShownAndOnline_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("online");
        QTest::addColumn<std::vector<std::string>>("lines");
        using L = std::vector<std::string>;
        QTest::newRow("shown online") << true << true << L{kStart};
        QTest::newRow("shown offline") << true << false << L{};
        QTest::newRow("hidden online") << false << true << L{};
        QTest::newRow("hidden offline") << false << false << L{};
    }
    void meterTimeoutAsksAgainOnlyWhileShownAndOnline()
    {
        QFETCH(bool, shown);
        QFETCH(bool, online);
        QFETCH(std::vector<std::string>, lines);
        setOnline(online);
        setShown(shown);
        const std::size_t from = settled();
        strip()->meterTimeout();
        QCOMPARE(joined(streamLinesAfter(from)), joined(lines));
        QCOMPARE(strip()->requestTimer().isActive(), shown && online);
    }

    void vectorsFromTheLinkReachTheBars()
    {
        setOnline(true);
        setShown(true);
        QVERIFY(sim().waitForLine(kStart, online::OnlineRig::kWaitMs));

        // 36 codes, the downmix and headphone pairs last; more are ignored.
        const QVector<int> full = codes(36, 40);
        QVERIFY(sim().sendLine(meterNotify(full + QVector<int>{99, 99})));
        QTRY_COMPARE_WITH_TIMEOUT(levels(), full, kTestWait);

        // A short vector leaves the rest at 0.
        const QVector<int> shortVector = codes(5, 90);
        QVERIFY(sim().sendLine(meterNotify(shortVector)));
        QTRY_COMPARE_WITH_TIMEOUT(levels(), shortVector + QVector<int>(31, 0), kTestWait);

        // Hidden: the bars go dark at once, and data still arriving is dropped.
        QVERIFY(sim().sendLine(meterNotify(full)));
        QTRY_COMPARE_WITH_TIMEOUT(levels(), full, kTestWait);
        setShown(false);
        QCOMPARE(levels(), QVector<int>(36, 0));
        QVERIFY(sim().sendLine(meterNotify(full)));
        QVERIFY(online::waitUntil([&] { return m_api->getOutLevelMeter().size() == 36; }, online::OnlineRig::kWaitMs));
        // Deliberately short: what the link delivered must not reach the hidden bars.
        QTest::qWait(50);
        QCOMPARE(levels(), QVector<int>(36, 0));
    }

    void aDetachedProcessorClearsTheBars()
    {
        setOnline(true);
        setShown(true);
        const QVector<int> full = codes(36, 50);
        QVERIFY(sim().sendLine(meterNotify(full)));
        QTRY_COMPARE_WITH_TIMEOUT(levels(), full, kTestWait);
        // The device list closes the link, which detaches the processor.
        m_rig->stop();
        QVERIFY(m_rig->connector.waitForDisconnects(1, online::OnlineRig::kWaitMs));
        QCOMPARE(m_api->attachedModel(), nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(levels(), QVector<int>(36, 0), kTestWait);
    }
};


int main(int argc, char** argv)
{
    if (!privatenet::enter(argc, argv))
        return 1;
    QApplication app(argc, argv);
    TestMeterStream test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_MeterStream.moc"
