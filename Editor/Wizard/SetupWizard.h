// Placeholder of the new-project wizard: what the main window and the source
// menus use of it. It never finishes (exec rejects), so New through the wizard
// changes nothing, and its hooks leave names as they are. The pages, answers
// and allocation rules land with the wizard's own work.
#pragma once

#include <QDialog>
#include <QString>

class EditorWindow;
class IMemAPI;

class SetupWizard : public QDialog {
    Q_OBJECT

public:
    SetupWizard(EditorWindow* parent, IMemAPI* memAPI);

    // Rejected at once: there are no pages to finish yet.
    int exec() override;

    // The name of direct speaker output `index` (0..5) under the answers; with
    // no speaker set in use every output keeps its plain number.
    QString directSpeakerOutName(int index) const;
    // Append "*" to a name whose code the answers already use; no answers, no marks.
    void markUsedSource(int code, QString& name) const;
    void markUsedDestination(int portCode, QString& name) const;

private:
    IMemAPI* m_memAPI;
};
