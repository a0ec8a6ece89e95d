// The User Assignable page of the scene settings: the 35 user-assignable keys,
// each with a label (item 172), a colour (item 173, chosen in
// UserAssignableColorPopup) and a function with its parameter (item 171).
//
// Its form shows the key place panel, a picture of the keys in five columns
// with the current-key marker, and the key list, one row per key in two
// columns under their headers, with the selection frame round the current row.
// The labels are bound to their keys by the form; the page itself builds the
// form and keeps it.
#pragma once

#include <QWidget>

#include <memory>

class EditorWindow;
class IMemAPI;
class Ui_UserAssignableSettingsTab;

class UserAssignableSettingsTab : public QWidget {
    Q_OBJECT

public:
    UserAssignableSettingsTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI);
    ~UserAssignableSettingsTab() override;

private:
    std::unique_ptr<Ui_UserAssignableSettingsTab> m_pUi;
    EditorWindow* m_pEditorWindow;
    IMemAPI* m_pMemAPI;
};
