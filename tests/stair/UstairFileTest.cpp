// The line reader of the stair files: significant lines, cleaning, keys, fields and the
// line-numbered failures.
#include "stair/UstairFile.h"

#include "stair/StairPrimaryNode.h"
#include "stair/StairTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Reads the significant lines of the text.
std::vector<std::string> Lines(const std::string& text, bool clean, std::vector<int>* numbers = nullptr)
{
    USTAIR_FILE reader(text);
    std::vector<std::string> lines;
    std::string line;
    // NextLine skips insignificant lines by itself, so GetLineNumber has to be asked right after
    // each call to get the physical number of the line just returned.
    while (reader.NextLine(line, clean)) {
        lines.push_back(line);
        if (numbers)
            numbers->push_back(reader.GetLineNumber());
    }
    return lines;
}

// Skipped lines still count. In the first case A=1 stands third and B=2 sixth in the text, so the
// numbers are 3 and 6 although only two lines come back.
TEST(UstairFileTest, SignificantLinesKeepTheirPhysicalNumbers)
{
    struct Case {
        const char* name;
        std::string text;
        bool clean;
        std::vector<std::string> lines;
        std::vector<int> numbers;
    };
    // Cleaning drops blanks outside quotes, drops the quotes and cuts at "//", while a single
    // slash stays: "X = W / 2 // half" becomes "X=W/2". The last row turns the code page 1254 byte
    // DE into the UTF-8 pair C5 9E. Its literal is split because the E of ERIT is a hex digit and
    // would otherwise join the escape.
    const Case cases[] = {
        {"comments and blank lines", "// head\n\nA=1\n   \n// x\nB=2\n", true, {"A=1", "B=2"}, {3, 6}},
        {"CR LF line ends", "A=1\r\n\r\nB = 2\r\n", true, {"A=1", "B=2"}, {1, 3}},
        {"no newline at the end", "A=1\nB=2", true, {"A=1", "B=2"}, {1, 2}},
        {"end comment cut", "X = W / 2 // half\n", true, {"X=W/2"}, {1}},
        {"quotes keep blanks", "NAME=\"Left  flight\"\n", true, {"NAME=Left  flight"}, {1}},
        // The quotes are gone before the comment is cut: "//" inside them still cuts.
        {"comment inside quotes", "NAME=\"a//b\"\n", true, {"NAME=a"}, {1}},
        {"raw keeps blanks", "DEFINITION= two  words \"q\"\n", false, {"DEFINITION= two  words \"q\""}, {1}},
        // Raw: a blank before "//" keeps the line, cut to its blanks.
        {"raw indented comment", "  // note\nA\n", false, {"  ", "A"}, {1, 2}},
        {"code page 1254", "NAME=\xDE" "ERIT\n", true, {"NAME=\xC5\x9E" "ERIT"}, {1}},
    };
    for (const Case& c : cases) {
        // Lines only appends to this vector, so each case needs a fresh one.
        std::vector<int> numbers;
        EXPECT_EQ(Lines(c.text, c.clean, &numbers), c.lines) << c.name;
        EXPECT_EQ(numbers, c.numbers) << c.name;
    }
}

