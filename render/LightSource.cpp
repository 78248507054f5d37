/*
 * Implements one plan object that is either a light or a camera, told apart by m_kind: its file
 * record, its defaults, its plan symbol and its part in rendering. The position is the single
 * vertex and the direction is the base class's plan angle; both are shared by the symbol, the
 * render light and the render eye. Angles are held in degrees and become radians only where a sine
 * or cosine is taken. StoreDefaults and LoadDefaults mirror each other, as do Write and the
 * reading constructor, so a new field has to go into both halves of each pair and into Clone.
 * Lights refresh the picture windows when they change, while a camera deals with its own window.
 */
#include "render/LightSource.h"

#include "geometry/ColorPalette.h"
#include "model/Command.h"
#include "model/DrawWnd.h"
#include "model/MainFrameServices.h"
#include "model/ObjectFactory.h"
#include "model/ObjectFields.h"
#include "model/OutputDevice.h"
#include "model/TextItem.h"
#include "model/TypeCodes.h"
#include "model/ZelFile.h"
#include "model/RawBlock.h"
#include "model/SettingsFields.h"
#include "model/Story.h"
#include "geometry/PlanRoutines.h"
#include "platform/MessagePump.h"
#include "platform/StringTable.h"
#include "render/CameraView.h"
#include "render/Renderer.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Where a camera stands and how it looks up and tilts, for the camera move's undo record.
const OBJECT_FIELDS kFields = [] {
    OBJECT_FIELDS fields;
    // The casts in both accessors are unchecked: they rely on this table being registered for
    // OBJ_LIGHT, whose objects are of this class.
    fields.getCameraPosition = [](const CDrawObject& object, CAMERA_POSITION* position) {
        const auto& camera = static_cast<const CLightSource&>(object);
        *position = {camera.Vertex(0), camera.GetUpAngle(), camera.GetTilt()};
    };
    fields.setCameraPosition = [](CDrawObject& object, const CAMERA_POSITION& position) {
        auto& camera = static_cast<CLightSource&>(object);
        camera.SetVertex(0, position.point.x, position.point.y, position.point.z);
        camera.SetUpAngle(position.first);
        camera.SetTilt(position.third);
    };
    return fields;
}();

// Stands below kFields on purpose: statics of one source file are initialised from top to bottom,
// so the table is filled before its address is handed out.
const bool registered = [] {
    OBJECT_CLASS_REGISTRATION registration;
    registration.typeCode = OBJ_LIGHT;
    registration.className = "CLightSource";
    registration.readFromFile = &CLightSource::ReadFromFile;
    registration.fields = &kFields;
    return RegisterObjectClass(registration);
}();
// The context menu offers placing another object of the same kind.
const bool menuKindInstalled = [] {
    SetMenuKindReader(OBJ_LIGHT, [](const CDrawObject& object) {
        const auto* light = dynamic_cast<const CLightSource*>(&object);
        // 0 is none of the kinds, which run from 1 to 4.
        return light ? light->GetKind() : 0;
    });
    return true;
}();

// The fields StoreDefaults and LoadDefaults carry, the same in the light and the camera record,
// for an edit of several lights or cameras.
const bool fieldsRegistered = [] {
    namespace F = LightDefaultsField;
    // Each pair is an offset and a size in bytes: 8 for a double, 4 for an int32, 1 for a byte.
    // The sizes must agree with the setters used in StoreDefaults.
    for (SettingsRecord record : {LIGHT_DEFAULTS, LIGHT_DEFAULTS_2})
        RegisterSettingsFields(record, {{F::Intensity, 8}, {F::Number, 4}, {F::Height, 8}, {F::Attenuation, 8},
                                        {F::ConeAngle, 8}, {F::UpAngle, 8}, {F::Direction, 8}, {F::LightColour, 4},
                                        {F::DrawColour, 4}, {F::TextColour, 4}, {F::Tilt, 8}, {F::ActiveByDay, 1}});
    return true;
}();

constexpr double kDegree = std::numbers::pi / 180.0;

} // namespace

CLightSource::CLightSource(CDrawWnd* window, int32_t kind) : CDrawObject(window, 1), m_kind(kind)
{
    (void)registered;
    (void)menuKindInstalled;
    (void)fieldsRegistered;
    SetType(OBJ_LIGHT);
    SetName(ResText(kind == KIND_CAMERA ? IDS_CAMERA_NAME : IDS_LIGHT_NAME));
    // Has to follow the setting of m_kind, which picks both the record and the fields read from
    // it. Called from a constructor, it runs this class's version even for a derived object.
    LoadDefaults();
}

