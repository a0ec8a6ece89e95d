#include "Wizard/LastPage.h"

#include "Wizard/SetupWizard.h"

LastPage::LastPage(QWidget* parent)
    : QWizardPage(parent)
    , setupWizard(dynamic_cast<SetupWizard*>(parent))
{
}

LastPage::~LastPage() = default;
