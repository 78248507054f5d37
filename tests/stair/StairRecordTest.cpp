// Contour, line-of-travel, railing and area records: their golden template text and bytes,
// round trips, the template failures each names, and damaged project bytes.
#include "stair/StairArea.h"
#include "stair/StairContour.h"
#include "stair/StairLot.h"
#include "stair/StairRailing.h"
#include "stair/StairTestSupport.h"
#include "support/FormatTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Takes any record that has WriteText(std::string&), so contours, lots, railings and areas share
// this one helper. Each call starts from an empty string, so the result is that record's text
// alone.
std::string WrittenText(const auto& record)
{
    std::string out;
    record.WriteText(out);
    return out;
}

// The template with one line replaced (the first line starting with `from`).
std::string Replaced(const std::string& text, const std::string& from, const std::string& to)
{
    std::string result = text;
    // The leading newline ties the match to the start of a line, so a key such as TREAD is not
    // found inside TOPTREAD. The template's very first line has no newline before it and can't be
    // replaced this way.
    const size_t at = result.find("\n" + from);
    EXPECT_NE(at, std::string::npos) << from;
    // Only the first matched line is swapped, and its newline stays. `from` may run over several
    // lines to pick the right place: "LINECOUNT=1\nLINE=P1,P4" finds the count that stands above
    // that line, but replaces just the LINECOUNT line. As long as `to` holds no newline, the lines
    // below keep their positions.
    const size_t end = result.find('\n', at + 1);
    result.replace(at + 1, end - at - 1, to);
    return result;
}

} // namespace

