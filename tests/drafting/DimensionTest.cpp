// The dimension object: value texts, the upright rule, what it draws (end marks, extension
// lines, chains, closing lines), the layout of its texts, snaps and moves, its defaults and
// its binary record.

#include "DraftingTestSupport.h"

#include "drafting/Dimension.h"
#include "model/ObjectFactory.h"
#include "model/TextItem.h"
#include "model/TypeCodes.h"
#include "support/FixedTextMeasurer.h"
#include "support/SettingsRecordGuard.h"

#include <cmath>

namespace {

constexpr double kDeg = 0.017453292519943295;

class DimensionTest : public DraftingTest {
protected:
    DimensionTest()
    {
        TheSettings().InitRecord(DIMENSION_DEFAULTS);
    }
    static CRawRecord Defaults() { return TheSettings().Record(DIMENSION_DEFAULTS); }

    // A dimension of the type in the window along y = lineY from x0 to x1.
    CDimension& Make(int32_t type, std::vector<POINT2D> points, double x0 = 0, double x1 = 4,
                     double lineY = 1)
    {
        auto object = std::make_unique<CDimension>(&window, type);
        object->AssignNewId();
        object->SetVertexXY(0, x0, lineY);
        object->SetVertexXY(1, x1, lineY);
        object->OrientForReading();
        object->SetChain(CDimension::CHAIN_DETAIL, std::move(points));
        CDimension& result = *object;
        window.GetObjects().Add(object.release());
        return result;
    }
    // The lines drawn, as "x0,y0 x1,y1" rounded to 1e-9.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> out;
        for (const RECORDED_CALL& c : device.CallsOf("DrawSolidLine"))
            out.push_back(Format(c.args[0], c.args[1]) + " " + Format(c.args[2], c.args[3]));
        return out;
    }
    static std::string Format(double x, double y)
    {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%g,%g", std::round(x * 1e9) / 1e9 + 0.0,
                      std::round(y * 1e9) / 1e9 + 0.0);
        return buffer;
    }

    CFixedTextMeasurer measurer;

private:
    CSettingsRecordGuard m_saved{DIMENSION_DEFAULTS};
};

}  // namespace

// Digits, units and the smallest interval that gets a text; digits are kept to 0..10.
TEST_F(DimensionTest, ValueTexts)
{
    const struct {
        int32_t digits;
        bool centimetres;
        double length;
        const char* text;
    } cases[] = {
        {2, false, 1.5, "1.50"},     {2, true, 1.5, "150"},      {2, false, 0.005, ""},
        {2, false, 0.01, ""},        {2, false, 0.02, "0.02"},   {2, false, 3.4, "3.40"},
        {2, true, 0.255, "25.5"},    {2, true, 0.00005, ""},     {0, false, 2.4, "2"},
        {-3, false, 2.4, "2"},       {-3, false, 0.9, ""},       {99, false, 1.5, "1.5000000000"},
        {99, true, 1.5, "150"},      {2, false, 1e9, "1000000000.00"},
        // Decimal halves that binary stores just below themselves round up, as typed.
        {2, false, 0.125, "0.13"},   {2, false, 2.675, "2.68"},  {2, false, 1.005, "1.01"},
        {2, true, 0.02675, "2.68"},  {0, false, 2.5, "3"},
        // A length computed from coordinates, a few units in the last place off the half.
        {2, false, 1000.125 - 1000.0, "0.13"},
    };
    CDimension& d = Make(OBJ_FREE_DIMENSION, {});
    for (const auto& c : cases) {
        d.SetDigits(c.digits);
        d.SetInCentimetres(c.centimetres);
        EXPECT_EQ(d.ValueText(c.length), c.text) << c.digits << " " << c.length;
    }
}

