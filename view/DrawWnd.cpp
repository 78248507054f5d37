/*
 * Holds the state of one 2D drawing and gives access to its objects, joints, layers, output device
 * and coordinate transform. Joints are found by id or by position and are created straight into
 * the set that owns them. Drawing goes through the current output device, which may be the
 * window's own or one lent by a caller; world points are first converted to client pixels. The
 * printing switch is separate and shared by the whole program.
 */
#include "view/DrawWnd.h"

#include "model/DrawObject.h"
#include "model/LayerTable.h"
#include "model/Node.h"
#include "model/Settings.h"
#include "view/DrawTables.h"
#include "view/OutputDevice.h"

#include <cmath>

namespace {
bool g_printing = false;
}

bool IsPrinting()
{
    return g_printing;
}

void SetPrinting(bool on)
{
    g_printing = on;
}

// The story decides the window kind. Colours and marker size are copied from the drafting settings
// once, here, and can then be changed per window.
CDrawWnd::CDrawWnd(CStory* story, int32_t iconId, const std::string& title,
                   const CLayerTable* layers)
    : m_windowKind(story ? KIND_STORY_PLAN : KIND_PLAIN_2D), m_story(story), m_iconId(iconId),
      m_title(title), m_layerTable(layers ? layers->Clone() : std::make_unique<CLayerTable>()),
      m_drawTables(std::make_unique<CDrawTables>())
{
    ShowAllObjectKinds(m_kindFilter);
    const CRawRecord drafting = TheSettings().Record(DRAFTING_DEFAULTS);
    m_backgroundColour = drafting.GetInt(DraftingField::BackgroundColour);
    m_selectionColour = drafting.GetInt(DraftingField::SelectionColour);
    m_markerColour = drafting.GetInt(DraftingField::JointColour);
    m_markerSize = drafting.GetInt(DraftingField::JointRadius);
    // The initial box is inverted, with its minimum at 1.7e200 and its maximum at -1.7e200, which
    // marks it as empty. Passing it on makes the drawing tables start with the same values.
    m_drawTables->SetExtents(m_extentsMin, m_extentsMax);
}

// The device and the layer table go first, the two sets with their objects and joints last
// (members are destroyed in reverse order of declaration).
CDrawWnd::~CDrawWnd() = default;

CDrawObject* CDrawWnd::FindObjectById(int32_t id) const
{
    return id == 0 ? nullptr : m_objects.Lookup(id);
}

CNode* CDrawWnd::FindNodeById(int32_t id) const
{
    return m_nodes.Lookup(id);
}

CNode* CDrawWnd::FindNodeAt(double x, double y) const
{
    // The tolerance grows with the coordinate: 1e-7 at 0, but 1e-4 at 999. Adding 1 keeps it above
    // zero at the origin.
    const double tx = (std::fabs(x) + 1.0) * 1e-7;
    const double ty = (std::fabs(y) + 1.0) * 1e-7;
    for (CNode* node : m_nodes)
        if (std::fabs(node->GetX() - x) <= tx && std::fabs(node->GetY() - y) <= ty)
            return node;
    return nullptr;
}

CNode* CDrawWnd::FindOrCreateNode(double x, double y)
{
    if (CNode* node = FindNodeAt(x, y))
        return node;
    return CreateNode(x, y);
}

// No search for an existing joint is made, so a second one can arise at the same point;
// FindOrCreateNode avoids that.
CNode* CDrawWnd::CreateNode(double x, double y, const CDrawObject* a, const CDrawObject* b)
{
    auto node = std::make_unique<CNode>(this, x, y, a, b);
    node->AssignNewId();
    CNode* result = node.get();
    // The set takes over ownership. The plain pointer had to be fetched before, because release
    // leaves the unique_ptr empty.
    m_nodes.Add(node.release());
    return result;
}

void CDrawWnd::ClearMarks()
{
    for (CDrawObject* object : m_objects)
        object->SetFlags(OBJF_RUBBER_BAND_DRAWN, false);
}

void CDrawWnd::SetLayerTable(std::unique_ptr<CLayerTable> table)
{
    // A null table is ignored, because GetLayerTable dereferences the pointer without a check.
    if (table)
        m_layerTable = std::move(table);
}

// The returned device lets a caller put the earlier one back after drawing elsewhere. A lent
// device must stay alive while it is in place.
COutputDevice* CDrawWnd::SetOutputDevice(COutputDevice* device)
{
    COutputDevice* previous = m_outputDevice;
    m_outputDevice = device;
    return previous;
}

void CDrawWnd::SetOwnDevice(std::unique_ptr<COutputDevice> device)
{
    // This comparison must come before the move, which destroys the old own device and would leave
    // the current pointer dangling. At first both are null, so the first own device becomes
    // current; a lent device stays in place.
    if (m_outputDevice == m_ownDevice.get())
        m_outputDevice = device.get();
    m_ownDevice = std::move(device);
}

void CDrawWnd::SetExtents(const POINT3D& minimum, const POINT3D& maximum)
{
    m_extentsMin = minimum;
    m_extentsMax = maximum;
    m_drawTables->SetExtents(minimum, maximum);
}

// Client y runs downwards, so it is subtracted from the height: with scale 1, origin 0 and height
// 480, y = 100 gives pixel 380. The added 0.1 keeps a result such as 99.9999999 from falling to
// pixel 99.
void CDrawWnd::WorldToClient(double x, double y, double* px, double* py) const
{
    *px = std::floor((x - m_originX) * m_scaleX + 0.1);
    *py = std::floor(double(m_clientHeight) - (y - m_originY) * m_scaleY + 0.1);
}

// The rounding to pixels is not undone: at scale 1 and origin 0, x = 10.7 becomes pixel 10 and
// comes back as 10.0. Both scales must be non-zero.
void CDrawWnd::ClientToWorld(double px, double py, double* x, double* y) const
{
    *x = px / m_scaleX + m_originX;
    *y = (double(m_clientHeight) - py) / m_scaleY + m_originY;
}

void CDrawWnd::SetTransform(double scaleX, double scaleY, double originX, double originY)
{
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    m_originX = originX;
    m_originY = originY;
}

void CDrawWnd::SetClientSize(int32_t width, int32_t height)
{
    m_clientWidth = width;
    m_clientHeight = height;
}

void CDrawWnd::GetClientSize(int32_t* width, int32_t* height) const
{
    *width = m_clientWidth;
    *height = m_clientHeight;
}

void CDrawWnd::DrawPointMarker(double x, double y)
{
    if (!m_outputDevice)
        return;
    double px = 0.0;
    double py = 0.0;
    WorldToClient(x, y, &px, &py);
    // One and a half times the marker size in integer arithmetic: 3 gives 4, hence a square 8
    // pixels wide around the point.
    const int32_t m = m_markerSize + m_markerSize / 2;
    const auto ix = int32_t(px);
    const auto iy = int32_t(py);
    m_outputDevice->MoveTo(ix - m, iy - m);
    m_outputDevice->LineTo(ix + m, iy - m);
    m_outputDevice->LineTo(ix + m, iy + m);
    m_outputDevice->LineTo(ix - m, iy + m);
    // Returning to the starting corner closes the square.
    m_outputDevice->LineTo(ix - m, iy - m);
}
