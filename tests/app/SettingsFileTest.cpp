// The global settings file: its exact bytes, a write and read that give the same bytes, the
// files it refuses without changing anything, and the program-folder rule.

#include "app/DesignerApp.h"
#include "app/SettingsFile.h"
#include "architecture/LibraryObject.h"
#include "architecture/Roof.h"
#include "architecture/RoofPlane.h"
#include "geometry/Tolerance.h"
#include "model/SectionFields.h"
#include "model/SettingsRanges.h"
#include "model/ZelFile.h"
#include "platform/LittleEndian.h"
#include "render/LightSource.h"
#include "render/Renderer.h"
#include "structure/Axis.h"
#include "structure/Slab.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace {

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A content with something in every part, so that a swapped or lost part shows.
SETTINGS_FILE_CONTENT SampleContent()
{
    SETTINGS_FILE_CONTENT c;
    c.startFolder = "/home/mimar/projeler/çarşı";
    c.settings.Record(DRAFTING_DEFAULTS).SetByte(DraftingField::FastDrawing, 1);
    c.extra.SetInt(ExtraField::WallLikeColumnRatio, 7);
    c.options.SetInt(GENERAL_OPTIONS::AutosaveMinutes, 12);
    for (size_t i = 0; i < c.pens.size(); ++i)
        c.pens[i] = 0.1 + 0.01 * double(i % 50);
    c.layers = std::make_unique<CLayerTable>();
    return c;
}

constexpr size_t kHeaderBytes = 74;   // the header text and its terminating zero

// The bytes of the sample content's file, and where its settings block starts (after the
// header and the start folder: one byte, a count, the folder's bytes and its zero).
std::vector<uint8_t> SampleFileBytes(const CTempDir& dir)
{
    const std::string path = dir.File("sample.set");
    EXPECT_TRUE(WriteSettingsFile(path, SampleContent()));
    return ReadBytes(path);
}
constexpr size_t kSampleSettingsAt = kHeaderBytes + 5 + std::char_traits<char>::length("/home/mimar/projeler/xarxi") + 1;

} // namespace

TEST(SettingsFile, ItsBytesAreTheHeaderTheFolderTheBlocksThePensAndTheLayers)
{
    CTempDir dir;
    const std::string path = dir.File("tessaro.set");
    const SETTINGS_FILE_CONTENT content = SampleContent();
    ASSERT_TRUE(WriteSettingsFile(path, content));
    const std::vector<uint8_t> bytes = ReadBytes(path);

    ASSERT_EQ(std::strlen(kSettingsFileHeader) + 1, kHeaderBytes);
    ASSERT_GT(bytes.size(), kHeaderBytes);
    EXPECT_EQ(std::memcmp(bytes.data(), kSettingsFileHeader, kHeaderBytes), 0);
    size_t at = kHeaderBytes;
    EXPECT_EQ(bytes[at], 0);   // the string is present
    const int32_t n = int32_t(bytes[at + 1] | bytes[at + 2] << 8 | bytes[at + 3] << 16 | bytes[at + 4] << 24);
    // "ç" and "ş" take one byte each in the file's code page; the zero is counted.
    EXPECT_EQ(n, int32_t(std::strlen("/home/mimar/projeler/xarxi") + 1));
    at += 5 + size_t(n);
    EXPECT_EQ(std::memcmp(bytes.data() + at, content.settings.Data(), 11664), 0);
    at += 11664;
    EXPECT_EQ(std::memcmp(bytes.data() + at, content.extra.Data(), 2048), 0);
    at += 2048;
    EXPECT_EQ(std::memcmp(bytes.data() + at, content.options.Data(), 16), 0);
    at += 16;
    double pen0 = 0.0;
    std::memcpy(&pen0, bytes.data() + at, 8);
    EXPECT_DOUBLE_EQ(pen0, 0.1);
    at += 4008;
    // The layer table is the rest of the file, as the table writes it.
    const std::string tablePath = dir.File("table");
    {
        ZEL_FILE table(tablePath, ZEL_FILE::MODE_WRITE, "", false);
        content.layers->Write(table);
        ASSERT_TRUE(table.Close());
    }
    const std::vector<uint8_t> tableBytes = ReadBytes(tablePath);
    ASSERT_EQ(bytes.size() - at, tableBytes.size() - 1);   // the empty header writes its zero
    EXPECT_TRUE(std::equal(bytes.begin() + long(at), bytes.end(), tableBytes.begin() + 1));

    // Read back and written again: the same bytes.
    SETTINGS_FILE_CONTENT read;
    ASSERT_EQ(ReadSettingsFile(path, read), SettingsReadResult::Read);
    EXPECT_EQ(read.startFolder, content.startFolder);
    const std::string again = dir.File("again.set");
    ASSERT_TRUE(WriteSettingsFile(again, read));
    EXPECT_EQ(ReadBytes(again), bytes);
}

