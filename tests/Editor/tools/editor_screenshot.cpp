// Builds the editor as main does, shows the user-type dialog and the main
// window, and writes screen grabs as PNGs for a look at the frame:
//   editor_screenshot OUTPUT_DIR
// Run it under Xvfb inside a private network namespace (see the README). The
// device-selection dialog searches a made-up interface on loopback, first
// with nothing there, then with a simulated processor at 127.0.0.2.
#include "EditorResources.h"
#include "EditorStyle.h"
#include "EditorView.h"
#include "EditorWindow.h"
#include "SelectDeviceDialog.h"
#include "SelectUserTypeDialog.h"

#include "OSLayer/OSLayer.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "SCPDevice/SCPDeviceManager.h"
#include "SimProcessor/SimProcessor.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>

#include <clocale>
#include <cstdio>

namespace {

// The long-lived objects in main's order, gone again before the platform
// layer stops.
int run(QApplication& app, const QString& dir)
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
    SCPDeviceManager devices;
    EditorWindow window(&memAPI, &devices);
    window.move(20, 20);
    SelectUserTypeDialog dialog(&window, false);
    dialog.show();

    auto grab = [&](const QString& name) {
        QScreen* screen = QGuiApplication::primaryScreen();
        screen->grabWindow(0).save(dir + QLatin1Char('/') + name);
    };
    // A scroll bar in the main window, to see the style.
    QScrollArea* area = nullptr;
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
        window.selectMonitorMatrixView();
        area = new QScrollArea(window.view(2));
        auto* content = new QWidget;
        content->setMinimumSize(2400, 1200);
        area->setWidget(content);
        area->setGeometry(300, 300, 500, 200);
        area->show();
    });
    QTimer::singleShot(2400, [&] { grab(QStringLiteral("3-monitor-matrix.png")); });
    // The sub view with channels in each state: cue outputs and studio speakers
    // 1-4 in use, cue output 2 and studio speaker 3 muted (orange MUTE), studio
    // speaker 2 cut automatically, talkback destination 3 on.
    QTimer::singleShot(2450, [&] {
        for (int c = 0; c < 4; ++c) {
            memAPI.setValue(10, c, 0, 1);
            memAPI.setValue(11, c, 0, 1);
            memAPI.setValue(3, c, 0, 1);
        }
        memAPI.setValue(62, 1, 0, 0);
        memAPI.setValue(65, 2, 0, 0);
        memAPI.setValue(66, 1, 0, 1);
        memAPI.setValue(69, 2, 0, 1);
        window.selectSubView();
    });
    QTimer::singleShot(2700, [&] {
        grab(QStringLiteral("3-sub.png"));
        QWidget* sub = window.view(1);
        sub->grab(QRect(0, 148, 640, 578)).scaled(1280, 1156).save(dir + QStringLiteral("/sub-left-2x.png"));
        sub->grab(QRect(636, 148, 724, 578)).scaled(1448, 1156).save(dir + QStringLiteral("/sub-right-2x.png"));
    });
    QTimer::singleShot(2800, [&] {
        window.selectInformationView();
    });
    QTimer::singleShot(3400, [&] {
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
                            app.quit();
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
