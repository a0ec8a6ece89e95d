// The Editor settings page on a real window over a private settings store:
// what the page shows after start with default and with stored preferences
// and which preferences come back to the window's setters; which setters the
// page's own setters and the user's clicks reach; the rows of channels 5 to 8
// at each sample rate; and the two buttons that open the password dialog.
//
// Whether a window setter ran is read from the store file: every setter
// writes its key at once. A key is first given a text that no setter writes
// ("-", or "00" for a stored 0), so a setter that stores the same value again
// still shows.
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

#include <memory>
#include <thread>

#include "Controls/ButtonGroupController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "FakeMemAPI.h"
#include "MessageBoxCatcher.h"
#include "ParameterMemory/SmdItems.h"
#include "Settings/ChangePasswordDialog.h"
#include "Settings/EditorSettingsTab.h"
#include "TestWaits.h"

namespace {

QStringList preferenceKeys()
{
    // Thirteen keys: four general ones, one voice-over key per channel 1 to 8, and the SPL lock.
    // They filter the store file's lines and are the keys markUnwritten marks.
    QStringList keys{"KnobOperationType", "RecallConfirmation", "StoreConfirmation", "TalkbackButtonBehavior"};
    for (int ch = 1; ch <= 8; ++ch)
        keys << QStringLiteral("ShowVoiceOverChannel%1").arg(ch);
    keys << "LockSPLLevel";
    return keys;
}

// A preference of the page: its store key, the page's setter and its control.
struct Preference {
    // Short handle that the data rows use to pick an entry.
    const char* name;
    const char* key;
    const char* control; // a group for a choice row, else the check button
    // True when the control is a ButtonGroupController row; false for a single check button.
    bool choice;
};

// Channels 1, 5 and 8 stand for the eight voice-over checks: the first, the first of the
// rate-dependent rows, and the last.
const Preference kPreferences[] = {
    {"knob", "KnobOperationType", "m_pKnobOperationGroup", true},
    {"recall", "RecallConfirmation", "m_pConfirmationRecallButton", false},
    {"store", "StoreConfirmation", "m_pConfirmationStoreButton", false},
    {"talkback", "TalkbackButtonBehavior", "m_pTalkbackButtonBehaviorGroup", true},
    {"cough1", "ShowVoiceOverChannel1", "m_pShowVoiceOverChannel1Button", false},
    {"cough5", "ShowVoiceOverChannel5", "m_pShowVoiceOverChannel5Button", false},
    {"cough8", "ShowVoiceOverChannel8", "m_pShowVoiceOverChannel8Button", false},
    {"lock", "LockSPLLevel", "m_pSPLLevelLockButton", false},
};

const Preference& preference(const QString& name)
{
    for (const Preference& p : kPreferences)
        if (name == QLatin1String(p.name))
            return p;
    // qFatal aborts the run on an unknown name; the return below only satisfies the compiler.
    qFatal("no preference %s", qPrintable(name));
    return kPreferences[0];
}

} // namespace

class TestEditorSettingsTab : public QObject {
    Q_OBJECT

public:
    TestEditorSettingsTab()
    {
        // Defines SMD_DevFsInfo on the fake memory before any window exists, since the page reads
        // it as the sample rate and registers for its changes.
        m_api.defineItem(SMD_DevFsInfo, FakeMemAPI::Item{"SMD_ITEM_UID_DevFsInfo", 0, 5, 1, 1, 1});
    }

private:
    EditorTestEnvironment m_env;
    FakeMemAPI m_api;
    // Either the shared window or a test's own; m_shared tells which.
    std::unique_ptr<EditorWindow> m_window;
    // Whether m_window is the window shared by the tests that only drive an
    // open window. A test that checks what a window reads when it starts
    // builds its own instead, and cleanup drops that one.
    bool m_shared = false;

