// Source menus and the writing of their choices into patch elements.
#include "Controls/AbstractMenuModule.h"

#include <QAbstractButton>
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <vector>

#include "Controls/PushButtonController.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/IMemAPI.h"
#include "Wizard/SetupWizard.h"

namespace {

// Each group is one block of entries that MenuBuilder::add puts into a menu, either as a submenu
// or as a single action; a group can serve as a source or as an output port, depending on the menu
// kind.
enum class Group {
    None,
    DanteIn,
    DanteOut,
    AnalogIn,
    AnalogOut,
    AesIn,
    AesOut,
    StripOut,
    InsertSend,
    Pfl,
    Afl,
    Rtb,
    MeterOut,
    DownmixMeter,
    HeadphoneMeter,
    MonitorMatrixOut,
    DownmixOut,
    HeadphoneOut,
    SpeakerMatrixOut,
    DirectSpeakerOut,
    Oscillator,
};

// The groups of each menu kind, in the order they appear in the menu. An unknown kind gets an
// empty list, so its menu stays empty.
std::vector<Group> groupsOf(AbstractMenuModule::MenuKind kind)
{
    using G = Group;
    switch (kind) {
    case AbstractMenuModule::GeneralSourceMenu:
        return {G::None, G::DanteIn, G::AnalogIn, G::AesIn, G::StripOut, G::InsertSend, G::Pfl, G::Afl, G::Rtb,
                G::SpeakerMatrixOut, G::DirectSpeakerOut, G::Oscillator};
    case AbstractMenuModule::OutputSourceMenu:
        return {G::None, G::DanteIn, G::AnalogIn, G::AesIn, G::StripOut, G::Pfl, G::Afl, G::Rtb, G::MeterOut,
                G::DownmixMeter, G::HeadphoneMeter, G::MonitorMatrixOut, G::DownmixOut, G::HeadphoneOut,
                G::SpeakerMatrixOut, G::DirectSpeakerOut, G::Oscillator};
    // Speaker-matrix inputs can take the monitor-side buses and meters but not the speaker-matrix
    // outputs or the direct speaker outputs.
    case AbstractMenuModule::SpeakerMatrixInputMenu:
        return {G::None, G::DanteIn, G::AnalogIn, G::AesIn, G::StripOut, G::InsertSend, G::Pfl, G::Afl, G::Rtb,
                G::MeterOut, G::DownmixMeter, G::HeadphoneMeter, G::MonitorMatrixOut, G::DownmixOut,
                G::HeadphoneOut, G::Oscillator};
    case AbstractMenuModule::ChannelInputMenu:
        return {G::None, G::DanteIn, G::AnalogIn, G::AesIn, G::SpeakerMatrixOut, G::DirectSpeakerOut, G::Oscillator};
    case AbstractMenuModule::InsertReturnMenu:
        return {G::None, G::DanteIn, G::AnalogIn, G::AesIn, G::SpeakerMatrixOut, G::DirectSpeakerOut};
    case AbstractMenuModule::InputPortMenu:
        return {G::None, G::DanteIn, G::AnalogIn, G::AesIn, G::StripOut, G::Oscillator};
    // Only this kind lists output ports (codes 1 to 88 as destinations); the other kinds list the
    // input side of those codes.
    case AbstractMenuModule::OutputPortMenu:
        return {G::None, G::DanteOut, G::AnalogOut, G::AesOut};
    }
    return {};
}

// Sets what a wizard is told about each entry it adds: a used source, a used destination, or
// nothing. Meter, monitor-matrix, downmix and headphone entries use NoMark.
enum class Mark { NoMark, Source, Destination };

// The code and the name an entry gets before shownText escapes it for the menu.
struct Entry {
    int code;
    QString name;
};

// Adds the groups to one menu with one set of choices.
class MenuBuilder {
public:
    // The builder keeps a reference to codes, so the caller's map must outlive it; buildMenu uses
    // the builder and drops it within one call.
    MenuBuilder(QMenu* menu, AbstractMenuModule::ActionCodes& codes, int index, IMemAPI* memAPI, int current,
                bool defaultOnly, SetupWizard* wizard)
        : m_menu(menu), m_codes(codes), m_index(index), m_memAPI(memAPI), m_current(current),
          m_defaultOnly(defaultOnly), m_wizard(wizard)
    {
    }

