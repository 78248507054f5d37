/*
 * Pins down the layout, defaults, file form and value limits of the settings blocks CSettings,
 * CSettingsExtra and GENERAL_OPTIONS. Bytes are reached either by an offset from the start of a
 * block or through a CRawRecord, a view of one record that writes straight into its block. The
 * tests build local blocks, which start out with the defaults, and compare them with literal
 * numbers or with the tables of default fields and integer ranges. Only the reset test changes the
 * program-wide blocks, and it ends with them at their defaults. A deliberate change of layout,
 * default or range has to be repeated here.
 */
#include "model/Settings.h"
#include "model/SettingsRanges.h"

#include "model/ZelFile.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>
#include <limits>

namespace {

// Writer and reader of the test file are opened with the same header text, so it is kept in one
// place.
const char* const kHeader = "SETTINGS TEST";

} // namespace

TEST(Settings, RecordsTileTheBlocks)
{
    // The running sum of the sizes so far. A record that starts anywhere else leaves a gap or
    // overlaps its predecessor, so the records must follow each other in the order of the
    // enumeration.
    size_t next = 0;
    for (int r = 0; r < SETTINGS_RECORD_COUNT; ++r) {
        EXPECT_EQ(CSettings::Info(SettingsRecord(r)).offset, next) << CSettings::Info(SettingsRecord(r)).name;
        next += CSettings::Info(SettingsRecord(r)).size;
    }
    // With the sum equal to the block size, no bytes are left over behind the last record.
    EXPECT_EQ(next, CSettings::kSize);
    // The literal sizes matter because the blocks go to the file whole: a changed size changes the
    // length of what is written and read.
    EXPECT_EQ(CSettings::kSize, 11664u);
    // Offsets in the second block count from its own start, so the sum begins again at zero.
    next = 0;
    for (int r = 0; r < SETTINGS_EXTRA_RECORD_COUNT; ++r) {
        EXPECT_EQ(CSettingsExtra::Info(SettingsExtraRecord(r)).offset, next);
        next += CSettingsExtra::Info(SettingsExtraRecord(r)).size;
    }
    EXPECT_EQ(next, CSettingsExtra::kSize);
    EXPECT_EQ(CSettingsExtra::kSize, 2048u);
    EXPECT_EQ(GENERAL_OPTIONS::kSize, 16u);
}

TEST(Settings, DefaultFieldsLieInsideTheirRecordWithoutOverlap)
{
    for (int r = 0; r < SETTINGS_RECORD_COUNT; ++r) {
        const auto& info = CSettings::Info(SettingsRecord(r));
        const auto fields = SettingsDefaultFields(SettingsRecord(r));
        EXPECT_FALSE(fields.empty()) << info.name;
        // The end of the previous field. Comparing each offset with it finds overlaps, but also
        // demands that the table lists the fields in ascending order. Gaps between fields are
        // allowed.
        size_t end = 0;
        for (const auto& f : fields) {
            EXPECT_NE(f.kind, '?') << info.name << " +" << f.offset;
            EXPECT_GE(f.offset, end) << info.name << " +" << f.offset << " overlaps";
            end = f.offset + f.size;
            EXPECT_LE(end, info.size) << info.name << " +" << f.offset;
            // A text must be strictly shorter than its field, which leaves at least one byte for
            // the closing NUL.
            if (f.kind == 't') {
                EXPECT_LT(f.text.size(), f.size) << info.name << " +" << f.offset;
            }
        }
    }
}

