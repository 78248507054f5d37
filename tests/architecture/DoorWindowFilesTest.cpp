// Doors in files: the record with its embedded type byte for byte against a golden copy,
// read back and written again unchanged, a door without a type, and damaged records refused
// whole.

#include "DoorWindowTestSupport.h"

#include "model/ZelTestSupport.h"
#include "support/DxfTestSupport.h"
#include "support/FormatTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

// Writes doors to memory with Write and hands the bytes to ReadFromFile, so both directions of the
// record are checked against each other. A filled door is compared with golden hex text, read, and
// written again to the same bytes; further records are altered, cut short or flipped to see which
// ones the reader refuses. FillTestDoor has to run before Write, because a new door starts from
// the shared defaults. The last test links a read door to a wall shorter than the door is wide,
// regenerates, and checks the drawing, outline and hatch.
std::string Hex(const std::vector<uint8_t>& bytes)
{
    std::string out;
    char cell[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(cell, sizeof cell, "%02x", bytes[i]);
        out += cell;
        // A row holds 32 bytes: index 31 ends the first row and index 63 the second.
        out += (i % 32 == 31) ? '\n' : ' ';
    }
    // The closing newline is added whatever the length, so a record of 64 bytes ends in two
    // newlines and its golden text must too.
    return out + "\n";
}

// Overrides what the constructor took from the defaults and the naming counter, so the bytes do
// not depend on earlier tests. The flag switches the embedded type and the path together.
// Neighbouring values differ, such as 0.6, 0.7 and 0.3 for the leader, so two swapped fields would
// change the bytes.
void FillTestDoor(CDoorWindow& door, bool typed)
{
    door.SetId(77);
    door.SetName("P3");
    door.SetVertexXY(0, 1.0, 2.0);
    door.SetVertexXY(1, 2.0, 2.0);
    door.SetElevation(0.1);
    door.SetThickness(0.25);
    door.SetDelta(0.05);
    door.SetColour(3);
    door.SetBox(BOX2D{1, 1.9, 2, 2.1});
    door.SetDoorType(typed ? OpeningType(4) : nullptr);
    door.SetDistance(0.75);
    door.SetMeasuredFrom(CDoorWindow::FROM_END);
    door.SetWidth(1.0);
    door.SetHeight(2.1);
    door.SetMirrorAcross(true);
    door.SetMirrorAlong(false);
    door.SetAnnotationOn(true);
    door.SetAnnotationColour(235);
    door.SetAnnotationSide(true);
    door.SetLeader(0.6, 0.7, 0.3);
    LOGFONT font;
    font.height = -20;
    font.weight = 400;
    door.SetAnnotationFont(font);
    door.SetTextLayout(0.1, 0.15, 0.05);
    door.SetTypePath(typed ? "KAPI/TEKKANAT.DIO" : "");
    door.SetReference(CDoorWindow::REFERENCE_LOWER);
    door.SetThicknessFromWall(false);
}

} // namespace

TEST_F(DoorWindowTest, RecordsWithTheirTypeMatchTheGoldenBytesAndReadBackUnchanged)
{
    for (const bool typed : {true, false}) {
        SCOPED_TRACE(typed);
        CDoorWindow door(window);
        FillTestDoor(door, typed);
        const std::vector<uint8_t> bytes =
            WrittenBody([&](ZEL_FILE& f) { door.Write(&f, nullptr); });
        const std::string golden = SourceDir() + "/tests/architecture/golden/door_" +
                                   (typed ? "typed" : "untyped") + ".hex.txt";
        // With the variable set, the golden file is rewritten before the comparison, which then
        // reads the new text.
        if (std::getenv("TESSARO_WRITE_GOLDEN"))
            std::ofstream(golden, std::ios::binary) << Hex(bytes);
        EXPECT_EQ(Hex(bytes), ReadTextFile(golden));

        ZEL_FILE reader = ReaderOver(bytes);
        std::unique_ptr<CDrawObject> read = CDoorWindow::ReadFromFile(reader, window, OBJ_DOOR_WINDOW);
        ASSERT_NE(read, nullptr);
        // The reader must consume exactly what Write produced; a leftover byte would shift
        // whatever follows the door in a file.
        EXPECT_EQ(reader.BytesLeft(), 0u);
        const auto& back = static_cast<const CDoorWindow&>(*read);
        EXPECT_EQ(back.GetDoorType() != nullptr, typed);
        EXPECT_FALSE(back.IsPlacing());
        EXPECT_EQ(back.GetMeasuredFrom(), CDoorWindow::FROM_END);
        EXPECT_EQ(back.GetReference(), CDoorWindow::REFERENCE_LOWER);
        EXPECT_EQ(back.GetTypePath(), typed ? "KAPI/TEKKANAT.DIO" : "");
        EXPECT_EQ(back.GetAnnotationFont().height, -20);
        // Writing the read door again compares the fields that have no check of their own above.
        EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { read->Write(&f, nullptr); }), bytes);
    }
}

