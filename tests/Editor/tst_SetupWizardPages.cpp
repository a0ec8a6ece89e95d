// The setup wizard's first pages, shown offscreen and driven as a user would:
// the pull-downs' menus answered, radio buttons clicked, Next and Back
// pressed. The sample-rate page writes the rate, format and order into the
// record and runs the rules silently; Stereo skips the LFE page, whose title
// and bass-management question follow the format.
#include <QAbstractButton>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

#include "Controls/PullDownButtonController.h"
#include "WizardTestSupport.h"
#include "Wizard/LfeChannelPage.h"
#include "Wizard/SampleRatePage.h"

namespace {

// isVisibleTo the window drops buttons hidden by their own or an ancestor's state, regardless of
// whether the window itself is on screen.
QStringList visibleTexts(const QList<QRadioButton*>& buttons)
{
    QStringList texts;
    for (const QRadioButton* b : buttons)
        if (b->isVisibleTo(b->window()))
            texts << b->text();
    return texts;
}

} // namespace

class TestSetupWizardPages : public QObject, protected WizardFixture {
    Q_OBJECT

private:
    // Picks `entry` from the pull-down's own menu.
    void choose(const char* pullDown, const QString& entry)
    {
        // Always the sample-rate page, page 1, where the rate and format pull-downs are.
        auto* button = child<PullDownButtonController>(page(1), pullDown);
        QVERIFY(button != nullptr);
        QVERIFY(button->isVisible());
        MenuAnswer answer({entry});
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(answer.shown.opened);
        // The button's text follows the chosen entry, confirming the choice reached the
        // controller.
        QCOMPARE(button->text(), entry);
    }

    // Index i is the button for channelOrder i, as formatChoices checks with at(order).
    QList<QRadioButton*> orderButtons() const
    {
        return {child<QRadioButton>(page(1), "m_OrderButton_1"), child<QRadioButton>(page(1), "m_OrderButton_2"),
                child<QRadioButton>(page(1), "m_OrderButton_3")};
    }

private slots:
    void initTestCase() { m_window.reset(new EditorWindow(&m_api, nullptr)); }
    // The wizard is dropped after each test so the next one starts from a fresh record; the window
    // lives for the whole run.
    void cleanup() { m_wizard.reset(); }
    void cleanupTestCase() { m_window.reset(); }

    void opensOnTheFreshRecord()
    {
        showWizard();
        QCOMPARE(m_wizard->currentId(), 0);
        QCOMPARE(child<QLabel>(page(0), "m_Title")->text(), QStringLiteral("RDQ4 Setup Wizard"));
        QVERIFY(child<QLabel>(page(0), "label_3")->text().startsWith("This Setup Wizard is designed"));
        next(1);
        QCOMPARE(child<QAbstractButton>(page(1), "m_FsPullDown")->text(), QStringLiteral("48kHz"));
        QCOMPARE(child<QAbstractButton>(page(1), "m_FormatPullDown")->text(), QStringLiteral("Stereo"));
        // On the fresh Stereo record the order question and its fixed-order label are hidden.
        for (const char* hidden : {"label_7", "m_OrderGroupController", "m_OrderLabel"})
            QVERIFY2(!child<QWidget>(page(1), hidden)->isVisible(), hidden);
        QVERIFY(orderButtons().at(0)->isChecked());
        // Before any answer the wizard's record equals a default-constructed one.
        QCOMPARE(WizardRecord::of(*m_wizard).describe(), WizardRecord().describe());
        QCOMPARE(m_warnings, QStringList());
    }

