// Axes: orientation, fitting to the axis border, extensions, the inner part, labels and the
// coordinate text, nearest points, the joints at crossings that make columns follow a moved
// axis, the binary record and the "AXIS" block; the contour calculation.

#include "structure/StructureTestSupport.h"

#include "model/GpdFile.h"
#include "model/LineType.h"
#include "model/Node.h"
#include "model/ObjectFactory.h"
#include "model/ModelLimitGuard.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "model/ZelTestSupport.h"
#include "structure/Axis.h"
#include "structure/AxisCommand.h"
#include "structure/Beam.h"
#include "support/FixedTextMeasurer.h"
#include "support/FormatTestSupport.h"
#include "support/SettingsRecordGuard.h"

#include <cmath>
#include <set>

namespace {

// Exercises axes in a story window from their raw end points through to drawing, snapping, joints,
// undo and both storage formats. Most tests place an axis through the fixture's helper, which
// hands it to the window's object list and regenerates it. They then change a property, regenerate
// again and read the ends, the recorded device calls or the written bytes. Regeneration is the
// step that turns end points, border and extensions into the final ends, so a changed extension is
// checked only after it. The last test leaves the axes aside and derives the story contour from a
// column and a beam.
class AxisTest : public StructureTest {
protected:
    AxisTest()
    {
        window->SetClientSize(400, 300);
        window->SetTransform(10.0, 10.0, 0.0, 0.0);
    }
    // An axis of the window from p to q, brought up to date as the window does it.
    CAxis& MakeAxis(POINT2D p, POINT2D q, bool toBorder = true, const char* name = "A")
    {
        // The window's object list takes the axis over, so the returned reference is good only
        // while the axis stays in that list or in an undo record.
        auto* axis = new CAxis(window);
        axis->AssignNewId();
        // Set explicitly before the regeneration, so the result does not hang on the flag in the
        // defaults record.
        axis->SetExtendToBorder(toBorder);
        axis->SetVertexXY(0, p.x, p.y);
        axis->SetVertexXY(1, q.x, q.y);
        axis->SetName(name);
        window->GetObjects().Add(axis);
        axis->Rejoin();
        axis->Regenerate();
        axis->UpdateExtents();
        return *axis;
    }
    // The GPD test overwrites a byte of the shared axis defaults; the guard keeps that change from
    // reaching other tests.
    CSettingsRecordGuard m_savedAxis{AXIS_DEFAULTS};
};

// The ends are swapped when the axis runs leftwards or straight down, and the angle is taken after
// the swap, in the range from 0 up to 360. For (0, 0) to (-2, 1) the start becomes (-2, 1), the
// direction is (2, -1), and -26.565 degrees is reported as 333.435.
TEST_F(AxisTest, OrientationPointsRightOrUp)
{
    struct Case {
        POINT2D p, q;
        POINT2D start, end;
        double angle;
    };
    const Case cases[] = {
        {{5, 0}, {0, 0}, {0, 0}, {5, 0}, 0.0},
        {{0, 5}, {0, 0}, {0, 0}, {0, 5}, 90.0},
        {{0, 0}, {3, -3}, {0, 0}, {3, -3}, 315.0},
        {{3, 3}, {0, 0}, {0, 0}, {3, 3}, 45.0},
        {{0, 0}, {-2, 1}, {-2, 1}, {0, 0}, 333.434948822922},
    };
    for (const Case& c : cases) {
        CAxis axis(window);
        axis.SetVertexXY(0, c.p.x, c.p.y);
        axis.SetVertexXY(1, c.q.x, c.q.y);
        // Called directly on an axis that is not in the window, so neither border nor extensions
        // move the ends.
        axis.Orient();
        EXPECT_POINT(axis.Vertex(0), c.start.x, c.start.y);
        EXPECT_POINT(axis.Vertex(1), c.end.x, c.end.y);
        EXPECT_NEAR(axis.GetPlanAngle(), c.angle, 1e-9);
    }
}

TEST_F(AxisTest, BorderExtensionsAndInnerPart)
{
    // The default contour (0, 0)-(22, 16) with margins of 4.
    const std::vector<POINT2D>& border = window->GetAxisBorder();
    // Stops the test before the corners are indexed if the count is wrong.
    ASSERT_EQ(border.size(), 4u);
    // The border starts at the upper left corner and runs counterclockwise: the contour's 0 and 22
    // become -4 and 26 in x, its 0 and 16 become -4 and 20 in y.
    EXPECT_POINT(border[0], -4, 20);
    EXPECT_POINT(border[1], -4, -4);
    EXPECT_POINT(border[2], 26, -4);
    EXPECT_POINT(border[3], 26, 20);

    // Only the line through the two points matters here: the ends go to the border at x -4 and 26,
    // while the inner part lies between the contour crossings at x 0 and 22.
    CAxis& axis = MakeAxis({3, 5}, {7, 5});
    EXPECT_POINT(axis.Vertex(0), -4, 5);
    EXPECT_POINT(axis.Vertex(1), 26, 5);
    EXPECT_POINT(axis.GetInnerStart(), 0, 5);
    EXPECT_POINT(axis.GetInnerEnd(), 22, 5);

    // Positive extensions push outwards from the border: -4 - 1 = -5 on the left, 26 + 0.5 = 26.5
    // on the right.
    axis.SetLeftExtension(1.0);
    axis.SetRightExtension(0.5);
    axis.Regenerate();
    EXPECT_POINT(axis.Vertex(0), -5, 5);
    EXPECT_POINT(axis.Vertex(1), 26.5, 5);
    // Taking the extension back returns the end to exactly 26, and the left end stays at -5
    // instead of moving out by another 1.
    axis.SetRightExtension(0.0);
    axis.Regenerate();
    EXPECT_POINT(axis.Vertex(0), -5, 5);
    EXPECT_POINT(axis.Vertex(1), 26, 5);

    // Without the border the extensions apply as differences; a negative one shortens.
    CAxis& free = MakeAxis({0, 30}, {10, 30}, false);
    EXPECT_POINT(free.Vertex(0), 0, 30);
    free.SetLeftExtension(2.0);
    free.SetRightExtension(-1.0);
    free.Regenerate();
    // The second regeneration must change nothing. The extension is already part of the end, so
    // the start stays at 0 - 2 = -2 and does not go on to -4; the right end stays at 10 - 1 = 9.
    free.Regenerate();
    EXPECT_POINT(free.Vertex(0), -2, 30);
    EXPECT_POINT(free.Vertex(1), 9, 30);
    // Outside the contour: no inner part, the whole axis in the outer line type.
    EXPECT_POINT(free.GetInnerStart(), -2, 30);
    // An empty inner part is expressed by both inner points lying on the start of the axis.
    EXPECT_POINT(free.GetInnerEnd(), -2, 30);

    // A vertical axis runs up; a line through a border corner counts the corner once.
    CAxis& vertical = MakeAxis({2, 8}, {2, 1});
    EXPECT_POINT(vertical.Vertex(0), 2, -4);
    EXPECT_POINT(vertical.Vertex(1), 2, 20);
    EXPECT_NEAR(vertical.GetPlanAngle(), 90.0, 1e-12);
    // The line y = x enters at the corner (-4, -4), where two border edges meet, and leaves
    // through the top edge at (20, 20), before it would reach x 26.
    CAxis& diagonal = MakeAxis({0, 0}, {1, 1});
    EXPECT_POINT(diagonal.Vertex(0), -4, -4);
    EXPECT_POINT(diagonal.Vertex(1), 20, 20);
}

TEST_F(AxisTest, DrawsOuterInnerLabelsAndInfo)
{
    CFixedTextMeasurer measurer;
    CAxis& axis = MakeAxis({3, 5}, {7, 5});
    // Drops whatever was recorded before, so that the counts and indexes below belong to this one
    // drawing.
    device.Clear();
    axis.Draw();
    const auto lines = device.CallsOf("DrawLine");
    ASSERT_EQ(lines.size(), 3u);
    // The two outer pieces come first, from each border end to the contour, and the inner part
    // last; the indexes below rely on this order.
    EXPECT_EQ(lines[0].args, (std::vector<double>{-4, 5, 0, 5}));
    EXPECT_EQ(lines[0].lineType, "CONTINUOUS");
    EXPECT_EQ(lines[0].penColour, 234);
    EXPECT_EQ(lines[1].args, (std::vector<double>{22, 5, 26, 5}));
    EXPECT_EQ(lines[2].args, (std::vector<double>{0, 5, 22, 5}));
    EXPECT_EQ(lines[2].lineType, "HIDDEN2");
    EXPECT_EQ(lines[2].penColour, 233);
    const auto circles = device.CallsOf("DrawSolidCircle");
    ASSERT_EQ(circles.size(), 2u);
    // The circle has radius 0.2 and its centre lies 0.2 beyond the end, at -4 - 0.2 = -4.2, so it
    // touches the axis without overlapping it.
    EXPECT_EQ(circles[0].args, (std::vector<double>{-4.2, 5, 0.2}));
    EXPECT_EQ(circles[1].args, (std::vector<double>{26.2, 5, 0.2}));
    const auto texts = device.CallsOf("DrawText");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "A");
    EXPECT_NEAR(axis.GetLabelTextHeight(), 0.3, 1e-12);
    // The two labels are drawn before the coordinate text. A horizontal axis shows its y, here 5
    // metres as 500 centimetres.
    EXPECT_EQ(texts[2].text, "500");

