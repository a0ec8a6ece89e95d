// The editor's fonts: the design's three faces mapped to what the machine
// has, and the pixel sizes the design's point sizes are shown at. Controls,
// views, dialogs and the window all draw text with them, so they stand apart
// from the window.
#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

namespace EditorFonts {

// Registers the editor fonts from the "Font" folder beside the executable and
// maps the design families ("M+ 1c regular", "M+ 1c medium", "M+ 1c bold")
// to the faces that are actually available.
void load();
// The available family and style for a design family; false when it is no
// design family or nothing could be mapped. Loads the fonts on first use.
bool mappedFace(const QString& designFamily, QString* family, QString* style);
// Applies the editor fonts below root (root itself unchanged); top-level
// widgets inside the tree are skipped with their subtree.
void install(QWidget* root);
// Pixel size shown for a point size: integer part of points x 1.34 + 0.5.
int pixelSizeForPointSize(qreal pointSize);

} // namespace EditorFonts
