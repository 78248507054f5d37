#include "architecture/Wall.h"

#include "architecture/DoorWindow.h"

#include "drafting/PrimitiveObjects.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/PlanRoutines.h"
#include "model/SettingsFields.h"
#include "model/DrawWnd.h"
#include "model/GpdFile.h"
#include "model/Node.h"
#include "model/ObjectClassification.h"
#include "model/ObjectFactory.h"
#include "model/Settings.h"
#include "model/TypeCodes.h"
#include "model/ZelFile.h"
#include "platform/Cp1254.h"
#include "platform/ModalDriver.h"
#include "structure/MemberEnds.h"
#include "utilities/MessageBoxes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <typeinfo>
#include <utility>

namespace {

constexpr int IDS_SLAB_ERASE_QUESTION = 21930;

int32_t ClampColourIndex(int32_t colour)
{
    return std::clamp(colour, int32_t(0), CDrawObject::kMaxColour);
}

// ---- the hooks through which joints, undo records and other kinds reach walls ----
// Other classes may carry a wall's type code (test probes, objects being read), so each hook
// acts only on a real wall.

// An object of exactly this class is told apart first: the joins at a joint ask twice per
// pair of walls, and a cast through the class tree cost more than the crossing they then find.
CWall* AsWall(CDrawObject& object)
{
    if (typeid(object) == typeid(CWall))
        return static_cast<CWall*>(&object);
    return dynamic_cast<CWall*>(&object);
}

const CWall* AsWall(const CDrawObject& object)
{
    if (typeid(object) == typeid(CWall))
        return static_cast<const CWall*>(&object);
    return dynamic_cast<const CWall*>(&object);
}

void JoinWalls(CDrawObject& object, CDrawObject& neighbour, int32_t edge, int32_t neighbourEdge,
               CNode& node, int outline)
{
    CWall* wall = AsWall(object);
    CWall* other = AsWall(neighbour);
    if (wall && other)
        wall->JoinAtNode(*other, edge, neighbourEdge, node, outline != 0);
}

void NoteWallJoinedAt(CDrawObject& object, const CNode& joint, int32_t before, int32_t after)
{
    if (CWall* wall = AsWall(object))
        wall->NoteJoinedAt(joint, before, after);
}

bool WallMeetsAsJoinedAt(const CDrawObject& object, const CNode& joint, int32_t* neighbours)
{
    const CWall* wall = AsWall(object);
    return wall && (neighbours ? wall->StandsAsJoinedAt(joint, neighbours) : wall->MeetsAsJoinedAt(joint));
}

OUTLINE_LIST* PlasterSegments(CDrawObject& object)
{
    CWall* wall = AsWall(object);
    return wall ? &wall->GetPlasterSegments() : nullptr;
}

std::vector<POINT2D> PlasterSide(const CDrawObject& object, int side)
{
    const CWall* wall = AsWall(object);
    return wall ? wall->GetPlasterStripCorners(side) : std::vector<POINT2D>();
}

void GetEndOffset(const CDrawObject& object, int end, double* dx, double* dy)
{
    const CWall* wall = AsWall(object);
    const POINT2D offset = wall ? wall->GetEndOffset(end & 1) : POINT2D{};
    *dx = offset.x;
    *dy = offset.y;
}

void SetEndOffset(CDrawObject& object, int end, double dx, double dy)
{
    if (CWall* wall = AsWall(object))
        wall->SetEndOffset(end & 1, {dx, dy});
}

// A parameter edit keeps the height and plaster thickness, and the three hatch values.
void GetParameters(const CDrawObject& object, WALL_PARAMETERS* parameters)
{
    const CWall* wall = AsWall(object);
    if (!wall)
        return;
    parameters->values[0] = wall->GetHeight();
    parameters->values[1] = wall->GetPlasterThickness();
    parameters->ints[0] = wall->GetHatchPattern();
    parameters->ints[1] = wall->GetHatchColour();
    parameters->ints[2] = wall->GetHatchBackground();
}

void SetParameters(CDrawObject& object, const WALL_PARAMETERS& parameters)
{
    CWall* wall = AsWall(object);
    if (!wall)
        return;
    wall->SetHeight(parameters.values[0]);
    wall->SetPlasterThickness(parameters.values[1]);
    wall->SetHatch(parameters.ints[0], parameters.ints[1], parameters.ints[2]);
}

POINT2D CornerPoint(const CDrawObject& object, int index)
{
    POINT2D point{};
    if (const CWall* wall = AsWall(object))
        wall->GetCornerPoint(index, &point);
    return point;
}

const OBJECT_FIELDS kFields = [] {
    OBJECT_FIELDS fields;
    fields.getVertexDelta = &GetEndOffset;
    fields.setVertexDelta = &SetEndOffset;
    fields.getWallParameters = &GetParameters;
    fields.setWallParameters = &SetParameters;
    fields.cornerPoint = &CornerPoint;
    return fields;
}();

const bool registered = [] {
    bool ok = true;
    for (const int32_t code : {OBJ_WALL, OBJ_ARCH_SLAB_EDGE}) {
        OBJECT_CLASS_REGISTRATION registration;
        registration.typeCode = code;
        registration.className = "CWall";
        registration.readFromFile = &CWall::ReadFromFile;
        registration.joinAtNode = &JoinWalls;
        registration.secondOutline = &PlasterSegments;
        registration.plasterSide = &PlasterSide;
        registration.fields = &kFields;
        registration.noteJoinedAt = &NoteWallJoinedAt;
        registration.meetsAsJoinedAt = &WallMeetsAsJoinedAt;
        ok = RegisterObjectClass(registration) && ok;
    }
    return ok && RegisterGpdCreator("WALL", &CWall::CreateWallFromGpd) &&
           RegisterGpdCreator("ASEDGE", &CWall::CreateEdgeFromGpd);
}();

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and files

CWall::CWall(CDrawWnd* window, int32_t type) : CDrawObject(window, 2)
{
    (void)registered;
    LendOutlineRoom();
    SetType(type);
    LoadDefaults();
    AddNodeSlots(2);
    m_excludedMode = 1;
    if (type == OBJ_ARCH_SLAB_EDGE) {
        m_thickness = 0.0;
        m_delta = 0.0;
        m_requestedDelta = 0.0;
        m_weight = 0.0;
        m_plasterThickness = 0.0;
    }
}

CWall::CWall(ZEL_FILE& file, CDrawWnd* window, int32_t type) : CDrawObject(window, 2)
{
    LendOutlineRoom();
    SetType(type);
    if (!ReadBase(file))
        return;
    // Every operation of a wall reads two vertices and two joints.
    if (GetVertexCount() != 2 || GetNodeCount() != 2) {
        file.SetDamaged();
        return;
    }
    file.ReadDouble(m_weight);
    file.ReadCoordinate(m_plasterThickness);
    file.ReadInt(m_plasterColour);
    file.ReadCoordinate(m_height);
    file.ReadInt(m_hatchColour);
    file.ReadInt(m_hatchBackground);
    file.ReadInt(m_hatchPattern);
    file.ReadString(m_texture, kMaxTextureChars + 1);
    for (double& level : m_levels)
        file.ReadCoordinate(level);
    file.ReadCoordinate(m_endOffset[0].x);
    file.ReadCoordinate(m_endOffset[0].y);
    file.ReadCoordinate(m_endOffset[1].x);
    file.ReadCoordinate(m_endOffset[1].y);
    m_plasterColour = ClampColourIndex(m_plasterColour);
    m_hatchColour = ClampColourIndex(m_hatchColour);
    m_hatchBackground = ClampColourIndex(m_hatchBackground);
    m_requestedDelta = m_delta;
}

void CWall::LendOutlineRoom()
{
    // The lines the layout in Wall.h counts on: what a joint's edit reads of the walls it does
    // not rebuild ends where a line ends, and so do the outline's first two carriers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static_assert(offsetof(CWall, m_hatchPattern) % 64 == 0 && offsetof(CWall, m_outlineCarrierRoom) % 64 == 0,
                  "the wall's fields have moved off the lines its layout counts on");
#pragma GCC diagnostic pop
    m_outline.Lend(m_outlineRoom, kOutlineRoom, m_outlineCarrierRoom, kOutlineRoom);
    m_plaster.Lend(m_plasterRoom, kPlasterRoom, m_plasterCarrierRoom, kPlasterRoom);
}