TEST(Settings, NamedFieldsHaveTheirDefaults)
{
    const CSettings s;
    // Block offsets of the fields that the core reads.
    const struct {
        // Counted from the start of the whole block, unlike the record-relative field constants
        // used further down.
        size_t offset;
        // How the bytes are read: 'i' as int32, 'b' as a single byte, 'd' as double.
        char kind;
        double value;
    } numbers[] = {
        {2112 + 12, 'i', 1},   {11048 + 79, 'b', 1},  {11135, 'b', 1},       {11140, 'i', 1},
        {11148, 'i', 1},       {11159, 'b', 1},       {11160, 'd', 4.0},     {11175, 'b', 0},
        {11180, 'i', 1},       {11188, 'i', 7},       {11196, 'i', 5},       {11204, 'i', 28},
        {11212, 'i', 8},       {11220, 'i', 5},       {11228, 'i', 1},       {11048 + 220, 'i', 1},
        {11279, 'b', 1},       {11287, 'b', 1},       {11048 + 311, 'b', 1}, {11048 + 319, 'b', 1},
        {11447, 'b', 1},       {11455, 'b', 0},       {11048 + 415, 'b', 1}, {11048 + 423, 'b', 0},
        {11479, 'b', 1},       {11487, 'b', 0},       {11048 + 440, 'd', 2}, {11048 + 448, 'd', 2},
        {11048 + 456, 'd', -4}, {11048 + 464, 'd', -5}, {11048 + 472, 'd', 26}, {11048 + 480, 'd', 21},
        {11536 + 16, 'd', 0},  {11536 + 64, 'd', 1},  {11536 + 72, 'd', 1},  {11536 + 96, 'd', 0},
        {840 + 268, 'i', 25004}, {1264 + 24, 'd', 2.8}, {9040, 'd', 500},    {9040 + 36, 'i', 1},
        {416 + 420, 'i', 40},  {7328 + 543, 'b', 23},
    };
    for (const auto& n : numbers) {
        // A double holds any int32 or byte exactly, so the one value column serves all three kinds
        // and can be compared without a tolerance.
        const double v = n.kind == 'i' ? s.GetInt(n.offset) : n.kind == 'b' ? s.GetByte(n.offset)
                                                                             : s.GetDouble(n.offset);
        EXPECT_EQ(v, n.value) << "block offset " << n.offset;
    }
    // Texts need the width of their field as well, because GetText reads no further than that.
    const struct {
        size_t offset;
        size_t size;
        const char* text;
    } texts[] = {
        {11232, DraftingField::DraftLineTypeSize, "CONTINUOUS"},
        {416 + 304, ColumnField::PolygonSectionSize, "zel.pol"},
        {7328 + 64, SectionField::NameSize, ""},
        {7328 + 120, SectionField::NameSize, ""},
        {7328 + 624, 32, "HIDDEN"},
        {3608 + 192, 128, "3DMOBLY.KTP"},
        {9088 + 1392, 48, "DOT4"},
    };
    for (const auto& t : texts)
        EXPECT_EQ(s.GetText(t.offset, t.size), t.text) << "block offset " << t.offset;

    // Record-relative access gives the same fields.
    const CRawRecord drafting = s.Record(DRAFTING_DEFAULTS);
    EXPECT_EQ(drafting.GetInt(DraftingField::JointRadius), 1);
    EXPECT_EQ(drafting.GetText(DraftingField::DraftLineType, DraftingField::DraftLineTypeSize),
              "CONTINUOUS");
    LOGFONT font, expected;
    // The expected font comes from the same function that supplies the default, so this checks
    // where the font is stored and not what it looks like.
    InitDefaultLogFont(expected);
    font = s.Record(AXIS_DEFAULTS).GetLogFont(12);
    EXPECT_EQ(font, expected);
    EXPECT_EQ(s.Record(LIGHT_DEFAULTS_2).GetInt(LightField::Counter), 1);

    const CSettingsExtra extra;
    EXPECT_EQ(extra.GetInt(ExtraField::WallLikeColumnRatio), 7);
    EXPECT_EQ(extra.GetDouble(ExtraField::SlabUnitWeight), 2.5);
    EXPECT_EQ(extra.Record(EXTRA_RECORD_J).GetDouble(32), 1189.0);
    EXPECT_EQ(extra.Record(EXTRA_RECORD_A).GetDouble(64), 25.0);
    EXPECT_EQ(extra.Record(EXTRA_RECORD_A).GetInt(72), 12);
}

