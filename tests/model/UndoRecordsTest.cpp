/*
 * Exercises the undo records through a window: a test carries out an edit by hand, pushes the
 * record that describes it, then calls Undo and Redo and looks at the objects, joints and status
 * text. Because the edit comes first, a record is built from the old state or from the change
 * itself, and Redo has to bring back the state the edit left. CProbeObject::Live() shows who frees
 * the objects, as they pass between the drawing and the records. The probes' extra fields live in
 * one global store, reached through the table the fixture registers for walls and lights.
 */
#include "model/UndoRecords.h"

#include "drafting/Line.h"

#include "model/LayerTable.h"
#include "model/ObjectClassification.h"
#include "model/ObjectFactory.h"
#include "support/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// End offsets, wall parameters and camera positions of the probe objects, by object id.
struct ProbeFields {
    // Keyed by object id and end number, so the two ends of one wall keep separate offsets.
    // Looking up a missing key with operator[] adds an entry for it.
    std::map<std::pair<int32_t, int>, POINT2D> deltas;
    std::map<int32_t, WALL_PARAMETERS> walls;
    std::map<int32_t, CAMERA_POSITION> cameras;
};
// The accessors below capture nothing, so the store has to be a global. The fixture empties it for
// each test.
ProbeFields g_fields;

// Builds the accessor table as getter and setter pairs over g_fields, one pair for each of its
// maps. The object passed in serves only for its id, so the values outlast the object itself.
OBJECT_FIELDS ProbeFieldTable()
{
    OBJECT_FIELDS fields;
    fields.getVertexDelta = [](const CDrawObject& o, int end, double* dx, double* dy) {
        const POINT2D d = g_fields.deltas[{o.GetId(), end}];
        *dx = d.x;
        *dy = d.y;
    };
    fields.setVertexDelta = [](CDrawObject& o, int end, double dx, double dy) {
        g_fields.deltas[{o.GetId(), end}] = {dx, dy};
    };
    fields.getWallParameters = [](const CDrawObject& o, WALL_PARAMETERS* p) {
        *p = g_fields.walls[o.GetId()];
    };
    fields.setWallParameters = [](CDrawObject& o, const WALL_PARAMETERS& p) {
        g_fields.walls[o.GetId()] = p;
    };
    fields.getCameraPosition = [](const CDrawObject& o, CAMERA_POSITION* p) {
        *p = g_fields.cameras[o.GetId()];
    };
    fields.setCameraPosition = [](CDrawObject& o, const CAMERA_POSITION& p) {
        g_fields.cameras[o.GetId()] = p;
    };
    return fields;
}
// Registrations keep the address of this table, so it has to live as long as any of them; hence a
// namespace-scope object and not a member of the fixture.
const OBJECT_FIELDS g_probeFields = ProbeFieldTable();

class UndoRecordsTest : public WindowTest {
protected:
    // Puts the probe registration in place of whatever is registered for walls and lights, keeping
    // the old entries for the destructor.
    UndoRecordsTest()
    {
        for (int32_t code : {OBJ_WALL, OBJ_LIGHT}) {
            // Copied by value before RegisterObjectClass replaces the entry; a kept pointer would
            // depend on what the registry does with the old one.
            if (const OBJECT_CLASS_REGISTRATION* old = FindObjectClass(code))
                m_previous.emplace_back(*old);
            OBJECT_CLASS_REGISTRATION registration;
            registration.typeCode = code;
            registration.className = "CProbeObject";
            registration.fields = &g_probeFields;
            RegisterObjectClass(registration);
        }
        // Emptied so that an id used again in a later test does not find the values of an earlier
        // one.
        g_fields = {};
    }
    ~UndoRecordsTest() override
    {
        // The window goes first, while the probe registrations are still there for the objects and
        // records it destroys. Only then are the two codes removed and the earlier registrations
        // put back.
        window.reset();
        UnregisterObjectClass(OBJ_WALL);
        UnregisterObjectClass(OBJ_LIGHT);
        for (const OBJECT_CLASS_REGISTRATION& old : m_previous)
            RegisterObjectClass(old);
    }
    // Hands the record to the window as a finished command would: the redo side is dropped first,
    // and the numbering closes a group of one record, so one Undo takes back one Push.
    void Push(std::unique_ptr<CUndoRecord> record)
    {
        window->DiscardRedo();
        window->PushUndo(std::move(record));
        window->NumberUndoGroup(1);
    }
    // Collects ids and not pointers, so a list can name an object that is deleted later on.
    CIdArray Ids(std::initializer_list<const CDrawObject*> objects)
    {
        CIdArray ids;
        ids.Init();
        for (const CDrawObject* object : objects)
            ids.Add(object->GetId());
        return ids;
    }

private:
    std::vector<OBJECT_CLASS_REGISTRATION> m_previous;
};

