#pragma once
// A settings record's bytes kept aside to be put back later: the sheet for one object edits
// the defaults record of its kind, which must come back as it was once that object is done.

#include "model/Settings.h"

#include <cstdint>
#include <vector>

class CSavedRecord {
public:
    explicit CSavedRecord(SettingsRecord record);
    // Writes the kept bytes over the record.
    void PutBack() const;

private:
    SettingsRecord m_record;
    std::vector<uint8_t> m_bytes;
};
