/*
 * Builds one view as a hidden child of the window, placed below the title bar.
 */
#include "EditorView.h"

EditorView::EditorView(QWidget* window, IMemAPI* memAPI)
    : QWidget(window)
    , m_pWindow(window)
    , m_pMemAPI(memAPI)
{
    move(0, 34);
    hide();
}
