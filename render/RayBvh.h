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
    // A child of a node: an inner node (count 0), a leaf of count items from first, or no
    // child (count -1).
    struct CHILD {
        int32_t index = 0;
        int32_t count = 0;
    };
    // A node of the binary tree the build makes: both children's boxes in floats rounded
    // outwards.
    struct BINARY_NODE {
        float lows[3][2];
        float highs[3][2];
        CHILD children[2];
    };
    // A node of the tree rays walk: up to four children, the binary tree's grandchildren,
    // with per axis their bounds side by side. One step down reads two cache lines and tests
    // four boxes in two pairs, half the steps of the binary tree.
    struct alignas(64) NODE {
        float lows[3][4];
        float highs[3][4];
        CHILD children[4];
    };
    // The per-ray part of the slab tests: a component of the direction whose inverse is not a
    // finite number (zero, or so small that it overflows) leaves the ray within its slab, which
    // the test then checks on the origin.
    struct SLABS {
        __m128d origin[3];
        __m128d inverse[3];
        bool flat[3];

        SLABS(const POINT3D& o, const POINT3D& d)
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

        // Of two boxes (per axis their lows and highs side by side, the next axis stride floats
        // on): bit 0 and 1 for the boxes the ray meets for some t in [0, bound], and where it
        // enters them.
        int Test(const float* lows, const float* highs, int stride, double bound, __m128d& tNear) const
        {
            __m128d t0 = _mm_setzero_pd();
            __m128d t1 = _mm_set1_pd(bound);
            __m128d outside = _mm_setzero_pd();
            for (int axis = 0; axis < 3; ++axis) {
                const __m128d low = Load(lows + axis * stride);
                const __m128d high = Load(highs + axis * stride);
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
        static __m128d Load(const float* pair)
        {
            return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pair))));
        }
    };
    struct BUILD_ITEM;
    CHILD BuildNode(std::vector<BUILD_ITEM>& items, std::vector<BINARY_NODE>& binary, int32_t begin, int32_t end,
                    BOX3D& box);
    int32_t Collapse(const std::vector<BINARY_NODE>& binary, int32_t index, int32_t depth);

    std::vector<NODE> m_nodes;
    std::vector<int32_t> m_items;
    CHILD m_root;
    // The root's box as both children of a pair: tested like every other.
    float m_rootLows[3][2] = {};
    float m_rootHighs[3][2] = {};
    int32_t m_depth = 0;        // of the deepest node, the root being 1
    bool m_empty = true;
};

template <class Visit>
void CRayBvh::Traverse(const POINT3D& origin, const POINT3D& direction, double& tMax,
                       std::vector<int32_t>& stack, Visit&& visit, ORDER order) const
{
    if (m_empty)
        return;
    const SLABS slabs(origin, direction);
    // The range is widened a little: the boxes are padded, the range must be too.
    auto limit = [&tMax] { return tMax + (tMax < 0.0 ? -tMax : tMax) * 1e-9 + 1e-9; };
    {
        __m128d tNear;
        if (!(slabs.Test(&m_rootLows[0][0], &m_rootHighs[0][0], 2, limit(), tNear) & 1))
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
    // At most three entries per level wait: the stack never grows while a ray is traced. It
    // holds nodes (n >= 0) and leaves (-1 - (4 * node + slot)).
    if (stack.size() < 3 * size_t(m_depth) + 1)
        stack.resize(3 * size_t(m_depth) + 1);
    int32_t* const base = stack.data();
    int32_t* top = base;
    int32_t current = m_root.index;
    const bool nearestFirst = order == ORDER::NearestFirst;
    for (;;) {
        if (current < 0) {
            const int32_t slot = -1 - current;
            if (!visitLeaf(m_nodes[size_t(slot >> 2)].children[slot & 3]))
                return;
        } else {
            const NODE& node = m_nodes[size_t(current)];
            const double bound = limit();
            __m128d near01, near23;
            int hits = slabs.Test(&node.lows[0][0], &node.highs[0][0], 4, bound, near01);
            hits |= slabs.Test(&node.lows[0][2], &node.highs[0][2], 4, bound, near23) << 2;
            for (int k = 0; k < 4; ++k)
                if (node.children[k].count < 0)
                    hits &= ~(1 << k);
            const auto code = [&](int k) {
                const CHILD& child = node.children[k];
                return child.count > 0 ? -1 - (4 * current + k) : child.index;
            };
            if (hits != 0) {
                if ((hits & (hits - 1)) == 0) {
                    current = code(__builtin_ctz(unsigned(hits)));
                    continue;
                }
                // Several children: taken in the order asked, the first at once, the others
                // waiting on the stack with the next to take on top.
                double t[4];
                _mm_storeu_pd(t, near01);
                _mm_storeu_pd(t + 2, near23);
                int order4[4];
                int n = 0;
                for (int k = 0; k < 4; ++k)
                    if (hits & (1 << k)) {
                        // Insertion by entry distance; a sign flip walks far ends first.
                        const double key = nearestFirst ? t[k] : -t[k];
                        int i = n++;
                        while (i > 0 && (nearestFirst ? t[order4[i - 1]] : -t[order4[i - 1]]) > key) {
                            order4[i] = order4[i - 1];
                            --i;
                        }
                        order4[i] = k;
                    }
                for (int i = n - 1; i > 0; --i) {
                    const int32_t later = code(order4[i]);
                    if (later >= 0)
                        _mm_prefetch(reinterpret_cast<const char*>(&m_nodes[size_t(later)]), _MM_HINT_T0);
                    *top++ = later;
                }
                current = code(order4[0]);
                continue;
            }
        }
        if (top == base)
            return;
        current = *--top;
    }
}
