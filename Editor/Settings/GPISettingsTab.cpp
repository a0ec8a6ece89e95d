/*
 * Shows and edits the function, parameter and trigger of each GPI input and the function,
 * parameter and behaviour of each output. Function and parameter share one stored word per row,
 * with the code in the high 16 bits and the list index in the low 16 bits. Each refresh rebuilds a
 * row from memory, guarded by a per-row refreshing flag: change signals fired during the refresh
 * are only noted as dirty bits and settled afterwards with at most one write. User edits write
 * only a difference from memory. That write calls back into updateValue, which refreshes the row
 * again. A right-button drag across one column selects a range of rows, and a popup menu then
 * gives all of them one value.
 */
#include "Settings/GPISettingsTab.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QThread>

#include <algorithm>

#include "Controls/PullDownButtonController.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "ui_GPISettingsTab.h"

namespace {

constexpr int kInputs = SMD_GPI_IN_COUNT;
constexpr int kOutputs = SMD_GPI_OUT_COUNT;
// Vertical pixel distance between rows. The selection frame is computed from the first row's
// geometry plus this pitch, so it only fits if the form lays its rows out at this spacing.
constexpr int kRowPitch = 17;
constexpr int kOnEdge = 2; // an edge-only trigger list starts here

// Indexed by input function code: code 0 is unassigned, and code n shows entry n.
const char* const kInFunctionNames[kInputs] = {
    "---",
    "Cough Mute",
    "Cough Mute Override",
    "CH Strip RTB",
    "Scene Recall",
    "Snapshot Recall",
    "Talkback Destination",
    "Main Monitor Mute",
    "Main Monitor Dim",
    "Cue Mute",
    "Studio Speaker Mute",
    "Generic Function",
    "Monitor Source Select",
    "All Mute Mode",
    "Monitor Source Summing",
    "Speaker Select",
};

// Indexed by output function code. The length is the number of functions, not the number of output
// rows.
const char* const kOutFunctionNames[21] = {
    "---",
    "Talkback Destination Status",
    "Talkback Status",
    "CH Strip RTB Status",
    "RTB Status",
    "Cough Status",
    "Cough Mute Override Status",
    "CH Strip Out Status",
    "Generic Function",
    "System Alarm",
    "Monitor Source Select Status",
    "All Mute Mode Status",
    "Fan Status",
    "Scene Recall Status",
    "Snapshot Recall Status",
    "Main Monitor Mute Status",
    "Main Monitor Dim Status",
    "Cue Mute Status",
    "Studio Speaker Mute Status",
    "Monitor Source Summing Status",
    "Speaker Select Status",
};

// The parameter list of each function: 0 none ("---"), n > 0 the numbers 1 to
// n, kLetters the speakers "A" to "D".
constexpr int kLetters = -1;
// One entry per input function code. For example, code 4 has 20, so the list is "1" to "20" and
// index 0 means "1"; code 15 uses the letters.
const int kInParameters[kInputs] = {0, 8, 8, 8, 20, 20, 8, 0, 0, 8, 8, 10, 8, 0, 0, kLetters};
const int kOutParameters[21] = {0, 8, 0, 8, 0, 8, 8, 8, 10, 0, 8, 0, 0, 20, 20, 0, 0, 8, 8, 0, kLetters};

// A stored trigger value is an index into this table, 0 to 3. Edge-only functions show only
// entries 2 and 3, so their lists are offset by kOnEdge.
const char* const kTriggerNames[4] = {"High", "Low", "On Edge", "Off Edge"};
const char* const kBehaviorNames[3] = {"Make", "Break", "Pulse"};

const QString kNone = QStringLiteral("---");

// Word 0x00040002 gives code 4 and parameter index 2.
int functionCode(int word)
{
    return int((quint32(word) >> 16) & 0xFFFFu);
}

int parameterIndex(int word)
{
    return int(quint32(word) & 0xFFFFu);
}

// The inverse of the two functions above: code 4 and index 2 give 0x00040002.
int functionWord(int code, int index)
{
    return int((quint32(code) << 16) | quint32(index));
}

// Input codes whose trigger may only be "On Edge" or "Off Edge".
bool isEdgeOnly(int code)
{
    return code == 4 || code == 5 || code == 12 || code == 15;
}

template <size_t N>
QStringList functionNames(const char* const (&names)[N])
{
    QStringList list;
    for (const char* name : names)
        list << QString::fromLocal8Bit(name);
    return list;
}

template <size_t N>
QStringList parameterList(const int (&table)[N], int code)
{
    // A code outside the table, including one beyond the function list, counts as having no
    // parameters.
    const int kind = code >= 0 && code < int(N) ? table[code] : 0;
    QStringList list;
    if (kind == kLetters) {
        list << QStringLiteral("A") << QStringLiteral("B") << QStringLiteral("C") << QStringLiteral("D");
    } else {
        for (int n = 1; n <= kind; ++n)
            list << QString::number(n);
    }
    // A single "---" entry makes the caller disable the pull-down, because it enables only lists
    // with more than one entry.
    if (list.isEmpty())
        list << kNone;
    return list;
}

QStringList triggerList(int type)
{
    QStringList list;
    // Edge-only lists have two entries, so shown index 0 is stored trigger 2. No trigger gives one
    // "---" entry and a disabled pull-down.
    if (type == GPISettingsTab::EdgeOnly) {
        list << QLatin1String(kTriggerNames[2]) << QLatin1String(kTriggerNames[3]);
    } else if (type == GPISettingsTab::LevelOrEdge) {
        for (const char* name : kTriggerNames)
            list << QLatin1String(name);
    } else {
        list << kNone;
    }
    return list;
}

QStringList behaviorList()
{
    QStringList list;
    for (const char* name : kBehaviorNames)
        list << QLatin1String(name);
    return list;
}

void setTriggerColours(PullDownButtonController* pullDown, const QColor& button, const QColor& text,
                       QPalette::ColorGroup group = QPalette::All)
{
    // Changes only the button and button-text roles of the given colour group, and leaves the rest
    // of the pull-down's palette as it was.
    QPalette palette = pullDown->palette();
    palette.setColor(group, QPalette::Button, button);
    palette.setColor(group, QPalette::ButtonText, text);
    pullDown->setPalette(palette);
}

} // namespace

