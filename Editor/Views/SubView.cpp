/*
 * Runs the sub page: per-channel monitor, cue and studio-speaker controls, the LFE trim and filter
 * buttons, and a snapshot list. Whether the channel controls are enabled, and their colours,
 * follow format values and GPI assignments. Observer calls from other threads are queued to the
 * GUI thread through _updateValue or _onUpdateList. updateValue routes each address to the
 * per-channel update it affects, and a GPI change reruns every channel's buttons. Snapshot rows
 * report focus and right presses to eventFilter, which sets selectedSnapshot; the frame, Store,
 * Recall and the menu actions act on that index through a snapshot list opened again for each
 * operation.
 */
#include "Views/SubView.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QThread>

#include <memory>

#include "Controls/ColorPushButtonController.h"
#include "Controls/KnobController.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "Views/SnapShotView.h"
#include "ui_SubView.h"

namespace {

constexpr int kChannels = SMD_CHANNEL_COUNT;
constexpr int kGpiInputs = SMD_GPI_IN_COUNT;
constexpr int kSpeakerMatrixInputs = SMD_SPEAKER_MATRIX_IN_COUNT;
// The speaker-matrix input type value that enables the LFE buttons.
constexpr int kLfeInputType = 2;

// GPI functions that drive a button of this view.
constexpr int kGpiTalkbackDestination = 6;
// A GPI input's function word holds one of these in its high 16 bits and the channel in its low 16
// bits.
constexpr int kGpiCueMute = 9;
constexpr int kGpiStudioSpeakerMute = 10;

// Snapshot rows: 321 x 22 on a 23-pixel pitch inside the scroll area's widget,
// with a two-pixel white frame around the selected one.
constexpr int kSnapshotRows = SMD_SNAPSHOT_COUNT;
constexpr int kRowX = 2;
constexpr int kRowTop = 2;
constexpr int kRowPitch = 23;
constexpr int kRowWidth = 321;
constexpr int kRowHeight = 22;
constexpr int kUserAssignKeys = SMD_USER_KEY_COUNT;
// User-assign function whose low 16 bits name the snapshot to recall; deleteQuestion warns about
// it.
constexpr int kUserAssignSnapshotRecall = 18;

// Palette entries for one state of a bus button: face, text, highlight and highlighted text.
struct BusColours {
    QColor button, buttonText, highlight, highlightedText;
};
// Used by active mute buttons; active talkback buttons use kTalkbackColours, and any button whose
// output is off uses kInactiveColours.
const BusColours kMuteColours{QColor(236, 105, 65), QColor(255, 255, 255), QColor(55, 54, 54),
                              QColor(153, 153, 153)};
const BusColours kTalkbackColours{QColor(65, 77, 87), QColor(122, 126, 129), QColor(1, 152, 117),
                                  QColor(255, 255, 255)};
const BusColours kInactiveColours{QColor(38, 38, 38), QColor(0, 0, 0), QColor(38, 38, 38),
                                  QColor(0, 0, 0)};
const QColor kDisabledText(0, 0, 0);

bool validChannel(int channel)
{
    // Channel indexes come from notifications; the updates ignore any index outside 0 to kChannels
    // - 1.
    return channel >= 0 && channel < kChannels;
}

} // namespace

// The per-channel widgets of the form, indexed by channel.
#define SUBVIEW_CHANNEL_TABLE(prefix, suffix)                                             \
    {                                                                                     \
        ui->prefix##1##suffix, ui->prefix##2##suffix, ui->prefix##3##suffix,              \
            ui->prefix##4##suffix, ui->prefix##5##suffix, ui->prefix##6##suffix,          \
            ui->prefix##7##suffix, ui->prefix##8##suffix                                  \
    }

