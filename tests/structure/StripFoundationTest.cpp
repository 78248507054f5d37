// Strip foundations and raft slab edges: kinds, defaults, records in both file formats,
// orientation, web and footing joins, hip lines, labels, section faces and the split.

#include "structure/StructureTestSupport.h"

#include "model/GpdFile.h"
#include "model/Node.h"
#include "model/ObjectFactory.h"
#include "model/UndoRecords.h"
#include "model/ZelTestSupport.h"
#include "platform/ModalDriver.h"
#include "platform/ScriptedModalDriver.h"
#include "render/FaceModel.h"
#include "structure/StripFoundation.h"
#include "support/FormatTestSupport.h"
#include "support/SettingsRecordGuard.h"

#include <algorithm>
#include <cmath>

namespace {

// Checks strip foundations and raft slab edges, both built from CStripFoundation and told apart by
// a type code. Tests of defaults and records build objects straight from the window. Tests of
// geometry put them in the window's object list, regenerate the window, since outlines, joints and
// label texts depend on neighbours and current values, and then read the stored geometry or the
// calls recorded by the output device. The settings record, the text measurer and the
// object-editing flag outlive a single object, so the fixture puts them back after each test.
class StripFoundationTest : public StructureTest {
protected:
    StripFoundationTest()
    {
        project.SetWorkingMode(CProject::MODE_FORMWORK);
    }
    // The text measurer is static and the editing flag is not held by any one object, so a value
    // left behind would reach the next test. Resetting them here also covers a test that returns
    // early from a failed ASSERT.
    ~StripFoundationTest() override
    {
        CStripFoundation::SetTextMeasurer(nullptr);
        SetObjectEditing(false);
    }

    // Returns a foundation that is in the window's list and connected to joints but not yet
    // regenerated: a test that reads outlines or label texts must call Regenerate first. The id
    // and both vertices are set before ConnectRestored, which works from those positions. The raw
    // pointer goes to the object list, and the tests never delete it.
    CStripFoundation& MakeStrip(double x0, double y0, double x1, double y1,
                                int32_t type = OBJ_STRIP_FOUNDATION)
    {
        auto* strip = new CStripFoundation(window, type);
        strip->AssignNewId();
        strip->SetVertexXY(0, x0, y0);
        strip->SetVertexXY(1, x1, y1);
        window->GetObjects().Add(strip);
        strip->ConnectRestored();
        return *strip;
    }

