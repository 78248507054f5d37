// The text object: layout and box, drawing while typed, defaults, both file forms and the
// object made from a text item.

#include "DraftingTestSupport.h"

#include "drafting/Text.h"
#include "model/ObjectFactory.h"
#include "model/TextItem.h"
#include "model/TypeCodes.h"
#include "support/FixedTextMeasurer.h"

namespace {

class TextTest : public DraftingTest {
protected:
    CText& MakeText(const std::string& text, double x = 0, double y = 0, double angle = 0)
    {
        auto object = std::make_unique<CText>(&window);
        object->AssignNewId();
        object->SetVertexXY(0, x, y);
        object->SetVertexXY(1, x + 1, y);
        object->SetPlanAngle(angle);
        object->SetLetterHeight(0.5);
        object->SetLineSpacing(0.2);
        object->SetColour(3);
        object->SetText(text);
        CText& result = *object;
        window.GetObjects().Add(object.release());
        return result;
    }
    // The texts drawn, as "text@x,y/colour".
    std::vector<std::string> Drawn() const
    {
        std::vector<std::string> out;
        char buffer[96];
        for (const RECORDED_CALL& call : device.CallsOf("DrawText")) {
            std::snprintf(buffer, sizeof buffer, "%s@%g,%g/%d", call.text.c_str(), call.args[0],
                          call.args[1], int(call.args[4]));
            out.push_back(buffer);
        }
        return out;
    }

    CFixedTextMeasurer measurer;
};

}  // namespace

TEST_F(TextTest, NewTextTakesTheDefaults)
{
    TEXT_DEFAULTS defaults = GetTextDefaults();
    EXPECT_EQ(defaults.height, 0.5);
    EXPECT_EQ(defaults.lineSpacing, 0.2);
    EXPECT_EQ(defaults.font.GetFaceName(), "Times New Roman");
    defaults.colour = 12;
    defaults.height = 0.3;
    defaults.font.italic = 1;
    SetTextDefaults(defaults);
    // One colour field for all plain drafting objects.
    EXPECT_EQ(TheSettings().Record(DRAFTING_DEFAULTS).GetInt(DraftingField::DraftColour), 12);

    CText text(&window);
    EXPECT_EQ(text.GetType(), OBJ_TEXT);
    EXPECT_EQ(text.GetVertexCount(), 2);
    EXPECT_EQ(text.GetText(), "");
    EXPECT_EQ(text.GetColour(), 12);
    EXPECT_EQ(text.GetLetterHeight(), 0.3);
    EXPECT_EQ(text.GetFont().italic, 1);

    text.SetLineSpacing(0.9);
    text.SetColour(4);
    text.StoreDefaults();
    EXPECT_EQ(GetTextDefaults().lineSpacing, 0.9);
    EXPECT_EQ(GetTextDefaults().colour, 4);
}

TEST_F(TextTest, LinesStackBelowAndTheBoxCoversThem)
{
    struct Case {
        const char* text;
        double angle;
        std::vector<POINT2D> starts;   // baseline start of each line
        POINT2D box[4];                // left start, right start, right end, left end
    };
    // Height 0.5, spacing 0.2 at (1, 1); a character is 0.25 wide, "W" 0.5.
    const Case cases[] = {
        {"AB\rC", 0, {{1, 1}, {1, 0.3}}, {{1, 1.5}, {1, 0.3}, {1.5, 0.3}, {1.5, 1.5}}},
        // At 90 degrees the second line stands to the right of the first.
        {"AB\rC", 90, {{1, 1}, {1.7, 1}}, {{0.5, 1}, {1.7, 1}, {1.7, 1.5}, {0.5, 1.5}}},
        // Equal character counts: the first line is measured.
        {"AB\rWW", 0, {{1, 1}, {1, 0.3}}, {{1, 1.5}, {1, 0.3}, {1.5, 0.3}, {1.5, 1.5}}},
        // An empty text: no width, one letter height.
        {"", 0, {{1, 1}}, {{1, 1.5}, {1, 1}, {1, 1}, {1, 1.5}}},
    };
    for (const Case& c : cases) {
        CText& text = MakeText(c.text, 1, 1, c.angle);
        ASSERT_EQ(size_t(text.GetLineCount() + 1), c.starts.size()) << c.text;
        for (size_t i = 0; i < c.starts.size(); ++i)
            EXPECT_NEAR_POINT(text.LineStart(int32_t(i)), c.starts[i].x, c.starts[i].y);
        POINT2D box[4];
        text.GetBox(box);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR_POINT(box[k], c.box[k].x, c.box[k].y);

        device.Clear();
        text.Draw();
        const auto calls = device.CallsOf("DrawText");
        ASSERT_EQ(calls.size(), c.starts.size()) << c.text;
        for (size_t i = 0; i < calls.size(); ++i) {
            EXPECT_NEAR(calls[i].args[0], c.starts[i].x, 1e-9);
            EXPECT_NEAR(calls[i].args[1], c.starts[i].y, 1e-9);
            EXPECT_EQ(calls[i].args[2], 0.5);
            EXPECT_EQ(calls[i].args[3], c.angle);
            EXPECT_EQ(calls[i].args[4], 3.0);
            EXPECT_EQ(calls[i].args[5], TEXT_ALIGN_LEFT);
            EXPECT_EQ(calls[i].args[6], TEXT_ALIGN_BASELINE);
        }
    }
}

