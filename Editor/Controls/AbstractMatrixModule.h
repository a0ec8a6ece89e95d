// The common base of the small header widgets that stand beside the crosspoint
// grid (matrix input rows, channel-strip rows, output columns, speaker-matrix
// inputs and alternative sources): a widget that observes parameters and keeps
// its parameter API and parent, plus a few styling helpers for labels, buttons
// and text fields that the matrix views also use on widgets of their own.
//
// The base registers no observer: each derived widget registers the cells it
// shows and removes exactly those in its destructor. A derived widget that is
// notified off the GUI thread declares its own private _updateValue(int,int,int)
// signal, queued to the slot updateValue(), which reaches its override.
#pragma once

#include <QString>
#include <QWidget>

#include "RDQ4/IMemAPI.h"

class AbstractMatrixModule : public QWidget, public IMemAPIValueObserver {
    Q_OBJECT

public:
    AbstractMatrixModule(QWidget* parent, IMemAPI* memAPI);
    ~AbstractMatrixModule() override;

    IMemAPI* memAPI() const { return m_memAPI; }
    QWidget* parentModuleWidget() const { return m_parent; }

    // ---- styling; static in effect, usable on any widget (null is ignored) ----
    // Window role only, every colour group: text colours stay as they are.
    static void setBackgroundColor(QWidget* widget, const QString& colour);
    // White text on "#666666" buttons, "#019875" highlight with white text.
    static void setDefaultButtonPalette(QWidget* widget);
    static void setButtonPalette(QWidget* widget, const QString& textColour, const QString& buttonColour);
    // WindowText and Window together.
    static void setTextColors(QWidget* widget, const QString& foreground, const QString& background);
    // The widget's own font (family and weight kept) at 8 points, turned into
    // pixels by the window's rule so it does not follow the screen's DPI.
    static void setSmallFont(QWidget* widget);

public slots:
    // Does nothing here; derived widgets override it. As a slot it is called
    // virtually, so a queued call reaches the override.
    void updateValue(int address, int addressX, int addressY) override;

protected:
    IMemAPI* m_memAPI;
    QWidget* m_parent;
};
