/*
 * Keeps a column as a rectangular or polygon section around an insertion point, and handles its
 * joint, files, defaults, labels, plaster line, drawing and 3D faces. The section fields, m_origin
 * and m_planAngle are the source: Rejoin takes the origin from the joint if there is one and lays
 * out the vertices, and Regenerate derives the label points and the plaster outline from those.
 * Drawing and 3D output read the vertices, so a changed section shows only after Rejoin. A change
 * of m_origin is followed by UpdateSetBox, because the object set finds a column by a box that
 * includes that point.
 */
#include "structure/Column.h"

#include "drafting/PrimitiveObjects.h"
#include "geometry/ColorPalette.h"
#include "geometry/NanKeepingWiden.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Polygons.h"
#include "geometry/Tolerance.h"
#include "model/SettingsFields.h"
#include "model/DrawWnd.h"
#include "model/GpdFile.h"
#include "model/Node.h"
#include "model/ObjectClassification.h"
#include "model/ObjectFactory.h"
#include "model/ObjectGeometry.h"
#include "model/OutputDevice.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "model/TextItem.h"
#include "model/ZelFile.h"
#include "structure/MemberEnds.h"
#include "structure/VertexGrips.h"
#include "platform/Cp1254.h"
#include "platform/ModalDriver.h"
#include "render/FaceModel.h"
#include "render/Renderer.h"
#include "utilities/MessageBoxes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <numbers>

namespace {

constexpr int IDS_FOOTING_ERASE_QUESTION = 21420;

// Solid pen style, and the null pen of the hatch fill.
constexpr int32_t kSolid = 0;
constexpr int32_t kNullPen = 5;

// This and the next three functions adapt column members to the plain function pointers of the
// class registry. Their unchecked casts rely on being registered for OBJ_COLUMN alone.
POINT2D InsertionPoint(const CDrawObject& object)
{
    return static_cast<const CColumn&>(object).GetOrigin();
}

bool IsWallLikeColumn(const CDrawObject& object)
{
    return static_cast<const CColumn&>(object).IsWallLike();
}

// Hands out the stored list itself, so a caller can change it in place. BuildPlasterOutline clears
// the list each time, which drops such changes.
OUTLINE_LIST* PlasterOutline(CDrawObject& object)
{
    return &static_cast<CColumn&>(object).GetPlasterOutline();
}

std::vector<POINT2D> PlasterPolygon(const CDrawObject& object)
{
    return static_cast<const CColumn&>(object).GetPlasterPolygon();
}

// Must stay above the registration below: objects in one file are initialised in order of
// definition, so the fields are filled in before their address is handed over.
const OBJECT_FIELDS kFields = [] {
    OBJECT_FIELDS fields;
    fields.insertionPoint = &InsertionPoint;
    fields.isWallLike = &IsWallLikeColumn;
    return fields;
}();

// The GPD keyword is registered only when the class registration has succeeded, because of the
// short-circuiting and.
const bool registered = [] {
    OBJECT_CLASS_REGISTRATION registration;
    registration.typeCode = OBJ_COLUMN;
    registration.className = "CColumn";
    registration.readFromFile = &CColumn::ReadFromFile;
    registration.plasterOutline = &PlasterOutline;
    registration.plasterPolygon = &PlasterPolygon;
    registration.fields = &kFields;
    return RegisterObjectClass(registration) &&
           RegisterGpdCreator("COLUMN", &CColumn::CreateFromGpd);
}();

// Every parent of the dimension other than the column is selected.
bool OtherParentsSelected(const CDrawObject& dimension, const CDrawObject& column)
{
    // A dimension with no parent but this column passes, as nothing speaks against it. A parent
    // that cannot be resolved counts as not selected.
    for (int i = 0; i < dimension.GetParentCount(); ++i) {
        if (dimension.GetParentId(i) == column.GetId())
            continue;
        const CDrawObject* parent = dimension.GetParent(i);
        if (!parent || !parent->IsSelected())
            return false;
    }
    return true;
}

// A label text with the item defaults (angle 0, left and baseline alignment).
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

// ---------------------------------------------------------------------------------------------
// Construction and files

CColumn::CColumn(CDrawWnd* window) : CDrawObject(window, 1)
{
    (void)registered;
    SetType(OBJ_COLUMN);
    m_drawPriority = 2;
    AddNodeSlots(1);
    InitAnalysisTable(m_reservedTable);
    InitColumnReservedRecord(m_reservedRecord);
    InitColumnSubRecord(m_reservedBlock);
    LoadDefaults();
    // Without a window there is no counter to ask, and the column is named S1.
    const int32_t counter = window ? window->GetNamingCounter(COUNTER_COLUMN) : 1;
    char name[24];
    std::snprintf(name, sizeof name, "S%d", static_cast<int>(counter));
    SetName(name);
    // These values replace the lengths and deltas that LoadDefaults has just read. With all four
    // at 1.0, Rejoin would lay out a 1 by 1 square whose lower right corner is the insertion
    // point, until SetRectangle or a file supplies the real section.
    m_columnType = TYPE_RECTANGULAR;
    m_deltaX = m_deltaY = m_xLength = m_yLength = 1.0;
}

CColumn::CColumn(ZEL_FILE& file, CDrawWnd* window) : CDrawObject(window, 1)
{
    // The reads below follow the order in which Write puts the fields out, so a field added to one
    // has to be added to the other at the same place. A constructor has no return value, so
    // failure is reported through the error state of the file.
    SetType(OBJ_COLUMN);
    if (!ReadBase(file))
        return;
    // The joint lives in slot 0, so a record that brings no node ids still gets that slot, with id
    // 0.
    if (m_nodeIds.empty())
        m_nodeIds.push_back(0);
    file.ReadInt(m_columnType);
    file.ReadCoordinate(m_deltaX);
    file.ReadCoordinate(m_deltaY);
    file.ReadCoordinate(m_xLength);
    file.ReadCoordinate(m_yLength);
    file.ReadCoordinate(m_origin.x);
    file.ReadCoordinate(m_origin.y);
    UpdateSetBox();
    file.ReadPoint2D(m_nameLabel);
    file.ReadPoint2D(m_sizeLabel);
    m_labels.ReadFontsThenOffsets(file);
    file.ReadInt(m_outlineColour);
    file.ReadInt(m_hatchColour0);
    file.ReadInt(m_hatchColour1);
    file.ReadInt(m_hatchPattern);
    // A name longer than its 63 characters damages the stream.
    file.ReadString(m_texture, kMaxTextureChars + 1);
    file.ReadCoordinate(m_upperElevation);
    file.ReadCoordinate(m_plasterThickness);
    file.ReadInt(m_plasterColour);
    // After a failed read the type and the count mean nothing, so the error already set stands and
    // neither is judged.
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return;
    // Only the two section types exist, and a polygon section needs three points: anything
    // else would make every later operation read outside the section.
    if (m_columnType != TYPE_RECTANGULAR && m_columnType != TYPE_POLYGON) {
        file.SetDamaged();
        return;
    }
    if (m_columnType == TYPE_POLYGON) {
        if (GetVertexCount() < 3) {
            file.SetDamaged();
            return;
        }
        // The polygon has no count of its own in the file: its points are as many as the vertices
        // of the base record, which is also how Write counts them.
        m_polygon.resize(size_t(GetVertexCount()));
        for (POINT2D& point : m_polygon) {
            file.ReadCoordinate(point.x);
            file.ReadCoordinate(point.y);
        }
    }
    ReadAnalysisTable(m_reservedTable, file);
    ReadColumnReservedRecord(m_reservedRecord, file);
    ReadColumnSubRecord(m_reservedBlock, file);
}

CColumn::~CColumn() = default;

std::unique_ptr<CDrawObject> CColumn::ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                   int32_t /*typeCode*/)
{
    return ReadObjectRecord<CColumn>(file, window);
}

