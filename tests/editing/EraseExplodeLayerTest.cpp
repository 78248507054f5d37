// ERASE, GENEXPLODE and SETLAYER over the every-kind plan: what goes with a wall, the joints
// left unused, a block broken into plain objects in one numbered step, the change-layer
// dialog's first choice, OK, a double click and Cancel, and each step undone and redone.

#include "EditingTestSupport.h"

#include "architecture/DoorWindow.h"
#include "drafting/Block.h"
#include "editing/EraseCommand.h"
#include "editing/GenexplodeCommand.h"
#include "editing/SetlayerCommand.h"
#include "editing/dialogs/ChangeLayerDlg.h"
#include "model/LayerTable.h"
#include "support/SavedPlanBytes.h"

#include <QListWidget>

#include <algorithm>
#include <cmath>

TEST_F(EditingTest, EraseTakesTheDependentsAndTheUnusedJoints)
{
    struct Case {
        const char* name;
        std::vector<int32_t> erased;   // selected
        std::vector<int32_t> gone;     // gone afterwards
        std::vector<POINT2D> jointsGone;
        std::vector<POINT2D> jointsKept;
    };
    const Case cases[] = {
        // The door cannot stay without its wall; the columns keep the wall's joints.
        {"wall with a door", {plan.walls[0]}, {plan.walls[0], plan.door}, {}, {{0, 0}, {10, 0}}},
        {"the lines", plan.lines, plan.lines, {{2, 2}, {4, 2}, {4, 4}}, {}},
        // The other line still uses the shared joint.
        {"one line", {plan.lines[0]}, {plan.lines[0]}, {{2, 2}}, {{4, 2}, {4, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
        SelectObjects(c.erased);
        Start(CEraseCommand::ID_ERASE);
        EXPECT_FALSE(Running());
        for (int32_t id : c.gone)
            EXPECT_EQ(Object(id), nullptr) << id;
        for (const POINT2D& p : c.jointsGone)
            EXPECT_FALSE(NearJoint(p.x, p.y)) << p.x << " " << p.y;
        for (const POINT2D& p : c.jointsKept)
            EXPECT_TRUE(NearJoint(p.x, p.y)) << p.x << " " << p.y;
        EXPECT_EQ(window->CountSelected(), 0);
        EXPECT_EQ(CheckPlanConsistency(*window, true), "");
        EXPECT_EQ(LastGroupSize(), 1);
        ExpectUndoRedo(before, c.name);
        window->Undo();
    }
}

TEST_F(EditingTest, EraseWithoutAPreselectionSelectsFirstAndPushesNothingForNone)
{
    auto* erase = Start<CEraseCommand>(CEraseCommand::ID_ERASE);
    EXPECT_FALSE(erase->IsRepeatable());
    EXPECT_TRUE(erase->IsSelectionMode());
    EXPECT_EQ(status.Last(), Text(CEraseCommand::IDS_SELECT));
    EndSelection();
    EXPECT_FALSE(Running());
    EXPECT_EQ(window->GetUndoCurrent(), 0);

    Start(CEraseCommand::ID_ERASE);
    Click(3, 2);   // on the first line
    EndSelection();
    EXPECT_EQ(Object(plan.lines[0]), nullptr);
    EXPECT_NE(Object(plan.lines[1]), nullptr);
}

TEST_F(EditingTest, GenexplodeBreaksABlockIntoPlainObjectsInOneStep)
{
    const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
    const int objects = int(window->GetObjects().GetCount());
    SelectObjects({plan.block, plan.walls[0]});   // the wall is not of the accepted kinds
    auto* explode = Start<CGenexplodeCommand>(CGenexplodeCommand::ID_GENEXPLODE);
    EXPECT_TRUE(explode->IsSelectionMode());
    EndSelection();
    EXPECT_FALSE(Running());
    EXPECT_EQ(Object(plan.block), nullptr);
    EXPECT_NE(Object(plan.walls[0]), nullptr);
    std::vector<int32_t> types;
    for (CDrawObject* object : window->GetObjects())
        if (object->GetId() > before.objects.back().id)
            types.push_back(object->GetType());
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<int32_t>{OBJ_LINE, OBJ_LINE, OBJ_CIRCLE}));
    EXPECT_EQ(int(window->GetObjects().GetCount()), objects - 1 + 3);
    // Caption, three creations, the deletion of the block, caption.
    EXPECT_EQ(LastGroupSize(), 3 + 3);
    EXPECT_EQ(status.Last(), Text(CGenexplodeCommand::IDS_EXPLODED));
    EXPECT_EQ(CheckPlanConsistency(*window, true), "");
    ExpectUndoRedo(before, "explode");
}

TEST_F(EditingTest, GenexplodeWithNothingSelectedPushesNothing)
{
    Start(CGenexplodeCommand::ID_GENEXPLODE);
    EndSelection();
    EXPECT_FALSE(Running());
    EXPECT_EQ(window->GetUndoCurrent(), 0);
}

TEST_F(EditingTest, SetlayerOffersTheSharedLayerAndChangesOnOkOrDoubleClick)
{
    const CLayerTable& layers = window->GetLayerTable();
    const std::string wallLayer = Object(plan.walls[0])->GetLayer()->GetName();
    const std::string lineLayer = Object(plan.lines[0])->GetLayer()->GetName();
    ASSERT_NE(wallLayer, lineLayer);
    const std::string target = layers.GetLayer(0)->GetName();
    ASSERT_NE(target, lineLayer);
    struct Case {
        const char* name;
        std::vector<int32_t> objects;
        std::string offered;   // the layer chosen when the dialog opens
        std::string choose;    // the row chosen ("" none)
        enum { OK, CANCEL, DOUBLE_CLICK } press;
        bool changed;
    };
    const Case cases[] = {
        {"one layer, OK", plan.lines, lineLayer, target, Case::OK, true},
        {"two layers offer none", {plan.lines[0], plan.walls[0]}, "", target, Case::OK, true},
        {"double click", {plan.walls[1]}, wallLayer, target, Case::DOUBLE_CLICK, true},
        {"Cancel", plan.lines, lineLayer, target, Case::CANCEL, false},
        {"OK with no row", plan.lines, lineLayer, "", Case::OK, false},
        // Already there: no change, no record.
        {"the same layer", plan.lines, lineLayer, lineLayer, Case::OK, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
        const int32_t records = window->GetUndoCurrent();
        std::string offered = "?";
        int rows = 0;
        driver.AnswerDialog([&](QDialog& d) {
            auto* list = static_cast<CChangeLayerDlg&>(d).Item<QListWidget>(CChangeLayerDlg::IDC_LAYERS);
            rows = list->count();
            offered = list->currentItem() && list->currentItem()->isSelected()
                          ? list->currentItem()->text().toStdString()
                          : std::string();
            list->clearSelection();
            const auto found = list->findItems(QString::fromStdString(c.choose), Qt::MatchExactly);
            if (!c.choose.empty() && !found.isEmpty())
                list->setCurrentItem(found.front());
            if (c.press == Case::DOUBLE_CLICK) {
                emit list->itemDoubleClicked(list->currentItem());
                return d.result();
            }
            return CScriptedModalDriver::Press(c.press == Case::OK ? IDOK : IDCANCEL)(d);
        });
        std::vector<std::string> was;
        for (int32_t id : c.objects)
            was.push_back(Object(id)->GetLayer()->GetName());
        SelectObjects(c.objects);
        Start(CSetlayerCommand::ID_SETLAYER);
        EXPECT_FALSE(Running());
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(rows, layers.GetCount());
        for (size_t i = 0; i < c.objects.size(); ++i)
            EXPECT_EQ(Object(c.objects[i])->GetLayer()->GetName(), c.changed ? target : was[i]);
        if (c.changed) {
            EXPECT_EQ(window->GetUndoCurrent(), records + 3);
            EXPECT_EQ(LastGroupSize(), 3);
            ExpectUndoRedo(before, c.name);
            window->Undo();
        } else {
            EXPECT_EQ(window->GetUndoCurrent(), records);
        }
        EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*window)), "");
        window->DeselectAllObjects();
        window->RebuildSelection();
    }
}

