// The commands that place lines, arcs, circles, curves and freehand lines, driven through a
// drawing window with scripted clicks, moves and keys: the objects they make, the joints they
// share, their undo steps, what Esc leaves behind, the input they refuse, and the rubber band,
// which must be off the screen whenever no point is pending.

#include "drafting/ArcCommand.h"
#include "drafting/CircleCommand.h"
#include "drafting/CurveCommand.h"
#include "drafting/FreehandCommand.h"
#include "drafting/LineCommand.h"

#include "drafting/Arc.h"
#include "drafting/Circle.h"
#include "drafting/Curve.h"
#include "drafting/FreehandLine.h"
#include "drafting/Line.h"
#include "geometry/PlanRoutines.h"
#include "model/CommandFactory.h"
#include "model/Node.h"
#include "model/TypeCodes.h"
#include "model/CommandTestSupport.h"
#include "platform/StringTable.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

namespace {

// A recording device that keeps what inverted drawing left on the screen: a figure drawn
// twice in mode 6 is gone again.
class CInvertingDevice : public CRecordingOutputDevice {
public:
    using CRecordingOutputDevice::CRecordingOutputDevice;
    // The mode handed back comes from this class's own m_mode; the base call serves to record the
    // change. Toggle reads the same field, so a figure counts as inverted or not by the mode set
    // last.
    int SetROP2(int mode) override
    {
        CRecordingOutputDevice::SetROP2(mode);
        const int previous = m_mode;
        m_mode = mode;
        return previous;
    }
    // The key holds the ends in the order given: a band drawn from 0 0 to 2 2 and taken off from 2
    // 2 to 0 0 would leave two figures in the set, not none.
    void DrawSolidLine(double x1, double y1, double x2, double y2) override
    {
        CRecordingOutputDevice::DrawSolidLine(x1, y1, x2, y2);
        Toggle("line", {x1, y1, x2, y2});
    }
    void DrawSolidCircle(double cx, double cy, double radius) override
    {
        CRecordingOutputDevice::DrawSolidCircle(cx, cy, radius);
        Toggle("circle", {cx, cy, radius});
    }
    // Radius and both angles are part of the key, so a band arc leaves the set when it is drawn
    // again with the values it was drawn with, up to Toggle's rounding.
    void DrawSolidArc(double cx, double cy, double radius, double start, double end) override
    {
        CRecordingOutputDevice::DrawSolidArc(cx, cy, radius, start, end);
        Toggle("arc", {cx, cy, radius, start, end});
    }
    // Figures that inverted drawing left on the screen.
    const std::set<std::string>& Inverted() const { return m_inverted; }
    int Mode() const { return m_mode; }

private:
    // In mode 6 the first drawing inserts the key and the second erases it, so an odd number of
    // drawings leaves the figure showing; in other modes the set stays as it is. Rounding to six
    // decimals makes 1.9999999996 and 2 the same figure, and whole values print bare, which lets
    // the tests write keys such as "circle 1 1 5".
    void Toggle(const char* kind, std::initializer_list<double> values)
    {
        if (m_mode != 6)
            return;
        std::ostringstream key;
        key << kind;
        for (double v : values)
            key << ' ' << std::round(v * 1e6) / 1e6;
        if (!m_inverted.erase(key.str()))
            m_inverted.insert(key.str());
    }
    int m_mode = 13;
    // The recorder's Clear() does not reach this set: a band that is still showing stays here
    // until it is drawn a second time.
    std::set<std::string> m_inverted;
};

struct SEGMENT {
    double x0, y0, x1, y1;
};

// Direction counts: vertex 0 must be the start and vertex 1 the end, so a line from 4 0 to 0 0
// does not match the segment 0 0 4 0. The rectangle cases rely on this to check which way each
// side runs.
bool SameSegment(const CDrawObject& line, const SEGMENT& s)
{
    auto near = [](double a, double b) { return std::fabs(a - b) < 1e-9; };
    return near(line.X(0), s.x0) && near(line.Y(0), s.y0) && near(line.X(1), s.x1) &&
           near(line.Y(1), s.y1);
}

// Expected prompts and messages are looked up by id in the string table, so the tests do not
// depend on their wording.
std::string Text(int id)
{
    return ResText(id);
}

}  // namespace

class DraftingCommands : public CommandTest {
protected:
    // The device needs the window, which the base class has already made when this member is
    // initialised. From here on what the window draws is recorded in inverting.
    DraftingCommands() : inverting(window.get()) { window->SetOutputDevice(&inverting); }

