// Stair definitions: the template layout, its golden text and round trip, the binary form and
// its damaged inputs, and the templates that must fail.
#include "stair/StairDefinition.h"

#include "stair/StairPrimaryNode.h"
#include "stair/StairSecondaryNode.h"
#include "stair/StairTestSupport.h"
#include "stair/StairVariable.h"
#include "support/FormatTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

#include <cstring>
#include <fstream>

namespace {

// A template as a user might write it: comments, blanks, quotes, prefix-safe keys.
const char kSourceTemplate[] = R"(TREADWRIGHT
1
// A straight flight with a handrail line.

@DEFINITION
DEFINITION= A "straight" flight
@MIRROR
MIRRORED = 1

@VARIABLE
NAME = W
DEFINITION=Width of the flight
DEFAULT=1.2
@VARIABLE
NAME=L
DEFINITION=Length
DEFAULT = 3.0   // metres

@PRIMARY_NODE
NAME=P1
X=0
Y=0
@PRIMARY_NODE
NAME=P2
X=W
Y=0
@PRIMARY_NODE
NAME=P3
X = W
Y = L
@PRIMARY_NODE
NAME=P4
X=0
Y=L
@SECONDARY_NODE
NAME=S1
METHOD=INTOFFSET | 0.1 | 0
REFNODES=P1,P2,P2,P3
DX=0
DY=0.05
@SECONDARY_NODE
NAME=S2
METHOD=FREE | XOFS1 | YOFP4-0.3
DX=0
DY=0
@SECONDARY_NODE
NAME=S3
METHOD=RATIO|0.5
REFNODES=P4,P3
DX=0
DY=0
@GENERAL
D1METHOD=RATIO | 0.25 | 0.5
D2METHOD=FULL
)";

// What the writer makes of it.
const char kGoldenTemplate[] = R"(TREADWRIGHT
1

@DEFINITION
DEFINITION=Straight flight
@MIRROR
MIRRORED=1

// ****************************VARIABLES****************************

@VARIABLE
NAME=W
DEFINITION=Width of the flight
DEFAULT=1.2

@VARIABLE
NAME=L
DEFINITION=Length
DEFAULT=3


// ****************************PRIMARY NODES*************************

@PRIMARY_NODE
NAME=P1
X=0
Y=0

@PRIMARY_NODE
NAME=P2
X=W
Y=0

@PRIMARY_NODE
NAME=P3
X=W
Y=L

@PRIMARY_NODE
NAME=P4
X=0
Y=L


// ****************************SECONDARY NODES*************************

@SECONDARY_NODE
NAME=S1
METHOD=INTOFFSET | 0.1 | 0
REFNODES=P1,P2,P2,P3
DX=0
DY=0.05

@SECONDARY_NODE
NAME=S2
METHOD=FREE | XOFS1 | YOFP4-0.3
DX=0
DY=0

@SECONDARY_NODE
NAME=S3
METHOD=RATIO | 0.5
REFNODES=P4,P3
DX=0
DY=0


// ****************************CONTOURS*************************


// ****************************LINE OF TRAVEL DEFINITIONS*************************


// ****************************RAILINGS*************************


// ****************************AREA DEFINITIONS*************************

@GENERAL
D1METHOD=RATIO | 0.25 | 0.5
D2METHOD=FULL
)";