    // Counts the pieces that carry one edge number. The tests use 0 for the cap at vertex 0 and 2
    // for the cap at vertex 1, so a count of 0 means that end has lost its cap to a joint.
    static size_t CountEdge(const OUTLINE_LIST& outline, int32_t edge)
    {
        return size_t(std::count_if(outline.begin(), outline.end(),
                                    [edge](const OUTLINE_SEGMENT& s) { return s.edge == edge; }));
    }

private:
    // The base fixture's guard does not list this record, so a test that writes foundation
    // defaults relies on this one to put them back.
    CSettingsRecordGuard m_saved{STRIP_FOUNDATION_DEFAULTS};
};

// ---------------------------------------------------------------------------------------------
// Kinds, defaults, records

TEST_F(StripFoundationTest, NewFoundationsAndRaftSlabEdges)
{
    // The constructor takes its name from the counter without advancing it: 3 gives "TK3" and the
    // counter still reads 3 afterwards.
    window->SetNamingCounter(COUNTER_FOUNDATION, 3);
    CStripFoundation strip(window, OBJ_STRIP_FOUNDATION);
    EXPECT_EQ(strip.GetName(), "TK3");
    EXPECT_EQ(window->GetNamingCounter(COUNTER_FOUNDATION), 3);
    EXPECT_EQ(strip.GetExcludedMode(), 1);
    EXPECT_EQ(strip.GetThickness(), 0.6);
    // Delta is the web's distance from the axis to its upper side, so 0.3 with a width of 0.6 is a
    // centred web.
    EXPECT_EQ(strip.GetDelta(), 0.3);
    EXPECT_EQ(strip.GetHeight(), 0.8);
    EXPECT_EQ(strip.GetUpperProjection(), 0.4);
    EXPECT_EQ(strip.GetUnderProjection(), 0.4);
    EXPECT_EQ(strip.GetInnerColour(), 6);
    EXPECT_EQ(strip.GetOuterColour(), 235);
    EXPECT_EQ(strip.GetNodeCount(), 2);

    // A raft slab edge shares the class but takes neither a name nor dimensions from the
    // foundation defaults.
    CStripFoundation edge(window, OBJ_RAFT_SLAB_EDGE);
    EXPECT_EQ(edge.GetName(), "");
    EXPECT_EQ(edge.GetExcludedMode(), 1);
    for (double value : {edge.GetThickness(), edge.GetDelta(), edge.GetUpperProjection(),
                         edge.GetUnderProjection()})
        EXPECT_EQ(value, 0.0);
    // Both type codes must lead to the same class with its joint and second-outline hooks, while
    // the text format has a separate keyword for each.
    for (int32_t code : {int32_t(OBJ_STRIP_FOUNDATION), int32_t(OBJ_RAFT_SLAB_EDGE)}) {
        const OBJECT_CLASS_REGISTRATION* registration = FindObjectClass(code);
        ASSERT_NE(registration, nullptr);
        EXPECT_STREQ(registration->className, "CStripFoundation");
        EXPECT_NE(registration->joinAtNode, nullptr);
        EXPECT_NE(registration->secondOutline, nullptr);
    }
    EXPECT_NE(FindGpdCreator("FOUNDATION"), nullptr);
    EXPECT_NE(FindGpdCreator("FSEDGE"), nullptr);
}

TEST_F(StripFoundationTest, DefaultsRoundTripAndObjectEditKeepsTheEccentricity)
{
    // The record is a view onto the stored settings, not a copy: the values set through it are
    // what the constructor below picks up.
    CRawRecord record = TheSettings().Record(STRIP_FOUNDATION_DEFAULTS);
    record.SetDouble(StripFoundationField::Width, 0.8);
    record.SetDouble(StripFoundationField::Delta, 0.1);
    record.SetDouble(StripFoundationField::UpperProjection, 0.5);
    record.SetDouble(StripFoundationField::Elevation, -0.2);
    record.SetByte(StripFoundationField::DoubleBentUpBars, 1);
    record.SetInt(StripFoundationField::CombinedCorner, 3);
    CStripFoundation strip(window, OBJ_STRIP_FOUNDATION);
    EXPECT_EQ(strip.GetThickness(), 0.8);
    EXPECT_EQ(strip.GetDelta(), 0.1);
    EXPECT_EQ(strip.GetSavedDelta(), 0.1);
    EXPECT_EQ(strip.GetSavedUpperProjection(), 0.5);
    EXPECT_EQ(strip.GetElevation(), -0.2);
    EXPECT_TRUE(strip.HasFlags2(OBJF2_CIFT_PILYE));
    EXPECT_EQ(strip.GetCombinedCorner(), 3);
    // Here a real copy is needed, because StoreDefaults writes into the storage that the record
    // looks at. Equal bytes show that loading and storing lose no field.
    const std::vector<uint8_t> before(record.Data(), record.Data() + record.Size());
    strip.StoreDefaults();
    EXPECT_EQ(std::vector<uint8_t>(record.Data(), record.Data() + record.Size()), before);

    struct Case {
        bool editing;
        double oldWidth, oldDelta, delta;
    };
    // The record's width is 0.8 and its delta 0.1 throughout. With editing on, the old delta is
    // compared with 0, half the old width and the full old width, and the matching position is
    // carried over to the new width: 0.3 of 0.6 is half, so it becomes 0.4. An old delta of 0.2
    // matches none of them and takes the record's 0.1.
    const Case cases[] = {
        {true, 0.6, 0.0, 0.0},    // flush stays flush
        {true, 0.6, 0.3, 0.4},    // centred stays centred
        {true, 0.6, 0.6, 0.8},    // flush on the other side stays so
        {true, 0.0, 0.0, 0.8},    // all three match: the last wins
        {true, 0.6, 0.2, 0.1},    // no kind: the record's value
        {false, 0.6, 0.3, 0.1},   // without the flag: the record's value
    };
    for (const Case& c : cases) {
        SetObjectEditing(c.editing);
        CStripFoundation s(window, OBJ_STRIP_FOUNDATION);
        // The constructor has already loaded the defaults, so the old width and delta are set over
        // them. Only then does LoadDefaults meet the state that the case describes.
        s.SetThickness(c.oldWidth);
        s.SetDelta(c.oldDelta);
        s.LoadDefaults();
        EXPECT_NEAR(s.GetDelta(), c.delta, 1e-12) << c.oldWidth << " " << c.oldDelta;
        EXPECT_NEAR(s.GetSavedDelta(), c.delta, 1e-12);
    }
}

// The record of a foundation after its base record, field by field.
std::vector<uint8_t> StripRecord(const std::vector<uint8_t>& base, const std::string& size,
                                 const std::string& combined, int32_t tableLength,
                                 int32_t points, int32_t storedTable = -2,
                                 int32_t storedPoints = -2)
{
    const LOGFONT font;
    const auto fontBytes = font.ToBytes();
    const std::vector<uint8_t> fontVector(fontBytes.begin(), fontBytes.end());
    CByteBuilder b;
    b.Append(base).Int(7).Int(236);
    // Neighbouring values differ, so two adjacent fields read in the wrong order would show up in
    // the checks of the round-trip test. Among them are the flange thicknesses, the projections
    // 0.25 and 0.2, the offsets of vertex 1 (0.03, 0.04) and the height 0.9.
    for (double v : {0.3, 0.5, 0.35, 0.45, 0.25, 0.2, 0.01, 0.02, 0.03, 0.04, 0.9, 55.0, 0.3, 0.6})
        b.Double(v);
    b.Append(fontVector).Double(0.15).Int(3).Double(0.5).Double(0.03).String(size);
    b.Append(fontVector).Double(0.2).Int(4).Double(0.7).Double(0.04);
    b.Byte(1).Byte(1).Byte(0).Int(2).String(combined);
    b.Append(std::vector<uint8_t>(392, 5));
    // -2 means "store the true count". It cannot be -1, because a stored count of -1 is itself one
    // of the damaged records the tests build. The point count further down follows the same rule.
    b.Int(storedTable == -2 ? tableLength : storedTable);
    // Column-major: column c, row r, then the N values of array (r, c).
    for (int c = 0; c < 14; ++c)
        for (int r = 0; r < 5; ++r)
            for (int i = 0; i < tableLength; ++i)
                b.Double(r * 100 + c + i * 0.5);
    // Six end entries of three doubles and an integer. The integer is ten times the index, so the
    // last entry must read back as 50.
    for (int i = 0; i < 6; ++i)
        b.Double(i).Double(i + 0.5).Double(-i).Int(i * 10);
    b.Append(std::vector<uint8_t>(136, 6));
    b.Int(storedPoints == -2 ? points : storedPoints);
    // Each point record is 16 equal bytes starting from 20, so the third one is filled with 22 and
    // a shifted or repeated record is noticed.
    for (int32_t i = 0; i < points; ++i)
        b.Append(std::vector<uint8_t>(16, uint8_t(20 + i)));
    return b.bytes;
}

// The expected bytes are put together by hand, read, and written again. Agreement in both
// directions fixes the layout itself, which a plain write-then-read test would not do if both
// sides shared the same mistake.
TEST_F(StripFoundationTest, BinaryRecordRoundTripsWithValueTableAndPointRecords)
{
    for (int32_t type : {int32_t(OBJ_STRIP_FOUNDATION), int32_t(OBJ_RAFT_SLAB_EDGE)}) {
        SCOPED_TRACE(type);
        CStripFoundation strip(window, type);
        strip.SetId(41);
        // The base part comes from the object's own WriteBase, so this test depends only on the
        // layout of the fields the foundation adds after it.
        const auto base = WrittenBody([&](ZEL_FILE& f) { strip.WriteBase(f); });
        const auto bytes = StripRecord(base, "60/80/140", "TK1 60/80/140", 2, 3);
        ZEL_FILE in = ReaderOver(bytes);
        auto read = CStripFoundation::CStripFoundationFromFile(in, window, type);
        ASSERT_NE(read, nullptr);
        // Nothing may be left over: a reader that stopped early would leave whatever follows in a
        // drawing file out of step.
        EXPECT_EQ(in.BytesLeft(), 0u);
        auto& back = static_cast<CStripFoundation&>(*read);
        EXPECT_EQ(back.GetUpperH1(), 0.3);
        EXPECT_EQ(back.GetUnderH2(), 0.45);
        EXPECT_EQ(back.GetUpperProjection(), 0.25);
        EXPECT_EQ(back.GetHeight(), 0.9);
        EXPECT_EQ(back.GetSavedUnderProjection(), 0.2);
        double dx = 0, dy = 0;
        back.GetVertexDelta(1, &dx, &dy);
        EXPECT_EQ(dx, 0.03);
        EXPECT_EQ(dy, 0.04);
        EXPECT_EQ(back.GetSizeText(), "60/80/140");
        EXPECT_EQ(back.GetCombinedText(), "TK1 60/80/140");
        ASSERT_EQ(back.ValueTable().length, 2);
        // Array (row 4, column 13), second value.
        EXPECT_EQ(back.ValueTable().arrays[4 * 14 + 13][1], 413.5);
        // In memory the arrays lie row by row, at row * 14 + column, although the file stores them
        // column by column. Row 1, column 2 starts with 1 * 100 + 2 = 102, so a reader that mixed
        // up the two orders would fail here.
        EXPECT_EQ(back.ValueTable().arrays[1 * 14 + 2][0], 102.0);
        ASSERT_EQ(back.PointRecords().size(), 3u);
        EXPECT_EQ(back.PointRecords()[2][0], 22);
        EXPECT_EQ(back.EndValues().entries[5].value, 50);
        EXPECT_EQ(back.ReservedBlock()[135], 6);
        EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { back.Write(&f, nullptr); }), bytes);