CDrawObject* CColumn::CreateFromGpd(GPD_FILE& file, CDrawWnd* window)
{
    if (!window)
        return nullptr;
    auto column = std::make_unique<CColumn>(window);
    if (!column->ReadKeywords(file)) {
        // An impossible column damages the file rather than vanishing from it unseen.
        file.MarkDamaged();
        return nullptr;
    }
    // The set takes over the released pointer, so a plain one is kept for the rest of the
    // function. The column joins its node only once it is in the set, at the m_attach point that
    // ReadKeywords took from ORIGIN.
    CColumn* result = column.get();
    window->GetObjects().Add(column.release());
    result->ConnectToNodes();
    return result;
}

bool CColumn::ReadKeywords(const GPD_FILE& file)
{
    CDrawObject::ReadKeywords(file);
    m_columnType = 0;
    file.GetInt("COLUMNTYPE", m_columnType);
    if (m_columnType != TYPE_RECTANGULAR && m_columnType != TYPE_POLYGON)
        return false;
    file.GetCoordinate("DELTAX", m_deltaX);
    file.GetCoordinate("DELTAY", m_deltaY);
    file.GetCoordinate("XLENGTH", m_xLength);
    file.GetCoordinate("YLENGTH", m_yLength);
    file.GetPoint("ORIGIN", m_origin.x, m_origin.y);
    UpdateSetBox();
    m_attach = m_origin;
    file.GetCoordinate("UPPERELEV", m_upperElevation);
    file.GetCoordinate("PLASTERTHICK", m_plasterThickness);
    m_polygon.clear();
    if (m_columnType == TYPE_POLYGON) {
        // The base keys brought the point count, bounded as every count of the reader.
        const int count = GetVertexCount();
        if (count < 3)
            return false;
        m_polygon.resize(size_t(count));
        for (int i = 0; i < count; ++i) {
            file.GetIndexedCoordinate("POLDATAX", i, m_polygon[size_t(i)].x);
            file.GetIndexedCoordinate("POLDATAY", i, m_polygon[size_t(i)].y);
        }
    }
    if (m_nodeIds.empty())
        m_nodeIds.push_back(0);
    return true;
}

