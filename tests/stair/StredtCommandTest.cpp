// The STREDT commands on placed stairs, driven through the command's input with exact world
// points: each edit as one undo step with its captions, undone and redone; node drags on a
// turned, mirrored stair with Esc putting the node back; node and railing picks just inside
// and outside their tolerances; the baluster count's text; the editor sheet's OK and Cancel;
// and saving a template.

#include "stair/StredtCommand.h"

#include "editing/ObjectSettingsEdit.h"
#include "model/CommandFactory.h"
#include "model/CommandTestSupport.h"
#include "model/TypeCodes.h"
#include "model/UndoRecord.h"
#include "platform/ScriptedModalDriver.h"
#include "platform/StringTable.h"
#include "stair/Profile2D.h"
#include "stair/Stair.h"
#include "stair/StairDefinition.h"
#include "stair/StairDialogs.h"
#include "stair/StairPick.h"
#include "stair/StairPrimaryNode.h"
#include "stair/StairRailing.h"
#include "stair/StairRailing3D.h"
#include "stair/StairRailingLine.h"
#include "stair/StairSecondaryNode.h"
#include "stair/StairSwitches.h"
#include "stair/StairTemplates.h"
#include "stair/StairTestSupport.h"
#include "stair/StairVariable.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

// The caption's half that undo (0) or redo (1) shows.
std::string Half(int caption, int half)
{
    const std::string& text = ResText(caption);
    const size_t cut = text.find('\n');
    return half == 0 ? text.substr(0, cut) : text.substr(cut + 1);
}

class StredtCommandTest : public CommandTest {
public:
    StredtCommandTest()
    {
        m_switches = SetStairSwitches(&switches);
        m_sheet = SetStairEditSheetRunner(&Sheet);
        m_saveFile = SetStairSaveFileDialog(&SaveFile);
    }
    ~StredtCommandTest() override
    {
        SetStairSaveFileDialog(m_saveFile);
        SetStairEditSheetRunner(m_sheet);
        SetStairSwitches(m_switches);
    }

    // The straight template at (10, 10), turned and mirrored when asked.
    CStair* Place(double angle = 0.0, bool mirrored = false)
    {
        std::unique_ptr<CStairDefinition> definition = LoadStairTemplate(SourceDir() + "/data/STAIR/DUZ.TWR");
        definition->SetRegenerating(false);
        if (mirrored)
            definition->ToggleMirror();
        definition->SetPlacement(angle, 0.0, 0.0);
        auto stair = std::make_unique<CStair>(window.get(), std::move(definition));
        stair->AssignNewId();
        stair->SetVertexXY(0, 10.0, 10.0);
        CStair* placed = stair.get();
        window->GetObjects().Add(stair.release());
        placed->Regenerate();
        placed->UpdateExtents();
        return placed;
    }
    void Drop(CStair* stair)
    {
        window->GetObjects().Remove(stair);
        delete stair;
    }
    CStair* StairById(int32_t id) const { return static_cast<CStair*>(window->FindObjectById(id)); }
    CStredtCommand* Start(int32_t id)
    {
        std::unique_ptr<CCommand> command(CreateCommand(id, window.get()));
        EXPECT_NE(command, nullptr);
        auto* started = static_cast<CStredtCommand*>(command.get());
        window->StartCommand(std::move(command));
        return started;
    }
    // A move and a click at the exact world point.
    void MoveTo(double x, double y) { window->GetCommand()->OnMouseMove(x, y); }
    void Give(double x, double y)
    {
        MoveTo(x, y);
        POINT2D point{x, y};
        window->GetCommand()->OnPointGiven(&point);
    }
    static POINT2D World(const CStair& stair, POINT2D local)
    {
        stair.LocalToWorld(local.x, local.y);
        return local;
    }
    // Where the primary node lies in the drawing.
    static POINT2D PrimaryAt(const CStair& stair, int i)
    {
        CStairPrimaryNode& node = *stair.GetDefinition()->PrimaryNodes()[i];
        return World(stair, {node.GetX(true), node.GetY()});
    }
    static POINT2D SecondaryAt(const CStair& stair, int i)
    {
        CStairSecondaryNode& node = *stair.GetDefinition()->SecondaryNodes()[i];
        return World(stair, {node.GetX(), node.GetY()});
    }
    // The first railing's first line and a world point at the given distance from it, beside
    // the middle of the stair.
    static CStairRailingLine& FirstLine(const CStair& stair)
    {
        return *stair.GetDefinition()->Railings().front()->Lines().front();
    }
    static POINT2D BesideFirstLine(const CStair& stair, double distance)
    {
        const CStairRailingLine& line = FirstLine(stair);
        // The line runs along the stair's local y; walk outwards in x until the distance is met.
        double x = -1.0;
        for (double step = 0.5; step > 1e-9; step /= 2)
            while (line.DistanceTo({x + step, 2.1}) > distance && x + step < 0.5)
                x += step;
        return World(stair, {x, 2.1});
    }

