// New with the setup wizard over the real parameter memory: the appliers'
// writes for records that cover the channel orders, bass management, labels,
// the direct speaker outputs, cue mixes without a destination, ports past the
// end of their block and the keys; the LFE trim text under a comma-decimal
// locale; and New answered Yes, every page driven by events to Finish (or to
// Cancel), with the device link held while the memory is replaced.
#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QtTest>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>

#include "Controls/ButtonGroupController.h"
#include "Controls/MultiLineTextEditController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "MenuAnswer.h"
#include "MessageBoxCatcher.h"
#include "ParameterMemory/SmdItems.h"
#include "ProjectFileAccess.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "WizardApplierTable.h"
#include "Wizard/SetupWizard.h"

namespace {

// Milliseconds that each QTRY_VERIFY_WITH_TIMEOUT in the driving helpers polls before the check
// fails.
constexpr int kWait = 30000;
// runNew answers Yes only to a box whose text equals this string, and the tests compare collected
// box texts against both constants, so they must match the editor's texts exactly.
const QString kWizardQuestion = QStringLiteral("Do you want to use the Setup Wizard?");
const QString kSaveQuestion = QStringLiteral("Do you want to save?");

// The real parameter memory, noting the values and texts written to it while
// `logging` is on.
class LoggingMemAPI : public RDQ4MemAPI {
public:
    // Writes are recorded only while this is true; tests switch it on around the call they
    // measure, so writes made before and after that call are not counted.
    bool logging = false;
    // Kept in call order with repeats; notHeld reduces them to the last write per cell.
    QList<MemWrite> writes;

    // The write is logged before it is forwarded, so a write the base refuses is still listed, and
    // notHeld later reports it if the cell does not hold that value.
    bool setValue(int address, int addressX, int addressY, int value) override
    {
        if (logging)
            writes << V(address, addressX, addressY, value);
        return RDQ4MemAPI::setValue(address, addressX, addressY, value);
    }
    bool setString(int address, int addressX, int addressY, const std::string& text) override
    {
        // Decoded with the local 8-bit codec, the same decoding notHeld applies when reading the
        // text back, so both sides of that comparison match.
        if (logging)
            writes << T(address, addressX, addressY, QString::fromLocal8Bit(text.c_str()));
        return RDQ4MemAPI::setString(address, addressX, addressY, text);
    }
};

// Switches the C library to a comma-decimal locale while it lives, as Qt does
// with a German user's locale; the build compiles one when the system lacks it.
class CommaDecimalLocale {
public:
    // setlocale with nullptr only queries; the name is copied into a std::string because later
    // setlocale calls may overwrite the buffer it returns.
    CommaDecimalLocale()
        : m_saved(std::setlocale(LC_ALL, nullptr))
    {
        const char* name = "de_DE.UTF-8";
        // When the system lacks de_DE.UTF-8, LOCPATH is pointed at the build's locale directory
        // and the call is retried; any earlier LOCPATH is kept for the destructor.
        if (std::setlocale(LC_ALL, name) == nullptr) {
            if (const char* old = std::getenv("LOCPATH"))
                m_oldLocPath = old;
            m_setLocPath = true;
            setenv("LOCPATH", RDQ4_COMMA_LOCALE_DIR, 1);
            std::setlocale(LC_ALL, name);
        }
        // The effect is probed rather than setlocale's result trusted: 10.0 printed with one
        // decimal gives "10,0" only under a comma decimal, so ok() stays false if the retry failed
        // too.
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.1f", 10.0);
        m_ok = std::strcmp(buffer, "10,0") == 0;
    }
    ~CommaDecimalLocale()
    {
        // The locale is restored first; LOCPATH is touched only if the constructor set it, and an
        // empty saved value is treated as unset.
        std::setlocale(LC_ALL, m_saved.c_str());
        if (!m_setLocPath)
            return;
        if (m_oldLocPath.empty())
            unsetenv("LOCPATH");
        else
            setenv("LOCPATH", m_oldLocPath.c_str(), 1);
    }
    bool ok() const { return m_ok; }

private:
    std::string m_saved;
    std::string m_oldLocPath;
    bool m_setLocPath = false;
    bool m_ok = false;
};

// True once no ButtonGroupController under root reports pending children; the drivers poll this
// before clicking any radio button.
bool groupsRegistered(const QWidget* root)
{
    for (const ButtonGroupController* group : root->findChildren<ButtonGroupController*>())
        if (group->pendingChildren() != 0)
            return false;
    return true;
}

// Recursive lookup by object name and type; returns null when nothing matches.
template <class T>
T* child(const QObject* root, const char* name)
{
    return root->findChild<T*>(QLatin1String(name));
}

} // namespace

