/*
 * Holds what the output devices share: cached pen, colour, layer and line-type state, and
 * fallbacks that break polygons, faces, dashed curves and text into solid lines and arcs. SetLayer
 * refreshes the layer flags, which the colour setters compare with those of their last apply and
 * the dashed curves test before drawing. SetLinetype loads the dash pattern into the view record,
 * where the dashed curves read it, so both must come before the drawing they affect. A device with
 * an owner shares that view record with the window's other devices; one without makes its own
 * tables on first need.
 */
#include "model/OutputDevice.h"

#include "model/TextItem.h"
#include "model/LayerTable.h"
#include "model/LineType.h"
#include "platform/GlyphOutline.h"
#include "model/DrawTables.h"
#include "model/DrawWnd.h"
#include "model/LineTypeState.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kDegToRad = 0.01745329252;

// The next code point of a UTF-8 text; a malformed byte stands for itself.
uint32_t NextCodePoint(const unsigned char*& p)
{
    const unsigned char c = *p++;
    int extra = 0;
    uint32_t cp = c;
    if (c >= 0xF0 && c < 0xF8) {
        extra = 3;
        cp = c & 0x07;
    } else if (c >= 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if (c >= 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    }
    // Such bytes cannot start a sequence. Returning here consumes just the one byte, even for 0xF8
    // and up, which the 0xE0 branch above has already given an extra count.
    if (c >= 0xF8 || (c >= 0x80 && c < 0xC0))
        return c;
    for (int i = 0; i < extra; ++i) {
        // The terminating zero fails this test too, so a sequence cut short by the end of the text
        // is not read past it.
        if ((*p & 0xC0) != 0x80)
            return c;
        // Each continuation byte adds six bits: 0xC3 0xA9 gives (3 << 6) | 0x29 = 233.
        cp = (cp << 6) | (*p++ & 0x3F);
    }
    return cp;
}

} // namespace

namespace {

// Serial numbers of devices, never reused (a device made where a destroyed one was must not
// pass for it).
uint64_t g_nextDeviceSerial = 1;

}  // namespace

COutputDevice::COutputDevice(CDrawWnd* owner, int32_t kind)
    : m_kind(kind), m_owner(owner), m_serial(g_nextDeviceSerial++)
{
}

// Defined here because destroying m_ownTables needs the full CDrawTables type, which the header
// only declares.
COutputDevice::~COutputDevice() = default;

VIEW_RECORD& COutputDevice::GetViewRecord()
{
    if (m_owner)
        return m_owner->GetDrawTables().GetView();
    if (!m_ownTables)
        m_ownTables = std::make_unique<CDrawTables>();
    return m_ownTables->GetView();
}

COutputDevice* COutputDevice::CurrentDevice()
{
    // The window may be drawing through another device than this one; with no owner, or an owner
    // without a device, this one serves.
    COutputDevice* current = m_owner ? m_owner->GetOutputDevice() : nullptr;
    return current ? current : this;
}

void COutputDevice::FillPatternPolygon(const POINT2D* points, int n, int32_t pattern,
                                       int32_t colour0, int32_t colour1)
{
    if (!points || n < 1)
        return;
    std::vector<double> x(static_cast<size_t>(n));
    std::vector<double> y(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        x[static_cast<size_t>(i)] = points[i].x;
        y[static_cast<size_t>(i)] = points[i].y;
    }
    // DrawHatchXY takes separate coordinate arrays, and its style argument carries colour0 here.
    DrawHatchXY(x.data(), y.data(), n, pattern, colour1, colour0);
}

int COutputDevice::DrawPolygon(const POINT2D* points, int n)
{
    if (n < 1)
        return 0;
    for (int i = 0; i < n; ++i) {
        const POINT2D& a = points[i];
        // The remainder closes the outline: with n = 4, i = 3 joins point 3 to point 0.
        const POINT2D& b = points[(i + 1) % n];
        DrawSolidLine(a.x, a.y, b.x, b.y);
    }
    return n;
}

bool COutputDevice::AppliedStateCurrent(int which, bool store)
{
    const uint8_t mark = m_layerMark;
    const uint8_t highlight = (m_owner && m_owner->IsHighlighting()) ? 1 : 0;
    uint8_t* pair = &m_appliedState[which * 2];
    // Compared before the store below, so the result tells of the state at the last apply even
    // when the pair is overwritten.
    const bool current = pair[0] == mark && pair[1] == highlight;
    if (store) {
        pair[0] = mark;
        pair[1] = highlight;
    }
    return current;
}

