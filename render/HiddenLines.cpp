/*
 * Turns the faces and loose lines of a section into flat line pieces and takes away those that
 * nearer faces cover. A piece is drawn with x along the section line and z up, while its 3D ends
 * keep y as the depth, smaller being nearer. The job's edge list is shared by the steps:
 * projection fills it, culling drops covered pieces, the crossing search splits the farther of two
 * pieces, and hiding judges each piece by its midpoint. Projection must come first, the grid
 * before the crossing search, and the group boxes before hiding by groups.
 */
#include "render/HiddenLines.h"

#include "geometry/BoxGridIndex.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Polygons.h"
#include "geometry/Tolerance.h"
#include "render/CoveringFaceGrid.h"
#include "render/HiddenPointGrid.h"
#include "render/SectionJob.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A piece's depth is compared with a face's only where the face is nearer by more than this.
double DepthTolerance(double d)
{
    return Tol(d);
}

// True when the points are more than kEps apart in x or y. A side running straight along the view
// projects to a single point, and callers use this to make no piece of it.
bool Differs(const POINT2D& a, const POINT2D& b)
{
    return std::fabs(a.x - b.x) > kEps || std::fabs(a.y - b.y) > kEps;
}

// The drawn ends take x and z; the 3D ends go into unsplit so that the depth is not lost. From (1,
// 5, 2) to (4, 7, 2) the piece is drawn from (1, 2) to (4, 2), with depths 5 and 7.
std::unique_ptr<SECTION_EDGE> EdgeFrom(const POINT3D& a, const POINT3D& b)
{
    auto edge = NewSectionEdge(a.x, a.z, b.x, b.z);
    edge->unsplit = {a, b};
    return edge;
}

// The ring as the drawing sees it: x along the line, z up.
void ProjectRing(const POINT3D* points, int count, std::vector<POINT2D>& projected)
{
    projected.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        projected[size_t(i)] = {points[i].x, points[i].z};
}

void ProjectOutlines(FACE_POLYGON& face)
{
    ProjectRing(face.vertices.data(), face.VertexCount(), face.projected);
    for (const auto& hole : face.holes)
        ProjectRing(hole->points.data(), hole->PointCount(), hole->projected);
}

// Adds one piece per side of a closed ring, the last point joining back to the first. A null
// visible means that no side is switched off, as for holes.
void AddRing(CSectionJob& job, const POINT3D* points, int count,
             const std::vector<POINT2D>& projected, const FACE_POLYGON* owner,
             const decltype(FACE_POLYGON::edgeVisible)* visible)
{
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        if (count < 2 || !Differs(projected[size_t(i)], projected[size_t(j)]))
            continue;
        auto edge = EdgeFrom(points[i], points[j]);
        edge->owner = owner;
        edge->colour = EdgeColourByDepth(job, *edge);
        // A side switched off still becomes a piece; if culling has not taken it before,
        // HideLinesPhase removes it.
        if (visible && !(*visible)[size_t(i)])
            edge->visible = 0;
        job.Edges().Add(std::move(edge));
    }
}

