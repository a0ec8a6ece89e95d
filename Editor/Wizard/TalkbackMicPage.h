// The wizard's talkback microphone page (id 6): the input the talkback
// microphone is connected to.
#pragma once

#include <QWizardPage>

#include "Controls/AbstractMenuModule.h"

class IMemAPI;
class SetupWizard;

class TalkbackMicPage : public QWizardPage, public AbstractMenuModule {
    Q_OBJECT

public:
    TalkbackMicPage(QWidget* parent, IMemAPI* memAPI);
    ~TalkbackMicPage() override;

private:
    IMemAPI* memAPI;           // names sources and ports; never read for values
    SetupWizard* setupWizard;  // the parent, when it is the wizard
};
