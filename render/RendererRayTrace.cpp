// CRenderer's ray tracer: the preparation passes that turn the scene into eye coordinates
// with planes, projections and boxes, the index that proposes polygons to a ray, the primary
// ray and the pixel loop on every core.

#include "render/Renderer.h"

#include "geometry/Matrix4.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Polygons.h"
#include "geometry/Tolerance.h"
#include "render/RayContext.h"
#include "render/RayGeometry.h"
#include "render/RayTraceSink.h"
#include "render/RayTraceWork.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// Process-wide hook read by EnsurePictureWindow. While it is null a renderer gets no sink, and
// RayTrace then runs without showing rows or polling for a stop.
RayTraceWindowMaker g_windowMaker = nullptr;

constexpr double kNoHit = RAY_PRIMARY_HIT::kNoHit;

// Slack that grows with the size of the value and has a floor near zero: 1e-7 at 0, 1e-4 at 999.
double Tol7(double value) { return (std::fabs(value) + 1.0) * 1e-7; }

// A bound moves only when the value passes it by more than the slack, so a finished box may fall
// short of its outermost point by that much. The two tests are independent because the first value
// put into an inverted box has to set both bounds.
void GrowTolerant(double value, double& low, double& high)
{
    if (value > high + Tol7(high))
        high = value;
    if (value < low - Tol7(low))
        low = value;
}

void GrowBox(BOX3D& box, const POINT3D& p)
{
    GrowTolerant(p.x, box.xmin, box.xmax);
    GrowTolerant(p.y, box.ymin, box.ymax);
    GrowTolerant(p.z, box.zmin, box.zmax);
}

void Subtract(POINT3D& p, const POINT3D& eye)
{
    p.x -= eye.x;
    p.y -= eye.y;
    p.z -= eye.z;
}

double Dot(const POINT3D& a, const POINT3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Near ties are settled by slack, not by exact comparison. A normal with three equal parts gives
// 0, since neither b nor c clearly exceeds a. For (0, 0.7, 0.7) the first test picks 1, then c
// also exceeds a and is not clearly below b, so the answer becomes 2.
int DominantAxis(const PLANE3D& plane)
{
    const double a = std::fabs(plane.a), b = std::fabs(plane.b), c = std::fabs(plane.c);
    int axis = 0;
    if (b > a + Tol7(a))
        axis = c > b + Tol7(b) ? 2 : 1;
    if (c > a + Tol7(a))
        axis = c + Tol7(c) < b ? 1 : 2;
    return axis;
}

// The order is low x, high x, low y, high y, which HitsPolygon and HitBox rely on. The box starts
// inverted, so an empty point list leaves one that turns down any ordinary point.
void ProjectedBox(const std::vector<POINT2D>& points, double* box)
{
    box[0] = box[2] = 1.7e200;
    box[1] = box[3] = -1.7e200;
    for (const POINT2D& p : points) {
        GrowTolerant(p.x, box[0], box[1]);
        GrowTolerant(p.y, box[2], box[3]);
    }
}

// Where on the polygon a hit can lie: its projected box, and along the dropped axis the
// plane over that box; padded, so that the index never misses what the exact tests accept.
BOX3D HitBox(const RENDER_POLYGON& polygon, const RAY_POLYGON_WORK& work)
{
    const double* box = work.box;
    const PLANE3D& n = polygon.plane;
    const int axis = polygon.dominantAxis;
    double low = 1e300, high = -1e300;
    for (const double u : {box[0], box[1]})
        for (const double v : {box[2], box[3]}) {
            // Solves the plane equation for the dropped coordinate at a corner of the projected
            // box. The plane is linear, so its extremes over the box lie at the four corners. The
            // divisor is the normal's dominant part, which is well away from zero for a normalized
            // plane; polygons with id -1 must not get here.
            double w = 0.0;
            if (axis == 0)
                w = -(n.b * u + n.c * v + n.d) / n.a;
            else if (axis == 1)
                w = -(n.a * u + n.c * v + n.d) / n.b;
            else
                w = -(n.a * u + n.b * v + n.d) / n.c;
            low = std::min(low, w);
            high = std::max(high, w);
        }
    const double scale = std::max({std::fabs(box[0]), std::fabs(box[1]), std::fabs(box[2]), std::fabs(box[3]),
                                   std::fabs(low), std::fabs(high)});
    // Ten times the factor used in Tol7, so the padding also covers what GrowTolerant may have
    // left outside the projected box. At coordinates around 999 the box grows by 0.001 on each
    // side.
    const double pad = (scale + 1.0) * 1e-6;
    const double u0 = box[0] - pad, u1 = box[1] + pad;
    const double v0 = box[2] - pad, v1 = box[3] + pad;
    low -= pad;
    high += pad;
    // Puts the dropped coordinate back in its place: the projected pair is (y, z) for axis 0, (x,
    // z) for axis 1 and (x, y) for axis 2.
    if (axis == 0)
        return {low, u0, v0, high, u1, v1};
    if (axis == 1)
        return {u0, low, v0, u1, high, v1};
    return {u0, v0, low, u1, v1, high};
}

} // namespace

// Hands back the maker that was installed before, so a caller can put it back later. A renderer
// that has already asked for its window keeps the sink it got.
RayTraceWindowMaker SetRayTraceWindowMaker(RayTraceWindowMaker maker)
{
    const RayTraceWindowMaker previous = g_windowMaker;
    g_windowMaker = maker;
    return previous;
}

// The table is flat, one run of lightCount values per polygon: with 2 lights, polygon 3 and light
// 1 are at 3 * 2 + 1 = 7. ComputePlanes fills it and leaves 0.0 for polygons with id -1.
double CRayTraceWork::LightSide(const RENDER_POLYGON& polygon, size_t light) const
{
    return lightSides[size_t(polygon.traceIndex) * lightCount + light];
}

// Gathers what the exact test reads into one record. The plane and box are copied, but the outline
// and the polygon are borrowed: the item holds good only while the work's outline vector is not
// resized and the scene polygon lives. Items are therefore made after projection is finished.
RAY_ITEM CRayTraceWork::Item(const RENDER_POLYGON& polygon, int32_t group, int32_t entry) const
{
    RAY_ITEM item;
    item.plane = polygon.plane;
    const RAY_POLYGON_WORK& work = polygons[size_t(polygon.traceIndex)];
    std::copy(std::begin(work.box), std::end(work.box), std::begin(item.box));
    const std::vector<POINT2D>& outline = work.outline;
    item.outline = outline.data();
    item.outlineCount = int32_t(outline.size());
    item.id = polygon.id;
    item.group = group;
    item.entry = entry;
    item.dominantAxis = polygon.dominantAxis;
    item.verticalQuad = polygon.verticalQuad;
    item.hasHoles = polygon.holes.empty() ? 0 : 1;
    item.seeThrough = polygon.seeThrough;
    item.polygon = &polygon;
    return item;
}

