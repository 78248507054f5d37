// The drawing window's block in the project file: its fixed head, the doubled flags, the
// placement, sketch mode, and the clean-up of links after reading.
#include "model/DrawWnd.h"

#include "architecture/Wall.h"
#include "drafting/Line.h"
#include "platform/LittleEndian.h"
#include "model/LayerTable.h"
#include "model/Node.h"
#include "model/ZelTestSupport.h"
#include "model/DrawTables.h"
#include "model/SketchState.h"
#include "support/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class DrawWndFileTest : public WindowTest {
protected:
    CLine* AddLine(CDrawWnd* target, double x1, double y1, double x2, double y2)
    {
        auto line = std::make_unique<CLine>(target);
        line->SetVertex(0, x1, y1, 0.0);
        line->SetVertex(1, x2, y2, 0.0);
        line->AssignNewId();
        CLine* result = line.get();
        target->GetObjects().Add(line.release());
        result->ConnectRestored();
        return result;
    }
    static std::vector<uint8_t> Block(CDrawWnd& source)
    {
        return WrittenBody([&source](ZEL_FILE& file) { source.WriteBinary(file); });
    }
    // A new story-plan window read from the block; null when the read refused it.
    std::unique_ptr<CDrawWnd> ReadBack(const std::vector<uint8_t>& block)
    {
        auto copy = std::make_unique<CDrawWnd>(StoryTag(), 1002, "");
        ZEL_FILE file = ReaderOver(block);
        if (!copy->ReadBinary(file) || file.BytesLeft() != 0)
            return nullptr;
        return copy;
    }
};

TEST_F(DrawWndFileTest, TheHeadOfTheBlockHasFixedOffsets)
{
    DRAWING_SETTINGS& settings = window->GetDrawTables().GetDrawingSettings();
    settings.ortho = 1;
    settings.gridLock = 0;
    settings.limitsMin = {-1.0, -2.0};
    settings.limitsMax = {30.0, 20.0};
    window->SetExtents({0.5, 1.5, 0.0}, {10.0, 11.0, 3.0});
    window->SetGridShown(true);
    window->SetNodeLocked(false);
    window->SetAdvancedSnap(true);
    window->SetNodesShown(true);
    window->SetPickPixels(6);
    window->SetAxisBorderShown(false);
    window->SetContourShown(true);
    window->SetContour({{0.0, 0.0}, {7.0, 0.0}, {7.0, 5.0}});
    const std::vector<uint8_t> block = Block(*window);
    const uint8_t* b = block.data();
    EXPECT_EQ(GetInt32LE(b + 0), 1);
    EXPECT_EQ(GetInt32LE(b + 4), 0);
    EXPECT_EQ(GetDoubleLE(b + 8), 10.0);
    EXPECT_EQ(GetDoubleLE(b + 24), 3.0);
    EXPECT_EQ(GetDoubleLE(b + 32), 0.5);
    EXPECT_EQ(GetDoubleLE(b + 56), 30.0);
    EXPECT_EQ(GetDoubleLE(b + 64), 20.0);
    EXPECT_EQ(GetDoubleLE(b + 72), -1.0);
    EXPECT_EQ(GetDoubleLE(b + 80), -2.0);
    EXPECT_EQ((std::vector<uint8_t>(b + 88, b + 92)), (std::vector<uint8_t>{1, 0, 1, 1}));
    EXPECT_EQ(GetInt32LE(b + 92), 6);
    EXPECT_EQ(b[96], 0);
    EXPECT_EQ(b[97], 1);
    EXPECT_EQ(GetInt32LE(b + 98), 3);
    EXPECT_EQ(GetDoubleLE(b + 102 + 16 * 2), 7.0);
    EXPECT_EQ(GetDoubleLE(b + 102 + 16 * 2 + 8), 5.0);
    // The four margins follow the contour.
    EXPECT_EQ(GetDoubleLE(b + 150), window->GetBorderMargins()[0]);

    auto copy = ReadBack(block);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetDrawTables().GetDrawingSettings().ortho, 1);
    EXPECT_EQ(copy->GetDrawTables().GetDrawingSettings().limitsMax.x, 30.0);
    EXPECT_EQ(copy->GetExtentsMin().y, 1.5);
    EXPECT_TRUE(copy->IsAdvancedSnap());
    EXPECT_EQ(copy->GetPickPixels(), 6);
    EXPECT_EQ(copy->GetContour().size(), 3u);
    ASSERT_EQ(copy->GetAxisBorder().size(), window->GetAxisBorder().size());
    for (size_t i = 0; i < copy->GetAxisBorder().size(); ++i) {
        EXPECT_EQ(copy->GetAxisBorder()[i].x, window->GetAxisBorder()[i].x);
        EXPECT_EQ(copy->GetAxisBorder()[i].y, window->GetAxisBorder()[i].y);
    }
    EXPECT_EQ(Block(*copy), block);
}

