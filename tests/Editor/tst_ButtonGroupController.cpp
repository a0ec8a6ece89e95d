// Button groups and tab buttons: the group learns its buttons from its children
// once they are built, shows its value by checking a button, and writes the
// index of the button the user checks.
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "Controls/ButtonGroupController.h"
#include "Controls/PushButtonController.h"
#include "Controls/TabButtonController.h"
#include "FakeMemAPI.h"

using Write = FakeMemAPI::Write;

namespace {

// Owns the box through a unique_ptr, so destroying the Group destroys the box and, as its
// children, every tab. tabs holds non-owning pointers in creation order, which is the same order
// as the indexes the group shows and writes.
struct Group {
    std::unique_ptr<ButtonGroupController> box{new ButtonGroupController};
    QVector<TabButtonController*> tabs;
};

// Builds count tabs side by side, 50 pixels each, in a box count*50 wide. For example, count 4
// gives a 200x30 box with tabs at x 0, 50, 100 and 150, captioned "0" to "3".
std::unique_ptr<Group> tabGroup(int count)
{
    auto group = std::make_unique<Group>();
    group->box->resize(count * 50, 30);
    for (int i = 0; i < count; ++i) {
        auto* tab = new TabButtonController(group->box.get());
        tab->setGeometry(i * 50, 0, 50, 30);
        tab->setText(QString::number(i));
        group->tabs.append(tab);
    }
    // The box registers new children only once the event loop runs (see
    // refreshWaitsForPendingChildren). Without this step the tabs would still be pending when the
    // caller binds or queries the box.
    QCoreApplication::processEvents();
    return group;
}

// Returns the first checked tab, or -1 when none is checked, so a row can tell "nothing checked"
// apart from index 0.
int checkedIndex(const Group& group)
{
    for (int i = 0; i < group.tabs.size(); ++i)
        if (group.tabs[i]->isChecked())
            return i;
    return -1;
}

} // namespace

class TestButtonGroupController : public QObject {
    Q_OBJECT

private slots:
    void valueChecksItsButton_data();
    void valueChecksItsButton();
    void userCheckWritesTheIndexOnce();
    void refreshWaitsForPendingChildren();
    void nonButtonChildCountsOnlyWhilePending();
    void childGoneBeforeRegistrationIsNotAdded();
    void deletedButtonLeavesTheGroup();
    void refreshOfNonExclusiveButtonsWritesNothing();
    void tabSwitchesOnLeftPress();
    void tabCaptionLayout_data();
    void tabCaptionLayout();
};

// With four buttons the valid indexes are 0..3. The rows with values 4 and 9 expect 2, which is
// the index checked just before, so a value past the last button leaves the shown button as it
// was.
void TestButtonGroupController::valueChecksItsButton_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("checked");
    QTest::newRow("first") << 0 << 0;
    QTest::newRow("third") << 2 << 2;
    QTest::newRow("one past the last keeps the third") << 4 << 2;
    QTest::newRow("far past the last keeps the third") << 9 << 2;
}

void TestButtonGroupController::valueChecksItsButton()
{
    QFETCH(int, value);
    QFETCH(int, checked);

    // Bound to an item 0..10, so values past the buttons can arrive.
    FakeMemAPI api;
    const int wide = 10;
    api.defineItem(wide, FakeMemAPI::Item{"SMD_ITEM_UID_TestWide", 0, 10, 0, 1, 1});
    auto group = tabGroup(4);
    QCOMPARE(group->box->maximumValue(), 4); // minimum + number of buttons

    group->box->setAddress(wide);
    group->box->setMemAPI(&api);
    // Sets a known starting button before resetCounters, so every row starts from index 2 with no
    // recorded writes.
    api.deviceWrite(wide, 0, 0, 2);
    QCOMPARE(checkedIndex(*group), 2);
    api.resetCounters();

    // The value comes from the device side, so the group only shows it. writes() must stay empty
    // and the stored value must stay exactly what was written, even when no button matches it.
    api.deviceWrite(wide, 0, 0, value);
    QCOMPARE(checkedIndex(*group), checked);
    QVERIFY(api.writes().empty());
    QCOMPARE(api.stored(wide, 0, 0), value);
}

