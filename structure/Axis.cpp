/*
 * Implements the axis line of a plan: its storage, its geometry, its joints with other axes and
 * its drawing. Regenerate derives the rest from the two end vertices: it orients the axis, may
 * stretch it to the border, adds the extensions and finds the part inside the contour, which Draw
 * then uses. The extensions live inside the stored end points, so the amounts already applied are
 * kept beside them and must be marked whenever finished end points are taken over. Rejoin makes
 * the nodes at crossings with other axes, and FollowNodes attaches the axis to them. The functions
 * at the end name new axes and place them parallel to an existing one.
 */
#include "structure/Axis.h"

#include "drafting/PrimitiveObjects.h"
#include "geometry/Intersections.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "model/Command.h"
#include "model/DrawWnd.h"
#include "model/GpdFile.h"
#include "model/LineType.h"
#include "model/Node.h"
#include "model/ObjectClassification.h"
#include "model/ObjectFactory.h"
#include "model/OutputDevice.h"
#include "model/Settings.h"
#include "model/SettingsFields.h"
#include "model/TextItem.h"
#include "model/TypeCodes.h"
#include "model/ZelFile.h"
#include "structure/MemberEnds.h"
#include "utilities/NumberText.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>

namespace {

// Runs during static initialisation, so that axes can be read from both file formats. The GPD
// creator is registered only when the class registration before it succeeds.
const bool registered = [] {
    // The status bar's summary shows the coordinate of an axis parallel to a plan axis.
    SetSizeValuesReader(OBJ_AXIS, [](const CDrawObject& object, OBJECT_SIZE_VALUES& values) {
        // The cast relies on the reader being registered for OBJ_AXIS alone.
        const auto& axis = static_cast<const CAxis&>(object);
        values.axisAngle = axis.GetPlanAngle();
        values.axisCentimetres = axis.IsInfoInCentimetres();
        return true;
    });
    return RegisterObjectClass({OBJ_AXIS, "CAxis", &CAxis::ReadFromFile}) &&
           RegisterGpdCreator("AXIS", &CAxis::CreateFromGpd);
}();

constexpr int32_t kSolid = 0;

// The tolerance is taken from the second value, so the expected one belongs there.
bool Near(double a, double b) { return std::fabs(a - b) <= Tol(b); }

// Parallel to a plan axis: 0, 90, 180, 270 or 360 degrees under the tolerance rule.
bool IsVerticalAngle(double a) { return Near(a, 90.0) || Near(a, 270.0); }
bool IsHorizontalAngle(double a) { return Near(a, 0.0) || Near(a, 180.0) || Near(a, 360.0); }

// Without a window there is no filter and the part counts as shown.
bool WindowFilterShows(const CDrawWnd* window, int flag)
{
    return !window || window->GetKindFilter()[size_t(flag)] != 0;
}

// A computed point is taken only within the model limit (a NaN is not).
bool InModel(double v)
{
    return std::fabs(v) <= kModelCoordinateLimit;
}

} // namespace

// A new axis starts from the stored axis defaults; its end points come later.
CAxis::CAxis(CDrawWnd* window) : CDrawObject(window, 2)
{
    (void)registered;
    SetType(OBJ_AXIS);
    LoadDefaults();
}

// Reads the record in exactly the order in which Write puts it out; a field added to one has to be
// added at the same place in the other. Fonts and line types get usable values first, since the
// function can return before it reaches them.
CAxis::CAxis(ZEL_FILE& file, CDrawWnd* window) : CDrawObject(window, 2)
{
    SetType(OBJ_AXIS);
    InitDefaultLogFont(m_labelFont);
    InitDefaultLogFont(m_infoFont);
    m_innerLineType = m_outerLineType = FindLineType("");
    if (!ReadBase(file))
        return;
    file.ReadCoordinate(m_labelRadius);
    file.ReadLogFont(m_labelFont);
    file.ReadInt(m_labelTextColour);
    file.ReadInt(m_labelCircleColour);
    file.ReadByte(m_leftLabelShown);
    file.ReadByte(m_rightLabelShown);
    file.ReadCoordinate(m_leftX);
    file.ReadCoordinate(m_leftY);
    file.ReadCoordinate(m_rightX);
    file.ReadCoordinate(m_rightY);
    file.ReadByte(m_infoShown);
    file.ReadLogFont(m_infoFont);
    file.ReadCoordinate(m_infoHeight);
    file.ReadCoordinate(m_infoDistance);
    file.ReadInt(m_infoColour);
    // Names of any length are looked up; none is kept in a field of its own.
    m_innerLineType = FindLineType(file.ReadStringAlloc().value_or(std::string()));
    m_outerLineType = FindLineType(file.ReadStringAlloc().value_or(std::string()));
    file.ReadInt(m_innerColour);
    file.ReadInt(m_outerColour);
    file.ReadByte(m_innerShown);
    file.ReadByte(m_horizontalText);
    file.ReadByte(m_extendToBorder);
    file.ReadCoordinate(m_leftExtension);
    file.ReadCoordinate(m_rightExtension);
    file.ReadByte(m_infoInCm);
    file.ReadByte(m_autoLabelHeight);
    file.ReadCoordinate(m_labelTextHeight);
    // The error state is looked at once, after the last field, instead of after each read.
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return;
    // Regenerate and Draw work on two end points, so a record with fewer is reported as damaged.
    if (GetVertexCount() < 2) {
        file.SetDamaged();
        return;
    }
    // The stored end points already carry the extensions.
    MarkExtensionsApplied();
}