// Compares each record's text with a fixed string, then checks the links that reading set up
// between records, then feeds the whole text back in. A change to key order, number format or a
// default shows here first.
TEST(StairRecordTest, RecordsWriteTheirGoldenText)
{
    READ_TEMPLATE read = ReadTemplateText(kStraightFlightTemplate);
    const CStairDefinition& d = *read.definition;
    ASSERT_FALSE(d.HasReadError());
    EXPECT_TRUE(read.boxes.empty());
    ASSERT_EQ(d.Contours().size(), 4u);
    EXPECT_EQ(WrittenText(*d.FindContourByName("TOP")),
              "@CONTOUR\nNAME=TOP\nDRAW=2\nBREAK=1\nINSIDE=0\nLINECOUNT=3\n"
              "LINE=P4,P3 | LINEAR\nLINE=P3,P5 | LINEAR\nLINE=P5,P6,P4 | NURBS | 2 | 8\n");
    EXPECT_EQ(WrittenText(*d.FindLotByName("WALK")),
              "@LOT\nNAME=WALK\nLINECOUNT=1\nLINE=S1,S2 | LINEAR\nBEGIN=1 | 0.1\nEND=1 | 0.15\n");
    EXPECT_EQ(WrittenText(*d.FindRailingByName("RAIL")),
              "@RAILING\nNAME=RAIL\nLINECOUNT=1\nLINE=S3,S4 | LINEAR | 6\nTHICKNESS=0.05\n"
              "HEIGHT=0.9\nPREV=\nNEXT=\n");
    EXPECT_EQ(WrittenText(*d.FindAreaByName("FLIGHT")),
              "@AREA\nNAME=FLIGHT\nTYPE=STAIR_AREA\nCONTOURS=START,LEFT,RIGHT\nLOTS=WALK\n"
              "HASBREAK=1\nBREAK_RATIO=0.5\nBREAK_ANGLE=30\nBREAK_DELTA=0.05\n"
              "BREAK_EXTENSION=0.1\nBREAK_DRAW_ARROW=1\nTOPTREAD=0 | 1\nFIRST_RISER_OPT=0 | 1\n"
              "LAST_RISER_OPT=0 | 0\nDRAW_FIRST_RISER=1\nDRAW_LAST_RISER=0\nTOTALRISE=H\n"
              "ELEVATION=0\nRISERCOUNT=0\nRISE=0\nTREAD=0.3\nSKEWBEGIN=0\nSKEWEND=0\n"
              "SKEWMETHOD=CONSTANT\nMINTREAD=0\nRAILINGS=RAIL\nPREV=\nNEXT=TOPLANDING\n"
              "RT_ANGLE=LOCAL | 90\nRT_OFFSET=0.1|-0.2\nRT_LOC=RIGHT\n"
              "RT_FONT=\"Times New Roman\" | 0.2 | 1 | 0 | 1 | 0\nTHICKNESS=0.15\n");
    // 76 is the length of the expected piece, which breaks off inside the BREAK_RATIO key; the two
    // must change together. The landing has no line of travel, which is written as LOTS=NULL and
    // not as an empty value.
    EXPECT_EQ(WrittenText(*d.FindAreaByName("TOPLANDING")).substr(0, 76),
              "@AREA\nNAME=TOPLANDING\nTYPE=LANDING\nCONTOURS=TOP\nLOTS=NULL\nHASBREAK=0\nBREAK_R");

    // Areas number themselves and mark what they name.
    const CStairArea& flight = *d.FindAreaByName("FLIGHT");
    const CStairArea& landing = *d.FindAreaByName("TOPLANDING");
    EXPECT_EQ(flight.GetIndex(), 0);
    EXPECT_EQ(landing.GetIndex(), 1);
    // The id is the index of the area that names the record: 0 for FLIGHT, 1 for TOPLANDING. It is
    // set on the lot or contour and on its segments too, and both copies go into the project
    // bytes.
    EXPECT_EQ(d.FindLotByName("WALK")->GetAreaId(), 0);
    EXPECT_EQ(d.FindLotByName("WALK")->Segments()[0]->GetAreaId(), 0);
    EXPECT_EQ(d.FindContourByName("TOP")->Segments()[2]->GetAreaId(), 1);
    EXPECT_EQ(flight.GetStringerSwitches(), (std::vector<uint8_t>{1, 1, 1}));
    // RT_FONT holds no 700: its fields after the face name are 0.2 and flags of 0 or 1. The weight
    // is made from them while reading.
    EXPECT_EQ(flight.GetNumberFont().weight, 700);
    EXPECT_EQ(flight.GetNumberFont().GetFaceName(), "Times New Roman");
    EXPECT_EQ(flight.GetNumberLocation(), STAIR_NUMBER_RIGHT);
    EXPECT_FALSE(flight.IsNumberAngleGlobal());
    // The word NULL reads back as an empty list, not as a record called NULL.
    EXPECT_TRUE(landing.GetLotIds().empty());
    EXPECT_TRUE(landing.GetRailingIds().empty());

    // The whole template reads back from its own text to the same text.
    const std::string text = d.FormatText("Straight");
    // The second text is compared with the first written text and not with the template, so the
    // template itself may be laid out differently from what the writer produces.
    READ_TEMPLATE again = ReadTemplateText(text);
    ASSERT_FALSE(again.definition->HasReadError());
    EXPECT_EQ(again.definition->FormatText("Straight"), text);
}

