// Builds the editor as main does, shows the user-type dialog and the main
// window, and writes screen grabs as PNGs for a look at the frame:
//   editor_screenshot OUTPUT_DIR [STEP...]
// With STEP names, only those steps of tools/shots/ run after the main window
// shows (ScreenshotSteps.h); without, every grab below and then every step.
// Run it under Xvfb inside a private network namespace (see the README). The
// device-selection dialog searches a made-up interface on loopback, first
// with nothing there, then with a simulated processor at 127.0.0.2.
#include "EditorResources.h"
#include "EditorStyle.h"
#include "EditorView.h"
#include "EditorWindow.h"
#include "Controls/ColorPushButtonController.h"
#include "ParameterMemory/SmdItems.h"
#include "SelectDeviceDialog.h"
#include "Views/MonitorMatrixHeaders.h"
#include "Views/MonitorMatrixView.h"
#include "Views/SpeakerManagementEqualizerPopup.h"
#include "Views/SpeakerManagementView.h"
#include "Views/SpeakerOutSourceWidget.h"
#include "Controls/TextEditController.h"
#include "Views/SpeakerMatrixInWidget.h"
#include "Views/SpeakerMatrixView.h"
#include "SelectUserTypeDialog.h"
#include "Views/SubView.h"

#include "OSLayer/OSLayer.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/SceneManager.h"
#include "SCPDevice/SCPDeviceManager.h"
#include "SimProcessor/SimProcessor.h"
#include "Views/CenterSection.h"
#include "Views/MainView.h"

#include "AttachedProcessor.h"
#include "ScreenshotSteps.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

#include <clocale>
#include <functional>
#include <memory>
#include <cstdio>

namespace {

void runShotSteps(QApplication& app, EditorWindow& window, RDQ4MemAPI& memAPI, const QString& dir,
                  const QStringList& only);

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
    memAPI.setValue(SMD_MonMtrxMainMonSourceFormat, 0, 0, 2);
    memAPI.setValue(SMD_MonMtrxMainMonSourceFormat, 1, 0, 6);
    memAPI.setValue(SMD_MonMtrxCueSourceFormat, 0, 0, 2);
    memAPI.setString(SMD_MonMtrxMainMonSourceSourceLabel, 0, 0, "Mains L/R");
    memAPI.setString(SMD_MonMtrxOutLabel, 4, 0, "Booth Left");
    memAPI.setValue(SMD_MonMtrxCueOutFormat, 1, 0, 2);
    memAPI.setValue(SMD_MonMtrxCueSourceSel, 1, 0, 1);
    for (int input = 0; input < 8; ++input) {
        memAPI.setValue(SMD_MonMtrxMtrxInInPatch, input, 0, 25 + input);
        memAPI.setValue(SMD_MonMtrxMatrxinOn, input, input % 4, 1);
    }
}

// Speaker sets A (2 channels) and C (6) through the matrix, a user name for
// output 10; inputs 1 and 2 FIR main inputs running as IIR for the time being
// (orange), input 3 an LFE input, input 4 an IIR main input; a few sources
// and crosspoints.
void showSpeakerMatrixContent(RDQ4MemAPI& memAPI)
{
    memAPI.setValue(SMD_SpProcFormat, 0, 0, 2);
    memAPI.setValue(SMD_SpProcFormat, 2, 0, 6);
    memAPI.setValue(SMD_SpProcProcess, 1, 0, 0);
    memAPI.setValue(SMD_SpProcProcess, 3, 0, 0);
    memAPI.setString(SMD_SpProcMtrxOutLabel, 9, 0, "Booth Sub");
    for (int input : {0, 1, 3}) {
        memAPI.setValue(SMD_SpProcMtrxInType, input, 0, 1);
        memAPI.setValue(SMD_SpProcMtrxInFilterType, input, 0, 0);
        memAPI.setValue(SMD_SpProcMtrxInFilterChangeIIR, input, 0, 1);
        memAPI.setValue(SMD_SpProcMtrxInFilterMethod, input, 0, input < 2 ? 1 : 0);
    }
    memAPI.setValue(SMD_SpProcMtrxInType, 2, 0, 2);
    memAPI.setValue(SMD_SpProcMtrxInFilterTypeLfe, 2, 0, 0);
    memAPI.setValue(SMD_SpProcMtrxInFilterTempIir, 0, 0, 1);
    for (int input = 0; input < 8; ++input) {
        memAPI.setValue(SMD_SpProcMtrxInInPatch, input, 0, 25 + input);
        memAPI.setValue(SMD_SpProcMtrxInPatch, input, input, 1);
    }
}

