// Block files: "COPY FILE" and "PASTE FILE" through the file dialog hook, the layout of the
// bytes, and the reader's refusals (every truncation, flipped bytes, an unknown code, a layer
// name too long for its field, one id twice) that leave the clipboard as it was.

#include "EditingTestSupport.h"

#include "drafting/Text.h"
#include "editing/BlockFileDialog.h"
#include "editing/CopyCommand.h"
#include "editing/PasteCommand.h"
#include "model/BlockFile.h"
#include "model/LayerTable.h"
#include "model/ObjectClipboard.h"
#include "model/Settings.h"
#include "model/TypeCodes.h"
#include "model/ZelFile.h"
#include "platform/LittleEndian.h"
#include "support/TestEnvironment.h"

#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <fstream>
#include <iterator>

namespace {

// Runs copies and pastes of blocks through a scripted file dialog and compares what lands on disk
// and in the clipboard. The fixture adds a text on a layer of its own to the plan, and most tests
// begin by copying it with a door and a line to a temporary file. The commands share the global
// object clipboard, while the tests that feed bytes straight to the reader use local clipboards.
// The dialog's answer lives in two globals, which have to be set before a command starts because
// the dialog hook is a plain function.
std::string g_dialogPath;
bool g_dialogOk = true;

// Fills in the path even when it answers false, so a cancelled dialog still leaves a usable path
// behind and the command must go by the return value alone.
bool ScriptedBlockDialog(bool /*open*/, std::string& path)
{
    path = g_dialogPath;
    return g_dialogOk;
}

// A file that cannot be opened gives an empty vector, not an error, so callers check sizes or
// compare contents before they index.
std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream closes when the function returns, so the bytes are written out before a command opens
// the file.
void PutBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The defaulted comparison is exact, for the doubles too: coordinates must come back from the file
// with the same value, not merely close to it.
struct ENTRY_STATE {
    int32_t type, id;
    std::string layer;
    std::vector<double> xy;
    std::vector<int32_t> parents, children;
    bool operator==(const ENTRY_STATE&) const = default;
};

// Copies values out of the entries, so a state taken before a paste stays usable after the paste
// has emptied the clipboard. Entry order counts in the comparison.
std::vector<ENTRY_STATE> ClipboardState(const CObjectClipboard& clipboard)
{
    std::vector<ENTRY_STATE> out;
    for (const CLIPBOARD_ENTRY& e : clipboard.Entries()) {
        ENTRY_STATE s{e.object->GetType(), e.object->GetId(), e.layerName, {}, e.object->GetParentIds(),
                      e.object->GetChildIds()};
        for (int i = 0; i < e.object->GetVertexCount(); ++i) {
            s.xy.push_back(e.object->X(i));
            s.xy.push_back(e.object->Y(i));
        }
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace

class BlockFileTest : public EditingTest {
protected:
    // The runner is swapped in the initialiser because the setter hands back the previous one,
    // which the destructor needs. The clipboard and the settings outlive a single test, so both
    // are put into a known state here and the changed setting is remembered.
    BlockFileTest() : m_previousRunner(SetBlockFileDialogRunner(&ScriptedBlockDialog))
    {
        ObjectClipboard().Clear();
        g_dialogPath = dir.File("blok.blk");
        g_dialogOk = true;
        CRawRecord d = TheSettings().Record(DRAFTING_DEFAULTS);
        previousTakes = d.GetByte(DraftingField::PasteTakesCoordinates);
        d.SetByte(DraftingField::PasteTakesCoordinates, 1);
        auto t = std::make_unique<CText>(window);
        t->SetText("BLOK");
        t->SetLetterHeight(0.5);
        t->SetVertexXY(0, 3, 8);
        t->AssignNewId();
        // The id is read while the pointer still owns the text; after the release below it is
        // null, and the object is reached by id only.
        text = t->GetId();
        window->GetObjects().Add(t.release());
        CLayer* layer = window->GetLayerTable().AddLayer("YAZILAR");
        Object(text)->SetLayerId(layer->GetId());
    }
    // Undoes what the constructor changed outside the fixture, so later tests in the same process
    // see their usual dialog, setting and an empty clipboard.
    ~BlockFileTest() override
    {
        SetBlockFileDialogRunner(m_previousRunner);
        TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::PasteTakesCoordinates, previousTakes);
        ObjectClipboard().Clear();
    }

    // COPY FILE of the door (with its wall), a line and the text, base point (1, 1).
    void CopyToFile()
    {
        // Three objects are selected but four entries result, since the door brings its wall
        // along.
        SelectObjects({plan.door, plan.lines[0], text});
        Start<CCopyCommand>(CCopyCommand::ID_COPY_FILE);
        Click(1, 1);
        EXPECT_FALSE(Running());
    }
    // Reads the bytes as a block file into the clipboard (which holds one sentinel entry).
    bool ReadInto(const std::vector<uint8_t>& bytes, CObjectClipboard& clipboard)
    {
        // The stream checks the header while it is being constructed, so its error is tested first
        // and the entry reader never runs on a foreign file.
        ZEL_FILE file(bytes, CBlockFile::kHeader);
        if (file.GetError() != ZEL_FILE::ERR_NONE)
            return false;
        return CBlockFile::ReadEntries(file, window, clipboard);
    }

    CTempDir dir;
    int32_t text = 0;
    uint8_t previousTakes = 1;

private:
    BlockFileDialogRunner m_previousRunner;
};

TEST_F(BlockFileTest, CopyFileAndPasteFileGiveTheSameClipboard)
{
    CopyToFile();
    const std::vector<ENTRY_STATE> copied = ClipboardState(ObjectClipboard());
    ASSERT_EQ(copied.size(), 4u);
    // Paste file empties the clipboard, reads the file and pastes it.
    ObjectClipboard().SetFromPlainDrawing(true);
    Start<CPasteCommand>(CPasteCommand::ID_PASTE_FILE);
    ASSERT_TRUE(Running());
    // The flag was set to true just before the paste, so false can only come from the paste
    // itself, not from a value left over by the copy.
    EXPECT_FALSE(ObjectClipboard().IsFromPlainDrawing());
    EXPECT_EQ(ClipboardState(ObjectClipboard()), copied);
    const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
    Click(0, 0);
    Click(0, 20);
    EXPECT_FALSE(Running());
    // Four pasted objects and two further records that belong to the step.
    EXPECT_EQ(LastGroupSize(), 4 + 2);
    EXPECT_EQ(CheckPlanConsistency(*window, false), "");
    ExpectUndoRedo(before, "paste file");
}

TEST_F(BlockFileTest, TheFileHoldsTheHeaderTheFlagAndTheEntriesInClipboardOrder)
{
    CopyToFile();
    const std::vector<uint8_t> bytes = FileBytes(g_dialogPath);
    // The header is stored with its closing NUL. After it come one flag byte, the four-byte entry
    // count at header + 1 and the first entry's type code at header + 5.
    const size_t header = std::strlen(CBlockFile::kHeader) + 1;
    ASSERT_GT(bytes.size(), header + 5);
    EXPECT_EQ(std::memcmp(bytes.data(), CBlockFile::kHeader, header), 0);
    EXPECT_EQ(bytes[header], 0);   // copied in a story window
    EXPECT_EQ(GetInt32LE(&bytes[header + 1]), 4);
    EXPECT_EQ(GetInt32LE(&bytes[header + 5]), ObjectClipboard().Entries()[0].object->GetType());
    // The last entry's layer name closes the file: flag 0, length with the NUL, the bytes.
    const std::string last = ObjectClipboard().Entries().back().layerName;
    // A seven-letter layer name, for example, takes 1 + 4 + 7 + 1 = 13 bytes at the end of the
    // file.
    const size_t tail = 1 + 4 + last.size() + 1;
    ASSERT_GT(bytes.size(), tail);
    const uint8_t* p = &bytes[bytes.size() - tail];
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(GetInt32LE(p + 1), int32_t(last.size() + 1));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 5)), last);
    // Written again from the clipboard it reads back as, the bytes are the same.
    CObjectClipboard read;
    ASSERT_TRUE(ReadInto(bytes, read));
    const std::string again = dir.File("again.blk");
    ASSERT_TRUE(CBlockFile::Write(again, read));
    EXPECT_EQ(FileBytes(again), bytes);
}

