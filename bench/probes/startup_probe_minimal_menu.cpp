// The yardstick of the start-up benchmark: the least a Qt program does to
// show a main window of the frame's size with some text (a one-item menu
// bar), ended as soon as the window is shown. Its first text loads the
// desktop's font configuration, as pellmark's does.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(800, 600);
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
    window.show();
    QTimer::singleShot(0, &window, [] { QCoreApplication::exit(0); });
    return app.exec();
}
