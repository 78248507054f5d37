// The ribbed and waffle conversion driven through the window's mouse and keys over a slab in
// a bay of four beams: picking and toggling, going back to plain, references from a beam's
// nearer face or from two points, the typical counts, slabs that cannot be converted, sizes
// that could make the layout run away, and Esc at each step.

#include "model/CommandFactory.h"
#include "model/CommandTestSupport.h"
#include "model/UndoRecords.h"
#include "platform/ScriptedModalDriver.h"
#include "platform/StringTable.h"
#include "structure/Beam.h"
#include "structure/Slab.h"
#include "structure/SlabCommand.h"
#include "structure/StransCommand.h"
#include "structure/MemberCommandTestSupport.h"
#include "support/SettingsRecordGuard.h"

#include <cmath>

namespace {

constexpr uint32_t kEnter = 13, kEsc = 27;

// Whether the normalised line runs through both points.
bool LineThrough(const LINE2D& line, POINT2D a, POINT2D b)
{
    return std::fabs(line.Evaluate(a)) < 1e-9 && std::fabs(line.Evaluate(b)) < 1e-9;
}

class StransCommandTest : public CommandTest {
protected:
    StransCommandTest() : m_scope(driver)
    {
        project.SetWorkingMode(CProject::MODE_FORMWORK);
        TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::FastDrawing, 0);
        CRawRecord r = TheSettings().Record(SLAB_DEFAULTS2);
        r.SetDouble(Slab2Field::Level, 0.0);
        // Ribs: first face 0.5 from the reference, 0.1 wide, 0.9 apart; waffle likewise.
        const double sizes[CSlab::RIB_SIZE_COUNT] = {0.5, 0.9, 0.1, 0.3, 0.5, 0.5,
                                                     0.9, 0.9, 0.1, 0.1, 0.3};
        for (int i = 0; i < CSlab::RIB_SIZE_COUNT; ++i)
            r.SetDouble(Slab2Field::RibSizes + 8 * size_t(i), sizes[i]);
        r.SetInt(Slab2Field::RibColour, 3);
        r.SetInt(Slab2Field::WaffleColour, 4);
        TheGeneralOptions().SetByte(GENERAL_OPTIONS::RightButtonMenu, 0);
        window->SetPickTolerance(0.3);
    }
    ~StransCommandTest() override
    {
        window->CancelCommands();
    }

    CBeam& MakeBeam(double x0, double y0, double x1, double y1)
    {
        return *static_cast<CBeam*>(AddWallOrBeam(window.get(), OBJ_BEAM, {x0, y0}, {x1, y1}, 0.4));
    }
    // A bay of 20 x 15 between beam axes with its slab, made by the slab command.
    CSlab* MakeBaySlab()
    {
        bay = {&MakeBeam(0, 0, 20, 0), &MakeBeam(20, 0, 20, 15), &MakeBeam(20, 15, 0, 15),
               &MakeBeam(0, 15, 0, 0)};
        window->Regenerate();
        window->StartCommand(std::make_unique<CSlabCommand>(window.get(), "SLAB"));
        Click(6, 6);
        Click(8, 8);
        Key(kEnter);
        EXPECT_TRUE(window->GetCurrentCommand()->IsIdle());
        CSlab* slab = nullptr;
        for (CDrawObject* o : window->GetObjects())
            if (o->GetType() == OBJ_SLAB)
                slab = static_cast<CSlab*>(o);
        return slab;
    }
    CStransCommand* Start(int32_t id)
    {
        std::unique_ptr<CCommand> command(CreateCommand(id, window.get()));
        auto* started = dynamic_cast<CStransCommand*>(command.get());
        EXPECT_NE(started, nullptr) << id;
        window->StartCommand(std::move(command));
        return started;
    }
    bool Idle() const { return window->GetCurrentCommand()->IsIdle(); }
    void RightButton() { RunScript({script::RightButton{}}); }
    // The number of rib records the layout without nudge gives for a direction's sizes.
    static int32_t CountedRibs(const CSlab& slab, int direction, CSlab::RibSize d1,
                               CSlab::RibSize d2, CSlab::RibSize w)
    {
        SLAB_RIB_LIST list;
        GenerateRibLines(slab, direction, list, slab.GetRibSize(d1), slab.GetRibSize(d2),
                         slab.GetRibSize(w), 0, 0, false, true);
        return int32_t(list.size() / 2);
    }

    CScriptedModalDriver driver;
    std::vector<CBeam*> bay;

private:
    CModalDriverScope m_scope;
    CSettingsRecordGuard m_saved{SLAB_DEFAULTS, SLAB_DEFAULTS2, DRAFTING_DEFAULTS};
};

}  // namespace