void CColumn::Write(ZEL_FILE* file, GPD_FILE* text) const
{
    // The vertex count, not the size of m_polygon, decides how many points are written, because
    // the reader takes its count from the base record. A point that m_polygon lacks goes out as 0,
    // 0, which keeps the fields behind it in their places.
    const int n = GetVertexCount();
    auto polygonPoint = [this](int i) {
        return size_t(i) < m_polygon.size() ? m_polygon[size_t(i)] : POINT2D{0.0, 0.0};
    };
    if (file) {
        WriteBase(*file);
        file->WriteInt(m_columnType);
        file->WriteDouble(m_deltaX);
        file->WriteDouble(m_deltaY);
        file->WriteDouble(m_xLength);
        file->WriteDouble(m_yLength);
        file->WritePoint2D(m_origin);
        file->WritePoint2D(m_nameLabel);
        file->WritePoint2D(m_sizeLabel);
        m_labels.WriteFontsThenOffsets(*file);
        file->WriteInt(m_outlineColour);
        file->WriteInt(m_hatchColour0);
        file->WriteInt(m_hatchColour1);
        file->WriteInt(m_hatchPattern);
        file->WriteString(m_texture, kMaxTextureChars + 1);
        file->WriteDouble(m_upperElevation);
        file->WriteDouble(m_plasterThickness);
        file->WriteInt(m_plasterColour);
        if (m_columnType == TYPE_POLYGON)
            for (int i = 0; i < n; ++i)
                file->WritePoint2D(polygonPoint(i));
        WriteAnalysisTable(m_reservedTable, *file);
        WriteColumnReservedRecord(m_reservedRecord, *file);
        WriteColumnSubRecord(m_reservedBlock, *file);
    }
    // The text form has no keywords here for labels, outline and hatch colours or texture. A
    // column created from it therefore keeps the values that LoadDefaults gave it.
    if (text) {
        text->BeginObjectBlock(*this);
        WriteKeywords(*text);
        text->WriteInt("COLUMNTYPE", m_columnType);
        text->WriteDouble("DELTAX", m_deltaX);
        text->WriteDouble("DELTAY", m_deltaY);
        text->WriteDouble("XLENGTH", m_xLength);
        text->WriteDouble("YLENGTH", m_yLength);
        text->WritePoint("ORIGIN", m_origin.x, m_origin.y);
        text->WriteDouble("UPPERELEV", m_upperElevation);
        text->WriteDouble("PLASTERTHICK", m_plasterThickness);
        if (m_columnType == TYPE_POLYGON)
            for (int i = 0; i < n; ++i) {
                text->WriteIndexedDouble("POLDATAX", i, polygonPoint(i).x);
                text->WriteIndexedDouble("POLDATAY", i, polygonPoint(i).y);
            }
        text->EndObjectBlock(*this);
    }
}

// Copies the fields one by one, so a new member has to be added here by hand. The label points and
// the plaster outline are left out as derived values, which Regenerate rebuilds from the vertices.
void CColumn::CopyColumnTo(CColumn& copy) const
{
    CopyBaseTo(copy);
    copy.m_columnType = m_columnType;
    copy.m_deltaX = m_deltaX;
    copy.m_deltaY = m_deltaY;
    copy.m_xLength = m_xLength;
    copy.m_yLength = m_yLength;
    copy.m_origin = m_origin;
    copy.UpdateSetBox();
    copy.m_labels = m_labels;
    copy.m_outlineColour = m_outlineColour;
    copy.m_hatchColour0 = m_hatchColour0;
    copy.m_hatchColour1 = m_hatchColour1;
    copy.m_hatchPattern = m_hatchPattern;
    copy.m_texture = m_texture;
    copy.m_upperElevation = m_upperElevation;
    copy.m_plasterThickness = m_plasterThickness;
    copy.m_plasterColour = m_plasterColour;
    copy.m_polygon = m_polygon;
    copy.m_reservedTable = m_reservedTable;
    copy.m_reservedRecord = m_reservedRecord;
    copy.m_reservedBlock = m_reservedBlock;
    copy.m_attach = m_attach;
}

