// The channel strip: module labels by signal-chain order, label colours and
// cough state of its own channel only, the channel menu from right presses
// (one menu, on the strip, the pan knob and the fader only, the control still
// seeing its press), selection by clicks and by focus the user moves (not by
// focus that returns with the window), its controls bound to its channel, and
// the name's characters.
#include <QContextMenuEvent>
#include <QLabel>
#include <QRegExpValidator>
#include <QtTest>

#include <memory>

#include "Controls/AbstractController.h"
#include "Controls/ColorPushButtonController.h"
#include "Controls/FaderController.h"
#include "Controls/KnobController.h"
#include "Controls/MeterBar.h"
#include "Controls/MultiLineTextEditController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "StripTestSupport.h"
#include "TestWaits.h"
#include "Views/ChannelCompressorGraphWidget.h"
#include "Views/ChannelFilterEqualizerGraphWidget.h"
#include "Views/ChannelSection.h"
#include "Views/ChannelStrip.h"

using Write = FakeMemAPI::Write;

class TestChannelStrip : public QObject {
    Q_OBJECT

private:
    EditorTestEnvironment m_env;
    FakeMemAPI m_api;
    std::unique_ptr<EditorWindow> m_window;
    std::unique_ptr<ChannelSection> m_section;

    ChannelStrip* strip(int channel) const { return m_section->strip(channel); }

    template <class T = QWidget>
    T* part(int channel, const char* name) const
    {
        T* w = strip(channel)->findChild<T*>(QLatin1String(name));
        if (w == nullptr)
            qFatal("no %s in the strip", name);
        return w;
    }

    // A point of the strip that only the strip itself handles.
    static QPoint background() { return QPoint(2, 2); }

    void press(QWidget* target, const QPoint& at, Qt::MouseButton button)
    {
        QWindow* window = m_section->windowHandle();
        const QPoint p = target->mapTo(m_section.get(), at);
        QTest::mousePress(window, button, Qt::NoModifier, p);
        QTest::mouseRelease(window, button, Qt::NoModifier, p);
        // Whatever follows the press (a context-menu event, a queued call)
        // arrives before the test goes on.
        deliverQueuedEvents();
    }

    QWidget* target(int channel, const QString& name) const
    {
        return name.isEmpty() ? strip(channel) : part(channel, qPrintable(name));
    }

    static QPoint centreOf(QWidget* w, const QString& name)
    {
        // The fader is grabbed at its handle only; a press on its scale is still a press.
        if (auto* fader = qobject_cast<FaderController*>(w))
            return name == QLatin1String("m_pChFader") ? QPoint(w->width() / 2, int(fader->handlePosition()))
                                                         : QPoint(w->width() / 2, w->height() - 5);
        return name.isEmpty() ? background() : QPoint(w->width() / 2, w->height() / 2);
    }

private slots:
    void initTestCase()
    {
        defineStripItems(m_api);
        m_window = std::make_unique<EditorWindow>(&m_api, nullptr);
    }
    void cleanupTestCase() { m_window.reset(); }

