// Settings > Scene > Speaker Matrix as an administrator: the whole screen, and
// three parts of the page three times enlarged (the top rows with their
// titles, the join of rows 16 and 17, the speaker allocation panel). A few
// rows show later entries, checked boxes and disabled cells, so that the
// chevrons, check boxes and disabled colours can be looked at.
#include "../ScreenshotSteps.h"

#include "Controls/ColorPushButtonController.h"
#include "Controls/PullDownButtonController.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "Settings/SpeakerMatrixSettingsTab.h"

#include <QAbstractButton>
#include <QImage>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

template <class T>
T* cell(QWidget* page, int row, const char* suffix)
{
    return page->findChild<T*>(QStringLiteral("m_pSpeakerMatrix%1%2").arg(row).arg(QLatin1String(suffix)));
}

// What the step changes, to put it back afterwards.
struct Changes {
    std::vector<std::pair<int, int>> channelTypes; // row, old value
    std::vector<QWidget*> disabled;
    std::vector<QAbstractButton*> checked;
    std::vector<PullDownButtonController*> moved;
};

void dress(QWidget* page, RDQ4MemAPI& memAPI, Changes& changes)
{
    const std::pair<int, int> types[] = {{1, 1}, {2, 1}, {3, 2}, {17, 1}, {18, 2}, {32, 1}};
    for (const auto& type : types) {
        changes.channelTypes.emplace_back(type.first, memAPI.getValue(SMD_SpProcMtrxInType, type.first - 1, 0));
        memAPI.setValue(SMD_SpProcMtrxInType, type.first - 1, 0, type.second);
    }
    // Later entries of unbound cells.
    for (int row : {2, 18}) {
        for (const char* suffix : {"ProcessType", "Filter", "CutOff"}) {
            auto* pullDown = cell<PullDownButtonController>(page, row, suffix);
            pullDown->setValue(1);
            changes.moved.push_back(pullDown);
        }
    }
    for (int row : {1, 17}) {
        auto* box = cell<QAbstractButton>(page, row, "ChangeToIIRButton");
        box->setChecked(true);
        changes.checked.push_back(box);
    }
    if (auto* matrix = page->findChild<QAbstractButton*>(QStringLiteral("m_pSpeakerAllocationSpeakerBMatrixButton"))) {
        matrix->setChecked(true);
        changes.checked.push_back(matrix);
    }
    // Row 4 and set D disabled, for the disabled colours.
    for (const char* suffix : {"Number", "Source", "ChannelType", "ProcessType", "ChangeToIIRBase", "Filter", "CutOff",
                               "Slope"}) {
        QWidget* w = cell<QWidget>(page, 4, suffix);
        w->setEnabled(false);
        changes.disabled.push_back(w);
    }
    for (const char* name : {"m_pSpeakerAllocationSpeakerD", "m_pSpeakerAllocationSpeakerDMatrixBase",
                             "m_pSpeakerAllocationSpeakerDFormat"}) {
        QWidget* w = page->findChild<QWidget*>(QLatin1String(name));
        w->setEnabled(false);
        changes.disabled.push_back(w);
    }
}

void undress(RDQ4MemAPI& memAPI, const Changes& changes)
{
    for (QWidget* w : changes.disabled)
        w->setEnabled(true);
    for (QAbstractButton* box : changes.checked)
        box->setChecked(false);
    for (PullDownButtonController* pullDown : changes.moved)
        pullDown->setValue(0);
    for (const auto& type : changes.channelTypes)
        memAPI.setValue(SMD_SpProcMtrxInType, type.first - 1, 0, type.second);
}

void savePart(QWidget* page, const QString& dir, const QString& name, const QRect& part)
{
    const QImage image = page->grab(part).toImage();
    image.scaled(part.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(dir + QLatin1Char('/') + name);
}

const ShotRegistration registration("speaker-matrix-settings", [](ShotContext& c, std::function<void()> next) {
    c.window.setUserType(EditorWindow::Administrator);
    c.window.selectSettingsView();
    if (auto* scene = c.window.findChild<QAbstractButton*>(QStringLiteral("m_pSceneButton")))
        scene->click();
    // The window's view buttons share the tab buttons' names: look in the container.
    auto* container = c.window.findChild<QWidget*>(QStringLiteral("SceneSettingsTab"));
    if (container == nullptr) {
        next();
        return;
    }
    if (auto* tab = container->findChild<QAbstractButton*>(QStringLiteral("m_pSpeakerMatrixButton")))
        tab->click();
    auto* page = c.window.findChild<SpeakerMatrixSettingsTab*>();
    if (page == nullptr) {
        next();
        return;
    }
    auto changes = std::make_shared<Changes>();
    dress(page, c.memAPI, *changes);
    QTimer::singleShot(300, [&c, page, changes, next] {
        c.grab(QStringLiteral("speaker-matrix-settings.png"));
        savePart(page, c.dir, QStringLiteral("speaker-matrix-settings-top-3x.png"), QRect(0, 40, 630, 150));
        savePart(page, c.dir, QStringLiteral("speaker-matrix-settings-join-3x.png"), QRect(0, 340, 630, 90));
        savePart(page, c.dir, QStringLiteral("speaker-matrix-settings-allocation-3x.png"),
                 QRect(630, 45, 190, 140));
        undress(c.memAPI, *changes);
        if (auto* first = c.window.findChild<QAbstractButton*>(QStringLiteral("m_pMISCButton")))
            first->click();
        next();
    });
});

} // namespace
