// The entry the tax utility's program calls once it has loaded its windows.

#include "PelltaxMain.h"

extern "C" __attribute__((visibility("default"))) int pelltaxRunWindows(int argc, char** argv)
{
    return usrRunPelltax(argc, argv);
}
