// No step saves what cannot reopen. Every placing and editing family is driven through the
// window's input at points near the model limit (the largest that fits, just beyond it, and
// seeded points round it, with objects reaching past the point): either the step is refused and
// the plan and its history are as before, or the project saves and reopens to the same plan.
// Also: a plan holding an object planted beyond the limit is refused on save with the old file
// left byte for byte.

#include "EditingTestSupport.h"

#include "drafting/Line.h"
#include "drafting/LineCommand.h"
#include "architecture/WallCommand.h"
#include "drafting/CircleCommand.h"
#include "editing/ChamferCommand.h"
#include "editing/CopyCommand.h"
#include "editing/ExtendCommand.h"
#include "editing/FilletCommand.h"
#include "editing/MirrorCommand.h"
#include "editing/MoveCommand.h"
#include "editing/dialogs/ArrayDlg.h"
#include "editing/PasteCommand.h"
#include "editing/StrnodeCommand.h"
#include "geometry/Tolerance.h"
#include "model/ModelLimitGuard.h"
#include "model/ObjectClipboard.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "model/TypeCodes.h"
#include "platform/Profile.h"
#include "structure/ColumnCommand.h"
#include "support/SettingsRecordGuard.h"
#include "support/TestEnvironment.h"
#include "view/DialogCommand.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <random>

namespace {

constexpr uint32_t kEnter = 13;
constexpr double kLimit = kModelCoordinateLimit;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

class ModelLimitGuardTest : public EditingTest {
protected:
    ModelLimitGuardTest() : guard({DRAFTING_DEFAULTS, COLUMN_DEFAULTS})
    {
        CRawRecord d = TheSettings().Record(DRAFTING_DEFAULTS);
        d.SetByte(DraftingField::PasteTakesCoordinates, 1);
        d.SetDouble(DraftingField::ChamferDistance1, 0.0);
        d.SetDouble(DraftingField::ChamferDistance2, 0.0);
        CRawRecord c = TheSettings().Record(COLUMN_DEFAULTS);
        c.SetDouble(ColumnField::XLength, 0.5);
        c.SetDouble(ColumnField::YLength, 0.5);
        c.SetDouble(ColumnField::DeltaX, 0.25);
        c.SetDouble(ColumnField::DeltaY, 0.25);
        // ARRAY keeps its values in the profile.
        SetProfileFilePath(profileDir.File("profile.ini"));
    }
    ~ModelLimitGuardTest() override
    {
        ObjectClipboard().Clear();
        SetProfileFilePath({});
    }

    // A click at a world point anywhere: the view is moved so that the point lies at the
    // middle of the 400 x 300 window, where the pixel gives it back exactly.
    void ClickAt(double x, double y)
    {
        window->SetTransform(10.0, 10.0, x - 20.0, y - 15.0);
        window->OnMouseMove(0, 200, 150);
        window->OnLButtonDown(0, 200, 150);
        window->OnLButtonUp(0, 200, 150);
    }
    void Home() { window->SetTransform(10.0, 10.0, 0.0, 0.0); }
    int32_t AddLine(double x0, double y0, double x1, double y1)
    {
        auto line = std::make_unique<CLine>(window);
        line->SetVertexXY(0, x0, y0);
        line->SetVertexXY(1, x1, y1);
        line->AssignNewId();
        CDrawObject* added = line.release();
        window->GetObjects().Add(added);
        added->ConnectNew();
        added->Regenerate();
        added->UpdateExtents();
        return added->GetId();
    }

