/*
 * Checks the behaviour that drawing objects share, using CTestObject as a plain object that counts
 * its draws and notes the colour and highlighting seen while drawing. The tests build their own
 * CDrawWnd, since layers, the selection count, extents and lookups by id all come from the window.
 * Objects on the stack stay outside the window's set, while those handed to the set belong to it
 * and are reached through plain pointers. Where drawing is watched, a recording device is put into
 * the window and taken out again before it goes out of scope.
 */
#include "ModelTestSupport.h"

#include "geometry/ItemList.h"
#include "model/GpdFile.h"
#include "model/LayerTable.h"
#include "model/Node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>

namespace {

// A wall-coded object from (x0, y0) to (x1, y1).
std::unique_ptr<CTestObject> Member(CDrawWnd& wnd, int32_t code, double x0, double y0,
                                    double x1, double y1, int32_t id)
{
    // The object starts with two vertices, so both ends can be set by index. Nothing is added to
    // the window here: a caller that only probes lets the unique_ptr free the object.
    auto object = std::make_unique<CTestObject>(&wnd, 2, code);
    object->SetVertexXY(0, x0, y0);
    object->SetVertexXY(1, x1, y1);
    object->SetId(id);
    return object;
}

// Hands the new object to the window's set, which owns it from then on. The returned pointer is
// borrowed and is good until the object is taken out of the set and deleted.
CTestObject* AddMember(CDrawWnd& wnd, int32_t code, double x0, double y0, double x1, double y1,
                       int32_t id)
{
    CTestObject* object = Member(wnd, code, x0, y0, x1, y1, id).release();
    wnd.GetObjects().Add(object);
    return object;
}

}  // namespace

TEST(DrawObject, NewObjectTakesTheDefaultsOfItsKind)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    CTestObject wall(&wnd, 2, OBJ_WALL);
    EXPECT_EQ(wall.GetType(), OBJ_WALL);
    EXPECT_EQ(wall.GetColour(), 1);
    EXPECT_EQ(wall.GetExcludedMode(), 2);
    // The kind selects a slot in the layer table, and the slot gives the layer id: walls use slot
    // 0, and lines use slot 6 further down.
    EXPECT_EQ(wall.GetLayerId(), wnd.GetLayerTable().GetSlotLayer(0));
    EXPECT_EQ(wall.GetVertexCount(), 2);
    EXPECT_EQ(wall.X(1), 0.0);
    EXPECT_EQ(wall.GetNodeCount(), 0);
    EXPECT_TRUE(wall.GetOutline().empty());

    // Kinds without a slot go to the first layer; in sketch mode everything to the sketch layer.
    CTestObject block(&wnd, 0, OBJ_BLOCK);
    EXPECT_EQ(block.GetLayerId(), 1);
    wnd.SetSketchMode(true);
    CTestObject sketched(&wnd, 0, OBJ_LINE);
    EXPECT_EQ(sketched.GetLayerId(), wnd.GetLayerTable().GetSketchLayer());
    // Leaving sketch mode is followed by RefreshLayer, which picks the layer again from the kind
    // under the mode now in force.
    wnd.SetSketchMode(false);
    sketched.RefreshLayer(OBJ_LINE);
    EXPECT_EQ(sketched.GetLayerId(), wnd.GetLayerTable().GetSlotLayer(6));

    // The objects are not told about this project, yet draw their ids from it, so it must be in
    // scope before AssignNewId. The counter holds the next free id: the wall takes 41, the block
    // 42, and 43 is left.
    CScopedProject scoped;
    scoped.project.SetNextObjectId(41);
    wall.AssignNewId();
    block.AssignNewId();
    EXPECT_EQ(wall.GetId(), 41);
    EXPECT_EQ(block.GetId(), 42);
    EXPECT_EQ(scoped.project.GetNextObjectId(), 43);
}

TEST(DrawObject, NamesAreCutTo39Characters)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    CTestObject object(&wnd, 0, OBJ_TEXT);
    const std::string name39(39, 'x');
    object.SetName(name39);
    EXPECT_EQ(object.GetName(), name39);
    object.SetName(name39 + "y");
    EXPECT_EQ(object.GetName(), name39);
    // This makes 40 characters. In UTF-8 the letter ğ takes two bytes, so a cut after 39 bytes
    // would leave half a letter, while a cut after 39 characters keeps it whole.
    object.SetName(std::string(38, 'a') + "ğü");   // characters, not bytes
    EXPECT_EQ(object.GetName(), std::string(38, 'a') + "ğ");
}