    // Inner part off, or filtered: nothing between the contour crossings.
    axis.SetInnerShown(false);
    device.Clear();
    axis.Draw();
    EXPECT_EQ(device.CallsOf("DrawLine").size(), 2u);
    axis.SetInnerShown(true);
    // A zero entry hides its part. With all three off, just the two outer lines are left.
    window->GetKindFilter()[CAxis::FILTER_INNER] = 0;
    window->GetKindFilter()[CAxis::FILTER_LABELS] = 0;
    window->GetKindFilter()[CAxis::FILTER_INFO] = 0;
    device.Clear();
    axis.Draw();
    EXPECT_EQ(device.CallsOf("DrawLine").size(), 2u);
    EXPECT_EQ(device.Count("DrawSolidCircle"), 0);
    EXPECT_EQ(device.Count("DrawText"), 0);
    // Undoes the filtering, since the drawings below need the circles and labels again.
    ShowAllObjectKinds(window->GetKindFilter());

    // Two characters: half the height; the rubber band draws circles without text.
    axis.SetName("AB");
    device.Clear();
    axis.Draw();
    EXPECT_NEAR(axis.GetLabelTextHeight(), 0.15, 1e-12);
    device.Clear();
    axis.DrawRubberBand();
    // The rubber band is one undivided line, not the three pieces of the full drawing.
    EXPECT_EQ(device.Count("DrawSolidLine"), 1);
    EXPECT_EQ(device.Count("DrawSolidCircle"), 2);
    EXPECT_EQ(device.Count("DrawText"), 0);
}