// Right to left is turned; 90 stays; 270 becomes 90; the borders of the turned range.
TEST_F(DimensionTest, UprightRule)
{
    const struct {
        double angle;       // direction from vertex 0 to vertex 1 as given
        bool turned;
        double result;
    } cases[] = {
        {180.0, true, 0.0},          {0.0, false, 0.0},          {90.0, false, 90.0},
        {270.0, true, 90.0},         {90.0000089, false, 90.0000089},
        {90.0000093, true, 270.0000093}, {270.0000269, true, 90.0000269},
        {270.0000273, false, 270.0000273}, {45.0, false, 45.0},  {225.0, true, 45.0},
    };
    for (const auto& c : cases) {
        CDimension d(&window, OBJ_FREE_DIMENSION);
        d.SetVertexXY(0, 1.0, 2.0);
        d.SetVertexXY(1, 1.0 + 5.0 * std::cos(c.angle * kDeg), 2.0 + 5.0 * std::sin(c.angle * kDeg));
        const POINT3D v0 = d.Vertex(0);
        d.OrientForReading();
        EXPECT_NEAR(d.GetPlanAngle(), c.result, 1e-8) << c.angle;
        EXPECT_EQ(d.Vertex(1).x == v0.x && d.Vertex(1).y == v0.y, c.turned) << c.angle;
    }
    // The example of a dimension drawn from x = 5 to x = 0.
    CDimension d(&window, OBJ_FREE_DIMENSION);
    d.SetVertexXY(0, 5.0, 0.0);
    d.SetVertexXY(1, 0.0, 0.0);
    d.OrientForReading();
    EXPECT_EQ(d.X(0), 0.0);
    EXPECT_EQ(d.X(1), 5.0);
    EXPECT_EQ(d.GetPlanAngle(), 0.0);
}

// Each end mark and each extension style on the recording device, for a chain along y = 1
// measuring points at y = 0 (the extension lines point down, towards them).
TEST_F(DimensionTest, EndMarksAndExtensionStyles)
{
    const double T = 0.1, G = 0.25, L = 0.2;
    const struct {
        int32_t mark;
        int32_t style;
        std::vector<std::string> lines;   // beyond the chain line
        int circles;
        int fills;
    } cases[] = {
        {CDimension::MARK_CIRCLE, 0, {}, 2, 0},
        {CDimension::MARK_CIRCLE, 1, {"0,1.05 0,0.95", "2,0.95 2,1.05"}, 2, 0},
        // A point on the line itself gives the direction 90 degrees.
        {CDimension::MARK_CIRCLE, 2, {"0,0.75 0,1.2", "2,1.25 2,0.8"}, 2, 0},
        // Style 3 stops G short of the point; the point on the line itself gets none.
        {CDimension::MARK_CIRCLE, 3, {"0,0.25 0,1.2"}, 2, 0},
        {CDimension::MARK_DOT, 0, {}, 2, 2},
        {CDimension::MARK_STROKE, 0,
         {Format(std::cos(45 * kDeg) * T / 2, 1 + std::sin(45 * kDeg) * T / 2) + " " +
              Format(-std::cos(45 * kDeg) * T / 2, 1 - std::sin(45 * kDeg) * T / 2),
          Format(2 + std::cos(45 * kDeg) * T / 2, 1 + std::sin(45 * kDeg) * T / 2) + " " +
              Format(2 - std::cos(45 * kDeg) * T / 2, 1 - std::sin(45 * kDeg) * T / 2)},
         0, 0},
        {CDimension::MARK_CIRCLE_CROSS, 0,
         {"0.05,1 -0.05,1", "0,1.05 0,0.95", "2.05,1 1.95,1", "2,1.05 2,0.95"}, 2, 0},
        {12345, 0, {}, 0, 0},
    };
    for (const auto& c : cases) {
        CDimension& d = Make(OBJ_FREE_DIMENSION, {{0, 0}, {2, 1}}, 0, 2, 1);
        d.SetTickSize(T);
        d.SetObjectGap(G);
        d.SetExtensionOvershoot(L);
        d.SetEndMark(c.mark);
        d.SetExtensionStyle(c.style);
        d.SetMarkColour(5);
        device.Clear();
        d.Draw();
        std::vector<std::string> lines = Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "0,1 2,1");   // the chain line
        lines.erase(lines.begin());
        EXPECT_EQ(lines, c.lines) << c.mark << " " << c.style;
        const auto circles = device.CallsOf("DrawSolidCircle");
        EXPECT_EQ(int(circles.size()), c.circles);
        for (const RECORDED_CALL& circle : circles) {
            EXPECT_DOUBLE_EQ(circle.args[2], T / 2);
            EXPECT_EQ(circle.penColour, 5);
        }
        EXPECT_EQ(device.Count("FillPatternPolygon"), c.fills);
        window.GetObjects().Remove(&d);
        delete &d;
    }
}

