// Further steps of editor_screenshot, one file each under tools/shots/: a step
// sets up what it wants to show on the running window, grabs it, puts back
// what it changed and calls `next` (from a timer of its own when the screen
// has to catch up first). The tool runs every step after its own grabs, or
// only the steps named on its command line.
#pragma once

#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QApplication;
class EditorWindow;
class RDQ4MemAPI;

struct ShotContext {
    QApplication& app;
    EditorWindow& window;
    RDQ4MemAPI& memAPI;
    QString dir;
    // Saves the whole screen as `name` in `dir`.
    std::function<void(const QString& name)> grab;
};

using ShotStep = std::function<void(ShotContext& context, std::function<void()> next)>;

inline std::vector<std::pair<QString, ShotStep>>& shotSteps()
{
    static std::vector<std::pair<QString, ShotStep>> steps;
    return steps;
}

// A file under tools/shots/ registers its step with one static object:
//   static const ShotRegistration registration("system-page", [](ShotContext& c, std::function<void()> next) {...});
// Steps run in the order of their names.
struct ShotRegistration {
    ShotRegistration(const char* name, ShotStep step)
    {
        shotSteps().emplace_back(QString::fromLatin1(name), std::move(step));
    }
};