TEST(Settings, BytesThatNoDefaultSetsAreZero)
{
    const CSettings s;
    const CRawRecord bitmap = s.Record(BITMAP_DEFAULTS);
    // Covers bytes 16 to 1046 and stops just before byte 1047, which has the default 1 checked
    // below. ASSERT ends at the first wrong byte; a shifted record would otherwise report up to
    // 1031 failures.
    for (size_t i = 16; i < 1047; ++i)
        ASSERT_EQ(bitmap.GetByte(i), 0) << i;
    EXPECT_EQ(bitmap.GetByte(1047), 1);
    // The unset second light counter and the stair texts' gaps.
    EXPECT_EQ(s.Record(LIGHT_DEFAULTS).GetInt(LightField::SecondCounter), 0);
    const CRawRecord stair = s.Record(STAIR_DEFAULTS);
    // Bytes 1355 to 1391. Leftover memory in such a gap would make two default blocks differ,
    // since the blocks are written and compared as a whole.
    for (size_t i = 1344 + 11; i < 1392; ++i)
        ASSERT_EQ(stair.GetByte(i), 0) << i;
}

TEST(Settings, GeneralOptionsDefaults)
{
    const GENERAL_OPTIONS o;
    const uint8_t expected[16] = {1, 1, 1, 1, 0, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0};
    // The bytes are copied into vectors because == on the raw arrays would compare addresses. A
    // failure then also prints all sixteen values.
    EXPECT_EQ(std::vector<uint8_t>(o.Data(), o.Data() + 16), std::vector<uint8_t>(expected, expected + 16));
}

TEST(Settings, BlocksRoundTripByteForByte)
{
    CTempDir dir;
    const std::string path = dir.File("s.set");
    CSettings settings;
    // Record returns a temporary view, yet the text lands in the block itself; the check after
    // reading back relies on this.
    settings.Record(SECTION_DEFAULTS).SetText(SectionField::NextName, SectionField::NameSize, "1");
    // Such a byte survives only if the block is saved as raw bytes and not field by field.
    settings.SetByte(11050, 0xEE);   // a byte no default sets
    const CSettingsExtra extra;
    {
        // The writer has its own scope and is closed before the same path is opened for reading.
        // The result of Close is checked so that a failed write shows up here and not as a
        // puzzling read.
        ZEL_FILE f(path, ZEL_FILE::MODE_WRITE, kHeader, false);
        settings.Write(f);
        extra.Write(f);
        ASSERT_TRUE(f.Close());
    }
    ZEL_FILE f(path, ZEL_FILE::MODE_READ, kHeader, false);
    // The header has been consumed by opening, so only the two blocks remain: 11664 + 2048 = 13712
    // bytes. They must be read in the order in which they were written.
    EXPECT_EQ(f.BytesLeft(), 11664u + 2048u);
    CSettings settingsBack;
    CSettingsExtra extraBack;
    // The block that was written holds plain defaults, and so would a freshly built one. Without
    // this change a Read that did nothing would pass the comparison below.
    extraBack.SetInt(0, 99);
    ASSERT_TRUE(settingsBack.Read(f));
    ASSERT_TRUE(extraBack.Read(f));
    EXPECT_TRUE(settingsBack == settings);
    EXPECT_TRUE(extraBack == extra);
    EXPECT_EQ(settingsBack.Record(SECTION_DEFAULTS).GetText(SectionField::NextName, SectionField::NameSize), "1");

    // A short block leaves the destination unchanged.
    CSettingsExtra untouched;
    // A value other than the default tells an untouched block from one that was reset on failure.
    untouched.SetInt(0, 5);
    const CSettingsExtra before = untouched;
    // Both blocks have been read, so the file is at its end and a third read finds no bytes at
    // all.
    EXPECT_FALSE(untouched.Read(f));
    EXPECT_TRUE(untouched == before);
}

