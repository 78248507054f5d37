/*
 * Moves doubles and texture names between a settings record and a dialog's controls, each field
 * addressed by its control id and record offset; the Show and Attach functions fill the dialog,
 * the Take functions write back.
 */
#include "widgets/RecordFields.h"

#include "widgets/DlgItemHost.h"
#include "widgets/TextureButton.h"

#include <string>

void ShowRecordDoubles(CDlgItemHost& dialog, const CRawRecord& record,
                       std::span<const RECORD_DOUBLE_FIELD> fields)
{
    for (const RECORD_DOUBLE_FIELD& f : fields)
        dialog.SetDlgItemDouble(f.id, record.GetDouble(f.offset));
}

void TakeRecordDoubles(const CDlgItemHost& dialog, CRawRecord& record,
                       std::span<const RECORD_DOUBLE_FIELD> fields)
{
    for (const RECORD_DOUBLE_FIELD& f : fields) {
        // Starts from the record's number, so a call that leaves value untouched writes the same
        // number back.
        double value = record.GetDouble(f.offset);
        dialog.GetDlgItemDouble(f.id, &value, f.keepZero);
        record.SetDouble(f.offset, value);
    }
}

void AttachTextureSwatch(CDlgItemHost& dialog, int id, const CRawRecord& record, size_t offset, size_t size)
{
    QWidget* place = dialog.GetDlgItem(id);
    auto* texture = new CTextureButton(place ? place->parentWidget() : nullptr);
    texture->SubclassDlgItem(id, &dialog);
    texture->SetTexture(record.GetText(offset, size));
}

void TakeTextureName(CDlgItemHost& dialog, int id, CRawRecord& record, size_t offset, size_t size)
{
    // When the lookup gives null the record keeps its present name.
    if (auto* texture = dialog.Item<CTextureButton>(id)) {
        std::string name;
        texture->GetTexture(name);
        record.SetText(offset, size, name);
    }
}
