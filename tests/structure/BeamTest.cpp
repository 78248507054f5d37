// Beams, tie beams, panels and slab edges: their kinds, records in both file formats, defaults,
// orientation, outline with joins and column trims, split, labels, fill, erase and faces.

#include "structure/StructureTestSupport.h"
#include "architecture/Wall.h"
#include "drafting/Line.h"

#include "model/Command.h"
#include "model/GpdFile.h"
#include "model/Node.h"
#include "model/ObjectFactory.h"
#include "model/ObjectFields.h"
#include "model/UndoRecords.h"
#include "model/ZelTestSupport.h"
#include "platform/ModalDriver.h"
#include "platform/ScriptedModalDriver.h"
#include "platform/StringTable.h"
#include "render/FaceModel.h"
#include "render/Renderer.h"
#include "structure/Beam.h"
#include "support/FormatTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

// An outline piece reduced to what the expected tables need: its edge number and two end points.
// For a member running towards +x the tables use 0 for the line across the start, 1 for the right
// side (lower y), 2 for the line across the far end and 3 for the left side (higher y).
struct EDGE {
    int32_t edge;
    POINT2D start, end;
};

// Shared ground for the tests below. MakeBeam puts members on the window's joints and
// ExpectOutline compares a member's pieces with a table. Two settings that tests change outlive a
// test object, the static text measurer of CBeam and the object-editing flag, so the destructor
// puts both back.
class BeamTest : public StructureTest {
protected:
    // Beams are hidden (and cannot be selected) in the architectural plan.
    BeamTest()
    {
        // The expected heights rest on this value: a panel's default height of 2.8, and beam tops
        // at 2.9 once an elevation of 0.1 is added.
        story->SetHeight(2.8);
        project.SetWorkingMode(CProject::MODE_FORMWORK);
    }
    ~BeamTest() override
    {
        // This runs after a failed assertion too, so a measurer or editing flag left by one test
        // can't change label points or defaults in the next.
        CBeam::SetTextMeasurer(nullptr);
        SetObjectEditing(false);
    }

    // A member of the window from (x0, y0) to (x1, y1) on its joints.
    CBeam& MakeBeam(double x0, double y0, double x1, double y1, double width = 0.25,
                    double delta = 0.125, int32_t type = OBJ_BEAM, int32_t subtype = 5)
    {
        // The id and the vertices are set before the member is added and connected, because joints
        // refer to their members by id and stand at the members' ends. The window's object list
        // holds the pointer afterwards, so callers get a reference and don't delete it.
        auto* beam = new CBeam(window, type, subtype);
        beam->AssignNewId();
        beam->SetVertexXY(0, x0, y0);
        beam->SetVertexXY(1, x1, y1);
        beam->SetThickness(width);
        beam->SetDelta(delta);
        window->GetObjects().Add(beam);
        beam->ConnectRestored();
        return *beam;
    }

    // Compares regardless of the order in which the member keeps its edges. The ASSERT on the
    // count leaves just this helper, so a caller's loop goes on to its next case, and it also
    // keeps the index loop within both vectors.
    static void ExpectOutline(const CBeam& beam, std::vector<EDGE> expected, const char* name)
    {
        SCOPED_TRACE(name);
        std::vector<EDGE> actual;
        for (const OUTLINE_SEGMENT& piece : beam.GetOutline())
            actual.push_back({piece.edge, piece.segment.start, piece.segment.end});
        // Sorting by edge number alone with a stable sort keeps several pieces of one edge in
        // their own order, so a side that is cut into pieces must still list them as the table
        // does.
        auto byEdge = [](const EDGE& a, const EDGE& b) { return a.edge < b.edge; };
        std::stable_sort(actual.begin(), actual.end(), byEdge);
        std::stable_sort(expected.begin(), expected.end(), byEdge);
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i].edge, expected[i].edge);
            EXPECT_POINT(actual[i].start, expected[i].start.x, expected[i].start.y);
            EXPECT_POINT(actual[i].end, expected[i].end.x, expected[i].end.y);
        }
    }
};

// ---------------------------------------------------------------------------------------------
// Kinds, defaults, records

TEST_F(BeamTest, KindsTakeNameCounterModePriorityLayerAndRecord)
{
    // One row per kind with what a freshly constructed member must report. The effective type is
    // derived from type and subtype together: OBJ_TIE_BEAM with subtype 5 gives 15, while OBJ_BEAM
    // with subtype 17 gives 17.
    struct Kind {
        int32_t type, subtype;
        int counter;
        const char* name;
        int32_t mode, priority, layerKind;
        SettingsRecord record;
        int32_t effective;
        double thickness, height;
    };
    // A panel has no type of its own here: it is OBJ_BEAM with subtype 17, yet has its own
    // counter, layer and defaults record. A slab edge has no counter (-1), so its name is empty,
    // and it shares BEAM_DEFAULTS with beams but comes out with width 0.
    const Kind kinds[] = {
        {OBJ_BEAM, 5, COUNTER_BEAM, "K7", 0, 0, OBJ_BEAM, BEAM_DEFAULTS, 5, 0.25, 0.5},
        {OBJ_TIE_BEAM, 5, COUNTER_CONSOLE_BEAM, "BK4", 1, 0, OBJ_TIE_BEAM, TIE_BEAM_DEFAULTS, 15,
         0.25, 0.5},
        {OBJ_BEAM, 17, COUNTER_PANEL, "P3", 2, 1, OBJ_PANEL, PANEL_DEFAULTS, 17, 0.25, 2.8},
        {OBJ_STRUCT_SLAB_EDGE, 44, -1, "", 0, 0, OBJ_STRUCT_SLAB_EDGE, BEAM_DEFAULTS, 44, 0.0, 0.5},
    };
    // The three counters get different values so that a kind reading the wrong one shows up in its
    // name: 7 gives "K7", 4 gives "BK4" and 3 gives "P3".
    window->SetNamingCounter(COUNTER_BEAM, 7);
    window->SetNamingCounter(COUNTER_CONSOLE_BEAM, 4);
    window->SetNamingCounter(COUNTER_PANEL, 3);
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        CBeam beam(window, k.type, k.subtype);
        EXPECT_EQ(beam.GetName(), k.name);
        EXPECT_EQ(beam.GetExcludedMode(), k.mode);
        EXPECT_EQ(beam.GetDrawPriority(), k.priority);
        EXPECT_EQ(beam.GetSettingsRecord(), k.record);
        EXPECT_EQ(GetEffectiveType(beam), k.effective);
        EXPECT_EQ(GetGpdKeyword(beam), GetGpdKeywordOfTypeCode(k.effective));
        EXPECT_DOUBLE_EQ(beam.GetThickness(), k.thickness);
        EXPECT_DOUBLE_EQ(beam.GetHeight(), k.height);
        EXPECT_EQ(beam.GetDelta(), 0.0);
        EXPECT_EQ(beam.GetColour(), 233);
        EXPECT_EQ(beam.GetNodeCount(), 2);
        // The layer id is compared through a second member that is put on the expected layer kind,
        // so the test needs no fixed layer number.
        CBeam probe(window, OBJ_BEAM, 5);
        probe.RefreshLayer(k.layerKind);
        EXPECT_EQ(beam.GetLayerId(), probe.GetLayerId());
        // A kind's display name is looked up at 10000 plus its effective type, for example 10005
        // for a beam and 10017 for a panel.
        EXPECT_FALSE(ResText(10000 + k.effective).empty());
        const OBJECT_CLASS_REGISTRATION* registration = FindObjectClass(k.type);
        ASSERT_NE(registration, nullptr);
        EXPECT_STREQ(registration->className, "CBeam");
        EXPECT_NE(FindGpdCreator(GetGpdKeyword(beam)), nullptr);
    }
    // The constructor only reads the counters.
    EXPECT_EQ(window->GetNamingCounter(COUNTER_BEAM), 7);
    EXPECT_EQ(ResText(10005), "Kiriş");
    EXPECT_EQ(ResText(10017), "Panel");
    // Pattern defaults differ by kind: beams hatch, panels and tie beams have none.
    EXPECT_EQ(CBeam(window, OBJ_BEAM, 5).GetPattern(), 25004);
    EXPECT_EQ(CBeam(window, OBJ_BEAM, 17).GetPattern(), 25000);
    EXPECT_EQ(CBeam(window, OBJ_BEAM, 17).GetPatternForeground(), 235);
    EXPECT_EQ(CBeam(window, OBJ_TIE_BEAM, 5).GetPattern(), 25000);
}

// Lengths appear in whole centimetres. Beams and tie beams give width/height and then the wall
// load: 0.25 and 0.5 become "25/50", followed by the default load 325. A panel gives width/length
// instead, so the 3 m member reads "25/300".
TEST_F(BeamTest, StatusBarSizeSummaryPerKind)
{
    struct Case {
        int32_t type, subtype;
        const char* text;
    };
    const Case cases[] = {
        {OBJ_BEAM, 5, " 25/50 325"},
        {OBJ_TIE_BEAM, 5, " 25/50 325"},
        {OBJ_BEAM, 17, " 25/300"},   // a panel: its width and length
    };
    for (const Case& c : cases) {
        CBeam& member = MakeBeam(0, 0, 3, 0, 0.25, 0.125, c.type, c.subtype);
        // The height is set for the panel as well, though its text must not show it: its second
        // figure comes from the distance between its ends.
        member.SetHeight(0.5);
        std::string text;
        AppendObjectSizeText(member, text);
        EXPECT_EQ(text, c.text) << c.type << " " << c.subtype;
    }
}

