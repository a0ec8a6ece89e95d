// The setup wizard's first pages as New shows them: the introduction, the
// sample-rate page with Stereo, 5.1 and 7.1.4, and the LFE page with and
// without bass management. Each grab is the screen and, at twice the size,
// the wizard alone.
#include "WizardShots.h"

namespace {

const ShotRegistration registration("setup-wizard", [](ShotContext& c, std::function<void()> next) {
    runWizardShots(c,
                   {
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
                   },
                   next);
});

} // namespace
