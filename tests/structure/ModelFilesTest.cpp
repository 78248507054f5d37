// Structural objects through the model file and the project file: a model file with columns,
// loads and members opens into the story plans, and a project saved and opened again saves
// the same bytes.

#include "model/DrawWnd.h"
#include "model/GpdModelFile.h"
#include "model/TypeCodes.h"
#include "model/Project.h"
#include "model/Story.h"
#include "model/ProjectTestSupport.h"
#include "model/ZelTestSupport.h"
#include "structure/Axis.h"
#include "structure/Beam.h"
#include "structure/Column.h"
#include "structure/Load.h"
#include "structure/SingleFooting.h"
#include "structure/StripFoundation.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Compares the stored type code only. A panel is kept as an OBJ_BEAM with subtype 17, so it counts
// here as a beam, and telling it apart takes GetEffectiveType.
int CountOfType(const CDrawWnd& window, int32_t type)
{
    int n = 0;
    for (const CDrawObject* object : window.GetObjects())
        n += object->GetType() == type ? 1 : 0;
    return n;
}

// Runs two legs. A model file written from one project is loaded into a second, which saves
// first.prj, and a third project reads first.prj and saves second.prj. The byte comparison
// therefore covers a project whose objects came from the model file, not the one built by hand.
TEST(ColumnModelFiles, ModelFileOpensAndProjectSavesTheSameBytesAgain)
{
    // The current project is a global setting that SaveGpdFile and LoadGpdFile work on without
    // being given a project. Each block makes its own project current before using them, and the
    // caller's project is put back at the end.
    CProject* previous = CurrentProject();
    CTempDir dir;
    {
        CProject source("kaynak");
        SetCurrentProject(&source);
        CDrawWnd* window = source.GetStory(0)->GetWindow();
        auto* column = new CColumn(window);
        column->AssignNewId();
        column->SetOrigin({1, 1});
        // The column joins the window's list first and is connected afterwards. The section is set
        // last, with offsets of half its size: 0.25 of 0.5 and 0.15 of 0.3.
        window->GetObjects().Add(column);
        column->ConnectNew();
        column->SetRectangle(0.5, 0.3, 0.25, 0.15);
        auto* polygon = new CColumn(window);
        polygon->AssignNewId();
        polygon->SetOrigin({5, 1});
        window->GetObjects().Add(polygon);
        polygon->ConnectNew();
        // Three points are the fewest a polygon column may have. The damage test below expects a
        // block with two to be refused.
        polygon->SetPolygonSection({{0, 0}, {0.4, 0}, {0.2, 0.4}}, false);
        auto* load = new CLoad(window, CLoad::TYPE_LINE);
        load->AssignNewId();
        // Only the second vertex is set, so the first keeps the position the constructor gave it.
        load->SetVertexXY(1, 4, 0);
        window->GetObjects().Add(load);
        ASSERT_TRUE(SaveGpdFile(dir.File("model.gpd")));
    }
    {
        CProject opened("hedef");
        SetCurrentProject(&opened);
        // The load goes into the project made current just above, whose story is then inspected.
        ASSERT_TRUE(LoadGpdFile(dir.File("model.gpd")));
        const CDrawWnd& window = *opened.GetStory(0)->GetWindow();
        // One rectangular and one polygon column share the same type code, hence two.
        EXPECT_EQ(CountOfType(window, OBJ_COLUMN), 2);
        EXPECT_EQ(CountOfType(window, OBJ_LOAD), 1);
        for (const CDrawObject* object : window.GetObjects()) {
            if (object->GetType() == OBJ_COLUMN) {
                // Counting alone would pass for columns that were read but left unjoined. A node
                // at joint 0 shows that the loader connected them too.
                EXPECT_NE(object->GetNode(0), nullptr);
            }
        }
        // Saved before any further change, so that first.prj holds just what the model file gave.
        ASSERT_TRUE(opened.Save(dir.File("first.prj")));
    }
    {
        CProject reopened(false, dir.File("first.prj"));
        SetCurrentProject(&reopened);
        // Asserted rather than expected, because the next line takes story 0.
        ASSERT_EQ(reopened.GetStoryCount(), 1);
        EXPECT_EQ(CountOfType(*reopened.GetStory(0)->GetWindow(), OBJ_COLUMN), 2);
        ASSERT_TRUE(reopened.Save(dir.File("second.prj")));
    }
    // Equal bytes mean that whatever the first save wrote was read back and written again with the
    // same value and in the same order. A failure here with the counts above intact points to a
    // field that is lost or altered on reading.
    EXPECT_EQ(FileBytes(dir.File("first.prj")), FileBytes(dir.File("second.prj")));
    SetCurrentProject(previous);
}

