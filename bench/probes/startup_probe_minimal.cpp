// The least a Qt program does to show a main window, ended as soon as it is
// shown: the yardstick of the start-up benchmark.

#include "MinimalWindow.h"

int main(int argc, char** argv)
{
    return runMinimalWindow(argc, argv, false);
}