// Each case changes one line of a valid template and must still read without error or message box.
// This pins how lenient the reader is: unknown words fall back to a default instead of failing.
TEST(StairRecordTest, ValueWordsAndFlagsReadAsTheFormatSays)
{
    struct Case {
        const char* name;
        std::string from, to;
        std::function<bool(const CStairDefinition&)> holds;
    };
    // The case lambdas capture these two by reference, so they must be declared before the table
    // and outlive the loop that calls it.
    const auto flight = [](const CStairDefinition& d) { return d.FindAreaByName("FLIGHT"); };
    const auto walk = [](const CStairDefinition& d) { return d.FindLotByName("WALK"); };
    const Case cases[] = {
        {"unknown skew method is LINEAR", "SKEWMETHOD=CONSTANT", "SKEWMETHOD=ZIGZAG",
         [&](auto& d) { return flight(d)->GetSkewMethod() == STAIR_SKEW_LINEAR; }},
        {"NONLINEAR", "SKEWMETHOD=CONSTANT", "SKEWMETHOD=NONLINEAR",
         [&](auto& d) { return flight(d)->GetSkewMethod() == STAIR_SKEW_NONLINEAR; }},
        {"unknown number location is LOT", "RT_LOC=RIGHT", "RT_LOC=MIDDLE",
         [&](auto& d) { return flight(d)->GetNumberLocation() == STAIR_NUMBER_LOT; }},
        {"any angle word but LOCAL is GLOBAL", "RT_ANGLE=LOCAL | 90", "RT_ANGLE=WORLD | 90",
         [&](auto& d) { return flight(d)->IsNumberAngleGlobal(); }},
        {"a begin flag starting with 0 is off", "BEGIN=1 | 0.1", "BEGIN=0 | 0.1",
         [&](auto& d) { return !walk(d)->HasBegin() && walk(d)->GetBeginValue() == 0.1; }},
        {"an empty begin flag is on", "BEGIN=1 | 0.1", "BEGIN= | 0.1",
         [&](auto& d) { return walk(d)->HasBegin(); }},
        {"NULL among the lines of travel is skipped", "LOTS=WALK", "LOTS=NULL,WALK",
         [&](auto& d) { return flight(d)->GetLotIds().size() == 1; }},
        {"a spline railing line's count is field 4", "LINE=S3,S4 | LINEAR | 6",
         "LINE=S3,S4,S1 | NURBS | 3 | 12 | 8",
         [](auto& d) { return d.FindRailingByName("RAIL")->Lines()[0]->GetBalusterCount() == 8; }},
    };
    for (const Case& c : cases) {
        READ_TEMPLATE read = ReadTemplateText(Replaced(kStraightFlightTemplate, c.from, c.to));
        // ASSERT and not EXPECT, because the predicates dereference the records they look up
        // without a null check.
        ASSERT_FALSE(read.definition->HasReadError()) << c.name;
        EXPECT_TRUE(read.boxes.empty()) << c.name;
        EXPECT_TRUE(c.holds(*read.definition)) << c.name;
    }
    // A railing read from a template: balusters at 0, every line visible.
    READ_TEMPLATE read = ReadTemplateText(kStraightFlightTemplate);
    // This refers into the definition owned by `read`, which has to stay alive until the last
    // check.
    const CStairRailingLine& line = *read.definition->FindRailingByName("RAIL")->Lines()[0];
    // The six zeros follow from the count in "LINE=S3,S4 | LINEAR | 6". The template text has no
    // field for offsets or visibility, so both can only start at their defaults.
    EXPECT_EQ(line.GetBalusterOffsets(), std::vector<double>(6, 0.0));
    EXPECT_TRUE(line.IsVisible());
}

