#include "drafting/Hatch.h"

#include "DraftingTestSupport.h"
#include "StandInKinds.h"
#include "geometry/Polygons.h"
#include "model/ObjectFactory.h"
#include "model/PickDevice.h"
#include "utilities/FileRoutines.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace {

std::vector<POINT2D> SquarePoints(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// The hatch defaults and the program folder kept and put back; the program folder holds a
// HATCH folder with a pattern of one horizontal line through the middle of its cell.
class HatchTest : public DraftingTest {
protected:
    HatchTest() : m_folder(GetProgramFolder())
    {
        const CRawRecord record = TheSettings().Record(HATCH_DEFAULTS);
        m_defaults.assign(record.Data(), record.Data() + record.Size());
        std::filesystem::create_directory(dir.File("HATCH"));
        WritePattern("MIDLINE.STY", "TESSARO_HATCH_FILE Midline DEFAULT_SCALE 1 LINE 0 0.5 1 0.5");
        SetProgramFolder(dir.Path());
    }
    ~HatchTest() override
    {
        CRawRecord record = TheSettings().Record(HATCH_DEFAULTS);
        std::copy(m_defaults.begin(), m_defaults.end(), record.Data());
        SetProgramFolder(m_folder);
    }
    void WritePattern(const std::string& name, const std::string& text)
    {
        std::ofstream(dir.File("HATCH/" + name)) << text;
    }
    CRawRecord Defaults() { return TheSettings().Record(HATCH_DEFAULTS); }

    // A hatch of the square 0..side, added to the window and brought up to date.
    CHatch* MakeHatch(uint8_t kind, double side = 10.0)
    {
        auto hatch = std::make_unique<CHatch>(&window);
        hatch->AssignNewId();
        for (const POINT2D& p : SquarePoints(0, 0, side, side))
            hatch->AppendVertex(p.x, p.y, 0.0);
        hatch->SetKind(kind);
        CHatch* added = hatch.release();
        window.GetObjects().Add(added);
        added->FinishGeometry();
        return added;
    }

    CTempDir dir;

private:
    std::string m_folder;
    std::vector<uint8_t> m_defaults;
};

// The offsets of the segments' lines across a direction (degrees), each once, sorted.
std::vector<double> LineOffsets(const std::vector<SEGMENT2D>& segments, double degrees)
{
    const double a = degrees * M_PI / 180.0;
    std::vector<double> offsets;
    for (const SEGMENT2D& s : segments) {
        const double dx = s.end.x - s.start.x, dy = s.end.y - s.start.y;
        // Only the segments of this direction.
        if (std::fabs(dx * std::sin(a) - dy * std::cos(a)) > 1e-9 * (1 + std::hypot(dx, dy)))
            continue;
        offsets.push_back(-std::sin(a) * s.start.x + std::cos(a) * s.start.y);
    }
    std::sort(offsets.begin(), offsets.end());
    return offsets;
}

}  // namespace

// The square of side 10, lines every 1 unit both ways: each line once, 1.7e-5 off the exact
// grid, running from edge to edge.
TEST_F(HatchTest, ParametricSquareIsAGridOfLinesJustOffTheEdges)
{
    Defaults().SetDouble(HatchField::FirstSpacing, 1.0);
    Defaults().SetDouble(HatchField::SecondSpacing, 1.0);
    CHatch* hatch = MakeHatch(CHatch::KIND_PARAMETRIC);
    ASSERT_EQ(hatch->GetSegments().size(), 20u);
    std::set<long> rows, columns;
    for (const SEGMENT2D& s : hatch->GetSegments()) {
        const bool horizontal = s.start.y == s.end.y;
        const double across = horizontal ? s.start.y : s.start.x;
        const double a0 = horizontal ? s.start.x : s.start.y, a1 = horizontal ? s.end.x : s.end.y;
        EXPECT_NEAR(std::fabs(across - std::round(across)), 1.7e-5, 1e-12);
        EXPECT_NEAR(std::min(a0, a1), 0.0, 1e-9);
        EXPECT_NEAR(std::max(a0, a1), 10.0, 1e-9);
        EXPECT_TRUE((horizontal ? rows : columns).insert(std::lround(across * 1000)).second)
            << "a line twice at " << across;
    }
    EXPECT_EQ(rows.size(), 10u);
    EXPECT_EQ(columns.size(), 10u);
}

