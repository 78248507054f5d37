/*
 * Looks for modelling faults in one window's drawing and shows them by selecting the objects
 * concerned. Run clears the selection, carries out the checks that are switched on and returns a
 * count of faults for each. The functions in GeometryCheckPairs give the exact verdict on two
 * objects, while the box grid and the point hash only narrow down which pairs are worth asking
 * about. Counts are of faults rather than objects, so one object can be counted several times
 * though it is selected once.
 */
#include "editing/GeometryCheck.h"

#include "architecture/DoorWindow.h"
#include "architecture/DoorWindowType.h"
#include "architecture/Wall.h"
#include "geometry/Intersections.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Polygons.h"
#include "geometry/Tolerance.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/ObjectClassification.h"
#include "model/TypeCodes.h"
#include "structure/Beam.h"
#include "structure/Column.h"
#include "structure/Slab.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>

const std::array<int, CGeometryCheck::kCheckCount> CGeometryCheck::kControlIds = {
    1015, 1016, 1017, 1019, 1020, 1021, 1018, 1022,
    1023, 1024, 1025, 1026, 1027, 1028, 1030, 1031};

namespace {

// An earlier fault may have selected the object already; it is then left as it is.
void SelectFault(CDrawObject& object)
{
    if (!object.IsSelected())
        object.Select();
}

double Angle(const CDrawObject& member)
{
    return LineAngle(member.X(0), member.Y(0), member.X(1), member.Y(1));
}

// Compares like ends only: start with start or end with end, by the number passed in.
bool SameEnd(const CDrawObject& a, const CDrawObject& b, int end)
{
    return PointsEqual2D({a.X(end), a.Y(end)}, {b.X(end), b.Y(end)});
}

// The height range a member occupies: walls rise from their elevation, beams hang from it.
void HeightRange(const CDrawObject& member, double* bottom, double* top)
{
    // Everything that is not a wall is cast to a beam, so callers may pass only walls and beams. A
    // wall at 0 of height 3 fills 0 to 3; a beam at 3 of height 0.5 fills 2.5 to 3.
    if (member.GetType() == OBJ_WALL) {
        *bottom = member.GetElevation();
        *top = *bottom + static_cast<const CWall&>(member).GetHeight();
    } else {
        *top = member.GetElevation();
        *bottom = *top - static_cast<const CBeam&>(member).GetHeight();
    }
}

// Ranges that only touch within tolerance do not overlap.
bool RangesOverlap(const CDrawObject& a, const CDrawObject& b)
{
    double aBottom, aTop, bBottom, bTop;
    HeightRange(a, &aBottom, &aTop);
    HeightRange(b, &bBottom, &bTop);
    return aBottom < bTop - Tol(bTop) && bBottom < aTop - Tol(aTop);
}

// Each bottom not above the other's top plus tolerance.
bool RangesMeet(const CDrawObject& a, const CDrawObject& b)
{
    double aBottom, aTop, bBottom, bTop;
    HeightRange(a, &aBottom, &aTop);
    HeightRange(b, &bBottom, &bTop);
    // Unlike RangesOverlap this accepts touching ranges: beams of height 0.5 at elevations 3 and
    // 2.5 fill 2.5 to 3 and 2 to 2.5, so they meet but do not overlap.
    return aBottom <= bTop + Tol(bTop) && bBottom <= aTop + Tol(aTop);
}

void StripCorners(const CDrawObject& beam, POINT2D corners[4])
{
    MakeStripCornerPoints(corners, beam.X(0), beam.Y(0), beam.X(1), beam.Y(1),
                          beam.GetThickness(), beam.GetDelta());
}

// Corners 0 left start, 1 right start, 2 right end, 3 left end.
void SideEdges(const CDrawObject& beam, SEGMENT2D edges[2])
{
    POINT2D c[4];
    StripCorners(beam, c);
    // Both edges run from the beam's start to its end. The short end edges are left out, so only
    // the long sides take part in the crossing test.
    edges[0] = {c[0].x, c[0].y, c[3].x, c[3].y};
    edges[1] = {c[1].x, c[1].y, c[2].x, c[2].y};
}

// The type's kind value (2 and 3 are doors) is the first of its stored values A.
int32_t DoorTypeKind(const CDoorWindowType& type) { return type.Reserved().valuesA[0]; }

// The cast needs a beam, so the type has to be known before this is called.
bool IsPanel(const CDrawObject& beam) { return static_cast<const CBeam&>(beam).IsPanel(); }

// Looks at the first two nodes of each member. Id 0 stands for no joint and is skipped, or two
// unattached members would seem to be joined.
bool SharesJoint(const CDrawObject& a, const CDrawObject& b)
{
    for (int i = 0; i < std::min(a.GetNodeCount(), 2); ++i)
        for (int j = 0; j < std::min(b.GetNodeCount(), 2); ++j)
            if (a.GetNodeId(i) != 0 && a.GetNodeId(i) == b.GetNodeId(j))
                return true;
    return false;
}

// An id of 0 matches nothing, so a column without a joint is not taken as attached to an
// unattached beam.
bool HasJoint(const CDrawObject& member, int32_t nodeId)
{
    for (int i = 0; i < std::min(member.GetNodeCount(), 2); ++i)
        if (nodeId != 0 && member.GetNodeId(i) == nodeId)
            return true;
    return false;
}

// Calls f for every beam of the member's kind (panel or not) attached at the member's joints.
template <class F>
bool AnyBeamAtJoints(const CDrawObject& member, F f)
{
    // The walk stops at the first beam for which f returns true, and that is the result. A member
    // without a window has no way to resolve ids and gives false.
    CDrawWnd* window = member.GetWindow();
    if (!window)
        return false;
    for (int i = 0; i < std::min(member.GetNodeCount(), 2); ++i) {
        const CNode* node = member.GetNode(i);
        if (!node)
            continue;
        // The node lists ids, not pointers; ids that no longer resolve, the member itself and
        // objects of other types are passed over. The type test must stay ahead of IsPanel, which
        // casts.
        for (int32_t id : node->GetList(NODE_LIST_BEAMS)) {
            const CDrawObject* other = window->FindObjectById(id);
            if (other && other != &member && other->GetType() == OBJ_BEAM &&
                IsPanel(*other) == IsPanel(member) && f(*other))
                return true;
        }
    }
    return false;
}

std::vector<POINT2D> Outline(const CDrawObject& object) { return object.GetVertexPoints(); }

// A grid of cells over object boxes: each object is listed in every cell its box touches.
class CBoxGrid {
public:
    explicit CBoxGrid(const std::vector<CDrawObject*>& objects) : m_count(int(objects.size()))
    {
        double span = 0.0;
        int spans = 0;
        for (const CDrawObject* o : objects) {
            const BOX2D& b = o->GetBox();
            // Width plus height is twice the mean side: a 6 by 0.4 box adds 6.4, against a mean
            // side of 3.2.
            const double side = (b.xmax - b.xmin) + (b.ymax - b.ymin);
            // Broken and huge boxes are kept out of the mean, since a single one would make the
            // cells useless for the rest.
            if (std::isfinite(side) && side < kLargeSide) {
                span += side;
                ++spans;
            }
        }
        // Cells about twice the mean box side keep each object in few cells.
        m_cell = spans == 0 ? 1.0 : std::max(span / double(spans), 1e-3);
        // ForCells divides by m_cell, so the cell size has to be settled before this loop. Objects
        // that it refuses go to the wide list instead of being lost.
        for (size_t i = 0; i < objects.size(); ++i)
            if (!ForCells(objects[i]->GetBox(), [&](int64_t key) { m_cells[key].push_back(int(i)); }))
                m_wide.push_back(int(i));
    }
    // The indexes of the objects whose boxes may meet the box (each once, ascending).
    std::vector<int> Near(const BOX2D& box) const
    {
        // Wide objects are in no cell, so each query starts with them.
        std::vector<int> found = m_wide;
        const bool fits = ForCells(box, [&](int64_t key) {
            auto it = m_cells.find(key);
            if (it != m_cells.end())
                found.insert(found.end(), it->second.begin(), it->second.end());
        });
        if (!fits) {
            // A box over too many cells (or a broken one) is tried against everything.
            found.resize(size_t(m_count));
            for (int i = 0; i < m_count; ++i)
                found[size_t(i)] = i;
            return found;
        }
        // An object sharing several cells with the box was added once for each, and unique only
        // drops neighbours, hence the sort. OverlappingColumns also relies on the ascending order
        // to stop early.
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }

private:
    static constexpr double kLargeSide = 1e6;
    // Bounds the work for one box: 64 by 64 cells still pass, 65 by 64 do not.
    static constexpr double kMaxCells = 4096.0;

