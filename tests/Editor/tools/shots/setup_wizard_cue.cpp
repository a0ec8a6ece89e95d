// The setup wizard's cue mix page with mixed rows (Stereo and Mono, an empty
// row, a pair cut short at its block's end) and its line of remaining
// channels, then the talkback microphone page with a chosen input. The
// answers go into the record on the speaker set page; Next then shows each
// page as a user reaches it. Each grab is the screen and, at twice the size,
// the wizard alone.
#include "../ScreenshotSteps.h"

#include "EditorWindow.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "Wizard/SetupWizard.h"

#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace {

void grabBoth(ShotContext& c, SetupWizard* wizard, const QString& name)
{
    c.grab(name + QStringLiteral(".png"));
    const QPixmap alone = wizard->grab();
    alone.scaled(alone.size() * 2).save(c.dir + QLatin1Char('/') + name + QStringLiteral("-2x.png"));
}

const ShotRegistration registration("setup-wizard-cue", [](ShotContext& c, std::function<void()> next) {
    auto* wizard = new SetupWizard(&c.window, &c.memAPI);
    EditorWindow::installFonts(wizard);
    wizard->show();
    wizard->next();   // sample rate
    wizard->next();   // monitor sources (Stereo skips the LFE page)
    wizard->next();   // speaker sets
    wizard->monitorSources[0].format = 2;
    wizard->monitorSources[0].firstSource = 25;   // Dante In 01/02
    wizard->monitorSources[0].label = QStringLiteral("DAW");
    wizard->monitorSources[1].format = 1;
    wizard->monitorSources[1].firstSource = 9;    // AES/EBU In 01
    wizard->speakerSetPorts[0] = 1;               // Analog Out 1/2
    wizard->cueMixes[0] = {2, 3};                 // Analog In 3/4
    wizard->cueMixDestinations[0] = 3;            // Analog Out 3/4
    wizard->cueMixes[1] = {1, 41};                // Dante In 17
    wizard->cueMixDestinations[1] = 29;           // Dante Out 05
    wizard->cueMixes[3] = {2, 91};                // CH Strip Out 3/4
    wizard->cueMixDestinations[3] = 88;           // Dante Out 64: no second port left
    wizard->talkbackMicSource = 36;               // Dante In 12
    wizard->next();   // cue mixes
    QPointer<SetupWizard> guard(wizard);
    QTimer::singleShot(400, [&c, guard, next] {
        if (!guard.isNull()) {
            grabBoth(c, guard, QStringLiteral("wizard-5-cue-mix"));
            guard->next();
        }
        QTimer::singleShot(400, [&c, guard, next] {
            if (!guard.isNull())
                grabBoth(c, guard, QStringLiteral("wizard-6-talkback-mic"));
            delete guard.data();
            next();
        });
    });
});

} // namespace
