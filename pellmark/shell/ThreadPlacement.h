#pragma once
// Where the start-up's helper threads run.
//
// A new thread starts on its creator's processor and the scheduler moves it
// to an idle one only at its next balancing, often milliseconds later. For
// the few milliseconds of start-up that leaves the helper and the window
// thread taking turns on one processor while another stands idle, which
// undoes the point of the helper.

#include <pthread.h>

// Lets the thread run on any processor it may use except the given one (the
// window thread's). Nothing changes when that would leave it none, or when
// the processor is unknown (negative).
void usrKeepThreadOffProcessor(pthread_t thread, int processor);
