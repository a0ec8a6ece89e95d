// The speaker EQ popup over the speaker management view: its form and grid,
// the output list by user type, speaker sets, rate and names, the Q binding by
// band type, switching outputs with the selector, every way of closing it and
// the veil that goes with it, where it opens, and the title-bar drag.
#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QtTest>

#include <map>
#include <mutex>
#include <thread>
#include <tuple>

#include "Controls/KnobController.h"
#include "Controls/PullDownButtonController.h"
#include "MenuAnswer.h"
#include "ParameterMemory/SmdItems.h"
#include "SpeakerManagementFixture.h"
#include "TestWaits.h"
#include "Views/SpeakerManagementEqualizerGraphWidget.h"
#include "Views/SpeakerManagementEqualizerPopup.h"

using namespace smv;

namespace {

// The real API, counting the calls the popup makes and the registrations each
// observer holds; a read of a cell can be forced to a value the engine would
// never hold.
class CountingMemAPI : public RDQ4MemAPI {
public:
    bool addObserver(IMemAPIValueObserver* observer, int address, int addressX, int addressY) override
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            ++m_calls["addObserver"];
            ++m_registrations[{observer, address, addressX}];
        }
        return RDQ4MemAPI::addObserver(observer, address, addressX, addressY);
    }
    bool removeObserver(IMemAPIValueObserver* observer, int address, int addressX, int addressY) override
    {
        const bool removed = RDQ4MemAPI::removeObserver(observer, address, addressX, addressY);
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_calls["removeObserver"];
        if (removed)
            --m_registrations[{observer, address, addressX}];
        return removed;
    }
    int getValue(int address, int addressX, int addressY, bool* ok = nullptr) override
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            ++m_calls["getValue"];
            const auto it = m_forced.find({address, addressX, addressY});
            if (it != m_forced.end()) {
                if (ok != nullptr)
                    *ok = true;
                return it->second;
            }
        }
        return RDQ4MemAPI::getValue(address, addressX, addressY, ok);
    }

    int calls() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        int n = 0;
        for (const auto& c : m_calls)
            n += c.second;
        return n;
    }
    void resetCalls()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_calls.clear();
    }
    int registrations(const IMemAPIValueObserver* observer, int address, int addressX) const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto it = m_registrations.find({observer, address, addressX});
        return it == m_registrations.end() ? 0 : it->second;
    }
    void force(int address, int addressX, int addressY, int value)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_forced[{address, addressX, addressY}] = value;
    }
    void clearForced()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_forced.clear();
    }

private:
    mutable std::mutex m_lock;
    std::map<std::string, int> m_calls;
    std::map<std::tuple<const IMemAPIValueObserver*, int, int>, int> m_registrations;
    std::map<std::tuple<int, int, int>, int> m_forced;
};

class PopupFixture : public Fixture {
public:
    CountingMemAPI* counting = nullptr;
    int knobOperationType = 0;  // as the window started

    void build(int userType = EditorWindow::Administrator) override
    {
        env.clearSettings();
        counting = new CountingMemAPI;
        api.reset(counting);
        window.reset(new EditorWindow(api.get(), nullptr));
        window->setUserType(EditorWindow::Administrator);
        view = static_cast<SpeakerManagementView*>(window->view(4));
        knobOperationType = window->knobOperationType();
        setUserType(userType);
    }
    // Also puts back the forced reads and the knob operation type.
    QString reset(int userType = EditorWindow::Administrator) override
    {
        counting->clearForced();
        const QString failed = Fixture::reset(userType);
        if (failed.isEmpty() && window->knobOperationType() != knobOperationType)
            window->setKnobOperationType(knobOperationType);
        return failed;
    }
    SpeakerManagementEqualizerPopup* popup() const { return view->equalizerPopup(); }
    // Opens the popup as a click on the output row's EQ button does.
    SpeakerManagementEqualizerPopup* open(int output)
    {
        QWidget* button = view->outRows()[output]->eqButton();
        QTest::mouseClick(handle(), Qt::LeftButton, Qt::NoModifier,
                          button->mapTo(window.get(), button->rect().center()));
        SpeakerManagementEqualizerPopup* p = popup();
        return p != nullptr && QTest::qWaitForWindowExposed(p, kTestWait) ? p : nullptr;
    }
    QStringList entries() const { return popup()->outputSelector()->textList(); }
};

