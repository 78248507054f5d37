// The project file: saving and reading back, the settings that travel with it, the backup
// copy, and what failures leave behind.
#include "model/ProjectTestSupport.h"
#include "model/Node.h"
#include "model/SafeFileSave.h"
#include "model/UndoRecord.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string HeaderText()
{
    return std::string(CProject::kFileHeader);
}

class ProjectFileTest : public ProjectTest {
protected:
    // Saves the project (made current) and returns the file's bytes.
    std::vector<uint8_t> SaveBytes(CProject& project, const std::string& name)
    {
        SetCurrentProject(&project);
        const std::string path = dir.File(name);
        EXPECT_TRUE(project.Save(path));
        return FileBytes(path);
    }
    void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        if (!bytes.empty()) {
            ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        }
        std::fclose(f);
    }
    // Makes a drawing of a window differ from its saved state.
    static void ChangeDrawing(CDrawWnd* window)
    {
        window->DiscardRedo();
        ProjectTest::AddLine(window, 20, 20, 21, 21);
        window->PushUndo(std::make_unique<CUndoRecord>());
        window->NumberUndoGroup(1);
    }
};

// What the program keeps that a project file can replace.
struct PROGRAM_STATE {
    CSettings settings;
    CSettingsExtra extra;
    CProjectHost::PEN_TABLE pens;
    std::vector<std::string> layerNames;

    static PROGRAM_STATE Take(CProjectHost& host)
    {
        PROGRAM_STATE state{TheSettings(), TheSettingsExtra(), host.PenThicknessTable(), {}};
        for (int i = 0; i < host.GetLayerTable()->GetCount(); ++i)
            state.layerNames.push_back(host.GetLayerTable()->GetLayer(i)->GetName());
        return state;
    }
    bool operator==(const PROGRAM_STATE& o) const
    {
        return settings == o.settings && extra == o.extra && pens == o.pens && layerNames == o.layerNames;
    }
};

TEST_F(ProjectFileTest, SaveOpenSaveGivesTheSameBytes)
{
    auto project = MakeSampleProject();
    TheSettings().Record(DRAFTING_DEFAULTS).SetInt(DraftingField::BackgroundColour, 3);
    TheSettingsExtra().SetDouble(ExtraField::SlabUnitWeight, 2.6);
    host.PenThicknessTable()[7] = 0.35;
    host.GetLayerTable()->AddLayer("Mobilya");
    const std::vector<uint8_t> first = SaveBytes(*project, "a.prj");
    ASSERT_GT(first.size(), CProject::kRawBlocksSize);
    EXPECT_TRUE(std::equal(first.begin(), first.begin() + long(HeaderText().size()),
                           HeaderText().begin()));
    EXPECT_EQ(first[HeaderText().size()], 0);
    EXPECT_EQ(status.Last(), "Proje \"" + dir.File("a.prj") + "\" kaydedildi.");

    // The program's state is different before the open; the file brings its own.
    TheSettings() = CSettings();
    host.PenThicknessTable().fill(0.5);
    host.SetLayerTable(std::make_unique<CLayerTable>());
    CProject read(true, dir.File("a.prj"));
    EXPECT_TRUE(driver.Boxes().empty());
    ASSERT_EQ(read.GetStoryCount(), 2);
    EXPECT_EQ(read.GetPath(), dir.File("a.prj"));
    EXPECT_EQ(TheSettings().Record(DRAFTING_DEFAULTS).GetInt(DraftingField::BackgroundColour), 3);
    EXPECT_EQ(host.PenThicknessTable()[7], 0.35);
    EXPECT_NE(host.GetLayerTable()->FindByName("Mobilya", false), nullptr);

    const std::vector<uint8_t> second = SaveBytes(read, "b.prj");
    EXPECT_EQ(first, second);
}