// Each case breaks one line and expects a read error with one exact message. Most messages give
// the position in the template: TYPE is the third line of the FLIGHT record at 101, so SKEWBEGIN,
// the twenty-second, is at 120. Adding or removing a template line shifts every expected number
// after it.
TEST(StairRecordTest, EachTemplateFailureShowsItsMessage)
{
    struct Case {
        const char* name;
        std::string from, to;
        std::string box;
    };
    // Repeats the existing node P1 81 times, so that no node lookup can fail and the node count is
    // what gets rejected.
    std::string longSpline = "LINE=";
    for (int i = 0; i < 81; ++i)
        longSpline += i == 0 ? "P1" : ",P1";
    // The last field is the sample count. 10 is a plausible value, so it does not add a second
    // reason to fail.
    longSpline += " | NURBS | 3 | 10";
    const Case cases[] = {
        {"area type", "TYPE=STAIR_AREA", "TYPE=RAMP", "Satır 101 : Alan tipi belirlenemedi."},
        {"contour", "CONTOURS=START", "CONTOURS=START,WELL", "Satır 102 : Kontur WELL bulunamadı."},
        {"line of travel", "LOTS=WALK", "LOTS=RUN", "Satır 103 : Merdiven çıkış hattı bulunamadı."},
        {"railing", "RAILINGS=RAIL", "RAILINGS=RAIL,BAR", "Satır 124 : Korkuluk BAR bulunamadı."},
        {"no step rule", "TREAD=0.3", "TREAD=0",
         "Alan FLIGHT : basamak sayısı, yüksekliği ve genişliğinden biri sıfırdan farklı olmalı !"},
        {"node of a line", "LINE=S1,S2 | LINEAR", "LINE=S1,S9 | LINEAR",
         "Satır 88 : Düğüm noktası S9 bulunamadı."},
        // Bounds that keep a template from asking for unbounded work or memory.
        {"line count above the bound", "LINECOUNT=1\nLINE=P1,P4", "LINECOUNT=10001",
         "Satır 60 : Veri \"LINECOUNT\" bulunamadı."},
        {"negative line count", "LINECOUNT=1\nLINE=P1,P4", "LINECOUNT=-1",
         "Satır 60 : Veri \"LINECOUNT\" bulunamadı."},
        {"spline of 81 nodes", "LINE=P5,P6,P4", longSpline, "Satır 84 : Veri \"LINE\" bulunamadı."},
        {"spline without samples", "LINE=P5,P6,P4", "LINE=P5,P6,P4 | NURBS | 2 | 0",
         "Satır 84 : Veri \"LINE\" bulunamadı."},
        {"spline of too many samples", "LINE=P5,P6,P4", "LINE=P5,P6,P4 | NURBS | 2 | 10001",
         "Satır 84 : Veri \"LINE\" bulunamadı."},
        {"too many balusters", "LINE=S3,S4", "LINE=S3,S4 | LINEAR | 100000",
         "Satır 94 : Veri \"LINE\" bulunamadı."},
        {"negative balusters", "LINE=S3,S4", "LINE=S3,S4 | LINEAR | -1",
         "Satır 94 : Veri \"LINE\" bulunamadı."},
        {"skew begin above the bound", "SKEWBEGIN=0", "SKEWBEGIN=500",
         "Satır 120 : Veri \"SKEWBEGIN\" bulunamadı."},
        {"negative skew end", "SKEWEND=0", "SKEWEND=-1", "Satır 121 : Veri \"SKEWEND\" bulunamadı."},
        // The binary form holds only sides 0 and 1: a stair placed from another was saved into
        // a project that did not open again.
        {"contour side 5", "INSIDE=0", "INSIDE=5", "Satır 73 : Veri \"INSIDE\" bulunamadı."},
        {"a key out of order", "RT_LOC=RIGHT", "RT_PLACE=RIGHT", "Satır 129 : Veri \"RT_LOC\" bulunamadı."},
    };
    for (const Case& c : cases) {
        READ_TEMPLATE read = ReadTemplateText(Replaced(kStraightFlightTemplate, c.from, c.to));
        EXPECT_TRUE(read.definition->HasReadError()) << c.name;
        // Comparing the whole list demands exactly one box: a failure that went on to raise a
        // second message would fail here as well.
        EXPECT_EQ(read.boxes, std::vector<std::string>{c.box}) << c.name;
    }
}

