// COPY and PASTE over the every-kind plan, driven by scripted clicks and keys: what comes along
// with a copy, where a paste lands, which kinds a second paste at the same place adds again,
// the refusals, the contour, links kept across renumbering, and each paste one undo step.

#include "EditingTestSupport.h"

#include "drafting/Line.h"
#include "editing/CopyCommand.h"
#include "editing/PasteCommand.h"
#include "model/DuplicateIndex.h"
#include "model/LayerTable.h"
#include "model/ObjectClipboard.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/TypeCodes.h"

#include <map>

// Runs the commands by two routes. For the fixture's own window Copy and Paste go through its
// scripted selection, clicks and moves; for another window a test creates the command itself and
// calls Start, then SetCursorPoint before each of FirstPoint, Update and NextPoint. The clipboard
// and the drafting settings are shared by all windows and outlive a test, so the constructor sets
// both up and the destructor puts them back. Results are judged by comparing ids, counts by type
// and plan snapshots from before and after.
class CopyPasteTest : public EditingTest {
protected:
    // Starts with an empty clipboard and with the option under which PASTE takes two points. The
    // byte found in the settings is kept first, for the destructor.
    CopyPasteTest()
    {
        ObjectClipboard().Clear();
        CRawRecord d = TheSettings().Record(DRAFTING_DEFAULTS);
        previousTakes = d.GetByte(DraftingField::PasteTakesCoordinates);
        d.SetByte(DraftingField::PasteTakesCoordinates, 1);
    }
    ~CopyPasteTest() override
    {
        TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::PasteTakesCoordinates, previousTakes);
        ObjectClipboard().Clear();
    }

    // COPY of the objects with the base point.
    void Copy(const std::vector<int32_t>& ids, const POINT2D& base)
    {
        // The selection is made before the command starts, so COPY skips asking for objects and
        // goes straight to the base point; the one click then ends it.
        SelectObjects(ids);
        Start<CCopyCommand>(CCopyCommand::ID_COPY);
        EXPECT_EQ(status.Last(), Text(CCopyCommand::IDS_BASE_POINT));
        Click(base.x, base.y);
        EXPECT_FALSE(Running());
    }
    // PASTE with the base point at base and the objects dropped at target.
    void Paste(const POINT2D& base, const POINT2D& target)
    {
        Start<CPasteCommand>(CPasteCommand::ID_PASTE);
        // A failed ASSERT here leaves only this helper, and the calling test goes on with its own
        // checks.
        ASSERT_TRUE(Running());
        Click(base.x, base.y);
        EXPECT_EQ(status.Last(), Text(CPasteCommand::IDS_OFFSET_POINT));
        // The cursor first passes a point one unit off the target, so the waiting objects have
        // already been shifted when the click comes. For the target (0, 20) that is (1, 21); the
        // drop must still land at exactly (0, 20), with nothing left over from the move.
        Move(target.x + 1, target.y + 1);
        Click(target.x, target.y);
        EXPECT_FALSE(Running());
    }
    std::map<int32_t, int> CountByType() const
    {
        std::map<int32_t, int> counts;
        for (CDrawObject* o : window->GetObjects())
            ++counts[o->GetType()];
        return counts;
    }
    // Sorted by type code, so that tests don't depend on the order in which COPY stores parents
    // and children. A list compared with this one must be in ascending order of the codes too.
    std::vector<int32_t> ClipboardTypes() const
    {
        std::vector<int32_t> types;
        for (const CLIPBOARD_ENTRY& e : ObjectClipboard().Entries())
            types.push_back(e.object->GetType());
        std::sort(types.begin(), types.end());
        return types;
    }
    // Objects whose id isn't in the snapshot, in the order of the plan's list. The window owns
    // them, so the pointers are for reading before a later undo takes the objects out again.
    std::vector<CDrawObject*> Added(const PLAN_SNAPSHOT& before) const
    {
        std::vector<CDrawObject*> added;
        for (CDrawObject* o : window->GetObjects()) {
            bool old = false;
            for (const PLAN_OBJECT_STATE& s : before.objects)
                old = old || s.id == o->GetId();
            if (!old)
                added.push_back(o);
        }
        return added;
    }

    uint8_t previousTakes = 1;
};

