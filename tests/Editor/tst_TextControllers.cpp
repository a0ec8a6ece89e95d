// The text label, the text field and the multi-line name field: the text they
// show (suffix, blank, tool tip, turned labels), their inline editors (commit,
// discard, keys, validators, placement), the wheel, and controls destroyed
// while their editors are open.
#include <QIntValidator>
#include <QMenu>
#include <QRegExpValidator>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "Controls/MultiLineTextEditController.h"
#include "Controls/TextEditController.h"
#include "Controls/TextLabelController.h"
#include "FakeMemAPI.h"
#include "TestWaits.h"
#include "ShownText.h"

namespace {

// Each Page defines a 16-character string item at this address before binding its control, so the
// validator test can bind a multi-line field to it; the other tests leave it unused.
constexpr int kLongName = 21; // a fake-only string address (test UID) of 16 characters

// Turns the fake's recorded string writes into a QStringList, keeping their order, so QCOMPARE can
// match them against the data tables' expected lists and print both on failure.
QStringList stringWrites(const FakeMemAPI& api)
{
    QStringList got;
    for (const std::string& s : api.stringWrites())
        got << QString::fromStdString(s);
    return got;
}

void sendWheel(QWidget* widget, int angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The centre of the widget serves as both the local position and, once mapped, the global one,
    // so the event lands inside the control.
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    // Only the vertical angle delta is set and the pixel delta stays null; by Qt's convention 120
    // is one notch, so 30 is a quarter notch.
    QWheelEvent event(at, widget->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, angle), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers at once, so any write the wheel causes is already recorded when this
    // returns.
    QApplication::sendEvent(widget, &event);
}

// The rectangle holding every pixel of `colour`.
QRect inkOf(const QImage& image, const QColor& colour)
{
    // Uniting an empty rectangle with a 1x1 one yields that pixel, so the result grows to bound
    // every exact match and stays empty when no pixel has the colour.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// A label painted in plain colours: blue for its text, red for the blank text.
template <typename Label>
void paintPlain(Label& label)
{
    // The three colours must differ and no antialiasing may blend them, or inkOf's exact
    // comparison would miss glyph pixels.
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    // The blank text is drawn in the Text role, so red ink means the blank is showing and blue ink
    // means the real text is.
    palette.setColor(QPalette::Text, Qt::red);
    palette.setColor(QPalette::Window, Qt::white);
    label.setPalette(palette);
    // With the background filled white, the grabbed image has no pixel that could be mistaken for
    // either ink colour.
    label.setAutoFillBackground(true);
    QFont font = label.font();
    font.setStyleStrategy(QFont::NoAntialias);
    // labelToolTip's note that "Channel" is about 50 pixels wide rests on this fixed size.
    font.setPixelSize(12);
    label.setFont(font);
}

// A window holding one control bound to a parameter and another field to move
// the focus to. The window is activated by hand: offscreen has no window manager.
template <typename Control>
struct Page {
    // Declared before the window, the fake is destroyed after it, so the controls holding a
    // pointer to it go away first.
    FakeMemAPI api;
    QWidget window;
    // Both widgets are children of the window and are deleted with it; other sits apart from the
    // control as a target for moving the focus.
    Control* control = new Control(&window);
    QLineEdit* other = new QLineEdit(&window);

    // Places the control at the given window coordinates, binds it to the address on the fake, and
    // shows and activates the window so keyboard focus works.
    Page(int address, const QRect& geometry)
    {
        api.defineItem(kLongName, FakeMemAPI::Item{"SMD_ITEM_UID_TestLongName", 0, 0, 0, 16, 8, true});
        window.resize(300, 200);
        control->setGeometry(geometry);
        other->setGeometry(10, 170, 60, 20);
        control->setAddress(address);
        control->setMemAPI(&api);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window, kTestWait));
    }
    // The control's geometry is in window coordinates, so its centre is where the double-click
    // must land to open the editor.
    void openEditor()
    {
        QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, control->geometry().center());
        QVERIFY(control->isEditing());
        // Zeroes the fake's counters so later call counts leave out the reads made while the
        // editor opened.
        api.resetCounters();
    }
};

} // namespace

