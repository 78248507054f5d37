// How a dimension draws itself: chain lines, extension lines, strokes, end marks and value
// texts, and where its value texts go.

#include "drafting/Dimension.h"

#include "geometry/PlaneGeometry.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"
#include "model/TextItem.h"
#include "utilities/NumberText.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int32_t kSolid = 0;
// Any bitmap pattern serves for a solid fill when both of its colours are the same.
constexpr int32_t kFillPattern = 25000;
// Sides of the polygon that stands for the filled dot.
constexpr int kDotSides = 24;
// Half the size of the command's point crosses, in pixels (the cross is 11 pixels).
constexpr int kCrossBack = 5;
// One more than kCrossBack because a line's last pixel is not drawn: from x - 5 up to, but not
// including, x + 6 makes 11 pixels.
constexpr int kCrossAhead = 6;

struct Frame {
    POINT2D d;   // along the line
    POINT2D n;   // its left normal
};

// Takes degrees and gives unit vectors, so factors used with them are lengths in the drawing. At
// 90 degrees d is (0, 1) and n is (-1, 0).
Frame FrameOf(double angle)
{
    const double a = angle * kDegToRad;
    return {{std::cos(a), std::sin(a)}, {-std::sin(a), std::cos(a)}};
}

POINT2D Plus(const POINT2D& p, const POINT2D& v, double k)
{
    return {p.x + k * v.x, p.y + k * v.y};
}

} // namespace

// Gives an empty text for a length no greater than one unit of the last digit shown, and callers
// draw nothing for it. The limit is kept in drawing units, hence the factor 0.01 for centimetres:
// with one digit it is 0.1 * 0.01 = 0.001, so 0.0005 gives no text and 0.365 is written as 36.5.
std::string CDimension::ValueText(double length) const
{
    const int digits = ClampDimensionDigits(m_digits);
    double step = std::pow(10.0, -digits);
    if (m_inCentimetres)
        step *= 0.01;
    if (std::fabs(length) <= step)
        return {};
    std::string text = DecimalText(m_inCentimetres ? length * 100.0 : length, digits);
    if (m_inCentimetres)
        TrimNumberText(text);
    return text;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CDimension::Draw()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    const Frame f = FrameOf(m_planAngle);
    const double S = m_chainSpacing;
    const double L = m_extensionOvershoot;
    const double E = m_lineOvershoot;
    device->SetPen(m_colour, kSolid, 1);
    // k counts the chains really drawn, so one that is off or has no axis points leaves no gap.
    // With a spacing of 0.5 and side -1, the third chain drawn has k = 2 and lies 1.0 against the
    // normal.
    int k = 0;
    for (int chain = CHAIN_DETAIL; chain <= CHAIN_TOTAL; ++chain) {
        if (!IsChainOn(chain) || (chain == CHAIN_AXIS && m_axis.empty()))
            continue;
        const POINT2D shift{k * S * m_side * f.n.x, k * S * m_side * f.n.y};
        SEGMENT2D line;
        line.Set(X(0) + shift.x, Y(0) + shift.y, X(1) + shift.x, Y(1) + shift.y);
        // Set again for each chain, because the one before may have left the mark colour in the
        // pen.
        device->SetPen(m_colour, kSolid, 1);
        device->DrawSolidLine(line.start.x, line.start.y, line.end.x, line.end.y);

        int count = 0;
        const POINT2D* points = ChainSpan(chain, count);
        // Only the innermost chain drawn gets extension lines, whichever kind it is.
        if (k == 0)
            DrawExtensionLines(points, count, line);

        auto across = [&](const POINT2D& foot) {
            const POINT2D a = Plus(foot, f.n, L);
            const POINT2D b = Plus(foot, f.n, -L);
            device->DrawSolidLine(a.x, a.y, b.x, b.y);
        };
        switch (chain) {
        case CHAIN_DETAIL:
        case CHAIN_TOTAL:
            device->SetPen(m_markColour, kSolid, 1);
            for (int i = 0; i < count; ++i) {
                const POINT2D foot = FootOnCarrier(line, points[i]);
                DrawEndMark(foot.x, foot.y);
            }
            break;
        case CHAIN_AXIS: {
            for (int i = 0; i < count; ++i)
                across(FootOnCarrier(line, points[i]));
            device->SetPen(m_markColour, kSolid, 1);
            for (int i = 0; i < count; ++i) {
                const POINT2D foot = FootOnCarrier(line, points[i]);
                DrawEndMark(foot.x, foot.y);
            }
            // The line's own ends get marks too, set in by E: on a line from 0 to 10 with E = 0.2
            // they sit at 0.2 and 9.8. The closing lines of an outside dimension start at the same
            // offsets.
            const POINT2D first = Plus(line.start, f.d, E);
            const POINT2D last = Plus(line.end, f.d, -E);
            DrawEndMark(first.x, first.y);
            DrawEndMark(last.x, last.y);
            break;
        }
        case CHAIN_WALL_TOTAL:
            for (int i = 0; i < count; ++i) {
                const POINT2D foot = FootOnCarrier(line, points[i]);
                // Mark and stroke differ in colour, so the pen changes twice for each point.
                device->SetPen(m_markColour, kSolid, 1);
                DrawEndMark(foot.x, foot.y);
                device->SetPen(m_colour, kSolid, 1);
                across(foot);
            }
            break;
        default:
            break;
        }
        DrawValueTexts(points, count, TextPoints(chain), line);
        ++k;
    }
    device->SetPen(m_colour, kSolid, 1);
    if (IsOutside() && k > 1) {
        // Closing lines from the ends of the first chain to just past the outermost one.
        const double reach = ((k - 1) * S + L / 2.0) * m_side;
        const POINT2D p0 = Plus({X(0), Y(0)}, f.d, E);
        const POINT2D p1 = Plus({X(1), Y(1)}, f.d, -E);
        const POINT2D q0 = Plus(p0, f.n, reach);
        const POINT2D q1 = Plus(p1, f.n, reach);
        device->DrawSolidLine(p0.x, p0.y, q0.x, q0.y);
        device->DrawSolidLine(p1.x, p1.y, q1.x, q1.y);
    }
}

