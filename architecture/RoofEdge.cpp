#include "architecture/RoofEdge.h"

#include "architecture/Roof.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace RoofConstants;

namespace {

// The walk compares coarser: each coordinate within (|b| + 1) * 0.001 of b's.
bool WalkEqual(const POINT3D& a, const POINT3D& b)
{
    auto near = [](double u, double v) { return std::fabs(u - v) <= (std::fabs(v) + 1.0) * kWalkTolerance; };
    return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z);
}

bool SamePoint(const POINT3D& a, const POINT3D& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool SamePlane(const PLANE3D& p, const PLANE3D& q)
{
    const double t = 1e-9 * (1.0 + std::fabs(p.d));
    return std::fabs(p.a - q.a) <= t && std::fabs(p.b - q.b) <= t && std::fabs(p.c - q.c) <= t &&
           std::fabs(p.d - q.d) <= t;
}

// The lines of a generated face in order: the start hip, lines 3 and above, the end hip
// backwards, the eave backwards. Such a face closes without a search.
bool WalkChain(const std::vector<ROOF_FACE_LINE>& lines, std::vector<POINT3D>& polygon)
{
    if (lines.size() < 3 || !SamePoint(lines[1].start, lines[0].start) ||
        !SamePoint(lines[2].start, lines[0].end))
        return false;
    polygon.clear();
    POINT3D current = lines[1].end;
    polygon.push_back(current);
    for (size_t i = 3; i < lines.size(); ++i) {
        if (!SamePoint(lines[i].start, current)) {
            polygon.clear();
            return false;
        }
        current = lines[i].end;
        polygon.push_back(current);
    }
    if (!SamePoint(lines[2].end, current)) {
        polygon.clear();
        return false;
    }
    polygon.push_back(lines[0].end);
    polygon.push_back(lines[0].start);
    return true;
}

}  // namespace

void CRoofEdge::PreparePlane()
{
    const POINT3D& s = workingLine.start;
    const POINT3D& e = workingLine.end;
    double inward = LineAngle(s.x, s.y, e.x, e.y) + 90.0;
    NormalizeAngle(inward);
    const double a = inward * kDegToRad;
    eaveMidpoint.Set((s.x + e.x) / 2.0, (s.y + e.y) / 2.0, 0.0);
    innerPoint.Set(eaveMidpoint.x + kInnerDistance * std::cos(a),
                   eaveMidpoint.y + kInnerDistance * std::sin(a),
                   kInnerDistance * std::tan(slope * kDegToRad));
    plane = PLANE3D{};
    plane.FromPoints({s.x, s.y, 0.0}, {e.x, e.y, 0.0}, innerPoint);
    plane.Normalize();
}

void CRoofEdge::TakeFace(const CRoofSkeleton::FACE& face, int index)
{
    faceLines.clear();
    apexFlag = 0;
    ROOF_FACE_LINE eave = workingLine;
    eave.visible = 1;
    faceLines.push_back(eave);
    std::vector<POINT3D> p = face.points;
    const size_t k = p.size();
    if (k < 3)
        return;
    // The eave's ends exactly, so that the face joins its eave.
    p[0] = workingLine.start;
    p[k - 1] = workingLine.end;
    auto line = [&](const POINT3D& a, const POINT3D& b, int across, bool hip) {
        ROOF_FACE_LINE l;
        l.start = a;
        l.end = b;
        const bool coplanar = across >= 0 && roof && SamePlane(plane, roof->GetEdge(across).plane);
        // Hips are drawn by both faces, the other lines by the face of the lower index.
        l.visible = !coplanar && (hip || across < 0 || across > index) ? 1 : 0;
        return l;
    };
    faceLines.push_back(line(p[0], p[1], face.across[0], true));
    faceLines.push_back(line(p[k - 1], p[k - 2], face.across[k - 2], true));
    for (size_t i = 1; i + 2 < k; ++i)
        faceLines.push_back(line(p[i], p[i + 1], face.across[i], false));
    apexFlag = k == 3 ? 1 : 0;
    startHip = faceLines[1];
    endHip = faceLines[2];
}