GPISettingsTab::GPISettingsTab(QWidget* parent, EditorWindow* editorWindow, IMemAPI* memAPI)
    : QWidget(parent)
    , m_pUi(new Ui_GPISettingsTab)
    , m_pEditorWindow(editorWindow)
    , m_pMemAPI(memAPI)
{
    Ui_GPISettingsTab& ui = *m_pUi;
    ui.setupUi(this);

    // Each list is in row order, so the index into the list is the row number that every slot and
    // item address uses.
    m_inFunctions = {ui.m_pGPIIn1Function,  ui.m_pGPIIn2Function,  ui.m_pGPIIn3Function,  ui.m_pGPIIn4Function,
                     ui.m_pGPIIn5Function,  ui.m_pGPIIn6Function,  ui.m_pGPIIn7Function,  ui.m_pGPIIn8Function,
                     ui.m_pGPIIn9Function,  ui.m_pGPIIn10Function, ui.m_pGPIIn11Function, ui.m_pGPIIn12Function,
                     ui.m_pGPIIn13Function, ui.m_pGPIIn14Function, ui.m_pGPIIn15Function, ui.m_pGPIIn16Function};
    m_inParameters = {ui.m_pGPIIn1Parameter,  ui.m_pGPIIn2Parameter,  ui.m_pGPIIn3Parameter,  ui.m_pGPIIn4Parameter,
                      ui.m_pGPIIn5Parameter,  ui.m_pGPIIn6Parameter,  ui.m_pGPIIn7Parameter,  ui.m_pGPIIn8Parameter,
                      ui.m_pGPIIn9Parameter,  ui.m_pGPIIn10Parameter, ui.m_pGPIIn11Parameter, ui.m_pGPIIn12Parameter,
                      ui.m_pGPIIn13Parameter, ui.m_pGPIIn14Parameter, ui.m_pGPIIn15Parameter, ui.m_pGPIIn16Parameter};
    m_inTriggers = {ui.m_pGPIIn1Trigger,  ui.m_pGPIIn2Trigger,  ui.m_pGPIIn3Trigger,  ui.m_pGPIIn4Trigger,
                    ui.m_pGPIIn5Trigger,  ui.m_pGPIIn6Trigger,  ui.m_pGPIIn7Trigger,  ui.m_pGPIIn8Trigger,
                    ui.m_pGPIIn9Trigger,  ui.m_pGPIIn10Trigger, ui.m_pGPIIn11Trigger, ui.m_pGPIIn12Trigger,
                    ui.m_pGPIIn13Trigger, ui.m_pGPIIn14Trigger, ui.m_pGPIIn15Trigger, ui.m_pGPIIn16Trigger};
    m_outFunctions = {ui.m_pGPIOut1Function, ui.m_pGPIOut2Function, ui.m_pGPIOut3Function, ui.m_pGPIOut4Function,
                      ui.m_pGPIOut5Function, ui.m_pGPIOut6Function, ui.m_pGPIOut7Function, ui.m_pGPIOut8Function,
                      ui.m_pGPIOut9Function, ui.m_pGPIOut10Function};
    m_outParameters = {ui.m_pGPIOut1Parameter, ui.m_pGPIOut2Parameter, ui.m_pGPIOut3Parameter,
                       ui.m_pGPIOut4Parameter, ui.m_pGPIOut5Parameter, ui.m_pGPIOut6Parameter,
                       ui.m_pGPIOut7Parameter, ui.m_pGPIOut8Parameter, ui.m_pGPIOut9Parameter,
                       ui.m_pGPIOut10Parameter};
    m_outBehaviors = {ui.m_pGPIOut1Behavior, ui.m_pGPIOut2Behavior, ui.m_pGPIOut3Behavior, ui.m_pGPIOut4Behavior,
                      ui.m_pGPIOut5Behavior, ui.m_pGPIOut6Behavior, ui.m_pGPIOut7Behavior, ui.m_pGPIOut8Behavior,
                      ui.m_pGPIOut9Behavior, ui.m_pGPIOut10Behavior};

    using Slot = void (GPISettingsTab::*)();
// Expands to the numbered slots name1 … name10 as member pointers in row order, so entry i is
// connected to the pull-down of row i.
#define GPI_ROWS_10(name)                                                                                             \
    &GPISettingsTab::name##1, &GPISettingsTab::name##2, &GPISettingsTab::name##3, &GPISettingsTab::name##4,           \
        &GPISettingsTab::name##5, &GPISettingsTab::name##6, &GPISettingsTab::name##7, &GPISettingsTab::name##8,       \
        &GPISettingsTab::name##9, &GPISettingsTab::name##10
#define GPI_ROWS_16(name)                                                                                             \
    GPI_ROWS_10(name), &GPISettingsTab::name##11, &GPISettingsTab::name##12, &GPISettingsTab::name##13,              \
        &GPISettingsTab::name##14, &GPISettingsTab::name##15, &GPISettingsTab::name##16
    const Slot inFunction[kInputs] = {GPI_ROWS_16(changeGPIOInFunction)};
    const Slot inParameter[kInputs] = {GPI_ROWS_16(changeGPIOInParameter)};
    const Slot inTrigger[kInputs] = {GPI_ROWS_16(changeGPIOInTrigger)};
    const Slot outFunction[kOutputs] = {GPI_ROWS_10(changeGPIOOutFunction)};
    const Slot outParameter[kOutputs] = {GPI_ROWS_10(changeGPIOOutParameter)};
#undef GPI_ROWS_16
#undef GPI_ROWS_10
    // Parameter pull-downs are connected but get no event filter, so they are not part of range
    // selection.
    for (int row = 0; row < kInputs; ++row) {
        connect(m_inFunctions[row], &PushButtonController::valueUpdated, this, inFunction[row]);
        connect(m_inParameters[row], &PushButtonController::valueUpdated, this, inParameter[row]);
        connect(m_inTriggers[row], &PushButtonController::valueUpdated, this, inTrigger[row]);
    }
    for (int row = 0; row < kOutputs; ++row) {
        connect(m_outFunctions[row], &PushButtonController::valueUpdated, this, outFunction[row]);
        connect(m_outParameters[row], &PushButtonController::valueUpdated, this, outParameter[row]);
    }
    // An interruption reported by the main window drops any range being chosen, along with its
    // frame and dimming.
    if (m_pEditorWindow != nullptr)
        connect(m_pEditorWindow, &EditorWindow::interrupted, this, &GPISettingsTab::cancelMultiSelect);

    connect(this, &GPISettingsTab::_updateValue, this, &GPISettingsTab::updateValue, Qt::QueuedConnection);

    // Each row observes its items before its first refresh: a normalising write
    // of that refresh then refreshes the row again, as every later write does,
    // so it never shows lists of the word it has just replaced.
    const QStringList inNames = functionNames(kInFunctionNames);
    // Every function pull-down gets the full list before updateGPIOIn sets its code, so the code
    // is not cut down by a shorter list.
    for (int row = 0; row < kInputs; ++row) {
        m_inFunctions[row]->setTextList(inNames);
        if (m_pMemAPI != nullptr) {
            m_pMemAPI->addObserver(this, SMD_ComProcGpiInFunc, row, 0);
            m_pMemAPI->addObserver(this, SMD_ComProcGpiInTrig, row, 0);
        }
        updateGPIOIn(row);
        // The function and trigger pull-downs of inputs and the function and behaviour pull-downs
        // of outputs form the four columns that range selection handles.
        m_inFunctions[row]->installEventFilter(this);
        m_inTriggers[row]->installEventFilter(this);
    }
    const QStringList outNames = functionNames(kOutFunctionNames);
    for (int row = 0; row < kOutputs; ++row) {
        m_outFunctions[row]->setTextList(outNames);
        if (m_pMemAPI != nullptr)
            m_pMemAPI->addObserver(this, SMD_ComProcGpiOutFunc, row, 0);
        updateGPIOOut(row);
        m_outFunctions[row]->installEventFilter(this);
        m_outBehaviors[row]->installEventFilter(this);
    }
}

