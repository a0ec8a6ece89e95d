// Tool tips made from names. Names come from project files and processors:
// they are data, shown as they are. Qt shows a tip that looks like markup as
// rich text (a label "<img src=...>" would even load a local file), and a
// plain tip with "&lt;" in it as a "<": so a name's tip is always handed to
// Qt as escaped rich text that reads exactly as the name, blanks and line
// breaks kept.
#pragma once

#include <QString>

inline QString plainToolTip(const QString& text)
{
    if (text.isEmpty())
        return QString();
    return QStringLiteral("<p style=\"white-space:pre\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}