TEST_F(UndoRecordsTest, CreationOwnsItsObjectOnlyWhileUndone)
{
    // Taken before the wall exists. A count of live + 1 then means the wall is alive, whether the
    // drawing or the record owns it.
    const int live = CProbeObject::Live();
    CProbeObject* wall = Add(OBJ_WALL, {{0, 0}, {4, 0}}, true);
    const int32_t id = wall->GetId();
    Push(std::make_unique<CCreateUndoRecord>(wall, false));
    window->Undo();
    EXPECT_EQ(window->FindObjectById(id), nullptr);
    EXPECT_EQ(status.Last(), "Obje oluşturma geri alındı. - Duvar");
    // The joints the wall emptied are gone with it; the redo makes them again where it ends.
    EXPECT_EQ(window->FindNodeAt(0, 0), nullptr);
    EXPECT_EQ(CProbeObject::Live(), live + 1);
    window->Redo();
    // The same pointer comes back: the redo returns the object itself and not a copy.
    EXPECT_EQ(window->FindObjectById(id), wall);
    EXPECT_EQ(status.Last(), "\nObje oluşturma ileri alındı. - Duvar");
    EXPECT_EQ(window->FindNodeAt(0, 0)->GetList(NODE_LIST_WALLS).size(), 1u);

    // Discarding the record after its Redo leaves the object to the drawing...
    window->ClearUndo();
    EXPECT_EQ(window->FindObjectById(id), wall);
    EXPECT_EQ(CProbeObject::Live(), live + 1);
    // ... and after its Undo deletes it.
    Push(std::make_unique<CCreateUndoRecord>(wall, false));
    // The wall is in the drawing again, so a second creation record can be made for it. This Undo
    // moves it into the record, and dropping the redo side destroys both.
    window->Undo();
    window->DiscardRedo();
    EXPECT_EQ(CProbeObject::Live(), live);
}

// Ownership runs the opposite way from a creation: the record holds the lines from the start,
// gives them up on Undo and takes them again on Redo.
TEST_F(UndoRecordsTest, DeletionOwnsItsObjectsOnlyWhileDone)
{
    const int live = CProbeObject::Live();
    CProbeObject* a = Add(OBJ_LINE, {{0, 0}, {1, 0}}, true);
    CProbeObject* b = Add(OBJ_LINE, {{1, 0}, {2, 0}}, true);
    const int32_t ida = a->GetId(), idb = b->GetId();
    std::vector<std::unique_ptr<CDrawObject>> removed;
    for (CProbeObject* object : {a, b}) {
        // The line lets go of its joints before it leaves the drawing, so no joint still lists an
        // object that the record now holds.
        object->Disconnect();
        removed.emplace_back(window->GetObjects().RemoveByKey(object->GetId()));
    }
    auto record = std::make_unique<CDeleteUndoRecord>(std::move(removed), true);
    // The window owns the record after Push. This plain pointer is for looking inside it and is
    // good only until the record is discarded.
    CDeleteUndoRecord* deletion = record.get();
    Push(std::move(record));
    EXPECT_EQ(deletion->OwnedCount(), 2);

    window->Undo();
    EXPECT_EQ(window->FindObjectById(ida), a);
    EXPECT_EQ(window->FindObjectById(idb), b);
    EXPECT_EQ(deletion->OwnedCount(), 0);
    EXPECT_TRUE(deletion->IsInDrawing());
    EXPECT_EQ(status.Last(), "Silme geri alındı.");
    // Both lines end at (1, 0), so two entries there show that Undo connected each of them to its
    // joint again.
    EXPECT_EQ(window->FindNodeAt(1, 0)->GetList(NODE_LIST_OTHERS).size(), 2u);

    window->Redo();
    EXPECT_EQ(window->FindObjectById(ida), nullptr);
    EXPECT_EQ(deletion->OwnedCount(), 2);
    EXPECT_EQ(status.Last(), "\nSilme ileri alındı.");

    // Undone, then the record is discarded: the objects stay in the drawing.
    window->Undo();
    // Destroys the record while it owns nothing, which is why both lines survive. From here on the
    // pointer to it must not be used.
    window->DiscardRedo();
    EXPECT_EQ(window->FindObjectById(ida), a);
    EXPECT_EQ(CProbeObject::Live(), live + 2);
    window.reset();
    EXPECT_EQ(CProbeObject::Live(), live);
}

