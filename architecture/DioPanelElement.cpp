/*
 * Builds a panel from its unit outline: Apply checks the data, makes one matrix with
 * BuildTransform, brings the outline to its design width and height and passes both to AddSurface
 * and AddFrame. These work in panel coordinates, with y across the thickness, and use the same
 * matrix, which keeps the surface and its frame together. The outline and edgeFlags run in
 * parallel and are indexed together without further tests, so their sizes must be equal; Apply
 * returns early and ReadOwn fails when they are not.
 */
#include "architecture/DioPanelElement.h"

#include "architecture/DioPassiveElements.h"
#include "architecture/DioSweepElement.h"
#include "architecture/DoorWindowType.h"
#include "geometry/Polygons.h"
#include "model/ZelFile.h"

#include <algorithm>
#include <cmath>

CDioPanelElement::CDioPanelElement(CDoorWindowType* owner)
    : CDioElement(KIND_PANEL, owner), openingAngle(owner), offsetX(owner), offsetY(owner),
      offsetZ(owner), thickness(owner)
{
}

void CDioPanelElement::BuildTransform(CMatrix4& matrix, bool withBase) const
{
    matrix.SetIdentity();
    const CDoorWindowType* type = m_owner;
    const double sx = type ? type->GetScaleX() : 1.0;
    const double sy = type ? type->GetScaleY() : 1.0;
    const double sz = type ? type->GetScaleZ() : 1.0;
    if (withBase && !m_points.empty())
        matrix.Translate(m_points[0].x, m_points[0].y, m_points[0].z);
    matrix.Scale(sx, scaleThickness ? sy : 1.0, sz);
    const double angle = openingAngle.Evaluate();
    if (std::fabs(angle) > 1e-7) {
        // The rotation follows the scaling, so the hinge has to be brought to the placed size by
        // hand: a hinge at x 0.8 with a width ratio of 1.5 turns the panel about x 1.2. A closed
        // panel skips this and its hinge plays no part.
        SEGMENT3D axis = hinge;
        axis.start.x *= sx;
        axis.start.z *= sz;
        axis.end.x *= sx;
        axis.end.z *= sz;
        matrix.RotateAxisDegrees(angle, axis);
    }
    matrix.Translate(offsetX.Evaluate(), offsetY.Evaluate(), offsetZ.Evaluate());
}

void CDioPanelElement::Apply()
{
    if (!m_owner || profile.points.empty() || m_points.size() < 2 || outline.size() < 2 ||
        edgeFlags.size() != outline.size())
        return;
    // Without a framed edge nothing is made, not even the surface, because AddSurface keeps only
    // corners that touch a flagged edge.
    if (std::none_of(edgeFlags.begin(), edgeFlags.end(), [](uint8_t f) { return f != 0; }))
        return;
    CDoorWindowType& type = *m_owner;
    type.AddGroupSeparator();
    CMatrix4 matrix;
    // The outline is measured from base point 0, so the base has to be part of this matrix.
    BuildTransform(matrix, true);

    // The outline in panel units: along the width between the base points, up their height.
    const POINT3D& p0 = m_points[0];
    const POINT3D& p1 = m_points[1];
    const double width = std::hypot(p1.x - p0.x, p1.y - p0.y);
    const double height = p1.z - p0.z;
    // Base points (0, 0, 0) and (0.8, 0, 2) turn the unit point (0.5, 1) into (0.4, 2). The size
    // ratios are left to the matrix; applying them here too would scale twice.
    std::vector<POINT2D> scaled(outline.size());
    for (size_t i = 0; i < outline.size(); ++i)
        scaled[i] = {width * outline[i].x, height * outline[i].y};

    if (surfaceMode != SURFACE_NONE)
        AddSurface(scaled, matrix);
    type.AddGroupSeparator();
    // The group number goes up between surface and frame, and does so for a frame-only panel too.
    type.Generation().groupNumber += 1;
    AddFrame(scaled, matrix);
}

