/*
 * Edits the ring of corners of a polygonal column section by mouse, typed points and zooming, and
 * loads and saves it. A mouse move leaves the snapped position in m_pointer and most clicks act on
 * that, so a move or a typed point has to come first. Vertices are stored in the frame in use:
 * with m_workingFrame on they are turned by -m_angle and WorldToClient turns them back, so flag,
 * angle and vertices must change together. The view is a scale and a pixel origin; the saved
 * origin is where scrolling starts from.
 */
#include "structure/PolygonColumnEditor.h"

#include "geometry/ClampedInt.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "platform/ModalDriver.h"
#include "utilities/MessageBoxes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFarAway = 1.7e200;
// How far off an edge a double click may be along it, metres.
constexpr double kEdgeSlack = 0.010000101;
constexpr int kCentreScroll = 50;

int32_t RoundAway(double v) { return RoundedInt(v); }

POINT2D Turned(const POINT2D& p, double degrees)
{
    POINT2D out;
    RotatePoint2D({0.0, 0.0}, p, degrees, out);
    return out;
}

}  // namespace

// A null host is replaced by the shared silent one, so m_host is called without checks.
CPolygonColumnEditor::CPolygonColumnEditor(CPolygonEditorHost* host) : m_host(host ? host : &s_silent) {}

// Pixel rows grow downwards, so y is subtracted: at scale 100 with the origin at (200, 150) and no
// working frame, (1, 0.5) lands on (300, 100).
void CPolygonColumnEditor::WorldToClient(double x, double y, int32_t* px, int32_t* py) const
{
    POINT2D p{x, y};
    if (m_workingFrame)
        p = Turned(p, m_angle);
    *px = RoundAway(p.x * m_scale + m_originX);
    *py = RoundAway(m_originY - p.y * m_scale);
}

// Undoes WorldToClient in reverse order: shift and scale first, then the turn.
POINT2D CPolygonColumnEditor::ClientToWorld(double px, double py) const
{
    POINT2D p{(px - m_originX) / m_scale, -(py - m_originY) / m_scale};
    return m_workingFrame ? Turned(p, -m_angle) : p;
}

void CPolygonColumnEditor::SetCanvasCentre(int32_t x, int32_t y)
{
    m_centreX = x;
    m_centreY = y;
}

// Puts the origin on the canvas centre, so SetCanvasCentre has to come first.
void CPolygonColumnEditor::ResetView()
{
    m_scale = kScaleAtReset;
    m_originX = m_savedOriginX = m_centreX;
    m_originY = m_savedOriginY = m_centreY;
    m_zoomIndex = 0;
}

void CPolygonColumnEditor::SnapToGrid(POINT2D& p) const
{
    auto snapAxis = [](double& v, double g) {
        // A spacing this small would put the grid lines on top of each other.
        if (!(g > kEps))
            return;
        const double low = std::floor(v / g) * g;
        const double high = low + g;
        const double dLow = v - low, dHigh = high - v;
        // A tie goes to the higher line: with a spacing of 0.25, 0.375 becomes 0.5 and -0.375
        // becomes -0.25.
        v = (std::fabs(dLow - dHigh) <= Tol(dHigh) || dHigh < dLow) ? high : low;
    };
    snapAxis(p.x, m_gridX);
    snapAxis(p.y, m_gridY);
}

