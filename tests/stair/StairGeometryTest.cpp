// Segment geometry of contours and lines of travel, the NURBS walks, the winder series, the band
// sides and the 3D face builders.
#include "stair/StairGeometry.h"

#include "geometry/ArcGeometry.h"
#include "geometry/Curves.h"
#include "stair/StairContour.h"
#include "stair/StairFace.h"
#include "stair/StairLot.h"
#include "stair/StairRailing.h"
#include "stair/StairSegmentGeometry.h"
#include "stair/StairTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A definition with primary nodes A..E and one contour of the given LINE lines.
std::unique_ptr<CStairDefinition> ContourOf(const std::string& lines, int count)
{
    const std::string text = "TREADWRIGHT\n1\n"
                             "@PRIMARY_NODE\nNAME=A\nX=0\nY=0\n@PRIMARY_NODE\nNAME=B\nX=1\nY=1\n"
                             "@PRIMARY_NODE\nNAME=C\nX=2\nY=0\n@PRIMARY_NODE\nNAME=D\nX=3\nY=1\n"
                             "@PRIMARY_NODE\nNAME=E\nX=2\nY=2\n"
                             "@CONTOUR\nNAME=K\nDRAW=1\nBREAK=2\nINSIDE=0\nLINECOUNT=" +
                             std::to_string(count) + "\n" + lines;
    READ_TEMPLATE read = ReadTemplateText(text);
    EXPECT_FALSE(read.definition->HasReadError()) << lines;
    return std::move(read.definition);
}

} // namespace

TEST(StairGeometryTest, SegmentKindsMeasureAndWalk)
{
    struct Case {
        const char* name;
        std::string line;
        double length;
        POINT2D end;   // the point at the full length
    };
    const double half = std::acos(-1.0);   // the half circle of radius 1 from (0,0) over (1,1) to (2,0)
    const Case cases[] = {
        {"straight", "LINE=A,C | LINEAR\n", 2.0, {2, 0}},
        // Only the first two nodes of a straight segment count.
        {"straight of three nodes", "LINE=A,C,E | LINEAR\n", 2.0, {2, 0}},
        {"arc", "LINE=A,B,C | ARC\n", half, {2, 0}},
        // Built from the third node back to the first: walked from the first all the same.
        {"arc clockwise", "LINE=C,B,A | ARC\n", half, {0, 0}},
        {"arc of collinear nodes", "LINE=A,B,E | ARC\n", 0.0, {0, 0}},
        {"arc of two nodes", "LINE=A,C | ARC\n", 0.0, {0, 0}},
        {"spline of two nodes", "LINE=A,C | NURBS | 3 | 10\n", 0.0, {0, 0}},
    };
    for (const Case& c : cases) {
        auto d = ContourOf(c.line, 1);
        const CStairContour& contour = *d->FindContourByName("K");
        EXPECT_NEAR(contour.GetLength(), c.length, 1e-9) << c.name;
        POINT2D p{-9, -9};
        const bool has = contour.PointAtDistance(c.length, p);
        EXPECT_EQ(has, c.length > 0.0) << c.name;
        if (has) {
            EXPECT_NEAR(p.x, c.end.x, 1e-9) << c.name;
            EXPECT_NEAR(p.y, c.end.y, 1e-9) << c.name;
        }
        // Beyond the end there is no point.
        EXPECT_FALSE(contour.PointAtDistance(c.length + 0.01, p) && c.length == 0.0) << c.name;
    }

    // NURBS | 3 | 10 over four nodes: 11 samples, and the length is that polygon's.
    auto d = ContourOf("LINE=A,B,C,D | NURBS | 3 | 10\n", 1);
    const CStairSegment& spline = *d->FindContourByName("K")->Segments()[0];
    std::vector<POINT2D> points;
    spline.Geometry().AppendPoints(points, false, false);
    ASSERT_EQ(points.size(), 11u);
    EXPECT_NEAR(points.front().x, 0.0, 1e-9);
    EXPECT_NEAR(points.back().x, 3.0, 1e-9);
    EXPECT_NEAR(spline.GetLength(), PolygonLength(points), 1e-12);
    POINT2D end;
    ASSERT_TRUE(spline.PointAt(spline.GetLength(), end));
    EXPECT_NEAR(end.x, 3.0, 1e-9);
    EXPECT_NEAR(end.y, 1.0, 1e-9);
    // Straight only: a spline adds nothing; a straight segment its end, then its start.
    points.clear();
    spline.Geometry().AppendPoints(points, true, true);
    EXPECT_TRUE(points.empty());

    // Two segments: the end of the chain lies at the total length, nothing beyond.
    auto chain = ContourOf("LINE=A,C | LINEAR\nLINE=C,B,A | ARC\n", 2);
    const CStairContour& k = *chain->FindContourByName("K");
    EXPECT_NEAR(k.GetLength(), 2.0 + half, 1e-9);
    POINT2D p;
    ASSERT_TRUE(k.PointAtDistance(2.0 + half / 2, p));
    EXPECT_NEAR(p.x, 1.0, 1e-9);
    EXPECT_NEAR(p.y, 1.0, 1e-9);
    EXPECT_FALSE(k.PointAtDistance(2.0 + half + 0.001, p));
    EXPECT_TRUE(k.IsFirstSegment(*k.Segments()[0]));
    EXPECT_TRUE(k.IsLastSegment(*k.Segments()[1]));
    EXPECT_FALSE(k.IsLastSegment(*k.Segments()[0]));
}

