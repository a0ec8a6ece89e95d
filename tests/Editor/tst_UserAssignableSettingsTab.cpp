// The User Assignable page's own behaviour in a real window over the real
// parameter API, every edit it sends recorded: the key refresh shows colours,
// labels, functions and parameters as stored (codes the menu does not offer
// and parameters past their choices included) and never writes; a choice in a
// pull-down writes the key's word exactly once; the label validator; the
// current-key marker; where the colour popup opens, and a second popup
// replacing a first; notifications from a worker thread.
#include <QtTest>

#include <thread>

#include "MenuAnswer.h"
#include "UserAssignableFixture.h"

using ua::word;

namespace {

// The choices "1" to "n" of a parameter that counts, e.g. numbers(8) gives "1" to "8".
QStringList numbers(int n)
{
    QStringList list;
    for (int i = 1; i <= n; ++i)
        list << QString::number(i);
    return list;
}

// The only choice shown for a function without parameters.
const QStringList kNone{"---"};
const QStringList kSpeakers{"A", "B", "C", "D"};
const QStringList kOscillator{"50", "100", "400", "1k", "10k", "Pink20-20k", "Pink500-2k"};
// The function pull-down's 20 entries; an entry's index is the pull-down's value, which
// keyWords_data expects to be code − 1 for codes 2 to 20 and 0 for code 0.
const QStringList kFunctions{"---",
                             "Headphone Source",
                             "Headphone Source\nSum",
                             "Main Monitor\nCH Solo/Mute",
                             "Main Monitor\nCH Solo/Mute Mode",
                             "Speaker Select",
                             "Talkback\nDestination",
                             "Cough Mute",
                             "Cough Status",
                             "Cough Mute\nOverride",
                             "RTB Status",
                             "Oscillator Source",
                             "Headphone Mute",
                             "Cue Mute",
                             "Studio Speaker Mute",
                             "LFE Filter",
                             "LFE Trim",
                             "Snapshot Recall",
                             "Filter Type Change to IIR",
                             "Generic Function"};

QImage image(const char* name)
{
    return QPixmap(QStringLiteral(":/Editor/Images/") + QLatin1String(name)).toImage();
}

using Writes = QList<QPair<int, int>>;

} // namespace

class TestUserAssignableSettingsTab : public QObject {
    Q_OBJECT

private:
    // Holds the window, the API and the page; its sink records every edit sent, and functionWrites
    // and colourKeys read back what it recorded. Its key indices are zero-based.
    ua::Fixture m;

    // The entries the pull-down's own menu checks, read from the open menu.
    QStringList checkedInMenu(PullDownButtonController* pullDown)
    {
        MenuAnswer answer({});
        QTest::mouseClick(pullDown, Qt::LeftButton);
        if (!answer.shown.opened) {
            qWarning("no menu");
            // A sentinel rather than an empty list, since several expected lists are empty and
            // would otherwise pass when no menu opened.
            return {QStringLiteral("(no menu)")};
        }
        return answer.shown.checked;
    }

    void pick(PullDownButtonController* pullDown, const QString& entry)
    {
        // The answer chooses `entry` when the menu opens; the entry is printed if no menu appears.
        MenuAnswer answer({entry});
        QTest::mouseClick(pullDown, Qt::LeftButton);
        QVERIFY2(answer.shown.opened, qPrintable(entry));
    }

    // Moves the window so that the bottom-left corner of `button` lies at `global`.
    void putButtonAt(QWidget* button, const QPoint& global)
    {
        // The button's bottom-left corner in global coordinates; the window moves by the
        // difference, e.g. from (300, 400) to (100, 120) it moves by (−200, −280).
        const QPoint now = button->mapToGlobal(QPoint(0, button->height()));
        m.window->move(m.window->pos() + global - now);
        // Retried because the window system may apply the move later.
        QTRY_COMPARE_WITH_TIMEOUT(button->mapToGlobal(QPoint(0, button->height())), global, 30000);
    }