// A plan of columns and every member kind: beams mitred at a corner column, a tie beam, a
// panel and a slab edge.
void AddMembers(CDrawWnd* window)
{
    // The column stands at (0, 0) before any member is added, so the two beams that start there
    // are connected with it already in place.
    auto* column = new CColumn(window);
    column->AssignNewId();
    column->SetOrigin({0, 0});
    window->GetObjects().Add(column);
    column->ConnectNew();
    column->SetRectangle(0.4, 0.4, 0.2, 0.2);
    // The type picks the kind of member. The subtype separates a panel (17) from the ordinary
    // beams (5), which share OBJ_BEAM.
    struct Member {
        int32_t type, subtype;
        POINT2D a, b;
    };
    // The first four members close a rectangle of 5 by 4, so each of its corners joins two of
    // them. The panel at x = 8 and the slab edge at y = 6 stand clear of it. The tests below rely
    // on the totals: four OBJ_BEAM (one of them the panel), one tie beam and one slab edge. Change
    // them together with this list.
    for (const Member m : {Member{OBJ_BEAM, 5, {0, 0}, {5, 0}}, Member{OBJ_BEAM, 5, {0, 0}, {0, 4}},
                           Member{OBJ_BEAM, 5, {5, 0}, {5, 4}}, Member{OBJ_TIE_BEAM, 5, {0, 4}, {5, 4}},
                           Member{OBJ_BEAM, 17, {8, 0}, {8, 3}},
                           Member{OBJ_STRUCT_SLAB_EDGE, 44, {0, 6}, {5, 6}}}) {
        auto* beam = new CBeam(window, m.type, m.subtype);
        beam->AssignNewId();
        beam->SetVertexXY(0, m.a.x, m.a.y);
        beam->SetVertexXY(1, m.b.x, m.b.y);
        // A point record and an end value are filled in so that the files carry more than
        // geometry. The record is checked by value after reopening, while the end value is covered
        // only by the byte comparison.
        beam->PointRecords().push_back({1, 2, 3});
        beam->EndValues().entries[1].value = 9;
        window->GetObjects().Add(beam);
        // Connecting comes after both ends are set and the member is in the list, since the joints
        // depend on where the ends lie.
        beam->ConnectRestored();
    }
    // Done once after the last member, so each outline is worked out with all its neighbours
    // present before anything is saved.
    window->Regenerate();
}