    // Each group's codes start at the matching Code constant. Counts that depend on the rate are
    // read from m_index, so a menu built at index fs lists only what fs offers.
    void add(Group group)
    {
        using M = AbstractMenuModule;
        switch (group) {
        case Group::None:
            entry(m_menu, M::kNone, QStringLiteral("---"), Mark::NoMark);
            break;
        case Group::DanteIn:
        case Group::DanteOut:
            dante(group == Group::DanteOut);
            break;
        case Group::AnalogIn:
        case Group::AnalogOut:
            // Analog and AES/EBU have fixed counts (8 and 16). Their codes (1-8, 9-24) name input
            // ports or output ports, depending on the outputs flag passed on to sourceName.
            ports(QStringLiteral("Analog"), M::kFirstAnalog, 8, group == Group::AnalogOut);
            break;
        case Group::AesIn:
        case Group::AesOut:
            ports(QStringLiteral("AES/EBU"), M::kFirstAes, 16, group == Group::AesOut);
            break;
        case Group::StripOut:
            // Numbered groups name their entries from 1: at a rate with 4 strips the codes 89-92
            // read "CH Strip Out 1" to "CH Strip Out 4".
            numbered(QStringLiteral("CH Strip Out"), M::kFirstStripOut, M::channelStripCount(m_index),
                     QStringLiteral("CH Strip Out %1"), Mark::Source);
            break;
        case Group::InsertSend:
            numbered(QStringLiteral("CH Strip Ins Send"), M::kFirstInsertSend, M::channelStripCount(m_index),
                     QStringLiteral("CH Strip%1 Ins Send "), Mark::Source);
            break;
        case Group::Pfl:
            entry(m_menu, M::kPflBus, QStringLiteral("PFL Bus Out"), Mark::Source);
            break;
        case Group::Afl:
            entry(m_menu, M::kAflBus, QStringLiteral("AFL Bus Out"), Mark::Source);
            break;
        case Group::Rtb:
            entry(m_menu, M::kRtbBus, QStringLiteral("RTB Bus Out"), Mark::Source);
            break;
        case Group::MeterOut:
            numbered(QStringLiteral("Monitor Matrix Meter Out"), M::kFirstMeterOut, M::matrixOutCount(m_index),
                     QStringLiteral("Meter Out%1"), Mark::NoMark);
            break;
        case Group::DownmixMeter:
            // Downmix and headphone pairs take two consecutive codes, L then R, e.g. 140 and 141
            // for the downmix meter.
            pair(QStringLiteral("Downmix Meter Out"), M::kDownmixMeterL, QStringLiteral("Downmix Meter "));
            break;
        case Group::HeadphoneMeter:
            pair(QStringLiteral("Headphone Meter Out"), M::kHeadphoneMeterL, QStringLiteral("Headphone Meter "));
            break;
        case Group::MonitorMatrixOut: {
            std::vector<Entry> entries;
            // Monitor-matrix and speaker-matrix outputs take their names from the output formats
            // and speaker sets; the labels are skipped when m_defaultOnly is set.
            for (int n = 0; n < M::matrixOutCount(m_index); ++n)
                entries.push_back({M::kFirstMonitorMatrixOut + n, M::monitorMatrixOutName(n, m_memAPI, m_defaultOnly)});
            subMenu(QStringLiteral("Monitor Matrix Out"), entries, Mark::NoMark);
            break;
        }
        case Group::DownmixOut:
            pair(QStringLiteral("Downmix Out"), M::kDownmixOutL, QStringLiteral("Downmix Out "));
            break;
        case Group::HeadphoneOut:
            pair(QStringLiteral("Headphone Out"), M::kHeadphoneOutL, QStringLiteral("Headphone Out "));
            break;
        case Group::SpeakerMatrixOut: {
            std::vector<Entry> entries;
            for (int n = 0; n < M::matrixOutCount(m_index); ++n)
                entries.push_back({M::kFirstSpeakerMatrixOut + n, M::speakerMatrixOutName(n, m_memAPI, m_defaultOnly)});
            subMenu(QStringLiteral("SPK Matrix Out"), entries, Mark::Source);
            break;
        }
        // Always six direct speaker outputs, codes 213 to 218. sourceName gets the wizard here, so
        // inside the setup wizard these are named from its answers.
        case Group::DirectSpeakerOut: {
            std::vector<Entry> entries;
            for (int n = 0; n < 6; ++n) {
                entries.push_back({M::kFirstDirectSpeakerOut + n,
                                   M::sourceName(m_index, M::kFirstDirectSpeakerOut + n, m_memAPI, false, m_defaultOnly,
                                                 m_wizard)});
            }
            subMenu(QStringLiteral("Direct SPK Out"), entries, Mark::Source);
            break;
        }
        case Group::Oscillator:
            entry(m_menu, M::kOscillator, QStringLiteral("Oscillator"), Mark::Source);
            break;
        }
    }

private:
    // True when the entry is the current choice.
    bool entry(QMenu* menu, int code, QString name, Mark mark)
    {
        // The wizard learns about every entry as it is added, whether or not the entry is current.
        if (m_wizard != nullptr) {
            if (mark == Mark::Source)
                m_wizard->markUsedSource(code, name);
            else if (mark == Mark::Destination)
                m_wizard->markUsedDestination(code, name);
        }
        // The code goes both into the action's data and into m_codes. runMenu reads the choice
        // back from m_codes only.
        QAction* action = menu->addAction(AbstractMenuModule::shownText(name));
        action->setData(code);
        m_codes.insert(action, code);
        // Only the entry that matches m_current becomes checkable. Codes are never negative, so a
        // current of −1 checks nothing.
        if (code != m_current)
            return false;
        action->setCheckable(true);
        action->setChecked(true);
        return true;
    }