SubView::SubView(EditorWindow* window, IMemAPI* memAPI)
    : EditorView(window, memAPI)
{
    ui = new Ui_SubView;
    ui->setupUi(this);

    // Row i sits at y 2 + 23·i, so row 3 starts at 71. Each row's focus and right presses reach
    // eventFilter.
    for (int i = 0; i < kSnapshotRows; ++i) {
        auto* row = new SnapShotView(i, QRect(kRowX, kRowTop + kRowPitch * i, kRowWidth, kRowHeight),
                                     ui->m_pSnapShotScrollArea, this, window, memAPI);
        row->installEventFilter(this);
        snapShotViews.push_back(row);
    }
    // Made after the rows, so they are drawn over the neighbours' edges.
    frameTop = createFrameLine(QRect(0, 0, 325, 2));
    // The frame is laid out around row 0. Its 325-pixel width is the 321-pixel row plus 2 on each
    // side, and the bottom line at y 24 sits just below a 22-pixel row starting at 2.
    // moveSnapShotButtons only shifts the frame vertically.
    frameBottom = createFrameLine(QRect(0, 24, 325, 2));
    frameLeft = createFrameLine(QRect(0, 0, 2, 26));
    frameRight = createFrameLine(QRect(323, 0, 2, 26));
    frameTop->setObjectName(QStringLiteral("frameTop"));
    frameBottom->setObjectName(QStringLiteral("frameBottom"));
    frameLeft->setObjectName(QStringLiteral("frameLeft"));
    frameRight->setObjectName(QStringLiteral("frameRight"));

    // Registrations come first; then the current values are read into every control.
    forEachRegistration(true);
    for (int c = 0; c < kChannels; ++c) {
        updateMonitorSourceTrim(c);
        updateCueSourceTrim(c);
        updateCueOutput(c);
        updateStudioSpeakerOutput(c);
        updateAutoCutLabel(c);
        updateTalkbackButton(c);
    }
    updateLFEButtons();

    // Queued, so signals emitted from other threads run the handlers later on the GUI thread.
    connect(this, &SubView::_onUpdateList, this, &SubView::onUpdateList, Qt::QueuedConnection);
    connect(this, &SubView::_updateValue, this, &SubView::updateValue, Qt::QueuedConnection);

    // Fills the rows and sets Store and Recall for the current selection.
    refreshSnapshotList();
    connect(ui->m_pStoreButton, &QAbstractButton::clicked, this, &SubView::onStore);
    connect(ui->m_pRecallButton, &QAbstractButton::clicked, this, &SubView::onRecall);
    // Once: the scene library carries the registration over to every list
    // that becomes the current one.
    if (std::unique_ptr<ISnapshotManager> list = SnapShotView::openSnapshotList(m_pMemAPI))
        list->addSnapshotListObserver(this);
}

SubView::~SubView()
{
    // Drops the list observer and every value registration the constructor added.
    if (std::unique_ptr<ISnapshotManager> list = SnapShotView::openSnapshotList(m_pMemAPI))
        list->removeSnapshotListObserver(this);
    forEachRegistration(false);
    delete ui;
}

// The observer registrations: per channel SMD_MonMtrxMainMonSourceFormat,
// SMD_MonMtrxCueSourceFormat, SMD_MonMtrxCueOutFormat, SMD_MonMtrxSlsOutFormat
// and SMD_ComProcSlsAutoCut, then the speaker-matrix input types, then each GPI
// input's function and trigger. The destructor removes exactly these.
void SubView::forEachRegistration(bool add)
{
    if (m_pMemAPI == nullptr)
        return;
    // One routine for adding and removing keeps both sets of registrations identical.
    auto apply = [this, add](int address, int x) {
        if (add)
            m_pMemAPI->addObserver(this, address, x, 0);
        else
            m_pMemAPI->removeObserver(this, address, x, 0);
    };
    for (int c = 0; c < kChannels; ++c)
        for (int address : {SMD_MonMtrxMainMonSourceFormat, SMD_MonMtrxCueSourceFormat, SMD_MonMtrxCueOutFormat,
                            SMD_MonMtrxSlsOutFormat, SMD_ComProcSlsAutoCut})
            apply(address, c);
    for (int x = 0; x < kSpeakerMatrixInputs; ++x)
        apply(SMD_SpProcMtrxInType, x);
    for (int x = 0; x < kGpiInputs; ++x) {
        apply(SMD_ComProcGpiInFunc, x);
        apply(SMD_ComProcGpiInTrig, x);
    }
}

