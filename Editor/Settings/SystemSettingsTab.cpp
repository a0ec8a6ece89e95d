#include "Settings/SystemSettingsTab.h"

#include "Placeholders/PlaceholderPaint.h"

SystemSettingsTab::SystemSettingsTab(QWidget* parent, EditorWindow*, IMemAPI*)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SystemSettingsTab"));
    resize(1360, 663);
}

void SystemSettingsTab::paintEvent(QPaintEvent*)
{
    Placeholder::paintPanel(this, tr("System"));
}