TEST(SettingsFile, DamagedOrForeignFilesAreRefusedAndChangeNothing)
{
    CTempDir dir;
    const std::vector<uint8_t> bytes = SampleFileBytes(dir);
    const size_t folderEnd = kSampleSettingsAt;

    auto withHeader = [&](const char* header) {
        std::vector<uint8_t> b(header, header + std::strlen(header) + 1);
        b.insert(b.end(), bytes.begin() + long(kHeaderBytes), bytes.end());
        return b;
    };
    auto cut = [&](size_t size) { return std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(size)); };
    std::vector<uint8_t> trailing = bytes;
    trailing.push_back(0);
    std::vector<uint8_t> longFolder(bytes.begin(), bytes.begin() + long(kHeaderBytes));
    longFolder.push_back(0);
    const int32_t longLength = 400;
    for (int i = 0; i < 4; ++i)
        longFolder.push_back(uint8_t(longLength >> (8 * i)));
    longFolder.insert(longFolder.end(), size_t(longLength - 1), 'a');
    longFolder.push_back(0);
    longFolder.insert(longFolder.end(), bytes.begin() + long(folderEnd), bytes.end());
    std::vector<uint8_t> hugeLayerCount = bytes;
    const size_t layersAt = folderEnd + 11664 + 2048 + 16 + 4008;
    hugeLayerCount[layersAt + 3] = 0x7f;
    // A hatch spacing or boundary offset no model holds: hatches made from it crashed the sweep.
    const size_t hatchAt = folderEnd + CSettings::Info(HATCH_DEFAULTS).offset;
    auto withHatchValue = [&](size_t field, double value) {
        std::vector<uint8_t> b = bytes;
        PutDoubleLE(b.data() + hatchAt + field, value);
        return b;
    };
    // Sizes of the other kinds' new objects: a wall or door made from them saved into a project
    // that did not open again.
    auto withValue = [&](SettingsRecord record, size_t field, double value) {
        std::vector<uint8_t> b = bytes;
        PutDoubleLE(b.data() + folderEnd + CSettings::Info(record).offset + field, value);
        return b;
    };

    struct CASE {
        const char* name;
        std::vector<uint8_t> bytes;
        SettingsReadResult expected;
    };
    const CASE cases[] = {
        {"an older version", withHeader("ZEL BUILDING DESIGNER SETTINGS FILE\r\nVer 3 SubVer 36\r\nCopyright Korvana\r\n"),
         SettingsReadResult::WrongHeader},
        {"another file", withHeader("ZEL BUILDING DESIGNER PROJECT FILE\r\n"), SettingsReadResult::WrongHeader},
        {"empty", {}, SettingsReadResult::WrongHeader},
        {"header only", cut(kHeaderBytes), SettingsReadResult::Damaged},
        {"inside the folder", cut(kHeaderBytes + 7), SettingsReadResult::Damaged},
        {"inside the settings block", cut(folderEnd + 5000), SettingsReadResult::Damaged},
        {"inside the pens", cut(folderEnd + 11664 + 2048 + 16 + 100), SettingsReadResult::Damaged},
        {"inside the layers", cut(bytes.size() - 3), SettingsReadResult::Damaged},
        {"bytes after the layers", trailing, SettingsReadResult::Damaged},
        {"a folder longer than its field", longFolder, SettingsReadResult::Damaged},
        {"a layer count that does not fit", hugeLayerCount, SettingsReadResult::Damaged},
        {"hatch spacing 1.9e185", withHatchValue(HatchField::FirstSpacing, 1.9e185), SettingsReadResult::Damaged},
        {"hatch offset 1.9e185", withHatchValue(HatchField::Offset, 1.9e185), SettingsReadResult::Damaged},
        {"hatch offset beyond the model limit", withHatchValue(HatchField::Offset, -1e10), SettingsReadResult::Damaged},
        {"hatch angle not a number", withHatchValue(HatchField::Angle, std::nan("")), SettingsReadResult::Damaged},
        {"wall elevation 1e300", withValue(WALL_DEFAULTS, WallField::Elevation, 1e300), SettingsReadResult::Damaged},
        {"door width not a number", withValue(DIO_DEFAULTS, DioField::Width, std::nan("")), SettingsReadResult::Damaged},
    };

    // Through the application: nothing of its state may change.
    CDesignerApp& app = TheApp();
    const CSettings before = TheSettings();
    const double pen = app.GetPenThickness(7);
    const CLayerTable* table = app.GetLayerTable();
    const std::string folder = app.GetStartFolder();
    for (const CASE& c : cases) {
        const std::string path = dir.File("bad.set");
        WriteBytes(path, c.bytes);
        SETTINGS_FILE_CONTENT read;
        EXPECT_EQ(ReadSettingsFile(path, read), c.expected) << c.name;
        EXPECT_EQ(app.ReadSettingsFile(path, false, false), c.expected) << c.name;
        EXPECT_EQ(std::memcmp(TheSettings().Data(), before.Data(), 11664), 0) << c.name;
        EXPECT_EQ(app.GetPenThickness(7), pen) << c.name;
        EXPECT_EQ(app.GetLayerTable(), table) << c.name;
        EXPECT_EQ(app.GetStartFolder(), folder) << c.name;
    }
    SETTINGS_FILE_CONTENT read;
    EXPECT_EQ(ReadSettingsFile(dir.File("none.set"), read), SettingsReadResult::Missing);
}

