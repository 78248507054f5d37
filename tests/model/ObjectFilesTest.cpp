/*
 * Tests the two stored forms of a drawing object: a binary record through ZEL_FILE and a block of
 * keywords through GPD_FILE. FullObject supplies known values, which the tests write and then
 * compare with a hand-built record or with what a second object reads back. Other tests build
 * records and blocks by hand, to feed the readers counts and values that a sound object would not
 * have. An impossible count damages the binary stream, but in a keyword block it reads as an empty
 * list.
 */
#include "ModelTestSupport.h"

#include "model/GpdFile.h"
#include "model/LayerTable.h"
#include "platform/Cp1254.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

// A line-coded test object with every base field set.
std::unique_ptr<CTestObject> FullObject(CDrawWnd& wnd)
{
    auto object = std::make_unique<CTestObject>(&wnd, 2, OBJ_LINE);
    object->SetVertex(0, 1.5, -2.0, 0.25);
    object->SetVertex(1, 4.0, 8.0, -1.0);
    object->SetId(17);
    object->SetElevation(2.8);
    object->SetThickness(0.2);
    object->SetColour(44);
    // The two slots come first, since the joint ids below are set by slot index.
    object->AddNodeSlots(2);
    object->SetNodeId(0, 3);
    object->SetNodeId(1, 4);
    object->SetPlanAngle(90.0);
    object->SetDelta(0.1);
    object->SetExcludedMode(1);
    object->SetBox({1.5, -2.0, 4.0, 8.0});
    object->SetName("Şaft");
    object->SetDrawPriority(1);
    object->SetFlags(OBJF_SELECTED, true);
    object->SetFlags2(OBJF2_PLASTER | OBJF2_RTRIM, true);
    object->SetLayerId(9);
    object->extra = -5;
    return object;
}

}  // namespace

// Pins the field order and widths of the binary record, so that a change to WriteBase which alters
// the layout fails here even if the reader was changed to match.
TEST(ObjectFiles, BaseRecordIsWrittenByteExact)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    auto object = FullObject(wnd);
    CTestObject* child = new CTestObject(&wnd, 0, OBJ_TEXT);
    child->SetId(30);
    object->AddChild(*child);
    // The child is gone before the record is written: the object must keep the child's id 30, not
    // depend on the child itself.
    delete child;

    // The order is vertices, id, elevation, thickness, colour, joints, plan angle, children,
    // parents, delta, excluded mode, box, name, draw priority, both flag words and layer. The name
    // goes out in code page 1254, where Ş is the single byte DE; the literal is split there
    // because the following "a" would otherwise be read as another hex digit.
    const Bytes expected = CByteBuilder()
                               .Int(2)
                               .Double(1.5).Double(-2.0).Double(0.25)
                               .Double(4.0).Double(8.0).Double(-1.0)
                               .Int(17)
                               .Double(2.8)
                               .Double(0.2)
                               .Int(44)
                               .Int(2).Int(3).Int(4)
                               .Double(90.0)
                               .Int(1).Int(30)
                               .Int(0)
                               .Double(0.1)
                               .Int(1)
                               .Double(1.5).Double(-2.0).Double(4.0).Double(8.0)
                               .String("\xDE" "aft")
                               .Int(1)
                               .Int(OBJF_SELECTED)   // runtime flags as they stand
                               .Int(OBJF2_PLASTER | OBJF2_RTRIM)
                               .Int(9)
                               .bytes;
    EXPECT_EQ(WrittenBytes([&](ZEL_FILE& f) { object->WriteBase(f); }), expected);

    // No joints, children or parents: three zero counts with nothing after them, and an
    // empty name of one NUL.
    CTestObject bare(&wnd, 0, OBJ_TEXT);
    bare.SetLayerId(1);
    // A new object is not all zeros: the 1 after the two doubles is its default colour and the 2
    // its default excluded mode. The closing 1 is the layer set above.
    const Bytes bareBytes = CByteBuilder()
                                .Int(0).Int(0).Double(0).Double(0).Int(1)
                                .Int(0).Double(0).Int(0).Int(0).Double(0).Int(2)
                                .Double(0).Double(0).Double(0).Double(0)
                                .String("").Int(0).Int(0).Int(0).Int(1)
                                .bytes;
    EXPECT_EQ(WrittenBytes([&](ZEL_FILE& f) { bare.WriteBase(f); }), bareBytes);
}