// Both kinds at 45 degrees: the lines of each family follow each other one spacing apart and
// reach from corner to corner, the far corner included (a reach of 1.3 sides missed it).
TEST_F(HatchTest, LinesReachTheFarCornerAtFortyFiveDegrees)
{
    Defaults().SetDouble(HatchField::FirstSpacing, 1.0);
    Defaults().SetDouble(HatchField::SecondSpacing, 1.0);
    Defaults().SetDouble(HatchField::Angle, 45.0);
    Defaults().SetText(HatchField::PatternFile, HatchField::PatternFileField, "MIDLINE.STY");
    const struct {
        uint8_t kind;
        std::vector<double> directions;
    } cases[] = {{CHatch::KIND_PARAMETRIC, {45.0, 135.0}}, {CHatch::KIND_PATTERN, {45.0}}};
    for (const auto& c : cases) {
        CHatch* hatch = MakeHatch(c.kind);
        for (const double degrees : c.directions) {
            const std::vector<double> offsets = LineOffsets(hatch->GetSegments(), degrees);
            ASSERT_FALSE(offsets.empty());
            const double a = degrees * M_PI / 180.0;
            double low = 1e300, high = -1e300;
            for (const POINT2D& corner : SquarePoints(0, 0, 10, 10)) {
                const double v = -std::sin(a) * corner.x + std::cos(a) * corner.y;
                low = std::min(low, v);
                high = std::max(high, v);
            }
            SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << ", " << degrees << " degrees");
            EXPECT_LT(offsets.front(), low + 1.0);
            EXPECT_GT(offsets.back(), high - 1.0);
            // Kind 22 cuts one piece per cell; the pieces of one line share its offset.
            std::vector<double> lines;
            for (const double v : offsets)
                if (lines.empty() || v - lines.back() > 1e-6)
                    lines.push_back(v);
            for (size_t i = 1; i < lines.size(); ++i)
                EXPECT_NEAR(lines[i] - lines[i - 1], 1.0, 1e-6) << "gap after " << lines[i - 1];
        }
        // Inside the square the lines cover its area once: length x spacing = 100.
        double length = 0.0;
        for (const SEGMENT2D& s : hatch->GetSegments())
            length += std::hypot(s.end.x - s.start.x, s.end.y - s.start.y);
        EXPECT_NEAR(length, 100.0 * c.directions.size(), 1.5) << int(c.kind);
    }
}

// The pattern grid starts at the box's lower left corner: a 10 x 10 square holds 10 x 10
// cells of the midline pattern, each cut once.
TEST_F(HatchTest, PatternSquareRepeatsTheCellOnce)
{
    Defaults().SetText(HatchField::PatternFile, HatchField::PatternFileField, "midline.sty");
    CHatch* hatch = MakeHatch(CHatch::KIND_PATTERN);
    EXPECT_EQ(hatch->GetBasePattern().name, "Midline");
    std::set<std::pair<long, long>> cells;
    for (const SEGMENT2D& s : hatch->GetSegments()) {
        EXPECT_NEAR(s.end.x - s.start.x, 1.0, 1e-9);
        EXPECT_NEAR(s.start.y - std::floor(s.start.y), 0.5, 1e-9);
        EXPECT_TRUE(cells.insert({std::lround(s.start.x), std::lround(s.start.y * 2)}).second);
    }
    EXPECT_EQ(cells.size(), 100u);
}

