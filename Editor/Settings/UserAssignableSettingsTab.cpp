/*
 * Builds the settings page for 35 user-assignable keys: each key has a colour button, a text
 * label, a function pull-down and a parameter pull-down, and a place panel shows each key's colour
 * and label in rows of five. Each key is read and written through IMemAPI as three colour
 * components, a label string and a function word that packs the function code above its parameter.
 * Observer notices from any thread are passed to the page's thread and redrawn by updateKey.
 * Pull-down changes write a new word through changeFunction and changeParameter, guarded so that
 * updateKey's own setting of the pull-downs writes nothing. A right-button drag across colour
 * buttons or function pull-downs marks a range. The range is outlined on the page and filled on
 * the place panel, and its release opens the colour popup or a function menu for the whole range.
 */
#include "Settings/UserAssignableSettingsTab.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRegExp>
#include <QRegExpValidator>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <string>

#include "Controls/ColorPushButtonController.h"
#include "Controls/MultiLineTextEditController.h"
#include "Controls/PullDownButtonController.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "Settings/UserAssignableColorPopup.h"
#include "ui_UserAssignableSettingsTab.h"

namespace {

// Arrow images for the colour buttons: updateKey shows the white one on dark colours and the black
// one on light ones.
const char* const kWhitePixmapPath = ":/Editor/Images/pulldown_color_white.png";
const char* const kBlackPixmapPath = ":/Editor/Images/pulldown_color_black.png";

// At most 17 characters, each printable ASCII or a line feed.
const char* const kLabelPattern = "^[ !-~\n]{0,17}$";

// By function code.
constexpr int kFunctionCodes = 21;
// Indexed by function code; updateKey shows "---" for a stored code of 21 or more, which has no
// name here.
const char* const kFunctionNames[kFunctionCodes] = {
    "---",
    "Custom Function",
    "Headphone Source",
    "Headphone Source\nSum",
    "Main Monitor\nCH Solo/Mute",
    "Main Monitor\nCH Solo/Mute Mode",
    "Speaker Select",
    "Talkback\nDestination",
    "Cough Mute",
    "Cough Status",
    "Cough Mute\nOverride",
    "RTB Status",
    "Oscillator Source",
    "Headphone Mute",
    "Cue Mute",
    "Studio Speaker Mute",
    "LFE Filter",
    "LFE Trim",
    "Snapshot Recall",
    "Filter Type Change to IIR",
    "Generic Function",
};

// The function menu: entry index -> function code. "Custom Function" is not offered.
constexpr int kMenuEntries = 20;
// Entry 0 is code 0, and every later entry i is code i + 1, since code 1 is skipped.
const int kMenuCodes[kMenuEntries] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};

const QString kNone = QStringLiteral("---");

// Key list: keys 0..17 in the left column, 18..34 in the right, rows 34 apart.
constexpr int kLeftKeys = 18;
// Used both to place the current-key frame and to size the range outline, so both assume the
// form's key rows lie this far apart.
constexpr int kRowPitch = 34;

// Place panel: five places a row, 74 pixels across and 75 down from (5, 30).
constexpr int kPlaceColumns = 5;
// Outer edges of the place panel's field, used by rangeField when a range spans more than one row.
constexpr int kFieldLeft = 4;
constexpr int kFieldRight = 375;

// The left and top edges lie one pixel before the positions selectKey gives the place marker;
// placeLeft(2) is 152 and placeRight(2) is 227.
int placeLeft(int column) { return 4 + 74 * column; }
int placeRight(int column) { return 79 + 74 * column; }
int placeTop(int row) { return 29 + 75 * row; }
int placeBottom(int row) { return 104 + 75 * row; }

// The code sits in the upper 16 bits and the parameter in the lower 16: functionWord(6, 2) is
// 0x00060002, and functionCode and parameterOf give 6 and 2 back.
int functionCode(int word) { return int((quint32(word) >> 16) & 0xFFFFu); }
int parameterOf(int word) { return int(quint32(word) & 0xFFFFu); }
int functionWord(int code, int parameter) { return int((quint32(code) << 16) | quint32(parameter)); }

// The function menu's entry of `code`, or -1 when the menu does not offer it.
int menuIndex(int code)
{
    // Example: code 1 is not in the table, so the result is -1; code 2 gives 1.
    const int* found = std::find(std::begin(kMenuCodes), std::end(kMenuCodes), code);
    return found != std::end(kMenuCodes) ? int(found - std::begin(kMenuCodes)) : -1;
}

