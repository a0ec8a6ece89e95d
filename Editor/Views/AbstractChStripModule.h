// The common base of the widgets that show one input channel (the channel
// strip and the selected-channel tab): the parameter API, the channel shown,
// the channel's show-cough-icons flag, and what both do alike with them:
// observing the module on-switches and the output patches, colouring the
// module labels by their on-state, and choosing which cough indicator shows.
//
// The parameter API keys observers by item and channel only, so every
// registration made here is a separate one and must be removed exactly once;
// a subclass removes those of its old channel before it changes the channel
// and adds those of the new one afterwards. Everything runs on the GUI thread.
#pragma once

#include <QString>
#include <QWidget>

#include "RDQ4/IMemAPI.h"

class AbstractChStripModule : public QWidget, public IMemAPIValueObserver {
    Q_OBJECT

public:
    // Module label colours.
    static constexpr const char* kFilterOnColor = "#55ff7f";
    static constexpr const char* kEqOnColor = "#3399ff";
    static constexpr const char* kCompOnColor = "#ff9900";
    static constexpr const char* kInsertOnColor = "#c463f5";
    static constexpr const char* kModuleOffColor = "#999999";

    AbstractChStripModule(QWidget* parent, IMemAPI* memAPI);

    IMemAPI* memAPI() const { return m_memAPI; }
    int channel() const { return m_channel; }
    bool showCoughIcons() const { return m_showCoughIcons; }

    // With true registers this widget for the channel's EQ, COMP, INSERT, HPF
    // and LPF on-switches and for the four EQ band types; with false removes
    // the same registrations. Nothing while the channel is negative.
    void setModuleObservers(bool add);
    // With true registers for every Dante (64), analog (8) and AES/EBU (16)
    // output patch; with false removes them.
    void setOutputPatchObservers(bool add);

    // Text colour of the label in every colour group, so a disabled strip
    // still shows the module's state. Colours are Qt colour names.
    static void setLabelColor(QWidget* label, bool on, const QString& onColor, const QString& offColor);
    void updateFilterLabel(QWidget* label);
    void updateEqLabel(QWidget* label);
    void updateCompLabel(QWidget* label);
    void updateInsertLabel(QWidget* label);
    // Shows at most one pair: none while the flag is off, else the disabled
    // pair when the cough is forced on, else the on or the off pair.
    void updateCoughIcons(QWidget* onIcon, QWidget* onLabel, QWidget* offIcon, QWidget* offLabel,
                          QWidget* disableIcon, QWidget* disableLabel);

protected:
    void setCurrentChannel(int channel) { m_channel = channel; }
    void setShowCoughIcons(bool show) { m_showCoughIcons = show; }

private:
    bool isOn(int item) const;

    IMemAPI* m_memAPI;
    int m_channel = 0;
    bool m_showCoughIcons = false;
};