// ---- preparation ----

void CRenderer::EnsureWork()
{
    // Each preparation pass calls this first, so the tables exist whichever pass runs first, and
    // later calls change nothing. The tables hold plain pointers into m_stories, so the scene's
    // groups and polygons must outlive them.
    if (m_work)
        return;
    m_work = std::make_unique<CRayTraceWork>();
    for (size_t s = 0; s < m_stories.size(); ++s) {
        m_work->storyBoxes.push_back(m_stories[s]->box);
        for (const auto& group : m_stories[s]->groups) {
            RAY_GROUP_WORK groupWork;
            groupWork.group = group.get();
            groupWork.story = int32_t(s);
            for (const auto& polygon : group->polygons) {
                // The polygon's position in the work table, numbered through all stories and
                // groups. Every lookup from a scene polygon to its box, outline, normal or light
                // sides goes through this number, so the table must not be reordered afterwards.
                polygon->traceIndex = int32_t(m_work->polygons.size());
                RAY_POLYGON_WORK polygonWork;
                polygonWork.polygon = polygon.get();
                polygonWork.group = int32_t(m_work->groups.size());
                m_work->polygons.push_back(std::move(polygonWork));
                // The shadow list starts with all polygons of the group; RemoveBackFaces cuts it
                // down to the visible ones when m_approxShadows is set.
                groupWork.shadowList.push_back(polygon.get());
            }
            m_work->groups.push_back(std::move(groupWork));
        }
    }
}

void CRenderer::PrepareRayTrace()
{
    if (m_prepared)
        return;
    // The guard matters because TranslateToEye changes the scene in place: a second run would
    // subtract the eye twice. The order below is fixed by what each pass reads. Planes need eye
    // coordinates, projections need the dominant axis found from the planes, back-face removal
    // needs outlines, boxes and normals, and the index comes last because it leaves out polygons
    // that earlier passes marked with id -1.
    m_prepared = true;
    TranslateToEye();
    ComputeBoxes();
    ComputePlanes();
    ProjectPolygons();
    ProjectHoles();
    ComputeProjectedBoxes();
    OrientNormals();
    RemoveBackFaces();
    RemoveDuplicateFaces();
    ComputeTextureAxes();
    BuildRayIndex();
}

// Moves the scene so that the eye is the origin. Primary rays then need no start point, and the
// sign of a dot product with a vertex tells which way a normal faces.
void CRenderer::TranslateToEye()
{
    EnsureWork();
    for (RAY_POLYGON_WORK& work : m_work->polygons) {
        RENDER_POLYGON& polygon = *work.polygon;
        for (POINT3D& v : polygon.vertices)
            Subtract(v, m_eye);
        for (auto& hole : polygon.holes)
            for (POINT3D& p : hole->points)
                Subtract(p, m_eye);
        if (polygon.texture)
            Subtract(polygon.EditTextureAxes().origin, m_eye);
    }
    // The lights move with the scene, or the sides that ComputePlanes works out would mix two
    // coordinate systems.
    for (auto& light : m_lights)
        Subtract(light->position, m_eye);
}

// Widens the scene, story and group boxes over the translated vertices. Nothing is reset here, so
// whatever a box held before stays inside it. Polygons are counted whatever their id, since planes
// have not been checked yet.
void CRenderer::ComputeBoxes()
{
    EnsureWork();
    for (RAY_GROUP_WORK& groupWork : m_work->groups) {
        RENDER_GROUP& group = *groupWork.group;
        BOX3D& story = m_stories[size_t(groupWork.story)]->box;
        for (const auto& polygon : group.polygons)
            for (const POINT3D& v : polygon->vertices) {
                GrowBox(m_sceneBox, v);
                GrowBox(story, v);
                GrowBox(group.box, v);
            }
    }
    // EnsureWork copied the story boxes before they were grown; GroupFacesLine reads these copies,
    // so they are brought up to date.
    for (size_t s = 0; s < m_stories.size(); ++s)
        m_work->storyBoxes[s] = m_stories[s]->box;
}

void CRenderer::ComputePlanes()
{
    EnsureWork();
    m_work->lightCount = m_lights.size();
    m_work->lightSides.assign(m_work->polygons.size() * m_lights.size(), 0.0);
    for (RAY_POLYGON_WORK& work : m_work->polygons) {
        RENDER_POLYGON& polygon = *work.polygon;
        const auto& v = polygon.vertices;
        bool found = false;
        // Vertices 0 and 1 stay fixed while the third is tried until FromPoints reports 0, which
        // steps over vertices in line with the first two. With fewer than three vertices the loop
        // does not run and the polygon is dropped.
        for (size_t i = 2; i < v.size() && !found; ++i)
            found = polygon.plane.FromPoints(v[0], v[1], v[i]) == 0;
        if (!found) {
            // An id of -1 takes the polygon out of the later passes and of the index, while its
            // entry stays in the lists so that the numbering holds.
            polygon.id = -1;
            continue;
        }
        PLANE3D& plane = polygon.plane;
        // The sum is signed, so planes whose normal points to the negative side are scaled as well
        // as very small ones. All four coefficients get the same factor, so it is still the same
        // plane that Normalize then receives.
        if (plane.a + plane.b + plane.c < 0.001) {
            plane.a *= 10000.0;
            plane.b *= 10000.0;
            plane.c *= 10000.0;
            plane.d *= 10000.0;
        }
        plane.Normalize();
        if (polygon.id == -1)
            continue;
        for (size_t l = 0; l < m_lights.size(); ++l) {
            const POINT3D& L = m_lights[l]->position;
            m_work->lightSides[size_t(polygon.traceIndex) * m_lights.size() + l] = LightSideOf(plane, L);
        }
    }
}