std::unique_ptr<CDrawObject> CAxis::ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                 int32_t /*typeCode*/)
{
    return ReadObjectRecord<CAxis>(file, window);
}

// The window's object list takes over the axis, and the returned pointer is only a view of it.
// Until then the unique_ptr holds it, so a block that cannot be read leaves no axis behind.
CDrawObject* CAxis::CreateFromGpd(GPD_FILE& file, CDrawWnd* window)
{
    if (!window)
        return nullptr;
    auto axis = std::make_unique<CAxis>(window);
    if (!axis->ReadKeywords(file))
        return nullptr;
    CAxis* result = axis.get();
    window->GetObjects().Add(axis.release());
    return result;
}

// The text format carries only part of the axis. Fields without a keyword here, such as the fonts,
// the label switches and the info text, keep the defaults set by the constructor.
bool CAxis::ReadKeywords(const GPD_FILE& file)
{
    CDrawObject::ReadKeywords(file);
    file.GetCoordinate("LABELRAD", m_labelRadius);
    file.GetCoordinate("LEFTX", m_leftX);
    file.GetCoordinate("LEFTY", m_leftY);
    file.GetCoordinate("RIGHTX", m_rightX);
    file.GetCoordinate("RIGHTY", m_rightY);
    m_innerLineType = file.GetLineType("LINEIN");
    m_outerLineType = file.GetLineType("LINEOUT");
    file.GetInt("COLORIN", m_innerColour);
    file.GetInt("COLOROUT", m_outerColour);
    file.GetCoordinate("LEFTDELTA", m_leftExtension);
    file.GetCoordinate("RIGHTDELTA", m_rightExtension);
    if (GetVertexCount() < 2)
        return false;
    // The end points in the text already include LEFTDELTA and RIGHTDELTA; without the mark the
    // next Regenerate would add them a second time.
    MarkExtensionsApplied();
    return true;
}

// Either target may be null, and both may be given in one call. The binary record holds all the
// axis settings, the text block only those that ReadKeywords reads back.
void CAxis::Write(ZEL_FILE* file, GPD_FILE* text) const
{
    if (file) {
        WriteBase(*file);
        file->WriteDouble(m_labelRadius);
        file->WriteLogFont(m_labelFont);
        file->WriteInt(m_labelTextColour);
        file->WriteInt(m_labelCircleColour);
        file->WriteByte(m_leftLabelShown);
        file->WriteByte(m_rightLabelShown);
        file->WriteDouble(m_leftX);
        file->WriteDouble(m_leftY);
        file->WriteDouble(m_rightX);
        file->WriteDouble(m_rightY);
        file->WriteByte(m_infoShown);
        file->WriteLogFont(m_infoFont);
        file->WriteDouble(m_infoHeight);
        file->WriteDouble(m_infoDistance);
        file->WriteInt(m_infoColour);
        // Line types go out by name and are looked up again on reading, so the record does not
        // depend on their place in memory.
        file->WriteString(LineTypeName(m_innerLineType));
        file->WriteString(LineTypeName(m_outerLineType));
        file->WriteInt(m_innerColour);
        file->WriteInt(m_outerColour);
        file->WriteByte(m_innerShown);
        file->WriteByte(m_horizontalText);
        file->WriteByte(m_extendToBorder);
        file->WriteDouble(m_leftExtension);
        file->WriteDouble(m_rightExtension);
        file->WriteByte(m_infoInCm);
        file->WriteByte(m_autoLabelHeight);
        file->WriteDouble(m_labelTextHeight);
    }
    if (text) {
        text->BeginObjectBlock(*this);
        WriteKeywords(*text);
        text->WriteDouble("LABELRAD", m_labelRadius);
        text->WriteDouble("LEFTX", m_leftX);
        text->WriteDouble("LEFTY", m_leftY);
        text->WriteDouble("RIGHTX", m_rightX);
        text->WriteDouble("RIGHTY", m_rightY);
        text->WriteString("LINEIN", LineTypeName(m_innerLineType));
        text->WriteString("LINEOUT", LineTypeName(m_outerLineType));
        text->WriteInt("COLORIN", m_innerColour);
        text->WriteInt("COLOROUT", m_outerColour);
        text->WriteDouble("LEFTDELTA", m_leftExtension);
        text->WriteDouble("RIGHTDELTA", m_rightExtension);
        text->EndObjectBlock(*this);
    }
}

