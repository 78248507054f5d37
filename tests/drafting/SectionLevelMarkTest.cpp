// The section level mark: its number text, the triangle and the number's place per
// proportion, side and style, defaults in millimetres, copies and its binary record.

#include "DraftingTestSupport.h"

#include "drafting/SectionLevelMark.h"
#include "model/ObjectFactory.h"
#include "model/TypeCodes.h"
#include "support/FixedTextMeasurer.h"
#include "support/SettingsRecordGuard.h"

#include <cmath>

namespace {

// Marks are compared with positions worked out by hand, so the tests count on known default sizes
// and on a fixed text width.
class SectionLevelMarkTest : public DraftingTest {
protected:
    // The reference is taken before release(), and the window's list holds the mark afterwards.
    // Loops that call this leave their earlier marks in the window.
    CSectionLevelMark& MakeMark(double x, double y)
    {
        auto object = std::make_unique<CSectionLevelMark>(&window);
        object->AssignNewId();
        object->SetVertexXY(0, x, y);
        CSectionLevelMark& result = *object;
        window.GetObjects().Add(object.release());
        return result;
    }

    // The tests change this settings record and also count on its initial sizes, such as 0.2 and
    // 0.4. As a member of the fixture the scope is set up anew for each test.
    CDefaultSettingsScope defaults{SECTION_LEVEL_DEFAULTS};
    CFixedTextMeasurer measurer;
};

}  // namespace

TEST_F(SectionLevelMarkTest, DefaultsComeInMillimetresAndGoBack)
{
    CSectionLevelMark mark(&window);
    EXPECT_EQ(mark.GetType(), OBJ_SECTION_LEVEL_MARK);
    EXPECT_EQ(mark.GetVertexCount(), 1);
    EXPECT_DOUBLE_EQ(mark.GetLetterHeight(), 0.2);
    EXPECT_DOUBLE_EQ(mark.GetTriangleSize(), 0.4);
    EXPECT_DOUBLE_EQ(mark.GetLineLength(), 2.0);
    EXPECT_DOUBLE_EQ(mark.GetLineExtension(), 0.2);
    EXPECT_EQ(mark.GetTextStyle(), 5);
    EXPECT_EQ(mark.GetProportion(), 1);
    EXPECT_EQ(mark.GetSide(), 1);
    EXPECT_EQ(mark.GetFill(), 1);
    EXPECT_EQ(mark.GetDecimals(), 2);
    EXPECT_DOUBLE_EQ(mark.GetTextOffsetX(), 0.1);
    EXPECT_EQ(mark.GetTipPosition(), 0);

    mark.SetTriangleSize(0.5);
    mark.SetSide(2);
    mark.StoreDefaults();
    // The record holds a thousand times the mark's value: 0.5 is stored as 500, and the next mark
    // turns it back into 0.5.
    EXPECT_DOUBLE_EQ(TheSettings().Record(SECTION_LEVEL_DEFAULTS).GetDouble(128), 500.0);
    CSectionLevelMark next(&window);
    EXPECT_DOUBLE_EQ(next.GetTriangleSize(), 0.5);
    EXPECT_EQ(next.GetSide(), 2);
    // Decimals beyond the range are clamped when the defaults are read.
    TheSettings().Record(SECTION_LEVEL_DEFAULTS).SetInt(156, 25);
    // A new mark is made for each check, because it is the constructor that reads the record.
    EXPECT_EQ(CSectionLevelMark(&window).GetDecimals(), 20);
    TheSettings().Record(SECTION_LEVEL_DEFAULTS).SetInt(156, -3);
    EXPECT_EQ(CSectionLevelMark(&window).GetDecimals(), 0);
}

