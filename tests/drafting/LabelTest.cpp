// The leader label: where its text stands, its end marks, defaults, copies and its binary
// record.

#include "DraftingTestSupport.h"

#include "drafting/Label.h"
#include "model/ObjectFactory.h"
#include "model/TypeCodes.h"
#include "support/FixedTextMeasurer.h"
#include "support/SettingsRecordGuard.h"

namespace {

// Checks CLabel, a leader of three points (tip, elbow, end) with a mark at the tip and a text
// beside the end. MakeLabel builds a label, hands it to the window and returns a reference; the
// tests then change fields, call Rejoin where the text width depends on them, draw, and read the
// calls back from the recording device. The record tests write a label to bytes, read a second one
// from them and compare the two. The defaults scope and the fixed text measurer live as long as
// each test's fixture.
class LabelTest : public DraftingTest {
protected:
    // The window's object list takes ownership, so the returned reference holds only while the
    // label stays in that list.
    CLabel& MakeLabel(POINT2D p0, POINT2D p1, POINT2D p2, const char* text = "Beton")
    {
        auto object = std::make_unique<CLabel>(&window);
        object->AssignNewId();
        object->SetVertexXY(0, p0.x, p0.y);
        object->SetVertexXY(1, p1.x, p1.y);
        object->SetVertexXY(2, p2.x, p2.y);
        // A null pointer leaves the label without a text; building a std::string from null would
        // be undefined behaviour.
        if (text)
            object->SetText(std::string(text));
        // Comes after the vertices and the text, because the plan angle and text width that the
        // tests read depend on both.
        object->Rejoin();
        CLabel& result = *object;
        window.GetObjects().Add(object.release());
        return result;
    }

    // The first test stores mark 2, half width 0.3 and line colour 9 as defaults, while later
    // tests count on new labels having 0.15 and colour 5.
    CDefaultSettingsScope defaults{LABEL_DEFAULTS};
    // Gives text a predictable width, half the letter height per character in the cases here: five
    // characters at 0.4 make 1.0.
    CFixedTextMeasurer measurer;
};

}  // namespace

// The constructor fills a label from the settings record and StoreDefaults writes the label's
// values back, so a second label built afterwards shows what was stored.
TEST_F(LabelTest, NewLabelTakesTheDefaultsAndStoresThemBack)
{
    CLabel label(&window);
    EXPECT_EQ(label.GetType(), OBJ_LABEL);
    EXPECT_EQ(label.GetVertexCount(), 3);
    EXPECT_FALSE(label.GetText().has_value());
    EXPECT_EQ(label.GetLetterHeight(), 0.35);
    EXPECT_EQ(label.GetTextColour(), 5);
    EXPECT_EQ(label.GetLineColour(), 5);
    EXPECT_EQ(label.GetEndMark(), LABEL_MARK_CLOSED_ARROW);
    EXPECT_EQ(label.GetMarkLength(), 0.4);
    EXPECT_EQ(label.GetMarkHalfWidth(), 0.15);
    EXPECT_EQ(label.GetFont().GetFaceName(), "Times New Roman");

    label.SetEndMark(2);
    label.SetMarkHalfWidth(0.3);
    label.SetLineColour(9);
    label.StoreDefaults();
    CLabel next(&window);
    EXPECT_EQ(next.GetEndMark(), 2);
    EXPECT_EQ(next.GetMarkHalfWidth(), 0.3);
    EXPECT_EQ(next.GetLineColour(), 9);
    // Line colour went from 5 to 9 but text colour did not, which shows that the two colours are
    // stored apart.
    EXPECT_EQ(next.GetTextColour(), 5);
}

TEST_F(LabelTest, TextStandsBesideTheEndOnTheSideAwayFromTheElbow)
{
    // "Beton": five characters at height 0.4 measure 1.0.
    struct Case {
        POINT2D elbow, end;
        double startX;
    };
    const Case cases[] = {
        {{1, 1}, {3, 1}, 3.15},          // end right of the elbow
        {{1, 1}, {1, 3}, 1.15},          // straight above counts as right
        {{3, 1}, {1, 1}, 1 - 0.15 - 1},  // end left of the elbow: the text ends 0.15 left
    };
    for (const Case& c : cases) {
        CLabel& label = MakeLabel({0, 0}, c.elbow, c.end);
        label.SetLetterHeight(0.4);
        // MakeLabel joined the label at the default height of 0.35, so the width has to be taken
        // again for 0.4.
        label.Rejoin();
        EXPECT_NEAR(label.GetTextWidth(), 1.0, 1e-12);
        device.Clear();
        label.Draw();
        const auto texts = device.CallsOf("DrawText");
        // Stops the test here if no text was drawn, since the next lines index the first call.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, "Beton");
        EXPECT_NEAR(texts[0].args[0], c.startX, 1e-12) << c.end.x << "," << c.end.y;
        // Baseline half a letter height below the end.
        EXPECT_NEAR(texts[0].args[1], c.end.y - 0.2, 1e-12);
    }
    // Moving the end across the elbow moves the text to the other side.
    CLabel& label = MakeLabel({0, 0}, {2, 0}, {1, 0});
    // This label keeps the default letter height, so the expected start uses the width it reports
    // instead of 1.0. The gap is 0.15 at this height too.
    EXPECT_NEAR(label.TextStart().x, 1 - 0.15 - label.GetTextWidth(), 1e-12);
    // No Rejoin follows: TextStart works from the current vertices, so the side changes as soon as
    // the end has moved.
    label.SetVertexXY(2, 4, 0);
    EXPECT_NEAR(label.TextStart().x, 4.15, 1e-12);
}