// Copies the settings but neither the inner points nor the applied extensions, which belong to the
// end points of one axis. Clone, which copies the end points too, adds both itself.
void CAxis::CopyAxisFieldsTo(CAxis& t) const
{
    t.m_labelRadius = m_labelRadius;
    t.m_labelFont = m_labelFont;
    t.m_labelTextColour = m_labelTextColour;
    t.m_labelCircleColour = m_labelCircleColour;
    t.m_leftX = m_leftX;
    t.m_leftY = m_leftY;
    t.m_rightX = m_rightX;
    t.m_rightY = m_rightY;
    t.m_infoFont = m_infoFont;
    t.m_infoHeight = m_infoHeight;
    t.m_infoDistance = m_infoDistance;
    t.m_infoColour = m_infoColour;
    t.m_innerLineType = m_innerLineType;
    t.m_outerLineType = m_outerLineType;
    t.m_innerColour = m_innerColour;
    t.m_outerColour = m_outerColour;
    t.m_leftExtension = m_leftExtension;
    t.m_rightExtension = m_rightExtension;
    t.m_labelTextHeight = m_labelTextHeight;
    t.m_infoInCm = m_infoInCm;
    t.m_autoLabelHeight = m_autoLabelHeight;
    t.m_horizontalText = m_horizontalText;
    t.m_extendToBorder = m_extendToBorder;
    t.m_innerShown = m_innerShown;
    t.m_infoShown = m_infoShown;
    t.m_leftLabelShown = m_leftLabelShown;
    t.m_rightLabelShown = m_rightLabelShown;
}

std::unique_ptr<CDrawObject> CAxis::Clone() const
{
    auto copy = std::make_unique<CAxis>(m_window);
    CopyBaseTo(*copy);
    CopyAxisFieldsTo(*copy);
    copy->m_innerStart = m_innerStart;
    copy->m_innerEnd = m_innerEnd;
    // The copied end points carry the extensions already.
    copy->MarkExtensionsApplied();
    return copy;
}

// Declares that the end points contain the present extensions. Regenerate moves the ends by the
// difference between wanted and applied, so equal amounts move nothing.
void CAxis::MarkExtensionsApplied()
{
    m_appliedLeft = m_leftExtension;
    m_appliedRight = m_rightExtension;
}

// Mirrors StoreDefaults field by field. A new setting needs its place in both, in the field table
// below them and, if copies are to keep it, in CopyAxisFieldsTo.
void CAxis::LoadDefaults()
{
    const CRawRecord r = TheSettings().Record(AXIS_DEFAULTS);
    m_labelRadius = r.GetDouble(AxisField::LabelRadius);
    m_labelFont = r.GetLogFont(AxisField::LabelFont);
    m_labelTextColour = r.GetInt(AxisField::LabelTextColour);
    m_labelCircleColour = r.GetInt(AxisField::LabelCircleColour);
    m_leftLabelShown = r.GetByte(AxisField::LeftLabelShown);
    m_rightLabelShown = r.GetByte(AxisField::RightLabelShown);
    m_leftX = r.GetDouble(AxisField::LeftX);
    m_leftY = r.GetDouble(AxisField::LeftY);
    m_rightX = r.GetDouble(AxisField::RightX);
    m_rightY = r.GetDouble(AxisField::RightY);
    m_infoShown = r.GetByte(AxisField::InfoShown);
    m_infoFont = r.GetLogFont(AxisField::InfoFont);
    m_infoHeight = r.GetDouble(AxisField::InfoHeight);
    m_infoDistance = r.GetDouble(AxisField::InfoDistance);
    m_infoColour = r.GetInt(AxisField::InfoColour);
    m_innerLineType = FindLineType(r.GetText(AxisField::InnerLineType, AxisField::InnerLineTypeSize));
    m_outerLineType = FindLineType(r.GetText(AxisField::OuterLineType, AxisField::OuterLineTypeSize));
    m_innerColour = r.GetInt(AxisField::InnerColour);
    m_outerColour = r.GetInt(AxisField::OuterColour);
    m_innerShown = r.GetByte(AxisField::InnerShown);
    m_horizontalText = r.GetByte(AxisField::HorizontalText);
    m_extendToBorder = r.GetByte(AxisField::ExtendToBorder);
    m_leftExtension = r.GetDouble(AxisField::LeftExtension);
    m_rightExtension = r.GetDouble(AxisField::RightExtension);
    m_infoInCm = r.GetByte(AxisField::InfoInCentimetres);
    m_autoLabelHeight = r.GetByte(AxisField::AutoLabelHeight);
    m_labelTextHeight = r.GetDouble(AxisField::LabelTextHeight);
}