// A vertical axis shows its x, a horizontal one its y, and a slanted one nothing. 7.125 is exact
// in binary, so 712.5 is a true tie, and it is rounded away from zero on both sides: 713 and -713.
// The value -3e7 gives -3000000000, below the smallest 32-bit int.
TEST_F(AxisTest, CoordinateTextInCentimetresOrMetres)
{
    struct Case {
        POINT2D p, q;
        bool centimetres;
        const char* text;
    };
    const Case cases[] = {
        {{7.125, 0}, {7.125, 3}, true, "713"},
        {{7.125, 0}, {7.125, 3}, false, "7.13"},
        {{-7.125, 0}, {-7.125, 3}, true, "-713"},
        {{0, 2.5}, {4, 2.5}, true, "250"},
        {{0, 0}, {3, 3}, true, ""},
        // Centimetres beyond the int range show their whole value (a cast to int there was
        // undefined).
        {{1e9, 0}, {1e9, 3}, true, "100000000000"},
        {{0, -3e7}, {4, -3e7}, true, "-3000000000"},
    };
    for (const Case& c : cases) {
        CAxis axis(window);
        // Without the border the far axes keep the ends given in the table.
        axis.SetExtendToBorder(false);
        axis.SetVertexXY(0, c.p.x, c.p.y);
        axis.SetVertexXY(1, c.q.x, c.q.y);
        axis.SetInfoInCentimetres(c.centimetres);
        axis.Regenerate();
        EXPECT_EQ(axis.GetInfoText(), c.text);
        device.Clear();
        axis.Draw();
        // The two labels are always drawn here; the coordinate text adds a third call only when it
        // is not empty.
        EXPECT_EQ(device.Count("DrawText"), *c.text ? 3 : 2) << c.text;
    }
}