TEST(DrawObject, VertexArraysGrowAndShrink)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    CTestObject object(&wnd, 0, OBJ_LINE);
    EXPECT_EQ(object.GetVertexCount(), 0);
    // Two vertices stay inside the object; three need a heap block, given back at 0.
    auto inside = [&object] {
        // An address within the object's own bytes means that the vertices lie in the built-in
        // room; a heap block lies outside that range.
        const char* p = reinterpret_cast<const char*>(object.GetVertexData());
        const char* o = reinterpret_cast<const char*>(&object);
        return p >= o && p < o + sizeof object;
    };
    object.AddVertices(2);
    EXPECT_TRUE(inside());
    ASSERT_EQ(object.GetVertexCount(), 2);
    object.SetVertex(1, 1.0, 2.0, 3.0);
    // The third vertex moves the array to the heap. The checks on vertex 1 below show that values
    // set before the move survive it.
    object.AppendVertex(4.0, 5.0, 6.0);
    EXPECT_EQ(object.GetVertexCount(), 3);
    EXPECT_FALSE(inside());
    EXPECT_EQ(object.Y(1), 2.0);
    EXPECT_EQ(object.Z(1), 3.0);
    EXPECT_EQ(object.Z(2), 6.0);
    // Closed edges include the one from the last vertex back to the first, so three vertices give
    // three edges: edges[2] runs from (4, 5) to vertex 0, which was never set and is at x = 0.
    const std::vector<SEGMENT2D> edges = object.GetClosedEdges();
    ASSERT_EQ(edges.size(), 3u);
    EXPECT_EQ(edges[2].start.x, 4.0);
    EXPECT_EQ(edges[2].end.x, 0.0);
    EXPECT_EQ(object.GetVertexPoints()[1].y, 2.0);
    object.RemoveVertices(1);
    EXPECT_EQ(object.GetVertexCount(), 2);
    // Going from three vertices to two is not followed by a check of where they are stored,
    // because the heap block is given back when the count reaches 0, as it does here.
    object.RemoveVertices(2);
    EXPECT_EQ(object.GetVertexCount(), 0);
    EXPECT_TRUE(inside());

    object.AppendVertex(1.0, 1.0, 0.0);
    // (1, 1) moved by (2, -1) gives (3, 0).
    object.Move(2.0, -1.0, false);
    EXPECT_EQ(object.X(0), 3.0);
    EXPECT_EQ(object.Y(0), 0.0);
    const POINT2D centre{2.0, 0.0};
    // A positive angle turns counter-clockwise and is given in degrees: (3, 0) lies one unit to
    // the right of the centre (2, 0), so a quarter turn puts it one unit above, at (2, 1).
    object.Rotate(90.0, &centre);
    EXPECT_NEAR(object.X(0), 2.0, 1e-9);
    EXPECT_NEAR(object.Y(0), 1.0, 1e-9);
    object.Rotate(5e-8, &centre);   // too small to turn anything
    EXPECT_NEAR(object.X(0), 2.0, 1e-9);
}

// FindDuplicate compares a probe with the objects already in the window. Direction does not matter
// for the wall, and small differences such as 4e-7 are accepted, while a beam must also match in
// elevation: 3.1 against 3.0 is a different beam. A line is not reported even when an identical
// one exists.
TEST(DrawObject, DuplicatesAreFoundByKindAndVertices)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    AddMember(wnd, OBJ_WALL, 0, 0, 5, 0, 1);
    CTestObject* beam = AddMember(wnd, OBJ_BEAM, 0, 0, 5, 0, 2);
    beam->SetElevation(3.0);
    AddMember(wnd, OBJ_LINE, 0, 0, 5, 0, 3);

    struct Case {
        const char* what;
        int32_t code;
        double x0, y0, x1, y1;
        double elevation;
        int32_t expected;   // id of the duplicate, 0 for none
    } cases[] = {
        {"wall reversed", OBJ_WALL, 5, 0, 0, 0, 0.0, 1},
        {"wall within tolerance", OBJ_WALL, 5.0000004, 0, 0, 1e-8, 0.0, 1},
        {"wall elsewhere", OBJ_WALL, 5, 1, 0, 0, 0.0, 0},
        {"beam same level", OBJ_BEAM, 0, 0, 5, 0, 3.0, 2},
        {"beam other level", OBJ_BEAM, 0, 0, 5, 0, 3.1, 0},
        {"lines never", OBJ_LINE, 0, 0, 5, 0, 0.0, 0},
        {"other kind", OBJ_AXIS, 0, 0, 5, 0, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The probe stays outside the window's set and has an id of its own, 99, so a reported id
        // of 1 or 2 can only come from an object already in the window.
        auto probe = Member(wnd, c.code, c.x0, c.y0, c.x1, c.y1, 99);
        probe->SetElevation(c.elevation);
        const CDrawObject* found = probe->FindDuplicate(&wnd);
        EXPECT_EQ(found ? found->GetId() : 0, c.expected);
    }

    // Two objects of one kind without vertices are duplicates.
    wnd.GetObjects().Add(new CTestObject(&wnd, 0, OBJ_TEXT));
    CTestObject empty(&wnd, 0, OBJ_TEXT);
    EXPECT_NE(empty.FindDuplicate(&wnd), nullptr);

    // AddToDrawing keeps the existing object and leaves the new one to the caller.
    auto twin = Member(wnd, OBJ_WALL, 5, 0, 0, 0, 7);
    // The twin is wall 1 drawn the other way round, so the existing wall is returned. The twin was
    // not taken over, and its unique_ptr still has to free it.
    EXPECT_EQ(twin->AddToDrawing(&wnd, false)->GetId(), 1);
    EXPECT_EQ(wnd.FindObjectById(7), nullptr);
    auto fresh = Member(wnd, OBJ_WALL, 9, 9, 8, 8, 8);
    CDrawObject* added = fresh->AddToDrawing(&wnd, false);
    // Getting the same pointer back is the sign that the object was added. The caller must then
    // release its own hold, or the object would be deleted twice.
    EXPECT_EQ(added, fresh.get());
    fresh.release();   // the window's set owns it now
    EXPECT_EQ(wnd.FindObjectById(8), added);
}

