// The setup wizard's monitor source and speaker set pages as New shows them:
// monitor sources on a 5.1 setup with some rows filled and labels that break
// their lines, the same page's format menu open, and the speaker sets at
// 48 kHz and at 192 kHz with 9.1.2, where set D is off. Each grab is the
// screen and, at twice the size, the wizard alone.
#include "../ScreenshotSteps.h"

#include "Controls/MultiLineTextEditController.h"
#include "Controls/PullDownButtonController.h"
#include "EditorWindow.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "Wizard/SetupWizard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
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

void setRate(SetupWizard& wizard, int rate)
{
    if (auto* pullDown = wizard.page(1)->findChild<PullDownButtonController*>(QStringLiteral("m_FsPullDown")))
        pullDown->setValue(rate);
}

void setFormat(SetupWizard& wizard, int format)
{
    if (auto* pullDown = wizard.page(1)->findChild<PullDownButtonController*>(QStringLiteral("m_FormatPullDown")))
        pullDown->setValue(format);
}

void setLabel(SetupWizard& wizard, int row, const QString& text)
{
    const QString name = QStringLiteral("m_MonitorLabel_%1").arg(row + 1);
    if (auto* editor = wizard.page(3)->findChild<MultiLineTextEditController*>(name))
        editor->setString(text);
}

// Next until page `id`, or until a page refuses to go on.
void forwardTo(SetupWizard& wizard, int id)
{
    while (wizard.currentId() >= 0 && wizard.currentId() < id) {
        const int before = wizard.currentId();
        wizard.next();
        if (wizard.currentId() == before)
            return;
    }
}

void backTo(SetupWizard& wizard, int id)
{
    while (wizard.currentId() > id)
        wizard.back();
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
        // A menu left open for its grab is closed, and the next shot waits
        // until the menu's own loop has ended.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        QTimer::singleShot(0, [&c, wizard, shots, index, next] { showShots(c, wizard, shots, index + 1, next); });
    });
}

const ShotRegistration registration("setup-wizard-sources", [](ShotContext& c, std::function<void()> next) {
    auto* wizard = new SetupWizard(&c.window, &c.memAPI);
    EditorWindow::installFonts(wizard);
    wizard->show();
    auto shots = std::make_shared<std::vector<Shot>>(std::vector<Shot>{
        {"wizard-3-sources", [](SetupWizard& w) {
             w.next();
             setFormat(w, 1);
             // Answers as the menus would give them.
             bool ok = false;
             w.setMonitorSourceFormat(0, 3, &ok);
             w.monitorSources[0].firstSource = 25;   // Dante In 01 - 06
             w.setMonitorSourceFormat(1, 2, &ok);
             w.monitorSources[1].firstSource = 7;    // Analog In 7/8
             w.setMonitorSourceFormat(2, 2, &ok);
             w.monitorSources[2].firstSource = 9;    // AES/EBU In 01/02
             w.setMonitorSourceFormat(3, 1, &ok);
             w.monitorSources[3].firstSource = 180;  // Oscillator
             forwardTo(w, 3);
             setLabel(w, 0, QStringLiteral("DAW\n5.1 Mix"));
             setLabel(w, 1, QStringLiteral("Tape\nMachine"));
             setLabel(w, 2, QStringLiteral("Client Desk"));
             setLabel(w, 3, QStringLiteral("Tone\n1 kHz\n-18 dB"));
         }},
        {"wizard-3-format-menu", [](SetupWizard& w) {
             // The menu runs modally: open it from a timer so this step goes on.
             QTimer::singleShot(0, &w, [&w] {
                 if (auto* button = w.page(3)->findChild<QAbstractButton*>(QStringLiteral("m_FormatPullDown_5")))
                     button->click();
             });
         }},
        {"wizard-4-48k", [](SetupWizard& w) {
             w.speakerSetPorts = {25, 1, 9, 0};  // Dante Out 01 - 06, Analog Out 1/2, AES/EBU Out 01/02
             forwardTo(w, 4);
         }},
        {"wizard-4-192k-9.1.2", [](SetupWizard& w) {
             backTo(w, 1);
             setRate(w, 5);
             setFormat(w, 5);
             // 9.1.2 carries no 5.1 source: drop it rather than be stopped by its empty format.
             w.monitorSources[0] = SetupWizard::MonitorSourceChoice();
             w.speakerSetPorts[0] = 29;  // Dante Out 05 - 16
             forwardTo(w, 4);
         }},
    });
    QTimer::singleShot(400, [&c, wizard = QPointer<SetupWizard>(wizard), shots, next] {
        showShots(c, wizard, shots, 0, next);
    });
});

} // namespace
