#include "architecture/RoofSkeleton.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <queue>

namespace {

constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;
// A flat eave would move infinitely fast: slopes are kept above this (degrees).
constexpr double kMinimumSlope = 0.01;
// Sine of the angle below which two eaves count as parallel. A corner between eaves that far
// from parallel would run at more than a hundred million times the speed of the fronts, so
// fast that the rounding of event times alone puts it past other fronts; treating them as
// parallel moves nothing by more than this times the outline's size, the distance at which
// corners count as meeting.
constexpr double kParallelSine = 1e-8;
constexpr double kNever = std::numeric_limits<double>::infinity();

POINT2D Add(const POINT2D& a, const POINT2D& b) { return {a.x + b.x, a.y + b.y}; }
POINT2D Sub(const POINT2D& a, const POINT2D& b) { return {a.x - b.x, a.y - b.y}; }
POINT2D Scale(const POINT2D& a, double k) { return {a.x * k, a.y * k}; }
double Dot(const POINT2D& a, const POINT2D& b) { return a.x * b.x + a.y * b.y; }
double Cross(const POINT2D& a, const POINT2D& b) { return a.x * b.y - a.y * b.x; }

// A line of the wavefront: the points p with normal . p = offset + speed * t at time t.
struct WAVE_EDGE {
    POINT2D direction;
    POINT2D normal;   // inwards, left of the direction
    double speed = 0.0;
    double offset = 0.0;
    int face = -1;    // the eave it comes from; -1 for a step between collinear eaves
};

// A corner of the wavefront between its left (incoming) and right (outgoing) edge.
struct WAVE_VERTEX {
    POINT2D origin;   // where it was at time born
    double born = 0.0;
    POINT2D velocity;
    int left = -1;
    int right = -1;
    int prev = -1;
    int next = -1;
    int node = -1;    // the skeleton node it starts from
    int loop = 0;     // the wavefront component it belongs to
    bool alive = true;
    bool reflex = false;
};

struct NODE {
    POINT2D point;
    double height;
};

// The path of a corner between two nodes, with the wavefront edges on either side.
struct ARC {
    int from;
    int to;
    int leftEdge;
    int rightEdge;
};

struct EVENT {
    double time;
    int kind;   // 0: the segment vertex -> a shrinks to nothing; 1: vertex reaches a -> b
    int vertex;
    int a;
    int b;
    bool operator>(const EVENT& o) const
    {
        if (time != o.time)
            return time > o.time;
        if (kind != o.kind)
            return kind > o.kind;
        return vertex > o.vertex;
    }
};

// A corner filed under a cell of the grid, current while its serial is the corner's, with
// the figure the cell keeps the greatest of (how fast a segment can move away, a reflex
// corner's split time).
struct ENTRY {
    int id;
    int serial;
    double value;
};

// The entries of one cell and the greatest value among them.
struct CELL {
    std::vector<ENTRY> entries;
    double most = 0.0;
};

class SKELETON {
public:
    SKELETON(double scale, bool checkWavefront, bool checkSearch)
        : m_eps(1e-9 * scale), m_meet(1e-8 * scale), m_checkWavefront(checkWavefront), m_checkSearch(checkSearch)
    {
    }

    int faults = 0;   // events after which the wavefront was found broken, when checked
    int misses = 0;   // split searches that differed from a look at every segment, when checked
    std::vector<std::pair<int, int>> steps;   // step edges with the node each rises from
    std::vector<std::vector<int>> lids;       // nodes round the parts walled in by steps

    std::vector<WAVE_EDGE> edges;
    std::vector<WAVE_VERTEX> vertices;
    std::vector<NODE> nodes;
    std::vector<ARC> arcs;

    int AddNode(const POINT2D& p, double height)
    {
        nodes.push_back({p, height});
        return int(nodes.size()) - 1;
    }

    int AddVertex(const POINT2D& p, double time, int left, int right, int node)
    {
        WAVE_VERTEX v;
        v.origin = p;
        v.born = time;
        v.left = left;
        v.right = right;
        v.node = node;
        v.velocity = Velocity(left, right);
        v.reflex = Cross(edges[size_t(left)].direction, edges[size_t(right)].direction) < -kParallelSine;
        m_reflexAlive += v.reflex ? 1 : 0;
        vertices.push_back(v);
        m_best.push_back(kNever);
        m_window.push_back(kNever);
        m_life.push_back(kNever);
        m_edgeTime.push_back(kNever);
        m_edgeNext.push_back(-1);
        m_searched.push_back(0);
        m_stamp.push_back(0);
        m_segmentSerial.push_back(0);
        m_reflexSerial.push_back(0);
        return int(vertices.size()) - 1;
    }

    void Link(int a, int b)
    {
        vertices[size_t(a)].next = b;
        vertices[size_t(b)].prev = a;
    }

    // The step from the slower front to the faster one through p; the node it rises from is
    // kept with it for its face.
    int AddStep(const POINT2D& p, int left, int right, int node)
    {
        const WAVE_EDGE& l = edges[size_t(left)];
        const WAVE_EDGE& r = edges[size_t(right)];
        WAVE_EDGE step;
        step.direction = r.speed > l.speed ? l.normal : Scale(l.normal, -1.0);
        step.normal = {-step.direction.y, step.direction.x};
        step.speed = 0.0;
        step.offset = Dot(step.normal, p);
        edges.push_back(step);
        steps.push_back({int(edges.size()) - 1, node});
        return int(edges.size()) - 1;
    }

    // Starts the propagation once the ring is linked.
    void Run()
    {
        MakeGrid();
        for (size_t i = 0; i < vertices.size(); ++i)
            PushEdgeEvent(int(i));
        for (size_t i = 0; i < vertices.size(); ++i)
            AddSegment(int(i));
        for (size_t i = 0; i < vertices.size(); ++i)
            if (vertices[i].reflex)
                PushSplitEvent(int(i));
        const size_t limit = 64 * vertices.size() + 1024;
        size_t pops = 0;
        while (!m_events.empty() && pops++ < limit) {
            const EVENT event = m_events.top();
            m_events.pop();
            if (event.kind == 0)
                TakeEdgeEvent(event);
            else
                TakeSplitEvent(event);
            if (m_checkWavefront)
                CheckWavefront();
            if (m_checkSearch)
                CheckWindows();
        }
        Freeze();
    }

private:
    // Every reflex corner that has searched is gone before the window it searched ends, or
    // has searched again: else an event beyond the window may have been missed.
    void CheckWindows()
    {
        for (size_t v = 0; v < vertices.size(); ++v)
            if (vertices[v].alive && ((vertices[v].reflex && m_searched[v] && m_now > m_window[v]) ||
                                      (m_segmentSerial[v] > 0 && m_now > m_life[v])))
                ++misses;
    }

