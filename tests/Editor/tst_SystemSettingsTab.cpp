// The System page in a real window over the real parameter API: the form holds
// its 525 widgets where the page's look puts them, bound to the elements their
// names say, and its retranslation step sets its texts and bindings in order;
// a studio speaker column follows its output format and the channel rows and
// Dante ports follow the sample rate, also when the change comes from a worker
// thread; the grid, the metering choice, the IIR box and the locks write their
// items, and the port labels show theirs, with the whole text as tool tip only
// when it is cut. A page built alone over the counting fake shows what its
// constructor applies and what its destructor removes, and misses no change a
// worker thread makes while it registers.
#include <QAbstractButton>
#include <QLabel>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <typeinfo>
#include <vector>

#include "AttachedProcessor.h"
#include "Controls/PlainToolTip.h"
#include "Controls/ButtonGroupController.h"
#include "Controls/ColorPushButtonController.h"
#include "Controls/TextLabelController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "FakeMemAPI.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/ProjectSerializer.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/RDQ4Stream.h"
#include "Settings/SystemSettingsTab.h"
#include "SettingsPageSupport.h"
#include "TestWaits.h"

namespace {

QString cell(int row, int column, const char* part)
{
    return QStringLiteral("m_pStudioListenSpeakerAutoMuteChannel%1Sls%2%3").arg(row).arg(column).arg(
        QLatin1String(part));
}

QString header(int column)
{
    return QStringLiteral("m_pStudioListenSpeakerAutoMuteSls%1Label").arg(column);
}

const char* const kContainers[3] = {"m_pStudioListenSpeakerAutoMuteChannel5To8", "m_pDanteOut17To32",
                                    "m_pDanteOut33To64"};

// Collects what passes through the translation function while installed,
// and translates nothing.
class RecordingTranslator : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        contexts.insert(QString::fromLatin1(context));
        texts << QString::fromUtf8(sourceText);
        return QString();
    }
    mutable std::set<QString> contexts;
    mutable QStringList texts;
};

QStringList times(int n, const QString& text)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << text;
    return list;
}

QStringList numbers(int first, int last)
{
    QStringList list;
    for (int n = first; n <= last; ++n)
        list << QString::number(n);
    return list;
}

QString uid(const char* name)
{
    return QStringLiteral("SMD_ITEM_UID_") + QLatin1String(name);
}

// Every text and item UID of the form, in the order its retranslation sets them.
QStringList expectedTranslations()
{
    QStringList list{QStringLiteral("Studio Speaker Mute")};
    for (int s = 1; s <= 8; ++s)
        list << QStringLiteral("STU %1").arg(s);
    for (int c = 1; c <= 8; ++c)
        list << QStringLiteral("CH %1").arg(c) << times(8, uid("ComProcSlsAutoCutConf"));
    list << QStringLiteral("Monitor Matrix Out Metering") << uid("MonProcMtrxOutMeterPosition")
         << QStringLiteral("Pre Trim") << QStringLiteral("Post Trim")
         << QStringLiteral("Use IIR filter for main monitor while talkback is on") << uid("ComProcTbSpfLink");
    const QString danteLabel = uid("OutPatchDanteDescript");
    const QString danteLock = uid("OutPatchDanteLock");
    list << QStringLiteral("Output Patch Lock") << QStringLiteral("Dante Out") << QStringLiteral("Label")
         << numbers(1, 32) << times(16, danteLabel) << times(16, danteLock) << times(16, danteLabel)
         << times(16, danteLock);
    list << QStringLiteral("Label") << numbers(33, 64) << times(32, danteLabel) << times(32, danteLock);
    list << QStringLiteral("AES / EBU Out") << QStringLiteral("Label") << numbers(1, 16)
         << times(16, uid("OutPatchAesDescript")) << times(16, uid("OutPatchAesLock"));
    list << QStringLiteral("Analog Out") << QStringLiteral("Label") << numbers(1, 8)
         << times(8, uid("OutPatchAnalogDescript")) << times(8, uid("OutPatchAnalogLock"));
    return list;
}

// The items of the page and its controllers, as the fake holds them.
void defineItems(FakeMemAPI& api)
{
    using It = FakeMemAPI::Item;
    api.defineItem(SMD_MonMtrxSlsOutFormat, It{"SMD_ITEM_UID_MonMtrxSlsOutFormat", 0, 2, 0, 1, 8});
    api.defineItem(SMD_MonProcMtrxOutMeterPosition, It{"SMD_ITEM_UID_MonProcMtrxOutMeterPosition", 0, 1, 0, 1, 1});
    api.defineItem(SMD_ComProcTbSpfLink, It{"SMD_ITEM_UID_ComProcTbSpfLink", 0, 1, 0, 1, 1});
    api.defineItem(SMD_ComProcSlsAutoCutConf, It{"SMD_ITEM_UID_ComProcSlsAutoCutConf", 0, 1, 0, 8, 8});
    api.defineItem(SMD_OutPatchAnalogLock, It{"SMD_ITEM_UID_OutPatchAnalogLock", 0, 1, 0, 1, 8});
    api.defineItem(SMD_OutPatchAnalogDescript, It{"SMD_ITEM_UID_OutPatchAnalogDescript", 0, 0, 0, 17, 8, true});
    api.defineItem(SMD_OutPatchAesLock, It{"SMD_ITEM_UID_OutPatchAesLock", 0, 1, 0, 1, 16});
    api.defineItem(SMD_OutPatchAesDescript, It{"SMD_ITEM_UID_OutPatchAesDescript", 0, 0, 0, 17, 16, true});
    api.defineItem(SMD_OutPatchDanteLock, It{"SMD_ITEM_UID_OutPatchDanteLock", 0, 1, 0, 1, 64});
    api.defineItem(SMD_OutPatchDanteDescript, It{"SMD_ITEM_UID_OutPatchDanteDescript", 0, 0, 0, 17, 64, true});
    api.defineItem(SMD_DevFsInfo, It{"SMD_ITEM_UID_DevFsInfo", 0, 5, 1, 1, 1});
}