class TestSetupWizardNew : public QObject {
    Q_OBJECT

private:
    // Shared by all tests; m_window is reset in cleanupTestCase, before m_api is destroyed with
    // the test object.
    EditorTestEnvironment m_env;
    // Holds the saved project files and is removed with them when the test object is destroyed.
    QTemporaryDir m_files;
    LoggingMemAPI m_api;
    std::unique_ptr<EditorWindow> m_window;

    // Factory defaults, then the record applied; what was written.
    QList<MemWrite> apply(const WizardRecord& record)
    {
        // Factory defaults first, so every case starts from the same memory; the wizard is never
        // shown, and the log is cleared after the record is written so only wizardNew's writes are
        // returned.
        m_api.initialize();
        SetupWizard wizard(m_window.get(), &m_api);
        record.writeTo(wizard);
        m_api.writes.clear();
        m_api.logging = true;
        m_window->wizardNew(&wizard);
        m_api.logging = false;
        return m_api.writes;
    }

    // The writes whose cell does not hold the last value or text written to it.
    QStringList notHeld(const QList<MemWrite>& writes)
    {
        // Keyed by (item, x, y), so a later write to a cell replaces an earlier one: writes of 3
        // then 5 to one cell pass if it reads 5. The map also puts the output in cell order.
        std::map<std::tuple<int, int, int>, MemWrite> last;
        for (const MemWrite& w : writes)
            last[std::make_tuple(w.item, w.x, w.y)] = w;
        QStringList out;
        for (const auto& entry : last) {
            const MemWrite& w = entry.second;
            // Texts are compared after the same local 8-bit decoding used when logging; values
            // compare as ints.
            const bool held = w.isText
                                  ? QString::fromLocal8Bit(m_api.getString(w.item, w.x, w.y).c_str()) == w.text
                                  : m_api.getValue(w.item, w.x, w.y) == w.value;
            if (!held)
                out << w.describe();
        }
        return out;
    }

    // Serializes the current memory into the temporary directory; any failure, including a short
    // write, yields an empty string, which callers verify against.
    QString saveProject(const QString& name)
    {
        SerializerProjectFileAccess files(m_api);
        QByteArray bytes;
        if (!files.writeProject(&bytes))
            return QString();
        const QString path = m_files.path() + QLatin1Char('/') + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return path;
    }

    // ---- driving the wizard as a user does -----------------------------------------------

    static void clickNext(SetupWizard& w, int expected)
    {
        // QCOMPARE and QVERIFY in a helper return only from the helper; the caller goes on, but
        // the test is already marked failed.
        QTest::mouseClick(w.button(QWizard::NextButton), Qt::LeftButton);
        QCOMPARE(w.currentId(), expected);
        // Polls until the page is shown, so the next step does not touch widgets of a page not yet
        // visible.
        QTRY_VERIFY_WITH_TIMEOUT(w.page(expected)->isVisible(), kWait);
    }

    static void clickRadio(SetupWizard& w, int page, const char* name)
    {
        auto* button = child<QRadioButton>(w.page(page), name);
        QVERIFY2(button != nullptr && button->isVisible(), name);
        // Clicks at x = 8, near the left edge, instead of QTest's default of the widget's centre.
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
        QVERIFY2(button->isChecked(), name);
    }

    // Clicks the button and answers the menu it opens with `path`.
    static void choose(SetupWizard& w, int page, const char* name, const QStringList& path)
    {
        auto* button = child<QAbstractButton>(w.page(page), name);
        QVERIFY2(button != nullptr && button->isVisible(), name);
        // Constructed before the click so it is in place when the menu opens; shown.opened tells
        // whether a menu appeared at all.
        MenuAnswer answer(path);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY2(answer.shown.opened, name);
    }