        auto clone = back.Clone();
        // The original is destroyed before the clone is written, so the clone must own its table
        // and point records. The reference to the original must not be used after this line.
        read.reset();
        EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { clone->Write(&f, nullptr); }), bytes);
    }
    // A new object writes its blocks empty: table length 0, no point records.
    CStripFoundation fresh(window, OBJ_STRIP_FOUNDATION);
    const auto bytes = WrittenBody([&](ZEL_FILE& f) { fresh.Write(&f, nullptr); });
    CByteBuilder tail;
    tail.Append(std::vector<uint8_t>(392, 0)).Int(0);
    for (int i = 0; i < 6; ++i)
        tail.Double(0).Double(0).Double(0).Int(-1);
    tail.Append(std::vector<uint8_t>(136, 0)).Int(0);
    // The size is checked first because the comparison steps back from the end by the length of
    // the tail, which would leave the vector if the record were shorter.
    ASSERT_GT(bytes.size(), tail.bytes.size());
    EXPECT_TRUE(std::equal(tail.bytes.begin(), tail.bytes.end(),
                           bytes.end() - std::ptrdiff_t(tail.bytes.size())));
}

// A record with an impossible count, an overlong text or a missing end must give no object at all,
// not a partly filled one.
TEST_F(StripFoundationTest, DamagedRecordsAreRefusedWhole)
{
    CStripFoundation strip(window, OBJ_STRIP_FOUNDATION);
    strip.SetId(5);
    const auto base = WrittenBody([&](ZEL_FILE& f) { strip.WriteBase(f); });
    // One table value per array and two point records, so that cutting the record also falls
    // inside the parts of variable length.
    const auto good = StripRecord(base, "60/80/140", "TK1 60/80/140", 1, 2);
    auto read = [this](ZEL_FILE& f) {
        return CStripFoundation::CStripFoundationFromFile(f, window, OBJ_STRIP_FOUNDATION) !=
               nullptr;
    };
    EXPECT_EQ(TruncateAtEveryLength(good, read), good.size());
    // Each entry has a single fault. The counts are either negative or promise more than the bytes
    // hold, such as 50 points with one present, and must be refused without trying to read that
    // many.
    const std::pair<const char*, std::vector<uint8_t>> refused[] = {
        {"table length below 0", StripRecord(base, "", "", 0, 0, -1)},
        {"table length beyond the bytes", StripRecord(base, "", "", 0, 0, 1000)},
        {"point count below 0", StripRecord(base, "", "", 0, 0, -2, -1)},
        {"point count beyond the bytes", StripRecord(base, "", "", 0, 1, -2, 50)},
        {"size text of 30", StripRecord(base, std::string(30, 's'), "", 0, 0)},
        {"combined text of 30", StripRecord(base, "", std::string(30, 'c'), 0, 0)},
    };
    for (const auto& [name, bytes] : refused) {
        ZEL_FILE in = ReaderOver(bytes);
        EXPECT_EQ(CStripFoundation::CStripFoundationFromFile(in, window, OBJ_STRIP_FOUNDATION),
                  nullptr)
            << name;
        // The null result alone is not enough: the file must also report damage, so that the
        // caller can tell why the read stopped.
        EXPECT_EQ(in.GetError(), ZEL_FILE::ERR_DAMAGED) << name;
    }
    // The other side of the limit: 29 characters are accepted for both texts, while 30 were
    // refused above.
    const auto fits = StripRecord(base, std::string(29, 's'), std::string(29, 'c'), 0, 0);
    ZEL_FILE in = ReaderOver(fits);
    EXPECT_NE(CStripFoundation::CStripFoundationFromFile(in, window, OBJ_STRIP_FOUNDATION),
              nullptr);
}

