// An opening drawn with the mouse in a story window of the main frame: a structural slab on
// four beams, "SHOLE" started by its id, four corners clicked on the slab and a click back on
// the first, the opening painted, then undone. With TESSARO_SCREENSHOTS set to a folder the
// window is saved there after each step.

#include "app/MainFrame.h"
#include "drafting/Hatch.h"
#include "drafting/HatchCommand.h"
#include "geometry/Polygons.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Story.h"
#include "structure/Beam.h"
#include "structure/SholeCommand.h"
#include "structure/Slab.h"
#include "view/DrawWndFrame.h"
#include "view/DrawWndView.h"

#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

int HoleCount(const CDrawWnd& plan)
{
    int n = 0;
    for (CDrawObject* o : plan.GetObjects())
        n += o->GetType() == OBJ_SLAB_HOLE ? 1 : 0;
    return n;
}

CSlab* MakeSlabOnBeams(CDrawWnd* plan)
{
    std::vector<CBeam*> beams;
    const POINT2D corners[] = {{0, 0}, {8, 0}, {8, 6}, {0, 6}};
    for (int i = 0; i < 4; ++i) {
        auto* beam = new CBeam(plan, OBJ_BEAM, 5);
        beam->AssignNewId();
        beam->SetVertexXY(0, corners[i].x, corners[i].y);
        beam->SetVertexXY(1, corners[(i + 1) % 4].x, corners[(i + 1) % 4].y);
        plan->GetObjects().Add(beam);
        beam->ConnectRestored();
        beams.push_back(beam);
    }
    plan->Regenerate();
    auto* slab = new CSlab(plan, CSlab::KIND_SLAB);
    slab->AssignNewId();
    for (CBeam* beam : beams)
        slab->AddParent(*beam, true);
    plan->GetObjects().Add(slab);
    plan->Regenerate();
    slab->UpdateExtents();
    return slab;
}

} // namespace

TEST(SlabHoleOnScreen, OpeningDrawnWithTheMouseAndUndone)
{
    CProject project("dosemeler");
    SetCurrentProject(&project);
    project.SetWorkingMode(CProject::MODE_FORMWORK);
    CDrawWnd* plan = project.GetStory(0)->GetWindow();
    CSlab* slab = MakeSlabOnBeams(plan);
    ASSERT_GT(slab->GetVertexCount(), 3);
    // A project to try the command on by hand.
    if (const char* folder = std::getenv("TESSARO_SCREENSHOTS"))
        project.Save(std::string(folder) + "/slab.prj");
    {
        CMainFrame frame;
        CDrawWndView* view = OpenStoryOnScreen(frame, *project.GetStory(0), 500);
        ASSERT_NE(view, nullptr);
        plan->ZoomToRect(-1, -1, 9, 7);
        ProcessEventsFor(300);
        const QImage before = view->grab().toImage();

        std::unique_ptr<CCommand> command(CreateCommand(CSholeCommand::ID_SHOLE, plan));
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetName(), "SHOLE");
        plan->StartCommand(std::move(command));
        auto pixel = [&](double x, double y) { return ClientPixel(*plan, x, y); };
        for (auto [x, y] : {std::pair{2.0, 2.0}, {5.0, 2.0}, {5.0, 4.0}, {2.0, 4.0}, {2.0, 2.0}}) {
            LeftClickAt(view, pixel(x, y));
            ProcessEventsFor(50);
        }
        ProcessEventsFor(300);
        ASSERT_EQ(HoleCount(*plan), 1);
        EXPECT_EQ(slab->GetChildCount(), 1);
        plan->Invalidate();
        ProcessEventsFor(300);
        SaveScreenshot(view, "slab-opening.png");
        const QImage drawn = view->grab().toImage();
        EXPECT_NE(drawn, before);

        plan->Undo();
        plan->Invalidate();
        ProcessEventsFor(300);
        EXPECT_EQ(HoleCount(*plan), 0);
        EXPECT_EQ(slab->GetChildCount(), 0);
        SaveScreenshot(view, "slab-opening-undone.png");
    }
    SetCurrentProject(nullptr);
}