CLightSource::CLightSource(ZEL_FILE& file, CDrawWnd* window) : CDrawObject(window, 1)
{
    SetType(OBJ_LIGHT);
    // A failed base record leaves the members at their initial values; ReadFromFile then asks the
    // stream whether there was an error.
    if (!ReadBase(file))
        return;
    // The coordinates wait in locals until the checks below have shown that there is exactly one
    // vertex to put them in.
    double x = 0.0, y = 0.0, z = 0.0;
    file.ReadInt(m_kind);
    file.ReadCoordinate(x);
    file.ReadCoordinate(y);
    file.ReadCoordinate(z);
    file.ReadInt(m_lightColour);
    file.ReadCoordinate(m_intensity);
    file.ReadDouble(m_upAngle);
    file.ReadDouble(m_attenuation);
    file.ReadDouble(m_coneAngle);
    file.ReadInt(m_drawColour);
    file.ReadByte(m_activeByDay);
    file.ReadInt(m_number);
    file.ReadDouble(m_tilt);
    file.ReadInt(m_textColour);
    // A kind such as 0 or 5 would otherwise slip into the default branches, drawn as a camera but
    // rendered as a point light.
    if (m_kind < KIND_POINT || m_kind > KIND_CAMERA || GetVertexCount() != 1) {
        file.SetDamaged();
        return;
    }
    SetVertex(0, x, y, z);
}

CLightSource::~CLightSource()
{
    // The window keeps a link back to its camera and must drop it before the camera is gone.
    if (m_view)
        m_view->ForgetCamera();
}

std::unique_ptr<CDrawObject> CLightSource::ReadFromFile(ZEL_FILE& file, CDrawWnd* window, int32_t /*typeCode*/)
{
    auto light = std::make_unique<CLightSource>(file, window);
    // A constructor cannot return a failure, so the stream is asked. On an error the half-read
    // object is freed here and the caller gets null.
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return nullptr;
    return light;
}

SettingsRecord CLightSource::DefaultsRecordOf(int32_t kind)
{
    return kind == KIND_CAMERA ? LIGHT_DEFAULTS_2 : LIGHT_DEFAULTS;
}

bool CLightSource::StepByKey(int key, int steps)
{
    const double angle = 2.0 * steps;
    // The direction belongs to the base class, so it is changed in a copy and written back after
    // normalising. With 3 steps to the left, 358 becomes 364 and is stored as 4. The up angle and
    // tilt are changed in place.
    double direction = GetPlanAngle();
    switch (key) {
    case VK_LEFT: direction += angle; break;
    case VK_RIGHT: direction -= angle; break;
    case VK_UP: m_upAngle += angle; break;
    case VK_DOWN: m_upAngle -= angle; break;
    case VK_HOME: m_tilt += angle; break;
    case VK_END: m_tilt -= angle; break;
    case VK_PRIOR: SetHeight(GetHeight() + 0.2 * steps); break;
    case VK_NEXT: SetHeight(GetHeight() - 0.2 * steps); break;
    default: return false;
    }
    NormalizeAngle(direction);
    NormalizeAngle(m_upAngle);
    NormalizeAngle(m_tilt);
    SetPlanAngle(direction);
    return true;
}

double CLightSource::StoryElevation() const
{
    const CStory* story = m_window ? m_window->GetStory() : nullptr;
    return story ? story->GetElevation() : 0.0;
}

void CLightSource::StoreAsEye(CRawRecord& record) const
{
    // The height is measured from the story, the eye from the world's zero: a camera at 1.7 in a
    // story at 3.0 gives an eye at 4.7.
    SetRenderEye(record, {X(0), Y(0), GetHeight() + StoryElevation()}, m_upAngle, m_tilt, GetDirection());
}

void SetRenderEye(CRawRecord& record, const POINT3D& eye, double upAngle, double tilt, double direction)
{
    record.SetDouble(RenderField::EyeX, eye.x);
    record.SetDouble(RenderField::EyeY, eye.y);
    record.SetDouble(RenderField::EyeZ, eye.z);
    record.SetDouble(RenderField::AngleY, tilt);
    record.SetDouble(RenderField::AngleX, upAngle);
    // The record counts this angle from the plan's y direction: a camera facing 90 degrees stores
    // 0, and one facing 0 stores -90. The result is not normalised.
    record.SetDouble(RenderField::AngleZ, direction - 90.0);
}

