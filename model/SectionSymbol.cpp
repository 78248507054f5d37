/*
 * Draws a section line's symbol on a story plan through the window's output device. The
 * constructor decodes the line's settings bytes once, and the drawing methods work from the
 * resulting members, with ToPlan turning end mark coordinates into plan points. DrawLegs and
 * DrawMarksAndLabels each check IsShown and set their own layer and pen, so DrawSectionSymbols can
 * run the first over every line before the second.
 */
#include "model/SectionSymbol.h"

#include "geometry/Tolerance.h"
#include "model/DrawWnd.h"
#include "model/LineType.h"
#include "model/OutputDevice.h"
#include "model/Project.h"
#include "model/RawBlock.h"
#include "model/SectionFields.h"
#include "model/TextItem.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int32_t kSolid = 0;
// The filled mark is a solid fill: colour 0 and colour 1 both the line colour.
constexpr int32_t kSolidPattern = 25000;

} // namespace

// The symbol keeps references to the window and the line, so both must outlive it. The device is
// fetched once, here: a symbol goes on drawing to that one even if the window's device changes.
CSectionSymbol::CSectionSymbol(CDrawWnd& window, const SECTION_LINE& line)
    : m_window(window), m_line(line), m_device(window.GetOutputDevice())
{
    // CRawRecord takes a writable pointer, so the const line's settings are read through a copy.
    std::array<uint8_t, SECTION_LINE::kSettingsSize> copy = line.settings;
    const CRawRecord r(copy.data(), copy.size());
    m_angle = r.GetDouble(SectionField::SectionAngle);
    m_keepLeft = r.GetInt(SectionField::DirectionFlag) != 0;
    m_markSize = r.GetDouble(SectionField::EndMarkSize);
    // The sign carries the side: the end marks' offsets are all fractions of this size, so a
    // negative one turns a mark half a turn about its line end.
    if (!m_keepLeft)
        m_markSize = -m_markSize;
    m_textHeight = r.GetDouble(SectionField::TextHeight);
    m_textOffset = r.GetDouble(SectionField::TextOffset);
    m_markStyle = r.GetInt(SectionField::EndMarkStyle);
    m_lineColour = r.GetInt(SectionField::LineColour);
    m_textColour = r.GetInt(SectionField::TextColour);
    m_lineShown = r.GetByte(SectionField::DrawSectionLine) != 0;
    m_font = r.GetLogFont(SectionField::Font);
    // The description runs from offset 120 to 176, the same 56 bytes as the name's field, hence
    // NameField.
    m_description = r.GetText(SectionField::Description, SectionField::NameField);
    m_lineType = r.GetText(SectionField::LineType, SectionField::LineTypeField);
}

// Turns the offset by the section angle and adds the line end. At 90 degrees the offset (0, 30)
// becomes (-30, 0).
POINT2D CSectionSymbol::ToPlan(const POINT2D& end, double x, double y) const
{
    const double c = std::cos(m_angle * kDegToRad), s = std::sin(m_angle * kDegToRad);
    return {end.x + x * c - y * s, end.y + x * s + y * c};
}

// Does not ask IsShown, so a line whose settings hide it is drawn here too; with fewer than two
// points the loop draws nothing.
void CSectionSymbol::DrawRubberBand()
{
    if (!m_device)
        return;
    const std::vector<POINT2D>& p = m_line.points;
    for (size_t i = 1; i < p.size(); ++i)
        m_device->DrawSolidLine(p[i - 1].x, p[i - 1].y, p[i].x, p[i].y);
}

// Both halves ask this first, and what follows relies on it: the device is then not null, and the
// points have a front and a back.
bool CSectionSymbol::IsShown() const
{
    return m_device && m_lineShown && m_window.GetWindowKind() == CDrawWnd::KIND_STORY_PLAN &&
           m_line.points.size() >= 2;
}

void CSectionSymbol::Draw()
{
    DrawLegs();
    DrawMarksAndLabels();
}

void CSectionSymbol::DrawLegs()
{
    if (!IsShown())
        return;
    m_device->SetLayer(0);
    m_device->SetLinetype(FindLineType(m_lineType));
    m_device->SetPen(m_lineColour, kSolid, 1);
    const std::vector<POINT2D>& p = m_line.points;
    for (size_t i = 1; i < p.size(); ++i)
        m_device->DrawLine(p[i - 1].x, p[i - 1].y, p[i].x, p[i].y);
}