// The name has 28 characters and the size text 9, so the combined text is 28 + 1 + 9 = 38 in
// memory. The file keeps the first 29, which are the name and the space after it. Writing must cut
// the text, because the reader refuses 30 characters or more.
TEST_F(StripFoundationTest, LabelTextsAreWholeInMemoryAndCutInTheFile)
{
    CStripFoundation& strip = MakeStrip(0, 0, 6, 0);
    strip.SetName("TemelAdiCokUzunOlanBirUyeAdi");   // 28 characters
    window->Regenerate();
    EXPECT_EQ(strip.GetCombinedText(), "TemelAdiCokUzunOlanBirUyeAdi 60/80/140");
    const auto bytes = WrittenBody([&](ZEL_FILE& f) { strip.Write(&f, nullptr); });
    ZEL_FILE in = ReaderOver(bytes);
    auto back = CStripFoundation::CStripFoundationFromFile(in, window, OBJ_STRIP_FOUNDATION);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(static_cast<CStripFoundation&>(*back).GetCombinedText(),
              "TemelAdiCokUzunOlanBirUyeAdi ");
}

// Checks the text format for both kinds: key order, omission of zeros, and that reading the block
// back and writing it again gives the same text.
TEST_F(StripFoundationTest, GpdBlocksOmitZerosAndReadBack)
{
    CTempDir dir;
    CDrawWnd other(nullptr, 0, "read");
    for (const auto& [type, keyword] : {std::pair{int32_t(OBJ_STRIP_FOUNDATION), "FOUNDATION"},
                                        std::pair{int32_t(OBJ_RAFT_SLAB_EDGE), "FSEDGE"}}) {
        SCOPED_TRACE(keyword);
        CStripFoundation& strip = MakeStrip(1, 2, 5, 2, type);
        strip.SetFlanges(0.0, 0.4, 0.3, 0.5);
        strip.SetProjections(0.25, 0.35);
        strip.SetVertexDelta(1, 0.1, 0.0);
        const std::string text = WrittenGpdText([&](GPD_FILE& f) { strip.Write(nullptr, &f); });
        // With a start position of 0, rfind can match only at the beginning, so this says that the
        // text starts with the keyword line.
        EXPECT_EQ(text.rfind(std::string("@BEGIN ") + keyword + "\r\n", 0), 0u) << text;
        // In order, the zero "UPPERH1" and the zero offsets left out, the block ends after
        // the last key.
        size_t at = 0;
        // Each search starts just past the previous match, so the keys must not only exist but
        // come in this order.
        for (const char* key : {"\r\nUPPERH2=", "\r\nUNDERH1=", "\r\nUNDERH2=",
                                "\r\nUPPERTHICKNESS=", "\r\nUNDERTHICKNESS=", "\r\nHEIGHT=",
                                "\r\nDELTAX1="}) {
            const size_t found = text.find(key, at);
            ASSERT_NE(found, std::string::npos) << key << text;
            at = found + 1;
        }
        EXPECT_EQ(text.find("UPPERH1"), std::string::npos);
        EXPECT_EQ(text.find("DELTAY"), std::string::npos);
        // The position is one past the carriage return in front of the last key, so the next line
        // break is the one that ends that key's line. It must be the same break that leads into
        // the end line.
        EXPECT_EQ(text.find("\r\n", at), text.find("\r\n@END " + std::string(keyword)));
        auto reader = GpdReaderOver(dir, text);
        auto* back = static_cast<CStripFoundation*>(FindGpdCreator(keyword)(*reader, &other));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetType(), type);
        EXPECT_EQ(back->GetUpperH1(), 0.0);
        EXPECT_EQ(back->GetUnderProjection(), 0.35);
        ASSERT_NE(back->GetNode(1), nullptr);
        // A joint lies at the vertex less its offset: 5 - 0.1 = 4.9. The reader must therefore
        // connect the foundation there and not at 5.
        EXPECT_POINT((POINT2D{back->GetNode(1)->GetX(), back->GetNode(1)->GetY()}), 4.9, 2);
        EXPECT_EQ(WrittenGpdText([&](GPD_FILE& f) { back->Write(nullptr, &f); }), text);
    }
}