std::unique_ptr<CDrawObject> CColumn::Clone() const
{
    auto copy = std::make_unique<CColumn>(m_window);
    CopyColumnTo(*copy);
    copy->m_drawPriority = m_drawPriority;
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Fields

void CColumn::SetRectangle(double xLength, double yLength, double deltaX, double deltaY)
{
    m_columnType = TYPE_RECTANGULAR;
    m_xLength = xLength;
    m_yLength = yLength;
    m_deltaX = deltaX;
    m_deltaY = deltaY;
    // The polygon and the circle mark go with the former section. Rejoin comes last because it
    // reads the new type, lengths and deltas to lay out the vertices.
    m_polygon.clear();
    SetFlags2(OBJF2_CIRCLECOLUMN, false);
    Rejoin();
}

// The points are relative to the insertion point and not yet turned: Rejoin adds m_origin and then
// applies the plan angle. The circle flag only marks the section, which is still stored and drawn
// as a polygon.
void CColumn::SetPolygonSection(std::vector<POINT2D> points, bool circle)
{
    m_columnType = TYPE_POLYGON;
    m_polygon = std::move(points);
    SetFlags2(OBJF2_CIRCLECOLUMN, circle);
    Rejoin();
}

// Moves the insertion point but not the vertices, which follow at the next Rejoin. If the column
// has a joint, that Rejoin replaces this origin by the position of the joint.
void CColumn::SetOrigin(const POINT2D& origin)
{
    m_origin = origin;
    m_attach = origin;
    UpdateSetBox();
}

// The name is cut here to the length its file field holds. Write and the reading constructor both
// use a field of kMaxTextureChars + 1, the extra place being for the end of the string.
void CColumn::SetTexture(const std::string& name)
{
    m_texture = Utf8Truncate(name, kMaxTextureChars);
}

int CColumn::SectionVertexCount() const
{
    return m_columnType == TYPE_RECTANGULAR ? 4 : int(m_polygon.size());
}

POINT2D CColumn::GetJointPosition() const
{
    if (const CNode* node = GetNode(0))
        return {node->GetX(), node->GetY()};
    // Without a joint the centroid of the section stands in for it, and a column with no vertices
    // gives 0, 0.
    POINT2D centroid{0.0, 0.0};
    if (GetVertexCount() > 0)
        GetObjectCentroid(*this, centroid.x, centroid.y);
    return centroid;
}

// m_upperElevation shifts the top from the top of the story, and m_elevation shifts the foot from
// its base. A story of 3.0 with an upper elevation of -0.5 and an elevation of -1.0 gives 3.0 -
// 0.5 + 1.0 = 3.5. Without a window or a story the story height counts as 0.
double CColumn::GetHeight() const
{
    const CStory* story = m_window ? m_window->GetStory() : nullptr;
    const double storyHeight = story ? story->GetHeight() : 0.0;
    return storyHeight + m_upperElevation - m_elevation;
}

bool CColumn::IsWallLike() const
{
    if (m_columnType != TYPE_RECTANGULAR)
        return false;
    // A rectangle is wall-like when one side is at least r times the other, whichever way round.
    // The relative tolerance lets an exact ratio pass in spite of rounding: with a setting of 7, a
    // section of 1.75 by 0.25 qualifies and one of 1.5 by 0.25 does not.
    const double r =
        double(TheSettingsExtra().GetInt(ExtraField::WallLikeColumnRatio));
    const double rx = r * m_xLength;
    const double ry = r * m_yLength;
    return m_xLength >= ry - (std::fabs(ry) + 1.0) * 1e-7 ||
           m_yLength >= rx - (std::fabs(rx) + 1.0) * 1e-7;
}

// ---------------------------------------------------------------------------------------------
// Geometry

void CColumn::Rejoin()
{
    const POINT2D before = m_origin;
    if (const CNode* node = GetNode(0)) {
        m_origin = {node->GetX(), node->GetY()};
    } else if (GetVertexCount() > 0) {
        // The centroid comes from the vertices as they still stand, so it has to be read before
        // they are recounted and rewritten below.
        GetObjectCentroid(*this, m_origin.x, m_origin.y);
    }
    m_attach = m_origin;
    // The set keeps the insertion point in the column's box: told only when it moved (a
    // regeneration rejoins every column at the joints it reaches, most of them where they
    // stood, and the set's record of each lies far from the column in a large plan). Compared
    // bit for bit, as the vertices are.
    bool boxChanged = std::bit_cast<uint64_t>(before.x) != std::bit_cast<uint64_t>(m_origin.x) ||
                      std::bit_cast<uint64_t>(before.y) != std::bit_cast<uint64_t>(m_origin.y);

    // The vertices follow the section: a column read from a model file or imported starts
    // with one vertex.
    const int n = SectionVertexCount();
    if (GetVertexCount() < n) {
        AddVertices(n - GetVertexCount());
    } else if (GetVertexCount() > n) {
        RemoveVertices(GetVertexCount() - n);
        boxChanged = true;
    }
    if (boxChanged)
        UpdateSetBox();

    const double jx = m_origin.x;
    const double jy = m_origin.y;
    if (m_columnType == TYPE_RECTANGULAR) {
        // The deltas run from the insertion point to the left and the top edge, and the corners go
        // clockwise from the upper left. At (2, 3), a section of 0.5 by 0.3 with deltas 0.25 and
        // 0.15 gets x from 1.75 to 2.25 and y from 3.15 down to 2.85.
        const double left = jx - m_deltaX;
        const double top = jy + m_deltaY;
        SetVertexXY(0, left, top);
        SetVertexXY(1, left + m_xLength, top);
        SetVertexXY(2, left + m_xLength, top - m_yLength);
        SetVertexXY(3, left, top - m_yLength);
    } else {
        for (int i = 0; i < n; ++i)
            SetVertexXY(i, jx + m_polygon[size_t(i)].x, jy + m_polygon[size_t(i)].y);
    }
    // The section is laid out unturned on each call and only then turned about the insertion
    // point, so repeated calls do not add up the angle. m_planAngle is in degrees, as
    // DrawDirectionArrow converts it from them.
    if (std::fabs(m_planAngle) > 1e-7) {
        for (int i = 0; i < n; ++i) {
            POINT2D turned;
            RotatePoint2D(m_origin, POINT2D{X(i), Y(i)}, m_planAngle, turned);
            SetVertexXY(i, turned.x, turned.y);
        }
    }
    UpdateExtents();
}

void CColumn::FollowNodes()
{
    Rejoin();
}

void CColumn::Move(double dx, double dy, bool flag)
{
    CDrawObject::Move(dx, dy, flag);
    // The insertion point takes the same step as the rest of the column, or the section would lie
    // differently about it. The labels come last because they are placed from the vertices.
    m_origin.x += dx;
    m_origin.y += dy;
    UpdateSetBox();
    PlaceLabels();
}

void CColumn::Rotate(double angle, const POINT2D* centre)
{
    // The centre is dereferenced below, so it must not be null. Adding the angle to m_planAngle
    // makes a later Rejoin lay out the section with the same turn instead of upright.
    CDrawObject::Rotate(angle, centre);
    POINT2D turned;
    RotatePoint2D(*centre, m_origin, angle, turned);
    m_origin = turned;
    UpdateSetBox();
    m_planAngle += angle;
    PlaceLabels();
}

// RestorePlace reads the numbers back in this order, those of the base first and then the two of
// the insertion point, so the two methods have to change together.
void CColumn::SavePlace(std::vector<double>& numbers) const
{
    CDrawObject::SavePlace(numbers);
    numbers.insert(numbers.end(), {m_origin.x, m_origin.y});
}

void CColumn::RestorePlace(const std::vector<double>& numbers, size_t& at)
{
    CDrawObject::RestorePlace(numbers, at);
    // With fewer than two numbers left, the insertion point stays as it is and the read position
    // does not advance.
    if (at + 2 > numbers.size())
        return;
    m_origin = {numbers[at], numbers[at + 1]};
    at += 2;
    UpdateSetBox();
    PlaceLabels();
}

BOX2D CColumn::GetSetBox() const
{
    // A column is found by its insertion point, which need not lie in its section.
    BOX2D box = CDrawObject::GetSetBox();
    WidenKeepingNaN(box, m_origin.x, m_origin.y);
    return box;
}

// Columns are duplicates when their insertion points coincide, even if their sections differ. The
// set's filter narrows the search by box, which works because GetSetBox includes the insertion
// point; the comparison of the points then decides.
CDrawObject* CColumn::FindDuplicate(CDrawWnd* window)
{
    if (!window)
        return nullptr;
    for (CDrawObject* candidate : window->GetObjects().Passing(PointFilter(m_origin))) {
        if (candidate == this || candidate->GetType() != OBJ_COLUMN)
            continue;
        if (PointsEqual2D(static_cast<CColumn*>(candidate)->m_origin, m_origin))
            return candidate;
    }
    return nullptr;
}

void CColumn::Regenerate()
{
    PlaceLabels();
    BuildPlasterOutline();
}

void CColumn::PlaceLabels()
{
    const int n = GetVertexCount();
    if (n == 0)
        return;
    // Finds the highest vertex other than the skipped one, or -1 if there is none. A later vertex
    // must be higher by more than the tolerance to replace an earlier one, so of equally high
    // vertices the first is kept.
    auto highest = [this, n](int skip) {
        int found = -1;
        double top = -1.7e200;
        for (int i = 0; i < n; ++i) {
            if (i == skip)
                continue;
            if (Y(i) > top + (std::fabs(top) + 1.0) * 1e-7) {
                top = Y(i);
                found = i;
            }
        }
        return found;
    };
    // The labels hang on the two highest vertices, the name on the left one and the size on the
    // right. In an unturned rectangle corners 0 and 1 are equally high: the first search gives 0
    // and the second gives 1, so the name stands at the upper left and the size at the upper
    // right.
    const int first = highest(-1);
    int second = highest(first);
    // A column with a single vertex has no second highest, so both labels start from that one
    // point.
    if (second < 0)
        second = first;
    const double otherX = X(second);
    const bool firstIsLeft = X(first) < otherX - (std::fabs(otherX) + 1.0) * 1e-7;
    const int left = firstIsLeft ? first : second;
    const int right = firstIsLeft ? second : first;
    m_nameLabel = {X(left) - m_labels.nameOffsetX, Y(left) + m_labels.nameOffsetY};
    m_sizeLabel = {X(right) + m_labels.sizeOffsetX, Y(right) + m_labels.sizeOffsetY};
}

// Offsets a copy of the vertices by the plaster thickness plus kPlasterGap, so the gap remains
// even at thickness 0. Fewer than three points are not offset, as they enclose no area. The modulo
// closes the ring: four points give the pieces 0-1, 1-2, 2-3 and 3-0.
void CColumn::BuildPlasterOutline()
{
    m_plasterOutline.clear();
    m_plasterPolygon = GetVertexPoints();
    const int n = int(m_plasterPolygon.size());
    if (n >= 3)
        OffsetPolygon(m_plasterPolygon.data(), n, m_plasterThickness + kPlasterGap);
    for (int i = 0; i < n; ++i) {
        OUTLINE_SEGMENT piece;
        piece.segment = {m_plasterPolygon[size_t(i)], m_plasterPolygon[size_t((i + 1) % n)]};
        piece.visible = 1;
        m_plasterOutline.push_back(piece);
    }
}

// ---------------------------------------------------------------------------------------------
// Joints

void CColumn::AttachAt(const POINT2D& point)
{
    if (!m_window)
        return;
    CNode* node = m_window->JointForEnd(*this, 0, point.x, point.y);
    if (!node)
        return;
    if (m_nodeIds.empty())
        m_nodeIds.push_back(0);
    // The link has two sides: the id lets the column find its joint, and Attach tells the joint
    // about the column. A former joint is not released here, so a column that already has one goes
    // through Reconnect.
    SetNodeId(0, node->GetId());
    node->Attach(*this);
}

void CColumn::Disconnect()
{
    if (CNode* node = GetNode(0))
        node->Detach(*this);
    // A dimension with another parent that is not selected loses this column as a parent. One
    // whose other parents are all selected keeps the link; SelectDependents selects dimensions by
    // the same test.
    for (int i = 0; i < GetChildCount(); ++i) {
        CDrawObject* child = GetChild(i);
        if (child && IsDimension(*child) && !OtherParentsSelected(*child, *this))
            child->RemoveParent(*this);
    }
}

void CColumn::ConnectToNodes()
{
    AttachAt(m_attach);
}

// Joins at the current insertion point, whereas ConnectToNodes joins at m_attach, the point that
// Rejoin, SetOrigin and the text import record.
void CColumn::ConnectNew()
{
    AttachAt(m_origin);
}

void CColumn::ConnectRestored()
{
    ConnectToNodes();
    AdoptDimensionChildren(*this);
}

void CColumn::Reconnect()
{
    // The old joint is released first, because AttachAt overwrites the id by which GetNode finds
    // it.
    if (CNode* node = GetNode(0))
        node->Detach(*this);
    ConnectNew();
}

void CColumn::SelectDependents()
{
    // Dimensions join the selection without a question once their other parents are all in it. A
    // single footing that is not yet selected needs the user's consent: No deselects this column
    // and ends the loop, so neither of the two is left selected.
    for (int i = 0; i < GetChildCount(); ++i) {
        CDrawObject* child = GetChild(i);
        if (!child)
            continue;
        if (IsDimension(*child)) {
            if (OtherParentsSelected(*child, *this))
                child->SetFlags(OBJF_SELECTED, true);
        } else if (child->GetType() == OBJ_SINGLE_FOOTING && !child->IsSelected()) {
            std::string question;
            FormatResString(question, IDS_FOOTING_ERASE_QUESTION, m_name.c_str(),
                            child->GetName().c_str(), m_name.c_str());
            if (MessageBoxText(question, MB_YESNO | MB_ICONQUESTION) == IDYES) {
                child->SetFlags(OBJF_SELECTED, true);
            } else {
                Deselect(true);
                return;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Defaults

void CColumn::LoadDefaults()
{
    const CRawRecord r = TheSettings().Record(COLUMN_DEFAULTS);
    m_elevation = r.GetDouble(ColumnField::Elevation);
    m_upperElevation = r.GetDouble(ColumnField::UpperElevation);
    m_outlineColour = r.GetInt(ColumnField::OutlineColour);
    m_labels.Load(r, kColumnLabelFields);
    m_xLength = r.GetDouble(ColumnField::XLength);
    m_yLength = r.GetDouble(ColumnField::YLength);
    m_deltaX = r.GetDouble(ColumnField::DeltaX);
    m_deltaY = r.GetDouble(ColumnField::DeltaY);
    SetFlags2(OBJF2_COL_PX_ENABLED, r.GetByte(ColumnField::GrowsPlusX) != 0);
    SetFlags2(OBJF2_COL_PY_ENABLED, r.GetByte(ColumnField::GrowsPlusY) != 0);
    SetFlags2(OBJF2_COL_NX_ENABLED, r.GetByte(ColumnField::GrowsMinusX) != 0);
    SetFlags2(OBJF2_COL_NY_ENABLED, r.GetByte(ColumnField::GrowsMinusY) != 0);
    m_hatchPattern = r.GetInt(ColumnField::HatchPattern);
    m_hatchColour0 = r.GetInt(ColumnField::HatchColour0);
    m_hatchColour1 = r.GetInt(ColumnField::HatchColour1);
    SetTexture(r.GetText(ColumnField::Texture, ColumnField::TextureSize));
    // With plaster switched off the thickness loads as 0 whatever the record holds, so
    // BuildPlasterOutline then offsets by the gap alone.
    const bool plaster = r.GetByte(ColumnField::PlasterOn) != 0;
    SetFlags2(OBJF2_PLASTER, plaster);
    m_plasterThickness = plaster ? r.GetDouble(ColumnField::PlasterThickness) : 0.0;
    m_plasterColour = r.GetInt(ColumnField::PlasterColour);
}

// The counterpart of LoadDefaults: a field added to one belongs in the other too, and in the list
// registered below.
void CColumn::StoreDefaults()
{
    CRawRecord r = TheSettings().Record(COLUMN_DEFAULTS);
    r.SetDouble(ColumnField::Elevation, m_elevation);
    r.SetDouble(ColumnField::UpperElevation, m_upperElevation);
    r.SetInt(ColumnField::OutlineColour, m_outlineColour);
    m_labels.Store(r, kColumnLabelFields);
    r.SetDouble(ColumnField::XLength, m_xLength);
    r.SetDouble(ColumnField::YLength, m_yLength);
    r.SetDouble(ColumnField::DeltaX, m_deltaX);
    r.SetDouble(ColumnField::DeltaY, m_deltaY);
    r.SetByte(ColumnField::GrowsPlusX, HasFlags2(OBJF2_COL_PX_ENABLED) ? 1 : 0);
    r.SetByte(ColumnField::GrowsPlusY, HasFlags2(OBJF2_COL_PY_ENABLED) ? 1 : 0);
    r.SetByte(ColumnField::GrowsMinusX, HasFlags2(OBJF2_COL_NX_ENABLED) ? 1 : 0);
    r.SetByte(ColumnField::GrowsMinusY, HasFlags2(OBJF2_COL_NY_ENABLED) ? 1 : 0);
    r.SetInt(ColumnField::HatchPattern, m_hatchPattern);
    r.SetInt(ColumnField::HatchColour0, m_hatchColour0);
    r.SetInt(ColumnField::HatchColour1, m_hatchColour1);
    r.SetText(ColumnField::Texture, ColumnField::TextureSize, m_texture);
    r.SetByte(ColumnField::PlasterOn, HasFlags2(OBJF2_PLASTER) ? 1 : 0);
    r.SetDouble(ColumnField::PlasterThickness, m_plasterThickness);
    r.SetInt(ColumnField::PlasterColour, m_plasterColour);
}

namespace {

// The fields StoreDefaults and LoadDefaults carry, for an edit of several columns.
const bool columnFieldsRegistered = [] {
    namespace F = ColumnField;
    // Each number is the width of the field in bytes: 8 for doubles, 4 for integers, 1 for
    // switches and 60 for the fonts. It has to match the way StoreDefaults writes that field.
    return RegisterSettingsFields(
        COLUMN_DEFAULTS,
        {{F::Elevation, 8}, {F::UpperElevation, 8}, {F::OutlineColour, 4}, {F::NameFont, 60},
         {F::NameHeight, 8}, {F::NameColour, 4}, {F::SizeFont, 60}, {F::SizeHeight, 8},
         {F::SizeColour, 4}, {F::XLength, 8}, {F::YLength, 8}, {F::DeltaX, 8}, {F::DeltaY, 8},
         {F::NameOffsetX, 8}, {F::NameOffsetY, 8}, {F::SizeOffsetX, 8}, {F::SizeOffsetY, 8},
         {F::GrowsPlusX, 1}, {F::GrowsPlusY, 1}, {F::GrowsMinusX, 1}, {F::GrowsMinusY, 1},
         {F::HatchPattern, 4}, {F::HatchColour0, 4}, {F::HatchColour1, 4},
         {F::Texture, F::TextureSize}, {F::PlasterOn, 1}, {F::PlasterThickness, 8},
         {F::PlasterColour, 4}});
}();

}  // namespace

// ---------------------------------------------------------------------------------------------
// Drawing

void CColumn::Draw()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    const int n = GetVertexCount();
    if (!device || n == 0)
        return;
    // A click inside the section hits the column.
    FillVertexPolygon();
    // The order is that of painting: the fill comes before the plaster and the outline, since it
    // would cover lines drawn earlier.
    if (device->WantsDetails())
        FillSection();
    DrawPlaster();
    device->SetPen(m_outlineColour, kSolid, 1);
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        device->DrawSolidLine(X(i), Y(i), X(j), Y(j));
    }
    const CProject* project = CurrentProject();
    // Name and size appear in formwork mode only, while DrawPlaster leaves the plaster out in that
    // mode. The size is for rectangles because it is made from the two side lengths, which
    // SetPolygonSection does not update.
    if (project && project->GetWorkingMode() == CProject::MODE_FORMWORK) {
        if (m_window->GetStructureDisplay().columnNames && device->WantsDetails())
            DrawLabel(*device, m_nameLabel, m_labels.nameFont, m_labels.nameColour, m_labels.nameHeight, m_name);
        if (m_columnType == TYPE_RECTANGULAR)
            DrawSizeLabel();
    }
    DrawDirectionArrow();
}

void CColumn::FillSection()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || GetVertexCount() == 0)
        return;
    const std::vector<POINT2D> points = GetVertexPoints();
    const int32_t pattern = m_hatchPattern & 0xFFFF;
    // This device gets the stored hatch colours even when the hatch display is off, because the
    // switch is only looked at further down.
    if (device->GetKind() == DEVICE_FLATTEN_2D) {
        device->FillPatternPolygon(points.data(), int(points.size()), pattern, m_hatchColour0,
                                   m_hatchColour1);
        return;
    }
    const int32_t background = m_window->GetBackgroundColour();
    // With the hatch switched off the interior is painted over in the background colour.
    const bool hatch = m_window->GetStructureDisplay().columnHatch != 0;
    // The null pen keeps the fill from drawing an edge of its own; Draw adds the outline
    // afterwards in its own colour.
    device->SetPen(background, kNullPen, 1);
    device->FillPatternPolygon(points.data(), int(points.size()), pattern,
                               hatch ? m_hatchColour0 : background,
                               hatch ? m_hatchColour1 : background);
}

void CColumn::DrawPlaster()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || !m_window->GetStructureDisplay().columnPlaster)
        return;
    const CProject* project = CurrentProject();
    if (project && project->GetWorkingMode() == CProject::MODE_FORMWORK)
        return;
    // The flag and a thickness above the tolerance are both needed, as the outline list is also
    // built for columns without plaster.
    if (!HasFlags2(OBJF2_PLASTER) || std::fabs(m_plasterThickness) <= 1e-7)
        return;
    device->SetPen(m_plasterColour, kSolid, 1);
    for (const OUTLINE_SEGMENT& piece : m_plasterOutline)
        device->DrawSolidLine(piece.segment.start.x, piece.segment.start.y, piece.segment.end.x,
                              piece.segment.end.y);
}

