// The device-selection dialog inside the main window, over the real parameter
// API and the real device list, against simulated processors on loopback:
// rows as processors come, change and go (also before their row was shown),
// the buttons per user type, both directions with their synchronisation
// kind, a refused link, a second processor, OFFLINE, identify, the passcode
// retry, shutdown while connected, and losses and closes racing the GUI.
// Discovery broadcasts: the program enters a private network namespace of its
// own when it is not in one. The interface offered is a made-up one on
// loopback (loopback itself is never offered).
#include "PrivateNetwork/PrivateNetwork.h"

#include "OnlineHarness.h"
#include "SimProcessor/SimSync.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>
#include <unistd.h>

#include "Controls/IdentifyButton.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "MessageBoxCatcher.h"
#include "SelectDeviceDialog.h"

namespace {

constexpr int kWaitMs = 15000;
const QString kFailed = QStringLiteral("Failed to connect to RDQ4.");
const QString kLost = QStringLiteral("Connection to RDQ4 has been lost.");
const std::string kIdentify = "set IO:Event/Dev/Identify 0 0";

SelectDeviceDialog::NetworkInterface testInterface()
{
    SelectDeviceDialog::NetworkInterface i;
    i.name = QStringLiteral("Test network");
    i.hardwareAddress = QStringLiteral("02:00:00:00:00:01");
    i.valid = true;
    i.entries.append(qMakePair(QHostAddress(QStringLiteral("127.0.0.1")), QHostAddress(QStringLiteral("255.0.0.0"))));
    return i;
}

QString macText(const SimProcessor& sim)
{
    const SimIdentity id = sim.identity();
    return QString::asprintf("%02X:%02X:%02X:%02X:%02X:%02X", id.mac[0], id.mac[1], id.mac[2], id.mac[3], id.mac[4],
                             id.mac[5]);
}

} // namespace

class TestSelectDeviceOnline : public QObject {
    Q_OBJECT

private:
    EditorTestEnvironment m_env;
    uint16_t m_port = 0;
    int m_nextAddress = 0;
    std::unique_ptr<RDQ4MemAPI> m_api;
    std::vector<std::unique_ptr<SimProcessor>> m_sims;
    std::vector<std::unique_ptr<SimSync>> m_syncs;
    std::unique_ptr<SCPDeviceManager> m_manager;
    std::unique_ptr<EditorWindow> m_window;

    // ---- fixture ---------------------------------------------------------------

