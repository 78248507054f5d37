#pragma once
// Keeps one record of the program's settings for the lifetime of the scope: its bytes are
// saved at the start (and the record set to its defaults unless asked otherwise) and put
// back at the end, so a test that edits defaults leaves none of its edits behind.

#include "model/Settings.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class CSettingsRecordScope {
public:
    explicit CSettingsRecordScope(SettingsRecord record, bool toDefaults = true) : m_record(record)
    {
        const CRawRecord raw = TheSettings().Record(record);
        m_saved.assign(raw.Data(), raw.Data() + raw.Size());
        if (toDefaults)
            TheSettings().InitRecord(record);
    }
    ~CSettingsRecordScope()
    {
        CRawRecord raw = TheSettings().Record(m_record);
        std::copy(m_saved.begin(), m_saved.end(), raw.Data());
    }
    CSettingsRecordScope(const CSettingsRecordScope&) = delete;
    CSettingsRecordScope& operator=(const CSettingsRecordScope&) = delete;

private:
    SettingsRecord m_record;
    std::vector<uint8_t> m_saved;
};
