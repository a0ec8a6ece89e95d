/*
 * Edits eight monitor source rows and writes every change straight into the wizard's
 * monitorSources record. Each row has a format button, a first-source button and a label editor
 * with its preview. Row i's widgets sit at index i of the member button arrays and the labelEditor
 * and preview tables. Eight thin slots of each kind pass their row index to selectFormatMenu,
 * selectSource or changeLabel. refresh brings all rows back in line with the record on entry,
 * whether by Next through initializePage or by Back through currentPageChanged. Format changes
 * pass through the wizard's budget rules in applyFormat, which may also drop a first source left
 * without room.
 */
#include "Wizard/MonitorSourcePage.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QRegExpValidator>

#include <algorithm>
#include <iterator>

#include "Controls/MultiLineTextEditController.h"
#include "Wizard/SetupWizard.h"
#include "ui_MonitorSourcePage.h"

namespace {

// Rows on the page; every per-row array and slot table below has this many entries, and row i also
// indexes monitorSources[i].
constexpr int kRows = 8;

// Whether the speaker format can carry a monitor source of this format: none,
// Mono and Stereo go with every speaker format, a surround source only with
// the speaker formats that have its channels in their layout.
bool formatAllowed(int speakerFormat, int format)
{
    if (format >= 0 && format <= 2)
        return true;
    // Example: speaker format 3 (7.1.2) with source format 6 (7.1.4) fails case 3, so refresh
    // turns such a row back to none.
    switch (speakerFormat) {
    case 1: return format == 3;                 // 5.1: 5.1
    case 2: return format == 3 || format == 4;  // 7.1: 5.1, 7.1
    case 3: return format == 4 || format == 5;  // 7.1.2: 7.1, 7.1.2
    case 4: return format == 4 || format == 6;  // 7.1.4: 7.1, 7.1.4
    case 5: return format == 7;                 // 9.1.2: 9.1.2
    default: return false;                      // Stereo, and any unknown speaker format
    }
}

} // namespace