// One source project is written in both formats. The project file is checked down to its bytes by
// saving it again, and the model file by the number of members of each kind that it brings back.
TEST(BeamModelFiles, MembersReopenFromBothFormatsAndSaveTheSameBytes)
{
    CProject* previous = CurrentProject();
    CTempDir dir;
    {
        CProject source("kaynak");
        SetCurrentProject(&source);
        AddMembers(source.GetStory(0)->GetWindow());
        // Both files come from the same unchanged state, so the counts expected from them are the
        // same.
        ASSERT_TRUE(source.Save(dir.File("first.prj")));
        ASSERT_TRUE(SaveGpdFile(dir.File("model.gpd")));
    }
    {
        CProject reopened(false, dir.File("first.prj"));
        SetCurrentProject(&reopened);
        const CDrawWnd& window = *reopened.GetStory(0)->GetWindow();
        // Three beams of the rectangle and the panel.
        EXPECT_EQ(CountOfType(window, OBJ_BEAM), 4);
        EXPECT_EQ(CountOfType(window, OBJ_TIE_BEAM), 1);
        EXPECT_EQ(CountOfType(window, OBJ_STRUCT_SLAB_EDGE), 1);
        for (const CDrawObject* object : window.GetObjects()) {
            // The cast takes in every member kind made by AddMembers, since all are CBeam objects,
            // and passes over the column.
            if (const auto* beam = dynamic_cast<const CBeam*>(object)) {
                // The size is asserted first because the next line indexes the record. Exactly one
                // also shows that reading did not add a second record to the one saved.
                ASSERT_EQ(beam->PointRecords().size(), 1u);
                EXPECT_EQ(beam->PointRecords()[0][2], 3);
                // Both ends must be joined again, also those of the panel and the slab edge, which
                // touch no other member.
                EXPECT_NE(beam->GetNode(0), nullptr);
                EXPECT_NE(beam->GetNode(1), nullptr);
            }
        }
        ASSERT_TRUE(reopened.Save(dir.File("second.prj")));
    }
    // Compared after the block has ended, with the reopened project already gone, so only the
    // files count.
    EXPECT_EQ(FileBytes(dir.File("first.prj")), FileBytes(dir.File("second.prj")));
    {
        CProject opened("hedef");
        SetCurrentProject(&opened);
        // This project starts afresh and reads the model file only; nothing from first.prj reaches
        // it.
        ASSERT_TRUE(LoadGpdFile(dir.File("model.gpd")));
        const CDrawWnd& window = *opened.GetStory(0)->GetWindow();
        EXPECT_EQ(CountOfType(window, OBJ_BEAM), 4);
        EXPECT_EQ(CountOfType(window, OBJ_TIE_BEAM), 1);
        EXPECT_EQ(CountOfType(window, OBJ_STRUCT_SLAB_EDGE), 1);
        // The count of four above would hold even if the panel came back as a plain beam. Asking
        // for the effective type shows that its subtype survived the model file.
        int panels = 0;
        for (const CDrawObject* object : window.GetObjects())
            panels += GetEffectiveType(*object) == OBJ_PANEL ? 1 : 0;
        EXPECT_EQ(panels, 1);
    }
    SetCurrentProject(previous);
}

