/*
 * Keeps the 35 user-assign keys matched to the parameter memory: each key's text, colour,
 * visibility, enabled state, latching and frame follow from its function word and from the
 * parameters that decide whether that function applies now. The constructor collects the buttons,
 * registers for every address updateKey() reads and for the scene snapshot list, and connects
 * queued signals so notifications from other threads are handled again on the widget's thread. The
 * key rule lives only in updateKey(); keyPalette() and darkPalette() build its two looks. The
 * destructor unregisters in the reverse order.
 */
#include "Views/CustomSection.h"

#include <QThread>

#include <cstdint>
#include <string>

#include "Controls/ColorPushButtonController.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/SceneManager.h"
#include "ui_CustomSection.h"

namespace {

// A function word holds the function in its upper 16 bits and the parameter in its lower 16:
// 0x00050003 gives function 5, parameter 3. The unsigned cast keeps a negative word from
// sign-extending, so -1 gives function 65535.
int functionOf(int word)
{
    return int(uint32_t(word) >> 16);
}

int parameterOf(int word)
{
    return int(uint32_t(word) & 0xffffu);
}

// The shade of a key whose function does not apply.
const QColor kDarkKey(0x32, 0x3c, 0x44);
// Lighter by factor 40 scales the HSV value to 40 %.
constexpr int kDarken = 40;

} // namespace

CustomSection::CustomSection(QWidget* parent, EditorWindow* window, IMemAPI* memAPI)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::CustomSection>())
    , m_window(window)
    , m_memAPI(memAPI)
{
    m_ui->setupUi(this);
    m_keys = {m_ui->m_pUserAssign1Button,  m_ui->m_pUserAssign2Button,  m_ui->m_pUserAssign3Button,
              m_ui->m_pUserAssign4Button,  m_ui->m_pUserAssign5Button,  m_ui->m_pUserAssign6Button,
              m_ui->m_pUserAssign7Button,  m_ui->m_pUserAssign8Button,  m_ui->m_pUserAssign9Button,
              m_ui->m_pUserAssign10Button, m_ui->m_pUserAssign11Button, m_ui->m_pUserAssign12Button,
              m_ui->m_pUserAssign13Button, m_ui->m_pUserAssign14Button, m_ui->m_pUserAssign15Button,
              m_ui->m_pUserAssign16Button, m_ui->m_pUserAssign17Button, m_ui->m_pUserAssign18Button,
              m_ui->m_pUserAssign19Button, m_ui->m_pUserAssign20Button, m_ui->m_pUserAssign21Button,
              m_ui->m_pUserAssign22Button, m_ui->m_pUserAssign23Button, m_ui->m_pUserAssign24Button,
              m_ui->m_pUserAssign25Button, m_ui->m_pUserAssign26Button, m_ui->m_pUserAssign27Button,
              m_ui->m_pUserAssign28Button, m_ui->m_pUserAssign29Button, m_ui->m_pUserAssign30Button,
              m_ui->m_pUserAssign31Button, m_ui->m_pUserAssign32Button, m_ui->m_pUserAssign33Button,
              m_ui->m_pUserAssign34Button, m_ui->m_pUserAssign35Button};
    observe(true);
    observeSnapshotList(true);
    connect(this, &CustomSection::_onUpdateList, this, &CustomSection::onUpdateList, Qt::QueuedConnection);
    connect(this, &CustomSection::_updateValue, this, &CustomSection::updateValue, Qt::QueuedConnection);
}

CustomSection::~CustomSection()
{
    observeSnapshotList(false);
    observe(false);
}

ColorPushButtonController* CustomSection::keyButton(int key) const
{
    // An index outside the list gives null, which updateKey() ignores.
    return key >= 0 && key < m_keys.size() ? m_keys.at(key) : nullptr;
}