int SubView::value(int address, int x) const
{
    return m_pMemAPI != nullptr ? m_pMemAPI->getValue(address, x, 0) : 0;
}

void SubView::updateValue(int address, int addressX, int addressY)
{
    // Off the GUI thread the call is only queued.
    if (thread() != QThread::currentThread()) {
        emit _updateValue(address, addressX, addressY);
        return;
    }
    switch (address) {
    case SMD_MonMtrxMainMonSourceFormat:
        updateMonitorSourceTrim(addressX);
        break;
    case SMD_MonMtrxCueSourceFormat:
        updateCueSourceTrim(addressX);
        break;
    case SMD_MonMtrxCueOutFormat:
        updateCueOutput(addressX);
        break;
    case SMD_MonMtrxSlsOutFormat:
        updateStudioSpeakerOutput(addressX);
        // The auto-cut label depends on the output format as well.
        updateAutoCutLabel(addressX);
        break;
    case SMD_ComProcSlsAutoCut:
        updateAutoCutLabel(addressX);
        break;
    case SMD_SpProcMtrxInType:
        // Any input type change rescans all visible inputs for an LFE input.
        updateLFEButtons();
        break;
    case SMD_ComProcGpiInFunc:
    case SMD_ComProcGpiInTrig:
        // One GPI input can move its lock from any button to any other.
        for (int c = 0; c < kChannels; ++c) {
            updateTalkbackButton(c);
            updateCueOutput(c);
            updateStudioSpeakerOutput(c);
        }
        break;
    default:
        break;
    }
}

void SubView::updateMonitorSourceTrim(int channel)
{
    if (!validChannel(channel))
        return;
    KnobController* knobs[] = SUBVIEW_CHANNEL_TABLE(m_pTrim, Knob);
    // A trim knob works only while its source format is not 0.
    knobs[channel]->setEnabled(value(SMD_MonMtrxMainMonSourceFormat, channel) != 0);
}

void SubView::updateCueSourceTrim(int channel)
{
    if (!validChannel(channel))
        return;
    KnobController* knobs[] = SUBVIEW_CHANNEL_TABLE(m_pCueTrim, Knob);
    knobs[channel]->setEnabled(value(SMD_MonMtrxCueSourceFormat, channel) != 0);
}

void SubView::updateCueOutput(int channel)
{
    if (!validChannel(channel))
        return;
    KnobController* knobs[] = SUBVIEW_CHANNEL_TABLE(m_pCueSend, Knob);
    PushButtonController* mutes[] = SUBVIEW_CHANNEL_TABLE(m_pCueCUT, Button);
    // Output formats above 0 count as active; at 0 or below, both the send knob and the mute
    // button are disabled.
    const bool active = value(SMD_MonMtrxCueOutFormat, channel) > 0;
    knobs[channel]->setEnabled(active);
    updateBusButton(mutes[channel], channel, kGpiCueMute, active, true);
}

void SubView::updateStudioSpeakerOutput(int channel)
{
    if (!validChannel(channel))
        return;
    KnobController* knobs[] = SUBVIEW_CHANNEL_TABLE(m_pSLSSend, Knob);
    PushButtonController* mutes[] = SUBVIEW_CHANNEL_TABLE(m_pSLSCUT, Button);
    const bool active = value(SMD_MonMtrxSlsOutFormat, channel) > 0;
    knobs[channel]->setEnabled(active);
    updateBusButton(mutes[channel], channel, kGpiStudioSpeakerMute, active, true);
}