// How many pieces the projected face makes when a single nearer face covers each of them
// (tested as the piece itself would be); -1 when one is not covered.
int32_t CoveredPieceCount(const FACE_POLYGON& face, const CCoveringFaceGrid& covering)
{
    int32_t pieces = 0;
    // One probe is placed anew for each side, so testing a face allocates no edge per side.
    SECTION_EDGE probe;
    const auto covered = [&](const POINT3D& a, const POINT3D& b) {
        probe.Place(a.x, a.z, b.x, b.z);
        probe.unsplit = {a, b};
        return covering.Covers(probe);
    };
    const auto ring = [&](const POINT3D* points, int count, const std::vector<POINT2D>& projected) {
        for (int i = 0; i < count; ++i) {
            const int j = (i + 1) % count;
            // The same test as in AddRing, so that the count equals the pieces the face would have
            // made. A vertical quad running straight along the view counts 2: its top and bottom
            // sides shrink to points and only the two upright ones remain.
            if (count < 2 || !Differs(projected[size_t(i)], projected[size_t(j)]))
                continue;
            if (!covered(points[i], points[j]))
                return false;
            ++pieces;
        }
        return true;
    };
    // The first uncovered piece settles it: the face must then make all its pieces, and the count
    // so far is dropped.
    if (!ring(face.vertices.data(), face.VertexCount(), face.projected))
        return -1;
    for (const auto& hole : face.holes)
        if (!ring(hole->points.data(), hole->PointCount(), hole->projected))
            return -1;
    for (const SEGMENT3D& line : face.lines) {
        if (!Differs({line.start.x, line.start.z}, {line.end.x, line.end.z}))
            continue;
        if (!covered(line.start, line.end))
            return -1;
        ++pieces;
    }
    // May be 0 for a face whose sides all shrink to points; the caller leaves it out too, and
    // nothing is lost since it would make no piece.
    return pieces;
}

// The box is widened by the tolerance on each side, so that a point on the border still reaches
// the exact polygon test.
bool BoxHolds(const BOX2D& box, const POINT2D& p)
{
    return p.x >= box.xmin - Tol(box.xmin) && p.x <= box.xmax + Tol(box.xmax) &&
           p.y >= box.ymin - Tol(box.ymin) && p.y <= box.ymax + Tol(box.ymax);
}

// The box array holds xmin, ymin, xmax, ymax. Boxes that only touch count as overlapping; this is
// a cheap rejection before the real intersection.
bool FloatBoxesOverlap(const SECTION_EDGE& a, const SECTION_EDGE& b)
{
    return a.box[0] <= b.box[2] && b.box[0] <= a.box[2] && a.box[1] <= b.box[3] &&
           b.box[1] <= a.box[3];
}

} // namespace

int EdgeColourByDepth(const CSectionJob& job, const SECTION_EDGE& edge)
{
    // The mean depth of the two 3D ends decides. Ends at 4 and 10 give 7, which is far for a far
    // distance of 7 but not for one of 8.
    const double mean = (edge.unsplit.start.y + edge.unsplit.end.y) / 2.0;
    return mean >= job.FarDistance() ? job.FarColour() : job.VisibleColour();
}

bool ProjectFacesPhase(CSectionJob& job)
{
    job.BeginPhase(IDS_SECTION_PHASE_PROJECT, job.GroupCount());
    // Where covered pieces go, every face is seen first: a face wholly behind a nearer one
    // then makes no pieces at all, which on a deep plan is most faces.
    const bool leaveOutFaces = job.CullsCoveredEdges() && job.LeavesOutCoveredFaces();
    // Stays null when faces are not left out or the grid holds no face; every face then makes its
    // pieces in the loop below.
    const CCoveringFaceGrid* covering = nullptr;
    if (leaveOutFaces) {
        for (const auto& group : job.Groups())
            for (const auto& face : group->faces)
                if (face->id != -1)
                    ProjectOutlines(*face);
        // The job keeps the grid, and CullCoveredEdges uses it again instead of building its own.
        job.SetCoveringFaces(std::make_unique<CCoveringFaceGrid>(job));
        if (job.CoveringFaces()->FaceCount() > 0)
            covering = job.CoveringFaces();
    }
    // The faces that make pieces, in model order, and at most a piece per outline and hole
    // side and per line of theirs, and the loose lines.
    std::vector<const FACE_POLYGON*> making;
    // An upper bound for the reservation only: sides that shrink to points are counted here but
    // make no piece. The loose lines are included although ProjectExtraLines adds them separately.
    size_t pieces = size_t(job.Edges().Count()) + job.ExtraLines().size();
    for (const auto& group : job.Groups()) {
        // Stopping here does not skip the rest: faces gathered so far still make their pieces and
        // the phase is closed, and the return value tells the caller of the cancellation.
        if (!job.Step())
            break;
        for (const auto& face : group->faces) {
            if (face->id == -1)
                continue;
            // With leaveOutFaces the outlines were already projected before the covering grid was
            // built.
            if (!leaveOutFaces)
                ProjectOutlines(*face);
            if (covering) {
                if (const int32_t covered = CoveredPieceCount(*face, *covering); covered >= 0) {
                    // The number is kept because CullCoveredEdges reports it and GridEdges sizes
                    // the grid by it.
                    job.Edges().CountLeftOut(covered);
                    continue;
                }
            }
            making.push_back(face.get());
            pieces += face->vertices.size() + face->lines.size();
            for (const auto& hole : face->holes)
                pieces += hole->points.size();
        }
    }
    job.Edges().Reserve(int32_t(std::min<size_t>(pieces, INT32_MAX)));
    for (const FACE_POLYGON* face : making) {
        AddRing(job, face->vertices.data(), face->VertexCount(), face->projected, face,
                &face->edgeVisible);
        for (const auto& hole : face->holes)
            AddRing(job, hole->points.data(), hole->PointCount(), hole->projected, nullptr,
                    nullptr);
        for (const SEGMENT3D& line : face->lines) {
            if (!Differs({line.start.x, line.start.z}, {line.end.x, line.end.z}))
                continue;
            auto edge = EdgeFrom(line.start, line.end);
            edge->colour = EdgeColourByDepth(job, *edge);
            job.Edges().Add(std::move(edge));
        }
    }
    job.EndPhase();
    return !job.IsCancelled();
}

