// The level mark: its number, the level read from the story and the object under the point,
// working-mode visibility, symbols on the recording device, joints, copies and its record.

#include "DraftingTestSupport.h"
#include "StandInKinds.h"

#include "architecture/Wall.h"
#include "drafting/LevelMark.h"
#include "model/Node.h"
#include "model/ObjectFactory.h"
#include "model/Story.h"
#include "model/TypeCodes.h"
#include "structure/Column.h"
#include "structure/SingleFooting.h"
#include "structure/Slab.h"
#include "structure/StripFoundation.h"
#include "support/FixedTextMeasurer.h"
#include "support/SettingsRecordGuard.h"

namespace {

// Checks CLevelMark, a one-point symbol whose number is the level found under it. Most tests use a
// plan window whose story has elevation 3.0 and height 2.8, while the base fixture's window serves
// as the drawing without a story. LevelAt works out the level from the story and the object at a
// point, FollowParents puts it into the mark, LevelText formats it, and Draw sends symbol and
// number to the recording device. The project's working mode is shared state: it affects which
// objects are found, the base level and whether a mark is drawn.
class LevelMarkTest : public DraftingTest {
protected:
    LevelMarkTest() : story("1. KAT", &project, false), plan(&story, 1002, "1. KAT"), planDevice(&plan)
    {
        story.PutElevation(3.0);
        story.SetHeight(2.8);
        plan.SetOutputDevice(&planDevice);
        plan.SetTransform(100.0, 100.0, 0.0, 0.0);
        project.SetWorkingMode(0);
    }
    ~LevelMarkTest() override
    {
        // The device is declared after the plan and so destroyed before it; the plan must let go
        // of it first.
        plan.SetOutputDevice(nullptr);
    }

    // The window is a parameter so that a mark can be made on the plan or in the drawing without a
    // story. No level is read here, so the mark shows zero until FollowParents runs.
    CLevelMark& MakeMark(CDrawWnd& wnd, double x, double y)
    {
        auto object = std::make_unique<CLevelMark>(&wnd);
        object->AssignNewId();
        object->SetVertexXY(0, x, y);
        // The mark remembers the mode it was made in, so a test has to set the project's mode
        // before calling this.
        object->SetWorkingMode(project.GetWorkingMode());
        CLevelMark& result = *object;
        wnd.GetObjects().Add(object.release());
        return result;
    }

    CDefaultSettingsScope defaults{LEVEL_DEFAULTS};
    CFixedTextMeasurer measurer;
    // Members are built in the order declared: the plan takes the story's address and the device
    // takes the plan's, so these three must stay in this order.
    CStory story;
    CDrawWnd plan;
    CRecordingOutputDevice planDevice;
};

}  // namespace