TEST(Settings, TextFieldsAreBoundedAndCut)
{
    CSettings s;
    // A view into s and not a copy: what is set through it can be read back from the block.
    CRawRecord r = s.Record(DRAFTING_DEFAULTS);
    // Forty letters, 80 bytes in UTF-8, are more than the field holds. Each letter takes one byte
    // in the record, so 26 of them fit in front of the NUL at byte 26. Reading turns them back
    // into UTF-8, 52 bytes in all.
    r.SetText(DraftingField::DraftLineType, DraftingField::DraftLineTypeSize, [] { std::string t; for (int i = 0; i < 40; ++i) t += "Ş"; return t; }());
    const std::string back = r.GetText(DraftingField::DraftLineType, DraftingField::DraftLineTypeSize);
    EXPECT_EQ(back.size(), 26u * 2);   // 26 characters of two UTF-8 bytes
    EXPECT_EQ(r.GetByte(DraftingField::DraftLineType + 26), 0);
    // A field filled to its end without a NUL does not run into the next field.
    for (size_t i = 0; i < 24; ++i)
        s.Record(COLUMN_DEFAULTS).SetByte(ColumnField::PolygonSection + i, 'a');
    // Without a NUL the width of the field ends the text, so exactly the 24 letters come back.
    EXPECT_EQ(s.Record(COLUMN_DEFAULTS).GetText(ColumnField::PolygonSection, ColumnField::PolygonSectionSize),
              std::string(24, 'a'));
}

// A number that new objects take from the block must be one a project can hold: a wall made
// from a NaN height or a 1e300 elevation was saved into a project that never opened again.
TEST(Settings, SizesOutsideTheModelAreOutOfRange)
{
    // The untouched defaults must pass first; otherwise a false result below would say nothing
    // about the field that was changed.
    EXPECT_TRUE(CSettings().SizesInRange());
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    // One double is replaced per case. The limit of 1e9 is itself allowed with either sign, while
    // 1e10 is refused; NaN and the infinities are refused too. The pixel scale of the view
    // settings is held to no such limit, so 1e12 passes there.
    struct Case {
        const char* name;
        SettingsRecord record;
        size_t field;
        double value;
        bool inRange;
    } cases[] = {
        {"wall height NaN", WALL_DEFAULTS, WallField::Height, nan, false},
        // The zero elevations and offsets were listed as pairs of ints and went unchecked.
        {"wall elevation 1e300", WALL_DEFAULTS, WallField::Elevation, 1e300, false},
        {"column offset beyond the limit", COLUMN_DEFAULTS, ColumnField::DeltaX, -1e10, false},
        {"beam offset -inf", TIE_BEAM_DEFAULTS, BeamField::Offset, -inf, false},
        {"footing elevation 1.9e185", FOOTING_DEFAULTS, FootingField::Elevation, 1.9e185, false},
        {"door width +inf", DIO_DEFAULTS, DioField::Width, inf, false},
        {"door offset at the limit", DIO_DEFAULTS, DioField::Delta, 1e9, true},
        {"hatch angle 1e10", HATCH_DEFAULTS, HatchField::Angle, 1e10, false},
        {"strip foundation elevation -1e9", STRIP_FOUNDATION_DEFAULTS, StripFoundationField::Elevation, -1e9, true},
        // Printer scales are the program's own results: any finite one is kept.
        {"view pixels per unit 1e12", VIEW_SETTINGS, ViewField::PixelsPerUnitX, 1e12, true},
        {"view plot window NaN", VIEW_SETTINGS, ViewField::PlotWindow + 24, nan, false},
    };
    for (const Case& c : cases) {
        // A fresh block for each case, so that the one changed field alone decides the result.
        CSettings s;
        s.Record(c.record).SetDouble(c.field, c.value);
        EXPECT_EQ(s.SizesInRange(), c.inRange) << c.name;
    }
}