void TestButtonGroupController::userCheckWritesTheIndexOnce()
{
    FakeMemAPI api;
    auto group = tabGroup(4);
    group->box->setAddress(FakeMemAPI::kMode);
    group->box->setAddressX(5);
    group->box->setMemAPI(&api);
    group->box->show();
    QCOMPARE(checkedIndex(*group), 0);
    // Counts clicks on the third tab. A count of 1 later shows that the group's refresh after its
    // own write did not click the button again.
    QSignalSpy clicked(group->tabs[2], &QAbstractButton::clicked);

    // Expected write: address kMode, x 5 from setAddressX, then 0 and the checked index 2.
    QTest::mouseClick(group->tabs[2], Qt::LeftButton);

    QCOMPARE(checkedIndex(*group), 2);
    QCOMPARE(api.writes(), (std::vector<Write>{{FakeMemAPI::kMode, 5, 0, 2}}));
    QCOMPARE(clicked.count(), 1); // the refresh that followed clicked nothing
}

void TestButtonGroupController::refreshWaitsForPendingChildren()
{
    // Creates two tabs with no event loop run in between. Both count as pending, and maximumValue
    // already includes them. An updateValue call while children are pending emits nothing; the
    // registration of the last child emits valueUpdated once.
    ButtonGroupController box;
    QSignalSpy refreshed(&box, &ButtonGroupController::valueUpdated);
    new TabButtonController(&box);
    new TabButtonController(&box);
    QCOMPARE(box.pendingChildren(), 2);
    QCOMPARE(box.maximumValue(), 2);

    box.updateValue();
    QCOMPARE(refreshed.count(), 0);

    QCoreApplication::processEvents();
    QCOMPARE(box.pendingChildren(), 0);
    QCOMPARE(box.buttonCount(), 2);
    QCOMPARE(refreshed.count(), 1); // the last registration refreshes
}

void TestButtonGroupController::nonButtonChildCountsOnlyWhilePending()
{
    ButtonGroupController box;
    new TabButtonController(&box);
    // The QLabel counts as pending like the tabs and raises maximumValue to 3. When registration
    // runs it is not a button, so it is dropped, and buttonCount and maximumValue both end at 2.
    new QLabel("caption", &box);
    new TabButtonController(&box);
    QCOMPARE(box.pendingChildren(), 3);
    QCOMPARE(box.maximumValue(), 3);

    QCoreApplication::processEvents();
    QCOMPARE(box.buttonCount(), 2);
    QCOMPARE(box.maximumValue(), 2);
}

void TestButtonGroupController::childGoneBeforeRegistrationIsNotAdded()
{
    ButtonGroupController box;
    QWidget elsewhere;
    // Before the event loop runs, one tab is deleted and one is moved to another parent. Only the
    // third is still a child when registration runs, so buttons() holds just kept.
    delete new TabButtonController(&box);
    auto* moved = new TabButtonController(&box);
    moved->setParent(&elsewhere);
    auto* kept = new TabButtonController(&box);

    QCoreApplication::processEvents();

    QCOMPARE(box.pendingChildren(), 0);
    QCOMPARE(box.buttons(), (QList<QAbstractButton*>{kept}));
    QCOMPARE(box.maximumValue(), 1);
    // The moved button no longer drives the group.
    moved->setChecked(true);
    QCOMPARE(box.value(), 0);
}

void TestButtonGroupController::deletedButtonLeavesTheGroup()
{
    FakeMemAPI api;
    auto group = tabGroup(3);
    group->box->setAddress(FakeMemAPI::kMode);
    group->box->setMemAPI(&api);

    // Removed from tabs as well, so checkedIndex counts the same buttons as the group. The old
    // index 2 is now 1: device value 1 checks it, and clicking index 0 stores 0.
    delete group->tabs[1];
    group->tabs.remove(1);
    QCOMPARE(group->box->buttonCount(), 2);

    api.deviceWrite(FakeMemAPI::kMode, 0, 0, 1);
    QCOMPARE(checkedIndex(*group), 1);
    group->tabs[0]->click();
    QCOMPARE(api.stored(FakeMemAPI::kMode, 0, 0), 0);
}

