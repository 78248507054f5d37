/*
 * Places a door or window type in its parent wall, cuts the wall's plan outline there, and
 * supplies the drawing, the render mesh and the section faces. FollowParents takes thickness and
 * angle from the wall, builds the type to size and derives the two vertices from the stored
 * distance; the matrix of GetPlacement carries the type's geometry into the wall for plan and 3D
 * alike. When an edit has moved the vertices, Reconnect works the distance out from them again.
 * File, copy and defaults list their fields one by one, so a new field must be added to each that
 * should carry it.
 */
#include "architecture/DoorWindow.h"

#include "architecture/DioFolder.h"
#include "architecture/OpeningFit.h"
#include "architecture/Wall.h"
#include "geometry/ColorPalette.h"
#include "geometry/Intersections.h"
#include "geometry/PlanRoutines.h"
#include "model/DrawWnd.h"
#include "model/ObjectFactory.h"
#include "model/OutputDevice.h"
#include "model/Settings.h"
#include "model/SettingsFields.h"
#include "model/TextItem.h"
#include "model/TypeCodes.h"
#include "model/ZelFile.h"
#include "platform/ModalDriver.h"
#include "utilities/MessageBoxes.h"
#include "render/FaceModel.h"
#include "render/Renderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

// Initialising this constant is what links the type code to ReadFromFile; its value has no other
// use than being named in the constructor.
const bool registered =
    RegisterObjectClass({OBJ_DOOR_WINDOW, "CDoorWindow", &CDoorWindow::ReadFromFile});

// PlaceVertices and MeasureDistanceAgain both convert with this rounded value. They must go on
// sharing it, so that a distance turned into vertices and measured back comes out the same.
constexpr double kDegToRad = 0.01745329252;
// How far FollowParents moves a door along its wall while it cuts the wall's outline.
constexpr double kFollowNudge = 1e-5;
constexpr int32_t kSolid = 0;

// Takes the plan point at height 0 and drops the height that the matrix gives it.
POINT2D Transformed2D(const CMatrix4& m, double x, double y)
{
    POINT3D p;
    m.TransformPoint({x, y, 0.0}, p);
    return {p.x, p.y};
}

POINT3D Transformed(const CMatrix4& m, const POINT3D& point)
{
    POINT3D p;
    m.TransformPoint(point, p);
    return p;
}

POINT2D FootOn(const SEGMENT2D& line, const POINT2D& point)
{
    return FootOnCarrier(line, point);
}

// Saves a lift and puts it back when the door is done, so that the next object of the story
// stands at its own level.
template <class Model>
struct LIFT_GUARD {
    // Any model with GetLift and SetLift will do. The guard has to be made before RaiseLift is
    // called, otherwise it would save the raised level and put that back.
    Model* model;
    double saved;
    explicit LIFT_GUARD(Model* m) : model(m), saved(m->GetLift()) {}
    ~LIFT_GUARD() { model->SetLift(saved); }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and files

CDoorWindow::CDoorWindow(CDrawWnd* window) : CDrawObject(window, 2)
{
    (void)registered;
    SetType(OBJ_DOOR_WINDOW);
    m_excludedMode = 2;
    if (window) {
        // A counter of 7 names the door "P7" and leaves 8 for the next one.
        const int32_t counter = window->GetNamingCounter(COUNTER_WINDOW);
        SetName("P" + std::to_string(counter));
        window->SetNamingCounter(COUNTER_WINDOW, counter + 1);
    }
    m_reference = REFERENCE_UPPER;
    LoadDefaults();
    m_placing = 0;
}

// Used by Clone. It takes no name, so copying does not advance the window's naming counter, and it
// leaves the remaining fields for Clone to fill in.
CDoorWindow::CDoorWindow(CDrawWnd* window, EMPTY_TAG) : CDrawObject(window, 2)
{
    SetType(OBJ_DOOR_WINDOW);
    m_excludedMode = 2;
}

// Reads the fields in the order Write puts them out; the two must be changed together. A
// constructor cannot return a failure, so errors stay in the file's error state, which
// ReadFromFile checks before it gives the door to the caller.
CDoorWindow::CDoorWindow(ZEL_FILE& file, CDrawWnd* window) : CDrawObject(window, 2)
{
    SetType(OBJ_DOOR_WINDOW);
    m_excludedMode = 2;
    if (!ReadBase(file))
        return;
    uint8_t present = 0;
    if (!file.ReadByte(present))
        return;
    // The byte says whether a type follows and can only be 0 or 1. Any other value means the
    // stream is out of step, and reading on would take type data for sizes.
    if (present > 1) {
        file.SetDamaged();
        return;
    }
    if (present == 1) {
        m_type = CDoorWindowType::ReadFromStream(file);
        if (!m_type)
            return;
    }
    // Sizes along and across the wall: beyond the model limit the type would be built there.
    file.ReadCoordinate(m_distance);
    file.ReadInt(m_measuredFrom);
    file.ReadCoordinate(m_width);
    file.ReadCoordinate(m_height);
    file.ReadByte(m_mirrorAcross);
    file.ReadByte(m_mirrorAlong);
    file.ReadByte(m_annotationOn);
    file.ReadInt(m_annotationColour);
    file.ReadByte(m_annotationSide);
    file.ReadCoordinate(m_leaderBack);
    file.ReadCoordinate(m_leaderLength);
    file.ReadCoordinate(m_circleDiameter);
    file.ReadLogFont(m_font);
    file.ReadCoordinate(m_sizeTextGap);
    file.ReadCoordinate(m_letterHeight);
    file.ReadCoordinate(m_textOffset);
    file.ReadString(m_typePath, kMaxPathChars + 1);
    file.ReadInt(m_reference);
    file.ReadByte(m_thicknessFromWall);
    m_placing = 0;
}

CDoorWindow::~CDoorWindow() = default;

std::unique_ptr<CDrawObject> CDoorWindow::ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                       int32_t /*typeCode*/)
{
    auto door = std::make_unique<CDoorWindow>(file, window);
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return nullptr;
    return door;
}

void CDoorWindow::Write(ZEL_FILE* file, GPD_FILE* /*text*/) const
{
    // The exchange format has no block for doors and windows.
    if (!file)
        return;
    WriteBase(*file);
    // The reading constructor depends on this byte to know whether a type block comes before the
    // sizes.
    file->WriteByte(m_type ? 1 : 0);
    if (m_type)
        m_type->Write(*file);
    file->WriteDouble(m_distance);
    file->WriteInt(m_measuredFrom);
    file->WriteDouble(m_width);
    file->WriteDouble(m_height);
    file->WriteByte(m_mirrorAcross);
    file->WriteByte(m_mirrorAlong);
    file->WriteByte(m_annotationOn);
    file->WriteInt(m_annotationColour);
    file->WriteByte(m_annotationSide);
    file->WriteDouble(m_leaderBack);
    file->WriteDouble(m_leaderLength);
    file->WriteDouble(m_circleDiameter);
    file->WriteLogFont(m_font);
    file->WriteDouble(m_sizeTextGap);
    file->WriteDouble(m_letterHeight);
    file->WriteDouble(m_textOffset);
    if (m_typePath.empty())
        file->WriteString(static_cast<const char*>(nullptr));
    else
        file->WriteString(m_typePath, kMaxPathChars + 1);
    file->WriteInt(m_reference);
    file->WriteByte(m_thicknessFromWall);
}

