// Insert sends: a channel strip's insert send has no patch element of its own;
// it leaves the processor through the output port that carries its code.
#include "Controls/AbstractMenuModule.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QWidget>

#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/IMemAPI.h"

namespace {

struct PortSearch {
    int item;
    int lockItem;
    int firstCode;
};

// The order in which a send's port is looked for.
const PortSearch kSearchOrder[] = {
    {SMD_OutPatchDanteOutPatch, SMD_OutPatchDanteLock, AbstractMenuModule::kFirstDante},
    {SMD_OutPatchAnalogOutPatch, SMD_OutPatchAnalogLock, AbstractMenuModule::kFirstAnalog},
    {SMD_OutPatchAesOutPatch, SMD_OutPatchAesLock, AbstractMenuModule::kFirstAes},
};

const PortSearch* searchOf(int item)
{
    for (const PortSearch& s : kSearchOrder)
        if (s.item == item)
            return &s;
    return nullptr;
}

int portCount(int item, int index)
{
    switch (item) {
    case SMD_OutPatchDanteOutPatch: return AbstractMenuModule::danteCount(index);
    case SMD_OutPatchAnalogOutPatch: return 8;
    case SMD_OutPatchAesOutPatch: return 16;
    default: return 0;
    }
}

bool isInsertSendCode(int code)
{
    return code >= AbstractMenuModule::kFirstInsertSend && code < AbstractMenuModule::kPflBus;
}

// A port's name and its state are user text: shown as it is, never as markup.
bool askWarning(EditorWindow* window, const QString& text, QMessageBox::StandardButtons buttons,
                QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(QMessageBox::Warning, QString(), text, buttons, window);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    return box.exec() == QMessageBox::Ok;
}

} // namespace

bool AbstractMenuModule::findInsertSendPort(int channel, int index, int outPatchItem, int* port, IMemAPI* memAPI)
{
    if (memAPI == nullptr || searchOf(outPatchItem) == nullptr)
        return false;
    if (channel < 0 || channel >= channelStripCount(index))
        return false;  // the rate offers no such send
    const int code = kFirstInsertSend + channel;
    const int count = portCount(outPatchItem, index);
    for (int p = 0; p < count; ++p) {
        if (memAPI->getValue(outPatchItem, p, 0) == code) {
            if (port != nullptr)
                *port = p;
            return true;
        }
    }
    return false;
}

bool AbstractMenuModule::isInsertSendAvailable(int channel, IMemAPI* memAPI)
{
    if (memAPI == nullptr)
        return true;
    const int code = kFirstInsertSend + channel;
    for (int p = 0; p < 64; ++p)
        if (memAPI->getValue(SMD_OutPatchDanteOutPatch, p, 0) == code)
            return p < danteCount(sampleRateIndex(memAPI));
    return true;
}

void AbstractMenuModule::setInsertSendDestinationCaption(int channel, QAbstractButton* button, IMemAPI* memAPI)
{
    const int index = sampleRateIndex(memAPI);
    for (const PortSearch& s : kSearchOrder) {
        int port = 0;
        if (findInsertSendPort(channel, index, s.item, &port, memAPI)) {
            setCaption(button, sourceName(index, s.firstCode + port, memAPI, true, false, nullptr));
            return;
        }
    }
    setCaption(button, QStringLiteral("---"));
}

void AbstractMenuModule::selectInsertSendDestination(QWidget* parent, int channel, QWidget* button, IMemAPI* memAPI,
                                                     EditorWindow* window)
{
    if (button == nullptr || !button->isVisible() || memAPI == nullptr)
        return;
    const int index = sampleRateIndex(memAPI);
    const int sendCode = kFirstInsertSend + channel;

    // The port that carries the send now.
    const PortSearch* current = nullptr;
    int currentPort = 0;
    int currentCode = kNone;
    for (const PortSearch& s : kSearchOrder) {
        if (findInsertSendPort(channel, index, s.item, &currentPort, memAPI)) {
            current = &s;
            currentCode = s.firstCode + currentPort;
            break;
        }
    }

    const int chosen = runMenu(OutputPortMenu, parent, button, memAPI, index, currentCode, false, nullptr, true);
    if (chosen < 0)
        return;

    const bool currentLocked = current != nullptr && memAPI->getValue(current->lockItem, currentPort, 0) != 0;
    int newItem = 0;
    int newPort = 0;
    if (chosen != kNone)
        newItem = outputPatchItemOfPort(chosen, &newPort);
    const PortSearch* target = searchOf(newItem);
    const bool samePort = current != nullptr && chosen == currentCode;

    // A locked port is never overwritten, with one exception: the send
    // written again onto the port that already carries it.
    int lockedCode = kNone;
    if (currentLocked && !samePort) {
        lockedCode = currentCode;
    } else if (target != nullptr && !samePort && memAPI->getValue(target->lockItem, newPort, 0) != 0) {
        const int held = memAPI->getValue(newItem, newPort, 0);
        if (held != sendCode)
            lockedCode = chosen;
    }
    if (lockedCode != kNone) {
        askWarning(window, sourceName(index, lockedCode, memAPI, true, false, nullptr) + QStringLiteral(" is locked."),
                   QMessageBox::Ok, QMessageBox::Ok);
        return;
    }

    if (target == nullptr) {
        // "---": the send is removed; no busy check.
        if (current != nullptr)
            memAPI->setValue(current->item, currentPort, 0, kNone);
        return;
    }

    // A port holding this channel's send, or the stale send of a channel the
    // rate does not offer, counts as free.
    const int held = memAPI->getValue(newItem, newPort, 0);
    const bool stale = isInsertSendCode(held) && held - kFirstInsertSend >= channelStripCount(index);
    const bool used = held != kNone && held != sendCode && !stale;
    if (used) {
        const QString text = sourceName(index, chosen, memAPI, true, false, nullptr) +
                             QStringLiteral(" is already used. Continue?");
        if (!askWarning(window, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel))
            return;
    }

    if (window != nullptr && (window->isSynchronizing() || window->isBusy())) {
        window->showBusyMessage();
        return;
    }

    // The old port is cleared first, so observers see the send leave one
    // port before it arrives at the other.
    if (current != nullptr)
        memAPI->setValue(current->item, currentPort, 0, kNone);
    memAPI->setValue(newItem, newPort, 0, sendCode);
}
