/*
 * Draws a polygonal opening on a slab, with the last vertex of m_hole following the cursor.
 * FirstPoint finds the slab and makes the hole, Update drags the last vertex, and NextPoint either
 * adds a corner or, near the first one, calls Close. Until Close adds it to the drawing, the hole
 * belongs to the command, so Cancel needs no undo record. m_rubberBandHidden tells whether a band
 * is on the screen and has to be removed.
 */
#include "structure/SholeCommand.h"

#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"
#include "model/ToolbarComboSeam.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "platform/StatusBar.h"
#include "structure/SlabHole.h"

#include <cmath>

namespace {

const bool registered =
    RegisterCommandClass<CSholeCommand>("CSholeCommand", {{CSholeCommand::ID_SHOLE, "SHOLE"}});

constexpr int kInvert = 6;

} // namespace

CSholeCommand::CSholeCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_SHOLE;
    m_contextToolbarId = TOOLBAR_SLAB;
    m_objectKind = OBJ_SLAB_HOLE;
    m_objectSnapsAllowed = true;
}

CSholeCommand::~CSholeCommand() = default;

void CSholeCommand::Start()
{
    m_objectKind = OBJ_SLAB_HOLE;
    m_hole.reset();
    m_slab = nullptr;
    ShowStatusMessageId(IDS_PICK_SLAB_AND_POLYGON);
}

CDrawObject* CSholeCommand::FindSlabAt(const POINT2D& point) const
{
    CDrawObject* hit = m_window->HitTestTypes(&point, {OBJ_SLAB, OBJ_HATCH});
    if (hit && hit->GetType() == OBJ_HATCH) {
        // Only the hatch's first parent is looked at; a hatch with no parent, or whose first
        // parent is not a slab, counts as no hit.
        CDrawObject* parent = hit->GetParentCount() > 0 ? hit->GetParent(0) : nullptr;
        hit = parent && parent->GetType() == OBJ_SLAB ? parent : nullptr;
    }
    return hit;
}

void CSholeCommand::FirstPoint()
{
    CDrawObject* slab = FindSlabAt(m_cursorPoint);
    if (!slab)
        return;
    m_slab = slab;
    m_hole = std::make_unique<CSlabHole>(m_window);
    m_hole->SetVertexXY(0, m_cursorPoint.x, m_cursorPoint.y);
    m_hole->SetVertexXY(1, m_cursorPoint.x, m_cursorPoint.y);
    m_basePoint = m_cursorPoint;
    m_rubberBandHidden = true;
    m_pointCount = 1;
}

void CSholeCommand::DrawRubberBand()
{
    COutputDevice* device = m_window->GetOutputDevice();
    if (!device || !m_hole)
        return;
    const int previous = device->SetROP2(kInvert);
    for (int i = 0; i + 1 < m_hole->GetVertexCount(); ++i)
        device->DrawSolidLine(m_hole->X(i), m_hole->Y(i), m_hole->X(i + 1), m_hole->Y(i + 1));
    device->SetROP2(previous);
}

void CSholeCommand::Update()
{
    if (!m_hole)
        return;
    // The band is inverted, so drawing it a second time over the same vertices removes it; that
    // must happen before the last vertex moves.
    if (!m_rubberBandHidden)
        DrawRubberBand();
    m_hole->SetVertexXY(m_hole->GetVertexCount() - 1, m_cursorPoint.x, m_cursorPoint.y);
    DrawRubberBand();
    m_rubberBandHidden = false;
}

void CSholeCommand::NextPoint()
{
    if (!m_hole)
        return;
    const double t = m_window->GetPickTolerance();
    const double d = std::hypot(m_cursorPoint.x - m_hole->X(0), m_cursorPoint.y - m_hole->Y(0));
    // The margin lets a click exactly at the tolerance count as near: with a tolerance of 0.5 the
    // limit is 0.50000015.
    if (d > t + (std::fabs(t) + 1.0) * 1e-7) {
        if (FindSlabAt(m_cursorPoint) != m_slab)
            return;
        m_basePoint = m_cursorPoint;
        // The added vertex follows the cursor from now on. The first click leaves 2 vertices, so
        // two further corners make 4, of which 3 are fixed, and closing becomes possible.
        m_hole->AddVertices(1);
        m_hole->SetVertexXY(m_hole->GetVertexCount() - 1, m_cursorPoint.x, m_cursorPoint.y);
        return;
    }
    // The vertex the cursor drags is the closing one: before it, three corners must stand.
    if (m_hole->GetVertexCount() - 1 < kMinCorners)
        return;
    Close();
}

void CSholeCommand::Close()
{
    if (!m_rubberBandHidden)
        DrawRubberBand();
    m_rubberBandHidden = true;
    CSlabHole* hole = m_hole.release();
    hole->AssignNewId();
    m_window->GetObjects().Add(hole);
    hole->SetExcludedMode(m_slab->GetExcludedMode());
    hole->SetColour(m_slab->GetColour());
    // The slab must be the parent before FollowParents runs on the hole, and the slab itself is
    // recomputed only once the hole's geometry is finished.
    hole->AddParent(*m_slab, true);
    hole->Regenerate();
    hole->FollowParents();
    hole->FinishGeometry();
    hole->UpdateExtents();
    hole->Render(false);
    // The slab's area loses the opening.
    m_slab->FollowParents();
    m_slab->UpdateExtents();
    m_window->DiscardRedo();
    m_window->PushUndo(std::make_unique<CCreateUndoRecord>(hole, true));
    RequestPictureRefresh();
    m_pointCount = 0;
    m_slab = nullptr;
    m_done = true;
}

void CSholeCommand::Cancel()
{
    if (!m_rubberBandHidden && m_hole)
        DrawRubberBand();
    m_rubberBandHidden = true;
    m_hole.reset();
    m_slab = nullptr;
    m_pointCount = 0;
    m_done = true;
}
