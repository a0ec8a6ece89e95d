// Changes the Administrator (mode 0) or the Advanced User (mode 1) password:
// the current password, the new one and the new one again. OK stores the new
// password through the main window, which keeps only its digest, when the
// current one is right and the two new entries agree; otherwise, and when the
// store cannot hold the new password, a critical box says so and the dialog
// stays open with its entries. An empty new password removes the password.
// Entries are at most 16 ASCII letters and digits, shown masked; the dialog
// never logs or shows a password or its digest.
#pragma once

#include <QDialog>

#include <memory>

class EditorWindow;
class Ui_ChangePasswordDialog;

class ChangePasswordDialog : public QDialog {
    Q_OBJECT

public:
    ChangePasswordDialog(QWidget* parent, EditorWindow* editorWindow, int mode);
    ~ChangePasswordDialog() override;

public slots:
    void accept() override;

private:
    std::unique_ptr<Ui_ChangePasswordDialog> m_pUi;
    EditorWindow* m_pEditorWindow;
    int m_mode;
};
