// The floor of StartupBench: the least a Qt Widgets program does to show a
// window of the editor's size, with the editor's one application attribute.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1360, 760);
    window.show();
    return app.exec();
}
