// The MISC page in a real window over the real parameter API: its form holds
// the widgets of its three columns with their classes and bindings; the type
// texts of the monitor-matrix outputs and the speaker-set letters of the
// speaker-matrix outputs follow the formats and the speaker-set allocation;
// the sample rate shows or hides outputs 17 to 32 of both lists (only once it
// changes, not when the page is built); no other item changes anything; a
// change on a worker thread is applied on the GUI thread; one validator keeps
// every label within 17 printable ASCII characters.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegExpValidator>
#include <QThread>
#include <QtTest>

#include <memory>
#include <set>
#include <thread>

#include "Controls/AbstractController.h"
#include "Controls/KnobController.h"
#include "Controls/PullDownButtonController.h"
#include "Controls/TextEditController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "Settings/MISCSettingsTab.h"
#include "SettingsPageSupport.h"
#include "TestWaits.h"

namespace {

// The six selector texts in index order. Index k of SMD_DevFsInfo is expected to show
// kRates.at(k), so index 3 reads "96 kHz" and index 4 reads "176.4 kHz".
const QStringList kRates{"44.1 kHz", "48 kHz", "88.2 kHz", "96 kHz", "176.4 kHz", "192 kHz"};

// Feeds 1 to count into a printf-style format, so numbered("AUX %02d", 3) gives "AUX 01", "AUX
// 02", "AUX 03". A count of zero or less yields an empty list.
QStringList numbered(const char* format, int count)
{
    QStringList list;
    for (int k = 1; k <= count; ++k)
        list << QString::asprintf(format, k);
    return list;
}
// The leading run of monitor-matrix type texts. For example, mains(6) yields "Main Monitor 01" to
// "Main Monitor 06".
QStringList mains(int count)
{
    return numbered("Main Monitor %02d", count);
}
// AUX texts fill the type column after the main, cue and studio outputs. Callers pick the count so
// the column sums to 32, as in mains(2) + aux(30).
QStringList aux(int count)
{
    return numbered("AUX %02d", count);
}

// The 32 speaker-set texts: each (letter, outputs) in turn, then empty ones.
QStringList letters(const QList<QPair<QString, int>>& runs)
{
    // Repeats each letter as many times as its run says. letters({{"A", 6}, {"B", 2}}) gives six
    // "A", two "B", then 24 empty strings. Runs are never cut, so callers keep their sum at 32 or
    // less, as in {12, 12, 8}.
    QStringList list;
    for (const auto& run : runs)
        for (int k = 0; k < run.second; ++k)
            list << run.first;
    // Outputs past the last run show no letter, so letters({}) is 32 empty texts.
    while (list.size() < 32)
        list << QString();
    return list;
}

// The form's widgets: object name and class, built from the same rules as
// the form (365 in all).
QList<QPair<QString, QString>> formWidgets()
{
    // The 365 entries add up as follows: 17 labels, 14 plain widgets, the Store button, the
    // selector and 4 knobs make 37. The scene rows add 80 (20 x 4). AES/EBU adds 16 numbers and 8
    // buttons, and the analog section adds 8 numbers and 12 group widgets. Each output section
    // adds 102 (3 + 3 + 32 x 3), and there are two sections.
    QList<QPair<QString, QString>> list;
    // The class is later compared with metaObject()->className(), so it must be the exact
    // most-derived class name, not a base class.
    auto add = [&list](const QString& name, const char* cls) { list << qMakePair(name, QLatin1String(cls)); };
    for (const char* name : {"m_pSceneManagementLabel", "m_pLabelLabel", "m_pAudioLabel", "m_Sm_No_Label",
                             "m_Sm_Name_Label", "m_Sm_Fs_Label", "m_pSampleRateLabel",
                             "m_pMonoToStereoAssignAttenuationUpperLabel", "m_pMonoToStereoAssignAttenuationLowerLabel",
                             "m_pStereoToMonoAssignAttenuationUpperLabel", "m_pStereoToMonoAssignAttenuationLowerLabel",
                             "m_pTalkbackDimLevelLabel", "m_pLFETrimLevelLabel", "m_pAESEBUSRCLabel",
                             "m_pAESEBUSRCSRCLabel", "m_pAnalogInputLevelUpperLabel", "m_pAnalogInputLevelLowerLabel"})
        add(QLatin1String(name), "QLabel");
    // Names that must resolve to a plain QWidget and not to a subclass.
    for (const char* name : {"widget", "widget_2", "widget_3", "widget_4", "widget_5", "widget_6", "widget_7",
                             "widget_8", "m_pWhiteTopBar", "m_pWhiteBottomBar", "m_pWhiteLeftBar", "m_pWhiteRightBar",
                             "m_pAESEBUSRCVerticalBar", "m_pAnalogInputLevelVerticalBar"})
        add(QLatin1String(name), "QWidget");
    add(QStringLiteral("m_pStore"), "ColorPushButtonController");
    add(QStringLiteral("m_pSampleRateSelect"), "PullDownButtonController");
    for (const char* name : {"m_pMonoToStereoAssignAttenuationKnob", "m_pStereoToMonoAssignAttenuationKnob",
                             "m_pTalkbackMixDimLevelKnob", "m_pLFETrimLevelKnob"})
        add(QLatin1String(name), "KnobController");
    // Numbered from 1, so the rows run from m_pSceneNameEdit_1 to m_pIndexLabel_20, with four
    // widgets per row.
    for (int n = 1; n <= 20; ++n) {
        add(QStringLiteral("m_pSceneWidget_%1").arg(n), "QWidget");
        add(QStringLiteral("m_pSceneNameEdit_%1").arg(n), "TextEditController");
        add(QStringLiteral("m_pFsLabel_%1").arg(n), "QLabel");
        add(QStringLiteral("m_pIndexLabel_%1").arg(n), "QLabel");
    }
    for (int n = 1; n <= 16; ++n)
        add(QStringLiteral("m_pAESEBUSRC%1Number").arg(n), "QLabel");
    // One button per pair: k from 0 to 7 names 1And2 up to 15And16. That gives 16 number labels
    // but only 8 buttons.
    for (int k = 0; k < 8; ++k)
        add(QStringLiteral("m_pAESEBUSRC%1And%2OnButton").arg(2 * k + 1).arg(2 * k + 2), "ColorPushButtonController");
    for (int n = 1; n <= 8; ++n)
        add(QStringLiteral("m_pAnalogInputLevel%1Number").arg(n), "QLabel");
    // Each analog pair, from 1And2 to 7And8, has one group and its two buttons, which makes 12
    // widgets.
    for (int k = 0; k < 4; ++k) {
        const QString pair = QStringLiteral("m_pAnalogInputLevel%1And%2").arg(2 * k + 1).arg(2 * k + 2);
        add(pair + QStringLiteral("Group"), "ButtonGroupController");
        add(pair + QStringLiteral("Plus4dBuButton"), "ColorPushButtonController");
        add(pair + QStringLiteral("Minus10dBVButton"), "ColorPushButtonController");
    }
    // The two output lists share one naming scheme. They differ only in the prefix and in the
    // column word: "Type" for the monitor matrix and "SpeakerSet" for the speaker matrix.
    for (const auto& section : {qMakePair(QStringLiteral("m_pMonitorMatrixOut"), QStringLiteral("Type")),
                                qMakePair(QStringLiteral("m_pSpeakerMatrixOut"), QStringLiteral("SpeakerSet"))}) {
        const QString& prefix = section.first;
        for (const QString& suffix : {QStringLiteral("VerticalBar"), QStringLiteral("17To32"),
                                      QStringLiteral("17To32VerticalBar")})
            add(prefix + suffix, "QWidget");
        for (const QString& suffix : {QStringLiteral("Label"), section.second + QStringLiteral("Label"),
                                      QStringLiteral("LabelLabel")})
            add(prefix + suffix, "QLabel");
        // Per output n there are a number label, a type or speaker-set label such as
        // m_pSpeakerMatrixOut5SpeakerSet, and an editor named with Label. The 64 editors from both
        // lists, plus the 20 scene names, are the 84 editors counted later.
        for (int n = 1; n <= 32; ++n) {
            add(QStringLiteral("%1%2Number").arg(prefix).arg(n), "QLabel");
            add(QStringLiteral("%1%2%3").arg(prefix).arg(n).arg(section.second), "QLabel");
            add(QStringLiteral("%1%2Label").arg(prefix).arg(n), "TextEditController");
        }
    }
    return list;
}

// Notes the threads on which a widget was shown or hidden.
class VisibilityThreads : public QObject {
public:
    // Gets one entry per ShowToParent or HideToParent event, in the order seen. A test compares
    // this list with one that holds only the GUI thread.
    QList<QThread*> threads;

protected:
    // Returns false so the event still reaches the widget, and the visibility change takes place
    // as normal while it is recorded.
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Qt sends these events when setVisible changes a widget explicitly. The current thread is
        // therefore the thread that showed or hid it.
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            threads << QThread::currentThread();
        return false;
    }
};

} // namespace