std::string CColumn::GetSizeText() const
{
    char text[40];
    // The lengths are multiplied by 100 and rounded to whole numbers, so a section of 0.25 by 0.5
    // reads 25/50.
    std::snprintf(text, sizeof text, "%d/%d", RoundHalfAway(m_xLength * 100.0),
                  RoundHalfAway(m_yLength * 100.0));
    return text;
}

void CColumn::DrawSizeLabel()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || !m_window->GetStructureDisplay().columnSizes || !device->WantsDetails())
        return;
    DrawLabel(*device, m_sizeLabel, m_labels.sizeFont, m_labels.sizeColour, m_labels.sizeHeight, GetSizeText());
}

void CColumn::DrawDirectionArrow()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    const STRUCTURE_DISPLAY& display = m_window->GetStructureDisplay();
    // The arrow is an aid for the screen, so it is left out when printing and on the flattening
    // and extents devices.
    if (!display.columnDirections || IsPrinting() || device->GetKind() == DEVICE_FLATTEN_2D ||
        device->GetKind() == DEVICE_EXTENTS)
        return;
    device->SetPen(display.directionArrowColour, kSolid, 1);
    const double a = m_planAngle * std::numbers::pi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    // The x length less its delta is the distance from the insertion point to the right edge, so
    // the tip stands 0.2 beyond the section. A length of 0.5 with a delta of 0.25 gives an arrow
    // of 0.45.
    const double length = m_xLength - m_deltaX + 0.2;
    const POINT2D tip{m_origin.x + length * c, m_origin.y + length * s};
    device->DrawSolidLine(m_origin.x, m_origin.y, tip.x, tip.y);
    for (const double side : {0.06, -0.06}) {
        // Each barb goes back 0.08 along the arrow and 0.06 to one side, turned with the column.
        // At angle 0 the two barbs end at (-0.08, 0.06) and (-0.08, -0.06) from the tip.
        const double dx = -0.08 * c - side * s;
        const double dy = -0.08 * s + side * c;
        device->DrawSolidLine(tip.x, tip.y, tip.x + dx, tip.y + dy);
    }
}

