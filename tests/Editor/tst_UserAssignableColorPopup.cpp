// The colour popup of the User Assignable page on its own, over the real
// parameter API with a processor model attached through a recording link: a
// choice writes red, green and blue of every key of its range in key order,
// all inside one hold of the model's send queue, so the whole choice leaves in
// one pass; Escape and a click outside write nothing and hold nothing; the
// buttons are found by colour number whatever order the form made them in;
// over an API without the batch pair (the counting fake) the colour is still
// written.
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

#include "AttachedProcessor.h"
#include "Controls/ColorPushButtonController.h"
#include "FakeMemAPI.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/ItemPathTable.h"
#include "Settings/UserAssignableColorPopup.h"
#include "TestWaits.h"

namespace {

const QString kCreationOrder[] = {"1", "2", "3", "4", "5", "6", "7", "8", "14", "15", "16", "13", "12", "10", "9", "11"};

// The processor model with a view of its send-queue hold, which the test may
// also let go of.
class HoldingModel : public StubProcessorModel {
public:
    using StubProcessorModel::StubProcessorModel;
    bool isHoldingQueue()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return holdQueue;
    }
    void letGo()
    {
        std::lock_guard<std::mutex> lock(mutex);
        holdQueue = false;
    }
};

// The real API, recording each setValue with whether the attached model held
// its queue at that moment.
class RecordingMemAPI : public RDQ4MemAPI {
public:
    struct Call {
        int address, x, y, value;
        bool held;
        bool operator==(const Call& o) const
        {
            return address == o.address && x == o.x && y == o.y && value == o.value && held == o.held;
        }
    };
    HoldingModel* model = nullptr;
    // Let go of the hold after every write: a later write then finds the
    // queue held only when another batch began since the previous one.
    bool letGoAfterEachWrite = false;
    std::vector<Call> calls;

    bool setValue(int address, int addressX, int addressY, int value) override
    {
        calls.push_back({address, addressX, addressY, value, model != nullptr && model->isHoldingQueue()});
        const bool result = RDQ4MemAPI::setValue(address, addressX, addressY, value);
        if (letGoAfterEachWrite && model != nullptr)
            model->letGo();
        return result;
    }
};

struct Colour {
    const char* name;
    int red, green, blue;
    bool blackCaption;
};
const Colour kColours[16] = {
    {"Navy", 0, 31, 63, false},      {"Blue", 0, 116, 217, false},   {"Aqua", 127, 219, 255, true},
    {"Teal", 57, 204, 204, true},    {"Emerald", 1, 152, 117, false}, {"Green", 46, 204, 64, false},
    {"Lime", 1, 255, 112, true},     {"Yellow", 255, 220, 0, true},  {"Amber", 170, 122, 64, false},
    {"Orange", 255, 133, 27, true},  {"Red", 255, 65, 54, true},     {"Maroon", 133, 20, 75, false},
    {"Fuchsia", 240, 18, 190, true}, {"Purple", 177, 13, 201, false}, {"Gray", 170, 170, 170, true},
    {"Silver", 221, 221, 221, true},
};

std::vector<RecordingMemAPI::Call> expectedCalls(int first, int last, const Colour& c, bool firstHeldOnly)
{
    std::vector<RecordingMemAPI::Call> calls;
    for (int key = first; key <= last; ++key) {
        const int rgb[3] = {c.red, c.green, c.blue};
        for (int y = 0; y < 3; ++y) {
            const bool held = !firstHeldOnly || calls.empty();
            calls.push_back({SMD_UserAssignColor, key, y, rgb[y], held});
        }
    }
    return calls;
}

} // namespace

class TestUserAssignableColorPopup : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<RecordingLink> m_link;
    std::unique_ptr<HoldingModel> m_model;
    std::unique_ptr<RecordingMemAPI> m_api;

    ColorPushButtonController* button(UserAssignableColorPopup& popup, int n)
    {
        return popup.findChild<ColorPushButtonController*>(QStringLiteral("m_pColor%1Button").arg(n));
    }
    // The lines one pass of the model sends.
    std::vector<std::string> pass()
    {
        const std::size_t before = m_link->lines().size();
        m_model->idle();
        const std::vector<std::string> all = m_link->lines();
        return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }
    static std::string colourLine(int key, const Colour& c)
    {
        return "set " + std::string(RDQ4Protocol::ColourTable.pathOf(SMD_UserAssignColor)) + " "
               + std::to_string(key) + " 0 " + std::to_string(c.red) + " " + std::to_string(c.green) + " "
               + std::to_string(c.blue);
    }
    void showPopup(UserAssignableColorPopup& popup)
    {
        popup.move(200, 200);
        popup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&popup, kTestWait));
    }

