/*
 * Loads, saves and copies a railing and works out how high its handrail runs. ComputeLevels takes
 * the nodes at the line ends, asks TreadLevelAt for the walking surface under each and adds the
 * evaluated railing height. TreadLevelAt searches the outlines stored in the owning definition, so
 * these must be up to date before levels are asked for. Both the text and the binary form are
 * purely sequential, so a change to a writer needs the same change in its reader.
 */
#include "stair/StairRailing.h"

#include "geometry/Geometry3D.h"
#include "geometry/Polygons.h"
#include "model/ZelFile.h"
#include "stair/StairArea.h"
#include "stair/StairContour.h"
#include "stair/StairDefinition.h"
#include "stair/StairOutline.h"
#include "stair/StairSecondaryNode.h"
#include "stair/UstairFile.h"

#include <algorithm>

CStairRailing::CStairRailing(CStairDefinition& owner, int32_t id, std::string name)
    : m_name(std::move(name)), m_owner(&owner), m_id(id)
{
}

std::unique_ptr<CStairRailing> CStairRailing::ReadText(CStairDefinition& owner, USTAIR_FILE& reader)
{
    // Taken before the lines are read, so the railing's id precedes any that reading its parts may
    // take.
    const int32_t id = owner.TakeNextRecordId();
    std::string name;
    reader.ReadString("NAME", name, true, USTAIR_FILE::kNameChars);
    auto railing = std::make_unique<CStairRailing>(owner, id, std::move(name));
    int32_t count = 0;
    reader.ReadInt("LINECOUNT", count);
    if (count < 0 || count > kMaxStairLines)
        reader.Fail(IDS_STAIR_KEY_MISSING, "LINECOUNT");
    for (int32_t i = 0; i < count; ++i)
        railing->m_lines.push_back(CStairRailingLine::ReadText(owner, reader));
    railing->m_thickness = std::make_unique<CStairExpression>(owner, reader, "THICKNESS", 0);
    railing->m_height = std::make_unique<CStairExpression>(owner, reader, "HEIGHT", 0);
    reader.ReadString("PREV", railing->m_previous, true, kLinkChars);
    reader.ReadString("NEXT", railing->m_next, true, kLinkChars);
    return railing;
}

void CStairRailing::WriteText(std::string& out) const
{
    out += "@RAILING\nNAME=" + m_name + "\nLINECOUNT=" + std::to_string(m_lines.size()) + "\n";
    for (const auto& line : m_lines)
        line->WriteText(out);
    // A missing expression still writes its key with an empty value, because ReadText asks for the
    // keys in a fixed sequence.
    out += "THICKNESS=" + (m_thickness ? m_thickness->GetText() : std::string()) + "\n";
    out += "HEIGHT=" + (m_height ? m_height->GetText() : std::string()) + "\n";
    out += "PREV=" + m_previous + "\nNEXT=" + m_next + "\n";
}

std::unique_ptr<CStairRailing> CStairRailing::ReadBinary(CStairDefinition& owner, ZEL_FILE& file)
{
    std::string name;
    int32_t id = 0, count = 0;
    if (!file.ReadString(name, USTAIR_FILE::kNameChars + 1) || !file.ReadInt(id) ||
        !file.ReadInt(count))
        return nullptr;
    // A line takes at least its four integers, the visible byte and the baluster count.
    if (count < 0 || count > kMaxStairLines || size_t(count) > file.BytesLeft() / 21) {
        // The count itself was read without error, so the stream has to be told that it is
        // damaged. The check comes before any line is built: with 105 bytes left, at most 105 / 21
        // = 5 lines are believed.
        file.SetDamaged();
        return nullptr;
    }
    auto railing = std::make_unique<CStairRailing>(owner, id, std::move(name));
    for (int32_t i = 0; i < count; ++i) {
        auto line = CStairRailingLine::ReadBinary(owner, file);
        if (!line)
            return nullptr;
        railing->m_lines.push_back(std::move(line));
    }
    if (!ReadExpressionRef(file, owner, railing->m_thickness) ||
        !ReadExpressionRef(file, owner, railing->m_height) ||
        !file.ReadString(railing->m_previous, kLinkChars + 1) ||
        !file.ReadString(railing->m_next, kLinkChars + 1))
        return nullptr;
    return railing;
}

