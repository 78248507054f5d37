// Generation of a type's faces and lines from its elements.

#include "architecture/DoorWindowType.h"

#include "geometry/Tolerance.h"

#include <algorithm>
#include <cmath>

// A call that changes only width or height on an unmarked type returns early and also leaves the
// placed size, and with it the scales, as they were. Otherwise the old geometry is dropped and
// each element adds its own part in list order.
void CDoorWindowType::Build(double width, double height, double depth)
{
    // Only the depth is compared: the owner marks the type when width or height change.
    if (std::fabs(depth - m_placedDepth) > Tol(m_placedDepth))
        m_regenerate = true;
    if (!m_regenerate)
        return;
    // Clears hidden edges, edge numbers and flags left by the last element of the previous build.
    // The placed size is set before the elements run, so the scales already match the new size.
    m_state = GENERATION_STATE();
    m_placedWidth = width;
    m_placedHeight = height;
    m_placedDepth = depth;
    // Cleared before the elements are applied, so a mark set while they run survives for the next
    // call.
    m_regenerate = false;
    FreeGeometry();
    m_planLines.clear();
    // Has to follow FreeGeometry, which sets it to false. It is true even for a type without
    // elements.
    m_hasGeometry = true;
    for (const auto& element : m_elements)
        element->ApplyWithStyle();
}

// Does not mark the type, so a later Build at the same depth leaves it empty unless SetRegenerate
// is called too.
void CDoorWindowType::FreeGeometry()
{
    std::vector<DIO_LINE3D>().swap(m_lines3D);
    for (auto& face : m_faces)
        face->FreeTree();
    std::vector<std::unique_ptr<CVertexGroup>>().swap(m_faces);
    m_hasGeometry = false;
}

void CDoorWindowType::AddFaceGroup(CVertexGroup& group)
{
    const size_t n = group.points.size();
    if (n == 0)
        return;
    // The style is written into the caller's group before cloning, so the caller's object changes
    // as well; the material flag and edge visibility below go only to the copy.
    group.colour = m_colour;
    group.planLines = m_state.planLines ? 1 : 0;
    group.show3D = m_state.lines3D ? 1 : 0;
    group.sectionFlag = m_state.sectionFlag;
    group.groupNumber = m_state.groupNumber;
    group.texture = m_texture;
    std::unique_ptr<CVertexGroup> copy = group.Clone();
    if (m_state.materialFlag)
        copy->materialFlag = 1;
    if (m_state.edgeMode) {
        // Edges are numbered across all faces of the element; edge i ends at point i + 1.
        copy->visible.assign(n, 1);
        // The list must be sorted for binary_search. With two four-point faces the first has edges
        // 0 to 3 and the second 4 to 7; hidden edge 5 is i = 1 of the second face and clears
        // visible[2]. Its last edge, 7, wraps round to visible[0].
        const auto& hidden = m_state.hiddenEdges;
        for (size_t i = 0; i < n; ++i) {
            const int32_t number = m_state.edgeCounter + static_cast<int32_t>(i);
            if (std::binary_search(hidden.begin(), hidden.end(), number))
                copy->visible[(i + 1) % n] = 0;
        }
        // Advances by all the points of the face, hidden or not, so that the next face continues
        // the numbering.
        m_state.edgeCounter += static_cast<int32_t>(n);
    }
    m_faces.push_back(std::move(copy));
}

void CDoorWindowType::AddEdge(const POINT3D& p, const POINT3D& q)
{
    // The plan drops z, so a vertical edge becomes a segment of zero length. Plan and 3D output
    // are switched independently.
    if (m_state.planLines)
        m_planLines.push_back(TAGGED_SEGMENT2D().SetTagged(p.x, p.y, q.x, q.y, m_colour));
    if (m_state.lines3D) {
        DIO_LINE3D line;
        line.segment.start = p;
        line.segment.end = q;
        line.colour = m_colour;
        m_lines3D.push_back(line);
    }
}

void CDoorWindowType::AddGroupSeparator()
{
    // Appended directly, because AddFaceGroup would ignore a group without points.
    m_faces.push_back(std::make_unique<CVertexGroup>());
}

std::vector<std::unique_ptr<CVertexGroup>> CDoorWindowType::GetOpeningOutlines() const
{
    std::vector<std::unique_ptr<CVertexGroup>> outlines;
    const double sx = GetScaleX(), sz = GetScaleZ();
    for (const auto& element : m_elements) {
        if (element->GetKind() != CDioElement::KIND_OPENING)
            continue;
        auto group = std::make_unique<CVertexGroup>();
        // The points must exist first, because the loop assigns them by index.
        group->AddPoints(element->GetPointCount());
        for (int i = 0; i < element->GetPointCount(); ++i) {
            const POINT3D& p = element->GetPoint(i);
            // Placed 100 by 220 from a design of 80 by 200, the point (80, 5, 200) becomes (100,
            // 5, 220); y keeps its design value.
            group->points[size_t(i)] = {p.x * sx, p.y, p.z * sz};
        }
        outlines.push_back(std::move(group));
    }
    return outlines;
}

void CDoorWindowType::GetPlanExtents(BOX2D& box) const
{
    // Starts inverted, so the first point replaces all four limits. Callers must check for xmin >
    // xmax before using the box, as it stays this way without lines.
    box.Set(1.7e200, 1.7e200, -1.7e200, -1.7e200);
    auto add = [&box](const POINT2D& p) {
        box.xmin = std::min(box.xmin, p.x);
        box.ymin = std::min(box.ymin, p.y);
        box.xmax = std::max(box.xmax, p.x);
        box.ymax = std::max(box.ymax, p.y);
    };
    for (const TAGGED_SEGMENT2D& line : m_planLines) {
        add(line.segment.start);
        add(line.segment.end);
    }
}

void CDoorWindowType::GetExtents3D(BOX3D& box) const
{
    // SetRanges takes minimum and maximum in pairs per axis, unlike Set above, which takes both
    // minimums first.
    box.SetRanges(1.7e200, -1.7e200, 1.7e200, -1.7e200, 1.7e200, -1.7e200);
    auto add = [&box](const POINT3D& p) {
        box.xmin = std::min(box.xmin, p.x);
        box.ymin = std::min(box.ymin, p.y);
        box.zmin = std::min(box.zmin, p.z);
        box.xmax = std::max(box.xmax, p.x);
        box.ymax = std::max(box.ymax, p.y);
        box.zmax = std::max(box.zmax, p.z);
    };
    for (const DIO_LINE3D& line : m_lines3D) {
        add(line.segment.start);
        add(line.segment.end);
    }
    // Faces generated with 3D output off are still in the list but do not widen the box.
    for (const auto& face : m_faces)
        if (face->show3D)
            for (const POINT3D& p : face->points)
                add(p);
}
