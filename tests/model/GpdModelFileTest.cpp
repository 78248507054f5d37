// The GPD2 model file: its layout, the object round trip, and files that end early or are
// not GPD2 files.
#include "model/GpdModelFile.h"

#include "model/GpdFile.h"
#include "model/ObjectFactory.h"
#include "model/ProjectTestSupport.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>

namespace {

// Adds file helpers and a replaceable load target to the shared project fixture. Saving and
// loading take just a path and work on the current project, so each test decides which project is
// current before it calls them.
class GpdModelFileTest : public ProjectTest {
protected:
    std::string ReadText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteText(const std::string& path, const std::string& text)
    {
        // A local stream, closed on return, so the text is on disk before LoadGpdFile opens the
        // file.
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    // The lines of the text without their CR LF.
    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        // A final line feed does not produce an extra empty line, so the count equals the number
        // of lines written.
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    // A new project made current, to load into as the GPD command does.
    CProject& FreshProject()
    {
        // The assignment destroys the target of the previous call, so a reference or story pointer
        // taken from it must not be used after this. The new project is then made current at once.
        m_target = std::make_unique<CProject>("yeni");
        SetCurrentProject(m_target.get());
        return *m_target;
    }

private:
    // Owns the load target until the next FreshProject call or the end of the test, as the current
    // project is set from a plain pointer.
    std::unique_ptr<CProject> m_target;
};

TEST_F(GpdModelFileTest, AOneStoryProjectWithoutObjects)
{
    CProject project("X");
    SetCurrentProject(&project);
    const std::string path = dir.File("x.gpd");
    ASSERT_TRUE(SaveGpdFile(path));
    EXPECT_EQ(status.Last(), "Genel Proje Datası (GPD) kaydedildi.");
    const std::string text = ReadText(path);
    // Lines strips the CR and would accept bare line feeds too, so the real line endings are
    // checked here on the raw text.
    EXPECT_NE(text.find("GPD2\r\n@BEGIN PROJECT\r\n"), std::string::npos);
    // The whole file in order. Numbers equal to 0 are left out by the writers, which is why the
    // story block has no ELEVATION line. The height goes through DoubleText to get the same digits
    // as the writer, and the empty DUMMY block closes the object list of the story.
    EXPECT_EQ(Lines(text), (std::vector<std::string>{
                               "GPD2",
                               "@BEGIN PROJECT",
                               "PROJECT_NAME=X",
                               "STORY_COUNT=1",
                               "NEXT_HANDLE=1",
                               "@END PROJECT",
                               "@BEGIN STORY",
                               "STORY_NAME=ZEM\xDDN KAT",
                               "HEIGHT=" + GPD_FILE::DoubleText(2.8),
                               "@END STORY",
                               "@BEGIN GRAPHWINDOW",
                               "COLUMN_COUNTER=1",
                               "WINDOW_COUNTER=1",
                               "SFOUND_COUNTER=1",
                               "CONBEAM_COUNTER=1",
                               "BEAM_COUNTER=1",
                               "PANEL_COUNTER=1",
                               "FOUND_COUNTER=1",
                               "SLAB_COUNTER=1",
                               "FOUNDSLAB_COUNTER=1",
                               "@END GRAPHWINDOW",
                               "@BEGIN DUMMY",
                               "@END DUMMY",
                           }));
}

TEST_F(GpdModelFileTest, StoriesAndObjectsComeBack)
{
    auto project = MakeSampleProject();
    CDrawWnd* ground = project->GetStory(1)->GetWindow();
    // A new window's counters start at 1, so 7 can come back only if the value was really saved
    // and read.
    ground->SetNamingCounter(COUNTER_SLAB, 7);
    const std::string path = dir.File("model.gpd");
    ASSERT_TRUE(SaveGpdFile(path));

    CProject& read = FreshProject();
    // Raises the joint counter well above that of a new project; the check at the end wants the
    // load to go on from it and not set it back.
    read.SetNextNodeId(500);
    ASSERT_TRUE(LoadGpdFile(path));
    EXPECT_TRUE(driver.Boxes().empty());
    EXPECT_EQ(read.GetName(), "Örnek Proje");
    ASSERT_EQ(read.GetStoryCount(), 2);
    EXPECT_EQ(read.GetBaseStoryIndex(), 1);
    // The counter must come back with the objects, since they keep their ids and a lower counter
    // could hand out one that is already in use.
    EXPECT_EQ(read.GetNextObjectId(), project->GetNextObjectId());
    // Further windows are not part of the file.
    EXPECT_EQ(read.GetWindowCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const CStory* original = project->GetStory(i);
        const CStory* story = read.GetStory(i);
        EXPECT_EQ(story->GetName(), original->GetName());
        EXPECT_EQ(story->GetNumber(), original->GetNumber());
        EXPECT_DOUBLE_EQ(story->GetElevation(), original->GetElevation());
        EXPECT_DOUBLE_EQ(story->GetHeight(), original->GetHeight());
        // The title is not compared with the sample's window title but with the story name, from
        // which the loaded window takes it.
        EXPECT_EQ(story->GetWindow()->GetTitle(), original->GetName());
        EXPECT_TRUE(story->GetWindow()->FrameExists());
        const CDrawWnd* from = original->GetWindow();
        const CDrawWnd* to = story->GetWindow();
        // Stops the test here on a difference, since comparing the objects one by one would then
        // tell little.
        ASSERT_EQ(to->GetObjects().GetCount(), from->GetObjects().GetCount());
        for (const CDrawObject* object : from->GetObjects()) {
            // Objects are matched by id and not by position, so the test does not depend on their
            // order in the window.
            const CDrawObject* copy = to->FindObjectById(object->GetId());
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->GetType(), object->GetType());
            for (int v = 0; v < object->GetVertexCount(); ++v) {
                // Coordinates pass through decimal text, so a difference in the last digits is
                // allowed.
                EXPECT_NEAR(copy->X(v), object->X(v), 1e-12);
                EXPECT_NEAR(copy->Y(v), object->Y(v), 1e-12);
            }
            // Attached again to joints at their ends, with new joint ids.
            EXPECT_NE(copy->GetNode(0), nullptr);
        }
    }
    EXPECT_EQ(read.GetStory(1)->GetWindow()->GetNamingCounter(COUNTER_SLAB), 7);
    EXPECT_GE(read.GetNextNodeId(), 500);
}

TEST_F(GpdModelFileTest, AWindowBlockWithoutACounterReadsItAsZero)
{
    const std::string path = dir.File("eksik.gpd");
    // A file with most keys left out: the story has neither number nor height, the window block
    // names one counter of nine, and the line gives one coordinate of its four.
    WriteText(path, "GPD2\r\n@BEGIN PROJECT\r\nSTORY_COUNT=1\r\n@END PROJECT\r\n"
                    "@BEGIN STORY\r\nSTORY_NAME=A\r\n@END STORY\r\n"
                    "@BEGIN GRAPHWINDOW\r\nCOLUMN_COUNTER=4\r\n@END GRAPHWINDOW\r\n"
                    "@BEGIN LINE\r\nHANDLE=9\r\nPCOUNT=2\r\nX1=3\r\n@END LINE\r\n"
                    "@BEGIN FOUNDSLAB\r\nHANDLE=10\r\n@END FOUNDSLAB\r\n"
                    "@BEGIN DUMMY\r\n@END DUMMY\r\n");
    CProject& read = FreshProject();
    ASSERT_TRUE(LoadGpdFile(path));
    const CDrawWnd* window = read.GetStory(0)->GetWindow();
    EXPECT_EQ(window->GetNamingCounter(COUNTER_COLUMN), 4);
    // A missing counter reads as 0 and does not keep the 1 that a new window starts with.
    EXPECT_EQ(window->GetNamingCounter(COUNTER_SLAB), 0);
    EXPECT_EQ(read.GetStory(0)->GetNumber(), 0);
    EXPECT_EQ(read.GetStory(0)->GetHeight(), 0.0);
    // The raft slab block is passed over.
    ASSERT_EQ(window->GetObjects().GetCount(), 1);
    EXPECT_NE(window->FindObjectById(9), nullptr);
    EXPECT_EQ(window->FindObjectById(9)->X(1), 3.0);
}

// A model without stories is damage: taking it would remove every story of the open project,
// which could then be saved but not opened again.
TEST_F(GpdModelFileTest, AModelWithoutStoriesIsRefusedAndChangesNothing)
{
    // All three begin with a correct first line and a closed project block, so it is the story
    // count that gets them refused and not the file's form.
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"no story count", "GPD2\r\n@BEGIN PROJECT\r\nPROJECT_NAME=B\r\n@END PROJECT\r\n"},
        {"the bare project block", "GPD2\r\n@BEGIN PROJECT\r\n@END PROJECT\r\n"},
        {"a story count of 0", "GPD2\r\n@BEGIN PROJECT\r\nSTORY_COUNT=0\r\n@END PROJECT\r\n"},
    };
    const std::string path = dir.File("bos.gpd");
    for (const auto& c : cases) {
        WriteText(path, c.text);
        // Message boxes add up over the cases; without clearing them the check for exactly one box
        // would fail from the second case on.
        driver.Clear();
        CProject& open = FreshProject();
        // The address is kept to show that the story is still the same object, not an equal one
        // built again after the old was removed.
        const CStory* story = open.GetStory(0);
        EXPECT_FALSE(LoadGpdFile(path)) << c.what;
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{Formatted(22940, path)}) << c.what;
        // Must hold before GetStory(0) is called below.
        ASSERT_EQ(open.GetStoryCount(), 1) << c.what;
        EXPECT_EQ(open.GetStory(0), story) << c.what;
        EXPECT_EQ(open.GetName(), "yeni") << c.what;
    }
}