GPISettingsTab::~GPISettingsTab()
{
    // First, so no worker thread reaches the page while it is torn down.
    if (m_pMemAPI != nullptr) {
        // Removes exactly the item and row pairs the constructor added.
        for (int row = 0; row < kInputs; ++row) {
            m_pMemAPI->removeObserver(this, SMD_ComProcGpiInFunc, row, 0);
            m_pMemAPI->removeObserver(this, SMD_ComProcGpiInTrig, row, 0);
        }
        for (int row = 0; row < kOutputs; ++row)
            m_pMemAPI->removeObserver(this, SMD_ComProcGpiOutFunc, row, 0);
    }
}

int GPISettingsTab::read(int item, int row) const
{
    // Without an API every item reads as 0, so every row shows as unassigned with its trigger
    // disabled.
    return m_pMemAPI != nullptr ? m_pMemAPI->getValue(item, row, 0) : 0;
}

void GPISettingsTab::write(int item, int row, int value)
{
    if (m_pMemAPI != nullptr)
        m_pMemAPI->setValue(item, row, 0, value);
}

// ---------------------------------------------------------------------------
// Observation and refresh

void GPISettingsTab::updateValue(int address, int addressX, int addressY)
{
    // A notification from a worker thread is queued to the GUI thread and handled there by this
    // same slot.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, addressX, addressY);
        return;
    }
    // The item's X address is the row. Rows out of range are dropped by the refresh functions.
    if (address == SMD_ComProcGpiOutFunc)
        updateGPIOOut(addressX);
    else if (address == SMD_ComProcGpiInTrig || address == SMD_ComProcGpiInFunc)
        updateGPIOIn(addressX);
}