// GPI assignments of every kind and a few port labels, one of full length.
void showGlobalPagesContent(RDQ4MemAPI& memAPI)
{
    const int inputs[][2] = {{1 << 16, 0},          {4 << 16 | 2, 2}, {6 << 16 | 1, 1}, {7 << 16, 0},
                             {15 << 16 | 1, 3},     {5 << 16, 2},     {0, 0},           {11 << 16 | 9, 1},
                             {14 << 16, 0},         {12 << 16 | 7, 3}};
    for (int row = 0; row < 10; ++row) {
        memAPI.setValue(SMD_ComProcGpiInFunc, row, 0, inputs[row][0]);
        memAPI.setValue(SMD_ComProcGpiInTrig, row, 0, inputs[row][1]);
    }
    const int outputs[] = {1 << 16 | 3, 2 << 16, 20 << 16 | 2, 13 << 16 | 19, 6 << 16 | 7};
    for (int row = 0; row < 5; ++row) {
        memAPI.setValue(SMD_ComProcGpiOutFunc, row, 0, outputs[row]);
        memAPI.setValue(SMD_ComProcGpiOutBehave, row, 0, row % 3);
    }
    memAPI.setString(SMD_InPatchDanteDescript, 0, 0, "Host L");
    memAPI.setString(SMD_InPatchDanteDescript, 1, 0, "Host R");
    memAPI.setString(SMD_InPatchDanteDescript, 33, 0, "Seventeen chars!!");
    memAPI.setString(SMD_InPatchAesDescript, 0, 0, "CD Player");
    memAPI.setString(SMD_OutPatchDanteDescript, 63, 0, "Dante Out 64 Last");
    memAPI.setString(SMD_OutPatchAnalogDescript, 7, 0, "Booth Cue");
}

