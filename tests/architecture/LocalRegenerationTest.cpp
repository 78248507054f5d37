// Undo and redo of a placement, deletion, end edit, object edit, move, turn, joint drag or
// wall parameter edit regenerate only around what they touched: the plan they leave must be the one a full regeneration makes.

#include "DoorWindowTestSupport.h"

#include "architecture/LibraryObject.h"
#include "architecture/Roof.h"
#include "architecture/RoofPlane.h"
#include "drafting/Arc.h"
#include "drafting/BitmapObject.h"
#include "drafting/Block.h"
#include "drafting/Curve.h"
#include "drafting/Dimension.h"
#include "drafting/FreehandLine.h"
#include "drafting/Hatch.h"
#include "drafting/Label.h"
#include "drafting/LevelMark.h"
#include "drafting/Reinforcement.h"
#include "drafting/SectionLevelMark.h"
#include "drafting/Text.h"
#include "drafting/Line.h"
#include "drafting/ObjectCreation.h"
#include "stair/Stair.h"
#include "stair/StairDefinition.h"
#include "stair/StairTemplates.h"
#include "stair/StairVariable.h"
#include "support/AddedBeam.h"
#include "support/TestEnvironment.h"
#include "structure/Axis.h"
#include "structure/Beam.h"
#include "structure/Load.h"
#include "structure/SingleFooting.h"
#include "structure/Slab.h"
#include "structure/SlabHole.h"
#include "structure/StripFoundation.h"
#include "model/LocalRegeneration.h"
#include "model/UndoRecords.h"
#include "architecture/WallDialogs.h"
#include "architecture/WallEditCommand.h"
#include "editing/CloneCommand.h"
#include "geometry/Intersections.h"
#include "editing/EndeditCommand.h"
#include "editing/EraseCommand.h"
#include "editing/GenexplodeCommand.h"
#include "editing/MirrorCommand.h"
#include "editing/MoveCommand.h"
#include "editing/ObjeditCommand.h"
#include "editing/OrdernameCommand.h"
#include "editing/RotateCommand.h"
#include "editing/ScaleCommand.h"
#include "editing/SetdirCommand.h"
#include "editing/RotnodeCommand.h"
#include "editing/StrnodeCommand.h"
#include "model/CommandFactory.h"
#include "model/CommandTestSupport.h"
#include "model/DrawTables.h"
#include "model/SettingsFields.h"
#include "platform/ScriptedModalDriver.h"
#include "platform/StatusBar.h"
#include "structure/BeamDialogs.h"
#include "structure/FnddspCommand.h"
#include "support/DrawnPlan.h"
#include "support/SavedPlanBytes.h"
#include "support/SettingsRecordGuard.h"
#include "utilities/FileRoutines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>

namespace {

class LocalRegenerationTest : public DoorWindowTest {
protected:
    // Every object but the far line, and every joint (negative ids).
    DRAWN_PLAN Snapshot() { return SnapshotDrawnPlan(*window, device, sentinel); }

    // The plan as the local regeneration left it against the same plan regenerated whole:
    // the same objects, joints, calls and edges; the numbers alike up to rounding in their
    // last bits (the neighbours of a joint mitred again keep their other ends as they were,
    // where a full regeneration mitres them afresh).
    // A local step must not have reached the far line since the last `UndoStep` or `RedoStep`.
    void ExpectAsAFullRegeneration(const std::string& when, bool local, double tolerance = 1e-12)
    {
        const DRAWN_PLAN after = Snapshot();
        if (local) {
            EXPECT_EQ(sentinel->regenerations, regenerationsBeforeStep) << when << ": the whole plan was regenerated";
        }
        window->Regenerate();
        ExpectAlike(after, Snapshot(), when, tolerance);
    }

    // Undo and redo, the far line's count of regenerations noted first.
    void UndoStep()
    {
        regenerationsBeforeStep = sentinel->regenerations;
        window->Undo();
    }
    void RedoStep()
    {
        regenerationsBeforeStep = sentinel->regenerations;
        window->Redo();
    }

    void ExpectAlike(const DRAWN_PLAN& after, const DRAWN_PLAN& full, const std::string& when,
                     double tolerance = 1e-12)
    {
        ExpectDrawnPlansAlike(*window, after, full, when, tolerance);
    }

    // The joints, selected joints and objects that the sweep of free joints after an undo or
    // redo leaves (it looks only at the joints the step noted) against a sweep over every joint.
    void ExpectSweepAsAWalk(const std::string& when)
    {
        window->RemoveFreeNodes();
        const auto plan = [this]() {
            std::vector<int32_t> joints;
            std::vector<int32_t> objects;
            for (const CNode* node : window->GetNodes())
                joints.push_back(node->GetId());
            for (const CDrawObject* object : window->GetObjects())
                objects.push_back(object->GetId());
            return std::tuple(joints, window->GetSelectedNodeIds(), objects);
        };
        const auto noted = plan();
        // A joint put into the set and taken out by hand: the next sweep walks every joint.
        CNode stray(window, 1e6, 1e6);
        window->GetNodes().Add(&stray);
        window->GetNodes().Remove(&stray);
        window->RemoveFreeNodes();
        const auto walked = plan();
        EXPECT_EQ(std::get<0>(noted), std::get<0>(walked)) << when << ": joints";
        EXPECT_EQ(std::get<1>(noted), std::get<1>(walked)) << when << ": selected joints";
        EXPECT_EQ(std::get<2>(noted), std::get<2>(walked)) << when << ": objects";
    }

    // The joint at the point moved to another, as the joint command leaves it.
    void DragJoint(const POINT2D& from, const POINT2D& to)
    {
        CNode* node = window->FindNodeAt(from.x, from.y);
        ASSERT_NE(node, nullptr);
        NODE_STATE state;
        state.before = node->Clone();
        state.after = to;
        node->SetPosition(to.x, to.y);
        window->MergeDuplicateNodes(node);
        window->RemoveFreeNodes();
        window->Regenerate();
        std::vector<NODE_STATE> states;
        states.push_back(std::move(state));
        window->PushUndo(std::make_unique<CNodeEditUndoRecord>(std::move(states)));
    }

    // A member 0.25 wide on its axis, joined where it stands.
    CBeam& AddMember(int32_t type, POINT2D a, POINT2D b) { return *AddBeamToWindow(window, a, b, type); }

    // A square footing centred under the column, its child.
    CSingleFooting& AddFootingUnder(int32_t column, double size)
    {
        auto* footing = new CSingleFooting(window);
        footing->AssignNewId();
        footing->SetPlacement(CSingleFooting::PLACE_CENTRED, 0);
        footing->SetWidth(size);
        footing->SetHeight(size);
        footing->AddParent(*window->FindObjectById(column), true);
        window->GetObjects().Add(footing);
        return *footing;
    }

    // A line far from everything that must stay untouched by a local step.
    void AddSentinel()
    {
        sentinel = new CCountingLine(window);
        sentinel->AssignNewId();
        sentinel->SetVertexXY(0, 100, 100);
        sentinel->SetVertexXY(1, 101, 100);
        window->GetObjects().Add(sentinel);
    }

    // A room of plastered walls, 6 x 4, with a column at its (6, 4) corner and a door in its
    // bottom wall (walls[0]).
    std::vector<CWall*> AddPlasteredRoom()
    {
        std::vector<CWall*> walls = AddWalls({{{0, 0}, {6, 0}, 0.2, 0.1, 0.02, 25035},
                                              {{6, 0}, {6, 4}, 0.2, 0.1, 0.02, 25035},
                                              {{6, 4}, {0, 4}, 0.2, 0.1, 0.02, 25035},
                                              {{0, 4}, {0, 0}, 0.2, 0.1, 0.02, 25035}});
        AddColumn(window, 6, 4, 0.4);
        AddDoor(*walls[0], {CDoorWindow::REFERENCE_AXIS, CDoorWindow::FROM_START, 1.0, 1.0, 2.1},
                OpeningType(4));
        return walls;
    }

    // A step that puts the object into the plan, regenerated whole and pushed as the
    // commands push it.
    void PushPlacement(CDrawObject& object)
    {
        window->Regenerate();
        window->PushUndo(std::make_unique<CCreateUndoRecord>(&object, true));
    }

    std::function<void()> EraseStep(std::vector<int32_t> ids)
    {
        return [this, ids]() {
            std::vector<std::unique_ptr<CDrawObject>> gone;
            for (int32_t id : ids)
                if (CDrawObject* object = window->FindObjectById(id)) {
                    object->Disconnect();
                    window->GetObjects().Remove(object);
                    gone.emplace_back(object);
                }
            window->Regenerate();
            window->PushUndo(std::make_unique<CDeleteUndoRecord>(std::move(gone), true));
        };
    }

    // Erases the object whose id a placing row before it fills in: the id is read when the
    // step runs, and the object must be there then.
    std::function<void()> EraseLaterStep(const int32_t& id)
    {
        return [this, &id]() {
            ASSERT_NE(window->FindObjectById(id), nullptr);
            EraseStep({id})();
        };
    }

    std::function<void()> MoveStep(std::function<int32_t()> id, double dx, double dy)
    {
        return [this, id, dx, dy]() {
            CDrawObject* object = window->FindObjectById(id());
            ASSERT_NE(object, nullptr);
            object->Move(dx, dy, true);
            object->Reconnect();
            CIdArray ids;
            ids.Add(object->GetId());
            window->Regenerate();
            window->PushUndo(std::make_unique<CMoveUndoRecord>(dx, dy, std::move(ids)));
        };
    }

    // A chain of detail and total measures through the parents, placed on its line.
    CDimension& AddChain(int32_t type, POINT2D a, POINT2D b, const std::vector<CDrawObject*>& parents)
    {
        auto* d = new CDimension(window, type);
        d->AssignNewId();
        d->SetVertexXY(0, a.x, a.y);
        d->SetVertexXY(1, b.x, b.y);
        d->OrientForReading();
        d->SetChainOn(CDimension::CHAIN_DETAIL, true);
        d->SetChainOn(CDimension::CHAIN_TOTAL, true);
        d->SetOffsetPlacement(false);
        d->SetConsiderColumns(true);
        window->GetObjects().Add(d);
        for (CDrawObject* parent : parents)
            d->AddParent(*parent, true);
        return *d;
    }

    struct STEP {
        const char* name;
        std::function<void()> step;
        bool local;   // false: the step reaches a kind the local road leaves to a full one
        double tolerance = 1e-12;
    };
    // Each step done, undone and redone; after each half the plan against a whole regeneration.
    void UndoAndRedoEach(const std::vector<STEP>& steps)
    {
        for (const STEP& c : steps) {
            const int32_t first = window->GetUndoCurrent();
            c.step();
            window->NumberUndoGroup(window->GetUndoCurrent() - first);
            UndoStep();
            ExpectSweepAsAWalk(std::string(c.name) + ", undone");
            ExpectAsAFullRegeneration(std::string(c.name) + ", undone", c.local, c.tolerance);
            RedoStep();
            ExpectSweepAsAWalk(std::string(c.name) + ", redone");
            ExpectAsAFullRegeneration(std::string(c.name) + ", redone", c.local, c.tolerance);
        }
    }

    CCountingLine* sentinel = nullptr;
    int regenerationsBeforeStep = 0;
};

TEST_F(LocalRegenerationTest, UndoAndRedoOfAStepLeaveThePlanAsAFullRegeneration)
{
    // Two rooms side by side with plastered, hatched walls, a door in the middle wall and one
    // in the top wall of the right room, a column at the top right corner.
    std::vector<CWall*> walls = AddWalls({{{0, 0}, {3, 0}, 0.2, 0.1, 0.02, 25035},
                                          {{3, 0}, {6, 0}, 0.2, 0.1, 0.02, 25035},
                                          {{0, 4}, {3, 4}, 0.2, 0.1, 0.02, 25035},
                                          {{3, 4}, {6, 4}, 0.2, 0.1, 0.02, 25035},
                                          {{0, 0}, {0, 4}, 0.2, 0.1, 0.02, 25035},
                                          {{3, 0}, {3, 4}, 0.3, 0.15, 0.02, 25035},
                                          {{6, 0}, {6, 4}, 0.2, 0.1, 0.02, 25035}});
    const int32_t cornerColumn = AddColumn(window, 6, 4, 0.4).GetId();
    CDoorWindow& middleDoor = AddDoor(*walls[5], {CDoorWindow::REFERENCE_AXIS, CDoorWindow::FROM_START, 1.0, 1.0, 2.1},
                                      OpeningType(4));
    AddDoor(*walls[3], {CDoorWindow::REFERENCE_AXIS, CDoorWindow::FROM_START, 1.0, 1.2, 2.1}, OpeningType(4));
    // A row of two beams with a column between them, away from the rooms.
    auto addBeam = [this](POINT2D a, POINT2D b) -> CBeam& { return AddMember(OBJ_BEAM, a, b); };
    addBeam({0, -10}, {4, -10});
    addBeam({4, -10}, {8, -10});
    AddColumn(window, 4, -10, 0.4);
    sentinel = new CCountingLine(window);
    sentinel->AssignNewId();
    sentinel->SetVertexXY(0, 100, 100);
    sentinel->SetVertexXY(1, 101, 100);
    window->GetObjects().Add(sentinel);
    window->Regenerate();
    // Selected joints where the steps come and go: the list of selected joints follows them.
    for (const POINT2D p : {POINT2D{6, 0}, POINT2D{3, 4}, POINT2D{0, 4}}) {
        CNode* node = window->FindNodeAt(p.x, p.y);
        ASSERT_NE(node, nullptr);
        node->Select();
    }
    window->RebuildSelection();
    // Swept once, so that the sweep after the first step looks at the noted joints only.
    window->RemoveFreeNodes();

    // Each step is done, regenerated whole, and pushed as the commands push it.
    auto placeWall = [this](WALL_LAYOUT layout) {
        return [this, layout]() {
            PushPlacement(AddWall(layout));
        };
    };
    auto placeColumn = [this](double x, double y) {
        return [this, x, y]() {
            PushPlacement(AddColumn(window, x, y, 0.3));
        };
    };
    struct Case {
        const char* name;
        std::function<void()> step;
        bool local;   // false: the step reaches a kind the local road leaves to a full one
    };
    const Case cases[] = {
        {"a wall on a free corner", placeWall({{6, 0}, {9, 0}, 0.2, 0.1, 0.02, 25035}), true},
        {"a wall into the column", placeWall({{6, 4}, {9, 4}}), true},
        // The tee joint's walls hold doors, and the doors' walls reach the next joints.
        {"a tee on the doors' joint", placeWall({{3, 4}, {3, 7}, 0.25, 0.0, 0.02, 25035}), true},
        {"a crossing at a corner", placeWall({{0, 4}, {-3, 4}}), true},
        // The split wall's door goes to the far part: an end edit, an object edit and a
        // creation in one step.
        {"a tee splitting the door's wall", [this, &walls]() {
             CNode* node = window->FindOrCreateNode(3, 0.5);
             CDrawObject* part = walls[5]->SplitAtNode(node, true);
             ASSERT_NE(part, nullptr);
             window->PushUndo(std::make_unique<CCreateUndoRecord>(part, true));
             CWall& stem = AddWall({{3, 0.5}, {1, 0.5}});
             window->Regenerate();
             window->PushUndo(std::make_unique<CCreateUndoRecord>(&stem, true));
         }, true},
        {"a wall made thicker", [this, &walls]() {
             std::vector<std::unique_ptr<CDrawObject>> copies;
             copies.push_back(walls[2]->Clone());
             walls[2]->SetThickness(0.4);
             window->Regenerate();
             window->PushUndo(std::make_unique<CObjectEditUndoRecord>(std::move(copies)));
         }, true},
        {"a beam on the row's free end", [this, addBeam]() {
             CBeam& beam = addBeam({8, -10}, {8, -6});
             window->Regenerate();
             window->PushUndo(std::make_unique<CCreateUndoRecord>(&beam, true));
         }, true},
        {"a beam into the column", [this, addBeam]() {
             CBeam& beam = addBeam({4, -10}, {4, -6});
             window->Regenerate();
             window->PushUndo(std::make_unique<CCreateUndoRecord>(&beam, true));
         }, true},
        // Moved off its joints, which keep the other walls.
        {"a wall moved", [this, &walls]() {
             CIdArray ids;
             walls[2]->Move(0.0, 0.5, true);
             walls[2]->Reconnect();
             ids.Add(walls[2]->GetId());
             window->Regenerate();
             ASSERT_EQ(walls[2]->GetNode(0)->GetY(), 4.5);
             window->PushUndo(std::make_unique<CMoveUndoRecord>(0.0, 0.5, std::move(ids)));
         }, true},
        {"a beam turned about its joint", [this]() {
             const std::vector<CDrawObject*> beams = window->GetObjectsOfType(OBJ_BEAM);
             ASSERT_FALSE(beams.empty());
             CDrawObject& beam = *beams.back();
             const POINT2D centre{beam.X(0), beam.Y(0)};
             beam.Rotate(30.0, &centre);
             beam.Reconnect();
             window->Regenerate();
             CIdArray ids;
             ids.Add(beam.GetId());
             window->PushUndo(std::make_unique<CRotateUndoRecord>(centre.x, centre.y, 30.0, std::move(ids)));
         }, true},
        // Dragged off, then onto another joint, which takes its walls.
        {"a corner joint dragged", [this]() { DragJoint({6, 0}, {6.5, -0.5}); }, true},
        {"a joint dragged onto another", [this]() { DragJoint({9, 0}, {9, 4}); }, true},
        // Thicker, and one end moved with its joint and the walls there.
        {"a wall's parameters", [this, &walls]() {
             const WALL_PARAM_SNAPSHOT before = MakeWallParamSnapshot(*walls[4]);
             walls[4]->SetThickness(0.35);
             walls[4]->GetNode(0)->SetPosition(walls[4]->X(0) - 0.25, walls[4]->Y(0));
             window->Regenerate();
             window->PushUndo(std::make_unique<CWallParamUndoRecord>(before));
         }, true},
        {"a column on a corner", placeColumn(0, 0), true},
        {"a column alone", placeColumn(20, 20), true},
        {"a line", [this]() {
             auto* line = new CLine(window);
             line->AssignNewId();
             line->SetVertexXY(0, 1, 1);
             line->SetVertexXY(1, 2, 3);
             line->AddToDrawing(window, false);
             window->Regenerate();
             window->PushUndo(std::make_unique<CCreateUndoRecord>(line, true));
         }, true},
        {"a door taken away", EraseStep({middleDoor.GetId()}), true},
        {"a wall with its door taken away", EraseStep({walls[3]->GetId(), walls[3]->GetChildId(0)}), true},
        {"the column taken away", EraseStep({cornerColumn}), true},
        // A slab hangs on the wall: the local road does not follow slabs.
        {"a wall holding a slab", [this, &walls]() {
             AddSlabOn(*walls[0]);
             EraseStep({walls[0]->GetId()})();
         }, false},
        // Undone, the wall leaves the set while the new joint still names it.
        {"a wall's end taken to a new joint", [this, &walls]() {
             std::vector<std::unique_ptr<CDrawObject>> copies;
             copies.push_back(walls[1]->Clone());
             walls[1]->SetVertexXY(1, 7, -1);
             walls[1]->Reconnect();
             window->Regenerate();
             ASSERT_NE(window->FindNodeAt(7, -1), nullptr);
             window->PushUndo(std::make_unique<CObjectEditUndoRecord>(std::move(copies)));
         }, true},
    };
    for (const Case& c : cases) {
        const int32_t first = window->GetUndoCurrent();
        c.step();
        window->NumberUndoGroup(window->GetUndoCurrent() - first);
        UndoStep();
        ExpectSweepAsAWalk(std::string(c.name) + ", undone");
        ExpectAsAFullRegeneration(std::string(c.name) + ", undone", c.local);
        RedoStep();
        ExpectSweepAsAWalk(std::string(c.name) + ", redone");
        ExpectAsAFullRegeneration(std::string(c.name) + ", redone", c.local);
    }
}

} // namespace

