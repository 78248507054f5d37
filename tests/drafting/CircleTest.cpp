/*
 * Puts circles through drawing, snapping, joint handling and both file formats, and compares the
 * outcome with fixed values. MakeCircle places a circle in the fixture's window; the tests then
 * act on it and read the result from the recorded device calls, the window's snapped node or the
 * written bytes. A circle holds a centre vertex, a rim vertex and a separate radius, so several
 * checks turn on when the radius is worked out again from the joints and when it is left alone.
 */
#include "DraftingTestSupport.h"

#include "drafting/Circle.h"
#include "model/Node.h"
#include "model/ObjectFactory.h"

namespace {

class CircleTest : public DraftingTest {
protected:
    // Vertex 0 is the centre and vertex 1 the rim point straight above it: MakeCircle(1, 1, 2)
    // gives (1, 1) and (1, 3). The radius has to be set as well, because placing the vertices does
    // not derive it. The reference is taken before release() empties the unique_ptr, and holds for
    // as long as the window keeps the circle.
    CCircle& MakeCircle(double cx, double cy, double r)
    {
        auto circle = std::make_unique<CCircle>(&window);
        circle->AssignNewId();
        circle->SetVertexXY(0, cx, cy);
        circle->SetVertexXY(1, cx, cy + r);
        circle->SetRadius(r);
        CCircle& result = *circle;
        window.GetObjects().Add(circle.release());
        return result;
    }
};

}  // namespace

TEST_F(CircleTest, NewCircleTakesThePrimitiveDefaults)
{
    // Must be set before the circle is constructed, since the constructor takes its line thickness
    // from this record.
    TheSettings().Record(DRAFTING_DEFAULTS).SetInt(DraftingField::DraftThirdValue, 4);
    CCircle circle(&window);
    EXPECT_EQ(circle.GetType(), OBJ_CIRCLE);
    EXPECT_EQ(circle.GetVertexCount(), 2);
    EXPECT_EQ(circle.GetNodeCount(), 2);
    EXPECT_EQ(circle.GetDrawPriority(), 0);
    EXPECT_EQ(circle.GetLineThickness(), 4);
    EXPECT_EQ(circle.GetRadius(), 0.0);
}

TEST_F(CircleTest, DrawsRubberBandAndGrips)
{
    CCircle& circle = MakeCircle(1, 1, 2);
    circle.SetColour(4);
    circle.SetLineType(FindLineType("DASHDOT"));
    circle.Draw();
    ASSERT_EQ(device.Calls().size(), 2u);
    EXPECT_EQ(device.Calls()[0].args, (std::vector<double>{4, 0, 1}));
    EXPECT_EQ(device.Calls()[1].op, "DrawCircle");
    EXPECT_EQ(device.Calls()[1].args, (std::vector<double>{1, 1, 2}));
    EXPECT_EQ(device.Calls()[1].lineType, "DASHDOT");

    device.Clear();
    circle.DrawRubberBand();
    ASSERT_EQ(device.Calls().size(), 1u);
    EXPECT_EQ(device.Calls()[0].op, "DrawSolidCircle");

    // At the four quadrant points; none at the centre or at vertex 1.
    device.Clear();
    circle.DrawGrips();
    const std::vector<POINT2D> grips = GripCentres();
    ASSERT_EQ(grips.size(), 4u);
    // Centre (1, 1) and radius 2 give x = 1 + 2 and 1 - 2, then y likewise. The grips are compared
    // by index, so the order right, left, top, bottom is part of the check.
    const POINT2D expected[] = {{3, 1}, {-1, 1}, {1, 3}, {1, -1}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(grips[i].x, expected[i].x, 2e-3);
        EXPECT_NEAR(grips[i].y, expected[i].y, 2e-3);
    }
}

