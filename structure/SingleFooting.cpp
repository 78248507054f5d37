/*
 * Keeps a four-cornered footing in step with the column that is its parent, and reads, writes,
 * draws and models it. FollowColumn is the centre: it takes the column's angle and box, derives
 * the offsets, inner frame, corners and labels from them, and builds the plan lines in m_outline,
 * which Draw then only replays. The geometry is worked out in the column's unturned frame and then
 * turned about the column's origin. Corners and inner corners share one order (left top, right
 * top, right bottom, left bottom), on which the plan lines, the files and the 3D faces rely.
 */
#include "structure/SingleFooting.h"

#include "drafting/PrimitiveObjects.h"
#include "geometry/PlanRoutines.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Tolerance.h"
#include "model/DrawWnd.h"
#include "model/GpdFile.h"
#include "model/Node.h"
#include "model/ObjectFactory.h"
#include "model/OutputDevice.h"
#include "model/Settings.h"
#include "model/SettingsFields.h"
#include "model/TextItem.h"
#include "model/TypeCodes.h"
#include "model/ZelFile.h"
#include "render/FaceModel.h"
#include "structure/Beam.h"
#include "structure/Column.h"
#include "structure/MemberEnds.h"
#include "structure/VertexGrips.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The second registration runs only if the first one succeeds. The first serves binary records,
// the second blocks of the text format.
const bool registered =
    RegisterObjectClass({OBJ_SINGLE_FOOTING, "CSingleFooting", &CSingleFooting::ReadFromFile}) &&
    RegisterGpdCreator("SFOUND", &CSingleFooting::CreateFromGpd);

constexpr int32_t kSolid = 0;

POINT2D Rotated(const POINT2D& centre, const POINT2D& point, double angle)
{
    POINT2D result;
    RotatePoint2D(centre, point, angle, result);
    return result;
}

// The colour travels in the piece's edge field: Draw takes its pen from there and Erase overwrites
// it for a moment.
void AddLine(OUTLINE_LIST& lines, const POINT2D& a, const POINT2D& b, int32_t colour)
{
    OUTLINE_SEGMENT piece;
    piece.segment = {a, b};
    piece.edge = colour;
    piece.visible = 1;
    lines.push_back(piece);
}

void DrawLabel(COutputDevice& device, const POINT2D& at, const LOGFONT& font, int32_t colour,
               double height, const std::string& text)
{
    TEXT_ITEM item;
    InitTextItem(item);
    item.x = at.x;
    item.y = at.y;
    item.font = font;
    item.colour = colour;
    item.height = height;
    item.text = text.c_str();
    device.DrawText(&item);
}

} // namespace

// The box is measured with the column turned back by its plan angle about its origin, so its sides
// are the column's own and not those of the plan. The huge start values give way to the first
// vertex; a column without vertices returns them unchanged, as an inside-out box.
SEGMENT2D GetColumnBox(const CColumn& column)
{
    SEGMENT2D box{{1.7e200, 1.7e200}, {-1.7e200, -1.7e200}};
    const POINT2D& origin = column.GetOrigin();
    const double angle = column.GetPlanAngle();
    for (int i = 0; i < column.GetVertexCount(); ++i) {
        const POINT2D p = Rotated(origin, {column.X(i), column.Y(i)}, -angle);
        box.start.x = std::min(box.start.x, p.x);
        box.start.y = std::min(box.start.y, p.y);
        box.end.x = std::max(box.end.x, p.x);
        box.end.y = std::max(box.end.y, p.y);
    }
    return box;
}

// ---------------------------------------------------------------------------------------------
// Construction and files

CSingleFooting::CSingleFooting(CDrawWnd* window) : CDrawObject(window, 4)
{
    (void)registered;
    SetType(OBJ_SINGLE_FOOTING);
    m_excludedMode = 1;
    InitSingleFootingSubRecord(m_reservedBlock);
    LoadDefaults();
    // The name is built from the window's counter, so 7 gives "T7"; without a window it is "T1".
    const int32_t counter = window ? window->GetNamingCounter(COUNTER_SINGLE_FOUNDATION) : 1;
    char name[24];
    std::snprintf(name, sizeof name, "T%d", static_cast<int>(counter));
    SetName(name);
}

