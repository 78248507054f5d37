// The SECTION command driven through a drawing window's input: legs at right angles, refused
// points, Enter after a jog, the side click, names from the project's counter, the settings
// sheet's answer, Esc; and the formwork and foundation plan sections that go to the clipboard.

#include "render/SectionCmd.h"

#include "model/CommandFactory.h"
#include "model/CommandTestSupport.h"
#include "model/ObjectClipboard.h"
#include "model/SectionFields.h"
#include "model/Story.h"
#include "platform/StringTable.h"
#include "render/SectionDialogs.h"
#include "render/SectionJob.h"
#include "support/SettingsRecordGuard.h"

#include <set>

namespace {

// Runs the command inside the test window with ScriptedSheet in place of the settings sheet, so no
// dialog opens. The runner found at the start is put back at the end.
class SectionCmdTest : public CommandTest {
protected:
    SectionCmdTest() { m_previous = SetSectionSheetRunner(&ScriptedSheet); }
    ~SectionCmdTest() override { SetSectionSheetRunner(m_previous); }

    // The sheet as the user answers it: the name it found, then OK or Cancel.
    static bool ScriptedSheet(CDrawWnd*)
    {
        // Reads the name from the global record, so it sees it only if the command has written the
        // new name there before it opens the sheet.
        const CRawRecord r = TheSettings().Record(SECTION_DEFAULTS);
        s_sheetNames.push_back(r.GetText(SectionField::Name, SectionField::NameField));
        return s_sheetAnswer;
    }
    // The window owns the command from StartCommand on, so the returned pointer is good only while
    // the command runs. Once it has ended, the tests ask the window for its current command
    // instead. The cast is unchecked: the id must be one of the section commands.
    CSectionCmd* Start(int32_t id)
    {
        std::unique_ptr<CCommand> command(CreateCommand(id, window.get()));
        EXPECT_NE(command, nullptr);
        auto* started = static_cast<CSectionCmd*>(command.get());
        window->StartCommand(std::move(command));
        return started;
    }
    static int32_t Flag(const SECTION_LINE& line)
    {
        // The line is const, so its settings are copied into a local array that CRawRecord can
        // point into while the flag is read.
        std::array<uint8_t, SECTION_LINE::kSettingsSize> copy = line.settings;
        return CRawRecord(copy.data(), copy.size()).GetInt(SectionField::DirectionFlag);
    }

    CDefaultSettingsScope defaults{SECTION_DEFAULTS};
    // Static because the runner is a plain function without access to the fixture. The values
    // outlive a test, so a test that relies on them sets them first.
    static inline std::vector<std::string> s_sheetNames;
    static inline bool s_sheetAnswer = true;

private:
    // Initialised before the constructor body runs, so the null does not overwrite the runner
    // stored there.
    SectionSheetRunner m_previous = nullptr;
};

} // namespace

TEST_F(SectionCmdTest, IdsModesCursorAndToolbar)
{
    const struct {
        int32_t id;
        const char* name;
        int mode;
    } made[] = {{13330, "SECTION", CSectionCmd::MODE_FULL},
                {13340, "SECTION ST", CSectionCmd::MODE_FORMWORK_PLAN},
                {13350, "SECTION FND", CSectionCmd::MODE_FOUNDATION_PLAN}};
    for (const auto& c : made) {
        const COMMAND_REGISTRATION* registration = FindCommand(c.id);
        ASSERT_NE(registration, nullptr) << c.name;
        EXPECT_STREQ(registration->name, c.name);
        EXPECT_STREQ(registration->className, "CSectionCmd");
        CSectionCmd* command = Start(c.id);
        EXPECT_EQ(command->GetMode(), c.mode) << c.name;
        EXPECT_EQ(command->GetCursorId(), 24310) << c.name;
        EXPECT_EQ(command->GetContextToolbarId(), 15115) << c.name;
        EXPECT_EQ(status.Last(), ResText(CSectionCmd::IDS_SECTION_POINTS)) << c.name;
        // Esc ends the command, so the next id starts from an idle window.
        Key(27);
    }
}