// Text position 2 with text height 0.15: the baseline lies 0.075 below the line and the text
// is centred on its interval; positions 1 and 3 lie the text offset above and below.
TEST_F(DimensionTest, TextPositions)
{
    const struct {
        int32_t position;
        double baselineY;
    } cases[] = {{2, 1 - 0.075}, {1, 1 + 0.01}, {3, 1 - 0.15 - 0.01}};
    for (const auto& c : cases) {
        CDimension& d = Make(OBJ_FREE_DIMENSION, {{0, 0}, {2, 0}}, 0, 2, 1);
        d.SetTextHeight(0.15);
        d.SetTextOffset(0.01);
        d.SetTextPosition(c.position);
        d.FollowParents();
        ASSERT_EQ(d.TextPoints(CDimension::CHAIN_DETAIL).size(), 1u);
        // "2.00" is four characters of half the height.
        EXPECT_NEAR_POINT(d.TextPoints(CDimension::CHAIN_DETAIL)[0], 1 - 0.15, c.baselineY);
        device.Clear();
        d.Draw();
        const auto texts = device.CallsOf("DrawText");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, "2.00");
        EXPECT_NEAR(texts[0].args[1], c.baselineY, 1e-12);
        window.GetObjects().Remove(&d);
        delete &d;
    }
}

// Texts wider than their intervals go off the line in steps of text height plus offset,
// again as long as they would lie on an earlier text's baseline; the first interval of a free
// dimension stays; a zero step ends at once.
TEST_F(DimensionTest, OverlappingTextsAreLifted)
{
    const double h = 0.15, off = 0.01;
    struct Case {
        int32_t type;
        double offset;
        std::vector<double> lifts;   // per text, in steps above the first place
    };
    const Case cases[] = {
        {OBJ_OUTSIDE_DIMENSION, off, {1, 2, 3}},
        {OBJ_FREE_DIMENSION, off, {0, 1, 2}},
        {OBJ_OUTSIDE_DIMENSION, -h, {0, 0, 0}},   // text height plus offset is 0
    };
    for (const Case& c : cases) {
        CDimension& d = Make(c.type, {{0, 0}, {0.1, 0}, {0.2, 0}, {0.3, 0}}, 0, 0.3, 1);
        d.SetChainOn(CDimension::CHAIN_DETAIL, true);
        d.SetChainOn(CDimension::CHAIN_TOTAL, false);
        d.SetChainOn(CDimension::CHAIN_AXIS, false);
        d.SetChainOn(CDimension::CHAIN_WALL_TOTAL, false);
        d.SetTextHeight(h);
        d.SetTextOffset(c.offset);
        d.SetTextPosition(CDimension::TEXT_ABOVE);
        d.RelayoutChainTexts();
        const auto& texts = d.TextPoints(CDimension::CHAIN_DETAIL);
        ASSERT_EQ(texts.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            // "0.10" is 0.3 wide, centred on its interval.
            EXPECT_NEAR(texts[i].x, 0.05 + 0.1 * double(i) - 0.15, 1e-12) << i;
            EXPECT_NEAR(texts[i].y, 1 + c.offset + c.lifts[i] * (h + c.offset), 1e-12)
                << c.type << " text " << i;
        }
        window.GetObjects().Remove(&d);
        delete &d;
    }
}

// One point: its line and one end mark, no extension line, no text.
TEST_F(DimensionTest, OnePointFreeDimension)
{
    CDimension& d = Make(OBJ_FREE_DIMENSION, {{1, 0}}, 0, 3, 1);
    d.SetExtensionStyle(3);
    d.FollowParents();
    device.Clear();
    d.Draw();
    EXPECT_EQ(Lines(), std::vector<std::string>{"0,1 3,1"});
    EXPECT_EQ(device.Count("DrawSolidCircle"), 1);
    EXPECT_EQ(device.Count("DrawText"), 0);
}

