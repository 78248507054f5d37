#include "DraftingTestSupport.h"

#include "drafting/Line.h"
#include "geometry/PlanRoutines.h"
#include "model/DrawTables.h"
#include "model/ExtentsDevice.h"
#include "model/ObjectFields.h"
#include "model/Node.h"
#include "model/ObjectFactory.h"

#include <bit>
#include <cstring>
#include <limits>

namespace {

class LineTest : public DraftingTest {
protected:
    // A line of the window from (x0, y0) to (x1, y1) with a new id.
    CLine& MakeLine(double x0, double y0, double x1, double y1)
    {
        auto line = std::make_unique<CLine>(&window);
        line->AssignNewId();
        line->SetVertexXY(0, x0, y0);
        line->SetVertexXY(1, x1, y1);
        CLine& result = *line;
        window.GetObjects().Add(line.release());
        return result;
    }
    bool OnJoint(const CDrawObject& object, const CNode& node) const
    {
        const NODE_LIST& others = node.GetList(NODE_LIST_OTHERS);
        return std::find(others.begin(), others.end(), object.GetId()) != others.end();
    }
};

}  // namespace

TEST_F(LineTest, NewLineTakesThePrimitiveDefaults)
{
    CRawRecord record = TheSettings().Record(DRAFTING_DEFAULTS);
    record.SetInt(DraftingField::DraftColour, 44);
    record.SetText(DraftingField::DraftLineType, DraftingField::DraftLineTypeSize, "DASHED");
    record.SetInt(DraftingField::DraftThirdValue, 3);

    CLine line(&window);
    EXPECT_EQ(line.GetType(), OBJ_LINE);
    EXPECT_EQ(line.GetVertexCount(), 2);
    EXPECT_EQ(line.GetNodeIds(), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(line.GetDrawPriority(), 2);
    EXPECT_EQ(line.GetId(), 0);
    EXPECT_EQ(line.GetColour(), 44);
    EXPECT_EQ(line.GetLineType()->name, "DASHED");
    EXPECT_EQ(line.GetLineThickness(), 3);

    // An unknown name gives the first line type.
    record.SetText(DraftingField::DraftLineType, DraftingField::DraftLineTypeSize, "NOSUCH");
    EXPECT_EQ(CLine(&window).GetLineType(), ApplicationLineTypes().front().get());

    // A line's own values become the defaults.
    line.SetColour(7);
    line.SetLineType(FindLineType("HIDDEN2"));
    line.SetLineThickness(5);
    line.StoreDefaults();
    EXPECT_EQ(record.GetInt(DraftingField::DraftColour), 7);
    EXPECT_EQ(record.GetText(DraftingField::DraftLineType, DraftingField::DraftLineTypeSize),
              "HIDDEN2");
    EXPECT_EQ(record.GetInt(DraftingField::DraftThirdValue), 5);
}

TEST_F(LineTest, TakesTheLineTypeCurrentInTheApplicationTables)
{
    CLine& line = MakeLine(0, 0, 1, 0);
    line.SetLineType(FindLineType("DASHED"));
    VIEW_RECORD& view = ApplicationDrawTables().GetView();
    const int32_t saved = view.currentLineType;
    line.UseCurrentLineType();
    EXPECT_EQ(line.GetLineType()->name, view.lineTypes[size_t(saved)]->name);
    view.currentLineType = 3;
    line.UseCurrentLineType();
    EXPECT_EQ(line.GetLineType()->name, view.lineTypes[3]->name);
    EXPECT_EQ(line.GetLineType(), FindLineType(view.lineTypes[3]->name));   // the application's record
    view.currentLineType = saved;
}

TEST_F(LineTest, DrawsInItsPenAndLineType)
{
    CLine& line = MakeLine(1, 2, 4, 6);
    line.SetColour(12);
    line.SetLineThickness(3);
    line.SetLineType(FindLineType("DASHED"));
    line.Draw();
    ASSERT_EQ(device.Calls().size(), 2u);
    EXPECT_EQ(device.Calls()[0].op, "ApplyPen");
    EXPECT_EQ(device.Calls()[0].args, (std::vector<double>{12, 0, 3}));
    EXPECT_EQ(device.Calls()[1].op, "DrawLine");
    EXPECT_EQ(device.Calls()[1].args, (std::vector<double>{1, 2, 4, 6}));
    EXPECT_EQ(device.Calls()[1].lineType, "DASHED");

    // The rubber band is solid and leaves pen and line type to the caller; not at all once
    // drawn in this drag.
    device.Clear();
    line.DrawRubberBand();
    ASSERT_EQ(device.Calls().size(), 1u);
    EXPECT_EQ(device.Calls()[0].op, "DrawSolidLine");
    EXPECT_EQ(device.Calls()[0].args, (std::vector<double>{1, 2, 4, 6}));
    device.Clear();
    line.SetFlags(OBJF_RUBBER_BAND_DRAWN, true);
    line.DrawRubberBand();
    EXPECT_TRUE(device.Calls().empty());

    // Erasing draws it once more in the window's background colour.
    device.Clear();
    window.SetBackgroundColour(7);
    line.Erase();
    ASSERT_EQ(device.CallsOf("DrawLine").size(), 1u);
    EXPECT_EQ(device.CallsOf("DrawLine")[0].penColour, 7);
    EXPECT_EQ(line.GetColour(), 12);

    // Grips at both ends and the midpoint.
    device.Clear();
    line.DrawGrips();
    const std::vector<POINT2D> grips = GripCentres();
    ASSERT_EQ(grips.size(), 3u);
    EXPECT_NEAR(grips[0].x, 1.0, 2e-3);
    EXPECT_NEAR(grips[0].y, 2.0, 2e-3);
    EXPECT_NEAR(grips[1].x, 4.0, 2e-3);
    EXPECT_NEAR(grips[1].y, 6.0, 2e-3);
    EXPECT_NEAR(grips[2].x, 2.5, 2e-3);
    EXPECT_NEAR(grips[2].y, 4.0, 2e-3);
}

TEST_F(LineTest, Snaps)
{
    struct Case {
        const char* what;
        double x0, y0, x1, y1;   // the line
        double px, py;           // the cursor
        double ex, ey;           // the snapped point
    };
    const Case cases[] = {
        // End point: the nearer end; a tie, or a lead within tolerance, goes to vertex 1.
        {"end", 0, 0, 10, 0, 2, 1, 0, 0},
        {"end", 0, 0, 10, 0, 5, 3, 10, 0},
        {"end", 0, 0, 10, 0, 5 - 2e-7, 0, 10, 0},
        {"end", 0, 0, 10, 0, 5 - 4e-7, 0, 0, 0},
        {"end", 0, 0, 10, 0, 4.99, 0, 0, 0},
        {"end", 3, 3, 3, 3, 9, 9, 3, 3},
        // Midpoint: wherever the cursor is.
        {"mid", 0, 0, 10, 4, 100, 100, 5, 2},
        // Nearest: the perpendicular foot on the carrier, past either end too (behind vertex 0
        // the real foot, not a point mirrored onto the line).
        {"near", 0, 0, 10, 0, 3, 2, 3, 0},
        {"near", 0, 0, 10, 10, 0, 10, 5, 5},
        {"near", 0, 0, 10, 0, 14, 1, 14, 0},
        {"near", 0, 0, 10, 0, -3, 1, -3, 0},
        {"near", 10, 0, 0, 0, -3, 1, -3, 0},
        {"near", 0, 0, 10, 10, 12, 14, 13, 13},
        {"near", 2, 2, 2, 2, 5, 7, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.px) + "," + std::to_string(c.py));
        CLine& line = MakeLine(c.x0, c.y0, c.x1, c.y1);
        POINT2D p{c.px, c.py};
        const bool snapped = std::string(c.what) == "end"   ? line.SnapEndpoint(&p, false)
                             : std::string(c.what) == "mid" ? line.SnapMidpoint(&p, false)
                                                            : line.SnapNearest(&p, false);
        EXPECT_TRUE(snapped);
        EXPECT_NEAR_POINT(p, c.ex, c.ey);
    }
    EXPECT_EQ(window.GetNodes().GetCount(), 0);

    // With joint creation the joint at the snapped point becomes the window's snapped joint.
    CLine& line = MakeLine(0, 0, 4, 0);
    POINT2D p{2.2, 1};
    line.SnapMidpoint(&p, true);
    ASSERT_NE(window.GetSnappedNode(), nullptr);
    EXPECT_EQ(window.GetSnappedNode()->GetX(), 2.0);
    EXPECT_EQ(window.GetSnappedNode()->GetY(), 0.0);
    CNode* first = window.GetSnappedNode();
    p = {2.0, -1};
    line.SnapNearest(&p, true);
    EXPECT_EQ(window.GetSnappedNode(), first);
}