namespace {

TEST_F(LocalRegenerationTest, SlabsStripsRoofsAndDimensionsFollowTheirMembersLocally)
{
    // A room of plastered walls with a column at one corner and a door in the bottom wall, a
    // slab over it, an inside and an outside dimension chain measuring its walls.
    std::vector<CWall*> walls = AddPlasteredRoom();
    auto addSlab = [this](const std::vector<CWall*>& members) -> CSlab& {
        auto* slab = new CSlab(window, CSlab::KIND_ROOM);
        slab->AssignNewId();
        for (CWall* member : members)
            slab->AddParent(*member, true);
        window->GetObjects().Add(slab);
        return *slab;
    };
    const int32_t slab = addSlab(walls).GetId();
    AddChain(OBJ_INSIDE_DIMENSION, {-1, 2}, {7, 2}, {walls[3], walls[1]});
    AddChain(OBJ_OUTSIDE_DIMENSION, {0, 5.5}, {6, 5.5}, {walls[2]});
    // A chain of strip foundations, one with flanges of two heights (its hips are added
    // after the joints are mitred).
    auto addStrip = [this](POINT2D a, POINT2D b, bool flanged) -> CStripFoundation& {
        auto* strip = new CStripFoundation(window, OBJ_STRIP_FOUNDATION);
        strip->AssignNewId();
        strip->SetVertexXY(0, a.x, a.y);
        strip->SetVertexXY(1, b.x, b.y);
        if (flanged) {
            strip->SetFlanges(0.0, 0.4, 0.3, 0.5);
            strip->SetProjections(0.25, 0.35);
        }
        window->GetObjects().Add(strip);
        strip->ConnectRestored();
        return *strip;
    };
    addStrip({0, -10}, {5, -10}, false);
    const int32_t middleStrip = addStrip({5, -10}, {10, -10}, true).GetId();
    addStrip({10, -10}, {10, -5}, false);
    auto addRoof = [this](double x, double y) -> CRoof& {
        auto* roof = new CRoof(window);
        roof->AssignNewId();
        roof->AddEdge(x, y, x + 10, y, 30);
        roof->AddEdge(x + 10, y, x + 10, y + 8, 30);
        roof->AddEdge(x + 10, y + 8, x, y + 8, 30);
        roof->AddEdge(x, y + 8, x, y, 30);
        roof->Rejoin();
        window->GetObjects().Add(roof);
        return *roof;
    };
    const int32_t roof = addRoof(20, 0).GetId();
    // A roof plane whose corner is the room's column joint.
    auto addRoofPlane = [this](const std::vector<POINT2D>& polygon) -> CRoofPlane& {
        auto* plane = new CRoofPlane(window);
        plane->AssignNewId();
        plane->SetVertexXY(0, polygon[0].x, polygon[0].y);
        for (size_t i = 1; i < polygon.size(); ++i)
            plane->AppendVertex(polygon[i].x, polygon[i].y, 0.0);
        SEGMENT2D reference;
        reference.Set(polygon[0].x, polygon[0].y, polygon[1].x, polygon[1].y);
        plane->SetReferenceLine(reference);
        plane->SetSlope(30);
        plane->FinishVertices();
        window->GetObjects().Add(plane);
        plane->ConnectNew();
        return *plane;
    };
    addRoofPlane({{6, 4}, {9, 4}, {9, 7}, {6, 7}});
    AddSentinel();
    window->Regenerate();
    window->RemoveFreeNodes();

    auto wallEdit = [this](CWall* wall, double thickness) {
        return [this, wall, thickness]() {
            std::vector<std::unique_ptr<CDrawObject>> copies;
            copies.push_back(wall->Clone());
            wall->SetThickness(thickness);
            window->Regenerate();
            window->PushUndo(std::make_unique<CObjectEditUndoRecord>(std::move(copies)));
        };
    };
    const std::vector<STEP> steps = {
        {"a slab on the room", [&]() { PushPlacement(addSlab(walls)); }, true},
        {"an inside dimension", [&]() {
             PushPlacement(AddChain(OBJ_INSIDE_DIMENSION, {3, -1}, {3, 5}, {walls[0], walls[2]}));
         }, true},
        {"an outside dimension", [&]() {
             PushPlacement(AddChain(OBJ_OUTSIDE_DIMENSION, {-1.5, 0}, {-1.5, 4}, {walls[3]}));
         }, true},
        {"a strip on the chain's free end", [&]() { PushPlacement(addStrip({0, -10}, {0, -6}, true)); }, true},
        {"a strip across the flanged one's joint", [&]() {
             PushPlacement(addStrip({10, -10}, {14, -10}, false));
         }, true},
        {"a roof", [&]() { PushPlacement(addRoof(40, 0)); }, true},
        {"a roof plane on a wall's corner", [&]() {
             PushPlacement(addRoofPlane({{0, 0}, {-3, 0}, {-3, -3}, {0, -3}}));
         }, true},
        // The slab's corners and the dimensions' faces follow the wall.
        {"a wall the slab and dimensions follow made thicker", wallEdit(walls[1], 0.35), true},
        // The bottom wall's neighbours are mitred again: the slab follows them too.
        {"the door's wall made thicker", wallEdit(walls[0], 0.3), true},
        // The inside chains place a text on the moved wall by its box, which must be the
        // moved one.
        {"the room's corner dragged", [this]() { DragJoint({0, 0}, {-0.5, -0.5}); }, true},
        {"a wall the slab follows moved", MoveStep([&]() { return walls[2]->GetId(); }, 0.0, 0.5), true},
        {"the slab erased", EraseStep({slab}), true},
        {"a strip moved", MoveStep([&]() { return middleStrip; }, 0.0, 1.0), true},
        {"the flanged strip erased", EraseStep({middleStrip}), true},
        {"the roof moved", MoveStep([&]() { return roof; }, 2.0, 1.0), true},
        // An axis across the room, the only one: it meets no other.
        {"an axis", [&]() {
             auto* axis = new CAxis(window);
             axis->AssignNewId();
             axis->SetVertexXY(0, -2, 2);
             axis->SetVertexXY(1, 8, 2);
             window->GetObjects().Add(axis);
             axis->FollowNodes();
             PushPlacement(*axis);
         }, true},
    };
    UndoAndRedoEach(steps);
}

} // namespace

