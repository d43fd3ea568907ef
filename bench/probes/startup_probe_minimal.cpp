// The least a Qt program does to show a main window, ended as soon as it is
// shown: the yardstick of the start-up benchmark.

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(800, 600);
    window.show();
    QTimer::singleShot(0, &window, [] { QCoreApplication::exit(0); });
    return app.exec();
}
