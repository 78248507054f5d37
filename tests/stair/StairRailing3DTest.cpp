// Handrails and balusters in 3D: where the balusters stand, the mitre between joined lines,
// the swept arc, uncapped ends, hidden lines, clockwise arcs and a line of one baluster.
#include "stair/StairRailing.h"
#include "stair/StairRailing3D.h"
#include "stair/StairTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The straight flight with its railing replaced by the given lines over extra nodes.
std::unique_ptr<CStairDefinition> WithRailing(const std::string& lines, int lineCount)
{
    std::string text = kStraightFlightTemplate;
    const std::string nodes = R"(@SECONDARY_NODE
NAME=A1
METHOD=FREE | 2 | 0
DX=0
DY=0
@SECONDARY_NODE
NAME=A2
METHOD=FREE | 1 | 1
DX=0
DY=0
@SECONDARY_NODE
NAME=A3
METHOD=FREE | 0 | 0
DX=0
DY=0
@CONTOUR
NAME=LEFT)";
    text.replace(text.find("@CONTOUR\nNAME=LEFT"), std::string("@CONTOUR\nNAME=LEFT").size(), nodes);
    const std::string old = "LINECOUNT=1\nLINE=S3,S4 | LINEAR | 6\n";
    text.replace(text.find(old), old.size(), "LINECOUNT=" + std::to_string(lineCount) + "\n" + lines);
    READ_TEMPLATE t = ReadTemplateText(text);
    EXPECT_FALSE(t.definition->HasReadError());
    // A square handrail and a baluster 0.02 wide and 1 high.
    t.definition->SetProfilePoints(std::vector<POINT2D>{{-0.02, -0.02}, {0.02, -0.02}, {0.02, 0.02}, {-0.02, 0.02}},
                                   std::vector<POINT2D>{{0.0, 0.0}, {0.02, 0.0}, {0.02, 1.0}, {0.0, 1.0}});
    t.definition->SetConstructionMethod(3);
    return std::move(t.definition);
}

const CStairRailing& Railing(const CStairDefinition& d)
{
    return *d.Railings().front();
}

int CountSeparators(CStairDefinition& d, size_t from)
{
    int count = 0;
    for (size_t i = from; i < d.Faces().size(); ++i)
        count += d.Faces()[i].vertices.empty() ? 1 : 0;
    return count;
}

} // namespace

TEST(StairRailing3DTest, FiveBalustersStandAtTheQuarters)
{
    struct CASE {
        const char* name;
        std::string lines;
        int lineCount;
        std::vector<double> expectedY;
    };
    const CASE cases[] = {
        {"the first moved in by the profile's width", "LINE=S3,S4 | LINEAR | 5\n", 1,
         {0.0, 1.125, 2.25, 3.375, 4.5}},
        // A line that continues another leaves its first baluster to that line.
        {"a continued line", "LINE=S3,S4 | LINEAR | 5\nLINE=S4,S2 | LINEAR | 1\n", 2,
         {0.0, 1.125, 2.25, 3.375, 4.5}},
        // One baluster stands at the start (no division by the missing spacing).
        {"one baluster", "LINE=S3,S4 | LINEAR | 1\n", 1, {0.0}},
    };
    for (const CASE& c : cases) {
        auto d = WithRailing(c.lines, c.lineCount);
        d->Regenerate3D(true);
        std::vector<double> ys;
        for (const STAIR_PICK_SEGMENT& pick : d->PickSegments())
            if (pick.line == Railing(*d).Lines()[0].get())
                ys.push_back(pick.upper.y);
        ASSERT_EQ(ys.size(), c.expectedY.size()) << c.name;
        // The first stands inside the line by the profile's width along the sloping line.
        EXPECT_GT(ys[0], 0.0) << c.name;
        EXPECT_LE(ys[0], 0.02 + 1e-12) << c.name;
        for (size_t i = 1; i < ys.size(); ++i)
            EXPECT_NEAR(ys[i], c.expectedY[i], 1e-9) << c.name << " " << i;
        // Every baluster stands on the walking surface: its pick segment reaches down to it.
        for (const STAIR_PICK_SEGMENT& pick : d->PickSegments()) {
            const double floor = Railing(*d).TreadLevelAt(*d->Areas()[0], POINT2D{pick.upper.x, pick.upper.y});
            EXPECT_NEAR(pick.lower.z, floor, 1e-9) << c.name;
        }
        // The second line makes its one baluster nowhere: its only one is the joint's.
        if (c.lineCount == 2) {
            EXPECT_EQ(d->PickSegments().size(), 5u) << c.name;
        }
    }
}

TEST(StairRailing3DTest, JoinedStraightLinesMeetInAMitre)
{
    auto d = WithRailing("LINE=S3,S4 | LINEAR | 2\nLINE=S4,S2 | LINEAR | 2\n", 2);
    const auto& lines = Railing(*d).Lines();
    double start0 = 0, end0 = 0, start1 = 0, end1 = 0;
    lines[0]->GetEndAngles(nullptr, lines[1].get(), start0, end0);
    lines[1]->GetEndAngles(lines[0].get(), nullptr, start1, end1);
    // Up the flight (90 degrees), then across it (0): both sections at 135, 45 from each.
    EXPECT_NEAR(start0, 180.0, 1e-9);
    EXPECT_NEAR(end0, 135.0, 1e-9);
    EXPECT_NEAR(start1, 135.0, 1e-9);
    EXPECT_NEAR(end1, 90.0, 1e-9);
}