TEST_F(CopyPasteTest, ACopyTakesTheParentsAlongButNeverTheChildren)
{
    struct Case {
        const char* name;
        std::vector<int32_t> selected;
        std::vector<int32_t> copiedTypes;   // sorted
    };
    const Case cases[] = {
        // The door's wall comes with it, so that the copy can stand.
        {"door", {plan.door}, {OBJ_WALL, OBJ_DOOR_WINDOW}},
        {"wall alone", {plan.walls[0]}, {OBJ_WALL}},
        {"line", {plan.lines[0]}, {OBJ_LINE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The base (1, 1) isn't the origin, so a copy that kept its plan coordinates would fail
        // the check on X(0) below: a source at x = 5 has to be stored at x = 4.
        Copy(c.selected, {1, 1});
        EXPECT_EQ(ClipboardTypes(), c.copiedTypes);
        // COPY drops the selection, so the next case selects from nothing.
        EXPECT_EQ(window->CountSelected(), 0);
        // Links name only objects of the clipboard; coordinates are relative to the base point.
        for (const CLIPBOARD_ENTRY& e : ObjectClipboard().Entries()) {
            // Entries keep the ids of their sources until they are pasted, which is what lets the
            // source be looked up here.
            const CDrawObject* source = Object(e.object->GetId());
            ASSERT_NE(source, nullptr);
            EXPECT_DOUBLE_EQ(e.object->X(0), source->X(0) - 1);
            EXPECT_EQ(e.layerName, source->GetLayer()->GetName());
            for (int32_t id : e.object->GetParentIds()) {
                bool inside = false;
                // For the door the wall's id has to be found among the entries. The wall copied
                // alone has an entry without its door.
                for (const CLIPBOARD_ENTRY& other : ObjectClipboard().Entries())
                    inside = inside || other.object->GetId() == id;
                EXPECT_TRUE(inside) << id;
            }
        }
        EXPECT_FALSE(ObjectClipboard().IsFromPlainDrawing());
    }
    // COPY changes nothing in the drawing and pushes no undo step.
    EXPECT_EQ(ComparePlans(first, TakePlanSnapshot(*window)), "");
    EXPECT_EQ(window->GetUndoCurrent(), 0);
}

TEST_F(CopyPasteTest, APastedDoorStandsInItsPastedWallInOneUndoStep)
{
    // With the base at the origin the stored coordinates equal those of the plan, which the check
    // on the clipboard after the paste relies on.
    Copy({plan.door}, {0, 0});
    const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
    Paste({0, 0}, {0, 20});
    const std::vector<CDrawObject*> added = Added(before);
    ASSERT_EQ(added.size(), 2u);
    // Either of the two may come first in the plan, so they are told apart by type.
    CDrawObject* wall = added[0]->GetType() == OBJ_WALL ? added[0] : added[1];
    CDrawObject* door = added[0]->GetType() == OBJ_WALL ? added[1] : added[0];
    // The link has to be written on both sides with the new ids; a door still naming the old
    // wall's id would hang on the source wall.
    EXPECT_EQ(door->GetParentIds(), std::vector<int32_t>{wall->GetId()});
    EXPECT_EQ(wall->GetChildIds(), std::vector<int32_t>{door->GetId()});
    EXPECT_NEAR(wall->Y(0), Object(plan.walls[0])->Y(0) + 20, 1e-9);
    // The undo group is two longer than the number of objects added.
    EXPECT_EQ(LastGroupSize(), 2 + 2);
    EXPECT_EQ(CheckPlanConsistency(*window, false), "");
    // The clipboard is back at its base-relative coordinates for the next paste.
    for (const CLIPBOARD_ENTRY& e : ObjectClipboard().Entries())
        EXPECT_NEAR(e.object->Y(0), Object(plan.walls[0])->Y(0), 1e-9);
    ExpectUndoRedo(before, "paste");
}

TEST_F(CopyPasteTest, ASecondPasteAtTheSamePlaceAddsOnlyTheKindsThatNeverCheckDuplicates)
{
    std::vector<int32_t> all;
    for (CDrawObject* o : window->GetObjects())
        all.push_back(o->GetId());
    // Base and target are both the origin in the first paste, so each copy lands exactly on its
    // source.
    Copy(all, {0, 0});
    const std::map<int32_t, int> counts = CountByType();
    const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
    // The copy dropped on its own place: only lines and the block come a second time.
    Paste({0, 0}, {0, 0});
    std::map<int32_t, int> expected = counts;
    // Every line on the clipboard is added again although an equal one stands there: n lines
    // become 2n. Types that aren't doubled here must keep their count.
    expected[OBJ_LINE] *= 2;
    expected[OBJ_BLOCK] *= 2;
    EXPECT_EQ(CountByType(), expected);
    EXPECT_EQ(CheckPlanConsistency(*window, false), "");
    ExpectUndoRedo(before, "paste on itself");
    // Elsewhere everything comes again, with fresh ids each time.
    const PLAN_SNAPSHOT second = TakePlanSnapshot(*window);
    Paste({0, 0}, {0, 30});
    // (The working mode leaves the beams and the slab out of the selection.)
    for (int32_t type : ClipboardTypes())
        ++expected[type];
    // The count also fails if a copy is taken for a duplicate of something 30 units away from it.
    EXPECT_EQ(CountByType(), expected);
    EXPECT_EQ(CheckPlanConsistency(*window, false), "");
    ExpectUndoRedo(second, "paste elsewhere");
}

TEST_F(CopyPasteTest, WithTheOptionOffThePasteAsksAndLandsAtTheOrigin)
{
    // The fixture's destructor puts the option back, so the test needn't.
    TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::PasteTakesCoordinates, 0);
    Copy({plan.lines[0]}, {1, 1});
    const POINT2D from{Object(plan.lines[0])->X(0), Object(plan.lines[0])->Y(0)};
    struct Case {
        const char* name;
        int answer;
        size_t added;
    };
    // No comes first, so the plan is still unchanged when Yes adds its one line.
    const Case cases[] = {{"No keeps the drawing", IDNO, 0}, {"Yes pastes", IDYES, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
        // The answer is queued before Start because the box opens inside it; when Start returns
        // the command is already over, without a click.
        driver.AnswerBox(c.answer);
        Start<CPasteCommand>(CPasteCommand::ID_PASTE);
        EXPECT_FALSE(Running());
        ASSERT_FALSE(driver.Boxes().empty());
        EXPECT_EQ(driver.Boxes().back().text, Text(CPasteCommand::IDS_ARE_YOU_SURE));
        const std::vector<CDrawObject*> added = Added(before);
        ASSERT_EQ(added.size(), c.added);
        // The base (1, 1) is laid on the origin, so each coordinate is one less than the source's.
        if (c.added) {
            // The copy's base point lies on the origin.
            EXPECT_NEAR(added[0]->X(0), from.x - 1, 1e-9);
            EXPECT_NEAR(added[0]->Y(0), from.y - 1, 1e-9);
        }
    }
}

TEST_F(CopyPasteTest, RefusedPastesChangeNothing)
{
    CDrawWnd plain(nullptr, CProject::kPlainWindowIconId, "");
    struct Case {
        const char* name;
        std::vector<int32_t> copied;   // empty: COPY of nothing
        CDrawWnd* target;
        int message;
    };
    // The empty copy has to come first, while the clipboard is still empty from the constructor.
    // After the other case the result would also depend on what an empty COPY does with older
    // entries.
    const Case cases[] = {
        {"an empty copy", {}, window, CPasteCommand::IDS_NOTHING_COPIED},
        {"story objects into a plain drawing", {plan.lines[0]}, &plain, CPasteCommand::IDS_ONLY_STORY_WINDOWS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.copied.empty()) {
            Start<CCopyCommand>(CCopyCommand::ID_COPY);
            EndSelection();
            // Were COPY still waiting for a base point after the empty selection, this click would
            // give it one.
            Click(1, 1);
        } else {
            Copy(c.copied, {0, 0});
        }
        // Counted after the copying, so that only boxes shown by PASTE are measured.
        const size_t boxes = driver.Boxes().size();
        std::unique_ptr<CCommand> paste(CreateCommand(CPasteCommand::ID_PASTE, c.target));
        ASSERT_NE(paste, nullptr);
        // The refusal comes from Start itself: the command is done before it gets a point.
        paste->Start();
        EXPECT_TRUE(paste->IsDone());
        ASSERT_EQ(driver.Boxes().size(), boxes + 1);
        EXPECT_EQ(driver.Boxes().back().text, Text(c.message));
        // The mask 0xF0 keeps the icon bits of the message box style and drops the button bits, so
        // the check doesn't depend on which buttons are shown.
        EXPECT_EQ(driver.Boxes().back().flags & 0xF0, unsigned(MB_ICONEXCLAMATION));
        EXPECT_EQ(plain.GetObjects().GetCount(), 0);
    }
    EXPECT_EQ(ComparePlans(first, TakePlanSnapshot(*window)), "");
}

TEST_F(CopyPasteTest, PastedObjectsTakeTheirLayersByName)
{
    CLayer* layer = window->GetLayerTable().AddLayer("KOPYA KATMANI");
    Object(plan.lines[0])->SetLayerId(layer->GetId());
    Copy({plan.lines[0]}, {0, 0});
    CStory* other = project.InsertStory(1, true);
    CDrawWnd* target = other->GetWindow();
    // The other story has its own layer table without this name, so the paste has to create the
    // layer there instead of finding it.
    ASSERT_EQ(target->GetLayerTable().FindByName("KOPYA KATMANI", false), nullptr);
    std::unique_ptr<CCommand> paste(CreateCommand(CPasteCommand::ID_PASTE, target));
    paste->Start();
    POINT2D p{0, 0};
    // The cursor point is set before each call that uses it: FirstPoint takes (0, 0) as the base,
    // Update carries the line along to (5, 5) and NextPoint drops it.
    paste->SetCursorPoint(p);
    paste->FirstPoint();
    paste->SetCursorPoint({5, 5});
    paste->Update();
    paste->NextPoint();
    EXPECT_TRUE(paste->IsDone());
    ASSERT_EQ(target->GetObjects().GetCount(), 1);
    CDrawObject* pasted = *target->GetObjects().begin();
    const CLayer* made = target->GetLayerTable().FindByName("KOPYA KATMANI", false);
    ASSERT_NE(made, nullptr);
    // The id is compared with the layer made in the target's table; the source layer's id has no
    // meaning there.
    EXPECT_EQ(pasted->GetLayerId(), made->GetId());
    EXPECT_NEAR(pasted->X(0), Object(plan.lines[0])->X(0) + 5, 1e-9);
}

// Another project's clipboard: the new ids may equal old ids of objects not yet renumbered.
// Were each renumbering applied to every link at once, the door would move to the line.
TEST_F(CopyPasteTest, RenumberingKeepsEveryLinkOnItsObject)
{
    Copy({plan.door}, {0, 0});
    CObjectClipboard& clipboard = ObjectClipboard();
    // The entries are taken out so that they can be altered and put back in a chosen order.
    std::vector<CLIPBOARD_ENTRY> entries = clipboard.TakeEntries();
    ASSERT_EQ(entries.size(), 2u);
    if (entries[0].object->GetType() != OBJ_WALL)
        std::swap(entries[0], entries[1]);
    // References to the objects themselves, taken after the swap. They stay valid when the owning
    // pointers are moved back into the clipboard below.
    CDrawObject& wall = *entries[0].object;
    CDrawObject& door = *entries[1].object;
    const int32_t next = project.GetNextObjectId();
    // The wall is renumbered first, to next; the line's old id is next.
    const int32_t oldWall = 900000;
    // Links name ids, so the old ones are cleared before the wall's id changes, and the door is
    // then linked to the wall under its new id.
    door.ClearParents();
    wall.ClearChildren();
    wall.SetId(oldWall);
    door.AddParent(wall, true);
    auto line = Object(plan.lines[0])->Clone();
    // The line's copy must not bring links to objects that aren't on the clipboard.
    line->ClearParents();
    line->ClearChildren();
    line->SetId(next);
    // The order wall, line, door makes the clash. With next = N the wall goes from 900000 to N and
    // the door's link follows; then the line, whose old id is N, gets another id. The door's link,
    // by now N, must not follow it.
    clipboard.Add(std::move(entries[0].object), entries[0].layerName);
    clipboard.Add(std::move(line), "0");
    clipboard.Add(std::move(entries[1].object), entries[1].layerName);
    const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
    Paste({0, 0}, {0, 20});
    CDrawObject* pastedDoor = nullptr;
    CDrawObject* pastedWall = nullptr;
    for (CDrawObject* o : Added(before)) {
        if (o->GetType() == OBJ_DOOR_WINDOW)
            pastedDoor = o;
        if (o->GetType() == OBJ_WALL)
            pastedWall = o;
    }
    ASSERT_NE(pastedDoor, nullptr);
    ASSERT_NE(pastedWall, nullptr);
    // Compared with the pasted wall found by type, since the line is among the added objects as
    // well.
    EXPECT_EQ(pastedDoor->GetParentIds(), std::vector<int32_t>{pastedWall->GetId()});
    EXPECT_EQ(CheckPlanConsistency(*window, false), "");
}

// The wall's copy meets the wall itself and stays out; the door's copy, moved along it, is new
// and hangs on the standing wall.
TEST_F(CopyPasteTest, ANewDoorWhoseWallIsADuplicateHangsOnTheStandingWall)
{
    Copy({plan.door}, {0, 0});
    // Only the door's entry is shifted, by 2 along x; the wall's entry still matches the standing
    // wall exactly.
    for (const CLIPBOARD_ENTRY& e : ObjectClipboard().Entries())
        if (e.object->GetType() == OBJ_DOOR_WINDOW)
            e.object->Move(2.0, 0.0, false);
    const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
    Paste({0, 0}, {0, 0});
    const std::vector<CDrawObject*> added = Added(before);
    // One object, not two: the wall's copy was not added.
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]->GetType(), OBJ_DOOR_WINDOW);
    EXPECT_EQ(added[0]->GetParentIds(), std::vector<int32_t>{plan.walls[0]});
    const std::vector<int32_t> children = Object(plan.walls[0])->GetChildIds();
    // The standing wall also keeps its earlier door, so the new one is searched for among its
    // children instead of comparing the whole list.
    EXPECT_NE(std::find(children.begin(), children.end(), added[0]->GetId()), children.end());
    EXPECT_EQ(CheckPlanConsistency(*window, false), "");
    // The undo has to take the new door out of the standing wall's children too, not just out of
    // the plan.
    ExpectUndoRedo(before, "door on the standing wall");
}

