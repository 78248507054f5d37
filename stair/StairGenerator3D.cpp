#include "stair/StairGenerator3D.h"

#include "geometry/PlaneGeometry.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Polygons.h"
#include "geometry/Tolerance.h"
#include "stair/StairArea.h"
#include "stair/StairConstruction.h"
#include "stair/StairContour.h"
#include "stair/StairDefinition.h"
#include "stair/StairRailing3D.h"

#include <cmath>

namespace {

constexpr uint8_t kVisible[8] = {1, 1, 1, 1, 1, 1, 1, 1};
constexpr double kOnContour = 1e-6;
// Walking surfaces are grown by this much to find the level under a railing node just outside.
constexpr double kOutlineMargin = 0.3;

enum : int32_t { kBodyTexture = 0, kFinishTexture = 1 };

bool OnSegment(const SEGMENT2D& segment, const POINT2D& p)
{
    return DistancePointSegment(p, segment) <= kOnContour;
}

// The shared end of a contour piece through a and another through b; false when one piece
// holds both (no bend) or none share an end.
bool FindCornerBetween(const std::vector<SEGMENT2D>& segments, const POINT2D& a, const POINT2D& b,
                       POINT2D& corner)
{
    for (const SEGMENT2D& s : segments)
        if (OnSegment(s, a) && OnSegment(s, b))
            return false;
    for (size_t i = 0; i < segments.size(); ++i) {
        if (!OnSegment(segments[i], a))
            continue;
        for (size_t j = 0; j < segments.size(); ++j) {
            if (j == i || !OnSegment(segments[j], b))
                continue;
            for (const POINT2D& p : {segments[i].start, segments[i].end})
                if (PointsEqual2D(p, segments[j].start) || PointsEqual2D(p, segments[j].end)) {
                    corner = p;
                    return true;
                }
        }
    }
    return false;
}

bool IsBend(const POINT2D& a, const POINT2D& corner, const POINT2D& b)
{
    const double la = Distance2D(a, corner), lb = Distance2D(corner, b);
    if (la <= kEps || lb <= kEps)
        return false;
    const double ux = (corner.x - a.x) / la, uy = (corner.y - a.y) / la;
    const double vx = (b.x - corner.x) / lb, vy = (b.y - corner.y) / lb;
    return std::fabs(ux - vx) > 1e-7 || std::fabs(uy - vy) > 1e-7;
}

void AddSideFaces(CStairDefinition& definition, const POINT2D& a, const POINT2D& b,
                  const POINT2D* corner, double za, double zb, double height, int32_t colour,
                  const std::string& material)
{
    if (!corner) {
        AddStairVerticalQuad(definition, a, b, kVisible, za, zb, height, height, colour, material);
        return;
    }
    const double zc = InterpolatedHeight(a, b, *corner, za, zb);
    AddStairVerticalQuad(definition, a, *corner, kVisible, za, zc, height, height, colour, material);
    AddStairVerticalQuad(definition, *corner, b, kVisible, zc, zb, height, height, colour, material);
}

void BuildRiserFinishes(CStairDefinition& definition, const STAIR_FLIGHT& flight,
                        const std::vector<POINT2D>& lot, double base, double rise)
{
    const CStairArea& area = *flight.area;
    const double d2 = definition.GetD2(), d3 = definition.GetD3();
    const std::string& material = definition.GetTexture(kFinishTexture);
    double z = base;
    for (int i = 0; i < flight.n; ++i) {
        const size_t k = size_t(i);
        POINT2D mi, ml, mo;
        area.OffsetRiserLine(flight.inner[k], lot[k], flight.outer[k], mi, ml, mo, d2);
        const double hh = flight.StepHeight(definition, i, rise);
        double zb = z + d3, hr = hh - d3;
        // The first riser of a flight that starts on the floor reaches down to it.
        if (i == 0 && !flight.previous) {
            zb = z;
            hr = hh;
        }
        AddStairFaceGroup(definition);
        const POINT2D& in = flight.inner[k];
        const POINT2D& out = flight.outer[k];
        AddStairVerticalRect(definition, in, out, kVisible, zb, hr, 5, material);
        AddStairVerticalRect(definition, mi, mo, kVisible, zb, hr, 5, material);
        AddStairVerticalRect(definition, in, mi, kVisible, zb, hr, 5, material);
        AddStairVerticalRect(definition, out, mo, kVisible, zb, hr, 5, material);
        const POINT2D quad[4] = {in, out, mo, mi};
        AddStairQuad(definition, quad, kVisible, zb + hr, 5, material);
        AddStairQuad(definition, quad, kVisible, zb, 5, material);
        z += hh;
    }
}

void BuildTreadFinishes(CStairDefinition& definition, const STAIR_FLIGHT& flight,
                        const std::vector<POINT2D>& lot, double base, double rise)
{
    const CStairArea& area = *flight.area;
    const int32_t method = definition.GetConstructionMethod();
    const double d1 = definition.GetD1(), d2 = definition.GetD2(), d3 = definition.GetD3();
    const std::string& material = definition.GetTexture(kFinishTexture);
    double z = base;
    for (int i = 0; i < flight.n; ++i) {
        const size_t k = size_t(i);
        POINT2D mi, ml, mo;
        area.OffsetRiserLine(flight.inner[k], lot[k], flight.outer[k], mi, ml, mo, d1 + d2);
        const STAIR_TREAD_CORNERS& c = flight.corners[k];
        std::vector<POINT2D> outline{flight.inner[k + 1], flight.outer[k + 1]};
        if (c.hasOuter)
            outline.push_back(c.outer);
        outline.push_back(mo);
        outline.push_back(mi);
        if (c.hasInner)
            outline.push_back(c.inner);
        const double hh = flight.StepHeight(definition, i, rise);
        const double zt = z + hh;
        if (method == 2) {
            double next = hh;
            if (i == flight.n - 1 && flight.next && !flight.next->IsLanding())
                next = flight.next->GetRise();
            BuildStringers(definition, flight, i, zt, d3, next, i == 0 && !flight.previous,
                           i == flight.n - 1 && !flight.next);
        }
        AddStairFaceGroup(definition);
        const int count = int(outline.size());
        for (int j = 0; j < count; ++j)
            AddStairVerticalRect(definition, outline[size_t(j)], outline[size_t((j + 1) % count)],
                                 kVisible, zt, d3, 3, material);
        const std::vector<uint8_t> edges(outline.size(), 1);
        AddStairPolygon(definition, outline.data(), count, edges.data(), zt, 3, material);
        AddStairPolygon(definition, outline.data(), count, edges.data(), zt + d3, 3, material);
        if (method == 2)
            AddStairFaceGroup(definition);
        z = zt;
    }
}

} // namespace