    static bool Sheet(CDrawWnd*, CStairDefinition* definition)
    {
        definition->FindVariableByName("W")->SetValue(2.0);
        return s_sheetAnswer;
    }
    StairEditSheetRunner RealSheet() const { return m_sheet; }
    static bool SaveFile(std::string& path)
    {
        path = s_savePath;
        return !path.empty();
    }

    STAIR_SWITCHES switches;
    CScriptedModalDriver driver;
    CModalDriverScope scope{driver};
    static inline bool s_sheetAnswer = true;
    static inline std::string s_savePath;

private:
    STAIR_SWITCHES* m_switches = nullptr;
    StairEditSheetRunner m_sheet = nullptr;
    StairSaveFileDialog m_saveFile = nullptr;
};

TEST_F(StredtCommandTest, EachNameStartsItsModeWithItsPromptAndCursor)
{
    const struct {
        int32_t id;
        const char* name;
        CStredtCommand::Mode mode;
        int prompt;
        int32_t cursor;
    } cases[] = {
        {13850, "STREDT PARAM", CStredtCommand::MODE_PARAM, 24620, 24450},
        {13860, "STREDT RAILING", CStredtCommand::MODE_RAILING, 24690, 24520},
        {13880, "STREDT DEFORM", CStredtCommand::MODE_DEFORM, 24700, 24490},
        {13900, "STREDT CANCELDEFORM", CStredtCommand::MODE_CANCEL_DEFORM, 24710, 24450},
        {13910, "STREDT DEFORM2", CStredtCommand::MODE_DEFORM2, 24700, 24490},
        {13920, "STREDT CANCELDEFORM2", CStredtCommand::MODE_CANCEL_DEFORM2, 24710, 24450},
        {13890, "STREDT SAVE", CStredtCommand::MODE_SAVE, 24750, 24450},
        {13870, "STREDT BALC", CStredtCommand::MODE_BALC, 24690, 24520},
    };
    for (const auto& c : cases) {
        const COMMAND_REGISTRATION* registration = FindCommand(c.id);
        ASSERT_NE(registration, nullptr) << c.name;
        EXPECT_STREQ(registration->name, c.name);
        EXPECT_STREQ(registration->className, "CStredtCommand");
        CStredtCommand* command = Start(c.id);
        ASSERT_EQ(window->GetCommand(), command) << c.name;
        EXPECT_EQ(command->GetMode(), c.mode) << c.name;
        EXPECT_EQ(status.Last(), ResText(c.prompt)) << c.name;
        EXPECT_EQ(command->GetCursorId(), c.cursor) << c.name;
        EXPECT_EQ(command->GetContextToolbarId(), 15101) << c.name;
        // Only the drags show the nodes, and only until Esc.
        EXPECT_EQ(switches.primaryNodeDrag, c.mode == CStredtCommand::MODE_DEFORM) << c.name;
        EXPECT_EQ(switches.secondaryNodeDrag, c.mode == CStredtCommand::MODE_DEFORM2) << c.name;
        Key(27);
        EXPECT_NE(window->GetCommand(), command) << c.name;
        EXPECT_EQ(switches.primaryNodeDrag + switches.secondaryNodeDrag, 0) << c.name;
    }
}