// Writes, reads and writes again; extra, which belongs to the test type and not to the base
// record, has to survive as well.
TEST(ObjectFiles, BaseRecordReadsBackWhole)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    auto object = FullObject(wnd);
    // The object serves as its own parent, which puts id 17 in the parent list without a second
    // object.
    object->AddParent(*object, false);
    const Bytes bytes = WrittenBytes([&](ZEL_FILE& f) { object->Write(&f, nullptr); });

    ZEL_FILE in = ReaderOver(bytes);
    // The base record holds no type code, so the caller has to name the type.
    auto back = CTestObject::ReadFromFile(in, &wnd, OBJ_LINE);
    ASSERT_EQ(in.GetError(), ZEL_FILE::ERR_NONE);
    // Nothing may be left over: a reader that stops short would put whatever follows in a file out
    // of step.
    EXPECT_EQ(in.BytesLeft(), 0u);
    auto* typed = static_cast<CTestObject*>(back.get());
    EXPECT_EQ(typed->extra, -5);
    EXPECT_EQ(back->GetVertexCount(), 2);
    EXPECT_EQ(back->Z(0), 0.25);
    EXPECT_EQ(back->Y(1), 8.0);
    EXPECT_EQ(back->GetId(), 17);
    EXPECT_EQ(back->GetElevation(), 2.8);
    EXPECT_EQ(back->GetThickness(), 0.2);
    EXPECT_EQ(back->GetColour(), 44);
    EXPECT_EQ(back->GetNodeIds(), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(back->GetPlanAngle(), 90.0);
    EXPECT_EQ(back->GetParentIds(), std::vector<int32_t>{17});
    EXPECT_EQ(back->GetDelta(), 0.1);
    EXPECT_EQ(back->GetExcludedMode(), 1);
    EXPECT_EQ(back->GetBox().xmax, 4.0);
    EXPECT_EQ(back->GetName(), "Şaft");
    EXPECT_EQ(back->GetDrawPriority(), 1);
    EXPECT_EQ(back->GetFlags(), uint32_t(OBJF_SELECTED));
    EXPECT_EQ(back->GetFlags2(), uint32_t(OBJF2_PLASTER | OBJF2_RTRIM));
    EXPECT_EQ(back->GetLayerId(), 9);
    // Comparing the second writing with the first also covers what the getters above pass over,
    // such as X(0) and the other three box sides.
    EXPECT_EQ(WrittenBytes([&](ZEL_FILE& f) { back->Write(&f, nullptr); }), bytes);
}

