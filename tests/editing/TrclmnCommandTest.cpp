// TRCLMN on columns beside the every-kind plan, by scripted clicks: an edge moved onto an axis
// outside or inside a 0.40 x 0.60 column resizes it with the opposite edge kept, for each of
// the four edges; a slanted axis makes a polygon column with a new name; converging
// neighbours collapse the edge; the wall-like test at 1.40 and 1.39; the refusals.

#include "EditingTestSupport.h"

#include "editing/TrclmnCommand.h"
#include "structure/Axis.h"
#include "structure/Beam.h"
#include "structure/Column.h"
#include "support/SettingsRecordGuard.h"

#include <cmath>

class TrclmnTest : public EditingTest {
protected:
    TrclmnTest() { project.SetWorkingMode(1); }

    CColumn& AddColumnAt(double x, double xLength, double yLength)
    {
        auto* column = new CColumn(window);
        column->AssignNewId();
        // As the placing command does: the next column gets the next name.
        window->SetNamingCounter(COUNTER_COLUMN, window->GetNamingCounter(COUNTER_COLUMN) + 1);
        column->SetOrigin({x, 10});
        window->GetObjects().Add(column);
        column->ConnectNew();
        column->SetRectangle(xLength, yLength, xLength / 2, yLength / 2);
        column->Regenerate();
        column->UpdateExtents();
        return *column;
    }
    CAxis& AddAxis(POINT2D p, POINT2D q)
    {
        auto* axis = new CAxis(window);
        axis->AssignNewId();
        axis->SetExtendToBorder(false);
        axis->SetVertexXY(0, p.x, p.y);
        axis->SetVertexXY(1, q.x, q.y);
        window->GetObjects().Add(axis);
        axis->Rejoin();
        axis->Regenerate();
        axis->UpdateExtents();
        return *axis;
    }
    std::vector<CColumn*> ColumnsNear(double x) const
    {
        std::vector<CColumn*> out;
        for (CDrawObject* o : window->GetObjects())
            if (o->GetType() == OBJ_COLUMN && std::fabs(static_cast<CColumn*>(o)->GetOrigin().x - x) < 1e-9)
                out.push_back(static_cast<CColumn*>(o));
        return out;
    }
    int Boxes(int id) const
    {
        int n = 0;
        for (const auto& box : driver.Boxes())
            n += box.text == Text(id);
        return n;
    }
    CSettingsRecordGuard m_savedAxis{AXIS_DEFAULTS};
};

TEST_F(TrclmnTest, EdgeOntoAParallelAxisResizesAndKeepsTheOppositeEdge)
{
    // A 0.40 x 0.60 column about (x, 10): left 0.2 left of the joint, top 0.3 above it.
    struct Case {
        const char* name;
        POINT2D edge;          // the click on the edge, from the joint
        POINT2D from, to;      // the axis, from the joint
        double xLength, yLength, deltaX, deltaY;
    };
    const Case cases[] = {
        {"top, 0.10 outside", {0, 0.3}, {-2, 0.4}, {2, 0.4}, 0.4, 0.7, 0.2, 0.4},
        {"top, 0.10 inside", {0, 0.3}, {-2, 0.2}, {2, 0.2}, 0.4, 0.5, 0.2, 0.2},
        {"right, outside", {0.2, 0}, {0.3, -3}, {0.3, 3}, 0.5, 0.6, 0.2, 0.3},
        {"bottom, outside", {0, -0.3}, {-2, -0.5}, {2, -0.5}, 0.4, 0.8, 0.2, 0.3},
        {"left, inside", {-0.2, 0}, {-0.1, -3}, {-0.1, 3}, 0.3, 0.6, 0.1, 0.3},
    };
    double x = 14;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 5;
        CColumn& column = AddColumnAt(x, 0.4, 0.6);
        AddAxis({x + c.from.x, 10 + c.from.y}, {x + c.to.x, 10 + c.to.y});
        window->Regenerate();
        const std::string name = column.GetName();
        const int32_t id = column.GetId();
        const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
        Start(CTrclmnCommand::ID_TRCLMN);
        EXPECT_EQ(status.Last(), Text(CTrclmnCommand::IDS_PICK_COLUMN));
        Click(x, 10);
        EXPECT_EQ(status.Last(), Text(CTrclmnCommand::IDS_PICK_EDGE));
        Click(x + c.edge.x, 10 + c.edge.y);
        EXPECT_EQ(status.Last(), Text(CTrclmnCommand::IDS_PICK_TARGET));
        // On the axis, away from the column.
        Click(x + (c.from.x + c.to.x) / 2 + (c.from.y == c.to.y ? 1.5 : 0),
              10 + (c.from.y + c.to.y) / 2 + (c.from.x == c.to.x ? 2.5 : 0));
        EXPECT_FALSE(Running());
        auto* now = static_cast<CColumn*>(Object(id));
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->GetColumnType(), CColumn::TYPE_RECTANGULAR);
        EXPECT_EQ(now->GetName(), name);
        EXPECT_NEAR(now->GetXLength(), c.xLength, 1e-9);
        EXPECT_NEAR(now->GetYLength(), c.yLength, 1e-9);
        EXPECT_NEAR(now->GetDeltaX(), c.deltaX, 1e-9);
        EXPECT_NEAR(now->GetDeltaY(), c.deltaY, 1e-9);
        EXPECT_FALSE(now->IsSelected());
        EXPECT_EQ(LastGroupSize(), 3);
        ExpectUndoRedo(before, c.name);
    }
}

