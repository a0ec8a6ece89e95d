#include "Wizard/CueMixInPage.h"

#include "Wizard/SetupWizard.h"

CueMixInPage::CueMixInPage(QWidget* parent, IMemAPI* api)
    : QWizardPage(parent)
    , memAPI(api)
    , setupWizard(dynamic_cast<SetupWizard*>(parent))
{
}

CueMixInPage::~CueMixInPage() = default;