    // The shared window, shown on the Editor page with its event loop run, so
    // the choice rows have registered their buttons. It is built on an empty
    // store at first use; after that it gets back what the tests change: the
    // page's preferences (the page hands them on to the window), the two
    // passwords and the user type. cleanup puts the sample rate back.
    void makeWindow()
    {
        // Builds afresh when there is no window or the current one belongs to a test. Clearing the
        // store first means the new window starts on defaults; otherwise the page's setters put
        // the defaults back, and the page forwards them to the window.
        if (!m_window || !m_shared) {
            m_window.reset();
            m_env.clearSettings();
            m_window.reset(new EditorWindow(&m_api, nullptr));
            m_shared = true;
        } else {
            EditorSettingsTab* tab = page();
            tab->setKnobOperationType(1);
            tab->setRecallConfirmation(true);
            tab->setStoreConfirmation(true);
            tab->setTalkbackButtonBehavior(0);
            for (int channel = 0; channel < 8; ++channel)
                tab->setShowVoiceOver(channel, false);
            tab->setLockSPLLevel(false);
            QVERIFY(m_window->setAdministratorPassword(QString()));
            QVERIFY(m_window->setAdvancedUserPassword(QString()));
        }
        // Every test starts as Administrator; the password test switches to BasicUser after
        // makeWindow.
        m_window->setUserType(EditorWindow::Administrator);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get(), kTestWait));
        m_window->selectSettingsView();
        QTest::mouseClick(m_window->findChild<QAbstractButton*>(QStringLiteral("m_pEditorButton")), Qt::LeftButton);
        // Lets queued work from showing the page run before the test reads its controls.
        QCoreApplication::processEvents();
        QVERIFY(page()->isVisible());
    }
    EditorSettingsTab* page() const { return m_window->findChild<EditorSettingsTab*>(); }
    QAbstractButton* button(const QString& name) const { return page()->findChild<QAbstractButton*>(name); }
    ButtonGroupController* group(const QString& name) const { return page()->findChild<ButtonGroupController*>(name); }

    // What a control shows: a choice row the index of its checked button
    // (-1 none), a check button 1 or 0.
    int shown(const Preference& p) const
    {
        if (!p.choice)
            return button(QLatin1String(p.control))->isChecked() ? 1 : 0;
        const QList<QAbstractButton*> buttons = group(QLatin1String(p.control))->buttons();
        for (int i = 0; i < buttons.size(); ++i)
            if (buttons.at(i)->isChecked())
                return i;
        return -1;
    }
    void setOnPage(const Preference& p, int value)
    {
        EditorSettingsTab* tab = page();
        // The voice-over keys fall through to the last branch, which takes the key's final digit
        // as a 1-based channel: ShowVoiceOverChannel5 gives 5, so setShowVoiceOver(4, …).
        const QString key = QLatin1String(p.key);
        if (key == QLatin1String("KnobOperationType"))
            tab->setKnobOperationType(value);
        else if (key == QLatin1String("TalkbackButtonBehavior"))
            tab->setTalkbackButtonBehavior(value);
        else if (key == QLatin1String("RecallConfirmation"))
            tab->setRecallConfirmation(value != 0);
        else if (key == QLatin1String("StoreConfirmation"))
            tab->setStoreConfirmation(value != 0);
        else if (key == QLatin1String("LockSPLLevel"))
            tab->setLockSPLLevel(value != 0);
        else
            tab->setShowVoiceOver(key.right(1).toInt() - 1, value != 0);
    }

    // The preference entries of the store file as "key=text", in key order.
    QStringList storedPreferences() const
    {
        // Reads the raw file rather than QSettings, so the exact stored text stays visible: "00"
        // against "0", "1" against "true". A missing file gives an empty list.
        QFile file(m_env.settingsFile());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        const QStringList keys = preferenceKeys();
        QStringList found;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            // Lines whose key is not a preference, section headers included, are dropped.
            if (keys.contains(line.section(QLatin1Char('='), 0, 0)))
                found << line;
        }
        // Sorting by key makes comparisons independent of file order, e.g. KnobOperationType comes
        // before LockSPLLevel.
        found.sort();
        return found;
    }
    // Gives every preference key the text "-" in the window's store.
    void markUnwritten()
    {
        for (const QString& key : preferenceKeys())
            m_window->settings().setValue(key, QStringLiteral("-"));
        // Flushed so the file, which storedPreferences reads directly, already holds the marks.
        m_window->settings().sync();
    }
    // The preferences written since markUnwritten.
    QStringList written() const
    {
        QStringList entries;
        // Only entries whose text changed from "-" remain; an empty list means no window setter
        // ran.
        for (const QString& entry : storedPreferences())
            if (!entry.endsWith(QLatin1String("=-")))
                entries << entry;
        return entries;
    }

