#include "DraftingTestSupport.h"

#include "drafting/Arc.h"
#include "geometry/Tolerance.h"
#include "model/Node.h"
#include "model/ObjectFactory.h"

namespace {

class ArcTest : public DraftingTest {
protected:
    // An arc of the window through three points (start, end, middle), fitted, with a new id.
    CArc& MakeArc(POINT2D start, POINT2D end, POINT2D middle)
    {
        auto arc = std::make_unique<CArc>(&window);
        arc->AssignNewId();
        arc->SetVertexXY(0, start.x, start.y);
        arc->SetVertexXY(1, end.x, end.y);
        arc->SetVertexXY(2, middle.x, middle.y);
        arc->FitThroughPoints();
        CArc& result = *arc;
        window.GetObjects().Add(arc.release());
        return result;
    }
    // An arc of radius r about (cx, cy) from a0 to a1 degrees, its vertices on it.
    CArc& MakeArcByAngles(double cx, double cy, double r, double a0, double a1)
    {
        auto at = [&](double a) {
            return POINT2D{cx + r * std::cos(a * kDegToRad), cy + r * std::sin(a * kDegToRad)};
        };
        const double middle = a0 <= a1 ? (a0 + a1) / 2 : (a0 + a1 + 360) / 2;
        CArc& arc = MakeArc(at(a0), at(a1), at(middle));
        arc.SetVertexXY(3, cx, cy);
        arc.SetRadius(r);
        arc.SetAngles(a0, a1);
        return arc;
    }
};

}  // namespace

TEST_F(ArcTest, NewArcTakesThePrimitiveDefaults)
{
    CRawRecord record = TheSettings().Record(DRAFTING_DEFAULTS);
    record.SetInt(DraftingField::DraftColour, 9);
    record.SetText(DraftingField::DraftLineType, DraftingField::DraftLineTypeSize, "BORDER");
    CArc arc(&window);
    EXPECT_EQ(arc.GetType(), OBJ_ARC);
    EXPECT_EQ(arc.GetVertexCount(), 4);
    EXPECT_EQ(arc.GetNodeCount(), 3);
    EXPECT_EQ(arc.GetDrawPriority(), 0);
    EXPECT_EQ(arc.GetColour(), 9);
    EXPECT_EQ(arc.GetLineType()->name, "BORDER");
    EXPECT_EQ(arc.GetRadius(), 0.0);
}

TEST_F(ArcTest, FitsTheCircleThroughItsThreePoints)
{
    // Vertex 2 on the upper half: counter-clockwise from (1, 0) to (-1, 0).
    CArc& upper = MakeArc({1, 0}, {-1, 0}, {0, 1});
    EXPECT_NEAR_POINT(upper.GetCentre(), 0, 0);
    EXPECT_NEAR(upper.GetRadius(), 1.0, 1e-12);
    EXPECT_NEAR(upper.GetStartAngle(), 0.0, 1e-9);
    EXPECT_NEAR(upper.GetEndAngle(), 180.0, 1e-9);
    // Vertex 2 below: the arc runs from the end vertex round through it.
    CArc& lower = MakeArc({1, 0}, {-1, 0}, {0, -1});
    EXPECT_NEAR(lower.GetStartAngle(), 180.0, 1e-9);
    EXPECT_NEAR(lower.GetEndAngle(), 0.0, 1e-9);

    // Coincident or collinear points leave centre, radius and angles as they were.
    for (POINT2D middle : {POINT2D{1, 0}, POINT2D{-1, 0}, POINT2D{0.5, 0}, POINT2D{5, 0}}) {
        CArc& arc = MakeArcByAngles(3, 3, 2, 10, 50);
        arc.SetVertexXY(0, 1, 0);
        arc.SetVertexXY(1, -1, 0);
        arc.SetVertexXY(2, middle.x, middle.y);
        arc.FitThroughPoints();
        EXPECT_EQ(arc.GetRadius(), 2.0);
        EXPECT_EQ(arc.GetStartAngle(), 10.0);
        EXPECT_EQ(arc.X(3), 3.0);
    }
}