TEST_F(ProjectFileTest, EveryFieldComesBack)
{
    auto project = MakeSampleProject();
    project->SetWorkingMode(CProject::MODE_FORMWORK);
    SaveBytes(*project, "a.prj");
    CProject read(true, dir.File("a.prj"));
    ASSERT_EQ(read.GetStoryCount(), 2);
    EXPECT_EQ(read.GetName(), "Örnek Proje");
    EXPECT_EQ(read.GetBaseStoryIndex(), 1);
    EXPECT_EQ(read.GetWorkingMode(), CProject::MODE_FORMWORK);
    EXPECT_EQ(read.GetNextObjectId(), project->GetNextObjectId());
    EXPECT_EQ(read.GetNextNodeId(), project->GetNextNodeId());
    EXPECT_EQ(read.infoTexts, project->infoTexts);
    EXPECT_EQ(read.constructionArea, 120.5);
    EXPECT_EQ(read.totalStories, 2);
    ASSERT_EQ(read.sectionLines.size(), 1u);
    EXPECT_EQ(read.sectionLines[0].points.size(), 3u);
    EXPECT_EQ(read.sectionLines[0].points[2].y, 6.0);
    EXPECT_EQ(read.sectionLines[0].settings, project->sectionLines[0].settings);
    EXPECT_EQ(read.tableA.GetValue(0, 4), 2.5);
    EXPECT_EQ(read.reservedFlags, project->reservedFlags);
    EXPECT_EQ(read.nextSectionNumber, 2);
    // Saved while no window of the project was active.
    EXPECT_EQ(read.activeWindowIndex, 0);

    const CStory* top = read.GetStory(0);
    EXPECT_EQ(top->GetName(), "1. KAT");
    EXPECT_EQ(top->GetNumber(), 1);
    EXPECT_DOUBLE_EQ(top->GetElevation(), 2.8);
    EXPECT_EQ(top->valueTriples[3][2], 4.5);
    EXPECT_EQ(top->valueTriples[1][1], 0.3);
    EXPECT_EQ(top->valueRows[2][13], -1.25);
    EXPECT_EQ(top->secondText, "ikinci");
    EXPECT_EQ(top->flags[5], 1);
    EXPECT_EQ(top->tableA.GetValue(1, 6), 9.75);
    EXPECT_EQ(top->tableB.secondValue, 3.5);
    EXPECT_EQ(top->GetWindow()->GetStory(), top);
    EXPECT_EQ(top->GetWindow()->GetTitle(), "1. KAT");

    // Objects and joints by id, with their kinds and geometry.
    for (int i = 0; i < read.GetWindowCount(); ++i) {
        const CDrawWnd* original = project->GetWindow(i);
        const CDrawWnd* copy = read.GetWindow(i);
        ASSERT_EQ(copy->GetObjects().GetCount(), original->GetObjects().GetCount());
        ASSERT_EQ(copy->GetNodes().GetCount(), original->GetNodes().GetCount());
        EXPECT_EQ(copy->GetWindowKind(), original->GetWindowKind());
        for (const CDrawObject* object : original->GetObjects()) {
            const CDrawObject* other = copy->FindObjectById(object->GetId());
            ASSERT_NE(other, nullptr);
            EXPECT_EQ(other->GetType(), object->GetType());
            ASSERT_EQ(other->GetVertexCount(), object->GetVertexCount());
            for (int v = 0; v < object->GetVertexCount(); ++v) {
                EXPECT_EQ(other->X(v), object->X(v));
                EXPECT_EQ(other->Y(v), object->Y(v));
                EXPECT_EQ(other->Z(v), object->Z(v));
            }
            EXPECT_EQ(other->GetNodeIds(), object->GetNodeIds());
        }
        for (const CNode* node : original->GetNodes()) {
            const CNode* other = copy->FindNodeById(node->GetId());
            ASSERT_NE(other, nullptr);
            EXPECT_EQ(other->GetList(NODE_LIST_OTHERS), node->GetList(NODE_LIST_OTHERS));
        }
    }
    EXPECT_EQ(read.GetWindow(2)->GetTitle(), "KESİT 1");
    EXPECT_EQ(read.GetWindow(2)->GetIconId(), CProject::kPlainWindowIconId);
    EXPECT_EQ(read.GetWindow(2)->GetStory(), nullptr);
}