// The record holds values by position only, so the reads must keep exactly the order of Write. The
// object starts with no vertices, as they come with the base part, and a failed base part ends the
// reading at once.
CSingleFooting::CSingleFooting(ZEL_FILE& file, CDrawWnd* window) : CDrawObject(window, 0)
{
    SetType(OBJ_SINGLE_FOOTING);
    if (!ReadBase(file))
        return;
    file.ReadCoordinate(m_deltaX);
    file.ReadCoordinate(m_deltaY);
    file.ReadCoordinate(m_width);
    file.ReadCoordinate(m_height);
    file.ReadInt(m_placement);
    file.ReadInt(m_position);
    file.ReadByte(m_drawInner);
    file.ReadByte(m_leftLine);
    file.ReadByte(m_rightLine);
    file.ReadByte(m_topLine);
    file.ReadByte(m_bottomLine);
    for (POINT2D& corner : m_inner) {
        file.ReadCoordinate(corner.x);
        file.ReadCoordinate(corner.y);
    }
    file.ReadSegment2D(m_columnBox);
    file.ReadCoordinate(m_origin.x);
    file.ReadCoordinate(m_origin.y);
    file.ReadCoordinate(m_columnOrigin.x);
    file.ReadCoordinate(m_columnOrigin.y);
    m_labels.ReadFontsThenOffsets(file);
    file.ReadPoint2D(m_nameLabel);
    file.ReadPoint2D(m_sizeLabel);
    file.ReadInt(m_lineColour);
    file.ReadInt(m_innerColour);
    file.ReadCoordinate(m_innerOffset);
    file.ReadCoordinate(m_heightBySide);
    file.ReadCoordinate(m_heightByColumn);
    file.ReadRaw(m_reservedMatrix.data(), m_reservedMatrix.size());
    ReadSingleFootingSubRecord(m_reservedBlock, file);
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return;
    // Every operation works on the four corners.
    if (GetVertexCount() != 4)
        file.SetDamaged();
}

std::unique_ptr<CDrawObject> CSingleFooting::ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                          int32_t /*typeCode*/)
{
    return ReadObjectRecord<CSingleFooting>(file, window);
}

CDrawObject* CSingleFooting::CreateFromGpd(GPD_FILE& file, CDrawWnd* window)
{
    if (!window)
        return nullptr;
    auto footing = std::make_unique<CSingleFooting>(window);
    footing->ReadKeywords(file);
    // The corners follow from the fields; a block with another point count gets them back.
    if (footing->GetVertexCount() != 4)
        footing->Rejoin();
    // The plain pointer is kept because release empties the unique_ptr. The footing is linked to
    // its column only after it has joined the window's objects.
    CSingleFooting* result = footing.get();
    window->GetObjects().Add(footing.release());
    result->ConnectRestored();
    return result;
}

void CSingleFooting::ReadKeywords(const GPD_FILE& file)
{
    CDrawObject::ReadKeywords(file);
    file.GetCoordinate("DELTAX", m_deltaX);
    file.GetCoordinate("DELTAY", m_deltaY);
    file.GetCoordinate("WIDTH", m_width);
    file.GetCoordinate("HEIGHT", m_height);
    // Cleared first, so that a block without these keywords cannot keep the values the constructor
    // set. The label settings have no keywords here and stay at the defaults.
    m_placement = 0;
    m_position = 0;
    file.GetInt("PLACEMENT", m_placement);
    file.GetInt("POSITION", m_position);
    m_drawInner = file.GetBool("DRAWIN");
    m_leftLine = file.GetBool("LEFTLINE");
    m_rightLine = file.GetBool("RIGHTLINE");
    m_topLine = file.GetBool("TOPLINE");
    m_bottomLine = file.GetBool("BOTTOMLINE");
    // The names must stand in the order of m_inner, and Write's list must match; a swap would
    // cross the inner frame's lines and the sloping faces.
    const char* corners[4] = {"INULC", "INURC", "INLRC", "INLLC"};
    for (size_t i = 0; i < 4; ++i)
        file.GetPoint(corners[i], m_inner[i].x, m_inner[i].y);
    file.GetPoint("ORIGIN", m_origin.x, m_origin.y);
    file.GetPoint("COLORIGIN", m_columnOrigin.x, m_columnOrigin.y);
    m_lineColour = 0;
    m_innerColour = 0;
    file.GetInt("LINECOLOR", m_lineColour);
    file.GetInt("INCOLOR", m_innerColour);
    file.GetCoordinate("INOFFSET", m_innerOffset);
    file.GetCoordinate("HEIGHTBYSIDE", m_heightBySide);
    file.GetCoordinate("HEIGHTBYCOLUMN", m_heightByColumn);
}

