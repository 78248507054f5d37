#pragma once
// The field tables of the settings records: each object kind lists, beside its StoreDefaults,
// the fields (offset and width in bytes) of its kind's record that it writes and reads. An
// edit of several objects carries the fields the user changed from one state of a record to
// another whole, never a part of a number or a text.

#include "model/Settings.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

struct SETTINGS_FIELD {
    uint16_t offset = 0;
    uint16_t size = 0;
};

// Adds fields to the record's table (kinds that share a record, such as texts and lines in the
// drafting record, each add theirs; a field added twice is kept once).
bool RegisterSettingsFields(SettingsRecord record, std::initializer_list<SETTINGS_FIELD> fields);
// The record's fields; null when no kind registered them.
const std::vector<SETTINGS_FIELD>* FindSettingsFields(SettingsRecord record);

// The fields of every record that differ between before and after, as offsets in the block.
// A record without a field table counts as one field when any of its bytes differ.
std::vector<SETTINGS_FIELD> FindChangedFields(const CSettings& before, const CSettings& after);
// Copies the fields (block offsets) whole from one block into another.
void CopyFields(const CSettings& from, const std::vector<SETTINGS_FIELD>& fields, CSettings& to);
// Copies into the target every changed field, taken whole from after.
void CarryChangedFields(const CSettings& before, const CSettings& after, CSettings& target);