    // Calls f for each cell the box touches; false (and no call) when the box is not finite
    // or touches too many cells.
    template <class F>
    bool ForCells(const BOX2D& box, F f) const
    {
        // The pad lets boxes that only touch share a cell. With cells of 1, a box ending at 2
        // reaches into cell 2 and one starting at 2 reaches back into cell 1.
        const double pad = 1e-6;
        const double fx0 = std::floor((box.xmin - pad) / m_cell), fx1 = std::floor((box.xmax + pad) / m_cell);
        const double fy0 = std::floor((box.ymin - pad) / m_cell), fy1 = std::floor((box.ymax + pad) / m_cell);
        // Tested as doubles, because converting NaN or an out-of-range value to an integer is
        // undefined. The 1e9 limit also keeps each cell number within 32 bits, which the key below
        // depends on.
        if (!std::isfinite(fx0) || !std::isfinite(fx1) || !std::isfinite(fy0) || !std::isfinite(fy1) ||
            std::fabs(fx0) > 1e9 || std::fabs(fx1) > 1e9 || std::fabs(fy0) > 1e9 || std::fabs(fy1) > 1e9 ||
            (fx1 - fx0 + 1.0) * (fy1 - fy0 + 1.0) > kMaxCells)
            return false;
        // The key holds x in the upper half and the low 32 bits of y in the lower, so different
        // cells get different keys.
        for (int64_t x = int64_t(fx0); x <= int64_t(fx1); ++x)
            for (int64_t y = int64_t(fy0); y <= int64_t(fy1); ++y)
                f((x << 32) ^ (y & 0xffffffff));
        return true;
    }

