// What the setup wizard's screenshot steps share: the wizard shown as New
// shows it, its first page's pull-downs set, and grabs of the screen and, at
// twice the size, of the wizard alone.
#pragma once

#include "../ScreenshotSteps.h"

#include "Controls/PullDownButtonController.h"
#include "EditorWindow.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "Wizard/SetupWizard.h"

#include <QApplication>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

inline SetupWizard* showWizard(ShotContext& c)
{
    auto* wizard = new SetupWizard(&c.window, &c.memAPI);
    EditorWindow::installFonts(wizard);
    wizard->show();
    return wizard;
}

// `name`.png of the screen and `name`-2x.png of the wizard alone.
inline void grabWizard(ShotContext& c, SetupWizard* wizard, const QString& name)
{
    c.grab(name + QStringLiteral(".png"));
    const QPixmap alone = wizard->grab();
    alone.scaled(alone.size() * 2).save(c.dir + QLatin1Char('/') + name + QStringLiteral("-2x.png"));
}

inline void setFirstPageChoice(SetupWizard& wizard, const char* pullDownName, int value)
{
    if (auto* pullDown = wizard.page(1)->findChild<PullDownButtonController*>(QLatin1String(pullDownName)))
        pullDown->setValue(value);
}

inline void setRate(SetupWizard& wizard, int rate) { setFirstPageChoice(wizard, "m_FsPullDown", rate); }
inline void setFormat(SetupWizard& wizard, int format) { setFirstPageChoice(wizard, "m_FormatPullDown", format); }

struct WizardShot {
    const char* name;
    std::function<void(SetupWizard&)> prepare;
};
using WizardShots = std::shared_ptr<std::vector<WizardShot>>;

// Prepares and grabs shot `index` and those after it, each once the screen
// has caught up, then deletes the wizard and calls `next`.
inline void showShots(ShotContext& c, QPointer<SetupWizard> wizard, WizardShots shots, size_t index,
                      std::function<void()> next)
{
    if (wizard.isNull() || index >= shots->size()) {
        delete wizard.data();
        next();
        return;
    }
    (*shots)[index].prepare(*wizard);
    QTimer::singleShot(400, [&c, wizard, shots, index, next] {
        if (!wizard.isNull())
            grabWizard(c, wizard, QLatin1String((*shots)[index].name));
        // A menu left open for its grab is closed, and the next shot waits
        // until the menu's own loop has ended.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        QTimer::singleShot(0, [&c, wizard, shots, index, next] { showShots(c, wizard, shots, index + 1, next); });
    });
}

// Shows a wizard and runs `shots` on it once it is on the screen.
inline void runWizardShots(ShotContext& c, std::vector<WizardShot> shots, std::function<void()> next)
{
    QPointer<SetupWizard> wizard(showWizard(c));
    auto shared = std::make_shared<std::vector<WizardShot>>(std::move(shots));
    QTimer::singleShot(400, [&c, wizard, shared, next] { showShots(c, wizard, shared, 0, next); });
}