TEST(DrawObject, ParentsAndChildrenAreIds)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    CTestObject* wall = AddMember(wnd, OBJ_WALL, 0, 0, 5, 0, 1);
    CTestObject* door = AddMember(wnd, OBJ_DOOR_WINDOW, 1, 0, 2, 0, 2);
    CTestObject* slab = AddMember(wnd, OBJ_SLAB, 0, 0, 1, 1, 3);

    // Adding the same parent twice leaves one entry. With true as the second argument the link is
    // made on both sides, so the wall lists the door without a call of its own.
    door->AddParent(*wall, true);
    door->AddParent(*wall, true);
    EXPECT_EQ(door->GetParentIds(), std::vector<int32_t>{1});
    EXPECT_EQ(wall->GetChildIds(), std::vector<int32_t>{2});
    EXPECT_EQ(door->GetParent(0), wall);
    // An index outside the list, past the end or negative, gives null.
    EXPECT_EQ(door->GetParent(1), nullptr);
    EXPECT_EQ(wall->GetChild(-1), nullptr);

    slab->AddParent(*wall, false);
    slab->AddParent(*wall, false);   // slabs keep repeats
    EXPECT_EQ(slab->GetParentIds(), (std::vector<int32_t>{1, 1}));
    slab->RebuildParents();          // and are left alone by the rebuild
    EXPECT_EQ(slab->GetParentCount(), 2);

    // A parent that is gone is never followed: purged, or skipped by the rebuild.
    door->AddParent(*slab, false);
    wall->AddChild(*slab);
    wall->AddChild(*door);
    EXPECT_EQ(wall->GetChildIds(), (std::vector<int32_t>{2, 3}));
    // RemoveByKey returns the object and gives it up, so the caller deletes it. Ids 1 and 2 keep
    // naming live objects, while id 3 now names nothing.
    delete wnd.GetObjects().RemoveByKey(3);
    // The door still holds id 3 at index 1. Since the link is an id looked up on use, it gives
    // null where a stored pointer would dangle.
    EXPECT_EQ(door->GetParent(1), nullptr);
    // Parents are checked against the set that is passed in: id 3 is no longer there and is
    // dropped, id 1 stays.
    door->PurgeParents(wnd.GetObjects());
    EXPECT_EQ(door->GetParentIds(), std::vector<int32_t>{1});
    wall->RebuildChildren();
    EXPECT_EQ(wall->GetChildIds(), std::vector<int32_t>{2});

    // The rebuild makes every parent list the child.
    wall->ClearChildren();
    door->RebuildParents();
    EXPECT_EQ(wall->GetChildIds(), std::vector<int32_t>{2});

    // The argument is the child object, and its id decides which entry goes.
    wall->RemoveChild(*door);
    EXPECT_EQ(wall->GetChildCount(), 0);

    // This object is not in the window's set. AddChild needs just its id, so it can stand for a
    // child that a list of known objects does not contain.
    CTestObject other(&wnd, 0, OBJ_TEXT);
    other.SetId(50);
    wall->AddChild(*door);
    wall->AddChild(other);
    // The list names the children to keep, not those to drop: the door with id 2 is in it and
    // stays, id 50 is not and goes.
    wall->PurgeChildrenByList({door});
    EXPECT_EQ(wall->GetChildIds(), std::vector<int32_t>{2});

    wall->AddChild(other);
    CTestObject third(&wnd, 0, OBJ_TEXT);
    third.SetId(60);
    wall->AddChild(third);
    std::vector<int32_t> ids = wall->GetChildIds();
    EXPECT_EQ(ids, (std::vector<int32_t>{2, 50, 60}));
    // The caller zeroes what it drops and passes the number left.
    wall->ClearChildren();
    wall->AddChild(*door);
    wall->AddChild(third);
    // No entry has been zeroed here, so 2 is simply the present count, and compacting must leave
    // both values and their order as they were.
    wall->CompactChildren(2);
    EXPECT_EQ(wall->GetChildIds(), (std::vector<int32_t>{2, 60}));
}

TEST(DrawObject, CloneCopiesTheCommonFieldsButNotTheSelection)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    CTestObject object(&wnd, 2, OBJ_BEAM);
    object.SetVertex(1, 1, 2, 3);
    object.SetId(12);
    object.SetName("K101");
    object.SetColour(44);
    object.SetElevation(2.8);
    object.SetThickness(0.3);
    object.SetDelta(0.15);
    object.SetPlanAngle(30.0);
    object.SetExcludedMode(1);
    object.SetDrawPriority(2);
    // Two flags are set so that the copy can be checked for both outcomes: the hidden flag goes
    // along, the selected flag is left out.
    object.SetFlags(OBJF_SELECTED | OBJF_HIDDEN, true);
    object.SetFlags2(OBJF2_LTRIM, true);
    object.AddNodeSlots(2);
    // Just the second of the two slots is filled. The unused slot must be copied as 0, which gives
    // {0, 9}; leaving it out would shift the node to another position.
    object.SetNodeId(1, 9);
    object.SetBox({1, 2, 3, 4});
    object.extra = 77;
    // A non-empty outline on the source makes the check at the end mean something: the clone
    // starts with an empty one.
    object.GetOutline().push_back({});

    auto copy = object.Clone();
    // Clone returns a pointer to the base type. The cast proves that the copy has the derived
    // type, and the extra field that its own data came along and was not cut off.
    auto* typed = dynamic_cast<CTestObject*>(copy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->extra, 77);
    EXPECT_EQ(copy->GetId(), 12);
    EXPECT_EQ(copy->GetName(), "K101");
    EXPECT_EQ(copy->GetColour(), 44);
    EXPECT_EQ(copy->GetElevation(), 2.8);
    EXPECT_EQ(copy->GetThickness(), 0.3);
    EXPECT_EQ(copy->GetDelta(), 0.15);
    EXPECT_EQ(copy->GetPlanAngle(), 30.0);
    EXPECT_EQ(copy->GetExcludedMode(), 1);
    EXPECT_EQ(copy->GetFlags(), uint32_t(OBJF_HIDDEN));
    EXPECT_EQ(copy->GetFlags2(), uint32_t(OBJF2_LTRIM));
    EXPECT_EQ(copy->GetNodeIds(), (std::vector<int32_t>{0, 9}));
    EXPECT_EQ(copy->Z(1), 3.0);
    EXPECT_EQ(copy->GetBox().ymax, 4.0);
    EXPECT_EQ(copy->GetLayerId(), object.GetLayerId());
    EXPECT_EQ(copy->GetWindow(), &wnd);
    // The file keeps the draw priority: a copy an undo puts back keeps it too.
    EXPECT_EQ(copy->GetDrawPriority(), 2);
    EXPECT_TRUE(copy->GetOutline().empty());
}