void CAxis::StoreDefaults()
{
    CRawRecord r = TheSettings().Record(AXIS_DEFAULTS);
    r.SetDouble(AxisField::LabelRadius, m_labelRadius);
    r.SetLogFont(AxisField::LabelFont, m_labelFont);
    r.SetInt(AxisField::LabelTextColour, m_labelTextColour);
    r.SetInt(AxisField::LabelCircleColour, m_labelCircleColour);
    r.SetByte(AxisField::LeftLabelShown, m_leftLabelShown);
    r.SetByte(AxisField::RightLabelShown, m_rightLabelShown);
    r.SetDouble(AxisField::LeftX, m_leftX);
    r.SetDouble(AxisField::LeftY, m_leftY);
    r.SetDouble(AxisField::RightX, m_rightX);
    r.SetDouble(AxisField::RightY, m_rightY);
    r.SetByte(AxisField::InfoShown, m_infoShown);
    r.SetLogFont(AxisField::InfoFont, m_infoFont);
    r.SetDouble(AxisField::InfoHeight, m_infoHeight);
    r.SetDouble(AxisField::InfoDistance, m_infoDistance);
    r.SetInt(AxisField::InfoColour, m_infoColour);
    // The settings record has a fixed room for each line type name, given by the size constant
    // beside it.
    r.SetText(AxisField::InnerLineType, AxisField::InnerLineTypeSize, LineTypeName(m_innerLineType));
    r.SetText(AxisField::OuterLineType, AxisField::OuterLineTypeSize, LineTypeName(m_outerLineType));
    r.SetInt(AxisField::InnerColour, m_innerColour);
    r.SetInt(AxisField::OuterColour, m_outerColour);
    r.SetByte(AxisField::InnerShown, m_innerShown);
    r.SetByte(AxisField::HorizontalText, m_horizontalText);
    r.SetByte(AxisField::ExtendToBorder, m_extendToBorder);
    r.SetDouble(AxisField::LeftExtension, m_leftExtension);
    r.SetDouble(AxisField::RightExtension, m_rightExtension);
    r.SetByte(AxisField::InfoInCentimetres, m_infoInCm);
    r.SetByte(AxisField::AutoLabelHeight, m_autoLabelHeight);
    r.SetDouble(AxisField::LabelTextHeight, m_labelTextHeight);
}

namespace {

// The fields StoreDefaults and LoadDefaults carry, for an edit of several axes.
const bool axisFieldsRegistered = [] {
    namespace F = AxisField;
    // Each entry pairs a field with its size in bytes: 8 for a double, 4 for an integer, 1 for a
    // switch and 60 for a font. The sizes must agree with the accessors used above.
    return RegisterSettingsFields(
        AXIS_DEFAULTS,
        {{F::LabelRadius, 8}, {F::LabelFont, 60}, {F::LabelTextColour, 4}, {F::LabelCircleColour, 4},
         {F::LeftLabelShown, 1}, {F::RightLabelShown, 1}, {F::LeftX, 8}, {F::LeftY, 8},
         {F::RightX, 8}, {F::RightY, 8}, {F::InfoShown, 1}, {F::InfoFont, 60}, {F::InfoHeight, 8},
         {F::InfoDistance, 8}, {F::InfoColour, 4}, {F::InnerLineType, F::InnerLineTypeSize},
         {F::OuterLineType, F::OuterLineTypeSize}, {F::InnerColour, 4}, {F::OuterColour, 4},
         {F::InnerShown, 1}, {F::HorizontalText, 1}, {F::ExtendToBorder, 1}, {F::LeftExtension, 8},
         {F::RightExtension, 8}, {F::InfoInCentimetres, 1}, {F::AutoLabelHeight, 1},
         {F::LabelTextHeight, 8}});
}();

}  // namespace

// ---------------------------------------------------------------------------------------------
// Geometry

void CAxis::Orient()
{
    // Gives the axis one reading direction by exchanging its ends when PointsLeftward holds for
    // its angle. Left and right labels and extensions refer to vertex 0 and vertex 1, so they
    // depend on this order. Only x and y change places; nothing else of the vertices is exchanged.
    if (GetVertexCount() < 2)
        return;
    double a = LineAngle(X(0), Y(0), X(1), Y(1));
    if (PointsLeftward(a)) {
        const POINT3D p0 = Vertex(0), p1 = Vertex(1);
        SetVertexXY(0, p1.x, p1.y);
        SetVertexXY(1, p0.x, p0.y);
        // From the ends as they are left: an axis turned here and one met already turned
        // take the same angle to the bit.
        a = LineAngle(X(0), Y(0), X(1), Y(1));
    }
    m_planAngle = a;
}