private slots:
    void cleanup()
    {
        // Drops a test's own window but keeps the shared one; the rate goes back to 1 after every
        // test.
        if (!m_shared)
            m_window.reset();
        m_api.setValue(SMD_DevFsInfo, 0, 0, 1);
    }
    void cleanupTestCase() { m_window.reset(); }

    void startup_data()
    {
        QTest::addColumn<QStringList>("stored");
        // In the stored row, trues come back as "true" at once, while stored falses
        // ("RecallConfirmation=0", "ShowVoiceOverChannel5=0") keep their text. After events, "00"
        // and "01" are rewritten as 0 and 1 by the choice rows.
        QTest::addColumn<QStringList>("afterConstruction"); // the store file's preferences
        QTest::addColumn<QStringList>("afterEvents");
        QTest::addColumn<QStringList>("shown"); // knob, recall, store, talkback, cough 1..8, lock
        QTest::newRow("defaults") << QStringList()
                                  << QStringList{"RecallConfirmation=true", "StoreConfirmation=true"}
                                  << QStringList{"KnobOperationType=1", "RecallConfirmation=true",
                                                 "StoreConfirmation=true", "TalkbackButtonBehavior=0"}
                                  << QStringList{"1", "1", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
        // Stored in texts that the window reads as the same values but never
        // writes: "00" for 0, "1" for true, "0" for false.
        QTest::newRow("stored") << QStringList{"KnobOperationType=00",     "RecallConfirmation=0",
                                               "StoreConfirmation=1",      "TalkbackButtonBehavior=01",
                                               "ShowVoiceOverChannel3=1",  "ShowVoiceOverChannel5=0",
                                               "ShowVoiceOverChannel8=1",  "LockSPLLevel=1"}
                                << QStringList{"KnobOperationType=00",    "LockSPLLevel=true",
                                               "RecallConfirmation=0",    "ShowVoiceOverChannel3=true",
                                               "ShowVoiceOverChannel5=0", "ShowVoiceOverChannel8=true",
                                               "StoreConfirmation=true",  "TalkbackButtonBehavior=01"}
                                << QStringList{"KnobOperationType=0",     "LockSPLLevel=true",
                                               "RecallConfirmation=0",    "ShowVoiceOverChannel3=true",
                                               "ShowVoiceOverChannel5=0", "ShowVoiceOverChannel8=true",
                                               "StoreConfirmation=true",  "TalkbackButtonBehavior=1"}
                                << QStringList{"0", "0", "1", "1", "0", "0", "1", "0", "0", "0", "0", "1", "1"};
    }
    void startup()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, afterConstruction);
        QFETCH(QStringList, afterEvents);
        QFETCH(QStringList, shown);
        // The column is fetched as "shown", which hides the member function; the alias keeps the
        // expectation readable, and the calls below use this->shown.
        const QStringList& expectedShown = shown;
        // The only window, started on a store that holds just these entries.
        m_window.reset();
        m_shared = false;
        m_env.clearSettings();
        {
            // Uses the same organisation and application names as the window, so this writes to
            // the store the window reads, as the file comparison below confirms. Leaving the scope
            // destroys the QSettings object, which flushes the entries.
            QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Korvan"),
                               QStringLiteral("RDQ4 Editor"));
            for (const QString& entry : stored)
                settings.setValue(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
        }
        stored.sort();
        QCOMPARE(storedPreferences(), stored);

        // Constructing the window loads the store into the page.
        m_window.reset(new EditorWindow(&m_api, nullptr));
        // The check buttons answer during loading; the choice rows not yet.
        QCOMPARE(storedPreferences(), afterConstruction);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(storedPreferences(), afterEvents);

        QStringList onPage;
        onPage << QString::number(this->shown(preference("knob"))) << QString::number(this->shown(preference("recall")))
               << QString::number(this->shown(preference("store"))) << QString::number(this->shown(preference("talkback")));
        for (int ch = 1; ch <= 8; ++ch)
            onPage << (button(QStringLiteral("m_pShowVoiceOverChannel%1Button").arg(ch))->isChecked() ? "1" : "0");
        onPage << QString::number(this->shown(preference("lock")));
        QCOMPARE(onPage, expectedShown);
        // The window applies what came back.
        QCOMPARE(m_window->knobOperationType(), expectedShown.at(0).toInt());
        QCOMPARE(m_window->recallConfirmation(), expectedShown.at(1) == "1");
        QCOMPARE(m_window->storeConfirmation(), expectedShown.at(2) == "1");
    }

    void setters_data()
    {
        QTest::addColumn<QString>("pref");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("value");
        // Rows whose value equals before expect nothing written: the page's setter does not reach
        // the window when its control already shows the value.
        QTest::addColumn<QString>("written"); // empty: no setter of the window ran
        QTest::newRow("knob linear to rotary") << "knob" << 1 << 0 << "KnobOperationType=0";
        QTest::newRow("knob rotary to linear") << "knob" << 0 << 1 << "KnobOperationType=1";
        QTest::newRow("knob rotary again") << "knob" << 0 << 0 << "";
        QTest::newRow("talkback latch to momentary") << "talkback" << 0 << 1 << "TalkbackButtonBehavior=1";
        QTest::newRow("talkback momentary to latch") << "talkback" << 1 << 0 << "TalkbackButtonBehavior=0";
        QTest::newRow("talkback momentary again") << "talkback" << 1 << 1 << "";
        QTest::newRow("recall off to on") << "recall" << 0 << 1 << "RecallConfirmation=true";
        QTest::newRow("recall on to off") << "recall" << 1 << 0 << "RecallConfirmation=false";
        QTest::newRow("recall on again") << "recall" << 1 << 1 << "";
        QTest::newRow("recall off again") << "recall" << 0 << 0 << "";
        QTest::newRow("store on to off") << "store" << 1 << 0 << "StoreConfirmation=false";
        QTest::newRow("store off again") << "store" << 0 << 0 << "";
        QTest::newRow("cough 1 off to on") << "cough1" << 0 << 1 << "ShowVoiceOverChannel1=true";
        QTest::newRow("cough 1 on again") << "cough1" << 1 << 1 << "";
        QTest::newRow("cough 5 on to off") << "cough5" << 1 << 0 << "ShowVoiceOverChannel5=false";
        QTest::newRow("cough 8 off to on") << "cough8" << 0 << 1 << "ShowVoiceOverChannel8=true";
        QTest::newRow("cough 8 off again") << "cough8" << 0 << 0 << "";
        QTest::newRow("lock off to on") << "lock" << 0 << 1 << "LockSPLLevel=true";
        QTest::newRow("lock on to off") << "lock" << 1 << 0 << "LockSPLLevel=false";
        QTest::newRow("lock on again") << "lock" << 1 << 1 << "";
    }
    void setters()
    {
        QFETCH(QString, pref);
        QFETCH(int, before);
        QFETCH(int, value);
        QFETCH(QString, written);
        makeWindow();
        const Preference& p = preference(pref);
        // The page is first brought to before, and only then are the keys marked, so only the
        // second call's effect is counted.
        setOnPage(p, before);
        QCOMPARE(shown(p), before);
        markUnwritten();

        setOnPage(p, value);
        QCOMPARE(shown(p), value);
        QCOMPARE(this->written(), written.isEmpty() ? QStringList() : QStringList{written});
    }

    void showVoiceOverOutsideTheChannels_data()
    {
        QTest::addColumn<int>("channel");
        QTest::newRow("-1") << -1;
        QTest::newRow("8") << 8;
        QTest::newRow("large") << 1000;
    }
    void showVoiceOverOutsideTheChannels()
    {
        QFETCH(int, channel);
        makeWindow();
        // Channels 1 and 8 start checked, so an out-of-range index that landed on the first or
        // last check would show when set to false.
        page()->setShowVoiceOver(0, true);
        page()->setShowVoiceOver(7, true);
        auto checks = [this] {
            QList<bool> states;
            for (int ch = 1; ch <= 8; ++ch)
                states << button(QStringLiteral("m_pShowVoiceOverChannel%1Button").arg(ch))->isChecked();
            return states;
        };
        const QList<bool> before = checks();
        markUnwritten();
        page()->setShowVoiceOver(channel, true);
        page()->setShowVoiceOver(channel, false);
        QCOMPARE(checks(), before);
        QCOMPARE(written(), QStringList());
    }

    void clicks_data()
    {
        QTest::addColumn<QString>("pref");
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("written");
        // Clicking the already checked button of a choice row writes nothing; a check button
        // toggles on every click.
        QTest::newRow("rotary while linear") << "knob" << 1 << "m_pKnobOperationRotaryButton" << 0
                                             << "KnobOperationType=0";
        QTest::newRow("linear while rotary") << "knob" << 0 << "m_pKnobOperationLinearButton" << 1
                                             << "KnobOperationType=1";
        QTest::newRow("linear while linear") << "knob" << 1 << "m_pKnobOperationLinearButton" << 1 << "";
        QTest::newRow("momentary while latch") << "talkback" << 0 << "m_pTalkbackButtonBehaviorMomentaryButton" << 1
                                               << "TalkbackButtonBehavior=1";
        QTest::newRow("latch while momentary") << "talkback" << 1 << "m_pTalkbackButtonBehaviorLatchButton" << 0
                                               << "TalkbackButtonBehavior=0";
        QTest::newRow("latch while latch") << "talkback" << 0 << "m_pTalkbackButtonBehaviorLatchButton" << 0 << "";
        QTest::newRow("recall on") << "recall" << 1 << "m_pConfirmationRecallButton" << 0 << "RecallConfirmation=false";
        QTest::newRow("recall off") << "recall" << 0 << "m_pConfirmationRecallButton" << 1 << "RecallConfirmation=true";
        QTest::newRow("store on") << "store" << 1 << "m_pConfirmationStoreButton" << 0 << "StoreConfirmation=false";
        QTest::newRow("lock off") << "lock" << 0 << "m_pSPLLevelLockButton" << 1 << "LockSPLLevel=true";
        QTest::newRow("lock on") << "lock" << 1 << "m_pSPLLevelLockButton" << 0 << "LockSPLLevel=false";
        QTest::newRow("cough 1 off") << "cough1" << 0 << "m_pShowVoiceOverChannel1Button" << 1
                                     << "ShowVoiceOverChannel1=true";
        QTest::newRow("cough 8 on") << "cough8" << 1 << "m_pShowVoiceOverChannel8Button" << 0
                                    << "ShowVoiceOverChannel8=false";
    }
    void clicks()
    {
        QFETCH(QString, pref);
        QFETCH(int, before);
        QFETCH(QString, clicked);
        QFETCH(int, after);
        QFETCH(QString, written);
        makeWindow();
        const Preference& p = preference(pref);
        setOnPage(p, before);
        markUnwritten();

        QTest::mouseClick(button(clicked), Qt::LeftButton);
        // Lets queued reactions to the click run before the page and store are read.
        QCoreApplication::processEvents();
        QCOMPARE(shown(p), after);
        QCOMPARE(this->written(), written.isEmpty() ? QStringList() : QStringList{written});
        // The knob and recall rows also check that the window applied the clicked value.
        if (pref == QLatin1String("knob"))
            QCOMPARE(m_window->knobOperationType(), after);
        if (pref == QLatin1String("recall"))
            QCOMPARE(m_window->recallConfirmation(), after == 1);
    }

    void channelsFiveToEightFollowTheRate_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<bool>("fromWorker");
        QTest::addColumn<bool>("shown");
        for (int rate = 0; rate <= 5; ++rate)
            QTest::addRow("rate %d", rate) << rate << false << (rate <= 3);
        QTest::newRow("rate 4 from a worker thread") << 4 << true << false;
        QTest::newRow("rate 3 from a worker thread") << 3 << true << true;
    }
    void channelsFiveToEightFollowTheRate()
    {
        QFETCH(int, rate);
        QFETCH(bool, fromWorker);
        QFETCH(bool, shown);
        makeWindow();
        QWidget* rows = page()->findChild<QWidget*>(QStringLiteral("m_pShowVoiceOverChannel5To8"));
        // Checks channels 5 and 7 (indices 4 and 6), giving "00001010", which must survive hiding
        // and showing the rows.
        page()->setShowVoiceOver(4, true);
        page()->setShowVoiceOver(6, true);
        auto checks = [this] {
            QString states;
            for (int ch = 1; ch <= 8; ++ch)
                states += button(QStringLiteral("m_pShowVoiceOverChannel%1Button").arg(ch))->isChecked() ? '1' : '0';
            return states;
        };
        // From the other state, so the change is a real one.
        m_api.setValue(SMD_DevFsInfo, 0, 0, shown ? 5 : 0);
        QCOMPARE(rows->isHidden(), shown);
        markUnwritten();

        if (fromWorker) {
            // A device write from another thread. Right after join the rows are unchanged; the
            // change reaches the page on its own thread, which QTRY waits for.
            std::thread worker([&] { m_api.deviceWrite(SMD_DevFsInfo, 0, 0, rate); });
            worker.join();
            QCOMPARE(rows->isHidden(), shown); // not yet: the page's own thread does it
            QTRY_COMPARE_WITH_TIMEOUT(rows->isHidden(), !shown, kTestWait);
        } else {
            m_api.setValue(SMD_DevFsInfo, 0, 0, rate);
            QCOMPARE(rows->isHidden(), !shown);
        }
        // The page is shown, so visibility follows the hidden state.
        QCOMPARE(rows->isVisible(), shown);
        QCOMPARE(checks(), QStringLiteral("00001010"));
        // Back to 48 kHz: the same states again.
        m_api.setValue(SMD_DevFsInfo, 0, 0, 1);
        QVERIFY(rows->isVisible());
        QCOMPARE(checks(), QStringLiteral("00001010"));
        // Hiding or showing the rows never reaches a window setter.
        QCOMPARE(written(), QStringList());
    }

    void onlyTheRateMovesTheRows()
    {
        makeWindow();
        QWidget* rows = page()->findChild<QWidget*>(QStringLiteral("m_pShowVoiceOverChannel5To8"));
        m_api.setValue(SMD_DevFsInfo, 0, 0, 5);
        rows->show();
        // Updates for other addresses, 0 among them, leave the rows alone. Only an update naming
        // SMD_DevFsInfo re-reads the rate, which is 5 here and hides them.
        for (int address : {176, 178, 0})
            page()->updateValue(address, 0, 0);
        QVERIFY(rows->isVisible());
        page()->updateValue(SMD_DevFsInfo, 0, 0);
        QVERIFY(!rows->isVisible());
        // The page watches the rate until it goes.
        const EditorSettingsTab* tab = page();
        // The tab pointer serves only as a key; after the window, and with it the page, is
        // destroyed, its registration must be gone.
        QCOMPARE(m_api.registrationCount(tab), 1);
        // m_shared stays true with m_window empty; the next makeWindow builds a new one because
        // m_window is null.
        m_window.reset();
        QCOMPARE(m_api.registrationCount(tab), 0);
    }

    void passwordButtonsOpenAFreshDialogEachTime_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("current"); // the right password of the row's user type
        QTest::addColumn<bool>("administrator");
        QTest::newRow("Administrator") << "m_pPasswordAdministratorButton" << "Admin1" << true;
        QTest::newRow("Advanced User") << "m_pPasswordAdvancedUserButton" << "Adv2" << false;
    }
    void passwordButtonsOpenAFreshDialogEachTime()
    {
        QFETCH(QString, button);
        QFETCH(QString, current);
        QFETCH(bool, administrator);
        makeWindow();
        QVERIFY(m_window->setAdministratorPassword(QStringLiteral("Admin1")));
        QVERIFY(m_window->setAdvancedUserPassword(QStringLiteral("Adv2")));
        // Whatever user type is current.
        m_window->setUserType(EditorWindow::BasicUser);

        MessageBoxCatcher catcher;
        QList<QPointer<QWidget>> dialogs;
        QStringList fieldsOnOpening;
        bool change = true;
        // Called for each modal that appears. A repeat call for the last dialog means it stayed
        // open after OK; it is rejected only if a message was caught, so the test cannot hang.
        catcher.onDialog = [&](QWidget* modal) {
            if (!dialogs.isEmpty() && modal == dialogs.last()) {
                // Still open after OK: the password was refused.
                if (!catcher.texts.isEmpty())
                    static_cast<QDialog*>(modal)->reject();
                return;
            }
            dialogs << modal;
            const QList<QLineEdit*> fields = modal->findChildren<QLineEdit*>();
            QStringList texts;
            for (QLineEdit* field : fields)
                texts << field->text();
            // Field texts joined with "|"; three empty fields give "||".
            fieldsOnOpening << texts.join(QLatin1Char('|'));
            if (!change) {
                static_cast<QDialog*>(modal)->reject();
                return;
            }
            QTest::keyClicks(modal->findChild<QLineEdit*>(QStringLiteral("m_pCurrentPasswordEdit")), current);
            QTest::keyClicks(modal->findChild<QLineEdit*>(QStringLiteral("m_pNewPasswordEdit")), "Fresh3");
            QTest::keyClicks(modal->findChild<QLineEdit*>(QStringLiteral("m_pConfirmNewPasswordEdit")), "Fresh3");
            auto* box = modal->findChild<QDialogButtonBox*>();
            // Queued, so the click runs once the dialog's own event loop resumes, after this
            // callback returns.
            QMetaObject::invokeMethod(box->button(QDialogButtonBox::Ok), "click", Qt::QueuedConnection);
        };

        QTest::mouseClick(this->button(button), Qt::LeftButton);
        // The second opening is rejected at once; it only checks that a new dialog comes up with
        // empty fields.
        change = false;
        QTest::mouseClick(this->button(button), Qt::LeftButton);

        QCOMPARE(dialogs.size(), 2);
        QVERIFY(catcher.dialogs.contains("ChangePasswordDialog"));
        QCOMPARE(catcher.texts, QStringList()); // the row's own password was the right one
        QCOMPARE(fieldsOnOpening, QStringList({"||", "||"}));
        QVERIFY(dialogs.at(0) != dialogs.at(1));
        // For the Administrator row: Fresh3 now opens the administrator password, Admin1 no longer
        // does, and Adv2 still opens the advanced one; the Advanced User row is the mirror image.
        QCOMPARE(m_window->checkAdministratorPassword(QStringLiteral("Fresh3")), administrator);
        QCOMPARE(m_window->checkAdvancedUserPassword(QStringLiteral("Fresh3")), !administrator);
        QCOMPARE(m_window->checkAdministratorPassword(QStringLiteral("Admin1")), !administrator);
        QCOMPARE(m_window->checkAdvancedUserPassword(QStringLiteral("Adv2")), administrator);
        // Nothing of them stays behind.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(dialogs.at(0).isNull());
        QVERIFY(dialogs.at(1).isNull());
        QVERIFY(page()->findChildren<ChangePasswordDialog*>().isEmpty());
    }
};

QTEST_MAIN(TestEditorSettingsTab)
#include "tst_EditorSettingsTab.moc"