// Fixes the binary layout byte for byte, since saved projects depend on it. The ids are given out
// in the order the records stand in the template, so moving a node or contour there changes the
// expected numbers.
TEST(StairRecordTest, RecordsWriteTheirGoldenBytes)
{
    READ_TEMPLATE read = ReadTemplateText(kStraightFlightTemplate);
    const CStairDefinition& d = *read.definition;
    const CStairContour& top = *d.FindContourByName("TOP");
    // Node ids: variables take none, P1..P6 are 1..6, S1..S4 7..10; contours 11..14, lot 15,
    // railing 16.
    CByteBuilder b;
    b.String("TOP").Int(14).Int(3);
    // A segment is its type, two spline numbers, the node count, the node ids and its area id. A
    // straight segment writes 0 for both spline numbers. Here P4 and P3 are ids 4 and 3, and the
    // closing 1 is TOPLANDING's index.
    b.Int(STAIR_SEGMENT_LINEAR).Int(0).Int(0).Int(2).Int(4).Int(3).Int(1);
    b.Int(STAIR_SEGMENT_LINEAR).Int(0).Int(0).Int(2).Int(3).Int(5).Int(1);
    // The two spline numbers are now filled: "P5,P6,P4 | NURBS | 2 | 8" gives 2 and 8, then three
    // nodes with the ids 5, 6 and 4.
    b.Int(STAIR_SEGMENT_NURBS).Int(2).Int(8).Int(3).Int(5).Int(6).Int(4).Int(1);
    // The INSIDE byte comes before the DRAW byte, the reverse of their order in the text.
    b.Int(1).Byte(0).Byte(2);
    EXPECT_EQ(StreamBytes([&](ZEL_FILE& f) { top.WriteBinary(f); }), b.bytes);

    CByteBuilder lot;
    lot.String("WALK").Int(15).Int(1).Int(STAIR_SEGMENT_LINEAR).Int(0).Int(0).Int(2).Int(7).Int(8).Int(0);
    // The begin and end flags come first, then both values. A value is a presence byte and its
    // expression as text, so 0.1 is stored as the string "0.1" and not as a double.
    lot.Byte(1).Byte(1).Byte(1).String("0.1").Byte(1).String("0.15").Int(0);
    EXPECT_EQ(StreamBytes([&](ZEL_FILE& f) { d.FindLotByName("WALK")->WriteBinary(f); }), lot.bytes);

    CByteBuilder railing;
    railing.String("RAIL").Int(16).Int(1).Int(STAIR_SEGMENT_LINEAR).Int(0).Int(0).Int(2).Int(9).Int(10);
    // The visible flag and the baluster count follow the node ids directly; a railing line stores
    // no area id, unlike the segments of contours and lots.
    railing.Byte(1).Int(6);
    // One offset per baluster, so the count just written tells a reader how many doubles to take.
    for (int i = 0; i < 6; ++i)
        railing.Double(0.0);
    // Thickness and height are expressions with a presence byte. PREV and NEXT are bare strings,
    // written empty when the railing has no neighbour.
    railing.Byte(1).String("0.05").Byte(1).String("0.9").String("").String("");
    EXPECT_EQ(StreamBytes([&](ZEL_FILE& f) { d.FindRailingByName("RAIL")->WriteBinary(f); }),
              railing.bytes);

    // The area record opens with its lists and numbers and ends with its font and thickness.
    const std::vector<uint8_t> area =
        StreamBytes([&](ZEL_FILE& f) { d.FindAreaByName("FLIGHT")->Write(f); });
    CByteBuilder head;
    // The contours keep the area's own order START, LEFT, RIGHT, which gives the ids 13, 11, 12.
    // The three bytes after them are the stringer switches.
    head.String("FLIGHT").Int(0).Int(STAIR_AREA).Int(3).Int(13).Int(11).Int(12).Byte(1).Byte(1).Byte(1);
    // Railings are written before the lines of travel, the reverse of the text: one railing with
    // id 16, then one lot with id 15.
    head.Int(1).Int(16).Int(1).Int(15).Double(0).Double(0).Double(0.3).Int(0).Int(0).Int(0).Double(0);
    head.Byte(1).Double(0.5).Double(30).Double(0.05).Double(0.1).Byte(1);
    // The total rise is stored as its expression "H", not as the value H has at the time of
    // saving.
    head.Byte(1).String("H").Byte(1).String("0");
    head.Byte(0).Byte(0).Byte(0).Byte(1).Byte(1).Byte(0).Byte(0).Byte(1).Byte(0);
    // Guards the iterator arithmetic below: a record shorter than the expected head would send
    // begin() + size past the end. The head is longer than the tail, so this covers both
    // comparisons.
    ASSERT_GE(area.size(), head.bytes.size());
    EXPECT_EQ(std::vector<uint8_t>(area.begin(), area.begin() + head.bytes.size()), head.bytes);
    CByteBuilder tail;
    tail.Double(0.2).Byte(1).String("0.15");
    EXPECT_EQ(std::vector<uint8_t>(area.end() - tail.bytes.size(), area.end()), tail.bytes);
}

