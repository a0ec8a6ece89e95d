// Settings > Scene > MISC as an administrator, over a mixed setup: cues and
// studio speakers between the main monitor and AUX, speaker set C switched
// off between B and D, a few labels and non-default knobs, and a scene list
// with stored, locked and empty places, the current scene green and another
// row selected in the white frame. Grabbed whole, its header strip, the scene
// list and the tight captions enlarged, then again at 176.4 kHz with outputs
// 17 to 32 hidden. Everything it changes is put back.
#include "../ScreenshotSteps.h"

#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/SceneManager.h"
#include "Settings/MISCSettingsTab.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QTimer>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Value {
    int item, x, value;
};

const Value kSetup[] = {
    {SMD_MonMtrxMainMonOutFormat, 0, 6},
    {SMD_MonMtrxCueOutFormat, 0, 2},
    {SMD_MonMtrxCueOutFormat, 1, 1},
    {SMD_MonMtrxSlsOutFormat, 0, 2},
    {SMD_MonMtrxSlsOutFormat, 2, 1},
    {SMD_SpProcProcess, 0, 1},
    {SMD_SpProcFormat, 0, 6},
    {SMD_SpProcProcess, 1, 1},
    {SMD_SpProcFormat, 1, 2},
    {SMD_SpProcProcess, 2, 0},
    {SMD_SpProcFormat, 2, 2},
    {SMD_SpProcProcess, 3, 1},
    {SMD_SpProcFormat, 3, 4},
    {SMD_ComProcTbMixDim, 0, -1351},
    {SMD_SpProcLfeTrim, 0, 35},
    {SMD_MonProcMainMonMonoAssignDim, 0, -30},
    {SMD_DevInputAesSrcOn, 2, 1},
    {SMD_DevInputAnalogLevel, 1, 1},
};

struct Label {
    int item, x;
    const char* text;
};

const Label kLabels[] = {
    {SMD_MonMtrxOutLabel, 0, "Main L"},
    {SMD_MonMtrxOutLabel, 6, "~Lead Vox Left 1 "},
    {SMD_MonMtrxOutLabel, 31, "Last output"},
    {SMD_SpProcMtrxOutLabel, 0, "Near field L"},
    {SMD_SpProcMtrxOutLabel, 31, "Sub"},
};

// Places 4, 6 and 9 stay empty; place 3 is the current scene, place 7 the
// selected row.
struct StoredScene {
    int place;
    const char* name;
    int fs;
    bool locked;
};

const StoredScene kScenes[] = {
    {0, "Mix A", 1, false},
    {1, "Mix B (locked)", 1, true},
    {2, "~Seventeen chars!", 3, false},
    {3, "Current scene", 4, false},
    {5, "Scene 6", 0, false},
    {7, "Selected", 5, true},
    {8, "Overdub", 2, false},
};
constexpr int kCurrentPlace = 3;
constexpr int kSelectedPlace = 7;

// What the step changed, to put back afterwards.
struct Kept {
    std::vector<Value> values;
    std::vector<std::pair<Label, std::string>> labels;
    std::vector<int> scenes; // places the step filled
};

void putScenes(ShotContext& c, Kept& kept)
{
    SceneManager* scenes = c.memAPI.getSceneManager();
    if (scenes == nullptr)
        return;
    for (const StoredScene& s : kScenes) {
        if (scenes->getSceneInfo(s.place, nullptr, nullptr, nullptr) || !scenes->createScene(s.place, s.fs))
            continue;
        kept.scenes.push_back(s.place);
        scenes->renameScene(s.place, s.name);
        scenes->setSceneLock(s.place, s.locked);
    }
    kept.values.push_back({SMD_DevSceneRecentNum, 0, c.memAPI.getValue(SMD_DevSceneRecentNum, 0, 0)});
    c.memAPI.setValue(SMD_DevSceneRecentNum, 0, 0, kCurrentPlace);
}

void removeScenes(ShotContext& c, const Kept& kept)
{
    SceneManager* scenes = c.memAPI.getSceneManager();
    if (scenes == nullptr)
        return;
    for (int place : kept.scenes) {
        scenes->setSceneLock(place, false);
        scenes->deleteScene(place);
    }
}

void save(ShotContext& c, MISCSettingsTab* page, const QRect& area, int scale, const QString& name)
{
    page->grab(area).scaled(area.size() * scale).save(c.dir + QLatin1Char('/') + name);
}

const ShotRegistration registration("misc-page", [](ShotContext& c, std::function<void()> next) {
    auto kept = std::make_shared<Kept>();
    for (const Value& v : kSetup)
        kept->values.push_back({v.item, v.x, c.memAPI.getValue(v.item, v.x, 0)});
    for (const Label& l : kLabels)
        kept->labels.emplace_back(l, c.memAPI.getString(l.item, l.x, 0));
    kept->values.push_back({SMD_DevFsInfo, 0, c.memAPI.getValue(SMD_DevFsInfo, 0, 0)});

    c.window.setUserType(EditorWindow::Administrator);
    c.window.selectSettingsView();
    if (auto* scene = c.window.findChild<QAbstractButton*>(QStringLiteral("m_pSceneButton")))
        scene->click();
    if (auto* misc = c.window.findChild<QAbstractButton*>(QStringLiteral("m_pMISCButton")))
        misc->click();
    for (const Value& v : kSetup)
        c.memAPI.setValue(v.item, v.x, 0, v.value);
    for (const Label& l : kLabels)
        c.memAPI.setString(l.item, l.x, 0, l.text);
    putScenes(c, *kept);
    // A row is selected as a click selects it: by taking the focus.
    c.window.activateWindow();
    if (auto* row = c.window.findChild<QWidget*>(QStringLiteral("m_pSceneWidget_%1").arg(kSelectedPlace + 1)))
        row->setFocus(Qt::MouseFocusReason);

    QTimer::singleShot(400, [&c, kept, next] {
        c.grab(QStringLiteral("misc-1-page.png"));
        if (auto* page = c.window.findChild<MISCSettingsTab*>()) {
            save(c, page, QRect(0, 0, 700, 135), 2, QStringLiteral("misc-2-header-2x.png"));
            save(c, page, QRect(30, 60, 385, 520), 2, QStringLiteral("misc-7-scenes-2x.png"));
            save(c, page, QRect(419, 140, 275, 180), 2, QStringLiteral("misc-3-knobs-2x.png"));
            save(c, page, QRect(419, 320, 275, 340), 2, QStringLiteral("misc-4-switches-2x.png"));
            save(c, page, QRect(698, 40, 662, 360), 2, QStringLiteral("misc-5-labels-2x.png"));
        }
        c.memAPI.setValue(SMD_DevFsInfo, 0, 0, 4);
        QTimer::singleShot(400, [&c, kept, next] {
            c.grab(QStringLiteral("misc-6-rate4.png"));
            removeScenes(c, *kept);
            // The rate first: it clears formats of its own.
            for (auto it = kept->values.rbegin(); it != kept->values.rend(); ++it)
                c.memAPI.setValue(it->item, it->x, 0, it->value);
            for (const auto& l : kept->labels)
                c.memAPI.setString(l.first.item, l.first.x, 0, l.second);
            next();
        });
    });
});

} // namespace