// Works in both directions on one record. Values written into the record must appear in a newly
// constructed beam, and values changed on the beam must appear in the record after StoreDefaults.
TEST_F(BeamTest, RecordFieldsSitAtTheirOffsetsBothWays)
{
    // Every field through the record: a member stored into the record and one loaded from it.
    CRawRecord record = TheSettings().Record(BEAM_DEFAULTS);
    record.SetDouble(BeamField::Elevation, 0.3);
    record.SetDouble(BeamField::Offset, 0.1);
    record.SetDouble(BeamField::Width, 0.4);
    record.SetText(BeamField::Texture, BeamField::TextureSize, "beton.bmp");
    record.SetByte(BeamField::DoubleBentUpBars, 1);
    record.SetByte(BeamField::DoubleStirrups, 1);
    record.SetByte(BeamField::Constructive, 1);
    record.SetInt(BeamField::CombinedCorner, 3);
    CBeam beam(window, OBJ_BEAM, 5);
    EXPECT_EQ(beam.GetElevation(), 0.3);
    EXPECT_EQ(beam.GetDelta(), 0.1);
    // The one Offset field feeds two values on construction: the delta that places the body and
    // the drawn offset that ApplyDrawnOffset works from.
    EXPECT_EQ(beam.GetDrawnOffset(), 0.1);
    EXPECT_EQ(beam.GetThickness(), 0.4);
    EXPECT_EQ(beam.GetTexture(), "beton.bmp");
    // The three bytes set to 1 above each turn into one flag bit: 0x9800 is 0x8000 + 0x1000 +
    // 0x0800. The mask leaves the other flags out of the comparison.
    EXPECT_EQ(beam.GetFlags2() & 0x9800u, 0x9800u);
    EXPECT_EQ(beam.GetCombinedCorner(), 3);
    EXPECT_EQ(beam.GetWallLoad(), 325.0);
    EXPECT_EQ(beam.GetEndFactor(1), 1.0);

    // Storing straight after loading must leave the record byte for byte as it was, so a field
    // that is loaded but stored at another offset, or stored in another form, is noticed.
    const std::vector<uint8_t> before(record.Data(), record.Data() + record.Size());
    beam.StoreDefaults();
    EXPECT_EQ(std::vector<uint8_t>(record.Data(), record.Data() + record.Size()), before);
    beam.SetHeight(0.7);
    beam.SetWallLoad(500);
    // OBJF2_DUMMY is the flag behind the Constructive byte: clearing it must turn the stored 1
    // into 0.
    beam.SetFlags2(OBJF2_DUMMY, false);
    beam.StoreDefaults();
    EXPECT_EQ(record.GetDouble(BeamField::Height), 0.7);
    EXPECT_EQ(record.GetDouble(BeamField::WallLoad), 500.0);
    EXPECT_EQ(record.GetByte(BeamField::Constructive), 0);
    // Panels and tie beams keep their own records.
    CBeam panel(window, OBJ_BEAM, 17);
    panel.SetHeight(3.1);
    panel.StoreDefaults();
    EXPECT_EQ(TheSettings().Record(PANEL_DEFAULTS).GetDouble(BeamField::Height), 3.1);
    // The panel has stored 3.1 into PANEL_DEFAULTS by now, so the beam record still holding 0.7
    // shows that the two records don't share this field.
    EXPECT_EQ(record.GetDouble(BeamField::Height), 0.7);
}

TEST_F(BeamTest, ObjectEditKeepsTheKindOfEccentricity)
{
    CRawRecord record = TheSettings().Record(BEAM_DEFAULTS);
    record.SetDouble(BeamField::Width, 0.30);
    record.SetDouble(BeamField::Offset, 0.15);
    struct Case {
        bool editing;
        double oldWidth, oldDelta, delta;
    };
    // In the row with old width 0 the delta 0 equals zero, half the width and the full width at
    // once. The last match decides, so the result is the full new width of 0.30.
    const Case cases[] = {
        {true, 0.25, 0.0, 0.0},      // flush right stays flush right
        {true, 0.25, 0.125, 0.15},   // centred stays centred
        {true, 0.25, 0.25, 0.30},    // flush left stays flush left
        {true, 0.0, 0.0, 0.30},      // all three match: the last one wins
        {true, 0.25, 0.1, 0.15},     // no kind: the record's offset
        {false, 0.25, 0.0, 0.15},    // without the flag: the record's offset
    };
    for (const Case& c : cases) {
        SetObjectEditing(c.editing);
        // The constructor already loads the defaults, so the old width and delta are set
        // afterwards and LoadDefaults is called again to see what it makes of them.
        CBeam beam(window, OBJ_BEAM, 5);
        beam.SetThickness(c.oldWidth);
        beam.SetDelta(c.oldDelta);
        beam.LoadDefaults();
        EXPECT_NEAR(beam.GetDelta(), c.delta, 1e-12) << c.oldWidth << " " << c.oldDelta;
        EXPECT_EQ(beam.GetThickness(), 0.30);
        // The drawn offset takes the record's value in each of these cases, even where the delta
        // keeps its own relation to the width.
        EXPECT_EQ(beam.GetDrawnOffset(), 0.15);
    }
}

// The binary record of a member after its base record, item by item.
std::vector<uint8_t> BeamRecord(const std::vector<uint8_t>& base, int32_t subtype,
                                const std::string& size, const std::string& combined,
                                const std::string& texture, int32_t points, uint8_t fill,
                                int32_t storedCount = -2)
{
    // Builds the expected bytes item by item instead of calling the member's writer, so an error
    // made alike in reading and writing can't hide. Only the base part comes from WriteBase. Field
    // order and sizes here are the file format: changing them means that existing files no longer
    // read.
    const LOGFONT font;
    const auto fontBytes = font.ToBytes();
    const std::vector<uint8_t> fontVector(fontBytes.begin(), fontBytes.end());
    CByteBuilder b;
    b.Append(base).Int(subtype).Double(0.6);
    b.Append(fontVector).Double(0.15).Int(3).Double(0.03).Double(0.04).String(size);
    b.Append(fontVector).Double(0.2).Int(4).Double(0.05).Double(0.06);
    b.Byte(1).Byte(0).Byte(1).Int(2).String(combined);
    b.Int(25007).Int(5).Int(6).String(texture);
    // The caller has to give its member an elevation of 0.1 before writing the base if the record
    // is to come back identical, since this second copy is fixed at that value.
    b.Double(0.1);   // the elevation a second time
    b.Double(300).Double(40).Double(0.25).Double(0.55).Double(0.9).Double(1.1);
    // The offsets of the two ends from their joints, x and y for end 0 and then for end 1. The
    // round-trip test reads 0.03 and 0.04 back through GetVertexDelta(1).
    b.Double(0.01).Double(0.02).Double(0.03).Double(0.04);
    // The default of -2 means that the stored count is the real number of point records. It can't
    // be -1, because the damaged-record test passes -1 as the number of points: that stores -1 and
    // the loop below then writes no records.
    b.Int(storedCount == -2 ? points : storedCount);
    // A point record is 16 equal bytes, and the value rises by one per record so that swapped
    // records are noticed. With fill 9 the second record holds 10.
    for (int32_t i = 0; i < points; ++i)
        b.Append(std::vector<uint8_t>(16, uint8_t(fill + i)));
    // Ten analysis values, 80 bytes, from 1.5 to 10.5. They differ from each other so that a
    // changed order shows.
    for (int i = 0; i < 10; ++i)
        b.Double(i + 1.5);
    b.Append(std::vector<uint8_t>(672, uint8_t(fill + 1)));
    b.Double(11).Double(12);
    // Six end entries of three doubles and one integer, 28 bytes each and 168 together. The
    // integers run from 0 to 50, so entry 5 must read back as 50. With the 88 bytes after them
    // they make up the last 256 bytes of the record.
    for (int i = 0; i < 6; ++i)
        b.Double(i).Double(i + 0.5).Double(-i).Int(i * 10);
    b.Append(std::vector<uint8_t>(88, uint8_t(fill + 2)));
    return b.bytes;
}

// Reads a hand-built record for each kind, checks a sample of fields, and then writes the member
// again. The byte comparison covers the fields that have no check of their own.
TEST_F(BeamTest, BinaryRecordsRoundTripWithTheirSubRecords)
{
    struct Kind {
        int32_t type, subtype;
    };
    for (const Kind k : {Kind{OBJ_BEAM, 5}, Kind{OBJ_TIE_BEAM, 5}, Kind{OBJ_BEAM, 17},
                         Kind{OBJ_STRUCT_SLAB_EDGE, 44}}) {
        SCOPED_TRACE(k.type * 100 + k.subtype);
        CBeam member(window, k.type, k.subtype);
        member.SetId(40);
        member.SetElevation(0.1);
        // The flags are set before WriteBase because they travel in the base part. The text
        // format, by contrast, has no key for OBJF2_REVERSED.
        member.SetFlags2(OBJF2_REVERSED | OBJF2_LTRIM, true);
        const auto base = WrittenBody([&](ZEL_FILE& f) { member.WriteBase(f); });
        const auto bytes = BeamRecord(base, k.subtype, "25/60", "K1 25/60", "beton.bmp", 2, 9);
        ZEL_FILE in = ReaderOver(bytes);
        auto read = CBeam::CBeamFromFile(in, window, k.type);
        ASSERT_NE(read, nullptr);
        // The reader must stop exactly at the record's end. Bytes left over would be taken for the
        // start of the next object in a drawing.
        EXPECT_EQ(in.BytesLeft(), 0u);
        auto& back = static_cast<CBeam&>(*read);
        EXPECT_EQ(back.GetType(), k.type);
        EXPECT_EQ(back.GetSubtype(), k.subtype);
        EXPECT_EQ(back.GetHeight(), 0.6);
        EXPECT_EQ(back.GetSizeText(), "25/60");
        EXPECT_EQ(back.GetTexture(), "beton.bmp");
        EXPECT_EQ(back.GetCombinedCorner(), 2);
        EXPECT_EQ(back.GetFlags2() & OBJF2_REVERSED, OBJF2_REVERSED);
        double dx = 0, dy = 0;
        back.GetVertexDelta(1, &dx, &dy);
        EXPECT_EQ(dx, 0.03);
        EXPECT_EQ(dy, 0.04);
        ASSERT_EQ(back.PointRecords().size(), 2u);
        // The fill is 9 here, so the second point record holds 9 + 1 = 10 and the 88-byte record
        // at the end holds 9 + 2 = 11.
        EXPECT_EQ(back.PointRecords()[1][0], 10);
        EXPECT_EQ(back.EndValues().entries[5].value, 50);
        EXPECT_EQ(back.ExtraRecord()[87], 11);
        EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { back.Write(&f, nullptr); }), bytes);

        // The copy carries every stored field and owns its own point records.
        auto clone = back.Clone();
        // The original is destroyed before the clone is written, so a clone that still pointed
        // into the original's storage could not give the right bytes.
        read.reset();
        EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { clone->Write(&f, nullptr); }), bytes);
        auto& copy = static_cast<CBeam&>(*clone);
        copy.PointRecords()[0][0] = 77;
        // The second clone is taken while the byte is 77 and the source is then changed to 78. The
        // clone must keep 77, which shows that the point records are copied and not shared.
        auto second = copy.Clone();
        copy.PointRecords()[0][0] = 78;
        EXPECT_EQ(static_cast<CBeam&>(*second).PointRecords()[0][0], 77);
    }
}