void CColumn::DrawRubberBand()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    const int n = GetVertexCount();
    // No pen is set here, so the band takes the one the caller has chosen. A column already
    // flagged as drawn is passed over, and a single vertex has no edge to draw.
    if (!device || n < 2 || HasFlags(OBJF_RUBBER_BAND_DRAWN))
        return;
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        device->DrawSolidLine(X(i), Y(i), X(j), Y(j));
    }
}

void CColumn::DrawGrips()
{
    DrawVertexPolygonGrips(*this);
}

void CColumn::Erase()
{
    if (!m_window)
        return;
    const int32_t background = m_window->GetBackgroundColour();
    STRUCTURE_DISPLAY& display = m_window->GetStructureDisplay();
    // Erasing is drawing once more with these colours set to the background. A colour that Draw
    // uses but this list lacks would leave its part visible. The arrow colour belongs to the
    // window's display settings, not to the column, so it too must be put back.
    int32_t* colours[] = {&m_colour,       &m_outlineColour, &m_hatchColour0, &m_hatchColour1,
                          &m_plasterColour, &m_labels.nameColour,   &m_labels.sizeColour,
                          &display.directionArrowColour};
    int32_t saved[std::size(colours)];
    for (size_t i = 0; i < std::size(colours); ++i) {
        saved[i] = *colours[i];
        *colours[i] = background;
    }
    Draw();
    // This has to run after the drawing on whatever path is added above, or the column and the
    // shared display settings would keep the background colour.
    for (size_t i = 0; i < std::size(colours); ++i)
        *colours[i] = saved[i];
}

