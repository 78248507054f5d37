/*
 * Builds the tree that rays walk, in two stages. BuildNode splits the boxes recursively into a
 * binary tree, reordering one shared item array in place so that each leaf is a consecutive range.
 * Collapse then folds pairs of binary levels into the four-way nodes of m_nodes and records the
 * depth from which Traverse sizes its stack. Build runs both and finally copies the item order to
 * m_items, which the leaf ranges index. RenumberInLeafOrder is meant for after that.
 */
#include "render/RayBvh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A range up to this size is not split; a larger one still becomes a leaf when all its centres
// coincide.
constexpr int32_t kLeafSize = 4;
constexpr int kBins = 16;

// Growing by an inverted box (lows 1e300, highs -1e300) changes nothing, so empty bins can be
// swept like full ones.
void Grow(BOX3D& box, const BOX3D& by)
{
    box.xmin = std::min(box.xmin, by.xmin);
    box.ymin = std::min(box.ymin, by.ymin);
    box.zmin = std::min(box.zmin, by.zmin);
    box.xmax = std::max(box.xmax, by.xmax);
    box.ymax = std::max(box.ymax, by.ymax);
    box.zmax = std::max(box.zmax, by.zmax);
}

// A float not above, and one not below, the double.
float Down(double v)
{
    // The conversion may round to the nearest float above v; one step down then is enough.
    float f = float(v);
    if (double(f) > v)
        f = std::nextafter(f, -std::numeric_limits<float>::infinity());
    return f;
}

float Up(double v)
{
    float f = float(v);
    if (double(f) < v)
        f = std::nextafter(f, std::numeric_limits<float>::infinity());
    return f;
}

// The box as one side of a node's pairs of bounds.
void SetBounds(const BOX3D& box, float (&lows)[3][2], float (&highs)[3][2], int side)
{
    lows[0][side] = Down(box.xmin);
    lows[1][side] = Down(box.ymin);
    lows[2][side] = Down(box.zmin);
    highs[0][side] = Up(box.xmax);
    highs[1][side] = Up(box.ymax);
    highs[2][side] = Up(box.zmax);
}

// Half the surface of a box: what the chance of a ray meeting it grows with.
double HalfArea(const BOX3D& b)
{
    // A box of 2 x 3 x 4 gives 6 + 12 + 8 = 26. The missing factor of two does not matter, as
    // costs are only compared.
    const double x = b.xmax - b.xmin, y = b.ymax - b.ymin, z = b.zmax - b.zmin;
    return x * y + y * z + z * x;
}

} // namespace

// A box as the build sorts it: kept together with its centre, so that the build walks its
// items in order instead of jumping through the caller's array.
struct CRayBvh::BUILD_ITEM {
    BOX3D box;
    double centre[3];
    // The box's number in the caller's array, which travels with the box through every reordering.
    int32_t item;
};

void CRayBvh::Build(const std::vector<BOX3D>& boxes)
{
    m_nodes.clear();
    m_items.clear();
    m_depth = 0;
    // BuildNode reads its first item unconditionally, so an empty input must end here; Traverse
    // checks the flag too.
    m_empty = boxes.empty();
    if (m_empty)
        return;
    std::vector<BUILD_ITEM> items(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        const BOX3D& b = boxes[i];
        items[i] = {b, {(b.xmin + b.xmax) * 0.5, (b.ymin + b.ymax) * 0.5, (b.zmin + b.zmax) * 0.5}, int32_t(i)};
    }
    std::vector<BINARY_NODE> binary;
    binary.reserve(boxes.size());
    BOX3D box;
    m_root = BuildNode(items, binary, 0, int32_t(items.size()), box);
    SetBounds(box, m_rootLows, m_rootHighs, 0);
    SetBounds(box, m_rootLows, m_rootHighs, 1);
    // A root that is itself a leaf has no nodes at all: its range refers straight to m_items.
    if (m_root.count == 0) {
        m_nodes.reserve(binary.size() / 2 + 1);
        m_root.index = Collapse(binary, m_root.index, 1);
    }
    // Only now is the order final, as BuildNode moves the items while it splits.
    m_items.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        m_items[i] = items[i].item;
}