// The height is printed with "%f" and then cut, not rounded: 2.75 gives "2.750000" and with no
// decimals "2", the point dropped as well. A height that is nearly zero gets the plus-minus sign
// too, even when a minus sign is already there.
TEST_F(SectionLevelMarkTest, LevelNumbers)
{
    struct Case {
        double y;
        int32_t decimals;
        const char* text;
    };
    // The two bytes are the plus-minus sign in UTF-8. The literal is split after them because a
    // hex escape would otherwise swallow the digits that follow; before "-" no split is needed.
    const Case cases[] = {
        {3.5, 2, "3.50"},
        {0.0, 2, "\xC2\xB1" "0.00"},
        {-1.25, 2, "-1.25"},
        {2.75, 0, "2"},
        {4.0, 25, "4.000000"},     // "%f" has six decimals; 25 is cut to 20
        {-0.00000001, 2, "\xC2\xB1-0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSectionLevelMark::LevelText(c.y, c.decimals), c.text) << c.y;
    // A huge height is printed whole, never into a fixed buffer.
    const std::string huge = CSectionLevelMark::LevelText(1e300, 2);
    // 1e300 has 301 digits before the point; the point and two decimals make three more.
    EXPECT_EQ(huge.size(), 301u + 3u);
    EXPECT_EQ(huge.substr(0, 4), "1000");
}

TEST_F(SectionLevelMarkTest, TriangleAndNumberPerProportionSideAndStyle)
{
    // Point (1, 3); a = 0.4, b = 2, c = 0.2, h = 0.2; offsets 0. "3.00" measures 0.4.
    struct Case {
        // p1 and p2 are the triangle's corners away from the tip, and text is the place of the
        // number.
        int32_t style, proportion, side, tip;
        POINT2D p1, p2, text;
    };
    // With proportion 1 the triangle is a = 0.4 high and reaches 0.2 to each side, so its corners
    // are (0.8, 3.4) and (1.2, 3.4). Style 5 keeps only the left half. Style 4 moves the number
    // from the right corner by 0.2 in x and 0.4 in y, to (1.4, 3.8). Below the line that becomes
    // 2.6 - 0.4 - 0.2 = 2.0. The tip moves to x = 1 + 2 = 3, then to 3.2.
    const Case cases[] = {
        {1, 1, 1, 0, {0.8, 3.4}, {1.2, 3.4}, {1.2, 3.4}},
        {2, 1, 1, 0, {0.8, 3.4}, {1.2, 3.4}, {0.8, 3.4}},
        {3, 1, 1, 0, {0.8, 3.4}, {1.2, 3.4}, {1.2, 3.2}},
        {4, 1, 1, 0, {0.8, 3.4}, {1.2, 3.4}, {1.4, 3.8}},
        {5, 1, 1, 0, {0.8, 3.4}, {1.0, 3.4}, {1.0, 3.4}},
        // Proportion 2: 0.8 high and 1.6 wide.
        {1, 2, 1, 0, {0.2, 3.8}, {1.8, 3.8}, {1.8, 3.8}},
        // Below the line the text hangs one letter height lower.
        {1, 1, 2, 0, {0.8, 2.6}, {1.2, 2.6}, {1.2, 2.4}},
        {4, 1, 2, 0, {0.8, 2.6}, {1.2, 2.6}, {1.4, 2.0}},
        // Tip at the line's end and at the end of its extension.
        {1, 1, 1, 1, {2.8, 3.4}, {3.2, 3.4}, {3.2, 3.4}},
        {1, 1, 1, 2, {3.0, 3.4}, {3.4, 3.4}, {3.4, 3.4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " m " << c.proportion
                                        << " side " << c.side << " tip " << c.tip);
        // Each case needs a fresh mark, because AdvanceTip counts on from the current position.
        CSectionLevelMark& mark = MakeMark(1, 3);
        mark.SetTextStyle(c.style);
        mark.SetProportion(c.proportion);
        mark.SetSide(c.side);
        // The default offset is not zero and would shift every expected number position.
        mark.SetTextOffset(0, 0);
        for (int i = 0; i < c.tip; ++i)
            mark.AdvanceTip();
        device.Clear();
        mark.Draw();
        const auto& t = mark.GetTriangle();
        // The tip stays at the point's height in every case. Its x is compared only with the
        // mark's own tip, but the corners that follow pin it down.
        EXPECT_NEAR_POINT(t[0], mark.GetTip().x, 3.0);
        EXPECT_NEAR_POINT(t[1], c.p1.x, c.p1.y);
        EXPECT_NEAR_POINT(t[2], c.p2.x, c.p2.y);
        EXPECT_NEAR_POINT(mark.GetTextPosition(), c.text.x, c.text.y);
        const auto texts = device.CallsOf("DrawText");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, "3.00");
        // The level line from the end of the extension back to the point, drawn last.
        const auto lines = device.CallsOf("DrawSolidLine");
        // The line starts at x = 1 + 2 + 0.2 = 3.2, wherever the tip is.
        EXPECT_EQ(lines.back().args, (std::vector<double>{3.2, 3, 1, 3}));
        // Three sides of the triangle, two more lines for styles 4 and 5, and the level line.
        EXPECT_EQ(int(lines.size()), 3 + (c.style >= 4 ? 2 : 0) + 1);
        // Filling is off by default; fill 2, tested below, draws one polygon.
        EXPECT_EQ(device.Count("FillPolygon"), 0);
    }
}

TEST_F(SectionLevelMarkTest, FillTipCycleAndFlip)
{
    CSectionLevelMark& mark = MakeMark(0, 0);
    mark.SetFill(2);
    mark.Draw();
    EXPECT_EQ(device.Count("FillPolygon"), 1);
    // Three presses of the space bar bring the tip back; S turns the line to the left.
    for (int i = 0; i < 3; ++i)
        mark.AdvanceTip();
    EXPECT_EQ(mark.GetTipPosition(), 0);
    // Flipping negates both the length and the extension, so the line now ends at -2 and its
    // extension at -2.2. The tip follows to the left.
    mark.FlipLine();
    EXPECT_DOUBLE_EQ(mark.GetLineLength(), -2.0);
    EXPECT_DOUBLE_EQ(mark.GetLineExtension(), -0.2);
    mark.AdvanceTip();
    device.Clear();
    mark.Draw();
    EXPECT_NEAR(mark.GetTip().x, -2.0, 1e-12);
    EXPECT_EQ(device.CallsOf("DrawSolidLine").back().args, (std::vector<double>{-2.2, 0, 0, 0}));
}

TEST_F(SectionLevelMarkTest, EraseAndCopy)
{
    CSectionLevelMark& mark = MakeMark(0, 1.5);
    // Given its own colour, so that the check after Erase can show that erasing does not overwrite
    // it.
    mark.SetTriangleColour(3);
    mark.SetDecimals(3);
    mark.Erase();
    for (const RECORDED_CALL& call : device.CallsOf("DrawSolidLine"))
        EXPECT_EQ(call.penColour, window.GetBackgroundColour());
    EXPECT_EQ(mark.GetTriangleColour(), 3);
    auto copy = mark.Clone();
    auto& typed = static_cast<CSectionLevelMark&>(*copy);
    // The number comes from the height: 1.5 with three decimals.
    EXPECT_EQ(typed.GetText(), "1.500");
    EXPECT_EQ(typed.GetDecimals(), 3);
    EXPECT_EQ(typed.GetTriangleColour(), 3);
    // Clone keeps the id; a copy that is to stand beside its source needs a new one.
    EXPECT_EQ(typed.GetId(), mark.GetId());
}

TEST_F(SectionLevelMarkTest, BinaryRecordIsExactAndReadsBack)
{
    const OBJECT_CLASS_REGISTRATION* registration = FindObjectClass(OBJ_SECTION_LEVEL_MARK);
    ASSERT_NE(registration, nullptr);
    EXPECT_STREQ(registration->className, "CSectionLevelMark");

    CSectionLevelMark& mark = MakeMark(2, 4);
    // Tip and side get values other than their defaults, so the read-back shows that they come
    // from the record.
    mark.AdvanceTip();
    mark.SetSide(2);
    mark.Draw();
    const auto base = WrittenBody([&](ZEL_FILE& f) { mark.WriteBase(f); });
    const auto bytes = WrittenBody([&](ZEL_FILE& f) { mark.Write(&f, nullptr); });
    // The font is inserted as the bytes it gives itself, so this test fixes its place in the
    // record but not its content.
    const auto fontBytes = mark.GetFont().ToBytes();
    // Only the decimals vary, which allows records with values out of range to be built as well.
    const auto record = [&](int32_t decimals) {
        return CByteBuilder()
            .Append(base)
            .Int(1)
            .Double(0.2)
            .Int(5)
            .Int(5)
            .Int(5)
            .Int(5)
            .Int(1)
            .Int(2)
            .Int(1)
            .Double(0.4)
            .Double(2.0)
            .Double(0.2)
            .Int(-1)
            .Append({fontBytes.begin(), fontBytes.end()})
            .Double(0)
            .Double(0)
            .Double(0)
            .Double(0)
            .Double(4.0)
            .Double(4.0)
            .Int(decimals)
            .Double(0.1)
            .Double(0.1)
            .bytes;
    };
    // 2 is the default number of decimals, which the mark still has.
    EXPECT_EQ(bytes, record(2));

    // Stored decimals are clamped to 0..20.
    for (const auto& [stored, kept] : {std::pair{2, 2}, {25, 20}, {-4, 0}, {20, 20}}) {
        ZEL_FILE in = ReaderOver(record(stored));
        auto back = CSectionLevelMark::ReadFromFile(in, &window, OBJ_SECTION_LEVEL_MARK);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(in.BytesLeft(), 0u);
        auto& typed = static_cast<CSectionLevelMark&>(*back);
        EXPECT_EQ(typed.GetDecimals(), kept);
        EXPECT_EQ(typed.GetSide(), 2);
        EXPECT_EQ(typed.GetTipPosition(), 1);
        // `bytes` was written with 2 decimals, so only that case can give the same bytes again.
        if (stored == 2) {
            EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { typed.Write(&f, nullptr); }), bytes);
        }
    }
}

TEST_F(SectionLevelMarkTest, DamagedRecordsAreRefusedWithoutHarm)
{
    CSectionLevelMark& mark = MakeMark(2, 4);
    const auto bytes = WrittenBody([&](ZEL_FILE& f) { mark.Write(&f, nullptr); });
    // Every shortened record must be refused, so the refusals number as many as the bytes.
    const size_t refused = TruncateAtEveryLength(bytes, [&](ZEL_FILE& in) {
        return CSectionLevelMark::ReadFromFile(in, &window, OBJ_SECTION_LEVEL_MARK) != nullptr;
    });
    EXPECT_EQ(refused, bytes.size());
    // A changed byte may still give a readable mark. Its decimals must then lie within 0 to 20,
    // and drawing it must work whatever the other values became.
    FlipEveryByte(bytes, [&](ZEL_FILE& in) {
        auto back = CSectionLevelMark::ReadFromFile(in, &window, OBJ_SECTION_LEVEL_MARK);
        if (back) {
            auto& typed = static_cast<CSectionLevelMark&>(*back);
            EXPECT_GE(typed.GetDecimals(), 0);
            EXPECT_LE(typed.GetDecimals(), 20);
            typed.Draw();
        }
        return back != nullptr;
    });
}