// Clicks toggle the slab's selection; the right button takes the selected structural slabs;
// a click on a beam gives the reference from its face nearer to the slab and the beam's index
// among the parents; the slab becomes ribbed with the default sizes, counted without nudge,
// as one undo step that brings the plain slab back.
TEST_F(StransCommandTest, RibbedByBeamFaceTogglesAndConvertsAsOneStep)
{
    CSlab* slab = MakeBaySlab();
    ASSERT_NE(slab, nullptr);
    const int32_t undoBefore = window->GetUndoCurrent();
    CStransCommand* command = Start(CStransCommand::ID_STRANS_RIBBED);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->GetTarget(), CSlab::RIBBED);
    EXPECT_EQ(status.Last(), ResText(CStransCommand::IDS_PICK_FOR_RIBBED));
    Click(10, 7);
    EXPECT_TRUE(slab->IsSelected());
    EXPECT_EQ(status.Last(), ResText(CStransCommand::IDS_RIGHT_BUTTON_ENDS));
    Click(10, 7);
    EXPECT_FALSE(slab->IsSelected());
    Click(10, 7);
    ASSERT_TRUE(slab->IsSelected());
    RightButton();
    EXPECT_FALSE(command->IsSelecting());
    EXPECT_EQ(command->GetPointCount(), 1);
    EXPECT_EQ(command->GetCursorId(), CStransCommand::CURSOR_POINT);
    EXPECT_EQ(status.Last(), ResText(CStransCommand::IDS_FIRST_REFERENCE));
    ASSERT_EQ(command->GetSlabs().size(), 1u);

    // The bottom beam: its upper face (y = 0.2) is the one nearer to the slab.
    Click(10, 0.05);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(slab->GetConstruction(), CSlab::RIBBED);
    int parentIndex = -1;
    for (int i = 0; i < slab->GetParentCount(); ++i)
        if (slab->GetParentId(i) == bay[0]->GetId())
            parentIndex = i;
    EXPECT_EQ(slab->GetReferenceMember(1), parentIndex);
    EXPECT_TRUE(LineThrough(slab->GetReferenceLine(1), {0, 0.2}, {20, 0.2}));
    EXPECT_DOUBLE_EQ(slab->GetRibSize(CSlab::NERVURD2), 0.9);
    EXPECT_EQ(slab->GetRibColour(), 3);
    const int32_t ribs = CountedRibs(*slab, 1, CSlab::NERVURD1, CSlab::NERVURD2, CSlab::NERVURW);
    // 14.6 between the faces, a rib every metre after the first half metre.
    EXPECT_GE(ribs, 14);
    EXPECT_LE(ribs, 15);
    EXPECT_EQ(slab->GetTypicalCount(CSlab::TYPICALNERVUR1), ribs);
    EXPECT_EQ(slab->GetTypicalCount(CSlab::TYPICALNERVUR2), 0);
    EXPECT_FALSE(slab->GetRibLines(1).empty());
    EXPECT_EQ(window->GetUndoCurrent(), undoBefore + 3);

    window->Undo();
    EXPECT_EQ(window->GetUndoCurrent(), undoBefore);
    CDrawObject* restored = window->FindObjectById(slab->GetId());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(static_cast<CSlab*>(restored)->GetConstruction(), CSlab::PLAIN);
}

// A click on a slab that already has the target construction turns it back to plain at once,
// as its own undo step, and picking goes on; undo brings the ribs back.
TEST_F(StransCommandTest, ClickOnConvertedSlabTurnsItBackAsItsOwnStep)
{
    CSlab* slab = MakeBaySlab();
    ASSERT_NE(slab, nullptr);
    Start(CStransCommand::ID_STRANS_RIBBED);
    RunScript({script::ClickAt{10, 7}, script::RightButton{}, script::ClickAt{10, 0.05}});
    ASSERT_EQ(slab->GetConstruction(), CSlab::RIBBED);
    const int32_t undoBefore = window->GetUndoCurrent();

    CStransCommand* command = Start(CStransCommand::ID_STRANS_RIBBED);
    Click(10, 7);
    EXPECT_EQ(slab->GetConstruction(), CSlab::PLAIN);
    EXPECT_TRUE(command->IsSelecting());
    EXPECT_FALSE(Idle());
    EXPECT_EQ(window->GetUndoCurrent(), undoBefore + 3);
    // Esc leaves the plain slab plain.
    Key(kEsc);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(slab->GetConstruction(), CSlab::PLAIN);

    window->Undo();
    auto* restored = static_cast<CSlab*>(window->FindObjectById(slab->GetId()));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetConstruction(), CSlab::RIBBED);
    EXPECT_EQ(window->GetUndoCurrent(), undoBefore);
}

