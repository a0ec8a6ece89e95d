// Stand-in widgets for screens whose own work lands later: they paint a plain
// panel with their name, so the frame around them can be built and looked at.
#pragma once

#include <QString>

class QWidget;

namespace Placeholder {
void paintPanel(QWidget* widget, const QString& name);
}
