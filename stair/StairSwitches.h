#pragma once
// The application-wide stair display switches: whether stair plans show their primary and
// secondary nodes, and whether a node-drag command runs (the stair then draws grips at its
// nodes). The application object owns them and installs them; without one a built-in set,
// all off, answers.

#include <cstdint>

struct STAIR_SWITCHES {
    uint8_t showPrimaryNodes = 0;
    uint8_t showSecondaryNodes = 0;
    uint8_t primaryNodeDrag = 0;
    uint8_t secondaryNodeDrag = 0;
    // Whether stair plans show their texts (the step numbers); on unless switched off.
    uint8_t texts = 1;
};

STAIR_SWITCHES& StairSwitches();
// Installs the switches (null: the built-in set); returns the ones it replaces.
STAIR_SWITCHES* SetStairSwitches(STAIR_SWITCHES* switches);
