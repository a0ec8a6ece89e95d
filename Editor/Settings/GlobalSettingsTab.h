// The Global page of the settings view: the General, IO Label and GPI pages
// under a row of three tabs. A container only: it binds and observes nothing.
#pragma once

#include <QWidget>

#include <memory>

class EditorWindow;
class IMemAPI;
class GeneralSettingsTab;
class IOLabelSettingsTab;
class GPISettingsTab;
class Ui_GlobalSettingsTab;

class GlobalSettingsTab : public QWidget {
    Q_OBJECT

public:
    GlobalSettingsTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI);
    ~GlobalSettingsTab() override;

public slots:
    // Shows the selection bar and page of the tab group's value, when it changed.
    void updateTab();

private:
    std::unique_ptr<Ui_GlobalSettingsTab> m_pUi;
    EditorWindow* m_pEditorWindow;
    IMemAPI* m_pMemAPI;
    int m_currentTab = -1;
    GeneralSettingsTab* m_pGeneralSettingsTab = nullptr;
    IOLabelSettingsTab* m_pIOLabelSettingsTab = nullptr;
    GPISettingsTab* m_pGPISettingsTab = nullptr;
};