// A deletion of any number of objects (one kept inside the record, more in a block of its
// own, empty entries dropped), made either way: undo and redo hand back exactly its objects,
// and the record deletes them when it goes while it holds them, never when they are drawn.
TEST_F(UndoRecordsTest, DeletionOfAnyCountHandsBackItsObjectsAndFreesOnlyThoseItHolds)
{
    // One combination of object count, constructor and final state. The single form takes the
    // front of the list, so it is used only with a count of 1.
    struct Case {
        int count;
        bool single;     // the one-object constructor
        bool withNull;   // an empty entry among the objects
        bool undoneAtEnd;
    };
    const Case cases[] = {{0, false, false, false}, {0, false, true, true}, {1, true, false, false},
                          {1, true, false, true},   {1, false, true, false}, {2, false, false, true},
                          {3, false, true, false},  {5, false, false, false}, {5, false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " single " << c.single << " null "
                                        << c.withNull << " undone " << c.undoneAtEnd);
        const int live = CProbeObject::Live();
        std::vector<CProbeObject*> objects;
        std::vector<int32_t> ids;
        for (int i = 0; i < c.count; ++i) {
            // Lines stand 10 apart and are 1 long, so none shares a joint with the next: the third
            // runs from 20 to 21.
            objects.push_back(Add(OBJ_LINE, {{10.0 * i, 0}, {10.0 * i + 1, 0}}, true));
            ids.push_back(objects.back()->GetId());
        }
        std::vector<std::unique_ptr<CDrawObject>> removed;
        for (CProbeObject* object : objects) {
            object->Disconnect();
            removed.emplace_back(window->GetObjects().RemoveByKey(object->GetId()));
            // The size is 1 just once, after the first object, so a single empty entry lands in
            // second place.
            if (c.withNull && removed.size() == 1)
                removed.emplace_back();
        }
        std::unique_ptr<CDeleteUndoRecord> record =
            c.single ? std::make_unique<CDeleteUndoRecord>(std::move(removed.front()), false)
                     : std::make_unique<CDeleteUndoRecord>(std::move(removed), false);
        CDeleteUndoRecord* deletion = record.get();
        Push(std::move(record));
        // Empty entries do not count: three objects and one empty entry give 3, not 4.
        EXPECT_EQ(deletion->OwnedCount(), c.count);
        // A second round shows that the handing over can be repeated. Each round ends with a Redo,
        // so after the loop the record holds the objects again.
        for (int round = 0; round < 2; ++round) {
            window->Undo();
            EXPECT_EQ(deletion->OwnedCount(), 0);
            for (int i = 0; i < c.count; ++i)
                EXPECT_EQ(window->FindObjectById(ids[size_t(i)]), objects[size_t(i)]);
            window->Redo();
            EXPECT_EQ(deletion->OwnedCount(), c.count);
            for (int32_t id : ids)
                EXPECT_EQ(window->FindObjectById(id), nullptr);
        }
        EXPECT_EQ(CProbeObject::Live(), live + c.count);
        if (c.undoneAtEnd) {
            // One more Undo puts the objects in the drawing before the record goes. The count must
            // not drop, and the test then has to delete them itself to get back to the starting
            // number.
            window->Undo();
            window->DiscardRedo();
            EXPECT_EQ(CProbeObject::Live(), live + c.count);
            for (int32_t id : ids) {
                CDrawObject* object = window->GetObjects().RemoveByKey(id);
                object->Disconnect();
                delete object;
            }
        } else {
            // The record still holds its objects here, so destroying it must delete them too.
            window->ClearUndo();
        }
        EXPECT_EQ(CProbeObject::Live(), live);
    }
}