TEST_F(LineTest, MoveAndRotateChangeTheVerticesOnly)
{
    CLine& line = MakeLine(1, 1, 3, 1);
    line.Rejoin();
    EXPECT_EQ(line.GetPlanAngle(), 0.0);
    line.Move(2, -1, false);
    EXPECT_EQ(line.GetVertexPoints()[0].x, 3.0);
    EXPECT_EQ(line.GetVertexPoints()[1].y, 0.0);
    const POINT2D centre{3, 0};
    line.Rotate(90, &centre);
    EXPECT_NEAR_POINT(line.GetVertexPoints()[0], 3, 0);
    EXPECT_NEAR_POINT(line.GetVertexPoints()[1], 3, 2);
    // Neither refreshes the plan angle: Rejoin does.
    EXPECT_EQ(line.GetPlanAngle(), 0.0);
    line.Rejoin();
    EXPECT_NEAR(line.GetPlanAngle(), 90.0, 1e-9);
    // A line without length points straight up.
    CLine& dot = MakeLine(5, 5, 5, 5);
    dot.Rejoin();
    EXPECT_EQ(dot.GetPlanAngle(), 90.0);
}

TEST_F(LineTest, JointsAreFoundOrMadeAndFollowed)
{
    CLine& a = MakeLine(0, 0, 4, 0);
    a.ConnectRestored();
    CNode* start = a.GetNode(0);
    CNode* end = a.GetNode(1);
    ASSERT_TRUE(start && end);
    EXPECT_TRUE(OnJoint(a, *start));
    EXPECT_TRUE(OnJoint(a, *end));
    EXPECT_EQ(end->GetX(), 4.0);

    // A second line from the same point shares the joint.
    CLine& b = MakeLine(0, 0, 0, 3);
    EXPECT_EQ(b.ConnectVertexToNode(0), start);
    EXPECT_FALSE(OnJoint(b, *start));   // found, not attached
    EXPECT_EQ(b.GetNodeId(0), start->GetId());

    // Following the joints moves both ends and refreshes the angle.
    end->SetPosition(0, 4);
    a.FollowNodes();
    EXPECT_EQ(a.Y(1), 4.0);
    EXPECT_EQ(a.GetPlanAngle(), 90.0);
    // With one joint gone nothing follows.
    b.ConnectVertexToNode(1);
    b.SetNodeId(1, 9999);
    window.FindNodeById(start->GetId())->SetPosition(-1, -1);
    b.FollowNodes();
    EXPECT_EQ(b.X(0), 0.0);

    // A copy that reconnects gets its own joints and leaves the original's alone.
    a.Move(10, 0, false);
    auto copy = a.Clone();
    copy->SetId(77);
    copy->Reconnect();
    EXPECT_TRUE(OnJoint(a, *start));
    EXPECT_FALSE(OnJoint(*copy, *start));
    CNode* copyStart = copy->GetNode(0);
    ASSERT_NE(copyStart, nullptr);
    EXPECT_NE(copyStart, start);
    EXPECT_EQ(copyStart->GetX(), 10.0);
    EXPECT_TRUE(OnJoint(*copy, *copyStart));

    // Reconnect after the move takes the original to the new places.
    a.Reconnect();
    EXPECT_FALSE(OnJoint(a, *start));
    EXPECT_EQ(a.GetNode(0), copyStart);
    a.Disconnect();
    EXPECT_FALSE(OnJoint(a, *copyStart));
}