    // The command of the id, started on the window.
    CCommand* Run(int32_t id)
    {
        // A missing command is reported with EXPECT, because the ASSERT macros return without a
        // value and cannot be used in a function that returns a pointer.
        std::unique_ptr<CCommand> command(CreateCommand(id, window.get()));
        EXPECT_NE(command, nullptr) << id;
        // The plain pointer is taken before the move, since the window owns the command
        // afterwards.
        CCommand* started = command.get();
        window->StartCommand(std::move(command));
        return started;
    }
    // Compares addresses and does not look into the command, so it can be asked about a command
    // that has already ended.
    bool Running(const CCommand* command) const { return window->GetCommand() == command; }
    // Keeps the order of the window's object list; tests that compare the result index by index
    // depend on it. The pointers are borrowed from the window.
    std::vector<CDrawObject*> Objects(int32_t type) const
    {
        std::vector<CDrawObject*> result;
        for (CDrawObject* object : window->GetObjects())
            if (object->GetType() == type)
                result.push_back(object);
        return result;
    }
    // Counts the nodes themselves, whether or not an object is attached, so a joint left over from
    // a dropped point shows up here.
    int Joints() const { return int(window->GetNodes().GetCount()); }
    // The objects attached to the joint at the point; -1 when there is none.
    int ObjectsAtJoint(double x, double y) const
    {
        // A result of 0 differs from -1: the joint exists but nothing is attached to it. Attached
        // objects are spread over several lists in the node, so their sizes are summed.
        const CNode* node = window->FindNodeAt(x, y);
        if (!node)
            return -1;
        int count = 0;
        for (int i = 0; i < NODE_LIST_COUNT; ++i)
            count += int(node->GetList(i).size());
        return count;
    }
    // Back to an empty drawing without history.
    void Reset()
    {
        // The order matters: undoing takes the objects out, and that needs the history which
        // ClearUndo then drops together with the steps that could be redone. Joints are removed
        // last, when no undone object holds them any more.
        UndoSteps();
        window->ClearUndo();
        window->RemoveFreeNodes();
        inverting.Clear();
    }
    // Undo steps until nothing is left to undo.
    int UndoSteps()
    {
        int steps = 0;
        // GetUndoCurrent counts the steps in effect, while GetUndoTop also counts undone steps
        // that can still be redone. The limit of 100 ends the loop if an undo fails to lower the
        // count, and the caller's comparison then fails instead of the test hanging.
        while (window->GetUndoCurrent() > 0 && steps < 100) {
            window->Undo();
            ++steps;
        }
        return steps;
    }
    // Press and Release take world points like Click, but apart, so that a test can put moves
    // between them, as a freehand stroke needs.
    void Press(double x, double y) { window->OnLButtonDown(0, Px(x), Py(y)); }
    void Release(double x, double y) { window->OnLButtonUp(0, Px(x), Py(y)); }
    void Esc() { Key(27); }

    CInvertingDevice inverting;
};

// ---------------------------------------------------------------------------------------------
// Registration

TEST_F(DraftingCommands, EveryIdMakesItsCommandUnderItsName)
{
    // Several ids share a class: 12560, 12930 and 12940 all make a CLineCommand. The name and id
    // read back from the new command show that it knows which variant it is.
    const std::tuple<int32_t, const char*, const char*> cases[] = {
        {12560, "LINE SINGLE", "CLineCommand"},
        {12930, "LINE MULTI", "CLineCommand"},
        {12940, "LINE RECTANGLE", "CLineCommand"},
        {12950, "CIRCLE", "CCircleCommand"},
        {12960, "ARC NORM", "CArcCommand"},
        {12970, "ARC 3P", "CArcCommand"},
        {13990, "CURVE BEZIER", "CCurveCommand"},
        {14000, "CURVE NURBS", "CCurveCommand"},
        {14010, "CURVE CLOSED_BEZIER", "CCurveCommand"},
        {14020, "CURVE CLOSED_NURBS", "CCurveCommand"},
        {14330, "FREEHAND", "CFreehandCommand"},
    };
    for (const auto& [id, name, className] : cases) {
        SCOPED_TRACE(name);
        const COMMAND_REGISTRATION* registration = FindCommand(id);
        ASSERT_NE(registration, nullptr);
        EXPECT_STREQ(registration->name, name);
        EXPECT_STREQ(registration->className, className);
        // The command is made but never started; it is destroyed at the end of the pass without
        // having touched the drawing.
        std::unique_ptr<CCommand> command(CreateCommand(id, window.get()));
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetName(), name);
        EXPECT_EQ(command->GetCommandId(), id);
    }
}

