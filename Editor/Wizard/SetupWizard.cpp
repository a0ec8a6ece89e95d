#include "Wizard/SetupWizard.h"

#include "EditorWindow.h"

SetupWizard::SetupWizard(EditorWindow* parent, IMemAPI* memAPI)
    : QDialog(parent)
    , m_memAPI(memAPI)
{
    setObjectName(QStringLiteral("SetupWizard"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
}

int SetupWizard::exec()
{
    setResult(QDialog::Rejected);
    return QDialog::Rejected;
}

QString SetupWizard::directSpeakerOutName(int index) const
{
    if (index < 0 || index > 5)
        return QString();
    return QStringLiteral("Direct SPK Out %1").arg(index + 1);
}

void SetupWizard::markUsedSource(int, QString&) const {}

void SetupWizard::markUsedDestination(int, QString&) const {}