QStringList functionMenuTexts()
{
    QStringList texts;
    // The texts come in menu order, so a menu entry index is also a function pull-down's entry
    // index.
    for (int code : kMenuCodes)
        texts << QString::fromLocal8Bit(kFunctionNames[code]);
    return texts;
}

// Captions "1" to count, so stored parameter 0 shows as "1".
QStringList numbers(int count)
{
    QStringList list;
    for (int n = 1; n <= count; ++n)
        list << QString::number(n);
    return list;
}

// The choices of a function's parameter; "---" alone for a function without one.
QStringList parameterChoices(int code)
{
    // Example: Speaker Select (6) offers A to D, so stored parameter 3 shows "D". Codes 0, 1, 3,
    // 5, 13, 16, 17, 19 and any code above 20 fall to the default, and updateKey then disables
    // their single entry.
    switch (code) {
    case 2:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 14:
    case 15:
        return numbers(8);
    case 4:
        return numbers(32);
    case 6:
        return {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    case 12:
        return {QStringLiteral("50"),  QStringLiteral("100"),        QStringLiteral("400"),
                QStringLiteral("1k"),  QStringLiteral("10k"),        QStringLiteral("Pink20-20k"),
                QStringLiteral("Pink500-2k")};
    case 18:
        return numbers(20);
    case 20:
        return numbers(10);
    default:
        return {kNone};
    }
}

// Puts a pull-down on entry `index` of its list. A value left past the list
// by showUnlisted() comes back within it first.
void showEntry(PullDownButtonController* pullDown, int index)
{
    // Sets the maximum back to the last entry before setting the value, so a value pushed past the
    // list is pulled back; with an empty list the maximum equals the minimum.
    pullDown->setMaximumValue(pullDown->minimumValue() + std::max(0, int(pullDown->textList().size()) - 1));
    pullDown->setValue(pullDown->minimumValue() + index);
}

// Shows `caption` on a pull-down for a stored value that none of its entries
// stands for. The value goes one past the list, so its menu checks no entry
// and any entry chosen differs from what it holds.
void showUnlisted(PullDownButtonController* pullDown, const QString& caption)
{
    // Example: a minimum of 0 and four entries put the value at 4.
    const int past = pullDown->minimumValue() + int(pullDown->textList().size());
    pullDown->setMaximumValue(past);
    pullDown->setValue(past);
    pullDown->setText(caption);
}

class RefreshGuard {
public:
    // A counter rather than a flag, so guards may nest and m_refreshing stays above zero until the
    // outermost one ends.
    explicit RefreshGuard(int& counter) : m_counter(counter) { ++m_counter; }
    ~RefreshGuard() { --m_counter; }
    RefreshGuard(const RefreshGuard&) = delete;
    RefreshGuard& operator=(const RefreshGuard&) = delete;

private:
    int& m_counter;
};

} // namespace

// Lists the 35 numbered members of one kind, in key order.
#define UA_KEYS(F)                                                                                                    \
    F(1) F(2) F(3) F(4) F(5) F(6) F(7) F(8) F(9) F(10) F(11) F(12) F(13) F(14) F(15) F(16) F(17) F(18) F(19) F(20)    \
        F(21) F(22) F(23) F(24) F(25) F(26) F(27) F(28) F(29) F(30) F(31) F(32) F(33) F(34) F(35)

