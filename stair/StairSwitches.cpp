/*
 * Keeps one process-wide pointer to the installed switches and answers with the built-in set while
 * it is null.
 */
#include "stair/StairSwitches.h"

namespace {

STAIR_SWITCHES g_builtIn;
STAIR_SWITCHES* g_current = nullptr;

} // namespace

STAIR_SWITCHES& StairSwitches()
{
    return g_current ? *g_current : g_builtIn;
}

STAIR_SWITCHES* SetStairSwitches(STAIR_SWITCHES* switches)
{
    STAIR_SWITCHES* previous = g_current;
    g_current = switches;
    return previous;
}
