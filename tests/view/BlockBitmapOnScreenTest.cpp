// Intersection dimensioning and a placed bitmap made with the mouse in a story window of the
// main frame, painted, then undone; and a block and a reinforcement bar exported to DXF and
// read back with a clean audit by an independent reader (python3-ezdxf). With
// TESSARO_SCREENSHOTS set to a folder the windows are saved there.

#include "app/MainFrame.h"
#include "drafting/BitmapObject.h"
#include "drafting/BmpCommand.h"
#include "drafting/Block.h"
#include "drafting/CrsdimCommand.h"
#include "drafting/Line.h"
#include "drafting/Reinforcement.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/ProjectHost.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "model/TypeCodes.h"
#include "platform/Dib.h"
#include "support/DxfTestSupport.h"
#include "support/FixedTextMeasurer.h"
#include "support/SettingsRecordGuard.h"
#include "support/TestEnvironment.h"
#include "view/DrawWndFrame.h"
#include "view/DrawWndView.h"
#include "view/DxfExport.h"
#include "view/WindowDevice.h"

#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <fstream>

namespace {

// The cast is unchecked: the type code passed in must belong to T. The pointers refer to objects
// held by the plan, so the list is a snapshot and does not follow a later Undo.
template <class T>
std::vector<T*> ObjectsOf(const CDrawWnd& plan, int32_t type)
{
    std::vector<T*> out;
    for (CDrawObject* o : plan.GetObjects())
        if (o->GetType() == type)
            out.push_back(static_cast<T*>(o));
    return out;
}

// The helper returns void because ASSERT_NE needs that; a failed assert leaves only this function,
// not the calling test. The plan takes over the command.
void StartById(CDrawWnd* plan, int32_t id)
{
    std::unique_ptr<CCommand> command(CreateCommand(id, plan));
    ASSERT_NE(command, nullptr);
    plan->StartCommand(std::move(command));
}

} // namespace

TEST(BlockOnScreen, CrsdimMadeWithTheMouseThenUndone)
{
    CSettingsRecordGuard saved{DIMENSION_DEFAULTS};
    // Starts from a freshly initialised record, then sets the fields the checks rely on. Lines,
    // marks and texts share colour 1, so one colour count finds the drawing.
    TheSettings().InitRecord(DIMENSION_DEFAULTS);
    CRawRecord defaults = TheSettings().Record(DIMENSION_DEFAULTS);
    defaults.SetInt(DimensionField::LineColour, 1);
    defaults.SetInt(DimensionField::MarkColour, 1);
    defaults.SetInt(DimensionField::TextColour, 1);
    defaults.SetDouble(DimensionField::TextHeight, 0.5);
    defaults.SetByte(DimensionField::DetailOn, 1);
    defaults.SetByte(DimensionField::TotalOn, 1);
    CProject project("kesisim");
    SetCurrentProject(&project);
    CDrawWnd* plan = project.GetStory(0)->GetWindow();
    {
        // The frame lives in its own block so that it is destroyed while the project still exists
        // and is still the current one.
        CMainFrame frame;
        CDrawWndView* view = OpenStoryOnScreen(frame, *project.GetStory(0), 500);
        ASSERT_NE(view, nullptr);
        StartById(plan, CCrsdimCommand::ID_CRSDIM);
        const int w = view->width(), h = view->height();
        for (const int x : {w / 5, w / 2})
            LeftClickAt(view, QPoint(x, h * 2 / 3));
        // The right click ends the picking of points. The next left click starts the cutting line
        // at w / 10, and the one at w * 4 / 5 ends it, so the line passes both picked positions, w
        // / 5 and w / 2.
        RightClickAt(view, QPoint(w / 2, h * 2 / 3));
        LeftClickAt(view, QPoint(w / 10, h / 2));
        // Moves the mouse without clicking, so the screenshot shows the unfinished line.
        SendLeftMouse(view, QEvent::MouseMove, QPoint(w / 2, h / 2));
        ProcessEventsFor(100);
        SaveScreenshot(view, "crsdim-line.png");
        LeftClickAt(view, QPoint(w * 4 / 5, h / 2));
        ProcessEventsFor(300);
        const auto blocks = ObjectsOf<CBlock>(*plan, OBJ_BLOCK);
        ASSERT_EQ(blocks.size(), 1u);
        // Two points leave one interval: one text for the detail and one for the total, both
        // switched on above.
        EXPECT_EQ(blocks[0]->Texts().size(), 2u);
        EXPECT_TRUE(plan->GetCommand()->IsIdle());
        SaveScreenshot(view, "crsdim-made.png");

        // The detail line lies on the cutting line at h / 2, in colour 1.
        const QColor ink = ColorRefToQColor(ProjectHost().GetColorRef(1));
        // Five pixel rows centred on h / 2, from w / 5 across to w / 2, the stretch between the
        // picked points. For a view 500 wide the band has 150 columns and more than 100 pixels
        // must be in the ink colour, so gaps in the line are tolerated.
        const QRect band(w / 5, h / 2 - 2, w * 3 / 10, 5);
        EXPECT_GT(CountColour(view->grab().toImage(), band, ink), w / 5);

        plan->Undo();
        // The repaint has to run before the grab below, or the count could still see the old
        // picture.
        plan->Invalidate();
        ProcessEventsFor(300);
        EXPECT_TRUE(ObjectsOf<CBlock>(*plan, OBJ_BLOCK).empty());
        SaveScreenshot(view, "crsdim-undone.png");
        EXPECT_EQ(CountColour(view->grab().toImage(), band, ink), 0);
    }
    SetCurrentProject(nullptr);
}

