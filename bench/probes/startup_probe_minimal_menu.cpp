// A minimal Qt program whose main window has a menu bar with one menu, ended
// as soon as it is shown: the least a program that shows any text does. The
// first text loads the desktop's font configuration, which the empty window
// of startup_probe_minimal only pays on its way out.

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
