// Settings > Scene > User Assignable, as an administrator: the first keys get
// mixed colours, labels and functions (long captions and a code the menu does
// not offer among them) for a look at the key place panel and the key list;
// then a right-drag over the Color buttons of keys 3 to 9 is shown with its
// outline and field, and released onto the colour popup. Everything set is
// taken back.
#include "../ScreenshotSteps.h"

#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "Settings/UserAssignableColorPopup.h"
#include "Settings/UserAssignableSettingsTab.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include <string>
#include <vector>

namespace {

// Looks up a button by object name anywhere under the editor window and clicks it. If no button
// has that name, nothing happens and the shot carries on.
void click(ShotContext& c, const char* name)
{
    if (auto* button = c.window.findChild<QAbstractButton*>(QLatin1String(name)))
        button->click();
}

// One row of kKeys. The three colour parts go to elements 0, 1 and 2 of the colour item. apply
// packs the code and the parameter into a single function word.
struct Key {
    int red, green, blue;
    const char* label;
    int code, parameter;
};

// Keys 1 to 10.
const Key kKeys[] = {
    {0x00, 0x1F, 0x3F, "Talk\nback", 7, 2},
    {0x7F, 0xDB, 0xFF, "Cue", 14, 0},
    {0xFF, 0xDC, 0x00, "ABCDEFGHIJKLMNOPQ", 5, 0},
    {0x85, 0x14, 0x4B, "Osc", 12, 5},
    {0xDD, 0xDD, 0xDD, "Snap 20", 18, 19},
    {0x01, 0x98, 0x75, "Spk B", 6, 1},
    {0xF0, 0x12, 0xBE, "Custom", 1, 0},
    {0x2E, 0xCC, 0x40, "IIR", 19, 0},
    {0xFF, 0x41, 0x36, "", 20, 9},
    {0x00, 0x00, 0x00, "Solo\n32", 4, 31},
};
// Derived from the table, so it is 10 here. save, apply and restore all loop up to this count, so
// every key that is overwritten is also saved and put back.
constexpr int kCount = int(sizeof(kKeys) / sizeof(kKeys[0]));

// One key's state before apply. The function word is kept packed, so restore writes it back
// without splitting it.
struct Saved {
    int rgb[3];
    std::string label;
    int word;
};

// Keys are read in index order, so saved[key] lines up with the key index that restore later
// writes to.
std::vector<Saved> save(RDQ4MemAPI& api)
{
    std::vector<Saved> saved;
    for (int key = 0; key < kCount; ++key) {
        Saved s;
        for (int y = 0; y < 3; ++y)
            s.rgb[y] = api.getValue(SMD_UserAssignColor, key, y);
        s.label = api.getString(SMD_UserAssignLabel, key, 0);
        s.word = api.getValue(SMD_UserAssignFunction, key, 0);
        saved.push_back(s);
    }
    return saved;
}

void apply(RDQ4MemAPI& api)
{
    for (int key = 0; key < kCount; ++key) {
        const Key& k = kKeys[key];
        api.setValue(SMD_UserAssignColor, key, 0, k.red);
        api.setValue(SMD_UserAssignColor, key, 1, k.green);
        api.setValue(SMD_UserAssignColor, key, 2, k.blue);
        api.setString(SMD_UserAssignLabel, key, 0, k.label);
        // The code goes above bit 16 and the parameter below it. For key 1, (7 << 16) | 2 = 458752
        // + 2 = 458754. A parameter wider than 16 bits would spill into the code.
        api.setValue(SMD_UserAssignFunction, key, 0, (k.code << 16) | k.parameter);
    }
}

void restore(RDQ4MemAPI& api, const std::vector<Saved>& saved)
{
    for (int key = 0; key < int(saved.size()); ++key) {
        for (int y = 0; y < 3; ++y)
            api.setValue(SMD_UserAssignColor, key, y, saved[key].rgb[y]);
        api.setString(SMD_UserAssignLabel, key, 0, saved[key].label);
        api.setValue(SMD_UserAssignFunction, key, 0, saved[key].word);
    }
}

QWidget* colour(UserAssignableSettingsTab* page, int key)
{
    // Object names count keys from 1, so key index 0 finds m_pUserAssignable1Color. If no child
    // has that name, the result is null.
    return page->findChild<QWidget*>(QStringLiteral("m_pUserAssignable%1Color").arg(key + 1));
}

// A right-button event on the Color button of `from`, at the centre of the
// Color button of `at`.
void mouse(UserAssignableSettingsTab* page, QEvent::Type type, int from, int at)
{
    QWidget* pressed = colour(page, from);
    QWidget* target = colour(page, at);
    // Every event goes to the pressed button, as a drag under a mouse grab would. Its position is
    // the centre of another key's button, expressed in the pressed button's own coordinates.
    const QPoint pos = pressed->mapFromGlobal(target->mapToGlobal(target->rect().center()));
    // Press and move report the right button as held. Release reports nothing held. Only press and
    // release name a changing button; move names none.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::RightButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::RightButton;
    QMouseEvent event(type, pos, pressed->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(pressed, &event);
}

const ShotRegistration registration("user-assignable", [](ShotContext& c, std::function<void()> next) {
    c.window.setUserType(EditorWindow::Administrator);
    c.window.selectSettingsView();
    click(c, "m_pSceneButton");
    click(c, "m_pUserAssignableButton");
    // If the page is missing, the shot ends before anything is saved or applied, so there is
    // nothing to put back.
    auto* page = c.window.findChild<UserAssignableSettingsTab*>();
    if (page == nullptr) {
        next();
        return;
    }
    const std::vector<Saved> saved = save(c.memAPI);
    apply(c.memAPI);
    // saved is copied into each timer lambda, so it outlives this function's stack frame. c is
    // captured by reference and must stay alive until next() runs.
    QTimer::singleShot(300, [&c, page, saved, next] {
        c.grab(QStringLiteral("user-assignable-page.png"));
        // The press lands on index 8 (key 9). The moves then step through indices 7 down to 2, so
        // the dragged range covers keys 3 to 9.
        mouse(page, QEvent::MouseButtonPress, 8, 8);
        for (int key = 7; key >= 2; --key)
            mouse(page, QEvent::MouseMove, 8, key);
        QTimer::singleShot(300, [&c, page, saved, next] {
            c.grab(QStringLiteral("user-assignable-range.png"));
            mouse(page, QEvent::MouseButtonRelease, 8, 2);
            QTimer::singleShot(300, [&c, page, saved, next] {
                c.grab(QStringLiteral("user-assignable-popup.png"));
                // Closes the popup only if one was opened. If the release showed none, this step
                // is skipped.
                if (UserAssignableColorPopup* popup = page->colorPopup())
                    popup->close();
                QTimer::singleShot(100, [&c, saved, next] {
                    // Restore runs in a later timer turn, after the popup has been closed.
                    restore(c.memAPI, saved);
                    click(c, "m_pMISCButton");
                    next();
                });
            });
        });
    });
});

} // namespace