class TestTextControllers : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs each private slot as a test, and each _data slot fills the table that the slot
    // of the same name fetches its rows from.
    void labelText_data();
    void labelText();
    void blankIsDrawnInTheTextColour();
    void verticalLabelReadsUpwardsFromTheBottom();
    void labelToolTip_data();
    void labelToolTip();
    void textEditorRect_data();
    void textEditorRect();
    void textEditorCommitsOrDiscards_data();
    void textEditorCommitsOrDiscards();
    void textEditorOverAVerticalLabel();
    void textEditorHonoursAValidatorOnItsLineEdit_data();
    void textEditorHonoursAValidatorOnItsLineEdit();
    void textFieldWheel_data();
    void textFieldWheel();
    void multiLineKeys_data();
    void multiLineKeys();
    void multiLineIgnoresFocusGoingToAPopup();
    void multiLineValidatorUndoesRejectedKeystrokes();
    void multiLineKeptInside_data();
    void multiLineKeptInside();
    void multiLineEditorNearTheWindowEdge();
    void multiLineToolTip_data();
    void multiLineToolTip();
    void controlsDestroyedWithTheirEditorsOpen();
    void editorsAreMadeWhenAnEditStarts();
};

// ---------------------------------------------------------------------------
// Labels

void TestTextControllers::labelText_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("source"); // text of the string item, or the level
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("blank");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("isBlank");
    // A name address takes a string, while a level address takes the integer parsed from the
    // source column.
    const int name = FakeMemAPI::kName;
    const int level = FakeMemAPI::kLevel;
    QTest::newRow("string item") << name << "Kick" << "" << "---" << "Kick" << false;
    // The suffix is appended without a separator: level 12 with "dB" shows "12dB", and " dB"
    // brings its own space.
    QTest::newRow("level with a unit") << level << "12" << "dB" << "" << "12dB" << false;
    QTest::newRow("unit with its own space") << level << "-3" << " dB" << "" << "-3 dB" << false;
    QTest::newRow("empty text, blank") << name << "" << "" << "---" << "---" << true;
    // With empty text, a suffix alone is enough to keep the blank from showing.
    QTest::newRow("empty text, suffix and blank") << name << "" << "dB" << "---" << "dB" << false;
    // With no text, suffix or blank, the label shows an empty string and reports no blank.
    QTest::newRow("nothing at all") << name << "" << "" << "" << "" << false;
}

void TestTextControllers::labelText()
{
    QFETCH(int, address);
    QFETCH(QString, source);
    QFETCH(QString, suffix);
    QFETCH(QString, blank);
    QFETCH(QString, shown);
    QFETCH(bool, isBlank);
    FakeMemAPI api;
    // The level rows go through deviceWrite with the parsed number, so "-3" is stored as -3.
    if (address == FakeMemAPI::kName)
        api.setString(address, 0, 0, source.toStdString());
    else
        api.deviceWrite(address, 0, 0, source.toInt());
    TextLabelController label;
    label.setAddress(address);
    label.setMemAPI(&api);
    label.setSuffix(suffix);
    label.setBlank(blank);
    // Seeded with the opposite of the expected value, so the comparison proves shownText wrote the
    // flag.
    bool blankShown = !isBlank;
    QCOMPARE(label.shownText(&blankShown), shown);
    QCOMPARE(blankShown, isBlank);
}

void TestTextControllers::blankIsDrawnInTheTextColour()
{
    TextLabelController label;
    paintPlain(label);
    label.resize(80, 20);
    label.setBlank(QStringLiteral("---"));
    // grab renders the widget offscreen, so the pixels can be checked without the window being
    // shown.
    QImage image = label.grab().toImage();
    QVERIFY(!inkOf(image, Qt::red).isEmpty());
    QVERIFY(inkOf(image, Qt::blue).isEmpty());

    // Once real text is set, the blank must give way completely: no red is left and blue appears.
    label.setString(QStringLiteral("Kick"));
    image = label.grab().toImage();
    QVERIFY(inkOf(image, Qt::red).isEmpty());
    QVERIFY(!inkOf(image, Qt::blue).isEmpty());

    // Disabled, the text takes the Disabled colour group.
    QPalette palette = label.palette();
    // Only the Disabled group turns green; the Active blue stays, so green ink proves the disabled
    // label reads that group.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, Qt::green);
    label.setPalette(palette);
    label.setEnabled(false);
    image = label.grab().toImage();
    QVERIFY(inkOf(image, Qt::blue).isEmpty());
    QVERIFY(!inkOf(image, Qt::green).isEmpty());
}

