#include "model/DuplicateIndex.h"

#include "model/TypeCodes.h"
#include "support/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

// The index that copies look for equal objects through takes in only the part of the window
// the copies reach. Its answers must be those of an index over the whole window: every object
// entered by type and the cell of its first vertex in one walk of the set at the start (and
// again once objects joined behind its back), then the copies told of in the order they came.
// That index is kept here as the oracle, and both answer the same probes and offered copies
// over seeded plans of every kind the rule answers for.

namespace {

using DuplicateIndexTest = WindowTest;

// The kinds whose equal objects are found by the rule of equal vertices through the index,
// and those it never answers for (they still lie in the plans' cells).
const std::vector<int32_t> kRuleKinds = {
    OBJ_WALL, OBJ_TEXT, OBJ_COLUMN, OBJ_BEAM, OBJ_AXIS, OBJ_SLAB, OBJ_HATCH, OBJ_STRIP_FOUNDATION,
    OBJ_SLAB_HOLE, OBJ_TIE_BEAM, OBJ_RAFT_SLAB, OBJ_PANEL, OBJ_DOOR_WINDOW, OBJ_ROOF,
    OBJ_INSIDE_DIMENSION, OBJ_OUTSIDE_DIMENSION, OBJ_FREE_DIMENSION, OBJ_SECTION_LEVEL_MARK,
    OBJ_LEVEL_MARK, OBJ_SINGLE_FOOTING, OBJ_LIGHT, OBJ_CAMERA_PATH, OBJ_LABEL, OBJ_ROOF_PLANE,
    OBJ_BITMAP, OBJ_REINFORCEMENT, OBJ_LOAD, OBJ_STAIR, OBJ_CURVE, OBJ_FREEHAND_LINE,
    OBJ_ARCH_SLAB_EDGE, OBJ_STRUCT_SLAB_EDGE, OBJ_RAFT_SLAB_EDGE};
const std::vector<int32_t> kOtherKinds = {OBJ_LINE, OBJ_ARC, OBJ_CIRCLE, OBJ_LIBRARY_OBJECT, OBJ_BLOCK};

// The whole-window index: cells of 1 m, 3 x 3 cells about each vertex of the probe, ids in
// the order they were entered; probes with a vertex at 1e6 or beyond walk the set.
class CWholeWindowIndex {
public:
    explicit CWholeWindowIndex(CDrawWnd& window) : m_window(window) { Build(); }
    void Add(const CDrawObject& object)
    {
        ++m_indexed;
        Enter(object);
    }
    static bool InReach(const CDrawObject& probe)
    {
        bool inReach = probe.GetVertexCount() > 0;
        for (int i = 0; i < probe.GetVertexCount(); ++i)
            inReach = inReach && std::fabs(probe.X(i)) < 1e6 && std::fabs(probe.Y(i)) < 1e6;
        return inReach;
    }
    // The objects of the probe's kind with their first vertex in a cell about one of its
    // vertices, each once, in the order of the cells and of their ids.
    std::vector<const CDrawObject*> Candidates(const CDrawObject& probe)
    {
        if (m_indexed != m_window.GetObjects().GetCount())
            Build();
        std::vector<const CDrawObject*> out;
        for (int i = 0; i < probe.GetVertexCount(); ++i)
            for (int64_t x = Cell(probe.X(i)) - 1; x <= Cell(probe.X(i)) + 1; ++x)
                for (int64_t y = Cell(probe.Y(i)) - 1; y <= Cell(probe.Y(i)) + 1; ++y) {
                    const auto it = m_cells.find({probe.GetType(), x, y});
                    if (it == m_cells.end())
                        continue;
                    for (int32_t id : it->second) {
                        const CDrawObject* candidate = m_window.FindObjectById(id);
                        if (candidate && candidate != &probe && std::find(out.begin(), out.end(), candidate) == out.end())
                            out.push_back(candidate);
                    }
                }
        return out;
    }
    const CDrawObject* Find(const CDrawObject& probe)
    {
        for (int32_t other : kOtherKinds)
            if (probe.GetType() == other)
                return nullptr;
        if (!InReach(probe)) {
            for (CDrawObject* candidate : m_window.GetObjects())
                if (candidate != &probe && probe.IsEqualByVertices(*candidate))
                    return candidate;
            return nullptr;
        }
        for (const CDrawObject* candidate : Candidates(probe))
            if (probe.IsEqualByVertices(*candidate))
                return candidate;
        return nullptr;
    }

private:
    static int64_t Cell(double v) { return int64_t(std::floor(v)); }
    void Build()
    {
        m_cells.clear();
        m_indexed = m_window.GetObjects().GetCount();
        for (const CDrawObject* object : m_window.GetObjects())
            Enter(*object);
    }
    void Enter(const CDrawObject& object)
    {
        if (object.GetVertexCount() > 0 && std::fabs(object.X(0)) < 1e6 && std::fabs(object.Y(0)) < 1e6)
            m_cells[{object.GetType(), Cell(object.X(0)), Cell(object.Y(0))}].push_back(object.GetId());
    }