MonitorSourcePage::MonitorSourcePage(QWidget* parent, IMemAPI* api)
    : QWizardPage(parent)
    , ui(new Ui_MonitorSourcePage)
    , memAPI(api)
    , setupWizard(nullptr)
    , formatButtons{}
    , sourceButtons{}
{
    ui->setupUi(this);
    // The generated widgets are copied into member arrays once, so every later step can reach row
    // i's buttons by index.
    QAbstractButton* const formats[kRows] = {ui->m_FormatPullDown_1, ui->m_FormatPullDown_2, ui->m_FormatPullDown_3,
                                             ui->m_FormatPullDown_4, ui->m_FormatPullDown_5, ui->m_FormatPullDown_6,
                                             ui->m_FormatPullDown_7, ui->m_FormatPullDown_8};
    QAbstractButton* const sources[kRows] = {ui->m_SourcePullDown_1, ui->m_SourcePullDown_2, ui->m_SourcePullDown_3,
                                             ui->m_SourcePullDown_4, ui->m_SourcePullDown_5, ui->m_SourcePullDown_6,
                                             ui->m_SourcePullDown_7, ui->m_SourcePullDown_8};
    std::copy(std::begin(formats), std::end(formats), formatButtons);
    std::copy(std::begin(sources), std::end(sources), sourceButtons);

    // A parent that is not the wizard leaves setupWizard null; the page still builds, but no
    // button text comes from a record and every handler returns early.
    setupWizard = dynamic_cast<SetupWizard*>(parent);
    if (setupWizard != nullptr) {
        for (int i = 0; i < kRows; ++i)
            sourceButtons[i]->setText(sourceName(setupWizard->sampleRate, setupWizard->monitorSources[i].firstSource,
                                                 memAPI, false, true, nullptr));
    }
    for (int i = 0; i < kRows; ++i) {
        // Each validator is parented to the page, so it is destroyed along with it.
        labelEditor(i)->setValidator(new QRegExpValidator(SetupWizard::labelRegExp, this));
        // A label is what the user typed, shown as typed: "<b>Kick</b>" is no markup.
        preview(i)->setTextFormat(Qt::PlainText);
    }

    using Slot = void (MonitorSourcePage::*)();
    // Row i's slots sit at index i, the same order as formatButtons and sourceButtons; a shuffled
    // entry would route a click to another row.
    const Slot formatSlots[kRows] = {&MonitorSourcePage::selectFormat1, &MonitorSourcePage::selectFormat2,
                                     &MonitorSourcePage::selectFormat3, &MonitorSourcePage::selectFormat4,
                                     &MonitorSourcePage::selectFormat5, &MonitorSourcePage::selectFormat6,
                                     &MonitorSourcePage::selectFormat7, &MonitorSourcePage::selectFormat8};
    const Slot sourceSlots[kRows] = {&MonitorSourcePage::selectSource1, &MonitorSourcePage::selectSource2,
                                     &MonitorSourcePage::selectSource3, &MonitorSourcePage::selectSource4,
                                     &MonitorSourcePage::selectSource5, &MonitorSourcePage::selectSource6,
                                     &MonitorSourcePage::selectSource7, &MonitorSourcePage::selectSource8};
    const Slot labelSlots[kRows] = {&MonitorSourcePage::changeLabel1, &MonitorSourcePage::changeLabel2,
                                    &MonitorSourcePage::changeLabel3, &MonitorSourcePage::changeLabel4,
                                    &MonitorSourcePage::changeLabel5, &MonitorSourcePage::changeLabel6,
                                    &MonitorSourcePage::changeLabel7, &MonitorSourcePage::changeLabel8};
    for (int i = 0; i < kRows; ++i) {
        connect(formatButtons[i], &QAbstractButton::clicked, this, formatSlots[i]);
        connect(sourceButtons[i], &QAbstractButton::clicked, this, sourceSlots[i]);
        connect(labelEditor(i), &MultiLineTextEditController::valueUpdated, this, labelSlots[i]);
    }
    // Connected to the wizard rather than a button, so currentPageChanged also sees changes
    // between other pages, which keeps previousPageId current.
    if (setupWizard != nullptr)
        connect(setupWizard, &QWizard::currentIdChanged, this, &MonitorSourcePage::currentPageChanged);
}

// The Ui object holds only pointers; the widgets are children of the page and Qt deletes them with
// it.
MonitorSourcePage::~MonitorSourcePage()
{
    delete ui;
}

// source must be 0..kRows-1; the table is rebuilt on each call from the same ui pointers, so the
// result for a row never changes.
MultiLineTextEditController* MonitorSourcePage::labelEditor(int source) const
{
    MultiLineTextEditController* const editors[kRows] = {
        ui->m_MonitorLabel_1, ui->m_MonitorLabel_2, ui->m_MonitorLabel_3, ui->m_MonitorLabel_4,
        ui->m_MonitorLabel_5, ui->m_MonitorLabel_6, ui->m_MonitorLabel_7, ui->m_MonitorLabel_8};
    return editors[source];
}

QLabel* MonitorSourcePage::preview(int source) const
{
    QLabel* const previews[kRows] = {ui->m_Monitor_1, ui->m_Monitor_2, ui->m_Monitor_3, ui->m_Monitor_4,
                                     ui->m_Monitor_5, ui->m_Monitor_6, ui->m_Monitor_7, ui->m_Monitor_8};
    return previews[source];
}

// ---- entering and leaving ------------------------------------------------------------

void MonitorSourcePage::initializePage()
{
    // Entry by Next; currentPageChanged handles entry by Back.
    refresh();
}

// QWizard asks for the next id several times per page change (to set up its
// buttons as well as to move on), so refreshing from here would refresh, and
// warn, more than once: the refresh on entry by Back is done on the page
// change instead.
int MonitorSourcePage::nextId() const
{
    return SetupWizard::SpeakerSetPageId;
}