TEST_F(StredtCommandTest, EveryEditIsOneUndoStepWithItsCaptionsAndUndoesAndRedoes)
{
    using Probe = std::function<double(CStair&)>;
    const Probe visible = [](CStair& s) { return double(FirstLine(s).IsVisible()); };
    const Probe balusters = [](CStair& s) { return double(FirstLine(s).GetBalusterCount()); };
    const Probe primaryDrag = [](CStair& s) { return s.GetDefinition()->PrimaryNodes()[2]->GetDragX(); };
    const Probe secondaryShift = [](CStair& s) { return s.GetDefinition()->SecondaryNodes()[0]->GetDX(); };
    const Probe width = [](CStair& s) { return s.GetDefinition()->FindVariableByName("W")->Value(); };
    const struct {
        const char* name;
        int32_t id;
        int caption;
        Probe probe;
        // Before the command runs (the stair as placed), so that the edit has something to take back.
        std::function<void(CStair&)> prepare;
        std::function<void(StredtCommandTest&, CStair&)> act;
    } cases[] = {
        {"RAILING", 13860, 4020, visible, nullptr,
         [](StredtCommandTest& t, CStair& s) {
             const POINT2D p = BesideFirstLine(s, 0.1);
             t.Give(p.x, p.y);
         }},
        {"BALC", 13870, 4040, balusters, nullptr,
         [](StredtCommandTest& t, CStair& s) {
             t.driver.AnswerInput(true, "12");
             const POINT2D p = BesideFirstLine(s, 0.1);
             t.Give(p.x, p.y);
         }},
        {"DEFORM", 13880, 3940, primaryDrag, nullptr,
         [](StredtCommandTest& t, CStair& s) {
             const POINT2D p = PrimaryAt(s, 2);
             t.Give(p.x, p.y);
             t.MoveTo(p.x + 0.3, p.y);
             t.Give(p.x + 0.4, p.y);
         }},
        {"CANCELDEFORM", 13900, 3960, primaryDrag,
         [](CStair& s) { s.GetDefinition()->PrimaryNodes()[2]->SetDragOffset(0.25, 0.0); },
         [](StredtCommandTest& t, CStair&) { t.Give(10.5, 11.0); }},
        {"DEFORM2", 13910, 3980, secondaryShift, nullptr,
         [](StredtCommandTest& t, CStair& s) {
             const POINT2D p = SecondaryAt(s, 0);
             t.Give(p.x, p.y);
             t.Give(p.x + 0.2, p.y);
         }},
        {"CANCELDEFORM2", 13920, 4000, secondaryShift,
         [](CStair& s) { s.GetDefinition()->SecondaryNodes()[0]->SetShift(0.15, 0.0); },
         [](StredtCommandTest& t, CStair&) { t.Give(10.5, 11.0); }},
        {"PARAM", 13850, 3920, width, nullptr, [](StredtCommandTest& t, CStair&) { t.Give(10.5, 11.0); }},
    };
    for (const auto& c : cases) {
        CStair* stair = Place();
        const int32_t id = stair->GetId();
        if (c.prepare) {
            c.prepare(*stair);
            stair->Regenerate();
        }
        const double before = c.probe(*stair);
        Start(c.id);
        c.act(*this, *stair);
        const double after = c.probe(*StairById(id));
        EXPECT_NE(after, before) << c.name;
        ASSERT_EQ(window->GetUndoTop(), 3) << c.name;
        // The command stays for the next stair.
        EXPECT_NE(window->GetCommand(), nullptr);
        EXPECT_FALSE(window->GetCommand()->IsIdle()) << c.name;
        Key(27);
        window->Undo();
        EXPECT_EQ(status.Last(), Half(c.caption, 0)) << c.name;
        EXPECT_EQ(c.probe(*StairById(id)), before) << c.name;
        window->Redo();
        EXPECT_EQ(status.Last(), Half(c.caption, 1)) << c.name;
        EXPECT_EQ(c.probe(*StairById(id)), after) << c.name;
        // The next case starts on an empty drawing with an empty history.
        Drop(StairById(id));
        window->ClearUndo();
    }
    // Cancelling the deformation of a stair that has none is still a step of its own.
    Place();
    Start(13900);
    Give(10.5, 11.0);
    EXPECT_EQ(window->GetUndoTop(), 3);
    Key(27);
}

