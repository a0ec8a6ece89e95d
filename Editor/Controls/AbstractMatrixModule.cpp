/*
 * Colour and font helpers that a matrix module applies to its child widgets. Each one edits a copy
 * of the widget's palette or font and sets it back. Every colour helper goes through setRoles, so
 * a null widget is ignored.
 */
#include "Controls/AbstractMatrixModule.h"

#include <QColor>
#include <QFont>
#include <QPalette>

#include "EditorFonts.h"

namespace {

const char* const kDefaultButtonText = "#ffffff";
const char* const kDefaultButtonFace = "#666666";
const char* const kButtonHighlight = "#019875";

// Overwrites only the listed roles on the copied palette, so roles that are not listed keep their
// current colours.
void setRoles(QWidget* widget, std::initializer_list<std::pair<QPalette::ColorRole, QColor>> roles)
{
    if (widget == nullptr)
        return;
    QPalette palette = widget->palette();
    for (const auto& role : roles)
        palette.setBrush(role.first, QBrush(role.second)); // every colour group
    widget->setPalette(palette);
}

} // namespace

AbstractMatrixModule::AbstractMatrixModule(QWidget* parent, IMemAPI* memAPI)
    : QWidget(parent)
    , m_memAPI(memAPI)
    , m_parent(parent)
{
}

AbstractMatrixModule::~AbstractMatrixModule() = default;

// Every parameter change notification is ignored here.
void AbstractMatrixModule::updateValue(int, int, int) {}

void AbstractMatrixModule::setBackgroundColor(QWidget* widget, const QString& colour)
{
    setRoles(widget, {{QPalette::Window, QColor(colour)}});
}

void AbstractMatrixModule::setDefaultButtonPalette(QWidget* widget)
{
    // The default pair goes through setButtonPalette, so default buttons also get the shared
    // highlight and white highlighted text.
    setButtonPalette(widget, QLatin1String(kDefaultButtonText), QLatin1String(kDefaultButtonFace));
}

void AbstractMatrixModule::setButtonPalette(QWidget* widget, const QString& textColour, const QString& buttonColour)
{
    setRoles(widget, {{QPalette::ButtonText, QColor(textColour)},
                      {QPalette::Button, QColor(buttonColour)},
                      {QPalette::Highlight, QColor(kButtonHighlight)},
                      {QPalette::HighlightedText, QColor(Qt::white)}});
}

void AbstractMatrixModule::setTextColors(QWidget* widget, const QString& foreground, const QString& background)
{
    setRoles(widget, {{QPalette::WindowText, QColor(foreground)}, {QPalette::Window, QColor(background)}});
}

void AbstractMatrixModule::setSmallFont(QWidget* widget)
{
    if (widget == nullptr)
        return;
    QFont font = widget->font();
    // 8 points is turned into a pixel size through EditorFonts, so the font size is set in pixels.
    font.setPixelSize(EditorFonts::pixelSizeForPointSize(8));
    widget->setFont(font);
}