void COutputDevice::SetPen(int32_t colour, int32_t style, int32_t width)
{
    if (colour == m_penColour && style == m_penStyle && width == m_penWidth &&
        AppliedStateCurrent(APPLIED_PEN, false))
        return;
    m_penColour = colour;
    m_penStyle = style;
    m_penWidth = width;
    // The values and the flag pair are stored before ApplyPen, so an override that reads the
    // cached pen gets the new one. The other setters keep the same order.
    AppliedStateCurrent(APPLIED_PEN, true);
    ApplyPen();
}

void COutputDevice::SetFillColour(int32_t colour)
{
    if (colour == m_fillColour && AppliedStateCurrent(APPLIED_BRUSH, false))
        return;
    m_fillColour = colour;
    AppliedStateCurrent(APPLIED_BRUSH, true);
    ApplyBrush();
}

void COutputDevice::SetTextColour(int32_t colour)
{
    if (colour == m_textColour && AppliedStateCurrent(APPLIED_TEXT, false))
        return;
    m_textColour = colour;
    AppliedStateCurrent(APPLIED_TEXT, true);
    ApplyTextColour();
}

void COutputDevice::SetBackColour(int32_t colour)
{
    if (colour == m_backColour && AppliedStateCurrent(APPLIED_BACK, false))
        return;
    m_backColour = colour;
    AppliedStateCurrent(APPLIED_BACK, true);
    ApplyBackColour();
}

void COutputDevice::ResetPenCache()
{
    m_penStyle = 5;
    m_penColour = -1;
    m_fillColour = -1;
    m_textColour = -1;
    m_backColour = -1;
    m_penWidth = 1;
    // Even a colour of -1, equal to the value just cached, is applied next time, because 2 matches
    // neither flag value.
    for (uint8_t& state : m_appliedState)
        state = 2;
}

void COutputDevice::SetLayer(int32_t layerId)
{
    if (m_owner) {
        // Objects follow each other on the same layer mostly: look again only for another id
        // or once the table changed.
        const CLayerTable& table = m_owner->GetLayerTable();
        // The found pointer is reused only while the table's layout number stands; a new number
        // forces a fresh search even for the same id.
        if (layerId != m_foundLayerId || table.GetLayout() != m_foundLayout) {
            m_foundLayer = table.FindById(layerId, true);
            m_foundLayerId = layerId;
            m_foundLayout = table.GetLayout();
        }
        m_layer = m_foundLayer;
    } else {
        m_layer = nullptr;
    }
    // With no layer the device draws, unmarked. This overwrites what SetLayerOn set, and a changed
    // mark makes the next setter call apply even an unchanged colour.
    m_layerOn = m_layer ? (m_layer->IsOn() ? 1 : 0) : 1;
    m_layerMark = m_layer ? (m_layer->GetMark() ? 1 : 0) : 0;
}

void COutputDevice::SetLinetype(const LINETYPE* lineType)
{
    // The state lives in the window's view record, shared by all its devices: the cached
    // record counts only while no other device has loaded its own since.
    if (lineType == m_lineType && (!lineType || GetViewRecord().lineTypeLoadedBy == m_serial))
        return;
    if (lineType) {
        VIEW_RECORD& view = GetViewRecord();
        view.lineTypeLoadedBy = m_serial;
        // Limited to the size of the slot array, whatever count the record holds.
        const int count = std::min(view.lineTypeCount, int32_t(VIEW_RECORD::kLineTypeSlots));
        for (int slot = 0; slot < count; ++slot) {
            const LINETYPE* record = view.lineTypes[size_t(slot)];
            // Matched by name, so the record passed in need not be the very one in the table.
            if (record && record->name == lineType->name) {
                view.currentLineType = slot;
                break;
            }
        }
        LoadLineTypeState(view.lineTypeState, *lineType);
    }
    m_lineType = lineType;
}

void COutputDevice::DrawDashedCircle(double cx, double cy, double radius)
{
    if (!m_layerOn)
        return;
    VIEW_RECORD& view = GetViewRecord();
    const int32_t oldMode = view.curveMode;
    // Set only while the dash pieces are drawn; it is put back before the solid fallback, which
    // thus runs in the mode the caller had.
    view.curveMode = 4;
    const bool dashed = FitDashedCircle(view.lineTypeState, view.currentLineType, radius,
                                        [&](double a, double b) { DrawSolidArc(cx, cy, radius, a, b); });
    view.curveMode = oldMode;
    if (!dashed)
        CurrentDevice()->DrawSolidCircle(cx, cy, radius);
}

void COutputDevice::DrawDashedArc(double cx, double cy, double radius, double startAngle,
                                  double endAngle)
{
    if (!m_layerOn)
        return;
    VIEW_RECORD& view = GetViewRecord();
    const int32_t oldMode = view.curveMode;
    view.curveMode = 4;
    const bool dashed =
        FitDashedArc(view.lineTypeState, view.currentLineType, radius, startAngle, endAngle,
                     [&](double a, double b) { DrawSolidArc(cx, cy, radius, a, b); });
    view.curveMode = oldMode;
    if (!dashed)
        DrawSolidArc(cx, cy, radius, startAngle, endAngle);
}

