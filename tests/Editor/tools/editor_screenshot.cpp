// Builds the editor as main does, shows the user-type dialog and the main
// window, and writes screen grabs as PNGs for a look at the frame:
//   editor_screenshot OUTPUT_DIR
// Run it under Xvfb inside a private network namespace (see the README).
#include "EditorResources.h"
#include "EditorStyle.h"
#include "EditorView.h"
#include "EditorWindow.h"
#include "Controls/ColorPushButtonController.h"
#include "Views/MonitorMatrixHeaders.h"
#include "Views/MonitorMatrixView.h"
#include "Views/SpeakerManagementView.h"
#include "Views/SpeakerOutSourceWidget.h"
#include "Controls/TextEditController.h"
#include "SelectUserTypeDialog.h"
#include "Views/SubView.h"

#include "OSLayer/OSLayer.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/SceneManager.h"
#include "SCPDevice/SCPDeviceManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <clocale>
#include <cstdio>

namespace {

// A mouse event sent straight to a widget (it climbs to the parents as a real
// one does when ignored).
void sendMouse(QWidget* target, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
               Qt::MouseButtons buttons = Qt::NoButton)
{
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons | button, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// Label blocks for monitor sources 1 (2 inputs, labelled) and 2 (6 inputs)
// and cue source 1 (2 inputs); a user name for output 5; cue source 2
// selected on a stereo cue bus; a few sources and crosspoints.
void showMonitorMatrixContent(RDQ4MemAPI& memAPI)
{
    memAPI.setValue(3, 0, 0, 2);
    memAPI.setValue(3, 1, 0, 6);
    memAPI.setValue(8, 0, 0, 2);
    memAPI.setString(2, 0, 0, "Mains L/R");
    memAPI.setString(12, 4, 0, "Booth Left");
    memAPI.setValue(10, 1, 0, 2);
    memAPI.setValue(6, 1, 0, 1);
    for (int input = 0; input < 8; ++input) {
        memAPI.setValue(155, input, 0, 25 + input);
        memAPI.setValue(18, input, input % 4, 1);
    }
}

// The speaker management view: sets A (6 outputs, processed), B (2,
// processed) and C (2 direct sends); a few EQ types, gains and trims; output
// 10 current; then a range frame over the trims of outputs 11 to 15 while the
// right button is held, the bands scrolled to the right, and the locked rows
// as an Advanced User. Quits at the end.
template <typename Grab>
void showSpeakerManagement(QApplication& app, EditorWindow& window, RDQ4MemAPI& memAPI, Grab& grab, const QString& dir)
{
    const int formats[4] = {6, 2, 2, 0};
    const int process[4] = {1, 1, 0, 0};
    for (int j = 0; j < 4; ++j) {
        memAPI.setValue(123, j, 0, formats[j]);
        memAPI.setValue(124, j, 0, process[j]);
    }
    memAPI.setString(137, 9, 0, "Ceiling L");
    for (int out = 0; out < 12; ++out) {
        memAPI.setValue(138, out, 0, -20 * (out % 4));
        memAPI.setValue(145, out, 0, out % 2);
        memAPI.setValue(145, out, 2, (out + 1) % 2);
        memAPI.setValue(141, out, 1, 20 + 10 * out);
        memAPI.setValue(141, out, 3, -30);
    }
    auto* view = static_cast<SpeakerManagementView*>(window.view(4));
    window.selectSpeakerManagementView();
    view->setCurrentRow(9);
    QTimer::singleShot(700, [&app, &window, &grab, dir, view] {
        grab(QStringLiteral("6-speaker-management.png"));
        QWidget* trim = view->outRows()[10]->trimCell();
        sendMouse(trim, QEvent::MouseButtonPress, QPoint(20, 8), Qt::RightButton);
        const QPoint to = view->outRows()[14]->mapTo(view, QPoint(270, 8));
        sendMouse(view, QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton);
        QTimer::singleShot(500, [&app, &window, &grab, dir, view] {
            grab(QStringLiteral("6b-speaker-management-frame.png"));
            view->grab(QRect(0, 0, 440, 360)).scaled(880, 720).save(
                dir + QStringLiteral("/6c-speaker-rows-2x.png"));
            sendMouse(view, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton);
            view->scrollArea()->horizontalScrollBar()->setValue(view->scrollArea()->horizontalScrollBar()->maximum());
            window.setUserType(EditorWindow::AdvancedUser);
            view->updateSpeakerSets();
            QTimer::singleShot(500, [&app, &grab] {
                grab(QStringLiteral("6d-speaker-management-advanced-scrolled.png"));
                app.quit();
            });
        });
    });
}

// The long-lived objects in main's order, gone again before the platform
// layer stops.
int run(QApplication& app, const QString& dir)
{
    RDQ4MemAPI memAPI;
    SCPDeviceManager devices;
    EditorWindow window(&memAPI, &devices);
    window.move(20, 20);
    SelectUserTypeDialog dialog(&window, false);
    dialog.show();

    auto grab = [&](const QString& name) {
        QScreen* screen = QGuiApplication::primaryScreen();
        screen->grabWindow(0).save(dir + QLatin1Char('/') + name);
    };
    QTimer::singleShot(800, [&] {
        grab(QStringLiteral("1-user-type.png"));
        dialog.accept();
    });
    QTimer::singleShot(1600, [&] {
        grab(QStringLiteral("2-main.png"));
        // The title bar at twice the size, to check captions for clipping.
        const QPixmap bar = window.grab(QRect(0, 0, 1360, 40));
        bar.copy(0, 0, 680, 40).scaled(1360, 80).save(dir + QStringLiteral("/title-left-2x.png"));
        bar.copy(680, 0, 680, 40).scaled(1360, 80).save(dir + QStringLiteral("/title-right-2x.png"));
        // The tallest caption, a two-line tab, at four times the size.
        bar.copy(660, 0, 300, 40).scaled(1200, 160).save(dir + QStringLiteral("/two-line-tabs-4x.png"));
        // The meter strip over the main view at three times the size, in three
        // overlapping parts: scales, vertical names, bus captions and lines.
        const QPixmap strip = window.grab(QRect(0, 34, 1360, 147));
        for (int part = 0; part < 3; ++part)
            strip.copy(part * 450, 0, 460, 147)
                .scaled(1380, 441)
                .save(dir + QStringLiteral("/meter-strip-%1-3x.png").arg(part + 1));
        window.selectMonitorMatrixView();
        showMonitorMatrixContent(memAPI);
    });
    QTimer::singleShot(2400, [&] {
        grab(QStringLiteral("3-monitor-matrix.png"));
        // A hover band over input 6 and output 10, and a range frame from
        // input 3 down to input 7 while the right button is held.
        auto* view = static_cast<MonitorMatrixView*>(window.view(2));
        view->selectIn(5, 5, 255);
        view->selectOut(9, 9, 255);
        QWidget* button = view->inWidgets()[2]->sourceButton();
        sendMouse(button, QEvent::MouseButtonPress, QPoint(30, 8), Qt::RightButton);
        const QPoint to = view->inWidgets()[6]->mapTo(view, QPoint(60, 8));
        sendMouse(view, QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton);
    });
    QTimer::singleShot(3000, [&] {
        grab(QStringLiteral("3b-monitor-matrix-hover-and-frame.png"));
        auto* view = window.view(2);
        // The column headers at twice the size, to check the vertical names.
        view->grab(QRect(415, 12, 450, 160)).scaled(900, 320).save(dir + QStringLiteral("/3c-output-headers-2x.png"));
        view->grab(QRect(0, 150, 430, 200)).scaled(860, 400).save(dir + QStringLiteral("/3d-row-headers-2x.png"));
        sendMouse(view, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton);
        static_cast<MonitorMatrixView*>(view)->selectIn(-1, -1, 0);
        static_cast<MonitorMatrixView*>(view)->selectOut(-1, -1, 0);
        memAPI.setValue(177, 0, 0, 4);
    });
    QTimer::singleShot(3600, [&] {
        grab(QStringLiteral("3e-monitor-matrix-rate4.png"));
        memAPI.setValue(177, 0, 0, 1);
    });
    // The sub view with channels in each state: cue outputs and studio speakers
    // 1-4 in use, cue output 2 and studio speaker 3 muted (orange MUTE), studio
    // speaker 2 cut automatically, talkback destination 3 on.
    QTimer::singleShot(3700, [&] {
        for (int c = 0; c < 4; ++c) {
            memAPI.setValue(10, c, 0, 1);
            memAPI.setValue(11, c, 0, 1);
            memAPI.setValue(3, c, 0, 1);
        }
        memAPI.setValue(62, 1, 0, 0);
        memAPI.setValue(65, 2, 0, 0);
        memAPI.setValue(66, 1, 0, 1);
        memAPI.setValue(69, 2, 0, 1);
        // Snapshots: stored, locked, a full 17-character name, empty slots
        // between; slot 3 selected.
        if (std::unique_ptr<ISnapshotManager> list = memAPI.getSceneManager()->snapshotManager()) {
            for (int slot : {0, 1, 2, 4, 7, 19})
                list->storeSnapshot(slot);
            list->renameSnapshot(1, "Verse (locked)");
            list->setSnapshotLock(1, true);
            list->renameSnapshot(2, "ABCDEFGHIJKLMNOPQ");
            list->setSnapshotLock(19, true);
        }
        window.subView()->onUpdateList();
        window.subView()->selectedSnapshot = 2;
        window.subView()->moveSnapShotButtons();
        window.selectSubView();
    });
    QTimer::singleShot(4000, [&] {
        grab(QStringLiteral("3-sub.png"));
        QWidget* sub = window.view(1);
        sub->grab(QRect(0, 148, 640, 578)).scaled(1280, 1156).save(dir + QStringLiteral("/sub-left-2x.png"));
        sub->grab(QRect(636, 148, 724, 578)).scaled(1448, 1156).save(dir + QStringLiteral("/sub-right-2x.png"));
        // The snapshot list's top rows at three times the size, for the frame and the locks.
        sub->grab(QRect(783, 157, 367, 200)).scaled(1101, 600).save(dir + QStringLiteral("/snapshots-3x.png"));
    });
    // The settings view: its tab rows, then the General page offline and online
    // (AES 2 selected and locked).
    auto clickTab = [&](const char* name) {
        if (auto* tab = window.findChild<QAbstractButton*>(QLatin1String(name)))
            tab->click();
    };
    QTimer::singleShot(4100, [&] { window.selectSettingsView(); });
    QTimer::singleShot(4500, [&] {
        grab(QStringLiteral("3f-settings-scene.png"));
        const QPixmap rows = window.grab(QRect(0, 34, 1360, 70));
        rows.copy(0, 0, 680, 70).scaled(1360, 140).save(dir + QStringLiteral("/settings-tabs-left-2x.png"));
        rows.copy(680, 0, 680, 70).scaled(1360, 140).save(dir + QStringLiteral("/settings-tabs-right-2x.png"));
        clickTab("m_pGlobalButton");
    });
    QTimer::singleShot(4900, [&] {
        grab(QStringLiteral("3g-settings-general-offline.png"));
        memAPI.setValue(178, 0, 0, 2);
        memAPI.setValue(179, 2, 0, 1);
        window.setOnline(true);
    });
    QTimer::singleShot(5300, [&] {
        grab(QStringLiteral("3h-settings-general-online.png"));
        window.grab(QRect(0, 97, 420, 420)).scaled(1260, 1260).save(dir + QStringLiteral("/settings-general-3x.png"));
        window.selectInformationView();
    });
    QTimer::singleShot(5800, [&] {
        grab(QStringLiteral("4-information.png"));
        // The legal dialog runs modally; the timers below fire inside it.
        QTimer::singleShot(800, [&] {
            grab(QStringLiteral("5-legal.png"));
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            QTimer::singleShot(0, [&] { showSpeakerManagement(app, window, memAPI, grab, dir); });
        });
        if (auto* legal = window.findChild<QPushButton*>(QStringLiteral("m_pLegalButton")))
            legal->click();
    });
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    initEditorResources();
    os_init();
    app.setStyle(new EditorStyle);
    const int code = run(app, dir);
    os_shutdown();
    return code;
}