std::unique_ptr<CDrawObject> CDoorWindow::Clone() const
{
    // The copy's type is the original's: the defaults' type file is not read again.
    std::unique_ptr<CDoorWindow> copy(new CDoorWindow(m_window, EMPTY_TAG{}));
    CopyBaseTo(*copy);
    // Build fits the type object to one door's size and thickness, so each door needs an object of
    // its own.
    copy->m_type = m_type ? m_type->Copy() : nullptr;
    copy->m_placing = m_placing;
    copy->m_width = m_width;
    copy->m_height = m_height;
    copy->m_reference = m_reference;
    copy->m_distance = m_distance;
    copy->m_measuredFrom = m_measuredFrom;
    copy->m_typePath = m_typePath;
    copy->m_thicknessFromWall = m_thicknessFromWall;
    copy->m_mirrorAcross = m_mirrorAcross;
    copy->m_mirrorAlong = m_mirrorAlong;
    copy->m_annotationOn = m_annotationOn;
    copy->m_annotationColour = m_annotationColour;
    copy->m_annotationSide = m_annotationSide;
    copy->m_leaderBack = m_leaderBack;
    copy->m_leaderLength = m_leaderLength;
    copy->m_circleDiameter = m_circleDiameter;
    copy->m_font = m_font;
    copy->m_sizeTextGap = m_sizeTextGap;
    copy->m_letterHeight = m_letterHeight;
    copy->m_textOffset = m_textOffset;
    copy->m_placedByVertices = m_placedByVertices;
    // The remembered place goes along with its flag. Without them the copy's first Reconnect would
    // measure its distance again even if it had not moved against its wall.
    std::copy(std::begin(m_placeOnWall), std::end(m_placeOnWall), copy->m_placeOnWall);
    copy->m_placeKnown = m_placeKnown;
    return copy;
}

void CDoorWindow::SetTypePath(const std::string& path)
{
    // Cut to the length that Write and the reading constructor allow for, which is one less than
    // their field size.
    m_typePath = path.substr(0, kMaxPathChars);
}

// ---------------------------------------------------------------------------------------------
// Defaults

std::string DioTypeNameOfPath(const std::string& path)
{
    std::string name = path;
    // With one kind of slash, the tests and the search below serve both styles of path.
    std::replace(name.begin(), name.end(), '\\', '/');
    const bool absolute = (!name.empty() && name[0] == '/') ||
                          (name.size() > 1 && name[1] == ':');
    if (!absolute)
        return name;
    // The part below the last folder named "DIO".
    std::string upper = name;
    // Upper case is used for the search only. The copy has the same length, so a position found in
    // it is valid in the name with its original spelling.
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    size_t at = std::string::npos;
    // Keeps the last match. In "C:/data/dio/Doors/D1.dio" the folder is found at 7, and skipping
    // the five characters of "/DIO/" leaves "Doors/D1.dio". Stepping by one lets "/DIO/DIO/" match
    // twice, although the two matches share a slash.
    for (size_t pos = upper.find("/DIO/"); pos != std::string::npos;
         pos = upper.find("/DIO/", pos + 1))
        at = pos;
    if (at == std::string::npos)
        return "";
    return name.substr(at + 5);
}

void CDoorWindow::LoadDefaults()
{
    const CRawRecord r = TheSettings().Record(DIO_DEFAULTS);
    m_reference = r.GetInt(DioField::Reference);
    m_distance = r.GetDouble(DioField::Distance);
    m_width = r.GetDouble(DioField::Width);
    m_height = r.GetDouble(DioField::Height);
    m_thickness = r.GetDouble(DioField::Thickness);
    m_delta = r.GetDouble(DioField::Delta);
    m_elevation = r.GetDouble(DioField::Elevation);
    m_thicknessFromWall = r.GetByte(DioField::ThicknessFromWall);
    // The settings may hold a full path; only the part below the DIO folder is kept, and an
    // absolute path without such a folder becomes empty.
    SetTypePath(DioTypeNameOfPath(r.GetText(DioField::TypePath, DioField::TypePathSize)));
    m_circleDiameter = r.GetDouble(DioField::CircleDiameter);
    m_leaderBack = r.GetDouble(DioField::LeaderBack);
    m_leaderLength = r.GetDouble(DioField::LeaderLength);
    m_annotationColour = r.GetInt(DioField::AnnotationColour);
    m_annotationOn = r.GetByte(DioField::AnnotationOn);
    m_font = r.GetLogFont(DioField::Font);
    m_letterHeight = r.GetDouble(DioField::LetterHeight);
    m_sizeTextGap = r.GetDouble(DioField::SizeTextGap);
    m_annotationSide = r.GetByte(DioField::AnnotationSide);
    m_textOffset = r.GetDouble(DioField::TextOffset);
    m_measuredFrom = r.GetInt(DioField::MeasuredFrom);

    // Dropped before the checks, so that an invalid name, a file not found or a failed load leaves
    // the door without a type rather than with the previous one. Callers therefore have to expect
    // m_type to be null.
    m_type.reset();
    if (!IsValidDioTypeName(m_typePath))
        return;
    const std::string file = FindDioTypeFile(m_typePath);
    if (file.empty())
        return;
    auto type = CDoorWindowType::Load(file);
    // Load can also give back an object that is marked as failed, so a pointer alone is not
    // enough.
    if (type && !type->IsLoadFailed())
        m_type = std::move(type);
}

void CDoorWindow::StoreDefaults()
{
    // Counterpart of LoadDefaults: a field left out of either one would not survive the round
    // through the settings. Of the type only the path is stored, and LoadDefaults loads the type
    // from it again.
    CRawRecord r = TheSettings().Record(DIO_DEFAULTS);
    r.SetInt(DioField::Reference, m_reference);
    r.SetDouble(DioField::Distance, m_distance);
    r.SetDouble(DioField::Width, m_width);
    r.SetDouble(DioField::Height, m_height);
    r.SetDouble(DioField::Thickness, m_thickness);
    r.SetDouble(DioField::Delta, m_delta);
    r.SetDouble(DioField::Elevation, m_elevation);
    r.SetByte(DioField::ThicknessFromWall, m_thicknessFromWall);
    r.SetText(DioField::TypePath, DioField::TypePathSize, m_typePath);
    r.SetDouble(DioField::CircleDiameter, m_circleDiameter);
    r.SetDouble(DioField::LeaderBack, m_leaderBack);
    r.SetDouble(DioField::LeaderLength, m_leaderLength);
    r.SetInt(DioField::AnnotationColour, m_annotationColour);
    r.SetByte(DioField::AnnotationOn, m_annotationOn);
    r.SetLogFont(DioField::Font, m_font);
    r.SetDouble(DioField::LetterHeight, m_letterHeight);
    r.SetDouble(DioField::SizeTextGap, m_sizeTextGap);
    r.SetByte(DioField::AnnotationSide, m_annotationSide);
    r.SetDouble(DioField::TextOffset, m_textOffset);
    r.SetInt(DioField::MeasuredFrom, m_measuredFrom);
}

namespace {

// The fields StoreDefaults and LoadDefaults carry, for an edit of several doors and windows.
const bool doorWindowFieldsRegistered = [] {
    namespace F = DioField;
    // The number in each pair is the field's size in bytes and has to agree with the accessor used
    // above: 4 for SetInt, 8 for SetDouble, 1 for SetByte. A field added to StoreDefaults needs an
    // entry here as well.
    return RegisterSettingsFields(
        DIO_DEFAULTS,
        {{F::Reference, 4}, {F::Distance, 8}, {F::Width, 8}, {F::Height, 8}, {F::Thickness, 8},
         {F::Delta, 8}, {F::Elevation, 8}, {F::ThicknessFromWall, 1}, {F::TypePath, F::TypePathSize},
         {F::CircleDiameter, 8}, {F::LeaderBack, 8}, {F::LeaderLength, 8}, {F::AnnotationColour, 4},
         {F::AnnotationOn, 1}, {F::Font, 60}, {F::LetterHeight, 8}, {F::SizeTextGap, 8},
         {F::AnnotationSide, 1}, {F::TextOffset, 8}, {F::MeasuredFrom, 4}});
}();

}  // namespace

// ---------------------------------------------------------------------------------------------
// Placement

CWall* CDoorWindow::GetHostWall() const
{
    if (GetParentCount() == 0)
        return nullptr;
    // A parent of another class also gives null, so callers need only the one test.
    return dynamic_cast<CWall*>(GetParent(0));
}

