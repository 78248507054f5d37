// Doors and windows in their walls: where they stand, how they are measured again after a
// move, the annotation's size texts, the opening cut into the wall's plan outline with its
// jambs and plaster returns, and the faces they give the renderer and the section model.

#include "DoorWindowTestSupport.h"

#include "model/SectionFields.h"
#include "model/TextItem.h"
#include "model/UndoRecords.h"
#include "render/FaceModel.h"
#include "render/Renderer.h"
#include "utilities/FileRoutines.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// Builds small plans of walls with doors and windows and checks what follows from the link between
// them. A door's distance, reference line and width give its vertices when the window regenerates,
// and the same pass cuts the opening into the wall's outline, plaster and hatch. The renderer and
// the section model are then filled from wall and door separately, so both must agree on the place
// of the opening. Tests therefore add the wall, add the door, regenerate, and only then read
// geometry. The window, the drawing device, the message boxes and the settings are shared state,
// so cases clear them, restore them or compare counts.
POINT2D V(const CDrawObject& object, int i) { return {object.X(i), object.Y(i)}; }

// Takes a point from the door's own frame, with x along the door from its first vertex, y across
// the wall and z up, to the plan. The matrix is fetched on each call, so a mirror switched between
// two calls shows at once.
POINT3D Placed(const CDoorWindow& door, const POINT3D& p)
{
    CMatrix4 m;
    door.GetPlacement(m);
    POINT3D out;
    m.TransformPoint(p, out);
    return out;
}

// Gives 1e300 for an empty list, so an empty face never lowers a minimum taken over several faces.
template <class Points>
double MinZ(const Points& points)
{
    double z = 1e300;
    for (const POINT3D& p : points)
        z = std::min(z, p.z);
    return z;
}

} // namespace

TEST_F(DoorWindowTest, VerticesFollowTheReferenceLineTheDistanceIsMeasuredOn)
{
    // The wall runs from x = 0 to 4 with faces at y = 0.1 and -0.1. Measured from the end,
    // distance 0.5 and width 1 give 4 - 0.5 - 1 = 2.5 for the first vertex. Measured from the
    // middle, the distance belongs to the door's centre: 2 + 0.4 - 0.5 = 1.9.
    struct Case {
        const char* name;
        DOOR_LAYOUT layout;
        POINT2D v0, v1;
    } cases[] = {
        {"axis, from the start", {CDoorWindow::REFERENCE_AXIS, CDoorWindow::FROM_START, 0.5, 1.0},
         {0.5, 0.0}, {1.5, 0.0}},
        {"axis, from the end", {CDoorWindow::REFERENCE_AXIS, CDoorWindow::FROM_END, 0.5, 1.0},
         {2.5, 0.0}, {3.5, 0.0}},
        {"axis, from the middle", {CDoorWindow::REFERENCE_AXIS, CDoorWindow::FROM_MIDDLE, 0.0, 1.0},
         {1.5, 0.0}, {2.5, 0.0}},
        {"middle, off centre", {CDoorWindow::REFERENCE_AXIS, CDoorWindow::FROM_MIDDLE, 0.4, 1.0},
         {1.9, 0.0}, {2.9, 0.0}},
        {"upper face", {CDoorWindow::REFERENCE_UPPER, CDoorWindow::FROM_START, 0.5, 1.0},
         {0.5, 0.1}, {1.5, 0.1}},
        {"lower face, from the end", {CDoorWindow::REFERENCE_LOWER, CDoorWindow::FROM_END, 0.0, 0.8},
         {3.2, -0.1}, {4.0, -0.1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the walls of earlier cases would lie on top of the new one and could join
        // with it.
        ClearPlan();
        CWall& wall = AddWall({{0, 0}, {4, 0}, 0.2, 0.1});
        CDoorWindow& door = AddDoor(wall, c.layout, OpeningType(4));
        window->Regenerate();
        // The distance is nudged by 1e-5 while the wall is cut.
        const double nudge = c.layout.measuredFrom == CDoorWindow::FROM_END ? -1e-5 : 1e-5;
        // A longer distance from the end moves the door towards the start, hence the negative sign
        // for that case.
        EXPECT_NEAR_POINT(V(door, 0), c.v0.x + nudge, c.v0.y, 1e-9);
        EXPECT_NEAR_POINT(V(door, 1), c.v1.x + nudge, c.v1.y, 1e-9);
        // ...and put back as it was, to the last bit (a saved file keeps what it holds).
        EXPECT_EQ(door.GetDistance(), c.layout.distance);
        EXPECT_NEAR(door.GetThickness(), 0.2, 1e-12);
    }
}

TEST_F(DoorWindowTest, MirrorsTurnTheSymbolAboutTheDoorsMiddle)
{
    // The wall is slanted so that a mistake in either plan axis shows in both x and y.
    CWall& wall = AddWall({{1, 1}, {6, 4}, 0.3, 0.15});
    CDoorWindow& door = AddDoor(wall, {CDoorWindow::REFERENCE_AXIS, CDoorWindow::FROM_START, 1.0, 1.2},
                                OpeningType(4));
    window->Regenerate();
    // Half the width of 1.2, on the axis: the point that both mirrors leave where it is.
    const POINT3D middle = Placed(door, {0.6, 0.0, 0.0});
    const POINT3D samples[] = {{0, 0, 0}, {0.2, 0.4, 1.0}, {1.2, -0.1, 2.0}};
    // The switches go along, both, across, none. Each pass ends without mirrors, so the next
    // sample's plain position is again unmirrored.
    for (const POINT3D& p : samples) {
        const POINT3D plain = Placed(door, p);
        door.SetMirrorAlong(true);
        const POINT3D along = Placed(door, p);
        door.SetMirrorAcross(true);
        const POINT3D both = Placed(door, p);
        door.SetMirrorAlong(false);
        const POINT3D across = Placed(door, p);
        door.SetMirrorAcross(false);
        // Both mirrors: a half turn about the middle.
        EXPECT_NEAR(both.x, 2 * middle.x - plain.x, 1e-9);
        EXPECT_NEAR(both.y, 2 * middle.y - plain.y, 1e-9);
        EXPECT_NEAR(both.z, plain.z, 1e-12);
        // One mirror alone keeps the distance from the middle.
        EXPECT_NEAR(std::hypot(along.x - middle.x, along.y - middle.y),
                    std::hypot(plain.x - middle.x, plain.y - middle.y), 1e-9);
        EXPECT_NEAR(std::hypot(across.x - middle.x, across.y - middle.y),
                    std::hypot(plain.x - middle.x, plain.y - middle.y), 1e-9);
    }
}

TEST_F(DoorWindowTest, PlacedDoorsAreMeasuredFromTheNearestPartOfTheWall)
{
    // With width 1 on length 10, a start at 6.0 leaves 3.0 to the end and counts from the middle:
    // 6.5 - 5 = 1.5. A start at 6.1 leaves 10 - 7.1 = 2.9 and counts from the end. The change at
    // the other side likewise lies between gaps of 2.9 and 3.0.
    struct Case {
        double x0;   // the door's start along a wall of length 10 (width 1)
        int32_t from;
        double distance;
    } cases[] = {
        {0.0, CDoorWindow::FROM_START, 0.0},   {2.9, CDoorWindow::FROM_START, 2.9},
        {3.0, CDoorWindow::FROM_MIDDLE, -1.5}, {4.5, CDoorWindow::FROM_MIDDLE, 0.0},
        {6.0, CDoorWindow::FROM_MIDDLE, 1.5},  {6.1, CDoorWindow::FROM_END, 2.9},
        {9.0, CDoorWindow::FROM_END, 0.0},
    };
    CWall& wall = AddWall({{2, 3}, {2, 13}, 0.2, 0.1});
    window->Regenerate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x0);
        // The door begins on the upper face, so the check for the axis shows that Reanchor resets
        // the reference too.
        CDoorWindow& door = AddDoor(wall, {CDoorWindow::REFERENCE_UPPER}, OpeningType(4));
        // The wall points up; the door is placed along it by its vertices.
        door.SetVertexXY(0, 2, 3 + c.x0);
        door.SetVertexXY(1, 2, 3 + c.x0 + 1.0);
        // Reanchor works from the vertices back to distance and origin, so they have to be set
        // first.
        door.Reanchor();
        EXPECT_EQ(door.GetReference(), CDoorWindow::REFERENCE_AXIS);
        EXPECT_EQ(door.GetMeasuredFrom(), c.from);
        EXPECT_NEAR(door.GetDistance(), c.distance, 1e-9);
        // This is the opposite direction, from the distance to the vertices, and must lead back to
        // the same place. The tolerance of 2e-5 is wider than the 1e-5 nudge used when a wall is
        // cut.
        door.FollowParents();
        EXPECT_NEAR(door.Y(0), 3 + c.x0, 2e-5);
    }
}

