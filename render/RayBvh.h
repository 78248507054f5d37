#pragma once
// A bounding volume hierarchy over the boxes of the ray tracer's polygons. It only proposes:
// every item whose (padded) box the ray meets within its range is offered to a visitor,
// which runs the exact tests. Doubles throughout, so that no polygon the exact tests would
// accept is ever missed.

#include "geometry/Records.h"

#include <cstdint>
#include <vector>

class CRayBvh {
public:
    // Builds over the boxes; item i of a query is box i.
    void Build(const std::vector<BOX3D>& boxes);
    bool IsEmpty() const { return m_nodes.empty(); }
    // After the build: the boxes' numbers in the order the leaves hold them; from then on the
    // index offers leaf positions instead, so that the caller can keep what it tests of each
    // item in that order and read a leaf's items from consecutive memory.
    std::vector<int32_t> RenumberInLeafOrder();

    // Offers, nearest box first, every item whose box the ray origin + t direction meets for
    // some t in [0, tMax]. The visitor returns false to stop; it may lower tMax.
    template <class Visit>
    void Traverse(const POINT3D& origin, const POINT3D& direction, double& tMax,
                  std::vector<int32_t>& stack, Visit&& visit) const;

private:
    struct NODE {
        BOX3D box;
        int32_t first = 0;    // leaf: first item in m_items; inner: the right child
        int32_t count = 0;    // 0 for an inner node (its left child follows it)
    };
    struct BUILD_ITEM;
    int32_t BuildNode(std::vector<BUILD_ITEM>& items, int32_t begin, int32_t end);
    static bool Slab(const BOX3D& box, const POINT3D& o, const double* inverse, const bool* flat,
                     double tMax, double& tNear);

    std::vector<NODE> m_nodes;
    std::vector<int32_t> m_items;
};

inline bool CRayBvh::Slab(const BOX3D& box, const POINT3D& o, const double* inverse,
                          const bool* flat, double tMax, double& tNear)
{
    const double lows[3] = {box.xmin, box.ymin, box.zmin};
    const double highs[3] = {box.xmax, box.ymax, box.zmax};
    const double origin[3] = {o.x, o.y, o.z};
    double t0 = 0.0, t1 = tMax;
    for (int axis = 0; axis < 3; ++axis) {
        if (flat[axis]) {
            if (origin[axis] < lows[axis] || origin[axis] > highs[axis])
                return false;
            continue;
        }
        double a = (lows[axis] - origin[axis]) * inverse[axis];
        double b = (highs[axis] - origin[axis]) * inverse[axis];
        if (a > b)
            std::swap(a, b);
        if (a > t0)
            t0 = a;
        if (b < t1)
            t1 = b;
        if (t0 > t1)
            return false;
    }
    tNear = t0;
    return true;
}

template <class Visit>
void CRayBvh::Traverse(const POINT3D& origin, const POINT3D& direction, double& tMax,
                       std::vector<int32_t>& stack, Visit&& visit) const
{
    if (m_nodes.empty())
        return;
    const double d[3] = {direction.x, direction.y, direction.z};
    double inverse[3];
    bool flat[3];
    for (int axis = 0; axis < 3; ++axis) {
        flat[axis] = d[axis] == 0.0;
        inverse[axis] = flat[axis] ? 0.0 : 1.0 / d[axis];
    }
    // The range is widened a little: the boxes are padded, the range must be too.
    auto limit = [&tMax] { return tMax + (tMax < 0.0 ? -tMax : tMax) * 1e-9 + 1e-9; };
    stack.clear();
    double tNear = 0.0;
    if (!Slab(m_nodes[0].box, origin, inverse, flat, limit(), tNear))
        return;
    stack.push_back(0);
    while (!stack.empty()) {
        const int32_t index = stack.back();
        stack.pop_back();
        const NODE& node = m_nodes[size_t(index)];
        if (node.count > 0) {
            for (int32_t i = 0; i < node.count; ++i)
                if (!visit(m_items[size_t(node.first + i)]))
                    return;
            continue;
        }
        const int32_t left = index + 1;
        const int32_t right = node.first;
        double tLeft = 0.0, tRight = 0.0;
        const double bound = limit();
        const bool hitLeft = Slab(m_nodes[size_t(left)].box, origin, inverse, flat, bound, tLeft);
        const bool hitRight = Slab(m_nodes[size_t(right)].box, origin, inverse, flat, bound, tRight);
        if (hitLeft && hitRight) {
            // The nearer child is taken first.
            if (tLeft <= tRight) {
                stack.push_back(right);
                stack.push_back(left);
            } else {
                stack.push_back(left);
                stack.push_back(right);
            }
        } else if (hitLeft) {
            stack.push_back(left);
        } else if (hitRight) {
            stack.push_back(right);
        }
    }
}
