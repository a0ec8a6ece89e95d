// The settings view and its two containers: the tab rows switch pages on a
// left press only, a chosen tab survives leaving and returning, the form rows
// lie where the pages and the window expect them, and the window's preference
// calls reach the Editor page (seen in what it shows).
#include <QAbstractButton>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>
#include <set>

#include "Controls/ButtonGroupController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "FakeMemAPI.h"
#include "Settings/EditorSettingsTab.h"
#include "Views/SettingsView.h"

namespace {

// One tab container as the user meets it: its tabs by prefix and its pages by name.
struct Container {
    const char* name;
    QStringList tabs;
    QStringList pages;
};

const Container kContainers[] = {
    {"SettingsView", {"Scene", "Global", "Editor"}, {"SceneSettingsTab", "GlobalSettingsTab", "EditorSettingsTab"}},
    {"SceneSettingsTab",
     {"MISC", "System", "MonitorMatrix", "SpeakerMatrix", "TalkbackDestination", "UserAssignable"},
     {"MISCSettingsTab", "SystemSettingsTab", "MonitorMatrixSettingsTab", "SpeakerMatrixSettingsTab",
      "TalkbackDestinationSettingsTab", "UserAssignableSettingsTab"}},
    {"GlobalSettingsTab", {"General", "IOLabel", "GPI"}, {"GeneralSettingsTab", "IOLabelSettingsTab", "GPISettingsTab"}},
};

enum { kView = 0, kScene = 1, kGlobal = 2 };

// The widgets that make up a form: every widget below root, but not the pages
// that the container places into it.
QList<QWidget*> formWidgets(QWidget* root)
{
    QList<QWidget*> found;
    for (QObject* child : root->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == nullptr || widget->objectName().endsWith(QLatin1String("SettingsTab")))
            continue;
        found << widget << formWidgets(widget);
    }
    return found;
}

} // namespace

class TestSettingsView : public QObject {
    Q_OBJECT

private:
    EditorTestEnvironment m_env;
    FakeMemAPI m_api;
    // Shown on the settings view and kept for every test that does not look
    // at how a window starts; useSharedWindow() puts back what tests change.
    std::unique_ptr<EditorWindow> m_shared;
    // Built for one test, which sees it as its constructor left it.
    std::unique_ptr<EditorWindow> m_fresh;
    EditorWindow* m_window = nullptr; // the one the test works on