// A click on nothing starts a drawn direction: the reference line runs through the two
// points and follows no member. A waffle takes one reference of each kind; its counts are
// the record counts of each direction halved.
TEST_F(StransCommandTest, DrawnDirectionsAndWaffleWithOneOfEach)
{
    CSlab* slab = MakeBaySlab();
    ASSERT_NE(slab, nullptr);
    CStransCommand* ribbed = Start(CStransCommand::ID_STRANS_RIBBED);
    RunScript({script::ClickAt{10, 7}, script::RightButton{}, script::ClickAt{30, 25}});
    EXPECT_TRUE(ribbed->IsLineMode());
    EXPECT_EQ(ribbed->GetPointCount(), 2);
    EXPECT_EQ(status.Last(), ResText(CStransCommand::IDS_RIB_DIRECTION));
    Click(33, 28);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(slab->GetConstruction(), CSlab::RIBBED);
    EXPECT_EQ(slab->GetReferenceMember(1), CSlab::kNoReference);
    EXPECT_TRUE(LineThrough(slab->GetReferenceLine(1), {30, 25}, {33, 28}));

    CStransCommand* waffle = Start(CStransCommand::ID_STRANS_WAFFLE);
    EXPECT_EQ(status.Last(), ResText(CStransCommand::IDS_PICK_FOR_WAFFLE));
    RunScript({script::ClickAt{10, 7}, script::RightButton{}, script::ClickAt{19.95, 7}});
    EXPECT_EQ(waffle->GetReferenceCount(), 1);
    EXPECT_EQ(status.Last(), ResText(CStransCommand::IDS_SECOND_REFERENCE));
    EXPECT_EQ(slab->GetConstruction(), CSlab::RIBBED) << "nothing converted before the second";
    RunScript({script::ClickAt{30, 25}, script::ClickAt{30, 28}});
    ASSERT_TRUE(Idle());
    EXPECT_EQ(slab->GetConstruction(), CSlab::WAFFLE);
    // Direction 1: the right beam's left face (x = 19.8); direction 2: the drawn vertical.
    EXPECT_TRUE(LineThrough(slab->GetReferenceLine(1), {19.8, 0}, {19.8, 15}));
    EXPECT_TRUE(LineThrough(slab->GetReferenceLine(2), {30, 0}, {30, 28}));
    EXPECT_NE(slab->GetReferenceMember(1), CSlab::kNoReference);
    EXPECT_EQ(slab->GetReferenceMember(2), CSlab::kNoReference);
    EXPECT_EQ(slab->GetWaffleColour(), 4);
    const int32_t first =
        CountedRibs(*slab, 1, CSlab::CASETTED1A, CSlab::CASETTED2A, CSlab::CASETTEWA);
    const int32_t second =
        CountedRibs(*slab, 2, CSlab::CASETTED1B, CSlab::CASETTED2B, CSlab::CASETTEWB);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    EXPECT_EQ(slab->GetTypicalCount(CSlab::TYPICALCASETTEX), first);
    EXPECT_EQ(slab->GetTypicalCount(CSlab::TYPICALCASETTEY), second);
}

// Rib widths and gaps that could not advance the layout leave no ribs and end the command.
TEST_F(StransCommandTest, SizesThatCannotAdvanceConvertWithoutRibs)
{
    CSlab* slab = MakeBaySlab();
    ASSERT_NE(slab, nullptr);
    const struct {
        double gap, width;
    } cases[] = {{0.0, 0.0}, {-0.5, 0.1}, {0.2, -0.4}};
    for (const auto& c : cases) {
        CRawRecord r = TheSettings().Record(SLAB_DEFAULTS2);
        r.SetDouble(Slab2Field::RibSizes + 8 * CSlab::NERVURD2, c.gap);
        r.SetDouble(Slab2Field::RibSizes + 8 * CSlab::NERVURW, c.width);
        slab->SetConstruction(CSlab::PLAIN);
        Start(CStransCommand::ID_STRANS_RIBBED);
        RunScript({script::ClickAt{10, 7}, script::RightButton{}, script::ClickAt{10, 0.05}});
        ASSERT_TRUE(Idle()) << c.gap << " " << c.width;
        EXPECT_EQ(slab->GetConstruction(), CSlab::RIBBED);
        EXPECT_EQ(slab->GetTypicalCount(CSlab::TYPICALNERVUR1), 0);
        EXPECT_TRUE(slab->GetRibLines(1).empty());
    }
}

