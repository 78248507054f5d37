#pragma once
// Keeps the bytes of records of the settings block and puts them back when it goes, so that a
// test may change the program's defaults freely.

#include "model/Settings.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

class CSettingsRecordGuard {
public:
    CSettingsRecordGuard(std::initializer_list<SettingsRecord> records)
        : CSettingsRecordGuard(std::vector<SettingsRecord>(records))
    {
    }
    explicit CSettingsRecordGuard(const std::vector<SettingsRecord>& records)
    {
        for (SettingsRecord record : records) {
            const CRawRecord r = TheSettings().Record(record);
            m_saved.emplace_back(record, std::vector<uint8_t>(r.Data(), r.Data() + r.Size()));
        }
    }
    ~CSettingsRecordGuard()
    {
        for (const auto& [record, bytes] : m_saved) {
            CRawRecord r = TheSettings().Record(record);
            std::copy(bytes.begin(), bytes.end(), r.Data());
        }
    }
    CSettingsRecordGuard(const CSettingsRecordGuard&) = delete;
    CSettingsRecordGuard& operator=(const CSettingsRecordGuard&) = delete;

private:
    std::vector<std::pair<SettingsRecord, std::vector<uint8_t>>> m_saved;
};

// The records kept as above and set to their defaults while the scope lasts.
class CDefaultSettingsScope : public CSettingsRecordGuard {
public:
    CDefaultSettingsScope(std::initializer_list<SettingsRecord> records) : CSettingsRecordGuard(records)
    {
        for (SettingsRecord record : records)
            TheSettings().InitRecord(record);
    }
};