// The two legs are recorded first, so the lines of the mark start at index 2. With the tip at (1,
// 1), a mark turned to 90 degrees has its length along +y and its half width along x.
TEST_F(LabelTest, EndMarksByKindAndDirection)
{
    // Leader pointing up from the tip: plan angle 90. L = 0.4, W = 0.15.
    struct Case {
        int32_t mark;
        int lines;       // solid lines besides the two legs
        int fills;
    };
    const Case cases[] = {{0, 0, 0}, {1, 2, 0}, {2, 2, 0}, {3, 3, 1}, {4, 3, 0}, {5, 0, 0}};
    for (const Case& c : cases) {
        CLabel& label = MakeLabel({1, 1}, {1, 3}, {2, 3});
        EXPECT_NEAR(label.GetPlanAngle(), 90.0, 1e-12);
        label.SetEndMark(c.mark);
        device.Clear();
        label.Draw();
        EXPECT_EQ(device.Count("DrawSolidLine"), 2 + c.lines) << c.mark;
        EXPECT_EQ(device.Count("FillPolygon"), c.fills) << c.mark;
        const auto lines = device.CallsOf("DrawSolidLine");
        // A cross reaching 0.4 each way from the tip, hence 0.6 to 1.4 on both axes. It is not
        // turned, so the numbers can be compared exactly.
        if (c.mark == 1) {
            // Upright whatever the direction.
            EXPECT_EQ(lines[2].args, (std::vector<double>{0.6, 1, 1.4, 1}));
            EXPECT_EQ(lines[3].args, (std::vector<double>{1, 0.6, 1, 1.4}));
        }
        if (c.mark >= 2 && c.mark <= 4) {
            // Turned with the first leg: the arrow opens towards the elbow (up).
            const RECORDED_CALL& side = lines[2];
            EXPECT_NEAR(side.args[0], 1, 1e-9);
            EXPECT_NEAR(side.args[1], 1, 1e-9);
            EXPECT_NEAR(side.args[2], 1 - 0.15, 1e-9);
            EXPECT_NEAR(side.args[3], 1 + 0.4, 1e-9);
        }
        // Arguments 2 to 5 are the second and third corners of the filled triangle: 1 - 0.15 and 1
        // + 0.15 across, both 0.4 up from the tip.
        if (c.mark == 3) {
            const auto fills = device.CallsOf("FillPolygon");
            const RECORDED_CALL& fill = fills[0];
            EXPECT_NEAR(fill.args[2], 0.85, 1e-9);
            EXPECT_NEAR(fill.args[3], 1.4, 1e-9);
            EXPECT_NEAR(fill.args[4], 1.15, 1e-9);
            EXPECT_NEAR(fill.args[5], 1.4, 1e-9);
        }
        // Legs and mark share the line colour, here the default 5.
        for (const RECORDED_CALL& line : lines)
            EXPECT_EQ(line.penColour, 5);
    }
}

// A missing text must not stop the leader itself from being drawn.
TEST_F(LabelTest, NoTextDrawsNoneAndMeasuresZero)
{
    CLabel& label = MakeLabel({0, 0}, {1, 1}, {2, 1}, nullptr);
    EXPECT_EQ(label.GetTextWidth(), 0.0);
    label.Draw();
    EXPECT_EQ(device.Count("DrawText"), 0);
    EXPECT_GT(device.Count("DrawSolidLine"), 0);
}

TEST_F(LabelTest, EraseDrawsInTheBackgroundAndKeepsTheColours)
{
    CLabel& label = MakeLabel({0, 0}, {1, 1}, {2, 1});
    // Two different colours, neither of them the default 5, so a mix-up between text and line
    // would show in the last two checks.
    label.SetTextColour(3);
    label.SetLineColour(4);
    label.Erase();
    for (const RECORDED_CALL& call : device.CallsOf("DrawSolidLine"))
        EXPECT_EQ(call.penColour, window.GetBackgroundColour());
    // Argument 4 of a recorded DrawText call is the text colour.
    EXPECT_EQ(device.CallsOf("DrawText").at(0).args[4], window.GetBackgroundColour());
    EXPECT_EQ(label.GetTextColour(), 3);
    EXPECT_EQ(label.GetLineColour(), 4);
}

