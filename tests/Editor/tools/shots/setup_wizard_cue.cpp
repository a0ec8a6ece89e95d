// The setup wizard's cue mix page with mixed rows (Stereo and Mono, an empty
// row, a pair cut short at its block's end) and its line of remaining
// channels, then the talkback microphone page with a chosen input. The
// answers go into the record on the speaker set page; Next then shows each
// page as a user reaches it. Each grab is the screen and, at twice the size,
// the wizard alone.
#include "WizardShots.h"

namespace {

const ShotRegistration registration("setup-wizard-cue", [](ShotContext& c, std::function<void()> next) {
    SetupWizard* wizard = showWizard(c);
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
            grabWizard(c, guard, QStringLiteral("wizard-5-cue-mix"));
            guard->next();
        }
        QTimer::singleShot(400, [&c, guard, next] {
            if (!guard.isNull())
                grabWizard(c, guard, QStringLiteral("wizard-6-talkback-mic"));
            delete guard.data();
            next();
        });
    });
});

} // namespace
