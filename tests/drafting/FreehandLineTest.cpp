/*
 * Tests the freehand stroke object, which keeps its points as floats next to two double vertices
 * for its ends. Strokes are built in the recording window of the base fixture, so drawing is
 * checked through the captured device calls. Moving and rotating are checked on both point sets,
 * because each has its own precision. The binary record is compared byte for byte, read back and
 * written again, and then damaged in several ways to see that reading refuses it.
 */
#include "DraftingTestSupport.h"

#include "drafting/FreehandLine.h"
#include "model/ObjectFactory.h"

#include <cmath>
#include <limits>

namespace {

class FreehandLineTest : public DraftingTest {
protected:
    // Needs at least one point, since front() and back() give the two vertices; appending points
    // does not set them here, so they are set by hand. With a single point both vertices coincide.
    CFreehandLine& MakeStroke(const std::vector<POINT2D>& points)
    {
        auto line = std::make_unique<CFreehandLine>(&window);
        line->AssignNewId();
        for (const POINT2D& p : points)
            line->AppendPoint(p.x, p.y);
        line->SetVertexXY(0, points.front().x, points.front().y);
        line->SetVertexXY(1, points.back().x, points.back().y);
        // Taken before release() empties the pointer; the reference is good while the object stays
        // in the window's list.
        CFreehandLine& result = *line;
        window.GetObjects().Add(line.release());
        return result;
    }
};

}  // namespace

TEST_F(FreehandLineTest, NewStrokeAndItsPoints)
{
    // Writes through this record reach the live settings, so the colour must be set before the
    // stroke is constructed to be picked up.
    CRawRecord record = TheSettings().Record(DRAFTING_DEFAULTS);
    record.SetInt(DraftingField::DraftColour, 21);
    CFreehandLine line(&window);
    EXPECT_EQ(line.GetType(), OBJ_FREEHAND_LINE);
    EXPECT_EQ(line.GetVertexCount(), 2);
    EXPECT_EQ(line.GetNodeCount(), 0);
    EXPECT_EQ(line.GetPointCount(), 0);
    EXPECT_EQ(line.GetDrawPriority(), 2);
    EXPECT_EQ(line.GetColour(), 21);

    line.AppendPoint(0.1, 1.0 / 3.0);
    EXPECT_EQ(line.GetPointCount(), 1);
    // Exact comparison with the narrowed value: the double 0.1 would not equal the stored float.
    EXPECT_EQ(line.PointX(0), 0.1f);
    EXPECT_EQ(line.PointY(0), float(1.0 / 3.0));

    // Colour and thickness go back to the defaults; the line type there stays.
    record.SetText(DraftingField::DraftLineType, DraftingField::DraftLineTypeSize, "HIDDEN");
    line.SetColour(2);
    line.SetLineThickness(6);
    line.StoreDefaults();
    EXPECT_EQ(record.GetInt(DraftingField::DraftColour), 2);
    EXPECT_EQ(record.GetInt(DraftingField::DraftThirdValue), 6);
    EXPECT_EQ(record.GetText(DraftingField::DraftLineType, DraftingField::DraftLineTypeSize), "HIDDEN");
}

TEST_F(FreehandLineTest, DrawsSolidPieces)
{
    CFreehandLine& line = MakeStroke({{0, 0}, {1, 0.5}, {2, 0.25}});
    line.SetColour(3);
    line.SetLineThickness(2);
    line.Draw();
    ASSERT_EQ(device.Calls().size(), 3u);
    // One call carrying colour 3 and thickness 2 comes first, then one call per pair of
    // neighbouring points, so three points give three calls.
    EXPECT_EQ(device.Calls()[0].args, (std::vector<double>{3, 0, 2}));
    EXPECT_EQ(device.Calls()[1].args, (std::vector<double>{0, 0, 1, 0.5}));
    EXPECT_EQ(device.Calls()[2].args, (std::vector<double>{1, 0.5, 2, 0.25}));

    device.Clear();
    line.DrawRubberBand();
    EXPECT_EQ(device.CallsOf("DrawSolidLine").size(), 2u);
    device.Clear();
    // One point has no neighbour to join, so nothing at all reaches the device.
    MakeStroke({{5, 5}}).DrawRubberBand();
    EXPECT_TRUE(device.Calls().empty());

    // Grips only while selected, at the first and the last point.
    device.Clear();
    line.DrawGrips();
    EXPECT_TRUE(device.Calls().empty());
    line.SetFlags(OBJF_SELECTED, true);
    line.DrawGrips();
    const auto grips = GripCentres();
    ASSERT_EQ(grips.size(), 2u);
    // At 1000 pixels a unit a pixel is 0.001, so the tolerance allows two pixels of rounding.
    EXPECT_NEAR(grips[1].x, 2.0, 2e-3);
    EXPECT_NEAR(grips[1].y, 0.25, 2e-3);
}

