#include "Settings/TalkbackDestinationSettingsTab.h"

#include "Placeholders/PlaceholderPaint.h"

TalkbackDestinationSettingsTab::TalkbackDestinationSettingsTab(QWidget* parent, EditorWindow*, IMemAPI*)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TalkbackDestinationSettingsTab"));
    resize(1360, 663);
}

void TalkbackDestinationSettingsTab::paintEvent(QPaintEvent*)
{
    Placeholder::paintPanel(this, tr("Talkback Destination"));
}