// Loose lines take the visible colour whatever their depth, unlike the lines lying on faces, which
// are coloured by depth.
void ProjectExtraLines(CSectionJob& job)
{
    for (const SEGMENT3D& line : job.ExtraLines()) {
        if (!Differs({line.start.x, line.start.z}, {line.end.x, line.end.z}))
            continue;
        auto edge = EdgeFrom(line.start, line.end);
        edge->colour = job.VisibleColour();
        job.Edges().Add(std::move(edge));
    }
}

// Returns the pieces covered in all: those never made during projection plus those removed here; 0
// when culling is off.
int32_t CullCoveredEdges(CSectionJob& job)
{
    if (!job.CullsCoveredEdges())
        return 0;
    CSectionEdgeList& edges = job.Edges();
    // Holds a grid built just for this call, when projection left none in the job.
    std::unique_ptr<CCoveringFaceGrid> own;
    const CCoveringFaceGrid* faces = job.CoveringFaces();
    if (!faces) {
        own = std::make_unique<CCoveringFaceGrid>(job);
        faces = own.get();
    }
    int32_t culled = edges.LeftOutCount();
    if (faces->FaceCount() == 0)
        return culled;
    for (int32_t i = 0; i < edges.Count(); ++i)
        if (const SECTION_EDGE* edge = edges.At(i); edge && faces->Covers(*edge)) {
            edges.Remove(i);
            ++culled;
        }
    return culled;
}

void GridEdges(CSectionJob& job)
{
    // Sized by every piece projected, the covered ones and those never made for covered
    // faces included, so that the cells and hence the order in which pieces are split stay as
    // they were.
    CSectionEdgeList& edges = job.Edges();
    // Added in 64 bits and clamped afterwards, so that two large counts cannot overflow. With 300
    // pieces in the list and 700 left out, the grid is sized for 1000.
    const int64_t pieces = int64_t(edges.Count()) + edges.LeftOutCount();
    edges.MakeGrid(job.DrawingBox(),
                   CSectionEdgeList::GridSideFor(int32_t(std::min<int64_t>(pieces, INT32_MAX)),
                                                 job.RequestedGridSide()));
    for (int32_t i = 0; i < edges.Count(); ++i)
        edges.AddToGrid(i);
}

