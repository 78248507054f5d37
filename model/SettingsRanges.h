#pragma once
// Bounds of the settings records' integers. CSettings::SizesInRange refuses a block whose
// integer lies outside its range, so a settings or project file holding one reads as damaged;
// the dialogs that edit such a field refuse a value beyond it.

#include "model/Settings.h"

#include <cstddef>
#include <cstdint>

// The largest picture side in pixels and the largest camera animation the render settings
// hold: the picture memory and the flight's samples are sized from them.
constexpr int32_t kMaxPictureSide = 8192;
constexpr int32_t kMaxAnimationFrames = 100000;

// The range an integer field of a settings record must lie in; false for a field without
// one (any value is taken where it is used).
bool SettingsIntRange(SettingsRecord record, size_t offset, int32_t& low, int32_t& high);
