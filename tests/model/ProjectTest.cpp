// The project and its stories: defaults, the story list, elevations, windows, copies.
#include "model/ProjectTestSupport.h"

namespace {

using StoryTest = ProjectTest;

TEST_F(ProjectTest, ANewProjectHasOneGroundFloorAndItsDefaults)
{
    CProject project("X");
    EXPECT_EQ(project.GetName(), "X");
    EXPECT_EQ(project.GetPath(), "");
    // ASSERT stops the test here when the count is wrong, because the lines below dereference the
    // story at index 0.
    ASSERT_EQ(project.GetStoryCount(), 1);
    const CStory* story = project.GetStory(0);
    EXPECT_EQ(story->GetName(), "ZEMİN KAT");
    EXPECT_EQ(story->GetNumber(), 0);
    EXPECT_EQ(story->GetElevation(), 0.0);
    EXPECT_EQ(story->GetHeight(), 2.8);
    EXPECT_EQ(story->GetProject(), &project);
    ASSERT_NE(story->GetWindow(), nullptr);
    EXPECT_EQ(story->GetWindow()->GetTitle(), "ZEMİN KAT");
    EXPECT_EQ(story->GetWindow()->GetWindowKind(), CDrawWnd::KIND_STORY_PLAN);
    EXPECT_EQ(story->GetWindow()->GetIconId(), 1002);
    EXPECT_EQ(story->GetWindow()->GetStory(), story);
    EXPECT_EQ(story->valueTriples[1][1], 0.3);
    EXPECT_EQ(story->flag, 1);
    EXPECT_EQ(story->factors[3], 1.0);
    EXPECT_EQ(project.GetBaseStoryIndex(), 0);
    // Building the ground floor and its window uses up no ids, so both counters still stand at 1.
    EXPECT_EQ(project.GetNextObjectId(), 1);
    EXPECT_EQ(project.GetNextNodeId(), 1);
    EXPECT_EQ(project.GetWorkingMode(), CProject::MODE_ARCHITECTURAL);
    EXPECT_EQ(project.nextSectionNumber, 1);
    EXPECT_EQ(project.totalStories, 1);
    EXPECT_EQ(project.storiesAboveGround, 1);
    EXPECT_EQ(project.reservedValues, (std::array<int32_t, 3>{1, 1, 1}));
    EXPECT_EQ(project.GetWindowCount(), 1);
    EXPECT_FALSE(project.IsModified());
}

TEST_F(ProjectTest, InsertingAndRemovingStoriesKeepsTheBaseStoryAndNumbers)
{
    CProject project("X");
    CStory* ground = project.GetStory(0);
    // Index 0 is the top of the list. Inserting there pushes the ground floor to index 1 and the
    // base index goes with it. A story's number is the base index minus its own index: 1 - 0 = 1
    // for the new story, 1 - 1 = 0 for the ground floor.
    CStory* top = project.InsertStory(0, true);
    EXPECT_EQ(project.GetBaseStoryIndex(), 1);
    EXPECT_EQ(top->GetNumber(), 1);
    EXPECT_EQ(ground->GetNumber(), 0);
    EXPECT_EQ(top->GetName(), "");
    EXPECT_EQ(top->GetHeight(), 2.8);

    // Below the base story: the base index stays, the new story gets -1.
    CStory* basement = project.InsertStory(2, false);
    EXPECT_EQ(project.GetBaseStoryIndex(), 1);
    EXPECT_EQ(basement->GetNumber(), -1);
    // The second argument of InsertStory decides about the plan window: with false the story has
    // none, so callers must expect null here.
    EXPECT_EQ(basement->GetWindow(), nullptr);

    // A story that is not in the project changes nothing.
    CStory stranger("Yabancı", nullptr, false);
    project.RemoveStory(&stranger);
    EXPECT_EQ(project.GetStoryCount(), 3);

    // Above the base: the base index follows.
    project.RemoveStory(top);
    // The ground floor slides from index 1 to 0. Both remaining numbers stay as they were, since
    // list positions and base index move by the same step: 0 - 0 = 0 and 0 - 1 = -1.
    EXPECT_EQ(project.GetBaseStoryIndex(), 0);
    EXPECT_EQ(project.GetStory(0), ground);
    EXPECT_EQ(ground->GetNumber(), 0);
    EXPECT_EQ(basement->GetNumber(), -1);

    // The base story itself: the story moving into its place becomes the base story.
    project.RemoveStoryAt(0);
    // The index stays 0 but now means another story: the former basement moves up from index 1,
    // and its number changes from -1 to 0.
    EXPECT_EQ(project.GetBaseStoryIndex(), 0);
    EXPECT_EQ(project.GetStory(0), basement);
    EXPECT_EQ(basement->GetNumber(), 0);
    // One story is left, so 1 is just past the end. An index outside the list gives null on either
    // side.
    EXPECT_EQ(project.GetStory(1), nullptr);
    EXPECT_EQ(project.GetStory(-1), nullptr);
}

TEST_F(ProjectTest, RemovingAStoryClosesItsOpenFrame)
{
    CProject project("X");
    CStory* top = project.InsertStory(0, true);
    // Opening goes through the host, whose test version records the window and marks its frame as
    // existing. Without that frame the removal below would have nothing to close.
    top->OpenWindow(false);
    ASSERT_EQ(host.created, std::vector<CDrawWnd*>{top->GetWindow()});
    // Fetched before the removal, so that the check afterwards needs nothing from the removed
    // story. Only the pointer's value is compared.
    CDrawWnd* window = top->GetWindow();
    project.RemoveStory(top);
    EXPECT_EQ(host.closed, std::vector<CDrawWnd*>{window});
}

// Three stories of heights 3.0 (top), 2.8 (base, at 0.0) and 2.5.
std::unique_ptr<CProject> ThreeStories()
{
    auto project = std::make_unique<CProject>("X");
    // Inserting at index 0 moves the ground floor to index 1, which makes index 2 in the next line
    // the place directly below it.
    project->InsertStory(0, false)->SetHeight(3.0);
    project->InsertStory(2, false)->SetHeight(2.5);
    // Elevations depend on the heights of the stories in between, so they are worked out once both
    // heights are set.
    project->UpdateElevations();
    return project;
}

TEST_F(ProjectTest, ElevationsStackFromTheBaseStory)
{
    auto project = ThreeStories();
    EXPECT_EQ(project->GetBaseStoryIndex(), 1);
    // A story above the base starts at the top of the one beneath it, 0.0 + 2.8; its own height of
    // 3.0 plays no part. A story below the base hangs down by its own height, 0.0 - 2.5.
    EXPECT_DOUBLE_EQ(project->GetStory(0)->GetElevation(), 2.8);
    EXPECT_DOUBLE_EQ(project->GetStory(1)->GetElevation(), 0.0);
    EXPECT_DOUBLE_EQ(project->GetStory(2)->GetElevation(), -2.5);
}

// StoryTest is an alias of ProjectTest: the fixture is the same and only the suite name differs.
TEST_F(StoryTest, HeightsBelowMinusOneTenMillionthAreRefused)
{
    CStory story("K", nullptr, false);
    // The limit itself is accepted and stored unchanged, not rounded to zero. A refused height
    // leaves the previous one in place.
    EXPECT_TRUE(story.SetHeight(-1e-7));
    EXPECT_EQ(story.GetHeight(), -1e-7);
    EXPECT_FALSE(story.SetHeight(-2e-7));
    EXPECT_EQ(story.GetHeight(), -1e-7);
}

TEST_F(StoryTest, MovingTheOnlyStoryKeepsItsHeight)
{
    CProject project("X");
    // With no neighbours there is no floor or ceiling to hold in place, so the story moves as a
    // whole. With neighbours, the heights give way instead, as the next test shows.
    EXPECT_TRUE(project.GetStory(0)->SetElevation(5.0));
    EXPECT_EQ(project.GetStory(0)->GetElevation(), 5.0);
    EXPECT_EQ(project.GetStory(0)->GetHeight(), 2.8);
}

TEST_F(StoryTest, MovingTheBaseStoryKeepsTheTopAndTheFloorBelow)
{
    // Heights and elevations are those expected after the call, in list order from the top story
    // down. A refused move has to leave the values of ThreeStories untouched.
    struct Case {
        double elevation;
        bool accepted;
        std::array<double, 3> heights;
        std::array<double, 3> elevations;
    };
    // In the accepted case the base floor rises from 0.0 to 0.5. Its top stays at 2.8, so its
    // height becomes 2.8 - 0.5 = 2.3. The floor below stays at -2.5, so that story grows to 0.5 +
    // 2.5 = 3.0.
    const Case cases[] = {
        {0.5, true, {3.0, 2.3, 3.0}, {2.8, 0.5, -2.5}},
        // Above the base story's top at 2.8.
        {3.0, false, {3.0, 2.8, 2.5}, {2.8, 0.0, -2.5}},
        // The story below would be -0.5 high.
        {-3.0, false, {3.0, 2.8, 2.5}, {2.8, 0.0, -2.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elevation);
        // A fresh project for each case keeps an accepted move from shifting the starting point of
        // the next.
        auto project = ThreeStories();
        EXPECT_EQ(project->GetStory(1)->SetElevation(c.elevation), c.accepted);
        for (int i = 0; i < 3; ++i) {
            // Heights come from subtractions such as 2.8 - 0.5, which need not equal the literal
            // 2.3 bit for bit, hence the tolerance.
            EXPECT_NEAR(project->GetStory(i)->GetHeight(), c.heights[size_t(i)], 1e-12);
            EXPECT_NEAR(project->GetStory(i)->GetElevation(), c.elevations[size_t(i)], 1e-12);
        }
    }
}

TEST_F(ProjectTest, WindowsAreNumberedStoriesFirst)
{
    CProject project("X");
    CStory* top = project.InsertStory(0, true);
    // The test keeps its own shared pointer, so the window is still alive for the comparison after
    // the project has let go of it.
    auto further = std::make_shared<CDrawWnd>(nullptr, CProject::kPlainWindowIconId, "2B");
    project.AddFurtherWindow(further);
    ASSERT_EQ(project.GetWindowCount(), 3);
    // Story windows come first in list order, at 0 and 1. Further windows follow, so the index of
    // a further window shifts when stories with windows are added.
    EXPECT_EQ(project.GetWindow(0), top->GetWindow());
    EXPECT_EQ(project.GetWindow(1), project.GetStory(1)->GetWindow());
    EXPECT_EQ(project.GetWindow(2), further.get());
    EXPECT_EQ(project.GetWindow(3), nullptr);
    EXPECT_EQ(project.GetWindow(-1), nullptr);

    // Marks the window as having a frame without asking the host for one, so CloseWindow has a
    // frame to close.
    further->SetFrameExists(true);
    project.CloseWindow(further.get());
    // Closing a further window also takes it out of the project: the count falls from 3 to 2.
    EXPECT_EQ(project.GetWindowCount(), 2);
    EXPECT_EQ(host.closed, std::vector<CDrawWnd*>{further.get()});
}

TEST_F(ProjectTest, ACopySharesTheWindowsAndOutlivesTheOriginal)
{
    auto source = MakeSampleProject();
    CDrawWnd* topWindow = source->GetStory(0)->GetWindow();
    CDrawWnd* furtherWindow = source->GetWindow(2);
    const int objects = topWindow->GetObjects().GetCount();

    auto copy = std::make_unique<CProject>("kopya");
    source->CopyTo(*copy);
    ASSERT_EQ(copy->GetStoryCount(), 2);
    EXPECT_EQ(copy->GetName(), "Örnek Proje");
    EXPECT_EQ(copy->GetBaseStoryIndex(), 1);
    EXPECT_EQ(copy->GetStory(0)->GetName(), "1. KAT");
    // The stories are new objects that belong to the copy, while their windows are the same
    // objects as in the source.
    EXPECT_EQ(copy->GetStory(0)->GetProject(), copy.get());
    EXPECT_EQ(copy->GetStory(0)->GetWindow(), topWindow);
    EXPECT_EQ(copy->GetStory(0)->valueTriples[3][2], 4.5);
    EXPECT_EQ(copy->GetStory(0)->tableA.GetValue(1, 6), 9.75);
    EXPECT_EQ(copy->GetWindow(2), furtherWindow);
    EXPECT_EQ(copy->sectionLines.size(), 1u);
    EXPECT_EQ(copy->infoTexts[0], "İstanbul");
    EXPECT_EQ(copy->GetNextObjectId(), source->GetNextObjectId());
    EXPECT_EQ(copy->tableA.GetValue(0, 4), 2.5);
    EXPECT_EQ(copy->reservedFlags[1], 1);

    // The story table keeps the copy: the windows live on and point at its stories.
    source.reset();
    // A shared window points at a single story, so it can serve only one of the two projects at a
    // time. ClaimWindows turns the pointers to the copy's stories, and a copy that replaces its
    // source needs this call.
    copy->ClaimWindows();
    EXPECT_EQ(topWindow->GetStory(), copy->GetStory(0));
    EXPECT_EQ(topWindow->GetObjects().GetCount(), objects);
    // MakeSampleProject had made the source the current project. It is gone now, so the copy takes
    // that place.
    SetCurrentProject(copy.get());
}

TEST_F(ProjectTest, DeletingAWorkingCopyLeavesTheOriginalsWindowsPointingAtItsStories)
{
    auto source = MakeSampleProject();
    auto copy = std::make_unique<CProject>("kopya");
    source->CopyTo(*copy);
    // This copy goes without having called ClaimWindows, so the source's windows must survive it
    // and keep their story pointers.
    copy.reset();
    EXPECT_EQ(source->GetStory(0)->GetWindow()->GetStory(), source->GetStory(0));
    EXPECT_EQ(source->GetStory(1)->GetWindow()->GetStory(), source->GetStory(1));
}

TEST_F(ProjectTest, WorkingModeSwitchesTheStoryTitles)
{
    auto project = MakeSampleProject();
    project->SetFormworkMode();
    EXPECT_EQ(project->GetWorkingMode(), CProject::MODE_FORMWORK);
    // The formwork title gives the level of the story's ceiling, elevation plus height: 2.8 + 2.8
    // = 5.60 here and 0.0 + 2.8 = 2.80 for the ground floor.
    EXPECT_EQ(project->GetStory(0)->GetWindow()->GetTitle(), "1. KAT TAVANI,  5.60 KOTU");
    EXPECT_EQ(project->GetStory(1)->GetWindow()->GetTitle(), "ZEMİN KAT TAVANI,  2.80 KOTU");
    project->ToggleWorkingMode();
    EXPECT_EQ(project->GetWorkingMode(), CProject::MODE_ARCHITECTURAL);
    EXPECT_EQ(project->GetStory(0)->GetWindow()->GetTitle(), "1. KAT");
}

TEST_F(ProjectTest, ShowWindowsOpensTheSavedFramesAndActivatesTheSavedWindow)
{
    const std::string path = dir.File("show.prj");
    {
        auto project = MakeSampleProject();
        // Frames exist for windows 0 and 2 only. The ground floor's window 1 stays closed, so the
        // reading side can show that it is skipped.
        project->GetStory(0)->OpenWindow(false);
        project->GetWindow(2)->SetFrameExists(true);
        host.active = project->GetWindow(2);
        ASSERT_TRUE(project->Save(path));
        // The project and its windows end with this block, so the host must not keep the pointer.
        host.active = nullptr;
    }
    // Drops the entry from OpenWindow above, which belongs to the project that no longer exists.
    host.created.clear();
    CProject read(true, path);
    ASSERT_EQ(read.GetStoryCount(), 2);
    EXPECT_EQ(read.activeWindowIndex, 2);
    read.ShowWindows();
    EXPECT_EQ(host.created, (std::vector<CDrawWnd*>{read.GetWindow(0), read.GetWindow(2)}));
    EXPECT_EQ(host.activated, std::vector<CDrawWnd*>{read.GetWindow(2)});
    // The saved index is used up by showing the windows; -1 stands for none.
    EXPECT_EQ(read.activeWindowIndex, -1);
}

TEST_F(ProjectTest, TheBackupNameReplacesOnlyTheFileNamesExtension)
{
    // Only a dot after the last slash counts, and the last such dot wins. In "proje.v2/PLAN" the
    // dot belongs to the folder, so the suffix is appended. A dot that opens the file name starts
    // no extension, which is why ".gizli" becomes ".gizli.bak".
    const std::pair<const char*, const char*> cases[] = {
        {"/home/a/PLAN.prj", "/home/a/PLAN.bak"},
        {"/home/a/proje.v2/PLAN", "/home/a/proje.v2/PLAN.bak"},
        {"/home/a/proje.v2/PLAN.eski.prj", "/home/a/proje.v2/PLAN.eski.bak"},
        {"/home/a/.gizli", "/home/a/.gizli.bak"},
        {"PLAN.prj", "PLAN.bak"},
        {"PLAN", "PLAN.bak"},
    };
    for (const auto& [path, backup] : cases)
        EXPECT_EQ(CProject::BackupPath(path), backup) << path;
}

} // namespace