    static bool SameContour(const std::vector<POINT2D>& a, const std::vector<POINT2D>& b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].x != b[i].x || a[i].y != b[i].y)
                return false;
        return true;
    }

    // What came of one step: refused (plan and history as before) or accepted (the project
    // saves and reopens to the same plan). Anything else is a failure of the test.
    enum Outcome { REFUSED, ACCEPTED, BROKEN };
    Outcome RunStep(const std::function<void()>& step, const std::string& what)
    {
        const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
        const std::vector<POINT2D> contour = window->GetContour();
        const int32_t current = window->GetUndoCurrent(), top = window->GetUndoTop();
        const int failures = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
        const auto failed = [failures] {
            return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() != failures;
        };
        step();
        window->CancelCommands();
        Home();
        if (window->GetUndoCurrent() == current && window->GetUndoTop() == top) {
            EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*window)), "") << what << ": refused, yet changed";
            EXPECT_TRUE(SameContour(contour, window->GetContour())) << what << ": refused, yet changed";
            return failed() ? BROKEN : REFUSED;
        }
        const PLAN_SNAPSHOT after = TakePlanSnapshot(*window);
        EXPECT_EQ(CheckPlanConsistency(*window, false), "") << what;
        CTempDir dir;
        const std::string path = dir.File("step.prj");
        if (!project.Save(path)) {
            ADD_FAILURE() << what << ": the step was kept but the project does not save";
            return BROKEN;
        }
        CProject opened(true, path);
        if (opened.GetStoryCount() != project.GetStoryCount()) {
            ADD_FAILURE() << what << ": saved, but does not reopen";
            return BROKEN;
        }
        CDrawWnd& copy = *opened.GetStory(project.IndexOfStory(story))->GetWindow();
        EXPECT_EQ(ComparePlans(after, TakePlanSnapshot(copy)), "") << what << ": reopened";
        EXPECT_TRUE(SameContour(window->GetContour(), copy.GetContour())) << what << ": reopened";
        SetCurrentProject(&project);
        // Back for the next step (at 1e9 joints 100 m apart are one, so a plan carried there
        // may come back with joints merged: the next step starts from what the undo left).
        while (window->GetUndoCurrent() > current)
            window->Undo();
        // Joints 100 m apart are one at 1e9: a joint the undo left must not catch the next step.
        window->RemoveFreeNodes();
        window->Regenerate();
        return failed() ? BROKEN : ACCEPTED;
    }

    CTempDir profileDir;
    CSettingsRecordGuard guard;
};

// One family: a step driven at the coordinate far, which the caller sets round the limit.
struct FAMILY {
    const char* name;
    std::function<void(double far)> step;
};