TEST(ObjectFiles, BaseRecordReadingBoundsWhatTheFileStates)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    CTestObject object(&wnd, 0, OBJ_TEXT);
    // Only the colour and the name vary; the rest is a valid record with no vertices, joints,
    // children or parents, so the result depends on those two alone.
    auto record = [](int32_t colour, const std::string& name) {
        return CByteBuilder()
            .Int(0).Int(5).Double(0).Double(0).Int(colour)
            .Int(0).Double(0).Int(0).Int(0).Double(0).Int(2)
            .Double(0).Double(0).Double(0).Double(0)
            .String(name).Int(0).Int(0).Int(0).Int(1)
            .bytes;
    };
    // Colours outside the table are clamped.
    for (auto [stored, kept] : {std::pair{-3, 0}, std::pair{501, 500}, std::pair{500, 500}}) {
        // The table runs from 0 to 500, so -3 becomes 0 and 501 becomes 500, and the read still
        // succeeds.
        ZEL_FILE in = ReaderOver(record(stored, "a"));
        EXPECT_TRUE(object.ReadBase(in));
        EXPECT_EQ(object.GetColour(), kept);
    }
    // A 39-character name fits its field; a longer one is a damaged file.
    {
        ZEL_FILE in = ReaderOver(record(1, std::string(39, 'n')));
        EXPECT_TRUE(object.ReadBase(in));
        EXPECT_EQ(object.GetName(), std::string(39, 'n'));
    }
    {
        ZEL_FILE in = ReaderOver(record(1, std::string(40, 'n')));
        EXPECT_FALSE(object.ReadBase(in));
        EXPECT_EQ(in.GetError(), ZEL_FILE::ERR_DAMAGED);
    }
    // A vertex count larger than the bytes can hold is refused before anything is reserved.
    {
        // At three doubles a vertex this count would ask for about 51 GB, while only 8 bytes
        // follow it.
        ZEL_FILE in = ReaderOver(CByteBuilder().Int(0x7FFFFFFF).Double(1).bytes);
        EXPECT_FALSE(object.ReadBase(in));
        EXPECT_EQ(in.GetError(), ZEL_FILE::ERR_DAMAGED);
    }
}

// Every value the base record refuses damages the stream, whether the record lies in the
// reading window whole (decoded in one go) or not; a sound record reads either way.
TEST(ObjectFiles, BaseRecordRefusesImpossibleValuesWholeOrCut)
{
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    // The defaults describe a sound record and each refused case changes one field, so a refusal
    // can only come from that field.
    struct Case {
        const char* name;
        double x = 1.0, elevation = 0.0, planAngle = 0.0, boxMax = 4.0;
        int32_t nodeCount = 1, childCount = 0;
        uint8_t nameFlag = 0;
        size_t nameLength = 3;
        bool sound = false;
    };
    // A million children (1 << 20) would need 4 MB of ids, far more than the record has. A name
    // flag of 1 stands for no name and is accepted; 2 is not a known flag.
    const Case cases[] = {
        {.name = "sound", .sound = true},
        {.name = "sound, no name", .nameFlag = 1, .sound = true},
        {.name = "vertex beyond the model limit", .x = 2e9},
        {.name = "vertex NaN", .x = nan},
        {.name = "elevation infinite", .elevation = -inf},
        {.name = "plan angle NaN", .planAngle = nan},
        {.name = "box side infinite", .boxMax = inf},
        {.name = "negative joint count", .nodeCount = -1},
        {.name = "child count beyond the bytes", .childCount = 1 << 20},
        {.name = "unknown name flag", .nameFlag = 2},
        {.name = "name longer than its field", .nameLength = CDrawObject::kNameField},
    };
    CDrawWnd wnd(nullptr, 0, "plan");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CByteBuilder record;
        record.Int(2).Double(c.x).Double(2.0).Double(0.0).Double(3.0).Double(4.0).Double(0.0);
        record.Int(21).Double(c.elevation).Double(0.0).Int(7);
        record.Int(c.nodeCount);
        // A count of -1 writes no ids at all, so the reader meets the bad count with the plan
        // angle directly behind it.
        for (int32_t i = 0; i < c.nodeCount && i < 4; ++i)
            record.Int(100 + i);
        record.Double(c.planAngle).Int(c.childCount).Int(0).Double(0.0).Int(2);
        record.Double(1.0).Double(2.0).Double(c.boxMax).Double(4.0);
        if (c.nameFlag == 0)
            record.String(std::string(c.nameLength, 'k'));
        else
            record.Byte(c.nameFlag);
        record.Int(0).Int(0).Int(0).Int(3);
        // Taken before the trailing value is added, so that it measures the record alone.
        const size_t fullLength = record.bytes.size();
        // Reading -9 afterwards shows that the reader stopped exactly at the record's end.
        record.Int(-9);   // what follows the record

        // Whole over memory, and in a file whose reading window ends inside the record.
        CTempDir dir;
        const std::string path = dir.File("cut.bin");
        // The first window holds the file's first 64 KiB: the record starts 20 bytes before
        // its end.
        const size_t header = std::string(kTestHeader).size() + 1;
        // Header and filler together take 65536 - 20 = 65516 bytes, and the record follows. Its
        // first 20 bytes are the vertex count (4) and the first vertex's x and y (8 each), so the
        // window ends just before that vertex's z.
        std::vector<uint8_t> padded(64 * 1024 - header - 20 + record.bytes.size(), 0xAB);
        std::copy(record.bytes.begin(), record.bytes.end(), padded.end() - std::ptrdiff_t(record.bytes.size()));
        {
            // The inner scope closes the stream, so all bytes are in the file before it is opened
            // for reading.
            std::ofstream out(path, std::ios::binary);
            out.write(kTestHeader, std::streamsize(header));
            out.write(reinterpret_cast<const char*>(padded.data()), std::streamsize(padded.size()));
        }
        for (bool cut : {false, true}) {
            SCOPED_TRACE(cut ? "cut by the window" : "whole");
            ZEL_FILE in = cut ? ZEL_FILE(path, ZEL_FILE::MODE_READ, kTestHeader, false)
                              : ReaderOver(record.bytes);
            if (cut) {
                // Opening has already consumed the header, so only the filler is skipped.
                ASSERT_TRUE(in.Skip(padded.size() - record.bytes.size()));
            }
            // The cut record does not start at position 0, so its length is measured from here.
            const size_t start = in.GetPosition();
            // A fresh object for each read, so that values from an earlier one cannot satisfy the
            // checks.
            CTestObject object(&wnd, 0, OBJ_TEXT);
            EXPECT_EQ(object.ReadBase(in), c.sound);
            if (!c.sound) {
                EXPECT_EQ(in.GetError(), ZEL_FILE::ERR_DAMAGED);
                continue;
            }
            EXPECT_EQ(in.GetPosition() - start, fullLength);
            int32_t after = 0;
            EXPECT_TRUE(in.ReadInt(after));
            EXPECT_EQ(after, -9);
            EXPECT_EQ(object.GetId(), 21);
            EXPECT_EQ(object.GetColour(), 7);
            EXPECT_EQ(object.GetNodeIds(), std::vector<int32_t>{100});
            EXPECT_EQ(object.GetBox().ymax, 4.0);
            EXPECT_EQ(object.GetName(), c.nameFlag == 0 ? "kkk" : "");
            EXPECT_EQ(object.GetLayerId(), 3);
        }
    }
}

