// Hip-roof generation: the faces of simple outlines as tables, collinear eaves, the eave
// offset, the outline walk, and golden face lines for L, T and U outlines.

#include "RoofTestSupport.h"

#include "geometry/PlaneGeometry.h"
#include "geometry/Tolerance.h"
#include "support/TestEnvironment.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

double Tan(double degrees)
{
    return std::tan(degrees * kDegToRad);
}

double Length(const ROOF_FACE_LINE& line)
{
    return std::hypot(line.end.x - line.start.x, line.end.y - line.start.y,
                      line.end.z - line.start.z);
}

double SumOfFaceAreas(const CRoof& roof)
{
    double sum = 0.0;
    for (int i = 0; i < roof.GetEdgeCount(); ++i) {
        std::vector<POINT3D> polygon;
        roof.GetEdge(i).WalkOutline(polygon);
        sum += std::fabs(PlanArea(polygon));
    }
    return sum;
}

// The face lines of a roof, one a line, as the golden files hold them.
std::string FaceLineText(const CRoof& roof)
{
    std::string text;
    char buffer[256];
    for (int i = 0; i < roof.GetEdgeCount(); ++i) {
        const CRoofEdge& edge = roof.GetEdge(i);
        std::vector<POINT3D> polygon;
        const bool closes = edge.WalkOutline(polygon);
        std::snprintf(buffer, sizeof buffer, "edge %d apex %d lines %zu walk %s\n", i,
                      edge.apexFlag, edge.faceLines.size(),
                      closes ? std::to_string(polygon.size()).c_str() : "open");
        text += buffer;
        for (const ROOF_FACE_LINE& l : edge.faceLines) {
            std::snprintf(buffer, sizeof buffer, "  %.6f %.6f %.6f  %.6f %.6f %.6f  %d\n",
                          l.start.x + 0.0, l.start.y + 0.0, l.start.z + 0.0, l.end.x + 0.0,
                          l.end.y + 0.0, l.end.z + 0.0, int(l.visible));
            text += buffer;
        }
    }
    return text;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST_F(RoofTest, SquareGivesFourTrianglesMeetingAtTheCentre)
{
    struct Case {
        double side;
        double slope;
    };
    const Case cases[] = {{10, 30}, {10, 45}, {4, 60}, {0.5, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE("side " + std::to_string(c.side) + " slope " + std::to_string(c.slope));
        auto roof = MakeRoof(Rectangle(0, 0, c.side, c.side), {c.slope});
        const double top = c.side / 2.0 * Tan(c.slope);
        for (int i = 0; i < 4; ++i) {
            const CRoofEdge& edge = roof->GetEdge(i);
            EXPECT_EQ(edge.apexFlag, 1);
            // No ridge line: every candidate against the opposite face has no length.
            ASSERT_EQ(edge.faceLines.size(), 3u);
            for (int h = 1; h <= 2; ++h) {
                EXPECT_NEAR(edge.faceLines[size_t(h)].end.x, c.side / 2.0, 1e-9);
                EXPECT_NEAR(edge.faceLines[size_t(h)].end.y, c.side / 2.0, 1e-9);
                EXPECT_NEAR(edge.faceLines[size_t(h)].end.z, top, 1e-9);
            }
            std::vector<POINT3D> polygon;
            ASSERT_TRUE(edge.WalkOutline(polygon));
            EXPECT_EQ(polygon.size(), 3u);
            EXPECT_NEAR(std::fabs(PlanArea(polygon)), c.side * c.side / 4.0, 1e-9);
        }
        EXPECT_NEAR(SumOfFaceAreas(*roof), c.side * c.side, 1e-9);
        ExpectFacesCloseOnTheirPlanes(*roof);
    }
}

TEST_F(RoofTest, RectangleGivesOneRidgeAndCutHips)
{
    struct Case {
        double length;
        double width;
        double slope;
    };
    const Case cases[] = {{12, 8, 30}, {20, 6, 45}, {9, 3, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE("rectangle " + std::to_string(c.length) + " x " + std::to_string(c.width));
        auto roof = MakeRoof(Rectangle(0, 0, c.length, c.width), {c.slope});
        const double ridgeZ = c.width / 2.0 * Tan(c.slope);
        for (int i : {0, 2}) {   // the long faces
            const CRoofEdge& edge = roof->GetEdge(i);
            ASSERT_EQ(edge.faceLines.size(), 4u);
            const ROOF_FACE_LINE& ridge = edge.faceLines[3];
            // Drawn once, by the first of its two faces.
            EXPECT_EQ(ridge.visible, i == 0 ? 1 : 0);
            EXPECT_NEAR(Length(ridge), c.length - c.width, 1e-9);
            EXPECT_NEAR(ridge.start.y, c.width / 2.0, 1e-9);
            EXPECT_NEAR(ridge.start.z, ridgeZ, 1e-9);
            EXPECT_NEAR(ridge.end.z, ridgeZ, 1e-9);
            EXPECT_NEAR(std::min(ridge.start.x, ridge.end.x), c.width / 2.0, 1e-9);
            EXPECT_NEAR(std::max(ridge.start.x, ridge.end.x), c.length - c.width / 2.0, 1e-9);
            // Each hip ends at the ridge end on its side.
            for (int h = 1; h <= 2; ++h) {
                const ROOF_FACE_LINE& hip = edge.faceLines[size_t(h)];
                const double x = hip.start.x < c.length / 2.0 ? c.width / 2.0 : c.length - c.width / 2.0;
                EXPECT_NEAR(hip.end.x, x, 1e-9);
                EXPECT_NEAR(hip.end.y, c.width / 2.0, 1e-9);
                EXPECT_NEAR(hip.end.z, ridgeZ, 1e-9);
            }
            std::vector<POINT3D> polygon;
            ASSERT_TRUE(edge.WalkOutline(polygon));
            EXPECT_EQ(polygon.size(), 4u);
            EXPECT_NEAR(std::fabs(PlanArea(polygon)), (c.length + (c.length - c.width)) / 2.0 * c.width / 2.0,
                        1e-9);
        }
        for (int i : {1, 3}) {   // the short faces: triangles up to the ridge ends
            const CRoofEdge& edge = roof->GetEdge(i);
            EXPECT_EQ(edge.faceLines.size(), 3u);
            EXPECT_NEAR(edge.faceLines[1].end.z, ridgeZ, 1e-9);
        }
        EXPECT_NEAR(SumOfFaceAreas(*roof), c.length * c.width, 1e-9);
        ExpectFacesCloseOnTheirPlanes(*roof);
    }
}

TEST_F(RoofTest, DifferingSlopesKeepEveryFaceOnItsPlane)
{
    struct Case {
        const char* name;
        std::vector<POINT2D> outline;
        std::vector<double> slopes;
    };
    const Case cases[] = {
        {"square, steep pair", Rectangle(0, 0, 10, 10), {30, 45, 30, 45}},
        {"rectangle, one gable-like steep end", Rectangle(0, 0, 12, 6), {30, 30, 60, 30}},
        {"rectangle, shallow sides", Rectangle(0, 0, 12, 8), {20, 40, 20, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto roof = MakeRoof(c.outline, c.slopes);
        ExpectFacesCloseOnTheirPlanes(*roof);
        const double area = PlanArea({{c.outline[0].x, c.outline[0].y, 0}, {c.outline[1].x, c.outline[1].y, 0},
                                      {c.outline[2].x, c.outline[2].y, 0}, {c.outline[3].x, c.outline[3].y, 0}});
        EXPECT_NEAR(SumOfFaceAreas(*roof), area, 1e-6);
        for (int i = 0; i < roof->GetEdgeCount(); ++i) {
            const CRoofEdge& edge = roof->GetEdge(i);
            // The inner point rises 100 over 100 units at the face's slope.
            EXPECT_NEAR(edge.innerPoint.z, 100.0 * Tan(edge.slope), 1e-9);
            EXPECT_NEAR(PlaneDistance(edge.plane, edge.innerPoint), 0.0, 1e-9);
        }
    }
    // With a steeper pair of sides on a square the ridge runs between the shallow faces.
    auto square = MakeRoof(Rectangle(0, 0, 10, 10), {30, 45, 30, 45});
    EXPECT_EQ(square->GetEdge(0).faceLines.size(), 4u);
    EXPECT_EQ(square->GetEdge(1).faceLines.size(), 3u);
}

TEST_F(RoofTest, CollinearEdgesOfEqualSlopeMeetAlongTheLineOfSteepestRise)
{
    // The bottom side in two pieces: their planes are one plane, parted by a hidden line
    // straight up the slope from the shared corner.
    auto roof = MakeRoof({{0, 0}, {4, 0}, {10, 0}, {10, 6}, {0, 6}}, {30});
    const ROOF_FACE_LINE& parting = roof->GetEdge(1).faceLines[1];
    EXPECT_DOUBLE_EQ(parting.start.x, 4.0);
    EXPECT_NEAR(parting.end.x, 4.0, 1e-9);
    EXPECT_NEAR(parting.end.z, parting.end.y * Tan(30), 1e-9);
    EXPECT_EQ(parting.visible, 0);
    EXPECT_EQ(roof->GetEdge(0).faceLines[2].visible, 0);
    ExpectFacesCloseOnTheirPlanes(*roof);
    EXPECT_NEAR(SumOfFaceAreas(*roof), 60.0, 1e-9);
}

TEST_F(RoofTest, EaveOffsetMovesEveryEaveOutward)
{
    struct Case {
        double offset;
    };
    for (const Case c : {Case{0.5}, Case{-0.5}, Case{1e-8}}) {
        SCOPED_TRACE(c.offset);
        auto roof = MakeRoof(Rectangle(0, 0, 10, 6), {30}, c.offset);
        const double d = std::fabs(c.offset) <= 1e-7 ? 0.0 : c.offset;
        const std::vector<POINT2D> expected = Rectangle(-d, -d, 10 + d, 6 + d);
        ASSERT_EQ(roof->GetVertexCount(), 4);
        for (int i = 0; i < 4; ++i) {
            const CRoofEdge& edge = roof->GetEdge(i);
            EXPECT_NEAR(edge.workingLine.start.x, expected[size_t(i)].x, 1e-9);
            EXPECT_NEAR(edge.workingLine.start.y, expected[size_t(i)].y, 1e-9);
            EXPECT_NEAR(edge.workingLine.end.x, expected[size_t((i + 1) % 4)].x, 1e-9);
            EXPECT_NEAR(edge.workingLine.end.y, expected[size_t((i + 1) % 4)].y, 1e-9);
            // The entered lines stay as given; the vertices are the working starts.
            EXPECT_EQ(edge.enteredLine.start.x, Rectangle(0, 0, 10, 6)[size_t(i)].x);
            EXPECT_EQ(roof->X(i), edge.workingLine.start.x);
            EXPECT_EQ(roof->Y(i), edge.workingLine.start.y);
            EXPECT_EQ(roof->Z(i), 0.0);
        }
        EXPECT_NEAR(SumOfFaceAreas(*roof), (10 + 2 * d) * (6 + 2 * d), 1e-6);
    }
}

TEST_F(RoofTest, OutlineWalkClosesOrFails)
{
    CRoof roof(&window);
    CRoofEdge& edge = roof.AddEdge(0, 0, 4, 0, 30);
    auto line = [](POINT3D a, POINT3D b) {
        ROOF_FACE_LINE l;
        l.start = a;
        l.end = b;
        return l;
    };
    std::vector<POINT3D> polygon;
    // Fewer than three lines: no polygon.
    edge.faceLines = {line({0, 0, 0}, {4, 0, 0}), line({0, 0, 0}, {2, 2, 1})};
    EXPECT_FALSE(edge.WalkOutline(polygon));
    // A triangle closes ending with the eave start, the eave end just before it; the lines'
    // directions and an invisible line do not matter; points within 0.001 count as one.
    edge.faceLines = {line({0, 0, 0}, {4, 0, 0}), line({0, 0, 0}, {2, 2, 1}),
                      line({4, 0, 0}, {2.0005, 2, 1})};
    edge.faceLines[2].visible = 0;
    ASSERT_TRUE(edge.WalkOutline(polygon));
    ASSERT_EQ(polygon.size(), 3u);
    EXPECT_EQ(polygon[0].x, 2.0);
    EXPECT_EQ(polygon[1].x, 4.0);
    EXPECT_EQ(polygon[2].x, 0.0);
    // A gap of 0.01 breaks the walk.
    edge.faceLines[2].end.x = 2.01;
    EXPECT_FALSE(edge.WalkOutline(polygon));
    EXPECT_TRUE(polygon.empty());
    // A loop that never comes back to the start stops at the step limit.
    edge.faceLines = {line({0, 0, 0}, {4, 0, 0}), line({1, 1, 0}, {2, 1, 0}),
                      line({2, 1, 0}, {1, 2, 0}), line({1, 2, 0}, {1, 1, 0}),
                      line({0, 0, 0}, {1, 1, 0})};
    EXPECT_FALSE(edge.WalkOutline(polygon));
}

// A face of many lines (a long eave among many teeth) is walked through an index of the
// lines' ends; the walk must be the plain scan's, step for step, closing or failing alike.
TEST_F(RoofTest, LongOutlineWalkFollowsThePlainScan)
{
    CRoof roof(&window);
    CRoofEdge& edge = roof.AddEdge(0, 0, 400, 0, 30);
    // The eave, then a zigzag back over it with a spur at every tooth (a dead end the plain
    // scan may try first), given out of order.
    auto build = [&](bool closed) {
        edge.faceLines.clear();
        auto add = [&](POINT3D a, POINT3D b) {
            ROOF_FACE_LINE l;
            l.start = a;
            l.end = b;
            edge.faceLines.push_back(l);
        };
        add({0, 0, 0}, {400, 0, 0});
        std::vector<POINT3D> chain = {{400, 0, 0}};
        for (int k = 100; k >= 1; --k) {
            chain.push_back({4.0 * k - 2.0, 3.0, 1.0});
            chain.push_back({4.0 * k - 4.0, k == 1 && closed ? 0.0 : 1.0, k == 1 && closed ? 0.0 : 0.5});
        }
        for (size_t i = chain.size() - 1; i > 0; --i) {
            add(chain[i - 1], chain[i]);
            add(chain[i], {chain[i].x, chain[i].y + 10.0, 2.0});   // spur
        }
    };
    for (bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closes" : "open");
        build(closed);
        ASSERT_GT(edge.faceLines.size(), 64u);
        std::vector<POINT3D> walked;
        const bool result = edge.WalkOutline(walked);
        // The plain scan, step by step.
        std::vector<POINT3D> plain;
        POINT3D current = edge.faceLines[0].start, previous = edge.faceLines[0].end;
        int index = 0;
        bool closes = false;
        for (size_t step = 0; step < 2 * edge.faceLines.size() && !closes; ++step) {
            if (!edge.NextOutlineLine(current, previous, index))
                break;
            plain.push_back(current);
            closes = std::fabs(current.x) <= 0.001 && std::fabs(current.y) <= 0.001 && std::fabs(current.z) <= 0.001;
        }
        EXPECT_EQ(result, closed);
        EXPECT_EQ(result, closes);
        if (closes) {
            ASSERT_EQ(walked.size(), plain.size());
            for (size_t i = 0; i < plain.size(); ++i) {
                EXPECT_EQ(walked[i].x, plain[i].x) << i;
                EXPECT_EQ(walked[i].y, plain[i].y) << i;
            }
        }
    }
}

TEST_F(RoofTest, GoldenFaceLinesOfLTAndUOutlines)
{
    struct Case {
        const char* name;
        std::vector<POINT2D> outline;
        std::vector<double> slopes;
    };
    const Case cases[] = {
        {"roof_L", LOutline(), {30}},
        {"roof_T", TOutline(), {30}},
        {"roof_U", UOutline(), {30}},
        {"roof_L_mixed", LOutline(), {30, 45, 30, 45, 30, 45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto roof = MakeRoof(c.outline, c.slopes);
        const std::string text = FaceLineText(*roof);
        const std::string path = SourceDir() + "/tests/architecture/golden/" + c.name + ".txt";
        if (std::getenv("TESSARO_WRITE_GOLDEN")) {
            std::ofstream(path) << text;
        }
        EXPECT_EQ(text, ReadText(path));
        ExpectFacesCloseOnTheirPlanes(*roof);
    }
}

TEST_F(RoofTest, RegeneratingKeepsOneSetOfFaceLines)
{
    auto roof = MakeRoof(Rectangle(0, 0, 12, 8), {30});
    const std::string once = FaceLineText(*roof);
    roof->Rejoin();
    roof->Regenerate();
    roof->Rejoin();
    EXPECT_EQ(FaceLineText(*roof), once);
    // A changed slope is seen by the next update.
    roof->GetEdge(1).slope = 60;
    roof->Regenerate();
    EXPECT_NE(FaceLineText(*roof), once);
    EXPECT_EQ(FaceLineText(*roof), FaceLineText(*MakeRoof(Rectangle(0, 0, 12, 8), {30, 60, 30, 30})));
}

TEST_F(RoofTest, OddOutlinesRunWithoutHarm)
{
    // Outlines the ROOF command would not give but files may hold: the rule runs on them
    // unchanged and promises nothing, but every step ends and stays in bounds.
    struct Case {
        const char* name;
        std::vector<POINT2D> outline;
        std::vector<double> slopes;
    };
    const Case cases[] = {
        {"clockwise square", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {30}},
        {"bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, {30}},
        {"one edge", {{0, 0}, {10, 0}}, {30}},
        {"two edges", {{0, 0}, {10, 0}, {5, 5}}, {30}},
        {"a point", {{2, 2}, {2, 2}, {2, 2}}, {30}},
        {"zero-length edge", {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}}, {30}},
        {"vertical and negative slopes", Rectangle(0, 0, 12, 8), {90, -30, 0, 45}},
        {"far from the origin", Rectangle(1e9, 1e9, 1e9 + 12, 1e9 + 8), {30}},
        {"spike", {{0, 0}, {10, 0}, {10, 5}, {20, 5}, {10, 5}, {0, 5}}, {30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (double offset : {0.0, 0.5}) {
            auto roof = MakeRoof(c.outline, c.slopes, offset);
            roof->Regenerate();
            roof->Draw();
            for (int i = 0; i < roof->GetEdgeCount(); ++i) {
                std::vector<POINT3D> polygon;
                roof->GetEdge(i).WalkOutline(polygon);
                EXPECT_LE(polygon.size(), 2 * roof->GetEdge(i).faceLines.size());
            }
        }
    }
}
