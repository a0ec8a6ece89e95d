// Names from project files and processors are shown as the names themselves
// on every path: a source caption of the patch pages, a source menu entry,
// the scene menu and its recall question, a label's tool tip, a text field's
// tool tip, a clipped caption's tool tip, the cover while synchronising with
// a processor and while its firmware is updated, the firmware version on the
// information page, the snapshot recall question and a key place's label.
// "&" is neither doubled on a caption nor taken as a shortcut in a menu, and
// markup stays text. A name on any kind of button makes no keyboard
// shortcut: Alt and the letter after its "&" press nothing. The names come
// through the real parameter API, scene library and processor model as a
// loaded file or a processor would bring them; one main window serves every
// row.
#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <iterator>
#include <memory>

#include "AttachedProcessor.h"
#include "Controls/AbstractMenuModule.h"
#include "Controls/ColorPushButtonController.h"
#include "Controls/MultiLineTextEditController.h"
#include "Controls/TextLabelController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "MenuAnswer.h"
#include "MessageBoxCatcher.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/SceneManager.h"
#include "RDQ4/SnapshotManager.h"
#include "ShownText.h"
#include "TestWaits.h"
#include "Views/CustomSection.h"
#include "Views/MainView.h"
#include "Views/SubView.h"
#include "WindowReuse.h"

namespace {

enum Path {
    SourceCaption,
    SourceMenuEntry,
    SceneMenuEntry,
    SceneRecallQuestion,
    LabelToolTip,
    TextFieldToolTip,
    CaptionToolTip,
    SyncCover,
    FirmwareUpdateCover,
    FirmwareVersion,
    SnapshotRecallQuestion,
    KeyPlaceLabel,
};

const char* const kPathNames[] = {
    "source caption", "source menu entry", "scene menu entry", "scene recall question",
    "label tool tip", "text field tool tip", "clipped caption tool tip", "sync cover",
    "firmware update cover", "firmware version", "snapshot recall question", "key place label",
};

// A message box's text as it shows, by its text format.
QString shownBoxText(const QMessageBox& box)
{
    return shownText(box.text(), box.textFormat());
}

QString shownLabelText(const QLabel* label)
{
    return label == nullptr ? QStringLiteral("(no label)") : shownText(label->text(), label->textFormat());
}

// The part of `text` between `prefix` and `suffix`, or all of it when it is
// not framed so.
QString between(const QString& text, const QString& prefix, const QString& suffix = QString())
{
    if (!text.startsWith(prefix) || !text.endsWith(suffix) || text.size() < prefix.size() + suffix.size())
        return text;
    return text.mid(prefix.size(), text.size() - prefix.size() - suffix.size());
}

// The kinds of button that show a name.
enum ButtonKind {
    MonitorMatrixSource, // a routing caption of the input patch page
    TalkbackMicSource,   // the talkback microphone's caption there
    SceneButton,         // the title bar's current scene
    UserAssignableKey,   // a key of the main view with its label
    MonitorSource,       // a monitor source of the monitor control tab
};

const char* const kButtonKindNames[] = {
    "monitor matrix source", "talkback mic source", "scene button", "user assignable key", "monitor source",
};

const char* const kNames[] = {
    "R&B", "A&&B", "<b>x</b>", "<img src=/x.png>", "x &lt; y",
};

} // namespace

class TestPlainNames : public QObject {
    Q_OBJECT

private:
    EditorTestEnvironment m_env;
    std::unique_ptr<RDQ4MemAPI> m_api;
    std::unique_ptr<EditorWindow> m_window;

    QAbstractButton* firstMatrixInput() const
    {
        return m_window->findChild<QAbstractButton*>(QStringLiteral("m_pMonitorMatrixIn1Source"));
    }

    // Analog In 1 labelled `name` and patched to monitor-matrix input 1.
    bool labelAnalogIn1(const QString& name)
    {
        return m_api->setString(SMD_InPatchAnalogDescript, 0, 0, name.toStdString())
               && m_api->setValue(SMD_MonMtrxMtrxInInPatch, 0, 0, AbstractMenuModule::kFirstAnalog);
    }
    bool nameChannel1(const QString& name) { return m_api->setString(SMD_ChProcInName, 0, 0, name.toStdString()); }