    // A new window, not shown, its event loop not run.
    void makeWindow()
    {
        m_fresh.reset();
        m_fresh.reset(new EditorWindow(&m_api, nullptr));
        m_window = m_fresh.get();
    }
    // The shown window on the settings view with its event loop run, built on
    // first use and otherwise brought back to how a new one shows: the user
    // type, the Editor page's preferences at their defaults (through the calls
    // the window itself makes when it starts, which reach the window's own
    // setters too) and the first tab in every container.
    void useSharedWindow()
    {
        if (!m_shared) {
            m_shared.reset(new EditorWindow(&m_api, nullptr));
            m_shared->show();
            QVERIFY(QTest::qWaitForWindowExposed(m_shared.get()));
            QCoreApplication::processEvents();
        }
        m_window = m_shared.get();
        m_window->setUserType(EditorWindow::Administrator);
        SettingsView* view = m_window->settingsView();
        view->setKnobOperationType(1);
        view->setRecallConfirmation(true);
        view->setStoreConfirmation(true);
        view->setTalkbackButtonBehavior(0);
        for (int channel = 0; channel < 8; ++channel)
            view->setShowVoiceOver(channel, false);
        view->setLockSPLLevel(false);
        m_window->selectSettingsView();
        for (int c : {kScene, kGlobal, kView})
            press(c, 0);
        QCoreApplication::processEvents();
    }
    QWidget* root(int c) const { return m_window->findChild<QWidget*>(QLatin1String(kContainers[c].name)); }
    QAbstractButton* tab(int c, int i) const
    {
        return root(c)->findChild<QAbstractButton*>(QStringLiteral("m_p%1Button").arg(kContainers[c].tabs.at(i)));
    }
    QWidget* bar(int c, int i) const
    {
        return root(c)->findChild<QWidget*>(QStringLiteral("m_p%1Select").arg(kContainers[c].tabs.at(i)));
    }
    QWidget* page(int c, int i) const
    {
        return root(c)->findChild<QWidget*>(kContainers[c].pages.at(i), Qt::FindDirectChildrenOnly);
    }
    ButtonGroupController* group(int c) const
    {
        QWidget* row = c == kView ? root(c)->findChild<QWidget*>(QStringLiteral("m_pTab")) : root(c);
        return row->findChild<ButtonGroupController*>(QStringLiteral("m_pTabButtonGroup"), Qt::FindDirectChildrenOnly);
    }
    // Which pages, selection bars and tab buttons are set visible or checked.
    QList<int> shownPages(int c) const
    {
        QList<int> shown;
        for (int i = 0; i < kContainers[c].tabs.size(); ++i)
            if (!page(c, i)->isHidden())
                shown << i;
        return shown;
    }
    QList<int> shownBars(int c) const
    {
        QList<int> shown;
        for (int i = 0; i < kContainers[c].tabs.size(); ++i)
            if (!bar(c, i)->isHidden())
                shown << i;
        return shown;
    }
    QList<int> checkedTabs(int c) const
    {
        QList<int> checked;
        for (int i = 0; i < kContainers[c].tabs.size(); ++i)
            if (tab(c, i)->isChecked())
                checked << i;
        return checked;
    }
    void press(int c, int i, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(tab(c, i), button);
        QTest::mouseRelease(tab(c, i), button);
    }
    EditorSettingsTab* editorPage() const { return m_window->findChild<EditorSettingsTab*>(); }
    // What the Editor page shows, one entry per preference in the loader's
    // order. A choice row is read from its group's value, which holds a value
    // handed in before the group's buttons have registered.
    QStringList editorPageState() const
    {
        auto checked = [this](const char* name) {
            auto* button = editorPage()->findChild<QAbstractButton*>(QLatin1String(name));
            return QLatin1String(button->isChecked() ? "true" : "false");
        };
        auto value = [this](const char* name) {
            return QString::number(editorPage()->findChild<ButtonGroupController*>(QLatin1String(name))->value());
        };
        QStringList state{"knob " + value("m_pKnobOperationGroup"),
                          "recall " + checked("m_pConfirmationRecallButton"),
                          "store " + checked("m_pConfirmationStoreButton"),
                          "talkback " + value("m_pTalkbackButtonBehaviorGroup")};
        for (int ch = 0; ch < 8; ++ch)
            state << QStringLiteral("cough %1 ").arg(ch)
                         + checked(QStringLiteral("m_pShowVoiceOverChannel%1Button").arg(ch + 1).toLatin1().constData());
        state << "lock " + checked("m_pSPLLevelLockButton");
        return state;
    }
    // The checked buttons of the two choice rows, by caption.
    QStringList editorPageChoices() const
    {
        QStringList checked;
        for (const char* group : {"m_pKnobOperationGroup", "m_pTalkbackButtonBehaviorGroup"})
            for (QAbstractButton* button :
                 editorPage()->findChild<ButtonGroupController*>(QLatin1String(group))->findChildren<QAbstractButton*>())
                if (button->isChecked())
                    checked << button->text();
        return checked;
    }

private slots:
    // Every test starts on an empty store, so a new window reads no value
    // left by another test.
    void init() { m_env.clearSettings(); }
    void cleanup()
    {
        m_window = nullptr;
        m_fresh.reset();
    }
    void cleanupTestCase() { m_shared.reset(); }

