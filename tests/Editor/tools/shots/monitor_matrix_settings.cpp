// Settings > Scene > Monitor Matrix with mixed formats: offline (every
// pull-down enabled, those showing a later entry too), a 2x close-up of the
// rows, and online (the whole page disabled). The formats are put back.
#include "../ScreenshotSteps.h"

#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "Settings/MonitorMatrixSettingsTab.h"

#include <QAbstractButton>
#include <QTimer>

#include <memory>
#include <utility>
#include <vector>

namespace {

struct Format {
    int item, x, value;
};

// Inputs 2 + 6 + 8 + 1 + 2 + 2 + 1 = 22, outputs 6 + 2 + 2 + 1 + 2 + 2 + 1 = 16.
const Format kMixed[] = {
    {SMD_MonMtrxMainMonSourceFormat, 0, 2}, {SMD_MonMtrxMainMonSourceFormat, 1, 6},
    {SMD_MonMtrxMainMonSourceFormat, 2, 8}, {SMD_MonMtrxMainMonSourceFormat, 3, 1},
    {SMD_MonMtrxCueSourceFormat, 0, 2},     {SMD_MonMtrxCueSourceFormat, 1, 2},
    {SMD_MonMtrxCueSourceFormat, 2, 1},     {SMD_MonMtrxMainMonOutFormat, 0, 6},
    {SMD_MonMtrxCueOutFormat, 0, 2},        {SMD_MonMtrxCueOutFormat, 1, 2},
    {SMD_MonMtrxCueOutFormat, 2, 1},        {SMD_MonMtrxSlsOutFormat, 0, 2},
    {SMD_MonMtrxSlsOutFormat, 1, 2},        {SMD_MonMtrxSlsOutFormat, 2, 1},
};

const ShotRegistration registration("monitor-matrix-settings", [](ShotContext& c, std::function<void()> next) {
    // What the step changes, to put back at the end (as a processor's report
    // would set it: nothing is asked and nothing is sent).
    auto kept = std::make_shared<std::vector<Format>>();
    for (const Format& f : kMixed) {
        kept->push_back({f.item, f.x, c.memAPI.getValue(f.item, f.x, 0)});
        c.memAPI.setValueLocal(f.item, f.x, 0, f.value);
    }
    c.window.setUserType(EditorWindow::Administrator);
    c.window.selectSettingsView();
    if (auto* scene = c.window.findChild<QAbstractButton*>(QStringLiteral("m_pSceneButton")))
        scene->click();
    // The tab of the container: the main window has a view button of that name too.
    if (auto* container = c.window.findChild<QWidget*>(QStringLiteral("SceneSettingsTab")))
        if (auto* tab = container->findChild<QAbstractButton*>(QStringLiteral("m_pMonitorMatrixButton")))
            tab->click();
    QTimer::singleShot(400, [&c, kept, next] {
        c.grab(QStringLiteral("monitor-matrix-1-offline.png"));
        if (auto* page = c.window.findChild<MonitorMatrixSettingsTab*>())
            page->grab(QRect(0, 50, 370, 360))
                .scaled(740, 720)
                .save(c.dir + QStringLiteral("/monitor-matrix-2-rows-2x.png"));
        c.window.setOnline(true);
        QTimer::singleShot(400, [&c, kept, next] {
            c.grab(QStringLiteral("monitor-matrix-3-online.png"));
            if (auto* page = c.window.findChild<MonitorMatrixSettingsTab*>())
                page->grab(QRect(0, 50, 370, 360))
                    .scaled(740, 720)
                    .save(c.dir + QStringLiteral("/monitor-matrix-4-online-rows-2x.png"));
            c.window.goOffline();
            for (auto it = kept->rbegin(); it != kept->rend(); ++it)
                c.memAPI.setValueLocal(it->item, it->x, 0, it->value);
            if (auto* first = c.window.findChild<QAbstractButton*>(QStringLiteral("m_pMISCButton")))
                first->click();
            c.window.selectMainView();
            next();
        });
    });
});

} // namespace
