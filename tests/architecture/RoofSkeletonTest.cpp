// Hip roofs as the weighted straight skeleton of the outline: on a table of outlines every face
// closes on its plane, the faces tile the outline without overlap, neighbours meet at equal
// heights and every face rises from its eave; splitting gives one plane per face; ridge
// heights worked out by hand; the faces of the outlines the former rule already closed.

#include "RoofClosureCheck.h"
#include "RoofTestSupport.h"

#include "architecture/RoofPlane.h"
#include "geometry/Tolerance.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <pthread.h>
#include <random>
#include <set>
#include <sstream>
#include <type_traits>

namespace {

std::vector<POINT2D> ZOutline()
{
    return {{0, 0}, {8, 0}, {8, 4}, {12, 4}, {12, 10}, {4, 10}, {4, 6}, {0, 6}};
}

std::vector<POINT2D> Hexagon()
{
    std::vector<POINT2D> outline;
    for (int i = 0; i < 6; ++i)
        outline.push_back({6.0 * std::cos(i * kTwoPi / 6), 6.0 * std::sin(i * kTwoPi / 6)});
    return outline;
}

// The outlines whose faces the former rule closed: their faces are kept.
struct KEPT_CASE {
    const char* name;
    std::vector<POINT2D> outline;
    std::vector<double> slopes;
};

std::vector<KEPT_CASE> KeptCases()
{
    return {
        {"square", Rectangle(0, 0, 10, 10), {30}},
        {"rectangle", Rectangle(0, 0, 12, 8), {30}},
        {"rectangle mixed", Rectangle(0, 0, 12, 8), {20, 40, 20, 40}},
        {"L", LOutline(), {30}},
        {"U", UOutline(), {30}},
        {"Z", ZOutline(), {30}},
        {"trapezoid", {{0, 0}, {12, 0}, {9, 6}, {3, 6}}, {30}},
        {"hexagon", Hexagon(), {35}},
        {"collinear equal slopes", {{0, 0}, {4, 0}, {10, 0}, {10, 6}, {0, 6}}, {30}},
    };
}

std::vector<POINT3D> WithoutStraightCorners(const std::vector<POINT3D>& polygon)
{
    std::vector<POINT3D> corners;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const POINT3D& a = polygon[(i + n - 1) % n];
        const POINT3D& p = polygon[i];
        const POINT3D& b = polygon[(i + 1) % n];
        const double ux = p.x - a.x, uy = p.y - a.y, uz = p.z - a.z;
        const double vx = b.x - p.x, vy = b.y - p.y, vz = b.z - p.z;
        const double cross = std::hypot(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx);
        if (cross > 1e-9 * std::hypot(ux, uy, uz) * std::hypot(vx, vy, vz) || ux * vx + uy * vy + uz * vz < 0)
            corners.push_back(p);
    }
    return corners;
}

std::vector<POINT2D> Plus()
{
    return {{4, 0}, {8, 0}, {8, 4}, {12, 4}, {12, 8}, {8, 8}, {8, 12}, {4, 12}, {4, 8}, {0, 8}, {0, 4}, {4, 4}};
}

// A star-shaped polygon: the corners at even angles, each at its own distance.
std::vector<POINT2D> RandomStar(int n, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> radius(3.0, 10.0);
    std::vector<POINT2D> outline;
    for (int i = 0; i < n; ++i) {
        const double r = radius(random);
        outline.push_back({r * std::cos(i * kTwoPi / n), r * std::sin(i * kTwoPi / n)});
    }
    return outline;
}

double OutlineArea(const CRoof& roof)
{
    double area = 0.0;
    for (int i = 0; i < roof.GetEdgeCount(); ++i) {
        const ROOF_FACE_LINE& w = roof.GetEdge(i).workingLine;
        area += w.start.x * w.end.y - w.end.x * w.start.y;
    }
    return area / 2.0;
}