    int m_count = 0;
    double m_cell = 1.0;
    std::unordered_map<int64_t, std::vector<int>> m_cells;
    std::vector<int> m_wide;   // objects in no cell, tried against every box
};

// A hash of points on cells wider than the 1e-7 match, asked in the 3 x 3 cells around.
class CPointHash {
public:
    void Add(const POINT2D& p, int index) { m_cells[Key(Cell(p.x), Cell(p.y))].push_back(index); }
    template <class F>
    void Near(const POINT2D& p, F f) const
    {
        // Cells are 1e-5 wide, so two points within 1e-7 are at most one cell apart in each
        // direction. For example 0.00000999 falls in cell 0 and 0.00001001 in cell 1, and the
        // neighbour walk still brings them together.
        const int64_t cx = Cell(p.x), cy = Cell(p.y);
        for (int64_t x = cx - 1; x <= cx + 1; ++x)
            for (int64_t y = cy - 1; y <= cy + 1; ++y) {
                auto it = m_cells.find(Key(x, y));
                // These are candidates only: points more than a cell width away, or from a far
                // cell with the same key, can turn up, so the caller must test the real distance.
                if (it != m_cells.end())
                    for (int index : it->second)
                        f(index);
            }
    }

private:
    // Far or broken coordinates fall into the outermost cells (NaN into cell 0): a NaN end
    // equals nothing anyway.
    static int64_t Cell(double v)
    {
        const double cell = std::floor(v * 1e5);
        // The self-comparison is false only for NaN. Clamping comes before the conversion, and
        // 4e18 leaves room below the 64-bit limit for the steps to the neighbouring cells.
        return cell == cell ? int64_t(std::clamp(cell, -4e18, 4e18)) : 0;
    }
    // Mixed in unsigned arithmetic: the outermost cells would overflow a signed product.
    static int64_t Key(int64_t x, int64_t y)
    {
        return int64_t((uint64_t(x) * 0x9E3779B1ULL) ^ uint64_t(y));
    }
    std::unordered_map<int64_t, std::vector<int>> m_cells;
};

}  // namespace