// The main view offline with its content, the monitor controller for both
// monitor types (SPL lock, a lit REF, the talkback-dim label), the selected
// channel tab, then online with meters flowing from a processor model (over
// a link that only records, since the simulated processor above belongs to
// the device-selection dialog); quits the application at the end.
void grabMainView(QApplication& app, EditorWindow& window, RDQ4MemAPI& memAPI,
                  std::unique_ptr<AttachedProcessor>& processor, const QString& dir)
{
    auto grabWindow = [&window, dir](const QString& name) {
        window.grab(QRect(0, 0, 1360, 760)).save(dir + QLatin1Char('/') + name);
    };
    auto centre = [&window]() { return window.mainView()->centerSection(); };
    auto grabCentre = [centre, dir](const QString& name) {
        centre()->grab().scaled(1050, 1150).save(dir + QLatin1Char('/') + name);
    };
    window.goOffline();
    memAPI.setValue(SMD_DevFsInfo, 0, 0, 1);
    for (int x = 0; x < 8; ++x) {
        memAPI.setValue(SMD_MonMtrxMainMonSourceFormat, x, 0, x < 6 ? 2 : 0);
        memAPI.setValue(SMD_MonMtrxCueOutFormat, x, 0, x % 3 == 2 ? 0 : 2);
    }
    const char* names[] = {"Vox", "Guitar L", "Guitar R", "Bass DI"};
    for (int x = 0; x < 4; ++x)
        memAPI.setString(SMD_ChProcInName, x, 0, names[x]);
    memAPI.setString(SMD_MonMtrxMainMonSourceSourceLabel, 0, 0, "DAW Mix");
    memAPI.setString(SMD_MonMtrxMainMonSourceSourceLabel, 1, 0, "Ref CD");
    memAPI.setValue(SMD_MonMtrxMainMonSourceSel, 1, 0, 1);
    memAPI.setValue(SMD_MonProcMainMonOutLevel, 0, 0, memAPI.getMaximum(SMD_MonProcMainMonOutLevel, 0, 0) - 100);
    memAPI.setValue(SMD_MonProcMainMonSplOffsetLevel, 0, 0, 850);
    memAPI.setValue(SMD_MonProcMainMonDimOnForTb, 0, 0, 1);
    window.setLockSPLLevel(true);
    window.selectMainView();
    window.selectStrip(2);
    QTimer::singleShot(400, [=, &window] {
        grabWindow(QStringLiteral("8-main-offline.png"));
        // REF held: lit while pressed.
        auto* ref = window.findChild<QWidget*>(QStringLiteral("m_pRefButton"));
        sendMouse(ref, QEvent::MouseButtonPress, QPoint(30, 30), Qt::LeftButton);
    });
    QTimer::singleShot(700, [=, &window] {
        grabCentre(QStringLiteral("8a-monitor-speaker-2x.png"));
        auto* ref = window.findChild<QWidget*>(QStringLiteral("m_pRefButton"));
        sendMouse(ref, QEvent::MouseButtonRelease, QPoint(30, 30), Qt::LeftButton);
        if (auto* phone = window.findChild<QAbstractButton*>(QStringLiteral("m_pPhoneSelectButton")))
            phone->click();
    });
    QTimer::singleShot(1000, [=, &window] {
        grabCentre(QStringLiteral("8b-monitor-headphone-2x.png"));
        if (auto* speaker = window.findChild<QAbstractButton*>(QStringLiteral("m_pMonitorSelectButton")))
            speaker->click();
        if (auto* tab = window.findChild<QAbstractButton*>(QStringLiteral("m_pSelectedChannelButton")))
            tab->click();
    });
    QTimer::singleShot(1300, [=, &window, &memAPI, &processor] {
        grabCentre(QStringLiteral("8c-selected-channel-2x.png"));
        processor.reset(new AttachedProcessor(memAPI));
        window.setOnline(true);
        memAPI.setValue(SMD_ChProcInCompOn, 2, 0, 1);
        auto frame = [](const char* path, const char* word, int first, int step) {
            std::string line = std::string("NOTIFY mtr ") + path + " " + word;
            for (int i = 0; i < 8; ++i)
                line += " " + QString::number(first + i * step, 16).toStdString();
            return line;
        };
        processor->model.receiveLine(frame("RDQ4:Current/ChProcIn/ChMeter", "level", 20, 12));
        processor->model.receiveLine(frame("RDQ4:Current/ChProcIn/GRMeter", "gr", 126, -6));
        processor->model.receiveLine(frame("RDQ4:Current/ChProcIn/CompOutMeter", "level", 30, 10));
    });
    QTimer::singleShot(2300, [=, &window, &app, &memAPI] {
        grabWindow(QStringLiteral("9-main-online.png"));
        grabCentre(QStringLiteral("9a-selected-channel-online-2x.png"));
        window.goOffline();
        runShotSteps(app, window, memAPI, dir, QStringList());
    });
}

