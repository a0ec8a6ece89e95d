// The setup wizard's first pages as New shows them: the introduction, the
// sample-rate page with Stereo, 5.1 and 7.1.4, and the LFE page with and
// without bass management. Each grab is the screen and, at twice the size,
// the wizard alone.
#include "../ScreenshotSteps.h"

#include "Controls/PullDownButtonController.h"
#include "EditorWindow.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "Wizard/SetupWizard.h"

#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <functional>

#include <memory>
#include <vector>

namespace {

struct Shot {
    const char* name;
    std::function<void(SetupWizard&)> prepare;
};

void setFormat(SetupWizard& wizard, int format)
{
    if (auto* pullDown = wizard.page(1)->findChild<PullDownButtonController*>(QStringLiteral("m_FormatPullDown")))
        pullDown->setValue(format);
}

void showShots(ShotContext& c, QPointer<SetupWizard> wizard, std::shared_ptr<std::vector<Shot>> shots, size_t index,
               std::function<void()> next)
{
    if (wizard.isNull() || index >= shots->size()) {
        delete wizard.data();
        next();
        return;
    }
    (*shots)[index].prepare(*wizard);
    QTimer::singleShot(400, [&c, wizard, shots, index, next] {
        if (!wizard.isNull()) {
            const QString name = QLatin1String((*shots)[index].name);
            c.grab(name + QStringLiteral(".png"));
            const QPixmap alone = wizard->grab();
            alone.scaled(alone.size() * 2).save(c.dir + QLatin1Char('/') + name + QStringLiteral("-2x.png"));
        }
        showShots(c, wizard, shots, index + 1, next);
    });
}

const ShotRegistration registration("setup-wizard", [](ShotContext& c, std::function<void()> next) {
    auto* wizard = new SetupWizard(&c.window, &c.memAPI);
    EditorWindow::installFonts(wizard);
    wizard->show();
    auto shots = std::make_shared<std::vector<Shot>>(std::vector<Shot>{
        {"wizard-0-intro", [](SetupWizard&) {}},
        {"wizard-1-stereo", [](SetupWizard& w) { w.next(); }},
        {"wizard-1-5.1", [](SetupWizard& w) { setFormat(w, 1); }},
        {"wizard-1-7.1.4", [](SetupWizard& w) { setFormat(w, 4); }},
        {"wizard-2-7.1.4", [](SetupWizard& w) { w.next(); }},
        {"wizard-2-5.1", [](SetupWizard& w) {
             w.back();
             setFormat(w, 1);
             w.next();
         }},
    });
    QTimer::singleShot(400, [&c, wizard = QPointer<SetupWizard>(wizard), shots, next] {
        showShots(c, wizard, shots, 0, next);
    });
});

} // namespace
