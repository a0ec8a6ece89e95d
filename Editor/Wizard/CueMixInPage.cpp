/*
 * Lets the user pick a format, a first input and a first output for each of four cue mixes, and
 * writes every accepted choice straight into the wizard's cueMixes and cueMixDestinations. Twelve
 * buttons open popup menus through small slots that pass a fixed row index 0..3 to the shared
 * handlers. A format change goes through applyFormat, which asks the wizard's budget rule first
 * and then drops a source or destination that no longer fits. initializePage redraws all four rows
 * from the record and re-applies each format, so answers that earlier pages made invalid are
 * cleared on every entry.
 */
#include "Wizard/CueMixInPage.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QPointer>

#include "Wizard/SetupWizard.h"
#include "ui_CueMixInPage.h"

CueMixInPage::CueMixInPage(QWidget* parent, IMemAPI* api)
    : QWizardPage(parent)
    , ui(new Ui_CueMixInPage)
    , memAPI(api)
    , setupWizard(nullptr)
{
    ui->setupUi(this);
    connect(ui->m_FormatPullDown_1, &QAbstractButton::clicked, this, &CueMixInPage::selectFormat1);
    connect(ui->m_FormatPullDown_2, &QAbstractButton::clicked, this, &CueMixInPage::selectFormat2);
    connect(ui->m_FormatPullDown_3, &QAbstractButton::clicked, this, &CueMixInPage::selectFormat3);
    connect(ui->m_FormatPullDown_4, &QAbstractButton::clicked, this, &CueMixInPage::selectFormat4);
    // The cast leaves setupWizard null when the parent is some other widget; the entry points
    // check for that and return.
    setupWizard = dynamic_cast<SetupWizard*>(parent);
    connect(ui->m_SourcePullDown_1, &QAbstractButton::clicked, this, &CueMixInPage::selectSource1);
    connect(ui->m_SourcePullDown_2, &QAbstractButton::clicked, this, &CueMixInPage::selectSource2);
    connect(ui->m_SourcePullDown_3, &QAbstractButton::clicked, this, &CueMixInPage::selectSource3);
    connect(ui->m_SourcePullDown_4, &QAbstractButton::clicked, this, &CueMixInPage::selectSource4);
    connect(ui->m_DestPullDown_1, &QAbstractButton::clicked, this, &CueMixInPage::selectDest1);
    connect(ui->m_DestPullDown_2, &QAbstractButton::clicked, this, &CueMixInPage::selectDest2);
    connect(ui->m_DestPullDown_3, &QAbstractButton::clicked, this, &CueMixInPage::selectDest3);
    connect(ui->m_DestPullDown_4, &QAbstractButton::clicked, this, &CueMixInPage::selectDest4);
}

CueMixInPage::~CueMixInPage()
{
    delete ui;
}

// The row is not range-checked here, so callers must pass 0..3.
QAbstractButton* CueMixInPage::sourceButton(int cue) const
{
    QAbstractButton* const buttons[] = {ui->m_SourcePullDown_1, ui->m_SourcePullDown_2, ui->m_SourcePullDown_3,
                                        ui->m_SourcePullDown_4};
    return buttons[cue];
}

QAbstractButton* CueMixInPage::destButton(int cue) const
{
    QAbstractButton* const buttons[] = {ui->m_DestPullDown_1, ui->m_DestPullDown_2, ui->m_DestPullDown_3,
                                        ui->m_DestPullDown_4};
    return buttons[cue];
}

// Default port names only: the wizard describes a new project, whose ports
// carry no labels yet. Direct speaker outputs take the wizard's names.
void CueMixInPage::showSource(int cue)
{
    const int code = setupWizard->cueMixes[cue].firstSource;
    sourceButton(cue)->setText(
        shownText(sourceName(setupWizard->sampleRate, code, memAPI, false, true, setupWizard)));
}

void CueMixInPage::showDest(int cue)
{
    const int port = setupWizard->cueMixDestinations[cue];
    destButton(cue)->setText(shownText(sourceName(setupWizard->sampleRate, port, memAPI, true, true, nullptr)));
}

void CueMixInPage::initializePage()
{
    if (setupWizard == nullptr)
        return;
    PullDownButtonController* const formats[] = {ui->m_FormatPullDown_1, ui->m_FormatPullDown_2,
                                                 ui->m_FormatPullDown_3, ui->m_FormatPullDown_4};
    for (int cue = 0; cue < 4; ++cue) {
        const int format = setupWizard->cueMixes[cue].format;
        formats[cue]->setValue(format);
        // The buttons have no list of their own, so a new value blanks the
        // caption; show the stored format, which a refused row keeps.
        formats[cue]->setText(SetupWizard::cueMixFormatNames.value(format));
    }
    for (int cue = 0; cue < 4; ++cue)
        showSource(cue);
    for (int cue = 0; cue < 4; ++cue)
        showDest(cue);
    // Re-applying each stored format re-runs the budget check against what earlier pages may have
    // changed; it can reset a row's source or destination to 0 and redraw it, so it must come
    // after the captions above.
    for (int cue = 0; cue < 4; ++cue)
        applyFormat(cue, setupWizard->cueMixes[cue].format, formats[cue]);
}

bool CueMixInPage::validatePage()
{
    if (setupWizard == nullptr)
        return true;
    // Leaving forward depends on what reportMissingSelections returns; with no wizard parent the
    // page never blocks.
    return setupWizard->reportMissingSelections(true);
}

