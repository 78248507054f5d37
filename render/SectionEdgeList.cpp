#include "render/SectionEdgeList.h"

#include "geometry/PlanRoutines.h"
#include "geometry/RingAreaVector.h"
#include "geometry/Tolerance.h"
#include "render/FaceModel.h"

#include <algorithm>
#include <cmath>

namespace {

// Ends are rounded to this step for the equal-piece hash; the test itself is the tolerance
// rule, so the step only has to be far coarser than the tolerance.
constexpr double kKeyStep = 1e-4;

int64_t Rounded(double v)
{
    return int64_t(std::llround(v / kKeyStep));
}

// Which way the face's vertices turn about its plane's normal, from the polygon's area vector,
// which holds for concave outlines too.
int WindingOf(const FACE_POLYGON& face)
{
    if (face.winding == 0) {
        const POINT3D n = RingAreaVector(face.vertices, face.vertices.size());
        const PLANE3D& plane = face.plane;
        face.winding = n.x * plane.a + n.y * plane.b + n.z * plane.c < 0.0 ? -1 : 1;
    }
    return face.winding;
}

EDGE_SHARER SharerOf(const SECTION_EDGE& edge)
{
    EDGE_SHARER sharer;
    sharer.face = edge.owner;
    sharer.visible = edge.visible;
    if (!edge.owner)
        return sharer;
    // The face lies to the left of its edge seen from the side its vertices turn about.
    const PLANE3D& plane = edge.owner->plane;
    const double sign = WindingOf(*edge.owner);
    const double dx = edge.unsplit.end.x - edge.unsplit.start.x;
    const double dy = edge.unsplit.end.y - edge.unsplit.start.y;
    const double dz = edge.unsplit.end.z - edge.unsplit.start.z;
    const double ix = sign * (plane.b * dz - plane.c * dy);
    const double iy = sign * (plane.c * dx - plane.a * dz);
    const double iz = sign * (plane.a * dy - plane.b * dx);
    const double length = std::sqrt(ix * ix + iy * iy + iz * iz);
    if (length > 0.0) {
        sharer.inward[0] = float(ix / length);
        sharer.inward[1] = float(iy / length);
        sharer.inward[2] = float(iz / length);
    }
    return sharer;
}

double Dot(const EDGE_SHARER& a, const EDGE_SHARER& b)
{
    return double(a.inward[0]) * b.inward[0] + double(a.inward[1]) * b.inward[1] +
           double(a.inward[2]) * b.inward[2];
}

// Directions closer than this (float storage) count as the same.
constexpr double kSameDirection = 1.0 - 1e-6;

// Whether an edge met by these pieces is drawn. Faces of two solids lying on each other at the
// edge (same plane, same side) are contact faces inside the building and drop out in pairs.
// Of the faces left, the edge is a crease, and drawn, when any two of them are not one flat
// surface: one flat surface is two faces on either side of the edge in one plane whose groups
// share a joint class other than 15. A lone face's edge is drawn; so is an edge of a hole or a
// loose line. Only a piece its face left visible can make the edge visible.
bool SharedEdgeVisible(const std::vector<EDGE_SHARER>& sharers)
{
    bool anyVisible = false;
    for (const EDGE_SHARER& s : sharers) {
        if (!s.visible)
            continue;
        anyVisible = true;
        if (!s.face || !s.face->group)
            return true;
    }
    if (!anyVisible)
        return false;
    // Contact faces: each face pairs with at most one other lying on it.
    std::vector<uint8_t> gone(sharers.size(), 0);
    size_t left = sharers.size();
    for (size_t i = 0; i < sharers.size(); ++i)
        for (size_t j = i + 1; j < sharers.size() && !gone[i]; ++j)
            if (!gone[j] && sharers[i].face->group != sharers[j].face->group &&
                Dot(sharers[i], sharers[j]) >= kSameDirection) {
                gone[i] = gone[j] = 1;
                left -= 2;
            }
    // Every face covered by another (the same solid listed twice): nothing to cancel.
    if (left == 0) {
        std::fill(gone.begin(), gone.end(), 0);
        left = sharers.size();
    }
    if (left == 1)
        return true;
    for (size_t i = 0; i < sharers.size(); ++i) {
        if (gone[i])
            continue;
        for (size_t j = i + 1; j < sharers.size(); ++j) {
            if (gone[j])
                continue;
            const EDGE_SHARER& a = sharers[i];
            const EDGE_SHARER& b = sharers[j];
            const int32_t joint = a.face->group->jointClass;
            const bool flat = Dot(a, b) <= -kSameDirection && joint != FACE_STYLE_NONE &&
                              joint == b.face->group->jointClass;
            if (!flat)
                return true;
        }
    }
    return false;
}

} // namespace

