/*
 * Turns the railings of a stair area into 3D faces: a handrail swept along each line and balusters
 * standing under it. BuildAreaRailings3D gets the levels of a railing and hands each line its
 * start and end height; BuildRailingLine3D then picks the builder for a straight, arc or spline
 * line. The builders cut curves into short pieces for SweepProfile and place balusters by even
 * spacing plus a stored offset. All faces and pick segments go into the definition, whose face
 * list has a limit, so baluster loops stop when it is full. LargestBalusterCount uses the same
 * generation to find how many balusters a line can take.
 */
#include "stair/StairRailing3D.h"

#include "geometry/ArcGeometry.h"
#include "geometry/Curves.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "stair/Profile2D.h"
#include "stair/StairArea.h"
#include "stair/StairDefinition.h"
#include "stair/StairGenerator3D.h"
#include "stair/StairGeometry.h"
#include "stair/StairRailing.h"
#include "stair/StairSecondaryNode.h"
#include "stair/UstairFile.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;
enum : int { kHandrailTexture = 2 };

// An id without a node is skipped, so the result can be shorter than the id list and callers must
// check its size.
std::vector<POINT2D> NodePoints(CStairDefinition& definition, const CStairRailingLine& line)
{
    std::vector<POINT2D> points;
    for (const int32_t id : line.GetNodeIds())
        if (CStairSecondaryNode* node = definition.FindSecondaryNodeById(id))
            points.push_back(POINT2D{node->GetX(), node->GetY()});
    return points;
}

int SurfaceCount(const CStairDefinition& definition)
{
    return std::clamp(definition.GetRailingSurfaceCount(), kMinRailingSurfaces, kMaxRailingSurfaces);
}

const CStairRailingLine* LineAt(const CStairRailing& railing, int index)
{
    return index >= 0 && size_t(index) < railing.Lines().size() ? railing.Lines()[size_t(index)].get()
                                                                  : nullptr;
}

// The floor is looked up for each baluster, not taken from the line ends, so on a sloping rail
// every baluster reaches down to its own tread: a top at 1.9 over a tread at 1.0 gives a height of
// 0.9. The pick segment gets the same top and height together with the line and baluster index, so
// a click leads back to this baluster.
void StandBaluster(CStairDefinition& definition, const CStairRailing& railing, const CStairArea& area,
                   const CStairRailingLine& line, int i, const POINT3D& top)
{
    const double floor = railing.TreadLevelAt(area, POINT2D{top.x, top.y});
    const double height = top.z - floor;
    BuildBaluster3D(definition, top, height, SurfaceCount(definition));
    AddStairPickSegment(definition, top, height, &line, i);
}

// The offset list may be shorter than the baluster count; balusters beyond its end stand at their
// even place.
double Offset(const CStairRailingLine& line, int i)
{
    const auto& offsets = line.GetBalusterOffsets();
    return size_t(i) < offsets.size() ? offsets[size_t(i)] : 0.0;
}

bool HasBalusters(const CStairDefinition& definition)
{
    const auto& profile = definition.GetBalusterPoints();
    return profile && !profile->empty();
}

// Where baluster i of n stands along a run of the given length: evenly from 0 to the length;
// one baluster stands at the start.
double Spacing(int n)
{
    // Five balusters give 0.25 and so stand at 0, 0.25, 0.5, 0.75 and 1 of the run. A single one
    // gets 0, which also avoids dividing by zero.
    return n > 1 ? 1.0 / (n - 1) : 0.0;
}

} // namespace

