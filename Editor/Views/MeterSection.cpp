#include "Views/MeterSection.h"

#include "Placeholders/PlaceholderPaint.h"

MeterSection::MeterSection(QWidget* parent, EditorWindow* window, IMemAPI* memAPI)
    : QWidget(parent)
    , m_pWindow(window)
    , m_pMemAPI(memAPI)
{
    resize(1360, 147);
}

void MeterSection::paintEvent(QPaintEvent*)
{
    Placeholder::paintPanel(this, tr("Meters"));
}
