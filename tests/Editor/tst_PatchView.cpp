// The patch view inside a main window over the fake API: its form, both pages
// below the tab strip, the tabs switching pages and selection bars through
// real presses, and a hidden page that stays current.
#include <QLabel>
#include <QtTest>

#include <memory>

#include "Controls/ButtonGroupController.h"
#include "Controls/TabButtonController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "FakeMemAPI.h"
#include "ParameterMemory/SmdItems.h"
#include "RoutingFixture.h"
#include "TestWaits.h"
#include "Views/InputPatchTab.h"
#include "Views/OutputPatchTab.h"
#include "Views/PatchView.h"

namespace {

using M = AbstractMenuModule;

// Walks the tree depth first, putting each widget before its own descendants, so the list follows
// the order children() gives at every level. A non-widget child is skipped together with
// everything under it.
void collect(const QObject* parent, QList<QWidget*>& out)
{
    for (QObject* child : parent->children()) {
        if (auto* w = qobject_cast<QWidget*>(child)) {
            out << w;
            collect(w, out);
        }
    }
}

} // namespace

class TestPatchView : public QObject {
    Q_OBJECT

private:
    // Members are built in declaration order, so the environment and the fake API exist before the
    // window that is built over them.
    EditorTestEnvironment m_env;
    FakeMemAPI m_api;
    // Owned here and released in cleanupTestCase, which takes the window, and every widget in it,
    // down at the end of the run.
    std::unique_ptr<EditorWindow> m_window;
    // Points into m_window's widget tree and is not owned.
    PatchView* m_view = nullptr;

    // Searches the whole tree under the view by object name, not only its direct children. A
    // missing name returns null and prints the name first, so a later failure can be traced to it.
    template <typename T = QWidget>
    T* child(const char* name) const
    {
        T* w = m_view->findChild<T*>(QLatin1String(name));
        if (w == nullptr)
            qWarning("no widget %s", name);
        return w;
    }
    // What shows: the input page, its bar, the output page, its bar.
    QString shown() const
    {
        // One character per widget, in the order input page, input bar, output page, output bar.
        // For example "1100" means the input side shows and the output side is hidden. isVisible
        // is only true when every ancestor is shown too.
        QString s;
        for (QWidget* w : {static_cast<QWidget*>(m_view->inputPatchTab()), child("m_pInputPatchSelect"),
                           static_cast<QWidget*>(m_view->outputPatchTab()), child("m_pOutputPatchSelect")})
            s += w->isVisible() ? '1' : '0';
        return s;
    }
    void pressTab(const char* name)
    {
        QWidget* tab = child(name);
        // For the output tab at (239,0), 239 by 27, inside the group at (7,2), the centre (119,13)
        // becomes (365,15) in the group's parent. mapTo then adds the offsets up to the window.
        // Pressing through the window handle lets the window's own hit test pick the widget, as a
        // real click would.
        const QPoint at = tab->mapTo(m_window.get(), tab->rect().center());
        QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    }

private slots:
    void initTestCase()
    {
        // The fake gets its routing items before the window is built on it.
        defineRoutingItems(m_api);
        m_env.clearSettings();
        m_window.reset(new EditorWindow(&m_api, nullptr));
        m_window->move(0, 0);
        // qobject_cast gives null if that view is not a PatchView, so the next check catches a
        // wrong index.
        m_view = qobject_cast<PatchView*>(m_window->view(5));
        QVERIFY(m_view != nullptr);
        m_window->show();
        // Waits for the window to become active before the synthetic presses that later slots send
        // to it.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get(), kTestWait));
        // Every later slot relies on the view being shown here, because shown() and the isVisible
        // checks depend on it.
        m_window->selectPatchView();
        QVERIFY(m_view->isVisible());
    }
    void cleanupTestCase() { m_window.reset(); }

