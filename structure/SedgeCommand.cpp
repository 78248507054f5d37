/*
 * Draws a chain of slab edges: Start makes a free edge, FirstPoint fixes its start, Update drags
 * its other end, and NextPoint puts it in the drawing and calls Start and FirstPoint again from
 * the point just reached. The edge stays owned by m_edge until it has been added, so Cancel can
 * simply drop it. m_pointCount is 1 while an edge hangs from the cursor, and the steps that drag,
 * place or undo do nothing otherwise.
 */
#include "structure/SedgeCommand.h"

#include "model/CommandFactory.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/ObjectClassification.h"
#include "model/Project.h"
#include "model/ToolbarComboSeam.h"
#include "model/UndoRecords.h"
#include "structure/MemberOutline.h"
#include "structure/SlabEdgeKind.h"

namespace {

const bool registered =
    RegisterCommandClass<CSedgeCommand>("CSedgeCommand", {{CSedgeCommand::ID_SEDGE, "SEDGE"}});

// With no current project the formwork mode is assumed.
int32_t WorkingMode()
{
    const CProject* project = CurrentProject();
    return project ? project->GetWorkingMode() : CProject::MODE_FORMWORK;
}

} // namespace

CSedgeCommand::CSedgeCommand(CDrawWnd* window, const std::string& name)
    : CPlacingCommand(window, name), m_kind(&CSlabEdgeKind::ForWorkingMode(WorkingMode()))
{
    (void)registered;
    m_cursorId = CURSOR_SEDGE;
    m_contextToolbarId = TOOLBAR_SLAB;
    m_objectKind = m_kind->GetType();
    m_objectSnapsAllowed = true;
    m_jointTrackingAllowed = true;
    m_coordinateLocksApply = true;
    m_localUndoAvailable = true;
}

// An edge still held was never in the drawing; it goes with the command.
CSedgeCommand::~CSedgeCommand() = default;

void CSedgeCommand::Start()
{
    m_edge = m_kind->MakeEdge(m_window);
    Prompt(IDS_FIRST_POINT);
    m_edge->AssignNewId();
}

void CSedgeCommand::FirstPoint()
{
    if (!m_edge)
        return;
    const POINT2D p = m_cursorPoint;
    m_basePoint = p;
    m_rubberBandHidden = true;
    m_pointCount = 1;
    Prompt(IDS_SECOND_POINT);
    m_edge->SetVertexXY(0, p.x, p.y);
    m_edge->SetVertexXY(1, p.x, p.y);
    FindColumnNodeAtVertex(*m_edge, 0);
    m_kind->AttachEndToNode(*m_edge, 0);
    // NextPoint calls this method too, so the list gathers the start of each edge in the chain;
    // LocalUndo needs two of them before it can step back.
    m_chainPoints.push_back(p);
}

void CSedgeCommand::Update()
{
    if (!m_edge || m_pointCount != 1)
        return;
    EraseBand();
    m_edge->SetVertexXY(1, m_cursorPoint.x, m_cursorPoint.y);
    ShowBand();
}

void CSedgeCommand::DrawRubberBand()
{
    if (!m_edge)
        return;
    WithDrawingMode(kRopInvert, [this](COutputDevice&) { m_edge->DrawRubberBand(); });
}

void CSedgeCommand::NextPoint()
{
    if (!m_edge || m_pointCount != 1)
        return;
    const POINT2D point = m_cursorPoint;
    if (IsSamePoint(point, m_basePoint)) {
        Prompt(IDS_SAME_POINTS);
        return;
    }
    EraseBand();
    m_secondPoint = point;
    CDrawObject& edge = *m_edge;
    const int32_t columnJoint = FindColumnNodeAtVertex(edge, 1);
    // 0 stands for no joint here. Both ends on one column joint would give an edge from a joint to
    // itself, so the point is refused and the edge stays held.
    if (columnJoint != 0 && columnJoint == edge.GetNodeId(0)) {
        Prompt(IDS_SAME_JOINTS);
        SetVertexDelta(edge, 1, 0.0, 0.0);
        return;
    }
    edge.SetVertexXY(1, point.x, point.y);
    m_kind->AttachEndToNode(edge, 1);
    m_kind->NormalizeDirection(edge);
    // On a duplicate the edge still belongs to m_edge, so Cancel frees it; only a successful add
    // is followed by the release.
    if (AddObjectUnlessDuplicate(&edge, *m_window)) {
        // The same edge is drawn already.
        Cancel();
        return;
    }
    CDrawObject* added = m_edge.release();
    FreeOffsetEnds(*added);
    added->Rejoin();
    added->Regenerate();
    added->FollowParents();
    added->FinishGeometry();
    added->UpdateExtents();
    added->Draw();
    m_window->DiscardRedo();
    const int32_t records =
        SplitSnappedMembers(*m_window, GetSnappedObjects(), GetSnapJoints(), m_kind->GetCrossingType());
    ClearSnapList();
    m_window->PushUndo(std::make_unique<CCreateUndoRecord>(added, true));
    // The records of the splits and the creation record form one group: two split records make a
    // group of 3.
    m_window->NumberUndoGroup(records + 1);
    RequestPictureRefresh();
    // The next edge starts where this one ended.
    m_pointCount = 0;
    m_cursorPoint = m_secondPoint;
    TrackSnap(false);
    // Set again so that the next edge starts exactly at the stored point, whatever TrackSnap left
    // in the cursor.
    m_cursorPoint = m_secondPoint;
    Start();
    FirstPoint();
}

void CSedgeCommand::Cancel()
{
    if (m_edge && m_pointCount >= 1)
        EraseBand();
    m_rubberBandHidden = true;
    m_edge.reset();
    ClearSnapList();
    m_window->RemoveFreeNodes();
    m_pointCount = 0;
    m_done = true;
}

void CSedgeCommand::LocalUndo()
{
    if (m_chainPoints.size() < 2 || !m_edge || m_pointCount != 1)
        return;
    EraseBand();
    ClearSnapList();
    m_basePoint = StepBackAlongChain(*m_window, m_chainPoints, *m_edge,
                                     [this](int end) { m_kind->AttachEndToNode(*m_edge, end); });
    m_edge->SetVertexXY(1, m_basePoint.x, m_basePoint.y);
    ShowBand();
}
