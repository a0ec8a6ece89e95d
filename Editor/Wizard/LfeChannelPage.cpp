#include "Wizard/LfeChannelPage.h"

#include "Wizard/SetupWizard.h"
#include "ui_LfeChannelPage.h"

LfeChannelPage::LfeChannelPage(QWidget* parent)
    : QWizardPage(parent)
    , ui(new Ui_LfeChannelPage)
    , setupWizard(nullptr)
{
    ui->setupUi(this);
    setupWizard = dynamic_cast<SetupWizard*>(parent);
    // Every group starts on its first button, which is what the record holds
    // at the wizard's start.
    connect(ui->m_FilterGroupController, &ButtonGroupController::valueUpdated, this, &LfeChannelPage::changeFilter);
    connect(ui->m_TrimGroupController, &ButtonGroupController::valueUpdated, this, &LfeChannelPage::changeTrim);
    connect(ui->m_BaseManageGroupController, &ButtonGroupController::valueUpdated, this,
            &LfeChannelPage::changeBaseManage);
}

LfeChannelPage::~LfeChannelPage()
{
    delete ui;
}

void LfeChannelPage::initializePage()
{
    if (setupWizard == nullptr)
        return;
    // Bass management is only asked for 5.1 and 7.1. A hidden answer stays in
    // the record; the other formats do not use it.
    const bool bassManaged = setupWizard->speakerFormat == 1 || setupWizard->speakerFormat == 2;
    ui->m_BassManageTitle->setVisible(bassManaged);
    ui->m_BaseManageGroupController->setVisible(bassManaged);
    ui->m_Title->setText(bassManaged ? QStringLiteral("LFE Channel / Bass Management Settings")
                                     : QStringLiteral("LFE Channel Settings"));
}

void LfeChannelPage::changeFilter()
{
    if (setupWizard != nullptr)
        setupWizard->lfeFilter = ui->m_FilterGroupController->value();
}

void LfeChannelPage::changeTrim()
{
    if (setupWizard != nullptr)
        setupWizard->lfeTrim = ui->m_TrimGroupController->value();
}

void LfeChannelPage::changeBaseManage()
{
    if (setupWizard != nullptr)
        setupWizard->bassManagement = ui->m_BaseManageGroupController->value();
}