TEST_F(UndoRecordsTest, MoveAndRotationPassOverObjectsThatAreGone)
{
    CProbeObject* a = Add(OBJ_LINE, {{0, 0}, {1, 0}});
    CProbeObject* gone = Add(OBJ_LINE, {{5, 5}, {6, 5}});
    CIdArray ids = Ids({gone, a});
    // The deleted line's id stays first in the list, so Undo must skip it and still reach the line
    // behind it.
    delete window->GetObjects().RemoveByKey(gone->GetId());
    // The command moved the line by (2, 3) before it pushed its record.
    a->Move(2.0, 3.0, true);
    // The line now runs from (2, 3) to (3, 3). Undo subtracts the offset and gives (0, 0) to (1,
    // 0); Redo adds it again.
    Push(std::make_unique<CMoveUndoRecord>(2.0, 3.0, std::move(ids)));
    window->Undo();
    EXPECT_EQ(a->X(0), 0.0);
    EXPECT_EQ(a->Y(1), 0.0);
    EXPECT_EQ(status.Last(), "Taşıma geri alındı.");
    window->Redo();
    EXPECT_EQ(a->X(1), 3.0);
    EXPECT_EQ(a->Y(1), 3.0);

    // A rotation by 90 degrees about (0, 0), taken back.
    CProbeObject* b = Add(OBJ_LINE, {{0, 1}, {0, 2}});
    // The line was never actually turned, so Undo alone acts on it: turning (0, 2) by -90 degrees
    // gives (2, 0). The tolerance covers rounding in the sine and cosine.
    Push(std::make_unique<CRotateUndoRecord>(0.0, 0.0, 90.0, Ids({b})));
    window->Undo();
    EXPECT_NEAR(b->X(1), 2.0, 1e-9);
    EXPECT_NEAR(b->Y(1), 0.0, 1e-9);
    EXPECT_EQ(status.Last(), "Döndürme geri alındı.");
}

// A move regenerates only around the objects it moved: with none, nothing else is touched.
TEST_F(UndoRecordsTest, MoveWithNoObjectsOnlyShowsItsText)
{
    CProbeObject* a = Add(OBJ_LINE, {{0, 0}, {1, 0}});
    CIdArray ids;
    ids.Init();
    Push(std::make_unique<CMoveUndoRecord>(1.0, 1.0, std::move(ids)));
    // Cleared after the push, so the log holds only what Undo causes. A finish entry for the
    // untouched line would mean it was regenerated.
    log.clear();
    window->Undo();
    EXPECT_EQ(a->X(0), 0.0);
    EXPECT_EQ(status.Last(), "Taşıma geri alındı.");
    EXPECT_EQ(std::find(log.begin(), log.end(), "finish " + std::to_string(a->GetId())), log.end());
}

TEST_F(UndoRecordsTest, JointEditUndoRestoresTheJointUnderItsOwnId)
{
    CProbeObject* wall = Add(OBJ_WALL, {{0, 0}, {4, 0}}, true);
    CNode* end = window->FindNodeAt(4, 0);
    const int32_t oldId = end->GetId();
    // The joint command keeps a state, then drags the joint to (4, 3).
    NODE_STATE state;
    // The copy has to be taken before SetPosition, since it is what remembers (4, 0).
    state.before = end->Clone();
    state.after = {4.0, 3.0};
    end->SetPosition(4.0, 3.0);
    std::vector<NODE_STATE> states;
    states.push_back(std::move(state));
    Push(std::make_unique<CNodeEditUndoRecord>(std::move(states)));
    // Brings the wall's end to the dragged joint, so the test starts from the state a completed
    // command leaves.
    window->Regenerate();
    EXPECT_EQ(wall->Y(1), 3.0);

    window->Undo();
    const int32_t restoredId = wall->GetNodeId(1);
    EXPECT_EQ(restoredId, oldId) << "the dragged joint, left empty, hands its id to its copy";
    CNode* restored = window->FindNodeById(restoredId);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetX(), 4.0);
    EXPECT_EQ(restored->GetY(), 0.0);
    EXPECT_EQ(wall->Y(1), 0.0);
    // The dragged joint was left without objects and is gone.
    EXPECT_EQ(window->FindNodeAt(4.0, 3.0), nullptr);
    EXPECT_EQ(status.Last(), "D.N. edit geri alındı.");

    window->Redo();
    // The id stays the same through Redo as well, so records that name this joint by id still find
    // it.
    EXPECT_EQ(wall->GetNodeId(1), restoredId);
    EXPECT_EQ(wall->Y(1), 3.0);
    EXPECT_EQ(status.Last(), "\nD.N. edit ileri alındı.");
}