// Strip foundations mitred under a corner column, one with sloping flanges, and a raft slab
// edge: the project reopens and saves the same bytes; the model file gives them back.
TEST(StripFoundationModelFiles, FoundationsReopenFromBothFormatsAndSaveTheSameBytes)
{
    // Follows the same path as the beam test: build, save in both formats, reopen, save again and
    // compare.
    CProject* previous = CurrentProject();
    CTempDir dir;
    {
        CProject source("kaynak");
        SetCurrentProject(&source);
        CDrawWnd* window = source.GetStory(0)->GetWindow();
        auto* column = new CColumn(window);
        column->AssignNewId();
        column->SetOrigin({0, 0});
        window->GetObjects().Add(column);
        column->ConnectNew();
        // The last two arguments are half of the first two, as with the other rectangular columns
        // here.
        column->SetRectangle(0.4, 0.4, 0.2, 0.2);
        struct Member {
            int32_t type;
            POINT2D a, b;
        };
        // The first strip starts at (0, 0) and the second ends there, so the corner joins a start
        // to an end. In AddMembers both beams start at the corner. The raft slab edge at y = 6
        // touches neither strip.
        for (const Member m : {Member{OBJ_STRIP_FOUNDATION, {0, 0}, {5, 0}},
                               Member{OBJ_STRIP_FOUNDATION, {0, 4}, {0, 0}},
                               Member{OBJ_RAFT_SLAB_EDGE, {0, 6}, {5, 6}}}) {
            auto* strip = new CStripFoundation(window, m.type);
            strip->AssignNewId();
            strip->SetVertexXY(0, m.a.x, m.a.y);
            strip->SetVertexXY(1, m.b.x, m.b.y);
            // The same four flange values go to all three members, the raft slab edge included.
            strip->SetFlanges(0.2, 0.4, 0.3, 0.4);
            strip->PointRecords().push_back({1, 2, 3});
            // The length and the arrays have to agree: with a length of 1, each of the 70 arrays
            // holds one value.
            strip->ValueTable().length = 1;
            strip->ValueTable().arrays.assign(70, std::vector<double>{2.5});
            window->GetObjects().Add(strip);
            strip->ConnectRestored();
        }
        // Outlines are brought up to date once all three members are joined, and both files are
        // then written from that state.
        window->Regenerate();
        ASSERT_TRUE(source.Save(dir.File("first.prj")));
        ASSERT_TRUE(SaveGpdFile(dir.File("model.gpd")));
    }
    {
        CProject reopened(false, dir.File("first.prj"));
        SetCurrentProject(&reopened);
        const CDrawWnd& window = *reopened.GetStory(0)->GetWindow();
        // Strips and raft slab edges are one class with different type codes, so a type lost on
        // reading would show as a wrong split between these two counts.
        EXPECT_EQ(CountOfType(window, OBJ_STRIP_FOUNDATION), 2);
        EXPECT_EQ(CountOfType(window, OBJ_RAFT_SLAB_EDGE), 1);
        for (const CDrawObject* object : window.GetObjects())
            if (const auto* strip = dynamic_cast<const CStripFoundation*>(object)) {
                EXPECT_NE(strip->GetNode(0), nullptr);
                EXPECT_NE(strip->GetNode(1), nullptr);
            }
        ASSERT_TRUE(reopened.Save(dir.File("second.prj")));
    }
    EXPECT_EQ(FileBytes(dir.File("first.prj")), FileBytes(dir.File("second.prj")));
    {
        CProject opened("hedef");
        SetCurrentProject(&opened);
        ASSERT_TRUE(LoadGpdFile(dir.File("model.gpd")));
        const CDrawWnd& window = *opened.GetStory(0)->GetWindow();
        // For the model file only the number of each type is checked; flanges, point records and
        // the value table are compared through the project file alone.
        EXPECT_EQ(CountOfType(window, OBJ_STRIP_FOUNDATION), 2);
        EXPECT_EQ(CountOfType(window, OBJ_RAFT_SLAB_EDGE), 1);
    }
    SetCurrentProject(previous);
}