// Reads a loosely written template, checks the evaluated nodes, and expects the writer to bring it
// to one fixed form that survives another read unchanged.
TEST(StairDefinitionTest, TemplateReadsAndWritesTheGoldenText)
{
    READ_TEMPLATE read = ReadTemplateText(kSourceTemplate);
    CStairDefinition& d = *read.definition;
    ASSERT_FALSE(d.HasReadError());
    EXPECT_TRUE(read.boxes.empty());
    // The value is kept just as it stands after the equals sign, with its leading blank and
    // quotes.
    EXPECT_EQ(d.GetDescription(), " A \"straight\" flight");
    EXPECT_TRUE(d.IsMirrored());
    EXPECT_EQ(d.Variables().size(), 2u);
    EXPECT_EQ(d.PrimaryNodes().size(), 4u);
    EXPECT_EQ(d.SecondaryNodes().size(), 3u);
    // The four primary and three secondary nodes take ids 1 to 7 from one shared counter, so 8 is
    // next; variables take no id.
    EXPECT_EQ(d.GetNextRecordId(), 8);
    EXPECT_EQ(d.GetFinishLine(0).method, STAIR_FINISH_RATIO);
    EXPECT_EQ(d.GetFinishLine(0).par2, 0.5);
    EXPECT_EQ(d.GetFinishLine(1).method, STAIR_FINISH_FULL);
    // Mirrored: P2 at -W; S1 is the crossing of P1-P2 and P2-P3 moved by 0.1 to their left.
    EXPECT_DOUBLE_EQ(d.FindPrimaryNodeByName("P2")->GetX(), -1.2);
    CStairSecondaryNode& s1 = *d.FindSecondaryNodeByName("S1");
    // Mirrored, P1 to P2 runs towards negative x, so its left is downwards and the line shifts to
    // y = -0.1. P2 to P3 runs upwards, so its left is negative x and that line shifts to x = -1.3.
    // DY then lifts the crossing to y = -0.05.
    EXPECT_NEAR(s1.GetX(), -1.2 - 0.1, 1e-12);
    EXPECT_NEAR(s1.GetY(), -0.1 + 0.05, 1e-12);
    // S2 takes its X from S1 by expression and must not be mirrored a second time: it stays at
    // -1.3 instead of turning back to 1.3.
    EXPECT_NEAR(d.FindSecondaryNodeByName("S2")->GetX(), s1.GetX(), 1e-12);
    EXPECT_NEAR(d.FindSecondaryNodeByName("S2")->GetY(), 2.7, 1e-12);
    // Half the way from P4 at x = 0 to P3 at x = -1.2.
    EXPECT_NEAR(d.FindSecondaryNodeByName("S3")->GetX(), -0.6, 1e-12);

    // The description comes from the argument, not from the one that was read. Comments and loose
    // blanks are gone, and 3.0 is written as 3.
    EXPECT_EQ(d.FormatText("Straight flight"), kGoldenTemplate);
    // The written text reads back to the same text.
    READ_TEMPLATE again = ReadTemplateText(kGoldenTemplate);
    ASSERT_FALSE(again.definition->HasReadError());
    EXPECT_EQ(again.definition->FormatText("Straight flight"), kGoldenTemplate);
    EXPECT_EQ(again.definition->GetDescription(), "Straight flight");
}