bool Inside(const std::vector<POINT3D>& polygon, double x, double y)
{
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const POINT3D& a = polygon[i];
        const POINT3D& b = polygon[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

struct SOUND_CASE {
    const char* name;
    std::vector<POINT2D> outline;
    std::vector<double> slopes;
    double offset = 0.0;
};

std::vector<SOUND_CASE> SoundCases()
{
    return {
        {"square", Rectangle(0, 0, 10, 10), {30}},
        {"rectangle", Rectangle(0, 0, 12, 8), {30}},
        {"L", LOutline(), {30}},
        // The long top face never closed under the former rule.
        {"T", TOutline(), {30}},
        {"T mixed", TOutline(), {30, 45, 30, 50, 30, 40, 35, 45}},
        {"U", UOutline(), {30}},
        // One face closed with no area under the former rule.
        {"plus", Plus(), {30}},
        {"Z", ZOutline(), {30}},
        {"comb of 10", roof_closure::CombOutline(10), {30}},
        // Ridge pieces overlapped beyond 50 teeth under the former rule.
        {"comb of 200", roof_closure::CombOutline(200), {30}},
        {"collinear, equal slopes", {{0, 0}, {6, 0}, {12, 0}, {12, 8}, {0, 8}}, {30}},
        // Two faces stayed open and the hip between the two eaves stood upright.
        {"collinear, different slopes", {{0, 0}, {6, 0}, {12, 0}, {12, 8}, {0, 8}}, {30, 45, 30, 30, 30}},
        {"collinear, steeper first", {{0, 0}, {6, 0}, {12, 0}, {12, 8}, {0, 8}}, {45, 30, 30, 30, 30}},
        {"L with an eave offset", LOutline(), {30}, 0.5},
        {"comb with an eave offset", roof_closure::CombOutline(10), {30, 35, 40}, 0.3},
        {"random star of 40", RandomStar(40, 7), {30}},
        {"random star, mixed slopes", RandomStar(40, 11), {25, 30, 35, 40, 45}},
        // Overlapping faces reaching outside the outline before wavefronts split by a corner
        // kept their numbering.
        {"random star of 150", RandomStar(150, 3), {30}},
        {"random walk", roof_closure::Walk(600, 2, 0.2), {25, 40}},
        {"rectilinear random walk", roof_closure::Walk(2000, 1, 0.0), {30}},
    };
}

} // namespace

// Every face closes on its plane and rises from its eave; the faces tile the outline (their
// plan areas add up and every sample point lies in exactly one); corners that two faces share
// stand at one height.
TEST_F(RoofTest, SkeletonFacesTileTheOutlineOnTheirPlanes)
{
    for (const SOUND_CASE& c : SoundCases()) {
        SCOPED_TRACE(c.name);
        auto roof = MakeRoof(c.outline, c.slopes, c.offset);
        const double outline = OutlineArea(*roof);
        double sum = 0.0;
        std::vector<std::vector<POINT3D>> faces;
        for (int i = 0; i < roof->GetEdgeCount(); ++i) {
            const CRoofEdge& edge = roof->GetEdge(i);
            std::vector<POINT3D> polygon;
            ASSERT_TRUE(edge.WalkOutline(polygon)) << "face " << i;
            // The walk runs clockwise: up the start hip, down the end hip, back along the eave.
            const double area = -PlanArea(polygon);
            EXPECT_GT(area, 0.0) << "face " << i;
            sum += area;
            for (const POINT3D& p : polygon)
                EXPECT_NEAR(PlaneDistance(edge.plane, p), 0.0, 1e-9) << "face " << i;
            // The eave ends the walk and lies lowest.
            ASSERT_GE(polygon.size(), 3u);
            EXPECT_EQ(polygon.back().z, 0.0);
            EXPECT_EQ(polygon[polygon.size() - 2].z, 0.0);
            for (size_t k = 0; k + 2 < polygon.size(); ++k)
                EXPECT_GT(polygon[k].z, 0.0) << "face " << i << " corner " << k;
            faces.push_back(std::move(polygon));
        }
        EXPECT_NEAR(sum, outline, 1e-9 * outline);

        BOX2D box{1e300, 1e300, -1e300, -1e300};
        for (const auto& f : faces)
            for (const POINT3D& p : f) {
                box.xmin = std::min(box.xmin, p.x);
                box.ymin = std::min(box.ymin, p.y);
                box.xmax = std::max(box.xmax, p.x);
                box.ymax = std::max(box.ymax, p.y);
            }
        std::mt19937 random(3);
        std::uniform_real_distribution<double> x(box.xmin, box.xmax);
        std::uniform_real_distribution<double> y(box.ymin, box.ymax);
        std::vector<POINT3D> eaves;
        for (int i = 0; i < roof->GetEdgeCount(); ++i)
            eaves.push_back(roof->GetEdge(i).workingLine.start);
        for (int sample = 0; sample < 300; ++sample) {
            const double px = x(random);
            const double py = y(random);
            int covering = 0;
            for (const auto& f : faces)
                covering += Inside(f, px, py) ? 1 : 0;
            EXPECT_EQ(covering, Inside(eaves, px, py) ? 1 : 0) << px << ", " << py;
        }

        // Corners at one place in plan stand at one height, whichever face has them.
        std::map<std::pair<long long, long long>, double> heights;
        for (size_t i = 0; i < faces.size(); ++i)
            for (const POINT3D& p : faces[i]) {
                const auto key = std::make_pair(std::llround(p.x * 1e6), std::llround(p.y * 1e6));
                const auto found = heights.emplace(key, p.z);
                if (!found.second) {
                    EXPECT_NEAR(found.first->second, p.z, 1e-9) << "face " << i << " at " << p.x << ", " << p.y;
                }
            }
    }
}

// A comb of many teeth (4 wide, 4 apart, on a body 6 deep): as the teeth shrink, the front folds
// back along one line and the unfolding works along every tooth in turn. The roof is made on a
// thread with a small stack (256 KB), so that work whose depth grows with the outline crashes
// the child here; the faces it makes still add up to the outline.
TEST_F(RoofTest, ALongFoldedFrontIsWorkedOffWithoutADeepStack)
{
    using SELF = std::remove_pointer_t<decltype(this)>;
    struct JOB {
        SELF* test;
        std::vector<POINT2D> outline;
        int exitCode = 3;
    };
    const auto madeOnSmallStack = [&]() {
        JOB job{this, roof_closure::CombOutline(2000)};
        const auto run = [](void* argument) -> void* {
            JOB& j = *static_cast<JOB*>(argument);
            auto roof = j.test->MakeRoof(j.outline, {30});
            double sum = 0.0;
            for (int i = 0; i < roof->GetEdgeCount(); ++i) {
                std::vector<POINT3D> polygon;
                if (!roof->GetEdge(i).WalkOutline(polygon))
                    return nullptr;
                sum += -PlanArea(polygon);
            }
            const double outline = OutlineArea(*roof);
            j.exitCode = std::fabs(sum - outline) <= 1e-9 * outline ? 0 : 2;
            return nullptr;
        };
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, 256 * 1024);
        pthread_t thread;
        if (pthread_create(&thread, &attributes, +run, &job) != 0)
            return 4;
        pthread_join(thread, nullptr);
        return job.exitCode;
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(madeOnSmallStack()), ::testing::ExitedWithCode(0), "");
}

