#include "Settings/EditorSettingsTab.h"

#include "Placeholders/PlaceholderPaint.h"

namespace {

QString flag(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

EditorSettingsTab::EditorSettingsTab(QWidget* parent, EditorWindow*, IMemAPI*)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("EditorSettingsTab"));
    resize(1360, 692);
}

void EditorSettingsTab::setKnobOperationType(int type)
{
    m_calls << QStringLiteral("setKnobOperationType(%1)").arg(type);
}

void EditorSettingsTab::setRecallConfirmation(bool on)
{
    m_calls << QStringLiteral("setRecallConfirmation(%1)").arg(flag(on));
}

void EditorSettingsTab::setStoreConfirmation(bool on)
{
    m_calls << QStringLiteral("setStoreConfirmation(%1)").arg(flag(on));
}

void EditorSettingsTab::setTalkbackButtonBehavior(int behavior)
{
    m_calls << QStringLiteral("setTalkbackButtonBehavior(%1)").arg(behavior);
}

void EditorSettingsTab::setShowVoiceOver(int channel, bool show)
{
    m_calls << QStringLiteral("setShowVoiceOver(%1, %2)").arg(channel).arg(flag(show));
}

void EditorSettingsTab::setLockSPLLevel(bool lock)
{
    m_calls << QStringLiteral("setLockSPLLevel(%1)").arg(flag(lock));
}

void EditorSettingsTab::paintEvent(QPaintEvent*)
{
    Placeholder::paintPanel(this, tr("Editor"));
}
