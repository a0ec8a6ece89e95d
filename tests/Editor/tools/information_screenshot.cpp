// Screen grabs of the information view, offline and online against the
// simulated processor, as a Basic User, and of the Change Passcode dialog:
//   information_screenshot OUTPUT_DIR
// Run it under Xvfb inside a private network namespace (discovery on loopback).
#include "EditorResources.h"
#include "EditorStyle.h"
#include "EditorWindow.h"
#include "OnlineHarness.h"

#include "OSLayer/OSLayer.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <clocale>
#include <cstdio>

namespace {

// Builds the window and the online rig, then runs a chain of single-shot timers in which each step
// does its work and schedules the next, so every grab comes after the previous change has had time
// to be painted.
int run(QApplication& app, const QString& dir)
{
    RDQ4MemAPI memAPI;
    EditorWindow window(&memAPI, nullptr);
    window.setUserType(EditorWindow::Administrator);
    window.move(20, 20);
    window.show();
    online::OnlineRig rig(memAPI);

    auto grab = [&](const QString& name) {
        QGuiApplication::primaryScreen()->grabWindow(0).save(dir + QLatin1Char('/') + name);
    };
    // Saves the whole screen, then a 690 by 240 area of the information view scaled to 1380 by
    // 480, which is exactly twice the size.
    auto grabView = [&](const QString& name) {
        grab(name + QStringLiteral(".png"));
        QWidget* view = window.findChild<QWidget*>(QStringLiteral("InformationView"));
        if (view != nullptr)
            view->grab(QRect(660, 80, 690, 240)).scaled(1380, 480).save(dir + QLatin1Char('/') + name
                                                                         + QStringLiteral("-groups-2x.png"));
    };
    QTimer::singleShot(500, [&] {
        window.selectInformationView();
        QTimer::singleShot(500, [&] {
            grabView(QStringLiteral("1-information-offline"));
            // On failure, exit(1) makes app.exec() return 1, and the remaining steps are never
            // scheduled.
            if (!rig.start() || !rig.connect(1)) {
                std::fprintf(stderr, "%s\n", rig.error.c_str());
                app.exit(1);
                return;
            }
            // Each address is written one byte at a time, with index x running from 0 to 3.
            const int address[] = {192, 168, 0, 10}, mask[] = {255, 255, 255, 0}, gateway[] = {255, 255, 255, 255};
            for (int x = 0; x < 4; ++x) {
                memAPI.setValue(SMD_DevIpAddressNextBoot, x, 0, address[x]);
                memAPI.setValue(SMD_DevSubnetMaskNextBoot, x, 0, mask[x]);
                memAPI.setValue(SMD_DevDefaultGatewayNextBoot, x, 0, gateway[x]);
            }
            memAPI.setValue(SMD_DevIpSelectMode, 0, 0, 3);
            memAPI.setString(SMD_DevNickName, 0, 0, "Control-Room-A");
            memAPI.setValue(SMD_DevClientType, 0, 0, 2);
            memAPI.setValue(SMD_DevClientType, 2, 0, 1);
            memAPI.setValue(SMD_DevClientType, 5, 0, 3);
            // Two alarm bits combined: 0x80 | 0x2 is 0x82, or 130.
            memAPI.setValue(SMD_DevSystemAlarm, 0, 0, 0x80 | 0x2);
            window.synchronizeComplete();
            QTimer::singleShot(600, [&] {
                grabView(QStringLiteral("2-information-online"));
                window.setUserType(EditorWindow::BasicUser);
                QTimer::singleShot(400, [&] {
                    grabView(QStringLiteral("3-information-basic-user"));
                    window.setUserType(EditorWindow::Administrator);
                    // This timer is set before the click below, because a modal dialog opened by
                    // the click would keep click() from returning until the dialog closes; the
                    // timer fires inside the dialog's loop, then grabs and closes it.
                    QTimer::singleShot(600, [&] {
                        if (QWidget* dialog = QApplication::activeModalWidget()) {
                            grab(QStringLiteral("4-change-passcode.png"));
                            dialog->grab().scaled(dialog->size() * 3).save(dir + QStringLiteral("/4-change-passcode-3x.png"));
                            dialog->close();
                        }
                        app.quit();
                    });
                    if (auto* button = window.findChild<QPushButton*>(QStringLiteral("m_pChangePasscodeButton")))
                        button->click();
                });
            });
        });
    });
    // goOffline runs after the event loop ends, on the error path too, while window and rig still
    // exist.
    const int code = app.exec();
    window.goOffline();
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    // With scaling off, the fixed grab rectangles map one to one onto screen pixels.
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
    QApplication app(argc, argv);
    // Set after QApplication is built, since on Unix Qt applies the environment's locale during
    // that construction.
    std::setlocale(LC_NUMERIC, "C");
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    initEditorResources();
    // Paired with os_shutdown, which runs only after run() has returned and its objects have been
    // destroyed.
    os_init();
    app.setStyle(new EditorStyle);
    const int code = run(app, dir);
    os_shutdown();
    return code;
}