TEST(BlockOnScreen, BitmapPlacedWithTheMouseShowsItsPixelsThenUndone)
{
    CDefaultSettingsScope saved{BITMAP_DEFAULTS};
    CTempDir dir;
    const QColor green(20, 200, 40);
    QImage image(30, 20, QImage::Format_RGB32);
    // One flat colour survives stretching unchanged, so the pixels can be counted by exact colour
    // later.
    image.fill(green);
    const std::vector<uint8_t> bytes = CDib::EncodeBmp24(image);
    const std::string file = dir.File("yesil.bmp");
    // The temporary stream closes the file at the end of the statement, so it is complete before
    // the command uses it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    BITMAP_DEFAULTS_RECORD d = GetBitmapDefaults();
    // The command takes its picture from the defaults, so the file name must be in place before it
    // starts.
    d.fileName = file;
    SetBitmapDefaults(d);

    CProject project("resim");
    SetCurrentProject(&project);
    CDrawWnd* plan = project.GetStory(0)->GetWindow();
    {
        CMainFrame frame;
        CDrawWndView* view = OpenStoryOnScreen(frame, *project.GetStory(0), 500);
        ASSERT_NE(view, nullptr);
        StartById(plan, CBmpCommand::ID_BMP);
        const int w = view->width(), h = view->height();
        SendLeftMouse(view, QEvent::MouseMove, QPoint(w / 4, h * 3 / 4));
        SendLeftMouse(view, QEvent::MouseMove, QPoint(w / 3, h * 2 / 3));
        ProcessEventsFor(100);
        SaveScreenshot(view, "bmp-band.png");
        LeftClickAt(view, QPoint(w / 3, h * 2 / 3));
        ProcessEventsFor(300);
        const auto made = ObjectsOf<CBitmapObject>(*plan, OBJ_BITMAP);
        ASSERT_EQ(made.size(), 1u);
        SaveScreenshot(view, "bmp-made.png");
        const int pw = plan->WorldLengthToPixels(made[0]->GetWidth());
        const int ph = plan->WorldLengthToPixels(made[0]->GetHeight());
        // Guarantees that the area below, 4 pixels narrower than the picture, is at least 7 wide.
        ASSERT_GT(pw, 10);
        // The picture stretched over its rectangle, on the screen and in the backing image.
        const QRect area(w / 3 + 2, h * 2 / 3 - ph + 2, pw - 4, ph - 4);
        EXPECT_GT(CountColour(view->grab().toImage(), area, green), area.width() * area.height() * 9 / 10);
        auto* device = dynamic_cast<CWindowDevice*>(plan->GetOutputDevice());
        ASSERT_NE(device, nullptr);
        plan->Invalidate();
        ProcessEventsFor(200);
        // Draws straight to the device after pending paints have run, so the count reads the
        // backing image itself and not what the view shows.
        made[0]->Draw();
        EXPECT_GT(CountColour(device->Image(), area, green), area.width() * area.height() * 9 / 10);

        plan->Undo();
        plan->Invalidate();
        ProcessEventsFor(300);
        EXPECT_TRUE(ObjectsOf<CBitmapObject>(*plan, OBJ_BITMAP).empty());
        SaveScreenshot(view, "bmp-undone.png");
        // Uses the rectangle worked out while the bitmap was still in the plan.
        EXPECT_EQ(CountColour(view->grab().toImage(), area, green), 0);
    }
    SetCurrentProject(nullptr);
}