void TestButtonGroupController::refreshOfNonExclusiveButtonsWritesNothing()
{
    // Checkable push buttons are not exclusive: showing a new value leaves the
    // old button checked, and the first checked one is not the value.
    FakeMemAPI api;
    ButtonGroupController box;
    for (int i = 0; i < 3; ++i)
        new PushButtonController(&box);
    // Push buttons are made checkable after construction. They are not auto-exclusive, so checking
    // one does not uncheck the others.
    for (QAbstractButton* button : box.findChildren<QAbstractButton*>())
        button->setCheckable(true);
    QCoreApplication::processEvents();
    box.setAddress(FakeMemAPI::kMode);
    box.setMemAPI(&api);
    api.resetCounters();

    // Checks the third button while the first may stay checked. The group must not read the first
    // checked button back and write it as the value; the stored 2 must remain.
    api.deviceWrite(FakeMemAPI::kMode, 0, 0, 2);

    QVERIFY(api.writes().empty());
    QCOMPARE(api.stored(FakeMemAPI::kMode, 0, 0), 2);
}

void TestButtonGroupController::tabSwitchesOnLeftPress()
{
    FakeMemAPI api;
    TabButtonController tab;
    tab.resize(60, 30);
    // The tab stands alone, not in a group. It must switch on the left press itself: the right
    // button changes nothing, and the write of 1 happens before the release.
    tab.setAutoExclusive(false);
    tab.setAddress(FakeMemAPI::kSwitch);
    tab.setMemAPI(&api);
    tab.show();

    QTest::mousePress(&tab, Qt::RightButton);
    QVERIFY(!tab.isChecked());
    QTest::mouseRelease(&tab, Qt::RightButton);
    QVERIFY(!tab.isChecked());

    QTest::mousePress(&tab, Qt::LeftButton);
    QVERIFY(tab.isChecked()); // before the release
    QCOMPARE(api.stored(FakeMemAPI::kSwitch, 0, 0), 1);
    QTest::mouseRelease(&tab, Qt::LeftButton);
    QVERIFY(tab.isChecked());
    // Exactly one write over the press and the release, so the release writes nothing more.
    QCOMPARE(api.writes(), (std::vector<Write>{{FakeMemAPI::kSwitch, 0, 0, 1}}));
}

void TestButtonGroupController::tabCaptionLayout_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("text2");
    QTest::addColumn<int>("frame");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QVector<QRect>>("rects");

    // A 100x40 rect minus a 2-pixel frame on each side gives 96x36 at (2, 2). Two lines split the
    // height into 18 each, so the second starts at 2+18=20.
    const QRect whole(2, 2, 96, 36); // contents (0, 0, 100, 40) inside a frame of 2
    QTest::newRow("two lines") << "MAIN" << "VIEW" << 2 << QStringList{"MAIN", "VIEW"}
                               << QVector<QRect>{QRect(2, 2, 96, 18), QRect(2, 20, 96, 18)};
    QTest::newRow("first line only") << "MAIN" << "" << 2 << QStringList{"MAIN"} << QVector<QRect>{whole};
    QTest::newRow("second line only is centred in the whole tab")
        << "" << "VIEW" << 2 << QStringList{"VIEW"} << QVector<QRect>{whole};
    // An empty caption yields no entries, rather than entries with empty text.
    QTest::newRow("no caption") << "" << "" << 2 << QStringList{} << QVector<QRect>{};
}

void TestButtonGroupController::tabCaptionLayout()
{
    QFETCH(QString, text);
    QFETCH(QString, text2);
    QFETCH(int, frame);
    QFETCH(QStringList, texts);
    QFETCH(QVector<QRect>, rects);

    // captionLayout is static, so the layout is checked without building or painting a widget.
    const auto captions = TabButtonController::captionLayout(QRect(0, 0, 100, 40), frame, text, text2);
    QStringList gotTexts;
    QVector<QRect> gotRects;
    for (const auto& caption : captions) {
        gotTexts << caption.text;
        gotRects << caption.rect;
    }
    QCOMPARE(gotTexts, texts);
    QCOMPARE(gotRects, rects);
}

QTEST_MAIN(TestButtonGroupController)
#include "tst_ButtonGroupController.moc"
