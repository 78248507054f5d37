// CDrawWnd: painting the plan into the current output device — the full draw with its fixed
// order of layers, the grid, the axis border and contour, and panning through the off-screen
// image.

#include "model/DrawWnd.h"

#include "geometry/ClampedInt.h"
#include "model/Command.h"
#include "model/DrawObject.h"
#include "model/DrawTables.h"
#include "model/LayerTable.h"
#include "model/Node.h"
#include "model/SectionSymbol.h"
#include "model/OutputDevice.h"
#include "model/Settings.h"
#include "model/ViewSetup.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int32_t R2_COPY = 13;

// The first grid line at or beyond the edge (for a negative edge, the next multiple further
// out): the multiples of the spacing.
double FirstGridLine(double edge, double spacing)
{
    double r = std::fabs(edge);
    const double step = std::fabs(spacing);
    if (r > 1e-7 && step > 1e-7)
        r = std::fmod(r, step);
    while (r > 1e-7)
        r -= step;
    return edge >= -1e-7 ? edge - r : edge + r;
}

} // namespace

void DrawObjectsByPriority(CDrawWnd& window, const BOX2D& rect)
{
    // One walk over the set: priority 0 is drawn at once, the objects of the later passes are
    // kept in set order and drawn after it, so a big drawing is walked once, not three times.
    // The lists keep their storage from one repaint to the next (growing a list of 100k
    // objects afresh was a third of a repaint); a repaint within a repaint starts its own.
    static thread_local std::vector<void*> keptCandidates;
    static thread_local std::vector<CDrawObject*> kept[2];
    struct LISTS {
        std::vector<void*> candidates;
        std::vector<CDrawObject*> later[2];
        LISTS()
        {
            candidates.swap(keptCandidates);
            for (int i = 0; i < 2; ++i)
                later[i].swap(kept[i]);
        }
        ~LISTS()
        {
            candidates.clear();
            if (candidates.capacity() > keptCandidates.capacity())
                candidates.swap(keptCandidates);
            for (int i = 0; i < 2; ++i) {
                later[i].clear();
                if (later[i].capacity() > kept[i].capacity())
                    later[i].swap(kept[i]);
            }
        }
    } lists;
    std::vector<void*>& candidates = lists.candidates;
    std::vector<CDrawObject*>* later = lists.later;
    // Objects whose kept box lies wholly off the view are passed over without being touched;
    // the box test below decides for the others, as it did for every object. The set's pass
    // reads only the kept boxes, so the objects are gathered first (in one pass over the
    // set's arrays, not a step of a walk per object) and each is fetched from memory a few
    // objects ahead of its drawing: the first touch of an object was the largest single cost
    // of a repaint of many small ones.
    CBoxFilter visible;
    visible.AtLeast(CBoxFilter::XMAX, rect.xmin)
        .AtLeast(CBoxFilter::YMAX, rect.ymin)
        .AtMost(CBoxFilter::XMIN, rect.xmax)
        .AtMost(CBoxFilter::YMIN, rect.ymax);
    window.GetObjects().CollectPassing(visible, candidates);
    // Whether a layer is on, asked of the table once for each run of objects on one layer.
    const CLayerTable& layers = window.GetLayerTable();
    int32_t layerId = 0;
    uint64_t layout = 0;
    bool layerOn = false, layerKnown = false;
    constexpr size_t kAhead = 16;
    constexpr int kLinesFetched = 6;
    const size_t count = candidates.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            // What drawing reads of an object (a line is about 290 bytes) lies over its first
            // five or six cache lines; a fetch past a smaller object's end does no harm.
            const char* ahead = static_cast<const char*>(candidates[i + kAhead]);
            for (int line = 0; line < kLinesFetched; ++line)
                __builtin_prefetch(ahead + 64 * line);
        }
        CDrawObject* object = static_cast<CDrawObject*>(candidates[i]);
        const int32_t priority = object->GetDrawPriority();
        if (priority < 0 || priority > 2 || !object->BoxMeetsRect(rect))
            continue;
        if (object->GetWindow() != &window) {
            if (!object->IsLayerOn())
                continue;
        } else {
            if (!layerKnown || object->GetLayerId() != layerId || layers.GetLayout() != layout) {
                layerId = object->GetLayerId();
                layout = layers.GetLayout();
                const CLayer* layer = layers.FindById(layerId, true);
                layerOn = layer && layer->IsOn();
                layerKnown = true;
            }
            if (!layerOn)
                continue;
        }
        if (priority == 0)
            object->Render(false);
        else
            later[priority - 1].push_back(object);
    }
    for (int pass = 0; pass < 2; ++pass)
        for (CDrawObject* object : later[pass])
            object->Render(false);
}

