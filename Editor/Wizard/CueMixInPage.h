// The wizard's cue mix page (id 5): format, first input and first output of
// the four cue mixes, within the channel budget.
#pragma once

#include <QWizardPage>

#include "Controls/AbstractMenuModule.h"

class IMemAPI;
class SetupWizard;

class CueMixInPage : public QWizardPage, public AbstractMenuModule {
    Q_OBJECT

public:
    CueMixInPage(QWidget* parent, IMemAPI* memAPI);
    ~CueMixInPage() override;

private:
    IMemAPI* memAPI;           // names sources and ports; never read for values
    SetupWizard* setupWizard;  // the parent, when it is the wizard
};