// Either target may be null and each is served on its own. A field added to the binary part needs
// its read at the same place in the file constructor, or the fields after it shift.
void CSingleFooting::Write(ZEL_FILE* file, GPD_FILE* text) const
{
    if (file) {
        WriteBase(*file);
        file->WriteDouble(m_deltaX);
        file->WriteDouble(m_deltaY);
        file->WriteDouble(m_width);
        file->WriteDouble(m_height);
        file->WriteInt(m_placement);
        file->WriteInt(m_position);
        file->WriteByte(m_drawInner);
        file->WriteByte(m_leftLine);
        file->WriteByte(m_rightLine);
        file->WriteByte(m_topLine);
        file->WriteByte(m_bottomLine);
        for (const POINT2D& corner : m_inner)
            file->WritePoint2D(corner);
        file->WriteSegment2D(m_columnBox);
        file->WritePoint2D(m_origin);
        file->WritePoint2D(m_columnOrigin);
        m_labels.WriteFontsThenOffsets(*file);
        file->WritePoint2D(m_nameLabel);
        file->WritePoint2D(m_sizeLabel);
        file->WriteInt(m_lineColour);
        file->WriteInt(m_innerColour);
        file->WriteDouble(m_innerOffset);
        file->WriteDouble(m_heightBySide);
        file->WriteDouble(m_heightByColumn);
        file->WriteRaw(m_reservedMatrix.data(), m_reservedMatrix.size());
        WriteSingleFootingSubRecord(m_reservedBlock, *file);
    }
    if (text) {
        text->BeginObjectBlock(*this);
        WriteKeywords(*text);
        text->WriteDouble("DELTAX", m_deltaX);
        text->WriteDouble("DELTAY", m_deltaY);
        text->WriteDouble("WIDTH", m_width);
        text->WriteDouble("HEIGHT", m_height);
        text->WriteInt("PLACEMENT", m_placement);
        text->WriteInt("POSITION", m_position);
        text->WriteBool("DRAWIN", m_drawInner);
        text->WriteBool("LEFTLINE", m_leftLine);
        text->WriteBool("RIGHTLINE", m_rightLine);
        text->WriteBool("TOPLINE", m_topLine);
        text->WriteBool("BOTTOMLINE", m_bottomLine);
        const char* corners[4] = {"INULC", "INURC", "INLRC", "INLLC"};
        for (size_t i = 0; i < 4; ++i)
            text->WritePoint(corners[i], m_inner[i].x, m_inner[i].y);
        text->WritePoint("ORIGIN", m_origin.x, m_origin.y);
        text->WritePoint("COLORIGIN", m_columnOrigin.x, m_columnOrigin.y);
        text->WriteInt("LINECOLOR", m_lineColour);
        text->WriteInt("INCOLOR", m_innerColour);
        text->WriteDouble("INOFFSET", m_innerOffset);
        text->WriteDouble("HEIGHTBYSIDE", m_heightBySide);
        text->WriteDouble("HEIGHTBYCOLUMN", m_heightByColumn);
        text->EndObjectBlock(*this);
    }
}

// A new field has to be added here too, or clones lose it. The plan lines are not copied by these
// lines; FollowColumn builds them again.
void CSingleFooting::CopyFootingTo(CSingleFooting& copy) const
{
    CopyBaseTo(copy);
    copy.m_deltaX = m_deltaX;
    copy.m_deltaY = m_deltaY;
    copy.m_height = m_height;
    copy.m_width = m_width;
    copy.m_placement = m_placement;
    copy.m_position = m_position;
    copy.m_inner = m_inner;
    copy.m_columnBox = m_columnBox;
    copy.m_origin = m_origin;
    copy.m_columnOrigin = m_columnOrigin;
    copy.m_heightBySide = m_heightBySide;
    copy.m_heightByColumn = m_heightByColumn;
    copy.m_reservedBlock = m_reservedBlock;
    copy.m_innerOffset = m_innerOffset;
    copy.m_leftLine = m_leftLine;
    copy.m_rightLine = m_rightLine;
    copy.m_topLine = m_topLine;
    copy.m_bottomLine = m_bottomLine;
    copy.m_reservedMatrix = m_reservedMatrix;
    copy.m_labels = m_labels;
    copy.m_sizeLabel = m_sizeLabel;
    copy.m_nameLabel = m_nameLabel;
    copy.m_lineColour = m_lineColour;
    copy.m_innerColour = m_innerColour;
    copy.m_drawInner = m_drawInner;
}

