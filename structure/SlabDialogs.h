#pragma once
// The slab settings sheets as the structure commands reach them: the structural and the room
// slab sheets live in structure/dialogs/ and install themselves here. Without them nothing opens and the
// answer is Cancel.

#include <cstdint>

class CDrawWnd;
class CSlab;

// The sheet of the slab kind (0: room slab, SLAB_DEFAULTS; 1 or 2: structural or raft slab,
// SLAB_DEFAULTS2), for the defaults (no slab) or for one slab of that kind; true on OK.
using SlabSettingsSheetRunner = bool (*)(CDrawWnd* window, int32_t kind, CSlab* slab);
SlabSettingsSheetRunner SetSlabSettingsSheetRunner(SlabSettingsSheetRunner runner);
bool RunSlabSettingsSheet(CDrawWnd* window, int32_t kind, CSlab* slab);
