#include "Views/SubView.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QThread>

#include "Controls/ColorPushButtonController.h"
#include "Controls/KnobController.h"
#include "EditorWindow.h"
#include "ui_SubView.h"

namespace {

// Items this view reads.
enum Item : int {
    kMonitorSourceFormat = 3,  // MonMtrxMainMonSourceFormat
    kCueSourceFormat = 8,      // MonMtrxCueSourceFormat
    kCueOutFormat = 10,        // MonMtrxCueOutFormat
    kSlsOutFormat = 11,        // MonMtrxSlsOutFormat
    kSlsAutoCut = 66,          // ComProcSlsAutoCut
    kGpiInTrigger = 77,        // ComProcGpiInTrig
    kGpiInFunction = 78,       // ComProcGpiInFunc: function << 16 | parameter
    kSpeakerMatrixInType = 126, // SpProcMtrxInType
    kSampleRate = 177,         // DevFsInfo
};

constexpr int kChannels = 8;
constexpr int kGpiInputs = 16;
constexpr int kSpeakerMatrixInputs = 32;
constexpr int kLfeInputType = 2;

// GPI functions that drive a button of this view.
constexpr int kGpiTalkbackDestination = 6;
constexpr int kGpiCueMute = 9;
constexpr int kGpiStudioSpeakerMute = 10;

struct BusColours {
    QColor button, buttonText, highlight, highlightedText;
};
const BusColours kMuteColours{QColor(236, 105, 65), QColor(255, 255, 255), QColor(55, 54, 54),
                              QColor(153, 153, 153)};
const BusColours kTalkbackColours{QColor(65, 77, 87), QColor(122, 126, 129), QColor(1, 152, 117),
                                  QColor(255, 255, 255)};
const BusColours kInactiveColours{QColor(38, 38, 38), QColor(0, 0, 0), QColor(38, 38, 38),
                                  QColor(0, 0, 0)};
const QColor kDisabledText(0, 0, 0);

bool validChannel(int channel)
{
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

    connect(this, &SubView::_updateValue, this, &SubView::updateValue, Qt::QueuedConnection);
}

SubView::~SubView()
{
    forEachRegistration(false);
    delete ui;
}

// The observer registrations: per channel items 3, 8, 10, 11 and 66, then the
// speaker-matrix input types, then each GPI input's function and trigger. The
// destructor removes exactly these.
void SubView::forEachRegistration(bool add)
{
    if (m_pMemAPI == nullptr)
        return;
    auto apply = [this, add](int address, int x) {
        if (add)
            m_pMemAPI->addObserver(this, address, x, 0);
        else
            m_pMemAPI->removeObserver(this, address, x, 0);
    };
    for (int c = 0; c < kChannels; ++c)
        for (int address : {kMonitorSourceFormat, kCueSourceFormat, kCueOutFormat, kSlsOutFormat, kSlsAutoCut})
            apply(address, c);
    for (int x = 0; x < kSpeakerMatrixInputs; ++x)
        apply(kSpeakerMatrixInType, x);
    for (int x = 0; x < kGpiInputs; ++x) {
        apply(kGpiInFunction, x);
        apply(kGpiInTrigger, x);
    }
}

int SubView::value(int address, int x) const
{
    return m_pMemAPI != nullptr ? m_pMemAPI->getValue(address, x, 0) : 0;
}

void SubView::updateValue(int address, int addressX, int addressY)
{
    if (thread() != QThread::currentThread()) {
        emit _updateValue(address, addressX, addressY);
        return;
    }
    switch (address) {
    case kMonitorSourceFormat:
        updateMonitorSourceTrim(addressX);
        break;
    case kCueSourceFormat:
        updateCueSourceTrim(addressX);
        break;
    case kCueOutFormat:
        updateCueOutput(addressX);
        break;
    case kSlsOutFormat:
        updateStudioSpeakerOutput(addressX);
        updateAutoCutLabel(addressX);
        break;
    case kSlsAutoCut:
        updateAutoCutLabel(addressX);
        break;
    case kSpeakerMatrixInType:
        updateLFEButtons();
        break;
    case kGpiInFunction:
    case kGpiInTrigger:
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
    knobs[channel]->setEnabled(value(kMonitorSourceFormat, channel) != 0);
}

void SubView::updateCueSourceTrim(int channel)
{
    if (!validChannel(channel))
        return;
    KnobController* knobs[] = SUBVIEW_CHANNEL_TABLE(m_pCueTrim, Knob);
    knobs[channel]->setEnabled(value(kCueSourceFormat, channel) != 0);
}

void SubView::updateCueOutput(int channel)
{
    if (!validChannel(channel))
        return;
    KnobController* knobs[] = SUBVIEW_CHANNEL_TABLE(m_pCueSend, Knob);
    PushButtonController* mutes[] = SUBVIEW_CHANNEL_TABLE(m_pCueCUT, Button);
    const bool active = value(kCueOutFormat, channel) > 0;
    knobs[channel]->setEnabled(active);
    updateBusButton(mutes[channel], channel, kGpiCueMute, active, true);
}

void SubView::updateStudioSpeakerOutput(int channel)
{
    if (!validChannel(channel))
        return;
    KnobController* knobs[] = SUBVIEW_CHANNEL_TABLE(m_pSLSSend, Knob);
    PushButtonController* mutes[] = SUBVIEW_CHANNEL_TABLE(m_pSLSCUT, Button);
    const bool active = value(kSlsOutFormat, channel) > 0;
    knobs[channel]->setEnabled(active);
    updateBusButton(mutes[channel], channel, kGpiStudioSpeakerMute, active, true);
}

void SubView::updateAutoCutLabel(int channel)
{
    if (!validChannel(channel))
        return;
    QLabel* labels[] = SUBVIEW_CHANNEL_TABLE(m_pSLSAutoCut, Label);
    labels[channel]->setVisible(value(kSlsOutFormat, channel) > 0 && value(kSlsAutoCut, channel) != 0);
}

void SubView::updateTalkbackButton(int destination)
{
    if (!validChannel(destination))
        return;
    PushButtonController* buttons[] = SUBVIEW_CHANNEL_TABLE(m_pTalkback, Button);
    updateBusButton(buttons[destination], destination, kGpiTalkbackDestination, true, false);
}

void SubView::updateBusButton(PushButtonController* button, int channel, int gpiFunction, bool active,
                              bool muteColours)
{
    if (button == nullptr || !validChannel(channel))
        return;
    bool enabled = active;
    if (active) {
        for (int i = 0; i < kGpiInputs; ++i) {
            const unsigned word = static_cast<unsigned>(value(kGpiInFunction, i));
            const int trigger = value(kGpiInTrigger, i);
            // Triggers 2 and 3 leave the button to the user.
            if (int(word >> 16) == gpiFunction && int(word & 0xFFFFu) == channel
                && (trigger == 0 || trigger == 1))
                enabled = false;
        }
    }

    const BusColours& colours = !active ? kInactiveColours : muteColours ? kMuteColours : kTalkbackColours;
    QPalette palette = button->palette();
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
    const int inputs = value(kSampleRate, 0) > 3 ? kSpeakerMatrixInputs / 2 : kSpeakerMatrixInputs;
    bool found = false;
    for (int k = 0; k < inputs && !found; ++k)
        found = value(kSpeakerMatrixInType, k) == kLfeInputType;
    ui->m_pLFETrimButton->setEnabled(found);
    ui->m_pLFEFilterButton->setEnabled(found);
}

void SubView::setTalkbackButtonBehavior(int behavior)
{
    const bool latching = behavior != 1;
    PushButtonController* buttons[] = SUBVIEW_CHANNEL_TABLE(m_pTalkback, Button);
    for (PushButtonController* button : buttons) {
        button->setCheckable(latching);
        // setCheckable(false) drops the checked state without a signal; put it
        // back from the value, or a destination that is on would look lit but
        // unchecked and its next click would write "on" again.
        const QSignalBlocker blocker(button);
        button->setChecked(latching && button->value() != button->minimumValue());
        button->update();
    }
}

void SubView::moveSnapShotButtons() {}