namespace GeometryCheckPairs {

// Two members overlap when their heights overlap, their angles agree and they share a start or
// share an end. Walls from (0,0) to (5,0) and from (0,0) to (3,0) do; one from (5,0) to (8,0)
// merely continues the first and does not.
bool MembersOverlap(const CDrawObject& a, const CDrawObject& b)
{
    if (a.GetVertexCount() < 2 || b.GetVertexCount() < 2)
        return false;
    // Strip foundations skip the height test, since HeightRange would cast them to beams.
    if (a.GetType() != OBJ_STRIP_FOUNDATION && !RangesOverlap(a, b))
        return false;
    const double angleB = Angle(b);
    if (std::fabs(Angle(a) - angleB) > Tol(angleB))
        return false;
    return SameEnd(a, b, 0) || SameEnd(a, b, 1);
}

// Asked both ways round, so the answer does not depend on the order of the two columns.
bool ColumnsOverlap(const CDrawObject& a, const CDrawObject& b)
{
    const std::vector<POINT2D> pa = Outline(a), pb = Outline(b);
    return PolygonsOverlap(pa.data(), int(pa.size()), pb.data(), int(pb.size())) ||
           PolygonsOverlap(pb.data(), int(pb.size()), pa.data(), int(pa.size()));
}

// Crossing sides are a fault only between two panels or two ordinary beams whose heights meet, and
// only if the beams are not connected, directly or through one beam between them.
bool BeamsCrossBadly(const CDrawObject& a, const CDrawObject& b)
{
    if (IsPanel(a) != IsPanel(b) || !RangesMeet(a, b))
        return false;
    SEGMENT2D ea[2], eb[2];
    SideEdges(a, ea);
    SideEdges(b, eb);
    bool crosses = false;
    POINT2D point;
    for (const SEGMENT2D& s : ea)
        for (const SEGMENT2D& t : eb)
            crosses = crosses || IntersectSegmentsApart(s, t, point) != 0;
    if (!crosses || SharesJoint(a, b))
        return false;
    // If a ends at joint 7, a third beam runs from 7 to 9 and b starts at 9, the crossing is
    // accepted.
    return !AnyBeamAtJoints(a, [&](const CDrawObject& attached) { return SharesJoint(attached, b); });
}

bool BeamCrossesColumn(const CDrawObject& column, const CDrawObject& beam)
{
    // Without a node the joint is 0, which HasJoint never matches, so the outlines alone decide.
    const int32_t joint = column.GetNodeCount() > 0 ? column.GetNodeId(0) : 0;
    // A beam that ends at the column's joint, or has a beam attached at its own joints that does,
    // is meant to run into the column and is not a fault.
    if (HasJoint(beam, joint) ||
        AnyBeamAtJoints(beam, [&](const CDrawObject& attached) { return HasJoint(attached, joint); }))
        return false;
    POINT2D c[4];
    StripCorners(beam, c);
    const std::vector<SEGMENT2D> edges = column.GetClosedEdges();
    POINT2D point;
    for (int i = 0; i < 4; ++i) {
        // All four sides of the strip count here, the short ends included; the modulo closes the
        // loop from corner 3 back to 0.
        const SEGMENT2D side{c[i].x, c[i].y, c[(i + 1) % 4].x, c[(i + 1) % 4].y};
        for (const SEGMENT2D& edge : edges)
            if (IntersectSegmentsApart(side, edge, point) != 0)
                return true;
    }
    return false;
}

// Equal names are a fault within one type only, and unnamed objects are left out.
bool SameNameFault(CDrawObject& a, const CDrawObject& b)
{
    if (a.GetType() != b.GetType() || a.GetName().empty() || a.GetName() != b.GetName())
        return false;
    // The spans of one continuous run may carry the same name; the same name in a separate run is
    // a fault. Strip foundations follow the same rule below.
    if (a.GetType() == OBJ_BEAM && InSameRun(&a, &b))
        return false;
    if (a.GetType() == OBJ_STRIP_FOUNDATION && InSameFootingRun(&a, &b))
        return false;
    return true;
}

double CheckedLength(CDrawObject& member)
{
    const CDrawObject* first = &member;
    const CDrawObject* last = &member;
    if (member.GetType() == OBJ_BEAM) {
        first = FollowRunFromStart(member);
        last = FollowRunFromEnd(member);
    } else if (member.GetType() == OBJ_STRIP_FOUNDATION) {
        first = FollowFootingRunFromStart(member);
        last = FollowFootingRunFromEnd(member);
    }
    // The straight distance from the start of the run's first member to the end of its last, not
    // the sum of the spans.
    return std::hypot(last->X(1) - first->X(0), last->Y(1) - first->Y(0));
}

}  // namespace GeometryCheckPairs

