// The scene list of the MISC page, in a real window over the real parameter
// API and its scene library: the context menu of each kind of place; store
// and delete with their questions and busy refusals; copy, paste and rename,
// never refused; no rebuild of the list ever hands a name back to the
// library; the green row and the white frame; the window's two scene-list
// calls reach the page whichever tab is shown.
#include <QMenu>
#include <QtTest>

#include <thread>

#include "MISCPageFixture.h"
#include "ParameterMemory/SmdItems.h"
#include "Views/SettingsView.h"

using namespace miscpage;

class TestMISCSceneList : public MISCPageFixture {
    Q_OBJECT

private slots:
    void initTestCase() { startTestCase(); }
    void cleanupTestCase() { endTestCase(); }
    void cleanup() { endTest(); }

    // A right press through the window on a part of a row: that row is
    // selected and framed before its menu opens, the entries follow the
    // place and the clipboard, and the context-menu event that follows the
    // press climbs to the window without a second menu.
    void menuEntries_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("copied");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QStringList>("entries");
        const QString off = QStringLiteral(" [off]");
        QTest::newRow("empty, nothing copied, on the disabled name")
            << "empty" << false << "name" << QStringList{"Copy" + off, "Paste" + off, "Delete" + off, "Name Edit" + off};
        QTest::newRow("empty, a scene copied")
            << "empty" << true << "number" << QStringList{"Copy" + off, "Paste", "Delete" + off, "Name Edit" + off};
        QTest::newRow("scene, nothing copied")
            << "scene" << false << "rate" << QStringList{"Copy", "Paste" + off, "Delete", "Name Edit"};
        QTest::newRow("scene, a scene copied")
            << "scene" << true << "name" << QStringList{"Copy", "Paste", "Delete", "Name Edit"};
        QTest::newRow("locked scene, nothing copied")
            << "locked" << false << "name" << QStringList{"Copy", "Paste" + off, "Delete", "Name Edit" + off};
        QTest::newRow("locked scene, a scene copied")
            << "locked" << true << "number" << QStringList{"Copy", "Paste", "Delete", "Name Edit" + off};
    }
    void menuEntries()
    {
        QFETCH(QString, place);
        QFETCH(bool, copied);
        QFETCH(QString, part);
        QFETCH(QStringList, entries);
        usePage();
        putScene(0, "Source", 1);
        if (copied)
            QVERIFY(scenes().copyScene(0));
        if (place != QLatin1String("empty"))
            putScene(8, "Target", 4, place == QLatin1String("locked"));
        select(2);

        QWidget* target = part == QLatin1String("name") ? static_cast<QWidget*>(nameField(8))
                        : part == QLatin1String("rate") ? static_cast<QWidget*>(rateLabel(8))
                                                        : static_cast<QWidget*>(numberLabel(8));
        QCOMPARE(target->isEnabled(), part != QLatin1String("name") || place != QLatin1String("empty"));
        MessageBoxCatcher catcher;
        int framedWhenOpen = -1;
        QFont font;
        catcher.onMenu = [&](QMenu* menu) {
            framedWhenOpen = framedPlace();
            font = menu->font();
            menu->close();
        };
        ContextMenuCounter climbed;
        m_window->installEventFilter(&climbed);
        const QPoint at = target->mapTo(m_window.get(), target->rect().center());
        QTest::mousePress(m_window->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
        QTest::mouseRelease(m_window->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
        m_window->removeEventFilter(&climbed);

        QCOMPARE(catcher.menus.size(), 1);
        QCOMPARE(catcher.menus.first(), entries);
        QCOMPARE(framedWhenOpen, 8);
        QCOMPARE(font.toString(), m_window->menuFont().toString());
        QCOMPARE(climbed.count, 1);
        QCOMPARE(framedPlace(), 8);
    }

    // Store with the Store button, delete from the menu: the question (store
    // only while the setting is on, delete always) comes first, then the busy
    // test; only OK goes on, and a confirmed command is refused while the
    // window synchronises or the processor is busy.
    void storeAndDelete_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("confirmation");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("state");
        for (const char* state : {"idle", "synchronising", "busy"}) {
            for (const char* answer : {"OK", "Cancel", "Enter", "Escape"}) {
                QTest::addRow("store, asking, %s, %s", answer, state) << "store" << true << answer << state;
                QTest::addRow("delete, asking, %s, %s", answer, state) << "delete" << true << answer << state;
            }
            QTest::addRow("store, not asking, %s", state) << "store" << false << "" << state;
        }
        // Deleting asks whatever the store setting says.
        QTest::newRow("delete, store not asking, OK, idle") << "delete" << false << "OK" << "idle";
        QTest::newRow("delete, store not asking, Cancel, idle") << "delete" << false << "Cancel" << "idle";
        QTest::newRow("delete, store not asking, OK, busy") << "delete" << false << "OK" << "busy";
    }
    void storeAndDelete()
    {
        QFETCH(QString, command);
        QFETCH(bool, confirmation);
        QFETCH(QString, answer);
        QFETCH(QString, state);
        usePage();
        const bool store = command == QLatin1String("store");
        if (!store)
            putScene(4, "Doomed", 2);
        m_window->setStoreConfirmation(confirmation);
        select(4);
        const QString before = shown(4);

        Answers boxes(answer);
        {
            WindowState window(*m_window, *m_api, state);
            QVERIFY(window.holds());
            if (store)
                QTest::mouseClick(m_page->findChild<QAbstractButton*>(QStringLiteral("m_pStore")), Qt::LeftButton);
            else
                choose(4, QStringLiteral("Delete"));

            const bool asked = !store || confirmation;
            const bool confirmed = !asked || answer == QLatin1String("OK");
            QStringList texts;
            if (asked)
                texts << (store ? QStringLiteral("Store to Scene 5?") : QStringLiteral("Delete Scene 5?"));
            if (confirmed && !window.refusal().isEmpty())
                texts << window.refusal();
            QCOMPARE(boxes.texts, texts);
            for (const QString& title : boxes.titles)
                QCOMPARE(title, QString());
            if (asked) {
                QCOMPARE(boxes.icons.first(), QMessageBox::Question);
                QVERIFY(boxes.cancelIsDefault.first());
            }
            if (texts.size() > int(asked))
                QCOMPARE(boxes.icons.last(), QMessageBox::Warning);

            if (confirmed && window.refusal().isEmpty()) {
                if (store) {
                    // Offline the library names the new scene and makes it the
                    // recent one, which the window's current scene follows.
                    QCOMPARE(storedName(4), std::string("Scene 5"));
                    QCOMPARE(shown(4), QStringLiteral("Scene 5|on|48"));
                    QCOMPARE(m_window->currentScene(), 4);
                    QCOMPARE(greenPlaces(), QList<int>{4});
                } else {
                    QCOMPARE(storedName(4), std::string("<empty>"));
                    QCOMPARE(shown(4), QStringLiteral("|off|"));
                }
            } else {
                QCOMPARE(storedName(4), store ? std::string("<empty>") : std::string("Doomed"));
                QCOMPARE(shown(4), before);
            }
            QCOMPARE(framedPlace(), 4);
        }
    }

    // Copy and paste from the menu ask nothing and are never refused; a paste
    // fills an empty place, replaces a scene, and leaves a locked scene.
    void paste_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("state");
        for (const char* state : {"idle", "busy", "synchronising"})
            for (const char* target : {"empty", "scene", "locked"})
                QTest::addRow("%s place, %s", target, state) << target << state;
    }
    void paste()
    {
        QFETCH(QString, target);
        QFETCH(QString, state);
        usePage();
        putScene(0, "Source", 4);
        if (target != QLatin1String("empty"))
            putScene(5, "Target", 1, target == QLatin1String("locked"));
        m_api->clearModified();
        const bool locked = target == QLatin1String("locked");

        Answers boxes(QStringLiteral("OK"));
        WindowState window(*m_window, *m_api, state);
        QVERIFY(window.holds());
        select(0);
        choose(0, QStringLiteral("Copy"));
        QVERIFY(scenes().hasCopiedScene());
        QVERIFY(!m_api->isModified());
        select(5);
        choose(5, QStringLiteral("Paste"));

        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(storedName(5), std::string(locked ? "Target" : "Source"));
        QCOMPARE(shown(5), locked ? QStringLiteral("Target|on|48") : QStringLiteral("Source|on|176.4"));
        QCOMPARE(m_api->isModified(), !locked);
        // The copy stays for the next paste.
        QVERIFY(scenes().hasCopiedScene());
        QCOMPARE(shown(0), QStringLiteral("Source|on|176.4"));
        QCOMPARE(framedPlace(), 5);
    }

    // Renaming in place. The window's current scene is the renamed one, so
    // its caption shows what the library holds afterwards.
    void rename_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("keys"); // typed over the selected name; "\b" erases, "\e" is Escape
        QTest::addColumn<QString>("typedText");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("libraryCalled");
        const QString seventeen = QStringLiteral("~Scene Two Left 1");
        QTest::newRow("17 characters, an 18th refused") << false << seventeen + "X" << seventeen << seventeen << true;
        QTest::newRow("an empty name") << false << "\b" << "" << "" << true;
        QTest::newRow("Escape") << false << "New\x1b" << "New" << "Old" << false;
        QTest::newRow("the text unchanged") << false << "" << "Old" << "Old" << false;
        QTest::newRow("a locked scene, opened by a double-click") << true << "New" << "New" << "Old" << false;
    }
    void rename()
    {
        QFETCH(bool, locked);
        QFETCH(QString, keys);
        QFETCH(QString, typedText);
        QFETCH(QString, result);
        QFETCH(bool, libraryCalled);
        usePage();
        putScene(3, "Old", 1, locked);
        QVERIFY(m_api->setValue(SMD_DevSceneRecentNum, 0, 0, 3));
        QCOMPARE(caption(), QStringLiteral("Old"));
        m_api->clearModified();
        ListReports reports(scenes());

        TextEditController* field = nameField(3);
        QLineEdit* editor = field->lineEdit();
        if (locked) {
            // "Name Edit" is off for a locked scene; a double-click still opens
            // the editor. A middle click first, so no earlier press pairs up.
            const QPoint at = field->mapTo(m_window.get(), field->rect().center());
            QTest::mouseClick(m_window->windowHandle(), Qt::MiddleButton, Qt::NoModifier,
                              m_page->mapTo(m_window.get(), QPoint(1350, 40)));
            QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        } else {
            select(3);
            choose(3, QStringLiteral("Name Edit"));
        }
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->text(), QStringLiteral("Old"));
        QCOMPARE(editor->selectedText(), QStringLiteral("Old"));
        bool escaped = false;
        for (QChar c : keys) {
            if (c == QLatin1Char('\b'))
                QTest::keyClick(editor, Qt::Key_Backspace);
            else if (c == QLatin1Char('\x1b'))
                escaped = true;
            else
                QTest::keyClick(editor, c.toLatin1());
        }
        QCOMPARE(editor->text(), typedText);
        QTest::keyClick(editor, escaped ? Qt::Key_Escape : Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!editor->isVisible(), 30000);
        // The commit is queued behind the editor's close.
        QTRY_COMPARE_WITH_TIMEOUT(field->string(), result, 30000);
        QCoreApplication::processEvents();

        QCOMPARE(field->string(), result);
        QCOMPARE(storedName(3), result.toStdString());
        QCOMPARE(caption(), result);
        QVERIFY(field->isEnabled());
        QCOMPARE(m_api->isModified(), libraryCalled);
        QCOMPARE(reports.count.load(), libraryCalled ? 1 : 0);
    }

    // A rebuild meets a field whose text is stale: the processor renamed the
    // scene on a worker thread and the queued refresh has not run yet. The
    // direct rebuild shows the new name and hands nothing back: the project
    // stays unmodified and the name keeps its bytes, even when they are no
    // valid UTF-8.
    void aRebuildNeverRenames_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QByteArray>("name");
        for (const char* call : {"refresh", "update"}) {
            QTest::addRow("%s, a plain name", call) << call << QByteArray("Device Name");
            QTest::addRow("%s, Latin-1 bytes", call) << call << QByteArray("\xe9t\xe9 2");
        }
    }
    void aRebuildNeverRenames()
    {
        QFETCH(QString, call);
        QFETCH(QByteArray, name);
        usePage();
        putScene(2, "Old", 1);
        const std::string bytes(name.constData(), std::size_t(name.size()));
        std::thread processor([this, &bytes] { scenes().deviceLibrary()->renameScene(2, bytes); });
        processor.join();
        QCOMPARE(nameField(2)->string(), QStringLiteral("Old"));
        m_api->clearModified();
        ListReports reports(scenes());

        if (call == QLatin1String("refresh"))
            m_window->settingsView()->refreshSceneList();
        else
            m_window->settingsView()->updateSceneList();
        QCOMPARE(nameField(2)->string(), QString::fromLocal8Bit(name));
        QVERIFY(!m_api->isModified());
        QCOMPARE(storedName(2), bytes);
        QCOMPARE(reports.count.load(), 0);

        // The queued refreshes change nothing either.
        QCoreApplication::processEvents();
        QCOMPARE(nameField(2)->string(), QString::fromLocal8Bit(name));
        QVERIFY(!m_api->isModified());
        QCOMPARE(storedName(2), bytes);
        QCOMPARE(reports.count.load(), 0);
    }

    // The rows show the library: names, rates and empty places; the green row
    // follows the window's current scene, none when its place is empty; the
    // frame stays on its row when the scene there is deleted or replaced.
    void greenRowAndFrame()
    {
        usePage();
        for (int fs = 0; fs < 6; ++fs)
            putScene(fs, "Rate " + std::to_string(fs), fs);
        const QStringList rates{"44.1", "48", "88.2", "96", "176.4", "192"};
        for (int place = 0; place < 20; ++place) {
            QCOMPARE(numberLabel(place)->text(), QString::number(place + 1));
            QCOMPARE(shown(place), place < 6 ? QStringLiteral("Rate %1|on|%2").arg(place).arg(rates.at(place))
                                             : QStringLiteral("|off|"));
        }
        QCOMPARE(greenPlaces(), QList<int>());

        QVERIFY(m_api->setValue(SMD_DevSceneRecentNum, 0, 0, 2));
        QCOMPARE(greenPlaces(), QList<int>{2});
        QVERIFY(m_api->setValue(SMD_DevSceneRecentNum, 0, 0, 9));
        QCOMPARE(greenPlaces(), QList<int>());
        QVERIFY(m_api->setValue(SMD_DevSceneRecentNum, 0, 0, 5));
        QCOMPARE(greenPlaces(), QList<int>{5});

        // Deleting the current scene: its row turns grey, the frame stays.
        select(5);
        {
            Answers boxes(QStringLiteral("OK"));
            choose(5, QStringLiteral("Delete"));
            QCOMPARE(boxes.texts, QStringList{"Delete Scene 6?"});
        }
        QCOMPARE(m_window->currentScene(), -1);
        QCOMPARE(greenPlaces(), QList<int>());
        QCOMPARE(shown(5), QStringLiteral("|off|"));
        QCOMPARE(framedPlace(), 5);

        // Replacing the scene of the framed row.
        select(0);
        choose(0, QStringLiteral("Copy"));
        select(1);
        QVERIFY(m_api->setValue(SMD_DevSceneRecentNum, 0, 0, 1));
        choose(1, QStringLiteral("Paste"));
        QCOMPARE(shown(1), QStringLiteral("Rate 0|on|44.1"));
        QCOMPARE(caption(), QStringLiteral("Rate 0"));
        QCOMPARE(greenPlaces(), QList<int>{1});
        QCOMPARE(framedPlace(), 1);
    }

    // The window's calls through the settings view rebuild the rows whichever
    // tab or view is shown: a scene stored behind the page's back (on a
    // worker thread, its queued report not yet run) shows after the call.
    void windowCallsRebuildTheRows_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("shownView");
        for (const char* call : {"refreshSceneList", "updateSceneList", "a project loaded"})
            for (const char* view : {"MISC", "System", "main view"})
                QTest::addRow("%s, %s shown", call, view) << call << view;
    }
    void windowCallsRebuildTheRows()
    {
        QFETCH(QString, call);
        QFETCH(QString, shownView);
        usePage();
        if (shownView == QLatin1String("System"))
            QTest::mousePress(m_window->findChild<QAbstractButton*>(QStringLiteral("m_pSystemButton")), Qt::LeftButton);
        else if (shownView == QLatin1String("main view"))
            m_window->selectMainView();
        QCOMPARE(m_page->isVisible(), shownView == QLatin1String("MISC"));

        std::thread processor([this] { scenes().createScene(6, 3); });
        processor.join();
        QCOMPARE(shown(6), QStringLiteral("|off|"));
        if (call == QLatin1String("refreshSceneList"))
            m_window->settingsView()->refreshSceneList();
        else if (call == QLatin1String("updateSceneList"))
            m_window->settingsView()->updateSceneList();
        else
            m_window->resetAfterLoad(-1);
        QCOMPARE(shown(6), QStringLiteral("Scene 7|on|96"));
        QCoreApplication::processEvents();
        QCOMPARE(shown(6), QStringLiteral("Scene 7|on|96"));
    }
};

QTEST_MAIN(TestMISCSceneList)
#include "tst_MISCSceneList.moc"