// Most tests reuse one shared window and page through usePage. The window is dropped when a test
// builds its own window or fails, so the next test starts afresh.
class TestMISCSettingsTab : public SharedScenePageTest<MISCSettingsTab> {
    Q_OBJECT

private:
    // The page on the shared window, over factory values.
    void usePage()
    {
        // A true result means the shared page is already open and reused. Otherwise any old window
        // is dropped before a fresh one and its page are built.
        if (reopenPage(QString()))
            return;
        dropWindow();
        buildWindow();
        openSceneSettingsPage(*m_window, QString(), m_page);
    }
    // The container of outputs 17 to 32 of one list. "MonitorMatrix" gives
    // m_pMonitorMatrixOut17To32.
    QWidget* lowerOutputs(const char* section) const
    {
        return widget<QWidget>(QStringLiteral("m_p%1Out17To32").arg(QLatin1String(section)));
    }
    // Reads the 32 texts of one column in output order. column("m_pMonitorMatrixOut", "Type")
    // reads m_pMonitorMatrixOut1Type to m_pMonitorMatrixOut32Type.
    QStringList column(const char* prefix, const char* kind) const
    {
        QStringList texts;
        for (int n = 1; n <= 32; ++n)
            texts << widget<QLabel>(QStringLiteral("%1%2%3").arg(QLatin1String(prefix)).arg(n).arg(
                         QLatin1String(kind)))->text();
        return texts;
    }
    QStringList types() const { return column("m_pMonitorMatrixOut", "Type"); }
    QStringList speakerSets() const { return column("m_pSpeakerMatrixOut", "SpeakerSet"); }
    PullDownButtonController* rateSelect() const
    {
        return widget<PullDownButtonController>(QStringLiteral("m_pSampleRateSelect"));
    }