// Sends a changed stair through the project bytes and through Copy(), and expects the same bytes
// from both.
TEST(StairRecordTest, ProjectBytesRoundTripAndCopiesResetBalusters)
{
    READ_TEMPLATE read = ReadTemplateText(kStraightFlightTemplate);
    CStairDefinition& d = *read.definition;
    CStairRailingLine& line = *d.FindRailingByName("RAIL")->Lines()[0];
    // Six values for six balusters. These offsets and the hidden state differ from the defaults of
    // 0 and visible, so losing either on the way can't go unnoticed.
    line.SetBalusterOffsets({0.1, 0.2, 0, 0, 0, -0.1});
    line.SetVisible(false);
    const std::vector<uint8_t> bytes = BinaryBytes(d);

    CStairDefinition back;
    auto reader = BinaryReader(bytes);
    ASSERT_TRUE(back.ReadBinary(*reader));
    EXPECT_EQ(BinaryBytes(back), bytes);
    // A project keeps the offsets and the visibility.
    const CStairRailingLine& backLine = *back.FindRailingByName("RAIL")->Lines()[0];
    EXPECT_EQ(backLine.GetBalusterOffsets()[5], -0.1);
    EXPECT_FALSE(backLine.IsVisible());
    // The text carries neither offsets nor visibility, so this checks the other records; the byte
    // comparison above covers those two.
    EXPECT_EQ(back.FormatText("x"), d.FormatText("x"));
    // The template says RISERCOUNT=0 and gives only TREAD=0.3, so 15 is a derived count. It
    // matches the railing's run of 4.5 divided by 0.3.
    EXPECT_EQ(back.FindAreaByName("FLIGHT")->GetRiserCount(), 15);

    // A copy is the same stair, the dragged balusters included: its project bytes equal.
    auto copy = d.Copy();
    const CStairRailingLine& copied = *copy->FindRailingByName("RAIL")->Lines()[0];
    EXPECT_EQ(copied.GetBalusterOffsets(), line.GetBalusterOffsets());
    EXPECT_FALSE(copied.IsVisible());
    // The bytes contain the ids of nodes, contours, lots and railings, so equal bytes also mean
    // that the copy keeps every one of those ids.
    EXPECT_EQ(BinaryBytes(*copy), bytes);
    EXPECT_EQ(copy->FormatText("x"), d.FormatText("x"));
    EXPECT_EQ(copy->FindAreaByName("TOPLANDING")->GetIndex(), 1);
}