TEST(StairDefinitionTest, TemplateFilesAndTheirMessages)
{
    // Each case gives the text, whether the error flag must be set, the exact messages in order,
    // and how many primary nodes remain. A wrong first line or version brings a message but no
    // error flag, and reading goes on; a bad record sets the flag and stops, keeping the nodes
    // read before it.
    struct Case {
        const char* name;
        std::string text;
        bool readError;
        std::vector<std::string> boxes;
        size_t primaryNodes;
    };
    const std::string node = "@PRIMARY_NODE\nNAME=P\nX=1\nY=2\n";
    // A takes its X from B and B takes its X from A, so neither can be evaluated.
    std::string cycle = "TREADWRIGHT\n1\n@SECONDARY_NODE\nNAME=A\nMETHOD=FREE|XOFB|0\nDX=0\nDY=0\n"
                        "@SECONDARY_NODE\nNAME=B\nMETHOD=FREE|XOFA|0\nDX=0\nDY=0\n";
    // Each node names the next one: evaluated from the first, the chain nests 300 deep.
    std::string chain = "TREADWRIGHT\n1\n";
    for (int i = 0; i < 300; ++i)
        chain += "@PRIMARY_NODE\nNAME=N" + std::to_string(i) + "\nX=" +
                 (i == 299 ? std::string("1") : "XOFN" + std::to_string(i + 1) + "+1") + "\nY=0\n";
    const Case cases[] = {
        {"headers only", "TREADWRIGHT\n1\n", false, {}, 0},
        {"empty file", "", false, {"Hatalı merdiven dosyası !", "Desteklenmeyen merdiven version numarası !"}, 0},
        {"wrong first line", "TREADMILL\n1\n" + node, false, {"Hatalı merdiven dosyası !"}, 1},
        {"wrong version", "TREADWRIGHT\n2\n" + node, false, {"Desteklenmeyen merdiven version numarası !"}, 1},
        {"unknown lines passed over", "TREADWRIGHT\n1\nfoo=1\n@FOOTNOTE\n" + node, false, {}, 1},
        {"secondary before primary",
         "TREADWRIGHT\n1\n@SECONDARY_NODE\nNAME=S\nMETHOD=RATIO|0.5\nREFNODES=P,P\nDX=0\nDY=0\n" + node, true,
         {"Satır 6 : Düğüm noktası P bulunamadı."}, 0},
        {"record cut short", "TREADWRIGHT\n1\n" + node + "@PRIMARY_NODE\nNAME=Q\nX=1\n", true,
         {"Satır 9 : Veri \"Y\" bulunamadı."}, 1},
        {"description too long", "TREADWRIGHT\n1\n@DEFINITION\nDEFINITION=" + std::string(259, 'd') + "\n", true,
         {"Satır 4 : Veri \"DEFINITION\" bulunamadı."}, 0},
        {"expression too long", "TREADWRIGHT\n1\n@PRIMARY_NODE\nNAME=P\nX=" + std::string(256, '1') + "\nY=0\n",
         true, {"Satır 5 : Veri \"X\" bulunamadı."}, 0},
        {"general method parameter beyond a double", "TREADWRIGHT\n1\n@GENERAL\nD1METHOD=RATIO|1e999|0\nD2METHOD=FULL\n",
         true, {"Satır 4 : Veri \"D1METHOD\" bulunamadı."}, 0},
        {"cycle", cycle, true, {"Hatalı merdiven dosyası !"}, 0},
        {"over-deep chain", chain, true, {"Hatalı merdiven dosyası !"}, 300},
    };
    for (const Case& c : cases) {
        READ_TEMPLATE read = ReadTemplateText(c.text);
        EXPECT_EQ(read.definition->HasReadError(), c.readError) << c.name;
        EXPECT_EQ(read.boxes, c.boxes) << c.name;
        EXPECT_EQ(read.definition->PrimaryNodes().size(), c.primaryNodes) << c.name;
    }
    // The same chain in the other order evaluates node by node.
    std::string forward = "TREADWRIGHT\n1\n";
    for (int i = 0; i < 300; ++i)
        forward += "@PRIMARY_NODE\nNAME=N" + std::to_string(i) + "\nX=" +
                   (i == 0 ? std::string("1") : "XOFN" + std::to_string(i - 1) + "+1") + "\nY=0\n";
    READ_TEMPLATE read = ReadTemplateText(forward);
    EXPECT_FALSE(read.definition->HasReadError());
    // N0 is 1 and each later node adds 1 to the one before it, so the last of the 300 is 300.
    // Whole numbers this small are exact in a double, so plain equality holds.
    EXPECT_EQ(read.definition->PrimaryNodes().back()->GetX(), 300.0);
}

// Takes one definition through real files: the prompt for a description, the encoding on disk, and
// the failures of writing and reading.
TEST(StairDefinitionTest, TemplateFilesOnDisk)
{
    CTempDir dir;
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    READ_TEMPLATE read = ReadTemplateText(kSourceTemplate);

    // The description is asked for; cancelling writes nothing.
    const std::string path = dir.File("flight.twr");
    driver.AnswerInput(false);
    EXPECT_FALSE(read.definition->WriteText(path));
    EXPECT_FALSE(std::ifstream(path).good());
    driver.AnswerInput(true, "Düz merdiven");
    EXPECT_TRUE(read.definition->WriteText(path));
    // Both prompts count, the cancelled one and the answered one.
    ASSERT_EQ(driver.ShownItems().size(), 2u);
    EXPECT_EQ(driver.ShownItems()[1].id, 24760);

    CStairDefinition back;
    back.ReadText(path);
    EXPECT_FALSE(back.HasReadError());
    EXPECT_EQ(back.GetDescription(), "Düz merdiven");
    // The same description is passed to both, so the comparison covers the rest of the template.
    EXPECT_EQ(back.FormatText("x"), read.definition->FormatText("x"));
    // The file holds code page 1254.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // In code page 1254 the letter ü is the single byte FC, where UTF-8 would need two. The stream
    // is opened in binary mode so that the newline is compared as stored.
    EXPECT_NE(bytes.find("DEFINITION=D\xFCz merdiven\n"), std::string::npos);

    // A folder that does not exist: 20141, no file.
    driver.Clear();
    const std::string nowhere = dir.File("missing/flight.twr");
    // The description is given as the second argument here, so the failure to open the file is the
    // one thing under test.
    EXPECT_FALSE(read.definition->WriteText(nowhere, "x"));
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_NE(driver.Boxes()[0].text.find("yazılamadı"), std::string::npos);

    // No file: the error flag and no message. Over 4 MB: 24600.
    driver.Clear();
    // The object still holds the flight read above, so this also shows that the flag is set anew
    // when a definition is reused.
    back.ReadText(dir.File("none.twr"));
    EXPECT_TRUE(back.HasReadError());
    EXPECT_TRUE(driver.Boxes().empty());
    {
        // The inner block closes the stream, and so flushes it, before the file is read. The
        // newlines alone reach the limit, and the 14 bytes of header push the size beyond it.
        std::ofstream big(dir.File("big.twr"), std::ios::binary);
        big << "TREADWRIGHT\n1\n" << std::string(USTAIR_FILE::kMaxFileBytes, '\n');
    }
    back.ReadText(dir.File("big.twr"));
    EXPECT_TRUE(back.HasReadError());
    EXPECT_EQ(BoxTexts(driver), std::vector<std::string>{"Hatalı merdiven dosyası !"});
}