QList<AbstractController*> controllers(QWidget* root)
{
    QList<AbstractController*> out;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (auto* c = dynamic_cast<AbstractController*>(w))
            out.append(c);
    return out;
}

QRect screenGeometry() { return QGuiApplication::primaryScreen()->geometry(); }

}  // namespace

class TestSpeakerEqPopup : public QObject {
    Q_OBJECT

    PopupFixture m;

private slots:
    // One window serves every test; one that failed may have left it in any
    // state, so the next test starts on a new one.
    void cleanup()
    {
        if (QTest::currentTestFailed())
            m.tearDown();
    }
    void cleanupTestCase() { m.tearDown(); }

    // The form as the popup builds it, before any output is bound.
    void formUnbound()
    {
        m.reuse();
        SpeakerManagementEqualizerPopup popup(m.view->popupMask(), m.view, m.api.get());
        QVERIFY(popup.windowFlags() & Qt::Popup);
        QVERIFY(popup.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(popup.size(), QSize(820, 524));
        QCOMPARE(popup.currentOutput(), -1);
        int formWidgets = 0;
        for (QWidget* w : popup.findChildren<QWidget*>())
            formWidgets += w->objectName().startsWith(QLatin1String("m_p"));
        QCOMPARE(formWidgets, 158);

        // The graph lies over the grid, its plot inset by the margin.
        SpeakerManagementEqualizerGraphWidget* graph = popup.graph();
        QCOMPARE(graph->geometry(), QRect(12, 35, 807, 259));
        QCOMPARE(graph->margin(), 10);
        QVERIFY(graph->isInteractive());
        QVERIFY(graph->isHalfResolution());

        for (int band = 0; band < 6; ++band) {
            // Q knobs name no item until the popup binds them by type.
            QVERIFY(!popup.qualityKnob(band)->isBound());
            QCOMPARE(popup.frequencyKnob(band)->address(), 140);
            QCOMPARE(popup.gainKnob(band)->address(), 141);
            QCOMPARE(popup.typeSelector(band)->address(), 145);
            for (AbstractController* c : {static_cast<AbstractController*>(popup.frequencyKnob(band)),
                                          static_cast<AbstractController*>(popup.gainKnob(band)),
                                          static_cast<AbstractController*>(popup.typeSelector(band))}) {
                QCOMPARE(c->addressX(), 0);
                QCOMPARE(c->addressY(), band);
            }
            QCOMPARE(popup.gainKnob(band)->appearanceType(), KnobController::Pan);
            QCOMPARE(popup.frequencyKnob(band)->appearanceType(), KnobController::Normal);
            QCOMPARE(popup.typeSelector(band)->textList(),
                     (QStringList{"Peak", band == 0 || band == 5 ? "Shelf" : "Notch"}));
        }
        // The scale texts are 6 points, 8 pixels.
        auto* scale = popup.findChild<QLabel*>(QStringLiteral("m_pGraphHorizontalScaleLabel6"));
        QCOMPARE(scale->text(), QStringLiteral("1k"));
        QCOMPARE(scale->font().pixelSize(), 8);
        QCOMPARE(popup.findChild<QLabel*>(QStringLiteral("m_pGraphVerticalScaleLabel5"))->font().pixelSize(), 8);
    }

    // The one-pixel gaps between the panels are the grid lines: black every
    // decade and 10 dB, dark grey at 2 and 5 and the other 5 dB steps.
    void gridLines()
    {
        m.reuse();
        SpeakerManagementEqualizerPopup popup(m.view->popupMask(), m.view, m.api.get());
        popup.graph()->hide();
        const QImage image = popup.grab().toImage();
        const QColor major(0, 0, 0), minor(0x1e, 0x1e, 0x1e), cell(0x26, 0x26, 0x26);
        const QList<int> majorX{21, 205, 467, 729}, minorX{127, 285, 389, 547, 651, 809};
        const QList<int> majorY{44, 104, 164, 224, 284}, minorY{74, 134, 194, 254};
        for (int x = 21; x <= 809; ++x) {
            const QColor want = majorX.contains(x) ? major : minorX.contains(x) ? minor : cell;
            QVERIFY2(image.pixelColor(x, 60) == want, qPrintable(QStringLiteral("x %1").arg(x)));
        }
        for (int y = 45; y <= 284; ++y) {
            const QColor want = majorY.contains(y) ? major : minorY.contains(y) ? minor : cell;
            QVERIFY2(image.pixelColor(300, y) == want, qPrintable(QStringLiteral("y %1").arg(y)));
            QVERIFY2(image.pixelColor(760, y) == want, qPrintable(QStringLiteral("y %1 right").arg(y)));
        }
    }

    // The selector lists the outputs the view leaves unlocked; entry k is
    // output k + the hidden count.
    void outputList_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<int>("fs");
        QTest::addColumn<QList<int>>("formats");
        QTest::addColumn<QList<int>>("process");
        QTest::addColumn<int>("hidden");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("tenth");  // output 10, labelled
        QTest::addColumn<QString>("last");

        const QList<int> formats{6, 2, 2, 0};
        const QList<int> process{1, 1, 0, 0};
        QTest::newRow("administrator: nothing hidden")
            << 0 << 1 << formats << process << 0 << 32 << "1. Speaker Set A 1" << "10. Ceiling L"
            << "32. SPK Matrix Out 24";
        QTest::newRow("advanced user: set outputs hidden")
            << 1 << 1 << formats << process << 8 << 24 << "9. SPK Matrix Out 01" << "10. Ceiling L"
            << "32. SPK Matrix Out 24";
        QTest::newRow("advanced user at 176.4 kHz")
            << 1 << 4 << formats << process << 8 << 8 << "9. SPK Matrix Out 01" << "10. Ceiling L"
            << "16. SPK Matrix Out 08";
        QTest::newRow("administrator at 192 kHz")
            << 0 << 5 << formats << process << 0 << 16 << "1. Speaker Set A 1" << "10. Ceiling L"
            << "16. SPK Matrix Out 08";
        QTest::newRow("advanced user, no processed set")
            << 1 << 1 << QList<int>{6, 2, 0, 0} << QList<int>{0, 0, 0, 0} << 0 << 32 << "1. SPK Matrix Out 01"
            << "10. Ceiling L" << "32. SPK Matrix Out 32";
    }
    void outputList()
    {
        QFETCH(int, user);
        QFETCH(int, fs);
        QFETCH(QList<int>, formats);
        QFETCH(QList<int>, process);
        QFETCH(int, hidden);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, tenth);
        QFETCH(QString, last);