// Needs the projected outlines. A group with no face to count keeps xmin greater than xmax, which
// HideLinesByGroups reads as having no box.
void ComputeGroupBoxes(CSectionJob& job)
{
    for (const auto& group : job.Groups()) {
        BOX2D box{kHuge, kHuge, -kHuge, -kHuge};
        for (const auto& face : group->faces) {
            // A face seen edge on covers no area in the drawing, so it must not widen the box.
            if (face->id == -1 || face->edgeOn)
                continue;
            const BOX2D b = BoxOfPoints(face->projected);
            box.xmin = std::min(box.xmin, b.xmin);
            box.ymin = std::min(box.ymin, b.ymin);
            box.xmax = std::max(box.xmax, b.xmax);
            box.ymax = std::max(box.ymax, b.ymax);
        }
        group->box = box;
    }
}

void MakeCutEdges(CSectionJob& job)
{
    for (const SECTION_POLYGON& polygon : job.SectionPolygons()) {
        const size_t n = polygon.points.size();
        // A single point has no side, hence n > 1; otherwise the last point is joined back to the
        // first.
        for (size_t i = 0; n > 1 && i < n; ++i) {
            const POINT2D& a = polygon.points[i];
            const POINT2D& b = polygon.points[(i + 1) % n];
            if (PointsEqual2D(a, b))
                continue;
            auto edge = NewSectionEdge(a.x, a.y, b.x, b.y);
            // The outline is already in drawing coordinates, so its y becomes z. The depth of
            // -1e60 lies in front of any real face, so none hides a cut line, and
            // SuppressInsideSections knows cut lines by it.
            edge->unsplit = {{a.x, -1e60, a.y}, {b.x, -1e60, b.y}};
            edge->colour = job.CutColour();
            job.Edges().Append(std::move(edge));
        }
    }
}

// Splits the farther of two crossing pieces where they cross. This is what lets HideLinesPhase
// test a midpoint only: a piece passing behind a face's outline is broken there, so one part can
// go and the other stay.
bool FindCrossingsPhase(CSectionJob& job)
{
    CSectionEdgeList& edges = job.Edges();
    job.BeginPhase(IDS_SECTION_PHASE_CROSS, edges.Count());
    if (!edges.HasGrid()) {
        job.EndPhase();
        return true;
    }
    std::vector<int32_t> seen;
    // The count is read afresh each round, so pieces appended by splits get their own turn.
    for (int32_t i = 0; i < edges.Count(); ++i) {
        if (!job.Step())
            break;
        SECTION_EDGE* a = edges.At(i);
        if (!a)
            continue;
        // An entry holds the last i that tried that piece, so a pair sharing several cells is
        // tested once in a round and the array never needs clearing.
        seen.resize(size_t(edges.Count()), -1);
        int c0, r0, c1, r1;
        edges.CellRange(*a, c0, r0, c1, r1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const std::vector<int32_t>& cell = edges.Cell(c, r);
                // Splits may append to this very cell; walk it by index.
                for (size_t k = 0; k < cell.size(); ++k) {
                    const int32_t j = cell[k];
                    if (j == i || (size_t(j) < seen.size() && seen[size_t(j)] == i))
                        continue;
                    // A split may have put an index into the cell that is newer than the array's
                    // size.
                    if (size_t(j) >= seen.size())
                        seen.resize(size_t(j) + 1, -1);
                    seen[size_t(j)] = i;
                    SECTION_EDGE* b = edges.At(j);
                    // Two pieces of the same orientation other than sloped are parallel and cannot
                    // cross at a single point; two sloped ones still can.
                    if (!b || (a->orientation == b->orientation && a->orientation != EDGE_SLOPED) ||
                        !FloatBoxesOverlap(*a, *b))
                        continue;
                    POINT2D x;
                    bool insideA = false, insideB = false;
                    if (!IntersectSegmentsInterior(a->segment, b->segment, x, insideA, insideB))
                        continue;
                    // The nearer piece is never split.
                    if (a->DepthAt(x) >= b->DepthAt(x)) {
                        // With depths 8 for a and 5 for b at the crossing, a is split; with 9 for
                        // b, b is. Equal depths treat a as the farther. A crossing not inside the
                        // farther piece needs no split.
                        if (insideA)
                            edges.Split(i, x);
                    } else if (insideB) {
                        edges.Split(j, x);
                    }
                }
            }
    }
    job.EndPhase();
    return !job.IsCancelled();
}