using namespace GeometryCheckPairs;

std::vector<CDrawObject*> CGeometryCheck::ObjectsOfType(int32_t type) const
{
    return m_window.GetObjectsOfType(type);
}

std::array<int, CGeometryCheck::kCheckCount> CGeometryCheck::Run(const OPTIONS& options)
{
    // The old selection has to go first, so that what is selected afterwards is what the checks
    // found.
    for (CDrawObject* object : m_window.GetObjects())
        if (object->IsSelected())
            object->Deselect(true);
    m_window.RebuildSelection();
    // Zeroed, so a check that is switched off reports 0.
    std::array<int, kCheckCount> counts{};
    for (int i = 0; i < kCheckCount; ++i)
        if (options.on[size_t(i)])
            counts[size_t(i)] = RunCheck(Check(i), options.minLength);
    // The checks only select the objects one by one; the window's selection is brought up to date
    // once, after the last of them.
    m_window.RebuildSelection();
    return counts;
}

// The minimum length matters only to the three checks for short members; a value outside the enum
// counts nothing.
int CGeometryCheck::RunCheck(Check check, double minLength)
{
    switch (check) {
    case OVERLAPPING_WALLS: return Overlapping(OBJ_WALL);
    case OVERLAPPING_BEAMS: return Overlapping(OBJ_BEAM);
    case OVERLAPPING_STRIP_FOUNDATIONS: return Overlapping(OBJ_STRIP_FOUNDATION);
    case SHORT_WALLS: return ShortMembers(OBJ_WALL, minLength);
    case SHORT_BEAMS: return ShortMembers(OBJ_BEAM, minLength);
    case SHORT_STRIP_FOUNDATIONS: return ShortMembers(OBJ_STRIP_FOUNDATION, minLength);
    case OVERLAPPING_COLUMNS: return OverlappingColumns();
    case BEAM_CROSSINGS: return BeamCrossings();
    case COLUMN_BEAM_CROSSINGS: return ColumnBeamCrossings();
    case COLUMNS_BETWEEN_STORIES: return ColumnsBetweenStories();
    case BEAM_END_OFFSETS: return BeamEndOffsets();
    case SAME_NAMES: return SameNames();
    case OPENING_HEIGHTS: return OpeningHeights();
    case DOORS_ABOVE_FLOOR: return DoorsAboveFloor();
    case SLAB_ANALYSIS_AXES: return SlabAnalysisAxes();
    case SLAB_SUPPORTS: return SlabSupports();
    }
    return 0;
}

// Hashing the ends avoids comparing every pair. Only the later member of a pair is selected, so of
// three identical walls two are selected, though the count is 3 (pairs 1-2, 1-3 and 2-3).
int CGeometryCheck::Overlapping(int32_t type)
{
    const std::vector<CDrawObject*> members = ObjectsOfType(type);
    CPointHash ends;
    int count = 0;
    for (int j = 0; j < int(members.size()); ++j) {
        CDrawObject& later = *members[size_t(j)];
        if (later.GetVertexCount() < 2)
            continue;
        // Earlier members whose start or end meets this one's, each once.
        std::vector<int> earlier;
        for (int end = 0; end < 2; ++end)
            ends.Near({later.X(end), later.Y(end)}, [&](int i) {
                // An index holds the member and its end: 7 is the end (7 % 2 = 1) of member 3 (7 /
                // 2). Only like ends pass, matching what MembersOverlap accepts.
                if (i % 2 == end)
                    earlier.push_back(i / 2);
            });
        // An earlier member that meets this one at both ends was listed twice and would be counted
        // twice.
        std::sort(earlier.begin(), earlier.end());
        earlier.erase(std::unique(earlier.begin(), earlier.end()), earlier.end());
        for (int i : earlier)
            if (MembersOverlap(*members[size_t(i)], later)) {
                SelectFault(later);
                ++count;
            }
        // Added after the search, so a member never finds itself.
        for (int end = 0; end < 2; ++end)
            ends.Add({later.X(end), later.Y(end)}, j * 2 + end);
    }
    return count;
}