void CDioPanelElement::AddSurface(const std::vector<POINT2D>& scaled, const CMatrix4& matrix)
{
    CDoorWindowType& type = *m_owner;
    const size_t n = scaled.size();
    // The surface ends where the frame profile ends on the inner side of each framed edge.
    BOX2D box;
    profile.GetExtents(box);
    const bool clockwise = IsPolygonClockwise(scaled.data(), int(n)) != 0;
    // For a profile reaching from -0.01 to 0.05 across the edge, a counter-clockwise outline with
    // base points from left to right takes -0.05, and the other cases take -0.01.
    const double inset = (!clockwise && m_points[0].x <= m_points[1].x) ? -box.ymax : box.ymin;
    std::vector<SEGMENT2D> edges(n);
    for (size_t i = 0; i < n; ++i) {
        edges[i].start = scaled[i];
        edges[i].end = scaled[(i + 1) % n];
    }
    OffsetFlaggedEdges(edges.data(), int(n), inset, edgeFlags.data());

    const double t = thickness.Evaluate();
    CVertexGroup front, back;
    for (size_t i = 0; i < n; ++i) {
        // Corner i joins edges i - 1 and i and is dropped when neither is framed. With flags 1, 0,
        // 0, 1 the corners 0, 1 and 3 stay and corner 2 goes, so the surface can have fewer points
        // than the outline.
        if (!edgeFlags[i] && !edgeFlags[(i + n - 1) % n])
            continue;
        const POINT2D& p = edges[i].start;
        // The panel is centred on y = 0: a thickness of 0.04 puts the two faces at -0.02 and 0.02.
        front.points.push_back({p.x, -t / 2, p.y});
        back.points.push_back({p.x, t / 2, p.y});
    }
    front.visible.assign(front.points.size(), 1);
    back.visible.assign(back.points.size(), 1);
    front.Transform(&matrix);
    back.Transform(&matrix);
    front.ComputeNormal();
    back.ComputeNormal();
    front.materialFlag = back.materialFlag = surfaceMode == SURFACE_MATERIAL ? 1 : 0;

    CVertexGroup side;
    side.AddPoints(4);
    for (size_t s = 0; s < m_subElements.size(); ++s) {
        const CDioElement* element = GetSubElement(int(s));
        // The kind test is what makes the cast below valid; other sub-elements are passed over.
        if (!element || element->GetKind() != KIND_HOLE)
            continue;
        const auto* hole = static_cast<const CDioHoleElement*>(element);
        const auto& hp = hole->GetPoints();
        for (size_t j = 0; j < hp.size(); ++j) {
            const POINT3D& a = hp[j];
            const POINT3D& b = hp[(j + 1) % hp.size()];
            // Each hole edge gets a wall through the thickness. The walls stand on the hole's base
            // points, while the openings in the two faces use its slightly smaller holePolygon.
            side.points = {{a.x, -t / 2, a.z}, {a.x, t / 2, a.z}, {b.x, t / 2, b.z}, {b.x, -t / 2, b.z}};
            side.Transform(&matrix);
            side.ComputeNormal();
            type.AddFaceGroup(side);
        }
        for (CVertexGroup* surface : {&front, &back}) {
            auto child = std::make_unique<CVertexGroup>();
            const double y = surface == &front ? -t / 2 : t / 2;
            for (const POINT2D& p : hole->holePolygon)
                child->points.push_back({p.x, y, p.y});
            child->visible.assign(child->points.size(), 1);
            // The faces were transformed before their holes are attached, so each hole has to be
            // moved here itself.
            child->Transform(&matrix);
            surface->AddChild(std::move(child));
        }
    }
    // The faces are handed over only now, when their holes are complete.
    type.AddFaceGroup(front);
    type.AddFaceGroup(back);

    const size_t m = front.points.size();
    side.materialFlag = surfaceMode == SURFACE_MATERIAL ? 1 : 0;
    for (size_t i = 0; i < m; ++i) {
        const size_t j = (i + 1) % m;
        // These corners come from the transformed faces, so the rim must not be transformed again.
        side.points = {front.points[i], front.points[j], back.points[j], back.points[i]};
        side.ComputeNormal();
        type.AddFaceGroup(side);
    }
}