// Spacings and cell sizes that are no usable step give no lines and do not loop; so do
// families or grids of more than four million lines or cells.
TEST_F(HatchTest, UnusableStepsGiveNoLines)
{
    Defaults().SetText(HatchField::PatternFile, HatchField::PatternFileField, "MIDLINE.STY");
    const struct {
        const char* what;
        uint8_t kind;
        double first, second, scale;
        size_t lines;   // of the 10 x 10 square
    } cases[] = {
        {"both spacings usable", CHatch::KIND_PARAMETRIC, 1.0, 1.0, 1.0, 20},
        {"first spacing zero", CHatch::KIND_PARAMETRIC, 0.0, 1.0, 1.0, 10},
        {"first spacing 1e-7", CHatch::KIND_PARAMETRIC, 1e-7, 1.0, 1.0, 10},
        {"second spacing negative", CHatch::KIND_PARAMETRIC, 1.0, -1.0, 1.0, 10},
        {"first spacing not a number", CHatch::KIND_PARAMETRIC, std::nan(""), 1.0, 1.0, 10},
        {"second spacing infinite", CHatch::KIND_PARAMETRIC, 1.0, INFINITY, 1.0, 10},
        {"five million lines", CHatch::KIND_PARAMETRIC, 1.0, 14.2 / 2.5e6, 1.0, 10},
        {"pattern scale zero", CHatch::KIND_PATTERN, 1.0, 1.0, 0.0, 0},
        {"pattern scale 1e-6 (1e8 cells)", CHatch::KIND_PATTERN, 1.0, 1.0, 1e-6, 0},
        {"pattern scale not finite", CHatch::KIND_PATTERN, 1.0, 1.0, INFINITY, 0},
    };
    // 300 x 300 cells hold the 10 x 10 square at scale 1/30; with 200 segments a cell that is
    // 18 million segments to place: none. At scale 1/2 (400 cells) all are placed.
    std::string many = "TESSARO_HATCH_FILE Many DEFAULT_SCALE 1";
    for (int i = 0; i < 200; ++i)
        many += " LINE 0 0.5 1 0.5";
    WritePattern("MANY.STY", many);
    Defaults().SetText(HatchField::PatternFile, HatchField::PatternFileField, "MANY.STY");
    Defaults().SetDouble(HatchField::Scale, 1.0 / 30.0);
    EXPECT_TRUE(MakeHatch(CHatch::KIND_PATTERN)->GetSegments().empty());
    Defaults().SetDouble(HatchField::Scale, 0.5);
    EXPECT_EQ(MakeHatch(CHatch::KIND_PATTERN)->GetSegments().size(), 400u * 200u);
    Defaults().SetText(HatchField::PatternFile, HatchField::PatternFileField, "MIDLINE.STY");
    for (const auto& c : cases) {
        Defaults().SetDouble(HatchField::FirstSpacing, c.first);
        Defaults().SetDouble(HatchField::SecondSpacing, c.second);
        Defaults().SetDouble(HatchField::Scale, c.scale);
        CHatch* hatch = MakeHatch(c.kind);
        EXPECT_EQ(hatch->GetSegments().size(), c.lines) << c.what;
    }
}

// The offset moves the outer boundary: outwards for a positive one, inwards for a negative
// one; the lines still run edge to edge of the moved boundary.
TEST_F(HatchTest, OffsetMovesTheFilledBoundary)
{
    Defaults().SetDouble(HatchField::FirstSpacing, 1.0);
    Defaults().SetDouble(HatchField::SecondSpacing, 1.0);
    for (const double offset : {1.0, -1.0, 0.0}) {
        Defaults().SetDouble(HatchField::Offset, offset);
        CHatch* hatch = MakeHatch(CHatch::KIND_PARAMETRIC);
        double low = 1e300, high = -1e300;
        for (const SEGMENT2D& s : hatch->GetSegments())
            for (const double v : {s.start.x, s.end.x}) {
                low = std::min(low, v);
                high = std::max(high, v);
            }
        EXPECT_NEAR(low, -offset, 1e-4) << offset;
        EXPECT_NEAR(high, 10.0 + offset, 1e-4) << offset;
    }
}

