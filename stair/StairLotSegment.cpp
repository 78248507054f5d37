/*
 * Moves a segment between memory and its text or binary form, and copies it to another definition.
 * The inherited line record handles the shape, and this code adds the closing newline in text and
 * the area id after the shape in binary.
 */
#include "stair/StairLotSegment.h"

#include "model/ZelFile.h"

std::unique_ptr<CStairLotSegment> CStairLotSegment::ReadText(CStairDefinition& owner, USTAIR_FILE& reader)
{
    auto segment = std::make_unique<CStairLotSegment>(owner);
    segment->ReadLine(reader);
    return segment;
}

void CStairLotSegment::WriteText(std::string& out) const
{
    FormatLine(out);
    out += '\n';
}

std::unique_ptr<CStairLotSegment> CStairLotSegment::ReadBinary(CStairDefinition& owner, ZEL_FILE& file)
{
    auto segment = std::make_unique<CStairLotSegment>(owner);
    int32_t areaId = 0;
    // The area id follows the shape, in the order WriteBinary puts them; if either read fails, the
    // half-filled segment is dropped and the caller gets null.
    if (!segment->ReadShape(file) || !file.ReadInt(areaId))
        return nullptr;
    segment->SetAreaId(areaId);
    return segment;
}

void CStairLotSegment::WriteBinary(ZEL_FILE& file) const
{
    WriteShape(file);
    file.WriteInt(GetAreaId());
}

std::unique_ptr<CStairLotSegment> CStairLotSegment::Copy(CStairDefinition& target) const
{
    auto copy = std::make_unique<CStairLotSegment>(target);
    copy->CopyShape(*this);
    return copy;
}
