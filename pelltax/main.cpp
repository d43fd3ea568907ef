// pelltax: the investment club's UK tax utility.

#include "PelltaxMain.h"

int main(int argc, char** argv)
{
    return usrRunPelltax(argc, argv);
}
