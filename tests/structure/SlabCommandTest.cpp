// The SLAB and SLBEDT MOVETEXT commands driven by scripted clicks and keys in a bay of four
// beams: the slab with the walk as parents, the label, the name step and the counter, the
// refusals, Esc at each step, the settings sheet of the mode before the click, and moving a
// label with one undo step.

#include "structure/StructureTestSupport.h"
#include "structure/MemberCommandTestSupport.h"

#include "model/CommandFactory.h"
#include "model/UndoRecords.h"
#include "platform/ScriptedModalDriver.h"
#include "structure/Beam.h"
#include "structure/Slab.h"
#include "structure/SlabCommand.h"
#include "structure/SlbedtCommand.h"
#include "support/SettingsRecordGuard.h"

#include <QDialog>

#include <algorithm>
#include <map>
#include <cmath>

namespace {

// The tests feed mouse points and characters to the slab commands and then check the window's
// objects, its naming counter and its undo list. Placing a slab takes a click inside the beams, a
// click for the label and a name ended with Enter; moving a label takes a click on the slab and
// one on the new place. Message boxes and dialogs run inside these calls, so their answers are
// queued in the scripted driver beforehand. Settings that steer the commands are written before
// the command that reads them starts.
constexpr uint32_t kEnter = 13, kEsc = 27;

double FakeWidth(const std::string& text, const LOGFONT&, double height)
{
    return double(text.size()) * height * 0.5;
}

// Gives each test formwork mode, slabs at level 0.0, a counter that makes the first name "D1", and
// a command that waits for Enter after the label click. Tests that need another mode or setting
// change it before they start the command.
class SlabCommandTest : public StructureTest {
protected:
    SlabCommandTest() : m_scope(driver)
    {
        CSlab::SetTextMeasurer(&FakeWidth);
        project.SetWorkingMode(CProject::MODE_FORMWORK);
        TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::FastDrawing, 0);
        TheSettings().Record(SLAB_DEFAULTS2).SetDouble(Slab2Field::Level, 0.0);
        window->SetPickTolerance(0.05);
        window->SetNamingCounter(COUNTER_SLAB, 1);
    }
    // The measurer is static and would outlive the fixture, so it is taken out for tests that come
    // later.
    ~SlabCommandTest() override { CSlab::SetTextMeasurer(nullptr); }

    CBeam& MakeBeam(double x0, double y0, double x1, double y1)
    {
        return *static_cast<CBeam*>(AddWallOrBeam(window, OBJ_BEAM, {x0, y0}, {x1, y1}));
    }
    std::vector<CBeam*> MakeBay()
    {
        // Four beams end to end round a bay of 4 by 3. They are regenerated together once all
        // exist, so the corners are joined before a click looks for the walk.
        std::vector<CBeam*> beams = {&MakeBeam(0, 0, 4, 0), &MakeBeam(4, 0, 4, 3),
                                     &MakeBeam(4, 3, 0, 3), &MakeBeam(0, 3, 0, 0)};
        window->Regenerate();
        return beams;
    }
    std::vector<CSlab*> Slabs() const
    {
        // Collected afresh at each call, in the order of the window's list, so the result is right
        // after an undo as well.
        std::vector<CSlab*> out;
        for (CDrawObject* o : window->GetObjects())
            if (o->GetType() == OBJ_SLAB)
                out.push_back(static_cast<CSlab*>(o));
        return out;
    }
    static void Click(CCommand& command, double x, double y)
    {
        // The move comes first, as with a real mouse, so the command has seen the position before
        // the point is given. OnPointGiven takes a pointer that is not const, hence the local
        // variable.
        POINT2D p{x, y};
        command.OnMouseMove(x, y);
        command.OnPointGiven(&p);
    }
    static void Type(CCommand& command, const std::string& keys)
    {
        // Taken as unsigned because plain char may be signed, and a byte above 127 would otherwise
        // reach OnChar as a huge value.
        for (unsigned char c : keys)
            command.OnChar(c);
    }
    // A slab made in the bay by the command: click, label, Enter.
    CSlab* PlaceSlab(double x, double y, const std::string& name = {})
    {
        CSlabCommand command(window, "SLAB");
        command.Start();
        Click(command, x, y);
        Click(command, x + 0.2, y + 0.1);
        Type(command, name);
        command.OnChar(kEnter);
        EXPECT_TRUE(command.IsDone());
        // Takes the last slab in the list as the one just placed, which relies on new objects
        // being added at the end.
        return Slabs().empty() ? nullptr : Slabs().back();
    }