        m.reuse(user);
        m.api->setValue(SMD_DevFsInfo, 0, 0, fs);
        m.setSets(formats, process);
        m.api->setString(SMD_SpProcMtrxOutLabel, 9, 0, "Ceiling L");
        QVERIFY(m.show());
        SpeakerManagementEqualizerPopup* popup = m.open(9);
        QVERIFY(popup != nullptr);
        QCOMPARE(popup->hiddenCount(), hidden);
        QCOMPARE(m.entries().size(), count);
        QCOMPARE(m.entries().first(), first);
        QCOMPARE(m.entries().at(9 - hidden), tenth);
        QCOMPARE(m.entries().last(), last);
        PullDownButtonController* selector = popup->outputSelector();
        QCOMPARE(selector->value(), 9 - hidden);
        QCOMPARE(selector->text(), tenth);
        QCOMPARE(selector->maximumValue(), count - 1);

        // Choosing the last entry binds the last listed output.
        MenuAnswer answer({last});
        QTest::mouseClick(selector, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(answer.shown.opened, kTestWait);
        QTRY_COMPARE_WITH_TIMEOUT(popup->currentOutput(), count - 1 + hidden, kTestWait);
        QCOMPARE(m.view->currentRow(), count - 1 + hidden);
        QCOMPARE(answer.shown.top, m.entries());
    }