// The step polygon inner a, outer a, outer corner, outer b, inner b, inner corner, each at the
// height of its riser line (a corner between).
std::vector<POINT3D> StepPolygon3D(const STAIR_FLIGHT& flight, int i, double za, double zb)
{
    const POINT2D& ia = flight.inner[size_t(i)];
    const POINT2D& oa = flight.outer[size_t(i)];
    const POINT2D& ob = flight.outer[size_t(i) + 1];
    const POINT2D& ib = flight.inner[size_t(i) + 1];
    const STAIR_TREAD_CORNERS& c = flight.corners[size_t(i)];
    std::vector<POINT3D> points{{ia.x, ia.y, za}, {oa.x, oa.y, za}};
    if (c.hasOuter)
        points.push_back({c.outer.x, c.outer.y, InterpolatedHeight(oa, ob, c.outer, za, zb)});
    points.push_back({ob.x, ob.y, zb});
    points.push_back({ib.x, ib.y, zb});
    if (c.hasInner)
        points.push_back({c.inner.x, c.inner.y, InterpolatedHeight(ia, ib, c.inner, za, zb)});
    return points;
}


double InterpolatedHeight(const POINT2D& a, const POINT2D& b, const POINT2D& p, double za, double zb)
{
    const double da = Distance2D(a, p), db = Distance2D(p, b);
    return da + db <= kEps ? za : za + (zb - za) * da / (da + db);
}