// UA_KEYS expands each list in key order, so index key in every list and slot table refers to the
// same key; the form must name its widgets 1 to 35.
UserAssignableSettingsTab::UserAssignableSettingsTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI)
    : QWidget(parent)
    , m_pUi(new Ui_UserAssignableSettingsTab)
    , m_pEditorWindow(window)
    , m_pMemAPI(memAPI)
{
    Ui_UserAssignableSettingsTab& ui = *m_pUi;
    ui.setupUi(this);

    // One validator serves every label editor; parented to the page, it lives as long as the page.
    auto* validator = new QRegExpValidator(QRegExp(QString::fromLatin1(kLabelPattern)), this);
#define UA_LABEL(n) ui.m_pUserAssignable##n##Label->setValidator(validator);
    UA_KEYS(UA_LABEL)
#undef UA_LABEL

#define UA_PLACE(n) ui.m_pUserAssignablePlace##n,
#define UA_PLACE_LABEL(n) ui.m_pUserAssignablePlace##n##Label,
#define UA_ROW(n) ui.m_pUserAssignable##n,
#define UA_COLOR(n) ui.m_pUserAssignable##n##Color,
#define UA_FUNCTION(n) ui.m_pUserAssignable##n##Function,
#define UA_PARAMETER(n) ui.m_pUserAssignable##n##Parameter,
    m_placeList = {UA_KEYS(UA_PLACE)};
    m_placeLabelList = {UA_KEYS(UA_PLACE_LABEL)};
    m_keyList = {UA_KEYS(UA_ROW)};
    m_colorList = {UA_KEYS(UA_COLOR)};
    m_functionList = {UA_KEYS(UA_FUNCTION)};
    m_parameterList = {UA_KEYS(UA_PARAMETER)};
#undef UA_PLACE
#undef UA_PLACE_LABEL
#undef UA_ROW
#undef UA_COLOR
#undef UA_FUNCTION
#undef UA_PARAMETER

    using Slot = void (UserAssignableSettingsTab::*)();
#define UA_OPEN(n) &UserAssignableSettingsTab::openColorPalette##n,
#define UA_CHANGE_FUNCTION(n) &UserAssignableSettingsTab::changeFunction##n,
#define UA_CHANGE_PARAMETER(n) &UserAssignableSettingsTab::changeParameter##n,
    // Static member-pointer tables, one slot per key, because each key's signal is bound to its
    // own numbered slot.
    static const Slot kOpen[kKeys] = {UA_KEYS(UA_OPEN)};
    static const Slot kChangeFunction[kKeys] = {UA_KEYS(UA_CHANGE_FUNCTION)};
    static const Slot kChangeParameter[kKeys] = {UA_KEYS(UA_CHANGE_PARAMETER)};
#undef UA_OPEN
#undef UA_CHANGE_FUNCTION
#undef UA_CHANGE_PARAMETER
    // A colour click opens the popup for that key alone; value changes of the two pull-downs reach
    // the change slots, which ignore them while m_refreshing is raised.
    for (int key = 0; key < kKeys; ++key) {
        connect(m_colorList[key], &QAbstractButton::clicked, this, kOpen[key]);
        connect(m_functionList[key], &PushButtonController::valueUpdated, this, kChangeFunction[key]);
        connect(m_parameterList[key], &PushButtonController::valueUpdated, this, kChangeParameter[key]);
    }

    m_pWhitePixmap.reset(new QPixmap(QString::fromLatin1(kWhitePixmapPath)));
    m_pBlackPixmap.reset(new QPixmap(QString::fromLatin1(kBlackPixmapPath)));

    // Labels come from projects and processors: never read as rich text.
    for (QLabel* label : m_placeLabelList)
        label->setTextFormat(Qt::PlainText);

    // The event filters pass the focus, mouse and leave events of every cell to eventFilter, for
    // the current-key marker and for range selection.
    const QStringList functions = functionMenuTexts();
    for (int key = 0; key < kKeys; ++key) {
        m_placeList[key]->installEventFilter(this);
        m_keyList[key]->installEventFilter(this);
        m_colorList[key]->installEventFilter(this);
        m_functionList[key]->installEventFilter(this);
        m_parameterList[key]->installEventFilter(this);
        m_functionList[key]->setTextList(functions);
        // Each key is drawn from current values before its observers are added, so the page starts
        // filled in.
        updateKey(key);
        if (m_pMemAPI != nullptr) {
            // Three colour components at indexes 0 to 2, then the label and the function word;
            // each change reaches updateValue with the key as addressX.
            m_pMemAPI->addObserver(this, SMD_UserAssignColor, key, 0);
            m_pMemAPI->addObserver(this, SMD_UserAssignColor, key, 1);
            m_pMemAPI->addObserver(this, SMD_UserAssignColor, key, 2);
            m_pMemAPI->addObserver(this, SMD_UserAssignLabel, key, 0);
            m_pMemAPI->addObserver(this, SMD_UserAssignFunction, key, 0);
        }
    }
    // The panel's paint events reach eventFilter, so the range field can be drawn on it.
    ui.m_pUserAssignablePlace->installEventFilter(this);

    // Queued, so a notice from another thread is handled later on the page's thread.
    // colorPaletteClosed is queued too, so the popup is deleted after its hide event has returned
    // rather than inside it.
    connect(this, &UserAssignableSettingsTab::_updateValue, this, &UserAssignableSettingsTab::updateValue,
            Qt::QueuedConnection);
    connect(this, &UserAssignableSettingsTab::colorPaletteClosed, this, &UserAssignableSettingsTab::colorPaletteClose,
            Qt::QueuedConnection);
    if (m_pEditorWindow != nullptr)
        connect(m_pEditorWindow, &EditorWindow::interrupted, this, &UserAssignableSettingsTab::cancelMultiSelect);
}

