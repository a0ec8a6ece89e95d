#include "Settings/MISCSettingsTab.h"

#include "Placeholders/PlaceholderPaint.h"

MISCSettingsTab::MISCSettingsTab(QWidget* parent, EditorWindow*, IMemAPI*)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MISCSettingsTab"));
    resize(1360, 663);
}

void MISCSettingsTab::updateSceneList()
{
    ++m_updateSceneListCount;
}

void MISCSettingsTab::refreshSceneList()
{
    ++m_refreshSceneListCount;
}

void MISCSettingsTab::paintEvent(QPaintEvent*)
{
    Placeholder::paintPanel(this, tr("MISC"));
}