TEST_F(TextTest, TypingDrawsOnlyTheLastLineAndTheCursor)
{
    window.SetBackgroundColour(7);
    CText& text = MakeText("AB\rC");
    text.SetTyping(true);
    text.Draw();
    // The old cursor is wiped, the last line drawn, the cursor put after it.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"_@0,0/7", "C@0,-0.7/3", "_@0.25,-0.7/3"}));
    EXPECT_NEAR_POINT(text.GetCursor(), 0.25, -0.7);
    EXPECT_EQ(text.GetLastCharacter(), "C");

    // A removed character: the longer line is wiped first, then the shorter one drawn.
    device.Clear();
    text.RemoveLastCharacter();
    text.SetErasePending(true);
    text.Draw();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"C@0,-0.7/7", "_@0.25,-0.7/7", "@0,-0.7/3",
                                                 "_@0,-0.7/3"}));
    EXPECT_FALSE(text.IsErasePending());
    // The last line is empty: the character before the line break is remembered.
    EXPECT_EQ(text.GetLastCharacter(), "B");

    // Erase all wipes every line and the cursor and draws nothing.
    device.Clear();
    text.SetEraseAll(true);
    text.Draw();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"ABB@0,0/7", "_@0,-0.7/7", "B@0,-0.7/7",
                                                 "_@0,-0.7/7"}));

    // Typing off: every line in the text's colour.
    device.Clear();
    text.SetEraseAll(false);
    text.SetTyping(false);
    text.SetText("Kat\rPlan");
    text.Draw();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Kat@0,0/3", "Plan@0,-0.7/3"}));
}

TEST_F(TextTest, ZeroHeightDrawsNothingAndRotationTurnsTheDirection)
{
    CText& text = MakeText("A");
    text.SetLetterHeight(0.0);
    text.Draw();
    EXPECT_EQ(device.Count("DrawText"), 0);

    CText& turned = MakeText("A", 1, 0, 300);
    const POINT2D centre{0, 0};
    turned.Rotate(90, &centre);
    EXPECT_NEAR(turned.GetPlanAngle(), 30.0, 1e-12);
    EXPECT_NEAR_POINT(turned.Vertex(0), 0, 1);
    SEGMENT2D segment;
    ASSERT_TRUE(turned.GetSegment(&segment));
    EXPECT_NEAR(segment.end.x, 0.0, 1e-9);
    EXPECT_NEAR(segment.end.y, 2.0, 1e-9);

    // A clone is a separate text with the same content.
    auto copy = turned.Clone();
    auto& typed = static_cast<CText&>(*copy);
    EXPECT_EQ(typed.GetText(), "A");
    EXPECT_EQ(typed.GetId(), turned.GetId());
    typed.SetText("B");
    EXPECT_EQ(turned.GetText(), "A");
}