TEST_F(StredtCommandTest, ANodeDragOnATurnedMirroredStairFollowsTheCursorAndEscPutsItBack)
{
    for (const bool secondary : {false, true}) {
        SCOPED_TRACE(secondary ? "DEFORM2" : "DEFORM");
        CStair* stair = Place(90.0, true);
        const auto at = [&] { return secondary ? SecondaryAt(*stair, 0) : PrimaryAt(*stair, 1); };
        const POINT2D start = at();
        CStredtCommand* command = Start(secondary ? 13910 : 13880);
        Give(start.x, start.y);
        ASSERT_EQ(command->GetState(), 1);
        EXPECT_TRUE(stair->HasFlags(OBJF_HIDDEN));
        MoveTo(start.x - 0.3, start.y + 0.2);
        EXPECT_NEAR(at().x, start.x - 0.3, 1e-9);
        EXPECT_NEAR(at().y, start.y + 0.2, 1e-9);
        // Drag offsets live in the local frame, unmirrored: the turned stair's local x runs
        // along the drawing's y, so the cursor's y move shows as dx.
        if (!secondary) {
            EXPECT_NEAR(stair->GetDefinition()->PrimaryNodes()[1]->GetDragX(), 0.2, 1e-9);
            EXPECT_NEAR(stair->GetDefinition()->PrimaryNodes()[1]->GetDragY(), 0.3, 1e-9);
        }
        Key(27);
        EXPECT_NE(window->GetCommand(), command);
        EXPECT_NEAR(at().x, start.x, 1e-9);
        EXPECT_NEAR(at().y, start.y, 1e-9);
        EXPECT_FALSE(stair->HasFlags(OBJF_HIDDEN));
        EXPECT_EQ(window->GetUndoTop(), 0);
        EXPECT_EQ(switches.primaryNodeDrag + switches.secondaryNodeDrag, 0);
        // A committed drag keeps the node where the click was, also once the plan is rebuilt.
        Start(secondary ? 13910 : 13880);
        Give(start.x, start.y);
        Give(start.x + 0.5, start.y - 0.1);
        stair->Regenerate();
        EXPECT_NEAR(at().x, start.x + 0.5, 1e-9);
        EXPECT_NEAR(at().y, start.y - 0.1, 1e-9);
        EXPECT_EQ(status.Last(), ResText(CStredtCommand::IDS_PICK_NODE));
        Key(27);
        Drop(stair);
        window->ClearUndo();
    }
}

TEST_F(StredtCommandTest, NodeAndRailingPicksStopAtTheirTolerances)
{
    window->SetPickTolerance(0.1);
    CStair* stair = Place(30.0);
    const POINT2D node = PrimaryAt(*stair, 0);
    // The nearest other node lies a stair's width away.
    const struct {
        const char* name;
        int32_t id;
        POINT2D at;
        bool taken;
    } cases[] = {
        {"node inside", 13880, {node.x - 0.09, node.y}, true},
        {"node outside", 13880, {node.x - 0.11, node.y}, false},
        {"railing inside", 13860, BesideFirstLine(*stair, 0.39), true},
        {"railing outside", 13860, BesideFirstLine(*stair, 0.41), false},
    };
    for (const auto& c : cases) {
        CStredtCommand* command = Start(c.id);
        Give(c.at.x, c.at.y);
        const bool taken = c.id == 13880 ? command->GetState() == 1 : window->GetUndoTop() == 3;
        EXPECT_EQ(taken, c.taken) << c.name;
        Key(27);
        window->ClearUndo();
    }
    // The railing pick takes the nearest stair however far the click lies from the others.
    CStair* far = Place();
    far->SetVertexXY(0, 30.0, 25.0);
    far->Regenerate();
    far->UpdateExtents();
    const bool shown = FirstLine(*stair).IsVisible();
    Start(13860);
    const POINT2D p = BesideFirstLine(*stair, 0.2);
    Give(p.x, p.y);
    EXPECT_NE(FirstLine(*stair).IsVisible(), shown);
    EXPECT_TRUE(FirstLine(*far).IsVisible());
    Key(27);
}

TEST_F(StredtCommandTest, TheBalusterCountReadsItsNumberAndTakesNegativesAndTextAsZero)
{
    const struct {
        const char* text;
        int32_t count;
    } cases[] = {{"12", 12}, {"abc", 0}, {"-3", 0}, {"7x", 7}, {"99999", 99999}};
    for (const auto& c : cases)
        EXPECT_EQ(CStredtCommand::ParseBalusterCount(c.text), c.count) << c.text;

    CStair* stair = Place();
    FirstLine(*stair).SetBalusterCount(4);
    const POINT2D p = BesideFirstLine(*stair, 0.1);
    Start(13870);
    driver.AnswerInput(false, "30");
    Give(p.x, p.y);
    EXPECT_EQ(FirstLine(*stair).GetBalusterCount(), 4);
    EXPECT_EQ(window->GetUndoTop(), 0);
    driver.AnswerInput(true, "abc");
    Give(p.x, p.y);
    EXPECT_EQ(FirstLine(*stair).GetBalusterCount(), 0);
    // The dialog showed the count the line had, and takes at most five characters.
    std::vector<std::string> initial;
    for (const auto& shown : driver.ShownItems())
        if (shown.kind == CScriptedModalDriver::Kind::Input)
            initial.push_back(shown.initial);
    EXPECT_EQ(initial, (std::vector<std::string>{"4", "4"}));
    Key(27);
}

