// What the setup wizard's widget tests share: the warnings its rules give,
// finding and clicking its widgets, and a fixture that shows a real wizard
// over the real parameter memory, with the main window as its parent, and
// steps it with Next and Back.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QStringList>
#include <QtTest>

#include <functional>
#include <memory>

#include "Controls/ButtonGroupController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "MenuAnswer.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "TestWaits.h"
#include "WizardRecord.h"

const QString kRoom = QStringLiteral("Insurfficient number of channels for the selected speaker format.");
const QString kBudget = QStringLiteral("Maximum number of channels exceeded.");
const QString kUsedIn = QStringLiteral("The selected destination is already used in ");

// A wizard whose warnings are noted in `warnings` instead of shown, unless
// that is null.
inline std::unique_ptr<SetupWizard> newWizard(EditorWindow* window, RDQ4MemAPI* api, QStringList* warnings)
{
    std::unique_ptr<SetupWizard> wizard(new SetupWizard(window, api));
    if (warnings != nullptr)
        wizard->warningHook = [warnings](const QString& text) { *warnings << text; };
    return wizard;
}

// Whether every button group under `root` has taken in its buttons, which
// it does only once the event loop has run.
inline bool groupsRegistered(const QWidget* root)
{
    for (const ButtonGroupController* group : root->findChildren<ButtonGroupController*>())
        if (group->pendingChildren() != 0)
            return false;
    return true;
}

template <class T>
T* child(const QObject* root, const QString& name)
{
    return root->findChild<T*>(name);
}

// Clicks a radio button on its indicator, where a click always lands.
inline void clickRadio(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
}

// Clicks a button whose slot opens a menu, answers the menu with `path`
// (closes it when empty) and tells what it showed.
inline MenuAnswer::Shown pick(QAbstractButton* button, const QStringList& path,
                              const std::function<void(QMenu*)>& during = {})
{
    MenuAnswer answer(path, during);
    QTest::mouseClick(button, Qt::LeftButton);
    return answer.shown;
}

// The entries of the sub-menus titled `title`, or of the menu itself for an
// empty title.
inline QStringList entries(QMenu* menu, const QString& title)
{
    QStringList texts;
    for (QAction* a : menu->actions()) {
        if (title.isEmpty())
            texts << a->text();
        else if (a->text() == title && a->menu() != nullptr)
            for (QAction* e : a->menu()->actions())
                texts << e->text();
    }
    return texts;
}

// A test program's one main window and the wizard it shows, with the
// warnings that wizard gave.
class WizardFixture {
protected:
    EditorTestEnvironment m_env;
    RDQ4MemAPI m_api;
    std::unique_ptr<EditorWindow> m_window;
    std::unique_ptr<SetupWizard> m_wizard;
    QStringList m_warnings;

    // A new wizard as New shows it, on its first page with its button groups
    // registered; it shows its warnings itself unless they are to be noted.
    void showWizard(bool noteWarnings = true)
    {
        m_warnings.clear();
        m_wizard = newWizard(m_window.get(), &m_api, noteWarnings ? &m_warnings : nullptr);
        EditorWindow::installFonts(m_wizard.get());
        m_wizard->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_wizard.get(), kTestWait));
        QTRY_VERIFY_WITH_TIMEOUT(groupsRegistered(m_wizard.get()), kTestWait);
    }

    QWizardPage* page(int id) const { return m_wizard->page(id); }

    void next(int expected)
    {
        m_wizard->next();
        QCOMPARE(m_wizard->currentId(), expected);
        QTRY_VERIFY_WITH_TIMEOUT(page(expected)->isVisible(), kTestWait);
    }

    void back(int expected)
    {
        m_wizard->back();
        QCOMPARE(m_wizard->currentId(), expected);
    }

    QString record() const { return WizardRecord::of(*m_wizard).describe(); }
};