// The offset stays in the item, so every call moves the point again: apply it once per placed
// item.
void COutputDevice::ApplyTextOffset(TEXT_ITEM* item)
{
    if (!item || std::fabs(item->offset) <= 1e-7)
        return;
    double shift = 0.0;
    if (item->vAlign == TEXT_ALIGN_TOP)
        shift = -item->offset;
    else if (item->vAlign == TEXT_ALIGN_BASELINE)
        shift = item->offset;
    const double t = item->angle * kDegToRad;
    // The shift runs at right angles to the text. A baseline offset of 2 raises y by 2 at angle 0
    // and lowers x by 2 at angle 90.
    item->x -= shift * std::sin(t);
    item->y += shift * std::cos(t);
}

void COutputDevice::GetTextCorners(TEXT_ITEM* item, POINT2D corners[4], bool lengthOnly)
{
    ApplyTextOffset(item);
    TextItemCorners(*item, corners, lengthOnly ? item->length : -1);
}

void COutputDevice::DrawTextOutline(TEXT_ITEM* item)
{
    if (!item || !item->text)
        return;
    double sx = 0.0, sy = 0.0;
    TextItemStartPoint(*item, sx, sy);
    TEXT_ITEM start = *item;
    start.x = sx;
    start.y = sy;
    double ax = 0.0, ay = 0.0;
    TextItemBaselinePoint(start, ax, ay);
    item->x = ax;
    item->y = ay;
    // Glyphs are fetched unrotated at one fixed height; the world lambda below does the scaling
    // and turning. The caller's item keeps these changes.
    item->font.escapement = 0;
    item->font.orientation = 0;
    item->font.height = -100;

    // Font units of a character 100 units high to drawing units: the character height is
    // four thirds of the letter height.
    const double scale = item->height * 1.3333333333 / 100.0;
    const double t = item->angle * kDegToRad;
    const double c = std::cos(t);
    const double s = std::sin(t);
    COutputDevice* device = CurrentDevice();
    // Set on the device that will receive the lines, which may not be this one.
    device->SetPen(item->colour, 0, 1);

    // Where each character ends, measured once for the whole text.
    const std::vector<double> ends =
        MeasureTextPrefixWidths(item->text, item->length, item->font, item->height);
    const int32_t count = int32_t(ends.size());
    const unsigned char* p = reinterpret_cast<const unsigned char*>(item->text);
    double penX = ax;
    // Glyph point to drawing point: scaled, moved along the baseline to the pen, then turned about
    // the text's start (ax, ay). For a height of 3 the scale is 0.04, so a point 50 units up lies
    // 2 above the baseline; at angle 90 it lands 2 to the left of it.
    auto world = [&](const GLYPH_POINT& f, double& x, double& y) {
        const double dx = penX + f.x * scale - ax;
        const double dy = f.y * scale;
        x = ax + dx * c - dy * s;
        y = ay + dx * s + dy * c;
    };
    // Steps one code point for each measured end, and stops early at the end of the text.
    for (int32_t k = 0; k < count && *p; ++k) {
        const uint32_t cp = NextCodePoint(p);
        // A character without an outline draws nothing, but the pen still moves on past it.
        if (const std::vector<GLYPH_POLYGON>* outline = GetGlyphOutline(item->font, cp)) {
            for (const GLYPH_POLYGON& polygon : *outline) {
                double x0, y0, x1, y1, xs, ys;
                world(polygon.start, xs, ys);
                x0 = xs;
                y0 = ys;
                for (const GLYPH_POINT& q : polygon.points) {
                    world(q, x1, y1);
                    device->DrawSolidLine(x0, y0, x1, y1);
                    x0 = x1;
                    y0 = y1;
                }
                // Closes the contour back to its first point.
                device->DrawSolidLine(x0, y0, xs, ys);
            }
        }
        // Taken from the text's start each time rather than added up, so rounding does not build
        // up along the text.
        penX = ax + ends[size_t(k)];
    }
}

void COutputDevice::DrawFaceEdges(const FACE3D& face, double dx, double dy)
{
    for (int i = 0; i < 4; ++i) {
        // A set bit hides the edge: mask 5 leaves edges 1 and 3. The corners' z plays no part in
        // the lines drawn.
        if (face.edgeMask & (1 << i))
            continue;
        const POINT3D& a = face.corners[i];
        const POINT3D& b = face.corners[(i + 1) % 4];
        DrawSolidLine(a.x + dx, a.y + dy, b.x + dx, b.y + dy);
    }
}
