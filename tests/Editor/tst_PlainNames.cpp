// Names from project files and processors are shown as the names themselves
// on every path: a source caption of the patch pages, a source menu entry,
// the scene menu and its recall question, a label's tool tip, a text field's
// tool tip and a clipped caption's tool tip. "&" is neither doubled on a caption nor taken as a
// shortcut in a menu, and markup stays text. The names come through the real
// parameter API and scene library as a loaded file would bring them; one
// main window serves every row.
#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QTextDocument>
#include <QtTest>

#include <iterator>
#include <memory>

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
#include "ShownText.h"

namespace {

enum Path {
    SourceCaption,
    SourceMenuEntry,
    SceneMenuEntry,
    SceneRecallQuestion,
    LabelToolTip,
    TextFieldToolTip,
    CaptionToolTip,
};

const char* const kPathNames[] = {
    "source caption", "source menu entry", "scene menu entry", "scene recall question",
    "label tool tip", "text field tool tip", "clipped caption tool tip",
};

// A message box's text as it shows, by its text format.
QString shownBoxText(const QMessageBox& box)
{
    const bool rich = box.textFormat() == Qt::RichText
                      || (box.textFormat() == Qt::AutoText && Qt::mightBeRichText(box.text()));
    if (!rich)
        return box.text();
    QTextDocument document;
    document.setHtml(box.text());
    return document.toPlainText();
}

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
            if (!QTest::qWaitFor([&] { return button->isVisible(); }, 30000))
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
            m_window->setRecallConfirmation(true);
            QString question = QStringLiteral("(no question)");
            MessageBoxCatcher boxes(QMessageBox::Cancel);
            boxes.onBox = [&](QMessageBox* box) {
                question = shownBoxText(*box);
                return true;
            };
            MenuAnswer answer({AbstractMenuModule::shownText(name)});
            m_window->selectSceneMenu();
            const QString prefix = QStringLiteral("Recall ");
            const QString suffix = QStringLiteral(" ?");
            if (!question.startsWith(prefix) || !question.endsWith(suffix))
                return question;
            return question.mid(prefix.size(), question.size() - prefix.size() - suffix.size());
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
        }
        return QString();
    }

private slots:
    void initTestCase()
    {
        m_env.clearSettings();
        m_api = std::make_unique<RDQ4MemAPI>();
        m_window = std::make_unique<EditorWindow>(m_api.get(), nullptr);
        m_window->setUserType(EditorWindow::Administrator);
        m_window->move(0, 0);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    void init()
    {
        // A menu a failed row left open is closed; the factory values and no
        // scene are back.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        QVERIFY(m_api->initialize());
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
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
};

QTEST_MAIN(TestPlainNames)
#include "tst_PlainNames.moc"