// An outside dimension with the detail and total chains on: two chain lines one spacing
// apart, extension lines from the detail chain only, closing lines L / 2 past the total line;
// the side turns the stack over.
TEST_F(DimensionTest, StackedChainsAndClosingLines)
{
    for (const int32_t side : {1, -1}) {
        CDimension& d = Make(OBJ_OUTSIDE_DIMENSION, {{0.1, 0}, {1, 0}, {2.9, 0}}, 0, 3, 1);
        d.SetChainOn(CDimension::CHAIN_DETAIL, true);
        d.SetChainOn(CDimension::CHAIN_AXIS, false);
        d.SetChainOn(CDimension::CHAIN_WALL_TOTAL, false);
        d.SetChainOn(CDimension::CHAIN_TOTAL, true);
        d.SetChain(CDimension::CHAIN_TOTAL, {{0.1, 0}, {2.9, 0}});
        d.SetSide(side);
        d.SetChainSpacing(0.4);
        d.SetLineOvershoot(0.1);
        d.SetExtensionOvershoot(0.2);
        d.SetExtensionStyle(2);
        d.SetObjectGap(0.25);
        // The chains are given, not measured: only their texts are laid out.
        d.RelayoutChainTexts();
        device.Clear();
        d.Draw();
        const double s = side;
        const std::vector<std::string> expected = {
            "0,1 3,1",                                               // detail chain
            "0.1,0.75 0.1,1.2", "1,0.75 1,1.2", "2.9,0.75 2.9,1.2",  // its extension lines
            Format(0, 1 + 0.4 * s) + " " + Format(3, 1 + 0.4 * s),  // total chain
            Format(0.1, 1) + " " + Format(0.1, 1 + (0.4 + 0.1) * s),  // closing lines
            Format(2.9, 1) + " " + Format(2.9, 1 + (0.4 + 0.1) * s),
        };
        EXPECT_EQ(Lines(), expected) << side;
        // Two texts of the detail chain and one of the total chain.
        EXPECT_EQ(device.Count("DrawText"), 3);
        window.GetObjects().Remove(&d);
        delete &d;
    }
}

TEST_F(DimensionTest, SnapsGripsAndMoves)
{
    CDimension& d = Make(OBJ_FREE_DIMENSION, {{0, 0}, {2, 0}}, 0, 4, 1);
    POINT2D p{2, 5};   // exactly halfway: vertex 1
    EXPECT_TRUE(d.SnapEndpoint(&p, false));
    EXPECT_NEAR_POINT(p, 4, 1);
    p = {1.9, 5};
    d.SnapEndpoint(&p, false);
    EXPECT_NEAR_POINT(p, 0, 1);
    p = {3, 7};
    d.SnapNearest(&p, false);
    EXPECT_NEAR_POINT(p, 3, 1);
    d.SnapMidpoint(&p, false);
    EXPECT_NEAR_POINT(p, 2, 1);

    d.FollowParents();
    const POINT2D text = d.TextPoints(CDimension::CHAIN_DETAIL)[0];
    d.Move(1.5, -2, false);
    EXPECT_NEAR_POINT(d.DetailPoints()[1], 3.5, -2);
    EXPECT_NEAR_POINT(d.TextPoints(CDimension::CHAIN_DETAIL)[0], text.x + 1.5, text.y - 2);
    // The next layout puts it where the move did.
    d.FollowParents();
    EXPECT_NEAR_POINT(d.TextPoints(CDimension::CHAIN_DETAIL)[0], text.x + 1.5, text.y - 2);

    // Chain ends: the extreme feet, the line overshoot beyond them; sorted along the line.
    d.SetChain(CDimension::CHAIN_DETAIL, {{3, 9}, {-1, 4}, {1, 0}});
    d.SetLineOvershoot(0.1);
    d.SetChainEnds(CDimension::CHAIN_DETAIL);
    d.SortChain(CDimension::CHAIN_DETAIL);
    EXPECT_NEAR_POINT(d.Vertex(0), -1.1, -1);
    EXPECT_NEAR_POINT(d.Vertex(1), 3.1, -1);
    EXPECT_NEAR_POINT(d.DetailPoints()[0], -1, 4);
    EXPECT_NEAR_POINT(d.DetailPoints()[2], 3, 9);

    // Erase draws in the background colour, then every colour is back.
    d.SetTextColour(4);
    d.SetMarkColour(6);
    d.SetColour(3);
    device.Clear();
    d.Erase();
    for (const RECORDED_CALL& c : device.CallsOf("DrawSolidLine"))
        EXPECT_EQ(c.penColour, window.GetBackgroundColour());
    EXPECT_EQ(d.GetColour(), 3);
    EXPECT_EQ(d.GetTextColour(), 4);
    EXPECT_EQ(d.GetMarkColour(), 6);
}

