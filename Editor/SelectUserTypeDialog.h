// The first window: the user picks a user type, enters its password where one
// applies, and goes on online, offline or exits. Accepting stores the type and
// shows the main window. Its title is how a second start finds the editor.
#pragma once

#include <QDialog>

#include <memory>

class EditorWindow;

namespace Ui {
class SelectUserTypeDialog;
}

class SelectUserTypeDialog : public QDialog {
    Q_OBJECT

public:
    // fileGiven: a project file was named on the command line; the type is then
    // fixed to Administrator (its password is still asked).
    SelectUserTypeDialog(EditorWindow* window, bool fileGiven);
    ~SelectUserTypeDialog() override;

    // A second start handed over a file while this dialog is open.
    void fixToAdministrator();
    bool onlineChosen() const { return m_online; }

public slots:
    void updateUserType();
    void online();
    void offline();
    void accept() override;

private:
    std::unique_ptr<Ui::SelectUserTypeDialog> m_ui;
    EditorWindow* m_pWindow;
    bool m_online = false;
};