void SubView::updateAutoCutLabel(int channel)
{
    if (!validChannel(channel))
        return;
    QLabel* labels[] = SUBVIEW_CHANNEL_TABLE(m_pSLSAutoCut, Label);
    labels[channel]->setVisible(value(SMD_MonMtrxSlsOutFormat, channel) > 0 &&
                                value(SMD_ComProcSlsAutoCut, channel) != 0);
}

void SubView::updateTalkbackButton(int destination)
{
    if (!validChannel(destination))
        return;
    PushButtonController* buttons[] = SUBVIEW_CHANNEL_TABLE(m_pTalkback, Button);
    // Talkback buttons are always active, so only a GPI lock can disable them; they use the
    // talkback colours.
    updateBusButton(buttons[destination], destination, kGpiTalkbackDestination, true, false);
}

void SubView::updateBusButton(PushButtonController* button, int channel, int gpiFunction, bool active,
                              bool muteColours)
{
    if (button == nullptr || !validChannel(channel))
        return;
    // An inactive button stays disabled, whatever the GPI inputs say.
    bool enabled = active;
    if (active) {
        for (int i = 0; i < kGpiInputs; ++i) {
            // Example: word 0x000A0003 with trigger 0 assigns function 10 to channel 3, which
            // locks channel 3's studio-speaker mute button.
            const unsigned word = static_cast<unsigned>(value(SMD_ComProcGpiInFunc, i));
            const int trigger = value(SMD_ComProcGpiInTrig, i);
            // Triggers 2 and 3 leave the button to the user.
            if (int(word >> 16) == gpiFunction && int(word & 0xFFFFu) == channel
                && (trigger == 0 || trigger == 1))
                enabled = false;
        }
    }

    // The inactive state takes precedence over the mute or talkback choice.
    const BusColours& colours = !active ? kInactiveColours : muteColours ? kMuteColours : kTalkbackColours;
    QPalette palette = button->palette();
    // All three colour groups get the same colours, so the button looks the same focused or not;
    // the disabled text colours are overridden next.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Button, colours.button);
        palette.setColor(group, QPalette::ButtonText, colours.buttonText);
        palette.setColor(group, QPalette::Highlight, colours.highlight);
        palette.setColor(group, QPalette::HighlightedText, colours.highlightedText);
    }
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, kDisabledText);
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, kDisabledText);
    button->setPalette(palette);

    button->setEnabled(enabled);
    // A button that a GPI input drives loses its frame.
    button->setFrameThick(active && !enabled ? 0 : 1);
}

void SubView::updateLFEButtons()
{
    // Above rate index 3 only the first half of the inputs exist, matching the speaker matrix's
    // half layout.
    const int inputs = value(SMD_DevFsInfo, 0) > 3 ? kSpeakerMatrixInputs / 2 : kSpeakerMatrixInputs;
    bool found = false;
    // Stops at the first input of that type; if none is found, both buttons are disabled.
    for (int k = 0; k < inputs && !found; ++k)
        found = value(SMD_SpProcMtrxInType, k) == kLfeInputType;
    ui->m_pLFETrimButton->setEnabled(found);
    ui->m_pLFEFilterButton->setEnabled(found);
}

void SubView::setTalkbackButtonBehavior(int behavior)
{
    // Behaviour 1 makes the talkback buttons non-checkable; any other value makes them latch.
    const bool latching = behavior != 1;
    PushButtonController* buttons[] = SUBVIEW_CHANNEL_TABLE(m_pTalkback, Button);
    for (PushButtonController* button : buttons) {
        button->setCheckable(latching);
        // setCheckable(false) drops the checked state without a signal; put it
        // back from the value, or a destination that is on would look lit but
        // unchecked and its next click would write "on" again.
        const QSignalBlocker blocker(button);
        // A button is checked only when latching and when its value differs from its minimum.
        button->setChecked(latching && button->value() != button->minimumValue());
        button->update();
    }
}