// A hatch of a slab: the slab's outline, its openings as holes; an opening moved partly out
// of the slab stops being a hole at the next update. A library object without a plan outline
// is cut out by its box.
TEST_F(HatchTest, SlabHatchFollowsTheSlabAndItsOpenings)
{
    Defaults().SetDouble(HatchField::FirstSpacing, 1.0);
    Defaults().SetDouble(HatchField::SecondSpacing, 1.0);
    CStandInKinds standIns{OBJ_SLAB, OBJ_SLAB_HOLE, OBJ_LIBRARY_OBJECT};
    auto* slab = new CStandInObject(&window, OBJ_SLAB, SquarePoints(0, 0, 10, 10));
    auto* opening = new CStandInObject(&window, OBJ_SLAB_HOLE, SquarePoints(2.5, 2.5, 4.5, 4.5));
    auto* library = new CStandInObject(&window, OBJ_LIBRARY_OBJECT, {{6.5, 6.5}});
    BOX2D box;
    box.Set(6.5, 6.5, 8.5, 7.5);
    library->SetBox(box);
    for (CDrawObject* o : {static_cast<CDrawObject*>(slab), static_cast<CDrawObject*>(opening),
                           static_cast<CDrawObject*>(library)})
        window.GetObjects().Add(o);
    slab->AddChild(*opening);
    slab->AddChild(*library);
    auto hatch = std::make_unique<CHatch>(&window);
    hatch->AssignNewId();
    hatch->AddParent(*slab, true);
    CHatch* h = hatch.release();
    window.GetObjects().Add(h);
    h->FinishGeometry();
    EXPECT_EQ(h->GetVertexCount(), 4);
    ASSERT_EQ(h->GetRegion().holes.size(), 2u);
    EXPECT_EQ(h->GetRegion().holes[1].points[2].x, 8.5);
    // No line runs through the opening or the library object.
    for (const SEGMENT2D& s : h->GetSegments()) {
        const POINT2D middle{(s.start.x + s.end.x) / 2, (s.start.y + s.end.y) / 2};
        EXPECT_FALSE(middle.x > 2.5 && middle.x < 4.5 && middle.y > 2.5 && middle.y < 4.5);
        EXPECT_FALSE(middle.x > 6.5 && middle.x < 8.5 && middle.y > 6.5 && middle.y < 7.5);
    }
    const size_t withHoles = h->GetSegments().size();
    opening->Move(6.5, 0.0, false);   // now 9..11: partly outside
    h->FinishGeometry();
    EXPECT_EQ(h->GetRegion().holes.size(), 1u);
    EXPECT_LT(h->GetSegments().size(), withHoles);
    // The slab grows: the hatch takes its new outline.
    slab->SetVertexXY(1, 20.0, 0.0);
    slab->SetVertexXY(2, 20.0, 10.0);
    h->FinishGeometry();
    EXPECT_EQ(h->X(2), 20.0);
    EXPECT_EQ(h->GetRegion().holes.size(), 2u);
    h->Disconnect();
    EXPECT_EQ(slab->GetChildCount(), 2);
    h->ConnectRestored();
    h->ConnectRestored();
    EXPECT_EQ(slab->GetChildCount(), 3);
}

// The lines are rebuilt only after construction, after LoadDefaults or a setter, or when the
// region changed.
TEST_F(HatchTest, RebuildsOnlyWhenDirtyOrChanged)
{
    CHatch* hatch = MakeHatch(CHatch::KIND_PARAMETRIC);
    const struct {
        const char* step;
        std::function<void()> change;
        int rebuilds;
    } steps[] = {
        {"first update", [] {}, 1},
        {"unchanged", [] {}, 1},
        {"a vertex moved below the tolerance", [&] { hatch->SetVertexXY(2, 10.0 + 5e-8, 10.0); }, 1},
        {"defaults applied", [&] { hatch->LoadDefaults(); }, 2},
        {"unchanged again", [] {}, 2},
        {"a vertex moved", [&] { hatch->SetVertexXY(2, 11.0, 10.0); }, 3},
        {"spacings set", [&] { hatch->SetParametric(90.0, 0.5, 0.5); }, 4},
    };
    // MakeHatch ran the first update.
    for (const auto& s : steps) {
        if (std::string(s.step) != "first update") {
            s.change();
            hatch->FinishGeometry();
        }
        EXPECT_EQ(hatch->GetRebuildCount(), s.rebuilds) << s.step;
    }
}

