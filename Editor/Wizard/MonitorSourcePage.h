// The wizard's monitor source page (id 3): format, first input and label of
// up to eight monitor sources, within the channel budget. Every choice goes
// into the answer record at once, through the allocation rules where one
// applies; the page keeps nothing of its own but the label editors' texts.
#pragma once

#include <QWizardPage>

#include "Controls/AbstractMenuModule.h"

class IMemAPI;
class MultiLineTextEditController;
class QAbstractButton;
class QLabel;
class SetupWizard;
class Ui_MonitorSourcePage;

class MonitorSourcePage : public QWizardPage, public AbstractMenuModule {
    Q_OBJECT

public:
    MonitorSourcePage(QWidget* parent, IMemAPI* memAPI);
    ~MonitorSourcePage() override;

    void initializePage() override;
    // Lists the rows that have a format without a first source or the other
    // way round, and keeps the user here while there are any.
    bool validatePage() override;
    int nextId() const override;

private slots:
    void selectFormat1();
    void selectFormat2();
    void selectFormat3();
    void selectFormat4();
    void selectFormat5();
    void selectFormat6();
    void selectFormat7();
    void selectFormat8();
    void selectSource1();
    void selectSource2();
    void selectSource3();
    void selectSource4();
    void selectSource5();
    void selectSource6();
    void selectSource7();
    void selectSource8();
    void changeLabel1();
    void changeLabel2();
    void changeLabel3();
    void changeLabel4();
    void changeLabel5();
    void changeLabel6();
    void changeLabel7();
    void changeLabel8();

private:
    // Brings every row in line with the record, which the sample-rate page
    // and the later pages may have changed since this page was last shown.
    void refresh();
    // Stores a row's format through the budget rule; on success shows it and
    // the free channels, and drops a first source that no longer has room.
    void applyFormat(int source, int format, QAbstractButton* formatButton);
    void selectFormatMenu(int source, QWidget* formatButton);
    void selectSource(int source);
    void changeLabel(int source);
    MultiLineTextEditController* labelEditor(int source) const;
    QLabel* preview(int source) const;
    // Entry by Back: QWizard calls no initializePage then.
    void currentPageChanged(int id);

    Ui_MonitorSourcePage* ui;
    IMemAPI* memAPI;           // names sources; never read for values
    SetupWizard* setupWizard;  // the parent, when it is the wizard
    QAbstractButton* formatButtons[8];
    QAbstractButton* sourceButtons[8];
    int previousPageId = -1;   // the wizard's page before the current one
};