int GPISettingsTab::triggerType(int row) const
{
    if (row < 0 || row >= kInputs)
        return NoTrigger;
    // The type follows the stored function, not the pull-down, so it stays correct while a menu or
    // refresh is in progress.
    const int code = functionCode(read(SMD_ComProcGpiInFunc, row));
    if (code == 0)
        return NoTrigger;
    return isEdgeOnly(code) ? EdgeOnly : LevelOrEdge;
}

void GPISettingsTab::updateGPIOIn(int row)
{
    if (row < 0 || row >= kInputs)
        return;
    PullDownButtonController* function = m_inFunctions[row];
    PullDownButtonController* parameter = m_inParameters[row];
    PullDownButtonController* trigger = m_inTriggers[row];
    const int word = read(SMD_ComProcGpiInFunc, row);
    // The raw stored trigger, 0 to 3 on the full table.
    const int stored = read(SMD_ComProcGpiInTrig, row);
    const int code = functionCode(word);
    const int index = parameterIndex(word);

    // Setting a list before its value lowers the pull-down's maximum first and
    // may clamp the value it holds, firing its change slot; that slot only
    // notes the change while the row is refreshed, so no passing half-shown
    // state reaches the processor.
    m_inRefreshing[row] = true;
    m_inDirty[row] = 0;
    // A code past the function list is clamped by the pull-down and noted as FunctionDirty instead
    // of being written.
    function->setValue(code);
    const QStringList parameters = parameterList(kInParameters, code);
    parameter->setTextList(parameters);
    parameter->setValue(index);
    // A one-entry list ("---") is disabled; the index stays in the word anyway.
    parameter->setEnabled(parameters.size() > 1);
    const int type = triggerType(row);
    const QStringList triggers = triggerList(type);
    // Maps the stored value to a position in the shown list. Under an edge-only function, stored 3
    // shows as 1 ("Off Edge"). Stored 0 would give −2, so it falls back to 0. Under no function,
    // any stored value shows the single "---".
    int shown = type == EdgeOnly ? stored - kOnEdge : stored;
    if (shown < 0 || shown >= triggers.size())
        shown = 0;
    trigger->setTextList(triggers);
    trigger->setValue(shown);
    trigger->setEnabled(triggers.size() > 1);
    m_inRefreshing[row] = false;

    // A clamp that changed what the row shows is written once: a function code
    // beyond the list as its last function, a parameter index beyond its list as
    // the last index. A function without parameters keeps its index.
    int settled = word;
    // A changed function wins over a changed parameter, because a new function resets the index to
    // 0. For example, index 12 under a function with 8 parameters shows as "8" (index 7), so the
    // word is written with index 7.
    if ((m_inDirty[row] & FunctionDirty) != 0 && function->value() != code)
        settled = functionWord(function->value(), 0);
    else if ((m_inDirty[row] & ParameterDirty) != 0 && parameters.size() > 1 && parameter->value() != index)
        settled = functionWord(code, parameter->value());
    m_inDirty[row] = 0;
    if (settled != word)
        write(SMD_ComProcGpiInFunc, row, settled); // refreshes the row again, synchronously
    // A level trigger under an edge-only function becomes "On Edge".
    changeGPIOInTrigger(row);
}