    CScriptedModalDriver driver;

private:
    // Declared after the driver it refers to, so it is built later and destroyed earlier.
    CModalDriverScope m_scope;
    // Covers the three records the tests write. As a member it is built before the constructor's
    // body makes the first change to them.
    CSettingsRecordGuard m_saved{SLAB_DEFAULTS, SLAB_DEFAULTS2, DRAFTING_DEFAULTS};
};

}  // namespace

TEST_F(SlabCommandTest, ClickIntoBayMakesSlabWithWalkAsParentsLabelAndOneUndo)
{
    const std::vector<CBeam*> bay = MakeBay();
    CSlabCommand command(window, "SLAB");
    command.Start();
    EXPECT_EQ(command.GetCursorId(), CSlabCommand::CURSOR_SLAB);
    EXPECT_EQ(command.GetContextToolbarId(), CSlabCommand::TOOLBAR_SLAB);
    Click(command, 0.5, 1.2);
    ASSERT_NE(command.GetPendingSlab(), nullptr);
    EXPECT_EQ(command.GetPointCount(), 1);
    // Kept as a copy, because the finished slab must have the same members as parents in the order
    // in which the walk found them.
    const std::vector<int32_t> walked = command.GetMembers();
    EXPECT_EQ(walked.size(), 4u);
    EXPECT_TRUE(Slabs().empty());   // nothing in the drawing before the label is placed
    // Taken after the first click, so the difference of one below covers the label click and Enter
    // together.
    const int32_t undoBefore = window->GetUndoTop();
    Click(command, 1.5, 1.0);
    EXPECT_EQ(command.GetPointCount(), 2);
    command.OnChar(kEnter);
    ASSERT_TRUE(command.IsDone());
    ASSERT_EQ(Slabs().size(), 1u);
    CSlab& slab = *Slabs()[0];
    EXPECT_EQ(slab.GetKind(), CSlab::KIND_SLAB);
    EXPECT_EQ(slab.GetName(), "D1");
    ASSERT_EQ(slab.GetParentCount(), 4);
    for (int i = 0; i < 4; ++i) {
        // The link is checked from both ends: the slab names the beam as its parent, and the beam
        // lists the slab among its children.
        EXPECT_EQ(slab.GetParentId(i), walked[size_t(i)]);
        const CDrawObject* parent = slab.GetParent(i);
        ASSERT_NE(parent, nullptr);
        const auto children = parent->GetChildIds();
        EXPECT_NE(std::find(children.begin(), children.end(), slab.GetId()), children.end());
    }
    EXPECT_GE(slab.GetVertexCount(), 4);
    // The clear area between the beams: 0.1 is lost on each side, so 4 by 3 becomes 3.8 by 2.8.
    EXPECT_NEAR(slab.GetArea(), 3.8 * 2.8, 1e-3);
    const POINT2D label = slab.GetLabelPoint();
    EXPECT_NEAR(label.x, 1.5, 1e-9);
    EXPECT_NEAR(label.y, 1.0, 1e-9);
    EXPECT_EQ(window->GetNamingCounter(COUNTER_SLAB), 2);
    EXPECT_EQ(window->GetUndoTop(), undoBefore + 1);
    // A single undo must take away the slab and also its entry among the children of all four
    // beams.
    window->Undo();
    EXPECT_TRUE(Slabs().empty());
    for (CBeam* beam : bay)
        EXPECT_EQ(beam->GetChildCount(), 0);
}

