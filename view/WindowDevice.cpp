#include "view/WindowDevice.h"

#include "geometry/ClampedInt.h"
#include "geometry/ColorPalette.h"
#include "geometry/Intersections.h"
#include "geometry/PlanRoutines.h"
#include "model/DrawTables.h"
#include "model/DrawWnd.h"
#include "model/LineTypeState.h"
#include "model/ProjectHost.h"
#include "model/Settings.h"
#include "model/TextItem.h"
#include "platform/FontMapping.h"
#include "platform/PatternBitmaps.h"

#include <QByteArray>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPaintEngine>
#include <QPainterPath>
#include <QTextLayout>
#include <QWidget>

#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// A text laid out once in one font: how wide it is (for the alignment) and, when it is one
// plain run of glyphs, those glyphs placed as drawText places them.
struct KEPT_TEXT {
    qreal advance = 0.0;
    qreal ascent = 0.0;
    std::optional<QGlyphRun> run;
};

// A repaint draws many texts in few fonts: building a QFont costs far more than drawing a
// short text, so the last few fonts are kept (escapement and orientation are drawn by
// rotating the painter and are not part of the font). Shaping a text costs more than
// drawing its glyphs, so each font keeps the texts it drew. The kept runs hold the font's
// engines, which the kept QFont holds as well, so both ways draw with the same engines.
struct CACHED_FONT {
    LOGFONT key;
    QFont font;
    QHash<QByteArray, KEPT_TEXT> texts;
};

// All fonts together keep at most this many texts; texts beyond it are shaped at every
// repaint, as if nothing were kept.
constexpr qsizetype kMaxKeptTexts = 65536;
qsizetype g_keptTexts = 0;

CACHED_FONT& CachedFontFor(const LOGFONT& logFont)
{
    static std::array<CACHED_FONT, 8> cache;
    static size_t next = 0;
    static size_t filled = 0;
    LOGFONT key = logFont;
    key.escapement = 0;
    key.orientation = 0;
    for (size_t i = 0; i < filled; ++i)
        if (cache[i].key == key)
            return cache[i];
    CACHED_FONT& slot = cache[next];
    next = (next + 1) % cache.size();
    filled = std::min(filled + 1, cache.size());
    slot.key = key;
    slot.font = LogFontToQFont(key);
    g_keptTexts -= slot.texts.size();
    slot.texts.clear();
    return slot;
}

// Only left-to-right text of plain characters is drawn from kept glyphs: tabs, controls,
// right-to-left and joining scripts are left to drawText's own layout.
bool KeepsGlyphsOf(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() >= 0x0590)
            return false;
    return true;
}

KEPT_TEXT LayOut(const QFont& font, const QString& text)
{
    KEPT_TEXT kept;
    kept.advance = QFontMetricsF(font).horizontalAdvance(text);
    if (font.underline() || font.strikeOut() || font.overline() || !KeepsGlyphsOf(text))
        return kept;
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid() || layout.lineCount() != 1 || line.textLength() != text.size())
        return kept;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1)
        return kept;
    kept.ascent = line.ascent();
    kept.run = runs.front();
    return kept;
}

// The text as kept for the font, laid out now if it is not yet.
const KEPT_TEXT& KeptText(CACHED_FONT& cached, const char* utf8, size_t bytes,
                          KEPT_TEXT& scratch)
{
    const QByteArray probe = QByteArray::fromRawData(utf8, qsizetype(bytes));
    const auto found = cached.texts.constFind(probe);
    if (found != cached.texts.cend())
        return *found;
    scratch = LayOut(cached.font, QString::fromUtf8(utf8, qsizetype(bytes)));
    if (g_keptTexts >= kMaxKeptTexts)
        return scratch;
    ++g_keptTexts;
    return *cached.texts.insert(QByteArray(utf8, qsizetype(bytes)), std::move(scratch));
}

// drawText places a text at its x as a 26.6 fixed-point number cut toward zero; kept glyphs
// are placed at the same x, or they would land on other sub-pixel positions.
double FixedPointX(double x)
{
    return std::trunc(x * 64.0) / 64.0;
}

constexpr double kDegToRad = 0.01745329252;
constexpr double kFullTurn = 6.2831853072;
// Circles up to this screen radius are drawn as one ellipse, larger ones as pieces.
constexpr double kLargestNativeCircle = 400.0;