// ---------------------------------------------------------------------------
// Snapshot list

QWidget* SubView::createFrameLine(const QRect& geometry)
{
    // The lines are children of the scroll area and filled white.
    auto* line = new QWidget(ui->m_pSnapShotScrollArea);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Qt::white);
    line->setPalette(palette);
    line->setAutoFillBackground(true);
    line->setGeometry(geometry);
    return line;
}

bool SubView::hasSelectedRow() const
{
    // A selectedSnapshot outside the row range means no selection.
    return selectedSnapshot >= 0 && selectedSnapshot < int(snapShotViews.size());
}

EditorWindow* SubView::editorWindow() const
{
    // Null when the view's window is not an EditorWindow; callers then ask for confirmation and
    // treat the window as never busy.
    return qobject_cast<EditorWindow*>(m_pWindow);
}

bool SubView::windowBusy() const
{
    const EditorWindow* window = editorWindow();
    // True while synchronizing or otherwise busy; without a window nothing is busy.
    return window != nullptr && (window->isSynchronizing() || window->isBusy());
}

bool SubView::ask(const QString& question)
{
    QMessageBox box(QMessageBox::Question, QString(), question, QMessageBox::Ok | QMessageBox::Cancel, this);
    // A question may carry a snapshot's name, which is never markup.
    box.setTextFormat(Qt::PlainText);
    // Cancel is the default, so Enter does not confirm.
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

void SubView::moveSnapShotButtons()
{
    QWidget* lines[] = {frameTop, frameBottom, frameLeft, frameRight};
    if (!hasSelectedRow()) {
        for (QWidget* line : lines)
            line->hide();
    } else {
        // The four lines are always shown and hidden together, so the top line's state stands for
        // all four.
        if (frameTop->isHidden()) {
            for (QWidget* line : lines)
                line->show();
        }
        const QRect r = snapShotViews[std::size_t(selectedSnapshot)]->geometry();
        // Example: row 3 starts at 71, so the top line moves to 69 and the bottom line to 93,
        // framing y 69 to 94; x positions stay fixed.
        frameTop->move(frameTop->x(), r.top() - 2);
        frameBottom->move(frameBottom->x(), r.top() + kRowHeight);
        frameLeft->move(frameLeft->x(), r.top() - 2);
        frameRight->move(frameRight->x(), r.top() - 2);
    }
    // Store and Recall follow every change of selection.
    updateSnapshotButtons();
}

void SubView::updateSnapshotButtons()
{
    if (!hasSelectedRow()) {
        ui->m_pStoreButton->setEnabled(false);
        ui->m_pRecallButton->setEnabled(false);
        return;
    }
    std::unique_ptr<ISnapshotManager> list = SnapShotView::openSnapshotList(m_pMemAPI);
    // Without a list, the buttons keep their previous state.
    if (!list)
        return;
    // Store is blocked on a locked slot; Recall needs an existing snapshot.
    ui->m_pStoreButton->setEnabled(!list->isSnapshotLocked(selectedSnapshot));
    ui->m_pRecallButton->setEnabled(list->getSnapshotInfo(selectedSnapshot, nullptr, nullptr));
}

void SubView::refreshSnapshotList()
{
    if (std::unique_ptr<ISnapshotManager> list = SnapShotView::openSnapshotList(m_pMemAPI)) {
        for (int i = 0; i < int(snapShotViews.size()); ++i) {
            std::string name;
            bool locked = false;
            const bool exists = list->getSnapshotInfo(i, &name, &locked);
            // An empty slot gets no name and shows as unlocked.
            snapShotViews[std::size_t(i)]->setSnapshot(exists, exists ? name : std::string(), exists && locked);
        }
    }
    updateSnapshotButtons();
}

void SubView::onUpdateList()
{
    // Queued to the GUI thread when called from elsewhere.
    if (thread() != QThread::currentThread()) {
        emit _onUpdateList();
        return;
    }
    // A notification caused by the refresh itself is dropped.
    if (refreshing != 0)
        return;
    // The flag is 1 only during the refresh, so a re-entrant call returns at once.
    refreshing = 1;
    refreshSnapshotList();
    refreshing = 0;
}

void SubView::updateSelectedLock()
{
    if (hasSelectedRow()) {
        if (std::unique_ptr<ISnapshotManager> list = SnapShotView::openSnapshotList(m_pMemAPI)) {
            SnapShotView* row = snapShotViews[std::size_t(selectedSnapshot)];
            // The row's lock flag is read from the list; the row then shows as locked or
            // available.
            row->isLocked = list->isSnapshotLocked(selectedSnapshot);
            if (row->isLocked)
                row->showLocked();
            else
                row->setAvailable(true);
        }
    }
    updateSnapshotButtons();
}

void SubView::onStore()
{
    if (!hasSelectedRow())
        return;
    // The question is asked when the window wants it, or always when there is no window; Cancel
    // only refreshes the buttons.
    if (editorWindow() == nullptr || editorWindow()->storeConfirmation()) {
        if (!ask(tr("Store to Snapshot %1?").arg(selectedSnapshot + 1))) {
            updateSnapshotButtons();
            return;
        }
    }
    // The busy check follows the question, so a window that is busy after confirmation still stops
    // the store.
    if (windowBusy()) {
        editorWindow()->showBusyMessage();
        updateSnapshotButtons();
        return;
    }
    if (std::unique_ptr<ISnapshotManager> list = SnapShotView::openSnapshotList(m_pMemAPI)) {
        // The count is taken before storing; the immediate row update applies only when the
        // selected slot equals this count.
        const int count = list->snapshotCount();
        // With a processor attached the store is only requested and the list
        // changes when the processor answers; this shows the row meanwhile.
        if (list->storeSnapshot(selectedSnapshot) && count == selectedSnapshot) {
            std::string name;
            bool locked = false;
            // If the list cannot yet report the stored slot, the row shows it with no name and
            // unlocked.
            if (!list->getSnapshotInfo(selectedSnapshot, &name, &locked)) {
                name.clear();
                locked = false;
            }
            snapShotViews[std::size_t(selectedSnapshot)]->setSnapshot(true, name, locked);
        }
    }
    updateSnapshotButtons();
}

void SubView::onRecall()
{
    if (!hasSelectedRow())
        return;
    if (editorWindow() == nullptr || editorWindow()->recallConfirmation()) {
        QString question = tr("Recall Snapshot %1?").arg(selectedSnapshot + 1);
        {
            std::unique_ptr<ISnapshotManager> list = SnapShotView::openSnapshotList(m_pMemAPI);
            std::string name;
            // When the snapshot exists, the question names it instead of giving its number.
            if (list && list->getSnapshotInfo(selectedSnapshot, &name, nullptr))
                question = tr("Recall %1 ?").arg(QString::fromUtf8(name.data(), int(name.size())));
        }
        if (!ask(question))
            return;
    }
    // No recall while busy; unlike store, this path leaves the buttons as they are.
    if (windowBusy()) {
        editorWindow()->showBusyMessage();
        return;
    }
    if (std::unique_ptr<ISnapshotManager> list = SnapShotView::openSnapshotList(m_pMemAPI))
        list->recallSnapshot(selectedSnapshot);
}

QString SubView::deleteQuestion()
{
    for (int k = 0; k < kUserAssignKeys; ++k) {
        // Example: with slot 4 selected, a key whose word is 0x00120004 (function 18, snapshot 4)
        // produces the warning. Only the first matching key is named, numbered from 1.
        const unsigned word = static_cast<unsigned>(value(SMD_UserAssignFunction, k));
        if (int(word >> 16) == kUserAssignSnapshotRecall && int(word & 0xFFFFu) == selectedSnapshot)
            return tr("User Assignable Button %1 uses Snapshot %2.\nDelete it?").arg(k + 1).arg(selectedSnapshot + 1);
    }
    return tr("Delete Snapshot %1?").arg(selectedSnapshot + 1);
}

void SubView::subDelete()
{
    // Deletion always asks, whatever the window's confirmation settings.
    if (!hasSelectedRow() || !ask(deleteQuestion()))
        return;
    if (windowBusy()) {
        editorWindow()->showBusyMessage();
        return;
    }
    if (std::unique_ptr<ISnapshotManager> list = SnapShotView::openSnapshotList(m_pMemAPI))
        list->deleteSnapshot(selectedSnapshot);
}

void SubView::subCopy()
{
    if (!hasSelectedRow())
        return;
    // Copy needs no confirmation and no busy check.
    if (std::unique_ptr<ISnapshotManager> list = SnapShotView::openSnapshotList(m_pMemAPI))
        list->copySnapshot(selectedSnapshot);
}

void SubView::subPaste()
{
    if (!hasSelectedRow())
        return;
    if (std::unique_ptr<ISnapshotManager> list = SnapShotView::openSnapshotList(m_pMemAPI)) {
        // After a successful paste, the selected row's lock is read again and the whole list
        // redrawn.
        if (list->pasteSnapshot(selectedSnapshot)) {
            updateSelectedLock();
            refreshSnapshotList();
        }
    }
}

void SubView::subRename()
{
    if (hasSelectedRow())
        snapShotViews[std::size_t(selectedSnapshot)]->editName();
}

void SubView::showSnapshotMenu(const QPoint& globalPosition)
{
    bool copied = false;
    bool locked = false;
    bool empty = false;
    // With no selection or no list, all flags stay false; each action's slot checks the selection
    // again.
    if (hasSelectedRow()) {
        if (std::unique_ptr<ISnapshotManager> list = SnapShotView::openSnapshotList(m_pMemAPI)) {
            copied = list->hasCopiedSnapshot();
            locked = list->isSnapshotLocked(selectedSnapshot);
            empty = !list->getSnapshotInfo(selectedSnapshot, nullptr, nullptr);
        }
    }

    // QPointer, because exec runs an event loop during which the menu can be destroyed along with
    // the view; deleting a null pointer does nothing.
    QPointer<QMenu> menu = new QMenu(this);
    if (const EditorWindow* window = editorWindow())
        menu->setFont(window->menuFont());
    // Each action is connected to its slot on this view.
    auto add = [&menu, this](const QString& text, bool enabled, void (SubView::*slot)()) {
        QAction* action = menu->addAction(text);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
    };
    add(tr("Copy"), !empty, &SubView::subCopy);
    // Paste needs a copied snapshot and an unlocked target; Delete and Name Edit need an existing,
    // unlocked snapshot.
    add(tr("Paste"), copied && !locked, &SubView::subPaste);
    add(tr("Delete"), !empty && !locked, &SubView::subDelete);
    add(tr("Name Edit"), !empty && !locked, &SubView::subRename);
    menu->exec(globalPosition);
    delete menu.data();
}

bool SubView::eventFilter(QObject* watched, QEvent* event)
{
    // Only the snapshot rows are handled; events for any other object fall through to the base
    // filter.
    for (std::size_t i = 0; i < snapShotViews.size(); ++i) {
        if (watched != snapShotViews[i])
            continue;
        if (event->type() == QEvent::FocusIn) {
            // Focus on a row makes it the selection and moves the frame to it.
            selectedSnapshot = int(i);
            moveSnapShotButtons();
        } else if (event->type() == QEvent::MouseButtonPress
                   && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            // A right press opens the menu for the current selection at the pointer's screen
            // position.
            showSnapshotMenu(static_cast<QMouseEvent*>(event)->globalPos());
        }
        break;
    }
    // Events are never consumed here.
    return EditorView::eventFilter(watched, event);
}