TEST_F(DrawWndFileTest, TheSecondCopiesOfTheGridAndJointFlagsWin)
{
    window->SetContour({{0.0, 0.0}, {7.0, 0.0}});
    const size_t gridSecond = 102 + 16 * 2 + 32;
    const size_t jointsSecond = gridSecond + 1 + 16 + 12;
    for (const bool second : {false, true}) {
        window->SetGridShown(second);
        window->SetNodesShown(second);
        std::vector<uint8_t> block = Block(*window);
        ASSERT_EQ(block[gridSecond], second);
        ASSERT_EQ(block[jointsSecond], second);
        block[88] = !second;
        block[91] = !second;
        auto copy = ReadBack(block);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->IsGridShown(), second);
        EXPECT_EQ(copy->AreNodesShown(), second);
    }
}

TEST_F(DrawWndFileTest, TheFramesPlacementAndOpenFlag)
{
    // Never opened: a placement of zeros (length 0) and the open flag 0.
    auto neverOpened = ReadBack(Block(*window));
    ASSERT_NE(neverOpened, nullptr);
    EXPECT_TRUE(neverOpened->GetWindowPlacement().empty());
    EXPECT_FALSE(neverOpened->WasOpenWhenSaved());
    EXPECT_TRUE(neverOpened->IsWritten());

    std::vector<uint8_t> placement(44, 0);
    placement[0] = 44;
    placement[8] = 3;
    window->SetWindowPlacement(placement);
    window->SetFrameExists(true);
    window->SetName("KAT PLANI");
    auto opened = ReadBack(Block(*window));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetWindowPlacement(), placement);
    EXPECT_TRUE(opened->WasOpenWhenSaved());
    EXPECT_FALSE(opened->FrameExists());
    EXPECT_EQ(opened->GetTitle(), "KAT PLANI");
    window->SetFrameExists(false);
}

TEST_F(DrawWndFileTest, AWindowInSketchModeIsWrittenWithItsNormalLayersAndStaysInSketchMode)
{
    CLayerTable& layers = window->GetLayerTable();
    layers.GetLayer(3)->SetLocked(true);
    window->SetSketchState(std::make_unique<CSketchState>(*window));
    window->GetSketchState()->Begin(false);
    ASSERT_TRUE(window->IsSketchMode());
    const CLayerTable& sketching = window->GetLayerTable();
    ASSERT_TRUE(sketching.GetLayer(2)->IsLocked());
    ASSERT_TRUE(sketching.GetLayer(2)->GetMark());

    const std::vector<uint8_t> written = Block(*window);
    // The running program is untouched: still sketching on the same table.
    EXPECT_TRUE(window->IsSketchMode());
    EXPECT_NE(window->GetSketchState(), nullptr);
    EXPECT_EQ(&window->GetLayerTable(), &sketching);
    EXPECT_TRUE(sketching.GetLayer(2)->GetMark());

    auto copy = ReadBack(written);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsSketchMode());
    const CLayerTable& read = copy->GetLayerTable();
    const CLayer* sketchLayer = read.FindById(read.GetSketchLayer(), false);
    ASSERT_NE(sketchLayer, nullptr);
    EXPECT_TRUE(sketchLayer->IsLocked());
    EXPECT_FALSE(sketchLayer->IsOn());
    for (int i = 0; i < read.GetCount(); ++i) {
        const CLayer* layer = read.GetLayer(i);
        EXPECT_FALSE(layer->GetMark()) << layer->GetName();
        if (layer != sketchLayer) {
            EXPECT_EQ(layer->IsLocked(), i == 3) << layer->GetName();
        }
    }

    // Ending sketch mode gives the table that was written.
    window->GetSketchState()->End(false);
    window->SetSketchState(nullptr);
    EXPECT_FALSE(window->IsSketchMode());
    EXPECT_EQ(Block(*window), written);
}

