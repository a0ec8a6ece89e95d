#include "Settings/SpeakerMatrixSettingsTab.h"

#include "Controls/TextLabelController.h"
#include "ui_SpeakerMatrixSettingsTab.h"

namespace {

constexpr int kInputs = 32;

// The Source cells' contents margins, which a form cannot carry for a plain
// widget: the text keeps 5 pixels from either side and its area reaches one
// pixel beyond the cell at top and bottom.
void setSourceMargins(QWidget* page)
{
    for (int n = 1; n <= kInputs; ++n) {
        auto* source = page->findChild<TextLabelController*>(QStringLiteral("m_pSpeakerMatrix%1Source").arg(n));
        if (source == nullptr)
            continue;
        // Margins that respect the (empty) safe area would be clamped to zero.
        source->setAttribute(Qt::WA_ContentsMarginsRespectsSafeArea, false);
        source->setContentsMargins(5, -1, 5, -1);
    }
}

} // namespace

SpeakerMatrixSettingsTab::SpeakerMatrixSettingsTab(QWidget* parent, EditorWindow*, IMemAPI*)
    : QWidget(parent)
    , m_pUi(new Ui_SpeakerMatrixSettingsTab)
{
    m_pUi->setupUi(this);
    setSourceMargins(this);
}

SpeakerMatrixSettingsTab::~SpeakerMatrixSettingsTab() = default;