// Flattens each outline along its dominant axis, the view in which it keeps the most area, so the
// inside tests can work in 2D. The outline has as many points as the polygon has vertices.
void CRenderer::ProjectPolygons()
{
    EnsureWork();
    for (RAY_POLYGON_WORK& work : m_work->polygons) {
        RENDER_POLYGON& polygon = *work.polygon;
        if (polygon.id == -1)
            continue;
        polygon.dominantAxis = uint8_t(DominantAxis(polygon.plane));
        work.outline.resize(polygon.vertices.size());
        for (size_t i = 0; i < polygon.vertices.size(); ++i)
            work.outline[i] = ProjectWithAxis(polygon.vertices[i], polygon.dominantAxis);
        NormalizePolygon(2, work.outline.data(), int(work.outline.size()));
    }
}

void CRenderer::ProjectHoles()
{
    EnsureWork();
    for (RAY_POLYGON_WORK& work : m_work->polygons) {
        RENDER_POLYGON& polygon = *work.polygon;
        if (polygon.id == -1)
            continue;
        for (auto& hole : polygon.holes) {
            hole->projected.resize(hole->points.size());
            // Holes are flattened along the polygon's axis, not one of their own, because a hit
            // point is projected once and compared with both outline and holes. ProjectPolygons
            // must have set the axis before.
            for (size_t i = 0; i < hole->points.size(); ++i)
                hole->projected[i] = ProjectWithAxis(hole->points[i], polygon.dominantAxis);
            NormalizePolygon(2, hole->projected.data(), int(hole->projected.size()));
        }
    }
}

void CRenderer::ComputeProjectedBoxes()
{
    EnsureWork();
    for (RAY_POLYGON_WORK& work : m_work->polygons) {
        RENDER_POLYGON& polygon = *work.polygon;
        if (polygon.id == -1)
            continue;
        // This box turns hits down cheaply before the outline is walked, and for a polygon with
        // verticalQuad set it is the whole inside test.
        ProjectedBox(work.outline, work.box);
        for (auto& hole : polygon.holes)
            ProjectedBox(hole->projected, hole->box);
    }
}

void CRenderer::OrientNormals()
{
    EnsureWork();
    for (RAY_POLYGON_WORK& work : m_work->polygons) {
        const RENDER_POLYGON& polygon = *work.polygon;
        if (polygon.id == -1)
            continue;
        work.normal = {polygon.plane.a, polygon.plane.b, polygon.plane.c};
        // The eye is the origin, so a positive dot product with a vertex means the normal points
        // away from it. A floor at z = -2 with normal (0, 0, -1) gives 2 and is turned to (0, 0,
        // 1). The polygon's own plane is left as it was.
        if (Dot(polygon.vertices[0], work.normal) > 1e-7)
            work.normal = {-work.normal.x, -work.normal.y, -work.normal.z};
    }
}

// The reference points into the work table and means something only after OrientNormals has run; a
// polygon with id -1 has had no normal set there.
const POINT3D& CRenderer::GetFacingNormal(const RENDER_POLYGON& polygon) const
{
    return m_work->polygons[size_t(polygon.traceIndex)].normal;
}

// Decides whether a face of a closed group shows its outer side to the eye, without trusting the
// vertex order. It takes a point on the face, counts how many other faces a ray crosses on either
// side of it, and takes the side with an even count as outside. Where the answer is unclear the
// face is kept, since a surplus face costs time but a missing one leaves a gap.
bool CRenderer::IsFrontFacing(const RENDER_GROUP& group, RENDER_POLYGON& polygon, const CRayBvh* index,
                              const std::vector<RENDER_POLYGON*>& indexed) const
{
    const auto& v = polygon.vertices;
    bool before = false;
    for (const POINT3D& p : v) {
        // One vertex ahead of the eye is enough. Dividing by the length makes the limit an angle,
        // and the length check passes over a vertex that lies exactly at the eye.
        const double length = std::sqrt(Dot(p, p));
        if (length > 0.0 && Dot(p, m_viewDirection) / length > 1e-7) {
            before = true;
            break;
        }
    }
    if (!before)
        return false;
    const RAY_POLYGON_WORK& work = m_work->polygons[size_t(polygon.traceIndex)];
    bool found = false;
    POINT3D m;
    // The middle between two vertices may fall outside a concave outline or into a hole, so pairs
    // are tried until one lies on the polygon. If none does, there is no point to cast from and
    // the face is kept.
    for (size_t i = 0; i < v.size() && !found; ++i)
        for (size_t j = i + 1; j < v.size() && !found; ++j) {
            m = {(v[i].x + v[j].x) / 2.0, (v[i].y + v[j].y) / 2.0, (v[i].z + v[j].z) / 2.0};
            found = IsInsidePolygon(ProjectWithAxis(m, polygon.dominantAxis), polygon, work.box,
                                    work.outline.data(), int(work.outline.size()));
        }
    if (!found)
        return true;
    const POINT3D& n = work.normal;
    auto crosses = [&](const RENDER_POLYGON& other, const POINT3D& direction) {
        if (&other == &polygon || other.id == -1)
            return false;
        POINT3D point;
        if (!IntersectRayPlane(m, direction, other.plane, point))
            return false;
        const RAY_POLYGON_WORK& otherWork = m_work->polygons[size_t(other.traceIndex)];
        return IsInsidePolygon(ProjectWithAxis(point, other.dominantAxis), other, otherWork.box,
                               otherWork.outline.data(), int(otherWork.outline.size()));
    };
    // The count is even or odd whatever the order: a large group's own index proposes the
    // polygons the ray may cross, the plain loop takes them all.
    auto parity = [&](const POINT3D& direction) {
        // The flag stays 1 for an even number of crossings, outside the body, and becomes 0 for an
        // odd number, inside it. From the top of a cube the ray down meets the bottom, giving 0,
        // and the ray up meets nothing, giving 1, so up is outward.
        int flag = 1;
        if (index) {
            // The limit is not lowered during the walk: parity needs all crossings, not the
            // nearest one.
            double tMax = 1e300;
            std::vector<int32_t> stack;
            index->Traverse(m, direction, tMax, stack, [&](int32_t item) {
                if (crosses(*indexed[size_t(item)], direction))
                    flag ^= 1;
                return true;
            });
            return flag;
        }
        for (const auto& other : group.polygons)
            if (crosses(*other, direction))
                flag ^= 1;
        return flag;
    };
    const POINT3D back{-n.x, -n.y, -n.z};
    POINT3D outward;
    // A proper face has the body on exactly one side. When both rays say inside, or both say
    // outside, the group is not cleanly closed at this point and the face stays visible.
    if (parity(back) == 0) {
        if (parity(n) == 0)
            return true;
        outward = n;
    } else {
        if (parity(n) == 1)
            return true;
        outward = back;
    }
    // The eye lies at -m as seen from the point m, so the product is positive when the outward
    // side looks towards it. A face seen exactly edge-on counts as hidden.
    return -Dot(outward, m) > 1e-7;
}