// A wall with two openings split at a joint: each opening goes to the part that holds its
// centre and keeps its place in the plan; a joint inside an opening refuses the split with a
// message and changes nothing; one undo step puts the wall and its openings back.
TEST_F(DoorWindowTest, SplitsHandEachOpeningToThePartHoldingItsCentre)
{
    // The new part is the stretch from the joint to (10, 0), and the old wall keeps the stretch
    // from (0, 0). The second opening starts at 10 - 2.5 - 1.5 = 6, so the centres are 2.5 and
    // 6.75. A joint at 4.5 leaves the first on the wall and gives the second to the part.
    struct Case {
        double at;       // the joint along the wall from (0, 0) to (10, 0)
        bool split;
        bool firstOnPart;  // the opening at 2..3 (measured from the start)
        bool secondOnPart; // the opening at 6..7.5 (measured from the end)
    } cases[] = {
        {1.0, true, true, true},
        {2.0, true, true, true},    // touching an opening's start does not cut it
        {3.0, true, false, true},   // nor touching its end
        {4.5, true, false, true},
        {9.0, true, false, false},
        {2.5, false, false, false}, // through the first opening
        {7.0, false, false, false}, // through the second
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        ClearPlan();
        CWall& wall = AddWall({{0, 0}, {10, 0}, 0.2, 0.1});
        CDoorWindow& first = AddDoor(
            wall, {CDoorWindow::REFERENCE_UPPER, CDoorWindow::FROM_START, 2.0, 1.0}, OpeningType(4));
        CDoorWindow& second = AddDoor(
            wall, {CDoorWindow::REFERENCE_LOWER, CDoorWindow::FROM_END, 2.5, 1.5}, OpeningType(4));
        window->Regenerate();
        // Taken after the regeneration, because the vertices follow from the distances only then.
        const POINT2D before[2][2] = {{V(first, 0), V(first, 1)}, {V(second, 0), V(second, 1)}};
        // Message boxes add up over the cases, so the refusal is recognised by the count growing
        // by one.
        const size_t boxes = DefaultTestDriver().Boxes().size();

        window->DiscardRedo();
        // The split pushes its own undo records and the new part's creation is pushed here. Their
        // number is the difference from this position, and NumberUndoGroup binds them so that one
        // Undo takes back the whole split.
        const int32_t firstRecord = window->GetUndoCurrent();
        CDrawObject* part = wall.SplitAtNode(window->FindOrCreateNode(c.at, 0.0), true);
        if (part)
            window->PushUndo(std::make_unique<CCreateUndoRecord>(part, true));
        const int32_t pushed = window->GetUndoCurrent() - firstRecord;
        if (pushed > 0)
            window->NumberUndoGroup(pushed);
        window->Regenerate();

        ASSERT_EQ(part != nullptr, c.split);
        EXPECT_EQ(DefaultTestDriver().Boxes().size(), boxes + (c.split ? 0 : 1));
        // A refusal must leave no undo record, or the next Undo would step through a change that
        // never happened.
        if (!c.split) {
            EXPECT_EQ(pushed, 0);
            EXPECT_EQ(wall.X(1), 10.0);
        }
        const std::pair<CDoorWindow*, bool> doors[] = {{&first, c.firstOnPart},
                                                      {&second, c.secondOnPart}};
        // Both openings must still lie within their host and keep their x within 1e-4, although
        // distance and origin may now refer to a shorter wall.
        auto expectInPlace = [&] {
            for (int k = 0; k < 2; ++k) {
                const CDoorWindow& door = *doors[k].first;
                EXPECT_TRUE(door.FitsItsWall()) << k;
                for (int v = 0; v < 2; ++v)
                    EXPECT_NEAR(door.X(v), before[k][v].x, 1e-4) << k << " " << v;
            }
        };
        for (const auto& [door, onPart] : doors) {
            EXPECT_EQ(door->GetHostWall(), onPart ? part : &wall);
            // Exactly one parent: the opening has moved to its host and is not shared by both
            // walls.
            EXPECT_EQ(door->GetParentCount(), 1);
        }
        expectInPlace();
        if (part) {
            for (const auto& [door, onPart] : doors) {
                // The link is stored on both sides, so the host must list the door as a child and
                // the other wall must not. A leftover child would have the opening cut into the
                // wrong wall.
                const CWall& host = onPart ? static_cast<CWall&>(*part) : wall;
                const CWall& other = onPart ? wall : static_cast<CWall&>(*part);
                const std::vector<int32_t> hosted = host.GetChildIds();
                const std::vector<int32_t> kept = other.GetChildIds();
                EXPECT_NE(std::find(hosted.begin(), hosted.end(), door->GetId()), hosted.end());
                EXPECT_EQ(std::find(kept.begin(), kept.end(), door->GetId()), kept.end());
            }
            const int32_t partId = part->GetId();
            window->Undo();
            EXPECT_EQ(window->FindObjectById(partId), nullptr);
            // Objects are looked up by id after Undo and Redo, so the checks apply to whatever
            // instances the window then holds.
            CWall* whole = dynamic_cast<CWall*>(window->FindObjectById(wall.GetId()));
            ASSERT_NE(whole, nullptr);
            EXPECT_NEAR(whole->X(1), 10.0, 1e-9);
            EXPECT_EQ(whole->GetChildCount(), 2);
            for (const CDoorWindow* door : {&first, &second}) {
                auto* live = dynamic_cast<CDoorWindow*>(window->FindObjectById(door->GetId()));
                ASSERT_NE(live, nullptr);
                EXPECT_EQ(live->GetHostWall(), whole);
            }
            auto* liveFirst = static_cast<CDoorWindow*>(window->FindObjectById(first.GetId()));
            EXPECT_NEAR(liveFirst->X(0), before[0][0].x, 1e-4);
            // Redo must bring the part back under its old id, since the second opening's host is
            // compared by that id.
            window->Redo();
            auto* again = dynamic_cast<CDoorWindow*>(window->FindObjectById(second.GetId()));
            ASSERT_NE(again, nullptr);
            ASSERT_NE(again->GetHostWall(), nullptr);
            EXPECT_EQ(again->GetHostWall()->GetId(), c.secondOnPart ? partId : wall.GetId());
            EXPECT_NEAR(again->X(0), before[1][0].x, 1e-4);
        }
    }
}

