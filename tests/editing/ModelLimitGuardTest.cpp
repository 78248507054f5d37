// No step saves what cannot reopen. Every placing and editing family is driven through the
// window's input at points near the model limit (the largest that fits, just beyond it, and
// seeded points round it, with objects reaching past the point): either the step is refused and
// the plan and its history are as before, or the project saves and reopens to the same plan.
// Also: a plan holding an object planted beyond the limit is refused on save with the old file
// left byte for byte.

#include "EditingTestSupport.h"

#include "architecture/RoofCommand.h"
#include "architecture/WallCommand.h"
#include "architecture/WallDialogs.h"
#include "drafting/CircleCommand.h"
#include "drafting/Line.h"
#include "drafting/LineCommand.h"
#include "drafting/TextCommands.h"
#include "editing/BlockFileDialog.h"
#include "editing/BreakCommand.h"
#include "editing/ChamferCommand.h"
#include "editing/CloneCommand.h"
#include "editing/CopyCommand.h"
#include "editing/EndeditCommand.h"
#include "editing/ExtendCommand.h"
#include "editing/FilletCommand.h"
#include "editing/MirrorCommand.h"
#include "editing/MoveCommand.h"
#include "editing/ObjeditCommand.h"
#include "editing/OffsetCommand.h"
#include "editing/PasteCommand.h"
#include "editing/RotateCommand.h"
#include "editing/RotnodeCommand.h"
#include "editing/ScaleCommand.h"
#include "editing/StrnodeCommand.h"
#include "editing/TrimCommand.h"
#include "editing/dialogs/ArrayDlg.h"
#include "stair/Stair.h"
#include "stair/StairCommand.h"
#include "stair/StairPrimaryNode.h"
#include "stair/StredtCommand.h"
#include "stair/StairDefinition.h"
#include "stair/StairDialogs.h"
#include "stair/StairTemplates.h"
#include "structure/AxisCommand.h"
#include "structure/BeamCommand.h"
#include "structure/SlabCommand.h"
#include "structure/dialogs/DefineAxisDlg.h"
#include "widgets/GridListCtrl.h"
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

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>

namespace {

constexpr uint32_t kEnter = 13;
constexpr double kLimit = kModelCoordinateLimit;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The dialogs of the families, answered as a user would: the straight stair template, the
// wall sheet given the thickness of g_wallThickness, the block file at g_blockPath.
std::unique_ptr<CStairDefinition> StraightStair(CDrawWnd*)
{
    return LoadStairTemplate(SourceDir() + "/data/STAIR/DUZ.TWR");
}
double g_wallThickness = 0.2;
bool WallSheetWithThickness(CDrawWnd*)
{
    TheSettings().Record(WALL_DEFAULTS).SetDouble(WallField::Thickness, g_wallThickness);
    return true;
}
std::string g_blockPath;
bool BlockDialogAt(bool /*open*/, std::string& path)
{
    path = g_blockPath;
    return true;
}

}  // namespace

class ModelLimitGuardTest : public EditingTest {
protected:
    ModelLimitGuardTest()
        : guard({DRAFTING_DEFAULTS, COLUMN_DEFAULTS, WALL_DEFAULTS}),
          previousChooser(SetStairTemplateChooser(&StraightStair)),
          previousSheet(SetWallSettingsSheetRunner(&WallSheetWithThickness)),
          previousBlockDialog(SetBlockFileDialogRunner(&BlockDialogAt)),
          previousOffset(COffsetCommand::DistanceSetting())
    {
        g_blockPath = profileDir.File("blok.blk");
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
        window->CancelCommands();
        ObjectClipboard().Clear();
        SetProfileFilePath({});
        SetStairTemplateChooser(previousChooser);
        SetWallSettingsSheetRunner(previousSheet);
        SetBlockFileDialogRunner(previousBlockDialog);
        COffsetCommand::SetDistanceSetting(previousOffset);
    }
    // The newest object of the type, or 0.
    int32_t Newest(int32_t type) const
    {
        int32_t id = 0;
        for (CDrawObject* object : window->GetObjects())
            if (object->GetType() == type)
                id = std::max(id, object->GetId());
        return id;
    }
    // DEFAXIS with the row's cells typed and OK pressed; a refused value leaves the dialog
    // with Cancel.
    void DefineAxis(const std::map<int, std::string>& cells)
    {
        driver.AnswerDialog([cells](QDialog& d) {
            auto& dialog = static_cast<CDefineAxisDlg&>(d);
            for (const auto& [column, text] : cells)
                dialog.Grid()->SetCellText(0, column, text);
            dialog.accept();
            if (dialog.isVisible())
                dialog.reject();
            return dialog.result() == QDialog::Accepted ? IDOK : IDCANCEL;
        });
        Start(CDialogCommand::ID_DEFAXIS);
    }
    void Type(const std::string& keys)
    {
        for (unsigned char c : keys)
            Key(c);
    }