// Places the profile upright at a and at b and joins the two sections with side faces. The angles,
// in degrees, give the plan direction of the profile's x axis at each end; its y axis always
// points up. Different angles at the ends make mitred joints possible. An empty profile adds
// nothing, not even a face group.
void SweepProfile(CStairDefinition& definition, const std::vector<POINT2D>& profile, const POINT3D& a,
                  const POINT3D& b, double startAngle, double endAngle, bool startCap, bool endCap)
{
    const size_t n = profile.size();
    if (n == 0)
        return;
    AddStairFaceGroup(definition);
    const std::string& material = definition.GetTexture(kHandrailTexture);
    const double ca = std::cos(startAngle * kDegreesToRadians), sa = std::sin(startAngle * kDegreesToRadians);
    const double cb = std::cos(endAngle * kDegreesToRadians), sb = std::sin(endAngle * kDegreesToRadians);
    std::vector<POINT3D> start(n), end(n);
    for (size_t j = 0; j < n; ++j) {
        const POINT2D& p = profile[j];
        // At 90 degrees the profile point (0.03, 0.05) lands 0.03 along y and 0.05 above a.
        start[j] = POINT3D{a.x + p.x * ca, a.y + p.x * sa, a.z + p.y};
        end[j] = POINT3D{b.x + p.x * cb, b.y + p.x * sb, b.z + p.y};
    }
    for (size_t j = 0; j < n; ++j) {
        // The wrap-around joins the last profile point to the first and closes the tube.
        const size_t k = (j + 1) % n;
        const POINT3D quad[4] = {start[j], start[k], end[k], end[j]};
        // The flags follow the quad's sides: start section, long side, end section, long side. The
        // section sides show only where a cap closes the rail, so the pieces of a curve look like
        // one rail without rings at the joints.
        const uint8_t edges[4] = {uint8_t(startCap ? 1 : 0), 1, uint8_t(endCap ? 1 : 0), 1};
        // With different end angles the four corners need not lie in one plane, hence the
        // splitting variant.
        AddStairPolygon3DSplit(definition, quad, 4, edges, 1, material);
    }
    const std::vector<uint8_t> visible(n, 1);
    if (startCap)
        AddStairPolygon3D(definition, start.data(), int(n), visible.data(), 1, material);
    if (endCap)
        AddStairPolygon3D(definition, end.data(), int(n), visible.data(), 1, material);
}

// The index must be valid, as the line itself is fetched unchecked; only the neighbours go through
// LineAt, which gives null before the first and after the last line. The heights are those of the
// handrail path at the two ends, railing height included.
void BuildLinearRailing3D(CStairDefinition& definition, const CStairRailing& railing, int index,
                          double startHeight, double endHeight, const CStairArea& area)
{
    const CStairRailingLine& line = *railing.Lines()[size_t(index)];
    const std::vector<POINT2D> nodes = NodePoints(definition, line);
    const auto& handrail = definition.GetHandrailPoints();
    // Without a handrail profile the balusters are left out too.
    if (nodes.size() < 2 || !handrail || handrail->empty())
        return;
    const POINT3D a{nodes[0].x, nodes[0].y, startHeight};
    const POINT3D b{nodes[1].x, nodes[1].y, endHeight};
    double startAngle = 0.0, endAngle = 0.0;
    line.GetEndAngles(LineAt(railing, index - 1), LineAt(railing, index + 1), startAngle, endAngle);
    SweepProfile(definition, *handrail, a, b, startAngle, endAngle, true, true);
    if (!HasBalusters(definition))
        return;
    const int count = line.GetBalusterCount();
    // One step leads from a baluster to the next in plan and height together, so the tops stay on
    // the handrail's slope.
    const POINT3D step{(b.x - a.x) * Spacing(count), (b.y - a.y) * Spacing(count), (b.z - a.z) * Spacing(count)};
    const double planStep = std::hypot(step.x, step.y);
    const double length3D = Distance3D(a, b);
    // The profile's extent in x serves as the distance by which the first baluster is moved
    // inwards.
    const BOX2D bounds = PROFILE2D{*definition.GetBalusterPoints()}.GetBounds(false);
    const double width = bounds.xmax - bounds.xmin;
    for (int i = 0; i < count && !definition.IsFaceListFull(); ++i) {
        // A line that continues another shares that line's last baluster.
        if (i == 0 && index > 0)
            continue;
        // The offset is a plan length and is turned into a part of a step here. Five balusters on
        // a plan run of 4 stand 1 apart, so an offset of 0.2 puts baluster 2 at 2.2 steps. The
        // test keeps a single baluster or a run without plan length from dividing by zero.
        const double along = i + (planStep > kEps ? Offset(line, i) / planStep : 0.0);
        POINT3D top{a.x + along * step.x, a.y + along * step.y, a.z + along * step.z};
        if (i == 0 && length3D > kEps) {
            // The first baluster stands inside the line, not on its end.
            top.x += (b.x - a.x) / length3D * width;
            top.y += (b.y - a.y) / length3D * width;
            top.z += (b.z - a.z) / length3D * width;
        }
        StandBaluster(definition, railing, area, line, i, top);
    }
}

