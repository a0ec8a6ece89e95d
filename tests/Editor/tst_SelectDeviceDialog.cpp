// The device-selection dialog without a device list, over the fake parameter
// API, as the main window's tests build it: the form, which interfaces are
// offered, and that nothing connects, closes wrongly or is retried.
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "FakeMemAPI.h"
#include "SelectDeviceDialog.h"
#include "TestWaits.h"

using Interface = SelectDeviceDialog::NetworkInterface;
// Lets QTest::addColumn<Interface> and QFETCH carry the struct through test data rows, as
// interfaceFilter_data needs.
Q_DECLARE_METATYPE(Interface)

namespace {

// Makes one address entry per string, in the given order; loopback and valid default so that most
// rows only vary the name, hardware address and addresses.
Interface makeInterface(const QString& name, const QString& mac, const QStringList& addresses, bool loopback = false,
                        bool valid = true)
{
    Interface i;
    i.name = name;
    i.hardwareAddress = mac;
    i.valid = valid;
    i.loopback = loopback;
    for (const QString& a : addresses)
        i.entries.append(qMakePair(QHostAddress(a), QHostAddress(a.contains(':') ? "ffff::" : "255.255.255.0")));
    return i;
}

} // namespace

class TestSelectDeviceDialog : public QObject {
    Q_OBJECT

private:
    EditorTestEnvironment m_env;
    // Every window built here gets this fake API; none gets a device manager, so no device list
    // exists.
    FakeMemAPI m_api;
    // The dialog's form and its behaviour without a device list do not depend
    // on how the window started, so those tests share one window;
    // useSharedWindow() puts back what they change.
    std::unique_ptr<EditorWindow> m_shared;
    QString m_sharedPasscode; // as the shared window's dialog started
    // Built for one test that looks at how a window starts.
    std::unique_ptr<EditorWindow> m_fresh;
    // Points into m_shared or m_fresh and is cleared in cleanup(), so dialog() and child() must
    // not be used before a make or use call.
    EditorWindow* m_window = nullptr; // the one the test works on

    // A new window over the interfaces offered now and the settings stored now.
    void makeWindow()
    {
        // The previous window is destroyed before the next is constructed, so two windows never
        // exist at once.
        m_fresh.reset();
        // The null second argument is the device manager: the window runs without a device list.
        m_fresh.reset(new EditorWindow(&m_api, nullptr));
        m_fresh->setUserType(EditorWindow::Administrator);
        m_window = m_fresh.get();
    }
    void useSharedWindow()
    {
        // Built lazily on the first test that asks, and kept until cleanupTestCase or a failed
        // test.
        if (!m_shared) {
            m_shared.reset(new EditorWindow(&m_api, nullptr));
            // Read once, before any test changes it, so later calls can restore the starting
            // value.
            m_sharedPasscode = m_shared->selectDeviceDialog()->passcode();
        }
        m_window = m_shared.get();
        // Set on each call, since a test may change the user type of the shared window.
        m_window->setUserType(EditorWindow::Administrator);
        // Restores the value withoutDeviceListNothingConnects changes to "1234".
        dialog()->setPasscode(m_sharedPasscode);
    }
    SelectDeviceDialog* dialog() const { return m_window->selectDeviceDialog(); }
    template <typename T>
    T* child(const char* name) const
    {
        // Searches recursively among the dialog's descendants by object name; the window's other
        // widgets are not searched.
        return dialog()->findChild<T*>(QLatin1String(name));
    }

private slots:
    // Runs before each test: stored settings are cleared, so no earlier selection is restored, and
    // three interfaces are offered to the next window built.
    void init()
    {
        m_env.clearSettings();
        // Of these three, lo is loopback with an all-zero address, so only eth0 and eth1 reach the
        // dialog's list.
        SelectDeviceDialog::setInterfaceProvider([] {
            return QList<Interface>{makeInterface("lo", "00:00:00:00:00:00", {"127.0.0.1"}, true),
                                    makeInterface("eth0", "02:11:22:33:44:55", {"fe80::1", "192.0.2.10"}),
                                    makeInterface("eth1", "02:11:22:33:44:66", {"198.51.100.7"})};
        });
    }
    void cleanup()
    {
        m_window = nullptr;
        // The fresh window always goes; the shared one survives a passing test.
        m_fresh.reset();
        // A dialog left open or half-used by a failed test is not put back.
        if (QTest::currentTestFailed())
            m_shared.reset();
        // Tests that install their own provider need not undo it.
        SelectDeviceDialog::setInterfaceProvider(nullptr);
    }
    // The shared window outlives every test and goes here.
    void cleanupTestCase() { m_shared.reset(); }