// The point is projected onto the axis line, and its distance from the start loses its sign: (-1,
// 0) lies 1 behind the start and comes out as (1, 0). Past the far end nothing is clamped, so (12,
// 1) gives (12, 0) although the axis ends at 10.
TEST_F(AxisTest, NearestPointIsMirroredBehindTheStart)
{
    CAxis& axis = MakeAxis({0, 0}, {10, 0}, false);
    struct Case {
        POINT2D in, out;
    };
    for (const Case& c : {Case{{4, 3}, {4, 0}}, Case{{-1, 0}, {1, 0}}, Case{{12, 1}, {12, 0}}}) {
        POINT2D p = c.in;
        EXPECT_TRUE(axis.SnapNearest(&p, false));
        EXPECT_POINT(p, c.out.x, c.out.y);
    }
    POINT2D p{5, 2};
    // With true as the second argument the window also gets a snapped node at the projected point.
    EXPECT_TRUE(axis.SnapNearest(&p, true));
    ASSERT_NE(window->GetSnappedNode(), nullptr);
    EXPECT_POINT(POINT2D({window->GetSnappedNode()->GetX(), window->GetSnappedNode()->GetY()}), 5, 0);
    // An axis offers neither a midpoint nor an end point to these snaps.
    EXPECT_FALSE(axis.SnapMidpoint(&p, false));
    EXPECT_FALSE(axis.SnapEndpoint(&p, false));
}

TEST_F(AxisTest, CrossingJointsCarryColumnsWhenAnAxisMoves)
{
    CAxis& a = MakeAxis({3, 5}, {7, 5});
    CAxis& b = MakeAxis({10, 0}, {10, 8});
    a.FollowNodes();
    b.FollowNodes();
    ASSERT_EQ(a.GetNodeCount(), 1);
    ASSERT_EQ(b.GetNodeCount(), 1);
    CNode* node = a.GetNode(0);
    // Both axes hold the same node object, not two nodes at equal coordinates; that is what lets
    // one axis carry the other's joint along.
    EXPECT_EQ(node, b.GetNode(0));
    EXPECT_POINT(POINT2D({node->GetX(), node->GetY()}), 10, 5);
    // Compared as a set because it does not matter which axis is recorded as A and which as B.
    const std::set<int32_t> defining = {node->GetDefiningObjectA(), node->GetDefiningObjectB()};
    EXPECT_EQ(defining, (std::set<int32_t>{a.GetId(), b.GetId()}));

    CColumn& column = MakeColumn(10, 5);
    column.UpdateExtents();
    // The column has taken up the existing crossing joint, which is the precondition for it to
    // follow the axis below.
    ASSERT_EQ(column.GetNode(0), node);
    // The vertical axis moves 3 to the right: the joint and the column follow.
    b.Move(3, 0, false);
    window->Regenerate();
    // The same node moves from x 10 to 13. No new joint is made at the new crossing, so the column
    // holding the node goes with it and the other axis still counts one.
    EXPECT_POINT(POINT2D({node->GetX(), node->GetY()}), 13, 5);
    EXPECT_POINT(column.GetOrigin(), 13, 5);
    EXPECT_EQ(a.GetNodeCount(), 1);

    // Axes whose lines meet only beyond their ends share no joint.
    CAxis& c = MakeAxis({30, 30}, {35, 30}, false);
    CAxis& d = MakeAxis({40, 31}, {40, 40}, false);
    c.FollowNodes();
    d.FollowNodes();
    EXPECT_EQ(c.GetNodeCount(), 0);
    EXPECT_EQ(d.GetNodeCount(), 0);

    // An axis leaving the drawing frees its joints of their defining axes.
    b.Disconnect();
    // Both ids go to 0, although only one of the two axes left: a crossing needs both to be
    // defined.
    EXPECT_EQ(node->GetDefiningObjectA(), 0);
    EXPECT_EQ(node->GetDefiningObjectB(), 0);
}