TEST_F(FreehandLineTest, MoveAndRotateKeepFloats)
{
    CFreehandLine& line = MakeStroke({{1, 2}, {3.3, -4}});
    line.Move(0.1, 0.1, false);
    EXPECT_EQ(line.PointX(0), float(1.0 + 0.1));
    // The sum is made in double from the stored float and narrowed only afterwards.
    EXPECT_EQ(line.PointY(1), float(double(float(-4.0)) + 0.1));
    EXPECT_EQ(line.X(1), 3.4);   // the vertices stay doubles
    EXPECT_NEAR(line.Y(1), -3.9, 1e-12);

    // Cloned after the move but before the rotation, so it must still hold 1.1 below.
    auto copy = line.Clone();
    const POINT2D origin{0, 0};
    // A quarter turn takes (x, y) to (-y, x): the moved point (1.1, 2.1) becomes (-2.1, 1.1).
    line.Rotate(90, &origin);
    EXPECT_NEAR(line.PointX(0), -2.1f, 1e-6);
    EXPECT_NEAR(line.PointY(0), 1.1f, 1e-6);
    EXPECT_NEAR(line.X(0), -2.1, 1e-9);
    // The copy has its own points.
    EXPECT_EQ(static_cast<CFreehandLine&>(*copy).PointX(0), float(1.1));
    EXPECT_EQ(static_cast<CFreehandLine&>(*copy).GetPointCount(), 2);
}

TEST_F(FreehandLineTest, BinaryRecordRoundTripsByteExact)
{
    CFreehandLine& line = MakeStroke({{0.1, 0.2}, {1e6, -3}, {7, 8}});
    line.SetLineThickness(4);
    const auto bytes = WrittenBody([&](ZEL_FILE& f) { line.Write(&f, nullptr); });
    // The base part is written separately, so the expected bytes spell out only what the stroke
    // adds: point count, coordinate pairs, thickness.
    const auto base = WrittenBody([&](ZEL_FILE& f) { line.WriteBase(f); });
    EXPECT_EQ(bytes, CByteBuilder()
                         .Append(base)
                         .Int(3)
                         .Float(0.1f).Float(0.2f)
                         .Float(1e6f).Float(-3.0f)
                         .Float(7.0f).Float(8.0f)
                         .Int(4)
                         .bytes);
    EXPECT_EQ(WrittenGpdText([&](GPD_FILE& f) { line.Write(nullptr, &f); }), "");
    ZEL_FILE in = ReaderOver(bytes);
    auto back = CFreehandLine::ReadFromFile(in, &window, OBJ_FREEHAND_LINE);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(in.BytesLeft(), 0u);
    EXPECT_EQ(static_cast<CFreehandLine&>(*back).PointX(1), 1e6f);
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { back->Write(&f, nullptr); }), bytes);
}

TEST_F(FreehandLineTest, DamagedRecordsFailCleanly)
{
    CFreehandLine& line = MakeStroke({{0, 0}, {1, 1}, {2, 0}});
    const auto base = WrittenBody([&](ZEL_FILE& f) { line.WriteBase(f); });
    const auto record = WrittenBody([&](ZEL_FILE& f) { line.Write(&f, nullptr); });
    const auto list = CByteBuilder().Int(1).Int(OBJ_FREEHAND_LINE).Append(record).bytes;
    auto read = [this](ZEL_FILE& f) {
        CDrawObjectSet set;
        return ReadObjectList(f, &window, false, &set, nullptr);
    };
    EXPECT_EQ(TruncateAtEveryLength(list, read), list.size());
    FlipEveryByte(list, read);
    // Point counts that the bytes cannot hold.
    for (int32_t count : {-1, 4, 0x7fffffff}) {
        // Only one point and the thickness follow the count, so a count of 4 runs past the end.
        ZEL_FILE in = ReaderOver(CByteBuilder().Append(base).Int(count).Float(1).Float(2).Int(1).bytes);
        EXPECT_EQ(CFreehandLine::ReadFromFile(in, &window, OBJ_FREEHAND_LINE), nullptr);
        EXPECT_EQ(in.GetError(), ZEL_FILE::ERR_DAMAGED);
    }
    // Points no model holds were drawn, moved and measured as they came.
    const struct {
        const char* name;
        float x;
        bool readable;
    } points[] = {
        {"at the model limit", -1e9f, true},
        {"not a number", std::nanf(""), false},
        {"infinite", std::numeric_limits<float>::infinity(), false},
        {"3e38", 3e38f, false},
    };
    for (const auto& c : points) {
        // Only the second point's x varies; 3e38 is finite yet refused, so a check for finite
        // values alone would not pass.
        ZEL_FILE in = ReaderOver(CByteBuilder().Append(base).Int(2).Float(1).Float(2).Float(c.x).Float(0).Int(1).bytes);
        EXPECT_EQ(CFreehandLine::ReadFromFile(in, &window, OBJ_FREEHAND_LINE) != nullptr, c.readable) << c.name;
    }
}
