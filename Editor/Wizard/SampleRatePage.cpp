/*
 * Ties the rate, speaker format and channel-order controls to the wizard's record. The constructor
 * loads the record into the controls before connecting them, and each slot writes one control
 * back. A format change also refits the channel budget, redraws the order choices and may drop
 * speaker set A.
 */
#include "Wizard/SampleRatePage.h"

#include "Wizard/SetupWizard.h"
#include "ui_SampleRatePage.h"

SampleRatePage::SampleRatePage(QWidget* parent)
    : QWizardPage(parent)
    , ui(new Ui_SampleRatePage)
    , setupWizard(nullptr)
{
    ui->setupUi(this);
    setupWizard = dynamic_cast<SetupWizard*>(parent);
    // The record's values go in before the slots are connected, so showing
    // them changes nothing.
    if (setupWizard != nullptr) {
        ui->m_FsPullDown->setValue(setupWizard->sampleRate);
        ui->m_FormatPullDown->setValue(setupWizard->speakerFormat);
        // The order control always starts on the first order, whatever channelOrder holds.
        ui->m_OrderGroupController->setValue(0);
    }
    connect(ui->m_FsPullDown, &PullDownButtonController::valueUpdated, this, &SampleRatePage::changeFs);
    connect(ui->m_FormatPullDown, &PullDownButtonController::valueUpdated, this, &SampleRatePage::changeFormat);
    connect(ui->m_OrderGroupController, &ButtonGroupController::valueUpdated, this, &SampleRatePage::changeOrder);
    // The order choices follow the format just shown, before the page is first displayed.
    updateOrderChoices(ui->m_FormatPullDown->value());
}

SampleRatePage::~SampleRatePage()
{
    delete ui;
}

int SampleRatePage::nextId() const
{
    // A missing wizard is treated like Stereo and goes straight to the monitor sources.
    if (setupWizard == nullptr || setupWizard->speakerFormat == 0)
        return SetupWizard::MonitorSourcePageId;
    return SetupWizard::LfeChannelPageId;
}

void SampleRatePage::changeFs()
{
    if (setupWizard == nullptr)
        return;
    setupWizard->setSampleRate(ui->m_FsPullDown->value());
}

void SampleRatePage::changeFormat()
{
    if (setupWizard == nullptr)
        return;
    const int format = ui->m_FormatPullDown->value();
    setupWizard->speakerFormat = format;
    // The budget is refitted before speaker set A is checked against the new format's channel
    // count; Stereo to 7.1.4 raises that count from 2 to 12 outputs.
    setupWizard->fitChannelBudget();
    updateOrderChoices(format);
    // Speaker set A now needs as many outputs as the new format has channels:
    // it goes, without a word, when its block has too few or they overlap
    // another set or cue mix.
    int& port = setupWizard->speakerSetPorts[0];
    if (setupWizard->insufficientChannels(port, setupWizard->speakerChannelCount(), true)
        || setupWizard->checkDestinationConflict(false, 0, port, true))
        port = 0;
}

void SampleRatePage::changeOrder()
{
    if (setupWizard == nullptr)
        return;
    setupWizard->channelOrder = ui->m_OrderGroupController->value();
}

void SampleRatePage::updateOrderChoices(int format)
{
    // Codes outside 0..5 leave the controls as they are.
    if (format < 0 || format > 5)
        return;
    QRadioButton* buttons[] = {ui->m_OrderButton_1, ui->m_OrderButton_2, ui->m_OrderButton_3};
    const QStringList orders = SetupWizard::channelOrderNames(format);
    // 5.1, 7.1 and 7.1.2 offer two or three orders as radio buttons; 7.1.4 and 9.1.2 have one,
    // shown as a label.
    const bool asButtons = format >= 1 && format <= 3;
    if (format == 0) {
        for (QRadioButton* button : buttons)
            button->setText(QString());
    } else if (asButtons) {
        for (int i = 0; i < orders.size(); ++i)
            buttons[i]->setText(orders.at(i));
        // Only 5.1 has a third order.
        ui->m_OrderButton_3->setVisible(orders.size() > 2);
    } else {
        ui->m_OrderLabel->setText(orders.value(0));
    }
    // A new format starts on its first order.
    ui->m_OrderGroupController->setValue(0);
    ui->m_OrderGroupController->setVisible(asButtons);
    ui->label_7->setVisible(format != 0);
    ui->m_OrderLabel->setVisible(format >= 4);
}
