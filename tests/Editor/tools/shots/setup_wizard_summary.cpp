// The setup wizard's summary page for a full 7.1.2 setup: every monitor
// source, speaker set and cue mix in use, labels over two lines, an insert
// send pair (the longest range text) and a source on the direct speaker
// outputs. The answers go into the record on the talkback microphone page;
// Next then shows the summary as a user reaches it. The grab is the screen
// and, at twice the size, the wizard alone.
#include "../ScreenshotSteps.h"

#include "EditorWindow.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "Wizard/SetupWizard.h"

#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace {

SetupWizard::MonitorSourceChoice source(int format, int firstSource, const char* label)
{
    SetupWizard::MonitorSourceChoice s;
    s.format = format;
    s.firstSource = firstSource;
    s.label = QString::fromLatin1(label);
    return s;
}

const ShotRegistration registration("setup-wizard-summary", [](ShotContext& c, std::function<void()> next) {
    auto* wizard = new SetupWizard(&c.window, &c.memAPI);
    EditorWindow::installFonts(wizard);
    wizard->show();
    for (int page = 0; page < 5; ++page)
        wizard->next();   // sample rate, monitor sources (Stereo skips the LFE page) ... talkback microphone
    wizard->speakerFormat = 3;                    // 7.1.2
    wizard->channelOrder = 1;
    wizard->lfeFilter = 1;
    wizard->lfeTrim = 1;
    wizard->monitorSources[0] = source(5, 25, "Main Deck\nLeft Rt");    // Dante In 01 - 10
    wizard->monitorSources[1] = source(4, 35, "Film Mix");              // Dante In 11 - 18
    wizard->monitorSources[2] = source(2, 97, "Inserts");               // CH Strip1/2 Ins Send
    wizard->monitorSources[3] = source(2, 213, "Direct");               // Direct SPK Out 1/2
    wizard->monitorSources[4] = source(1, 8, "Talk");                   // Analog In 8
    wizard->monitorSources[5] = source(2, 0, "No input");
    wizard->speakerSetPorts = {25, 1, 3, 9};      // Dante Out 01 - 10, Analog Out 1/2 and 3/4, AES/EBU Out 01/02
    wizard->cueMixes[0] = {2, 11};                // AES/EBU In 03/04
    wizard->cueMixDestinations[0] = 13;           // AES/EBU Out 05/06
    wizard->cueMixes[1] = {1, 13};                // AES/EBU In 05
    wizard->cueMixDestinations[1] = 15;           // AES/EBU Out 07
    wizard->cueMixes[2] = {2, 89};                // CH Strip Out1/2
    wizard->cueMixDestinations[2] = 87;           // Dante Out 63/64
    wizard->cueMixes[3] = {2, 85};                // Dante In 61 - 62
    wizard->cueMixDestinations[3] = 5;            // Analog Out 5/6
    wizard->talkbackMicSource = 180;              // Oscillator
    wizard->next();   // the summary
    QPointer<SetupWizard> guard(wizard);
    QTimer::singleShot(400, [&c, guard, next] {
        if (!guard.isNull()) {
            c.grab(QStringLiteral("wizard-7-summary.png"));
            const QPixmap alone = guard->grab();
            alone.scaled(alone.size() * 2).save(c.dir + QStringLiteral("/wizard-7-summary-2x.png"));
        }
        delete guard.data();
        next();
    });
});

} // namespace