TEST(StairRecordTest, DamagedProjectBytesFailCleanly)
{
    READ_TEMPLATE read = ReadTemplateText(kStraightFlightTemplate);
    const std::vector<uint8_t> bytes = BinaryBytes(*read.definition);
    // Every cut of the bytes fails as damaged and leaves the definition empty.
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        CStairDefinition back;
        auto reader = BinaryReader(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
        EXPECT_FALSE(back.ReadBinary(*reader)) << cut;
        EXPECT_TRUE(back.Contours().empty() && back.Areas().empty()) << cut;
    }

    // Impossible values in single records.
    struct Case {
        const char* name;
        std::function<void(CByteBuilder&)> record;
        // The record readers return null on failure; each case turns that into a bool so that
        // contours, railings and lots fit one table.
        std::function<bool(CStairDefinition&, ZEL_FILE&)> read;
    };
    const Case cases[] = {
        {"spline of 81 nodes",
         [](CByteBuilder& b) {
             b.String("C").Int(1).Int(1).Int(STAIR_SEGMENT_NURBS).Int(3).Int(10).Int(81);
             // The nodes and the rest of the record are all written out, so the reader can't fail
             // merely by running out of bytes.
             for (int i = 0; i < 81; ++i)
                 b.Int(1);
             b.Int(0).Int(0).Byte(0).Byte(1);
         },
         [](CStairDefinition& d, ZEL_FILE& f) { return CStairContour::ReadBinary(d, f) != nullptr; }},
        {"spline without samples",
         [](CByteBuilder& b) {
             // The second spline number, the sample count, is 0 while the three nodes and the
             // remaining fields are present.
             b.String("C").Int(1).Int(1).Int(STAIR_SEGMENT_NURBS).Int(3).Int(0).Int(3).Int(1).Int(2).Int(3);
             b.Int(0).Int(0).Byte(0).Byte(1);
         },
         [](CStairDefinition& d, ZEL_FILE& f) { return CStairContour::ReadBinary(d, f) != nullptr; }},
        {"node count beyond the bytes",
         [](CByteBuilder& b) { b.String("C").Int(1).Int(1).Int(0).Int(0).Int(0).Int(1000000); },
         [](CStairDefinition& d, ZEL_FILE& f) { return CStairContour::ReadBinary(d, f) != nullptr; }},
        {"inside byte 2",
         [](CByteBuilder& b) { b.String("C").Int(1).Int(0).Int(0).Byte(2).Byte(1); },
         [](CStairDefinition& d, ZEL_FILE& f) { return CStairContour::ReadBinary(d, f) != nullptr; }},
        {"baluster count above the bound",
         [](CByteBuilder& b) {
             b.String("R").Int(1).Int(1).Int(0).Int(0).Int(0).Int(0).Byte(1).Int(100000);
             // All 100000 offsets are really there, so the count is refused for its size and not
             // because the data ends early.
             for (int i = 0; i < 100000; ++i)
                 b.Double(0);
         },
         [](CStairDefinition& d, ZEL_FILE& f) { return CStairRailing::ReadBinary(d, f) != nullptr; }},
        {"visible byte 2",
         [](CByteBuilder& b) { b.String("R").Int(1).Int(1).Int(0).Int(0).Int(0).Int(0).Byte(2).Int(0); },
         [](CStairDefinition& d, ZEL_FILE& f) { return CStairRailing::ReadBinary(d, f) != nullptr; }},
        {"expression presence byte 2",
         [](CByteBuilder& b) { b.String("L").Int(1).Int(0).Byte(1).Byte(1).Byte(2).String("1"); },
         [](CStairDefinition& d, ZEL_FILE& f) { return CStairLot::ReadBinary(d, f) != nullptr; }},
        {"begin flag 3",
         [](CByteBuilder& b) { b.String("L").Int(1).Int(0).Byte(3).Byte(1).Byte(0).Byte(0).Int(0); },
         [](CStairDefinition& d, ZEL_FILE& f) { return CStairLot::ReadBinary(d, f) != nullptr; }},
    };
    for (const Case& c : cases) {
        CStairDefinition d;
        CByteBuilder b;
        c.record(b);
        auto reader = BinaryReader(b.bytes);
        EXPECT_FALSE(c.read(d, *reader)) << c.name;
        // A null result alone is not enough: the file must carry an error too, as that is how
        // damage is told to whoever reads on from it.
        EXPECT_TRUE(reader->GetError() != 0) << c.name;
    }

    // An area whose skew lies beyond the bound.
    READ_TEMPLATE flight = ReadTemplateText(kStraightFlightTemplate);
    // The setter takes 500 although the template reader refuses SKEWBEGIN=500. That puts the value
    // into otherwise valid bytes, and the binary reader has to apply the bound itself.
    flight.definition->FindAreaByName("FLIGHT")->SetSkew(500, 0, STAIR_SKEW_LINEAR, 0);
    CStairDefinition back;
    auto reader = BinaryReader(BinaryBytes(*flight.definition));
    EXPECT_FALSE(back.ReadBinary(*reader));
}

