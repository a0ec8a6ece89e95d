#include "Wizard/MonitorSourcePage.h"

#include "Wizard/SetupWizard.h"

MonitorSourcePage::MonitorSourcePage(QWidget* parent, IMemAPI* api)
    : QWizardPage(parent)
    , memAPI(api)
    , setupWizard(dynamic_cast<SetupWizard*>(parent))
{
}

MonitorSourcePage::~MonitorSourcePage() = default;