// Works like updateGPIOIn, without a trigger: outputs have no trigger item here, and behaviours
// are written by their own pull-downs.
void GPISettingsTab::updateGPIOOut(int row)
{
    if (row < 0 || row >= kOutputs)
        return;
    PullDownButtonController* function = m_outFunctions[row];
    PullDownButtonController* parameter = m_outParameters[row];
    const int word = read(SMD_ComProcGpiOutFunc, row);
    const int code = functionCode(word);
    const int index = parameterIndex(word);

    m_outRefreshing[row] = true;
    m_outDirty[row] = 0;
    function->setValue(code);
    const QStringList parameters = parameterList(kOutParameters, code);
    parameter->setTextList(parameters);
    parameter->setValue(index);
    parameter->setEnabled(parameters.size() > 1);
    m_outRefreshing[row] = false;

    // Same settling rules as for inputs: a clamped code is written with index 0, and a clamped
    // index is written with the code kept.
    int settled = word;
    if ((m_outDirty[row] & FunctionDirty) != 0 && function->value() != code)
        settled = functionWord(function->value(), 0);
    else if ((m_outDirty[row] & ParameterDirty) != 0 && parameters.size() > 1 && parameter->value() != index)
        settled = functionWord(code, parameter->value());
    m_outDirty[row] = 0;
    if (settled != word)
        write(SMD_ComProcGpiOutFunc, row, settled);
}

