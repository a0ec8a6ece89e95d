// The speaker matrix view over the fake parameter API: its form, the
// registrations it makes, the speaker-set letters and output names of the
// columns, the layout at each sample rate and changes from a worker thread.
#include <QLabel>
#include <QtTest>

#include <thread>

#include "Controls/ColorPushButtonController.h"
#include "Controls/MatrixController.h"
#include "ParameterMemory/SmdItems.h"
#include "SpeakerMatrixFixture.h"
#include "TestWaits.h"

using namespace smv;

using Ints = QVector<int>;
using Labels = QMap<int, QString>;  // output -> label (SMD_SpProcMtrxOutLabel)
Q_DECLARE_METATYPE(Ints)
Q_DECLARE_METATYPE(Labels)

namespace {

// Letters and names of a run of columns that belong to one set.
struct Columns {
    QStringList letters;
    QStringList names;
    Columns& set(const char* letter, int count)
    {
        for (int n = 1; n <= count; ++n) {
            letters << QLatin1String(letter);
            names << QStringLiteral("Speaker Set %1 %2").arg(QLatin1String(letter)).arg(n);
        }
        return *this;
    }
    // The columns after the sets, up to 32, numbered from 1.
    Columns& rest()
    {
        for (int n = 1; letters.size() < 32; ++n) {
            letters << QString();
            names << QStringLiteral("SPK Matrix Out %1").arg(n, 2, 10, QLatin1Char('0'));
        }
        return *this;
    }
};

// Counts the queued calls a widget receives.
class MetaCallCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MetaCall)
            ++count;
        return false;
    }
};

} // namespace

class TestSpeakerMatrixView : public QObject {
    Q_OBJECT

private:
    Fixture m;

    void setSets(const Ints& formats, const Ints& processes)
    {
        for (int s = 0; s < 4; ++s) {
            m.api->setValue(SMD_SpProcProcess, s, 0, processes[s]);
            m.api->setValue(SMD_SpProcFormat, s, 0, formats[s]);
        }
    }
    int visibleCount(const QVector<QWidget*>& widgets) const
    {
        return int(std::count_if(widgets.begin(), widgets.end(), [](QWidget* w) { return !w->isHidden(); }));
    }
    QVector<QWidget*> rows() const
    {
        QVector<QWidget*> out;
        for (SpeakerMatrixInWidget* r : m.view->inWidgets())
            out << r;
        return out;
    }
    QVector<QWidget*> letterLabels() const
    {
        QVector<QWidget*> out;
        for (TextLabelController* l : m.view->outSpeakers())
            out << l;
        return out;
    }

private slots:
    void cleanup() { m.putAside(); }
    void cleanupTestCase() { m.tearDownAll(); }

    // ---- form --------------------------------------------------------------------

    void form()
    {
        m.reuse();
        // The form's widgets are the named ones; the view adds only nameless ones.
        QStringList order;
        QMap<QString, int> classes;
        QSet<QString> names;
        for (QWidget* w : m.view->findChildren<QWidget*>()) {
            if (w->objectName().isEmpty())
                continue;
            order << w->objectName();
            names << w->objectName();
            ++classes[QLatin1String(w->metaObject()->className())];
        }
        QCOMPARE(order.size(), 138);
        QCOMPARE(names.size(), 138);
        QCOMPARE(classes, (QMap<QString, int>{{"QWidget", 34}, {"QLabel", 40}, {"TextLabelController", 64}}));
        // Creation order: bars, column 1, the titles, columns 2 to 32, label_6.
        const QStringList head{"m_blueLine", "m_orangeLine", "m_pSMatrixOut_1", "m_pSMOutNumber_1",
                               "m_pSMOutSpeaker_1", "m_SMOutName_1", "m_SpeakerMatrixInLabel",
                               "m_SpeakerMatrixOutLabel", "label", "label_2", "label_3", "label_4", "label_5",
                               "m_pSMatrixOut_2"};
        QCOMPARE(order.mid(0, head.size()), head);
        QCOMPARE(order.last(), QStringLiteral("label_6"));
        QCOMPARE(m.view->size(), QSize(1360, 726));

        MatrixController* grid = m.view->matrix();
        QCOMPARE(grid->geometry(), QRect(439, 173, 799, 543));
        for (int n = 1; n <= 32; ++n) {
            QWidget* header = m.view->outHeaders()[n - 1];
            QCOMPARE(header->objectName(), QStringLiteral("m_pSMatrixOut_%1").arg(n));
            // Above its grid column, ending just above the grid.
            QCOMPARE(header->geometry(), QRect(439 + 25 * (n - 1), 12, 24, 160));
            QCOMPARE(header->x() - grid->x(), grid->cellRect(n - 1).x());
            auto* number = header->findChild<QLabel*>(QStringLiteral("m_pSMOutNumber_%1").arg(n));
            QVERIFY(number != nullptr);
            QCOMPARE(number->text(), QString::number(n));
            QCOMPARE(number->geometry(), QRect(0, 144, 24, 16));
            // Both label families are unbound: they only show what the view gives them.
            TextLabelController* letter = m.view->outSpeakers()[n - 1];
            TextLabelController* name = m.view->outNames()[n - 1];
            QCOMPARE(letter->parentWidget(), header);
            QCOMPARE(name->parentWidget(), header);
            QCOMPARE(letter->geometry(), QRect(0, 0, 24, 33));
            QCOMPARE(name->geometry(), QRect(0, 34, 24, 109));
            QCOMPARE(name->orientation(), Qt::Vertical);
            for (TextLabelController* label : {letter, name}) {
                QCOMPARE(label->address(), -1);
                QCOMPARE(label->addressX(), n - 1);
                QCOMPARE(label->memAPI(), static_cast<IMemAPI*>(m.api.get()));
                QCOMPARE(m.api->registrationCount(label), 0);
            }
        }
        for (int i = 0; i < 32; ++i)
            QCOMPARE(m.view->inWidgets()[i]->geometry(), QRect(12, 173 + 17 * i, 426, 16));
    }

