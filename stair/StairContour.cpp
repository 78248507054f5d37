/*
 * Stores a chain of segments, converts it to and from text and binary records, and answers
 * geometry questions about it. The two forms hold the fields in different orders, and the id is in
 * the binary one alone, so a new field has to go into both readers, both writers and the copy.
 * Lengths, points and crossings are worked out from the segments at the time of the call.
 */
#include "stair/StairContour.h"

#include "model/ZelFile.h"
#include "stair/StairDefinition.h"
#include "stair/UstairFile.h"

#include <cmath>

// The definition is kept as a plain pointer and read later by IsDrawn, so it must outlive the
// contour.
CStairContour::CStairContour(CStairDefinition& owner, int32_t id, std::string name)
    : m_name(std::move(name)), m_owner(&owner), m_id(id)
{
}

std::unique_ptr<CStairContour> CStairContour::ReadText(CStairDefinition& owner, USTAIR_FILE& reader)
{
    // The text holds no id, so one is taken from the definition here, before the segments are
    // read.
    const int32_t id = owner.TakeNextRecordId();
    std::string name;
    reader.ReadString("NAME", name, true, USTAIR_FILE::kNameChars);
    auto contour = std::make_unique<CStairContour>(owner, id, std::move(name));
    int32_t count = 0;
    reader.ReadFlag("DRAW", contour->m_draw);
    reader.ReadInt("BREAK", contour->m_breakRule);
    reader.ReadFlag("INSIDE", contour->m_inside);
    // Either side and nothing else, as the binary form holds it: a stair placed from any other
    // value was saved into a project that did not open again.
    if (contour->m_inside > 1)
        reader.Fail(IDS_STAIR_KEY_MISSING, "INSIDE");
    reader.ReadInt("LINECOUNT", count);
    if (count < 0 || count > kMaxStairLines)
        reader.Fail(IDS_STAIR_KEY_MISSING, "LINECOUNT");
    for (int32_t i = 0; i < count; ++i)
        contour->AddSegment(CStairSegment::ReadText(owner, reader));
    return contour;
}

void CStairContour::WriteText(std::string& out) const
{
    // The keys go out in the order in which ReadText asks for them, with LINECOUNT directly before
    // the segments it counts.
    out += "@CONTOUR\nNAME=" + m_name + "\nDRAW=" + std::to_string(m_draw) +
           "\nBREAK=" + std::to_string(m_breakRule) + "\nINSIDE=" + std::to_string(m_inside) +
           "\nLINECOUNT=" + std::to_string(m_segments.size()) + "\n";
    for (const auto& segment : m_segments)
        segment->WriteText(out);
}

bool ReadStairChainHead(ZEL_FILE& file, std::string& name, int32_t& id, int32_t& count)
{
    if (!file.ReadString(name, USTAIR_FILE::kNameChars + 1) || !file.ReadInt(id) ||
        !file.ReadInt(count))
        return false;
    // With 100 bytes left a count of 6 is refused, since 100 / 20 allows 5. This stops a damaged
    // count before the segments are read.
    if (count < 0 || count > kMaxStairLines || size_t(count) > file.BytesLeft() / 20) {
        file.SetDamaged();
        return false;
    }
    return true;
}

std::unique_ptr<CStairContour> CStairContour::ReadBinary(CStairDefinition& owner, ZEL_FILE& file)
{
    std::string name;
    int32_t id = 0, count = 0;
    if (!ReadStairChainHead(file, name, id, count))
        return nullptr;
    auto contour = std::make_unique<CStairContour>(owner, id, std::move(name));
    for (int32_t i = 0; i < count; ++i) {
        auto segment = CStairSegment::ReadBinary(owner, file);
        if (!segment)
            return nullptr;
        contour->AddSegment(std::move(segment));
    }
    // These fields follow the segments, so they can be reached only after the whole chain was
    // read. A failure here drops the segments already read.
    if (!file.ReadInt(contour->m_breakRule) || !file.ReadByte(contour->m_inside) ||
        !file.ReadByte(contour->m_draw))
        return nullptr;
    if (contour->m_inside > 1) {
        file.SetDamaged();
        return nullptr;
    }
    return contour;
}

