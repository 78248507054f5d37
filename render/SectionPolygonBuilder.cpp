/*
 * Copies the group's cut segments into nodes, drops those that run between other cuts, then walks
 * the rest end to end into polygons appended to the group. The used flag carries the state: Run
 * sets it for dropped segments before any walk, and TakeNext sets it for chained ones. The group
 * is held by reference and must outlive the builder.
 */
#include "render/SectionPolygonBuilder.h"

#include "geometry/Tolerance.h"
#include "render/FaceModel.h"

CSectionPolygonBuilder::CSectionPolygonBuilder(FACE_GROUP& group) : m_group(group)
{
    for (const SEGMENT3D& s : group.cutSegments)
        m_nodes.push_back({s.start, s.end, false});
}

bool CSectionPolygonBuilder::SegmentIsFree(size_t index) const
{
    const auto meetings = [&](const POINT3D& p) {
        int count = 0;
        for (size_t i = 0; i < m_nodes.size(); ++i)
            if (i != index &&
                (PointsEqual3D(p, m_nodes[i].start) || PointsEqual3D(p, m_nodes[i].end)))
                ++count;
        return count;
    };
    return meetings(m_nodes[index].start) < 2 || meetings(m_nodes[index].end) < 2;
}

bool CSectionPolygonBuilder::TakeNext(const POINT3D& point, POINT3D& next)
{
    for (Node& node : m_nodes) {
        if (node.used)
            continue;
        if (PointsEqual3D(point, node.start)) {
            // Either end may match, so segments drawn in opposite directions still chain.
            node.used = true;
            next = node.end;
            return true;
        }
        if (PointsEqual3D(point, node.end)) {
            node.used = true;
            next = node.start;
            return true;
        }
    }
    return false;
}

void CSectionPolygonBuilder::Run()
{
    for (size_t i = 0; i < m_nodes.size(); ++i)
        if (!SegmentIsFree(i))
            m_nodes[i].used = true;
    // Every step uses up a segment, so the walks end by themselves.
    for (Node& first : m_nodes) {
        if (first.used)
            continue;
        first.used = true;
        SECTION_POLYGON polygon;
        polygon.hatchKind = m_group.hatchKind;
        polygon.points.push_back({first.start.x, first.start.z});
        POINT3D current = first.end;
        POINT3D next;
        // The start is not repeated at the end: a square of four segments gives four points. A
        // chain that runs out first is kept as it stands.
        while (!PointsEqual3D(current, first.start)) {
            polygon.points.push_back({current.x, current.z});
            if (!TakeNext(current, next))
                break;
            current = next;
        }
        m_group.sectionPolygons.push_back(std::move(polygon));
    }
}