#undef UA_KEYS

UserAssignableSettingsTab::~UserAssignableSettingsTab()
{
    // First, so no worker thread reaches the page while it is torn down.
    if (m_pMemAPI != nullptr) {
        for (int key = 0; key < kKeys; ++key) {
            m_pMemAPI->removeObserver(this, SMD_UserAssignColor, key, 0);
            m_pMemAPI->removeObserver(this, SMD_UserAssignColor, key, 1);
            m_pMemAPI->removeObserver(this, SMD_UserAssignColor, key, 2);
            m_pMemAPI->removeObserver(this, SMD_UserAssignLabel, key, 0);
            m_pMemAPI->removeObserver(this, SMD_UserAssignFunction, key, 0);
        }
    }
    // The filter comes off before deletion, so the popup's hide neither reaches eventFilter nor
    // queues a close for a page that is going away.
    if (m_pColorPopup != nullptr) {
        m_pColorPopup->removeEventFilter(this);
        delete m_pColorPopup;
        m_pColorPopup = nullptr;
    }
}

int UserAssignableSettingsTab::read(int key) const
{
    // With no API, a key reads as word 0: function "---", parameter 0.
    return m_pMemAPI != nullptr ? m_pMemAPI->getValue(SMD_UserAssignFunction, key, 0) : 0;
}

// ---------------------------------------------------------------------------
// Observation and the key refresh

void UserAssignableSettingsTab::updateValue(int address, int addressX, int addressY)
{
    // Observers may be called on another thread; the notice is re-sent through the queued
    // _updateValue connection, and this method runs again on the page's thread.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, addressX, addressY);
        return;
    }
    // addressX is the key index the observer was registered with; updateKey ignores keys outside 0
    // to 34.
    if (address == SMD_UserAssignFunction || address == SMD_UserAssignLabel || address == SMD_UserAssignColor)
        updateKey(addressX);
}

void UserAssignableSettingsTab::updateKey(int key)
{
    if (key < 0 || key >= kKeys || m_pMemAPI == nullptr)
        return;
    // Setting lists and values fires the pull-downs' change slots; they must
    // not take what a pull-down shows for a choice.
    const RefreshGuard guard(m_refreshing);

    // Components are clamped to 0..255 before building the colour, so a stored 300 paints as 255.
    const int red = m_pMemAPI->getValue(SMD_UserAssignColor, key, 0);
    const int green = m_pMemAPI->getValue(SMD_UserAssignColor, key, 1);
    const int blue = m_pMemAPI->getValue(SMD_UserAssignColor, key, 2);
    const int word = read(key);
    const int code = functionCode(word);
    const int parameter = parameterOf(word);

    const QColor colour(qBound(0, red, 255), qBound(0, green, 255), qBound(0, blue, 255));
    const bool dark = colour.lightness() < 128;
    const QColor text = dark ? QColor(Qt::white) : QColor(Qt::black);

    QWidget* place = m_placeList[key];
    QPalette placePalette = place->palette();
    placePalette.setColor(QPalette::All, QPalette::Window, colour);
    placePalette.setColor(QPalette::All, QPalette::WindowText, text);
    place->setPalette(placePalette);

    // The length is passed explicitly, so the label is converted for its full byte count.
    const std::string label = m_pMemAPI->getString(SMD_UserAssignLabel, key, 0);
    m_placeLabelList[key]->setText(QString::fromLocal8Bit(label.data(), int(label.size())));

    ColorPushButtonController* button = m_colorList[key];
    QPalette buttonPalette = button->palette();
    buttonPalette.setColor(QPalette::All, QPalette::Button, colour);
    buttonPalette.setColor(QPalette::All, QPalette::Highlight, colour.lighter(140));
    button->setPalette(buttonPalette);
    button->setPixmaps(dark ? *m_pWhitePixmap : *m_pBlackPixmap);

    PullDownButtonController* function = m_functionList[key];
    // Example: stored code 1 (Custom Function) has no menu entry, so the pull-down shows that name
    // past its list; a code of 21 or more shows "---".
    const int index = menuIndex(code);
    if (index >= 0)
        showEntry(function, index);
    else
        showUnlisted(function, code < kFunctionCodes ? QString::fromLocal8Bit(kFunctionNames[code]) : kNone);

    PullDownButtonController* choice = m_parameterList[key];
    const QStringList choices = parameterChoices(code);
    // The parameter list is replaced on every refresh, because it depends on the function code.
    choice->setTextList(choices);
    // parameter is 0..65535 from the word's low half; one at or beyond the choice count, such as 5
    // for Speaker Select, shows "---" past the list.
    if (parameter < choices.size())
        choice->setValue(choice->minimumValue() + parameter);
    else
        showUnlisted(choice, kNone);
    // Only functions with more than one choice can be edited; a lone "---" leaves the pull-down
    // disabled.
    choice->setEnabled(choices.size() > 1);
}