    // The submenu gets the parent menu's font, which runMenu sets from the button, so the nested
    // entries match the button's text.
    void subMenu(const QString& title, const std::vector<Entry>& entries, Mark mark)
    {
        QMenu* sub = m_menu->addMenu(title);
        sub->setFont(m_menu->font());
        bool holdsCurrent = false;
        // entry is called first so that every entry is added even after one is found current; with
        // the operands swapped, || would skip the rest once holdsCurrent is true.
        for (const Entry& e : entries)
            holdsCurrent = entry(sub, e.code, e.name, mark) || holdsCurrent;
        // The submenu's own action is checked as well, so the current choice can be seen without
        // opening the submenu.
        if (holdsCurrent) {
            sub->menuAction()->setCheckable(true);
            sub->menuAction()->setChecked(true);
        }
    }

    // Dante is split into submenus of at most 32. With 16 ports there is one "Dante1-16" (codes
    // 25-40); with 64 there are "Dante1-32" (25-56) and "Dante33-64" (57-88).
    void dante(bool outputs)
    {
        using M = AbstractMenuModule;
        const int count = M::danteCount(m_index);
        const int firstPart = qMin(count, 32);
        auto names = [&](int from, int to) {
            std::vector<Entry> entries;
            for (int n = from; n < to; ++n)
                entries.push_back({M::kFirstDante + n, outputs ? M::danteOutName(n, m_memAPI, m_defaultOnly)
                                                               : M::danteInName(n, m_memAPI, m_defaultOnly)});
            return entries;
        };
        const Mark mark = outputs ? Mark::Destination : Mark::Source;
        subMenu(QStringLiteral("Dante1-%1").arg(firstPart), names(0, firstPart), mark);
        if (count > 32)
            subMenu(QStringLiteral("Dante33-64"), names(32, count), mark);
    }

    // Names come from sourceName with no wizard; outputs selects the output-port names and the
    // Destination mark.
    void ports(const QString& title, int firstCode, int count, bool outputs)
    {
        std::vector<Entry> entries;
        for (int n = 0; n < count; ++n)
            entries.push_back({firstCode + n, AbstractMenuModule::sourceName(m_index, firstCode + n, m_memAPI, outputs,
                                                                             m_defaultOnly, nullptr)});
        subMenu(title, entries, outputs ? Mark::Destination : Mark::Source);
    }

    void numbered(const QString& title, int firstCode, int count, const QString& format, Mark mark)
    {
        std::vector<Entry> entries;
        for (int n = 0; n < count; ++n)
            entries.push_back({firstCode + n, format.arg(n + 1)});
        subMenu(title, entries, mark);
    }