// No regeneration runs here. The outlines are set by hand on the definition, where the railing
// looks them up, so the expected levels depend only on the numbers below.
TEST(StairRecordTest, RailingLevelsFollowTheWalkingSurfaces)
{
    READ_TEMPLATE read = ReadTemplateText(kStraightFlightTemplate);
    CStairDefinition& d = *read.definition;
    const CStairRailing& rail = *d.FindRailingByName("RAIL");
    const CStairArea& flight = *d.FindAreaByName("FLIGHT");
    // Hand-built outlines: a sloping step surface over the flight (z = y / 1.5) and the landing
    // (area 1, named by the flight's NEXT) at 3.0; an outline of another area does not count.
    STAIR_OUTLINE step;
    step.area = 0;
    step.outline = {{0, 0}, {1, 0}, {1, 4.5}, {0, 4.5}};
    // Reaches 0.3 beyond the outline on every side. A point just beside the flight, where a
    // railing may stand, still finds a level through it.
    step.offsetOutline = {{-0.3, -0.3}, {1.3, -0.3}, {1.3, 4.8}, {-0.3, 4.8}};
    step.z = 0.0;
    // The step's z is 0, but the expected levels come from this plane: 3.0 of rise over 4.5 gives
    // 1.0 at y = 1.5.
    step.plane.FromPoints(POINT3D{0, 0, 0}, POINT3D{1, 0, 0}, POINT3D{0, 4.5, 3.0});
    STAIR_OUTLINE landing;
    landing.area = 1;
    landing.outline = {{0, 4.5}, {1, 4.5}, {1, 5.5}, {0, 5.5}};
    landing.offsetOutline = landing.outline;
    landing.z = 3.0;
    landing.landing = 1;
    // Same place as the landing but owned by area 7, and last in the list. If the area were not
    // checked, it would win over the landing and give 9.0.
    STAIR_OUTLINE stranger = landing;
    stranger.area = 7;
    stranger.z = 9.0;
    d.Outlines() = {step, landing, stranger};

    struct Case {
        POINT2D point;
        double level;
    };
    // At (-0.2, 3.0) the x lies outside the outline but within the 0.3 offset, and the slope gives
    // 3.0 / 1.5 = 2.0. At y = 4.5 the slope has just reached the landing's 3.0. A point outside
    // every outline yields 0.
    const Case cases[] = {
        {{0.5, 1.5}, 1.0},
        {{0.5, 5.0}, 3.0},
        {{0.5, 4.5}, 3.0},    // on both edges: the last outline in the list wins
        {{-0.2, 3.0}, 2.0},   // only in the offset outline
        {{5.0, 5.0}, 0.0},    // outside all
    };
    for (const Case& c : cases)
        EXPECT_NEAR(rail.TreadLevelAt(flight, c.point), c.level, 1e-12) << c.point.x << "," << c.point.y;
    // The railing runs from 0.05, 0 to 0.05, 4.5: from the height above 0 to the landing's.
    const std::vector<double> levels = rail.ComputeLevels(flight);
    // One level for each end of the single straight line: the tread level there plus HEIGHT=0.9,
    // so 0 + 0.9 and 3.0 + 0.9.
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_NEAR(levels[0], 0.9, 1e-12);
    EXPECT_NEAR(levels[1], 3.9, 1e-12);
    // Without outlines the tread level falls back to 0, so the upper end drops from 3.9 to the
    // bare height of 0.9.
    d.Outlines().clear();
    EXPECT_NEAR(rail.ComputeLevels(flight)[1], 0.9, 1e-12);
}
