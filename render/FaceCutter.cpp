/*
 * Cuts a face polygon at the legs of a stepped section line and adds what lies beyond as new
 * polygons. Run records the cut segments, merges opened holes into one outline, clips that outline
 * leg by leg or, for a vertical face, span by span along its plan line, and stores the pieces in
 * the source face's group. Each corner carries the kind of the edge leaving it through the
 * clipping, and the kind becomes a plain visible flag when the piece is stored. Uncut holes and
 * loose lines come last, because they need the list of new pieces.
 */
#include "render/FaceCutter.h"

#include "geometry/Geometry3D.h"
#include "geometry/Polygons.h"
#include "geometry/Tolerance.h"
#include "render/FaceModel.h"
#include "render/SectionJob.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The outer line points lie this far out; a leg end beyond half of it is no real bound.
constexpr double kFarEnd = 1e49;

POINT3D Lerp(const POINT3D& a, const POINT3D& b, double t)
{
    // The clamp serves ends accepted by tolerance: a start slightly outside a bound gives a
    // slightly negative t, and the result must still lie on the segment.
    t = std::clamp(t, 0.0, 1.0);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

using CUT_POINT = CFaceCutter::CUT_POINT;

// One Sutherland-Hodgman step against f >= 0: a corner keeps the kind of the edge leaving it;
// an edge that runs along the bound gets the bound's kind.
std::vector<CUT_POINT> ClipHalfPlane(const std::vector<CUT_POINT>& polygon,
                                     const std::function<double(const POINT3D&)>& f,
                                     uint8_t boundKind)
{
    std::vector<CUT_POINT> out;
    const size_t n = polygon.size();
    if (n == 0)
        return out;
    out.reserve(n + 4);
    for (size_t i = 0; i < n; ++i) {
        const CUT_POINT& s = polygon[i];
        const CUT_POINT& e = polygon[(i + 1) % n];
        // An end up to kEps outside counts as inside. The ends of a crossing edge fall on
        // different sides of -kEps, so fs - fe is not zero below. With fs = 3 and fe = -1 the
        // crossing lies at t = 3 / 4.
        const double fs = f(s.point), fe = f(e.point);
        const bool sIn = fs >= -kEps, eIn = fe >= -kEps;
        if (sIn) {
            if (eIn) {
                out.push_back(s);
            } else {
                // Going out: s keeps its edge up to the crossing, and the crossing starts an edge
                // along the bound that lasts until the outline comes back in.
                out.push_back({s.point, s.edge});
                out.push_back({Lerp(s.point, e.point, fs / (fs - fe)), boundKind});
            }
        } else if (eIn) {
            // Coming in: the crossing takes the kind of s, because the rest of the same edge
            // follows it. The corner e is pushed in the next round, when it has become s.
            out.push_back({Lerp(s.point, e.point, fs / (fs - fe)), s.edge});
        }
    }
    return out;
}

// Drops repeated corners; the kept corner takes the kind of the edge that now leaves it.
void RemoveRepeats(std::vector<CUT_POINT>& polygon)
{
    // The index moves on only when nothing was erased, so a kept corner is compared again with its
    // new follower and a run of equal corners shrinks to one.
    for (size_t i = 0; polygon.size() > 1 && i < polygon.size();) {
        const size_t next = (i + 1) % polygon.size();
        if (PointsEqual3D(polygon[i].point, polygon[next].point)) {
            polygon[i].edge = polygon[next].edge;
            polygon.erase(polygon.begin() + std::ptrdiff_t(next));
            // Here the last corner matched the first and the first was erased. The others moved
            // down by one, so the index follows to stay on the same corner.
            if (next < i)
                --i;
        } else {
            ++i;
        }
    }
}

bool IsClockwise(const std::vector<POINT2D>& points)
{
    return IsPolygonClockwise(points.data(), int(points.size())) != 0;
}

} // namespace

// The (x, z) view for axis 1 mirrors the turning sense that the other two views give, so windings
// may be compared only between outlines projected along the same axis. A negative count gives an
// empty result.
std::vector<POINT2D> ProjectOnDominantPlane(const POINT3D* points, int count, int axis)
{
    std::vector<POINT2D> out(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const POINT3D& p = points[i];
        out[size_t(i)] = axis == 0 ? POINT2D{p.y, p.z} : axis == 1 ? POINT2D{p.x, p.z}
                                                                   : POINT2D{p.x, p.y};
    }
    return out;
}

