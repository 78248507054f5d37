#pragma once
// Bounds of the settings records' integers. CSettings::SizesInRange refuses a block whose
// integer lies outside its range, so a settings or project file holding one reads as damaged;
// the dialogs that edit such a field refuse or hold a value beyond it, and the block is written
// to a file with its integers held in range.

#include "model/Settings.h"

#include <cstddef>
#include <cstdint>
#include <span>

// The largest picture side in pixels and the largest camera animation the render settings
// hold: the picture memory and the flight's samples are sized from them.
constexpr int32_t kMaxPictureSide = 8192;
constexpr int32_t kMaxAnimationFrames = 100000;

// The range an integer field of a settings record must lie in; false for an offset that is
// no integer field of the record.
bool SettingsIntRange(SettingsRecord record, size_t offset, int32_t& low, int32_t& high);

// The most pixels a size on screen (a joint mark, the pick distance) is taken as.
constexpr int32_t kMaxScreenPixels = 10000;

struct SETTINGS_INT_RANGE {
    SettingsRecord record;
    size_t offset;   // in the record
    int32_t low, high;
};

// Every integer of the settings records with its range; a field taken in any value has the
// whole int range.
std::span<const SETTINGS_INT_RANGE> SettingsIntRanges();
// The value held in its field's range (unchanged for a field without one): for a dialog or an
// object that stores a number typed or read freely.
int32_t HeldSettingsInt(SettingsRecord record, size_t offset, int32_t value);
// False when an integer lies outside its range.
bool SettingsIntsInRange(const CSettings& settings);
// Moves every integer outside its range to the nearer end: the block a file is written from,
// so that the file reopens.
void HoldSettingsIntsInRange(CSettings& settings);