// ---------------------------------------------------------------------------
// Change slots: each writes only a difference from the stored word

void GPISettingsTab::changeGPIOInFunction(int row)
{
    if (row < 0 || row >= kInputs)
        return;
    if (m_inRefreshing[row]) {
        m_inDirty[row] |= FunctionDirty;
        return;
    }
    // Choosing the function already stored writes nothing, so its parameter index is kept. Any
    // other choice starts at index 0.
    const int chosen = m_inFunctions[row]->value();
    if (chosen == functionCode(read(SMD_ComProcGpiInFunc, row)))
        return;
    // The refresh that the write causes normalises the trigger.
    write(SMD_ComProcGpiInFunc, row, functionWord(chosen, 0));
}

void GPISettingsTab::changeGPIOInParameter(int row)
{
    if (row < 0 || row >= kInputs)
        return;
    if (m_inRefreshing[row]) {
        m_inDirty[row] |= ParameterDirty;
        return;
    }
    const int chosen = m_inParameters[row]->value();
    const int word = read(SMD_ComProcGpiInFunc, row);
    if (chosen == parameterIndex(word))
        return;
    // Keeps the stored function code and replaces only the index.
    write(SMD_ComProcGpiInFunc, row, functionWord(functionCode(word), chosen));
}

void GPISettingsTab::changeGPIOInTrigger(int row)
{
    // Returns while the row is being refreshed; updateGPIOIn calls this once more afterwards to
    // write any needed correction from what the row then shows.
    if (row < 0 || row >= kInputs || m_inRefreshing[row])
        return;
    const int code = functionCode(read(SMD_ComProcGpiInFunc, row));
    // The trigger of an unassigned input is never written from here.
    if (code == 0)
        return;
    // Converts the shown position back to the full table: under an edge-only function, shown 0 is
    // stored 2 ("On Edge").
    const int chosen = m_inTriggers[row]->value() + (isEdgeOnly(code) ? kOnEdge : 0);
    if (chosen != read(SMD_ComProcGpiInTrig, row))
        write(SMD_ComProcGpiInTrig, row, chosen);
}

void GPISettingsTab::changeGPIOOutFunction(int row)
{
    if (row < 0 || row >= kOutputs)
        return;
    if (m_outRefreshing[row]) {
        m_outDirty[row] |= FunctionDirty;
        return;
    }
    const int chosen = m_outFunctions[row]->value();
    if (chosen == functionCode(read(SMD_ComProcGpiOutFunc, row)))
        return;
    // A new output function also starts at parameter index 0.
    write(SMD_ComProcGpiOutFunc, row, functionWord(chosen, 0));
}

void GPISettingsTab::changeGPIOOutParameter(int row)
{
    if (row < 0 || row >= kOutputs)
        return;
    if (m_outRefreshing[row]) {
        m_outDirty[row] |= ParameterDirty;
        return;
    }
    const int chosen = m_outParameters[row]->value();
    const int word = read(SMD_ComProcGpiOutFunc, row);
    if (chosen == parameterIndex(word))
        return;
    // Keeps the output's stored function code and replaces only the index.
    write(SMD_ComProcGpiOutFunc, row, functionWord(functionCode(word), chosen));
}

// ---------------------------------------------------------------------------
// Range selection