// A bitmap hatch: its region (outer and holes) filled with the pattern in the hatch colour on
// the background colour; measured (picked) anywhere inside its own polygon; erased in the
// window's background colour for both colours.
TEST_F(HatchTest, BitmapHatchFillsItsRegionAndIsPickedInsideItsPolygon)
{
    Defaults().SetDouble(HatchField::Offset, -1.0);
    Defaults().SetInt(HatchField::Colour, 5);
    Defaults().SetInt(HatchField::BackgroundColour, 9);
    Defaults().SetInt(HatchField::BitmapPattern, 25017);
    CHatch* hatch = MakeHatch(CHatch::KIND_BITMAP);
    hatch->SetStoredHoles({HATCH_POLYGON{SquarePoints(4, 4, 6, 6)}});
    hatch->FinishGeometry();
    hatch->Draw();
    auto fills = device.CallsOf("FillPatternRegion");
    ASSERT_EQ(fills.size(), 1u);
    const std::vector<double>& a = fills[0].args;
    ASSERT_EQ(a.size(), 16u + 5u);
    EXPECT_EQ(std::vector<double>(a.end() - 5, a.end()), (std::vector<double>{4, 4, 25017, 5, 9}));
    // The outer ring moved in by the offset.
    double low = 1e300;
    for (int i = 0; i < 4; ++i)
        low = std::min(low, a[size_t(2 * i)]);
    EXPECT_NEAR(low, 1.0, 1e-9);
    EXPECT_EQ(device.Count("DrawSolidLine"), 0);

    device.Clear();
    window.SetBackgroundColour(0);
    hatch->Erase();
    fills = device.CallsOf("FillPatternRegion");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(std::vector<double>(fills[0].args.end() - 2, fills[0].args.end()), (std::vector<double>{0, 0}));
    EXPECT_EQ(hatch->GetColour(), 5);
    EXPECT_EQ(hatch->GetBackgroundColour(), 9);

    // The pick area is the vertex polygon, the offset and holes ignored.
    for (const auto& [x, y, inside] : {std::tuple{0.5, 0.5, true}, std::tuple{5.0, 5.0, true},
                                      std::tuple{10.5, 5.0, false}}) {
        EXPECT_EQ(hatch->DistanceTo(x, y, true) == 0.0, inside) << x << "," << y;
    }
}

// The 2D-flatten device turns a bitmap hatch into a new bitmap hatch of its target drawing,
// with the same polygon, colours and pattern, and the region's holes as its own.
TEST_F(HatchTest, FlattenMakesABitmapHatchInTheTarget)
{
    class CFlatten : public COutputDevice {
    public:
        CFlatten(CDrawWnd* owner, CDrawWnd* target) : COutputDevice(owner, DEVICE_FLATTEN_2D), m_target(target) {}
        CDrawWnd* GetFlattenTarget() override { return m_target; }

    private:
        CDrawWnd* m_target;
    };
    CDrawWnd target(nullptr, 0, "flat");
    CHatch* hatch = MakeHatch(CHatch::KIND_BITMAP);
    hatch->SetStoredHoles({HATCH_POLYGON{SquarePoints(4, 4, 6, 6)}});
    hatch->SetColour(3);
    hatch->FinishGeometry();
    CFlatten flatten(&window, &target);
    window.SetOutputDevice(&flatten);
    hatch->Draw();
    window.SetOutputDevice(&device);
    ASSERT_EQ(target.GetObjects().GetCount(), 1);
    auto* copy = dynamic_cast<CHatch*>(*target.GetObjects().begin());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetKind(), CHatch::KIND_BITMAP);
    EXPECT_EQ(copy->GetColour(), 3);
    EXPECT_EQ(copy->GetOffset(), 0.0);
    EXPECT_EQ(copy->GetVertexCount(), 4);
    ASSERT_EQ(copy->GetStoredHoles().size(), 1u);
    EXPECT_EQ(copy->GetRegion().holes.size(), 1u);
    EXPECT_NE(copy->GetId(), 0);
}

