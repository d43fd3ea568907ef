#pragma once
// The reference programs of the start-up benchmark: the least a Qt program
// does to show a main window (optionally with a one-item menu bar), ended as
// soon as it is shown. Used by the probe programs and, forked, by the
// benchmark itself.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

inline int runMinimalWindow(int& argc, char** argv, bool withMenu)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(800, 600);
    if (withMenu)
        window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
    window.show();
    QTimer::singleShot(0, &window, [] { QCoreApplication::exit(0); });
    return app.exec();
}