// A screen coordinate as CDrawWnd::WorldToClient makes it from the transformed value: rounded
// down after a tenth of a pixel, kept within +-2^30 (a value that is not a number goes to the
// lower end).
inline double ScreenPixel(double v)
{
    constexpr double kLimit = 1073741824.0;
    v += 0.1;
    if (!(v >= -kLimit))
        return -kLimit;
    if (v > kLimit)
        return kLimit;
    // Rounded down through an integer: within the limits this is std::floor, without the
    // long sequence the compiler makes of floor for a processor that may lack rounding.
    const double truncated = double(int32_t(v));
    return truncated > v ? truncated - 1.0 : truncated;
}

int ClampIndex(int32_t index)
{
    return index < 0 ? 0 : index > 500 ? 500 : int(index);
}

uint32_t PaletteRef(int32_t index)
{
    uint8_t r = 0, g = 0, b = 0;
    ColorIndexToRGB(ClampIndex(index), r, g, b);
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}

Qt::PenStyle PenStyleOf(int32_t style)
{
    switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

// The drawing window of a device, when it has one whose client area is not empty.
bool ClientSize(const CDrawWnd* owner, int* width, int* height)
{
    if (!owner)
        return false;
    int32_t w = 0, h = 0;
    owner->GetClientSize(&w, &h);
    *width = w;
    *height = h;
    return w > 0 && h > 0;
}

std::unique_ptr<COutputDevice> MakeWindowDevice(CDrawWnd& window)
{
    return std::make_unique<CWindowDevice>(&window);
}

// Every drawing window owns a window device from its construction on.
const bool g_factoryInstalled = (SetWindowDeviceFactory(&MakeWindowDevice), true);

} // namespace

uint32_t ChooseDeviceColour(int32_t index, bool layerMarked, bool highlighting,
                            int32_t selectionColour, bool printing)
{
    if (layerMarked) {
        uint8_t r = 0, g = 0, b = 0;
        ColorIndexToRGB(ClampIndex(index), r, g, b);
        return PrintGreyOf(r, g, b);
    }
    if (highlighting)
        return ProjectHost().GetColorRef(ClampIndex(selectionColour));
    if (printing)
        return PaletteRef(index);
    return ProjectHost().GetColorRef(ClampIndex(index));
}

int32_t PrintedPenWidth(double thicknessMm, double pixelsPerMm)
{
    // A project's pen table is only read finite: a huge thickness stops at the int range.
    return RoundedInt(thicknessMm * pixelsPerMm);
}