// Checks the end of a new member's record by counting back from its last byte, since the base part
// and the texts before it vary in length. From the end: 256 bytes of end entries and extra record,
// two doubles (16), the table (672), ten analysis values (80) and the point count (4).
TEST_F(BeamTest, NewMemberWritesClearedSubRecords)
{
    CBeam beam(window, OBJ_BEAM, 5);
    const auto bytes = WrittenBody([&](ZEL_FILE& f) { beam.Write(&f, nullptr); });
    // Keeps the subtractions below from running past the beginning of the record, which would wrap
    // around in an unsigned size.
    ASSERT_GT(bytes.size(), 256u + 4 + 96 + 672 + 16);
    CByteBuilder tail;
    // An unused end entry holds -1 as its integer, not 0, so this part is compared with its own
    // pattern instead of with zeros.
    for (int i = 0; i < 6; ++i)
        tail.Double(0).Double(0).Double(0).Int(-1);
    tail.Append(std::vector<uint8_t>(88, 0));
    EXPECT_TRUE(std::equal(tail.bytes.begin(), tail.bytes.end(), bytes.end() - 256));
    // No point records, zero analysis values and table before them.
    const size_t count = bytes.size() - 256 - 16 - 672 - 80 - 4;
    EXPECT_TRUE(std::all_of(bytes.begin() + long(count), bytes.end() - 256,
                            [](uint8_t b) { return b == 0; }));
    // A stored -0.0 among the analysis values is kept as it is.
    std::vector<uint8_t> negativeZero = bytes;
    // Without the 4 in the sum this is the first byte of the first analysis value. Adding 7
    // reaches the top byte of that little-endian double, where 0x80 sets the sign bit alone and
    // makes it -0.0. Since -0.0 == 0.0, only a comparison of bytes can show whether the sign was
    // kept.
    negativeZero[bytes.size() - 256 - 16 - 672 - 80 + 7] = 0x80;
    ZEL_FILE in = ReaderOver(negativeZero);
    auto back = CBeam::CBeamFromFile(in, window, OBJ_BEAM);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { back->Write(&f, nullptr); }), negativeZero);

    END_VALUES_RECORD values;
    // Init must undo an earlier value, not merely fill a fresh record: the entry goes from 4 back
    // to its starting state, equal to a newly made END_VALUES_RECORD.
    values.entries[2].value = 4;
    values.Init();
    EXPECT_EQ(values, END_VALUES_RECORD{});
}

// A damaged record must give no member at all instead of one that is partly filled. Cuts, changed
// bytes and records with one wrong field are tried in turn.
TEST_F(BeamTest, DamagedRecordsAreRefusedWhole)
{
    CBeam member(window, OBJ_BEAM, 5);
    member.SetId(5);
    const auto base = WrittenBody([&](ZEL_FILE& f) { member.WriteBase(f); });
    const auto good = BeamRecord(base, 5, "25/50", "K1 25/50", "", 1, 3);
    // The reader handed to both helpers reports just whether a member came out. The member itself
    // is dropped at once.
    auto read = [this](ZEL_FILE& f) {
        return CBeam::CBeamFromFile(f, window, OBJ_BEAM) != nullptr;
    };
    EXPECT_EQ(TruncateAtEveryLength(good, read), good.size());
    FlipEveryByte(good, read);

    CBeam single(window, OBJ_BEAM, 5);
    // Taking one vertex away makes a base part that is well formed by itself but describes a
    // member with a single end, so the refusal has to come from the beam's reader.
    single.RemoveVertices(1);
    const auto singleBase = WrittenBody([&](ZEL_FILE& f) { single.WriteBase(f); });
    // Each row spoils one thing. The count of 100 asks for 1600 bytes of point records where 1040
    // bytes follow it. The text rows are one character too long for their fields, because the
    // closing NUL needs a place: 20 characters in a field of 20, and 64 in a field of 64.
    const std::pair<const char*, std::vector<uint8_t>> refused[] = {
        {"count below 0", BeamRecord(base, 5, "", "", "", -1, 0)},
        {"count beyond the bytes", BeamRecord(base, 5, "", "", "", 1, 0, 100)},
        {"size text of 20", BeamRecord(base, 5, std::string(20, 's'), "", "", 0, 0)},
        {"combined text of 20", BeamRecord(base, 5, "", std::string(20, 'c'), "", 0, 0)},
        {"texture of 64", BeamRecord(base, 5, "", "", std::string(64, 't'), 0, 0)},
        {"one vertex", BeamRecord(singleBase, 5, "", "", "", 0, 0)},
    };
    for (const auto& [name, bytes] : refused) {
        ZEL_FILE in = ReaderOver(bytes);
        EXPECT_EQ(CBeam::CBeamFromFile(in, window, OBJ_BEAM), nullptr) << name;
        // The null result alone is not enough: the file must also be marked as damaged, so that
        // whoever reads the drawing can tell why no object came.
        EXPECT_EQ(in.GetError(), ZEL_FILE::ERR_DAMAGED) << name;
    }
    // The longest texts that fit are read.
    const auto fits = BeamRecord(base, 5, std::string(19, 's'), std::string(19, 'c'),
                                 std::string(63, 't'), 0, 0);
    // One character less than in the refused rows, 19 and 63, leaves room for the NUL. Together
    // the two tests fix the limit from both sides.
    ZEL_FILE in = ReaderOver(fits);
    EXPECT_NE(CBeam::CBeamFromFile(in, window, OBJ_BEAM), nullptr);
}

// The length limit belongs to the file format, not to the member. The combined text has 28
// characters in memory and is drawn in full, while the file holds its first 19.
TEST_F(BeamTest, LabelTextsAreWholeInMemoryAndCutInTheFile)
{
    CBeam& beam = MakeBeam(0, 0, 4, 0, 0.25, 0.125);
    beam.SetName("KirisAdiCokUzunOlanUye");   // 22 characters
    // The combined text is put together from name and size during regeneration, so it has to run
    // after SetName and before the text is read.
    window->Regenerate();
    EXPECT_EQ(beam.GetCombinedText(), "KirisAdiCokUzunOlanUye 25/50");
    const auto bytes = WrittenBody([&](ZEL_FILE& f) { beam.Write(&f, nullptr); });
    const std::string cut = "KirisAdiCokUzunOlan";   // 19 characters and the NUL
    CByteBuilder stored;
    stored.String(cut);
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), stored.bytes.begin(), stored.bytes.end()),
              bytes.end());
    // A member just read holds the cut text as stored; nothing rebuilds it until the geometry is
    // worked out again.
    ZEL_FILE in = ReaderOver(bytes);
    auto back = CBeam::CBeamFromFile(in, window, OBJ_BEAM);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(static_cast<CBeam&>(*back).GetCombinedText(), cut);
    device.Clear();
    beam.Draw();
    const auto texts = device.CallsOf("DrawText");
    // With the default switches the name and the size are drawn as one text, hence a single call.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "KirisAdiCokUzunOlanUye 25/50");
}