void CRenderer::RemoveBackFaces()
{
    EnsureWork();
    // Each polygon of a closed group casts two parity rays at every other one: a large group
    // gets an index of its own.
    constexpr size_t kIndexedGroup = 48;
    for (RAY_GROUP_WORK& groupWork : m_work->groups) {
        RENDER_GROUP& group = *groupWork.group;
        group.visible.clear();
        CRayBvh index;
        std::vector<RENDER_POLYGON*> indexed;
        // Reference mode stays with the plain loop over the group, as it does in the other passes
        // that have an indexed form.
        if (group.closed && !m_referenceMode && group.polygons.size() > kIndexedGroup) {
            std::vector<BOX3D> boxes;
            for (const auto& polygon : group.polygons)
                if (polygon->id != -1) {
                    // The two lists grow together because the index hands back positions in boxes,
                    // which are then used in indexed. Polygons without a plane are left out, since
                    // HitBox would have nothing to divide by.
                    indexed.push_back(polygon.get());
                    boxes.push_back(HitBox(*polygon, m_work->polygons[size_t(polygon->traceIndex)]));
                }
            index.Build(boxes);
        }
        const CRayBvh* own = indexed.empty() ? nullptr : &index;
        for (const auto& polygon : group.polygons) {
            // An open group has no inside, so all its polygons are listed, even those with id -1;
            // the loops over visible skip these themselves.
            if (!group.closed)
                group.visible.push_back(polygon.get());
            else if (polygon->id != -1 && IsFrontFacing(group, *polygon, own, indexed))
                group.visible.push_back(polygon.get());
        }
        // A hidden face keeps its id, so without this cut it still goes into the shadow index
        // although no primary ray tests it.
        if (m_approxShadows)
            groupWork.shadowList.assign(group.visible.begin(), group.visible.end());
    }
}

void CRenderer::RemoveDuplicateFaces()
{
    EnsureWork();
    // The groups compared, in scene order, and their polygons in that order.
    std::vector<int32_t> groups;
    for (size_t g = 0; g < m_work->groups.size(); ++g) {
        const size_t count = m_work->groups[g].shadowList.size();
        // Groups with more than 30 listed polygons take no part, neither as the first nor as the
        // second of a pair. With m_approxShadows set the count is of visible faces.
        if (count >= 1 && count <= 30)
            groups.push_back(int32_t(g));
    }
    struct ITEM {
        RENDER_POLYGON* polygon;
        int32_t group;
    };
    std::vector<ITEM> items;
    size_t itemCount = 0;
    for (const int32_t g : groups)
        itemCount += m_work->groups[size_t(g)].shadowList.size();
    items.reserve(itemCount);
    for (const int32_t g : groups)
        for (RENDER_POLYGON* polygon : m_work->groups[size_t(g)].shadowList)
            items.push_back({polygon, g});
    // Vertices are matched in any order, so two faces that share a place but run in opposite
    // directions or start at different corners still count as the same.
    auto same = [](const RENDER_POLYGON& p, const RENDER_POLYGON& q) {
        if (p.vertices.size() != q.vertices.size())
            return false;
        for (const POINT3D& a : p.vertices) {
            bool matched = false;
            for (const POINT3D& b : q.vertices)
                if (IsNearlyEqual(a.x, b.x, 0.0001) && IsNearlyEqual(a.y, b.y, 0.0001) &&
                    IsNearlyEqual(a.z, b.z, 0.0001)) {
                    matched = true;
                    break;
                }
            if (!matched)
                return false;
        }
        return true;
    };
    // Only faces of closed groups are dropped. Where two closed bodies touch, both shared faces
    // go; where a closed body touches an open group, the open group's face remains. A dropped face
    // matches nothing more, so with three coincident closed faces the first pair goes and the
    // third stays. The outcome thus depends on the order of comparison.
    auto compare = [&](const ITEM& p, const ITEM& q) {
        if (p.polygon->id == -1 || q.polygon->id == -1 || !same(*p.polygon, *q.polygon))
            return;
        if (m_work->groups[size_t(p.group)].group->closed)
            p.polygon->id = -1;
        if (m_work->groups[size_t(q.group)].group->closed)
            q.polygon->id = -1;
    };
    if (m_referenceMode) {
        for (const ITEM& p : items)
            for (const ITEM& q : items)
                if (q.group != p.group)
                    compare(p, q);
        return;
    }
    // Faces that are the same share vertex 0 of the first within the tolerance: a grid of
    // cells no smaller than the largest tolerance proposes the polygons to compare, which
    // are then compared in the order of the plain loop. The grid is a hash table sized once
    // from the vertex count, so a lookup costs the same on any scene.
    double largest = 0.0;
    size_t vertexCount = 0;
    for (const ITEM& item : items) {
        vertexCount += item.polygon->vertices.size();
        for (const POINT3D& v : item.polygon->vertices)
            largest = std::max({largest, std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
    }
    if (!std::isfinite(largest))
        largest = 1e300;
    // A little over the largest tolerance: only the cells this far around vertex 0 can hold
    // a vertex that matches it. Cells eight reaches wide make that mostly one or two cells.
    const double reach = (largest + 1.0) * 0.0001 * 1.0005;
    // With a largest coordinate of 999 the reach is 0.10005 and a cell is 0.8004 wide.
    const double cell = reach * 8.0;
    struct CELL {
        int64_t x, y, z;
        int32_t head; // last entry of the cell; entries chain through `entryNext`
    };
    // Floor, not truncation, keeps the cells just below and just above zero apart. The quotient
    // stays under about 1250 in size because the cell grows with the largest coordinate, so it
    // fits the integer easily.
    auto cellOf = [cell](double value) { return int64_t(std::floor(value / cell)); };
    size_t slotCount = 16;
    // The table is at most half full, so a probe reaches an empty slot and ends, and a power of
    // two lets the mask stand in for a division. For 100 vertices it has 256 slots.
    while (slotCount < 2 * vertexCount)
        slotCount *= 2;
    const uint64_t mask = slotCount - 1;
    auto slotOf = [mask](int64_t x, int64_t y, int64_t z) {
        // Cells of a plan lie on regular strides: the key is mixed through every bit.
        uint64_t h = uint64_t(x) * 0x9E3779B97F4A7C15ull ^ uint64_t(y) * 0xC2B2AE3D27D4EB4Full ^
                     uint64_t(z) * 0x165667B19E3779F9ull;
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ull;
        h ^= h >> 33;
        return h & mask;
    };
    // Cells sit in the table itself, so that a lookup reads one line; a slot whose head is
    // -1 is empty.
    std::vector<CELL> cells(slotCount, CELL{0, 0, 0, -1});
    // Two parallel arrays form the chains: the item an entry belongs to, and the entry put into
    // the same cell before it, or -1 at the end.
    std::vector<int32_t> entryItem, entryNext;
    entryItem.reserve(vertexCount);
    entryNext.reserve(vertexCount);
    // The slot of the cell at (x, y, z): the empty slot where it would go if it is missing.
    auto find = [&](int64_t x, int64_t y, int64_t z) {
        // Walks on from the hashed slot and wraps around at the end of the table. The coordinates
        // of an empty slot mean nothing, so the head is checked first.
        for (uint64_t s = slotOf(x, y, z);; s = (s + 1) & mask) {
            const CELL& at = cells[s];
            if (at.head == -1 || (at.x == x && at.y == y && at.z == z))
                return s;
        }
    };
    for (size_t i = 0; i < items.size(); ++i)
        for (const POINT3D& v : items[i].polygon->vertices)
            if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) {
                const int64_t x = cellOf(v.x), y = cellOf(v.y), z = cellOf(v.z);
                CELL& at = cells[find(x, y, z)];
                // Items are entered one after the other, so an earlier entry of this item in the
                // cell can only be at the head. Looking there is enough to avoid listing it twice.
                if (at.head != -1 && entryItem[size_t(at.head)] == int32_t(i))
                    continue;
                at.x = x;
                at.y = y;
                at.z = z;
                entryItem.push_back(int32_t(i));
                entryNext.push_back(at.head);
                at.head = int32_t(entryItem.size() - 1);
            }
    std::vector<int32_t> candidates;
    for (size_t i = 0; i < items.size(); ++i) {
        const RENDER_POLYGON& p = *items[i].polygon;
        // Tested again on every turn because an earlier comparison may have dropped this polygon
        // meanwhile.
        if (p.id == -1 || p.vertices.empty())
            continue;
        const POINT3D& v = p.vertices[0];
        if (!(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)))
            continue;
        candidates.clear();
        // The span is two reaches and a cell eight, so each axis touches one or two cells and at
        // most eight cells are looked up.
        const int64_t x0 = cellOf(v.x - reach), x1 = cellOf(v.x + reach);
        const int64_t y0 = cellOf(v.y - reach), y1 = cellOf(v.y + reach);
        const int64_t z0 = cellOf(v.z - reach), z1 = cellOf(v.z + reach);
        for (int64_t x = x0; x <= x1; ++x)
            for (int64_t y = y0; y <= y1; ++y)
                for (int64_t z = z0; z <= z1; ++z) {
                    for (int32_t e = cells[find(x, y, z)].head; e != -1; e = entryNext[size_t(e)]) {
                        const int32_t j = entryItem[size_t(e)];
                        if (items[size_t(j)].group != items[i].group &&
                            items[size_t(j)].polygon->vertices.size() == p.vertices.size())
                            candidates.push_back(j);
                    }
                }
        // An item can turn up through several vertices in neighbouring cells. Sorting restores
        // scene order, on which the outcome of compare depends, and removing repeats leaves one
        // comparison per item.
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        for (const int32_t j : candidates)
            compare(items[i], items[size_t(j)]);
    }
}