// A typed name keeps the counter; Backspace edits, an empty name stays empty; 38 characters
// at most.
TEST_F(SlabCommandTest, NameStepAndCounterRule)
{
    MakeBay();
    struct Case {
        std::string keys;
        std::string name;
        int32_t counter;
    };
    // The name step starts with "D1" already filled in. One backspace and X give "DX", and a third
    // backspace on an empty name does nothing. Of 45 letters, 36 fit behind the two characters
    // that are there, 38 in all. The counter goes up to 2 where the proposed name is accepted as
    // it stands.
    const Case cases[] = {
        {"", "D1", 2},
        {"\bX", "DX", 1},
        {"\b\b\bAB", "AB", 1},
        {std::string(45, 'K'), "D1" + std::string(36, 'K'), 1},
    };
    for (const Case& c : cases) {
        window->SetNamingCounter(COUNTER_SLAB, 1);
        CSlab* slab = PlaceSlab(0.5, 1.2, c.keys);
        ASSERT_NE(slab, nullptr) << c.name;
        EXPECT_EQ(slab->GetName(), c.name);
        EXPECT_EQ(window->GetNamingCounter(COUNTER_SLAB), c.counter) << c.name;
        // Clears the bay for the next case, since a second slab at the same level would be
        // refused.
        window->Undo();
    }
}

TEST_F(SlabCommandTest, RefusalsLeaveTheDrawingUnchanged)
{
    // No member at all.
    {
        CSlabCommand command(window, "SLAB");
        command.Start();
        Click(command, 1, 1);
        EXPECT_TRUE(command.IsDone());
        ASSERT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(command.GetPendingSlab(), nullptr);
    }
    // Beams whose depth misses the slab level.
    std::vector<CBeam*> bay = MakeBay();
    // With a height of 0.5 at elevation 2.0 the beams do not come down to the slab level of 0.0,
    // so the click finds no usable bay although beams surround it.
    for (CBeam* beam : bay) {
        beam->SetElevation(2.0);
        beam->SetHeight(0.5);
    }
    {
        CSlabCommand command(window, "SLAB");
        command.Start();
        Click(command, 1, 1);
        EXPECT_TRUE(command.IsDone());
        // Counts on from the box of the first block, as the driver has not been cleared in
        // between.
        EXPECT_EQ(driver.Boxes().size(), 2u);
    }
    for (CBeam* beam : bay) {
        beam->SetElevation(0.0);
        beam->SetHeight(0.5);
    }
    ASSERT_NE(PlaceSlab(0.5, 1.2), nullptr);
    // A second slab at the default level is refused with 24890 and the command waits.
    driver.Clear();
    {
        CSlabCommand command(window, "SLAB");
        command.Start();
        Click(command, 2, 1.5);
        // Unlike the two refusals above, which end the command, this one leaves it waiting for
        // another point, so Esc is needed to finish it.
        EXPECT_FALSE(command.IsDone());
        EXPECT_EQ(command.GetPendingSlab(), nullptr);
        ASSERT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(driver.Boxes()[0].flags & MB_ICONSTOP, unsigned(MB_ICONSTOP));
        command.OnChar(kEsc);
    }
    // At another default level it goes on.
    TheSettings().Record(SLAB_DEFAULTS2).SetDouble(Slab2Field::Level, -0.3);
    driver.Clear();
    {
        CSlabCommand command(window, "SLAB");
        command.Start();
        Click(command, 2, 1.5);
        EXPECT_TRUE(driver.Boxes().empty());
        EXPECT_NE(command.GetPendingSlab(), nullptr);
        command.OnChar(kEsc);
    }
    // The slab placed in between is the one that counts; none of the four commands run by hand has
    // added another.
    EXPECT_EQ(Slabs().size(), 1u);
}

TEST_F(SlabCommandTest, ArchitecturalSlabOverAnotherAsksFirst)
{
    project.SetWorkingMode(0);
    // The room is built by hand as a 4 by 3 rectangle, without beams. Its extents are updated
    // after the last vertex, before the click at (2, 1.5) has to find it.
    auto* room = new CSlab(window, CSlab::KIND_ROOM);
    room->AssignNewId();
    room->SetVertexXY(0, 0, 0);
    room->AddVertices(3);
    room->SetVertexXY(1, 4, 0);
    room->SetVertexXY(2, 4, 3);
    room->SetVertexXY(3, 0, 3);
    window->GetObjects().Add(room);
    room->UpdateExtents();
    // Queued before the click, because the question is asked and answered inside it. After No the
    // command drops the new slab and waits for another point.
    driver.AnswerBox(IDNO);
    CSlabCommand command(window, "SLAB");
    command.Start();
    Click(command, 2, 1.5);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].flags & MB_YESNO, unsigned(MB_YESNO));
    EXPECT_FALSE(command.IsDone());
    EXPECT_EQ(command.GetPendingSlab(), nullptr);
    EXPECT_EQ(Slabs().size(), 1u);
    command.OnChar(kEsc);
}