void CLightSource::SetHeight(double z)
{
    // All three coordinates are set together, so the plan position is passed through unchanged.
    SetVertex(0, X(0), Y(0), z);
}

POINT2D CLightSource::Local(double u, double v) const
{
    // A rotation by the plan angle followed by a shift to the vertex. At 90 degrees the cosine is
    // 0 and the sine 1, so (0.45, 0) lands 0.45 above the position in y, and (0, 0.2) lands 0.2 to
    // its left.
    const double a = GetPlanAngle() * kDegree;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return {X(0) + u * c - v * s, Y(0) + u * s + v * c};
}

void CLightSource::LocalLine(double u1, double v1, double u2, double v2) const
{
    // Neither the window nor the device is checked here; DrawRubberBand has done so before it
    // draws any line.
    COutputDevice* device = m_window->GetOutputDevice();
    const POINT2D p = Local(u1, v1);
    const POINT2D q = Local(u2, v2);
    device->DrawSolidLine(p.x, p.y, q.x, q.y);
}

// Draws the bare symbol without choosing a pen, so that Draw can use the object's colour and the
// placing and moving commands can draw it inverted.
void CLightSource::DrawRubberBand()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    const double r = kSymbolRadius;
    switch (m_kind) {
    case KIND_POINT:
        // A lamp: the bulb with its filament turned to the direction, and the base under it.
        device->DrawSolidCircle(X(0), Y(0), r);
        LocalLine(-0.06, -0.06, 0.0, 0.06);
        LocalLine(0.0, 0.06, 0.06, -0.06);
        // The base is drawn in plan coordinates, not in the object's frame, so it stays below the
        // bulb whatever the direction. The first line, at 0.1875, already clears the circle of
        // radius 0.15.
        for (const double below : {0.1875, 0.225, 0.2625})
            device->DrawSolidLine(X(0) - 0.0375, Y(0) - below, X(0) + 0.0375, Y(0) - below);
        break;
    case KIND_DIRECTED:
        device->DrawSolidCircle(X(0), Y(0), r);
        LocalLine(0.0, 0.0, 0.45, 0.0);
        LocalLine(0.45, 0.0, 0.37, 0.05);
        LocalLine(0.45, 0.0, 0.37, -0.05);
        break;
    case KIND_CONE:
        // The opening of the symbol is fixed at about 20 degrees to either side; it does not show
        // m_coneAngle.
        LocalLine(0.0, 0.0, 0.45, 0.16);
        LocalLine(0.0, 0.0, 0.45, -0.16);
        LocalLine(0.45, 0.16, 0.45, -0.16);
        LocalLine(0.0, 0.0, 0.45, 0.0);
        break;
    default: {
        // The body behind the position, and the view at 30 degrees to either side.
        LocalLine(0.0, -0.2, 0.0, 0.2);
        LocalLine(0.0, 0.2, -0.2, 0.2);
        LocalLine(-0.2, 0.2, -0.2, -0.2);
        LocalLine(-0.2, -0.2, 0.0, -0.2);
        // The two view lines end 0.433 ahead of the position and 0.25 to either side.
        const double reach = 0.5;
        LocalLine(0.0, 0.0, reach * std::cos(30.0 * kDegree), reach * std::sin(30.0 * kDegree));
        LocalLine(0.0, 0.0, reach * std::cos(30.0 * kDegree), -reach * std::sin(30.0 * kDegree));
        break;
    }
    }
}

void CLightSource::Draw()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || IsPrinting())
        return;
    device->SetPen(m_drawColour, 0, 1);
    DrawRubberBand();
    // The longest int32, -2147483648, takes 11 characters and the terminator one more, so 16 are
    // enough.
    char number[16];
    std::snprintf(number, sizeof number, "%d", int(m_number));
    TEXT_ITEM item;
    InitTextItem(item);
    item.x = X(0) + 0.2;
    item.y = Y(0) + 0.2;
    item.height = kNumberHeight;
    item.colour = m_textColour;
    item.text = number;
    device->DrawText(&item);
}

