// pellmark: the investment club's accounts.

#include "PellmarkMain.h"

int main(int argc, char** argv)
{
    return usrRunPellmark(argc, argv);
}