// Without the sign the number loses its minus too: -1.5 gives 1.50. With it, zero gets a
// plus-minus sign, written as the UTF-8 bytes C2 B1 and split from the digits so that the 0 is not
// read as part of the hex escape. The last case shows that a large level is written out in full,
// without an exponent.
TEST_F(LevelMarkTest, NumbersAndSigns)
{
    struct Case {
        double level;
        bool sign;
        const char* text;
    };
    const Case cases[] = {
        {3.0, true, "+3.00"},       {0.0, true, "\xC2\xB1" "0.00"}, {-1.5, true, "-1.50"},
        {-1.5, false, "1.50"},      {5.8, false, "5.80"},          {0.0, false, "0.00"},
        {1e9, true, "+1000000000.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLevelMark::LevelText(c.level, c.sign), c.text) << c.level << " " << c.sign;
}

// The record keeps whole numbers, lengths in millimetres and angles in degrees, and fractions are
// cut off: 30.7 becomes 30, and 0.2509 becomes 250.
TEST_F(LevelMarkTest, DefaultsAndStoringThemBack)
{
    CLevelMark mark(&window);
    EXPECT_EQ(mark.GetType(), OBJ_LEVEL_MARK);
    EXPECT_EQ(mark.GetVertexCount(), 1);
    EXPECT_EQ(mark.GetNodeCount(), 1);
    EXPECT_DOUBLE_EQ(mark.GetLetterHeight(), 0.2);
    EXPECT_DOUBLE_EQ(mark.GetRadius(), 0.1);
    EXPECT_EQ(mark.GetSymbolType(), 1);
    EXPECT_FALSE(mark.HasFrame());
    EXPECT_TRUE(mark.ShowsSign());
    EXPECT_EQ(mark.GetTextColour(), 235);
    EXPECT_EQ(mark.GetSymbolColour(), 1);
    mark.SetRadius(0.15);
    mark.SetPlanAngle(30.7);
    mark.SetLetterHeight(0.2509);
    mark.StoreDefaults();
    const CRawRecord record = TheSettings().Record(LEVEL_DEFAULTS);
    // The radius is stored as a diameter: 0.15 x 2 x 1000 = 300, which the next mark reads back as
    // 0.15.
    EXPECT_EQ(record.GetInt(100), 300);
    EXPECT_EQ(record.GetInt(92), 30);
    EXPECT_EQ(record.GetInt(68), 250);
    CLevelMark next(&window);
    EXPECT_DOUBLE_EQ(next.GetRadius(), 0.15);
    EXPECT_DOUBLE_EQ(next.GetPlanAngle(), 30.0);

    // Sizes beyond what the record holds (the model limit in millimetres and degrees) are
    // stored at its ends, so the settings file written next reopens.
    mark.SetRadius(1.05e6);
    mark.SetPlanAngle(-2e9);
    mark.SetLetterHeight(-2e6);
    mark.StoreDefaults();
    // The record object fetched earlier looks at the live settings, so it shows the values of the
    // second store without being fetched again.
    EXPECT_EQ(record.GetInt(100), 1000000000);
    EXPECT_EQ(record.GetInt(92), -1000000000);
    EXPECT_EQ(record.GetInt(68), -1000000000);
    EXPECT_TRUE(TheSettings().SizesInRange());
}

TEST_F(LevelMarkTest, LevelFromTheStoryAndTheObjectUnderThePoint)
{
    // Empty space: the story's level, plus its height in the formwork plan mode.
    CLevelMark& mark = MakeMark(plan, 50, 50);
    // The level is not followed by itself: after each change of mode the mark has to be asked
    // again.
    mark.FollowParents();
    EXPECT_DOUBLE_EQ(mark.GetLevel(), 3.0);
    EXPECT_EQ(mark.GetText(), "+3.00");
    project.SetWorkingMode(1);
    mark.FollowParents();
    EXPECT_DOUBLE_EQ(mark.GetLevel(), 5.8);
    project.SetWorkingMode(0);

    // A plain drawing has no story: 0.
    CLevelMark& plain = MakeMark(window, 1, 1);
    plain.FollowParents();
    EXPECT_EQ(plain.GetText(), "\xC2\xB1" "0.00");

    struct Case {
        int32_t code;
        double elevation;
        double level;
    };
    // Beams are measured from the story's top, 3.0 + 2.8 - 0.5 = 5.3, and tie beams from its
    // floor, 3.0 - 1.0 = 2.0.
    const Case cases[] = {
        {OBJ_BEAM, -0.5, 3.0 + 2.8 - 0.5},
        {OBJ_TIE_BEAM, -1.0, 2.0},
    };
    CStandInKinds standIns{OBJ_BEAM, OBJ_TIE_BEAM};
    double x = 0.0;
    for (const Case& c : cases) {
        x += 10.0;
        // A square of side 2, probed at its centre. The squares start 10 apart, so a probe meets
        // one of them at most.
        auto* object = new CStandInObject(&plan, c.code, {{x, 0}, {x + 2, 0}, {x + 2, 2}, {x, 2}});
        object->SetElevation(c.elevation);
        plan.GetObjects().Add(object);
        object->UpdateExtents();
        EXPECT_DOUBLE_EQ(CLevelMark::LevelAt(plan, {x + 1, 1}), c.level) << c.code;
    }
}

// The real objects of the table, each in its own place of the plan, probed at a point on it:
// E = 3.0, H = 2.8. Footings are hidden in the formwork plan, so there the mark shows E + H.
TEST_F(LevelMarkTest, LevelOfWallsColumnsSlabsAndFoundationsUnderThePoint)
{
    struct Case {
        const char* what;
        int32_t workingMode;
        POINT2D probe;  // relative to the case's place
        double level;
    };
    // Each sum shows where a kind is measured from: a wall's top is floor + its elevation + its
    // height, 5.5; a column's is the story top + its upper elevation, 5.55; foundations go down
    // from the floor, to 1.8 and 1.4.
    const Case cases[] = {
        {"wall", 0, {1.0, 0.0}, 3.0 + 0.2 + 2.3},
        {"column", 0, {2.0, 0.1}, 3.0 + 2.8 - 0.25},
        {"strip foundation", 0, {1.0, 0.0}, 3.0 - 1.2},
        {"footing", 0, {1.0, 0.05}, 3.0 - 1.6},
        {"footing", 1, {1.0, 0.05}, 3.0 + 2.8},
        // Slabs (thickness 0.15, level offset -0.05): rooms and raft slabs from the floor,
        // structural slabs from the story top; a structural slab is hidden in the
        // architectural plan, so the base level shows there.
        {"room slab", 0, {2.0, 1.5}, 3.0 - 0.05},
        {"raft slab", 0, {2.0, 1.5}, 3.0 - 0.05},
        {"structural slab", 1, {2.0, 1.5}, 3.0 + 2.8 - 0.05},
        {"structural slab", 0, {2.0, 1.5}, 3.0},
    };
    double x0 = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier objects stay in the plan, so each case moves 50 along to keep them away from its
        // probe.
        x0 += 50.0;
        project.SetWorkingMode(c.workingMode);
        const std::string what = c.what;
        if (what.find("slab") != std::string::npos) {
            const int32_t kind = what == "room slab"  ? CSlab::KIND_ROOM
                                 : what == "raft slab" ? CSlab::KIND_RAFT
                                                       : CSlab::KIND_SLAB;
            auto* slab = new CSlab(&plan, kind);
            slab->AssignNewId();
            slab->SetVertexXY(0, x0, 0);
            slab->AppendVertex(x0 + 4, 0, 0);
            slab->AppendVertex(x0 + 4, 3, 0);
            slab->AppendVertex(x0, 3, 0);
            // For a slab the setters do not mean what they say: the value given to SetElevation is
            // the thickness, and the one given to SetThickness is the offset that shifts the level
            // by -0.05.
            slab->SetElevation(0.15);
            slab->SetThickness(-0.05);
            plan.GetObjects().Add(slab);
            slab->UpdateExtents();
        } else if (what == "wall") {
            auto* wall = new CWall(&plan, OBJ_WALL);
            wall->AssignNewId();
            wall->SetVertexXY(0, x0, 0);
            wall->SetVertexXY(1, x0 + 4, 0);
            wall->SetThickness(0.2);
            wall->SetDelta(0.1);
            wall->SetHeight(2.3);
            wall->SetElevation(0.2);
            // AddToDrawing puts the wall into the plan, so there is no separate Add. It returns
            // the object that stands there afterwards, which has to be this wall for the steps
            // below to apply.
            ASSERT_EQ(wall->AddToDrawing(&plan, false), wall);
            wall->Regenerate();
            wall->FinishGeometry();
            wall->UpdateExtents();
        } else {
            // Away from the point for the strip foundation, which runs below it.
            const double columnY = what == "strip foundation" ? 5.0 : 0.0;
            // Built for the column, strip foundation and footing cases alike; the last two place
            // their foundation in addition.
            auto* column = new CColumn(&plan);
            column->AssignNewId();
            column->SetOrigin({x0 + 2, columnY});
            plan.GetObjects().Add(column);
            column->ConnectNew();
            column->SetRectangle(0.4, 0.4, 0.2, 0.2);
            column->SetUpperElevation(-0.25);
            column->Rejoin();
            column->Regenerate();
            column->UpdateExtents();
            if (what == "strip foundation") {
                auto* strip = new CStripFoundation(&plan, OBJ_STRIP_FOUNDATION);
                strip->AssignNewId();
                strip->SetVertexXY(0, x0, 0);
                strip->SetVertexXY(1, x0 + 4, 0);
                strip->SetElevation(-1.2);
                plan.GetObjects().Add(strip);
                strip->ConnectRestored();
                strip->Rejoin();
                strip->FinishGeometry();
                strip->UpdateExtents();
            } else if (what == "footing") {
                auto* footing = new CSingleFooting(&plan);
                footing->AssignNewId();
                // The footing spans x0 + 0.5 to x0 + 3.5 around the column at x0 + 2, so the probe
                // at x0 + 1 hits the footing but misses the 0.4 wide column.
                footing->SetWidth(3.0);
                footing->SetHeight(3.0);
                footing->SetPlacement(CSingleFooting::PLACE_CENTRED, 0);
                footing->SetElevation(-1.6);
                // No vertices are set for the footing: it takes its place from the column it is
                // attached to.
                footing->AddParent(*column, true);
                plan.GetObjects().Add(footing);
                footing->FinishGeometry();
                footing->UpdateExtents();
            }
        }
        // Compared with a tolerance, because sums such as 3.0 + 2.8 - 0.25 may round differently
        // when added in another order.
        EXPECT_NEAR(CLevelMark::LevelAt(plan, {x0 + c.probe.x, c.probe.y}), c.level, 1e-9);
    }
    project.SetWorkingMode(0);
}

TEST_F(LevelMarkTest, DrawnOnlyInItsOwnWorkingMode)
{
    for (const int32_t made : {0, 1}) {
        project.SetWorkingMode(made);
        CLevelMark& mark = MakeMark(plan, 1, 1);
        // There are two modes here, and the excluded one is whichever the mark was not made in.
        EXPECT_EQ(mark.GetExcludedMode(), made == 0 ? 1 : 0);
        for (const int32_t now : {0, 1}) {
            project.SetWorkingMode(now);
            planDevice.Clear();
            mark.Draw();
            // Compares two truths, so it covers both outcomes: made in 0 and shown in 1, for
            // example, needs no text at all.
            EXPECT_EQ(planDevice.Count("DrawText") == 1, made == now) << made << now;
        }
    }
}

TEST_F(LevelMarkTest, SymbolsByType)
{
    struct Case {
        int32_t type;
        int circles, pies, lines;
    };
    // Lines: the cross (2), the underline of types 1 and 2, the slant and shelf of type 5.
    const Case cases[] = {{1, 1, 0, 3}, {2, 1, 2, 3}, {3, 1, 2, 2}, {4, 1, 2, 2}, {5, 0, 0, 4}};
    for (const Case& c : cases) {
        CLevelMark& mark = MakeMark(plan, 1, 1);
        mark.SetSymbolType(c.type);
        // Reads the story's level, without which the number would not be +3.00.
        mark.FollowParents();
        planDevice.Clear();
        mark.Draw();
        EXPECT_EQ(planDevice.Count("DrawSolidCircle"), c.circles) << c.type;
        EXPECT_EQ(planDevice.Count("Pie"), c.pies) << c.type;
        EXPECT_EQ(planDevice.Count("DrawSolidLine"), c.lines) << c.type;
        const auto texts = planDevice.CallsOf("DrawText");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, "+3.00");
        EXPECT_EQ(texts[0].args[4], 235);
        // A frame adds four lines.
        mark.SetFrame(true);
        planDevice.Clear();
        mark.Draw();
        EXPECT_EQ(planDevice.Count("DrawSolidLine"), c.lines + 4) << c.type;
    }
    // Type 1: the number stands at (2r, 0.025) from the point.
    CLevelMark& mark = MakeMark(plan, 1, 1);
    planDevice.Clear();
    mark.Draw();
    const auto text = planDevice.CallsOf("DrawText").at(0);
    EXPECT_NEAR(text.args[0], 1.2, 1e-12);
    EXPECT_NEAR(text.args[1], 1.025, 1e-12);
}

