// ARRAY and FASTCOPY over the every-kind plan: where the copies land, which values are refused,
// the copies of a wall and its door linked to each other, the delete and working-mode options,
// one UNDO in a target story taking back objects, layers and contour together, and a copy over
// an earlier one whose undo and redo save as the plans before and after it.

#include "EditingTestSupport.h"

#include "drafting/Line.h"
#include "editing/ArrayDuplication.h"
#include "editing/FastCopy.h"
#include "model/LayerTable.h"
#include "model/Project.h"
#include "model/TypeCodes.h"
#include "structure/SingleFooting.h"
#include "support/SavedPlanBytes.h"

#include <algorithm>
#include <map>

// Exercises two ways of duplicating objects: arrays placed within one window, and fast copies from
// the source window into the window of a second story. The tests select objects, run the copy,
// find the results by type or id, and then undo to compare with the plan recorded beforehand.
// Cases that change the plan in a loop share it, so each has to end undone or the next would count
// leftovers. The fixture derived from this one adds the second story, with objects that the delete
// options treat differently.
class ArrayFastCopyTest : public EditingTest {
protected:
    // The pointers still belong to the window, so they are good only until an undo or a delete
    // takes the objects away.
    std::vector<CDrawObject*> OfType(CDrawWnd& w, int32_t type) const
    {
        std::vector<CDrawObject*> out;
        for (CDrawObject* o : w.GetObjects())
            if (o->GetType() == type)
                out.push_back(o);
        return out;
    }
    // A type without objects has no entry, so callers must use count() before at() unless they
    // know that the type is present.
    std::map<int32_t, int> CountByType(CDrawWnd& w) const
    {
        std::map<int32_t, int> counts;
        for (CDrawObject* o : w.GetObjects())
            ++counts[o->GetType()];
        return counts;
    }
};

