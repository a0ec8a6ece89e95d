// The plain base of the eight views of the main window: a child of the window
// placed below the title bar, hidden until the window selects it.
#pragma once

#include <QWidget>

class IMemAPI;

class EditorView : public QWidget {
    Q_OBJECT

public:
    EditorView(QWidget* window, IMemAPI* memAPI);

protected:
    // The owning EditorWindow (kept as QWidget so views need not include it).
    QWidget* m_pWindow;
    IMemAPI* m_pMemAPI;
};
