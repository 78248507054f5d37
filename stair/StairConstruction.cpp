/*
 * Builds the faces of the structure that carries a flight or landing and adds them to the
 * definition passed in. The slab builders climb from the base with a running level that each step
 * raises by its own height, so the steps must be taken in order. The stringer builder handles one
 * step per call at levels given by the caller, while the landing builder works out its own. Riser
 * line i starts step i and line i + 1 ends it, so a flight of n steps needs n + 1 points on both
 * sides.
 */
#include "stair/StairConstruction.h"

#include "geometry/Intersections.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Polygons.h"
#include "geometry/Tolerance.h"
#include "stair/StairArea.h"
#include "stair/StairContour.h"
#include "stair/StairDefinition.h"

#include <cmath>

namespace {

// Edge flags for faces that show their whole outline. There are eight entries, so polygons whose
// point count varies build their own flag vector instead.
constexpr uint8_t kVisible[8] = {1, 1, 1, 1, 1, 1, 1, 1};
enum : int32_t { kBodyTexture = 0 };

// The point `to` moved on by the distance, away from `from`.
POINT2D Along(const POINT2D& from, const POINT2D& to, double distance)
{
    // The distance counts from `to`: from (0, 0) through (30, 0) by 5 gives (35, 0). Coinciding
    // points have no direction, so `to` comes back unmoved rather than dividing by zero.
    const double length = Distance2D(from, to);
    if (length <= kEps)
        return to;
    return POINT2D{to.x + (to.x - from.x) / length * distance, to.y + (to.y - from.y) / length * distance};
}

// A vertical face from a bottom line up to a top line, both sloping: bottoms ba, bb, tops ta, tb.
void AddSlopedSide(CStairDefinition& definition, const POINT2D& a, const POINT2D& b, double ba,
                   double bb, double ta, double tb, const uint8_t edges[4], int32_t colour,
                   const std::string& material)
{
    // The quad takes a height at each end, not a top level, hence the differences: bottoms 10 and
    // 27 under tops of 40 give heights 30 and 13.
    AddStairVerticalQuad(definition, a, b, edges, ba, bb, ta - ba, tb - bb, colour, material);
}

// A side of a step from a through an optional corner to b, bottoms sloping from ba to bb and
// the top level at top.
void AddStepSide(CStairDefinition& definition, const POINT2D& a, const POINT2D& b,
                 const POINT2D* corner, double ba, double bb, double top, const std::string& material)
{
    if (!corner) {
        AddSlopedSide(definition, a, b, ba, bb, top, top, kVisible, 6, material);
        return;
    }
    // Both pieces use the same bottom level at the corner, so the lower edge runs on without a
    // jump.
    const double bc = InterpolatedHeight(a, b, *corner, ba, bb);
    AddSlopedSide(definition, a, *corner, ba, bc, top, top, kVisible, 6, material);
    AddSlopedSide(definition, *corner, b, bc, bb, top, top, kVisible, 6, material);
}

std::vector<POINT2D> Plan(const std::vector<POINT3D>& points)
{
    std::vector<POINT2D> plan;
    for (const POINT3D& p : points)
        plan.push_back(POINT2D{p.x, p.y});
    return plan;
}

// The far corner of a stringer band: the crossing of the far edge's two pieces, each parallel
// to its near piece; the near corner itself when they do not cross.
POINT2D FarCorner(const POINT2D& nearA, const POINT2D& corner, const POINT2D& nearB,
                  const POINT2D& farA, const POINT2D& farB)
{
    // With near points (0, 0), (10, 0), (10, 10) and far ends (0, -2), (12, 10) the far lines are
    // y = -2 and x = 12, which cross at (12, -2).
    LINE2D first, second;
    first.FromPointDirection(POINT2D{corner.x - nearA.x, corner.y - nearA.y}, farA);
    second.FromPointDirection(POINT2D{nearB.x - corner.x, nearB.y - corner.y}, farB);
    POINT2D crossing;
    // A corner on a straight side gives parallel far lines without a single crossing; the band
    // then has no width at that point.
    return IntersectLines(first, second, crossing) == 1 ? crossing : corner;
}

// Closes a stringer band below and above. The top is the bottom outline lifted by one height, so
// both slope alike.
void AddBandFaces(CStairDefinition& definition, const std::vector<POINT3D>& bottom, double height,
                  const std::vector<uint8_t>& edges)
{
    const std::string& body = definition.GetTexture(kBodyTexture);
    std::vector<POINT3D> top = bottom;
    for (POINT3D& p : top)
        p.z += height;
    const int count = int(bottom.size());
    // A band has four points when its side runs straight and six when it turns a corner.
    if (count == 4) {
        AddStairPolygon3DSplit(definition, bottom.data(), count, edges.data(), 1, body);
        AddStairPolygon3DSplit(definition, top.data(), count, edges.data(), 1, body);
    } else {
        AddStairPolygon3DWhole(definition, bottom.data(), count, edges.data(), 1, body);
        AddStairPolygon3DWhole(definition, top.data(), count, edges.data(), 1, body);
    }
}

} // namespace