    void pair(const QString& title, int leftCode, const QString& prefix)
    {
        subMenu(title, {{leftCode, prefix + QLatin1Char('L')}, {leftCode + 1, prefix + QLatin1Char('R')}},
                Mark::NoMark);
    }

    QMenu* m_menu;
    AbstractMenuModule::ActionCodes& m_codes;
    int m_index;
    IMemAPI* m_memAPI;
    int m_current;
    bool m_defaultOnly;
    SetupWizard* m_wizard;
};

// Codes that stand for one source rather than the start of a block. A range write gives every
// element the same single code instead of counting up from it.
bool isSingleSource(int code)
{
    return code == AbstractMenuModule::kNone || code == AbstractMenuModule::kPflBus ||
           code == AbstractMenuModule::kAflBus || code == AbstractMenuModule::kRtbBus ||
           code == AbstractMenuModule::kOscillator;
}

} // namespace

// Expects a wizard; the pointer is used without a check here.
QString AbstractMenuModule::wizardDirectSpeakerOutName(SetupWizard* wizard, int index)
{
    return wizard->directSpeakerOutName(index);
}

void AbstractMenuModule::buildMenu(MenuKind kind, QMenu* menu, ActionCodes& codes, int index, IMemAPI* memAPI,
                                   int current, bool defaultOnly, SetupWizard* wizard)
{
    // A null menu adds nothing and leaves codes as it is.
    if (menu == nullptr)
        return;
    MenuBuilder builder(menu, codes, index, memAPI, current, defaultOnly, wizard);
    for (Group group : groupsOf(kind))
        builder.add(group);
}

void AbstractMenuModule::buildSourceMenu(QMenu* menu, ActionCodes& codes, int index, IMemAPI* memAPI, int current,
                                         bool defaultOnly, SetupWizard* wizard)
{
    buildMenu(GeneralSourceMenu, menu, codes, index, memAPI, current, defaultOnly, wizard);
}

// Returns −1 for a dismissed menu, so a choice of "---" (0) can still be told apart from no
// choice.
int AbstractMenuModule::runMenu(MenuKind kind, QWidget* parent, QWidget* button, IMemAPI* memAPI, int index,
                                int current, bool defaultOnly, SetupWizard* wizard, bool needVisibleButton)
{
    // A value arriving while the menu is open may rebuild the page that owns
    // the button and the menu: both are watched, and a choice whose button is
    // gone or hidden is dropped.
    QPointer<QWidget> watchedButton(button);
    // Visibility is recorded before exec, because the nested event loop may hide or destroy the
    // button.
    const bool buttonWasVisible = button != nullptr && button->isVisible();
    // The menu is parented to parent and deleted explicitly after exec; without the delete, each
    // call would leave a hidden menu behind under parent.
    QPointer<QMenu> menu = new QMenu(parent);
    if (button != nullptr)
        menu->setFont(button->font());
    ActionCodes codes;
    buildMenu(kind, menu, codes, index, memAPI, current, defaultOnly, wizard);

    // The menu opens at the button's bottom-left corner in global coordinates, or at the mouse
    // when no button is given.
    const QPoint at = button != nullptr ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos();
    QAction* chosen = menu->exec(at);
    int code = -1;
    // If the menu was destroyed during exec, its actions are gone too, so no code is read and the
    // result stays −1.
    if (!menu.isNull()) {
        if (chosen != nullptr)
            code = codes.value(chosen, -1);
        delete menu.data();
    }
    if (watchedButton.isNull() && button != nullptr)
        return -1;
    // The single and ranged selections pass needVisibleButton, so they drop a choice whose button
    // is hidden by now. The wizard forms drop it only when the button was visible at the start.
    if ((needVisibleButton || buttonWasVisible) && (watchedButton.isNull() || !watchedButton->isVisible()))
        return -1;
    return code;
}

