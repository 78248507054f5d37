// LIBRARY as scripted input: the item follows the pointer, Space steps its insertion point,
// Enter lets the pointer turn it, the second click commits it as one undo step; a click on a
// slab (or on a slab's hatch) makes the slab its parent; fast mode commits at the first click;
// a missing library ends the command with its message; "LIBRARY SETTINGS" runs the dialog.

#include "WallCommandTestSupport.h"

#include "LibraryTestSupport.h"
#include "architecture/LibraryCommand.h"
#include "architecture/LibraryDialogs.h"
#include "architecture/LibraryObject.h"
#include "drafting/Hatch.h"
#include "structure/Slab.h"
#include "utilities/FileRoutines.h"

#include <cmath>
#include <map>
#include <sys/stat.h>

namespace {

constexpr uint32_t kEnter = 13, kEsc = 27, kSpace = 32;

int g_dialogRuns = 0;
bool CancellingDialog(CDrawWnd*)
{
    ++g_dialogRuns;
    return false;
}

} // namespace

class LibraryCommandTest : public WallCommandTest {
protected:
    LibraryCommandTest()
    {
        const CRawRecord record = TheSettings().Record(LIBRARY_DEFAULTS);
        m_saved.assign(record.Data(), record.Data() + record.Size());
        const CRawRecord drafting = TheSettings().Record(DRAFTING_DEFAULTS);
        m_savedDrafting.assign(drafting.Data(), drafting.Data() + drafting.Size());
        m_savedFolder = GetProgramFolder();
        SetProgramFolder(m_dir.Path());
        ClearLibraryCache();
        ::mkdir(m_dir.File("KTP").c_str(), 0755);
        WriteLibraryItem(m_dir.File("KTP/ITEM.ZLB"), RectangularItem(2, 1, 0.8));
        Defaults().SetText(LibraryField::LibraryFile, LibraryField::LibraryFileSize, "ITEM.ZLB");
        Defaults().SetInt(LibraryField::InsertionMode, 0);
        Defaults().SetDouble(LibraryField::Angle, 0.0);
        TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::FastDrawing, 0);
        g_dialogRuns = 0;
        m_previousDialog = SetLibrarySettingsDlgRunner(&CancellingDialog);
    }
    ~LibraryCommandTest() override
    {
        window->CancelCommands();
        SetLibrarySettingsDlgRunner(m_previousDialog);
        ClearLibraryCache();
        SetProgramFolder(m_savedFolder);
        CRawRecord record = TheSettings().Record(LIBRARY_DEFAULTS);
        std::copy(m_saved.begin(), m_saved.end(), record.Data());
        CRawRecord drafting = TheSettings().Record(DRAFTING_DEFAULTS);
        std::copy(m_savedDrafting.begin(), m_savedDrafting.end(), drafting.Data());
    }
    static CRawRecord Defaults() { return TheSettings().Record(LIBRARY_DEFAULTS); }
    std::vector<CLibraryObject*> Items() const
    {
        std::vector<CLibraryObject*> out;
        for (CDrawObject* o : window->GetObjects())
            if (auto* item = dynamic_cast<CLibraryObject*>(o))
                out.push_back(item);
        return out;
    }
    // The outline's first corner (the item's own (0, 0)) relative to the insertion point.
    static POINT2D Corner(const CLibraryObject& item) { return item.GetMesh()->outline[0]; }
    // A slab (room) over the rectangle, in the plan.
    CSlab& AddRoom(double x0, double y0, double x1, double y1)
    {
        auto* room = new CSlab(window, CSlab::KIND_ROOM);
        room->AssignNewId();
        room->SetVertexXY(0, x0, y0);
        room->AddVertices(3);
        room->SetVertexXY(1, x1, y0);
        room->SetVertexXY(2, x1, y1);
        room->SetVertexXY(3, x0, y1);
        window->GetObjects().Add(room);
        room->UpdateExtents();
        return *room;
    }
    // A bitmap hatch over the rectangle, following the slab when one is given.
    CHatch& AddHatch(CSlab* slab, double x0, double y0, double x1, double y1)
    {
        auto* hatch = new CHatch(window);
        hatch->AssignNewId();
        hatch->SetKind(CHatch::KIND_BITMAP);
        if (slab) {
            window->GetObjects().Add(hatch);
            hatch->AddParent(*slab, true);
        } else {
            for (const POINT2D& p : {POINT2D{x0, y0}, POINT2D{x1, y0}, POINT2D{x1, y1}, POINT2D{x0, y1}})
                hatch->AppendVertex(p.x, p.y, 0.0);
            window->GetObjects().Add(hatch);
        }
        hatch->FinishGeometry();
        hatch->UpdateExtents();
        return *hatch;
    }

    CTempDir m_dir;