// ---------------------------------------------------------------------------------------------
// 3D

void CColumn::AddSectionFaces(CFaceModel* model)
{
    if (!model || !model->IsSwitchOn(SectionSwitch::Columns))
        return;
    const std::vector<POINT2D> points = GetVertexPoints();
    const int n = int(points.size());
    // The lift carries the elevation of the foot, so the faces below run from 0 to the height and
    // do not add it again. With a story of 3.0, an elevation of -1.0 and no upper elevation, the
    // lift is -1.0 and the height 4.0, which puts the top at 3.0.
    model->RaiseLift(m_elevation);
    FACE_GROUP* group = model->BeginGroup();
    group->SetTexture(m_texture);
    group->hatchKind = FACE_STYLE_CONCRETE;
    group->jointClass = FACE_STYLE_CONCRETE;
    const double h = GetHeight();
    for (int i = 0; i < n; ++i)
        model->AddVerticalQuad(points[size_t(i)], points[size_t((i + 1) % n)], 0.0, h);
    // The side faces leave the body open at both ends; these two faces close it at the foot and at
    // the top.
    for (const double z : {0.0, h}) {
        auto face = NewFacePolygon(n);
        for (int i = 0; i < n; ++i)
            face->vertices[size_t(i)] = {points[size_t(i)].x, points[size_t(i)].y, z};
        model->AddFace(std::move(face), true);
    }
}