// The record starts with a copy made before the edit, and each Undo or Redo swaps the held object
// with the drawn one under the same id.
TEST_F(UndoRecordsTest, ObjectEditExchangesTheObjects)
{
    const int live = CProbeObject::Live();
    CProbeObject* edited = Add(OBJ_LINE, {{0, 0}, {1, 0}});
    edited->tag = 1;
    std::unique_ptr<CDrawObject> copy = edited->Clone();
    edited->tag = 2;   // the edit
    std::vector<std::unique_ptr<CDrawObject>> copies;
    copies.push_back(std::move(copy));
    auto record = std::make_unique<CObjectEditUndoRecord>(std::move(copies));
    CObjectEditUndoRecord* edit = record.get();
    Push(std::move(record));

    window->Undo();
    // Looked up again after each step, because the object behind the id changes. The edited one is
    // not deleted by Undo; it waits in the record, so reading its id is still valid.
    auto* current = static_cast<CProbeObject*>(window->FindObjectById(edited->GetId()));
    EXPECT_EQ(current->tag, 1);
    EXPECT_EQ(static_cast<const CProbeObject*>(edit->GetHeld()[0].get())->tag, 2);
    EXPECT_EQ(status.Last(), "Obje edit geri alındı.");
    window->Redo();
    current = static_cast<CProbeObject*>(window->FindObjectById(edited->GetId()));
    EXPECT_EQ(current->tag, 2);
    // The undo text sits directly before the redo text, so Redo added exactly one message.
    EXPECT_EQ(status.messages[status.messages.size() - 2], "Obje edit geri alındı.");
    EXPECT_EQ(status.Last(), "\nObje edit ileri alındı.");
    // Must free both the drawn object and the one the record holds.
    window.reset();
    EXPECT_EQ(CProbeObject::Live(), live);
}

TEST_F(UndoRecordsTest, EndEditMovesTheEndBetweenJointsWithItsOffsets)
{
    CProbeObject* wall = Add(OBJ_WALL, {{0, 0}, {4, 0}}, true);
    wall->SetDelta(0.1);
    SetVertexDelta(*wall, 1, 0.5, 0.0);
    // The command moved end 1 from (4, 0) to (6, 0).
    CNode* before = window->FindNodeAt(4, 0);
    CNode* after = window->FindOrCreateNode(6, 0);
    // The end is moved by hand in the order detach, new id, attach, so the old joint drops the
    // wall before the new one lists it.
    before->Detach(*wall);
    wall->SetNodeId(1, after->GetId());
    after->Attach(*wall);
    wall->SetDelta(0.2);
    SetVertexDelta(*wall, 1, 0.0, 0.0);
    // The record receives both positions but only the old offsets: 0.1 for the wall and (0.5, 0.0)
    // for its end. The 0.2 and 0.0 expected after Redo can therefore come only from the wall
    // itself, read when Undo runs.
    Push(std::make_unique<CEndEditUndoRecord>(wall->GetId(), POINT2D{4, 0}, POINT2D{6, 0}, 0.1,
                                              0.5, 0.0));
    window->Undo();
    EXPECT_EQ(wall->GetNodeId(1), before->GetId());
    EXPECT_EQ(wall->GetDelta(), 0.1);
    double dx = 0, dy = 0;
    GetVertexDelta(*wall, 1, &dx, &dy);
    EXPECT_EQ(dx, 0.5);
    EXPECT_TRUE(after->GetList(NODE_LIST_WALLS).empty());
    EXPECT_EQ(status.Last(), "Uç edit geri alındı.");
    window->Redo();
    EXPECT_EQ(wall->GetNodeId(1), after->GetId());
    EXPECT_EQ(wall->GetDelta(), 0.2);
    GetVertexDelta(*wall, 1, &dx, &dy);
    EXPECT_EQ(dx, 0.0);
}

