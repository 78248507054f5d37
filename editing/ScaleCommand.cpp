/*
 * Scales by recomputing a set of copies from their unchanged sources with one factor about a base
 * point, then committing the copies in place of the sources. The selection is taken first, then
 * the base point starts the copies. With a cursor distance, each move recomputes the preview and a
 * second click commits; with two typed lengths, the first click runs straight through to the
 * commit. Base point, factor and copies are shared by all these steps, and the commit is refused
 * when the factor is too small or the result leaves the model limit.
 */
#include "editing/ScaleCommand.h"

#include "architecture/LibraryObject.h"
#include "drafting/Arc.h"
#include "drafting/Circle.h"
#include "drafting/Dimension.h"
#include "drafting/Text.h"
#include "geometry/PlaneGeometry.h"
#include "model/CommandFactory.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "platform/StatusBar.h"
#include "utilities/MessageBoxes.h"

#include <cmath>

namespace {

const bool registered = RegisterCommandClass<CScaleCommand>(
    "CScaleCommand",
    {{CScaleCommand::ID_SCALE_DISTANCE, "SCALE DISTANCE"}, {CScaleCommand::ID_SCALE_REFERENCE, "SCALE REFERANCE"}});

POINT2D ScalePoint(const POINT2D& p, const POINT2D& base, double factor)
{
    // The base maps to itself: with base (2, 1) and factor 3, the point (4, 1) becomes ((4 - 2) *
    // 3 + 2, 1) = (8, 1).
    return {(p.x - base.x) * factor + base.x, (p.y - base.y) * factor + base.y};
}

}  // namespace

CScaleCommand::CScaleCommand(CDrawWnd* window, const std::string& name) : CCopyTransformCommand(window, name)
{
    (void)registered;
    m_objectSnapsAllowed = true;
    m_jointTrackingAllowed = true;
    m_coordinateLocksApply = true;
    m_cursorId = CURSOR_SELECT;
    m_contextToolbarId = TOOLBAR_SCALE;
    m_showBaseLine = false;
}

void CScaleCommand::Start()
{
    // The spelling must match the registered command name; any other word selects the cursor mode.
    m_referenceMode = GetOptionWord(1) == "REFERANCE";
    m_factor = 1.0;
    m_pointCount = 0;
    // Of these types, 3, 9, 10 and 14 also have a size to scale in ScaleCopy and 22 is completed
    // in FinishCopy; the others are scaled by their vertices alone.
    TakeSelection(IDS_SELECT, false, {8, 10, 9, 3, 11, 14, 22, 41});
}

void CScaleCommand::ObjectsSelected()
{
    AskFirstPointOrEnd(IDS_BASE);
}

void CScaleCommand::FirstPoint()
{
    BeginCopiesAtCursor();
    if (!m_referenceMode)
        return;
    const double reference = AskLength(IDS_REFERENCE_LENGTH);
    const double length = AskLength(IDS_NEW_LENGTH);
    // Lengths 200 and 300 give 1.5. A cancelled prompt counts as 1, so cancelling both leaves the
    // factor at 1.
    m_factor = length / reference;
    RecomputeCopies();
    // Both lengths are known, so no second click is awaited.
    NextPoint();
}

void CScaleCommand::Update()
{
    if (m_referenceMode || !MayFollowCursor())
        return;
    EraseBand();
    m_secondPoint = m_cursorPoint;
    // The distance itself is the factor: a cursor 2.5 units from the base scales by 2.5, and one
    // unit away keeps the size.
    m_factor = Distance2D(m_basePoint, m_secondPoint);
    RecomputeCopies();
    ShowBand();
}

void CScaleCommand::NextPoint()
{
    if (!m_referenceMode) {
        if (!MayFollowCursor()) {
            ShowStatusMessageId(IDS_BEYOND_LIMIT);
            return;
        }
        m_secondPoint = m_cursorPoint;
        // The factor comes from the click itself, so the result does not depend on where the last
        // preview stood.
        m_factor = Distance2D(m_basePoint, m_secondPoint);
    }
    // A click on the base point would collapse every copy to it and delete the sources.
    if (!(m_factor > kMinFactor)) {
        // The negated comparison also brings a factor that is not a number here.
        ShowStatusMessageId(IDS_ZERO_FACTOR);
        return;
    }
    EraseBand();
    RecomputeCopies();
    std::vector<CDrawObject*> copies;
    bool meshesFit = true;
    for (const auto& copy : m_copies) {
        copies.push_back(copy.get());
        // A library item's mesh grows with the factor about its insertion point.
        if (copy->GetType() == 14 && !static_cast<const CLibraryObject&>(*copy).FitsModelLimit())
            meshesFit = false;
    }
    // The scaled copies are tested as well as the cursor, because a cursor within the limit can
    // still give a factor that throws a distant object beyond it.
    if (!WithinModelLimit(copies) || !meshesFit) {
        ShowStatusMessageId(IDS_BEYOND_LIMIT);
        return;
    }
    CommitCopies(CAPTION_SCALE, true);
}

double CScaleCommand::AskLength(int promptId)
{
    bool cancelled = false;
    const double value = AskNumber(true, nullptr, 1.0, promptId, &cancelled);
    // A length not above the minimum would give a zero, negative or infinite factor.
    if (cancelled || !(value > kMinFactor) || !std::isfinite(value))
        return 1.0;
    return value;
}

void CScaleCommand::RecomputeCopies()
{
    const std::vector<CDrawObject*>& sources = GetSelectedObjects();
    // Copies and sources are paired by index, so their order must agree. Starting from the source
    // each time keeps factors from multiplying: a preview at 2 followed by one at 3 gives 3, not
    // 6.
    for (size_t i = 0; i < m_copies.size() && i < sources.size(); ++i)
        ScaleCopy(*sources[i], *m_copies[i], m_basePoint, m_factor);
}

void CScaleCommand::ScaleCopy(const CDrawObject& source, CDrawObject& copy, const POINT2D& base, double factor)
{
    for (int i = 0; i < source.GetVertexCount() && i < copy.GetVertexCount(); ++i) {
        const POINT2D image = ScalePoint({source.X(i), source.Y(i)}, base, factor);
        copy.SetVertexXY(i, image.x, image.y);
    }
    switch (copy.GetType()) {
    case 3:
        static_cast<CText&>(copy).SetLetterHeight(factor * static_cast<const CText&>(source).GetLetterHeight());
        break;
    case 9: {
        auto& arc = static_cast<CArc&>(copy);
        arc.SetRadius(factor * static_cast<const CArc&>(source).GetRadius());
        // The fit comes after the vertices and the radius have both been scaled.
        arc.FitThroughPoints();
        break;
    }
    case 10:
        static_cast<CCircle&>(copy).SetRadius(factor * static_cast<const CCircle&>(source).GetRadius());
        break;
    case 14:
        static_cast<CLibraryObject&>(copy).ScaleMeshFrom(static_cast<const CLibraryObject&>(source), factor);
        break;
    default:
        break;
    }
}

void CScaleCommand::FinishCopy(const CDrawObject& source, CDrawObject& copy)
{
    (void)source;
    if (copy.GetType() != 22)
        return;
    auto& dimension = static_cast<CDimension&>(copy);
    const POINT2D base = m_basePoint;
    const double factor = m_factor;
    // This maps the points the copy already holds, not those of the source, so a second call on
    // the same copy would scale them twice. Orientation and chain texts follow because they depend
    // on the final points.
    dimension.MapMeasuredPoints([base, factor](const POINT2D& p) { return ScalePoint(p, base, factor); });
    dimension.OrientForReading();
    dimension.RelayoutChainTexts();
}
