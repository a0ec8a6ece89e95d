// The General page of the global settings: the word clock source
// (SMD_DevWclkSource) with the lock status of the chosen source
// (SMD_DevClkSourceLockSts, one instance per source) shown only while online,
// the all-mute mode of the scene 1 button, what the main monitor does at launch
// and at scene recall, and its dim during talkback. The bound controls do all
// editing; the page itself only decides which lock status is visible.
//
// Threads: updateValue may be called on a device worker thread; there it only
// emits _updateValue, queued to the same slot on the GUI thread.
#pragma once

#include <QWidget>

#include <memory>

#include "RDQ4/IMemAPI.h"

class EditorWindow;
class Ui_GeneralSettingsTab;

class GeneralSettingsTab : public QWidget, public IMemAPIValueObserver {
    Q_OBJECT

public:
    GeneralSettingsTab(QWidget* parent, EditorWindow* editorWindow, IMemAPI* memAPI);
    ~GeneralSettingsTab() override;

signals:
    void _updateValue(int address, int addressX, int addressY);

public slots:
    void updateValue(int address, int addressX, int addressY) override;
    // Shows the lock status of the selected source while online, else none.
    void updateWordClockSource();

private:
    std::unique_ptr<Ui_GeneralSettingsTab> m_pUi;
    EditorWindow* m_pEditorWindow;
    IMemAPI* m_pMemAPI;
};
