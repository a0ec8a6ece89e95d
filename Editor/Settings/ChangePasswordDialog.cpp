#include "Settings/ChangePasswordDialog.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QRegExp>
#include <QRegExpValidator>

#include "EditorWindow.h"
#include "ui_ChangePasswordDialog.h"

namespace {

// Every prefix of an allowed text is allowed too, so a field is never in an
// intermediate state and the rule never holds back OK.
const QRegExp kPasswordRule(QStringLiteral("^[A-Za-z0-9]{0,16}$"));
const QString kIncorrectPassword = QStringLiteral("Incorrect password");

} // namespace

ChangePasswordDialog::ChangePasswordDialog(QWidget* parent, EditorWindow* editorWindow, int mode)
    : QDialog(parent)
    , m_pUi(new Ui_ChangePasswordDialog)
    , m_pEditorWindow(editorWindow)
    , m_mode(mode)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_pUi->setupUi(this);
    auto* validator = new QRegExpValidator(kPasswordRule, this);
    m_pUi->m_pCurrentPasswordEdit->setValidator(validator);
    m_pUi->m_pNewPasswordEdit->setValidator(validator);
    m_pUi->m_pConfirmNewPasswordEdit->setValidator(validator);
}

ChangePasswordDialog::~ChangePasswordDialog() = default;

void ChangePasswordDialog::accept()
{
    const bool administrator = m_mode == EditorWindow::Administrator;
    const QString current = m_pUi->m_pCurrentPasswordEdit->text();
    const QString newPassword = m_pUi->m_pNewPasswordEdit->text();
    bool right = false;
    if (m_pEditorWindow != nullptr)
        right = administrator ? m_pEditorWindow->checkAdministratorPassword(current)
                              : m_pEditorWindow->checkAdvancedUserPassword(current);
    // The new entries count only once the current password is right; either
    // failure gives the same answer, so the box tells nothing about which.
    if (!right || newPassword != m_pUi->m_pConfirmNewPasswordEdit->text()) {
        QMessageBox::critical(this, windowTitle(), kIncorrectPassword, QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    const bool stored = administrator ? m_pEditorWindow->setAdministratorPassword(newPassword)
                                      : m_pEditorWindow->setAdvancedUserPassword(newPassword);
    if (!stored) {
        // The window kept the old password: closing as if it had changed
        // would leave the user with a password that never took effect.
        QMessageBox::critical(this, windowTitle(),
                              tr("The new password could not be saved in the settings. "
                                 "The current password stays in force."),
                              QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    QDialog::accept();
}
