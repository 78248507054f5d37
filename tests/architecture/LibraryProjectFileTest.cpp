// Library items in project files: a project keeps its items without the library folder, and
// a damaged item record makes the whole project unreadable with the usual message.

#include "architecture/LibraryObject.h"

#include "LibraryTestSupport.h"
#include "model/ProjectTestSupport.h"
#include "model/Story.h"
#include "model/ZelTestSupport.h"
#include "utilities/FileRoutines.h"

#include <algorithm>
#include <fstream>
#include <sys/stat.h>

namespace {

// Saves a project holding one library item, then reads it back intact and with single fields
// overwritten. The fixture points the program folder at a temporary directory and writes a
// one-face item there, which the settings record names for the object built in the test. The test
// finds the item's record inside the saved bytes by serialising the same object again, and works
// out field offsets from the lengths. The intact file must load after the item's file is deleted;
// each damaged copy must load no story and give exactly one message.
class LibraryProjectFileTest : public ProjectTest {
protected:
    LibraryProjectFileTest()
    {
        m_savedFolder = GetProgramFolder();
        SetProgramFolder(dir.Path());
        // Items cached under the previous folder would otherwise still be found after the switch.
        ClearLibraryCache();
        ::mkdir(dir.File("KTP").c_str(), 0755);
        WriteLibraryItem(dir.File("KTP/BED.ZLB"), RectangularItem(1.9, 0.9, 0.45));
        TheSettings().Record(LIBRARY_DEFAULTS).SetText(LibraryField::LibraryFile, LibraryField::LibraryFileSize,
                                                      "BED.ZLB");
    }
    ~LibraryProjectFileTest() override
    {
        ClearLibraryCache();
        SetProgramFolder(m_savedFolder);
    }

private:
    std::string m_savedFolder;
};

} // namespace

TEST_F(LibraryProjectFileTest, DamagedItemRecordsMakeTheProjectUnreadable)
{
    CProject project("Yatak odası");
    SetCurrentProject(&project);
    CDrawWnd* plan = project.GetStory(0)->GetWindow();
    auto* bed = new CLibraryObject(plan);
    ASSERT_FALSE(bed->IsLibraryMissing());
    bed->AssignNewId();
    bed->SetVertexXY(0, 3, 4);
    bed->SetTexture("yatak.bmp");
    plan->GetObjects().Add(bed);
    const std::string path = dir.File("oda.prj");
    ASSERT_TRUE(project.Save(path));
    const std::vector<uint8_t> saved = FileBytes(path);
    // The base part is written separately only for its length, which places the face count inside
    // the whole record.
    const std::vector<uint8_t> base = WrittenBody([&](ZEL_FILE& f) { bed->WriteBase(f); });
    const std::vector<uint8_t> record = WrittenBody([&](ZEL_FILE& f) { bed->Write(&f, nullptr); });
    const auto at = std::search(saved.begin(), saved.end(), record.begin(), record.end());
    ASSERT_NE(at, saved.end());
    const size_t faceCount = size_t(at - saved.begin()) + base.size() + 4;
    // The texture's length comes before its 10 bytes, the outline count, its flag and the
    // four outline points.
    const size_t textureLength = size_t(at - saved.begin()) + record.size() - 4 * 16 - 1 - 4 - 10 - 4;
    SetCurrentProject(nullptr);

    // Without the library folder the item reads back whole.
    ::remove(dir.File("KTP/BED.ZLB").c_str());
    // With the cache still filled, the item could come from memory and the file's own copy would
    // go untested.
    ClearLibraryCache();
    {
        CProject read(true, path);
        EXPECT_TRUE(BoxTexts().empty());
        ASSERT_EQ(read.GetStoryCount(), 1);
        const CDrawObjectSet& objects = read.GetStory(0)->GetWindow()->GetObjects();
        ASSERT_EQ(objects.GetCount(), 1);
        auto* item = dynamic_cast<CLibraryObject*>(*objects.begin());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetTexture(), "yatak.bmp");
        EXPECT_EQ(item->GetMesh()->faces.size(), 1u);
    }
    const struct {
        const char* what;
        size_t offset;
        int32_t value;
    } damages[] = {
        {"a face count beyond the bytes left", faceCount, 1000000},
        {"a negative face count", faceCount, -1},
        {"a texture name longer than its field", textureLength, 200},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.what);
        // Each row starts from the intact bytes, so only one field is wrong at a time.
        std::vector<uint8_t> bytes = saved;
        // Lowest byte first: 1000000 is 0x000F4240 and goes in as 40 42 0F 00, while -1 gives four
        // FF bytes.
        for (int i = 0; i < 4; ++i)
            bytes[d.offset + size_t(i)] = uint8_t(uint32_t(d.value) >> (8 * i));
        const std::string damaged = dir.File("bozuk.prj");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the project reads it.
        std::ofstream(damaged, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        driver.Clear();
        CProject read(true, damaged);
        EXPECT_EQ(read.GetStoryCount(), 0);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{Formatted(22940, damaged)});
    }
}
