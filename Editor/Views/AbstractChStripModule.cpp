/*
 * Implements what the channel widgets share. It registers observers for the channel's module
 * switches, EQ band types and all output patches, colours the module labels from those switches,
 * and chooses which cough indicator shows. Every reading goes through isOn, which asks the
 * parameter API for the item at the current channel with y 0 and treats any non-zero value as on.
 */
#include "Views/AbstractChStripModule.h"

#include <QColor>
#include <QPalette>

#include "ParameterMemory/SmdItems.h"

namespace {

// The five on-switches, observed at y 0; the EQ band types are registered separately, once per
// band.
const int kModuleSwitches[] = {SMD_ChProcInEqOn, SMD_ChProcInCompOn, SMD_ChProcInInsertOn,
                               SMD_ChProcInFilterHpfOn, SMD_ChProcInFilterLpfOn};

// Callers may pass null for widgets their form lacks; those are skipped.
void setShown(QWidget* widget, bool shown)
{
    if (widget != nullptr)
        widget->setVisible(shown);
}

}  // namespace

AbstractChStripModule::AbstractChStripModule(QWidget* parent, IMemAPI* memAPI) : QWidget(parent), m_memAPI(memAPI)
{
}

void AbstractChStripModule::setModuleObservers(bool add)
{
    // A negative channel means no channel is shown, so there is nothing to register or remove.
    if (m_memAPI == nullptr || m_channel < 0)
        return;
    if (add) {
        for (int item : kModuleSwitches)
            m_memAPI->addObserver(this, item, m_channel, 0);
        for (int y = 0; y < SMD_CHANNEL_EQ_BAND_COUNT; ++y)
            m_memAPI->addObserver(this, SMD_ChProcInEqType, m_channel, y);
    } else {
        // Removal walks in the reverse order of registration with the same item, x and y triples,
        // so each add is matched by exactly one remove.
        for (int y = 0; y < SMD_CHANNEL_EQ_BAND_COUNT; ++y)
            m_memAPI->removeObserver(this, SMD_ChProcInEqType, m_channel, y);
        for (int item : kModuleSwitches)
            m_memAPI->removeObserver(this, item, m_channel, 0);
    }
}

void AbstractChStripModule::setOutputPatchObservers(bool add)
{
    if (m_memAPI == nullptr)
        return;
    if (add) {
        for (int x = 0; x < SMD_DANTE_OUT_COUNT; ++x)
            m_memAPI->addObserver(this, SMD_OutPatchDanteOutPatch, x, 0);
        for (int x = 0; x < SMD_ANALOG_OUT_COUNT; ++x)
            m_memAPI->addObserver(this, SMD_OutPatchAnalogOutPatch, x, 0);
        for (int x = 0; x < SMD_AES_OUT_COUNT; ++x)
            m_memAPI->addObserver(this, SMD_OutPatchAesOutPatch, x, 0);
    } else {
        // Same reverse order as in setModuleObservers: AES/EBU, analog, then Dante.
        for (int x = 0; x < SMD_AES_OUT_COUNT; ++x)
            m_memAPI->removeObserver(this, SMD_OutPatchAesOutPatch, x, 0);
        for (int x = 0; x < SMD_ANALOG_OUT_COUNT; ++x)
            m_memAPI->removeObserver(this, SMD_OutPatchAnalogOutPatch, x, 0);
        for (int x = 0; x < SMD_DANTE_OUT_COUNT; ++x)
            m_memAPI->removeObserver(this, SMD_OutPatchDanteOutPatch, x, 0);
    }
}

void AbstractChStripModule::setLabelColor(QWidget* label, bool on, const QString& onColor, const QString& offColor)
{
    if (label == nullptr)
        return;
    // Starts from the label's own palette, so its other roles keep their colours.
    QPalette palette = label->palette();
    // The two-argument form sets the role in every colour group.
    palette.setBrush(QPalette::WindowText, QBrush(QColor(on ? onColor : offColor), Qt::SolidPattern));
    label->setPalette(palette);
}

bool AbstractChStripModule::isOn(int item) const
{
    // False without a parameter API, so labels then show their off colour and the cough switches
    // read as off.
    return m_memAPI != nullptr && m_memAPI->getValue(item, m_channel, 0) != 0;
}

void AbstractChStripModule::updateFilterLabel(QWidget* label)
{
    // Example: HPF off and LPF on still give kFilterOnColor; only both off gives kModuleOffColor.
    const bool on = isOn(SMD_ChProcInFilterHpfOn) || isOn(SMD_ChProcInFilterLpfOn);
    setLabelColor(label, on, QString::fromLatin1(kFilterOnColor), QString::fromLatin1(kModuleOffColor));
}

void AbstractChStripModule::updateEqLabel(QWidget* label)
{
    setLabelColor(label, isOn(SMD_ChProcInEqOn), QString::fromLatin1(kEqOnColor),
                  QString::fromLatin1(kModuleOffColor));
}

void AbstractChStripModule::updateCompLabel(QWidget* label)
{
    setLabelColor(label, isOn(SMD_ChProcInCompOn), QString::fromLatin1(kCompOnColor),
                  QString::fromLatin1(kModuleOffColor));
}

void AbstractChStripModule::updateInsertLabel(QWidget* label)
{
    setLabelColor(label, isOn(SMD_ChProcInInsertOn), QString::fromLatin1(kInsertOnColor),
                  QString::fromLatin1(kModuleOffColor));
}

void AbstractChStripModule::updateCoughIcons(QWidget* onIcon, QWidget* onLabel, QWidget* offIcon,
                                             QWidget* offLabel, QWidget* disableIcon, QWidget* disableLabel)
{
    const bool coughOn = isOn(SMD_ChProcInCoughOnForGui);
    const bool forcedOn = isOn(SMD_ChProcInCoughForceOnForGui);
    // Example: flag on, forced on and cough on gives kDisabled, so only the disabled pair shows;
    // with the flag off all six widgets are hidden whatever the switches hold.
    enum { kNone, kOn, kOff, kDisabled } shown = kNone;
    if (m_showCoughIcons)
        shown = forcedOn ? kDisabled : coughOn ? kOn : kOff;
    // Every widget is set either way, so a pair shown for an earlier state is hidden.
    setShown(onIcon, shown == kOn);
    setShown(onLabel, shown == kOn);
    setShown(offIcon, shown == kOff);
    setShown(offLabel, shown == kOff);
    setShown(disableIcon, shown == kDisabled);
    setShown(disableLabel, shown == kDisabled);
}
