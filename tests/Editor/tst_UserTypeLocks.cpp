// Every lock that depends on the user type follows a change of it at once.
// At start-up the main window and its views are built before the user-type
// dialog stores this run's type, so each window here is built while another
// type is stored, then the type is set: every locked or enabled state follows
// with no other event. A real click on a source button locked that way opens
// nothing and writes nothing. Two windows serve the program in turn, one per
// user type stored when it was built; the memory's values stay as set.
#include <QAbstractButton>
#include <QSettings>
#include <QtTest>

#include <functional>
#include <iterator>
#include <memory>

#include "Controls/ColorPushButtonController.h"
#include "Controls/MatrixController.h"
#include "Controls/TextEditController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "MenuAnswer.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "Views/InformationView.h"
#include "Views/InputPatchTab.h"
#include "Views/SpeakerManagementView.h"
#include "Views/SpeakerMatrixInWidget.h"
#include "Views/SpeakerMatrixView.h"

namespace {

const int kAdmin = EditorWindow::Administrator;
const int kAdvanced = EditorWindow::AdvancedUser;

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// A window over the real parameter API, built while `storedType` is the
// stored user type. Speaker-matrix input 1 carries a type; set A (2
// channels) bypasses the speaker matrix, so direct sends 1 and 2 are its;
// set B (2 channels) goes through it, so outputs 1 and 2 are processed.
struct Rig {
    RDQ4MemAPI api;
    std::unique_ptr<EditorWindow> window;

    explicit Rig(int storedType)
    {
        {
            QSettings settings(QStringLiteral("Korvan"), QStringLiteral("RDQ4 Editor"));
            settings.setValue(QStringLiteral("UserType"), storedType);
        }
        window = std::make_unique<EditorWindow>(&api, nullptr);
        const struct {
            int item, x, value;
        } values[] = {
            {SMD_SpProcMtrxInType, 0, 1}, {SMD_SpProcFormat, 0, 2}, {SMD_SpProcProcess, 0, 0},
            {SMD_SpProcFormat, 1, 2},     {SMD_SpProcProcess, 1, 1}, {SMD_SpProcFormat, 2, 0},
            {SMD_SpProcProcess, 2, 0},    {SMD_SpProcFormat, 3, 0},  {SMD_SpProcProcess, 3, 0},
        };
        for (const auto& v : values) {
            api.setValue(v.item, v.x, 0, v.value);
            if (api.getValue(v.item, v.x, 0) != v.value)
                qFatal("the memory did not take item %d x %d = %d", v.item, v.x, v.value);
        }
        window->move(0, 0);
        window->show();
    }
    template <typename T>
    T* find(const char* name = nullptr) const
    {
        T* found = name != nullptr ? window->findChild<T*>(QLatin1String(name)) : window->findChild<T*>();
        if (found == nullptr)
            qFatal("no %s", name != nullptr ? name : "such widget");
        return found;
    }
    bool disabled(const char* button) const { return !find<QAbstractButton>(button)->isEnabled(); }
    // Disabled by its own rule, whatever its container (offline, the
    // information view disables whole groups).
    bool disabledItself(const char* button) const
    {
        return find<QAbstractButton>(button)->testAttribute(Qt::WA_ForceDisabled);
    }
    SpeakerMatrixInWidget* speakerInput(int index) const
    {
        for (SpeakerMatrixInWidget* w : window->findChildren<SpeakerMatrixInWidget*>())
            if (w->index() == index)
                return w;
        qFatal("no speaker-matrix input %d", index);
        return nullptr;
    }
};

// Each probe tells whether its widget is locked now.
struct Probe {
    const char* name;
    std::function<bool(Rig&)> locked;
    // The lock shows only in the drawing: the widget must be painted anew.
    std::function<QWidget*(Rig&)> drawn;
};

const Probe kProbes[] = {
    {"input patch: a typed speaker-matrix input",
     [](Rig& r) { return r.disabled("m_pSpeakerMatrixIn1Source"); }, nullptr},
    {"input patch: a direct send of a set that bypasses the matrix",
     [](Rig& r) { return r.disabled("m_pAltSpeakerSend1Source") && r.disabled("m_pAltSpeakerSend2Source"); },
     nullptr},
    {"speaker matrix: a typed input's source and trim",
     [](Rig& r) {
         SpeakerMatrixInWidget* input = r.speakerInput(0);
         return !input->sourceButton()->isEnabled() && !input->trimEdit()->isEnabled();
     },
     nullptr},
    {"speaker matrix: the columns of a processed set",
     [](Rig& r) {
         MatrixController* matrix = r.find<SpeakerMatrixView>()->matrix();
         return matrix->lockState(0) != 0 && matrix->lockState(1) != 0;
     },
     [](Rig& r) -> QWidget* {
         r.window->selectSpeakerMatrixView();
         return r.find<SpeakerMatrixView>()->matrix();
     }},
    {"speaker management: the rows of a processed set",
     [](Rig& r) {
         auto* view = r.find<SpeakerManagementView>();
         return view->isRowLocked(0, false) && view->isRowLocked(1, false);
     },
     nullptr},
    {"information: change passcode and firmware update",
     [](Rig& r) { return r.disabledItself("m_pChangePasscodeButton") && r.disabledItself("m_pUpdateButton"); },
     nullptr},
    {"window: the settings view's button", [](Rig& r) { return r.disabled("m_pSettingsButton"); }, nullptr},
};

} // namespace