void CustomSection::observe(bool add)
{
    // value() then reads 0 for every address, and no label is read.
    if (m_memAPI == nullptr) {
        // Unbound keys still get their look.
        if (add)
            for (int k = 0; k < kKeyCount; ++k)
                updateKey(k);
        return;
    }
    // One lambda for both directions, so adding and removing walk the same address list; Y
    // defaults to 0.
    auto reg = [this, add](int address, int x, int y = 0) {
        if (add)
            m_memAPI->addObserver(this, address, x, y);
        else
            m_memAPI->removeObserver(this, address, x, y);
    };
    for (int k = 0; k < kKeyCount; ++k) {
        // Each key is drawn from the current values before its notifications are registered.
        if (add)
            updateKey(k);
        // The three colour components, red, green and blue, sit at Y 0, 1 and 2.
        reg(SMD_UserAssignColor, k, 0);
        reg(SMD_UserAssignColor, k, 1);
        reg(SMD_UserAssignColor, k, 2);
        reg(SMD_UserAssignLabel, k);
        reg(SMD_UserAssignFunction, k);
    }
    // These addresses are the ones the key rule reads: the rate for channelLimit(), the monitor
    // and speaker formats, the cue and auto-cut states, the 32 matrix input types, and the GPI
    // assignments.
    reg(SMD_DevFsInfo, 0);
    for (int x = 0; x < 8; ++x)
        reg(SMD_MonMtrxMainMonSourceFormat, x);
    reg(SMD_MonMtrxMainMonOutFormat, 0);
    for (int x = 0; x < 8; ++x) {
        reg(SMD_MonMtrxCueOutFormat, x);
        reg(SMD_MonMtrxHpCueSourceSel, x);
    }
    for (int x = 0; x < 8; ++x) {
        reg(SMD_MonMtrxSlsOutFormat, x);
        reg(SMD_ComProcSlsAutoCut, x);
    }
    for (int x = 0; x < 4; ++x)
        reg(SMD_SpProcFormat, x);
    for (int x = 0; x < 32; ++x)
        reg(SMD_SpProcMtrxInType, x);
    for (int x = 0; x < kGpiInputs; ++x) {
        reg(SMD_ComProcGpiInFunc, x);
        reg(SMD_ComProcGpiInTrig, x);
    }
    for (int x = 0; x < kGpiOutputs; ++x) {
        reg(SMD_ComProcGpiOutFunc, x);
        reg(SMD_ComProcGpiOutBehave, x);
    }
}

void CustomSection::observeSnapshotList(bool add)
{
    // The scene library keeps list observers for whichever scene is current,
    // so one registration follows recalls and loads.
    auto* api = dynamic_cast<RDQ4MemAPI*>(m_memAPI);
    SceneManager* scenes = api != nullptr ? api->getSceneManager() : nullptr;
    if (scenes == nullptr)
        return;
    // Removal is skipped unless an earlier add reported success.
    if (!add && !m_listObserved)
        return;
    // A fresh manager object for each call, released at the end of this function.
    std::unique_ptr<ISnapshotManager> list = scenes->snapshotManager();
    if (list == nullptr)
        return;
    if (add)
        m_listObserved = list->addSnapshotListObserver(this);
    else
        list->removeSnapshotListObserver(this);
}

// ---------------------------------------------------------------------------
// Notifications

void CustomSection::updateValue(int address, int addressX, int addressY)
{
    Q_UNUSED(addressY);
    // Re-queued to the widget's thread before any button is touched.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, addressX, addressY, QPrivateSignal());
        return;
    }
    switch (address) {
    case SMD_UserAssignFunction:
    case SMD_UserAssignLabel:
    case SMD_UserAssignColor:
        // Key-specific addresses carry the key index in X, so one key is redrawn.
        updateKey(addressX);
        break;
    case SMD_MonMtrxMainMonSourceFormat:
    case SMD_MonMtrxMainMonOutFormat:
    case SMD_MonMtrxCueOutFormat:
    case SMD_MonMtrxSlsOutFormat:
    case SMD_MonMtrxHpCueSourceSel:
    case SMD_ComProcSlsAutoCut:
    case SMD_ComProcGpiOutFunc:
    case SMD_ComProcGpiOutBehave:
    case SMD_ComProcGpiInTrig:
    case SMD_ComProcGpiInFunc:
    case SMD_SpProcFormat:
    case SMD_SpProcMtrxInType:
    case SMD_DevFsInfo:
        // These conditions can change any key's function check (the rate, for example, moves the
        // channel limit of every cough key), so all keys are redrawn.
        for (int k = 0; k < kKeyCount; ++k)
            updateKey(k);
        break;
    default:
        break;
    }
}

void CustomSection::onUpdateList()
{
    if (QThread::currentThread() != thread()) {
        emit _onUpdateList(QPrivateSignal());
        return;
    }
    // Only snapshot-recall keys depend on the list.
    for (int k = 0; k < kKeyCount; ++k)
        if (functionOf(value(SMD_UserAssignFunction, k)) == kSnapshotRecall)
            updateKey(k);
}

