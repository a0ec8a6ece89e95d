#include "EditorApplication.h"

#include "EditorWindow.h"
#include "SelectUserTypeDialog.h"

EditorApplication::EditorApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

void EditorApplication::handOff(const QString& path)
{
    if (!m_mainWindow)
        return;
    QWidget* shown = (m_userTypeDialog && m_userTypeDialog->isVisible()) ? static_cast<QWidget*>(m_userTypeDialog.data())
                                                                          : static_cast<QWidget*>(m_mainWindow.data());
    if (shown->isVisible()) {
        if (shown->isMinimized())
            shown->showNormal();
        shown->raise();
        shown->activateWindow();
    }
    // Refused while any other modal dialog is open, and while a hand-off is
    // still being handled (its message box runs an event loop of its own).
    if (m_handingOff)
        return;
    if (activeModalWidget() != nullptr && !m_mainWindow->isUserTypeDialogOpen())
        return;
    if (path.isEmpty())
        return;
    m_handingOff = true;
    if (m_mainWindow->isUserTypeDialogOpen() && m_userTypeDialog)
        m_userTypeDialog->fixToAdministrator();
    m_mainWindow->openFile(path);
    m_handingOff = false;
}
