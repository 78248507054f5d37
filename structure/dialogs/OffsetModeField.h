#pragma once
// The offset choice the member sheets share: the member lies flush on the drawn line's one
// side (offset 0), flush on its other side (offset = width), centred on it, or at a typed
// offset. Modes in the order of the sheets' radio buttons.

#include <cstdint>

class CDlgItemHost;

enum : int32_t { OFFSET_MODE_ZERO = 0, OFFSET_MODE_WIDTH = 1, OFFSET_MODE_MIDDLE = 2, OFFSET_MODE_TYPED = 3 };

// The offset the mode gives for the width, shown in the field `offsetId`; the typed mode reads
// the field instead.
double ApplyOffsetMode(CDlgItemHost& page, int32_t mode, int offsetId, double width, double offset);

// The mode an offset describes for a width, tested in the radios' order: zero (within the
// general tolerance), the width (within its tolerance), the middle (within middleTolerance,
// which each sheet sets), else typed.
int32_t OffsetModeOf(double offset, double width, double middleTolerance);