void TestTextControllers::verticalLabelReadsUpwardsFromTheBottom()
{
    TextLabelController label;
    paintPlain(label);
    label.resize(20, 120);
    label.setOrientation(Qt::Vertical);
    // Wide glyphs make the ink clearly longer than it is thick, so the turned text is easy to tell
    // apart from level text.
    label.setString(QStringLiteral("WWWW"));
    QRect ink = inkOf(label.grab().toImage(), Qt::blue);
    // The label is 20 wide and 120 high, so ink more than twice as tall as it is wide shows the
    // text runs along the height.
    QVERIFY2(ink.height() > 2 * ink.width(), "the text runs along the label's height");
    // Aligned left, the start of the text is at the bottom.
    QVERIFY(ink.bottom() >= 110);
    QVERIFY(ink.top() > 40);

    // The left margin lies before the text, at the bottom.
    label.setLeftMargin(30);
    const QRect shifted = inkOf(label.grab().toImage(), Qt::blue);
    QCOMPARE(shifted.bottom(), ink.bottom() - 30);
    QCOMPARE(shifted.left(), ink.left());
}

void TestTextControllers::labelToolTip_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("margins");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("tipped");
    // Orientations are stored as ints in the table and cast back to Qt::Orientation when fetched.
    const int h = Qt::Horizontal;
    const int v = Qt::Vertical;
    // The text is "Channel" (about 50 pixels at 12 pixels).
    QTest::newRow("fits") << QSize(200, 20) << h << 0 << "" << false;
    QTest::newRow("too narrow") << QSize(20, 20) << h << 0 << "" << true;
    // A width of -1 is replaced with the measured text width plus 4, so an 8-character suffix is
    // enough to overflow it.
    QTest::newRow("the suffix makes it too long") << QSize(-1, 20) << h << 0 << " 1234567" << true;
    // Margins of 10 on each side take 20 pixels, more than the 4 pixels of slack the measured
    // width leaves.
    QTest::newRow("margins make it too long") << QSize(-1, 20) << h << 10 << "" << true;
    QTest::newRow("vertical uses the height") << QSize(20, 200) << v << 0 << "" << false;
    // A vertical label is judged by its height: 20 pixels is too short for the text even though
    // the width is 200.
    QTest::newRow("vertical, too short") << QSize(200, 20) << v << 0 << "" << true;
}

void TestTextControllers::labelToolTip()
{
    QFETCH(QSize, size);
    QFETCH(int, orientation);
    QFETCH(int, margins);
    QFETCH(QString, suffix);
    QFETCH(bool, tipped);
    TextEditController label;
    paintPlain(label);
    const QString text = QStringLiteral("Channel");
    if (size.width() < 0)
        size.setWidth(label.fontMetrics().horizontalAdvance(text) + 4);
    label.resize(size);
    label.setOrientation(Qt::Orientation(orientation));
    label.setString(text);
    label.setSuffix(suffix);
    label.setLeftMargin(margins);
    label.setRightMargin(margins);
    // When the label is tipped, the tool tip holds the whole text with its suffix; when it fits,
    // the tip is empty.
    QCOMPARE(shownToolTip(label.toolTip()), tipped ? text + suffix : QString());
    // No tip while the field is open over the label.
    label.editStart();
    QCOMPARE(label.toolTip(), QString());
    label.editFinish();
    QCOMPARE(shownToolTip(label.toolTip()), tipped ? text + suffix : QString());
}

// ---------------------------------------------------------------------------
// The one-line text field

void TestTextControllers::textEditorRect_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("horizontal covers the label") << QSize(80, 20) << int(Qt::Horizontal) << QRect(0, 0, 80, 20);
    // A vertical label of 20 x 100 gets a horizontal editor 100 wide and 20 high, its bottom-left
    // on the label's: y = 100 - 20 = 80.
    QTest::newRow("vertical lies at the bottom-left") << QSize(20, 100) << int(Qt::Vertical) << QRect(0, 80, 100, 20);
}

void TestTextControllers::textEditorRect()
{
    QFETCH(QSize, size);
    QFETCH(int, orientation);
    QFETCH(QRect, rect);
    // editorRect is static and depends only on the size and orientation, so the placement is
    // checked without building a widget.
    QCOMPARE(TextEditController::editorRect(size, Qt::Orientation(orientation)), rect);
}

void TestTextControllers::textEditorCommitsOrDiscards_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("written");
    QTest::newRow("Enter, unchanged") << QString() << "enter" << QStringList{};
    // Retyping the same text commits nothing, because the value has not changed.
    QTest::newRow("Enter, retyped the same") << "Kick" << "enter" << QStringList{};
    QTest::newRow("Enter, changed") << "Snare" << "enter" << QStringList{"Snare"};
    QTest::newRow("Escape") << "Snare" << "escape" << QStringList{};
    // Shift+Escape is left to the line edit itself, so the field neither writes nor closes.
    QTest::newRow("Shift+Escape is the field's own") << "Snare" << "shift-escape" << QStringList{};
    // Moving the focus away and hiding the label both commit what was typed, just as Enter does.
    QTest::newRow("focus moves away") << "Snare" << "focus" << QStringList{"Snare"};
    QTest::newRow("label hidden") << "Snare" << "hide" << QStringList{"Snare"};
}