// A small definition and its bytes, value by value.
TEST(StairDefinitionTest, GoldenBinaryBytes)
{
    // One record each of variable, primary node and secondary node keeps the expected bytes short
    // enough to list by hand.
    READ_TEMPLATE read = ReadTemplateText("TREADWRIGHT\n1\n@VARIABLE\nNAME=W\nDEFINITION=w\nDEFAULT=2\n"
                                          "@PRIMARY_NODE\nNAME=P\nX=W\nY=0\n"
                                          "@SECONDARY_NODE\nNAME=S\nMETHOD=OFFSET|1\nREFNODES=P,P\nDX=0.5\nDY=0\n");
    CByteBuilder b;
    b.Byte(0).Int(1).String("W").String("w").Double(2.0);
    // A node is written as its name, its id and its two expressions, each with a byte before it
    // telling that it is present.
    b.Int(1).String("P").Int(1).Byte(1).String("W").Byte(1).String("0").Double(0).Double(0);
    // The reference nodes are stored by id, not by name: both are P, id 1, and the two unused
    // places hold 0. The offset method uses one parameter, so the second is marked absent by a
    // zero byte and has no string.
    b.Int(1).String("S").Int(2).Int(STAIR_NODE_OFFSET).Byte(1).String("1").Byte(0).Int(1).Int(1).Int(0).Int(0)
        .Double(0.5).Double(0);
    // Four zero counts stand for the kinds of record that this template does not contain.
    b.Int(0).Int(0).Int(0).Int(0);
    // "XXX" is the description a definition carries when the template gives none.
    b.String("XXX").Double(0).Double(0).Double(0).Int(0).Int(200).Int(3);
    for (const char* lineType : {"CONTINUOUS", "DOT4", "DOT4", "DASHED2", "CONTINUOUS", "CONTINUOUS", "CONTINUOUS",
                                 "DASHED2", "CONTINUOUS", "DASHED2"})
        b.String(lineType);
    for (int i = 0; i < 6; ++i)
        b.Int(235);
    for (int i = 0; i < 6; ++i)
        b.String("");   // four textures, two profile names
    b.Double(0.02).Double(0.02).Double(0.02);
    // Two finish lines, each a method and its two parameters; the parameters are written whatever
    // the method is.
    b.Int(0).Double(0).Double(0).Int(0).Double(0).Double(0);
    b.Byte(1).Double(0.03).Double(0.1).Double(0.3).Double(0.0).Int(4);
    b.Byte(1).Int(0).Byte(1).Int(0);   // a template read loads both profiles: no files, no points
    EXPECT_EQ(BinaryBytes(*read.definition), b.bytes);

    // Read back: field-equal, ids and counter included.
    CStairDefinition back;
    auto reader = BinaryReader(b.bytes);
    ASSERT_TRUE(back.ReadBinary(*reader));
    // Nothing may be left over: reading has to consume just what writing produced.
    EXPECT_EQ(reader->BytesLeft(), 0u);
    EXPECT_EQ(BinaryBytes(back), b.bytes);
    // The counter must come back past the ids 1 and 2 in use, or a node added later could share an
    // id with an existing one.
    EXPECT_EQ(back.GetNextRecordId(), 3);
    EXPECT_EQ(back.FindSecondaryNodeById(2)->GetName(), "S");
    // W = 2 puts P at x = 2 and DX adds 0.5. The offset of 1 goes upwards and so adds nothing to
    // x.
    EXPECT_NEAR(back.FindSecondaryNodeByName("S")->GetX(), 2.5, 1e-12);   // P to itself: upwards
}