CWall::~CWall() = default;

std::unique_ptr<CDrawObject> CWall::ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                 int32_t typeCode)
{
    auto wall = std::make_unique<CWall>(file, window, typeCode);
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return nullptr;
    return wall;
}

namespace {

CDrawObject* CreateFromGpd(GPD_FILE& file, CDrawWnd* window, int32_t type)
{
    if (!window)
        return nullptr;
    auto wall = std::make_unique<CWall>(window, type);
    if (!wall->ReadKeywords(file))
        return nullptr;
    CWall* result = wall.get();
    window->GetObjects().Add(wall.release());
    result->ConnectToNodes();
    return result;
}

} // namespace

CDrawObject* CWall::CreateWallFromGpd(GPD_FILE& file, CDrawWnd* window)
{
    return CreateFromGpd(file, window, OBJ_WALL);
}

CDrawObject* CWall::CreateEdgeFromGpd(GPD_FILE& file, CDrawWnd* window)
{
    return CreateFromGpd(file, window, OBJ_ARCH_SLAB_EDGE);
}

bool CWall::ReadKeywords(const GPD_FILE& file)
{
    CDrawObject::ReadKeywords(file);
    if (GetVertexCount() != 2)
        return false;
    file.GetDouble("WEIGHT", m_weight, 0.0);
    file.GetCoordinate("PLASTERTHICK", m_plasterThickness);
    m_plasterColour = 0;
    file.GetInt("PLASTERCOLOR", m_plasterColour);
    m_plasterColour = ClampColourIndex(m_plasterColour);
    file.GetCoordinate("HEIGHT", m_height);
    file.GetCoordinate("LEFTELEV1", m_levels[0]);
    file.GetCoordinate("LEFTELEV2", m_levels[1]);
    file.GetCoordinate("RIGHTELEV1", m_levels[2]);
    file.GetCoordinate("RIGHTELEV2", m_levels[3]);
    file.GetCoordinate("DELTAX0", m_endOffset[0].x);
    file.GetCoordinate("DELTAX1", m_endOffset[1].x);
    file.GetCoordinate("DELTAY0", m_endOffset[0].y);
    file.GetCoordinate("DELTAY1", m_endOffset[1].y);
    return true;
}

