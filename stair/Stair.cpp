/*
 * Makes a stair definition a drawing object that can be drawn, snapped to, turned, copied, saved
 * and turned into faces for sections and rendering. CStair itself holds the insertion point,
 * vertex 0, and passes the geometry work to its CStairDefinition. The 2D plan is stored already
 * turned and offset and needs just the insertion point added, while node coordinates are local and
 * go through LocalToWorld. Faces are built by Regenerate3D when a section or render asks for them.
 * The definition can be null, and most methods then do nothing beyond their base part.
 */
#include "stair/Stair.h"

#include "drafting/BoxGrips.h"
#include "geometry/PlanRoutines.h"
#include "model/Command.h"
#include "model/DrawWnd.h"
#include "model/ObjectFactory.h"
#include "model/OutputDevice.h"
#include "model/TypeCodes.h"
#include "model/ZelFile.h"
#include "render/FaceModel.h"
#include "render/Renderer.h"
#include "stair/StairDefinition.h"
#include "stair/StairPlanElements.h"
#include "stair/StairPrimaryNode.h"
#include "stair/StairSecondaryNode.h"
#include "stair/StairSwitches.h"

namespace {

// The nodes snap tracking offers: those marked as snap points, in drawing coordinates.
void StairTrackingPoints(const CDrawObject& object, std::vector<POINT2D>& points)
{
    // The cast relies on this function being registered for OBJ_STAIR, the type that both CStair
    // constructors set.
    const CStair& stair = static_cast<const CStair&>(object);
    CStairDefinition* definition = stair.GetDefinition();
    if (!definition)
        return;
    // x and y are taken by value, so LocalToWorld changes these copies and not the node.
    const auto offer = [&](double x, double y) {
        stair.LocalToWorld(x, y);
        points.push_back(POINT2D{x, y});
    };
    for (const auto& node : definition->PrimaryNodes())
        if (node->IsSnapPoint())
            offer(node->GetX(true), node->GetY());
    for (const auto& node : definition->SecondaryNodes())
        if (node->IsSnapPoint())
            offer(node->GetX(), node->GetY());
}

// Returns a bool so that a static variable's initialiser can run it, which registers the class and
// its tracking points while statics are initialised.
bool Register()
{
    SetTrackingPointsProvider(OBJ_STAIR, &StairTrackingPoints);
    return RegisterObjectClass({OBJ_STAIR, "CStair", &CStair::ReadFromFile});
}

const bool registered = Register();

// The grip size a node grip is drawn with.
constexpr int32_t kNodeGripSize = 2;

} // namespace

CStair::CStair(CDrawWnd* window, std::unique_ptr<CStairDefinition> definition)
    : CDrawObject(window, 1), m_definition(std::move(definition))
{
    (void)registered;
    SetType(OBJ_STAIR);
}

// A constructor cannot return failure, so a bad record shows up as an error on the file, which
// ReadFromFile tests afterwards.
CStair::CStair(ZEL_FILE& file, CDrawWnd* window) : CDrawObject(window, 1)
{
    SetType(OBJ_STAIR);
    if (!ReadBase(file))
        return;
    // The rest of the class places the stair by X(0) and Y(0), so a record must hold exactly one
    // vertex.
    if (GetVertexCount() != 1) {
        file.SetDamaged();
        return;
    }
    auto definition = std::make_unique<CStairDefinition>();
    // The definition is taken over only once it has been read whole; after a failed read the
    // member stays null.
    if (definition->ReadBinary(file))
        m_definition = std::move(definition);
    else
        file.SetDamaged();
}

CStair::~CStair() = default;

std::unique_ptr<CDrawObject> CStair::ReadFromFile(ZEL_FILE& file, CDrawWnd* window, int32_t /*typeCode*/)
{
    auto stair = std::make_unique<CStair>(file, window);
    // Returning null here also destroys the partly read stair, which the unique_ptr still owns.
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return nullptr;
    return stair;
}