namespace {

// The walk's step over one face line: taken when one of its ends is the current point and the
// other is not where the walk came from.
bool TakeOutlineLine(const ROOF_FACE_LINE& line, int i, POINT3D& current, POINT3D& previous, int& index)
{
    if (WalkEqual(line.start, current) && !WalkEqual(line.start, previous)) {
        previous = line.start;
        current = line.end;
        index = i;
        return true;
    }
    if (WalkEqual(line.end, current) && !WalkEqual(line.end, previous)) {
        previous = line.end;
        current = line.start;
        index = i;
        return true;
    }
    return false;
}

// The face lines' ends sorted by x: a step of a long walk looks only at the lines with an end
// near the current point (a long eave's face has thousands of lines), taking the first in
// index order as the plain scan does.
class OUTLINE_ENDS {
public:
    explicit OUTLINE_ENDS(const std::vector<ROOF_FACE_LINE>& lines)
    {
        m_ends.reserve(lines.size() * 2);
        for (size_t i = 0; i < lines.size(); ++i) {
            m_ends.push_back({lines[i].start.x, int(i)});
            m_ends.push_back({lines[i].end.x, int(i)});
        }
        std::sort(m_ends.begin(), m_ends.end(), [](const END& a, const END& b) { return a.x < b.x; });
    }
    bool Next(const std::vector<ROOF_FACE_LINE>& lines, POINT3D& current, POINT3D& previous, int& index)
    {
        // A little wider than the walk's tolerance: the exact test decides.
        const double reach = (std::fabs(current.x) + 1.0) * kWalkTolerance * 1.001;
        const auto from = std::lower_bound(m_ends.begin(), m_ends.end(), current.x - reach,
                                           [](const END& e, double x) { return e.x < x; });
        m_candidates.clear();
        for (auto it = from; it != m_ends.end() && it->x <= current.x + reach; ++it)
            if (it->line != index)
                m_candidates.push_back(it->line);
        std::sort(m_candidates.begin(), m_candidates.end());
        m_candidates.erase(std::unique(m_candidates.begin(), m_candidates.end()), m_candidates.end());
        for (int i : m_candidates)
            if (TakeOutlineLine(lines[size_t(i)], i, current, previous, index))
                return true;
        return false;
    }

private:
    struct END {
        double x;
        int line;
    };
    std::vector<END> m_ends;
    std::vector<int> m_candidates;
};

// Below this many lines the plain scan is quicker than sorting the ends.
constexpr int kIndexedWalkLines = 64;

}  // namespace

bool CRoofEdge::NextOutlineLine(POINT3D& current, POINT3D& previous, int& index) const
{
    for (int i = 0; i < static_cast<int>(faceLines.size()); ++i)
        if (i != index && TakeOutlineLine(faceLines[size_t(i)], i, current, previous, index))
            return true;
    return false;
}

bool CRoofEdge::WalkOutline(std::vector<POINT3D>& polygon) const
{
    polygon.clear();
    const int count = static_cast<int>(faceLines.size());
    if (count < 3)
        return false;
    if (WalkChain(faceLines, polygon))
        return true;
    const POINT3D start = faceLines[0].start;
    POINT3D current = start;
    POINT3D previous = faceLines[0].end;
    int index = 0;
    std::unique_ptr<OUTLINE_ENDS> ends;
    if (count > kIndexedWalkLines)
        ends = std::make_unique<OUTLINE_ENDS>(faceLines);
    for (int step = 0; step < 2 * count; ++step) {
        const bool stepped = ends ? ends->Next(faceLines, current, previous, index)
                                  : NextOutlineLine(current, previous, index);
        if (!stepped)
            break;
        polygon.push_back(current);
        if (WalkEqual(current, start))
            return true;
    }
    polygon.clear();
    return false;
}