    void registrations()
    {
        // A window of its own: what building one registers, and its end removes.
        m.build();
        // 177, the four sets' 123 and 124, 32 x 32 crosspoints, 32 labels.
        QCOMPARE(m.api->registrationCount(m.view), 1065);
        for (SpeakerMatrixInWidget* row : m.view->inWidgets())
            QCOMPARE(m.api->registrationCount(row), 19);
        m.window.reset();
        QCOMPARE(m.api->registrationCount(), 0);

        // Building the view wrote nothing.
        FakeMemAPI api;
        defineSpeakerMatrixItems(api);
        {
            EditorWindow window(&api, nullptr);
        }
        QVERIFY(api.writes().empty());
        QVERIFY(api.stringWrites().empty());
    }

    // ---- speaker sets ------------------------------------------------------------------

    void speakerSets_data()
    {
        QTest::addColumn<Ints>("formats");    // SMD_SpProcFormat, sets A to D
        QTest::addColumn<Ints>("processes");  // SMD_SpProcProcess
        QTest::addColumn<Labels>("labels");
        QTest::addColumn<QStringList>("letters");
        QTest::addColumn<QStringList>("names");

        Columns ac = Columns().set("A", 2).set("C", 6).rest();
        QTest::newRow("A and C through the matrix, B and D not")
            << Ints{2, 4, 6, 3} << Ints{1, 0, 1, 0} << Labels{} << ac.letters << ac.names;
        Columns none = Columns().rest();
        QTest::newRow("no set through the matrix")
            << Ints{2, 4, 6, 3} << Ints{0, 0, 0, 0} << Labels{} << none.letters << none.names;
        Columns all = Columns().set("A", 8).set("B", 8).set("C", 8).set("D", 8);
        QTest::newRow("four sets fill the matrix") << Ints{8, 8, 8, 8} << Ints{1, 1, 1, 1} << Labels{}
                                                   << all.letters << all.names;
        Columns cut = Columns().set("A", 24).set("B", 8);
        QTest::newRow("a set cut at the last column")
            << Ints{24, 16, 4, 0} << Ints{1, 1, 1, 1} << Labels{} << cut.letters << cut.names;
        QTest::newRow("an empty set takes no column")
            << Ints{0, 3, 0, 0} << Ints{1, 1, 1, 1} << Labels{} << Columns().set("B", 3).rest().letters
            << Columns().set("B", 3).rest().names;
        Columns labelled = Columns().set("A", 2).rest();
        labelled.names[0] = QStringLiteral("Left Main");
        labelled.names[5] = QStringLiteral("Booth");
        labelled.names[31] = QStringLiteral("Last");
        QTest::newRow("user labels stand for the names")
            << Ints{2, 0, 0, 0} << Ints{1, 0, 0, 0} << Labels{{0, "Left Main"}, {5, "Booth"}, {31, "Last"}}
            << labelled.letters << labelled.names;
    }
    void speakerSets()
    {
        QFETCH(Ints, formats);
        QFETCH(Ints, processes);
        QFETCH(Labels, labels);
        QFETCH(QStringList, letters);
        QFETCH(QStringList, names);

        // Set while the view lives (through its observers) ...
        m.reuse();
        setSets(formats, processes);
        for (auto it = labels.begin(); it != labels.end(); ++it)
            QVERIFY(m.api->setString(SMD_SpProcMtrxOutLabel, it.key(), 0, it.value().toStdString()));
        QCOMPARE(m.letters(), letters);
        QCOMPARE(m.names(), names);
        QCOMPARE(visibleCount(m.view->outHeaders()), 32);
        // ... and found by a view built on them.
        m.putAside();
        m.build(EditorWindow::Administrator, [&](FakeMemAPI& api) {
            for (int s = 0; s < 4; ++s) {
                api.setValue(SMD_SpProcProcess, s, 0, processes[s]);
                api.setValue(SMD_SpProcFormat, s, 0, formats[s]);
            }
            for (auto it = labels.begin(); it != labels.end(); ++it)
                api.setString(SMD_SpProcMtrxOutLabel, it.key(), 0, it.value().toStdString());
        });
        QCOMPARE(m.letters(), letters);
        QCOMPARE(m.names(), names);
        // The names are shown, never written back.
        QVERIFY(m.api->stringWrites().empty());
    }