void CWall::Write(ZEL_FILE* file, GPD_FILE* text) const
{
    if (file) {
        WriteBase(*file);
        file->WriteDouble(m_weight);
        file->WriteDouble(m_plasterThickness);
        file->WriteInt(m_plasterColour);
        file->WriteDouble(m_height);
        file->WriteInt(m_hatchColour);
        file->WriteInt(m_hatchBackground);
        file->WriteInt(m_hatchPattern);
        file->WriteString(m_texture, kMaxTextureChars + 1);
        for (const double level : m_levels)
            file->WriteDouble(level);
        file->WriteDouble(m_endOffset[0].x);
        file->WriteDouble(m_endOffset[0].y);
        file->WriteDouble(m_endOffset[1].x);
        file->WriteDouble(m_endOffset[1].y);
    }
    if (text) {
        text->BeginObjectBlock(*this);
        WriteKeywords(*text);
        text->WriteDouble("WEIGHT", m_weight);
        text->WriteDouble("PLASTERTHICK", m_plasterThickness);
        text->WriteInt("PLASTERCOLOR", m_plasterColour);
        text->WriteDouble("HEIGHT", m_height);
        text->WriteDouble("LEFTELEV1", m_levels[0]);
        text->WriteDouble("LEFTELEV2", m_levels[1]);
        text->WriteDouble("RIGHTELEV1", m_levels[2]);
        text->WriteDouble("RIGHTELEV2", m_levels[3]);
        text->WriteDouble("DELTAX0", m_endOffset[0].x);
        text->WriteDouble("DELTAX1", m_endOffset[1].x);
        text->WriteDouble("DELTAY0", m_endOffset[0].y);
        text->WriteDouble("DELTAY1", m_endOffset[1].y);
        text->EndObjectBlock(*this);
    }
}