TEST_F(DimensionTest, PointMerging)
{
    CDimension d(&window, OBJ_FREE_DIMENSION);
    d.AddDetailPoint(1, 2);
    d.AddDetailPoint(1 + 1e-8, 2);   // the same point
    d.AddDetailPoint(3, 4);
    d.AddDetailPoint(1, 2.5);
    EXPECT_EQ(d.DetailPoints().size(), 3u);
    d.RemoveDetailPoint(3, 4 + 1e-8);
    ASSERT_EQ(d.DetailPoints().size(), 2u);
    EXPECT_EQ(d.DetailPoints()[1].y, 2.5);
    d.RemoveDetailPoint(7, 7);
    EXPECT_EQ(d.DetailPoints().size(), 2u);
}

// New objects take the defaults (text gap from millimetres, digits kept to 0..10), and each
// type stores its own switches, the forced ones included.
TEST_F(DimensionTest, DefaultsPerType)
{
    Defaults().SetDouble(DimensionField::TextGapMm, 300.0);
    Defaults().SetInt(DimensionField::Digits, 42);
    Defaults().SetInt(DimensionField::ExtensionStyle, 3);
    for (const int32_t type : {OBJ_INSIDE_DIMENSION, OBJ_OUTSIDE_DIMENSION, OBJ_FREE_DIMENSION}) {
        CDimension d(&window, type);
        EXPECT_DOUBLE_EQ(d.GetTextGap(), 0.3);
        EXPECT_EQ(d.GetDigits(), 10);
        EXPECT_EQ(d.GetDrawPriority(), 2);
        EXPECT_EQ(d.GetExtensionStyle(), type == OBJ_INSIDE_DIMENSION ? 1 : 3) << type;
        EXPECT_EQ(d.GetExcludedMode(), type == OBJ_FREE_DIMENSION ? 2 : 1) << type;
        EXPECT_EQ(d.IsChainOn(CDimension::CHAIN_TOTAL), type == OBJ_OUTSIDE_DIMENSION) << type;
        EXPECT_EQ(d.GetColour(), 233);
        EXPECT_EQ(d.GetTextColour(), 9);
    }
    const struct {
        int32_t type;
        uint8_t axis;
        int32_t style;
    } cases[] = {{OBJ_INSIDE_DIMENSION, 0, 1}, {OBJ_FREE_DIMENSION, 0, 3}, {OBJ_OUTSIDE_DIMENSION, 1, 3}};
    for (const auto& c : cases) {
        TheSettings().InitRecord(DIMENSION_DEFAULTS);
        Defaults().SetInt(DimensionField::ExtensionStyle, 3);
        CDimension d(&window, c.type);
        d.SetTextGap(0.45);
        d.StoreDefaults();
        EXPECT_EQ(Defaults().GetByte(DimensionField::DetailOn), 1);
        EXPECT_EQ(Defaults().GetByte(DimensionField::AxisOn), c.axis) << c.type;
        EXPECT_EQ(Defaults().GetByte(DimensionField::WallTotalOn), c.axis);
        EXPECT_EQ(Defaults().GetByte(DimensionField::TotalOn), c.axis);
        EXPECT_EQ(Defaults().GetByte(DimensionField::OffsetPlacement), c.axis);
        EXPECT_EQ(Defaults().GetInt(DimensionField::ExtensionStyle), c.style) << c.type;
        EXPECT_DOUBLE_EQ(Defaults().GetDouble(DimensionField::TextGapMm), 450.0);
    }
}

