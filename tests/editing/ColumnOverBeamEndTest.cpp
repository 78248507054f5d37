// Every command that changes a column's section or its place at a joint, leaving a column
// that reaches over the far end of one side of a beam it holds and not of the other: TRCLMN
// (an edge onto a beam's side), the column's sheet through OBJEDIT, a turn of the column, a
// joint dragged under the column. Beside the every-kind plan, beams round a rectangle with a
// column at each corner and a slab in them; the odd column stands at the beam's start or at
// its end. After the step the plan saves as a whole regeneration leaves it (the step
// regenerates only around the column, taking the joints in another order), and its undo gives
// the plan as it was.

#include "EditingTestSupport.h"

#include "editing/ObjeditCommand.h"
#include "editing/RotateCommand.h"
#include "editing/StrnodeCommand.h"
#include "editing/TrclmnCommand.h"
#include "structure/Beam.h"
#include "structure/Column.h"
#include "structure/ColumnDialogs.h"
#include "structure/Slab.h"
#include "support/AddedBeam.h"
#include "support/SavedPlanBytes.h"

#include <functional>

namespace {

// The section the column's sheet gives: x and y lengths, then the joint's distances from the
// left and the top edge.
double g_section[4] = {0.4, 0.4, 0.2, 0.2};

bool ScriptedColumnSheet(CDrawWnd*, CColumn* column)
{
    if (!column)
        return false;
    column->SetRectangle(g_section[0], g_section[1], g_section[2], g_section[3]);
    return true;
}

}  // namespace

class ColumnOverBeamEnd : public EditingTest {
protected:
    ColumnOverBeamEnd() : m_previousSheet(SetColumnSettingsSheetRunner(&ScriptedColumnSheet))
    {
        // Beams can be edited in the structural working mode only.
        project.SetWorkingMode(1);
        const POINT2D corners[4] = {{5, 15}, {12, 15}, {12, 20}, {5, 20}};
        for (const POINT2D& c : corners) {
            auto* column = new CColumn(window);
            column->AssignNewId();
            column->SetOrigin(c);
            window->GetObjects().Add(column);
            column->ConnectNew();
            column->SetRectangle(0.4, 0.4, 0.2, 0.2);
            m_columns.push_back(column->GetId());
        }
        std::vector<CBeam*> beams;
        for (int i = 0; i < 4; ++i)
            beams.push_back(AddBeamToWindow(window, corners[i], corners[(i + 1) % 4]));
        // Beams whose near sides TRCLMN takes as targets: x 4.125 and 12.875.
        AddBeamToWindow(window, {4, 12}, {4, 23});
        AddBeamToWindow(window, {13, 12}, {13, 23});
        window->Regenerate();
        auto* slab = new CSlab(window, CSlab::KIND_SLAB);
        slab->AssignNewId();
        for (CBeam* beam : beams)
            slab->AddParent(*beam, true);
        slab->SetSide(CSlab::SIDE_LEFT);
        window->GetObjects().Add(slab);
        slab->FollowParents();
        window->Regenerate();
    }
    ~ColumnOverBeamEnd() override { SetColumnSettingsSheetRunner(m_previousSheet); }

    // The column at the bottom beam's start (5, 15) or its end (12, 15), given the section.
    CColumn& OddColumn(bool atEnd, double xLength, double yLength, double deltaX, double deltaY)
    {
        // Looked up by id: an undo puts back a copy of an edited column.
        auto& column = static_cast<CColumn&>(*Object(m_columns[atEnd ? 1 : 0]));
        column.SetRectangle(xLength, yLength, deltaX, deltaY);
        window->Regenerate();
        return column;
    }

    std::vector<int32_t> m_columns;
    ColumnSettingsSheetRunner m_previousSheet;
};

