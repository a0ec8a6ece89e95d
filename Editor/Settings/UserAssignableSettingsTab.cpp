#include "Settings/UserAssignableSettingsTab.h"

#include "ui_UserAssignableSettingsTab.h"

UserAssignableSettingsTab::UserAssignableSettingsTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI)
    : QWidget(parent)
    , m_pUi(new Ui_UserAssignableSettingsTab)
    , m_pEditorWindow(window)
    , m_pMemAPI(memAPI)
{
    m_pUi->setupUi(this);
}

UserAssignableSettingsTab::~UserAssignableSettingsTab() = default;
