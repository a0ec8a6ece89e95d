// The wizard's speaker set page (id 4): the first output port of each of the
// four speaker sets. Set A takes as many outputs as the speaker format has
// channels, sets B to D two each; a choice is stored only when its outputs
// are free and fit into the port block of the first one.
#pragma once

#include <QWizardPage>

#include "Controls/AbstractMenuModule.h"

class IMemAPI;
class QAbstractButton;
class SetupWizard;
class Ui_SpeakerSetPage;

class SpeakerSetPage : public QWizardPage, public AbstractMenuModule {
    Q_OBJECT

public:
    SpeakerSetPage(QWidget* parent, IMemAPI* memAPI);
    ~SpeakerSetPage() override;

    void initializePage() override;

private slots:
    void selectSource1();
    void selectSource2();
    void selectSource3();
    void selectSource4();

private:
    void selectSource(int set);
    QAbstractButton* destinationButton(int set) const;
    void showPort(int set);

    Ui_SpeakerSetPage* ui;
    IMemAPI* memAPI;           // names ports; never read for values
    SetupWizard* setupWizard;  // the parent, when it is the wizard
};
