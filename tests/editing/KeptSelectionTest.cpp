// The window's selection lists come from the object set's kept list of selected ids, not from
// a walk over the plan: after each step of picking, framing, Esc, erasing, undoing and reading
// a file they are what the walk over every object and joint gives, in set order.

#include "EditingTestSupport.h"

#include "editing/EraseCommand.h"
#include "model/LayerTable.h"
#include "model/ZelTestSupport.h"

#include <functional>
#include <memory>

namespace {

struct WALKED_SELECTION {
    std::vector<int32_t> objects;
    std::vector<int32_t> joints;
};

WALKED_SELECTION WalkSelection(const CDrawWnd& window)
{
    WALKED_SELECTION walked;
    for (const CDrawObject* object : window.GetObjects())
        if (object->IsSelected())
            walked.objects.push_back(object->GetId());
    for (const CNode* node : window.GetNodes())
        if (node->IsSelected())
            walked.joints.push_back(node->GetId());
    return walked;
}

// Rebuilds the window's lists and compares them with the walk.
void ExpectListsOfTheWalk(CDrawWnd& window, const std::string& what)
{
    const WALKED_SELECTION walked = WalkSelection(window);
    EXPECT_EQ(window.CountSelected(), int32_t(walked.objects.size())) << what;
    EXPECT_EQ(window.RebuildSelection(), int32_t(walked.objects.size())) << what;
    EXPECT_EQ(window.GetSelectedObjectIds(), walked.objects) << what;
    EXPECT_EQ(window.GetSelectedNodeIds(), walked.joints) << what;
}

} // namespace

TEST_F(EditingTest, SelectionListsAfterEachStepAreThoseOfAWalkOverThePlan)
{
    constexpr int kAny = -1;
    CLayer* locked = nullptr;
    CNode* lineEnd = nullptr;
    struct Step {
        const char* name;
        std::function<void()> run;
        // By the walk afterwards, so that no step is a no-op; kAny: not checked.
        int selectedObjects;
        int selectedJoints;
    };
    const Step steps[] = {
        {"a pick", [&] { Click(3, 2); }, 1, 0},
        {"a second pick adds", [&] { Click(4, 3); }, 2, 0},
        {"Esc", [&] { Key(27); window->DeselectAllObjects(); }, 0, 0},
        {"a frame", [&] {
             Click(-1, -1);
             Click(30, 8);
         }, kAny, 0},
        {"Esc after the frame", [&] { Key(27); window->DeselectAllObjects(); }, 0, 0},
        // Guards the list in set order: selected in the reverse of it.
        {"objects selected against set order", [&] {
             SelectObjects({plan.lines[1], plan.walls[2], plan.lines[0], plan.walls[0]});
         }, 4, 0},
        {"the same objects selected many times over", [&] {
             for (int i = 0; i < 200; ++i)
                 SelectObjects({plan.walls[1], plan.walls[0]});
         }, 5, 0},
        {"erase of the selected objects", [&] {
             window->DeselectAllObjects();
             SelectObjects({plan.lines[0]});
             Start(CEraseCommand::ID_ERASE);
         }, 0, 0},
        // Guards the objects read back selected from the undo record.
        {"undo of the erase", [&] { window->Undo(); }, kAny, 0},
        {"redo of the erase", [&] { window->Redo(); }, 0, 0},
        {"undo again", [&] { window->Undo(); }, kAny, 0},
        // Guards the objects that stay selected through deselect-all.
        {"a selected object on a locked layer, Esc", [&] {
             window->DeselectAllObjects();
             SelectObjects({plan.walls[0]});
             locked = Object(plan.walls[0])->GetLayer();
             locked->SetLocked(true);
             window->DeselectAllObjects();
         }, 1, 0},
        {"the layer unlocked, deselect-all", [&] {
             locked->SetLocked(false);
             window->DeselectAllObjects();
         }, 0, 0},
        {"a joint selected", [&] {
             lineEnd = Object(plan.lines[1])->GetNode(1);
             lineEnd->Select();
         }, 0, 1},
        // Guards the joint put back selected by the undo record's copy.
        {"the joint's line erased and the erase undone", [&] {
             SelectObjects({plan.lines[1]});
             Start(CEraseCommand::ID_ERASE);
             window->Undo();
         }, kAny, kAny},
        {"deselect-all of joints and objects", [&] {
             window->DeselectAllJoints();
             window->DeselectAllObjects();
         }, 0, 0},
        // Guards the joints' list in set order: selected in the reverse of it.
        {"joints selected against set order", [&] {
             Object(plan.lines[1])->GetNode(1)->Select();
             Object(plan.walls[2])->GetNode(1)->Select();
             Object(plan.lines[0])->GetNode(0)->Select();
             Object(plan.walls[0])->GetNode(0)->Select();
         }, 0, 4},
        {"one joint deselected by itself", [&] { Object(plan.walls[2])->GetNode(1)->Deselect(); }, 0, 3},
        {"the same joint selected many times over", [&] {
             for (int i = 0; i < 200; ++i) {
                 Object(plan.lines[0])->GetNode(0)->Deselect();
                 Object(plan.lines[0])->GetNode(0)->Select();
             }
         }, 0, 3},
        // Guards a selected joint that leaves the set: swept free with its only line.
        {"a line with a selected joint erased", [&] {
             SelectObjects({plan.lines[0]});
             Start(CEraseCommand::ID_ERASE);
         }, 0, 2},
        {"deselect-all of joints", [&] { window->DeselectAllJoints(); }, 0, 0},
    };
    for (const Step& step : steps) {
        step.run();
        const WALKED_SELECTION walked = WalkSelection(*window);
        if (step.selectedObjects != kAny) {
            EXPECT_EQ(int(walked.objects.size()), step.selectedObjects) << step.name;
        }
        if (step.selectedJoints != kAny) {
            EXPECT_EQ(int(walked.joints.size()), step.selectedJoints) << step.name;
        }
        ExpectListsOfTheWalk(*window, step.name);
    }
}