// A regeneration makes the plan angle from the ends only when they or the angle were written
// since it was last made. After each kind of write, then the joints followed, the angle must
// be bit for bit the one made from the ends as they stand, even when following the joints
// wrote nothing.
TEST_F(LineTest, AngleFollowsTheEndsAfterEveryWriteOfThemOrOfIt)
{
    struct Case {
        const char* what;
        void (*write)(CLine& line, CNode& start, CNode& end);
    };
    const Case cases[] = {
        {"nothing", [](CLine&, CNode&, CNode&) {}},
        {"angle set", [](CLine& line, CNode&, CNode&) { line.SetPlanAngle(12.5); }},
        {"end moved with its joint",
         [](CLine& line, CNode&, CNode& end) {
             line.SetVertexXY(1, 1, 7);
             end.SetPosition(1, 7);
         }},
        {"end set with its joint",
         [](CLine& line, CNode&, CNode& end) {
             line.SetVertex(1, -3, 2, 0);
             end.SetPosition(-3, 2);
         }},
        {"turned with its joints",
         [](CLine& line, CNode& start, CNode& end) {
             const POINT2D centre{1, 1};
             line.Rotate(70.0, &centre);
             start.SetPosition(line.X(0), line.Y(0));
             end.SetPosition(line.X(1), line.Y(1));
         }},
        {"place put back with another angle",
         [](CLine& line, CNode&, CNode&) {
             std::vector<double> numbers;
             line.SavePlace(numbers);
             numbers[7] = 33.0;   // after the count and two vertices
             size_t at = 0;
             line.RestorePlace(numbers, at);
         }},
        {"fields copied from a line with the same ends and another angle",
         [](CLine& line, CNode&, CNode&) {
             const std::unique_ptr<CDrawObject> other = line.Clone();
             other->SetPlanAngle(-40.0);
             other->CopyBaseTo(line);
         }},
    };
    for (const Case& c : cases) {
        CLine& line = MakeLine(2, 1, 6, 4);
        line.ConnectRestored();
        CNode* start = line.GetNode(0);
        CNode* end = line.GetNode(1);
        ASSERT_TRUE(start && end);
        line.FollowNodes();
        line.FollowNodes();
        c.write(line, *start, *end);
        line.FollowNodes();
        const double made = LineAngle(line.X(0), line.Y(0), line.X(1), line.Y(1));
        EXPECT_EQ(std::bit_cast<uint64_t>(line.GetPlanAngle()), std::bit_cast<uint64_t>(made))
            << c.what << ": " << line.GetPlanAngle() << " against " << made;
        line.Disconnect();
    }
}

