/*
 * Keeps a tree of polygon groups: reads and writes it as nested records, grows it, derives
 * normals, copies it and frees it. Each group owns its children, so a read that fails at any level
 * drops everything built so far and returns null to the caller. Points and visibility bytes belong
 * together by index, and the reader refuses a record where their counts differ. The normal is
 * stored separately and does not follow the points, so ComputeNormal has to run again after they
 * change.
 */
#include "architecture/VertexGroup.h"

#include "model/ZelFile.h"

std::unique_ptr<CVertexGroup> CVertexGroup::Read(ZEL_FILE& file)
{
    return ReadLevel(file, 1);
}

std::unique_ptr<CVertexGroup> CVertexGroup::ReadLevel(ZEL_FILE& file, int depth)
{
    // Tested before anything is read, so a damaged file cannot drive the recursion further: the
    // root is level 1, and a record at level 33 is refused.
    if (depth > kMaxDepth) {
        file.SetDamaged();
        return nullptr;
    }
    auto group = std::make_unique<CVertexGroup>();
    double n[3];
    int32_t childCount = 0;
    if (!file.ReadPoint3DArray(group->points) || !file.ReadByteArray(group->visible))
        return nullptr;
    if (group->visible.size() != group->points.size()) {
        file.SetDamaged();
        return nullptr;
    }
    if (!file.ReadDouble(n[0]) || !file.ReadDouble(n[1]) || !file.ReadDouble(n[2]) ||
        !file.ReadInt(group->colour) || !file.ReadInt(childCount))
        return nullptr;
    group->normal = {n[0], n[1], n[2]};
    // A child record takes at least 40 bytes.
    if (childCount < 0 || size_t(childCount) > file.BytesLeft() / 40) {
        file.SetDamaged();
        return nullptr;
    }
    // The count has passed the size test above, so a damaged one cannot ask for a huge block: with
    // 100 bytes left, 100 / 40 allows 2 children and 3 are refused.
    group->children.reserve(size_t(childCount));
    for (int32_t i = 0; i < childCount; ++i) {
        auto child = ReadLevel(file, depth + 1);
        if (!child)
            return nullptr;
        group->children.push_back(std::move(child));
    }
    return group;
}

void CVertexGroup::Write(ZEL_FILE& file) const
{
    file.WritePoint3DArray(points);
    // The visibility bytes are counted by the points, whatever their own array holds.
    file.WriteInt(static_cast<int32_t>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        file.WriteByte(i < visible.size() ? visible[i] : uint8_t(1));
    file.WriteDouble(normal.x);
    file.WriteDouble(normal.y);
    file.WriteDouble(normal.z);
    file.WriteInt(colour);
    file.WriteInt(static_cast<int32_t>(children.size()));
    for (const auto& child : children)
        child->Write(file);
}

void CVertexGroup::AddPoints(int n)
{
    if (n <= 0)
        return;
    points.resize(points.size() + size_t(n), POINT3D{0.0, 0.0, 0.0});
    // Sized from the points, not by adding n, so both arrays end equal even if they differed
    // before: 4 points with 3 bytes, plus 2, give 6 and 6.
    visible.resize(points.size(), 1);
}

void CVertexGroup::AddChild(std::unique_ptr<CVertexGroup> group)
{
    // Write, Clone and FreeTree call through each child without a test, so a null must not get in.
    if (group)
        children.push_back(std::move(group));
}

void CVertexGroup::ComputeNormal()
{
    const int n = GetPointCount();
    if (n < 3)
        return;
    // Points 0 and 1 with the first later point that spans a plane with them: a point on
    // their line (or on one of them) gives no plane and is passed over.
    PLANE3D plane;
    bool found = false;
    for (int i = 2; i < n && !found; ++i)
        found = plane.FromPoints(points[0], points[1], points[size_t(i)]) == 0;
    if (!found)
        return;
    // Tiny normals are scaled up before normalising, as their sum shows.
    if (plane.a + plane.b + plane.c < 0.001) {
        plane.a *= 10000.0;
        plane.b *= 10000.0;
        plane.c *= 10000.0;
        plane.d *= 10000.0;
    }
    plane.Normalize();
    normal = {plane.a, plane.b, plane.c};
}

void CVertexGroup::Transform(const CMatrix4* matrix)
{
    if (!matrix)
        return;
    for (POINT3D& p : points)
        matrix->TransformPointInPlace(p);
}

std::unique_ptr<CVertexGroup> CVertexGroup::Clone() const
{
    // Copying is deleted for this class, so a new field must be added here by hand or clones will
    // carry its default.
    auto copy = std::make_unique<CVertexGroup>();
    copy->texture = texture;
    copy->points = points;
    copy->visible = visible;
    copy->normal = normal;
    copy->colour = colour;
    copy->groupNumber = groupNumber;
    copy->planLines = planLines;
    copy->show3D = show3D;
    copy->materialFlag = materialFlag;
    copy->sectionFlag = sectionFlag;
    copy->children.reserve(children.size());
    for (const auto& child : children)
        copy->children.push_back(child->Clone());
    return copy;
}

void CVertexGroup::FreeTree()
{
    // Swapping with an empty temporary gives the memory back, which clear() would not do.
    std::vector<uint8_t>().swap(visible);
    std::vector<POINT3D>().swap(points);
    for (auto& child : children)
        child->FreeTree();
    std::vector<std::unique_ptr<CVertexGroup>>().swap(children);
}