// An axis grid with margins, contour, extensions and a column on a crossing: the project
// reopens with the same joints, the column still follows the axes, and saves the same bytes.
TEST(AxisModelFiles, AxisGridReopensAndSavesTheSameBytes)
{
    // Besides the byte comparison, this test goes on to regenerate and edit the reopened project,
    // to show that it still behaves like the one that was saved.
    CProject* previous = CurrentProject();
    CTempDir dir;
    {
        CProject source("aks");
        SetCurrentProject(&source);
        CDrawWnd* window = source.GetStory(0)->GetWindow();
        // The first two margins are the ones checked below: 2 to the left of the contour and 3 to
        // its right.
        window->GetBorderMargins() = {2, 3, 1, 5};
        window->SetContour({{0, 0}, {12, 0}, {12, 10}, {0, 10}});
        const char* names[] = {"A", "B", "1", "2"};
        // Each axis is entered as a stub one unit long. "A" and "B" run along x at y = 0 and y =
        // 6, "1" and "2" along y at x = 0 and x = 8. Regenerating stretches them over the contour
        // and its margins.
        const POINT2D ends[][2] = {{{0, 0}, {1, 0}}, {{0, 6}, {1, 6}}, {{0, 0}, {0, 1}}, {{8, 0}, {8, 1}}};
        for (int i = 0; i < 4; ++i) {
            auto* axis = new CAxis(window);
            axis->AssignNewId();
            axis->SetVertexXY(0, ends[i][0].x, ends[i][0].y);
            axis->SetVertexXY(1, ends[i][1].x, ends[i][1].y);
            axis->SetName(names[i]);
            // Only "A" gets an extension, which the expected end of -3.5 below depends on.
            axis->SetLeftExtension(i == 0 ? 1.5 : 0.0);
            window->GetObjects().Add(axis);
        }
        // As entered, "B" stops at x = 1 and "2" at y = 1, so they do not reach (8, 6). The axes
        // are stretched here before the column is placed on their crossing.
        window->Regenerate();
        auto* column = new CColumn(window);
        column->AssignNewId();
        column->SetOrigin({8, 6});
        window->GetObjects().Add(column);
        column->ConnectNew();
        column->SetRectangle(0.5, 0.5, 0.25, 0.25);
        // A second pass takes in the column, so the saved state is one that another regeneration
        // should leave as it is.
        window->Regenerate();
        ASSERT_TRUE(source.Save(dir.File("first.prj")));
    }
    {
        CProject reopened(false, dir.File("first.prj"));
        SetCurrentProject(&reopened);
        CDrawWnd& window = *reopened.GetStory(0)->GetWindow();
        EXPECT_EQ(CountOfType(window, OBJ_AXIS), 4);
        EXPECT_EQ(window.GetBorderMargins(), (std::array<double, 4>{2, 3, 1, 5}));
        // Written before the regeneration and the move below, which change the plan. Saved any
        // later, the file would no longer match first.prj.
        ASSERT_TRUE(reopened.Save(dir.File("second.prj")));
        // Regenerated after reading: nothing moves, the first axis is not extended twice.
        window.Regenerate();
        // Objects of a type come back in the order they were added, so index 0 is "A" and index 3
        // is "2".
        CDrawObject* first = window.GetObjectsOfType(OBJ_AXIS)[0];
        // The contour starts at x = 0, less the margin of 2 and the extension of 1.5, which gives
        // -3.5. Extending again on each regeneration would give -5.
        EXPECT_NEAR(first->X(0), -3.5, 1e-9);
        // The contour ends at 12, plus the margin of 3. "A" has no extension on this side.
        EXPECT_NEAR(first->X(1), 15, 1e-9);
        // The column on the crossing of "B" and "2" follows "2" moved by 1.
        CDrawObject* second = window.GetObjectsOfType(OBJ_AXIS)[3];
        // Moves "2" from x = 8 to x = 9. The column itself is not touched, so it can reach 9 only
        // through its link to the axis, which must have survived the file.
        second->Move(1, 0, false);
        window.Regenerate();
        for (CDrawObject* object : window.GetObjects()) {
            if (auto* column = dynamic_cast<CColumn*>(object)) {
                EXPECT_NEAR(column->GetOrigin().x, 9, 1e-9);
            }
        }
    }
    EXPECT_EQ(FileBytes(dir.File("first.prj")), FileBytes(dir.File("second.prj")));
    SetCurrentProject(previous);
}