TEST_F(LineTest, SegmentAndLineForms)
{
    CLine& line = MakeLine(0, 2, 4, 2);
    SEGMENT2D segment;
    EXPECT_TRUE(line.GetSegment(&segment));
    EXPECT_EQ(segment.end.x, 4.0);
    LINE2D form;
    EXPECT_TRUE(line.GetLine(&form));
    EXPECT_NEAR(form.a * form.a + form.b * form.b, 1.0, 1e-12);
    EXPECT_NEAR(form.Evaluate({7, 2}), 0.0, 1e-12);
    // Without length there is no line, and the caller's record stays as it was.
    CLine& dot = MakeLine(1, 1, 1, 1);
    LINE2D untouched{5, 6, 7};
    EXPECT_FALSE(dot.GetLine(&untouched));
    EXPECT_EQ(untouched.a, 5.0);
    EXPECT_EQ(untouched.c, 7.0);
}

TEST_F(LineTest, BinaryRecordRoundTripsByteExact)
{
    CLine& line = MakeLine(1.5, -2, 8, 3.25);
    line.SetColour(33);
    line.SetLineType(FindLineType("CENTER2"));
    line.SetLineThickness(4);
    line.ConnectRestored();
    line.Rejoin();
    const auto bytes = WrittenBody([&](ZEL_FILE& f) { line.Write(&f, nullptr); });
    const auto base = WrittenBody([&](ZEL_FILE& f) { line.WriteBase(f); });
    EXPECT_EQ(bytes, CByteBuilder().Append(base).String("CENTER2").Int(4).bytes);

    ZEL_FILE in = ReaderOver(bytes);
    auto back = CLine::ReadFromFile(in, &window, OBJ_LINE);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(in.BytesLeft(), 0u);
    auto& typed = static_cast<CLine&>(*back);
    EXPECT_EQ(typed.GetLineType()->name, "CENTER2");
    EXPECT_EQ(typed.GetLineThickness(), 4);
    EXPECT_EQ(typed.GetNodeIds(), line.GetNodeIds());
    EXPECT_EQ(typed.GetDrawPriority(), 2);
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { back->Write(&f, nullptr); }), bytes);

    // A name the table does not know reads as the first line type and is written so.
    const auto unknown = CByteBuilder().Append(base).String("WAVY").Int(4).bytes;
    ZEL_FILE in2 = ReaderOver(unknown);
    auto fallback = CLine::ReadFromFile(in2, &window, OBJ_LINE);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(static_cast<CLine&>(*fallback).GetLineType()->name, "CONTINUOUS");
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { fallback->Write(&f, nullptr); }),
              CByteBuilder().Append(base).String("CONTINUOUS").Int(4).bytes);
}