const QList<PullDownButtonController*>* GPISettingsTab::columnList(int column) const
{
    // The parameter columns have no entry here, so a null return means the column is not
    // selectable.
    switch (column) {
    case InFunctionColumn:
        return &m_inFunctions;
    case InTriggerColumn:
        return &m_inTriggers;
    case OutFunctionColumn:
        return &m_outFunctions;
    case OutBehaviorColumn:
        return &m_outBehaviors;
    default:
        return nullptr;
    }
}

// Only watched pull-downs get range handling; returning true keeps the event from them, so a
// right-button drag does not open their own list.
bool GPISettingsTab::eventFilter(QObject* watched, QEvent* event)
{
    auto* pullDown = qobject_cast<PullDownButtonController*>(watched);
    if (pullDown == nullptr)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return rangePress(pullDown, static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
        return rangeMove(pullDown, static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        return rangeRelease(static_cast<QMouseEvent*>(event));
    default:
        return false;
    }
}

bool GPISettingsTab::rangePress(PullDownButtonController* pullDown, QMouseEvent* event)
{
    // A left-button press, or a right press while the left button is held, ends any range and
    // passes the event on unchanged.
    if (event->button() != Qt::RightButton || (event->buttons() & Qt::LeftButton) != 0) {
        // Also when the anchor was disabled since the range began: the press
        // reaches it as the mouse grabber, and nothing may stay selected or dimmed.
        cancelMultiSelect();
        return false;
    }
    // Only a press on an enabled pull-down starts a range.
    if (!pullDown->isEnabled())
        return false;
    // Finds which of the four columns holds the pressed pull-down. The row is its position in that
    // column's list.
    for (int column = InFunctionColumn; column <= OutBehaviorColumn; ++column) {
        const int row = columnList(column)->indexOf(pullDown);
        if (row < 0)
            continue;
        cancelMultiSelect();
        // Takes focus so that keyboard input during the drag goes to the page rather than the
        // pull-down under the cursor.
        setFocus(Qt::OtherFocusReason);
        m_selectColumn = column;
        m_anchorRow = row;
        // No current row yet, so nothing is framed until the drag reaches another row.
        m_currentRow = -1;
        update();
        // In the trigger column, rows of a different trigger type are dimmed because a range can
        // never include them.
        if (column == InTriggerColumn)
            dimOtherTriggerTypes(triggerType(row));
        return true;
    }
    return false;
}

bool GPISettingsTab::rangeMove(PullDownButtonController* pullDown, QMouseEvent* event)
{
    if (m_selectColumn == NoColumn || (event->buttons() & Qt::RightButton) == 0)
        return false;
    // The event position is in the pull-down's coordinates; it is mapped to the page to find the
    // widget under the cursor.
    QWidget* under = childAt(pullDown->mapTo(this, event->pos()));
    // Anything that is not one of this column's pull-downs gives −1. Then no frame is drawn, and
    // releasing there changes nothing.
    const int row = columnList(m_selectColumn)->indexOf(qobject_cast<PullDownButtonController*>(under));
    if (row != m_currentRow) {
        m_currentRow = row;
        update();
    }
    return true;
}

bool GPISettingsTab::rangeRelease(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton || m_selectColumn == NoColumn)
        return false;
    const int column = m_selectColumn;
    const int anchor = m_anchorRow;
    const int current = m_currentRow;
    // A release on the anchor itself, or away from the column, only ends the selection.
    if (anchor >= 0 && current >= 0 && anchor != current)
        applyRange(column, anchor, current);
    endSelection();
    return true;
}