// Walks the arc by angle from the first node to the last, with the height rising evenly along the
// way. The angles of first, span and pointAt are in degrees.
void BuildArcRailing3D(CStairDefinition& definition, const CStairRailing& railing, int index,
                       double startHeight, double endHeight, const CStairArea& area)
{
    const CStairRailingLine& line = *railing.Lines()[size_t(index)];
    ARC_RECORD arc;
    bool reversed = false;
    if (!line.GetArc(arc, reversed))
        return;
    // Sampled from the line's first node to its last: a clockwise line runs backwards over
    // the arc, so its heights, sections and joint baluster stay with their nodes.
    double sweep = arc.end - arc.start;
    // An arc across 0 degrees gets a positive sweep: from 300 to 30 the difference of -270 becomes
    // 90. Equal start and end angles make a full circle.
    while (sweep <= 0.0)
        sweep += 360.0;
    // Reversed, that same arc starts at 30 with a span of -90 and ends at -60, which is the
    // direction of 300 degrees.
    const double first = reversed ? arc.end : arc.start;
    const double span = reversed ? -sweep : sweep;
    const auto pointAt = [&](double angle) {
        return POINT2D{arc.cx + arc.radius * std::cos(angle * kDegreesToRadians),
                       arc.cy + arc.radius * std::sin(angle * kDegreesToRadians)};
    };
    const auto& handrail = definition.GetHandrailPoints();
    if (!handrail || handrail->empty())
        return;
    double startAngle = 0.0, endAngle = 0.0;
    line.GetEndAngles(LineAt(railing, index - 1), LineAt(railing, index + 1), startAngle, endAngle);
    // The end angle is then moved by whole turns to lie closest to start plus span. With a start
    // of 90, a span of 90 and an end of -180 it gains one turn and becomes 180, so the sections
    // turn by 90 degrees and not by -270.
    startAngle += 180.0;
    // The sections turn with the arc, not back against it.
    endAngle += 360.0 * std::round((startAngle + span - endAngle) / 360.0);
    constexpr int kSamples = 20;
    const double dh = endHeight - startHeight;
    // Twenty samples make 19 pieces. Both ends of a piece are computed from the same fractions as
    // its neighbours', so the sections coincide, and only the outer ends of the first and last
    // piece are capped.
    for (int k = 0; k + 1 < kSamples; ++k) {
        const double u = double(k) / (kSamples - 1), v = double(k + 1) / (kSamples - 1);
        const POINT2D p = pointAt(first + span * u), q = pointAt(first + span * v);
        SweepProfile(definition, *handrail, POINT3D{p.x, p.y, startHeight + dh * u},
                     POINT3D{q.x, q.y, startHeight + dh * v}, startAngle + (endAngle - startAngle) * u,
                     startAngle + (endAngle - startAngle) * v, k == 0, k + 2 == kSamples);
    }
    if (!HasBalusters(definition))
        return;
    const int count = line.GetBalusterCount();
    const double length = line.GetLength();
    for (int i = 0; i < count && !definition.IsFaceListFull(); ++i) {
        if (i == 0 && index > 0)
            continue;
        const double offset = Offset(line, i);
        // Arc length over radius is an angle in radians, here converted to degrees: an offset of
        // 0.5 at radius 2 turns by 0.25 radians, about 14.3 degrees. The sign makes a positive
        // offset lead towards the last node on a reversed line as well.
        const double turn = offset / arc.radius / kDegreesToRadians * (span < 0.0 ? -1.0 : 1.0);
        const POINT2D p = pointAt(first + span * i * Spacing(count) + turn);
        // An offset along the line also changes the height by its share of the rise, which keeps
        // the baluster's top on the handrail.
        const double z = startHeight + dh * i * Spacing(count) + (length > kEps ? dh * offset / length : 0.0);
        StandBaluster(definition, railing, area, line, i, POINT3D{p.x, p.y, z});
    }
}

