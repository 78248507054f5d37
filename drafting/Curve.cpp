/*
 * Turns the clicked vertices of a drafting curve into a polyline of samples and draws it. Resample
 * picks the routine for the kind: the Bezier kinds reorder the clicks into a control polygon, the
 * NURBS kinds separate repeated points and interpolate through them, and a failure on either path
 * leaves no samples. Moving a vertex does not touch the samples, so Draw and DrawRubberBand
 * resample before they draw a curve. Draw then cuts the polyline into dashes itself, while the
 * joint methods pair vertices and nodes by index.
 */
#include "drafting/Curve.h"

#include "drafting/PrimitiveObjects.h"
#include "geometry/Curves.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "model/Command.h"
#include "model/LineType.h"
#include "model/Node.h"
#include "model/ObjectFactory.h"
#include "model/ZelFile.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"

#include <algorithm>
#include <cmath>

namespace {

const bool registered = RegisterObjectClass({OBJ_CURVE, "CCurve", &CCurve::ReadFromFile});
// The context menu offers drawing another curve of the same kind.
const bool menuKindInstalled = [] {
    // An object of another class fails the cast and reports kind 0.
    SetMenuKindReader(OBJ_CURVE, [](const CDrawObject& object) {
        const auto* curve = dynamic_cast<const CCurve*>(&object);
        return curve ? curve->GetKind() : 0;
    });
    return true;
}();

// The Bezier routine takes at most this many control points.
constexpr int kMaxControlPoints = 30;

// a equals the earlier point e, each coordinate by e's tolerance.
bool SameAsEarlier(const POINT3D& a, const POINT3D& e)
{
    // The tolerance comes from the earlier point, so swapping the arguments can change the answer
    // close to the limit. z is not compared.
    return std::fabs(a.x - e.x) <= Tol(e.x) && std::fabs(a.y - e.y) <= Tol(e.y);
}

}  // namespace

// With 29 clicks a closed Bezier curve hands the routine 29 + 1 = 30 points, exactly its limit. An
// unknown kind gets the larger limit.
int CCurve::MaxVertices(int32_t kind)
{
    // A closed Bezier polygon repeats the first vertex at its end.
    return kind == CURVE_CLOSED_BEZIER ? kMaxControlPoints - 1 : kMaxControlPoints;
}

bool CCurve::IsVertexCountAllowed(int32_t kind, int n)
{
    return n >= kMinVertices && n <= MaxVertices(kind);
}

// The two slots match the two vertices given to the base class, so that slot i and vertex i are
// paired from the start.
CCurve::CCurve(CDrawWnd* window, int32_t kind) : CPrimitiveObject(window, 2), m_kind(kind)
{
    SetType(OBJ_CURVE);
    LoadDefaults();
    AddNodeSlots(2);
    m_drawPriority = 2;
}

CCurve::CCurve(ZEL_FILE& file, CDrawWnd* window) : CPrimitiveObject(window, 2)
{
    SetType(OBJ_CURVE);
    // Set ahead of the reading, so that a record that breaks off in ReadBase still leaves a line
    // type.
    m_lineType = FindLineType("CONTINUOUS");
    if (!ReadBase(file))
        return;
    // Same order as in Write. The error state is tested once after the group, and the sample count
    // read here is replaced by Resample below.
    m_lineType = ReadLineType(file);
    file.ReadInt(m_kind);
    file.ReadInt(m_sampleCount);
    file.ReadInt(m_lineThickness);
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return;
    // Bring the vertex count into the range the sampling takes: extra vertices are dropped,
    // missing ones repeat the last vertex.
    const int n = GetVertexCount();
    const int wanted = std::clamp(n, kMinVertices, MaxVertices(m_kind));
    if (n > wanted)
        RemoveVertices(n - wanted);
    // n stays the count from before the padding, so each added vertex copies the last one read. A
    // record with 2 vertices gets one more, equal to vertex 1; one without vertices gets three at
    // the origin.
    for (int i = n; i < wanted; ++i)
        AppendVertex(n > 0 ? X(n - 1) : 0.0, n > 0 ? Y(n - 1) : 0.0, n > 0 ? Z(n - 1) : 0.0);
    // One joint id per vertex again after the trimming or padding; added ids are 0.
    m_nodeIds.resize(size_t(wanted), 0);
    m_samplesPerSpan = kSamplesPerSpan;
    Resample();
}