    // A click at a world point anywhere: the view is moved so that the point lies at the
    // middle of the 400 x 300 window, where the pixel gives it back exactly.
    void ClickAt(double x, double y)
    {
        viewX = x - 200.0 / zoom;
        viewY = y - 150.0 / zoom;
        window->SetTransform(zoom, zoom, viewX, viewY);
        window->OnMouseMove(0, 200, 150);
        window->OnLButtonDown(0, 200, 150);
        window->OnLButtonUp(0, 200, 150);
    }
    // A click at a world point near the last ClickAt, the view left where it is (commands that
    // turn about a point measure the turn on the screen).
    void ClickInView(double x, double y)
    {
        MoveInView(x, y);
        window->OnLButtonDown(0, InViewX(x), InViewY(y));
        window->OnLButtonUp(0, InViewX(x), InViewY(y));
    }
    void MoveInView(double x, double y) { window->OnMouseMove(0, InViewX(x), InViewY(y)); }
    int32_t InViewX(double x) const { return int32_t(std::lround((x - viewX) * zoom)); }
    int32_t InViewY(double y) const { return int32_t(std::lround(300.0 - (y - viewY) * zoom)); }
    // The centre, a reference point to its right, then half a turn through the top to its left.
    void HalfTurnAbout(double x, double y)
    {
        zoom = 0.5;
        ClickAt(x, y);
        ClickInView(x + 300.0, y);
        MoveInView(x, y + 300.0);
        ClickInView(x - 300.0, y);
        zoom = 10.0;
    }
    // Pixels a unit. Near 1e9 points closer than about 100 are one point (the tolerance grows
    // with the coordinate), so a turn is shown at a scale where its points lie farther apart.
    double zoom = 10.0;
    double viewX = 0.0, viewY = 0.0;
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
    StairTemplateChooser previousChooser;
    WallSettingsSheetRunner previousSheet;
    BlockFileDialogRunner previousBlockDialog;
    double previousOffset;
};

// One family: a step driven at the coordinate far, which the caller sets round the limit.
struct FAMILY {
    FAMILY(const char* n, std::function<void(double)> s, bool g = true, std::function<void(double)> p = {})
        : name(n), step(std::move(s)), grows(g), prepare(std::move(p))
    {
    }
    const char* name;
    std::function<void(double far)> step;
    // Families that only cut what is there (TRIM, BREAK) never reach past the limit: near
    // it they must keep the plan sound, there is nothing for the guard to refuse.
    bool grows = true;
    // Steps before the one watched (what the family works on), taken back after it.
    std::function<void(double far)> prepare;
};

