/*
 * Lets the user pick the first output port of each of the four speaker sets from a port menu
 * opened by four buttons, and every button leads into selectSource with its set's index. The
 * wizard parent holds the answers and the allocation rules. A pick is first checked for overlap
 * with other destinations, then for room in its block, and it is stored and shown only when both
 * checks pass. initializePage refreshes every button from the wizard's answers, because those may
 * have changed while the page was not shown.
 */
#include "Wizard/SpeakerSetPage.h"

#include "Wizard/SetupWizard.h"
#include "ui_SpeakerSetPage.h"

namespace {

constexpr int kSets = 4;
constexpr int kSetD = 3;

} // namespace

SpeakerSetPage::SpeakerSetPage(QWidget* parent, IMemAPI* api)
    : QWizardPage(parent)
    , ui(new Ui_SpeakerSetPage)
    , memAPI(api)
    , setupWizard(nullptr)
{
    ui->setupUi(this);
    // Stays null when the parent is not a SetupWizard, and both handlers then return at once.
    setupWizard = dynamic_cast<SetupWizard*>(parent);
    connect(ui->m_SourcePullDown_1, &QAbstractButton::clicked, this, &SpeakerSetPage::selectSource1);
    connect(ui->m_SourcePullDown_2, &QAbstractButton::clicked, this, &SpeakerSetPage::selectSource2);
    connect(ui->m_SourcePullDown_3, &QAbstractButton::clicked, this, &SpeakerSetPage::selectSource3);
    connect(ui->m_SourcePullDown_4, &QAbstractButton::clicked, this, &SpeakerSetPage::selectSource4);
}

SpeakerSetPage::~SpeakerSetPage()
{
    delete ui;
}

QAbstractButton* SpeakerSetPage::destinationButton(int set) const
{
    QAbstractButton* const buttons[kSets] = {ui->m_SourcePullDown_1, ui->m_SourcePullDown_2, ui->m_SourcePullDown_3,
                                             ui->m_SourcePullDown_4};
    // set must lie in 0..3, since the array is indexed directly.
    return buttons[set];
}

void SpeakerSetPage::showPort(int set)
{
    destinationButton(set)->setText(
        sourceName(setupWizard->sampleRate, setupWizard->speakerSetPorts[set], memAPI, true, true, nullptr));
}

void SpeakerSetPage::initializePage()
{
    if (setupWizard == nullptr)
        return;
    ui->m_Format_1->setText(setupWizard->speakerFormatText());
    for (int set = 0; set < kSets; ++set)
        showPort(set);
    // With twelve speaker channels at 176.4 or 192 kHz no direct outputs are
    // left for set D; the rules have cleared it already.
    destinationButton(kSetD)->setEnabled(!(setupWizard->sampleRate > 3 && setupWizard->speakerFormat > 3));
}

void SpeakerSetPage::selectSource(int set)
{
    if (setupWizard == nullptr)
        return;
    const int code = execOutputPortMenu(this, setupWizard->sampleRate, destinationButton(set), memAPI,
                                        setupWizard->speakerSetPorts[set], setupWizard);
    // A negative code leaves the answer and the button text unchanged.
    if (code < 0)
        return;
    // Overlap first: a port that is both taken and too close to its block's
    // end is reported as taken.
    if (setupWizard->checkDestinationConflict(false, set, code, false))
        return;
    // Same counts as speakerSetChannelCount: set A needs the format's channels and the others two.
    const int channels = set == 0 ? setupWizard->speakerChannelCount() : 2;
    if (setupWizard->insufficientChannels(code, channels, false))
        return;
    // Stored only after both checks pass, so a refused pick leaves the old port in place.
    setupWizard->speakerSetPorts[set] = code;
    showPort(set);
}

void SpeakerSetPage::selectSource1() { selectSource(0); }
void SpeakerSetPage::selectSource2() { selectSource(1); }
void SpeakerSetPage::selectSource3() { selectSource(2); }
void SpeakerSetPage::selectSource4() { selectSource(3); }