// The reach is fixed in pixels, so it shrinks in metres as the view zooms in. Of vertices equally
// near the first wins; an exclude of -1 leaves none out.
int CPolygonColumnEditor::FindNearVertex(const POINT2D& p, int exclude) const
{
    const double reach = kPickPixels / m_scale;
    int best = -1;
    double bestDistance = kFarAway;
    for (int i = 0; i < int(m_vertices.size()); ++i) {
        if (i == exclude)
            continue;
        const double d = std::hypot(m_vertices[size_t(i)].position.x - p.x, m_vertices[size_t(i)].position.y - p.y);
        if (d < reach - Tol(reach) && d < bestDistance - Tol(bestDistance)) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

void CPolygonColumnEditor::OnMouseMove(double px, double py)
{
    m_pointer = ClientToWorld(px, py);
    if (m_snap)
        SnapToGrid(m_pointer);
    if (m_mode == MODE_EDIT) {
        // A vertex overrides the grid and gives the pointer its exact position. The dragged vertex
        // is left out, or it would hold the pointer to itself.
        const int near = FindNearVertex(m_pointer, m_dragged);
        if (near >= 0)
            m_pointer = m_vertices[size_t(near)].position;
        m_cursorId = near >= 0 ? CURSOR_VERTEX : CURSOR_NORMAL;
    }
    m_host->ShowPointer(m_pointer.x, m_pointer.y);
    if (m_dragged >= 0) {
        m_vertices[size_t(m_dragged)].position = m_pointer;
        m_bandHidden = false;
    }
}

void CPolygonColumnEditor::OnLButtonDown(double px, double py)
{
    if (m_mode == MODE_ZOOM_CLICK) {
        if (m_zoomIndex >= 0 && m_zoomIndex < kZoomSteps)
            m_zoomHistory[size_t(m_zoomIndex)] = {m_savedOriginX, m_savedOriginY, 1.5};
        ++m_zoomIndex;
        // With the origin at the centre, x = 200, a click at 260 moves the origin to 200 - 90 =
        // 110; at 1.5 times the scale the clicked point lies 90 pixels right of it, on the centre.
        m_originX += int32_t(std::trunc(-1.5 * (px - m_centreX)));
        m_originY += int32_t(std::trunc(-1.5 * (py - m_centreY)));
        // Saved before the scroll bars are centred, because ScrollTo at position 50 returns the
        // view to the saved origin.
        m_savedOriginX = m_originX;
        m_savedOriginY = m_originY;
        m_scale *= 1.5;
        m_cursorId = CURSOR_NORMAL;
        m_host->CentreScrollBars();
        m_mode = MODE_EDIT;
        Redraw();
        return;
    }
    if (m_mode == MODE_ORIGIN_CLICK) {
        // The clicked point becomes (0, 0): after a click at (2, 1) a vertex at (5, 4) stands at
        // (3, 3).
        for (SECTION_VERTEX& v : m_vertices) {
            v.position.x -= m_pointer.x;
            v.position.y -= m_pointer.y;
        }
        m_modified = true;
        m_mode = MODE_EDIT;
        Redraw();
        return;
    }
    if (m_dragged >= 0) {
        SECTION_VERTEX& dropped = m_vertices[size_t(m_dragged)];
        dropped.position = m_pointer;
        const int n = int(m_vertices.size());
        const int other = FindNearVertex(m_pointer, m_dragged);
        const int previous = (m_dragged + n - 1) % n, next = (m_dragged + 1) % n;
        // Merging needs four vertices so that a triangle remains. Dropped on a vertex that is not
        // its neighbour, the vertex stays in the ring.
        if (other >= 0 && (other == previous || other == next) && n >= 4) {
            // The dropped vertex takes its neighbour's place: with the ring order kept, that
            // is the neighbour staying and the dropped vertex going.
            m_vertices.erase(m_vertices.begin() + m_dragged);
        }
        m_bandHidden = true;
        m_modified = true;
        m_dragged = -1;
        Redraw();
        return;
    }
    const int near = FindNearVertex(m_pointer, -1);
    if (near < 0)
        return;
    // The first click picks up and the next one drops; the saved position is what OnRButtonDown
    // goes back to.
    m_dragged = near;
    m_vertices[size_t(near)].saved = m_vertices[size_t(near)].position;
    m_bandHidden = true;
    Redraw();
}

// A vertex inserted by a double click has its insertion point as saved position, so cancelling
// leaves it there and does not remove it.
void CPolygonColumnEditor::OnRButtonDown()
{
    if (m_mode != MODE_EDIT || m_dragged < 0)
        return;
    SECTION_VERTEX& v = m_vertices[size_t(m_dragged)];
    v.position = v.saved;
    m_dragged = -1;
    m_bandHidden = true;
    Redraw();
}

void CPolygonColumnEditor::OnLButtonDblClk()
{
    const int n = int(m_vertices.size());
    const double reach = kPickPixels / m_scale;
    int best = -1;
    double bestH = kFarAway;
    const POINT2D& p = m_pointer;
    for (int i = 0; i < n; ++i) {
        const POINT2D& v = m_vertices[size_t(i)].position;
        const POINT2D& w = m_vertices[size_t((i + 1) % n)].position;
        const double length = std::hypot(w.x - v.x, w.y - v.y);
        if (length <= kEps)
            continue;
        const double dv = std::hypot(p.x - v.x, p.y - v.y);
        const double dw = std::hypot(p.x - w.x, p.y - w.y);
        const double h = std::fabs((w.x - v.x) * (p.y - v.y) - (w.y - v.y) * (p.x - v.x)) / length;
        // The detour over the point bounds how far past the edge's ends it may lie, and also its
        // height: above the middle of a 1 m edge, 0.05 m gives 0.00995 and passes, 0.06 m gives
        // 0.0143 and fails.
        if (std::sqrt(dv * dv + h * h) + std::sqrt(dw * dw + h * h) - length <= kEdgeSlack &&
            h < reach && h < bestH) {
            best = i;
            bestH = h;
        }
    }
    if (best < 0)
        return;
    // Goes between the edge's two ends; for the closing edge of four vertices best is 3 and the
    // new one is appended. It is dragged at once, until the next click.
    m_vertices.insert(m_vertices.begin() + best + 1, SECTION_VERTEX{p, p});
    m_dragged = best + 1;
    m_bandHidden = true;
    m_modified = true;
    Redraw();
}

// The pointer is set directly, so the click acts on the exact typed values, without grid or vertex
// snap or pixel rounding. A zoom click is refused because it works from the pixels.
void CPolygonColumnEditor::ApplyTypedPoint(double x, double y)
{
    if (m_mode == MODE_ZOOM_CLICK)
        return;
    m_pointer = {x, y};
    int32_t px = 0, py = 0;
    WorldToClient(x, y, &px, &py);
    OnLButtonDown(px, py);
    m_host->ShowPointer(m_pointer.x, m_pointer.y);
}

void CPolygonColumnEditor::BeginOriginClick()
{
    m_mode = MODE_ORIGIN_CLICK;
    m_host->ShowStatus(IDS_ORIGIN_PROMPT);
}

// From index 0 upwards the first call only arms the zoom click; a second call before that click
// zooms about the current origin. Below 0 it zooms at once and keeps no history, since the index
// would be negative.
void CPolygonColumnEditor::ZoomIn()
{
    if (m_zoomIndex >= kMaxZoomIndex) {
        m_host->ShowStatus(IDS_NO_MORE_ZOOM_IN);
        return;
    }
    if (m_mode == MODE_ZOOM_CLICK) {
        if (m_zoomIndex >= 0)
            m_zoomHistory[size_t(m_zoomIndex)] = {m_savedOriginX, m_savedOriginY, 1.5};
    } else if (m_zoomIndex >= 0) {
        m_mode = MODE_ZOOM_CLICK;
        m_cursorId = CURSOR_ZOOM;
        return;
    }
    ++m_zoomIndex;
    m_host->CentreScrollBars();
    m_scale *= 1.5;
    Redraw();
    m_mode = MODE_EDIT;
    m_cursorId = CURSOR_NORMAL;
}

void CPolygonColumnEditor::ZoomOut()
{
    if (m_zoomIndex <= -kMaxZoomIndex) {
        m_host->ShowStatus(IDS_NO_MORE_ZOOM_OUT);
        return;
    }
    m_cursorId = CURSOR_NORMAL;
    double divisor = 1.5;
    // Index 2 goes back to the step stored at 1, with its origin and factor. From 0 downwards
    // there is no stored step, so the origin stays and the scale is divided by 1.5.
    if (m_zoomIndex > 0) {
        const ZOOM_STEP& step = m_zoomHistory[size_t(m_zoomIndex - 1)];
        m_originX = m_savedOriginX = step.x;
        m_originY = m_savedOriginY = step.y;
        divisor = step.factor;
    }
    --m_zoomIndex;
    m_host->CentreScrollBars();
    if (divisor > kEps)
        m_scale /= divisor;
    Redraw();
    m_mode = MODE_EDIT;
}

void CPolygonColumnEditor::FitStep()
{
    m_cursorId = CURSOR_NORMAL;
    m_mode = MODE_EDIT;
    double x0 = kFarAway, y0 = kFarAway, x1 = -kFarAway, y1 = -kFarAway;
    for (const SECTION_VERTEX& v : m_vertices) {
        x0 = std::min(x0, v.position.x);
        y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x);
        y1 = std::max(y1, v.position.y);
    }
    const double w = x1 - x0, h = y1 - y0;
    m_zoomHistory[0] = {m_centreX, m_centreY, 1.5};
    m_zoomIndex = 1;
    int32_t px = 0, py = 0;
    WorldToClient((x0 + x1) / 2.0, (y0 + y1) / 2.0, &px, &py);
    // A flat box fits by its other side.
    const double sx = w > kEps ? 2.0 * m_centreX / w : kFarAway;
    const double sy = h > kEps ? 2.0 * m_centreY / h : kFarAway;
    // The canvas counts as twice its centre. With the centre at (200, 150), a box of 4 by 2 gives
    // sx = 100 and sy = 150, so the scale becomes 75 and the box fills 300 of 400 pixels.
    const double f = (sx <= sy + Tol(sy) ? 0.75 * sx : 0.75 * sy) / m_scale;
    m_originX -= int32_t(std::trunc((px - m_centreX) / f));
    m_originY -= int32_t(std::trunc((py - m_centreY) / f));
    m_scale *= f;
    m_savedOriginX = m_originX;
    m_savedOriginY = m_originY;
    Redraw();
    m_host->CentreScrollBars();
}

void CPolygonColumnEditor::ZoomToFit()
{
    double x0 = kFarAway, y0 = kFarAway, x1 = -kFarAway, y1 = -kFarAway;
    for (const SECTION_VERTEX& v : m_vertices) {
        const POINT2D p = m_workingFrame ? Turned(v.position, m_angle) : v.position;
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    if (m_vertices.empty() || (x1 - x0 <= kEps && y1 - y0 <= kEps)) {
        // Nothing to fit: the view of a fresh section.
        ResetView();
        m_mode = MODE_EDIT;
        m_cursorId = CURSOR_NORMAL;
        m_host->CentreScrollBars();
        Redraw();
        return;
    }
    const bool frame = m_workingFrame;
    // FitStep measures the vertices as stored, so they are turned out of the working frame for the
    // fit and back afterwards.
    if (frame) {
        RotateAll(m_angle);
        m_workingFrame = false;
    }
    // The first step settles the scale but its shift is divided by f; in the second f is about 1,
    // so the shift brings the box's middle to the centre.
    FitStep();
    FitStep();
    // Makes the ZoomOut from index 1 arrive at a scale of 100 whatever the fit gave: 250 is
    // divided by 2.5.
    m_zoomHistory[0].factor = m_scale * 0.01;
    if (frame) {
        m_workingFrame = true;
        RotateAll(-m_angle);
    }
}

// Measured from the saved origin, so repeated calls do not add up: position 60 puts the origin 100
// pixels below the saved value, 50 exactly on it.
void CPolygonColumnEditor::ScrollTo(bool horizontal, int position)
{
    position = std::clamp(position, 0, 100);
    if (horizontal)
        m_originX = m_savedOriginX + (kCentreScroll - position) * 10;
    else
        m_originY = m_savedOriginY + (kCentreScroll - position) * 10;
    Redraw();
}

// Three and a half times the distance from canvas corner to centre, in world units, so it covers
// the same pixels at each zoom.
double CPolygonColumnEditor::CrossReach() const
{
    const POINT2D corner = ClientToWorld(0, 0);
    const POINT2D centre = ClientToWorld(m_centreX, m_centreY);
    return 3.5 * std::hypot(corner.x - centre.x, corner.y - centre.y);
}

std::vector<std::array<int32_t, 2>> CPolygonColumnEditor::GridPixels(int32_t width, int32_t height) const
{
    std::vector<std::array<int32_t, 2>> dots;
    if (m_scale * m_gridX < 5.0 || m_scale * m_gridY < 5.0) {
        m_host->ShowStatus(IDS_GRID_TOO_DENSE);
        return dots;
    }
    const double r = CrossReach();
    int32_t ox = 0, oy = 0, ax = 0, ay = 0, bx = 0, by = 0;
    WorldToClient(0.0, 0.0, &ox, &oy);
    // A step is measured over 50 spacings and multiplied by 0.02, which divides the pixel rounding
    // by 50 before the loops multiply it up again.
    WorldToClient(50.0 * m_gridX, 0.0, &ax, &ay);
    WorldToClient(0.0, 50.0 * m_gridY, &bx, &by);
    const double a[2] = {(ax - ox) * 0.02, (ay - oy) * 0.02};
    const double b[2] = {(bx - ox) * 0.02, (by - oy) * 0.02};
    auto put = [&](double x, double y) {
        const int32_t ix = int32_t(x), iy = int32_t(y);
        if (ix >= 0 && iy >= 0 && ix < width && iy < height)
            dots.push_back({ix, iy});
    };
    // Index 0 runs whatever the reach. The four sign pairs coincide there, so dots on the axes are
    // listed more than once.
    for (int i = 0; i == 0 || i * m_gridX < r; ++i) {
        for (int j = 0; j == 0 || j * m_gridY < r; ++j) {
            for (int si : {1, -1})
                for (int sj : {1, -1})
                    put(ox + si * i * a[0] + sj * j * b[0], oy + si * i * a[1] + sj * j * b[1]);
        }
    }
    return dots;
}

// The saved positions turn too, so a drag cancelled after a change of frame still returns to the
// right place.
void CPolygonColumnEditor::RotateAll(double degrees)
{
    for (SECTION_VERTEX& v : m_vertices) {
        v.position = Turned(v.position, degrees);
        v.saved = Turned(v.saved, degrees);
    }
}

// The vertices turn against the change in WorldToClient, so the section stays put on screen.
// Setting the same state again must do nothing, or they would turn twice.
void CPolygonColumnEditor::SetWorkingFrame(bool on)
{
    if (on == m_workingFrame)
        return;
    m_workingFrame = on;
    RotateAll(on ? -m_angle : m_angle);
    Redraw();
}

void CPolygonColumnEditor::SetMinorAxisAngle(double degrees)
{
    if (std::fabs(degrees) <= kEps || !std::isfinite(degrees))
        return;
    // Stored vertices carry the turn by the old angle: going from 30 to 45 turns them by -15,
    // which keeps the section itself unmoved.
    if (m_workingFrame)
        RotateAll(m_angle - degrees);
    m_angle = degrees;
    Redraw();
}

// Each axis is judged alone: zero or a non-finite value keeps the old spacing, a negative one
// becomes 1.0.
void CPolygonColumnEditor::SetGridSpacing(double x, double y)
{
    auto take = [](double& field, double v) {
        if (!std::isfinite(v) || std::fabs(v) <= kEps)
            return;
        field = v < -kEps ? 1.0 : v;
    };
    take(m_gridX, x);
    take(m_gridY, y);
    Redraw();
}

SECTION_READ CPolygonColumnEditor::LoadSection(const std::string& pathWithoutExtension)
{
    POLYGON_SECTION section;
    const SECTION_READ result = ReadPolygonSectionFile(pathWithoutExtension, section);
    if (result == SECTION_READ::Damaged) {
        std::string text;
        FormatResString(text, IDS_UNREADABLE_FILE, (pathWithoutExtension + ".POL").c_str());
        MessageBoxText(text, MB_ICONINFORMATION);
    }
    if (result != SECTION_READ::Ok)
        return result;
    m_name = section.name;
    // Flag and angle are set directly, not through their setters, because the file's points
    // already stand in that frame and the setters would turn the old vertices.
    m_workingFrame = section.workingFrame != 0;
    m_snap = section.snap != 0;
    m_grid = section.grid != 0;
    SetGridSpacing(section.gridX, section.gridY);
    m_angle = section.angle;
    m_dragged = -1;
    m_vertices.clear();
    m_host->SectionLoaded();
    // With fewer than three points the settings are still taken and Ok returned, but the ring
    // stays empty and the view unchanged.
    if (section.points.size() < 3)
        return result;
    for (const POINT2D& p : section.points)
        m_vertices.push_back({p, p});
    ResetView();
    Redraw();
    return result;
}

// Returns 0 when the file was written and 1 when not.
int CPolygonColumnEditor::SaveSection(const std::string& pathWithoutExtension) const
{
    return WritePolygonSectionFile(pathWithoutExtension, GetSection()) ? 0 : 1;
}

// The points go out as stored, together with the frame flag and angle that LoadSection needs to
// read them the same way.
POLYGON_SECTION CPolygonColumnEditor::GetSection() const
{
    POLYGON_SECTION section;
    section.name = m_name;
    section.workingFrame = m_workingFrame ? 1 : 0;
    section.snap = m_snap ? 1 : 0;
    section.grid = m_grid ? 1 : 0;
    section.gridX = m_gridX;
    section.gridY = m_gridY;
    section.angle = m_angle;
    for (const SECTION_VERTEX& v : m_vertices)
        section.points.push_back(v.position);
    return section;
}

void CPolygonColumnEditor::SetColumnPoints(const std::vector<POINT2D>& points)
{
    m_vertices.clear();
    m_dragged = -1;
    for (const POINT2D& p : points) {
        const POINT2D q = m_workingFrame ? Turned(p, -m_angle) : p;
        m_vertices.push_back({q, q});
    }
    ResetView();
    Redraw();
}

// Gives the points turned out of the working frame, the reverse of SetColumnPoints, so callers of
// the two never see the frame.
std::vector<POINT2D> CPolygonColumnEditor::GetColumnPoints() const
{
    std::vector<POINT2D> points;
    for (const SECTION_VERTEX& v : m_vertices)
        points.push_back(m_workingFrame ? Turned(v.position, m_angle) : v.position);
    return points;
}

// Takes the points as already standing in the current frame and, unlike SetColumnPoints, keeps the
// view.
void CPolygonColumnEditor::SetVertices(const std::vector<POINT2D>& points)
{
    m_vertices.clear();
    m_dragged = -1;
    for (const POINT2D& p : points)
        m_vertices.push_back({p, p});
    Redraw();
}