// Writes each kind as a text block, reads it into a second window and writes it again. The second
// text must equal the first, so a key that is written but not read back, or read into another
// field, is noticed.
TEST_F(BeamTest, GpdBlocksPerKind)
{
    struct Kind {
        int32_t type, subtype;
        const char* keyword;
    };
    CTempDir dir;
    // A separate window takes the members that are read, so they find no joints or objects left by
    // the members written from the main window.
    CDrawWnd other(nullptr, 0, "read");
    for (const Kind k : {Kind{OBJ_BEAM, 5, "BEAM"}, Kind{OBJ_TIE_BEAM, 5, "CONBEAM"},
                         Kind{OBJ_BEAM, 17, "PANEL"}, Kind{OBJ_STRUCT_SLAB_EDGE, 44, "SSEDGE"}}) {
        SCOPED_TRACE(k.keyword);
        CBeam& beam = MakeBeam(1, 2, 5, 2, 0.25, 0.125, k.type, k.subtype);
        beam.SetVertexDelta(1, 0.1, 0.0);
        beam.SetFlags2(OBJF2_REVERSED, true);
        const std::string text = WrittenGpdText([&](GPD_FILE& f) { beam.Write(nullptr, &f); });
        // Searching backwards from position 0 can match only at the very beginning, so this checks
        // that the block starts with the keyword.
        EXPECT_EQ(text.rfind(std::string("@BEGIN ") + k.keyword + "\r\n", 0), 0u) << text;
        EXPECT_NE(text.find("\r\nSUBTYPE=" + std::to_string(k.subtype) + "\r\nHEIGHT="),
                  std::string::npos)
            << text;
        // In order, zeros left out (DELTAX0, DELTAY0, DELTAY1).
        const std::string ordered = "\r\nWALLLOAD=325\r\nGAMAI=1\r\nGAMAJ=1\r\nDELTAX1=0.1";
        // DELTAX1 must be the last key: the first line break after it has to be the one in front
        // of the @END line. A DELTAY1=0 written by mistake would move that line break.
        const size_t keys = text.find(ordered);
        ASSERT_NE(keys, std::string::npos) << text;
        EXPECT_EQ(text.find("\r\n", keys + ordered.size()),
                  text.find("\r\n@END " + std::string(k.keyword)))
            << text;
        auto reader = GpdReaderOver(dir, text);
        auto* back = static_cast<CBeam*>(FindGpdCreator(k.keyword)(*reader, &other));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetType(), k.type);
        EXPECT_EQ(back->GetSubtype(), k.subtype);
        ASSERT_NE(back->GetNode(1), nullptr);
        // The joint lies at the vertex minus its delta: the far vertex is at x = 5 with a delta of
        // 0.1, so the joint is at 4.9. This shows that the delta was read before the member was
        // put on its joints.
        EXPECT_POINT((POINT2D{back->GetNode(1)->GetX(), back->GetNode(1)->GetY()}), 4.9, 2);
        // The reversed-direction flag has no key.
        EXPECT_FALSE(back->HasFlags2(OBJF2_REVERSED));
        EXPECT_EQ(WrittenGpdText([&](GPD_FILE& f) { back->Write(nullptr, &f); }), text);
    }
    // Zeros are left out; a "BEAM" block without "SUBTYPE" still makes a beam.
    CBeam& flat = MakeBeam(0, 0, 3, 0);
    flat.SetHeight(0.0);
    const std::string flatText = WrittenGpdText([&](GPD_FILE& f) { flat.Write(nullptr, &f); });
    EXPECT_EQ(flatText.find("HEIGHT="), std::string::npos);
    EXPECT_EQ(flatText.find("DELTAX0="), std::string::npos);
    auto plain = GpdReaderOver(dir, "@BEGIN BEAM\r\nPCOUNT=2\r\nX1=4\r\n@END BEAM\r\n");
    auto* beam = static_cast<CBeam*>(FindGpdCreator("BEAM")(*plain, &other));
    ASSERT_NE(beam, nullptr);
    // Missing keys mean zero and not the user's defaults, which would give subtype 5 and height
    // 0.5. The writer leaves zeros out, so a height of 0 could not survive a round trip otherwise.
    EXPECT_EQ(beam->GetSubtype(), 0);
    EXPECT_EQ(GetEffectiveType(*beam), OBJ_BEAM);
    EXPECT_EQ(beam->GetHeight(), 0.0);
    // A block without both ends describes no member.
    const int before = other.GetObjects().GetCount();
    auto oneEnd = GpdReaderOver(dir, "@BEGIN BEAM\r\nPCOUNT=1\r\n@END BEAM\r\n");
    EXPECT_EQ(FindGpdCreator("BEAM")(*oneEnd, &other), nullptr);
    EXPECT_EQ(other.GetObjects().GetCount(), before);
}

// ---------------------------------------------------------------------------------------------
// Orientation, outline, joins, column trims

TEST_F(BeamTest, OrientationRunsRightwardsOrUpwards)
{
    // The vertices as drawn, the reversed flag, and what OrientMember must make of them: the ends
    // in order, the plan angle, and whether the ends were exchanged.
    struct Case {
        POINT2D from, to;
        bool reversed;
        POINT2D v0, v1;
        double angle;
        bool exchanged;
    };
    // Without the flag a member runs towards +x, or towards +y when it is upright; with the flag
    // it runs the opposite way. An end drawn from (10, 0) to (0, 0) is therefore exchanged without
    // the flag and left alone with it, giving 0 and 180 degrees.
    const Case cases[] = {
        {{10, 0}, {0, 0}, false, {0, 0}, {10, 0}, 0, true},
        {{0, 0}, {0, -5}, false, {0, -5}, {0, 0}, 90, true},
        {{0, 0}, {0, 5}, false, {0, 0}, {0, 5}, 90, false},
        {{0, 0}, {10, 0}, true, {10, 0}, {0, 0}, 180, true},
        {{10, 0}, {0, 0}, true, {10, 0}, {0, 0}, 180, false},
    };
    for (const Case& c : cases) {
        CBeam beam(window, OBJ_BEAM, 5);
        beam.SetVertexXY(0, c.from.x, c.from.y);
        beam.SetVertexXY(1, c.to.x, c.to.y);
        // Joint ids and deltas belong to an end, so an exchange must move them along with the
        // vertex. The distinct values 11/22, (1, 2) and (3, 4) show which end they came from.
        beam.SetNodeId(0, 11);
        beam.SetNodeId(1, 22);
        beam.SetVertexDelta(0, 1, 2);
        beam.SetVertexDelta(1, 3, 4);
        beam.SetDelta(0.05);
        beam.SetFlags2(OBJF2_REVERSED, c.reversed);
        beam.OrientMember();
        SCOPED_TRACE(c.angle);
        EXPECT_POINT((POINT2D{beam.X(0), beam.Y(0)}), c.v0.x, c.v0.y);
        EXPECT_POINT((POINT2D{beam.X(1), beam.Y(1)}), c.v1.x, c.v1.y);
        EXPECT_NEAR(beam.GetPlanAngle(), c.angle, 1e-9);
        EXPECT_EQ(beam.GetNodeId(0), c.exchanged ? 22 : 11);
        double dx = 0, dy = 0;
        beam.GetVertexDelta(0, &dx, &dy);
        EXPECT_EQ(dx, c.exchanged ? 3 : 1);
        EXPECT_EQ(dy, c.exchanged ? 4 : 2);
        // The delta of the body is not turned round by the exchange. A body that should stay on
        // the drawn side needs ApplyDrawnOffset, checked below.
        EXPECT_EQ(beam.GetDelta(), 0.05);
    }
    // The drawn offset puts the body on the side the settings name for the drawn direction.
    CBeam drawn(window, OBJ_BEAM, 5);
    drawn.SetThickness(0.3);
    drawn.SetDrawnOffset(0.0);
    drawn.SetVertexXY(1, -4, 0);
    drawn.ApplyDrawnOffset();
    // Drawn leftwards, the member will be turned to run rightwards, which swaps its left and
    // right. The offset 0 is therefore counted from the other side: 0.3 - 0 = 0.3. Drawn
    // rightwards, it stays 0.
    EXPECT_EQ(drawn.GetDelta(), 0.3);
    drawn.SetVertexXY(1, 4, 0);
    drawn.ApplyDrawnOffset();
    EXPECT_EQ(drawn.GetDelta(), 0.0);
}