private:
    LibrarySettingsDlgRunner m_previousDialog = nullptr;
    std::vector<uint8_t> m_saved;
    std::vector<uint8_t> m_savedDrafting;
    std::string m_savedFolder;
};

TEST_F(LibraryCommandTest, ItemFollowsThePointerAndTheSecondClickCommitsOneUndoStep)
{
    project.SetWorkingMode(0);
    auto* command = Start<CLibraryCommand>(CLibraryCommand::ID_LIBRARY);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->GetName(), "LIBRARY");
    EXPECT_EQ(command->GetObjectKind(), OBJ_LIBRARY_OBJECT);
    EXPECT_EQ(command->GetCursorId(), CLibraryCommand::CURSOR_LIBRARY);
    EXPECT_EQ(command->GetContextToolbarId(), CLibraryCommand::TOOLBAR_LIBRARY);
    EXPECT_EQ(status.Last(), ResText(CLibraryCommand::IDS_PICK_POINT));
    ASSERT_NE(command->GetObject(), nullptr);
    EXPECT_EQ(command->GetPointCount(), 1);

    // Centre insertion: the item's middle stays under the pointer wherever it goes.
    for (const POINT2D& p : {POINT2D{10, 10}, POINT2D{3.5, 22}, POINT2D{12, 8}}) {
        Move(p.x, p.y);
        const CLibraryObject& item = *command->GetObject();
        EXPECT_NEAR(item.X(0), p.x, 1e-9);
        EXPECT_NEAR(item.Y(0), p.y, 1e-9);
        EXPECT_NEAR(Corner(item).x, -1.0, 1e-9);
        EXPECT_NEAR(Corner(item).y, -0.5, 1e-9);
        EXPECT_FALSE(command->IsRubberBandHidden());
    }
    EXPECT_TRUE(Items().empty());
    const size_t undoBefore = size_t(window->GetUndoTop());

    Click(12, 8);
    EXPECT_EQ(command->GetPointCount(), 2);
    EXPECT_FALSE(command->IsDone());
    EXPECT_TRUE(Items().empty());
    // The pointer no longer moves it.
    Move(20, 20);
    EXPECT_NEAR(command->GetObject()->X(0), 12, 1e-9);
    Click(20, 20);
    EXPECT_TRUE(window->GetCommand()->IsIdle());
    ASSERT_EQ(Items().size(), 1u);
    CLibraryObject& placed = *Items()[0];
    EXPECT_NEAR(placed.X(0), 12, 1e-9);
    EXPECT_NEAR(placed.Y(0), 8, 1e-9);
    EXPECT_NE(placed.GetId(), 0);
    EXPECT_EQ(placed.GetParentCount(), 0);
    EXPECT_NEAR(placed.GetBox().xmin, 11, 1e-6);
    EXPECT_NEAR(placed.GetBox().ymax, 8.5, 1e-6);
    EXPECT_EQ(size_t(window->GetUndoTop()), undoBefore + 1);

    window->Undo();
    EXPECT_TRUE(Items().empty());
    window->Redo();
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_NEAR(Items()[0]->X(0), 12, 1e-9);
}