void CRenderer::ComputeTextureAxes()
{
    EnsureWork();
    // Without m_approxShadows the shadow list holds all polygons of the group, otherwise the
    // visible ones, so in both cases whatever a primary ray can hit is covered.
    for (RAY_GROUP_WORK& groupWork : m_work->groups)
        for (RENDER_POLYGON* polygon : groupWork.shadowList) {
            if (polygon->id != -1 && polygon->texture && !polygon->texture->failed)
                polygon->SquareTextureAxes();
        }
}

// Builds three indexes: opaque and see-through polygons for primary rays, and the shadow lists.
// Panes are kept apart because a primary ray must collect all its hits on them, while for the
// opaque ones it can stop behind the nearest.
void CRenderer::BuildRayIndex()
{
    EnsureWork();
    CRayTraceWork& work = *m_work;
    work.primary.clear();
    // Polygons are listed small; their items are made once the leaf order is known.
    struct LISTED {
        const RENDER_POLYGON* polygon;
        int32_t group;
        int32_t entry;
    };
    std::vector<LISTED> opaque, panes, shadow;
    std::vector<BOX3D> opaqueBoxes, paneBoxes, shadowBoxes;
    for (auto* list : {&opaque, &shadow})
        list->reserve(work.polygons.size());
    for (auto* list : {&opaqueBoxes, &shadowBoxes})
        list->reserve(work.polygons.size());
    for (size_t g = 0; g < work.groups.size(); ++g) {
        const RAY_GROUP_WORK& groupWork = work.groups[g];
        for (RENDER_POLYGON* polygon : groupWork.group->visible) {
            if (polygon->id == -1)
                continue;
            // The position in primary is the polygon's place in scene order, counted across opaque
            // polygons and panes together. TraceRayIndexed sorts by it to bring the hits of both
            // indexes back into one order.
            const int32_t entry = int32_t(work.primary.size());
            work.primary.push_back({polygon, int32_t(g)});
            if (polygon->seeThrough) {
                panes.push_back({polygon, int32_t(g), entry});
                paneBoxes.push_back(HitBox(*polygon, work.polygons[size_t(polygon->traceIndex)]));
            } else {
                opaque.push_back({polygon, int32_t(g), entry});
                opaqueBoxes.push_back(HitBox(*polygon, work.polygons[size_t(polygon->traceIndex)]));
            }
        }
        for (RENDER_POLYGON* polygon : groupWork.shadowList) {
            if (polygon->id == -1)
                continue;
            // Shadow polygons have no place in primary, so their entry is just 0 and must not be
            // used to look one up.
            shadow.push_back({polygon, int32_t(g), 0});
            shadowBoxes.push_back(HitBox(*polygon, work.polygons[size_t(polygon->traceIndex)]));
        }
    }
    const auto inLeafOrder = [&work](CRayBvh& index, const std::vector<BOX3D>& boxes,
                                     const std::vector<LISTED>& listed, std::vector<RAY_ITEM>& ordered) {
        index.Build(boxes);
        // Position k of the result holds the listed polygon that is now item k: an order of 2, 0,
        // 1 puts listed[2] first. The items are laid out the same way, so the number passed to a
        // traversal callback indexes them directly and polygons of one leaf lie side by side.
        const std::vector<int32_t> order = index.RenumberInLeafOrder();
        ordered.clear();
        ordered.reserve(order.size());
        for (const int32_t i : order) {
            const LISTED& l = listed[size_t(i)];
            ordered.push_back(work.Item(*l.polygon, l.group, l.entry));
        }
    };
    inLeafOrder(work.opaqueIndex, opaqueBoxes, opaque, work.opaqueItems);
    inLeafOrder(work.paneIndex, paneBoxes, panes, work.paneItems);
    inLeafOrder(work.shadowIndex, shadowBoxes, shadow, work.shadowItems);
}