void TestTextControllers::textEditorCommitsOrDiscards()
{
    QFETCH(QString, typed);
    QFETCH(QString, action);
    QFETCH(QStringList, written);
    Page<TextEditController> page(FakeMemAPI::kName, QRect(100, 50, 80, 20));
    page.api.setString(FakeMemAPI::kName, 0, 0, "Kick");
    page.openEditor();
    QLineEdit* editor = page.control->lineEdit();
    // The editor is a child of the window rather than of the control, so its geometry is in window
    // coordinates and matches the control's.
    QCOMPARE(editor->parentWidget(), &page.window);
    QCOMPARE(editor->geometry(), QRect(100, 50, 80, 20));
    // The whole text starts selected, so typing replaces "Kick" instead of adding to it.
    QCOMPARE(editor->selectedText(), QStringLiteral("Kick"));
    QVERIFY(!editor->testAttribute(Qt::WA_InputMethodEnabled));
    if (!typed.isEmpty())
        QTest::keyClicks(editor, typed);
    if (action == "enter")
        QTest::keyClick(editor, Qt::Key_Return);
    else if (action == "escape")
        QTest::keyClick(editor, Qt::Key_Escape);
    else if (action == "shift-escape")
        QTest::keyClick(editor, Qt::Key_Escape, Qt::ShiftModifier);
    else if (action == "focus")
        page.other->setFocus();
    else if (action == "hide")
        page.control->hide();
    // Lets any queued closing or focus handling run before the writes are counted.
    QCoreApplication::processEvents();
    QCOMPARE(stringWrites(page.api), written);
    // Of all the actions, only Shift+Escape leaves the editor open.
    QCOMPARE(page.control->isEditing(), action == "shift-escape");
    // The control shows what was written, or keeps "Kick" when nothing was.
    QCOMPARE(page.control->string(), written.isEmpty() ? QStringLiteral("Kick") : written.first());
    // Enter and Escape hand the focus back to the control; the focus and hide rows move it
    // elsewhere on purpose.
    if (action == "enter" || action == "escape")
        QCOMPARE(QApplication::focusWidget(), page.control);
}

void TestTextControllers::textEditorOverAVerticalLabel()
{
    Page<TextEditController> page(FakeMemAPI::kName, QRect(50, 20, 20, 100));
    page.control->setOrientation(Qt::Vertical);
    page.openEditor();
    // editorRect gives (0, 80, 100, 20) for a 20 x 100 label; offset by the control's position
    // (50, 20), that is (50, 100, 100, 20).
    QCOMPARE(page.control->lineEdit()->geometry(), QRect(50, 100, 100, 20));
    page.control->move(60, 30);
    // The open editor follows the control: moving it by (10, 10) moves the field by the same
    // amount.
    QCOMPARE(page.control->lineEdit()->geometry(), QRect(60, 110, 100, 20));
}

void TestTextControllers::textEditorHonoursAValidatorOnItsLineEdit_data()
{
    QTest::addColumn<bool>("onTheControl");
    QTest::newRow("set on the line edit") << false;
    QTest::newRow("given to the control before its field is made") << true;
}

