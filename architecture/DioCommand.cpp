#include "architecture/DioCommand.h"

#include "architecture/DioDialogs.h"
#include "architecture/DioFolder.h"
#include "architecture/DoorWindow.h"
#include "architecture/Wall.h"
#include "geometry/PlanRoutines.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/Settings.h"
#include "model/TypeCodes.h"
#include "platform/StatusBar.h"

#include <algorithm>
#include <cmath>

namespace {

const bool registered = RegisterCommandClass<CDioCommand>(
    "CDioCommand", {{CDioCommand::ID_DIO, "DIO"}, {CDioCommand::ID_SETTINGS, "DIO SETTINGS"}});

constexpr uint32_t kCtrlC = 3, kEsc = 27, kSpace = 32;

} // namespace

bool DioDefaultsHaveType()
{
    const CRawRecord r = TheSettings().Record(DIO_DEFAULTS);
    const std::string name = DioTypeNameOfPath(r.GetText(DioField::TypePath, DioField::TypePathSize));
    if (!IsValidDioTypeName(name))
        return false;
    const std::string file = FindDioTypeFile(name);
    if (file.empty())
        return false;
    const auto type = CDoorWindowType::Load(file);
    return type && !type->IsLoadFailed();
}

CDioCommand::CDioCommand(CDrawWnd* window, const std::string& name) : CPlacingCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_DIO;
    m_objectKind = OBJ_DOOR_WINDOW;
    m_contextToolbarId = TOOLBAR_DIO;
}

// A door still being placed belongs to the drawing; Cancel takes it out before the end.
CDioCommand::~CDioCommand() = default;

void CDioCommand::Start()
{
    if (GetOptionWord(1) == "SETTINGS" || !DioDefaultsHaveType()) {
        const bool chosen = RunDioSettingsSheet(m_window);
        m_commandId = ID_DIO;
        m_window->SetLastRepeatableCommand(ID_DIO);
        // A sheet left with Cancel and still no type: there is nothing to place.
        if (!chosen && !DioDefaultsHaveType()) {
            SetDone(true);
            return;
        }
    }
    m_door = nullptr;
    m_wall = nullptr;
    m_pointCount = 0;
    m_alignment = 1;
    Prompt(IDS_PICK_WALL);
    TheSettings().Record(DIO_DEFAULTS).SetDouble(DioField::Delta, 0.0);
}

void CDioCommand::FirstPoint()
{
    auto* wall = dynamic_cast<CWall*>(m_pickedObject);
    if (!wall || wall->GetType() != OBJ_WALL) {
        Prompt(IDS_NEED_WALL);
        return;
    }
    // A wall shorter than the opening has no place for it: nothing is put in.
    const double width = TheSettings().Record(DIO_DEFAULTS).GetDouble(DioField::Width);
    const double length = std::hypot(wall->X(1) - wall->X(0), wall->Y(1) - wall->Y(0));
    if (!CDoorWindow::SpanFitsWall(0.0, width, length)) {
        CDoorWindow::ReportOutsideWall();
        Prompt(IDS_PICK_WALL);
        return;
    }
    m_counterBefore = m_window->GetNamingCounter(COUNTER_WINDOW);
    auto door = std::make_unique<CDoorWindow>(m_window);
    door->AssignNewId();
    door->AddParent(*wall, true);
    door->SetPlacing(true);
    m_door = door.get();
    m_wall = wall;
    m_window->GetObjects().Add(door.release());
    m_basePoint = m_cursorPoint;
    m_pointCount = 1;
    SlideToCursor();
    Prompt(IDS_FINISH);
}

void CDioCommand::Update()
{
    if (m_door)
        SlideToCursor();
}