void CRenderer::EnsurePictureWindow()
{
    if (m_sinkAsked)
        return;
    // Set before the maker is called, so a maker that declines with null is not asked again on the
    // next picture.
    m_sinkAsked = true;
    if (g_windowMaker)
        m_sink = g_windowMaker(*this);
}

// ---- the primary ray ----

RAY_CONTEXT CRenderer::NewRayContext() const
{
    // Working space for one ray at a time, with one blocker slot per light. TraceRow makes its
    // own, which lets the const tracing methods run on several threads at once.
    RAY_CONTEXT ray;
    ray.blockers.resize(m_lights.size());
    return ray;
}

// Both boxes are shifted so that the line starts at the origin. With a single story its box is not
// tested, as the group box alone decides.
bool CRenderer::GroupFacesLine(int32_t group, const POINT3D& from, const POINT3D& direction) const
{
    const RAY_GROUP_WORK& groupWork = m_work->groups[size_t(group)];
    if (m_stories.size() > 1 &&
        !IntersectLineBox(direction, RelativeBox(m_work->storyBoxes[size_t(groupWork.story)], from)))
        return false;
    return IntersectLineBox(direction, RelativeBox(groupWork.group->box, from));
}

namespace {

// The exact test of a polygon against the primary ray: its distance and point when the ray
// meets it inside its outline and outside its holes.
bool HitsPolygon(const RAY_ITEM& polygon, const POINT3D& d, double best, double& t, POINT3D& p)
{
    const PLANE3D& n = polygon.plane;
    const double k = n.a * d.x + n.b * d.y + n.c * d.z;
    // A ray almost parallel to the plane would give a huge or undefined distance, so it counts as
    // a miss.
    if (std::fabs(k) < 1e-5)
        return false;
    // The ray starts at the origin, so putting t * d into the plane equation leaves t = -n.d / k.
    // For the floor z = -2, plane (0, 0, 1, 2), and a ray straight down, k is -1 and t is 2.
    t = -n.d / k;
    // Written as a negated comparison so that a distance that is not a number is turned down too.
    // A hit at exactly the best distance loses, which keeps the earlier polygon in scene order.
    if (t < 0.0 || !(t < best))
        return false;
    p = {t * d.x, t * d.y, t * d.z};
    const POINT2D q = ProjectWithAxis(p, polygon.dominantAxis);
    if (polygon.hasHoles && IsInHole(q, *polygon.polygon))
        return false;
    if (q.x < polygon.box[0] || q.x > polygon.box[1] || q.y < polygon.box[2] || q.y > polygon.box[3])
        return false;
    return polygon.verticalQuad || IsPointInPolygon(q, polygon.outline, polygon.outlineCount);
}

} // namespace

void CRenderer::TraceRay(const POINT3D& d, RAY_CONTEXT& ray) const
{
    if (m_referenceMode)
        TraceRayReference(d, ray);
    else
        TraceRayIndexed(d, ray);
}

void CRenderer::TraceRayReference(const POINT3D& d, RAY_CONTEXT& ray) const
{
    RAY_PRIMARY_HIT found;
    if (IntersectLineBox(d, m_sceneBox)) {
        for (size_t g = 0; g < m_work->groups.size(); ++g) {
            if (!GroupFacesLine(int32_t(g), {0.0, 0.0, 0.0}, d))
                continue;
            // Walks groups and their visible lists in scene order, the same order in which
            // BuildRayIndex numbers its entries. HitsPolygon gets the best distance so far, so
            // later polygons count only when nearer.
            for (const RENDER_POLYGON* polygon : m_work->groups[g].group->visible) {
                if (polygon->id == -1)
                    continue;
                double t = 0.0;
                POINT3D p;
                if (!HitsPolygon(m_work->Item(*polygon, int32_t(g), 0), d, found.best, t, p))
                    continue;
                // A see-through polygon is a pane only where its texel gives 3; elsewhere it stops
                // the ray like any opaque polygon.
                if (!polygon->seeThrough || GetSeeThroughTexel(*polygon, p) != 3)
                    found.TakeOpaque(t, polygon);
                else
                    found.TakePane(t);
            }
        }
    }
    ShadePrimaryRay(d, found, ray);
}