// The record, byte for byte, and a round trip in a folder without the pattern file: the
// pattern travels in the record and gives the same lines.
TEST_F(HatchTest, RecordBytesAndRoundTripWithoutThePatternFile)
{
    Defaults().SetText(HatchField::PatternFile, HatchField::PatternFileField, "MIDLINE.STY");
    Defaults().SetDouble(HatchField::Angle, 30.0);
    Defaults().SetDouble(HatchField::Scale, 0.5);
    CHatch* hatch = MakeHatch(CHatch::KIND_PATTERN);
    hatch->SetStoredHoles({HATCH_POLYGON{SquarePoints(4, 4, 6, 6)}});
    hatch->FinishGeometry();
    const auto bytes = WrittenBody([&](ZEL_FILE& f) { hatch->Write(&f, nullptr); });
    const auto base = WrittenBody([&](ZEL_FILE& f) { hatch->WriteBase(f); });
    CByteBuilder expected;
    expected.Append(base)
        .String("MIDLINE.STY").Double(0.5).Double(30.0).Double(90.0).Double(0.4).Byte(22).Double(0.4)
        .Int(25005).Int(7).Double(0.0)
        .String("Midline").String("MIDLINE.STY").Int(1).Double(1.0)
        .Double(0).Double(0.5).Double(1).Double(0.5)
        .Int(1).Int(4).Double(4).Double(4).Double(6).Double(4).Double(6).Double(6).Double(4).Double(6);
    EXPECT_EQ(bytes, expected.bytes);

    std::filesystem::remove(dir.File("HATCH/MIDLINE.STY"));
    ZEL_FILE in = ReaderOver(bytes);
    auto back = CHatch::ReadFromFile(in, &window, OBJ_HATCH);
    ASSERT_NE(back, nullptr);
    auto* read = static_cast<CHatch*>(back.get());
    read->FinishGeometry();
    ASSERT_EQ(read->GetSegments().size(), hatch->GetSegments().size());
    for (size_t i = 0; i < read->GetSegments().size(); ++i) {
        EXPECT_EQ(read->GetSegments()[i].start.x, hatch->GetSegments()[i].start.x);
        EXPECT_EQ(read->GetSegments()[i].end.y, hatch->GetSegments()[i].end.y);
    }
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { read->Write(&f, nullptr); }), bytes);
    // A clone is as deep.
    auto clone = read->Clone();
    auto* copy = static_cast<CHatch*>(clone.get());
    copy->FinishGeometry();
    EXPECT_EQ(copy->GetSegments().size(), hatch->GetSegments().size());
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { copy->Write(&f, nullptr); }), bytes);
}

// Damaged records: names longer than their fields, counts beyond the bytes left or the cap.
TEST_F(HatchTest, DamagedRecordsAreRefused)
{
    CHatch* hatch = MakeHatch(CHatch::KIND_PATTERN);
    const auto base = WrittenBody([&](ZEL_FILE& f) { hatch->WriteBase(f); });
    auto record = [&](const std::string& requested, const std::string& name, const std::string& file,
                      int32_t segments, int32_t holes, int32_t points, double spacing = 0.4,
                      double offset = 0.0) {
        CByteBuilder b;
        b.Append(base).String(requested).Double(1).Double(0).Double(90).Double(spacing).Byte(22).Double(0.4)
            .Int(25005).Int(7).Double(offset).String(name).String(file).Int(segments).Double(1);
        for (int i = 0; i < std::min(segments, 2); ++i)
            b.Double(0).Double(0).Double(1).Double(1);
        b.Int(holes);
        if (holes > 0)
            b.Int(points).Double(0).Double(0).Double(1).Double(0).Double(1).Double(1);
        return b.bytes;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool damaged;
    } cases[] = {
        {"sound", record("A.STY", "A", "A.STY", 2, 1, 3), false},
        {"requested name of 127 characters", record(std::string(127, 'R'), "A", "A.STY", 2, 0, 0), false},
        {"requested name of 128 characters", record(std::string(128, 'R'), "A", "A.STY", 2, 0, 0), true},
        {"pattern name of 128 characters", record("A.STY", std::string(128, 'N'), "A.STY", 2, 0, 0), true},
        {"file name of 16 characters", record("A.STY", "A", "ABCDEFGHIJKL.STY", 2, 0, 0), true},
        {"negative segment count", record("A.STY", "A", "A.STY", -1, 0, 0), true},
        {"segments beyond the bytes", record("A.STY", "A", "A.STY", 2000, 0, 0), true},
        {"segments beyond the cap", record("A.STY", "A", "A.STY", 10001, 0, 0), true},
        {"negative hole count", record("A.STY", "A", "A.STY", 2, -1, 0), true},
        {"holes beyond the bytes", record("A.STY", "A", "A.STY", 2, 100, 3), true},
        {"hole points beyond the bytes", record("A.STY", "A", "A.STY", 2, 1, 4), true},
        {"negative hole points", record("A.STY", "A", "A.STY", 2, 1, -3), true},
        {"spacing and offset at the model limit", record("A.STY", "A", "A.STY", 2, 0, 0, 1e9, -1e9), false},
        // Huge but finite, they made the sweep write far outside its band array.
        {"spacing 1.9e185", record("A.STY", "A", "A.STY", 2, 0, 0, 1.9e185), true},
        {"offset 1.9e185", record("A.STY", "A", "A.STY", 2, 0, 0, 0.4, 1.9e185), true},
        {"offset beyond the model limit", record("A.STY", "A", "A.STY", 2, 0, 0, 0.4, -1e10), true},
    };
    for (const auto& c : cases) {
        ZEL_FILE in = ReaderOver(c.bytes);
        auto read = CHatch::ReadFromFile(in, &window, OBJ_HATCH);
        EXPECT_EQ(read == nullptr, c.damaged) << c.what;
        EXPECT_EQ(in.GetError() != ZEL_FILE::ERR_NONE, c.damaged) << c.what;
    }
    // Every cut of a sound record is refused without harm.
    const auto sound = record("A.STY", "A", "A.STY", 2, 1, 3);
    EXPECT_EQ(TruncateAtEveryLength(sound, [&](ZEL_FILE& f) {
                  return CHatch::ReadFromFile(f, &window, OBJ_HATCH) != nullptr;
              }),
              sound.size());
    FlipEveryByte(sound, [&](ZEL_FILE& f) { return CHatch::ReadFromFile(f, &window, OBJ_HATCH) != nullptr; });
}