// Visibility depends on several conditions at once. Each part below switches one of them off,
// checks the result and then clears it again, so that a later failure cannot come from an earlier
// condition.
TEST(DrawObject, VisibilityFollowsLayerKindModeAndHiddenFlag)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    CScopedProject scoped;
    CTestObject object(&wnd, 2, OBJ_WALL);
    CLayer* layer = object.GetLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetName(), "Duvar");
    EXPECT_TRUE(object.IsVisible());
    EXPECT_TRUE(object.IsLayerEditable());

    // A lock stops editing but does not turn the layer off.
    layer->SetLocked(true);
    EXPECT_TRUE(object.IsLayerOn());
    EXPECT_FALSE(object.IsLayerEditable());
    layer->SetLocked(false);

    // The hidden flag counts for IsVisible and not for IsDisplayable, so the two must not be used
    // in place of each other.
    object.SetFlags(OBJF_HIDDEN, true);
    EXPECT_FALSE(object.IsVisible());
    EXPECT_TRUE(object.IsDisplayable());
    object.SetFlags(OBJF_HIDDEN, false);

    // An object is invisible while the project's working mode equals its excluded mode. The
    // project starts in the architectural mode, so the wall disappears at once and returns when
    // the mode changes to formwork.
    object.SetExcludedMode(CProject::MODE_ARCHITECTURAL);
    EXPECT_FALSE(object.IsVisible());
    scoped.project.SetWorkingMode(CProject::MODE_FORMWORK);
    EXPECT_TRUE(object.IsVisible());

    wnd.GetKindFilter()[0] = 0;   // walls
    EXPECT_FALSE(object.IsVisible());
    wnd.GetKindFilter()[0] = 1;

    layer->SetOn(false);
    EXPECT_FALSE(object.IsVisible());
    layer->SetOn(true);

    // A layer id that names no layer counts as the first layer.
    object.SetLayerId(999);
    EXPECT_EQ(object.GetLayer(), wnd.GetLayerTable().GetFirst());
}

// Render decides whether the object is drawn, sets the device's layer, and for a selected object
// turns highlighting on around the draw and adds the grips. The counters in the test object show
// which of these steps took place.
TEST(DrawObject, RenderDrawsSelectedObjectsHighlightedWithGrips)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    CScopedProject scoped;
    CRecordingDevice device(&wnd);
    wnd.SetOutputDevice(&device);
    CTestObject object(&wnd, 2, OBJ_WALL);
    object.SetVertexXY(1, 4.0, 0.0);

    object.Render(false);
    EXPECT_EQ(object.draws, 1);
    EXPECT_FALSE(object.highlightSeenByDraw);
    EXPECT_EQ(object.gripDraws, 0);
    EXPECT_EQ(device.GetLayer(), object.GetLayer());

    object.SetFlags(OBJF_SELECTED, true);
    object.Render(false);
    EXPECT_EQ(object.draws, 2);
    EXPECT_TRUE(object.highlightSeenByDraw);
    // Highlighting was on during the draw and must be off afterwards, or the next object drawn
    // would appear selected too.
    EXPECT_FALSE(wnd.IsHighlighting());
    EXPECT_EQ(object.gripDraws, 1);
    EXPECT_EQ(device.GetPenColour(), wnd.GetSelectionColour());

    // Hidden, excluded or filtered objects draw only when forced; forced drawing counts
    // the layer as on.
    object.SetFlags(OBJF_SELECTED, false);
    object.SetFlags(OBJF_HIDDEN, true);
    object.Render(false);
    EXPECT_EQ(object.draws, 2);
    object.GetLayer()->SetOn(false);
    // Setting the layer makes the device take over that the layer is off. This gives the forced
    // render something to change: afterwards the device reports the layer as on, although the
    // layer itself is still off.
    device.SetLayer(object.GetLayerId());
    EXPECT_FALSE(device.IsLayerOn());
    object.Render(true);
    EXPECT_EQ(object.draws, 3);
    EXPECT_TRUE(device.IsLayerOn());
    // The device is declared after the window and so is destroyed first. Taking it out here keeps
    // the window from holding a pointer to a dead device.
    wnd.SetOutputDevice(nullptr);
}