bool CSectionEdgeList::Key::operator==(const Key& other) const
{
    return orientation == other.orientation && std::equal(v, v + 6, other.v);
}

size_t CSectionEdgeList::KeyHash::operator()(const Key& key) const
{
    uint64_t h = key.orientation;
    for (int64_t value : key.v)
        h = (h ^ uint64_t(value)) * 1099511628211ull;
    return size_t(h ^ (h >> 29));
}

CSectionEdgeList::Key CSectionEdgeList::KeyOf(const SECTION_EDGE& edge)
{
    int64_t a[3] = {Rounded(edge.unsplit.start.x), Rounded(edge.unsplit.start.y),
                    Rounded(edge.unsplit.start.z)};
    int64_t b[3] = {Rounded(edge.unsplit.end.x), Rounded(edge.unsplit.end.y),
                    Rounded(edge.unsplit.end.z)};
    if (std::lexicographical_compare(b, b + 3, a, a + 3))
        std::swap(a, b);
    Key key{};
    std::copy(a, a + 3, key.v);
    std::copy(b, b + 3, key.v + 3);
    key.orientation = edge.orientation;
    return key;
}

std::vector<const SECTION_EDGE*> CSectionEdgeList::Live() const
{
    std::vector<const SECTION_EDGE*> live;
    for (const auto& edge : m_edges)
        if (edge)
            live.push_back(edge.get());
    return live;
}

int32_t CSectionEdgeList::Add(std::unique_ptr<SECTION_EDGE> edge)
{
    if (edge->orientation == EDGE_SLOPED)
        return Append(std::move(edge));
    CHAIN& chain = m_equal[KeyOf(*edge)];
    for (int32_t k = chain.first, previous = -1; k != -1;) {
        const int32_t next = m_nextEqual[size_t(k)];
        SECTION_EDGE* old = m_edges[size_t(k)].get();
        if (old && !SegmentsEqual3D(old->unsplit, edge->unsplit)) {
            previous = k;
            k = next;
            continue;
        }
        if (old) {
            std::vector<EDGE_SHARER> sharers = std::move(old->sharers);
            if (sharers.empty())
                sharers.push_back(SharerOf(*old));
            sharers.push_back(SharerOf(*edge));
            edge->visible = SharedEdgeVisible(sharers) ? 1 : 0;
            edge->sharers = std::move(sharers);
            edge->merged = 1;
            m_edges[size_t(k)].reset();
        }
        // Out of the chain, merged or gone.
        (previous == -1 ? chain.first : m_nextEqual[size_t(previous)]) = next;
        if (chain.last == k)
            chain.last = previous;
        k = next;
    }
    const int32_t index = Append(std::move(edge));
    (chain.last == -1 ? chain.first : m_nextEqual[size_t(chain.last)]) = index;
    chain.last = index;
    return index;
}

int32_t CSectionEdgeList::Append(std::unique_ptr<SECTION_EDGE> edge)
{
    m_edges.push_back(std::move(edge));
    m_nextEqual.push_back(-1);
    return int32_t(m_edges.size() - 1);
}

void CSectionEdgeList::Reserve(int32_t count)
{
    m_edges.reserve(size_t(std::max(count, 0)));
    m_nextEqual.reserve(size_t(std::max(count, 0)));
    m_equal.reserve(size_t(std::max(count, 0)));
}

void CSectionEdgeList::Remove(int32_t index)
{
    m_edges[size_t(index)].reset();
}

