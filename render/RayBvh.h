#pragma once
// A bounding volume hierarchy over the boxes of the ray tracer's polygons. It only proposes:
// every item whose (padded) box the ray meets within its range is offered to a visitor,
// which runs the exact tests. Rays are in doubles and node boxes are rounded outwards, so
// that no polygon the exact tests would accept is ever missed.

#include "geometry/Records.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <emmintrin.h>

class CRayBvh {
public:
    // Builds over the boxes; item i of a query is box i.
    void Build(const std::vector<BOX3D>& boxes);
    bool IsEmpty() const { return m_empty; }
    // After the build: the boxes' numbers in the order the leaves hold them; from then on the
    // index offers leaf positions instead, so that the caller can keep what it tests of each
    // item in that order and read a leaf's items from consecutive memory.
    std::vector<int32_t> RenumberInLeafOrder();

    // Which of two boxes the ray meets is walked first: the one it enters first, or, for a
    // search that stops at any item found and expects it near the end of the ray, the other.
    enum class ORDER { NearestFirst, FarthestFirst };
    // Offers every item whose box the ray origin + t direction meets for some t in
    // [0, tMax], in the order asked. The visitor returns false to stop; it may lower tMax.
    template <class Visit>
    void Traverse(const POINT3D& origin, const POINT3D& direction, double& tMax,
                  std::vector<int32_t>& stack, Visit&& visit, ORDER order = ORDER::NearestFirst) const;

private:
    // A child of a node: an inner node (count 0) or a leaf of count items from first.
    struct CHILD {
        int32_t index = 0;
        int32_t count = 0;
    };
    // An inner node holds both children's boxes, in floats rounded outwards, per axis the two
    // children side by side: one step down reads one cache line and tests both children at
    // once.
    struct alignas(64) NODE {
        float lows[3][2];
        float highs[3][2];
        CHILD children[2];
    };
    struct BUILD_ITEM;
    CHILD BuildNode(std::vector<BUILD_ITEM>& items, int32_t begin, int32_t end, BOX3D& box, int32_t depth);

    std::vector<NODE> m_nodes;
    std::vector<int32_t> m_items;
    CHILD m_root;
    // The root's box as both children of a node: tested like every other.
    float m_rootLows[3][2] = {};
    float m_rootHighs[3][2] = {};
    int32_t m_depth = 0;        // of the deepest inner node, the root being 1
    bool m_empty = true;
};

// The per-ray part of the slab tests: a component of the direction whose inverse is not a
// finite number (zero, or so small that it overflows) leaves the ray within its slab, which
// the test then checks on the origin.
struct RAY_BVH_SLABS {
    __m128d origin[3];
    __m128d inverse[3];
    bool flat[3];

    RAY_BVH_SLABS(const POINT3D& o, const POINT3D& d)
    {
        const double os[3] = {o.x, o.y, o.z};
        const double ds[3] = {d.x, d.y, d.z};
        for (int axis = 0; axis < 3; ++axis) {
            const double inverse1 = 1.0 / ds[axis];
            flat[axis] = !std::isfinite(inverse1);
            origin[axis] = _mm_set1_pd(os[axis]);
            inverse[axis] = _mm_set1_pd(flat[axis] ? 0.0 : inverse1);
        }
    }

    // Of two boxes (per axis their lows and highs side by side): bit 0 and 1 for the boxes
    // the ray meets for some t in [0, bound], and where it enters them.
    int Test(const float (&lows)[3][2], const float (&highs)[3][2], double bound, __m128d& tNear) const
    {
        __m128d t0 = _mm_setzero_pd();
        __m128d t1 = _mm_set1_pd(bound);
        __m128d outside = _mm_setzero_pd();
        for (int axis = 0; axis < 3; ++axis) {
            const __m128d low = Load(lows[axis]);
            const __m128d high = Load(highs[axis]);
            if (flat[axis]) {
                outside = _mm_or_pd(outside, _mm_or_pd(_mm_cmplt_pd(origin[axis], low), _mm_cmpgt_pd(origin[axis], high)));
                continue;
            }
            const __m128d a = _mm_mul_pd(_mm_sub_pd(low, origin[axis]), inverse[axis]);
            const __m128d b = _mm_mul_pd(_mm_sub_pd(high, origin[axis]), inverse[axis]);
            t0 = _mm_max_pd(t0, _mm_min_pd(a, b));
            t1 = _mm_min_pd(t1, _mm_max_pd(a, b));
        }
        tNear = t0;
        return _mm_movemask_pd(_mm_andnot_pd(outside, _mm_cmple_pd(t0, t1)));
    }

private:
    static __m128d Load(const float (&pair)[2])
    {
        return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pair))));
    }
};

template <class Visit>
void CRayBvh::Traverse(const POINT3D& origin, const POINT3D& direction, double& tMax,
                       std::vector<int32_t>& stack, Visit&& visit, ORDER order) const
{
    if (m_empty)
        return;
    const RAY_BVH_SLABS slabs(origin, direction);
    // The range is widened a little: the boxes are padded, the range must be too.
    auto limit = [&tMax] { return tMax + (tMax < 0.0 ? -tMax : tMax) * 1e-9 + 1e-9; };
    {
        __m128d tNear;
        if (!(slabs.Test(m_rootLows, m_rootHighs, limit(), tNear) & 1))
            return;
    }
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
    // At most one entry per level waits: the stack never grows while a ray is traced. It
    // holds inner nodes (n >= 0) and leaves (-1 - (2 * node + side)).
    if (stack.size() < size_t(m_depth) + 1)
        stack.resize(size_t(m_depth) + 1);
    int32_t* const base = stack.data();
    int32_t* top = base;
    int32_t current = m_root.index;
    for (;;) {
        if (current < 0) {
            const int32_t slot = -1 - current;
            if (!visitLeaf(m_nodes[size_t(slot >> 1)].children[slot & 1]))
                return;
        } else {
            const NODE& node = m_nodes[size_t(current)];
            __m128d tNear;
            const int hits = slabs.Test(node.lows, node.highs, limit(), tNear);
            const auto code = [&](int side) {
                const CHILD& child = node.children[side];
                return child.count > 0 ? -1 - (2 * current + side) : child.index;
            };
            if (hits == 3) {
                // One child is taken first, the other waits.
                double t[2];
                _mm_storeu_pd(t, tNear);
                const int first = (t[0] <= t[1]) == (order == ORDER::NearestFirst) ? 0 : 1;
                const int32_t later = code(1 - first);
                // Fetched while the nearer side is walked.
                if (later >= 0)
                    _mm_prefetch(reinterpret_cast<const char*>(&m_nodes[size_t(later)]), _MM_HINT_T0);
                *top++ = later;
                current = code(first);
                continue;
            }
            if (hits != 0) {
                current = code(hits == 1 ? 0 : 1);
                continue;
            }
        }
        if (top == base)
            return;
        current = *--top;
    }
}