    void tabs_data()
    {
        QTest::addColumn<int>("container");
        QTest::addColumn<bool>("eventsRun");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("pressed");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("refreshes");
        for (int c = kView; c <= kGlobal; ++c) {
            const int last = kContainers[c].tabs.size() - 1;
            const char* name = kContainers[c].name;
            // The group's first refresh, once it knows its buttons, changes nothing.
            QTest::addRow("%s before any event, nothing pressed", name) << c << false << 0 << -1 << 0 << 1;
            // Before the group knows its buttons a press cannot switch; the first
            // refresh then checks the first tab again, so button and page agree.
            QTest::addRow("%s before any event, left on the last", name)
                << c << false << int(Qt::LeftButton) << last << 0 << 1;
            QTest::addRow("%s left on the second", name) << c << true << int(Qt::LeftButton) << 1 << 1 << 1;
            QTest::addRow("%s left on the last", name) << c << true << int(Qt::LeftButton) << last << last << 1;
            QTest::addRow("%s left on the chosen one", name) << c << true << int(Qt::LeftButton) << 0 << 0 << 0;
            QTest::addRow("%s right on the last", name) << c << true << int(Qt::RightButton) << last << 0 << 0;
            QTest::addRow("%s middle on the last", name) << c << true << int(Qt::MiddleButton) << last << 0 << 0;
        }
    }
    void tabs()
    {
        QFETCH(int, container);
        QFETCH(bool, eventsRun);
        QFETCH(int, button);
        QFETCH(int, pressed);
        QFETCH(int, shown);
        QFETCH(int, refreshes);
        if (eventsRun)
            useSharedWindow();
        else
            makeWindow();
        const int c = container;
        if (!eventsRun) {
            QVERIFY(group(c)->pendingChildren() > 0);
            QCOMPARE(shownPages(c), QList<int>{0});
            QCOMPARE(shownBars(c), QList<int>{0});
            QCOMPARE(checkedTabs(c), QList<int>{0});
        }
        QSignalSpy updated(group(c), &ButtonGroupController::valueUpdated);
        if (pressed >= 0)
            press(c, pressed, Qt::MouseButton(button));
        QCoreApplication::processEvents();

        QCOMPARE(group(c)->value(), shown);
        QCOMPARE(shownPages(c), QList<int>{shown});
        QCOMPARE(shownBars(c), QList<int>{shown});
        QCOMPARE(checkedTabs(c), QList<int>{shown});
        QCOMPARE(updated.count(), refreshes);
        // The pages below stay on their first tabs.
        for (int other = kView; other <= kGlobal; ++other)
            if (other != c)
                QCOMPARE(group(other)->value(), 0);
    }

    void chosenTabsSurviveLeavingAndReturning()
    {
        useSharedWindow();
        press(kScene, 4); // Talkback Destination
        press(kView, 1);  // Global
        press(kGlobal, 1); // IO Label
        m_window->selectMainView();
        QCOMPARE(m_window->currentView(), 0);
        QVERIFY(!root(kView)->isVisible());
        m_window->selectSettingsView();
        QVERIFY(root(kView)->isVisible());
        QCOMPARE(shownPages(kView), QList<int>{1});
        QCOMPARE(shownPages(kGlobal), QList<int>{1});
        QVERIFY(page(kGlobal, 1)->isVisible());

        press(kView, 0);
        QCOMPARE(shownPages(kScene), QList<int>{4});
        QVERIFY(page(kScene, 4)->isVisible());
        press(kView, 1);
        QCOMPARE(shownPages(kGlobal), QList<int>{1});
        QCOMPARE(checkedTabs(kScene), QList<int>{4});
    }

    void formsHoldTheirWidgets_data()
    {
        QTest::addColumn<int>("container");
        QTest::addColumn<int>("widgets");
        QTest::newRow("settings view") << int(kView) << 13;
        QTest::newRow("scene settings") << int(kScene) << 21;
        QTest::newRow("global settings") << int(kGlobal) << 12;
    }
    void formsHoldTheirWidgets()
    {
        QFETCH(int, container);
        QFETCH(int, widgets);
        useSharedWindow();
        const QList<QWidget*> form = formWidgets(root(container));
        QCOMPARE(form.size(), widgets);
        std::set<QString> names;
        for (QWidget* w : form)
            names.insert(w->objectName());
        QCOMPARE(int(names.size()), widgets);
    }

