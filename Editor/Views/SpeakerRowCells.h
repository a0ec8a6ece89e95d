// The cells of the speaker management view's rows (the outputs and the direct
// speaker sends): their colours and how each cell is set up.
#pragma once

#include <QRect>
#include <QWidget>

#include "Controls/AbstractMatrixModule.h"

namespace SpeakerRowCells {

inline constexpr const char* kNumberText = "#333333";
inline constexpr const char* kNumberBackground = "#cccccc";
// Shown only: names, set letters, and fields while locked.
inline constexpr const char* kShownText = "#999999";
inline constexpr const char* kShownBackground = "#000000";
// Fields that take edits.
inline constexpr const char* kEditText = "#ffffff";
inline constexpr const char* kEditBackground = "#666666";

// Places a cell in its row, filling its own background, in the small font.
inline void prepareCell(QWidget* cell, const QRect& geometry)
{
    cell->setGeometry(geometry);
    cell->setAutoFillBackground(true);
    AbstractMatrixModule::setSmallFont(cell);
}

} // namespace SpeakerRowCells