// Adds the offset, turns the result about the origin, then adds the insertion point. With angle 0,
// offset (2, 0) and insertion point (10, 5), the local point (1, 0) becomes (3, 0) and then (13,
// 5). Without a definition the point is left unchanged.
void CStair::LocalToWorld(double& x, double& y) const
{
    if (!m_definition)
        return;
    POINT2D p{x + m_definition->GetOffsetX(), y + m_definition->GetOffsetY()};
    POINT2D turned;
    RotateVector(p, turned, m_definition->GetAngle());
    x = turned.x + X(0);
    y = turned.y + Y(0);
}

// Undoes LocalToWorld in reverse order: insertion point, turn, offset. With the same numbers, (13,
// 5) goes back to (3, 0) and then (1, 0). A change to one of the two methods needs its mirror in
// the other.
void CStair::WorldToLocal(double& x, double& y) const
{
    if (!m_definition)
        return;
    POINT2D p{x - X(0), y - Y(0)};
    POINT2D turned;
    RotateVector(p, turned, -m_definition->GetAngle());
    x = turned.x - m_definition->GetOffsetX();
    y = turned.y - m_definition->GetOffsetY();
}

void CStair::DrawNodeGrip(double x, double y, int32_t colour)
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    device->SetPen(colour, 0, 1);
    // The marker size belongs to the window and serves other drawing too, so it is put back after
    // the grip.
    const int32_t size = m_window->GetMarkerSize();
    m_window->SetMarkerSize(kNodeGripSize);
    m_window->DrawPointMarker(x, y);
    m_window->SetMarkerSize(size);
}

// Erasing is drawing the same grip at the same place in the background colour, so the caller must
// pass the coordinates it was drawn with.
void CStair::EraseNodeGrip(double x, double y)
{
    if (m_window)
        DrawNodeGrip(x, y, m_window->GetBackgroundColour());
}

// Uses m_definition without a test, so the caller must have checked it, as Draw does.
void CStair::DrawPlan(COutputDevice& device, int32_t background)
{
    // The plan is stored placed but for the insertion point.
    const double x0 = X(0), y0 = Y(0);
    // Erase sets m_colour to this sentinel. The same shapes are then drawn in the background
    // colour in place of their own.
    const bool erasing = m_colour == kEraseSentinel;
    const auto pen = [&](int32_t colour) { device.SetPen(erasing ? background : colour, 0, 1); };
    for (const STAIR_PLAN_LINE& line : m_definition->PlanLines()) {
        pen(line.colour);
        // Line type 0 means solid and takes the solid drawing call, which leaves the device's
        // current line type alone.
        if (line.lineType) {
            device.SetLinetype(line.lineType);
            device.DrawLine(line.x1 + x0, line.y1 + y0, line.x2 + x0, line.y2 + y0);
        } else {
            device.DrawSolidLine(line.x1 + x0, line.y1 + y0, line.x2 + x0, line.y2 + y0);
        }
    }
    for (const STAIR_PLAN_ARC& arc : m_definition->PlanArcs()) {
        pen(arc.colour);
        if (arc.lineType) {
            device.SetLinetype(arc.lineType);
            device.DrawArc(arc.cx + x0, arc.cy + y0, arc.radius, arc.start, arc.end);
        } else {
            device.DrawSolidArc(arc.cx + x0, arc.cy + y0, arc.radius, arc.start, arc.end);
        }
    }
    for (const STAIR_PLAN_CIRCLE& circle : m_definition->PlanCircles()) {
        pen(circle.colour);
        device.DrawSolidCircle(circle.cx + x0, circle.cy + y0, circle.radius);
    }
    // Texts come last, so leaving here skips nothing but them.
    if (!StairSwitches().texts)
        return;
    for (const STAIR_PLAN_TEXT& text : m_definition->PlanTexts()) {
        // The device may overwrite the item: it draws a copy.
        TEXT_ITEM item = text.Item();
        // A text carries its colour in the item and not in the pen, so erasing has to replace it
        // here.
        if (erasing)
            item.colour = background;
        item.x += x0;
        item.y += y0;
        device.DrawText(&item);
    }
}