// Every double of the records whose zero defaults were once listed as pairs of ints, as the
// kinds that take them name it. A new object takes each of them, so a file holding one that no
// project can hold is damaged: an axis, roof, slab, library object or level mark made from it was
// saved into a project that did not open again.
TEST(SettingsFile, EveryDoubleANewObjectTakesIsFiniteAndWithinTheModel)
{
    struct RECORD_DOUBLES {
        SettingsRecord record;
        std::vector<size_t> doubles;
    };
    namespace A = AxisField;
    namespace L = LightDefaultsField;
    namespace R = RenderField;
    namespace S = SectionField;
    std::vector<size_t> ribsAndWaffles;
    for (size_t i = 0; i < 11; ++i)
        ribsAndWaffles.push_back(Slab2Field::RibSizes + 8 * i);
    std::vector<size_t> slab2 = {Slab2Field::Thickness, Slab2Field::Level, Slab2Field::CircleDiameter,
                                 Slab2Field::ElementWidth};
    slab2.insert(slab2.end(), ribsAndWaffles.begin(), ribsAndWaffles.end());
    const std::vector<size_t> light = {L::Intensity, L::Height, L::Attenuation, L::ConeAngle,
                                       L::UpAngle, L::Direction, L::Tilt};
    const RECORD_DOUBLES records[] = {
        // Left y, right y and both extensions were int pairs.
        {AXIS_DEFAULTS, {A::LabelRadius, A::LeftX, A::LeftY, A::RightX, A::RightY, A::InfoHeight,
                         A::InfoDistance, A::LeftExtension, A::RightExtension, A::LabelTextHeight}},
        {LIGHT_DEFAULTS, light},
        {LIGHT_DEFAULTS_2, light},
        // The eave offset was an int pair.
        {ROOF_DEFAULTS, {RoofField::Elevation, RoofField::Thickness, RoofField::EaveOffset,
                         RoofField::GutterHeight, RoofField::GutterWidth, RoofField::Slope}},
        {ROOF_PLANE_DEFAULTS, {RoofPlaneField::Elevation, RoofPlaneField::Thickness, RoofPlaneField::Slope}},
        // The level offsets of both slab records were int pairs.
        {SLAB_DEFAULTS, {SlabField::Thickness, SlabField::Level, SlabField::NameHeight,
                         SlabField::AreaHeight, SlabField::Gap}},
        {SLAB_DEFAULTS2, slab2},
        // The angle and the elevation were int pairs.
        {LIBRARY_DEFAULTS, {LibraryField::ScaleX, LibraryField::ScaleY, LibraryField::ScaleZ,
                            LibraryField::Angle, LibraryField::Elevation}},
        // The text offsets x and y (the record's only doubles) were int pairs.
        {LEVEL_DEFAULTS, {128, 136}},
        // Letter height, end mark length and half-width.
        {LABEL_DEFAULTS, {64, 96, 104}},
        {RENDER_DEFAULTS, {R::EyeX, R::EyeY, R::EyeZ, R::AngleY, R::AngleX, R::AngleZ, R::FogMin,
                           R::FogMax, R::SunAzimuth, R::SunElevation, R::Brightness, R::GroundLevel,
                           544, 552}},   // the OpenGL near and far distances
        {SECTION_DEFAULTS, {S::TextHeight, S::EndMarkSize, S::SectionAngle, S::FarDistance, S::TextOffset}},
        // Width and height.
        {BITMAP_DEFAULTS, {0, 8}},
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double refused[] = {nan, inf, -inf, 1.9e185, -1e10};

    CTempDir dir;
    const std::vector<uint8_t> bytes = SampleFileBytes(dir);
    const size_t settingsAt = kSampleSettingsAt;
    CDesignerApp& app = TheApp();
    const CSettings before = TheSettings();
    size_t row = 0;
    for (const RECORD_DOUBLES& r : records) {
        const auto defaults = SettingsDefaultFields(r.record);
        for (size_t field : r.doubles) {
            const std::string name = std::string(CSettings::Info(r.record).name) + " +" + std::to_string(field);
            const bool listed = std::any_of(defaults.begin(), defaults.end(), [&](const auto& f) {
                return f.offset == field && f.kind == 'd';
            });
            EXPECT_TRUE(listed) << name << " is not a double of the defaults, so nothing checks it";
            for (double value : refused) {
                CSettings s;
                s.Record(r.record).SetDouble(field, value);
                EXPECT_FALSE(s.SizesInRange()) << name << " = " << value;
            }
            // Through the application, one refused value per field: nothing changes.
            std::vector<uint8_t> bad = bytes;
            const size_t at = settingsAt + CSettings::Info(r.record).offset + field;
            PutDoubleLE(bad.data() + at, refused[row++ % std::size(refused)]);
            const std::string badPath = dir.File("bad.set");
            WriteBytes(badPath, bad);
            EXPECT_EQ(app.ReadSettingsFile(badPath, false, false), SettingsReadResult::Damaged) << name;
            EXPECT_EQ(std::memcmp(TheSettings().Data(), before.Data(), CSettings::kSize), 0) << name;

            // A sound value, at the limit or inside it, is read, saved and reopened equal.
            const double sound = row % 2 ? -kModelCoordinateLimit : 0.375;
            std::vector<uint8_t> fine = bytes;
            PutDoubleLE(fine.data() + at, sound);
            const std::string finePath = dir.File("fine.set");
            WriteBytes(finePath, fine);
            SETTINGS_FILE_CONTENT read;
            ASSERT_EQ(ReadSettingsFile(finePath, read), SettingsReadResult::Read) << name;
            EXPECT_EQ(read.settings.Record(r.record).GetDouble(field), sound) << name;
            const std::string again = dir.File("again.set");
            ASSERT_TRUE(WriteSettingsFile(again, read)) << name;
            EXPECT_EQ(ReadBytes(again), fine) << name;
        }
    }
}

// Every integer of the settings block, through the file read: at either end of its range the
// file is read and the value kept; one beyond either end makes the file damaged, and the
// program's block stays as it was.
TEST(SettingsFile, EveryIntegerIsReadAtTheEndsOfItsRangeAndRefusedBeyond)
{
    CTempDir dir;
    const std::vector<uint8_t> bytes = SampleFileBytes(dir);
    const size_t settingsAt = kSampleSettingsAt;
    const std::string path = dir.File("one.set");
    const CSettings before = TheSettings();
    CDesignerApp& app = TheApp();
    size_t rows = 0;
    for (const SETTINGS_INT_RANGE& r : SettingsIntRanges()) {
        const std::string name = std::string(CSettings::Info(r.record).name) + " +" + std::to_string(r.offset);
        const size_t at = settingsAt + CSettings::Info(r.record).offset + r.offset;
        const auto fileWith = [&](int64_t value) {
            std::vector<uint8_t> changed = bytes;
            PutInt32LE(changed.data() + at, int32_t(value));
            WriteBytes(path, changed);
        };
        for (int32_t end : {r.low, r.high}) {
            fileWith(end);
            SETTINGS_FILE_CONTENT read;
            ASSERT_EQ(ReadSettingsFile(path, read), SettingsReadResult::Read) << name << " = " << end;
            EXPECT_EQ(read.settings.Record(r.record).GetInt(r.offset), end) << name;
        }
        for (int64_t beyond : {int64_t(r.low) - 1, int64_t(r.high) + 1}) {
            if (beyond < std::numeric_limits<int32_t>::min() || beyond > std::numeric_limits<int32_t>::max())
                continue;
            fileWith(beyond);
            EXPECT_EQ(app.ReadSettingsFile(path, false, false), SettingsReadResult::Damaged) << name << " = " << beyond;
            EXPECT_EQ(std::memcmp(TheSettings().Data(), before.Data(), CSettings::kSize), 0) << name;
        }
        ++rows;
    }
    EXPECT_GT(rows, 150u);
}

// A value an object or a typed number put beyond its field's range is written held in the
// range, so the file the program writes always reopens.
TEST(SettingsFile, AFileIsWrittenWithEveryIntegerHeldInItsRange)
{
    CTempDir dir;
    const std::string path = dir.File("held.set");
    for (int32_t value : {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), -1, 501}) {
        SETTINGS_FILE_CONTENT content = SampleContent();
        for (const SETTINGS_INT_RANGE& r : SettingsIntRanges())
            content.settings.Record(r.record).SetInt(r.offset, value);
        const CSettings asSet = content.settings;
        ASSERT_TRUE(WriteSettingsFile(path, content));
        EXPECT_TRUE(content.settings == asSet) << "the block written from is left as it was";
        SETTINGS_FILE_CONTENT read;
        ASSERT_EQ(ReadSettingsFile(path, read), SettingsReadResult::Read) << value;
        for (const SETTINGS_INT_RANGE& r : SettingsIntRanges())
            EXPECT_EQ(read.settings.Record(r.record).GetInt(r.offset), std::clamp(value, r.low, r.high))
                << CSettings::Info(r.record).name << " +" << r.offset;
    }
    // The program's defaults are written as they are.
    SETTINGS_FILE_CONTENT defaults = SampleContent();
    defaults.settings = CSettings();
    ASSERT_TRUE(WriteSettingsFile(path, defaults));
    SETTINGS_FILE_CONTENT read;
    ASSERT_EQ(ReadSettingsFile(path, read), SettingsReadResult::Read);
    EXPECT_TRUE(read.settings == CSettings());
}

