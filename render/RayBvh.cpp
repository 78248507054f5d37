#include "render/RayBvh.h"

#include <algorithm>

namespace {

constexpr int32_t kLeafSize = 4;

void Grow(BOX3D& box, const BOX3D& by)
{
    box.xmin = std::min(box.xmin, by.xmin);
    box.ymin = std::min(box.ymin, by.ymin);
    box.zmin = std::min(box.zmin, by.zmin);
    box.xmax = std::max(box.xmax, by.xmax);
    box.ymax = std::max(box.ymax, by.ymax);
    box.zmax = std::max(box.zmax, by.zmax);
}

double Coordinate(const POINT3D& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

} // namespace

void CRayBvh::Build(const std::vector<BOX3D>& boxes)
{
    m_nodes.clear();
    m_items.resize(boxes.size());
    if (boxes.empty())
        return;
    std::vector<POINT3D> centres(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        m_items[i] = int32_t(i);
        const BOX3D& b = boxes[i];
        centres[i] = {(b.xmin + b.xmax) * 0.5, (b.ymin + b.ymax) * 0.5, (b.zmin + b.zmax) * 0.5};
    }
    m_nodes.reserve(2 * boxes.size() / kLeafSize + 2);
    BuildNode(boxes, centres, 0, int32_t(boxes.size()));
}

int32_t CRayBvh::BuildNode(const std::vector<BOX3D>& boxes, std::vector<POINT3D>& centres,
                           int32_t begin, int32_t end)
{
    const int32_t index = int32_t(m_nodes.size());
    m_nodes.push_back({});
    BOX3D box = boxes[size_t(m_items[size_t(begin)])];
    BOX3D centreBox{1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
    for (int32_t i = begin; i < end; ++i) {
        const int32_t item = m_items[size_t(i)];
        Grow(box, boxes[size_t(item)]);
        const POINT3D& c = centres[size_t(item)];
        Grow(centreBox, BOX3D{c.x, c.y, c.z, c.x, c.y, c.z});
    }
    m_nodes[size_t(index)].box = box;
    const double extents[3] = {centreBox.xmax - centreBox.xmin, centreBox.ymax - centreBox.ymin,
                               centreBox.zmax - centreBox.zmin};
    const int axis = extents[0] >= extents[1] && extents[0] >= extents[2] ? 0 : extents[1] >= extents[2] ? 1 : 2;
    if (end - begin <= kLeafSize || !(extents[axis] > 0.0)) {
        m_nodes[size_t(index)].first = begin;
        m_nodes[size_t(index)].count = end - begin;
        return index;
    }
    const int32_t middle = begin + (end - begin) / 2;
    std::nth_element(m_items.begin() + begin, m_items.begin() + middle, m_items.begin() + end,
                     [&](int32_t a, int32_t b) {
                         return Coordinate(centres[size_t(a)], axis) < Coordinate(centres[size_t(b)], axis);
                     });
    BuildNode(boxes, centres, begin, middle);
    const int32_t right = BuildNode(boxes, centres, middle, end);
    m_nodes[size_t(index)].first = right;
    m_nodes[size_t(index)].count = 0;
    return index;
}