// ---------------------------------------------------------------------------
// Choices: each writes the key's word once, and only when it differs

void UserAssignableSettingsTab::changeFunction(int key)
{
    if (key < 0 || key >= kKeys || m_refreshing > 0 || m_pMemAPI == nullptr)
        return;
    // The entry index maps back to a code through kMenuCodes; a value past the list, left by
    // showUnlisted, gives index 20 and is ignored.
    const int storedCode = functionCode(read(key));
    const int index = m_functionList[key]->value() - m_functionList[key]->minimumValue();
    if (index < 0 || index >= kMenuEntries)
        return;
    const int code = kMenuCodes[index];
    // Nothing is written when the chosen function is already stored, so choosing it again keeps
    // its parameter.
    if (code == storedCode)
        return;
    // A new function starts on its first parameter; the refresh that the
    // write runs gives the key its new parameter choices.
    m_pMemAPI->setValue(SMD_UserAssignFunction, key, 0, functionWord(code, 0));
}

void UserAssignableSettingsTab::changeParameter(int key)
{
    if (key < 0 || key >= kKeys || m_refreshing > 0 || m_pMemAPI == nullptr)
        return;
    PullDownButtonController* choice = m_parameterList[key];
    const int chosen = choice->value() - choice->minimumValue();
    // Past the list: a stored parameter the choices cannot show.
    if (chosen < 0 || chosen >= choice->textList().size())
        return;
    // The function code is kept and only the low half changes: word 0x00060001 with "D" chosen
    // writes 0x00060003.
    const int word = read(key);
    if (chosen == parameterOf(word))
        return;
    m_pMemAPI->setValue(SMD_UserAssignFunction, key, 0, functionWord(functionCode(word), chosen));
}

// ---------------------------------------------------------------------------
// The colour popup

void UserAssignableSettingsTab::openColorPalette(int first, int last)
{
    // A last of -1 asks for the single key first.
    if (last == -1)
        last = first;
    // A reversed range, or one reaching outside 0 to 34, opens nothing.
    if (first < 0 || last >= kKeys || first > last)
        return;
    if (m_pColorPopup != nullptr) {
        // Forgotten before it hides, so that its hide queues no close, and a
        // close it queued already finds the new one shown and leaves it.
        UserAssignableColorPopup* old = m_pColorPopup;
        m_pColorPopup = nullptr;
        old->removeEventFilter(this);
        old->close();
        old->deleteLater();
    }

    auto* popup = new UserAssignableColorPopup(this, m_pMemAPI, first, last);
    // The main window's font installation never reached this new window.
    EditorWindow::installFonts(popup);

    // The popup opens under the first key's colour button and is pushed inside the screen found at
    // that point or, when none is found, the button's screen.
    ColorPushButtonController* button = m_colorList[first];
    QPoint at = button->mapToGlobal(QPoint(0, button->height()));
    QScreen* screen = QGuiApplication::screenAt(at);
    if (screen == nullptr)
        screen = button->screen();
    if (screen != nullptr) {
        const QRect area = screen->geometry();
        const QSize size = popup->size();
        // Example: on a screen 1920 wide starting at 0, a 300-wide popup asked for x 1800 moves to
        // 1620, so its right edge meets the screen's.
        if (at.x() < area.left())
            at.setX(area.left());
        else if (at.x() >= area.left() + area.width() - size.width())
            at.setX(area.left() + area.width() - size.width());
        if (at.y() < area.top())
            at.setY(area.top());
        else if (at.y() >= area.top() + area.height() - size.height())
            at.setY(area.top() + area.height() - size.height());
    }
    popup->move(at);
    popup->show();
    popup->raise();
    popup->activateWindow();
    // From here on, a hide of this popup reaches eventFilter and queues colorPaletteClose.
    m_pColorPopup = popup;
    popup->installEventFilter(this);
}