TEST_F(GpdModelFileTest, AFileThatIsNotGpd2ChangesNothing)
{
    const std::string wrong = dir.File("yanlis.gpd");
    const std::string empty = dir.File("bos.gpd");
    // Apart from its first line this is a proper project block, and its count of 3 differs from
    // the 1 of the open project, so any use of it would show.
    WriteText(wrong, "GPD1\r\n@BEGIN PROJECT\r\nSTORY_COUNT=3\r\n@END PROJECT\r\n");
    WriteText(empty, "");
    // The third path is not created. A missing file, an empty one and one with the wrong first
    // line all give the same message with the path.
    for (const std::string& path : {wrong, empty, dir.File("yok.gpd")}) {
        driver.Clear();
        CProject& read = FreshProject();
        CStory* story = read.GetStory(0);
        EXPECT_FALSE(LoadGpdFile(path));
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{Formatted(22940, path)});
        EXPECT_EQ(read.GetStoryCount(), 1);
        EXPECT_EQ(read.GetStory(0), story);
    }
}

// A file cut anywhere ends the read with the message instead of waiting for a "DUMMY" block
// that never comes; a file cut only after its last story's "DUMMY" block reads whole.
TEST_F(GpdModelFileTest, AFileThatEndsEarlyStopsAtItsEnd)
{
    auto project = MakeSampleProject();
    const std::string path = dir.File("model.gpd");
    ASSERT_TRUE(SaveGpdFile(path));
    const std::vector<std::string> lines = Lines(ReadText(path));
    const std::string cut = dir.File("cut.gpd");
    // Starts at one line, as the empty file has its own test, and stops one short of the full
    // count, because the whole file would load.
    for (size_t n = 1; n < lines.size(); ++n) {
        std::string text;
        for (size_t i = 0; i < n; ++i)
            text += lines[i] + "\r\n";
        WriteText(cut, text);
        driver.Clear();
        // Gives each cut a new current project, so that no result depends on what an earlier load
        // did.
        FreshProject();
        EXPECT_FALSE(LoadGpdFile(cut)) << "cut after line " << n;
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{Formatted(22940, cut)});
    }
}