    void form()
    {
        QCOMPARE(m_view->objectName(), QStringLiteral("PatchView"));
        QCOMPARE(m_view->size(), QSize(1360, 726));
        QCOMPARE(m_view->palette().color(QPalette::Disabled, QPalette::Window), QColor(135, 136, 136));
        // The window has turned the form's 9 points into pixels.
        QCOMPARE(m_view->font().pixelSize(), 12);
        QVERIFY(m_view->autoFillBackground());

        // The form's widgets first, in creation order; the two pages after them.
        QList<QWidget*> widgets;
        // The filter keeps the widgets of the view, m_pPatch and the tab group, and drops
        // everything inside the pages. Because of collect's order, each container's children come
        // right after it.
        collect(m_view, widgets);
        QStringList names;
        for (QWidget* w : widgets)
            if (w->parentWidget() == m_view || w->parentWidget() == child("m_pPatch") ||
                w->parentWidget() == child("m_pTabButtonGroup"))
                names << w->objectName();
        QCOMPARE(names, (QStringList{"m_pPatch", "m_pSeparator1", "m_pSeparator2", "m_pShadowLabel",
                                     "m_pInputPatchSelect", "m_pOutputPatchSelect", "m_pTabButtonGroup",
                                     "m_pInputPatchButton", "m_pOutputPatchButton", "InputPatchTab",
                                     "OutputPatchTab"}));

        struct Expected {
            const char* name;
            QRect geometry;
            QColor window;  // invalid: not checked
        };
        const Expected expected[] = {
            {"m_pPatch", {0, 34, 1360, 692}, QColor(102, 102, 102)},
            {"m_pSeparator1", {7, 2, 1, 27}, QColor(62, 62, 62)},
            {"m_pSeparator2", {483, 2, 1, 27}, QColor(62, 62, 62)},
            {"m_pShadowLabel", {0, 21, 1360, 8}, QColor()},
            {"m_pInputPatchSelect", {7, 2, 239, 27}, QColor(135, 136, 136)},
            {"m_pOutputPatchSelect", {246, 2, 239, 27}, QColor(135, 136, 136)},
            {"m_pTabButtonGroup", {7, 2, 477, 27}, QColor()},
            {"m_pInputPatchButton", {0, 0, 239, 27}, QColor()},
            {"m_pOutputPatchButton", {239, 0, 239, 27}, QColor()},
        };
        for (const Expected& e : expected) {
            QWidget* w = child(e.name);
            QCOMPARE(w->geometry(), e.geometry);
            // Only entries with a colour check the Inactive window colour and that the widget
            // fills its own background.
            if (e.window.isValid()) {
                QCOMPARE(w->palette().color(QPalette::Inactive, QPalette::Window), e.window);
                QVERIFY(w->autoFillBackground());
            }
        }
        const QPalette tabs = child("m_pTabButtonGroup")->palette();
        QCOMPARE(tabs.color(QPalette::Active, QPalette::ButtonText), QColor(0, 0, 0));
        QCOMPARE(tabs.color(QPalette::Disabled, QPalette::ButtonText), QColor(111, 110, 107));
        QCOMPARE(tabs.color(QPalette::Inactive, QPalette::HighlightedText), QColor(255, 255, 255));
        QCOMPARE(child<QAbstractButton>("m_pInputPatchButton")->text(), QStringLiteral("Input Patch"));
        QCOMPARE(child<QAbstractButton>("m_pOutputPatchButton")->text(), QStringLiteral("Output Patch"));

        // The shadow: one black column growing darker downwards, stretched.
        auto* shadow = child<QLabel>("m_pShadowLabel");
        QVERIFY(shadow->hasScaledContents());
        // The pixmap is read by value, and the checks use its 1 by 8 source image rather than the
        // stretched 1360 by 8 label.
        const QImage strip = shadow->pixmap(Qt::ReturnByValue).toImage();
        QCOMPARE(strip.size(), QSize(1, 8));
        const int alpha[8] = {16, 39, 66, 96, 127, 159, 189, 217};
        for (int y = 0; y < 8; ++y) {
            QCOMPARE(strip.pixelColor(0, y).alpha(), alpha[y]);
            // Masking off the alpha byte leaves only RGB, which must be zero, so each of the eight
            // rows is black with its own alpha.
            QCOMPARE(strip.pixelColor(0, y).rgb() & 0xffffff, 0u);
        }
    }

    // Both pages fill the view below the tab strip, above the form.
    void pagesBelowTheTabs()
    {
        for (QWidget* page : {static_cast<QWidget*>(m_view->inputPatchTab()),
                              static_cast<QWidget*>(m_view->outputPatchTab())}) {
            QCOMPARE(page->parentWidget(), m_view);
            // Both pages share one rectangle whose height, 663, is 726 minus 63, so each page
            // reaches the bottom of the view.
            QCOMPARE(page->geometry(), QRect(0, 63, 1360, 663));
        }
        // Where the input page has no row, it is the page that lies there.
        QCOMPARE(m_view->childAt(1300, 600), m_view->inputPatchTab());
        // The point lies in the tab group, whose left edge is at x 7, so x 300 is 293 into the
        // group. That is past the input button's width of 239, which puts it on the output button.
        QCOMPARE(m_view->childAt(300, 50)->objectName(), QStringLiteral("m_pOutputPatchButton"));
    }

