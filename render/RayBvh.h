#pragma once
// A bounding volume hierarchy over the boxes of the ray tracer's polygons. It only proposes:
// every item whose (padded) box the ray meets within its range is offered to a visitor,
// which runs the exact tests. Rays are in doubles and node boxes are rounded outwards, so
// that no polygon the exact tests would accept is ever missed.

#include "geometry/Records.h"

#include <cstdint>
#include <utility>
#include <vector>

class CRayBvh {
public:
    // Builds over the boxes; item i of a query is box i.
    void Build(const std::vector<BOX3D>& boxes);
    bool IsEmpty() const { return m_empty; }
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
    // A child of a node: an inner node (count 0) or a leaf of count items from first.
    struct CHILD {
        int32_t index = 0;
        int32_t count = 0;
    };
    // An inner node holds both children's boxes, in floats rounded outwards, so that a step
    // down reads one cache line.
    struct NODE {
        float lows[2][3];
        float highs[2][3];
        CHILD children[2];
    };
    struct BUILD_ITEM;
    CHILD BuildNode(std::vector<BUILD_ITEM>& items, int32_t begin, int32_t end, BOX3D& box);
    static bool Slab(const float* lows, const float* highs, const double* origin, const double* inverse,
                     const bool* flat, double tMax, double& tNear);

    std::vector<NODE> m_nodes;
    std::vector<int32_t> m_items;
    CHILD m_root;
    float m_rootLows[3] = {0.0f, 0.0f, 0.0f};
    float m_rootHighs[3] = {0.0f, 0.0f, 0.0f};
    bool m_empty = true;
};

inline bool CRayBvh::Slab(const float* lows, const float* highs, const double* origin, const double* inverse,
                          const bool* flat, double tMax, double& tNear)
{
    double t0 = 0.0, t1 = tMax;
    for (int axis = 0; axis < 3; ++axis) {
        if (flat[axis]) {
            if (origin[axis] < lows[axis] || origin[axis] > highs[axis])
                return false;
            continue;
        }
        double a = (double(lows[axis]) - origin[axis]) * inverse[axis];
        double b = (double(highs[axis]) - origin[axis]) * inverse[axis];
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
    if (m_empty)
        return;
    const double o[3] = {origin.x, origin.y, origin.z};
    const double d[3] = {direction.x, direction.y, direction.z};
    double inverse[3];
    bool flat[3];
    for (int axis = 0; axis < 3; ++axis) {
        flat[axis] = d[axis] == 0.0;
        inverse[axis] = flat[axis] ? 0.0 : 1.0 / d[axis];
    }
    // The range is widened a little: the boxes are padded, the range must be too.
    auto limit = [&tMax] { return tMax + (tMax < 0.0 ? -tMax : tMax) * 1e-9 + 1e-9; };
    double tNear = 0.0;
    if (!Slab(m_rootLows, m_rootHighs, o, inverse, flat, limit(), tNear))
        return;
    // The stack holds inner nodes (n >= 0) and leaves (-1 - (2 * node + side)).
    auto visitLeaf = [&](const CHILD& leaf) {
        for (int32_t i = 0; i < leaf.count; ++i)
            if (!visit(m_items[size_t(leaf.index + i)]))
                return false;
        return true;
    };
    if (m_root.count > 0) {
        visitLeaf(m_root);
        return;
    }
    stack.clear();
    stack.push_back(m_root.index);
    while (!stack.empty()) {
        const int32_t top = stack.back();
        stack.pop_back();
        if (top < 0) {
            const int32_t slot = -1 - top;
            if (!visitLeaf(m_nodes[size_t(slot >> 1)].children[slot & 1]))
                return;
            continue;
        }
        const NODE& node = m_nodes[size_t(top)];
        const double bound = limit();
        double tLeft = 0.0, tRight = 0.0;
        const bool hitLeft = Slab(node.lows[0], node.highs[0], o, inverse, flat, bound, tLeft);
        const bool hitRight = Slab(node.lows[1], node.highs[1], o, inverse, flat, bound, tRight);
        const auto code = [&](int side) {
            const CHILD& child = node.children[side];
            return child.count > 0 ? -1 - (2 * top + side) : child.index;
        };
        if (hitLeft && hitRight) {
            // The nearer child is taken first.
            if (tLeft <= tRight) {
                stack.push_back(code(1));
                stack.push_back(code(0));
            } else {
                stack.push_back(code(0));
                stack.push_back(code(1));
            }
        } else if (hitLeft) {
            stack.push_back(code(0));
        } else if (hitRight) {
            stack.push_back(code(1));
        }
    }
}