// Every integer of every record has a range, the program's own defaults lie in it, and the
// fields whose meaning fixes their range have that range: colours the palette, hatches the
// pattern bitmaps, choices their count, the picture side and the frame count what the picture
// memory and the flight's samples are sized for.
TEST(Settings, EveryIntegerOfTheRecordsHasItsRange)
{
    // Serves as the lower bound of fields that are limited only from above.
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // From record and offset within the record to the lowest and highest allowed value. The offset
    // alone would not do as a key, since different records use the same offsets.
    std::map<std::pair<int, size_t>, std::pair<int32_t, int32_t>> table;
    for (const SETTINGS_INT_RANGE& r : SettingsIntRanges()) {
        // emplace reports false when the key is already there, which is how a field listed twice
        // is found.
        EXPECT_TRUE(table.emplace(std::pair{int(r.record), r.offset}, std::pair{r.low, r.high}).second)
            << CSettings::Info(r.record).name << " +" << r.offset << " listed twice";
        // An empty range would hold no value at all, and std::clamp, used on these bounds further
        // down, requires low not to exceed high.
        EXPECT_LE(r.low, r.high) << CSettings::Info(r.record).name << " +" << r.offset;
    }
    // The integers of the defaults, and the three the program keeps without a default.
    std::set<std::pair<int, size_t>> ints = {{LIGHT_DEFAULTS, LightField::SecondCounter},
                                             {LIGHT_DEFAULTS_2, LightField::SecondCounter},
                                             {VIEW_SETTINGS, ViewField::PageHeight}};
    const CSettings defaults;
    for (int record = 0; record < SETTINGS_RECORD_COUNT; ++record)
        for (const SETTINGS_DEFAULT_FIELD& f : SettingsDefaultFields(SettingsRecord(record)))
            if (f.kind == 'i')
                ints.insert({record, f.offset});
    for (const auto& key : ints) {
        const std::string name = std::string(CSettings::Info(SettingsRecord(key.first)).name) + " +" +
                                 std::to_string(key.second);
        const auto found = table.find(key);
        // Must be an ASSERT: the iterator is dereferenced two lines on, which is not allowed for
        // end().
        ASSERT_NE(found, table.end()) << name << " has no range";
        const int32_t value = defaults.Record(SettingsRecord(key.first)).GetInt(key.second);
        EXPECT_TRUE(value >= found->second.first && value <= found->second.second) << name << " default " << value;
    }
    // The loop above found a range for each integer, and the table has no duplicates. Equal counts
    // therefore mean that no range is left without an integer.
    EXPECT_EQ(ints.size(), table.size()) << "a range for something that is no integer of a record";
    EXPECT_TRUE(defaults.SizesInRange());

    struct Expected {
        SettingsRecord record;
        size_t offset;
        int32_t low, high;
    };
    // Written out by hand and not taken from the table, so a wrong entry in the table cannot
    // confirm itself. Each row is record, offset within the record, low and high, both bounds
    // included.
    std::vector<Expected> expected = {
        {RENDER_DEFAULTS, 124, kMin, 8192}, {RENDER_DEFAULTS, 132, kMin, 8192}, {RENDER_DEFAULTS, 140, 0, 500},
        {RENDER_DEFAULTS, 188, 0, 100000}, {RENDER_DEFAULTS, 508, 0, 2}, {RENDER_DEFAULTS, 516, 0, 1},
        {RENDER_DEFAULTS, 524, 0, 2}, {RENDER_DEFAULTS, 532, 3, 12}, {RENDER_DEFAULTS, 540, 0, 1},
        {COLUMN_DEFAULTS, ColumnField::CirclePoints, 10, 120},
        {DIMENSION_DEFAULTS, DimensionField::TextPosition, 1, 3},
        {DIMENSION_DEFAULTS, DimensionField::ExtensionStyle, 0, 3},
        {DIMENSION_DEFAULTS, DimensionField::EndMark, 29014, 29017},
        {DIMENSION_DEFAULTS, DimensionField::Digits, 0, 10},
        {DIO_DEFAULTS, DioField::Reference, 0, 2}, {DIO_DEFAULTS, DioField::MeasuredFrom, 0, 2},
        {STAIR_DEFAULTS, StairField::ConstructionMethod, 0, 3},
        {STAIR_DEFAULTS, StairField::RailingSurfaces, 3, 64},
        {STRIP_FOUNDATION_DEFAULTS, StripFoundationField::CombinedCorner, 0, 3},
        {VIEW_SETTINGS, ViewField::Area, 0, 3},
    };
    // Appends one row per offset to the expected list, which it captures by reference. It must
    // therefore run before the loop that checks the list.
    const auto colours = [&](SettingsRecord record, std::initializer_list<size_t> offsets) {
        for (size_t offset : offsets)
            expected.push_back({record, offset, 0, 500});
    };
    // Works like the helper above, with 25000 and 25061 as the bounds.
    const auto patterns = [&](SettingsRecord record, std::initializer_list<size_t> offsets) {
        for (size_t offset : offsets)
            expected.push_back({record, offset, 25000, 25061});
    };
    colours(COLUMN_DEFAULTS, {ColumnField::OutlineColour, ColumnField::NameColour, ColumnField::SizeColour,
                              ColumnField::HatchColour0, ColumnField::HatchColour1, ColumnField::PlasterColour});
    patterns(COLUMN_DEFAULTS, {ColumnField::HatchPattern});
    // These three records share the field offsets of BeamField, so the same rows are expected for
    // each of them.
    for (SettingsRecord member : {BEAM_DEFAULTS, PANEL_DEFAULTS, TIE_BEAM_DEFAULTS}) {
        colours(member, {BeamField::Colour, BeamField::NameColour, BeamField::SizeColour,
                         BeamField::PatternForeground, BeamField::PatternBackground});
        patterns(member, {BeamField::Pattern});
        expected.push_back({member, BeamField::CombinedCorner, 0, 3});
    }
    colours(WALL_DEFAULTS, {WallField::Colour, WallField::PlasterColour, WallField::HatchColour,
                            WallField::HatchBackground});
    patterns(WALL_DEFAULTS, {WallField::HatchPattern});
    colours(DIO_DEFAULTS, {DioField::AnnotationColour});
    colours(STRIP_FOUNDATION_DEFAULTS, {StripFoundationField::InnerColour, StripFoundationField::OuterColour,
                                        StripFoundationField::NameColour, StripFoundationField::SizeColour});
    colours(FOOTING_DEFAULTS, {FootingField::Colour, FootingField::NameColour, FootingField::SizeColour,
                               FootingField::LineColour, FootingField::InnerColour});
    colours(HATCH_DEFAULTS, {HatchField::Colour, HatchField::BackgroundColour});
    patterns(HATCH_DEFAULTS, {HatchField::BitmapPattern});
    colours(LOAD_DEFAULTS, {LoadField::Colour});
    colours(DIMENSION_DEFAULTS, {DimensionField::TextColour, DimensionField::LineColour, DimensionField::MarkColour});
    colours(DRAFTING_DEFAULTS, {DraftingField::JointColour, DraftingField::ColumnAxisColour,
                                DraftingField::BackgroundColour, DraftingField::SelectionColour,
                                DraftingField::GridColour, DraftingField::AxisBorderColour, DraftingField::DraftColour});
    // The stair colours lie at a regular distance: entry i sits at Colours + i * ColourStep, for i
    // from 0 to 5.
    for (size_t i = 0; i < 6; ++i)
        colours(STAIR_DEFAULTS, {StairField::Colours + i * StairField::ColourStep});
    for (const Expected& e : expected) {
        const std::string name = std::string(CSettings::Info(e.record).name) + " +" + std::to_string(e.offset);
        // Starts as an impossible range, low above high. No expected row looks like that, so a
        // lookup that reports success without filling in both values fails the comparison.
        int32_t low = 1, high = 0;
        ASSERT_TRUE(SettingsIntRange(e.record, e.offset, low, high)) << name;
        EXPECT_EQ(low, e.low) << name;
        EXPECT_EQ(high, e.high) << name;
    }
}

