#include "model/Settings.h"
#include "model/SettingsRanges.h"

#include "model/ZelFile.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const char* const kHeader = "SETTINGS TEST";

} // namespace

TEST(Settings, RecordsTileTheBlocks)
{
    size_t next = 0;
    for (int r = 0; r < SETTINGS_RECORD_COUNT; ++r) {
        EXPECT_EQ(CSettings::Info(SettingsRecord(r)).offset, next) << CSettings::Info(SettingsRecord(r)).name;
        next += CSettings::Info(SettingsRecord(r)).size;
    }
    EXPECT_EQ(next, CSettings::kSize);
    EXPECT_EQ(CSettings::kSize, 11664u);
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
        size_t end = 0;
        for (const auto& f : fields) {
            EXPECT_NE(f.kind, '?') << info.name << " +" << f.offset;
            EXPECT_GE(f.offset, end) << info.name << " +" << f.offset << " overlaps";
            end = f.offset + f.size;
            EXPECT_LE(end, info.size) << info.name << " +" << f.offset;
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
        size_t offset;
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
        const double v = n.kind == 'i' ? s.GetInt(n.offset) : n.kind == 'b' ? s.GetByte(n.offset)
                                                                             : s.GetDouble(n.offset);
        EXPECT_EQ(v, n.value) << "block offset " << n.offset;
    }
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
    for (size_t i = 16; i < 1047; ++i)
        ASSERT_EQ(bitmap.GetByte(i), 0) << i;
    EXPECT_EQ(bitmap.GetByte(1047), 1);
    // The unset second light counter and the stair texts' gaps.
    EXPECT_EQ(s.Record(LIGHT_DEFAULTS).GetInt(LightField::SecondCounter), 0);
    const CRawRecord stair = s.Record(STAIR_DEFAULTS);
    for (size_t i = 1344 + 11; i < 1392; ++i)
        ASSERT_EQ(stair.GetByte(i), 0) << i;
}

TEST(Settings, GeneralOptionsDefaults)
{
    const GENERAL_OPTIONS o;
    const uint8_t expected[16] = {1, 1, 1, 1, 0, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(o.Data(), o.Data() + 16), std::vector<uint8_t>(expected, expected + 16));
}

TEST(Settings, BlocksRoundTripByteForByte)
{
    CTempDir dir;
    const std::string path = dir.File("s.set");
    CSettings settings;
    settings.Record(SECTION_DEFAULTS).SetText(SectionField::NextName, SectionField::NameSize, "1");
    settings.SetByte(11050, 0xEE);   // a byte no default sets
    const CSettingsExtra extra;
    {
        ZEL_FILE f(path, ZEL_FILE::MODE_WRITE, kHeader, false);
        settings.Write(f);
        extra.Write(f);
        ASSERT_TRUE(f.Close());
    }
    ZEL_FILE f(path, ZEL_FILE::MODE_READ, kHeader, false);
    EXPECT_EQ(f.BytesLeft(), 11664u + 2048u);
    CSettings settingsBack;
    CSettingsExtra extraBack;
    extraBack.SetInt(0, 99);
    ASSERT_TRUE(settingsBack.Read(f));
    ASSERT_TRUE(extraBack.Read(f));
    EXPECT_TRUE(settingsBack == settings);
    EXPECT_TRUE(extraBack == extra);
    EXPECT_EQ(settingsBack.Record(SECTION_DEFAULTS).GetText(SectionField::NextName, SectionField::NameSize), "1");

    // A short block leaves the destination unchanged.
    CSettingsExtra untouched;
    untouched.SetInt(0, 5);
    const CSettingsExtra before = untouched;
    EXPECT_FALSE(untouched.Read(f));
    EXPECT_TRUE(untouched == before);
}

TEST(Settings, TextFieldsAreBoundedAndCut)
{
    CSettings s;
    CRawRecord r = s.Record(DRAFTING_DEFAULTS);
    r.SetText(DraftingField::DraftLineType, DraftingField::DraftLineTypeSize, [] { std::string t; for (int i = 0; i < 40; ++i) t += "Ş"; return t; }());
    const std::string back = r.GetText(DraftingField::DraftLineType, DraftingField::DraftLineTypeSize);
    EXPECT_EQ(back.size(), 26u * 2);   // 26 characters of two UTF-8 bytes
    EXPECT_EQ(r.GetByte(DraftingField::DraftLineType + 26), 0);
    // A field filled to its end without a NUL does not run into the next field.
    for (size_t i = 0; i < 24; ++i)
        s.Record(COLUMN_DEFAULTS).SetByte(ColumnField::PolygonSection + i, 'a');
    EXPECT_EQ(s.Record(COLUMN_DEFAULTS).GetText(ColumnField::PolygonSection, ColumnField::PolygonSectionSize),
              std::string(24, 'a'));
}

