#pragma once
// The tax utility's start-up, run and shutdown, in the order the program has
// always kept: the environment before any window, then the window's own
// start-up with its refusals before any table opens.

int usrRunPelltax(int argc, char** argv);