// ReadString takes the next significant line, accepts it when it begins with the key, and returns
// what follows the first equals sign. A matching line without an equals sign reads as an empty
// value. A failure shows one message box and throws.
TEST(UstairFileTest, KeysArePrefixesAndMissingKeysFailWithTheLineNumber)
{
    struct Case {
        const char* name;
        std::string text;
        const char* key;
        std::string value;     // when it reads
        std::string message;   // when it fails
    };
    // An empty message marks a case that must read. The two long rows sit on either side of the
    // line limit: "X=" plus 4094 digits makes 4096 bytes and reads, one digit more makes 4097 and
    // fails with a message that has no line number.
    const Case cases[] = {
        {"plain", "NAME = P1\n", "NAME", "P1", ""},
        {"prefix", "LINECOUNT=3\n", "LINE", "3", ""},
        {"END prefix", "ENDING\n", "END", "", ""},
        {"no equals", "NAME\n", "NAME", "", ""},
        {"after comments", "//\n\nX=1+2\n", "X", "1+2", ""},
        {"first equals", "X=A=B\n", "X", "A=B", ""},
        {"case sensitive", "\n\nbegin=1\n", "BEGIN", "", "Satır 3 : Veri \"BEGIN\" bulunamadı."},
        {"end of file", "// only a comment\n", "NAME", "", "Satır 1 : Veri \"NAME\" bulunamadı."},
        {"name too long", "NAME=" + std::string(32, 'N') + "\n", "NAME", "",
         "Satır 1 : Veri \"NAME\" bulunamadı."},
        // Lines may be longer than the old 255 characters, up to 4096 bytes.
        {"long line", "X=" + std::string(4094, '1') + "\n", "X", std::string(4094, '1'), ""},
        {"line too long", "X=" + std::string(4095, '1') + "\n", "X", "", "Hatalı merdiven dosyası !"},
    };
    for (const Case& c : cases) {
        // A new driver for each case keeps the box count below down to the boxes of that case.
        CScriptedModalDriver driver;
        CModalDriverScope scope(driver);
        USTAIR_FILE reader(c.text);
        // The old text makes an empty result meaningful: for the line "NAME" the read must
        // overwrite it with nothing, not leave it alone.
        std::string value = "old";
        bool threw = false;
        // The string_view makes this compare characters, since two char pointers would compare
        // addresses. NAME gets the real name limit, which refuses 32 characters. The other keys
        // get 5000, above the longest line, so that the line length is what decides there.
        const size_t limit = std::string_view(c.key) == "NAME" ? USTAIR_FILE::kNameChars : 5000;
        try {
            reader.ReadString(c.key, value, true, limit);
        } catch (USTAIR_FILE* failed) {
            // The thrown pointer is the reader itself, not a new object, so the handler must not
            // delete it. The reader is declared outside the try block and is therefore still alive
            // here.
            threw = true;
            EXPECT_EQ(failed, &reader) << c.name;
        }
        EXPECT_EQ(threw, !c.message.empty()) << c.name;
        if (c.message.empty()) {
            EXPECT_EQ(value, c.value) << c.name;
            EXPECT_TRUE(driver.Boxes().empty()) << c.name;
        } else {
            // This has to be an ASSERT, because the next lines index the first box.
            ASSERT_EQ(driver.Boxes().size(), 1u) << c.name;
            EXPECT_EQ(driver.Boxes()[0].text, c.message) << c.name;
            EXPECT_EQ(driver.Boxes()[0].flags & MB_ICONINFORMATION, unsigned(MB_ICONINFORMATION)) << c.name;
        }
    }
}

// The number at the start of the value counts and the rest is ignored, so "3m" gives 3. A value
// with no leading number gives 0 without failing; only a number out of range throws.
TEST(UstairFileTest, TypedReadsTakeTheLeadingNumber)
{
    struct Case {
        const char* text;
        double value;
        bool fails;
    };
    const Case cases[] = {
        {"V=2.5", 2.5, false},
        {"V = -0.25 // note", -0.25, false},
        {"V=3m", 3.0, false},
        {"V=", 0.0, false},
        {"V", 0.0, false},
        {"V=abc", 0.0, false},
        {"V=1e3", 1000.0, false},
        {"V=0x10", 0.0, false},   // never hexadecimal
        {"V=inf", 0.0, false},    // nor a word
        // Beyond a double: a project file could not hold it.
        {"V=1e999", 0.0, true},
    };
    for (const Case& c : cases) {
        CScriptedModalDriver driver;
        CModalDriverScope scope(driver);
        USTAIR_FILE reader(std::string(c.text) + "\n");
        // Starting from -1 shows that a result of 0 was written by the read.
        double value = -1.0;
        bool threw = false;
        try {
            reader.ReadDouble("V", value);
        } catch (USTAIR_FILE*) {
            threw = true;
        }
        EXPECT_EQ(threw, c.fails) << c.text;
        if (!c.fails) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }

    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    // The reads below must follow the order of these lines, because each call consumes the next
    // one. The last value, 99999999999, is beyond the int32_t maximum of 2147483647 and must
    // throw.
    USTAIR_FILE reader("I=42x\nF=1\nI=99999999999\n");
    int32_t i = 0;
    uint8_t flag = 0;
    reader.ReadInt("I", i);
    reader.ReadFlag("F", flag);
    EXPECT_EQ(i, 42);
    EXPECT_EQ(flag, 1);
    EXPECT_THROW(reader.ReadInt("I", i), USTAIR_FILE*);
}

// Indexes start at 0, and an empty field still counts as found. "A,,C" therefore has fields 0 to
// 2, "A|" has two, and an empty text has one empty field.
TEST(UstairFileTest, GetFieldSplitsAtTheSeparator)
{
    struct Case {
        const char* text;
        int index;
        char separator;
        bool found;
        const char* field;
    };
    const Case cases[] = {
        {"A,,C", 0, ',', true, "A"},
        {"A,,C", 1, ',', true, ""},
        {"A,,C", 2, ',', true, "C"},
        {"A,,C", 3, ',', false, ""},
        {"", 0, ',', true, ""},
        {"OFFSET|0.5", 1, '|', true, "0.5"},
        {"OFFSET|0.5", 2, '|', false, ""},
        {"A|", 1, '|', true, ""},
    };
    for (const Case& c : cases) {
        // A field that is not found must also clear the output, so the old text may not survive in
        // any row.
        std::string out = "old";
        EXPECT_EQ(USTAIR_FILE::GetField(c.text, out, c.index, c.separator), c.found) << c.text << c.index;
        EXPECT_EQ(out, c.field) << c.text << c.index;
    }
}

