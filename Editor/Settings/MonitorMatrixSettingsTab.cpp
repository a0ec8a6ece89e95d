#include "Settings/MonitorMatrixSettingsTab.h"

#include "Placeholders/PlaceholderPaint.h"

MonitorMatrixSettingsTab::MonitorMatrixSettingsTab(QWidget* parent, EditorWindow*, IMemAPI*)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MonitorMatrixSettingsTab"));
    resize(1360, 663);
}

void MonitorMatrixSettingsTab::paintEvent(QPaintEvent*)
{
    Placeholder::paintPanel(this, tr("Monitor Matrix"));
}