TEST_F(ArcTest, DrawsItsSweepOnly)
{
    CArc& arc = MakeArcByAngles(1, 2, 3, 30, 120);
    arc.SetColour(5);
    arc.SetLineThickness(2);
    arc.SetLineType(FindLineType("HIDDEN"));
    arc.Draw();
    ASSERT_EQ(device.Calls().size(), 2u);
    EXPECT_EQ(device.Calls()[0].args, (std::vector<double>{5, 0, 2}));
    EXPECT_EQ(device.Calls()[1].op, "DrawArc");
    EXPECT_EQ(device.Calls()[1].args, (std::vector<double>{1, 2, 3, 30, 120}));
    EXPECT_EQ(device.Calls()[1].lineType, "HIDDEN");

    // No sweep: nothing drawn, though the rubber band and the grips still show.
    CArc& empty = MakeArcByAngles(0, 0, 1, 45, 45 + 2e-6);
    device.Clear();
    empty.Draw();
    EXPECT_TRUE(device.Calls().empty());
    empty.DrawRubberBand();
    ASSERT_EQ(device.Calls().size(), 1u);
    EXPECT_EQ(device.Calls()[0].op, "DrawSolidArc");
    EXPECT_EQ(device.Calls()[0].args[3], 45.0);

    device.Clear();
    arc.DrawGrips();
    const std::vector<POINT2D> grips = GripCentres();
    ASSERT_EQ(grips.size(), 3u);   // none at the centre
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(grips[size_t(i)].x, arc.X(i), 2e-3);
        EXPECT_NEAR(grips[size_t(i)].y, arc.Y(i), 2e-3);
    }
}

TEST_F(ArcTest, Snaps)
{
    struct Case {
        const char* what;
        double a0, a1;       // arc of radius 2 about (1, 1)
        double px, py;       // cursor
        bool found;
        double angle;        // of the snapped point, when found
    };
    const Case cases[] = {
        {"mid", 30, 90, 50, 50, true, 60},
        {"mid", 350, 10, 0, 0, true, 0},        // through 0: (350 + 10 + 360) / 2
        {"mid", 390, 440, 0, 0, true, 55},      // angles beyond 360 after rotations
        {"end", 0, 90, 2.9, 1.5, true, 0},
        {"end", 0, 90, 1.5, 2.9, true, 90},
        {"end", 0, 90, 2, 2, true, 90},         // a tie goes to the end point
        {"near", 0, 90, 5, 5, true, 45},        // outside: along the ray from the centre
        {"near", 0, 90, 1.5, 1.5, true, 45},    // inside: the same ray
        {"near", 0, 90, -3, 1.5, false, 0},     // outside the sweep
        {"near", 300, 30, 5, 1, true, 0},       // through 0
        {"near", 0, 90, 1, 1, true, 45},        // at the centre: the middle of the arc
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.a0) + ".." + std::to_string(c.a1));
        CArc& arc = MakeArcByAngles(1, 1, 2, c.a0, c.a1);
        POINT2D p{c.px, c.py};
        const bool found = std::string(c.what) == "end"   ? arc.SnapEndpoint(&p, false)
                           : std::string(c.what) == "mid" ? arc.SnapMidpoint(&p, false)
                                                          : arc.SnapNearest(&p, false);
        EXPECT_EQ(found, c.found);
        if (c.found)
            EXPECT_NEAR_POINT(p, 1 + 2 * std::cos(c.angle * kDegToRad),
                              1 + 2 * std::sin(c.angle * kDegToRad));
        else
            EXPECT_NEAR_POINT(p, c.px, c.py);
    }

    // A zero radius snaps to the centre without dividing by it.
    CArc& dot = MakeArcByAngles(4, 4, 0, 0, 90);
    POINT2D p{5, 5};
    EXPECT_TRUE(dot.SnapNearest(&p, true));
    EXPECT_NEAR_POINT(p, 4, 4);
    ASSERT_NE(window.GetSnappedNode(), nullptr);
    EXPECT_EQ(window.GetSnappedNode()->GetX(), 4.0);
}

TEST_F(ArcTest, RotateTurnsVerticesAndAngles)
{
    CArc& arc = MakeArcByAngles(0, 0, 1, 300, 350);
    const POINT2D origin{0, 0};
    arc.Rotate(90, &origin);
    EXPECT_EQ(arc.GetStartAngle(), 390.0);
    EXPECT_EQ(arc.GetEndAngle(), 440.0);
    EXPECT_NEAR(arc.X(0), std::cos(30 * kDegToRad), 1e-9);
    EXPECT_NEAR(arc.Y(0), std::sin(30 * kDegToRad), 1e-9);
    arc.Move(1, 2, false);
    EXPECT_NEAR_POINT(arc.GetCentre(), 1, 2);
    EXPECT_EQ(arc.GetRadius(), 1.0);
    EXPECT_EQ(arc.GetStartAngle(), 390.0);
}