// ---------------------------------------------------------------------------------------------
// Orientation and outlines

TEST_F(StripFoundationTest, DrawnRightToLeftIsStoredPointingRightWithTheUpperSideKept)
{
    CStripFoundation& strip = MakeStrip(10, 0, 0, 0);
    strip.SetThickness(0.6);
    strip.SetDelta(0.2);
    // The saved placement is what ApplyDrawnDirection starts from. It is saved again once the
    // projections are set, otherwise they would be missing from it.
    strip.SavePlacement();
    strip.SetProjections(0.5, 0.1);
    strip.SavePlacement();
    strip.SetVertexDelta(0, 1, 2);
    const int32_t joint0 = strip.GetNodeId(0);
    const int32_t joint1 = strip.GetNodeId(1);
    // The rubber band, still pointing left: the settings' wide upper projection (0.5) lies
    // above the axis, where it will lie once the foundation is stored pointing right.
    strip.ApplyDrawnDirection();
    // Pointing left, the foundation's own upper side lies below the axis, so delta becomes 0.6 -
    // 0.2 = 0.4 and the two projections change places.
    EXPECT_NEAR(strip.GetDelta(), 0.4, 1e-12);
    EXPECT_EQ(strip.GetUpperProjection(), 0.1);
    EXPECT_EQ(strip.GetUnderProjection(), 0.5);
    // Gives the lowest and highest y among the recorded lines, taken from both ends of each. The
    // device has to be cleared before each drawing, or lines from an earlier one would widen the
    // result.
    auto extent = [this](double* low, double* high) {
        *low = 1e9;
        *high = -1e9;
        for (const auto& call : device.CallsOf("DrawSolidLine")) {
            *low = std::min({*low, call.args[1], call.args[3]});
            *high = std::max({*high, call.args[1], call.args[3]});
        }
    };
    device.Clear();
    strip.DrawRubberBand();
    double low = 0, high = 0;
    extent(&low, &high);
    // In plan the web reaches 0.2 above the axis and 0.4 below it. With the projections 0.5 and
    // 0.1 this gives 0.7 above and -0.5 below.
    EXPECT_NEAR(low, -0.5, 1e-9);
    EXPECT_NEAR(high, 0.7, 1e-9);

    // Turning the member swaps the vertices together with what belongs to them: the joint ids
    // change places, and the offset (1, 2) moves from vertex 0 to vertex 1. If only the
    // coordinates were swapped, each end would be tied to the wrong joint.
    strip.OrientMember();
    EXPECT_POINT((POINT2D{strip.X(0), strip.Y(0)}), 0, 0);
    EXPECT_EQ(strip.GetNodeId(0), joint1);
    EXPECT_EQ(strip.GetNodeId(1), joint0);
    double dx = 0, dy = 0;
    strip.GetVertexDelta(1, &dx, &dy);
    EXPECT_EQ(dx, 1);
    EXPECT_EQ(dy, 2);
    EXPECT_EQ(strip.GetPlanAngle(), 0.0);
    // Pointing right, the stored values are the saved ones: the same plan as the band.
    strip.ApplyDrawnDirection();
    EXPECT_EQ(strip.GetUpperProjection(), 0.5);
    device.Clear();
    strip.DrawRubberBand();
    extent(&low, &high);
    EXPECT_NEAR(low, -0.5, 1e-9);
    EXPECT_NEAR(high, 0.7, 1e-9);

    // Drawn left to right the saved values stand.
    CStripFoundation& right = MakeStrip(0, 5, 10, 5);
    right.SetProjections(0.5, 0.1);
    right.SavePlacement();
    right.ApplyDrawnDirection();
    EXPECT_EQ(right.GetUpperProjection(), 0.5);
}

