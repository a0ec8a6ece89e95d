/*
 * Runs the first dialog: a list of user types, a password field that is cleared on every type
 * change and disabled for Basic User, and Online and Offline buttons. Both buttons set m_online
 * and then go through accept, which checks the password through the window. Only a passed check
 * stores the type on the window, marks the dialog closed and shows the window. After an Online
 * choice it also starts device selection.
 */
#include "SelectUserTypeDialog.h"

#include "EditorWindow.h"
#include "ui_SelectUserTypeDialog.h"

#include <QMessageBox>
#include <QRegExpValidator>

SelectUserTypeDialog::SelectUserTypeDialog(EditorWindow* window, bool fileGiven)
    : QDialog(nullptr)
    , m_ui(new Ui::SelectUserTypeDialog)
    , m_pWindow(window)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // accept and the enabled checks compare the list index with EditorWindow's type values, so
    // this order must match them.
    m_ui->m_pUserTypeComboBox->addItem(tr("Administrator"));
    m_ui->m_pUserTypeComboBox->addItem(tr("Advanced User"));
    m_ui->m_pUserTypeComboBox->addItem(tr("Basic User"));
    m_ui->m_pUserTypeComboBox->setEnabled(!fileGiven);
    // The validator accepts up to 16 letters or digits. It is parented to the field, which deletes
    // it.
    m_ui->m_pPasswordEdit->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("^[A-Za-z0-9]{0,16}$")), m_ui->m_pPasswordEdit));
    // With a file given, the list keeps the index it has after the items are added and stays
    // disabled.
    if (!fileGiven)
        m_ui->m_pUserTypeComboBox->setCurrentIndex(m_pWindow->userType());
    m_ui->m_pPasswordEdit->clear();
    m_ui->m_pPasswordEdit->setEnabled(m_ui->m_pUserTypeComboBox->currentIndex() != EditorWindow::BasicUser);
    m_pWindow->setUserTypeDialogOpen(true);

    // This is connected only after the setup above, so the setCurrentIndex call there does not run
    // updateUserType.
    connect(m_ui->m_pUserTypeComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SelectUserTypeDialog::updateUserType);
    connect(m_ui->m_pOnlineButton, &QPushButton::clicked, this, &SelectUserTypeDialog::online);
    connect(m_ui->m_pOfflineButton, &QPushButton::clicked, this, &SelectUserTypeDialog::offline);
}

SelectUserTypeDialog::~SelectUserTypeDialog() = default;

void SelectUserTypeDialog::updateUserType()
{
    m_ui->m_pPasswordEdit->clear();
    m_ui->m_pPasswordEdit->setEnabled(m_ui->m_pUserTypeComboBox->currentIndex() != EditorWindow::BasicUser);
}

void SelectUserTypeDialog::online()
{
    m_online = true;
    accept();
}

void SelectUserTypeDialog::offline()
{
    m_online = false;
    accept();
}

void SelectUserTypeDialog::accept()
{
    const int type = m_ui->m_pUserTypeComboBox->currentIndex();
    const QString entered = m_ui->m_pPasswordEdit->text();
    bool passed = false;
    switch (type) {
    case EditorWindow::Administrator:
        passed = m_pWindow->checkAdministratorPassword(entered);
        break;
    case EditorWindow::AdvancedUser:
        passed = m_pWindow->checkAdvancedUserPassword(entered);
        break;
    case EditorWindow::BasicUser:
        passed = true;
        break;
    default:
        // Only exactly Basic User goes without a password.
        passed = false;
        break;
    }
    // On failure the dialog stays open with the field cleared, and nothing reaches the window.
    if (!passed) {
        QMessageBox::critical(this, windowTitle(), tr("Incorrect password"), QMessageBox::Ok);
        m_ui->m_pPasswordEdit->clear();
        return;
    }
    QDialog::accept();
    m_pWindow->setUserType(type);
    m_pWindow->setUserTypeDialogOpen(false);
    m_pWindow->show();
    if (m_online)
        m_pWindow->startSelectDevice();
}

void SelectUserTypeDialog::fixToAdministrator()
{
    m_ui->m_pUserTypeComboBox->setCurrentIndex(EditorWindow::Administrator);
    // Already on Administrator the list sends no change; what was typed still goes.
    updateUserType();
    m_ui->m_pUserTypeComboBox->setEnabled(false);
    // The window gets the type at once; accept still asks for the Administrator password.
    m_pWindow->setUserType(EditorWindow::Administrator);
}