// A value that is neither axis nor lower counts as upper, so an unknown number read from a file
// still gives a line.
void CDoorWindow::GetReferenceLine(const CWall& wall, POINT2D& start, POINT2D& end) const
{
    switch (m_reference) {
    case REFERENCE_AXIS:
        start = {wall.X(0), wall.Y(0)};
        end = {wall.X(1), wall.Y(1)};
        break;
    case REFERENCE_LOWER:
        wall.GetCornerPoint(1, &start);
        wall.GetCornerPoint(4, &end);
        break;
    default:
        wall.GetCornerPoint(0, &start);
        wall.GetCornerPoint(3, &end);
        break;
    }
}

// Builds the matrix from the type's frame, where x runs from 0 to the width along the wall, y
// across it and z upwards. The steps act on a point in the order they are written, so they cannot
// be swapped freely. Without a host wall the result is null and the matrix is left as it came. The
// matrix should come in fresh, as the steps add to what it holds.
CWall* CDoorWindow::GetPlacement(CMatrix4& matrix) const
{
    CWall* wall = GetHostWall();
    if (!wall)
        return nullptr;
    const double W = m_width;
    // Mirrors about the middle of the opening, so it keeps its span: with a width of 1, x = 0.2
    // goes to -0.3, then 0.3, then 0.8.
    if (m_mirrorAlong) {
        matrix.Translate(-W / 2.0, 0.0, 0.0);
        matrix.MirrorX();
        matrix.Translate(W / 2.0, 0.0, 0.0);
    }
    if (m_mirrorAcross)
        matrix.MirrorY();
    // Comes after the mirroring, so a door mirrored across the wall stays offset to the same side.
    matrix.Translate(0.0, m_delta, 0.0);
    // Here the vertices alone give position and direction; distance, reference line and elevation
    // play no part.
    if (m_placedByVertices) {
        matrix.RotateZDegrees(LineAngle(X(0), Y(0), X(1), Y(1)));
        matrix.Translate(X(0), Y(0), 0.0);
        return wall;
    }
    POINT2D P, Q;
    GetReferenceLine(*wall, P, Q);
    const double a = LineAngle(P.x, P.y, Q.x, Q.y);
    const double L = std::hypot(Q.x - P.x, Q.y - P.y);
    // The start of the opening along the reference line. With a line of 5, a width of 1 and a
    // distance of 0.5 it is 0.5 from the start, 3.5 from the end and 2.5 from the middle.
    // PlaceVertices and GetSpanOnWall repeat this rule and must agree with it.
    double s = m_distance;
    if (m_measuredFrom == FROM_END)
        s = L - m_distance - W;
    else if (m_measuredFrom == FROM_MIDDLE)
        s = L / 2.0 + m_distance - W / 2.0;
    matrix.Translate(s, 0.0, m_elevation);
    matrix.RotateZDegrees(a);
    matrix.Translate(P.x, P.y, 0.0);
    return wall;
}

double CDoorWindow::WallDirection(const CWall& wall)
{
    // Coinciding ends give no direction, so the wall's own plan angle is used.
    if (wall.X(0) == wall.X(1) && wall.Y(0) == wall.Y(1))
        return wall.GetPlanAngle();
    return LineAngle(wall.X(0), wall.Y(0), wall.X(1), wall.Y(1));
}

// Puts the vertices on the reference line itself; m_delta is not in them, and code that needs the
// real depth position adds it. The direction is taken from m_planAngle, which must already have
// been set from the wall, as FollowParents does.
void CDoorWindow::PlaceVertices(const CWall& wall)
{
    POINT2D P, Q;
    GetReferenceLine(wall, P, Q);
    const double a = m_planAngle * kDegToRad;
    const POINT2D u{std::cos(a), std::sin(a)};
    POINT2D base = P;
    double from = m_distance, to = m_width + m_distance;
    // Measured backwards from the far end: with Q at 5, a width of 1 and a distance of 0.5 the
    // vertices land at 3.5 and 4.5. Vertex 0 thus stays the one nearer the wall's start, whichever
    // end the distance is measured from.
    if (m_measuredFrom == FROM_END) {
        base = Q;
        from = -(m_width + m_distance);
        to = -m_distance;
    } else if (m_measuredFrom == FROM_MIDDLE) {
        base = {(P.x + Q.x) / 2.0, (P.y + Q.y) / 2.0};
        from = m_distance - m_width / 2.0;
        to = m_distance + m_width / 2.0;
    }
    SetVertexXY(0, base.x + from * u.x, base.y + from * u.y);
    SetVertexXY(1, base.x + to * u.x, base.y + to * u.y);
}

// Gives x and y of both vertices with the wall's first point as origin and its direction as x
// axis. Moving or turning wall and door together leaves these four numbers unchanged, and
// Reconnect relies on that.
void CDoorWindow::PlaceInWallFrame(const CWall& wall, double place[4]) const
{
    const double a = WallDirection(wall);
    for (int i = 0; i < 2; ++i) {
        POINT2D point{X(i), Y(i)};
        UnrotateMovePoint(point, wall.X(0), wall.Y(0), a);
        place[2 * i] = point.x;
        place[2 * i + 1] = point.y;
    }
}

// Call this whenever the wall or the door's sizes have changed. The order matters: the thickness
// goes into Build, the angle into PlaceVertices, and the cut needs both the vertices and the plan
// lines of the built type.
void CDoorWindow::FollowParents()
{
    CWall* wall = GetHostWall();
    if (!wall)
        return;
    // Plaster counts on both faces: a wall of 0.24 with plaster of 0.015 gives 0.27.
    if (m_thicknessFromWall)
        m_thickness = wall->GetThickness() +
                      (wall->HasPlaster() ? 2.0 * wall->GetPlasterThickness() : 0.0);
    m_planAngle = WallDirection(*wall);
    if (m_type)
        m_type->Build(m_width, m_height, m_thickness);
    // A door flush with a wall end would leave a sliver of outline: nudge it inwards while
    // the wall is cut, then put back the distance as it was (adding and taking away the
    // nudge would not give back every value to the last bit). The vertices keep the nudge;
    // whatever measures the door again from them takes it off.
    const double distance = m_distance;
    m_distance += kFollowNudge;
    PlaceVertices(*wall);
    CutWallOutline(*wall);
    m_distance = distance;
    // Remembers the place of the nudged vertices, since those are what Reconnect will compare with
    // later.
    PlaceInWallFrame(*wall, m_placeOnWall);
    m_placeKnown = true;
}

void CDoorWindow::CutWallOutline(CWall& wall)
{
    // Taken while FollowParents still has the nudge in m_distance, so the type's plan lines used
    // for the plaster returns match the nudged vertices.
    CMatrix4 placement;
    GetPlacement(placement);
    POINT2D ends[2];
    // An opening with no width left inside the wall cuts nothing and gets no jambs.
    if (!GetEndsInsideWall(ends[0], ends[1]))
        return;
    const double t = wall.GetThickness();
    double x[4], y[4];
    // The strip has to cut right through the faces, so it is made wider than the wall: a thickness
    // of 0.2 gives a strip of 0.6.
    MakeStripCorners(x, y, ends[0].x, ends[0].y, ends[1].x, ends[1].y, 3.0 * t,
                     t + wall.GetDelta());
    POINT2D strip[4];
    for (int i = 0; i < 4; ++i)
        strip[i] = {x[i], y[i]};
    wall.ClipOutlineByPolygon(strip, 4, &wall.GetOutline(), false);
    wall.ClipOutlineByPolygon(strip, 4, &wall.GetPlasterSegments(), false);

    // The jambs: across the wall body at both ends of the opening. They belong to no edge,
    // so that no join or end trim takes them away.
    const SEGMENT2D left = wall.GetLeftFace();
    const SEGMENT2D right = wall.GetRightFace();
    POINT2D jambs[2][2];
    for (int v = 0; v < 2; ++v) {
        const POINT2D at = ends[v];
        // Index 0 is the foot on the left face and 1 the one on the right face; the signs passed
        // to AddPlasterReturn below depend on this.
        jambs[v][0] = FootOn(left, at);
        jambs[v][1] = FootOn(right, at);
        OUTLINE_SEGMENT jamb;
        jamb.segment = {jambs[v][0], jambs[v][1]};
        jamb.edge = -1;
        jamb.visible = 1;
        wall.GetOutline().push_back(jamb);
    }
    if (!wall.HasPlaster() || !m_type || !m_type->GetPlasterReturns())
        return;
    const double p = wall.GetPlasterThickness();
    // The first sign points along the wall into the opening, +1 at its start and -1 at its end.
    // The second points out of the wall, +1 on the left face and -1 on the right.
    AddPlasterReturn(placement, wall, jambs[0][0], p, +1, +1);
    AddPlasterReturn(placement, wall, jambs[0][1], p, +1, -1);
    AddPlasterReturn(placement, wall, jambs[1][1], p, -1, -1);
    AddPlasterReturn(placement, wall, jambs[1][0], p, -1, +1);
}