// Each line starts from the foot of a measured point on the chain line and runs along the
// direction from foot to point. Style 1 is a tick of length T centred on the foot, style 2 has a
// fixed length G + L whatever the distance, and style 3 reaches to G short of the point.
void CDimension::DrawExtensionLines(const POINT2D* points, int count, const SEGMENT2D& chainLine)
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || m_extensionStyle == 0 || count < 2)
        return;
    const double T = m_tickSize;
    const double G = m_objectGap;
    const double L = m_extensionOvershoot;
    for (int i = 0; i < count; ++i) {
        const POINT2D& p = points[i];
        const POINT2D F = FootOnCarrier(chainLine, p);
        const double u = LineAngle(F.x, F.y, p.x, p.y) * kDegToRad;
        const POINT2D dir{std::cos(u), std::sin(u)};
        POINT2D a{}, b{};
        switch (m_extensionStyle) {
        case 1:
            a = Plus(F, dir, -T / 2.0);
            b = Plus(F, dir, T / 2.0);
            break;
        case 2:
            a = Plus(F, dir, G);
            b = Plus(F, dir, -L);
            break;
        case 3: {
            const double D = Distance2D(F, p);
            // Within the gap there is no room for a line, and its end would fall behind the foot.
            // With D = 3, G = 0.2 and L = 0.1 it runs from 2.8 on the point's side to 0.1 beyond
            // the chain line.
            if (D <= G + Tol(G))
                continue;
            a = Plus(F, dir, D - G);
            b = Plus(F, dir, -L);
            break;
        }
        default:
            return;
        }
        device->DrawSolidLine(a.x, a.y, b.x, b.y);
    }
}

// Text i belongs to the interval between points i and i + 1. The value is the distance between
// their feet, not between the points: for (0, 0) and (3, 4) over a horizontal line it is 3, not 5.
void CDimension::DrawValueTexts(const POINT2D* points, int count,
                                const std::vector<POINT2D>& textPoints, const SEGMENT2D& chainLine)
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || count < 2)
        return;
    // A chain not laid out yet (just read from a file) has no text points: it shows its texts
    // after the next layout.
    const int available = int(textPoints.size());
    for (int i = 0; i + 1 < count && i < available; ++i) {
        const POINT2D a = FootOnCarrier(chainLine, points[i]);
        const POINT2D b = FootOnCarrier(chainLine, points[i + 1]);
        const std::string text = ValueText(Distance2D(a, b));
        if (text.empty())
            continue;
        TEXT_ITEM item;
        InitTextItem(item);
        item.x = textPoints[i].x;
        item.y = textPoints[i].y;
        item.colour = m_textColour;
        // The item only points into text, so it has to be drawn before this round of the loop
        // ends.
        item.text = text.c_str();
        item.angle = m_planAngle;
        item.height = m_textHeight;
        item.font = m_font;
        device->DrawText(&item);
    }
}

void CDimension::DrawEndMark(double x, double y)
{
    switch (m_endMark) {
    case MARK_CIRCLE_CROSS:
        DrawCircleCross(x, y);
        break;
    case MARK_DOT:
        DrawDot(x, y);
        break;
    case MARK_CIRCLE:
        DrawTickCircle(x, y);
        break;
    case MARK_STROKE:
        // The stroke leans 45 degrees from the dimension line and so turns with it.
        DrawStroke(m_planAngle + 45.0, x, y);
        break;
    default:
        break;
    }
}