// Builds the run as one face group. z is the level at the foot of the current riser and the
// underside lies t below it. With z = 0, hh = 17 and t = 12 the first underside climbs from -12 to
// 5, which is where the second step starts its own.
void BuildWaistSlab(CStairDefinition& definition, const STAIR_FLIGHT& flight, double base,
                    double thickness, double rise)
{
    const std::string& body = definition.GetTexture(kBodyTexture);
    const double t = thickness;
    AddStairFaceGroup(definition);
    double z = base;
    for (int i = 0; i < flight.n; ++i) {
        const size_t k = size_t(i);
        const double hh = flight.StepHeight(definition, i, rise);
        const STAIR_TREAD_CORNERS& c = flight.corners[k];
        AddStairVerticalRect(definition, flight.inner[k], flight.outer[k], kVisible, z, hh, 1, body);
        // The tread is the flattened underside, so the two share one outline and one set of edge
        // flags however many points the step has.
        const std::vector<POINT3D> under = StepPolygon3D(flight, i, z - t, z + hh - t);
        const std::vector<POINT2D> plan = Plan(under);
        const std::vector<uint8_t> edges(plan.size(), 1);
        AddStairPolygon(definition, plan.data(), int(plan.size()), edges.data(), z + hh, 1, body);
        AddStairPolygon3DSplit(definition, under.data(), int(under.size()), edges.data(), 1, body);
        AddStepSide(definition, flight.inner[k], flight.inner[k + 1], c.hasInner ? &c.inner : nullptr,
                    z - t, z + hh - t, z + hh, body);
        AddStepSide(definition, flight.outer[k], flight.outer[k + 1], c.hasOuter ? &c.outer : nullptr,
                    z - t, z + hh - t, z + hh, body);
        // Below the risers the slab is closed across its width at the two ends of the run; between
        // steps the underside simply carries on.
        if (i == 0)
            AddStairVerticalRect(definition, flight.inner[0], flight.outer[0], kVisible, z - t, t, 2, body);
        if (i == flight.n - 1) {
            // The slab goes on under the last riser when there is no top tread.
            const uint8_t bottom = flight.area->HasTopTread() ? 1 : 0;
            const uint8_t end[4] = {bottom, 1, 1, 1};
            AddStairVerticalRect(definition, flight.inner[k + 1], flight.outer[k + 1], end, z + hh - t,
                                 t, 2, body);
        }
        z += hh;
    }
    // The wedge reads riser line n - 1, which a run without steps does not have; a single step
    // gets no wedge either.
    if (flight.area->HasTopTread() || flight.n < 2)
        return;
    const size_t n = size_t(flight.n);
    const POINT2D& in = flight.inner[n];
    const POINT2D& out = flight.outer[n];
    // Line n - 1 mirrored through line n makes the wedge as deep as the last step: lines at 250
    // and 280 put the far line at 310.
    const POINT2D inBeyond{2 * in.x - flight.inner[n - 1].x, 2 * in.y - flight.inner[n - 1].y};
    const POINT2D outBeyond{2 * out.x - flight.outer[n - 1].x, 2 * out.y - flight.outer[n - 1].y};
    // A wedge from the slab's end at line n up to the level one rise higher beyond it.
    const double low = z - t, high = z + rise - t;
    // The wedge starts at the level where the slab's underside ended. With z = 170, rise = 17 and
    // t = 12 it climbs from 158 to 175, where its underside meets its top.
    AddStairFaceGroup(definition);
    const POINT3D under[4] = {{in.x, in.y, low}, {out.x, out.y, low}, {outBeyond.x, outBeyond.y, high},
                              {inBeyond.x, inBeyond.y, high}};
    AddStairPolygon3DSplit(definition, under, 4, kVisible, 1, body);
    // The sides are triangles because the wedge has no height at its far line. Their points run in
    // opposite orders, which gives the two faces opposite orientations.
    const POINT3D innerSide[3] = {{in.x, in.y, low}, {inBeyond.x, inBeyond.y, high}, {in.x, in.y, high}};
    const POINT3D outerSide[3] = {{out.x, out.y, low}, {out.x, out.y, high}, {outBeyond.x, outBeyond.y, high}};
    AddStairPolygon3D(definition, innerSide, 3, kVisible, 6, body);
    AddStairPolygon3D(definition, outerSide, 3, kVisible, 6, body);
    AddStairVerticalRect(definition, in, out, kVisible, low, high - low, 6, body);
    const POINT2D top[4] = {in, out, outBeyond, inBeyond};
    AddStairQuad(definition, top, kVisible, high, 6, body);
}

