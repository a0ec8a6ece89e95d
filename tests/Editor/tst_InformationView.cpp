// The information view over the test API: what typed addresses, masks and
// nicknames write (and what the field shows afterwards), the connection and
// error texts, and which widgets are usable per user type, online state and
// the processor's device lock. The change passcode dialog's own input rules.
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <thread>

#include "AttachedProcessor.h"
#include "ChangePasscodeDialog.h"
#include "Controls/ColorPushButtonController.h"
#include "Controls/TextEditController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "FakeMemAPI.h"
#include "MessageBoxCatcher.h"
#include "ParameterMemory/SmdItems.h"
#include "TestWaits.h"
#include "Views/InformationView.h"

using Octets = QVector<int>;
// Registers the QVector<int> alias with Qt's meta-type system, so it can serve as a QTest data
// column type and be read back with QFETCH.
Q_DECLARE_METATYPE(Octets)

namespace {

// Declares on the fake API each item these tests read or write through the view; buildWindow calls
// this right after creating the API and before constructing the window.
void defineInformationItems(FakeMemAPI& api)
{
    api.defineItem(SMD_DevIpSelectMode, FakeMemAPI::Item{"SMD_ITEM_UID_DevIpSelectMode", 0, 3, 0, 1, 1});
    // The three next-boot address items share one definition, so each gets a distinct identifier
    // by appending its item number; store, resetItems and addressCommits treat each as four
    // instances, 0 to 3, one per octet.
    for (int item : {SMD_DevIpAddressNextBoot, SMD_DevSubnetMaskNextBoot, SMD_DevDefaultGatewayNextBoot})
        api.defineItem(item, FakeMemAPI::Item{"SMD_ITEM_UID_Address" + std::to_string(item), 0, 255, 255, 1, 4});
    // resetItems clears sixteen instances of this item, while connectionInformation sets only the
    // first six.
    api.defineItem(SMD_DevClientType, FakeMemAPI::Item{"SMD_ITEM_UID_DevClientType", 0, 255, 0, 1, 16});
    api.defineItem(SMD_DevNickName, FakeMemAPI::Item{"SMD_ITEM_UID_DevNickName", 0, 0, 0, 32, 1, true});
    // The alarm word: errorInformation writes successive values of it, and resetItems writes 0 to
    // empty the view's error list.
    api.defineItem(SMD_DevSystemAlarm, FakeMemAPI::Item{"SMD_ITEM_UID_DevSystemAlarm", 0, 0xFFFF, 0, 1, 1});
}

} // namespace

// Runs against one EditorWindow built over a FakeMemAPI and shared between test functions. init
// builds it on first use and otherwise resets the items. cleanup drops it after a failure, so the
// next init builds a new one. The one test that needs the real API drops it and builds its own.
class TestInformationView : public QObject {
    Q_OBJECT

private:
    EditorTestEnvironment m_env;
    // Owns the fake API; the window is handed only its raw pointer, so the API must outlive the
    // window.
    std::unique_ptr<FakeMemAPI> m_api;
    std::unique_ptr<EditorWindow> m_window;
    // Recreated by init and destroyed by cleanup, so each test starts with a catcher that has
    // recorded nothing.
    std::unique_ptr<MessageBoxCatcher> m_boxes;

