// The reinforcement bar: its polyline rebuilt from lengths and angles, labels and mark placed
// on their segments, rotation, copies, erasing, its binary record and damaged records.

#include "DraftingTestSupport.h"

#include "drafting/Reinforcement.h"
#include "model/ObjectFactory.h"
#include "model/TypeCodes.h"
#include "support/FixedTextMeasurer.h"

#include <cstring>

namespace {

// Each test gets its own window and recording device. MakeBar supplies the same bar every time, so
// the expected numbers in the tests all derive from its two segments.
class ReinforcementTest : public DraftingTest {
protected:
    // Lengths 1 and 2 at 0 and 90 degrees from (0, 0), a label on segment 2 at its middle.
    CReinforcement& MakeBar()
    {
        auto bar = std::make_unique<CReinforcement>(&window);
        bar->AssignNewId();
        bar->SetSegments({1.0, 2.0}, {0.0, 90.0});
        bar->SetVertexXY(0, 0, 0);
        BAR_LABEL label;
        label.text = "Ø12";
        label.faceName = "Arial";
        // Segments count from 1, so 2 is the one of length 2 at 90 degrees, from (1, 0) to (1, 2).
        label.segment = 2;
        label.fraction = 0.5;
        label.xShift = 0.25;
        label.colour = 3;
        bar->Labels().push_back(label);
        bar->SetMarkText("K1");
        bar->SetMarkSegment(1);
        bar->SetMarkFraction(0.5);
        bar->SetMarkDistance(0.5);
        bar->SetMarkShown(true);
        // The reference is taken before release() empties the unique_ptr; from then on the
        // window's list holds the bar.
        CReinforcement& made = *bar;
        window.GetObjects().Add(bar.release());
        // Rejoin builds the vertices from lengths and angles, and FollowParents then places the
        // label on the resulting segments. In the other order the label would be placed on
        // segments not yet rebuilt.
        made.Rejoin();
        made.FollowParents();
        return made;
    }
    std::vector<uint8_t> Bytes(const CDrawObject& object)
    {
        return WrittenBody([&](ZEL_FILE& f) { object.Write(&f, nullptr); });
    }

    CFixedTextMeasurer measurer;
};

}  // namespace