void CStairContour::WriteBinary(ZEL_FILE& file) const
{
    file.WriteString(m_name, USTAIR_FILE::kNameChars + 1);
    file.WriteInt(m_id);
    file.WriteInt(static_cast<int32_t>(m_segments.size()));
    for (const auto& segment : m_segments)
        segment->WriteBinary(file);
    file.WriteInt(m_breakRule);
    file.WriteByte(m_inside);
    file.WriteByte(m_draw);
}

// The copy keeps the id and name instead of taking a new id from the target, and its segments are
// copied for the target as well.
std::unique_ptr<CStairContour> CStairContour::Copy(CStairDefinition& target) const
{
    auto copy = std::make_unique<CStairContour>(target, m_id, m_name);
    copy->SetFlags(m_breakRule, m_inside != 0, m_draw);
    for (const auto& segment : m_segments)
        copy->AddSegment(segment->Copy(target));
    return copy;
}

void CStairContour::SetFlags(int32_t breakRule, bool inside, uint8_t draw)
{
    m_breakRule = breakRule;
    // Taking a bool keeps the stored value at 0 or 1, the range both readers insist on.
    m_inside = inside ? 1 : 0;
    m_draw = draw;
}

bool CStairContour::IsDrawn() const
{
    // Rule 2 shows the contour under method 3 and hides it under method 1; a value other than 0
    // and 2 counts as drawn.
    return m_draw != DRAW_NEVER &&
           (m_draw != DRAW_METHOD3_ONLY || m_owner->GetConstructionMethod() == 3);
}

bool CStairContour::IsFirstSegment(const CStairSegment& segment) const
{
    // Compares addresses, so an equal segment of a copied contour does not match. A lone segment
    // is both first and last.
    return !m_segments.empty() && m_segments.front().get() == &segment;
}

bool CStairContour::IsLastSegment(const CStairSegment& segment) const
{
    return !m_segments.empty() && m_segments.back().get() == &segment;
}

bool CStairContour::StartBreakFlag(int32_t breakRule, bool carried)
{
    // Rules 0 and 1 fix the flag; other values pass on the carried one.
    return breakRule == 0 ? false : breakRule == 1 ? true : carried;
}

CStairChainGeometry CStairContour::Geometry() const
{
    // The result is a snapshot that does not follow later changes. Callers with several questions
    // do better to keep one than to have it rebuilt each time.
    std::vector<CStairSegmentGeometry> segments;
    segments.reserve(m_segments.size());
    for (const auto& segment : m_segments)
        segments.push_back(segment->Geometry());
    return CStairChainGeometry(std::move(segments));
}

double CStairContour::GetLength() const
{
    return Geometry().GetLength();
}

bool CStairContour::PointAtDistance(double s, POINT2D& point) const
{
    return Geometry().PointAtDistance(s, point);
}

void CStairContour::AppendPoints(std::vector<POINT2D>& points, bool withStart, bool straightOnly) const
{
    for (const auto& segment : m_segments)
        segment->Geometry().AppendPoints(points, withStart, straightOnly);
}

bool CStairContour::NearestCrossing(const LINE2D& line, const POINT2D& from,
                                    const POINT2D& direction, POINT2D& result) const
{
    bool found = false;
    double best = 0.0;
    // The segments share found, result and best, so the nearest crossing so far carries over. If
    // no segment crosses the line, result is left as it was.
    for (const auto& segment : m_segments) {
        POINT2D crossing;
        if (segment->Crossing(*this, line, from, direction, crossing))
            KeepNearestCrossing(crossing, from, direction, found, result, best);
    }
    return found;
}

void CStairContour::Free()
{
    // This destroys the segments, so pointers to them become invalid; name, id and flags remain.
    m_segments.clear();
}
