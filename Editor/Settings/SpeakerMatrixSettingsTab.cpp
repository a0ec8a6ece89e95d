#include "Settings/SpeakerMatrixSettingsTab.h"

#include "Placeholders/PlaceholderPaint.h"

SpeakerMatrixSettingsTab::SpeakerMatrixSettingsTab(QWidget* parent, EditorWindow*, IMemAPI*)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SpeakerMatrixSettingsTab"));
    resize(1360, 663);
}

void SpeakerMatrixSettingsTab::paintEvent(QPaintEvent*)
{
    Placeholder::paintPanel(this, tr("Speaker Matrix"));
}
