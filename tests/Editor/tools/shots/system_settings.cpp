// Settings > Scene > System with content: studio speaker column 3 without an
// output format (disabled), checks in the grid, "Post Trim", the IIR box, port
// labels of mixed lengths (some cut) and some locks; grabbed at 48, 96 and
// 192 kHz. The setup as it was is loaded again afterwards.
#include "../ScreenshotSteps.h"

#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/ProjectSerializer.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/RDQ4Stream.h"

#include <QAbstractButton>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

void showSystemContent(RDQ4MemAPI& api)
{
    // Column 3 (j == 2) gets format 0, so it shows disabled; columns 1 and 2 get 2 and columns 4
    // to 8 get 1.
    for (int j = 0; j < 8; ++j)
        api.setValue(SMD_MonMtrxSlsOutFormat, j, 0, j == 2 ? 0 : (j < 2 ? 2 : 1));
    // Each column c gets two checks, one on its own row and one three rows down, wrapping past 8;
    // column 6, for example, is checked on rows 6 and 1.
    for (int c = 0; c < 8; ++c) {
        api.setValue(SMD_ComProcSlsAutoCutConf, c, c, 1);
        api.setValue(SMD_ComProcSlsAutoCutConf, (c + 3) % 8, c, 1);
    }
    api.setValue(SMD_MonProcMtrxOutMeterPosition, 0, 0, 1);
    api.setValue(SMD_ComProcTbSpfLink, 0, 0, 1);

    const struct {
        int item, x;
        const char* text;
    } labels[] = {
        {SMD_OutPatchDanteDescript, 0, "Vox"},
        {SMD_OutPatchDanteDescript, 1, "Kick In"},
        {SMD_OutPatchDanteDescript, 2, "Overheads Left 12"},
        {SMD_OutPatchDanteDescript, 4, "WWWWWWWWWWWWWWWWW"},
        {SMD_OutPatchDanteDescript, 5, "iiiiiiiiiiiiiiiii"},
        {SMD_OutPatchDanteDescript, 16, "Booth"},
        {SMD_OutPatchDanteDescript, 31, "Dante Thirty Two"},
        {SMD_OutPatchDanteDescript, 32, "Talkback"},
        {SMD_OutPatchDanteDescript, 63, "Last <b>&</b>"},
        {SMD_OutPatchAesDescript, 0, "AES Main L"},
        {SMD_OutPatchAesDescript, 1, "AES Main R"},
        {SMD_OutPatchAesDescript, 15, "MMMMMMMMMMMMMMMMM"},
        {SMD_OutPatchAnalogDescript, 0, "Analog Out One"},
        {SMD_OutPatchAnalogDescript, 7, "Analog 8"},
    };
    for (const auto& label : labels)
        api.setString(label.item, label.x, 0, label.text);
    // These indexes include some labelled ports, so a lock shows next to a label.
    for (int x : {0, 3, 16, 32, 63})
        api.setValue(SMD_OutPatchDanteLock, x, 0, 1);
    api.setValue(SMD_OutPatchAesLock, 1, 0, 1);
    api.setValue(SMD_OutPatchAnalogLock, 7, 0, 1);
}

// Grabs one rate per call and chains the next call through a timer, so steps 0 to 2 grab and step
// 3 restores the setup and ends.
void grabRates(ShotContext& c, int step, std::shared_ptr<std::vector<uint8_t>> setup, std::function<void()> next)
{
    static const struct {
        int rate;
        const char* name;
    } rates[] = {{1, "system-1-48k.png"}, {3, "system-2-96k.png"}, {5, "system-3-192k.png"}};
    // The three rates are grabbed by now.
    if (step == 3) {
        // The setup as it was before the step; loading it tells every view.
        RDQ4Stream in;
        in.setContent(setup->data(), uint32_t(setup->size()));
        ProjectSerializer(c.memAPI).readSetup(in);
        next();
        return;
    }
    // Setting the rate through memory lets the page redraw as it would for a processor's change.
    c.memAPI.setValue(SMD_DevFsInfo, 0, 0, rates[step].rate);
    // The wait gives the page time to redraw at the new rate before the grab.
    QTimer::singleShot(300, [&c, step, setup, next] {
        c.grab(QLatin1String(rates[step].name));
        grabRates(c, step + 1, setup, next);
    });
}

const ShotRegistration registration("system-settings", [](ShotContext& c, std::function<void()> next) {
    // The setup is saved before anything is changed, and shared so that it lasts through the timer
    // chain to step 3.
    auto setup = std::make_shared<std::vector<uint8_t>>();
    RDQ4Stream out;
    if (ProjectSerializer(c.memAPI).writeSetup(out))
        setup->assign(out.contentData(), out.contentData() + out.size());
    // The content goes in before the page opens, so the page is first drawn with it.
    showSystemContent(c.memAPI);
    c.window.setUserType(EditorWindow::Administrator);
    c.window.selectSettingsView();
    // Scene is clicked before System, since the System tab sits inside the Scene page.
    for (const char* name : {"m_pSceneButton", "m_pSystemButton"})
        if (auto* button = c.window.findChild<QAbstractButton*>(QLatin1String(name)))
            button->click();
    QTimer::singleShot(300, [&c, setup, next] { grabRates(c, 0, setup, next); });
});

} // namespace