    // Input first; a press on a tab switches both pages and both bars; a
    // press on the tab shown changes nothing.
    void tabs()
    {
        // Pending events run first, so the button count and visibility reflect a settled view.
        QCoreApplication::processEvents();
        QCOMPARE(qobject_cast<ButtonGroupController*>(child("m_pTabButtonGroup"))->buttonCount(), 2);
        QCOMPARE(shown(), QStringLiteral("1100"));

        InputPatchTab* input = m_view->inputPatchTab();
        OutputPatchTab* output = m_view->outputPatchTab();
        pressTab("m_pOutputPatchButton");
        // The switch may take several event-loop turns, so this polls until kTestWait runs out.
        QTRY_COMPARE_WITH_TIMEOUT(shown(), QStringLiteral("0011"), kTestWait);
        // A second press on the checked tab of an exclusive group leaves it checked, and the pages
        // stay as they are.
        pressTab("m_pOutputPatchButton");
        QCoreApplication::processEvents();
        QCOMPARE(shown(), QStringLiteral("0011"));
        QVERIFY(child<QAbstractButton>("m_pOutputPatchButton")->isChecked());
        pressTab("m_pInputPatchButton");
        QTRY_COMPARE_WITH_TIMEOUT(shown(), QStringLiteral("1100"), kTestWait);
        pressTab("m_pInputPatchButton");
        QCoreApplication::processEvents();
        QCOMPARE(shown(), QStringLiteral("1100"));
        // The same pages throughout.
        QCOMPARE(m_view->inputPatchTab(), input);
        QCOMPARE(m_view->outputPatchTab(), output);
        // A single OutputPatchTab shows that switching never builds a second page.
        QCOMPARE(m_view->findChildren<OutputPatchTab*>().size(), 1);
    }

    // The output page follows the memory while the input page shows.
    void hiddenPageStaysCurrent()
    {
        // Slots run in declaration order, so this relies on tabs() having left the input side
        // shown.
        QCOMPARE(shown(), QStringLiteral("1100"));
        OutputPatchTab* output = m_view->outputPatchTab();
        auto* port5 = output->findChild<QAbstractButton*>(QStringLiteral("m_pDanteOut5Source"));
        auto* lock5 = output->findChild<QLabel*>(QStringLiteral("m_pDanteOut5Lock"));
        // Writing index 4 is what m_pDanteOut5Source and m_pDanteOut5Lock reflect, as the checks
        // below show.
        m_api.deviceWrite(SMD_OutPatchDanteOutPatch, 4, 0, M::kOscillator);
        m_api.deviceWrite(SMD_OutPatchDanteLock, 4, 0, 1);
        m_api.deviceWrite(SMD_DevFsInfo, 0, 0, 2);
        // These checks run while the output page is hidden, which proves its widgets follow memory
        // writes without being shown. isHidden tests a widget's own flag, so it works under a
        // hidden parent where isVisible would always be false.
        QCOMPARE(port5->text(), QStringLiteral("Oscillator"));
        QVERIFY(!port5->isEnabled());
        QVERIFY(!lock5->isHidden());
        QVERIFY(output->findChild<QWidget*>(QStringLiteral("m_pDanteOut33To64"))->isHidden());

        pressTab("m_pOutputPatchButton");
        QTRY_COMPARE_WITH_TIMEOUT(shown(), QStringLiteral("0011"), kTestWait);
        // With the output page shown, isVisible is now meaningful, and the values set while hidden
        // are still in place.
        QVERIFY(port5->isVisible());
        QVERIFY(lock5->isVisible());
        QCOMPARE(port5->text(), QStringLiteral("Oscillator"));
        // Port 40's source is not visible while port 32's is, matching the hidden 33-to-64 group
        // above.
        QVERIFY(!output->findChild<QWidget*>(QStringLiteral("m_pDanteOut40Source"))->isVisible());
        QVERIFY(output->findChild<QWidget*>(QStringLiteral("m_pDanteOut32Source"))->isVisible());
        pressTab("m_pInputPatchButton");
        // Switches back, so the view ends on the input side as it began.
        QTRY_COMPARE_WITH_TIMEOUT(shown(), QStringLiteral("1100"), kTestWait);
    }
};

QTEST_MAIN(TestPatchView)
#include "tst_PatchView.moc"