    // A new name rebuilds the list, also for an output the rate leaves out,
    // and also when it arrives from the device link's thread.
    void renameKeepsSelection()
    {
        m.reuse();
        m.setSets({6, 2, 0, 0}, {1, 1, 0, 0});
        QVERIFY(m.show());
        SpeakerManagementEqualizerPopup* popup = m.open(12);
        QVERIFY(popup != nullptr);
        PullDownButtonController* selector = popup->outputSelector();
        QCOMPARE(selector->text(), QStringLiteral("13. SPK Matrix Out 05"));

        m.api->setString(SMD_SpProcMtrxOutLabel, 12, 0, "Sofa");
        QCOMPARE(selector->text(), QStringLiteral("13. Sofa"));
        QCOMPARE(selector->value(), 12);
        QCOMPARE(popup->currentOutput(), 12);

        std::thread link([this] { m.api->setString(SMD_SpProcMtrxOutLabel, 2, 0, "Left Wide"); });
        link.join();
        QTRY_COMPARE_WITH_TIMEOUT(m.entries().at(2), QStringLiteral("3. Left Wide"), kTestWait);
        QCOMPARE(selector->text(), QStringLiteral("13. Sofa"));
        QCOMPARE(popup->currentOutput(), 12);
        QVERIFY(popup->isVisible());
    }

    // The band's type picks the Q knob's item and element; a notch hides the
    // gain knob of a middle band. A type the engine never holds changes nothing.
    void bandTypes_data()
    {
        QTest::addColumn<int>("band");  // 0..5
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("qItem");
        QTest::addColumn<int>("qElement");
        QTest::addColumn<bool>("gainShown");

        QTest::newRow("band 1 peak") << 0 << 0 << 142 << 0 << true;
        QTest::newRow("band 1 low shelf") << 0 << 1 << 143 << 0 << true;
        QTest::newRow("band 2 notch") << 1 << 1 << 144 << 0 << false;
        QTest::newRow("band 3 peak") << 2 << 0 << 142 << 2 << true;
        QTest::newRow("band 3 notch") << 2 << 1 << 144 << 1 << false;
        QTest::newRow("band 5 notch") << 4 << 1 << 144 << 3 << false;
        QTest::newRow("band 6 peak") << 5 << 0 << 142 << 5 << true;
        QTest::newRow("band 6 high shelf") << 5 << 1 << 143 << 1 << true;
    }
    void bandTypes()
    {
        QFETCH(int, band);
        QFETCH(int, type);
        QFETCH(int, qItem);
        QFETCH(int, qElement);
        QFETCH(bool, gainShown);

        m.reuse();
        QVERIFY(m.show());
        const int output = 7;
        SpeakerManagementEqualizerPopup* popup = m.open(output);
        QVERIFY(popup != nullptr);
        // From the other type to this one, as the engine reports it.
        m.api->setValue(SMD_SpProcMtrxOutEqType, output, band, 1 - type);
        m.api->setValue(SMD_SpProcMtrxOutEqType, output, band, type);
        KnobController* q = popup->qualityKnob(band);
        QCOMPARE(q->address(), qItem);
        QCOMPARE(q->addressY(), qElement);
        QCOMPARE(q->addressX(), output);
        QVERIFY(q->isBound());
        QCOMPARE(popup->gainKnob(band)->isVisible(), gainShown);

        // Another value leaves the band as it was.
        m.counting->force(SMD_SpProcMtrxOutEqType, output, band, 2);
        popup->updateValue(SMD_SpProcMtrxOutEqType, output, band);
        QCOMPARE(q->address(), qItem);
        QCOMPARE(q->addressY(), qElement);
        QCOMPARE(popup->gainKnob(band)->isVisible(), gainShown);
    }

