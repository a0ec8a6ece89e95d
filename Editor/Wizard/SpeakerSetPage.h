// The wizard's speaker set page (id 4): the first output port of each of the
// four speaker sets.
#pragma once

#include <QWizardPage>

#include "Controls/AbstractMenuModule.h"

class IMemAPI;
class SetupWizard;

class SpeakerSetPage : public QWizardPage, public AbstractMenuModule {
    Q_OBJECT

public:
    SpeakerSetPage(QWidget* parent, IMemAPI* memAPI);
    ~SpeakerSetPage() override;

private:
    IMemAPI* memAPI;           // names sources and ports; never read for values
    SetupWizard* setupWizard;  // the parent, when it is the wizard
};
