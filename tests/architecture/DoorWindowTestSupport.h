#pragma once
// Doors and windows in walls for the tests: the shipped types, a type with one rectangular
// or round opening, and a fixture that hangs real doors on the walls of WallTest and keeps the
// door/window record as it was.

#include "WallTestSupport.h"

#include "DioTestSupport.h"
#include "architecture/DioPassiveElements.h"
#include "architecture/DoorWindow.h"

#include <cmath>

inline std::unique_ptr<CDoorWindowType> ShippedType(const std::string& name)
{
    auto type = CDoorWindowType::Load(ShippedTypePath(name));
    EXPECT_FALSE(type->IsLoadFailed()) << name;
    return type;
}

// A type of design size 1 x 2 x 0.2 whose only element is an opening outline of n points in
// the wall plane (a rectangle for 4, else a ring round (0.5, 1)).
inline std::unique_ptr<CDoorWindowType> OpeningType(int n)
{
    auto type = std::make_unique<CDoorWindowType>();
    type->SetDesignSize(1.0, 2.0, 0.2);
    std::vector<POINT3D> points;
    if (n == 4) {
        points = {{0, 0, 0}, {1, 0, 0}, {1, 0, 2}, {0, 0, 2}};
    } else {
        for (int i = 0; i < n; ++i) {
            const double a = 2.0 * M_PI * i / n;
            points.push_back({0.5 + 0.5 * std::cos(a), 0.0, 1.0 + 0.5 * std::sin(a)});
        }
    }
    AddTestElement<CDioElementKind6>(*type, 1, points);
    return type;
}

struct DOOR_LAYOUT {
    int32_t reference = CDoorWindow::REFERENCE_AXIS;
    int32_t measuredFrom = CDoorWindow::FROM_START;
    double distance = 0.5;
    double width = 1.0;
    double height = 2.0;
};

class DoorWindowTest : public WallTest {
protected:
    DoorWindowTest()
    {
        const CRawRecord record = TheSettings().Record(DIO_DEFAULTS);
        m_savedDio.assign(record.Data(), record.Data() + record.Size());
    }
    ~DoorWindowTest() override
    {
        CRawRecord record = TheSettings().Record(DIO_DEFAULTS);
        std::copy(m_savedDio.begin(), m_savedDio.end(), record.Data());
    }

    // A door of the window hanging on the wall; the plan is not regenerated.
    CDoorWindow& AddDoor(CWall& wall, const DOOR_LAYOUT& layout,
                         std::unique_ptr<CDoorWindowType> type)
    {
        auto* door = new CDoorWindow(window);
        door->AssignNewId();
        door->SetReference(layout.reference);
        door->SetMeasuredFrom(layout.measuredFrom);
        door->SetDistance(layout.distance);
        door->SetWidth(layout.width);
        door->SetHeight(layout.height);
        door->SetDoorType(std::move(type));
        window->GetObjects().Add(door);
        door->AddParent(wall, true);
        return *door;
    }

private:
    std::vector<uint8_t> m_savedDio;
};

#define EXPECT_NEAR_POINT(p, ex, ey, tol)  \
    do {                                   \
        EXPECT_NEAR((p).x, (ex), (tol));   \
        EXPECT_NEAR((p).y, (ey), (tol));   \
    } while (0)