void AbstractMenuModule::selectSingle(MenuKind kind, QWidget* parent, QWidget* button, IMemAPI* memAPI, int item,
                                      int x, int y)
{
    if (button == nullptr || !button->isVisible() || memAPI == nullptr)
        return;
    // The current value is read only so the menu can check it; the chosen code is written even
    // when it equals this value.
    const int current = memAPI->getValue(item, x, y);
    const int index = sampleRateIndex(memAPI);
    const int code = runMenu(kind, parent, button, memAPI, index, current, false, nullptr, true);
    // Any code that is not negative is written, including 0, so choosing "---" clears the element.
    if (code >= 0)
        memAPI->setValue(item, x, y, code);
}

void AbstractMenuModule::selectRange(MenuKind kind, QWidget* parent, QWidget* button, IMemAPI* memAPI, int item,
                                     int first, int count, int y, int lockItem)
{
    if (button == nullptr || !button->isVisible() || memAPI == nullptr)
        return;
    const int index = sampleRateIndex(memAPI);
    // No entry is checked, because the elements of a range may hold different codes. The range is
    // first to first + count − 1, and a count of 0 writes nothing.
    const int code = runMenu(kind, parent, button, memAPI, index, -1, false, nullptr, true);
    if (code >= 0)
        assignSourceRange(memAPI, index, item, first, first + count - 1, y, code, lockItem);
}

// ---- single selections -------------------------------------------------------------

void AbstractMenuModule::selectMonitorMatrixInSource(QWidget* parent, int input, QWidget* button, IMemAPI* memAPI)
{
    selectSingle(GeneralSourceMenu, parent, button, memAPI, SMD_MonMtrxMtrxInInPatch, input, 0);
}

void AbstractMenuModule::selectChannelStripInSource(QWidget* parent, int channel, int y, QWidget* button,
                                                    IMemAPI* memAPI)
{
    selectSingle(ChannelInputMenu, parent, button, memAPI, SMD_ChProcInInPatch, channel, y);
}

void AbstractMenuModule::selectInsertReturnSource(QWidget* parent, int channel, QWidget* button, IMemAPI* memAPI)
{
    selectSingle(InsertReturnMenu, parent, button, memAPI, SMD_ChProcInInsertRtnInPatch, channel, 0);
}

void AbstractMenuModule::selectSpeakerMatrixInSource(QWidget* parent, int input, QWidget* button, IMemAPI* memAPI,
                                                     bool subIn)
{
    selectSingle(SpeakerMatrixInputMenu, parent, button, memAPI,
                 subIn ? SMD_SpProcSubInInPatch : SMD_SpProcMtrxInInPatch, input, 0);
}

void AbstractMenuModule::selectTalkbackMicSource(QWidget* parent, int x, int y, QWidget* button, IMemAPI* memAPI)
{
    selectSingle(InputPortMenu, parent, button, memAPI, SMD_ComProcTbMicInPatch, x, y);
}

void AbstractMenuModule::selectAnalogOutSource(QWidget* parent, int port, QWidget* button, IMemAPI* memAPI)
{
    selectSingle(OutputSourceMenu, parent, button, memAPI, SMD_OutPatchAnalogOutPatch, port, 0);
}

void AbstractMenuModule::selectAESEBUOutSource(QWidget* parent, int port, QWidget* button, IMemAPI* memAPI)
{
    selectSingle(OutputSourceMenu, parent, button, memAPI, SMD_OutPatchAesOutPatch, port, 0);
}

void AbstractMenuModule::selectDanteOutSource(QWidget* parent, int port, QWidget* button, IMemAPI* memAPI)
{
    selectSingle(OutputSourceMenu, parent, button, memAPI, SMD_OutPatchDanteOutPatch, port, 0);
}

// ---- ranged selections ---------------------------------------------------------------

void AbstractMenuModule::selectMonitorMatrixInRangeSource(QWidget* parent, int first, int count, QWidget* button,
                                                          IMemAPI* memAPI)
{
    selectRange(GeneralSourceMenu, parent, button, memAPI, SMD_MonMtrxMtrxInInPatch, first, count, 0, -1);
}

void AbstractMenuModule::selectChannelStripInRangeSource(QWidget* parent, int first, int count, int y,
                                                         QWidget* button, IMemAPI* memAPI)
{
    selectRange(ChannelInputMenu, parent, button, memAPI, SMD_ChProcInInPatch, first, count, y, -1);
}