std::unique_ptr<CDrawObject> CCurve::ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                  int32_t /*typeCode*/)
{
    return ReadObjectRecord<CCurve>(file, window);
}

CNode* CCurve::ConnectVertexToNode(int i)
{
    CNode* node = ConnectVertexToJoint(*this, i);
    if (node)
        node->SetFlags(NODEF_ACTIVE, true);
    return node;
}

bool CCurve::DiffersFromLastPoint(double x, double y) const
{
    // Index n - 2 skips the vertex that follows the cursor. With fewer than two vertices there is
    // nothing to compare, so the point counts as different.
    const int n = GetVertexCount();
    if (n < 2)
        return true;
    return std::fabs(x - X(n - 2)) > Tol(x) || std::fabs(y - Y(n - 2)) > Tol(y);
}

// ---------------------------------------------------------------------------------------------
// Sampling

void CCurve::ClearSamples()
{
    m_samples.clear();
    m_sampleCount = 0;
}

// Moves the second click to the end, since it is where the curve ends: five clicks give P0, P2,
// P3, P4, P1. The caller must make sure there are at least two vertices.
std::vector<POINT2D> CCurve::BezierPolygon() const
{
    const int n = GetVertexCount();
    std::vector<POINT2D> polygon;
    // One place more than the vertices, for the closing point that SampleClosedBezier appends.
    polygon.reserve(size_t(n) + 1);
    polygon.push_back({X(0), Y(0)});
    int last = n - 1;
    // While clicking, the trailing vertex starts out on the last click and would count twice. With
    // n = 3 the repeat stays, because dropping it would leave two points, fewer than
    // SampleBezierPolygon takes.
    if (n > 3 && PointsEqual2D({X(n - 1), Y(n - 1)}, {X(n - 2), Y(n - 2)}))
        --last;
    for (int i = 2; i <= last; ++i)
        polygon.push_back({X(i), Y(i)});
    polygon.push_back({X(1), Y(1)});
    return polygon;
}

// Either fills m_samples with count points and sets m_sampleCount to match, or clears both, so
// that a failed call leaves no points of an earlier shape behind.
void CCurve::SampleBezierPolygon(const std::vector<POINT2D>& polygon, int count)
{
    const int m = int(polygon.size());
    if (m < kMinVertices || m > kMaxControlPoints || count < 1) {
        ClearSamples();
        return;
    }
    m_samples.resize(size_t(count));
    if (BezierPoints(polygon.data(), m, count, m_samples.data()) != 0) {
        ClearSamples();
        return;
    }
    m_sampleCount = count;
}

void CCurve::SampleBezier()
{
    if (GetVertexCount() < kMinVertices) {
        ClearSamples();
        return;
    }
    // The number of samples follows the polygon after a repeated vertex is dropped: five control
    // points at 10 per span give 50 samples.
    const std::vector<POINT2D> polygon = BezierPolygon();
    SampleBezierPolygon(polygon, m_samplesPerSpan * int(polygon.size()));
}

void CCurve::SampleClosedBezier()
{
    const int n = GetVertexCount();
    if (n < kMinVertices) {
        ClearSamples();
        return;
    }
    std::vector<POINT2D> polygon = BezierPolygon();
    // The first vertex again as last control point brings the curve back to its start. The count
    // below uses n + 1 even if BezierPolygon dropped a repeat, so five vertices give 60 samples
    // either way.
    polygon.push_back({X(0), Y(0)});
    SampleBezierPolygon(polygon, m_samplesPerSpan * (n + 1));
}