TEST_F(DrawWndFileTest, LinksToJointsAndObjectsThatAreNotInTheFileAreDropped)
{
    CLine* a = AddLine(window.get(), 0, 0, 5, 0);
    CLine* b = AddLine(window.get(), 5, 0, 5, 5);
    b->AddChild(*a);
    b->AddParent(*a, true);
    // A joint that lists an object that is gone, and an object that names a joint that is gone.
    CNode* shared = window->FindNodeAt(5, 0);
    ASSERT_NE(shared, nullptr);
    shared->GetList(NODE_LIST_OTHERS).push_back(999);
    a->SetNodeId(0, 777);
    const int32_t bId = b->GetId();
    const int32_t aId = a->GetId();
    auto copy = ReadBack(Block(*window));
    ASSERT_NE(copy, nullptr);
    const CNode* node = copy->FindNodeAt(5, 0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetList(NODE_LIST_OTHERS), (NODE_LIST{aId, bId}));
    const CDrawObject* readA = copy->FindObjectById(aId);
    EXPECT_EQ(readA->GetNodeIds(), std::vector<int32_t>{a->GetNodeId(1)});
    EXPECT_EQ(copy->FindObjectById(bId)->GetChildIds(), std::vector<int32_t>{aId});

    // A file without a's record: the joint's entry and b's links to a go.
    delete static_cast<CDrawObject*>(window->GetObjects().RemoveByKey(aId));
    auto withoutA = ReadBack(Block(*window));
    ASSERT_NE(withoutA, nullptr);
    EXPECT_EQ(withoutA->FindNodeAt(5, 0)->GetList(NODE_LIST_OTHERS), NODE_LIST{bId});
    EXPECT_TRUE(withoutA->FindObjectById(bId)->GetChildIds().empty());
    EXPECT_TRUE(withoutA->FindObjectById(bId)->GetParentIds().empty());
}

