#include "Views/ChannelSection.h"

#include <QThread>

#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/ParamEdit.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "Views/ChannelStrip.h"
#include "ui_ChannelSection.h"

namespace {

bool isHighRate(int index)
{
    return index >= ChannelSection::kFirstHighRate;
}

} // namespace

ChannelSection::ChannelSection(QWidget* parent, EditorWindow* window, IMemAPI* memAPI)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::ChannelSection>())
    , m_window(window)
    , m_memAPI(memAPI)
{
    m_ui->setupUi(this);
    m_ui->m_pDisableStrip5To8->hide();
    // Channel copy and paste work on the real memory only.
    if (auto* api = dynamic_cast<RDQ4MemAPI*>(memAPI))
        m_clipboard = std::make_unique<ChEdit>(api);
    for (int i = 0; i < kStripCount; ++i) {
        m_strips[i] = new ChannelStrip(this, window, memAPI, i, m_clipboard.get());
        m_strips[i]->move(1 + kStripPitch * i, 1);
    }
    if (m_memAPI != nullptr)
        m_memAPI->addObserver(this, SMD_DevFsInfo, 0, 0);
    connect(this, &ChannelSection::_updateValue, this, &ChannelSection::updateValue, Qt::QueuedConnection);
    // A section made over a memory already at a high rate starts with four strips.
    updateStripCount();
}

ChannelSection::~ChannelSection()
{
    if (m_memAPI != nullptr)
        m_memAPI->removeObserver(this, SMD_DevFsInfo, 0, 0);
    // The strips hold the clipboard: they go before it does.
    for (ChannelStrip*& strip : m_strips) {
        delete strip;
        strip = nullptr;
    }
}

ChannelStrip* ChannelSection::strip(int channel) const
{
    return channel >= 0 && channel < kStripCount ? m_strips[channel] : nullptr;
}

void ChannelSection::selectStrip(int channel)
{
    const int left = kStripPitch * channel;
    m_ui->m_pSelectFrameTop->move(left, 0);
    m_ui->m_pSelectFrameLeft->move(left, 0);
    m_ui->m_pSelectFrameRight->move(left + kStripPitch, 0);
    m_ui->m_pSelectFrameBottom->move(left, 576);
    m_selectedStrip = channel;
}

void ChannelSection::channelCopy()
{
    if (ChannelStrip* s = strip(m_selectedStrip))
        s->chCopy();
}

void ChannelSection::channelPaste()
{
    if (ChannelStrip* s = strip(m_selectedStrip))
        s->chPaste();
}

void ChannelSection::setMeter(int channel, int code)
{
    if (ChannelStrip* s = strip(channel))
        s->setMeter(code);
}

void ChannelSection::setShowVoiceOver(int channel, bool show)
{
    if (ChannelStrip* s = strip(channel))
        s->setShowVoiceOver(show);
}

void ChannelSection::updateValue(int address, int addressX, int addressY)
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, addressX, addressY, QPrivateSignal());
        return;
    }
    if (address == SMD_DevFsInfo)
        updateStripCount();
}

void ChannelSection::updateStripCount()
{
    if (m_memAPI == nullptr)
        return;
    const int index = m_memAPI->getValue(SMD_DevFsInfo, 0, 0);
    if (index != m_lastSampleRate) {
        const int old = m_lastSampleRate;
        m_lastSampleRate = index;
        // Within a band nothing changes (the initial -1 lies in the lower one).
        if (isHighRate(old) == isHighRate(index))
            return;
    }
    const bool high = isHighRate(index);
    m_ui->m_pDisableStrip5To8->setVisible(high);
    const int visible = high ? kHighRateStripCount : kStripCount;
    for (int i = 0; i < kStripCount; ++i)
        m_strips[i]->setVisible(i < visible);
    if (m_selectedStrip >= visible) {
        // The frame moves at once, also when the window's channel already is
        // the first (it then calls nothing back).
        selectStrip(0);
        if (m_window != nullptr)
            m_window->selectStrip(0);
    }
}