// A parametric hatch whose spacing and boundary offset are huge but finite (as a command may
// still set them) is swept without a wild write: an edge moved that far gives no band.
TEST_F(HatchTest, HugeSpacingAndOffsetSweepNothingOutsideTheBands)
{
    for (double huge : {1.9e185, -1.9e185, 1e300}) {
        CHatch* hatch = MakeHatch(CHatch::KIND_PARAMETRIC);
        hatch->SetParametric(90.0, huge, 0.5);
        hatch->SetOffset(huge);
        hatch->FinishGeometry();
        for (const SEGMENT2D& s : hatch->GetSegments())
            EXPECT_TRUE(std::isfinite(s.start.x) && std::isfinite(s.end.y)) << huge;
    }
}

// New hatches take the defaults; StoreDefaults writes them back; a requested name that is not
// a bare name of the folder gives an empty pattern.
TEST_F(HatchTest, DefaultsInAndOut)
{
    Defaults().SetText(HatchField::PatternFile, HatchField::PatternFileField, "../HATCH/MIDLINE.STY");
    CHatch first(&window);
    EXPECT_EQ(first.GetRequestedPattern(), "../HATCH/MIDLINE.STY");
    EXPECT_TRUE(first.GetBasePattern().segments.empty());
    EXPECT_EQ(first.GetBasePattern().fileName, "");
    first.SetParametric(60.0, 0.25, 0.75);
    first.SetAngleAndScale(15.0, 2.0);
    first.SetOffset(0.1);
    first.SetColour(12);
    first.StoreDefaults();
    CHatch second(&window);
    EXPECT_EQ(second.GetCrossingAngle(), 60.0);
    EXPECT_EQ(second.GetFirstSpacing(), 0.25);
    EXPECT_EQ(second.GetSecondSpacing(), 0.75);
    EXPECT_EQ(second.GetAngle(), 15.0);
    EXPECT_EQ(second.GetScale(), 2.0);
    EXPECT_EQ(second.GetOffset(), 0.1);
    EXPECT_EQ(second.GetColour(), 12);
    EXPECT_EQ(second.GetBitmapPattern(), 25005);
    EXPECT_EQ(second.GetBackgroundColour(), 7);
}

// The end-point snap takes the nearest vertex, the earlier one on a tie.
TEST_F(HatchTest, EndpointSnapTakesTheNearestVertex)
{
    CHatch* hatch = MakeHatch(CHatch::KIND_PARAMETRIC);
    const struct {
        POINT2D cursor, expected;
    } cases[] = {{{1, 1}, {0, 0}}, {{9, 8}, {10, 10}}, {{5, 0}, {0, 0}}, {{10, 5}, {10, 0}}};
    for (const auto& c : cases) {
        POINT2D p = c.cursor;
        ASSERT_TRUE(hatch->SnapEndpoint(&p, false));
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
    }
    CHatch empty(&window);
    POINT2D p{1, 1};
    EXPECT_FALSE(empty.SnapEndpoint(&p, false));
}