void CDimension::DrawStroke(double angle, double x, double y)
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    const double a = angle * kDegToRad;
    // Half the tick size to either side of the point, so the stroke is as long as the tick circle
    // is wide.
    const double h = m_tickSize / 2.0;
    device->DrawSolidLine(x + h * std::cos(a), y + h * std::sin(a), x - h * std::cos(a),
                          y - h * std::sin(a));
}

void CDimension::DrawTickCircle(double x, double y)
{
    if (COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr)
        device->DrawSolidCircle(x, y, m_tickSize / 2.0);
}

void CDimension::DrawDot(double x, double y)
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    const double r = m_tickSize / 2.0;
    POINT2D disc[kDotSides];
    for (int i = 0; i < kDotSides; ++i) {
        const double a = 2.0 * M_PI * i / kDotSides;
        disc[i] = {x + r * std::cos(a), y + r * std::sin(a)};
    }
    // While the device is measuring, the polygon alone will do: its corners fall on 0, 90, 180 and
    // 270 degrees, so it reaches as far along both axes as the circle.
    if (device->IsMeasuring()) {
        device->FillPolygon(disc, kDotSides);
        return;
    }
    // The disc filled in the mark colour, its rim drawn round so that it stays round at
    // any zoom.
    device->FillPatternPolygon(disc, kDotSides, kFillPattern, m_markColour, m_markColour);
    device->DrawSolidCircle(x, y, r);
}

void CDimension::DrawCircleCross(double x, double y)
{
    DrawTickCircle(x, y);
    DrawStroke(m_planAngle, x, y);
    double across = m_planAngle + 90.0;
    NormalizeAngle(across);
    DrawStroke(across, x, y);
}

// Works in window pixels, so the cross keeps its size at any zoom. The same point gives the same
// pixels in an unchanged view, which lets a second call in the background colour cover the first.
void CDimension::DrawCross(const POINT2D& point, int32_t colour)
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    double px = 0.0, py = 0.0;
    m_window->WorldToClient(point.x, point.y, &px, &py);
    const int32_t x = int32_t(px);
    const int32_t y = int32_t(py);
    device->SetPen(colour, kSolid, 1);
    device->MoveTo(x - kCrossBack, y);
    device->LineTo(x + kCrossAhead, y);
    device->MoveTo(x, y - kCrossBack);
    device->LineTo(x, y + kCrossAhead);
}

void CDimension::MarkLastPoint(int32_t colour)
{
    if (!m_detail.empty())
        DrawCross(m_detail.back(), colour);
}

// Needs the detail points still in place. It paints over the crosses and does not bring back what
// lay under them, so callers invalidate the window afterwards.
void CDimension::EraseMarks()
{
    if (!m_window)
        return;
    for (const POINT2D& p : m_detail)
        DrawCross(p, m_window->GetBackgroundColour());
}

// ---------------------------------------------------------------------------------------------
// Text layout

bool CDimension::TextOverlaps(const POINT2D& point, int i) const
{
    // The list and the widths are lent by LayOutChainTexts for the length of its run; outside it
    // there is nothing to test against.
    if (!m_layoutTexts)
        return false;
    const Frame f = FrameOf(m_planAngle);
    // Only texts before i have their final place. Each is taken as a baseline from its start over
    // its width, and the start of the new text is tested against it.
    for (int j = 0; j < i && j < int(m_layoutTexts->size()) && j < int(m_widths.size()); ++j) {
        SEGMENT2D baseline;
        const POINT2D& start = (*m_layoutTexts)[size_t(j)];
        const POINT2D end = Plus(start, f.d, m_widths[size_t(j)]);
        baseline.Set(start.x, start.y, end.x, end.y);
        if (PointOnSegment(baseline, point))
            return true;
    }
    return false;
}