// The line count goes ahead of the lines, since ReadBinary needs it to know where they end and the
// expressions begin.
void CStairRailing::WriteBinary(ZEL_FILE& file) const
{
    file.WriteString(m_name, USTAIR_FILE::kNameChars + 1);
    file.WriteInt(m_id);
    file.WriteInt(static_cast<int32_t>(m_lines.size()));
    for (const auto& line : m_lines)
        line->WriteBinary(file);
    WriteExpressionRef(file, m_thickness.get());
    WriteExpressionRef(file, m_height.get());
    file.WriteString(m_previous, kLinkChars + 1);
    file.WriteString(m_next, kLinkChars + 1);
}

// The id is kept because areas refer to their railings by id. Missing expressions stay missing and
// count as 0 in the getters.
std::unique_ptr<CStairRailing> CStairRailing::Copy(CStairDefinition& target) const
{
    auto copy = std::make_unique<CStairRailing>(target, m_id, m_name);
    for (const auto& line : m_lines)
        copy->m_lines.push_back(line->Copy(target));
    if (m_thickness)
        copy->m_thickness = m_thickness->Copy(target);
    if (m_height)
        copy->m_height = m_height->Copy(target);
    copy->m_previous = m_previous;
    copy->m_next = m_next;
    return copy;
}

void CStairRailing::Reset()
{
    if (m_thickness)
        m_thickness->Reset();
    if (m_height)
        m_height->Reset();
}

// Name, id and links remain. Afterwards the thickness and height read as 0 and ComputeLevels
// returns an empty list.
void CStairRailing::Free()
{
    m_lines.clear();
    m_thickness.reset();
    m_height.reset();
}

double CStairRailing::DistanceTo(const POINT2D& point) const
{
    double nearest = 1.7e200;
    for (const auto& line : m_lines)
        nearest = std::min(nearest, line->DistanceTo(point));
    return nearest;
}

std::vector<double> CStairRailing::ComputeLevels(const CStairArea& area) const
{
    std::vector<double> levels;
    const double height = GetHeight();
    const auto levelAt = [&](int32_t nodeId) {
        CStairSecondaryNode* node = m_owner->FindSecondaryNodeById(nodeId);
        const POINT2D p = node ? POINT2D{node->GetX(), node->GetY()} : POINT2D{};
        return TreadLevelAt(area, p) + height;
    };
    for (const auto& line : m_lines) {
        const auto& ids = line->GetNodeIds();
        // A line without nodes has no place to look up a tread, so it gets the bare railing
        // height.
        levels.push_back(ids.empty() ? height : levelAt(ids.front()));
    }
    if (!m_lines.empty()) {
        const auto& ids = m_lines.back()->GetNodeIds();
        levels.push_back(ids.empty() ? height : levelAt(ids.back()));
    }
    return levels;
}

double CStairRailing::TreadLevelAt(const CStairArea& area, const POINT2D& point) const
{
    // A node at the edge of an area may stand on a tread of the neighbouring one, so both linked
    // areas are searched too. A link that names no area adds nothing.
    std::vector<int32_t> candidates{area.GetIndex()};
    for (const std::string* name : {&area.GetPrevious(), &area.GetNext()})
        if (const CStairArea* other = m_owner->FindAreaByName(*name))
            candidates.push_back(other->GetIndex());
    const auto isCandidate = [&candidates](int32_t index) {
        for (const int32_t c : candidates)
            if (c == index)
                return true;
        return false;
    };
    const STAIR_OUTLINE* found = nullptr;
    // The true outlines are tried first; the offset outlines count only when no true outline holds
    // the point. Within one pass the search runs on after a hit, so of several overlapping
    // outlines the last in the list decides.
    for (const bool offset : {false, true}) {
        for (const STAIR_OUTLINE& outline : m_owner->Outlines()) {
            const std::vector<POINT2D>& polygon = offset ? outline.offsetOutline : outline.outline;
            if (isCandidate(outline.area) && !polygon.empty() &&
                ClassifyPointInPolygon(point, polygon.data(), int(polygon.size())))
                found = &outline;
        }
        if (found)
            break;
    }
    if (!found)
        return 0.0;
    // A landing is level, so its stored z holds at every point. Other surfaces may slope and need
    // the plane.
    if (found->landing)
        return found->z;
    // A plumb line through the plan point meets the surface plane at the wanted level. On a plane
    // that is at 1.0 for x = 0 and climbs 0.5 per unit, the point x = 2 gives 2.0.
    LINE3D vertical;
    vertical.x = point.x;
    vertical.y = point.y;
    vertical.z = 0.0;
    vertical.dx = 0.0;
    vertical.dy = 0.0;
    vertical.dz = 1.0;
    POINT3D hit;
    // Without a single meeting point, as with an upright plane, the outline's own z stands in.
    if (IntersectLineWithPlane(vertical, found->plane, hit) != 1)
        return found->z;
    return hit.z;
}