void CSectionSymbol::DrawMarksAndLabels()
{
    if (!IsShown())
        return;
    m_device->SetLayer(0);
    m_device->SetPen(m_lineColour, kSolid, 1);
    m_device->SetFillColour(m_lineColour);
    const std::vector<POINT2D>& p = m_line.points;
    const double s = m_markSize;
    const POINT2D ends[2] = {p.front(), p.back()};
    for (int k = 0; k < 2; ++k) {
        // Moves the arrow along the section angle. With size 300 the first arrow is centred on x =
        // 100 and spans 0 to 200, the second is centred on -100 and spans -200 to 0.
        const double a = k == 0 ? s / 3.0 : -s / 3.0;
        // A style other than these three draws no mark, but the labels still follow.
        switch (m_markStyle) {
        case 0: DrawEndMark0(ends[k]); break;
        case 1: DrawEndMark1(ends[k], a); break;
        case 2: DrawEndMark2(ends[k], a); break;
        default: break;
        }
    }
    DrawLabel(ends[0], -s / 2.0, true);
    DrawLabel(ends[1], s / 2.0, false);
}

// A stroke square to the section angle that starts a third of the size away from the line end:
// from y = 100 to y = 300 for size 300.
void CSectionSymbol::DrawEndMark0(const POINT2D& end)
{
    const POINT2D a = ToPlan(end, 0.0, m_markSize / 3.0), b = ToPlan(end, 0.0, m_markSize);
    m_device->DrawSolidLine(a.x, a.y, b.x, b.y);
}

void CSectionSymbol::DrawEndMark1(const POINT2D& end, double a)
{
    const double s = m_markSize;
    const POINT2D t[3] = {ToPlan(end, a - s / 3.0, s / 3.0), ToPlan(end, a + s / 3.0, s / 3.0),
                          ToPlan(end, a, s)};
    // The index wraps round, so the third side joins the tip back to the first corner.
    for (int i = 0; i < 3; ++i)
        m_device->DrawSolidLine(t[i].x, t[i].y, t[(i + 1) % 3].x, t[(i + 1) % 3].y);
}

void CSectionSymbol::DrawEndMark2(const POINT2D& end, double a)
{
    const double s = m_markSize;
    POINT2D t[3] = {ToPlan(end, a - s / 3.0, s / 3.0), ToPlan(end, a + s / 3.0, s / 3.0),
                    ToPlan(end, a, s)};
    // A measuring device gets the plain fill, any other the pattern fill; the outline is drawn
    // over both.
    if (m_device->IsMeasuring())
        m_device->FillPolygon(t, 3);
    else
        m_device->FillPatternPolygon(t, 3, kSolidPattern, m_lineColour, m_lineColour);
    DrawEndMark1(end, a);
}

void CSectionSymbol::DrawLabel(const POINT2D& end, double x, bool first)
{
    if (m_description.empty())
        return;
    // On screen a label under a pixel high shows nothing; files and prints keep it.
    const int32_t kind = m_device->GetKind();
    if ((kind == DEVICE_SCREEN || kind == DEVICE_WINDOW) && m_window.WorldLengthToPixels(m_textHeight) < 1)
        return;
    const POINT2D at = ToPlan(end, x, m_textOffset);
    TEXT_ITEM item;
    InitTextItem(item);
    item.x = at.x;
    item.y = at.y;
    item.font = m_font;
    item.colour = m_textColour;
    item.height = m_textHeight;
    item.text = m_description.c_str();
    item.angle = m_angle;
    // Unturned, the first label ends at its anchor point and the second starts there.
    bool right = first;
    if (!m_keepLeft) {
        // Turned over so that it reads from the kept side; the ends keep their outer sides.
        item.angle += 180.0;
        right = !right;
    }
    item.hAlign = right ? TEXT_ALIGN_RIGHT : TEXT_ALIGN_LEFT;
    m_device->DrawText(&item);
}

void DrawSectionSymbols(CDrawWnd& window)
{
    const CProject* project = CurrentProject();
    if (!project || window.GetWindowKind() != CDrawWnd::KIND_STORY_PLAN)
        return;
    // Every section's legs first: the labels' text would otherwise make the device load the
    // dashed line type again for each section.
    for (const SECTION_LINE& line : project->sectionLines)
        CSectionSymbol(window, line).DrawLegs();
    // New symbols are made for this pass, so nothing is carried over from the legs' pass except
    // the state left in the device.
    for (const SECTION_LINE& line : project->sectionLines)
        CSectionSymbol(window, line).DrawMarksAndLabels();
}
