/*
 * Keeps a chain of node ids with its segment kind and moves it between template text, project
 * files and geometry. Only ids are stored, and they are looked up in the owning definition each
 * time geometry or text is needed, so a moved node takes effect without any update here. One flag,
 * fixed at construction, decides whether the ids mean primary or secondary nodes. Both readers
 * bound the spline values before the record can be used.
 */
#include "stair/StairLineRecord.h"

#include "model/ZelFile.h"
#include "stair/StairDefinition.h"
#include "stair/StairPrimaryNode.h"
#include "stair/StairSecondaryNode.h"
#include "stair/UstairFile.h"

CStairLineRecord::CStairLineRecord(CStairDefinition& owner, bool primaryNodes)
    : m_owner(&owner), m_primaryNodes(primaryNodes)
{
}

// Stores the values unchecked, so limits have to be tested before the call, as ReadLine does. The
// area id is left alone.
void CStairLineRecord::SetShape(int32_t kind, int32_t degree, int32_t samples,
                                std::vector<int32_t> nodeIds)
{
    m_kind = kind;
    m_degree = degree;
    m_samples = samples;
    m_nodeIds = std::move(nodeIds);
}

// Builds a new object on each call, and the length, point and direction getters all come through
// here; a caller needing several of them can keep one result.
CStairSegmentGeometry CStairLineRecord::Geometry() const
{
    std::vector<POINT2D> points;
    points.reserve(m_nodeIds.size());
    for (const int32_t id : m_nodeIds) {
        // A node that is gone (a damaged record) takes no part.
        if (m_primaryNodes) {
            if (CStairPrimaryNode* node = m_owner->FindPrimaryNodeById(id))
                points.push_back(POINT2D{node->GetX(true), node->GetY()});
        } else if (CStairSecondaryNode* node = m_owner->FindSecondaryNodeById(id)) {
            points.push_back(POINT2D{node->GetX(), node->GetY()});
        }
    }
    return CStairSegmentGeometry(m_kind, m_degree, m_samples, std::move(points));
}

std::string CStairLineRecord::ReadLine(USTAIR_FILE& reader)
{
    std::string value;
    reader.ReadString("LINE", value, true, USTAIR_FILE::kMaxLineBytes);
    std::vector<int32_t> ids;
    if (m_primaryNodes)
        reader.ReadPrimaryNodeRefs(*m_owner, value, ids);
    else
        reader.ReadSecondaryNodeRefs(*m_owner, value, ids);
    int32_t degree = 0, samples = 0;
    const int32_t kind = ParseSegmentKind(value, degree, samples);
    // The node and sample limits apply to splines alone; other kinds pass with whatever counts
    // they have.
    if (kind == STAIR_SEGMENT_NURBS &&
        (ids.size() > size_t(CStairSegmentGeometry::kMaxSplineNodes) || samples < 1 ||
         samples > kMaxSamples))
        reader.Fail(IDS_STAIR_KEY_MISSING, "LINE");
    SetShape(kind, degree, samples, std::move(ids));
    return value;
}

// Appends to out without a line end, so a caller can add further fields. A spline through nodes A
// and B of degree 3 with 20 samples becomes "LINE=A,B | NURBS | 3 | 20".
void CStairLineRecord::FormatLine(std::string& out) const
{
    out += "LINE=";
    for (size_t i = 0; i < m_nodeIds.size(); ++i) {
        if (i > 0)
            out += ',';
        if (m_primaryNodes) {
            if (const CStairPrimaryNode* node = m_owner->FindPrimaryNodeById(m_nodeIds[i]))
                out += node->GetName();
        } else if (const CStairSecondaryNode* node = m_owner->FindSecondaryNodeById(m_nodeIds[i])) {
            out += node->GetName();
        }
    }
    out += " | ";
    if (m_kind == STAIR_SEGMENT_ARC)
        out += "ARC";
    else if (m_kind == STAIR_SEGMENT_NURBS)
        out += "NURBS | " + std::to_string(m_degree) + " | " + std::to_string(m_samples);
    else
        out += "LINEAR";
}

// ReadShape expects exactly this order, so both must change together. The area id is not part of
// it.
void CStairLineRecord::WriteShape(ZEL_FILE& file) const
{
    file.WriteInt(m_kind);
    file.WriteInt(m_degree);
    file.WriteInt(m_samples);
    file.WriteInt(static_cast<int32_t>(m_nodeIds.size()));
    for (const int32_t id : m_nodeIds)
        file.WriteInt(id);
}

bool CStairLineRecord::ReadShape(ZEL_FILE& file)
{
    int32_t count = 0;
    if (!file.ReadInt(m_kind) || !file.ReadInt(m_degree) || !file.ReadInt(m_samples) ||
        !file.ReadInt(count))
        return false;
    const bool spline = m_kind == STAIR_SEGMENT_NURBS;
    // The count is tested before the resize, so a damaged one can't request a huge vector. An id
    // takes 4 bytes: with 40 bytes left, at most 10 ids are accepted.
    if (count < 0 || size_t(count) > file.BytesLeft() / 4 ||
        (spline && (count > CStairSegmentGeometry::kMaxSplineNodes || m_samples < 1 ||
                    m_samples > kMaxSamples))) {
        file.SetDamaged();
        return false;
    }
    m_nodeIds.resize(size_t(count));
    for (int32_t& id : m_nodeIds)
        if (!file.ReadInt(id))
            return false;
    return true;
}

// The owner and the node flag stay those of this record, so the copied ids are from now on looked
// up in its own definition.
void CStairLineRecord::CopyShape(const CStairLineRecord& other)
{
    SetShape(other.m_kind, other.m_degree, other.m_samples, other.m_nodeIds);
    m_areaId = other.m_areaId;
}
