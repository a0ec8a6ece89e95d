// The wizard's first page: what the wizard sets up. It asks nothing and
// always leads to the sample-rate page.
#pragma once

#include <QWizardPage>

class Ui_IntroPage;

class IntroPage : public QWizardPage {
    Q_OBJECT

public:
    explicit IntroPage(QWidget* parent);
    ~IntroPage() override;

private:
    Ui_IntroPage* ui;
};