    // The type selector of a band writes the type of the popup's output.
    void typeSelectorWrites()
    {
        m.reuse();
        QVERIFY(m.show());
        SpeakerManagementEqualizerPopup* popup = m.open(4);
        QVERIFY(popup != nullptr);
        MenuAnswer answer({QStringLiteral("Notch")});
        QTest::mouseClick(popup->typeSelector(2), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m.api->getValue(SMD_SpProcMtrxOutEqType, 4, 2), 1, kTestWait);
        QCOMPARE(answer.shown.top, (QStringList{"Peak", "Notch"}));
        QCOMPARE(m.api->getValue(SMD_SpProcMtrxOutEqType, 0, 2), 0);
        QVERIFY(!popup->gainKnob(2)->isVisible());
        QCOMPARE(popup->qualityKnob(2)->address(), 144);
        QVERIFY(popup->isVisible());
    }

    // Switching outputs with the selector moves every control, the graph, the
    // view's current row and the type registrations; the current output again
    // changes nothing.
    void switchOutput()
    {
        m.reuse();
        QVERIFY(m.show());
        SpeakerManagementEqualizerPopup* popup = m.open(3);
        QVERIFY(popup != nullptr);
        CountingMemAPI* api = m.counting;
        QCOMPARE(api->registrations(popup, SMD_SpProcMtrxOutEqType, 3), 6);

        MenuAnswer answer({QStringLiteral("13. SPK Matrix Out 13")});
        QTest::mouseClick(popup->outputSelector(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(popup->currentOutput(), 12, kTestWait);
        QCOMPARE(answer.shown.checked, QStringList{"4. SPK Matrix Out 04"});
        for (AbstractController* c : controllers(popup))
            QCOMPARE(c->addressX(), 12);
        QCOMPARE(popup->graph()->output(), 12);
        QCOMPARE(m.view->currentRow(), 12);
        QVERIFY(m.view->outRows()[12]->isHighlighted());
        QVERIFY(!m.view->outRows()[3]->isHighlighted());
        QCOMPARE(api->registrations(popup, SMD_SpProcMtrxOutEqType, 3), 0);
        QCOMPARE(api->registrations(popup, SMD_SpProcMtrxOutEqType, 12), 6);

        // The old output's types no longer reach the popup; the new one's do.
        m.api->setValue(SMD_SpProcMtrxOutEqType, 3, 1, 1);
        QVERIFY(popup->gainKnob(1)->isVisible());
        m.api->setValue(SMD_SpProcMtrxOutEqType, 12, 1, 1);
        QVERIFY(!popup->gainKnob(1)->isVisible());

        m.view->setCurrentRow(5);
        api->resetCalls();
        popup->selectOutput(12);
        QCOMPARE(api->calls(), 0);
        QCOMPARE(m.view->currentRow(), 5);
    }

    // Every way of closing hides the popup at once, the veil 100 ms later, and
    // the popup is deleted; the next request builds a new one.
    void closing_data()
    {
        QTest::addColumn<QString>("how");
        for (const char* how : {"close button", "Esc", "press outside", "sample rate", "speaker set", "user type",
                                "other view"})
            QTest::newRow(how) << QString::fromLatin1(how);
    }
    void closing()
    {
        QFETCH(QString, how);
        m.reuse();
        QVERIFY(m.show());
        QPointer<SpeakerManagementEqualizerPopup> popup = m.open(6);
        QVERIFY(!popup.isNull());
        QVERIFY(popup->isVisible());
        QWidget* mask = m.view->popupMask();
        QVERIFY(mask->isVisible());
        QCOMPARE(m.view->currentRow(), 6);

        if (how == "close button") {
            QAbstractButton* button = popup->closeButton();
            QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              button->mapTo(popup, button->rect().center()));
        } else if (how == "Esc") {
            // Only the press: the release would reach a window already gone.
            QTest::keyPress(popup->windowHandle(), Qt::Key_Escape);
        } else if (how == "press outside") {
            QTest::mousePress(m.handle(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 60));
        } else if (how == "sample rate") {
            m.api->setValue(SMD_DevFsInfo, 0, 0, 2);
        } else if (how == "speaker set") {
            m.api->setValue(SMD_SpProcFormat, 3, 0, 2);
        } else if (how == "user type") {
            m.setUserType(EditorWindow::BasicUser);
        } else {
            m.window->selectSpeakerMatrixView();
        }
        QTRY_VERIFY_WITH_TIMEOUT(popup.isNull() || !popup->isVisible(), kTestWait);
        QTRY_VERIFY_WITH_TIMEOUT(mask->isHidden(), kTestWait);
        QTRY_VERIFY_WITH_TIMEOUT(popup.isNull(), kTestWait);
        QCOMPARE(m.view->equalizerPopup(), nullptr);
    }

    // A popup reopened before the veil's timer runs keeps its veil, and is a
    // new popup, not the one on its way out.
    void reopenWithinTheDelay()
    {
        m.reuse();
        QVERIFY(m.show());
        QPointer<SpeakerManagementEqualizerPopup> first = m.open(2);
        QVERIFY(!first.isNull());
        first->close();
        m.view->popupEqualizer(5);
        QPointer<SpeakerManagementEqualizerPopup> second = m.view->equalizerPopup();
        QVERIFY(!second.isNull());
        QVERIFY(second != first);
        QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), kTestWait);
        // Deliberately well past the veil's 100 ms timer: the veil must stay.
        QTest::qWait(250);
        QVERIFY(!second.isNull());
        QVERIFY(second->isVisible());
        QVERIFY(m.view->popupMask()->isVisible());
        QCOMPARE(second->currentOutput(), 5);
        QCOMPARE(m.view->currentRow(), 5);

