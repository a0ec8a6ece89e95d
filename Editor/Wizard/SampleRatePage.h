// The wizard's sample-rate and speaker-format page: the rate, the format of the
// main monitor speakers and, where a format offers a choice, its channel
// order. Each choice goes into the answer record at once; a change of rate or
// format runs the allocation rules, which drop later answers that no longer
// fit. A Stereo format skips the LFE page.
#pragma once

#include <QWizardPage>

class SetupWizard;
class Ui_SampleRatePage;

class SampleRatePage : public QWizardPage {
    Q_OBJECT

public:
    explicit SampleRatePage(QWidget* parent);
    ~SampleRatePage() override;

    int nextId() const override;

private slots:
    void changeFs();
    void changeFormat();
    void changeOrder();

private:
    // Shows the order choices of a speaker format and selects its first order.
    void updateOrderChoices(int format);

    Ui_SampleRatePage* ui;
    SetupWizard* setupWizard;
};