// The speaker management view: sets A (6 outputs, processed), B (2,
// processed) and C (2 direct sends); a few EQ types, gains and trims; output
// 10 current; then a range frame over the trims of outputs 11 to 15 while the
// right button is held, the bands scrolled to the right, the locked rows as
// an Advanced User, and the EQ popup of output 10.
template <typename Grab>
void showSpeakerManagement(QApplication& app, EditorWindow& window, RDQ4MemAPI& memAPI, Grab& grab, const QString& dir,
                           std::function<void()> next)
{
    const int formats[4] = {6, 2, 2, 0};
    const int process[4] = {1, 1, 0, 0};
    for (int j = 0; j < 4; ++j) {
        memAPI.setValue(SMD_SpProcFormat, j, 0, formats[j]);
        memAPI.setValue(SMD_SpProcProcess, j, 0, process[j]);
    }
    memAPI.setString(SMD_SpProcMtrxOutLabel, 9, 0, "Ceiling L");
    for (int out = 0; out < 12; ++out) {
        memAPI.setValue(SMD_SpProcMtrxOutTrim, out, 0, -20 * (out % 4));
        memAPI.setValue(SMD_SpProcMtrxOutEqType, out, 0, out % 2);
        memAPI.setValue(SMD_SpProcMtrxOutEqType, out, 2, (out + 1) % 2);
        memAPI.setValue(SMD_SpProcMtrxOutEqGain, out, 1, 20 + 10 * out);
        memAPI.setValue(SMD_SpProcMtrxOutEqGain, out, 3, -30);
    }
    // Output 10 also has a notch on band 5 and a lifted band 6, for the popup.
    memAPI.setValue(SMD_SpProcMtrxOutEqType, 9, 4, 1);
    memAPI.setValue(SMD_SpProcMtrxOutEqGain, 9, 5, 60);
    auto* view = static_cast<SpeakerManagementView*>(window.view(4));
    window.selectSpeakerManagementView();
    view->setCurrentRow(9);
    QTimer::singleShot(700, [&app, &window, &grab, dir, view, next] {
        grab(QStringLiteral("8-speaker-management.png"));
        QWidget* trim = view->outRows()[10]->trimCell();
        sendMouse(trim, QEvent::MouseButtonPress, QPoint(20, 8), Qt::RightButton);
        const QPoint to = view->outRows()[14]->mapTo(view, QPoint(270, 8));
        sendMouse(view, QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton);
        QTimer::singleShot(500, [&app, &window, &grab, dir, view, next] {
            grab(QStringLiteral("8b-speaker-management-frame.png"));
            view->grab(QRect(0, 0, 440, 360)).scaled(880, 720).save(
                dir + QStringLiteral("/8c-speaker-rows-2x.png"));
            sendMouse(view, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton);
            view->scrollArea()->horizontalScrollBar()->setValue(view->scrollArea()->horizontalScrollBar()->maximum());
            window.setUserType(EditorWindow::AdvancedUser);
            view->updateSpeakerSets();
            QTimer::singleShot(500, [&window, &grab, dir, view, next] {
                grab(QStringLiteral("8d-speaker-management-advanced-scrolled.png"));
                window.setUserType(EditorWindow::Administrator);
                // The EQ popup of output 10 over the dimmed view, then at
                // twice the size for the scales, handles and knob texts.
                view->popupEqualizer(9);
                QTimer::singleShot(600, [&grab, dir, view, next] {
                    grab(QStringLiteral("8e-speaker-eq-popup.png"));
                    if (QWidget* popup = view->findChild<SpeakerManagementEqualizerPopup*>()) {
                        const QPixmap shot = popup->grab();
                        shot.copy(0, 0, 420, 310).scaled(840, 620).save(dir + QStringLiteral("/8f-eq-popup-left-2x.png"));
                        shot.copy(400, 0, 420, 310).scaled(840, 620).save(dir + QStringLiteral("/8g-eq-popup-right-2x.png"));
                        shot.copy(220, 300, 380, 224).scaled(760, 448).save(dir + QStringLiteral("/8h-eq-popup-knobs-2x.png"));
                        popup->close();
                    }
                    QTimer::singleShot(300, next);
                });
            });
        });
    });
}