// Plain lines without children or parents, so that each case is the only link that may
// dangle: the reader notes ids as it goes and visits joints or objects only when one may.
TEST_F(DrawWndFileTest, EveryKindOfDanglingLinkIsDroppedAndEveryResolvingOneKept)
{
    constexpr int32_t kFar = int32_t(1) << 28;   // beyond any small table of ids
    struct Case {
        const char* name;
        int32_t listed;        // appended to the shared joint's list of other objects, or -1
        int32_t firstJoint;    // put into a's first joint id, or -1 for none
        bool farLine;          // b's id is kFar
        bool farJoint;         // the shared joint's id is kFar
        bool listedStays;
        bool firstJointStays;
    };
    const Case cases[] = {
        {"nothing dangles", -1, -1, false, false, true, true},
        {"joint lists an object not in the file", 999, -1, false, false, false, true},
        {"joint lists id 0", 0, -1, false, false, false, true},
        {"joint lists a negative id", -7, -1, false, false, false, true},
        {"joint lists a far id not in the file", kFar + 1, -1, false, false, false, true},
        {"joint lists a far object in the file", -1, -1, true, false, true, true},
        {"object names a joint not in the file", -1, 777, false, false, true, false},
        {"object names a negative joint id", -1, -3, false, false, true, false},
        {"object names a far joint not in the file", -1, kFar + 5, false, false, true, false},
        {"object names a far joint in the file", -1, -1, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = std::make_unique<CDrawWnd>(StoryTag(), 1002, "");
        CLine* a = AddLine(source.get(), 0, 0, 5, 0);
        CLine* b = AddLine(source.get(), 5, 0, 5, 5);
        CNode* shared = source->FindNodeAt(5, 0);
        ASSERT_NE(shared, nullptr);
        if (c.farLine) {
            // Re-keyed in the set, and both its joints name the new id.
            const int32_t old = b->GetId();
            ASSERT_EQ(source->GetObjects().RemoveByKey(old), b);
            b->SetId(kFar);
            source->GetObjects().Add(b);
            for (CNode* joint : source->GetNodes())
                for (int32_t& id : joint->GetList(NODE_LIST_OTHERS))
                    if (id == old)
                        id = kFar;
        }
        if (c.farJoint) {
            const int32_t old = shared->GetId();
            ASSERT_EQ(source->GetNodes().RemoveByKey(old), shared);
            shared->SetId(kFar);
            source->GetNodes().Add(shared);
            for (CLine* line : {a, b})
                for (int i = 0; i < line->GetNodeCount(); ++i)
                    if (line->GetNodeId(i) == old)
                        line->SetNodeId(i, kFar);
        }
        if (c.listed != -1)
            shared->GetList(NODE_LIST_OTHERS).push_back(c.listed);
        if (c.firstJoint != -1)
            a->SetNodeId(0, c.firstJoint);
        NODE_LIST expectedList;
        for (int32_t id : shared->GetList(NODE_LIST_OTHERS))
            if (id != c.listed || c.listedStays)
                expectedList.push_back(id);
        std::vector<int32_t> expectedJoints = a->GetNodeIds();
        if (!c.firstJointStays)
            expectedJoints.erase(expectedJoints.begin());
        const int32_t sharedId = shared->GetId();
        const int32_t aId = a->GetId();
        const int32_t bId = b->GetId();

        auto copy = ReadBack(Block(*source));
        ASSERT_NE(copy, nullptr);
        const CNode* node = copy->FindNodeById(sharedId);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetList(NODE_LIST_OTHERS), expectedList);
        ASSERT_NE(copy->FindObjectById(aId), nullptr);
        ASSERT_NE(copy->FindObjectById(bId), nullptr);
        EXPECT_EQ(copy->FindObjectById(aId)->GetNodeIds(), expectedJoints);
        EXPECT_EQ(copy->FindObjectById(bId)->GetNodeIds(), b->GetNodeIds());
        if (c.listedStays && c.firstJointStays) {
            EXPECT_EQ(Block(*copy), Block(*source));
        }
    }
}

