// The project file: saving and reading back, the settings that travel with it, the backup
// copy, and what failures leave behind.
#include "model/ProjectTestSupport.h"
#include "model/DoubleTables.h"
#include "model/Node.h"
#include "model/SafeFileSave.h"
#include "model/SettingsRanges.h"
#include "platform/LittleEndian.h"
#include "model/UndoRecord.h"

#include <csignal>
#include <limits>
#include <tuple>
#include <cstring>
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

// Reads the bytes of a file by the forms of the format: int32 and doubles little-endian,
// strings as flag byte 0, int32 length with the NUL, the bytes.
class CByteCursor {
public:
    explicit CByteCursor(const std::vector<uint8_t>& bytes, size_t at = 0) : m_bytes(bytes), m_at(at) {}
    int32_t Int()
    {
        int32_t v = 0;
        Take(&v, 4);
        return v;
    }
    double Double()
    {
        double v = 0;
        Take(&v, 8);
        return v;
    }
    uint8_t Byte()
    {
        uint8_t v = 0;
        Take(&v, 1);
        return v;
    }
    std::string String()
    {
        EXPECT_EQ(Byte(), 0) << "string flag at " << m_at - 1;
        const int32_t length = Int();
        if (length < 1 || size_t(length) > m_bytes.size() - m_at) {
            ADD_FAILURE() << "string length " << length << " at " << m_at - 4;
            return {};
        }
        std::string text(m_bytes.begin() + long(m_at), m_bytes.begin() + long(m_at) + length - 1);
        m_at += size_t(length);
        return text;
    }
    void Skip(size_t n) { m_at += n; }
    size_t At() const { return m_at; }

private:
    void Take(void* out, size_t n)
    {
        if (n > m_bytes.size() - m_at) {
            ADD_FAILURE() << "read past the end at " << m_at;
            m_at = m_bytes.size();
            return;
        }
        std::memcpy(out, m_bytes.data() + m_at, n);
        m_at += n;
    }
    const std::vector<uint8_t>& m_bytes;
    size_t m_at;
};