TEST_F(TextTest, BinaryRecordIsExactAndCountsItsOwnLines)
{
    // Drawings read texts through the factory.
    const OBJECT_CLASS_REGISTRATION* registration = FindObjectClass(OBJ_TEXT);
    ASSERT_NE(registration, nullptr);
    EXPECT_STREQ(registration->className, "CText");

    CText& text = MakeText("Kat 1\rŞap");
    text.SetLineSpacing(0.25);
    const auto base = WrittenBody([&](ZEL_FILE& f) { text.WriteBase(f); });
    const auto bytes = WrittenBody([&](ZEL_FILE& f) { text.Write(&f, nullptr); });
    LOGFONT font;
    InitDefaultLogFont(font);
    const auto fontBytes = font.ToBytes();
    const auto record = [&](int32_t lineCount) {
        return CByteBuilder()
            .Append(base)
            .Append({fontBytes.begin(), fontBytes.end()})
            .String("Kat 1\r\xDE" "ap")
            .Byte(0)
            .Int(lineCount)
            .Double(0.5)
            .Byte(0)
            .Byte(0)
            .Double(0)
            .Double(0)
            .Double(0.25)
            .bytes;
    };
    EXPECT_EQ(bytes, record(1));

    // A stored count that disagrees with the text is not used: the lines are counted.
    for (const int32_t stored : {1, 0, 7, -3, 2147483647}) {
        ZEL_FILE in = ReaderOver(record(stored));
        auto back = CText::ReadFromFile(in, &window, OBJ_TEXT);
        ASSERT_NE(back, nullptr) << stored;
        EXPECT_EQ(in.BytesLeft(), 0u);
        auto& typed = static_cast<CText&>(*back);
        EXPECT_EQ(typed.GetText(), "Kat 1\rŞap");
        EXPECT_EQ(typed.GetLineCount(), 1);
        EXPECT_EQ(typed.GetLineSpacing(), 0.25);
        EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { back->Write(&f, nullptr); }), bytes);
        device.Clear();
        typed.Draw();
        EXPECT_EQ(device.Count("DrawText"), 2) << stored;
    }
}

TEST_F(TextTest, KeywordBlockWritesLineBreaksAsByteFive)
{
    CText& text = MakeText("AB\rC", 2, 3, 45);
    LOGFONT font = text.GetFont();
    font.italic = 1;
    font.weight = 700;
    text.SetFont(font);
    const std::string block = WrittenGpdText([&](GPD_FILE& f) { text.Write(nullptr, &f); });
    EXPECT_EQ(block.find("@BEGIN TEXT\r\n"), 0u);
    EXPECT_NE(block.find("\r\nFONT=Times New Roman\r\nITALIC=1\r\nWEIGHT=700\r\n"
                         "TEXTSTR=AB\x05" "C\r\nLINECOUNT=1\r\nHEIGHT=0.5\r\nLINESPACE=0.2"),
              std::string::npos)
        << block;
    // The text itself keeps its carriage return.
    EXPECT_EQ(text.GetText(), "AB\rC");

    CTempDir dir;
    auto reader = GpdReaderOver(dir, block);
    CDrawWnd other(nullptr, 0, "read");
    CDrawObject* read = FindGpdCreator("TEXT")(*reader, &other);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(other.FindObjectById(text.GetId()), read);
    auto& back = static_cast<CText&>(*read);
    EXPECT_EQ(back.GetText(), "AB\rC");
    EXPECT_EQ(back.GetFont().weight, 700);
    EXPECT_EQ(back.GetPlanAngle(), 45.0);
    EXPECT_EQ(WrittenGpdText([&](GPD_FILE& f) { back.Write(nullptr, &f); }), block);
}

