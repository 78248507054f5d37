/*
 * Reflects copies of the selected objects about the line from m_basePoint to m_secondPoint. While
 * the second point moves, Update refreshes m_secondPoint and RecomputeCopies rebuilds each copy
 * from its source, so rounding does not build up from one mouse move to the next. NextPoint does
 * the same for the final point, checks the result against the model limit and commits. Dimensions
 * are completed separately in FinishCopy, which reads the same two points.
 */
#include "editing/MirrorCommand.h"

#include "architecture/LibraryObject.h"
#include "drafting/Arc.h"
#include "drafting/Dimension.h"
#include "drafting/Text.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "model/CommandFactory.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/Settings.h"
#include "model/TextItem.h"
#include "platform/StatusBar.h"

#include <cmath>

namespace {

const bool registered =
    RegisterCommandClass<CMirrorCommand>("CMirrorCommand", {{CMirrorCommand::ID_MIRROR, "MIRROR"}});

constexpr double kDegree = 3.14159265358979323846 / 180.0;

POINT2D Reflect(const POINT2D& p, const SEGMENT2D& line)
{
    // FootOfPerpendicular works in place: it takes the point and leaves its foot on the line. The
    // image lies as far beyond the foot: (3, 1) about the x axis has foot (3, 0) and image (3,
    // -1).
    POINT2D foot = p;
    FootOfPerpendicular(line, foot);
    return {2.0 * foot.x - p.x, 2.0 * foot.y - p.y};
}

bool UpsideDown(double angle)
{
    // Both bounds are exclusive and lie just inside the quarter turns, so vertical text at exactly
    // 90 or 270 counts as readable.
    return angle > CMirrorCommand::kUpsideDownFrom && angle < CMirrorCommand::kUpsideDownTo;
}

// The tolerance of equal points: relative to the size of the coordinate.
bool SamePoint(const POINT2D& a, const POINT2D& b)
{
    // The added 1.0 keeps the tolerance above zero near the origin: 1e-7 at 0, about 0.0001 at
    // 1000.
    return std::fabs(a.x - b.x) <= (std::fabs(b.x) + 1.0) * 1e-7 &&
           std::fabs(a.y - b.y) <= (std::fabs(b.y) + 1.0) * 1e-7;
}

}  // namespace

CMirrorCommand::CMirrorCommand(CDrawWnd* window, const std::string& name) : CCopyTransformCommand(window, name)
{
    (void)registered;
    m_objectSnapsAllowed = true;
    m_jointTrackingAllowed = true;
    m_coordinateLocksApply = true;
    m_cursorId = CURSOR_SELECT;
    m_contextToolbarId = TOOLBAR_MIRROR;
}

bool CMirrorCommand::DeletesSources()
{
    // The option lives in the settings, not in the command, so it outlasts a single MIRROR.
    return TheSettings().Record(DRAFTING_DEFAULTS).GetByte(kDeleteSourcesField) != 0;
}

void CMirrorCommand::SetDeletesSources(bool on)
{
    TheSettings().Record(DRAFTING_DEFAULTS).SetByte(kDeleteSourcesField, on ? 1 : 0);
}

void CMirrorCommand::Start()
{
    m_pointCount = 0;
    // Types 9, 3, 22 and 14 have a case of their own in MirrorCopy; 8, 10, 11 and 41 are mirrored
    // by their vertices alone.
    TakeSelection(IDS_SELECT, false, {8, 10, 9, 3, 11, 22, 14, 41});
}

void CMirrorCommand::ObjectsSelected()
{
    AskFirstPointOrEnd(IDS_FIRST_POINT);
}

void CMirrorCommand::FirstPoint()
{
    ShowStatusMessageId(IDS_SECOND_POINT);
    BeginCopiesAtCursor();
}

void CMirrorCommand::Update()
{
    if (!MayFollowCursor())
        return;
    EraseBand();
    m_secondPoint = m_cursorPoint;
    RecomputeCopies();
    ShowBand();
}

