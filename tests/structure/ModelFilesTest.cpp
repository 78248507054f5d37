// Structural objects through the model file and the project file: a model file with columns,
// loads and members opens into the story plans, and a project saved and opened again saves
// the same bytes.

#include "model/DrawWnd.h"
#include "model/GpdModelFile.h"
#include "model/TypeCodes.h"
#include "model/Project.h"
#include "model/Story.h"
#include "model/ZelTestSupport.h"
#include "structure/Beam.h"
#include "structure/Column.h"
#include "structure/Load.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

int CountOfType(const CDrawWnd& window, int32_t type)
{
    int n = 0;
    for (const CDrawObject* object : window.GetObjects())
        n += object->GetType() == type ? 1 : 0;
    return n;
}

TEST(ColumnModelFiles, ModelFileOpensAndProjectSavesTheSameBytesAgain)
{
    CProject* previous = CurrentProject();
    CTempDir dir;
    {
        CProject source("kaynak");
        SetCurrentProject(&source);
        CDrawWnd* window = source.GetStory(0)->GetWindow();
        auto* column = new CColumn(window);
        column->AssignNewId();
        column->SetOrigin({1, 1});
        window->GetObjects().Add(column);
        column->ConnectNew();
        column->SetRectangle(0.5, 0.3, 0.25, 0.15);
        auto* polygon = new CColumn(window);
        polygon->AssignNewId();
        polygon->SetOrigin({5, 1});
        window->GetObjects().Add(polygon);
        polygon->ConnectNew();
        polygon->SetPolygonSection({{0, 0}, {0.4, 0}, {0.2, 0.4}}, false);
        auto* load = new CLoad(window, CLoad::TYPE_LINE);
        load->AssignNewId();
        load->SetVertexXY(1, 4, 0);
        window->GetObjects().Add(load);
        ASSERT_TRUE(SaveGpdFile(dir.File("model.gpd")));
    }
    {
        CProject opened("hedef");
        SetCurrentProject(&opened);
        ASSERT_TRUE(LoadGpdFile(dir.File("model.gpd")));
        const CDrawWnd& window = *opened.GetStory(0)->GetWindow();
        EXPECT_EQ(CountOfType(window, OBJ_COLUMN), 2);
        EXPECT_EQ(CountOfType(window, OBJ_LOAD), 1);
        for (const CDrawObject* object : window.GetObjects()) {
            if (object->GetType() == OBJ_COLUMN) {
                EXPECT_NE(object->GetNode(0), nullptr);
            }
        }
        ASSERT_TRUE(opened.Save(dir.File("first.prj")));
    }
    {
        CProject reopened(false, dir.File("first.prj"));
        SetCurrentProject(&reopened);
        ASSERT_EQ(reopened.GetStoryCount(), 1);
        EXPECT_EQ(CountOfType(*reopened.GetStory(0)->GetWindow(), OBJ_COLUMN), 2);
        ASSERT_TRUE(reopened.Save(dir.File("second.prj")));
    }
    EXPECT_EQ(FileBytes(dir.File("first.prj")), FileBytes(dir.File("second.prj")));
    SetCurrentProject(previous);
}

// A plan of columns and every member kind: beams mitred at a corner column, a tie beam, a
// panel and a slab edge.
void AddMembers(CDrawWnd* window)
{
    auto* column = new CColumn(window);
    column->AssignNewId();
    column->SetOrigin({0, 0});
    window->GetObjects().Add(column);
    column->ConnectNew();
    column->SetRectangle(0.4, 0.4, 0.2, 0.2);
    struct Member {
        int32_t type, subtype;
        POINT2D a, b;
    };
    for (const Member m : {Member{OBJ_BEAM, 5, {0, 0}, {5, 0}}, Member{OBJ_BEAM, 5, {0, 0}, {0, 4}},
                           Member{OBJ_BEAM, 5, {5, 0}, {5, 4}}, Member{OBJ_TIE_BEAM, 5, {0, 4}, {5, 4}},
                           Member{OBJ_BEAM, 17, {8, 0}, {8, 3}},
                           Member{OBJ_STRUCT_SLAB_EDGE, 44, {0, 6}, {5, 6}}}) {
        auto* beam = new CBeam(window, m.type, m.subtype);
        beam->AssignNewId();
        beam->SetVertexXY(0, m.a.x, m.a.y);
        beam->SetVertexXY(1, m.b.x, m.b.y);
        beam->PointRecords().push_back({1, 2, 3});
        beam->EndValues().entries[1].value = 9;
        window->GetObjects().Add(beam);
        beam->ConnectRestored();
    }
    window->Regenerate();
}

TEST(BeamModelFiles, MembersReopenFromBothFormatsAndSaveTheSameBytes)
{
    CProject* previous = CurrentProject();
    CTempDir dir;
    {
        CProject source("kaynak");
        SetCurrentProject(&source);
        AddMembers(source.GetStory(0)->GetWindow());
        ASSERT_TRUE(source.Save(dir.File("first.prj")));
        ASSERT_TRUE(SaveGpdFile(dir.File("model.gpd")));
    }
    {
        CProject reopened(false, dir.File("first.prj"));
        SetCurrentProject(&reopened);
        const CDrawWnd& window = *reopened.GetStory(0)->GetWindow();
        EXPECT_EQ(CountOfType(window, OBJ_BEAM), 4);
        EXPECT_EQ(CountOfType(window, OBJ_TIE_BEAM), 1);
        EXPECT_EQ(CountOfType(window, OBJ_STRUCT_SLAB_EDGE), 1);
        for (const CDrawObject* object : window.GetObjects()) {
            if (const auto* beam = dynamic_cast<const CBeam*>(object)) {
                ASSERT_EQ(beam->PointRecords().size(), 1u);
                EXPECT_EQ(beam->PointRecords()[0][2], 3);
                EXPECT_NE(beam->GetNode(0), nullptr);
                EXPECT_NE(beam->GetNode(1), nullptr);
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
        EXPECT_EQ(CountOfType(window, OBJ_BEAM), 4);
        EXPECT_EQ(CountOfType(window, OBJ_TIE_BEAM), 1);
        EXPECT_EQ(CountOfType(window, OBJ_STRUCT_SLAB_EDGE), 1);
        int panels = 0;
        for (const CDrawObject* object : window.GetObjects())
            panels += GetEffectiveType(*object) == OBJ_PANEL ? 1 : 0;
        EXPECT_EQ(panels, 1);
    }
    SetCurrentProject(previous);
}

} // namespace