// A value typed or taken from an object goes into the record held in its field's range.
TEST(Settings, AHeldValueLiesInItsFieldsRange)
{
    const int32_t kMax = std::numeric_limits<int32_t>::max();
    // The range of this field is 0 to 500: a value above it becomes 500, one below it becomes 0,
    // and 233 inside it passes unchanged.
    EXPECT_EQ(HeldSettingsInt(WALL_DEFAULTS, WallField::Colour, kMax), 500);
    EXPECT_EQ(HeldSettingsInt(WALL_DEFAULTS, WallField::Colour, -3), 0);
    EXPECT_EQ(HeldSettingsInt(WALL_DEFAULTS, WallField::Colour, 233), 233);
    EXPECT_EQ(HeldSettingsInt(DRAFTING_DEFAULTS, DraftingField::PickDistance, 99999), kMaxScreenPixels);
    // An offset that is no integer field keeps its value.
    EXPECT_EQ(HeldSettingsInt(WALL_DEFAULTS, WallField::Height, kMax), kMax);

    // The two extremes of int32, and the values just outside the common range 0 to 500 on either
    // side.
    for (int32_t value : {std::numeric_limits<int32_t>::min(), kMax, -1, 501}) {
        CSettings s;
        // Puts the same value into all integer fields at once, including those whose range does
        // not start at zero.
        for (const SETTINGS_INT_RANGE& r : SettingsIntRanges())
            s.Record(r.record).SetInt(r.offset, value);
        HoldSettingsIntsInRange(s);
        EXPECT_TRUE(s.SizesInRange()) << value;
        // Being in range is not enough: the result must be the nearest bound, or the value itself
        // where it fits. In a range of 3 to 12, for example, -1 becomes 3 and 501 becomes 12.
        for (const SETTINGS_INT_RANGE& r : SettingsIntRanges())
            EXPECT_EQ(s.Record(r.record).GetInt(r.offset), std::clamp(value, r.low, r.high))
                << CSettings::Info(r.record).name << " +" << r.offset;
    }
}