TEST(SettingsFile, AWriteThatCannotBeDoneSaysSo)
{
    CTempDir dir;
    EXPECT_FALSE(WriteSettingsFile(dir.File("missing/tessaro.set"), SampleContent()));
    // A folder in the way of the file: the rename fails and the folder stays.
    std::filesystem::create_directories(dir.File("tessaro.set/inside"));
    EXPECT_FALSE(WriteSettingsFile(dir.File("tessaro.set"), SampleContent()));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("tessaro.set/inside")));
}

TEST(SettingsFile, ProgramFolderRule)
{
    auto make = [](const CTempDir& dir, std::initializer_list<const char*> names) {
        for (const char* name : names)
            std::filesystem::create_directory(dir.Path() + "/" + name);
    };
    struct CASE {
        const char* name;
        std::initializer_list<const char*> inCurrent;
        std::initializer_list<const char*> inProgram;
        bool expectCurrent;
    };
    const CASE cases[] = {
        {"current folder with both", {"DIO", "STAIR"}, {"DIO", "STAIR"}, true},
        {"program folder with both", {"DIO"}, {"DIO", "STAIR"}, false},
        {"neither holds both", {"STAIR"}, {"DIO"}, true},
        {"nothing anywhere", {}, {}, true},
    };
    for (const CASE& c : cases) {
        CTempDir cur, prog;
        make(cur, c.inCurrent);
        make(prog, c.inProgram);
        EXPECT_EQ(FindProgramFolder(cur.Path(), prog.Path()), c.expectCurrent ? cur.Path() : prog.Path()) << c.name;
    }
}