// A count whose balusters would not all fit in the stair's 3D is refused with the range
// message naming the largest count that fits, the line and the undo list untouched. That
// largest count is taken, and every one of its balusters stands in the 3D (one pick segment
// each) without the face list reaching its cap.
TEST_F(StredtCommandTest, ABalusterCountBeyondTheStairsFaceCapIsRefusedNotCut)
{
    CStair* stair = Place();
    CStairDefinition& d = *stair->GetDefinition();
    const std::string folder = SourceDir() + "/data/STAIR/";
    d.SetProfilePoints(PROFILE2D::ReadHandrail(folder + "BORU.HNR").points,
                       PROFILE2D::ReadBaluster(folder + "CUBUK.BAL").points);
    ASSERT_TRUE(d.GetBalusterPoints() && d.GetBalusterPoints()->size() > 2);
    d.SetRailingSurfaceCount(kMaxRailingSurfaces);
    FirstLine(*stair).SetBalusterCount(4);
    const POINT2D p = BesideFirstLine(*stair, 0.1);
    const auto standing = [&] {
        d.Regenerate3D(true);
        EXPECT_LT(d.Faces().size(), CStairDefinition::kMaxFaces);
        return std::count_if(d.PickSegments().begin(), d.PickSegments().end(),
                             [&](const STAIR_PICK_SEGMENT& s) { return s.line == &FirstLine(*stair); });
    };
    Start(13870);
    int largest = 0;
    for (const char* text : {"99999", "next"}) {
        const std::string count = text == std::string("next") ? std::to_string(largest + 1) : text;
        driver.AnswerInput(true, count);
        Give(p.x, p.y);
        EXPECT_EQ(FirstLine(*stair).GetBalusterCount(), 4) << count;
        EXPECT_EQ(window->GetUndoTop(), 0) << count;
        ASSERT_FALSE(driver.Boxes().empty()) << count;
        const std::string box = driver.Boxes().back().text;
        ASSERT_EQ(std::sscanf(box.c_str(), "Girilen değer 0 ile %d arasında olmalıdır.", &largest), 1) << box;
    }
    EXPECT_EQ(driver.Boxes().size(), 2u);
    ASSERT_GT(largest, 15);
    ASSERT_LT(largest, CStairRailingLine::kMaxBalusters);
    EXPECT_EQ(standing(), 4);

    driver.AnswerInput(true, std::to_string(largest));
    Give(p.x, p.y);
    EXPECT_EQ(FirstLine(*stair).GetBalusterCount(), largest);
    EXPECT_GT(window->GetUndoTop(), 0);
    EXPECT_EQ(standing(), largest);
    Key(27);
}

