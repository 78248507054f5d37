#pragma once
// Shared set-up of the wall tests: a project with one story whose plan draws into a recording
// device, the wall record put back after each test, walls placed on joints, stand-ins for the
// kinds that hang on walls (doors, slabs) and stand at joints (panels), and outline lookups.

#include "architecture/Wall.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/ObjectFactory.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "model/TypeCodes.h"
#include "structure/Column.h"
#include "structure/Slab.h"
#include "support/ClearedPlan.h"
#include "support/RecordingOutputDevice.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// A plain object of any type code with the given vertices (doors and windows, slabs, beams).
class CWallStandIn : public CDrawObject {
public:
    CWallStandIn(CDrawWnd* window, int32_t type, int vertices) : CDrawObject(window, vertices)
    {
        SetType(type);
        AddNodeSlots(2);
    }
    std::unique_ptr<CDrawObject> Clone() const override
    {
        auto copy = std::make_unique<CWallStandIn>(m_window, m_type, GetVertexCount());
        CopyBaseTo(*copy);
        return copy;
    }
};

// A square column of the size centred on its joint at (x, y).
inline CColumn& AddColumn(CDrawWnd* window, double x, double y, double size)
{
    auto* column = new CColumn(window);
    column->AssignNewId();
    column->SetOrigin({x, y});
    window->GetObjects().Add(column);
    column->ConnectNew();
    column->SetRectangle(size, size, size / 2, size / 2);
    return *column;
}

struct WALL_LAYOUT {
    POINT2D from;
    POINT2D to;
    double thickness = 0.2;
    double delta = 0.1;
    double plaster = 0.0;   // 0: no plaster
    int32_t hatch = CWall::kNoHatch;
};

class WallTest : public ::testing::Test {
protected:
    WallTest()
    {
        m_previousProject = CurrentProject();
        SetCurrentProject(&project);
        story = project.InsertStory(0, true);
        window = story->GetWindow();
        window->SetOutputDevice(&device);
        const CRawRecord record = TheSettings().Record(WALL_DEFAULTS);
        m_saved.assign(record.Data(), record.Data() + record.Size());
    }
    ~WallTest() override
    {
        CRawRecord record = TheSettings().Record(WALL_DEFAULTS);
        std::copy(m_saved.begin(), m_saved.end(), record.Data());
        SetObjectEditing(false);
        window->SetOutputDevice(nullptr);
        SetCurrentProject(m_previousProject);
    }

    // A wall of the window on joints at its ends, stored in its normal direction; the plan
    // is not regenerated.
    CWall& AddWall(const WALL_LAYOUT& layout, int32_t type = OBJ_WALL, CDrawWnd* target = nullptr)
    {
        CDrawWnd* w = target ? target : window;
        auto* wall = new CWall(w, type);
        wall->AssignNewId();
        wall->SetVertexXY(0, layout.from.x, layout.from.y);
        wall->SetVertexXY(1, layout.to.x, layout.to.y);
        if (type == OBJ_WALL) {
            wall->SetThickness(layout.thickness);
            wall->SetDelta(layout.delta);
        }
        wall->SetFlags2(OBJF2_PLASTER, layout.plaster > 0.0);
        wall->SetPlasterThickness(layout.plaster);
        wall->SetHatch(layout.hatch, 3, 7);
        wall->NormalizeDirection();
        EXPECT_EQ(wall->AddToDrawing(w, false), wall);
        return *wall;
    }

    std::vector<CWall*> AddWalls(const std::vector<WALL_LAYOUT>& layouts)
    {
        std::vector<CWall*> walls;
        for (const WALL_LAYOUT& layout : layouts)
            walls.push_back(&AddWall(layout));
        window->Regenerate();
        return walls;
    }

    // A door or window stand-in hanging on the wall, from a to b.
    CWallStandIn& AddOpening(CWall& wall, const POINT2D& a, const POINT2D& b)
    {
        auto* door = new CWallStandIn(window, OBJ_DOOR_WINDOW, 2);
        door->AssignNewId();
        door->SetVertexXY(0, a.x, a.y);
        door->SetVertexXY(1, b.x, b.y);
        window->GetObjects().Add(door);
        wall.AddChild(*door);
        door->AddParent(wall, false);
        return *door;
    }

    // Every object of the plan gone (the joints stay, empty).
    void ClearPlan()
    {
        RemoveEveryObject(*window);
    }

    // A real slab: the kind registry reads a slab's own fields through its type.
    CSlab& AddSlabOn(CWall& wall)
    {
        auto* slab = new CSlab(window, CSlab::KIND_ROOM);
        slab->AssignNewId();
        window->GetObjects().Add(slab);
        wall.AddChild(*slab);
        return *slab;
    }

    // A room's slab: every wall of the room its parent, in order, so that it takes its outline
    // from their faces.
    CSlab& AddSlabOnRoom(const std::vector<CWall*>& walls)
    {
        auto* slab = new CSlab(window, CSlab::KIND_ROOM);
        slab->AssignNewId();
        window->GetObjects().Add(slab);
        for (CWall* wall : walls)
            slab->AddParent(*wall, true);
        return *slab;
    }

    CProject project;
    CStory* story = nullptr;
    CDrawWnd* window = nullptr;
    CRecordingOutputDevice device{nullptr};

private:
    CProject* m_previousProject = nullptr;
    std::vector<uint8_t> m_saved;
};

// The segments of a list with the edge number, in list order.
inline std::vector<SEGMENT2D> Edges(const OUTLINE_LIST& list, int32_t edge)
{
    std::vector<SEGMENT2D> found;
    for (const OUTLINE_SEGMENT& piece : list)
        if (piece.edge == edge)
            found.push_back(piece.segment);
    return found;
}

#define EXPECT_POINT(p, ex, ey)            \
    do {                                   \
        EXPECT_NEAR((p).x, (ex), 1e-9);    \
        EXPECT_NEAR((p).y, (ey), 1e-9);    \
    } while (0)
