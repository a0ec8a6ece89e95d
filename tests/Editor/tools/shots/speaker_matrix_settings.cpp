// Settings > Scene > Speaker Matrix as an administrator: the whole screen, and
// three parts of the page three times enlarged (the top rows with their
// titles, the join of rows 16 and 17, the speaker allocation panel). The rows
// hold every kind of input (Monitor and LFE, IIR and FIR, each filter and
// cutoff), so that every cell state shows: in use, fixed and unused. Then,
// mid-drag with the right button down the Filter column from a Monitor row:
// the white frame, and the Filter cells of the LFE rows greyed.
#include "../ScreenshotSteps.h"

#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "Settings/SpeakerMatrixSettingsTab.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>

#include <memory>
#include <tuple>
#include <vector>

namespace {

// What the step writes, to put it back afterwards: item, x, old value.
using Changes = std::vector<std::tuple<int, int, int>>;

void write(RDQ4MemAPI& memAPI, Changes& changes, int item, int x, int value)
{
    changes.emplace_back(item, x, memAPI.getValue(item, x, 0));
    memAPI.setValue(item, x, 0, value);
}

// Row n (1 to 32): channel type, process type, filter, cutoff, slope.
void dressRow(RDQ4MemAPI& memAPI, Changes& changes, int n, int type, int method, int filter, int cutOff, int slope)
{
    const int x = n - 1;
    write(memAPI, changes, SMD_SpProcMtrxInType, x, type);
    write(memAPI, changes, SMD_SpProcMtrxInFilterMethod, x, method);
    if (type == 1) {
        write(memAPI, changes, SMD_SpProcMtrxInFilterType, x, filter);
        write(memAPI, changes, filter == 0 ? SMD_SpProcMtrxInFilterHpfSlope : SMD_SpProcMtrxInFilterLpfSlope, x, slope);
    } else {
        write(memAPI, changes, SMD_SpProcMtrxInFilterTypeLfe, x, filter);
        write(memAPI, changes, SMD_SpProcMtrxInFilterLpfFreq, x, cutOff);
        write(memAPI, changes, SMD_SpProcMtrxInFilterLpfSlope, x, slope);
    }
}

void dress(RDQ4MemAPI& memAPI, Changes& changes)
{
    dressRow(memAPI, changes, 1, 1, 1, 0, 0, 3);  // Monitor, FIR, HPF 24dB/Link
    write(memAPI, changes, SMD_SpProcMtrxInFilterChangeIIR, 0, 1);
    dressRow(memAPI, changes, 2, 1, 0, 1, 0, 1);  // Monitor, LPF 24dB/Link
    dressRow(memAPI, changes, 3, 2, 0, 0, 0, 0);  // LFE, LPF 80Hz
    dressRow(memAPI, changes, 4, 2, 1, 0, 1, 0);  // LFE, FIR, LPF 120Hz: 48dB/Butt
    dressRow(memAPI, changes, 5, 1, 0, 2, 0, 0);  // Monitor, THRU
    dressRow(memAPI, changes, 6, 2, 0, 1, 0, 0);  // LFE, THRU
    dressRow(memAPI, changes, 7, 1, 0, 0, 0, 1);  // Monitor, HPF
    dressRow(memAPI, changes, 17, 1, 0, 0, 0, 0);
    dressRow(memAPI, changes, 18, 2, 0, 0, 0, 1);
    dressRow(memAPI, changes, 32, 1, 1, 1, 0, 0);
    write(memAPI, changes, SMD_SpProcFormat, 0, 0);
    write(memAPI, changes, SMD_SpProcFormat, 1, 0);
    write(memAPI, changes, SMD_SpProcProcess, 1, 0);
    write(memAPI, changes, SMD_SpProcFormat, 0, 8);
    write(memAPI, changes, SMD_SpProcFormat, 1, 2);
}

void undress(RDQ4MemAPI& memAPI, const Changes& changes)
{
    for (auto it = changes.rbegin(); it != changes.rend(); ++it)
        memAPI.setValue(std::get<0>(*it), std::get<1>(*it), 0, std::get<2>(*it));
}

// A mouse event sent straight to a cell, as Qt delivers a held button's
// events to the cell it was pressed on.
void sendMouse(QWidget* target, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
               Qt::MouseButtons buttons = Qt::NoButton)
{
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons | button, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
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
    dress(c.memAPI, *changes);
    QTimer::singleShot(300, [&c, page, changes, next] {
        c.grab(QStringLiteral("speaker-matrix-settings.png"));
        savePart(page, c.dir, QStringLiteral("speaker-matrix-settings-top-3x.png"), QRect(0, 40, 630, 150));
        savePart(page, c.dir, QStringLiteral("speaker-matrix-settings-join-3x.png"), QRect(0, 340, 630, 90));
        savePart(page, c.dir, QStringLiteral("speaker-matrix-settings-allocation-3x.png"),
                 QRect(630, 45, 190, 140));
        // Down the Filter column from the Monitor row 2 to row 7.
        auto* anchor = page->findChild<QWidget*>(QStringLiteral("m_pSpeakerMatrix2Filter"));
        auto* last = page->findChild<QWidget*>(QStringLiteral("m_pSpeakerMatrix7Filter"));
        if (anchor != nullptr && last != nullptr) {
            sendMouse(anchor, QEvent::MouseButtonPress, QPoint(30, 8), Qt::RightButton);
            sendMouse(anchor, QEvent::MouseMove, anchor->mapFrom(page, last->geometry().center()), Qt::NoButton,
                      Qt::RightButton);
        }
        QTimer::singleShot(300, [&c, page, changes, next] {
            c.grab(QStringLiteral("speaker-matrix-settings-filter-drag.png"));
            savePart(page, c.dir, QStringLiteral("speaker-matrix-settings-filter-drag-3x.png"),
                     QRect(0, 90, 630, 150));
            // The window's interruption ends the drag.
            emit c.window.interrupted();
            undress(c.memAPI, *changes);
            if (auto* first = c.window.findChild<QAbstractButton*>(QStringLiteral("m_pMISCButton")))
                first->click();
            next();
        });
    });
});

} // namespace