    // A processor of its own address (or the one given) on this test's
    // discovery port.
    SimProcessor& addSim(const std::string& name, const std::string& maker = "Korvan",
                         const std::string& address = std::string(), const std::string& netmask = "255.0.0.0")
    {
        const int start = static_cast<int>(getpid() % 997);
        for (int i = 0; i < 2000; ++i) {
            const int n = 1 + (start + m_nextAddress++) % 2000;
            SimProcessorOptions o;
            o.address = address.empty() ? "127.0." + std::to_string(n / 250) + "." + std::to_string(2 + n % 250) : address;
            o.netmask = netmask;
            o.discoveryPort = m_port;
            o.identity.name = name;
            o.identity.deviceName = name;
            o.identity.maker = maker;
            o.identity.mac[5] = static_cast<uint8_t>(0x10 + m_sims.size());
            std::unique_ptr<SimProcessor> sim(new SimProcessor(o));
            if (!sim->start())
                continue;
            // The data format this editor speaks: no version warning.
            sim->setValue("RDQ4:Current/Dev/CompatibleCode", 0, 0, "2");
            m_syncs.emplace_back(new SimSync(*sim));
            m_sims.push_back(std::move(sim));
            return *m_sims.back();
        }
        qFatal("no loopback address for a simulated processor");
    }
    void openWindow()
    {
        m_manager.reset(new SCPDeviceManager);
        m_window.reset(new EditorWindow(m_api.get(), m_manager.get()));
        m_window->setUserType(EditorWindow::Administrator);
    }
    SelectDeviceDialog* dialog() const { return m_window->selectDeviceDialog(); }
    template <typename T>
    T* child(const char* name) const
    {
        return dialog()->findChild<T*>(QLatin1String(name));
    }
    QTableWidget* table() const { return child<QTableWidget>("m_pDeviceTable"); }
    QPushButton* editorToDevice() const { return child<QPushButton>("m_pConnectEditorToDevice"); }
    QPushButton* deviceToEditor() const { return child<QPushButton>("m_pConnectDeviceToEditor"); }
    QPushButton* offlineButton() const { return child<QPushButton>("m_pOfflineButton"); }
    int rowOf(const SimProcessor& sim) const
    {
        for (int r = 0; r < table()->rowCount(); ++r)
            if (table()->item(r, 1)->text() == QString::fromStdString(sim.address()))
                return r;
        return -1;
    }
    bool waitForRow(const SimProcessor& sim) { return QTest::qWaitFor([&] { return rowOf(sim) >= 0; }, kWaitMs); }
    IdentifyButton* identifyButton(const SimProcessor& sim) const
    {
        return qobject_cast<IdentifyButton*>(table()->cellWidget(rowOf(sim), 2));
    }
    bool select(const SimProcessor& sim) { return dialog()->selectDeviceByAddress(macText(sim)); }
    // Moves the clock past the next query and waits (without running the
    // event loop) until every processor heard it.
    bool nextQuery()
    {
        std::vector<int> before;
        for (auto& sim : m_sims)
            before.push_back(sim->discoveryQueryCount());
        online::advanceClock(SCPDeviceManager::kQueryPeriodMs);
        for (size_t i = 0; i < m_sims.size(); ++i)
            if (!online::waitUntil([&] { return m_sims[i]->discoveryQueryCount() > before[i]; }, kWaitMs))
                return false;
        return true;
    }
    // Silent to discovery until the device list reports it lost (no event
    // loop runs meanwhile).
    bool lose(SimProcessor& sim)
    {
        sim.setDiscoverySilent(true);
        const size_t before = m_manager->devices().size();
        if (!nextQuery() || !nextQuery())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(350));
        online::advanceClock(SCPDevice::kLostMs);
        return online::waitUntil([&] { return m_manager->devices().size() < before; }, kWaitMs);
    }
    bool received(const SimProcessor& sim, const std::string& head) const
    {
        for (const std::string& line : sim.receivedLines())
            if (line.compare(0, head.size(), head) == 0)
                return true;
        return false;
    }
    int countReceived(const SimProcessor& sim, const std::string& line) const
    {
        int n = 0;
        for (const std::string& l : sim.receivedLines())
            n += l == line ? 1 : 0;
        return n;
    }
    // Moves the clock past a link's silence limit until `done` (a timer
    // started just after a move needs another one).
    bool advancePastSilence(const std::function<bool()>& done)
    {
        for (int i = 0; i < 10; ++i) {
            online::advanceClock(SCPDevice::kCommandMs + 1000);
            if (QTest::qWaitFor(done, 1000))
                return true;
        }
        return false;
    }
    bool waitOnline() { return QTest::qWaitFor([&] { return m_window->isOnline(); }, kWaitMs); }
    // Connects in a direction and waits for the first synchronisation.
    bool connectAndSync(const SimProcessor& sim, QPushButton* button)
    {
        // The buttons come back once the dialog has heard that an earlier link
        // closed, which reaches it through its event queue.
        if (!select(sim) || !QTest::qWaitFor([&] { return button->isEnabled(); }, kWaitMs))
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return QTest::qWaitFor([&] { return m_window->isOnline() && m_api->attachedModel() != nullptr; }, kWaitMs);
    }

