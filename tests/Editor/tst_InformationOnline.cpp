// The information view against the simulated processor: changing its
// passcode, and the firmware update from the save question to the files the
// processor fetches by TFTP. Packages are made here with Info-ZIP `zip`.
// Discovery broadcasts, so the program runs only inside a private network
// namespace.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "ChangePasscodeDialog.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "MessageBoxCatcher.h"
#include "OnlineHarness.h"
#include "PrivateNetwork/PrivateNetwork.h"
#include "SimProcessor/SimDeviceCommands.h"
#include "Views/InformationView.h"

namespace {

const std::string kPasscodePath = "RDQ4:Current/Dev/Passcode";
const char* const kManifest =
    "<?xml version=\"1.0\"?>\n<RDQ4><ATTRIBUTE><UPDATE_PACKAGE_VERSION VALUE=\"%1\"/></ATTRIBUTE></RDQ4>\n";

} // namespace

class TestInformationOnline : public QObject {
    Q_OBJECT

private:
    EditorTestEnvironment m_env;
    QTemporaryDir m_files;
    std::unique_ptr<RDQ4MemAPI> m_api;
    std::unique_ptr<online::OnlineRig> m_rig;
    std::unique_ptr<SimDeviceCommands> m_device;
    std::unique_ptr<EditorWindow> m_window;

    SimProcessor& sim() const { return *m_rig->sim; }
    InformationView* view() const { return m_window->findChild<InformationView*>(); }

    // Lines go out in order: once a later line arrived, so has everything before.
    std::vector<std::string> passcodeLinesSoFar()
    {
        const std::string barrier = "mtrstart RDQ4:Current/ChProcIn/ChMeter 30";
        auto barriers = [&] {
            const auto lines = sim().receivedLines();
            return std::count(lines.begin(), lines.end(), barrier);
        };
        const auto before = barriers();
        m_api->startChannelMeter(30);
        if (!online::waitUntil([&] { return barriers() > before; }, online::OnlineRig::kWaitMs))
            return {"(the processor heard nothing)"};
        std::vector<std::string> out;
        for (const std::string& line : sim().receivedLines())
            if (line.rfind("set " + kPasscodePath, 0) == 0)
                out.push_back(line);
        return out;
    }
    void reportPasscode(const std::string& code)
    {
        sim().notifySet(kPasscodePath, 0, 0, SimProcessor::quote(code));
        const std::string expected = code == "    " ? std::string() : code;
        QVERIFY(online::waitUntil([&] { return m_api->checkPasscode(expected); }, online::OnlineRig::kWaitMs));
    }

    // A package folder under the test's temporary folder; returns its path.
    QString makePackage(const QString& name, const QString& version,
                        const QList<QPair<QString, QByteArray>>& modules, const QString& options = QString())
    {
        const QString dir = m_files.path() + QLatin1Char('/') + name;
        QDir().mkpath(dir);
        QStringList names{QStringLiteral("updater_contents.xml")};
        std::ofstream(QFile::encodeName(dir + QStringLiteral("/updater_contents.xml")).constData())
            << QString::fromLatin1(kManifest).arg(version).toStdString();
        for (const auto& m : modules) {
            QFile f(dir + QLatin1Char('/') + m.first);
            if (!f.open(QIODevice::WriteOnly))
                qFatal("cannot write %s", qPrintable(m.first));
            f.write(m.second);
            names << m.first;
        }
        const QString archive = dir + QStringLiteral(".zip");
        const QString command = QStringLiteral("cd '%1' && zip -q -X %2 '%3' %4")
                                    .arg(dir, options, archive, names.join(QLatin1Char(' ')));
        if (std::system(command.toLocal8Bit().constData()) != 0)
            qFatal("zip failed: %s", qPrintable(command));
        return archive;
    }