int CGeometryCheck::ShortMembers(int32_t type, double minLength)
{
    int count = 0;
    for (CDrawObject* member : ObjectsOfType(type)) {
        if (member->GetVertexCount() < 2)
            continue;
        // A length equal to the limit counts as short. Each span of a short run is reported, since
        // all of them get the run's length.
        if (CheckedLength(*member) <= minLength + Tol(minLength)) {
            SelectFault(*member);
            ++count;
        }
    }
    return count;
}

int CGeometryCheck::OverlappingColumns()
{
    const std::vector<CDrawObject*> columns = ObjectsOfType(OBJ_COLUMN);
    const CBoxGrid grid(columns);
    int count = 0;
    for (int j = 0; j < int(columns.size()); ++j)
        for (int i : grid.Near(columns[size_t(j)]->GetBox())) {
            // The indexes ascend, so nothing useful follows the column itself. Each pair is tested
            // once, and the column later in the list is the one selected.
            if (i >= j)
                break;
            if (ColumnsOverlap(*columns[size_t(i)], *columns[size_t(j)])) {
                SelectFault(*columns[size_t(j)]);
                ++count;
            }
        }
    return count;
}

int CGeometryCheck::BeamCrossings()
{
    const std::vector<CDrawObject*> beams = ObjectsOfType(OBJ_BEAM);
    const CBoxGrid grid(beams);
    int count = 0;
    for (int i = 0; i < int(beams.size()); ++i)
        for (int j : grid.Near(beams[size_t(i)]->GetBox())) {
            // Here the smaller indexes come first, so they are skipped rather than ending the
            // loop; each pair is tested once and both beams are selected.
            if (j <= i)
                continue;
            if (BeamsCrossBadly(*beams[size_t(i)], *beams[size_t(j)])) {
                SelectFault(*beams[size_t(i)]);
                SelectFault(*beams[size_t(j)]);
                ++count;
            }
        }
    return count;
}

// Only the beam is selected, not the column. A beam crossing two columns adds 2 to the count but
// is selected once.
int CGeometryCheck::ColumnBeamCrossings()
{
    const std::vector<CDrawObject*> beams = ObjectsOfType(OBJ_BEAM);
    const CBoxGrid grid(beams);
    int count = 0;
    for (CDrawObject* column : ObjectsOfType(OBJ_COLUMN))
        for (int j : grid.Near(column->GetBox()))
            if (BeamCrossesColumn(*column, *beams[size_t(j)])) {
                SelectFault(*beams[size_t(j)]);
                ++count;
            }
    return count;
}

int CGeometryCheck::ColumnsBetweenStories()
{
    // The upper column must stand within the lower one's outline; the first argument is the upper
    // column.
    auto fits = [](const CColumn& upper, const CColumn& lower) {
        const std::vector<POINT2D> up = Outline(upper), low = Outline(lower);
        if (upper.IsCircular() && lower.IsCircular()) {
            // Two round columns are compared as circles, with 0.05 to spare. Radii 0.25 over 0.30
            // with centres 0.08 apart fit (0.33 against 0.35); 0.12 apart they do not (0.37).
            const POINT2D cu = VertexMean(up.data(), int(up.size()));
            const POINT2D cl = VertexMean(low.data(), int(low.size()));
            return std::hypot(cu.x - cl.x, cu.y - cl.y) + MeanRadius(up.data(), int(up.size())) <=
                   MeanRadius(low.data(), int(low.size())) + 0.05;
        }
        // One corner of the upper outline outside the lower one is enough for a misfit.
        for (const POINT2D& p : up)
            if (!ClassifyPointInPolygon(p, low.data(), int(low.size())))
                return false;
        return lower.GetUpperElevation() <= upper.GetElevation() + Tol(upper.GetElevation());
    };
    // Each story beside counts its own misfits: a column that fits neither counts twice.
    int count = 0;
    for (CDrawWnd* other : {m_window.GetUpperStoryWindow(), m_window.GetLowerStoryWindow()}) {
        // The top and bottom stories have a neighbour on one side only.
        if (!other)
            continue;
        const bool otherAbove = other == m_window.GetUpperStoryWindow();
        for (CDrawObject* object : ObjectsOfType(OBJ_COLUMN)) {
            const auto& column = static_cast<const CColumn&>(*object);
            const POINT2D at = column.GetJointPosition();
            const CNode* node = other->FindNodeAt(at.x, at.y);
            const CDrawObject* found = node ? node->GetFirstColumn() : nullptr;
            // No column at the same place in the other story is not a fault; only pairs are
            // judged.
            if (!found || found->GetType() != OBJ_COLUMN)
                continue;
            const auto& otherColumn = static_cast<const CColumn&>(*found);
            // The arguments swap with the side, so the upper column always comes first. Only this
            // window's column is selected.
            if (!(otherAbove ? fits(otherColumn, column) : fits(column, otherColumn))) {
                SelectFault(*object);
                ++count;
            }
        }
    }
    return count;
}