// A file damaged anywhere leaves the open project exactly as it was: its stories, name and
// counters. Cut after every line and inside the last end line ("@END DUMMY" is whole or
// missing).
TEST_F(GpdModelFileTest, ADamagedFileLeavesTheOpenProjectAsItWas)
{
    auto project = MakeSampleProject();
    const std::string path = dir.File("model.gpd");
    ASSERT_TRUE(SaveGpdFile(path));
    const std::string text = ReadText(path);
    // The offset on the next line is counted back from the end and is right only if the file
    // closes with exactly these bytes.
    ASSERT_TRUE(text.ends_with("@END DUMMY\r\n"));
    const size_t lastLine = text.size() - std::string("@END DUMMY\r\n").size();
    // Lengths in bytes to keep from the start of the file.
    std::vector<size_t> cuts;
    // A cut lies just behind each line feed, so the line before it stays whole; for "GPD2" and its
    // CR LF the first cut is 6. The last line feed is left out because keeping it would keep the
    // whole file.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        if (at + 1 < text.size())
            cuts.push_back(at + 1);
    // Keeps from 1 to 9 of the 10 characters, that is "@" up to "@END DUMM". With all 10 the line
    // is whole even without its CR LF, and the file would load.
    for (size_t n = lastLine + 1; n < lastLine + std::string("@END DUMMY").size(); ++n)
        cuts.push_back(n);
    const std::string cut = dir.File("cut.gpd");
    for (size_t n : cuts) {
        WriteText(cut, text.substr(0, n));
        driver.Clear();
        CProject& open = FreshProject();
        // A value that a new project does not have. The project block comes first in the file and
        // carries this counter, so a loader that applied it before reading the rest would be
        // caught by the later cuts.
        open.SetNextObjectId(77);
        const CStory* story = open.GetStory(0);
        EXPECT_FALSE(LoadGpdFile(cut)) << "cut after byte " << n;
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{Formatted(22940, cut)});
        ASSERT_EQ(open.GetStoryCount(), 1);
        EXPECT_EQ(open.GetStory(0), story);
        EXPECT_EQ(open.GetName(), "yeni");
        EXPECT_EQ(open.GetNextObjectId(), 77);
    }
}