TEST_F(EditingTest, DeselectAllLeavesWhatTheWalkLeaves)
{
    // Every kind selected, one wall on a locked layer: deselect-all keeps exactly the objects
    // it cannot deselect.
    std::vector<int32_t> all;
    for (const CDrawObject* object : window->GetObjects())
        all.push_back(object->GetId());
    SelectObjects(all);
    CLayer* layer = Object(plan.walls[1])->GetLayer();
    layer->SetLocked(true);
    std::vector<int32_t> kept;
    for (const CDrawObject* object : window->GetObjects())
        if (object->IsSelected() && !object->IsLayerEditable())
            kept.push_back(object->GetId());
    ASSERT_FALSE(kept.empty());
    window->DeselectAllObjects();
    EXPECT_EQ(WalkSelection(*window).objects, kept);
    ExpectListsOfTheWalk(*window, "locked layer");
    layer->SetLocked(false);
    window->DeselectAllObjects();
    ExpectListsOfTheWalk(*window, "unlocked");
    EXPECT_TRUE(window->GetSelectedObjectIds().empty());
}

TEST_F(EditingTest, AWindowReadWithSelectedFlagsListsThemInSetOrder)
{
    SelectObjects({plan.lines[1], plan.block, plan.walls[3]});
    Object(plan.lines[0])->GetNode(0)->Select();
    const std::vector<uint8_t> block =
        WrittenBody([this](ZEL_FILE& file) { window->WriteBinary(file); });
    auto copy = std::make_unique<CDrawWnd>(story, 1002, "");
    ZEL_FILE file = ReaderOver(block);
    ASSERT_TRUE(copy->ReadBinary(file));
    const WALKED_SELECTION walked = WalkSelection(*copy);
    EXPECT_EQ(walked.objects.size(), 3u);
    EXPECT_EQ(walked.joints.size(), 1u);
    ExpectListsOfTheWalk(*copy, "read");
    copy->DeselectAllJoints();
    copy->DeselectAllObjects();
    ExpectListsOfTheWalk(*copy, "read, then deselected");
    EXPECT_TRUE(copy->GetSelectedObjectIds().empty());
    EXPECT_TRUE(copy->GetSelectedNodeIds().empty());
}