TEST_F(ProjectFileTest, TheActiveWindowIsSavedByItsNumber)
{
    auto project = MakeSampleProject();
    const std::pair<CDrawWnd*, int32_t> cases[] = {
        {project->GetWindow(1), 1},
        {project->GetWindow(2), 2},
        {nullptr, 0},
    };
    for (const auto& [active, index] : cases) {
        host.active = active;
        SaveBytes(*project, "a.prj");
        CProject read(false, dir.File("a.prj"));
        EXPECT_EQ(read.activeWindowIndex, index);
    }
}

TEST_F(ProjectFileTest, AStoryWithoutAWindowIsSavedWithAnEmptyPlan)
{
    CProject project("X");
    project.InsertStory(0, false);
    SaveBytes(project, "a.prj");
    CProject read(false, dir.File("a.prj"));
    ASSERT_EQ(read.GetStoryCount(), 2);
    ASSERT_NE(read.GetStory(0)->GetWindow(), nullptr);
    EXPECT_EQ(read.GetStory(0)->GetWindow()->GetObjects().GetCount(), 0);
    EXPECT_EQ(read.GetStory(0)->GetWindow()->GetWindowKind(), CDrawWnd::KIND_STORY_PLAN);
}

TEST_F(ProjectFileTest, ReadingWithoutSettingsLeavesTheProgramsBlocks)
{
    auto project = MakeSampleProject();
    TheSettings().Record(LIGHT_DEFAULTS).SetInt(LightField::Counter, 17);
    TheSettings().Record(LIGHT_DEFAULTS).SetInt(LightField::SecondCounter, 23);
    TheSettings().Record(DRAFTING_DEFAULTS).SetInt(DraftingField::BackgroundColour, 3);
    host.PenThicknessTable()[1] = 0.7;
    SaveBytes(*project, "a.prj");

    TheSettings() = CSettings();
    host.PenThicknessTable().fill(0.5);
    const PROGRAM_STATE before = PROGRAM_STATE::Take(host);
    CProject read(false, dir.File("a.prj"));
    ASSERT_EQ(read.GetStoryCount(), 2);
    // Only the two light and camera counters come from the file.
    CRawRecord light = TheSettings().Record(LIGHT_DEFAULTS);
    EXPECT_EQ(light.GetInt(LightField::Counter), 17);
    EXPECT_EQ(light.GetInt(LightField::SecondCounter), 23);
    const CRawRecord old = before.settings.Record(LIGHT_DEFAULTS);
    light.SetInt(LightField::Counter, old.GetInt(LightField::Counter));
    light.SetInt(LightField::SecondCounter, old.GetInt(LightField::SecondCounter));
    EXPECT_TRUE(PROGRAM_STATE::Take(host) == before);
}

TEST_F(ProjectFileTest, AFileThatIsNotAProjectIsReportedAndChangesNothing)
{
    const std::string path = dir.File("not.prj");
    WriteBytes(path, {'Z', 'E', 'L', 0});
    const PROGRAM_STATE before = PROGRAM_STATE::Take(host);
    for (const std::string& p : {path, dir.File("missing.prj")}) {
        driver.Clear();
        CProject read(true, p);
        EXPECT_EQ(read.GetStoryCount(), 0);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{Formatted(22940, p)});
    }
    EXPECT_TRUE(PROGRAM_STATE::Take(host) == before);
}