// Each Space puts the next insertion point under the pointer, before and after the first
// click, and for a turned item too; nine return it to where it started.
TEST_F(LibraryCommandTest, SpaceStepsThroughTheNineInsertionPoints)
{
    // The reference point of each mode for the 2 x 1 item.
    const POINT2D references[9] = {{1, 0.5}, {0, 1}, {2, 1}, {0, 0}, {2, 0},
                                   {0, 0.5}, {2, 0.5}, {1, 0}, {1, 1}};
    for (const double angle : {0.0, 90.0}) {
        for (const bool afterClick : {false, true}) {
            SCOPED_TRACE(std::to_string(angle) + (afterClick ? " after the click" : " before"));
            window->CancelCommands();
            Defaults().SetDouble(LibraryField::Angle, angle);
            auto* command = Start<CLibraryCommand>(CLibraryCommand::ID_LIBRARY);
            Move(10, 10);
            if (afterClick)
                Click(10, 10);
            for (int presses = 0; presses <= 9; ++presses) {
                SCOPED_TRACE(presses);
                const int mode = presses % 9;
                EXPECT_EQ(command->GetInsertionMode(), mode);
                const CLibraryObject& item = *command->GetObject();
                EXPECT_NEAR(item.X(0), 10, 1e-9);
                // The item's own (0, 0) lies at minus the turned reference point.
                const POINT2D r = references[mode];
                const POINT2D expected = angle == 0.0 ? POINT2D{-r.x, -r.y} : POINT2D{r.y, -r.x};
                EXPECT_NEAR(Corner(item).x, expected.x, 1e-9);
                EXPECT_NEAR(Corner(item).y, expected.y, 1e-9);
                Key(kSpace);
            }
        }
    }
    // The mode the item is committed with is the one stepped to.
    window->CancelCommands();
    Defaults().SetDouble(LibraryField::Angle, 0.0);
    Start<CLibraryCommand>(CLibraryCommand::ID_LIBRARY);
    Move(10, 10);
    for (int i = 0; i < 4; ++i)
        Key(kSpace);
    Click(10, 10);
    Click(10, 10);
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_EQ(Items()[0]->GetInsertionMode(), 4);
    EXPECT_NEAR(Corner(*Items()[0]).x, -2, 1e-9);
}

// Enter after the first click: the pointer turns the item about its insertion point, so that
// its x axis points from there towards the pointer; a second Enter freezes the turn and a
// third goes on from where the last phase ended.
TEST_F(LibraryCommandTest, EnterLetsThePointerTurnTheItem)
{
    enum Step { ENTER, EAST, NORTH, WEST, SOUTH };
    const struct {
        const char* what;
        double start;
        std::vector<Step> steps;
        double angle;
    } cases[] = {
        {"east keeps the angle", 0, {ENTER, EAST}, 0},
        {"north adds 90", 0, {ENTER, NORTH}, 90},
        {"west takes 180", 0, {ENTER, WEST}, -180},
        {"from a start angle", 30, {ENTER, NORTH}, 120},
        {"without Enter the pointer turns nothing", 0, {NORTH, WEST}, 0},
        {"a second Enter freezes", 0, {ENTER, NORTH, ENTER, WEST}, 90},
        {"a third goes on", 0, {ENTER, NORTH, ENTER, SOUTH, ENTER, WEST}, -180},
    };
    const POINT2D at{10, 10};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window->CancelCommands();
        Defaults().SetDouble(LibraryField::Angle, c.start);
        auto* command = Start<CLibraryCommand>(CLibraryCommand::ID_LIBRARY);
        Move(at.x, at.y);
        Click(at.x, at.y);
        POINT2D pointer = at;
        for (const Step s : c.steps) {
            switch (s) {
            case ENTER: Key(kEnter); continue;
            case EAST: pointer = {at.x + 5, at.y}; break;
            case NORTH: pointer = {at.x, at.y + 5}; break;
            case WEST: pointer = {at.x - 5, at.y}; break;
            case SOUTH: pointer = {at.x, at.y - 5}; break;
            }
            Move(pointer.x, pointer.y);
        }
        EXPECT_NEAR(command->GetObject()->GetAngle(), c.angle, 1e-9);
        Click(pointer.x, pointer.y);
        ASSERT_TRUE(window->GetCommand()->IsIdle());
        CLibraryObject* item = nullptr;
        for (CLibraryObject* i : Items())
            if (!item || i->GetId() > item->GetId())
                item = i;
        ASSERT_NE(item, nullptr);
        EXPECT_NEAR(item->GetAngle(), c.angle, 1e-9);
        EXPECT_NEAR(item->X(0), at.x, 1e-9);
        // The mesh turned with it: the centred item's own (0, 0) corner.
        const double a = c.angle * 3.14159265358979 / 180.0;
        EXPECT_NEAR(Corner(*item).x, -std::cos(a) + 0.5 * std::sin(a), 1e-6);
        EXPECT_NEAR(Corner(*item).y, -std::sin(a) - 0.5 * std::cos(a), 1e-6);
    }
}