namespace {

// Every face of each group whose box meets the piece's midpoint is tried.
bool HideLinesByGroups(CSectionJob& job)
{
    CSectionEdgeList& edges = job.Edges();
    // Groups with a box, and each face's projected box, so that only faces near a piece are
    // tested.
    std::vector<const FACE_GROUP*> groups;
    // Runs parallel to groups and faceBoxes: an index found in the box index serves all three.
    std::vector<BOX2D> boxes;
    std::vector<std::vector<BOX2D>> faceBoxes;
    for (const auto& group : job.Groups()) {
        if (group->box.xmin > group->box.xmax)
            continue;
        groups.push_back(group.get());
        boxes.push_back(group->box);
        std::vector<BOX2D> own;
        // Faces left out get a box as well, so that index f means the same face here and in
        // group.faces.
        for (const auto& face : group->faces)
            own.push_back(BoxOfPoints(face->projected));
        faceBoxes.push_back(std::move(own));
    }
    const CBoxGridIndex index(boxes);
    std::vector<int32_t> found;
    job.BeginPhase(IDS_SECTION_PHASE_HIDE, edges.Count());
    for (int32_t i = 0; i < edges.Count(); ++i) {
        if (!job.Step())
            break;
        SECTION_EDGE* edge = edges.At(i);
        if (!edge)
            continue;
        // A piece from a side switched off counts as hidden from the start and skips the search.
        bool hidden = !edge->visible;
        const POINT2D m{(edge->segment.start.x + edge->segment.end.x) / 2.0,
                        (edge->segment.start.y + edge->segment.end.y) / 2.0};
        const double d = edge->DepthAt(m);
        if (!hidden && !boxes.empty())
            index.Query({m.x - Tol(m.x), m.y - Tol(m.y), m.x + Tol(m.x), m.y + Tol(m.y)}, found);
        else
            found.clear();
        for (size_t g = 0; !hidden && g < found.size(); ++g) {
            const FACE_GROUP& group = *groups[size_t(found[g])];
            for (size_t f = 0; !hidden && f < group.faces.size(); ++f) {
                const FACE_POLYGON& face = *group.faces[f];
                if (face.id == -1 || face.edgeOn || !BoxHolds(faceBoxes[size_t(found[g])][f], m))
                    continue;
                bool inHole = false;
                // A midpoint within any hole sees through the face, so the face cannot hide it.
                for (const auto& hole : face.holes)
                    inHole = inHole || ClassifyPointInPolygon(m, hole->projected.data(),
                                                              int(hole->projected.size()));
                if (inHole ||
                    !ClassifyPointInPolygon(m, face.projected.data(), int(face.projected.size())))
                    continue;
                const PLANE3D& p = face.plane;
                // Solves a*x + b*y + c*z + d = 0 for y at the midpoint, whose drawing y is z. With
                // b = 1, d = -5 and a = c = 0 the depth is 5. A plane parallel to the view has no
                // single depth there and gets 1e50, too far to hide a real piece.
                const double depth =
                    std::fabs(p.b) <= kEps ? 1e50 : -(p.a * m.x + p.c * m.y + p.d) / p.b;
                // Pieces lying on the face have its depth up to rounding; without the tolerance a
                // face could hide its own edges.
                hidden = depth < d - DepthTolerance(d);
            }
        }
        if (hidden)
            edges.Remove(i);
    }
    job.EndPhase();
    return !job.IsCancelled();
}

// The pieces' midpoints in a grid and one pass over the faces: each face meets only the
// midpoints in its box, and no index of the faces is built.
bool HideLinesThroughGrid(CSectionJob& job)
{
    CSectionEdgeList& edges = job.Edges();
    // These three run in step: entry k is the piece's index, its midpoint and the depth limit a
    // face must be nearer than to hide it.
    std::vector<int32_t> asked;
    std::vector<POINT2D> points;
    std::vector<double> limits;
    job.BeginPhase(IDS_SECTION_PHASE_HIDE, edges.Count());
    for (int32_t i = 0; i < edges.Count(); ++i) {
        if (!job.Step())
            break;
        const SECTION_EDGE* edge = edges.At(i);
        if (!edge)
            continue;
        if (!edge->visible) {
            edges.Remove(i);
            continue;
        }
        const POINT2D m{(edge->segment.start.x + edge->segment.end.x) / 2.0,
                        (edge->segment.start.y + edge->segment.end.y) / 2.0};
        const double d = edge->DepthAt(m);
        asked.push_back(i);
        points.push_back(m);
        limits.push_back(d - DepthTolerance(d));
    }
    // After a cancellation only part of the pieces were gathered, so no cover test is made.
    if (!job.IsCancelled()) {
        CHiddenPointGrid grid(std::move(points), std::move(limits));
        grid.MarkHidden(job);
        // The points were moved into the grid; asked leads from its entry k back to the piece.
        // Removing one piece must leave the indexes of the others as they are.
        for (size_t k = 0; k < asked.size(); ++k)
            if (grid.IsHidden(k))
                edges.Remove(asked[k]);
    }
    job.EndPhase();
    return !job.IsCancelled();
}

} // namespace