void CDioCommand::SlideToCursor()
{
    const double a = m_wall->GetPlanAngle();
    const POINT2D start{m_wall->X(0), m_wall->Y(0)};
    POINT2D foot = m_cursorPoint;
    POINT2D end{m_wall->X(1), m_wall->Y(1)};
    UnrotateMovePoint(foot, start.x, start.y, a);
    UnrotateMovePoint(end, start.x, start.y, a);
    const double L = end.x;
    const double W = m_door->GetWidth();
    const double x = L >= W ? std::clamp(foot.x, W / 2.0, L - W / 2.0) : foot.x;
    POINT2D v0{x - W / 2.0, 0.0}, v1{x + W / 2.0, 0.0};
    RotateMovePoint(v0, start.x, start.y, a);
    RotateMovePoint(v1, start.x, start.y, a);
    m_door->SetVertexXY(0, v0.x, v0.y);
    m_door->SetVertexXY(1, v1.x, v1.y);
    m_door->Reanchor();
    RefreshWall();
}

void CDioCommand::RefreshWall()
{
    // The wall's outline is rebuilt whole, then every opening cuts it again. The opening's
    // own faces are not built again: they follow from its type and size alone, which sliding,
    // turning across the wall and flipping leave as they are (a thickness taken from the wall
    // is compared as the type builds).
    if (m_wall)
        m_wall->UpdateInPlace();
    if (m_door)
        m_door->UpdateExtents();
    m_window->Invalidate();
}

void CDioCommand::NextPoint()
{
    if (!m_door)
        return;
    if (!m_door->FitsItsWall()) {
        CDoorWindow::ReportOutsideWall();
        return;
    }
    m_basePoint = m_cursorPoint;
    m_pointCount = 0;
    m_door->SetPlacing(false);
    // While it slid the opening was drawn short (no size texts, the bare leader); its box
    // is made again for the full drawing before it goes into the history and the file.
    m_door->UpdateExtents();
    PushCreation(m_door);
    m_door = nullptr;
    m_done = true;
    m_window->Invalidate();
}

void CDioCommand::OnKey(uint32_t ch)
{
    if (ch == kCtrlC || ch == kEsc) {
        Cancel();
        return;
    }
    if (ch == kSpace) {
        if (m_door)
            ChangeAlignment();
        return;
    }
    CCommand::OnKey(ch);
}

void CDioCommand::ChangeAlignment()
{
    m_alignment = m_alignment >= 2 ? 0 : m_alignment + 1;
    const double td = m_door->GetThickness();
    const double tw = m_wall->GetThickness();
    if (m_alignment == 0)
        m_door->SetDelta((td - tw) / 2.0);
    else if (m_alignment == 1)
        m_door->SetDelta(0.0);
    else
        m_door->SetDelta((tw - td) / 2.0);
    RefreshWall();
}

void CDioCommand::Cancel()
{
    if (m_door) {
        m_wall->RemoveChild(*m_door);
        m_door->RemoveParent(*m_wall);
        CDrawObject* removed = m_window->GetObjects().RemoveByKey(m_door->GetId());
        delete removed;
        m_door = nullptr;
        // The door never placed gives its number back: the next door takes it.
        if (m_window->GetNamingCounter(COUNTER_WINDOW) == m_counterBefore + 1)
            m_window->SetNamingCounter(COUNTER_WINDOW, m_counterBefore);
        RefreshWall();
    }
    m_pointCount = 0;
    m_done = true;
}

void CDioCommand::OnBarCommand(int32_t commandId, int32_t code)
{
    if (!m_door || !m_door->GetDoorType()) {
        if (commandId != ID_ANNOTATION_SIDE && commandId != ID_MIRROR_ACROSS &&
            commandId != ID_MIRROR_ALONG)
            CCommand::OnBarCommand(commandId, code);
        return;
    }
    if (commandId == ID_ANNOTATION_SIDE)
        m_door->SetAnnotationSide(!m_door->GetAnnotationSide());
    else if (commandId == ID_MIRROR_ACROSS)
        m_door->SetMirrorAcross(!m_door->GetMirrorAcross());
    else if (commandId == ID_MIRROR_ALONG)
        m_door->SetMirrorAlong(!m_door->GetMirrorAlong());
    RefreshWall();
}