// Stacks one block per step, each in a face group of its own and with a level underside at the
// foot of its riser. The top of a block is at the level of the next one's underside.
void BuildFoldedSlab(CStairDefinition& definition, const STAIR_FLIGHT& flight, double base,
                     double thickness, double rise)
{
    const std::string& body = definition.GetTexture(kBodyTexture);
    double z = base;
    for (int i = 0; i < flight.n; ++i) {
        const size_t k = size_t(i);
        const double hh = flight.StepHeight(definition, i, rise);
        const STAIR_TREAD_CORNERS& c = flight.corners[k];
        const bool last = i == flight.n - 1;
        // Each block reaches a thickness past its riser line so that the next block stands on it.
        const POINT2D& innerFrom = c.hasInner ? c.inner : flight.inner[k];
        const POINT2D& outerFrom = c.hasOuter ? c.outer : flight.outer[k];
        const POINT2D innerEnd = last ? flight.inner[k + 1] : Along(innerFrom, flight.inner[k + 1], thickness);
        const POINT2D outerEnd = last ? flight.outer[k + 1] : Along(outerFrom, flight.outer[k + 1], thickness);
        // The outline goes round in one direction: across the riser line from inner to outer,
        // along the outer side, back across the end and along the inner side. A corner must be
        // inserted at its place in this order or the outline crosses itself.
        std::vector<POINT2D> plan{flight.inner[k], flight.outer[k]};
        if (c.hasOuter)
            plan.push_back(c.outer);
        plan.push_back(outerEnd);
        plan.push_back(innerEnd);
        if (c.hasInner)
            plan.push_back(c.inner);
        const std::vector<uint8_t> edges(plan.size(), 1);
        AddStairFaceGroup(definition);
        AddStairVerticalRect(definition, flight.inner[k], flight.outer[k], kVisible, z, hh, 1, body);
        AddStairPolygon(definition, plan.data(), int(plan.size()), edges.data(), z + hh, 1, body);
        AddStairPolygon(definition, plan.data(), int(plan.size()), edges.data(), z, 1, body);
        AddStepSide(definition, flight.inner[k], innerEnd, c.hasInner ? &c.inner : nullptr, z, z, z + hh, body);
        AddStepSide(definition, flight.outer[k], outerEnd, c.hasOuter ? &c.outer : nullptr, z, z, z + hh, body);
        AddStairVerticalRect(definition, outerEnd, innerEnd, kVisible, z, hh, 6, body);
        z += hh;
    }
}

