/*
 * Fills the wizard's summary page with read-only text from the SetupWizard's answer record each
 * time the page is entered. initializePage reads the rate, speaker format, LFE and bass settings,
 * eight monitor sources with their labels, four speaker sets, the inputs and outputs of four cue
 * mixes and the talkback microphone. Each value is formatted through the wizard's own text
 * helpers. A setting the chosen speaker format does not use shows a dash.
 */
#include "Wizard/LastPage.h"

#include <QLabel>

#include "Controls/MultiLineTextEditController.h"
#include "Wizard/SetupWizard.h"
#include "ui_LastPage.h"

namespace {

// The dash shown for a setting that does not apply to the chosen speaker format.
const QString kUnset = QStringLiteral("-");

} // namespace

LastPage::LastPage(QWidget* parent)
    : QWizardPage(parent)
    , ui(new Ui_LastPage)
    , setupWizard(nullptr)
{
    ui->setupUi(this);
    setupWizard = dynamic_cast<SetupWizard*>(parent);
}

LastPage::~LastPage()
{
    delete ui;
}

void LastPage::initializePage()
{
    // Without a SetupWizard parent, every label keeps its form default.
    if (setupWizard == nullptr)
        return;
    const SetupWizard& w = *setupWizard;
    ui->m_SampleRate->setText(w.sampleRateText());
    // The channel-order text is appended right after the format name; no separator is added here.
    ui->m_Format->setText(w.speakerFormatText() + w.channelOrderText());
    // Stereo has no LFE channel, and only 5.1 and 7.1 are bass managed.
    const bool lfe = w.speakerFormat != 0;
    const bool bassManaged = w.speakerFormat == 1 || w.speakerFormat == 2;
    ui->m_LfeFilter->setText(lfe ? w.lfeFilterText() : kUnset);
    ui->m_LfeTrim->setText(lfe ? w.lfeTrimText() : kUnset);
    ui->m_BaseManage->setText(bassManaged ? w.bassManagementText() : kUnset);

    QLabel* const sources[] = {ui->m_Monitor1, ui->m_Monitor2, ui->m_Monitor3, ui->m_Monitor4,
                               ui->m_Monitor5, ui->m_Monitor6, ui->m_Monitor7, ui->m_Monitor8};
    // Index i runs 0..7 over the record's monitor sources in order, matching the label order
    // above.
    for (int i = 0; i < 8; ++i)
        sources[i]->setText(w.monitorSourceText(i));
    // A label shows also beside a source that has no input yet: it is part of
    // what the user entered.
    MultiLineTextEditController* const labels[] = {
        ui->m_MonitorLabel_1, ui->m_MonitorLabel_2, ui->m_MonitorLabel_3, ui->m_MonitorLabel_4,
        ui->m_MonitorLabel_5, ui->m_MonitorLabel_6, ui->m_MonitorLabel_7, ui->m_MonitorLabel_8};
    for (int i = 0; i < 8; ++i)
        labels[i]->setString(w.monitorSourceLabel(i));

    QLabel* const sets[] = {ui->m_SpeakerSetA, ui->m_SpeakerSetB, ui->m_SpeakerSetC, ui->m_SpeakerSetD};
    for (int s = 0; s < 4; ++s)
        sets[s]->setText(w.speakerSetText(s));

    QLabel* const cueInputs[] = {ui->m_CueMixIn1, ui->m_CueMixIn2, ui->m_CueMixIn3, ui->m_CueMixIn4};
    QLabel* const cueOutputs[] = {ui->m_CueMixOut1, ui->m_CueMixOut2, ui->m_CueMixOut3, ui->m_CueMixOut4};
    // The flag picks the side of a cue mix: false for its input text, true for its output text.
    for (int c = 0; c < 4; ++c)
        cueInputs[c]->setText(w.cueMixText(c, false));
    for (int c = 0; c < 4; ++c)
        cueOutputs[c]->setText(w.cueMixText(c, true));

    ui->m_TalkbackMic->setText(w.talkbackMicText());
}