// A number that new objects take from the block must be one a project can hold: a wall made
// from a NaN height or a 1e300 elevation was saved into a project that never opened again.
TEST(Settings, SizesOutsideTheModelAreOutOfRange)
{
    EXPECT_TRUE(CSettings().SizesInRange());
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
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
        CSettings s;
        s.Record(c.record).SetDouble(c.field, c.value);
        EXPECT_EQ(s.SizesInRange(), c.inRange) << c.name;
    }
}

// Every integer of the render record with a range: its two ends are kept, one beyond either
// makes the block out of range (and so the file that holds it damaged). The picture side and
// the frame count size the picture memory and the flight's samples.
TEST(Settings, RenderIntegersOutsideTheirRangeAreOutOfRange)
{
    struct Case {
        size_t offset;
        int32_t low, high;
    };
    const Case expected[] = {
        {124, std::numeric_limits<int32_t>::min(), 8192}, {132, std::numeric_limits<int32_t>::min(), 8192},
        {140, 0, 500}, {188, 0, 100000}, {508, 0, 2}, {516, 0, 1}, {524, 0, 2}, {532, 3, 12}, {540, 0, 1},
    };
    for (const Case& c : expected) {
        int32_t low = 1, high = 0;
        ASSERT_TRUE(SettingsIntRange(RENDER_DEFAULTS, c.offset, low, high)) << "+" << c.offset;
        EXPECT_EQ(low, c.low) << "+" << c.offset;
        EXPECT_EQ(high, c.high) << "+" << c.offset;
        const auto inRange = [&](int64_t value) {
            CSettings s;
            s.Record(RENDER_DEFAULTS).SetInt(c.offset, int32_t(value));
            return s.SizesInRange();
        };
        EXPECT_TRUE(inRange(c.low)) << "+" << c.offset;
        EXPECT_TRUE(inRange(c.high)) << "+" << c.offset;
        if (c.low > std::numeric_limits<int32_t>::min()) {
            EXPECT_FALSE(inRange(int64_t(c.low) - 1)) << "+" << c.offset;
        }
        EXPECT_FALSE(inRange(int64_t(c.high) + 1)) << "+" << c.offset;
        EXPECT_FALSE(inRange(std::numeric_limits<int32_t>::max())) << "+" << c.offset;
    }
    // Every integer of the record's defaults is either ranged above or taken in any value
    // where it is used: the chosen camera, the first frame, the frame rate.
    for (const SETTINGS_DEFAULT_FIELD& f : SettingsDefaultFields(RENDER_DEFAULTS)) {
        if (f.kind != 'i')
            continue;
        int32_t low = 0, high = 0;
        const bool ranged = SettingsIntRange(RENDER_DEFAULTS, f.offset, low, high);
        const bool free = f.offset == 180 || f.offset == 196 || f.offset == 204;
        EXPECT_NE(ranged, free) << "+" << f.offset;
        if (ranged) {
            EXPECT_TRUE(f.number >= low && f.number <= high) << "default of +" << f.offset;
        }
    }
}

TEST(Settings, ResetAsksAndRestoresEveryBlock)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    TheSettings().SetInt(11140, 9);
    TheSettingsExtra().SetInt(1000, 3);
    TheGeneralOptions().SetByte(GENERAL_OPTIONS::Autosave, 1);

    driver.AnswerBox(IDNO);
    EXPECT_FALSE(RunSettingsReset());
    EXPECT_EQ(TheSettings().GetInt(11140), 9);

    driver.AnswerBox(IDYES);
    EXPECT_TRUE(RunSettingsReset());
    EXPECT_TRUE(TheSettings() == CSettings());
    EXPECT_TRUE(TheSettingsExtra() == CSettingsExtra());
    EXPECT_TRUE(TheGeneralOptions() == GENERAL_OPTIONS());
    ASSERT_EQ(driver.Boxes().size(), 2u);
    EXPECT_EQ(driver.Boxes()[0].text, "Bütün ayarlar, ilk haline getirilecek.\nEmin misiniz ?");
    EXPECT_EQ(driver.Boxes()[0].flags, unsigned(MB_YESNO | MB_ICONQUESTION));
}