QColor ColorRefToQColor(uint32_t ref)
{
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

// ---------------------------------------------------------------------------------------------
// Construction

CWindowDevice::CWindowDevice(CDrawWnd* owner) : COutputDevice(owner, DEVICE_WINDOW) {}

CWindowDevice::CWindowDevice(CDrawWnd* owner, int32_t kind, QPainter* painter)
    : COutputDevice(owner, kind)
{
    m_context.painter = painter;
    m_nesting = 1;
}

CWindowDevice::~CWindowDevice()
{
    ReleaseGdiObjects();
    ResetPenCache();
    if (m_ownPainter && m_ownPainter->isActive())
        m_ownPainter->end();
}

CScreenDevice::CScreenDevice(CDrawWnd* owner, QPainter* painter)
    : CWindowDevice(owner, DEVICE_SCREEN, painter)
{
    ApplyRop();
}

CScreenDevice::~CScreenDevice()
{
    m_nesting = 0;
    ReleaseGdiObjects();
    m_context.painter = nullptr;
}

CPrinterDevice::CPrinterDevice(CDrawWnd* owner, QPainter* painter)
    : CWindowDevice(owner, DEVICE_PRINTER, painter)
{
    ApplyRop();
}

CPrinterDevice::~CPrinterDevice()
{
    m_nesting = 0;
    ReleaseGdiObjects();
    m_context.painter = nullptr;
}

void CWindowDevice::SetSurface(QWidget* widget)
{
    m_surface = widget;
}

// ---------------------------------------------------------------------------------------------
// Begin and End

bool CWindowDevice::EnsureImage()
{
    int w = 0, h = 0;
    if (!ClientSize(m_owner, &w, &h)) {
        m_image = QImage();
        return false;
    }
    if (m_image.width() == w && m_image.height() == h)
        return true;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(ColorRefToQColor(PaletteRef(m_owner->GetBackgroundColour())));
    if (!m_image.isNull()) {
        QPainter copy(&image);
        copy.drawImage(0, 0, m_image);
    }
    m_image = std::move(image);
    return true;
}

void CWindowDevice::Begin()
{
    FlushLines();
    if (m_nesting > 0) {
        ++m_nesting;
        return;
    }
    if (m_ownPainter && m_ownPainter->isActive())
        m_ownPainter->end();
    m_context.painter = nullptr;
    m_startPending = m_penPending = m_brushPending = m_backPending = false;
    if (EnsureImage()) {
        if (m_offscreen) {
            // An off-screen pass replaces the picture when it is copied, drawn or not.
            m_offscreenImage = QImage(m_image.size(), QImage::Format_RGB32);
            m_offscreenImage.fill(ColorRefToQColor(PaletteRef(m_owner->GetBackgroundColour())));
            BeginPainterOn(&m_offscreenImage);
        } else {
            m_startPending = true;
        }
    }
    m_rop = R2_COPYPEN;
    ApplyRop();
    ++m_nesting;
    ResetPenCache();
}

void CWindowDevice::BeginPainterOn(QImage* target)
{
    if (!m_ownPainter)
        m_ownPainter = std::make_unique<QPainter>();
    if (m_ownPainter->begin(target))
        m_context.painter = m_ownPainter.get();
}

void CWindowDevice::StartPainter()
{
    m_startPending = false;
    BeginPainterOn(&m_image);
    // The state the pass set before its first drawing, as the painter would have it had it
    // been started at the Begin.
    ApplyRop();
    if (QPainter* painter = m_context.painter) {
        if (m_penPending)
            painter->setPen(m_pen);
        if (m_brushPending)
            painter->setBrush(m_brush);
        if (m_backPending)
            painter->setBackground(m_backColourValue);
    }
    m_penPending = m_brushPending = m_backPending = false;
}

void CWindowDevice::End()
{
    FlushLines();
    if (m_nesting <= 0) {
        ResetPenCache();
        return;
    }
    if (--m_nesting == 0) {
        ReleaseGdiObjects();
        // A pass on the image asks the widget to show it whether or not it drew (a repaint
        // put off while the pass ran waits for that).
        const bool drewOnImage = m_startPending || (m_context.painter && m_ownPainter &&
                                                    m_ownPainter->device() == &m_image);
        m_startPending = false;
        if (m_ownPainter && m_ownPainter->isActive())
            m_ownPainter->end();
        m_context.painter = nullptr;
        // Only a pass that drew off screen holds an image to let go; making and dropping an
        // empty one at every mouse input is not free.
        if (!m_offscreenImage.isNull())
            m_offscreenImage = QImage();
        if (drewOnImage && m_surface)
            m_surface->update();
    }
    ResetPenCache();
}

void CWindowDevice::EnableOffscreen()
{
    m_offscreen = true;
}

void CWindowDevice::DisableOffscreen()
{
    m_offscreen = false;
}

void CWindowDevice::PutImage(const QImage& image)
{
    FlushLines();
    QPainter* painter = StartedPainter();
    if (painter && painter->isActive() && painter->device() == &m_image) {
        painter->save();
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        painter->resetTransform();
        painter->setClipping(false);
        painter->drawImage(0, 0, image);
        painter->restore();
    } else {
        m_image = image.copy();
    }
    if (m_surface)
        m_surface->update();
}

void CWindowDevice::CopyOffscreen()
{
    FlushLines();
    if (m_offscreenImage.isNull() || m_image.size() != m_offscreenImage.size())
        return;
    // A deep copy: the painter still writes into the off-screen image.
    m_image = m_offscreenImage.copy();
    if (m_surface)
        m_surface->update();
}

void CWindowDevice::ReleaseGdiObjects()
{
    FlushLines();
    if (QPainter* painter = m_context.painter; painter && painter->isActive()) {
        painter->setPen(QPen());
        painter->setBrush(Qt::NoBrush);
    }
    // A painter not started yet starts with this pen and brush.
    m_penPending = m_brushPending = false;
    ResetPenCache();
}

CDeviceContext* CWindowDevice::GetDC()
{
    FlushLines();
    StartedPainter();
    return &m_context;
}

// ---------------------------------------------------------------------------------------------
// Colours, pens and brushes

QColor CWindowDevice::ChosenColour(int32_t index) const
{
    const bool highlighting = m_owner && m_owner->IsHighlighting();
    const int32_t selection = m_owner ? m_owner->GetSelectionColour() : 0;
    return ColorRefToQColor(
        ChooseDeviceColour(index, m_layerMark != 0, highlighting, selection, IsPrinting()));
}

void CWindowDevice::ApplyPen()
{
    const QColor colour = ChosenColour(m_penColour);
    int32_t width = m_penWidth;
    const bool highlighting = m_owner && m_owner->IsHighlighting();
    if (IsPrinting() && !m_layerMark && !highlighting)
        width = PrintedPenWidth(ProjectHost().PenThicknessTable()[size_t(ClampIndex(m_penColour))],
                                PenScale());
    if (width <= 1) {
        // The thinnest pen: one pixel, the end pixel left out as a line to it leaves it out.
        m_pen = QPen(colour, 0, PenStyleOf(m_penStyle), Qt::FlatCap, Qt::MiterJoin);
    } else {
        m_pen = QPen(colour, width, PenStyleOf(m_penStyle), Qt::RoundCap, Qt::RoundJoin);
    }
    // A pen that draws as the painter's pen does (a colour index of the same colour, the
    // highlight turned off again) leaves the painter alone.
    if (QPainter* painter = m_context.painter; painter && painter->pen() != m_pen) {
        FlushLines();
        painter->setPen(m_pen);
    } else if (m_startPending) {
        m_penPending = true;
    }
}

void CWindowDevice::ApplyBrush()
{
    m_brush = QBrush(ChosenColour(m_fillColour));
    if (QPainter* painter = m_context.painter; painter && painter->brush() != m_brush) {
        FlushLines();
        painter->setBrush(m_brush);
    } else if (m_startPending) {
        m_brushPending = true;
    }
}

void CWindowDevice::ApplyBackColour()
{
    m_backColourValue = ChosenColour(m_backColour);
    if (QPainter* painter = m_context.painter;
        painter && painter->background() != m_backColourValue) {
        FlushLines();
        painter->setBackground(m_backColourValue);
    } else if (m_startPending) {
        m_backPending = true;
    }
}

void CWindowDevice::ApplyTextColour()
{
    m_textColourValue = ChosenColour(m_textColour);
}

int CWindowDevice::SetROP2(int mode)
{
    const int previous = m_rop;
    m_rop = mode;
    ApplyRop();
    return previous;
}

void CWindowDevice::ApplyRop()
{
    FlushLines();
    QPainter* painter = m_context.painter;
    if (!painter || !painter->isActive())
        return;
    painter->setRenderHint(QPainter::Antialiasing, false);
    switch (m_rop) {
    case R2_NOT: painter->setCompositionMode(QPainter::RasterOp_NotDestination); break;
    case R2_XORPEN: painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    case R2_NOP: painter->setCompositionMode(QPainter::CompositionMode_Destination); break;
    default: painter->setCompositionMode(QPainter::CompositionMode_SourceOver); break;
    }
}

void CWindowDevice::SetTextAlign(uint32_t flags)
{
    m_textAlign = flags;
}

// ---------------------------------------------------------------------------------------------
// Clipping

bool CWindowDevice::ClipSegment(double* x1, double* y1, double* x2, double* y2) const
{
    if (IsPrinting() || !m_owner)
        return true;
    int32_t cw = 0, ch = 0;
    m_owner->GetClientSize(&cw, &ch);
    const bool in1 = IsInsideSize(cw, ch, int(*x1), int(*y1));
    const bool in2 = IsInsideSize(cw, ch, int(*x2), int(*y2));
    if (in1 && in2)
        return true;
    POINT2D found[2];
    int n = 0;
    if (in1)
        found[n++] = {*x1, *y1};
    if (in2)
        found[n++] = {*x2, *y2};
    const double W = m_owner->GetClipWidth();
    const double H = m_owner->GetClipHeight();
    // Bottom, right, top, left.
    const double edges[4][4] = {{0.0, H, W, H}, {W, 0.0, W, H}, {0.0, 0.0, W, 0.0},
                                {0.0, 0.0, 0.0, H}};
    const double dx = *x2 - *x1;
    const double dy = *y2 - *y1;
    for (int i = 0; i < 4 && n < 2; ++i) {
        const double ex = edges[i][2] - edges[i][0];
        const double ey = edges[i][3] - edges[i][1];
        const double denominator = dx * ey - dy * ex;
        if (std::fabs(denominator) <= 1e-7)
            continue;
        const double wx = edges[i][0] - *x1;
        const double wy = edges[i][1] - *y1;
        const double u = (wx * ey - wy * ex) / denominator;
        const double v = (wx * dy - wy * dx) / denominator;
        if (u < -1e-7 || u > 1.0000002 || v < -1e-7 || v > 1.0000002)
            continue;
        found[n++] = {*x1 + u * dx, *y1 + u * dy};
    }
    if (n < 2)
        return false;
    *x1 = found[0].x;
    *y1 = found[0].y;
    *x2 = found[1].x;
    *y2 = found[1].y;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Drawing

namespace {

// Lines held before they are drawn in one call: enough to make the call's own cost vanish,
// few enough to stay in the cache.
constexpr size_t kHeldLines = 1024;

}  // namespace

bool CWindowDevice::HoldsLines()
{
    // A repaint of a large plan draws most of its lines one pixel wide, solid, one colour
    // after another: one call per line costs as much as drawing them. Held lines are drawn
    // by the raster engine's thin-line stroker, the same as a line drawn alone; wide pens are
    // stroked as one path (overlaps differ), and dashes, caps, inverting and blending are
    // left to a call per line.
    if (GetKind() != DEVICE_SCREEN)
        return false;
    const QPainter* painter = m_context.painter;
    const QPaintEngine* engine = painter->paintEngine();
    if (!painter->isActive() || !engine || engine->type() != QPaintEngine::Raster)
        return false;
    const QPen& pen = painter->pen();
    if (pen.style() != Qt::SolidLine || pen.widthF() != 0.0 || pen.capStyle() != Qt::FlatCap ||
        painter->compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter->testRenderHint(QPainter::Antialiasing) || !painter->transform().isIdentity())
        return false;
    m_heldWidth = painter->device()->width();
    m_heldHeight = painter->device()->height();
    return true;
}

void CWindowDevice::FlushLines()
{
    if (m_lines.empty())
        return;
    if (QPainter* painter = m_context.painter)
        painter->drawLines(m_lines.data(), int(m_lines.size()));
    m_lines.clear();
}

void CWindowDevice::DrawPixelLine(int x1, int y1, int x2, int y2)
{
    QPainter* painter = StartedPainter();
    if (!painter)
        return;
    // Every other use of the painter draws the held lines first, so they stay in order.
    if (!m_lines.empty() || HoldsLines()) {
        // Within one call the stroker remembers the way the last line ran and lengthens a
        // line running back against it by a pixel. Each line is held running down or to the
        // right along its longer side, which draws the same pixels as the other way round
        // and never runs back. Lines reaching outside the image would be cut by the stroker,
        // differently for each way round: they are drawn alone.
        const bool inside = x1 >= 0 && x2 >= 0 && y1 >= 0 && y2 >= 0 && x1 <= m_heldWidth &&
                            x2 <= m_heldWidth && y1 <= m_heldHeight && y2 <= m_heldHeight;
        if (inside) {
            const bool steep = std::abs(x2 - x1) < std::abs(y2 - y1);
            if (steep ? y1 > y2 : x1 > x2)
                m_lines.emplace_back(x2, y2, x1, y1);
            else
                m_lines.emplace_back(x1, y1, x2, y2);
            if (m_lines.size() >= kHeldLines)
                FlushLines();
            return;
        }
        FlushLines();
    }
    painter->drawLine(x1, y1, x2, y2);
}

void CWindowDevice::DrawClientSegment(double x1, double y1, double x2, double y2)
{
    if (!ClipSegment(&x1, &y1, &x2, &y2))
        return;
    DrawPixelLine(int(x1 + 0.5), int(y1 + 0.5), int(x2 + 0.5), int(y2 + 0.5));
}

void CWindowDevice::DrawSolidLine(double x1, double y1, double x2, double y2)
{
    if (!m_layerOn || !StartedPainter() || !m_owner)
        return;
    double px1 = 0.0, py1 = 0.0, px2 = 0.0, py2 = 0.0;
    if (IsPrinting()) {
        m_owner->WorldToClient(x1, y1, &px1, &py1);
        m_owner->WorldToClient(x2, y2, &px2, &py2);
        DrawClientSegment(px1, py1, px2, py2);
        return;
    }
    // The window's screen transform for both ends at once, and a segment wholly inside the
    // client area drawn without the clipping: the hot path of a repaint.
    const double originX = m_owner->GetOriginX(), originY = m_owner->GetOriginY();
    const double scaleX = m_owner->GetScaleX(), scaleY = m_owner->GetScaleY();
    int32_t width = 0, height = 0;
    m_owner->GetClientSize(&width, &height);
    px1 = ScreenPixel((x1 - originX) * scaleX);
    px2 = ScreenPixel((x2 - originX) * scaleX);
    py1 = ScreenPixel(double(height) - (y1 - originY) * scaleY);
    py2 = ScreenPixel(double(height) - (y2 - originY) * scaleY);
    // The ends are whole numbers: IsInsideSize on them, without the conversions.
    const auto inside = [width, height](double x, double y) {
        return x >= 0.0 && x <= double(width) && y >= 0.0 && y <= double(height);
    };
    if (inside(px1, py1) && inside(px2, py2)) {
        DrawPixelLine(int(px1 + 0.5), int(py1 + 0.5), int(px2 + 0.5), int(py2 + 0.5));
        return;
    }
    DrawClientSegment(px1, py1, px2, py2);
}

void CWindowDevice::DrawSolidCircle(double cx, double cy, double radius)
{
    if (!m_layerOn || !StartedPainter() || !m_owner)
        return;
    // A negative radius draws as its size: it must not pass the size test as a small one.
    const double r = std::fabs(double(m_owner->WorldLengthToPixels(radius)));
    if (r <= kLargestNativeCircle && !IsPrinting()) {
        double px = 0.0, py = 0.0;
        m_owner->WorldToClient(cx, cy, &px, &py);
        const int left = ClampedInt(px - r);
        const int top = ClampedInt(py - r);
        const int right = ClampedInt(px + r);
        const int bottom = ClampedInt(py + r);
        FlushLines();
        QPainter* painter = m_context.painter;
        const QBrush brush = painter->brush();
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(QRect(left, top, right - left, bottom - top));
        painter->setBrush(brush);
        return;
    }
    POINT2D points[80];
    MakeArcPoints(80, points, cx, cy, radius, 0.0, kFullTurn);
    for (int i = 0; i < 80; ++i) {
        const POINT2D& a = points[i];
        const POINT2D& b = points[(i + 1) % 80];
        DrawSolidLine(a.x, a.y, b.x, b.y);
    }
}

void CWindowDevice::DrawSolidArc(double cx, double cy, double radius, double startAngle,
                                 double endAngle)
{
    if (!m_layerOn || !StartedPainter())
        return;
    if (startAngle == endAngle)
        endAngle = startAngle + 360.0;
    POINT2D points[50];
    MakeArcPoints(50, points, cx, cy, radius, startAngle * kDegToRad, endAngle * kDegToRad);
    for (int i = 0; i + 1 < 50; ++i)
        DrawSolidLine(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
}

void CWindowDevice::DrawFace(const FACE3D* face, double dx, double dy)
{
    if (!m_layerOn || !face)
        return;
    for (int i = 0; i < 4; ++i) {
        if (face->edgeMask & (1 << i))
            continue;
        const POINT3D& a = face->corners[i];
        const POINT3D& b = face->corners[(i + 1) % 4];
        DrawSolidLine(a.x + dx, a.y + dy, b.x + dx, b.y + dy);
    }
}

void CWindowDevice::DrawLine(double x1, double y1, double x2, double y2)
{
    if (!m_layerOn)
        return;
    const LINETYPE_STATE& state = GetViewRecord().lineTypeState;
    const DASH_RESULT result = FitDashedLine(state, x1, y1, x2, y2, [&](const DASH_PIECE& piece) {
        if (piece.penDown)
            DrawSolidLine(piece.x0, piece.y0, piece.x1, piece.y1);
    });
    if (result == DASH_SOLID_PATTERN)
        DrawSolidLine(x1, y1, x2, y2);
    else if (result == DASH_SOLID_SHORT)
        CurrentDevice()->DrawSolidLine(x1, y1, x2, y2);
}

void CWindowDevice::DrawCircle(double cx, double cy, double radius)
{
    DrawDashedCircle(cx, cy, radius);
}

void CWindowDevice::DrawArc(double cx, double cy, double radius, double startAngle,
                            double endAngle)
{
    DrawDashedArc(cx, cy, radius, startAngle, endAngle);
}

void CWindowDevice::DrawText(TEXT_ITEM* item)
{
    if (!m_layerOn || !item || !item->text || !*item->text || !m_owner)
        return;
    ApplyTextOffset(item);
    if (IsPrinting() &&
        TheSettings().Record(DRAFTING_DEFAULTS).GetByte(DraftingField::TrueTypeFilled) == 0) {
        DrawTextOutline(item);
        return;
    }
    // Whole turns dropped first: an angle of any size (or a damaged one, as 0) gives a font.
    const int32_t tenths = ClampedInt(std::fmod(item->angle, 360.0) * 10.0);
    item->font.escapement = tenths;
    item->font.orientation = tenths;
    item->font.height = -m_owner->WorldLengthToPixels(item->height * 1.3333333333);
    if (item->font.height == 0)
        return;
    QPainter* painter = StartedPainter();
    if (!painter)
        return;

    double bx = 0.0, by = 0.0;
    TextItemBaselinePoint(*item, bx, by);
    item->x = bx;
    item->y = by;
    if (COutputDevice* current = CurrentDevice())
        current->SetTextAlign(uint32_t(item->hAlign) | uint32_t(TEXT_ALIGN_BASELINE));
    SetTextColour(item->colour);

    double px = 0.0, py = 0.0;
    m_owner->WorldToClient(item->x, item->y, &px, &py);
    const size_t bytes = TextPrefixBytes(item->text, item->length);
    CACHED_FONT& cached = CachedFontFor(item->font);
    KEPT_TEXT scratch;
    const KEPT_TEXT& kept = KeptText(cached, item->text, bytes, scratch);
    double shift = 0.0;
    if (item->hAlign == TEXT_ALIGN_RIGHT || item->hAlign == TEXT_ALIGN_CENTRE) {
        shift = -kept.advance;
        if (item->hAlign == TEXT_ALIGN_CENTRE)
            shift /= 2.0;
    }
    // Kept glyphs draw what drawText draws only through the raster engine; printers, pictures
    // and right-to-left painters get drawText (kept texts hold no right-to-left letter, so a
    // painter that takes the direction from the text lays them out left to right).
    const bool glyphs = kept.run && !IsPrinting() &&
                        painter->paintEngine()->type() == QPaintEngine::Raster &&
                        painter->layoutDirection() != Qt::RightToLeft;

    FlushLines();
    painter->save();
    painter->setPen(QPen(m_textColourValue));
    painter->translate(double(int(px)), double(int(py)));
    if (tenths != 0)
        painter->rotate(-double(tenths) / 10.0);
    if (glyphs) {
        // The same transform drawText sets up before placing the glyphs: equal arithmetic
        // gives equal positions.
        painter->translate(FixedPointX(shift), 0.0);
        painter->drawGlyphRun(QPointF(0.0, -kept.ascent), *kept.run);
    } else {
        painter->setFont(cached.font);
        painter->drawText(QPointF(shift, 0.0), QString::fromUtf8(item->text, qsizetype(bytes)));
    }
    painter->restore();
}

namespace {

// The brush of a pattern bitmap's 8 x 8 tile: colour one where its bits are set, zero
// elsewhere. A plan fills thousands of walls with few patterns and colours, so the last few
// brushes are kept rather than a tile made pixel by pixel for every fill.
const QBrush& PatternBrush(int32_t pattern, QRgb zero, QRgb one)
{
    struct CACHED_BRUSH {
        unsigned id = 0;
        QRgb zero = 0;
        QRgb one = 0;
        QBrush brush;
    };
    static std::array<CACHED_BRUSH, 8> cache;
    static size_t next = 0;
    static size_t filled = 0;
    const unsigned id = unsigned(pattern) & 0xFFFFu;
    for (size_t i = 0; i < filled; ++i)
        if (cache[i].id == id && cache[i].zero == zero && cache[i].one == one)
            return cache[i].brush;
    const PATTERN_BITS& bits = PatternBitmap(id);
    QImage tile(8, 8, QImage::Format_RGB32);
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            tile.setPixel(column, row, (bits[size_t(row)] >> (7 - column)) & 1 ? one : zero);
    CACHED_BRUSH& slot = cache[next];
    next = (next + 1) % cache.size();
    filled = std::min(filled + 1, cache.size());
    slot = {id, zero, one, QBrush(tile)};
    return slot.brush;
}

}  // namespace

void CWindowDevice::FillPatternPolygon(const POINT2D* points, int n, int32_t pattern,
                                       int32_t colour0, int32_t colour1)
{
    if (!m_layerOn || n < 3 || !points || !StartedPainter() || !m_owner)
        return;
    const QBrush brush =
        PatternBrush(pattern, ChosenColour(colour0).rgb(), ChosenColour(colour1).rgb());
    std::vector<QPoint> pixels(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        double px = 0.0, py = 0.0;
        m_owner->WorldToClient(points[i].x, points[i].y, &px, &py);
        pixels[size_t(i)] = QPoint(int(px), int(py));
    }
    FlushLines();
    QPainter* painter = m_context.painter;
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush);
    painter->setBrushOrigin(0, 0);
    painter->drawPolygon(pixels.data(), n, Qt::OddEvenFill);
    painter->restore();
}

void CWindowDevice::FillPatternRegion(const POINT2D* points, const int* counts, int rings,
                                      int32_t pattern, int32_t colour0, int32_t colour1)
{
    if (!m_layerOn || rings < 1 || !points || !counts || counts[0] < 3 || !StartedPainter() || !m_owner)
        return;
    // An id outside the bitmap set gives no brush.
    if (pattern < 25000 || pattern > 25061)
        return;
    auto ring = [this](const POINT2D* p, int n) {
        QPolygonF polygon;
        polygon.reserve(n);
        for (int i = 0; i < n; ++i) {
            double px = 0.0, py = 0.0;
            m_owner->WorldToClient(p[i].x, p[i].y, &px, &py);
            polygon << QPointF(double(int(px)), double(int(py)));
        }
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        path.addPolygon(polygon);
        path.closeSubpath();
        return path;
    };
    // The outer ring filled alternately, every hole (filled the same way) cut out of it.
    QPainterPath region = ring(points, counts[0]);
    int at = counts[0];
    for (int r = 1; r < rings; ++r) {
        if (counts[r] >= 3)
            region = region.subtracted(ring(points + at, counts[r]));
        at += counts[r];
    }
    const QBrush brush =
        PatternBrush(pattern, ChosenColour(colour0).rgb(), ChosenColour(colour1).rgb());
    FlushLines();
    QPainter* painter = m_context.painter;
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush);
    painter->setBrushOrigin(0, 0);
    painter->drawPath(region);
    painter->restore();
}

int CWindowDevice::DrawPolygon(const POINT2D* points, int n)
{
    if (!m_layerOn || n < 1 || !StartedPainter() || !m_owner)
        return 0;
    std::vector<QPoint> pixels(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        double px = 0.0, py = 0.0;
        m_owner->WorldToClient(points[i].x, points[i].y, &px, &py);
        pixels[size_t(i)] = QPoint(int(px), int(py));
    }
    FlushLines();
    m_context.painter->drawPolygon(pixels.data(), n);
    return n;
}

void CWindowDevice::FillRegion(CDeviceRegion* region, CDeviceBrush* brush)
{
    if (!m_layerOn || !StartedPainter() || !region)
        return;
    FlushLines();
    for (const QRect& rect : region->region)
        m_context.painter->fillRect(rect, brush ? brush->brush : QBrush());
}

void CWindowDevice::FillRect(const DEVICE_RECT* rect, CDeviceBrush* brush)
{
    if (!m_layerOn || !StartedPainter() || !rect)
        return;
    FlushLines();
    m_context.painter->fillRect(QRect(QPoint(rect->left, rect->top),
                                      QPoint(rect->right - 1, rect->bottom - 1)),
                                brush ? brush->brush : QBrush());
}

void CWindowDevice::Polyline(const DEVICE_POINT* points, int count)
{
    if (!m_layerOn || !StartedPainter() || !points || count < 2)
        return;
    std::vector<QPoint> pixels(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        pixels[size_t(i)] = QPoint(points[i].x, points[i].y);
    FlushLines();
    m_context.painter->drawPolyline(pixels.data(), count);
}

void CWindowDevice::MoveTo(int32_t x, int32_t y)
{
    m_current = QPoint(x, y);
}

void CWindowDevice::LineTo(int32_t x, int32_t y)
{
    DrawPixelLine(m_current.x(), m_current.y(), x, y);
    m_current = QPoint(x, y);
}

void CWindowDevice::DrawFocusRect(const DEVICE_RECT* rect)
{
    QPainter* painter = StartedPainter();
    if (!painter || !rect)
        return;
    FlushLines();
    // A dotted frame drawn by inverting, so that a second call takes it away again.
    painter->save();
    painter->setCompositionMode(QPainter::RasterOp_NotDestination);
    painter->setRenderHint(QPainter::Antialiasing, false);
    const int left = std::min(rect->left, rect->right);
    const int right = std::max(rect->left, rect->right) - 1;
    const int top = std::min(rect->top, rect->bottom);
    const int bottom = std::max(rect->top, rect->bottom) - 1;
    if (right >= left && bottom >= top) {
        std::vector<QPoint> dots;
        auto dot = [&](int x, int y) {
            if (((x + y) & 1) == 0)
                dots.emplace_back(x, y);
        };
        for (int x = left; x <= right; ++x) {
            dot(x, top);
            if (bottom != top)
                dot(x, bottom);
        }
        for (int y = top + 1; y < bottom; ++y) {
            dot(left, y);
            if (right != left)
                dot(right, y);
        }
        painter->setPen(QPen(Qt::black, 0));
        painter->drawPoints(dots.data(), int(dots.size()));
    }
    painter->restore();
}

void CWindowDevice::Pie(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x1,
                        int32_t y1, int32_t x2, int32_t y2)
{
    QPainter* painter = StartedPainter();
    if (!painter)
        return;
    FlushLines();
    const QRectF box(left, top, right - left, bottom - top);
    const QPointF centre = box.center();
    auto angleOf = [&](int32_t x, int32_t y) {
        return std::atan2(-(y - centre.y()), x - centre.x()) / kDegToRad;
    };
    const double a1 = angleOf(x1, y1);
    double span = angleOf(x2, y2) - a1;
    if (span <= 0.0)
        span += 360.0;
    painter->drawPie(box, int(std::lround(a1 * 16.0)), int(std::lround(span * 16.0)));
}