    // Returns the first InformationView under the window; callers dereference it directly, so it
    // relies on init having built the window.
    InformationView* view() const { return m_window->findChild<InformationView*>(); }
    template <typename T = QWidget>
    T* child(const char* name) const
    {
        T* w = view()->findChild<T*>(QLatin1String(name));
        // A missing name stops the whole run with qFatal instead of letting a test dereference
        // null, so a renamed widget shows up here by name.
        if (w == nullptr)
            qFatal("no widget %s", name);
        return w;
    }
    // Maps an item to its text control; every item other than the three address items,
    // SMD_DevNickName included, falls through to the nickname field.
    TextEditController* field(int item) const
    {
        switch (item) {
        case SMD_DevIpAddressNextBoot: return child<TextEditController>("m_pStaticIPAddress");
        case SMD_DevSubnetMaskNextBoot: return child<TextEditController>("m_pStaticIPSubnetMask");
        case SMD_DevDefaultGatewayNextBoot: return child<TextEditController>("m_pStaticIPGateway");
        default: return child<TextEditController>("m_pInformationNickname");
        }
    }
    // Types into the field's inline editor as a user does and commits with Enter.
    void type(TextEditController* control, const QString& text)
    {
        // The double click goes to the window handle, so the control's centre is mapped into
        // window coordinates; it opens the inline editor that the next lines type into.
        QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                           control->mapTo(m_window.get(), control->rect().center()));
        QLineEdit* editor = control->lineEdit();
        QVERIFY(editor->isVisible());
        // Selecting all and deleting clears the old value first, so the typed text replaces it;
        // with an empty string this commits an empty field.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor commits from the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(!control->isEditing(), kTestWait);
    }
    // Writes the four octets as instances 0 to 3 through deviceWrite, the processor side of the
    // fake, so the view learns of them through its observers; octets needs at least four entries.
    void store(int item, const Octets& octets)
    {
        for (int x = 0; x < 4; ++x)
            m_api->deviceWrite(item, x, 0, octets[x]);
    }
    // Collects, in order, the value of each recorded write whose address is item; the list stays
    // empty when nothing was written there, which is what the refused rows of addressCommits
    // expect.
    Octets writtenTo(int item) const
    {
        Octets out;
        for (const FakeMemAPI::Write& w : m_api->writes())
            if (w.address == item)
                out << w.value;
        return out;
    }
    QString text(const char* area) const { return child<QPlainTextEdit>(area)->toPlainText(); }

    // Building the window is most of this program's time, so the tests share
    // one and each starts from the values a new API holds.
    void buildWindow()
    {
        // Settings are cleared first, so the new window starts from defaults rather than from
        // whatever an earlier window or test left behind.
        m_env.clearSettings();
        m_api.reset(new FakeMemAPI);
        defineInformationItems(*m_api);
        // The window gets only the raw pointer, which is why dropWindow destroys the window before
        // the API.
        m_window.reset(new EditorWindow(m_api.get(), nullptr));
    }
    void dropWindow()
    {
        // The window is destroyed first, then the API: the window was built over the API, and
        // observesExactlyItsItems shows that its destruction leaves no registration behind with
        // the API.
        m_window.reset();
        m_api.reset();
    }
    // Every item back at its default through the view's own observers (the
    // error list empties with the alarm word), and nothing counted since.
    void resetItems()
    {
        // Sets four instances of each address item to 255, which addressDisplays shows reads back
        // as an empty field.
        for (int item : {SMD_DevIpAddressNextBoot, SMD_DevSubnetMaskNextBoot, SMD_DevDefaultGatewayNextBoot})
            for (int x = 0; x < 4; ++x)
                m_api->deviceWrite(item, x, 0, 255);
        m_api->deviceWrite(SMD_DevIpSelectMode, 0, 0, 0);
        // Sets all sixteen client type counts to zero; zero counts produce no line, so the
        // connection text starts empty.
        for (int x = 0; x < 16; ++x)
            m_api->deviceWrite(SMD_DevClientType, x, 0, 0);
        m_api->deviceWrite(SMD_DevSystemAlarm, 0, 0, 0);
        m_api->setString(SMD_DevNickName, 0, 0, std::string());
        // Counters and modified flags are cleared last, after the resetting writes, so a test
        // counts only the calls it causes itself.
        m_api->resetCounters();
        m_api->clearModified();
    }
    // Tests that build a window of their own over the real API.
    static bool bringsItsOwnWindow()
    {
        // Matched by the test function's name, so renaming that test needs the same change here.
        return qstrcmp(QTest::currentTestFunction(), "nicknameNeedsUserTypeAndClearDeviceLock") == 0;
    }