// Where the first click falls decides the parent: a slab, the slab of a hatch, or nothing.
TEST_F(LibraryCommandTest, TheFirstClickFindsTheSlabOrTheHatchesSlab)
{
    project.SetWorkingMode(0);
    CSlab& room = AddRoom(0, 0, 8, 6);
    CSlab& hatchedRoom = AddRoom(20, 0, 28, 6);
    CHatch& hatch = AddHatch(&hatchedRoom, 0, 0, 0, 0);
    AddHatch(nullptr, 10, 20, 16, 26);
    ASSERT_EQ(hatch.GetParent(0), &hatchedRoom);
    const struct {
        const char* what;
        POINT2D click;
        CDrawObject* parent;
        int32_t hit;
    } cases[] = {
        {"inside a slab", {3, 3}, &room, OBJ_SLAB},
        {"inside a slab's hatch", {24, 3}, &hatchedRoom, OBJ_HATCH},
        {"inside a hatch of its own", {13, 23}, nullptr, OBJ_HATCH},
        {"empty ground", {35, 25}, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CDrawObject* hit = window->HitTest(&c.click);
        EXPECT_EQ(hit ? hit->GetType() : 0, c.hit);
        window->CancelCommands();
        auto* command = Start<CLibraryCommand>(CLibraryCommand::ID_LIBRARY);
        Move(c.click.x, c.click.y);
        Click(c.click.x, c.click.y);
        CLibraryObject* item = command->GetObject();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetParent(0), c.parent);
        if (c.parent) {
            EXPECT_EQ(c.parent->GetChildId(c.parent->GetChildCount() - 1), item->GetId());
            // Esc takes the link away again.
            const int children = c.parent->GetChildCount();
            Key(kEsc);
            EXPECT_EQ(c.parent->GetChildCount(), children - 1);
        } else {
            Key(kEsc);
        }
        EXPECT_TRUE(window->GetCommand()->IsIdle());
        EXPECT_TRUE(Items().empty());
    }

    // Placed on the hatched slab, the item's outline becomes a hole of the hatch; undo
    // takes the item and the link away.
    Start<CLibraryCommand>(CLibraryCommand::ID_LIBRARY);
    Move(24, 3);
    Click(24, 3);
    Click(24, 3);
    ASSERT_EQ(Items().size(), 1u);
    // At once, without a regeneration.
    const HATCH_REGION& region = hatch.GetRegion();
    ASSERT_EQ(region.holes.size(), 1u);
    const std::vector<POINT2D> hole = {{23, 2.5}, {25, 2.5}, {25, 3.5}, {23, 3.5}};
    ASSERT_EQ(region.holes[0].points.size(), hole.size());
    for (size_t i = 0; i < hole.size(); ++i) {
        EXPECT_NEAR(region.holes[0].points[i].x, hole[i].x, 1e-9);
        EXPECT_NEAR(region.holes[0].points[i].y, hole[i].y, 1e-9);
    }
    window->Undo();
    EXPECT_TRUE(Items().empty());
    EXPECT_EQ(hatchedRoom.GetChildCount(), 1);   // the hatch alone
    EXPECT_TRUE(hatch.GetRegion().holes.empty());
}

