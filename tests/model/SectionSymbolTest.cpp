// The section symbol drawn into the recording device: legs in the section's line type, the end
// marks of each style on the kept side, the labels at both ends, and nothing where no symbol
// belongs.

#include "model/DrawWnd.h"
#include "model/LayerTable.h"
#include "model/Project.h"
#include "model/SectionSymbol.h"
#include "model/SectionFields.h"
#include "model/TextItem.h"
#include "support/RecordingOutputDevice.h"
#include "support/SettingsRecordGuard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A section line with the default settings, its description "A" and marks of size 0.3.
SECTION_LINE MakeSection(std::vector<POINT2D> points, int32_t style, int32_t keepLeft, double angle)
{
    const CDefaultSettingsScope defaults{SECTION_DEFAULTS};
    SECTION_LINE line;
    line.points = std::move(points);
    const CRawRecord global = TheSettings().Record(SECTION_DEFAULTS);
    std::memcpy(line.settings.data(), global.Data(), line.settings.size());
    CRawRecord r(line.settings.data(), line.settings.size());
    r.SetText(SectionField::Description, SectionField::NameField, "A");
    r.SetDouble(SectionField::EndMarkSize, 0.3);
    r.SetInt(SectionField::EndMarkStyle, style);
    r.SetInt(SectionField::DirectionFlag, keepLeft);
    r.SetDouble(SectionField::SectionAngle, angle);
    return line;
}

struct SymbolFixture : ::testing::Test {
    CProject project;
    CProject* previous = CurrentProject();
    CDrawWnd window{nullptr, 0, "plan"};
    CRecordingOutputDevice device{&window};

    SymbolFixture()
    {
        SetCurrentProject(&project);
        window.SetWindowKind(CDrawWnd::KIND_STORY_PLAN);
        window.SetOutputDevice(&device);
    }
    ~SymbolFixture() override
    {
        window.SetOutputDevice(nullptr);
        SetCurrentProject(previous);
    }
    std::vector<RECORDED_CALL> Drawn(const SECTION_LINE& line)
    {
        device.Clear();
        CSectionSymbol(window, line).Draw();
        return device.Calls();
    }
};

void ExpectNear(const std::vector<double>& got, const std::vector<double>& want, const std::string& what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9) << what << " value " << i;
}

} // namespace