private slots:
    void init()
    {
        m_boxes.reset(new MessageBoxCatcher);
        // That test builds its own window over the real API, so the shared one is destroyed first;
        // with m_window left null, the next init builds a new shared window.
        if (bringsItsOwnWindow()) {
            dropWindow();
            m_env.clearSettings();
            return;
        }
        // m_window is null on the first test and after any test that dropped the window.
        if (m_window == nullptr)
            buildWindow();
        else
            resetItems();
        // Administrator online is the state in which the fields and the administrator buttons are
        // enabled, as enablingAndShowing shows; tests that need another user type set it
        // themselves.
        m_window->setUserType(EditorWindow::Administrator);
        m_window->show();
        // A dialog of an earlier test took the activation with it.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get(), kTestWait));
        // The view is brought up here, which the visibility check at the end of init relies on.
        m_window->selectInformationView();
        // Online is set last; tests that need the offline state go offline from here.
        m_window->setOnline(true);
        // The window's alarm handling is queued: an earlier test's alarm word
        // must reach it now, cleared, and not as a box in a later test.
        QCoreApplication::processEvents();
        QVERIFY(view()->isVisible());
    }
    void cleanup()
    {
        m_boxes.reset();
        // A failed test may have left an editor open or a value half-written.
        if (QTest::currentTestFailed())
            dropWindow();
    }
    void cleanupTestCase() { dropWindow(); }

    // The shown pixmap must equal the resource image pixel for pixel; both are converted to ARGB32
    // first, so a different storage format alone does not fail the comparison.
    void backgroundIsShownWithTheView()
    {
        // Decoded on the view's first show rather than with the window.
        const QImage shown = child<QLabel>("m_pBackground")->pixmap(Qt::ReturnByValue).toImage();
        const QImage picture(QStringLiteral(":/Editor/Images/info_back.png"));
        QCOMPARE(shown.size(), QSize(1360, 726));
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32), picture.convertToFormat(QImage::Format_ARGB32));
    }

    // Each row types into one address field that holds 192.168.0.10. written lists the octets
    // expected as writes to that item, with none meaning the commit is refused; shown is the
    // field's text afterwards. Refused rows keep showing the stored address. An empty entry writes
    // 255 to all four octets and shows empty, the same display that addressDisplays gives for
    // all-255.
    void addressCommits_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Octets>("written");
        QTest::addColumn<QString>("shown");
        const Octets none;
        const QString stored = QStringLiteral("192.168.0.10");
        QTest::newRow("address") << int(SMD_DevIpAddressNextBoot) << "10.0.0.5" << Octets{10, 0, 0, 5} << "10.0.0.5";
        QTest::newRow("address with 255")
            << int(SMD_DevIpAddressNextBoot) << "10.255.255.255" << Octets{10, 255, 255, 255} << "10.255.255.255";
        QTest::newRow("empty address") << int(SMD_DevIpAddressNextBoot) << "" << Octets{255, 255, 255, 255} << "";
        QTest::newRow("address 0.0.0.0") << int(SMD_DevIpAddressNextBoot) << "0.0.0.0" << none << stored;
        QTest::newRow("address all 255") << int(SMD_DevIpAddressNextBoot) << "255.255.255.255" << none << stored;
        QTest::newRow("leading zero") << int(SMD_DevIpAddressNextBoot) << "192.168.001.1" << none << stored;
        QTest::newRow("octet 256") << int(SMD_DevIpAddressNextBoot) << "256.1.1.1" << none << stored;
        QTest::newRow("three octets") << int(SMD_DevIpAddressNextBoot) << "1.2.3" << none << stored;
        QTest::newRow("five octets") << int(SMD_DevIpAddressNextBoot) << "1.2.3.4.5" << none << stored;
        QTest::newRow("trailing text") << int(SMD_DevIpAddressNextBoot) << "1.2.3.4x" << none << stored;
        QTest::newRow("gateway") << int(SMD_DevDefaultGatewayNextBoot) << "192.168.0.1" << Octets{192, 168, 0, 1}
                                 << "192.168.0.1";
        QTest::newRow("empty gateway") << int(SMD_DevDefaultGatewayNextBoot) << "" << Octets{255, 255, 255, 255} << "";
        QTest::newRow("gateway 0.0.0.0") << int(SMD_DevDefaultGatewayNextBoot) << "0.0.0.0" << none << stored;
        QTest::newRow("mask /24") << int(SMD_DevSubnetMaskNextBoot) << "255.255.255.0" << Octets{255, 255, 255, 0}
                                  << "255.255.255.0";
        QTest::newRow("mask /1") << int(SMD_DevSubnetMaskNextBoot) << "128.0.0.0" << Octets{128, 0, 0, 0}
                                 << "128.0.0.0";
        QTest::newRow("mask /31") << int(SMD_DevSubnetMaskNextBoot) << "255.255.255.254" << Octets{255, 255, 255, 254}
                                  << "255.255.255.254";
        QTest::newRow("empty mask") << int(SMD_DevSubnetMaskNextBoot) << "" << Octets{255, 255, 255, 255} << "";
        QTest::newRow("mask all 255") << int(SMD_DevSubnetMaskNextBoot) << "255.255.255.255" << none << stored;
        QTest::newRow("mask 0.0.0.0") << int(SMD_DevSubnetMaskNextBoot) << "0.0.0.0" << none << stored;
        QTest::newRow("mask with a hole") << int(SMD_DevSubnetMaskNextBoot) << "255.0.255.0" << none << stored;
        QTest::newRow("mask leading zero") << int(SMD_DevSubnetMaskNextBoot) << "255.255.255.00" << none << stored;
    }
    void addressCommits()
    {
        QFETCH(int, item);
        QFETCH(QString, typed);
        QFETCH(Octets, written);
        QFETCH(QString, shown);
        // The field must show the stored address before typing, so a refused row is known to leave
        // it unchanged.
        store(item, {192, 168, 0, 10});
        QCOMPARE(field(item)->string(), QStringLiteral("192.168.0.10"));
        // Counters are cleared after the setup writes, so only the commit's own writes and reads
        // are counted.
        m_api->resetCounters();
        type(field(item), typed);
        QCOMPARE(writtenTo(item), written);
        // Comparing the total number of writes with the expected list shows that the commit wrote
        // no other item.
        QCOMPARE(m_api->writes().size(), std::size_t(written.size()));
        QCOMPARE(field(item)->string(), shown);
        // One refresh after the commit (four reads), none per write.
        QCOMPARE(m_api->calls("getValue"), 4);
    }

    // Display alone: four octets of 255 show as an empty field, while 255 mixed with other octets,
    // or all zeros, show as dotted text.
    void addressDisplays_data()
    {
        QTest::addColumn<Octets>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("address") << Octets{192, 168, 0, 10} << "192.168.0.10";
        QTest::newRow("all 255") << Octets{255, 255, 255, 255} << "";
        QTest::newRow("some 255") << Octets{255, 255, 255, 0} << "255.255.255.0";
        QTest::newRow("zeros") << Octets{0, 0, 0, 0} << "0.0.0.0";
    }
    void addressDisplays()
    {
        QFETCH(Octets, stored);
        QFETCH(QString, shown);
        for (int item : {SMD_DevIpAddressNextBoot, SMD_DevSubnetMaskNextBoot, SMD_DevDefaultGatewayNextBoot}) {
            store(item, stored);
            QCOMPARE(field(item)->string(), shown);
        }
        // store goes through deviceWrite, which this test expects writes() not to list, so an
        // empty list means showing the values made the view write nothing back.
        QVERIFY(m_api->writes().empty());
    }

    // Each row commits a typed nickname over the stored Studio-A; written lists the expected
    // string writes, and an empty list means none. Retyping the same name, an empty name and a
    // trailing hyphen write nothing and leave Studio-A, while a leading hyphen and a single
    // character are accepted. Spaces, underscores, ! and . are dropped, so a b_c!d.e becomes
    // abcde.
    void nicknameCommits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QString>("shown");
        QTest::newRow("new name") << "Control-Room-2" << QStringList{"Control-Room-2"} << "Control-Room-2";
        QTest::newRow("leading hyphen") << "-B" << QStringList{"-B"} << "-B";
        QTest::newRow("one character") << "B" << QStringList{"B"} << "B";
        QTest::newRow("same name") << "Studio-A" << QStringList{} << "Studio-A";
        QTest::newRow("trailing hyphen") << "Room-" << QStringList{} << "Studio-A";
        QTest::newRow("empty") << "" << QStringList{} << "Studio-A";
        QTest::newRow("other characters dropped") << "a b_c!d.e" << QStringList{"abcde"} << "abcde";
        // Twenty-six characters fill the field, so the appended x never arrives and the written
        // name is the 26 n's alone.
        const QString longest(26, QLatin1Char('n'));
        QTest::newRow("27th character dropped") << longest + "x" << QStringList{longest} << longest;
    }
    void nicknameCommits()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, written);
        QFETCH(QString, shown);
        m_api->setString(SMD_DevNickName, 0, 0, "Studio-A");
        QCOMPARE(field(SMD_DevNickName)->string(), QStringLiteral("Studio-A"));
        // Clears the test's own setString from the counters, so stringWrites then holds only the
        // commit's writes.
        m_api->resetCounters();
        type(field(SMD_DevNickName), typed);
        QStringList got;
        for (const std::string& s : m_api->stringWrites())
            got << QString::fromStdString(s);
        // Only the count and the end of the last write are compared, so a last write carrying more
        // before the name still passes; on failure, the message lists every write joined by |.
        QVERIFY2(got.size() == written.size() && (written.isEmpty() || got.last().endsWith(written.last())),
                 qPrintable(got.join(QLatin1Char('|'))));
        // The stored string must be the last expected write, or still Studio-A when no write was
        // expected.
        QCOMPARE(QString::fromStdString(m_api->getString(SMD_DevNickName, 0, 0)),
                 written.isEmpty() ? "Studio-A" : written.last());
        QCOMPARE(field(SMD_DevNickName)->string(), shown);
    }

    // setString stands for the processor changing the name; the view shows it, and stringWrites
    // holding only the test's own calls proves that the view wrote nothing back.
    void nicknameFromTheProcessorWritesNothing()
    {
        m_api->resetCounters();
        m_api->setString(SMD_DevNickName, 0, 0, "Booth");
        QCOMPARE(field(SMD_DevNickName)->string(), QStringLiteral("Booth"));
        QCOMPARE(m_api->stringWrites().size(), std::size_t(1)); // the test's own
        // A stored name the commit would refuse comes back unchanged, unwritten.
        m_api->setString(SMD_DevNickName, 0, 0, "Booth-");
        QCOMPARE(field(SMD_DevNickName)->string(), QStringLiteral("Booth-"));
        QCOMPARE(m_api->stringWrites().size(), std::size_t(2));
    }

    // Instance counts become lines of name : count in instance order, with zero counts left out
    // and instance 4 never listed; for example, 2, 0, 1, 0, 9, 3 gives Editor 2, HALDE MASTER 1
    // and Control Device 3.
    void connectionInformation_data()
    {
        QTest::addColumn<Octets>("counts"); // instances 0 to 5
        QTest::addColumn<QString>("shown");
        QTest::newRow("three types") << Octets{2, 0, 1, 0, 9, 3}
                                     << "Editor : 2\nHALDE MASTER : 1\nControl Device : 3";
        QTest::newRow("all types") << Octets{1, 2, 3, 4, 5, 6}
                                   << "Editor : 1\nController : 2\nHALDE MASTER : 3\nHALDE FADER : 4\nControl Device : 6";
        QTest::newRow("only instance 4") << Octets{0, 0, 0, 0, 7, 0} << "";
    }
    void connectionInformation()
    {
        QFETCH(Octets, counts);
        QFETCH(QString, shown);
        // Only the first six instances are set; the rest stay at the zero that resetItems wrote.
        for (int x = 0; x < 6; ++x)
            m_api->deviceWrite(SMD_DevClientType, x, 0, counts[x]);
        QCOMPARE(text("m_pInformationConnectInformation"), shown);
        // Going offline empties the connection text.
        m_window->goOffline();
        QCOMPARE(text("m_pInformationConnectInformation"), QString());
    }

    // Each row is a sequence of alarm-word values and the error text after the last one. Errors
    // are listed in the order they first appeared: 0x80 then 0x82 gives battery, then fan, and
    // 0x80, 0x82, 0x86, 0x06 adds memory and then drops battery, leaving fan and memory. An error
    // that clears and returns goes to the end. Errors raised by one word follow the every-code
    // order, so 0x82 alone gives fan before battery. Bits 0x8, 0x10, 0x400 and 0x8000 produce no
    // text.
    void errorInformation_data()
    {
        QTest::addColumn<Octets>("alarms"); // successive values of the alarm word
        QTest::addColumn<QString>("shown");
        const QString fan = "Cooling fan is not working.", battery = "Battery is low.",
                      memory = "The memory on the unit does not work properly.", dante = "Dante error has occurred.",
                      ac = "AC power supply is not supplied.", dc = "DC power supply is not supplied.";
        QTest::newRow("battery, then fan") << Octets{0x80, 0x82} << battery + "\n" + fan;
        QTest::newRow("both at once") << Octets{0x82} << fan + "\n" + battery;
        QTest::newRow("battery cleared") << Octets{0x80, 0x82, 0x86, 0x06} << fan + "\n" + memory;
        QTest::newRow("battery back at the end") << Octets{0x80, 0x82, 0x02, 0x82} << fan + "\n" + battery;
        QTest::newRow("every code") << Octets{0x387}
                                    << QStringList{fan, battery, memory, dante, ac, dc}.join("\n");
        QTest::newRow("other bits ignored") << Octets{0x8 | 0x10 | 0x400 | 0x8000} << "";
        QTest::newRow("all cleared") << Octets{0x387, 0} << "";
    }
    void errorInformation()
    {
        QFETCH(Octets, alarms);
        QFETCH(QString, shown);
        // Each value goes through deviceWrite in turn, so the view sees every intermediate word,
        // not only the last.
        for (int word : alarms)
            m_api->deviceWrite(SMD_DevSystemAlarm, 0, 0, word);
        QCOMPARE(text("m_pInformationErrorInformation"), shown);
    }

    void offlineKeepsTheErrorList()
    {
        m_api->deviceWrite(SMD_DevSystemAlarm, 0, 0, 0x80);
        m_api->deviceWrite(SMD_DevSystemAlarm, 0, 0, 0x82);
        m_window->goOffline();
        QCOMPARE(text("m_pInformationErrorInformation"), QString());
        // Offline, the text is empty, yet the view still holds both errors in the order they
        // arose.
        QCOMPARE(view()->activeErrors(), (QList<int>{1, 0}));
        // The window clears the alarm word offline; the next synchronisation
        // brings the processor's word back before the window is online again,
        // and the errors keep the order they first had.
        m_api->deviceWrite(SMD_DevSystemAlarm, 0, 0, 0x82);
        QCOMPARE(text("m_pInformationErrorInformation"), QString());
        m_window->setOnline(true);
        QCOMPARE(text("m_pInformationErrorInformation"),
                 QStringLiteral("Battery is low.\nCooling fan is not working."));
    }

    void valuesFromAWorkerThreadArriveQueued()
    {
        // The writes come from a std::thread, so they must reach the view queued on the GUI
        // thread; the QTRY checks run the event loop until those queued updates arrive.
        std::thread worker([this] {
            // The connection text below expects Editor : 1 as the result of this single write.
            m_api->deviceWrite(SMD_DevNickName - 1, 0, 0, 1); // the editor's count
            for (int x = 0; x < 4; ++x)
                m_api->deviceWrite(SMD_DevIpAddressNextBoot, x, 0, 10 + x);
        });
        // Joined before any check, so all writes have happened and only their delivery is awaited.
        worker.join();
        QTRY_COMPARE_WITH_TIMEOUT(field(SMD_DevIpAddressNextBoot)->string(), QStringLiteral("10.11.12.13"), kTestWait);
        QTRY_COMPARE_WITH_TIMEOUT(text("m_pInformationConnectInformation"), QStringLiteral("Editor : 1"), kTestWait);
        // The fake counts no API read made off the GUI thread while those writes were handled.
        QCOMPARE(m_api->offThreadReads(), 0);
    }

    // Fields are enabled for administrators and advanced users online; the passcode and update
    // controls are enabled only for administrators online; nothing is enabled offline, whatever
    // the user type.
    void enablingAndShowing_data()
    {
        QTest::addColumn<int>("userType");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("fields");
        QTest::addColumn<bool>("adminButtons");
        QTest::newRow("administrator online") << int(EditorWindow::Administrator) << true << true << true;
        QTest::newRow("advanced user online") << int(EditorWindow::AdvancedUser) << true << true << false;
        QTest::newRow("basic user online") << int(EditorWindow::BasicUser) << true << false << false;
        QTest::newRow("administrator offline") << int(EditorWindow::Administrator) << false << false << false;
        QTest::newRow("basic user offline") << int(EditorWindow::BasicUser) << false << false << false;
    }
    void enablingAndShowing()
    {
        QFETCH(int, userType);
        QFETCH(bool, online);
        QFETCH(bool, fields);
        QFETCH(bool, adminButtons);
        // The user type is set while online; going offline afterwards must disable everything,
        // regardless of the user type.
        m_window->setUserType(userType);
        if (!online)
            m_window->goOffline();
        for (const char* name : {"m_pStaticIPAddress", "m_pStaticIPSubnetMask", "m_pStaticIPGateway",
                                 "m_pInformationNickname", "m_pStaticIPLine1", "m_pStaticIPLine3"})
            QVERIFY2(child(name)->isEnabled() == fields, name);
        for (const char* name : {"m_pChangePasscodeButton", "m_pUpdateButton", "m_pUpdateLine"})
            QVERIFY2(child(name)->isEnabled() == adminButtons, name);
        // Value widgets are shown exactly when online, independent of the user type.
        for (const char* name : {"m_pStaticIPAddress", "m_pStaticIPSubnetMask", "m_pStaticIPGateway", "m_pNetworkMode",
                                 "m_pNetworkMACAddress", "m_pInformationNickname", "m_pInformationVersion",
                                 "m_pInformationConnectInformation", "m_pInformationErrorInformation"})
            QVERIFY2(child(name)->isVisible() == online, name);
        // The labels and the legal notice stay for everyone.
        QVERIFY(child("m_pStaticIPAddressLabel")->isVisible());
        auto* legal = child<ColorPushButtonController>("m_pLegalButton");
        QCOMPARE(legal->geometry(), QRect(33, 224, 78, 21));
        QVERIFY(legal->isEnabled());
        // The catcher rejects the legal dialog as it appears, so the click returns and the test
        // can check which dialog was opened.
        m_boxes->onDialog = [](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); };
        QTest::mouseClick(legal, Qt::LeftButton);
        QCOMPARE(m_boxes->dialogs, QStringList{"LegalDialog"});
    }

    // Values changed while offline must not reach the view until setOnline, which then refreshes
    // every field at once.
    void comingOnlineRefreshesEverything()
    {
        m_window->goOffline();
        store(SMD_DevIpAddressNextBoot, {10, 0, 0, 1});
        m_api->setValue(SMD_DevIpSelectMode, 0, 0, 2);
        m_api->setString(SMD_DevNickName, 0, 0, "Late");
        // Client type instance 3 with a count of 2 shows as HALDE FADER : 2.
        m_api->deviceWrite(SMD_DevClientType, 3, 0, 2);
        // Still empty from resetItems, because the offline setString was not taken up.
        QCOMPARE(field(SMD_DevNickName)->string(), QString()); // not refreshed offline
        m_window->setOnline(true);
        QCOMPARE(field(SMD_DevIpAddressNextBoot)->string(), QStringLiteral("10.0.0.1"));
        // The network mode label shows the selection mode value as set, here 2.
        QCOMPARE(child<TextLabelController>("m_pNetworkMode")->string(), QStringLiteral("2"));
        QCOMPARE(field(SMD_DevNickName)->string(), QStringLiteral("Late"));
        QCOMPARE(text("m_pInformationConnectInformation"), QStringLiteral("HALDE FADER : 2"));
    }

    void observesExactlyItsItems()
    {
        QCOMPARE(m_api->registrationCount(view()), 12 + 1 + 5 + 1);
        m_api->resetCounters();
        // Destroying the window must leave no registration at all with the API; with m_window now
        // null, the next init builds a new window.
        m_window.reset();
        QCOMPARE(m_api->registrationCount(), 0);
    }

    // Nickname renaming needs both an editing user type and a clear device
    // lock, whichever of the two changed last.
    void nicknameNeedsUserTypeAndClearDeviceLock()
    {
        m_window.reset();
        // Declared before the processor and the window, so it is destroyed after both.
        RDQ4MemAPI api;
        AttachedProcessor processor(api);
        EditorWindow window(&api, nullptr);
        window.setUserType(EditorWindow::Administrator);
        window.setOnline(true);
        auto* nickname = window.findChild<QWidget*>(QStringLiteral("m_pInformationNickname"));
        // Sets the lock on the processor model and makes the window pick it up, checking that the
        // window reports the new state before the enabled check that follows.
        auto lock = [&](bool locked) {
            processor.model.setDanteLocked(locked);
            window.updateDanteLockStatus();
            QCOMPARE(window.isDanteLocked(), locked);
        };
        // The steps cover both orders: a lock set before or after a user-type change disables the
        // field, and unlocking enables it only when the user type allows editing, so BasicUser
        // stays disabled after a lock and an unlock.
        QVERIFY(nickname->isEnabled());
        lock(true);
        QVERIFY(!nickname->isEnabled());
        window.setUserType(EditorWindow::AdvancedUser);
        QVERIFY(!nickname->isEnabled());
        lock(false);
        QVERIFY(nickname->isEnabled());
        window.setUserType(EditorWindow::BasicUser);
        lock(true);
        lock(false);
        QVERIFY(!nickname->isEnabled());
        window.setUserType(EditorWindow::Administrator);
        QVERIFY(nickname->isEnabled());
        window.goOffline();
    }
};