// The file written field by field as the format table lays it out, each field with a value of
// its own, so that two fields exchanged in both writer and reader show.
TEST_F(ProjectFileTest, TheFileHoldsEveryFieldWhereTheFormatTablePutsIt)
{
    CProject project("Ad");
    SetCurrentProject(&project);
    project.SetNextObjectId(4321);
    project.SetNextNodeId(8765);
    project.SetWorkingMode(CProject::MODE_FORMWORK);
    for (int i = 0; i < CProject::kInfoTextCount; ++i)
        project.infoTexts[size_t(i)] = "bilgi " + std::to_string(i);
    project.constructionArea = 10.5;
    project.footprintArea = 20.25;
    project.totalFloorArea = 30.125;
    project.totalStories = 3;
    project.storiesAboveGround = 2;
    project.nextSectionNumber = 17;
    CStory* story = project.GetStory(0);
    story->SetName("Zemin");
    ASSERT_TRUE(story->SetElevation(1.25));
    ASSERT_TRUE(story->SetHeight(3.5));
    CDrawWnd* window = story->GetWindow();
    window->SetBackgroundColour(7);
    window->SetSelectionColour(9);
    window->SetGridSpacing(0.5, 0.75);
    const std::vector<uint8_t> bytes = SaveBytes(project, "tablo.prj");

    // Header, the settings blocks and the pens, then the layer table as it writes itself.
    const std::vector<uint8_t> layers = WrittenBody([&](ZEL_FILE& f) { host.GetLayerTable()->Write(f); });
    ASSERT_FALSE(layers.empty());
    const size_t start = std::strlen(CProject::kFileHeader) + 1 + CProject::kRawBlocksSize;
    ASSERT_GT(bytes.size(), start + layers.size());
    EXPECT_TRUE(std::equal(layers.begin(), layers.end(), bytes.begin() + long(start)));
    CByteCursor c(bytes, start + layers.size());
    EXPECT_EQ(c.String(), "Ad");                 // 5 project name
    EXPECT_EQ(c.Int(), 0);                       // 6 base story index
    EXPECT_EQ(c.Int(), 1);                       // 7 story count
    EXPECT_EQ(c.Int(), CProject::MODE_FORMWORK); // 8 working mode
    EXPECT_EQ(c.Int(), 4321);                    // 9 next object id
    EXPECT_EQ(c.Int(), 8765);                    // 10 next joint id
    for (int i = 0; i < CProject::kInfoTextCount; ++i)
        EXPECT_EQ(c.String(), "bilgi " + std::to_string(i));   // 11
    EXPECT_EQ(c.Double(), 10.5);                 // 12 areas
    EXPECT_EQ(c.Double(), 20.25);
    EXPECT_EQ(c.Double(), 30.125);
    EXPECT_EQ(c.Int(), 3);                       // 13 total stories, above ground
    EXPECT_EQ(c.Int(), 2);
    c.Skip(8);                                   // 14 light and camera counters
    EXPECT_EQ(c.Int(), 0);                       // 15 section line count

    // 17 the story record, then its window's block.
    EXPECT_EQ(c.String(), "Zemin");
    EXPECT_EQ(c.Double(), 1.25);                 // elevation
    EXPECT_EQ(c.Double(), 3.5);                  // height
    EXPECT_EQ(c.Int(), 0);                       // number
    c.Skip((21 + 42) * 8);                       // value triples, value rows
    c.String();                                  // second text
    c.Skip(1 + 4 * 8 + 6);                       // flag, factors, flags
    for (int table = 0; table < 2; ++table) {    // two empty seven-column tables
        const size_t before = c.At();
        CDoubleTable7 empty;
        const std::vector<uint8_t> written = WrittenBody([&](ZEL_FILE& f) { empty.Write(f); });
        c.Skip(written.size());
        EXPECT_TRUE(std::equal(written.begin(), written.end(), bytes.begin() + long(before)));
    }
    // The window block: the head, then the contour, margins, grid and colours.
    c.Skip(88 + 4 + 4 + 2);                      // to the contour count
    const int32_t contour = c.Int();
    c.Skip(size_t(contour) * 16 + 4 * 8 + 1);    // contour points, margins, grid shown
    EXPECT_EQ(c.Double(), 0.75);                 // grid spacing y
    EXPECT_EQ(c.Double(), 0.5);                  // grid spacing x
    c.Skip(3 * 4 + 1 + 4 + 4 + 8 + 1 + 1 + 4);   // counters .. column axis colour
    EXPECT_EQ(c.Int(), 7);                       // background colour
    EXPECT_EQ(c.Int(), 9);                       // selection colour

    // The end: active window, tables A and B, reserved values and flags, next section number.
    CByteCursor tail(bytes, bytes.size() - 4);
    EXPECT_EQ(tail.Int(), 17);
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

// The settings block of a project holds its integers in range both ways: a save writes a value
// put beyond its range (by an object's settings taken over, say) at the nearer end, so the
// project reopens; a file with one beyond its range is refused and changes nothing.
TEST_F(ProjectFileTest, ItsSettingsIntegersAreHeldInRange)
{
    auto project = MakeSampleProject();
    const CSettings asSet = [] {
        CSettings s;
        for (const SETTINGS_INT_RANGE& r : SettingsIntRanges())
            s.Record(r.record).SetInt(r.offset, std::numeric_limits<int32_t>::max());
        return s;
    }();
    TheSettings() = asSet;
    const std::vector<uint8_t> bytes = SaveBytes(*project, "held.prj");
    EXPECT_TRUE(TheSettings() == asSet) << "the program's block is left as it was";
    SetCurrentProject(nullptr);
    TheSettings() = CSettings();
    {
        CProject read(true, dir.File("held.prj"));
        ASSERT_EQ(read.GetStoryCount(), 2);
    }
    for (const SETTINGS_INT_RANGE& r : SettingsIntRanges())
        EXPECT_EQ(TheSettings().Record(r.record).GetInt(r.offset), r.high)
            << CSettings::Info(r.record).name << " +" << r.offset;

    const size_t settingsAt = HeaderText().size() + 1;
    const PROGRAM_STATE before = PROGRAM_STATE::Take(host);
    for (const auto& [record, offset, value] : {std::tuple{WALL_DEFAULTS, WallField::Colour, 501},
                                                std::tuple{DIMENSION_DEFAULTS, DimensionField::EndMark, 29018},
                                                std::tuple{RENDER_DEFAULTS, size_t(188), 100001}}) {
        std::vector<uint8_t> beyond = bytes;
        PutInt32LE(beyond.data() + settingsAt + CSettings::Info(record).offset + offset, value);
        WriteBytes(dir.File("beyond.prj"), beyond);
        driver.Clear();
        CProject read(true, dir.File("beyond.prj"));
        EXPECT_EQ(read.GetStoryCount(), 0) << CSettings::Info(record).name << " +" << offset;
        EXPECT_TRUE(PROGRAM_STATE::Take(host) == before);
    }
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