// Applies one menu choice to the rows from anchor to current, whichever comes first on screen.
void GPISettingsTab::applyRange(int column, int anchor, int current)
{
    const QList<PullDownButtonController*>& list = *columnList(column);
    int first = std::min(anchor, current);
    int last = std::max(anchor, current);
    int type = NoTrigger;
    QStringList entries;
    switch (column) {
    case InFunctionColumn:
        entries = functionNames(kInFunctionNames);
        break;
    case InTriggerColumn: {
        // Only rows of the anchor's type take part; the anchor is one of them.
        type = triggerType(anchor);
        int low = anchor;
        int high = anchor;
        for (int row = first; row <= last; ++row) {
            if (triggerType(row) == type) {
                low = std::min(low, row);
                high = std::max(high, row);
            }
        }
        first = low;
        last = high;
        entries = triggerList(type);
        break;
    }
    case OutFunctionColumn:
        entries = functionNames(kOutFunctionNames);
        break;
    default:
        entries = behaviorList();
        break;
    }

    // Guarded, because the menu is a child of the page and could be destroyed while exec runs.
    QPointer<QMenu> menu = new QMenu(this);
    menu->setFont(list[first]->font());
    for (int i = 0; i < entries.size(); ++i)
        menu->addAction(entries.at(i))->setData(i);
    // Opens just below the first row of the range.
    QAction* picked = menu->exec(list[first]->mapToGlobal(QPoint(0, list[first]->height())));
    const int chosen = picked != nullptr && !menu.isNull() ? picked->data().toInt() : -1;
    // Deleting a null pointer does nothing, so this is a no-op when the menu is already gone.
    delete menu.data();
    if (chosen < 0)
        return;
    // Each setValue fires that row's change signal, and the row's change slot decides whether
    // anything is written.
    for (int row = first; row <= last; ++row) {
        // Read again now: the processor may have given a row another function
        // while the menu was open, and the same index would mean another trigger.
        if (column == InTriggerColumn && triggerType(row) != type)
            continue;
        // A changed pull-down runs that row's change slot with its own rules;
        // the behaviour pull-downs write their item themselves.
        list[row]->setValue(chosen);
    }
}

void GPISettingsTab::dimOtherTriggerTypes(int type)
{
    // Rows of the anchor's own type keep their normal palette.
    for (int row = 0; row < kInputs; ++row)
        if (triggerType(row) != type)
            setTriggerColours(m_inTriggers[row], QColor(0, 0, 0), QColor(153, 153, 153));
}

void GPISettingsTab::restoreTriggerPalettes()
{
    // Resets the normal and the disabled colours of every trigger pull-down, not only the rows
    // that were dimmed.
    for (PullDownButtonController* trigger : m_inTriggers) {
        setTriggerColours(trigger, QColor(102, 102, 102), QColor(255, 255, 255));
        setTriggerColours(trigger, QColor(102, 102, 102), QColor(204, 204, 204), QPalette::Disabled);
    }
}

void GPISettingsTab::endSelection()
{
    const bool dimmed = m_selectColumn == InTriggerColumn;
    m_selectColumn = NoColumn;
    m_anchorRow = -1;
    m_currentRow = -1;
    // Only a trigger-column selection dims anything, so other columns skip the palette reset.
    if (dimmed)
        restoreTriggerPalettes();
    // Repaints so that paintEvent, with the selection now cleared, removes the frame.
    update();
}

void GPISettingsTab::cancelMultiSelect()
{
    // Callers such as a press or the window's interruption may arrive with no range active; they
    // then change nothing.
    if (m_selectColumn == NoColumn)
        return;
    endSelection();
}

void GPISettingsTab::paintEvent(QPaintEvent*)
{
    // Draws only once the drag has reached a second row of the same column.
    if (m_selectColumn == NoColumn || m_anchorRow < 0 || m_currentRow < 0 || m_anchorRow == m_currentRow)
        return;
    const int first = std::min(m_anchorRow, m_currentRow);
    const int last = std::max(m_anchorRow, m_currentRow);
    // With a first row at y = 10 and height 15, rows 2 to 4 give a frame from y = 43 that is 50
    // pixels high.
    const QRect g = columnList(m_selectColumn)->first()->geometry();
    QPainter painter(this);
    painter.setPen(QPen(QColor(255, 255, 255), 1));
    painter.setBrush(Qt::NoBrush);
    // In the one-pixel margin around the selected pull-downs.
    painter.drawRect(QRect(g.x() - 1, g.y() + kRowPitch * first - 1, g.width() + 1,
                           kRowPitch * (last - first) + g.height() + 1));
}