    static void typeLabel(SetupWizard& w, const char* name, const QString& text)
    {
        auto* editor = child<MultiLineTextEditController>(w.page(SetupWizard::MonitorSourcePageId), name);
        QVERIFY(editor != nullptr);
        // A double click opens the in-place editor; the keys go to its QPlainTextEdit, Return ends
        // the edit, and the controller is polled until it leaves editing.
        QTest::mouseDClick(editor, Qt::LeftButton, Qt::NoModifier, QPoint(20, 8));
        QPlainTextEdit* edit = editor->textEdit();
        QVERIFY(edit != nullptr && edit->isVisible());
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!editor->isEditing(), kWait);
    }

    // The record of the 5.1 case with bass management, answered page by page.
    void answerEveryPage(SetupWizard& w)
    {
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // No radio button is clicked until every button group has registered its children.
        QTRY_VERIFY_WITH_TIMEOUT(groupsRegistered(&w), kWait);
        QCOMPARE(w.currentId(), int(SetupWizard::IntroPageId));
        clickNext(w, SetupWizard::SampleRatePageId);
        choose(w, SetupWizard::SampleRatePageId, "m_FormatPullDown", {"5.1"});
        clickRadio(w, SetupWizard::SampleRatePageId, "m_OrderButton_2");
        clickNext(w, SetupWizard::LfeChannelPageId);
        clickRadio(w, SetupWizard::LfeChannelPageId, "m_Used");
        clickRadio(w, SetupWizard::LfeChannelPageId, "m_10dB");
        clickRadio(w, SetupWizard::LfeChannelPageId, "m_Apply");
        clickNext(w, SetupWizard::MonitorSourcePageId);
        choose(w, SetupWizard::MonitorSourcePageId, "m_FormatPullDown_1", {"5.1"});
        choose(w, SetupWizard::MonitorSourcePageId, "m_SourcePullDown_1", {"Dante1-32", "Dante In 01"});
        typeLabel(w, "m_MonitorLabel_1", QStringLiteral("DAW"));
        clickNext(w, SetupWizard::SpeakerSetPageId);
        choose(w, SetupWizard::SpeakerSetPageId, "m_SourcePullDown_1", {"Analog", "Analog Out 1"});
        clickNext(w, SetupWizard::CueMixInPageId);
        choose(w, SetupWizard::CueMixInPageId, "m_FormatPullDown_1", {"Stereo"});
        choose(w, SetupWizard::CueMixInPageId, "m_SourcePullDown_1", {"Analog", "Analog In 7"});
        choose(w, SetupWizard::CueMixInPageId, "m_DestPullDown_1", {"Dante1-32", "Dante Out 01"});
        clickNext(w, SetupWizard::TalkbackMicPageId);
        choose(w, SetupWizard::TalkbackMicPageId, "m_SourcePullDown", {"AES/EBU", "AES/EBU In 01"});
        clickNext(w, SetupWizard::LastPageId);
        // The collected record must equal the shared 5.1 bass-managed applier case, so this
        // event-driven run and the applier test check the same answers.
        QCOMPARE(WizardRecord::of(w).describe(), applier::fiveOneBassManaged().record.describe());

        // The summary shows the answers before anything is applied.
        QWizardPage* last = w.page(SetupWizard::LastPageId);
        // Object names of the summary labels paired with the text each must show for these
        // answers.
        const std::pair<const char*, const char*> shown[] = {
            {"m_SampleRate", "48kHz"},          {"m_Format", "5.1(L/C/R/Ls/Rs/LFE)"}, {"m_LfeFilter", "On"},
            {"m_LfeTrim", "+10dB"},             {"m_BaseManage", "On"},            {"m_Monitor1", "Dante In 01 - 06"},
            {"m_SpeakerSetA", "Analog Out 1 - 6"}, {"m_CueMixIn1", "Analog In 7/8"}, {"m_CueMixOut1", "Dante Out 01/02"},
            {"m_TalkbackMic", "AES/EBU In 01"}};
        for (const auto& [name, text] : shown)
            QCOMPARE(child<QLabel>(last, name)->text(), QString::fromLatin1(text));
        QCOMPARE(child<MultiLineTextEditController>(last, "m_MonitorLabel_1")->string(), QStringLiteral("DAW"));
        // The wizard itself writes nothing.
        QCOMPARE(describeWrites(m_api.writes, {}), QStringList());

        QAbstractButton* finish = w.button(QWizard::FinishButton);
        QVERIFY(finish->isVisible());
        QTest::mouseClick(finish, Qt::LeftButton);
    }

    // Answers the first pages, then cancels.
    void cancelHalfWay(SetupWizard& w)
    {
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY_WITH_TIMEOUT(groupsRegistered(&w), kWait);
        clickNext(w, SetupWizard::SampleRatePageId);
        choose(w, SetupWizard::SampleRatePageId, "m_FormatPullDown", {"7.1"});
        clickNext(w, SetupWizard::LfeChannelPageId);
        clickNext(w, SetupWizard::MonitorSourcePageId);
        choose(w, SetupWizard::MonitorSourcePageId, "m_FormatPullDown_1", {"Stereo"});
        // Cancelled on the monitor-source page after changing the format to 7.1 and the first
        // monitor format to Stereo.
        QTest::mouseClick(w.button(QWizard::CancelButton), Qt::LeftButton);
    }

    // Runs New: the save question answered No, the wizard question Yes, and
    // the wizard handed to `drive` (rejected if that fails).
    void runNew(const std::function<void(SetupWizard&)>& drive, QStringList* questions, QStringList* warnings)
    {
        MessageBoxCatcher boxes;
        boxes.onBox = [&boxes](QMessageBox* box) {
            // Every box is answered and its text collected in boxes.texts; any box other than the
            // wizard question, the save question included, gets No.
            boxes.setAnswer(box->text() == kWizardQuestion ? QMessageBox::Yes : QMessageBox::No);
            return true;
        };
        bool driving = false;
        int wizards = 0;
        // Only the first dialog is driven; driving then stays true, so later sightings and any
        // second dialog are ignored, and wizards == 1 proves only that some dialog appeared.
        boxes.onDialog = [&](QWidget* dialog) {
            // Seen again at every tick while the wizard's menus are open.
            if (driving)
                return;
            driving = true;
            ++wizards;
            auto* wizard = qobject_cast<SetupWizard*>(dialog);
            if (wizard == nullptr) {
                // A dialog that is not the wizard is rejected unexamined.
                static_cast<QDialog*>(dialog)->reject();
                return;
            }
            // Wizard warnings are collected into the caller's list instead of being shown.
            wizard->warningHook = [warnings](const QString& text) { *warnings << text; };
            drive(*wizard);
            // If drive stopped early on a failed check the wizard can still be open; rejecting it
            // lets fileNew return.
            if (wizard->isVisible())
                wizard->reject();
        };
        QVERIFY(m_window->fileNew());
        *questions = boxes.texts;
        QCOMPARE(wizards, 1);
    }