std::unique_ptr<CDrawObject> CWall::Clone() const
{
    auto copy = std::make_unique<CWall>(m_window, m_type);
    CopyBaseTo(*copy);
    copy->m_texture = m_texture;
    copy->m_thickness = m_thickness;
    copy->m_delta = m_delta;
    copy->m_requestedDelta = m_requestedDelta;
    copy->m_weight = m_weight;
    copy->m_leftFace = m_leftFace;
    copy->m_plasterThickness = m_plasterThickness;
    copy->m_plasterColour = m_plasterColour;
    copy->m_height = m_height;
    copy->m_hatchPattern = m_hatchPattern;
    copy->m_hatchColour = m_hatchColour;
    copy->m_hatchBackground = m_hatchBackground;
    std::copy(std::begin(m_levels), std::end(m_levels), copy->m_levels);
    copy->m_endOffset[0] = m_endOffset[0];
    copy->m_endOffset[1] = m_endOffset[1];
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Fields

int32_t CWall::GetDrawnHatchPattern() const
{
    return m_hatchPattern >= kNoHatch && m_hatchPattern <= kLastHatch ? m_hatchPattern : kNoHatch;
}

void CWall::SetHatch(int32_t pattern, int32_t colour, int32_t background)
{
    m_hatchPattern = pattern;
    m_hatchColour = colour;
    m_hatchBackground = background;
}

void CWall::SetTexture(const std::string& name)
{
    m_texture = Utf8Truncate(name, kMaxTextureChars);
}

double CWall::GetMeanHeight() const
{
    return m_height + ((m_levels[1] - m_levels[0]) + (m_levels[3] - m_levels[2])) / 2.0;
}

double CWall::GetMeanLength() const
{
    POINT2D c[5];
    for (int i : {0, 1, 3, 4})
        GetCornerPoint(i, &c[i]);
    return (std::hypot(c[0].x - c[3].x, c[0].y - c[3].y) +
            std::hypot(c[1].x - c[4].x, c[1].y - c[4].y)) /
           2.0;
}

// ---------------------------------------------------------------------------------------------
// Direction and joints

void CWall::NormalizeDirection()
{
    double a = LineAngle(X(0), Y(0), X(1), Y(1));
    if (PointsLeftward(a)) {
        // DELTA and the level offsets belong to the stored direction: they stay.
        ExchangeMemberEnds(*this);
        // Read from the ends as they now stand (not the old direction turned by half a
        // circle), so that a wall turned here and one met already turned have the same angle
        // to the bit.
        a = LineAngle(X(0), Y(0), X(1), Y(1));
        // The openings stay where they stand: they are measured from the other end now.
        for (int i = 0; i < GetChildCount(); ++i)
            if (auto* door = dynamic_cast<CDoorWindow*>(GetChild(i)); door && door->GetHostWall() == this)
                door->FollowWallReversal(*this);
    }
    m_planAngle = a;
}

void CWall::ApplyRequestedDelta()
{
    const double a = LineAngle(X(0), Y(0), X(1), Y(1));
    m_delta = PointsLeftward(a) ? m_thickness - m_requestedDelta : m_requestedDelta;
}

void CWall::AttachEndToNode(int i)
{
    if (i == 0 || i == 1)
        AttachMemberEndToNode(*this, i);
}

CNode* CWall::ConnectEnd(int i)
{
    AttachEndToNode(i);
    CNode* node = GetNode(i);
    if (node)
        node->Attach(*this);
    return node;
}

CDrawObject* CWall::AddToDrawing(CDrawWnd* window, bool flag)
{
    CDrawObject* result = CDrawObject::AddToDrawing(window, flag);
    if (result == this) {
        ConnectEnd(0);
        ConnectEnd(1);
    }
    return result;
}

void CWall::FollowNodes()
{
    // An end whose joint is gone keeps its vertex until Rejoin gives it one again.
    FollowMemberNodes(*this);
    NormalizeDirection();
}

void CWall::NoteJoinedAt(const CNode& joint, int32_t before, int32_t after)
{
    if (GetNodeCount() != 2 || GetVertexCount() != 2)
        return;
    const int slot = GetNodeId(0) == joint.GetId() ? 0 : 1;
    if (GetNodeId(slot) != joint.GetId())
        return;
    const double ends[4] = {X(0), Y(0), X(1), Y(1)};
    if (std::memcmp(ends, m_joinedEnds, sizeof ends) != 0) {
        // The other joint joined the wall at other ends: its neighbours there no longer meet
        // these.
        std::memcpy(m_joinedEnds, ends, sizeof ends);
        m_joinedAt[1 - slot].joint = 0;
    }
    m_joinedAt[slot] = JOINED_AT{joint.GetId(), {before, after}};
}

bool CWall::MeetsAsJoinedAt(const CNode& joint) const
{
    if (GetNodeCount() != 2 || GetVertexCount() != 2 || GetNodeId(0) == GetNodeId(1))
        return false;
    const int slot = GetNodeId(0) == joint.GetId() ? 0 : 1;
    if (GetNodeId(slot) != joint.GetId() || m_joinedAt[slot].joint != joint.GetId())
        return false;
    // The ends as FollowNodes will set them (the same sums, so the same bits).
    double ends[4];
    for (int end : {0, 1}) {
        const CNode* node = GetNode(end);
        if (!node)
            return false;
        ends[2 * end] = node->GetX() + m_endOffset[end].x;
        ends[2 * end + 1] = node->GetY() + m_endOffset[end].y;
    }
    if (std::memcmp(ends, m_joinedEnds, sizeof ends) != 0)
        return false;
    // Pointing leftward, the wall would be turned round as it follows its joints: its sides
    // then trade places, which the neighbours never met.
    return !PointsLeftward(LineAngle(ends[0], ends[1], ends[2], ends[3]));
}

bool CWall::StandsAsJoinedAt(const CNode& joint, int32_t neighbours[2]) const
{
    if (!MeetsAsJoinedAt(joint))
        return false;
    const double ends[4] = {X(0), Y(0), X(1), Y(1)};
    if (std::memcmp(ends, m_joinedEnds, sizeof ends) != 0)
        return false;
    const JOINED_AT& at = m_joinedAt[GetNodeId(0) == joint.GetId() ? 0 : 1];
    neighbours[0] = at.neighbours[0];
    neighbours[1] = at.neighbours[1];
    return true;
}

void CWall::ConnectToNodes()
{
    ConnectEnd(0);
    ConnectEnd(1);
}

void CWall::ConnectRestored()
{
    ConnectToNodes();
    AdoptDimensionChildren(*this);
}

void CWall::Reconnect()
{
    DetachMemberEnds(*this);
    // The body where the wall stands now, not where it stood before a move or its undo.
    Regenerate();
    // The ends are only attached; they are not joined here. What is moved or put back with
    // this wall (the other walls of a move, the beams and walls at the joints an undo puts
    // back) may still have its outline from before, and a join against such an outline marks
    // an end as free for good (marks are only ever set). Every update after a Reconnect ends
    // in a regeneration around the wall, which joins its joints once all of them stand.
    for (int i = 0; i < 2; ++i)
        ConnectEnd(i);
}

void CWall::Disconnect()
{
    DetachMemberEnds(*this);
    for (int i = 0; i < GetChildCount(); ++i) {
        CDrawObject* child = GetChild(i);
        if (child && IsDimension(*child) && !AreOtherLinksSelected(this, *child))
            child->RemoveParent(*this);
    }
}

void CWall::SelectDependents()
{
    for (int i = 0; i < GetChildCount(); ++i) {
        CDrawObject* child = GetChild(i);
        if (!child)
            continue;
        if (child->GetType() == OBJ_SLAB) {
            if (child->IsSelected())
                continue;
            if (MessageBoxRes(IDS_SLAB_ERASE_QUESTION, MB_YESNO | MB_ICONQUESTION) == IDYES) {
                child->SetFlags(OBJF_SELECTED, true);
                child->SelectDependents();
            } else {
                Deselect(true);
                return;
            }
        } else if (child->GetType() == OBJ_DOOR_WINDOW) {
            child->SetFlags(OBJF_SELECTED, true);
        } else if (IsDimension(*child) && AreOtherLinksSelected(this, *child)) {
            child->SetFlags(OBJF_SELECTED, true);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Snaps and segments

bool CWall::SnapMidpoint(POINT2D* point, bool createNode)
{
    point->x = (X(0) + X(1)) / 2.0;
    point->y = (Y(0) + Y(1)) / 2.0;
    if (createNode && m_window)
        m_window->SetSnappedNode(m_window->FindOrCreateNode(point->x, point->y));
    return true;
}

bool CWall::SnapEndpoint(POINT2D* /*point*/, bool /*createNode*/)
{
    return false;
}

bool CWall::SnapNearest(POINT2D* point, bool createNode)
{
    // The distance along the axis is taken without its sign, as walls have always snapped.
    if (SnapMemberNearest(*this, point, createNode))
        return true;
    // A wall of no length offers its start.
    *point = {X(0), Y(0)};
    if (createNode && m_window)
        m_window->SetSnappedNode(m_window->FindOrCreateNode(point->x, point->y));
    return true;
}

bool CWall::GetSegment(SEGMENT2D* segment) const
{
    *segment = {{X(0), Y(0)}, {X(1), Y(1)}};
    return true;
}

bool CWall::GetLine(LINE2D* line) const
{
    line->FromPoints({X(0), Y(0)}, {X(1), Y(1)});
    line->Normalize();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Defaults

void CWall::LoadDefaults()
{
    const CRawRecord r = TheSettings().Record(WALL_DEFAULTS);
    const double t0 = m_thickness;
    const double d0 = m_delta;
    const double t = r.GetDouble(WallField::Thickness);
    m_elevation = r.GetDouble(WallField::Elevation);
    m_thickness = t;
    m_delta = r.GetDouble(WallField::Delta);
    if (IsObjectEditing()) {
        // A wall aligned on its upper face, its centre or its lower face keeps that alignment.
        if (std::fabs(d0) <= 1e-7)
            m_delta = 0.0;
        if (std::fabs(d0 - t0 / 2.0) <= (std::fabs(t0 / 2.0) + 1.0) * 1e-7)
            m_delta = t / 2.0;
        if (std::fabs(d0 - t0) <= (std::fabs(t0) + 1.0) * 1e-7)
            m_delta = t;
    }
    m_requestedDelta = r.GetDouble(WallField::Delta);
    m_weight = r.GetDouble(WallField::Weight);
    const bool plaster = r.GetByte(WallField::PlasterOn) != 0;
    SetFlags2(OBJF2_PLASTER, plaster);
    m_plasterThickness = plaster ? r.GetDouble(WallField::PlasterThickness) : 0.0;
    m_plasterColour = r.GetInt(WallField::PlasterColour);
    m_colour = r.GetInt(WallField::Colour);
    m_height = r.GetDouble(WallField::Height);
    m_hatchPattern = r.GetInt(WallField::HatchPattern);
    m_hatchColour = r.GetInt(WallField::HatchColour);
    m_hatchBackground = r.GetInt(WallField::HatchBackground);
    SetTexture(r.GetText(WallField::Texture, WallField::TextureSize));
    m_levels[0] = r.GetDouble(WallField::LeftBottom);
    m_levels[1] = r.GetDouble(WallField::LeftTop);
    m_levels[2] = r.GetDouble(WallField::RightBottom);
    m_levels[3] = r.GetDouble(WallField::RightTop);
}

void CWall::StoreDefaults()
{
    CRawRecord r = TheSettings().Record(WALL_DEFAULTS);
    r.SetDouble(WallField::Elevation, m_elevation);
    r.SetDouble(WallField::Thickness, m_thickness);
    r.SetDouble(WallField::Delta, m_delta);
    r.SetDouble(WallField::Weight, m_weight);
    r.SetByte(WallField::PlasterOn, HasPlaster() ? 1 : 0);
    r.SetDouble(WallField::PlasterThickness, m_plasterThickness);
    r.SetDouble(WallField::Height, m_height);
    r.SetInt(WallField::Colour, m_colour);
    r.SetInt(WallField::PlasterColour, m_plasterColour);
    r.SetInt(WallField::HatchPattern, m_hatchPattern);
    r.SetInt(WallField::HatchColour, m_hatchColour);
    r.SetInt(WallField::HatchBackground, m_hatchBackground);
    r.SetText(WallField::Texture, WallField::TextureSize, m_texture);
    r.SetDouble(WallField::LeftBottom, m_levels[0]);
    r.SetDouble(WallField::LeftTop, m_levels[1]);
    r.SetDouble(WallField::RightBottom, m_levels[2]);
    r.SetDouble(WallField::RightTop, m_levels[3]);
}

namespace {

// The fields StoreDefaults and LoadDefaults carry, for an edit of several walls.
const bool wallFieldsRegistered = RegisterSettingsFields(
    WALL_DEFAULTS,
    {{WallField::Thickness, 8}, {WallField::Elevation, 8}, {WallField::Delta, 8}, {WallField::Weight, 8},
     {WallField::PlasterOn, 1}, {WallField::PlasterThickness, 8}, {WallField::Height, 8},
     {WallField::Colour, 4}, {WallField::PlasterColour, 4}, {WallField::HatchPattern, 4},
     {WallField::HatchColour, 4}, {WallField::HatchBackground, 4}, {WallField::LeftBottom, 8},
     {WallField::RightBottom, 8}, {WallField::LeftTop, 8}, {WallField::RightTop, 8},
     {WallField::Texture, WallField::TextureSize}});

}  // namespace