TEST_F(LineTest, KeywordBlockRoundTrips)
{
    CLine& line = MakeLine(1.5, -2, 8, 0);
    line.SetColour(3);
    line.SetLineType(FindLineType("DOT"));
    line.SetLineThickness(2);
    line.SetPlanAngle(337.5);
    const std::string text = WrittenGpdText([&](GPD_FILE& f) { line.Write(nullptr, &f); });
    EXPECT_EQ(text.find("@BEGIN LINE\r\n"), 0u);
    EXPECT_NE(text.find("\r\nLINETYPE=DOT\r\nLINETHICKNESS=2\r\n@END LINE\r\n"), std::string::npos);
    EXPECT_NE(text.find("X0=1.5\r\n"), std::string::npos);

    CTempDir dir;
    auto reader = GpdReaderOver(dir, text);
    CDrawWnd other(nullptr, 0, "read");
    CDrawObject* read = FindGpdCreator("LINE")(*reader, &other);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(other.FindObjectById(line.GetId()), read);
    auto& back = static_cast<CLine&>(*read);
    EXPECT_EQ(back.GetVertexPoints()[0].x, 1.5);
    EXPECT_EQ(back.GetVertexPoints()[1].x, 8.0);
    EXPECT_EQ(back.GetColour(), 3);
    EXPECT_EQ(back.GetPlanAngle(), 337.5);
    EXPECT_EQ(back.GetLineType()->name, "DOT");
    EXPECT_EQ(back.GetLineThickness(), 2);
    // Its ends stand on joints of the window it was read into.
    ASSERT_NE(back.GetNode(1), nullptr);
    EXPECT_EQ(back.GetNode(1)->GetX(), 8.0);
    EXPECT_EQ(WrittenGpdText([&](GPD_FILE& f) { back.Write(nullptr, &f); }), text);

    // Thickness 0 writes no key and reads back as 0; a block without vertices still has two.
    line.SetLineThickness(0);
    const std::string thin = WrittenGpdText([&](GPD_FILE& f) { line.Write(nullptr, &f); });
    EXPECT_EQ(thin.find("LINETHICKNESS"), std::string::npos);
    auto thinReader = GpdReaderOver(dir, "@BEGIN LINE\r\nHANDLE=4\r\nLINETYPE=NOSUCH\r\n@END LINE\r\n");
    auto& bare = static_cast<CLine&>(*FindGpdCreator("LINE")(*thinReader, &other));
    EXPECT_EQ(bare.GetLineThickness(), 0);
    EXPECT_EQ(bare.GetVertexCount(), 2);
    EXPECT_EQ(bare.GetLineType()->name, "CONTINUOUS");
}

TEST_F(LineTest, DamagedRecordsFailCleanly)
{
    CLine& line = MakeLine(1, 2, 3, 4);
    line.SetName("Çizgi");
    line.ConnectRestored();
    const auto record = WrittenBody([&](ZEL_FILE& f) { line.Write(&f, nullptr); });
    const auto list = CByteBuilder().Int(1).Int(OBJ_LINE).Append(record).bytes;
    auto read = [this](ZEL_FILE& f) {
        CDrawObjectSet set;
        return ReadObjectList(f, &window, false, &set, nullptr);
    };
    EXPECT_EQ(TruncateAtEveryLength(list, read), list.size());
    FlipEveryByte(list, read);

    // A record with three vertices is not a line.
    auto three = CByteBuilder().Int(3);
    for (int i = 0; i < 9; ++i)
        three.Double(0);
    three.Append(std::vector<uint8_t>(record.begin() + 4 + 2 * 24, record.end()));
    ZEL_FILE in = ReaderOver(three.bytes);
    EXPECT_EQ(CLine::ReadFromFile(in, &window, OBJ_LINE), nullptr);
    EXPECT_EQ(in.GetError(), ZEL_FILE::ERR_DAMAGED);
}