    CDrawWnd& m_window;
    std::map<std::tuple<int32_t, int64_t, int64_t>, std::vector<int32_t>> m_cells;
    int64_t m_indexed = 0;
};

enum class Layout {
    Scatter,    // first vertices anywhere in the square, the rest up to 6 m away
    Lattice,    // members between the points of a 4 m lattice, sharing ends
    Cluster,    // everything within a 3 m square
    Borders,    // first vertices on tile and cell borders, either side, and at the reach
};

struct PLAN_CASE {
    const char* name;
    uint32_t seed;
    Layout layout;
    int objects;
    double half;      // the plan spans [-half, half] on both axes
    int steps;        // probes and copies offered
    bool nanBoxes;    // a few boxes with a NaN side (every look-up brings them)
    bool local;       // the copies reach little of the plan: the index must stay local
};

class CPlanMaker {
public:
    CPlanMaker(CDrawWnd& window, std::mt19937& random) : m_window(window), m_random(random) {}

    double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(m_random); }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    int32_t Kind()
    {
        return Pick(8) == 0 ? kOtherKinds[size_t(Pick(int(kOtherKinds.size())))]
                            : kRuleKinds[size_t(Pick(int(kRuleKinds.size())))];
    }

    std::unique_ptr<CProbeObject> Make(int32_t kind, const std::vector<POINT2D>& points, bool nanBoxes)
    {
        auto object = std::make_unique<CProbeObject>(&m_window, kind);
        for (const POINT2D& p : points)
            object->AppendVertex(p.x, p.y, 0.0);
        object->SetElevation(Pick(3) * 1.5);
        // Most kinds draw more than their vertices (a wall's faces): the box may reach beyond
        // them, and a box with a NaN side is let through by every look-up.
        if (!points.empty() && Pick(3) == 0) {
            BOX2D box{points[0].x, points[0].y, points[0].x, points[0].y};
            for (const POINT2D& p : points) {
                box.xmin = std::min(box.xmin, p.x);
                box.ymin = std::min(box.ymin, p.y);
                box.xmax = std::max(box.xmax, p.x);
                box.ymax = std::max(box.ymax, p.y);
            }
            const double grow = Pick(4) == 0 ? 30.0 : 0.3;
            box = BOX2D{box.xmin - grow, box.ymin - grow, box.xmax + grow, box.ymax + grow};
            if (nanBoxes && Pick(20) == 0)
                box.xmax = std::nan("");
            object->SetBox(box);
        }
        return object;
    }

    // The vertices of one object of the layout.
    std::vector<POINT2D> Points(Layout layout, double half)
    {
        const int n = 1 + Pick(4);
        std::vector<POINT2D> points;
        switch (layout) {
        case Layout::Scatter:
            points.push_back({Uniform(-half, half), Uniform(-half, half)});
            break;
        case Layout::Lattice:
            points.push_back({4.0 * std::floor(Uniform(-half, half) / 4.0), 4.0 * std::floor(Uniform(-half, half) / 4.0)});
            break;
        case Layout::Cluster:
            points.push_back({Uniform(0.0, 3.0), Uniform(-1.5, 1.5)});
            break;
        case Layout::Borders: {
            const double borders[] = {0.0, 8.0, -8.0, 16.0, -1.0, 7.0, 999999.5, -999999.5};
            const double nudges[] = {0.0, 1e-9, -1e-9, 0.5, -0.5};
            const double bx = borders[Pick(8)] + nudges[Pick(5)];
            const double by = borders[Pick(8)] + nudges[Pick(5)];
            points.push_back({bx, by});
            if (Pick(30) == 0)
                points.back().x = 2e6;   // beyond the reach
            break;
        }
        }
        for (int i = 1; i < n; ++i) {
            const POINT2D& last = points.back();
            if (layout == Layout::Lattice)
                points.push_back({last.x + 4.0 * (Pick(3) - 1), last.y + 4.0 * (Pick(3) - 1)});
            else
                points.push_back({last.x + Uniform(-6.0, 6.0), last.y + Uniform(-6.0, 6.0)});
        }
        return points;
    }