    // The wavefront as it must stand between events: every corner linked both ways to live
    // corners with the edge between them shared, no segment turned inside out, no two
    // segments crossing. Quadratic: taken only when asked for.
    void CheckWavefront()
    {
        bool broken = false;
        const double tolerance = 1e3 * m_eps;
        for (size_t i = 0; i < vertices.size() && !broken; ++i) {
            const WAVE_VERTEX& v = vertices[i];
            if (!v.alive)
                continue;
            const WAVE_VERTEX& w = vertices[size_t(v.next)];
            const double length = Dot(Sub(At(w, m_now), At(v, m_now)), edges[size_t(v.right)].direction);
            broken = !w.alive || w.prev != int(i) || v.right != w.left || w.loop != v.loop || length < -tolerance;
        }
        // Which side of the line p -> q the point r lies on; 0 within the distance at which
        // corners count as meeting, where events of one moment may not have been taken yet.
        auto side = [&](const POINT2D& p, const POINT2D& q, const POINT2D& r) {
            const double c = Cross(Sub(q, p), Sub(r, p));
            const double reach = m_meet * std::hypot(q.x - p.x, q.y - p.y);
            return c > reach ? 1 : c < -reach ? -1 : 0;
        };
        for (size_t i = 0; i < vertices.size() && !broken; ++i) {
            if (!vertices[i].alive)
                continue;
            const POINT2D p = At(int(i), m_now);
            const POINT2D q = At(vertices[i].next, m_now);
            for (size_t j = i + 1; j < vertices.size() && !broken; ++j) {
                if (!vertices[j].alive || int(j) == vertices[i].next || int(i) == vertices[j].next)
                    continue;
                const POINT2D r = At(int(j), m_now);
                const POINT2D t = At(vertices[j].next, m_now);
                broken = side(p, q, r) * side(p, q, t) < 0 && side(r, t, p) * side(r, t, q) < 0;
            }
        }
        if (broken)
            ++faults;
    }
    POINT2D At(const WAVE_VERTEX& v, double time) const
    {
        return Add(v.origin, Scale(v.velocity, time - v.born));
    }
    POINT2D At(int v, double time) const { return At(vertices[size_t(v)], time); }

    POINT2D Velocity(int left, int right) const
    {
        const WAVE_EDGE& l = edges[size_t(left)];
        const WAVE_EDGE& r = edges[size_t(right)];
        const double det = Cross(l.normal, r.normal);
        if (std::fabs(det) > kParallelSine)
            return {(l.speed * r.normal.y - r.speed * l.normal.y) / det,
                    (l.normal.x * r.speed - r.normal.x * l.speed) / det};
        // Parallel edges on one line move on together; opposite ones have met and are about
        // to vanish with the events of this moment.
        if (Dot(l.normal, r.normal) > 0.0)
            return Scale(l.normal, (l.speed + r.speed) / 2.0);
        return {0.0, 0.0};
    }

    // When the segment from v to its next corner has shrunk to nothing.
    double EdgeEventTime(int v) const
    {
        const WAVE_VERTEX& a = vertices[size_t(v)];
        const WAVE_VERTEX& b = vertices[size_t(a.next)];
        const POINT2D& d = edges[size_t(a.right)].direction;
        const double from = std::max({a.born, b.born, m_now});
        const double length = Dot(Sub(At(b, from), At(a, from)), d);
        const double rate = Dot(Sub(b.velocity, a.velocity), d);
        // A segment of no length that does not grow (its corners moving as one) goes now.
        if (length <= m_eps && rate <= 1e-12)
            return from;
        if (rate >= -1e-12)
            return kNever;
        return from - length / rate;
    }

    // When the reflex corner v reaches the segment a -> a.next, within its extent then; never
    // when the segment has surely changed by then (its successors are looked at when made).
    double SplitTime(int v, int a) const
    {
        const WAVE_VERTEX& corner = vertices[size_t(v)];
        const WAVE_VERTEX& start = vertices[size_t(a)];
        const int b = start.next;
        if (a == v || b == v || start.loop != corner.loop)
            return kNever;
        const WAVE_EDGE& e = edges[size_t(start.right)];
        const double from = std::max(corner.born, m_now);
        const double distance = Dot(e.normal, At(corner, from)) - (e.offset + e.speed * from);
        const double rate = Dot(e.normal, corner.velocity) - e.speed;
        if (distance < -m_eps || rate >= -1e-12)
            return kNever;
        const double time = from - std::max(distance, 0.0) / rate;
        const POINT2D p = At(corner, time);
        const POINT2D pa = At(a, time);
        const double length = Dot(Sub(At(b, time), pa), e.direction);
        const double along = Dot(Sub(p, pa), e.direction);
        if (length < -m_eps || along < -m_eps || along > length + m_eps || time > m_life[size_t(a)])
            return kNever;
        return time;
    }

    // The time by which the corner v has surely gone with the edge event queued for one of
    // its two segments.
    double Window(int v) const
    {
        return Margined(std::min(QueuedEdgeEvent(v), QueuedEdgeEvent(vertices[size_t(v)].prev)));
    }

    // A segment of the reflex corner u was made anew, so it may live longer than the window
    // it searched: search again unless an event within the old window is known.
    void Widen(int u)
    {
        if (!vertices[size_t(u)].alive || !vertices[size_t(u)].reflex || !m_searched[size_t(u)])
            return;
        if (m_best[size_t(u)] < m_window[size_t(u)] || Window(u) <= m_window[size_t(u)])
            return;
        PushSplitEvent(u);
    }

    void PushEdgeEvent(int v)
    {
        const double time = EdgeEventTime(v);
        const int next = vertices[size_t(v)].next;
        if (time < kNever)
            m_events.push({time, 0, v, next, -1});
        // The earliest edge event queued for the segment as it stands.
        if (m_edgeNext[size_t(v)] != next)
            m_edgeTime[size_t(v)] = kNever;
        m_edgeNext[size_t(v)] = next;
        m_edgeTime[size_t(v)] = std::min(m_edgeTime[size_t(v)], time);
    }

    // When the edge event queued for the segment v -> v.next comes; never when none is.
    double QueuedEdgeEvent(int v) const
    {
        return m_edgeNext[size_t(v)] == vertices[size_t(v)].next ? m_edgeTime[size_t(v)] : kNever;
    }

    // The given time of a queued edge event (taken at once if it lies before now) with a
    // margin for rounding.
    double Margined(double end) const
    {
        end = std::max(end, m_now);
        return end + 1e-6 * (end - m_now) + m_meet;
    }

    // ---- the grid that keeps the searches for split events near ----
    // Segments are filed under the cells of their box when they appear; since then each has
    // moved at most m_fastest times the time. Reflex corners are filed under the box of their
    // path up to their earliest known split event.

    void MakeGrid()
    {
        BOX2D box{kNever, kNever, -kNever, -kNever};
        for (const WAVE_VERTEX& v : vertices) {
            box.xmin = std::min(box.xmin, v.origin.x);
            box.ymin = std::min(box.ymin, v.origin.y);
            box.xmax = std::max(box.xmax, v.origin.x);
            box.ymax = std::max(box.ymax, v.origin.y);
        }
        const double w = box.xmax - box.xmin;
        const double h = box.ymax - box.ymin;
        const double n = double(vertices.size());
        // About sixteen corners' share of the box per cell: on jagged outlines the searches
        // cost more per cell visited than per segment looked at.
        m_cell = std::max({4.0 * std::sqrt(w * h / n), std::max(w, h) / 1024.0, 1e-300});
        m_low = {box.xmin, box.ymin};
        m_nx = int(w / m_cell) + 1;
        m_ny = int(h / m_cell) + 1;
        m_segmentCells.assign(size_t(m_nx) * size_t(m_ny), {});
        m_fastCells.assign(size_t(m_nx) * size_t(m_ny), {});
        for (const WAVE_EDGE& e : edges)
            m_fastReach = std::max(m_fastReach, 4.0 * e.speed);
        m_reflexCells.assign(size_t(m_nx) * size_t(m_ny), {});
        m_hullCells.assign(size_t(m_nx) * size_t(m_ny), {});
    }