// Places one text per interval of a chain, in order, since each placement is tested against those
// before it. The level must be the chain's place among those drawn, or the texts would belong to a
// line other than the one Draw puts there.
void CDimension::LayOutChainTexts(int level, int chain)
{
    std::vector<POINT2D>* texts = ChainTextPoints(chain);
    if (!texts)
        return;
    const Frame f = FrameOf(m_planAngle);
    const double s = m_side;
    const double h = m_textHeight;
    const double offset = level * m_chainSpacing * s;
    SEGMENT2D line;
    line.Set(X(0) + offset * f.n.x, Y(0) + offset * f.n.y, X(1) + offset * f.n.x,
             Y(1) + offset * f.n.y);
    int count = 0;
    const POINT2D* points = ChainSpan(chain, count);
    // No points or a single one give no interval; the test keeps count - 1 from going negative
    // before it becomes a size.
    const int intervals = count > 1 ? count - 1 : 0;
    texts->assign(size_t(intervals), POINT2D{});
    m_widths.assign(size_t(intervals), 0.0);
    m_layoutTexts = texts;

    // Distance from the chain line to the base of the text, along the normal. With h = 0.25 and an
    // offset of 0.1, a centred text gets -0.125 and one below gets -0.35, which leaves 0.1 between
    // its top and the line.
    double across = 0.0;
    switch (m_textPosition) {
    case TEXT_ABOVE:
        across = m_textOffset;
        break;
    case TEXT_CENTRED:
        across = -h / 2.0;
        break;
    case TEXT_BELOW:
        across = -(h + m_textOffset);
        break;
    default:
        break;
    }
    const int m = ChainsOn();
    const double lift = h + m_textOffset;
    // Sign of the lift along the normal. With several chains on it comes out as -s for every text
    // position, the two changes of sign for TEXT_BELOW cancelling out, so texts move against the
    // direction in which the chains are stacked. With one chain it is -1 below and 1 otherwise.
    double factor = 1.0;
    if (m > 1)
        factor = m_textPosition == TEXT_BELOW ? s : -s;
    if (m_textPosition == TEXT_BELOW)
        factor = -factor;

    for (int i = 0; i < intervals; ++i) {
        const POINT2D A0 = FootOnCarrier(line, points[i]);
        const POINT2D B0 = FootOnCarrier(line, points[i + 1]);
        // An empty text keeps its slot with width 0, so that text and interval indices still
        // agree.
        const std::string text = ValueText(Distance2D(A0, B0));
        const double w =
            text.empty() ? 0.0 : MeasureTextWidth(text.c_str(), -1, m_font, h, m_planAngle);
        const POINT2D A = Plus(A0, f.n, across);
        const POINT2D B = Plus(B0, f.n, across);
        // P becomes the start of the text, while M follows it on the chain line and decides below
        // whether the text has to be lifted.
        POINT2D P{(A.x + B.x) / 2.0, (A.y + B.y) / 2.0};
        POINT2D M{(A0.x + B0.x) / 2.0, (A0.y + B0.y) / 2.0};
        // An interval whose middle lies on a measured object (a wall's thickness) puts its
        // text outside: after the last interval, before any other.
        bool onParent = false;
        for (int p = 0; p < GetParentCount() && !onParent; ++p)
            if (CDrawObject* parent = GetParent(p))
                onParent = parent->HitTestPoint(M.x, M.y);
        if (onParent) {
            if (i == count - 2) {
                P = Plus(B, f.d, m_textGap);
                M = B0;
            } else {
                // The text ends one gap before the interval: with A at 2.0, w = 0.4 and a gap of
                // 0.1 it runs from 1.5 to 1.9. M is set a full width before the interval, so a
                // text placed here is lifted unless keepsFirst holds.
                P = Plus(A, f.d, -(m_textGap + w));
                M = Plus(A0, f.d, -w);
            }
        } else {
            P = Plus(P, f.d, -w / 2.0);
            M = Plus(M, f.d, -w / 2.0);
        }
        // Stored before the next interval is handled, as TextOverlaps rebuilds the earlier
        // baselines from these widths.
        m_widths[size_t(i)] = w;
        SEGMENT2D interval;
        interval.Set(A0.x, A0.y, B0.x, B0.y);
        const bool keepsFirst = i == 0 && (IsInside() || IsFree());
        // For a centred text M lies outside when the text is wider than its interval: 0.4 over 0.3
        // puts M at 0.15 - 0.2 = -0.05. The first text of an inside or free dimension stays where
        // it is even then.
        if (!IsPointInSegmentBox(interval, M) && !keepsFirst) {
            // Off the line, step by step until it meets no earlier text; a zero step or as
            // many lifts as the chain has texts end it.
            int lifts = 0;
            // The first lift is made without a test. With three intervals a text is lifted at most
            // three times, with one interval just once.
            do {
                P = Plus(P, f.n, factor * lift);
                ++lifts;
            } while (std::fabs(lift) > kEps && lifts < intervals && TextOverlaps(P, i));
        }
        (*texts)[size_t(i)] = P;
    }
    m_widths.clear();
    m_layoutTexts = nullptr;
}

// Levels go only to chains that are on, and an axis chain without points takes none, the same
// condition as in Draw. With the axis chain off, the detail, wall total and total chains get 0, 1
// and 2.
void CDimension::RelayoutChainTexts()
{
    int level = 0;
    if (m_detailOn)
        LayOutChainTexts(level++, CHAIN_DETAIL);
    if (m_axisOn && !m_axis.empty())
        LayOutChainTexts(level++, CHAIN_AXIS);
    if (m_wallTotalOn)
        LayOutChainTexts(level++, CHAIN_WALL_TOTAL);
    if (m_totalOn)
        LayOutChainTexts(level++, CHAIN_TOTAL);
}