double STAIR_FLIGHT::StepHeight(const CStairDefinition& definition, int i, double rise) const
{
    if (i == 0 && area->HasFirstRiserOption() && definition.GetConstructionMethod() != 2)
        return rise - definition.GetD3();
    return rise;
}

std::vector<std::vector<POINT2D>> ContourPieces(const CStairContour& contour)
{
    const CStairChainGeometry chain = contour.Geometry();
    std::vector<std::vector<POINT2D>> pieces;
    for (const CStairSegmentGeometry& segment : chain.Segments())
        pieces.push_back(segment.PlanPoints());
    return pieces;
}

std::vector<SEGMENT2D> CollectContourSegments(const CStairArea& area)
{
    std::vector<SEGMENT2D> segments;
    for (const CStairContour* contour : area.Contours())
        for (const std::vector<POINT2D>& piece : ContourPieces(*contour)) {
            const std::vector<POINT2D>& points = piece;
            for (size_t i = 0; i + 1 < points.size(); ++i)
                if (!PointsEqual2D(points[i], points[i + 1]))
                    segments.push_back(SEGMENT2D{points[i], points[i + 1]});
        }
    return segments;
}

STAIR_TREAD_CORNERS FindTreadCorners(const std::vector<SEGMENT2D>& contourSegments,
                                     const POINT2D& innerA, const POINT2D& outerA,
                                     const POINT2D& outerB, const POINT2D& innerB)
{
    STAIR_TREAD_CORNERS corners;
    corners.hasInner = FindCornerBetween(contourSegments, innerA, innerB, corners.inner) &&
                       IsBend(innerA, corners.inner, innerB);
    corners.hasOuter = FindCornerBetween(contourSegments, outerA, outerB, corners.outer) &&
                       IsBend(outerA, corners.outer, outerB);
    return corners;
}

std::vector<POINT2D> LandingPolygon(const CStairArea& landing)
{
    std::vector<POINT2D> polygon;
    for (const CStairContour* contour : landing.Contours())
        for (const std::vector<POINT2D>& piece : ContourPieces(*contour))
            for (const POINT2D& p : piece)
                if (polygon.empty() || !PointsEqual2D(polygon.back(), p))
                    polygon.push_back(p);
    while (polygon.size() > 1 && PointsEqual2D(polygon.back(), polygon.front()))
        polygon.pop_back();
    return polygon;
}

void AddStairOutline(CStairDefinition& definition, const POINT3D* points, int count,
                     const CStairArea& area)
{
    if (count < 3)
        return;
    STAIR_OUTLINE outline;
    outline.area = area.GetIndex();
    for (int i = 0; i < count; ++i)
        outline.outline.push_back(POINT2D{points[i].x, points[i].y});
    outline.offsetOutline = outline.outline;
    OffsetPolygon(outline.offsetOutline.data(), count, kOutlineMargin);
    outline.z = points[0].z;
    outline.landing = area.IsLanding() ? 1 : 0;
    if (!outline.landing)
        outline.plane.FromPoints(points[0], points[1], points[2]);
    definition.Outlines().push_back(std::move(outline));
}

void AddStairOutlines(CStairDefinition& definition, const POINT3D* points, int count,
                      const CStairArea& area)
{
    if (count < 3)
        return;
    if (ArePointsCoplanar(points, count)) {
        AddStairOutline(definition, points, count, area);
        return;
    }
    for (int j = 1; j + 1 < count; ++j) {
        const POINT3D triangle[3] = {points[0], points[j], points[j + 1]};
        AddStairOutline(definition, triangle, 3, area);
    }
}

void AddStairPickSegment(CStairDefinition& definition, const POINT3D& top, double length,
                         const CStairRailingLine* line, int baluster)
{
    STAIR_PICK_SEGMENT segment;
    segment.upper = top;
    segment.lower = POINT3D{top.x, top.y, top.z - length};
    segment.line = line;
    segment.baluster = baluster;
    definition.PickSegments().push_back(segment);
}