TEST_F(SymbolFixture, LegsMarksAndLabelsFollowStyleAndKeptSide)
{
    const double t = 0.1;   // a third of the mark size
    struct Case {
        const char* name;
        int32_t style;
        int32_t keepLeft;
        // The mark strokes at the first end (0, 0) and the last end (4, 0) of a line along +x.
        std::vector<std::vector<double>> strokes;
        bool filled;
        double labelAngle;
        int32_t firstAlign, lastAlign;
        std::vector<double> firstLabel, lastLabel;   // x, y
    };
    const Case cases[] = {
        {"stroke, left kept", 0, 1, {{0, t, 0, 3 * t}, {4, t, 4, 3 * t}}, false, 0.0,
         TEXT_ALIGN_RIGHT, TEXT_ALIGN_LEFT, {-0.15, 0.05}, {4.15, 0.05}},
        {"open arrow, left kept", 1, 1,
         {{0, t, 2 * t, t}, {2 * t, t, t, 3 * t}, {t, 3 * t, 0, t},
          {4 - 2 * t, t, 4, t}, {4, t, 4 - t, 3 * t}, {4 - t, 3 * t, 4 - 2 * t, t}},
         false, 0.0, TEXT_ALIGN_RIGHT, TEXT_ALIGN_LEFT, {-0.15, 0.05}, {4.15, 0.05}},
        // A clear flag turns the marks to the right side and the labels over, alignments
        // swapped.
        {"filled arrow, right kept", 2, 0,
         {{0, -t, -2 * t, -t}, {-2 * t, -t, -t, -3 * t}, {-t, -3 * t, 0, -t},
          {4 + 2 * t, -t, 4, -t}, {4, -t, 4 + t, -3 * t}, {4 + t, -3 * t, 4 + 2 * t, -t}},
         true, 180.0, TEXT_ALIGN_LEFT, TEXT_ALIGN_RIGHT, {0.15, 0.05}, {3.85, 0.05}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SECTION_LINE line = MakeSection({{0, 0}, {2, 0}, {2, 1}, {4, 1}, {4, 0}}, c.style,
                                              c.keepLeft, 0.0);
        const std::vector<RECORDED_CALL> calls = Drawn(line);
        std::vector<RECORDED_CALL> legs, strokes, fills, texts;
        for (const RECORDED_CALL& call : calls) {
            if (call.op == "DrawLine")
                legs.push_back(call);
            else if (call.op == "DrawSolidLine")
                strokes.push_back(call);
            else if (call.op == "FillPatternPolygon")
                fills.push_back(call);
            else if (call.op == "DrawText")
                texts.push_back(call);
        }
        // Four legs, jogs included, in the named line type and colour 5 on the first layer.
        ASSERT_EQ(legs.size(), 4u);
        ASSERT_NE(window.GetLayerTable().GetFirst(), nullptr);
        for (const RECORDED_CALL& leg : legs) {
            EXPECT_EQ(leg.lineType, "HIDDEN");
            EXPECT_EQ(leg.penColour, 5);
            EXPECT_EQ(leg.layerId, window.GetLayerTable().GetFirst()->GetId());
        }
        ExpectNear(legs[1].args, {2, 0, 2, 1}, "second leg");
        ASSERT_EQ(strokes.size(), c.strokes.size());
        for (size_t i = 0; i < strokes.size(); ++i)
            ExpectNear(strokes[i].args, c.strokes[i], "stroke " + std::to_string(i));
        EXPECT_EQ(fills.size(), c.filled ? 2u : 0u);
        if (c.filled) {
            // The triangle's corners, then pattern and both colours in the line colour.
            ExpectNear(fills[0].args, {0, -t, -2 * t, -t, -t, -3 * t, 25000, 5, 5}, "fill");
        }
        ASSERT_EQ(texts.size(), 2u);
        for (int k = 0; k < 2; ++k) {
            const RECORDED_CALL& text = texts[k];
            EXPECT_EQ(text.text, "A");
            const std::vector<double>& at = k == 0 ? c.firstLabel : c.lastLabel;
            // x, y, height (the stored default 0.1), angle, colour, alignments.
            ExpectNear(text.args, {at[0], at[1], 0.1, c.labelAngle, 5,
                                   double(k == 0 ? c.firstAlign : c.lastAlign),
                                   double(TEXT_ALIGN_BASELINE)},
                       "label " + std::to_string(k));
        }
    }
}

TEST_F(SymbolFixture, TurnedLineTurnsTheMarkFrame)
{
    // A line along +y: the frame's x runs up, its left is -x.
    const SECTION_LINE line = MakeSection({{1, 1}, {1, 4}}, 0, 1, 90.0);
    const std::vector<RECORDED_CALL> calls = Drawn(line);
    std::vector<RECORDED_CALL> strokes;
    for (const RECORDED_CALL& call : calls)
        if (call.op == "DrawSolidLine")
            strokes.push_back(call);
    ASSERT_EQ(strokes.size(), 2u);
    ExpectNear(strokes[0].args, {0.9, 1, 0.7, 1}, "first mark");
    ExpectNear(strokes[1].args, {0.9, 4, 0.7, 4}, "last mark");
}

TEST_F(SymbolFixture, NothingWhereNoSymbolBelongs)
{
    SECTION_LINE line = MakeSection({{0, 0}, {4, 0}}, 1, 1, 0.0);
    EXPECT_FALSE(Drawn(line).empty());
    // An unknown line type draws with the first one.
    CRawRecord(line.settings.data(), line.settings.size())
        .SetText(SectionField::LineType, SectionField::LineTypeField, "NO SUCH TYPE");
    const std::vector<RECORDED_CALL> unknown = Drawn(line);
    ASSERT_FALSE(unknown.empty());
    EXPECT_FALSE(unknown.front().lineType.empty());

    CRawRecord(line.settings.data(), line.settings.size()).SetByte(SectionField::DrawSectionLine, 0);
    EXPECT_TRUE(Drawn(line).empty());
    // The line is kept; only its symbol is off.
    CRawRecord(line.settings.data(), line.settings.size()).SetByte(SectionField::DrawSectionLine, 1);
    window.SetWindowKind(CDrawWnd::KIND_PLAIN_2D);
    EXPECT_TRUE(Drawn(line).empty());
}

TEST_F(SymbolFixture, LabelsUnderAPixelAreLeftOutOnScreenOnly)
{
    const SECTION_LINE line = MakeSection({{0, 0}, {4, 0}}, 1, 1, 0.0);
    window.SetClientSize(400, 300);
    window.SetTransform(1.0, 1.0, 0.0, 0.0);   // the 0.1 high labels span a tenth of a pixel
    Drawn(line);
    EXPECT_EQ(device.Count("DrawText"), 0);
    EXPECT_EQ(device.Count("DrawLine"), 1);
    CRecordingOutputDevice dxf(&window, DEVICE_DXF);
    window.SetOutputDevice(&dxf);
    CSectionSymbol(window, line).Draw();
    window.SetOutputDevice(&device);
    EXPECT_EQ(dxf.Count("DrawText"), 2);
}

TEST_F(SymbolFixture, TheWindowDrawsEveryProjectSectionAfterItsObjects)
{
    project.sectionLines.push_back(MakeSection({{0, 0}, {4, 0}}, 1, 1, 0.0));
    project.sectionLines.push_back(MakeSection({{0, 5}, {4, 5}}, 0, 1, 0.0));
    device.Clear();
    DrawSectionSymbols(window);
    EXPECT_EQ(device.Count("DrawLine"), 2);
    EXPECT_EQ(device.Count("DrawText"), 4);
    window.SetWindowKind(CDrawWnd::KIND_PLAIN_2D);
    device.Clear();
    DrawSectionSymbols(window);
    EXPECT_EQ(device.Calls().size(), 0u);
}

// The stored defaults sit where the section's fields are read: a misplaced offset would show
// here before it shows on a plan.
TEST(SectionDefaults, TheNamedFieldsHoldTheStoredDefaults)
{
    const CDefaultSettingsScope defaults{SECTION_DEFAULTS};
    const CRawRecord r = TheSettings().Record(SECTION_DEFAULTS);
    ASSERT_EQ(r.Size(), SECTION_LINE::kSettingsSize);
    struct Case {
        const char* name;
        size_t offset;
        double value;
        char kind;   // b byte, i int32, d double
    };
    const Case cases[] = {
        // Text height and mark size keep the stored 0.1, not 0.2.
        {"text height", SectionField::TextHeight, 0.1, 'd'},
        {"end-mark size", SectionField::EndMarkSize, 0.1, 'd'},
        {"draw section line", SectionField::DrawSectionLine, 1, 'b'},
        {"cut colour", SectionField::CutColour, 1, 'i'},
        {"visible colour", SectionField::VisibleColour, 235, 'i'},
        {"direction flag", SectionField::DirectionFlag, 1, 'i'},
        {"section angle", SectionField::SectionAngle, 0.0, 'd'},
        {"far colour", SectionField::FarColour, 8, 'i'},
        {"far distance", SectionField::FarDistance, 10.0, 'd'},
        {"concrete bitmap", SectionField::BitmapPattern[0], 25050, 'i'},
        {"roof hatch style", SectionField::HatchStyle[2], 23, 'b'},
        {"end-mark style", SectionField::EndMarkStyle, 1, 'i'},
        {"line colour", SectionField::LineColour, 5, 'i'},
        {"text colour", SectionField::TextColour, 5, 'i'},
        {"text offset", SectionField::TextOffset, 0.05, 'd'},
    };
    for (const Case& c : cases) {
        const double got = c.kind == 'b' ? r.GetByte(c.offset)
                           : c.kind == 'i' ? r.GetInt(c.offset)
                                           : r.GetDouble(c.offset);
        EXPECT_EQ(got, c.value) << c.name;
    }
    EXPECT_EQ(r.GetText(SectionField::LineType, SectionField::LineTypeField), "HIDDEN");
    EXPECT_EQ(r.GetText(SectionField::PatternFile[1], SectionField::PatternFileField), "DK1.STY");
    EXPECT_EQ(r.GetLogFont(SectionField::Font).height, 26);
}