int CGeometryCheck::BeamEndOffsets()
{
    int count = 0;
    for (CDrawObject* beam : ObjectsOfType(OBJ_BEAM)) {
        if (IsPanel(*beam) || beam->GetVertexCount() < 2)
            continue;
        bool faulty = false;
        // Stops at the first faulty end, so a beam counts once even if both ends are off.
        for (int end = 0; end < 2 && !faulty; ++end) {
            const CNode* node = beam->GetNode(end);
            const CDrawObject* column = node ? node->GetFirstColumn() : nullptr;
            if (column) {
                const std::vector<POINT2D> outline = Outline(*column);
                const POINT2D point{beam->X(end), beam->Y(end)};
                bool reaches = ClassifyPointInPolygon(point, outline.data(), int(outline.size()));
                LINE2D axis{};
                // An end outside the column may still pass if the beam's axis, taken as an endless
                // line, hits an edge of the outline. A beam too short to give a line fails this
                // way in.
                if (!reaches && SegmentLine({beam->X(0), beam->Y(0), beam->X(1), beam->Y(1)}, axis) == 0) {
                    POINT2D hit;
                    for (const SEGMENT2D& edge : column->GetClosedEdges())
                        reaches = reaches || IntersectLineSegment(axis, edge, hit) != 0;
                }
                // Reaching the column by the axis is not enough; the beam must cross its outline
                // as well.
                faulty = !reaches || !CrossesObjectOutline(beam, column);
            } else {
                double dx = 0.0, dy = 0.0;
                // With no column at the joint, the end must lie on it: an offset beyond kEps in x
                // or y is a fault.
                GetVertexDelta(*beam, end, &dx, &dy);
                faulty = std::fabs(dx) > kEps || std::fabs(dy) > kEps;
            }
        }
        if (faulty) {
            SelectFault(*beam);
            ++count;
        }
    }
    return count;
}

int CGeometryCheck::SameNames()
{
    int count = 0;
    for (int32_t type : {OBJ_BEAM, OBJ_COLUMN, OBJ_SINGLE_FOOTING, OBJ_STRIP_FOUNDATION, OBJ_SLAB,
                         OBJ_AXIS, OBJ_TIE_BEAM, OBJ_DOOR_WINDOW}) {
        // Grouping by name limits the comparison to objects that share one. The map is new for
        // each type, so a beam and a column may have the same name.
        std::unordered_map<std::string, std::vector<CDrawObject*>> earlier;
        for (CDrawObject* object : ObjectsOfType(type)) {
            if (object->GetName().empty())
                continue;
            std::vector<CDrawObject*>& named = earlier[object->GetName()];
            // Every pair counts: three separate columns with one name give 3 faults.
            for (CDrawObject* first : named)
                if (SameNameFault(*first, *object)) {
                    SelectFault(*first);
                    SelectFault(*object);
                    ++count;
                }
            named.push_back(object);
        }
    }
    return count;
}