namespace {

TEST_F(LocalRegenerationTest, OneWholeRegenerationLeavesChainsAsTwoAndAsTheLocalPath)
{
    // A room of plastered walls, a door in the bottom wall and a column at one corner,
    // measured by chains inside and outside; their texts sit on the walls by the walls' boxes.
    std::vector<CWall*> walls = AddPlasteredRoom();
    AddChain(OBJ_INSIDE_DIMENSION, {-1, 2}, {7, 2}, {walls[3], walls[1]});
    AddChain(OBJ_INSIDE_DIMENSION, {3, -1}, {3, 5}, {walls[0], walls[2]});
    AddChain(OBJ_OUTSIDE_DIMENSION, {0, 5.5}, {6, 5.5}, {walls[2]});
    AddChain(OBJ_OUTSIDE_DIMENSION, {-1.5, 0}, {-1.5, 4}, {walls[3]});
    AddChain(OBJ_OUTSIDE_DIMENSION, {0, -1.5}, {6, -1.5}, {walls[0]});
    AddSentinel();
    window->Regenerate();
    window->RemoveFreeNodes();

    const int32_t right = walls[1]->GetId();
    // Each step regenerates whole once: the plan must be settled then. Its undo and redo go
    // the local path, which must land where a whole regeneration does.
    const std::vector<STEP> steps = {
        {"a measured wall moved", MoveStep([&]() { return walls[2]->GetId(); }, 0.0, 0.5), true},
        // One text sat 0.55 m apart from where the next regeneration put it.
        {"the room's corner dragged", [this]() { DragJoint({0, 0}, {-0.5, -0.5}); }, true},
        {"the door's wall made thicker", [&]() {
             std::vector<std::unique_ptr<CDrawObject>> copies;
             copies.push_back(walls[0]->Clone());
             walls[0]->SetThickness(0.35);
             window->Regenerate();
             window->PushUndo(std::make_unique<CObjectEditUndoRecord>(std::move(copies)));
         }, true},
        {"a measured wall turned about its joint", [&]() {
             CDrawObject* wall = window->FindObjectById(right);
             ASSERT_NE(wall, nullptr);
             const POINT2D centre{wall->X(0), wall->Y(0)};
             wall->Rotate(10.0, &centre);
             wall->Reconnect();
             window->Regenerate();
             CIdArray ids;
             ids.Add(right);
             window->PushUndo(std::make_unique<CRotateUndoRecord>(centre.x, centre.y, 10.0, std::move(ids)));
         }, true},
        {"a measured wall erased", EraseStep({right}), true},
    };
    for (const STEP& c : steps) {
        const int32_t first = window->GetUndoCurrent();
        c.step();
        window->NumberUndoGroup(window->GetUndoCurrent() - first);
        const DRAWN_PLAN once = Snapshot();
        window->Regenerate();
        ExpectAlike(once, Snapshot(), std::string(c.name) + ": one whole regeneration against two");
        UndoStep();
        ExpectAsAFullRegeneration(std::string(c.name) + ", undone", c.local);
        RedoStep();
        ExpectAsAFullRegeneration(std::string(c.name) + ", redone", c.local);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The editing steps that change objects in place, driven as a user drives them: each step, its
// undo and its redo leave the plan as a whole regeneration does, and a step on kinds the local
// road covers leaves the far line alone.

namespace {

double g_sheetWallThickness = 0.3;
double g_sheetMemberThickness = 0.35;

// The wall sheet answered with a new thickness, OK pressed.
bool AnswerWallSheet(CDrawWnd*)
{
    TheSettings().Record(WALL_DEFAULTS).SetDouble(WallField::Thickness, g_sheetWallThickness);
    return true;
}

// The member sheet applies its answer to the member itself.
bool AnswerMemberSheet(CDrawWnd*, SettingsRecord, CBeam* member)
{
    if (member)
        member->SetThickness(g_sheetMemberThickness);
    return member != nullptr;
}

class EditingStepRegenerationTest : public LocalRegenerationTest {
protected:
    EditingStepRegenerationTest()
        : m_statusScope(status), m_driverScope(driver),
          m_previousWallSheet(SetWallSettingsSheetRunner(&AnswerWallSheet)),
          m_previousMemberSheet(SetMemberSettingsSheetRunner(&AnswerMemberSheet))
    {
        m_previousFrame = SetMainFrameServices(&frame);
        window->SetHost(&host);
        window->SetClientSize(400, 300);
        window->SetTransform(10.0, 10.0, 0.0, 0.0);
        window->SetPickTolerance(0.3);
        window->SetPainted(true);
        window->SetNodeLocked(false);
        window->SetAdvancedSnap(false);
        window->GetDrawTables().GetDrawingSettings().gridLock = 0;
        window->GetDrawTables().GetDrawingSettings().ortho = 0;
    }
    ~EditingStepRegenerationTest() override
    {
        window->CancelCommands();
        SetMemberSettingsSheetRunner(m_previousMemberSheet);
        SetWallSettingsSheetRunner(m_previousWallSheet);
        window->SetHost(nullptr);
        SetMainFrameServices(m_previousFrame);
    }

    // World to window pixels: ten a unit, (0, 0) at the bottom left of a 400 x 300 window.
    static int32_t Px(double x) { return int32_t(std::lround(x * 10.0)); }
    static int32_t Py(double y) { return int32_t(std::lround(300.0 - y * 10.0)); }
    void Click(double x, double y)
    {
        window->OnMouseMove(0, Px(x), Py(y));
        window->OnLButtonDown(0, Px(x), Py(y));
        window->OnLButtonUp(0, Px(x), Py(y));
    }
    void RightClick(double x, double y)
    {
        window->OnRightButtonDown(false, Px(x), Py(y));
        window->OnRightButtonUp();
    }
    void Start(int32_t id) { window->StartCommand(std::unique_ptr<CCommand>(CreateCommand(id, window))); }
    void Select(const std::vector<int32_t>& ids)
    {
        for (int32_t id : ids)
            if (CDrawObject* object = window->FindObjectById(id))
                object->Select();
        window->RebuildSelection();
    }

    CScriptedFrame frame;
    CScriptedHost host;
    CRecordingStatusSink status;
    CScriptedModalDriver driver;

private:
    CStatusSinkScope m_statusScope;
    CModalDriverScope m_driverScope;
    WallSettingsSheetRunner m_previousWallSheet;
    MemberSettingsSheetRunner m_previousMemberSheet;
    CMainFrameServices* m_previousFrame = nullptr;
};

TEST_F(EditingStepRegenerationTest, StepsThatChangeObjectsInPlaceLeaveThePlanAsAWholeRegeneration)
{
    // The room: a door in the bottom wall, columns at its right corners, a chain inside across
    // the side walls and one outside along the top wall.
    std::vector<CWall*> walls = AddPlasteredRoom();
    AddColumn(window, 6, 0, 0.4);
    AddChain(OBJ_INSIDE_DIMENSION, {-1, 2}, {7, 2}, {walls[3], walls[1]});
    AddChain(OBJ_OUTSIDE_DIMENSION, {0, 5.5}, {6, 5.5}, {walls[2]});
    // A ring of beams under a slab, and a tie beam alone.
    std::vector<int32_t> beams;
    for (const auto& [a, b] : std::vector<std::pair<POINT2D, POINT2D>>{
             {{20, 0}, {26, 0}}, {{26, 0}, {26, 4}}, {{26, 4}, {20, 4}}, {{20, 4}, {20, 0}}})
        beams.push_back(AddMember(OBJ_BEAM, a, b).GetId());
    auto* slab = new CSlab(window, CSlab::KIND_ROOM);
    slab->AssignNewId();
    for (int32_t id : beams)
        slab->AddParent(*window->FindObjectById(id), true);
    window->GetObjects().Add(slab);
    const int32_t tieBeam = AddMember(OBJ_TIE_BEAM, {20, -10}, {26, -10}).GetId();
    // Two strip foundations in a row.
    std::vector<CDrawObject*> strips;
    for (const auto& [a, b] : std::vector<std::pair<POINT2D, POINT2D>>{{{0, 20}, {5, 20}}, {{5, 20}, {10, 20}}}) {
        auto* strip = new CStripFoundation(window, OBJ_STRIP_FOUNDATION);
        strip->AssignNewId();
        strip->SetVertexXY(0, a.x, a.y);
        strip->SetVertexXY(1, b.x, b.y);
        window->GetObjects().Add(strip);
        strip->ConnectRestored();
        strips.push_back(strip);
    }
    // A wall apart: nothing joins it to the room.
    const int32_t loneWall = AddWall({{10, 10}, {14, 10}, 0.2, 0.1, 0.02, 25035}).GetId();
    AddSentinel();
    window->Regenerate();
    window->RemoveFreeNodes();

    std::vector<int32_t> wallIds;
    for (CWall* wall : walls)
        wallIds.push_back(wall->GetId());
    auto objedit = [this](std::vector<int32_t> ids, double thickness) {
        return [this, ids, thickness]() {
            g_sheetWallThickness = thickness;
            g_sheetMemberThickness = thickness;
            Select(ids);
            Start(CObjeditCommand::ID_OBJEDIT);
        };
    };
    // Beams are edited in the formwork mode, tie beams in the architectural one.
    constexpr int32_t kFormwork = CProject::MODE_FORMWORK;
    struct Case {
        const char* name;
        std::function<void()> step;
        bool local;   // false: the step reaches a kind the local road leaves to a whole one
        int32_t mode = CProject::MODE_ARCHITECTURAL;
    };
    const Case cases[] = {
        {"OBJEDIT of the door's wall, a column at its joint", objedit({wallIds[0]}, 0.3), true},
        {"OBJEDIT of a beam under the slab", objedit({beams[0]}, 0.35), true, kFormwork},
        {"OBJEDIT of a measured wall", objedit({wallIds[1]}, 0.35), true},
        // The room's walls reach each other through its columns; the wall apart is reached
        // only through its own note.
        {"OBJEDIT of three walls at once", objedit({wallIds[2], loneWall, wallIds[0]}, 0.25), true},
        {"OBJEDIT of the tie beam", objedit({tieBeam}, 0.3), true},
        {"OBJEDIT of a wall picked", [this]() {
             g_sheetWallThickness = 0.4;
             Start(CObjeditCommand::ID_OBJEDIT);
             Click(3, 4);
             window->OnChar(27);
         }, true},
        {"ENDEDIT of a measured wall's end", [this]() {
             Start(CEndeditCommand::ID_ENDEDIT);
             Click(0, 3);
             Click(-1, 5);
         }, true},
        {"ENDEDIT of a beam's end under the slab", [this]() {
             Start(CEndeditCommand::ID_ENDEDIT);
             Click(21, 0);
             Click(19, -1);
         }, true, kFormwork},
        {"the wall parameters: thickness and length", [this, &wallIds]() {
             Select({wallIds[2]});
             std::vector<WALLEDIT_ITEM> items(1);
             items[0].wallId = wallIds[2];
             WALL_PARAMS_CHOICE choice;
             choice.thicknessOn = true;
             choice.thickness = 0.3;
             choice.lengthOn = true;
             choice.length = 7.0;
             EXPECT_EQ(ApplyWallParams(*window, items, choice), 1);
         }, true},
        {"STRNODE of the room's corner", [this]() {
             Start(CStrnodeCommand::ID_STRNODE);
             Click(0, 0);
             window->OnRightButtonUp();
             Click(0, 0);
             Click(-0.5, -0.5);
         }, true},
        {"CLONE of a measured wall", [this, &wallIds]() {
             Select({wallIds[1]});
             Start(CCloneCommand::ID_CLONE);
             window->OnRightButtonUp();
             Click(6, 2);
             Click(9, 2);
             window->OnChar(27);
         }, true},
        {"ORDERNAME of a beam under the slab", [this]() {
             driver.AnswerInput(true, "K7");
             Start(COrdernameCommand::ID_ORDERNAME);
             Click(23, 0);
             window->OnChar(13);
         }, true, kFormwork},
        {"FNDDSP of two strips onto a line beside them", [this, &strips]() {
             std::unique_ptr<CCommand> command(CreateCommand(CFnddspCommand::ID_FNDDSP, window));
             CCommand* started = command.get();
             window->StartCommand(std::move(command));
             for (CDrawObject* strip : strips)
                 started->ToggleSelect(strip, false);
             window->OnRightButtonUp();
             Click(0, 20.2);
             Click(5, 20.2);
         }, true},
        {"SETDIR of a beam under the slab", [this]() {
             Start(CSetdirCommand::ID_SETDIR);
             Click(25, 0);
             Click(21, 0);
             RightClick(40, 40);
         }, true, kFormwork},
    };
    for (const Case& c : cases) {
        // The far line counts whole regenerations; a local step, undo or redo never reaches it.
        auto expectReach = [this, &c](int before, const std::string& when) {
            if (c.local) {
                EXPECT_EQ(sentinel->regenerations, before) << c.name << when << ": the whole plan was regenerated";
            } else {
                EXPECT_GT(sentinel->regenerations, before) << c.name << when << ": not regenerated whole";
            }
        };
        // Switched as the program switches it: the plan is drawn again whole.
        if (project.GetWorkingMode() != c.mode) {
            project.SetWorkingMode(c.mode);
            window->Regenerate();
        }
        const int32_t first = window->GetUndoCurrent();
        int regenerations = sentinel->regenerations;
        c.step();
        window->CancelCommands();
        EXPECT_GT(window->GetUndoCurrent(), first) << c.name << ": nothing was recorded";
        expectReach(regenerations, "");
        ExpectAsAFullRegeneration(std::string(c.name) + ", done", false);
        regenerations = sentinel->regenerations;
        window->Undo();
        expectReach(regenerations, ", undone");
        ExpectAsAFullRegeneration(std::string(c.name) + ", undone", false);
        regenerations = sentinel->regenerations;
        window->Redo();
        expectReach(regenerations, ", redone");
        ExpectAsAFullRegeneration(std::string(c.name) + ", redone", false);
    }
}

TEST_F(EditingStepRegenerationTest, EndEditRecordsTheEndsItsJoinsFree)
{
    // A short beam, and a long one whose end is dragged onto the short one's end almost along
    // it: the faces cross past the short beam's far end, so that end is left free of joins.
    project.SetWorkingMode(CProject::MODE_FORMWORK);
    auto addBeam = [this](POINT2D a, POINT2D b) -> CBeam& {
        auto* beam = new CBeam(window, OBJ_BEAM, 5);
        beam->AssignNewId();
        beam->SetVertexXY(0, a.x, a.y);
        beam->SetVertexXY(1, b.x, b.y);
        window->GetObjects().Add(beam);
        beam->ConnectRestored();
        return *beam;
    };
    CBeam& shortBeam = addBeam({30, 10}, {31, 10});
    CBeam& longBeam = addBeam({26, 10.3}, {33, 10.3});
    AddSentinel();
    window->Regenerate();
    ASSERT_FALSE(shortBeam.HasFlags2(OBJF2_RTRIM));
    const int regenerations = sentinel->regenerations;
    Start(CEndeditCommand::ID_ENDEDIT);
    Click(32.5, 10.3);
    Click(31, 10);
    window->CancelCommands();
    ASSERT_EQ(longBeam.GetNodeId(1), shortBeam.GetNodeId(1));
    EXPECT_EQ(sentinel->regenerations, regenerations) << "the whole plan was regenerated";
    // Not against a whole regeneration here: the regeneration that frees an end builds it
    // without its cap, and only the next one builds it afresh, whole or local alike.
    EXPECT_TRUE(shortBeam.HasFlags2(OBJF2_RTRIM)) << "done";
    window->Regenerate();
    // The mark the step set goes with its undo and comes back with its redo.
    window->Undo();
    EXPECT_FALSE(shortBeam.HasFlags2(OBJF2_RTRIM)) << "undone";
    ExpectAsAFullRegeneration("the end dragged, undone", false);
    window->Redo();
    EXPECT_TRUE(shortBeam.HasFlags2(OBJF2_RTRIM)) << "redone";
    ExpectAsAFullRegeneration("the end dragged, redone", false);
}

// Esc while a joint is dragged puts the joint and its objects back: only they are brought up
// to date, the plan as a whole regeneration leaves it, and no step is recorded.
TEST_F(EditingStepRegenerationTest, EscDuringAJointDragRegeneratesOnlyAroundTheJoint)
{
    AddPlasteredRoom();
    AddColumn(window, 6, 0, 0.4);
    AddSentinel();
    window->Regenerate();
    // STRNODE drags from the joint; ROTNODE turns about a centre from a reference point.
    const struct {
        const char* name;
        int32_t command;
        POINT2D joint;
        std::vector<POINT2D> clicks;   // after the joint is selected
        POINT2D cursor;
        POINT2D dragged;               // where the joint is then
    } cases[] = {
        {"the room's corner", CStrnodeCommand::ID_STRNODE, {0, 0}, {{0, 0}}, {-0.5, -0.5}, {-0.5, -0.5}},
        {"the corner holding the column", CStrnodeCommand::ID_STRNODE, {6, 0}, {{6, 0}}, {5.5, -0.5}, {5.5, -0.5}},
        {"the room's corner turned", CRotnodeCommand::ID_ROTNODE, {0, 0}, {{3, 0}, {0, 0}}, {3, -3}, {3, -3}},
        {"the corner holding the column turned", CRotnodeCommand::ID_ROTNODE, {6, 0}, {{6, 4}, {6, 0}}, {10, 4},
         {10, 4}},
    };
    for (const auto& c : cases) {
        const int32_t records = window->GetUndoCurrent();
        Start(c.command);
        Click(c.joint.x, c.joint.y);
        window->OnRightButtonUp();
        for (const POINT2D& p : c.clicks)
            Click(p.x, p.y);
        window->OnMouseMove(0, Px(c.cursor.x), Py(c.cursor.y));
        EXPECT_NE(window->FindNodeAt(c.dragged.x, c.dragged.y), nullptr) << c.name << ": the joint was not dragged";
        regenerationsBeforeStep = sentinel->regenerations;
        window->OnChar(27);
        EXPECT_EQ(window->GetUndoCurrent(), records) << c.name << ": a step was recorded";
        ExpectAsAFullRegeneration(std::string(c.name) + ", Esc", true);
        window->CancelCommands();
    }
}

// Esc in ORDERNAME names nothing: only what was picked, drawn selected, is brought up to date,
// the plan is left as a whole regeneration leaves it, and no step is recorded.
TEST_F(EditingStepRegenerationTest, EscInOrdernameRegeneratesOnlyAroundThePicked)
{
    AddPlasteredRoom();
    AddColumn(window, 6, 0, 0.4);
    std::vector<int32_t> beams;
    for (const auto& [a, b] : std::vector<std::pair<POINT2D, POINT2D>>{
             {{20, 0}, {26, 0}}, {{26, 0}, {26, 4}}, {{26, 4}, {20, 4}}, {{20, 4}, {20, 0}}})
        beams.push_back(AddMember(OBJ_BEAM, a, b).GetId());
    auto* slab = new CSlab(window, CSlab::KIND_ROOM);
    slab->AssignNewId();
    for (int32_t id : beams)
        slab->AddParent(*window->FindObjectById(id), true);
    window->GetObjects().Add(slab);
    AddSentinel();
    window->Regenerate();
    constexpr int32_t kFormwork = CProject::MODE_FORMWORK;
    const struct {
        const char* name;
        std::vector<POINT2D> picks;
        int32_t mode;
    } cases[] = {
        {"nothing picked", {}, CProject::MODE_ARCHITECTURAL},
        {"the door", {{1.5, 0}}, CProject::MODE_ARCHITECTURAL},
        {"both columns of the right wall", {{6, 4}, {6, 0}}, CProject::MODE_ARCHITECTURAL},
        {"a beam under the slab", {{23, 0}}, kFormwork},
    };
    for (const auto& c : cases) {
        if (project.GetWorkingMode() != c.mode) {
            project.SetWorkingMode(c.mode);
            window->Regenerate();
        }
        const int32_t records = window->GetUndoCurrent();
        driver.AnswerInput(true, "K1");
        Start(COrdernameCommand::ID_ORDERNAME);
        for (const POINT2D& p : c.picks)
            Click(p.x, p.y);
        const auto* command = dynamic_cast<const COrdernameCommand*>(window->GetCommand());
        ASSERT_NE(command, nullptr) << c.name;
        ASSERT_EQ(command->GetPicked().size(), c.picks.size()) << c.name << ": not all were picked";
        regenerationsBeforeStep = sentinel->regenerations;
        window->OnChar(27);
        EXPECT_EQ(window->GetUndoCurrent(), records) << c.name << ": a step was recorded";
        EXPECT_TRUE(window->GetSelectedObjectIds().empty()) << c.name << ": still selected";
        ExpectAsAFullRegeneration(std::string(c.name) + ", Esc", true);
        window->CancelCommands();
    }
}

} // namespace

namespace {

TEST_F(LocalRegenerationTest, AxisStepsJoinTheirCrossingsAgainLocally)
{
    // A room of plastered walls on a grid of four axes, its corners at the crossings (the
    // column's too), a short axis not stretched to the border meeting only the bottom one,
    // and a line far away.
    std::vector<CWall*> walls = AddPlasteredRoom();
    auto addAxis = [this](POINT2D a, POINT2D b) -> CAxis& {
        auto* axis = new CAxis(window);
        axis->AssignNewId();
        axis->SetVertexXY(0, a.x, a.y);
        axis->SetVertexXY(1, b.x, b.y);
        window->GetObjects().Add(axis);
        // As the axis command leaves them: every axis finds its crossings with the new one.
        const std::vector<CDrawObject*> axes = window->GetObjectsOfType(OBJ_AXIS);
        for (CDrawObject* other : axes)
            other->FollowNodes();
        return *axis;
    };
    addAxis({0, -2}, {0, 8});
    const int32_t right = addAxis({6, -2}, {6, 8}).GetId();
    const int32_t bottom = addAxis({-2, 0}, {9, 0}).GetId();
    addAxis({-2, 4}, {9, 4});
    CAxis& shortOne = addAxis({2, -1}, {2, 1});
    shortOne.SetExtendToBorder(false);
    const int32_t shortAxis = shortOne.GetId();
    AddSentinel();
    window->Regenerate();
    window->RemoveFreeNodes();
    ASSERT_NE(window->FindNodeAt(6, 4), nullptr);
    ASSERT_EQ(window->FindNodeAt(6, 4)->GetColumnCount(), 1);

    auto rotateStep = [this](std::function<int32_t()> id, POINT2D centre, double angle) {
        return [this, id, centre, angle]() {
            CDrawObject* object = window->FindObjectById(id());
            ASSERT_NE(object, nullptr);
            object->Rotate(angle, &centre);
            object->Reconnect();
            window->Regenerate();
            CIdArray ids;
            ids.Add(object->GetId());
            window->PushUndo(std::make_unique<CRotateUndoRecord>(centre.x, centre.y, angle, std::move(ids)));
        };
    };
    int32_t placed = 0;
    const std::vector<STEP> steps = {
        {"an axis placed across two", [&]() {
             CAxis& axis = addAxis({-2, 2}, {9, 2});
             placed = axis.GetId();
             PushPlacement(axis);
         }, true},
        // The walls' corners at its crossings follow it, and the column's joint with them.
        {"the bottom axis moved with the walls on it", [&]() {
             MoveStep([&]() { return bottom; }, 0.0, 0.5)();
             ASSERT_EQ(walls[0]->Y(0), 0.5);
         }, true},
        {"the right axis moved past the column", MoveStep([&]() { return right; }, 1.5, 0.0), true},
        // It leaves the bottom axis and meets the placed one: the joint it left stays fixed.
        {"the short axis moved across another", MoveStep([&]() { return shortAxis; }, 0.0, 2.0), true},
        {"the right axis turned", rotateStep([&]() { return right; }, {6, 2}, 20.0), true},
        {"the placed axis erased", EraseStep({placed}), true},
        {"the bottom axis erased", EraseStep({bottom}), true},
        // A wall placed on a crossing, and taken from one.
        {"a wall onto a crossing", [&]() { PushPlacement(AddWall({{6, 4}, {6, 7}})); }, true},
        {"a wall off the crossings", EraseStep({walls[2]->GetId()}), true},
    };
    UndoAndRedoEach(steps);
}

} // namespace

namespace {

TEST_F(LocalRegenerationTest, AJointLeftByItsAxesMovesWhenTheyMeetAgain)
{
    // A short axis not stretched to the border across a long one, a wall ending at their
    // crossing.
    auto addAxis = [this](POINT2D a, POINT2D b) {
        auto* axis = new CAxis(window);
        axis->AssignNewId();
        axis->SetVertexXY(0, a.x, a.y);
        axis->SetVertexXY(1, b.x, b.y);
        window->GetObjects().Add(axis);
        axis->FollowNodes();
        return axis->GetId();
    };
    addAxis({-2, 0}, {9, 0});
    const int32_t shortAxis = addAxis({2, -1}, {2, 1});
    static_cast<CAxis*>(window->FindObjectById(shortAxis))->SetExtendToBorder(false);
    AddWall({{2, 0}, {2, 5}});
    AddSentinel();
    window->Regenerate();
    window->RemoveFreeNodes();
    // Off the long axis (the joint stays fixed where they met), then across it elsewhere;
    // both steps taken back and made again one after the other. Taking back the first finds
    // the joint by none of the step's objects.
    MoveStep([&]() { return shortAxis; }, 0.0, 2.0)();
    MoveStep([&]() { return shortAxis; }, 1.0, -2.0)();
    for (const char* when : {"second move undone", "first move undone"}) {
        UndoStep();
        window->RemoveFreeNodes();
        ExpectAsAFullRegeneration(when, true);
    }
    for (const char* when : {"first move redone", "second move redone"}) {
        RedoStep();
        window->RemoveFreeNodes();
        ExpectAsAFullRegeneration(when, true);
    }
}

} // namespace

namespace {

// The drafting kinds that read only themselves, their joints and their parents: placed, taken
// back and put again, moved and erased, each beside walls and a slab, must leave the plan as a
// whole regeneration without reaching the far line.
TEST_F(LocalRegenerationTest, DraftingKindsThatReadOnlyThemselvesStepLocally)
{
    std::vector<CWall*> walls = AddPlasteredRoom();
    CSlab& slab = AddSlabOnRoom(walls);
    const int32_t slabId = slab.GetId();
    AddSentinel();
    window->Regenerate();
    window->RemoveFreeNodes();

    auto place = [this](CDrawObject* object) {
        object->AssignNewId();
        window->GetObjects().Add(object);
        object->ConnectNew();
        PushPlacement(*object);
        return object->GetId();
    };
    int32_t text = 0, slabHatch = 0, freeHatch = 0, hole = 0, label = 0, mark = 0, stroke = 0, picture = 0,
            curve = 0, bar = 0;
    auto polygon = [](CDrawObject& object, std::initializer_list<POINT2D> points) {
        object.RemoveVertices(object.GetVertexCount());
        for (const POINT2D& p : points)
            object.AppendVertex(p.x, p.y, 0.0);
    };
    const std::vector<STEP> steps = {
        {"a text placed in the room", [&]() {
             auto* t = new CText(window);
             t->SetText("Living\rroom");
             t->SetVertexXY(0, 1, 2);
             t->SetVertexXY(1, 2, 2);
             text = place(t);
         }, true},
        {"the text moved", MoveStep([&]() { return text; }, 0.5, 0.25), true},
        {"the text erased", EraseLaterStep(text), true},
        // The hatch takes the slab's corners and holes: the slab comes along as its parent.
        {"a hatch placed on the slab", [&]() {
             auto* h = new CHatch(window);
             h->AddParent(*window->FindObjectById(slabId), true);
             slabHatch = place(h);
         }, true},
        {"a hole placed in the hatched slab", [&]() {
             auto* h = new CSlabHole(window);
             polygon(*h, {{1, 1}, {2, 1}, {2, 2}, {1, 2}});
             h->AddParent(*window->FindObjectById(slabId), true);
             hole = place(h);
         }, true},
        {"the hole moved", MoveStep([&]() { return hole; }, 0.5, 0.5), true},
        {"the hole erased", EraseLaterStep(hole), true},
        {"the slab's hatch erased", EraseLaterStep(slabHatch), true},
        {"a free hatch placed over a wall", [&]() {
             auto* h = new CHatch(window);
             polygon(*h, {{-1, -1}, {2, -1}, {2, 1}, {-1, 1}});
             freeHatch = place(h);
         }, true},
        {"the free hatch moved", MoveStep([&]() { return freeHatch; }, 1.0, 0.0), true},
        {"the free hatch erased", EraseLaterStep(freeHatch), true},
        {"a label pointing at a wall", [&]() {
             auto* l = new CLabel(window);
             l->SetText(std::string("Brick"));
             for (int i = 0; i < l->GetVertexCount(); ++i)
                 l->SetVertexXY(i, 3 + i, -1 - i);
             label = place(l);
         }, true},
        {"the label moved", MoveStep([&]() { return label; }, 0.0, -1.0), true},
        {"the label erased", EraseLaterStep(label), true},
        {"a section level mark", [&]() {
             auto* m = new CSectionLevelMark(window);
             m->SetVertexXY(0, 7, 1);
             mark = place(m);
         }, true},
        {"the section level mark moved", MoveStep([&]() { return mark; }, 0.5, 0.0), true},
        {"the section level mark erased", EraseLaterStep(mark), true},
        {"a freehand line across the room", [&]() {
             auto* f = new CFreehandLine(window);
             polygon(*f, {{0.5, 0.5}, {1, 1.5}, {2, 1.2}, {3, 2}});
             stroke = place(f);
         }, true},
        {"the freehand line moved", MoveStep([&]() { return stroke; }, 0.0, 0.5), true},
        {"the freehand line erased", EraseLaterStep(stroke), true},
        {"a picture", [&]() {
             auto* b = new CBitmapObject(window);
             b->SetVertexXY(0, 2, 1);
             b->SetWidth(1.5);
             b->SetHeight(1.0);
             picture = place(b);
         }, true},
        {"the picture moved", MoveStep([&]() { return picture; }, -0.5, 0.0), true},
        {"the picture erased", EraseLaterStep(picture), true},
        // Its first joint is the room's corner, which the walls share.
        {"a curve from a wall corner", [&]() {
             auto* c = new CCurve(window, CURVE_BEZIER);
             c->SetVertexXY(0, 0, 0);
             c->SetVertexXY(1, -1, -1);
             c->AppendVertex(-2, 0, 0.0);
             c->AddNodeSlots(1);
             curve = place(c);
             ASSERT_EQ(window->FindNodeAt(0, 0)->GetList(NODE_LIST_WALLS).size(), 2u);
         }, true},
        {"the curve moved off the corner", MoveStep([&]() { return curve; }, -0.5, 0.0), true},
        {"the curve erased", EraseLaterStep(curve), true},
        // Its label and mark sit along its own segments.
        {"a bar with a label and a mark", [&]() {
             auto* r = new CReinforcement(window);
             polygon(*r, {{1, 1}, {3, 1}, {3, 2}});
             r->SetSegments({2.0, 1.0}, {0.0, 90.0});
             r->Labels().push_back(BAR_LABEL{});
             r->Labels().back().segment = 1;
             r->Labels().back().fraction = 0.5;
             r->Labels().back().text = "2x12";
             r->SetMarkShown(true);
             r->SetMarkText("12");
             r->SetMarkSegment(2);
             r->SetMarkFraction(0.25);
             bar = place(r);
         }, true},
        {"the bar moved", MoveStep([&]() { return bar; }, 0.5, 0.5), true},
        {"the bar erased", EraseLaterStep(bar), true},
    };
    UndoAndRedoEach(steps);
}

} // namespace

namespace {

// Single footings and tie beams: a footing reads its column and the tie beams and panels at
// the column's joint, and cuts the lower tie beams there; a tie beam is cut by the footings
// and strip foundations at its ends. Each step, taken back and made again, must leave the plan
// as a whole regeneration without reaching the far line.
TEST_F(LocalRegenerationTest, FootingsAndTieBeamsStepLocally)
{
    // The room's corner column at (6, 4) and a second column at (12, 4), the second with a
    // footing from the start; a strip foundation ends at a third column's joint.
    std::vector<CWall*> walls = AddPlasteredRoom();
    AddSlabOnRoom(walls);
    const int32_t cornerColumn = window->FindNodeAt(6, 4)->GetList(NODE_LIST_COLUMNS).front();
    const int32_t farColumn = AddColumn(window, 12, 4, 0.4).GetId();
    const int32_t farFooting = AddFootingUnder(farColumn, 1.6).GetId();
    auto* strip = new CStripFoundation(window, OBJ_STRIP_FOUNDATION);
    strip->AssignNewId();
    strip->SetVertexXY(0, 12, -4);
    strip->SetVertexXY(1, 18, -4);
    window->GetObjects().Add(strip);
    strip->ConnectRestored();
    AddColumn(window, 18, -4, 0.4);
    AddSentinel();
    window->Regenerate();
    window->RemoveFreeNodes();

    // Footing tops at their edges lie at 0 - 0.4 + 0.3 = -0.1: a tie beam below is cut by the
    // footings, one above cuts their lines.
    auto tieBeam = [this](POINT2D a, POINT2D b, double elevation) -> CBeam& {
        CBeam& tie = AddMember(OBJ_TIE_BEAM, a, b);
        tie.SetElevation(elevation);
        return tie;
    };
    int32_t footing = 0, lowTie = 0, highTie = 0, stripTie = 0;
    auto resize = [this](const int32_t& id, double size) {
        return [this, &id, size]() {
            auto* f = dynamic_cast<CSingleFooting*>(window->FindObjectById(id));
            ASSERT_NE(f, nullptr);
            std::vector<std::unique_ptr<CDrawObject>> copies;
            copies.push_back(f->Clone());
            f->SetWidth(size);
            f->SetHeight(size);
            window->Regenerate();
            window->PushUndo(std::make_unique<CObjectEditUndoRecord>(std::move(copies)));
        };
    };
    const std::vector<STEP> steps = {
        // Two walls, a slab's corner and the column meet where the footing stands.
        {"a footing under the room's corner column", [&]() {
             footing = AddFootingUnder(cornerColumn, 1.5).GetId();
             PushPlacement(*window->FindObjectById(footing));
         }, true},
        {"the footing made larger", resize(footing, 2.0), true},
        {"a tie beam below the footings between them", [&]() {
             lowTie = tieBeam({6, 4}, {12, 4}, -0.5).GetId();
             PushPlacement(*window->FindObjectById(lowTie));
         }, true},
        {"the far footing made larger", resize(farFooting, 2.2), true},
        {"a tie beam above the footings' edges", [&]() {
             highTie = tieBeam({12, 4}, {12, 10}, 0.0).GetId();
             PushPlacement(*window->FindObjectById(highTie));
         }, true},
        {"the low tie beam moved off the columns", MoveStep([&]() { return lowTie; }, 0.0, -1.0), true},
        {"the far column moved with its footing", MoveStep([&]() { return farColumn; }, 0.5, 0.0), true},
        // The strip cuts the tie beam, and the tie beam the strip.
        {"a tie beam onto the strip's end", [&]() {
             stripTie = tieBeam({12, -4}, {12, -8}, -0.5).GetId();
             PushPlacement(*window->FindObjectById(stripTie));
         }, true},
        {"the tie beam on the strip erased", EraseLaterStep(stripTie), true},
        {"the high tie beam erased", EraseLaterStep(highTie), true},
        // Kept: the footing's steps below cut it and give it back.
        {"a tie beam below from the corner column", [&]() {
             PushPlacement(tieBeam({6, 4}, {6, 9}, -0.5));
         }, true},
        {"the footing moved", MoveStep([&]() { return footing; }, 0.5, 0.5), true},
        {"the footing erased", EraseLaterStep(footing), true},
    };
    UndoAndRedoEach(steps);
}

} // namespace

namespace {

// Panels, loads and slab edges: a panel cuts the beams at its joints and the footings and strips
// there, and holds the ends of walls at them; a load reads only itself; a slab edge is a
// member like a wall, a beam or a strip foundation and the slabs on it follow as its children.
// Each step, taken back and made again, must leave the plan as a whole regeneration without
// reaching the far line.
TEST_F(LocalRegenerationTest, PanelsLoadsAndSlabEdgesStepLocally)
{
    std::vector<CWall*> walls = AddPlasteredRoom();
    AddSlabOnRoom(walls);
    // A footing under the room's corner column; a row of two beams at an angle with a free
    // end, and a wall with a free end, away from the room.
    const int32_t cornerColumn = window->FindNodeAt(6, 4)->GetList(NODE_LIST_COLUMNS).front();
    AddFootingUnder(cornerColumn, 1.5);
    AddMember(OBJ_BEAM, {0, -10}, {4, -10});
    AddMember(OBJ_BEAM, {4, -10}, {8, -8});
    AddWall({{12, -2}, {12, 2}});
    AddSentinel();
    window->Regenerate();
    window->RemoveFreeNodes();

    auto panel = [this](POINT2D a, POINT2D b) -> CBeam& {
        auto* p = new CBeam(window, OBJ_BEAM, CBeam::SUBTYPE_PANEL);
        p->AssignNewId();
        p->SetVertexXY(0, a.x, a.y);
        p->SetVertexXY(1, b.x, b.y);
        p->SetThickness(0.3);
        p->SetDelta(0.15);
        window->GetObjects().Add(p);
        p->ConnectRestored();
        return *p;
    };
    auto place = [this](CDrawObject& object) {
        PushPlacement(object);
        return object.GetId();
    };
    // A slab on four edges of one kind, the edges around (x, 10)..(x + 4, 13).
    auto edgedSlab = [this](double x, const std::function<CDrawObject&(POINT2D, POINT2D)>& edge) {
        const POINT2D corners[4] = {{x, 10}, {x + 4, 10}, {x + 4, 13}, {x, 13}};
        auto* s = new CSlab(window, CSlab::KIND_ROOM);
        s->AssignNewId();
        window->GetObjects().Add(s);
        std::vector<int32_t> ids;
        for (int i = 0; i < 4; ++i) {
            CDrawObject& e = edge(corners[i], corners[(i + 1) % 4]);
            s->AddParent(e, true);
            ids.push_back(e.GetId());
        }
        window->Regenerate();
        window->PushUndo(std::make_unique<CCreateUndoRecord>(s, true));
        return ids;
    };
    auto archEdge = [this](POINT2D a, POINT2D b) -> CDrawObject& {
        return AddWall({a, b}, OBJ_ARCH_SLAB_EDGE);
    };
    auto structEdge = [this](POINT2D a, POINT2D b) -> CDrawObject& {
        auto* e = new CBeam(window, OBJ_STRUCT_SLAB_EDGE, OBJ_STRUCT_SLAB_EDGE);
        e->AssignNewId();
        e->SetVertexXY(0, a.x, a.y);
        e->SetVertexXY(1, b.x, b.y);
        window->GetObjects().Add(e);
        e->ConnectRestored();
        return *e;
    };
    auto raftEdge = [this](POINT2D a, POINT2D b) -> CDrawObject& {
        auto* e = new CStripFoundation(window, OBJ_RAFT_SLAB_EDGE);
        e->AssignNewId();
        e->SetVertexXY(0, a.x, a.y);
        e->SetVertexXY(1, b.x, b.y);
        window->GetObjects().Add(e);
        e->ConnectRestored();
        return *e;
    };
    int32_t beamPanel = 0, wallPanel = 0, columnPanel = 0, pointLoad = 0, lineLoad = 0, cornerEdge = 0;
    std::vector<int32_t> archEdges, structEdges, raftEdges;
    const std::vector<STEP> steps = {
        // It cuts both beams of the row where they meet.
        {"a panel across the beams' joint", [&]() { beamPanel = place(panel({4, -10}, {4, -7})); }, true},
        // The first beam is reached through the second, at the joint the panel cuts it.
        {"a beam on the row's free end", [&]() { PushPlacement(AddMember(OBJ_BEAM, {8, -8}, {8, -5})); }, true},
        {"the panel's free end dragged", [this]() { DragJoint({4, -7}, {4.5, -6.5}); }, true},
        {"the panel moved off the joint", MoveStep([&]() { return beamPanel; }, 1.0, 0.0), true},
        {"a beam into the panel's joint", [&]() {
             PushPlacement(AddMember(OBJ_BEAM, {5, -10}, {5, -13}));
         }, true},
        {"the beams' panel erased", EraseLaterStep(beamPanel), true},
        // The wall's end there is no longer free.
        {"a panel on a wall's free end", [&]() { wallPanel = place(panel({12, 2}, {15, 2})); }, true},
        {"the wall's panel moved", MoveStep([&]() { return wallPanel; }, 0.0, 1.0), true},
        // The column's footing gives way to it.
        {"a panel from the footing's column", [&]() { columnPanel = place(panel({6, 4}, {9, 4})); }, true},
        {"the footing's panel erased", EraseLaterStep(columnPanel), true},
        {"a point load", [&]() {
             auto* l = new CLoad(window, CLoad::TYPE_POINT);
             l->AssignNewId();
             l->SetVertexXY(0, 2, 2);
             l->SetG(500);
             window->GetObjects().Add(l);
             pointLoad = place(*l);
         }, true},
        {"the point load moved", MoveStep([&]() { return pointLoad; }, 0.5, 0.0), true},
        {"a line load along a wall", [&]() {
             auto* l = new CLoad(window, CLoad::TYPE_LINE);
             l->AssignNewId();
             l->SetVertexXY(0, 0, 4);
             l->SetVertexXY(1, 6, 4);
             l->SetQ(200);
             window->GetObjects().Add(l);
             lineLoad = place(*l);
         }, true},
        {"the line load erased", EraseLaterStep(lineLoad), true},
        {"the point load erased", EraseLaterStep(pointLoad), true},
        {"a slab on architectural edges", [&]() { archEdges = edgedSlab(0, archEdge); }, true},
        {"an architectural edge the slab follows moved", MoveStep([&]() { return archEdges[2]; }, 0.0, 0.5), true},
        {"a slab on structural edges", [&]() { structEdges = edgedSlab(8, structEdge); }, true},
        {"a structural edge the slab follows moved", MoveStep([&]() { return structEdges[1]; }, 0.5, 0.0), true},
        {"a slab on raft edges", [&]() { raftEdges = edgedSlab(16, raftEdge); }, true},
        {"a raft edge the slab follows moved", MoveStep([&]() { return raftEdges[2]; }, 0.0, 0.5), true},
        // An edge from the room's corner, where two plastered walls meet.
        {"an architectural edge from a wall corner", [&]() {
             cornerEdge = place(AddWall({{0, 4}, {0, 10}}, OBJ_ARCH_SLAB_EDGE));
         }, true},
        {"the edge from the corner erased", EraseLaterStep(cornerEdge), true},
        {"a structural edge under its slab erased", [&]() {
             ASSERT_FALSE(structEdges.empty());
             EraseStep({structEdges[0]})();
         }, true},
    };
    UndoAndRedoEach(steps);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Blocks and library objects, driven as a user drives them: a table from the shipped catalogue
// on a hatched slab (the hatch leaves its outline out), a washbasin beside a wall, and a block
// of lines, a circle, a text and an arc it owns. Each step, its undo and its redo leave the plan
// as a whole regeneration does without reaching the far line.

namespace {

class BlockAndLibraryRegenerationTest : public EditingStepRegenerationTest {
protected:
    BlockAndLibraryRegenerationTest() : m_guard({LIBRARY_DEFAULTS, DRAFTING_DEFAULTS}), m_previousFolder(GetProgramFolder())
    {
        SetProgramFolder(SourceDir() + "/data");
        ClearLibraryCache();
    }
    ~BlockAndLibraryRegenerationTest() override
    {
        ClearLibraryCache();
        SetProgramFolder(m_previousFolder);
    }

    // An item of the shipped catalogue at the point, not yet in the plan.
    CLibraryObject* Item(const char* file, POINT2D at)
    {
        CRawRecord d = TheSettings().Record(LIBRARY_DEFAULTS);
        d.SetText(LibraryField::LibraryFile, LibraryField::LibraryFileSize, file);
        d.SetInt(LibraryField::InsertionMode, 0);
        d.SetDouble(LibraryField::Angle, 0.0);
        auto* item = new CLibraryObject(window);
        EXPECT_FALSE(item->IsLibraryMissing()) << file;
        item->SetVertexXY(0, at.x, at.y);
        return item;
    }

    int32_t NewestObjectId() const
    {
        int32_t newest = 0;
        for (const CDrawObject* object : window->GetObjects())
            newest = std::max(newest, object->GetId());
        return newest;
    }

    std::vector<int32_t> ObjectIds() const
    {
        std::vector<int32_t> ids;
        for (const CDrawObject* object : window->GetObjects())
            ids.push_back(object->GetId());
        std::sort(ids.begin(), ids.end());
        return ids;
    }

private:
    CSettingsRecordGuard m_guard;
    std::string m_previousFolder;
};

TEST_F(BlockAndLibraryRegenerationTest, StepsOnBlocksAndLibraryObjectsStayLocal)
{
    std::vector<CWall*> walls = AddPlasteredRoom();
    // The slab takes the room's walls as its parents, as the slab command leaves it.
    auto* slabObject = new CSlab(window, CSlab::KIND_ROOM);
    slabObject->AssignNewId();
    for (CWall* wall : walls)
        slabObject->AddParent(*wall, true);
    window->GetObjects().Add(slabObject);
    CSlab& slab = *slabObject;
    auto* hatch = new CHatch(window);
    hatch->AssignNewId();
    window->GetObjects().Add(hatch);
    hatch->AddParent(slab, true);
    const int32_t slabId = slab.GetId();
    const int32_t hatchId = hatch->GetId();
    AddSentinel();
    window->Regenerate();
    window->RemoveFreeNodes();
    auto holes = [&]() {
        return static_cast<const CHatch*>(window->FindObjectById(hatchId))->GetRegion().holes.size();
    };
    ASSERT_EQ(holes(), 0u);

    // Placed as the tests above place objects: regenerated whole, so only its undo and redo
    // are local.
    auto place = [this](CDrawObject* object) {
        if (object->GetId() == 0)
            object->AssignNewId();
        window->GetObjects().Add(object);
        object->ConnectNew();
        PushPlacement(*object);
        return object->GetId();
    };
    int32_t table = 0, basin = 0, block = 0;
    std::vector<int32_t> beforeExplosion, afterExplosion;
    // The commands as a user runs them on one object, picked by id when the row runs.
    auto move = [this](const int32_t& id, POINT2D from, POINT2D to) {
        return [this, &id, from, to]() {
            Select({id});
            Start(CMoveCommand::ID_MOVE);
            Click(from.x, from.y);
            Click(to.x, to.y);
        };
    };
    auto rotate = [this](const int32_t& id, POINT2D centre, POINT2D from, POINT2D to) {
        return [this, &id, centre, from, to]() {
            Select({id});
            Start(CRotateCommand::ID_ROTATE);
            window->OnRightButtonUp();
            Click(centre.x, centre.y);
            Click(from.x, from.y);
            Click(to.x, to.y);
        };
    };
    auto erase = [this](const int32_t& id) {
        return [this, &id]() {
            ASSERT_NE(window->FindObjectById(id), nullptr);
            Select({id});
            Start(CEraseCommand::ID_ERASE);
        };
    };
    // A copy mirrored about the line from a to b, the source kept or taken away.
    auto mirror = [this](const int32_t& id, POINT2D a, POINT2D b, bool deleteSource) {
        return [this, &id, a, b, deleteSource]() {
            CMirrorCommand::SetDeletesSources(deleteSource);
            Select({id});
            Start(CMirrorCommand::ID_MIRROR);
            window->OnRightButtonUp();
            Click(a.x, a.y);
            Click(b.x, b.y);
        };
    };
    // Scaled about the base by the distance to the second point; the source is taken away.
    auto scale = [this](const int32_t& id, POINT2D base, POINT2D to) {
        return [this, &id, base, to]() {
            Select({id});
            Start(CScaleCommand::ID_SCALE_DISTANCE);
            window->OnRightButtonUp();
            Click(base.x, base.y);
            Click(to.x, to.y);
        };
    };
    struct ROW {
        const char* name;
        std::function<void()> step;
        bool stepLocal;   // false: the step itself regenerates whole; its undo and redo never do
    };
    const ROW rows[] = {
        // The table is a child of the slab, whose hatch leaves the table's outline out.
        {"a table placed on the hatched slab", [&]() {
             CLibraryObject* item = Item("MASA1.ZLB", {2, 1.5});
             item->AssignNewId();
             item->AddParent(*window->FindObjectById(slabId), true);
             table = place(item);
             EXPECT_EQ(holes(), 1u) << "the fixture must show the table's outline in the hatch";
         }, false},
        {"the table moved", move(table, {2, 1.5}, {3, 2}), true},
        {"the table turned", rotate(table, {3, 2}, {4, 2}, {3, 3}), true},
        {"the table mirrored across the room, kept", mirror(table, {0, 2}, {6, 2}, false), true},
        {"the table erased", erase(table), true},
        {"a washbasin placed against a wall", [&]() { basin = place(Item("LAVABO1.ZLB", {-1, 2})); }, false},
        {"the washbasin moved", move(basin, {-1, 2}, {-1.5, 3}), true},
        {"the washbasin turned", rotate(basin, {-1.5, 3}, {-0.5, 3}, {-1.5, 4}), true},
        // The copies take the source's place in the rows after.
        {"the washbasin mirrored, taken away", [&]() {
             mirror(basin, {-2, 0}, {-2, 4}, true)();
             basin = NewestObjectId();
         }, true},
        {"the washbasin scaled to half", [&]() {
             scale(basin, {-2.5, 3}, {-2.5, 3.5})();
             basin = NewestObjectId();
         }, true},
        {"the washbasin erased", erase(basin), true},
        {"a block placed in the room", [&]() {
             auto* b = new CBlock(window);
             b->SetVertexXY(0, 3, 2);
             b->AddLine(-1, -0.5, 1, -0.5, 1);
             b->AddLine(1, -0.5, 1, 0.5, 1);
             b->AddLine(1, 0.5, -1, 0.5, 2);
             b->AddCircle(0, 0, 0.25, 3);
             b->AddText("A-A", -0.5, 0.6, 0.2, "Arial", 0.0, 1, 0, 24);
             auto arc = std::make_unique<CArc>(window);
             arc->AssignNewId();
             arc->SetVertexXY(0, 3.5, 2.0);
             arc->SetVertexXY(1, 3.0, 2.5);
             arc->SetVertexXY(2, 3.0 + 0.5 * std::sqrt(0.5), 2.0 + 0.5 * std::sqrt(0.5));
             arc->SetVertexXY(3, 3.0, 2.0);
             arc->SetRadius(0.5);
             arc->SetAngles(0.0, 90.0);
             b->AddChild(std::move(arc));
             block = place(b);
         }, false},
        {"the block moved", move(block, {3, 2}, {3.5, 1.5}), true},
        {"the block turned", rotate(block, {3.5, 1.5}, {4.5, 1.5}, {3.5, 2.5}), true},
        // Its pieces, the owned arc among them, become objects; undone, the block is back alone.
        {"the block exploded", [&]() {
             beforeExplosion = ObjectIds();
             Select({block});
             Start(CGenexplodeCommand::ID_GENEXPLODE);
             window->OnRightButtonUp();
             EXPECT_EQ(window->FindObjectById(block), nullptr);
             afterExplosion = ObjectIds();
             EXPECT_EQ(afterExplosion.size(), beforeExplosion.size() - 1 + 6) << "3 lines, a circle, a text, an arc";
         }, true},
    };
    for (const ROW& c : rows) {
        const int32_t first = window->GetUndoCurrent();
        regenerationsBeforeStep = sentinel->regenerations;
        c.step();
        window->DeselectAllObjects();
        ASSERT_GT(window->GetUndoCurrent(), first) << c.name << ": no step was recorded";
        ExpectAsAFullRegeneration(c.name, c.stepLocal);
        UndoStep();
        ExpectSweepAsAWalk(std::string(c.name) + ", undone");
        ExpectAsAFullRegeneration(std::string(c.name) + ", undone", true);
        if (!beforeExplosion.empty()) {
            EXPECT_EQ(ObjectIds(), beforeExplosion) << c.name << ", undone";
        }
        RedoStep();
        ExpectSweepAsAWalk(std::string(c.name) + ", redone");
        ExpectAsAFullRegeneration(std::string(c.name) + ", redone", true);
        if (!afterExplosion.empty()) {
            EXPECT_EQ(ObjectIds(), afterExplosion) << c.name << ", redone";
        }
    }
    // The table left the slab: the hatch has no hole again.
    EXPECT_EQ(holes(), 0u);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Level marks: a mark reads the level of the wall, door, column or slab under its point, found
// by position, so a step over what lies under it brings it along, and one whole regeneration
// leaves it as a second would.
namespace {

TEST_F(LocalRegenerationTest, LevelMarksReadWhatLiesUnderThemAsAWholeRegenerationDoes)
{
    std::vector<CWall*> walls = AddPlasteredRoom();
    auto* slab = new CSlab(window, CSlab::KIND_ROOM);
    slab->AssignNewId();
    for (CWall* wall : walls)
        slab->AddParent(*wall, true);
    slab->SetThickness(0.15);   // its top above the floor, so that a mark on it reads 0.15
    window->GetObjects().Add(slab);
    const int32_t column = window->GetObjectsOfType(OBJ_COLUMN).front()->GetId();
    // A wall on its own beside the room, to move and erase without reaching the slab.
    const int32_t free = AddWall({{8, 0}, {8, 4}, 0.2, 0.1, 0.02, 25035}).GetId();
    AddSentinel();
    window->Regenerate();
    window->RemoveFreeNodes();

    // Ids by name, known once the placing rows ran.
    std::map<std::string, int32_t> marks;
    auto place = [&](const char* name, double x, double y) {
        return [this, &marks, name, x, y]() {
            auto* mark = new CLevelMark(window);
            mark->AssignNewId();
            mark->SetVertexXY(0, x, y);
            window->GetObjects().Add(mark);
            mark->ConnectNew();
            PushPlacement(*mark);
            marks[name] = mark->GetId();
        };
    };
    auto markId = [&marks](const char* name) {
        return [&marks, name]() { return marks.at(name); };
    };
    auto level = [&](const char* name) {
        const auto* mark = dynamic_cast<const CLevelMark*>(window->FindObjectById(marks.at(name)));
        return mark ? mark->GetLevel() : -1e9;
    };
    auto erase = [this](std::function<int32_t()> id) {
        return [this, id]() {
            ASSERT_NE(window->FindObjectById(id()), nullptr);
            EraseStep({id()})();
        };
    };
    auto higher = [this](std::function<int32_t()> id, double height) {
        return [this, id, height]() {
            auto* wall = dynamic_cast<CWall*>(window->FindObjectById(id()));
            ASSERT_NE(wall, nullptr);
            std::vector<std::unique_ptr<CDrawObject>> copies;
            copies.push_back(wall->Clone());
            wall->SetHeight(height);
            window->Regenerate();
            window->PushUndo(std::make_unique<CObjectEditUndoRecord>(std::move(copies)));
        };
    };
    const int32_t bottom = walls[0]->GetId();
    // None of the marks sits on a joint of what lies under it: only the search by position
    // reaches it.
    const std::vector<STEP> steps = {
        {"a mark on the wall beside the room", place("wall", 8.0, 2.0), true},
        {"a mark on the slab", place("slab", 2.0, 2.0), true},
        {"a mark on the column", place("column", 6.15, 4.15), true},
        {"a mark below the room", place("below", 4.0, -0.6), true},
        {"the wall beside the room made higher", higher([=]() { return free; }, 3.4), true},
        // The wall's box reaches the mark only after the wall moved: one whole regeneration
        // read the old box and showed the story's level.
        {"the bottom wall moved under the mark below", MoveStep([=]() { return bottom; }, 0.0, -0.6), true},
        {"the wall under the mark below made higher", higher([=]() { return bottom; }, 3.1), true},
        {"the wall beside the room moved away from its mark", MoveStep([=]() { return free; }, 1.0, 0.0), true},
        {"the wall beside the room moved back", MoveStep([=]() { return free; }, -1.0, 0.0), true},
        // Reached through its joint only: its new box is known once it is regenerated.
        {"a mark beyond the wall's end", place("beyond", 8.0, 5.0), true},
        {"the wall's end dragged past the mark", [this]() { DragJoint({8, 4}, {8, 5.5}); }, true},
        {"the wall beside the room erased", erase([=]() { return free; }), true},
        {"the column erased", erase([=]() { return column; }), true},
        {"the mark on the slab moved onto a wall", MoveStep(markId("slab"), 0.0, -2.6), true},
        {"the mark below erased", erase(markId("below")), true},
    };
    for (const STEP& c : steps) {
        const int32_t first = window->GetUndoCurrent();
        c.step();
        window->NumberUndoGroup(window->GetUndoCurrent() - first);
        const DRAWN_PLAN once = Snapshot();
        window->Regenerate();
        ExpectAlike(once, Snapshot(), std::string(c.name) + ": one whole regeneration against two");
        UndoStep();
        ExpectAsAFullRegeneration(std::string(c.name) + ", undone", c.local);
        RedoStep();
        ExpectAsAFullRegeneration(std::string(c.name) + ", redone", c.local);
        if (std::string(c.name) == "the wall beside the room made higher") {
            // The level under each mark, so that the rows compare marks that read something.
            const double E = story->GetElevation();
            EXPECT_DOUBLE_EQ(level("wall"), E + window->FindObjectById(free)->GetElevation() + 3.4);
            EXPECT_DOUBLE_EQ(level("slab"), E + 0.15);
            EXPECT_NE(level("column"), E);
            EXPECT_DOUBLE_EQ(level("below"), E);
        }
    }
    EXPECT_DOUBLE_EQ(level("wall"), story->GetElevation()) << "nothing under the mark once the wall is gone";
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Stairs: a stair's plan is built from its own definition alone (placed by its point, turned by
// its angle), and nothing reads a stair.
namespace {

TEST_F(LocalRegenerationTest, StairsStepLocallyAsAWholeRegenerationLeavesThem)
{
    std::vector<CWall*> walls = AddPlasteredRoom();
    AddSentinel();
    window->Regenerate();
    window->RemoveFreeNodes();

    std::unique_ptr<CStairDefinition> straight;
    {
        CScriptedModalDriver driver;
        CModalDriverScope scope(driver);
        straight = LoadStairTemplate(SourceDir() + "/data/STAIR/DUZ.TWR");
    }
    ASSERT_NE(straight, nullptr);
    int32_t stair = 0;
    const std::vector<STEP> steps = {
        // Beside the left wall, its landing near the top wall.
        {"a stair placed in the room", [&]() {
             auto* s = new CStair(window, straight->Copy());
             s->AssignNewId();
             s->SetVertexXY(0, 0.2, 0.2);
             window->GetObjects().Add(s);
             s->ConnectNew();
             PushPlacement(*s);
             stair = s->GetId();
         }, true},
        {"the stair moved", MoveStep([&]() { return stair; }, 1.0, 0.5), true},
        // The plan is built turned: a plan left from before the turn draws at the old angle.
        {"the stair turned about its point", [&]() {
             CDrawObject* s = window->FindObjectById(stair);
             ASSERT_NE(s, nullptr);
             const POINT2D centre{s->X(0), s->Y(0)};
             s->Rotate(30.0, &centre);
             s->Reconnect();
             window->Regenerate();
             CIdArray ids;
             ids.Add(stair);
             window->PushUndo(std::make_unique<CRotateUndoRecord>(centre.x, centre.y, 30.0, std::move(ids)));
         }, true},
        // A copy of a stair holds its definition without the plan built from it: the object
        // edit's undo puts one back, which only the stair's regeneration draws.
        {"the stair made wider in place", [&]() {
             auto* s = dynamic_cast<CStair*>(window->FindObjectById(stair));
             ASSERT_NE(s, nullptr);
             std::vector<std::unique_ptr<CDrawObject>> copies;
             copies.push_back(s->Clone());
             const auto& variables = s->GetDefinition()->Variables();
             ASSERT_FALSE(variables.empty());
             variables.front()->SetValue(variables.front()->GetStoredValue() + 0.4);   // W, the width
             window->Regenerate();
             window->PushUndo(std::make_unique<CObjectEditUndoRecord>(std::move(copies)));
         }, true},
        {"the stair erased", [&]() {
             ASSERT_NE(window->FindObjectById(stair), nullptr);
             EraseStep({stair})();
         }, true},
    };
    UndoAndRedoEach(steps);
    // The comparison saw the stair: it drew its plan.
    ASSERT_EQ(Snapshot().count(stair), 0u) << "erased";
    window->Undo();
    const DRAWN_PLAN back = Snapshot();
    ASSERT_EQ(back.count(stair), 1u);
    EXPECT_GT(back.at(stair).numbers.size(), 100u) << back.at(stair).words;

    // The records above bring a stair's plan up to date themselves (a moved or turned object
    // regenerates, a copy builds its plan); a settings sheet changes the live stair and leaves
    // its plan to the regeneration around it.
    auto* s = dynamic_cast<CStair*>(window->FindObjectById(stair));
    ASSERT_NE(s, nullptr);
    const auto& variables = s->GetDefinition()->Variables();
    variables.front()->SetValue(variables.front()->GetStoredValue() - 0.3);
    regenerationsBeforeStep = sentinel->regenerations;
    CLocalRegeneration around;
    around.Note(*s);
    around.RegenerateAround(*window);
    ExpectAsAFullRegeneration("the stair made narrower and regenerated around", true);
    (void)walls;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// A room slab follows the corners of its walls: walls moved off their joints, or erased and put
// back, leave the slab in one whole regeneration where a second one leaves it, and the local
// road where a whole regeneration does.
namespace {

TEST_F(LocalRegenerationTest, ARoomSlabIsSettledByOneWholeRegenerationAfterItsWallsLeaveTheirJoints)
{
    std::vector<CWall*> walls = AddPlasteredRoom();
    auto* slab = new CSlab(window, CSlab::KIND_ROOM);
    slab->AssignNewId();
    for (CWall* wall : walls)
        slab->AddParent(*wall, true);
    window->GetObjects().Add(slab);
    const int32_t slabId = slab->GetId();
    AddSentinel();
    window->Regenerate();
    window->RemoveFreeNodes();

    std::vector<int32_t> ids;
    for (const CWall* wall : walls)
        ids.push_back(wall->GetId());
    // Each step stays done for the rows after it.
    const std::vector<STEP> steps = {
        {"the right wall moved off its joints and back", [&]() {
             MoveStep([&]() { return ids[1]; }, 1.0, 0.0)();
             MoveStep([&]() { return ids[1]; }, -1.0, 0.0)();
         }, true},
        {"the top wall moved off its joints", MoveStep([&]() { return ids[2]; }, 0.0, 1.0), true},
        {"the left wall moved off its joints", MoveStep([&]() { return ids[3]; }, -1.0, 0.0), true},
        // The slab's members met at neither end of its list: every regeneration reversed the
        // list and the outline's vertices with it.
        {"the right wall moved off its joints askew", MoveStep([&]() { return ids[1]; }, 0.5, 0.5), true},
        {"the bottom wall erased", EraseStep({ids[0]}), true},
    };
    auto onceAgainstTwice = [this](const std::string& when) {
        const DRAWN_PLAN once = Snapshot();
        window->Regenerate();
        ExpectAlike(once, Snapshot(), when + ": one whole regeneration against two");
    };
    for (const STEP& c : steps) {
        const int32_t first = window->GetUndoCurrent();
        c.step();
        window->NumberUndoGroup(window->GetUndoCurrent() - first);
        window->RemoveFreeNodes();
        onceAgainstTwice(c.name);
        // The local road against one whole regeneration, that one against a second.
        UndoStep();
        ExpectAsAFullRegeneration(std::string(c.name) + ", undone", c.local);
        onceAgainstTwice(std::string(c.name) + ", undone");
        RedoStep();
        ExpectAsAFullRegeneration(std::string(c.name) + ", redone", c.local);
        onceAgainstTwice(std::string(c.name) + ", redone");
    }
    // The bottom wall back: the rows compared a slab that draws its area and holds its outline.
    UndoStep();
    ExpectAsAFullRegeneration("the bottom wall back", true);
    onceAgainstTwice("the bottom wall back");
    const DRAWN_PLAN plan = Snapshot();
    ASSERT_EQ(plan.count(slabId), 1u);
    EXPECT_NE(plan.at(slabId).words.find("m\u00b2"), std::string::npos) << plan.at(slabId).words;
    EXPECT_GE(window->FindObjectById(slabId)->GetVertexCount(), 6);
}

} // namespace

TEST_F(LocalRegenerationTest, AMoveOfThousandsOfObjectsStaysLocalAndLeavesThePlanAsAWholeRegeneration)
{
    // A grid of 30 x 30 rooms of plastered walls on shared joints, a column at every third
    // crossing and a door in every tenth wall, and 6,000 loose lines beside it.
    constexpr int kRooms = 30;
    std::vector<WALL_LAYOUT> layouts;
    for (int i = 0; i <= kRooms; ++i)
        for (int j = 0; j < kRooms; ++j) {
            layouts.push_back({{4.0 * j, 4.0 * i}, {4.0 * (j + 1), 4.0 * i}, 0.2, 0.1, 0.02, 25035});
            layouts.push_back({{4.0 * i, 4.0 * j}, {4.0 * i, 4.0 * (j + 1)}, 0.2, 0.1, 0.02, 25035});
        }
    std::vector<CWall*> walls = AddWalls(layouts);
    for (int i = 0; i <= kRooms; i += 3)
        for (int j = 0; j <= kRooms; j += 3)
            AddColumn(window, 4.0 * i, 4.0 * j, 0.4);
    for (size_t w = 0; w < walls.size(); w += 10)
        AddDoor(*walls[w], {CDoorWindow::REFERENCE_AXIS, CDoorWindow::FROM_START, 1.0, 1.0, 2.1}, OpeningType(4));
    std::vector<int32_t> lines;
    for (int i = 0; i < 6000; ++i)
        lines.push_back(CreateLineObject(window, 1, "CONTINUOUS", {200.0 + (i % 60), 1.0 * (i / 60)},
                                         {200.6 + (i % 60), 1.0 * (i / 60) + 0.3})->GetId());
    AddSentinel();
    window->Regenerate();
    window->ClearUndo();
    // The walls of the left half (a cut through the grid, where moved walls leave their
    // neighbours and columns behind) and 3,300 lines: over 4,096 objects, half the plan.
    std::vector<int32_t> moved(lines.begin(), lines.begin() + 3300);
    for (const CWall* wall : walls)
        if (std::max(wall->X(0), wall->X(1)) <= 4.0 * kRooms / 2)
            moved.push_back(wall->GetId());
    ASSERT_GT(moved.size(), size_t(4096));
    UndoAndRedoEach({{"a move of many objects", [this, moved]() {
                          CIdArray ids;
                          for (int32_t id : moved) {
                              CDrawObject* object = window->FindObjectById(id);
                              ASSERT_NE(object, nullptr);
                              object->Move(0.5, 0.25, true);
                              object->Reconnect();
                              ids.Add(id);
                          }
                          window->Regenerate();
                          window->PushUndo(std::make_unique<CMoveUndoRecord>(0.5, 0.25, std::move(ids)));
                      }, true}});
}

namespace {

// Every object's outline and plaster pieces as numbers, by id, and a wall's face lines and
// hatch polygons (built from its outline, kept beside it, saved nowhere): two plans agree to
// the last bit where these maps are equal.
std::map<int32_t, std::vector<double>> OutlineNumbers(CDrawWnd& window)
{
    std::map<int32_t, std::vector<double>> numbers;
    for (CDrawObject* object : window.GetObjects()) {
        std::vector<double>& own = numbers[object->GetId()];
        for (int which : {0, 1})
            if (const OUTLINE_LIST* outline = GetOutlineList(*object, which))
                for (const OUTLINE_SEGMENT& piece : *outline)
                    own.insert(own.end(), {double(which), double(piece.edge), piece.segment.start.x,
                                           piece.segment.start.y, piece.segment.end.x, piece.segment.end.y});
        if (const auto* wall = dynamic_cast<const CWall*>(object)) {
            for (const SEGMENT2D& face : {wall->GetLeftFace(), wall->GetRightFace()})
                own.insert(own.end(), {face.start.x, face.start.y, face.end.x, face.end.y});
            for (const WALL_FILL_POLYGON& polygon : wall->GetHatchPolygons())
                for (const POINT2D& point : polygon.points)
                    own.insert(own.end(), {point.x, point.y});
        }
    }
    return numbers;
}

// The plan as the local regeneration left it against a whole regeneration of it: saved bytes and
// every outline number. Empty when they agree; the plan is whole-regenerated afterwards.
std::string LocalAgainstWhole(CDrawWnd& window)
{
    const SAVED_PLAN local = SavePlanBytes(window);
    const auto localOutlines = OutlineNumbers(window);
    window.Regenerate();
    std::string report = CompareSavedPlans(SavePlanBytes(window), local);
    std::string differing;
    for (const auto& [id, numbers] : OutlineNumbers(window))
        if (localOutlines.at(id) != numbers)
            differing += " " + std::to_string(id);
    if (!differing.empty())
        report += " outlines differ from a whole regeneration's:" + differing;
    return report;
}

// The ends each object has marked free of joins, by id.
std::map<int32_t, uint32_t> FreeEndMarks(const CDrawWnd& window)
{
    std::map<int32_t, uint32_t> marks;
    for (const CDrawObject* object : window.GetObjects())
        marks[object->GetId()] = object->GetFlags2() & (OBJF2_LTRIM | OBJF2_RTRIM);
    return marks;
}

// Hands make the two ends of every wall of a square grid of side x side joints, spacing apart:
// row by row, the wall to the right of a joint before the one above it.
template <class Make>
void ForEachGridWall(int side, double spacing, Make&& make)
{
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            for (const auto& [di, dj] : {std::pair{1, 0}, std::pair{0, 1}})
                if (i + di < side && j + dj < side)
                    make(POINT2D{spacing * i, spacing * j}, POINT2D{spacing * (i + di), spacing * (j + dj)});
}

// The plan regenerated whole and its free joints swept: the ids of the joints left.
std::vector<int32_t> JointIdsOfRegeneratedPlan(CDrawWnd& window)
{
    window.Regenerate();
    window.RemoveFreeNodes();
    std::vector<int32_t> ids;
    for (const CNode* node : window.GetNodes())
        ids.push_back(node->GetId());
    return ids;
}

// Runs a step's local regeneration. A step that marks an end free leaves those marks to be
// built by the next whole regeneration, which is run at once: then there is nothing to measure
// the step by, and false is returned.
bool RanWithoutNewFreeEnds(CDrawWnd& window, const CLocalRegeneration& notes)
{
    const auto marksBefore = FreeEndMarks(window);
    EXPECT_TRUE(notes.Run(window));
    if (FreeEndMarks(window) == marksBefore)
        return true;
    window.Regenerate();
    return false;
}

// A grid of members with a column on every joint: a joint moved is joined, and its neighbours'
// far joints are mitred and cut again, without the step spreading from column to column
// through the plan. Seeded grids of 6 x 6 joints a little off true, each with columns of every
// kind (rectangles turned and off their joints, plastered or not, polygons, circles, some with
// footings), and members of a mix the seed picks: walls plastered or not, of several
// thicknesses and off their axes, beams, panels, tie beams above and below the footings,
// strip foundations, and slabs on some bays. One joint or several are moved at a time, and
// the objects at them noted, as a joint drag notes them. A few grids have short bays between
// the long ones, whose members turn steeply and have ends freed of joins, at the far joint too.
// Oracle: the plan the local regeneration leaves saves byte for byte, and holds every outline
// number for number, as the plan a whole regeneration makes of it, also where the step marked
// an end free. Where the joints hold only walls, beams, panels and columns, nearly every step
// reaches no joint more than three members away from one moved.
TEST_F(LocalRegenerationTest, AJointMovedInAGridOfColumnsIsRegeneratedAroundItAsAWholeRegenerationLeavesIt)
{
    constexpr int kSide = 6;
    constexpr double kSpacing = 3.5;
    enum Mix { WALLS, FRAME, WALLS_AND_BEAMS, FOUNDATIONS, EVERYTHING, kMixes, SHORT_BAYS = kMixes };
    const char* const mixNames[] = {"walls", "beams and panels", "walls and beams", "foundations", "everything",
                                    "walls and beams, short bays"};
    // The seeds of the five mixes, then those whose grids have short bays between long ones.
    constexpr int kMixedSeeds = 20, kShortSeeds = 150;
    window->GetKindFilter()[KIND_FILTER_COLUMN_PLASTER] = 1;
    int locality = 0;   // the steps whose reach was looked at
    int near = 0;       // those that reached no joint more than three members from one moved
    int marked = 0;     // the steps that marked an end free
    int farFreed = 0;   // those that freed an end at a joint the step did not reach, or regenerated all
    for (int seed = 0; seed < kMixedSeeds + kShortSeeds; ++seed) {
        const Mix mix = seed < kMixedSeeds ? Mix(seed % kMixes) : SHORT_BAYS;
        SCOPED_TRACE("seed " + std::to_string(seed) + ", " + mixNames[mix]);
        RemoveEveryObject(*window);
        window->RemoveFreeNodes();
        AddSentinel();
        std::mt19937 random(1011u + unsigned(seed));
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        auto between = [&](double a, double b) { return a + (b - a) * unit(random); };
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        // The grid lines: evenly spaced, or with every third bay short (0.5 to 1 m), whose
        // members a joint moved nearby turns steeply and whose sides a join may trim away, so
        // freeing an end at the far joint.
        double lines[kSide] = {};
        for (int i = 1; i < kSide; ++i)
            lines[i] = lines[i - 1] + (mix == SHORT_BAYS && i % 3 == 2 ? between(0.5, 1.0) : kSpacing);
        POINT2D at[kSide][kSide];
        for (int i = 0; i < kSide; ++i)
            for (int j = 0; j < kSide; ++j)
                // The joints on the border stay on it: the members along it are straight.
                at[i][j] = {i == 0 || i == kSide - 1 ? lines[i] : lines[i] + between(-0.3, 0.3),
                            j == 0 || j == kSide - 1 ? lines[j] : lines[j] + between(-0.3, 0.3)};

        // The members along the grid lines, of the kinds the mix allows.
        auto member = [&](POINT2D a, POINT2D b) -> CDrawObject* {
            int kind = 0;   // 0 wall, 1 beam, 2 panel, 3 tie beam, 4 strip foundation
            switch (mix) {
            case WALLS: kind = 0; break;
            case FRAME: kind = pick(5) == 0 ? 2 : 1; break;
            case WALLS_AND_BEAMS:
            case SHORT_BAYS: kind = pick(3) == 0 ? 1 : (pick(6) == 0 ? 2 : 0); break;
            case FOUNDATIONS: kind = pick(2) == 0 ? 3 : (pick(2) == 0 ? 4 : 1); break;
            default: kind = pick(5); break;
            }
            if (kind == 0) {
                const double thickness = 0.15 + 0.05 * pick(4);
                const double delta = pick(2) == 0 ? thickness / 2 : between(0.0, thickness);
                return &AddWall({a, b, thickness, delta, pick(2) == 0 ? 0.02 : 0.0, 25035});
            }
            if (kind == 4) {
                auto* strip = new CStripFoundation(window, OBJ_STRIP_FOUNDATION);
                strip->AssignNewId();
                strip->SetVertexXY(0, a.x, a.y);
                strip->SetVertexXY(1, b.x, b.y);
                window->GetObjects().Add(strip);
                strip->ConnectRestored();
                return strip;
            }
            auto* beam = new CBeam(window, kind == 3 ? OBJ_TIE_BEAM : OBJ_BEAM, kind == 2 ? CBeam::SUBTYPE_PANEL : 5);
            beam->AssignNewId();
            beam->SetVertexXY(0, a.x, a.y);
            beam->SetVertexXY(1, b.x, b.y);
            const double width = 0.2 + 0.05 * pick(3);
            beam->SetThickness(width);
            beam->SetDelta(pick(2) == 0 ? width / 2 : between(0.0, width));
            if (kind == 3)
                beam->SetElevation(pick(2) == 0 ? -0.5 : 0.0);
            window->GetObjects().Add(beam);
            beam->ConnectRestored();
            return beam;
        };
        // Bay (i, j) is bounded by the members along (i, j)-(i + 1, j) and (i, j)-(i, j + 1),
        // and those of the bays beside it.
        std::vector<std::vector<CDrawObject*>> alongX(kSide, std::vector<CDrawObject*>(kSide));
        std::vector<std::vector<CDrawObject*>> alongY(kSide, std::vector<CDrawObject*>(kSide));
        for (int i = 0; i < kSide; ++i)
            for (int j = 0; j < kSide; ++j) {
                if (i + 1 < kSide)
                    alongX[i][j] = member(at[i][j], at[i + 1][j]);
                if (j + 1 < kSide)
                    alongY[i][j] = member(at[i][j], at[i][j + 1]);
            }
        // Columns of every kind on every joint.
        for (int i = 0; i < kSide; ++i)
            for (int j = 0; j < kSide; ++j) {
                auto* column = new CColumn(window);
                column->AssignNewId();
                column->SetPlanAngle(pick(3) == 0 ? between(0.0, 90.0) : 0.0);
                column->SetOrigin(at[i][j]);
                window->GetObjects().Add(column);
                column->ConnectNew();
                switch (pick(4)) {
                case 0:
                case 1: {
                    const double x = between(0.3, 0.6), y = between(0.3, 0.6);
                    column->SetRectangle(x, y, pick(2) == 0 ? x / 2 : between(0.1, x - 0.1),
                                         pick(2) == 0 ? y / 2 : between(0.1, y - 0.1));
                    break;
                }
                case 2: {
                    std::vector<POINT2D> points;
                    const int corners = 3 + pick(4);
                    const double turn = between(0.0, 6.283185307179586);
                    for (int k = 0; k < corners; ++k) {
                        const double a = turn + 6.283185307179586 * k / corners;
                        const double r = between(0.2, 0.35);
                        points.push_back({r * std::cos(a), r * std::sin(a)});
                    }
                    column->SetPolygonSection(points, false);
                    break;
                }
                default: {
                    std::vector<POINT2D> points(40);
                    MakeCirclePoints(40, points.data(), 0.0, 0.0, between(0.15, 0.3));
                    column->SetPolygonSection(points, true);
                    break;
                }
                }
                if (pick(3) == 0) {
                    column->SetFlags2(OBJF2_PLASTER, true);
                    column->SetPlasterThickness(0.02);
                }
                if ((mix == FOUNDATIONS || mix == EVERYTHING) && pick(2) == 0)
                    AddFootingUnder(column->GetId(), between(0.8, 1.6));
            }
        // Slabs on a few bays, each on its four members in turn.
        for (int s = 0; s < 3; ++s) {
            const int i = pick(kSide - 1), j = pick(kSide - 1);
            auto* slab = new CSlab(window, CSlab::KIND_ROOM);
            slab->AssignNewId();
            window->GetObjects().Add(slab);
            for (CDrawObject* side : {alongX[i][j], alongY[i + 1][j], alongX[i][j + 1], alongY[i][j]})
                slab->AddParent(*side, true);
        }
        window->Regenerate();
        window->RemoveFreeNodes();
        const bool simple = mix == WALLS || mix == FRAME || mix == WALLS_AND_BEAMS;

        for (int step = 0; step < 6; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            // One joint, or up to three at once; each within a third of a bay of its place.
            const int count = step % 2 == 0 ? 1 : 2 + pick(2);
            std::vector<std::pair<int, int>> moved;
            CLocalRegeneration notes;
            for (int k = 0; k < count; ++k) {
                const int i = pick(kSide), j = pick(kSide);
                CNode* node = window->FindNodeAt(at[i][j].x, at[i][j].y);
                ASSERT_NE(node, nullptr);
                const POINT2D to{at[i][j].x + between(-0.5, 0.5), at[i][j].y + between(-0.5, 0.5)};
                for (int list = 0; list < NODE_LIST_COUNT; ++list)
                    for (int32_t id : std::as_const(*node).GetList(list))
                        if (const CDrawObject* object = window->FindObjectById(id))
                            notes.Note(*object);
                window->MoveNode(node, to.x, to.y);
                for (int list = 0; list < NODE_LIST_COUNT; ++list)
                    for (int32_t id : std::as_const(*node).GetList(list))
                        if (const CDrawObject* object = window->FindObjectById(id))
                            notes.Note(*object);
                at[i][j] = to;
                moved.emplace_back(i, j);
            }
            // The ends marked free of joins before the step.
            auto endMarks = [this]() { return FreeEndMarks(*window); };
            const auto marksBefore = endMarks();
            size_t farthest = 0;
            std::set<int32_t> reached;
            const int regenerations = sentinel->regenerations;
            ASSERT_TRUE(notes.Run(*window, [&](const std::vector<CNode*>& joints) {
                for (const CNode* node : joints)
                    reached.insert(node->GetId());
                for (const CNode* node : joints)
                    for (int i = 0; i < kSide; ++i)
                        for (int j = 0; j < kSide; ++j)
                            if (node->GetX() == at[i][j].x && node->GetY() == at[i][j].y) {
                                size_t nearest = 99;
                                for (const auto& [mi, mj] : moved)
                                    nearest = std::min(nearest, size_t(std::abs(mi - i) + std::abs(mj - j)));
                                farthest = std::max(farthest, nearest);
                            }
            }));
            // A regeneration that marks an end free builds the members there again by the mark
            // (once more, as a whole one does), so that the plan is the one every later
            // regeneration leaves. Counted: ends freed at joints the step did not reach, where
            // the members are not cut at the columns unless the whole window is regenerated.
            const auto marksAfter = endMarks();
            const bool marks = marksAfter != marksBefore;
            marked += marks ? 1 : 0;
            bool far = sentinel->regenerations != regenerations;
            for (const auto& [id, bits] : marksAfter)
                if (const CDrawObject* member = window->FindObjectById(id); member && member->GetNodeCount() == 2)
                    for (int end : {0, 1})
                        if ((bits & ~marksBefore.at(id) & (end == 0 ? OBJF2_LTRIM : OBJF2_RTRIM)) &&
                            !reached.count(member->GetNodeId(end)))
                            far = true;
            farFreed += far ? 1 : 0;
            const SAVED_PLAN local = SavePlanBytes(*window);
            window->Regenerate();
            EXPECT_EQ(CompareSavedPlans(SavePlanBytes(*window), local), "") << (marks ? "an end was marked free" : "");
            // Members that meet at a column with an end free of joins (two nearly in line, say,
            // after a border joint moved) are brought to the crossing of their sides as they
            // stand: the step regenerates all at such a joint.
            bool freeEnds = false;
            for (const CNode* node : window->GetNodes())
                for (int list : {NODE_LIST_WALLS, NODE_LIST_BEAMS})
                    if (node->GetList(list).size() > 1)
                        for (int32_t id : node->GetList(list))
                            if (const CDrawObject* member = window->FindObjectById(id))
                                freeEnds = freeEnds || !CanJoinAtNode(*member, *member, *node);
            if (simple && !freeEnds) {
                ++locality;
                near += farthest <= 3 ? 1 : 0;
            }
        }
    }
    // A side the columns left otherwise than a step can cut again alike (a long mitred tip, a
    // side whose pieces near a joint a cut took away) takes in everything at its joint: a few
    // steps of these skewed grids reach further.
    EXPECT_GE(locality, 30);
    EXPECT_GE(near * 10, locality * 9) << near << " of " << locality << " steps stayed beside the joints moved";
    // The steps that free ends are compared too (some two dozen), those that free one at a
    // joint they did not reach told apart: none of these grids has one yet.
    EXPECT_GE(marked, 10) << marked << " steps marked an end free, " << farFreed << " of them at a joint not reached";
}

// Walls alone on a square grid, some bays crossed by a diagonal: a joint moved turns the
// walls at it, which then meet the walls at their far joints otherwise, often at sharp angles
// (a joint moved near a diagonal, or next to a neighbour moved before). Half the moves put a
// joint back on its grid place, so that a turned wall comes to lie in line with the wall
// beyond its far joint again. The step notes the walls at the joint moved, or only one of them
// (as a step editing one wall would), so that the others turn with their far joints not
// noted. After each step the plan saves as a whole regeneration leaves it, and every object's
// outlines are the same to the last bit. Most single moves reach no joint more than two bays
// away: the walls at the far joints of those are mitred again as they stand, not built afresh
// with everything beyond them. In the second half of the seeds a third of the walls hold an
// opening flush with (or near) one of their ends, which cuts the sides' ends away at that
// joint; reached there, such a wall is built afresh, wherever the joint lies. The reach is
// counted over the first half.
TEST_F(LocalRegenerationTest, AJointMovedInAGridOfWallsIsRegeneratedAsAWholeRegenerationWould)
{
    constexpr double kSpacing = 3.0;
    constexpr int kSteps = 10;
    struct GRID {
        int side;    // joints along each side
        int seeds;
    };
    for (const GRID grid : {GRID{5, 400}, GRID{7, 200}}) {
        const int side = grid.side;
        int checked = 0;   // steps measured against a whole regeneration
        int singles = 0;   // single moves of the door-free half whose reach was looked at
        int near = 0;      // those that reached no joint more than two bays from the moved one
        for (int seed = 0; seed < grid.seeds; ++seed) {
            SCOPED_TRACE("grid " + std::to_string(side) + ", seed " + std::to_string(seed));
            const bool doors = seed >= grid.seeds / 2;
            RemoveEveryObject(*window);
            window->RemoveFreeNodes();
            std::mt19937 random(4021u + unsigned(seed));
            std::uniform_real_distribution<double> unit(0.0, 1.0);
            auto between = [&](double a, double b) { return a + (b - a) * unit(random); };
            auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
            // Drawn apart, so that the plans and moves are those of the door-free half.
            std::mt19937 doorRandom{unsigned(seed)};
            auto doorPick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(doorRandom); };
            const std::vector<POINT2D> row(static_cast<size_t>(side));
            std::vector<std::vector<POINT2D>> home(static_cast<size_t>(side), row);
            for (int i = 0; i < side; ++i)
                for (int j = 0; j < side; ++j)
                    home[size_t(i)][size_t(j)] = {kSpacing * i, kSpacing * j};
            std::vector<std::vector<POINT2D>> at = home;
            auto wall = [&](POINT2D a, POINT2D b) {
                const double thickness = 0.1 + 0.05 * pick(4);
                const double delta = pick(2) == 0 ? thickness / 2 : thickness * pick(3) / 2.0;
                CWall& added = AddWall({a, b, thickness, delta, pick(3) == 0 ? 0.02 : 0.0, 25035});
                if (doors && doorPick(3) == 0)
                    AddDoor(added,
                            {CDoorWindow::REFERENCE_AXIS, doorPick(2) == 0 ? CDoorWindow::FROM_START : CDoorWindow::FROM_END,
                             0.05 * doorPick(3), 0.5 + 0.1 * doorPick(4), 2.1},
                            OpeningType(4));
            };
            for (int i = 0; i < side; ++i)
                for (int j = 0; j < side; ++j) {
                    if (i + 1 < side)
                        wall(at[size_t(i)][size_t(j)], at[size_t(i + 1)][size_t(j)]);
                    if (j + 1 < side)
                        wall(at[size_t(i)][size_t(j)], at[size_t(i)][size_t(j + 1)]);
                }
            // Three bays on the diagonal of the grid, each crossed one way or the other.
            for (int d = 0; d < 3; ++d) {
                const size_t i = size_t(pick(side - 1)), j = (i + size_t(d)) % size_t(side - 1);
                if (pick(2) == 0)
                    wall(at[i][j], at[i + 1][j + 1]);
                else
                    wall(at[i + 1][j], at[i][j + 1]);
            }
            window->Regenerate();
            window->RemoveFreeNodes();

            for (int step = 0; step < kSteps; ++step) {
                SCOPED_TRACE("step " + std::to_string(step));
                const int count = step % 3 == 2 ? 2 : 1;
                std::vector<std::pair<size_t, size_t>> moved;
                CLocalRegeneration notes;
                for (int k = 0; k < count; ++k) {
                    const size_t i = size_t(pick(side)), j = size_t(pick(side));
                    CNode* node = window->FindNodeAt(at[i][j].x, at[i][j].y);
                    ASSERT_NE(node, nullptr);
                    // Off its place by up to a third of a bay, or back on it (or along one grid line).
                    POINT2D to = home[i][j];
                    switch (pick(4)) {
                    case 0:
                        to = {home[i][j].x + between(-1.0, 1.0), home[i][j].y + between(-1.0, 1.0)};
                        break;
                    case 1:
                        to.x += between(-1.0, 1.0);
                        break;
                    case 2:
                        to.y += between(-1.0, 1.0);
                        break;
                    default:
                        break;
                    }
                    if (to.x == at[i][j].x && to.y == at[i][j].y)
                        to.x += 0.5;
                    // Every wall at the joint noted, or one of them: the others there turn
                    // without their far joints noted.
                    const NODE_LIST& walls = std::as_const(*node).GetList(NODE_LIST_WALLS);
                    const size_t one = walls.empty() || pick(2) == 0 ? walls.size() : size_t(pick(int(walls.size())));
                    auto note = [&]() {
                        for (size_t w = 0; w < walls.size(); ++w)
                            if (const CDrawObject* object = window->FindObjectById(walls[w]);
                                object && (one == walls.size() || w == one))
                                notes.Note(*object);
                    };
                    note();
                    window->MoveNode(node, to.x, to.y);
                    note();
                    at[i][j] = to;
                    moved.emplace_back(i, j);
                }
                auto endMarks = [this]() { return FreeEndMarks(*window); };
                const auto marksBefore = endMarks();
                int farthest = 0;
                ASSERT_TRUE(notes.Run(*window, [&](const std::vector<CNode*>& joints) {
                    for (const CNode* node : joints)
                        for (size_t i = 0; i < size_t(side); ++i)
                            for (size_t j = 0; j < size_t(side); ++j)
                                if (node->GetX() == at[i][j].x && node->GetY() == at[i][j].y) {
                                    int nearest = 99;
                                    for (const auto& [mi, mj] : moved)
                                        nearest = std::min(nearest, int(std::max(mi > i ? mi - i : i - mi, mj > j ? mj - j : j - mj)));
                                    farthest = std::max(farthest, nearest);
                                }
                }));
                // A step that marks an end free leaves the members there built before the mark,
                // whole or local alike; the next regeneration builds them by it.
                if (endMarks() != marksBefore) {
                    window->Regenerate();
                    continue;
                }
                ++checked;
                EXPECT_EQ(LocalAgainstWhole(*window), "");
                if (count == 1 && !doors) {
                    ++singles;
                    near += farthest <= 2 ? 1 : 0;
                }
            }
        }
        // Built afresh, the walls at those far joints would take every step three bays out. Most
        // of the rest meet a border joint, whose walls along the border lie in line.
        EXPECT_GE(near * 2, singles) << near << " of " << singles << " single moves stayed within two bays";
        // Few steps mark an end free: the rest are measured.
        EXPECT_GE(checked * 4, grid.seeds * kSteps * 3) << checked << " steps of " << grid.seeds * kSteps << " measured";
    }
}

// Walls coming to, leaving and moving with joints that hold nothing but walls: the walls left
// at a noted joint are built again alone where they meet their other joints as those joined
// them, the joints beyond them left as they are. A step may also move a joint and the ends of
// every wall on it while noting only some of those walls (the others then turned, though
// their ends still sit on the joint): those must be taken in with their other joints. Every
// step is measured against a whole regeneration, bit for bit; a wall taken away or put back
// reaches no joint but its own two.
TEST_F(LocalRegenerationTest, WallsComingToAndLeavingJointsOfWallsAloneAreRegeneratedAsAWholeRegenerationWould)
{
    constexpr int kSide = 5;
    constexpr double kSpacing = 3.0;
    constexpr int kSeeds = 120;
    constexpr int kSteps = 12;
    auto endMarks = [this]() { return FreeEndMarks(*window); };
    int checked = 0;
    int comings = 0;   // walls taken away or put back, measured
    int atOwn = 0;     // those that reached only their own two joints
    std::array<int, 4> kinds{};
    for (int seed = 0; seed < kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RemoveEveryObject(*window);
        window->RemoveFreeNodes();
        std::mt19937 random(7211u + unsigned(seed));
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        std::vector<std::vector<POINT2D>> at(kSide, std::vector<POINT2D>(kSide));
        for (int i = 0; i < kSide; ++i)
            for (int j = 0; j < kSide; ++j)
                at[size_t(i)][size_t(j)] = {kSpacing * i, kSpacing * j};
        // The bays between neighbouring joints, each with its wall's id (0: none).
        struct BAY {
            int i, j, di, dj;
            int32_t id;
        };
        std::vector<BAY> bays;
        auto place = [&](BAY& bay) {
            const double thickness = 0.1 + 0.05 * pick(4);
            const double delta = pick(2) == 0 ? thickness / 2 : thickness * pick(3) / 2.0;
            bay.id = AddWall({at[size_t(bay.i)][size_t(bay.j)], at[size_t(bay.i + bay.di)][size_t(bay.j + bay.dj)],
                              thickness, delta, pick(3) == 0 ? 0.0 : 0.02, 25035})
                         .GetId();
        };
        for (int i = 0; i < kSide; ++i)
            for (int j = 0; j < kSide; ++j)
                for (const auto& [di, dj] : {std::pair{1, 0}, std::pair{0, 1}})
                    if (i + di < kSide && j + dj < kSide) {
                        bays.push_back({i, j, di, dj, 0});
                        if (pick(6) != 0)
                            place(bays.back());
                    }
        window->Regenerate();
        window->RemoveFreeNodes();
        for (int step = 0; step < kSteps; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            CLocalRegeneration notes;
            const int kind = pick(4);
            // A bay with a wall to take away, or one without to put one back in.
            std::vector<size_t> candidates;
            for (size_t b = 0; b < bays.size(); ++b)
                if ((bays[b].id != 0) == (kind == 0))
                    candidates.push_back(b);
            if (kind < 2 && candidates.empty())
                continue;
            BAY& bay = bays[kind >= 2 ? 0 : candidates[size_t(pick(int(candidates.size())))]];
            if (kind == 0) {
                // Taken away, noted while it still stands at its joints.
                CDrawObject* wall = window->FindObjectById(bay.id);
                ASSERT_NE(wall, nullptr);
                notes.Note(*wall);
                wall->Disconnect();
                window->GetObjects().Remove(wall);
                delete wall;
                bay.id = 0;
            } else if (kind == 1) {
                // Put back, noted once it stands at its joints.
                place(bay);
                notes.Note(*window->FindObjectById(bay.id));
            } else if (kind == 3) {
                // A joint moved with the ends of every wall on it, as a command drags them,
                // but only some of those walls noted (at least one, so that the joint is).
                std::pair<size_t, size_t> moved{size_t(pick(kSide)), size_t(pick(kSide))};
                POINT2D& where = at[moved.first][moved.second];
                CNode* node = window->FindNodeAt(where.x, where.y);
                if (!node || std::as_const(*node).GetList(NODE_LIST_WALLS).empty())
                    continue;
                const NODE_LIST walls = std::as_const(*node).GetList(NODE_LIST_WALLS);
                const POINT2D to{where.x + unit(random) * 1.2 - 0.6, where.y + unit(random) * 1.2 - 0.6};
                window->MoveNode(node, to.x, to.y);
                node->MoveAttachedObjects();
                const size_t first = size_t(pick(int(walls.size())));
                for (size_t w = 0; w < walls.size(); ++w)
                    if (w == first || pick(3) == 0)
                        if (const CDrawObject* object = window->FindObjectById(walls[w]))
                            notes.Note(*object);
                where = to;
            } else {
                // A joint moved, every wall at it noted before and after.
                std::pair<size_t, size_t> moved{size_t(pick(kSide)), size_t(pick(kSide))};
                POINT2D& where = at[moved.first][moved.second];
                CNode* node = window->FindNodeAt(where.x, where.y);
                if (!node)
                    continue;
                const POINT2D to{kSpacing * double(moved.first) + unit(random) * 1.6 - 0.8,
                                 kSpacing * double(moved.second) + unit(random) * 1.6 - 0.8};
                auto note = [&]() {
                    for (int32_t id : std::as_const(*node).GetList(NODE_LIST_WALLS))
                        if (const CDrawObject* object = window->FindObjectById(id))
                            notes.Note(*object);
                };
                note();
                window->MoveNode(node, to.x, to.y);
                note();
                where = to;
            }
            ++kinds[size_t(kind)];
            const auto marksBefore = endMarks();
            size_t reached = 0;
            ASSERT_TRUE(notes.Run(*window, [&reached](const std::vector<CNode*>& joints) { reached = joints.size(); }));
            // A step that marks an end free is built by the marks at the next regeneration.
            if (endMarks() != marksBefore) {
                window->Regenerate();
                continue;
            }
            ++checked;
            if (kind < 2) {
                ++comings;
                atOwn += reached == 2 ? 1 : 0;
            }
            EXPECT_EQ(LocalAgainstWhole(*window), "");
        }
    }
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_GE(kinds[size_t(kind)], kSeeds) << "steps of kind " << kind;
    EXPECT_GE(checked * 10, (kinds[0] + kinds[1] + kinds[2]) * 9) << checked << " steps measured";
    EXPECT_GE(atOwn * 10, comings * 9) << atOwn << " of " << comings << " walls taken away or put back";
}

// A full grid of walls (four at each inner joint), its joints moved one at a time: at the
// joints next to the one moved, the wall lying across from the moved wall meets only walls
// that did not move, and may stay as it stands, its neighbours mitred against it. Moves reach
// up to more than a bay, so that a moved wall may turn past another at its other joint (its
// neighbours there change as that joint's list is put in order), and some move a joint with
// the ends of every wall on it while noting only some of those walls. Walls of several
// thicknesses, off their axes, plastered or not. Steps are measured against a whole
// regeneration, bit for bit, some after several local steps in a row.
TEST_F(LocalRegenerationTest, WallsAcrossFromAMovedWallAtItsOtherJointAreLeftAsAWholeRegenerationWouldLeaveThem)
{
    constexpr int kSide = 5;
    constexpr double kSpacing = 3.0;
    constexpr int kSeeds = 120;
    constexpr int kSteps = 12;
    int checked = 0;
    int steps = 0;
    for (int seed = 0; seed < kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RemoveEveryObject(*window);
        window->RemoveFreeNodes();
        std::mt19937 random(9341u + unsigned(seed));
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        ForEachGridWall(kSide, kSpacing, [&](POINT2D a, POINT2D b) {
            const double thickness = 0.1 + 0.05 * pick(4);
            const double delta = pick(2) == 0 ? thickness / 2 : thickness * pick(3) / 2.0;
            AddWall({a, b, thickness, delta, pick(3) == 0 ? 0.0 : 0.02, 25035});
        });
        const std::vector<int32_t> jointIds = JointIdsOfRegeneratedPlan(*window);
        for (int step = 0; step < kSteps; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            CNode* node = window->FindNodeById(jointIds[size_t(pick(int(jointIds.size())))]);
            ASSERT_NE(node, nullptr);
            const NODE_LIST walls = std::as_const(*node).GetList(NODE_LIST_WALLS);
            const double reach = pick(2) == 0 ? 0.6 : 1.2 * kSpacing;
            const POINT2D to{node->GetX() + (unit(random) * 2.0 - 1.0) * reach,
                             node->GetY() + (unit(random) * 2.0 - 1.0) * reach};
            CLocalRegeneration notes;
            auto note = [&](bool some) {
                const size_t first = size_t(pick(int(walls.size())));
                for (size_t w = 0; w < walls.size(); ++w)
                    if (!some || w == first || pick(3) == 0)
                        if (const CDrawObject* object = window->FindObjectById(walls[w]))
                            notes.Note(*object);
            };
            if (pick(3) == 0) {
                // Dragged with the ends of its walls, only some of them noted.
                window->MoveNode(node, to.x, to.y);
                node->MoveAttachedObjects();
                note(true);
            } else {
                note(false);
                window->MoveNode(node, to.x, to.y);
                note(false);
            }
            ++steps;
            if (!RanWithoutNewFreeEnds(*window, notes))
                continue;
            // Measured after some steps only: the others leave the next step what local steps
            // alone made of the plan (and of what each wall keeps of its joins).
            if (step + 1 == kSteps || pick(2) == 0) {
                ++checked;
                EXPECT_EQ(LocalAgainstWhole(*window), "");
            }
        }
    }
    EXPECT_GE(checked * 3, steps) << checked << " of " << steps << " steps measured";
}


// The kinds of wall a joint's edit rebuilds, each from the room it keeps inside itself for its
// outline, its plaster and their carriers: walls plastered or not, hatched or not, and slab
// edges (no ends, no thickness), mixed on a seeded grid whose border joints carry stubs with a
// free end (plaster closed round it, five or four plaster pieces instead of six) and where a
// column stands on some joints (its cuts split the sides, which then need more pieces and
// carriers than the room holds). A joint is moved, its walls noted, or a stub's free end
// dragged, now and then onto a hair's breadth beside another joint (a wall of next to no
// length); after every step the plan saves, and holds every outline number, as a whole
// regeneration leaves it: a piece, carrier, face or hatch point a rebuild failed to write, or
// one read from where a moved field used to lie, shows as a difference.
TEST_F(LocalRegenerationTest, EveryKindOfWallAJointsEditRebuildsIsLeftAsAWholeRegenerationLeavesIt)
{
    constexpr int kSide = 4;
    constexpr double kSpacing = 3.0;
    constexpr int kSeeds = 90;
    constexpr int kSteps = 8;
    int checked = 0;
    int steps = 0;
    for (int seed = 0; seed < kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RemoveEveryObject(*window);
        window->RemoveFreeNodes();
        std::mt19937 random(7717u + unsigned(seed));
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        auto wall = [&](POINT2D a, POINT2D b) {
            const int kind = pick(6);
            const double thickness = 0.1 + 0.05 * pick(4);
            const double delta = pick(2) == 0 ? thickness / 2 : thickness * pick(3) / 2.0;
            const double plaster = kind == 1 || kind == 3 ? 0.0 : 0.02;
            const int32_t hatch = kind == 2 || kind == 3 ? CWall::kNoHatch : 25035;
            AddWall({a, b, thickness, delta, plaster, hatch}, kind == 5 ? OBJ_ARCH_SLAB_EDGE : OBJ_WALL);
        };
        ForEachGridWall(kSide, kSpacing, wall);
        // Stubs out of the border, each with a free end.
        for (int k = 0; k < kSide; ++k)
            if (pick(2) == 0) {
                const double along = kSpacing * k, out = 0.8 + 0.4 * unit(random);
                switch (pick(4)) {
                case 0:
                    wall({along, -out}, {along, 0.0});
                    break;
                case 1:
                    wall({along, kSpacing * (kSide - 1)}, {along, kSpacing * (kSide - 1) + out});
                    break;
                case 2:
                    wall({-out, along}, {0.0, along});
                    break;
                default:
                    wall({kSpacing * (kSide - 1), along}, {kSpacing * (kSide - 1) + out, along});
                    break;
                }
            }
        for (int i = 0; i < kSide; ++i)
            for (int j = 0; j < kSide; ++j)
                if (pick(5) == 0)
                    AddColumn(window, kSpacing * i, kSpacing * j, 0.3 + 0.1 * pick(2));
        const std::vector<int32_t> jointIds = JointIdsOfRegeneratedPlan(*window);
        for (int step = 0; step < kSteps; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            CNode* node = window->FindNodeById(jointIds[size_t(pick(int(jointIds.size())))]);
            ASSERT_NE(node, nullptr);
            const NODE_LIST walls = std::as_const(*node).GetList(NODE_LIST_WALLS);
            const double reach = pick(2) == 0 ? 0.4 : 0.3 * kSpacing;
            POINT2D to{node->GetX() + (unit(random) * 2.0 - 1.0) * reach,
                       node->GetY() + (unit(random) * 2.0 - 1.0) * reach};
            // Now and then onto a hair's breadth beside the far joint of one of its walls: that
            // wall keeps two joints but next to no length, and its neighbours' sides cross no
            // side of it (the steps after meet it too).
            if (pick(4) == 0 && !walls.empty())
                if (const CDrawObject* wall = window->FindObjectById(walls[size_t(pick(int(walls.size())))]);
                    wall && wall->GetNodeCount() == 2)
                    if (const CNode* far = wall->GetNode(wall->GetNodeId(0) == node->GetId() ? 1 : 0); far && far != node)
                        to = {far->GetX() + 2e-11, far->GetY()};
            CLocalRegeneration notes;
            auto note = [&]() {
                for (const int list : {NODE_LIST_WALLS, NODE_LIST_COLUMNS})
                    for (const int32_t id : std::as_const(*node).GetList(list))
                        if (const CDrawObject* object = window->FindObjectById(id))
                            notes.Note(*object);
            };
            note();
            window->MoveNode(node, to.x, to.y);
            node->MoveAttachedObjects();
            note();
            ++steps;
            if (!RanWithoutNewFreeEnds(*window, notes))
                continue;
            ++checked;
            EXPECT_EQ(LocalAgainstWhole(*window), "");
        }
    }
    EXPECT_GE(checked * 4, steps * 3) << checked << " of " << steps << " steps measured";
}

} // namespace