// Builds one band per selected side for a single step. The band's end lies `next` higher than its
// start, so it joins the following band only when `next` equals the difference between the two
// steps' zt.
void BuildStringers(CStairDefinition& definition, const STAIR_FLIGHT& flight, int i, double zt,
                    double d3, double next, bool first, bool last)
{
    const CStairArea& area = *flight.area;
    const std::string& body = definition.GetTexture(kBodyTexture);
    const double width = definition.GetThickness();
    const double h = area.GetRise();
    // The band reaches from LK2 below the level one rise under zt to LK1 above the tread finish.
    // For zt = 34, h = 17, d3 = 3, LK1 = 5 and LK2 = 4 it starts at 13 and is 29 high, ending at
    // 42 = 34 + 3 + 5.
    const double height = d3 + h + definition.GetLK2() + definition.GetLK1();
    const double bottomA = zt - h - definition.GetLK2();
    const double bottomB = bottomA + next;
    const auto& switches = area.GetStringerSwitches();
    // With fewer than two contours the switches are ignored and both sides get a stringer.
    // Otherwise switch 0 governs the outer side and switch 1 the inner, and a missing entry counts
    // as off.
    const bool everySide = area.GetContourIds().size() < 2;
    const size_t k = size_t(i);
    const STAIR_TREAD_CORNERS& corners = flight.corners[k];
    for (int side = 0; side < 2; ++side) {
        if (!everySide && !(size_t(side) < switches.size() && switches[size_t(side)]))
            continue;
        const std::vector<POINT2D>& ends = side == 0 ? flight.outer : flight.inner;
        const std::vector<POINT2D>& others = side == 0 ? flight.inner : flight.outer;
        const POINT2D& nearA = ends[k];
        const POINT2D& nearB = ends[k + 1];
        // The width is measured outwards along the riser line, not square to the side. Where inner
        // and outer points coincide there is no direction, and the band closes to nothing at that
        // end.
        const POINT2D farA = Along(others[k], nearA, width);
        const POINT2D farB = Along(others[k + 1], nearB, width);
        bool hasCorner = side == 0 ? corners.hasOuter : corners.hasInner;
        const POINT2D corner = side == 0 ? corners.outer : corners.inner;
        // A corner lying on an end would make a piece of no length, with no direction for
        // FarCorner, so the side is treated as straight.
        if (hasCorner && (PointsEqual2D(corner, nearA) || PointsEqual2D(corner, nearB)))
            hasCorner = false;
        std::vector<POINT2D> nearLine{nearA}, farLine{farA};
        if (hasCorner) {
            nearLine.push_back(corner);
            farLine.push_back(FarCorner(nearA, corner, nearB, farA, farB));
        }
        nearLine.push_back(nearB);
        farLine.push_back(farB);
        // The end levels are returned as they are, so bands of neighbouring steps meet exactly;
        // just a corner is interpolated, along its own line.
        const auto bottomAt = [&](const std::vector<POINT2D>& line, size_t j) {
            if (j == 0)
                return bottomA;
            if (j + 1 == line.size())
                return bottomB;
            return InterpolatedHeight(line.front(), line.back(), line[j], bottomA, bottomB);
        };
        // The long sides, registered so that the editor can hide this side's stringers.
        for (const std::vector<POINT2D>* line : {&nearLine, &farLine}) {
            for (size_t j = 0; j + 1 < line->size(); ++j) {
                // Upright edges show where the run starts or ends. Those on riser lines between
                // steps and at corners stay hidden, so the pieces look like one board.
                const uint8_t startEdge = j == 0 ? (first ? 1 : 0) : 0;
                const uint8_t endEdge = j + 2 == line->size() ? (last ? 1 : 0) : 0;
                const uint8_t edges[4] = {1, endEdge, 1, startEdge};
                AddStairVerticalQuad(definition, (*line)[j], (*line)[j + 1], edges, bottomAt(*line, j),
                                     bottomAt(*line, j + 1), height, height, 5, body);
                // This registers the face added last, so no other face may be added between the
                // two calls.
                AddStairPickFace(definition, definition.Faces().size() - 1, area, side);
            }
        }
        // The cross faces are added at both ends of the step in any case; first and last decide
        // whether their edges show.
        const uint8_t f = first ? 1 : 0, l = last ? 1 : 0;
        const uint8_t startEnd[4] = {f, f, f, f}, endEnd[4] = {l, l, l, l};
        AddStairVerticalRect(definition, nearA, farA, startEnd, bottomA, height, 5, body);
        AddStairVerticalRect(definition, nearB, farB, endEnd, bottomB, height, 5, body);
        // The outline: the near edge forwards, the far edge back; the pieces across the riser
        // lines are the hidden ones.
        std::vector<POINT3D> bottom;
        std::vector<uint8_t> edges;
        // A straight side gives near A, near B, far B, far A with the flags 1, 0, 1, 0.
        for (size_t j = 0; j < nearLine.size(); ++j) {
            bottom.push_back(POINT3D{nearLine[j].x, nearLine[j].y, bottomAt(nearLine, j)});
            edges.push_back(j + 1 == nearLine.size() ? 0 : 1);
        }
        for (size_t j = farLine.size(); j-- > 0;) {
            bottom.push_back(POINT3D{farLine[j].x, farLine[j].y, bottomAt(farLine, j)});
            edges.push_back(j == 0 ? 0 : 1);
        }
        AddBandFaces(definition, bottom, height, edges);
    }
}