int CSectionEdgeList::GridSideFor(int32_t edgeCount, int requestedSide)
{
    if (requestedSide > 0)
        return requestedSide;
    const int side = int(std::ceil(std::sqrt(double(std::max(edgeCount, 0)))));
    return std::clamp(side, kMinGridSide, kMaxGridSide);
}

void CSectionEdgeList::MakeGrid(const BOX2D& box, int side)
{
    m_box = box;
    m_side = std::max(side, 1);
    m_cellWidth = std::max((box.xmax - box.xmin) / m_side, 1e-9);
    m_cellHeight = std::max((box.ymax - box.ymin) / m_side, 1e-9);
    m_cells.assign(size_t(m_side) * size_t(m_side), {});
}

void CSectionEdgeList::CellRange(const SECTION_EDGE& edge, int& c0, int& r0, int& c1,
                                 int& r1) const
{
    const auto cell = [this](double v, double origin, double size) {
        const double k = std::floor((v - origin) / size);
        return int(std::clamp(k, 0.0, double(m_side - 1)));
    };
    c0 = cell(edge.box[0], m_box.xmin, m_cellWidth);
    r0 = cell(edge.box[1], m_box.ymin, m_cellHeight);
    c1 = cell(edge.box[2], m_box.xmin, m_cellWidth);
    r1 = cell(edge.box[3], m_box.ymin, m_cellHeight);
}

bool CSectionEdgeList::EdgeTouchesCell(const SECTION_EDGE& edge, int column, int row) const
{
    // The border cells reach a whole drawing further out, so that pieces clamped into them
    // stay listed.
    const double reachX = m_cellWidth * m_side, reachZ = m_cellHeight * m_side;
    const double x0 = m_box.xmin + column * m_cellWidth - (column == 0 ? reachX : 0.0);
    const double x1 = m_box.xmin + (column + 1) * m_cellWidth + (column == m_side - 1 ? reachX : 0.0);
    const double z0 = m_box.ymin + row * m_cellHeight - (row == 0 ? reachZ : 0.0);
    const double z1 = m_box.ymin + (row + 1) * m_cellHeight + (row == m_side - 1 ? reachZ : 0.0);
    const SEGMENT2D& s = edge.segment;
    const auto inside = [&](const POINT2D& p) {
        return p.x >= x0 - Tol(x0) && p.x <= x1 + Tol(x1) && p.y >= z0 - Tol(z0) &&
               p.y <= z1 + Tol(z1);
    };
    if (inside(s.start) || inside(s.end))
        return true;
    // Clipping the segment to the widened cell tells whether any part of it lies inside.
    BOX2D cell{x0 - Tol(x0), z0 - Tol(z0), x1 + Tol(x1), z1 + Tol(z1)};
    SEGMENT2D clipped = s;
    return ClipSegmentToBox(cell, clipped);
}

void CSectionEdgeList::AddToGrid(int32_t index)
{
    const SECTION_EDGE* edge = m_edges[size_t(index)].get();
    if (!edge || m_cells.empty())
        return;
    int c0, r0, c1, r1;
    CellRange(*edge, c0, r0, c1, r1);
    const bool single = c0 == c1 || r0 == r1;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (single || EdgeTouchesCell(*edge, c, r))
                m_cells[size_t(r) * size_t(m_side) + size_t(c)].push_back(index);
}

int32_t CSectionEdgeList::Split(int32_t index, const POINT2D& at)
{
    SECTION_EDGE* edge = m_edges[size_t(index)].get();
    // An axis-parallel piece keeps its level exactly, whichever segment gave the crossing.
    POINT2D point = at;
    if (edge && edge->orientation == EDGE_HORIZONTAL)
        point.y = edge->segment.start.y;
    else if (edge && edge->orientation == EDGE_VERTICAL)
        point.x = edge->segment.start.x;
    if (!edge || PointsEqual2D(point, edge->segment.start) || PointsEqual2D(point, edge->segment.end))
        return -1;
    auto rest = std::make_unique<SECTION_EDGE>(*edge);
    rest->segment.start = point;
    rest->UpdateBox();
    edge->segment.end = point;
    edge->UpdateBox();
    const int32_t added = Append(std::move(rest));
    AddToGrid(added);
    return added;
}
