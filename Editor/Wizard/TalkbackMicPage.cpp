#include "Wizard/TalkbackMicPage.h"

#include "Wizard/SetupWizard.h"

TalkbackMicPage::TalkbackMicPage(QWidget* parent, IMemAPI* api)
    : QWizardPage(parent)
    , memAPI(api)
    , setupWizard(dynamic_cast<SetupWizard*>(parent))
{
}

TalkbackMicPage::~TalkbackMicPage() = default;
