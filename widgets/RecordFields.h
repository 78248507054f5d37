#pragma once
// Dialog fields over a settings record: number fields that show and take a double of the
// record (a size typed as 0 may keep the old value), and texture swatches over a texture name
// of the record.

#include "model/Settings.h"

#include <cstddef>
#include <span>

class CDlgItemHost;

struct RECORD_DOUBLE_FIELD {
    int id;          // the number edit
    size_t offset;   // the double in the record
    bool keepZero;   // a value within 1e-7 of 0 keeps the record's value
};

void ShowRecordDoubles(CDlgItemHost& dialog, const CRawRecord& record,
                       std::span<const RECORD_DOUBLE_FIELD> fields);
void TakeRecordDoubles(const CDlgItemHost& dialog, CRawRecord& record,
                       std::span<const RECORD_DOUBLE_FIELD> fields);

// Puts a texture swatch on the dialog item, showing the record's name at the offset.
void AttachTextureSwatch(CDlgItemHost& dialog, int id, const CRawRecord& record, size_t offset, size_t size);
// The swatch's name back into the record.
void TakeTextureName(CDlgItemHost& dialog, int id, CRawRecord& record, size_t offset, size_t size);
