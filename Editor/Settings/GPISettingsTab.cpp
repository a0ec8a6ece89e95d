#include "Settings/GPISettingsTab.h"

#include "Placeholders/PlaceholderPaint.h"

GPISettingsTab::GPISettingsTab(QWidget* parent, EditorWindow*, IMemAPI*)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("GPISettingsTab"));
    resize(1360, 663);
}

void GPISettingsTab::paintEvent(QPaintEvent*)
{
    Placeholder::paintPanel(this, tr("GPI"));
}