    // The name in the recall question that `recall` asks, as shown; the
    // question is answered Cancel.
    QString recallQuestionName(const std::function<void()>& recall)
    {
        m_window->setRecallConfirmation(true);
        QString question = QStringLiteral("(no question)");
        MessageBoxCatcher boxes(QMessageBox::Cancel);
        boxes.onBox = [&](QMessageBox* box) {
            question = shownBoxText(*box);
            return true;
        };
        recall();
        return between(question, QStringLiteral("Recall "), QStringLiteral(" ?"));
    }

    QString shownOn(Path path, const QString& name)
    {
        switch (path) {
        case SourceCaption: {
            if (!labelAnalogIn1(name))
                return QStringLiteral("(the memory refused the label)");
            QAbstractButton* button = firstMatrixInput();
            // The editor's own buttons draw their caption as it is.
            if (qobject_cast<PushButtonController*>(button) == nullptr)
                return shownMnemonicText(button->text());
            return button->text();
        }
        case SourceMenuEntry: {
            if (!labelAnalogIn1(name))
                return QStringLiteral("(the memory refused the label)");
            m_window->selectPatchView();
            QAbstractButton* button = firstMatrixInput();
            if (!QTest::qWaitFor([&] { return button->isVisible(); }, kTestWait))
                return QStringLiteral("(the patch page is not shown)");
            QString entry = QStringLiteral("(no menu)");
            MenuAnswer answer({}, [&](QMenu* menu) {
                if (QAction* analog = MenuAnswer::find(menu, QStringLiteral("Analog")))
                    if (analog->menu() != nullptr && !analog->menu()->actions().isEmpty())
                        entry = analog->menu()->actions().at(0)->text();
            });
            QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              button->mapTo(m_window.get(), button->rect().center()));
            return shownMnemonicText(entry);
        }
        case SceneMenuEntry: {
            SceneManager* scenes = m_api->getSceneManager();
            if (scenes == nullptr || !scenes->createScene(0, 1) || !scenes->renameScene(0, name.toStdString()))
                return QStringLiteral("(no scene)");
            MenuAnswer answer({});
            m_window->selectSceneMenu();
            return answer.shown.top.isEmpty() ? QStringLiteral("(no menu)") : shownMnemonicText(answer.shown.top.at(0));
        }
        case SceneRecallQuestion: {
            SceneManager* scenes = m_api->getSceneManager();
            if (scenes == nullptr || !scenes->createScene(0, 1) || !scenes->renameScene(0, name.toStdString()))
                return QStringLiteral("(no scene)");
            return recallQuestionName([&] {
                MenuAnswer answer({AbstractMenuModule::shownText(name)});
                m_window->selectSceneMenu();
            });
        }
        case LabelToolTip: {
            if (!nameChannel1(name))
                return QStringLiteral("(the memory refused the name)");
            TextLabelController label;
            label.resize(4, 20);
            label.setAddress(SMD_ChProcInName);
            label.setMemAPI(m_api.get());
            return shownToolTip(label.toolTip());
        }
        case TextFieldToolTip: {
            if (!nameChannel1(name))
                return QStringLiteral("(the memory refused the name)");
            MultiLineTextEditController field;
            field.resize(4, 20);
            field.setAddress(SMD_ChProcInName);
            field.setMemAPI(m_api.get());
            return shownToolTip(field.toolTip());
        }
        case CaptionToolTip: {
            if (!labelAnalogIn1(name))
                return QStringLiteral("(the memory refused the label)");
            ColorPushButtonController button;
            button.resize(6, 20);
            button.setAutoToolTip(true);
            AbstractMenuModule::setMonitorMatrixInSourceCaption(0, &button, m_api.get());
            button.show();
            return shownToolTip(button.toolTip());
        }
        case SyncCover: {
            AttachedProcessor processor(*m_api);
            processor.link.deviceName = name.toStdString();
            m_window->synchronizeEnter();
            const QString shown = shownLabelText(coverLabel());
            m_window->synchronizeError(); // no error code: the cover goes without a message
            return between(shown, QStringLiteral("Syncing With "));
        }
        case FirmwareUpdateCover: {
            AttachedProcessor processor(*m_api);
            processor.model.setFirmwareStatusText(name.toStdString());
            m_window->firmwareUpdateEnter();
            m_window->firmwareUpdateProgress(1, 0, 50, 0);
            const QString shown = shownLabelText(coverLabel());
            m_window->firmwareUpdateError(); // no error code: the cover goes without a message
            return shown;
        }
        case FirmwareVersion: {
            AttachedProcessor processor(*m_api);
            processor.link.version = name.toStdString();
            m_window->synchronizeEnter();
            m_window->synchronizeComplete();
            const QString shown =
                shownLabelText(m_window->findChild<QLabel*>(QStringLiteral("m_pInformationVersion")));
            m_window->goOffline();
            return shown;
        }
        case SnapshotRecallQuestion: {
            SceneManager* scenes = m_api->getSceneManager();
            std::unique_ptr<ISnapshotManager> list = scenes != nullptr ? scenes->snapshotManager() : nullptr;
            if (!list || !list->storeSnapshot(0) || !list->renameSnapshot(0, name.toStdString()))
                return QStringLiteral("(no snapshot)");
            const QString shown = recallQuestionName([&] {
                m_window->subView()->selectedSnapshot = 0;
                m_window->subView()->onRecall();
            });
            list->deleteSnapshot(0);
            return shown;
        }
        case KeyPlaceLabel: {
            if (!m_api->setString(SMD_UserAssignLabel, 0, 0, name.toStdString()))
                return QStringLiteral("(the memory refused the label)");
            auto* label = m_window->findChild<QLabel*>(QStringLiteral("m_pUserAssignablePlace1Label"));
            if (label == nullptr || !QTest::qWaitFor([&] { return label->text() == name; }, kTestWait))
                return QStringLiteral("(the place did not take the label)");
            return shownLabelText(label);
        }
        }
        return QString();
    }

    QLabel* coverLabel() const { return m_window->findChild<QLabel*>(QStringLiteral("m_pMessageLabel")); }

    // Puts `name` where a button of `kind` shows it and brings that button
    // on screen; the button, or null with the reason in `why`.
    QAbstractButton* showOn(ButtonKind kind, const QString& name, QString* why)
    {
        const std::string text = name.toStdString();
        QAbstractButton* button = nullptr;
        switch (kind) {
        case MonitorMatrixSource:
            if (!labelAnalogIn1(name))
                *why = QStringLiteral("the memory refused the label");
            m_window->selectPatchView();
            button = firstMatrixInput();
            break;
        case TalkbackMicSource:
            if (!m_api->setString(SMD_InPatchAnalogDescript, 0, 0, text)
                || !m_api->setValue(SMD_ComProcTbMicInPatch, 0, 0, AbstractMenuModule::kFirstAnalog))
                *why = QStringLiteral("the memory refused the label");
            m_window->selectPatchView();
            button = m_window->findChild<QAbstractButton*>(QStringLiteral("m_pTalkbackMicIn11Source"));
            break;
        case SceneButton: {
            SceneManager* scenes = m_api->getSceneManager();
            if (scenes == nullptr || !scenes->createScene(0, 1) || !scenes->renameScene(0, text)
                || !m_api->setValue(SMD_DevSceneRecentNum, 0, 0, 0))
                *why = QStringLiteral("no scene");
            m_window->onUpdateList();
            button = m_window->findChild<QAbstractButton*>(QStringLiteral("m_pFileLabel"));
            break;
        }
        case UserAssignableKey:
            // A key for the solo/mute mode: shown and pressable.
            if (!m_api->setString(SMD_UserAssignLabel, 0, 0, text)
                || !m_api->setValue(SMD_UserAssignFunction, 0, 0, CustomSection::kChannelSoloMuteMode << 16))
                *why = QStringLiteral("the memory refused the key");
            m_window->selectMainView();
            button = m_window->mainView()->customSection()->keyButton(0);
            break;
        case MonitorSource: {
            if (!m_api->setString(SMD_MonMtrxMainMonSourceSourceLabel, 0, 0, text)
                || !m_api->setValue(SMD_MonMtrxMainMonSourceFormat, 0, 0, 2))
                *why = QStringLiteral("the memory refused the source");
            m_window->selectMainView();
            auto* tab = m_window->findChild<QAbstractButton*>(QStringLiteral("m_pMonitorControlButton"));
            if (tab != nullptr && !tab->isChecked())
                QTest::mouseClick(tab, Qt::LeftButton);
            button = m_window->findChild<QAbstractButton*>(QStringLiteral("m_pMSrc01Button"));
            break;
        }
        }
        if (!why->isEmpty())
            return nullptr;
        if (button == nullptr) {
            *why = QStringLiteral("no button");
            return nullptr;
        }
        if (!QTest::qWaitFor([&] { return button->isVisible() && button->isEnabled() && button->text() == name; },
                             kTestWait)) {
            *why = QStringLiteral("the button is not shown with the name: \"%1\", %2, %3")
                       .arg(button->text(), button->isVisible() ? "visible" : "hidden",
                            button->isEnabled() ? "enabled" : "disabled");
            return nullptr;
        }
        return button;
    }

    void newWindow()
    {
        m_window.reset();
        m_env.clearSettings();
        m_api = std::make_unique<RDQ4MemAPI>();
        m_window = std::make_unique<EditorWindow>(m_api.get(), nullptr);
        m_window->setUserType(EditorWindow::Administrator);
        m_window->move(0, 0);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get(), kTestWait));
    }