// Draws the plaster round one corner of the opening in two pieces: from the plaster surface at the
// jamb to a point p inside the opening, then from there across the wall until it meets the type.
// Offsets are given in a frame at the corner that is turned with the wall.
void CDoorWindow::AddPlasterReturn(const CMatrix4& placement, CWall& wall, const POINT2D& corner,
                                   double p, int sa, int sb) const
{
    auto local = [&](double u, double v) {
        POINT2D point{u, v};
        RotateMovePoint(point, corner.x, corner.y, m_planAngle);
        return point;
    };
    OUTLINE_SEGMENT piece;
    piece.edge = -1;
    piece.visible = 1;
    const POINT2D C = local(sa * p, sb * p);
    piece.segment = {local(0.0, sb * p), C};
    wall.GetPlasterSegments().push_back(piece);

    // Runs from C back through the wall towards the opposite face. It is far longer than needed,
    // and of all the plan lines it crosses the one nearest to C ends the plaster.
    const SEGMENT2D across{C, local(sa * p, -10000.0 * sb)};
    double best = 1.7e200;
    POINT2D nearest{};
    for (const TAGGED_SEGMENT2D& line : m_type->GetPlanLines()) {
        const SEGMENT2D placed{Transformed2D(placement, line.segment.start.x, line.segment.start.y),
                               Transformed2D(placement, line.segment.end.x, line.segment.end.y)};
        POINT2D crossing;
        if (!IntersectSegments(across, placed, crossing))
            continue;
        const double d = std::hypot(crossing.x - C.x, crossing.y - C.y);
        if (d < best) {
            best = d;
            nearest = crossing;
        }
    }
    // The start value is still there, so no plan line was crossed and only the short first piece
    // is drawn.
    if (best >= 1.7e200)
        return;
    piece.segment = {C, nearest};
    wall.GetPlasterSegments().push_back(piece);
}

// Derives the distance fields anew from where the vertices lie, and chooses the end to measure
// from as well. MeasureDistanceAgain, in contrast, keeps the end and the reference line.
void CDoorWindow::Reanchor()
{
    CWall* wall = GetHostWall();
    if (!wall)
        return;
    const double a = WallDirection(*wall);
    POINT2D w0{wall->X(0), wall->Y(0)}, w1{wall->X(1), wall->Y(1)};
    POINT2D d0{X(0), Y(0)}, d1{X(1), Y(1)};
    const POINT2D origin = w0;
    // The origin is a separate copy because w0 is the first point the loop changes, and the others
    // still need its old position.
    for (POINT2D* point : {&w0, &w1, &d0, &d1})
        UnrotateMovePoint(*point, origin.x, origin.y, a);
    m_reference = REFERENCE_AXIS;
    const double L = w1.x - w0.x;
    const double x0 = d0.x, x1 = d1.x;
    // On a wall of 5, a door starting before 1.5 is measured from the start, one ending after 3.5
    // from the end, and others from the middle. A door of width 1 starting at 2 gets 0.5 + (2 -
    // 2.5) = 0, which is centred.
    if (x0 < 0.3 * L) {
        m_measuredFrom = FROM_START;
        m_distance = std::fabs(x0);
    } else if (x1 > 0.7 * L) {
        m_measuredFrom = FROM_END;
        m_distance = std::fabs(L - x1);
    } else {
        m_measuredFrom = FROM_MIDDLE;
        m_distance = m_width / 2.0 + (x0 - L / 2.0);
    }
}

// Solves the formulas of PlaceVertices for the distance, keeping the end and the reference line.
// On a line of 5 with a width of 1, vertex 0 at 3.5 gives 5 - 3.5 - 1 = 0.5 from the end, less the
// nudge. Only vertex 0 is looked at; the width is taken from its field.
void CDoorWindow::MeasureDistanceAgain(const CWall& wall)
{
    POINT2D P, Q;
    GetReferenceLine(wall, P, Q);
    const double L = std::hypot(Q.x - P.x, Q.y - P.y);
    const double a = WallDirection(wall) * kDegToRad;
    // How far along the reference line vertex 0 lies from its start.
    const double s = (X(0) - P.x) * std::cos(a) + (Y(0) - P.y) * std::sin(a);
    // Vertex 0 was placed with the distance nudged (FollowParents), whichever end it is
    // measured from.
    if (m_measuredFrom == FROM_END)
        m_distance = L - s - m_width - kFollowNudge;
    else if (m_measuredFrom == FROM_MIDDLE)
        m_distance = s - L / 2.0 + m_width / 2.0 - kFollowNudge;
    else
        m_distance = s - kFollowNudge;
}

// Keeps the opening where it is after the wall's two ends have been swapped. The wall must already
// be reversed when this is called, because the new direction is read from it. Start and end trade
// places, and a distance from the middle changes its sign.
void CDoorWindow::FollowWallReversal(const CWall& wall)
{
    if (m_measuredFrom == FROM_START)
        m_measuredFrom = FROM_END;
    else if (m_measuredFrom == FROM_END)
        m_measuredFrom = FROM_START;
    else
        m_distance = -m_distance;
    // What was the upper side now lies on the lower one. The axis stays the axis.
    if (m_reference == REFERENCE_UPPER)
        m_reference = REFERENCE_LOWER;
    else if (m_reference == REFERENCE_LOWER)
        m_reference = REFERENCE_UPPER;
    // Seen from the reversed wall, the type is turned half a circle, so both mirrorings and the
    // offset flip to leave its picture unchanged.
    m_mirrorAlong = m_mirrorAlong ? 0 : 1;
    m_mirrorAcross = m_mirrorAcross ? 0 : 1;
    m_delta = -m_delta;
    // The span stays where it is; its first vertex is now the one nearer the new start.
    const POINT2D first{X(0), Y(0)};
    SetVertexXY(0, X(1), Y(1));
    SetVertexXY(1, first.x, first.y);
    m_planAngle = WallDirection(wall);
    // Refreshes the remembered place, so that the next Reconnect does not take the reversal for a
    // move.
    PlaceInWallFrame(wall, m_placeOnWall);
    m_placeKnown = true;
}