// The angle is measured from the turned ends instead of being summed up, so no rounding gathers
// over many rotations. Orient may then exchange the ends.
void CAxis::Rotate(double angle, const POINT2D* centre)
{
    CDrawObject::Rotate(angle, centre);
    if (GetVertexCount() >= 2)
        m_planAngle = LineAngle(X(0), Y(0), X(1), Y(1));
    Orient();
}

// On false the target is left as it was.
bool CAxis::GetSegment(SEGMENT2D* segment) const
{
    if (!segment || GetVertexCount() < 2)
        return false;
    *segment = {{X(0), Y(0)}, {X(1), Y(1)}};
    return true;
}

bool CAxis::GetLine(LINE2D* line) const
{
    SEGMENT2D segment;
    if (!line || !GetSegment(&segment))
        return false;
    SegmentLine(segment, *line);
    return true;
}

// The order of the steps matters: orientation fixes which end is left, the border sets the bare
// ends, the extensions lengthen them, and only the final ends are cut with the contour.
void CAxis::Regenerate()
{
    if (GetVertexCount() < 2)
        return;
    Orient();
    // Kept as the direction the axis must have again after the border step, which sets the ends in
    // the order of the border's edges.
    const double a = m_planAngle;
    if (m_extendToBorder && m_window) {
        LINE2D line;
        const SEGMENT2D own{{X(0), Y(0)}, {X(1), Y(1)}};
        const std::vector<POINT2D>& border = m_window->GetAxisBorder();
        // Copied before the loop, because SetVertexXY overwrites the ends while later crossings
        // still have to be compared with them.
        const POINT2D before[2] = {{X(0), Y(0)}, {X(1), Y(1)}};
        if (SegmentLine(own, line) == GEO_OK) {
            int accepted = 0;
            POINT2D previous{0.0, 0.0};
            // The border is closed by the modulo, and the search ends at two accepted crossings.
            // With corners (0,0), (10,0), (10,8), (0,8) and an axis from (2,3) to (6,3), the right
            // edge comes first and puts vertex 0 at (10,3); the left edge puts vertex 1 at (0,3).
            for (size_t i = 0; i < border.size() && accepted < 2; ++i) {
                const SEGMENT2D edge{border[i], border[(i + 1) % border.size()]};
                POINT2D p;
                // The line of an axis of almost no length can meet an edge far beyond the
                // model: such a crossing is no end of the axis.
                if (!IntersectLineSegment(line, edge, p) || !InModel(p.x) || !InModel(p.y))
                    continue;
                // A line through a corner meets two edges there: it counts once.
                if (accepted == 1 && Near(p.x, previous.x) && Near(p.y, previous.y))
                    continue;
                // The line runs through the ends the crossings made before (in either order,
                // the ends may have been turned since): found again a crossing lies a last
                // bit off. The end stays, so that a regeneration of a regenerated axis (a
                // whole one after the local one of its step) changes nothing.
                for (const POINT2D& end : before)
                    if (std::fabs(end.x - p.x) <= 1e-9 * (std::fabs(p.x) + 1.0) &&
                        std::fabs(end.y - p.y) <= 1e-9 * (std::fabs(p.y) + 1.0))
                        p = end;
                SetVertexXY(accepted, p.x, p.y);
                previous = p;
                ++accepted;
                m_planAngle = LineAngle(X(0), Y(0), X(1), Y(1));
            }
        }
        // Ends placed on the border carry no extension yet, so the step further down has to add
        // the full amounts again.
        m_appliedLeft = 0.0;
        m_appliedRight = 0.0;
    }
    // In the example above the ends now run at 180 degrees instead of 0, so they are exchanged to
    // (0,3) and (10,3).
    if (!Near(m_planAngle, a)) {
        const POINT3D p0 = Vertex(0), p1 = Vertex(1);
        SetVertexXY(0, p1.x, p1.y);
        SetVertexXY(1, p0.x, p0.y);
    }
    m_planAngle = a;
    // Only the change since the last time is applied. With a left extension of 0.5 of which 0.2 is
    // applied, the start moves back by 0.3; an extension reduced to 0 gives a negative difference
    // and draws the end in again.
    if (!Near(m_leftExtension, m_appliedLeft) || !Near(m_rightExtension, m_appliedRight)) {
        const double c = std::cos(a * kDegToRad), s = std::sin(a * kDegToRad);
        const double dl = m_leftExtension - m_appliedLeft;
        const double dr = m_rightExtension - m_appliedRight;
        const POINT2D start{X(0) - dl * c, Y(0) - dl * s}, end{X(1) + dr * c, Y(1) + dr * s};
        // Both ends move or neither does, so a result beyond the model limit cannot leave the axis
        // half extended.
        if (InModel(start.x) && InModel(start.y) && InModel(end.x) &&
            InModel(end.y)) {
            SetVertexXY(0, start.x, start.y);
            SetVertexXY(1, end.x, end.y);
        }
        m_appliedLeft = m_leftExtension;
        m_appliedRight = m_rightExtension;
    }
    // The inner part: from the contour crossing nearest to the start to the one nearest to
    // the end; none leaves both at the start, so the whole axis is an outer part.
    const POINT2D v0{X(0), Y(0)}, v1{X(1), Y(1)};
    m_innerStart = m_innerEnd = v0;
    if (!m_window)
        return;
    const std::vector<POINT2D>& contour = m_window->GetContour();
    // For an axis from 0 to 10 that crosses the contour at 2 and 8, the inner part runs from 2 to
    // 8. Crossings between these two are passed over, so a notch in the contour does not split the
    // inner part. A single crossing is nearest to both ends and gives an inner part of no length.
    double best0 = kHuge, best1 = kHuge;
    const SEGMENT2D own{v0, v1};
    for (size_t i = 0; i < contour.size(); ++i) {
        const SEGMENT2D edge{contour[i], contour[(i + 1) % contour.size()]};
        POINT2D p;
        if (!IntersectSegments(own, edge, p))
            continue;
        const double d0 = std::hypot(p.x - v0.x, p.y - v0.y);
        const double d1 = std::hypot(p.x - v1.x, p.y - v1.y);
        // The tolerance lets a later crossing at practically the same distance replace the earlier
        // one.
        if (d0 <= best0 + Tol(best0)) {
            m_innerStart = p;
            best0 = d0;
        }
        if (d1 <= best1 + Tol(best1)) {
            m_innerEnd = p;
            best1 = d1;
        }
    }
}

