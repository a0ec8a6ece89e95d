#include "Wizard/SetupWizard.h"

#include "EditorWindow.h"

SetupWizard::SetupWizard(EditorWindow* parent, IMemAPI* memAPI)
    : QDialog(parent)
    , m_memAPI(memAPI)
{
}

int SetupWizard::exec()
{
    return QDialog::Rejected;
}

QString SetupWizard::directSpeakerOutName(int index) const
{
    return QStringLiteral("Direct SPK Out ") + QString::number(index + 1);
}

void SetupWizard::markUsedSource(int, QString&) const
{
}

void SetupWizard::markUsedDestination(int, QString&) const
{
}