TEST(Settings, ResetAsksAndRestoresEveryBlock)
{
    // Takes the place of the user: the answer to a message box is set before the call that shows
    // it. The scope object keeps the driver installed until the test ends.
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    // All three program-wide blocks are written to, since one answer has to reset them together.
    TheSettings().SetInt(11140, 9);
    TheSettingsExtra().SetInt(1000, 3);
    TheGeneralOptions().SetByte(GENERAL_OPTIONS::Autosave, 1);

    driver.AnswerBox(IDNO);
    // Refusing returns false and must leave the changed value standing.
    EXPECT_FALSE(RunSettingsReset());
    EXPECT_EQ(TheSettings().GetInt(11140), 9);

    driver.AnswerBox(IDYES);
    EXPECT_TRUE(RunSettingsReset());
    // Comparing whole blocks with newly built ones covers all bytes, not just those changed above.
    EXPECT_TRUE(TheSettings() == CSettings());
    EXPECT_TRUE(TheSettingsExtra() == CSettingsExtra());
    EXPECT_TRUE(TheGeneralOptions() == GENERAL_OPTIONS());
    // One question per call: neither answer leads to a further box. The ASSERT also guards the
    // index used on the next lines.
    ASSERT_EQ(driver.Boxes().size(), 2u);
    EXPECT_EQ(driver.Boxes()[0].text, "Bütün ayarlar, ilk haline getirilecek.\nEmin misiniz ?");
    EXPECT_EQ(driver.Boxes()[0].flags, unsigned(MB_YESNO | MB_ICONQUESTION));
}
