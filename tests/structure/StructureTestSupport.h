#pragma once
// Shared set-up of the structural-object tests: a project with one story whose window draws
// into a recording device, the structural records put back after each test, a column made on
// a joint, a stand-in slab and label widths the tests can compute.

#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "model/TypeCodes.h"
#include "platform/LogFont.h"
#include "structure/Column.h"
#include "structure/Load.h"
#include "support/RecordingOutputDevice.h"
#include "support/TestEnvironment.h"
#include "support/SettingsRecordGuard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A slab as the members see it: only its kind and name matter.
class CSlabStandIn : public CDrawObject {
public:
    explicit CSlabStandIn(CDrawWnd* window) : CDrawObject(window, 0) { SetType(OBJ_SLAB); }
    std::unique_ptr<CDrawObject> Clone() const override
    {
        auto copy = std::make_unique<CSlabStandIn>(m_window);
        CopyBaseTo(*copy);
        return copy;
    }
};

// Half a letter height per character: member label widths the tests can compute.
inline double FakeLabelWidth(const std::string& text, const LOGFONT&, double height, double)
{
    return double(text.size()) * height * 0.5;
}

class StructureTest : public ::testing::Test {
protected:
    StructureTest()
    {
        m_previousProject = CurrentProject();
        SetCurrentProject(&project);
        story = project.InsertStory(0, true);
        window = story->GetWindow();
        window->SetOutputDevice(&device);
    }
    ~StructureTest() override
    {
        window->SetOutputDevice(nullptr);
        SetCurrentProject(m_previousProject);
    }

    // A rectangular column of the window on a joint at (x, y), brought up to date.
    CColumn& MakeColumn(double x, double y, double xLength = 0.5, double yLength = 0.25,
                        double deltaX = 0.0, double deltaY = 0.0, double angle = 0.0,
                        CDrawWnd* target = nullptr)
    {
        CDrawWnd* w = target ? target : window;
        auto* column = new CColumn(w);
        column->AssignNewId();
        column->SetPlanAngle(angle);
        column->SetOrigin({x, y});
        w->GetObjects().Add(column);
        column->ConnectNew();
        column->SetRectangle(xLength, yLength, deltaX, deltaY);
        column->Regenerate();
        return *column;
    }

    CProject project;
    CStory* story = nullptr;
    CDrawWnd* window = nullptr;
    CRecordingOutputDevice device{nullptr};

private:
    CProject* m_previousProject = nullptr;
    // The records the tests may change, put back after each test.
    CSettingsRecordGuard m_saved{COLUMN_DEFAULTS, LOAD_DEFAULTS, BEAM_DEFAULTS, PANEL_DEFAULTS,
                                 TIE_BEAM_DEFAULTS, FOOTING_DEFAULTS};
};

#define EXPECT_POINT(p, ex, ey)            \
    do {                                   \
        EXPECT_NEAR((p).x, (ex), 1e-9);    \
        EXPECT_NEAR((p).y, (ey), 1e-9);    \
    } while (0)