TEST_F(ArcTest, FollowsItsJointsAndRefits)
{
    CArc& arc = MakeArc({1, 0}, {-1, 0}, {0, 1});
    arc.ConnectNew();
    ASSERT_EQ(arc.GetNodeCount(), 3);
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(arc.GetNode(i), nullptr);
    EXPECT_EQ(window.GetNodes().GetCount(), 3);   // the centre has no joint
    // The middle joint moves up: the circle through the three points grows.
    arc.GetNode(2)->SetPosition(0, 2);
    arc.FollowNodes();
    EXPECT_NEAR_POINT(arc.GetCentre(), 0, 0.75);
    EXPECT_NEAR(arc.GetRadius(), 1.25, 1e-12);
    // A missing joint is passed over; the others still move their vertex.
    const int32_t first = arc.GetNodeId(0);
    arc.SetNodeId(0, 9999);
    arc.GetNode(1)->SetPosition(-2, 0);
    arc.GetNode(2)->SetPosition(0, 1);
    window.FindNodeById(first)->SetPosition(5, 5);
    arc.FollowNodes();
    EXPECT_EQ(arc.X(0), 1.0);
    EXPECT_EQ(arc.X(1), -2.0);
    arc.SetNodeId(0, first);

    arc.Disconnect();
    for (const CNode* node : window.GetNodes())
        EXPECT_TRUE(node->GetList(NODE_LIST_OTHERS).empty());
    arc.Rejoin();
    EXPECT_EQ(arc.GetNode(1)->GetList(NODE_LIST_OTHERS), std::vector<int32_t>{arc.GetId()});
}

TEST_F(ArcTest, BinaryRecordRoundTripsByteExact)
{
    CArc& arc = MakeArcByAngles(1, 2, 3, 350, 10);
    arc.SetLineType(FindLineType("PHANTOM"));
    arc.SetLineThickness(6);
    arc.ConnectNew();
    const auto bytes = WrittenBody([&](ZEL_FILE& f) { arc.Write(&f, nullptr); });
    const auto base = WrittenBody([&](ZEL_FILE& f) { arc.WriteBase(f); });
    EXPECT_EQ(bytes,
              CByteBuilder().Append(base).Double(3).Double(350).Double(10).String("PHANTOM").Int(6).bytes);
    ZEL_FILE in = ReaderOver(bytes);
    auto back = CArc::ReadFromFile(in, &window, OBJ_ARC);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(in.BytesLeft(), 0u);
    const auto& typed = static_cast<const CArc&>(*back);
    EXPECT_EQ(typed.GetEndAngle(), 10.0);
    EXPECT_EQ(typed.GetNodeIds(), arc.GetNodeIds());
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { back->Write(&f, nullptr); }), bytes);
}

TEST_F(ArcTest, KeywordBlockRoundTrips)
{
    CArc& arc = MakeArcByAngles(0, 0, 2.5, 0, 135);
    arc.SetLineThickness(3);
    const std::string text = WrittenGpdText([&](GPD_FILE& f) { arc.Write(nullptr, &f); });
    EXPECT_EQ(text.find("@BEGIN ARC\r\n"), 0u);
    // The start angle 0 is left out like every zero.
    EXPECT_NE(text.find("\r\nRADIUS=2.5\r\nENDANGLE=135\r\nLINETYPE=CONTINUOUS\r\nTHICKNESS=3\r\n"
                        "@END ARC\r\n"),
              std::string::npos);

    CTempDir dir;
    auto reader = GpdReaderOver(dir, text);
    CDrawWnd other(nullptr, 0, "read");
    auto& back = static_cast<CArc&>(*FindGpdCreator("ARC")(*reader, &other));
    EXPECT_EQ(back.GetRadius(), 2.5);
    EXPECT_EQ(back.GetStartAngle(), 0.0);
    EXPECT_EQ(back.GetEndAngle(), 135.0);
    EXPECT_EQ(back.GetLineThickness(), 3);
    // The line thickness shares its key with the common thickness.
    EXPECT_EQ(back.GetThickness(), 3.0);
    EXPECT_NE(back.GetNode(2), nullptr);
    EXPECT_EQ(back.GetVertexCount(), 4);
}

TEST_F(ArcTest, DamagedRecordsFailCleanly)
{
    CArc& arc = MakeArcByAngles(1, 2, 3, 20, 80);
    arc.ConnectNew();
    const auto record = WrittenBody([&](ZEL_FILE& f) { arc.Write(&f, nullptr); });
    const auto list = CByteBuilder().Int(1).Int(OBJ_ARC).Append(record).bytes;
    auto read = [this](ZEL_FILE& f) {
        CDrawObjectSet set;
        return ReadObjectList(f, &window, false, &set, nullptr);
    };
    EXPECT_EQ(TruncateAtEveryLength(list, read), list.size());
    FlipEveryByte(list, read);
}