void CLightSource::DrawGrips()
{
    if (!m_window)
        return;
    // Point and directed lights get a small square around the circle: at (2, 3) it runs from 1.85
    // to 2.15 and from 2.85 to 3.15. A directed light's arrow reaches beyond it. Cones and cameras
    // use the object's full box instead.
    BOX2D box{X(0) - kSymbolRadius, Y(0) - kSymbolRadius, X(0) + kSymbolRadius, Y(0) + kSymbolRadius};
    if (m_kind == KIND_CONE || m_kind == KIND_CAMERA)
        box = GetBox();
    const double mx = (box.xmin + box.xmax) / 2.0;
    const double my = (box.ymin + box.ymax) / 2.0;
    // The four corners and the middles of the four sides, counter-clockwise from the lower left.
    for (const POINT2D& p : {POINT2D{box.xmin, box.ymin}, POINT2D{mx, box.ymin}, POINT2D{box.xmax, box.ymin},
                             POINT2D{box.xmax, my}, POINT2D{box.xmax, box.ymax}, POINT2D{mx, box.ymax},
                             POINT2D{box.xmin, box.ymax}, POINT2D{box.xmin, my}})
        m_window->DrawPointMarker(p.x, p.y);
}

std::unique_ptr<CDrawObject> CLightSource::Clone() const
{
    // The constructor fills the copy with the current defaults, which the lines below replace. A
    // field left out here would silently take its default. The picture window is not copied, since
    // it belongs to the original camera alone.
    auto copy = std::make_unique<CLightSource>(m_window, m_kind);
    CopyBaseTo(*copy);
    copy->m_upAngle = m_upAngle;
    copy->m_tilt = m_tilt;
    copy->m_number = m_number;
    copy->m_lightColour = m_lightColour;
    copy->m_intensity = m_intensity;
    copy->m_attenuation = m_attenuation;
    copy->m_coneAngle = m_coneAngle;
    copy->m_drawColour = m_drawColour;
    copy->m_textColour = m_textColour;
    copy->m_activeByDay = m_activeByDay;
    return copy;
}

void CLightSource::Disconnect()
{
    if (m_view) {
        // The window is told first, then the pointer is cleared, so the destructor has nothing
        // left to report.
        m_view->ForgetCamera();
        m_view = nullptr;
    }
    // The pictures must lose a light that leaves the drawing: regenerating around the step
    // reaches no other light that would ask them.
    if (!IsCamera())
        MainFrameServices().RefreshPictureWindows();
}

void CLightSource::Erase()
{
    if (!m_window)
        return;
    const int32_t drawColour = m_drawColour;
    const int32_t textColour = m_textColour;
    // Erasing is drawing once more in the background colour. Draw takes its colours from the
    // members, so they are swapped for the call and put back afterwards.
    m_drawColour = m_textColour = m_window->GetBackgroundColour();
    Draw();
    m_drawColour = drawColour;
    m_textColour = textColour;
}

void CLightSource::Regenerate()
{
    // Only the camera's own window loses its renderer; a camera without a window has nothing to
    // bring up to date.
    if (IsCamera() && m_view)
        m_view->DropRenderer();
    // A light lights every view; a camera's own window was told above.
    if (!IsCamera())
        MainFrameServices().RefreshPictureWindows();
}

void CLightSource::StoreDefaults()
{
    namespace F = LightDefaultsField;
    CRawRecord record = TheSettings().Record(DefaultsRecordOf(m_kind));
    record.SetDouble(F::Height, GetHeight());
    record.SetInt(F::Number, m_number);
    record.SetDouble(F::Intensity, m_intensity);
    record.SetInt(F::LightColour, m_lightColour);
    record.SetInt(F::DrawColour, m_drawColour);
    record.SetInt(F::TextColour, m_textColour);
    record.SetByte(F::ActiveByDay, m_activeByDay);
    // The three light kinds share one record, so a kind writes only the fields it uses. Storing a
    // point light therefore leaves the direction and cone angle set for the other kinds alone.
    if (m_kind == KIND_DIRECTED || m_kind == KIND_CONE || m_kind == KIND_CAMERA) {
        record.SetDouble(F::Direction, GetPlanAngle());
        record.SetDouble(F::UpAngle, m_upAngle);
    }
    if (m_kind == KIND_DIRECTED || m_kind == KIND_CONE)
        record.SetDouble(F::Attenuation, m_attenuation);
    if (m_kind == KIND_CONE)
        record.SetDouble(F::ConeAngle, m_coneAngle);
    if (m_kind == KIND_CAMERA)
        record.SetDouble(F::Tilt, m_tilt);
}