// Two axes crossing where nothing else stands, erased together as ERASE does it: the undo
// puts their crossing back under the joint's own id, held by the two axes, and the redo
// takes it off again.
TEST_F(AxisTest, AnUndoneEraseOfTwoAxesGivesTheirCrossingBackUnderItsId)
{
    CAxis& a = MakeAxis({3, 5}, {7, 5});
    CAxis& b = MakeAxis({10, 0}, {10, 8});
    window->Regenerate();
    // Empties the undo list, so that the first Undo below meets the erase and not an earlier step.
    window->ClearUndo();
    ASSERT_EQ(a.GetNodeCount(), 1);
    const int32_t joint = a.GetNodeId(0);
    const int32_t ids[] = {a.GetId(), b.GetId()};
    {
        CModelLimitGuard step(*window);
        std::vector<std::unique_ptr<CDrawObject>> removed;
        // Both axes are erased and disconnected before either is taken out of the object list.
        for (CDrawObject* axis : {static_cast<CDrawObject*>(&a), static_cast<CDrawObject*>(&b)}) {
            axis->Erase();
            axis->Disconnect();
        }
        // Once removed from the list, an axis belongs to the unique pointer, and from there to the
        // undo record.
        for (CDrawObject* axis : {static_cast<CDrawObject*>(&a), static_cast<CDrawObject*>(&b)})
            if (window->GetObjects().Remove(axis))
                removed.emplace_back(axis);
        window->PushUndo(std::make_unique<CDeleteUndoRecord>(std::move(removed), true));
        // With both axes disconnected nothing holds the crossing, so it goes here, within the same
        // guarded step as the erase.
        window->RemoveFreeNodes();
    }
    // The node list can contain null slots, so its length is no measure of the joints present.
    auto joints = [this] {
        size_t n = 0;
        for (const CNode* node : window->GetNodes())
            n += node != nullptr;
        return n;
    };
    ASSERT_EQ(window->FindNodeById(joint), nullptr);
    // The second round shows that a redo leaves a state from which the undo works again in full.
    for (int round = 0; round < 2; ++round) {
        window->Undo();
        const CNode* node = window->FindNodeById(joint);
        ASSERT_NE(node, nullptr) << "round " << round;
        EXPECT_POINT(POINT2D({node->GetX(), node->GetY()}), 10, 5);
        // The axes are looked up by id, since that is what must survive the trip through the undo
        // record.
        for (int32_t id : ids) {
            const CDrawObject* axis = window->FindObjectById(id);
            ASSERT_NE(axis, nullptr);
            ASSERT_EQ(axis->GetNodeCount(), 1);
            EXPECT_EQ(axis->GetNodeId(0), joint);
        }
        // Exactly one joint: the undo must not leave a second node beside the restored one.
        EXPECT_EQ(joints(), 1u);
        window->Redo();
        EXPECT_EQ(window->FindNodeById(joint), nullptr);
        EXPECT_EQ(joints(), 0u);
    }
}