TEST_F(CopyPasteTest, ACopiedContourBecomesAnotherStorysContourInOneUndoStep)
{
    const std::vector<POINT2D> contour{{0, 0}, {12, 0}, {12, 8}, {0, 8}};
    window->SetContour(contour);
    Start<CCopyCommand>(CCopyCommand::ID_COPY_CONTOUR);
    // Copying the contour needs neither a selection nor a base point, so the command is over once
    // started.
    EXPECT_FALSE(Running());
    EXPECT_EQ(ObjectClipboard().Contour().size(), 4u);
    CDrawWnd* target = project.InsertStory(1, true)->GetWindow();
    // Held as a copy, because the paste replaces the target's contour and the undo is checked
    // against the old one.
    const std::vector<POINT2D> old = target->GetContour();
    std::unique_ptr<CCommand> paste(CreateCommand(CPasteCommand::ID_PASTE_CONTOUR, target));
    paste->Start();
    paste->SetCursorPoint({1, 1});
    paste->FirstPoint();
    paste->SetCursorPoint({3, 2});
    paste->Update();
    paste->NextPoint();
    EXPECT_TRUE(paste->IsDone());
    ASSERT_EQ(target->GetContour().size(), 4u);
    // The points (1, 1) and (3, 2) give an offset of (2, 1), so the corner (12, 8) becomes (14,
    // 9).
    EXPECT_DOUBLE_EQ(target->GetContour()[2].x, 14);
    EXPECT_DOUBLE_EQ(target->GetContour()[2].y, 9);
    // The undo is called on the target's window, where the contour was pasted.
    target->Undo();
    ASSERT_EQ(target->GetContour().size(), old.size());
    for (size_t i = 0; i < old.size(); ++i)
        EXPECT_DOUBLE_EQ(target->GetContour()[i].x, old[i].x);
    // The clipboard keeps its contour for the next paste.
    EXPECT_DOUBLE_EQ(ObjectClipboard().Contour()[2].x, 12);
}

