/*
 * Sweeps a profile along a path and adds the resulting faces to a door/window type. Apply picks
 * the transform and scales, SweepProfileFaces turns the path into edges and decides which corners
 * are mitred, and SweepProfileLines lays the profile points along each edge and joins neighbours.
 * The quads between adjacent profile lines, and the caps of an open path, are then transformed,
 * scaled and handed to the type.
 */
#include "architecture/DioSweepElement.h"

#include "architecture/DoorWindowType.h"
#include "architecture/VertexGroup.h"
#include "geometry/Intersections.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "model/ZelFile.h"

#include <cmath>

namespace {

// The 2D line's y holds the path's z, so a crossing's y has to go back into z.
LINE2D LineInXZ(const SEGMENT3D& s)
{
    LINE2D line;
    line.FromPoints(POINT2D{s.start.x, s.start.z}, POINT2D{s.end.x, s.end.z});
    line.Normalize();
    return line;
}

} // namespace

std::vector<std::vector<SEGMENT3D>> SweepProfileLines(const std::vector<SEGMENT3D>& edges,
                                                      const std::vector<POINT2D>& profile,
                                                      const std::vector<uint8_t>& mitre)
{
    const size_t n = edges.size();
    std::vector<std::vector<SEGMENT3D>> lines(n, std::vector<SEGMENT3D>(profile.size()));
    for (size_t k = 0; k < n; ++k) {
        const SEGMENT3D& e = edges[k];
        const double dx = e.end.x - e.start.x, dz = e.end.z - e.start.z;
        const double length = std::sqrt(dx * dx + dz * dz);
        CMatrix4 frame;
        // The frame turns first and moves second. Only the start's y enters it, so each edge is
        // swept level at the height of its start.
        frame.RotateYDegrees(-LineAngle(e.start.x, e.start.z, e.end.x, e.end.z));
        frame.Translate(e.start.x, e.start.y, e.start.z);
        for (size_t j = 0; j < profile.size(); ++j) {
            frame.TransformPoint(POINT3D{0.0, profile[j].x, profile[j].y}, lines[k][j].start);
            frame.TransformPoint(POINT3D{length, profile[j].x, profile[j].y}, lines[k][j].end);
        }
    }
    // Neighbouring edges meet on the crossing of each pair of profile lines in the x, z plane.
    for (size_t k = 0; k < n && n > 1; ++k) {
        if (k >= mitre.size() || !mitre[k])
            continue;
        const size_t next = (k + 1) % n;
        for (size_t j = 0; j < profile.size(); ++j) {
            SEGMENT3D& a = lines[k][j];
            SEGMENT3D& b = lines[next][j];
            POINT2D meet;
            // Edges (0, 0)-(4, 0) and (4, 0)-(4, 3) in x, z with a profile point at b = 0.1 give
            // the lines z = 0.1 and x = 3.9, which meet at (3.9, 0.1). Without a crossing both
            // ends stay as they are.
            if (IntersectLines(LineInXZ(a), LineInXZ(b), meet)) {
                a.end.x = b.start.x = meet.x;
                a.end.z = b.start.z = meet.y;
            }
        }
    }
    return lines;
}

void SweepProfileFaces(CDoorWindowType& type, const POINT3D* path, int count,
                       const NAMED_POINTS_REC& profile, const CMatrix4* transform, double scaleX,
                       double scaleY, double scaleZ)
{
    const size_t m = profile.points.size();
    if (count < 2 || m == 0)
        return;
    const bool closed = PointsEqual3D(path[0], path[count - 1]);
    std::vector<SEGMENT3D> edges(size_t(count - 1));
    for (int k = 0; k + 1 < count; ++k) {
        edges[size_t(k)].start = path[k];
        edges[size_t(k)].end = path[k + 1];
    }
    std::vector<uint8_t> mitre(edges.size(), 1);
    // The last edge of an open path would otherwise be mitred with the first.
    if (!closed)
        mitre.back() = 0;
    const auto lines = SweepProfileLines(edges, profile.points, mitre);

    auto finish = [&](CVertexGroup& face) {
        // Works in place, so the caller must refill the points before each call. The normal comes
        // from the transformed but still unscaled points.
        face.Transform(transform);
        face.ComputeNormal();
        for (POINT3D& p : face.points) {
            p.x *= scaleX;
            p.y *= scaleY;
            p.z *= scaleZ;
        }
        type.AddFaceGroup(face);
    };
    CVertexGroup face;
    face.AddPoints(4);
    for (const auto& segmentLines : lines) {
        for (size_t j = 0; j < m; ++j) {
            const SEGMENT3D& a = segmentLines[j];
            // The last profile point pairs with the first: four points along three edges give
            // twelve quads.
            const SEGMENT3D& b = segmentLines[(j + 1) % m];
            face.points = {a.start, a.end, b.end, b.start};
            face.normal = {1.0, 0.0, 0.0};
            finish(face);
        }
    }
    if (!closed) {
        CVertexGroup cap;
        cap.AddPoints(int(m));
        for (size_t j = 0; j < m; ++j)
            cap.points[j] = lines.front()[j].start;
        finish(cap);
        cap.normal = {1.0, 0.0, 0.0};
        for (size_t j = 0; j < m; ++j)
            cap.points[j] = lines.back()[j].end;
        finish(cap);
    }
}

void CDioSweepElement::Apply()
{
    if (!m_owner)
        return;
    CDoorWindowType& type = *m_owner;
    if (!m_references.empty()) {
        CMatrix4 matrix;
        // Without a panel transform nothing is added, not even the separator.
        if (!GetFollowedPanelTransform(matrix))
            return;
        type.AddGroupSeparator();
        SweepProfileFaces(type, m_points.data(), GetPointCount(), profile, &matrix, 1.0, 1.0, 1.0);
        return;
    }
    type.AddGroupSeparator();
    SweepProfileFaces(type, m_points.data(), GetPointCount(), profile, nullptr, type.GetScaleX(),
                      type.GetScaleY(), type.GetScaleZ());
}

std::unique_ptr<CDioElement> CDioSweepElement::Clone(CDoorWindowType* owner) const
{
    auto copy = std::make_unique<CDioSweepElement>(owner);
    CopyBaseTo(*copy);
    copy->profile = *profile.Clone();
    return copy;
}

bool CDioSweepElement::ReadOwn(ZEL_FILE& file)
{
    return profile.Read(file);
}

void CDioSweepElement::WriteOwn(ZEL_FILE& file) const
{
    profile.Write(file);
}