void TestTextControllers::textEditorHonoursAValidatorOnItsLineEdit()
{
    QFETCH(bool, onTheControl);
    Page<TextEditController> page(FakeMemAPI::kLevel, QRect(100, 50, 80, 20));
    // With a range of 10 to 99, "5" is only intermediate input, while "55" is acceptable.
    QIntValidator validator(10, 99);
    // Both rows must give the same result whether the validator goes through the control or
    // straight onto its line edit.
    if (onTheControl)
        page.control->setValidator(&validator);
    else
        page.control->lineEdit()->setValidator(&validator);
    page.openEditor();
    QTest::keyClicks(page.control->lineEdit(), "5");
    QTest::keyClick(page.control->lineEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    // Incomplete input neither commits nor closes the field.
    QVERIFY(page.control->isEditing());
    // openEditor reset the counters, so zero means the intermediate "5" wrote nothing.
    QCOMPARE(page.api.calls("setString"), 0);
    QTest::keyClicks(page.control->lineEdit(), "5");
    QTest::keyClick(page.control->lineEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QVERIFY(!page.control->isEditing());
    // The level address keeps the typed text as the integer 55.
    QCOMPARE(page.api.stored(FakeMemAPI::kLevel, 0, 0), 55);
}

void TestTextControllers::textFieldWheel_data()
{
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("expected");
    // Starting from 50 with a wheel step of 10, one notch gives 60, while Shift moves by a single
    // unit to 51.
    QTest::newRow("one notch is the wheel step") << QList<int>{120} << false << 60;
    QTest::newRow("with Shift, one unit") << QList<int>{120} << true << 51;
    // Partial deltas add up: four quarter notches make one whole notch, giving 60.
    QTest::newRow("four quarter notches") << QList<int>{30, 30, 30, 30} << false << 60;
    // The 90 left over in one direction is dropped when the wheel turns back, so -120 is a single
    // notch down: 50 - 10 = 40.
    QTest::newRow("turning back drops the rest") << QList<int>{90, -120} << false << 40;
    // Two notches down with Shift move two units: 50 - 2 = 48.
    QTest::newRow("down with Shift") << QList<int>{-240} << true << 48;
}

void TestTextControllers::textFieldWheel()
{
    QFETCH(QList<int>, deltas);
    QFETCH(bool, shift);
    QFETCH(int, expected);
    FakeMemAPI api;
    api.deviceWrite(FakeMemAPI::kLevel, 0, 0, 50);
    TextEditController field;
    // This step is what one unshifted notch adds to the stored level.
    field.setWheelStep(10);
    field.setAddress(FakeMemAPI::kLevel);
    field.setMemAPI(&api);
    for (int delta : deltas)
        sendWheel(&field, delta, shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(api.stored(FakeMemAPI::kLevel, 0, 0), expected);
    // The control's text follows the value written by the wheel.
    QCOMPARE(field.string(), QString::number(expected));
}

// ---------------------------------------------------------------------------
// The multi-line name field

void TestTextControllers::multiLineKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // A key of 0 in the rows below means no key is pressed; only the action follows the typing.
    QTest::addColumn<QString>("action"); // what follows the key: nothing, or a commit by Enter
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<bool>("editing");
    const int enter = Qt::Key_Enter;
    const int ret = Qt::Key_Return;
    const int keypad = Qt::KeypadModifier;
    const int alt = Qt::AltModifier;
    const int shift = Qt::ShiftModifier;
    QTest::newRow("Return commits") << ret << 0 << "" << QStringList{"Snare"} << false;
    // The keypad Enter key arrives with KeypadModifier and commits just as Return does.
    QTest::newRow("keypad Enter commits") << enter << keypad << "" << QStringList{"Snare"} << false;
    // Alt with Return or keypad Enter inserts a line break and keeps the field open, and a later
    // Return commits the text with the break.
    QTest::newRow("Alt+Return breaks the line") << ret << alt << "" << QStringList{} << true;
    QTest::newRow("Alt+Return, then Return") << ret << alt << "enter" << QStringList{"Snare\n"} << false;
    QTest::newRow("Alt+keypad Enter, then Return")
        << enter << (alt | keypad) << "enter" << QStringList{"Snare\n"} << false;
    // Shift+Return neither breaks the line nor commits, so the text is still "Snare" when Return
    // follows.
    QTest::newRow("Shift+Return does nothing") << ret << shift << "" << QStringList{} << true;
    QTest::newRow("Shift+Return, then Return") << ret << shift << "enter" << QStringList{"Snare"} << false;
    QTest::newRow("Escape discards") << int(Qt::Key_Escape) << 0 << "" << QStringList{} << false;
    QTest::newRow("focus moves away") << 0 << 0 << "focus" << QStringList{"Snare"} << false;
    QTest::newRow("controller hidden") << 0 << 0 << "hide" << QStringList{"Snare"} << false;
}

void TestTextControllers::multiLineKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, action);
    QFETCH(QStringList, written);
    QFETCH(bool, editing);
    Page<MultiLineTextEditController> page(FakeMemAPI::kName, QRect(100, 50, 80, 40));
    page.api.setString(FakeMemAPI::kName, 0, 0, "Kick");
    page.openEditor();
    QPlainTextEdit* editor = page.control->textEdit();
    QCOMPARE(editor->parentWidget(), &page.window);
    QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("Kick"));
    QVERIFY(!editor->testAttribute(Qt::WA_InputMethodEnabled));
    // "Kick" starts selected, so the typed text replaces it entirely.
    QTest::keyClicks(editor, "Snare");
    if (key != 0)
        QTest::keyClick(editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (action == "enter")
        QTest::keyClick(editor, Qt::Key_Return);
    else if (action == "focus")
        page.other->setFocus();
    else if (action == "hide")
        page.control->hide();
    QCoreApplication::processEvents();
    QCOMPARE(stringWrites(page.api), written);
    QCOMPARE(page.control->isEditing(), editing);
    if (editing)
        QCOMPARE(editor->toPlainText(), modifiers & Qt::AltModifier ? QStringLiteral("Snare\n") : QStringLiteral("Snare"));
    // After Escape discards the edit, the focus returns to the control.
    if (key == Qt::Key_Escape)
        QCOMPARE(QApplication::focusWidget(), page.control);
}