// Replaces the curve by s straight pieces between s + 1 sample points and sweeps the handrail
// along them. Height rises evenly per piece, while the balusters are placed by length along the
// curve.
void BuildNurbsRailing3D(CStairDefinition& definition, const CStairRailing& railing, int index,
                         double startHeight, double endHeight, const CStairArea& area)
{
    const CStairRailingLine& line = *railing.Lines()[size_t(index)];
    const std::unique_ptr<BSPLINE> spline = line.BuildSpline();
    const auto& handrail = definition.GetHandrailPoints();
    const int s = line.GetSamples();
    if (!spline || s < 1 || !handrail || handrail->empty())
        return;
    const std::vector<POINT2D> points = SampleNurbs(*spline, s);
    // The loops below read the points up to index s, so any other number of samples ends the work
    // here.
    if (points.size() != size_t(s) + 1)
        return;
    double startAngle = 0.0, endAngle = 0.0;
    line.GetEndAngles(LineAt(railing, index - 1), LineAt(railing, index + 1), startAngle, endAngle);
    // Each joint of the sample polygon is a mitre between its two sides.
    std::vector<double> sections(size_t(s) + 1);
    sections[0] = startAngle + 180.0;
    sections[size_t(s)] = endAngle;
    for (int i = 1; i < s; ++i) {
        const POINT2D& p = points[size_t(i) - 1];
        const POINT2D& q = points[size_t(i)];
        const POINT2D& r = points[size_t(i) + 1];
        // The mean of the two travel directions plus 90 degrees lays the section across the path;
        // for a mean of 45 it stands at 135. Both pieces at the joint share this angle and so meet
        // without a gap.
        sections[size_t(i)] = MeanDirection(LineAngle(p.x, p.y, q.x, q.y), LineAngle(q.x, q.y, r.x, r.y)) + 90.0;
    }
    // Each angle is moved by whole turns to within 180 degrees of the one before, or the rail
    // would twist round between two samples: after 170, an angle of -175 becomes 185. The loop
    // must run upwards, since each step builds on the angle already adjusted.
    for (int i = 1; i <= s; ++i)
        sections[size_t(i)] += 360.0 * std::round((sections[size_t(i) - 1] - sections[size_t(i)]) / 360.0);
    const double dh = endHeight - startHeight;
    for (int i = 0; i < s; ++i) {
        const POINT2D& p = points[size_t(i)];
        const POINT2D& q = points[size_t(i) + 1];
        SweepProfile(definition, *handrail, POINT3D{p.x, p.y, startHeight + dh * i / s},
                     POINT3D{q.x, q.y, startHeight + dh * (i + 1) / s}, sections[size_t(i)],
                     sections[size_t(i) + 1], i == 0, i == s - 1);
    }
    if (!HasBalusters(definition))
        return;
    const int count = line.GetBalusterCount();
    const double length = line.GetLength();
    for (int i = 0; i < count && !definition.IsFaceListFull(); ++i) {
        if (i == 0 && index > 0)
            continue;
        const double offset = Offset(line, i);
        POINT2D p = points.front();
        // The distance asked for is the even place plus the offset, so a baluster 0.3 further
        // along is measured on the curve and not on its chord.
        NurbsPointAtLength(*spline, p, length * i * Spacing(count) + offset, s);
        const double z = startHeight + dh * i * Spacing(count) + (length > kEps ? dh * offset / length : 0.0);
        StandBaluster(definition, railing, area, line, i, POINT3D{p.x, p.y, z});
    }
}