TEST_F(RoofTest, SplittingGivesOnePlanePerFaceOnEveryOutline)
{
    std::set<CDrawObject*> split;   // the planes of the roofs split before
    for (const SOUND_CASE& c : SoundCases()) {
        SCOPED_TRACE(c.name);
        auto made = MakeRoof(c.outline, c.slopes, c.offset);
        made->AssignNewId();
        const double outline = OutlineArea(*made);
        const int faces = made->GetEdgeCount();
        CRoof* roof = made.release();
        window.GetObjects().Add(roof);
        ASSERT_TRUE(roof->SplitIntoPlanes());
        double sum = 0.0;
        int planes = 0;
        for (CDrawObject* object : window.GetObjects()) {
            if (object->GetType() != OBJ_ROOF_PLANE || !split.insert(object).second)
                continue;
            auto* plane = static_cast<CRoofPlane*>(object);
            std::vector<POINT3D> polygon;
            for (int i = 0; i < plane->GetPolygonCount(); ++i)
                polygon.push_back({plane->X(i), plane->Y(i), 0.0});
            const double area = std::fabs(PlanArea(polygon));
            EXPECT_GT(area, 1e-9 * outline) << "plane " << planes;
            sum += area;
            ++planes;
        }
        EXPECT_EQ(planes, faces);
        EXPECT_NEAR(sum, outline, 1e-9 * outline);
    }
}