    // Minimum and maximum size are equal, so the dialog is fixed at 500 by 300; the geometries
    // below are relative to the dialog.
    void formAsLaidOut()
    {
        useSharedWindow();
        SelectDeviceDialog* d = dialog();
        QCOMPARE(d->objectName(), QStringLiteral("SelectDeviceDialog"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Select RDQ4"));
        QCOMPARE(d->minimumSize(), QSize(500, 300));
        QCOMPARE(d->maximumSize(), QSize(500, 300));
        QCOMPARE(d->windowModality(), Qt::ApplicationModal);
        QVERIFY(!(d->windowFlags() & Qt::WindowContextHelpButtonHint));
        QVERIFY(d->isHidden());
        const struct {
            const char* name;
            QRect geometry;
        } widgets[] = {
            {"m_pInterfaceLabel", {0, 40, 61, 16}},        {"m_pInterfaceList", {60, 10, 421, 71}},
            {"m_pDeviceLabel", {0, 160, 61, 16}},          {"m_pDeviceTable", {60, 100, 421, 131}},
            {"m_pOfflineButton", {60, 250, 91, 31}},       {"m_pConnectEditorToDevice", {170, 240, 131, 51}},
            {"m_pConnectDeviceToEditor", {310, 240, 131, 51}},
        };
        for (const auto& w : widgets)
            QCOMPARE(child<QWidget>(w.name)->geometry(), w.geometry);
        QCOMPARE(child<QLabel>("m_pInterfaceLabel")->text(), QStringLiteral("NIC"));
        QCOMPARE(child<QLabel>("m_pDeviceLabel")->text(), QStringLiteral("Device"));
        QCOMPARE(child<QPushButton>("m_pOfflineButton")->text(), QStringLiteral("OFFLINE"));
        QCOMPARE(child<QPushButton>("m_pConnectEditorToDevice")->text(), QString::fromUtf8("CONNECT\n(Editor \u2192 RDQ4)"));
        QCOMPARE(child<QPushButton>("m_pConnectDeviceToEditor")->text(), QString::fromUtf8("CONNECT\n(RDQ4 \u2192 Editor)"));

        auto* table = child<QTableWidget>("m_pDeviceTable");
        QCOMPARE(table->columnCount(), 3);
        const QStringList headers{"Name", "IP Address", "Identify"};
        // The widths add up to 419, two less than the table's 421-pixel width, with the horizontal
        // scroll bar kept off as checked below.
        const int widths[] = {239, 120, 60};
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(table->horizontalHeaderItem(c)->text(), headers[c]);
            QCOMPARE(table->columnWidth(c), widths[c]);
            QCOMPARE(table->horizontalHeader()->sectionResizeMode(c), QHeaderView::Fixed);
        }
        QVERIFY(table->verticalHeader()->isHidden());
        QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(table->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(!table->showGrid());
        QVERIFY(!table->tabKeyNavigation());
        QCOMPARE(table->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

        // Tab order: interface list, table, OFFLINE, the two connect buttons.
        const QStringList expected{"m_pInterfaceList", "m_pDeviceTable", "m_pOfflineButton",
                                   "m_pConnectEditorToDevice", "m_pConnectDeviceToEditor"};
        QStringList order;
        QWidget* w = child<QWidget>("m_pInterfaceList");
        // Follows the focus chain from the interface list and keeps only the five expected names,
        // in the order met; the 50-step bound ends the loop if the chain never reaches all five,
        // and the compare then fails.
        for (int i = 0; i < 50 && order.size() < 5; ++i, w = w->nextInFocusChain())
            if (expected.contains(w->objectName()))
                order << w->objectName();
        QCOMPARE(order, expected);
    }

    // Together the rows require a valid, non-loopback interface, a hardware address of exactly six
    // two-digit hexadecimal parts that are not all zero (either letter case), and at least one
    // IPv4 entry; for example, "2:11:22:33:44:55" fails on its one-digit first part.
    void interfaceFilter_data()
    {
        QTest::addColumn<Interface>("interface");
        QTest::addColumn<bool>("offered");
        QTest::newRow("ordinary") << makeInterface("a", "02:11:22:33:44:55", {"192.0.2.1"}) << true;
        QTest::newRow("lower-case address") << makeInterface("a", "02:ab:cd:ef:00:01", {"192.0.2.1"}) << true;
        QTest::newRow("IPv6 then IPv4") << makeInterface("a", "02:11:22:33:44:55", {"fe80::1", "192.0.2.1"}) << true;
        QTest::newRow("two IPv4") << makeInterface("a", "02:11:22:33:44:55", {"192.0.2.1", "198.51.100.1"}) << true;
        QTest::newRow("loopback") << makeInterface("lo", "02:11:22:33:44:55", {"127.0.0.1"}, true) << false;
        QTest::newRow("invalid") << makeInterface("a", "02:11:22:33:44:55", {"192.0.2.1"}, false, false) << false;
        QTest::newRow("no hardware address") << makeInterface("tun0", "", {"192.0.2.1"}) << false;
        QTest::newRow("all-zero address") << makeInterface("a", "00:00:00:00:00:00", {"192.0.2.1"}) << false;
        QTest::newRow("no IPv4") << makeInterface("a", "02:11:22:33:44:55", {"fe80::1"}) << false;
        QTest::newRow("no address at all") << makeInterface("a", "02:11:22:33:44:55", {}) << false;
        QTest::newRow("eight bytes") << makeInterface("ib0", "02:11:22:33:44:55:66:77", {"192.0.2.1"}) << false;
        QTest::newRow("twenty bytes")
            << makeInterface("ib0", "80:00:00:48:FE:80:00:00:00:00:00:00:00:02:C9:03:00:0D:7E:81", {"192.0.2.1"})
            << false;
        QTest::newRow("five bytes") << makeInterface("a", "02:11:22:33:44", {"192.0.2.1"}) << false;
        QTest::newRow("not hexadecimal") << makeInterface("a", "02:11:22:33:44:5G", {"192.0.2.1"}) << false;
        QTest::newRow("one-digit part") << makeInterface("a", "2:11:22:33:44:55", {"192.0.2.1"}) << false;
    }
    void interfaceFilter()
    {
        QFETCH(Interface, interface);
        QFETCH(bool, offered);
        // Static, so the filter is checked on one interface without building a window.
        QCOMPARE(SelectDeviceDialog::isOffered(interface), offered);
    }

    void offeredInterfacesAreListedOnceAndTheFirstIsSelected()
    {
        makeWindow();
        auto* list = child<QListWidget>("m_pInterfaceList");
        // lo is dropped, so of init's three interfaces two rows remain, in the provider's order.
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QStringLiteral("eth0"));
        QCOMPARE(list->item(1)->text(), QStringLiteral("eth1"));
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(dialog()->interfaceAddress(), QStringLiteral("02:11:22:33:44:55"));

        QVERIFY(dialog()->selectInterfaceByAddress(QStringLiteral("02:11:22:33:44:66")));
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(dialog()->interfaceAddress(), QStringLiteral("02:11:22:33:44:66"));
        // An address with no row returns false and leaves the current selection as it was.
        QVERIFY(!dialog()->selectInterfaceByAddress(QStringLiteral("02:00:00:00:00:99")));
        QCOMPARE(dialog()->interfaceAddress(), QStringLiteral("02:11:22:33:44:66"));

        // The window stores the selected interface and selects it again next time.
        m_fresh.reset();
        // No user type is set here: restoring the interface does not depend on it.
        m_fresh.reset(new EditorWindow(&m_api, nullptr));
        m_window = m_fresh.get();
        QCOMPARE(dialog()->interfaceAddress(), QStringLiteral("02:11:22:33:44:66"));
    }

    void noUsableInterfaceLeavesEverythingEmpty()
    {
        // Installed before makeWindow because the list reflects the provider in place when the
        // window is built.
        SelectDeviceDialog::setInterfaceProvider(
            [] { return QList<Interface>{makeInterface("lo", "00:00:00:00:00:00", {"127.0.0.1"}, true)}; });
        makeWindow();
        QCOMPARE(child<QListWidget>("m_pInterfaceList")->count(), 0);
        QCOMPARE(child<QTableWidget>("m_pDeviceTable")->rowCount(), 0);
        // With no interface offered, the interface address is an empty string.
        QVERIFY(dialog()->interfaceAddress().isEmpty());
    }

    // Without a device list nothing is found, so nothing can be connected,
    // preselected, retried or taken offline; the dialog closes as usual.
    void withoutDeviceListNothingConnects()
    {
        useSharedWindow();
        SelectDeviceDialog* d = dialog();
        for (const char* name : {"m_pOfflineButton", "m_pConnectEditorToDevice", "m_pConnectDeviceToEditor"})
            QVERIFY2(!child<QPushButton>(name)->isEnabled(), name);
        QVERIFY(!d->selectDeviceByAddress(QStringLiteral("02:00:00:00:00:02")));
        QVERIFY(d->connectedDeviceAddress().isEmpty());
        d->setPasscode(QStringLiteral("1234"));
        // Without a device there is nothing to retry, so the call returns false and the passcode
        // set just before stays.
        QVERIFY(!d->retryWithPasscode(QStringLiteral("4321")));
        QCOMPARE(d->passcode(), QStringLiteral("1234"));
        d->connectEditorToDevice();
        d->connectDeviceToEditor();
        d->offline();
        // None of the three calls above set a connected device.
        QVERIFY(d->connectedDeviceAddress().isEmpty());

        d->show();
        // Escape is only sent once the dialog is actually exposed, within kTestWait.
        QVERIFY(QTest::qWaitForWindowExposed(d, kTestWait));
        QTest::keyClick(d, Qt::Key_Escape);
        QVERIFY(d->isHidden());
        d->show();
        // Shown again, closing it by call hides it as well.
        d->close();
        QVERIFY(d->isHidden());
    }
};

// Generates main(), which constructs the application object and runs every private slot above.
QTEST_MAIN(TestSelectDeviceDialog)
#include "tst_SelectDeviceDialog.moc"