TEST_F(UndoRecordsTest, CaptionNamesTheStepWithoutSwitchingTheMode)
{
    project.SetWorkingMode(CProject::MODE_FORMWORK);
    Push(std::make_unique<CCaptionUndoRecord>(3580));
    // The mode differs from the one at the time of the push, so a record that restored its mode
    // would be noticed.
    project.SetWorkingMode(CProject::MODE_ARCHITECTURAL);
    window->Undo();
    EXPECT_EQ(project.GetWorkingMode(), CProject::MODE_ARCHITECTURAL);
    EXPECT_EQ(status.Last(), "Klonlama geri alındı");
    window->Redo();
    EXPECT_EQ(status.Last(), "Klonlama ileri alındı");
}

TEST_F(UndoRecordsTest, RecordsRestoreTheWorkingModeTheyWereMadeIn)
{
    project.SetWorkingMode(CProject::MODE_FORMWORK);
    Push(std::make_unique<CRedrawUndoRecord>());
    // Pushed last and so undone first: this record brings back the formwork mode, while the redraw
    // record below it leaves the mode alone.
    Push(std::make_unique<CContourUndoRecord>(window->GetContour()));
    project.SetWorkingMode(CProject::MODE_ARCHITECTURAL);
    window->Undo();
    EXPECT_EQ(project.GetWorkingMode(), CProject::MODE_FORMWORK);
    // The redraw record does not switch.
    project.SetWorkingMode(CProject::MODE_ARCHITECTURAL);
    window->Undo();
    EXPECT_EQ(project.GetWorkingMode(), CProject::MODE_ARCHITECTURAL);
}

TEST_F(UndoRecordsTest, ContourAndAxisBorderAreExchanged)
{
    const std::vector<POINT2D> before = window->GetContour();
    window->SetContour({{0, 0}, {10, 0}, {10, 10}});
    auto record = std::make_unique<CContourUndoRecord>(before);
    CContourUndoRecord* contour = record.get();
    Push(std::move(record));
    window->Undo();
    EXPECT_EQ(window->GetContour().size(), 4u);
    // The three-point contour moved into the record when Undo put the four-point one back, ready
    // for Redo.
    EXPECT_EQ(contour->GetHeld().size(), 3u);
    EXPECT_EQ(window->GetAxisBorder()[2].x, 26.0);
    EXPECT_EQ(status.Last(), "Kontur tanımlama geri alındı.");
    window->Redo();
    EXPECT_EQ(window->GetContour().size(), 3u);
    // The contour reaches x = 10 and the margin is 4, so the border's corner lies at 14.
    EXPECT_EQ(window->GetAxisBorder()[2].x, 14.0);
    EXPECT_EQ(status.Last(), "\nKontur tanımlama ileri alındı.");

    const double margins[4] = {4.0, 4.0, 4.0, 4.0};
    window->GetBorderMargins() = {1.0, 1.0, 1.0, 1.0};
    // Changing the margins does not by itself move the border, so it is computed again before the
    // record with the old margins is pushed. Undo then gives 10 + 4 = 14 and Redo 10 + 1 = 11.
    window->ComputeAxisBorder();
    Push(std::make_unique<CAxisBoundaryUndoRecord>(margins));
    window->Undo();
    EXPECT_EQ(window->GetAxisBorder()[2].x, 14.0);
    window->Redo();
    EXPECT_EQ(window->GetAxisBorder()[2].x, 11.0);
    EXPECT_EQ(status.Last(), "\nAks sınırı tanımlama ileri alındı.");
}