TEST(StairDefinitionTest, BinaryRoundTripKeepsEveryField)
{
    READ_TEMPLATE read = ReadTemplateText(kSourceTemplate);
    CStairDefinition& d = *read.definition;
    // Angle and offsets are all different and not zero, so a field that is lost or swapped shows
    // in the values read back.
    d.SetPlacement(30.0, 1.5, -2.5);
    d.FindPrimaryNodeByName("P3")->SetDragOffset(0.1, -0.2);
    d.SetFinishLine(1, {STAIR_FINISH_FULL, 0.7, 0.8});   // parameters a template would not keep
    // The handrail has points while the baluster has a list that is present but empty. The two
    // states, empty and absent, must stay distinct through the bytes.
    d.SetProfilePoints(std::vector<POINT2D>{{0, 0}, {0.02, 0.9}}, std::vector<POINT2D>{});
    const std::vector<uint8_t> bytes = BinaryBytes(d);

    CStairDefinition back;
    auto reader = BinaryReader(bytes);
    ASSERT_TRUE(back.ReadBinary(*reader));
    // Writing the definition again and comparing bytes covers the written fields without naming
    // each one; the checks after it look at values through the accessors.
    EXPECT_EQ(BinaryBytes(back), bytes);
    EXPECT_EQ(back.GetFinishLine(1).par1, 0.7);
    ASSERT_TRUE(back.GetHandrailPoints().has_value());
    EXPECT_EQ(back.GetHandrailPoints()->size(), 2u);
    ASSERT_TRUE(back.GetBalusterPoints().has_value());
    EXPECT_TRUE(back.GetBalusterPoints()->empty());
    EXPECT_EQ(back.FormatText("x"), d.FormatText("x"));
    EXPECT_DOUBLE_EQ(back.FindSecondaryNodeByName("S2")->GetY(), d.FindSecondaryNodeByName("S2")->GetY());

    // A copy is the same definition and stands on its own.
    const double s1 = d.FindSecondaryNodeByName("S1")->GetX();
    std::unique_ptr<CStairDefinition> copy = d.Copy();
    read.definition.reset();
    // The original is gone by now, so a copy whose nodes still looked up names in it would fail
    // here.
    EXPECT_EQ(BinaryBytes(*copy), bytes);
    EXPECT_EQ(copy->FindSecondaryNodeByName("S1")->GetX(), s1);
}