// A plan read from a file through its reading window: records of many lengths (names of
// 0 to 39 characters, some Turkish; joints with one to four lines) end at every kind of
// offset from the window's edges, and the plan reads back byte for byte.
TEST_F(DrawWndFileTest, APlanReadThroughTheFileWindowIsUnchanged)
{
    const char* const names[] = {"", "K", "DUVAR-12", "Şaft ağzı", "çğıöşü ÇĞİÖŞÜ"};
    int n = 0;
    // Large enough to be read ahead on the stream's thread in several pieces.
    for (int row = 0; row < 64; ++row)
        for (int column = 0; column < 64; ++column, ++n) {
            // A grid: inner joints hold four lines, the edges fewer.
            CLine* across = AddLine(window.get(), column, row, column + 1, row);
            CLine* up = AddLine(window.get(), column, row, column, row + 1);
            std::string name = names[n % 5];
            name += std::string(size_t(n % 17), char('a' + n % 26));
            across->SetName(name.substr(0, CDrawObject::kMaxNameChars));
            up->SetColour(1 + n % 200);
        }
    const std::vector<uint8_t> block = Block(*window);
    ASSERT_GT(block.size(), size_t(8) * 64 * 1024);
    ASSERT_GT(block.size(), size_t(6) * 256 * 1024);

    CTempDir dir;
    const std::string path = dir.File("plan.bin");
    {
        std::ofstream out(path, std::ios::binary);
        const std::vector<uint8_t> bytes = WithTestHeader(block);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    auto copy = std::make_unique<CDrawWnd>(StoryTag(), 1002, "");
    ZEL_FILE file(path, ZEL_FILE::MODE_READ, kTestHeader, false);
    ASSERT_TRUE(copy->ReadBinary(file));
    EXPECT_EQ(file.BytesLeft(), 0u);
    EXPECT_EQ(copy->GetObjects().GetCount(), window->GetObjects().GetCount());
    EXPECT_EQ(copy->GetNodes().GetCount(), window->GetNodes().GetCount());
    EXPECT_EQ(Block(*copy), block);
}

// The grid spacing is a size of the model: a huge one was stepped and measured in pixels.
TEST_F(DrawWndFileTest, AGridSpacingBeyondTheModelLimitIsDamage)
{
    window->SetContour({{0.0, 0.0}, {7.0, 0.0}});
    const size_t spacingY = 102 + 16 * 2 + 32 + 1;
    for (const auto& [spacing, readable] : {std::pair{1e9, true}, std::pair{1e300, false},
                                            std::pair{-2e9, false}}) {
        std::vector<uint8_t> block = Block(*window);
        PutDoubleLE(block.data() + spacingY, 0.5);
        PutDoubleLE(block.data() + spacingY + 8, spacing);
        auto copy = ReadBack(block);
        EXPECT_EQ(copy != nullptr, readable) << spacing;
        if (copy) {
            EXPECT_EQ(copy->GetGridSpacingX(), spacing);
            EXPECT_EQ(copy->GetGridSpacingY(), 0.5);
        }
    }
}

TEST_F(DrawWndFileTest, ADamagedBlockIsRefused)
{
    AddLine(window.get(), 0, 0, 5, 0);
    AddLine(window.get(), 5, 0, 5, 5);
    const std::vector<uint8_t> block = Block(*window);
    for (size_t n = 0; n < block.size(); ++n) {
        auto copy = std::make_unique<CDrawWnd>(StoryTag(), 1002, "");
        ZEL_FILE file = ReaderOver(std::vector<uint8_t>(block.begin(), block.begin() + long(n)));
        EXPECT_FALSE(copy->ReadBinary(file)) << "cut at " << n;
    }
}

} // namespace

// A wall is its two joints: one that names a joint the file does not hold was read with one
// joint, and once saved the project never opened again. Such a file is damaged.
TEST_F(DrawWndFileTest, AWallNamingAJointTheFileDoesNotHoldIsDamage)
{
    auto source = std::make_unique<CDrawWnd>(StoryTag(), 1002, "");
    auto made = std::make_unique<CWall>(source.get(), OBJ_WALL);
    made->AssignNewId();
    made->SetVertexXY(0, 0.0, 0.0);
    made->SetVertexXY(1, 5.0, 0.0);
    made->SetThickness(0.2);
    made->SetDelta(0.1);
    CWall* wall = made.release();
    source->GetObjects().Add(wall);
    wall->ConnectRestored();
    ASSERT_EQ(wall->GetNodeCount(), 2);
    const int32_t joint = wall->GetNodeId(1);
    auto sound = ReadBack(Block(*source));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->FindObjectById(wall->GetId())->GetNodeIds(), wall->GetNodeIds());
    for (int32_t dangling : {777, -3, (int32_t(1) << 28) + 5}) {
        wall->SetNodeId(1, dangling);
        EXPECT_EQ(ReadBack(Block(*source)), nullptr) << dangling;
    }
    wall->SetNodeId(1, joint);
}