void MonitorSourcePage::currentPageChanged(int id)
{
    // Updated on every page change, not just this page's, so it always holds the id shown just
    // before. Example: Back from page 4 gives previous 4 and id 3, so refresh runs; Next from page
    // 2 gives previous 2, and it does not.
    const int previous = previousPageId;
    previousPageId = id;
    // Coming from a later page is entry by Back; entry by Next has been
    // refreshed by initializePage already.
    if (id == SetupWizard::MonitorSourcePageId && previous > SetupWizard::MonitorSourcePageId)
        refresh();
}

bool MonitorSourcePage::validatePage()
{
    // Without a wizard there is nothing to check, so leaving is never refused; false picks the
    // monitor source rows rather than the cue mixes.
    if (setupWizard == nullptr)
        return true;
    return setupWizard->reportMissingSelections(false);
}

void MonitorSourcePage::refresh()
{
    if (setupWizard == nullptr)
        return;
    // A speaker format chosen since may no longer carry a row's format: that
    // row falls back to none, its first source kept.
    const int speakerFormat = setupWizard->speakerFormat;
    for (int i = 0; i < kRows; ++i) {
        // Every disallowed row goes to none before the second loop, so each reapplied format meets
        // a record that no longer holds the dropped formats. The ok result is not read.
        if (!formatAllowed(speakerFormat, setupWizard->monitorSources[i].format)) {
            bool ok = false;
            setupWizard->setMonitorSourceFormat(i, 0, &ok);
        }
        formatButtons[i]->setText(SetupWizard::monitorSourceFormatNames.value(setupWizard->monitorSources[i].format));
    }
    const int rate = setupWizard->sampleRate;
    for (int i = 0; i < kRows; ++i) {
        // Reapplying the stored format refreshes the free-channel texts and silently drops a first
        // source whose block lacks room at the current rate.
        applyFormat(i, setupWizard->monitorSources[i].format, formatButtons[i]);
        sourceButtons[i]->setText(
            sourceName(rate, setupWizard->monitorSources[i].firstSource, memAPI, false, true, setupWizard));
    }
}

// ---- format ---------------------------------------------------------------------------------

void MonitorSourcePage::applyFormat(int source, int format, QAbstractButton* formatButton)
{
    if (setupWizard == nullptr)
        return;
    bool ok = false;
    const QString freeInputs = setupWizard->setMonitorSourceFormat(source, format, &ok);
    // On refusal nothing shown is touched, so the button keeps the old format's name.
    if (!ok)
        return;
    ui->m_FreeChNums->setText(freeInputs);
    ui->m_FreeOutChNums->setText(setupWizard->freeOutputChannelText(nullptr));
    formatButton->setText(SetupWizard::monitorSourceFormatNames.value(format));
    SetupWizard::MonitorSourceChoice& choice = setupWizard->monitorSources[source];
    // The first source must still have room for the new channel count. Moving a row from Stereo
    // (2) to 7.1 (8) needs eight codes from firstSource inside its block; otherwise the row loses
    // its source without a warning.
    if (setupWizard->insufficientChannels(choice.firstSource, SetupWizard::sourceChannelCount(choice.format), true)) {
        choice.firstSource = 0;
        sourceButtons[source]->setText(sourceName(setupWizard->sampleRate, 0, memAPI, false, true, setupWizard));
    }
}

void MonitorSourcePage::selectFormatMenu(int source, QWidget* formatButton)
{
    if (setupWizard == nullptr)
        return;
    const int current = setupWizard->monitorSources[source].format;
    const int speakerFormat = setupWizard->speakerFormat;

    // Parented to the button for placement and font; the QPointer turns null if the menu is
    // destroyed during exec.
    QPointer<QMenu> menu = new QMenu(formatButton);
    menu->setFont(formatButton->font());
    QList<QAction*> actions;
    for (int format = 0; format < SetupWizard::monitorSourceFormatNames.size(); ++format) {
        QAction* action = menu->addAction(SetupWizard::monitorSourceFormatNames.at(format));
        // Only the current format is checkable, so it alone shows a check mark.
        if (format == current) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        // Formats the speaker format cannot carry stay listed but disabled, so menu positions keep
        // matching format codes.
        action->setEnabled(formatAllowed(speakerFormat, format));
        actions << action;
    }
    // The page may go while the menu runs (the wizard closed under it).
    QPointer<MonitorSourcePage> self(this);
    QAction* chosen = menu->exec(formatButton->mapToGlobal(QPoint(0, formatButton->height())));
    // In that case the menu, below the page through its button, is gone as well.
    if (self.isNull())
        return;
    // Actions were added in code order, so an action's index is its format code. A dismissed menu
    // returns null, which indexOf gives as -1, and nothing changes.
    const int format = actions.indexOf(chosen);
    if (format >= 0)
        applyFormat(source, format, qobject_cast<QAbstractButton*>(formatButton));
    delete menu.data();
}

