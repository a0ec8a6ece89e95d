// The sample-rate selector of the MISC page, in a real window over the real
// parameter API: building the page changes no rate; the entry already chosen
// asks and writes nothing; a new rate is asked for when the current scene
// holds snapshots and refused after the question while the window
// synchronises or the processor is busy; a rate from the processor asks
// nothing.
#include <QtTest>

#include <thread>

#include "MISCPageFixture.h"
#include "ParameterMemory/SmdItems.h"

using namespace miscpage;

class TestMISCSampleRate : public MISCPageFixture {
    Q_OBJECT

private slots:
    void initTestCase() { startTestCase(); }
    void cleanupTestCase() { endTestCase(); }
    void cleanup() { endTest(); }

    // A page built over any stored rate shows it and changes nothing: no
    // question, and the snapshots and the copied scene that a write of the
    // rate would clear stay.
    void buildingThePageChangesNoRate_data()
    {
        QTest::addColumn<int>("index");
        for (int index = 0; index < 6; ++index)
            QTest::newRow(qPrintable(kRates.at(index))) << index;
    }
    void buildingThePageChangesNoRate()
    {
        QFETCH(int, index);
        usePage();
        QVERIFY(m_api->setValue(SMD_DevFsInfo, 0, 0, index));
        putScene(0, "Source", index);
        QVERIFY(scenes().copyScene(0));
        putSnapshots(2);
        Answers boxes(QStringLiteral("OK"));
        {
            MISCSettingsTab page(nullptr, m_window.get(), m_api.get());
            auto* select = page.findChild<PullDownButtonController*>(QStringLiteral("m_pSampleRateSelect"));
            QCOMPARE(select->value(), index);
            QCOMPARE(select->text(), kRates.at(index));
            QCoreApplication::processEvents();
        }
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(m_api->getValue(SMD_DevFsInfo, 0, 0), index);
        QCOMPARE(snapshotCount(), 2);
        QVERIFY(scenes().hasCopiedScene());
    }

    // The entry already chosen: nothing is asked or written.
    void choosingTheSameRate()
    {
        usePage();
        putScene(0, "Source", 1);
        QVERIFY(scenes().copyScene(0));
        putSnapshots(2);
        Answers boxes(QStringLiteral("OK"));
        MenuAnswer answer({kRates.at(1)});
        QTest::mouseClick(rateSelect(), Qt::LeftButton);
        QVERIFY(answer.shown.opened);
        QCOMPARE(answer.shown.checked, QStringList{kRates.at(1)});
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(m_api->getValue(SMD_DevFsInfo, 0, 0), 1);
        QCOMPARE(rateSelect()->text(), kRates.at(1));
        QCOMPARE(snapshotCount(), 2);
        QVERIFY(scenes().hasCopiedScene());
    }

    // A new rate from the selector's menu: asked first when the current scene
    // holds snapshots; refused after the question while busy; put back on
    // the selector whenever it is not written.
    void changingTheRate_data()
    {
        QTest::addColumn<int>("snapshots");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("state");
        for (const char* state : {"idle", "synchronising", "busy"}) {
            QTest::addRow("no snapshots, %s", state) << 0 << "" << state;
            for (const char* answer : {"OK", "Cancel"})
                QTest::addRow("snapshots, %s, %s", answer, state) << 2 << answer << state;
        }
    }
    void changingTheRate()
    {
        QFETCH(int, snapshots);
        QFETCH(QString, answer);
        QFETCH(QString, state);
        usePage();
        putScene(0, "Source", 1);
        QVERIFY(scenes().copyScene(0));
        putSnapshots(snapshots);
        Answers boxes(answer);
        WindowState window(*m_window, *m_api, state);
        QVERIFY(window.holds());
        {
            MenuAnswer chosen({kRates.at(3)});
            QTest::mouseClick(rateSelect(), Qt::LeftButton);
            QVERIFY(chosen.shown.opened);
        }

        const bool confirmed = snapshots == 0 || answer == QLatin1String("OK");
        const bool written = confirmed && window.refusal().isEmpty();
        QStringList texts;
        if (snapshots > 0)
            texts << kSnapshotQuestion;
        if (confirmed && !written)
            texts << window.refusal();
        QCOMPARE(boxes.texts, texts);
        if (snapshots > 0) {
            QCOMPARE(boxes.icons.first(), QMessageBox::Question);
            QCOMPARE(boxes.titles.first(), QString());
            QVERIFY(boxes.cancelIsDefault.first());
        }
        const int rate = written ? 3 : 1;
        QCOMPARE(m_api->getValue(SMD_DevFsInfo, 0, 0), rate);
        QCOMPARE(rateSelect()->value(), rate);
        QCOMPARE(rateSelect()->text(), kRates.at(rate));
        QCOMPARE(snapshotCount(), written ? 0 : snapshots);
        QCOMPARE(scenes().hasCopiedScene(), !written);
    }

    // A rate from the processor moves the selector without a question, even
    // while the current scene holds snapshots.
    void aRateFromTheProcessorAsksNothing()
    {
        usePage();
        putSnapshots(2);
        Answers boxes(QStringLiteral("Cancel"));
        std::thread processor([this] { m_api->setValueLocal(SMD_DevFsInfo, 0, 0, 2); });
        processor.join();
        QTRY_COMPARE_WITH_TIMEOUT(rateSelect()->value(), 2, 30000);
        QCOMPARE(rateSelect()->text(), kRates.at(2));
        QCoreApplication::processEvents();
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(m_api->getValue(SMD_DevFsInfo, 0, 0), 2);
    }
};

QTEST_MAIN(TestMISCSampleRate)
#include "tst_MISCSampleRate.moc"