// The patch view: the input page, then the output page with sources, labels
// and locked ports (Dante 3, 20 and 40, AES/EBU 2, analog 5) at rate index 1
// (all 64 Dante rows) and 4 (16 rows).
template <typename Grab>
void showPatchView(EditorWindow& window, RDQ4MemAPI& memAPI, Grab& grab, const QString& dir,
                   std::function<void()> next)
{
    for (int x = 0; x < 8; ++x)
        memAPI.setValue(SMD_OutPatchDanteOutPatch, x, 0, 25 + x);
    memAPI.setValue(SMD_OutPatchDanteOutPatch, 8, 0, 1);
    memAPI.setValue(SMD_OutPatchDanteOutPatch, 16, 0, 180);
    memAPI.setValue(SMD_OutPatchDanteOutPatch, 32, 0, 144);
    memAPI.setValue(SMD_OutPatchDanteOutPatch, 63, 0, 88);
    memAPI.setValue(SMD_OutPatchAnalogOutPatch, 0, 0, 144);
    memAPI.setValue(SMD_OutPatchAnalogOutPatch, 1, 0, 145);
    memAPI.setValue(SMD_OutPatchAesOutPatch, 0, 0, 178);
    for (int x : {2, 19, 39})
        memAPI.setValue(SMD_OutPatchDanteLock, x, 0, 1);
    memAPI.setValue(SMD_OutPatchAesLock, 1, 0, 1);
    memAPI.setValue(SMD_OutPatchAnalogLock, 4, 0, 1);
    memAPI.setString(SMD_OutPatchDanteDescript, 0, 0, "Stage Box A");
    memAPI.setString(SMD_OutPatchAnalogDescript, 0, 0, "Main L");
    window.selectPatchView();
    auto clickTab = [&window](const char* name) {
        if (auto* tab = window.findChild<QAbstractButton*>(QLatin1String(name)))
            tab->click();
    };
    QTimer::singleShot(400, [&window, &memAPI, &grab, dir, next, clickTab] {
        grab(QStringLiteral("8p-patch-input.png"));
        // The tab strip and its shadow at twice the size.
        window.grab(QRect(0, 60, 680, 45)).scaled(1360, 90).save(dir + QStringLiteral("/8p-patch-tabs-2x.png"));
        clickTab("m_pOutputPatchButton");
        QTimer::singleShot(400, [&window, &memAPI, &grab, dir, next, clickTab] {
            grab(QStringLiteral("8q-patch-output-rate1.png"));
            window.grab(QRect(0, 130, 640, 330))
                .scaled(1280, 660)
                .save(dir + QStringLiteral("/8q-patch-output-left-2x.png"));
            window.grab(QRect(630, 130, 730, 330))
                .scaled(1460, 660)
                .save(dir + QStringLiteral("/8q-patch-output-right-2x.png"));
            memAPI.setValue(SMD_DevFsInfo, 0, 0, 4);
            QTimer::singleShot(400, [&memAPI, &grab, next, clickTab] {
                grab(QStringLiteral("8r-patch-output-rate4.png"));
                memAPI.setValue(SMD_DevFsInfo, 0, 0, 1);
                for (int x : {2, 19, 39})
                    memAPI.setValue(SMD_OutPatchDanteLock, x, 0, 0);
                memAPI.setValue(SMD_OutPatchAesLock, 1, 0, 0);
                memAPI.setValue(SMD_OutPatchAnalogLock, 4, 0, 0);
                clickTab("m_pInputPatchButton");
                next();
            });
        });
    });
}

// Runs `steps` one after the other on the shown window, then quits.
void runShotSteps(QApplication& app, EditorWindow& window, RDQ4MemAPI& memAPI, const QString& dir,
                  const QStringList& only)
{
    auto steps = std::make_shared<std::vector<std::pair<QString, ShotStep>>>();
    for (const auto& step : shotSteps())
        if (only.isEmpty() || only.contains(step.first))
            steps->push_back(step);
    std::sort(steps->begin(), steps->end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const QString& name : only)
        if (std::none_of(steps->begin(), steps->end(), [&](const auto& s) { return s.first == name; }))
            std::fprintf(stderr, "no step named %s\n", qPrintable(name));
    auto context = std::make_shared<ShotContext>(ShotContext{app, window, memAPI, dir, [dir](const QString& name) {
        QGuiApplication::primaryScreen()->grabWindow(0).save(dir + QLatin1Char('/') + name);
    }});
    auto index = std::make_shared<size_t>(0);
    auto runNext = std::make_shared<std::function<void()>>();
    *runNext = [steps, context, index, runNext, &app] {
        if (*index >= steps->size()) {
            app.quit();
            return;
        }
        const auto& step = (*steps)[(*index)++];
        std::fprintf(stderr, "step %s\n", qPrintable(step.first));
        step.second(*context, [runNext] { QTimer::singleShot(0, *runNext); });
    };
    QTimer::singleShot(0, *runNext);
}