// Sizes that would lay out millions of pieces in the slab kept every update busy for
// seconds: they are refused when the slabs are taken, before any layout, and nothing changes.
TEST_F(StransCommandTest, SizesBeyondTheRibPieceCapAreRefused)
{
    CSlab* slab = MakeBaySlab();
    ASSERT_NE(slab, nullptr);
    const struct {
        int32_t id;
        double size;   // rib width and gap, both directions
        bool refused;
    } cases[] = {
        {CStransCommand::ID_STRANS_WAFFLE, 0.05, false},
        {CStransCommand::ID_STRANS_WAFFLE, 0.005, true},   // about 25 million pieces in 20 x 15
        {CStransCommand::ID_STRANS_RIBBED, 0.005, false},
        {CStransCommand::ID_STRANS_RIBBED, 1e-6, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.size));
        CRawRecord r = TheSettings().Record(SLAB_DEFAULTS2);
        for (int i : {CSlab::NERVURD2, CSlab::NERVURW, CSlab::CASETTED2A, CSlab::CASETTED2B,
                      CSlab::CASETTEWA, CSlab::CASETTEWB})
            r.SetDouble(Slab2Field::RibSizes + 8 * size_t(i), c.size);
        slab->SetConstruction(CSlab::PLAIN);
        // A cancelled command leaves its picks selected.
        slab->SetFlags(OBJF_SELECTED, false);
        driver.Clear();
        const int32_t undoBefore = window->GetUndoCurrent();
        Start(c.id);
        RunScript({script::ClickAt{10, 7}, script::RightButton{}});
        if (c.refused) {
            ASSERT_EQ(driver.Boxes().size(), 1u);
            EXPECT_EQ(driver.Boxes()[0].text, "Nervür ölçüleri bu döşeme için çok küçük: bir döşemede en çok "
                                              "4000000 nervür parçası olabilir.");
            EXPECT_TRUE(Idle());
            EXPECT_EQ(slab->GetConstruction(), CSlab::PLAIN);
            EXPECT_EQ(window->GetUndoCurrent(), undoBefore);
        } else {
            EXPECT_TRUE(driver.Boxes().empty());
            EXPECT_FALSE(Idle());
            window->CancelCommands();
        }
    }
}

// Room slabs and raft slabs are not converted: a click only deselects them, and the right
// button with no structural slab taken ends the command with nothing changed. (Both show in
// the architectural plan only.)
TEST_F(StransCommandTest, RoomAndRaftSlabsAreRefused)
{
    project.SetWorkingMode(CProject::MODE_ARCHITECTURAL);
    const int32_t undoBefore = window->GetUndoCurrent();
    double x0 = 0.0;
    for (int32_t kind : {CSlab::KIND_ROOM, CSlab::KIND_RAFT}) {
        auto* slab = new CSlab(window.get(), kind);
        slab->AssignNewId();
        for (POINT2D p : {POINT2D{x0, 0}, POINT2D{x0 + 10, 0}, POINT2D{x0 + 10, 10}, POINT2D{x0, 10}})
            slab->AddVertexUnique(p.x, p.y);
        slab->ComputeArea();
        window->GetObjects().Add(slab);
        slab->UpdateExtents();
        for (int32_t id : {CStransCommand::ID_STRANS_RIBBED, CStransCommand::ID_STRANS_WAFFLE}) {
            SCOPED_TRACE(kind * 100000 + id);
            slab->Select();
            ASSERT_TRUE(slab->IsSelected());
            Start(id);
            Click(x0 + 5, 5);
            EXPECT_FALSE(slab->IsSelected());
            EXPECT_EQ(status.Last(), ResText(CStransCommand::IDS_NOT_STRUCTURAL));
            RightButton();
            EXPECT_TRUE(Idle());
            EXPECT_EQ(slab->GetConstruction(), CSlab::PLAIN);
        }
        x0 += 15.0;
    }
    EXPECT_EQ(window->GetUndoCurrent(), undoBefore);
}

// Esc while picking, after the picking, while drawing a direction and between the two
// references of a waffle: the command ends and no slab is converted.
TEST_F(StransCommandTest, EscAtEachStepConvertsNothing)
{
    CSlab* slab = MakeBaySlab();
    ASSERT_NE(slab, nullptr);
    const int32_t undoBefore = window->GetUndoCurrent();
    const struct {
        int32_t id;
        std::vector<script::Step> steps;
    } cases[] = {
        {CStransCommand::ID_STRANS_RIBBED, {script::ClickAt{10, 7}}},
        {CStransCommand::ID_STRANS_RIBBED, {script::ClickAt{10, 7}, script::RightButton{}}},
        {CStransCommand::ID_STRANS_RIBBED,
         {script::ClickAt{10, 7}, script::RightButton{}, script::ClickAt{30, 25},
          script::MoveTo{32, 27}}},
        {CStransCommand::ID_STRANS_WAFFLE,
         {script::ClickAt{10, 7}, script::RightButton{}, script::ClickAt{10, 0.05}}},
    };
    for (const auto& c : cases) {
        window->OnSelectNone();
        Start(c.id);
        RunScript(c.steps);
        EXPECT_FALSE(Idle());
        Key(kEsc);
        EXPECT_TRUE(Idle());
        EXPECT_EQ(slab->GetConstruction(), CSlab::PLAIN);
    }
    EXPECT_EQ(window->GetUndoCurrent(), undoBefore);
}
