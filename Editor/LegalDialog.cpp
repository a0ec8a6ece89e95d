/*
 * Builds the legal dialog and fills its text view with the notice read from a compiled-in
 * resource; licenceNotice gives an empty string when that resource cannot be opened.
 */
#include "LegalDialog.h"

#include "EditorResources.h"
#include "ui_LegalDialog.h"

#include <QFile>

LegalDialog::LegalDialog(QWidget* parent)
    : QDialog(parent)
    , m_ui(new Ui::LegalDialog)
{
    initEditorResources();
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_ui->m_pLicense->setPlainText(licenceNotice());
}

LegalDialog::~LegalDialog() = default;

QString LegalDialog::licenceNotice()
{
    // Registered here as well because licenceNotice is static and may be called with no dialog
    // built.
    initEditorResources();
    QFile file(QStringLiteral(":/Editor/Legal/LegalNotice.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return tr(file.readAll().constData());
}