// With no neighbour, nothing is trimmed: the web outline is two sides and two caps. The web lies
// 0.3 to each side of the axis, and the 0.4 projections bring the footing to 0.7.
TEST_F(StripFoundationTest, LoneFoundationKeepsItsCapsAndBuildsBothOutlines)
{
    CStripFoundation& strip = MakeStrip(0, 0, 6, 0);
    window->Regenerate();
    EXPECT_EQ(strip.GetOutline().size(), 4u);
    EXPECT_EQ(CountEdge(strip.GetOutline(), 0), 1u);
    EXPECT_EQ(CountEdge(strip.GetOutline(), 2), 1u);
    // Two projections, three visible edges each; flat flanges make no hip line.
    EXPECT_EQ(strip.GetFootingOutline().size(), 6u);
    EXPECT_NEAR(strip.GetWebUpperSide().start.y, 0.3, 1e-12);
    EXPECT_NEAR(strip.GetWebUnderSide().start.y, -0.3, 1e-12);
    EXPECT_NEAR(strip.GetFootingUpperSide().start.y, 0.7, 1e-12);
    EXPECT_NEAR(strip.GetFootingUnderSide().start.y, -0.7, 1e-12);

    // Without projections the footing outline is empty; a raft slab edge is its axis.
    strip.SetProjections(0.0, 0.0);
    window->Regenerate();
    EXPECT_TRUE(strip.GetFootingOutline().empty());
    CStripFoundation& edge = MakeStrip(0, 3, 6, 3, OBJ_RAFT_SLAB_EDGE);
    window->Regenerate();
    EXPECT_TRUE(edge.GetFootingOutline().empty());
    device.Clear();
    edge.Draw();
    EXPECT_TRUE(device.CallsOf("DrawText").empty());
}

// The second foundation runs upwards, so its upper side is on the left at x = 5.7 and its under
// side on the right at x = 6.3. Each side of the first is extended or cut back to meet the
// matching side of the second.
TEST_F(StripFoundationTest, JoinedAtAnAngleWebsAndFootingsMitreAndLoseTheirCaps)
{
    CStripFoundation& a = MakeStrip(0, 0, 6, 0);
    CStripFoundation& b = MakeStrip(6, 0, 6, 6);
    window->Regenerate();
    // Caps at the shared joint are gone in both outlines; the far caps stay.
    EXPECT_EQ(CountEdge(a.GetOutline(), 2), 0u);
    EXPECT_EQ(CountEdge(a.GetOutline(), 0), 1u);
    EXPECT_EQ(CountEdge(b.GetOutline(), 0), 0u);
    EXPECT_EQ(CountEdge(a.GetFootingOutline(), 2), 0u);
    EXPECT_EQ(CountEdge(b.GetFootingOutline(), 0), 0u);
    // Inner corners at (5.7, 0.3) and (5.3, 0.7), outer corners at (6.3, -0.3) and (6.7, -0.7).
    EXPECT_POINT(a.GetWebUpperSide().end, 5.7, 0.3);
    EXPECT_POINT(a.GetWebUnderSide().end, 6.3, -0.3);
    EXPECT_POINT(a.GetFootingUpperSide().end, 5.3, 0.7);
    EXPECT_POINT(a.GetFootingUnderSide().end, 6.7, -0.7);
    // The neighbour must arrive at the same corners from its own side, or the two outlines would
    // leave a gap or overlap at the joint.
    EXPECT_POINT(b.GetWebUnderSide().start, 6.3, -0.3);
    EXPECT_POINT(b.GetFootingUnderSide().start, 6.7, -0.7);
    EXPECT_FALSE(a.HasFlags2(OBJF2_LTRIM | OBJF2_RTRIM));
}

// A neighbour meeting at a shallow angle crosses a side beyond its far point: instead of being
// trimmed, the member is marked free of joints, by the side's own direction (the upper side runs
// against the axis, so its first point is at vertex 1), and stays so on the next regeneration.
TEST_F(StripFoundationTest, CrossingBeyondTheFarEndFreesTheEnd)
{
    // The neighbour falls only 0.3 over a length of 5, so it is almost parallel to the other
    // member, and sides that cross can do so far outside that member's length of 1.
    MakeStrip(-4, 0.3, 1, 0);
    CStripFoundation& shortOne = MakeStrip(0, 0, 1, 0);
    window->Regenerate();
    // Regenerated twice on purpose: the second pass starts with the mark already set and must
    // neither clear it nor trim the end.
    window->Regenerate();
    EXPECT_EQ(shortOne.GetFlags2() & (OBJF2_LTRIM | OBJF2_RTRIM), uint32_t(OBJF2_LTRIM));
    EXPECT_POINT(shortOne.GetWebUnderSide().end, 1, -0.3);
}