std::unique_ptr<CDrawObject> CSingleFooting::Clone() const
{
    auto copy = std::make_unique<CSingleFooting>(m_window);
    CopyFootingTo(*copy);
    copy->m_drawPriority = m_drawPriority;
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Defaults

void CSingleFooting::LoadDefaults()
{
    // Placement and position are not part of the defaults record, so loading leaves them as they
    // are.
    const CRawRecord r = TheSettings().Record(FOOTING_DEFAULTS);
    m_colour = r.GetInt(FootingField::Colour);
    m_labels.Load(r, kFootingLabelFields);
    m_width = r.GetDouble(FootingField::Width);
    m_height = r.GetDouble(FootingField::Height);
    m_deltaX = r.GetDouble(FootingField::EccentricityX);
    m_deltaY = r.GetDouble(FootingField::EccentricityY);
    m_lineColour = r.GetInt(FootingField::LineColour);
    m_innerColour = r.GetInt(FootingField::InnerColour);
    m_drawInner = r.GetByte(FootingField::DrawInner);
    m_innerOffset = r.GetDouble(FootingField::InnerOffset);
    m_heightByColumn = r.GetDouble(FootingField::HeightByColumn);
    m_heightBySide = r.GetDouble(FootingField::HeightBySide);
    m_elevation = r.GetDouble(FootingField::Elevation);
}

// The mirror of LoadDefaults: a field handled in one belongs in the other and in the table
// registered below.
void CSingleFooting::StoreDefaults()
{
    CRawRecord r = TheSettings().Record(FOOTING_DEFAULTS);
    r.SetInt(FootingField::Colour, m_colour);
    m_labels.Store(r, kFootingLabelFields);
    r.SetDouble(FootingField::Width, m_width);
    r.SetDouble(FootingField::Height, m_height);
    r.SetDouble(FootingField::EccentricityX, m_deltaX);
    r.SetDouble(FootingField::EccentricityY, m_deltaY);
    r.SetInt(FootingField::LineColour, m_lineColour);
    r.SetInt(FootingField::InnerColour, m_innerColour);
    r.SetByte(FootingField::DrawInner, m_drawInner);
    r.SetDouble(FootingField::InnerOffset, m_innerOffset);
    r.SetDouble(FootingField::HeightByColumn, m_heightByColumn);
    r.SetDouble(FootingField::HeightBySide, m_heightBySide);
    r.SetDouble(FootingField::Elevation, m_elevation);
}

namespace {

// The fields StoreDefaults and LoadDefaults carry, for an edit of several footings.
const bool footingFieldsRegistered = [] {
    namespace F = FootingField;
    constexpr LABEL_FONT_FIELDS L = kFootingLabelFields;
    // The number beside each field is its size in bytes and must agree with the accessor used
    // above: 4 for an int, 8 for a double, 1 for a byte and 60 for a font.
    return RegisterSettingsFields(
        FOOTING_DEFAULTS,
        {{F::Colour, 4}, {L.nameFont, 60}, {L.nameHeight, 8}, {L.nameColour, 4}, {L.nameX, 8},
         {L.nameY, 8}, {L.sizeFont, 60}, {L.sizeHeight, 8}, {L.sizeColour, 4}, {L.sizeX, 8},
         {L.sizeY, 8}, {F::Width, 8}, {F::Height, 8}, {F::EccentricityX, 8}, {F::EccentricityY, 8},
         {F::LineColour, 4}, {F::InnerColour, 4}, {F::DrawInner, 1}, {F::InnerOffset, 8},
         {F::HeightByColumn, 8}, {F::HeightBySide, 8}, {F::Elevation, 8}});
}();

}  // namespace

// ---------------------------------------------------------------------------------------------
// Geometry

CColumn* CSingleFooting::GetColumn() const
{
    // The column is expected as the first parent. With no parent, or one of another type, the
    // result is null and the methods that ask for the column do nothing.
    CDrawObject* parent = GetParentCount() > 0 ? GetParent(0) : nullptr;
    return parent && parent->GetType() == OBJ_COLUMN ? static_cast<CColumn*>(parent) : nullptr;
}

// The footing must be larger than the column box in both directions by more than the tolerance. A
// width of 1.20 over a column of 0.40 fits; an equal width does not.
bool CSingleFooting::FitsColumn(double dx, double dy) const
{
    return m_width - dx > Tol(m_width) && m_height - dy > Tol(m_height);
}

// Computes how far the column box lies inside the footing: deltaX from the footing's left side to
// the box's left, deltaY from the footing's top down to the box's top. w and h are the footing's
// sizes, dx and dy the box's. With w = 1.5 and dx = 0.3, centring gives deltaX = 0.6. An unknown
// placement or a position outside 0 to 3 returns false and leaves both results untouched.
bool FootingPlacementOffsets(int32_t placement, int32_t position, double w, double h, double dx,
                             double dy, double ex, double ey, double* deltaX, double* deltaY)
{
    if (position < 0 || position > 3)
        return false;
    const int p = position;
    switch (placement) {
    case CSingleFooting::PLACE_CENTRED:
        *deltaX = (w - dx) / 2.0;
        *deltaY = (h - dy) / 2.0;
        return true;
    // Positions 0 to 3 set the column flush in the left top, right top, right bottom and left
    // bottom corner. With w = h = 1.5, dx = 0.3 and dy = 0.5, position 2 gives 1.2 and 1.0.
    case CSingleFooting::PLACE_CORNER:
        *deltaX = (p == 1 || p == 2) ? w - dx : 0.0;
        *deltaY = (p == 2 || p == 3) ? h - dy : 0.0;
        return true;
    // Positions 0 to 3 set the column flush with the middle of the left, top, right and bottom
    // side.
    case CSingleFooting::PLACE_SIDE: {
        const double x[4] = {0.0, (w - dx) / 2.0, w - dx, (w - dx) / 2.0};
        const double y[4] = {(h - dy) / 2.0, 0.0, (h - dy) / 2.0, h - dy};
        *deltaX = x[p];
        *deltaY = y[p];
        return true;
    }
    // The corners are numbered as for PLACE_CORNER, but the column stands ex and ey away from the
    // sides. With w = 1.5, dx = 0.3 and ex = 0.2, position 1 gives deltaX = 1.0, which leaves 0.2
    // on the right.
    case CSingleFooting::PLACE_ECCENTRIC:
        *deltaX = (p == 1 || p == 2) ? w - dx - ex : ex;
        *deltaY = (p == 2 || p == 3) ? h - dy - ey : ey;
        return true;
    default:
        return false;
    }
}

void CSingleFooting::ApplyPlacement(double dx, double dy)
{
    // The eccentricities come from the defaults record, not from this footing. That is why
    // FollowColumn does not call this for an eccentric footing: its own offsets would be replaced
    // by the current defaults. If the placement is unknown the offsets stay, and the corners are
    // still rebuilt from them.
    const CRawRecord r = TheSettings().Record(FOOTING_DEFAULTS);
    FootingPlacementOffsets(m_placement, m_position, m_width, m_height, dx, dy,
                            r.GetDouble(FootingField::EccentricityX),
                            r.GetDouble(FootingField::EccentricityY), &m_deltaX, &m_deltaY);
    Rejoin();
}

// Starts from the column box and moves each side outwards by the inner offset where the footing
// reaches further than that; the side's flag is then set. Elsewhere the side stays on the column
// and its flag stays 0. With deltaX = 0.6 and an offset of 0.05 the left side moves out by 0.05;
// with deltaX = 0 it does not move. The offsets must be final before this runs.
void CSingleFooting::ComputeInnerFrame(double dx, double dy)
{
    const double ox = m_origin.x;
    const double oy = m_origin.y;
    double left = ox;
    double right = ox + dx;
    double top = oy;
    double bottom = oy - dy;
    m_leftLine = m_rightLine = m_topLine = m_bottomLine = 0;
    // With the inner frame switched off the offset is 0, but the flags are still set, because the
    // slope lines and the 3D faces go on using the frame.
    const double o = m_drawInner ? m_innerOffset : 0.0;
    const double t = (std::fabs(o) + 1.0) * 1e-7;
    if (m_deltaX > o + t) {
        left = ox - o;
        m_leftLine = 1;
    }
    if (m_width - m_deltaX - dx > o + t) {
        right = ox + dx + o;
        m_rightLine = 1;
    }
    if (m_deltaY > o + t) {
        top = oy + o;
        m_topLine = 1;
    }
    if (m_height - m_deltaY - dy > o + t) {
        bottom = oy - dy - o;
        m_bottomLine = 1;
    }
    const POINT2D corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (size_t i = 0; i < 4; ++i)
        m_inner[i] = Rotated(m_columnOrigin, corners[i], m_planAngle);
}

void CSingleFooting::Rejoin()
{
    m_planAngle = NormalizePeriodic(m_planAngle, 360.0, kDeg360Low);
    // Whatever count a file brought, the footing leaves here with exactly four vertices.
    if (GetVertexCount() != 4) {
        RemoveVertices(GetVertexCount());
        AddVertices(4);
    }
    const double ox = m_origin.x;
    const double oy = m_origin.y;
    // m_origin is the left top of the column box. With it at (0, 0), both sizes 1.5, deltaX = 0.6
    // and deltaY = 0.5, x runs from -0.6 to 0.9 and y from 0.5 down to -1.0. The turn goes about
    // the column's origin and not about this point, so the footing turns together with the column.
    const POINT2D corners[4] = {{ox - m_deltaX, oy + m_deltaY},
                                {ox + m_width - m_deltaX, oy + m_deltaY},
                                {ox + m_width - m_deltaX, oy - m_height + m_deltaY},
                                {ox - m_deltaX, oy - m_height + m_deltaY}};
    for (int i = 0; i < 4; ++i) {
        const POINT2D p = Rotated(m_columnOrigin, corners[i], m_planAngle);
        SetVertex(i, p.x, p.y, 0.0);
    }
}

void CSingleFooting::PlaceLabels()
{
    if (GetVertexCount() < 4)
        return;
    // Finds the corner with the greatest Y, leaving out one index; of equal corners the lowest
    // index wins. In a turned footing the labels thus stand at the two corners that are uppermost
    // in the plan.
    auto highest = [this](int skip) {
        int found = -1;
        for (int i = 0; i < 4; ++i)
            if (i != skip && (found < 0 || Y(i) > Y(found)))
                found = i;
        return found;
    };
    const int first = highest(-1);
    const int second = highest(first);
    const double otherX = X(second);
    // If both corners have the same X within the tolerance, the second one counts as the left. The
    // name then goes outwards to the left and the size to the right.
    const bool firstIsLeft = X(first) < otherX - Tol(otherX);
    const int left = firstIsLeft ? first : second;
    const int right = firstIsLeft ? second : first;
    m_nameLabel = {X(left) - m_labels.nameOffsetX, Y(left) + m_labels.nameOffsetY};
    m_sizeLabel = {X(right) + m_labels.sizeOffsetX, Y(right) + m_labels.sizeOffsetY};
}

void CSingleFooting::BuildPlanLines(OUTLINE_LIST& lines) const
{
    lines.clear();
    if (GetVertexCount() < 4)
        return;
    POINT2D v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = {X(i), Y(i)};
    for (int i = 0; i < 4; ++i)
        AddLine(lines, v[i], v[(i + 1) % 4], m_colour);
    const POINT2D* in = m_inner.data();
    // An inner side is drawn only if it is set off itself and at least one side next to it is too.
    // A column in the left top corner therefore shows just the right and bottom lines.
    if (m_drawInner) {
        if (m_leftLine && (m_topLine || m_bottomLine))
            AddLine(lines, in[0], in[3], m_innerColour);
        if (m_rightLine && (m_topLine || m_bottomLine))
            AddLine(lines, in[1], in[2], m_innerColour);
        if (m_topLine && (m_leftLine || m_rightLine))
            AddLine(lines, in[0], in[1], m_innerColour);
        if (m_bottomLine && (m_leftLine || m_rightLine))
            AddLine(lines, in[3], in[2], m_innerColour);
    }
    // Equal heights mean a flat top, so there is no slope to show. Otherwise a line joins an outer
    // corner to the inner corner of the same index, provided both sides meeting there are set off.
    if (std::fabs(m_heightBySide - m_heightByColumn) > Tol(m_heightByColumn)) {
        if (m_leftLine && m_topLine)
            AddLine(lines, v[0], in[0], m_lineColour);
        if (m_leftLine && m_bottomLine)
            AddLine(lines, v[3], in[3], m_lineColour);
        if (m_rightLine && m_topLine)
            AddLine(lines, v[1], in[1], m_lineColour);
        if (m_rightLine && m_bottomLine)
            AddLine(lines, v[2], in[2], m_lineColour);
    }
}

// ApplyPlacement, ComputeInnerFrame and Rejoin work from the angle and origins stored here, so
// this has to come before them. It does not touch the corners itself.
SEGMENT2D CSingleFooting::TakeColumnFrame(const CColumn& column)
{
    m_planAngle = column.GetPlanAngle();
    m_columnOrigin = column.GetOrigin();
    m_columnBox = GetColumnBox(column);
    m_origin = {m_columnBox.start.x, m_columnBox.end.y};
    return m_columnBox;
}

// Without a column the method returns at once and the footing keeps its last geometry, plan lines
// included. Otherwise the lines are built afresh on each call, so cuts made in them by an earlier
// call do not pile up.
void CSingleFooting::FollowColumn()
{
    CColumn* column = GetColumn();
    if (!column)
        return;
    TakeColumnFrame(*column);
    const double dx = m_columnBox.end.x - m_columnBox.start.x;
    const double dy = m_columnBox.end.y - m_columnBox.start.y;
    // A footing no larger than its rectangular column keeps its corners, inner frame and
    // labels as they were. Its plan lines are still drawn from those: a copy (the one an undo
    // record holds and puts back) carries them but not the lines, so lines kept from an
    // earlier build would be lost with the copy.
    const bool keeps = column->GetColumnType() == CColumn::TYPE_RECTANGULAR &&
                       (!(m_width - column->GetXLength() > Tol(m_width)) ||
                        !(m_height - column->GetYLength() > Tol(m_height)));
    // One direction is enough to keep the old shape: a width of 0.40 on a rectangular column 0.40
    // long does. The order matters: the offsets feed the inner frame and the corners, and the
    // labels are placed from the corners. Rejoin is called here as well because an eccentric
    // footing skips ApplyPlacement, which would have done it.
    if (!keeps) {
        if (m_placement != PLACE_ECCENTRIC)
            ApplyPlacement(dx, dy);
        ComputeInnerFrame(dx, dy);
        Rejoin();
        PlaceLabels();
    }
    BuildPlanLines(m_outline);
    if (keeps)
        return;

    // Tie beams and panels at the column's joint: the lower one's lines give way.
    CNode* node = column->GetNode(0);
    if (!node || !m_window)
        return;
    // The elevation is that of the top at the column. With elevation -1.0, 0.5 high at the column
    // and 0.3 at the sides, the sides end at -1.2.
    const double edgeTop = m_elevation - m_heightByColumn + m_heightBySide;
    const std::vector<POINT2D> corners = GetVertexPoints();
    auto stripOf = [](const CDrawObject& member, POINT2D strip[4]) {
        MakeStripCornerPoints(strip, member.X(0), member.Y(0), member.X(1), member.Y(1),
                              member.GetThickness(), member.GetDelta());
    };
    const NODE_LIST& others = node->GetList(NODE_LIST_OTHERS);
    for (size_t i = 0; i < others.size(); ++i) {
        CDrawObject* member = m_window->FindObjectById(others[i]);
        if (!member || member->GetType() != OBJ_TIE_BEAM || member->GetVertexCount() < 2)
            continue;
        // A tie beam no higher than the top of the footing's sides is cut by the footing; a higher
        // one cuts the footing's lines. With the sides ending at -1.2, a beam at -1.25 loses its
        // lines and one at -1.0 keeps them.
        if (member->GetElevation() <= edgeTop + Tol(edgeTop)) {
            member->ClipOutlineByPolygon(corners.data(), 4, &member->GetOutline(), true);
            // Its labels and box stand by its cut outline, whether it was finished before
            // this footing or after.
            member->FinishGeometry();
            member->UpdateExtents();
        } else {
            POINT2D strip[4];
            stripOf(*member, strip);
            ClipOutlineByPolygon(strip, 4, &m_outline, true);
        }
    }
    // Of the beams only panels count, and they cut the footing's lines at whatever elevation they
    // stand.
    const NODE_LIST& beams = node->GetList(NODE_LIST_BEAMS);
    for (size_t i = 0; i < beams.size(); ++i) {
        CDrawObject* member = m_window->FindObjectById(beams[i]);
        if (!member || member->GetType() != OBJ_BEAM || member->GetVertexCount() < 2 ||
            !static_cast<CBeam*>(member)->IsPanel())
            continue;
        POINT2D strip[4];
        stripOf(*member, strip);
        ClipOutlineByPolygon(strip, 4, &m_outline, true);
    }
}

void CSingleFooting::FinishGeometry()
{
    FollowColumn();
}

void CSingleFooting::Move(double dx, double dy, bool flag)
{
    CDrawObject::Move(dx, dy, flag);
    // The column box is held in the unturned frame, yet it takes the same shift, because the
    // centre of the turn moves along with it.
    for (POINT2D* p : MovedPoints()) {
        p->x += dx;
        p->y += dy;
    }
    PlaceLabels();
}

// The order also fixes the layout of the numbers that SavePlace writes and RestorePlace reads, so
// the two stay in step through this list.
std::array<POINT2D*, 8> CSingleFooting::MovedPoints()
{
    return {&m_origin, &m_columnOrigin, &m_inner[0], &m_inner[1], &m_inner[2], &m_inner[3],
            &m_columnBox.start, &m_columnBox.end};
}

void CSingleFooting::SavePlace(std::vector<double>& numbers) const
{
    CDrawObject::SavePlace(numbers);
    for (const POINT2D* p : const_cast<CSingleFooting*>(this)->MovedPoints())
        numbers.insert(numbers.end(), {p->x, p->y});
    // The labels are kept as they stand, not placed again from the corners when the place is
    // put back: a footing no larger than its column keeps what it had when it is turned, its
    // labels included, and an undo that placed them anew would not give the plan back.
    numbers.insert(numbers.end(), {m_nameLabel.x, m_nameLabel.y, m_sizeLabel.x, m_sizeLabel.y});
}

void CSingleFooting::RestorePlace(const std::vector<double>& numbers, size_t& at)
{
    CDrawObject::RestorePlace(numbers, at);
    // Eight points and two labels need 20 numbers. With fewer left, the fields below stay as they
    // are and the index does not advance past the base part.
    if (at + 20 > numbers.size())
        return;
    for (POINT2D* p : MovedPoints()) {
        *p = {numbers[at], numbers[at + 1]};
        at += 2;
    }
    m_nameLabel = {numbers[at], numbers[at + 1]};
    m_sizeLabel = {numbers[at + 2], numbers[at + 3]};
    at += 4;
}

// This and the next two queries offer no snap point: they return false and leave the point alone.
bool CSingleFooting::SnapMidpoint(POINT2D* /*point*/, bool /*createNode*/)
{
    return false;
}

bool CSingleFooting::SnapEndpoint(POINT2D* /*point*/, bool /*createNode*/)
{
    return false;
}

bool CSingleFooting::SnapNearest(POINT2D* /*point*/, bool /*createNode*/)
{
    return false;
}

// ---------------------------------------------------------------------------------------------
// Joints and parents

void CSingleFooting::Disconnect()
{
    if (CColumn* column = GetColumn())
        column->RemoveChild(*this);
}

// Enters the footing in the column's children, which Disconnect undoes. The column must already be
// the first parent, otherwise nothing happens.
void CSingleFooting::ConnectRestored()
{
    if (CColumn* column = GetColumn())
        column->AddChild(*this);
}

// ---------------------------------------------------------------------------------------------
// Drawing

std::string CSingleFooting::GetSizeText() const
{
    char text[48];
    // The sizes are turned from metres into whole centimetres: 1.2 by 0.8 and 0.5 high at the
    // column reads "120/80/50". Three ints with two slashes need at most 36 characters with the
    // end mark, so the buffer suffices.
    std::snprintf(text, sizeof text, "%d/%d/%d", RoundHalfAway(m_width * 100.0),
                  RoundHalfAway(m_height * 100.0), RoundHalfAway(m_heightByColumn * 100.0));
    return text;
}

void CSingleFooting::Draw()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || GetVertexCount() < 4)
        return;
    // A click anywhere inside the footing finds it.
    FillVertexPolygon();
    for (const OUTLINE_SEGMENT& piece : m_outline) {
        if (!piece.visible)
            continue;
        device->SetPen(piece.edge, kSolid, 1);
        device->DrawSolidLine(piece.segment.start.x, piece.segment.start.y, piece.segment.end.x,
                              piece.segment.end.y);
    }
    const STRUCTURE_DISPLAY& display = m_window->GetStructureDisplay();
    // The labels appear only on a device that wants details, and each has its own display switch.
    if (!device->WantsDetails())
        return;
    if (display.footingNames)
        DrawLabel(*device, m_nameLabel, m_labels.nameFont, m_labels.nameColour, m_labels.nameHeight, m_name);
    if (display.footingSizes)
        DrawLabel(*device, m_sizeLabel, m_labels.sizeFont, m_labels.sizeColour, m_labels.sizeHeight, GetSizeText());
}