bool HideLinesPhase(CSectionJob& job)
{
    return job.HidesThroughFaceGrid() ? HideLinesThroughGrid(job) : HideLinesByGroups(job);
}

// Removes pieces running along a side of a cut outline or with their midpoint inside one, so that
// the cut area shows only its own outline.
bool SuppressInsideSections(CSectionJob& job)
{
    CSectionEdgeList& edges = job.Edges();
    const std::vector<SECTION_POLYGON>& polygons = job.SectionPolygons();
    std::vector<BOX2D> boxes;
    for (const SECTION_POLYGON& polygon : polygons)
        boxes.push_back(BoxOfPoints(polygon.points));
    const CBoxGridIndex index(boxes);
    std::vector<int32_t> found;
    job.BeginPhase(IDS_SECTION_PHASE_POLYGONS, edges.Count() / 10);
    for (int32_t i = 0; i < edges.Count(); ++i) {
        // Progress and cancellation are looked at once in ten pieces.
        if (i % 10 == 0 && !job.Step())
            break;
        const SECTION_EDGE* edge = edges.At(i);
        // Cut lines lie on the outlines themselves and would all be removed by the side test
        // below.
        if (!edge || edge->unsplit.start.y < -1e50 || polygons.empty())
            continue;
        const SEGMENT2D& s = edge->segment;
        const POINT2D m{(s.start.x + s.end.x) / 2.0, (s.start.y + s.end.y) / 2.0};
        BOX2D box{std::min(s.start.x, s.end.x), std::min(s.start.y, s.end.y),
                  std::max(s.start.x, s.end.x), std::max(s.start.y, s.end.y)};
        index.Query(box, found);
        bool hidden = false;
        for (int32_t k : found) {
            const std::vector<POINT2D>& points = polygons[size_t(k)].points;
            const size_t n = points.size();
            if (n < 3)
                continue;
            for (size_t v = 0; !hidden && v < n; ++v) {
                const SEGMENT2D side{points[v], points[(v + 1) % n]};
                // Both ends must be close to the same side; ends near two different sides may
                // belong to a piece crossing the outline.
                hidden = DistancePointSegment(s.start, side) <= Tol(side.start.x) &&
                         DistancePointSegment(s.end, side) <= Tol(side.start.x);
            }
            uint8_t code = 0;
            ClassifyPointInPolygon(m, points.data(), int(n), &code);
            // Only code 1 hides the piece; the function's return value is not used, and pieces on
            // the outline are left to the side test above.
            hidden = hidden || code == 1;
            if (hidden)
                break;
        }
        if (hidden)
            edges.Remove(i);
    }
    job.EndPhase();
    return !job.IsCancelled();
}