TEST(StairGeometryTest, ArcPointsRunFromTheFirstNodeAndCrossingsLieAhead)
{
    auto d = ContourOf("LINE=C,B,A | ARC\n", 1);
    const CStairContour& k = *d->FindContourByName("K");
    std::vector<POINT2D> points;
    k.AppendPoints(points, false, false);
    ASSERT_EQ(points.size(), 21u);
    EXPECT_NEAR(points.front().x, 2.0, 1e-9);
    EXPECT_NEAR(points.back().x, 0.0, 1e-9);

    // The vertical line x = 1 meets the half circle at (1, 1) only; from below it lies ahead,
    // looking down from above it too (it is the only one), looking down from below it does not.
    LINE2D line;
    line.FromPoints(POINT2D{1, -5}, POINT2D{1, 5});
    POINT2D hit;
    ASSERT_TRUE(k.NearestCrossing(line, POINT2D{1, -5}, POINT2D{0, 1}, hit));
    EXPECT_NEAR(hit.y, 1.0, 1e-9);
    EXPECT_FALSE(k.NearestCrossing(line, POINT2D{1, -5}, POINT2D{0, -1}, hit));
    // The draw rule: 0 never, 2 only with construction method 3, anything else always.
    struct Draw {
        uint8_t rule;
        int32_t method;
        bool drawn;
    };
    const Draw draws[] = {{0, 3, false}, {1, 0, true}, {2, 0, false}, {2, 3, true}, {7, 1, true}};
    for (const Draw& c : draws) {
        CStairDefinition owner;
        owner.SetConstructionMethod(c.method);
        CStairContour contour(owner, 1, "C");
        contour.SetFlags(0, false, c.rule);
        EXPECT_EQ(contour.IsDrawn(), c.drawn) << int(c.rule) << " " << c.method;
    }
    // The contour's break rule: 0 and 1 set the flag at each segment, others carry it.
    EXPECT_FALSE(CStairContour::StartBreakFlag(0, true));
    EXPECT_TRUE(CStairContour::StartBreakFlag(1, false));
    EXPECT_TRUE(CStairContour::StartBreakFlag(2, true));
    EXPECT_FALSE(CStairContour::StartBreakFlag(2, false));
}