void CSingleFooting::DrawRubberBand()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || HasFlags(OBJF_RUBBER_BAND_DRAWN))
        return;
    // The lines go into a local list, so the band shows the uncut shape and m_outline keeps its
    // cuts. No pen or mode is set here; those of the caller apply.
    OUTLINE_LIST lines;
    BuildPlanLines(lines);
    for (const OUTLINE_SEGMENT& piece : lines)
        device->DrawSolidLine(piece.segment.start.x, piece.segment.start.y, piece.segment.end.x,
                              piece.segment.end.y);
}

void CSingleFooting::DrawGrips()
{
    DrawVertexPolygonGrips(*this);
}

void CSingleFooting::Erase()
{
    if (!m_window)
        return;
    const int32_t background = m_window->GetBackgroundColour();
    // Draw takes its line colours from the pieces and its label colours from m_labels, so swapping
    // these for the background paints the footing out. The originals must be put back afterwards,
    // or the next Draw would show nothing of them.
    OUTLINE_LIST saved = m_outline;
    for (OUTLINE_SEGMENT& piece : m_outline)
        piece.edge = background;
    const int32_t name = m_labels.nameColour;
    const int32_t size = m_labels.sizeColour;
    m_labels.nameColour = m_labels.sizeColour = background;
    Draw();
    m_labels.nameColour = name;
    m_labels.sizeColour = size;
    m_outline = std::move(saved);
}