// Builds the axis's node list anew from its present crossings. The list is emptied before the
// checks, so an axis without a window or without two ends is left with no nodes.
void CAxis::Rejoin()
{
    m_nodeIds.clear();
    SEGMENT2D own;
    if (!m_window || !GetSegment(&own))
        return;
    // Only the axes are looked at: the window keeps them in a list of their own.
    for (CDrawObject* other : m_window->GetObjectsOfType(OBJ_AXIS)) {
        if (other == this)
            continue;
        // Placed as the regeneration moves the joint (MoveToCrossing), to the bit.
        POINT2D p;
        if (!CNode::CrossingOf(*this, *other, p))
            continue;
        // Going through the window's search lets axes that meet at one point share a node instead
        // of stacking several there.
        CNode* node = m_window->FindOrCreateNode(p.x, p.y);
        if (!node)
            continue;
        AddNode(node, true);
        // The pair of ids tells the node which two axes fix its position; ConnectRestored relies
        // on it.
        node->SetDefiningObjects(m_id, other->GetId());
    }
}

// Rejoin fills the axis's side of the link, and Attach then tells each node about the axis. The
// ids are looked up one by one, and one that finds no node is skipped.
void CAxis::FollowNodes()
{
    Rejoin();
    for (int i = 0; i < GetNodeCount(); ++i)
        if (CNode* node = GetNode(i))
            node->Attach(*this);
}

void CAxis::ConnectRestored()
{
    // Put back by an undo, the axis takes at once the crossing joints it named, with the axis
    // it crosses there as the joint's fixing pair. The undo takes off the joints holding
    // nothing before the regeneration joins the axis again, and a crossing only axes hold is
    // kept by its pair alone: one made again for this undo under its own id, its pair cleared
    // when the axes went, would go and come back under a new id.
    if (!m_window)
        return;
    for (int i = 0; i < GetNodeCount(); ++i) {
        CNode* node = GetNode(i);
        if (!node)
            continue;
        node->Attach(*this);
        // A pair whose two objects both still exist is left alone; otherwise a new partner is
        // sought below.
        if (m_window->FindObjectById(node->GetDefiningObjectA()) &&
            m_window->FindObjectById(node->GetDefiningObjectB()))
            continue;
        // The tolerance grows with the coordinate: at x = 99 it is 1e-5, at the origin 1e-7.
        const double tx = (std::fabs(node->GetX()) + 1.0) * 1e-7;
        const double ty = (std::fabs(node->GetY()) + 1.0) * 1e-7;
        // The first other axis that crosses this one at the node's place becomes the partner, and
        // the search ends there.
        for (CDrawObject* other : m_window->GetObjectsOfType(OBJ_AXIS)) {
            POINT2D p;
            if (other != this && CNode::CrossingOf(*this, *other, p) &&
                std::fabs(p.x - node->GetX()) <= tx && std::fabs(p.y - node->GetY()) <= ty) {
                node->SetDefiningObjects(m_id, other->GetId());
                break;
            }
        }
    }
}