TEST(StairGeometryTest, LinesOfTravelByRatio)
{
    READ_TEMPLATE read = ReadTemplateText(kStraightFlightTemplate);
    const CStairLot& walk = *read.definition->FindLotByName("WALK");
    EXPECT_DOUBLE_EQ(walk.GetLength(), 4.5);
    POINT2D p;
    ASSERT_TRUE(walk.PointAtRatio(0.5, p));
    EXPECT_NEAR(p.x, 0.5, 1e-9);
    EXPECT_NEAR(p.y, 2.25, 1e-9);
    EXPECT_DOUBLE_EQ(walk.DirectionAtRatio(1.0), 90.0);
    EXPECT_EQ(walk.DirectionAtRatio(1.01), 0.0);
    EXPECT_FALSE(walk.PointAtRatio(1.01, p));
    EXPECT_DOUBLE_EQ(walk.GetBeginValue(), 0.1);
    EXPECT_DOUBLE_EQ(walk.GetEndValue(), 0.15);

    // The direction along an arc is its tangent, whichever way the arc was built; a line of
    // travel without geometry has no length.
    const std::string nodes = "TREADWRIGHT\n1\n@SECONDARY_NODE\nNAME=Q1\nMETHOD=FREE|0|0\nDX=0\nDY=0\n"
                              "@SECONDARY_NODE\nNAME=Q2\nMETHOD=FREE|1|1\nDX=0\nDY=0\n"
                              "@SECONDARY_NODE\nNAME=Q3\nMETHOD=FREE|2|0\nDX=0\nDY=0\n";
    struct Case {
        const char* line;
        double length, startDirection, endDirection;
    };
    const double half = std::acos(-1.0);
    const Case cases[] = {
        {"Q1,Q2,Q3|ARC", half, 90.0, -90.0},
        {"Q3,Q2,Q1|ARC", half, 90.0, 270.0},
        {"Q1,Q2|ARC", 0.0, 0.0, 0.0},
        {"Q1|LINEAR", 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        READ_TEMPLATE lot = ReadTemplateText(nodes + "@LOT\nNAME=L\nLINECOUNT=1\nLINE=" + c.line +
                                             "\nBEGIN=1|0.1\nEND=1|0.1\n");
        ASSERT_FALSE(lot.definition->HasReadError()) << c.line;
        const CStairLot& l = *lot.definition->FindLotByName("L");
        EXPECT_NEAR(l.GetLength(), c.length, 1e-9) << c.line;
        EXPECT_NEAR(l.DirectionAtRatio(0.0), c.startDirection, 1e-9) << c.line;
        EXPECT_NEAR(l.DirectionAtRatio(1.0), c.endDirection, 1e-9) << c.line;
    }
}

TEST(StairGeometryTest, NurbsWalksAndTheWinderSeries)
{
    const POINT3D nodes[] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
    std::unique_ptr<BSPLINE> curve;
    ASSERT_EQ(InterpolateBSpline(nodes, 4, 3, curve), 0);
    const double length = NurbsLength(*curve, 12);
    POINT2D p{-1, -1};
    NurbsPointAtLength(*curve, p, length, 12);
    EXPECT_NEAR(p.x, 4.0, 1e-9);
    EXPECT_NEAR(p.y, 0.0, 1e-9);
    // Never reached: the point stays, the angle is 0; fewer than one side: nothing.
    p.Set(-1, -1);
    NurbsPointAtLength(*curve, p, length + 1.0, 12);
    EXPECT_EQ(p.x, -1.0);
    EXPECT_EQ(NurbsAngleAtLength(*curve, 12, length + 1.0), 0.0);
    EXPECT_EQ(NurbsLength(*curve, 0), 0.0);
    // A curve symmetric about x = 2: the last side is the first one mirrored.
    const double first = NurbsAngleAtLength(*curve, 12, 0.01);
    const double last = NurbsAngleAtLength(*curve, 12, length);
    EXPECT_GT(first, 0.0);
    EXPECT_LT(first, 180.0);
    EXPECT_NEAR(last, 360.0 - first, 1e-9);

    struct Case {
        int k;
        double sum, minimum;
        std::vector<double> lengths;
    };
    const Case cases[] = {
        {2, 10.0, 1.0, {9.0, 1.0}},
        {4, 10.0, 1.0, {5.0, 2.5, 1.5, 1.0}},
        // One length would divide by zero: it is the minimum.
        {1, 7.0, 0.5, {0.5}},
        {0, 7.0, 0.5, {}},
    };
    for (const Case& c : cases) {
        const std::vector<double> got = NonlinearTreadSeries(c.k, c.sum, c.minimum);
        ASSERT_EQ(got.size(), c.lengths.size()) << c.k;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.lengths[i], 1e-12) << c.k << " " << i;
    }
}