// Numbers that are not finite, and coordinates, sizes and elevations beyond the model limit
// of 1e9, make the file damaged: an arc whose end angle reads as infinity or whose points lie
// 1e82 apart would otherwise hang the drawing, a vertex at 1e300 would overflow the screen
// transform.
TEST_F(GpdModelFileTest, NumbersBeyondTheModelLimitMakeTheFileDamaged)
{
    // The story block is left open here, so that a case can add its own keys before the window
    // text closes it.
    const std::string head = "GPD2\r\n@BEGIN PROJECT\r\nSTORY_COUNT=1\r\n@END PROJECT\r\n"
                             "@BEGIN STORY\r\nSTORY_NAME=A\r\n";
    const std::string window = "@END STORY\r\n@BEGIN GRAPHWINDOW\r\n@END GRAPHWINDOW\r\n";
    const std::string tail = "@BEGIN DUMMY\r\n@END DUMMY\r\n";
    // The first of two equal keys counts: each case adds its own end angle.
    const std::string arc = "@BEGIN ARC\r\nHANDLE=3\r\nPCOUNT=4\r\nX1=2\r\nX2=1\r\nY2=1\r\n"
                            "X3=1\r\nRADIUS=1\r\n";
    // A column reaches half its width past its origin. An origin of 9e8 and a width of 5e8 give a
    // corner at 9e8 + 2.5e8 = 1.15e9, beyond the limit although both keys are within it. With
    // width 0.4, origin 1e9 ends at 1e9 + 0.2 and is refused, while 999999999 ends at 999999999.2
    // and loads.
    const struct {
        const char* what;
        std::string story;   // keys of the story block
        std::string object;  // an object block
        bool loads;
    } cases[] = {
        {"a sound arc", "", arc + "ENDANGLE=180\r\n@END ARC\r\n", true},
        {"end angle 1E999", "", arc + "ENDANGLE=1E999\r\n@END ARC\r\n", false},
        {"end angle nan", "", arc + "ENDANGLE=nan\r\n@END ARC\r\n", false},
        {"arc point 1e82 away", "", arc + "Y0=1e82\r\nENDANGLE=180\r\n@END ARC\r\n", false},
        {"line vertex 1e300", "", "@BEGIN LINE\r\nPCOUNT=2\r\nX1=1e300\r\n@END LINE\r\n", false},
        {"line vertex -inf", "", "@BEGIN LINE\r\nPCOUNT=2\r\nY0=-inf\r\n@END LINE\r\n", false},
        {"line vertex at the limit", "", "@BEGIN LINE\r\nPCOUNT=2\r\nX1=1e9\r\n@END LINE\r\n", true},
        {"line vertex past the limit", "", "@BEGIN LINE\r\nPCOUNT=2\r\nX1=1.0000001e9\r\n@END LINE\r\n", false},
        {"circle radius 2e9", "", "@BEGIN CIRCLE\r\nPCOUNT=1\r\nRADIUS=2e9\r\n@END CIRCLE\r\n", false},
        {"object elevation inf", "", "@BEGIN LINE\r\nPCOUNT=2\r\nELEVATION=inf\r\n@END LINE\r\n", false},
        {"story elevation 1e12", "ELEVATION=1e12\r\n", "", false},
        {"story height nan", "HEIGHT=nan\r\n", "", false},
        // Keys each within the limit whose sum is not: the column's corner lies beyond it.
        {"column origin 9e8, width 5e8", "",
         "@BEGIN COLUMN\r\nHANDLE=5\r\nCOLUMNTYPE=0\r\nORIGINX=9e8\r\nXLENGTH=5e8\r\nYLENGTH=1\r\n@END COLUMN\r\n", false},
        {"column origin 1e9, width 0.4", "",
         "@BEGIN COLUMN\r\nHANDLE=5\r\nCOLUMNTYPE=0\r\nORIGINX=1e9\r\nXLENGTH=0.4\r\nYLENGTH=0.4\r\n@END COLUMN\r\n", false},
        {"column origin 1e9 - 1, width 0.4", "",
         "@BEGIN COLUMN\r\nHANDLE=5\r\nCOLUMNTYPE=0\r\nORIGINX=999999999\r\nXLENGTH=0.4\r\nYLENGTH=0.4\r\n@END COLUMN\r\n", true},
    };
    const std::string path = dir.File("sayi.gpd");
    for (const auto& c : cases) {
        WriteText(path, head + c.story + window + c.object + tail);
        driver.Clear();
        CProject& open = FreshProject();
        const CStory* story = open.GetStory(0);
        EXPECT_EQ(LoadGpdFile(path), c.loads) << c.what;
        if (c.loads) {
            EXPECT_TRUE(BoxTexts().empty()) << c.what;
            // A successful load replaces the stories. The old pointer is compared as an address
            // and must not be followed, as its story may be gone.
            EXPECT_NE(open.GetStory(0), story) << c.what;
        } else {
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{Formatted(22940, path)}) << c.what;
            EXPECT_EQ(open.GetStory(0), story) << c.what;
        }
    }
}