void CustomSection::setTalkbackButtonBehavior(int behavior)
{
    // The behaviour decides whether talkback keys latch, so all keys are redrawn.
    m_talkbackButtonBehavior = behavior;
    for (int k = 0; k < kKeyCount; ++k)
        updateKey(k);
}

// ---------------------------------------------------------------------------
// Reads

int CustomSection::value(int address, int x, int y) const
{
    // Without an API every read gives 0.
    return m_memAPI != nullptr ? m_memAPI->getValue(address, x, y) : 0;
}

bool CustomSection::gpiHolds(int function, int parameter) const
{
    for (int x = 0; x < kGpiInputs; ++x) {
        const int word = value(SMD_ComProcGpiInFunc, x);
        if (functionOf(word) != function || parameterOf(word) != parameter)
            continue;
        const int trigger = value(SMD_ComProcGpiInTrig, x);
        // A GPI input with the same function and parameter and trigger 0 or 1 holds the key; any
        // other trigger leaves it free.
        if (trigger == 0 || trigger == 1)
            return true;
    }
    return false;
}

int CustomSection::channelLimit() const
{
    const int rate = value(SMD_DevFsInfo, 0);
    // Rate indices 0 to 3 allow 8 channels; any other value, negative ones included, allows 4. At
    // index 4, a cough key with parameter 5 is uncoloured.
    return rate >= 0 && rate <= 3 ? 8 : 4;
}

int CustomSection::speakerMatrixLfeInputs() const
{
    int count = 0;
    // With two inputs of type 2, LFE keys with parameter 0 and 1 apply.
    for (int x = 0; x < 32; ++x)
        if (value(SMD_SpProcMtrxInType, x) == 2)
            ++count;
    return count;
}

bool CustomSection::snapshotExists(int position) const
{
    auto* api = dynamic_cast<RDQ4MemAPI*>(m_memAPI);
    SceneManager* scenes = api != nullptr ? api->getSceneManager() : nullptr;
    if (scenes == nullptr)
        return false;
    std::unique_ptr<ISnapshotManager> list = scenes->snapshotManager();
    // Null outputs make the call only answer whether the position holds a snapshot.
    return list != nullptr && list->getSnapshotInfo(position, nullptr, nullptr);
}

bool CustomSection::genericFunctionLatches(int parameter) const
{
    for (int x = 0; x < kGpiOutputs; ++x) {
        const int word = value(SMD_ComProcGpiOutFunc, x);
        // The first output assigned this generic parameter decides: it latches unless its
        // behaviour is pulse. No such output gives a momentary key.
        if (functionOf(word) == kGpiOutGenericFunction && parameterOf(word) == parameter)
            return value(SMD_ComProcGpiOutBehave, x) != kGpiOutPulse;
    }
    return false;
}

// ---------------------------------------------------------------------------
// The key rule

QPalette CustomSection::keyPalette(const QPalette& base, const QColor& colour, bool plain)
{
    QPalette palette = base;
    // Rebuilt from RGB alone, dropping any alpha.
    const QColor c(colour.red(), colour.green(), colour.blue());
    // HSL lightness is (max + min) / 2: red (200,0,0) gives 100, so dark with white text.
    const bool dark = c.lightness() < 128;
    const QColor text = dark ? QColor(Qt::white) : QColor(Qt::black);
    const QColor disabledText = dark ? QColor(Qt::lightGray) : QColor(Qt::darkGray);
    // The unchecked roles are darkened to 40 % of the HSV value, red 200 becoming 80; the
    // Highlight roles keep the full colour.
    auto unlit = [plain](const QColor& shade) { return plain ? shade : shade.lighter(kDarken); };
    palette.setColor(QPalette::Button, unlit(c));
    palette.setColor(QPalette::ButtonText, unlit(text));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, unlit(disabledText));
    palette.setColor(QPalette::Highlight, c);
    palette.setColor(QPalette::HighlightedText, text);
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, disabledText);
    return palette;
}

QPalette CustomSection::darkPalette(const QPalette& base)
{
    QPalette palette = base;
    // The same shade for both roles, so a dark key looks alike checked or not.
    palette.setColor(QPalette::Button, kDarkKey);
    palette.setColor(QPalette::Highlight, kDarkKey);
    palette.setColor(QPalette::ButtonText, QColor(Qt::black));
    palette.setColor(QPalette::HighlightedText, QColor(Qt::black));
    return palette;
}