private slots:
    void initTestCase() { newWindow(); }
    void init()
    {
        // A menu a failed row left open is closed; the factory values and no
        // scene are back. A window that will not go back is replaced.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (!sharedWindowBack(QApplication::activePopupWidget() == nullptr, "a menu stays open")
            || !sharedWindowBack(m_api->initialize(), "the memory would not initialise")) {
            newWindow();
            return;
        }
        m_window->activateWindow();
        if (!sharedWindowBack(QTest::qWaitForWindowActive(m_window.get(), kTestWait), "the window was not activated"))
            newWindow();
    }
    void cleanupTestCase()
    {
        m_window.reset();
        m_api.reset();
    }

    void shownAsTheName_data()
    {
        QTest::addColumn<int>("path");
        QTest::addColumn<QString>("name");
        for (int p = 0; p < int(std::size(kPathNames)); ++p)
            for (const char* name : kNames)
                QTest::addRow("%s: %s", kPathNames[p], name) << p << QString::fromLatin1(name);
    }
    void shownAsTheName()
    {
        QFETCH(int, path);
        QFETCH(QString, name);
        QCOMPARE(shownOn(Path(path), name), name);
    }

    // The caption reads the name, "&" once; Alt with the letter after it is
    // no shortcut of the button (it would press it: open a source menu, the
    // scene menu, or switch the key).
    void aNameMakesNoShortcut_data()
    {
        QTest::addColumn<int>("kind");
        for (int k = 0; k < int(std::size(kButtonKindNames)); ++k)
            QTest::newRow(kButtonKindNames[k]) << k;
    }
    void aNameMakesNoShortcut()
    {
        QFETCH(int, kind);
        const QString name = QStringLiteral("R&B");
        QString why;
        QAbstractButton* button = showOn(ButtonKind(kind), name, &why);
        QVERIFY2(button != nullptr, qPrintable(why));

        QSignalSpy pressed(button, &QAbstractButton::pressed);
        MessageBoxCatcher boxes(QMessageBox::Cancel);
        boxes.onMenu = [](QMenu* menu) { menu->close(); };
        QVERIFY(QTest::qWaitForWindowActive(m_window.get(), kTestWait));
        QTest::keyClick(m_window.get(), Qt::Key_B, Qt::AltModifier);
        if (!pressed.isEmpty()) {
            // The click the shortcut started ends, and what it opens closes,
            // before the row fails.
            const bool settled = QTest::qWaitFor(
                [&] { return !button->isDown() && QApplication::activePopupWidget() == nullptr; }, kTestWait);
            Q_UNUSED(settled)
        }
        QCOMPARE(pressed.count(), 0);
        QVERIFY2(button->shortcut().isEmpty(), qPrintable(button->shortcut().toString()));
        QCOMPARE(button->text(), name);
    }
};

QTEST_MAIN(TestPlainNames)
#include "tst_PlainNames.moc"
