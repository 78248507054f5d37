/*
 * Copies a settings record's bytes when constructed and writes them back over the same record on
 * PutBack.
 */
#include "model/SavedRecord.h"

#include <algorithm>

CSavedRecord::CSavedRecord(SettingsRecord record) : m_record(record)
{
    const CRawRecord r = TheSettings().Record(record);
    m_bytes.assign(r.Data(), r.Data() + r.Size());
}

void CSavedRecord::PutBack() const
{
    CRawRecord r = TheSettings().Record(m_record);
    std::copy(m_bytes.begin(), m_bytes.end(), r.Data());
}
