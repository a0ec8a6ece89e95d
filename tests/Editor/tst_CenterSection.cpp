// The centre section over the real parameter API: it starts on "Monitor
// Control" with the shadow on the other button, switches by the tab buttons
// (a second click on the shown tab changes nothing), hands the main view's
// calls to the tabs, and refreshes the insert captions when the sample rate
// changes, also when a worker thread changes it.
#include <QtTest>

#include <QLabel>

#include <memory>
#include <thread>

#include "Controls/AbstractController.h"
#include "Controls/AbstractMenuModule.h"
#include "Controls/ColorPushButtonController.h"
#include "Controls/MeterBar.h"
#include "Controls/TabButtonController.h"
#include "ChannelTestSupport.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "TestWaits.h"
#include "Views/CenterSection.h"
#include "Views/GainReductionBar.h"
#include "Views/MonitorControlTab.h"
#include "Views/SelectedChannelTab.h"

class TestCenterSection : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<RDQ4MemAPI> m_api;
    std::unique_ptr<FakeMemAPI> m_fake;
    std::unique_ptr<CenterSection> m_section;

    template <class T = QWidget>
    T* w(const char* name) const
    {
        T* child = m_section->findChild<T*>(QLatin1String(name));
        if (child == nullptr)
            qFatal("no %s", name);
        return child;
    }
    QWidget* selectedTab() const { return m_section->selectedChannelTab(); }
    QWidget* monitorTab() const { return m_section->monitorControlTab(); }

    // What the user sees: the shown tab and the buttons carrying a shadow.
    void checkShown(int tab)
    {
        QCOMPARE(m_section->currentTab(), tab);
        QCOMPARE(selectedTab()->isVisible(), tab == CenterSection::SelectedChannel);
        QCOMPARE(monitorTab()->isVisible(), tab == CenterSection::MonitorControl);
        QCOMPARE(w("m_pSelectedChannelShadow")->isVisible(), tab != CenterSection::SelectedChannel);
        QCOMPARE(w("m_pMonitorControlShadow")->isVisible(), tab != CenterSection::MonitorControl);
        QCOMPARE(w<QAbstractButton>("m_pSelectedChannelButton")->isChecked(), tab == CenterSection::SelectedChannel);
        QCOMPARE(w<QAbstractButton>("m_pMonitorControlButton")->isChecked(), tab == CenterSection::MonitorControl);
    }

