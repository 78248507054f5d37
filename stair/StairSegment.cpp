/*
 * Reads, writes, copies and intersects one piece of a stair contour, leaving the line format, the
 * shape record and the geometry to the base class. The binary form is the shape followed by the
 * area id, and a failed read of either gives null. Crossing collects every hit of a line and then
 * reduces them to the nearest one ahead.
 */
#include "stair/StairSegment.h"

#include "model/ZelFile.h"
#include "stair/StairContour.h"
#include "stair/StairDefinition.h"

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

bool CStairSegment::Crossing(const CStairContour& contour, const LINE2D& line, const POINT2D& from,
                             const POINT2D& direction, POINT2D& result) const
{
    const bool first = contour.IsInside() && contour.IsFirstSegment(*this);
    const bool last = contour.IsInside() && contour.IsLastSegment(*this);
    const double extension = 1.5 * (m_owner->GetD1() + m_owner->GetD2());
    std::vector<POINT2D> crossings;
    // An end arc becomes a whole circle at either end, while a spline grows only at its own open
    // end and a straight segment not at all. With D1 = 0.2 and D2 = 0.1 the spline's extension is
    // 0.45.
    Geometry().Crossings(line, first || last, first, last, extension, crossings);
    bool found = false;
    double best = 0.0;
    for (const POINT2D& p : crossings)
        KeepNearestCrossing(p, from, direction, found, result, best);
    return found;
}