void CueMixInPage::applyFormat(int cue, int format, QAbstractButton* formatButton)
{
    // An out-of-range row or a missing wizard returns before the record or any label is touched.
    if (setupWizard == nullptr || cue < 0 || cue > 3)
        return;
    bool ok = false;
    // setCueMixFormat applies the budget rule and returns the free-input text; when ok stays
    // false, the counts and caption below keep their old values.
    const QString freeInputs = setupWizard->setCueMixFormat(cue, format, &ok);
    if (!ok)
        return;
    ui->m_FreeChNums->setText(freeInputs);
    // The free-output count is re-read from the wizard after every accepted format, alongside the
    // free inputs.
    ui->m_FreeOutChNums->setText(setupWizard->freeOutputChannelText(nullptr));
    formatButton->setText(SetupWizard::cueMixFormatNames.value(format));

    // What the new width no longer allows goes without a word. The output is
    // tested for overlaps only: a Mono output on a block's last port stays.
    int& source = setupWizard->cueMixes[cue].firstSource;
    // source and dest are references into the record, so resetting them to 0 changes the answer
    // itself; showSource and showDest then read the reset value back.
    if (setupWizard->insufficientChannels(source, format, true)) {
        source = 0;
        showSource(cue);
    }
    int& dest = setupWizard->cueMixDestinations[cue];
    if (setupWizard->checkDestinationConflict(true, cue, dest, true)) {
        dest = 0;
        showDest(cue);
    }
}

void CueMixInPage::selectFormatMenu(int cue, QAbstractButton* formatButton)
{
    if (setupWizard == nullptr)
        return;
    // The QPointer becomes null if the button is deleted while the menu runs, rather than
    // dangling.
    QPointer<QAbstractButton> button(formatButton);
    // Parented to the button, the menu is destroyed with it, which the menu QPointer then reports
    // as null.
    QPointer<QMenu> menu = new QMenu(formatButton);
    menu->setFont(formatButton->font());
    QList<QAction*> actions;
    const int current = setupWizard->cueMixes[cue].format;
    // Formats are listed in index order, so an action's position in actions is its format number;
    // only the current one is checkable and ticked. Picking the third entry gives indexOf 2 and so
    // format 2.
    for (int format = 0; format < SetupWizard::cueMixFormatNames.size(); ++format) {
        QAction* action = menu->addAction(SetupWizard::cueMixFormatNames.at(format));
        if (format == current) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        actions << action;
    }
    // The menu opens under the button's lower-left corner; a dismissed menu returns null, indexOf
    // gives -1 and nothing is applied.
    QAction* chosen = menu->exec(formatButton->mapToGlobal(QPoint(0, formatButton->height())));
    // The menu ran its own event loop: the button, and the menu with it, may be gone.
    const int format = menu.isNull() ? -1 : int(actions.indexOf(chosen));
    // Deleting here frees the menu now instead of with the button; if it is already gone, data()
    // is null and the delete does nothing.
    delete menu.data();
    if (format >= 0 && !button.isNull())
        applyFormat(cue, format, button);
}

void CueMixInPage::selectSource(int cue)
{
    if (setupWizard == nullptr)
        return;
    SetupWizard::CueMixChoice& choice = setupWizard->cueMixes[cue];
    // A negative code means the menu was cancelled; the current firstSource is passed in as the
    // present choice.
    const int code = execSourceMenu(this, setupWizard->sampleRate, sourceButton(cue), memAPI, choice.firstSource,
                                    setupWizard);
    if (code < 0)
        return;
    // Inputs may be shared with other cue mixes, monitor sources and the
    // talkback microphone: only the room in the block is checked.
    if (setupWizard->insufficientChannels(code, choice.format, false))
        return;
    // Only a code with room for the row's format reaches the record; a refused one leaves both the
    // record and the caption unchanged.
    choice.firstSource = code;
    showSource(cue);
}

void CueMixInPage::selectDest(int cue)
{
    if (setupWizard == nullptr)
        return;
    int& dest = setupWizard->cueMixDestinations[cue];
    const int port = execOutputPortMenu(this, setupWizard->sampleRate, destButton(cue), memAPI, dest, setupWizard);
    if (port < 0)
        return;
    // The overlap comes first, so a port that is both taken and short of
    // room gets only the overlap warning.
    if (setupWizard->checkDestinationConflict(true, cue, port, false))
        return;
    // Room is measured against the row's current format, so a wider format can refuse a port that
    // a narrower one would accept.
    if (setupWizard->insufficientChannels(port, setupWizard->cueMixes[cue].format, false))
        return;
    // Writing through the reference stores the port in cueMixDestinations.
    dest = port;
    showDest(cue);
}

// These twelve slots only tie a fixed row and button to the shared handlers.
void CueMixInPage::selectFormat1()
{
    selectFormatMenu(0, ui->m_FormatPullDown_1);
}

void CueMixInPage::selectFormat2()
{
    selectFormatMenu(1, ui->m_FormatPullDown_2);
}

void CueMixInPage::selectFormat3()
{
    selectFormatMenu(2, ui->m_FormatPullDown_3);
}

void CueMixInPage::selectFormat4()
{
    selectFormatMenu(3, ui->m_FormatPullDown_4);
}

void CueMixInPage::selectSource1()
{
    selectSource(0);
}

void CueMixInPage::selectSource2()
{
    selectSource(1);
}

void CueMixInPage::selectSource3()
{
    selectSource(2);
}

void CueMixInPage::selectSource4()
{
    selectSource(3);
}

void CueMixInPage::selectDest1()
{
    selectDest(0);
}

void CueMixInPage::selectDest2()
{
    selectDest(1);
}

void CueMixInPage::selectDest3()
{
    selectDest(2);
}

void CueMixInPage::selectDest4()
{
    selectDest(3);
}
