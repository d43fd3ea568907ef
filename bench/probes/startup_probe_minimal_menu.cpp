// A minimal Qt program whose main window has a menu bar with one menu, ended
// as soon as it is shown: the least a program that shows any text does. The
// first text loads the desktop's font configuration, which the empty window
// of startup_probe_minimal only pays on its way out.

#include "MinimalWindow.h"

int main(int argc, char** argv)
{
    return runMinimalWindow(argc, argv, true);
}