TEST(StairGeometryTest, BandSidesEndOnTheirLines)
{
    // A band of width 0.2 along the x axis, cut by the lines x = 0 and x = 1 turned 45 degrees.
    LINE2D startLine, endLine;
    startLine.FromPoints(POINT2D{0, 0}, POINT2D{1, 1});
    endLine.FromPoints(POINT2D{2, 0}, POINT2D{3, 1});
    SEGMENT2D left, right;
    OffsetStripSides(startLine, endLine, POINT2D{0, 0}, POINT2D{2, 0}, 0.2, left, right);
    EXPECT_NEAR(left.start.x, 0.1, 1e-12);
    EXPECT_NEAR(left.start.y, 0.1, 1e-12);
    EXPECT_NEAR(left.end.x, 2.1, 1e-12);
    EXPECT_NEAR(right.start.x, -0.1, 1e-12);
    EXPECT_NEAR(right.end.y, -0.1, 1e-12);

    std::vector<POINT2D> out;
    OffsetPolylineEnds({{0, 0}, {1, 0}, {2, 0}}, 0.5, startLine, endLine, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_NEAR(out[0].x, 0.5, 1e-12);
    EXPECT_NEAR(out[1].y, 0.5, 1e-12);
    EXPECT_NEAR(out[2].x, 2.5, 1e-12);

    // An arc of radius 1 about the origin, grown by 0.5, between the x and y axes.
    ARC_RECORD arc;
    arc.radius = 1.0;
    arc.unit = ARC_DEGREES;
    arc.start = 0.0;
    arc.end = 90.0;
    LINE2D xAxis, yAxis;
    xAxis.FromPoints(POINT2D{0, 0}, POINT2D{1, 0});
    yAxis.FromPoints(POINT2D{0, 0}, POINT2D{0, 1});
    ARC_RECORD grown;
    POINT2D s, e;
    OffsetArcSide(arc, 0.5, 270.0, 180.0, POINT2D{1, 0}, POINT2D{0, 1}, xAxis, yAxis, grown, s, e);
    EXPECT_DOUBLE_EQ(grown.radius, 1.5);
    EXPECT_NEAR(s.x, 1.5, 1e-9);
    EXPECT_NEAR(s.y, 0.0, 1e-9);
    EXPECT_NEAR(e.y, 1.5, 1e-9);
    EXPECT_NEAR(grown.start, 0.0, 1e-9);
    EXPECT_NEAR(grown.end, 90.0, 1e-9);
}

TEST(StairGeometryTest, FaceBuilders)
{
    CStairDefinition d;
    const uint8_t flags[4] = {1, 0, 1, 1};
    // The closing point repeats the first: dropped, one closing edge kept.
    const POINT2D square[5] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    const uint8_t five[5] = {1, 1, 1, 1, 0};
    AddStairPolygon(d, square, 5, five, 2.0, 3, "wood");
    ASSERT_EQ(d.Faces().size(), 1u);
    EXPECT_EQ(d.Faces()[0].vertices.size(), 4u);
    EXPECT_EQ(d.Faces()[0].vertices[2].z, 2.0);
    EXPECT_EQ(d.Faces()[0].polygon, 1);
    EXPECT_EQ(d.Faces()[0].material, "wood");

    // A twisted quad becomes two triangles sharing vertex 0, the outer edges keeping their flags.
    const POINT3D twisted[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}};
    d.Faces().clear();
    std::vector<size_t> added;
    EXPECT_EQ(AddStairPolygon3DSplit(d, twisted, 4, flags, 1, "", &added), 2);
    EXPECT_EQ(added, (std::vector<size_t>{0, 1}));
    ASSERT_EQ(d.Faces().size(), 2u);
    EXPECT_EQ(d.Faces()[0].edges, (std::vector<uint8_t>{1, 0, 0}));
    EXPECT_EQ(d.Faces()[1].edges, (std::vector<uint8_t>{0, 1, 1}));
    EXPECT_EQ(d.Faces()[1].vertices[0].x, 0.0);
    d.Faces().clear();
    AddStairPolygon3DWhole(d, twisted, 4, flags, 1, "");
    ASSERT_EQ(d.Faces().size(), 1u);
    EXPECT_EQ(d.Faces()[0].vertices.size(), 4u);

    d.Faces().clear();
    AddStairVerticalQuad(d, POINT2D{0, 0}, POINT2D{1, 0}, flags, 0.0, 0.5, 1.0, 2.0, 5, "");
    AddStairFaceGroup(d);
    ASSERT_EQ(d.Faces().size(), 2u);
    EXPECT_EQ(d.Faces()[0].vertices[2].z, 2.5);
    EXPECT_EQ(d.Faces()[0].vertices[3].z, 1.0);
    EXPECT_TRUE(d.Faces()[1].vertices.empty());

    // A baluster of m profile points in n sectors: one group, n (m - 1) faces, from T.z - H
    // up to T.z; a flat or missing profile adds none.
    struct Case {
        const char* name;
        std::optional<std::vector<POINT2D>> profile;
        int sectors;
        size_t faces;
    };
    const Case cases[] = {
        {"turned", std::vector<POINT2D>{{0.02, 0}, {0.03, 0.1}, {0.015, 0.5}, {0.02, 1.0}}, 8, 1 + 8 * 3},
        {"flat", std::vector<POINT2D>{{0.02, 0.3}, {0.03, 0.3}}, 8, 0},
        {"empty", std::vector<POINT2D>{}, 8, 0},
        {"none", std::nullopt, 8, 0},
    };
    for (const Case& c : cases) {
        CStairDefinition b;
        b.SetProfilePoints(std::nullopt, c.profile);
        BuildBaluster3D(b, POINT3D{1, 2, 3}, 0.9, c.sectors);
        ASSERT_EQ(b.Faces().size(), c.faces) << c.name;
        if (c.faces == 0)
            continue;
        double low = 1e9, high = -1e9;
        for (const STAIR_FACE& f : b.Faces())
            for (const POINT3D& v : f.vertices) {
                low = std::min(low, v.z);
                high = std::max(high, v.z);
            }
        EXPECT_NEAR(low, 2.1, 1e-12) << c.name;
        EXPECT_NEAR(high, 3.0, 1e-12) << c.name;
        EXPECT_EQ(b.Faces()[1].colour, 5) << c.name;
    }
}