// Rejoin computes the vertices afresh, so a rotation lasts only if it enters that computation.
// With a plan angle of 90 the segments run at 90 and 180 degrees: (0, 0), (0, 1), (-2, 1).
TEST_F(ReinforcementTest, VerticesFollowFromLengthsAndAnglesAlsoAfterRotation)
{
    CReinforcement& bar = MakeBar();
    const struct {
        double angle;
        POINT2D v[3];
    } cases[] = {
        {0.0, {{0, 0}, {1, 0}, {1, 2}}},
        {90.0, {{0, 0}, {0, 1}, {-2, 1}}},
        {180.0, {{0, 0}, {-1, 0}, {-1, -2}}},   // another quarter turn on top
    };
    const POINT2D centre{0, 0};
    // The cases give total angles while Rotate turns by an amount. `turned` holds what is already
    // applied, so the third case turns by 180 - 90 = 90, and the first does not rotate at all.
    double turned = 0.0;
    for (const auto& c : cases) {
        if (c.angle > turned) {
            bar.Rotate(c.angle - turned, &centre);
            turned = c.angle;
        }
        bar.Rejoin();
        ASSERT_EQ(bar.GetVertexCount(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR_POINT(POINT2D({bar.X(i), bar.Y(i)}), c.v[i].x, c.v[i].y);
        EXPECT_DOUBLE_EQ(bar.GetPlanAngle(), c.angle);
    }
}

TEST_F(ReinforcementTest, LabelAndMarkRideOnTheirSegments)
{
    // The middle of segment 2, from (1, 0) to (1, 2), is (1, 1). The middle of segment 1 is (0.5,
    // 0).
    CReinforcement& bar = MakeBar();
    EXPECT_NEAR(bar.Labels()[0].x, 1.0, 1e-9);
    EXPECT_NEAR(bar.Labels()[0].y, 1.0, 1e-9);
    EXPECT_NEAR_POINT(bar.GetMarkBase(), 0.5, 0.0);
    // Forgets earlier calls, so that the counts below belong to this one drawing.
    device.Clear();
    bar.Draw();
    EXPECT_EQ(device.Count("DrawSolidLine"), 2);
    const auto texts = device.CallsOf("DrawText");
    ASSERT_EQ(texts.size(), 2u);
    // The label shifted in x by its shift, in its colour.
    EXPECT_EQ(texts[0].text, "Ø12");
    // The shift counts only when drawing: the label's stored x stays 1.0 and the text goes to 1.0
    // + 0.25.
    EXPECT_NEAR(texts[0].args[0], 1.25, 1e-9);
    EXPECT_NEAR(texts[0].args[1], 1.0, 1e-9);
    EXPECT_EQ(texts[0].args[4], 3);
    // The circle the mark distance left of the mark direction, the mark text at its centre.
    const auto circles = device.CallsOf("DrawSolidCircle");
    ASSERT_EQ(circles.size(), 1u);
    // Half way along segment 1 is (0.5, 0); a mark distance of 0.5 to its left gives the centre
    // (0.5, 0.5).
    EXPECT_NEAR(circles[0].args[0], 0.5, 1e-9);
    EXPECT_NEAR(circles[0].args[1], 0.5, 1e-9);
    EXPECT_EQ(circles[0].args[2], 0.3);
    EXPECT_EQ(texts[1].text, "K1");
}

TEST_F(ReinforcementTest, SegmentsOutOfRangeAreKeptButNotUsed)
{
    // The bar has segments 1 and 2, so 0 and 3 lie just outside. The largest int32_t would
    // overflow in any check that adds to the number first.
    for (int32_t segment : {0, 3, -7, 0x7FFFFFFF}) {
        CReinforcement& bar = MakeBar();
        bar.Labels()[0].segment = segment;
        // 42 is a value no placement gives, so finding it again shows that FollowParents left the
        // label alone.
        bar.Labels()[0].x = 42.0;
        bar.SetMarkSegment(segment);
        bar.FollowParents();
        EXPECT_EQ(bar.Labels()[0].x, 42.0);
        device.Clear();
        bar.Draw();
        EXPECT_EQ(device.Count("DrawText"), 0) << segment;
        EXPECT_EQ(device.Count("DrawSolidCircle"), 0) << segment;
        EXPECT_EQ(device.Count("DrawSolidLine"), 2);
        // Kept as read.
        ZEL_FILE in = ReaderOver(Bytes(bar));
        auto back = CReinforcement::ReadFromFile(in, &window, OBJ_REINFORCEMENT);
        ASSERT_NE(back, nullptr);
        // The number must come back unchanged, not clamped to a segment that exists.
        EXPECT_EQ(static_cast<CReinforcement&>(*back).Labels()[0].segment, segment);
    }
}

TEST_F(ReinforcementTest, CopiesShowTheMarkAndErasingLeavesNoText)
{
    CReinforcement& bar = MakeBar();
    auto copy = bar.Clone();
    auto& typed = static_cast<CReinforcement&>(*copy);
    EXPECT_TRUE(typed.IsMarkShown());
    EXPECT_EQ(typed.GetMarkText(), "K1");
    EXPECT_EQ(typed.Labels()[0].text, "Ø12");
    EXPECT_EQ(typed.GetVertexCount(), 3);
    // The copy must own its labels: changing its text may not reach the bar it came from.
    typed.Labels()[0].text = "x";
    EXPECT_EQ(bar.Labels()[0].text, "Ø12");

    device.Clear();
    bar.Erase();
    const int32_t background = window.GetBackgroundColour();
    for (const RECORDED_CALL& call : device.CallsOf("DrawSolidLine"))
        EXPECT_EQ(call.penColour, background);
    for (const RECORDED_CALL& call : device.CallsOf("DrawText"))
        EXPECT_EQ(call.args[4], background) << call.text;
    // The loops above would also pass with no calls at all. This count proves that the label and
    // the mark text were both drawn over.
    EXPECT_EQ(device.CallsOf("DrawText").size(), 2u);
    // Erasing draws in the background colour but must leave the stored colours as they were.
    EXPECT_EQ(bar.Labels()[0].colour, 3);
    EXPECT_EQ(bar.GetColour(), 5);
}

TEST_F(ReinforcementTest, BinaryRecordIsExactAndReadsBack)
{
    const OBJECT_CLASS_REGISTRATION* registration = FindObjectClass(OBJ_REINFORCEMENT);
    ASSERT_NE(registration, nullptr);
    EXPECT_STREQ(registration->className, "CReinforcement");
    CReinforcement& bar = MakeBar();
    // A bar whose colour was never set has 5, so 6 can only reach the mark text colour checked
    // below through the record.
    bar.SetColour(6);
    const auto base = WrittenBody([&](ZEL_FILE& f) { bar.WriteBase(f); });
    // In the record Ø is the single byte 0xD8. The elements not listed are zero, which gives the
    // padding of the fixed 20 and 32 byte fields.
    uint8_t text[20] = {0xD8, '1', '2'};
    uint8_t face[32] = {'A', 'r', 'i', 'a', 'l'};
    CByteBuilder expected;
    // After the base come the mark's values, then each segment as a length and angle pair (1 and
    // 0, 2 and 90), then the label count and the labels. The label's x and y are taken from the
    // bar because FollowParents computed them.
    expected.Append(base)
        .Double(0.1).Double(0.3).String("K1").Int(1).Double(0).Double(0.5).Double(0.5)
        .Double(0).Int(0).Int(0).Double(0.5).Double(0).Byte(1)
        .Double(1).Double(0).Double(2).Double(90)
        .Int(1).Append({text, text + 20}).Append({face, face + 32}).Int(2).Double(0).Double(0.5)
        .Double(bar.Labels()[0].x).Double(bar.Labels()[0].y)
        .Int(0).Int(0).Double(0).Double(0.25).Int(3).Int(0);
    const auto bytes = Bytes(bar);
    EXPECT_EQ(bytes, expected.bytes);
    // The fields add up to 120 bytes for one label.
    EXPECT_EQ(BAR_LABEL::kRecordSize, 20u + 32 + 4 + 8 + 8 + 8 + 8 + 4 + 4 + 8 + 8 + 4 + 4);

    ZEL_FILE in = ReaderOver(bytes);
    auto back = registration->readFromFile(in, &window, OBJ_REINFORCEMENT);
    ASSERT_NE(back, nullptr);
    // Nothing left over means that the reader takes exactly what the writer puts out, which
    // objects following in a list depend on.
    EXPECT_EQ(in.BytesLeft(), 0u);
    auto& typed = static_cast<CReinforcement&>(*back);
    EXPECT_EQ(typed.GetVertexCount(), 3);
    EXPECT_EQ(typed.Lengths(), (std::vector<double>{1, 2}));
    EXPECT_EQ(typed.Labels()[0].text, "Ø12");
    // The file keeps no mark text colour: the bar's own.
    EXPECT_EQ(typed.GetMarkTextColour(), 6);
    EXPECT_EQ(Bytes(typed), bytes);
}

TEST_F(ReinforcementTest, DamagedRecordsAreRefused)
{
    CReinforcement& bar = MakeBar();
    const auto bytes = Bytes(bar);
    // The lambda tells whether a record was accepted. As many refusals as there are bytes means
    // that no shortened record gets through.
    const size_t refused = TruncateAtEveryLength(bytes, [&](ZEL_FILE& in) {
        return CReinforcement::ReadFromFile(in, &window, OBJ_REINFORCEMENT) != nullptr;
    });
    EXPECT_EQ(refused, bytes.size());
    // A changed byte may still leave a readable record, so acceptance itself is not checked. What
    // is accepted must survive being rebuilt, placed and drawn.
    FlipEveryByte(bytes, [&](ZEL_FILE& in) {
        auto back = CReinforcement::ReadFromFile(in, &window, OBJ_REINFORCEMENT);
        if (back) {
            back->Rejoin();
            back->FollowParents();
            back->Draw();
        }
        return back != nullptr;
    });
    const auto base = WrittenBody([&](ZEL_FILE& f) { bar.WriteBase(f); });
    const struct {
        const char* name;
        std::string markText;
        int32_t labels;
        bool accepted;
    } cases[] = {
        {"mark text of 51 bytes", std::string(51, 'm'), 0, true},
        {"mark text of 52 bytes", std::string(52, 'm'), 0, false},
        {"label count beyond the bytes", "K", 1000, false},
        {"negative label count", "K", -1, false},
    };
    // These records end right after the label count. A count of 0 is therefore complete, while
    // 1000 would need 120000 more bytes. The two mark texts lie on either side of the longest
    // accepted length, 51 bytes.
    for (const auto& c : cases) {
        CByteBuilder b;
        b.Append(base).Double(0.1).Double(0.3).String(c.markText).Int(1).Double(0).Double(0.5)
            .Double(0).Double(0).Int(0).Int(0).Double(0).Double(0).Byte(0)
            .Double(1).Double(0).Double(2).Double(90).Int(c.labels);
        ZEL_FILE in = ReaderOver(b.bytes);
        EXPECT_EQ(CReinforcement::ReadFromFile(in, &window, OBJ_REINFORCEMENT) != nullptr,
                  c.accepted)
            << c.name;
    }
    // A label text that fills its field without a NUL reads as its 19 bytes.
    auto filled = bytes;
    // The only label ends the record and its text is its first field, so the text starts
    // kRecordSize bytes before the end.
    const size_t label = filled.size() - BAR_LABEL::kRecordSize;
    std::memset(&filled[label], 'T', 20);
    ZEL_FILE in = ReaderOver(filled);
    auto back = CReinforcement::ReadFromFile(in, &window, OBJ_REINFORCEMENT);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(static_cast<CReinforcement&>(*back).Labels()[0].text, std::string(19, 'T'));
}