CFaceCutter::CFaceCutter(CSectionJob& job, FACE_POLYGON& face) : m_job(job), m_face(face)
{
    const std::vector<POINT3D>& points = job.LinePoints();
    // The line's points alternate between legs and jogs: with six points the legs are 0-1, 2-3 and
    // 4-5, and the jogs 1-2 and 3-4. The ends are ordered here because the line may run towards
    // smaller x.
    for (size_t k = 0; k + 1 < points.size(); k += 2)
        m_legs.push_back({std::min(points[k].x, points[k + 1].x),
                          std::max(points[k].x, points[k + 1].x), points[k].y});
}

// Compares the face's smallest y with every leg its x range touches, so the test errs towards
// cutting. With legs at y = 0 for x 0..10 and y = 5 for x 10..20, a face rising from y = 2 at x =
// 5 to y = 12 at x = 15 fails on the second leg, although it is already at y = 7 at x = 10; it is
// then cut and put together from its pieces.
bool CFaceCutter::LiesBeyond() const
{
    double xmin = kHuge, xmax = -kHuge, ymin = kHuge;
    for (const POINT3D& p : m_face.vertices) {
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
    }
    for (const Leg& leg : m_legs)
        if (leg.x1 >= xmin - Tol(xmin) && leg.x0 <= xmax + Tol(xmax) && ymin < leg.y - Tol(leg.y))
            return false;
    return true;
}

void CFaceCutter::Run()
{
    if (m_face.id == -1 || m_face.dominantAxis > 2 || m_face.VertexCount() < 3)
        return;
    if (LiesBeyond())
        return;
    if (m_face.makesSection)
        AddCutSegments();
    // Must run before AssignHoles, as it also fills m_uncutHoles with the holes left out of the
    // outline.
    const std::vector<CUT_POINT> outline = OutlineWithCutHoles();
    // A vertical face is a mere line in plan, so it is clipped by spans of that line; any other
    // face is clipped by the strip of x that each leg covers.
    const bool vertical = std::fabs(m_face.plane.c) <= kEps;
    std::vector<std::vector<CUT_POINT>> pieces =
        vertical ? ClipVertical(outline) : ClipNonVertical(outline);
    // The source is retired even when no piece survives, which is how a face wholly in front of
    // the cut disappears.
    m_face.id = -1;
    for (std::vector<CUT_POINT>& piece : pieces)
        AddPiece(std::move(piece));
    AssignHoles();
    CutFaceLines();
}

void CFaceCutter::AddCutSegments()
{
    const PLANE3D& n = m_face.plane;
    // Direction of the line where the face meets a plane of constant y.
    const double dx = -n.c, dz = n.a;
    // Both parts vanish when the face runs parallel to the leg's plane, and then there is no line
    // of intersection to record.
    if (std::hypot(dx, dz) <= kEps)
        return;
    for (const Leg& leg : m_legs) {
        std::vector<std::pair<double, POINT3D>> crossings;
        const auto addCrossings = [&](const POINT3D* points, int count) {
            for (int i = 0; i < count; ++i) {
                const POINT3D& p = points[i];
                const POINT3D& q = points[(i + 1) % count];
                // A corner on the plane counts as beyond, so that it is crossed once.
                const bool pBeyond = p.y >= leg.y - Tol(leg.y);
                const bool qBeyond = q.y >= leg.y - Tol(leg.y);
                if (pBeyond == qBeyond)
                    continue;
                // One end is beyond and the other is not, so q.y - p.y is not zero. The stored y
                // is set to leg.y itself, which keeps the segments exactly in the leg's plane. The
                // first value of the pair is the position along the line, used for sorting.
                const POINT3D x = Lerp(p, q, (leg.y - p.y) / (q.y - p.y));
                crossings.push_back({x.x * dx + x.z * dz, {x.x, leg.y, x.z}});
            }
        };
        addCrossings(m_face.vertices.data(), m_face.VertexCount());
        for (const auto& hole : m_face.holes)
            addCrossings(hole->points.data(), hole->PointCount());
        std::sort(crossings.begin(), crossings.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        // Crossings of outline and holes are sorted together, so successive pairs bound the solid
        // parts: an outline crossed at 0 and 10 with a hole crossed at 4 and 6 gives 0-4 and 6-10.
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            POINT3D a = crossings[i].second, b = crossings[i + 1].second;
            // Only the part over the leg's own extent is cut.
            if (a.x > b.x)
                std::swap(a, b);
            if (b.x < leg.x0 - Tol(leg.x0) || a.x > leg.x1 + Tol(leg.x1))
                continue;
            // For a segment from x = 2 to x = 12 and a leg starting at 5, t is 3 / 10. The test
            // b.x > a.x keeps an upright segment, whose ends share one x, from dividing by zero.
            if (a.x < leg.x0 && b.x > a.x)
                a = Lerp(a, b, (leg.x0 - a.x) / (b.x - a.x));
            if (b.x > leg.x1 && b.x > a.x)
                b = Lerp(a, b, (leg.x1 - a.x) / (b.x - a.x));
            // A segment trimmed down to a single point is not recorded.
            if (!PointsEqual3D(a, b))
                m_face.group->cutSegments.push_back({a, b});
        }
    }
}

