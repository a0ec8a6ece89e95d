/*
 * Builds the passcode dialog and limits its single field with a regular-expression validator;
 * passcode returns the field's text as typed.
 */
#include "PasscodeDialog.h"

#include "ui_PasscodeDialog.h"

#include <QRegExp>
#include <QRegExpValidator>

PasscodeDialog::PasscodeDialog(QWidget* parent)
    : QDialog(parent)
    , m_ui(new Ui::PasscodeDialog)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Parented to the field, so it is deleted with it; partial input such as "12" matches too.
    m_ui->m_pPasscodeEdit->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("^[0-9]{0,4}$")), m_ui->m_pPasscodeEdit));
}

PasscodeDialog::~PasscodeDialog() = default;

QString PasscodeDialog::passcode() const
{
    return m_ui->m_pPasscodeEdit->text();
}