// A beam or a wall as the target: the edge goes to the side of it nearer the click.
TEST_F(TrclmnTest, EdgeOntoTheNearerSideOfABeamOrWall)
{
    struct Case {
        const char* name;
        bool beam;       // else a wall
        double click;    // the target click's height above the joint
        double yLength, deltaY;
    };
    // The beam runs 0.5 above the joint, 0.25 wide (sides 0.375, 0.625); the wall 1.0 above
    // it, 0.4 thick (sides 0.8, 1.2); the top edge starts at 0.3. Clicks fall on whole pixels.
    const Case cases[] = {
        {"beam, lower side", true, 0.4, 0.675, 0.375},
        {"beam, upper side", true, 0.6, 0.925, 0.625},
        {"wall, lower side", false, 0.9, 1.1, 0.8},
        {"wall, upper side", false, 1.1, 1.5, 1.2},
    };
    double x = 14;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 8;
        CColumn& column = AddColumnAt(x, 0.4, 0.6);
        if (c.beam) {
            auto* beam = new CBeam(window, OBJ_BEAM, 5);
            beam->AssignNewId();
            beam->SetVertexXY(0, x - 3, 10.5);
            beam->SetVertexXY(1, x + 3, 10.5);
            beam->SetThickness(0.25);
            beam->SetDelta(0.125);
            window->GetObjects().Add(beam);
            beam->ConnectRestored();
        } else {
            AddWall({{x - 3, 11}, {x + 3, 11}, 0.4, 0.2});
        }
        // Walls are picked in the architectural mode only.
        project.SetWorkingMode(c.beam ? CProject::MODE_FORMWORK : CProject::MODE_ARCHITECTURAL);
        window->Regenerate();
        const int32_t id = column.GetId();
        const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
        Start(CTrclmnCommand::ID_TRCLMN);
        Click(x, 10);
        Click(x, 10.3);
        Click(x + 2, 10 + c.click);
        EXPECT_FALSE(Running());
        auto* now = static_cast<CColumn*>(Object(id));
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->GetColumnType(), CColumn::TYPE_RECTANGULAR);
        EXPECT_NEAR(now->GetXLength(), 0.4, 1e-9);
        EXPECT_NEAR(now->GetYLength(), c.yLength, 1e-9);
        EXPECT_NEAR(now->GetDeltaX(), 0.2, 1e-9);
        EXPECT_NEAR(now->GetDeltaY(), c.deltaY, 1e-9);
        EXPECT_EQ(LastGroupSize(), 3);
        ExpectUndoRedo(before, c.name);
    }
}

// The band, drawn by inverting the screen, runs from the column's joint and then from the edge
// pick to the cursor; each move erases the last one, and the end of the command leaves none.
TEST_F(TrclmnTest, TheBandFollowsTheCursorAndIsErasedAtTheEnd)
{
    for (const bool completed : {false, true}) {
        SCOPED_TRACE(completed ? "completed" : "Esc");
        const double x = completed ? 30 : 20;
        AddColumnAt(x, 0.4, 0.6);
        AddAxis({x - 2, 10.5}, {x + 2, 10.5});
        window->Regenerate();
        Start(CTrclmnCommand::ID_TRCLMN);
        Click(x, 10);
        device.Clear();
        Move(x + 1, 11);
        EXPECT_EQ(device.Count("DrawSolidLine"), 4);
        Move(x + 1.5, 11.5);
        EXPECT_EQ(device.Count("DrawSolidLine"), 4 + 8);
        Click(x, 10.3);   // the edge: the band is erased and starts again from here
        EXPECT_EQ(device.Count("DrawSolidLine") % 8, 0);
        device.Clear();
        Move(x + 1, 10.5);
        const std::vector<RECORDED_CALL> band = device.CallsOf("DrawSolidLine");
        ASSERT_EQ(band.size(), 4u);
        EXPECT_EQ(band[0].args, (std::vector<double>{x, 10.3, x + 1, 10.3}));
        device.Clear();
        if (completed) {
            Click(x + 1, 10.5);
            EXPECT_FALSE(Running());
        } else {
            Key(27);
        }
        // The end draws the same rectangle once more, which puts the screen back.
        const std::vector<RECORDED_CALL> end = device.CallsOf("DrawSolidLine");
        ASSERT_GE(end.size(), 4u);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(end[i].args, band[i].args) << i;
    }
}

