/*
 * Helpers shared by the format pages. mirror pairs with the Guard class so that a value pushed
 * into a pull-down is not read back as an edit. The snapshot count is read under the engine lock
 * and released before any box opens. The two boxes are the snapshot-deletion question and the
 * channel-limit refusal.
 */
#include "Settings/FormatPageSupport.h"

#include <QMessageBox>
#include <QWidget>

#include <memory>

#include "Controls/PullDownButtonController.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/SceneManager.h"
#include "RDQ4/SnapshotManager.h"

void FormatPageSupport::mirror(PullDownButtonController* pullDown, int value, bool& guard)
{
    // The flag is set only while setValue runs, so any change slot it fires sees the flag, and the
    // old value returns afterwards, also when nested.
    Guard held(guard);
    pullDown->setValue(value);
}

QStringList FormatPageSupport::countList(int first, int last)
{
    QStringList list;
    // Inclusive at both ends: 1 and 4 give "1" "2" "3" "4"; first greater than last gives an empty
    // list.
    for (int n = first; n <= last; ++n)
        list << QString::number(n);
    return list;
}

int FormatPageSupport::currentSnapshotCount(IMemAPI* memAPI)
{
    // Only the application's RDQ4MemAPI has a scene manager; any other API or a null pointer
    // counts as no snapshots.
    auto* api = dynamic_cast<RDQ4MemAPI*>(memAPI);
    SceneManager* scenes = api != nullptr ? api->getSceneManager() : nullptr;
    if (scenes == nullptr)
        return 0;
    // Holds the engine lock until it goes at the end of this scope.
    const std::unique_ptr<ISnapshotManager> list = scenes->snapshotManager();
    return list ? list->snapshotCount() : 0;
}

bool FormatPageSupport::confirmSnapshotDeletion(QWidget* page, IMemAPI* memAPI)
{
    // With no snapshots nothing can be lost, so the write goes on without asking.
    if (currentSnapshotCount(memAPI) <= 0)
        return true;
    return QMessageBox::question(page, page->windowTitle(), tr("This operation will delete snapshots.\nContinue ?"),
                                 QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
           == QMessageBox::Ok;
}

void FormatPageSupport::showChannelsExceeded(QWidget* page)
{
    QMessageBox::critical(page, page->windowTitle(), tr("Maximum number of channels exceeded."), QMessageBox::Ok);
}