TEST_F(CopyPasteTest, ACancelledPasteLeavesTheClipboardWhereItWas)
{
    Copy({plan.lines[0]}, {2, 2});
    // With the base (2, 2) this is the source's x less 2, not its place in the plan.
    const double x = ObjectClipboard().Entries()[0].object->X(0);
    Start<CPasteCommand>(CPasteCommand::ID_PASTE);
    Click(0, 0);
    Move(7, 3);
    // Two moves before the cancel: from the base (0, 0) the set has been carried by (7, 3) and
    // then on to (9, 4). Undoing only the last step would leave the entry displaced.
    Move(9, 4);
    window->CancelCommands();
    EXPECT_DOUBLE_EQ(ObjectClipboard().Entries()[0].object->X(0), x);
    EXPECT_EQ(ComparePlans(first, TakePlanSnapshot(*window)), "");
}

// The index that pastes search equal objects through answers as the walk over the plan does,
// also for an object beyond its reach and for one that joined the plan behind its back.
TEST_F(CopyPasteTest, TheDuplicateIndexFindsWhatTheWalkFinds)
{
    auto far = Object(plan.walls[0])->Clone();
    far->Move(5e6, 5e6, false);
    // A new id before joining the plan, where the original wall still has the old one.
    far->AssignNewId();
    window->GetObjects().Add(far.release());
    std::vector<std::unique_ptr<CDrawObject>> probes;
    for (CDrawObject* o : window->GetObjects()) {
        probes.push_back(o->Clone());
        // Id 0 keeps the probe from bearing the id of the object it should find.
        probes.back()->SetId(0);
        auto moved = o->Clone();
        moved->SetId(0);
        // A second probe half a unit aside, so that the two ways of searching are also compared
        // where an equal object need not exist.
        moved->Move(0.5, 0, false);
        probes.push_back(std::move(moved));
    }
    std::vector<CDrawObject*> walked;
    for (const auto& p : probes)
        walked.push_back(p->FindDuplicate(window));
    CDuplicateIndex index(*window);
    auto late = Object(plan.walls[1])->Clone();
    late->Move(0, 40, false);
    late->AssignNewId();
    CDrawObject* joined = late.get();
    // The wall is added straight to the plan's list while the index already exists. The window
    // owns it from here, and joined keeps its address for the comparison.
    window->GetObjects().Add(late.release());
    auto probe = joined->Clone();
    probe->SetId(0);
    EXPECT_EQ(probe->FindDuplicate(window), joined);
    // The late wall stands 40 units above its original, so the answers collected before it joined
    // still hold.
    for (size_t i = 0; i < probes.size(); ++i)
        EXPECT_EQ(probes[i]->FindDuplicate(window), walked[i]) << i << " type " << probes[i]->GetType();
}