// Finds the contour behind each polygon edge, decides which edges carry a stringer, then builds
// one box per such edge. The decisions must be complete before the first box, because the ends of
// a box depend on the edges before and after it.
void BuildLandingStringers(CStairDefinition& definition, const CStairArea& landing)
{
    std::vector<POINT2D> polygon = LandingPolygon(landing);
    const int n = int(polygon.size());
    if (n < 3)
        return;
    const double width = definition.GetThickness();
    // The polygon is normalised before it is copied, so that offset[j] stays the partner of
    // polygon[j] and the outward normal below can rely on the direction of travel.
    NormalizePolygon(1, polygon.data(), n);
    std::vector<POINT2D> offset = polygon;
    OffsetPolygon(offset.data(), n, width);

    // The contour each polygon point came from (the first that holds it), and the points of
    // every other area's contours.
    const std::vector<const CStairContour*> contours = landing.Contours();
    std::vector<std::vector<POINT2D>> contourPoints;
    for (const CStairContour* contour : contours) {
        std::vector<POINT2D> points;
        for (const std::vector<POINT2D>& piece : ContourPieces(*contour))
            for (const POINT2D& p : piece)
                points.push_back(p);
        contourPoints.push_back(std::move(points));
    }
    std::vector<std::vector<POINT2D>> otherAreas;
    for (const auto& area : definition.Areas()) {
        if (area.get() == &landing)
            continue;
        std::vector<POINT2D> points;
        for (const CStairContour* contour : area->Contours())
            for (const std::vector<POINT2D>& piece : ContourPieces(*contour))
                for (const POINT2D& p : piece)
                    points.push_back(p);
        otherAreas.push_back(std::move(points));
    }
    const auto holds = [](const std::vector<POINT2D>& points, const POINT2D& p) {
        for (const POINT2D& q : points)
            if (PointsEqual2D(p, q))
                return true;
        return false;
    };
    const auto& switches = landing.GetStringerSwitches();
    std::vector<int> contourOf(size_t(n), -1);
    std::vector<bool> hasStringer(size_t(n), false);
    for (int j = 0; j < n; ++j) {
        const POINT2D& a = polygon[size_t(j)];
        const POINT2D& b = polygon[size_t((j + 1) % n)];
        bool shared = false;
        // One other area must hold both ends. An edge whose ends belong to two different areas
        // stays free.
        for (const auto& points : otherAreas)
            shared = shared || (holds(points, a) && holds(points, b));
        // An edge goes by its starting point, and where two contours meet there the lower index
        // wins.
        for (size_t c = 0; c < contourPoints.size() && contourOf[size_t(j)] < 0; ++c)
            if (holds(contourPoints[c], a))
                contourOf[size_t(j)] = int(c);
        const int c = contourOf[size_t(j)];
        hasStringer[size_t(j)] = !shared && c >= 0 && size_t(c) < switches.size() && switches[size_t(c)];
    }

    const CStairArea* previous = definition.FindAreaByName(landing.GetPrevious());
    // The rise of a flight before the landing lifts the top edge; after another landing, or with
    // no previous area, it adds 0. Elevation 170, LK2 4, D3 3, r 17 and LK1 5 give a band from 166
    // to 195.
    const double r = previous && !previous->IsLanding() ? previous->GetRise() : 0.0;
    const double elevation = landing.GetElevation();
    const double low = elevation - definition.GetLK2();
    const double high = elevation + definition.GetD3() + r + definition.GetLK1();
    const std::string& body = definition.GetTexture(kBodyTexture);
    for (int j = 0; j < n; ++j) {
        if (!hasStringer[size_t(j)])
            continue;
        const int jn = (j + 1) % n;
        const POINT2D& a = polygon[size_t(j)];
        const POINT2D& b = polygon[size_t(jn)];
        const double length = Distance2D(a, b);
        // An edge of no length has no normal and would divide by zero.
        if (length <= kEps)
            continue;
        // Outwards of a clockwise polygon is to the left of its edge.
        const POINT2D normal{-(b.y - a.y) / length * width, (b.x - a.x) / length * width};
        // Where the neighbouring edge has a stringer too, both boxes end on the same offset corner
        // and meet in a mitre; otherwise the end is cut square. An edge from (0, 0) to (0, 10)
        // with width 5 has the normal (-5, 0).
        const POINT2D farA = hasStringer[size_t((j + n - 1) % n)] ? offset[size_t(j)]
                                                                   : POINT2D{a.x + normal.x, a.y + normal.y};
        const POINT2D farB = hasStringer[size_t(jn)] ? offset[size_t(jn)] : POINT2D{b.x + normal.x, b.y + normal.y};
        const auto quad = [&](const POINT2D& p, const POINT2D& q, bool pick) {
            const POINT3D face[4] = {{p.x, p.y, low}, {q.x, q.y, low}, {q.x, q.y, high}, {p.x, p.y, high}};
            AddStairPolygon3D(definition, face, 4, kVisible, 5, body);
            if (pick)
                AddStairPickFace(definition, definition.Faces().size() - 1, landing, contourOf[size_t(j)]);
        };
        // The sides go round the box in one direction, and bottom and top are listed in opposite
        // orders, so two faces that share an edge run along it in opposite directions. The long
        // sides are registered for picking, the ends are not.
        quad(a, b, true);
        quad(farB, farA, true);
        quad(b, farB, false);
        quad(farA, a, false);
        const POINT3D bottom[4] = {{a.x, a.y, low}, {farA.x, farA.y, low}, {farB.x, farB.y, low}, {b.x, b.y, low}};
        const POINT3D top[4] = {{a.x, a.y, high}, {b.x, b.y, high}, {farB.x, farB.y, high}, {farA.x, farA.y, high}};
        AddStairPolygon3D(definition, bottom, 4, kVisible, 5, body);
        AddStairPolygon3D(definition, top, 4, kVisible, 5, body);
    }
}