// Balusters dragged along their line in the 3D preview keep their places through every copy
// that stands for the same stair: an edit taken back, the sheet cancelled, a copy. The stair's
// stored bytes after the undo equal those before the edit.
TEST_F(StredtCommandTest, DraggedBalustersStayThroughUndoCancelAndCopy)
{
    const std::vector<double> shifts{0.1, -0.05, 0.2};
    const auto dragged = [&](CStair& s) {
        FirstLine(s).SetBalusterOffsets(shifts);
        s.Regenerate();
    };
    const struct {
        const char* name;
        int32_t id;
        bool sheetAnswer;
        std::function<void(StredtCommandTest&, CStair&)> act;
    } cases[] = {
        {"RAILING", 13860, true,
         [](StredtCommandTest& t, CStair& s) {
             const POINT2D p = BesideFirstLine(s, 0.1);
             t.Give(p.x, p.y);
         }},
        {"DEFORM2", 13910, true,
         [](StredtCommandTest& t, CStair& s) {
             const POINT2D p = SecondaryAt(s, 0);
             t.Give(p.x, p.y);
             t.Give(p.x + 0.2, p.y);
         }},
        {"PARAM", 13850, true, [](StredtCommandTest& t, CStair&) { t.Give(10.5, 11.0); }},
        {"PARAM cancelled", 13850, false, [](StredtCommandTest& t, CStair&) { t.Give(10.5, 11.0); }},
    };
    for (const auto& c : cases) {
        CStair* stair = Place();
        const int32_t id = stair->GetId();
        dragged(*stair);
        const std::vector<uint8_t> before = BinaryBytes(*stair->GetDefinition());
        s_sheetAnswer = c.sheetAnswer;
        Start(c.id);
        c.act(*this, *stair);
        s_sheetAnswer = true;
        Key(27);
        if (c.sheetAnswer) {
            ASSERT_EQ(window->GetUndoTop(), 3) << c.name;
            EXPECT_EQ(FirstLine(*StairById(id)).GetBalusterOffsets(), shifts) << c.name << ": the edit itself";
            window->Undo();
        } else {
            EXPECT_EQ(window->GetUndoTop(), 0) << c.name;
        }
        EXPECT_EQ(FirstLine(*StairById(id)).GetBalusterOffsets(), shifts) << c.name;
        EXPECT_EQ(BinaryBytes(*StairById(id)->GetDefinition()), before) << c.name;
        if (c.sheetAnswer) {
            window->Redo();
            EXPECT_EQ(FirstLine(*StairById(id)).GetBalusterOffsets(), shifts) << c.name << ": redone";
        }
        Drop(StairById(id));
        window->ClearUndo();
    }
    // A copy (COPY and PASTE, the undo copies) is the same stair.
    CStair* stair = Place();
    dragged(*stair);
    const std::unique_ptr<CDrawObject> copy = stair->Clone();
    EXPECT_EQ(FirstLine(static_cast<CStair&>(*copy)).GetBalusterOffsets(), shifts);
    EXPECT_EQ(BinaryBytes(*static_cast<CStair&>(*copy).GetDefinition()), BinaryBytes(*stair->GetDefinition()));
}

TEST_F(StredtCommandTest, TheSheetsCancelPutsTheSameStairBackWithoutAnUndoStep)
{
    CStair* stair = Place();
    const int32_t id = stair->GetId();
    const double width = stair->GetDefinition()->FindVariableByName("W")->Value();
    s_sheetAnswer = false;
    Start(13850);
    Give(10.5, 11.0);
    s_sheetAnswer = true;
    CStair* back = StairById(id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetDefinition()->FindVariableByName("W")->Value(), width);
    EXPECT_EQ(window->GetUndoTop(), 0);
    int stairs = 0;
    for (CDrawObject* object : window->GetObjects())
        stairs += object->GetType() == OBJ_STAIR;
    EXPECT_EQ(stairs, 1);
    // A click beside every stair does nothing.
    Give(30.0, 25.0);
    EXPECT_EQ(window->GetUndoTop(), 0);
    Key(27);
}

// PARAM and the object edit open the real editor sheet over the stair's own definition.
TEST_F(StredtCommandTest, ParamAndTheObjectEditOpenTheEditorSheet)
{
    StairEditSheetRunner stub = SetStairEditSheetRunner(RealSheet());
    CStair* stair = Place();
    const int32_t id = stair->GetId();
    driver.AnswerDialog(CScriptedModalDriver::Press(IDOK));
    driver.AnswerDialog(CScriptedModalDriver::Press(IDCANCEL));
    Start(13850);
    Give(10.5, 11.0);
    ASSERT_EQ(driver.ShownItems().size(), 1u);
    EXPECT_EQ(driver.ShownItems()[0].kind, CScriptedModalDriver::Kind::Dialog);
    EXPECT_EQ(window->GetUndoTop(), 3);
    Give(10.5, 11.0);
    EXPECT_EQ(window->GetUndoTop(), 3);
    EXPECT_NE(StairById(id), nullptr);
    Key(27);
    // The object edit's row: the stair alone, through the same sheet.
    const OBJECT_SETTINGS_EDITOR* editor = FindObjectSettingsEditor(*StairById(id));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->editsAlone);
    driver.AnswerDialog(CScriptedModalDriver::Press(IDOK));
    EXPECT_TRUE(EditObjectSettings(*StairById(id), true, false));
    EXPECT_TRUE(driver.AllAnswersUsed());
    SetStairEditSheetRunner(stub);
}