// Every cut of the file after the three raw blocks, and every byte flipped there: the read
// refuses the file or reads something, never crashes, and a refused file changes nothing.
TEST_F(ProjectFileTest, DamagedFilesAreRefusedWithoutChangingTheProgram)
{
    // One story and a further window, each with a line, an arc and a circle.
    CProject project("Küçük");
    SetCurrentProject(&project);
    auto further = std::make_shared<CDrawWnd>(nullptr, CProject::kPlainWindowIconId, "2B");
    project.AddFurtherWindow(further);
    for (CDrawWnd* window : {project.GetWindow(0), project.GetWindow(1)}) {
        AddLine(window, 0, 0, 5, 0);
        AddArc(window, 2, 2, 1.5);
        AddCircle(window, 8, 8, 0.75);
    }
    project.sectionLines.push_back({{{0.0, -1.0}, {5.0, -1.0}}, {}});
    host.PenThicknessTable()[2] = 0.9;
    const std::vector<uint8_t> bytes = SaveBytes(project, "a.prj");
    SetCurrentProject(nullptr);
    host.PenThicknessTable()[2] = 0.5;
    TheSettings().Record(DRAFTING_DEFAULTS).SetInt(DraftingField::BackgroundColour, 4);
    const PROGRAM_STATE before = PROGRAM_STATE::Take(host);
    const size_t start = HeaderText().size() + 1 + CProject::kRawBlocksSize;
    ASSERT_LT(start, bytes.size());
    const std::string path = dir.File("cut.prj");

    for (size_t n = 0; n < bytes.size(); n += n < start ? 997 : 1) {
        WriteBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(n)));
        driver.Clear();
        CProject read(true, path);
        ASSERT_EQ(read.GetStoryCount(), 0) << "cut at " << n;
        ASSERT_EQ(driver.Boxes().size(), 1u);
        ASSERT_TRUE(PROGRAM_STATE::Take(host) == before) << "cut at " << n;
    }

    size_t refused = 0;
    for (size_t i = start; i < bytes.size(); ++i) {
        std::vector<uint8_t> flipped = bytes;
        flipped[i] ^= 0xFF;
        WriteBytes(path, flipped);
        CProject read(false, path);
        refused += read.GetStoryCount() == 0;
    }
    EXPECT_GT(refused, 0u);
}

// A save that fails keeps the previous file, tells the user and leaves the project modified.
class SaveFailureTest : public ProjectFileTest {
protected:
    void SetUp() override
    {
        project = MakeSampleProject(3000);
        path = dir.File("plan.prj");
        ASSERT_TRUE(project->Save(path));
        previous = FileBytes(path);
        ASSERT_GT(previous.size(), 128u * 1024);
        ChangeDrawing(project->GetStory(1)->GetWindow());
        driver.Clear();
    }

    std::unique_ptr<CProject> project;
    std::string path;
    std::vector<uint8_t> previous;
};

// Writes beyond the limit fail (EFBIG) for the life of the object.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~CFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

TEST_F(SaveFailureTest, AWriteThatFailsKeepsThePreviousFile)
{
    // Half way (a write throws) and at the very end (the last buffered bytes at the close).
    for (const rlim_t limit : {rlim_t(100 * 1024), rlim_t(previous.size() - 1)}) {
        SCOPED_TRACE(limit);
        driver.Clear();
        bool saved = true;
        {
            CFileSizeLimit scope(limit);
            saved = project->Save(path);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(FileBytes(path), previous);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{ResText(CProject::IDS_NOT_ENOUGH_DISK)});
        EXPECT_TRUE(project->IsModified());
        EXPECT_TRUE(project->GetStory(1)->GetWindow()->HasUnsavedChanges());
        // The backup is the previous file; no temporary file is left behind.
        EXPECT_EQ(FileBytes(dir.File("plan.bak")), previous);
        EXPECT_EQ(FolderNames(), (std::vector<std::string>{"plan.bak", "plan.prj"}));
    }
}