void CDioPanelElement::AddFrame(const std::vector<POINT2D>& scaled, const CMatrix4& matrix)
{
    CDoorWindowType& type = *m_owner;
    const size_t n = scaled.size();
    std::vector<SEGMENT3D> edges(n);
    std::vector<uint8_t> mitre(n);
    for (size_t i = 0; i < n; ++i) {
        const POINT2D& a = scaled[i];
        const POINT2D& b = scaled[(i + 1) % n];
        edges[i].start = {a.x, 0.0, a.y};
        edges[i].end = {b.x, 0.0, b.y};
        // Entry i stands for the corner at the end of edge i, mitred only where the frame
        // continues: flags 1, 1, 0, 1 give 1, 0, 0, 1.
        mitre[i] = edgeFlags[i] && edgeFlags[(i + 1) % n];
    }
    // The sweep gets unframed edges as well, so that lines[i] still belongs to outline edge i;
    // they are skipped below. A profile of 6 points makes 6 faces on each framed edge.
    const auto lines = SweepProfileLines(edges, profile.points, mitre);
    const size_t m = profile.points.size();
    CVertexGroup face;
    face.AddPoints(4);
    for (size_t i = 0; i < n; ++i) {
        if (!edgeFlags[i])
            continue;
        for (size_t j = 0; j < m; ++j) {
            const SEGMENT3D& a = lines[i][j];
            const SEGMENT3D& b = lines[i][(j + 1) % m];
            face.points = {a.start, a.end, b.end, b.start};
            face.Transform(&matrix);
            face.ComputeNormal();
            type.AddFaceGroup(face);
        }
    }
}

std::unique_ptr<CDioElement> CDioPanelElement::Clone(CDoorWindowType* owner) const
{
    auto copy = std::make_unique<CDioPanelElement>(owner);
    CopyBaseTo(*copy);
    copy->surfaceMode = surfaceMode;
    // The values are made with an owner, so they are cloned for the copy's type instead of being
    // assigned like the plain fields.
    copy->openingAngle = *openingAngle.Clone(owner);
    copy->offsetX = *offsetX.Clone(owner);
    copy->offsetY = *offsetY.Clone(owner);
    copy->offsetZ = *offsetZ.Clone(owner);
    copy->thickness = *thickness.Clone(owner);
    copy->reserved = reserved;
    copy->profile = *profile.Clone();
    copy->hinge = hinge;
    copy->outline = outline;
    copy->edgeFlags = edgeFlags;
    copy->scaleThickness = scaleThickness;
    return copy;
}

bool CDioPanelElement::ReadOwn(ZEL_FILE& file)
{
    CDoorWindowType* type = m_owner;
    if (!file.ReadInt(surfaceMode) || !openingAngle.Read(file, type) || !offsetX.Read(file, type) ||
        !offsetY.Read(file, type) || !offsetZ.Read(file, type) || !thickness.Read(file, type) ||
        !file.ReadByte(reserved) || !profile.Read(file) || !file.ReadRecord48(hinge) ||
        !file.ReadPoint2DArray(outline) || !file.ReadByteArray(edgeFlags) || !file.ReadByte(scaleThickness))
        return false;
    if (edgeFlags.size() != outline.size()) {
        file.SetDamaged();
        return false;
    }
    return true;
}

void CDioPanelElement::WriteOwn(ZEL_FILE& file) const
{
    file.WriteInt(surfaceMode);
    openingAngle.Write(file);
    offsetX.Write(file);
    offsetY.Write(file);
    offsetZ.Write(file);
    thickness.Write(file);
    file.WriteByte(reserved);
    profile.Write(file);
    file.WriteRecord48(hinge);
    file.WritePoint2DArray(outline);
    // One flag per outline point, whatever the flag array holds.
    file.WriteInt(static_cast<int32_t>(outline.size()));
    // Missing flags are written as 0 and surplus ones dropped, so the counts agree as ReadOwn
    // demands: 4 points with 3 flags write a fourth flag of 0.
    for (size_t i = 0; i < outline.size(); ++i)
        file.WriteByte(i < edgeFlags.size() ? edgeFlags[i] : uint8_t(0));
    file.WriteByte(scaleThickness);
}