// Draws the plan first and the node grips over it. While erasing, the grips take the background
// colour too, so they go together with the plan.
void CStair::Draw()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || !m_definition)
        return;
    DrawPlan(*device, m_window->GetBackgroundColour());
    const int32_t colour =
        m_colour == kEraseSentinel ? m_window->GetBackgroundColour() : m_window->GetMarkerColour();
    // Node grips while a node-drag command runs, so that the user sees what can be dragged.
    const STAIR_SWITCHES& switches = StairSwitches();
    if (switches.primaryNodeDrag)
        for (const auto& node : m_definition->PrimaryNodes()) {
            // Unlike the plan, nodes are in the stair's own coordinates and need the whole
            // placement, not just the insertion point.
            double x = node->GetX(true), y = node->GetY();
            LocalToWorld(x, y);
            DrawNodeGrip(x, y, colour);
        }
    if (switches.secondaryNodeDrag)
        for (const auto& node : m_definition->SecondaryNodes()) {
            double x = node->GetX(), y = node->GetY();
            LocalToWorld(x, y);
            DrawNodeGrip(x, y, colour);
        }
}

// Draws the plan's lines, circles and arcs as solid shapes and leaves out texts and grips. It sets
// no pen, so the shapes come out in whatever pen the device has at the call.
void CStair::DrawRubberBand()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || !m_definition || HasFlags(OBJF_RUBBER_BAND_DRAWN))
        return;
    const double x0 = X(0), y0 = Y(0);
    for (const STAIR_PLAN_LINE& line : m_definition->PlanLines())
        device->DrawSolidLine(line.x1 + x0, line.y1 + y0, line.x2 + x0, line.y2 + y0);
    for (const STAIR_PLAN_CIRCLE& circle : m_definition->PlanCircles())
        device->DrawSolidCircle(circle.cx + x0, circle.cy + y0, circle.radius);
    for (const STAIR_PLAN_ARC& arc : m_definition->PlanArcs())
        device->DrawSolidArc(arc.cx + x0, arc.cy + y0, arc.radius, arc.start, arc.end);
}

void CStair::DrawGrips()
{
    DrawBoxCornerGrips(*this, m_window);
}

// The copy gets its own definition through Copy, so changing one stair leaves the other's
// definition alone. The base data is copied before the plan is regenerated. A stair without a
// definition is cloned without one.
std::unique_ptr<CDrawObject> CStair::Clone() const
{
    auto copy = std::make_unique<CStair>(m_window, m_definition ? m_definition->Copy() : nullptr);
    CopyBaseTo(*copy);
    if (copy->m_definition)
        copy->m_definition->Regenerate2D(true);
    return copy;
}

// This and the next two methods refuse midpoint, endpoint and nearest snaps, and leave the point
// untouched. Stair nodes are offered through StairTrackingPoints instead.
bool CStair::SnapMidpoint(POINT2D* /*point*/, bool /*createNode*/)
{
    return false;
}

bool CStair::SnapEndpoint(POINT2D* /*point*/, bool /*createNode*/)
{
    return false;
}

bool CStair::SnapNearest(POINT2D* /*point*/, bool /*createNode*/)
{
    return false;
}

// The angle is added to both the base object's plan angle and the definition's, since LocalToWorld
// turns by the definition's angle.
void CStair::Rotate(double angle, const POINT2D* centre)
{
    CDrawObject::Rotate(angle, centre);
    SetPlanAngle(GetPlanAngle() + angle);
    if (m_definition)
        m_definition->SetAngle(m_definition->GetAngle() + angle);
}

// Appends angle, x offset and y offset after the base object's numbers. RestorePlace must read
// them in this same order.
void CStair::SavePlace(std::vector<double>& numbers) const
{
    CDrawObject::SavePlace(numbers);
    if (m_definition)
        numbers.insert(numbers.end(), {m_definition->GetAngle(), m_definition->GetOffsetX(),
                                       m_definition->GetOffsetY()});
}

