// The wizard's LFE channel page: the LFE low-pass filter, a +10 dB LFE trim
// and, for 5.1 and 7.1, bass management. Each answer goes into the record the
// moment it is chosen.
#pragma once

#include <QWizardPage>

class SetupWizard;
class Ui_LfeChannelPage;

class LfeChannelPage : public QWizardPage {
    Q_OBJECT

public:
    explicit LfeChannelPage(QWidget* parent);
    ~LfeChannelPage() override;

    void initializePage() override;

private slots:
    void changeFilter();
    void changeTrim();
    void changeBaseManage();

private:
    Ui_LfeChannelPage* ui;
    SetupWizard* setupWizard;
};