// Pins the text of the keyword form: key order, CRLF line ends and which keys are dropped.
TEST(ObjectFiles, KeywordBlockLeavesOutZeroValues)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    CTestObject object(&wnd, 1, OBJ_LINE);
    object.SetId(8);
    object.SetColour(0);
    // Small enough to count as zero, so no elevation key appears.
    object.SetElevation(0.00000005);
    object.SetThickness(0.25);
    object.SetVertex(0, 2.5, 0.0, 0.0);
    object.SetFlags2(OBJF2_SHORTCOL | OBJF2_LTRIM, true);
    const std::string text = WrittenText([&](GPD_FILE& f) { object.Write(nullptr, &f); });
    // Y0 and Z0 are missing because they are zero, and so is the colour, set to 0 above. ENTITYID
    // is written even when the name is empty, and the 2 is the default excluded mode.
    const std::string expected =
        "@BEGIN TESTOBJECT\r\n"
        "HANDLE=8\r\n"
        "ENTITYID=\r\n"
        "NOT_ALLOWED_WORKING_MODE=2\r\n"
        "THICKNESS=0.25\r\n"
        "PCOUNT=1\r\n"
        "X0=2.5\r\n"
        "LTRIM=1\r\n"
        "SHORTCOL=1\r\n"
        "@END TESTOBJECT\r\n";
    EXPECT_EQ(text, expected);
}

