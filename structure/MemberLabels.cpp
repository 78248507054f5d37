/*
 * Moves a member's two labels between memory, a defaults record and a ZEL_FILE. In a record each
 * field is reached through the position the caller's LABEL_FONT_FIELDS gives, so one routine
 * serves several kinds and the order of the calls is free. In a file the fields follow one another
 * without names, so a reader has to take them in the order its writer puts them. There are two
 * file layouts: both fonts first with the offsets last, or one label whole at a time.
 */
#include "structure/MemberLabels.h"

#include "model/ZelFile.h"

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

// Mirrors Load field for field; a field added to one alone would be lost on the way through the
// record.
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

// Ten reads matched by the ten writes of WriteFontsThenOffsets: one moved alone shifts the meaning
// of the fields after it.
void MEMBER_LABELS::ReadFontsThenOffsets(ZEL_FILE& file)
{
    file.ReadLogFont(nameFont);
    file.ReadCoordinate(nameHeight);
    file.ReadInt(nameColour);
    file.ReadLogFont(sizeFont);
    file.ReadCoordinate(sizeHeight);
    file.ReadInt(sizeColour);
    file.ReadCoordinate(nameOffsetX);
    file.ReadCoordinate(nameOffsetY);
    file.ReadCoordinate(sizeOffsetX);
    file.ReadCoordinate(sizeOffsetY);
}

void MEMBER_LABELS::WriteFontsThenOffsets(ZEL_FILE& file) const
{
    file.WriteLogFont(nameFont);
    file.WriteDouble(nameHeight);
    file.WriteInt(nameColour);
    file.WriteLogFont(sizeFont);
    file.WriteDouble(sizeHeight);
    file.WriteInt(sizeColour);
    file.WriteDouble(nameOffsetX);
    file.WriteDouble(nameOffsetY);
    file.WriteDouble(sizeOffsetX);
    file.WriteDouble(sizeOffsetY);
}

// Leaves the size label as it is, so the caller can read data of its own before ReadSizeLabel
// continues from there.
void MEMBER_LABELS::ReadNameLabel(ZEL_FILE& file)
{
    file.ReadLogFont(nameFont);
    file.ReadCoordinate(nameHeight);
    file.ReadInt(nameColour);
    file.ReadCoordinate(nameOffsetX);
    file.ReadCoordinate(nameOffsetY);
}

void MEMBER_LABELS::ReadSizeLabel(ZEL_FILE& file)
{
    file.ReadLogFont(sizeFont);
    file.ReadCoordinate(sizeHeight);
    file.ReadInt(sizeColour);
    file.ReadCoordinate(sizeOffsetX);
    file.ReadCoordinate(sizeOffsetY);
}

void MEMBER_LABELS::WriteNameLabel(ZEL_FILE& file) const
{
    file.WriteLogFont(nameFont);
    file.WriteDouble(nameHeight);
    file.WriteInt(nameColour);
    file.WriteDouble(nameOffsetX);
    file.WriteDouble(nameOffsetY);
}

void MEMBER_LABELS::WriteSizeLabel(ZEL_FILE& file) const
{
    file.WriteLogFont(sizeFont);
    file.WriteDouble(sizeHeight);
    file.WriteInt(sizeColour);
    file.WriteDouble(sizeOffsetX);
    file.WriteDouble(sizeOffsetY);
}
