// The channel section: strips and the dark panel by sample rate (within a
// band, across, the same value again) with the selection moved to the first
// channel when it lies beyond the strips shown, the selection frame, calls for
// channels outside 0..7, registrations, and on the real parameter API the
// shared clipboard: copy, paste and default through the strips' menus and the
// section's own copy and paste.
#include <QtTest>

#include <map>
#include <memory>
#include <thread>
#include <tuple>
#include <vector>

#include "Controls/MeterBar.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/ParamEdit.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "StripTestSupport.h"
#include "TestWaits.h"
#include "Views/ChannelSection.h"
#include "Views/ChannelStrip.h"
#include "WindowReuse.h"

namespace {

// Every element of an item at a channel, as the API shows it.
std::vector<int> elements(IMemAPI& api, int item, int channel)
{
    std::vector<int> values;
    for (int y = 0;; ++y) {
        bool ok = false;
        const int v = api.getValue(item, channel, y, &ok);
        if (!ok)
            break;
        values.push_back(v);
    }
    return values;
}

std::vector<std::vector<int>> settings(IMemAPI& api, const int* items, int count, int channel)
{
    std::vector<std::vector<int>> all;
    for (int i = 0; i < count; ++i)
        all.push_back(elements(api, items[i], channel));
    return all;
}

} // namespace

class TestChannelSection : public QObject {
    Q_OBJECT

private:
    EditorTestEnvironment m_env;

    static QWidget* frame(ChannelSection& s, const char* name) { return s.findChild<QWidget*>(QLatin1String(name)); }

    static int visibleStrips(ChannelSection& s)
    {
        int n = 0;
        for (int i = 0; i < ChannelSection::kStripCount; ++i)
            if (!s.strip(i)->isHidden())
                n = i + 1;
        return n;
    }

    static void rightPress(ChannelSection& s, int channel)
    {
        const QPoint p = s.strip(channel)->mapTo(&s, QPoint(2, 2));
        QTest::mousePress(s.windowHandle(), Qt::RightButton, Qt::NoModifier, p);
        QTest::mouseRelease(s.windowHandle(), Qt::RightButton, Qt::NoModifier, p);
        deliverQueuedEvents();
    }

    // Building a window takes most of this program's time. Where the
    // section under test only needs one for its selection, the tests share a
    // window over one fake, built on first use and put back before each use:
    // every value as defineStripItems left it, channel 0 selected, nothing
    // counted. Values go back as from the processor, so none of it is logged.
    struct Shared {
        FakeMemAPI api;
        std::unique_ptr<EditorWindow> window;
        std::map<std::tuple<int, int, int>, int> built;
    };
    std::unique_ptr<Shared> m_shared;

    static std::map<std::tuple<int, int, int>, int> values(FakeMemAPI& api)
    {
        std::map<std::tuple<int, int, int>, int> all;
        for (int address = 0; address < 1024; ++address)
            for (int x = 0; x < ChannelSection::kStripCount; ++x)
                for (int y = 0;; ++y) {
                    bool ok = false;
                    const int v = api.getValue(address, x, y, &ok);
                    if (!ok)
                        break;
                    all[std::make_tuple(address, x, y)] = v;
                }
        return all;
    }

    void useSharedWindow()
    {
        // Reads off the GUI thread cannot be uncounted: only a fake without
        // any goes on.
        if (m_shared && m_shared->api.offThreadReads() != 0)
            m_shared.reset();
        if (m_shared) {
            for (const auto& v : m_shared->built)
                if (m_shared->api.stored(std::get<0>(v.first), std::get<1>(v.first), std::get<2>(v.first)) != v.second)
                    m_shared->api.deviceWrite(std::get<0>(v.first), std::get<1>(v.first), std::get<2>(v.first), v.second);
            m_shared->window->selectStrip(0);
            QCoreApplication::processEvents();
            if (!sharedWindowBack(values(m_shared->api) == m_shared->built && m_shared->window->currentChannel() == 0,
                                  "the values or the selected strip"))
                m_shared.reset();
        }
        if (!m_shared) {
            m_shared = std::make_unique<Shared>();
            defineStripItems(m_shared->api);
            m_shared->window = std::make_unique<EditorWindow>(&m_shared->api, nullptr);
            m_shared->built = values(m_shared->api);
        }
        QCOMPARE(m_shared->window->currentChannel(), 0);
        m_shared->api.resetCounters();
    }

private slots:
    void cleanup()
    {
        // A failed test may leave what useSharedWindow() does not know of.
        if (QTest::currentTestFailed())
            m_shared.reset();
    }
    void cleanupTestCase() { m_shared.reset(); }