int CGeometryCheck::OpeningHeights()
{
    int count = 0;
    for (CDrawObject* object : ObjectsOfType(OBJ_DOOR_WINDOW)) {
        const auto& opening = static_cast<const CDoorWindow&>(*object);
        const CDrawObject* host = opening.GetParentCount() > 0 ? opening.GetParent(0) : nullptr;
        // The elevation is measured from the foot of the wall, so a negative one starts below it.
        // This part applies to openings without a host wall too.
        bool faulty = opening.GetElevation() < -kEps;
        if (!faulty && host && host->GetType() == OBJ_WALL) {
            const double wallHeight = static_cast<const CWall&>(*host).GetHeight();
            // A sill at 0.9 with a height of 1.5 ends at 2.4, which is a fault in a wall 2.2 high.
            faulty = opening.GetElevation() + opening.GetHeight() > wallHeight + Tol(wallHeight);
        }
        if (faulty) {
            SelectFault(*object);
            ++count;
        }
    }
    return count;
}

int CGeometryCheck::DoorsAboveFloor()
{
    int count = 0;
    for (CDrawObject* object : ObjectsOfType(OBJ_DOOR_WINDOW)) {
        const auto& opening = static_cast<const CDoorWindow&>(*object);
        const CDoorWindowType* type = opening.GetDoorType();
        // Openings without a type cannot be told apart as doors or windows and are passed over, as
        // are windows, which may sit above the floor.
        if (type && IsDoorKind(DoorTypeKind(*type)) && opening.GetElevation() > kEps) {
            SelectFault(*object);
            ++count;
        }
    }
    return count;
}

int CGeometryCheck::SlabAnalysisAxes()
{
    int count = 0;
    for (CDrawObject* object : ObjectsOfType(OBJ_SLAB)) {
        const auto& slab = static_cast<const CSlab&>(*object);
        if ((slab.GetKind() != CSlab::KIND_SLAB && slab.GetKind() != CSlab::KIND_RAFT) ||
            slab.GetConstruction() != 0)
            continue;
        // Fewer than two axes is a fault by itself, and the loop below then ends at once.
        bool faulty = slab.CalcAxes().size() < 2;
        const std::vector<SEGMENT2D> edges = slab.GetClosedEdges();
        for (const SLAB_CALC_AXIS& axis : slab.CalcAxes()) {
            if (faulty)
                break;
            const LINE2D line = axis.GetLine();
            POINT2D hit;
            // Each axis, as an endless line, must hit at least one edge of the slab. A slab
            // without edges is faulty, because none_of is true for an empty range.
            faulty = std::none_of(edges.begin(), edges.end(), [&](const SEGMENT2D& edge) {
                return IntersectLineSegment(line, edge, hit) != 0;
            });
        }
        if (faulty) {
            SelectFault(*object);
            ++count;
        }
    }
    return count;
}

// The supporting members must close around the slab: each of their end joints has to be shared
// with another supporting member. Beams 1-2, 2-3, 3-4 and 4-1 pass; without the last, joints 1 and
// 4 have one user each and the slab is faulty.
int CGeometryCheck::SlabSupports()
{
    int count = 0;
    for (CDrawObject* slab : ObjectsOfType(OBJ_SLAB)) {
        // Rooms, and slabs that list no supporting members, are not checked.
        if (static_cast<const CSlab&>(*slab).GetKind() == CSlab::KIND_ROOM ||
            slab->GetParentCount() == 0)
            continue;
        // Each supporting member once (a slab may list one twice), with its end joints.
        std::vector<const CDrawObject*> members;
        std::unordered_set<const CDrawObject*> seen;
        std::unordered_map<int32_t, int> users;
        for (int i = 0; i < slab->GetParentCount(); ++i) {
            const CDrawObject* member = slab->GetParent(i);
            if (!member || !seen.insert(member).second)
                continue;
            members.push_back(member);
            // A member whose two ends are at the same joint counts there once, so it cannot pass
            // as its own neighbour.
            std::unordered_set<int32_t> own;
            for (int end = 0; end < std::min(member->GetNodeCount(), 2); ++end)
                if (own.insert(member->GetNodeId(end)).second)
                    ++users[member->GetNodeId(end)];
        }
        bool faulty = false;
        // Runs only after all members are counted, since a joint's second user may come last. A
        // member with fewer than two nodes is a fault, and the size test keeps its missing node
        // from being read.
        for (const CDrawObject* member : members)
            for (int end = 0; end < 2 && !faulty; ++end)
                faulty = end >= member->GetNodeCount() || users[member->GetNodeId(end)] < 2;
        if (faulty) {
            SelectFault(*slab);
            ++count;
        }
    }
    return count;
}