TEST_F(StripFoundationTest, HipLinesOnlyForSlopingFlanges)
{
    CStripFoundation& a = MakeStrip(0, 0, 6, 0);
    CStripFoundation& b = MakeStrip(6, 0, 6, 6);
    // The two thicknesses of each flange differ, 0.2 and 0.4, which makes its top slope and gives
    // a hip line something to show.
    for (CStripFoundation* s : {&a, &b})
        s->SetFlanges(0.2, 0.4, 0.2, 0.4);
    window->Regenerate();
    // At the mitred joint the hip runs from web corner to footing corner on both sides; at
    // the square far end the hip lies along the cap and is not added.
    auto hips = [](const CStripFoundation& s) {
        std::vector<SEGMENT2D> found;
        for (const OUTLINE_SEGMENT& piece : s.GetFootingOutline()) {
            const double dx = piece.segment.end.x - piece.segment.start.x;
            const double dy = piece.segment.end.y - piece.segment.start.y;
            if (std::fabs(dx) > 1e-9 && std::fabs(dy) > 1e-9)
                found.push_back(piece.segment);
        }
        return found;
    };
    const auto aHips = hips(a);
    // One hip for each side of the joint. A hip along the square far cap would be vertical and
    // would escape the filter, which picks out only slanting pieces; all other edges here run
    // parallel to an axis.
    ASSERT_EQ(aHips.size(), 2u);
    EXPECT_POINT(aHips[0].start, 5.7, 0.3);
    EXPECT_POINT(aHips[0].end, 5.3, 0.7);
    EXPECT_POINT(aHips[1].start, 6.3, -0.3);
    EXPECT_POINT(aHips[1].end, 6.7, -0.7);

    // Equal flange thicknesses: no hip line whatever the joints.
    for (CStripFoundation* s : {&a, &b})
        s->SetFlanges(0.4, 0.4, 0.4, 0.4);
    window->Regenerate();
    EXPECT_TRUE(hips(a).empty());
}

// ---------------------------------------------------------------------------------------------
// Labels, drawing, sections, split

TEST_F(StripFoundationTest, LabelTextsAndPoints)
{
    // The fake measurer gives half the text height per character, so label positions that depend
    // on text width can be worked out by hand.
    CStripFoundation::SetTextMeasurer(&FakeLabelWidth);
    window->SetNamingCounter(COUNTER_FOUNDATION, 1);
    CStripFoundation& strip = MakeStrip(0, 0, 6, 0);
    window->Regenerate();
    // Width, height and total footing width, each times 100: 0.6, 0.8 and 0.6 + 0.4 + 0.4 = 1.4.
    EXPECT_EQ(strip.GetSizeText(), "60/80/140");
    EXPECT_EQ(strip.GetCombinedText(), "TK1 60/80/140");
    // Together at the under start: (0.6, 0.025) from (0, -0.3).
    EXPECT_POINT(strip.GetNameLabelPoint(), 0.6, -0.275);
    strip.SetCombinedCorner(CStripFoundation::CORNER_UPPER_END);
    strip.FinishGeometry();
    // The 13 characters at height 0.125 are 0.8125 wide. A label at the upper end is set back by
    // its width and 0.6, so it starts at 6 - 0.8125 - 0.6 = 4.5875, and it lies 0.025 above the
    // web side at 0.3.
    const double w = 13 * 0.125 * 0.5;
    EXPECT_POINT(strip.GetNameLabelPoint(), 6 - w - 0.6, 0.325);
    strip.SetLabelSwitches(true, false, false);
    strip.FinishGeometry();
    EXPECT_POINT(strip.GetNameLabelPoint(), 0.6, 0.325);
    // With the texts apart, the size goes to the under side at the far end. Its nine characters
    // are 0.5625 wide, which puts its start at 4.8375.
    EXPECT_POINT(strip.GetSizeLabelPoint(), 6 - 9 * 0.125 * 0.5 - 0.6, -0.275);

    device.Clear();
    strip.Draw();
    auto texts = device.CallsOf("DrawText");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "TK1");
    EXPECT_EQ(texts[1].text, "60/80/140");
    // The window's display setting is consulted at drawing time, so the size text disappears
    // without regenerating.
    window->GetStructureDisplay().foundationSizes = 0;
    device.Clear();
    strip.Draw();
    EXPECT_EQ(device.CallsOf("DrawText").size(), 1u);

    // Erasing draws in the background colour and keeps the colours.
    device.Clear();
    strip.Erase();
    EXPECT_EQ(strip.GetInnerColour(), 6);
    for (const auto& call : device.CallsOf("DrawSolidLine"))
        EXPECT_EQ(call.penColour, window->GetBackgroundColour());
}