TEST_F(ArrayFastCopyTest, ArrayRefusesImpossibleValues)
{
    struct Case {
        const char* name;
        // Kept in 64 bits so that 2^32 reaches the check whole; in 32 bits it would turn into 0.
        int64_t count;
        double x, y;
        int message;
    };
    // A message of 0 means accepted. The largest count itself passes and one more is refused. The
    // spacings fail only when both are negligible, so 0 with 1e-6 passes while 1e-8 with -1e-8
    // does not.
    const Case cases[] = {
        {"count 0", 0, 6, 0, CArrayDuplication::IDS_BAD_COUNT},
        {"negative count", -3, 6, 0, CArrayDuplication::IDS_BAD_COUNT},
        // Cut to 32 bits it would be a small count the user never typed.
        {"count beyond 32 bits", int64_t(1) << 32, 6, 0, CArrayDuplication::IDS_TOO_MANY_COPIES},
        {"the largest count", CArrayDuplication::kMaxCopies, 6, 0, 0},
        {"one copy beyond the bound", CArrayDuplication::kMaxCopies + 1, 6, 0, CArrayDuplication::IDS_TOO_MANY_COPIES},
        {"both spacings zero", 3, 0, 0, CArrayDuplication::IDS_BAD_SPACING},
        {"both spacings within 1e-7", 3, 1e-8, -1e-8, CArrayDuplication::IDS_BAD_SPACING},
        {"one spacing", 3, 0, 1e-6, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CArrayDuplication::Check(c.count, c.x, c.y), c.message) << c.name;
}

TEST_F(ArrayFastCopyTest, ArrayPlacesTheCopiesByType)
{
    struct Case {
        const char* name;
        int type;
        std::vector<double> offsets;
    };
    // Both cases ask for three copies with a spacing of 6. As a total it is divided by the count,
    // giving steps of 2; between copies it is the step itself, so the last copy lands at 18.
    const Case cases[] = {
        {"total distance", CArrayDuplication::TYPE_TOTAL, {2, 4, 6}},
        {"between copies", CArrayDuplication::TYPE_BETWEEN, {6, 12, 18}},
    };
    const double x0 = Object(plan.lines[0])->X(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
        SelectObjects({plan.lines[0]});
        EXPECT_EQ(CArrayDuplication::Run(*window, 3, 6, 0, c.type), 3);
        EXPECT_EQ(window->CountSelected(), 0);
        std::vector<double> got;
        // Keeps the lines at the height of the original and leaves out the plan's own two lines,
        // so that only the new copies are measured.
        for (CDrawObject* line : OfType(*window, OBJ_LINE))
            if (std::fabs(line->Y(0) - Object(plan.lines[0])->Y(0)) < 1e-9 && line->GetId() != plan.lines[0] &&
                line->GetId() != plan.lines[1])
                got.push_back(line->X(0) - x0);
        // The order of the object list is no part of what is tested, so the offsets are sorted
        // before being compared one by one.
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(got[i], c.offsets[i], 1e-9);
        EXPECT_EQ(LastGroupSize(), 3 + 2);
        ExpectUndoRedo(before, c.name);
        // The undo and redo check leaves the copies in place. Without this undo the second case
        // would find six copies where it expects three.
        window->Undo();
    }
}

TEST_F(ArrayFastCopyTest, ArrayedDoorsStandInTheirOwnCopiedWalls)
{
    const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
    SelectObjects({plan.door});
    // Only the door is selected, but each copy brings its wall along: two doors and two walls make
    // 4.
    EXPECT_EQ(CArrayDuplication::Run(*window, 2, 0, 10, CArrayDuplication::TYPE_BETWEEN), 4);
    int doors = 0;
    for (CDrawObject* door : OfType(*window, OBJ_DOOR_WINDOW)) {
        if (door->GetId() == plan.door)
            continue;
        ++doors;
        // Stops the test before GetParent(0) would be called on a door that has no parent.
        ASSERT_EQ(door->GetParentCount(), 1);
        const CDrawObject* wall = door->GetParent(0);
        ASSERT_NE(wall, nullptr);
        EXPECT_NE(wall->GetId(), plan.walls[0]);
        // The copies lie 10 apart in y, so a door linked to the wall of the other copy would miss
        // by 10 and fail here.
        EXPECT_NEAR(wall->Y(0), door->Y(0), 1e-6);
    }
    EXPECT_EQ(doors, 2);
    EXPECT_EQ(CheckPlanConsistency(*window, false), "");
    ExpectUndoRedo(before, "array of a door");
}

// Adds a target story holding two lines and a footing, and gives the source a named layer and a
// contour that the target must receive from it. The project owns the target window; the tests keep
// ids for its objects, because the delete options may remove them.
class FastCopyTest : public ArrayFastCopyTest {
protected:
    FastCopyTest()
    {
        target = project.InsertStory(1, true)->GetWindow();
        target->SetOutputDevice(&device);
        // The target holds a line of its own, one hidden in the working mode, and a hidden
        // single footing.
        own = AddLine(*target, {50, 50}, {52, 50}, 2);
        hidden = AddLine(*target, {50, 60}, {52, 60}, project.GetWorkingMode());
        auto* footing = new CSingleFooting(target);
        footing->AssignNewId();
        // Hidden in the current mode just like the second line, yet a delete limited to that mode
        // keeps the line and removes the footing.
        footing->SetExcludedMode(project.GetWorkingMode());
        footing->SetVertexXY(0, 40, 40);
        target->GetObjects().Add(footing);
        footing->ConnectNew();
        hiddenFooting = footing->GetId();
        target->Regenerate();
        CLayer* layer = window->GetLayerTable().AddLayer("KAT ÇİZGİLERİ");
        // Puts one source line on the new layer, so that a copied line can later be checked for
        // its layer as well.
        Object(plan.lines[1])->SetLayerId(layer->GetId());
        window->SetContour({{0, 0}, {30, 0}, {30, 20}, {0, 20}});
    }
    // Runs before the base class members are destroyed, so the target lets go of the device while
    // both still exist.
    ~FastCopyTest() override { target->SetOutputDevice(nullptr); }

    // The last argument is the working mode in which the line is hidden. An id is returned instead
    // of a pointer, so a test can ask afterwards whether the line is still there.
    int32_t AddLine(CDrawWnd& w, const POINT2D& a, const POINT2D& b, int32_t excluded)
    {
        auto* line = new CLine(&w);
        line->AssignNewId();
        line->SetVertexXY(0, a.x, a.y);
        line->SetVertexXY(1, b.x, b.y);
        line->SetExcludedMode(excluded);
        w.GetObjects().Add(line);
        line->ConnectNew();
        return line->GetId();
    }

    CDrawWnd* target = nullptr;
    int32_t own = 0, hidden = 0, hiddenFooting = 0;
};

TEST_F(FastCopyTest, OptionsChooseWhatGoesAndWhatStays)
{
    std::vector<int32_t> hiddenHere;
    for (CDrawObject* o : window->GetObjects())
        if (o->GetExcludedMode() == project.GetWorkingMode())
            hiddenHere.push_back(o->GetId());
    // Without hidden objects in the source, the case limited to the working mode could not show
    // that they are left out of the copy.
    ASSERT_FALSE(hiddenHere.empty());   // the plan's beams and slab
    const std::map<int32_t, int> sourceCounts = CountByType(*window);
    struct Case {
        const char* name;
        // Filled by position: the first flag deletes the old objects, the second limits the work
        // to the working mode and the fourth copies only the selection.
        FASTCOPY_OPTIONS options;
        bool ownKept, hiddenKept, footingKept;
        int copiedLines, copiedWalls, copiedBeams, copiedDoors;
    };
    const int beams = sourceCounts.at(OBJ_BEAM);
    // With the working mode option the source's beams are not copied, so that case expects 0 beams
    // while lines, walls and doors arrive as usual.
    const Case cases[] = {
        {"everything added", {false, false, false, false}, true, true, true, 2, 4, beams, 1},
        {"old objects deleted", {true, false, false, false}, false, false, false, 2, 4, beams, 1},
        // The objects of the other working mode stay, single footings aside.
        {"delete in the working mode", {true, true, false, false}, false, true, false, 2, 4, 0, 1},
        // The door brings its wall.
        {"selected only", {false, false, false, true}, true, true, true, 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PLAN_SNAPSHOT before = TakePlanSnapshot(*target);
        const std::vector<POINT2D> contour = target->GetContour();
        const int layers = target->GetLayerTable().GetCount();
        const std::map<int32_t, int> counts = CountByType(*target);
        // The door is selected in every case, so the cases without the last flag also show that a
        // selection alone does not narrow the copy.
        SelectObjects({plan.door});
        {
            CFastCopy copy(*window, c.options);
            copy.CopyInto(*target);
        }
        SelectObjects({});
        EXPECT_EQ(target->FindObjectById(own) != nullptr, c.ownKept);
        EXPECT_EQ(target->FindObjectById(hidden) != nullptr, c.hiddenKept);
        EXPECT_EQ(target->FindObjectById(hiddenFooting) != nullptr, c.footingKept);
        const std::map<int32_t, int> now = CountByType(*target);
        // Counts the copies that arrived, without the target's own objects. When nothing is
        // deleted, the earlier count is subtracted: 4 lines less 2 gives 2. When old objects are
        // deleted, only the survivors are: in the working mode case 3 lines less the hidden one
        // again gives 2.
        auto gained = [&](int32_t type) {
            const int before = c.options.deleteOld ? 0 : (counts.count(type) ? counts.at(type) : 0);
            const int kept = type == OBJ_LINE && c.ownKept && c.options.deleteOld ? 1 : 0;
            return (now.count(type) ? now.at(type) : 0) - before - kept -
                   (type == OBJ_LINE && c.options.deleteOld && c.hiddenKept ? 1 : 0);
        };
        EXPECT_EQ(gained(OBJ_LINE), c.copiedLines);
        EXPECT_EQ(gained(OBJ_WALL), c.copiedWalls);
        EXPECT_EQ(gained(OBJ_BEAM), c.copiedBeams);
        EXPECT_EQ(gained(OBJ_DOOR_WINDOW), c.copiedDoors);
        // The door's copy stands in the wall's copy.
        for (CDrawObject* door : OfType(*target, OBJ_DOOR_WINDOW)) {
            // Holds for every door in the target, and the parent is then checked to be a wall, so
            // a copied door can't be left standing alone.
            ASSERT_EQ(door->GetParentCount(), 1);
            EXPECT_EQ(door->GetParent(0)->GetType(), OBJ_WALL);
        }
        EXPECT_EQ(CheckPlanConsistency(*target, false), "");
        // One UNDO takes everything back.
        target->Undo();
        EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*target)), "");
        // Layers and contour are compared separately from the objects, because the same undo has
        // to take them back too.
        EXPECT_EQ(target->GetLayerTable().GetCount(), layers);
        EXPECT_EQ(target->GetContour().size(), contour.size());
        EXPECT_EQ(CheckPlanConsistency(*target, false), "");
    }
}