TEST_F(UndoRecordsTest, WallParametersGoBackAndForth)
{
    CProbeObject* wall = Add(OBJ_WALL, {{0, 0}, {4, 0}}, true);
    wall->SetThickness(0.2);
    wall->SetColour(3);
    g_fields.walls[wall->GetId()] = {{1.0, 2.0}, {3, 4, 5}};
    // Must be taken before the edit below: it holds the thickness, colour, flags, parameters and
    // joint positions that Undo puts back.
    const WALL_PARAM_SNAPSHOT snapshot = MakeWallParamSnapshot(*wall);
    EXPECT_EQ(snapshot.second.x, 4.0);
    // The edit.
    wall->SetThickness(0.3);
    wall->SetColour(5);
    wall->SetFlags2(OBJF2_PLASTER, true);
    g_fields.walls[wall->GetId()] = {{9.0, 9.0}, {9, 9, 9}};
    // The joint moves without a regeneration. Undo has to return the joint itself and bring the
    // wall's end along with it.
    window->FindNodeAt(4, 0)->SetPosition(5.0, 0.0);
    Push(std::make_unique<CWallParamUndoRecord>(snapshot));
    window->Undo();
    EXPECT_EQ(wall->GetThickness(), 0.2);
    EXPECT_EQ(wall->GetColour(), 3);
    EXPECT_FALSE(wall->HasFlags2(OBJF2_PLASTER));
    EXPECT_EQ(g_fields.walls[wall->GetId()].ints[2], 5);
    EXPECT_EQ(wall->GetNode(1)->GetX(), 4.0);
    EXPECT_EQ(wall->X(1), 4.0);
    EXPECT_EQ(status.Last(), "Duvar parametre edit geri alındı.");
    window->Redo();
    // The snapshot never contained 0.3, so Redo relies on Undo having saved the wall's edited
    // state in exchange.
    EXPECT_EQ(wall->GetThickness(), 0.3);
    EXPECT_TRUE(wall->HasFlags2(OBJF2_PLASTER));
    EXPECT_EQ(wall->GetNode(1)->GetX(), 5.0);
    EXPECT_EQ(g_fields.walls[wall->GetId()].values[0], 9.0);
}

TEST_F(UndoRecordsTest, CameraMoveExchangesThePositionAndDoesNothingWhenTheCameraIsGone)
{
    CProbeObject* camera = Add(OBJ_LIGHT, {{0, 0}});
    // These values and the angle of 45 stand for the state after the move. The record is given the
    // earlier ones, with the point at (0, 0, 1) and the angle at 10.
    g_fields.cameras[camera->GetId()] = {{5, 5, 2}, 1.0, 3.0};
    camera->SetPlanAngle(45.0);
    Push(std::make_unique<CCameraMoveUndoRecord>(*camera, POINT3D{0, 0, 1}, 0.5, 10.0, 0.7));
    window->Undo();
    EXPECT_EQ(g_fields.cameras[camera->GetId()].point.z, 1.0);
    EXPECT_EQ(g_fields.cameras[camera->GetId()].third, 0.7);
    EXPECT_EQ(camera->GetPlanAngle(), 10.0);
    EXPECT_EQ(status.Last(), "Kamera taşıma geri alındı.");
    window->Redo();
    EXPECT_EQ(g_fields.cameras[camera->GetId()].point.x, 5.0);
    EXPECT_EQ(camera->GetPlanAngle(), 45.0);

    delete window->GetObjects().RemoveByKey(camera->GetId());
    // Cleared so that an empty list proves the Undo without a camera shows no text.
    status.messages.clear();
    window->Undo();
    EXPECT_TRUE(status.messages.empty());
}

TEST_F(UndoRecordsTest, LayerChangeExchangesTheTables)
{
    CCountingHost host;
    window->SetHost(&host);
    // Cloned before the layer is added, so the copy has one entry fewer than the window's table.
    std::unique_ptr<CLayerTable> before = window->GetLayerTable().Clone();
    const int count = before->GetCount();
    window->GetLayerTable().AddLayer("YENİ");
    auto record = std::make_unique<CLayerChangeUndoRecord>(std::move(before));
    CLayerChangeUndoRecord* change = record.get();
    Push(std::move(record));
    window->Undo();
    EXPECT_EQ(window->GetLayerTable().GetCount(), count);
    EXPECT_EQ(change->GetHeld()->GetCount(), count + 1);
    EXPECT_EQ(host.layerRefills, 1);
    EXPECT_EQ(status.Last(), "Katman değiştirme geri alındı.");
    window->Redo();
    EXPECT_EQ(window->GetLayerTable().GetCount(), count + 1);
    EXPECT_EQ(status.Last(), "\nKatman değiştirme ileri alındı.");
    // The host is local to this test while the window lives until the fixture ends, so it has to
    // be detached before it goes out of scope.
    window->SetHost(nullptr);
}