TEST_F(BeamTest, OutlineJoinsAndColumnTrims)
{
    // Each case stands 100 m right of the previous one, so that no two share a joint.
    struct Case {
        // A case builds its own neighbours and returns the member under test. The flags are the
        // OBJF2_LTRIM and OBJF2_RTRIM bits that must be set after joining, which mark an end that
        // was freed.
        const char* name;
        std::function<CBeam*(double x)> build;
        std::vector<EDGE> outline;   // relative to the case's x
        uint32_t flags2;
        bool memberLevel;   // the member's own outline, before the joints cut at columns
    };
    // Half the default width of 0.25. With MakeBeam's default delta of 0.125 the body reaches this
    // far to both sides of the axis; with delta 0, as in the first case, it lies wholly to the
    // right, from -0.25 to 0.
    const double r = 0.125;
    const Case cases[] = {
        {"free beam, all to the right",
         [&](double x) { return &MakeBeam(x, 0, x + 4, 0, 0.25, 0.0); },
         {{0, {0, -0.25}, {0, 0}}, {1, {0, -0.25}, {4, -0.25}}, {2, {4, -0.25}, {4, 0}},
          {3, {0, 0}, {4, 0}}},
         0, false},
        {"column on the start joint",
         [&](double x) {
             // The column covers -0.25 to 0.25 both ways and so takes in the whole start of the
             // beam. The sides begin at its face, x = 0.25, and no line is drawn across the start.
             MakeColumn(x, 0, 0.5, 0.5, 0.25, 0.25);
             return &MakeBeam(x, 0, x + 4, 0);
         },
         {{1, {0.25, -r}, {4, -r}}, {2, {4, -r}, {4, r}}, {3, {0.25, r}, {4, r}}},
         0, true},
        {"column narrower than the beam",
         [&](double x) {
             // The column covers just -0.05 to 0.05 while the sides run at -0.125 and 0.125.
             // Neither side meets it, so the outline stays whole.
             MakeColumn(x, 0, 0.1, 0.1, 0.05, 0.05);
             return &MakeBeam(x, 0, x + 4, 0);
         },
         {{0, {0, -r}, {0, r}}, {1, {0, -r}, {4, -r}}, {2, {4, -r}, {4, r}}, {3, {0, r}, {4, r}}},
         0, true},
        {"column face met by one side only",
         [&](double x) {
             // A column 0.5 wide reaching 0.1 below the axis and 0.4 above it.
             MakeColumn(x, 0, 0.5, 0.5, 0.25, 0.4);
             // With delta 0 the sides run at y = 0 and y = -0.25. The column ends at -0.1, so the
             // upper side alone meets it. The lower side is nevertheless cut at the same place,
             // and the start is closed by a line at x = 0.25.
             return &MakeBeam(x, 0, x + 4, 0, 0.25, 0.0);
         },
         {{0, {0.25, -0.25}, {0.25, 0}}, {1, {0.25, -0.25}, {4, -0.25}},
          {2, {4, -0.25}, {4, 0}}, {3, {0.25, 0}, {4, 0}}},
         0, true},
        {"column over the far end of one side",
         [&](double x) {
             // From 0.25 behind the joint to 0.5 past the far end, above the axis only: the
             // upper side lies in it to its far end, the lower one never meets it. Both are
             // left as built and closed across the end, none turned inside out.
             MakeColumn(x, 0, 4.75, 0.4, 0.25, 0.4);
             return &MakeBeam(x, 0, x + 4, 0);
         },
         {{0, {0, -r}, {0, r}}, {1, {0, -r}, {4, -r}}, {2, {4, -r}, {4, r}}, {3, {0, r}, {4, r}}},
         0, true},
        {"collinear neighbours",
         [&](double x) {
             // The neighbour continues the beam with the same width, so the sides meet end to end
             // at x = 4 and the line across the far end disappears.
             MakeBeam(x + 4, 0, x + 8, 0);
             return &MakeBeam(x, 0, x + 4, 0);
         },
         {{0, {0, -r}, {0, r}}, {1, {0, -r}, {4, -r}}, {3, {0, r}, {4, r}}},
         0, false},
        {"right angle",
         [&](double x) {
             // The upright neighbour covers 4 - 0.125 to 4 + 0.125. The lower side is on the
             // outside of the corner and is lengthened to 4.125, the upper side is on the inside
             // and stops at 3.875, and no line is left across the end.
             MakeBeam(x + 4, 0, x + 4, 4);
             return &MakeBeam(x, 0, x + 4, 0);
         },
         {{0, {0, -r}, {0, r}}, {1, {0, -r}, {4 + r, -r}}, {3, {0, r}, {4 - r, r}}},
         0, false},
        {"beam and panel do not join",
         [&](double x) {
             // No corner is formed, so the lower side ends at x = 4 instead of 4.125. The panel's
             // body starts at y = 0 and goes up: it takes the upper side from 3.875 on and the
             // upper half of the end line, which is why edge 2 stops at y = 0.
             MakeBeam(x + 4, 0, x + 4, 4, 0.25, 0.125, OBJ_BEAM, 17);
             CBeam* beam = &MakeBeam(x, 0, x + 4, 0);
             return beam;
         },
         // The panel's strip still cuts the beam where it runs through it.
         {{0, {0, -r}, {0, r}}, {1, {0, -r}, {4, -r}}, {2, {4, -r}, {4, 0}},
          {3, {0, r}, {4 - r, r}}},
         0, false},
        {"members of subtypes 5 and 0 do not join",
         [&](double x) {
             // Both members count as beams by their effective type, but their subtypes differ and
             // that keeps them apart. Unlike the panel above, the neighbour cuts nothing away
             // either.
             MakeBeam(x + 4, 0, x + 4, 4, 0.25, 0.125, OBJ_BEAM, 0);
             return &MakeBeam(x, 0, x + 4, 0);
         },
         {{0, {0, -r}, {0, r}}, {1, {0, -r}, {4, -r}}, {2, {4, -r}, {4, r}}, {3, {0, r}, {4, r}}},
         0, false},
        {"a cut past the far end frees the end",
         [&](double x) {
             // Both members reach the shared joint from the left at an angle of about 3.4 degrees.
             // The upper side would meet the neighbour's lower side about 4.17 m back from the
             // joint, beyond the start of a beam that is 1 m long. The end is left square and
             // marked with OBJF2_RTRIM.
             MakeBeam(x - 4, 0.3, x + 1, 0);
             return &MakeBeam(x, 0, x + 1, 0);
         },
         {{0, {0, -r}, {0, r}}, {1, {0, -r}, {1, -r}}, {2, {1, -r}, {1, r}}, {3, {0, r}, {1, r}}},
         OBJF2_RTRIM, false},
        {"slab edge along its axis",
         [&](double x) { return &MakeBeam(x, 0, x + 4, 0, 0.0, 0.0, OBJ_STRUCT_SLAB_EDGE, 44); },
         {{0, {0, 0}, {0, 0}}, {1, {0, 0}, {4, 0}}, {2, {4, 0}, {4, 0}}, {3, {0, 0}, {4, 0}}},
         0, false},
    };
    // The members are all built before the window is regenerated, so one regeneration serves the
    // whole table. The offset x must grow in the same steps here and in the checking loop.
    std::vector<CBeam*> built;
    double x = 0;
    for (const Case& c : cases) {
        built.push_back(c.build(x));
        x += 100;
    }
    window->Regenerate();
    // A freed end stays out of later joins: the second regeneration builds it afresh.
    window->Regenerate();
    x = 0;
    for (size_t i = 0; i < std::size(cases); ++i, x += 100) {
        const Case& c = cases[i];
        CBeam& beam = *built[i];
        // Rebuilds this member alone, which discards the cuts made at the joints with columns and
        // leaves the trims the member makes itself.
        if (c.memberLevel)
            beam.Regenerate();
        std::vector<EDGE> expected = c.outline;
        for (EDGE& e : expected) {
            e.start.x += x;
            e.end.x += x;
        }
        ExpectOutline(beam, expected, c.name);
        EXPECT_EQ(beam.GetFlags2() & (OBJF2_LTRIM | OBJF2_RTRIM), c.flags2) << c.name;
        for (const OUTLINE_SEGMENT& piece : beam.GetOutline())
            EXPECT_EQ(piece.visible, 1) << c.name;
    }
}

// Beams round a rectangle with a column at each corner, one of which reaches over the far end
// of one side of a beam it holds (and not of the other), or lies past the beam's far end. Built
// and joined with the joints taken in one order and then in the other, every beam's outline is
// the same to the last bit: a regeneration takes the joints in the order of the set, a local
// one in the order it reaches them.
TEST_F(BeamTest, OutlinesDoNotDependOnTheOrderOfTheJoints)
{
    // The odd column's section is given by its size and by how far it reaches to the left of its
    // joint (deltaX) and above it (deltaY).
    struct Case {
        const char* name;
        int corner;                                 // the odd column's, of (0, 0), (8, 0), (8, 5), (0, 5)
        double xLength, yLength, deltaX, deltaY;    // its section
    };
    // In the first case the column at (0, 0) covers x from -0.2 to 8.5 and y from 0 to 0.3. The
    // bottom beam's upper side at 0.125 lies inside it past the far end at 8, while the lower side
    // at -0.125 never meets it. In the last case deltaX = -8.5 puts the column at 8.5 to 9, clear
    // of the beam although it belongs to the start joint.
    const Case cases[] = {
        {"at the start, over the upper side's far end", 0, 8.7, 0.3, 0.2, 0.3},
        {"at the end, over the lower side's far end", 1, 8.7, 0.3, 8.5, 0.0},
        {"on an upright beam, over one side's far end", 3, 0.3, 5.7, 0.0, 0.2},
        {"past the far end, not over it", 0, 0.5, 0.6, -8.5, 0.3},
    };
    double x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case stands 100 m right of the previous one.
        const POINT2D corners[4] = {{x, 0}, {x + 8, 0}, {x + 8, 5}, {x, 5}};
        x += 100;
        for (int i = 0; i < 4; ++i) {
            if (i == c.corner)
                MakeColumn(corners[i].x, corners[i].y, c.xLength, c.yLength, c.deltaX, c.deltaY);
            else
                MakeColumn(corners[i].x, corners[i].y, 0.4, 0.4, 0.2, 0.2);
        }
        std::vector<CBeam*> beams;
        // The modulo closes the ring: the fourth beam goes from the last corner back to the first,
        // so each joint holds two beams and a column.
        for (int i = 0; i < 4; ++i)
            beams.push_back(&MakeBeam(corners[i].x, corners[i].y, corners[(i + 1) % 4].x, corners[(i + 1) % 4].y));
        window->Regenerate();
        std::vector<CNode*> joints;
        for (const POINT2D& p : corners)
            joints.push_back(window->FindNodeAt(p.x, p.y));
        ASSERT_EQ(std::count(joints.begin(), joints.end(), nullptr), 0);
        // Repeats the steps of joining by hand so that the order of the joints can be chosen. The
        // beams are rebuilt first, which removes the cuts of the previous run; then the corners
        // are formed at all four joints; only then are the outlines cut at columns.
        auto joinIn = [&beams](const std::vector<CNode*>& order) {
            for (CBeam* beam : beams)
                beam->Regenerate();
            for (CNode* node : order)
                node->RecomputeJoints();
            // Kept as a separate loop: cutting at one joint while the next is not yet joined would
            // work on sides whose far corner is still to move.
            for (CNode* node : order)
                node->TrimOutlinesAtColumns();
            std::vector<std::vector<double>> outlines;
            for (const CBeam* beam : beams) {
                outlines.emplace_back();
                // The pieces are flattened into plain numbers so that two runs can be compared
                // with exact equality, without the tolerance that EXPECT_POINT allows.
                for (const OUTLINE_SEGMENT& piece : beam->GetOutline())
                    outlines.back().insert(outlines.back().end(),
                                           {double(piece.edge), piece.segment.start.x, piece.segment.start.y,
                                            piece.segment.end.x, piece.segment.end.y});
            }
            return outlines;
        };
        const auto forwards = joinIn(joints);
        const auto backwards = joinIn({joints.rbegin(), joints.rend()});
        for (size_t i = 0; i < beams.size(); ++i)
            EXPECT_EQ(forwards[i], backwards[i]) << "beam " << i;
    }
}