private slots:
    void init()
    {
        m_api.reset(new RecordingMemAPI);
        m_link.reset(new RecordingLink);
        m_model.reset(new HoldingModel(m_link.get()));
        m_api->attachDeviceModel(m_model.get());
        m_api->model = m_model.get();
    }
    void cleanup()
    {
        m_api->detachDeviceModel();
        m_api.reset();
        m_model.reset();
        m_link.reset();
    }

    // ---- the form and the buttons ------------------------------------------------

    void formMakesTheButtonsInItsOwnOrder()
    {
        UserAssignableColorPopup popup(nullptr, m_api.get(), 0, 0);
        QCOMPARE(popup.objectName(), QStringLiteral("UserAssignableColorPopup"));
        QCOMPARE(popup.size(), QSize(560, 140));
        QCOMPARE(int(popup.windowFlags()), 0x6809);
        QVERIFY(!popup.isModal());
        QCOMPARE(popup.font().pointSize(), 8);
        QCOMPARE(popup.font().family(), QStringLiteral("M+ 1c regular"));
        QVERIFY(!popup.testAttribute(Qt::WA_DeleteOnClose));
        QStringList created;
        for (QObject* child : popup.children())
            if (child->isWidgetType())
                created << child->objectName();
        QStringList expected;
        for (const QString& n : kCreationOrder)
            expected << QStringLiteral("m_pColor%1Button").arg(n);
        QCOMPARE(created, expected);
        // Made last, yet colour 11 and its slot.
        ColorPushButtonController* red = button(popup, 11);
        QCOMPARE(created.last(), red->objectName());
        QCOMPARE(red->text(), QStringLiteral("Red"));
        QCOMPARE(red->palette().color(QPalette::Active, QPalette::Button), QColor(255, 65, 54));
        // The meta-object's own methods: the 16 slots and nothing else.
        const QMetaObject* meta = popup.metaObject();
        QCOMPARE(meta->methodCount() - meta->methodOffset(), 16);
        QCOMPARE(QString::fromLatin1(meta->method(meta->methodOffset() + 10).methodSignature()),
                 QStringLiteral("selectColor11()"));
        QCOMPARE(meta->propertyCount(), meta->propertyOffset());
    }

    void buttonsByColourNumber_data()
    {
        QTest::addColumn<int>("number");
        for (int n = 1; n <= 16; ++n)
            QTest::newRow(kColours[n - 1].name) << n;
    }
    void buttonsByColourNumber()
    {
        QFETCH(int, number);
        const Colour& c = kColours[number - 1];
        UserAssignableColorPopup popup(nullptr, m_api.get(), 4, 4);
        showPopup(popup);
        ColorPushButtonController* b = button(popup, number);
        QVERIFY(b != nullptr);
        QCOMPARE(b->geometry(), QRect(70 * ((number - 1) % 8), 70 * ((number - 1) / 8), 70, 70));
        QCOMPARE(b->text(), QString::fromLatin1(c.name));
        QVERIFY(b->autoFillBackground());
        QVERIFY(!b->isCheckable());
        QVERIFY(b->addressName().isEmpty());
        // Caption black from a lightness of 128 up (Lime and Yellow are 128, Green 125).
        const QColor face(c.red, c.green, c.blue);
        const QColor caption = c.blackCaption ? QColor(Qt::black) : QColor(Qt::white);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            QCOMPARE(b->palette().color(group, QPalette::Button), face);
            QCOMPARE(b->palette().color(group, QPalette::ButtonText), caption);
            QCOMPARE(b->palette().color(group, QPalette::Highlight), face.lighter(140));
            QCOMPARE(b->palette().color(group, QPalette::HighlightedText), caption);
        }

        // A click on the button writes its colour and closes the popup.
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(m_api->calls, expectedCalls(4, 4, c, false));
        QVERIFY(popup.isHidden());
        QCOMPARE(m_api->getValue(SMD_UserAssignColor, 4, 0), c.red);
        QCOMPARE(m_api->getValue(SMD_UserAssignColor, 4, 1), c.green);
        QCOMPARE(m_api->getValue(SMD_UserAssignColor, 4, 2), c.blue);
    }

    // ---- a choice ------------------------------------------------------------------

    void choiceWritesItsRangeInOneBatch_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("index");
        QTest::newRow("one key, Navy") << 0 << 0 << 0;
        QTest::newRow("one key, Red") << 6 << 6 << 10;
        QTest::newRow("last key, Silver") << 34 << 34 << 15;
        QTest::newRow("keys 15 to 22, Lime") << 14 << 21 << 6;
        QTest::newRow("every key, Purple") << 0 << 34 << 13;
    }
    void choiceWritesItsRangeInOneBatch()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, index);
        const Colour& c = kColours[index];
        {
            UserAssignableColorPopup popup(nullptr, m_api.get(), first, last);
            showPopup(popup);
            QVERIFY(!m_model->isHoldingQueue());
            popup.selectColor(index);
            // Three values per key in key order, every one while the queue was held...
            QCOMPARE(m_api->calls, expectedCalls(first, last, c, false));
            QVERIFY(popup.isHidden());
        }
        // ...and let go after the last one: the whole choice leaves in one pass.
        QVERIFY(!m_model->isHoldingQueue());
        std::vector<std::string> lines;
        for (int key = first; key <= last; ++key)
            lines.push_back(colourLine(key, c));
        QCOMPARE(pass(), lines);
        QVERIFY(pass().empty());

        // Once more, letting go after every write: only the first write finds
        // the queue held, so the one hold began before it and none began
        // between the writes. The colour is there already: the calls are all
        // made, nothing is sent.
        m_api->calls.clear();
        m_api->letGoAfterEachWrite = true;
        UserAssignableColorPopup again(nullptr, m_api.get(), first, last);
        showPopup(again);
        again.selectColor(index);
        QCOMPARE(m_api->calls, expectedCalls(first, last, c, true));
        QVERIFY(!m_model->isHoldingQueue());
        QVERIFY(pass().empty());
    }

    void emptyRangeOrUnknownColour()
    {
        // A range whose first key is past its last writes nothing but closes.
        UserAssignableColorPopup backwards(nullptr, m_api.get(), 5, 4);
        showPopup(backwards);
        backwards.selectColor(3);
        QVERIFY(m_api->calls.empty());
        QVERIFY(backwards.isHidden());
        QVERIFY(!m_model->isHoldingQueue());

        // No colour 17 or 0: nothing written, the popup stays open.
        UserAssignableColorPopup popup(nullptr, m_api.get(), 0, 34);
        showPopup(popup);
        popup.selectColor(16);
        popup.selectColor(-1);
        QVERIFY(m_api->calls.empty());
        QVERIFY(popup.isVisible());
        QVERIFY(!m_model->isHoldingQueue());
        QVERIFY(pass().empty());
    }

    // ---- dismissing ------------------------------------------------------------------

    void dismissingWritesNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("click outside") << false;
    }
    void dismissingWritesNothing()
    {
        QFETCH(bool, escape);
        QWidget below;
        below.resize(900, 500);
        below.show();
        QVERIFY(QTest::qWaitForWindowExposed(&below, kTestWait));
        UserAssignableColorPopup popup(&below, m_api.get(), 0, 34);
        showPopup(popup);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activePopupWidget(), static_cast<QWidget*>(&popup), kTestWait);
        if (escape) {
            QTest::keyClick(&popup, Qt::Key_Escape);
        } else {
            // Through the platform, as a real click: the popup sees it first.
            const QPoint outside = below.mapFromGlobal(popup.geometry().bottomRight() + QPoint(40, 40));
            QTest::mouseClick(below.windowHandle(), Qt::LeftButton, Qt::NoModifier, outside);
        }
        QTRY_VERIFY_WITH_TIMEOUT(popup.isHidden(), kTestWait);
        QVERIFY(m_api->calls.empty());
        QVERIFY(!m_model->isHoldingQueue());
        QVERIFY(pass().empty());
        // The factory colour, Aqua, stays.
        QCOMPARE(m_api->getValue(SMD_UserAssignColor, 0, 0), 127);
        QCOMPARE(m_api->getValue(SMD_UserAssignColor, 34, 2), 255);
    }

    // ---- another parameter API -------------------------------------------------------

    void anotherApiGetsTheColourUnbatched()
    {
        FakeMemAPI fake;
        fake.defineItem(SMD_UserAssignColor, FakeMemAPI::Item{"UserAssignColor", 0, 255, 255, 3, 35});
        UserAssignableColorPopup popup(nullptr, &fake, 33, 34);
        showPopup(popup);
        QTest::mouseClick(button(popup, 2), Qt::LeftButton);
        using W = FakeMemAPI::Write;
        const std::vector<W> expected{{SMD_UserAssignColor, 33, 0, 0},   {SMD_UserAssignColor, 33, 1, 116},
                                      {SMD_UserAssignColor, 33, 2, 217}, {SMD_UserAssignColor, 34, 0, 0},
                                      {SMD_UserAssignColor, 34, 1, 116}, {SMD_UserAssignColor, 34, 2, 217}};
        QVERIFY(fake.writes() == expected);
        QCOMPARE(fake.calls("setValue"), 6);
        QVERIFY(popup.isHidden());
        // The real API was not touched.
        QVERIFY(m_api->calls.empty());
    }
};

QTEST_MAIN(TestUserAssignableColorPopup)
#include "tst_UserAssignableColorPopup.moc"
