#include "Settings/UserAssignableSettingsTab.h"

#include "Placeholders/PlaceholderPaint.h"

UserAssignableSettingsTab::UserAssignableSettingsTab(QWidget* parent, EditorWindow*, IMemAPI*)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("UserAssignableSettingsTab"));
    resize(1360, 663);
}

void UserAssignableSettingsTab::paintEvent(QPaintEvent*)
{
    Placeholder::paintPanel(this, tr("User Assignable"));
}