    // Whether the point lies within the grid's size of the grid.
    bool Near(const POINT2D& p) const
    {
        const double size = m_cell * double(m_nx + m_ny);
        return p.x >= m_low.x - size && p.x <= m_low.x + 2.0 * size && p.y >= m_low.y - size &&
               p.y <= m_low.y + 2.0 * size;
    }

    // Clamped before the conversion: a point far out (a corner's path to a distant event)
    // would overflow an int.
    int CellX(double x) const { return int(std::clamp((x - m_low.x) / m_cell, 0.0, double(m_nx - 1))); }
    int CellY(double y) const { return int(std::clamp((y - m_low.y) / m_cell, 0.0, double(m_ny - 1))); }

    // Files the id under every cell the segment p -> q passes through, column by column,
    // with the serial that marks the entry current.
    void File(std::vector<CELL>& cells, const POINT2D& p, const POINT2D& q, int id, int serial, double value)
    {
        const double xlo = std::min(p.x, q.x), xhi = std::max(p.x, q.x);
        const int x0 = CellX(xlo), x1 = CellX(xhi);
        const double dx = q.x - p.x;
        const double margin = 1e-9 * m_cell;
        for (int x = x0; x <= x1; ++x) {
            double ya = std::min(p.y, q.y), yb = std::max(p.y, q.y);
            if (x0 != x1 && std::fabs(dx) > 0.0) {
                const double left = x == x0 ? xlo : m_low.x + x * m_cell;
                const double right = x == x1 ? xhi : m_low.x + (x + 1) * m_cell;
                const double atLeft = p.y + (q.y - p.y) * (left - p.x) / dx;
                const double atRight = p.y + (q.y - p.y) * (right - p.x) / dx;
                ya = std::min(atLeft, atRight);
                yb = std::max(atLeft, atRight);
            }
            const int y0 = CellY(ya - margin), y1 = CellY(yb + margin);
            for (int y = y0; y <= y1; ++y) {
                CELL& cell = cells[size_t(y) * size_t(m_nx) + size_t(x)];
                cell.entries.push_back({id, serial, value});
                cell.most = std::max(cell.most, value);
            }
        }
    }

    // Calls visit with every current entry of the cell; entries filed before their corner
    // died or was filed again are dropped, and the cell's greatest value is taken afresh.
    template <class VISIT>
    void Scan(CELL& cell, const std::vector<int>& serials, VISIT&& visit)
    {
        cell.most = 0.0;
        for (size_t i = 0; i < cell.entries.size();) {
            const ENTRY entry = cell.entries[i];
            if (!vertices[size_t(entry.id)].alive || entry.serial != serials[size_t(entry.id)]) {
                cell.entries[i] = cell.entries.back();
                cell.entries.pop_back();
                continue;
            }
            cell.most = std::max(cell.most, entry.value);
            ++i;
            visit(entry.id);
        }
    }

    // Whether the box lies farther than reach from cell (x, y); never when they touch.
    bool Beyond(const BOX2D& box, int x, int y, double reach) const
    {
        const double left = m_low.x + x * m_cell, bottom = m_low.y + y * m_cell;
        double dx = left - box.xmax;
        if (box.xmin - (left + m_cell) > dx)
            dx = box.xmin - (left + m_cell);
        double dy = bottom - box.ymax;
        if (box.ymin - (bottom + m_cell) > dy)
            dy = box.ymin - (bottom + m_cell);
        dx = dx > 0.0 ? dx : 0.0;
        dy = dy > 0.0 ? dy : 0.0;
        if (dx == 0.0 && dy == 0.0)
            return false;
        return reach < 0.0 || dx * dx + dy * dy > reach * reach;
    }

    // How fast the segment a -> a.next can move away from where it stands: its line moves at
    // its edge's speed, and it grows only where an end slides outwards along it. A thin
    // spike's tip runs fast, but its segments only shrink.
    double Reach(int a) const
    {
        const WAVE_VERTEX& v = vertices[size_t(a)];
        const WAVE_VERTEX& w = vertices[size_t(v.next)];
        const WAVE_EDGE& e = edges[size_t(v.right)];
        const double grows = std::max({0.0, -Dot(v.velocity, e.direction), Dot(w.velocity, e.direction)});
        return e.speed + grows;
    }

    // The greatest reach of a live segment.
    double Fastest()
    {
        while (!m_speeds.empty()) {
            const SPEED& top = m_speeds.top();
            if (vertices[size_t(top.id)].alive && m_segmentSerial[size_t(top.id)] == top.serial)
                return top.reach;
            m_speeds.pop();
        }
        return 0.0;
    }

    // The latest split event known of a live reflex corner.
    double Horizon()
    {
        while (!m_horizons.empty()) {
            const auto [time, v] = m_horizons.top();
            if (vertices[size_t(v)].alive && m_best[size_t(v)] == time)
                return time;
            m_horizons.pop();
        }
        return 0.0;
    }

    // The time by which the segment a -> a.next has surely changed: one of its corners goes
    // at the latest with the edge event queued for one of its own segments.
    double Life(int a) const
    {
        const WAVE_VERTEX& v = vertices[size_t(a)];
        return Margined(std::min({QueuedEdgeEvent(v.prev), QueuedEdgeEvent(a), QueuedEdgeEvent(v.next)}));
    }

    // Where the segment a -> a.next can be until its life ends: both its ends move on
    // straight, so it stays within the hull of where it stands now and where it stands then.
    std::array<POINT2D, 4> Sweep(int a) const
    {
        const int b = vertices[size_t(a)].next;
        const double life = m_life[size_t(a)];
        return {At(a, m_now), At(b, m_now), At(a, life), At(b, life)};
    }