    void anOutputLabelTouchesOnlyItsColumn()
    {
        m.reuse();
        setSets({2, 0, 0, 0}, {1, 0, 0, 0});
        const QStringList before = m.names();
        QVERIFY(m.api->setString(SMD_SpProcMtrxOutLabel, 7, 0, "Booth L"));
        QStringList expected = before;
        expected[7] = QStringLiteral("Booth L");
        QCOMPARE(m.names(), expected);
        QCOMPARE(m.view->findChild<TextLabelController*>(QStringLiteral("m_SMOutName_8"))->string(),
                 QStringLiteral("Booth L"));
        // Emptied, the column takes its default name again.
        QVERIFY(m.api->setString(SMD_SpProcMtrxOutLabel, 7, 0, ""));
        QCOMPARE(m.names(), before);
        QCOMPARE(m.letters(), Columns().set("A", 2).rest().letters);

        // A column the matrix does not have is no column at all.
        for (int x : {-1, 32, 1000})
            m.view->updateValue(SMD_SpProcMtrxOutLabel, x, 0);
        QCOMPARE(m.names(), before);
    }

    // ---- routing and locks ---------------------------------------------------------------

    void clickRoutesUnlockedCrosspoints_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("input");
        QTest::addColumn<int>("output");
        QTest::addColumn<bool>("written");