// Points 0 to 2 are the left corner, right corner and axis point of the start, and 3 to 5 the same
// at the far end. They follow the joined outline: at the right angle the left corner is drawn in
// to 3.875 and the right one pushed out to 4.125, while the axis point stays on the joint.
TEST_F(BeamTest, OutlinePointsAreTheOutermostCorners)
{
    CBeam& a = MakeBeam(0, 0, 4, 0);
    MakeBeam(4, 0, 4, 4);
    window->Regenerate();
    const std::pair<int, POINT2D> points[] = {
        {0, {0, 0.125}}, {1, {0, -0.125}}, {2, {0, 0}},
        {3, {3.875, 0.125}}, {4, {4.125, -0.125}}, {5, {4, 0}},
    };
    for (const auto& [index, expected] : points) {
        POINT2D p;
        a.GetOutlinePoint(index, &p);
        SCOPED_TRACE(index);
        EXPECT_POINT(p, expected.x, expected.y);
    }
    LINE2D line;
    a.GetEdgeLine(1, &line);
    // The test points lie outside the beam, at x = 7 and x = -9, because the returned lines are
    // unbounded and don't end with the side they are taken from.
    EXPECT_NEAR(std::fabs(line.Evaluate({7, -0.125})), 0.0, 1e-12);
    a.GetLeftSideLine(&line);
    EXPECT_NEAR(std::fabs(line.Evaluate({-9, 0.125})), 0.0, 1e-12);
}

// The point is moved along the axis by its distance from the start, and that distance carries no
// sign: 1 m behind the start comes out 1 m ahead of it. Beyond the far end nothing is clamped, so
// x = 12 stays 12 on a beam of 10 m.
TEST_F(BeamTest, SnapNearestMirrorsPointsBehindTheStart)
{
    CBeam& beam = MakeBeam(0, 0, 10, 0);
    const std::pair<POINT2D, POINT2D> cases[] = {
        {{-1, 0}, {1, 0}}, {{4, 3}, {4, 0}}, {{12, -1}, {12, 0}},
    };
    for (const auto& [in, out] : cases) {
        POINT2D p = in;
        EXPECT_TRUE(beam.SnapNearest(&p, false));
        EXPECT_POINT(p, out.x, out.y);
    }
    POINT2D mid{3, 3};
    // The midpoint depends on the member alone, not on where the given point was. With the second
    // argument true a joint is also left at (5, 0) as the window's snapped node.
    EXPECT_TRUE(beam.SnapMidpoint(&mid, true));
    EXPECT_POINT(mid, 5, 0);
    ASSERT_NE(window->GetSnappedNode(), nullptr);
    EXPECT_EQ(window->GetSnappedNode()->GetX(), 5.0);
    POINT2D end{0, 0};
    // The answer is false although the point lies exactly on the start.
    EXPECT_FALSE(beam.SnapEndpoint(&end, false));
}

// ---------------------------------------------------------------------------------------------
// Split

TEST_F(BeamTest, SplitAtAJointWithUndo)
{
    CBeam& beam = MakeBeam(0, 0, 10, 0);
    beam.SetVertexDelta(1, 0.0, 0.0);
    // Marks the far end as freed before the split. The mark must go with that end to the new part
    // and leave the old member, whose far end is now the cut.
    beam.SetFlags2(OBJF2_RTRIM, true);
    beam.SetHeight(0.65);
    auto* other = new CSlabStandIn(window);
    // A child of another type than a slab doesn't stop the split. It stays with the old member, so
    // the new part must have no children.
    other->SetType(OBJ_LINE);
    other->AssignNewId();
    window->GetObjects().Add(other);
    beam.AddChild(*other);
    window->Regenerate();
    beam.Select();
    const int32_t farJoint = beam.GetNodeId(1);
    CNode* joint = window->FindOrCreateNode(4, 0);

    window->DiscardRedo();
    CDrawObject* made = beam.SplitAtNode(joint, true);
    ASSERT_NE(made, nullptr);
    auto& part = static_cast<CBeam&>(*made);
    // The caller records the new part, and the group of two ties that record to the one for the
    // shortened beam. A single Undo then takes back both; grouping fewer would leave the shortened
    // beam without its other half.
    window->PushUndo(std::make_unique<CCreateUndoRecord>(made, true));
    window->NumberUndoGroup(2);
    window->Regenerate();

    EXPECT_POINT((POINT2D{beam.X(1), beam.Y(1)}), 4, 0);
    EXPECT_POINT((POINT2D{part.X(0), part.Y(0)}), 4, 0);
    EXPECT_POINT((POINT2D{part.X(1), part.Y(1)}), 10, 0);
    EXPECT_EQ(beam.GetNodeId(1), joint->GetId());
    EXPECT_EQ(part.GetNodeId(0), joint->GetId());
    EXPECT_EQ(part.GetNodeId(1), farJoint);
    EXPECT_NE(part.GetId(), beam.GetId());
    EXPECT_EQ(part.GetName(), beam.GetName());
    EXPECT_EQ(part.GetHeight(), 0.65);
    EXPECT_EQ(part.GetChildCount(), 0);
    EXPECT_TRUE(part.IsSelected());
    EXPECT_FALSE(beam.HasFlags2(OBJF2_RTRIM));
    EXPECT_FALSE(part.HasFlags2(OBJF2_LTRIM));
    EXPECT_TRUE(part.HasFlags2(OBJF2_RTRIM));
    // The cut ends meet: no end line at the joint.
    for (const OUTLINE_SEGMENT& piece : beam.GetOutline())
        EXPECT_NE(piece.edge, 2);

    // The id is kept because the undo takes the part out of the window. From here on the test goes
    // by the id and doesn't touch the reference again.
    const int32_t partId = part.GetId();
    window->Undo();
    EXPECT_EQ(window->FindObjectById(partId), nullptr);
    EXPECT_POINT((POINT2D{beam.X(1), beam.Y(1)}), 10, 0);
    EXPECT_EQ(beam.GetNodeId(1), farJoint);
    window->Redo();
    ASSERT_NE(window->FindObjectById(partId), nullptr);
    // Redo must bring back the part under the same id and shorten the old member again.
    EXPECT_POINT((POINT2D{beam.X(1), beam.Y(1)}), 4, 0);
}

// A split at an end would give a member of no length, so it is refused without a message. A split
// of a member that carries a slab is refused with one.
TEST_F(BeamTest, SplitIsRefusedWithASlabAndAtAnEnd)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    CBeam& beam = MakeBeam(0, 0, 10, 0);
    const int before = window->GetObjects().GetCount();
    // The second point is 1e-8 off the end: the comparison with the ends allows a tolerance and is
    // not exact.
    for (const POINT2D at : {POINT2D{0, 0}, POINT2D{10, 1e-8}})
        EXPECT_EQ(beam.SplitAtNode(window->FindOrCreateNode(at.x, at.y), false), nullptr);
    EXPECT_TRUE(driver.Boxes().empty());

    auto* slab = new CSlabStandIn(window);
    slab->AssignNewId();
    slab->SetName("D1");
    window->GetObjects().Add(slab);
    beam.AddChild(*slab);
    EXPECT_EQ(beam.SplitAtNode(window->FindOrCreateNode(4, 0), false), nullptr);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, "Döşeme bağlı olan obje bölünemedi !");
    // One more object than before, and that is the slab added above; the refused split has left
    // nothing behind.
    EXPECT_EQ(window->GetObjects().GetCount(), before + 1);
    EXPECT_POINT((POINT2D{beam.X(1), beam.Y(1)}), 10, 0);

    // Erasing the member asks about the slab.
    for (int answer : {IDNO, IDYES}) {
        // The selection is set afresh for each answer, because the previous answer has changed it.
        // With "no" the member loses its selection and the slab stays unselected, so neither would
        // be erased; with "yes" both are selected.
        beam.SetFlags(OBJF_SELECTED, true);
        slab->SetFlags(OBJF_SELECTED, false);
        // The answer has to be in place before SelectDependents, which opens the question and
        // needs a reply at once.
        driver.AnswerBox(answer);
        beam.SelectDependents();
        EXPECT_EQ(driver.Boxes().back().text,
                  "K1 objesi silindiği takdirde D1 döşemesi de silinecektir.\n K1 objesini silmek "
                  "istiyor musumuz ?");
        EXPECT_EQ(beam.IsSelected(), answer == IDYES);
        EXPECT_EQ(slab->IsSelected(), answer == IDYES);
    }
}

// ---------------------------------------------------------------------------------------------
// Labels, fill, erase