    // Calls visit with every cell the hull of the points meets (within the meeting distance),
    // column by column in the order of step's x, and in a column in the order of its y, until
    // visit says to stop.
    template <size_t N, class VISIT>
    void ForCells(const std::array<POINT2D, N>& points, const POINT2D& step, VISIT&& visit) const
    {
        double xlo = kNever, xhi = -kNever;
        for (const POINT2D& q : points) {
            xlo = std::min(xlo, q.x);
            xhi = std::max(xhi, q.x);
        }
        const double margin = m_meet + 1e-9 * m_cell;
        const int x0 = CellX(xlo - margin), x1 = CellX(xhi + margin);
        for (int i = 0; i <= x1 - x0; ++i) {
            const int x = step.x < 0.0 ? x1 - i : x0 + i;
            // The hull's stretch over the column lies on the segments between its points.
            const double left = x == x0 ? -kNever : m_low.x + x * m_cell - margin;
            const double right = x == x1 ? kNever : m_low.x + (x + 1) * m_cell + margin;
            double ylo = kNever, yhi = -kNever;
            for (size_t j = 0; j < N; ++j)
                for (size_t k = j; k < N; ++k) {
                    const POINT2D& p = points[j];
                    const POINT2D& q = points[k];
                    const double from = std::max(left, std::min(p.x, q.x));
                    const double to = std::min(right, std::max(p.x, q.x));
                    if (from > to)
                        continue;
                    const double dx = q.x - p.x;
                    const double ya = dx == 0.0 ? p.y : p.y + (q.y - p.y) * ((from - p.x) / dx);
                    const double yb = dx == 0.0 ? q.y : p.y + (q.y - p.y) * ((to - p.x) / dx);
                    ylo = std::min({ylo, ya, yb});
                    yhi = std::max({yhi, ya, yb});
                }
            if (ylo > yhi)
                continue;
            const int y0 = CellY(ylo - margin), y1 = CellY(yhi + margin);
            for (int k = 0; k <= y1 - y0; ++k)
                if (!visit(x, step.y < 0.0 ? y1 - k : y0 + k))
                    return;
        }
    }

    // The segment a -> a.next as it stands now: under every cell it can pass through in its
    // life when that ends, else under the cells it stands in with how fast it can move away.
    void AddSegment(int a)
    {
        const WAVE_VERTEX& v = vertices[size_t(a)];
        const WAVE_VERTEX& w = vertices[size_t(v.next)];
        const int serial = ++m_segmentSerial[size_t(a)];
        // A sweep reaching far past the grid is no use, and reckoned too coarsely there.
        const double life = Life(a);
        // Sweeps serve only the searches of reflex corners.
        m_life[size_t(a)] = m_reflexAlive > 0 && Near(At(v, life)) && Near(At(w, life)) ? life : kNever;
        if (m_life[size_t(a)] < kNever) {
            ForCells(Sweep(a), POINT2D{0.0, 0.0}, [&](int x, int y) {
                m_hullCells[size_t(y) * size_t(m_nx) + size_t(x)].entries.push_back({a, serial, 0.0});
                return true;
            });
            return;
        }
        const double reach = Reach(a);
        File(reach > m_fastReach ? m_fastCells : m_segmentCells, At(v, m_now), At(w, m_now), a, serial, reach);
        m_speeds.push({reach, a, serial});
    }

    // A segment next to the segment a -> a.next was made anew, so a may live longer than the
    // hull it was filed under: file it again, and tell the corners that may reach it.
    void Extend(int a)
    {
        if (!vertices[size_t(a)].alive || m_segmentSerial[size_t(a)] == 0 || m_life[size_t(a)] == kNever ||
            Life(a) <= m_life[size_t(a)])
            return;
        AddSegment(a);
        PushSplitEventsOnto(a);
    }

