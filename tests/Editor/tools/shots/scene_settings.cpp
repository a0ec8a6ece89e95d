// The six tabs of Settings > Scene, one grab each, as an administrator.
#include "../ScreenshotSteps.h"

#include "EditorWindow.h"

#include <QAbstractButton>
#include <QTimer>

namespace {

// The tab buttons are looked for in the Scene container: the window's view
// buttons share two of their names.
QAbstractButton* tabButton(ShotContext& c, const char* name)
{
    QWidget* container = c.window.findChild<QWidget*>(QStringLiteral("SceneSettingsTab"));
    return container != nullptr ? container->findChild<QAbstractButton*>(QLatin1String(name)) : nullptr;
}

void showTab(ShotContext& c, int tab, std::function<void()> next)
{
    static const char* const tabs[] = {"m_pMISCButton",           "m_pSystemButton",
                                       "m_pMonitorMatrixButton",  "m_pSpeakerMatrixButton",
                                       "m_pTalkbackDestinationButton", "m_pUserAssignableButton"};
    if (tab == 6) {
        if (auto* first = tabButton(c, tabs[0]))
            first->click();
        next();
        return;
    }
    if (auto* button = tabButton(c, tabs[tab]))
        button->click();
    QTimer::singleShot(300, [&c, tab, next] {
        c.grab(QStringLiteral("scene-%1-%2.png").arg(tab + 1).arg(QLatin1String(tabs[tab] + 3)));
        showTab(c, tab + 1, next);
    });
}

const ShotRegistration registration("scene-settings", [](ShotContext& c, std::function<void()> next) {
    c.window.setUserType(EditorWindow::Administrator);
    c.window.selectSettingsView();
    if (auto* scene = c.window.findChild<QAbstractButton*>(QStringLiteral("m_pSceneButton")))
        scene->click();
    QTimer::singleShot(300, [&c, next] { showTab(c, 0, next); });
});

} // namespace
