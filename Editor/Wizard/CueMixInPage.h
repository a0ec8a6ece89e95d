// The wizard's cue mix page (id 5): format, first input and first output of
// the four cue mixes, within the channel budget. Every accepted choice goes
// into the answer record at once; the page keeps no copy and re-checks the
// record's answers each time it is entered, since the rate, the speaker
// format and the monitor sources may have changed meanwhile.
#pragma once

#include <QWizardPage>

#include "Controls/AbstractMenuModule.h"

class IMemAPI;
class QAbstractButton;
class SetupWizard;
class Ui_CueMixInPage;

class CueMixInPage : public QWizardPage, public AbstractMenuModule {
    Q_OBJECT

public:
    CueMixInPage(QWidget* parent, IMemAPI* memAPI);
    ~CueMixInPage() override;

    void initializePage() override;
    bool validatePage() override;

private slots:
    void selectFormat1();
    void selectFormat2();
    void selectFormat3();
    void selectFormat4();
    void selectSource1();
    void selectSource2();
    void selectSource3();
    void selectSource4();
    void selectDest1();
    void selectDest2();
    void selectDest3();
    void selectDest4();

private:
    // Stores the format of cue mix `cue` (0..3) through the budget rule, shows
    // the counts and the caption, and silently drops the first input and the
    // first output when they no longer fit. A refused format changes nothing.
    void applyFormat(int cue, int format, QAbstractButton* formatButton);
    void selectFormatMenu(int cue, QAbstractButton* formatButton);
    void selectSource(int cue);
    void selectDest(int cue);

    QAbstractButton* sourceButton(int cue) const;
    QAbstractButton* destButton(int cue) const;
    void showSource(int cue);
    void showDest(int cue);

    Ui_CueMixInPage* ui;
    IMemAPI* memAPI;           // names sources and ports; never read for values
    SetupWizard* setupWizard;  // the parent, when it is the wizard
};