TEST_F(DoorWindowTest, DamagedRecordsAreRefusedWhole)
{
    CDoorWindow door(window);
    FillTestDoor(door, true);
    const std::vector<uint8_t> bytes = WrittenBody([&](ZEL_FILE& f) { door.Write(&f, nullptr); });
    CDoorWindow bare(window);
    bare.SetDoorType(nullptr);
    // The length of the base part is the offset of the type-present byte, which Write puts right
    // after it. The two asserts stop the test if that layout no longer holds, before the wrong
    // byte is altered.
    const size_t presentAt = WrittenBody([&](ZEL_FILE& f) { bare.WriteBase(f); }).size();
    ASSERT_LT(presentAt, bytes.size());
    ASSERT_EQ(bytes[presentAt], 1);

    auto withPath = [&](const std::string& path) {
        CDoorWindow probe(window);
        FillTestDoor(probe, false);
        probe.SetTypePath(path);
        return WrittenBody([&](ZEL_FILE& f) { probe.Write(&f, nullptr); });
    };
    // A record whose path is one byte longer than the field holds.
    auto longerPath = [](std::vector<uint8_t> record) {
        // The pattern is a zero byte followed by the length 1024, that is 1023 letters and the
        // NUL. If it is not found the record comes back unchanged, stays readable, and its case
        // fails.
        CByteBuilder field;
        field.Byte(0).Int(1024);
        const std::vector<uint8_t> head = field.bytes;
        auto at = std::search(record.begin(), record.end(), head.begin(), head.end());
        if (at == record.end())
            return record;
        // The length is stored low byte first, so 0x01 and 0x04 make 0x0401 = 1025. One letter is
        // inserted as well, so length and content still agree and only the field's limit is
        // broken.
        at[1] = 0x01;
        at[2] = 0x04;   // 1025 bytes with the NUL
        record.insert(at + long(head.size()), uint8_t('a'));
        return record;
    };
    // A door whose sizes no model holds: its type was built and drawn out there.
    auto withSizes = [&](auto set) {
        CDoorWindow probe(window);
        FillTestDoor(probe, true);
        set(probe);
        return WrittenBody([&](ZEL_FILE& f) { probe.Write(&f, nullptr); });
    };
    std::vector<uint8_t> presentTwo = bytes;
    presentTwo[presentAt] = 2;
    // The model limit applies to the magnitude and includes its end: a height of 1e9 is read, a
    // distance of -1e10 is not.
    struct Case {
        const char* name;
        std::vector<uint8_t> record;
        bool readable;
    } cases[] = {
        {"as written", bytes, true},
        {"type-present byte 2", presentTwo, false},
        {"path of 1023 bytes", withPath(std::string(1023, 'a')), true},
        {"path of 1024 bytes", longerPath(withPath(std::string(1023, 'a'))), false},
        {"width 1e300", withSizes([](CDoorWindow& d) { d.SetWidth(1e300); }), false},
        {"distance beyond the model limit", withSizes([](CDoorWindow& d) { d.SetDistance(-1e10); }), false},
        {"height at the model limit", withSizes([](CDoorWindow& d) { d.SetHeight(1e9); }), true},
        {"leader 1.9e185", withSizes([](CDoorWindow& d) { d.SetLeader(0.6, 1.9e185, 0.3); }), false},
        {"letter height 1e10", withSizes([](CDoorWindow& d) { d.SetTextLayout(0.1, 1e10, 0.05); }), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZEL_FILE reader = ReaderOver(c.record);
        const auto read = CDoorWindow::ReadFromFile(reader, window, OBJ_DOOR_WINDOW);
        EXPECT_EQ(read != nullptr, c.readable);
        // A refusal must also leave an error on the reader; a null result alone is not enough.
        EXPECT_EQ(reader.GetError() == ZEL_FILE::ERR_NONE, c.readable);
    }
    // Every shorter record is refused; no flipped byte crashes the reader.
    const auto read = [this](ZEL_FILE& f) {
        return CDoorWindow::ReadFromFile(f, window, OBJ_DOOR_WINDOW) != nullptr;
    };
    EXPECT_EQ(TruncateAtEveryLength(bytes, read), bytes.size());
    // Nothing is asserted about the outcome, since a flipped bit in a size can still give a
    // readable record.
    FlipEveryByte(bytes, read);
}

// An older file may hold a door wider than its wall: it is drawn only where the wall is, and
// the wall keeps its end lines, its faces beside the opening and its hatch inside itself.
TEST_F(DoorWindowTest, AnOpeningWiderThanItsWallReadFromAFileIsDrawnInsideTheWall)
{
    // The wall is 1 long and the door 1.5 wide about its middle, so the opening runs from -0.25 to
    // 1.25.
    CWall& wall = AddWall({{0, 0}, {1, 0}, 0.2, 0.1, 0.0, 25035});
    CDoorWindow door(window);
    door.SetId(500);
    door.SetDoorType(CDoorWindowType::Load(ShippedTypePath("KAPI/TEKKANAT.DIO")));
    door.SetReference(CDoorWindow::REFERENCE_AXIS);
    door.SetMeasuredFrom(CDoorWindow::FROM_MIDDLE);
    door.SetDistance(0.0);
    door.SetWidth(1.5);
    door.SetAnnotationOn(false);
    // The parent link goes into the record, and the read door finds the same wall through the
    // window.
    door.AddParent(wall, false);
    const std::vector<uint8_t> bytes = WrittenBody([&](ZEL_FILE& f) { door.Write(&f, nullptr); });
    ZEL_FILE reader = ReaderOver(bytes);
    std::unique_ptr<CDrawObject> read = CDoorWindow::ReadFromFile(reader, window, OBJ_DOOR_WINDOW);
    ASSERT_NE(read, nullptr);
    auto& back = static_cast<CDoorWindow&>(*read);
    ASSERT_EQ(back.GetHostWall(), &wall);
    EXPECT_FALSE(back.FitsItsWall());
    // The window's object list takes ownership here; back still refers to the same door. The wall
    // then needs its child link before Regenerate, or it would not know of the opening it has to
    // cut.
    window->GetObjects().Add(read.release());
    wall.AddChild(back);
    window->Regenerate();

    device.Clear();
    back.Draw();
    const std::vector<RECORDED_CALL> lines = device.CallsOf("DrawSolidLine");
    ASSERT_FALSE(lines.empty());
    // Arguments 0 and 2 are the x values of a line's two ends.
    for (const RECORDED_CALL& line : lines)
        for (const size_t i : {size_t(0), size_t(2)}) {
            EXPECT_GE(line.args[i], -1e-9);
            EXPECT_LE(line.args[i], 1.0 + 1e-9);
        }

    // Both end lines stay; the jambs stand just inside the ends; nothing of the outline or
    // the hatch lies beyond them.
    EXPECT_FALSE(Edges(wall.GetOutline(), 0).empty());
    EXPECT_FALSE(Edges(wall.GetOutline(), 2).empty());
    // Edge -1 marks the jambs, while 0 and 2 are the wall's end lines. The tolerance of 1e-4
    // leaves room for jambs that stand slightly inside the ends.
    const std::vector<SEGMENT2D> jambs = Edges(wall.GetOutline(), -1);
    ASSERT_EQ(jambs.size(), 2u);
    EXPECT_NEAR(std::min(jambs[0].start.x, jambs[1].start.x), 0.0, 1e-4);
    EXPECT_NEAR(std::max(jambs[0].start.x, jambs[1].start.x), 1.0, 1e-4);
    for (const OUTLINE_SEGMENT& piece : wall.GetOutline())
        for (const POINT2D& p : {piece.segment.start, piece.segment.end}) {
            EXPECT_GE(p.x, -1e-9);
            EXPECT_LE(p.x, 1.0 + 1e-9);
        }
    for (const WALL_FILL_POLYGON& polygon : wall.GetHatchPolygons())
        for (const POINT2D& p : polygon.points) {
            EXPECT_GE(p.x, -1e-9);
            EXPECT_LE(p.x, 1.0 + 1e-9);
        }
}
