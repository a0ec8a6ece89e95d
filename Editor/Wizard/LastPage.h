// The wizard's last page (id 7): every answer once more, as read-only text,
// before Finish. It writes nothing; each forward entry re-reads the record,
// so what was changed after going back shows when the user returns.
#pragma once

#include <QWizardPage>

class SetupWizard;
class Ui_LastPage;

class LastPage : public QWizardPage {
    Q_OBJECT

public:
    explicit LastPage(QWidget* parent);
    ~LastPage() override;

    void initializePage() override;

private:
    Ui_LastPage* ui;
    SetupWizard* setupWizard;  // the parent, when it is the wizard
};