// The reverse of FollowNodes: each node loses its fixing pair and its link to this axis. The node
// list is not cleared here; ConnectRestored goes by it when the axis comes back.
void CAxis::Disconnect()
{
    for (int i = 0; i < GetNodeCount(); ++i) {
        if (CNode* node = GetNode(i)) {
            node->ClearDefiningObjects();
            node->Detach(*this);
        }
    }
}

bool CAxis::SnapNearest(POINT2D* point, bool createNode)
{
    return SnapMemberNearest(*this, point, createNode);
}

// ---------------------------------------------------------------------------------------------
// Drawing

POINT2D CAxis::GetLabelCentre(bool end) const
{
    // The label offsets are given in the axis's own frame, the first along it and the second
    // square to it, to the left. For an axis at 90 degrees with a left offset of (-1, 0), the
    // centre lies one unit below the start, in line with the axis. Labels therefore turn with the
    // axis.
    const double s = std::sin(m_planAngle * kDegToRad), c = std::cos(m_planAngle * kDegToRad);
    if (!end)
        return {X(0) + c * m_leftX - s * m_leftY, Y(0) + c * m_leftY + s * m_leftX};
    return {X(1) + c * m_rightX - s * m_rightY, Y(1) + c * m_rightY + s * m_rightX};
}

void CAxis::Draw()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || GetVertexCount() < 2)
        return;
    device->SetPen(m_outerColour, kSolid, 1);
    device->SetLinetype(m_outerLineType);
    // Without a contour crossing both inner points lie at the start, so this line has no length
    // and the next one draws the whole axis.
    device->DrawLine(X(0), Y(0), m_innerStart.x, m_innerStart.y);
    device->DrawLine(m_innerEnd.x, m_innerEnd.y, X(1), Y(1));
    // The inner part needs both its own switch and the window's filter; the outer parts depend on
    // neither.
    if (m_innerShown && WindowFilterShows(m_window, FILTER_INNER)) {
        device->SetPen(m_innerColour, kSolid, 1);
        device->SetLinetype(m_innerLineType);
        device->DrawLine(m_innerStart.x, m_innerStart.y, m_innerEnd.x, m_innerEnd.y);
    }
    if (m_leftLabelShown) {
        const POINT2D p = GetLabelCentre(false);
        DrawLabel(p.x, p.y, m_labelRadius);
    }
    if (m_rightLabelShown) {
        const POINT2D p = GetLabelCentre(true);
        DrawLabel(p.x, p.y, m_labelRadius);
    }
    // Only an axis parallel to a plan axis has one coordinate that describes it, so others show no
    // info text.
    if (m_infoShown && (IsVerticalAngle(m_planAngle) || IsHorizontalAngle(m_planAngle))) {
        const double s = std::sin(m_planAngle * kDegToRad), c = std::cos(m_planAngle * kDegToRad);
        // The text stands on the axis, at the info distance from its start.
        DrawInfoText(X(0) + c * m_infoDistance, Y(0) + s * m_infoDistance, m_infoHeight);
    }
}

void CAxis::DrawLabel(double cx, double cy, double r)
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    // A label whose radius comes to zero pixels is left out, circle and text alike.
    if (!device || !WindowFilterShows(m_window, FILTER_LABELS) || m_window->WorldLengthToPixels(r) == 0)
        return;
    device->SetPen(m_labelCircleColour, kSolid, 1);
    // The filled circle has to come first, or it would cover the text.
    device->DrawSolidCircle(cx, cy, r);
    if (m_labelTextSuppressed)
        return;
    TEXT_ITEM item;
    InitTextItem(item);
    item.x = cx;
    item.y = cy;
    item.font = m_labelFont;
    item.colour = m_labelTextColour;
    item.text = m_name.c_str();
    item.angle = m_horizontalText ? 0.0 : m_planAngle;
    // In automatic mode the height starts at the radius and is fitted to the text. The result goes
    // back into m_labelTextHeight, so drawing changes a field that Write and StoreDefaults put
    // out.
    if (m_autoLabelHeight) {
        item.height = r;
        FitTextItemToWidth(item);
        m_labelTextHeight = item.height;
    } else {
        item.height = m_labelTextHeight;
        item.hAlign = TEXT_ALIGN_CENTRE;
        // The anchor is moved down so that the centred text sits about the circle's middle: a
        // height of 1.1 lowers it by 0.5.
        item.y = cy - 0.45454545454545453 * item.height;
    }
    device->DrawText(&item);
}

std::string CAxis::GetInfoText() const
{
    if (GetVertexCount() < 1)
        return {};
    // A vertical axis is described by its x and a horizontal one by its y. A value of 3.5 becomes
    // 350 without decimals in centimetres, or is written with two decimals otherwise.
    double value;
    if (IsVerticalAngle(m_planAngle))
        value = X(0);
    else if (IsHorizontalAngle(m_planAngle))
        value = Y(0);
    else
        return {};
    return m_infoInCm ? DecimalText(value * 100.0, 0) : DecimalText(value, 2);
}

