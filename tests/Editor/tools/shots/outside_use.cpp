// What a user, a hostile file and a processor meet on screen:
//   outside-1-*  the input patch page as Administrator, then right after the
//                user type becomes Advanced User (speaker-matrix input 1
//                carries a type, set A bypasses the matrix: input 1 and
//                direct sends 1 and 2 lock);
//   outside-2-*  the sub view with snapshot 3 selected, before and after the
//                processor reports it locked (lock box on, Store greyed);
//   outside-3-*  the main view with channel 1's level at raw -1000, none of
//                the fader table's steps: the handle on its track.
#include "../ScreenshotSteps.h"

#include "AttachedProcessor.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/SceneManager.h"
#include "Views/SnapShotView.h"
#include "Views/SubView.h"

#include <QTimer>

#include <memory>

namespace {

constexpr int kSnapshot3 = 2;

void grabWindow(ShotContext& c, const QString& name)
{
    c.window.grab(QRect(0, 0, EditorWindow::kWidth, EditorWindow::kHeight)).save(c.dir + QLatin1Char('/') + name);
}

// Selects a row as a click on it would (the row's focus does it in use).
void selectRow(SubView* view, int slot)
{
    view->selectedSnapshot = slot;
    view->moveSnapShotButtons();
}

struct Value {
    int item, x, value;
};
// Speaker-matrix input 1 typed; set A (2 channels) bypasses the matrix.
const Value kValues[] = {
    {SMD_SpProcMtrxInType, 0, 1}, {SMD_SpProcFormat, 0, 2}, {SMD_SpProcProcess, 0, 0},
    {SMD_SpProcFormat, 1, 2},     {SMD_SpProcProcess, 1, 1},
};

const ShotRegistration registration("outside-use", [](ShotContext& c, std::function<void()> next) {
    RDQ4MemAPI& api = c.memAPI;
    auto before = std::make_shared<std::vector<int>>();
    for (const Value& v : kValues) {
        before->push_back(api.getValue(v.item, v.x, 0));
        api.setValue(v.item, v.x, 0, v.value);
    }
    c.window.setUserType(EditorWindow::Administrator);
    c.window.selectPatchView();
    QTimer::singleShot(400, [&c, &api, next, before] {
        grabWindow(c, QStringLiteral("outside-1-input-patch-administrator.png"));
        c.window.setUserType(EditorWindow::AdvancedUser);
        grabWindow(c, QStringLiteral("outside-1-input-patch-advanced-user.png"));
        c.window.setUserType(EditorWindow::Administrator);
        for (std::size_t i = 0; i < before->size(); ++i)
            api.setValue(kValues[i].item, kValues[i].x, 0, (*before)[i]);

        // Snapshot 3 stored in the editor, then a processor attached that
        // reports it locked.
        api.getSceneManager()->snapshotManager()->storeSnapshot(kSnapshot3);
        auto processor = std::make_shared<AttachedProcessor>(api);
        c.window.selectSubView();
        selectRow(c.window.subView(), kSnapshot3);
        QTimer::singleShot(400, [&c, &api, next, processor] {
            grabWindow(c, QStringLiteral("outside-2-sub-view-before.png"));
            processor->model.receiveLine("NOTIFY set RDQ4:Current/Dev/Snapshot/Lock 2 0 1");
            QTimer::singleShot(400, [&c, &api, next, processor] {
                grabWindow(c, QStringLiteral("outside-2-sub-view-locked-by-the-processor.png"));
                processor->model.receiveLine("NOTIFY set RDQ4:Current/Dev/Snapshot/Lock 2 0 0");
                QTimer::singleShot(200, [&c, &api, next, processor] {
                    grabWindow(c, QStringLiteral("outside-2-sub-view-unlocked-by-the-processor.png"));
                    api.getSceneManager()->snapshotManager()->deleteSnapshot(kSnapshot3);
                    selectRow(c.window.subView(), 0);

                    // Channel 1's level off the fader table.
                    bool ok = false;
                    const int level = api.readValue(SMD_ChProcInFaderLevel, 0, 0, &ok, false);
                    api.writeValue(SMD_ChProcInFaderLevel, 0, 0, -1000, false);
                    c.window.selectMainView();
                    QTimer::singleShot(400, [&c, &api, next, processor, level] {
                        grabWindow(c, QStringLiteral("outside-3-main-view-level-off-the-table.png"));
                        c.window.grab(QRect(0, 380, 120, 380))
                            .scaled(360, 1140)
                            .save(c.dir + QStringLiteral("/outside-3-channel-1-3x.png"));
                        api.writeValue(SMD_ChProcInFaderLevel, 0, 0, level, false);
                        next();
                    });
                });
            });
        });
    });
});

} // namespace