namespace {

// Drawn openings stay this far inside a wall end they would cross, as FollowParents does
// with a flush one, so that the cut leaves no sliver of outline.
constexpr double kEndNudge = 1e-5;

// Cuts the line to the part between the planes across the wall's axis at from and to;
// false when none of it lies there.
bool ClipToWallSpan(const CWall& wall, double from, double to, POINT2D& a, POINT2D& b)
{
    const double ta = wall.DistanceAlongAxis(a), tb = wall.DistanceAlongAxis(b);
    // The kept part is held as fractions of the line. A line from 0 to 5 along the axis, cut at 1
    // and 4, ends with lo = 0.2 and hi = 0.8.
    double lo = 0.0, hi = 1.0;
    const double d = tb - ta;
    for (const auto& [value, sign] : {std::pair{from, 1.0}, std::pair{to, -1.0}}) {
        // sign * (ta + s * d - value) >= 0
        const double start = sign * (ta - value), slope = sign * d;
        // The line runs across the wall and lies wholly on one side of this plane. It is dropped
        // or kept as a whole, because dividing by the slope would give no useful fraction.
        if (std::fabs(slope) <= 1e-15) {
            if (start < 0.0)
                return false;
            continue;
        }
        const double s = -start / slope;
        if (slope > 0.0)
            lo = std::max(lo, s);
        else
            hi = std::min(hi, s);
    }
    if (lo > hi)
        return false;
    // The old start is needed for both new ends, and a is overwritten first.
    const POINT2D first = a;
    a = {first.x + lo * (b.x - first.x), first.y + lo * (b.y - first.y)};
    b = {first.x + hi * (b.x - first.x), first.y + hi * (b.y - first.y)};
    return true;
}

// Moves the point along the wall's axis into the planes across it at from and to; gives
// where it lies along the axis then.
double ClampAlongWall(const CWall& wall, double from, double to, POINT2D& point)
{
    const double length = wall.GetAxisLength();
    const double t = wall.DistanceAlongAxis(point);
    // A wall without length has no direction to move the point in.
    if (length <= 0.0)
        return t;
    // std::clamp requires from to be no greater than to.
    const double along = std::clamp(t, from, to);
    // Shifts along the axis only, so the point keeps its distance from the axis. With t = 5.4 and
    // a limit of 5 it moves back by 0.4.
    point.x += (along - t) * (wall.X(1) - wall.X(0)) / length;
    point.y += (along - t) * (wall.Y(1) - wall.Y(0)) / length;
    return along;
}

// Leaves z untouched, so the outline keeps its heights when it is pushed along the wall.
template <class POINT>
double ClampAlongWall3D(const CWall& wall, double from, double to, POINT& point)
{
    POINT2D flat{point.x, point.y};
    const double along = ClampAlongWall(wall, from, to, flat);
    point.x = flat.x;
    point.y = flat.y;
    return along;
}

} // namespace

// Gives the opening's extent along the wall's axis, with from never above to. Without a host wall
// it returns false and sets none of the three numbers.
bool CDoorWindow::GetSpanOnWall(double& from, double& to, double& wallLength) const
{
    const CWall* wall = GetHostWall();
    if (!wall)
        return false;
    wallLength = wall->GetAxisLength();
    if (m_placedByVertices) {
        from = wall->DistanceAlongAxis({X(0), Y(0)});
        to = wall->DistanceAlongAxis({X(1), Y(1)});
    } else {
        // The reference line runs beside the axis; its start lies where it lies along it.
        POINT2D P, Q;
        GetReferenceLine(*wall, P, Q);
        // The reference line need not start level with the axis. If it starts at -0.1, a distance
        // of 0.5 puts the opening at 0.4 along the axis.
        const double p = wall->DistanceAlongAxis(P);
        const double L = std::hypot(Q.x - P.x, Q.y - P.y);
        double s = m_distance;
        if (m_measuredFrom == FROM_END)
            s = L - m_distance - m_width;
        else if (m_measuredFrom == FROM_MIDDLE)
            s = L / 2.0 + m_distance - m_width / 2.0;
        from = p + s;
        to = from + m_width;
    }
    // Vertices in reverse order or a negative width would otherwise turn the span round, and the
    // fit tests compare from and to in order.
    if (from > to)
        std::swap(from, to);
    return true;
}

bool CDoorWindow::SpanFitsWall(double from, double to, double wallLength)
{
    // The tolerance grows with the wall: 6e-7 for a length of 5.
    const double tolerance = 1e-7 * (1.0 + std::fabs(wallLength));
    return from >= -tolerance && to <= wallLength + tolerance;
}

bool CDoorWindow::FitsItsWall() const
{
    double from = 0.0, to = 0.0, length = 0.0;
    // A door without a wall has nothing to stick out of and counts as fitting.
    if (!GetSpanOnWall(from, to, length))
        return true;
    double freeFrom = 0.0, freeTo = 0.0;
    GetWallFreeSpan(*GetHostWall(), freeFrom, freeTo);
    return SpanFitsFreeSpan(from, to, freeFrom, freeTo);
}

bool CDoorWindow::FitsItsHost() const
{
    const CWall* wall = GetHostWall();
    // Unlike FitsItsWall, this also accepts a wall of zero length, on which no opening could fit.
    return !wall || wall->GetAxisLength() <= 0.0 || FitsItsWall();
}

// Foretells whether the opening would still fit if the wall's end moved, without changing the wall
// or the door. An opening placed by its vertices is answered with true.
bool CDoorWindow::FitsWallOfLength(double wallLength) const
{
    double from = 0.0, to = 0.0, length = 0.0;
    if (m_placedByVertices || !GetSpanOnWall(from, to, length))
        return true;
    // The wall's end moves; what stands at its ends keeps its faces where they are.
    double freeFrom = 0.0, freeTo = 0.0;
    GetWallFreeSpan(*GetHostWall(), freeFrom, freeTo);
    // Shortening a wall from 5 to 4 moves an opening measured from the end by -1 and one measured
    // from the middle by -0.5; one measured from the start stays. The free span's far limit moves
    // by the whole -1.
    double shift = 0.0;
    if (m_measuredFrom == FROM_END)
        shift = wallLength - length;
    else if (m_measuredFrom == FROM_MIDDLE)
        shift = (wallLength - length) / 2.0;
    return SpanFitsFreeSpan(from + shift, to + shift, freeFrom, freeTo + wallLength - length);
}

bool CDoorWindow::GetClipOnWall(double& from, double& to) const
{
    const CWall* wall = GetHostWall();
    // False means that no clipping is needed, and from and to are then left as they were.
    if (!wall || FitsItsWall())
        return false;
    GetWallFreeSpan(*wall, from, to);
    from += kEndNudge;
    to -= kEndNudge;
    return true;
}

void CDoorWindow::ReportOutsideWall()
{
    MessageBoxRes(IDS_OUTSIDE_WALL, MB_OK | MB_ICONINFORMATION);
}

// Both points are filled even when the answer is false. An opening that fits gets its plain
// vertices back.
bool CDoorWindow::GetEndsInsideWall(POINT2D& start, POINT2D& end) const
{
    start = {X(0), Y(0)};
    end = {X(1), Y(1)};
    double lo = 0.0, hi = 0.0;
    if (!GetClipOnWall(lo, hi))
        return true;
    const CWall& wall = *GetHostWall();
    const double length = wall.GetAxisLength();
    if (length <= 2.0 * kEndNudge || hi <= lo)
        return false;
    double along[2];
    POINT2D* ends[2] = {&start, &end};
    for (int k = 0; k < 2; ++k)
        along[k] = ClampAlongWall(wall, lo, hi, *ends[k]);
    // An opening wholly past the end has both its ends clamped to the same limit, which leaves no
    // width. Lying from 5.5 to 6.5 on a free span of 0 to 5, both ends come to just under 5.
    return std::fabs(along[1] - along[0]) > kEndNudge;
}

void CDoorWindow::SavePlace(std::vector<double>& numbers) const
{
    CDrawObject::SavePlace(numbers);
    // RestorePlace takes these six numbers back in the same order, after the base class has taken
    // its own.
    numbers.insert(numbers.end(), {m_distance, double(m_measuredFrom), double(m_reference),
                                   double(m_mirrorAlong), double(m_mirrorAcross), m_delta});
}

void CDoorWindow::RestorePlace(const std::vector<double>& numbers, size_t& at)
{
    CDrawObject::RestorePlace(numbers, at);
    // With too few numbers the door's fields stay as they are and the restored mark is not set.
    if (at + 6 > numbers.size())
        return;
    m_distance = numbers[at];
    m_measuredFrom = int32_t(numbers[at + 1]);
    m_reference = int32_t(numbers[at + 2]);
    m_mirrorAlong = uint8_t(numbers[at + 3]);
    m_mirrorAcross = uint8_t(numbers[at + 4]);
    m_delta = numbers[at + 5];
    at += 6;
    // Makes the next Reconnect keep these fields instead of measuring them again from the
    // vertices.
    m_placeRestored = true;
}