void AbstractMenuModule::selectSpeakerMatrixInRangeSource(QWidget* parent, int first, int count, QWidget* button,
                                                          IMemAPI* memAPI, bool subIn, bool unrestricted)
{
    // For matrix inputs that are not unrestricted, the type item is used as the lock, so inputs
    // whose type is not 0 are skipped but still use up their code.
    const int lockItem = subIn || unrestricted ? -1 : SMD_SpProcMtrxInType;
    selectRange(SpeakerMatrixInputMenu, parent, button, memAPI,
                subIn ? SMD_SpProcSubInInPatch : SMD_SpProcMtrxInInPatch, first, count, 0, lockItem);
}

void AbstractMenuModule::selectTalkbackMicRangeSource(QWidget* parent, int x, int y, int count, QWidget* button,
                                                      IMemAPI* memAPI)
{
    if (button == nullptr || !button->isVisible() || memAPI == nullptr)
        return;
    const int index = sampleRateIndex(memAPI);
    const int code = runMenu(InputPortMenu, parent, button, memAPI, index, -1, false, nullptr, true);
    if (code < 0)
        return;
    // Walks count − 1 steps through rows of two to find the last element. From (0,1) with count 3:
    // step 1 wraps to (1,0), step 2 reaches (1,1), covering (0,1), (1,0) and (1,1).
    int endX = x;
    int endY = y;
    for (int step = 1; step < count; ++step) {
        if (++endY > 1) {
            endY = 0;
            ++endX;
        }
    }
    assignSourceRange2D(memAPI, index, SMD_ComProcTbMicInPatch, x, endX, y, endY, 2, code, -1);
}

void AbstractMenuModule::selectAnalogOutRangeSource(QWidget* parent, int first, int count, QWidget* button,
                                                    IMemAPI* memAPI)
{
    // Output ports pass their lock item, so a locked port keeps its source during a ranged write.
    selectRange(OutputSourceMenu, parent, button, memAPI, SMD_OutPatchAnalogOutPatch, first, count, 0,
                SMD_OutPatchAnalogLock);
}

void AbstractMenuModule::selectAESEBUOutRangeSource(QWidget* parent, int first, int count, QWidget* button,
                                                    IMemAPI* memAPI)
{
    selectRange(OutputSourceMenu, parent, button, memAPI, SMD_OutPatchAesOutPatch, first, count, 0,
                SMD_OutPatchAesLock);
}

void AbstractMenuModule::selectDanteOutRangeSource(QWidget* parent, int first, int count, QWidget* button,
                                                   IMemAPI* memAPI)
{
    selectRange(OutputSourceMenu, parent, button, memAPI, SMD_OutPatchDanteOutPatch, first, count, 0,
                SMD_OutPatchDanteLock);
}

// ---- range assignment -------------------------------------------------------------------

void AbstractMenuModule::assignSourceRange(IMemAPI* memAPI, int index, int item, int firstX, int lastX, int y,
                                           int code, int lockItem)
{
    // Codes outside 0..218 write nothing.
    if (memAPI == nullptr || code < kNone || code > kLastCode)
        return;
    const bool single = isSingleSource(code);
    // The end is where counting stops. If code 7 starts a range of four analog elements and the
    // block ends at 8, the first two get 7 and 8 and the last two are left as they are.
    const int end = single ? code : sourceBlockEnd(code, index);
    for (int x = firstX; x <= lastX; ++x) {
        // The code is taken from x, so a locked element that is skipped still uses up its code.
        const int c = single ? code : code + (x - firstX);
        if (c > end)
            return;
        // A locked element keeps its value but still takes its code.
        if (lockItem < 0 || memAPI->getValue(lockItem, x, y) == 0)
            memAPI->setValue(item, x, y, c);
    }
}

// Walks the elements in row order across rows of yCount; next counts up once per element visited,
// so a lock cannot shift later codes.
void AbstractMenuModule::assignSourceRange2D(IMemAPI* memAPI, int index, int item, int startX, int endX, int firstY,
                                             int lastY, int yCount, int code, int lockItem)
{
    if (memAPI == nullptr || code < kNone || code > kLastCode)
        return;
    const bool single = isSingleSource(code);
    const int end = single ? code : sourceBlockEnd(code, index);
    int next = code;
    for (int x = startX; x <= endX; ++x) {
        // Only the first row starts at firstY and only the last row ends at lastY; rows between
        // them are covered from 0 to yCount − 1.
        const int fromY = x == startX ? firstY : 0;
        const int toY = x == endX ? lastY : yCount - 1;
        for (int y = fromY; y <= toY; ++y) {
            if (next > end)
                return;
            const bool locked = lockItem >= 0 && memAPI->getValue(lockItem, x, y) != 0;
            if (!locked)
                memAPI->setValue(item, x, y, next);
            // A locked element keeps its place in the sequence.
            if (!single)
                ++next;
        }
    }
}