void CMirrorCommand::NextPoint()
{
    // Two equal points give the axis no direction. The command is not ended, so another second
    // point can be given.
    if (SamePoint(m_basePoint, m_cursorPoint)) {
        ShowStatusMessageId(IDS_SAME_POINTS);
        return;
    }
    if (!MayFollowCursor()) {
        ShowStatusMessageId(IDS_BEYOND_LIMIT);
        return;
    }
    EraseBand();
    m_secondPoint = m_cursorPoint;
    RecomputeCopies();
    std::vector<CDrawObject*> copies;
    for (const auto& copy : m_copies)
        copies.push_back(copy.get());
    // The limit is tested on the mirrored copies, since they can land far from the cursor.
    if (!WithinModelLimit(copies)) {
        ShowStatusMessageId(IDS_BEYOND_LIMIT);
        return;
    }
    // The option is read only now, so a toggle made between the two points still counts.
    CommitCopies(CAPTION_MIRROR, DeletesSources());
}

void CMirrorCommand::OnBarCommand(int32_t commandId, int32_t code)
{
    if (commandId == ID_DELETE_SOURCES)
        SetDeletesSources(!DeletesSources());
    (void)code;
}

void CMirrorCommand::RecomputeCopies()
{
    const std::vector<CDrawObject*>& sources = GetSelectedObjects();
    // Copy i belongs to source i; both lists must keep the same order.
    for (size_t i = 0; i < m_copies.size() && i < sources.size(); ++i)
        MirrorCopy(*sources[i], *m_copies[i], m_basePoint, m_secondPoint);
}

void CMirrorCommand::MirrorCopy(const CDrawObject& source, CDrawObject& copy, const POINT2D& a, const POINT2D& b)
{
    SEGMENT2D line{};
    line.Set(a.x, a.y, b.x, b.y);
    for (int i = 0; i < source.GetVertexCount() && i < copy.GetVertexCount(); ++i) {
        const POINT2D image = Reflect({source.X(i), source.Y(i)}, line);
        copy.SetVertexXY(i, image.x, image.y);
    }
    const double axisAngle = LineAngle(a.x, a.y, b.x, b.y);
    switch (copy.GetType()) {
    case 9:
        // The vertices are already reflected; the arc's remaining geometry is derived from them
        // again.
        static_cast<CArc&>(copy).FitThroughPoints();
        break;
    case 14:
        static_cast<CLibraryObject&>(copy).MirrorMeshFrom(static_cast<const CLibraryObject&>(source), axisAngle);
        break;
    case 22:
        // The measured points follow at the commit only; the live band shows the line.
        break;
    case 3: {
        auto& text = static_cast<CText&>(copy);
        const double t = source.GetPlanAngle();
        // Reflection turns direction t into twice the axis angle minus t: a text at 30 about an
        // axis at 90 gets 150.
        double angle = 2.0 * axisAngle - t;
        NormalizeAngle(angle);
        const double h = text.GetLetterHeight();
        POINT2D p{copy.X(0), copy.Y(0)};
        // Readability changes, so the text is turned by 180 and must start at its other end. Text
        // at 0 about a vertical axis gets angle 180; the start moves by w to the left, and the
        // final angle is 360 before normalizing.
        if (UpsideDown(t) != UpsideDown(angle)) {
            const double w = MeasureTextWidth(text.GetText().c_str(), -1, text.GetFont(), h, 0.0);
            p.x += w * std::cos(angle * kDegree);
            p.y += w * std::sin(angle * kDegree);
            angle += 180.0;
            NormalizeAngle(angle);
        } else {
            // The direction stays usable, but the letters would hang on the wrong side of the
            // baseline. For text at 0 about a horizontal axis, the start drops by one letter
            // height h.
            p.x += h * std::sin(angle * kDegree);
            p.y -= h * std::cos(angle * kDegree);
        }
        copy.SetPlanAngle(angle);
        copy.SetVertexXY(0, p.x, p.y);
        break;
    }
    default:
        break;
    }
}

void CMirrorCommand::FinishCopy(const CDrawObject& source, CDrawObject& copy)
{
    (void)source;
    if (copy.GetType() != 22)
        return;
    SEGMENT2D line{};
    line.Set(m_basePoint.x, m_basePoint.y, m_secondPoint.x, m_secondPoint.y);
    auto& dimension = static_cast<CDimension&>(copy);
    // Reflect is its own inverse, so a second pass over the same points would undo the first.
    dimension.MapMeasuredPoints([&line](const POINT2D& p) { return Reflect(p, line); });
    dimension.OrientForReading();
    dimension.RelayoutChainTexts();
}
