/*
 * Collects clicked walls, each with the part that stays fixed, hands the list to the parameters
 * dialog on the right button, and holds the functions that write the chosen values into the walls.
 * Items carry wall ids that are looked up again at each use, so a wall no longer in the drawing is
 * passed over. Angle and length edits both go through PlaceAlong, which moves joints, so
 * neighbours follow. ApplyWallParams checks the openings first, then edits wall by wall with an
 * undo record each, regenerates once, groups the records and checks the openings again.
 */
#include "architecture/WallEditCommand.h"

#include "architecture/DoorWindow.h"
#include "architecture/OpeningFit.h"
#include "architecture/Wall.h"
#include "architecture/WallDialogs.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Tolerance.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/LocalRegeneration.h"
#include "model/Node.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "platform/StatusBar.h"

#include <algorithm>
#include <cmath>

namespace {

const bool registered = RegisterCommandClass<CWallEditCommand>(
    "CWallEditCommand", {{CWallEditCommand::ID_WALLEDIT, "WALLEDIT"}});

constexpr double kDegreesToRadians = 0.01745329252;

// The type code is tested as well as the class, because slab edges are CWall objects too and must
// not be edited here. Null for an id that is gone or is not a wall.
CWall* WallOf(CDrawWnd& window, int32_t id)
{
    CDrawObject* object = window.FindObjectById(id);
    return object && object->GetType() == OBJ_WALL ? dynamic_cast<CWall*>(object) : nullptr;
}

// Moves the joint; it no longer sits on a crossing of axes, and what hangs on it (axes
// excepted) follows.
void MoveJoint(CDrawWnd& window, CNode* node, double x, double y)
{
    if (!node)
        return;
    node->ClearDefiningObjects();
    node->SetPosition(x, y);
    for (int list = 0; list < NODE_LIST_COUNT; ++list) {
        if (list == NODE_LIST_AXES)
            continue;
        // A copy of the ids, so that the loop does not depend on the joint's own list while the
        // objects follow.
        const std::vector<int32_t> ids = node->GetList(list).ToVector();
        for (int32_t id : ids)
            if (CDrawObject* object = window.FindObjectById(id))
                object->FollowNodes();
    }
}

// Puts the wall at the given angle and length around its fixed part. An end lies at its joint plus
// an end offset, so each joint goes to the wanted end minus that offset. With start (0,0), angle
// 90, length 5 and no offsets, mode 0 puts the end joint at (0,5).
void PlaceAlong(CDrawWnd& window, WALLEDIT_ITEM& item, double angle, double length)
{
    CWall* wall = WallOf(window, item.wallId);
    if (!wall)
        return;
    const double r = angle * kDegreesToRadians;
    const POINT2D u{std::cos(r), std::sin(r)};
    // Offsets and ends are read before any joint moves, since MoveJoint makes the wall follow at
    // once and would change them halfway through.
    const POINT2D d0 = wall->GetEndOffset(0), d1 = wall->GetEndOffset(1);
    const POINT2D v0{wall->X(0), wall->Y(0)}, v1{wall->X(1), wall->Y(1)};
    CNode* start = wall->GetNode(0);
    CNode* end = wall->GetNode(1);
    switch (item.mode) {
    case 0:
        MoveJoint(window, end, v0.x + length * u.x - d1.x, v0.y + length * u.y - d1.y);
        break;
    case 1:
        MoveJoint(window, start, v1.x - length * u.x - d0.x, v1.y - length * u.y - d0.y);
        break;
    default: {
        // Half the length goes to each side of the old midpoint: ends at x = 0 and 4 with a new
        // length of 6 at angle 0 become -1 and 5.
        const POINT2D m{(v0.x + v1.x) / 2.0, (v0.y + v1.y) / 2.0};
        const double h = length / 2.0;
        MoveJoint(window, start, m.x - h * u.x - d0.x, m.y - h * u.y - d0.y);
        MoveJoint(window, end, m.x + h * u.x - d1.x, m.y + h * u.y - d1.y);
        break;
    }
    }
    wall->FollowNodes();
    wall->SetPlanAngle(angle);
    // This can swap the wall's ends, so node 0 may be another joint afterwards; ApplyWallParams
    // looks for that.
    wall->NormalizeDirection();
}

}  // namespace

CWallEditCommand::CWallEditCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_SELECTION;
    m_jointTrackingAllowed = false;
    m_objectPointTrackingAllowed = false;
}

void CWallEditCommand::Start()
{
    ShowStatusMessageId(IDS_PICK_WALLS);
    m_items.clear();
    m_pointCount = 0;
}

