/*
 * Dialog that changes a passcode through RDQ4MemAPI. On OK, change() requires that the new entry
 * equals its confirmation and that checkPasscode accepts the current entry before setPasscode is
 * called. accept() closes the dialog only when that whole chain returns true.
 */
#include "ChangePasscodeDialog.h"

#include "RDQ4/RDQ4MemAPI.h"
#include "ui_ChangePasscodeDialog.h"

#include <QMessageBox>
#include <QRegExp>
#include <QRegExpValidator>

ChangePasscodeDialog::ChangePasscodeDialog(QWidget* parent, RDQ4MemAPI* memAPI)
    : QDialog(parent)
    , m_ui(new Ui::ChangePasscodeDialog)
    , m_memAPI(memAPI)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // One validator, owned by the dialog, serves all three edits and admits zero to four digits,
    // so an empty entry passes it too.
    auto* digits = new QRegExpValidator(QRegExp(QStringLiteral("^[0-9]{0,4}$")), this);
    m_ui->m_pCurrentPasscodeEdit->setValidator(digits);
    m_ui->m_pNewPasscodeEdit->setValidator(digits);
    m_ui->m_pConfirmNewPasscodeEdit->setValidator(digits);
}

ChangePasscodeDialog::~ChangePasscodeDialog() = default;

bool ChangePasscodeDialog::change()
{
    if (m_memAPI == nullptr)
        return false;
    if (m_ui->m_pNewPasscodeEdit->text() != m_ui->m_pConfirmNewPasscodeEdit->text())
        return false;
    if (!m_memAPI->checkPasscode(m_ui->m_pCurrentPasscodeEdit->text().toLocal8Bit().toStdString()))
        return false;
    return m_memAPI->setPasscode(m_ui->m_pNewPasscodeEdit->text().toLocal8Bit().toStdString());
}

void ChangePasscodeDialog::accept()
{
    if (change()) {
        QDialog::accept();
        return;
    }
    QMessageBox::critical(this, windowTitle(), tr("Incorrect passcode"), QMessageBox::Ok);
}