TEST_F(LibraryCommandTest, FastModeCommitsAtTheFirstClickWithTheDefaultAngle)
{
    TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::FastDrawing, 1);
    Defaults().SetDouble(LibraryField::Angle, 45.0);
    Start<CLibraryCommand>(CLibraryCommand::ID_LIBRARY);
    Move(5, 5);
    const size_t undoBefore = size_t(window->GetUndoTop());
    Click(5, 5);
    EXPECT_TRUE(window->GetCommand()->IsIdle());
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_EQ(Items()[0]->GetAngle(), 45.0);
    EXPECT_EQ(size_t(window->GetUndoTop()), undoBefore + 1);
}

TEST_F(LibraryCommandTest, AMissingLibraryEndsTheCommandWithItsMessage)
{
    for (const char* name : {"NONE.ZLB", "../ITEM.ZLB", ""}) {
        SCOPED_TRACE(name);
        driver.Clear();
        window->CancelCommands();
        Defaults().SetText(LibraryField::LibraryFile, LibraryField::LibraryFileSize, name);
        auto* command = Start<CLibraryCommand>(CLibraryCommand::ID_LIBRARY);
        ASSERT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(driver.Boxes()[0].text, ResText(CLibraryCommand::IDS_BAD_LIBRARY));
        EXPECT_EQ(driver.Boxes()[0].flags & 0xF0u, unsigned(MB_ICONEXCLAMATION));
        (void)command;
        EXPECT_EQ(window->GetCommand()->GetName(), CCommand::kIdleName);
        Click(5, 5);
        EXPECT_TRUE(Items().empty());
    }
}

// Scales that carry the 2 x 1 item beyond the model limit: it fits nowhere and the start
// refuses it, or a click or a turn would put a corner beyond and is refused; nothing placed.
TEST_F(LibraryCommandTest, AnItemBeyondTheModelLimitIsRefusedAndNothingIsPlaced)
{
    const struct {
        const char* what;
        double scaleX, scaleY;
    } nowhere[] = {
        {"twice the limit wide", 2e9, 1},
        {"a NaN scale", 1, std::nan("")},
        {"an infinite scale", -INFINITY, 1},
    };
    for (const auto& c : nowhere) {
        SCOPED_TRACE(c.what);
        driver.Clear();
        window->CancelCommands();
        Defaults().SetDouble(LibraryField::ScaleX, c.scaleX);
        Defaults().SetDouble(LibraryField::ScaleY, c.scaleY);
        const int32_t undoBefore = window->GetUndoTop();
        Start<CLibraryCommand>(CLibraryCommand::ID_LIBRARY);
        ASSERT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(driver.Boxes()[0].text, ResText(CLibraryCommand::IDS_BEYOND_LIMIT));
        EXPECT_EQ(window->GetCommand()->GetName(), CCommand::kIdleName);
        Click(0, 0);
        EXPECT_TRUE(Items().empty());
        EXPECT_EQ(window->GetUndoTop(), undoBefore);
    }

    // Half the limit each side of the insertion point: it fits only at x = 0, and unturned.
    window->CancelCommands();
    Defaults().SetDouble(LibraryField::ScaleX, 1e9);
    Defaults().SetDouble(LibraryField::ScaleY, 1);
    const int32_t undoBefore = window->GetUndoTop();
    auto* command = Start<CLibraryCommand>(CLibraryCommand::ID_LIBRARY);
    Click(10, 10);
    EXPECT_EQ(status.Last(), ResText(CLibraryCommand::IDS_BEYOND_LIMIT));
    EXPECT_EQ(command->GetPointCount(), 1);
    Click(0, 10);
    EXPECT_EQ(command->GetPointCount(), 2);
    Key(kEnter);
    Move(0, 15);
    EXPECT_NEAR(command->GetObject()->GetAngle(), 90, 1e-9);
    Click(0, 15);
    EXPECT_EQ(status.Last(), ResText(CLibraryCommand::IDS_BEYOND_LIMIT));
    EXPECT_FALSE(command->IsDone());
    EXPECT_TRUE(Items().empty());
    EXPECT_EQ(window->GetUndoTop(), undoBefore);
    Move(5, 10);
    Click(5, 10);
    EXPECT_EQ(window->GetCommand()->GetName(), CCommand::kIdleName);
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_EQ(Items()[0]->X(0), 0.0);
    EXPECT_TRUE(Items()[0]->FitsModelLimit());
    EXPECT_EQ(window->GetUndoTop(), undoBefore + 1);
}

