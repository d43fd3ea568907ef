// pellmark's own start-up, ended as soon as its main window is shown: the
// program as the treasurer starts it, for the start-up benchmark.

#include "PellmarkMain.h"

int main(int argc, char** argv)
{
    return usrRunPellmark(argc, argv, true);
}
