// The block: records placed about its origin and owned children that move, turn, copy, erase,
// flatten and save with it; its binary record, damaged records and nesting without end; a
// project of blocks, bars and bitmaps saved and opened again.

#include "DraftingTestSupport.h"

#include "drafting/BitmapObject.h"
#include "drafting/Block.h"
#include "drafting/Flatten2DDevice.h"
#include "drafting/Hatch.h"
#include "drafting/Line.h"
#include "drafting/Reinforcement.h"
#include "model/ObjectFactory.h"
#include "model/Story.h"
#include "model/TypeCodes.h"
#include "support/FixedTextMeasurer.h"
#include "support/TestEnvironment.h"

#include <cstring>

namespace {

// Fixture with a ready block that holds every kind of record and two children, drawn on the
// recording device of the base class.
class BlockTest : public DraftingTest {
protected:
    // The line goes into the window's object set, which owns it; the pointer returned is there to
    // name it to AdoptObject.
    CLine* NewLine(double x0, double y0, double x1, double y1)
    {
        auto line = std::make_unique<CLine>(&window);
        line->AssignNewId();
        line->SetVertexXY(0, x0, y0);
        line->SetVertexXY(1, x1, y1);
        CLine* added = line.get();
        window.GetObjects().Add(line.release());
        return added;
    }
    // A block at (10, 20) with a line, a circle, a text, a child line and a child hatch.
    CBlock& MakeBlock()
    {
        auto block = std::make_unique<CBlock>(&window);
        block->AssignNewId();
        block->SetVertexXY(0, 10, 20);
        // Records are given relative to the block's origin: this line from (0, 0) to (1, 0) is
        // drawn from (10, 20) to (11, 20).
        block->AddLine(0, 0, 1, 0, 3);
        block->AddCircle(1, 1, 0.25, 4);
        block->AddText("3.5", 0.5, 0.2, 0.4, "Arial", 0.0, 5, 6, 24);
        // Children keep drawing coordinates, unlike the records, so this line starts on the
        // block's origin at (10, 20). AdoptObject takes it over from the window's set.
        block->AdoptObject(NewLine(10, 20, 12, 20));
        const double x[] = {10, 11, 11, 10};
        const double y[] = {20, 20, 21, 21};
        block->AdoptObject(CreateHatchFromXY(&window, x, y, 4, 7, 1, 25001));
        CBlock& made = *block;
        window.GetObjects().Add(block.release());
        // The extents are computed last, when the records and both children are in place.
        made.UpdateExtents();
        return made;
    }
    std::vector<uint8_t> Bytes(const CDrawObject& object)
    {
        return WrittenBody([&](ZEL_FILE& f) { object.Write(&f, nullptr); });
    }

    // Gives text a fixed width, so text boxes do not depend on installed fonts: the three
    // characters of "3.5" at height 0.4 come out 0.6 wide, half the height for each.
    CFixedTextMeasurer measurer;
};

}  // namespace

TEST_F(BlockTest, RecordsDrawAboutTheOriginAndChildrenLeaveTheObjectSet)
{
    CBlock& block = MakeBlock();
    EXPECT_EQ(block.GetType(), OBJ_BLOCK);
    EXPECT_EQ(block.GetDrawPriority(), 2);
    // Only the block stands in the set: the adopted line and hatch belong to it.
    EXPECT_EQ(window.GetObjects().GetCount(), 1);
    ASSERT_EQ(block.Children().size(), 2u);
    device.Clear();
    block.Draw();
    const auto lines = device.CallsOf("DrawSolidLine");
    // The record line uses DrawSolidLine and the child line DrawLine, so the two can be counted
    // apart.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].args, (std::vector<double>{10, 20, 11, 20}));
    EXPECT_EQ(lines[0].penColour, 3);
    const auto circles = device.CallsOf("DrawSolidCircle");
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].args, (std::vector<double>{11, 21, 0.25}));
    EXPECT_EQ(circles[0].penColour, 4);
    const auto texts = device.CallsOf("DrawText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "3.5");
    // Position, height, angle and colour, followed by the last two numbers in the order AddText
    // received them. The point is (0.5, 0.2) moved by the origin.
    EXPECT_EQ(texts[0].args, (std::vector<double>{10.5, 20.2, 0.4, 0, 5, 6, 24}));
    // The child line draws itself in drawing coordinates.
    EXPECT_EQ(device.CallsOf("DrawLine").at(0).args, (std::vector<double>{10, 20, 12, 20}));
}