TEST_F(BlockFileTest, DamagedFilesAreRefusedWholeAndNothingCrashes)
{
    CopyToFile();
    const std::vector<uint8_t> good = FileBytes(g_dialogPath);
    const size_t header = std::strlen(CBlockFile::kHeader) + 1;
    // One entry and a set flag give a refused read something to spoil: a reader that cleared or
    // filled the clipboard too early would change the count, the name or the flag.
    auto withSentinel = [&](CObjectClipboard& c) {
        c.Add(Object(plan.lines[1])->Clone(), "SENTINEL");
        c.SetFromPlainDrawing(true);
    };
    // Every cut short of the whole file is refused, the clipboard as it was.
    for (size_t n = 0; n < good.size(); ++n) {
        // A new clipboard for each length keeps one round from hiding the damage of another. The
        // lengths start at 0, the empty file.
        CObjectClipboard c;
        withSentinel(c);
        std::vector<uint8_t> cut(good.begin(), good.begin() + long(n));
        EXPECT_FALSE(ReadInto(cut, c)) << n;
        ASSERT_EQ(c.Entries().size(), 1u) << n;
        EXPECT_EQ(c.Entries()[0].layerName, "SENTINEL");
        EXPECT_TRUE(c.IsFromPlainDrawing());
    }
    // Flipped bytes: read whole or refused whole, never a part.
    for (size_t i = header; i < good.size(); ++i) {
        std::vector<uint8_t> flipped = good;
        // Turns over all eight bits, so the byte is sure to change. At header + 1, the low byte of
        // the count, 4 becomes 251, more entries than the file has.
        flipped[i] ^= 0xFF;
        CObjectClipboard c;
        withSentinel(c);
        // A successful read replaces the sentinel, hence 4 entries and not 5. Some flips, such as
        // one inside a coordinate, may still be readable, so either outcome passes as long as it
        // is complete.
        if (ReadInto(flipped, c))
            EXPECT_EQ(c.Entries().size(), 4u) << i;
        else
            EXPECT_EQ(c.Entries().size(), 1u) << i;
    }
}