void CustomSection::updateKey(int key)
{
    ColorPushButtonController* button = keyButton(key);
    if (button == nullptr)
        return;
    // Without an API the button keeps whatever text it has.
    if (m_memAPI != nullptr)
        button->setText(QString::fromLocal8Bit(m_memAPI->getString(SMD_UserAssignLabel, key, 0).c_str()));

    const int word = value(SMD_UserAssignFunction, key);
    const int f = functionOf(word);
    const int p = parameterOf(word);
    // Read once here; only the cough and status cases use it.
    const int n = channelLimit();

    // Defaults: shown and latching, but uncoloured and disabled until a case says otherwise.
    bool shown = true;
    bool checkable = true;
    bool coloured = false;
    bool enabled = false;
    bool plain = false;
    switch (f) {
    case kHeadphoneSource:
        coloured = enabled = value(SMD_MonMtrxMainMonSourceFormat, p) > 0;
        break;
    case kHeadphoneSourceSum: {
        bool anyCue = false;
        for (int x = 0; x < 8; ++x)
            anyCue = anyCue || value(SMD_MonMtrxHpCueSourceSel, x) != 0;
        coloured = enabled = !anyCue;
        break;
    }
    case kChannelSoloMute:
        coloured = enabled = p < value(SMD_MonMtrxMainMonOutFormat, 0);
        break;
    case kChannelSoloMuteMode:
    case kOscillatorSource:
    case kHeadphoneMute:
    case kFilterTypeIir:
        coloured = enabled = true;
        break;
    case kSpeakerSelect:
        coloured = enabled = value(SMD_SpProcFormat, p) > 0;
        break;
    case kTalkbackDestination:
        // Only behaviour 0 makes talkback keys latch.
        checkable = m_talkbackButtonBehavior == 0;
        coloured = true;
        enabled = !gpiHolds(kGpiTalkbackDestination, p);
        break;
    case kCoughMute:
        coloured = p < n;
        // Coloured for a channel the rate allows; pressable only when no GPI input holds it too.
        enabled = coloured && !gpiHolds(kGpiCoughMute, p);
        break;
    case kCoughStatus:
    case kRtbStatus:
        // Status keys only show the state.
        checkable = false;
        coloured = p < n;
        enabled = false;
        break;
    case kCoughMuteOverride:
        coloured = p < n;
        enabled = coloured && !gpiHolds(kGpiCoughMuteOverride, p);
        break;
    case kCueMute:
        coloured = value(SMD_MonMtrxCueOutFormat, p) > 0;
        enabled = coloured && !gpiHolds(kGpiCueMute, p);
        break;
    case kStudioSpeakerMute: {
        // While the automatic cut holds the speaker muted the key shows it
        // undarkened and cannot be pressed.
        const bool autoCut = value(SMD_ComProcSlsAutoCut, p) != 0;
        coloured = value(SMD_MonMtrxSlsOutFormat, p) > 0;
        plain = autoCut;
        enabled = coloured && !autoCut && !gpiHolds(kGpiStudioSpeakerMute, p);
        break;
    }
    case kLfeFilter:
    case kLfeTrim:
        // Parameters below the count of LFE inputs apply.
        coloured = enabled = p < speakerMatrixLfeInputs();
        break;
    case kSnapshotRecall:
        coloured = enabled = snapshotExists(p);
        break;
    case kGenericFunction:
        checkable = genericFunctionLatches(p);
        coloured = true;
        enabled = !gpiHolds(kGpiGenericFunction, p);
        break;
    default:  // none, custom, unknown
        // Unknown functions hide the key and stop it latching.
        shown = checkable = false;
        break;
    }

    if (coloured) {
        // Each component is clamped to 0..255: 300 becomes 255, -4 becomes 0.
        const QColor c(qBound(0, value(SMD_UserAssignColor, key, 0), 255),
                       qBound(0, value(SMD_UserAssignColor, key, 1), 255),
                       qBound(0, value(SMD_UserAssignColor, key, 2), 255));
        button->setPalette(keyPalette(button->palette(), c, plain));
    } else {
        button->setPalette(darkPalette(button->palette()));
    }
    button->setVisible(shown);
    button->setEnabled(enabled);
    // A coloured key that cannot be pressed loses its frame; a dark disabled key keeps one.
    button->setFrameThick(coloured && !enabled ? 0 : 1);
    // Changed only on a real switch, so the refresh below runs just then.
    if (button->isCheckable() != checkable) {
        button->setCheckable(checkable);
        // A key that starts to latch takes its checked state from the function.
        button->updateValue();
    }
}