    // The earliest segment of its wavefront the reflex corner v reaches: those filed under
    // their sweep in the cells along its path, the others in rings of cells round it until no
    // segment farther out can be reached before the best found.
    void PushSplitEvent(int v)
    {
        const WAVE_VERTEX& corner = vertices[size_t(v)];
        const double from = std::max(corner.born, m_now);
        const POINT2D p = At(corner, from);
        const double speed = std::hypot(corner.velocity.x, corner.velocity.y);
        const int cx = CellX(p.x);
        const int cy = CellY(p.y);
        const BOX2D here{p.x, p.y, p.x, p.y};
        const unsigned visit = ++m_visit;
        // Only events before the corner dies with one of its own segments count: the search
        // stops there, and starts again should a segment of the corner be made anew.
        const double window = Window(v);
        double best = window;
        int target = -1;
        // Every segment of the cell not seen yet in this search.
        auto scan = [&](CELL& cell) {
            Scan(cell, m_segmentSerial, [&](int a) {
                if (m_stamp[size_t(a)] == visit)
                    return;
                m_stamp[size_t(a)] = visit;
                const double time = SplitTime(v, a);
                // Of segments reached at one time the first corner's, whatever the order
                // the cells were looked at in.
                if (time < best || (time == best && a < target)) {
                    best = time;
                    target = a;
                }
            });
        };
        auto lookIn = [&](std::vector<CELL>& cells, int x, int y) {
            CELL& cell = cells[size_t(y) * size_t(m_nx) + size_t(x)];
            if (cell.entries.empty())
                return;
            // Its segments were in the cell when filed and have moved at most cell.most * t:
            // p is farther than best * (speed + most) - speed * from from every one of them.
            if (best < kNever && Beyond(here, x, y, best * (speed + cell.most) - speed * from))
                return;
            scan(cell);
        };
        auto look = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= m_nx || y >= m_ny)
                return;
            lookIn(m_segmentCells, x, y);
            lookIn(m_fastCells, x, y);
        };
        // The segments filed under the cells of their sweep: the corner reaches one only in a
        // cell of its path, and not before it enters that cell.
        const POINT2D& go = corner.velocity;
        // Past the grid in both directions the path stays in one border cell.
        double past = from;
        const double far = 2.0 * m_cell * double(m_nx + m_ny);
        if (go.x != 0.0)
            past = std::max(past, from + (go.x > 0.0 ? m_low.x + far - p.x : m_low.x - far - p.x) / go.x);
        if (go.y != 0.0)
            past = std::max(past, from + (go.y > 0.0 ? m_low.y + far - p.y : m_low.y - far - p.y) / go.y);
        const double end = std::min(window, past);
        const double margin = m_meet + 1e-9 * m_cell;
        // When the path enters the span lo..hi of one coordinate.
        auto enters = [&](double lo, double hi, double at, double rate) {
            if (rate > 0.0)
                return (lo - at) / rate;
            if (rate < 0.0)
                return (hi - at) / rate;
            return at >= lo && at <= hi ? -kNever : kNever;
        };
        ForCells(std::array<POINT2D, 2>{p, At(corner, end)}, go, [&](int x, int y) {
            const double left = x == 0 ? -kNever : m_low.x + x * m_cell - margin;
            const double right = x == m_nx - 1 ? kNever : m_low.x + (x + 1) * m_cell + margin;
            // The columns come in the order the path enters them: when it moves across them,
            // none later can do.
            const double column = from + enters(left, right, p.x, go.x);
            if (column > best)
                return go.x == 0.0;
            CELL& cell = m_hullCells[size_t(y) * size_t(m_nx) + size_t(x)];
            if (cell.entries.empty())
                return true;
            const double bottom = y == 0 ? -kNever : m_low.y + y * m_cell - margin;
            const double top = y == m_ny - 1 ? kNever : m_low.y + (y + 1) * m_cell + margin;
            if (std::max(column, from + enters(bottom, top, p.y, go.y)) > best)
                return true;
            scan(cell);
            return true;
        });
        const int rings = std::max(m_nx, m_ny);
        const double fastest = Fastest();
        for (int k = 0; k <= rings && !m_speeds.empty(); ++k) {
            // Segments not yet seen lie farther than (k - 1) cells from p, and have moved at
            // most the greatest reach of a live segment times t since they were filed.
            if (k > 1 && ((k - 1) * m_cell + speed * from) / (speed + fastest) > best)
                break;
            if (k == 0) {
                look(cx, cy);
                continue;
            }
            for (int i = -k; i <= k; ++i) {
                look(cx + i, cy - k);
                look(cx + i, cy + k);
            }
            for (int i = -k + 1; i <= k - 1; ++i) {
                look(cx - k, cy + i);
                look(cx + k, cy + i);
            }
        }
        if (m_checkSearch) {
            double all = kNever;
            int first = -1;
            for (size_t a = 0; a < vertices.size(); ++a) {
                if (!vertices[a].alive)
                    continue;
                const double time = SplitTime(v, int(a));
                if (time < all || (time == all && int(a) < first)) {
                    all = time;
                    first = int(a);
                }
            }
            if (all < window ? all != best || first != target : target >= 0)
                ++misses;
        }
        m_best[size_t(v)] = best;
        m_window[size_t(v)] = window;
        m_searched[size_t(v)] = 1;
        if (best == kNever) {
            m_unbounded.push_back(v);
            return;
        }
        if (target >= 0)
            m_events.push({best, 1, v, target, vertices[size_t(target)].next});
        File(m_reflexCells, p, At(corner, std::min(best, past)), v, ++m_reflexSerial[size_t(v)], best);
        m_horizons.push({best, v});
    }

    // The reflex corners that may reach the segment a -> a.next, which has just appeared,
    // before their earliest known split event.
    void PushSplitEventsOnto(int a)
    {
        const int b = vertices[size_t(a)].next;
        const double fastest = Reach(a);
        const double grow = fastest * std::max(Horizon() - m_now, 0.0);
        const unsigned visit = ++m_visit;
        auto offer = [&](int v) {
            if (m_stamp[size_t(v)] == visit || !vertices[size_t(v)].alive)
                return;
            m_stamp[size_t(v)] = visit;
            const double time = SplitTime(v, a);
            if (time < m_best[size_t(v)]) {
                m_best[size_t(v)] = time;
                m_horizons.push({time, v});
                m_events.push({time, 1, v, a, b});
            }
        };
        // A corner reaches a segment filed under its sweep only in a cell its path is filed
        // under.
        if (m_life[size_t(a)] < kNever)
            ForCells(Sweep(a), POINT2D{0.0, 0.0}, [&](int x, int y) {
                CELL& cell = m_reflexCells[size_t(y) * size_t(m_nx) + size_t(x)];
                if (!cell.entries.empty())
                    Scan(cell, m_reflexSerial, offer);
                return true;
            });
        const POINT2D p = At(a, m_now);
        const POINT2D q = At(b, m_now);
        const int x0 = CellX(std::min(p.x, q.x) - grow), x1 = CellX(std::max(p.x, q.x) + grow);
        const int y0 = CellY(std::min(p.y, q.y) - grow), y1 = CellY(std::max(p.y, q.y) + grow);
        const BOX2D box{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
        for (int y = y0; y <= y1 && m_life[size_t(a)] == kNever; ++y)
            for (int x = x0; x <= x1; ++x) {
                CELL& cell = m_reflexCells[size_t(y) * size_t(m_nx) + size_t(x)];
                // The segment cannot reach the cell before the latest split event filed there.
                if (cell.entries.empty() || Beyond(box, x, y, fastest * std::max(cell.most - m_now, 0.0)))
                    continue;
                Scan(cell, m_reflexSerial, offer);
            }
        for (int v : m_unbounded)
            offer(v);
        if (m_checkSearch) {
            // Every corner that has looked for its event and reaches the segment sooner must
            // have been told.
            for (size_t v = 0; v < vertices.size(); ++v)
                if (vertices[v].alive && vertices[v].reflex && m_searched[v] &&
                    SplitTime(int(v), a) < m_best[v])
                    ++misses;
        }
    }

    void Kill(int v, int node)
    {
        WAVE_VERTEX& w = vertices[size_t(v)];
        w.alive = false;
        m_reflexAlive -= w.reflex ? 1 : 0;
        if (w.node != node)
            arcs.push_back({w.node, node, w.left, w.right});
    }

    // The node where v stands now: its own when it was born now.
    int NodeNow(int v)
    {
        const WAVE_VERTEX& w = vertices[size_t(v)];
        if (w.born >= m_now)
            return w.node;
        return AddNode(At(w, m_now), m_now);
    }

    void TakeEdgeEvent(const EVENT& event)
    {
        const int v = event.vertex;
        const int w = event.a;
        if (!vertices[size_t(v)].alive || !vertices[size_t(w)].alive || vertices[size_t(v)].next != w)
            return;
        m_now = std::max(m_now, event.time);
        Collapse(v, w);
    }

    // The segment v -> w has shrunk to a point: one corner takes the place of both.
    void Collapse(int v, int w)
    {
        const POINT2D p = Scale(Add(At(v, m_now), At(w, m_now)), 0.5);
        const int node = AddNode(p, m_now);
        const WAVE_VERTEX a = vertices[size_t(v)];
        const WAVE_VERTEX b = vertices[size_t(w)];
        Kill(v, node);
        Kill(w, node);
        if (a.prev == w)
            return;
        const int x = AddVertex(p, m_now, a.left, b.right, node);
        vertices[size_t(x)].loop = a.loop;
        Link(a.prev, x);
        Link(x, b.next);
        Check(x);
    }

    void TakeSplitEvent(const EVENT& event)
    {
        const int v = event.vertex;
        const int a = event.a;
        if (!vertices[size_t(v)].alive)
            return;
        if (!vertices[size_t(a)].alive || vertices[size_t(a)].next != event.b ||
            vertices[size_t(a)].loop != vertices[size_t(v)].loop) {
            // The segment has changed since: look again from now.
            m_now = std::max(m_now, event.time);
            PushSplitEvent(v);
            return;
        }
        m_now = std::max(m_now, event.time);
        const int b = event.b;
        const POINT2D p = At(v, m_now);
        const auto meets = [&](int u) {
            const POINT2D q = At(u, m_now);
            return std::fabs(q.x - p.x) <= m_meet && std::fabs(q.y - p.y) <= m_meet;
        };
        const WAVE_VERTEX corner = vertices[size_t(v)];
        for (int u : {a, b}) {
            if (!meets(u))
                continue;
            if (u == corner.next)
                Collapse(v, u);
            else if (u == corner.prev)
                Collapse(u, v);
            else
                Meet(v, u, p);
            return;
        }
        const int node = AddNode(p, m_now);
        Kill(v, node);
        const int edge = vertices[size_t(a)].right;
        const int x1 = AddVertex(p, m_now, corner.left, edge, node);
        const int x2 = AddVertex(p, m_now, edge, corner.right, node);
        Link(corner.prev, x1);
        Link(x1, b);
        Link(a, x2);
        Link(x2, corner.next);
        Separate(x1, x2, corner.loop);
        Check(x1);
        Check(x2);
    }

    // Two corners of one wavefront meet at p: it pinches into two.
    void Meet(int v, int w, const POINT2D& p)
    {
        const int node = AddNode(p, m_now);
        const WAVE_VERTEX a = vertices[size_t(v)];
        const WAVE_VERTEX b = vertices[size_t(w)];
        Kill(v, node);
        Kill(w, node);
        const int x1 = AddVertex(p, m_now, a.left, b.right, node);
        const int x2 = AddVertex(p, m_now, b.left, a.right, node);
        Link(a.prev, x1);
        Link(x1, b.next);
        Link(b.prev, x2);
        Link(x2, a.next);
        Separate(x1, x2, a.loop);
        Check(x1);
        Check(x2);
    }

    // x1 and x2 now lie on two wavefronts: the smaller one, walked in step with the other,
    // gets a new number.
    void Separate(int x1, int x2, int loop)
    {
        int p = vertices[size_t(x1)].next;
        int q = vertices[size_t(x2)].next;
        // The larger part keeps the number of the wavefront both came from.
        vertices[size_t(x1)].loop = loop;
        vertices[size_t(x2)].loop = loop;
        while (p != x1 && q != x2) {
            p = vertices[size_t(p)].next;
            q = vertices[size_t(q)].next;
        }
        const int start = p == x1 ? x1 : x2;
        const int fresh = ++m_loops;
        int u = start;
        do {
            vertices[size_t(u)].loop = fresh;
            u = vertices[size_t(u)].next;
        } while (u != start);
    }

    // A new corner: close a wavefront of two, else look for its events and for the corners
    // that may reach its segments. A check can make further corners to check (a step, an
    // unfolded overlap), and each of those more: on a long outline the chain runs as deep as
    // the outline has corners, so they are worked off from a list, not by recursion, in the
    // same order (the corners one check makes before those made after it, each one's own
    // first).
    void Check(int x)
    {
        if (m_checking) {
            m_madeByCheck.push_back(x);
            return;
        }
        m_checking = true;
        std::vector<int> pending{x};
        while (!pending.empty()) {
            const int next = pending.back();
            pending.pop_back();
            m_madeByCheck.clear();
            CheckCorner(next);
            pending.insert(pending.end(), m_madeByCheck.rbegin(), m_madeByCheck.rend());
        }
        m_madeByCheck.clear();
        m_checking = false;
    }

    void CheckCorner(int x)
    {
        if (Stepped(x)) {
            InsertStep(x);
            return;
        }
        WAVE_VERTEX& v = vertices[size_t(x)];
        if (v.next == x) {
            v.alive = false;
            m_reflexAlive -= v.reflex ? 1 : 0;
            return;
        }
        if (v.left == v.right && v.prev != v.next) {
            // Two pieces of one edge joined again: one segment, and no corner between them
            // to leave a line inside the face.
            const int prev = v.prev;
            v.alive = false;
            m_reflexAlive -= v.reflex ? 1 : 0;
            Link(prev, v.next);
            PushEdgeEvent(prev);
            AddSegment(prev);
            Widen(prev);
            Widen(vertices[size_t(prev)].next);
            Extend(vertices[size_t(prev)].prev);
            Extend(vertices[size_t(prev)].next);
            PushSplitEventsOnto(prev);
            return;
        }
        if (vertices[size_t(v.next)].next == x) {
            const int y = v.next;
            const int from = NodeNow(x);
            // Both corners stand where the same two edges cross: one point, unless the
            // edges are parallel and the two are the ends of a ridge. The newer corner's
            // node holds it; the other, moved on by its speed, would put it off by as much
            // as that speed times the rounding of the times when the edges are nearly
            // opposite.
            const WAVE_EDGE& l = edges[size_t(v.left)];
            const WAVE_EDGE& r = edges[size_t(v.right)];
            const bool oneCorner = std::fabs(Cross(l.normal, r.normal)) > kParallelSine;
            const int to = oneCorner ? from : NodeNow(y);
            Kill(x, from);
            Kill(y, to);
            if (from != to)
                arcs.push_back({from, to, vertices[size_t(x)].right, vertices[size_t(x)].left});
            return;
        }
        if (Folded(x)) {
            Unfold(x);
            return;
        }
        PushEdgeEvent(v.prev);
        PushEdgeEvent(x);
        AddSegment(v.prev);
        AddSegment(x);
        Widen(vertices[size_t(x)].prev);
        Widen(vertices[size_t(x)].next);
        Extend(vertices[size_t(vertices[size_t(x)].prev)].prev);
        Extend(vertices[size_t(x)].next);
        if (vertices[size_t(x)].reflex)
            PushSplitEvent(x);
        PushSplitEventsOnto(vertices[size_t(x)].prev);
        PushSplitEventsOnto(x);
    }

    // The corner between two edges on one line that move at different speeds: they part,
    // and an upright step that does not move joins them.
    bool Stepped(int x) const
    {
        const WAVE_VERTEX& v = vertices[size_t(x)];
        const WAVE_EDGE& l = edges[size_t(v.left)];
        const WAVE_EDGE& r = edges[size_t(v.right)];
        return std::fabs(Cross(l.normal, r.normal)) <= kParallelSine && Dot(l.normal, r.normal) > 0.0 &&
               std::fabs(l.speed - r.speed) > 1e-12 * (l.speed + r.speed);
    }

    void InsertStep(int x)
    {
        const WAVE_VERTEX v = vertices[size_t(x)];
        const POINT2D p = At(x, m_now);
        const int node = NodeNow(x);
        Kill(x, node);
        const int step = AddStep(p, v.left, v.right, node);
        const int a = AddVertex(p, m_now, v.left, step, node);
        const int b = AddVertex(p, m_now, step, v.right, node);
        vertices[size_t(a)].loop = v.loop;
        vertices[size_t(b)].loop = v.loop;
        Link(v.prev, a);
        Link(a, b);
        Link(b, v.next);
        Check(a);
        Check(b);
    }

    // The corner between two opposite edges that lie on one line now: the wavefront folds
    // back on itself there, and the two segments either side of the corner overlap. Edges
    // not quite opposite count as folded too when each neighbour lies within the meeting
    // distance of the other edge's line: the sliver between the segments is no thicker than
    // that, and the corner would otherwise race along it at the inverse of their angle and
    // overtake corners racing along a crossing sliver between events a hair apart.
    bool Folded(int x) const
    {
        const WAVE_VERTEX& v = vertices[size_t(x)];
        const WAVE_EDGE& l = edges[size_t(v.left)];
        const WAVE_EDGE& r = edges[size_t(v.right)];
        if (Dot(l.normal, r.normal) >= 0.0)
            return false;
        if (std::fabs(Cross(l.normal, r.normal)) <= kParallelSine)
            return true;
        const auto off = [&](const WAVE_EDGE& e, int u) {
            return std::fabs(Dot(e.normal, At(u, m_now)) - (e.offset + e.speed * m_now));
        };
        return off(r, v.prev) <= m_meet && off(l, v.next) <= m_meet;
    }

    // Where the wavefront folds back at x, the overlap of the two segments is a ridge: the
    // nearer of the two neighbours ends it, and a corner there joins the longer segment to
    // the edge beyond that neighbour (both neighbours when they stand at one place).
    void Unfold(int x)
    {
        const WAVE_VERTEX corner = vertices[size_t(x)];
        const int a = corner.prev;
        const int b = corner.next;
        const POINT2D p = At(x, m_now);
        const POINT2D pa = At(a, m_now);
        const POINT2D pb = At(b, m_now);
        const POINT2D& d = edges[size_t(corner.left)].direction;
        const double before = Dot(Sub(p, pa), d);   // length of a -> x
        const double after = Dot(Sub(p, pb), d);    // length of x -> b, back along the line
        if (std::fabs(before - after) <= m_meet) {
            const POINT2D q = Scale(Add(pa, pb), 0.5);
            const int node = AddNode(q, m_now);
            const WAVE_VERTEX va = vertices[size_t(a)];
            const WAVE_VERTEX vb = vertices[size_t(b)];
            Kill(x, node);
            Kill(a, node);
            Kill(b, node);
            if (va.prev == b)
                return;
            const int y = AddVertex(q, m_now, va.left, vb.right, node);
            vertices[size_t(y)].loop = corner.loop;
            Link(va.prev, y);
            Link(y, vb.next);
            Check(y);
            return;
        }
        if (after < before) {
            // b lies on the segment a -> x.
            const int node = NodeNow(b);
            const WAVE_VERTEX vb = vertices[size_t(b)];
            Kill(x, node);
            Kill(b, node);
            const int y = AddVertex(pb, m_now, corner.left, vb.right, node);
            vertices[size_t(y)].loop = corner.loop;
            Link(a, y);
            Link(y, vb.next);
            Check(y);
        } else {
            // a lies on the segment x -> b.
            const int node = NodeNow(a);
            const WAVE_VERTEX va = vertices[size_t(a)];
            Kill(x, node);
            Kill(a, node);
            const int y = AddVertex(pa, m_now, va.left, corner.right, node);
            vertices[size_t(y)].loop = corner.loop;
            Link(va.prev, y);
            Link(y, b);
            Check(y);
        }
    }

    // What is left when no event comes: a part of the roof walled in by steps, whose corners
    // stand still where the last front left them, or (only on outlines that are no simple
    // polygon) segments that never met anything. Every segment stays where it stands as the
    // border of its face; a part walled in all round is closed by a lid through its corners.
    void Freeze()
    {
        std::vector<int> stands(vertices.size(), -1);
        auto still = [&](size_t i) { return vertices[i].velocity.x == 0.0 && vertices[i].velocity.y == 0.0; };
        for (size_t i = 0; i < vertices.size(); ++i)
            if (vertices[i].alive)
                stands[i] = still(i) ? vertices[i].node : NodeNow(int(i));
        std::vector<char> seen(vertices.size(), 0);
        for (size_t i = 0; i < vertices.size(); ++i) {
            if (!vertices[i].alive || seen[i])
                continue;
            std::vector<int> lid;
            bool walled = true;
            size_t u = i;
            do {
                seen[u] = 1;
                lid.push_back(stands[u]);
                walled = walled && still(u) && edges[size_t(vertices[u].right)].face < 0;
                u = size_t(vertices[u].next);
            } while (u != i && !seen[u]);
            if (walled && lid.size() >= 3) {
                // Clockwise in plan, as the faces run.
                std::reverse(lid.begin(), lid.end());
                lids.push_back(std::move(lid));
            }
        }
        for (size_t i = 0; i < vertices.size(); ++i) {
            if (!vertices[i].alive)
                continue;
            const int next = vertices[i].next;
            arcs.push_back({stands[i], stands[size_t(next)], vertices[i].right, -1});
        }
        for (size_t i = 0; i < vertices.size(); ++i)
            if (vertices[i].alive)
                Kill(int(i), stands[i]);
    }

    double m_eps;
    double m_meet;
    bool m_checkWavefront;
    bool m_checkSearch;
    double m_now = 0.0;
    int m_loops = 0;
    bool m_checking = false;             // a Check is working off its list
    std::vector<int> m_madeByCheck;      // corners the current corner's check made, in order
    std::vector<double> m_best;          // per corner: its earliest known split event
    std::vector<double> m_window;        // per corner: how far its split search looked
    std::vector<char> m_searched;        // per corner: whether it has looked for its split event
    std::vector<unsigned> m_stamp;       // per corner: the search that saw it last
    unsigned m_visit = 0;
    // Live segments by reach, and reflex corners by their earliest known split event, each
    // with stale entries dropped when they come to the top.
    struct SPEED {
        double reach;
        int id;
        int serial;
        bool operator<(const SPEED& o) const { return reach < o.reach; }
    };
    std::priority_queue<SPEED> m_speeds;
    std::priority_queue<std::pair<double, int>> m_horizons;
    double m_cell = 1.0;
    POINT2D m_low;
    int m_nx = 1;
    int m_ny = 1;
    // Segments are filed apart by how fast they can move away: those next to a corner that
    // runs far faster than any front (a sharp notch) would otherwise widen the bound of
    // every cell they share with slow ones.
    std::vector<CELL> m_segmentCells;
    std::vector<CELL> m_fastCells;
    double m_fastReach = 0.0;
    std::vector<CELL> m_reflexCells;
    std::vector<CELL> m_hullCells;       // segments under the cells of their sweep
    std::vector<double> m_life;          // per corner: until when its segment's filing holds
    int m_reflexAlive = 0;
    std::vector<double> m_edgeTime;      // per corner: the edge event queued for its segment
    std::vector<int> m_edgeNext;         // per corner: the next corner it was queued with
    std::vector<int> m_segmentSerial;    // per corner: the filing of its segment that is current
    std::vector<int> m_reflexSerial;     // per corner: the filing of its path that is current
    std::vector<int> m_unbounded;        // reflex corners without a split event
    std::priority_queue<EVENT, std::vector<EVENT>, std::greater<EVENT>> m_events;
};

