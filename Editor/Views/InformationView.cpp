#include "Views/InformationView.h"

#include "EditorWindow.h"
#include "LegalDialog.h"
#include "Placeholders/PlaceholderPaint.h"

#include <QPushButton>

InformationView::InformationView(EditorWindow* window, IMemAPI* memAPI)
    : EditorView(window, memAPI)
    , m_pLegalButton(new QPushButton(tr("Legal"), this))
{
    resize(1360, 726);
    m_pLegalButton->setObjectName(QStringLiteral("m_pLegalButton"));
    m_pLegalButton->setGeometry(1230, 676, 110, 30);
    connect(m_pLegalButton, &QPushButton::clicked, this, &InformationView::showLegal);
}

void InformationView::showLegal()
{
    LegalDialog dialog(this);
    dialog.exec();
}

void InformationView::paintEvent(QPaintEvent*)
{
    Placeholder::paintPanel(this, tr("Information"));
}