TEST_F(BeamTest, LabelTextsAndPoints)
{
    CBeam::SetTextMeasurer(&FakeLabelWidth);
    CBeam& beam = MakeBeam(0, 0, 4, 0, 0.30, 0.15);
    beam.SetName("K12");
    beam.SetHeight(0.60);
    // The length of 3.004 m is not a whole number of centimetres: the text must say 300.
    CBeam& panel = MakeBeam(0, 10, 3.004, 10, 0.25, 0.125, OBJ_BEAM, 17);
    CBeam& plain = MakeBeam(0, 20, 4, 20, 0.25, 0.125);
    plain.SetName("K1");
    window->Regenerate();
    EXPECT_EQ(beam.GetSizeText(), "30/60");
    EXPECT_EQ(beam.GetCombinedText(), "K12 30/60");
    EXPECT_EQ(panel.GetSizeText(), "25/300");
    EXPECT_EQ(plain.GetSizeText(), "25/50");

    // Widths: "K12 30/60" 9 x 0.0625, "30/60" 5 x 0.0625.
    const double combined = 4 - 9 * 0.0625 - 0.02;
    const double size = 4 - 5 * 0.0625 - 0.02;
    struct Case {
        bool together;
        int32_t corner;
        bool nameLeft, sizeLeft;
        POINT2D name, size;
    };
    // Corners 0 and 1 are the left and right side at the start, 2 and 3 the same at the far end. A
    // label sits 0.025 above its side line: 0.15 + 0.025 = 0.175 on the left and -0.15 + 0.025 =
    // -0.125 on the right. Drawn apart, the two switches choose the side and the corner is not
    // used. The size point is not checked for combined labels.
    const Case cases[] = {
        {true, 0, false, false, {0.02, 0.175}, {0, 0}},
        {true, 1, false, false, {0.02, -0.125}, {0, 0}},
        {true, 2, false, false, {combined, 0.175}, {0, 0}},
        {true, 3, false, false, {combined, -0.125}, {0, 0}},
        {false, 0, true, true, {0.02, 0.175}, {size, 0.175}},
        {false, 0, false, false, {0.02, -0.125}, {size, -0.125}},
    };
    for (const Case& c : cases) {
        beam.SetLabelSwitches(c.nameLeft, c.sizeLeft, c.together);
        beam.SetCombinedCorner(c.corner);
        // Works out the label points again from the changed switches, with no need to regenerate
        // the window.
        beam.FinishGeometry();
        SCOPED_TRACE(c.together * 10 + c.corner);
        EXPECT_POINT(beam.GetNameLabelPoint(), c.name.x, c.name.y);
        if (!c.together)
            EXPECT_POINT(beam.GetSizeLabelPoint(), c.size.x, c.size.y);
    }
    // The offsets turn with the member: upwards, the right side is +x.
    CBeam& up = MakeBeam(50, 0, 50, 4, 0.30, 0.15);
    window->Regenerate();
    up.SetCombinedCorner(1);
    up.FinishGeometry();
    EXPECT_POINT(up.GetNameLabelPoint(), 50.15 - 0.025, 0.02);
}

// Turns off one window switch at a time and counts the texts each kind draws. A panel's name
// follows the beam name switch, but its size has a switch of its own. Slab edges draw no text in
// any row.
TEST_F(BeamTest, LabelsFollowTheKindSwitches)
{
    CBeam& beam = MakeBeam(0, 0, 4, 0);
    CBeam& panel = MakeBeam(0, 5, 4, 5, 0.25, 0.125, OBJ_BEAM, 17);
    CBeam& tie = MakeBeam(0, 10, 4, 10, 0.25, 0.125, OBJ_TIE_BEAM, 5);
    CBeam& edge = MakeBeam(0, 15, 4, 15, 0.0, 0.0, OBJ_STRUCT_SLAB_EDGE, 44);
    window->Regenerate();
    // With the last switch off the name and the size are separate texts, so turning one off lowers
    // the count from 2 to 1.
    for (CBeam* member : {&beam, &panel, &tie, &edge})
        member->SetLabelSwitches(false, false, false);
    STRUCTURE_DISPLAY& display = window->GetStructureDisplay();
    struct Case {
        // A pointer to the switch to clear, so that the table can name a field. The first row has
        // none and gives the counts with all switches on.
        uint8_t STRUCTURE_DISPLAY::*off;
        int beamTexts, panelTexts, tieTexts;
    };
    const Case cases[] = {
        {nullptr, 2, 2, 2},
        {&STRUCTURE_DISPLAY::beamNames, 1, 1, 2},
        {&STRUCTURE_DISPLAY::panelSizes, 2, 1, 2},
        {&STRUCTURE_DISPLAY::tieBeamNames, 2, 2, 1},
    };
    for (const Case& c : cases) {
        if (c.off)
            display.*c.off = 0;
        auto texts = [this](CBeam& member) {
            device.Clear();
            member.Draw();
            return device.Count("DrawText");
        };
        EXPECT_EQ(texts(beam), c.beamTexts);
        EXPECT_EQ(texts(panel), c.panelTexts);
        EXPECT_EQ(texts(tie), c.tieTexts);
        EXPECT_EQ(texts(edge), 0);
        // Put back so that the next row differs from the full display by its own switch alone.
        if (c.off)
            display.*c.off = 1;
    }
}

// The fill is one polygon of six points: left start, left far end, far axis point, right far end,
// right start, start axis point. The axis points carry it to the joint, and so close the gap
// between filled members that meet there.
TEST_F(BeamTest, FillReachesTheJointOrStopsAtTheCorner)
{
    const int32_t background = window->GetBackgroundColour();
    CBeam& onJoints = MakeBeam(0, 0, 4, 0);
    CBeam& offset = MakeBeam(0, 10, 4, 10);
    offset.SetVertexDelta(1, 0.1, 0.0);
    // One end lies 0.1 off its joint and the other is marked as freed. At both, the axis point
    // falls back on the corner before it, so the fill stops square at the end.
    offset.SetFlags2(OBJF2_LTRIM, true);
    offset.Reconnect();
    CBeam& plainBeam = MakeBeam(0, 20, 4, 20);
    plainBeam.SetPattern(CBeam::kNoPattern);
    CBeam& panel = MakeBeam(0, 30, 4, 30, 0.25, 0.125, OBJ_BEAM, 17);
    CBeam& edge = MakeBeam(0, 40, 4, 40, 0.0, 0.0, OBJ_STRUCT_SLAB_EDGE, 44);
    window->Regenerate();
    auto fills = [this](CBeam& member) {
        device.Clear();
        member.Draw();
        return device.CallsOf("FillPatternPolygon");
    };
    using Points = std::vector<double>;
    struct Case {
        CBeam* member;
        Points args;   // six points, pattern, colour0, colour1
    };
    const double r = 0.125;
    // In the second row the third point repeats the second and the sixth repeats the fifth, which
    // is the fallback to the corner. A panel is filled as well, but with the background colour in
    // both places, so it hides what lies under it.
    const Case cases[] = {
        {&onJoints, {0, r, 4, r, 4, 0, 4, -r, 0, -r, 0, 0, 25004, 4, 7}},
        {&offset, {0, 10 + r, 4, 10 + r, 4, 10 + r, 4, 10 - r, 0, 10 - r, 0, 10 - r, 25004, 4, 7}},
        {&plainBeam, {}},
        {&panel, {0, 30 + r, 4, 30 + r, 4, 30, 4, 30 - r, 0, 30 - r, 0, 30, 25000, double(background),
                  double(background)}},
        {&edge, {}},
    };
    for (const Case& c : cases) {
        const auto calls = fills(*c.member);
        SCOPED_TRACE(c.member->GetName());
        if (c.args.empty()) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_EQ(calls.size(), 1u);
        ASSERT_EQ(calls[0].args.size(), c.args.size());
        for (size_t i = 0; i < c.args.size(); ++i)
            EXPECT_NEAR(calls[0].args[i], c.args[i], 1e-9) << i;
    }
    // The window's fill switches.
    window->GetStructureDisplay().beamFill = 0;
    EXPECT_TRUE(fills(onJoints).empty());
    EXPECT_TRUE(fills(panel).empty());
    window->GetStructureDisplay().beamFill = 1;
    window->GetStructureDisplay().panelFill = 0;
    EXPECT_EQ(fills(onJoints).size(), 1u);
    EXPECT_TRUE(fills(panel).empty());
}

// Erasing draws the same picture again in the background colour. It has to cover exactly what Draw
// put down, so the number of lines is taken from a normal drawing first, and the member's own
// colours must be back in place afterwards.
TEST_F(BeamTest, EraseDrawsEverythingInTheBackgroundAndKeepsTheColours)
{
    const int32_t background = window->GetBackgroundColour();
    CBeam& beam = MakeBeam(0, 0, 4, 0);
    beam.SetLabelSwitches(false, false, false);
    window->Regenerate();
    device.Clear();
    beam.Draw();
    const int lines = device.Count("DrawSolidLine");
    device.Clear();
    beam.Erase();
    EXPECT_EQ(device.Count("DrawSolidLine"), lines);
    for (const RECORDED_CALL& call : device.CallsOf("DrawSolidLine"))
        EXPECT_EQ(call.penColour, background);
    const auto fill = device.CallsOf("FillPatternPolygon");
    ASSERT_EQ(fill.size(), 1u);
    // The arguments hold six points (0 to 11), the pattern (12) and the two colours (13 and 14).
    EXPECT_EQ(fill[0].args[13], background);
    EXPECT_EQ(fill[0].args[14], background);
    EXPECT_EQ(device.Count("DrawText"), 2);
    EXPECT_EQ(beam.GetColour(), 233);
    EXPECT_EQ(beam.GetNameColour(), 235);
    EXPECT_EQ(beam.GetSizeColour(), 235);
    EXPECT_EQ(beam.GetPatternForeground(), 4);
    EXPECT_EQ(beam.GetPatternBackground(), 7);
}

// ---------------------------------------------------------------------------------------------
// 3D