        second->close();
        QTRY_VERIFY_WITH_TIMEOUT(m.view->popupMask()->isHidden(), kTestWait);
    }

    // The knob operation type of the main window reaches every knob.
    void knobOperationType()
    {
        m.reuse();
        QVERIFY(m.show());
        for (int type : {KnobController::Rotary, KnobController::Linear}) {
            m.window->setKnobOperationType(type);
            SpeakerManagementEqualizerPopup* popup = m.open(1);
            QVERIFY(popup != nullptr);
            for (KnobController* knob : popup->findChildren<KnobController*>())
                QCOMPARE(int(knob->operationType()), type);
            popup->close();
            QTRY_VERIFY_WITH_TIMEOUT(m.view->popupMask()->isHidden(), kTestWait);
        }
    }

    // Centred over the view, then inside the screen that holds the corner, or
    // the view's own screen when none does.
    void position_data()
    {
        QTest::addColumn<QRect>("view");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("fallback");
        QTest::addColumn<QPoint>("expected");

        const QRect hd(0, 0, 1920, 1080);
        const QRect right(1920, 0, 1280, 1024);
        const QRect left(-1600, 200, 1600, 900);
        const QList<QRect> three{hd, right, left};
        const QSize v(1360, 726);
        QTest::newRow("centred") << QRect(QPoint(100, 100), v) << three << hd << QPoint(370, 201);
        QTest::newRow("past the right edge") << QRect(QPoint(1500, 100), v) << QList<QRect>{hd} << hd
                                             << QPoint(1100, 201);
        QTest::newRow("past the bottom") << QRect(QPoint(100, 800), v) << three << hd << QPoint(370, 556);
        QTest::newRow("above the top") << QRect(QPoint(100, -500), v) << QList<QRect>{hd} << hd << QPoint(370, 0);
        QTest::newRow("left of the left edge") << QRect(QPoint(-900, 100), v) << QList<QRect>{hd} << hd
                                               << QPoint(0, 201);
        QTest::newRow("on the right screen") << QRect(QPoint(2200, 600), v) << three << hd << QPoint(2380, 500);
        QTest::newRow("low on a screen left of the first") << QRect(QPoint(-1500, 700), v) << three << hd
                                                           << QPoint(-1230, 576);
        QTest::newRow("off every screen: the view's own")
            << QRect(QPoint(5000, 5000), v) << three << right << QPoint(2380, 500);
        QTest::newRow("off every screen, no own screen") << QRect(QPoint(5000, 5000), v) << three << QRect()
                                                         << QPoint(5270, 5101);
        QTest::newRow("screen smaller than the popup")
            << QRect(QPoint(0, 0), v) << QList<QRect>{QRect(0, 0, 800, 480)} << QRect(0, 0, 800, 480)
            << QPoint(0, 0);
    }
    void position()
    {
        QFETCH(QRect, view);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, fallback);
        QFETCH(QPoint, expected);
        QCOMPARE(SpeakerManagementView::popupPosition(view, QSize(820, 524), screens, fallback), expected);
    }

    // On the screen: the window near each edge and beyond every screen.
    void placementOnScreen_data()
    {
        QTest::addColumn<QPoint>("windowAt");
        const QRect s = screenGeometry();
        QTest::newRow("top left") << s.topLeft();
        QTest::newRow("right edge") << QPoint(s.right() - 100, s.top() + 50);
        QTest::newRow("bottom edge") << QPoint(s.left() + 50, s.bottom() - 100);
        QTest::newRow("left of the screen") << QPoint(s.left() - 1300, s.top() + 20);
        QTest::newRow("off every screen") << QPoint(s.right() + 4000, s.bottom() + 4000);
    }
    void placementOnScreen()
    {
        QFETCH(QPoint, windowAt);
        m.reuse();
        QVERIFY(m.show());
        m.window->move(windowAt);
        QTRY_COMPARE_WITH_TIMEOUT(m.window->pos(), windowAt, kTestWait);
        SpeakerManagementEqualizerPopup* popup = m.open(0);
        QVERIFY(popup != nullptr);
        const QRect s = screenGeometry();
        const QRect g = popup->frameGeometry();
        QVERIFY2(s.contains(g.topLeft()), qPrintable(QStringLiteral("popup at %1,%2").arg(g.x()).arg(g.y())));
        if (g.width() <= s.width())
            QVERIFY(g.right() <= s.right());
        if (g.height() <= s.height())
            QVERIFY(g.bottom() <= s.bottom());
    }

    // A left drag on the title bar moves the popup; one that starts on the
    // close button or the selector, or a right drag, does not.
    void titleBarDrag_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("moves");
        QTest::newRow("title bar, left") << "bar" << int(Qt::LeftButton) << true;
        QTest::newRow("title bar, right") << "bar" << int(Qt::RightButton) << false;
        QTest::newRow("close button, left") << "close" << int(Qt::LeftButton) << false;
        QTest::newRow("selector, left") << "selector" << int(Qt::LeftButton) << false;
    }
    void titleBarDrag()
    {
        QFETCH(QString, start);
        QFETCH(int, button);
        QFETCH(bool, moves);
        m.reuse();
        QVERIFY(m.show());
        SpeakerManagementEqualizerPopup* popup = m.open(0);
        QVERIFY(popup != nullptr);
        popup->move(40, 30);
        QTRY_COMPARE_WITH_TIMEOUT(popup->pos(), QPoint(40, 30), kTestWait);

        QPoint from(500, 16);
        if (start == "close")
            from = QPoint(22, 17);
        else if (start == "selector")
            from = QPoint(150, 20);
        QWindow* w = popup->windowHandle();
        const auto b = Qt::MouseButton(button);
        const QPoint target = w->mapToGlobal(from + QPoint(300, 60));
        QTest::mousePress(w, b, Qt::NoModifier, from);
        // Off the button before the release, so the press clicks nothing; the
        // release where the pointer is, wherever the popup went.
        QTest::mouseMove(w, from + QPoint(300, 60));
        QTest::mouseRelease(w, b, Qt::NoModifier, w->mapFromGlobal(target));
        QCOMPARE(popup->pos(), moves ? QPoint(340, 90) : QPoint(40, 30));
        QVERIFY(!popup->isDragging());
        QVERIFY(popup->isVisible());
    }
};

QTEST_MAIN(TestSpeakerEqPopup)
#include "tst_SpeakerEqPopup.moc"
