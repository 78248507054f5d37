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

// Registers the record's fields (the later registration of a record replaces the earlier).
bool RegisterSettingsFields(SettingsRecord record, std::initializer_list<SETTINGS_FIELD> fields);
// The record's fields; null when no kind registered them.
const std::vector<SETTINGS_FIELD>* FindSettingsFields(SettingsRecord record);

// Copies into the target every field of every record that differs between before and after,
// taken whole from after. A record without a field table is carried whole when any of its
// bytes differ.
void CarryChangedFields(const CSettings& before, const CSettings& after, CSettings& target);
