// View 5 of the main window: the input and the output patch page under a row
// of two tabs. Both pages are built once and keep their observers while
// hidden, so a page shows the current memory whenever it is chosen; the
// chosen tab lasts only while the window lives.
#pragma once

#include "EditorView.h"

class EditorWindow;
class InputPatchTab;
class OutputPatchTab;
class Ui_PatchView;

class PatchView : public EditorView {
    Q_OBJECT

public:
    PatchView(EditorWindow* window, IMemAPI* memAPI);
    ~PatchView() override;

    Ui_PatchView* form() const { return ui; }
    InputPatchTab* inputPatchTab() const { return m_pInputPatchTab; }
    OutputPatchTab* outputPatchTab() const { return m_pOutputPatchTab; }

public slots:
    // Shows the selection bar and page of the tab group's value, when it changed.
    void updateTab();

private:
    Ui_PatchView* ui;
    // 0 input, 1 output; -1 until the first updateTab().
    int m_currentTab;
    InputPatchTab* m_pInputPatchTab = nullptr;
    OutputPatchTab* m_pOutputPatchTab = nullptr;
};
