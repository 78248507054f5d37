// The door/window command as scripted input: a click on a wall puts a door in, the mouse
// slides it, the space bar and the bar buttons move and flip it, the second click commits it
// as one undo step, Esc takes it out and leaves the wall as a full regeneration would and the
// door/window counter as it was.

#include "WallCommandTestSupport.h"

#include "DoorWindowTestSupport.h"
#include "architecture/DioCommand.h"
#include "architecture/DioDialogs.h"
#include "support/SavedPlanBytes.h"
#include "utilities/FileRoutines.h"

namespace {

int g_sheetRuns = 0;
bool g_sheetAnswer = true; // false: the sheet was left with Cancel or Esc
bool CountingSheet(CDrawWnd*)
{
    ++g_sheetRuns;
    return g_sheetAnswer;
}

std::vector<std::array<double, 5>> OutlineOf(const CWall& wall)
{
    std::vector<std::array<double, 5>> out;
    for (const OUTLINE_SEGMENT& s : wall.GetOutline())
        out.push_back({std::round(s.segment.start.x * 1e6), std::round(s.segment.start.y * 1e6),
                       std::round(s.segment.end.x * 1e6), std::round(s.segment.end.y * 1e6),
                       double(s.edge)});
    std::sort(out.begin(), out.end());
    return out;
}

// Where an opening's faces and lines differ from those of its type read afresh from the file
// and built at the opening's size ("" when they are the same to the last bit): sliding it,
// turning it across its wall and flipping it move it, never its own geometry.
std::string DiffersFromFreshBuild(const CDoorWindow& door)
{
    const CDoorWindowType* held = door.GetDoorType();
    if (!held)
        return "no type";
    auto fresh = ShippedType("KAPI/TEKKANAT.DIO");
    fresh->Build(door.GetWidth(), door.GetHeight(), door.GetThickness());
    auto same2 = [](const POINT2D& a, const POINT2D& b) { return a.x == b.x && a.y == b.y; };
    auto same3 = [](const POINT3D& a, const POINT3D& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    const auto& lines = held->GetPlanLines();
    const auto& freshLines = fresh->GetPlanLines();
    if (lines.size() != freshLines.size() || freshLines.empty())
        return "plan line count";
    for (size_t i = 0; i < lines.size(); ++i)
        if (!same2(lines[i].segment.start, freshLines[i].segment.start) ||
            !same2(lines[i].segment.end, freshLines[i].segment.end) || lines[i].tag != freshLines[i].tag)
            return "plan line " + std::to_string(i);
    const auto& lines3D = held->GetLines3D();
    const auto& freshLines3D = fresh->GetLines3D();
    if (lines3D.size() != freshLines3D.size())
        return "3D line count";
    for (size_t i = 0; i < lines3D.size(); ++i)
        if (!same3(lines3D[i].segment.start, freshLines3D[i].segment.start) ||
            !same3(lines3D[i].segment.end, freshLines3D[i].segment.end) || lines3D[i].colour != freshLines3D[i].colour)
            return "3D line " + std::to_string(i);
    const auto& faces = held->GetFaces();
    const auto& freshFaces = fresh->GetFaces();
    if (faces.size() != freshFaces.size() || freshFaces.empty())
        return "face count";
    for (size_t f = 0; f < faces.size(); ++f) {
        const CVertexGroup& a = *faces[f];
        const CVertexGroup& b = *freshFaces[f];
        if (a.points.size() != b.points.size() || a.visible != b.visible)
            return "face " + std::to_string(f);
        for (size_t i = 0; i < a.points.size(); ++i)
            if (!same3(a.points[i], b.points[i]))
                return "face " + std::to_string(f) + " point " + std::to_string(i);
    }
    return "";
}

} // namespace

class DioCommandTest : public WallCommandTest {
protected:
    DioCommandTest()
    {
        const CRawRecord record = TheSettings().Record(DIO_DEFAULTS);
        m_savedDio.assign(record.Data(), record.Data() + record.Size());
        m_previousFolder = GetProgramFolder();
        SetProgramFolder(SourceDir() + "/data");
        TheSettings().Record(DIO_DEFAULTS).SetText(DioField::TypePath, DioField::TypePathSize,
                                                   "KAPI\\TEKKANAT.DIO");
        TheSettings().Record(DIO_DEFAULTS).SetDouble(DioField::Width, 1.0);
        g_sheetRuns = 0;
        g_sheetAnswer = true;
        m_previousSheet = SetDioSettingsSheetRunner(&CountingSheet);
    }
    ~DioCommandTest() override
    {
        window->CancelCommands();
        SetDioSettingsSheetRunner(m_previousSheet);
        SetProgramFolder(m_previousFolder);
        CRawRecord record = TheSettings().Record(DIO_DEFAULTS);
        std::copy(m_savedDio.begin(), m_savedDio.end(), record.Data());
    }
    std::vector<CDoorWindow*> Doors() const
    {
        std::vector<CDoorWindow*> out;
        for (CDrawObject* o : window->GetObjects())
            if (auto* d = dynamic_cast<CDoorWindow*>(o))
                out.push_back(d);
        return out;
    }

private:
    DioSettingsSheetRunner m_previousSheet = nullptr;
    std::vector<uint8_t> m_savedDio;
    std::string m_previousFolder;
};

TEST_F(DioCommandTest, ClickSlideAndClickPutsOneDoorInAndOneUndoTakesItOut)
{
    CWall& wall = AddWall({{2, 5}, {12, 5}, 0.2, 0.1});
    window->Regenerate();
    const auto plain = OutlineOf(wall);
    auto* command = Start<CDioCommand>(CDioCommand::ID_DIO);
    EXPECT_EQ(status.Last(), ResText(CDioCommand::IDS_PICK_WALL));
    EXPECT_EQ(g_sheetRuns, 0);

    Click(5.0, 5.05);
    ASSERT_TRUE(command->IsPlaced());
    EXPECT_EQ(status.Last(), ResText(CDioCommand::IDS_FINISH));
    CDoorWindow* door = command->GetDoor();
    EXPECT_TRUE(door->IsPlacing());
    ASSERT_NE(door->GetDoorType(), nullptr);
    EXPECT_EQ(door->GetHostWall(), &wall);
    EXPECT_NEAR((door->X(0) + door->X(1)) / 2.0, 5.0, 1e-4);

    // Slides along the wall, kept inside it.
    struct Slide {
        double cursor;
        double middle;
    } slides[] = {{8.0, 8.0}, {2.1, 2.5}, {30.0, 11.5}};
    for (const Slide& s : slides) {
        Move(s.cursor, 6.0);
        EXPECT_NEAR((door->X(0) + door->X(1)) / 2.0, s.middle, 1e-4) << s.cursor;
        EXPECT_NEAR(door->Y(0), 5.0, 1e-9);
        EXPECT_EQ(DiffersFromFreshBuild(*door), "") << s.cursor;
    }
    Move(7.0, 4.0);
    Click(7.0, 4.0);
    EXPECT_TRUE(window->GetCommand()->IsIdle());
    ASSERT_EQ(Doors().size(), 1u);
    EXPECT_FALSE(Doors()[0]->IsPlacing());
    EXPECT_EQ(Edges(wall.GetOutline(), -1).size(), 2u);

    window->Undo();
    EXPECT_TRUE(Doors().empty());
    EXPECT_EQ(wall.GetChildCount(), 0);
    EXPECT_EQ(OutlineOf(wall), plain);
}

// An opening drawn short while it slides (no size texts, a short leader) is drawn in full
// once it is put in: the plan it leaves saves as a whole regeneration (or the file read back)
// gives it, so erasing it and taking the erase back gives the same bytes. Walls at several
// angles, openings at their ends and in the middle.
TEST_F(DioCommandTest, APutInOpeningSavesAsAWholeRegenerationGivesIt)
{
    struct Case {
        POINT2D from, to;
        double share; // where along the wall the second click slides it
    } cases[] = {{{2, 5}, {12, 5}, 0.5}, {{2, 8}, {2, 16}, 0.1}, {{20, 2}, {26, 9}, 0.9},
                 {{14, 20}, {6, 14}, 0.3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.share);
        AddWall({c.from, c.to, 0.2, 0.1});
        window->Regenerate();
        const POINT2D at{c.from.x + c.share * (c.to.x - c.from.x), c.from.y + c.share * (c.to.y - c.from.y)};
        const POINT2D middle{(c.from.x + c.to.x) / 2, (c.from.y + c.to.y) / 2};
        Start<CDioCommand>(CDioCommand::ID_DIO);
        Click(middle.x, middle.y);
        Move(at.x, at.y);
        Click(at.x, at.y);
        ASSERT_TRUE(window->GetCommand()->IsIdle());
        const SAVED_PLAN placed = SavePlanBytes(*window);
        window->Regenerate();
        EXPECT_EQ(CompareSavedPlans(placed, SavePlanBytes(*window)), "");
    }
}

// Placements on a wall from (2, 5): an opening that fits is put in where the second click
// slides it (kept between the ends); one longer than the wall is refused at the first click
// with a message, and the command waits for another wall.
TEST_F(DioCommandTest, OpeningsArePutInOnlyBetweenTheWallsEnds)
{
    struct Case {
        const char* name;
        double wallLength;
        double width;
        double click;    // along the wall, first and second click
        bool placed;
        double from;     // where the placed opening starts along the wall
    } cases[] = {
        {"inside", 10.0, 1.0, 5.0, true, 4.5},
        {"touching the start", 10.0, 1.0, 0.5, true, 0.0},
        {"touching the end", 10.0, 1.0, 9.5, true, 9.0},
        // The click past the end slides the opening back to the end.
        {"past the end", 10.0, 1.0, 9.9, true, 9.0},
        {"as wide as the wall", 1.5, 1.5, 0.75, true, 0.0},
        // It used to be put in, overhanging both ends.
        {"wider than the wall", 1.0, 1.5, 0.5, false, 0.0},
        {"wall too short for any opening", 0.05, 0.6, 0.02, false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPlan();
        window->CancelCommands();
        CWall& wall = AddWall({{2, 5}, {2 + c.wallLength, 5}, 0.2, 0.1});
        window->Regenerate();
        TheSettings().Record(DIO_DEFAULTS).SetDouble(DioField::Width, c.width);
        const size_t boxes = driver.Boxes().size();
        const int32_t records = window->GetUndoCurrent();
        auto* command = Start<CDioCommand>(CDioCommand::ID_DIO);
        Click(2 + c.click, 5.0);
        EXPECT_EQ(command->IsPlaced(), c.placed);
        if (!c.placed) {
            ASSERT_EQ(driver.Boxes().size(), boxes + 1);
            EXPECT_EQ(driver.Boxes().back().text, ResText(CDoorWindow::IDS_OUTSIDE_WALL));
            EXPECT_FALSE(command->IsDone());
            EXPECT_EQ(status.Last(), ResText(CDioCommand::IDS_PICK_WALL));
            EXPECT_TRUE(Doors().empty());
            EXPECT_EQ(wall.GetChildCount(), 0);
            EXPECT_EQ(window->GetUndoCurrent(), records);
            continue;
        }
        Click(2 + c.click, 5.0);
        // The command is gone once it ends.
        EXPECT_TRUE(window->GetCommand()->IsIdle());
        EXPECT_EQ(driver.Boxes().size(), boxes);
        ASSERT_EQ(Doors().size(), 1u);
        const CDoorWindow& door = *Doors()[0];
        EXPECT_TRUE(door.FitsItsWall());
        EXPECT_NEAR(std::min(door.X(0), door.X(1)), 2 + c.from, 1e-4);
        EXPECT_EQ(window->GetUndoCurrent(), records + 1);
    }
}

TEST_F(DioCommandTest, ClicksOffWallsAskForAWallAndEscLeavesTheWallAndTheCounterAsTheyWere)
{
    CWall& wall = AddWall({{2, 5}, {12, 5}, 0.2, 0.1});
    window->Regenerate();
    const auto plain = OutlineOf(wall);
    window->SetNamingCounter(COUNTER_WINDOW, 4);
    auto* command = Start<CDioCommand>(CDioCommand::ID_DIO);
    Click(5.0, 9.0);
    EXPECT_FALSE(command->IsPlaced());
    EXPECT_EQ(status.Last(), ResText(CDioCommand::IDS_NEED_WALL));
    Click(6.0, 5.0);
    ASSERT_TRUE(command->IsPlaced());
    EXPECT_NE(OutlineOf(wall), plain);
    Key(27);
    EXPECT_TRUE(Doors().empty());
    EXPECT_EQ(wall.GetChildCount(), 0);
    EXPECT_EQ(OutlineOf(wall), plain);
    // A full regeneration agrees with what Esc left.
    window->Regenerate();
    EXPECT_EQ(OutlineOf(wall), plain);
    // The door taken out gave its number back: the next door put in takes it.
    EXPECT_EQ(window->GetNamingCounter(COUNTER_WINDOW), 4);
    Start<CDioCommand>(CDioCommand::ID_DIO);
    Click(6.0, 5.0);
    Click(6.0, 5.0);
    ASSERT_EQ(Doors().size(), 1u);
    EXPECT_EQ(Doors()[0]->GetName(), "P4");
    EXPECT_EQ(window->GetNamingCounter(COUNTER_WINDOW), 5);
}

TEST_F(DioCommandTest, SpaceCyclesTheDoorAcrossTheWallAndTheBarButtonsFlipIt)
{
    CWall& wall = AddWall({{2, 5}, {12, 5}, 0.3, 0.15});
    window->Regenerate();
    TheSettings().Record(DIO_DEFAULTS).SetByte(DioField::ThicknessFromWall, 0);
    TheSettings().Record(DIO_DEFAULTS).SetDouble(DioField::Thickness, 0.1);
    TheSettings().Record(DIO_DEFAULTS).SetDouble(DioField::Delta, 0.07);
    auto* command = Start<CDioCommand>(CDioCommand::ID_DIO);
    EXPECT_EQ(TheSettings().Record(DIO_DEFAULTS).GetDouble(DioField::Delta), 0.0);
    Click(6.0, 5.0);
    CDoorWindow* door = command->GetDoor();
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->GetDelta(), 0.0);
    const double deltas[] = {0.1, -0.1, 0.0};   // (tw - td) / 2, (td - tw) / 2, centred
    for (const double delta : deltas) {
        Key(32);
        EXPECT_NEAR(door->GetDelta(), delta, 1e-12);
        EXPECT_EQ(DiffersFromFreshBuild(*door), "") << delta;
    }
    struct Button {
        int32_t id;
        bool (CDoorWindow::*get)() const;
    } buttons[] = {{CDioCommand::ID_ANNOTATION_SIDE, &CDoorWindow::GetAnnotationSide},
                   {CDioCommand::ID_MIRROR_ACROSS, &CDoorWindow::GetMirrorAcross},
                   {CDioCommand::ID_MIRROR_ALONG, &CDoorWindow::GetMirrorAlong}};
    for (const Button& b : buttons) {
        const bool before = (door->*b.get)();
        command->OnBarCommand(b.id, 0);
        EXPECT_NE((door->*b.get)(), before) << b.id;
        EXPECT_EQ(DiffersFromFreshBuild(*door), "") << b.id;
    }
    (void)wall;
}

TEST_F(DioCommandTest, SettingsRunsTheSheetFirstAndRepeatsAsDio)
{
    struct Case {
        int32_t id;
        const char* typePath;
        int sheetRuns;
    } cases[] = {
        {CDioCommand::ID_SETTINGS, "KAPI\\TEKKANAT.DIO", 1},
        {CDioCommand::ID_DIO, "", 1},
        {CDioCommand::ID_DIO, "KAPI\\TEKKANAT.DIO", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        g_sheetRuns = 0;
        TheSettings().Record(DIO_DEFAULTS).SetText(DioField::TypePath, DioField::TypePathSize,
                                                   c.typePath);
        auto* command = Start<CDioCommand>(c.id);
        EXPECT_EQ(g_sheetRuns, c.sheetRuns);
        EXPECT_EQ(command->GetCommandId(), c.id == CDioCommand::ID_SETTINGS && c.sheetRuns
                                               ? CDioCommand::ID_DIO
                                               : c.id);
        if (c.sheetRuns) {
            EXPECT_EQ(window->GetLastRepeatableCommand(), CDioCommand::ID_DIO);
        }
        Key(27);
    }
}

TEST_F(DioCommandTest, ASheetLeftWithCancelPlacesOnlyWhenATypeIsHeld)
{
    struct Case {
        int32_t id;
        const char* typePath;
        bool placing;
    } cases[] = {
        // The held type stays the default and the command goes on to place it.
        {CDioCommand::ID_SETTINGS, "KAPI\\TEKKANAT.DIO", true},
        // No type to place: the command ends rather than put in a door without one.
        {CDioCommand::ID_SETTINGS, "", false},
        {CDioCommand::ID_DIO, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " '" + c.typePath + "'");
        g_sheetAnswer = false;
        TheSettings().Record(DIO_DEFAULTS).SetText(DioField::TypePath, DioField::TypePathSize,
                                                   c.typePath);
        Start<CDioCommand>(c.id);
        EXPECT_EQ(dynamic_cast<CDioCommand*>(window->GetCommand()) != nullptr, c.placing);
        if (c.placing)
            Key(27);
        EXPECT_EQ(dynamic_cast<CDioCommand*>(window->GetCommand()), nullptr);
    }
}