// Copies the vertices, removes or separates repeats, interpolates a spline through them and
// evaluates it at even parameter steps. The end samples of an open curve and the last one of a
// closed curve are set from the vertices instead, so the ends do not depend on the evaluation.
void CCurve::SampleInterpolated(bool closed)
{
    const int n = GetVertexCount();
    if (n < kMinVertices) {
        ClearSamples();
        return;
    }
    std::vector<POINT3D> points(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        points[size_t(i)] = {X(i), Y(i), 0.0};
    // A last click that repeats the one before is left out (closed: the closing point takes
    // its place).
    const bool repeatedLast = SameAsEarlier(points[size_t(n - 1)], points[size_t(n - 2)]);
    int kept = n;
    // Both cases keep at least three points for the spline: an open curve drops the repeat only
    // from four points on, and a closed one with three clicks keeps two and gains the closing
    // point.
    if (closed ? repeatedLast : (n > 3 && repeatedLast))
        kept = n - 1;
    points.resize(size_t(kept));
    // Equal neighbours would give the interpolation a zero chord.
    for (int i = 1; i < kept; ++i) {
        POINT3D& p = points[size_t(i)];
        // The comparison is with the neighbour as already shifted, not with its vertex. Only this
        // local copy moves; the vertices keep their place.
        if (SameAsEarlier(p, points[size_t(i - 1)])) {
            p.x += 0.01;
            p.y += 0.01;
        }
    }
    // Closed: a point just beside the first, so that the spline need not pass one point
    // twice; the last sample closes the curve exactly.
    if (closed)
        points.push_back({X(0) + 0.001, Y(0) + 0.001, 0.0});

    const int k = int(points.size());
    std::unique_ptr<BSPLINE> spline;
    if (InterpolateBSpline(points.data(), k, 2, spline) != 0 || !spline) {
        ClearSamples();
        return;
    }
    // Four points of an open curve give 10 * 4 + 2 = 42 samples: 1 to 40 are evaluated at j / 42,
    // while 0 and 41 are the end vertices. A closed curve evaluates sample 0 as well.
    const int count = m_samplesPerSpan * k + 2;
    m_samples.resize(size_t(count));
    for (int j = closed ? 0 : 1; j <= count - 2; ++j) {
        POINT3D p;
        spline->Evaluate(p, double(j) / double(count));
        m_samples[size_t(j)] = {p.x, p.y};
    }
    if (!closed)
        m_samples[0] = {X(0), Y(0)};
    m_samples[size_t(count - 1)] = closed ? POINT2D{X(0), Y(0)} : POINT2D{X(n - 1), Y(n - 1)};
    m_sampleCount = count;
}

void CCurve::SampleNurbs()
{
    SampleInterpolated(false);
}

void CCurve::SampleClosedNurbs()
{
    SampleInterpolated(true);
}

void CCurve::Resample()
{
    switch (m_kind) {
    case CURVE_BEZIER:
        SampleBezier();
        break;
    case CURVE_NURBS:
        SampleNurbs();
        break;
    case CURVE_CLOSED_BEZIER:
        SampleClosedBezier();
        break;
    case CURVE_CLOSED_NURBS:
        SampleClosedNurbs();
        break;
    default:
        // A kind outside the four, as a record may hold, gives an empty polyline, and Draw then
        // draws nothing.
        ClearSamples();
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CCurve::DrawPolylineInLineType(const POINT2D* points, int count,
                                    const std::string& name) const
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || name == "NULL" || count < 2)
        return;
    // An unknown name leaves the pattern empty and its length 0, so the line comes out solid. Past
    // that test the pattern has at least one element, which the indexing by k relies on.
    const LINETYPE* lineType = FindLineType(name);
    std::vector<double> dashes;
    double patternLength = 0.0;
    if (lineType) {
        dashes = lineType->elements;
        for (double dash : dashes)
            patternLength += std::fabs(dash);
    }
    // A pattern without length would never advance along the line.
    if (patternLength <= kEps) {
        for (int i = 1; i < count; ++i)
            device->DrawSolidLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
        return;
    }

    // k and used live outside the segment loop, which carries the pattern round the corners. With
    // dashes 0.5 and -0.25, a segment of length 1 draws 0.5, skips 0.25 and draws the last 0.25;
    // used is then 0.25, and the next segment finishes that dash.
    size_t k = 0;      // current dash
    double used = 0.0; // part of the current dash already used
    for (int i = 1; i < count; ++i) {
        const POINT2D& a = points[i - 1];
        const POINT2D& b = points[i];
        const double length = Distance2D(a, b);
        // The whole segment lies inside the current dash, so no direction is needed. An exact fit
        // goes to the loop below, which moves on to the next dash.
        if (std::fabs(dashes[k]) - used > length) {
            if (dashes[k] >= 0.0)
                device->DrawSolidLine(a.x, a.y, b.x, b.y);
            used += length;
            continue;
        }
        const double angle = LineAngle(a.x, a.y, b.x, b.y) * kDegToRad;
        const double ux = std::cos(angle);
        const double uy = std::sin(angle);
        double at = 0.0;
        for (;;) {
            const double piece = std::fabs(dashes[k]) - used;
            const double left = length - at;
            if (piece <= left) {
                // The piece completes its dash.
                if (dashes[k] >= 0.0)
                    device->DrawSolidLine(a.x + at * ux, a.y + at * uy, a.x + (at + piece) * ux,
                                          a.y + (at + piece) * uy);
                // An element of length 0 does not advance, but k still moves on; the pattern
                // length tested above makes sure that a full round does advance.
                at += piece;
                k = (k + 1) % dashes.size();
                used = 0.0;
                continue;
            }
            // The segment ends inside the dash.
            if (left > 0.0 && dashes[k] >= 0.0)
                device->DrawSolidLine(a.x + at * ux, a.y + at * uy, b.x, b.y);
            // Rounding in at can leave a tiny negative rest, which must not shorten the used part.
            used += std::max(left, 0.0);
            break;
        }
    }
}

void CCurve::Draw()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    device->SetPen(m_colour, 0, m_lineThickness);
    device->SetLinetype(m_lineType);
    // FollowNodes and Reconnect change the curve without resampling, so each drawing rebuilds the
    // polyline.
    m_samplesPerSpan = kSamplesPerSpan;
    Resample();
    DrawPolylineInLineType(m_samples.data(), m_sampleCount, LineTypeName(m_lineType));
}