void CRenderer::TraceRayIndexed(const POINT3D& d, RAY_CONTEXT& ray) const
{
    const CRayTraceWork& work = *m_work;
    const POINT3D origin{0.0, 0.0, 0.0};
    // Every hit of a see-through polygon counts where it lies in scene order: the panes are
    // few, so all of theirs along the ray are collected; of the opaque polygons the nearest,
    // and those nearer than the farthest pane, which may stop a pane from counting.
    struct EVENT {
        int32_t entry;
        double t;
        bool opaque;
    };
    EVENT events[64];
    std::vector<EVENT> moreEvents;
    size_t eventCount = 0;
    // The first 64 events stay on the stack, so an ordinary ray needs no heap memory. The 65th
    // copies them all into moreEvents, which from then on holds the complete list.
    auto record = [&](const EVENT& event) {
        if (eventCount < std::size(events))
            events[eventCount] = event;
        else {
            if (moreEvents.empty())
                moreEvents.assign(events, events + eventCount);
            moreEvents.push_back(event);
        }
        ++eventCount;
    };
    double farthestPane = -1.0;
    int32_t nearestEntry = -1;
    double nearest = kNoHit;
    if (IntersectLineBox(d, m_sceneBox)) {
        auto exact = [&](const RAY_ITEM& item, double& t, POINT3D& p) {
            // The exact test first: it turns most proposals down, the box tests rarely.
            return HitsPolygon(item, d, kNoHit, t, p) && GroupFacesLine(item.group, origin, d);
        };
        if (!work.paneIndex.IsEmpty()) {
            double tMax = kNoHit;
            work.paneIndex.Traverse(origin, d, tMax, ray.stack, [&](int32_t item) {
                const RAY_ITEM& pane = work.paneItems[size_t(item)];
                double t = 0.0;
                POINT3D p;
                if (exact(pane, t, p)) {
                    record({pane.entry, t, GetSeeThroughTexel(*pane.polygon, p) != 3});
                    // Raised by opaque texels of panes as well, since they too are events that
                    // must be replayed against the opaque polygons before them.
                    farthestPane = std::max(farthestPane, t);
                }
                return true;
            });
        }
        double tMax = kNoHit;
        work.opaqueIndex.Traverse(origin, d, tMax, ray.stack, [&](int32_t item) {
            const RAY_ITEM& opaque = work.opaqueItems[size_t(item)];
            const int32_t entry = opaque.entry;
            double t = 0.0;
            POINT3D p;
            if (!exact(opaque, t, p))
                return true;
            // With a pane at 5 and opaque hits at 3 and 4, both are recorded, because which of
            // them comes before the pane in scene order decides whether the pane counts. Without
            // panes the limit is -1 and nothing is recorded here.
            if (t <= farthestPane)
                record({entry, t, true});
            // Leaves may propose polygons in any order, so a tie goes to the lower entry, as the
            // strict comparison of the plain loop would settle it.
            if (t < nearest || (t == nearest && entry < nearestEntry)) {
                nearest = t;
                nearestEntry = entry;
            }
            // The search may shrink to the nearest opaque hit but not to less than the farthest
            // pane, or opaque hits needed for the replay would be missed.
            tMax = std::max(nearest, farthestPane);
            return true;
        });
        // A nearest hit at or before the farthest pane has already been recorded in the traversal;
        // this adds it only when it lies beyond.
        if (nearestEntry >= 0 && nearest > farthestPane)
            record({nearestEntry, nearest, true});
    }
    EVENT* list = moreEvents.empty() ? events : moreEvents.data();
    if (eventCount > 1)
        std::sort(list, list + eventCount, [](const EVENT& a, const EVENT& b) { return a.entry < b.entry; });
    // The plain loop over what was found, in scene order.
    RAY_PRIMARY_HIT found;
    for (size_t i = 0; i < eventCount; ++i) {
        const EVENT& event = list[i];
        if (!(event.t < found.best))
            continue;
        if (event.opaque)
            found.TakeOpaque(event.t, work.primary[size_t(event.entry)].polygon);
        else
            found.TakePane(event.t);
    }
    ShadePrimaryRay(d, found, ray);
}

void CRenderer::ShadePrimaryRay(const POINT3D& d, const RAY_PRIMARY_HIT& found, RAY_CONTEXT& ray) const
{
    // The context is reused from pixel to pixel, so the colour of the last one must be cleared.
    // The tint goes into blue alone, and only if the pane was crossed before the hit.
    ray.colour[0] = ray.colour[1] = ray.colour[2] = 0.0;
    if (found.crossed && found.crossing < found.best)
        ray.colour[2] += found.tint;
    // The product is the height of the hit relative to the eye. A hit at or below the ground level
    // is shaded as background, just like a ray that met nothing.
    if (found.hit && found.best * d.z > m_groundBelowEye)
        ShadeHit(*found.hit, {found.best * d.x, found.best * d.y, found.best * d.z}, ray);
    else
        ShadeBackground(d, ray);
}

// ---- the picture ----

void CRenderer::TraceRow(int32_t y, double* row) const
{
    RAY_CONTEXT ray = NewRayContext();
    for (int32_t x = 0; x < m_imageWidth; ++x) {
        double* c = row + 3 * x;
        // Fast rendering traces even columns and copies them to the right. Column 0 is even, so
        // the copy does not reach in front of the row.
        if (m_fastRender && (x & 1)) {
            c[0] = c[-3];
            c[1] = c[-2];
            c[2] = c[-1];
            continue;
        }
        // A point on the image plane in camera space: x to the right, y ahead, z up. Rows count
        // downwards, hence halfHeight - y. The direction is made unit length below so that hit
        // parameters are true distances.
        const POINT3D pixel{(x - m_halfWidth) * m_pixelSize, 0.4, (m_halfHeight - y) * m_pixelSize};
        POINT3D direction;
        m_viewMatrix.TransformPoint(pixel, direction);
        const double length = std::sqrt(Dot(direction, direction));
        direction = {direction.x / length, direction.y / length, direction.z / length};
        TraceRay(direction, ray);
        c[0] = ray.colour[0];
        c[1] = ray.colour[1];
        c[2] = ray.colour[2];
    }
}

bool CRenderer::RayTraceFaces(const CFaceModel& model)
{
    BuildSceneFromFaces(model);
    return RayTrace();
}

void CRenderer::ShowViewPictureInWindow()
{
    const RENDER_BITMAP& view = m_viewPicture;
    m_picture.assign(size_t(std::max(view.width, 0)) * size_t(std::max(view.height, 0)) * 3, 0);
    // The view picture is bottom row first in blue, green, red; the picture top row first in
    // red, green, blue.
    for (int32_t y = 0; y < view.height; ++y) {
        uint8_t* out = m_picture.data() + size_t(y) * size_t(view.width) * 3;
        for (int32_t x = 0; x < view.width; ++x) {
            // The top row of the picture is the last stored row of the view: with height 100, y =
            // 0 reads row 99.
            const uint8_t* bgr = view.Pixel(x, view.height - 1 - y);
            out[3 * x] = bgr[2];
            out[3 * x + 1] = bgr[1];
            out[3 * x + 2] = bgr[0];
        }
    }
    EnsurePictureWindow();
    // ShowRows gets row numbers and no width, so a picture is shown only if its rows are
    // m_imageWidth wide, as those made by RayTrace are.
    if (m_sink && view.height > 0 && view.width == m_imageWidth)
        m_sink->ShowRows(0, view.height - 1);
}

void CRenderer::EndPictureWindow()
{
    // The pointer is cleared before the call, so ending twice does nothing the second time. The
    // sink is told that the picture has ended but is not deleted here.
    if (CRayTraceSink* sink = std::exchange(m_sink, nullptr))
        sink->EndPicture();
}