TEST(DrawObject, SelectAndDeselectCountOnceAndRedrawOnScreen)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    CScopedProject scoped;
    CRecordingDevice device(&wnd);
    wnd.SetOutputDevice(&device);
    CTestObject object(&wnd, 2, OBJ_WALL);

    // Deselecting an object that is not selected does not change the count.
    object.Deselect(true);
    EXPECT_EQ(wnd.GetSelectedCount(), 0);

    // The second call finds the object already selected and must not count it again.
    object.Select();
    object.Select();
    EXPECT_EQ(wnd.GetSelectedCount(), 1);
    EXPECT_TRUE(object.IsSelected());
    EXPECT_EQ(object.draws, 0);   // no frame on screen: nothing drawn

    // From here on, selecting and deselecting also draw, so the draw counters change along with
    // the flag and the count.
    wnd.SetFrameExists(true);
    object.Deselect(true);
    EXPECT_EQ(wnd.GetSelectedCount(), 0);
    EXPECT_FALSE(object.IsSelected());
    EXPECT_EQ(object.gripDraws, 1);   // grips erased in the background colour
    EXPECT_EQ(object.draws, 1);

    object.Select();
    EXPECT_EQ(object.draws, 3);   // erased, then drawn highlighted
    // The last of the two draws is the one recorded: it used the object's own colour, which shows
    // that the background colour used for erasing was put back before the highlighted draw.
    EXPECT_EQ(object.colourSeenByDraw, object.GetColour());
    EXPECT_EQ(device.GetPenColour(), wnd.GetSelectionColour());

    // Nothing at all in the excluded working mode.
    object.SetExcludedMode(0);
    // Excluded mode 0 matches the mode in which the project starts, so the call leaves both the
    // flag and the count alone.
    object.Deselect(true);
    EXPECT_TRUE(object.IsSelected());
    EXPECT_EQ(wnd.GetSelectedCount(), 1);

    // A count that fell below zero is set to 0.
    object.SetExcludedMode(2);
    // The object is still selected while the count is forced to 0. Deselecting it would take the
    // count to -1, which is the case being limited.
    wnd.SetSelectedCount(0);
    object.Deselect(false);
    EXPECT_EQ(wnd.GetSelectedCount(), 0);
    wnd.SetOutputDevice(nullptr);
}

TEST(DrawObject, EraseDrawsInTheBackgroundColourAndKeepsTheColour)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    CTestObject object(&wnd, 2, OBJ_WALL);
    object.SetColour(3);
    wnd.SetBackgroundColour(7);
    // The colour is exchanged for the background just for the draw: 7 is seen while drawing, and 3
    // is back afterwards.
    object.Erase();
    EXPECT_EQ(object.colourSeenByDraw, 7);
    EXPECT_EQ(object.GetColour(), 3);
}

TEST(DrawObject, BoxMeetsRect)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    CTestObject object(&wnd, 0, OBJ_WALL);
    object.SetBox({0, 0, 10, 2});
    // Limits are inclusive. The crossing case has no corner of either rectangle inside the other,
    // so a test of corners alone would miss it.
    struct Case {
        BOX2D rect;
        bool meets;
    } cases[] = {
        {{9, 1, 12, 5}, true},     // corner of the rectangle in the box
        {{-1, -1, 11, 3}, true},   // box inside the rectangle
        {{10, 2, 12, 4}, true},    // touching corners count
        {{4, -5, 6, 5}, true},     // crossing: narrower and taller
        {{11, 0, 12, 2}, false},
        {{4, 3, 6, 5}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(object.BoxMeetsRect(c.rect), c.meets);
}

TEST(DrawObject, ObjectAtTheListCursor)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    CTestObject* wall = AddMember(wnd, OBJ_WALL, 0, 0, 1, 0, 5);
    CItemList list;
    int32_t id = 5;
    // The entry at the cursor is read as an object id and looked up in the window. An empty list
    // has no entry, which gives null.
    EXPECT_EQ(wall->GetObjectAtCursor(&list), nullptr);
    list.AddTail(&id);
    EXPECT_EQ(wall->GetObjectAtCursor(&list), wall);
    list.RemoveHead();
}

TEST(DrawObject, PolygonGripsAtVerticesAndEdgeMiddles)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    CRecordingDevice device(&wnd);
    wnd.SetOutputDevice(&device);
    // Ten pixels per unit and a client height of 100, with y running downwards on screen, put
    // world (2, 0) at pixel (20, 100).
    wnd.SetTransform(10.0, 10.0, 0.0, 0.0);
    wnd.SetClientSize(100, 100);
    wnd.SetMarkerSize(2);
    CTestObject object(&wnd, 0, OBJ_SLAB);
    const double x[] = {0.0, 2.0};
    const double y[] = {0.0, 0.0};
    // The vertices are visited from last to first, each followed by the middle of the edge that
    // leads to it. With two vertices the edges 0-1 and 1-0 share a middle, so that grip is drawn
    // twice.
    object.DrawPolygonGrips(x, y, 2);
    const std::vector<std::string> expected = {
        // vertex 1 at pixel (20, 100), half side 2 + 1
        "move 17,97", "to 23,97", "to 23,103", "to 17,103", "to 17,97",
        // middle of edge 0-1 at (10, 100)
        "move 7,97", "to 13,97", "to 13,103", "to 7,103", "to 7,97",
        // vertex 0, then the middle of edge 1-0
        "move -3,97", "to 3,97", "to 3,103", "to -3,103", "to -3,97",
        "move 7,97", "to 13,97", "to 13,103", "to 7,103", "to 7,97",
    };
    EXPECT_EQ(device.calls, expected);
    wnd.SetOutputDevice(nullptr);
}

namespace {

// A device that notes the number of corners of each polygon filled. Whether it counts as a
// measuring device is chosen by the caller, so one class serves both halves of the test.
class CFillRecorder : public COutputDevice {
public:
    CFillRecorder(CDrawWnd* owner, bool measuring) : COutputDevice(owner, DEVICE_PICK)
    {
        m_measuring = measuring ? 1 : 0;
    }
    void FillPolygon(const POINT2D* /*points*/, int n) override { filled.push_back(n); }
    std::vector<int> filled;
};

}  // namespace