private slots:
    void initTestCase()
    {
        os_init();
        os_setTickHook(&online::tick, nullptr);
        SelectDeviceDialog::setInterfaceProvider([] { return QList<SelectDeviceDialog::NetworkInterface>{testInterface()}; });
    }
    void cleanupTestCase()
    {
        SelectDeviceDialog::setInterfaceProvider(nullptr);
        os_setTickHook(nullptr, nullptr);
        os_shutdown();
    }
    void init()
    {
        m_env.clearSettings();
        m_port = online::freeUdpPort();
        QVERIFY(m_port != 0);
        SCPDeviceManager::setDiscoveryPort(m_port);
        m_api.reset(new RDQ4MemAPI);
    }
    void cleanup()
    {
        m_window.reset();
        QCOMPARE(m_manager ? m_manager->observer.load() : nullptr, nullptr);
        m_manager.reset();
        m_syncs.clear();
        m_sims.clear();
        m_api.reset();
    }

    // ---- rows ------------------------------------------------------------------

    void rowsShowSupportedProcessorsFollowTheirNamesAndDropUnsupportedOnes()
    {
        SimProcessor& studio = addSim("Studio A");
        SimProcessor& other = addSim("Other", "Acme");
        openWindow();
        QVERIFY(waitForRow(studio));
        QVERIFY(online::waitUntil([&] { return m_manager->devices().size() == 2; }, kWaitMs));
        QTest::qWait(50);
        QCOMPARE(table()->rowCount(), 1);
        QCOMPARE(rowOf(other), -1);
        const int row = rowOf(studio);
        QCOMPARE(table()->item(row, 0)->text(), QStringLiteral("Studio A"));
        QVERIFY(identifyButton(studio) != nullptr);
        QCOMPARE(identifyButton(studio)->text(), QStringLiteral("*"));
        QVERIFY(!editorToDevice()->isEnabled());

        QVERIFY(select(studio));
        QCOMPARE(table()->currentRow(), row);
        QVERIFY(editorToDevice()->isEnabled());
        QVERIFY(!dialog()->selectDeviceByAddress(macText(other)));

        SimIdentity id = studio.identity();
        id.name = "Studio B";
        studio.setIdentity(id);
        QVERIFY(nextQuery());
        QTRY_COMPARE_WITH_TIMEOUT(table()->item(rowOf(studio), 0)->text(), QStringLiteral("Studio B"), kWaitMs);

        // No longer this maker's processor: removed as if lost.
        id.model = "RDQ5";
        studio.setIdentity(id);
        QVERIFY(nextQuery());
        QTRY_COMPARE_WITH_TIMEOUT(table()->rowCount(), 0, kWaitMs);
        QVERIFY(!editorToDevice()->isEnabled());
        QVERIFY(!deviceToEditor()->isEnabled());
    }

    void lossRemovesTheRowAlsoBeforeItWasShown()
    {
        SimProcessor& sim = addSim("Studio");
        openWindow();
        QVERIFY(waitForRow(sim));
        QVERIFY(select(sim));
        QVERIFY(deviceToEditor()->isEnabled());
        QVERIFY(lose(sim));
        QTRY_COMPARE_WITH_TIMEOUT(table()->rowCount(), 0, kWaitMs);
        QVERIFY(!deviceToEditor()->isEnabled());
        QVERIFY(!dialog()->selectDeviceByAddress(macText(sim)));

        // Found again and lost again before the GUI thread ran once: the
        // device is gone, and no row may refer to it.
        sim.setDiscoverySilent(false);
        QVERIFY(nextQuery());
        QVERIFY(online::waitUntil([&] { return m_manager->devices().size() == 1; }, kWaitMs));
        QVERIFY(lose(sim));
        QCoreApplication::processEvents();
        QTest::qWait(50);
        QCOMPARE(table()->rowCount(), 0);

        // And found once more: listed as usual.
        sim.setDiscoverySilent(false);
        QVERIFY(nextQuery());
        QVERIFY(waitForRow(sim));
    }

    // The device list may report a processor on the thread that starts
    // discovery; it is shown at once.
    void detectionOnTheGuiThreadListsTheDevice()
    {
        openWindow();
        m_manager->observer = nullptr;
        SimProcessor& sim = addSim("Studio");
        QVERIFY(nextQuery());
        QVERIFY(online::waitUntil([&] { return m_manager->devices().size() == 1; }, kWaitMs));
        m_manager->observer = dialog();
        dialog()->detectDevice(m_manager->devices().front());
        QCOMPARE(table()->rowCount(), 1);
        QCOMPARE(rowOf(sim), 0);
        QTest::qWait(50);
        QCOMPARE(table()->rowCount(), 1);
    }

    // ---- buttons -------------------------------------------------------------------

    void buttonsFollowTheUserType_data()
    {
        QTest::addColumn<int>("userType");
        QTest::addColumn<bool>("editorToDeviceEnabled");
        QTest::newRow("Administrator") << int(EditorWindow::Administrator) << true;
        QTest::newRow("Advanced User") << int(EditorWindow::AdvancedUser) << false;
        QTest::newRow("Basic User") << int(EditorWindow::BasicUser) << false;
    }
    void buttonsFollowTheUserType()
    {
        QFETCH(int, userType);
        QFETCH(bool, editorToDeviceEnabled);
        SimProcessor& sim = addSim("Studio");
        openWindow();
        m_window->setUserType(userType);
        QVERIFY(waitForRow(sim));
        QVERIFY(!deviceToEditor()->isEnabled());
        QVERIFY(select(sim));
        QCOMPARE(editorToDevice()->isEnabled(), editorToDeviceEnabled);
        QVERIFY(deviceToEditor()->isEnabled());
        QVERIFY(!offlineButton()->isEnabled());
        // A change of user type shows at once.
        m_window->setUserType(EditorWindow::Administrator);
        QVERIFY(editorToDevice()->isEnabled());
        m_window->setUserType(EditorWindow::BasicUser);
        QVERIFY(!editorToDevice()->isEnabled());
        QVERIFY(deviceToEditor()->isEnabled());
    }

    // ---- connecting ------------------------------------------------------------------

    // From the main window's modal run to the first synchronisation in each
    // direction; the processor to editor kind follows the user type; OFFLINE
    // leaves without a lost-connection message.
    void connectsInBothDirectionsAndGoesOffline()
    {
        SimProcessor& sim = addSim("Studio");
        openWindow();
        QVERIFY(waitForRow(sim));
        MessageBoxCatcher boxes;
        bool clicked = false;
        boxes.onDialog = [&](QWidget* modal) {
            if (modal != dialog() || clicked || !QTest::qWaitForWindowExposed(modal))
                return;
            clicked = true;
            QVERIFY(select(sim));
            QTest::mouseClick(editorToDevice(), Qt::LeftButton);
        };
        m_window->setPasscode(QStringLiteral("1234"));
        m_window->selectDevice(); // returns when the dialog closes itself
        QVERIFY(clicked);
        QVERIFY(dialog()->isHidden());
        QCOMPARE(m_window->deviceAddress(), macText(sim));
        QCOMPARE(dialog()->connectedDeviceAddress(), macText(sim));
        QVERIFY(waitOnline());
        QVERIFY(received(sim, "event RDQ4:Authorize 1 \"1234\""));
        QVERIFY(received(sim, "event RDQ4:TransSyncData Ed2RDQ ALL "));
        QVERIFY(m_syncs[0]->file("setup").has_value());
        QVERIFY(offlineButton()->isEnabled());
        QVERIFY(!editorToDevice()->isEnabled()); // the connected one
        QVERIFY(dialog()->isHidden());

        struct Step {
            int userType;
            const char* kind;
        };
        for (const Step& step : {Step{EditorWindow::Administrator, "ALL"}, Step{EditorWindow::AdvancedUser, "current_setup"},
                                 Step{EditorWindow::BasicUser, "current_setup"}}) {
            dialog()->show();
            QTest::mouseClick(offlineButton(), Qt::LeftButton);
            QVERIFY(dialog()->isHidden());
            QVERIFY(!m_window->isOnline());
            QVERIFY(m_api->attachedModel() == nullptr);
            QVERIFY(sim.waitForUnlinked(kWaitMs));
            QVERIFY(!offlineButton()->isEnabled());
            QVERIFY(dialog()->connectedDeviceAddress().isEmpty());
            m_window->setUserType(step.userType);
            const int links = sim.linkCount();
            sim.clearReceived();
            QVERIFY2(connectAndSync(sim, deviceToEditor()), step.kind);
            QCOMPARE(sim.linkCount(), links + 1);
            QVERIFY2(received(sim, std::string("event RDQ4:TransSyncData RDQ2Ed ") + step.kind + " "), step.kind);
        }
        QTest::qWait(50);
        QCOMPARE(boxes.texts, QStringList());
    }

    // The link closes during its opening exchange: the message, and idle again.
    void refusedLinkShowsTheMessageAndReturnsToIdle()
    {
        SimProcessor& sim = addSim("Studio");
        openWindow();
        QVERIFY(waitForRow(sim));
        sim.setDropOnAccept(SimDrop::Rst);
        MessageBoxCatcher boxes;
        QVERIFY(select(sim));
        QTest::mouseClick(deviceToEditor(), Qt::LeftButton);
        QVERIFY(sim.waitForLinkCount(1, kWaitMs));
        // The reset ends the opening exchange.
        QVERIFY(advancePastSilence([&] { return !boxes.texts.isEmpty(); }));
        QCOMPARE(boxes.texts, QStringList{kFailed});
        QCOMPARE(boxes.titles, QStringList{"Select RDQ4"});
        QCOMPARE(boxes.icons, QList<QMessageBox::Icon>{QMessageBox::Critical});
        QVERIFY(dialog()->connectedDeviceAddress().isEmpty());
        QVERIFY(deviceToEditor()->isEnabled());
        QVERIFY(table()->isEnabled());
        QCOMPARE(dialog()->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!m_window->isOnline());
        QVERIFY(m_api->attachedModel() == nullptr);
    }

    void secondProcessorDropsTheFirstSilently()
    {
        SimProcessor& first = addSim("First");
        SimProcessor& second = addSim("Second");
        openWindow();
        QVERIFY(waitForRow(first));
        QVERIFY(waitForRow(second));
        MessageBoxCatcher boxes;
        QVERIFY(connectAndSync(first, editorToDevice()));
        QVERIFY(connectAndSync(second, editorToDevice()) || QTest::qWaitFor([&] { return second.isLinked(); }, kWaitMs));
        QVERIFY(first.waitForUnlinked(kWaitMs));
        QVERIFY(waitOnline());
        QVERIFY(received(second, "event RDQ4:TransSyncData Ed2RDQ ALL "));
        QCOMPARE(dialog()->connectedDeviceAddress(), macText(second));
        QTest::qWait(100);
        QCOMPARE(boxes.texts, QStringList());
        QVERIFY(m_window->isOnline());
    }

    // Neither Escape nor the close button leaves while a link is being made.
    void escapeAndCloseAreRefusedWhileConnecting()
    {
        SimProcessor& sim = addSim("Studio");
        openWindow();
        QVERIFY(waitForRow(sim));
        sim.setSilent(true);
        dialog()->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog()));
        QVERIFY(select(sim));
        QTest::mouseClick(deviceToEditor(), Qt::LeftButton);
        QCOMPARE(dialog()->cursor().shape(), Qt::WaitCursor);
        QVERIFY(!table()->isEnabled());
        QVERIFY(!child<QListWidget>("m_pInterfaceList")->isEnabled());
        QVERIFY(!deviceToEditor()->isEnabled());
        QTest::keyClick(dialog(), Qt::Key_Escape);
        QVERIFY(dialog()->isVisible());
        QVERIFY(!dialog()->close());
        QVERIFY(dialog()->isVisible());

        // The opening exchange times out: back to idle, and closing works.
        MessageBoxCatcher boxes;
        QVERIFY(sim.waitForLinkCount(1, kWaitMs));
        QVERIFY(advancePastSilence([&] { return !boxes.texts.isEmpty(); }));
        QCOMPARE(boxes.texts, QStringList{kFailed});
        QCOMPARE(dialog()->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(table()->isEnabled());
        QTest::keyClick(dialog(), Qt::Key_Escape);
        QVERIFY(dialog()->isHidden());
    }

    // ---- identify ----------------------------------------------------------------------

    void identifyOpensAShortLinkOrUsesTheConnectedOne()
    {
        SimProcessor& sim = addSim("Studio");
        openWindow();
        QVERIFY(waitForRow(sim));
        QVERIFY(select(sim));
        QTest::mouseClick(identifyButton(sim), Qt::LeftButton);
        // Both connect buttons wait for the identify link.
        QVERIFY(!editorToDevice()->isEnabled());
        QVERIFY(!deviceToEditor()->isEnabled());
        QVERIFY(sim.waitForLine(kIdentify + " 1", kWaitMs));
        QElapsedTimer sinceSent;
        sinceSent.start();
        QVERIFY(sim.waitForLine(kIdentify + " 0", kWaitMs));
        QTest::mouseClick(identifyButton(sim), Qt::LeftButton); // ignored
        QVERIFY(QTest::qWaitFor([&] { return !sim.isLinked() && sim.linkCount() == 1; }, kWaitMs));
        QVERIFY2(sinceSent.elapsed() >= 400, qPrintable(QString::number(sinceSent.elapsed())));
        QCOMPARE(sim.linkCount(), 1);
        QCOMPARE(countReceived(sim, kIdentify + " 1"), 1);
        QVERIFY(QTest::qWaitFor([&] { return deviceToEditor()->isEnabled(); }, kWaitMs));
        QVERIFY(editorToDevice()->isEnabled());
        QVERIFY(m_api->attachedModel() == nullptr);

        // Connected: the identify command goes on the existing link.
        QVERIFY(connectAndSync(sim, editorToDevice()));
        const int links = sim.linkCount();
        QTest::mouseClick(identifyButton(sim), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return countReceived(sim, kIdentify + " 1") == 2; }, kWaitMs));
        QTest::qWait(700);
        QCOMPARE(sim.linkCount(), links);
        QVERIFY(sim.isLinked());
        QVERIFY(m_window->isOnline());
    }

    // ---- passcode retry -------------------------------------------------------------------

    void refusedPasscodeIsRetriedAndStoredOnlyWhenTheRetryStarted_data()
    {
        // What happens while the refusal is shown: nothing, the row is
        // deselected, or the processor is asked to identify itself (its
        // identify link keeps the retry from starting).
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("retry starts") << "";
        QTest::newRow("nothing selected any more") << "deselect";
        QTest::newRow("identifying") << "identify";
    }
    void refusedPasscodeIsRetriedAndStoredOnlyWhenTheRetryStarted()
    {
        QFETCH(QString, meanwhile);
        SimProcessor& sim = addSim("Studio");
        m_syncs[0]->setPasscode("1234");
        openWindow();
        QVERIFY(waitForRow(sim));
        MessageBoxCatcher boxes;
        boxes.onBox = [&](QMessageBox*) {
            if (meanwhile == "deselect")
                table()->setCurrentCell(-1, -1);
            if (meanwhile == "identify" && dialog()->connectedDeviceAddress().isEmpty())
                identifyButton(sim)->click();
            // The refused link closes by itself; the identify press waits for that.
            return meanwhile != "identify" || countReceived(sim, kIdentify + " 1") == 1;
        };
        boxes.onDialog = [&](QWidget* modal) {
            auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("m_pPasscodeEdit"));
            if (edit == nullptr)
                return;
            QTest::keyClicks(edit, QStringLiteral("1234"));
            QTest::mouseClick(modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        };
        QVERIFY(select(sim));
        QTest::mouseClick(editorToDevice(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return boxes.dialogs.size() == 1; }, kWaitMs));
        QCOMPARE(boxes.texts, QStringList{"Invalid passcode"});
        if (!meanwhile.isEmpty()) {
            QTest::qWait(200);
            QCOMPARE(m_window->passcode(), QStringLiteral("    "));
            QVERIFY(!m_window->isOnline());
            QCOMPARE(sim.linkCount(), meanwhile == "identify" ? 2 : 1);
        } else {
            QCOMPARE(m_window->passcode(), QStringLiteral("1234"));
            QVERIFY(waitOnline());
            QCOMPARE(sim.linkCount(), 2);
            QVERIFY(received(sim, "event RDQ4:Authorize 1 \"1234\""));
            // Connected: a retry cannot start.
            QVERIFY(!dialog()->retryWithPasscode(QStringLiteral("5678")));
        }
    }

    // ---- shutdown ---------------------------------------------------------------------------

    // The window goes while a synchronisation runs: links and discovery end
    // first, nothing is shown, nothing reports to a destroyed window.
    void shutdownWhileSynchronising()
    {
        SimProcessor& sim = addSim("Studio");
        m_syncs[0]->setStall("setup", 2);
        openWindow();
        QVERIFY(waitForRow(sim));
        MessageBoxCatcher boxes;
        QVERIFY(select(sim));
        QTest::mouseClick(editorToDevice(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return m_window->isSynchronizing(); }, kWaitMs));
        m_window.reset();
        QVERIFY(m_manager->observer.load() == nullptr);
        QVERIFY(m_manager->devices().empty());
        QVERIFY(m_api->attachedModel() == nullptr);
        QVERIFY(sim.waitForUnlinked(kWaitMs));
        QTest::qWait(50);
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join('|')));
    }

    // ---- a real interface ---------------------------------------------------------------

    // Run by tests/Editor/veth.sh inside a namespace holding a veth pair: the
    // system's interface list offers both ends, the editor's end is chosen by
    // its hardware address, and the processor on the other end is found,
    // connected and synchronised through it.
    void connectsOverARealInterface()
    {
        const QString name = QString::fromLocal8Bit(qgetenv("RDQ4_VETH"));
        const std::string peer = qgetenv("RDQ4_VETH_PEER").toStdString();
        if (name.isEmpty() || peer.empty())
            QSKIP("needs the veth pair that tests/Editor/veth.sh makes");
        SelectDeviceDialog::setInterfaceProvider(nullptr);
        SimProcessor& sim = addSim("Far Studio", "Korvan", peer, "255.255.255.0");
        openWindow();
        SelectDeviceDialog::setInterfaceProvider([] { return QList<SelectDeviceDialog::NetworkInterface>{testInterface()}; });
        const QNetworkInterface nic = QNetworkInterface::interfaceFromName(name);
        QVERIFY(nic.isValid());
        QStringList offered;
        auto* list = child<QListWidget>("m_pInterfaceList");
        for (int i = 0; i < list->count(); ++i)
            offered << list->item(i)->text();
        QVERIFY2(offered.contains(name), qPrintable(offered.join(',')));
        QVERIFY(!offered.contains(QStringLiteral("lo")));
        QVERIFY(dialog()->selectInterfaceByAddress(nic.hardwareAddress()));
        QCOMPARE(dialog()->interfaceAddress(), nic.hardwareAddress());
        QVERIFY(waitForRow(sim));
        QVERIFY(connectAndSync(sim, editorToDevice()));
        QVERIFY(received(sim, "event RDQ4:TransSyncData Ed2RDQ ALL "));
        QVERIFY(m_syncs.back()->file("setup").has_value());
        QCOMPARE(QString::fromStdString(sim.linkPeerAddress()), nic.addressEntries().front().ip().toString());
    }

    // ---- races --------------------------------------------------------------------------------

    // Losses on the device list's task race identify and connect presses on
    // the GUI thread: nothing deadlocks, nothing uses a deleted device.
    void lossesRaceConnectsAndIdentifies()
    {
        SimProcessor& sim = addSim("Studio");
        sim.setSilent(true); // links stay in their opening exchange
        openWindow();
        MessageBoxCatcher boxes;
        for (int round = 0; round < 6; ++round) {
            QVERIFY(waitForRow(sim));
            std::atomic<bool> lost{false};
            std::thread loser([&] { lost = lose(sim); });
            while (!lost && rowOf(sim) >= 0) {
                if (IdentifyButton* button = identifyButton(sim))
                    button->click();
                if (select(sim)) {
                    if (round % 2)
                        deviceToEditor()->click();
                    else
                        editorToDevice()->click();
                }
                QTest::qWait(5);
            }
            loser.join();
            QVERIFY(lost);
            QTRY_COMPARE_WITH_TIMEOUT(table()->rowCount(), 0, kWaitMs);
            QVERIFY(dialog()->connectedDeviceAddress().isEmpty());
            QVERIFY(table()->isEnabled());
            sim.setDiscoverySilent(false);
            QVERIFY(nextQuery());
        }
    }

    // An established link closes by itself (the processor reset it, or a
    // time-out) while the user takes it offline.
    void linkClosingByItselfWhileTheGuiDisconnects()
    {
        SimProcessor& sim = addSim("Studio");
        openWindow();
        QVERIFY(waitForRow(sim));
        MessageBoxCatcher boxes;
        for (int round = 0; round < 4; ++round) {
            QVERIFY(connectAndSync(sim, editorToDevice()));
            QVERIFY(sim.dropLink(SimDrop::Rst));
            std::thread clock([] { online::advanceClock(SCPDevice::kCommandMs + 1000); });
            dialog()->offline();
            clock.join();
            QVERIFY(QTest::qWaitFor([&] { return dialog()->connectedDeviceAddress().isEmpty(); }, kWaitMs));
            QVERIFY(m_api->attachedModel() == nullptr);
            // The window hears of the close through its event queue.
            QVERIFY(QTest::qWaitFor([&] { return !m_window->isOnline(); }, kWaitMs));
            QVERIFY(sim.waitForUnlinked(kWaitMs));
        }
        QTest::qWait(50);
        // Each close either was the user's (no message) or came first (the lost-connection message).
        for (const QString& text : boxes.texts)
            QCOMPARE(text, kLost);
    }
};

int main(int argc, char** argv)
{
    if (!privatenet::enter(argc, argv))
        return 1;
    QApplication app(argc, argv);
    TestSelectDeviceOnline test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SelectDeviceOnline.moc"
