// The middle of the main view: the selected-channel tab and the
// monitor-control tab on the same place, switched by the two tab buttons
// above them ("Monitor Control" first). A shadow lies over the lower part of
// the button whose tab is not shown. The section hands the main view's calls
// on to the tabs and refreshes the insert captions when the sample rate
// changes.
//
// Threads: updateValue may be called on a worker thread; there it only emits
// its private signal, queued to the slot.
#pragma once

#include <QWidget>

#include <memory>

#include "RDQ4/IMemAPI.h"

class EditorWindow;
class MonitorControlTab;
class SelectedChannelTab;

namespace Ui {
class CenterSection;
}

class CenterSection : public QWidget, public IMemAPIValueObserver {
    Q_OBJECT

public:
    enum Tab : int { SelectedChannel = 0, MonitorControl = 1 };

    CenterSection(QWidget* parent, EditorWindow* window, IMemAPI* memAPI);
    ~CenterSection() override;

    // -1 until the first tab is applied, then 0 or 1.
    int currentTab() const { return m_currentTab; }
    SelectedChannelTab* selectedChannelTab() const { return m_selectedChannelTab; }
    MonitorControlTab* monitorControlTab() const { return m_monitorControlTab; }

    // ---- forwarded to the tabs ----------------------------------------------------
    void setChannel(int channel);
    void setChannelMeter(int code);
    void setGRMeter(int code);
    void setCompOutMeter(int code);
    void setShowVoiceOver(int channel, bool show);
    void updateCoughStatus();
    void setLockSPLLevel(bool lock);
    void initMonitorControl();

signals:
    void _updateValue(int address, int addressX, int addressY);

public slots:
    void updateTab();
    void updateValue(int address, int addressX, int addressY) override;

private:
    std::unique_ptr<Ui::CenterSection> m_ui;
    EditorWindow* m_window;
    IMemAPI* m_memAPI;
    int m_currentTab = -1;
    SelectedChannelTab* m_selectedChannelTab = nullptr;
    MonitorControlTab* m_monitorControlTab = nullptr;
};