// Worker threads take row numbers in turn, trace them into a ring of colour rows and turn them
// into bytes in m_picture. The calling thread waits for the rows in order, passes them to the sink
// and moves the ring forward. Returns false when the sink asked to stop; m_picture then still
// holds the rows made up to that point.
bool CRenderer::RayTrace()
{
    m_cancelled = 0;
    PrepareRayTrace();
    EnsurePictureWindow();
    const int32_t width = m_imageWidth;
    const int32_t height = m_imageHeight;
    m_picture.assign(size_t(width) * size_t(height) * 3, 0);
    // The library may report 0 cores when it cannot tell; the clamp makes that one thread, and
    // keeps the count from exceeding the number of rows.
    int threads = m_threadCount > 0 ? m_threadCount : int(std::thread::hardware_concurrency());
    threads = std::clamp(threads, 1, std::max(1, int(height)));
    // Rows are traced ahead of the one shown, within a ring that keeps the row above for the
    // anti-aliasing: bytes never depend on which thread traced a row. The ring is deep enough
    // that the tracing threads rarely wait for the thread that shows the rows.
    const int32_t ring = std::max<int32_t>(64, int32_t(8 * threads + 2));
    // The rows lie in one block, each starting on a cache line of its own: no two tracing
    // threads ever write to one line.
    constexpr size_t kLine = 64 / sizeof(double);
    // Rounds the row up to whole cache lines of 8 doubles: a width of 100 needs 300 and gets 304.
    const size_t stride = (3 * size_t(width) + kLine - 1) / kLine * kLine;
    std::vector<double> rowBlock(size_t(ring) * stride + kLine);
    // Doubles to skip to the first 64-byte boundary: a block starting 16 bytes past one skips 6.
    // The extra line in the allocation makes room for this.
    const size_t skip = (64 - reinterpret_cast<uintptr_t>(rowBlock.data()) % 64) % 64 / sizeof(double);
    double* const rows = rowBlock.data() + skip;
    const auto row = [&](int32_t y) { return rows + size_t(y % ring) * stride; };
    // Per ring slot, the row traced into it and the row whose picture bytes were made from it.
    std::vector<int32_t> traced(size_t(ring), -1);
    std::vector<int32_t> converted(size_t(ring), -1);
    // Guards next, shown, stop, traced and converted. Row colours and picture bytes are written
    // outside the lock; the marks set under it tell other threads that they are complete.
    std::mutex mutex;
    std::condition_variable changed;
    int32_t next = 0;
    int32_t shown = 0;
    bool stop = false;
    // A row's bytes need the row above for the anti-aliasing: the thread that finishes the
    // later of the two makes them, so the calling thread only shows finished rows.
    const auto convert = [&](int32_t y) {
        const double* current = row(y);
        const double* above = y > 0 ? row(y - 1) : nullptr;
        uint8_t* out = m_picture.data() + size_t(y) * size_t(width) * 3;
        for (int32_t x = 0; x < width; ++x)
            for (int channel = 0; channel < 3; ++channel) {
                double c = current[3 * x + channel];
                // The pixel counts twice, the one above and the one above to the left once: 200,
                // 100 and 0 give (400 + 100 + 0) / 4 = 125. The first row and first column have no
                // such neighbours and stay as traced.
                if (m_antiAlias && above && x > 0)
                    c = (2.0 * c + above[3 * x + channel] + above[3 * (x - 1) + channel]) / 4.0;
                out[3 * x + channel] = uint8_t(std::clamp(c, 0.0, 255.0));
            }
    };
    auto worker = [&] {
        for (;;) {
            int32_t y = 0;
            {
                std::unique_lock lock(mutex);
                // With a ring of 64 and 10 rows shown, rows up to 72 may be taken. Row 73 would
                // overwrite the slot of row 9, which row 10 still needs for its anti-aliasing.
                changed.wait(lock, [&] { return stop || next >= height || next < shown + ring - 1; });
                if (stop || next >= height)
                    return;
                y = next++;
            }
            TraceRow(y, row(y));
            bool convertThis = false, convertBelow = false;
            {
                std::lock_guard lock(mutex);
                // Marking the row and looking at both neighbours happen under one lock. Of two
                // threads finishing adjacent rows, the later one sees both marks, so each row is
                // converted exactly once.
                traced[size_t(y % ring)] = y;
                convertThis = y == 0 || traced[size_t((y - 1) % ring)] == y - 1;
                convertBelow = y + 1 < height && traced[size_t((y + 1) % ring)] == y + 1;
            }
            // Rows not yet shown keep their slots and the slot above them (the ring gate).
            if (convertThis)
                convert(y);
            if (convertBelow)
                convert(y + 1);
            if (convertThis || convertBelow) {
                {
                    std::lock_guard lock(mutex);
                    if (convertThis)
                        converted[size_t(y % ring)] = y;
                    if (convertBelow)
                        converted[size_t((y + 1) % ring)] = y + 1;
                }
                changed.notify_all();
            }
        }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i)
        pool.emplace_back(worker);
    bool stopAsked = false;
    for (int32_t y = 0; y < height; ++y) {
        {
            std::unique_lock lock(mutex);
            while (converted[size_t(y % ring)] != y) {
                if (m_sink) {
                    // Waking every 30 ms lets the sink be polled even while a slow row is traced.
                    // The lock is released around PollStop so that the workers can go on marking
                    // rows.
                    changed.wait_for(lock, std::chrono::milliseconds(30));
                    if (converted[size_t(y % ring)] == y)
                        break;
                    lock.unlock();
                    // PollStop stands first so that it is still called after a stop was asked; the
                    // other order would skip it.
                    stopAsked = m_sink->PollStop() || stopAsked;
                    lock.lock();
                } else {
                    changed.wait(lock);
                }
            }
        }
        {
            std::lock_guard lock(mutex);
            shown = y + 1;
        }
        changed.notify_all();
        if (m_sink) {
            // Rows are shown in pairs, and an odd last row alone: for height 5 these are 0 to 1, 2
            // to 3, then 4.
            if (y & 1)
                m_sink->ShowRows(y - 1, y);
            else if (y == height - 1)
                m_sink->ShowRows(y, y);
            stopAsked = m_sink->PollStop() || stopAsked;
        }
        if (stopAsked) {
            m_cancelled = 1;
            break;
        }
    }
    {
        std::lock_guard lock(mutex);
        // Changed under the lock, so a worker about to wait cannot miss it. A worker in the middle
        // of a row finishes that row first.
        stop = true;
    }
    changed.notify_all();
    // The workers use this call's local variables by reference, so all must have ended before it
    // returns, also after a stop.
    for (std::thread& thread : pool)
        thread.join();
    return !m_cancelled;
}