TEST_F(BlockFileTest, ImpossibleEntriesMakeTheFileDamaged)
{
    // Uses the real writer, so each file is well formed except for the one property under test.
    // The path is reused, which works because the bytes are read back before the next call.
    auto fileOf = [&](const std::function<void(CObjectClipboard&)>& fill) {
        CObjectClipboard c;
        fill(c);
        const std::string path = dir.File("case.blk");
        EXPECT_TRUE(CBlockFile::Write(path, c));
        return FileBytes(path);
    };
    // The clone gets a chosen id, which lets two entries claim the same one.
    auto line = [&](int32_t id) {
        auto copy = Object(plan.lines[0])->Clone();
        copy->SetId(id);
        return copy;
    };
    const size_t header = std::strlen(CBlockFile::kHeader) + 1;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool read;
    };
    // Starts as a valid file; only the first entry's type code is then overwritten, so nothing
    // else can cause the refusal.
    std::vector<uint8_t> unknownCode = fileOf([&](CObjectClipboard& c) { c.Add(line(5), "0"); });
    PutInt32LE(&unknownCode[header + 5], 27);   // no class has this code
    const Case cases[] = {
        {"a layer name filling the field", fileOf([&](CObjectClipboard& c) {
             c.Add(line(5), std::string(CLayer::kMaxNameChars, 'K'));
         }), true},
        // The layer table could not hold it.
        {"a layer name beyond the field", fileOf([&](CObjectClipboard& c) {
             c.Add(line(5), std::string(CLayer::kMaxNameChars + 1, 'K'));
         }), false},
        // A link to either would be a guess.
        {"two entries with one id", fileOf([&](CObjectClipboard& c) {
             c.Add(line(5), "0");
             c.Add(line(5), "0");
         }), false},
        {"an unknown type code", unknownCode, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CObjectClipboard read;
        EXPECT_EQ(ReadInto(c.bytes, read), c.read);
        // The clipboard starts empty here, so it must hold something exactly when the read
        // succeeded.
        EXPECT_EQ(read.IsEmpty(), !c.read);
    }
}