TEST(DrawObject, VertexPolygonCountsOnlyOnMeasuringDevices)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    CTestObject slab(&wnd, 4, OBJ_SLAB);
    CFillRecorder screen(&wnd, false);
    wnd.SetOutputDevice(&screen);
    // The same call is made on both devices: the ordinary one must receive nothing, the measuring
    // one a single polygon with the slab's four vertices.
    slab.FillVertexPolygon();
    EXPECT_TRUE(screen.filled.empty());
    CFillRecorder pick(&wnd, true);
    wnd.SetOutputDevice(&pick);
    slab.FillVertexPolygon();
    EXPECT_EQ(pick.filled, std::vector<int>{4});
    wnd.SetOutputDevice(nullptr);
}

// Clipping removes the part of a segment that lies inside the polygon. What sticks out on either
// side remains, so one segment can become none, one or two.
TEST(DrawObject, OutlinesAreClippedByPolygons)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    const POINT2D square[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    auto piece = [](double x0, double y0, double x1, double y1, int32_t edge) {
        OUTLINE_SEGMENT s;
        s.segment.Set(x0, y0, x1, y1);
        s.edge = edge;
        s.visible = 0;
        return s;
    };
    // The keep rule shows when a wall is cut right through. From -3 to 2 the pieces are 3 and 1
    // long, and the later, shorter one is dropped; from -1 to 3 they are 1 and 2 long, and both
    // stay. The beam is cut like the second wall but with the rule off, so it keeps both pieces.
    struct Case {
        const char* what;
        int32_t code;
        bool keepRule;
        OUTLINE_SEGMENT in;
        std::vector<std::pair<double, double>> pieces;   // start x, end x of what is left
    } cases[] = {
        {"through, line", OBJ_LINE, true, piece(-1, 0.5, 3, 0.5, 1), {{-1, 0}, {1, 3}}},
        {"through, wall keeps the longer", OBJ_WALL, true, piece(-1, 0.5, 3, 0.5, 1),
         {{-1, 0}, {1, 3}}},
        {"through, wall drops the shorter", OBJ_WALL, true, piece(-3, 0.5, 2, 0.5, 1),
         {{-3, 0}}},
        {"through, beam without the rule", OBJ_BEAM, false, piece(-3, 0.5, 2, 0.5, 1),
         {{-3, 0}, {1, 2}}},
        {"inside", OBJ_WALL, true, piece(0.2, 0.5, 0.8, 0.5, 1), {}},
        {"from inside out", OBJ_LINE, true, piece(0.5, 0.5, 3, 0.5, 1), {{1, 3}}},
        {"outside", OBJ_LINE, true, piece(2, 0.5, 3, 0.5, 1), {{2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestObject object(&wnd, 0, c.code);
        OUTLINE_LIST outline = {c.in};
        object.ClipOutlineByPolygon(square, 4, &outline, c.keepRule);
        // The counts must agree before the loop, since it uses the same index in both lists.
        ASSERT_EQ(outline.size(), c.pieces.size());
        for (size_t i = 0; i < outline.size(); ++i) {
            EXPECT_NEAR(outline[i].segment.start.x, c.pieces[i].first, 1e-9);
            EXPECT_NEAR(outline[i].segment.end.x, c.pieces[i].second, 1e-9);
            EXPECT_EQ(outline[i].edge, 1);   // the new piece keeps the edge and flag
            EXPECT_EQ(outline[i].visible, 0);
        }
    }
    CTestObject object(&wnd, 0, OBJ_LINE);
    object.ClipOutlineByPolygon(square, 4, nullptr, true);   // nothing to do

    // Order: every original segment once, new pieces right after theirs.
    OUTLINE_LIST outline = {piece(-1, 0.5, 3, 0.5, 0), piece(5, 5, 6, 6, 1)};
    object.ClipOutlineByPolygon(square, 4, &outline, true);
    ASSERT_EQ(outline.size(), 3u);
    EXPECT_EQ(outline[0].edge, 0);
    EXPECT_EQ(outline[1].edge, 0);
    EXPECT_EQ(outline[2].edge, 1);
}

// Whole regenerations walk every outline piece many times: they stay small (the carriers are
// kept beside them).
static_assert(sizeof(OUTLINE_SEGMENT) == 40);
static_assert(sizeof(OUTLINE_LIST) == sizeof(std::vector<OUTLINE_SEGMENT>) + sizeof(void*));

// A side cut by columns at its ends and one across its middle (which splits it in two) ends
// the same to the last bit in every order of the cuts, also when the list is copied, moved or
// swapped between them: the pieces' carriers go with their list, and both halves of a split
// piece keep the side's.
TEST(DrawObject, OutlineCarriersGoWithTheirListThroughCutsInAnyOrder)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    CTestObject line(&wnd, 0, OBJ_LINE);
    // A fixed seed repeats the same random sequence on each run, so a failing index can be
    // reproduced.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> turn(0.0, 6.283185307179586), reach(4.0, 40.0),
        shift(-5.0, 5.0);
    auto square = [](const POINT2D& c) {
        return std::vector<POINT2D>{{c.x - 0.2, c.y - 0.2}, {c.x + 0.2, c.y - 0.2},
                                    {c.x + 0.2, c.y + 0.2}, {c.x - 0.2, c.y + 0.2}};
    };
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        const double a = turn(random), length = reach(random);
        const POINT2D p{shift(random), shift(random)};
        const POINT2D q{p.x + length * std::cos(a), p.y + length * std::sin(a)};
        const POINT2D m{(p.x + q.x) / 2.0, (p.y + q.y) / 2.0};
        // This is the normal of p-q with length 0.125. The side runs that far from the axis, less
        // than the 0.2 from a column's centre to its faces, so all three columns still cut it.
        const double nx = -0.125 * std::sin(a), ny = 0.125 * std::cos(a);
        OUTLINE_SEGMENT side;
        side.segment = {{p.x + nx, p.y + ny}, {q.x + nx, q.y + ny}};
        side.edge = 3;
        OUTLINE_SEGMENT cap;
        // The cap crosses the end at q and lies wholly inside the column there, so that cut
        // removes it. It makes the list hold a second edge whose pieces come and go while the side
        // is being cut.
        cap.segment = {{q.x - nx, q.y - ny}, {q.x + nx, q.y + ny}};
        cap.edge = 2;
        const std::vector<POINT2D> columns[3] = {square(p), square(m), square(q)};
        std::vector<SEGMENT2D> first;
        int order[3] = {0, 1, 2};
        int round = 0;
        // The order array starts sorted, as next_permutation needs in order to run through all six
        // orders. The first order supplies the reference for the others.
        do {
            OUTLINE_LIST outline = {side, cap};
            line.ClipOutlineByPolygon(columns[order[0]].data(), 4, &outline, true);
            // The rest of the cuts on a copy, a moved list and a swapped one by turns.
            OUTLINE_LIST copy = outline;
            // Emptying the source shows that the copy does not depend on it for the cuts that
            // follow.
            outline.clear();
            OUTLINE_LIST moved = std::move(copy);
            line.ClipOutlineByPolygon(columns[order[1]].data(), 4, &moved, true);
            OUTLINE_LIST swapped;
            swapped.swap(moved);
            line.ClipOutlineByPolygon(columns[order[2]].data(), 4, &swapped, true);
            std::vector<SEGMENT2D> sides;
            for (const OUTLINE_SEGMENT& piece : swapped)
                if (piece.edge == 3)
                    sides.push_back(piece.segment);
            // The middle column leaves one piece on either side. With a length of at least 4,
            // neither piece can vanish between the columns.
            ASSERT_EQ(sides.size(), 2u) << "round " << round;
            // The order of the cuts may change the order of the pieces in the list, so they are
            // sorted by start point before being compared.
            std::sort(sides.begin(), sides.end(), [](const SEGMENT2D& u, const SEGMENT2D& v) {
                return std::tie(u.start.x, u.start.y) < std::tie(v.start.x, v.start.y);
            });
            if (round++ == 0) {
                first = sides;
                // In a do-while loop, continue goes to the condition, so the next order is still
                // produced.
                continue;
            }
            for (size_t k = 0; k < 2; ++k) {
                // The comparison is exact on purpose. If a cut worked from end points already
                // rounded by an earlier cut, the last bits would depend on the order, and a
                // tolerance would hide that.
                EXPECT_EQ(sides[k].start.x, first[k].start.x) << "round " << round;
                EXPECT_EQ(sides[k].start.y, first[k].start.y) << "round " << round;
                EXPECT_EQ(sides[k].end.x, first[k].end.x) << "round " << round;
                EXPECT_EQ(sides[k].end.y, first[k].end.y) << "round " << round;
            }
        } while (std::next_permutation(order, order + 3));
    }
}

TEST(DrawObject, BandCountsOnlyOnMeasuringDevices)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    // Keeps the corners of the latest polygon, because here their positions matter and not just
    // their number.
    struct CBandRecorder : COutputDevice {
        explicit CBandRecorder(CDrawWnd* owner) : COutputDevice(owner, DEVICE_EXTENTS)
        {
            m_measuring = 1;
        }
        void FillPolygon(const POINT2D* points, int n) override
        {
            corners.assign(points, points + n);
        }
        std::vector<POINT2D> corners;
    } device(&wnd);
    wnd.SetOutputDevice(&device);
    CTestObject wall(&wnd, 2, OBJ_WALL);
    wall.SetVertexXY(1, 4.0, 0.0);
    wall.SetThickness(0.3);
    wall.SetDelta(0.1);
    // The wall runs along the x axis. The left edge lies at 0.05 + 0.1 = 0.15, the whole width is
    // 0.3 + 0.05 + 0 = 0.35, and the right edge therefore lies at 0.15 - 0.35 = -0.2.
    wall.FillBand(0.05, 0.0);
    ASSERT_EQ(device.corners.size(), 4u);
    EXPECT_NEAR(device.corners[0].y, 0.15, 1e-12);    // extra left + delta
    EXPECT_NEAR(device.corners[1].y, -0.2, 1e-12);    // the rest of the 0.35 width
    EXPECT_NEAR(device.corners[2].x, 4.0, 1e-12);
    wnd.SetOutputDevice(nullptr);
}