TEST_F(FastCopyTest, TheContourAndTheLayersGoAlongAndComeBackWithOneUndo)
{
    const PLAN_SNAPSHOT before = TakePlanSnapshot(*target);
    const std::vector<POINT2D> contour = target->GetContour();
    // The layer must be absent at the start, or finding it after the copy would prove nothing.
    ASSERT_EQ(target->GetLayerTable().FindByName("KAT ÇİZGİLERİ", false), nullptr);
    FASTCOPY_OPTIONS options;
    options.contour = true;
    {
        CFastCopy copy(*window, options);
        copy.CopyInto(*target);
    }
    ASSERT_EQ(target->GetContour().size(), 4u);
    EXPECT_DOUBLE_EQ(target->GetContour()[1].x, 30);
    const CLayer* layer = target->GetLayerTable().FindByName("KAT ÇİZGİLERİ", false);
    ASSERT_NE(layer, nullptr);
    bool onLayer = false;
    // Compares with the id of the target's own layer, so a copied line must refer to the layer in
    // its new window.
    for (CDrawObject* line : OfType(*target, OBJ_LINE))
        onLayer = onLayer || line->GetLayerId() == layer->GetId();
    EXPECT_TRUE(onLayer);
    target->Undo();
    EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*target)), "");
    // Looked up again by name, since the pointer found earlier may no longer be good after the
    // undo.
    EXPECT_EQ(target->GetLayerTable().FindByName("KAT ÇİZGİLERİ", false), nullptr);
    ASSERT_EQ(target->GetContour().size(), contour.size());
    for (size_t i = 0; i < contour.size(); ++i)
        EXPECT_DOUBLE_EQ(target->GetContour()[i].x, contour[i].x);
    target->Redo();
    // One redo has to bring back the contour and the layer together, just as one undo removed
    // them.
    EXPECT_DOUBLE_EQ(target->GetContour()[1].x, 30);
    EXPECT_NE(target->GetLayerTable().FindByName("KAT ÇİZGİLERİ", false), nullptr);
}

