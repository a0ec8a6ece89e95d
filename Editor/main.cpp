// The editor's entry: one instance per user, the long-lived objects built in a
// fixed order, the user-type dialog, the event loop, and teardown in reverse.
#include "EditorApplication.h"
#include "EditorResources.h"
#include "EditorStyle.h"
#include "EditorWindow.h"
#include "SelectUserTypeDialog.h"
#include "SingleInstance.h"

#include "OSLayer/OSLayer.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "SCPDevice/SCPDeviceManager.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>

#include <clocale>
#include <cstdio>
#include <memory>

namespace {

// A second start hands its file (made absolute here: the running editor has
// another working folder) to the running editor and ends.
int runSecondInstance(int argc, char** argv, const QString& serverPath)
{
    QCoreApplication app(argc, argv);
    QByteArray path;
    if (argc > 1 && argv[1] != nullptr && argv[1][0] != '\0')
        path = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath().toLocal8Bit();
    SingleInstance::handOff(serverPath, path);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Pixel geometry of the forms stays exact.
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);

    auto instance = std::make_unique<SingleInstance>();
    if (!instance->acquire())
        return runSecondInstance(argc, argv, instance->serverPath());

    // The EQ popup opens at a global position and both it and the main window
    // move by their own title bars: native Wayland allows a client neither, so
    // the editor runs on X11 (XWayland on a Wayland desktop) unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    auto app = std::make_unique<EditorApplication>(argc, argv);
    // Qt switched C number formatting to the user's locale; every value text
    // and parse of the core expects "C".
    std::setlocale(LC_NUMERIC, "C");
    initEditorResources();
    if (!instance->listen())
        std::fprintf(stderr, "RDQ4 Editor: cannot take hand-offs at %s\n", qPrintable(instance->serverPath()));
    QObject::connect(instance.get(), &SingleInstance::handOffReceived, app.get(), &EditorApplication::handOff);

    app->setWindowIcon(QIcon(QStringLiteral(":/Editor/Images/RDQ4_icon.png")));
    os_init();
    app->setStyle(new EditorStyle);

    auto memAPI = std::make_unique<RDQ4MemAPI>();
    // Starts the socket layer only; discovery waits until the device-selection
    // dialog starts it on the interface the user picked.
    auto deviceManager = std::make_unique<SCPDeviceManager>();
    auto window = std::make_unique<EditorWindow>(memAPI.get(), deviceManager.get());

    int exitCode = 0;
    const bool fileGiven = argc > 1 && argv[1] != nullptr;
    bool opened = true;
    if (fileGiven) {
        window->setUserType(EditorWindow::Administrator);
        opened = window->openFile(QString::fromLocal8Bit(argv[1]));
    }
    if (opened) {
        app->setMainWindow(window.get());
        auto dialog = std::make_unique<SelectUserTypeDialog>(window.get(), fileGiven);
        app->setUserTypeDialog(dialog.get());
        dialog->show();
        exitCode = app->exec();
        app->setUserTypeDialog(nullptr);
        dialog.reset();
    }

    app->setMainWindow(nullptr);
    window.reset();
    deviceManager.reset();
    memAPI.reset();
    os_shutdown();
    instance.reset();
    app.reset();
    return exitCode;
}
