// The send-level field (what reaches the API on Enter, Escape, clicking
// elsewhere and a pop-up taking the focus) and the identify buttons.
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <vector>

#include "Controls/IdentifyButton.h"
#include "Controls/MonMatrixTextEdit.h"
#include "FakeMemAPI.h"
#include "SCPDevice/SCPDevice.h"
#include "TestWaits.h"

namespace {

// Stands in for the crosspoint grid: owns the field, commits on Enter as the
// grid does, and counts its repaints.
class Owner : public QWidget {
public:
    explicit Owner(IMemAPI* api) : field(new MonMatrixTextEdit(this, api)), elsewhere(new QPushButton(this))
    {
        resize(300, 100);
        field->setGeometry(10, 10, 80, 20);
        field->hide();
        elsewhere->setGeometry(150, 50, 60, 30);
        elsewhere->setFocusPolicy(Qt::StrongFocus);
        committer = QObject::connect(field, &QLineEdit::editingFinished, field, [this] {
            if (field->isVisible()) {
                field->commitEdit();
                field->hide();
            }
        });
    }
    // The field loses its focus while the base class tears the children down,
    // after this object's own members are gone: cut the commit first.
    ~Owner() override { QObject::disconnect(committer); }
    QMetaObject::Connection committer;
    // As the grid opens the field over a crosspoint.
    void open(int x)
    {
        field->beginEdit(FakeMemAPI::kLevel, x, 0);
        field->selectAll();
        field->show();
        field->setFocus();
    }
    int paints = 0;
    MonMatrixTextEdit* field;
    QPushButton* elsewhere;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

}  // namespace

class TestSmallWidgets : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fieldShowsTheLevelText();
    void enterCommits();
    void clickingElsewhereCommits();
    void escapeLeavesTheLevel();
    void popupTakesTheFocusWithoutCommit();
    void fieldWithoutApi();
    void identifyButtonsEmitTheirOwnDevices();

private:
    std::unique_ptr<FakeMemAPI> m_api;
    std::unique_ptr<Owner> m_owner;
};

void TestSmallWidgets::init()
{
    m_api = std::make_unique<FakeMemAPI>();
    m_api->setValue(FakeMemAPI::kLevel, 3, 0, -12);
    m_api->resetCounters();
    m_owner = std::make_unique<Owner>(m_api.get());
    m_owner->show();
    QVERIFY(QTest::qWaitForWindowActive(m_owner.get(), kTestWait));
    m_owner->open(3);
    QTRY_VERIFY_WITH_TIMEOUT(m_owner->field->hasFocus(), kTestWait);
}

void TestSmallWidgets::cleanup()
{
    m_owner.reset();
    m_api.reset();
}

void TestSmallWidgets::fieldShowsTheLevelText()
{
    QCOMPARE(m_owner->field->text(), QStringLiteral("-12"));
    QCOMPARE(m_owner->field->addressX(), 3);
    QVERIFY(!m_owner->field->testAttribute(Qt::WA_InputMethodEnabled));
}

void TestSmallWidgets::enterCommits()
{
    QTest::keyClicks(m_owner->field, QStringLiteral("7"));
    m_owner->paints = 0;
    QTest::keyClick(m_owner->field, Qt::Key_Return);
    QCOMPARE(m_api->stored(FakeMemAPI::kLevel, 3, 0), 7);
    QVERIFY(!m_owner->field->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(m_owner->paints > 0, kTestWait);
    // Hiding moved the focus away; that did not write a second time.
    QCOMPARE(m_api->stringWrites(), (std::vector<std::string>{"7"}));
}

void TestSmallWidgets::clickingElsewhereCommits()
{
    QTest::keyClicks(m_owner->field, QStringLiteral("-30"));
    QTest::mouseClick(m_owner->elsewhere, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(m_owner->elsewhere->hasFocus(), kTestWait);
    QCOMPARE(m_api->stored(FakeMemAPI::kLevel, 3, 0), -30);
    QVERIFY(!m_owner->field->isVisible());
}

void TestSmallWidgets::escapeLeavesTheLevel()
{
    QTest::keyClicks(m_owner->field, QStringLiteral("55"));
    QTest::keyClick(m_owner->field, Qt::Key_Escape);
    QVERIFY(!m_owner->field->isVisible());
    deliverQueuedEvents();
    QCOMPARE(m_api->stored(FakeMemAPI::kLevel, 3, 0), -12);
    QCOMPARE(m_api->calls("setString"), 0);

    // Escape with a modifier is the line edit's own and does not close the field.
    m_owner->open(3);
    QTRY_VERIFY_WITH_TIMEOUT(m_owner->field->hasFocus(), kTestWait);
    QTest::keyClick(m_owner->field, Qt::Key_Escape, Qt::ShiftModifier);
    QVERIFY(m_owner->field->isVisible());
    QCOMPARE(m_api->calls("setString"), 0);
}

void TestSmallWidgets::popupTakesTheFocusWithoutCommit()
{
    QTest::keyClicks(m_owner->field, QStringLiteral("9"));
    // The field's own context menu, as a right-click opens it.
    QMenu menu(m_owner->field);
    menu.addAction(QStringLiteral("Copy"));
    menu.popup(m_owner->mapToGlobal(QPoint(20, 40)));
    QVERIFY(QTest::qWaitForWindowExposed(&menu, kTestWait));
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activePopupWidget(), &menu, kTestWait);
    QVERIFY(m_owner->field->isVisible());
    QCOMPARE(m_api->calls("setString"), 0);

    menu.close();
    QTRY_VERIFY_WITH_TIMEOUT(m_owner->field->hasFocus(), kTestWait);
    QVERIFY(m_owner->field->isVisible());
    QCOMPARE(m_api->calls("setString"), 0);
    QTest::keyClick(m_owner->field, Qt::Key_Return);
    QCOMPARE(m_api->stored(FakeMemAPI::kLevel, 3, 0), 9);
}

void TestSmallWidgets::fieldWithoutApi()
{
    Owner owner(nullptr);
    owner.open(2);
    QCOMPARE(owner.field->text(), QString());
    owner.field->setText(QStringLiteral("4"));
    owner.field->commitEdit();  // nothing to write to, and no crash
}

void TestSmallWidgets::identifyButtonsEmitTheirOwnDevices()
{
    // The buttons only carry their device; two distinct addresses stand in.
    alignas(8) char first[8];
    alignas(8) char second[8];
    auto* deviceA = reinterpret_cast<SCPDevice*>(first);
    auto* deviceB = reinterpret_cast<SCPDevice*>(second);

    QWidget table;
    IdentifyButton a(deviceA, &table);
    IdentifyButton b(deviceB, &table);
    b.move(0, 40);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table, kTestWait));
    QCOMPARE(a.text(), QStringLiteral("*"));
    QCOMPARE(a.focusPolicy(), Qt::NoFocus);

    std::vector<SCPDevice*> asked;
    for (IdentifyButton* button : {&a, &b})
        connect(button, qOverload<SCPDevice*>(&IdentifyButton::identify), this,
                [&asked](SCPDevice* device) { asked.push_back(device); });
    QTest::mouseClick(&b, Qt::LeftButton);
    QTest::mouseClick(&a, Qt::LeftButton);
    QTest::mouseClick(&b, Qt::LeftButton);
    QCOMPARE(asked, (std::vector<SCPDevice*>{deviceB, deviceA, deviceB}));
}

QTEST_MAIN(TestSmallWidgets)
#include "tst_SmallWidgets.moc"