void UserAssignableSettingsTab::colorPaletteClose()
{
    // A close queued by a popup that has since been replaced finds the new
    // one still shown.
    if (m_pColorPopup == nullptr || m_pColorPopup->isVisible())
        return;
    UserAssignableColorPopup* popup = m_pColorPopup;
    m_pColorPopup = nullptr;
    // Deleted directly: this runs from the queue, after the popup's hide event has finished.
    delete popup;
    // Ends the range that rangeRelease kept on show while the popup was open.
    if (m_multiSelectMode != NoSelect)
        endMultiSelect();
}

// ---------------------------------------------------------------------------
// The current-key marker

void UserAssignableSettingsTab::selectKey(int key)
{
    if (key < 0 || key >= kKeys)
        return;
    Ui_UserAssignableSettingsTab& ui = *m_pUi;
    const bool left = key < kLeftKeys;
    // The frames use fixed pixel columns for the left and right lists. Example: key 20 is the
    // right column's third row, so y is 68, the top frame goes to (940, 101) and the place marker
    // to (5, 330).
    const int x = left ? 585 : 940;
    const int right = left ? 915 : 1270;
    const int y = kRowPitch * (left ? key : key - kLeftKeys);
    ui.m_pSelectFrameTop->move(x, 33 + y);
    ui.m_pSelectFrameLeft->move(x, 35 + y);
    ui.m_pSelectFrameRight->move(right, 35 + y);
    ui.m_pSelectFrameBottom->move(x, 68 + y);
    ui.m_pSelectPlace->move(5 + 74 * (key % kPlaceColumns), 30 + 75 * (key / kPlaceColumns));
}

// ---------------------------------------------------------------------------
// Events

bool UserAssignableSettingsTab::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Hide:
        // Emits rather than deletes, because the popup is still inside its own hide event.
        if (m_pColorPopup != nullptr && watched == m_pColorPopup)
            emit colorPaletteClosed();
        return false;
    case QEvent::Paint:
        // Over the panel's background, under its places.
        if (watched == m_pUi->m_pUserAssignablePlace && rangeShown())
            paintRangeField();
        return false;
    case QEvent::FocusIn:
        // Focus on a place or a key row moves the current-key marker to that key.
        if (auto* widget = qobject_cast<QWidget*>(watched)) {
            int key = m_placeList.indexOf(widget);
            if (key < 0)
                key = m_keyList.indexOf(widget);
            if (key >= 0)
                selectKey(key);
        }
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::Leave:
        break;
    default:
        return false;
    }

    // A pull-down is a ColorPushButtonController too.
    auto* control = qobject_cast<ColorPushButtonController*>(watched);
    // Disabled controls, such as a parameter pull-down with a single choice, take no part in range
    // selection.
    if (control == nullptr || !control->isEnabled())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A true result consumes the event, so the control never sees the right-button press, drag
        // or release.
        return rangePress(watched, static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
        return rangeMove(watched, static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        return rangeRelease(static_cast<QMouseEvent*>(event));
    default:
        // Leave. During a drag the pressed control keeps the mouse and hears
        // of leaving only after the release; the popup a release opened keeps
        // its range.
        if (m_multiSelectMode != NoSelect && QApplication::activePopupWidget() == nullptr)
            endMultiSelect();
        return false;
    }
}

// ---------------------------------------------------------------------------
// Range selection

bool UserAssignableSettingsTab::rangeShown() const
{
    // A range needs a start and a different end: a right click released on its own key, or a drag
    // ending off every cell so the end is -1, shows nothing.
    return m_multiSelectMode != NoSelect && m_multiSelectStart >= 0 && m_multiSelectEnd >= 0
           && m_multiSelectStart != m_multiSelectEnd;
}

bool UserAssignableSettingsTab::rangePress(QObject* watched, QMouseEvent* event)
{
    // Only a right press with the left button up starts a range; any other press cancels one in
    // progress and still reaches the control.
    if (event->button() != Qt::RightButton || (event->buttons() & Qt::LeftButton) != 0) {
        // Ended before the control reacts to its click.
        cancelMultiSelect();
        return false;
    }
    setFocus(Qt::OtherFocusReason);
    int mode = ColorSelect;
    // The pressed cell picks the mode: a colour button starts a colour range, a function pull-down
    // a function range.
    int key = m_colorList.indexOf(qobject_cast<ColorPushButtonController*>(watched));
    if (key < 0) {
        mode = FunctionSelect;
        key = m_functionList.indexOf(qobject_cast<PullDownButtonController*>(watched));
    }
    if (key < 0)
        return false; // a Parameter pull-down starts nothing
    m_multiSelectMode = mode;
    m_multiSelectStart = key;
    // With no end yet, rangeShown stays false until the pointer moves onto another cell.
    m_multiSelectEnd = -1;
    m_pUi->m_pUserAssignablePlace->update();
    update();
    Ui_UserAssignableSettingsTab& ui = *m_pUi;
    // The current-key markers hide while a range is being chosen; endMultiSelect shows them again.
    for (QWidget* marker : {ui.m_pSelectPlace, ui.m_pSelectFrameTop, ui.m_pSelectFrameLeft, ui.m_pSelectFrameRight,
                            ui.m_pSelectFrameBottom})
        marker->hide();
    return true;
}

