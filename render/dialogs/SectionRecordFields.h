#pragma once
// What the section sheet's pages share: the global section record they edit and the
// exchange of its check boxes and colour swatches.

#include "model/SectionFields.h"
#include "widgets/ColorButton.h"
#include "widgets/ZelPropertyPage.h"

inline CRawRecord SectionRecord() { return TheSettings().Record(SECTION_DEFAULTS); }

// A check box bound to a byte of the section record.
inline void ExchangeSectionCheck(CZelPropertyPage& page, CDataExchange& dx, int id, size_t offset)
{
    CRawRecord r = SectionRecord();
    unsigned char value = r.GetByte(offset);
    page.DDXCheck(dx, id, &value);
    if (dx.m_bSaveAndValidate)
        r.SetByte(offset, value);
}

inline void ShowSectionColour(CDlgItemHost& host, int id, size_t offset)
{
    if (auto* swatch = host.Item<CColorButton>(id))
        swatch->SetColor(SectionRecord().GetInt(offset));
}

inline void TakeSectionColour(CDlgItemHost& host, int id, size_t offset)
{
    if (auto* swatch = host.Item<CColorButton>(id))
        SectionRecord().SetInt(offset, swatch->GetColor());
}