TEST_F(DoorWindowTest, SizeTextsAreWholeCentimetresRoundedHalfAwayFromZero)
{
    // The ties are 0.905, which is 90.5 cm and gives 91, and -0.005, which is -0.5 cm and gives -1
    // rather than 0.
    const std::pair<double, const char*> cases[] = {
        {0.905, "91"}, {0.904, "90"}, {1.0, "100"}, {2.25, "225"}, {0.0, "0"}, {-0.005, "-1"},
    };
    for (const auto& [metres, text] : cases)
        EXPECT_EQ(CDoorWindow::SizeText(metres), text) << metres;
}

// Whether the circle and the box of a drawn text share a point: the centre inside the box, or
// a box side nearer to the centre than the radius.
bool CircleMeetsTextBox(const RECORDED_CALL& circle, const RECORDED_CALL& text, const LOGFONT& font,
                        double offset)
{
    // Rebuilds the text item from the recorded call: arguments 0 and 1 are the position, 2 the
    // height, 3 the angle in degrees, 5 and 6 the alignments. The font is not part of the recorded
    // numbers and comes from the caller.
    TEXT_ITEM item;
    InitTextItem(item);
    item.font = font;
    item.text = text.text.c_str();
    item.height = text.args[2];
    item.angle = text.args[3];
    item.hAlign = int32_t(text.args[5]);
    item.vAlign = int32_t(text.args[6]);
    // The device moves the text across its direction by the offset before drawing it.
    const double d = item.vAlign == TEXT_ALIGN_TOP ? -offset : offset;
    const double a = item.angle * M_PI / 180.0;
    item.x = text.args[0] - d * std::sin(a);
    item.y = text.args[1] + d * std::cos(a);
    POINT2D box[4];
    TextItemCorners(item, box);
    const POINT2D c{circle.args[0], circle.args[1]};
    const double r = circle.args[2];
    // The centre is inside when it lies on the same side of all four box sides. The first non-zero
    // cross product sets the sign, so the corners may run either way round.
    bool inside = true;
    double sign = 0.0;
    for (int i = 0; i < 4; ++i) {
        const POINT2D p = box[i], q = box[(i + 1) % 4];
        const double cross = (q.x - p.x) * (c.y - p.y) - (q.y - p.y) * (c.x - p.x);
        if (sign == 0.0)
            sign = cross;
        else if (cross * sign < 0.0)
            inside = false;
        const double len2 = (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
        // The nearest point of the side is found by projection and held between its ends by the
        // clamp. The side must have a length, as len2 is the divisor.
        const double t = std::clamp(((c.x - p.x) * (q.x - p.x) + (c.y - p.y) * (q.y - p.y)) / len2, 0.0, 1.0);
        // The comparison is strict: a circle that just touches the box does not meet it.
        if (std::hypot(p.x + t * (q.x - p.x) - c.x, p.y + t * (q.y - p.y) - c.y) < r)
            return true;
    }
    // Needed for a circle lying wholly within the box, where no side comes nearer than the radius.
    return inside;
}

TEST_F(DoorWindowTest, TheNamesCircleStandsClearOfTheSizeTexts)
{
    struct Case {
        double width, height, leader, letterHeight;
    };
    // The sizes mix short and long texts, large letters of 0.3, a leader of 3.0 that leaves ample
    // room, and a door of 12 that is far wider than its wall.
    const Case sizes[] = {
        {0.6, 1.0, 0.7, 0.15},  {0.9, 2.1, 0.7, 0.15}, {1.0, 2.1, 0.7, 0.15},  {1.5, 2.4, 0.7, 0.15},
        {2.4, 1.2, 0.7, 0.3},   {1.2, 2.2, 3.0, 0.15}, {12.0, 2.1, 0.7, 0.15},
    };
    // Right, up, left and slanted down to the left, so the annotation is tried with the wall
    // running in different directions.
    const POINT2D ends[] = {{4, 0}, {0, 4}, {-4, 0}, {-2.5, -3}};
    for (const Case& c : sizes)
        for (const POINT2D& end : ends)
            for (bool side : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", leader " << c.leader
                                                << ", wall to " << end.x << "," << end.y << ", side " << side);
                ClearPlan();
                CWall& wall = AddWall({{0, 0}, end, 0.2, 0.1});
                CDoorWindow& door = AddDoor(wall, {CDoorWindow::REFERENCE_AXIS, CDoorWindow::FROM_MIDDLE, 0.0,
                                                   std::min(c.width, 4.0), c.height},
                                            OpeningType(4));
                // AddDoor received at most 4 as the width; the door gets its real width here,
                // before the regeneration.
                door.SetWidth(c.width);
                door.SetLeader(0.6, c.leader, 0.3);
                door.SetTextLayout(0.1, c.letterHeight, 0.05);
                door.SetAnnotationSide(side);
                window->Regenerate();
                // Clearing after the regeneration leaves only the calls of the door's own Draw in
                // the record.
                device.Clear();
                door.Draw();
                const auto circles = device.CallsOf("DrawSolidCircle");
                const auto texts = device.CallsOf("DrawText");
                ASSERT_EQ(circles.size(), 1u);
                ASSERT_EQ(texts.size(), 3u) << "the name and the two sizes";
                // Text 0 is the name, which belongs in the circle, so the comparison begins with
                // the two size texts.
                for (size_t k = 1; k < 3; ++k)
                    EXPECT_FALSE(CircleMeetsTextBox(circles[0], texts[k], door.GetAnnotationFont(), 0.05))
                        << texts[k].text;
                // A leader long enough for the texts keeps the circle where it ends.
                const POINT2D M{(door.X(0) + door.X(1)) / 2.0, (door.Y(0) + door.Y(1)) / 2.0};
                // The leader is measured from the door's middle to the far side of the circle, so
                // the radius of 0.15, half the 0.3 given to SetLeader, is added to the centre's
                // distance. A leader of 3.0 thus puts the centre at 2.85.
                const double reach = std::hypot(circles[0].args[0] - M.x, circles[0].args[1] - M.y) + 0.15;
                if (c.leader >= 3.0) {
                    EXPECT_NEAR(reach, c.leader, 1e-9);
                } else {
                    // A short leader may be lengthened to clear the texts, but it must not become
                    // shorter than was asked for.
                    EXPECT_GE(reach, c.leader - 1e-9);
                }
            }
}