void CDoorWindow::Reconnect()
{
    const CWall* wall = GetHostWall();
    // The mark holds for one call only, so a later move is measured as usual.
    if (m_placeRestored) {
        m_placeRestored = false;
        return;
    }
    if (!wall || m_placedByVertices)
        return;
    // A door that went with its wall (moved or turned together) keeps its fields as they are;
    // one moved along the wall keeps the end it is measured from and its reference line.
    if (m_placeKnown) {
        double place[4];
        PlaceInWallFrame(*wall, place);
        bool same = true;
        // The allowance grows with the size of the number, 6e-7 for a coordinate of 5, to let the
        // rounding of a turn or move pass as unchanged.
        for (int i = 0; i < 4; ++i)
            same = same && std::fabs(place[i] - m_placeOnWall[i]) <=
                               1e-7 * (1.0 + std::fabs(m_placeOnWall[i]));
        if (same)
            return;
    }
    MeasureDistanceAgain(*wall);
}

bool CDoorWindow::LiesBeyondWallEnd() const
{
    if (m_measuredFrom != FROM_START && m_measuredFrom != FROM_END)
        return false;
    const double W = m_width;
    // A door of width 1 is wholly outside once its distance is -1; with the tolerance the limit is
    // -0.9999998.
    return m_distance <= -W + (std::fabs(W) + 1.0) * 1e-7;
}

// ---------------------------------------------------------------------------------------------
// Links

void CDoorWindow::Disconnect()
{
    if (CDrawObject* wall = GetParentCount() > 0 ? GetParent(0) : nullptr)
        wall->RemoveChild(*this);
}

void CDoorWindow::ConnectRestored()
{
    // Finds the wall through the door's own parent link, so that link has to be in place before
    // this is called.
    if (CDrawObject* wall = GetParentCount() > 0 ? GetParent(0) : nullptr)
        wall->AddChild(*this);
}

void CDoorWindow::ConnectToNodes()
{
    if (m_type)
        m_type->SetRegenerate();
}

bool CDoorWindow::GetSegment(SEGMENT2D* segment) const
{
    segment->Set(X(0), Y(0), X(1), Y(1));
    return true;
}

bool CDoorWindow::GetLine(LINE2D* line) const
{
    SEGMENT2D segment;
    GetSegment(&segment);
    // SegmentLine answers 0 for success, hence the comparison.
    return SegmentLine(segment, *line) == 0;
}

// ---------------------------------------------------------------------------------------------
// Drawing

std::string CDoorWindow::SizeText(double metres)
{
    const double centimetres = metres * 100.0;
    // Halves round away from zero: 0.625 m is 62.5 cm and becomes 63, and -0.625 becomes -63.
    const double rounded = centimetres < 0.0 ? -std::floor(-centimetres + 0.5)
                                             : std::floor(centimetres + 0.5);
    char text[32];
    // Limited first, because converting a double outside the range of int is undefined.
    std::snprintf(text, sizeof text, "%d",
                  int(std::clamp(rounded, -2147483647.0, 2147483647.0)));
    return text;
}

void CDoorWindow::Draw()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || !m_type)
        return;
    CMatrix4 placement;
    if (!GetPlacement(placement))
        return;
    // A click on the opening hits the door.
    FillBand(m_thickness / 2.0, -m_thickness / 2.0);
    const bool erasing = m_colour == kErasingColour;
    // An opening wider than its wall (an older file) is drawn only where the wall is.
    double lo = 0.0, hi = 0.0;
    // A null wall here means that no clipping is needed, not that the door has none.
    const CWall* wall = GetClipOnWall(lo, hi) ? GetHostWall() : nullptr;
    for (const TAGGED_SEGMENT2D& line : m_type->GetPlanLines()) {
        // Each plan line has its own colour in its tag, so erasing has to replace it here;
        // changing m_colour alone would not do it.
        device->SetPen(erasing ? m_window->GetBackgroundColour() : line.tag, kSolid, 1);
        POINT2D a = Transformed2D(placement, line.segment.start.x, line.segment.start.y);
        POINT2D b = Transformed2D(placement, line.segment.end.x, line.segment.end.y);
        if (wall && !ClipToWallSpan(*wall, lo, hi, a, b))
            continue;
        device->DrawSolidLine(a.x, a.y, b.x, b.y);
    }
    DrawAnnotation();
}

void CDoorWindow::DrawAnnotation()
{
    COutputDevice* device = m_window->GetOutputDevice();
    if (!m_window->GetStructureDisplay().doorWindowAnnotations || !m_annotationOn ||
        m_placedByVertices)
        return;
    // The leader stands at right angles to the wall, on the side the flag selects.
    const double phi = m_annotationSide ? m_planAngle + 90.0 : m_planAngle - 90.0;
    const POINT2D u{std::cos(phi * kDegToRad), std::sin(phi * kDegToRad)};
    const POINT2D M{(X(0) + X(1)) / 2.0, (Y(0) + Y(1)) / 2.0};
    // The size texts run along the leader from beside the wall outwards. With the shipped
    // leader (0.7) any three-digit size reaches into the name's circle, so the circle stands
    // past the longer of the two texts, a gap beyond it, when the leader is too short for them.
    const double reach = m_thickness / 2.0 + m_sizeTextGap;
    const std::string widthText = SizeText(m_width);
    const std::string heightText = SizeText(m_height);
    double leader = m_leaderLength;
    // While the door is being placed no texts are drawn, so there is nothing to measure and the
    // leader keeps its set length.
    if (!m_placing) {
        const double longest = std::max(MeasureTextWidth(widthText.c_str(), -1, m_font, m_letterHeight, 0.0),
                                        MeasureTextWidth(heightText.c_str(), -1, m_font, m_letterHeight, 0.0));
        // With a thickness of 0.3, a gap of 0.05, a text 0.35 long and a circle of 0.4, the leader
        // needs 0.2 + 0.35 + 0.05 + 0.4 = 1.0, so a set length of 0.7 gives way.
        leader = std::max(leader, reach + longest + m_sizeTextGap + m_circleDiameter);
    }
    const POINT2D E{M.x + leader * u.x, M.y + leader * u.y};
    device->SetPen(m_annotationColour, kSolid, 1);
    device->DrawSolidLine(M.x - m_leaderBack * u.x, M.y - m_leaderBack * u.y, E.x, E.y);
    const double radius = m_circleDiameter / 2.0;
    // The centre lies one radius back from the leader's end, so the circle touches that end from
    // inside.
    const POINT2D K{E.x - radius * u.x, E.y - radius * u.y};
    device->DrawSolidCircle(K.x, K.y, radius);
    if (m_placing || m_window->WorldLengthToPixels(radius) < 1 || !device->WantsDetails())
        return;

    TEXT_ITEM name;
    InitTextItem(name);
    name.font = m_font;
    name.colour = m_annotationColour;
    name.x = K.x;
    name.y = K.y;
    name.text = m_name.c_str();
    name.height = m_circleDiameter;
    // Both sides come out as the wall's own angle: the plan angle - 90 + 90 on one, and + 90 + 90
    // + 180, a full turn more, on the other.
    double nameAngle = phi + 90.0;
    if (m_annotationSide) {
        nameAngle += 180.0;
        NormalizeAngle(nameAngle);
    }
    if (std::fabs(m_planAngle - 90.0) <= 9.1e-6)
        nameAngle = 0.0;
    name.angle = nameAngle;
    FitTextItemToWidth(name);
    device->DrawText(&name);

    const POINT2D S{M.x + reach * u.x, M.y + reach * u.y};
    double angle = m_annotationSide ? phi + 180.0 : phi;
    int32_t align = m_annotationSide ? TEXT_ALIGN_RIGHT : TEXT_ALIGN_LEFT;
    // The half turn and the swapped alignment belong together. Either one alone would make the
    // text run from S back over the wall instead of outwards.
    if (m_planAngle > 1e-7 && m_planAngle <= 270.0000271) {
        angle += 180.0;
        align = align == TEXT_ALIGN_LEFT ? TEXT_ALIGN_RIGHT : TEXT_ALIGN_LEFT;
    }
    NormalizeAngle(angle);
    for (int k = 0; k < 2; ++k) {
        TEXT_ITEM item;
        InitTextItem(item);
        item.font = m_font;
        item.colour = m_annotationColour;
        item.x = S.x;
        item.y = S.y;
        item.text = k == 0 ? widthText.c_str() : heightText.c_str();
        item.height = m_letterHeight;
        item.offset = m_textOffset;
        item.angle = angle;
        item.hAlign = align;
        // Both texts hang on the same point: the width stands on the leader's line and the height
        // is set below it.
        item.vAlign = k == 0 ? TEXT_ALIGN_BASELINE : TEXT_ALIGN_TOP;
        device->DrawText(&item);
    }
}

