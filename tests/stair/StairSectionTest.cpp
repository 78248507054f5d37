// A stair in a section stands where its own faces put it, on its story's floor raised by its
// elevation: the lowest and highest drawn points are those of the generated faces moved up by
// the two, for every construction method. What lies below the floor is the bearing part the
// method builds under the first riser (a slab's soffit, the stringers), never a step.
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Story.h"
#include "render/SectionTestSupport.h"
#include "stair/Stair.h"
#include "stair/StairTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace section_test;

TEST(StairSection, TheStairStandsOnItsFloorInASectionAlongItsFlight)
{
    struct LIFT {
        double story, stair;
    };
    for (int method : {0, 1, 2, 3})
        for (const LIFT lift : {LIFT{0.0, 0.0}, LIFT{3.0, 0.5}}) {
            SCOPED_TRACE("method " + std::to_string(method) + ", story at " + std::to_string(lift.story) +
                         ", stair at " + std::to_string(lift.stair));
            CProject project("merdiven");
            SetCurrentProject(&project);
            CStory* story = project.GetStory(0);
            story->PutElevation(lift.story);
            CDrawWnd* window = story->GetWindow();
            auto definition = [] {
                CScriptedModalDriver driver;
                CModalDriverScope scope(driver);
                auto d = std::make_unique<CStairDefinition>();
                d->ReadText(SourceDir() + "/data/STAIR/DUZ.TWR");
                return d;
            }();
            definition->SetConstructionMethod(method);
            auto stair = std::make_unique<CStair>(window, std::move(definition));
            stair->AssignNewId();
            stair->SetVertexXY(0, 0.0, 0.0);
            stair->SetElevation(lift.stair);
            CStair& placed = *stair;
            window->GetObjects().Add(stair.release());
            placed.GetDefinition()->Regenerate3D(true);
            double low = 1e300, high = -1e300;
            for (const STAIR_FACE& face : placed.GetDefinition()->Faces())
                for (const POINT3D& p : face.vertices) {
                    low = std::min(low, p.z);
                    high = std::max(high, p.z);
                }
            // Beside the flight, looking at its side; nothing cut.
            SECTION_LINE line = MakeLine({{-5.0, -2.0}, {-5.0, 8.0}}, 90.0, 0);
            CSectionJob job(&line, window, CSectionJob::MODE_SECTION);
            job.CollectStories();
            ASSERT_TRUE(job.CutAndHide());
            double drawnLow = 1e300, drawnHigh = -1e300;
            for (const SECTION_EDGE* edge : job.Edges().Live())
                // The ground line lies behind everything.
                if (edge->visible && edge->unsplit.start.y < 1e4)
                    for (const POINT2D& p : {edge->segment.start, edge->segment.end}) {
                        drawnLow = std::min(drawnLow, p.y);
                        drawnHigh = std::max(drawnHigh, p.y);
                    }
            const double floor = lift.story + lift.stair;
            EXPECT_NEAR(drawnLow, floor + low, 1e-9);
            EXPECT_NEAR(drawnHigh, floor + high, 1e-9);
            // Only the bearing part reaches below the floor, by the slab's thickness or the
            // stringers' depth at most.
            EXPECT_GE(low, method == 1 ? 0.0 : -0.3 - 1e-9);
            SetCurrentProject(nullptr);
        }
}

} // namespace
