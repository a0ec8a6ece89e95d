#include "Settings/IOLabelSettingsTab.h"

#include <QRegExp>
#include <QRegExpValidator>

#include "Controls/TextEditController.h"
#include "ui_IOLabelSettingsTab.h"

namespace {

// 0 to 17 characters from the blank to the tilde. Every beginning of an
// accepted text is accepted too, so a keystroke or paste that would leave the
// pattern is refused whole and what an editor commits always fits the item.
const QRegExp kLabelPattern(QStringLiteral("^[ !-~]{0,17}$"), Qt::CaseSensitive, QRegExp::RegExp);

} // namespace

IOLabelSettingsTab::IOLabelSettingsTab(QWidget* parent, EditorWindow*, IMemAPI*)
    : QWidget(parent)
    , m_pUi(new Ui_IOLabelSettingsTab)
{
    m_pUi->setupUi(this);
    auto* validator = new QRegExpValidator(kLabelPattern, this);
    for (TextEditController* editor : editors()) {
        // The text area reaches one pixel beyond the field at top and bottom;
        // margins that respect the (empty) safe area would be clamped to zero.
        editor->setAttribute(Qt::WA_ContentsMarginsRespectsSafeArea, false);
        editor->setContentsMargins(4, -1, 4, -1);
        editor->setValidator(validator);
    }
}

IOLabelSettingsTab::~IOLabelSettingsTab() = default;

QList<TextEditController*> IOLabelSettingsTab::editors() const
{
    // The form creates them in port order, group by group.
    return findChildren<TextEditController*>(QString(), Qt::FindDirectChildrenOnly);
}