namespace {

// Another class of the line's type code, which draws more than a segment.
class CMarkedLine : public CDrawObject {
public:
    explicit CMarkedLine(CDrawWnd* window) : CDrawObject(window, 2) { SetType(OBJ_LINE); }
    std::unique_ptr<CDrawObject> Clone() const override
    {
        return std::make_unique<CMarkedLine>(m_window);
    }
    void Draw() override
    {
        if (COutputDevice* device = m_window->GetOutputDevice()) {
            device->DrawLine(X(0), Y(0), X(1), Y(1));
            device->DrawSolidCircle(X(0), Y(0), 2.0);
        }
    }
};

}  // namespace

// Kinds that know their drawn box from their points skip the extents device; the box must be
// bit for bit what drawing into the device collects.
TEST_F(LineTest, BoxFromThePointsIsTheBoxTheExtentsDeviceCollects)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        POINT2D a, b;
        bool selected = false;       // draws its grips as well
        bool marked = false;         // another class of the line's code, drawing more
        const char* lineType = nullptr;
    };
    const Case cases[] = {
        {"plain", {1, 2}, {4, -3}},
        {"reversed", {4, -3}, {1, 2}},
        {"zero length", {5, 5}, {5, 5}},
        {"dashed", {0, 0}, {10, 1}, false, false, "DASHED"},
        // Guards the device's rule for NaN: a NaN coordinate never enters.
        {"NaN at one end", {nan, 1}, {2, 3}},
        {"NaN throughout", {nan, nan}, {nan, nan}},
        // Beyond the device's starting sides: the box keeps the starting side.
        {"beyond the starting sides", {1e300, 1e300}, {1e300, 2e300}},
        {"far negative", {-1e250, 0}, {-2e250, 1}},
        {"selected", {0, 0}, {3, 4}, true},
        {"another class of the code", {0, 0}, {3, 4}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CDrawObject> line;
        if (c.marked) {
            line = std::make_unique<CMarkedLine>(&window);
        } else {
            auto plain = std::make_unique<CLine>(&window);
            if (c.lineType)
                plain->SetLineType(FindLineType(c.lineType));
            line = std::move(plain);
        }
        line->AssignNewId();
        line->SetVertexXY(0, c.a.x, c.a.y);
        line->SetVertexXY(1, c.b.x, c.b.y);
        CDrawObject& added = *line;
        window.GetObjects().Add(line.release());
        if (c.selected)
            added.Select();

        CExtentsDevice device(&window);
        COutputDevice* previous = window.SetOutputDevice(&device);
        added.Render(true);
        window.SetOutputDevice(previous);
        BOX2D drawn;
        device.GetExtents(&drawn);
        added.UpdateExtents();
        EXPECT_EQ(std::memcmp(&drawn, &added.GetBox(), sizeof drawn), 0)
            << added.GetBox().xmin << " " << added.GetBox().ymin << " " << added.GetBox().xmax
            << " " << added.GetBox().ymax << " instead of " << drawn.xmin << " " << drawn.ymin
            << " " << drawn.xmax << " " << drawn.ymax;
        if (c.selected)
            added.Deselect(false);
        delete window.GetObjects().RemoveByKey(added.GetId());
    }
    // Every kind that gives its box without drawing has its rows above.
    for (int32_t code = 0; code <= OBJ_LAST_CODE; ++code) {
        const OBJECT_CLASS_REGISTRATION* registration = FindObjectClass(code);
        if (registration && registration->fields && registration->fields->drawnBox) {
            EXPECT_EQ(code, OBJ_LINE) << registration->className;
        }
    }
}