TEST(DrawObject, MeasuresItselfByDrawing)
{
    CScopedProject scoped;
    CDrawWnd wnd(nullptr, 0, "plan");
    COutputDevice* own = wnd.GetOutputDevice();
    CTestObject line(&wnd, 2, OBJ_LINE);
    line.SetVertexXY(0, 0.0, 0.0);
    line.SetVertexXY(1, 2.0, 1.0);
    // The object is drawn to a measuring device that stands in for the window's own during the
    // call. The resulting box is kept in the object and also widens the window's extents.
    line.UpdateExtents();
    EXPECT_EQ(line.GetBox().xmin, 0.0);
    EXPECT_EQ(line.GetBox().ymax, 1.0);
    EXPECT_EQ(wnd.GetExtentsMax().x, 2.0);
    EXPECT_EQ(wnd.GetExtentsMin().y, 0.0);
    EXPECT_EQ(wnd.GetOutputDevice(), own);   // the previous device is back

    // Extents grow only by more than their tolerance.
    CTestObject longer(&wnd, 2, OBJ_LINE);
    // In x the line goes 1e-7 beyond the present maximum, which is ignored; in y it goes 3 below
    // the minimum, which is taken over.
    longer.SetVertexXY(1, 2.0000001, -3.0);
    longer.UpdateExtents();
    EXPECT_EQ(wnd.GetExtentsMax().x, 2.0);
    EXPECT_EQ(wnd.GetExtentsMin().y, -3.0);

    // A camera path keeps its box to itself; an object that draws nothing gets (0, 0, 0, 0).
    CTestObject path(&wnd, 2, OBJ_CAMERA_PATH);
    path.SetVertexXY(1, 50.0, 50.0);
    path.UpdateExtents();
    EXPECT_EQ(path.GetBox().xmax, 50.0);
    EXPECT_EQ(wnd.GetExtentsMax().x, 2.0);
    CTestObject nothing(&wnd, 1, OBJ_TEXT);
    // The box is filled beforehand so that the zeros afterwards come from the measuring and not
    // from the initial state.
    nothing.SetBox({1, 1, 1, 1});
    nothing.UpdateExtents();
    EXPECT_EQ(nothing.GetBox().xmax, 0.0);

    // Pick distance, hit test within the pick tolerance, region crossing.
    EXPECT_NEAR(line.DistanceTo(0.0, 1.0, false), 2.0 / std::sqrt(5.0), 1e-12);
    // An object that draws nothing has no distance, and 1.7e200 is returned as "nothing near".
    // Callers looking for the smallest distance can compare it like any other.
    EXPECT_EQ(nothing.DistanceTo(0.0, 0.0, false), 1.7e200);
    wnd.SetPickTolerance(0.5);
    // The point (1, 0.8) is 0.6 / sqrt(5), about 0.27, from the line and within the tolerance of
    // 0.5. The point (0, 1) is about 0.89 away and is missed.
    EXPECT_TRUE(line.HitTestPoint(1.0, 0.8));
    EXPECT_FALSE(line.HitTestPoint(0.0, 1.0));
    EXPECT_FALSE(line.HitTestPoint(2.1, 1.0));   // outside the box, whatever the tolerance
    // The line enters this region through its left side at (0.5, 0.25) and leaves through the top
    // at (1.2, 0.6).
    const SEGMENT2D crossing[4] = {{{0.5, -1}, {3, -1}}, {{3, -1}, {3, 0.6}},
                                   {{3, 0.6}, {0.5, 0.6}}, {{0.5, 0.6}, {0.5, -1}}};
    EXPECT_TRUE(line.HitsRegion(crossing));
    const SEGMENT2D around[4] = {{{-1, -1}, {3, -1}}, {{3, -1}, {3, 2}},
                                 {{3, 2}, {-1, 2}}, {{-1, 2}, {-1, -1}}};
    EXPECT_FALSE(line.HitsRegion(around));   // wholly inside is no crossing

    // A layer that is off: no pick and no hit, but still a box.
    line.GetLayer()->SetOn(false);
    // The point lies exactly on the line, so the large result comes from the layer alone.
    EXPECT_EQ(line.DistanceTo(1.0, 0.5, false), 1.7e200);
    EXPECT_FALSE(line.HitsRegion(crossing));
    line.SetVertexXY(1, 4.0, 1.0);
    line.UpdateExtents();
    EXPECT_EQ(line.GetBox().xmax, 4.0);
}