// ---- the setup wizard's forms -----------------------------------------------------------

int AbstractMenuModule::execSourceMenu(QWidget* parent, int index, QWidget* button, IMemAPI* memAPI, int current,
                                       SetupWizard* wizard)
{
    // The wizard forms use default names and the wizard's marks, and return the code without
    // writing it. The caller decides what to store.
    return runMenu(GeneralSourceMenu, parent, button, memAPI, index, current, true, wizard, false);
}

int AbstractMenuModule::execOutputPortMenu(QWidget* parent, int index, QWidget* button, IMemAPI* memAPI,
                                           int current, SetupWizard* wizard)
{
    return runMenu(OutputPortMenu, parent, button, memAPI, index, current, true, wizard, false);
}

int AbstractMenuModule::execInputSourceMenu(QWidget* parent, int index, QWidget* button, IMemAPI* memAPI,
                                            int current, SetupWizard* wizard)
{
    return runMenu(InputPortMenu, parent, button, memAPI, index, current, true, wizard, false);
}

// ---- captions -------------------------------------------------------------------------------

void AbstractMenuModule::setCaption(QAbstractButton* button, const QString& text)
{
    // The editor's own button class gets the text as it is; any other button gets shownText, so a
    // '&' in a label shows up instead of becoming a shortcut.
    if (auto* own = qobject_cast<PushButtonController*>(button))
        own->setText(text);
    else if (button != nullptr)
        button->setText(shownText(text));
}

void AbstractMenuModule::setMonitorMatrixInSourceCaption(int input, QAbstractButton* button, IMemAPI* memAPI)
{
    // patchSourceText takes the element index before the item and y after it, so each caption
    // reads element (input, 0) or (channel, y) of its item.
    setCaption(button, patchSourceText(input, SMD_MonMtrxMtrxInInPatch, memAPI, 0));
}

void AbstractMenuModule::setChannelStripInSourceCaption(int channel, int y, QAbstractButton* button,
                                                        IMemAPI* memAPI)
{
    setCaption(button, patchSourceText(channel, SMD_ChProcInInPatch, memAPI, y));
}

void AbstractMenuModule::setInsertReturnSourceCaption(int channel, QAbstractButton* button, IMemAPI* memAPI)
{
    setCaption(button, patchSourceText(channel, SMD_ChProcInInsertRtnInPatch, memAPI, 0));
}

void AbstractMenuModule::setSpeakerMatrixInSourceCaption(int input, QAbstractButton* button, IMemAPI* memAPI,
                                                         bool subIn)
{
    setCaption(button, patchSourceText(input, subIn ? SMD_SpProcSubInInPatch : SMD_SpProcMtrxInInPatch, memAPI, 0));
}

void AbstractMenuModule::setTalkbackMicSourceCaption(int x, int y, QAbstractButton* button, IMemAPI* memAPI)
{
    setCaption(button, patchSourceText(x, SMD_ComProcTbMicInPatch, memAPI, y));
}

void AbstractMenuModule::setAnalogOutSourceCaption(int port, QAbstractButton* button, IMemAPI* memAPI)
{
    setCaption(button, patchSourceText(port, SMD_OutPatchAnalogOutPatch, memAPI, 0));
}

void AbstractMenuModule::setAESEBUOutSourceCaption(int port, QAbstractButton* button, IMemAPI* memAPI)
{
    setCaption(button, patchSourceText(port, SMD_OutPatchAesOutPatch, memAPI, 0));
}

void AbstractMenuModule::setDanteOutSourceCaption(int port, QAbstractButton* button, IMemAPI* memAPI)
{
    setCaption(button, patchSourceText(port, SMD_OutPatchDanteOutPatch, memAPI, 0));
}