// The highest point of the roof and the corners of its ridges, worked out by hand.
TEST_F(RoofTest, RidgeHeightsAreThoseWorkedOutByHand)
{
    const double t30 = std::tan(30.0 * kDegToRad);
    struct Case {
        const char* name;
        std::vector<POINT2D> outline;
        std::vector<double> slopes;
        double top;
        std::vector<POINT3D> ridgeCorners;   // each a corner of some face
    };
    const double mixed = 8.0 / (1.0 + std::sqrt(3.0));   // 45 degrees against 30 over 8
    const Case cases[] = {
        {"rectangle 12 x 8", Rectangle(0, 0, 12, 8), {30}, 4 * t30, {{4, 4, 4 * t30}, {8, 4, 4 * t30}}},
        {"L, arms 4 wide", LOutline(), {30}, 2 * t30, {{2, 2, 2 * t30}, {8, 2, 2 * t30}, {2, 8, 2 * t30}}},
        {"T, stem and bar 4 wide", TOutline(), {30}, 2 * t30,
         {{6, 2, 2 * t30}, {6, 8, 2 * t30}, {2, 8, 2 * t30}, {10, 8, 2 * t30}}},
        {"side at 30 and 45", {{0, 0}, {6, 0}, {12, 0}, {12, 8}, {0, 8}}, {30, 45, 30, 30, 30}, mixed,
         {{4, 4, 4 * t30}, {6, 4, 4 * t30}, {6, mixed, mixed}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto roof = MakeRoof(c.outline, c.slopes);
        double top = 0.0;
        std::vector<POINT3D> corners;
        for (int i = 0; i < roof->GetEdgeCount(); ++i) {
            std::vector<POINT3D> polygon;
            ASSERT_TRUE(roof->GetEdge(i).WalkOutline(polygon));
            for (const POINT3D& p : polygon) {
                top = std::max(top, p.z);
                corners.push_back(p);
            }
        }
        EXPECT_NEAR(top, c.top, 1e-9);
        for (const POINT3D& expected : c.ridgeCorners) {
            const bool found = std::any_of(corners.begin(), corners.end(), [&](const POINT3D& p) {
                return std::fabs(p.x - expected.x) < 1e-9 && std::fabs(p.y - expected.y) < 1e-9 &&
                       std::fabs(p.z - expected.z) < 1e-9;
            });
            EXPECT_TRUE(found) << expected.x << ", " << expected.y << ", " << expected.z;
        }
    }
}

// The faces the former rule gave where it closed every face, recorded from it once.
TEST_F(RoofTest, FacesOfOutlinesTheFormerRuleClosedAreKept)
{
    std::ifstream in(SourceDir() + "/tests/architecture/golden/roof_kept_faces.txt");
    ASSERT_TRUE(in);
    for (const KEPT_CASE& c : KeptCases()) {
        SCOPED_TRACE(c.name);
        std::string line;
        do
            std::getline(in, line);
        while (in && line.rfind("# ", 0) != 0);
        ASSERT_EQ(line, std::string("# ") + c.name);
        auto roof = MakeRoof(c.outline, c.slopes);
        for (int i = 0; i < roof->GetEdgeCount(); ++i) {
            std::string word;
            int index = 0;
            size_t count = 0;
            in >> word >> index >> count;
            ASSERT_EQ(word, "face");
            std::vector<POINT3D> kept(count);
            for (POINT3D& p : kept)
                in >> p.x >> p.y >> p.z;
            std::vector<POINT3D> polygon;
            ASSERT_TRUE(roof->GetEdge(i).WalkOutline(polygon));
            // The same polygon: a corner on a straight run counts for nothing.
            kept = WithoutStraightCorners(kept);
            polygon = WithoutStraightCorners(polygon);
            ASSERT_EQ(polygon.size(), kept.size()) << "face " << i;
            for (size_t k = 0; k < kept.size(); ++k) {
                EXPECT_NEAR(polygon[k].x, kept[k].x, 1e-9) << "face " << i << " corner " << k;
                EXPECT_NEAR(polygon[k].y, kept[k].y, 1e-9) << "face " << i << " corner " << k;
                EXPECT_NEAR(polygon[k].z, kept[k].z, 1e-9) << "face " << i << " corner " << k;
            }
        }
    }
}
