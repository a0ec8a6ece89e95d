// Settings > Scene > Talkback Destination, as an administrator: first on
// destination 1 with Bus 1, Mic 1 and a few sends, a main monitor of 8 outputs
// and four stereo cues and two stereo studio speakers in use (so cues 5 to 8,
// studio speakers 3 to 8 and AUX 13 to 30 are greyed); then on destination 3
// with Bus 2 and both microphones. Every value changed is put back.
#include "../ScreenshotSteps.h"

#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"

#include <QAbstractButton>
#include <QTimer>

#include <memory>
#include <tuple>
#include <vector>

namespace {

using Change = std::tuple<int, int, int, int>; // item, x, y, value

// Stores values as a processor report would, keeping the old ones.
class Changes {
public:
    explicit Changes(RDQ4MemAPI& api)
        : m_api(api)
    {
    }
    void set(int item, int x, int y, int value)
    {
        m_old.emplace_back(item, x, y, m_api.getValue(item, x, y));
        m_api.setValueLocal(item, x, y, value);
    }
    void putBack()
    {
        for (auto it = m_old.rbegin(); it != m_old.rend(); ++it)
            m_api.setValueLocal(std::get<0>(*it), std::get<1>(*it), std::get<2>(*it), std::get<3>(*it));
        m_old.clear();
    }

private:
    RDQ4MemAPI& m_api;
    std::vector<Change> m_old;
};

void click(ShotContext& c, const char* name)
{
    if (auto* button = c.window.findChild<QAbstractButton*>(QLatin1String(name)))
        button->click();
}

const ShotRegistration registration("talkback-destination", [](ShotContext& c, std::function<void()> next) {
    auto changes = std::make_shared<Changes>(c.memAPI);
    changes->set(SMD_MonMtrxMainMonOutFormat, 0, 0, 8);
    for (int i = 0; i < 8; ++i) {
        changes->set(SMD_MonMtrxCueOutFormat, i, 0, i < 4 ? 2 : 0);
        changes->set(SMD_MonMtrxSlsOutFormat, i, 0, i < 2 ? 2 : 0);
    }
    changes->set(SMD_ComProcTbDestBus, 0, 0, 0);
    changes->set(SMD_ComProcTbDestMic, 0, 0, 1);
    for (int y : {0, 2, 9, 16, 20})
        changes->set(SMD_ComProcTbDestSend, 0, y, 1);
    // A greyed row keeps its send; its switch is hidden.
    changes->set(SMD_ComProcTbDestSend, 0, 40, 1);
    changes->set(SMD_ComProcTbDestBus, 2, 0, 1);
    changes->set(SMD_ComProcTbDestMic, 2, 0, 3);
    changes->set(SMD_ComProcTbDestSend, 2, 1, 1);

    c.window.setUserType(EditorWindow::Administrator);
    c.window.selectSettingsView();
    click(c, "m_pSceneButton");
    click(c, "m_pTalkbackDestinationButton");
    click(c, "m_pDestination1Button");
    QTimer::singleShot(300, [&c, changes, next] {
        c.grab(QStringLiteral("talkback-destination-1.png"));
        click(c, "m_pDestination3Button");
        QTimer::singleShot(300, [&c, changes, next] {
            c.grab(QStringLiteral("talkback-destination-3.png"));
            click(c, "m_pDestination1Button");
            changes->putBack();
            click(c, "m_pMISCButton");
            next();
        });
    });
});

} // namespace