void CStair::RestorePlace(const std::vector<double>& numbers, size_t& at)
{
    CDrawObject::RestorePlace(numbers, at);
    // Three numbers must be left: with at = 2 and 5 numbers, the entries 2, 3 and 4 are read and
    // at moves to 5. Without a definition SavePlace added none, so at must not move.
    if (!m_definition || at + 3 > numbers.size())
        return;
    // The plan is drawn again from the placement by the regeneration that follows.
    m_definition->SetPlacement(numbers[at], numbers[at + 1], numbers[at + 2]);
    at += 3;
}

void CStair::Regenerate()
{
    if (m_definition)
        m_definition->Regenerate2D(true);
}

// Draws the stair once more with the sentinel as its colour, then puts the real colour back, as a
// later Draw would otherwise erase again.
void CStair::Erase()
{
    const int32_t colour = m_colour;
    m_colour = kEraseSentinel;
    Draw();
    m_colour = colour;
}

// Hands the stair to a section model as polygons grouped by solid, each group with the concrete
// style for hatch and joints. Does nothing without a model or a definition.
void CStair::AddSectionFaces(CFaceModel* model)
{
    if (!model || !m_definition)
        return;
    model->RaiseLift(m_elevation);
    const auto beginGroup = [model] {
        FACE_GROUP* group = model->BeginGroup();
        group->hatchKind = FACE_STYLE_CONCRETE;
        group->jointClass = FACE_STYLE_CONCRETE;
        return group;
    };
    FACE_GROUP* group = beginGroup();
    // Builds the faces anew before they are read, as the loop below takes them from the
    // definition.
    m_definition->Regenerate3D(true);
    const double x0 = X(0), y0 = Y(0);
    for (const STAIR_FACE& face : m_definition->Faces()) {
        // An empty face separates solids; a run of them opens one group.
        if (face.vertices.empty()) {
            // A new group is opened only if the current one has faces, so the sequence A, empty,
            // empty, B gives two groups, and a separator at the start opens none.
            if (group->FaceCount() > 0)
                group = beginGroup();
            continue;
        }
        const int n = int(face.vertices.size());
        auto polygon = NewFacePolygon(n);
        for (int i = 0; i < n; ++i) {
            const POINT3D& p = face.vertices[size_t(i)];
            polygon->vertices[size_t(i)] = {p.x + x0, p.y + y0, p.z};
            // The stair's flag of the edge from vertex i to i + 1 is the model's byte i.
            polygon->edgeVisible[size_t(i)] = size_t(i) < face.edges.size() ? face.edges[size_t(i)] : 1;
        }
        model->AddFace(std::move(polygon), true);
    }
}

// Differs from AddSectionFaces in putting the whole stair into one group, where empty faces are
// just skipped, and in passing on each face's colour and material. When the scene takes selected
// objects only, an unselected stair adds nothing.
void CStair::AddRenderMesh(CRenderer* scene)
{
    if (!scene || !m_definition || (scene->IsSelectedOnly() && !IsSelected()))
        return;
    scene->RaiseLift(m_elevation);
    scene->BeginGroup();
    m_definition->Regenerate3D(true);
    const double x0 = X(0), y0 = Y(0);
    for (const STAIR_FACE& face : m_definition->Faces()) {
        if (face.vertices.empty())
            continue;
        const int n = int(face.vertices.size());
        auto polygon = NewRenderPolygon(n);
        for (int i = 0; i < n; ++i) {
            const POINT3D& p = face.vertices[size_t(i)];
            polygon->vertices[size_t(i)] = {p.x + x0, p.y + y0, p.z};
        }
        // The colour must be set before the polygon is moved into the scene, as the pointer is
        // empty afterwards.
        polygon->SetColourIndex(face.colour);
        scene->AddPolygon(std::move(polygon), face.material, true);
    }
}

void CStair::Write(ZEL_FILE* file, GPD_FILE* /*text*/) const
{
    // Stairs have no block in the model file.
    if (!file)
        return;
    // Base data first, then the definition, in the order the reading constructor expects.
    WriteBase(*file);
    // The reading constructor requires a definition after the base data, so a stair without one
    // writes a default definition to keep the stream in step.
    if (m_definition)
        m_definition->WriteBinary(*file);
    else
        CStairDefinition().WriteBinary(*file);
}