void CWallEditCommand::FirstPoint()
{
    const POINT2D point = m_cursorPoint;
    CDrawObject* object = m_window->HitTestTypes(&point, {OBJ_WALL});
    auto* wall = object ? dynamic_cast<CWall*>(object) : nullptr;
    if (!wall)
        return;
    const int32_t id = wall->GetId();
    // A second click on a wall leaves its first item, and so its fixed part, as it was.
    if (std::any_of(m_items.begin(), m_items.end(), [id](const WALLEDIT_ITEM& i) { return i.wallId == id; })) {
        ShowStatusMessageId(IDS_PICKED_TWICE);
        return;
    }
    // The third of the axis under the click stays in place.
    const POINT2D a{wall->X(0), wall->Y(0)}, b{wall->X(1), wall->Y(1)};
    const double length = Distance2D(a, b);
    // Position of the click projected onto the axis, 0 at the start and 1 at the end. On an axis
    // from (0,0) to (6,0), a click at x = 1.5 gives 9 / 36 = 0.25, which fixes the start. An axis
    // too short to divide by keeps 0.5, the middle.
    double t = 0.5;
    if (length > kEps)
        t = ((point.x - a.x) * (b.x - a.x) + (point.y - a.y) * (b.y - a.y)) / (length * length);
    WALLEDIT_ITEM item;
    item.wallId = id;
    item.angle = wall->GetPlanAngle();
    item.length = length;
    if (t < 1.0 / 3.0) {
        item.mode = 0;
    } else if (t > 2.0 / 3.0) {
        item.mode = 1;
    } else {
        item.mode = 2;
        ShowStatusMessageId(IDS_FIXED_MIDDLE);
    }
    m_items.push_back(item);
    wall->Select();
}

// The dialog's answer makes no difference here: OK or Cancel, the walls are deselected and the
// command ends. Deselecting must wait until the dialog is done, because ApplyWallParams skips
// walls that are not selected.
bool CWallEditCommand::OnRightButton()
{
    if (!m_items.empty())
        RunWallParamsDialog(m_window, m_items);
    for (const WALLEDIT_ITEM& item : m_items)
        if (CDrawObject* wall = m_window->FindObjectById(item.wallId))
            wall->Deselect(true);
    m_items.clear();
    m_done = true;
    return true;
}

// ---------------------------------------------------------------------------------------------

WALL_PARAMS_CHOICE WallParamsOf(const CWall& wall)
{
    WALL_PARAMS_CHOICE c;
    c.angle = wall.GetPlanAngle();
    c.length = Distance2D({wall.X(0), wall.Y(0)}, {wall.X(1), wall.Y(1)});
    c.thickness = wall.GetThickness();
    c.height = wall.GetHeight();
    c.plasterThickness = wall.GetPlasterThickness();
    c.colour = wall.GetColour();
    c.hatchPattern = wall.GetHatchPattern();
    c.hatchColour = wall.GetHatchColour();
    c.hatchBackground = wall.GetHatchBackground();
    return c;
}

bool IsWallParamsChoiceUsable(const WALL_PARAMS_CHOICE& c)
{
    // The comparisons are negated so that a NaN is refused as well. Values that are not ticked are
    // not looked at.
    if (c.lengthOn && !(c.length > kEps))
        return false;
    if (c.thicknessOn && !(c.thickness >= 0.0))
        return false;
    if (c.heightOn && !(c.height >= 0.0))
        return false;
    if (c.plasterOn && !(c.plasterThickness >= 0.0))
        return false;
    return true;
}

// The old thickness and delta tell the alignment. Going from 0.3 to 0.4, a delta of 0.3 becomes
// 0.4 and one of 0.15 becomes 0.2; any other delta, 0 included, stays unless the old thickness was
// 0 too.
void SetWallThickness(CWall& wall, double t)
{
    const double t0 = wall.GetThickness();
    const double d0 = wall.GetDelta();
    const double tolerance = (std::fabs(d0) + 1.0) * kEps;
    wall.SetThickness(t);
    if (std::fabs(t0 - d0) <= tolerance)
        wall.SetDelta(t);
    else if (std::fabs(t0 * 0.5 - d0) <= tolerance)
        wall.SetDelta(t * 0.5);
}

void SetWallAngle(CDrawWnd& window, WALLEDIT_ITEM& item, double angle)
{
    PlaceAlong(window, item, angle, item.length);
    // SetWallLength reads this angle, so when both are ticked the length is laid along the new
    // direction.
    item.angle = angle;
}

void SetWallLength(CDrawWnd& window, WALLEDIT_ITEM& item, double length)
{
    PlaceAlong(window, item, item.angle, length);
}

bool WallParamsKeepOpeningsInside(CDrawWnd& window, const std::vector<WALLEDIT_ITEM>& items,
                                  const WALL_PARAMS_CHOICE& c)
{
    if (!c.lengthOn)
        return true;
    for (const WALLEDIT_ITEM& item : items) {
        const CWall* wall = WallOf(window, item.wallId);
        // ApplyWallParams passes over the same walls, so their openings cannot forbid the length.
        if (!wall || !wall->IsSelected())
            continue;
        for (int i = 0; i < wall->GetChildCount(); ++i)
            if (const auto* door = dynamic_cast<const CDoorWindow*>(wall->GetChild(i));
                door && !door->FitsWallOfLength(c.length))
                return false;
    }
    return true;
}