TEST_F(LevelMarkTest, JointRotationAndCopy)
{
    CLevelMark& mark = MakeMark(plan, 4, 5);
    mark.ConnectNew();
    CNode* node = mark.GetNode(0);
    ASSERT_NE(node, nullptr);
    EXPECT_DOUBLE_EQ(node->GetX(), 4);
    // Moving the joint does not move the mark by itself; FollowNodes takes the new position over.
    node->SetPosition(6, 7);
    mark.FollowNodes();
    EXPECT_DOUBLE_EQ(mark.X(0), 6);
    EXPECT_DOUBLE_EQ(mark.Y(0), 7);

    mark.SetPlanAngle(15.0);
    const POINT2D centre{0, 0};
    mark.Rotate(90.0, &centre);
    EXPECT_NEAR(mark.X(0), -7, 1e-9);
    EXPECT_NEAR(mark.Y(0), 6, 1e-9);
    // A quarter turn about the origin takes (6, 7) to (-7, 6), but the mark's own angle stays, so
    // its number does not turn with the plan.
    EXPECT_DOUBLE_EQ(mark.GetPlanAngle(), 15.0);

    LOGFONT font = mark.GetFont();
    font.SetFaceName("Arial");
    font.italic = 1;
    mark.SetFont(font);
    auto copy = mark.Clone();
    const auto& typed = static_cast<const CLevelMark&>(*copy);
    EXPECT_EQ(typed.GetFont().GetFaceName(), "Arial");
    EXPECT_EQ(typed.GetFont().italic, 1);
    EXPECT_EQ(typed.GetWorkingMode(), mark.GetWorkingMode());
}