void CLightSource::LoadDefaults()
{
    namespace F = LightDefaultsField;
    const CRawRecord record = TheSettings().Record(DefaultsRecordOf(m_kind));
    // The single vertex made by the base constructor holds the height, so this works before the
    // object has a place in the plan.
    SetHeight(record.GetDouble(F::Height));
    m_number = record.GetInt(F::Number);
    m_intensity = record.GetDouble(F::Intensity);
    m_lightColour = record.GetInt(F::LightColour);
    m_drawColour = record.GetInt(F::DrawColour);
    m_textColour = record.GetInt(F::TextColour);
    m_activeByDay = record.GetByte(F::ActiveByDay);
    // The conditions match those in StoreDefaults. A field the kind does not use keeps its present
    // value: a new point light stays at a cone angle of 3.0 and an attenuation of 1.0.
    if (m_kind == KIND_DIRECTED || m_kind == KIND_CONE || m_kind == KIND_CAMERA) {
        SetPlanAngle(record.GetDouble(F::Direction));
        m_upAngle = record.GetDouble(F::UpAngle);
    }
    if (m_kind == KIND_DIRECTED || m_kind == KIND_CONE)
        m_attenuation = record.GetDouble(F::Attenuation);
    if (m_kind == KIND_CONE)
        m_coneAngle = record.GetDouble(F::ConeAngle);
    if (m_kind == KIND_CAMERA)
        m_tilt = record.GetDouble(F::Tilt);
}

void CLightSource::AddRenderMesh(CRenderer* scene)
{
    if (!scene || IsCamera())
        return;
    // At night every light passes this test; by day only those marked as active.
    if (!scene->IsNight() && !m_activeByDay)
        return;
    if (scene->IsSelectedOnly() && !IsSelected())
        return;
    auto light = std::make_unique<RENDER_LIGHT>();
    light->id = scene->NextLightId();
    light->kind = m_kind == KIND_DIRECTED ? RENDER_LIGHT::DIRECTED
                  : m_kind == KIND_CONE   ? RENDER_LIGHT::CONE
                                          : RENDER_LIGHT::POINT;
    // The intensity serves as a distance: a value of 5 gives a near range of 5 and a far range of
    // 9.
    light->nearRange = m_intensity;
    light->farRange = 1.8 * m_intensity;
    uint8_t red = 0, green = 0, blue = 0;
    ColorIndexToRGB(m_lightColour, red, green, blue);
    // Brings the palette's 0 to 255 into 0 to 1, so 51 becomes 0.2.
    light->colour[0] = red * (1.0 / 255.0);
    light->colour[1] = green * (1.0 / 255.0);
    light->colour[2] = blue * (1.0 / 255.0);
    light->position = {X(0), Y(0), Vertex(0).z + scene->GetLift()};
    // (cos u, 0, sin u) turned about z by the direction.
    const double up = m_upAngle * kDegree;
    const double turn = GetPlanAngle() * kDegree;
    // A direction of 90 with an up angle of 30 gives (0, 0.866, 0.5); a negative up angle points
    // downwards.
    double d[3] = {std::cos(up) * std::cos(turn), std::cos(up) * std::sin(turn), std::sin(up)};
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // The length is 1 but for rounding; the test keeps a zero length from being divided by.
    for (int i = 0; i < 3; ++i)
        light->direction[i] = length > 0.0 ? d[i] / length : d[i];
    light->exponent = m_attenuation;
    // The angle is used as it stands, not halved: 60 degrees gives a cosine of 0.5.
    light->coneCosine = std::cos(m_coneAngle * kDegree);
    scene->AddLight(std::move(light));
}

void CLightSource::Write(ZEL_FILE* file, GPD_FILE* /*text*/) const
{
    // Light sources have no block in the model file.
    if (!file)
        return;
    // The record has no field names or tags, so the order and the width of each value are the
    // format. The reading constructor must take them in this same order.
    WriteBase(*file);
    file->WriteInt(m_kind);
    file->WriteDouble(X(0));
    file->WriteDouble(Y(0));
    file->WriteDouble(Vertex(0).z);
    file->WriteInt(m_lightColour);
    file->WriteDouble(m_intensity);
    file->WriteDouble(m_upAngle);
    file->WriteDouble(m_attenuation);
    file->WriteDouble(m_coneAngle);
    file->WriteInt(m_drawColour);
    file->WriteByte(m_activeByDay);
    file->WriteInt(m_number);
    file->WriteDouble(m_tilt);
    file->WriteInt(m_textColour);
}