TEST_F(CircleTest, NearestSnapProjectsFromTheCentre)
{
    struct Case {
        double r, px, py, ex, ey;
    };
    // Radius, cursor and expected point, for a centre at (1, 1). The first row lies along +x from
    // the centre, so the result is 1 + 2 = 3; the second lies above it at a distance of 0.5 and is
    // pushed out to y = 3.
    const Case cases[] = {
        {2, 5, 1, 3, 1},      // outside
        {2, 1, 1.5, 1, 3},    // inside: the same ray
        {2, 1, 1, 3, 1},      // at the centre: angle 0
        {0, 4, 4, 1, 1},      // no radius: the centre
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.px);
        CCircle& circle = MakeCircle(1, 1, c.r);
        POINT2D p{c.px, c.py};
        EXPECT_TRUE(circle.SnapNearest(&p, false));
        // The snap has overwritten p, so the two calls below start from the snapped point, not
        // from the cursor.
        EXPECT_NEAR_POINT(p, c.ex, c.ey);
        // No end or middle points.
        EXPECT_FALSE(circle.SnapEndpoint(&p, false));
        EXPECT_FALSE(circle.SnapMidpoint(&p, false));
    }
    CCircle& circle = MakeCircle(0, 0, 1);
    POINT2D p{0, -5};
    // With true the snap also leaves a node in the window. The point (0, -5) projects to (0, -1)
    // on the unit circle, and the node must lie there.
    circle.SnapNearest(&p, true);
    ASSERT_NE(window.GetSnappedNode(), nullptr);
    EXPECT_EQ(window.GetSnappedNode()->GetY(), -1.0);
}

TEST_F(CircleTest, RadiusFollowsTheRimJointOnly)
{
    CCircle& circle = MakeCircle(0, 0, 1);
    circle.ConnectNew();
    CNode* centre = circle.GetNode(0);
    CNode* rim = circle.GetNode(1);
    ASSERT_TRUE(centre && rim);
    EXPECT_EQ(rim->GetY(), 1.0);
    // The rim without a joint: the radius stays when the centre moves, and vertex 1 is left
    // off the circle.
    const int32_t rimId = circle.GetNodeId(1);
    // Id 0 means no joint. Vertex 1 therefore stays at (0, 1) while the centre goes to (5, 0); the
    // distance between them is now about 5.1, yet the radius must remain 1.
    circle.SetNodeId(1, 0);
    centre->SetPosition(5, 0);
    circle.FollowNodes();
    EXPECT_EQ(circle.X(0), 5.0);
    EXPECT_EQ(circle.Y(1), 1.0);
    EXPECT_EQ(circle.GetRadius(), 1.0);
    // Once the rim joint is followed as well the radius is the distance between them.
    circle.SetNodeId(1, rimId);
    rim->SetPosition(5, 3);
    circle.FollowNodes();
    EXPECT_EQ(circle.GetRadius(), 3.0);

    const POINT2D origin{0, 0};
    // A quarter turn about the origin takes the centre from (5, 0) to (0, 5), and the move by (1,
    // 1) then takes it to (1, 6).
    circle.Rotate(90, &origin);
    EXPECT_NEAR_POINT(circle.GetVertexPoints()[0], 0, 5);
    EXPECT_EQ(circle.GetRadius(), 3.0);
    circle.Move(1, 1, false);
    EXPECT_NEAR_POINT(circle.GetVertexPoints()[0], 1, 6);
    // The circle must let go of its old centre joint and be entered in the list of the new one, or
    // the old node would still refer to it.
    circle.Reconnect();
    EXPECT_NE(circle.GetNode(0), centre);
    EXPECT_TRUE(centre->GetList(NODE_LIST_OTHERS).empty());
    EXPECT_EQ(circle.GetNode(0)->GetList(NODE_LIST_OTHERS), std::vector<int32_t>{circle.GetId()});
}