void AddStairPickFace(CStairDefinition& definition, size_t face, const CStairArea& area, int contour)
{
    definition.PickFaces().push_back(STAIR_PICK_FACE{face, area.GetIndex(), contour});
}

void BuildLandingSlab(CStairDefinition& definition, const CStairArea& landing)
{
    std::vector<POINT2D> polygon = LandingPolygon(landing);
    const int n = int(polygon.size());
    if (n < 3)
        return;
    const double d3 = definition.GetD3();
    const double elevation = landing.GetElevation();
    const double t = landing.GetThickness() + d3;
    const double top = elevation + d3;
    const std::string& body = definition.GetTexture(kBodyTexture);
    for (int i = 0; i < n; ++i)
        AddStairVerticalRect(definition, polygon[size_t(i)], polygon[size_t((i + 1) % n)], kVisible,
                             top - t, t, 5, body);
    std::vector<POINT3D> points;
    for (const POINT2D& p : polygon)
        points.push_back(POINT3D{p.x, p.y, top});
    const std::vector<uint8_t> edges(size_t(n), 1);
    AddStairPolygon3D(definition, points.data(), n, edges.data(), 5,
                      std::fabs(d3) > 1e-7 ? definition.GetTexture(kFinishTexture) : body);
    for (POINT3D& p : points)
        p.z = elevation;
    AddStairOutline(definition, points.data(), n, landing);
    for (POINT3D& p : points)
        p.z = top - t;
    AddStairPolygon3D(definition, points.data(), n, edges.data(), 5, body);
    if (definition.GetConstructionMethod() == 2)
        BuildLandingStringers(definition, landing);
}

void BuildFlightOutlines(CStairDefinition& definition, const STAIR_FLIGHT& flight, bool outlinesOnly)
{
    const CStairArea& area = *flight.area;
    // The walking surface rises evenly by the plain rise, without the finish corrections.
    const int32_t method = definition.GetConstructionMethod();
    definition.SetConstructionMethod(3);
    const double r = area.GetRise();
    definition.SetConstructionMethod(method);
    const double e = area.GetElevation();
    const double t = area.GetThickness();
    const std::string& body = definition.GetTexture(kBodyTexture);
    if (!outlinesOnly)
        AddStairFaceGroup(definition);
    for (int i = 0; i < flight.n; ++i) {
        const double za = e + i * r - t, zb = e + (i + 1) * r - t;
        std::vector<POINT3D> polygon = StepPolygon3D(flight, i, za, zb);
        const int count = int(polygon.size());
        // Only the ends of the run show; the joints between steps lie inside one surface.
        std::vector<uint8_t> edges(size_t(count), 1);
        if (!outlinesOnly) {
            edges[0] = i == 0 ? 1 : 0;
            const STAIR_TREAD_CORNERS& c = flight.corners[size_t(i)];
            edges[c.hasOuter ? 3 : 2] = i == flight.n - 1 ? 1 : 0;
            AddStairPolygon3DSplit(definition, polygon.data(), count, edges.data(), 1, body);
        }
        for (POINT3D& p : polygon)
            p.z += t;
        if (!outlinesOnly)
            AddStairPolygon3DSplit(definition, polygon.data(), count, edges.data(), 1, body);
        AddStairOutlines(definition, polygon.data(), count, area);
        if (outlinesOnly)
            continue;
        const size_t k = size_t(i);
        const STAIR_TREAD_CORNERS& c = flight.corners[k];
        AddSideFaces(definition, flight.inner[k], flight.inner[k + 1], c.hasInner ? &c.inner : nullptr,
                     za, zb, t, 6, body);
        AddSideFaces(definition, flight.outer[k], flight.outer[k + 1], c.hasOuter ? &c.outer : nullptr,
                     za, zb, t, 6, body);
        if (i == 0) {
            const uint8_t v = flight.previous ? 0 : 1;
            const uint8_t end[4] = {v, v, v, v};
            AddStairVerticalRect(definition, flight.inner[0], flight.outer[0], end, za, t, 2, body);
        }
        if (i == flight.n - 1) {
            const uint8_t v = flight.next ? 0 : 1;
            const uint8_t end[4] = {v, v, v, v};
            AddStairVerticalRect(definition, flight.inner[k + 1], flight.outer[k + 1], end, zb, t, 2,
                                 body);
        }
    }
}