class TestUserTypeLocks : public QObject {
    Q_OBJECT

private:
    EditorTestEnvironment m_env;
    std::unique_ptr<Rig> m_rig;
    int m_builtAs = -1;

    // The window of the rows before when it was built with the same type.
    Rig& rigBuiltAs(int storedType)
    {
        if (!m_rig || m_builtAs != storedType) {
            m_rig.reset();
            m_rig = std::make_unique<Rig>(storedType);
            m_builtAs = storedType;
        }
        return *m_rig;
    }

private slots:
    void initTestCase() { m_env.clearSettings(); }
    void cleanupTestCase() { m_rig.reset(); }

    void locksFollowTheUserType_data()
    {
        QTest::addColumn<int>("probe");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // Grouped by the type the window is built with, so two windows do.
        for (int p = 0; p < int(std::size(kProbes)); ++p)
            QTest::addRow("%s, Advanced User to Administrator", kProbes[p].name) << p << kAdvanced << kAdmin;
        for (int p = 0; p < int(std::size(kProbes)); ++p)
            QTest::addRow("%s, Administrator to Advanced User", kProbes[p].name) << p << kAdmin << kAdvanced;
    }
    void locksFollowTheUserType()
    {
        QFETCH(int, probe);
        QFETCH(int, from);
        QFETCH(int, to);
        const Probe& p = kProbes[probe];
        Rig& rig = rigBuiltAs(from);
        // A row before may have left the other type set.
        rig.window->setUserType(from);
        QCOMPARE(p.locked(rig), from != kAdmin);

        PaintCounter paints;
        QWidget* drawn = p.drawn ? p.drawn(rig) : nullptr;
        if (drawn != nullptr) {
            QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
            QTRY_VERIFY_WITH_TIMEOUT(drawn->isVisible(), 30000);
            QCoreApplication::processEvents();
            drawn->installEventFilter(&paints);
        }
        rig.window->setUserType(to);
        // At once: no event has been handled since.
        QCOMPARE(p.locked(rig), to != kAdmin);
        if (drawn != nullptr) {
            QTRY_VERIFY_WITH_TIMEOUT(paints.count > 0, 30000);
            drawn->removeEventFilter(&paints);
        }
    }

    // Built as Administrator, then an Advanced User: a click on a locked
    // source button opens no menu and writes nothing. The same click as
    // Administrator opens the menu and writes the choice.
    void clickOnALockedSourceWritesNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("item");
        QTest::newRow("a typed speaker-matrix input") << "m_pSpeakerMatrixIn1Source" << int(SMD_SpProcMtrxInInPatch);
        QTest::newRow("a direct send of a set that bypasses the matrix")
            << "m_pAltSpeakerSend1Source" << int(SMD_SpProcSubInInPatch);
    }
    void clickOnALockedSourceWritesNothing()
    {
        QFETCH(QString, button);
        QFETCH(int, item);
        Rig& rig = rigBuiltAs(kAdmin);
        rig.window->setUserType(kAdvanced);
        rig.window->selectPatchView();
        rig.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
        QAbstractButton* source = rig.find<QAbstractButton>(qPrintable(button));
        QTRY_VERIFY_WITH_TIMEOUT(source->isVisible(), 30000);
        const QPoint at = source->mapTo(rig.window.get(), source->rect().center());
        const int before = rig.api.getValue(item, 0, 0);

        {
            MenuAnswer answer({"Analog", "Analog In 3"});
            QTest::mouseClick(rig.window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
            QVERIFY(!answer.shown.opened);
        }
        QCOMPARE(rig.api.getValue(item, 0, 0), before);

        rig.window->setUserType(kAdmin);
        {
            MenuAnswer answer({"Analog", "Analog In 3"});
            QTest::mouseClick(rig.window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
            QVERIFY(answer.shown.opened);
        }
        QTRY_VERIFY_WITH_TIMEOUT(rig.api.getValue(item, 0, 0) != before, 30000);
        rig.api.setValue(item, 0, 0, before);
    }
};

QTEST_MAIN(TestUserTypeLocks)
#include "tst_UserTypeLocks.moc"