// Two openings drawn with the mouse, one flush with the slab's left edge and one sharing its
// right edge, then a line hatch clicked into the slab: no fill line runs through an opening.
TEST(SlabHoleOnScreen, LineHatchKeepsOutOfFlushAndNeighbouringOpenings)
{
    CProject project("dosemeler");
    SetCurrentProject(&project);
    project.SetWorkingMode(CProject::MODE_FORMWORK);
    CDrawWnd* plan = project.GetStory(0)->GetWindow();
    CSlab* slab = MakeSlabOnBeams(plan);
    double left = 1e9;
    for (int i = 0; i < slab->GetVertexCount(); ++i)
        left = std::min(left, slab->X(i));
    const std::vector<std::vector<POINT2D>> openings = {
        {{left + 2, 2}, {left, 2}, {left, 4}, {left + 2, 4}, {left + 2, 2}},
        {{left + 2, 2}, {left + 4, 2}, {left + 4, 4}, {left + 2, 4}, {left + 2, 2}},
    };
    {
        CMainFrame frame;
        CDrawWndView* view = OpenStoryOnScreen(frame, *project.GetStory(0), 500);
        ASSERT_NE(view, nullptr);
        plan->ZoomToRect(-1, -1, 9, 7);
        ProcessEventsFor(300);
        auto pixel = [&](double x, double y) { return ClientPixel(*plan, x, y); };
        for (const std::vector<POINT2D>& corners : openings) {
            plan->StartCommand(std::unique_ptr<CCommand>(CreateCommand(CSholeCommand::ID_SHOLE, plan)));
            for (const POINT2D& p : corners) {
                LeftClickAt(view, pixel(p.x, p.y));
                ProcessEventsFor(50);
            }
            ProcessEventsFor(200);
        }
        ASSERT_EQ(HoleCount(*plan), 2);
        // A click lands within a pixel of the corner aimed at: the corners go exactly onto the
        // slab's edge and onto the shared edge, as snapping to them would put them.
        for (CDrawObject* o : plan->GetObjects()) {
            if (o->GetType() != OBJ_SLAB_HOLE)
                continue;
            for (int i = 0; i < o->GetVertexCount(); ++i) {
                const double x = std::round((o->X(i) - left) / 2.0) * 2.0 + left;
                o->SetVertexXY(i, x, std::round(o->Y(i)));
            }
        }
        plan->Regenerate();
        plan->StartCommand(std::unique_ptr<CCommand>(CreateCommand(CHatchCommand::ID_HATCH, plan)));
        LeftClickAt(view, pixel(6, 1));
        ProcessEventsFor(300);
        const CHatch* hatch = nullptr;
        for (CDrawObject* o : plan->GetObjects())
            if (o->GetType() == OBJ_HATCH)
                hatch = static_cast<const CHatch*>(o);
        ASSERT_NE(hatch, nullptr);
        ASSERT_FALSE(hatch->GetSegments().empty());
        // Each opening's inside, a little in from its edges.
        for (const std::vector<POINT2D>& corners : openings) {
            const double x0 = std::min(corners[0].x, corners[1].x) + 0.01;
            const double x1 = std::max(corners[0].x, corners[1].x) - 0.01;
            int through = 0;
            for (const SEGMENT2D& piece : hatch->GetSegments()) {
                const POINT2D mid{(piece.start.x + piece.end.x) / 2, (piece.start.y + piece.end.y) / 2};
                through += mid.x > x0 && mid.x < x1 && mid.y > 2.01 && mid.y < 3.99 ? 1 : 0;
            }
            EXPECT_EQ(through, 0) << "opening from x = " << x0;
        }
        plan->Invalidate();
        ProcessEventsFor(300);
        SaveScreenshot(view, "slab-openings-line-hatch.png");
    }
    SetCurrentProject(nullptr);
}