private slots:
    void init()
    {
        m_api = std::make_unique<RDQ4MemAPI>();
        m_section = std::make_unique<CenterSection>(nullptr, nullptr, m_api.get());
        EditorWindow::setMemAPIRecursive(m_section.get(), m_api.get());
        m_section->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_section.get(), kTestWait));
        QCoreApplication::processEvents();
    }
    void cleanup()
    {
        m_section.reset();
        m_fake.reset();
        m_api.reset();
    }

    void formAndPlaces()
    {
        QCOMPARE(m_section->size(), QSize(525, 575));
        QCOMPARE(selectedTab()->pos(), QPoint(0, 25));
        QCOMPARE(monitorTab()->pos(), QPoint(0, 25));
        // The buttons overlap by one pixel; each shadow lies over its button's lower part.
        QCOMPARE(w("m_pSelectedChannelButton")->geometry(), QRect(0, 0, 263, 25));
        QCOMPARE(w("m_pMonitorControlButton")->geometry(), QRect(262, 0, 263, 25));
        QCOMPARE(w("m_pSelectedChannelShadow")->geometry(), QRect(0, 17, 263, 8));
        QCOMPARE(w<QLabel>("m_pMonitorControlShadow")->pixmap(Qt::ReturnByValue).size(), QSize(1, 8));
        QCOMPARE(w<TabButtonController>("m_pSelectedChannelButton")->text(), QStringLiteral("Selected Channel"));
        QCOMPARE(w<TabButtonController>("m_pMonitorControlButton")->text(), QStringLiteral("Monitor Control"));
    }

    void startsOnMonitorControlAndSwitches()
    {
        checkShown(CenterSection::MonitorControl);
        // A click on the shadowed part of the button switches as well.
        QTest::mouseClick(w("m_pSelectedChannelButton"), Qt::LeftButton, {}, QPoint(100, 21));
        checkShown(CenterSection::SelectedChannel);
        QTest::mouseClick(w("m_pSelectedChannelButton"), Qt::LeftButton);
        checkShown(CenterSection::SelectedChannel);
        QTest::mouseClick(w("m_pMonitorControlButton"), Qt::LeftButton);
        checkShown(CenterSection::MonitorControl);
        QTest::mouseClick(w("m_pMonitorControlButton"), Qt::LeftButton);
        checkShown(CenterSection::MonitorControl);
        // The shown tab survives the section being hidden and shown again.
        QTest::mouseClick(w("m_pSelectedChannelButton"), Qt::LeftButton);
        m_section->hide();
        m_section->show();
        checkShown(CenterSection::SelectedChannel);
    }

    void monitorControlCalls()
    {
        QWidget* mask = w("m_pSPLMask");
        m_section->setLockSPLLevel(true);
        QVERIFY(!mask->isHidden());
        m_section->setLockSPLLevel(false);
        QVERIFY(mask->isHidden());
        QTest::mouseClick(w("m_pCUE5_8Button"), Qt::LeftButton);
        QCOMPARE(m_section->monitorControlTab()->cuePage(), 1);
        m_section->initMonitorControl();
        QCOMPARE(m_section->monitorControlTab()->cuePage(), 0);
        QCOMPARE(w<ColorPushButtonController>("m_pCue01Button")->addressX(), 0);
    }

    void meterCalls()
    {
        MeterBar* level = nullptr;
        MeterBar* output = nullptr;
        for (MeterBar* bar : selectedTab()->findChildren<MeterBar*>()) {
            if (bar->x() == 480)
                level = bar;
            else if (bar->x() == 195)
                output = bar;
        }
        auto* reduction = selectedTab()->findChild<GainReductionBar*>();
        QVERIFY(level != nullptr && output != nullptr && reduction != nullptr);
        m_section->setChannelMeter(41);
        m_section->setGRMeter(17);
        m_section->setCompOutMeter(63);
        QCOMPARE(level->level(), 41);
        QCOMPARE(reduction->level(), 17);
        QCOMPARE(output->level(), 63);
    }

    // The selected-channel tab follows the channel: its bound controls edit it.
    void channelCall()
    {
        auto boundTo = [&](int channel) {
            int n = 0;
            for (QWidget* child : selectedTab()->findChildren<QWidget*>()) {
                auto* c = dynamic_cast<AbstractController*>(child);
                if (c != nullptr && c->address() >= 100 && c->address() < 130 && c->addressX() == channel)
                    ++n;
            }
            return n;
        };
        QVERIFY(boundTo(0) > 10);
        m_section->setChannel(5);
        QVERIFY(boundTo(5) > 10);
        QVERIFY(boundTo(0) <= 1);
    }

    // A rate change alone refreshes both insert captions: an insert send on a
    // Dante port the high rates do not have shows "---", and the return's
    // source is named at the new rate. Over a memory without rules, so only
    // the section's own refresh can change them; also from a worker thread.
    void rateChangesRefreshInsertCaptions()
    {
        m_section.reset();
        m_fake = std::make_unique<FakeMemAPI>();
        FakeMemAPI& api = *m_fake;
        defineChannelItems(api);
        api.defineItem(SMD_DevFsInfo, FakeMemAPI::Item{"SMD_ITEM_UID_DevFsInfo", 0, 5, 1, 1, 1});
        api.defineItem(SMD_ChProcInInsertRtnInPatch,
                       FakeMemAPI::Item{"SMD_ITEM_UID_ChProcInInsertRtnInPatch", 0, 218, 0, 1, 8});
        m_section = std::make_unique<CenterSection>(nullptr, nullptr, &api);
        EditorWindow::setMemAPIRecursive(m_section.get(), &api);
        const int channel = 5;
        m_section->setChannel(channel);
        api.deviceWrite(SMD_OutPatchDanteOutPatch, 40, 0, AbstractMenuModule::kFirstInsertSend + channel);
        // A Dante input beyond the high rates' count as the return.
        api.deviceWrite(SMD_ChProcInInsertRtnInPatch, channel, 0, 88);
        auto* send = w<QAbstractButton>("m_pSndDestinationButton");
        auto* ret = w<QAbstractButton>("m_pRtnSourceButton");
        const QString sendCaption = send->text();
        const QString returnCaption = ret->text();
        QVERIFY(sendCaption != QStringLiteral("---"));

        std::thread worker([&] { api.deviceWrite(SMD_DevFsInfo, 0, 0, 4); });
        worker.join();
        QTRY_COMPARE_WITH_TIMEOUT(send->text(), QStringLiteral("---"), kTestWait);
        QVERIFY(ret->text() != returnCaption);
        api.deviceWrite(SMD_DevFsInfo, 0, 0, 1);
        QCOMPARE(send->text(), sendCaption);
        QCOMPARE(ret->text(), returnCaption);
    }
};

QTEST_MAIN(TestCenterSection)
#include "tst_CenterSection.moc"