// The long-lived objects in main's order, gone again before the platform
// layer stops.
int run(QApplication& app, const QString& dir, const QStringList& only)
{
    // The processor answers on a discovery port of its own; it starts later.
    SimProcessorOptions options;
    options.discoveryPort = 0;
    options.identity.name = "Control Room";
    SimProcessor processor(options);
    const bool simulated = processor.start();
    if (simulated) {
        SCPDeviceManager::setDiscoveryPort(processor.discoveryPort());
        processor.setDiscoverySilent(true);
    }
    SelectDeviceDialog::setInterfaceProvider([] {
        SelectDeviceDialog::NetworkInterface i;
        i.name = QStringLiteral("Loopback (made-up address)");
        i.hardwareAddress = QStringLiteral("02:00:00:00:00:01");
        i.valid = true;
        i.entries.append(qMakePair(QHostAddress(QStringLiteral("127.0.0.1")), QHostAddress(QStringLiteral("255.0.0.0"))));
        return QList<SelectDeviceDialog::NetworkInterface>{i};
    });

    RDQ4MemAPI memAPI;
    std::unique_ptr<AttachedProcessor> attached;
    SCPDeviceManager devices;
    EditorWindow window(&memAPI, &devices);
    window.move(20, 20);
    SelectUserTypeDialog dialog(&window, false);
    dialog.show();

    auto screen = [] { return QGuiApplication::primaryScreen(); };
    auto grab = [&](const QString& name) { screen()->grabWindow(0).save(dir + QLatin1Char('/') + name); };
    QTimer::singleShot(800, [&] {
        grab(QStringLiteral("1-user-type.png"));
        dialog.accept();
    });
    if (!only.isEmpty()) {
        QTimer::singleShot(1600, [&] { runShotSteps(app, window, memAPI, dir, only); });
        return app.exec();
    }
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
        memAPI.setValue(SMD_DevFsInfo, 0, 0, 4);
    });
    QTimer::singleShot(3600, [&] {
        grab(QStringLiteral("3e-monitor-matrix-rate4.png"));
        memAPI.setValue(SMD_DevFsInfo, 0, 0, 1);
    });
    // The speaker matrix as an Advanced User (the set columns and inputs 1 to
    // 4 locked), and a range frame from input 5 down to input 9; rendered
    // straight from the widgets, so no repaint has to reach the screen first.
    QTimer::singleShot(3650, [&] {
        // Coarse timers may run this before the step above restores the rate.
        memAPI.setValue(SMD_DevFsInfo, 0, 0, 1);
        window.setUserType(EditorWindow::AdvancedUser);
        window.selectSpeakerMatrixView();
        showSpeakerMatrixContent(memAPI);
        auto* view = static_cast<SpeakerMatrixView*>(window.view(3));
        window.grab().save(dir + QStringLiteral("/3f-speaker-matrix.png"));
        view->grab(QRect(439, 12, 450, 160)).scaled(900, 320).save(dir + QStringLiteral("/3g-speaker-headers-2x.png"));
        view->grab(QRect(0, 135, 440, 120)).scaled(880, 240).save(dir + QStringLiteral("/3h-speaker-rows-2x.png"));
        QWidget* button = view->inWidgets()[4]->sourceButton();
        sendMouse(button, QEvent::MouseButtonPress, QPoint(30, 8), Qt::RightButton);
        sendMouse(view, QEvent::MouseMove, view->inWidgets()[8]->mapTo(view, QPoint(60, 8)), Qt::NoButton,
                  Qt::RightButton);
        view->selectIn(4, 4, 255);
        view->selectOut(9, 9, 255);
        window.grab().save(dir + QStringLiteral("/3i-speaker-matrix-frame.png"));
        sendMouse(view, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton);
        view->selectIn(-1, -1, 0);
        view->selectOut(-1, -1, 0);
        window.setUserType(EditorWindow::Administrator);
    });
    // The sub view with channels in each state: cue outputs and studio speakers
    // 1-4 in use, cue output 2 and studio speaker 3 muted (orange MUTE), studio
    // speaker 2 cut automatically, talkback destination 3 on.
    QTimer::singleShot(3700, [&] {
        for (int c = 0; c < 4; ++c) {
            memAPI.setValue(SMD_MonMtrxCueOutFormat, c, 0, 1);
            memAPI.setValue(SMD_MonMtrxSlsOutFormat, c, 0, 1);
            memAPI.setValue(SMD_MonMtrxMainMonSourceFormat, c, 0, 1);
        }
        memAPI.setValue(SMD_ComProcCueOnForGui, 1, 0, 0);
        memAPI.setValue(SMD_ComProcSlsOnForGui, 2, 0, 0);
        memAPI.setValue(SMD_ComProcSlsAutoCut, 1, 0, 1);
        memAPI.setValue(SMD_ComProcTbDestOnForGui, 2, 0, 1);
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
        memAPI.setValue(SMD_DevWclkSource, 0, 0, 2);
        memAPI.setValue(SMD_DevClkSourceLockSts, 2, 0, 1);
        window.setOnline(true);
    });
    QTimer::singleShot(5300, [&] {
        grab(QStringLiteral("3h-settings-general-online.png"));
        window.grab(QRect(0, 97, 420, 420)).scaled(1260, 1260).save(dir + QStringLiteral("/settings-general-3x.png"));
        showGlobalPagesContent(memAPI);
        window.setUserType(EditorWindow::Administrator);
        window.selectSettingsView();
        clickTab("m_pIOLabelButton");
    });
    // The IO Label page, then the GPI page during a right-button drag down the
    // trigger column from input 2 (edge only) to input 6: the other trigger
    // types dimmed, the range framed in white.
    QTimer::singleShot(5600, [&] {
        grab(QStringLiteral("3i-settings-io-label.png"));
        window.grab(QRect(0, 97, 700, 220)).scaled(1400, 440).save(dir + QStringLiteral("/settings-io-label-2x.png"));
        clickTab("m_pGPIButton");
        auto* page = window.findChild<QWidget*>(QStringLiteral("GPISettingsTab"));
        auto* anchor = page->findChild<QWidget*>(QStringLiteral("m_pGPIIn2Trigger"));
        auto* last = page->findChild<QWidget*>(QStringLiteral("m_pGPIIn6Trigger"));
        sendMouse(anchor, QEvent::MouseButtonPress, QPoint(30, 8), Qt::RightButton);
        sendMouse(anchor, QEvent::MouseMove, anchor->mapFrom(page, last->geometry().center()), Qt::NoButton,
                  Qt::RightButton);
    });
    QTimer::singleShot(5900, [&] {
        grab(QStringLiteral("3j-settings-gpi-drag.png"));
        window.grab(QRect(0, 97, 730, 330)).scaled(1460, 660).save(dir + QStringLiteral("/settings-gpi-2x.png"));
        // Leaving the view ends the drag.
        window.selectInformationView();
    });
    // The Editor page with a few preferences changed, then at 192 kHz, where
    // the rows of channels 5 to 8 go; then the password dialog.
    // The preferences go to the user's settings store: each click is undone
    // once the grabs are taken.
    QAbstractButton* linear = window.findChild<QAbstractButton*>(QStringLiteral("m_pKnobOperationLinearButton"));
    bool wasLinear = false;
    auto clickPreferences = [&] {
        for (const char* name : {"m_pShowVoiceOverChannel2Button", "m_pShowVoiceOverChannel6Button",
                                 "m_pSPLLevelLockButton"})
            if (auto* button = window.findChild<QAbstractButton*>(QLatin1String(name)))
                button->click();
    };
    QTimer::singleShot(6100, [&] {
        window.selectSettingsView();
        clickTab("m_pEditorButton");
        wasLinear = linear != nullptr && linear->isChecked();
        clickPreferences();
        if (auto* rotary = window.findChild<QAbstractButton*>(QStringLiteral("m_pKnobOperationRotaryButton")))
            rotary->click();
    });
    QTimer::singleShot(6400, [&] {
        grab(QStringLiteral("3k-settings-editor.png"));
        const QPixmap page = window.grab(QRect(0, 68, 360, 560));
        page.copy(0, 60, 360, 250).scaled(1080, 750).save(dir + QStringLiteral("/settings-editor-top-3x.png"));
        page.copy(0, 300, 360, 260).scaled(1080, 780).save(dir + QStringLiteral("/settings-editor-bottom-3x.png"));
        memAPI.setValue(SMD_DevFsInfo, 0, 0, 5);
    });
    QTimer::singleShot(6700, [&] {
        // Drawn from the widgets: the screen may not show the hidden rows yet.
        window.grab().save(dir + QStringLiteral("/3l-settings-editor-192k.png"));
        window.grab(QRect(0, 340, 360, 180)).scaled(1080, 540).save(dir + QStringLiteral("/settings-editor-192k-3x.png"));
        memAPI.setValue(SMD_DevFsInfo, 0, 0, 1);
        // The dialog runs modally; the timer below fires inside it.
        QTimer::singleShot(500, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                if (auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("m_pNewPasswordEdit")))
                    edit->setText(QStringLiteral("Secret1"));
                screen()->grabWindow(0).save(dir + QStringLiteral("/3m-change-password.png"));
                modal->grab().scaled(750, 750).save(dir + QStringLiteral("/change-password-3x.png"));
                modal->close();
            }
        });
        if (auto* button = window.findChild<QAbstractButton*>(QStringLiteral("m_pPasswordAdministratorButton")))
            button->click();
        clickPreferences();
        if (wasLinear)
            linear->click();
        window.selectInformationView();
    });
    QTimer::singleShot(7600, [&] {
        grab(QStringLiteral("4-information.png"));
        // The legal dialog runs modally; the timers below fire inside it.
        QTimer::singleShot(800, [&] {
            grab(QStringLiteral("5-legal.png"));
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            QTimer::singleShot(300, [&] {
                // The device-selection dialog runs modally as well.
                SelectDeviceDialog* devices = window.selectDeviceDialog();
                auto grabDevices = [&](const QString& name) {
                    grab(name + QStringLiteral(".png"));
                    devices->grab().scaled(1000, 600).save(dir + QLatin1Char('/') + name + QStringLiteral("-2x.png"));
                };
                QTimer::singleShot(800, [&, grabDevices] {
                    grabDevices(QStringLiteral("6-select-device-empty"));
                    processor.setDiscoverySilent(false);
                    // Discovery asks again every 5 s.
                    QTimer::singleShot(6000, [&, grabDevices] {
                        if (auto* table = devices->findChild<QTableWidget*>(QStringLiteral("m_pDeviceTable"))) {
                            if (table->rowCount() > 0)
                                table->setCurrentCell(0, 0);
                            else
                                std::fprintf(stderr, "no processor listed\n");
                        }
                        QTimer::singleShot(300, [&, grabDevices] {
                            grabDevices(QStringLiteral("7-select-device-listed"));
                            devices->reject();
                            QTimer::singleShot(0, [&] {
                                showSpeakerManagement(app, window, memAPI, grab, dir, [&] {
                                    showPatchView(window, memAPI, grab, dir, [&] {
                                        grabMainView(app, window, memAPI, attached, dir);
                                    });
                                });
                            });
                        });
                    });
                });
                window.selectDevice();
            });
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
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [STEP...]\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    initEditorResources();
    os_init();
    app.setStyle(new EditorStyle);
    QStringList only;
    for (int i = 2; i < argc; ++i)
        only << QString::fromLocal8Bit(argv[i]);
    const int code = run(app, dir, only);
    os_shutdown();
    return code;
}