TEST_F(SlabCommandTest, EscAtEachStepLeavesNothing)
{
    MakeBay();
    // Stops with no click, after the bay click and after the label click. Letters are typed in all
    // three cases, so a partly typed name must vanish as well.
    for (int clicks = 0; clicks <= 2; ++clicks) {
        CSlabCommand command(window, "SLAB");
        command.Start();
        if (clicks >= 1)
            Click(command, 0.5, 1.2);
        if (clicks >= 2)
            Click(command, 1, 1);
        Type(command, "AB");
        command.OnChar(kEsc);
        EXPECT_TRUE(command.IsDone()) << clicks;
        EXPECT_EQ(command.GetPendingSlab(), nullptr);
        EXPECT_TRUE(Slabs().empty()) << clicks;
    }
    // None of the three attempts may use up a number, so the next slab would still be "D1".
    EXPECT_EQ(window->GetNamingCounter(COUNTER_SLAB), 1);
}

TEST_F(SlabCommandTest, FastDrawingCompletesAtTheLabelClick)
{
    MakeBay();
    // Overrides the fixture's 0 before the command starts. The label click then finishes the slab
    // without a name step or Enter.
    TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::FastDrawing, 1);
    CSlabCommand command(window, "SLAB");
    command.Start();
    Click(command, 0.5, 1.2);
    Click(command, 1, 1);
    EXPECT_TRUE(command.IsDone());
    EXPECT_EQ(Slabs().size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// SLBEDT MOVETEXT

TEST_F(SlabCommandTest, TextMoveSetsOffsetFromCentroidWithOneUndoGroup)
{
    MakeBay();
    CSlab* slab = PlaceSlab(0.5, 1.2);
    ASSERT_NE(slab, nullptr);
    const POINT2D before = slab->GetLabelOffset();
    CSlbedtCommand command(window, "SLBEDT MOVETEXT");
    command.Start();
    Click(command, 9, 9);   // no slab there: still waiting
    EXPECT_FALSE(command.IsDone());
    EXPECT_EQ(command.GetSlab(), nullptr);
    Click(command, 2, 2);
    ASSERT_EQ(command.GetSlab(), slab);
    const int32_t undoBefore = window->GetUndoTop();
    Click(command, 3, 2.5);
    ASSERT_TRUE(command.IsDone());
    // The label is stored relative to the slab's centroid and not as a place in the drawing. The
    // middle of this bay is (2, 1.5), so a label at (3, 2.5) has the offset (1, 1).
    const POINT2D centroid = slab->GetCentroid();
    EXPECT_NEAR(slab->GetLabelOffset().x, 3 - centroid.x, 1e-9);
    EXPECT_NEAR(slab->GetLabelOffset().y, 2.5 - centroid.y, 1e-9);
    // The move leaves three entries on the undo list, but they form one group, and the single Undo
    // below brings the old offset back.
    EXPECT_EQ(window->GetUndoTop(), undoBefore + 3);
    window->Undo();
    // Looked up in the window again after the undo instead of going on with the earlier pointer.
    CSlab* restored = Slabs().at(0);
    EXPECT_NEAR(restored->GetLabelOffset().x, before.x, 1e-9);
    EXPECT_NEAR(restored->GetLabelOffset().y, before.y, 1e-9);
}

TEST_F(SlabCommandTest, TextMoveEscAfterPickKeepsTheLabel)
{
    MakeBay();
    CSlab* slab = PlaceSlab(0.5, 1.2);
    ASSERT_NE(slab, nullptr);
    const POINT2D before = slab->GetLabelOffset();
    const int32_t undoBefore = window->GetUndoTop();
    CSlbedtCommand command(window, "SLBEDT MOVETEXT");
    command.Start();
    Click(command, 2, 2);
    // The label follows the mouse to (3, 3) without a click. Esc must then leave exactly the old
    // offset, compared without a tolerance, and no undo entry.
    command.OnMouseMove(3, 3);
    command.OnChar(kEsc);
    EXPECT_TRUE(command.IsDone());
    EXPECT_EQ(slab->GetLabelOffset().x, before.x);
    EXPECT_EQ(slab->GetLabelOffset().y, before.y);
    EXPECT_EQ(window->GetUndoTop(), undoBefore);
}

// "SLAB SETTINGS" opens the sheet of the working mode's slab kind on its defaults and then
// waits for the click as "SLAB" does, after OK and after Cancel alike (and is repeated as
// "SLAB"); a slab clicked in afterwards takes what OK wrote.
TEST_F(SlabCommandTest, SettingsOpenTheSheetOfTheModeAndWait)
{
    MakeBay();
    // Cancel, OK on the room sheet, then OK on the structural sheet. The last case places a slab
    // while all of them first expect an empty drawing, so it has to stay at the end.
    const struct {
        int32_t mode;
        int button;
        const char* caption;
        std::map<int, std::string> typed;
    } cases[] = {
        {CProject::MODE_FORMWORK, IDCANCEL, "Döşeme Ayarları", {{10051, "0.18"}}},
        {CProject::MODE_ARCHITECTURAL, IDOK, "Döşeme (Mahal) Ayarları", {{10000, "0.18"}}},
        {CProject::MODE_FORMWORK, IDOK, "Döşeme Ayarları", {{10051, "0.18"}, {10020, "350"}}},
    };
    for (const auto& c : cases) {
        project.SetWorkingMode(c.mode);
        driver.Clear();
        // Set anew for each case, so that 0.18 found afterwards can only come from the sheet of
        // that case.
        TheSettings().Record(SLAB_DEFAULTS2).SetDouble(Slab2Field::Thickness, 0.12);
        std::string caption;
        // Queued before Start, which opens the sheet and returns after it is closed. The caption
        // is read while the dialog still exists.
        driver.AnswerDialog([&](QDialog& d) {
            caption = d.windowTitle().toStdString();
            // 10051 is the structural thickness, 10000 the room slab's; 10020 the live load.
            return CScriptedModalDriver::Press(c.button, c.typed)(d);
        });
        std::unique_ptr<CCommand> command(CreateCommand(CSlabCommand::ID_SLAB_SETTINGS, window));
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetName(), "SLAB SETTINGS");
        command->Start();
        EXPECT_TRUE(driver.AllAnswersUsed()) << c.caption;
        EXPECT_EQ(caption, c.caption);
        EXPECT_FALSE(command->IsDone()) << c.caption;
        EXPECT_EQ(command->GetPointCount(), 0);
        // Enter after the slab repeats placing slabs, not the sheet.
        EXPECT_EQ(command->GetCommandId(), CSlabCommand::ID_SLAB);
        EXPECT_EQ(window->GetLastRepeatableCommand(), CSlabCommand::ID_SLAB);
        EXPECT_TRUE(Slabs().empty());
        // The room sheet has its own thickness field, so OK in architectural mode must leave this
        // one at 0.12, just as Cancel does.
        const bool written = c.mode == CProject::MODE_FORMWORK && c.button == IDOK;
        EXPECT_DOUBLE_EQ(TheSettings().Record(SLAB_DEFAULTS2).GetDouble(Slab2Field::Thickness),
                         written ? 0.18 : 0.12)
            << c.caption;
        if (!written)
            continue;
        // Goes on with the same command that showed the sheet, so the slab must take the values
        // written after the command was created.
        Click(*command, 0.5, 1.2);
        Click(*command, 1.5, 1.0);
        command->OnChar(kEnter);
        EXPECT_TRUE(command->IsDone());
        ASSERT_EQ(Slabs().size(), 1u);
        EXPECT_DOUBLE_EQ(Slabs()[0]->GetSlabThickness(), 0.18);
        EXPECT_EQ(Slabs()[0]->GetLiveLoad(), 350);
    }
}
