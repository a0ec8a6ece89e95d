/*
 * Switches between the input and output patch pages. The constructor places both pages at the same
 * spot below the tab strip. updateTab shows the selection bar and page that match the tab group's
 * value and hides the other pair.
 */
#include "Views/PatchView.h"

#include "EditorWindow.h"
#include "Views/InputPatchTab.h"
#include "Views/OutputPatchTab.h"
#include "ui_PatchView.h"

PatchView::PatchView(EditorWindow* window, IMemAPI* memAPI)
    : EditorView(window, memAPI), ui(new Ui_PatchView), m_currentTab(-1)
{
    ui->setupUi(this);
    // The pages fill the view below the tab strip, above the form's widgets.
    m_pInputPatchTab = new InputPatchTab(this, window, memAPI);
    m_pInputPatchTab->move(0, 63);
    m_pOutputPatchTab = new OutputPatchTab(this, window, memAPI);
    m_pOutputPatchTab->move(0, 63);
    updateTab();
    connect(ui->m_pTabButtonGroup, &ButtonGroupController::valueUpdated, this, &PatchView::updateTab);
}

PatchView::~PatchView()
{
    delete ui;
}

void PatchView::updateTab()
{
    const int tab = ui->m_pTabButtonGroup->value();
    // m_currentTab starts at -1, so the constructor's call applies a first value of 0 or 1; a
    // repeated value does nothing.
    if (tab == m_currentTab)
        return;
    m_currentTab = tab;
    ui->m_pInputPatchSelect->setVisible(tab == 0);
    m_pInputPatchTab->setVisible(tab == 0);
    ui->m_pOutputPatchSelect->setVisible(tab == 1);
    m_pOutputPatchTab->setVisible(tab == 1);
}