// Whatever a GPD2 file near the model limit brings in, the project saves and reopens: each
// kind at points round the limit (the largest that fit, just beyond, seeded ones round it)
// either makes the file damaged or loads into a project whose saved file opens.
TEST_F(GpdModelFileTest, WhatLoadsNearTheModelLimitSavesAndReopens)
{
    const std::string head = "GPD2\r\n@BEGIN PROJECT\r\nSTORY_COUNT=1\r\n@END PROJECT\r\n"
                             "@BEGIN STORY\r\nSTORY_NAME=A\r\n@END STORY\r\n"
                             "@BEGIN GRAPHWINDOW\r\n@END GRAPHWINDOW\r\n";
    const std::string tail = "@BEGIN DUMMY\r\n@END DUMMY\r\n";
    // Seventeen significant digits bring each double back exactly. With the stream's default of
    // six, 999999970 would be written as 1e+09 and the points round the limit would fall together.
    const auto number = [](double v) {
        std::ostringstream out;
        out.precision(17);
        out << v;
        return out.str();
    };
    const struct {
        const char* kind;
        // Builds an object block whose outermost point lies at or close to far, so one list of
        // distances serves all the kinds.
        std::function<std::string(double far)> block;
    } kinds[] = {
        {"LINE", [&](double far) {
             return "@BEGIN LINE\r\nPCOUNT=2\r\nX0=" + number(far - 500.0) + "\r\nX1=" + number(far) +
                    "\r\n@END LINE\r\n";
         }},
        // The corner lies half the width past the origin.
        {"COLUMN", [&](double far) {
             // The origin is moved back by half the width of 0.4, which puts the corner at far up
             // to rounding.
             return "@BEGIN COLUMN\r\nHANDLE=5\r\nCOLUMNTYPE=0\r\nORIGINX=" + number(far - 0.2) +
                    "\r\nXLENGTH=0.4\r\nYLENGTH=0.4\r\n@END COLUMN\r\n";
         }},
        // Centred well inside, reaching far.
        {"CIRCLE", [&](double far) {
             // Centre plus radius is far / 2 + far / 2 + 0.5, so the circle reaches half a unit
             // beyond far: for 1e9 - 1 it ends at 999999999.5 and for 1e9 at 1000000000.5.
             return "@BEGIN CIRCLE\r\nPCOUNT=1\r\nX0=" + number(far / 2.0) + "\r\nRADIUS=" +
                    number(far / 2.0 + 0.5) + "\r\n@END CIRCLE\r\n";
         }},
    };
    const double limit = 1e9;
    // Holds values clearly inside and clearly outside for each kind, so that both counts at the
    // end can be above zero whatever the random points turn out to be.
    std::vector<double> fars = {limit - 30.0, limit - 1.0, limit, limit + 0.5, limit + 3.0, 2.0 * limit};
    // A fixed seed, so that a failure comes back at the same points on the next run.
    std::mt19937 random(94);
    std::uniform_real_distribution<double> near(-12.0, 12.0);
    // Rounded to eighths, which a double near 1e9 holds exactly: 3.3 times 8 is 26.4, rounds to 26
    // and gives 3.25.
    for (int i = 0; i < 6; ++i)
        fars.push_back(limit + std::round(near(random) * 8.0) / 8.0);
    const std::string path = dir.File("sinir.gpd"), saved = dir.File("sinir.prj");
    for (const auto& k : kinds) {
        int loaded = 0, refused = 0;
        for (double far : fars) {
            const std::string what = std::string(k.kind) + " at " + number(far);
            WriteText(path, head + k.block(far) + tail);
            driver.Clear();
            CProject& open = FreshProject();
            // Being refused is a valid outcome here. What must not happen is a file that loads
            // into a project whose saved file then fails to open.
            if (!LoadGpdFile(path)) {
                ++refused;
                continue;
            }
            ++loaded;
            ASSERT_TRUE(open.Save(saved)) << what;
            // Opens the saved file in a temporary project that is gone at the end of the
            // statement; the single story shows that its contents were read.
            EXPECT_EQ(CProject(true, saved).GetStoryCount(), 1) << what << ": saved, but does not reopen";
            // Makes the loaded project current again after the temporary one has come and gone.
            SetCurrentProject(&open);
        }
        // Without these two counts the test would also pass if every file were refused and nothing
        // had been saved, or if the limit were not applied at all.
        EXPECT_GT(loaded, 0) << k.kind;
        EXPECT_GT(refused, 0) << k.kind;
    }
}