    void sampleRate_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("strips");
        QTest::addColumn<int>("channel");  // the window's, and the frame's

        QTest::newRow("48 to 96: nothing changes") << 1 << 6 << 3 << 8 << 6;
        QTest::newRow("96 to 176.4: four strips, channel 7 to 1") << 3 << 6 << 4 << 4 << 0;
        QTest::newRow("48 to 192, channel 3 stays") << 1 << 2 << 5 << 4 << 2;
        QTest::newRow("48 to 192, channel 5 to 1") << 1 << 4 << 5 << 4 << 0;
        QTest::newRow("176.4 back to 48") << 4 << 3 << 1 << 8 << 3;
        QTest::newRow("176.4 to 192 within the band") << 4 << 1 << 5 << 4 << 1;
        QTest::newRow("44.1 built, 176.4 afterwards") << 0 << 7 << 4 << 4 << 0;
    }

    void sampleRate()
    {
        QFETCH(int, start);
        QFETCH(int, selected);
        QFETCH(int, index);
        QFETCH(int, strips);
        QFETCH(int, channel);
        useSharedWindow();
        if (QTest::currentTestFailed())
            return;
        FakeMemAPI& api = m_shared->api;
        EditorWindow& window = *m_shared->window;
        api.setValue(SMD_DevFsInfo, 0, 0, start);
        ChannelSection section(nullptr, &window, &api);
        QCOMPARE(visibleStrips(section), start >= 4 ? 4 : 8);
        window.selectStrip(selected);
        section.selectStrip(selected);

        api.deviceWrite(SMD_DevFsInfo, 0, 0, index);
        QCOMPARE(visibleStrips(section), strips);
        for (int i = strips; i < ChannelSection::kStripCount; ++i)
            QVERIFY(section.strip(i)->isHidden());
        QCOMPARE(!frame(section, "m_pDisableStrip5To8")->isHidden(), strips == 4);
        QCOMPARE(window.currentChannel(), channel);
        QCOMPARE(section.selectedStrip(), channel);
        QCOMPARE(frame(section, "m_pSelectFrameLeft")->x(), 55 * channel);
    }

    // A notification with the value already stored lays the section out again.
    void sameValueAgain()
    {
        useSharedWindow();
        if (QTest::currentTestFailed())
            return;
        FakeMemAPI& api = m_shared->api;
        EditorWindow& window = *m_shared->window;
        ChannelSection section(nullptr, &window, &api);
        api.deviceWrite(SMD_DevFsInfo, 0, 0, 4);
        section.strip(6)->show();
        frame(section, "m_pDisableStrip5To8")->hide();
        section.updateValue(SMD_DevFsInfo, 0, 0);
        QVERIFY(section.strip(6)->isHidden());
        QVERIFY(!frame(section, "m_pDisableStrip5To8")->isHidden());
        // Other items leave it alone.
        section.strip(6)->show();
        section.updateValue(SMD_ChProcInEqOn, 0, 0);
        QVERIFY(!section.strip(6)->isHidden());
    }

    void frameAndPlaces()
    {
        useSharedWindow();
        if (QTest::currentTestFailed())
            return;
        FakeMemAPI& api = m_shared->api;
        EditorWindow& window = *m_shared->window;
        ChannelSection section(nullptr, &window, &api);
        for (int i = 0; i < ChannelSection::kStripCount; ++i)
            QCOMPARE(section.strip(i)->geometry(), QRect(1 + 55 * i, 1, 54, 575));
        section.selectStrip(3);
        QCOMPARE(frame(section, "m_pSelectFrameTop")->geometry(), QRect(165, 0, 56, 1));
        QCOMPARE(frame(section, "m_pSelectFrameLeft")->geometry(), QRect(165, 0, 1, 577));
        QCOMPARE(frame(section, "m_pSelectFrameRight")->geometry(), QRect(220, 0, 1, 577));
        QCOMPARE(frame(section, "m_pSelectFrameBottom")->geometry(), QRect(165, 576, 56, 1));
        // The strips lie above the frame and the panel.
        QCOMPARE(section.childAt(250, 100), section.strip(4)->childAt(250 - 221, 100 - 1));

        // Channels outside 0..7 reach no strip.
        for (int channel : {-1, 8, 100}) {
            section.setMeter(channel, 100);
            section.setShowVoiceOver(channel, true);
        }
        for (int i = 0; i < ChannelSection::kStripCount; ++i) {
            QCOMPARE(section.strip(i)->meterBar()->level(), 0);
            QVERIFY(!section.strip(i)->showCoughIcons());
        }
        section.setShowVoiceOver(7, true);
        QVERIFY(section.strip(7)->showCoughIcons());
        // Without the real API there is no clipboard: the actions do nothing.
        QVERIFY(section.clipboard() == nullptr);
        api.resetCounters();
        section.channelCopy();
        section.channelPaste();
        section.strip(2)->chDefault();
        QCOMPARE(int(api.writes().size()), 0);
    }

    // Notifications from a worker only signal: the strips and the section
    // read and change nothing off the GUI thread.
    void workerNotifications()
    {
        useSharedWindow();
        if (QTest::currentTestFailed())
            return;
        FakeMemAPI& api = m_shared->api;
        EditorWindow& window = *m_shared->window;
        ChannelSection section(nullptr, &window, &api);
        section.setShowVoiceOver(3, true);
        for (int y = 0; y < 5; ++y)
            api.deviceWrite(SMD_ChProcInEffectOrder, 3, y, y + 1);
        QVERIFY(!section.strip(3)->findChild<QWidget*>(QStringLiteral("m_pFilterLable"))->isHidden());
        api.resetCounters();
        std::thread worker([&api] {
            api.deviceWrite(SMD_DevFsInfo, 0, 0, 4);
            api.deviceWrite(SMD_ChProcInEffectOrder, 3, 0, 0);
            api.deviceWrite(SMD_ChProcInCompOn, 3, 0, 1);
            api.deviceWrite(SMD_ChProcInCoughOnForGui, 3, 0, 1);
        });
        worker.join();
        QCOMPARE(api.offThreadReads(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(section.strip(6)->isHidden(), kTestWait);
        ChannelStrip* s = section.strip(3);
        QTRY_VERIFY_WITH_TIMEOUT(s->findChild<QWidget*>(QStringLiteral("m_pFilterLable"))->isHidden(), kTestWait);
        QTRY_COMPARE_WITH_TIMEOUT(s->findChild<QWidget*>(QStringLiteral("m_pCompLable"))->palette().color(QPalette::WindowText),
                     QColor(0xff, 0x99, 0x00), kTestWait);
        QTRY_VERIFY_WITH_TIMEOUT(!s->findChild<QWidget*>(QStringLiteral("m_pCoughOnLabel"))->isHidden(), kTestWait);
    }

    void registrationsRemoved()
    {
        useSharedWindow();
        if (QTest::currentTestFailed())
            return;
        FakeMemAPI& api = m_shared->api;
        EditorWindow& window = *m_shared->window;
        const int before = api.registrationCount();
        {
            ChannelSection section(nullptr, &window, &api);
            EditorWindow::setMemAPIRecursive(&section, &api);
            QVERIFY(api.registrationCount() > before);
        }
        QCOMPARE(api.registrationCount(), before);
    }

    // Copy in one strip, paste in any other; the fader, name, source and
    // insert return stay; "Default" brings the channel back to the settings
    // the clipboard captured, its name included, and frees its insert send.
    void clipboard()
    {
        RDQ4MemAPI api;
        // The settings the clipboard captured when it was made.
        RDQ4MemAPI factory;
        EditorWindow window(&api, nullptr);
        ChannelSection section(nullptr, &window, &api);
        EditorWindow::setMemAPIRecursive(&section, &api);
        section.show();
        QVERIFY(QTest::qWaitForWindowExposed(&section, kTestWait));
        QVERIFY(section.clipboard() != nullptr);

        {
            MenuWatch watch;
            rightPress(section, 0);
            QCOMPARE(watch.menus.size(), 1);
            QVERIFY(!watch.enabled(0, QStringLiteral("CH Paste")));
            QVERIFY(watch.enabled(0, QStringLiteral("CH Copy")));
            QVERIFY(watch.enabled(0, QStringLiteral("Default")));
        }

        // Channel 2: processing of its own.
        const int order[] = {2, 1, 3, 5, 4};
        for (int y = 0; y < 5; ++y)
            QVERIFY(api.setValue(SMD_ChProcInEffectOrder, 2, y, order[y]));
        QVERIFY(api.setValue(SMD_ChProcInEqOn, 2, 0, 1));
        QVERIFY(api.setValue(SMD_ChProcInEqGain, 2, 1, 60));
        QVERIFY(api.setValue(SMD_ChProcInCompOn, 2, 0, 1));
        QVERIFY(api.setValue(SMD_ChProcInOutputPan, 2, 0, 20));
        // Fader positions as table indexes.
        const int faderTop = api.getMaximum(SMD_ChProcInFaderLevel, 0, 0);
        QVERIFY(faderTop > 20);
        QVERIFY(api.setValue(SMD_ChProcInFaderLevel, 2, 0, faderTop - 20));
        // Channel 5: what a paste leaves alone.
        QVERIFY(api.setString(SMD_ChProcInName, 5, 0, "Vox"));
        QVERIFY(api.setValue(SMD_ChProcInFaderLevel, 5, 0, faderTop - 3));
        QVERIFY(api.setValue(SMD_ChProcInFaderOn, 5, 0, 0));
        const auto kept = [&api](int channel) {
            return std::vector<std::vector<int>>{elements(api, SMD_ChProcInFaderLevel, channel),
                                                 elements(api, SMD_ChProcInFaderOn, channel),
                                                 elements(api, SMD_ChProcInSourceSel, channel),
                                                 elements(api, SMD_ChProcInInsertRtnInPatch, channel)};
        };
        const auto keptBefore = kept(5);
        QVERIFY(keptBefore != kept(2));

        {
            MenuWatch watch(QStringLiteral("CH Copy"));
            rightPress(section, 2);
            QCOMPARE(watch.menus.size(), 1);
        }
        for (int channel : {7, 0}) {
            MenuWatch watch;
            rightPress(section, channel);
            QVERIFY(watch.enabled(0, QStringLiteral("CH Paste")));
        }
        {
            MenuWatch watch(QStringLiteral("CH Paste"));
            rightPress(section, 5);
        }
        QCOMPARE(settings(api, ChEdit::kCopyList, 26, 5), settings(api, ChEdit::kCopyList, 26, 2));
        QCOMPARE(elements(api, SMD_ChProcInEqGain, 5)[1], 60);
        QCOMPARE(kept(5), keptBefore);
        QCOMPARE(api.getString(SMD_ChProcInName, 5, 0), std::string("Vox"));
        // The strip shows the pasted order.
        QCOMPARE(section.strip(5)->findChild<QWidget*>(QStringLiteral("m_pEqLable"))->pos(), QPoint(9, 5));

        // The clipboard keeps its copy: the section pastes it again.
        section.selectStrip(6);
        section.channelPaste();
        QCOMPARE(settings(api, ChEdit::kCopyList, 26, 6), settings(api, ChEdit::kCopyList, 26, 2));
        // The section's copy takes the selected strip's channel.
        QVERIFY(api.setValue(SMD_ChProcInTrim, 1, 0, 12));
        section.selectStrip(1);
        section.channelCopy();
        section.selectStrip(4);
        section.channelPaste();
        QCOMPARE(elements(api, SMD_ChProcInTrim, 4), elements(api, SMD_ChProcInTrim, 1));

        // Default, with channel 5's insert send patched to analog output 4.
        QVERIFY(api.setValue(SMD_OutPatchAnalogOutPatch, 3, 0, 97 + 5));
        {
            MenuWatch watch(QStringLiteral("Default"));
            rightPress(section, 5);
        }
        QCOMPARE(api.getString(SMD_ChProcInName, 5, 0), std::string("CH 6"));
        QCOMPARE(settings(api, ChEdit::kDefaultList, 30, 5), settings(factory, ChEdit::kDefaultList, 30, 0));
        QCOMPARE(api.getValue(SMD_OutPatchAnalogOutPatch, 3, 0), 0);
        // Other channels are untouched.
        QCOMPARE(elements(api, SMD_ChProcInEqGain, 2)[1], 60);
        QCOMPARE(api.getValue(SMD_ChProcInFaderLevel, 2, 0), faderTop - 20);
    }
};

QTEST_MAIN(TestChannelSection)
#include "tst_ChannelSection.moc"
