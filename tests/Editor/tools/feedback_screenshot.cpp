// Screen grabs of what the main window shows of a processor, for a look at
// covers, alarm icon, emergency label, File menu and passcode dialog:
//   feedback_screenshot OUTPUT_DIR
// A stub processor model is attached so the name and status texts are real.
// Run it under Xvfb inside a private network namespace (see the README).
#include "AttachedProcessor.h"
#include "EditorResources.h"
#include "EditorStyle.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "PasscodeDialog.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <functional>
#include <vector>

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
    app.setStyle(new EditorStyle);

    RDQ4MemAPI memAPI;
    EditorWindow window(&memAPI, nullptr);
    window.setUserType(EditorWindow::Administrator);
    window.move(20, 20);
    window.show();
    AttachedProcessor processor(memAPI);

    auto grab = [&](const QString& name) {
        QGuiApplication::primaryScreen()->grabWindow(0).save(dir + QLatin1Char('/') + name);
    };
    auto titleBar = [&](const QString& name) {
        const QPixmap bar = window.grab(QRect(0, 0, 1360, 40));
        bar.copy(680, 0, 680, 40).scaled(1360, 80).save(dir + QLatin1Char('/') + name);
    };
    auto closeModal = [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    };

    // Each step at its own time; steps that open a modal box or menu come
    // last in their slot and a later step closes what they opened.
    std::vector<std::function<void()>> steps = {
        [&] {
            window.synchronizeEnter();
            window.synchronizeProgress(40);
        },
        [&] { grab(QStringLiteral("6-syncing.png")); },
        [&] {
            window.synchronizeComplete();
            processor.model.setRunStatus(1);
            window.updateRunStatus();
        },
        [&] { grab(QStringLiteral("7-please-wait.png")); },
        [&] {
            processor.model.setRunStatus(0);
            window.updateRunStatus();
            processor.model.setFirmwareStatusText("Writing module 2 of 3");
            window.firmwareUpdateEnter();
            window.firmwareUpdateProgress(3, 1, 55, 30);
        },
        [&] { grab(QStringLiteral("8-firmware.png")); },
        [&] {
            window.firmwareUpdateComplete();
        },
        [&] { closeModal(); },
        [&] { memAPI.setValue(SMD_DevSystemAlarm, 0, 0, 0x02); },
        [&] { grab(QStringLiteral("9-alarm-box.png")); },
        [&] { closeModal(); },
        [&] { titleBar(QStringLiteral("10-alarm-dimmed-2x.png")); },
        [&] {
            processor.model.setRunModeText("emergency");
            window.updateRunMode();
        },
        [&] {
            grab(QStringLiteral("11-emergency.png"));
            window.findChild<QPushButton*>(QStringLiteral("m_pFileButton"))->click();
        },
        [&] { grab(QStringLiteral("12-file-menu.png")); },
        [&] { closeModal(); },
        [&] {
            auto* dialog = new PasscodeDialog(&window);
            EditorWindow::installFonts(dialog);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->move(window.geometry().center() - QPoint(100, 65));
            dialog->show();
        },
        [&] {
            grab(QStringLiteral("13-passcode.png"));
            if (auto* dialog = window.findChild<PasscodeDialog*>()) {
                const QPixmap shot = dialog->grab();
                shot.scaled(shot.size() * 3).save(dir + QStringLiteral("/14-passcode-3x.png"));
                dialog->close();
            }
            app.quit();
        },
    };
    for (std::size_t i = 0; i < steps.size(); ++i)
        QTimer::singleShot(600 + int(i) * 500, steps[i]);
    return app.exec();
}