    void init()
    {
        m_api.initialize();
        m_window->selectStrip(0);
        m_section = std::make_unique<ChannelSection>(nullptr, m_window.get(), &m_api);
        EditorWindow::setMemAPIRecursive(m_section.get(), &m_api);
        m_section->move(40, 40);
        m_section->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_section.get(), kTestWait));
        m_section->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_section.get(), kTestWait));
    }
    void cleanup() { m_section.reset(); }

    // Labels in the order FILTER, EQ, COMP, INSERT, FADER: y inside the
    // effect background, -1 when hidden.
    void effectOrder_data()
    {
        QTest::addColumn<QVector<int>>("order");
        QTest::addColumn<QVector<int>>("y");
        QTest::newRow("code order") << QVector<int>{1, 2, 3, 4, 5} << QVector<int>{5, 17, 29, 41, 53};
        QTest::newRow("EQ first, insert last") << QVector<int>{2, 1, 3, 5, 4} << QVector<int>{17, 5, 29, 53, 41};
        QTest::newRow("a zero hides EQ") << QVector<int>{1, 0, 3, 4, 5} << QVector<int>{5, -1, 29, 41, 53};
        QTest::newRow("a repeated code sits at the later place")
            << QVector<int>{3, 3, 1, 2, 5} << QVector<int>{29, 41, 17, -1, 53};
        QTest::newRow("nothing") << QVector<int>{0, 0, 0, 0, 0} << QVector<int>{-1, -1, -1, -1, -1};
    }

    void effectOrder()
    {
        QFETCH(QVector<int>, order);
        QFETCH(QVector<int>, y);
        auto layout = [this](int channel) {
            QList<QRect> places;
            for (QLabel* l : strip(channel)->findChildren<QLabel*>())
                places << (l->isVisible() ? l->geometry() : QRect());
            return places;
        };
        const QList<QRect> neighbour = layout(2);
        for (int i = 0; i < 5; ++i)
            m_api.deviceWrite(SMD_ChProcInEffectOrder, 3, i, order[i]);
        const char* const names[] = {"m_pFilterLable", "m_pEqLable", "m_pCompLable", "m_pInsertLable",
                                     "m_pFaderLable"};
        for (int m = 0; m < 5; ++m) {
            QLabel* label = part<QLabel>(3, names[m]);
            QCOMPARE(label->isVisible(), y[m] >= 0);
            if (y[m] >= 0)
                QCOMPARE(label->pos(), QPoint(9, y[m]));
        }
        // The next strip keeps the order it read.
        QCOMPARE(layout(2), neighbour);
    }

    // Own channel only: labels recolour and the cough pair follows.
    void ownChannelNotifications()
    {
        auto colour = [this](int channel, const char* name) {
            return part<QLabel>(channel, name)->palette().color(QPalette::Active, QPalette::WindowText).name();
        };
        const QString off = QStringLiteral("#999999");
        m_api.deviceWrite(SMD_ChProcInCompOn, 2, 0, 1);
        QCOMPARE(colour(2, "m_pCompLable"), QStringLiteral("#ff9900"));
        QCOMPARE(colour(1, "m_pCompLable"), off);
        QCOMPARE(colour(3, "m_pCompLable"), off);
        m_api.deviceWrite(SMD_ChProcInEqOn, 2, 0, 1);
        m_api.deviceWrite(SMD_ChProcInInsertOn, 2, 0, 1);
        m_api.deviceWrite(SMD_ChProcInFilterLpfOn, 2, 0, 1);
        QCOMPARE(colour(2, "m_pEqLable"), QStringLiteral("#3399ff"));
        QCOMPARE(colour(2, "m_pInsertLable"), QStringLiteral("#c463f5"));
        QCOMPARE(colour(2, "m_pFilterLable"), QStringLiteral("#55ff7f"));
        m_api.deviceWrite(SMD_ChProcInFilterLpfOn, 2, 0, 0);
        QCOMPARE(colour(2, "m_pFilterLable"), off);

        // Hidden until the voice-over flag; then the item decides.
        auto shown = [this](int channel) {
            QStringList names;
            for (const char* n : {"m_pCoughOnIcon", "m_pCoughOnLabel", "m_pCoughOffIcon", "m_pCoughOffLabel",
                                  "m_pCoughDisableIcon", "m_pCoughDisableLabel"})
                if (part(channel, n)->isVisible())
                    names << QLatin1String(n);
            return names;
        };
        m_section->setShowVoiceOver(4, false);
        QCOMPARE(shown(4), QStringList());
        m_section->setShowVoiceOver(4, true);
        QCOMPARE(shown(4), (QStringList{"m_pCoughOffIcon", "m_pCoughOffLabel"}));
        m_api.deviceWrite(SMD_ChProcInCoughOnForGui, 4, 0, 1);
        QCOMPARE(shown(4), (QStringList{"m_pCoughOnIcon", "m_pCoughOnLabel"}));
        m_api.deviceWrite(SMD_ChProcInCoughForceOnForGui, 4, 0, 1);
        QCOMPARE(shown(4), (QStringList{"m_pCoughDisableIcon", "m_pCoughDisableLabel"}));
        m_api.deviceWrite(SMD_ChProcInCoughForceOnForGui, 5, 0, 0);
        m_section->setShowVoiceOver(5, true);
        m_api.deviceWrite(SMD_ChProcInCoughOnForGui, 5, 0, 1);
        QCOMPARE(shown(4), (QStringList{"m_pCoughDisableIcon", "m_pCoughDisableLabel"}));
        QCOMPARE(part<QLabel>(4, "m_pCoughOnIcon")->pixmap(Qt::ReturnByValue).size(), QSize(14, 21));
    }

    // Right presses: the strip, its pan knob, its fader and its text fields
    // open exactly one menu; the switches none. Nothing above the strip sees the context-menu
    // event that follows a right press here.
    void contextMenu_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("menu");
        QTest::newRow("strip") << QString() << true;
        QTest::newRow("compressor graph") << QString() << true;
        QTest::newRow("pan knob") << "m_pPanKnob" << true;
        QTest::newRow("fader handle") << "m_pChFader" << true;
        QTest::newRow("name") << "m_pNameEdit" << true;
        QTest::newRow("level") << "m_pLevelEdit" << true;
        QTest::newRow("mute") << "m_pMuteButton" << false;
        QTest::newRow("pfl") << "m_pPFLButton" << false;
        QTest::newRow("afl") << "m_pAFLButton" << false;
    }

    void contextMenu()
    {
        QFETCH(QString, name);
        QFETCH(bool, menu);
        const bool graph = QByteArray(QTest::currentDataTag()) == "compressor graph";
        QWidget* w = graph ? static_cast<QWidget*>(strip(6)->compressorGraph()) : target(6, name);
        // The control's own events after the strip's filter.
        std::unique_ptr<EventCounter> seen;
        if (!name.isEmpty()) {
            const bool watched = !name.endsWith(QLatin1String("Edit"));
            if (watched)
                w->removeEventFilter(strip(6));
            seen = std::make_unique<EventCounter>(w, QEvent::MouseButtonPress);
            if (watched)
                w->installEventFilter(strip(6));
        }
        EventCounter above(m_section.get(), QEvent::ContextMenu);
        m_api.resetCounters();
        MenuWatch watch;
        press(w, graph ? QPoint(20, 20) : centreOf(w, name), Qt::RightButton);
        QCOMPARE(watch.menus.size(), menu ? 1 : 0);
        QCOMPARE(above.count, 0);
        if (menu) {
            QCOMPARE(watch.menus[0].texts, (QStringList{"CH Copy", "CH Paste", "Default"}));
            QCOMPARE(watch.menus[0].font.toString(), m_window->menuFont().toString());
        }
        if (seen)
            QCOMPARE(seen->buttons, QList<Qt::MouseButton>{Qt::RightButton});
        // A right press changes nothing.
        QCOMPARE(int(m_api.writes().size()), 0);
    }

    // A left press on any part of the strip selects its channel, and the
    // control pressed still does its work.
    void selectByClick_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("strip") << QString();
        for (const char* n : {"m_pPFLButton", "m_pAFLButton", "m_pMuteButton", "m_pPanKnob", "m_pChFader",
                              "m_pChFader scale", "m_pLevelEdit", "m_pNameEdit", "m_pCoughBackground",
                              "m_pEffectBackground"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }

    void selectByClick()
    {
        QFETCH(QString, name);
        const QString object = name.section(QLatin1Char(' '), 0, 0);
        QWidget* w = target(5, object);
        QCOMPARE(m_window->currentChannel(), 0);
        m_api.resetCounters();
        press(w, centreOf(w, name), Qt::LeftButton);
        QCOMPARE(m_window->currentChannel(), 5);
        if (object == QLatin1String("m_pPFLButton"))
            QCOMPARE(m_api.writes(), (std::vector<Write>{{SMD_ChProcInOutputPfl, 5, 0, 1}}));
    }

    void selectByGraphs()
    {
        press(strip(7)->equalizerGraph(), QPoint(27, 20), Qt::LeftButton);
        QCOMPARE(m_window->currentChannel(), 7);
        press(strip(1)->compressorGraph(), QPoint(27, 20), Qt::LeftButton);
        QCOMPARE(m_window->currentChannel(), 1);
        press(strip(2)->meterBar(), QPoint(2, 100), Qt::LeftButton);
        QCOMPARE(m_window->currentChannel(), 2);
    }

    // Focus the user moves selects; focus that comes back when the window is
    // activated again (after a dialog, say) does not, or it would undo the
    // first channel a file load selected. A press on a control that kept the
    // focus selects all the same.
    void selectByFocus()
    {
        auto* knob = part<KnobController>(3, "m_pPanKnob");
        press(knob, QPoint(27, 26), Qt::LeftButton);
        QCOMPARE(m_window->currentChannel(), 3);
        QVERIFY(knob->hasFocus());

        // What resetAfterLoad does with the channel.
        m_window->selectStrip(0);
        QWidget other;
        other.setGeometry(600, 600, 100, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other, kTestWait));
        m_section->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_section.get(), kTestWait));
        QTRY_VERIFY_WITH_TIMEOUT(knob->hasFocus(), kTestWait);
        deliverQueuedEvents();
        QCOMPARE(m_window->currentChannel(), 0);

        // The knob still has the focus: the press alone selects.
        press(knob, QPoint(27, 26), Qt::LeftButton);
        QCOMPARE(m_window->currentChannel(), 3);

        auto* fader = part<FaderController>(6, "m_pChFader");
        fader->setFocus(Qt::TabFocusReason);
        QCOMPARE(m_window->currentChannel(), 6);
        part<KnobController>(4, "m_pPanKnob")->setFocus(Qt::BacktabFocusReason);
        QCOMPARE(m_window->currentChannel(), 4);
        part<KnobController>(2, "m_pPanKnob")->setFocus(Qt::OtherFocusReason);
        QCOMPARE(m_window->currentChannel(), 4);
        strip(7)->setFocus(Qt::ActiveWindowFocusReason);
        QCOMPARE(m_window->currentChannel(), 4);
        strip(1)->setFocus(Qt::TabFocusReason);
        QCOMPARE(m_window->currentChannel(), 1);
    }

    // Every control of a strip edits its own channel.
    void controlsBoundToTheChannel()
    {
        for (int channel = 0; channel < SMD_CHANNEL_COUNT; ++channel) {
            int controls = 0;
            for (QWidget* w : strip(channel)->findChildren<QWidget*>())
                if (auto* c = dynamic_cast<AbstractController*>(w)) {
                    ++controls;
                    QCOMPARE(c->addressX(), channel);
                    QVERIFY2(c->isBound(), qPrintable(w->objectName()));
                }
            QCOMPARE(controls, 7);
            QCOMPARE(strip(channel)->equalizerGraph()->channel(), channel);
            QCOMPARE(strip(channel)->compressorGraph()->channel(), channel);
        }
        m_api.resetCounters();
        press(part(6, "m_pMuteButton"), QPoint(20, 10), Qt::LeftButton);
        QCOMPARE(m_api.writes(), (std::vector<Write>{{SMD_ChProcInFaderOn, 6, 0, 0}}));
        m_section->setMeter(6, 90);
        QCOMPARE(strip(6)->meterBar()->level(), 90);
        QCOMPARE(strip(5)->meterBar()->level(), 0);
    }

    void nameCharacters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("17 characters") << QString(17, QLatin1Char('x')) << true;
        QTest::newRow("18 characters") << QString(18, QLatin1Char('x')) << false;
        QTest::newRow("two lines") << QStringLiteral("Lead\nVocal") << true;
        QTest::newRow("blank and tilde") << QStringLiteral(" ~!") << true;
        QTest::newRow("tab") << QStringLiteral("a\tb") << false;
        QTest::newRow("carriage return") << QStringLiteral("a\rb") << false;
        QTest::newRow("accented") << QStringLiteral("Caf\u00e9") << false;
        QTest::newRow("delete") << QStringLiteral("a\u007f") << false;
    }

    void nameCharacters()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QValidator* validator = part<MultiLineTextEditController>(0, "m_pNameEdit")->validator();
        QVERIFY(validator != nullptr);
        int position = 0;
        QCOMPARE(validator->validate(name, position) == QValidator::Acceptable, accepted);
    }
};

QTEST_MAIN(TestChannelStrip)
#include "tst_ChannelStrip.moc"