std::vector<int32_t> CRayBvh::RenumberInLeafOrder()
{
    // If the leaves hold boxes 2, 0, 1, that list is returned and m_items becomes 0, 1, 2: a
    // visitor that was offered 2 now gets 0. A second call would return only 0, 1, 2.
    std::vector<int32_t> order = m_items;
    for (size_t i = 0; i < m_items.size(); ++i)
        m_items[i] = int32_t(i);
    return order;
}

// Handles the items in [begin, end), which must not be empty, and sets box to their union. Returns
// either a leaf over that range or an inner node, marked by count 0, whose index points into
// binary.
CRayBvh::CHILD CRayBvh::BuildNode(std::vector<BUILD_ITEM>& items, std::vector<BINARY_NODE>& binary, int32_t begin,
                                  int32_t end, BOX3D& box)
{
    box = items[size_t(begin)].box;
    // The spread of the centres, not of the boxes, because the items are divided by centre.
    double low[3] = {1e300, 1e300, 1e300}, high[3] = {-1e300, -1e300, -1e300};
    for (int32_t i = begin; i < end; ++i) {
        const BUILD_ITEM& item = items[size_t(i)];
        Grow(box, item.box);
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], item.centre[axis]);
            high[axis] = std::max(high[axis], item.centre[axis]);
        }
    }
    const int32_t count = end - begin;
    const int axis = high[0] - low[0] >= high[1] - low[1] && high[0] - low[0] >= high[2] - low[2] ? 0
                     : high[1] - low[1] >= high[2] - low[2]                                      ? 1
                                                                                                   : 2;
    // No spread on the widest axis means none on the others either, so no plane could part these
    // items.
    if (count <= kLeafSize || !(high[axis] - low[axis] > 0.0))
        return {begin, count};

    // Binned surface area heuristic: of each axis the split between bins of centres that
    // makes the two children cheapest to visit, weighted by what they hold. One pass bins
    // every axis.
    double scales[3] = {0.0, 0.0, 0.0};
    // A scale of 0 marks an axis without spread, which the search below skips.
    for (int a = 0; a < 3; ++a)
        scales[a] = high[a] - low[a] > 0.0 ? kBins / (high[a] - low[a]) : 0.0;
    const auto binOf = [&](const BUILD_ITEM& item, int a) {
        // With centres from 0 to 8 the scale is 2: centre 3 goes to bin 6, while centre 8 gives 16
        // and is clamped to the last bin, 15.
        return std::clamp(int((item.centre[a] - low[a]) * scales[a]), 0, kBins - 1);
    };
    BOX3D binBoxes[3][kBins];
    int32_t binCounts[3][kBins] = {};
    for (auto& boxes : binBoxes)
        for (BOX3D& b : boxes)
            b = {1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
    for (int32_t i = begin; i < end; ++i) {
        const BUILD_ITEM& item = items[size_t(i)];
        for (int a = 0; a < 3; ++a) {
            const int bin = binOf(item, a);
            ++binCounts[a][bin];
            Grow(binBoxes[a][bin], item.box);
        }
    }
    double bestCost = 1e300;
    int bestAxis = -1, bestSplit = -1;
    for (int a = 0; a < 3; ++a) {
        if (scales[a] == 0.0)
            continue;
        // Right-hand costs swept from the right, then the left side grown bin by bin.
        double rightCost[kBins] = {};
        BOX3D grown{1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
        int32_t grownCount = 0;
        for (int b = kBins - 1; b > 0; --b) {
            Grow(grown, binBoxes[a][b]);
            grownCount += binCounts[a][b];
            // Covers bins b to the last, so a split after bin b adds rightCost[b + 1] to its left
            // side.
            rightCost[b] = grownCount ? HalfArea(grown) * grownCount : 0.0;
        }
        grown = {1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
        grownCount = 0;
        for (int b = 0; b + 1 < kBins; ++b) {
            Grow(grown, binBoxes[a][b]);
            grownCount += binCounts[a][b];
            // All items on one side is no split, and would recurse on the same range.
            if (grownCount == 0 || grownCount == count)
                continue;
            const double cost = HalfArea(grown) * grownCount + rightCost[b + 1];
            if (cost < bestCost) {
                bestCost = cost;
                bestAxis = a;
                bestSplit = b;
            }
        }
    }
    int32_t middle = begin;
    // The same binOf as in the counting pass, so the two sides hold just the items the cost was
    // computed for.
    if (bestAxis >= 0)
        middle = int32_t(std::partition(items.begin() + begin, items.begin() + end,
                                        [&](const BUILD_ITEM& item) { return binOf(item, bestAxis) <= bestSplit; }) -
                         items.begin());
    // More than kLeafSize items are left here, so halving by count leaves neither side empty and
    // the recursion ends.
    if (middle == begin || middle == end) {
        // Centres that no bin separates: halves by count along the longest axis.
        middle = begin + count / 2;
        std::nth_element(items.begin() + begin, items.begin() + middle, items.begin() + end,
                         [&](const BUILD_ITEM& a, const BUILD_ITEM& b) { return a.centre[axis] < b.centre[axis]; });
    }
    // The node takes its place before its children do, and is filled in after them. Its reference
    // is fetched only then, because the recursion appends to binary and may move its storage.
    const int32_t index = int32_t(binary.size());
    binary.push_back({});
    BOX3D leftBox, rightBox;
    const CHILD left = BuildNode(items, binary, begin, middle, leftBox);
    const CHILD right = BuildNode(items, binary, middle, end, rightBox);
    BINARY_NODE& node = binary[size_t(index)];
    node.children[0] = left;
    node.children[1] = right;
    SetBounds(leftBox, node.lows, node.highs, 0);
    SetBounds(rightBox, node.lows, node.highs, 1);
    return {index, 0};
}

// Makes one wide node from a binary node and returns its index in m_nodes. An inner left child and
// a leaf on the right give three slots: the left child's two, then the leaf.
int32_t CRayBvh::Collapse(const std::vector<BINARY_NODE>& binary, int32_t index, int32_t depth)
{
    // The node's children, each inner one replaced by its own two; their bounds are the
    // binary nodes' floats as they are.
    struct SLOT {
        CHILD child;
        float lows[3];
        float highs[3];
    };
    SLOT slots[4];
    int count = 0;
    const auto take = [&](const BINARY_NODE& from, int side) {
        SLOT& slot = slots[count++];
        slot.child = from.children[side];
        for (int axis = 0; axis < 3; ++axis) {
            slot.lows[axis] = from.lows[axis][side];
            slot.highs[axis] = from.highs[axis][side];
        }
    };
    const BINARY_NODE& node = binary[size_t(index)];
    for (int side = 0; side < 2; ++side) {
        const CHILD& child = node.children[side];
        if (child.count == 0) {
            take(binary[size_t(child.index)], 0);
            take(binary[size_t(child.index)], 1);
        } else {
            take(node, side);
        }
    }
    const int32_t at = int32_t(m_nodes.size());
    m_nodes.push_back({});
    // The deepest level reached, with the root passed in as 1; Traverse reserves three stack
    // entries for each level.
    m_depth = std::max(m_depth, depth);
    // Child indices change here from positions in binary to positions in m_nodes; leaves keep
    // their item ranges.
    for (int k = 0; k < count; ++k)
        if (slots[k].child.count == 0)
            slots[k].child.index = Collapse(binary, slots[k].child.index, depth + 1);
    // Fetched after the recursion, which may have moved m_nodes; the slots are local and survive
    // it.
    NODE& wide = m_nodes[size_t(at)];
    for (int k = 0; k < 4; ++k) {
        for (int axis = 0; axis < 3; ++axis) {
            wide.lows[axis][k] = k < count ? slots[k].lows[axis] : 0.0f;
            wide.highs[axis][k] = k < count ? slots[k].highs[axis] : 0.0f;
        }
        // Count -1 marks an unused slot. Traverse masks these out by count, since a ray through
        // the origin could still meet their zero bounds.
        wide.children[k] = k < count ? slots[k].child : CHILD{0, -1};
    }
    return at;
}