// A device worker thread writes one element just before or just after the
// page registers for it, while the page is still being built.
class RacingMemAPI : public FakeMemAPI {
public:
    int item = -1;
    int x = 0;
    int value = 0;
    bool beforeRegistration = false;
    bool written = false;

    bool addObserver(IMemAPIValueObserver* observer, int address, int addressX, int addressY) override
    {
        const bool race = !written && address == item && addressX == x;
        if (race && beforeRegistration)
            write();
        const bool added = FakeMemAPI::addObserver(observer, address, addressX, addressY);
        if (race && !beforeRegistration)
            write();
        return added;
    }

private:
    void write()
    {
        written = true;
        std::thread([this] { deviceWrite(item, x, 0, value); }).join();
    }
};

} // namespace

class TestSystemSettingsTab : public SharedScenePageTest<SystemSettingsTab> {
    Q_OBJECT

private:
    // Settings > Scene > System, on the window of an earlier test where there
    // is one, with the memory as a new window finds it.
    void openPage()
    {
        if (reopenPage(QStringLiteral("m_pSystemButton")))
            return;
        dropWindow();
        buildWindow();
        openSceneSettingsPage(*m_window, QStringLiteral("m_pSystemButton"), m_page);
    }
    template <class T = QWidget>
    T* child(const QString& name) const
    {
        return widget<T>(name);
    }
    // Writes through the real API and tells whether the memory then holds it.
    bool set(int item, int x, int y, int value)
    {
        return m_api->setValue(item, x, y, value) && m_api->getValue(item, x, y) == value;
    }
    bool setText(int item, int x, const std::string& text)
    {
        return m_api->setString(item, x, 0, text) && m_api->getString(item, x, 0) == text;
    }
    QRect onPage(QWidget* widget) const { return QRect(widget->mapTo(m_page, QPoint(0, 0)), widget->size()); }

    // Column j (0 to 7) as the page shows it: header and bases enabled and
    // buttons shown exactly when `on`.
    static bool columnIs(QWidget* page, int j, bool on)
    {
        if (page->findChild<QWidget*>(header(j + 1))->isEnabled() != on)
            return false;
        for (int row = 1; row <= 8; ++row) {
            if (page->findChild<QWidget*>(cell(row, j + 1, "Base"))->isEnabled() != on
                || page->findChild<QWidget*>(cell(row, j + 1, "Button"))->isHidden() == on)
                return false;
        }
        return true;
    }
    // The three rate-dependent containers, shown or not.
    static QList<bool> containersShown(QWidget* page)
    {
        QList<bool> shown;
        for (const char* name : kContainers)
            shown << !page->findChild<QWidget*>(QLatin1String(name))->isHidden();
        return shown;
    }

private slots:
    void initTestCase() { QuietWindowMessages::install(); }
    void cleanupTestCase()
    {
        dropWindow();
        QuietWindowMessages::restore();
    }
    void cleanup()
    {
        // A failed test may leave a value or a hidden container behind.
        if (QTest::currentTestFailed())
            dropWindow();
    }

    // ---- the form ------------------------------------------------------------------------------

    void formHoldsItsWidgets()
    {
        openPage();
        QCOMPARE(m_page->objectName(), QStringLiteral("SystemSettingsTab"));
        QCOMPARE(m_page->geometry(), QRect(0, 29, 1360, 663));
        QCOMPARE(m_page->palette().color(QPalette::Window), QColor(135, 136, 136));
        const QList<QWidget*> form = m_page->findChildren<QWidget*>();
        std::set<QString> names;
        std::map<QString, int> classes;
        for (QWidget* widget : form) {
            QVERIFY2(widget->objectName().startsWith(QLatin1String("m_p")), qPrintable(widget->objectName()));
            names.insert(widget->objectName());
            ++classes[QLatin1String(widget->metaObject()->className())];
        }
        QCOMPARE(form.size(), 525);
        QCOMPARE(int(names.size()), 525);
        const std::map<QString, int> mix{{"QWidget", 162},
                                         {"QLabel", 119},
                                         {"ColorPushButtonController", 155},
                                         {"TextLabelController", 88},
                                         {"ButtonGroupController", 1}};
        QCOMPARE(classes, mix);

        // The longest caption fits its cell in the window's 9-point font, with
        // a pixel to spare (168 of 169 as measured here).
        auto* caption = child<QLabel>(QStringLiteral("m_pMeterPositionLabel"));
        const int room = caption->contentsRect().width() - 2 * caption->margin();
        const int used = caption->fontMetrics().horizontalAdvance(caption->text());
        QVERIFY2(used <= room, qPrintable(QStringLiteral("%1 of %2 pixels").arg(used).arg(room)));
    }