// Solid lines whatever the line type. With two vertices there is no curve yet, so the straight
// line between them stands in for it.
void CCurve::DrawRubberBand()
{
    if (HasFlags(OBJF_RUBBER_BAND_DRAWN))
        return;
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    if (GetVertexCount() < kMinVertices) {
        if (GetVertexCount() >= 2)
            device->DrawSolidLine(X(0), Y(0), X(1), Y(1));
        return;
    }
    Resample();
    for (int i = 1; i < m_sampleCount; ++i)
        device->DrawSolidLine(m_samples[size_t(i - 1)].x, m_samples[size_t(i - 1)].y,
                              m_samples[size_t(i)].x, m_samples[size_t(i)].y);
    for (int i = 0; i < GetNodeCount(); ++i)
        if (CNode* node = GetNode(i))
            node->DrawSymbol();
}

void CCurve::DrawGrips()
{
    if (!m_window)
        return;
    for (int i = 0; i < GetVertexCount(); ++i)
        m_window->DrawPointMarker(X(i), Y(i));
}

std::unique_ptr<CDrawObject> CCurve::Clone() const
{
    auto copy = std::make_unique<CCurve>(m_window, m_kind);
    CopyPrimitiveTo(*copy);
    // The sample points are not copied; the copy builds its own when it is first drawn. The count
    // goes along because Write stores it.
    copy->m_sampleCount = m_sampleCount;
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Joints

void CCurve::FollowNodes()
{
    // Stops at the first empty slot, so later vertices stay where they are even if their slots are
    // filled.
    for (int i = 0; i < GetNodeCount() && i < GetVertexCount(); ++i) {
        CNode* node = GetNode(i);
        if (!node)
            break;
        SetVertexXY(i, node->GetX(), node->GetY());
    }
}

// Attaches by the number of vertices, whereas ConnectNew goes by the number of joint slots.
void CCurve::ConnectRestored()
{
    AttachAtVertices(*this, GetVertexCount());
    Resample();
}

void CCurve::ConnectToNodes()
{
    ConnectRestored();
}

void CCurve::ConnectNew()
{
    AttachAtVertices(*this, GetNodeCount());
    Resample();
}

void CCurve::Reconnect()
{
    // The old attachments go first, so that the curve does not stay on joints it has left.
    DetachFromJoints(*this);
    AttachAtVertices(*this, GetNodeCount());
}

void CCurve::Rejoin()
{
    AttachToJoints(GetNodeCount(), false);
}

// The reading constructor takes the fields in this same order, so a change here needs the same
// change there.
void CCurve::Write(ZEL_FILE* file, GPD_FILE* /*text*/) const
{
    if (!file)
        return;
    WriteBase(*file);
    file->WriteString(LineTypeName(m_lineType));
    file->WriteInt(m_kind);
    file->WriteInt(m_sampleCount);
    file->WriteInt(m_lineThickness);
}