TEST_F(ModelLimitGuardTest, EveryFamilyEitherRefusesTheStepOrSavesWhatReopens)
{
    // Two lines whose corner lies 1.67e9 away, for the corner-taking commands.
    AddLine(100, 300, 200, 300);
    AddLine(100, 500, 200, 500.000012);
    window->SetContour({{0, 0}, {12, 0}, {12, 8}, {0, 8}});
    window->Regenerate();

    const FAMILY families[] = {
        {"LINE", [this](double far) {
             Start(CLineCommand::ID_SINGLE);
             ClickAt(far - 500.0, 40.0);
             ClickAt(far, 40.0);
         }},
        {"COLUMN", [this](double far) {
             Start(CColumnCommand::ID_COLUMN_RECT);
             ClickAt(far, 40.0);
             ClickAt(far, 40.0);
             Key(kEnter);
         }},
        {"WALL", [this](double far) {
             Start(CWallCommand::ID_MULTI);
             ClickAt(far - 500.0, 40.0);
             ClickAt(far, 40.0);
             window->OnRightButtonUp();
         }},
        // The drafting part of the plan: walls and doors carried to 1e9 and back do not come
        // back as they were (a door refits along its wall within the 100 m tolerance there),
        // with or without the guard.
        {"MOVE", [this](double far) {
             std::vector<int32_t> drafting = plan.lines;
             drafting.push_back(plan.block);
             SelectObjects(drafting);
             Start(CMoveCommand::ID_MOVE);
             ClickAt(20.0, 0.0);
             ClickAt(far, 0.0);
         }},
        {"COPY and PASTE", [this](double far) {
             SelectObjects(plan.lines);
             Start(CCopyCommand::ID_COPY);
             ClickAt(0.0, 4.0);
             Start(CPasteCommand::ID_PASTE);
             ClickAt(0.0, 4.0);
             ClickAt(far - 1.0, 4.0);
         }},
        {"PASTE CONTOUR", [this](double far) {
             Start(CCopyCommand::ID_COPY_CONTOUR);
             Start(CPasteCommand::ID_PASTE_CONTOUR);
             ClickAt(0.0, 0.0);
             ClickAt(far - 12.0, 0.0);
         }},
        {"STRNODE", [this](double far) {
             Start(CStrnodeCommand::ID_STRNODE);
             Home();
             Click(4, 4);
             EndSelection();
             ClickAt(0.0, 4.0);
             ClickAt(far - 1.0, 4.0);
         }},
        {"MIRROR", [this](double far) {
             SelectObjects(plan.lines);
             Start(CMirrorCommand::ID_MIRROR);
             EndSelection();
             // Lines at x 2..4 mirrored over x = (far + 3) / 2 reach far + 1.
             ClickAt((far + 3.0) / 2.0, 0.0);
             ClickAt((far + 3.0) / 2.0, 300.0);
         }},
        {"ARRAY", [this](double far) {
             SelectObjects(plan.lines);
             const std::string spacing = std::to_string((far - 3.0) / 2.0);
             driver.AnswerDialog([spacing](QDialog& d) {
                 const int result = CScriptedModalDriver::Press(
                     IDOK, {{CArrayDlg::IDC_COUNT, "2"}, {CArrayDlg::IDC_SPACING_X, spacing},
                            {CArrayDlg::IDC_SPACING_Y, "0"}, {CArrayDlg::IDC_TYPE_BETWEEN, "1"}})(d);
                 if (result == IDCANCEL || d.isVisible())
                     d.reject();
                 return result;
             });
             Start(CDialogCommand::ID_ARRAY);
         }},
        {"CIRCLE", [this](double far) {
             Start(CCircleCommand::ID_CIRCLE);
             ClickAt(far - 500.0, 40.0);
             ClickAt(far, 40.0);
         }},
        {"FILLET", [this](double) {
             TheSettings().Record(DRAFTING_DEFAULTS).SetDouble(DraftingField::FilletRadius, 0.0);
             Start(CFilletCommand::ID_FILLET);
             ClickAt(150.0, 300.0);
             ClickAt(150.0, 500.000006);
         }},
        {"CHAMFER", [this](double) {
             Start(CChamferCommand::ID_CHAMFER);
             ClickAt(150.0, 300.0);
             ClickAt(150.0, 500.000006);
         }},
    };

    // The largest points that fit, just beyond, exactly at the limit, and seeded ones round it.
    std::vector<double> fars = {kLimit - 30.0, kLimit - 1.0, kLimit, kLimit + 0.5, kLimit + 3.0, 2.0 * kLimit};
    std::mt19937 random(94);
    std::uniform_real_distribution<double> near(-12.0, 12.0);
    for (int i = 0; i < 6; ++i)
        fars.push_back(kLimit + std::round(near(random) * 8.0) / 8.0);

    for (const FAMILY& family : families) {
        int refused = 0, accepted = 0;
        for (double far : fars) {
            const std::string what = std::string(family.name) + " at " + std::to_string(far);
            const Outcome outcome = RunStep([&] { family.step(far); }, what);
            EXPECT_NE(outcome, BROKEN) << what;
            (outcome == REFUSED ? refused : accepted)++;
        }
        // Both ways were taken: the family works near the limit, and the guard holds it there.
        EXPECT_GT(refused, 0) << family.name;
        const std::string name = family.name;
        if (name != "CHAMFER" && name != "FILLET") {
            EXPECT_GT(accepted, 0) << family.name;
        }
    }
}