    // A window connected to a processor of its own takes most of this
    // program's time, so the rows share one. Each row reports the passcode it
    // starts from. The backup a firmware row saves becomes the window's
    // project file, which only moves where the next backup's dialog opens.
    void connectWindow()
    {
        os_init();
        m_env.clearSettings();
        m_api.reset(new RDQ4MemAPI);
        m_window.reset(new EditorWindow(m_api.get(), nullptr));
        m_window->setUserType(EditorWindow::Administrator);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_rig.reset(new online::OnlineRig(*m_api));
        QVERIFY2(m_rig->start(), m_rig->error.c_str());
        m_device.reset(new SimDeviceCommands(sim()));
        QVERIFY2(m_rig->connect(1), m_rig->error.c_str());
        // What the window takes when a synchronisation completes.
        m_window->synchronizeComplete();
    }
    void disconnectWindow()
    {
        if (m_api == nullptr)
            return;
        m_window.reset();
        m_device.reset();
        m_rig.reset();
        m_api.reset();
        os_shutdown();
    }
    // The link is shared too: the processor's answer to the last row's new
    // passcode may still be on its way and would land in this row. A passcode
    // the processor reports now arrives after it.
    void settleLink()
    {
        const std::string mark = m_api->checkPasscode("5555") ? "5556" : "5555";
        sim().notifySet(kPasscodePath, 0, 0, SimProcessor::quote(mark));
        QVERIFY(online::waitUntil([&] { return m_api->checkPasscode(mark); }, online::OnlineRig::kWaitMs));
    }
    // An update that runs reports to the window after the row has ended and
    // leaves the processor's update behind: such a row has a window and a
    // processor of its own, before and after.
    static bool runsAnUpdate()
    {
        return qstrcmp(QTest::currentTestFunction(), "firmwareUpdate") == 0
            && qstrcmp(QTest::currentDataTag(), "valid") == 0;
    }

private slots:
    void init()
    {
        if (runsAnUpdate())
            disconnectWindow();
        if (m_window == nullptr)
            connectWindow();
        else
            settleLink();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_window->isOnline());
        m_window->selectInformationView();
    }
    void cleanup()
    {
        // A failed row may have left a dialog's flow half done.
        if (runsAnUpdate() || QTest::currentTestFailed() || m_device == nullptr || !m_device->firmwareResult().empty())
            disconnectWindow();
    }
    void cleanupTestCase() { disconnectWindow(); }

    void changePasscode_data()
    {
        QTest::addColumn<QString>("processor"); // its passcode; four blanks: none
        QTest::addColumn<QStringList>("typed"); // current, new, confirmation
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("sent");      // the passcode sent; empty: nothing
        QTest::newRow("none to four digits") << "    " << QStringList{"", "0427", "0427"} << "OK" << "0427";
        QTest::newRow("four digits to none") << "1234" << QStringList{"1234", "", ""} << "OK" << "    ";
        QTest::newRow("four digits to four digits") << "1234" << QStringList{"1234", "9876", "9876"} << "OK"
                                                    << "9876";
        QTest::newRow("wrong current") << "1234" << QStringList{"1235", "9876", "9876"} << "OK" << "";
        QTest::newRow("current left empty") << "1234" << QStringList{"", "9876", "9876"} << "OK" << "";
        QTest::newRow("digits for none") << "    " << QStringList{"0000", "9876", "9876"} << "OK" << "";
        QTest::newRow("confirmation differs") << "    " << QStringList{"", "0427", "0428"} << "OK" << "";
        QTest::newRow("one digit") << "    " << QStringList{"", "7", "7"} << "OK" << "";
        QTest::newRow("three digits") << "1234" << QStringList{"1234", "123", "123"} << "OK" << "";
        QTest::newRow("cancel") << "    " << QStringList{"", "0427", "0427"} << "Cancel" << "";
    }
    void changePasscode()
    {
        QFETCH(QString, processor);
        QFETCH(QStringList, typed);
        QFETCH(QString, button);
        QFETCH(QString, sent);
        if (processor == "    ")
            reportPasscode("1111"); // so that the blanks below are seen to arrive
        reportPasscode(processor.toStdString());
        const std::size_t before = passcodeLinesSoFar().size();

        MessageBoxCatcher boxes;
        int attempts = 0;
        int result = -1;
        boxes.onDialog = [&](QWidget* modal) {
            auto* dialog = qobject_cast<ChangePasscodeDialog*>(modal);
            if (dialog == nullptr) {
                static_cast<QDialog*>(modal)->reject();
                return;
            }
            connect(dialog, &QDialog::finished, this, [&](int r) { result = r; }, Qt::UniqueConnection);
            if (attempts++ > 0) { // refused and still open: give up
                dialog->reject();
                return;
            }
            const char* fields[] = {"m_pCurrentPasscodeEdit", "m_pNewPasscodeEdit", "m_pConfirmNewPasscodeEdit"};
            for (int i = 0; i < 3; ++i)
                QTest::keyClicks(dialog->findChild<QLineEdit*>(QLatin1String(fields[i])), typed[i]);
            // Clicked from the event loop: the refusal box it may open must be
            // answered by the catcher, whose own tick this is.
            QPushButton* click = dialog->findChild<QDialogButtonBox*>()->button(
                button == "OK" ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
            QTimer::singleShot(0, click, [click] { QTest::mouseClick(click, Qt::LeftButton); });
        };
        QTest::mouseClick(view()->findChild<QPushButton*>(QStringLiteral("m_pChangePasscodeButton")), Qt::LeftButton);

        const std::vector<std::string> lines = passcodeLinesSoFar();
        const bool refused = button == "OK" && sent.isEmpty();
        QCOMPARE(boxes.texts, refused ? QStringList{"Incorrect passcode"} : QStringList{});
        QCOMPARE(boxes.titles, refused ? QStringList{"Change Passcode"} : QStringList{});
        QCOMPARE(result, sent.isEmpty() ? int(QDialog::Rejected) : int(QDialog::Accepted));
        if (sent.isEmpty()) {
            QCOMPARE(lines.size(), before);
        } else {
            QCOMPARE(lines.size(), before + 1);
            QCOMPARE(QString::fromStdString(lines.back()),
                     QStringLiteral("set %1 0 0 \"%2\"").arg(QString::fromStdString(kPasscodePath), sent));
        }
    }

    void firmwareUpdate_data()
    {
        QTest::addColumn<QStringList>("answers"); // to the boxes, in order
        QTest::addColumn<bool>("saved");          // the backup's save dialog answered
        QTest::addColumn<QString>("package");     // which package is chosen; empty: cancel
        QTest::addColumn<QStringList>("texts");   // the boxes shown
        QTest::addColumn<bool>("started");
        const QString save = "To continue updating, you should save the current settings as a file.\nDo you want to continue?";
        const QString select = "Would you select the firmware file?";
        QTest::newRow("valid") << QStringList{"OK", "OK", "Yes"} << true << "valid"
                               << QStringList{save, select, "Vfw \u2192 V2.00 Update?"} << true;
        QTest::newRow("save question cancelled") << QStringList{"Cancel"} << false << "" << QStringList{save} << false;
        QTest::newRow("backup cancelled") << QStringList{"OK"} << false << "" << QStringList{save} << false;
        QTest::newRow("file question cancelled") << QStringList{"OK", "Cancel"} << true << ""
                                                 << QStringList{save, select} << false;
        QTest::newRow("file dialog cancelled") << QStringList{"OK", "OK"} << true << "" << QStringList{save, select}
                                               << false;
        QTest::newRow("confirmation declined") << QStringList{"OK", "OK", "No"} << true << "percent"
                                               << QStringList{save, select, "Vfw \u2192 V%2 %1 Update?"} << false;
        // The version is the package's text: shown as it is, never as markup.
        QTest::newRow("markup in the version") << QStringList{"OK", "OK", "No"} << true << "markup"
                                               << QStringList{save, select, "Vfw \u2192 V<b>9</b> Update?"} << false;
        QTest::newRow("bad CRC") << QStringList{"OK", "OK", "OK"} << true << "crc"
                                 << QStringList{save, select, "Invalid File"} << false;
        QTest::newRow("entry TFTP cannot serve") << QStringList{"OK", "OK", "Yes", "OK"} << true << "blocks"
                                                 << QStringList{save, select, "Vfw \u2192 V2.00 Update?", "Update failed."}
                                                 << false;
        QTest::newRow("over 64 MiB in total") << QStringList{"OK", "OK", "OK"} << true << "total"
                                              << QStringList{save, select, "Update failed."} << false;
    }
    void firmwareUpdate()
    {
        QFETCH(QStringList, answers);
        QFETCH(bool, saved);
        QFETCH(QString, package);
        QFETCH(QStringList, texts);
        QFETCH(bool, started);

        QList<QPair<QString, QByteArray>> modules{{"main.bin", QByteArray(70000, 'm')}, {"dsp.bin", "dsp"},
                                                 {"empty.bin", QByteArray()}};
        QString path;
        if (package == "valid") {
            path = makePackage(package, "2.00", modules);
        } else if (package == "percent") {
            path = makePackage(package, "%2 %1", modules);
        } else if (package == "markup") {
            path = makePackage(package, "&lt;b&gt;9&lt;/b&gt;", modules);
        } else if (package == "crc") {
            path = makePackage(package, "2.00", modules, "-0");
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray bytes = f.readAll();
            bytes.replace("mmmmmmmmmm", "mmmmmmmmmX");
            f.seek(0);
            f.write(bytes);
        } else if (package == "blocks") {
            modules = {{"main.bin", QByteArray(65535 * 512, '\0')}};
            path = makePackage(package, "2.00", modules);
        } else if (package == "total") {
            modules = {{"a.bin", QByteArray(40 << 20, '\0')}, {"b.bin", QByteArray(40 << 20, '\0')}};
            path = makePackage(package, "2.00", modules);
        }
        std::vector<std::string> names;
        for (const auto& m : modules)
            names.push_back(m.first.toStdString());
        names.push_back("updater_contents.xml");
        m_device->setFirmwareModules(names);

        // The window's version text, as the confirmation shows it.
        for (QString& t : texts)
            t.replace(QStringLiteral("Vfw"), QLatin1Char('V') + m_window->firmwareVersionText());
        QVERIFY(!m_window->firmwareVersionText().isEmpty());

        MessageBoxCatcher boxes;
        QStringList given = answers;
        QList<Qt::TextFormat> formats;
        boxes.onBox = [&](QMessageBox* box) {
            const QString answer = given.isEmpty() ? QStringLiteral("OK") : given.takeFirst();
            boxes.setAnswer(answer == "OK" ? QMessageBox::Ok : answer == "Cancel" ? QMessageBox::Cancel
                            : answer == "Yes" ? QMessageBox::Yes : QMessageBox::No);
            formats << box->textFormat();
            return true;
        };
        const QString backup = m_files.path() + QStringLiteral("/backup-%1.RDQ4").arg(QTest::currentDataTag());
        QStringList fileDialogs;
        boxes.onDialog = [&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog == nullptr) {
                static_cast<QDialog*>(modal)->reject();
                return;
            }
            const bool saving = dialog->acceptMode() == QFileDialog::AcceptSave;
            fileDialogs << (saving ? QStringLiteral("save") : QStringLiteral("open ") + dialog->directory().absolutePath());
            const QString answer = saving ? (saved ? backup : QString()) : path;
            if (answer.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(answer);
            QMetaObject::invokeMethod(dialog, "accept");
        };
        // Boxes that the window's own firmware feedback shows later are not ours.
        QTest::mouseClick(view()->findChild<QPushButton*>(QStringLiteral("m_pUpdateButton")), Qt::LeftButton);
        const QStringList shown = boxes.texts.mid(0, texts.size());
        QCOMPARE(shown, texts);
        for (int i = 0; i < shown.size(); ++i)
            if (shown[i].endsWith(QLatin1String("Update?")))
                QCOMPARE(formats.value(i), Qt::PlainText);
        QCOMPARE(QFileInfo::exists(backup), saved);
        if (texts.contains("Would you select the firmware file?") && answers.value(1) == "OK")
            QCOMPARE(fileDialogs.value(1), QStringLiteral("open ")
                                               + QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        if (!started) {
            QVERIFY(m_device->firmwareResult().empty());
            return;
        }
        QVERIFY(m_device->waitFirmwareEnded(30000));
        const std::map<std::string, std::vector<char>> fetched = m_device->firmwareFetched();
        QCOMPARE(fetched.size(), names.size());
        for (const auto& m : modules) {
            const auto it = fetched.find(m.first.toStdString());
            QVERIFY2(it != fetched.end(), qPrintable(m.first));
            QCOMPARE(QByteArray(it->second.data(), int(it->second.size())), m.second);
        }
    }
};

int main(int argc, char** argv)
{
    if (!privatenet::enter(argc, argv))
        return 1;
    // The package is chosen starting in the Documents folder of a home of our own.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("XDG_CONFIG_HOME");
    QDir().mkpath(home.path() + QStringLiteral("/Documents"));
    QApplication app(argc, argv);
    TestInformationOnline test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_InformationOnline.moc"