TEST_F(StredtCommandTest, SaveWritesATemplateThatReadsBackToTheSameRecords)
{
    CTempDir dir;
    CStair* stair = Place();
    stair->GetDefinition()->PrimaryNodes()[2]->SetDragOffset(0.1, 0.0);
    const struct {
        const char* name;
        std::string path;
        bool described;
        bool written;
        size_t boxes;
    } cases[] = {
        {"written", dir.File("Kendi.twr"), true, true, 0},
        {"description cancelled", dir.File("Vazgecildi.twr"), false, false, 0},
        // A folder that cannot be written leaves no file and says so.
        {"unwritable", dir.File("yok/Kendi.twr"), true, false, 1},
        {"file dialog cancelled", "", true, false, 0},
    };
    for (const auto& c : cases) {
        driver.Clear();
        s_savePath = c.path;
        if (!c.path.empty())
            driver.AnswerInput(c.described, "Kendi merdivenim");
        Start(13890);
        Give(10.5, 11.0);
        Key(27);
        EXPECT_EQ(!c.path.empty() && std::filesystem::exists(c.path), c.written) << c.name;
        EXPECT_EQ(driver.Boxes().size(), c.boxes) << c.name;
        EXPECT_EQ(window->GetUndoTop(), 0) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()) == false);
    CStairDefinition read;
    read.ReadText(dir.File("Kendi.twr"));
    ASSERT_FALSE(read.HasReadError());
    EXPECT_EQ(read.FormatText("Kendi merdivenim"), stair->GetDefinition()->FormatText("Kendi merdivenim"));
    EXPECT_EQ(read.GetDescription(), "Kendi merdivenim");
    s_savePath.clear();
}

} // namespace

TEST_F(StredtCommandTest, TheNearestStairIsTheOneTheWalkOverEveryObjectFinds)
{
    // Seeded plans of stairs of two templates, turned and mirrored at random, and two alike on
    // one place (equal distances: the first in set order wins); points among them, on them
    // and far off.
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        uint32_t state = seed * 2654435761u;
        const auto next = [&state](double a, double b) {
            state = state * 1664525u + 1013904223u;
            return a + (b - a) * double(state >> 8) / double(1u << 24);
        };
        std::vector<CDrawObject*> placed;
        const auto place = [&](const char* file, bool mirrored, double angle, POINT2D at) {
            std::unique_ptr<CStairDefinition> definition = LoadStairTemplate(SourceDir() + file);
            ASSERT_NE(definition, nullptr);
            definition->SetRegenerating(false);
            if (mirrored)
                definition->ToggleMirror();
            definition->SetPlacement(angle, 0.0, 0.0);
            auto* stair = new CStair(window.get(), std::move(definition));
            stair->AssignNewId();
            stair->SetVertexXY(0, at.x, at.y);
            window->GetObjects().Add(stair);
            stair->Regenerate();
            stair->UpdateExtents();
            placed.push_back(stair);
        };
        for (int i = 0; i < 24; ++i) {
            const double angle = next(0.0, 360.0);
            const POINT2D at{next(-60.0, 60.0), next(-60.0, 60.0)};
            place(i % 2 ? "/data/STAIR/DUZ.TWR" : "/data/STAIR/L_SAHANLIKLI.TWR", i % 3 == 0, angle, at);
        }
        for (int twin = 0; twin < 2; ++twin)
            place("/data/STAIR/L_SAHANLIKLI.TWR", true, 30.0, {40.0, 40.0});
        std::vector<POINT2D> points = {{40.5, 40.5}, {41.0, 42.0}, {1e6, -1e6}, {0.0, 0.0}};
        for (int i = 0; i < 200; ++i)
            points.push_back({next(-90.0, 90.0), next(-90.0, 90.0)});
        for (const POINT2D& p : points) {
            // The walk over every object: the first of the nearest in set order.
            CDrawObject* walked = nullptr;
            double nearest = 1.7e200;
            for (CDrawObject* object : window->GetObjects())
                if (object->GetType() == OBJ_STAIR) {
                    const double d = object->DistanceTo(p.x, p.y, false);
                    if (d < nearest) {
                        nearest = d;
                        walked = object;
                    }
                }
            EXPECT_EQ(CStredtCommand::NearestStair(*window, p), walked) << p.x << " " << p.y;
        }
        for (CDrawObject* stair : placed) {
            window->GetObjects().Remove(stair);
            delete stair;
        }
    }
}