TEST_F(AxisTest, RecordsRoundTripWithoutExtendingTwice)
{
    CAxis& axis = MakeAxis({0, 0}, {10, 0}, false, "B2");
    axis.SetLeftExtension(1.0);
    axis.SetRightExtension(0.5);
    axis.Regenerate();
    EXPECT_POINT(axis.Vertex(0), -1, 0);
    // The common part is taken from the object itself, so the expected bytes below spell out only
    // what the axis adds after it.
    const auto base = WrittenBody([&](ZEL_FILE& f) { axis.WriteBase(f); });
    const auto bytes = WrittenBody([&](ZEL_FILE& f) { axis.Write(&f, nullptr); });
    // The two fonts travel as their 60 bytes.
    const auto labelFont = axis.GetLabelFont().ToBytes();
    const auto infoFont = axis.GetInfoFont().ToBytes();
    const std::vector<uint8_t> fb(labelFont.begin(), labelFont.end());
    const std::vector<uint8_t> ib(infoFont.begin(), infoFont.end());
    // The order of the calls is the record's layout. The doubles 1.0 and 0.5 are the left and
    // right extensions, and the last one is the label text height.
    const auto expected = CByteBuilder()
                              .Append(base)
                              .Double(0.2).Append(fb).Int(235).Int(1).Byte(1).Byte(1)
                              .Double(-0.2).Double(0).Double(0.2).Double(0)
                              .Byte(1).Append(ib).Double(0.1).Double(0.15).Int(235)
                              .String("HIDDEN2").String("CONTINUOUS").Int(233).Int(234)
                              .Byte(1).Byte(1).Byte(0).Double(1.0).Double(0.5)
                              .Byte(1).Byte(1).Double(axis.GetLabelTextHeight())
                              .bytes;
    ASSERT_EQ(bytes.size(), expected.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], expected[i]) << "byte " << i << " of " << bytes.size() << ", base " << base.size();

    // Read back and copied: the ends stay where they are after a regeneration.
    ZEL_FILE in = ReaderOver(bytes);
    auto back = CAxis::ReadFromFile(in, window, OBJ_AXIS);
    ASSERT_NE(back, nullptr);
    for (CDrawObject* copy : {back.get(), static_cast<CDrawObject*>(axis.Clone().release())}) {
        // Only the clone was released from its pointer and needs an owner here; the read axis
        // still belongs to its own, and a second owner would delete it twice.
        std::unique_ptr<CDrawObject> owner(copy == back.get() ? nullptr : copy);
        // The stored ends already include the extensions, so the start must stay at -1 and not
        // move to -2, and the end at 10.5.
        copy->Regenerate();
        EXPECT_POINT(copy->Vertex(0), -1, 0);
        EXPECT_POINT(copy->Vertex(1), 10.5, 0);
        EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { copy->Write(&f, nullptr); }), bytes);
    }

    auto read = [this](ZEL_FILE& f) { return CAxis::ReadFromFile(f, window, OBJ_AXIS) != nullptr; };
    EXPECT_EQ(TruncateAtEveryLength(bytes, read), bytes.size());
    FlipEveryByte(bytes, read);

    // A line-type name of any length is looked up; an unknown one gives the first type.
    std::vector<uint8_t> longName(bytes.begin(), bytes.begin() + long(base.size() + 8 + 60 + 4 + 4 + 2 + 32 + 1 + 60 + 8 + 8 + 4));
    // The kept front is the base plus 191 bytes, every field before the first line-type name, and
    // this tail supplies the rest. A field added to the record changes that sum or this tail as
    // well as the expected bytes above.
    const auto tail = CByteBuilder().String(std::string(300, 'X')).String("DASHED").Int(233).Int(234)
                          .Byte(1).Byte(1).Byte(0).Double(0).Double(0).Byte(1).Byte(1).Double(0.2).bytes;
    longName.insert(longName.end(), tail.begin(), tail.end());
    ZEL_FILE longIn = ReaderOver(longName);
    auto withLong = CAxis::ReadFromFile(longIn, window, OBJ_AXIS);
    ASSERT_NE(withLong, nullptr);
    EXPECT_EQ(static_cast<CAxis&>(*withLong).GetInnerLineType(), ApplicationLineTypes().front().get());
    // That the second name arrives intact shows that all 300 characters of the first were consumed
    // and the reader kept its place.
    EXPECT_EQ(static_cast<CAxis&>(*withLong).GetOuterLineType()->name, "DASHED");
}