// Footings under a plain and a turned column: the project saves the same bytes after reopening,
// and the model file brings them back as children of their columns.
TEST(FootingModelFiles, FootingsReopenUnderTheirColumns)
{
    // Covers the link between parent and child in both formats, with a column at 0 degrees and one
    // at 30.
    CProject* previous = CurrentProject();
    CTempDir dir;
    {
        CProject source("kaynak");
        SetCurrentProject(&source);
        CDrawWnd* window = source.GetStory(0)->GetWindow();
        for (const double angle : {0.0, 30.0}) {
            auto* column = new CColumn(window);
            column->AssignNewId();
            column->SetPlanAngle(angle);
            // The angle also spreads the columns out: 0 / 5 puts the first at x = 0, and 30 / 5
            // the second at x = 6.
            column->SetOrigin({angle / 5.0, 0});
            window->GetObjects().Add(column);
            column->ConnectNew();
            column->SetRectangle(0.4, 0.4, 0.2, 0.2);
            auto* footing = new CSingleFooting(window);
            footing->AssignNewId();
            // The first argument differs between the two footings, 0 under the plain column and 1
            // under the turned one, so both values pass through the files.
            footing->SetPlacement(angle > 0 ? 1 : 0, 2);
            // The column is already in the window when it becomes the parent, and the footing is
            // added after it. The parent thus stands before its child in the list.
            footing->AddParent(*column, true);
            window->GetObjects().Add(footing);
        }
        window->Regenerate();
        ASSERT_TRUE(source.Save(dir.File("first.prj")));
        ASSERT_TRUE(SaveGpdFile(dir.File("model.gpd")));
    }
    {
        CProject reopened(false, dir.File("first.prj"));
        SetCurrentProject(&reopened);
        const CDrawWnd& window = *reopened.GetStory(0)->GetWindow();
        EXPECT_EQ(CountOfType(window, OBJ_SINGLE_FOOTING), 2);
        for (const CDrawObject* object : window.GetObjects()) {
            if (const auto* footing = dynamic_cast<const CSingleFooting*>(object)) {
                // A footing whose parent was not found again would still be counted above, so the
                // link is checked separately.
                EXPECT_NE(footing->GetColumn(), nullptr);
            }
        }
        ASSERT_TRUE(reopened.Save(dir.File("second.prj")));
    }
    EXPECT_EQ(FileBytes(dir.File("first.prj")), FileBytes(dir.File("second.prj")));
    {
        CProject opened("hedef");
        SetCurrentProject(&opened);
        ASSERT_TRUE(LoadGpdFile(dir.File("model.gpd")));
        const CDrawWnd& window = *opened.GetStory(0)->GetWindow();
        EXPECT_EQ(CountOfType(window, OBJ_SINGLE_FOOTING), 2);
        for (const CDrawObject* object : window.GetObjects()) {
            if (const auto* footing = dynamic_cast<const CSingleFooting*>(object)) {
                // Asserted, because the next line follows the pointer.
                ASSERT_NE(footing->GetColumn(), nullptr);
                // One child for each column shows that the two footings went to their own columns,
                // not both to the same one, and that neither was attached twice.
                EXPECT_EQ(footing->GetColumn()->GetChildCount(), 1);
            }
        }
    }
    SetCurrentProject(previous);
}

// A structural key beyond the model limit, and a block no structural object can have, make
// the model file damaged: it opens nothing, so that no object is lost unseen and no project
// is made that its own reader would refuse.
class StructureModelFileDamage : public ProjectTest {};