private slots:
    void initTestCase()
    {
        m_window.reset(new EditorWindow(&m_api, nullptr));
        // Every test runs as Administrator; the New tests set it again before starting.
        m_window->setUserType(EditorWindow::Administrator);
    }
    void cleanupTestCase() { m_window.reset(); }
    void init()
    {
        // Each test starts with logging off and the memory unmodified.
        m_api.logging = false;
        m_api.clearModified();
    }

    // ---- the appliers ------------------------------------------------------------------

    void appliers_data()
    {
        QTest::addColumn<ApplierCase>("expected");
        // One row per shared applier case, named after it.
        for (const ApplierCase& c : applier::applierCases())
            QTest::newRow(qPrintable(c.name)) << c;
    }
    void appliers()
    {
        QFETCH(ApplierCase, expected);
        const QList<MemWrite> writes = apply(expected.record);
        // Both sides are filtered by the same watched cells before comparing.
        QCOMPARE(describeWrites(writes, expected.watched), describeWrites(expected.writes, expected.watched));
        // The memory took every write as it was made: no cell is out of its
        // item's range and no later write undid an earlier one.
        QCOMPARE(notHeld(writes), QStringList());
    }

    void nullWizardWritesNothing()
    {
        m_api.writes.clear();
        m_api.logging = true;
        // Every entry point gets null, setLFEProcessSetting also an arbitrary 3; none of them may
        // write.
        m_window->wizardNew(nullptr);
        m_window->setSpeakerOutputLabel(nullptr);
        m_window->setBassManagement(nullptr);
        m_window->setLFEProcessSetting(nullptr, 3);
        m_window->initUserAsignable(nullptr);
        m_api.logging = false;
        QCOMPARE(describeWrites(m_api.writes, {}), QStringList());
    }

    // The LFE trim goes in as the text "10.0", which must not be read with
    // the user's decimal comma.
    void lfeTrimUnderACommaDecimalLocale()
    {
        WizardRecord record;
        // Format 2 is 7.1 and trim 1 the +10dB answer, as the page tests map them; printf with the
        // comma locale would print this value as "10,0".
        record.speakerFormat = 2;
        record.lfeTrim = 1;
        {
            CommaDecimalLocale locale;
            QVERIFY2(locale.ok(), "no comma-decimal locale (install the de_DE.UTF-8 locale or the package 'locales')");
            apply(record);
            QCOMPARE(QString::fromStdString(m_api.getString(SMD_SpProcLfeTrim, 0, 0)), QStringLiteral("10.0"));
        }
        // Read again after the locale is restored, so the stored text is checked outside the comma
        // locale as well.
        QCOMPARE(QString::fromStdString(m_api.getString(SMD_SpProcLfeTrim, 0, 0)), QStringLiteral("10.0"));
        QCOMPARE(m_api.getValue(SMD_SpProcLfeTrimOn, 0, 0), 1);
        // The 0 dB answer must replace the text with "0.0", again under the comma locale.
        record.lfeTrim = 0;
        {
            CommaDecimalLocale locale;
            QVERIFY(locale.ok());
            apply(record);
        }
        QCOMPARE(QString::fromStdString(m_api.getString(SMD_SpProcLfeTrim, 0, 0)), QStringLiteral("0.0"));
    }

    // ---- New ----------------------------------------------------------------------------------

    void newWithTheWizardAppliesItsAnswers()
    {
        m_window->setUserType(EditorWindow::Administrator);
        // Saving and opening gives the window a file path, which New must then clear.
        const QString path = saveProject(QStringLiteral("before.RDQ4"));
        QVERIFY(!path.isEmpty());
        {
            MessageBoxCatcher quiet;
            const bool opened = m_window->openFile(path);
            QVERIFY2(opened, qPrintable(quiet.texts.join("|")));
        }
        QCOMPARE(m_window->filePath(), path);

        // Every change the appliers make is seen with sending switched off.
        struct SendWatch : IMemAPIValueObserver {
            RDQ4MemAPI* api = nullptr;
            QList<bool> sending;
            void updateValue(int, int, int) override { sending << api->isSendEnabled(); }
        } watch;
        watch.api = &m_api;
        m_api.addObserver(&watch, SMD_UserAssignFunction, 20, 0);
        m_api.addObserver(&watch, SMD_OutPatchAnalogOutPatch, 5, 0);

        QStringList questions;
        QStringList warnings;
        m_api.writes.clear();
        m_api.logging = true;
        runNew([this](SetupWizard& w) { answerEveryPage(w); }, &questions, &warnings);
        m_api.logging = false;
        // Observers are removed before the checks so later tests do not report to this local
        // object.
        m_api.removeObserver(&watch, SMD_UserAssignFunction, 20, 0);
        m_api.removeObserver(&watch, SMD_OutPatchAnalogOutPatch, 5, 0);

        // No save question here, unlike the cancel test, which modifies the memory before New.
        QCOMPARE(questions, QStringList{kWizardQuestion});
        QCOMPARE(warnings, QStringList());
        const ApplierCase expected = applier::fiveOneBassManaged();
        QCOMPARE(describeWrites(m_api.writes, {}), describeWrites(expected.writes, {}));
        // Checks the expected final values are held in memory, not just that the same writes were
        // made.
        QCOMPARE(notHeld(expected.writes), QStringList());
        // After New the window has no file path, the memory is unmodified and sending is enabled
        // again.
        QVERIFY(m_window->filePath().isEmpty());
        QVERIFY(!m_api.isModified());
        QVERIFY(m_api.isSendEnabled());
        QVERIFY(!watch.sending.isEmpty());
        QVERIFY(!watch.sending.contains(true));
    }

    void cancelInTheWizardChangesNothing()
    {
        m_window->setUserType(EditorWindow::Administrator);
        m_api.initialize();
        const QString path = saveProject(QStringLiteral("kept.RDQ4"));
        QVERIFY(!path.isEmpty());
        {
            MessageBoxCatcher quiet;
            QVERIFY(m_window->openFile(path));
        }
        // The minimum plus one keeps the value inside the item's range while still changing the
        // cell and marking the memory modified.
        const int trim = m_api.getMinimum(SMD_MonMtrxMatrxinTrim, 3, 0) + 1;
        m_api.setValue(SMD_MonMtrxMatrxinTrim, 3, 0, trim);
        QVERIFY(m_api.isModified());

        QStringList questions;
        QStringList warnings;
        m_api.writes.clear();
        m_api.logging = true;
        runNew([this](SetupWizard& w) { cancelHalfWay(w); }, &questions, &warnings);
        m_api.logging = false;

        // The modified project makes New ask to save first; that is answered No, then the wizard
        // question Yes.
        QCOMPARE(questions, (QStringList{kSaveQuestion, kWizardQuestion}));
        QCOMPARE(describeWrites(m_api.writes, {}), QStringList());
        // Cancel leaves the edit, the modified flag and the file path as they were.
        QCOMPARE(m_api.getValue(SMD_MonMtrxMatrxinTrim, 3, 0), trim);
        QVERIFY(m_api.isModified());
        QCOMPARE(m_window->filePath(), path);
        QVERIFY(m_api.isSendEnabled());
    }
};

QTEST_MAIN(TestSetupWizardNew)
#include "tst_SetupWizardNew.moc"