TEST_F(LabelTest, CopyKeepsTextFontAndWidthAndRotationTurnsTheMark)
{
    CLabel& label = MakeLabel({0, 0}, {1, 0}, {2, 0}, "Duvar 20 cm");
    LOGFONT font = label.GetFont();
    font.italic = 1;
    font.SetFaceName("Arial");
    label.SetFont(font);
    // The font was changed, so the width is brought up to date before the copy is compared with
    // it.
    label.Rejoin();
    auto copy = label.Clone();
    auto& typed = static_cast<CLabel&>(*copy);
    EXPECT_EQ(typed.GetText(), label.GetText());
    EXPECT_EQ(typed.GetFont().GetFaceName(), "Arial");
    EXPECT_EQ(typed.GetFont().italic, 1);
    EXPECT_EQ(typed.GetTextWidth(), label.GetTextWidth());
    // Clone keeps the id as well, so a copy meant to stand beside its original needs a new one.
    EXPECT_EQ(typed.GetId(), label.GetId());

    // Turning the leader turns the end mark with it.
    const POINT2D centre{0, 0};
    label.Rotate(90.0, &centre);
    // The plan angle is read only after this call, which follows the rotation. A quarter turn
    // about the origin takes the end from (2, 0) to (0, 2) and the first leg from 0 to 90 degrees.
    label.FollowNodes();
    EXPECT_NEAR(label.GetPlanAngle(), 90.0, 1e-9);
    EXPECT_NEAR(label.X(2), 0.0, 1e-9);
    EXPECT_NEAR(label.Y(2), 2.0, 1e-9);
}

// The base part is written separately and put in front, so the expected bytes pin down just the
// label's own fields and their order. A change to either breaks files already written.
TEST_F(LabelTest, BinaryRecordIsExactAndReadsBack)
{
    const OBJECT_CLASS_REGISTRATION* registration = FindObjectClass(OBJ_LABEL);
    ASSERT_NE(registration, nullptr);
    EXPECT_STREQ(registration->className, "CLabel");

    // The cast gives both list elements the type const char*; with a bare nullptr the list's type
    // could not be deduced.
    for (const char* text : {"Şap 5 cm", static_cast<const char*>(nullptr)}) {
        CLabel& label = MakeLabel({0, 0}, {1, 1}, {3, 1}, text);
        label.SetTextColour(7);
        label.SetLineColour(8);
        label.SetEndMark(3);
        const auto base = WrittenBody([&](ZEL_FILE& f) { label.WriteBase(f); });
        const auto bytes = WrittenBody([&](ZEL_FILE& f) { label.Write(&f, nullptr); });
        const auto fontBytes = label.GetFont().ToBytes();
        CByteBuilder expected;
        expected.Append(base)
            .Int(7)
            .Int(8)
            .Double(0.35)
            .Int(3)
            .Double(0.4)
            .Double(0.15)
            .Append({fontBytes.begin(), fontBytes.end()});
        if (text)
            expected.String("\xDE" "ap 5 cm");
        else
            expected.Byte(1);
        EXPECT_EQ(bytes, expected.bytes);

        ZEL_FILE in = ReaderOver(bytes);
        auto back = FindObjectClass(OBJ_LABEL)->readFromFile(in, &window, OBJ_LABEL);
        ASSERT_NE(back, nullptr);
        // The reader has to stop exactly at the end of the record, or whatever follows in a file
        // would be read from the wrong place.
        EXPECT_EQ(in.BytesLeft(), 0u);
        auto& typed = static_cast<CLabel&>(*back);
        EXPECT_EQ(typed.GetText(), label.GetText());
        // The fields after the base hold no width, so the reader has to work it out again from
        // text, font and height.
        EXPECT_EQ(typed.GetTextWidth(), label.GetTextWidth());
        EXPECT_EQ(typed.GetEndMark(), 3);
        EXPECT_EQ(typed.GetVertexCount(), 3);
        EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { typed.Write(&f, nullptr); }), bytes);
    }
}

TEST_F(LabelTest, DamagedRecordsAreRefusedWithoutHarm)
{
    CLabel& label = MakeLabel({0, 0}, {1, 1}, {3, 1}, "Kot");
    const auto bytes = WrittenBody([&](ZEL_FILE& f) { label.Write(&f, nullptr); });
    // Every cut is refused: even a cut inside the text leaves a half-read string.
    const size_t refused = TruncateAtEveryLength(bytes, [&](ZEL_FILE& in) {
        return CLabel::ReadFromFile(in, &window, OBJ_LABEL) != nullptr;
    });
    // Lengths 0 to size - 1 were tried, and each one has to be refused.
    EXPECT_EQ(refused, bytes.size());
    // A changed byte can still give a valid record, for instance another colour, so acceptance is
    // allowed. An accepted label must then have three vertices and survive being drawn.
    FlipEveryByte(bytes, [&](ZEL_FILE& in) {
        auto back = CLabel::ReadFromFile(in, &window, OBJ_LABEL);
        if (back) {
            EXPECT_EQ(back->GetVertexCount(), 3);
            back->Draw();
        }
        return back != nullptr;
    });
}
