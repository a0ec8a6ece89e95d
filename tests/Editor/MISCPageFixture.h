// What the tests of the MISC page's scene list and sample rate share: a real
// window shown on the page over the real parameter API and its scene library,
// reset before each test; answers to message boxes; the window idle,
// synchronising or busy; and the rows, frame and selector as the user sees
// them.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QtTest>

#include <atomic>
#include <memory>
#include <string>

#include "AttachedProcessor.h"
#include "Controls/PullDownButtonController.h"
#include "Controls/TextEditController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "MenuAnswer.h"
#include "MessageBoxCatcher.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/SceneManager.h"
#include "Settings/MISCSettingsTab.h"
#include "SettingsPageSupport.h"

namespace miscpage {

inline const QStringList kRates{"44.1 kHz", "48 kHz", "88.2 kHz", "96 kHz", "176.4 kHz", "192 kHz"};
inline const QString kInSync = QStringLiteral("This process could not be executed because the devices are in sync.");
inline const QString kBusy = QStringLiteral("We could not perform this process because the device is busy.");
inline const QString kSnapshotQuestion = QStringLiteral("This operation will delete snapshots.\nContinue ?");
inline const QColor kGreen(0x01, 0x98, 0x75);
inline const QColor kGrey(0x66, 0x66, 0x66);

// Answers every message box: a question as the row says ("OK", "Cancel", or
// the keys "Enter" and "Escape", sent where the box has its focus), any
// other box with OK. Records what each box showed.
class Answers {
public:
    explicit Answers(const QString& question)
    {
        m_catcher.onBox = [this, question](QMessageBox* box) {
            texts << box->text();
            icons << box->icon();
            titles << box->windowTitle();
            cancelIsDefault << (box->defaultButton() == box->button(QMessageBox::Cancel));
            if (box->icon() != QMessageBox::Question || question == QLatin1String("OK")) {
                m_catcher.setAnswer(QMessageBox::Ok);
                return true;
            }
            if (question == QLatin1String("Cancel")) {
                m_catcher.setAnswer(QMessageBox::Cancel);
                return true;
            }
            QWidget* target = box->focusWidget() != nullptr ? box->focusWidget() : box;
            QTest::keyClick(target, question == QLatin1String("Enter") ? Qt::Key_Return : Qt::Key_Escape);
            return false;
        };
    }

    QStringList texts;
    QList<QMessageBox::Icon> icons;
    QStringList titles;
    QList<bool> cancelIsDefault;

private:
    MessageBoxCatcher m_catcher;
};

// The window idle, synchronising or with a busy processor for the life of
// the object.
class WindowState {
public:
    WindowState(EditorWindow& window, RDQ4MemAPI& api, const QString& state)
        : m_window(window)
        , m_state(state)
    {
        if (state == QLatin1String("busy")) {
            m_processor.reset(new AttachedProcessor(api));
            m_processor->model.setRunStatus(1);
            window.updateRunStatus();
        } else if (state == QLatin1String("synchronising")) {
            window.synchronizeEnter();
        }
    }
    ~WindowState()
    {
        if (m_processor) {
            m_processor->model.setRunStatus(0);
            m_window.updateRunStatus();
            m_processor.reset();
        } else if (m_state == QLatin1String("synchronising")) {
            m_window.synchronizeComplete();
            m_window.goOffline();
        }
    }
    bool holds() const
    {
        if (m_state == QLatin1String("busy"))
            return m_window.isBusy() && !m_window.isSynchronizing();
        if (m_state == QLatin1String("synchronising"))
            return m_window.isSynchronizing();
        return !m_window.isBusy() && !m_window.isSynchronizing();
    }
    // The refusal the window shows in this state; empty when idle.
    QString refusal() const
    {
        if (m_state == QLatin1String("busy"))
            return kBusy;
        if (m_state == QLatin1String("synchronising"))
            return kInSync;
        return QString();
    }

private:
    EditorWindow& m_window;
    QString m_state;
    std::unique_ptr<AttachedProcessor> m_processor;
};

// Counts the library's list reports: every accepted store, paste, delete and
// rename makes one, a refused one none.
class ListReports : public ISceneListObserver {
public:
    explicit ListReports(SceneManager& scenes)
        : m_scenes(scenes)
    {
        m_scenes.addSceneListObserver(this);
    }
    ~ListReports() override { m_scenes.removeSceneListObserver(this); }
    void onUpdateList() override { ++count; }
    std::atomic<int> count{0};

private:
    SceneManager& m_scenes;
};

// The base of both test classes: its helpers, no test of its own.
class MISCPageFixture : public QObject {
protected:
    EditorTestEnvironment m_env;
    std::unique_ptr<RDQ4MemAPI> m_api;
    std::unique_ptr<EditorWindow> m_window;
    MISCSettingsTab* m_page = nullptr;
    KeptParameterMemory m_built;