TEST_F(ColumnOverBeamEnd, EachColumnChangeLeavesThePlanAsAWholeRegeneration)
{
    // From the joint, the bottom beam's far end lies 7 m right (odd column at its start) or
    // left (at its end). Each step leaves the odd column 0.2 m high above the axis, from 0.2
    // behind the joint to about 0.9 past the far end: over the beam's upper side to its far
    // end, clear of the lower side.
    struct Case {
        const char* name;
        // The odd column's section before the step (see OddColumn), at the beam's start.
        double xLength, yLength, deltaX, deltaY;
        std::function<void(CColumn& column, bool atEnd)> step;
    };
    const Case cases[] = {
        {"TRCLMN: the edge towards the far end onto a beam's side", 0.4, 0.2, 0.2, 0.2,
         [this](const CColumn& column, bool atEnd) {
             const POINT2D o = column.GetOrigin();
             Start(CTrclmnCommand::ID_TRCLMN);
             Click(o.x, o.y + 0.1);
             Click(o.x + (atEnd ? -0.2 : 0.2), o.y + 0.1);
             Click(atEnd ? 4.1 : 12.9, 17.5);
         }},
        {"OBJEDIT: the column's sheet makes it longer", 0.4, 0.2, 0.2, 0.2,
         [this](CColumn& column, bool atEnd) {
             const double section[4] = {8.1, 0.2, atEnd ? 7.9 : 0.2, 0.2};
             std::copy(section, section + 4, g_section);
             column.Select();
             window->RebuildSelection();
             Start(CObjeditCommand::ID_OBJEDIT);
         }},
        // Below the axis and pointing away from the far end before the turn.
        {"ROTATE: the column turned half a turn about its joint", 8.1, 0.2, 7.9, 0.0,
         [this](CColumn& column, bool) {
             const POINT2D o = column.GetOrigin();
             column.Select();
             window->RebuildSelection();
             Start(CRotateCommand::ID_ROTATE);
             EndSelection();
             Click(o.x, o.y);
             Click(o.x + 2, o.y);
             Move(o.x, o.y + 2);
             Click(o.x - 2, o.y);
         }},
        // The column reaches 4.5 m towards the far end, which comes 3 m nearer.
        {"STRNODE: the far joint dragged under the column", 4.7, 0.2, 0.2, 0.2,
         [this](CColumn&, bool atEnd) {
             const POINT2D far = atEnd ? POINT2D{5, 15} : POINT2D{12, 15};
             const double towards = atEnd ? 3 : -3;
             Start(CStrnodeCommand::ID_STRNODE);
             Click(far.x, far.y);
             EndSelection();
             Click(far.x, far.y);
             Move(far.x + towards / 2, far.y);
             Click(far.x + towards, far.y);
         }},
    };
    for (const Case& c : cases) {
        for (const bool atEnd : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (atEnd ? ", at the end" : ", at the start"));
            // At the end the section is mirrored about the joint.
            CColumn& column = OddColumn(atEnd, c.xLength, c.yLength, atEnd ? c.xLength - c.deltaX : c.deltaX, c.deltaY);
            window->ClearUndo();
            const SAVED_PLAN before = SavePlanBytes(*window);
            const int32_t undoBefore = window->GetUndoCurrent();
            c.step(column, atEnd);
            window->CancelCommands();
            window->DeselectAllObjects();
            window->RebuildSelection();
            ASSERT_GT(window->GetUndoCurrent(), undoBefore);
            EXPECT_EQ(CheckPlanConsistency(*window, true), "");
            const SAVED_PLAN local = SavePlanBytes(*window);
            window->Regenerate();
            EXPECT_EQ(CompareSavedPlans(local, SavePlanBytes(*window)), "") << "a whole regeneration changed the plan";
            while (window->GetUndoCurrent() > undoBefore)
                window->Undo();
            EXPECT_EQ(CompareSavedPlans(before, SavePlanBytes(*window)), "");
            // The next case starts from the square columns again.
            OddColumn(atEnd, 0.4, 0.4, 0.2, 0.2);
        }
    }
}