std::vector<CUT_POINT> CFaceCutter::OutlineWithCutHoles()
{
    std::vector<CUT_POINT> outline;
    const int n = m_face.VertexCount();
    for (int i = 0; i < n; ++i)
        outline.push_back({m_face.vertices[size_t(i)], m_face.edgeVisible[size_t(i)] ? EDGE_SHOWN
                                                                                      : EDGE_HIDDEN});
    const int axis = m_face.dominantAxis;
    const bool outlineClockwise =
        IsClockwise(ProjectOnDominantPlane(m_face.vertices.data(), n, axis));
    for (size_t h = 0; h < m_face.holes.size(); ++h) {
        const FACE_OUTLINE& hole = *m_face.holes[h];
        const bool beyond = std::all_of(hole.points.begin(), hole.points.end(),
                                        [this](const POINT3D& p) { return m_job.IsBeyondCut(p); });
        // Only a hole with all its points beyond the cut stays a hole; AssignHoles later gives it
        // to a piece.
        if (beyond || hole.PointCount() < 3) {
            m_uncutHoles.push_back(int(h));
            continue;
        }
        // A hole the cut passes through joins the outline by a hidden bridge from the nearest
        // outline corner, running the other way round, so the cut opens it to the outside.
        std::vector<POINT3D> points = hole.points;
        if (IsClockwise(ProjectOnDominantPlane(points.data(), int(points.size()), axis)) ==
            outlineClockwise)
            std::reverse(points.begin(), points.end());
        // The search runs over the outline as grown so far, so a later hole may be bridged to a
        // corner of an earlier one.
        size_t bestOutline = 0, bestHole = 0;
        double best = kHuge;
        for (size_t i = 0; i < outline.size(); ++i)
            for (size_t j = 0; j < points.size(); ++j) {
                const double dx = outline[i].point.x - points[j].x;
                const double dy = outline[i].point.y - points[j].y;
                const double dz = outline[i].point.z - points[j].z;
                const double d = dx * dx + dy * dy + dz * dz;
                if (d < best) {
                    best = d;
                    bestOutline = i;
                    bestHole = j;
                }
            }
        // With outline A B C D, hole p q r and nearest pair B-p, the result is A, B, p, q, r, p,
        // B, C, D. The first B and the second p start the two hidden runs of the bridge, and the
        // second B keeps the kind of the edge to C. Each hole thus adds its own corners and two
        // more.
        std::vector<CUT_POINT> spliced(outline.begin(), outline.begin() + std::ptrdiff_t(bestOutline));
        spliced.push_back({outline[bestOutline].point, EDGE_HIDDEN});
        for (size_t j = 0; j <= points.size(); ++j)
            spliced.push_back({points[(bestHole + j) % points.size()],
                               j == points.size() ? EDGE_HIDDEN : EDGE_SHOWN});
        spliced.push_back(outline[bestOutline]);
        spliced.insert(spliced.end(), outline.begin() + std::ptrdiff_t(bestOutline) + 1, outline.end());
        outline = std::move(spliced);
    }
    return outline;
}

