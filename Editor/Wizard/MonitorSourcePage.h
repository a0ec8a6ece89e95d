// The wizard's monitor source page (id 3): format, first input and label of
// up to eight monitor sources, within the channel budget.
#pragma once

#include <QWizardPage>

#include "Controls/AbstractMenuModule.h"

class IMemAPI;
class SetupWizard;

class MonitorSourcePage : public QWizardPage, public AbstractMenuModule {
    Q_OBJECT

public:
    MonitorSourcePage(QWidget* parent, IMemAPI* memAPI);
    ~MonitorSourcePage() override;

private:
    IMemAPI* memAPI;           // names sources and ports; never read for values
    SetupWizard* setupWizard;  // the parent, when it is the wizard
};