TEST(StairRailing3DTest, ArcsAreSweptInNineteenPiecesFromTheirFirstNode)
{
    struct CASE {
        const char* name;
        const char* line;
        POINT2D first;
    };
    const CASE cases[] = {
        {"counter-clockwise", "LINE=A1,A2,A3 | ARC | 0\n", {2.0, 0.0}},
        {"clockwise: still from its first node", "LINE=A3,A2,A1 | ARC | 0\n", {0.0, 0.0}},
    };
    for (const CASE& c : cases) {
        auto d = WithRailing(c.line, 1);
        d->Regenerate3D(true);
        const size_t before = d->Faces().size();
        BuildRailingLine3D(*d, Railing(*d), 0, 1.0, 2.0, *d->Areas()[0]);
        EXPECT_EQ(CountSeparators(*d, before), 19) << c.name;
        // The first piece's first side starts at the first node at the start height, the
        // end cap closes the last piece at the last node at the end height.
        const POINT3D& p = d->Faces()[before + 1].vertices[0];
        EXPECT_NEAR(std::hypot(p.x - c.first.x, p.y - c.first.y), 0.02, 1e-9) << c.name;
        EXPECT_NEAR(p.z, 1.0 - 0.02, 1e-9) << c.name;
        const STAIR_FACE& cap = d->Faces().back();
        ASSERT_EQ(cap.vertices.size(), 4u) << c.name;
        for (const POINT3D& q : cap.vertices) {
            EXPECT_NEAR(std::hypot(q.x - (2.0 - c.first.x), q.y - c.first.y), 0.02, 1e-9) << c.name;
            EXPECT_NEAR(std::fabs(q.z - 2.0), 0.02, 1e-9) << c.name;
        }
    }
}

TEST(StairRailing3DTest, UncappedEndsHideTheirEdges)
{
    auto d = WithRailing("LINE=S3,S4 | LINEAR | 2\n", 1);
    struct CASE {
        bool startCap, endCap;
        size_t faces;
    };
    for (const CASE c : {CASE{false, false, 4}, CASE{true, false, 5}, CASE{true, true, 6}}) {
        d->Faces().clear();
        SweepProfile(*d, *d->GetHandrailPoints(), POINT3D{0, 0, 1}, POINT3D{0, 3, 2}, 0.0, 0.0, c.startCap,
                     c.endCap);
        ASSERT_EQ(d->Faces().size(), 1 + c.faces);
        for (size_t i = 1; i <= 4; ++i) {
            EXPECT_EQ(d->Faces()[i].edges[0], c.startCap ? 1 : 0);
            EXPECT_EQ(d->Faces()[i].edges[1], 1);
            EXPECT_EQ(d->Faces()[i].edges[2], c.endCap ? 1 : 0);
        }
    }
}

TEST(StairRailing3DTest, HiddenLinesAndMissingProfilesMakeNothing)
{
    struct CASE {
        const char* name;
        bool visible;
        bool handrail;
        bool baluster;
        bool faces;
        bool balusters;
    };
    const CASE cases[] = {
        {"all", true, true, true, true, true},
        {"an invisible line", false, true, true, false, false},
        {"no handrail profile", true, false, true, false, false},
        {"no baluster profile: the handrail only", true, true, false, true, false},
    };
    for (const CASE& c : cases) {
        auto d = WithRailing("LINE=S3,S4 | LINEAR | 4\n", 1);
        d->Railings().front()->Lines()[0]->SetVisible(c.visible);
        std::optional<std::vector<POINT2D>> handrail = d->GetHandrailPoints();
        std::optional<std::vector<POINT2D>> baluster = d->GetBalusterPoints();
        d->SetProfilePoints(c.handrail ? handrail : std::nullopt, c.baluster ? baluster : std::nullopt);
        d->Regenerate3D(true);
        const size_t before = d->Faces().size();
        BuildAreaRailings3D(*d, *d->Areas()[0]);
        EXPECT_EQ(d->Faces().size() > before, c.faces) << c.name;
        EXPECT_EQ(!d->PickSegments().empty(), c.balusters) << c.name;
    }
}

// Bounded output: the facets around a baluster stay within 3..64, and a stair's faces stop at
// the cap however many balusters a line carries.
TEST(StairRailing3DTest, SurfaceCountsAndFacesAreBounded)
{
    struct CASE {
        int32_t surfaces;
        size_t facets;
    };
    for (const CASE c : {CASE{0, 3}, CASE{4, 4}, CASE{1000000, 64}}) {
        auto d = WithRailing("LINE=S3,S4 | LINEAR | 1\n", 1);
        d->SetRailingSurfaceCount(c.surfaces);
        d->Regenerate3D(true);
        const size_t before = d->Faces().size();
        const size_t handrail = 1 + 4 + 2;
        BuildAreaRailings3D(*d, *d->Areas()[0]);
        // One baluster of a profile of 4 points: a separator and 3 faces per facet.
        EXPECT_EQ(d->Faces().size() - before, handrail + 1 + 3 * c.facets) << c.surfaces;
    }
    auto d = WithRailing("LINE=S3,S4 | LINEAR | 1\n", 1);
    d->SetRailingSurfaceCount(64);
    d->Railings().front()->Lines()[0]->SetBalusterCount(99999);
    d->Regenerate3D(true);
    EXPECT_EQ(d->Faces().size(), CStairDefinition::kMaxFaces);
}