bool UserAssignableSettingsTab::rangeMove(QObject* watched, QMouseEvent* event)
{
    if ((event->buttons() & Qt::RightButton) == 0 || m_multiSelectMode == NoSelect)
        return false;
    // The pressed control keeps the mouse: look for the cell under the pointer.
    QWidget* under = childAt(static_cast<QWidget*>(watched)->mapTo(this, event->pos()));
    // Only cells of the mode's kind count: over anything else end is -1, and the outline
    // disappears until the pointer reaches one.
    const int end = m_multiSelectMode == ColorSelect
                        ? m_colorList.indexOf(qobject_cast<ColorPushButtonController*>(under))
                        : m_functionList.indexOf(qobject_cast<PullDownButtonController*>(under));
    // Repaints only when the end changes, both the panel for the field and the page for the
    // outline.
    if (end != m_multiSelectEnd) {
        m_multiSelectEnd = end;
        m_pUi->m_pUserAssignablePlace->update();
        update();
    }
    return true;
}

bool UserAssignableSettingsTab::rangeRelease(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton || m_multiSelectMode == NoSelect)
        return false;
    const bool shown = rangeShown();
    // The range is put in order, so a drag upward from key 9 to key 4 gives lo 4 and hi 9.
    const int lo = std::min(m_multiSelectStart, m_multiSelectEnd);
    const int hi = std::max(m_multiSelectStart, m_multiSelectEnd);
    if (m_multiSelectMode == ColorSelect) {
        if (shown) {
            openColorPalette(lo, hi);
            // The range stays on show while the popup is open; its close ends it.
            if (m_pColorPopup != nullptr)
                return true;
        }
        endMultiSelect();
        return true;
    }
    if (shown) {
        // The menu runs its own event loop; if the page is deleted meanwhile, nothing more is
        // touched.
        const QPointer<UserAssignableSettingsTab> self(this);
        runFunctionMenu(lo, hi);
        if (self.isNull())
            return true;
    }
    endMultiSelect();
    return true;
}

void UserAssignableSettingsTab::runFunctionMenu(int lo, int hi)
{
    // The menu opens under the range's first function pull-down, in that pull-down's font.
    PullDownButtonController* anchor = m_functionList[lo];
    const QPointer<QMenu> menu = new QMenu(this);
    menu->setFont(anchor->font());
    const QStringList texts = functionMenuTexts();
    for (int i = 0; i < texts.size(); ++i)
        menu->addAction(texts.at(i))->setData(i);
    const QPointer<UserAssignableSettingsTab> self(this);
    // exec blocks in a nested event loop until an entry is picked or the menu closes.
    QAction* picked = menu->exec(anchor->mapToGlobal(QPoint(0, anchor->height())));
    if (self.isNull())
        return;
    // A menu that the window closed, or that went with its parent, chose nothing.
    const int chosen = picked != nullptr && !menu.isNull() ? picked->data().toInt() : -1;
    // Deleting a null pointer does nothing, so this also holds when the menu is already gone.
    delete menu.data();
    if (chosen < 0)
        return;
    // Each pull-down that changes writes its own key through its change slot;
    // one already on the function writes nothing and keeps its parameter.
    for (int key = lo; key <= hi; ++key)
        m_functionList[key]->setValue(m_functionList[key]->minimumValue() + chosen);
}

void UserAssignableSettingsTab::endMultiSelect()
{
    // Clears the range and repaints the page and panel so the outline and field disappear; the
    // markers return.
    m_multiSelectMode = NoSelect;
    m_multiSelectStart = -1;
    m_multiSelectEnd = -1;
    m_pUi->m_pUserAssignablePlace->update();
    update();
    Ui_UserAssignableSettingsTab& ui = *m_pUi;
    for (QWidget* marker : {ui.m_pSelectPlace, ui.m_pSelectFrameTop, ui.m_pSelectFrameLeft, ui.m_pSelectFrameRight,
                            ui.m_pSelectFrameBottom})
        marker->show();
}

