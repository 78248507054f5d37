#pragma once
// Shared set-up of the roof tests: a project and a drawing window with a recording device,
// the roof defaults put back after each test, outlines to build roofs from, and the face
// checks every generated roof must pass.

#include "architecture/Roof.h"
#include "model/DrawWnd.h"
#include "model/GpdFile.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/ZelTestSupport.h"
#include "render/Renderer.h"
#include "support/FormatTestSupport.h"
#include "support/RecordingOutputDevice.h"
#include "support/SettingsRecordGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

class RoofTest : public ::testing::Test {
protected:
    RoofTest() : window(nullptr, 0, "plan"), device(&window)
    {
        m_previousProject = CurrentProject();
        SetCurrentProject(&project);
        window.SetOutputDevice(&device);
        window.SetTransform(1000.0, 1000.0, 0.0, 0.0);
    }
    ~RoofTest() override
    {
        window.SetOutputDevice(nullptr);
        SetCurrentProject(m_previousProject);
    }

    // A roof of the window (not in its object set) over the counter-clockwise outline, one
    // slope per edge (the last slope repeats), generated.
    std::unique_ptr<CRoof> MakeRoof(const std::vector<POINT2D>& outline,
                                    const std::vector<double>& slopes, double offset = 0.0)
    {
        auto roof = std::make_unique<CRoof>(&window);
        roof->SetEaveOffset(offset);
        const size_t n = outline.size();
        for (size_t i = 0; i < n; ++i) {
            const POINT2D& a = outline[i];
            const POINT2D& b = outline[(i + 1) % n];
            roof->AddEdge(a.x, a.y, b.x, b.y, slopes[std::min(i, slopes.size() - 1)]);
        }
        roof->Rejoin();
        return roof;
    }

    CProject project;
    CDrawWnd window;
    CRecordingOutputDevice device;

private:
    CProject* m_previousProject = nullptr;
    CSettingsRecordGuard m_savedDefaults{ROOF_DEFAULTS};
};

// Outlines, counter-clockwise.
inline std::vector<POINT2D> Rectangle(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}
inline std::vector<POINT2D> LOutline()
{
    return {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}};
}
inline std::vector<POINT2D> TOutline()
{
    return {{4, 0}, {8, 0}, {8, 6}, {12, 6}, {12, 10}, {0, 10}, {0, 6}, {4, 6}};
}
inline std::vector<POINT2D> UOutline()
{
    return {{0, 0}, {12, 0}, {12, 10}, {8, 10}, {8, 4}, {4, 4}, {4, 10}, {0, 10}};
}

// Signed plan area of a closed polygon.
inline double PlanArea(const std::vector<POINT3D>& polygon)
{
    double area = 0.0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const POINT3D& a = polygon[i];
        const POINT3D& b = polygon[(i + 1) % polygon.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2.0;
}

inline double PlaneDistance(const PLANE3D& plane, const POINT3D& p)
{
    return plane.a * p.x + plane.b * p.y + plane.c * p.z + plane.d;
}

// Every face closes into a polygon whose vertices lie on the face's plane.
inline void ExpectFacesCloseOnTheirPlanes(const CRoof& roof)
{
    for (int i = 0; i < roof.GetEdgeCount(); ++i) {
        const CRoofEdge& edge = roof.GetEdge(i);
        std::vector<POINT3D> polygon;
        EXPECT_TRUE(edge.WalkOutline(polygon)) << "face " << i;
        for (const POINT3D& p : polygon)
            EXPECT_NEAR(PlaneDistance(edge.plane, p), 0.0, 1e-6) << "face " << i;
    }
}

// Every polygon of the render scene, in the order added.
inline std::vector<const RENDER_POLYGON*> ScenePolygons(const CRenderer& scene)
{
    std::vector<const RENDER_POLYGON*> all;
    for (const auto& story : scene.Stories())
        for (const auto& group : story->groups)
            for (const auto& p : group->polygons)
                all.push_back(p.get());
    return all;
}