// The record: a free dimension's points before the base record, then the settings; outside
// dimensions store no points; the reserved byte goes back as read.
TEST_F(DimensionTest, BinaryRecordsAreExact)
{
    for (const int32_t code : {OBJ_INSIDE_DIMENSION, OBJ_OUTSIDE_DIMENSION, OBJ_FREE_DIMENSION}) {
        const OBJECT_CLASS_REGISTRATION* registration = FindObjectClass(code);
        ASSERT_NE(registration, nullptr);
        EXPECT_STREQ(registration->className, "CDimension");
    }
    LOGFONT font;
    InitDefaultLogFont(font);
    const auto fontBytes = font.ToBytes();
    for (const int32_t type : {OBJ_FREE_DIMENSION, OBJ_OUTSIDE_DIMENSION}) {
        CDimension& d = Make(type, {{0.5, -1}, {1.5, -2}, {3, -1}}, 0, 4, 1);
        d.SetFont(font);
        d.SetSide(-1);
        const auto base = WrittenBody([&](ZEL_FILE& f) { d.WriteBase(f); });
        const auto bytes = WrittenBody([&](ZEL_FILE& f) { d.Write(&f, nullptr); });
        const bool free = type == OBJ_FREE_DIMENSION;
        const auto record = [&](uint8_t reserved) {
            CByteBuilder b;
            if (free)
                b.Int(3).Double(0.5).Double(-1).Double(1.5).Double(-2).Double(3).Double(-1);
            b.Append(base).Int(-1);
            b.Byte(1).Byte(!free).Byte(!free).Byte(!free);   // chain switches (the defaults)
            b.Int(1).Int(0).Double(0.1).Int(free ? 3 : 3).Double(0.25).Double(0.075).Double(0.2);
            b.Int(29016).Int(1).Int(2).Int(9).Int(233).Double(0.15);
            b.Append({fontBytes.begin(), fontBytes.end()});
            b.Byte(!free).Double(2).Byte(reserved).Double(0.01).Double(0.4).Byte(0).Byte(0);
            b.Double(300.0 * 0.001).Byte(1);
            return b.bytes;
        };
        EXPECT_EQ(bytes, record(0)) << type;

        // Read back: the free points in order; the reserved byte written as read.
        for (const uint8_t reserved : {uint8_t(0), uint8_t(7)}) {
            ZEL_FILE in = ReaderOver(record(reserved));
            auto back = CDimension::ReadFromFile(in, &window, type);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(in.BytesLeft(), 0u);
            auto& typed = static_cast<CDimension&>(*back);
            EXPECT_EQ(typed.DetailPoints().size(), free ? 3u : 0u);
            if (free)
                EXPECT_NEAR_POINT(typed.DetailPoints()[1], 1.5, -2);
            EXPECT_EQ(typed.GetReservedByte(), reserved);
            EXPECT_EQ(typed.GetSide(), -1);
            EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { back->Write(&f, nullptr); }), record(reserved));
            // Texts wait for their layout.
            device.Clear();
            typed.Draw();
            EXPECT_EQ(device.Count("DrawText"), 0);
            typed.FollowParents();
            typed.Draw();
            EXPECT_EQ(device.Count("DrawText"), free ? 2 : 0);
        }
    }
}

TEST_F(DimensionTest, DamagedRecordsAreRefused)
{
    CDimension& d = Make(OBJ_FREE_DIMENSION, {{0.5, -1}, {1.5, -2}}, 0, 4, 1);
    const auto bytes = WrittenBody([&](ZEL_FILE& f) { d.Write(&f, nullptr); });
    const size_t refused = TruncateAtEveryLength(bytes, [&](ZEL_FILE& in) {
        return CDimension::ReadFromFile(in, &window, OBJ_FREE_DIMENSION) != nullptr;
    });
    EXPECT_EQ(refused, bytes.size());
    FlipEveryByte(bytes, [&](ZEL_FILE& in) {
        auto back = CDimension::ReadFromFile(in, &window, OBJ_FREE_DIMENSION);
        if (back)
            back->FollowParents();
        return back != nullptr;
    });
    // A point count beyond the bytes left is refused before anything is made of it.
    for (const int32_t count : {-1, int32_t(bytes.size() / 16 + 1), 1 << 30, 2147483647}) {
        std::vector<uint8_t> damaged = bytes;
        std::memcpy(damaged.data(), &count, 4);
        ZEL_FILE in = ReaderOver(damaged);
        EXPECT_EQ(CDimension::ReadFromFile(in, &window, OBJ_FREE_DIMENSION), nullptr) << count;
    }
}

// Copies keep every field, the chains and their text points.
TEST_F(DimensionTest, CloneKeepsEverything)
{
    CDimension& d = Make(OBJ_FREE_DIMENSION, {{0, 0}, {2, 0}, {3, 0}}, 0, 4, 1);
    d.SetInCentimetres(true);
    d.SetDigits(1);
    d.FollowParents();
    auto copy = d.Clone();
    const auto original = WrittenBody([&](ZEL_FILE& f) { d.Write(&f, nullptr); });
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { copy->Write(&f, nullptr); }), original);
    EXPECT_EQ(static_cast<CDimension&>(*copy).TextPoints(CDimension::CHAIN_DETAIL).size(), 2u);
}