TEST_F(DoorWindowTest, TheOpeningIsCutOutOfTheWallOutlineWithJambsThatNoJoinRemoves)
{
    CWall& wall = AddWall({{0, 0}, {4, 0}, 0.2, 0.1});
    // This wall meets the first at its end, so the outline also goes through the joining of walls,
    // which must leave the jambs alone.
    AddWall({{4, 0}, {4, 3}, 0.2, 0.1});
    AddDoor(wall, {CDoorWindow::REFERENCE_AXIS, CDoorWindow::FROM_START, 1.0, 1.0},
            OpeningType(4));
    window->Regenerate();
    // No visible outline segment of the faces passes through the opening.
    for (const OUTLINE_SEGMENT& piece : wall.GetOutline()) {
        // Edges 1 and 3 are the two long faces. Each piece has to end before the opening or begin
        // after it, and 1e-4 allows for the nudge.
        if (piece.edge != 1 && piece.edge != 3)
            continue;
        const double lo = std::min(piece.segment.start.x, piece.segment.end.x);
        const double hi = std::max(piece.segment.start.x, piece.segment.end.x);
        EXPECT_TRUE(hi <= 1.0 + 1e-4 || lo >= 2.0 - 1e-4) << lo << " " << hi;
    }
    const std::vector<SEGMENT2D> jambs = Edges(wall.GetOutline(), -1);
    ASSERT_EQ(jambs.size(), 2u);
    // The opening from 1 to 2 is cut with its distance nudged by 1e-5, so the jambs stand at
    // 1.00001 and 2.00001, the one nearer the start first.
    const double xs[] = {1.00001, 2.00001};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(jambs[i].start.x, xs[i], 1e-9);
        EXPECT_NEAR(jambs[i].end.x, xs[i], 1e-9);
        EXPECT_NEAR(std::fabs(jambs[i].start.y - jambs[i].end.y), 0.2, 1e-9);
    }
    // A full regeneration again gives the same outline: the cut is made once per update.
    const size_t count = wall.GetOutline().size();
    window->Regenerate();
    EXPECT_EQ(wall.GetOutline().size(), count);
}

