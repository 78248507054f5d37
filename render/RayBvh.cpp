#include "render/RayBvh.h"

#include <algorithm>

namespace {

constexpr int32_t kLeafSize = 4;
constexpr int kBins = 16;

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

// Half the surface of a box: what the chance of a ray meeting it grows with.
double HalfArea(const BOX3D& b)
{
    const double x = b.xmax - b.xmin, y = b.ymax - b.ymin, z = b.zmax - b.zmin;
    return x * y + y * z + z * x;
}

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
    const int32_t count = end - begin;
    const auto makeLeaf = [&] {
        m_nodes[size_t(index)].first = begin;
        m_nodes[size_t(index)].count = count;
        return index;
    };
    if (count <= kLeafSize)
        return makeLeaf();

    // Binned surface area heuristic: of every axis the split between bins of centres that
    // makes the two children's boxes cheapest to visit, weighted by what they hold.
    const double lows[3] = {centreBox.xmin, centreBox.ymin, centreBox.zmin};
    const double extents[3] = {centreBox.xmax - centreBox.xmin, centreBox.ymax - centreBox.ymin,
                               centreBox.zmax - centreBox.zmin};
    const auto binOf = [&](const POINT3D& c, int axis) {
        const int bin = int((Coordinate(c, axis) - lows[axis]) / extents[axis] * kBins);
        return std::clamp(bin, 0, kBins - 1);
    };
    double bestCost = 1e300;
    int bestAxis = -1, bestSplit = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (!(extents[axis] > 0.0))
            continue;
        BOX3D binBoxes[kBins];
        int32_t binCounts[kBins] = {};
        for (BOX3D& b : binBoxes)
            b = {1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
        for (int32_t i = begin; i < end; ++i) {
            const int32_t item = m_items[size_t(i)];
            const int bin = binOf(centres[size_t(item)], axis);
            ++binCounts[bin];
            Grow(binBoxes[bin], boxes[size_t(item)]);
        }
        // Right-hand costs swept from the right, then the left side grown bin by bin.
        double rightCost[kBins] = {};
        BOX3D grown{1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
        int32_t grownCount = 0;
        for (int b = kBins - 1; b > 0; --b) {
            Grow(grown, binBoxes[b]);
            grownCount += binCounts[b];
            rightCost[b] = grownCount ? HalfArea(grown) * grownCount : 0.0;
        }
        grown = {1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
        grownCount = 0;
        for (int b = 0; b + 1 < kBins; ++b) {
            Grow(grown, binBoxes[b]);
            grownCount += binCounts[b];
            if (grownCount == 0 || grownCount == count)
                continue;
            const double cost = HalfArea(grown) * grownCount + rightCost[b + 1];
            if (cost < bestCost) {
                bestCost = cost;
                bestAxis = axis;
                bestSplit = b;
            }
        }
    }
    int32_t middle = begin;
    if (bestAxis >= 0) {
        const int axis = bestAxis, split = bestSplit;
        middle = int32_t(std::partition(m_items.begin() + begin, m_items.begin() + end,
                                        [&](int32_t item) { return binOf(centres[size_t(item)], axis) <= split; }) -
                         m_items.begin());
    }
    if (middle == begin || middle == end) {
        // Centres that no bin separates (all at one point, or none spread): halves by count.
        const int axis = extents[0] >= extents[1] && extents[0] >= extents[2] ? 0 : extents[1] >= extents[2] ? 1 : 2;
        if (!(extents[axis] > 0.0))
            return makeLeaf();
        middle = begin + count / 2;
        std::nth_element(m_items.begin() + begin, m_items.begin() + middle, m_items.begin() + end,
                         [&](int32_t a, int32_t b) {
                             return Coordinate(centres[size_t(a)], axis) < Coordinate(centres[size_t(b)], axis);
                         });
    }
    BuildNode(boxes, centres, begin, middle);
    const int32_t right = BuildNode(boxes, centres, middle, end);
    m_nodes[size_t(index)].first = right;
    m_nodes[size_t(index)].count = 0;
    return index;
}
