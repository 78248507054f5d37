#pragma once
// Shared set-up of the drafting-object tests: a project and a drawing window whose output
// device records what objects draw, the primitive defaults put back after each test, and the
// GPD2 text helpers.

#include "model/GpdFile.h"
#include "model/LineType.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/ZelTestSupport.h"
#include "support/FormatTestSupport.h"
#include "support/RecordingOutputDevice.h"
#include "support/SettingsRecordGuard.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// A project, a plain 2D window with a recording device, and the drafting defaults of the
// program's settings kept and put back.
class DraftingTest : public ::testing::Test {
protected:
    DraftingTest() : window(nullptr, 0, "plan"), device(&window)
    {
        m_previousProject = CurrentProject();
        SetCurrentProject(&project);
        window.SetOutputDevice(&device);
        // A thousand pixels a unit, so that grip squares give back their world points.
        window.SetTransform(1000.0, 1000.0, 0.0, 0.0);
    }
    ~DraftingTest() override
    {
        window.SetOutputDevice(nullptr);
        SetCurrentProject(m_previousProject);
    }

    // The grip squares drawn, as world points (the centre of each MoveTo/LineTo square).
    std::vector<POINT2D> GripCentres() const;

    CProject project;
    CDrawWnd window;
    CRecordingOutputDevice device;

private:
    CProject* m_previousProject = nullptr;
    CSettingsRecordGuard m_savedDefaults{DRAFTING_DEFAULTS};
};

// A plain object of a type code whose area is its vertex polygon: slabs, openings and library
// objects until their classes exist.
class CStandInObject : public CDrawObject {
public:
    CStandInObject(CDrawWnd* window, int32_t code, const std::vector<POINT2D>& points)
        : CDrawObject(window, 0)
    {
        SetType(code);
        AssignNewId();
        for (const POINT2D& p : points)
            AppendVertex(p.x, p.y, 0.0);
    }
    void Draw() override { FillVertexPolygon(); }
    std::unique_ptr<CDrawObject> Clone() const override { return nullptr; }
};

// Doubles equal within 1e-9, for points computed by trigonometry.
#define EXPECT_NEAR_POINT(p, ex, ey)         \
    do {                                      \
        EXPECT_NEAR((p).x, (ex), 1e-9);       \
        EXPECT_NEAR((p).y, (ey), 1e-9);       \
    } while (0)