TEST(UstairFileTest, SegmentKindsAndNodeReferences)
{
    struct Case {
        const char* value;
        int kind;
        int32_t first, second;
    };
    // The kind is the field after the first bar, and a missing, unknown or lower-case word falls
    // back to linear. Only NURBS writes the two numbers: "P1,P2|NURBS|3" gives 3 and, for the
    // missing field, 0.
    const Case cases[] = {
        {"P1,P2|LINEAR", STAIR_SEGMENT_LINEAR, -1, -1},
        {"P1,P2|ARC", STAIR_SEGMENT_ARC, -1, -1},
        {"P1,P2|NURBS|3|10", STAIR_SEGMENT_NURBS, 3, 10},
        {"P1,P2|NURBS|3", STAIR_SEGMENT_NURBS, 3, 0},
        {"P1,P2|NURBS", STAIR_SEGMENT_NURBS, 0, 0},
        {"P1,P2", STAIR_SEGMENT_LINEAR, -1, -1},
        {"P1|arc", STAIR_SEGMENT_LINEAR, -1, -1},
    };
    for (const Case& c : cases) {
        // Reset for each case, so that -1 in the table means the parser left the number untouched.
        int32_t first = -1, second = -1;
        EXPECT_EQ(ParseSegmentKind(c.value, first, second), c.kind) << c.value;
        EXPECT_EQ(first, c.first) << c.value;
        EXPECT_EQ(second, c.second) << c.value;
    }

    // The nodes take the record ids 1, 2 and 3 in the order of this list, which the expected ids
    // below depend on.
    CStairDefinition definition;
    for (const char* name : {"P1", "P2", "P3"})
        definition.AddPrimaryNode(std::make_unique<CStairPrimaryNode>(definition, definition.TakeNextRecordId(), name));
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    USTAIR_FILE reader("\n\nLINE=x\n");
    std::string dummy;
    EXPECT_THROW(reader.ReadString("X", dummy, true), USTAIR_FILE*);   // moves to line 3
    std::vector<int32_t> ids;
    // The ids come back in the order of the names, not sorted, and the part from the bar on is not
    // read as a name.
    reader.ReadPrimaryNodeRefs(definition, "P3,P1|LINEAR", ids);
    EXPECT_EQ(ids, (std::vector<int32_t>{3, 1}));
    // Drops the box of the failed ReadString above, so that only the message about P9 is compared.
    driver.Clear();
    ids.clear();
    EXPECT_THROW(reader.ReadPrimaryNodeRefs(definition, "P1,P2,P9|ARC", ids), USTAIR_FILE*);
    EXPECT_EQ(BoxTexts(driver), std::vector<std::string>{"Satır 3 : Düğüm noktası P9 bulunamadı."});
    // An empty list is one empty name, which names nothing.
    EXPECT_THROW(reader.ReadPrimaryNodeRefs(definition, "|LINEAR", ids), USTAIR_FILE*);
    // P1 exists only as a primary node, and the secondary lookup must not find it.
    EXPECT_THROW(reader.ReadSecondaryNodeRefs(definition, "P1", ids), USTAIR_FILE*);
}

TEST(UstairFileTest, OpenRefusesMissingAndOverlargeFiles)
{
    CTempDir dir;
    // Starts as true, so that false after the two failed opens shows that Open wrote it.
    bool tooLarge = true;
    EXPECT_EQ(USTAIR_FILE::Open("", &tooLarge), nullptr);
    EXPECT_EQ(USTAIR_FILE::Open(dir.File("none.twr"), &tooLarge), nullptr);
    EXPECT_FALSE(tooLarge);
    {
        // The inner block closes the stream, so the whole file is on disk before Open looks at it.
        // The size is one byte over the limit.
        std::ofstream out(dir.File("big.twr"), std::ios::binary);
        out << std::string(USTAIR_FILE::kMaxFileBytes + 1, '/');
    }
    EXPECT_EQ(USTAIR_FILE::Open(dir.File("big.twr"), &tooLarge), nullptr);
    EXPECT_TRUE(tooLarge);
    {
        std::ofstream out(dir.File("ok.twr"), std::ios::binary);
        out << "TREADWRIGHT\n";
    }
    // The flag pointer may be left out.
    auto reader = USTAIR_FILE::Open(dir.File("ok.twr"));
    ASSERT_NE(reader, nullptr);
    std::string line;
    EXPECT_TRUE(reader->NextLine(line, true));
    EXPECT_EQ(line, "TREADWRIGHT");
    // The reader is moved into Close and must not be used after this.
    EXPECT_EQ(USTAIR_FILE::Close(std::move(reader)), 0);
}

} // namespace