// A kept place comes back whole whatever number of vertices the object has by then (an
// outline rebuilt with other corners): every vertex as it was, and the plan angle and trim
// marks after them read as such, never taken from a coordinate.
TEST(DrawObject, KeptPlaceComesBackWithItsOwnNumberOfVertices)
{
    const std::vector<POINT3D> kept{{9.8, 0.125, 0.0}, {9.875, 5.8, 0.5}, {0.2, 5.875, 1.0}};
    // The counts cover an object with no vertices, with fewer, with as many and with more than the
    // three that were saved.
    for (int later : {0, 1, 3, 5}) {
        SCOPED_TRACE(later);
        CDrawWnd wnd(nullptr, 0, "plan");
        CTestObject object(&wnd, 0, OBJ_SLAB);
        for (const POINT3D& p : kept)
            object.AppendVertex(p.x, p.y, p.z);
        object.SetPlanAngle(0.75);
        object.SetFlags2(OBJF2_LTRIM, true);
        std::vector<double> numbers;
        object.SavePlace(numbers);

        // The state is replaced by clearly different vertices, angle and trim mark, so anything
        // the restore leaves behind shows up in the comparison.
        object.RemoveVertices(object.GetVertexCount());
        for (int i = 0; i < later; ++i)
            object.AppendVertex(100.0 + i, -3.0 * i, 2.0);
        object.SetPlanAngle(2.5);
        object.SetFlags2(OBJF2_LTRIM, false);
        // The read position is advanced by RestorePlace. Ending exactly at the size of the list
        // shows that it consumed what SavePlace wrote, neither more nor less, so several places
        // could follow one another in one list.
        size_t at = 0;
        object.RestorePlace(numbers, at);

        EXPECT_EQ(at, numbers.size());
        ASSERT_EQ(object.GetVertexCount(), int(kept.size()));
        for (int i = 0; i < object.GetVertexCount(); ++i) {
            EXPECT_EQ(object.X(i), kept[size_t(i)].x) << i;
            EXPECT_EQ(object.Y(i), kept[size_t(i)].y) << i;
            EXPECT_EQ(object.Z(i), kept[size_t(i)].z) << i;
        }
        EXPECT_EQ(object.GetPlanAngle(), 0.75);
        EXPECT_EQ(object.GetFlags2() & OBJF2_LTRIM, uint32_t(OBJF2_LTRIM));
    }
}