    CDrawObject* AddToWindow(std::unique_ptr<CDrawObject> object)
    {
        object->AssignNewId();
        CDrawObject* added = object.get();
        m_window.GetObjects().Add(object.release());
        return added;
    }

    // A copy of the object, unnumbered, moved by one of the offsets a copy is given: none
    // (it lands on the original), within the rule's tolerance or just beyond it, into a
    // neighbouring cell or tile, or far off; its vertices sometimes in reverse order, a beam's
    // sometimes raised.
    std::unique_ptr<CDrawObject> Copy(const CDrawObject& source)
    {
        std::unique_ptr<CDrawObject> copy = source.Clone();
        copy->SetId(0);
        const double offsets[][2] = {{0, 0},    {0, 0},     {3e-8, -3e-8}, {0.5, 0},
                                     {0, -1.0}, {8.0, 8.0}, {-8.0, 0.25},  {2000.0, 0}};
        const int offset = Pick(10);
        std::vector<POINT2D> points;
        for (int i = 0; i < copy->GetVertexCount(); ++i) {
            if (offset < 8) {
                points.push_back({copy->X(i) + offsets[offset][0], copy->Y(i) + offsets[offset][1]});
                continue;
            }
            // Just beyond the rule's tolerance (a copy kept beside its original), or half as
            // far (equal to both).
            const double share = offset == 8 ? 1.5e-7 : 0.75e-7;
            points.push_back({copy->X(i) + share * (std::fabs(copy->X(i)) + 1.0), copy->Y(i)});
        }
        if (Pick(3) == 0)
            std::reverse(points.begin(), points.end());
        for (int i = 0; i < copy->GetVertexCount(); ++i)
            copy->SetVertexXY(i, points[size_t(i)].x, points[size_t(i)].y);
        if (copy->GetType() == OBJ_BEAM && Pick(4) == 0)
            copy->SetElevation(copy->GetElevation() + 0.5);
        return copy;
    }

private:
    CDrawWnd& m_window;
    std::mt19937& m_random;
};

std::string Name(const CDrawObject* object)
{
    return object ? std::to_string(object->GetId()) : std::string("none");
}

template <class Object>
std::string Names(const std::vector<Object*>& objects)
{
    std::string names;
    for (const CDrawObject* object : objects)
        names += Name(object) + " ";
    return names;
}