void UserAssignableSettingsTab::cancelMultiSelect()
{
    if (m_multiSelectMode != NoSelect)
        endMultiSelect();
}

QVector<QRect> UserAssignableSettingsTab::rangeOutline() const
{
    QVector<QRect> rects;
    if (!rangeShown())
        return rects;
    const int lo = std::min(m_multiSelectStart, m_multiSelectEnd);
    const int hi = std::max(m_multiSelectStart, m_multiSelectEnd);
    auto cell = [this](int key) -> QWidget* {
        if (m_multiSelectMode == ColorSelect)
            return m_colorList[key];
        return m_functionList[key];
    };
    // From the column's first cell: the rows lie 34 pixels apart.
    if (lo < kLeftKeys) {
        // Rows are found from the first cell of each column. Example: lo 3 and hi 20 give a left
        // rectangle over keys 3 to 17, starting 102 pixels below the first cell, and a right one
        // over keys 18 to 20.
        const QWidget* first = cell(0);
        const QPoint at = first->mapTo(this, QPoint(0, 0));
        const int last = std::min(hi, kLeftKeys - 1);
        // Grown by one pixel at the top left so the drawn outline surrounds the cells.
        rects.append(QRect(at.x() - 1, at.y() + kRowPitch * lo - 1, first->width() + 1,
                           first->height() + kRowPitch * (last - lo) + 1));
    }
    if (hi >= kLeftKeys) {
        const QWidget* first = cell(kLeftKeys);
        const QPoint at = first->mapTo(this, QPoint(0, 0));
        const int from = std::max(lo, kLeftKeys);
        rects.append(QRect(at.x() - 1, at.y() + kRowPitch * (from - kLeftKeys) - 1, first->width() + 1,
                           first->height() + kRowPitch * (hi - from) + 1));
    }
    return rects;
}

QPolygon UserAssignableSettingsTab::rangeField(int lo, int hi)
{
    QPolygon polygon;
    if (lo < 0 || hi >= kKeys || lo > hi)
        return polygon;
    // Example: lo 3 and hi 12 give columns 3 and 2 on rows 0 and 2. The field runs from (226, 29)
    // to the right edge, down to row 2's top, in to (227, 179), down to 254, across to the left
    // edge, up to 104 and back in to the start.
    const int c1 = lo % kPlaceColumns;
    const int r1 = lo / kPlaceColumns;
    const int c2 = hi % kPlaceColumns;
    const int r2 = hi / kPlaceColumns;
    const QPoint start(placeLeft(c1), placeTop(r1));
    // Within one row, the field is a plain rectangle from column c1 to column c2.
    if (r1 == r2) {
        polygon << start << QPoint(placeRight(c2), placeTop(r1)) << QPoint(placeRight(c2), placeBottom(r1))
                << QPoint(placeLeft(c1), placeBottom(r1)) << start;
        return polygon;
    }
    polygon << start << QPoint(kFieldRight, placeTop(r1));
    // A range ending in the last column has no notch at the bottom right, and one starting in the
    // first column has none at the top left.
    if (c2 < kPlaceColumns - 1)
        polygon << QPoint(kFieldRight, placeTop(r2)) << QPoint(placeRight(c2), placeTop(r2));
    polygon << QPoint(placeRight(c2), placeBottom(r2)) << QPoint(kFieldLeft, placeBottom(r2));
    if (c1 > 0)
        polygon << QPoint(kFieldLeft, placeBottom(r1)) << QPoint(placeLeft(c1), placeBottom(r1));
    polygon << start;
    return polygon;
}

void UserAssignableSettingsTab::paintRangeField()
{
    const QPolygon field =
        rangeField(std::min(m_multiSelectStart, m_multiSelectEnd), std::max(m_multiSelectStart, m_multiSelectEnd));
    QPainter painter(m_pUi->m_pUserAssignablePlace);
    painter.setPen(QPen(QColor(Qt::white), 1));
    painter.setBrush(QColor(Qt::darkGray));
    painter.drawPolygon(field, Qt::OddEvenFill);
}

void UserAssignableSettingsTab::paintEvent(QPaintEvent*)
{
    // Draws the outline round the chosen cells on the page itself, one rectangle for each column
    // the range touches.
    const QVector<QRect> outline = rangeOutline();
    if (outline.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(QPen(QColor(Qt::white), 1));
    painter.setBrush(Qt::NoBrush);
    for (const QRect& rect : outline)
        painter.drawRect(rect);
}