TEST(BlockDxf, BlockAndBarReadBackWithACleanAudit)
{
    // Fixed text widths keep the positions expected below independent of the installed fonts.
    CFixedTextMeasurer measurer;
    CProject project;
    // Remembered so that the test can put back whatever project was current before it.
    CProject* previous = CurrentProject();
    SetCurrentProject(&project);
    CTempDir dir;
    // A window without a main frame or view: the export works from its objects alone.
    CDrawWnd wnd{nullptr, 0, "plan"};
    auto block = std::make_unique<CBlock>(&wnd);
    block->AssignNewId();
    // The insertion point. The parts added below are given relative to it, so the line from (0, 0)
    // to (3, 0) lies at (1, 1) to (4, 1).
    block->SetVertexXY(0, 1, 1);
    block->AddLine(0, 0, 3, 0, 1);
    block->AddCircle(0, 0, 0.05, 2);
    block->AddCircle(3, 0, 0.05, 2);
    block->AddText("3", 1.5, 0.05, 0.2, "Arial", 0, 3, 6, 24);
    auto child = std::make_unique<CLine>(&wnd);
    child->SetVertexXY(0, 1, 2);
    child->SetVertexXY(1, 4, 2);
    block->AddChild(std::move(child));
    // release() empties the unique_ptr, so the address is kept here for the call that follows.
    CBlock* b = block.get();
    wnd.GetObjects().Add(block.release());
    b->UpdateExtents();

    auto bar = std::make_unique<CReinforcement>(&wnd);
    bar->AssignNewId();
    // Lengths paired with directions in degrees. From the start at (5, 0) the bar runs 1 to the
    // right to (6, 0), then 2 upwards to (6, 2).
    bar->SetSegments({1.0, 2.0}, {0.0, 90.0});
    bar->SetVertexXY(0, 5, 0);
    BAR_LABEL label;
    label.text = "12";
    // Segments count from 1, so 2 is the upright one, and fraction 0.5 puts the label at its
    // middle, (6, 1). Hanging from that point with height 0.1, its text starts at y = 0.9.
    label.segment = 2;
    label.fraction = 0.5;
    label.colour = 4;
    bar->Labels().push_back(label);
    bar->SetMarkText("K1");
    bar->SetMarkSegment(1);
    bar->SetMarkFraction(0.5);
    bar->SetMarkDistance(0.5);
    bar->SetMarkShown(true);
    CReinforcement* r = bar.get();
    wnd.GetObjects().Add(bar.release());
    r->Rejoin();
    r->FollowParents();
    r->UpdateExtents();

    const std::string path = dir.File("blok.dxf");
    ASSERT_EQ(ExportDxf(wnd, path, DXF_OPTIONS{false, false}), DXF_WRITTEN);
    int status = 0;
    const std::string output = RunDxfReader(path, status);
    EXPECT_EQ(status, 0) << output;
    // Adds the reader's full output to the message of a check that fails from here on.
    SCOPED_TRACE(output);
    EXPECT_NE(output.find("errors 0\n"), std::string::npos);
    // Block: its line, two circles, its text and the child line; bar: two segments, the mark
    // circle, the label and the mark text.
    EXPECT_NE(output.find("entities CIRCLE=3 LINE=4 TEXT=3\n"), std::string::npos);
    // The text was placed at (1.5, 0.05) in the block, which is (2.5, 1.05) in the drawing. It is
    // centred across that point: with a width of 0.1 it starts at 2.45.
    EXPECT_NE(output.find("text '3' at 2.4500 1.0500 height 0.2000 angle 0.0000\n"),
              std::string::npos);
    // The label on the middle of the second segment, hanging from its point (top aligned).
    EXPECT_NE(output.find("text '12' at 6.0000 0.9000 height 0.1000 angle 0.0000\n"),
              std::string::npos);
    SetCurrentProject(previous);
}