void TestTextControllers::multiLineIgnoresFocusGoingToAPopup()
{
    Page<MultiLineTextEditController> page(FakeMemAPI::kName, QRect(100, 50, 80, 40));
    page.openEditor();
    QTest::keyClicks(page.control->textEdit(), "Tom");
    QMenu menu(&page.window);
    menu.addAction(QStringLiteral("Copy"));
    bool editingWhileOpen = false;
    // Starts at -1 so the comparison proves the timer callback actually ran.
    int writesWhileOpen = -1;
    // A zero-delay timer fires inside the menu's own event loop, so it samples the field while the
    // popup holds the focus, then closes the menu.
    QTimer::singleShot(0, &menu, [&] {
        editingWhileOpen = page.control->isEditing();
        writesWhileOpen = page.api.calls("setString");
        menu.close();
    });
    // exec blocks until the callback closes the menu.
    menu.exec(page.window.mapToGlobal(QPoint(120, 60)));
    // (Offscreen has no window manager to give the focus back to the window
    // after the menu, so what follows the menu is not checked here.)
    QVERIFY(editingWhileOpen);
    QCOMPARE(writesWhileOpen, 0);
}

void TestTextControllers::multiLineValidatorUndoesRejectedKeystrokes()
{
    Page<MultiLineTextEditController> page(kLongName, QRect(100, 50, 120, 40));
    // The pattern allows at most 16 characters from its range, so a sixteenth character is still
    // accepted.
    QRegExpValidator validator(QRegExp(QStringLiteral("[\\x20-\\x7e]{0,16}")));
    page.control->setValidator(&validator);
    page.api.setString(kLongName, 0, 0, "ABCDEFGHIJKLMNO"); // 15 characters
    page.openEditor();
    QPlainTextEdit* editor = page.control->textEdit();
    // Ctrl+Home followed by five Right presses puts the cursor at position 5, between "E" and "F".
    QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(editor, Qt::Key_Right);
    QTest::keyClicks(editor, "x"); // the sixteenth character is accepted
    QCOMPARE(editor->toPlainText(), QStringLiteral("ABCDExFGHIJKLMNO"));
    QCOMPARE(editor->textCursor().position(), 6);
    // A seventeenth character breaks the limit, so the keystroke is undone and both text and
    // cursor go back to how they were.
    QTest::keyClicks(editor, "y"); // the seventeenth is undone, the cursor stays
    QCOMPARE(editor->toPlainText(), QStringLiteral("ABCDExFGHIJKLMNO"));
    QCOMPARE(editor->textCursor().position(), 6);
    QTest::keyClick(editor, Qt::Key_Return, Qt::AltModifier); // a line break is no printable character
    QCOMPARE(editor->toPlainText(), QStringLiteral("ABCDExFGHIJKLMNO"));
    QCOMPARE(editor->textCursor().position(), 6);
    // Backspace removes the "x" at position 5 and "z" takes its place, bringing the text back to
    // 16 characters.
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, "z");
    QCOMPARE(editor->toPlainText(), QStringLiteral("ABCDEzFGHIJKLMNO"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Return commits, and the validated text is the single string written.
    QCOMPARE(stringWrites(page.api), QStringList{"ABCDEzFGHIJKLMNO"});

    // A stored name the rules would refuse still opens, and a rejected
    // keystroke returns to it rather than to the last session's text.
    page.api.setString(kLongName, 0, 0, "a\tb");
    page.openEditor();
    QCOMPARE(editor->toPlainText(), QStringLiteral("a\tb"));
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor, "c");
    QCOMPARE(editor->toPlainText(), QStringLiteral("a\tb"));
    QTest::keyClick(editor, Qt::Key_Escape);
    // openEditor zeroed the counters, so Escape discarding the edit leaves no write.
    QCOMPARE(page.api.calls("setString"), 0);
}