TEST_F(EditingTest, EraseDrawsAnewWhatStoodAgainstTheErasedObjects)
{
    // The slab is cut round the column at (10, 0); once the column is gone it is not.
    auto cutAtCorner = [this] {
        const CDrawObject* slab = Object(plan.slab);
        for (int i = 0; i < slab->GetVertexCount(); ++i)
            if (std::fabs(slab->X(i) - 9.8) < 1e-9 && slab->Y(i) < 1.0)
                return true;
        return false;
    };
    ASSERT_TRUE(cutAtCorner());
    SelectObjects({plan.columns[1]});
    Start(CEraseCommand::ID_ERASE);
    EXPECT_FALSE(cutAtCorner());
    // The plan after the erase is the plan its redo makes.
    const PLAN_SNAPSHOT erased = TakePlanSnapshot(*window);
    window->Undo();
    EXPECT_TRUE(cutAtCorner());
    window->Redo();
    EXPECT_EQ(ComparePlans(erased, TakePlanSnapshot(*window)), "");
}

// A wall keeps its openings in the order it saves them: erasing some of them, in one step or
// one after another, and undoing the steps gives the saved plan back byte for byte, the
// wall's list of openings included (an opening that came back used to go to the list's end).
TEST_F(EditingTest, ErasedOpeningsComeBackInTheirPlaceInTheWallsList)
{
    CDrawObject& wall = *Object(plan.walls[0]);
    auto* second = new CDoorWindow(window);
    second->AssignNewId();
    second->SetReference(CDoorWindow::REFERENCE_AXIS);
    second->SetMeasuredFrom(CDoorWindow::FROM_START);
    second->SetDistance(6.0);
    second->SetWidth(1.0);
    second->SetHeight(2.1);
    window->GetObjects().Add(second);
    second->AddParent(wall, true);
    window->Regenerate();
    const int32_t first = plan.door, other = second->GetId();
    const struct {
        const char* name;
        std::vector<std::vector<int32_t>> steps;   // the openings each erase takes
    } cases[] = {
        {"the first alone", {{first}}},
        {"the second alone", {{other}}},
        {"both at once", {{first, other}}},
        {"the first, then the second", {{first}, {other}}},
        {"the second, then the first", {{other}, {first}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int32_t> children = wall.GetChildIds();
        ASSERT_TRUE(std::find(children.begin(), children.end(), first) != children.end());
        const SAVED_PLAN before = SavePlanBytes(*window);
        for (const std::vector<int32_t>& erased : c.steps) {
            SelectObjects(erased);
            Start(CEraseCommand::ID_ERASE);
        }
        for (size_t i = 0; i < c.steps.size(); ++i)
            window->Undo();
        EXPECT_EQ(wall.GetChildIds(), children);
        EXPECT_EQ(CompareSavedPlans(before, SavePlanBytes(*window)), "");
        EXPECT_EQ(CheckPlanConsistency(*window, true), "");
    }
}

// A column on a layer that is off cuts nothing at its joints, so moving objects to or from
// such a layer changes what the plan regenerates to. Whatever goes where, the plan saved after
// the change is the plan a whole regeneration then saves, and the undo gives back the bytes
// saved before.
TEST_F(EditingTest, SetlayerLeavesThePlanAsAWholeRegenerationWould)
{
    CLayerTable& layers = window->GetLayerTable();
    CLayer* off = layers.AddLayer(std::string("off for the test"));
    ASSERT_NE(off, nullptr);
    off->SetOn(false);
    const std::string offName = off->GetName();
    const std::string onName = Object(plan.columns[0])->GetLayer()->GetName();
    window->Regenerate();
    const struct {
        const char* name;
        std::vector<int32_t> objects;
    } cases[] = {
        {"one column", {plan.columns[1]}},
        {"every column", plan.columns},
        {"a wall", {plan.walls[0]}},
        {"a beam", {plan.beams[2]}},
        {"the slab", {plan.slab}},
        {"the door", {plan.door}},
        {"a column, its walls and beams",
         {plan.columns[0], plan.walls[0], plan.walls[3], plan.beams[0], plan.beams[3]}},
        {"lines and the block", {plan.lines[0], plan.lines[1], plan.block}},
    };
    auto objectsOf = [this](const std::vector<int32_t>& ids) {
        std::vector<CDrawObject*> objects;
        for (int32_t id : ids)
            objects.push_back(Object(id));
        return objects;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // There and back: to the layer that is off, then back from it.
        for (const std::string& layer : {offName, onName}) {
            SCOPED_TRACE(layer);
            const SAVED_PLAN was = SavePlanBytes(*window);
            ASSERT_TRUE(CSetlayerCommand::ChangeLayer(*window, objectsOf(c.objects), layer));
            const SAVED_PLAN changed = SavePlanBytes(*window);
            window->Regenerate();
            EXPECT_EQ(CompareSavedPlans(SavePlanBytes(*window), changed), "");
            window->Undo();
            EXPECT_EQ(CompareSavedPlans(was, SavePlanBytes(*window)), "");
            window->Redo();
            EXPECT_EQ(CompareSavedPlans(changed, SavePlanBytes(*window)), "");
            EXPECT_EQ(CheckPlanConsistency(*window, false), "");
        }
    }
}