void CDoorWindow::DrawRubberBand()
{
    if (!HasFlags(OBJF_RUBBER_BAND_DRAWN))
        Draw();
}

void CDoorWindow::DrawGrips()
{
    double x[4], y[4];
    // Offsetting by half the thickness plus m_delta centres the strip on the door's real depth
    // position, as the vertices themselves leave m_delta out.
    MakeStripCorners(x, y, X(0), Y(0), X(1), Y(1), m_thickness, m_thickness / 2.0 + m_delta);
    DrawPolygonGrips(x, y, 4);
}

void CDoorWindow::Erase()
{
    if (!m_window)
        return;
    const int32_t colour = m_colour;
    const int32_t annotation = m_annotationColour;
    // Draw looks for this colour to paint the type's lines in the background colour. The
    // annotation has a colour field of its own, so that is swapped too, and both are put back
    // afterwards.
    m_colour = kErasingColour;
    m_annotationColour = m_window->GetBackgroundColour();
    Draw();
    m_colour = colour;
    m_annotationColour = annotation;
}

// ---------------------------------------------------------------------------------------------
// 3D

void CDoorWindow::AddRenderMesh(CRenderer* scene)
{
    if (!scene || (scene->IsSelectedOnly() && !IsSelected()) || !m_type)
        return;
    CMatrix4 placement;
    CWall* wall = GetPlacement(placement);
    if (!wall)
        return;
    LIFT_GUARD<CRenderer> guard(scene);
    scene->RaiseLift(wall->GetElevation());
    scene->BeginGroup();
    // The type is built again here because its faces must match the current sizes before they are
    // read.
    m_type->Build(m_width, m_height, m_thickness);
    for (const auto& group : m_type->GetFaces()) {
        if (!group->show3D || group->points.empty())
            continue;
        auto polygon = NewRenderPolygon(group->GetPointCount());
        for (int i = 0; i < group->GetPointCount(); ++i)
            polygon->vertices[size_t(i)] = Transformed(placement, group->points[size_t(i)]);
        polygon->SetColourIndex(group->colour);
        polygon->materialFlag = group->materialFlag;
        RENDER_POLYGON* added = scene->AddPolygon(std::move(polygon), group->texture, true);
        for (const auto& child : group->children) {
            auto hole = NewRenderOutline(child->GetPointCount());
            for (int i = 0; i < child->GetPointCount(); ++i) {
                POINT3D p = Transformed(placement, child->points[size_t(i)]);
                // Hole points are passed with the lift already added, while the outer polygon's
                // vertices are passed without it.
                p.z += scene->GetLift();
                hole->points[size_t(i)] = p;
            }
            if (added)
                added->AddHole(std::move(hole));
        }
    }
}

void CDoorWindow::AddSectionFaces(CFaceModel* model)
{
    if (!model || !m_type)
        return;
    if (!m_type->GetSectionIn3D()) {
        AddSimplifiedSectionFaces(model);
        return;
    }
    CMatrix4 placement;
    CWall* wall = GetPlacement(placement);
    if (!wall)
        return;
    LIFT_GUARD<CFaceModel> guard(model);
    model->RaiseLift(wall->GetElevation());
    model->BeginGroup();
    m_type->Build(m_width, m_height, m_thickness);
    for (const auto& group : m_type->GetFaces()) {
        // An empty group is a separator between parts of the type and starts a new group in the
        // model. It has to be tested before the flags, or it could be skipped with the hidden
        // groups.
        if (group->points.empty()) {
            model->BeginGroup();
            continue;
        }
        if (!group->show3D || !group->sectionFlag)
            continue;
        const int n = group->GetPointCount();
        auto face = NewFacePolygon(n);
        for (int i = 0; i < n; ++i) {
            // With four points, edge 0 takes byte 1 and edge 3 takes byte 0. If the number of
            // bytes does not match the points, all edges are shown.
            face->vertices[size_t(i)] = Transformed(placement, group->points[size_t(i)]);
            // A group's byte belongs to the edge ending at its point.
            face->edgeVisible[size_t(i)] =
                group->visible.size() == size_t(n) ? group->visible[size_t((i + 1) % n)] : 1;
        }
        FACE_POLYGON* added = model->AddFace(std::move(face), true);
        for (const auto& child : group->children) {
            auto hole = NewFaceOutline(child->GetPointCount());
            for (int i = 0; i < child->GetPointCount(); ++i)
                hole->points[size_t(i)] = Transformed(placement, child->points[size_t(i)]);
            if (added)
                added->AddHole(std::move(hole), model);
        }
    }
    for (const DIO_LINE3D& line : m_type->GetLines3D())
        model->AddLine3D({Transformed(placement, line.segment.start),
                          Transformed(placement, line.segment.end)});
}

namespace {

// The type's two-point line elements marked with the flag bit.
std::vector<const CDioElement*> FrameLines(const CDoorWindowType& type, int32_t flag)
{
    // The pointers are borrowed from the type and hold only as long as its elements are left
    // alone.
    std::vector<const CDioElement*> lines;
    for (const auto& element : type.Elements())
        if (element->GetKind() == CDioElement::KIND_LINE && (element->GetFlags() & flag) != 0 &&
            element->GetPointCount() >= 2)
            lines.push_back(element.get());
    return lines;
}

} // namespace

