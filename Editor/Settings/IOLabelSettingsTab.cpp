#include "Settings/IOLabelSettingsTab.h"

#include "Placeholders/PlaceholderPaint.h"

IOLabelSettingsTab::IOLabelSettingsTab(QWidget* parent, EditorWindow*, IMemAPI*)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("IOLabelSettingsTab"));
    resize(1360, 663);
}

void IOLabelSettingsTab::paintEvent(QPaintEvent*)
{
    Placeholder::paintPanel(this, tr("IO Label"));
}