    // The translation function sees every text and item UID of the form, in
    // the order the page sets them, and nothing else.
    void retranslationStep()
    {
        RecordingTranslator translator;
        QVERIFY(QCoreApplication::installTranslator(&translator));
        // Installing asks for the layout direction; only the page's calls count.
        translator.texts.clear();
        translator.contexts.clear();
        FakeMemAPI api;
        defineItems(api);
        std::unique_ptr<SystemSettingsTab> page(new SystemSettingsTab(nullptr, nullptr, &api));
        QCoreApplication::removeTranslator(&translator);

        const QStringList expected = expectedTranslations();
        QCOMPARE(expected.size(), 359);
        for (int i = 0; i < std::min(expected.size(), translator.texts.size()); ++i)
            QVERIFY2(translator.texts.at(i) == expected.at(i),
                     qPrintable(QStringLiteral("%1: %2").arg(i + 1).arg(translator.texts.at(i))));
        QCOMPARE(translator.texts.size(), expected.size());
        QCOMPARE(translator.contexts, std::set<QString>{QStringLiteral("SystemSettingsTab")});
        // The lock column titles carry the padlock and no text.
        for (const char* name : {"m_pDanteOutLeftLockLabel", "m_pDanteOutRightLockLabel", "m_pAESEBUOutLockLabel",
                                 "m_pAnalogOutLockLabel"}) {
            auto* lock = page->findChild<QLabel*>(QLatin1String(name));
            QCOMPARE(lock->text(), QString());
            QCOMPARE(lock->pixmap(Qt::ReturnByValue).size(), QSize(11, 12));
        }
        QCOMPARE(page->findChild<QAbstractButton*>(QStringLiteral("m_pMeterPositionPreChAttButton"))->text(),
                 QStringLiteral("Pre Trim"));
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("m_pAESEBUOutLabel"))->text(),
                 QStringLiteral("AES / EBU Out"));
    }

    // Over the window's API every controller but the two meter choices is
    // bound to one of the page's nine items.
    void everyBindingResolves()
    {
        openPage();
        std::map<int, int> bound;
        int unbound = 0;
        for (QWidget* widget : m_page->findChildren<QWidget*>()) {
            auto* controller = dynamic_cast<AbstractController*>(widget);
            if (controller == nullptr)
                continue;
            if (controller->addressName().isEmpty()) {
                QVERIFY2(widget->objectName().startsWith(QLatin1String("m_pMeterPositionP")),
                         qPrintable(widget->objectName()));
                ++unbound;
                continue;
            }
            QVERIFY2(controller->isBound(), qPrintable(widget->objectName()));
            QCOMPARE(QString::fromStdString(m_api->getAddressName(controller->address())),
                     controller->addressName());
            ++bound[controller->address()];
        }
        QCOMPARE(unbound, 2);
        const std::map<int, int> expected{{SMD_MonProcMtrxOutMeterPosition, 1}, {SMD_ComProcTbSpfLink, 1},
                                          {SMD_ComProcSlsAutoCutConf, 64},      {SMD_OutPatchAnalogLock, 8},
                                          {SMD_OutPatchAnalogDescript, 8},      {SMD_OutPatchAesLock, 16},
                                          {SMD_OutPatchAesDescript, 16},        {SMD_OutPatchDanteLock, 64},
                                          {SMD_OutPatchDanteDescript, 64}};
        QCOMPARE(bound, expected);
    }

    // Where the first and last widgets of each run lie on the page, and which
    // element each controller among them binds (item -1: none).
    void placesAndElements_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QRect>("rect");
        const int grid = SMD_ComProcSlsAutoCutConf;
        QTest::newRow("CH 1 STU 1") << cell(1, 1, "Button") << grid << 0 << 0 << QRect(50, 82, 25, 23);
        QTest::newRow("CH 1 STU 8") << cell(1, 8, "Button") << grid << 7 << 0 << QRect(344, 82, 25, 23);
        QTest::newRow("CH 3 STU 5") << cell(3, 5, "Button") << grid << 4 << 2 << QRect(218, 150, 25, 23);
        QTest::newRow("CH 4 STU 8 base") << cell(4, 8, "Base") << -1 << 0 << 0 << QRect(336, 179, 41, 33);
        QTest::newRow("CH 5 STU 1 base") << cell(5, 1, "Base") << -1 << 0 << 0 << QRect(42, 211, 41, 33);
        QTest::newRow("CH 8 STU 8") << cell(8, 8, "Button") << grid << 7 << 7 << QRect(344, 318, 25, 23);
        QTest::newRow("STU 8") << header(8) << -1 << 0 << 0 << QRect(336, 59, 41, 17);
        QTest::newRow("CH 5") << "m_pStudioListenSpeakerAutoMuteChannel5Label" << -1 << 0 << 0
                              << QRect(12, 211, 29, 33);
        QTest::newRow("meter group") << "m_pMeterPositionGroup" << int(SMD_MonProcMtrxOutMeterPosition) << 0 << 0
                                     << QRect(189, 446, 157, 21);
        QTest::newRow("Post Trim") << "m_pMeterPositionPostChAttButton" << -1 << 0 << 0 << QRect(268, 446, 78, 21);
        QTest::newRow("IIR box") << "m_pIIRFilterChangeButton" << int(SMD_ComProcTbSpfLink) << 0 << 0
                                 << QRect(328, 520, 13, 12);

        const int danteLabel = SMD_OutPatchDanteDescript;
        const int danteLock = SMD_OutPatchDanteLock;
        QTest::newRow("Dante 1 number") << "m_pDanteOut1Number" << -1 << 0 << 0 << QRect(402, 110, 19, 16);
        QTest::newRow("Dante 1 label") << "m_pDanteOut1Label" << danteLabel << 0 << 0 << QRect(422, 110, 128, 16);
        QTest::newRow("Dante 1 lock") << "m_pDanteOut1LockButton" << danteLock << 0 << 0 << QRect(554, 112, 13, 12);
        QTest::newRow("Dante 16 lock") << "m_pDanteOut16LockButton" << danteLock << 15 << 0
                                       << QRect(554, 367, 13, 12);
        QTest::newRow("Dante 17 number") << "m_pDanteOut17Number" << -1 << 0 << 0 << QRect(402, 382, 19, 16);
        QTest::newRow("Dante 17 lock") << "m_pDanteOut17LockButton" << danteLock << 16 << 0
                                       << QRect(554, 384, 13, 12);
        QTest::newRow("Dante 32 label") << "m_pDanteOut32Label" << danteLabel << 31 << 0
                                        << QRect(422, 637, 128, 16);
        QTest::newRow("Dante 32 lock") << "m_pDanteOut32LockButton" << danteLock << 31 << 0
                                       << QRect(554, 639, 13, 12);
        QTest::newRow("Dante right Label title") << "m_pDanteOutRightLabelLabel" << -1 << 0 << 0
                                                 << QRect(600, 93, 128, 16);
        QTest::newRow("Dante right lock title") << "m_pDanteOutRightLockLabel" << -1 << 0 << 0
                                                << QRect(733, 95, 11, 12);
        QTest::newRow("Dante 33 number") << "m_pDanteOut33Number" << -1 << 0 << 0 << QRect(580, 110, 19, 16);
        QTest::newRow("Dante 33 label") << "m_pDanteOut33Label" << danteLabel << 32 << 0
                                        << QRect(600, 110, 128, 16);
        QTest::newRow("Dante 33 lock") << "m_pDanteOut33LockButton" << danteLock << 32 << 0
                                       << QRect(732, 112, 13, 12);
        QTest::newRow("Dante 64 lock") << "m_pDanteOut64LockButton" << danteLock << 63 << 0
                                       << QRect(732, 639, 13, 12);
        QTest::newRow("Dante 17-32 bar") << "m_pDanteOut17To32VerticalBar" << -1 << 0 << 0
                                         << QRect(397, 381, 4, 272);

        QTest::newRow("AES 1 label") << "m_pAESEBUOut1Label" << int(SMD_OutPatchAesDescript) << 0 << 0
                                     << QRect(793, 110, 128, 16);
        QTest::newRow("AES 1 lock") << "m_pAESEBUOut1LockButton" << int(SMD_OutPatchAesLock) << 0 << 0
                                    << QRect(925, 112, 13, 12);
        QTest::newRow("AES 16 label") << "m_pAESEBUOut16Label" << int(SMD_OutPatchAesDescript) << 15 << 0
                                      << QRect(793, 365, 128, 16);
        QTest::newRow("AES 16 lock") << "m_pAESEBUOut16LockButton" << int(SMD_OutPatchAesLock) << 15 << 0
                                     << QRect(925, 367, 13, 12);
        QTest::newRow("Analog title") << "m_pAnalogOutLabel" << -1 << 0 << 0 << QRect(781, 467, 81, 16);
        QTest::newRow("Analog lock title") << "m_pAnalogOutLockLabel" << -1 << 0 << 0 << QRect(926, 503, 11, 12);
        QTest::newRow("Analog 1 lock") << "m_pAnalogOut1LockButton" << int(SMD_OutPatchAnalogLock) << 0 << 0
                                       << QRect(925, 520, 13, 12);
        QTest::newRow("Analog 8 label") << "m_pAnalogOut8Label" << int(SMD_OutPatchAnalogDescript) << 7 << 0
                                        << QRect(793, 637, 128, 16);
        QTest::newRow("Analog 8 lock") << "m_pAnalogOut8LockButton" << int(SMD_OutPatchAnalogLock) << 7 << 0
                                       << QRect(925, 639, 13, 12);
    }
    void placesAndElements()
    {
        QFETCH(QString, name);
        QFETCH(int, item);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QRect, rect);
        openPage();
        QWidget* widget = child(name);
        QVERIFY(widget != nullptr);
        QCOMPARE(onPage(widget), rect);
        auto* controller = dynamic_cast<AbstractController*>(widget);
        QCOMPARE(controller != nullptr && controller->isBound(), item >= 0);
        if (item < 0)
            return;
        QCOMPARE(controller->address(), item);
        QCOMPARE(controller->addressX(), x);
        QCOMPARE(controller->addressY(), y);
    }

    // ---- items 11 and 177 ----------------------------------------------------------------------

    // A column is live exactly while its output format is above 0; hidden
    // buttons keep their values, and no other column or row title changes.
    void studioSpeakerColumn_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("format");
        for (int column : {0, 2, 7})
            for (int format : {0, 1, 2})
                QTest::addRow("STU %d at %d", column + 1, format) << column << format;
    }
    void studioSpeakerColumn()
    {
        QFETCH(int, column);
        QFETCH(int, format);
        openPage();
        const int neighbour = (column + 1) % 8;
        const bool neighbourOn = m_api->getValue(SMD_MonMtrxSlsOutFormat, neighbour, 0) > 0;
        QVERIFY(columnIs(m_page, neighbour, neighbourOn));
        // From the other side of 0 first, so the write changes the column.
        QVERIFY(set(SMD_MonMtrxSlsOutFormat, column, 0, format == 0 ? 1 : 0));
        QVERIFY(columnIs(m_page, column, format == 0));
        QVERIFY(set(SMD_MonMtrxSlsOutFormat, column, 0, format));
        QVERIFY(columnIs(m_page, column, format > 0));
        QVERIFY(columnIs(m_page, neighbour, neighbourOn));
        for (int row = 1; row <= 8; ++row)
            QVERIFY(child(QStringLiteral("m_pStudioListenSpeakerAutoMuteChannel%1Label").arg(row))->isEnabled());

        // Values given now, hidden or not, stay in item 67 (the memory itself
        // clears a column's values when its format becomes 0, not the page).
        QVERIFY(set(SMD_ComProcSlsAutoCutConf, column, 0, 1));
        QVERIFY(set(SMD_ComProcSlsAutoCutConf, column, 6, 1));
        QVERIFY(columnIs(m_page, column, format > 0));
        QVERIFY(set(SMD_MonMtrxSlsOutFormat, column, 0, format == 2 ? 1 : 2));
        QVERIFY(columnIs(m_page, column, true));
        QCOMPARE(m_api->getValue(SMD_ComProcSlsAutoCutConf, column, 0), 1);
        QCOMPARE(m_api->getValue(SMD_ComProcSlsAutoCutConf, column, 6), 1);
        QCOMPARE(m_api->getValue(SMD_ComProcSlsAutoCutConf, column, 3), 0);
        QVERIFY(child<QAbstractButton>(cell(1, column + 1, "Button"))->isChecked());
        QVERIFY(child<QAbstractButton>(cell(7, column + 1, "Button"))->isChecked());
        QVERIFY(!child<QAbstractButton>(cell(4, column + 1, "Button"))->isChecked());
    }

    void sampleRate_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<QList<bool>>("shown"); // rows 5-8, Dante 17-32, Dante 33-64
        QTest::newRow("44.1 kHz") << 0 << QList<bool>{true, true, true};
        QTest::newRow("48 kHz") << 1 << QList<bool>{true, true, true};
        QTest::newRow("88.2 kHz") << 2 << QList<bool>{true, true, false};
        QTest::newRow("96 kHz") << 3 << QList<bool>{true, true, false};
        QTest::newRow("176.4 kHz") << 4 << QList<bool>{false, false, false};
        QTest::newRow("192 kHz") << 5 << QList<bool>{false, false, false};
    }
    void sampleRate()
    {
        QFETCH(int, rate);
        QFETCH(QList<bool>, shown);
        openPage();
        QVERIFY(set(SMD_DevFsInfo, 0, 0, rate == 5 ? 0 : 5));
        QVERIFY(set(SMD_DevFsInfo, 0, 0, rate));
        QCOMPARE(containersShown(m_page), shown);
        // What never depends on the rate.
        for (const char* name : {"m_pDanteOut16LockButton", "m_pAESEBUOut16Label", "m_pAnalogOut8LockButton",
                                 "m_pStudioListenSpeakerAutoMuteChannel4Label"})
            QVERIFY2(child(QLatin1String(name))->isVisible(), name);
        QVERIFY(set(SMD_DevFsInfo, 0, 0, 1));
        QCOMPARE(containersShown(m_page), (QList<bool>{true, true, true}));
    }

    // Controllers in a hidden container stay bound: shown again, they show
    // what changed meanwhile.
    void hiddenRowsStayCurrent()
    {
        openPage();
        QVERIFY(set(SMD_MonMtrxSlsOutFormat, 1, 0, 1));
        QVERIFY(set(SMD_DevFsInfo, 0, 0, 5));
        QCOMPARE(containersShown(m_page), (QList<bool>{false, false, false}));
        QVERIFY(set(SMD_ComProcSlsAutoCutConf, 1, 6, 1));
        QVERIFY(set(SMD_OutPatchDanteLock, 20, 0, 1));
        QVERIFY(set(SMD_OutPatchDanteLock, 47, 0, 1));
        QVERIFY(setText(SMD_OutPatchDanteDescript, 47, "Booth"));
        QVERIFY(set(SMD_DevFsInfo, 0, 0, 0));
        QCOMPARE(containersShown(m_page), (QList<bool>{true, true, true}));
        QVERIFY(child<QAbstractButton>(cell(7, 2, "Button"))->isChecked());
        QVERIFY(child<QAbstractButton>(QStringLiteral("m_pDanteOut21LockButton"))->isChecked());
        QVERIFY(child<QAbstractButton>(QStringLiteral("m_pDanteOut48LockButton"))->isChecked());
        QCOMPARE(child<TextLabelController>(QStringLiteral("m_pDanteOut48Label"))->shownText(),
                 QStringLiteral("Booth"));
    }

    // The processor's changes arrive on the link's task: the current scene of
    // a synchronisation (item 11) and a notified sample rate (item 177). The
    // page changes nothing there, and shows the values current when the GUI
    // thread runs the queued refresh.
    void workerThreadChangesWaitForTheGuiThread()
    {
        openPage();
        const int column = 2;
        const bool wasOn = m_api->getValue(SMD_MonMtrxSlsOutFormat, column, 0) > 0;
        RDQ4Stream scene;
        QVERIFY(ProjectSerializer(*m_api).writeSyncScene(0, scene));
        const std::vector<uint8_t> bytes(scene.contentData(), scene.contentData() + scene.size());
        // The editor then moves away from what the processor holds.
        QVERIFY(set(SMD_MonMtrxSlsOutFormat, column, 0, wasOn ? 0 : 1));
        QVERIFY(set(SMD_DevFsInfo, 0, 0, 4));
        QVERIFY(columnIs(m_page, column, !wasOn));
        QCOMPARE(containersShown(m_page), (QList<bool>{false, false, false}));

        AttachedProcessor processor(*m_api);
        bool loaded = false;
        std::thread worker([&] {
            RDQ4Stream in;
            in.setContent(bytes.data(), uint32_t(bytes.size()));
            loaded = ProjectSerializer(*m_api).readSyncScene(0, in);
            processor.model.receiveLine("NOTIFY set RDQ4:Current/Dev/Fs 0 0 2");
        });
        worker.join();
        QVERIFY(loaded);
        QCOMPARE(m_api->getValue(SMD_MonMtrxSlsOutFormat, column, 0) > 0, wasOn);
        QCOMPARE(m_api->getValue(SMD_DevFsInfo, 0, 0), 2);
        QVERIFY(columnIs(m_page, column, !wasOn));
        QCOMPARE(containersShown(m_page), (QList<bool>{false, false, false}));

        QTRY_VERIFY_WITH_TIMEOUT(columnIs(m_page, column, wasOn), kTestWait);
        QTRY_COMPARE_WITH_TIMEOUT(containersShown(m_page), (QList<bool>{true, true, false}), kTestWait);
    }

    // ---- the bound controls --------------------------------------------------------------------

    void checkBoxesWriteTheirElement_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("CH 3 STU 5") << cell(3, 5, "Button") << int(SMD_ComProcSlsAutoCutConf) << 4 << 2;
        QTest::newRow("CH 8 STU 1") << cell(8, 1, "Button") << int(SMD_ComProcSlsAutoCutConf) << 0 << 7;
        QTest::newRow("IIR filter link") << "m_pIIRFilterChangeButton" << int(SMD_ComProcTbSpfLink) << 0 << 0;
        QTest::newRow("Dante 6 lock") << "m_pDanteOut6LockButton" << int(SMD_OutPatchDanteLock) << 5 << 0;
        QTest::newRow("Dante 17 lock") << "m_pDanteOut17LockButton" << int(SMD_OutPatchDanteLock) << 16 << 0;
        QTest::newRow("Dante 40 lock") << "m_pDanteOut40LockButton" << int(SMD_OutPatchDanteLock) << 39 << 0;
        QTest::newRow("AES/EBU 5 lock") << "m_pAESEBUOut5LockButton" << int(SMD_OutPatchAesLock) << 4 << 0;
        QTest::newRow("Analog 1 lock") << "m_pAnalogOut1LockButton" << int(SMD_OutPatchAnalogLock) << 0 << 0;
    }
    // Clicks check and uncheck the box and write 1 and 0 to its element
    // alone; a value set elsewhere checks it without a write back.
    void checkBoxesWriteTheirElement()
    {
        QFETCH(QString, name);
        QFETCH(int, item);
        QFETCH(int, x);
        QFETCH(int, y);
        openPage();
        if (item == SMD_ComProcSlsAutoCutConf)
            QVERIFY(set(SMD_MonMtrxSlsOutFormat, x, 0, 1));
        auto* box = child<QAbstractButton>(name);
        QVERIFY(box->isVisible());
        QCOMPARE(box->focusPolicy(), Qt::NoFocus);
        const int neighbourX = item == SMD_ComProcSlsAutoCutConf ? x : x + 1;
        const int neighbourY = item == SMD_ComProcSlsAutoCutConf ? (y + 1) % 8 : y;
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(box->isChecked());
        QCOMPARE(m_api->getValue(item, x, y), 1);
        QCOMPARE(m_api->getValue(item, neighbourX, neighbourY), 0);
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!box->isChecked());
        QCOMPARE(m_api->getValue(item, x, y), 0);

        QVERIFY(set(item, x, y, 1));
        QVERIFY(box->isChecked());
        QVERIFY(set(item, x, y, 0));
        QVERIFY(!box->isChecked());
        QCOMPARE(m_api->getValue(item, x, y), 0);
    }

    // The metering choice knows its two buttons once the event loop has run;
    // then item 51 checks one and a click writes its index.
    void meteringPoint()
    {
        openPage();
        auto* group = child<ButtonGroupController>(QStringLiteral("m_pMeterPositionGroup"));
        QTRY_COMPARE_WITH_TIMEOUT(group->buttonCount(), 2, kTestWait);
        QCOMPARE(group->pendingChildren(), 0);
        auto* pre = child<QAbstractButton>(QStringLiteral("m_pMeterPositionPreChAttButton"));
        auto* post = child<QAbstractButton>(QStringLiteral("m_pMeterPositionPostChAttButton"));
        QCOMPARE(group->buttons(), (QList<QAbstractButton*>{pre, post}));
        QCOMPARE(m_api->getValue(SMD_MonProcMtrxOutMeterPosition, 0, 0), 0);
        QVERIFY(pre->isChecked());

        QVERIFY(set(SMD_MonProcMtrxOutMeterPosition, 0, 0, 1));
        QVERIFY(post->isChecked());
        QVERIFY(!pre->isChecked());
        QTest::mouseClick(pre, Qt::LeftButton);
        QVERIFY(pre->isChecked());
        QVERIFY(!post->isChecked());
        QCOMPARE(m_api->getValue(SMD_MonProcMtrxOutMeterPosition, 0, 0), 0);
        // The checked choice stays checked.
        QTest::mouseClick(pre, Qt::LeftButton);
        QVERIFY(pre->isChecked());
        QCOMPARE(m_api->getValue(SMD_MonProcMtrxOutMeterPosition, 0, 0), 0);
        QTest::mouseClick(post, Qt::LeftButton);
        QCOMPARE(m_api->getValue(SMD_MonProcMtrxOutMeterPosition, 0, 0), 1);
    }

    void portLabels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("x");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cut");
        const QString wide = QStringLiteral("WWWWWWWWWWWWWWWWW");
        QTest::newRow("Dante 48, short") << "m_pDanteOut48Label" << int(SMD_OutPatchDanteDescript) << 47
                                         << "Vox 1" << false;
        QTest::newRow("Dante 48, 17 wide letters") << "m_pDanteOut48Label" << int(SMD_OutPatchDanteDescript) << 47
                                                   << wide << true;
        QTest::newRow("Dante 1, 17 narrow letters") << "m_pDanteOut1Label" << int(SMD_OutPatchDanteDescript) << 0
                                                    << "iiiiiiiiiiiiiiiii" << false;
        QTest::newRow("AES/EBU 1, markup as text") << "m_pAESEBUOut1Label" << int(SMD_OutPatchAesDescript) << 0
                                                   << "<b>Mix</b> & Co" << false;
        QTest::newRow("AES/EBU 16, wide") << "m_pAESEBUOut16Label" << int(SMD_OutPatchAesDescript) << 15 << wide
                                          << true;
        QTest::newRow("Analog 3, empty") << "m_pAnalogOut3Label" << int(SMD_OutPatchAnalogDescript) << 2 << ""
                                         << false;
    }
    // A label shows its element's text; when the text is wider than its 120
    // pixels, the tool tip holds the whole text, else there is none.
    void portLabels()
    {
        QFETCH(QString, name);
        QFETCH(int, item);
        QFETCH(int, x);
        QFETCH(QString, text);
        QFETCH(bool, cut);
        openPage();
        auto* label = child<TextLabelController>(name);
        QCOMPARE(label->contentsRect(), QRect(4, -1, 120, 18));
        QCOMPARE(label->freeLength(), 120);
        QCOMPARE(label->fontMetrics().horizontalAdvance(text) > 120, cut);
        // Something else first, so the text given is a change.
        QVERIFY(setText(item, x, "x"));
        QVERIFY(setText(item, x, text.toStdString()));
        QCOMPARE(label->shownText(), text);
        QCOMPARE(label->toolTip(), cut ? plainToolTip(text) : QString());
        QCOMPARE(label->palette().color(QPalette::Window), QColor(0, 0, 0));
        QCOMPARE(label->palette().color(QPalette::Active, QPalette::WindowText), QColor(153, 153, 153));
        // The tool tip goes when the text fits again.
        QVERIFY(setText(item, x, "x"));
        QCOMPARE(label->toolTip(), QString());
    }

    // ---- a page alone --------------------------------------------------------------------------

    // Built over the counting fake: the constructor applies item 11 to every
    // column but leaves the containers shown whatever item 177 holds; the page
    // then holds exactly its nine registrations, and its destructor removes
    // them, so no later change, direct or queued, reaches it.
    void pageBuiltAlone()
    {
        FakeMemAPI api;
        defineItems(api);
        const int formats[8] = {0, 1, 2, 0, 0, 2, 1, 0};
        for (int j = 0; j < 8; ++j)
            api.deviceWrite(SMD_MonMtrxSlsOutFormat, j, 0, formats[j]);
        api.deviceWrite(SMD_DevFsInfo, 0, 0, 5);
        api.resetCounters();

        auto* page = new SystemSettingsTab(nullptr, nullptr, &api);
        EditorWindow::setMemAPIRecursive(page, &api);
        for (int j = 0; j < 8; ++j)
            QVERIFY2(columnIs(page, j, formats[j] > 0), qPrintable(QString::number(j)));
        QCOMPARE(containersShown(page), (QList<bool>{true, true, true}));
        std::map<std::pair<int, int>, int> expected;
        for (int j = 0; j < 8; ++j)
            expected[{SMD_MonMtrxSlsOutFormat, j}] = 1;
        expected[{SMD_DevFsInfo, 0}] = 1;
        QCOMPARE(api.registrationsOf(page), expected);
        QCOMPARE(api.calls("removeObserver"), 0);
        // The controllers bind on their own: 64 + 1 + 1 + 176.
        QCOMPARE(api.registrationCount(), 9 + 242);

        // The first change of item 177 applies the rule, on the GUI thread.
        api.deviceWrite(SMD_DevFsInfo, 0, 0, 4);
        QCOMPARE(containersShown(page), (QList<bool>{false, false, false}));
        // One from a worker thread waits for the event loop, which the page
        // does not live to see.
        std::thread worker([&api] { api.deviceWrite(SMD_MonMtrxSlsOutFormat, 1, 0, 0); });
        worker.join();
        QVERIFY(columnIs(page, 1, true));

        const IMemAPIValueObserver* observer = page;
        delete page;
        QCOMPARE(api.registrationCount(observer), 0);
        QCOMPARE(api.registrationCount(), 0);
        const std::vector<std::string> removed = api.removedObserverTypes();
        QCOMPARE(int(std::count(removed.begin(), removed.end(), typeid(SystemSettingsTab).name())), 9);
        QCoreApplication::processEvents();
        api.deviceWrite(SMD_MonMtrxSlsOutFormat, 1, 0, 2);
        api.deviceWrite(SMD_DevFsInfo, 0, 0, 0);
        QCoreApplication::processEvents();
    }

    // A change a worker thread makes while the page registers is neither
    // missed by the page's first reading nor lost on its way to the GUI thread.
    void workerChangeWhileThePageIsBuilt_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("beforeRegistration");
        QTest::newRow("output format, just before its registration") << int(SMD_MonMtrxSlsOutFormat) << 3 << 1 << true;
        QTest::newRow("output format, just after its registration") << int(SMD_MonMtrxSlsOutFormat) << 5 << 2 << false;
        QTest::newRow("sample rate, just after its registration") << int(SMD_DevFsInfo) << 0 << 4 << false;
    }
    void workerChangeWhileThePageIsBuilt()
    {
        QFETCH(int, item);
        QFETCH(int, x);
        QFETCH(int, value);
        QFETCH(bool, beforeRegistration);
        RacingMemAPI api;
        defineItems(api);
        // Every column without a format, and a rate that shows every container.
        api.deviceWrite(SMD_DevFsInfo, 0, 0, 1);
        api.item = item;
        api.x = x;
        api.value = value;
        api.beforeRegistration = beforeRegistration;
        SystemSettingsTab page(nullptr, nullptr, &api);
        QVERIFY(api.written);
        if (item == SMD_MonMtrxSlsOutFormat) {
            QTRY_VERIFY_WITH_TIMEOUT(columnIs(&page, x, true), kTestWait);
            for (int j = 0; j < 8; ++j)
                QVERIFY2(columnIs(&page, j, j == x), qPrintable(QString::number(j)));
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(containersShown(&page), (QList<bool>{false, false, false}), kTestWait);
        }
    }

    // Only items 11 and 177 move the page, and item 11 only for a column of
    // the grid. With reads failing, every refresh would show something else:
    // a column disabled, the containers shown.
    void otherNotificationsChangeNothing()
    {
        FakeMemAPI api;
        defineItems(api);
        api.deviceWrite(SMD_MonMtrxSlsOutFormat, 0, 0, 1);
        api.deviceWrite(SMD_MonMtrxSlsOutFormat, 7, 0, 2);
        SystemSettingsTab page(nullptr, nullptr, &api);
        api.deviceWrite(SMD_DevFsInfo, 0, 0, 4);
        QVERIFY(columnIs(&page, 0, true));
        QVERIFY(columnIs(&page, 7, true));
        QCOMPARE(containersShown(&page), (QList<bool>{false, false, false}));

        api.setFailReads(SMD_MonMtrxSlsOutFormat, true);
        api.setFailReads(SMD_DevFsInfo, true);
        for (int x : {-1, 8, 0x7FFFFFFF, int(0x80000000)})
            page.updateValue(SMD_MonMtrxSlsOutFormat, x, 0);
        for (int address : {int(SMD_ComProcSlsAutoCutConf), int(SMD_OutPatchDanteLock), 12, 176, 178, -1})
            page.updateValue(address, 0, 0);
        QVERIFY(columnIs(&page, 0, true));
        QVERIFY(columnIs(&page, 7, true));
        QCOMPARE(containersShown(&page), (QList<bool>{false, false, false}));

        // A failed read counts as 0: no format, and the lowest rate.
        page.updateValue(SMD_MonMtrxSlsOutFormat, 7, 3);
        QVERIFY(columnIs(&page, 7, false));
        QVERIFY(columnIs(&page, 0, true));
        page.updateValue(SMD_DevFsInfo, 0, 0);
        QCOMPARE(containersShown(&page), (QList<bool>{true, true, true}));
    }
};

QTEST_MAIN(TestSystemSettingsTab)
#include "tst_SystemSettingsTab.moc"