TEST(StairGeometryTest, DistancesToRailingLines)
{
    struct Case {
        const char* name;
        int32_t kind;
        std::vector<POINT2D> nodes;
        POINT2D point;
        double distance;
    };
    const Case cases[] = {
        {"straight, beside", STAIR_SEGMENT_LINEAR, {{0, 0}, {2, 0}}, {1, 0.5}, 0.5},
        {"straight, beyond the end", STAIR_SEGMENT_LINEAR, {{0, 0}, {2, 0}}, {3, 0}, 1.0},
        {"arc, outside its circle", STAIR_SEGMENT_ARC, {{0, 0}, {1, 1}, {2, 0}}, {1, 3}, 2.0},
        {"arc, at the centre", STAIR_SEGMENT_ARC, {{0, 0}, {1, 1}, {2, 0}}, {1, 0}, 1.0},
        // Outside the arc's angles the nearer end counts.
        {"arc, below its ends", STAIR_SEGMENT_ARC, {{0, 0}, {1, 1}, {2, 0}}, {1, -3}, std::sqrt(10.0)},
        {"no geometry", STAIR_SEGMENT_ARC, {{0, 0}, {1, 1}}, {0, 0}, 1.7e200},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CStairSegmentGeometry(c.kind, 0, 0, c.nodes).DistanceTo(c.point), c.distance, 1e-9) << c.name;

    READ_TEMPLATE read = ReadTemplateText(kStraightFlightTemplate);
    const CStairRailing& rail = *read.definition->FindRailingByName("RAIL");
    EXPECT_NEAR(rail.DistanceTo(POINT2D{1.0, 2.0}), 0.95, 1e-12);
    CStairRailing empty(*read.definition, 99, "EMPTY");
    EXPECT_EQ(empty.DistanceTo(POINT2D{1.0, 2.0}), 1.7e200);
}
