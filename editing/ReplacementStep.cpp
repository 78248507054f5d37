#include "editing/ReplacementStep.h"

#include "drafting/Arc.h"
#include "drafting/Line.h"
#include "drafting/ObjectCreation.h"
#include "drafting/PrimitiveObjects.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/UndoRecords.h"

CReplacementStep::CReplacementStep(CDrawWnd& window, int32_t captionId)
    : m_window(window), m_group(window, captionId)
{
}

std::unique_ptr<CDrawObject> CReplacementStep::TakeOut(CDrawObject* object)
{
    object->Deselect(true);
    // Noted while it is still at its joints.
    m_around.Note(*object);
    // The erase wipes the squares of the joints it stood on; those its neighbours keep are
    // drawn again (the object no longer knows them once disconnected).
    // Kept in a list the step reuses: no heap block for each object taken out.
    m_joints.clear();
    for (int i = 0; i < object->GetNodeCount(); ++i)
        if (CNode* joint = object->GetNode(i))
            m_joints.push_back(joint);
    object->Disconnect();
    object->Erase();
    m_window.DrawJointSquares(m_joints);
    m_window.GetObjects().Remove(object);
    return std::unique_ptr<CDrawObject>(object);
}

void CReplacementStep::PushDeleted(std::vector<std::unique_ptr<CDrawObject>> objects)
{
    m_group.Push(std::make_unique<CDeleteUndoRecord>(std::move(objects), false));
}

void CReplacementStep::Remove(CDrawObject* object)
{
    // The record holds one object without a list of its own.
    m_group.Push(std::make_unique<CDeleteUndoRecord>(TakeOut(object), false));
}

CLine* CReplacementStep::AddLine(int32_t colour, const std::string& lineType, const POINT2D& start,
                                 const POINT2D& end)
{
    CLine* line = CreateLineObject(&m_window, colour, lineType, start, end);
    line->Draw();
    m_around.Note(*line);
    m_group.PushCreated(line, false);
    return line;
}

CArc* CReplacementStep::AddArc(int32_t colour, const std::string& lineType, const POINT2D& centre,
                               double radius, double firstAngle, double secondAngle)
{
    CArc* arc = CreateArcObject(&m_window, colour, lineType, centre, radius, firstAngle, secondAngle);
    if (!arc)
        return nullptr;
    arc->Draw();
    m_around.Note(*arc);
    m_group.PushCreated(arc, false);
    return arc;
}

CLine* CReplacementStep::AddLineLike(const CDrawObject& like, const POINT2D& start, const POINT2D& end)
{
    return AddLine(like.GetColour(), LineTypeOf(like), start, end);
}

CArc* CReplacementStep::AddArcLike(const CDrawObject& like, const POINT2D& centre, double radius,
                                   double firstAngle, double secondAngle)
{
    return AddArc(like.GetColour(), LineTypeOf(like), centre, radius, firstAngle, secondAngle);
}

int32_t CReplacementStep::Finish()
{
    m_window.RemoveFreeNodes();
    return m_group.Finish();
}

std::string CReplacementStep::LineTypeOf(const CDrawObject& object)
{
    if (const auto* primitive = dynamic_cast<const CPrimitiveObject*>(&object))
        return LineTypeName(primitive->GetLineType());
    return {};
}