TEST_F(CircleTest, FileRecordsRoundTrip)
{
    CCircle& circle = MakeCircle(2, 3, 1.25);
    circle.SetLineType(FindLineType("DOT2"));
    circle.SetLineThickness(2);
    circle.ConnectNew();
    // Write takes a binary and a text file, and the null one is skipped. The base part is written
    // separately so that the comparison pins down just what the circle appends: radius, line type
    // name and thickness, in that order.
    const auto bytes = WrittenBody([&](ZEL_FILE& f) { circle.Write(&f, nullptr); });
    const auto base = WrittenBody([&](ZEL_FILE& f) { circle.WriteBase(f); });
    EXPECT_EQ(bytes, CByteBuilder().Append(base).Double(1.25).String("DOT2").Int(2).bytes);
    ZEL_FILE in = ReaderOver(bytes);
    auto back = CCircle::ReadFromFile(in, &window, OBJ_CIRCLE);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(static_cast<CCircle&>(*back).GetRadius(), 1.25);
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { back->Write(&f, nullptr); }), bytes);

    const std::string text = WrittenGpdText([&](GPD_FILE& f) { circle.Write(nullptr, &f); });
    EXPECT_EQ(text.find("@BEGIN CIRCLE\r\n"), 0u);
    EXPECT_NE(text.find("\r\nRADIUS=1.25\r\nLINETYPE=DOT2\r\nTHICKNESS=2\r\n@END CIRCLE\r\n"),
              std::string::npos);
    CTempDir dir;
    CDrawWnd other(nullptr, 0, "read");
    auto reader = GpdReaderOver(dir, text);
    auto& read = static_cast<CCircle&>(*FindGpdCreator("CIRCLE")(*reader, &other));
    EXPECT_EQ(read.GetRadius(), 1.25);
    EXPECT_EQ(read.GetLineThickness(), 2);
    // The line thickness shares its key with the common thickness, which therefore reads it
    // too and is written from then on; the values stay.
    EXPECT_EQ(read.GetThickness(), 2.0);
    const std::string again = WrittenGpdText([&](GPD_FILE& f) { read.Write(nullptr, &f); });
    EXPECT_NE(again.find("\r\nTHICKNESS=2\r\nCOLOR=1\r\n"), std::string::npos);
    auto rereader = GpdReaderOver(dir, again);
    auto& reread = static_cast<CCircle&>(*FindGpdCreator("CIRCLE")(*rereader, &other));
    EXPECT_EQ(reread.GetLineThickness(), 2);
    // Once the common thickness has been written, reading and writing again must change nothing
    // more.
    EXPECT_EQ(WrittenGpdText([&](GPD_FILE& f) { reread.Write(nullptr, &f); }), again);

    // Without "RADIUS" the radius is 0; vertex 1 does not make one until its joint is followed.
    auto bare = GpdReaderOver(dir, "@BEGIN CIRCLE\r\nHANDLE=9\r\nPCOUNT=2\r\nY1=2\r\n@END CIRCLE\r\n");
    auto& noRadius = static_cast<CCircle&>(*FindGpdCreator("CIRCLE")(*bare, &other));
    EXPECT_EQ(noRadius.GetRadius(), 0.0);
    // The record gives Y1=2 and no other coordinate, so the joints are 2 apart and following them
    // yields that radius.
    noRadius.FollowNodes();
    EXPECT_EQ(noRadius.GetRadius(), 2.0);
}

TEST_F(CircleTest, DamagedRecordsFailCleanly)
{
    CCircle& circle = MakeCircle(1, 2, 3);
    circle.ConnectNew();
    const auto record = WrittenBody([&](ZEL_FILE& f) { circle.Write(&f, nullptr); });
    // A list is the object count, then the type code, then the record. The damage therefore
    // reaches the count and type as well as the circle's own fields.
    const auto list = CByteBuilder().Int(1).Int(OBJ_CIRCLE).Append(record).bytes;
    auto read = [this](ZEL_FILE& f) {
        // A fresh set for each attempt, so that objects from one damaged read are not carried into
        // the next.
        CDrawObjectSet set;
        return ReadObjectList(f, &window, false, &set, nullptr);
    };
    EXPECT_EQ(TruncateAtEveryLength(list, read), list.size());
    FlipEveryByte(list, read);
}
