// Columns and loads through the model file and the project file: a model file with both kinds
// opens into the story plans, and a project saved and opened again saves the same bytes.

#include "model/DrawWnd.h"
#include "model/GpdModelFile.h"
#include "model/TypeCodes.h"
#include "model/Project.h"
#include "model/Story.h"
#include "model/ZelTestSupport.h"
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

} // namespace
