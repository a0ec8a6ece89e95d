#include "Controls/MeterTalkbackLabel.h"

#include <QEvent>

#include "EditorFonts.h"
#include "ui_MeterTalkbackLabel.h"

MeterTalkbackLabel::MeterTalkbackLabel(QWidget* parent) : QWidget(parent), m_ui(new Ui::MeterTalkbackLabel)
{
    m_ui->setupUi(this);
    // The form gives 7 points; the window shows points by its own pixel rule,
    // whether or not the label is in the tree when the window installs fonts.
    QFont font = this->font();
    QString family;
    QString style;
    if (EditorFonts::mappedFace(font.family(), &family, &style)) {
        font.setFamily(family);
        font.setStyleName(style);
    }
    font.setPixelSize(EditorFonts::pixelSizeForPointSize(7));
    setFont(font);
}

MeterTalkbackLabel::~MeterTalkbackLabel() = default;

void MeterTalkbackLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