    void tabRowGeometry_data()
    {
        QTest::addColumn<int>("container");
        QTest::addColumn<QRect>("rootRect");   // in its parent
        QTest::addColumn<QRect>("groupRect");  // in the row
        QTest::addColumn<int>("pitch");        // of tabs, bars and separators
        QTest::addColumn<QSize>("tabSize");
        QTest::addColumn<QPoint>("firstBar");  // in the row; separators start there too
        QTest::addColumn<int>("separators");
        QTest::addColumn<QRect>("pageRect");
        QTest::newRow("settings view") << int(kView) << QRect(0, 34, 1360, 726) << QRect(7, 0, 400, 27) << 133
                                       << QSize(134, 27) << QPoint(7, 0) << 4 << QRect(0, 34, 1360, 692);
        QTest::newRow("scene settings") << int(kScene) << QRect(0, 34, 1360, 692) << QRect(7, 2, 1345, 27) << 224
                                        << QSize(225, 27) << QPoint(7, 2) << 7 << QRect(0, 29, 1360, 663);
        QTest::newRow("global settings") << int(kGlobal) << QRect(0, 34, 1360, 692) << QRect(7, 2, 673, 27) << 224
                                         << QSize(225, 27) << QPoint(7, 2) << 4 << QRect(0, 29, 1360, 663);
    }
    void tabRowGeometry()
    {
        QFETCH(int, container);
        QFETCH(QRect, rootRect);
        QFETCH(QRect, groupRect);
        QFETCH(int, pitch);
        QFETCH(QSize, tabSize);
        QFETCH(QPoint, firstBar);
        QFETCH(int, separators);
        QFETCH(QRect, pageRect);
        useSharedWindow();
        const int c = container;
        QCOMPARE(root(c)->geometry(), rootRect);
        QCOMPARE(group(c)->geometry(), groupRect);
        QWidget* row = group(c)->parentWidget();
        for (int i = 0; i < kContainers[c].tabs.size(); ++i) {
            QCOMPARE(tab(c, i)->geometry(), QRect(QPoint(pitch * i, 0), tabSize));
            QCOMPARE(bar(c, i)->parentWidget(), row);
            QCOMPARE(bar(c, i)->geometry(), QRect(firstBar + QPoint(pitch * i, 0), tabSize));
            QCOMPARE(page(c, i)->geometry(), pageRect);
        }
        for (int n = 0; n < separators; ++n) {
            auto* separator = row->findChild<QWidget*>(QStringLiteral("m_pSeparator%1").arg(n + 1));
            QVERIFY(separator != nullptr);
            QCOMPARE(separator->geometry(), QRect(firstBar + QPoint(pitch * n, 0), QSize(1, 27)));
        }
        QVERIFY(row->findChild<QWidget*>(QStringLiteral("m_pSeparator%1").arg(separators + 1)) == nullptr);
        auto* shadow = row->findChild<QLabel*>(QStringLiteral("m_pShadowLabel"));
        QCOMPARE(shadow->geometry(), QRect(0, 21, 1360, 8));
        QVERIFY(!shadow->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(shadow->pixmap(Qt::ReturnByValue).size(), QSize(1, 8));
        // The view's shadow lies over its selection bars; the containers' under them.
        const int shadowAt = row->children().indexOf(shadow);
        const int barAt = row->children().indexOf(bar(c, 0));
        QCOMPARE(shadowAt > barAt, c == kView);
        if (c == kView)
            QCOMPARE(row->geometry(), QRect(0, 5, 1360, 29));
    }

    void startupHandsPreferencesToTheEditorPage_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QStringList>("state");
        QTest::addColumn<QStringList>("choices");
        QStringList defaults{"knob 1", "recall true", "store true", "talkback 0"};
        for (int ch = 0; ch < 8; ++ch)
            defaults << QStringLiteral("cough %1 false").arg(ch);
        defaults << "lock false";
        QTest::newRow("defaults") << false << defaults << QStringList{"Linear", "Latch"};
        QStringList stored{"knob 0", "recall false", "store false", "talkback 1"};
        for (int ch = 0; ch < 8; ++ch)
            stored << QStringLiteral("cough %1 %2").arg(ch).arg(ch == 2 || ch == 7 ? "true" : "false");
        stored << "lock true";
        QTest::newRow("stored") << true << stored << QStringList{"Rotary", "Momentary"};
    }
    void startupHandsPreferencesToTheEditorPage()
    {
        QFETCH(bool, stored);
        QFETCH(QStringList, state);
        QFETCH(QStringList, choices);
        m_env.clearSettings();
        if (stored) {
            QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Korvan"),
                               QStringLiteral("RDQ4 Editor"));
            settings.setValue(QStringLiteral("KnobOperationType"), 0);
            settings.setValue(QStringLiteral("RecallConfirmation"), false);
            settings.setValue(QStringLiteral("StoreConfirmation"), false);
            settings.setValue(QStringLiteral("TalkbackButtonBehavior"), 1);
            settings.setValue(QStringLiteral("ShowVoiceOverChannel3"), true);
            settings.setValue(QStringLiteral("ShowVoiceOverChannel8"), true);
            settings.setValue(QStringLiteral("LockSPLLevel"), true);
        }
        makeWindow();
        // Every value is on the page when the constructor returns; the choice
        // rows show theirs once their buttons have registered.
        QCOMPARE(editorPageState(), state);
        QCoreApplication::processEvents();
        QCOMPARE(editorPageChoices(), choices);
        QCOMPARE(editorPageState(), state);
        m_env.clearSettings();
    }

    void forwardersReachThePages_data()
    {
        QTest::addColumn<int>("call");
        QTest::addColumn<QString>("changed"); // the page's entry that changes, and how
        // The window starts on the defaults: Linear, both confirmations on,
        // Latch, no cough status, no lock.
        QTest::newRow("knob type") << 0 << "knob 0";
        QTest::newRow("SPL lock") << 1 << "lock true";
        QTest::newRow("recall confirmation") << 2 << "recall false";
        QTest::newRow("cough status, channel 9") << 3 << QString();
        QTest::newRow("cough status, channel -1") << 4 << QString();
        QTest::newRow("store confirmation") << 5 << "store false";
        QTest::newRow("talkback behaviour") << 6 << "talkback 1";
        QTest::newRow("cough status, channel 4") << 7 << "cough 4 true";
    }
    void forwardersReachThePages()
    {
        QFETCH(int, call);
        QFETCH(QString, changed);
        const std::function<void(SettingsView*)> calls[] = {
            [](SettingsView* v) { v->setKnobOperationType(0); },
            [](SettingsView* v) { v->setLockSPLLevel(true); },
            [](SettingsView* v) { v->setRecallConfirmation(false); },
            [](SettingsView* v) { v->setShowVoiceOver(9, true); },
            [](SettingsView* v) { v->setShowVoiceOver(-1, true); },
            [](SettingsView* v) { v->setStoreConfirmation(false); },
            [](SettingsView* v) { v->setTalkbackButtonBehavior(1); },
            [](SettingsView* v) { v->setShowVoiceOver(4, true); },
        };
        useSharedWindow();
        // Everything the calls reach is hidden: the Global tab is chosen and the
        // window shows another view.
        press(kView, 1);
        m_window->selectMainView();
        QVERIFY(!editorPage()->isVisible());

        QStringList expected = editorPageState();
        if (!changed.isEmpty()) {
            const QString entry = changed.section(QLatin1Char(' '), 0, -2) + QLatin1Char(' ');
            int at = 0;
            while (at < expected.size() && !expected.at(at).startsWith(entry))
                ++at;
            QVERIFY(at < expected.size());
            QVERIFY(expected.at(at) != changed);
            expected[at] = changed;
        }
        calls[call](m_window->settingsView());
        QCoreApplication::processEvents();
        QCOMPARE(editorPageState(), expected);
    }
};

QTEST_MAIN(TestSettingsView)
#include "tst_SettingsView.moc"