void CColumn::AddRenderMesh(CRenderer* scene)
{
    // A scene limited to the selection takes no faces from a column that is not selected.
    if (!scene || (scene->IsSelectedOnly() && !IsSelected()))
        return;
    const std::vector<POINT2D> points = GetVertexPoints();
    const int n = int(points.size());
    scene->RaiseLift(m_elevation + 0.0003);
    scene->BeginGroup();
    const double h = GetHeight();
    for (int i = 0; i < n; ++i)
        scene->AddVerticalQuad(m_texture, points[size_t(i)], points[size_t((i + 1) % n)], 0.0, h,
                               m_outlineColour);
    // The line drawing shows outlines only.
    if (scene->GetKind() == CRenderer::KIND_PERSPECTIVE)
        return;
    // The polygon starts with no vertices and is filled by appending, unlike the face in
    // AddSectionFaces, which is created with n vertices and filled by index. Creating it with n
    // here as well would put n extra points in front.
    for (const double z : {0.0, h}) {
        auto polygon = NewRenderPolygon(0);
        polygon->vertices.reserve(size_t(n));
        for (const POINT2D& p : points)
            polygon->vertices.push_back({p.x, p.y, z});
        polygon->SetColourIndex(m_outlineColour);
        scene->AddPolygon(std::move(polygon), m_texture, true);
    }
}
