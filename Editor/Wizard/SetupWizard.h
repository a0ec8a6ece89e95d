// The new-project wizard. Until its pages land it is the least the main window
// and the source menus need: it can be built and run (and is always
// cancelled), and its hooks for the source menus mark and rename nothing.
#pragma once

#include <QDialog>
#include <QString>

class EditorWindow;
class IMemAPI;

class SetupWizard : public QDialog {
    Q_OBJECT

public:
    SetupWizard(EditorWindow* parent, IMemAPI* memAPI);

    int exec() override;

    // Hooks of the source menus while the wizard runs.
    QString directSpeakerOutName(int index) const;
    void markUsedSource(int code, QString& name) const;
    void markUsedDestination(int portCode, QString& name) const;

private:
    IMemAPI* m_memAPI;
};