TEST_F(SaveFailureTest, AFolderThatTakesNoFileIsReported)
{
    const std::string notAFolder = dir.File("plan.prj") + "/x.prj";
    const std::string missing = dir.File("yok") + "/x.prj";
    for (const std::string& target : {notAFolder, missing}) {
        driver.Clear();
        EXPECT_FALSE(project->Save(target));
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{Formatted(CProject::IDS_CANNOT_WRITE_FILE, target)});
    }
    if (::geteuid() != 0) {
        const std::string readOnly = dir.File("salt-okunur");
        ::mkdir(readOnly.c_str(), 0555);
        driver.Clear();
        EXPECT_FALSE(project->Save(readOnly + "/x.prj"));
        EXPECT_EQ(driver.Boxes().size(), 1u);
    }
    EXPECT_EQ(FileBytes(path), previous);
    EXPECT_TRUE(project->IsModified());
}

TEST_F(SaveFailureTest, ARegularSaveMarksTheDrawingsSavedAnAutosaveDoesNot)
{
    EXPECT_TRUE(project->Save(dir.File("auto.prj"), true));
    EXPECT_TRUE(project->GetStory(1)->GetWindow()->HasUnsavedChanges());
    EXPECT_TRUE(project->IsModified());
    EXPECT_TRUE(project->Save(path));
    EXPECT_FALSE(project->IsModified());
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(SaveFailureTest, TheBackupIsThePreviousFile)
{
    ASSERT_TRUE(project->Save(path));
    EXPECT_EQ(FileBytes(dir.File("plan.bak")), previous);

    // Without the option nothing is copied.
    TheGeneralOptions().SetByte(GENERAL_OPTIONS::MakeBackup, 0);
    const std::vector<uint8_t> current = FileBytes(path);
    ChangeDrawing(project->GetStory(1)->GetWindow());
    ASSERT_TRUE(project->Save(path));
    EXPECT_EQ(FileBytes(dir.File("plan.bak")), previous);
    EXPECT_NE(FileBytes(path), current);
}

TEST_F(SaveFailureTest, AFailedBackupKeepsWhatWasThereAndTheSaveGoesOn)
{
    // A folder stands where the backup would go: it cannot be replaced.
    const std::string backup = dir.File("plan.bak");
    ::mkdir(backup.c_str(), 0755);
    WriteBytes(backup + "/eski", {'e', 's', 'k', 'i'});
    EXPECT_TRUE(project->Save(path));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{ResText(CProject::IDS_BACKUP_FAILED)});
    EXPECT_EQ(FileBytes(backup + "/eski"), (std::vector<uint8_t>{'e', 's', 'k', 'i'}));
    EXPECT_FALSE(project->IsModified());
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"plan.bak", "plan.prj"}));
}

// The copy that stands in for a second name where a folder takes none.
TEST_F(ProjectFileTest, ACopyThatFailsKeepsTheDestination)
{
    const std::string source = dir.File("kaynak");
    const std::string target = dir.File("hedef");
    WriteBytes(source, std::vector<uint8_t>(200 * 1024, 'k'));
    WriteBytes(target, {'e', 's', 'k', 'i'});
    bool copied = true;
    {
        CFileSizeLimit scope(100 * 1024);
        copied = CopyFileSafely(source, target);
    }
    EXPECT_FALSE(copied);
    EXPECT_EQ(FileBytes(target), (std::vector<uint8_t>{'e', 's', 'k', 'i'}));
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"hedef", "kaynak"}));
    EXPECT_TRUE(CopyFileSafely(source, target));
    EXPECT_EQ(FileBytes(target), FileBytes(source));
}

TEST_F(ProjectFileTest, TheBackupStaysBesideTheFileWhenTheFolderNameHasADot)
{
    const std::string folder = dir.File("proje.v2");
    ::mkdir(folder.c_str(), 0755);
    auto project = MakeSampleProject();
    ASSERT_TRUE(project->Save(folder + "/PLAN"));
    ASSERT_TRUE(project->Save(folder + "/PLAN"));
    EXPECT_EQ(FileBytes(folder + "/PLAN.bak"), FileBytes(folder + "/PLAN"));
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"proje.v2"});
}

} // namespace