        // Speaker set A (2 channels) and C (3) take outputs 1 to 5.
        const int admin = EditorWindow::Administrator;
        const int advanced = EditorWindow::AdvancedUser;
        QTest::newRow("Administrator, a set column") << admin << 1 << 3 << 0 << true;
        QTest::newRow("Administrator, the last column") << admin << 1 << 31 << 31 << true;
        QTest::newRow("Advanced User, a set column") << advanced << 1 << 3 << 4 << false;
        QTest::newRow("Advanced User, the first free column") << advanced << 1 << 3 << 5 << true;
        QTest::newRow("Advanced User, high rate, a set column") << advanced << 4 << 15 << 1 << false;
        QTest::newRow("Advanced User, high rate, the last column") << advanced << 4 << 15 << 15 << true;
    }
    void clickRoutesUnlockedCrosspoints()
    {
        QFETCH(int, user);
        QFETCH(int, rate);
        QFETCH(int, input);
        QFETCH(int, output);
        QFETCH(bool, written);

        m.reuse(user, [rate](FakeMemAPI& api) {
            api.setValue(SMD_DevFsInfo, 0, 0, rate);
            api.setValue(SMD_SpProcFormat, 0, 0, 2);
            api.setValue(SMD_SpProcProcess, 1, 0, 0);
            api.setValue(SMD_SpProcFormat, 2, 0, 3);
            api.setValue(SMD_SpProcProcess, 3, 0, 0);
        });
        QVERIFY(m.show());
        m.api->resetCounters();
        MatrixController* grid = m.view->matrix();
        QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, grid->cellRect(input * grid->columnCount() + output).center());
        std::vector<FakeMemAPI::Write> expected;
        if (written)
            expected.push_back({SMD_SpProcMtrxInPatch, input, output, 1});
        QCOMPARE(m.api->writes(), expected);
        QCOMPARE(m.letters().mid(0, 6), (QStringList{"A", "A", "C", "C", "C", ""}));
    }

    // ---- sample rate -----------------------------------------------------------------

    void rate_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::newRow("44.1 kHz") << 0 << 32;
        QTest::newRow("96 kHz") << 3 << 32;
        QTest::newRow("176.4 kHz") << 4 << 16;
        QTest::newRow("192 kHz") << 5 << 16;
    }
    void rate()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);

        m.reuse();
        // Input 20 takes Dante In 20, which the high rates do not offer.
        m.api->setValue(SMD_SpProcMtrxInInPatch, 19, 0, kFirstDante + 19);
        m.api->setValue(SMD_SpProcMtrxInInPatch, 0, 0, kFirstDante + 19);
        setSets({24, 0, 0, 0}, {1, 0, 0, 0});
        m.api->setValue(SMD_DevFsInfo, 0, 0, rate);

        QCOMPARE(m.view->sampleRate(), rate);
        QCOMPARE(visibleCount(rows()), channels);
        QCOMPARE(visibleCount(m.view->outHeaders()), channels);
        QCOMPARE(visibleCount(letterLabels()), channels);
        for (int i = 0; i < channels; ++i)
            QVERIFY(!m.view->inWidgets()[i]->isHidden());
        MatrixController* grid = m.view->matrix();
        QCOMPARE(grid->size(), QSize(25 * channels - 1, 17 * channels - 1));
        QCOMPARE(grid->rows(), channels);
        QCOMPARE(grid->columnCount(), channels);
        // The visible rows name their sources at the new rate.
        const QString dante20 = channels == 32 ? QStringLiteral("Dante In 20") : QStringLiteral("---");
        QCOMPARE(m.view->inWidgets()[0]->sourceButton()->text(), dante20);

        // A set that grows while the rate is high shows no header beyond the grid.
        m.api->setValue(SMD_SpProcFormat, 0, 0, 28);
        QCOMPARE(visibleCount(m.view->outHeaders()), channels);
        QCOMPARE(m.letters(), Columns().set("A", 28).rest().letters);

        // The same rate again changes nothing: not even the captions are read.
        m.api->resetCounters();
        m.view->updateMatrixSize();
        QCOMPARE(m.api->calls("getString"), 0);

        // Back below index 4: everything shows again, letters and names as the sets say.
        m.api->setValue(SMD_DevFsInfo, 0, 0, 1);
        QCOMPARE(visibleCount(rows()), 32);
        QCOMPARE(visibleCount(m.view->outHeaders()), 32);
        QCOMPARE(visibleCount(letterLabels()), 32);
        QCOMPARE(grid->size(), QSize(799, 543));
        QCOMPARE(m.letters(), Columns().set("A", 28).rest().letters);
        QCOMPARE(m.names(), Columns().set("A", 28).rest().names);
        QCOMPARE(m.view->inWidgets()[19]->sourceButton()->text(), QStringLiteral("Dante In 20"));
    }

    // ---- threads -----------------------------------------------------------------------

    void workerThreadChanges()
    {
        m.reuse();
        MetaCallCounter toGrid;
        MetaCallCounter toView;
        m.view->matrix()->installEventFilter(&toGrid);
        m.view->installEventFilter(&toView);
        // Four inputs' crosspoints as the processor reports them: each change
        // tells the view 1,024 times.
        std::thread link([this] {
            for (int x = 0; x < 4; ++x)
                for (int y = 0; y < 32; ++y)
                    m.api->deviceWrite(SMD_SpProcMtrxInPatch, x, y, 1);
        });
        link.join();
        QCoreApplication::processEvents();
        // One repaint for all of them, and nothing queued to the view itself.
        QCOMPARE(toGrid.count, 1);
        QCOMPARE(toView.count, 0);
        QCOMPARE(m.view->matrix()->cellValue(3 * 32 + 31), 1);

        // Other items hop to the GUI thread and apply there.
        std::thread again([this] {
            m.api->deviceWrite(SMD_SpProcFormat, 1, 0, 3);
            m.api->deviceWrite(SMD_SpProcProcess, 0, 0, 0);
            m.api->setString(SMD_SpProcMtrxOutLabel, 4, 0, "Booth");
        });
        again.join();
        QCOMPARE(m.names().at(4), QStringLiteral("SPK Matrix Out 05"));  // nothing changed on the worker
        QTRY_COMPARE_WITH_TIMEOUT(m.letters(), Columns().set("B", 3).rest().letters, kTestWait);
        QTRY_COMPARE_WITH_TIMEOUT(m.names().at(4), QStringLiteral("Booth"), kTestWait);
        // The worker read nothing: every read ran on the GUI thread.
        QCOMPARE(m.api->offThreadReads(), 0);
    }
};

QTEST_MAIN(TestSpeakerMatrixView)
#include "tst_SpeakerMatrixView.moc"