void CAxis::DrawInfoText(double x, double y, double h)
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || !WindowFilterShows(m_window, FILTER_INFO))
        return;
    // The text item only points into this string, so the string has to live until DrawText has
    // returned.
    const std::string text = GetInfoText();
    if (text.empty() || m_window->WorldLengthToPixels(h) < 1)
        return;
    TEXT_ITEM item;
    InitTextItem(item);
    item.x = x;
    item.y = y;
    item.angle = m_planAngle;
    item.font = m_infoFont;
    item.colour = m_infoColour;
    item.height = h;
    item.text = text.c_str();
    device->DrawText(&item);
}

void CAxis::DrawRubberBand()
{
    // An axis already flagged as drawn is passed over, so it is not drawn twice in one round.
    if (HasFlags(OBJF_RUBBER_BAND_DRAWN) || GetVertexCount() < 2)
        return;
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    // DrawLabel then draws the circles alone. The switch must go back to 0 at the end, or the next
    // normal drawing would lack its label names.
    m_labelTextSuppressed = 1;
    device->DrawSolidLine(X(0), Y(0), X(1), Y(1));
    // Both circles are drawn, whatever the two label switches say; the window's label filter still
    // applies inside DrawLabel.
    for (bool end : {false, true}) {
        const POINT2D p = GetLabelCentre(end);
        DrawLabel(p.x, p.y, m_labelRadius);
    }
    m_labelTextSuppressed = 0;
}

void CAxis::DrawGrips()
{
    if (GetVertexCount() < 2)
        return;
    const double x[2] = {X(0), X(1)}, y[2] = {Y(0), Y(1)};
    DrawPolygonGrips(x, y, 2);
}

// Draws the axis over itself in the background colour and then restores its own colours. Each
// colour that Draw uses has to be in this list, or that part would stay visible.
void CAxis::Erase()
{
    if (!m_window)
        return;
    const int32_t background = m_window->GetBackgroundColour();
    int32_t* colours[] = {&m_colour,      &m_labelTextColour, &m_labelCircleColour,
                          &m_infoColour,  &m_innerColour,     &m_outerColour};
    int32_t saved[std::size(colours)];
    for (size_t i = 0; i < std::size(colours); ++i) {
        saved[i] = *colours[i];
        *colours[i] = background;
    }
    Draw();
    for (size_t i = 0; i < std::size(colours); ++i)
        *colours[i] = saved[i];
}

// ---------------------------------------------------------------------------------------------
// Naming and offsets

std::string NextAxisName(CDrawWnd& window)
{
    // Gives the name without using it up: repeated calls return the same one until
    // AdvanceAxisNaming moves the state on.
    const AXIS_DEFINITION_STATE& state = window.GetAxisDefinition();
    std::string name = state.flagA ? state.nextLetter : std::to_string(state.nextNumber);
    // The second text is added only to names under three characters: "99" gets it, "100" does not.
    if (state.flagB && name.size() < 3)
        name += state.secondText;
    return name;
}

void AdvanceAxisNaming(CDrawWnd& window)
{
    // The label is a working copy for NextAxisLabel, which steps it on; number and letters are
    // both written back, and flagA chooses between them in NextAxisName.
    AXIS_DEFINITION_STATE& state = window.GetAxisDefinition();
    AXIS_LABEL label;
    label.number = state.nextNumber;
    label.letters = state.nextLetter;
    label.letterMode = state.flagA != 0;
    NextAxisLabel(label);
    state.nextNumber = label.number;
    state.nextLetter = label.letters;
}

SEGMENT2D OffsetAxisSegment(const SEGMENT2D& reference, double distance)
{
    // The reference may have been drawn either way. Turning a leftward one by half a circle makes
    // the sign of the distance independent of that.
    double a = LineAngle(reference.start.x, reference.start.y, reference.end.x, reference.end.y);
    if (PointsLeftward(a))
        a += 180.0;
    NormalizeAngle(a);
    double d = distance;
    // The normal lies 90 degrees ahead of the axis, which for a vertical one points to negative x.
    // The flipped sign makes a positive distance go right: a reference from (0,0) to (0,5) with
    // distance 3 gives x = 3. For a horizontal axis a positive distance goes up.
    if (Near(a, 90.0))
        d = -d;
    const double nx = std::cos((a + 90.0) * kDegToRad), ny = std::sin((a + 90.0) * kDegToRad);
    // Start and end keep the order of the reference; only the offset direction was normalised.
    return {{reference.start.x + d * nx, reference.start.y + d * ny},
            {reference.end.x + d * nx, reference.end.y + d * ny}};
}