void BuildStairArea3D(CStairDefinition& definition, CStairArea& area)
{
    if (area.IsLanding()) {
        BuildLandingSlab(definition, area);
        return;
    }
    STAIR_FLIGHT flight;
    flight.area = &area;
    flight.n = area.GetRiserCount();
    if (flight.n <= 0)
        return;
    std::vector<POINT2D> lot;
    std::vector<double> ratios;
    area.ComputeStepPoints(flight.inner, lot, ratios);
    if (flight.inner.size() != size_t(flight.n) + 1)
        return;
    flight.previous = definition.FindAreaByName(area.GetPrevious());
    flight.next = definition.FindAreaByName(area.GetNext());
    flight.outer = lot;
    for (size_t i = 0; i < flight.outer.size(); ++i)
        area.ExtendRiserLine(flight.inner[i], lot[i], flight.outer[i], 1);
    const std::vector<SEGMENT2D> segments = CollectContourSegments(area);
    for (size_t i = 0; i < size_t(flight.n); ++i)
        flight.corners.push_back(FindTreadCorners(segments, flight.inner[i], flight.outer[i],
                                                  flight.outer[i + 1], flight.inner[i + 1]));
    const int32_t method = definition.GetConstructionMethod();
    if (method == 3) {
        BuildFlightOutlines(definition, flight, false);
        return;
    }
    BuildFlightOutlines(definition, flight, true);
    const double h = area.GetRise();
    const double base = area.GetElevation();
    const double t = area.GetThickness();
    if (method == 0)
        BuildWaistSlab(definition, flight, base, t, h);
    else if (method == 1)
        BuildFoldedSlab(definition, flight, base, t, h);
    if ((method == 0 || method == 1) && std::fabs(definition.GetD2()) > 1e-7)
        BuildRiserFinishes(definition, flight, lot, base, h);
    if (method >= 0 && method <= 2 && std::fabs(definition.GetD3()) > 1e-7)
        BuildTreadFinishes(definition, flight, lot, base, h);
}

void CStairDefinition::Regenerate3D(bool reset)
{
    m_pickSegments.clear();
    m_pickFaces.clear();
    m_outlines.clear();
    m_faces.clear();
    if (m_readError || !IsEvaluationSound(reset))
        return;
    for (const auto& area : m_areas)
        BuildStairArea3D(*this, *area);
    for (const auto& area : m_areas)
        BuildAreaRailings3D(*this, *area);
    if (std::fabs(m_elevation) > 1e-7)
        for (STAIR_FACE& face : m_faces)
            for (POINT3D& p : face.vertices)
                p.z += m_elevation;
    TranslateFaces();
    RotateFaces();
}

void CStairDefinition::TranslateFaces()
{
    if (std::fabs(m_offsetX) <= 1e-7 && std::fabs(m_offsetY) <= 1e-7)
        return;
    const auto move = [this](POINT3D& p) {
        p.x += m_offsetX;
        p.y += m_offsetY;
    };
    for (STAIR_FACE& face : m_faces)
        for (POINT3D& p : face.vertices)
            move(p);
    for (STAIR_PICK_SEGMENT& segment : m_pickSegments) {
        move(segment.lower);
        move(segment.upper);
    }
}

void CStairDefinition::RotateFaces()
{
    if (std::fabs(m_angle) <= 1e-7)
        return;
    const double angle = m_angle * 0.017453292519943295;
    const double c = std::cos(angle), s = std::sin(angle);
    const auto turn = [c, s](POINT3D& p) {
        const double x = p.x;
        p.x = x * c - p.y * s;
        p.y = x * s + p.y * c;
    };
    for (STAIR_FACE& face : m_faces)
        for (POINT3D& p : face.vertices)
            turn(p);
    for (STAIR_PICK_SEGMENT& segment : m_pickSegments) {
        turn(segment.lower);
        turn(segment.upper);
    }
}