// The settings path runs the dialog, places whatever it answered, and leaves LIBRARY (not
// the dialog) for Enter to repeat.
TEST_F(LibraryCommandTest, SettingsRunsTheDialogThenPlacesAndEnterRepeatsThePlacing)
{
    auto* command = Start<CLibraryCommand>(CLibraryCommand::ID_LIBRARY_SETTINGS);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->GetName(), "LIBRARY SETTINGS");
    EXPECT_EQ(g_dialogRuns, 1);
    EXPECT_EQ(command->GetCommandId(), CLibraryCommand::ID_LIBRARY);
    EXPECT_EQ(window->GetLastRepeatableCommand(), CLibraryCommand::ID_LIBRARY);
    ASSERT_NE(command->GetObject(), nullptr);
    EXPECT_EQ(command->GetObject()->GetMesh()->fileName, "ITEM.ZLB");
    Move(4, 4);
    Click(4, 4);
    Click(4, 4);
    EXPECT_EQ(Items().size(), 1u);
    frame.commands.clear();
    Key(kEnter);
    EXPECT_EQ(frame.commands, std::vector<int32_t>{CLibraryCommand::ID_LIBRARY});
    EXPECT_EQ(g_dialogRuns, 1);
}

// What the command inverts onto the screen it takes off again: after the commit or Esc no
// line of the outline or of the rotation line is left drawn an odd number of times.
TEST_F(LibraryCommandTest, TheRubberBandLeavesNothingBehind)
{
    enum Step { ENTER, SPACE, MOVE_NORTH, MOVE_WEST, CLICK, ESC };
    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"placed", {CLICK, MOVE_NORTH, CLICK}},
        {"stepped before and after the click", {SPACE, CLICK, SPACE, SPACE, CLICK}},
        {"turned", {CLICK, ENTER, MOVE_NORTH, CLICK}},
        {"turned and frozen", {CLICK, ENTER, MOVE_NORTH, ENTER, MOVE_WEST, CLICK}},
        {"turned, frozen, turned on", {CLICK, ENTER, MOVE_NORTH, ENTER, ENTER, MOVE_WEST, CLICK}},
        {"Enter twice without moving", {CLICK, ENTER, ENTER, MOVE_NORTH, CLICK}},
        {"stepped while turned", {CLICK, ENTER, MOVE_NORTH, SPACE, MOVE_WEST, CLICK}},
        {"Esc while following", {MOVE_WEST, ESC}},
        {"Esc while turning", {CLICK, ENTER, MOVE_NORTH, ESC}},
        {"Esc after a frozen turn", {CLICK, ENTER, MOVE_NORTH, ENTER, ESC}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window->CancelCommands();
        device.Clear();
        auto* command = Start<CLibraryCommand>(CLibraryCommand::ID_LIBRARY);
        Move(10, 10);
        for (const Step s : c.steps) {
            switch (s) {
            case ENTER: Key(kEnter); break;
            case SPACE: Key(kSpace); break;
            case MOVE_NORTH: Move(10, 16); break;
            case MOVE_WEST: Move(4, 10); break;
            case CLICK: Click(command->GetCursorPoint().x, command->GetCursorPoint().y); break;
            case ESC: Key(kEsc); break;
            }
        }
        ASSERT_TRUE(window->GetCommand()->IsIdle());
        // Only the band draws solid lines (the placed item draws its face).
        std::map<std::array<long, 4>, int> drawn;
        for (const RECORDED_CALL& call : device.CallsOf("DrawSolidLine")) {
            std::array<long, 4> key{};
            for (size_t i = 0; i < 4; ++i)
                key[i] = std::lround(call.args[i] * 1e6);
            ++drawn[key];
        }
        EXPECT_FALSE(drawn.empty());
        for (const auto& [segment, times] : drawn)
            EXPECT_EQ(times % 2, 0) << segment[0] << " " << segment[1] << " " << segment[2] << " "
                                    << segment[3];
    }
}