// Walks the arcs of one face from its eave start to its eave end.
CRoofSkeleton::FACE TraceFace(const SKELETON& s, const std::vector<int>& faceArcs, int edge, int start,
                              int end, const POINT2D& centre, double scale)
{
    CRoofSkeleton::FACE face;
    // Arcs by node: each arc listed under both its ends.
    std::vector<std::pair<int, int>> byNode;
    byNode.reserve(faceArcs.size() * 2);
    for (int a : faceArcs) {
        byNode.push_back({s.arcs[size_t(a)].from, a});
        byNode.push_back({s.arcs[size_t(a)].to, a});
    }
    std::sort(byNode.begin(), byNode.end());
    std::vector<char> used(s.arcs.size(), 0);
    std::vector<int> path = {start};
    std::vector<int> across;
    int current = start;
    // A step face starts and ends at its eave corner.
    while ((current != end || path.size() == 1) && path.size() <= faceArcs.size() + 1) {
        auto it = std::lower_bound(byNode.begin(), byNode.end(), std::make_pair(current, -1));
        int taken = -1;
        for (; it != byNode.end() && it->first == current; ++it)
            if (!used[size_t(it->second)]) {
                taken = it->second;
                break;
            }
        if (taken < 0)
            return {};
        used[size_t(taken)] = 1;
        const ARC& arc = s.arcs[size_t(taken)];
        current = arc.from == current ? arc.to : arc.from;
        const int other = arc.leftEdge == edge ? arc.rightEdge : arc.leftEdge;
        path.push_back(current);
        across.push_back(other >= 0 ? s.edges[size_t(other)].face : -1);
    }
    if (current != end)
        return {};
    const double tolerance = 1e-9 * scale;
    auto point = [&](int node) {
        const NODE& n = s.nodes[size_t(node)];
        return POINT3D{n.point.x + centre.x, n.point.y + centre.y, n.height};
    };
    auto same = [&](const POINT3D& p, const POINT3D& q) {
        return std::fabs(p.x - q.x) <= tolerance && std::fabs(p.y - q.y) <= tolerance &&
               std::fabs(p.z - q.z) <= tolerance;
    };
    // Pieces of no length (corners that met where they were born) are left out.
    face.points.push_back(point(path[0]));
    for (size_t i = 1; i < path.size(); ++i) {
        const POINT3D p = point(path[i]);
        if (same(p, face.points.back())) {
            // The eave end itself closes the face.
            if (i + 1 == path.size() && face.points.size() > 1)
                face.points.back() = p;
            continue;
        }
        face.points.push_back(p);
        face.across.push_back(across[i - 1]);
    }
    if (start == end && face.points.size() > 1 && same(face.points.back(), face.points.front())) {
        // A closed loop: the last piece runs back to the first corner.
        face.points.pop_back();
    }
    if (face.points.size() < 3)
        return {};
    return face;
}

}  // namespace

