#include "Wizard/SpeakerSetPage.h"

#include "Wizard/SetupWizard.h"

SpeakerSetPage::SpeakerSetPage(QWidget* parent, IMemAPI* api)
    : QWizardPage(parent)
    , memAPI(api)
    , setupWizard(dynamic_cast<SetupWizard*>(parent))
{
}

SpeakerSetPage::~SpeakerSetPage() = default;