TEST_F(TrclmnTest, SlantedOrConvergingTargetsMakeAPolygonColumnWithANewName)
{
    CColumn& column = AddColumnAt(20, 0.4, 0.6);
    AddAxis({18, 10.2}, {22, 10.6});
    window->Regenerate();
    const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
    const std::string name = column.GetName();
    const int32_t counter = window->GetNamingCounter(COUNTER_COLUMN);
    column.Select();
    window->RebuildSelection();
    Start(CTrclmnCommand::ID_TRCLMN);   // the selected column is taken
    EXPECT_EQ(status.Last(), Text(CTrclmnCommand::IDS_PICK_EDGE));
    Click(20, 10.3);
    Click(21.5, 10.45);
    EXPECT_FALSE(Running());
    std::vector<CColumn*> columns = ColumnsNear(20);
    ASSERT_EQ(columns.size(), 1u);
    CColumn& polygon = *columns[0];
    EXPECT_EQ(polygon.GetColumnType(), CColumn::TYPE_POLYGON);
    EXPECT_NE(polygon.GetName(), name);
    EXPECT_EQ(window->GetNamingCounter(COUNTER_COLUMN), counter + 1);
    EXPECT_EQ(polygon.GetPolygonPoints().size(), 4u);
    double top = -1e9;
    for (const POINT2D& p : polygon.GetPolygonPoints())
        top = std::max(top, p.y);
    EXPECT_NEAR(top, 0.4 + 0.2 * 0.1, 1e-9);   // the right corner on the slanted axis
    EXPECT_EQ(LastGroupSize(), 4);
    EXPECT_EQ(CheckPlanConsistency(*window, true), "");
    window->Undo();
    EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*window)), "");

    // A trapezoid whose sides meet 0.5 above the joint: a target above that point collapses
    // the top edge to it, leaving a triangle.
    auto* trapezoid = new CColumn(window);
    trapezoid->AssignNewId();
    trapezoid->SetOrigin({30, 10});
    window->GetObjects().Add(trapezoid);
    trapezoid->ConnectNew();
    trapezoid->SetPolygonSection({{-0.4, -0.3}, {-0.1, 0.3}, {0.1, 0.3}, {0.4, -0.3}}, false);
    trapezoid->Regenerate();
    trapezoid->UpdateExtents();
    AddAxis({28, 10.8}, {32, 10.8});
    window->Regenerate();
    Start(CTrclmnCommand::ID_TRCLMN);
    Click(30, 10);
    Click(30, 10.3);
    Click(31.5, 10.8);
    columns = ColumnsNear(30);
    ASSERT_EQ(columns.size(), 1u);
    ASSERT_EQ(columns[0]->GetPolygonPoints().size(), 3u);
    top = -1e9;
    for (const POINT2D& p : columns[0]->GetPolygonPoints())
        top = std::max(top, p.y);
    EXPECT_NEAR(top, 0.5, 1e-9);
}

TEST_F(TrclmnTest, WallLikeColumnsAndImpossibleTargetsAreRefused)
{
    CColumn& wallLike = AddColumnAt(20, 0.2, 1.4);
    CColumn& accepted = AddColumnAt(25, 0.2, 1.39);
    AddAxis({20.3, 5}, {20.3, 15});
    window->Regenerate();
    Start(CTrclmnCommand::ID_TRCLMN);
    Click(20, 10);
    EXPECT_EQ(Boxes(CTrclmnCommand::IDS_NOT_POSSIBLE), 1);
    EXPECT_EQ(status.Last(), Text(CTrclmnCommand::IDS_PICK_COLUMN));   // keeps waiting
    Click(25, 10);
    EXPECT_EQ(status.Last(), Text(CTrclmnCommand::IDS_PICK_EDGE));
    // Its top edge onto the vertical axis: the axis runs along the neighbouring edges.
    Click(25, 10.7);
    Click(20.3, 13);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Boxes(CTrclmnCommand::IDS_NOT_POSSIBLE), 2);
    EXPECT_FALSE(accepted.IsSelected());
    // The top edge moved below the bottom one would leave no section.
    AddAxis({23, 8}, {27, 8});
    window->Regenerate();
    const PLAN_SNAPSHOT unchanged = TakePlanSnapshot(*window);
    Start(CTrclmnCommand::ID_TRCLMN);
    Click(25, 10);
    Click(25, 10.7);
    Click(26.5, 8);
    EXPECT_EQ(Boxes(CTrclmnCommand::IDS_NOT_POSSIBLE), 3);
    EXPECT_EQ(ComparePlans(unchanged, TakePlanSnapshot(*window)), "");
    // A wall-like column selected beforehand is taken without the test.
    wallLike.Select();
    window->RebuildSelection();
    Start(CTrclmnCommand::ID_TRCLMN);
    EXPECT_EQ(status.Last(), Text(CTrclmnCommand::IDS_PICK_EDGE));
    Key(27);
    EXPECT_FALSE(wallLike.IsSelected());
    EXPECT_EQ(window->GetUndoCurrent(), 0);
}
