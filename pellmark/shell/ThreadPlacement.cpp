/*
 * Narrows a thread's affinity mask by one processor, starting from its current mask so processors
 * it already may not use stay excluded.
 */
#include "ThreadPlacement.h"

#include <sched.h>

void usrKeepThreadOffProcessor(pthread_t thread, int processor)
{
    if (processor < 0)
        return;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (pthread_getaffinity_np(thread, sizeof allowed, &allowed) != 0)
        return;
    // A processor outside the mask, or a mask of one, is left unchanged.
    if (!CPU_ISSET(processor, &allowed) || CPU_COUNT(&allowed) < 2)
        return;
    CPU_CLR(processor, &allowed);
    // A refusal only costs the overlap.
    pthread_setaffinity_np(thread, sizeof allowed, &allowed);
}
