// The wizard's talkback microphone page (id 6): the input the talkback
// microphone is connected to. Any input may be chosen, also one that other
// answers use; the menu only marks those.
#pragma once

#include <QWizardPage>

#include "Controls/AbstractMenuModule.h"

class IMemAPI;
class SetupWizard;
class Ui_TalkbackMicPage;

class TalkbackMicPage : public QWizardPage, public AbstractMenuModule {
    Q_OBJECT

public:
    TalkbackMicPage(QWidget* parent, IMemAPI* memAPI);
    ~TalkbackMicPage() override;

    // A rate change on an earlier page may have cleared the answer.
    void initializePage() override;

private slots:
    void selectSource();

private:
    void showSource();

    Ui_TalkbackMicPage* ui;
    IMemAPI* memAPI;           // names sources and ports; never read for values
    SetupWizard* setupWizard;  // the parent, when it is the wizard
};
