/*
 * Loads, saves and copies one railing line, and works out how its two ends are cut against the
 * neighbouring lines. The text form carries the baluster count without offsets, so a line read
 * from it has them all at 0, while the binary form adds the visibility and each offset. The end
 * directions come from the tangents of the adjoining lines, and the plan drawing trims its bands
 * with the cut lines built from them.
 */
#include "stair/StairRailingLine.h"

#include "geometry/PlanRoutines.h"
#include "model/ZelFile.h"
#include "stair/StairGeometry.h"
#include "stair/UstairFile.h"

#include <charconv>
#include <cmath>

std::unique_ptr<CStairRailingLine> CStairRailingLine::ReadText(CStairDefinition& owner,
                                                               USTAIR_FILE& reader)
{
    auto line = std::make_unique<CStairRailingLine>(owner);
    const std::string value = line->ReadLine(reader);
    std::string field;
    USTAIR_FILE::GetField(value, field, line->GetKind() == STAIR_SEGMENT_NURBS ? 4 : 2, '|');
    int32_t count = 0;
    // std::from_chars takes no leading plus sign, so it is stepped over. Text that is no number,
    // or one too large for the type, counts as 0 balusters and passes the range check.
    const char* begin = field.data() + (field.starts_with('+') ? 1 : 0);
    if (std::from_chars(begin, field.data() + field.size(), count).ec != std::errc())
        count = 0;
    if (count < 0 || count > kMaxBalusters)
        reader.Fail(IDS_STAIR_KEY_MISSING, "LINE");
    // The count has no field of its own: it is the size of this vector.
    line->m_offsets.assign(size_t(count), 0.0);
    return line;
}

void CStairRailingLine::WriteText(std::string& out) const
{
    FormatLine(out);
    out += " | " + std::to_string(GetBalusterCount()) + "\n";
}

std::unique_ptr<CStairRailingLine> CStairRailingLine::ReadBinary(CStairDefinition& owner, ZEL_FILE& file)
{
    auto line = std::make_unique<CStairRailingLine>(owner);
    int32_t count = 0;
    if (!line->ReadShape(file) || !file.ReadByte(line->m_visible) || !file.ReadInt(count))
        return nullptr;
    // An offset takes 8 bytes, so the count is held against what is left before the vector grows:
    // with 80 bytes left, a count of 11 marks the file damaged.
    if (line->m_visible > 1 || count < 0 || count > kMaxBalusters ||
        size_t(count) > file.BytesLeft() / 8) {
        file.SetDamaged();
        return nullptr;
    }
    line->m_offsets.resize(size_t(count));
    for (double& offset : line->m_offsets)
        if (!file.ReadDouble(offset))
            return nullptr;
    return line;
}

void CStairRailingLine::WriteBinary(ZEL_FILE& file) const
{
    WriteShape(file);
    file.WriteByte(m_visible);
    file.WriteInt(GetBalusterCount());
    for (const double offset : m_offsets)
        file.WriteDouble(offset);
}

std::unique_ptr<CStairRailingLine> CStairRailingLine::Copy(CStairDefinition& target) const
{
    auto copy = std::make_unique<CStairRailingLine>(target);
    copy->CopyShape(*this);
    copy->m_visible = m_visible;
    // A copy stands for the same stair (an undo copy, the stair as it was before the editor,
    // a pasted stair): the balusters stay where the user dragged them.
    copy->m_offsets = m_offsets;
    return copy;
}

void CStairRailingLine::GetEndAngles(const CStairRailingLine* previous, const CStairRailingLine* next,
                                     double& start, double& end) const
{
    const double length = GetLength();
    const double ts = GetTangentAngle(0.0);
    const double te = GetTangentAngle(length);
    double p = ts, q = te;
    const auto& ids = GetNodeIds();
    // A neighbour that shares the joining node gives its tangent as it is. When the ids differ, or
    // either line has none, the tangent is turned by 180 degrees. Without a neighbour the line's
    // own tangent stands in, which makes the end square.
    if (previous) {
        p = previous->GetTangentAngle(previous->GetLength());
        if (previous->GetNodeIds().empty() || ids.empty() || previous->GetNodeIds().back() != ids.front())
            p += 180.0;
        NormalizeAngle(p);
    }
    if (next) {
        q = next->GetTangentAngle(0.0);
        if (next->GetNodeIds().empty() || ids.empty() || ids.back() != next->GetNodeIds().front())
            q += 180.0;
        NormalizeAngle(q);
    }
    // The end section lies across the mean of the two directions: heading 0 into a line heading 90
    // gives a mean of 45 and an end angle of 135. For a curve the start angle points the opposite
    // way, which is still the same line across the band.
    if (GetKind() == STAIR_SEGMENT_LINEAR) {
        start = MeanDirection(p, ts) + 90.0;
        end = MeanDirection(te, q) + 90.0;
    } else {
        start = MeanDirection(p, ts) - 90.0;
        end = MeanDirection(te, q) + 90.0;
    }
}

void CStairRailingLine::GetEndCutLines(const CStairRailingLine* previous, const CStairRailingLine* next,
                                       const POINT2D& start, const POINT2D& end, LINE2D& startLine,
                                       LINE2D& endLine) const
{
    double a = 0.0, b = 0.0;
    GetEndAngles(previous, next, a, b);
    const double r = 0.017453292519943295;
    startLine.FromPoints(start, POINT2D{start.x + 1000.0 * std::cos(a * r), start.y + 1000.0 * std::sin(a * r)});
    endLine.FromPoints(end, POINT2D{end.x + 1000.0 * std::cos(b * r), end.y + 1000.0 * std::sin(b * r)});
}
