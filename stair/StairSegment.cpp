#include "stair/StairSegment.h"

#include "model/ZelFile.h"

std::unique_ptr<CStairSegment> CStairSegment::ReadText(CStairDefinition& owner, USTAIR_FILE& reader)
{
    auto segment = std::make_unique<CStairSegment>(owner);
    segment->ReadLine(reader);
    return segment;
}

void CStairSegment::WriteText(std::string& out) const
{
    FormatLine(out);
    out += '\n';
}

std::unique_ptr<CStairSegment> CStairSegment::ReadBinary(CStairDefinition& owner, ZEL_FILE& file)
{
    auto segment = std::make_unique<CStairSegment>(owner);
    int32_t areaId = 0;
    if (!segment->ReadShape(file) || !file.ReadInt(areaId))
        return nullptr;
    segment->SetAreaId(areaId);
    return segment;
}

void CStairSegment::WriteBinary(ZEL_FILE& file) const
{
    WriteShape(file);
    file.WriteInt(GetAreaId());
}

std::unique_ptr<CStairSegment> CStairSegment::Copy(CStairDefinition& target) const
{
    auto copy = std::make_unique<CStairSegment>(target);
    copy->CopyShape(*this);
    return copy;
}
