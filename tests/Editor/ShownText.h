// What a user reads where the editor shows a name, worked out the way Qt
// shows it, so a test compares the text on screen with the name itself.
#pragma once

#include <QString>
#include <QTextDocument>

// A label's or message box's text in its text format: automatic takes a text
// that looks like markup for rich text.
inline QString shownText(const QString& text, Qt::TextFormat format)
{
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text)))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// A tool tip: Qt takes a tip that looks like markup for rich text.
inline QString shownToolTip(const QString& tip)
{
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

// A menu entry, or the text of a widget that reads mnemonics: "&&" shows as
// one "&", a lone "&" only underlines the next character and is not shown.
inline QString shownMnemonicText(const QString& text)
{
    QString shown;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
                shown += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        shown += text.at(i);
    }
    return shown;
}