// ---------------------------------------------------------------------------------------------
// 3D

void CSingleFooting::AddSectionFaces(CFaceModel* model)
{
    if (!model || !model->IsSwitchOn(SectionSwitch::Foundations) || GetVertexCount() < 4)
        return;
    FACE_GROUP* group = model->BeginGroup();
    group->hatchKind = FACE_STYLE_CONCRETE;
    // Height 0 is the footing's bottom.
    model->RaiseLift(m_elevation - m_heightByColumn);
    const std::vector<POINT2D> v = GetVertexPoints();
    const double side = m_heightBySide;
    const double top = m_heightByColumn;
    // Heights count from the bottom: with 0.3 at the sides and 0.5 at the column, the walls rise
    // from 0 to 0.3, the slopes from there to 0.5, and the cap closes the top at 0.5.
    for (size_t i = 0; i < 4; ++i)
        model->AddVerticalQuad(v[i], v[(i + 1) % 4], 0.0, side);
    auto bottom = NewFacePolygon(4);
    for (size_t i = 0; i < 4; ++i)
        bottom->vertices[i] = {v[i].x, v[i].y, 0.0};
    model->AddFace(std::move(bottom), true);
    for (size_t i = 0; i < 4; ++i) {
        const size_t j = (i + 1) % 4;
        // Each slope joins an outer side to the inner side of the same index. Where the column
        // stands flush with the footing's side, both lie on one line and the face is vertical;
        // with equal heights the slopes are level.
        auto slope = NewFacePolygon(4);
        slope->vertices[0] = {v[i].x, v[i].y, side};
        slope->vertices[1] = {v[j].x, v[j].y, side};
        slope->vertices[2] = {m_inner[j].x, m_inner[j].y, top};
        slope->vertices[3] = {m_inner[i].x, m_inner[i].y, top};
        model->AddFace(std::move(slope), true);
    }
    auto cap = NewFacePolygon(4);
    for (size_t i = 0; i < 4; ++i)
        cap->vertices[i] = {m_inner[i].x, m_inner[i].y, top};
    model->AddFace(std::move(cap), true);
}