std::vector<CRoofSkeleton::FACE> CRoofSkeleton::Build(const std::vector<SEGMENT2D>& eaves,
                                                       const std::vector<double>& slopes,
                                                       std::vector<FACE>* steps)
{
    return Generate(eaves, slopes, steps, CHECK::NONE, nullptr);
}

int CRoofSkeleton::CountWavefrontFaults(const std::vector<SEGMENT2D>& eaves, const std::vector<double>& slopes)
{
    int faults = 0;
    Generate(eaves, slopes, nullptr, CHECK::WAVEFRONT, &faults);
    return faults;
}

int CRoofSkeleton::CountSplitSearchMisses(const std::vector<SEGMENT2D>& eaves, const std::vector<double>& slopes)
{
    int misses = 0;
    Generate(eaves, slopes, nullptr, CHECK::SPLIT_SEARCH, &misses);
    return misses;
}

std::vector<CRoofSkeleton::FACE> CRoofSkeleton::Generate(const std::vector<SEGMENT2D>& eaves,
                                                          const std::vector<double>& slopes,
                                                          std::vector<FACE>* steps, CHECK check, int* found)
{
    if (steps)
        steps->clear();
    const size_t n = eaves.size();
    std::vector<FACE> faces(n);
    if (n < 3 || slopes.size() != n)
        return faces;
    double xmin = eaves[0].start.x, xmax = xmin, ymin = eaves[0].start.y, ymax = ymin;
    double area = 0.0;
    for (const SEGMENT2D& e : eaves) {
        for (const POINT2D& p : {e.start, e.end}) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return faces;
            xmin = std::min(xmin, p.x);
            xmax = std::max(xmax, p.x);
            ymin = std::min(ymin, p.y);
            ymax = std::max(ymax, p.y);
        }
    }
    const POINT2D centre{(xmin + xmax) / 2.0, (ymin + ymax) / 2.0};
    const double scale = std::max(xmax - xmin, ymax - ymin);
    for (const SEGMENT2D& e : eaves)
        area += Cross(Sub(e.start, centre), Sub(e.end, centre));
    if (!(scale > 0.0) || area <= 1e-12 * scale * scale)
        return faces;

    // The eaves of some length, moved to the centre.
    SKELETON s(scale, check == CHECK::WAVEFRONT, check == CHECK::SPLIT_SEARCH);
    std::vector<size_t> kept;
    for (size_t i = 0; i < n; ++i) {
        const POINT2D a = Sub(eaves[i].start, centre);
        const POINT2D b = Sub(eaves[i].end, centre);
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length <= 1e-9 * scale)
            continue;
        WAVE_EDGE e;
        e.direction = Scale(Sub(b, a), 1.0 / length);
        e.normal = {-e.direction.y, e.direction.x};
        const double slope = std::clamp(std::isfinite(slopes[i]) ? slopes[i] : 90.0, kMinimumSlope, 90.0);
        e.speed = slope >= 90.0 ? 0.0 : 1.0 / std::tan(slope * kDegreesToRadians);
        e.offset = Dot(e.normal, a);
        e.face = int(i);
        s.edges.push_back(e);
        kept.push_back(i);
    }
    const size_t m = kept.size();
    if (m < 3)
        return faces;
    // One corner (two about a step) at the start of every kept eave.
    std::vector<int> startNode(n, -1);
    std::vector<int> endNode(n, -1);
    std::vector<int> ring;
    for (size_t k = 0; k < m; ++k) {
        const int prev = int(k == 0 ? m - 1 : k - 1);
        const int cur = int(k);
        const POINT2D corner = Sub(eaves[kept[k]].start, centre);
        const int node = s.AddNode(corner, 0.0);
        startNode[kept[k]] = node;
        endNode[kept[size_t(prev)]] = node;
        const WAVE_EDGE l = s.edges[size_t(prev)];
        const WAVE_EDGE r = s.edges[size_t(cur)];
        const bool onOneLine = std::fabs(Cross(l.normal, r.normal)) <= kParallelSine &&
                               Dot(l.normal, r.normal) > 0.0;
        if (onOneLine && std::fabs(l.speed - r.speed) > 1e-12 * (l.speed + r.speed)) {
            // A vertical step between the two that does not move, from the slower front to
            // the faster one.
            const int stepEdge = s.AddStep(corner, prev, cur, node);
            ring.push_back(s.AddVertex(corner, 0.0, prev, stepEdge, node));
            ring.push_back(s.AddVertex(corner, 0.0, stepEdge, cur, node));
        } else {
            ring.push_back(s.AddVertex(corner, 0.0, prev, cur, node));
        }
    }
    for (size_t i = 0; i < ring.size(); ++i)
        s.Link(ring[i], ring[(i + 1) % ring.size()]);
    s.Run();
    if (found)
        *found = check == CHECK::WAVEFRONT ? s.faults : s.misses;

    std::vector<std::vector<int>> faceArcs(s.edges.size());
    for (size_t a = 0; a < s.arcs.size(); ++a) {
        const ARC& arc = s.arcs[a];
        if (arc.from == arc.to)
            continue;
        faceArcs[size_t(arc.leftEdge)].push_back(int(a));
        if (arc.rightEdge >= 0 && arc.rightEdge != arc.leftEdge)
            faceArcs[size_t(arc.rightEdge)].push_back(int(a));
    }
    for (size_t k = 0; k < m; ++k) {
        const size_t i = kept[k];
        faces[i] = TraceFace(s, faceArcs[k], int(k), startNode[i], endNode[i], centre, scale);
    }
    if (steps)
        for (const auto& [edge, node] : s.steps) {
            FACE step = TraceFace(s, faceArcs[size_t(edge)], edge, node, node, centre, scale);
            if (!step.points.empty())
                steps->push_back(std::move(step));
        }
    if (steps)
        for (const std::vector<int>& lid : s.lids) {
            FACE top;
            for (int node : lid) {
                const NODE& p = s.nodes[size_t(node)];
                top.points.push_back({p.point.x + centre.x, p.point.y + centre.y, p.height});
                top.across.push_back(-1);
            }
            steps->push_back(std::move(top));
        }
    return faces;
}