    // Opens an editor's line edit with a double-click, as a user does.
    QLineEdit* open(TextEditController* label)
    {
        // After a middle click on an empty spot, so the first press cannot
        // pair with an earlier one into a double-click of its own.
        QTest::mouseClick(m_window->windowHandle(), Qt::MiddleButton, Qt::NoModifier,
                          m_page->mapTo(m_window.get(), QPoint(1350, 40)));
        // The double-click goes to the window at the label's centre, mapped to window coordinates,
        // so it passes through the window's normal event dispatch.
        QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                           label->mapTo(m_window.get(), label->rect().center()));
        // The result is null when no visible editor opened, so callers check it before typing.
        QLineEdit* field = label->lineEdit();
        return field != nullptr && field->isVisible() ? field : nullptr;
    }

private slots:
    // Installed once for the run, and restored in cleanupTestCase only after the last window is
    // dropped.
    void initTestCase() { QuietWindowMessages::install(); }
    void cleanupTestCase()
    {
        dropWindow();
        QuietWindowMessages::restore();
    }
    void cleanup()
    {
        // A failed test may leave an editor open or the memory changed.
        if (QTest::currentTestFailed())
            dropWindow();
    }

    // A window of its own: the page starts from the memory as it finds it,
    // but leaves outputs 17 to 32 shown until item 177 changes.
    void pageStartsFromTheMemory()
    {
        // This test builds its own window over its own API, so the shared one goes first. m_page
        // points at the new page so that types, speakerSets and lowerOutputs read it.
        dropWindow();
        auto api = std::make_unique<RDQ4MemAPI>();
        // These values are written before the window exists: rate index 5, main monitor format 6,
        // cue 1 format 2, and set B (element 1) with 4 channels. The expected texts are therefore
        // 6 mains, two cue 1 sides and 24 AUX, which is 32 in all.
        QVERIFY(api->setValue(SMD_DevFsInfo, 0, 0, 5));
        QVERIFY(api->setValue(SMD_MonMtrxMainMonOutFormat, 0, 0, 6));
        QVERIFY(api->setValue(SMD_MonMtrxCueOutFormat, 0, 0, 2));
        QVERIFY(api->setValue(SMD_SpProcFormat, 1, 0, 4));
        auto window = std::make_unique<EditorWindow>(api.get(), nullptr);
        MISCSettingsTab* page = nullptr;
        openSceneSettingsPage(*window, QString(), page);
        QVERIFY(page != nullptr);
        m_page = page;
        QCOMPARE(m_page->geometry(), QRect(0, 29, 1360, 663));
        QCOMPARE(types(), mains(6) + QStringList({"Cue 1 - L", "Cue 1 - R"}) + aux(24));
        QCOMPARE(speakerSets(), letters({{"B", 4}}));
        // Index 5 hides outputs 17 to 32 once applied, yet both lists stay visible here, because
        // building the page does not apply the stored rate.
        QVERIFY(lowerOutputs("MonitorMatrix")->isVisibleTo(m_page));
        QVERIFY(lowerOutputs("SpeakerMatrix")->isVisibleTo(m_page));

        // Only this first change, to index 4, hides both lists.
        QVERIFY(api->setValue(SMD_DevFsInfo, 0, 0, 4));
        QVERIFY(!lowerOutputs("MonitorMatrix")->isVisibleTo(m_page));
        QVERIFY(!lowerOutputs("SpeakerMatrix")->isVisibleTo(m_page));
        // m_page is cleared before the window is destroyed, so no later helper reads a deleted
        // page.
        m_page = nullptr;
        window.reset();
    }

    // Every widget of the form once, with its class; its geometry where the
    // rows begin and end; the bindings; one validator on the 84 editors.
    void formHoldsItsWidgets()
    {
        usePage();
        QCOMPARE(m_page->objectName(), QStringLiteral("MISCSettingsTab"));
        QCOMPARE(m_page->palette().color(QPalette::Window), QColor(135, 136, 136));
        const QList<QPair<QString, QString>> expected = formWidgets();
        // Checks the rule-built list against its known size before looking anything up.
        QCOMPARE(expected.size(), 365);
        std::set<QString> names;
        for (const auto& entry : expected) {
            const QList<QWidget*> found = m_page->findChildren<QWidget*>(entry.first);
            // Each name must match exactly one widget with exactly the expected class.
            QVERIFY2(found.size() == 1, qPrintable(entry.first));
            QCOMPARE(QLatin1String(found.first()->metaObject()->className()), entry.second);
            names.insert(entry.first);
        }
        // A set of size 365 shows the expected list has no duplicate names.
        QCOMPARE(int(names.size()), 365);
        // Nothing else of the page carries one of these names or a form-like name of its own.
        int named = 0;
        // Every child carrying a listed name is counted, and any other child whose name starts
        // with "m_" fails the test. A total of 365 ties the two scans together.
        for (QWidget* child : m_page->findChildren<QWidget*>()) {
            if (names.count(child->objectName()) != 0)
                ++named;
            else
                QVERIFY2(!child->objectName().startsWith(QLatin1String("m_")), qPrintable(child->objectName()));
        }
        QCOMPARE(named, 365);
    }

    void geometry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("onPage");
        // Rectangles are in page coordinates and sample the first and last rows and the column
        // edges.
        const QList<QPair<const char*, QRect>> rows{
            {"widget", {0, 7, 1378, 2}},
            {"widget_2", {0, 30, 1378, 2}},
            {"widget_3", {415, 7, 4, 663}},
            {"widget_4", {694, 7, 4, 663}},
            {"m_pSceneManagementLabel", {42, 11, 121, 16}},
            {"m_pAudioLabel", {446, 12, 41, 16}},
            {"m_pLabelLabel", {740, 12, 41, 16}},
            {"m_pStore", {316, 9, 78, 21}},
            {"widget_5", {315, 9, 1, 21}},
            {"widget_6", {394, 9, 1, 21}},
            {"m_pSceneWidget_1", {45, 110, 321, 22}},
            {"m_pSceneNameEdit_1", {91, 110, 220, 22}},
            {"m_pFsLabel_1", {312, 110, 54, 22}},
            {"m_pIndexLabel_20", {45, 547, 45, 22}},
            {"m_Sm_Fs_Label", {312, 76, 54, 31}},
            {"m_pWhiteTopBar", {43, 108, 325, 2}},
            {"m_pWhiteBottomBar", {43, 132, 325, 2}},
            {"m_pWhiteRightBar", {366, 108, 2, 26}},
            {"m_pSampleRateSelect", {560, 111, 123, 21}},
            {"m_pLFETrimLevelKnob", {593, 263, 48, 48}},
            {"m_pAESEBUSRC16Number", {444, 637, 19, 16}},
            {"m_pAESEBUSRC15And16OnButton", {464, 620, 81, 33}},
            {"m_pAnalogInputLevel7And8Group", {590, 484, 85, 33}},
            {"m_pAnalogInputLevel7And8Minus10dBVButton", {633, 485, 41, 31}},
            {"m_pMonitorMatrixOut1Number", {750, 110, 19, 16}},
            {"m_pMonitorMatrixOut16Label", {868, 365, 153, 16}},
            {"m_pMonitorMatrixOut17Type", {770, 382, 97, 16}},
            {"m_pMonitorMatrixOut32Label", {868, 637, 153, 16}},
            {"m_pMonitorMatrixOut17To32VerticalBar", {745, 381, 4, 272}},
            {"m_pSpeakerMatrixOutSpeakerSetLabel", {1065, 93, 97, 16}},
            {"m_pSpeakerMatrixOut1SpeakerSet", {1065, 110, 97, 16}},
            {"m_pSpeakerMatrixOut17Number", {1045, 382, 19, 16}},
            {"m_pSpeakerMatrixOut32Label", {1163, 637, 153, 16}},
        };
        for (const auto& row : rows)
            QTest::newRow(row.first) << QString::fromLatin1(row.first) << row.second;
    }
    void geometry()
    {
        QFETCH(QString, name);
        QFETCH(QRect, onPage);
        usePage();
        QWidget* found = widget<QWidget>(name);
        QVERIFY(found != nullptr);
        // Mapping the origin to m_page gives the position relative to the page, whatever the
        // nesting, so one row's rectangle does not depend on the widget's parent.
        QCOMPARE(QRect(found->mapTo(m_page, QPoint(0, 0)), found->size()), onPage);
    }

    void bindings_data()
    {
        QTest::addColumn<QString>("name");
        // x is the element index. SRC 15-16 is element 7 because pairs run k = 0..7, and monitor
        // out 17 is element 16 (n - 1).
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("x");
        QTest::newRow("mono to stereo") << "m_pMonoToStereoAssignAttenuationKnob"
                                        << int(SMD_MonProcMainMonMonoAssignDim) << 0;
        QTest::newRow("stereo to mono") << "m_pStereoToMonoAssignAttenuationKnob"
                                        << int(SMD_MonProcMainMonStereoAssignDim) << 0;
        QTest::newRow("talkback dim") << "m_pTalkbackMixDimLevelKnob" << int(SMD_ComProcTbMixDim) << 0;
        QTest::newRow("LFE trim") << "m_pLFETrimLevelKnob" << int(SMD_SpProcLfeTrim) << 0;
        QTest::newRow("SRC 1-2") << "m_pAESEBUSRC1And2OnButton" << int(SMD_DevInputAesSrcOn) << 0;
        QTest::newRow("SRC 15-16") << "m_pAESEBUSRC15And16OnButton" << int(SMD_DevInputAesSrcOn) << 7;
        QTest::newRow("analog 1-2") << "m_pAnalogInputLevel1And2Group" << int(SMD_DevInputAnalogLevel) << 0;
        QTest::newRow("analog 7-8") << "m_pAnalogInputLevel7And8Group" << int(SMD_DevInputAnalogLevel) << 3;
        QTest::newRow("monitor out 1") << "m_pMonitorMatrixOut1Label" << int(SMD_MonMtrxOutLabel) << 0;
        QTest::newRow("monitor out 17") << "m_pMonitorMatrixOut17Label" << int(SMD_MonMtrxOutLabel) << 16;
        QTest::newRow("monitor out 32") << "m_pMonitorMatrixOut32Label" << int(SMD_MonMtrxOutLabel) << 31;
        QTest::newRow("speaker out 1") << "m_pSpeakerMatrixOut1Label" << int(SMD_SpProcMtrxOutLabel) << 0;
        QTest::newRow("speaker out 32") << "m_pSpeakerMatrixOut32Label" << int(SMD_SpProcMtrxOutLabel) << 31;
    }
    void bindings()
    {
        QFETCH(QString, name);
        QFETCH(int, item);
        QFETCH(int, x);
        usePage();
        // A null result means the named widget is not an AbstractController at all.
        auto* control = dynamic_cast<AbstractController*>(widget<QWidget>(name));
        QVERIFY(control != nullptr);
        QVERIFY(control->isBound());
        QCOMPARE(control->address(), item);
        QCOMPARE(control->addressX(), x);
        QCOMPARE(control->addressY(), 0);
    }

    // Every name a control carries resolves; the sample-rate selector, the
    // Store button, the level buttons and the scene names are unbound.
    void controlsAndValidator()
    {
        usePage();
        int bound = 0;
        QStringList unbound;
        for (QWidget* child : m_page->findChildren<QWidget*>()) {
            auto* control = dynamic_cast<AbstractController*>(child);
            if (control == nullptr)
                continue;
            // Controls with no address name are collected as unbound instead of being checked.
            if (control->addressName().isEmpty()) {
                unbound << child->objectName();
                continue;
            }
            QVERIFY2(control->isBound(), qPrintable(child->objectName()));
            // The address the control holds must equal the one the API resolves from its name, so
            // a misspelt name cannot bind to another item.
            QCOMPARE(control->address(), m_api->getAddress(control->addressName().toStdString()));
            ++bound;
        }
        // 4 knobs + 8 SRC buttons + 4 analog groups + 64 output label editors gives 80 bound
        // controls.
        QCOMPARE(bound, 4 + 8 + 4 + 64);
        // The 30 unbound controls are the selector, the Store button, the 8 level buttons (4 pairs
        // x 2) and the 20 scene name editors.
        QCOMPARE(unbound.size(), 1 + 1 + 8 + 20);
        QVERIFY(unbound.contains(QStringLiteral("m_pSampleRateSelect")));
        QCOMPARE(rateSelect()->textList(), kRates);

        for (QWidget* child : m_page->findChildren<KnobController*>()) {
            auto* knob = static_cast<KnobController*>(child);
            QCOMPARE(knob->suffix(), QStringLiteral("dB"));
            // Every knob shows dB; only the LFE trim knob uses the Pan appearance.
            QCOMPARE(knob->appearanceType(), knob->objectName() == QLatin1String("m_pLFETrimLevelKnob")
                                                 ? KnobController::Pan
                                                 : KnobController::Normal);
        }

        const QList<TextEditController*> editors = m_page->findChildren<TextEditController*>();
        // 84 = 64 output label editors + 20 scene name editors.
        QCOMPARE(editors.size(), 84);
        const QValidator* validator = editors.first()->lineEdit()->validator();
        auto* pattern = qobject_cast<const QRegExpValidator*>(validator);
        QVERIFY(pattern != nullptr);
        // Allows 0 to 17 characters from space through tilde, which is the printable ASCII range.
        // A tab, a non-ASCII letter or an 18th character is refused.
        QCOMPARE(pattern->regExp().pattern(), QStringLiteral("^[ !-~]{0,17}$"));
        // One validator owned by the page is shared by all editors. The loop below checks pointer
        // identity, not just an equal pattern.
        QCOMPARE(pattern->parent(), m_page);
        for (TextEditController* editor : editors)
            QVERIFY2(editor->lineEdit()->validator() == validator, qPrintable(editor->objectName()));
    }

    void typeTexts_data()
    {
        // cue and studio hold formats for elements 0 to 7. In these rows, 0 takes no output, 1
        // takes one mono output and 2 takes L and R.
        QTest::addColumn<int>("mainMonitor");
        QTest::addColumn<QList<int>>("cue");
        QTest::addColumn<QList<int>>("studio");
        QTest::addColumn<QStringList>("texts");
        const QList<int> off{0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("defaults") << 2 << off << off << mains(2) + aux(30);
        // Worked example: 6 mains + cue 1 L/R + cue 2 mono + STU 1 L/R + STU 3 mono = 12 outputs,
        // which leaves aux(20).
        QTest::newRow("main monitor 6, cues and studio speakers mixed")
            << 6 << QList<int>{2, 1, 0, 0, 0, 0, 0, 0} << QList<int>{2, 0, 1, 0, 0, 0, 0, 0}
            << mains(6) + QStringList{"Cue 1 - L", "Cue 1 - R", "Cue 2 (Mono)", "STU 1 - L", "STU 1 - R",
                                      "STU 3 (Mono)"} + aux(20);
        // A text keeps its own cue number when an earlier cue is off: cue 2 is off, yet cue 3
        // shows as "Cue 3 (Mono)" on the next output.
        QTest::newRow("a cue off between two that are on")
            << 2 << QList<int>{2, 0, 1, 0, 0, 0, 0, 0} << QList<int>{0, 0, 0, 0, 0, 0, 0, 2}
            << mains(2) + QStringList{"Cue 1 - L", "Cue 1 - R", "Cue 3 (Mono)", "STU 8 - L", "STU 8 - R"} + aux(25);
        QTest::newRow("every cue mono, then the studio speakers")
            << 2 << QList<int>{1, 1, 1, 1, 1, 1, 1, 1} << QList<int>{1, 2, 0, 0, 0, 0, 0, 0}
            << mains(2) + numbered("Cue %d (Mono)", 8) + QStringList{"STU 1 (Mono)", "STU 2 - L", "STU 2 - R"}
                   + aux(19);
        // 32 main outputs fill the list, so the stereo cue and the studio speakers get no output
        // and no AUX remains.
        QTest::newRow("main monitor 32 leaves no room")
            << 32 << QList<int>{2, 0, 0, 0, 0, 0, 0, 0} << QList<int>{0, 0, 0, 0, 0, 0, 0, 2} << mains(32);
        // 30 mains + cue 1 L/R reach output 32, so cue 2 would be a 33rd output and appears
        // nowhere.
        QTest::newRow("past output 32: cue 2 shows nowhere")
            << 30 << QList<int>{2, 1, 0, 0, 0, 0, 0, 0} << off << mains(30) + QStringList{"Cue 1 - L", "Cue 1 - R"};
        // With 31 mains only one output is left, so the stereo cue shows just its L side.
        QTest::newRow("a stereo cue cut at output 32")
            << 31 << QList<int>{2, 0, 0, 0, 0, 0, 0, 0} << off << mains(31) + QStringList{"Cue 1 - L"};
    }
    void typeTexts()
    {
        QFETCH(int, mainMonitor);
        QFETCH(QList<int>, cue);
        QFETCH(QList<int>, studio);
        QFETCH(QStringList, texts);
        usePage();
        QVERIFY(m_api->setValue(SMD_MonMtrxMainMonOutFormat, 0, 0, mainMonitor));
        // All 8 cue and studio formats are written, and the texts are checked once, after the last
        // write.
        for (int x = 0; x < 8; ++x) {
            QVERIFY(m_api->setValue(SMD_MonMtrxCueOutFormat, x, 0, cue.at(x)));
            QVERIFY(m_api->setValue(SMD_MonMtrxSlsOutFormat, x, 0, studio.at(x)));
        }
        QCOMPARE(types(), texts);
    }

    void speakerSetLetters_data()
    {
        // matrix holds each set's SMD_SpProcProcess switch and channels its SMD_SpProcFormat
        // count, for sets A to D in that order.
        QTest::addColumn<QList<int>>("matrix");
        QTest::addColumn<QList<int>>("channels");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("withCOn"); // after switching set C on, when not empty
        QTest::newRow("defaults: no set has channels")
            << QList<int>{1, 1, 1, 1} << QList<int>{0, 0, 0, 0} << letters({}) << QStringList();
        // Worked example: 6 A + 2 B + 4 D = 12 outputs, with 20 empty. Switching C on puts its 2
        // letters between B and D.
        QTest::newRow("C off between B and D")
            << QList<int>{1, 1, 0, 1} << QList<int>{6, 2, 2, 4} << letters({{"A", 6}, {"B", 2}, {"D", 4}})
            << letters({{"A", 6}, {"B", 2}, {"C", 2}, {"D", 4}});
        // C is on but has 0 channels, so it adds nothing. A is off, so its 6 channels add nothing
        // either, which leaves 2 B.
        QTest::newRow("A off, C on without channels")
            << QList<int>{0, 1, 1, 0} << QList<int>{6, 2, 0, 0} << letters({{"B", 2}}) << QStringList();
        // A and B take 24 outputs, leaving 8 of C's 12, and D gets none.
        QTest::newRow("C cut at output 32, D nowhere")
            << QList<int>{1, 1, 1, 1} << QList<int>{12, 12, 12, 2} << letters({{"A", 12}, {"B", 12}, {"C", 8}})
            << QStringList();
        // With every set off no output has a letter. Switching C on shows only its 2 channels.
        QTest::newRow("every set off")
            << QList<int>{0, 0, 0, 0} << QList<int>{6, 2, 2, 4} << letters({}) << letters({{"C", 2}});
    }
    void speakerSetLetters()
    {
        QFETCH(QList<int>, matrix);
        QFETCH(QList<int>, channels);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, withCOn);
        usePage();
        for (int set = 0; set < 4; ++set) {
            QVERIFY(m_api->setValue(SMD_SpProcProcess, set, 0, matrix.at(set)));
            QVERIFY(m_api->setValue(SMD_SpProcFormat, set, 0, channels.at(set)));
        }
        QCOMPARE(speakerSets(), texts);
        // An empty withCOn skips the second step for rows where switching C on is not checked.
        if (!withCOn.isEmpty()) {
            QVERIFY(m_api->setValue(SMD_SpProcProcess, 2, 0, 1));
            QCOMPARE(speakerSets(), withCOn);
        }
    }

    // Item 177 at each index: both lists of outputs 17 to 32 show at 0 to 3,
    // and the selector shows the rate. Each row starts from the other state.
    void sampleRateShowsOrHidesOutputs17To32_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("shown");
        for (int index = 0; index < 6; ++index)
            QTest::newRow(qPrintable(kRates.at(index))) << index << (index <= 3);
    }
    void sampleRateShowsOrHidesOutputs17To32()
    {
        QFETCH(int, index);
        QFETCH(bool, shown);
        usePage();
        // Each row first writes the opposite state: index 4 when the lists should end up shown,
        // and index 1 otherwise. The write under test must therefore change visibility; for index
        // 5, 1 shows the lists and 5 hides them.
        QVERIFY(m_api->setValue(SMD_DevFsInfo, 0, 0, shown ? 4 : 1));
        QCOMPARE(lowerOutputs("MonitorMatrix")->isVisibleTo(m_page), !shown);
        QCOMPARE(lowerOutputs("SpeakerMatrix")->isVisibleTo(m_page), !shown);
        QVERIFY(m_api->setValue(SMD_DevFsInfo, 0, 0, index));
        QCOMPARE(lowerOutputs("MonitorMatrix")->isVisibleTo(m_page), shown);
        QCOMPARE(lowerOutputs("SpeakerMatrix")->isVisibleTo(m_page), shown);
        QCOMPARE(rateSelect()->value(), index);
        QCOMPARE(rateSelect()->text(), kRates.at(index));
        // Outputs 1 to 16 always stay.
        QVERIFY(widget<QWidget>(QStringLiteral("m_pMonitorMatrixOut16Label"))->isVisibleTo(m_page));
        QVERIFY(widget<QWidget>(QStringLiteral("m_pSpeakerMatrixOut16Label"))->isVisibleTo(m_page));
    }

    // What a notification does is chosen by its item alone: the instance and
    // element do not matter, and other items do nothing.
    void dispatchByItem_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("types");
        QTest::addColumn<bool>("sets");
        QTest::addColumn<bool>("shown");
        // Some rows use nonzero x and y to show that the instance and element do not decide what
        // happens.
        QTest::newRow("main monitor format") << int(SMD_MonMtrxMainMonOutFormat) << 5 << 3 << true << false << false;
        QTest::newRow("cue 8 format") << int(SMD_MonMtrxCueOutFormat) << 7 << 0 << true << false << false;
        QTest::newRow("studio speaker 8 format") << int(SMD_MonMtrxSlsOutFormat) << 7 << 0 << true << false << false;
        QTest::newRow("set D channels") << int(SMD_SpProcFormat) << 3 << 0 << false << true << false;
        QTest::newRow("set A matrix switch") << int(SMD_SpProcProcess) << 0 << 1 << false << true << false;
        QTest::newRow("sample rate") << int(SMD_DevFsInfo) << 2 << 0 << false << false << true;
        QTest::newRow("monitor source format") << int(SMD_MonMtrxMainMonSourceFormat) << 0 << 0 << false << false
                                               << false;
        QTest::newRow("monitor output channel info") << int(SMD_MonMtrxOutChInfo) << 0 << 0 << false << false
                                                     << false;
        QTest::newRow("monitor output label") << int(SMD_MonMtrxOutLabel) << 0 << 0 << false << false << false;
        QTest::newRow("speaker output channel info") << int(SMD_SpProcMtrxOutChInfo) << 0 << 0 << false << false
                                                     << false;
        QTest::newRow("speaker output label") << int(SMD_SpProcMtrxOutLabel) << 31 << 0 << false << false << false;
        QTest::newRow("speaker select") << int(SMD_SpProcSel) << 0 << 0 << false << false << false;
        QTest::newRow("recent scene") << int(SMD_DevSceneRecentNum) << 0 << 0 << false << false << false;
    }
    void dispatchByItem()
    {
        QFETCH(int, item);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(bool, types);
        QFETCH(bool, sets);
        QFETCH(bool, shown);
        usePage();
        auto* firstType = widget<QLabel>(QStringLiteral("m_pMonitorMatrixOut1Type"));
        auto* firstSet = widget<QLabel>(QStringLiteral("m_pSpeakerMatrixOut1SpeakerSet"));
        // Marker texts and hidden lists reveal any reaction: an item that rebuilds the types or
        // letters overwrites the marker, and the rate item shows the lists again.
        const QString mark = QStringLiteral("untouched");
        firstType->setText(mark);
        firstSet->setText(mark);
        lowerOutputs("MonitorMatrix")->hide();
        lowerOutputs("SpeakerMatrix")->hide();

        // updateValue is called directly, leaving the memory untouched, so only the dispatch by
        // item is exercised. The factory memory gives "Main Monitor 01" and an empty first speaker
        // set.
        m_page->updateValue(item, x, y);
        QCOMPARE(firstType->text(), types ? QStringLiteral("Main Monitor 01") : mark);
        QCOMPARE(firstSet->text(), sets ? QString() : mark);
        QCOMPARE(lowerOutputs("MonitorMatrix")->isVisibleTo(m_page), shown);
        QCOMPARE(lowerOutputs("SpeakerMatrix")->isVisibleTo(m_page), shown);
        // Put back what the page shows for the factory values.
        m_page->updateValue(SMD_MonMtrxMainMonOutFormat, 0, 0);
        m_page->updateValue(SMD_SpProcFormat, 0, 0);
        m_page->updateValue(SMD_DevFsInfo, 0, 0);
    }

    // Changes written on a worker thread, as the processor's are, reach the
    // page on the GUI thread only.
    void workerThreadChangesAreAppliedOnTheGuiThread()
    {
        usePage();
        VisibilityThreads monitorThreads;
        VisibilityThreads speakerThreads;
        lowerOutputs("MonitorMatrix")->installEventFilter(&monitorThreads);
        lowerOutputs("SpeakerMatrix")->installEventFilter(&speakerThreads);
        // setValueLocal from a std::thread stands in for the processor. The three writes change
        // formats and the rate together.
        std::thread worker([this] {
            m_api->setValueLocal(SMD_MonMtrxMainMonOutFormat, 0, 0, 6);
            m_api->setValueLocal(SMD_SpProcFormat, 0, 0, 3);
            m_api->setValueLocal(SMD_DevFsInfo, 0, 0, 4);
        });
        worker.join();
        // Right after join the memory already holds index 4, but the page still shows the old
        // state, so nothing was applied on the worker thread.
        QCOMPARE(m_api->getValue(SMD_DevFsInfo, 0, 0), 4);
        QCOMPARE(types(), mains(2) + aux(30));
        QCOMPARE(speakerSets(), letters({}));
        QVERIFY(lowerOutputs("MonitorMatrix")->isVisibleTo(m_page));

        // The queued updates run only once the GUI event loop turns, so both hides are awaited.
        QTRY_VERIFY_WITH_TIMEOUT(!lowerOutputs("MonitorMatrix")->isVisibleTo(m_page), kTestWait);
        QTRY_VERIFY_WITH_TIMEOUT(!lowerOutputs("SpeakerMatrix")->isVisibleTo(m_page), kTestWait);
        QCOMPARE(types(), mains(6) + aux(26));
        QCOMPARE(speakerSets(), letters({{"A", 3}}));
        QCOMPARE(rateSelect()->value(), 4);
        // Exactly one show or hide per list, and it ran on the GUI thread.
        QCOMPARE(monitorThreads.threads, QList<QThread*>{QThread::currentThread()});
        QCOMPARE(speakerThreads.threads, QList<QThread*>{QThread::currentThread()});
        lowerOutputs("MonitorMatrix")->removeEventFilter(&monitorThreads);
        lowerOutputs("SpeakerMatrix")->removeEventFilter(&speakerThreads);
    }

    // Typed or pasted into a label editor and committed with Return.
    void labelValidator_data()
    {
        // stored is written first. typed is entered key by key, pasted goes in through the
        // clipboard, and erase presses Backspace once. shown is both the field's text before
        // Return and the stored string after it.
        QTest::addColumn<QString>("editor");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("x");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("erase");
        QTest::addColumn<QString>("shown");
        const QString seventeen = QStringLiteral("~Lead Vox Left 1 ");
        QTest::newRow("17 printable characters") << "m_pMonitorMatrixOut32Label" << int(SMD_MonMtrxOutLabel) << 31
                                                 << "" << seventeen << "" << false << seventeen;
        QTest::newRow("an 18th character refused") << "m_pSpeakerMatrixOut1Label" << int(SMD_SpProcMtrxOutLabel)
                                                   << 0 << "" << seventeen + "R" << "" << false << seventeen;
        // The pasted text holds a tab, so the whole paste is refused and the field keeps "Old".
        QTest::newRow("a tab refused") << "m_pMonitorMatrixOut1Label" << int(SMD_MonMtrxOutLabel) << 0 << "Old" << ""
                                       << "Mix\tL" << false << "Old";
        // The u with diaeresis is refused by the validator while the other letters are accepted,
        // which leaves "Grn".
        QTest::newRow("a non-ASCII letter refused") << "m_pSpeakerMatrixOut32Label" << int(SMD_SpProcMtrxOutLabel)
                                                    << 31 << "" << QStringLiteral("Gr\u00fcn") << "" << false << "Grn";
        // One Backspace empties "Name", so the editor opens with its whole text selected.
        QTest::newRow("an empty text") << "m_pMonitorMatrixOut17Label" << int(SMD_MonMtrxOutLabel) << 16 << "Name"
                                       << "" << "" << true << "";
    }
    void labelValidator()
    {
        QFETCH(QString, editor);
        QFETCH(int, item);
        QFETCH(int, x);
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(bool, erase);
        QFETCH(QString, shown);
        usePage();
        // The stored string is set before the label is read, so the editor opens over a known
        // text.
        QVERIFY(m_api->setString(item, x, 0, stored.toStdString()));
        auto* label = widget<TextEditController>(editor);
        QCOMPARE(label->shownText(), stored);

        QLineEdit* field = open(label);
        QVERIFY(field != nullptr);
        QCOMPARE(field->text(), stored);
        // keyClick takes only a Latin-1 char, so non-ASCII characters go in as a key event
        // carrying the text.
        for (QChar c : typed) {
            if (c.unicode() < 0x80)
                QTest::keyClick(field, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        if (!pasted.isEmpty()) {
            // Overwrites the shared system clipboard before Ctrl+V pastes it.
            QGuiApplication::clipboard()->setText(pasted);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        }
        if (erase)
            QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), shown);
        QTest::keyClick(field, Qt::Key_Return);
        // The commit is asynchronous, so both the editor's close and the stored string are
        // awaited.
        QTRY_VERIFY_WITH_TIMEOUT(!field->isVisible(), kTestWait);
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(m_api->getString(item, x, 0)), shown, kTestWait);
        QCOMPARE(label->shownText(), shown);
    }
};

QTEST_MAIN(TestMISCSettingsTab)
#include "tst_MISCSettingsTab.moc"