// The dialog's own rules, without a processor.
class TestChangePasscodeDialog : public QObject {
    Q_OBJECT

private slots:
    void acceptsOnlyUpToFourDigits()
    {
        // Each of the three edits is a password field that keeps only digits, at most four: typing
        // 1a 2-3x45 leaves 1234, and the 5 is dropped as a fifth digit. The dialog has a fixed 200
        // by 250 size and no context-help button.
        ChangePasscodeDialog dialog(nullptr, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Change Passcode"));
        QCOMPARE(dialog.minimumSize(), QSize(200, 250));
        QCOMPARE(dialog.maximumSize(), QSize(200, 250));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
        for (const char* name : {"m_pCurrentPasscodeEdit", "m_pNewPasscodeEdit", "m_pConfirmNewPasscodeEdit"}) {
            auto* edit = dialog.findChild<QLineEdit*>(QLatin1String(name));
            QVERIFY(edit != nullptr);
            QCOMPARE(edit->echoMode(), QLineEdit::Password);
            QTest::keyClicks(edit, QStringLiteral("1a 2-3x45"));
            QCOMPARE(edit->text(), QStringLiteral("1234"));
        }
    }
    void withoutAProcessorNothingIsAccepted()
    {
        MessageBoxCatcher boxes;
        // With null arguments there is no processor, so OK shows an Incorrect passcode box titled
        // Change Passcode and the dialog stays open.
        ChangePasscodeDialog dialog(nullptr, nullptr);
        dialog.show();
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(boxes.texts, QStringList{"Incorrect passcode"});
        QCOMPARE(boxes.titles, QStringList{"Change Passcode"});
        QVERIFY(dialog.isVisible());
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Both test objects run in one QApplication, and their results are ORed, so the exit status is
    // nonzero when either reports a failure; each object is scoped so that it and everything it
    // owns are destroyed before the next one runs.
    int status = 0;
    {
        TestInformationView view;
        status |= QTest::qExec(&view, argc, argv);
    }
    {
        TestChangePasscodeDialog dialog;
        status |= QTest::qExec(&dialog, argc, argv);
    }
    return status;
}

#include "tst_InformationView.moc"
