/*
 * Keeps one CompetitionState for the whole program, made on the first call.
 */
#include "competition/CompetitionState.h"

CompetitionState& usrCompState()
{
    static CompetitionState state;
    return state;
}