TEST(SettingsFile, TheApplicationWritesTheCurrentFolderAndReadsItBack)
{
    CTempDir dir;
    CDesignerApp& app = TheApp();
    // An earlier test may have left the process in a folder that is gone.
    std::error_code error;
    const std::filesystem::path previous = std::filesystem::current_path(error);
    std::filesystem::current_path(dir.Path());
    const double pen = app.GetPenThickness(3);
    app.SetPenThickness(3, 0.35);
    ASSERT_TRUE(app.WriteSettingsFile(dir.File("mine.set"), false));
    app.SetPenThickness(3, 0.9);
    EXPECT_EQ(app.ReadSettingsFile(dir.File("mine.set"), false, false), SettingsReadResult::Read);
    EXPECT_DOUBLE_EQ(app.GetPenThickness(3), 0.35);
    EXPECT_EQ(app.GetStartFolder(), std::filesystem::current_path().string());
    app.SetPenThickness(3, pen);
    if (!previous.empty())
        std::filesystem::current_path(previous, error);
}

TEST(SettingsFile, ShowStates)
{
    const std::pair<int, int> cases[] = {{0, 0}, {7, 7}, {1, 3}, {3, 3}, {2, 3}, {5, 3}};
    for (const auto& [requested, shown] : cases)
        EXPECT_EQ(CDesignerApp::FrameShowState(requested), shown) << requested;
}