TEST_F(AxisTest, GpdBlockKeepsLineTypesAndExtensions)
{
    CAxis& axis = MakeAxis({0, 0}, {10, 0}, false, "C");
    axis.SetRightExtension(2.0);
    axis.Regenerate();
    const std::string text = WrittenGpdText([&](GPD_FILE& f) { axis.Write(nullptr, &f); });
    // Doubles are written with twenty decimals.
    for (const char* key : {"LABELRAD=0.200000000000000011", "LEFTX=-0.200000000000000011", "RIGHTX=0.2000000",
                            "LINEIN=HIDDEN2\r\n", "LINEOUT=CONTINUOUS\r\n", "COLORIN=233\r\n",
                            "COLOROUT=234\r\n", "RIGHTDELTA=2\r\n"})
        EXPECT_NE(text.find(std::string("\r\n") + key), std::string::npos) << key << "\n" << text;
    // Zero values are left out of the block. Nothing is lost, because a missing key reads as 0.
    EXPECT_EQ(text.find("LEFTY"), std::string::npos);
    EXPECT_EQ(text.find("LEFTDELTA"), std::string::npos);

    CTempDir dir;
    CDrawWnd other(nullptr, 0, "read");
    // The block does not say whether the axis stretches to the border: the defaults do.
    TheSettings().Record(AXIS_DEFAULTS).SetByte(AxisField::ExtendToBorder, 0);
    auto reader = GpdReaderOver(dir, text);
    auto* back = static_cast<CAxis*>(FindGpdCreator("AXIS")(*reader, &other));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(WrittenGpdText([&](GPD_FILE& f) { back->Write(nullptr, &f); }), text);
    back->Regenerate();
    // The written end is already 10 + 2 = 12, and regenerating the read axis does not add the 2
    // again.
    EXPECT_POINT(back->Vertex(1), 12, 0);

    // Missing keys give 0, unknown line types the first one; fewer than two points nothing.
    auto sparse = GpdReaderOver(dir, "@BEGIN AXIS\r\nPCOUNT=2\r\nX1=4\r\nLINEIN=NOSUCH\r\n@END AXIS\r\n");
    auto* read = static_cast<CAxis*>(FindGpdCreator("AXIS")(*sparse, &other));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetLabelRadius(), 0.0);
    EXPECT_EQ(read->GetInnerColour(), 0);
    // The inner type is named but unknown, the outer one has no key at all; both fall back to the
    // first type.
    EXPECT_EQ(read->GetInnerLineType(), ApplicationLineTypes().front().get());
    EXPECT_EQ(read->GetOuterLineType(), ApplicationLineTypes().front().get());
    auto single = GpdReaderOver(dir, "@BEGIN AXIS\r\nPCOUNT=1\r\n@END AXIS\r\n");
    EXPECT_EQ(FindGpdCreator("AXIS")(*single, &other), nullptr);
}

TEST_F(AxisTest, ContourCalculationTakesTheMembersBoxWithoutUndo)
{
    // A story without structural members keeps its contour.
    const std::vector<POINT2D> old = window->GetContour();
    MakeAxis({0, 1}, {1, 1});
    // An axis is not a structural member, so there is nothing to enclose; the function reports
    // false and leaves the contour alone.
    EXPECT_FALSE(CalculateContours(*window));
    EXPECT_EQ(window->GetContour().size(), old.size());

    // A column whose box is (2, 3)-(2.5, 3.5) and a beam whose outline runs from x 2 to 8
    // between y 3 and 3.3.
    CColumn& column = MakeColumn(2, 3.5, 0.5, 0.5, 0.0, 0.0);
    // The box and the beam's outline are set by hand and not regenerated, so the expected corners
    // follow from these numbers alone.
    column.SetBox({2, 3, 2.5, 3.5});
    auto* beam = new CBeam(window, OBJ_BEAM, OBJ_BEAM);
    beam->AssignNewId();
    beam->SetVertexXY(0, 2, 3.15);
    beam->SetVertexXY(1, 8, 3.15);
    window->GetObjects().Add(beam);
    beam->GetOutline().push_back(OUTLINE_SEGMENT{{{2, 3}, {8, 3}}});
    beam->GetOutline().push_back(OUTLINE_SEGMENT{{{2, 3.3}, {8, 3.3}}});
    const int32_t undoTop = window->GetUndoTop();
    CalculateProjectContours(*window);
    const std::vector<POINT2D>& contour = window->GetContour();
    ASSERT_EQ(contour.size(), 4u);
    // The contour is the box around both members: x from 2 to the beam's 8, y from 3 to the
    // column's 3.5. It starts at the lower left corner, unlike the axis border.
    EXPECT_POINT(contour[0], 2, 3);
    EXPECT_POINT(contour[1], 8, 3);
    EXPECT_POINT(contour[2], 8, 3.5);
    EXPECT_POINT(contour[3], 2, 3.5);
    // The axis border follows the new contour with the same margin of 4: (2 - 4, 3 - 4) = (-2,
    // -1).
    EXPECT_POINT(window->GetAxisBorder()[1], -2, -1);
    EXPECT_EQ(window->GetUndoTop(), undoTop);
}

} // namespace
