/*
 * Moves a camera by changing the object itself, not a copy. FirstPoint saves its position and
 * angles; NextPoint gives them to the undo record, while Cancel writes them back. The camera
 * belongs to the drawing, and a null m_camera means that none is picked yet. It stays hidden from
 * the pick to the end, so both ways out have to clear that flag.
 */
#include "render/MoveCameraCmd.h"

#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/MainFrameServices.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "render/CameraView.h"
#include "render/LightSource.h"

namespace {

const bool registered = RegisterCommandClass<CMoveCameraCmd>("CMoveCameraCmd", {{CMoveCameraCmd::ID_MOVECAM, "MOVECAM"}});

} // namespace

int CameraKeySteps(int repeat)
{
    // Five repeats still give 1 step, six give 2 and eleven give 3.
    return repeat > 10 ? 3 : repeat > 5 ? 2 : 1;
}

CMoveCameraCmd::CMoveCameraCmd(CDrawWnd* window, const std::string& name) : CPlacingCommand(window, name)
{
    (void)registered;
    m_objectSnapsAllowed = true;
    m_cursorId = CURSOR_SELECTION;
}

void CMoveCameraCmd::Start()
{
    m_camera = nullptr;
    Prompt(IDS_PICK_CAMERA);
}

void CMoveCameraCmd::FirstPoint()
{
    auto* light = dynamic_cast<CLightSource*>(m_window->HitTestTypes(&m_cursorPoint, {OBJ_LIGHT}));
    // A click on empty plan or on a light changes nothing, and the command goes on waiting for a
    // camera.
    if (!light || !light->IsCamera())
        return;
    m_camera = light;
    m_cursorId = CURSOR_DRAGGING;
    SetCursor();
    m_basePoint = m_lastPoint = m_cursorPoint;
    // Saved before the first move or key, as both undo and Cancel depend on these values.
    m_position = light->Vertex(0);
    m_direction = light->GetDirection();
    m_upAngle = light->GetUpAngle();
    m_tilt = light->GetTilt();
    light->Deselect(true);
    light->Erase();
    // Drawn only in the rubber band while it moves.
    light->SetFlags(OBJF_HIDDEN, true);
    m_pointCount = 1;
    Prompt(IDS_CAMERA_TARGET);
}

void CMoveCameraCmd::Update()
{
    if (!m_camera)
        return;
    EraseBand();
    // Moves by the distance since the last cursor point, so the camera keeps its offset from the
    // click. With x going from 10 to 12 to 15 it moves by 2 and then by 3.
    m_camera->Move(m_cursorPoint.x - m_lastPoint.x, m_cursorPoint.y - m_lastPoint.y, false);
    m_lastPoint = m_cursorPoint;
    ShowBand();
    Follow();
}

void CMoveCameraCmd::Follow()
{
    if (CCameraView* view = m_camera ? m_camera->GetPictureWindow() : nullptr)
        view->FollowCamera();
}

void CMoveCameraCmd::NextPoint()
{
    if (!m_camera)
        return;
    EraseBand();
    m_camera->SetFlags(OBJF_HIDDEN, false);
    m_window->DiscardRedo();
    // The camera already stands in its new place, so the old state comes from the saved members.
    m_window->PushUndo(std::make_unique<CCameraMoveUndoRecord>(*m_camera, m_position, m_upAngle, m_direction, m_tilt));
    // Only the camera changed: it is brought up to date, not the whole plan; the repaint
    // leaves no trace of its symbol's erased number.
    m_camera->Regenerate();
    m_camera->UpdateExtents();
    m_window->Invalidate();
    m_pointCount = 0;
    m_done = true;
    MainFrameServices().RefreshPictureWindows();
}

bool CMoveCameraCmd::OnKeyDown(int key, int repeat, uint32_t /*flags*/)
{
    if (!m_camera)
        return false;
    // The band has to go before StepByKey turns the symbol, so it is redrawn even when the key
    // proves to be another one.
    EraseBand();
    const bool cameraKey = m_camera->StepByKey(key, CameraKeySteps(repeat));
    ShowBand();
    if (!cameraKey)
        return false;
    CCameraView* view = m_camera->GetPictureWindow();
    if (view)
        view->FollowCamera();
    // Without a view the window's own key handling follows.
    return view != nullptr;
}

void CMoveCameraCmd::Cancel()
{
    // Nothing was changed before the pick, so the base class's cancel is enough.
    if (!m_camera) {
        CPlacingCommand::Cancel();
        return;
    }
    EraseBand();
    m_camera->SetVertex(0, m_position.x, m_position.y, m_position.z);
    m_camera->SetPlanAngle(m_direction);
    m_camera->SetUpAngle(m_upAngle);
    m_camera->SetTilt(m_tilt);
    m_camera->SetFlags(OBJF_HIDDEN, false);
    m_camera->Regenerate();
    m_camera->UpdateExtents();
    m_window->Invalidate();
    m_pointCount = 0;
    m_done = true;
    MainFrameServices().RefreshPictureWindows();
}

void CMoveCameraCmd::DrawRubberBand()
{
    if (!m_camera)
        return;
    WithDrawingMode(kRopInvert, [this](COutputDevice& device) {
        // Ends at m_lastPoint, not at the cursor: Update changes that point only while the band is
        // erased, so erasing retraces the same line.
        device.DrawSolidLine(m_basePoint.x, m_basePoint.y, m_lastPoint.x, m_lastPoint.y);
        m_camera->DrawRubberBand();
    });
}
