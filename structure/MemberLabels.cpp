#include "structure/MemberLabels.h"

void MEMBER_LABELS::Load(const CRawRecord& record, const LABEL_FONT_FIELDS& fields)
{
    nameFont = record.GetLogFont(fields.nameFont);
    nameHeight = record.GetDouble(fields.nameHeight);
    nameColour = record.GetInt(fields.nameColour);
    sizeFont = record.GetLogFont(fields.sizeFont);
    sizeHeight = record.GetDouble(fields.sizeHeight);
    sizeColour = record.GetInt(fields.sizeColour);
    nameOffsetX = record.GetDouble(fields.nameX);
    nameOffsetY = record.GetDouble(fields.nameY);
    sizeOffsetX = record.GetDouble(fields.sizeX);
    sizeOffsetY = record.GetDouble(fields.sizeY);
}

void MEMBER_LABELS::Store(CRawRecord& record, const LABEL_FONT_FIELDS& fields) const
{
    record.SetLogFont(fields.nameFont, nameFont);
    record.SetDouble(fields.nameHeight, nameHeight);
    record.SetInt(fields.nameColour, nameColour);
    record.SetLogFont(fields.sizeFont, sizeFont);
    record.SetDouble(fields.sizeHeight, sizeHeight);
    record.SetInt(fields.sizeColour, sizeColour);
    record.SetDouble(fields.nameX, nameOffsetX);
    record.SetDouble(fields.nameY, nameOffsetY);
    record.SetDouble(fields.sizeX, sizeOffsetX);
    record.SetDouble(fields.sizeY, sizeOffsetY);
}