    // Every format change selects the first order; choosing the current
    // format again runs nothing and keeps the order chosen.
    void formatChoices_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("fixedOrder");
        QTest::addColumn<int>("nextPage");
        const QStringList fiveOne = SetupWizard::channelOrderNames(1);
        // Columns: entry chosen, its format code, the order left, visible order buttons (empty
        // when the group is hidden), fixed order text (empty when that label is hidden), next page
        // id; Stereo goes to page 3, skipping the LFE page.
        QTest::newRow("Stereo") << "Stereo" << 0 << 0 << QStringList() << "" << 3;
        // 5.1 is already current here, so nothing runs and the third order chosen earlier stays.
        QTest::newRow("5.1 again") << "5.1" << 1 << 2 << fiveOne << "" << 2;
        QTest::newRow("7.1") << "7.1" << 2 << 0 << SetupWizard::channelOrderNames(2) << "" << 2;
        QTest::newRow("7.1.2") << "7.1.2" << 3 << 0 << SetupWizard::channelOrderNames(3) << "" << 2;
        // 7.1.4 and 9.1.2 offer one order, shown as text instead of buttons.
        QTest::newRow("7.1.4") << "7.1.4" << 4 << 0 << QStringList() << "L/R/C/LFE/Lss/Rss/Lrs/Rrs/Lts1/Lts2/Rts1/Rts2"
                               << 2;
        QTest::newRow("9.1.2") << "9.1.2" << 5 << 0 << QStringList() << "L/R/C/LFE/Lss1/Lss2/Rss1/Rss2/Lrs/Rrs/Lts/Rts"
                               << 2;
    }
    void formatChoices()
    {
        QFETCH(QString, format);
        QFETCH(int, code);
        QFETCH(int, order);
        QFETCH(QStringList, buttons);
        QFETCH(QString, fixedOrder);
        QFETCH(int, nextPage);
        showWizard();
        next(1);
        // Every row starts from 5.1 with the third order chosen, so a reset to order 0 is visible.
        choose("m_FormatPullDown", "5.1");
        QCOMPARE(visibleTexts(orderButtons()), SetupWizard::channelOrderNames(1));
        clickRadio(orderButtons().at(2));
        QCOMPARE(m_wizard->channelOrder, 2);

        choose("m_FormatPullDown", format);
        QCOMPARE(m_wizard->speakerFormat, code);
        QCOMPARE(m_wizard->channelOrder, order);
        QCOMPARE(child<QWidget>(page(1), "m_OrderGroupController")->isVisible(), !buttons.isEmpty());
        if (!buttons.isEmpty()) {
            QCOMPARE(visibleTexts(orderButtons()), buttons);
            QVERIFY(orderButtons().at(order)->isChecked());
        }
        auto* fixed = child<QLabel>(page(1), "m_OrderLabel");
        QCOMPARE(fixed->isVisible(), !fixedOrder.isEmpty());
        if (!fixedOrder.isEmpty())
            QCOMPARE(fixed->text(), fixedOrder);
        // label_7 is shown for every format except Stereo.
        QCOMPARE(child<QWidget>(page(1), "label_7")->isVisible(), code != 0);
        QCOMPARE(m_wizard->page(1)->nextId(), nextPage);
        next(nextPage);
        QCOMPARE(m_warnings, QStringList());
    }

    void stereoSkipsTheLfePage()
    {
        showWizard();
        next(1);
        // Stereo goes from page 1 straight to 3, and Back returns to 1; after 7.1 both directions
        // pass through page 2.
        next(3);
        back(1);
        choose("m_FormatPullDown", "7.1");
        next(2);
        next(3);
        back(2);
        back(1);
        choose("m_FormatPullDown", "Stereo");
        next(3);
    }

    // A new format gives speaker set A as many outputs as it has channels:
    // the set goes, silently, when its block is too short or the outputs are
    // taken.
    void speakerSetAOnFormatChange_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<Edit>("answers");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("setA");
        // Columns: starting format, edits to the record, format chosen, and set A's expected first
        // port, 0 meaning no set.
        QTest::newRow("still fits") << "Stereo" << Edit([](WizardRecord& r) { r.speakerSetPorts[0] = 1; }) << "5.1"
                                    << 1;
        QTest::newRow("block too short") << "5.1" << Edit([](WizardRecord& r) { r.speakerSetPorts[0] = 3; }) << "7.1"
                                         << 0;
        // 7.1.2 needs ten outputs, so set A from 25 spans 25 to 34 and takes set B's port 33.
        QTest::newRow("overlaps set B") << "Stereo" << Edit([](WizardRecord& r) {
            r.speakerSetPorts[0] = 25;
            r.speakerSetPorts[1] = 33;
        }) << "7.1.2" << 0;
        // From 9, 5.1's six outputs span 9 to 14 and hit the cue output at 14; at 15 they only
        // touch it, so set A stays at 9.
        QTest::newRow("overlaps a cue output") << "Stereo" << Edit([](WizardRecord& r) {
            r.speakerSetPorts[0] = 9;
            r.cueMixDestinations[2] = 14;
        }) << "5.1" << 0;
        QTest::newRow("next to a cue output") << "Stereo" << Edit([](WizardRecord& r) {
            r.speakerSetPorts[0] = 9;
            r.cueMixDestinations[2] = 15;
        }) << "5.1" << 9;
        QTest::newRow("none stays none") << "7.1" << Edit([](WizardRecord& r) { r.speakerSetPorts[1] = 1; }) << "9.1.2"
                                         << 0;
        // Stereo is re-chosen, so set A at 3 stays even though it sits beside set B at 4.
        QTest::newRow("the current format runs nothing") << "Stereo" << Edit([](WizardRecord& r) {
            r.speakerSetPorts[0] = 3;
            r.speakerSetPorts[1] = 4;
        }) << "Stereo" << 3;
    }
    void speakerSetAOnFormatChange()
    {
        QFETCH(QString, from);
        QFETCH(Edit, answers);
        QFETCH(QString, to);
        QFETCH(int, setA);
        showWizard();
        next(1);
        if (from != "Stereo")
            choose("m_FormatPullDown", from);
        // The answers are edited on a copy and written back directly, so only the format change
        // goes through the page's events.
        WizardRecord before = WizardRecord::of(*m_wizard);
        answers(before);
        before.writeTo(*m_wizard);
        choose("m_FormatPullDown", to);
        const WizardRecord after = before.with([&](WizardRecord& r) {
            // The format code is the entry's position in the pull-down order, Stereo being 0.
            r.speakerFormat = QStringList{"Stereo", "5.1", "7.1", "7.1.2", "7.1.4", "9.1.2"}.indexOf(to);
            r.speakerSetPorts[0] = setA;
        });
        QCOMPARE(WizardRecord::of(*m_wizard).describe(), after.describe());
        QCOMPARE(m_warnings, QStringList());
    }

    // The rate goes through the rules; the page's own values stay.
    void rateAndFormatRunTheRules()
    {
        showWizard();
        next(1);
        // Answers the later pages would give, written straight into the record so the rate change
        // can be checked against them.
        WizardRecord answers = WizardRecord::of(*m_wizard).with([](WizardRecord& r) {
            r.monitorSources[0] = src(2, 24 + 33, "Far");
            r.monitorSources[1] = src(2, 24 + 17, "Mid");
            r.talkbackMicSource = 24 + 40;
            r.speakerSetPorts[3] = 9;
            r.cueMixes = {Cue{2, 1}, Cue{2, 3}, Cue{2, 5}, Cue{2, 7}};
            r.cueMixDestinations = {1, 3, 5, 7};
        });
        answers.writeTo(*m_wizard);
        choose("m_FsPullDown", "96kHz");
        // At 96kHz the first monitor source and the talkback source drop to 0; the second monitor
        // source survives until 192kHz.
        answers = answers.with([](WizardRecord& r) {
            r.sampleRate = 3;
            r.monitorSources[0].firstSource = 0;
            r.talkbackMicSource = 0;
        });
        QCOMPARE(WizardRecord::of(*m_wizard).describe(), answers.describe());
        choose("m_FsPullDown", "192kHz");
        answers = answers.with([](WizardRecord& r) {
            r.sampleRate = 5;
            r.monitorSources[1].firstSource = 0;
        });
        QCOMPARE(WizardRecord::of(*m_wizard).describe(), answers.describe());
        // 9.1.2 at 192 kHz: the outputs fit only without cue mixes 4 and 3,
        // and set D has no direct outputs left.
        choose("m_FormatPullDown", "9.1.2");
        answers = answers.with([](WizardRecord& r) {
            r.speakerFormat = 5;
            r.cueMixes[2] = r.cueMixes[3] = Cue{};
            r.cueMixDestinations[2] = r.cueMixDestinations[3] = 0;
            r.speakerSetPorts[3] = 0;
        });
        QCOMPARE(WizardRecord::of(*m_wizard).describe(), answers.describe());
        // Changing the format leaves the rate already chosen.
        QCOMPARE(child<QAbstractButton>(page(1), "m_FsPullDown")->text(), QStringLiteral("192kHz"));
        QCOMPARE(m_warnings, QStringList());
    }

    void lfePage_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("bassManagement");
        // Only 5.1 and 7.1 ask about bass management; the title drops it for the other formats.
        const QString both = QStringLiteral("LFE Channel / Bass Management Settings");
        const QString lfe = QStringLiteral("LFE Channel Settings");
        QTest::newRow("5.1") << "5.1" << both << true;
        QTest::newRow("7.1") << "7.1" << both << true;
        QTest::newRow("7.1.2") << "7.1.2" << lfe << false;
        QTest::newRow("7.1.4") << "7.1.4" << lfe << false;
        QTest::newRow("9.1.2") << "9.1.2" << lfe << false;
    }
    void lfePage()
    {
        QFETCH(QString, format);
        QFETCH(QString, title);
        QFETCH(bool, bassManagement);
        showWizard();
        next(1);
        choose("m_FormatPullDown", format);
        next(2);
        QCOMPARE(child<QLabel>(page(2), "m_Title")->text(), title);
        QCOMPARE(child<QWidget>(page(2), "m_BassManageTitle")->isVisible(), bassManagement);
        QCOMPARE(child<QWidget>(page(2), "m_BaseManageGroupController")->isVisible(), bassManagement);
        for (const char* asked : {"m_FilterGroupController", "m_TrimGroupController", "label_3", "label_4"})
            QVERIFY2(child<QWidget>(page(2), asked)->isVisible(), asked);
        // On a first visit the first answer of each group is checked.
        for (const char* first : {"m_Unused", "m_0dB", "m_Disapply"})
            QVERIFY2(child<QAbstractButton>(page(2), first)->isChecked(), first);
    }

    // Each click stores its answer; a hidden bass-management answer stays.
    void lfeAnswers()
    {
        showWizard();
        next(1);
        choose("m_FormatPullDown", "5.1");
        next(2);
        clickRadio(child<QAbstractButton>(page(2), "m_Used"));
        clickRadio(child<QAbstractButton>(page(2), "m_10dB"));
        clickRadio(child<QAbstractButton>(page(2), "m_Apply"));
        QCOMPARE(m_wizard->lfeFilter, 1);
        QCOMPARE(m_wizard->lfeTrim, 1);
        QCOMPARE(m_wizard->bassManagement, 1);
        // Clicking the already checked button keeps the stored 1.
        clickRadio(child<QAbstractButton>(page(2), "m_Apply"));
        QCOMPARE(m_wizard->bassManagement, 1);
        clickRadio(child<QAbstractButton>(page(2), "m_0dB"));
        QCOMPARE(m_wizard->lfeTrim, 0);

        // Switching to 7.1.4 hides the bass-management group but keeps the answer stored for it.
        back(1);
        choose("m_FormatPullDown", "7.1.4");
        next(2);
        QVERIFY(!child<QWidget>(page(2), "m_BaseManageGroupController")->isVisible());
        QCOMPARE(m_wizard->bassManagement, 1);
        QCOMPARE(m_wizard->lfeFilter, 1);
        QVERIFY(child<QAbstractButton>(page(2), "m_Used")->isChecked());
        // Leaving the page and coming back keeps the filter and trim answers.
        next(3);
        back(2);
        QCOMPARE(m_wizard->lfeFilter, 1);
        QCOMPARE(m_wizard->lfeTrim, 0);
    }

    // Under a parent that is no wizard the pages show their forms' values
    // and write nothing.
    void pagesWithoutAWizard()
    {
        QWidget parent;
        auto* rates = new SampleRatePage(&parent);
        auto* lfe = new LfeChannelPage(&parent);
        QTRY_VERIFY_WITH_TIMEOUT(groupsRegistered(&parent), kTestWait);
        // Without a wizard the forms' own defaults show, 44.1kHz and 5.1, not the wizard's record.
        QCOMPARE(child<QAbstractButton>(rates, "m_FsPullDown")->text(), QStringLiteral("44.1kHz"));
        QCOMPARE(child<QAbstractButton>(rates, "m_FormatPullDown")->text(), QStringLiteral("5.1"));
        QCOMPARE(child<QRadioButton>(rates, "m_OrderButton_3")->text(), QStringLiteral("L/R/Ls/Rs/C/LFE"));
        // With no wizard nextId stays 3 even for 5.1, and setting the format to Stereo leaves it
        // unchanged.
        QCOMPARE(rates->nextId(), 3);
        child<PullDownButtonController>(rates, "m_FormatPullDown")->setValue(0);
        QCOMPARE(rates->nextId(), 3);
        lfe->initializePage();
        QCOMPARE(child<QLabel>(lfe, "m_Title")->text(), QStringLiteral("LFE Channel / Bass Management Settings"));
        QVERIFY(!child<QWidget>(lfe, "m_BaseManageGroupController")->isHidden());
        // The click has no wizard to store into; the test requires only that it returns.
        child<QAbstractButton>(lfe, "m_Apply")->click();
    }
};

QTEST_MAIN(TestSetupWizardPages)
#include "tst_SetupWizardPages.moc"
