#pragma once
// The closure rule for hip roofs, knowing nothing of how they are made, and the seeded table
// of outlines it is checked on: every face edge, cut at every corner lying on it, is shared
// piece by piece with another face or lies on the eave ring; the plan areas of the faces add
// up to the outline's; no corner leaves the outline's box; no corner stands higher than the
// steepest slope allows at its distance from the eaves.

#include "architecture/RoofSkeleton.h"
#include "geometry/Tolerance.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace roof_closure {
inline std::vector<POINT2D> Box(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}


struct OUTLINE_CASE {
    std::string name;
    std::vector<POINT2D> outline;   // counter-clockwise
    std::vector<double> slopes;     // one per edge; the last repeats
};

inline double SlopeOf(const OUTLINE_CASE& c, size_t i)
{
    return c.slopes[std::min(i, c.slopes.size() - 1)];
}

// Corners at angles, each at its own distance from the centre.
inline std::vector<POINT2D> Star(int n, unsigned seed, double inner, double outer, bool evenAngles)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> radius(inner, outer);
    std::uniform_real_distribution<double> turn(0.0, kTwoPi);
    std::vector<double> angles(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        angles[size_t(i)] = evenAngles ? i * kTwoPi / n : turn(random);
    std::sort(angles.begin(), angles.end());
    std::vector<POINT2D> outline;
    for (double a : angles) {
        const double r = radius(random);
        outline.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return outline;
}

// The cells a random walk visits, holes filled and corners where cells touch diagonally only
// filled out, walked round counter-clockwise; corners on straight runs left out. With a
// jitter every corner moves by up to that much in x and y: cells are 1 wide, so the outline
// stays simple.
inline std::vector<POINT2D> Walk(int steps, unsigned seed, double jitter)
{
    std::mt19937 random(seed);
    std::vector<std::pair<int, int>> visited = {{0, 0}};
    int x = 0, y = 0;
    for (int s = 0; s < steps; ++s) {
        switch (random() % 4) {
        case 0: ++x; break;
        case 1: --x; break;
        case 2: ++y; break;
        default: --y; break;
        }
        visited.push_back({x, y});
    }
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (const auto& [cx, cy] : visited) {
        x0 = std::min(x0, cx);
        x1 = std::max(x1, cx);
        y0 = std::min(y0, cy);
        y1 = std::max(y1, cy);
    }
    // A margin of one empty cell all round.
    const int w = x1 - x0 + 3, h = y1 - y0 + 3;
    std::vector<char> filled(size_t(w * h), 0);
    auto at = [&](int i, int j) -> char& { return filled[size_t(j * w + i)]; };
    for (const auto& [cx, cy] : visited)
        at(cx - x0 + 1, cy - y0 + 1) = 1;
    for (bool changed = true; changed;) {
        changed = false;
        // Everything the outside cannot reach is filled.
        std::vector<char> outside(filled.size(), 0);
        std::vector<int> stack = {0};
        outside[0] = 1;
        while (!stack.empty()) {
            const int c = stack.back();
            stack.pop_back();
            const int i = c % w, j = c / w;
            const int next[4][2] = {{i + 1, j}, {i - 1, j}, {i, j + 1}, {i, j - 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h)
                    continue;
                const int k = n[1] * w + n[0];
                if (!outside[size_t(k)] && !filled[size_t(k)]) {
                    outside[size_t(k)] = 1;
                    stack.push_back(k);
                }
            }
        }
        for (size_t k = 0; k < filled.size(); ++k)
            if (!outside[k] && !filled[k]) {
                filled[k] = 1;
                changed = true;
            }
        for (int j = 0; j + 1 < h; ++j)
            for (int i = 0; i + 1 < w; ++i) {
                const char a = at(i, j), b = at(i + 1, j), c = at(i, j + 1), d = at(i + 1, j + 1);
                if (a == d && b == c && a != b) {
                    (a ? at(i + 1, j) : at(i, j)) = 1;
                    changed = true;
                }
            }
    }
    // Boundary sides with the filled cell on their left, by their start corner.
    std::map<std::pair<int, int>, std::pair<int, int>> next;
    for (int j = 1; j + 1 < h; ++j)
        for (int i = 1; i + 1 < w; ++i) {
            if (!at(i, j))
                continue;
            if (!at(i, j - 1))
                next[{i, j}] = {i + 1, j};
            if (!at(i + 1, j))
                next[{i + 1, j}] = {i + 1, j + 1};
            if (!at(i, j + 1))
                next[{i + 1, j + 1}] = {i, j + 1};
            if (!at(i - 1, j))
                next[{i, j + 1}] = {i, j};
        }
    std::vector<std::pair<int, int>> ring;
    const auto start = next.begin()->first;
    auto p = start;
    do {
        ring.push_back(p);
        p = next[p];
    } while (p != start && ring.size() <= next.size());
    std::uniform_real_distribution<double> shake(-jitter, jitter);
    std::vector<POINT2D> outline;
    const size_t n = ring.size();
    for (size_t k = 0; k < n; ++k) {
        const auto& a = ring[(k + n - 1) % n];
        const auto& b = ring[k];
        const auto& c = ring[(k + 1) % n];
        const bool straight = (b.first - a.first) * (c.second - b.second) == (b.second - a.second) * (c.first - b.first);
        if (!straight)
            outline.push_back({double(b.first), double(b.second)});
    }
    for (POINT2D& q : outline) {
        q.x += shake(random);
        q.y += shake(random);
    }
    return outline;
}

inline std::vector<POINT2D> Regular(int n, double r)
{
    std::vector<POINT2D> outline;
    for (int i = 0; i < n; ++i)
        outline.push_back({r * std::cos(i * kTwoPi / n), r * std::sin(i * kTwoPi / n)});
    return outline;
}

inline std::vector<POINT2D> CombOutline(int teeth)
{
    const double length = 8.0 * teeth - 4.0;
    std::vector<POINT2D> outline = {{0, -6}, {length, -6}};
    for (int k = teeth - 1; k >= 0; --k) {
        if (k != teeth - 1)
            outline.push_back({8.0 * k + 4, 0});
        outline.push_back({8.0 * k + 4, 6});
        outline.push_back({8.0 * k, 6});
        if (k != 0)
            outline.push_back({8.0 * k, 0});
    }
    return outline;
}

// Every side of the outline in two halves on one line.
inline OUTLINE_CASE Halved(std::string name, const std::vector<POINT2D>& outline, std::vector<double> slopes)
{
    OUTLINE_CASE c{std::move(name), {}, {}};
    for (size_t i = 0; i < outline.size(); ++i) {
        const POINT2D& a = outline[i];
        const POINT2D& b = outline[(i + 1) % outline.size()];
        c.outline.push_back(a);
        c.outline.push_back({(a.x + b.x) / 2.0, (a.y + b.y) / 2.0});
    }
    for (size_t i = 0; i < c.outline.size(); ++i)
        c.slopes.push_back(slopes[i % slopes.size()]);
    return c;
}

inline std::vector<OUTLINE_CASE> RandomOutlines()
{
    std::vector<OUTLINE_CASE> cases;
    auto add = [&](std::string name, std::vector<POINT2D> outline, std::vector<double> slopes) {
        cases.push_back({std::move(name), std::move(outline), std::move(slopes)});
    };
    for (int n : {10, 40, 100, 150, 300, 500, 1000})
        for (unsigned seed : {1u, 2u, 3u})
            add("star " + std::to_string(n) + " seed " + std::to_string(seed), Star(n, seed, 4.0, 10.0, true), {30});
    for (int n : {200, 500, 1000})
        add("gentle star " + std::to_string(n), Star(n, 4, 9.0, 10.0, true), {30});
    for (int n : {60, 300})
        for (unsigned seed : {5u, 6u})
            add("uneven star " + std::to_string(n) + " seed " + std::to_string(seed), Star(n, seed, 2.0, 10.0, false),
                {25, 30, 40});
    add("star 200, mixed slopes", Star(200, 8, 4.0, 10.0, true), {20, 35, 50, 30});
    for (int steps : {20, 150, 600, 2000})
        for (unsigned seed : {1u, 2u}) {
            const std::string tail = std::to_string(steps) + " steps seed " + std::to_string(seed);
            add("rectilinear walk " + tail, Walk(steps, seed, 0.0), {30});
            add("walk " + tail, Walk(steps, seed, 0.2), {30});
        }
    // About 850 corners.
    add("rectilinear walk 15000 steps", Walk(15000, 4, 0.0), {30});
    add("walk 15000 steps", Walk(15000, 4, 0.2), {30});
    add("walk, mixed slopes", Walk(600, 3, 0.2), {25, 45, 35});
    add("regular 500", Regular(500, 10.0), {30});
    add("comb of 100", CombOutline(100), {30});
    return cases;
}

// A rectilinear walk with every corner moved by up to the jitter, named by all three.
inline OUTLINE_CASE JitteredWalk(int steps, unsigned seed, double jitter)
{
    std::ostringstream name;
    name << "rectilinear walk " << steps << " steps seed " << seed << ", corners moved by " << jitter;
    return {name.str(), Walk(steps, seed, jitter), {30}};
}

inline std::vector<OUTLINE_CASE> NearDegenerateOutlines()
{
    std::vector<POINT2D> run;
    std::mt19937 random(9);
    std::uniform_real_distribution<double> noise(-1e-6, 1e-6);
    for (int i = 0; i < 30; ++i)
        run.push_back({12.0 * i / 30.0, i == 0 ? 0.0 : noise(random)});
    run.push_back({12, 0});
    run.push_back({12, 8});
    run.push_back({0, 8});
    std::vector<POINT2D> notched = Star(100, 3, 4.0, 10.0, true);
    notched.insert(notched.begin() + 1, {notched[0].x + 1e-4 * (notched[1].x - notched[0].x),
                                         notched[0].y + 1e-4 * (notched[1].y - notched[0].y) + 1e-4});
    std::vector<OUTLINE_CASE> cases = {
        {"corner cut by 1e-4", {{0, 0}, {10, 0}, {10, 10 - 1e-4}, {10 - 1e-4, 10}, {0, 10}}, {30}},
        {"side stepped by 1e-4", {{0, 0}, {5, 0}, {5, 1e-4}, {12, 1e-4}, {12, 8}, {0, 8}}, {30}},
        {"corner 1 mm in from a side", {{0, 0}, {6, 0.001}, {12, 0}, {12, 8}, {0, 8}}, {30}},
        {"corner 1 mm out from a side", {{0, 0}, {6, -0.001}, {12, 0}, {12, 8}, {0, 8}}, {30}},
        {"near-collinear run", run, {30}},
        {"near-collinear run, mixed slopes", run, {30, 35, 40}},
        {"star with an edge of 1e-4", notched, {30}},
        {"rectangle 1e-4 wide", Box(0, 0, 10, 1e-4), {30}},
        {"comb, corners 1 mm off", [] {
             std::vector<POINT2D> comb = CombOutline(20);
             for (size_t i = 2; i < comb.size(); i += 3)
                 comb[i].x += 0.001;
             return comb;
         }(), {30}},
    };
    // Rectilinear walks with every corner moved by a hair: opposite sides of a corridor are
    // then nearly but not quite parallel, the corners between them run along the ridge at
    // up to a million times the speed of the fronts, and the events of a crossing corridor
    // fall within a hair of one another.
    const auto walks = [&](double jitter, std::initializer_list<int> lengths, unsigned seeds) {
        for (int steps : lengths)
            for (unsigned seed = 1; seed <= seeds; ++seed)
                cases.push_back(JitteredWalk(steps, seed, jitter));
    };
    walks(1e-6, {150, 600}, 20);
    walks(1e-6, {2000}, 4);
    walks(1e-5, {150, 600}, 5);
    walks(1e-4, {150, 600}, 5);
    return cases;
}

// Rectilinear walks of 20 to 2,000 steps, 60 seeds each, with every corner moved by 1e-7 to
// 1e-10: sides of a corridor so close to parallel that the corners between them would race
// at up to ten billion times the front speed, along corridors crossing one another.
inline std::vector<OUTLINE_CASE> HairJitteredWalks()
{
    std::vector<OUTLINE_CASE> cases;
    for (double jitter : {1e-7, 1e-8, 1e-9, 1e-10})
        for (int steps : {20, 150, 600, 2000})
            for (unsigned seed = 1; seed <= 60; ++seed)
                cases.push_back(JitteredWalk(steps, seed, jitter));
    return cases;
}

inline std::vector<OUTLINE_CASE> SlopeChangeOutlines()
{
    const std::vector<POINT2D> split = {{0, 0}, {6, 0}, {12, 0}, {12, 8}, {0, 8}};
    return {
        {"30 then 45", split, {30, 45, 30, 30, 30}},
        {"45 then 30", split, {45, 30, 30, 30, 30}},
        {"20, 40 and 60 on one side", {{0, 0}, {4, 0}, {8, 0}, {12, 0}, {12, 8}, {0, 8}}, {20, 40, 60, 30, 30, 30}},
        {"two sides changing", {{0, 0}, {6, 0}, {12, 0}, {12, 8}, {6, 8}, {0, 8}}, {30, 45, 30, 50, 35, 30}},
        {"L with a change", {{0, 0}, {5, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}, {30, 50, 30}},
        Halved("square, halves at 30 and 45", Box(0, 0, 10, 10), {30, 45}),
        Halved("comb of 10, halves at 30 and 40", CombOutline(10), {30, 40}),
        Halved("star 60, halves at 25 and 45", Star(60, 5, 4.0, 10.0, true), {25, 45}),
        // Fronts of different speeds come to lie on one line only after some events.
        Halved("rectilinear walk, halves at 30 and 40", Walk(66, 136, 0.0), {30, 40}),
        Halved("another rectilinear walk, halves at 30 and 40", Walk(108, 118, 0.0), {30, 40}),
        // Steps wall in a part of the roof all round.
        Halved("walk with a part walled in by steps", Walk(115, 215, 0.0), {30, 40}),
        // A step between two pieces of one front, its corners moving as one.
        Halved("walk with a step of no length", Walk(412, 302, 0.0), {30, 40}),
    };
}

struct CLOSURE {
    int faces = 0;            // faces of some area expected
    int missing = 0;          // of those, faces that came out empty
    int open = 0;             // edge pieces neither shared nor on the eave ring
    int outside = 0;          // corners outside the outline's box
    int tooHigh = 0;          // corners above the steepest slope times their distance to the eaves
    int offPlane = 0;         // corners off the plane that rises from their face's eave
    int brokenFronts = 0;     // events after which the skeleton's wavefront was found broken
    int searchMisses = 0;     // split searches that chose otherwise than a look at every segment
    double areaRatio = 0.0;   // the faces' plan areas over the outline's
    double absRatio = 0.0;    // the same with every face's area counted positive

    bool Sound() const
    {
        return missing == 0 && open == 0 && outside == 0 && tooHigh == 0 && offPlane == 0 && brokenFronts == 0 && searchMisses == 0 &&
               std::fabs(areaRatio - 1.0) < 1e-7 &&
               std::fabs(absRatio - 1.0) < 1e-7;
    }
    std::string Describe() const
    {
        std::ostringstream s;
        s.precision(10);
        s << faces << " faces, " << missing << " missing, " << open << " open pieces, " << outside
          << " corners outside the box, " << tooHigh << " too high, " << offPlane << " off their plane, " << brokenFronts
          << " events leaving the wavefront broken, " << searchMisses << " split searches missing, area ratio " << areaRatio << " (unsigned "
          << absRatio << ")";
        return s.str();
    }
};

inline double SegmentDistance(const POINT2D& p, const POINT2D& a, const POINT2D& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = dx * dx + dy * dy;
    const double t = len > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// The rule on a set of faces (closed 3D polygons, upright ones included) over the ring (one
// slope per side). eaves gives the side each face rises from, -1 for an upright face. Where
// an upright step stands, fronts from across it cannot lower the roof beside it: a corner is
// then only held below the steepest slope times the outline's box diagonal.
inline CLOSURE CheckClosure(const std::vector<POINT2D>& ring, const std::vector<double>& slopes,
                            const std::vector<std::vector<POINT3D>>& faces, const std::vector<int>& eaves)
{
    const double steepest = *std::max_element(slopes.begin(), slopes.end());
    const bool steps = std::find(eaves.begin(), eaves.end(), -1) != eaves.end();
    CLOSURE result;
    BOX2D box{1e300, 1e300, -1e300, -1e300};
    double ringArea = 0.0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const POINT2D& a = ring[i];
        const POINT2D& b = ring[(i + 1) % ring.size()];
        ringArea += a.x * b.y - b.x * a.y;
        box.xmin = std::min(box.xmin, a.x);
        box.ymin = std::min(box.ymin, a.y);
        box.xmax = std::max(box.xmax, a.x);
        box.ymax = std::max(box.ymax, a.y);
    }
    ringArea /= 2.0;
    const double scale = std::max(box.xmax - box.xmin, box.ymax - box.ymin);
    const double tol = 1e-7 * scale;
    auto ringDistance = [&](const POINT2D& p) {
        double d = 1e300;
        for (size_t i = 0; i < ring.size(); ++i)
            d = std::min(d, SegmentDistance(p, ring[i], ring[(i + 1) % ring.size()]));
        return d;
    };

    // Every corner, welded with those within the tolerance.
    struct CORNER {
        POINT3D p;
        int face;
    };
    std::vector<CORNER> corners;
    double sum = 0.0, absSum = 0.0;
    for (size_t f = 0; f < faces.size(); ++f) {
        double area = 0.0;
        const auto& poly = faces[f];
        for (size_t k = 0; k < poly.size(); ++k) {
            const POINT3D& a = poly[k];
            const POINT3D& b = poly[(k + 1) % poly.size()];
            area += a.x * b.y - b.x * a.y;
            corners.push_back({a, int(f)});
            if (a.x < box.xmin - tol || a.x > box.xmax + tol || a.y < box.ymin - tol || a.y > box.ymax + tol)
                ++result.outside;
            const double reach = steps ? std::hypot(box.xmax - box.xmin, box.ymax - box.ymin) : ringDistance({a.x, a.y});
            if (a.z < -tol || a.z > std::tan(steepest * kDegToRad) * reach * (1.0 + 1e-9) + tol)
                ++result.tooHigh;
            if (eaves[f] >= 0) {
                const POINT2D& e0 = ring[size_t(eaves[f])];
                const POINT2D& e1 = ring[(size_t(eaves[f]) + 1) % ring.size()];
                const double len = std::hypot(e1.x - e0.x, e1.y - e0.y);
                const double inward = ((e1.x - e0.x) * (a.y - e0.y) - (e1.y - e0.y) * (a.x - e0.x)) / len;
                if (std::fabs(a.z - std::tan(slopes[size_t(eaves[f])] * kDegToRad) * inward) > tol)
                    ++result.offPlane;
            }
        }
        // Faces run clockwise: up from the eave start, down to the eave end.
        sum += -area / 2.0;
        absSum += std::fabs(area) / 2.0;
    }
    result.areaRatio = sum / ringArea;
    result.absRatio = absSum / ringArea;

    std::vector<int> order(corners.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return corners[size_t(a)].p.x < corners[size_t(b)].p.x; });
    std::vector<int> parent(corners.size());
    std::iota(parent.begin(), parent.end(), 0);
    std::function<int(int)> root = [&](int i) { return parent[size_t(i)] == i ? i : parent[size_t(i)] = root(parent[size_t(i)]); };
    auto near = [&](const POINT3D& a, const POINT3D& b) {
        return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
    };
    for (size_t i = 0; i < order.size(); ++i)
        for (size_t j = i + 1; j < order.size(); ++j) {
            const CORNER& a = corners[size_t(order[i])];
            const CORNER& b = corners[size_t(order[j])];
            if (b.p.x - a.p.x > tol)
                break;
            if (near(a.p, b.p))
                parent[size_t(root(order[i]))] = root(order[j]);
        }
    std::vector<double> xs(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        xs[i] = corners[size_t(order[i])].p.x;

    // Pieces by their two welded ends, with the faces that have them.
    std::map<std::pair<int, int>, std::set<int>> pieces;
    struct PIECE {
        int a, b, face;
        POINT3D pa, pb;
    };
    std::vector<PIECE> all;
    size_t first = 0;
    for (size_t f = 0; f < faces.size(); ++f) {
        const auto& poly = faces[f];
        for (size_t k = 0; k < poly.size(); ++k) {
            const size_t ia = first + k, ib = first + (k + 1) % poly.size();
            const POINT3D& a = poly[k];
            const POINT3D& b = poly[(k + 1) % poly.size()];
            const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
            const double len = dx * dx + dy * dy + dz * dz;
            std::vector<std::pair<double, int>> cuts = {{0.0, root(int(ia))}, {1.0, root(int(ib))}};
            const auto lo = std::lower_bound(xs.begin(), xs.end(), std::min(a.x, b.x) - tol);
            for (auto it = lo; it != xs.end() && *it <= std::max(a.x, b.x) + tol; ++it) {
                const int c = order[size_t(it - xs.begin())];
                const POINT3D& q = corners[size_t(c)].p;
                if (len <= 0.0)
                    break;
                const double t = ((q.x - a.x) * dx + (q.y - a.y) * dy + (q.z - a.z) * dz) / len;
                if (t <= 0.0 || t >= 1.0)
                    continue;
                if (std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy, q.z - a.z - t * dz) <= tol)
                    cuts.push_back({t, root(c)});
            }
            std::sort(cuts.begin(), cuts.end());
            for (size_t i = 0; i + 1 < cuts.size(); ++i) {
                const int u = cuts[i].second, v = cuts[i + 1].second;
                if (u == v)
                    continue;
                pieces[{std::min(u, v), std::max(u, v)}].insert(int(f));
                all.push_back({u, v, int(f), corners[size_t(u)].p, corners[size_t(v)].p});
            }
        }
        first += poly.size();
    }
    for (const PIECE& piece : all) {
        if (pieces[{std::min(piece.a, piece.b), std::max(piece.a, piece.b)}].size() > 1)
            continue;
        const POINT2D mid{(piece.pa.x + piece.pb.x) / 2.0, (piece.pa.y + piece.pb.y) / 2.0};
        const bool onRing = std::fabs(piece.pa.z) <= tol && std::fabs(piece.pb.z) <= tol &&
                            ringDistance({piece.pa.x, piece.pa.y}) <= tol && ringDistance({piece.pb.x, piece.pb.y}) <= tol &&
                            ringDistance(mid) <= tol;
        if (!onRing)
            ++result.open;
    }
    return result;
}

// The skeleton's faces and steps over the outline, checked.
inline CLOSURE CheckSkeleton(const OUTLINE_CASE& c)
{
    std::vector<SEGMENT2D> eaves;
    std::vector<double> slopes;
    const size_t n = c.outline.size();
    for (size_t i = 0; i < n; ++i) {
        SEGMENT2D e;
        e.Set(c.outline[i].x, c.outline[i].y, c.outline[(i + 1) % n].x, c.outline[(i + 1) % n].y);
        eaves.push_back(e);
        slopes.push_back(SlopeOf(c, i));
    }
    std::vector<CRoofSkeleton::FACE> steps;
    const std::vector<CRoofSkeleton::FACE> built = CRoofSkeleton::Build(eaves, slopes, &steps);
    std::vector<std::vector<POINT3D>> faces;
    std::vector<int> from;
    int expected = 0, missing = 0;
    for (size_t i = 0; i < n; ++i) {
        ++expected;
        if (built[i].points.size() < 3) {
            ++missing;
            continue;
        }
        faces.push_back(built[i].points);
        from.push_back(int(i));
    }
    for (const CRoofSkeleton::FACE& step : steps) {
        faces.push_back(step.points);
        from.push_back(-1);
    }
    CLOSURE result = CheckClosure(c.outline, slopes, faces, from);
    result.faces = expected;
    result.missing = missing;
    // The wavefront check costs the square of the corners at every event.
    if (n <= 300)
        result.brokenFronts = CRoofSkeleton::CountWavefrontFaults(eaves, slopes);
    // The quick split search beside a look at every segment: the square of the corners.
    result.searchMisses = CRoofSkeleton::CountSplitSearchMisses(eaves, slopes);
    return result;
}

} // namespace roof_closure