void TestTextControllers::multiLineKeptInside_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("placed");
    QTest::newRow("inside stays") << QRect(10, 10, 60, 30) << QRect(10, 10, 60, 30);
    // In a 300 x 200 window, 280 + 60 = 340 reaches past the right edge, so the rectangle moves
    // left to x = 300 - 60 = 240.
    QTest::newRow("over the right edge") << QRect(280, 50, 60, 30) << QRect(240, 50, 60, 30);
    // 190 + 30 = 220 reaches past the bottom edge, so the rectangle moves up to y = 200 - 30 =
    // 170.
    QTest::newRow("over the bottom edge") << QRect(100, 190, 60, 30) << QRect(100, 170, 60, 30);
    QTest::newRow("over the left and top") << QRect(-10, -5, 60, 30) << QRect(0, 0, 60, 30);
    // A rectangle wider than the window keeps its width and is pinned at x = 0.
    QTest::newRow("wider than the window") << QRect(-20, 10, 400, 30) << QRect(0, 10, 400, 30);
}

void TestTextControllers::multiLineKeptInside()
{
    QFETCH(QRect, rect);
    QFETCH(QRect, placed);
    // keptInside is static and depends only on the rectangle and the window size.
    QCOMPARE(MultiLineTextEditController::keptInside(rect, QSize(300, 200)), placed);
}

void TestTextControllers::multiLineEditorNearTheWindowEdge()
{
    // In a 300 x 200 window the editor of (250, 170, 60 x 20), 40 high, would
    // stick out 10 pixels right and 10 below.
    Page<MultiLineTextEditController> page(FakeMemAPI::kName, QRect(250, 170, 60, 20));
    // The editor is taller than the control, which is why it needs room below.
    page.control->setEditHeight(40);
    page.openEditor();
    QPlainTextEdit* editor = page.control->textEdit();
    // The 60 x 40 editor at (250, 170) would end at 310 and 210, so it moves back by 10 in each
    // direction to (240, 160).
    QCOMPARE(editor->geometry(), QRect(240, 160, 60, 40));
    QCOMPARE(editor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    page.control->move(100, 20);
    // Once moved inside the window, the open editor is placed exactly at the control again.
    QCOMPARE(editor->geometry(), QRect(100, 20, 60, 40));
    page.control->setEditHeight(0);
    // An edit height of 0 makes the editor as high as the control.
    QCOMPARE(editor->geometry(), QRect(100, 20, 60, 20));
}

void TestTextControllers::multiLineToolTip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("singleLine");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("tipped");
    QTest::newRow("short name fits") << "Kick" << false << QSize(100, 40) << false;
    QTest::newRow("two lines fit") << "Kick\nIn" << false << QSize(100, 40) << false;
    QTest::newRow("a line too wide") << "Kick\nOverheadLeft" << false << QSize(40, 40) << true;
    // Five lines do not fit in 40 pixels of height, so the tip appears even though each line is
    // narrow.
    QTest::newRow("too many lines") << "A\nB\nC\nD\nE" << false << QSize(100, 40) << true;
    // In single-line mode only the width is checked: "Kick In" overflows 20 pixels but fits in
    // 100.
    QTest::newRow("single line too wide") << "Kick In" << true << QSize(20, 40) << true;
    QTest::newRow("single line fits") << "Kick In" << true << QSize(100, 40) << false;
}

void TestTextControllers::multiLineToolTip()
{
    QFETCH(QString, text);
    QFETCH(bool, singleLine);
    QFETCH(QSize, size);
    QFETCH(bool, tipped);
    MultiLineTextEditController field;
    paintPlain(field);
    field.resize(size);
    field.setSingleLine(singleLine);
    field.setString(text);
    // When tipped, the tip is the full text including any line breaks; otherwise it is empty.
    QCOMPARE(shownToolTip(field.toolTip()), tipped ? text : QString());
}

// ---------------------------------------------------------------------------
// Controls rebuilt while their editors are open