TEST_F(TextTest, KeywordBlockReaderFillsGapsAndIgnoresAWrongCount)
{
    struct Case {
        const char* keys;
        const char* text;
        int32_t lines;
        double height;
        int32_t weight;
        const char* face;
    };
    const Case cases[] = {
        // The stored count is wrong both ways; the text decides.
        {"TEXTSTR=A\x05" "B\x05" "C\r\nLINECOUNT=0\r\nHEIGHT=1", "A\rB\rC", 2, 1.0, 0,
         "Times New Roman"},
        {"TEXTSTR=A\r\nLINECOUNT=40\r\nHEIGHT=1", "A", 0, 1.0, 0, "Times New Roman"},
        // Missing keys: no height (nothing drawn), no weight, no text; no face keeps the
        // default one.
        {"TEXTSTR=A", "A", 0, 0.0, 0, "Times New Roman"},
        {"FONT=Arial", "", 0, 0.0, 0, "Arial"},
        // A face name longer than the field is cut to 31 characters.
        {"FONT=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\r\nTEXTSTR=x\r\nHEIGHT=0.3", "x", 0, 0.3, 0,
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"},
    };
    for (const Case& c : cases) {
        CTempDir dir;
        auto reader =
            GpdReaderOver(dir, std::string("@BEGIN TEXT\r\nID=9\r\n") + c.keys + "\r\n@END TEXT\r\n");
        CDrawWnd other(nullptr, 0, "read");
        auto* read = static_cast<CText*>(FindGpdCreator("TEXT")(*reader, &other));
        ASSERT_NE(read, nullptr) << c.keys;
        EXPECT_EQ(read->GetText(), c.text) << c.keys;
        EXPECT_EQ(read->GetLineCount(), c.lines) << c.keys;
        EXPECT_EQ(read->GetLetterHeight(), c.height) << c.keys;
        EXPECT_EQ(read->GetFont().weight, c.weight) << c.keys;
        EXPECT_EQ(read->GetFont().GetFaceName(), c.face) << c.keys;
        EXPECT_EQ(read->GetVertexCount(), 2);
        CRecordingOutputDevice recorder(&other);
        other.SetOutputDevice(&recorder);
        read->Draw();
        EXPECT_EQ(recorder.Count("DrawText") > 0, c.height > 0) << c.keys;
        other.SetOutputDevice(nullptr);
    }
}

TEST_F(TextTest, DamagedRecordsAreRefusedWithoutHarm)
{
    CText& text = MakeText("Bir\rİki\rÜç");
    const auto bytes = WrittenBody([&](ZEL_FILE& f) { text.Write(&f, nullptr); });
    const size_t refused = TruncateAtEveryLength(bytes, [&](ZEL_FILE& in) {
        return CText::ReadFromFile(in, &window, OBJ_TEXT) != nullptr;
    });
    EXPECT_EQ(refused, bytes.size());
    FlipEveryByte(bytes, [&](ZEL_FILE& in) {
        auto back = CText::ReadFromFile(in, &window, OBJ_TEXT);
        if (back) {
            // Whatever was read is consistent: the lines are those of the text.
            auto& typed = static_cast<CText&>(*back);
            const std::string& t = typed.GetText();
            EXPECT_EQ(typed.GetLineCount(), int32_t(std::count(t.begin(), t.end(), '\r')));
            typed.Draw();
        }
        return back != nullptr;
    });
}

TEST_F(TextTest, ObjectFromATextItem)
{
    TEXT_ITEM item;
    InitTextItem(item);
    EXPECT_EQ(CreateTextObject(&window, item), nullptr);
    item.text = "";
    EXPECT_EQ(CreateTextObject(&window, item), nullptr);

    item.text = "Kiriş";   // five characters, 0.5 wide at height 0.2
    item.x = 2;
    item.y = 1;
    item.hAlign = TEXT_ALIGN_RIGHT;
    item.vAlign = TEXT_ALIGN_TOP;
    item.colour = 5;
    item.font.underline = 1;
    CText* text = CreateTextObject(&window, item);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(window.FindObjectById(text->GetId()), text);
    EXPECT_NE(text->GetId(), 0);
    EXPECT_NEAR_POINT(text->Vertex(0), 1.5, 0.8);
    EXPECT_NEAR_POINT(text->Vertex(1), 2.5, 0.8);
    EXPECT_EQ(text->GetText(), "Kiriş");
    EXPECT_EQ(text->GetColour(), 5);
    EXPECT_EQ(text->GetLetterHeight(), 0.2);
    EXPECT_EQ(text->GetFont().underline, 1);
    EXPECT_FALSE(text->IsTyping());
    // Its extents cover what it draws.
    EXPECT_NEAR(text->GetBox().xmax, 2.0, 1e-9);
    EXPECT_NEAR(text->GetBox().ymax, 1.0, 1e-9);
}