    QList<UserAssignableColorPopup*> popups() const
    {
        // Direct children only: the popups the page has created and not yet deleted.
        return m.page->findChildren<UserAssignableColorPopup*>(QString(), Qt::FindDirectChildrenOnly);
    }

private slots:
    void initTestCase() { QuietWindowMessages::install(); }
    void cleanupTestCase()
    {
        // Drops the window and API left over from the last test.
        m.drop();
        QuietWindowMessages::restore();
    }
    void cleanup()
    {
        // A failed test may leave a popup, an editor or changed memory behind, so the next use
        // starts afresh.
        if (QTest::currentTestFailed())
            m.drop();
    }

    // ---- the key refresh -----------------------------------------------------------

    void keyColours_data()
    {
        // In these rows a lightness of 128 or more counts as light and takes black text and the
        // black chevron, and anything lower as dark with white; e.g. (1, 255, 112) has lightness
        // (255 + 1) / 2 = 128.
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::addColumn<bool>("dark");
        QTest::newRow("white, the default") << 255 << 255 << 255 << false;
        QTest::newRow("navy") << 0 << 0 << 128 << true;
        QTest::newRow("grey of lightness 128 is light") << 128 << 128 << 128 << false;
        QTest::newRow("grey of lightness 127 is dark") << 127 << 127 << 127 << true;
        QTest::newRow("lime, lightness 128") << 1 << 255 << 112 << false;
        QTest::newRow("pure red, lightness 128") << 255 << 0 << 0 << false;
        QTest::newRow("blue, lightness 127") << 0 << 0 << 254 << true;
        QTest::newRow("black") << 0 << 0 << 0 << true;
    }
    void keyColours()
    {
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        QFETCH(bool, dark);
        m.use();
        // Zero-based, so key 9 is the tenth key, whose place widget is named Place10.
        const int key = 9;
        const QColor neighbour = m.storedColour(key + 1);
        // From another colour, so that every row changes something.
        m.storeColour(key, 10, 200, 30);
        m.storeColour(key, red, green, blue);

        const QColor colour(red, green, blue);
        const QColor text = dark ? QColor(Qt::white) : QColor(Qt::black);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            QCOMPARE(m.place(key)->palette().color(group, QPalette::Window), colour);
            QCOMPARE(m.place(key)->palette().color(group, QPalette::WindowText), text);
            QCOMPARE(m.color(key)->palette().color(group, QPalette::Button), colour);
            // The colour button's highlight is the key colour lightened to 140 %.
            QCOMPARE(m.color(key)->palette().color(group, QPalette::Highlight), colour.lighter(140));
        }
        // The place's number and label take their text colour from the place.
        QCOMPARE(m.placeLabel(key)->palette().color(QPalette::WindowText), text);
        QCOMPARE(m.place(key)->findChild<QLabel*>(QStringLiteral("m_pUserAssignablePlace10Number"))
                     ->palette()
                     .color(QPalette::WindowText),
                 text);
        QCOMPARE(m.color(key)->pixmaps().toImage(),
                 image(dark ? "pulldown_color_white.png" : "pulldown_color_black.png"));
        // The next key keeps its own colour.
        QCOMPARE(m.place(key + 1)->palette().color(QPalette::Window), neighbour);
        // A refresh only shows stored values and sends nothing.
        QVERIFY(m.sink.sent().empty());
    }

    void keyLabels_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a word") << "Talk";
        QTest::newRow("two lines") << "Cue\nMute";
        QTest::newRow("markup stays text") << "<b>Mic</b>";
        QTest::newRow("seventeen") << "ABCDEFGHIJKLMNOPQ";
        QTest::newRow("empty") << "";
    }
    void keyLabels()
    {
        QFETCH(QString, text);
        m.use();
        // Zero-based key 31; "old" is stored first, so even the empty row changes the label.
        const int key = 30;
        QVERIFY(m.api->setString(SMD_UserAssignLabel, key, 0, "old"));
        QCOMPARE(m.placeLabel(key)->text(), QStringLiteral("old"));
        QVERIFY(m.api->setString(SMD_UserAssignLabel, key, 0, text.toStdString()));
        QCOMPARE(m.placeLabel(key)->text(), text);
        // Plain text, so "<b>Mic</b>" shows its tags as written.
        QCOMPARE(m.placeLabel(key)->textFormat(), Qt::PlainText);
        QCOMPARE(m.label(key)->string(), text);
        // The label change sends no function word.
        QCOMPARE(m.sink.count(SMD_UserAssignFunction), 0);
    }

    void keyWords_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("function");   // caption
        QTest::addColumn<int>("functionValue");  // 20: past the menu
        QTest::addColumn<QStringList>("functionChecked");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QString>("parameter");  // caption
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("parameterChecked");

        // Each row gives the stored word, the function caption, value and checked entries, then
        // the parameter choices, caption, enabled state and checked entries.
        QTest::newRow("no function") << 0 << "---" << 0 << QStringList{"---"} << kNone << "---" << false
                                     << QStringList();
        // The parameter is shown one-based: word(2, 7) shows the eighth choice, "8".
        QTest::newRow("Headphone Source 8") << word(2, 7) << "Headphone Source" << 1
                                            << QStringList{"Headphone Source"} << numbers(8) << "8" << true
                                            << QStringList{"8"};
        QTest::newRow("a name with a line feed")
            << word(3) << "Headphone Source\nSum" << 2 << QStringList{"Headphone Source\nSum"} << kNone << "---"
            << false << QStringList();
        QTest::newRow("CH Solo/Mute 32") << word(4, 31) << "Main Monitor\nCH Solo/Mute" << 3
                                         << QStringList{"Main Monitor\nCH Solo/Mute"} << numbers(32) << "32" << true
                                         << QStringList{"32"};
        QTest::newRow("Speaker Select C") << word(6, 2) << "Speaker Select" << 5 << QStringList{"Speaker Select"}
                                          << kSpeakers << "C" << true << QStringList{"C"};
        QTest::newRow("Talkback Destination 1") << word(7) << "Talkback\nDestination" << 6
                                                << QStringList{"Talkback\nDestination"} << numbers(8) << "1" << true
                                                << QStringList{"1"};
        QTest::newRow("Oscillator Source") << word(12, 6) << "Oscillator Source" << 11
                                           << QStringList{"Oscillator Source"} << kOscillator << "Pink500-2k" << true
                                           << QStringList{"Pink500-2k"};
        QTest::newRow("Studio Speaker Mute 5") << word(15, 4) << "Studio Speaker Mute" << 14
                                               << QStringList{"Studio Speaker Mute"} << numbers(8) << "5" << true
                                               << QStringList{"5"};
        QTest::newRow("LFE Trim") << word(17) << "LFE Trim" << 16 << QStringList{"LFE Trim"} << kNone << "---"
                                  << false << QStringList();
        QTest::newRow("Snapshot Recall 20") << word(18, 19) << "Snapshot Recall" << 17
                                            << QStringList{"Snapshot Recall"} << numbers(20) << "20" << true
                                            << QStringList{"20"};
        QTest::newRow("Generic Function 10") << word(20, 9) << "Generic Function" << 19
                                             << QStringList{"Generic Function"} << numbers(10) << "10" << true
                                             << QStringList{"10"};
        // Codes the menu does not offer show as themselves, nothing checked.
        QTest::newRow("Custom Function") << word(1) << "Custom Function" << 20 << QStringList() << kNone << "---"
                                         << false << QStringList();
        QTest::newRow("code 21") << word(21, 3) << "---" << 20 << QStringList() << kNone << "---" << false
                                 << QStringList();
        // The largest positive int also shows "---", with the value past the menu.
        QTest::newRow("the highest word") << 0x7FFFFFFF << "---" << 20 << QStringList() << kNone << "---" << false
                                          << QStringList();
        // A parameter past its choices: no choice checked either.
        QTest::newRow("Speaker Select, parameter 9") << word(6, 9) << "Speaker Select" << 5
                                                     << QStringList{"Speaker Select"} << kSpeakers << "---" << true
                                                     << QStringList();
        QTest::newRow("no function, parameter 5") << word(0, 5) << "---" << 0 << QStringList{"---"} << kNone
                                                  << "---" << false << QStringList();
    }
    void keyWords()
    {
        QFETCH(int, stored);
        QFETCH(QString, function);
        QFETCH(int, functionValue);
        QFETCH(QStringList, functionChecked);
        QFETCH(QStringList, choices);
        QFETCH(QString, parameter);
        QFETCH(bool, enabled);
        QFETCH(QStringList, parameterChecked);
        m.use();
        const int key = 12;
        // From a word with a long parameter list, so that each row lowers it.
        m.store(key, word(4, 31));
        m.store(key, stored);

        PullDownButtonController* f = m.function(key);
        PullDownButtonController* p = m.parameter(key);
        // The function pull-down always offers the same 20 entries, whatever is stored.
        QCOMPARE(f->textList(), kFunctions);
        QCOMPARE(f->text(), function);
        QCOMPARE(f->value(), functionValue);
        QCOMPARE(p->textList(), choices);
        QCOMPARE(p->text(), parameter);
        QCOMPARE(p->isEnabled(), enabled);
        // Only the entry matching the stored code is checked; a code the menu does not offer
        // checks none.
        QCOMPARE(checkedInMenu(f), functionChecked);
        // A disabled pull-down ignores the click, so its menu is read only when enabled.
        if (enabled)
            QCOMPARE(checkedInMenu(p), parameterChecked);
        QCOMPARE(m.stored(key), stored);
        QVERIFY(m.sink.sent().empty());
    }

    // Every code with parameters in and past its choices, one after another on
    // one key: each refresh shows the word and writes nothing.
    void anyStoredWordRefreshesWithoutWriting()
    {
        m.use();
        const int key = 33;
        // Codes from none through those the menu offers, Custom Function, and those past it,
        // combined with parameters inside and far past every list.
        for (int code : {0, 1, 2, 3, 4, 6, 12, 17, 18, 20, 21, 300, 0x7FFF}) {
            for (int parameter : {0, 1, 3, 7, 8, 19, 31, 32, 0xFFFF}) {
                const int stored = word(code, parameter);
                m.store(key, stored);
                QCOMPARE(m.stored(key), stored);
                // Code 1 shows "Custom Function" and codes over 20 show "---"; the others index
                // kFunctions, e.g. code 12 gives kFunctions[11], "Oscillator Source".
                QCOMPARE(m.function(key)->text(), code == 1    ? QStringLiteral("Custom Function")
                                                  : code > 20 ? QStringLiteral("---")
                                                              : kFunctions.at(code == 0 ? 0 : code - 1));
            }
        }
        // A whole series of refreshes sends no function word.
        QCOMPARE(m.sink.count(SMD_UserAssignFunction), 0);
    }

    // ---- choices -------------------------------------------------------------------

    void choices_data()
    {
        // Each row gives the stored word, which pull-down is used, the entry picked, the single
        // word expected to be written (−1 for none) and the parameter caption afterwards.
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("onFunction"); // else on the Parameter pull-down
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("written");     // -1: nothing
        QTest::addColumn<QString>("parameter"); // its caption afterwards

        // Picking the current function writes nothing and keeps parameter 3, shown as "4".
        QTest::newRow("the same function") << word(2, 3) << true << "Headphone Source" << -1 << "4";
        QTest::newRow("another function") << word(2, 7) << true << "Speaker Select" << word(6) << "A";
        // Without the refresh guard the clamped old parameter went out in between.
        QTest::newRow("another function, fewer choices") << word(4, 31) << true << "Oscillator Source" << word(12)
                                                         << "50";
        QTest::newRow("to no function") << word(18, 12) << true << "---" << 0 << "---";
        QTest::newRow("from Custom Function") << word(1) << true << "Cue Mute" << word(14) << "1";
        QTest::newRow("from code 21") << word(21, 2) << true << "---" << 0 << "---";
        QTest::newRow("a parameter") << word(6) << false << "C" << word(6, 2) << "C";
        QTest::newRow("the same parameter") << word(6, 2) << false << "C" << -1 << "C";
        QTest::newRow("the first parameter") << word(4, 31) << false << "1" << word(4) << "1";
        // A stored parameter past the four speakers is replaced by the picked "D", index 3.
        QTest::newRow("past its choices to the last") << word(6, 9) << false << "D" << word(6, 3) << "D";
    }
    void choices()
    {
        QFETCH(int, stored);
        QFETCH(bool, onFunction);
        QFETCH(QString, entry);
        QFETCH(int, written);
        QFETCH(QString, parameter);
        m.use();
        const int key = 20;
        m.store(key, stored);

        pick(onFunction ? m.function(key) : m.parameter(key), entry);
        // A pick writes at most one word, and only to the key used.
        const Writes expected = written < 0 ? Writes() : Writes{qMakePair(key, written)};
        QCOMPARE(m.functionWrites(), expected);
        // Without a write the stored word stays as it was.
        QCOMPARE(m.stored(key), written < 0 ? stored : written);
        QCOMPARE(m.parameter(key)->text(), parameter);
        if (onFunction)
            QCOMPARE(m.function(key)->text(), entry);
    }

    // ---- labels --------------------------------------------------------------------

    void labelValidator_data()
    {
        // The validator keeps at most 17 characters, a line feed counting as one, and drops tabs
        // and letters outside printable ASCII.
        QTest::addColumn<QString>("typed"); // "\n" typed as Alt+Return
        QTest::addColumn<QString>("stored");
        QTest::newRow("17 with a line feed") << "ABCDEFGH\nIJKLMNOP" << "ABCDEFGH\nIJKLMNOP";
        QTest::newRow("an 18th after a line feed") << "ABCDEFGH\nIJKLMNOPQ" << "ABCDEFGH\nIJKLMNOP";
        QTest::newRow("an 18th") << "ABCDEFGHIJKLMNOPQR" << "ABCDEFGHIJKLMNOPQ";
        QTest::newRow("a tab") << "AB\tC" << "ABC";
        QTest::newRow("a non-ASCII letter") << QString::fromUtf8("A\xC3\xA9" "B") << "AB";
        QTest::newRow("space to tilde") << " !~}" << " !~}";
    }
    void labelValidator()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        m.use();
        const int key = 19; // the right column's second row
        MultiLineTextEditController* label = m.label(key);
        // A double-click at the label's position in the window opens its inline editor.
        QTest::mouseDClick(m.handle(), Qt::LeftButton, Qt::NoModifier, m.at(label));
        QPlainTextEdit* editor = label->textEdit();
        QVERIFY(editor != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(editor->isVisible(), 30000);
        // Typed one character at a time, so the validator sees each keystroke.
        for (const QChar c : typed) {
            if (c == QLatin1Char('\n'))
                QTest::keyClick(editor, Qt::Key_Return, Qt::AltModifier);
            else if (c == QLatin1Char('\t'))
                QTest::keyClick(editor, Qt::Key_Tab);
            else
                QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        // The editor already holds only what the validator let through before anything is
        // committed.
        QCOMPARE(editor->toPlainText(), stored);
        // A plain Return commits the text and closes the editor, whereas Alt+Return inserts a line
        // feed.
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!editor->isVisible(), 30000);
        // What was committed is written to the key's label and shown on its place.
        QCOMPARE(QString::fromStdString(m.api->getString(SMD_UserAssignLabel, key, 0)), stored);
        QCOMPARE(m.placeLabel(key)->text(), stored);
    }

    void oneValidatorForEveryLabel()
    {
        m.use();
        // The page owns one validator, which every one of the 35 label editors shares.
        const QValidator* validator = m.label(0)->validator();
        QVERIFY(validator != nullptr);
        QCOMPARE(validator->parent(), m.page);
        for (int key = 0; key < 35; ++key)
            QCOMPARE(m.label(key)->validator(), validator);
    }

    // ---- the current-key marker -----------------------------------------------------

    void markerFollowsTheFocus_data()
    {
        // Each row gives a click target, the key, and the expected positions of the place marker
        // and three frame strips; the left strip is derived from the top one.
        QTest::addColumn<bool>("onPlace"); // else on the key's row
        QTest::addColumn<int>("key");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QPoint>("top");
        QTest::addColumn<QPoint>("right");
        QTest::addColumn<QPoint>("bottom");
        // Zero-based key 22 is key 23, in the fifth row of places, at (155, 332), so the marker
        // sits at (153, 330); its row is the right column's fifth, at y 35 + 4 × 34 = 171, so the
        // top strip is at 169, the right strip at 940 + 332 − 2 = 1270 and the bottom strip at 171
        // + 33 + 2 − 2 = 204.
        QTest::newRow("place of key 23") << true << 22 << QPoint(153, 330) << QPoint(940, 169) << QPoint(1270, 171)
                                         << QPoint(940, 204);
        QTest::newRow("row of key 5") << false << 4 << QPoint(301, 30) << QPoint(585, 169) << QPoint(915, 171)
                                      << QPoint(585, 204);
        QTest::newRow("row of key 18, the left column's last") << false << 17 << QPoint(153, 255) << QPoint(585, 611)
                                                               << QPoint(915, 613) << QPoint(585, 646);
        QTest::newRow("place of key 19, the right column's first")
            << true << 18 << QPoint(227, 255) << QPoint(940, 33) << QPoint(1270, 35) << QPoint(940, 68);
        QTest::newRow("row of key 35") << false << 34 << QPoint(301, 480) << QPoint(940, 577) << QPoint(1270, 579)
                                       << QPoint(940, 612);
    }
    void markerFollowsTheFocus()
    {
        QFETCH(bool, onPlace);
        QFETCH(int, key);
        QFETCH(QPoint, place);
        QFETCH(QPoint, top);
        QFETCH(QPoint, right);
        QFETCH(QPoint, bottom);
        m.use();
        // Clicking a place's label or a row's number should make that key current.
        QWidget* target = onPlace ? static_cast<QWidget*>(m.placeLabel(key)) : m.number(key);
        QTest::mouseClick(m.handle(), Qt::LeftButton, Qt::NoModifier, m.at(target));
        // Retried because the marker may move only after the click's focus change is processed.
        QTRY_COMPARE_WITH_TIMEOUT(m.marker("m_pSelectPlace")->pos(), place, 30000);
        QCOMPARE(m.marker("m_pSelectFrameTop")->pos(), top);
        // The left strip hangs below the top strip, 2 pixels lower.
        QCOMPARE(m.marker("m_pSelectFrameLeft")->pos(), QPoint(top.x(), top.y() + 2));
        QCOMPARE(m.marker("m_pSelectFrameRight")->pos(), right);
        QCOMPARE(m.marker("m_pSelectFrameBottom")->pos(), bottom);
        QVERIFY(m.markersShown());
    }

    // On every key the marker frames the key's place and row by 2 pixels.
    void markerFramesEveryKey()
    {
        m.use();
        for (int key = 0; key < 35; ++key) {
            // Selecting directly, without a click, moves the markers the same way.
            m.page->selectKey(key);
            const QRect row = m.row(key)->geometry().adjusted(-2, -2, 2, 2);
            QCOMPARE(m.marker("m_pSelectPlace")->geometry(), m.place(key)->geometry().adjusted(-2, -2, 2, 2));
            QCOMPARE(m.marker("m_pSelectFrameTop")->geometry(), QRect(row.left(), row.top(), row.width(), 2));
            // QRect::bottom is top + height − 1, so the 2-pixel strip starting at bottom − 1 ends
            // on the grown row's last line.
            QCOMPARE(m.marker("m_pSelectFrameBottom")->geometry(), QRect(row.left(), row.bottom() - 1, row.width(), 2));
            QCOMPARE(m.marker("m_pSelectFrameLeft")->geometry(), QRect(row.left(), row.top() + 2, 2, 33));
            QCOMPARE(m.marker("m_pSelectFrameRight")->geometry(), QRect(row.right() - 1, row.top() + 2, 2, 33));
        }
        // Nothing outside the keys moves it.
        m.page->selectKey(35);
        m.page->selectKey(-1);
        // Both out-of-range keys are ignored, so the marker stays on key 34, the last one
        // selected.
        QCOMPARE(m.marker("m_pSelectPlace")->geometry(), m.place(34)->geometry().adjusted(-2, -2, 2, 2));
    }

    // ---- the colour popup -----------------------------------------------------------

    void colourButtonOpensThePopup()
    {
        m.use();
        // Zero-based key 6, whose neighbour below is checked to stay unchanged.
        const int key = 6;
        const QColor neighbour = m.storedColour(key - 1);
        // A colour that does not change is not sent.
        m.storeColour(key, 255, 255, 255);
        putButtonAt(m.color(key), QPoint(100, 120));
        QTest::mouseClick(m.color(key), Qt::LeftButton);
        UserAssignableColorPopup* popup = m.page->colorPopup();
        QVERIFY(popup != nullptr);
        QVERIFY(popup->isVisible());
        // The popup opens with its top-left at the button's bottom-left corner.
        QCOMPARE(popup->pos(), QPoint(100, 120));
        // The window's fonts reach the popup too: 8 points shown at 11 pixels.
        auto* first = popup->findChild<ColorPushButtonController*>(QStringLiteral("m_pColor1Button"));
        QVERIFY(first != nullptr);
        QCOMPARE(first->font().pixelSize(), 11);

        // Choosing a colour closes the popup and writes the colour to this key alone.
        QTest::mouseClick(first, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m.page->colorPopup() == nullptr, 30000);
        QCOMPARE(m.colourKeys(), QList<int>{key});
        QCOMPARE(m.storedColour(key), QColor(0x00, 0x1F, 0x3F));
        QCOMPARE(m.color(key)->palette().color(QPalette::Button), QColor(0x00, 0x1F, 0x3F));
        // The chosen colour is dark, so the place's text turns white.
        QCOMPARE(m.place(key)->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(m.storedColour(key - 1), neighbour);
        // The closed popup is deleted, not only hidden.
        QTRY_VERIFY_WITH_TIMEOUT(popups().isEmpty(), 30000);
    }

    void popupPlacement_data()
    {
        // Relative to the screen's top-left corner; the popup is 560 x 140.
        QTest::addColumn<QPoint>("corner"); // the Color button's bottom-left corner
        // Each coordinate of a point is counted from the screen's right or bottom edge where the
        // matching component here is 1.
        QTest::addColumn<QPoint>("fromRight"); // 1: x counted from the right edge
        QTest::addColumn<QPoint>("expected");
        QTest::addColumn<QPoint>("expectedFromRight");
        auto row = [](const char* name, QPoint corner, QPoint fromRight, QPoint expected, QPoint expectedFromRight) {
            QTest::newRow(name) << corner << fromRight << expected << expectedFromRight;
        };
        row("well inside", {100, 100}, {0, 0}, {100, 100}, {0, 0});
        row("ending at the right edge", {560, 100}, {1, 0}, {560, 100}, {1, 0});
        // A corner 100 pixels from the right edge would push the 560-wide popup past it, so the
        // popup moves left until its right edge meets the screen's.
        row("past the right edge", {100, 100}, {1, 0}, {560, 100}, {1, 0});
        row("past the bottom edge", {100, 50}, {0, 1}, {100, 140}, {0, 1});
        row("in the bottom-right corner", {10, 10}, {1, 1}, {560, 140}, {1, 1});
        // No screen holds the point: the button's own screen gives the edges.
        row("no screen, left and above", {-300, -200}, {0, 0}, {0, 0}, {0, 0});
        row("no screen, right", {-200, 100}, {1, 0}, {560, 100}, {1, 0});
        row("no screen, below", {50, -300}, {0, 1}, {50, 140}, {0, 1});
    }
    void popupPlacement()
    {
        QFETCH(QPoint, corner);
        QFETCH(QPoint, fromRight);
        QFETCH(QPoint, expected);
        QFETCH(QPoint, expectedFromRight);
        m.use();
        const QRect screen = m.window->screen()->geometry();
        auto toGlobal = [&screen](QPoint p, QPoint fromEnd) {
            // e.g. on a screen from x 0 to 1919, a point 560 from the right becomes x 1920 − 560 =
            // 1360.
            return QPoint(fromEnd.x() != 0 ? screen.right() + 1 - p.x() : screen.left() + p.x(),
                          fromEnd.y() != 0 ? screen.bottom() + 1 - p.y() : screen.top() + p.y());
        };
        const QPoint global = toGlobal(corner, fromRight);
        ColorPushButtonController* button = m.color(26);
        putButtonAt(button, global);
        // Checks that the rows meant to lie off the screen really do, and that the others lie on
        // it.
        QCOMPARE(QGuiApplication::screenAt(global) == nullptr, !screen.contains(global));

        QTest::mouseClick(button, Qt::LeftButton);
        UserAssignableColorPopup* popup = m.page->colorPopup();
        QVERIFY(popup != nullptr);
        QCOMPARE(popup->size(), QSize(560, 140));
        QCOMPARE(popup->pos(), toGlobal(expected, expectedFromRight));
        // Escape closes the popup without choosing, so nothing is sent.
        QTest::keyClick(popup, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(m.page->colorPopup() == nullptr, 30000);
        QVERIFY(m.sink.sent().empty());
    }

    // A popup opened while one is shown replaces it; a close that the first
    // one queued before it went leaves the second alone.
    void secondPopup_data()
    {
        QTest::addColumn<bool>("firstHidden");
        QTest::newRow("the first still shown") << false;
        QTest::newRow("the first hidden, its close queued") << true;
    }
    void secondPopup()
    {
        QFETCH(bool, firstHidden);
        m.use();
        // Keys 3 to 8 start white, as in colourButtonOpensThePopup.
        for (int key = 3; key <= 8; ++key)
            m.storeColour(key, 255, 255, 255);
        // A last key of −1 opens the popup for key 3 alone.
        m.page->openColorPalette(3, -1);
        QPointer<UserAssignableColorPopup> first = m.page->colorPopup();
        QVERIFY(first != nullptr);
        if (firstHidden)
            first->close();
        // (5, 8) covers keys 5 to 8 inclusive, as the keys written at the end show.
        m.page->openColorPalette(5, 8);
        QPointer<UserAssignableColorPopup> second = m.page->colorPopup();
        QVERIFY(second != nullptr);
        QVERIFY(second != first);
        // The first popup has either been deleted already or is hidden.
        QVERIFY(first.isNull() || !first->isVisible());

        QCoreApplication::processEvents();
        // Flushes pending deleteLater requests, which a bare processEvents call may leave queued.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), 30000);
        QVERIFY(!second.isNull());
        // The first popup's close, handled after the second opened, leaves the page still pointing
        // at the second.
        QCOMPARE(m.page->colorPopup(), second.data());
        QVERIFY(second->isVisible());
        QCOMPARE(popups().size(), 1);

        // Choosing a colour in the second popup writes to every key in its range and then deletes
        // it.
        second->selectColor(10);
        QTRY_VERIFY_WITH_TIMEOUT(second.isNull(), 30000);
        QVERIFY(m.page->colorPopup() == nullptr);
        QCOMPARE(m.colourKeys(), (QList<int>{5, 6, 7, 8}));
    }

    void popupArgumentsOutsideTheKeys()
    {
        m.use();
        // A first key below 0 or past 34, a last key before the first, and a last key past 34:
        // none of them opens a popup.
        for (const QPair<int, int>& range : {qMakePair(-1, -1), qMakePair(35, -1), qMakePair(4, 2), qMakePair(0, 35)}) {
            m.page->openColorPalette(range.first, range.second);
            QVERIFY(m.page->colorPopup() == nullptr);
        }
        QVERIFY(popups().isEmpty());
    }

    // ---- threads -------------------------------------------------------------------

    void notificationsFromAWorkerThread()
    {
        m.use();
        constexpr int key = 2;
        m.storeColour(key, 255, 255, 255);
        // The API is changed on a separate thread, as notifications arriving off the GUI thread
        // would be.
        std::thread worker([this] {
            m.api->setValueLocal(SMD_UserAssignColor, key, 0, 0);
            m.api->setValueLocal(SMD_UserAssignColor, key, 1, 0);
            m.api->setValueLocal(SMD_UserAssignColor, key, 2, 128);
            m.api->setValueLocal(SMD_UserAssignFunction, key, 0, word(6, 1));
        });
        worker.join();
        // Nothing touched off the GUI thread: the refresh waits for its event loop.
        QCOMPARE(m.color(key)->palette().color(QPalette::Button), QColor(255, 255, 255));
        QCOMPARE(m.function(key)->text(), QStringLiteral("---"));
        // QTRY runs the event loop, which applies the queued refreshes: navy on the button and
        // Speaker Select with parameter 1, shown as "B".
        QTRY_COMPARE_WITH_TIMEOUT(m.color(key)->palette().color(QPalette::Button), QColor(0, 0, 128), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(m.parameter(key)->text(), QStringLiteral("B"), 30000);
        QCOMPARE(m.function(key)->text(), QStringLiteral("Speaker Select"));
        // Navy is dark, so the place's text turns white.
        QCOMPARE(m.place(key)->palette().color(QPalette::WindowText), QColor(Qt::white));
        // The refresh from the worker's changes sends nothing back.
        QVERIFY(m.sink.sent().empty());
    }
};

QTEST_MAIN(TestUserAssignableSettingsTab)
#include "tst_UserAssignableSettingsTab.moc"
