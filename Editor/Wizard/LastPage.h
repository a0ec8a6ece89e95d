// The wizard's last page (id 7): every answer once more, before Finish.
#pragma once

#include <QWizardPage>

class SetupWizard;

class LastPage : public QWizardPage {
    Q_OBJECT

public:
    explicit LastPage(QWidget* parent);
    ~LastPage() override;

private:
    SetupWizard* setupWizard;  // the parent, when it is the wizard
};
