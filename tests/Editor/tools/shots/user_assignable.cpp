// Settings > Scene > User Assignable, as an administrator: the key place panel
// with the marker round key 1 and the arrow, and both columns of the key list
// with the selection frame on key 1; some of the longest function and
// parameter captions are put on a few pull-downs for a look at how they fit;
// then the colour popup opened below the Color button of key 7. Everything
// set is taken back.
#include "../ScreenshotSteps.h"

#include "Controls/PullDownButtonController.h"
#include "EditorWindow.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "Settings/UserAssignableColorPopup.h"
#include "Settings/UserAssignableSettingsTab.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTimer>

#include <utility>
#include <vector>

namespace {

void click(ShotContext& c, const char* name)
{
    if (auto* button = c.window.findChild<QAbstractButton*>(QLatin1String(name)))
        button->click();
}

// Pull-down, caption.
const std::vector<std::pair<const char*, const char*>> kCaptions = {
    {"m_pUserAssignable1Function", "Main Monitor\nCH Solo/Mute Mode"},
    {"m_pUserAssignable2Function", "Headphone Source\nSum"},
    {"m_pUserAssignable3Function", "Filter Type Change to IIR"},
    {"m_pUserAssignable3Parameter", "Pink20-20k"},
    {"m_pUserAssignable19Function", "Studio Speaker Mute"},
    {"m_pUserAssignable19Parameter", "Pink500-2k"},
    {"m_pUserAssignable35Function", "Talkback\nDestination"},
};

void setCaptions(UserAssignableSettingsTab* page, bool on)
{
    for (const auto& caption : kCaptions)
        if (auto* pullDown = page->findChild<PullDownButtonController*>(QLatin1String(caption.first)))
            pullDown->setText(on ? QString::fromLatin1(caption.second) : QString());
}

const ShotRegistration registration("user-assignable", [](ShotContext& c, std::function<void()> next) {
    c.window.setUserType(EditorWindow::Administrator);
    c.window.selectSettingsView();
    click(c, "m_pSceneButton");
    click(c, "m_pUserAssignableButton");
    auto* page = c.window.findChild<UserAssignableSettingsTab*>();
    if (page == nullptr) {
        next();
        return;
    }
    setCaptions(page, true);
    QTimer::singleShot(300, [&c, page, next] {
        c.grab(QStringLiteral("user-assignable-page.png"));
        setCaptions(page, false);
        auto* colour = page->findChild<QWidget*>(QStringLiteral("m_pUserAssignable7Color"));
        QPointer<UserAssignableColorPopup> popup = new UserAssignableColorPopup(page, &c.memAPI, 6, 6);
        EditorWindow::installFonts(popup);
        popup->move(colour->mapToGlobal(QPoint(0, colour->height())));
        popup->show();
        popup->raise();
        popup->activateWindow();
        QTimer::singleShot(300, [&c, popup, next] {
            c.grab(QStringLiteral("user-assignable-popup.png"));
            if (popup) {
                popup->close();
                delete popup;
            }
            click(c, "m_pMISCButton");
            next();
        });
    });
});

} // namespace