// Loads one small file for each case. A sound block must open without a message, while a bad one
// must give one message and leave the current project just as it was.
TEST_F(StructureModelFileDamage, BadKeysAndImpossibleBlocksOpenNothing)
{
    // Each file is this head, the block of one case and the tail, so the block is the only thing
    // that can make one case differ from another.
    const std::string head = "GPD2\r\n@BEGIN PROJECT\r\nSTORY_COUNT=1\r\n@END PROJECT\r\n"
                             "@BEGIN STORY\r\nSTORY_NAME=A\r\n@END STORY\r\n"
                             "@BEGIN GRAPHWINDOW\r\n@END GRAPHWINDOW\r\n";
    const std::string tail = "@BEGIN DUMMY\r\n@END DUMMY\r\n";
    // These beginnings are left open on purpose: each case adds its own keys and the closing @END
    // line.
    const std::string column = "@BEGIN COLUMN\r\nCOLUMNTYPE=0\r\nPCOUNT=1\r\n";
    const std::string polygon = "@BEGIN COLUMN\r\nCOLUMNTYPE=1\r\nPCOUNT=3\r\n";
    const std::string axis = "@BEGIN AXIS\r\nPCOUNT=2\r\nX1=4\r\n";
    const std::string footing = "@BEGIN SFOUND\r\nPCOUNT=4\r\n";
    const std::string load = "@BEGIN LOAD\r\nLOADTYPE=1\r\nPCOUNT=2\r\nX1=4\r\n";
    // The limit applies to the size of a number whatever its sign, and includes the limit itself:
    // a width of 1e9 and an origin of -1e9 load, while 2e9 and -2e9 do not. The sound cases matter
    // as much as the bad ones, since without them a reader that refused everything would pass.
    const struct {
        const char* what;
        std::string block;
        bool loads;
    } cases[] = {
        {"a sound column", column + "XLENGTH=0.5\r\nYLENGTH=0.3\r\n@END COLUMN\r\n", true},
        {"a column at the limit", column + "XLENGTH=1e9\r\nORIGINX=-1e9\r\n@END COLUMN\r\n", true},
        // Each of these was read finite only, loaded, and saved a project that did not reopen.
        {"column width 2e9", column + "XLENGTH=2e9\r\n@END COLUMN\r\n", false},
        {"column depth -2e9", column + "YLENGTH=-2e9\r\n@END COLUMN\r\n", false},
        {"column origin 1e10", column + "ORIGINX=1e10\r\n@END COLUMN\r\n", false},
        {"column offset 5e9", column + "DELTAY=5e9\r\n@END COLUMN\r\n", false},
        {"column top 1e12", column + "UPPERELEV=1e12\r\n@END COLUMN\r\n", false},
        {"column plaster 3e9", column + "PLASTERTHICK=3e9\r\n@END COLUMN\r\n", false},
        {"polygon point 2e9", polygon + "POLDATAX1=2e9\r\n@END COLUMN\r\n", false},
        {"axis extension 2e9", axis + "LEFTDELTA=2e9\r\n@END AXIS\r\n", false},
        {"axis label end 2e9", axis + "RIGHTY=2e9\r\n@END AXIS\r\n", false},
        {"footing width 2e9", footing + "WIDTH=2e9\r\n@END SFOUND\r\n", false},
        {"footing corner 2e9", footing + "INULCX=2e9\r\n@END SFOUND\r\n", false},
        {"footing height by side 2e9", footing + "HEIGHTBYSIDE=2e9\r\n@END SFOUND\r\n", false},
        {"a sound line load", load + "LOADG=100\r\n@END LOAD\r\n", true},
        // Impossible blocks were dropped without a word and the file counted as read.
        {"column type 7", "@BEGIN COLUMN\r\nCOLUMNTYPE=7\r\nPCOUNT=1\r\n@END COLUMN\r\n", false},
        {"a two-point polygon column",
         "@BEGIN COLUMN\r\nCOLUMNTYPE=1\r\nPCOUNT=2\r\n@END COLUMN\r\n", false},
        {"load type 4", "@BEGIN LOAD\r\nLOADTYPE=4\r\nPCOUNT=2\r\n@END LOAD\r\n", false},
        {"a one-vertex line load", "@BEGIN LOAD\r\nLOADTYPE=1\r\nPCOUNT=1\r\n@END LOAD\r\n", false},
    };
    // The same path is written again for each case, and the expected message contains it.
    const std::string path = dir.File("yapi.gpd");
    for (const auto& c : cases) {
        {
            // Binary mode keeps the \r\n pairs as written. The inner block closes the stream, so
            // the whole text is on disk before the file is loaded.
            std::ofstream out(path, std::ios::binary);
            out << head << c.block << tail;
        }
        // Drops the message boxes of the case before, so the box checks below see only what this
        // load shows.
        driver.Clear();
        CProject open("yeni");
        SetCurrentProject(&open);
        // The story's address is kept to tell later whether the load replaced it.
        const CStory* story = open.GetStory(0);
        EXPECT_EQ(LoadGpdFile(path), c.loads) << c.what;
        if (c.loads) {
            EXPECT_TRUE(BoxTexts().empty()) << c.what;
            // Exactly one object, so the block was not only accepted but also turned into an
            // object.
            EXPECT_EQ(open.GetStory(0)->GetWindow()->GetObjects().GetCount(), 1) << c.what;
        } else {
            // Compares the whole list, so a second message box would fail as well as a missing
            // one.
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{Formatted(22940, path)}) << c.what;
            ASSERT_EQ(open.GetStoryCount(), 1) << c.what;
            // The same address means the old story was left in place. A load that cleared the
            // project and made an equal empty story would already be a failure.
            EXPECT_EQ(open.GetStory(0), story) << c.what;
            EXPECT_EQ(open.GetName(), "yeni") << c.what;
        }
        // The project of this case ends with the loop body, so the global pointer is cleared
        // before it is left pointing at a destroyed object.
        SetCurrentProject(nullptr);
    }
}

} // namespace