// The gate to the three builders: an index outside the railing, a hidden line or another kind of
// line adds no faces.
void BuildRailingLine3D(CStairDefinition& definition, const CStairRailing& railing, int index,
                        double startHeight, double endHeight, const CStairArea& area)
{
    const CStairRailingLine* line = LineAt(railing, index);
    if (!line || !line->IsVisible())
        return;
    switch (line->GetKind()) {
    case STAIR_SEGMENT_LINEAR:
        BuildLinearRailing3D(definition, railing, index, startHeight, endHeight, area);
        break;
    case STAIR_SEGMENT_ARC:
        BuildArcRailing3D(definition, railing, index, startHeight, endHeight, area);
        break;
    case STAIR_SEGMENT_NURBS:
        BuildNurbsRailing3D(definition, railing, index, startHeight, endHeight, area);
        break;
    default:
        break;
    }
}

// The definition's outlines must be in place by now, because both the levels and the baluster feet
// are read from them. Ids without a railing are passed over.
void BuildAreaRailings3D(CStairDefinition& definition, const CStairArea& area)
{
    for (const int32_t id : area.GetRailingIds()) {
        const CStairRailing* railing = definition.FindRailingById(id);
        if (!railing)
            continue;
        const std::vector<double> levels = railing->ComputeLevels(area);
        // The end level of one line is the start level of the next, so consecutive handrails join
        // in height.
        for (size_t j = 0; j < railing->Lines().size() && j + 1 < levels.size(); ++j)
            BuildRailingLine3D(definition, *railing, int(j), levels[j], levels[j + 1], area);
    }
}

// Finds the limit by trial: it generates the whole stair with two and with three balusters on the
// line and extends the difference. This costs three full regenerations, the last one to bring the
// faces back in line with the restored settings.
int32_t LargestBalusterCount(CStairDefinition& definition, CStairRailingLine& line)
{
    // A copy, not a reference, because the trials below change the line's balusters.
    const std::vector<double> offsets = line.GetBalusterOffsets();
    const bool visible = line.IsVisible();
    // A hidden line adds no faces, so it has to be shown for the trials to measure anything.
    line.SetVisible(true);
    // Every baluster of a line adds the same faces; the first may be shared with the line
    // before, so the cost of one is measured between two and three of them.
    const auto facesWith = [&](int32_t count) {
        line.SetBalusterCount(count);
        definition.Regenerate3D(true);
        return definition.Faces().size();
    };
    const size_t two = facesWith(2);
    const size_t three = facesWith(3);
    // Visibility and offsets go back before the last regeneration, and that comes before any
    // return, so each way out leaves the faces built from the restored line.
    line.SetVisible(visible);
    line.SetBalusterOffsets(offsets);
    definition.Regenerate3D(true);
    // Three balusters already fill the list, so the difference would be cut short and no longer
    // tell the cost of one. Leaving here also keeps the unsigned subtraction for the room from
    // wrapping.
    if (three >= CStairDefinition::kMaxFaces)
        return 0;
    const size_t each = three - two;
    // Balusters that add no faces set no limit by faces, and dividing by zero is avoided.
    if (each == 0)
        return CStairRailingLine::kMaxBalusters;
    // The 1 taken off keeps the total below the limit. Were the limit 5000, with 1000 faces for
    // two and 1040 for three, each costs 40 and 3959 / 40 leaves room for 98 more: 101 balusters
    // and 4960 faces.
    const size_t room = (CStairDefinition::kMaxFaces - 1 - three) / each;
    return int32_t(std::min<size_t>(3 + room, size_t(CStairRailingLine::kMaxBalusters)));
}