// Every kind with what it holds, in every state, destroyed with the window.
TEST_F(UndoRecordsTest, DestroyingTheWindowFreesWhatTheRecordsHold)
{
    const int live = CProbeObject::Live();
    CProbeObject* created = Add(OBJ_LINE, {{0, 0}, {1, 0}}, true);
    Push(std::make_unique<CCreateUndoRecord>(created, false));
    CProbeObject* doomed = Add(OBJ_LINE, {{0, 5}, {1, 5}}, true);
    doomed->Disconnect();
    std::vector<std::unique_ptr<CDrawObject>> removed;
    removed.emplace_back(window->GetObjects().RemoveByKey(doomed->GetId()));
    Push(std::make_unique<CDeleteUndoRecord>(std::move(removed), false));
    std::vector<std::unique_ptr<CDrawObject>> copies;
    copies.push_back(created->Clone());
    Push(std::make_unique<CObjectEditUndoRecord>(std::move(copies)));
    NODE_STATE state;
    state.before = window->FindNodeAt(1, 0)->Clone();
    state.after = {1, 0};
    std::vector<NODE_STATE> states;
    states.push_back(std::move(state));
    Push(std::make_unique<CNodeEditUndoRecord>(std::move(states)));
    Push(std::make_unique<CLayerChangeUndoRecord>(window->GetLayerTable().Clone()));
    window->Undo();
    window->Undo();
    window->Undo();
    // The three undos take back the layer, joint and object edits, and this brings the object edit
    // forward again. The window is thus destroyed with records on both sides, one of them owning
    // the deleted line.
    window->Redo();
    window.reset();
    EXPECT_EQ(CProbeObject::Live(), live);
}

// A drafting line drawn, moved and taken back: its joints, box and the window's extents
// follow.
TEST_F(UndoRecordsTest, LinesThroughCreationAndMove)
{
    auto made = std::make_unique<CLine>(window.get());
    made->AssignNewId();
    made->SetVertexXY(0, 0.0, 0.0);
    made->SetVertexXY(1, 3.0, 4.0);
    CLine* line = made.get();
    // The window's list takes ownership here; the plain pointer taken just before stays usable for
    // the rest of the test.
    window->GetObjects().Add(made.release());
    line->ConnectToNodes();
    line->UpdateExtents();
    Push(std::make_unique<CCreateUndoRecord>(line, true));
    EXPECT_EQ(window->GetExtentsMax().y, 4.0);
    ASSERT_NE(window->FindNodeAt(3.0, 4.0), nullptr);

    window->Undo();
    EXPECT_EQ(status.Last(), "Obje oluşturma geri alındı. - Çizgi");
    EXPECT_EQ(window->GetObjects().GetCount(), 0);
    // With no object left, the maximum falls back to a hugely negative start value that any real
    // coordinate exceeds.
    EXPECT_EQ(window->GetExtentsMax().y, -1.7e200);
    window->Redo();
    EXPECT_EQ(window->GetObjects().GetCount(), 1);
    // Redo leaves the maximum a little above the line's top, 4.0 + 0.006 = 4.006, where
    // UpdateExtents alone had given exactly 4.0.
    EXPECT_NEAR(window->GetExtentsMax().y, 4.0 + 4.0 * 0.003 / 2, 1e-9);

    // Moved by (1, 1) by a command, then taken back.
    line->Erase();
    line->Move(1.0, 1.0, true);
    // The move changes the coordinates from (3, 4) to (4, 5), so the line is joined to nodes at
    // its new ends before the extents are updated.
    line->Reconnect();
    line->UpdateExtents();
    Push(std::make_unique<CMoveUndoRecord>(1.0, 1.0, Ids({line})));
    window->Undo();
    EXPECT_EQ(line->X(1), 3.0);
    EXPECT_EQ(line->GetBox().ymax, 4.0);
    // Undo must also reconnect the line: its end hangs on the joint found at the old position, not
    // on the one at (4, 5).
    EXPECT_EQ(line->GetNode(1), window->FindNodeAt(3.0, 4.0));
    window->Redo();
    EXPECT_EQ(line->GetBox().xmax, 4.0);
}

} // namespace