TEST_F(DraftingCommands, SwitchesCursorsToolbarsAndLayerKinds)
{
    struct Case {
        int32_t id;
        int32_t cursor, toolbar, kind;
        bool snaps, tracking, guides, ortho, grid, localUndo;
    };
    // One row for each command class. Freehand differs from the rest by refusing snaps, guides,
    // ortho and grid, and the line command alone has a local undo.
    const Case cases[] = {
        {12560, 24040, 15120, OBJ_LINE, true, true, true, true, true, true},
        {12960, 24080, 15106, OBJ_ARC, true, true, true, true, true, false},
        {12950, 24060, 15122, OBJ_CIRCLE, true, true, true, true, true, false},
        {14000, 24530, 15107, OBJ_CURVE, true, true, true, true, true, false},
        {14330, 26421, 15127, OBJ_FREEHAND_LINE, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CCommand* command = Run(c.id);
        EXPECT_EQ(command->GetCursorId(), c.cursor);
        EXPECT_EQ(command->GetContextToolbarId(), c.toolbar);
        EXPECT_EQ(command->GetObjectKind(), c.kind);
        EXPECT_EQ(command->ObjectSnapsAllowed(), c.snaps);
        EXPECT_EQ(command->CoordinateLocksApply(), c.guides);
        EXPECT_EQ(command->OrthoApplies(), c.ortho);
        EXPECT_EQ(command->GridLockApplies(), c.grid);
        EXPECT_EQ(command->HasLocalUndo(), c.localUndo);
        // Ends the command before the next one starts, so each row is read from a command started
        // on an idle window.
        Esc();
    }
}

// ---------------------------------------------------------------------------------------------
// Lines

TEST_F(DraftingCommands, LineSingleFollowsTheOverviewsExample)
{
    // A step undone before: the new line discards it.
    Run(12560);
    Click(10, 10);
    Click(12, 10);
    window->Undo();
    // Undo lowers the current position but keeps the record, so the top is still 1. That leftover
    // is the redo tail which the next line has to discard.
    ASSERT_EQ(window->GetUndoTop(), 1);

    auto* command = static_cast<CLineCommand*>(Run(12560));
    EXPECT_EQ(status.Last(), Text(22720));
    Click(0, 0);
    // The first click already makes the line object, with its id and its start joint. The command
    // holds it until the second click puts it into the drawing.
    const CLine* dragged = command->GetDraggedLine();
    ASSERT_NE(dragged, nullptr);
    EXPECT_GT(dragged->GetId(), 0);
    const CNode* start = window->FindNodeAt(0, 0);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(dragged->GetNodeId(0), start->GetId());
    EXPECT_TRUE(Objects(OBJ_LINE).empty()) << "not in the drawing while dragged";
    EXPECT_EQ(status.Last(), Text(20470));

    Move(2, 2);
    EXPECT_DOUBLE_EQ(dragged->X(1), 2.0);
    EXPECT_DOUBLE_EQ(dragged->Y(1), 2.0);
    EXPECT_EQ(inverting.Inverted(), std::set<std::string>{"line 0 0 2 2"});
    // The id is remembered now to show later that the placed line is this same object and not a
    // new one made at the second click.
    const int32_t id = dragged->GetId();

    inverting.Clear();
    Click(3, 4);
    EXPECT_TRUE(inverting.Inverted().empty()) << "the band is off the screen";
    const std::vector<CDrawObject*> lines = Objects(OBJ_LINE);
    ASSERT_EQ(lines.size(), 1u);
    CDrawObject& line = *lines[0];
    EXPECT_EQ(line.GetId(), id);
    EXPECT_TRUE(SameSegment(line, {0, 0, 3, 4}));
    // The angle is in degrees: atan2(4, 3) is about 53.1301.
    EXPECT_NEAR(line.GetPlanAngle(), 53.130102354, 1e-8);
    EXPECT_EQ(ObjectsAtJoint(0, 0), 1);
    EXPECT_EQ(ObjectsAtJoint(3, 4), 1);
    EXPECT_DOUBLE_EQ(line.GetBox().ymax, 4.0);
    EXPECT_EQ(inverting.CallsOf("DrawLine").size(), 1u) << "drawn through the window's device";
    // The count would be 2 if the undone line's record had been kept below or above the new one.
    EXPECT_EQ(window->GetUndoTop(), 1) << "the redo tail went, one record came";
    EXPECT_FALSE(Running(command));

    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_TRUE(Objects(OBJ_LINE).empty());
    window->Redo();
    EXPECT_EQ(Objects(OBJ_LINE).size(), 1u);
}

TEST_F(DraftingCommands, LineVariantsMakeJoinedLinesInOneStepPerLineOrRectangle)
{
    struct JOINT_USE {
        POINT2D at;
        int objects;
    };
    struct Case {
        const char* name;
        int32_t id;
        std::vector<POINT2D> clicks;
        std::vector<SEGMENT> lines;
        std::vector<JOINT_USE> joints;
        int undoSteps;
    };
    // The third click of a rectangle gives just the side and the width: with 1 2 the width is 2
    // and the 1 has no effect. The sides run counter-clockwise in each case. With the third point
    // left of the first side, that side comes first as drawn; with it on the right, the far side
    // comes first and the drawn one is third and reversed, as in 4 0 to 0 0 for a side drawn from
    // 0 0 to 4 0.
    const Case cases[] = {
        {"single", 12560, {{0, 0}, {3, 4}}, {{0, 0, 3, 4}}, {{{0, 0}, 1}, {{3, 4}, 1}}, 1},
        {"multi, Esc drops the dragged line", 12930, {{0, 0}, {4, 0}, {4, 3}},
         {{0, 0, 4, 0}, {4, 0, 4, 3}}, {{{0, 0}, 1}, {{4, 0}, 2}, {{4, 3}, 1}}, 2},
        {"multi closed on its first point", 12930, {{0, 0}, {4, 0}, {4, 3}, {0, 0}},
         {{0, 0, 4, 0}, {4, 0, 4, 3}, {4, 3, 0, 0}}, {{{0, 0}, 2}, {{4, 0}, 2}, {{4, 3}, 2}}, 3},
        {"rectangle on the cursor's left", 12940, {{0, 0}, {4, 0}, {1, 2}},
         {{0, 0, 4, 0}, {4, 0, 4, 2}, {4, 2, 0, 2}, {0, 2, 0, 0}},
         {{{0, 0}, 2}, {{4, 0}, 2}, {{4, 2}, 2}, {{0, 2}, 2}}, 1},
        {"rectangle on the cursor's right", 12940, {{0, 0}, {4, 0}, {1, -2}},
         {{0, -2, 4, -2}, {4, -2, 4, 0}, {4, 0, 0, 0}, {0, 0, 0, -2}},
         {{{0, 0}, 2}, {{4, 0}, 2}, {{4, -2}, 2}, {{0, -2}, 2}}, 1},
        {"rectangle from a first side drawn leftwards", 12940, {{4, 0}, {0, 0}, {1, 2}},
         {{4, 2, 0, 2}, {0, 2, 0, 0}, {0, 0, 4, 0}, {4, 0, 4, 2}},
         {{{0, 0}, 2}, {{4, 0}, 2}, {{4, 2}, 2}, {{0, 2}, 2}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one window, so lines, joints and history of the case before have to go
        // first.
        Reset();
        CCommand* command = Run(c.id);
        for (const POINT2D& p : c.clicks)
            Click(p.x, p.y);
        // Ends an open chain and drops its dragged line. Where the clicks have already completed
        // the object, this Esc must change nothing.
        Esc();
        EXPECT_FALSE(Running(command));
        EXPECT_TRUE(inverting.Inverted().empty());
        const std::vector<CDrawObject*> lines = Objects(OBJ_LINE);
        // ASSERT, because the loop below indexes c.lines by the number of lines found.
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(SameSegment(*lines[i], c.lines[i])) << i;
        // The total count catches stray joints that the list of expected points would not show,
        // such as one at the third click of a rectangle.
        EXPECT_EQ(Joints(), int(c.joints.size()));
        for (const JOINT_USE& joint : c.joints)
            EXPECT_EQ(ObjectsAtJoint(joint.at.x, joint.at.y), joint.objects)
                << joint.at.x << ", " << joint.at.y;
        EXPECT_EQ(UndoSteps(), c.undoSteps);
        EXPECT_TRUE(Objects(OBJ_LINE).empty());
        window->Redo();
        // A chain records each line as its own step, so one redo restores one of its two or three
        // lines. A rectangle is a single step and returns with four.
        EXPECT_EQ(Objects(OBJ_LINE).size(), c.id == 12930 ? 1u : c.lines.size())
            << "one redo brings back one step";
    }
}

TEST_F(DraftingCommands, ChainLocalUndoTakesBackTheLastLine)
{
    auto* command = static_cast<CLineCommand*>(Run(12930));
    Click(0, 0);
    Click(4, 0);
    Click(4, 3);
    // Puts a band on the screen from 4 3 to 8 3, which the local undo has to take off before it
    // shows one from the new start.
    Move(8, 3);
    ASSERT_EQ(Objects(OBJ_LINE).size(), 2u);
    // LocalUndo is called straight from the test and not through a window event, so the test opens
    // and closes the device drawing itself.
    window->BeginDeviceDraw();
    command->LocalUndo();
    window->EndDeviceDraw();
    ASSERT_EQ(Objects(OBJ_LINE).size(), 1u);
    EXPECT_TRUE(SameSegment(*Objects(OBJ_LINE)[0], {0, 0, 4, 0}));
    // Taking back the line from 4 0 to 4 3 moves the pending start from 4 3 to 4 0, and the chain
    // goes on from there.
    const CLine* dragged = command->GetDraggedLine();
    ASSERT_NE(dragged, nullptr);
    EXPECT_DOUBLE_EQ(dragged->X(0), 4.0);
    EXPECT_DOUBLE_EQ(dragged->Y(0), 0.0);
    EXPECT_EQ(window->FindNodeAt(4, 3), nullptr) << "the joint left without objects went";
    EXPECT_EQ(inverting.Inverted().size(), 1u) << "one band, from the new start";

    Click(4, 5);
    Esc();
    ASSERT_EQ(Objects(OBJ_LINE).size(), 2u);
    EXPECT_TRUE(SameSegment(*Objects(OBJ_LINE)[1], {4, 0, 4, 5}));
    // The kept line and the new one meet in the same joint; a second joint made at 4 0 would give
    // 1 here.
    EXPECT_EQ(ObjectsAtJoint(4, 0), 2);
    EXPECT_TRUE(inverting.Inverted().empty());

    // With one start point there is nothing of the chain to take back.
    auto* single = static_cast<CLineCommand*>(Run(12930));
    Click(10, 10);
    // The first chain's lines are still in the history, so a local undo that reached past its own
    // chain would lower this number.
    const int32_t steps = window->GetUndoCurrent();
    single->LocalUndo();
    EXPECT_EQ(window->GetUndoCurrent(), steps);
    Esc();
}

TEST_F(DraftingCommands, DegenerateInputIsRefusedAndTheCommandWaits)
{
    struct Case {
        const char* name;
        int32_t id;
        std::vector<POINT2D> clicks;
        int message;
        int pointsPending;
    };
    // The pending count leaves out the refused click: 1 when the second click is refused, 2 when
    // the third is. Coinciding points mostly give 20330, while distinct points that yield no
    // figure have their own messages. For example 7 0 lies on the line through 0 0 and 4 0, so the
    // width is 0 and the message is 29410; an end at 5 0 has the start's direction, 0 degrees, so
    // the sweep is 0 and the message is 29411.
    const Case cases[] = {
        {"line of no length", 12560, {{1, 1}, {1, 1}}, 20330, 1},
        {"rectangle side of no length", 12940, {{1, 1}, {1, 1}}, 20330, 1},
        {"rectangle third point on its second", 12940, {{0, 0}, {4, 0}, {4, 0}}, 20330, 2},
        {"rectangle of no width", 12940, {{0, 0}, {4, 0}, {7, 0}}, 29410, 2},
        {"circle of no radius", 12950, {{2, 2}, {2, 2}}, 20330, 1},
        {"arc of no radius", 12960, {{2, 2}, {2, 2}}, 20330, 1},
        {"arc ending on its centre", 12960, {{0, 0}, {2, 0}, {0, 0}}, 20330, 2},
        {"arc of no sweep", 12960, {{0, 0}, {2, 0}, {5, 0}}, 29411, 2},
        {"three-point arc from one point", 12970, {{1, 1}, {1, 1}}, 20330, 1},
        {"three-point arc on a line", 12970, {{0, 0}, {4, 0}, {2, 0}}, 29412, 2},
        {"three-point arc through an end", 12970, {{0, 0}, {4, 0}, {4, 0}}, 29412, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read before the command starts, so the check below shows that neither the accepted nor
        // the refused clicks wrote an undo record.
        const int32_t records = window->GetUndoTop();
        CCommand* command = Run(c.id);
        for (const POINT2D& p : c.clicks)
            Click(p.x, p.y);
        EXPECT_EQ(status.Last(), Text(c.message));
        EXPECT_TRUE(Running(command));
        EXPECT_EQ(command->GetPointCount(), c.pointsPending);
        EXPECT_EQ(window->GetObjects().GetCount(), 0);
        EXPECT_EQ(window->GetUndoTop(), records);
        Esc();
        EXPECT_EQ(Joints(), 0) << "Esc leaves no joint behind";
        EXPECT_TRUE(inverting.Inverted().empty());
    }
    // After a refusal another point still places the object.
    Run(12970);
    // The ends 2 0 and -2 0 survive the refusal of 1 0, which lies on the line between them; 0 2
    // then completes the arc without the ends being given again.
    Click(2, 0);
    Click(-2, 0);
    Click(1, 0);
    Click(0, 2);
    ASSERT_EQ(Objects(OBJ_ARC).size(), 1u);
}

TEST_F(DraftingCommands, EscMidwayLeavesNothingBehind)
{
    struct Case {
        int32_t id;
        std::vector<POINT2D> clicks;
    };
    const Case cases[] = {
        {12560, {{1, 1}}},           {12930, {{1, 1}}},         {12940, {{1, 1}}},
        {12940, {{1, 1}, {5, 1}}},   {12950, {{1, 1}}},         {12960, {{1, 1}}},
        {12960, {{1, 1}, {3, 1}}},   {12970, {{1, 1}, {3, 1}}},
        {13990, {{1, 1}}},           {14010, {{1, 1}, {3, 1}, {3, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CCommand* command = Run(c.id);
        for (const POINT2D& p : c.clicks)
            Click(p.x, p.y);
        // The point 6 6 lies off the line through the clicked points, so a rectangle has a width
        // and a three-point arc has a radius, and there is a band to show.
        Move(6, 6);
        EXPECT_FALSE(inverting.Inverted().empty()) << "the band shows";
        Esc();
        EXPECT_FALSE(Running(command));
        EXPECT_TRUE(inverting.Inverted().empty());
        EXPECT_EQ(window->GetObjects().GetCount(), 0);
        EXPECT_EQ(Joints(), 0);
        // Nothing is placed anywhere in this test, so the history must still be empty after each
        // case, not merely unchanged.
        EXPECT_EQ(window->GetUndoTop(), 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Arcs and circles

TEST_F(DraftingCommands, ArcsByCentreAndByThreePoints)
{
    struct Case {
        const char* name;
        int32_t id;
        std::vector<POINT2D> clicks;
        POINT2D centre;
        double radius, start, end;
        std::vector<POINT2D> vertices;
    };
    const double r2 = std::sqrt(2.0);
    // By centre, the second click gives radius 2 and start 0, and the third gives just a
    // direction: 0 5 means 90 degrees, its distance of 5 is ignored. By three points, the first
    // two clicks are the ends and the third picks the side. Vertices 0 and 1 keep the order of the
    // clicks, but the angles run counter-clockwise, so the lower arc starts at 180, which is
    // vertex 1. Vertex 2 is the middle of the arc, for the first case at 45 degrees.
    const Case cases[] = {
        {"centre, radius and start, end", 12960, {{0, 0}, {2, 0}, {0, 5}}, {0, 0}, 2, 0, 90,
         {{2, 0}, {0, 2}, {r2, r2}}},
        {"three points over the top", 12970, {{2, 0}, {-2, 0}, {0, 2}}, {0, 0}, 2, 0, 180,
         {{2, 0}, {-2, 0}, {0, 2}}},
        {"three points under the bottom", 12970, {{2, 0}, {-2, 0}, {0, -2}}, {0, 0}, 2, 180, 0,
         {{2, 0}, {-2, 0}, {0, -2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        CCommand* command = Run(c.id);
        for (const POINT2D& p : c.clicks)
            Click(p.x, p.y);
        EXPECT_FALSE(Running(command));
        EXPECT_TRUE(inverting.Inverted().empty());
        const std::vector<CDrawObject*> arcs = Objects(OBJ_ARC);
        ASSERT_EQ(arcs.size(), 1u);
        const auto& arc = static_cast<const CArc&>(*arcs[0]);
        EXPECT_GT(arc.GetId(), 0);
        EXPECT_NEAR(arc.GetCentre().x, c.centre.x, 1e-9);
        EXPECT_NEAR(arc.GetCentre().y, c.centre.y, 1e-9);
        EXPECT_NEAR(arc.GetRadius(), c.radius, 1e-9);
        // Worked on as copies, since NormalizeAngle changes its argument, and the same direction
        // may be held as angles a full turn apart.
        double start = arc.GetStartAngle(), end = arc.GetEndAngle();
        NormalizeAngle(start);
        NormalizeAngle(end);
        EXPECT_NEAR(start, c.start, 1e-6);
        EXPECT_NEAR(end, c.end, 1e-6);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(arc.X(i), c.vertices[size_t(i)].x, 1e-8) << i;
            EXPECT_NEAR(arc.Y(i), c.vertices[size_t(i)].y, 1e-8) << i;
            EXPECT_EQ(ObjectsAtJoint(arc.X(i), arc.Y(i)), 1) << i;
        }
        // The three vertices are the joints; the clicked centre of the first case must not leave
        // one.
        EXPECT_EQ(Joints(), 3);
        EXPECT_EQ(UndoSteps(), 1);
        EXPECT_TRUE(Objects(OBJ_ARC).empty());
    }
}

TEST_F(DraftingCommands, ArcPromptsAndBandFollowTheSteps)
{
    Run(12960);
    EXPECT_EQ(status.Last(), Text(21630));
    Click(0, 0);
    EXPECT_EQ(status.Last(), Text(21640));
    Move(3, 0);
    // Until the radius is fixed there is no end angle, so the band has equal start and end angles.
    EXPECT_EQ(inverting.Inverted(), std::set<std::string>{"arc 0 0 3 0 0"});
    Click(3, 0);
    EXPECT_EQ(status.Last(), Text(21650));
    EXPECT_TRUE(inverting.Inverted().empty());
    Move(0, 7);
    // The arc keeps radius 3 although the cursor is 7 away; the line from the centre to the cursor
    // shows the direction that sets the end angle.
    EXPECT_EQ(inverting.Inverted(), (std::set<std::string>{"arc 0 0 3 0 90", "line 0 0 0 7"}));
    // An x of 0 shows that coordinate input does not refer to the radius click at 3 0.
    EXPECT_DOUBLE_EQ(window->GetCoordinateInput().lastPoint.x, 0.0);
    Esc();

    Run(12970);
    EXPECT_EQ(status.Last(), Text(21600));
    Click(2, 0);
    EXPECT_EQ(status.Last(), Text(21610));
    Click(-2, 0);
    EXPECT_EQ(status.Last(), Text(21620));
    Esc();
    EXPECT_TRUE(inverting.Inverted().empty());
}

TEST_F(DraftingCommands, CircleFromCentreAndRim)
{
    CCommand* command = Run(12950);
    EXPECT_EQ(status.Last(), Text(22730));
    Click(1, 1);
    EXPECT_EQ(status.Last(), Text(22740));
    // Two moves, so that the second has to erase the circle of radius 1 drawn by the first. The
    // distance from 1 1 to 4 5 is 5, by the sides 3 and 4.
    Move(2, 1);
    Move(4, 5);
    EXPECT_EQ(inverting.Inverted(), std::set<std::string>{"circle 1 1 5"});
    Click(4, 5);
    EXPECT_FALSE(Running(command));
    EXPECT_TRUE(inverting.Inverted().empty());
    const std::vector<CDrawObject*> circles = Objects(OBJ_CIRCLE);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_DOUBLE_EQ(static_cast<const CCircle&>(*circles[0]).GetRadius(), 5.0);
    EXPECT_EQ(ObjectsAtJoint(1, 1), 1);
    EXPECT_EQ(ObjectsAtJoint(4, 5), 1);
    EXPECT_EQ(UndoSteps(), 1);
}

// ---------------------------------------------------------------------------------------------
// Curves

TEST_F(DraftingCommands, CurvesEndOnARepeatedClickOrAfterTwentyOnePoints)
{
    // The y values alternate between 0 and 1 and x grows, so no click repeats the one before it
    // and the number of points alone can end the curve. There are 25 clicks where 22 are needed,
    // which lets the check fail if the command does not stop.
    std::vector<POINT2D> many;
    for (int i = 0; i < 25; ++i)
        many.push_back({double(i), double(i % 2)});
    struct Case {
        const char* name;
        int32_t id;
        int32_t kind;
        std::vector<POINT2D> clicks;
        bool committed;
        int vertices;
    };
    // The click that ends a curve adds no vertex: five clicks make the bezier of four points, and
    // the twenty-second click commits the curve with twenty-one.
    const Case cases[] = {
        {"bezier of four points", 13990, CURVE_BEZIER, {{0, 0}, {6, 0}, {2, 3}, {4, 3}, {4, 3}},
         true, 4},
        {"nurbs of three points", 14000, CURVE_NURBS, {{0, 0}, {6, 0}, {3, 3}, {3, 3}}, true, 3},
        {"closed bezier", 14010, CURVE_CLOSED_BEZIER, {{0, 0}, {6, 0}, {3, 3}, {3, 3}}, true, 3},
        {"closed nurbs", 14020, CURVE_CLOSED_NURBS, {{0, 0}, {6, 0}, {3, 3}, {3, 3}}, true, 3},
        // With two points given a repeated click is a third point.
        {"repeat after two points", 13990, CURVE_BEZIER, {{0, 0}, {6, 0}, {6, 0}}, false, 0},
        {"twenty-one points and one more click", 14000, CURVE_NURBS, many, true, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        auto* command = static_cast<CCurveCommand*>(Run(c.id));
        EXPECT_EQ(command->GetKind(), c.kind);
        for (const POINT2D& p : c.clicks) {
            Click(p.x, p.y);
            // Stops at the click that ended the command; the clicks left over would otherwise go
            // to a window without it.
            if (!Running(command))
                break;
        }
        EXPECT_EQ(Running(command), !c.committed);
        if (!c.committed) {
            // The repeated 6 0 was taken as a point of its own, so three are pending and the curve
            // goes on.
            EXPECT_EQ(command->GetPointCount(), 3);
            Esc();
            EXPECT_EQ(Joints(), 0);
            continue;
        }
        EXPECT_TRUE(inverting.Inverted().empty());
        const std::vector<CDrawObject*> curves = Objects(OBJ_CURVE);
        ASSERT_EQ(curves.size(), 1u);
        const auto& curve = static_cast<const CCurve&>(*curves[0]);
        EXPECT_EQ(curve.GetKind(), c.kind);
        ASSERT_EQ(curve.GetVertexCount(), c.vertices);
        EXPECT_TRUE(CCurve::IsVertexCountAllowed(c.kind, curve.GetVertexCount()));
        for (int i = 0; i < c.vertices; ++i) {
            const POINT2D& p = c.clicks[size_t(i)];
            EXPECT_DOUBLE_EQ(curve.X(i), p.x) << i;
            EXPECT_DOUBLE_EQ(curve.Y(i), p.y) << i;
            // One object at each vertex also holds for closed curves: the closing does not attach
            // the curve a second time at its first point.
            EXPECT_EQ(ObjectsAtJoint(p.x, p.y), 1) << i;
        }
        EXPECT_EQ(curve.GetNodeCount(), c.vertices);
        EXPECT_EQ(UndoSteps(), 1);
    }
}

// ---------------------------------------------------------------------------------------------
// Freehand

TEST_F(DraftingCommands, FreehandRecordsEveryFivePixelsAndStaysForTheNextStroke)
{
    CCommand* command = Run(14330);
    // Ten pixels a unit: 0.3 units are 3 pixels, so every second move is recorded.
    Press(1, 1);
    // Distance is measured from the last recorded point: 1.3 is 3 pixels away and skipped, 1.6 is
    // 6 away and kept. The kept moves are 1.6, 2.2 and 2.8, and the release adds 2.8 once more,
    // which makes five points with the press.
    for (int i = 1; i <= 6; ++i)
        window->OnMouseMove(0, Px(1 + 0.3 * i), Py(1));
    Release(2.8, 1);
    std::vector<CDrawObject*> strokes = Objects(OBJ_FREEHAND_LINE);
    ASSERT_EQ(strokes.size(), 1u);
    const auto& stroke = static_cast<const CFreehandLine&>(*strokes[0]);
    ASSERT_EQ(stroke.GetPointCount(), 5) << "the press, three steps, the release";
    EXPECT_FLOAT_EQ(stroke.PointX(0), 1.0f);
    EXPECT_FLOAT_EQ(stroke.PointX(1), 1.6f);
    EXPECT_FLOAT_EQ(stroke.PointX(4), 2.8f);
    EXPECT_DOUBLE_EQ(stroke.X(1), 2.8);
    EXPECT_EQ(Joints(), 0);
    EXPECT_TRUE(Running(command));
    EXPECT_EQ(window->GetUndoTop(), 1);
    // The growing stroke is drawn in copy mode.
    EXPECT_EQ(inverting.Mode(), 13);
    EXPECT_TRUE(inverting.Inverted().empty());

    // A stroke that never left the 5-pixel circle is dropped.
    Press(5, 5);
    // Three pixels each way is about 4.24 pixels from the press, still under 5.
    window->OnMouseMove(0, Px(5.3), Py(5.3));
    Release(5.3, 5.3);
    EXPECT_EQ(Objects(OBJ_FREEHAND_LINE).size(), 1u);
    EXPECT_EQ(command->GetPointCount(), 0);

    Press(7, 7);
    window->OnMouseMove(0, Px(9), Py(9));
    // The stroke was drawn in copy mode, so drawing it again would not remove it and Esc has to
    // ask for a repaint. The frame flag is set around Esc for that request, which the host counts.
    window->SetFrameExists(true);
    Esc();
    window->SetFrameExists(false);
    EXPECT_FALSE(Running(command));
    EXPECT_EQ(Objects(OBJ_FREEHAND_LINE).size(), 1u) << "Esc drops the stroke in progress";
    EXPECT_GE(host.invalidations, 1);
    // The dropped strokes wrote no record; the one step is the first stroke.
    EXPECT_EQ(UndoSteps(), 1);
}