    void dropWindow()
    {
        m_window.reset();
        m_api.reset();
    }
    // The page on the shared window, over factory values, an empty library
    // and the store question on.
    void usePage()
    {
        if (m_window) {
            // A test may have left another tab chosen.
            reopenSceneSettingsPage(*m_window, QStringLiteral("m_pMISCButton"), m_page, [this] {
                m_window->setStoreConfirmation(true);
                return m_built.restore(*m_api);
            });
        } else {
            m_api.reset(new RDQ4MemAPI);
            m_window.reset(new EditorWindow(m_api.get(), nullptr));
            m_built.keep(*m_api);
            openSceneSettingsPage(*m_window, QString(), m_page);
        }
        QVERIFY(m_page != nullptr);
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QVERIFY(!m_api->isModified());
    }
    SceneManager& scenes() const { return *m_api->getSceneManager(); }

    template <class T>
    T* rowPart(const char* prefix, int place) const
    {
        T* found = m_page->findChild<T*>(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(place + 1));
        if (found == nullptr)
            qWarning("no %s%d", prefix, place + 1);
        return found;
    }
    QWidget* row(int place) const { return rowPart<QWidget>("m_pSceneWidget_", place); }
    TextEditController* nameField(int place) const { return rowPart<TextEditController>("m_pSceneNameEdit_", place); }
    QLabel* rateLabel(int place) const { return rowPart<QLabel>("m_pFsLabel_", place); }
    QLabel* numberLabel(int place) const { return rowPart<QLabel>("m_pIndexLabel_", place); }
    QWidget* bar(const char* name) const { return m_page->findChild<QWidget*>(QLatin1String(name)); }
    PullDownButtonController* rateSelect() const
    {
        return m_page->findChild<PullDownButtonController*>(QStringLiteral("m_pSampleRateSelect"));
    }
    QString caption() const { return m_window->findChild<QAbstractButton*>(QStringLiteral("m_pFileLabel"))->text(); }

    // The place whose row the white frame surrounds; -1 when the four bars
    // do not form a frame around one row.
    int framedPlace() const
    {
        const int top = bar("m_pWhiteTopBar")->y();
        if (bar("m_pWhiteLeftBar")->y() != top || bar("m_pWhiteRightBar")->y() != top
            || bar("m_pWhiteBottomBar")->y() != top + 24)
            return -1;
        for (int place = 0; place < 20; ++place)
            if (row(place)->y() == top + 2)
                return place;
        return -1;
    }
    // The background of a name field, when all three colour groups agree.
    QColor nameBackground(int place) const
    {
        const QPalette palette = nameField(place)->palette();
        const QColor active = palette.color(QPalette::Active, QPalette::Window);
        if (palette.color(QPalette::Inactive, QPalette::Window) != active
            || palette.color(QPalette::Disabled, QPalette::Window) != active)
            return QColor();
        return active;
    }
    QList<int> greenPlaces() const
    {
        QList<int> green;
        for (int place = 0; place < 20; ++place) {
            const QColor colour = nameBackground(place);
            if (colour == kGreen)
                green << place;
            else if (colour != kGrey)
                green << -100 - place;  // neither colour: shows as a mismatch
        }
        return green;
    }
    // What a row shows: name, whether the field is enabled, rate.
    QString shown(int place) const
    {
        return QStringLiteral("%1|%2|%3")
            .arg(nameField(place)->string(),
                 nameField(place)->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"),
                 rateLabel(place)->text());
    }
    std::string storedName(int place) const
    {
        std::string name;
        return scenes().getSceneInfo(place, &name, nullptr, nullptr) ? name : std::string("<empty>");
    }

    // A scene in the library, as a processor would report it, named and locked
    // as asked.
    void putScene(int place, const std::string& name, int fs, bool locked = false)
    {
        QVERIFY(scenes().createScene(place, fs));
        QVERIFY(scenes().renameScene(place, name));
        if (locked)
            QVERIFY(scenes().setSceneLock(place, true));
    }
    void putSnapshots(int count)
    {
        std::unique_ptr<ISnapshotManager> list = scenes().snapshotManager();
        QVERIFY(list != nullptr);
        for (int n = 0; n < count; ++n)
            QVERIFY(list->storeSnapshot(n));
        QCOMPARE(list->snapshotCount(), count);
    }
    int snapshotCount() const
    {
        std::unique_ptr<ISnapshotManager> list = scenes().snapshotManager();
        return list ? list->snapshotCount() : -1;
    }

    // A left press on the row's number, as a user selects a row. The
    // offscreen platform leaves no window active once a menu or box has
    // closed; a row takes the focus only in the active window.
    void select(int place)
    {
        if (!m_window->isActiveWindow()) {
            m_window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        }
        QTest::mouseClick(numberLabel(place), Qt::LeftButton);
        QCOMPARE(framedPlace(), place);
    }
    // A right press on the row's number and the menu answered with `entry`.
    void choose(int place, const QString& entry)
    {
        MenuAnswer answer({entry});
        QTest::mousePress(numberLabel(place), Qt::RightButton);
        QTest::mouseRelease(numberLabel(place), Qt::RightButton);
        QVERIFY(answer.shown.opened);
    }

    void startTestCase() { QuietWindowMessages::install(); }
    void endTestCase()
    {
        dropWindow();
        QuietWindowMessages::restore();
    }
    // A failed test may leave an editor open or the memory changed.
    void endTest()
    {
        if (QTest::currentTestFailed())
            dropWindow();
    }
};

} // namespace miscpage