TEST_F(SectionCmdTest, PointsSideAndStoredLine)
{
    s_sheetAnswer = true;
    // One drawn line. The steps mix clicks with key codes, where 13 is Enter; an empty stored list
    // means that the command must still be asking for points after them.
    struct Case {
        const char* name;
        std::vector<script::Step> steps;     // points and keys before the side click
        POINT2D side;
        std::vector<POINT2D> stored;         // empty: nothing stored
        int32_t flag;
    };
    using script::ClickAt;
    // The flag is 1 for a side click left of the drawing direction and 0 for one on the right. In
    // the stepped case (5, 2) becomes (4, 2), since the leg before runs along x, and (8, 3)
    // becomes (8, 2), since the leg before that runs along y. The side click (6, 1) lies left of
    // the first leg but right of the last, and the flag of 0 shows that the first leg does not
    // decide.
    const Case cases[] = {
        {"straight, left clicked", {ClickAt{0, 0}, ClickAt{4, 0}, 13u}, {2, 1}, {{0, 0}, {4, 0}}, 1},
        {"straight, right clicked", {ClickAt{0, 0}, ClickAt{4, 0}, 13u}, {2, -1}, {{0, 0}, {4, 0}}, 0},
        // Obliquely placed points are pulled onto the perpendicular of the previous leg.
        {"stepped, oblique points pulled",
         {ClickAt{0, 0}, ClickAt{4, 0}, ClickAt{5, 2}, ClickAt{8, 3}, 13u},
         {6, 1},
         {{0, 0}, {4, 0}, {4, 2}, {8, 2}},
         0},
        // Enter after a jog drops the jog's end, so the line ends with a cutting leg.
        {"jog dropped", {ClickAt{0, 0}, ClickAt{4, 0}, ClickAt{4, 2}, 13u}, {2, 3}, {{0, 0}, {4, 0}}, 1},
        // A point on the last one is refused with 20330.
        {"equal point refused", {ClickAt{0, 0}, ClickAt{0, 0}, ClickAt{4, 0}, 13u}, {2, 1}, {{0, 0}, {4, 0}}, 1},
        // Enter with one fixed point is ignored; the side click then is one more point.
        {"enter too early", {ClickAt{0, 0}, 13u}, {4, 0}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so the size of 1 expected below counts this case's line alone.
        project.sectionLines.clear();
        CSectionCmd* command = Start(CSectionCmd::ID_SECTION);
        RunScript(c.steps);
        if (c.stored.empty()) {
            EXPECT_EQ(command->GetState(), CSectionCmd::STATE_POINTS);
            // This click would pick the side if Enter had been accepted. The unchanged state shows
            // that it was taken as a point, and Esc then drops the line.
            Click(c.side.x, c.side.y);
            EXPECT_EQ(command->GetState(), CSectionCmd::STATE_POINTS);
            Key(27);
            EXPECT_TRUE(project.sectionLines.empty());
            continue;
        }
        EXPECT_EQ(command->GetState(), CSectionCmd::STATE_SIDE);
        // The cursor and the prompt change together with the state, which tells the user that the
        // next click means a side.
        EXPECT_EQ(command->GetCursorId(), 24320);
        EXPECT_EQ(status.Last(), ResText(CSectionCmd::IDS_SECTION_SIDE));
        Click(c.side.x, c.side.y);
        ASSERT_EQ(project.sectionLines.size(), 1u);
        const SECTION_LINE& line = project.sectionLines[0];
        ASSERT_EQ(line.points.size(), c.stored.size());
        for (size_t i = 0; i < c.stored.size(); ++i) {
            EXPECT_NEAR(line.points[i].x, c.stored[i].x, 1e-9) << i;
            EXPECT_NEAR(line.points[i].y, c.stored[i].y, 1e-9) << i;
        }
        EXPECT_EQ(Flag(line), c.flag);
        // Asked of the window, since command may no longer exist after the side click has finished
        // it.
        EXPECT_TRUE(window->GetCurrentCommand()->IsIdle());
    }
    // The refusal is soon followed by other prompts, so the last message is no use here; the whole
    // list is searched after the cases have run.
    bool refused = false;
    for (const std::string& text : status.messages)
        refused = refused || text == ResText(CPlacingCommand::IDS_SAME_POINTS);
    EXPECT_TRUE(refused);
}

TEST_F(SectionCmdTest, NamesComeFromTheCounterAndCancelDiscardsTheLine)
{
    // Fixes the starting number, since the names expected below are counted from it.
    project.nextSectionNumber = 1;
    s_sheetNames.clear();
    // Draws one horizontal line at height y and clicks the side one unit above it. The line runs
    // along +x, so its angle is 0 and the click is on its left, giving the flag 1 checked below.
    const auto draw = [this](double y) {
        Start(CSectionCmd::ID_SECTION);
        RunScript({script::ClickAt{0, y}, script::ClickAt{4, y}, 13u, script::ClickAt{2, y + 1}});
    };
    s_sheetAnswer = true;
    draw(0);
    draw(2);
    // Cancel in the sheet stores nothing but keeps the counter raised.
    s_sheetAnswer = false;
    draw(4);
    s_sheetAnswer = true;
    // The cancelled line had already been offered the name 3, so the counter stands at 4 although
    // only two lines are stored.
    EXPECT_EQ(s_sheetNames, (std::vector<std::string>{"1", "2", "3"}));
    ASSERT_EQ(project.sectionLines.size(), 2u);
    EXPECT_EQ(project.nextSectionNumber, 4);
    for (int k = 0; k < 2; ++k) {
        CRawRecord r(project.sectionLines[size_t(k)].settings.data(), SECTION_LINE::kSettingsSize);
        EXPECT_EQ(r.GetText(SectionField::Name, SectionField::NameField), std::to_string(k + 1));
        EXPECT_EQ(r.GetText(SectionField::Description, SectionField::NameField), std::to_string(k + 1));
        // The global defaults came with it, the line's own angle and side kept.
        EXPECT_EQ(r.GetText(SectionField::LineType, SectionField::LineTypeField), "HIDDEN");
        EXPECT_EQ(r.GetInt(SectionField::DirectionFlag), 1);
        EXPECT_EQ(r.GetDouble(SectionField::SectionAngle), 0.0);
    }
    EXPECT_TRUE(project.IsModified());
    EXPECT_TRUE(window->GetCurrentCommand()->IsIdle());

    // Esc while giving points or choosing the side ends the command with nothing stored.
    for (const std::vector<script::Step>& steps :
         {std::vector<script::Step>{script::ClickAt{0, 0}, 27u},
          std::vector<script::Step>{script::ClickAt{0, 0}, script::ClickAt{4, 0}, 13u, 3u}}) {
        // The first script stops after one point with key 27. The second gets as far as the side
        // and stops with key 3, which has to work like Esc.
        Start(CSectionCmd::ID_SECTION);
        RunScript(steps);
        EXPECT_TRUE(window->GetCurrentCommand()->IsIdle());
    }
    EXPECT_EQ(project.sectionLines.size(), 2u);
}

TEST_F(SectionCmdTest, TheTamamButtonEndsThePointsAsEnterDoes)
{
    CSectionCmd* command = Start(CSectionCmd::ID_SECTION);
    // The final move only carries the cursor to (3, 2) and fixes nothing, so the line must have
    // two points when the button ends it.
    RunScript({script::ClickAt{0, 0}, script::ClickAt{3, 0}, script::MoveTo{3, 2}});
    command->OnBarCommand(CSectionCmd::ID_SECTION_DONE, 0);
    EXPECT_EQ(command->GetState(), CSectionCmd::STATE_SIDE);
    ASSERT_NE(command->GetLine(), nullptr);
    EXPECT_EQ(command->GetLine()->points.size(), 2u);
    // Abandons the line before a side is chosen.
    Key(27);
}

namespace {

// A box that adds its faces only while the section takes its kind, and notes that it did.
class CKindBox : public CDrawObject {
public:
    // The set belongs to the caller and is shared by the boxes, so it has to outlive any section
    // taken of them.
    CKindBox(CDrawWnd* window, size_t kindSwitch, double x, std::set<size_t>* taken)
        : CDrawObject(window, 0), m_switch(kindSwitch), m_x(x), m_taken(taken)
    {
        SetType(2);
    }
    // The copy writes to the same set, so a kind is noted whether the section asks the box or a
    // copy of it. Only what the constructor receives is carried over; the id is not.
    std::unique_ptr<CDrawObject> Clone() const override
    {
        return std::make_unique<CKindBox>(m_window, m_switch, m_x, m_taken);
    }
    void AddSectionFaces(CFaceModel* model) override
    {
        // Returns before the kind is noted, so the set holds just the kinds whose switch was on in
        // the model.
        if (!model->IsSwitchOn(m_switch))
            return;
        m_taken->insert(m_switch);
        FACE_GROUP* group = model->BeginGroup();
        group->hatchKind = FACE_STYLE_CONCRETE;
        group->jointClass = FACE_STYLE_CONCRETE;
        // A square of 0.4 centred on y = 0, so a section line along the x axis cuts it through the
        // middle. The index (i + 1) % 4 joins the last corner to the first; the box has sides but
        // no top or bottom.
        const POINT2D c[4] = {{m_x, -0.2}, {m_x + 0.4, -0.2}, {m_x + 0.4, 0.2}, {m_x, 0.2}};
        for (int i = 0; i < 4; ++i)
            model->AddVerticalQuad(c[i], c[(i + 1) % 4], 0.0, 3.0);
    }

private:
    size_t m_switch;
    double m_x;
    std::set<size_t>* m_taken;
};

} // namespace

TEST(SectionPlanSections, FormworkTakesBeamsAndSlabsFoundationTakesFootingsAndRafts)
{
    // This test does not use the fixture, so it needs its own scope for the section defaults.
    const CDefaultSettingsScope defaults{SECTION_DEFAULTS};
    struct Case {
        int32_t id;
        std::set<size_t> taken;
    };
    const Case cases[] = {
        {CSectionCmd::ID_SECTION_FORMWORK, {SectionSwitch::Beams, SectionSwitch::Slabs}},
        {CSectionCmd::ID_SECTION_FOUNDATION, {SectionSwitch::Foundations, SectionSwitch::RaftSlabs}},
    };
    // Kept because each round makes its own local project the current one.
    CProject* previous = CurrentProject();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CProject project;
        SetCurrentProject(&project);
        CDrawWnd* plan = project.InsertStory(0, true)->GetWindow();
        std::set<size_t> taken;
        double x = 0.0;
        int32_t id = 1;
        // Offers eight kinds, of which each command should take just two. The boxes start 1.0
        // apart at x = 0 and the last ends at 7.4, so the cut from -1 to 9 passes through all of
        // them and position cannot explain a missing one.
        for (size_t kind : {SectionSwitch::Walls, SectionSwitch::Columns, SectionSwitch::Beams,
                            SectionSwitch::ArchitecturalSlabs, SectionSwitch::Slabs,
                            SectionSwitch::RaftSlabs, SectionSwitch::Foundations, SectionSwitch::Roofs}) {
            auto* box = new CKindBox(plan, kind, x, &taken);
            box->SetId(id++);
            plan->GetObjects().Add(box);
            x += 1.0;
        }
        // Whatever the global record says.
        TheSettings().Record(SECTION_DEFAULTS).SetByte(SectionSwitch::Beams, 0);
        ObjectClipboard().Clear();
        // Set to false beforehand, so the true expected after the section can only come from the
        // command.
        ObjectClipboard().SetFromPlainDrawing(false);

        std::unique_ptr<CCommand> made(CreateCommand(c.id, plan));
        ASSERT_NE(made, nullptr);
        auto* command = static_cast<CSectionCmd*>(made.get());
        // Started directly and not through the window, so the input the window would pass on is
        // given by hand: the cursor is placed first, then the point is taken from it.
        command->Start();
        for (POINT2D p : {POINT2D{-1, 0}, POINT2D{9, 0}}) {
            command->SetCursorPoint(p);
            if (command->GetPointCount() == 0)
                command->FirstPoint();
            else
                command->NextPoint();
        }
        command->OnKey(13);
        // After Enter the next point is the side click, here to the left of the line. It completes
        // the section, which is why the results can be checked right after it.
        command->SetCursorPoint({4, 1});
        command->NextPoint();

        EXPECT_EQ(taken, c.taken);
        EXPECT_TRUE(command->IsDone());
        EXPECT_TRUE(project.sectionLines.empty()) << "a plan section keeps no line";
        ASSERT_EQ(ObjectClipboard().Entries().size(), 1u);
        EXPECT_TRUE(ObjectClipboard().IsFromPlainDrawing());
        ObjectClipboard().Clear();
        // Put back before the round ends, because the local project is destroyed there and must
        // not stay the current one.
        SetCurrentProject(previous);
    }
}