int ApplyWallParams(CDrawWnd& window, std::vector<WALLEDIT_ITEM>& items, const WALL_PARAMS_CHOICE& c)
{
    // Every wall is checked before any changes: nothing is half applied.
    if (!WallParamsKeepOpeningsInside(window, items, c)) {
        CDoorWindow::ReportOutsideWall();
        return 0;
    }
    // Comes after the check, so a refused change leaves the redo steps alone.
    if (!items.empty())
        window.DiscardRedo();
    int changed = 0;
    // The walls, and everything at their joints, which may move.
    CLocalRegeneration around;
    // A new angle or length moves joints by a computed amount: the places at those joints are
    // kept before and after, so that undo and redo give them back exactly.
    std::vector<int32_t> joints;
    for (const WALLEDIT_ITEM& item : items)
        if (const CWall* wall = WallOf(window, item.wallId); wall && wall->IsSelected() && (c.angleOn || c.lengthOn))
            for (int slot = 0; slot < 2; ++slot)
                if (const int32_t id = wall->GetNodeId(slot); id > 0)
                    joints.push_back(id);
    if (!joints.empty())
        window.PushUndo(std::make_unique<CPlacesAtJointsUndoRecord>(SavePlacesAtJoints(window, joints), true));
    for (WALLEDIT_ITEM& item : items) {
        CWall* wall = WallOf(window, item.wallId);
        if (!wall || !wall->IsSelected())
            continue;
        // Noted before the edit and again after it, because the edit can move the wall.
        around.Note(*wall);
        // Taken before the first write, so it holds the old values; it is pushed only after the
        // edits, when it is known whether the ends were swapped.
        WALL_PARAM_SNAPSHOT snapshot = MakeWallParamSnapshot(*wall);
        if (c.angleOn) {
            const int32_t startJoint = wall->GetNodeId(0);
            SetWallAngle(window, item, c.angle);
            if (wall->GetNodeId(0) != startJoint)
                snapshot.reversed = 1;
        }
        if (c.lengthOn)
            SetWallLength(window, item, c.length);
        if (c.thicknessOn)
            SetWallThickness(*wall, c.thickness);
        if (c.heightOn)
            wall->SetHeight(c.height);
        if (c.plasterOn) {
            // PLASTER_ALL also gives plaster to bare walls, while PLASTER_PLASTERED changes the
            // thickness only where there is plaster already.
            if (c.plaster == WALL_PARAMS_CHOICE::PLASTER_ALL) {
                wall->SetFlags2(OBJF2_PLASTER, true);
                wall->SetPlasterThickness(c.plasterThickness);
            } else if (c.plaster == WALL_PARAMS_CHOICE::PLASTER_PLASTERED && wall->HasPlaster()) {
                wall->SetPlasterThickness(c.plasterThickness);
            }
        }
        if (c.colourOn)
            wall->SetColour(c.colour);
        // Stands outside the plasterOn test: choosing no plaster removes it even when no plaster
        // thickness is ticked.
        if (c.plaster == WALL_PARAMS_CHOICE::PLASTER_NONE) {
            wall->SetPlasterThickness(0.0);
            wall->SetFlags2(OBJF2_PLASTER, false);
        }
        if (c.hatchOn)
            wall->SetHatch(c.hatchPattern, c.hatchColour, c.hatchBackground);
        window.PushUndo(std::make_unique<CWallParamUndoRecord>(snapshot));
        around.Note(*wall);
        ++changed;
    }
    // Runs before the second saving of places, so that the record holds them as regeneration
    // leaves them.
    around.RegenerateAround(window);
    if (!joints.empty()) {
        window.PushUndo(std::make_unique<CPlacesAtJointsUndoRecord>(SavePlacesAtJoints(window, joints), false));
        // One record per changed wall plus the two of the places: three walls make a group of
        // five. Without joints, a single wall's record needs no group.
        window.NumberUndoGroup(changed + 2);
    } else if (changed > 1) {
        window.NumberUndoGroup(changed);
    }
    // The check above sees only the openings of the walls whose length is set. A new angle
    // or length moves joints, and with them the ends of the neighbours there and the faces
    // that bound every wall at those joints; a new thickness moves those faces too. The done
    // step is judged as every other editing step is, and taken back whole when it leaves an
    // opening outside its wall.
    if (changed > 0) {
        std::vector<int32_t> walls;
        for (const WALLEDIT_ITEM& item : items)
            walls.push_back(item.wallId);
        if (!KeepOpeningsInWalls(window, walls))
            return 0;
    }
    return changed;
}