TEST_F(BeamTest, SectionFacesAndRenderMeshHeights)
{
    struct Case {
        int32_t type, subtype;
        double height;
        double zmin, zmax;   // with ELEVATION 0.1; zmin > zmax: no faces
    };
    // Beams hang from the top of the story: 2.8 + 0.1 = 2.9 down to 2.9 - 0.5 = 2.4. Tie beams
    // hang from its floor: 0.1 down to -0.4. A panel stands on the floor: 0.1 up to 0.1 + 2.8 =
    // 2.9.
    const Case cases[] = {
        {OBJ_BEAM, 5, 0.5, 2.4, 2.9},
        {OBJ_TIE_BEAM, 5, 0.5, -0.4, 0.1},
        {OBJ_BEAM, 17, 2.8, 0.1, 2.9},
        {OBJ_STRUCT_SLAB_EDGE, 44, 0.5, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 100 + c.subtype);
        CBeam& member = MakeBeam(0, 0, 4, 0, 0.25, 0.125, c.type, c.subtype);
        member.SetHeight(c.height);
        member.SetElevation(0.1);
        member.SetTexture("beton.bmp");
        window->Regenerate();
        const bool none = c.zmin > c.zmax;

        CFaceModel model;
        member.AddSectionFaces(&model);
        ASSERT_EQ(model.GroupCount(), none ? 0 : 1);
        if (!none) {
            const FACE_GROUP& group = *model.Groups()[0];
            EXPECT_EQ(group.hatchKind, 10);
            EXPECT_EQ(group.jointClass, 10);
            EXPECT_EQ(group.texture, "beton.bmp");
            ASSERT_EQ(group.FaceCount(), 6);
            double zmin = 1e9, zmax = -1e9;
            for (const auto& face : group.faces)
                for (const POINT3D& p : face->vertices) {
                    zmin = std::min(zmin, p.z);
                    zmax = std::max(zmax, p.z);
                }
            EXPECT_NEAR(zmin, c.zmin, 1e-12);
            EXPECT_NEAR(zmax, c.zmax, 1e-12);
        }
        for (const auto kind : {CRenderer::KIND_OPENGL, CRenderer::KIND_PERSPECTIVE}) {
            CRenderer scene(kind, "t");
            member.AddRenderMesh(&scene);
            int count = 0;
            double lowest = 1e9;
            for (const auto& s : scene.Stories())
                for (const auto& g : s->groups)
                    for (const auto& p : g->polygons) {
                        ++count;
                        for (const POINT3D& v : p->vertices)
                            lowest = std::min(lowest, v.z);
                    }
            // The perspective renderer gets four of the six faces of the box, the OpenGL one gets
            // them all.
            EXPECT_EQ(count, none ? 0 : kind == CRenderer::KIND_OPENGL ? 6 : 4);
            if (count > 0) {
                // The mesh lies 0.0001 higher than the section faces, so the two heights can't be
                // compared without this amount.
                EXPECT_NEAR(lowest, c.zmin + 0.0001, 1e-12);
            }
        }
        // The next kind is built on the same spot, so this member has to go first. It leaves its
        // joints while it still exists; RemoveByKey then takes it out of the list and hands back
        // the pointer to be deleted.
        member.Disconnect();
        delete window->GetObjects().RemoveByKey(member.GetId());
    }
    // The section's switches: beams and panels by the beam switch, tie beams by the
    // foundation switch; the renderer's selected-only mode.
    CBeam& beam = MakeBeam(0, 0, 4, 0);
    CBeam& tie = MakeBeam(0, 5, 4, 5, 0.25, 0.125, OBJ_TIE_BEAM, 5);
    window->Regenerate();
    // Each round turns off one of the two switches with the other left on, so exactly one of the
    // two members may add its group.
    for (const size_t off : {SectionSwitch::Beams, SectionSwitch::Foundations}) {
        SECTION_LINE line;
        line.settings.fill(1);
        line.settings[off] = 0;
        CFaceModel model(&line);
        beam.AddSectionFaces(&model);
        tie.AddSectionFaces(&model);
        ASSERT_EQ(model.GroupCount(), 1);
    }
    CRenderer selectedOnly(CRenderer::KIND_OPENGL, "t");
    selectedOnly.SetSelectedOnly(true);
    beam.AddRenderMesh(&selectedOnly);
    // The beam is not selected, so nothing may be added. The next polygon id equal to that of an
    // untouched renderer shows that not even a number was used up.
    EXPECT_EQ(selectedOnly.GetNextPolygonId(), CRenderer(CRenderer::KIND_OPENGL, "u").GetNextPolygonId());
}

} // namespace

// What a regeneration leaves of one object, bit for bit: its box, vertices and outlines.
std::vector<double> RegeneratedState(CDrawObject& object)
{
    const BOX2D& box = object.GetBox();
    std::vector<double> state = {box.xmin, box.ymin, box.xmax, box.ymax};
    for (int i = 0; i < object.GetVertexCount(); ++i) {
        state.push_back(object.X(i));
        state.push_back(object.Y(i));
    }
    // An object can have up to two outlines, and one that it doesn't have comes back as null and
    // is passed over. The edge number and visibility go in too, so pieces at the right place but
    // of the wrong kind still count as a difference.
    for (int which = 0; which < 2; ++which)
        if (const OUTLINE_LIST* outline = GetOutlineList(object, which))
            for (const OUTLINE_SEGMENT& piece : *outline)
                state.insert(state.end(),
                             {piece.segment.start.x, piece.segment.start.y, piece.segment.end.x,
                              piece.segment.end.y, double(piece.edge), double(piece.visible)});
    return state;
}

// A large drawing's regeneration asks memory for the joints' members ahead of its joining
// and trimming passes; the members must come out exactly as in a small drawing.
TEST_F(BeamTest, ALargeDrawingJoinsAndTrimsItsMembersAsASmallOneDoes)
{
    // 3 x 3 rooms of plastered walls with beams over them on shared joints, columns at every
    // other crossing, and a slanted wall and beam across one room: joints of two to six
    // members, lists longer than a joint keeps inside itself.
    auto rooms = [](CDrawWnd* w) {
        // Keeps the objects in the order they were made. That order is the same in both drawings,
        // so equal positions mean corresponding objects even though their ids differ.
        std::vector<CDrawObject*> made;
        auto onJoints = [w, &made](CDrawObject* object, POINT2D a, POINT2D b) {
            object->AssignNewId();
            object->SetVertexXY(0, a.x, a.y);
            object->SetVertexXY(1, b.x, b.y);
            w->GetObjects().Add(object);
            for (int end = 0; end < 2; ++end) {
                // Found or created by position, so members that end at the same crossing share one
                // joint. The joint then lists them in the order in which they are attached here.
                CNode* node = w->FindOrCreateNode(object->X(end), object->Y(end));
                object->SetNodeId(end, node->GetId());
                node->Attach(*object);
            }
            made.push_back(object);
        };
        auto edge = [w, &onJoints](POINT2D a, POINT2D b) {
            auto* wall = new CWall(w, OBJ_WALL);
            wall->SetThickness(0.2);
            wall->SetDelta(0.1);
            wall->SetFlags2(OBJF2_PLASTER, true);
            wall->SetPlasterThickness(0.02);
            onJoints(wall, a, b);
            auto* beam = new CBeam(w, OBJ_BEAM, 5);
            beam->SetThickness(0.25);
            beam->SetDelta(0.125);
            onJoints(beam, a, b);
        };
        for (int i = 0; i <= 3; ++i)
            for (int j = 0; j <= 3; ++j) {
                const double x = 4.0 * j, y = 4.0 * i;
                // Columns stand at 8 of the 16 crossings, so joints with and without a column are
                // both covered.
                if ((i + j) % 2 == 0) {
                    auto* column = new CColumn(w);
                    column->AssignNewId();
                    column->SetOrigin({x, y});
                    w->GetObjects().Add(column);
                    column->ConnectNew();
                    column->SetRectangle(0.3, 0.3, 0.15, 0.15);
                    made.push_back(column);
                }
                // Each crossing starts the edges to its right and upwards, which gives 24 edges
                // without doubles; the limits keep the last column and row from reaching outside
                // the grid.
                if (j < 3)
                    edge({x, y}, {x + 4.0, y});
                if (i < 3)
                    edge({x, y}, {x, y + 4.0});
            }
        edge({4.0, 4.0}, {8.0, 8.0});
        return made;
    };
    std::vector<CDrawObject*> small = rooms(window);
    window->Regenerate();

    CDrawWnd* large = project.InsertStory(1, true)->GetWindow();
    // The filler lines are 0.6 long at a spacing of 1, so no two share an end and each adds two
    // joints. They start at x = 100, well away from the rooms, which end at 12, and are there
    // purely to make the drawing large.
    for (int i = 0; i < 40000; ++i) {
        auto* line = new CLine(large);
        line->AssignNewId();
        line->SetVertexXY(0, 100.0 + (i % 200), (i / 200) * 1.0);
        line->SetVertexXY(1, 100.6 + (i % 200), (i / 200) * 1.0);
        large->GetObjects().Add(line);
        line->ConnectNew();
    }
    std::vector<CDrawObject*> inLarge = rooms(large);
    large->Regenerate();

    ASSERT_EQ(small.size(), inLarge.size());
    int differing = 0;
    // Adds one for each object whose numbers are not exactly equal, so a failure gives a single
    // count instead of thousands of values.
    for (size_t i = 0; i < small.size(); ++i)
        differing += RegeneratedState(*small[i]) != RegeneratedState(*inLarge[i]);
    EXPECT_EQ(differing, 0);
    for (int i = 0; i <= 3; ++i)
        for (int j = 0; j <= 3; ++j) {
            const CNode* a = window->FindNodeAt(4.0 * j, 4.0 * i);
            const CNode* b = large->FindNodeAt(4.0 * j, 4.0 * i);
            ASSERT_TRUE(a && b);
            // The order in a joint's list matters as well as its contents. The ids can't be
            // compared between two drawings, so each id is turned into its object's position in
            // the creation order.
            for (int list : {NODE_LIST_WALLS, NODE_LIST_BEAMS, NODE_LIST_COLUMNS}) {
                std::vector<size_t> orderA, orderB;
                for (int32_t id : a->GetList(list))
                    orderA.push_back(size_t(std::find(small.begin(), small.end(),
                                                      window->FindObjectById(id)) -
                                            small.begin()));
                for (int32_t id : b->GetList(list))
                    orderB.push_back(size_t(std::find(inLarge.begin(), inLarge.end(),
                                                      large->FindObjectById(id)) -
                                            inLarge.begin()));
                EXPECT_EQ(orderA, orderB) << "joint at " << j << ", " << i << ", list " << list;
            }
        }
    // The slanted wall makes the middle joint five walls long (its list outgrew the joint).
    EXPECT_EQ(window->FindNodeAt(4.0, 4.0)->GetList(NODE_LIST_WALLS).size(), 5u);
}