TEST_F(DoorWindowTest, PlasterReturnsTurnThePlasterIntoTheOpening)
{
    // Four first pieces are expected, one at each of the two jambs on each of the two faces. They
    // need both a type that asks for returns and plaster on the wall.
    struct Case {
        const char* name;
        bool returns;
        double plaster;
        size_t firstPieces;
    } cases[] = {
        {"type with returns, plastered wall", true, 0.02, 4},
        {"type without returns", false, 0.02, 0},
        {"unplastered wall", true, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPlan();
        CWall& wall = AddWall({{0, 0}, {4, 0}, 0.2, 0.1, c.plaster});
        auto type = ShippedType("KAPI/TEKKANAT.DIO");
        type->SetPlasterReturns(c.returns);
        AddDoor(wall, {CDoorWindow::REFERENCE_AXIS, CDoorWindow::FROM_START, 1.0, 1.0},
                std::move(type));
        window->Regenerate();
        const std::vector<SEGMENT2D> pieces = Edges(wall.GetPlasterSegments(), -1);
        size_t first = 0;
        for (const SEGMENT2D& s : pieces) {
            const bool along = std::fabs(s.start.y - s.end.y) < 1e-9;
            // A first piece is as long as the plaster is thick, 0.02, and lies on the plaster line
            // at 0.1 + 0.02 = 0.12 from the axis.
            if (along && std::fabs(std::fabs(s.end.x - s.start.x) - c.plaster) < 1e-9 &&
                std::fabs(std::fabs(s.start.y) - (0.1 + c.plaster)) < 1e-9)
                ++first;
            // A second piece starts on the plaster line and may not end further out than it began.
            if (!along) {
                // Second pieces run across the wall from the plaster line to the frame.
                EXPECT_NEAR(s.start.x, s.end.x, 1e-9);
                EXPECT_NEAR(std::fabs(s.start.y), 0.1 + c.plaster, 1e-9);
                EXPECT_LE(std::fabs(s.end.y), 0.1 + c.plaster + 1e-9);
            }
        }
        EXPECT_EQ(first, c.firstPieces);
        // No plaster line stays inside the opening on either face.
        for (const OUTLINE_SEGMENT& piece : wall.GetPlasterSegments()) {
            if (piece.edge == -1)
                continue;
            const double lo = std::min(piece.segment.start.x, piece.segment.end.x);
            const double hi = std::max(piece.segment.start.x, piece.segment.end.x);
            // A piece may overlap the opening's range only when it lies no further from the axis
            // than the wall's face, at 0.1.
            EXPECT_TRUE(hi <= 1.0 + 1e-4 || lo >= 2.0 - 1e-4 || std::fabs(piece.segment.start.y) < 0.1 + 1e-9);
        }
    }
}

TEST_F(DoorWindowTest, WallFacesAreCutByTheirDoorsWithRevealsVisibleUpToFifteenPoints)
{
    // The point count of the opening decides whether the reveal edges show: a curve drawn with
    // many points would otherwise fill with lines. The cases 15 and 16 stand on either side of the
    // limit.
    struct Case {
        int points;
        bool edgesVisible;
    } cases[] = {{4, true}, {15, true}, {16, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        ClearPlan();
        CWall& wall = AddWall({{0, 0}, {4, 0}, 0.2, 0.1});
        AddDoor(wall, {CDoorWindow::REFERENCE_AXIS, CDoorWindow::FROM_START, 1.0, 1.0},
                OpeningType(c.points));
        window->Regenerate();
        CFaceModel model;
        wall.AddSectionFaces(&model);
        ASSERT_EQ(model.GroupCount(), 1);
        const FACE_GROUP& group = *model.Groups()[0];
        // Two long faces with a hole each, the reveals, two ends, top and bottom.
        ASSERT_EQ(group.FaceCount(), 2 + c.points + 4);
        EXPECT_EQ(group.faces[0]->holes.size(), 1u);
        EXPECT_EQ(group.faces[1]->holes.size(), 1u);
        EXPECT_EQ(group.faces[0]->holes[0]->PointCount(), c.points);
        for (int i = 0; i < c.points; ++i) {
            const FACE_POLYGON& reveal = *group.faces[size_t(2 + i)];
            ASSERT_EQ(reveal.VertexCount(), 4);
            for (uint8_t visible : reveal.edgeVisible)
                EXPECT_EQ(visible != 0, c.edgesVisible);
            // The reveal spans the wall's thickness.
            EXPECT_NEAR(std::fabs(reveal.vertices[0].y - reveal.vertices[3].y), 0.2, 1e-9);
        }

        CRenderer scene(CRenderer::KIND_OPENGL, "t");
        wall.AddRenderMesh(&scene);
        const RENDER_GROUP& rg = *scene.Stories()[0]->groups[0];
        EXPECT_EQ(rg.polygons[0]->holes.size(), 1u);
        EXPECT_EQ(rg.polygons[1]->holes.size(), 1u);
        // The render mesh carries the same holes in its first two polygons and, for this flat
        // wall, has the same total as the section faces.
        EXPECT_EQ(rg.PolygonCount(), 2 + 2 + c.points + 2);
    }
}

// Doors and windows have no switch of their own: hiding the section line on the plan (the byte
// beside the kind switches) must not take them out of the cut.
TEST_F(DoorWindowTest, DoorsAreCutWhateverTheDrawSectionLineSwitchSays)
{
    CWall& wall = AddWall({{0, 0}, {4, 0}, 0.2, 0.1});
    CDoorWindow& door =
        AddDoor(wall, {CDoorWindow::REFERENCE_AXIS, CDoorWindow::FROM_START, 1.0, 1.0}, OpeningType(4));
    window->Regenerate();
    for (uint8_t drawLine : {uint8_t(1), uint8_t(0)}) {
        SCOPED_TRACE(drawLine ? "section line drawn" : "section line hidden");
        SECTION_LINE line;
        // The line crosses the wall at x = 1.5, the middle of the opening from 1 to 2.
        line.points = {{1.5, -5}, {1.5, 5}};
        line.settings[SectionSwitch::Walls] = 1;
        line.settings[SectionField::DrawSectionLine] = drawLine;
        CFaceModel model(&line);
        wall.AddSectionFaces(&model);
        ASSERT_EQ(model.GroupCount(), 1);
        EXPECT_EQ(model.Groups()[0]->faces[0]->holes.size(), 1u);
        EXPECT_EQ(model.Groups()[0]->faces[1]->holes.size(), 1u);
        door.AddSectionFaces(&model);
        // The wall has given one group already, so a count above one means that the door added its
        // own.
        EXPECT_GT(model.GroupCount(), 1);
    }
}

TEST_F(DoorWindowTest, DoorsWhollyBeyondTheEndTheyAreMeasuredFromOpenNothing)
{
    // With width 1, a distance of -1 from the start covers -1 to 0 and only touches the wall;
    // -0.999 leaves 0.001 on it and still cuts. From the middle, -1 puts the centre at 1 and the
    // whole opening on the wall.
    struct Case {
        int32_t from;
        double distance;
        size_t holes;
    } cases[] = {
        {CDoorWindow::FROM_START, -1.0, 0},   {CDoorWindow::FROM_START, -0.999, 1},
        {CDoorWindow::FROM_END, -1.0, 0},     {CDoorWindow::FROM_MIDDLE, -1.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        ClearPlan();
        CWall& wall = AddWall({{0, 0}, {4, 0}, 0.2, 0.1});
        AddDoor(wall, {CDoorWindow::REFERENCE_AXIS, c.from, c.distance, 1.0}, OpeningType(4));
        window->Regenerate();
        CFaceModel model;
        wall.AddSectionFaces(&model);
        EXPECT_EQ(model.Groups()[0]->faces[0]->holes.size(), c.holes);
    }
}

TEST_F(DoorWindowTest, WallSolidsStandAtTheirLevelsInEveryConsumer)
{
    // The same wall gives different counts by consumer: flat, it has 6 polygons for OpenGL but 8
    // for the line drawing, and 6 section faces. Without thickness, one open polygon is enough for
    // the renderer, while the section model still gets 6 faces.
    struct Case {
        const char* name;
        double levels[4];
        double thickness;
        int32_t kind;
        int renderPolygons;
        int sectionFaces;
    } cases[] = {
        {"flat, OpenGL", {0, 0, 0, 0}, 0.2, CRenderer::KIND_OPENGL, 6, 6},
        {"flat, line drawing", {0, 0, 0, 0}, 0.2, CRenderer::KIND_PERSPECTIVE, 8, 6},
        {"sloped top", {0, 0.5, 0, 0}, 0.2, CRenderer::KIND_OPENGL, 8, 8},
        {"zero thickness", {0, 0, 0, 0}, 0.0, CRenderer::KIND_OPENGL, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPlan();
        CWall& wall = AddWall({{0, 0}, {4, 0}, c.thickness, c.thickness / 2});
        for (int i = 0; i < 4; ++i)
            wall.SetLevelOffset(i, c.levels[i]);
        window->Regenerate();
        CRenderer scene(c.kind, "t");
        // The lift has to be set before the mesh is added, as it goes into the vertices at that
        // moment.
        scene.SetLift(3.0);
        wall.AddRenderMesh(&scene);
        const RENDER_GROUP& rg = *scene.Stories()[0]->groups[0];
        EXPECT_EQ(rg.PolygonCount(), c.renderPolygons);
        EXPECT_EQ(rg.closed, c.thickness > 0 ? 1 : 0);
        double low = 1e300, high = -1e300;
        for (const auto& polygon : rg.polygons)
            for (const POINT3D& p : polygon->vertices) {
                low = std::min(low, p.z);
                high = std::max(high, p.z);
            }
        // The render mesh stands 0.0004 above the lift, while the section faces further down begin
        // at exactly 3.0.
        EXPECT_NEAR(low, 3.0004, 1e-12);
        // Offset 1 is the only one the cases raise, so it alone decides the highest point.
        EXPECT_NEAR(high, 3.0004 + wall.GetHeight() + c.levels[1], 1e-12);

        CFaceModel model;
        model.SetLift(3.0);
        wall.AddSectionFaces(&model);
        const FACE_GROUP& group = *model.Groups()[0];
        EXPECT_EQ(group.FaceCount(), c.sectionFaces);
        EXPECT_EQ(group.hatchKind, FACE_STYLE_WALL);
        double lowest = 1e300;
        for (const auto& face : group.faces)
            lowest = std::min(lowest, MinZ(face->vertices));
        EXPECT_NEAR(lowest, 3.0, 1e-12);
    }
    // A slab edge gives nothing.
    ClearPlan();
    // The slab edge is the same class with another object kind, and neither consumer may get even
    // an empty group from it.
    CWall& edge = AddWall({{0, 0}, {4, 0}}, OBJ_ARCH_SLAB_EDGE);
    window->Regenerate();
    CRenderer scene(CRenderer::KIND_OPENGL, "t");
    edge.AddRenderMesh(&scene);
    EXPECT_TRUE(scene.Stories().empty());
    CFaceModel model;
    edge.AddSectionFaces(&model);
    EXPECT_EQ(model.GroupCount(), 0);
}

TEST_F(DoorWindowTest, DoorsGiveTheirFacesAtTheWallsHeightAndLeaveTheLevelAsTheyFoundIt)
{
    CWall& wall = AddWall({{0, 0}, {4, 0}, 0.2, 0.1});
    // The wall's elevation and the door's own add up with the lift: 3.0 + 0.3 + 0.1 = 3.4 is the
    // lowest height allowed.
    wall.SetElevation(0.3);
    CDoorWindow& door = AddDoor(wall, {CDoorWindow::REFERENCE_AXIS, CDoorWindow::FROM_START, 1.0, 1.0},
                                ShippedType("KAPI/TEKKANAT.DIO"));
    door.SetElevation(0.1);
    window->Regenerate();

    CRenderer scene(CRenderer::KIND_OPENGL, "t");
    scene.SetLift(3.0);
    door.AddRenderMesh(&scene);
    // The lift belongs to the scene. If the door left it changed, objects added afterwards would
    // stand too high.
    EXPECT_EQ(scene.GetLift(), 3.0);
    ASSERT_FALSE(scene.Stories().empty());
    double low = 1e300;
    for (const auto& group : scene.Stories()[0]->groups)
        for (const auto& polygon : group->polygons)
            low = std::min(low, MinZ(polygon->vertices));
    EXPECT_GE(low, 3.0 + 0.3 + 0.1 - 1e-9);

    // The type chooses between its full 3D faces and the simplified section; both must respect the
    // same base level and restore the lift.
    for (const bool in3D : {true, false}) {
        door.GetDoorType()->SetSectionIn3D(in3D);
        CFaceModel model;
        model.SetLift(3.0);
        door.AddSectionFaces(&model);
        EXPECT_EQ(model.GetLift(), 3.0);
        double lowest = 1e300;
        for (const auto& group : model.Groups())
            for (const auto& face : group->faces)
                lowest = std::min(lowest, MinZ(face->vertices));
        EXPECT_GE(lowest, 3.0 + 0.3 + 0.1 - 1e-9) << in3D;
    }
    // Without a wall the door gives nothing.
    door.RemoveParent(wall);
    wall.RemoveChild(door);
    CRenderer empty(CRenderer::KIND_OPENGL, "t");
    door.AddRenderMesh(&empty);
    EXPECT_TRUE(empty.Stories().empty());
}

TEST_F(DoorWindowTest, DefaultsGiveNewDoorsTheirValuesAndTheirType)
{
    // The record is a live view of the settings: what is set through it reaches new doors, and
    // what StoreDefaults writes can be read from it below.
    CRawRecord r = TheSettings().Record(DIO_DEFAULTS);
    // Backslashes become slashes, and everything up to a DIO folder is dropped whatever its case,
    // leaving a path such as KAPI/TEKKANAT.DIO. A path that gives no type is kept as text.
    struct Case {
        const char* path;
        bool typed;
        const char* stored;
    } cases[] = {
        {"KAPI\\TEKKANAT.DIO", true, "KAPI/TEKKANAT.DIO"},
        {"/old/program/DIO/PENCERE/SABIT.DIO", true, "PENCERE/SABIT.DIO"},
        {"C:\\ZEL\\Dio\\KAPI\\TEKKANAT.DIO", true, "KAPI/TEKKANAT.DIO"},
        {"", false, ""},
        {"KAPI/YOK.DIO", false, "KAPI/YOK.DIO"},
        {"../KAPI/TEKKANAT.DIO", false, "../KAPI/TEKKANAT.DIO"},
    };
    const std::string previousFolder = GetProgramFolder();
    // Type paths are resolved below the program folder, which is global, so the previous one is
    // put back at the end.
    SetProgramFolder(SourceDir() + "/data");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        r.SetText(DioField::TypePath, DioField::TypePathSize, c.path);
        r.SetDouble(DioField::Width, 0.9);
        r.SetByte(DioField::AnnotationSide, 1);
        r.SetDouble(DioField::TextOffset, 0.07);
        // A new door takes its name from the counter and advances it: 7 gives P7 and leaves 8.
        window->SetNamingCounter(COUNTER_WINDOW, 7);
        CDoorWindow door(window);
        EXPECT_EQ(door.GetName(), "P7");
        EXPECT_EQ(window->GetNamingCounter(COUNTER_WINDOW), 8);
        EXPECT_EQ(door.GetDoorType() != nullptr, c.typed);
        EXPECT_EQ(door.GetTypePath(), c.stored);
        EXPECT_EQ(door.GetWidth(), 0.9);
        EXPECT_TRUE(door.GetAnnotationSide());
        EXPECT_EQ(door.GetTextOffset(), 0.07);
        EXPECT_EQ(door.GetThickness(), 0.2);
        EXPECT_EQ(door.GetElevation(), 0.5);
    }
    // Stored back, every field but the mirrors and the type.
    CDoorWindow door(window);
    door.SetHeight(2.15);
    door.SetMirrorAlong(true);
    door.SetTypePath("PENCERE/SABIT.DIO");
    door.StoreDefaults();
    EXPECT_EQ(r.GetDouble(DioField::Height), 2.15);
    EXPECT_EQ(r.GetText(DioField::TypePath, DioField::TypePathSize), "PENCERE/SABIT.DIO");
    SetProgramFolder(previousFolder);
}

TEST_F(DoorWindowTest, ClonesCopyTheSourcesTypeNotTheDefaults)
{
    CWall& wall = AddWall({{0, 0}, {4, 0}, 0.2, 0.1});
    auto type = OpeningType(4);
    // The description marks this type as the door's own, so a type loaded from a file in its place
    // would be noticed.
    type->SetDescription("kendi tipi");
    CDoorWindow& door = AddDoor(wall, {CDoorWindow::REFERENCE_AXIS, CDoorWindow::FROM_MIDDLE, 0.3, 1.1},
                                std::move(type));
    door.SetMirrorAcross(true);
    door.SetTypePath("KAPI/TEKKANAT.DIO");
    // The defaults name a damaged type file: a copy must not read it (it used to, and showed
    // the unreadable-format box).
    CTempDir dir;
    const std::string previousFolder = GetProgramFolder();
    SetProgramFolder(dir.Path());
    std::filesystem::create_directories(dir.Path() + "/DIO/KAPI");
    std::ofstream(dir.Path() + "/DIO/KAPI/BOZUK.DIO", std::ios::binary) << "not a type";
    TheSettings().Record(DIO_DEFAULTS).SetText(DioField::TypePath, DioField::TypePathSize,
                                               "KAPI/BOZUK.DIO");
    const size_t boxes = DefaultTestDriver().Boxes().size();
    // The constructor reads the default type, so a copy made through it would meet the damaged
    // file. The folder is restored straight afterwards, before an assert can leave the test.
    const std::unique_ptr<CDrawObject> copy = door.Clone();
    SetProgramFolder(previousFolder);
    EXPECT_EQ(DefaultTestDriver().Boxes().size(), boxes);
    const auto& clone = static_cast<const CDoorWindow&>(*copy);
    ASSERT_NE(clone.GetDoorType(), nullptr);
    // The copy must hold a type of its own; with a shared one, editing either door would change
    // both.
    EXPECT_NE(clone.GetDoorType(), door.GetDoorType());
    EXPECT_EQ(clone.GetDoorType()->GetDescription(), "kendi tipi");
    // The id is copied as well, so a clone stands for the same object and not for a new one.
    EXPECT_EQ(clone.GetId(), door.GetId());
    EXPECT_EQ(clone.GetDistance(), 0.3);
    EXPECT_EQ(clone.GetMeasuredFrom(), CDoorWindow::FROM_MIDDLE);
    EXPECT_TRUE(clone.GetMirrorAcross());
    EXPECT_EQ(clone.GetTypePath(), "KAPI/TEKKANAT.DIO");
}

// The simplified section draws the type's frame lines: those marked for the cut on the cut
// face, placed along the crossing; those marked for the opening on the first opening face on
// the side nearer the section line (the first side on a tie). A line with neither mark is
// drawn on no face.
TEST_F(DoorWindowTest, SimplifiedSectionDrawsFrameLinesOnTheCutAndTheNearOpeningFace)
{
    CWall& wall = AddWall({{0, 0}, {4, 0}, 0.2, 0.1});
    // The element lines are in the door's frame, at the heights 1.0, 0.5 and 1.5, so the height of
    // a drawn line tells which element it came from.
    auto type = OpeningType(4);
    AddTestElement<CDioLineElement>(*type, 2, {{0, -0.1, 1.0}, {0, 0.1, 1.0}})
        .SetFlag(CDioElement::FLAG_SECTION_CUT, true);
    AddTestElement<CDioLineElement>(*type, 3, {{0, 0, 0.5}, {1, 0, 0.5}})
        .SetFlag(CDioElement::FLAG_SECTION_OPENING, true);
    AddTestElement<CDioLineElement>(*type, 4, {{0, 0, 1.5}, {1, 0, 1.5}});
    CDoorWindow& door =
        AddDoor(wall, {CDoorWindow::REFERENCE_AXIS, CDoorWindow::FROM_START, 1.0, 1.0}, std::move(type));
    // Switching off the 3D section selects the simplified faces tested here.
    door.GetDoorType()->SetSectionIn3D(false);
    door.SetElevation(0.5);
    window->Regenerate();

    // The lines at y = -1 and y = 1 never cross the wall, so they give no cut face and only choose
    // the near side. The line through x = 1.5 is equally far from both sides, so the first one, at
    // -0.1, takes the opening line.
    struct Case {
        const char* what;
        POINT2D a, b;       // the section line
        bool cut;           // a cut face with its line
        double openingY;    // the wall face whose opening carries the opening line
    } cases[] = {
        {"across the door", {1.5, -5}, {1.5, 5}, true, -0.1},
        {"in front, looking across", {-1, -1}, {5, -1}, false, -0.1},
        {"behind, looking back", {5, 1}, {-1, 1}, false, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SECTION_LINE line;
        line.points = {c.a, c.b};
        CFaceModel model(&line);
        model.SetLift(3.0);
        door.AddSectionFaces(&model);
        int cutFaces = 0, openingFacesWithLines = 0;
        for (const auto& group : model.Groups())
            for (const auto& face : group->faces) {
                if (face->makesSection == 1) {
                    ++cutFaces;
                    // Just one line: the opening line and the unmarked one must not appear on the
                    // cut.
                    ASSERT_EQ(face->lines.size(), 1u);
                    const SEGMENT3D& s = face->lines[0];
                    EXPECT_NEAR(s.start.x, 1.5, 1e-9);
                    EXPECT_NEAR(s.end.x, 1.5, 1e-9);
                    EXPECT_NEAR(std::fabs(s.end.y - s.start.y), 0.2, 1e-9);
                    // The height is the lift, the door's elevation and the element's own: 3.0 +
                    // 0.5 + 1.0 = 4.5. Its x was 0 in the type and is now that of the crossing,
                    // 1.5.
                    EXPECT_NEAR(s.start.z, 3.0 + door.GetElevation() + 1.0, 1e-9);
                    EXPECT_NEAR(s.end.z, 3.0 + door.GetElevation() + 1.0, 1e-9);
                    continue;
                }
                if (face->lines.empty())
                    continue;
                ++openingFacesWithLines;
                ASSERT_EQ(face->lines.size(), 1u);
                const SEGMENT3D& s = face->lines[0];
                EXPECT_NEAR(face->vertices[0].y, c.openingY, 1e-9);
                for (const POINT3D& p : {s.start, s.end}) {
                    // The element lies at y = 0 in the type and is moved onto the wall face that
                    // carries it, keeping its full length of 1.
                    EXPECT_NEAR(p.y, c.openingY, 1e-9);
                    EXPECT_NEAR(p.z, 3.0 + door.GetElevation() + 0.5, 1e-9);
                }
                EXPECT_NEAR(std::fabs(s.end.x - s.start.x), 1.0, 1e-9);
            }
        EXPECT_EQ(cutFaces, c.cut ? 1 : 0);
        // Even when the door is cut, only one of the two opening faces gets lines.
        EXPECT_EQ(openingFacesWithLines, 1);
    }
}

// Openings an older file left past their wall's end, or wider than the wall: the hatch leaves
// out the part of the opening on the wall and nothing beyond it, and every hole the wall's
// section faces and render mesh get lies inside the wall's body.
TEST_F(DoorWindowTest, StoredOpeningsPastTheirWallAreCutOnlyInsideTheWall)
{
    // Measured from the end, 3.5 with width 1 covers 4 - 3.5 - 1 = -0.5 to 0.5, of which 0 to 0.5
    // is on the wall. Width 6 about the middle covers -1 to 5 and opens all of it.
    struct Case {
        const char* name;
        int32_t from;
        double distance, width;
        double openFrom, openTo;   // the part of the opening on the wall (none: equal)
    } cases[] = {
        {"past the end", CDoorWindow::FROM_START, 3.5, 1.0, 3.5, 4.0},
        {"wholly past the end", CDoorWindow::FROM_START, 5.0, 1.0, 4.0, 4.0},
        {"before the start", CDoorWindow::FROM_END, 3.5, 1.0, 0.0, 0.5},
        {"wider than the wall", CDoorWindow::FROM_MIDDLE, 0.0, 6.0, 0.0, 4.0},
    };
    const double tolerance = 1e-7;
    auto insideBody = [&](double x, double y) {
        return x >= -tolerance && x <= 4.0 + tolerance && y >= -0.1 - tolerance && y <= 0.1 + tolerance;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPlan();
        // A hatch value other than kNoHatch is needed, or there would be no polygons to measure.
        CWall& wall = AddWall({{0, 0}, {4, 0}, 0.2, 0.1, 0.0, CWall::kNoHatch + 1});
        AddDoor(wall, {CDoorWindow::REFERENCE_AXIS, c.from, c.distance, c.width}, OpeningType(4));
        window->Regenerate();

        CFaceModel model;
        wall.AddSectionFaces(&model);
        ASSERT_EQ(model.GroupCount(), 1);
        const FACE_GROUP& group = *model.Groups()[0];
        size_t holes = 0;
        for (int f = 0; f < 2; ++f)
            for (const auto& hole : group.faces[size_t(f)]->holes) {
                ++holes;
                for (const POINT3D& p : hole->points)
                    EXPECT_TRUE(insideBody(p.x, p.y)) << p.x << " " << p.y;
            }
        // One hole in each long face, or none at all when no part of the opening is on the wall.
        EXPECT_EQ(holes, c.openTo > c.openFrom ? 2u : 0u);

        CRenderer scene(CRenderer::KIND_OPENGL, "t");
        wall.AddRenderMesh(&scene);
        const RENDER_GROUP& rg = *scene.Stories()[0]->groups[0];
        for (int f = 0; f < 2; ++f)
            for (const auto& hole : rg.polygons[size_t(f)]->holes)
                for (const POINT3D& p : hole->points)
                    EXPECT_TRUE(insideBody(p.x, p.y)) << p.x << " " << p.y;

        // The hatch covers the wall but the opening.
        double hatched = 0.0;
        for (const WALL_FILL_POLYGON& polygon : wall.GetHatchPolygons()) {
            double lo = 1e300, hi = -1e300;
            for (const POINT2D& p : polygon.points) {
                EXPECT_TRUE(insideBody(p.x, p.y)) << p.x << " " << p.y;
                lo = std::min(lo, p.x);
                hi = std::max(hi, p.x);
            }
            // A polygon may reach into the opening by up to 0.001, which allows for the nudge at
            // its sides.
            EXPECT_FALSE(lo < c.openTo - 1e-3 && hi > c.openFrom + 1e-3) << lo << " " << hi;
            // The polygons lie side by side along x, so their extents add up to the hatched
            // length: 3.5 for the door past the end and about 0 for the one wider than the wall.
            hatched += hi - lo;
        }
        EXPECT_NEAR(hatched, 4.0 - (c.openTo - c.openFrom), 1e-3);
    }
}