// A copy over an earlier copy of the same plan: each joint it makes stands where one of the
// earlier copy's stood, which the delete options take off first. Its undo gives back the plan
// before it as it saves, every joint under its own id, and its redo the plan it made.
TEST_F(FastCopyTest, ACopyOverAnEarlierCopyUndoesAndRedoesAsItSaves)
{
    {
        // This first copy is never undone. It gives each case below an earlier copy standing in
        // the same places as the new one.
        CFastCopy copy(*window, FASTCOPY_OPTIONS{});
        copy.CopyInto(*target);
    }
    struct Case {
        const char* name;
        FASTCOPY_OPTIONS options;
    };
    const Case cases[] = {
        {"added", {false, false, false, false}},
        {"old objects deleted", {true, false, false, false}},
        {"deleted in the working mode", {true, true, false, false}},
        {"the door and its wall, old objects deleted", {true, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken with the first copy already in the target, so this is the state that the undo has
        // to reach.
        const SAVED_PLAN before = SavePlanBytes(*target);
        SelectObjects({plan.door});
        {
            CFastCopy copy(*window, c.options);
            copy.CopyInto(*target);
        }
        SelectObjects({});
        // Saved before the undo, because it serves as the reference for the redo further down.
        const SAVED_PLAN after = SavePlanBytes(*target);
        target->Undo();
        EXPECT_EQ(CompareSavedPlans(before, SavePlanBytes(*target), &after), "");
        target->Redo();
        EXPECT_EQ(CompareSavedPlans(after, SavePlanBytes(*target)), "");
        // Takes the target back to the first copy alone, so that the next case starts from the
        // same plan, and the consistency check then covers that undone state.
        target->Undo();
        EXPECT_EQ(CheckPlanConsistency(*target, false), "");
    }
}