// The elevation is the top of the solid and the height goes down from it: -0.5 - 0.8 = -1.3. With
// both projections the cross-section has eight corners, hence the end faces of eight points.
TEST_F(StripFoundationTest, SectionFacesAreTheMitredSolid)
{
    CStripFoundation& strip = MakeStrip(0, 0, 6, 0);
    strip.SetElevation(-0.5);
    window->Regenerate();
    CFaceModel model;
    strip.AddSectionFaces(&model);
    ASSERT_EQ(model.GroupCount(), 1);
    const FACE_GROUP& group = *model.Groups()[0];
    EXPECT_EQ(group.hatchKind, 10);
    // Four walls, bottom, web top, two flange tops, two eight-point end faces.
    ASSERT_EQ(group.FaceCount(), 10);
    double zmin = 1e9, zmax = -1e9;
    for (const auto& face : group.faces)
        for (const POINT3D& p : face->vertices) {
            zmin = std::min(zmin, p.z);
            zmax = std::max(zmax, p.z);
        }
    EXPECT_NEAR(zmin, -1.3, 1e-12);
    EXPECT_NEAR(zmax, -0.5, 1e-12);
    EXPECT_EQ(group.faces.back()->vertices.size(), 8u);

    // Without projections a plain box: two walls, bottom, top and the two ends.
    strip.SetProjections(0.0, 0.0);
    // The faces are built from the stored sides, so the changed projections need a regeneration
    // before the second model is filled.
    window->Regenerate();
    CFaceModel box;
    strip.AddSectionFaces(&box);
    ASSERT_EQ(box.GroupCount(), 1);
    EXPECT_EQ(box.Groups()[0]->FaceCount(), 6);
    // Raft slab edges add nothing.
    CStripFoundation& edge = MakeStrip(0, 3, 6, 3, OBJ_RAFT_SLAB_EDGE);
    CFaceModel none;
    edge.AddSectionFaces(&none);
    EXPECT_EQ(none.GroupCount(), 0);
}

// Covers the split with its undo, then the two cases where a slab hangs on the foundation: the
// split is refused, and selecting the dependents asks first.
TEST_F(StripFoundationTest, SplitWithUndoAndRefusedWithARaftSlab)
{
    CStripFoundation& strip = MakeStrip(0, 0, 10, 0);
    window->Regenerate();
    const int32_t farJoint = strip.GetNodeId(1);
    CNode* joint = window->FindOrCreateNode(4, 0);
    window->DiscardRedo();
    CDrawObject* made = strip.SplitAtNode(joint, true);
    ASSERT_NE(made, nullptr);
    // The split leaves it to the caller to record the new part. Numbering the last two records as
    // one group makes a single Undo both remove the part and give the original its full length
    // back.
    window->PushUndo(std::make_unique<CCreateUndoRecord>(made, true));
    window->NumberUndoGroup(2);
    window->Regenerate();
    auto& part = static_cast<CStripFoundation&>(*made);
    EXPECT_POINT((POINT2D{strip.X(1), strip.Y(1)}), 4, 0);
    EXPECT_POINT((POINT2D{part.X(0), part.Y(0)}), 4, 0);
    // The original keeps its start and ends at the split joint, while the new part takes over the
    // far joint, so neighbours there stay connected.
    EXPECT_EQ(part.GetNodeId(1), farJoint);
    EXPECT_EQ(part.GetHeight(), strip.GetHeight());
    EXPECT_EQ(CountEdge(strip.GetOutline(), 2), 0u);
    // The id is kept because Undo takes the part out of the window. From then on it is looked up
    // by id, and the reference to it is not used again.
    const int32_t partId = part.GetId();
    window->Undo();
    EXPECT_EQ(window->FindObjectById(partId), nullptr);
    EXPECT_POINT((POINT2D{strip.X(1), strip.Y(1)}), 10, 0);

    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    auto* slab = new CSlabStandIn(window);
    slab->AssignNewId();
    slab->SetName("R1");
    window->GetObjects().Add(slab);
    strip.AddChild(*slab);
    // The refusal returns null and shows one message, even though this call asks for no undo.
    EXPECT_EQ(strip.SplitAtNode(window->FindOrCreateNode(4, 0), false), nullptr);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, "Döşeme bağlı olan obje bölünemedi !");
    project.SetWorkingMode(CProject::MODE_ARCHITECTURAL);
    strip.SetFlags(OBJF_SELECTED, true);
    // The answer is queued before the call that opens the box, and each later question needs its
    // own.
    driver.AnswerBox(IDNO);
    strip.SelectDependents();
    EXPECT_EQ(driver.Boxes().back().text,
              "TK1 sürekli temeli silindiği takdirde R1 radye döşemesi de silinecektir.\n TK1 "
              "sürekli temelini silmek istiyor musumuz ?");
    // No leaves the foundation out of the selection in the plan that shows it; in the working
    // mode that hides foundations (where none can be selected) the flag is left as it is.
    EXPECT_FALSE(strip.IsSelected());
    EXPECT_FALSE(slab->IsSelected());
    // The same answer is given again in the other working mode, with the flag set anew because the
    // first No cleared it.
    project.SetWorkingMode(CProject::MODE_FORMWORK);
    strip.SetFlags(OBJF_SELECTED, true);
    driver.AnswerBox(IDNO);
    strip.SelectDependents();
    EXPECT_TRUE(strip.IsSelected());
    // Yes selects the slab with the foundation.
    driver.AnswerBox(IDYES);
    // The mode is still the one that left the flag alone, so the foundation stays selected, and
    // Yes adds the slab to it.
    strip.SelectDependents();
    EXPECT_TRUE(slab->IsSelected());
    EXPECT_TRUE(strip.IsSelected());
}

} // namespace