TEST_F(DuplicateIndexTest, TheTilesTheCopiesReachAnswerAsTheWholeWindowIndex)
{
    const std::vector<PLAN_CASE> cases = {
        // A plan too small for look-ups to pay: taken whole at once.
        {"twenty objects", 11, Layout::Scatter, 20, 10.0, 60, false, false},
        {"scatter over many tiles", 12, Layout::Scatter, 3000, 300.0, 150, false, true},
        // More look-ups than a pass over the plan costs: the rest is taken in mid-run.
        {"scatter, copies everywhere", 13, Layout::Scatter, 600, 60.0, 400, true, false},
        {"members sharing ends", 14, Layout::Lattice, 20000, 400.0, 150, false, true},
        // One tile holds everything: a look-up finds the whole plan.
        {"a dense cluster", 15, Layout::Cluster, 1500, 0.0, 200, true, false},
        {"on the borders and the reach", 16, Layout::Borders, 1200, 0.0, 300, false, false},
        {"a large scatter with NaN boxes", 17, Layout::Scatter, 20000, 2000.0, 150, true, true},
    };
    // Every kind drawn by the probe class, so that nothing reads a probe as the kind's own class.
    std::vector<std::unique_ptr<CProbeRegistration>> registrations;
    for (const std::vector<int32_t>* kinds : {&kRuleKinds, &kOtherKinds})
        for (int32_t kind : *kinds)
            registrations.push_back(std::make_unique<CProbeRegistration>(std::initializer_list<int32_t>{kind}));
    for (const PLAN_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        window = std::make_unique<CDrawWnd>(StoryTag(), 1002, "PLAN");
        std::mt19937 random(c.seed);
        CPlanMaker maker(*window, random);
        std::vector<CDrawObject*> plan;
        for (int i = 0; i < c.objects; ++i)
            plan.push_back(maker.AddToWindow(maker.Make(maker.Kind(), maker.Points(c.layout, c.half), c.nanBoxes)));
        // Equal objects standing twice (read from a file, say): which one is found depends on
        // the order of the cells' ids.
        for (int i = 0; i < c.objects / 10; ++i)
            plan.push_back(maker.AddToWindow(maker.Copy(*plan[size_t(maker.Pick(c.objects))])));

        CWholeWindowIndex oracle(*window);
        CDuplicateIndex index(*window);
        std::vector<CDrawObject*> copies;
        int found = 0, offered = 0, kept = 0;
        for (int step = 0; step < c.steps; ++step) {
            const int what = maker.Pick(20);
            // Half the copies are taken from copies kept before (as an array's next step is),
            // so that the cells holding objects told of are looked at again.
            CDrawObject* source = !copies.empty() && maker.Pick(2) == 0
                                      ? copies[size_t(maker.Pick(int(copies.size())))]
                                      : plan[size_t(maker.Pick(int(plan.size())))];
            std::unique_ptr<CDrawObject> copy = maker.Copy(*source);
            if (what == 0) {
                // An object joins behind the index's back (a wall split by a copy).
                plan.push_back(maker.AddToWindow(std::move(copy)));
                continue;
            }
            if (what == 1) {
                // Out of reach, or with no vertex: the walk answers.
                if (copy->GetVertexCount() > 0 && maker.Pick(2) == 0)
                    copy->SetVertexXY(0, 3e6, copy->Y(0));
                else
                    while (copy->GetVertexCount() > 0)
                        copy->RemoveVertices(1);
            }
            const CDrawObject* expected = oracle.Find(*copy);
            if (what < 10) {
                // Every candidate in the order of the cells and their ids, not only the first
                // equal one.
                if (CWholeWindowIndex::InReach(*copy)) {
                    EXPECT_EQ(Names(index.Candidates(*copy)), Names(oracle.Candidates(*copy))) << "step " << step;
                }
                EXPECT_EQ(Name(copy->FindDuplicate(window.get())), Name(expected))
                    << "step " << step << " probe of kind " << copy->GetType();
                found += expected != nullptr;
                continue;
            }
            // Offered as a copy is: kept when nothing equal stands, then told of.
            ++offered;
            CDrawObject* raw = copy.get();
            CDrawObject* standing = raw->AddToDrawing(window.get(), false);
            EXPECT_EQ(Name(standing == raw ? nullptr : standing), Name(expected))
                << "step " << step << " copy of kind " << raw->GetType();
            if (standing == raw) {
                copy.release();
                plan.push_back(raw);
                copies.push_back(raw);
                index.Add(*raw);
                oracle.Add(*raw);
                ++kept;
            }
        }
        // The table reaches both answers and both fates of a copy.
        EXPECT_GT(found, 0);
        EXPECT_GT(kept, 0);
        EXPECT_LT(kept, offered);
        if (c.local) {
            // No more than the tiles about a copy's vertices (four vertices, four tiles each)
            // and the one it lands in.
            EXPECT_FALSE(index.TookWholeWindow());
            EXPECT_LE(index.FilledTiles(), size_t(17 * c.steps));
        }
    }
    // The probes leave with their window, while their kinds are still registered.
    window.reset();
}

}  // namespace

namespace {

// A copy told of comes after the objects standing in its cell, also when it lands in a tile no
// copy has looked at yet (the kinds that never look for equal objects): the tile is filled
// without it, though it stands in the window by then and comes earlier in set order.
TEST_F(DuplicateIndexTest, ACopyToldOfComesAfterTheObjectsStandingInItsCell)
{
    CProbeRegistration registration({OBJ_LINE, OBJ_WALL});
    auto add = [this](int32_t kind, int32_t id, double x, double y) {
        auto object = std::make_unique<CProbeObject>(window.get(), kind);
        object->SetId(id);
        object->AppendVertex(x, y, 0.0);
        object->AppendVertex(x + 1.0, y, 0.0);
        CProbeObject* added = object.get();
        window->GetObjects().Add(object.release());
        return added;
    };
    // Enough objects elsewhere that a look-up costs less than a pass over the window.
    for (int i = 0; i < 200; ++i)
        add(OBJ_WALL, 2000 + i, 100.0 + 3.0 * i, 100.0);
    // The standing line sorts late in its bucket run (id 999), the copy early (id 1000).
    CProbeObject* standing = add(OBJ_LINE, 999, 0.5, 0.5);
    CDuplicateIndex index(*window);
    CProbeObject* copy = add(OBJ_LINE, 1000, 0.5 + 1.5e-7, 0.5);
    ASSERT_LT(window->GetObjects().OrderOf(copy), window->GetObjects().OrderOf(standing));
    index.Add(*copy);
    CProbeObject probe(window.get(), OBJ_LINE);
    probe.AppendVertex(0.5, 0.5, 0.0);
    probe.AppendVertex(1.5, 0.5, 0.0);
    EXPECT_EQ(Names(index.Candidates(probe)), Names(std::vector<const CDrawObject*>{standing, copy}));
    EXPECT_FALSE(index.TookWholeWindow());
    window.reset();
}

}  // namespace