// A failed read must leave the definition as a new one, not half filled, wherever in the bytes the
// damage lies.
TEST(StairDefinitionTest, DamagedBinaryIsRefusedWhole)
{
    READ_TEMPLATE read = ReadTemplateText(kSourceTemplate);
    // Leaving the second profile out makes its presence byte the last byte written, which one of
    // the patches below relies on.
    read.definition->SetProfilePoints(std::vector<POINT2D>{{0, 0}, {0.02, 0.9}}, std::nullopt);
    const std::vector<uint8_t> bytes = BinaryBytes(*read.definition);
    // The source has variables, nodes and a description of its own, so empty lists together with
    // the default "XXX" mean that nothing read before the failure was kept.
    const auto refused = [](const CStairDefinition& d) {
        return d.Variables().empty() && d.PrimaryNodes().empty() && d.SecondaryNodes().empty() &&
               d.GetDescription() == "XXX";
    };
    // Every truncation fails and leaves nothing.
    for (size_t n = 0; n < bytes.size(); ++n) {
        CStairDefinition d;
        auto reader = BinaryReader(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(n)));
        ASSERT_FALSE(d.ReadBinary(*reader)) << n;
        EXPECT_EQ(reader->GetError(), ZEL_FILE::ERR_DAMAGED) << n;
        EXPECT_TRUE(refused(d)) << n;
    }
    // Every flipped byte reads whole or is refused whole.
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::vector<uint8_t> flipped = bytes;
        // All eight bits change. Some results are still valid, such as another character in a name
        // or another number, so success is allowed and only a refusal is checked.
        flipped[i] ^= 0xFF;
        CStairDefinition d;
        auto reader = BinaryReader(flipped);
        if (!d.ReadBinary(*reader)) {
            EXPECT_TRUE(refused(d)) << i;
        }
    }
    // Counts beyond the bytes left, negative counts, records this reader does not know,
    // an over-long name and a presence byte that is neither 0 nor 1.
    struct Case {
        const char* name;
        size_t offset;
        std::vector<uint8_t> patch;
    };
    // Integers are stored low byte first, so these four bytes are 2147483647 and the next ones are
    // -1. The first must be refused by comparing it with the bytes left, before room is made for
    // that many records.
    const std::vector<uint8_t> huge{0xFF, 0xFF, 0xFF, 0x7F};
    const std::vector<uint8_t> negative{0xFF, 0xFF, 0xFF, 0xFF};
    // The count follows a single leading byte, hence offset 1.
    const size_t variables = 1;
    const Case cases[] = {
        {"huge variable count", variables, huge},
        {"negative variable count", variables, negative},
        {"name longer than its field", variables + 4 + 1, {40, 0, 0, 0}},
        {"presence byte 2", bytes.size() - 1, {2}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> patched = bytes;
        // The patch overwrites bytes in place and leaves the length alone, so the refusal comes
        // from the value and not from a shift of what follows.
        std::copy(c.patch.begin(), c.patch.end(), patched.begin() + long(c.offset));
        CStairDefinition d;
        auto reader = BinaryReader(patched);
        EXPECT_FALSE(d.ReadBinary(*reader)) << c.name;
        EXPECT_TRUE(refused(d)) << c.name;
    }
    // The offsets place the stair's lines: beyond the model limit they are damage.
    for (const double offset : {9.9e8, -1e9, 2e9, -1.5e9}) {
        read.definition->SetPlacement(0.0, offset, -offset);
        CStairDefinition back;
        auto offsetReader = BinaryReader(BinaryBytes(*read.definition));
        const bool fits = std::fabs(offset) <= 1e9;
        EXPECT_EQ(back.ReadBinary(*offsetReader), fits) << offset;
        // Plain equality is right here, since a double travels through the bytes unchanged.
        if (fits)
            EXPECT_EQ(back.GetOffsetX(), offset);
        else
            EXPECT_TRUE(refused(back)) << offset;
    }
    CByteBuilder contours;
    // No variables and no nodes, then a count of one contour with no bytes behind it.
    contours.Byte(0).Int(0).Int(0).Int(0).Int(1);
    CStairDefinition d;
    auto reader = BinaryReader(contours.bytes);
    EXPECT_FALSE(d.ReadBinary(*reader));
}

// Cuts the template at many places and garbles it one character at a time. Many of these texts are
// still valid, so the test asks for no particular outcome, only that a definition without the
// error flag is fit for use.
TEST(StairDefinitionTest, DamagedTemplateTextNeverBreaksTheReader)
{
    const std::string text = kSourceTemplate;
    for (size_t n = 0; n < text.size(); n += 3) {
        READ_TEMPLATE read = ReadTemplateText(text.substr(0, n));
        // A definition that read is one whose nodes all evaluate.
        if (!read.definition->HasReadError()) {
            // The text may end cleanly between two records, and then the shorter template is
            // accepted; its remaining nodes must not depend on what was cut off.
            EXPECT_TRUE(read.definition->EvaluateAll()) << n;
        }
    }
    for (size_t i = 0; i < text.size(); ++i) {
        std::string flipped = text;
        // Four of the eight bits change, which turns the digit 1 into d and a newline into an
        // underscore, joining two lines into one.
        flipped[i] = static_cast<char>(flipped[i] ^ 0x55);
        READ_TEMPLATE read = ReadTemplateText(flipped);
        // Whatever a template gives travels in project bytes.
        if (!read.definition->HasReadError()) {
            CStairDefinition back;
            auto reader = BinaryReader(BinaryBytes(*read.definition));
            // The text reader may accept nothing that the binary reader refuses, such as an
            // over-long name or an out-of-range number; otherwise a stair made from the template
            // could be saved but not loaded.
            EXPECT_TRUE(back.ReadBinary(*reader)) << i;
        }
    }
}

} // namespace
