#include "Wizard/TalkbackMicPage.h"

#include "Wizard/SetupWizard.h"
#include "ui_TalkbackMicPage.h"

TalkbackMicPage::TalkbackMicPage(QWidget* parent, IMemAPI* api)
    : QWizardPage(parent)
    , ui(new Ui_TalkbackMicPage)
    , memAPI(api)
    , setupWizard(nullptr)
{
    ui->setupUi(this);
    setupWizard = dynamic_cast<SetupWizard*>(parent);
    if (setupWizard != nullptr)
        showSource();
    connect(ui->m_SourcePullDown, &QAbstractButton::clicked, this, &TalkbackMicPage::selectSource);
}

TalkbackMicPage::~TalkbackMicPage()
{
    delete ui;
}

// The default input name, without the menu's "*": the caption names the
// answer, not whether others share it.
void TalkbackMicPage::showSource()
{
    ui->m_SourcePullDown->setText(
        shownText(sourceName(setupWizard->sampleRate, setupWizard->talkbackMicSource, memAPI, false, true, nullptr)));
}

void TalkbackMicPage::initializePage()
{
    if (setupWizard != nullptr)
        showSource();
}

void TalkbackMicPage::selectSource()
{
    if (setupWizard == nullptr)
        return;
    const int code = execInputSourceMenu(this, setupWizard->sampleRate, ui->m_SourcePullDown, memAPI,
                                         setupWizard->talkbackMicSource, setupWizard);
    if (code < 0)
        return;
    // No check: the microphone may share an input with any other answer.
    setupWizard->talkbackMicSource = code;
    showSource();
}
