// The application object. Besides the framework's own work it takes the
// hand-off of a second start: raise the editor and, when allowed, open the
// file it was given.
#pragma once

#include <QApplication>
#include <QPointer>

class EditorWindow;
class SelectUserTypeDialog;

class EditorApplication : public QApplication {
    Q_OBJECT

public:
    EditorApplication(int& argc, char** argv);

    void setMainWindow(EditorWindow* window) { m_mainWindow = window; }
    void setUserTypeDialog(SelectUserTypeDialog* dialog) { m_userTypeDialog = dialog; }

public slots:
    // A second start named `path` (empty: it only wants the editor raised).
    void handOff(const QString& path);

private:
    QPointer<EditorWindow> m_mainWindow;
    QPointer<SelectUserTypeDialog> m_userTypeDialog;
    bool m_handingOff = false;
};