TEST_F(ModelLimitGuardTest, EveryFamilyEitherRefusesTheStepOrSavesWhatReopens)
{
    // Two lines whose corner lies 1.67e9 away, for the corner-taking commands.
    AddLine(100, 300, 200, 300);
    AddLine(100, 500, 200, 500.000012);
    window->SetContour({{0, 0}, {12, 0}, {12, 8}, {0, 8}});
    window->Regenerate();
    // A circle of radius 1 about the base point of SCALE: scaled by far, its radius is far.
    Start(CCircleCommand::ID_CIRCLE);
    Click(0.0, 10.0);
    Click(1.0, 10.0);
    window->CancelCommands();
    const int32_t circle = Newest(OBJ_CIRCLE);
    ASSERT_NE(circle, 0);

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
        {"BEAM", [this](double far) {
             Start(CBeamCommand::ID_BEAM);
             ClickAt(far - 500.0, 40.0);
             ClickAt(far, 40.0);
             Key(kEnter);
         }},
        {"AXIS", [this](double far) {
             Start(CAxisCommand::ID_AXIS);
             ClickAt(far - 500.0, 40.0);
             ClickAt(far, 40.0);
             Type("K");
             Key(kEnter);
         }},
        {"TEXT", [this](double far) {
             Start(CTextCommand::ID_TEXT);
             ClickAt(far, 40.0);
             ClickAt(far, 50.0);
             Type("Kat\r\r");
         }},
        // Beams round a bay 1000 wide ending at far, then a slab in it.
        {"SLAB",
         [this](double far) {
             Start(CSlabCommand::ID_SLAB);
             ClickAt(far - 500.0, 500.0);
             ClickAt(far - 499.0, 501.0);
             Key(kEnter);
         },
         true,
         [this](double far) {
             Start(CBeamCommand::ID_BEAM_MULTI);
             for (const POINT2D& p : {POINT2D{far - 1000.0, 0.0}, POINT2D{far, 0.0}, POINT2D{far, 1000.0},
                                      POINT2D{far - 1000.0, 1000.0}, POINT2D{far - 1000.0, 0.0}})
                 ClickAt(p.x, p.y);
             Key(kEnter);
         }},
        {"STAIR", [this](double far) {
             Start(CStairCommand::ID_STAIR);
             ClickAt(far, 40.0);
             ClickAt(far, 50.0);
         }},
        {"ROOF", [this](double far) {
             Start(CRoofCommand::ID_ROOF);
             for (const POINT2D& p : {POINT2D{far - 1000.0, 0.0}, POINT2D{far, 0.0}, POINT2D{far, 1000.0},
                                      POINT2D{far - 1000.0, 1000.0}, POINT2D{far - 1000.0, 0.0}})
                 ClickAt(p.x, p.y);
         }},
        // Half a turn about the middle of the lines' x (2..4) and far: they reach far + 1.
        {"ROTATE", [this](double far) {
             SelectObjects(plan.lines);
             Start(CRotateCommand::ID_ROTATE);
             EndSelection();
             HalfTurnAbout((far + 3.0) / 2.0, 3.0);
         }},
        // The lines' shared joint (4, 4) half a turn about the middle of 4 and far.
        {"ROTNODE", [this](double far) {
             Start(CRotnodeCommand::ID_ROTNODE);
             Home();
             Click(4, 4);
             EndSelection();
             HalfTurnAbout((far + 4.0) / 2.0, 4.0);
         }},
        // The circle scaled by far about its centre: its radius becomes far.
        {"SCALE", [this, circle](double far) {
             SelectObjects({circle});
             Start(CScaleCommand::ID_SCALE_DISTANCE);
             EndSelection();
             ClickAt(0.0, 10.0);
             ClickAt(far, 10.0);
         }},
        // The line (2, 2)-(4, 2) offset up to far; the distance can be typed up to the limit.
        {"OFFSET", [this](double far) {
             COffsetCommand::SetDistanceSetting(std::min(far - 2.0, kLimit));
             Start(COffsetCommand::ID_OFFSET);
             Home();
             Click(3.0, 2.0);
             Click(3.0, 20.0);
             Key(27);
         }},
        {"CLONE", [this](double far) {
             SelectObjects(plan.lines);
             Start(CCloneCommand::ID_CLONE);
             EndSelection();
             // The first click is the origin; a set lands where the next two clicks are.
             ClickAt(0.0, 4.0);
             ClickAt(far - 4.0, 4.0);
             ClickAt(far - 4.0, 4.0);
         }},
        // A line 600 long ending at far, cut back to a line across it 100 before its end.
        {"TRIM",
         [this](double far) {
             SelectObjects({Newest(OBJ_LINE) - 1});
             Start(CTrimCommand::ID_TRIM);
             EndSelection();
             ClickAt(far - 50.0, 40.0);
             Key(27);
         },
         false,
         [this](double far) {
             Start(CLineCommand::ID_SINGLE);
             ClickAt(far - 100.0, 0.0);
             ClickAt(far - 100.0, 80.0);
             window->CancelCommands();
             Start(CLineCommand::ID_SINGLE);
             ClickAt(far - 600.0, 40.0);
             ClickAt(far, 40.0);
         }},
        {"BREAK",
         [this](double far) {
             Start(CBreakCommand::ID_BREAK);
             ClickAt(far - 300.0, 40.0);
             ClickAt(far - 300.0, 40.0);
             ClickAt(far - 200.0, 40.0);
         },
         false,
         [this](double far) {
             Start(CLineCommand::ID_SINGLE);
             ClickAt(far - 600.0, 40.0);
             ClickAt(far, 40.0);
         }},
        // A wall ending at far given the thickest wall the sheet takes.
        {"OBJEDIT",
         [this](double far) {
             // As thick as makes its side reach far (the sheet takes up to the limit).
             g_wallThickness = std::min(2.0 * (far - (std::min(far, kLimit) - 10.0)), kLimit);
             SelectObjects({Newest(OBJ_WALL)});
             Start(CObjeditCommand::ID_OBJEDIT);
         },
         // The sides of a wall are drawn from its axis and thickness, which is what the file
         // holds: a side past the limit reopens as it was.
         false,
         [this](double far) {
             // An upright wall inside the limit, so that it is there for every far.
             const double at = std::min(far, kLimit) - 10.0;
             Start(CWallCommand::ID_MULTI);
             ClickAt(at, 40.0);
             ClickAt(at, 540.0);
             window->OnRightButtonUp();
         }},
        // The upper end of the left wall of the plan dragged to far.
        {"END EDIT", [this](double far) {
             Start(CEndeditCommand::ID_ENDEDIT);
             Home();
             Click(0.0, 5.5);
             ClickAt(far, 6.0);
         }},
        // A primary node of a stair dragged to far.
        {"STREDT DEFORM",
         [this](double far) {
             auto* stair = static_cast<CStair*>(Object(Newest(OBJ_STAIR)));
             CStairPrimaryNode& node = *stair->GetDefinition()->PrimaryNodes()[2];
             POINT2D p{node.GetX(true), node.GetY()};
             stair->LocalToWorld(p.x, p.y);
             Start(CStredtCommand::ID_DEFORM);
             ClickAt(p.x, p.y);
             ClickAt(far, p.y);
             Key(27);
         },
         true,
         [this](double) {
             Start(CStairCommand::ID_STAIR);
             Click(20.0, 20.0);
             Click(30.0, 20.0);
         }},
        // The axis dialog's numbers: an axis by its two points, and one at a distance from it.
        {"DEFAXIS", [this](double far) {
             using D = CDefineAxisDlg;
             DefineAxis({{D::COL_TYPE, "4"}, {D::COL_X1, std::to_string(far - 500.0)}, {D::COL_Y1, "40"},
                         {D::COL_X2, std::to_string(far)}, {D::COL_Y2, "40"}});
         }},
        {"DEFAXIS at a distance",
         [this](double far) {
             using D = CDefineAxisDlg;
             const double at = std::min(far, kLimit) - 1000.0;
             DefineAxis({{D::COL_REFERENCE, "K"}, {D::COL_DELTA, std::to_string(far - at)}, {D::COL_TYPE, "2"}, {D::COL_X1, ""},
                         {D::COL_NAME, "L"}});
         },
         true,
         [this](double far) {
             using D = CDefineAxisDlg;
             // Axes closer than about 100 are one axis near the limit: K stands 1000 inside it.
             const std::string at = std::to_string(std::min(far, kLimit) - 1000.0);
             DefineAxis({{D::COL_REFERENCE, ""}, {D::COL_NAME, "K"}, {D::COL_TYPE, "2"}, {D::COL_X1, at}});

         }},
        {"PASTE of a block file", [this](double far) {
             SelectObjects(plan.lines);
             Start(CCopyCommand::ID_COPY_FILE);
             ClickAt(0.0, 4.0);
             ObjectClipboard().Clear();
             Start(CPasteCommand::ID_PASTE_FILE);
             ClickAt(0.0, 4.0);
             ClickAt(far - 1.0, 4.0);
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
            const int32_t mark = window->GetUndoCurrent();
            if (family.prepare) {
                family.prepare(far);
                window->CancelCommands();
                Home();
            }
            const Outcome outcome = RunStep([&] { family.step(far); }, what);
            while (window->GetUndoCurrent() > mark)
                window->Undo();
            window->RemoveFreeNodes();
            window->Regenerate();
            EXPECT_NE(outcome, BROKEN) << what;
            (outcome == REFUSED ? refused : accepted)++;
        }
        // Both ways were taken: the family works near the limit, and the guard holds it there.
        if (family.grows) {
            EXPECT_GT(refused, 0) << family.name;
        }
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

// The records of a long list, judged together as a step's check judges the objects it made,
// get the verdict each record gets read back on its own. Seeded lists of copies of the
// every-kind plan's objects, some given an elevation or thickness the reader refuses (past
// the limit or not finite) or one just at it: lists shorter and longer than the run of
// records that share a stream, with no refusal, a refusal at a run's last or first record,
// and refusals scattered at rates from rare to frequent.
TEST_F(ModelLimitGuardTest, ALongListOfRecordsGetsTheVerdictOfEachRecordAlone)
{
    std::vector<const CDrawObject*> kinds;
    for (const CDrawObject* object : window->GetObjects())
        kinds.push_back(object);
    ASSERT_GE(kinds.size(), 10u);
    const double values[] = {2 * kLimit,   -1.5 * kLimit, std::nan(""), HUGE_VAL, -HUGE_VAL,
                             kLimit + 1.0, kLimit,        -kLimit,      2.5};
    constexpr size_t kRun = 256;   // the records sharing one stream
    int refusedLists = 0, cleanLists = 0;
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        std::mt19937 rng(seed);
        // By seed: one run, clean; one run, its last record refused; the first record of a
        // second run refused alone; then any length, one record in 600, 40 or 5 changed.
        const uint32_t kind = seed % 6;
        const size_t count = kind == 0 || kind == 1 ? kRun
                             : kind == 2            ? kRun + 1
                                                    : std::uniform_int_distribution<size_t>(1, 3 * kRun + 40)(rng);
        const int oneIn = std::array{0, 0, 0, 600, 40, 5}[kind];
        std::vector<std::unique_ptr<CDrawObject>> copies;
        std::vector<const CDrawObject*> list;
        for (size_t i = 0; i < count; ++i) {
            std::unique_ptr<CDrawObject> copy = kinds[rng() % kinds.size()]->Clone();
            const bool border = (kind == 1 && i == kRun - 1) || (kind == 2 && i == kRun);
            const bool changed = border || (oneIn > 0 && rng() % uint32_t(oneIn) == 0);
            if (changed) {
                const double value = border ? 2 * kLimit : values[rng() % std::size(values)];
                if (rng() % 2 == 0)
                    copy->SetElevation(value);
                else
                    copy->SetThickness(value);
            }
            list.push_back(copy.get());
            copies.push_back(std::move(copy));
        }
        std::vector<const CDrawObject*> expected;
        for (const CDrawObject* object : list)
            if (!CModelLimitGuard::RecordReadsBack(*object))
                expected.push_back(object);
        EXPECT_EQ(CModelLimitGuard::RecordsNotReadingBack(list), expected) << "seed " << seed << ", " << count << " objects";
        refusedLists += expected.empty() ? 0 : 1;
        cleanLists += expected.empty() ? 1 : 0;
    }
    // Both ways are taken.
    EXPECT_GE(refusedLists, 12);
    EXPECT_GE(cleanLists, 4);
}