void CDoorWindow::AddSimplifiedSectionFaces(CFaceModel* model)
{
    CMatrix4 placement;
    CWall* wall = GetPlacement(placement);
    if (!wall)
        return;
    LIFT_GUARD<CFaceModel> guard(model);
    model->RaiseLift(wall->GetElevation());
    model->BeginGroup();
    m_type->Build(m_width, m_height, m_thickness);

    // The cut face: where the section line crosses the two long sides of the door's strip.
    SEGMENT2D line;
    // A section line that misses either long side, by passing beside the door or running along it,
    // gives no cut face.
    if (model->GetSectionSegment(line)) {
        double x[4], y[4];
        MakeStripCorners(x, y, X(0), Y(0), X(1), Y(1), m_thickness, m_thickness / 2.0 + m_delta);
        const SEGMENT2D sides[2] = {{{x[0], y[0]}, {x[3], y[3]}}, {{x[1], y[1]}, {x[2], y[2]}}};
        POINT2D crossing[2];
        bool both = true;
        for (int k = 0; k < 2; ++k)
            both = both && IntersectSegments(line, sides[k], crossing[k]) != 0;
        if (both) {
            FACE_POLYGON* face =
                model->AddVerticalQuad(crossing[0], crossing[1], m_elevation, m_elevation + m_height);
            face->edgeOn = 0;
            face->makesSection = 1;
            // Frame lines of the cut: across the wall in the type, along the cut here.
            const double dx = crossing[1].x - crossing[0].x, dy = crossing[1].y - crossing[0].y;
            const double length = std::hypot(dx, dy);
            const double depth = m_type->GetDesignDepth();
            // Guards the two divisions in onCut against a cut or a design depth of almost nothing.
            if (length > 1e-9 && depth > 1e-7) {
                const double sz = m_type->GetScaleZ();
                const auto onCut = [&](const POINT3D& p) {
                    // For a square cut through a door 0.3 thick with a design depth of 0.2, y =
                    // -0.1 maps to 0 and y = 0.1 to 0.3. Elevation and lift are added by hand,
                    // since these lines do not pass through the placement matrix.
                    const double along = p.y * length / depth + m_thickness / 2.0;
                    return POINT3D{crossing[0].x + dx / length * along, crossing[0].y + dy / length * along,
                                   p.z * sz + m_elevation + model->GetLift()};
                };
                for (const CDioElement* element : FrameLines(*m_type, CDioElement::FLAG_SECTION_CUT))
                    face->lines.push_back({onCut(element->GetPoint(0)), onCut(element->GetPoint(1))});
            }
        }
    }

    // The opening faces on both wall faces; the first outline's face on the side nearer the
    // section (the first on a tie) carries the frame lines seen through the opening.
    const double t = wall->GetThickness();
    const auto depthAt = [&](double y) {
        const POINT3D p = Transformed(placement, {0.0, y, 0.0});
        return model->SectionDepth(POINT2D{p.x, p.y});
    };
    const double nearY = depthAt(t / 2.0) < depthAt(-t / 2.0) ? t / 2.0 : -t / 2.0;
    bool first = true;
    for (const auto& outline : m_type->GetOpeningOutlines()) {
        for (const double y : {-t / 2.0, t / 2.0}) {
            const int n = outline->GetPointCount();
            auto face = NewFacePolygon(n);
            for (int i = 0; i < n; ++i) {
                POINT3D p = outline->points[size_t(i)];
                p.y = y;
                face->vertices[size_t(i)] = Transformed(placement, p);
            }
            FACE_POLYGON* added = model->AddFace(std::move(face), true);
            // Door parts are cut but leave no section outline.
            added->edgeOn = 0;
            added->makesSection = 0;
            // nearY comes from the same two expressions the loop runs through, so comparing the
            // doubles exactly is sound.
            if (!first || y != nearY)
                continue;
            const double sx = m_type->GetScaleX(), sz = m_type->GetScaleZ();
            const auto onFace = [&](const POINT3D& p) {
                // Elements are stored in the type's design sizes, so x and z are scaled here
                // before they are placed; y is replaced by that of the wall face.
                POINT3D q = Transformed(placement, {p.x * sx, y, p.z * sz});
                q.z += model->GetLift();
                return q;
            };
            for (const CDioElement* element : FrameLines(*m_type, CDioElement::FLAG_SECTION_OPENING))
                added->lines.push_back({onFace(element->GetPoint(0)), onFace(element->GetPoint(1))});
        }
        first = false;
    }
}

namespace {

// Front (y = -t/2) and back (y = +t/2) copies of every opening outline, placed.
struct OPENING_RINGS {
    std::vector<POINT3D> front;
    std::vector<POINT3D> back;
};

// The type's opening outlines placed in the wall; with clip, moved along the wall's axis
// into from..to (an opening an older file left past its wall), leaving out those that keep
// no width there.
std::vector<OPENING_RINGS> PlacedOpenings(const CDoorWindowType& type, const CMatrix4& placement,
                                         const CWall& wall, bool clip, double from, double to)
{
    const double t = wall.GetThickness();
    std::vector<OPENING_RINGS> rings;
    for (const auto& outline : type.GetOpeningOutlines()) {
        OPENING_RINGS ring;
        // Starts the wrong way round so that the first point sets both limits. An outline without
        // points keeps them so and is dropped below when clipping.
        double lo = 1.7e200, hi = -1.7e200;
        for (const POINT3D& p : outline->points) {
            ring.front.push_back(Transformed(placement, {p.x, -t / 2.0, p.z}));
            ring.back.push_back(Transformed(placement, {p.x, t / 2.0, p.z}));
            if (!clip)
                continue;
            const double along = ClampAlongWall3D(wall, from, to, ring.front.back());
            ClampAlongWall3D(wall, from, to, ring.back.back());
            lo = std::min(lo, along);
            hi = std::max(hi, along);
        }
        // An opening pushed wholly against one limit has no extent left along the wall.
        if (clip && !(hi - lo > kEndNudge))
            continue;
        rings.push_back(std::move(ring));
    }
    return rings;
}

} // namespace

void CDoorWindow::AddOpeningToWallFaces(FACE_POLYGON* left, FACE_POLYGON* right,
                                        CFaceModel* model) const
{
    CMatrix4 placement;
    // Without a type the placement is not asked for, and the null wall ends the call.
    CWall* wall = m_type ? GetPlacement(placement) : nullptr;
    if (!wall || !model)
        return;
    double lo = 0.0, hi = 0.0;
    const bool clip = GetClipOnWall(lo, hi);
    for (const OPENING_RINGS& ring : PlacedOpenings(*m_type, placement, *wall, clip, lo, hi)) {
        const int n = int(ring.front.size());
        if (n == 0)
            continue;
        auto front = NewFaceOutline(n);
        auto back = NewFaceOutline(n);
        front->points = ring.front;
        back->points = ring.back;
        // Either wall face may be null. Its hole is then left out, but the reveals are still
        // added.
        if (left)
            left->AddHole(std::move(front), model);
        if (right)
            right->AddHole(std::move(back), model);
        // Reveals of a round opening are many thin faces; their edges would hatch it.
        const bool edges = n <= 15;
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            auto reveal = NewFacePolygon(4);
            // Each reveal joins an edge of the front ring to the same edge of the back ring. Four
            // points give four reveals, the last running from point 3 to point 0.
            reveal->vertices = {ring.front[size_t(i)], ring.front[size_t(j)], ring.back[size_t(j)],
                                ring.back[size_t(i)]};
            reveal->edgeVisible.assign(4, edges ? 1 : 0);
            model->AddFace(std::move(reveal), true);
        }
    }
}

void CDoorWindow::AddOpeningToWallMesh(RENDER_POLYGON* left, RENDER_POLYGON* right,
                                       const std::string& texture, int32_t colour,
                                       CRenderer* scene) const
{
    CMatrix4 placement;
    CWall* wall = m_type ? GetPlacement(placement) : nullptr;
    if (!wall || !scene)
        return;
    // Takes the lift as the scene has it. Unlike AddRenderMesh, this does not raise it to the
    // wall's elevation.
    const double lift = scene->GetLift();
    double lo = 0.0, hi = 0.0;
    const bool clip = GetClipOnWall(lo, hi);
    for (const OPENING_RINGS& ring : PlacedOpenings(*m_type, placement, *wall, clip, lo, hi)) {
        const int n = int(ring.front.size());
        if (n == 0)
            continue;
        auto front = NewRenderOutline(n);
        auto back = NewRenderOutline(n);
        for (int i = 0; i < n; ++i) {
            // Only the holes get the lift added; the reveals below use the ring points as they
            // are, as AddRenderMesh does with its polygons.
            front->points[size_t(i)] = {ring.front[size_t(i)].x, ring.front[size_t(i)].y,
                                        ring.front[size_t(i)].z + lift};
            back->points[size_t(i)] = {ring.back[size_t(i)].x, ring.back[size_t(i)].y,
                                       ring.back[size_t(i)].z + lift};
        }
        if (left)
            left->AddHole(std::move(front));
        if (right)
            right->AddHole(std::move(back));
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            auto reveal = NewRenderPolygon(4);
            reveal->vertices = {ring.front[size_t(i)], ring.front[size_t(j)], ring.back[size_t(j)],
                                ring.back[size_t(i)]};
            // The reveals take the colour and texture passed in by the caller, not those of the
            // door's type.
            reveal->SetColourIndex(colour);
            scene->AddPolygon(std::move(reveal), texture, true);
        }
    }
}