TEST_F(BlockTest, ZeroLengthLinesAreNotStoredAndFaceNamesAreCutWhole)
{
    CBlock block(&window);
    block.AddLine(1, 1, 1, 1, 1);
    // Not exactly zero, but a length of 1e-8 is dropped as well, while 1e-3 below is kept. The
    // limit lies between the two.
    block.AddLine(5, 5, 5 + 1e-8, 5, 1);
    block.AddLine(0, 0, 0, 1e-3, 1);
    EXPECT_EQ(block.Lines().size(), 1u);
    // The record stores the face in 36 bytes including the closing NUL, which leaves 35
    // characters. They are counted as stored, one byte each, not as the two bytes such letters
    // take in this source text.
    const struct {
        std::string face;
        std::string kept;
    } cases[] = {
        {"Arial", "Arial"},
        {std::string(40, 'a'), std::string(35, 'a')},
        // 34 letters and two of two bytes each: 35 characters fit, never half of one.
        {std::string(34, 'a') + "ÇŞ", std::string(34, 'a') + "Ç"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(block.AddText("x", 0, 0, 1, c.face, 0, 1, 0, 0).faceName, c.kept);
}

TEST_F(BlockTest, RotationTurnsRecordsAboutTheOriginAndTheChildren)
{
    CBlock& block = MakeBlock();
    const POINT2D centre{10, 20};
    // Turning about the block's own origin leaves its vertex in place, so whatever changes must be
    // in the records and children: the line end goes from (1, 0) to (0, 1) and the circle from (1,
    // 1) to (-1, 1).
    block.Rotate(90.0, &centre);
    EXPECT_NEAR_POINT(POINT2D({block.X(0), block.Y(0)}), 10, 20);
    const BLOCK_LINE& line = block.Lines()[0];
    EXPECT_NEAR(line.x1, 0, 1e-9);
    EXPECT_NEAR(line.y1, 0, 1e-9);
    EXPECT_NEAR(line.x2, 0, 1e-9);
    EXPECT_NEAR(line.y2, 1, 1e-9);
    EXPECT_NEAR_POINT(POINT2D({block.Circles()[0].x, block.Circles()[0].y}), -1, 1);
    EXPECT_DOUBLE_EQ(block.Texts()[0].angle, 90.0);
    const CDrawObject& child = *block.Children()[0];
    // The child turns in drawing coordinates: its end at (12, 20) lies 2 to the right of the
    // centre and comes to lie 2 above it.
    EXPECT_NEAR_POINT(POINT2D({child.X(1), child.Y(1)}), 10, 22);
    // Moving moves the origin and the children, the records stay relative.
    block.Move(1, -1, false);
    EXPECT_NEAR_POINT(POINT2D({block.X(0), block.Y(0)}), 11, 19);
    EXPECT_NEAR_POINT(POINT2D({child.X(1), child.Y(1)}), 11, 21);
    EXPECT_NEAR(block.Lines()[0].y2, 1, 1e-9);
}

TEST_F(BlockTest, RubberBandShowsTextBoxesAndChildrenButNoHatch)
{
    CBlock& block = MakeBlock();
    device.Clear();
    block.DrawRubberBand();
    // The record line, four sides of the text box, the child line; the hatch leaves nothing.
    const auto lines = device.CallsOf("DrawSolidLine");
    ASSERT_EQ(lines.size(), 1u + 4u + 1u);
    EXPECT_EQ(device.Count("DrawSolidCircle"), 1);
    EXPECT_EQ(device.Count("DrawText"), 0);
    EXPECT_EQ(device.Count("FillPatternPolygon") + device.Count("DrawHatchXY"), 0);
    // "3.5" at 0.4: 0.6 wide, centred on its point and standing on it.
    EXPECT_NEAR(lines[1].args[0], 10.5 - 0.3, 1e-12);
    EXPECT_NEAR(lines[1].args[1], 20.2, 1e-12);
    EXPECT_NEAR(lines[1].args[2], 10.5 + 0.3, 1e-12);
    EXPECT_NEAR(lines[2].args[3], 20.2 + 0.4, 1e-12);
    // Nothing once the band was drawn in this drag.
    block.SetFlags(OBJF_RUBBER_BAND_DRAWN, true);
    device.Clear();
    block.DrawRubberBand();
    EXPECT_EQ(device.CallsOf("DrawSolidLine").size(), 0u);
}

TEST_F(BlockTest, CopiesAreDeepAndEraseUsesTheBackground)
{
    CBlock& block = MakeBlock();
    auto copy = block.Clone();
    auto& typed = static_cast<CBlock&>(*copy);
    // Changed in the copy alone; if the two shared their records, the original's text would change
    // too.
    typed.Texts()[0].text = "7";
    EXPECT_EQ(block.Texts()[0].text, "3.5");
    ASSERT_EQ(typed.Children().size(), 2u);
    EXPECT_NE(typed.Children()[0].get(), block.Children()[0].get());
    // Shifts the copy by 5. The original's child must still begin at x = 10, which shows that the
    // children were cloned and not just pointed to.
    typed.Move(5, 0, false);
    EXPECT_DOUBLE_EQ(block.Children()[0]->X(0), 10);
    // Clone keeps the id, so the copy and its original cannot be told apart by it.
    EXPECT_EQ(typed.GetId(), block.GetId());

    device.Clear();
    block.Erase();
    // Erasing repeats the drawing calls in the background colour. The stored colours must come
    // through untouched, or the next Draw would show nothing.
    for (const RECORDED_CALL& call : device.CallsOf("DrawSolidLine"))
        EXPECT_EQ(call.penColour, window.GetBackgroundColour());
    EXPECT_EQ(device.CallsOf("DrawText").at(0).args[4], window.GetBackgroundColour());
    EXPECT_EQ(block.Lines()[0].colour, 3);
    EXPECT_EQ(block.Texts()[0].colour, 5);
}

TEST_F(BlockTest, FlatteningMakesPlainObjectsAndClonesTheChildren)
{
    CBlock& block = MakeBlock();
    CDrawWnd target(nullptr, 0, "flat");
    CFlatten2DDevice flatten(&window, &target);
    window.SetOutputDevice(&flatten);
    block.Draw();
    // The flattening device is local to this test and dies before the window does, so the window
    // must get its own device back.
    window.SetOutputDevice(&device);
    std::map<int32_t, int> kinds;
    std::set<int32_t> ids;
    for (const CDrawObject* object : target.GetObjects()) {
        ++kinds[object->GetType()];
        ids.insert(object->GetId());
    }
    // Line record and child line, circle record, text record, child hatch.
    EXPECT_EQ(kinds[OBJ_LINE], 2);
    EXPECT_EQ(kinds[OBJ_CIRCLE], 1);
    EXPECT_EQ(kinds[OBJ_TEXT], 1);
    EXPECT_EQ(kinds[OBJ_HATCH], 1);
    // A set drops duplicates, so equal sizes mean that every object in the target has an id of its
    // own.
    EXPECT_EQ(ids.size(), size_t(target.GetObjects().GetCount()));
    // The block keeps its own children.
    EXPECT_EQ(block.Children().size(), 2u);
    for (const CDrawObject* object : target.GetObjects())
        EXPECT_EQ(object->GetWindow(), &target);
}

TEST_F(BlockTest, NestedBlockHasExactBytesAndReadsBack)
{
    const OBJECT_CLASS_REGISTRATION* registration = FindObjectClass(OBJ_BLOCK);
    ASSERT_NE(registration, nullptr);
    EXPECT_STREQ(registration->className, "CBlock");

    auto inner = std::make_unique<CBlock>(&window);
    inner->AssignNewId();
    inner->AddCircle(0.5, 0.25, 2, 9);
    // The inner block's base bytes must be taken now: AddChild below moves the block away and
    // leaves this pointer null.
    const auto innerBase = WrittenBody([&](ZEL_FILE& f) { inner->WriteBase(f); });
    CBlock outer(&window);
    outer.AssignNewId();
    outer.SetVertexXY(0, 1, 2);
    outer.AddLine(0, 0, 3, 4, 7);
    outer.AddText("Ş 1", 1, 2, 0.25, "Arial", 30, 5, 6, 24);
    outer.AddChild(std::move(inner));
    const auto base = WrittenBody([&](ZEL_FILE& f) { outer.WriteBase(f); });

    // The rest of the array is zero, as the record demands: the name is followed by zeros up to
    // the full 36 bytes.
    uint8_t face[36] = {'A', 'r', 'i', 'a', 'l'};
    // After the base part come four lists in fixed order, lines, circles, texts and children, each
    // led by its count, which is written even when zero. A child is its type code followed by its
    // body, so the inner block repeats the same layout. The last two numbers given to AddText are
    // stored in reverse, 24 before 6, and Ş is stored as the single byte DE.
    CByteBuilder expected;
    expected.Append(base)
        .Int(1).Double(0).Double(0).Double(3).Double(4).Int(7).Int(0)
        .Int(0)
        .Int(1).Double(1).Double(2).Double(30).Int(0).Append({face, face + 36}).Double(0.25).Int(5)
        .Int(24).Int(6).Int(0).String("\xDE 1")
        .Int(1).Int(OBJ_BLOCK)
        .Append(innerBase)
        .Int(0).Int(1).Double(0.5).Double(0.25).Double(2).Int(9).Int(0).Int(0).Int(0);
    const auto bytes = Bytes(outer);
    EXPECT_EQ(bytes, expected.bytes);

    ZEL_FILE in = ReaderOver(bytes);
    auto back = registration->readFromFile(in, &window, OBJ_BLOCK);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(in.BytesLeft(), 0u);
    const auto& typed = static_cast<const CBlock&>(*back);
    // The text is back in the program's own encoding, not the single byte of the file.
    EXPECT_EQ(typed.Texts()[0].text, "Ş 1");
    EXPECT_EQ(typed.Texts()[0].faceName, "Arial");
    ASSERT_EQ(typed.Children().size(), 1u);
    EXPECT_EQ(typed.Children()[0]->GetType(), OBJ_BLOCK);
    EXPECT_EQ(Bytes(typed), bytes);
}

TEST_F(BlockTest, ReservedBytesAndAFaceWithoutNulReadSafely)
{
    CBlock block(&window);
    block.AddLine(0, 0, 1, 0, 7);
    block.AddText("a", 0, 0, 1, "Arial", 0, 1, 0, 0);
    auto bytes = Bytes(block);
    // Found by counting back from the end, so the length of the base part need not be known. The
    // parts are the line (40), the circle count (4), the text count (4), the fixed part of the
    // text (88), its string (1 + 4 + 2) and the child count (4).
    const size_t lineRecord = bytes.size() - (40 + 4 + 4 + 88 + 1 + 4 + 2 + 4);
    // Garbage in the reserved bytes of the line and in the text pointer slot; a face that
    // fills its field without a NUL.
    std::memset(&bytes[lineRecord + 36], 0xAB, 4);
    const size_t text = lineRecord + 40 + 4 + 4;
    std::memset(&bytes[text + 24], 0xCD, 4);
    // Three doubles (24) and the pointer slot (4) come before the face. All 36 bytes are filled,
    // and the reader must still stop after 35 characters.
    std::memset(&bytes[text + 28], 'F', 36);
    ZEL_FILE in = ReaderOver(bytes);
    auto back = CBlock::ReadFromFile(in, &window, OBJ_BLOCK);
    ASSERT_NE(back, nullptr);
    const auto& typed = static_cast<const CBlock&>(*back);
    EXPECT_EQ(typed.Texts()[0].faceName, std::string(35, 'F'));
    EXPECT_EQ(typed.Texts()[0].text, "a");
    // Written back with zeros and a terminated face.
    const auto again = Bytes(typed);
    EXPECT_EQ(again[lineRecord + 36], 0);
    EXPECT_EQ(again[text + 24], 0);
    // The last byte of the face field, at 28 + 35, must be the closing NUL again.
    EXPECT_EQ(again[text + 28 + 35], 0);
}

TEST_F(BlockTest, DamagedRecordsAndNestingBombsAreRefused)
{
    CBlock& block = MakeBlock();
    const auto bytes = Bytes(block);
    const size_t refused = TruncateAtEveryLength(bytes, [&](ZEL_FILE& in) {
        return CBlock::ReadFromFile(in, &window, OBJ_BLOCK) != nullptr;
    });
    EXPECT_EQ(refused, bytes.size());
    FlipEveryByte(bytes, [&](ZEL_FILE& in) {
        auto back = CBlock::ReadFromFile(in, &window, OBJ_BLOCK);
        // A damaged record that is accepted must also draw, which takes the changed values through
        // the records and the children.
        if (back)
            back->Draw();
        return back != nullptr;
    });

    // Counts beyond the bytes left.
    const auto base = WrittenBody([&](ZEL_FILE& f) { CBlock(&window).WriteBase(f); });
    // The count stands where the number of lines is expected, followed by 40 bytes, enough for one
    // line. So 2 is already too many, and 0x7FFFFFFF times 40 would overflow 32 bits if the size
    // were computed that way.
    for (int32_t count : {-1, 2, 0x7FFFFFFF}) {
        CByteBuilder huge;
        huge.Append(base).Int(count).Append(std::vector<uint8_t>(40, 1));
        ZEL_FILE in = ReaderOver(huge.bytes);
        EXPECT_EQ(CBlock::ReadFromFile(in, &window, OBJ_BLOCK), nullptr) << count;
    }

    // Blocks in blocks: sixteen levels read, seventeen are a damaged file.
    auto nested = [&](int depth) {
        std::vector<uint8_t> body = CByteBuilder().Append(base).Int(0).Int(0).Int(0).Int(0).bytes;
        for (int i = 1; i < depth; ++i)
            body = CByteBuilder().Append(base).Int(0).Int(0).Int(0).Int(1).Int(OBJ_BLOCK)
                       .Append(body).bytes;
        return body;
    };
    // The limit sits between 16 and 17. A depth of 5000 checks that reading gives up at the limit
    // instead of calling itself all the way down.
    for (const auto& [depth, accepted] : {std::pair{16, true}, std::pair{17, false},
                                          std::pair{5000, false}}) {
        ZEL_FILE in = ReaderOver(nested(depth));
        EXPECT_EQ(CBlock::ReadFromFile(in, &window, OBJ_BLOCK) != nullptr, accepted) << depth;
    }
}

// A project holding a block (with a bar among its children), a bar and a bitmap is saved,
// opened and saved again byte for byte; the opened objects draw in the opened window. The
// model file keeps none of them.
TEST(BlockFiles, ProjectWithBlocksBarsAndBitmapsReopensUnchanged)
{
    CFixedTextMeasurer measurer;
    CTempDir dir;
    auto project = std::make_unique<CProject>("bloklar");
    SetCurrentProject(project.get());
    CDrawWnd* plan = project->GetStory(0)->GetWindow();
    // Makes a fresh bar on each call, since the plan needs two with separate owners: one as a
    // child of the block, one standing alone.
    auto makeBar = [&] {
        auto bar = std::make_unique<CReinforcement>(plan);
        bar->AssignNewId();
        bar->SetSegments({1.0, 2.0}, {0.0, 90.0});
        BAR_LABEL label;
        label.text = "Ø10/20";
        label.segment = 1;
        label.fraction = 0.5;
        bar->Labels().push_back(label);
        bar->SetMarkText("P3");
        bar->SetMarkShown(true);
        bar->Rejoin();
        bar->FollowParents();
        return bar;
    };
    auto block = std::make_unique<CBlock>(plan);
    block->AssignNewId();
    block->SetVertexXY(0, 2, 3);
    block->AddLine(0, 0, 4, 0, 1);
    block->AddCircle(4, 0, 0.1, 2);
    block->AddText("4", 2, 0.05, 0.2, "Arial", 0, 3, 6, 24);
    block->AddChild(makeBar());
    plan->GetObjects().Add(block.release());
    plan->GetObjects().Add(makeBar().release());
    auto picture = std::make_unique<CBitmapObject>(plan);
    picture->AssignNewId();
    picture->SetFileName("C:\\PROJE\\RESIM\\kat.bmp");
    plan->GetObjects().Add(picture.release());
    for (CDrawObject* object : plan->GetObjects())
        object->UpdateExtents();

    ASSERT_TRUE(project->Save(dir.File("a.prj")));
    CProject read(false, dir.File("a.prj"));
    ASSERT_EQ(read.GetStoryCount(), 1);
    // The opened project becomes the current one before its objects are used; the first project
    // stays alive beside it.
    SetCurrentProject(&read);
    CDrawWnd* opened = read.GetStory(0)->GetWindow();
    std::map<int32_t, int> kinds;
    for (CDrawObject* object : opened->GetObjects()) {
        ++kinds[object->GetType()];
        EXPECT_EQ(object->GetWindow(), opened);
        if (object->GetType() == OBJ_BLOCK) {
            const auto& typed = static_cast<CBlock&>(*object);
            ASSERT_EQ(typed.Children().size(), 1u);
            EXPECT_EQ(typed.Children()[0]->GetType(), OBJ_REINFORCEMENT);
            // The child must belong to the opened window as well, not just the block that holds
            // it.
            EXPECT_EQ(typed.Children()[0]->GetWindow(), opened);
        }
        if (object->GetType() == OBJ_BITMAP) {
            // The stored path leads to no file here, so there is no picture, yet the object and
            // its name are kept, as the byte comparison further down confirms.
            EXPECT_EQ(static_cast<CBitmapObject&>(*object).GetPicture(), nullptr);
        }
    }
    EXPECT_EQ(kinds[OBJ_BLOCK], 1);
    EXPECT_EQ(kinds[OBJ_REINFORCEMENT], 1);
    EXPECT_EQ(kinds[OBJ_BITMAP], 1);
    ASSERT_TRUE(read.Save(dir.File("b.prj")));
    // Compared before the redraw below, so the bytes show what reading alone gives back.
    EXPECT_EQ(FileBytes(dir.File("b.prj")), FileBytes(dir.File("a.prj")));
    // What the open command does next: every window brought up to date and drawn.
    read.RedrawAllWindows(true);
    // Bringing the windows up to date must not drop or add objects: the block, the bar and the
    // bitmap remain, and the block's child is not counted.
    EXPECT_EQ(opened->GetObjects().GetCount(), 3);
    // Cleared before the local project is destroyed, so that the current project does not point to
    // a dead object.
    SetCurrentProject(nullptr);
}