TEST_F(ModelLimitGuardTest, ARefusedStepNamesTheLimitAndKeepsTheRedoPart)
{
    // A step to redo, then a refused one: the redo part is still there afterwards.
    Start(CLineCommand::ID_SINGLE);
    Click(1, 20);
    Click(3, 20);
    window->CancelCommands();
    const int32_t top = window->GetUndoTop();
    window->Undo();
    const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
    driver.Clear();
    Start(CColumnCommand::ID_COLUMN_RECT);
    ClickAt(kLimit, 40.0);
    ClickAt(kLimit, 40.0);
    Key(kEnter);
    Home();
    EXPECT_FALSE(Running());
    EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*window)), "");
    EXPECT_EQ(window->GetUndoTop(), top);
    EXPECT_EQ(window->GetUndoCurrent(), top - 1);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_NE(driver.Boxes()[0].text.find("1000000000"), std::string::npos) << driver.Boxes()[0].text;
    window->Redo();
    EXPECT_EQ(window->GetUndoCurrent(), top);
}

TEST_F(ModelLimitGuardTest, ASaveOfWhatTheReaderWouldRefuseIsRefusedAndTheOldFileStays)
{
    CTempDir dir;
    const std::string path = dir.File("plan.prj");
    ASSERT_TRUE(project.Save(path));
    ASSERT_TRUE(project.Save(path));   // a backup beside it too
    const std::string old = ReadAll(path), backup = ReadAll(dir.File("plan.bak"));

    // Planted through the library, past every step.
    AddLine(kLimit - 1.0, 0.0, kLimit + 2.0, 0.0);
    driver.Clear();
    EXPECT_FALSE(project.Save(path));
    ASSERT_EQ(driver.Boxes().size(), 1u);
    const std::string text = driver.Boxes()[0].text;
    EXPECT_NE(text.find(story->GetName()), std::string::npos) << text;
    EXPECT_NE(text.find(GetTypeDisplayName(OBJ_LINE)), std::string::npos) << text;
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(ReadAll(dir.File("plan.bak")), backup);
    EXPECT_TRUE(CProject(true, path).GetStoryCount() > 0);
}

TEST_F(ModelLimitGuardTest, ExtendToABoundaryAtTheLimitEitherRefusesOrSavesWhatReopens)
{
    const int32_t line = AddLine(100, 300, 200, 300);
    int accepted = 0;
    bool reached = false;
    for (double far : {kLimit - 300.0, kLimit - 0.5, kLimit, kLimit + 0.5, kLimit + 200.0}) {
        const std::string what = "EXTEND to x = " + std::to_string(far);
        // The boundary stands where the line would reach; past the limit it is planted there,
        // and then only it may lie beyond after the step (the project could not save anyway).
        const int32_t boundary = AddLine(far, 200, far, 400);
        const auto extend = [&] {
            SelectObjects({boundary});
            Start(CExtendCommand::ID_EXTEND);
            EndSelection();
            ClickAt(199.0, 300.0);
            reached = false;
            for (CDrawObject* object : window->GetObjects())
                if (object->GetType() == OBJ_LINE && object->GetId() != boundary)
                    for (int i = 0; i < object->GetVertexCount(); ++i)
                        reached = reached || (object->X(i) == far && object->Y(i) == 300.0);
        };
        if (far <= kLimit) {
            const Outcome outcome = RunStep(extend, what);
            EXPECT_EQ(outcome, ACCEPTED) << what;
            EXPECT_TRUE(reached) << what;
            accepted += outcome == ACCEPTED ? 1 : 0;
        } else {
            extend();
            EXPECT_FALSE(reached) << what;
            window->CancelCommands();
            Home();
            const std::vector<const CDrawObject*> beyond = CModelLimitGuard::ObjectsBeyond(*window, 10);
            ASSERT_EQ(beyond.size(), 1u) << what;
            EXPECT_EQ(beyond[0]->GetId(), boundary) << what;
            while (window->GetUndoCurrent() > 0)
                window->Undo();
        }
        std::unique_ptr<CDrawObject> gone(window->GetObjects().RemoveByKey(boundary));
        window->RemoveFreeNodes();
        ASSERT_NE(Object(line), nullptr) << what;
    }
    EXPECT_EQ(accepted, 3);
}
