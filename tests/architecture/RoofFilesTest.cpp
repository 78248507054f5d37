// Roofs in whole files: a project file and a GPD2 model file with roofs are saved, opened and
// saved again unchanged, with the same faces.

#include "RoofTestSupport.h"

#include "model/GpdModelFile.h"
#include "model/Story.h"
#include "support/TestEnvironment.h"

namespace {

// Saves roofs, opens them and saves them again, as a project file and as a GPD2 model, comparing
// both the generated faces and the file bytes. The face lines of all roofs in a window are
// flattened into one list of numbers, so two drawings compare by position, which also requires the
// same order of roofs and lines. The GPD functions take only a path, so the project meant must be
// made current before each call.
std::vector<double> FaceNumbers(const CDrawWnd& window)
{
    std::vector<double> numbers;
    for (const CDrawObject* object : window.GetObjects()) {
        const auto* roof = dynamic_cast<const CRoof*>(object);
        if (!roof)
            continue;
        for (int i = 0; i < roof->GetEdgeCount(); ++i)
            for (const ROOF_FACE_LINE& l : roof->GetEdge(i).faceLines)
                numbers.insert(numbers.end(), {l.start.x, l.start.y, l.start.z, l.end.x,
                                               l.end.y, l.end.z, double(l.visible)});
    }
    return numbers;
}

// A project whose first story holds an L-shaped roof with a gutter and a rectangular one.
std::unique_ptr<CProject> RoofProject(std::vector<std::unique_ptr<CRoof>> roofs)
{
    auto project = std::make_unique<CProject>("Çatılar");
    CDrawWnd* window = project->GetStory(0)->GetWindow();
    for (auto& roof : roofs) {
        // The roofs were made before this project existed, so each is tied to the story's window
        // first; release() then hands it over to the object list.
        roof->SetWindow(window);
        roof->AssignNewId();
        window->GetObjects().Add(roof.release());
    }
    return project;
}

} // namespace

TEST_F(RoofTest, ProjectAndModelFilesWithRoofsReopenUnchanged)
{
    std::vector<std::unique_ptr<CRoof>> roofs;
    roofs.push_back(MakeRoof(LOutline(), {30, 35, 30, 35, 30, 35}, 0.4));
    roofs.back()->SetRoofTexture("kiremit.bmp");
    roofs.push_back(MakeRoof(Rectangle(20, 0, 32, 8), {25}));
    roofs.back()->SetGutterFlag(0);
    auto project = RoofProject(std::move(roofs));
    SetCurrentProject(project.get());
    const std::vector<double> faces = FaceNumbers(*project->GetStory(0)->GetWindow());
    // Without this, two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(faces.empty());

    CTempDir dir;
    ASSERT_TRUE(project->Save(dir.File("a.prj")));
    CProject read(false, dir.File("a.prj"));
    ASSERT_EQ(read.GetStoryCount(), project->GetStoryCount());
    SetCurrentProject(&read);
    EXPECT_EQ(read.GetStory(0)->GetWindow()->GetObjects().GetCount(), 2);
    EXPECT_EQ(FaceNumbers(*read.GetStory(0)->GetWindow()), faces);
    ASSERT_TRUE(read.Save(dir.File("b.prj")));
    // The bytes also cover what the face numbers leave out, such as the texture name and the
    // gutter flag.
    EXPECT_EQ(FileBytes(dir.File("b.prj")), FileBytes(dir.File("a.prj")));

    SetCurrentProject(project.get());
    ASSERT_TRUE(SaveGpdFile(dir.File("a.gpd")));
    CProject imported("Boş");
    SetCurrentProject(&imported);
    ASSERT_TRUE(LoadGpdFile(dir.File("a.gpd")));
    const CDrawWnd& window = *imported.GetStory(0)->GetWindow();
    EXPECT_EQ(window.GetObjects().GetCount(), 2);
    const std::vector<double> back = FaceNumbers(window);
    ASSERT_EQ(back.size(), faces.size());
    for (size_t i = 0; i < faces.size(); ++i)
        EXPECT_NEAR(back[i], faces[i], 1e-12) << i;
    ASSERT_TRUE(SaveGpdFile(dir.File("b.gpd")));
    EXPECT_EQ(FileBytes(dir.File("b.gpd")), FileBytes(dir.File("a.gpd")));
    // The projects in this test are locals, so the fixture's own project is made current before
    // they are destroyed.
    SetCurrentProject(&this->project);
}