std::vector<std::vector<CUT_POINT>> CFaceCutter::ClipNonVertical(const std::vector<CUT_POINT>& outline)
{
    std::vector<std::vector<CUT_POINT>> pieces;
    for (const Leg& leg : m_legs) {
        // Each leg starts again from the full outline, so the pieces lie side by side in x. A leg
        // that misses the face yields an empty piece, which AddPiece drops.
        std::vector<CUT_POINT> piece = outline;
        if (leg.x0 > -kFarEnd)
            piece = ClipHalfPlane(piece, [&](const POINT3D& p) { return p.x - leg.x0; }, EDGE_ON_JOG);
        if (leg.x1 < kFarEnd)
            piece = ClipHalfPlane(piece, [&](const POINT3D& p) { return leg.x1 - p.x; }, EDGE_ON_JOG);
        piece = ClipHalfPlane(piece, [&](const POINT3D& p) { return p.y - leg.y; }, EDGE_ON_LEG);
        // Needs the finished clip, since the y bound decides how far the edges along the jogs
        // reach.
        SplitJogEdges(piece);
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// Settles the provisional kind EDGE_ON_JOG. Within the jog's depth the face really ends and the
// edge shows; farther back the neighbouring leg's piece continues the face, so the edge is a mere
// seam and is hidden. An edge that spans both is split.
void CFaceCutter::SplitJogEdges(std::vector<CUT_POINT>& piece) const
{
    const std::vector<POINT3D>& line = m_job.LinePoints();
    // The jog at an x and the depths it spans: the seam of two legs' pieces lies beyond it.
    const auto jogAt = [&](double x, double& ylo, double& yhi) {
        for (size_t j = 1; j + 1 < line.size(); j += 2)
            if (std::fabs(line[j].x - x) <= Tol(x)) {
                ylo = std::min(line[j].y, line[j + 1].y);
                yhi = std::max(line[j].y, line[j + 1].y);
                return true;
            }
        return false;
    };
    std::vector<CUT_POINT> out;
    for (size_t i = 0; i < piece.size(); ++i) {
        const CUT_POINT& s = piece[i];
        const CUT_POINT& e = piece[(i + 1) % piece.size()];
        out.push_back(s);
        if (s.edge != EDGE_ON_JOG)
            continue;
        double ylo = 0.0, yhi = 0.0;
        if (!jogAt(s.point.x, ylo, yhi)) {
            out.back().edge = EDGE_HIDDEN;
            continue;
        }
        const auto within = [&](double y) { return y >= ylo - Tol(ylo) && y <= yhi + Tol(yhi); };
        std::vector<double> cuts;
        // The strict sign test takes only depths between the edge's ends, so the divisor is not
        // zero and no part of zero length arises.
        for (double y : {ylo, yhi})
            if ((y - s.point.y) * (y - e.point.y) < 0.0)
                cuts.push_back((y - s.point.y) / (e.point.y - s.point.y));
        std::sort(cuts.begin(), cuts.end());
        double t0 = 0.0;
        cuts.push_back(1.0);
        // For a jog from y = 0 to 5 and an edge from y = 0 to 20, the cuts are 0.25 and 1. The
        // middle of the first part is at y = 2.5 and shows, that of the second at y = 12.5 and is
        // hidden. The kind pushed with a new corner is a placeholder that the next round replaces.
        for (size_t k = 0; k < cuts.size(); ++k) {
            const POINT3D mid = Lerp(s.point, e.point, (t0 + cuts[k]) / 2.0);
            out.back().edge = within(mid.y) ? EDGE_SHOWN : EDGE_HIDDEN;
            if (k + 1 < cuts.size())
                out.push_back({Lerp(s.point, e.point, cuts[k]), EDGE_HIDDEN});
            t0 = cuts[k];
        }
    }
    piece = std::move(out);
}

std::vector<std::vector<CUT_POINT>> CFaceCutter::ClipVertical(const std::vector<CUT_POINT>& outline)
{
    const PLANE3D& n = m_face.plane;
    const double norm = n.a * n.a + n.b * n.b;
    // u is the unit direction of the face's plan line and base the point of that line nearest the
    // origin; along and at convert between a plan point and its position s on the line. As base is
    // perpendicular to u, s0 is zero but for rounding.
    const POINT2D u{-n.b / std::sqrt(norm), n.a / std::sqrt(norm)};
    const POINT2D base{-n.d * n.a / norm, -n.d * n.b / norm};
    const auto along = [&](const POINT3D& p) { return p.x * u.x + p.y * u.y; };
    const auto at = [&](double s) {
        const double s0 = base.x * u.x + base.y * u.y;
        return POINT2D{base.x + (s - s0) * u.x, base.y + (s - s0) * u.y};
    };
    double smin = kHuge, smax = -kHuge;
    for (const CUT_POINT& p : outline) {
        smin = std::min(smin, along(p.point));
        smax = std::max(smax, along(p.point));
    }
    // Where the face's plan line may enter or leave the kept side: at the line's corners'
    // x and at the cutting legs' y.
    std::vector<double> breaks{smin, smax};
    const double s0 = base.x * u.x + base.y * u.y;
    // A plan line square to x has no single crossing with a given x, and the same holds for y,
    // hence the two guards against dividing by almost nothing.
    for (const POINT3D& p : m_job.LinePoints())
        if (std::fabs(u.x) > 1e-12)
            breaks.push_back(s0 + (p.x - base.x) / u.x);
    for (const Leg& leg : m_legs)
        if (std::fabs(u.y) > 1e-12)
            breaks.push_back(s0 + (leg.y - base.y) / u.y);
    std::sort(breaks.begin(), breaks.end());
    std::vector<std::pair<double, double>> kept;
    for (size_t i = 0; i + 1 < breaks.size(); ++i) {
        // The far outer points give breaks way outside the face; limiting them to smin..smax
        // leaves those spans empty, and the length test skips them.
        const double a = std::max(breaks[i], smin), b = std::min(breaks[i + 1], smax);
        if (b - a <= Tol(b))
            continue;
        // No bound is crossed between two neighbouring breaks, so the middle speaks for the whole
        // span.
        const POINT2D m = at((a + b) / 2.0);
        if (!m_job.IsBeyondCut({m.x, m.y, 0.0}))
            continue;
        // Joins touching spans, so that a break where nothing is cut does not divide the face:
        // kept spans 0-4 and 4-10 become 0-10.
        if (!kept.empty() && std::fabs(kept.back().second - a) <= Tol(a))
            kept.back().second = b;
        else
            kept.push_back({a, b});
    }
    // A bound is a cut where it lies on a cutting leg; elsewhere (a jog) the face just ends.
    const auto boundKind = [&](double s) {
        const POINT2D p = at(s);
        for (const Leg& leg : m_legs)
            if (std::fabs(p.y - leg.y) <= Tol(leg.y) && p.x >= leg.x0 - Tol(leg.x0) &&
                p.x <= leg.x1 + Tol(leg.x1))
                return EDGE_ON_LEG;
        return EDGE_SHOWN;
    };
    std::vector<std::vector<CUT_POINT>> pieces;
    for (const std::pair<double, double>& span : kept) {
        // Plain copies: a lambda may not capture a structured binding before C++20 compilers
        // caught up (clang 14, the fuzzing build's compiler).
        const double a = span.first, b = span.second;
        std::vector<CUT_POINT> piece = outline;
        // Clips only at a bound inside the face's extent. At the face's own ends the outline's
        // edges keep their kinds.
        if (a > smin + Tol(smin))
            piece = ClipHalfPlane(piece, [&](const POINT3D& p) { return along(p) - a; }, boundKind(a));
        if (b < smax - Tol(smax))
            piece = ClipHalfPlane(piece, [&](const POINT3D& p) { return b - along(p); }, boundKind(b));
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

void CFaceCutter::AddPiece(std::vector<CUT_POINT> piece)
{
    // Clipping at a corner can give the same point twice, so repeats go before the corners are
    // counted.
    RemoveRepeats(piece);
    if (piece.size() < 3)
        return;
    auto face = NewFacePolygon(0);
    for (const CUT_POINT& p : piece) {
        face->AppendVertex(p.point);
        // Only EDGE_SHOWN stays visible; bridges, seams and edges on a leg are hidden alike.
        // AppendVertex has just set the flag to 1, so it is overwritten.
        face->edgeVisible.back() = p.edge == EDGE_SHOWN ? 1 : 0;
    }
    face->plane = m_face.plane;
    face->dominantAxis = m_face.dominantAxis;
    face->makesSection = m_face.makesSection;
    face->edgeOn = m_face.edgeOn;
    m_newFaces.push_back(m_job.AddFaceToGroup(std::move(face), m_face.group));
}

void CFaceCutter::AssignHoles()
{
    const int axis = m_face.dominantAxis;
    for (int h : m_uncutHoles) {
        const FACE_OUTLINE& hole = *m_face.holes[size_t(h)];
        const std::vector<POINT2D> points =
            ProjectOnDominantPlane(hole.points.data(), hole.PointCount(), axis);
        for (FACE_POLYGON* piece : m_newFaces) {
            const std::vector<POINT2D> outline =
                ProjectOnDominantPlane(piece->vertices.data(), piece->VertexCount(), axis);
            // A hole goes to the first piece that contains all its points, and the search ends
            // there so that it is not added twice.
            const bool inside = std::all_of(points.begin(), points.end(), [&](const POINT2D& p) {
                return ClassifyPointInPolygon(p, outline.data(), int(outline.size()));
            });
            if (!inside)
                continue;
            auto copy = NewFaceOutline(0);
            copy->points = hole.points;
            // The null model keeps AddHole from lifting points that are taken as they stand from
            // the source face.
            piece->AddHole(std::move(copy), nullptr);
            break;
        }
    }
}

void CFaceCutter::CutFaceLines()
{
    if (m_newFaces.empty())
        return;
    // Works on copies, so the source face's lines stay whole. The last piece carries all remaining
    // lines, whichever piece they lie over.
    for (SEGMENT3D line : m_face.lines)
        if (CutExtraLine(m_job, line))
            m_newFaces.back()->lines.push_back(line);
}

// The line is changed only when its ends lie on different sides; then the end in front of the cut
// moves to the first leg plane that the segment meets. A line from y = -2 to y = 6 with a leg at y
// = 0 there keeps the part from 0 to 6.
bool CutExtraLine(const CSectionJob& job, SEGMENT3D& line)
{
    const bool startBeyond = job.IsBeyondCut(line.start);
    const bool endBeyond = job.IsBeyondCut(line.end);
    if (!startBeyond && !endBeyond)
        return false;
    if (startBeyond && endBeyond)
        return true;
    for (const PLANE3D& plane : job.LegPlanes()) {
        POINT3D x;
        if (IntersectSegmentWithPlane(line, plane, x) != 1)
            continue;
        if (startBeyond)
            line.end = x;
        else
            line.start = x;
        return true;
    }
    return false;
}

void AddJogCutSegments(const CSectionJob& job, FACE_GROUP& group)
{
    const std::vector<POINT3D>& line = job.LinePoints();
    for (size_t j = 1; j + 1 < line.size(); ++j) {
        const POINT3D& at = line[j];
        std::vector<POINT3D> hits;
        for (const auto& face : group.faces) {
            if (face->id == -1 || face->dominantAxis > 2 || !face->makesSection)
                continue;
            const PLANE3D& n = face->plane;
            // An upright face runs parallel to the vertical line through the corner, and the
            // division by n.c below would fail.
            if (std::fabs(n.c) <= kEps)
                continue;
            // Solves the plane equation for z: with normal (0, -0.6, 0.8), d = 0 and a corner at y
            // = 4, z is 2.4 / 0.8 = 3.
            const POINT3D hit{at.x, at.y, -(n.a * at.x + n.b * at.y + n.d) / n.c};
            const std::vector<POINT2D> outline = ProjectOnDominantPlane(
                face->vertices.data(), face->VertexCount(), face->dominantAxis);
            const POINT2D p = ProjectOnDominantPlane(&hit, 1, face->dominantAxis)[0];
            if (!ClassifyPointInPolygon(p, outline.data(), int(outline.size())))
                continue;
            bool inHole = false;
            for (const auto& hole : face->holes) {
                const std::vector<POINT2D> h = ProjectOnDominantPlane(
                    hole->points.data(), hole->PointCount(), face->dominantAxis);
                uint8_t code = 0;
                ClassifyPointInPolygon(p, h.data(), int(h.size()), &code);
                inHole = inHole || code == 1;
            }
            if (!inHole)
                hits.push_back(hit);
        }
        // The sort must come before std::unique, which removes only equal neighbours.
        SortPoints3DByDistance({at.x, at.y, -1e-10}, hits.data(), int(hits.size()));
        // Where the line passes through an edge or a corner (a ridge, a hip's apex) every face
        // meeting there gives the same hit: it is one crossing, and pairing the copies would
        // make cuts of no length.
        hits.erase(std::unique(hits.begin(), hits.end(),
                               [](const POINT3D& a, const POINT3D& b) { return PointsEqual3D(a, b); }),
                   hits.end());
        // Hits at z = 0, 3, 5 and 8 give the cuts 0-3 and 5-8. A last hit without a partner gives
        // none.
        for (size_t k = 0; k + 1 < hits.size(); k += 2)
            group.cutSegments.push_back({hits[k], hits[k + 1]});
    }
}