TEST_F(GpdModelFileTest, AFailedWriteKeepsThePreviousFile)
{
    CProject project("X");
    SetCurrentProject(&project);
    const std::string path = dir.File("x.gpd");
    ASSERT_TRUE(SaveGpdFile(path));
    const std::string previous = ReadText(path);
    // A name that would break the line format cannot be written.
    project.SetName("iki\nsatır");
    // The line feed in the name makes the writer throw partway through the save. SaveGpdFile has
    // to turn that into a return value and one message, the same one that a full disk gives.
    EXPECT_FALSE(SaveGpdFile(path));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{ResText(CProject::IDS_NOT_ENOUGH_DISK)});
    // The earlier file must survive byte for byte, so a save may not empty or overwrite the target
    // before all the text has been written.
    EXPECT_EQ(ReadText(path), previous);
    // No partly written file may stay behind in the folder either.
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"x.gpd"});

    driver.Clear();
    // The folder does not exist, so the file cannot be created at all; this has a message of its
    // own, with the path in it.
    const std::string missing = dir.File("yok") + "/x.gpd";
    EXPECT_FALSE(SaveGpdFile(missing));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Formatted(CProject::IDS_CANNOT_WRITE_FILE, missing)});
}

// A registered creator for a keyword is called with the file on the object's block.
TEST_F(GpdModelFileTest, KeywordsOfTheTableReachTheirCreators)
{
    // Static so that the lambda below can reach it without a capture.
    static std::vector<std::string> seen;
    // The list outlives the test, so a repeated run in the same process would otherwise start with
    // the old entries.
    seen.clear();
    // Returns no object, which the loader must accept: the load is expected to succeed although
    // nothing is added to the window.
    const auto record = [](GPD_FILE& file, CDrawWnd*) -> CDrawObject* {
        seen.push_back(file.GetBlockName() + ":" + file.GetStringAlloc("NAME"));
        return nullptr;
    };
    // The creator table is shared beyond this test, so the present entries are kept and put back
    // after the load.
    const GpdObjectCreator panel = FindGpdCreator("PANEL");
    const GpdObjectCreator raft = FindGpdCreator("FOUNDSLAB");
    RegisterGpdCreator("PANEL", record);
    RegisterGpdCreator("FOUNDSLAB", record);
    const std::string path = dir.File("p.gpd");
    WriteText(path, "GPD2\r\n@BEGIN PROJECT\r\nSTORY_COUNT=1\r\n@END PROJECT\r\n"
                    "@BEGIN STORY\r\n@END STORY\r\n@BEGIN GRAPHWINDOW\r\n@END GRAPHWINDOW\r\n"
                    "@BEGIN PANEL\r\nNAME=P1\r\n@END PANEL\r\n"
                    "@BEGIN FOUNDSLAB\r\nNAME=R1\r\n@END FOUNDSLAB\r\n"
                    "@BEGIN PANEL\r\nNAME=P2\r\n@END PANEL\r\n"
                    "@BEGIN DUMMY\r\n@END DUMMY\r\n");
    FreshProject();
    // The result is stored and checked later, so that the table is restored before any expectation
    // is evaluated.
    const bool loaded = LoadGpdFile(path);
    // A keyword that had no creator before is unregistered instead of being given an empty one.
    for (const auto& [keyword, creator] : {std::pair{"PANEL", panel}, std::pair{"FOUNDSLAB", raft}}) {
        if (creator)
            RegisterGpdCreator(keyword, creator);
        else
            UnregisterGpdCreator(keyword);
    }
    EXPECT_TRUE(loaded);
    // The panels arrive in file order. R1 is absent although its keyword had a creator: raft slab
    // blocks are passed over without asking the table.
    EXPECT_EQ(seen, (std::vector<std::string>{"PANEL:P1", "PANEL:P2"}));
}

} // namespace