TEST(ObjectFiles, KeywordBlockReadsBack)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    auto object = FullObject(wnd);
    object->AddParent(*object, false);
    object->AddChild(*object);
    CTempDir dir;
    const std::string path = dir.File("o.gpd");
    {
        GPD_FILE out(path, GPD_FILE::MODE_WRITE);
        object->Write(nullptr, &out);
        // The file has to be closed before it is opened again below.
        ASSERT_TRUE(out.Close());
    }
    GPD_FILE in(path, GPD_FILE::MODE_READ);
    ASSERT_TRUE(in.NextBlock());
    // Starts with five vertices where the block states two, so the read has to shrink the list.
    CTestObject back(&wnd, 5, OBJ_LINE);
    back.SetFlags2(OBJF2_DUMMY, true);   // cleared: its key is missing
    back.ReadKeywords(in);
    EXPECT_EQ(back.GetId(), 17);
    EXPECT_EQ(back.GetName(), "Şaft");
    EXPECT_EQ(back.GetExcludedMode(), 1);
    EXPECT_EQ(back.GetElevation(), 2.8);
    EXPECT_EQ(back.GetThickness(), 0.2);
    EXPECT_EQ(back.GetDelta(), 0.1);
    EXPECT_EQ(back.GetColour(), 44);
    EXPECT_EQ(back.GetPlanAngle(), 90.0);
    ASSERT_EQ(back.GetVertexCount(), 2);
    EXPECT_EQ(back.X(0), 1.5);
    EXPECT_EQ(back.Z(1), -1.0);
    EXPECT_EQ(back.GetParentIds(), std::vector<int32_t>{17});
    EXPECT_EQ(back.GetChildIds(), std::vector<int32_t>{17});
    EXPECT_EQ(back.GetFlags2(), uint32_t(OBJF2_PLASTER | OBJF2_RTRIM));

    // A block without the keys reads zeros.
    CTestObject empty(&wnd, 3, OBJ_LINE);
    empty.SetColour(9);
    // No such file exists in the directory, so every key is missing. The excluded mode then reads
    // 0, not the 2 a new object starts with.
    GPD_FILE none(dir.File("missing.gpd"), GPD_FILE::MODE_READ);
    empty.ReadKeywords(none);
    EXPECT_EQ(empty.GetVertexCount(), 0);
    EXPECT_EQ(empty.GetColour(), 0);
    EXPECT_EQ(empty.GetExcludedMode(), 0);
}

// Counts in a keyword block are bounded before they size a list, and the rest of the read goes on.
TEST(ObjectFiles, ImpossibleCountsInAKeywordBlockReadAsEmptyLists)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    CTempDir dir;
    const std::string path = dir.File("huge.gpd");
    {
        GPD_FILE out(path, GPD_FILE::MODE_WRITE);
        out.BeginBlock("TESTOBJECT");
        out.WriteInt("PCOUNT", 2000000000);
        out.WriteInt("PARENTCOUNT", 1500000000);
        out.WriteInt("CHILDCOUNT", -4);
        // One real vertex key is present, yet the vertex list stays empty because its count is
        // refused.
        out.WriteIndexedDouble("X", 0, 1.0);
        out.EndBlock("TESTOBJECT");
        ASSERT_TRUE(out.Close());
    }
    GPD_FILE in(path, GPD_FILE::MODE_READ);
    ASSERT_TRUE(in.NextBlock());
    CTestObject back(&wnd, 5, OBJ_LINE);
    back.ReadKeywords(in);
    EXPECT_EQ(back.GetVertexCount(), 0);
    EXPECT_TRUE(back.GetParentIds().empty());
    EXPECT_TRUE(back.GetChildIds().empty());
    // Starts at 7 to show that GetCount overwrites it with 0 even when it returns false. The huge
    // count is refused, whereas -4 is accepted and read as 0.
    int32_t count = 7;
    EXPECT_FALSE(in.GetCount("PCOUNT", count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(in.GetCount("CHILDCOUNT", count));
    EXPECT_EQ(count, 0);
}
