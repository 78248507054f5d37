#pragma once
// The commands of the structural analysis, reinforced-concrete design, structural drawings
// and reports, structural parameters, loads, tie beams, slab design axes and the import of
// the earlier program's project: a fixed set compiled into the build. Toolbars built from
// their resources with the shared images leave these ids out, and the toolbar customisation
// does not offer them.

#include <cstdint>

bool IsStructuralCommandId(int32_t commandId);
