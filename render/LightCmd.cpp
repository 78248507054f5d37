/*
 * Places a light or camera in the plan. Start turns the option word into a kind and builds the
 * object from its defaults, Update moves or turns it with the cursor, and Place hands it over to
 * the drawing. Until then m_light owns the object, and a null m_light makes the click and move
 * handlers do nothing. While m_pointCount is 0 the symbol follows the cursor; at 1 the position is
 * fixed and only the direction may change.
 */
#include "render/LightCmd.h"

#include "geometry/PlanRoutines.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/Settings.h"
#include "model/TypeCodes.h"
#include "render/LightDialogs.h"
#include "render/LightSource.h"

#include <utility>

namespace {

LightDlgRunner g_lightDlg = nullptr;

const bool registered = RegisterCommandClass<CLightCmd>(
    "CLightCmd", {{CLightCmd::ID_LS_POINT, "LS POINT"},
                  {CLightCmd::ID_LS_DIRECTED, "LS DIRECTED"},
                  {CLightCmd::ID_LS_CONE, "LS CONE"},
                  {CLightCmd::ID_LS_CAMERA, "LS CAMERA"},
                  {CLightCmd::ID_LS_SETTINGS, "LS SETTINGS"},
                  {CLightCmd::ID_LS_CSET, "LS CSET"}});

} // namespace

LightDlgRunner SetLightDlgRunner(LightDlgRunner runner)
{
    return std::exchange(g_lightDlg, runner);
}

bool RunLightDlg(CDrawWnd* window, int dialogId, int32_t kind)
{
    return g_lightDlg && g_lightDlg(window, dialogId, kind);
}

CLightCmd::CLightCmd(CDrawWnd* window, const std::string& name) : CPlacingCommand(window, name)
{
    (void)registered;
    m_coordinateLocksApply = true;
    m_objectSnapsAllowed = true;
    m_jointTrackingAllowed = true;
    m_cursorId = CURSOR_LIGHT;
    m_contextToolbarId = TOOLBAR_LIGHT;
    m_bandBeforeFirstPoint = true;
}

CLightCmd::~CLightCmd() = default;

void CLightCmd::Start()
{
    m_objectKind = OBJ_LIGHT;
    m_light.reset();
    m_followDirection = false;
    std::string option = GetOptionWord(1);
    // The dialog's answer is not looked at, so Cancel also goes on to placing. The id and the
    // repeatable command become the placing ones, not the one that opens the dialog.
    if (option == "SETTINGS") {
        RunLightDlg(m_window, IDD_LIGHT_SETTINGS, CLightSource::KIND_POINT);
        m_commandId = ID_LS_POINT;
        m_window->SetLastRepeatableCommand(ID_LS_POINT);
        option = "POINT";
    } else if (option == "CSET") {
        RunLightDlg(m_window, IDD_CAMERA_SETTINGS, CLightSource::KIND_CAMERA);
        m_commandId = ID_LS_CAMERA;
        m_window->SetLastRepeatableCommand(ID_LS_CAMERA);
        option = "CAMERA";
    }
    // Any other word, an empty one included, means a point light.
    m_kind = option == "DIRECTED" ? CLightSource::KIND_DIRECTED
             : option == "CONE"   ? CLightSource::KIND_CONE
             : option == "CAMERA" ? CLightSource::KIND_CAMERA
                                  : CLightSource::KIND_POINT;
    // Made now, so that it carries the defaults just edited.
    m_light = std::make_unique<CLightSource>(m_window, m_kind);
    Prompt(m_kind == CLightSource::KIND_CAMERA ? IDS_CAMERA_POINT : IDS_LIGHT_POINT);
}

void CLightCmd::FirstPoint()
{
    if (!m_light)
        return;
    // The symbol that followed the cursor goes; it is drawn again where the point fell.
    EraseBand();
    m_basePoint = m_cursorPoint;
    m_light->AssignNewId();
    m_light->SetVertexXY(0, m_basePoint.x, m_basePoint.y);
    // A point light needs no direction, so the first click finishes it.
    if (m_kind == CLightSource::KIND_POINT) {
        Place();
        return;
    }
    m_pointCount = 1;
    ShowBand();
    Prompt(m_kind == CLightSource::KIND_CAMERA ? IDS_CAMERA_FINISH : IDS_LIGHT_FINISH);
}

void CLightCmd::Update()
{
    if (!m_light)
        return;
    if (m_pointCount == 0) {
        // Before the first point the symbol follows the cursor.
        EraseBand();
        m_light->SetVertexXY(0, m_cursorPoint.x, m_cursorPoint.y);
        ShowBand();
        return;
    }
    // Without Enter the object keeps the direction of its defaults.
    if (m_pointCount != 1 || !m_followDirection)
        return;
    EraseBand();
    m_light->SetPlanAngle(LineAngle(m_light->X(0), m_light->Y(0), m_cursorPoint.x, m_cursorPoint.y));
    ShowBand();
}

void CLightCmd::NextPoint()
{
    // The second click only confirms: the direction is the one the last Update left, not one
    // worked out from this click.
    Place();
}

void CLightCmd::OnKey(uint32_t ch)
{
    if (ch == 13) {
        m_followDirection = !m_followDirection;
        return;
    }
    CPlacingCommand::OnKey(ch);
}

void CLightCmd::Place()
{
    if (!m_light)
        return;
    // The band goes first, because DrawRubberBand draws nothing once m_light has been moved away.
    EraseBand();
    const int32_t kind = m_kind;
    CDrawObject* added = AddToDrawing(std::move(m_light), false);
    CRawRecord record = TheSettings().Record(CLightSource::DefaultsRecordOf(kind));
    // The object took its number when it was made; the counter moves on only here, so a cancelled
    // placing uses up none. After light 4 the record holds 5.
    record.SetInt(LightDefaultsField::Number, record.GetInt(LightDefaultsField::Number) + 1);
    PushCreation(added);
    m_pointCount = 0;
    m_done = true;
}

void CLightCmd::Cancel()
{
    EraseBand();
    m_light.reset();
    m_pointCount = 0;
    m_done = true;
}

void CLightCmd::DrawRubberBand()
{
    if (!m_light)
        return;
    // Inverting twice restores the pixels, so the object must not change between drawing and
    // erasing the band.
    WithDrawingMode(kRopInvert, [this](COutputDevice&) { m_light->DrawRubberBand(); });
}