TEST_F(LevelMarkTest, BinaryRecordIsExactAndReadsBack)
{
    const OBJECT_CLASS_REGISTRATION* registration = FindObjectClass(OBJ_LEVEL_MARK);
    ASSERT_NE(registration, nullptr);
    EXPECT_STREQ(registration->className, "CLevelMark");

    CLevelMark& mark = MakeMark(plan, 2, 3);
    mark.SetSymbolType(3);
    mark.SetTextOffset(0.05, -0.02);
    // The record includes the text width, so the mark is drawn before it is written. Its level was
    // not read from the story and is still zero, hence the plus-minus text: five characters of 0.1
    // each make 0.5, although the sign takes two bytes.
    mark.Draw();
    const auto base = WrittenBody([&](ZEL_FILE& f) { mark.WriteBase(f); });
    const auto bytes = WrittenBody([&](ZEL_FILE& f) { mark.Write(&f, nullptr); });
    const auto fontBytes = mark.GetFont().ToBytes();
    const auto expected = CByteBuilder()
                              .Append(base)
                              .Double(0.2)
                              .Byte(0)
                              .Byte(1)
                              .Double(0.1)
                              .Int(235)
                              .Int(1)
                              .Double(mark.GetTextWidth())
                              .Double(0)
                              .Double(0)
                              .Int(0)
                              .Int(3)
                              .Append({fontBytes.begin(), fontBytes.end()})
                              .Double(0.05)
                              .Double(-0.02)
                              .bytes;
    EXPECT_EQ(bytes, expected);
    EXPECT_DOUBLE_EQ(mark.GetTextWidth(), 0.5);   // "±0.00" at 0.2: five characters

    ZEL_FILE in = ReaderOver(bytes);
    auto back = CLevelMark::ReadFromFile(in, &plan, OBJ_LEVEL_MARK);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(in.BytesLeft(), 0u);
    // Writing the mark that was read must give the same bytes, which also covers fields that are
    // not compared one by one.
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { back->Write(&f, nullptr); }), bytes);

    const size_t refused = TruncateAtEveryLength(bytes, [&](ZEL_FILE& f) {
        return CLevelMark::ReadFromFile(f, &plan, OBJ_LEVEL_MARK) != nullptr;
    });
    // The count equals the record's size, so every shorter length was refused.
    EXPECT_EQ(refused, bytes.size());
    // A changed byte may still leave a readable mark, so the callback does not insist on refusal
    // but puts an accepted mark through following, disconnecting and drawing.
    FlipEveryByte(bytes, [&](ZEL_FILE& f) {
        auto read = CLevelMark::ReadFromFile(f, &plan, OBJ_LEVEL_MARK);
        if (read) {
            // A joint that does not exist is never reached.
            read->FollowNodes();
            read->Disconnect();
            read->Draw();
        }
        return read != nullptr;
    });
}