TEST_F(BlockFileTest, LinksToObjectsOutsideTheFileAreDropped)
{
    CObjectClipboard c;
    // The clone keeps its parent ids, so the file names a wall that none of its entries supplies.
    auto door = Object(plan.door)->Clone();
    ASSERT_GT(door->GetParentCount(), 0);   // its wall is not in the file
    c.Add(std::move(door), "0");
    const std::string path = dir.File("door.blk");
    ASSERT_TRUE(CBlockFile::Write(path, c));
    CObjectClipboard read;
    ASSERT_TRUE(ReadInto(FileBytes(path), read));
    ASSERT_EQ(read.Entries().size(), 1u);
    EXPECT_EQ(read.Entries()[0].object->GetParentCount(), 0);
}

TEST_F(BlockFileTest, AFailedWriteIsReportedAndKeepsWhatWasThere)
{
    CopyToFile();
    const std::vector<uint8_t> previous = FileBytes(g_dialogPath);
    struct Case {
        const char* name;
        std::string path;
    };
    const std::string folder = dir.File("klasor");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const Case cases[] = {
        {"a folder that does not exist", dir.File("yok/blok.blk")},
        // The rename over a folder fails: the folder stays.
        {"a folder in the way", folder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted before each write, because the boxes add up over the cases and each failure must
        // show exactly one more.
        const size_t boxes = driver.Boxes().size();
        EXPECT_FALSE(CBlockFile::Write(c.path, ObjectClipboard()));
        EXPECT_EQ(driver.Boxes().size(), boxes + 1);
    }
    struct stat info {};
    EXPECT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The earlier block file lies beside both failed targets and must come through byte for byte.
    EXPECT_EQ(FileBytes(g_dialogPath), previous);
}

TEST_F(BlockFileTest, PasteFileWithAWrongHeaderOrCancelReadsNothing)
{
    CopyToFile();
    PutBytes(dir.File("wrong.blk"), {'N', 'O', 0, 1, 2, 3});
    struct Case {
        const char* name;
        std::string path;
        bool ok;
        size_t boxes;   // the header message of the stream, nothing after Cancel
    };
    // The Cancel case takes its path from the global here, before the loop overwrites it, so it
    // names the good file: only the dialog's answer keeps that file from being read.
    const Case cases[] = {
        {"a wrong header", dir.File("wrong.blk"), true, 1},
        {"Cancel", g_dialogPath, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_dialogPath = c.path;
        g_dialogOk = c.ok;
        const size_t boxes = driver.Boxes().size();
        Start<CPasteCommand>(CPasteCommand::ID_PASTE_FILE);
        EXPECT_FALSE(Running());
        // The copy left four entries, so after the first case this shows that the paste emptied
        // the clipboard before it failed; the Cancel case starts from that empty clipboard.
        EXPECT_TRUE(ObjectClipboard().IsEmpty());
        EXPECT_EQ(driver.Boxes().size(), boxes + c.boxes);
    }
}