void TestTextControllers::controlsDestroyedWithTheirEditorsOpen()
{
    {
        Page<TextEditController> page(FakeMemAPI::kName, QRect(100, 50, 80, 20));
        page.openEditor();
        QTest::keyClicks(page.control->lineEdit(), "Snare");
        // QPointer becomes null when the editor is destroyed, even though the window is its
        // parent.
        QPointer<QLineEdit> editor = page.control->lineEdit();
        // The control is deleted while its editor is open and holds typed, uncommitted text.
        delete page.control;
        QVERIFY(editor.isNull());
        // No private line edit is left behind in the window.
        QVERIFY(page.window.findChildren<TextEditControllerPrivate::LineEdit*>().isEmpty());
        // Whatever now holds the focus receives Escape; the deleted control must not react to it.
        if (QWidget* focus = QApplication::focusWidget())
            QTest::keyClick(focus, Qt::Key_Escape);
        // Moving the focus would commit an open edit, so it must write nothing now.
        page.other->setFocus();
        QCoreApplication::processEvents();
        // The typed "Snare" is never written to the fake.
        QCOMPARE(page.api.calls("setString"), 0);
        // The fake reports no registrations left once the control is gone.
        QCOMPARE(page.api.registrationCount(), 0);
    }
    {
        Page<MultiLineTextEditController> page(FakeMemAPI::kName, QRect(100, 50, 80, 40));
        page.openEditor();
        QTest::keyClicks(page.control->textEdit(), "Snare");
        QPointer<QPlainTextEdit> editor = page.control->textEdit();
        delete page.control;
        QVERIFY(editor.isNull());
        // Deleting the multi-line control also removes its text edit, so Return and the focus
        // change below reach nothing that could commit.
        QVERIFY(page.window.findChildren<QPlainTextEdit*>().isEmpty());
        if (QWidget* focus = QApplication::focusWidget())
            QTest::keyClick(focus, Qt::Key_Return);
        page.other->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(page.api.calls("setString"), 0);
        QCOMPARE(page.api.registrationCount(), 0);
    }
}

// Expands to a main that creates the application and runs the private slots in the order they are
// declared.
QTEST_MAIN(TestTextControllers)
// ---------------------------------------------------------------------------
// Editors made when an edit starts, not with their controls

void TestTextControllers::editorsAreMadeWhenAnEditStarts()
{
    {
        // A field before the control in the focus chain and one after it: Tab
        // from the open editor reaches the one after, as it did when every
        // control made its editor at once.
        FakeMemAPI api;
        QWidget window;
        // Made in this order, the widgets chain the focus as before, control, after, so Tab from
        // the editor should reach the field after the control.
        auto* before = new QLineEdit(&window);
        auto* control = new TextEditController(&window);
        auto* after = new QLineEdit(&window);
        window.resize(300, 200);
        before->setGeometry(10, 10, 60, 20);
        control->setGeometry(100, 50, 80, 20);
        after->setGeometry(10, 170, 60, 20);
        control->setAddress(FakeMemAPI::kName);
        control->setMemAPI(&api);
        api.setString(FakeMemAPI::kName, 0, 0, "Kick");
        QRegExpValidator letters(QRegExp(QStringLiteral("[A-Za-z]*")));
        // The validator is given before any editor exists and must be handed on to the field once
        // it is made.
        control->setValidator(&letters);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Showing the window alone makes no editor.
        QVERIFY(window.findChildren<TextEditControllerPrivate::LineEdit*>().isEmpty());

        QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, control->geometry().center());
        QVERIFY(control->isEditing());
        const QList<TextEditControllerPrivate::LineEdit*> made =
            window.findChildren<TextEditControllerPrivate::LineEdit*>();
        QCOMPARE(made.size(), 1);
        QCOMPARE(made.first()->validator(), &letters);
        // The letters-only validator drops the "4", leaving "Snare".
        QTest::keyClicks(made.first(), "Sn4are");
        // Tab both commits the edit and moves the focus on to the next field in the chain.
        QTest::keyClick(made.first(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), after);
        QCOMPARE(control->string(), QStringLiteral("Snare"));

        // The next edit opens the same field.
        QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, control->geometry().center());
        QVERIFY(control->isEditing());
        // The same list shows the second edit reuses the field the first one made rather than
        // making another.
        QCOMPARE(window.findChildren<TextEditControllerPrivate::LineEdit*>(), made);
    }
    {
        Page<MultiLineTextEditController> page(FakeMemAPI::kName, QRect(100, 50, 80, 40));
        // The multi-line field likewise has no text edit before its first edit begins.
        QVERIFY(page.window.findChildren<QPlainTextEdit*>().isEmpty());
        page.openEditor();
        const QList<QPlainTextEdit*> made = page.window.findChildren<QPlainTextEdit*>();
        QCOMPARE(made.size(), 1);
        QCOMPARE(page.control->textEdit(), made.first());
        // Escape closes the editor, and reopening it leaves the one text edit it already made.
        QTest::keyClick(made.first(), Qt::Key_Escape);
        page.openEditor();
        QCOMPARE(page.window.findChildren<QPlainTextEdit*>(), made);
    }
}

#include "tst_TextControllers.moc"