// Each slot binds its fixed row index; the constructor's slot table must keep this order.
void MonitorSourcePage::selectFormat1() { selectFormatMenu(0, formatButtons[0]); }
void MonitorSourcePage::selectFormat2() { selectFormatMenu(1, formatButtons[1]); }
void MonitorSourcePage::selectFormat3() { selectFormatMenu(2, formatButtons[2]); }
void MonitorSourcePage::selectFormat4() { selectFormatMenu(3, formatButtons[3]); }
void MonitorSourcePage::selectFormat5() { selectFormatMenu(4, formatButtons[4]); }
void MonitorSourcePage::selectFormat6() { selectFormatMenu(5, formatButtons[5]); }
void MonitorSourcePage::selectFormat7() { selectFormatMenu(6, formatButtons[6]); }
void MonitorSourcePage::selectFormat8() { selectFormatMenu(7, formatButtons[7]); }

// ---- first source ------------------------------------------------------------------------------

void MonitorSourcePage::selectSource(int source)
{
    if (setupWizard == nullptr)
        return;
    // The menu opens on the row's current first source; a negative code means no choice was made.
    const int code = execSourceMenu(this, setupWizard->sampleRate, sourceButtons[source], memAPI,
                                    setupWizard->monitorSources[source].firstSource, setupWizard);
    if (code < 0)
        return;
    SetupWizard::MonitorSourceChoice& choice = setupWizard->monitorSources[source];
    // The new first source must have room for the row's format, this time with a warning; on
    // refusal the old source stays.
    if (setupWizard->insufficientChannels(code, SetupWizard::sourceChannelCount(choice.format), false))
        return;
    choice.firstSource = code;
    sourceButtons[source]->setText(sourceName(setupWizard->sampleRate, code, memAPI, false, true, setupWizard));
}

void MonitorSourcePage::selectSource1() { selectSource(0); }
void MonitorSourcePage::selectSource2() { selectSource(1); }
void MonitorSourcePage::selectSource3() { selectSource(2); }
void MonitorSourcePage::selectSource4() { selectSource(3); }
void MonitorSourcePage::selectSource5() { selectSource(4); }
void MonitorSourcePage::selectSource6() { selectSource(5); }
void MonitorSourcePage::selectSource7() { selectSource(6); }
void MonitorSourcePage::selectSource8() { selectSource(7); }

// ---- label ------------------------------------------------------------------------------------------

void MonitorSourcePage::changeLabel(int source)
{
    if (setupWizard == nullptr)
        return;
    // The record is written first and the preview reads it back, so the preview shows exactly what
    // was stored, as plain text.
    setupWizard->monitorSources[source].label = labelEditor(source)->string();
    preview(source)->setText(setupWizard->monitorSourceLabel(source));
}

void MonitorSourcePage::changeLabel1() { changeLabel(0); }
void MonitorSourcePage::changeLabel2() { changeLabel(1); }
void MonitorSourcePage::changeLabel3() { changeLabel(2); }
void MonitorSourcePage::changeLabel4() { changeLabel(3); }
void MonitorSourcePage::changeLabel5() { changeLabel(4); }
void MonitorSourcePage::changeLabel6() { changeLabel(5); }
void MonitorSourcePage::changeLabel7() { changeLabel(6); }
void MonitorSourcePage::changeLabel8() { changeLabel(7); }