void CDrawWnd::OnPaint(COutputDevice& screen)
{
    COutputDevice* previous = SetOutputDevice(&screen);
    Draw();
    RedrawRunningCommand();
    SetOutputDevice(previous);
    m_painted = true;
}

void CDrawWnd::RedrawRunningCommand()
{
    if (CCommand* command = GetCommand())
        command->Redraw();
}

void CDrawWnd::Draw()
{
    if (m_clientWidth <= 0 || m_clientHeight <= 0 || !m_outputDevice)
        return;
    COutputDevice* device = m_outputDevice;
    const bool printing = IsPrinting();

    // The view set-up of this client area.
    EnsureExtents();
    VIEW_RECORD& view = m_drawTables->GetView();
    const DRAWING_SETTINGS& settings = m_drawTables->GetDrawingSettings();
    view.pixelWidth = m_clientWidth;
    view.pixelHeight = m_clientHeight;
    view.extentsMin = settings.extentsMin;
    view.extentsMax = settings.extentsMax;
    SetViewWindow(&view, settings.limitsMin.x, settings.limitsMin.y, settings.limitsMax.x,
                  settings.limitsMax.y);
    const bool hasViewports = !m_drawTables->GetViewports().empty();
    if (hasViewports) {
        view.currentViewport = 0;
        SetUpViewport(&view, 0);
    }

    device->SetROP2(R2_COPY);
    if (!printing) {
        UpdateTransform();
        if (m_gridShown) {
            device->SetPen(m_gridColour, 0, 1);
            DrawGrid();
        }
    }
    device->SetPen(m_borderColour, 0, 1);
    DrawBorder(false);
    DrawContour(false);

    BOX2D visible;
    if (printing) {
        visible = {-1.7e200, -1.7e200, 1.7e200, 1.7e200};
    } else {
        double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
        ClientToWorld(0.0, double(m_clientHeight), &x0, &y0);
        ClientToWorld(double(m_clientWidth), 0.0, &x1, &y1);
        visible = {x0, y0, x1, y1};

        if (m_gridShown) {
            device->SetPen(m_gridColour, 0, 1);
            for (const SEGMENT2D& segment : m_referenceSegments)
                device->DrawSolidLine(segment.start.x, segment.start.y, segment.end.x,
                                      segment.end.y);
        }
        // The origin marker.
        const int32_t jointColour =
            TheSettings().Record(DRAFTING_DEFAULTS).GetInt(DraftingField::JointColour);
        device->SetPen(jointColour, 0, 1);
        double ox = 0.0, oy = 0.0;
        WorldToClient(0.0, 0.0, &ox, &oy);
        // The size comes from the file: summed in double, so that any size draws.
        const double s = m_markerSize;
        const int32_t left = ClampedInt(std::trunc(ox) - s), right = ClampedInt(std::trunc(ox) + s);
        const int32_t top = ClampedInt(std::trunc(oy) - s), bottom = ClampedInt(std::trunc(oy) + s);
        const DEVICE_POINT marker[5] = {
            {left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
        device->Polyline(marker, 5);
    }

    if (hasViewports)
        SetUpViewport(&view, 0);
    DrawObjectsByPriority(*this, visible);
    DrawSectionSymbols(*this);

    if (AreJointSquaresDrawn())
        for (CNode* node : m_nodes)
            node->Draw();

    UpdatePickTolerance();
    if (m_pendingZoom) {
        ApplyPendingZoom();
        if (m_frameExists)
            Invalidate();
    }
}

bool CDrawWnd::AreJointSquaresDrawn() const
{
    if (!m_nodesShown)
        return false;
    double x0 = 0.0, x1 = 0.0, y = 0.0;
    WorldToClient(0.0, 0.0, &x0, &y);
    WorldToClient(1.0, 0.0, &x1, &y);
    return int32_t(x1) - int32_t(x0) >= 9;
}

void CDrawWnd::DrawJointSquares(const std::vector<CNode*>& joints)
{
    if (!AreJointSquaresDrawn())
        return;
    for (CNode* joint : joints)
        joint->Draw();
}

void CDrawWnd::DrawGrid()
{
    if (IsPrinting() || !m_outputDevice || m_clientWidth <= 0 || m_clientHeight <= 0)
        return;
    auto spanOf = [this](double spacing) {
        if (std::fabs(spacing) <= 1e-7)
            return int32_t(0);
        double p1 = 0.0, p0 = 0.0, y = 0.0;
        WorldToClient(spacing, 0.0, &p1, &y);
        WorldToClient(0.0, 0.0, &p0, &y);
        // Both ends may stop at the device's bounds, whose distance overflows an int.
        return ClampedInt(p1 - p0);
    };
    const int32_t xSpan = spanOf(m_gridSpacingX);
    const int32_t ySpan = spanOf(m_gridSpacingY);
    int32_t m = xSpan;
    if (double(ySpan) < double(xSpan) - (std::abs(xSpan) + 1.0) * 1e-7)
        m = ySpan;
    if (m <= 2)
        return;

    COutputDevice* device = m_outputDevice;
    const int previousRop = device->SetROP2(R2_COPY);
    const double w = m_clientWidth;
    const double h = m_clientHeight;
    double left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;
    ClientToWorld(0.0, h, &left, &bottom);
    ClientToWorld(w, 0.0, &right, &top);

    // A step spans more than 2 pixels, so no more lines than that fit; the cap also ends the
    // walk where adding a step no longer changes a huge coordinate.
    const int32_t maxLines = int32_t(std::max(w, h)) + 2;
    double y = FirstGridLine(bottom, m_gridSpacingY);
    for (int32_t i = 0; y <= top && i < maxLines; ++i, y += m_gridSpacingY) {
        const int32_t py = ClampedInt(std::floor(h - (y - m_originY) * m_scaleY + 0.1));
        device->MoveTo(0, py);
        device->LineTo(int32_t(w), py);
    }
    double x = FirstGridLine(left, m_gridSpacingX);
    for (int32_t i = 0; x <= right && i < maxLines; ++i, x += m_gridSpacingX) {
        const int32_t px = ClampedInt(std::floor((x - m_originX) * m_scaleX + 0.1));
        device->MoveTo(px, 0);
        device->LineTo(px, int32_t(h));
    }
    device->SetROP2(previousRop);
}

void CDrawWnd::ShowGrid()
{
    if (!m_outputDevice)
        return;
    m_outputDevice->SetPen(m_gridColour, 0, 1);
    DrawGrid();
}

void CDrawWnd::HideGrid()
{
    if (!m_outputDevice)
        return;
    m_outputDevice->SetPen(m_backgroundColour, 0, 1);
    DrawGrid();
}

namespace {

void DrawClosedPolygon(COutputDevice& device, const std::vector<POINT2D>& points)
{
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const POINT2D& a = points[i];
        const POINT2D& b = points[(i + 1) % n];
        device.DrawSolidLine(a.x, a.y, b.x, b.y);
    }
}

} // namespace

void CDrawWnd::DrawBorder(bool forced)
{
    if (IsPrinting() || m_windowKind != KIND_STORY_PLAN || m_axisBorder.empty() ||
        !m_outputDevice || (!m_axisBorderShown && !forced))
        return;
    m_outputDevice->SetPen(m_axisBorderShown ? m_borderColour : m_backgroundColour, 0, 1);
    m_outputDevice->SetROP2(R2_COPY);
    DrawClosedPolygon(*m_outputDevice, m_axisBorder);
}

void CDrawWnd::ShowAxisBorder()
{
    m_axisBorderShown = true;
    DrawBorder(true);
}

void CDrawWnd::HideAxisBorder()
{
    m_axisBorderShown = false;
    DrawBorder(true);
}

void CDrawWnd::DrawContour(bool forced)
{
    if (IsPrinting() || m_windowKind != KIND_STORY_PLAN || m_contour.empty() ||
        !m_outputDevice || (!m_contourShown && !forced))
        return;
    m_outputDevice->SetPen(m_contourShown ? m_borderColour : m_backgroundColour, 0, 1);
    m_outputDevice->SetROP2(R2_COPY);
    DrawClosedPolygon(*m_outputDevice, m_contour);
}

void CDrawWnd::ShowContour()
{
    m_contourShown = true;
    DrawContour(true);
}

void CDrawWnd::HideContour()
{
    m_contourShown = false;
    DrawContour(true);
}

void CDrawWnd::PanBy(double dx, double dy)
{
    if (std::fabs(dx) <= 1e-7 && std::fabs(dy) <= 1e-7)
        return;
    m_scrollPosition[0] = int32_t(m_scrollPosition[0] + dx);
    m_scrollPosition[1] = int32_t(m_scrollPosition[1] - dy);
    if (m_host)
        m_host->ScrollPositionsChanged();
    COutputDevice* device = m_outputDevice;
    if (!device)
        return;
    device->EnableOffscreen();
    device->Begin();
    Draw();
    RedrawRunningCommand();
    device->CopyOffscreen();
    device->End();
    device->DisableOffscreen();
}

void CDrawWnd::RedrawInPlace()
{
    if (m_frameExists && m_host)
        m_host->RepaintNow();
}

