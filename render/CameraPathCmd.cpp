/*
 * Lets the user build a camera path by moving a temporary camera over the plan. Start creates the
 * path, the camera and, where one can be opened, a preview window. Update drags the camera along
 * with the cursor, OnKeyDown adjusts it by keyboard, and NextPoint stores its current state as a
 * key. Finish hands the path to the drawing, while Cancel drops it; both release the camera and
 * set m_done.
 */
#include "render/CameraPathCmd.h"

#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"
#include "model/Settings.h"
#include "platform/StringTable.h"
#include "render/CameraPath.h"
#include "render/CameraView.h"
#include "render/LightSource.h"
#include "render/MoveCameraCmd.h"
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

const bool registered = RegisterCommandClass<CCameraPathCmd>("CCameraPathCmd", {{CCameraPathCmd::ID_DEFPATH, "DEFPATH"}});

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr POINT3D kStart{10.0, -5.0, 1.8};

} // namespace

CCameraPathCmd::CCameraPathCmd(CDrawWnd* window, const std::string& name) : CPlacingCommand(window, name)
{
    (void)registered;
    m_objectSnapsAllowed = true;
    m_jointTrackingAllowed = true;
    m_cursorId = CURSOR_PATH;
}

CCameraPathCmd::~CCameraPathCmd()
{
    // A command replaced or ended with its window takes its preview along.
    CloseView();
}

CCameraView* CCameraPathCmd::View() const
{
    return m_camera ? m_camera->GetPictureWindow() : nullptr;
}

// The view is found through the camera, so this has to run before m_camera is reset. The tie is
// cut first so that the closing window no longer holds the camera.
void CCameraPathCmd::CloseView()
{
    if (CCameraView* view = View()) {
        view->SetCamera(nullptr);
        view->CloseView();
    }
}

void CCameraPathCmd::Start()
{
    m_path = std::make_unique<CCameraPath>(m_window);
    Prompt(IDS_PATH_POINTS);
    m_camera = std::make_unique<CLightSource>(m_window, CLightSource::KIND_CAMERA);
    m_camera->SetVertex(0, kStart.x, kStart.y, kStart.z);
    m_camera->SetPlanAngle(90.0);
    m_camera->SetUpAngle(0.0);
    m_camera->SetTilt(0.0);
    const CRawRecord settings = TheSettings().Record(RENDER_DEFAULTS);
    // The lower limit of 10 keeps a zero or negative setting from asking for a picture without
    // size.
    const int width = std::max(settings.GetInt(RenderField::ResolutionX), 10);
    const int height = std::max(settings.GetInt(RenderField::ResolutionY), 10);
    // Null is allowed here: the command then works without a preview.
    if (CCameraView* view = OpenCameraView(CCameraView::MODE_PERSPECTIVE, ResText(IDS_PATH_VIEW), width, height)) {
        view->SetCamera(m_camera.get());
        view->FollowCamera();
    }
    // Update moves by differences, so the first one must start from the camera's own place. A
    // cursor at (12, 0) moves it by (2, 5) from (10, -5).
    m_basePoint = m_lastPoint = {kStart.x, kStart.y};
    // The count runs one ahead of the keys: after four clicks it is 5, which is why the tests ask
    // for more than kMinimumKeys.
    m_pointCount = 1;
}

void CCameraPathCmd::Update()
{
    if (!m_camera)
        return;
    // The arrow is drawn by inverting pixels and vanishes when drawn again in the same place, so
    // it must be erased before the camera moves.
    EraseBand();
    m_camera->Move(m_cursorPoint.x - m_lastPoint.x, m_cursorPoint.y - m_lastPoint.y, false);
    m_lastPoint = m_cursorPoint;
    ShowBand();
    if (CCameraView* view = View())
        view->FollowCamera();
}

void CCameraPathCmd::NextPoint()
{
    if (!m_camera || !m_path)
        return;
    m_lastPoint = m_cursorPoint;
    m_path->AddKey(m_camera->X(0), m_camera->Y(0), m_camera->GetHeight(), m_camera->GetUpAngle(),
                   m_camera->GetDirection(), m_camera->GetTilt());
    // The path is not in the drawing yet, so its keys are marked directly on the device.
    if (COutputDevice* device = m_window->GetOutputDevice()) {
        device->SetPen(1, 0, 1);
        m_window->DrawPointMarker(m_camera->X(0), m_camera->Y(0));
    }
    ++m_pointCount;
}

// Cancel uses this with the background colour to paint over the markers NextPoint left.
void CCameraPathCmd::MarkKeys(int32_t colour)
{
    COutputDevice* device = m_window->GetOutputDevice();
    if (!device || !m_path)
        return;
    device->SetPen(colour, 0, 1);
    for (const CAMERA_KEY& key : m_path->Keys())
        m_window->DrawPointMarker(key.x, key.y);
}

void CCameraPathCmd::OnKey(uint32_t ch)
{
    if (ch == 27 || ch == 3) {
        Cancel();
        return;
    }
    // Until four keys are given nothing else counts.
    if (m_pointCount <= kMinimumKeys)
        return;
    if (ch == 13) {
        Finish();
        return;
    }
    CPlacingCommand::OnKey(ch);
}

void CCameraPathCmd::OnBarCommand(int32_t commandId, int32_t code)
{
    // OK with too few keys is swallowed here and does not reach the base class.
    if (commandId == ID_BAR_OK) {
        if (m_pointCount > kMinimumKeys)
            Finish();
        return;
    }
    CPlacingCommand::OnBarCommand(commandId, code);
}

bool CCameraPathCmd::OnKeyDown(int key, int repeat, uint32_t /*flags*/)
{
    if (!m_camera)
        return false;
    EraseBand();
    // The arrow depends on the camera's state, hence the erase before and the redraw after, even
    // for a key the camera does not use. m_lastPoint stays as it is, so a shift made by key
    // remains as an offset from the cursor.
    const bool cameraKey = m_camera->StepByKey(key, CameraKeySteps(repeat));
    ShowBand();
    if (!cameraKey)
        return false;
    if (CCameraView* view = View())
        view->FollowCamera();
    return true;
}

// Callers must have checked the key count, since m_path is used without a test.
void CCameraPathCmd::Finish()
{
    // This comes before the camera is released, because DrawRubberBand does nothing without one.
    EraseBand();
    CloseView();
    m_camera.reset();
    m_path->AssignNewId();
    // Four keys ask for 20 samples.
    int count = CCameraPath::kSamplesPerKey * int(m_path->Keys().size());
    m_path->SetPathPoints(m_path->Interpolate(count));
    CDrawObject* added = AddToDrawing(std::move(m_path), false);
    // One undo step, so that the next UNDO takes the path away and nothing before it.
    PushCreation(added);
    // Zero makes OnKey and OnBarCommand refuse another Finish, which would find m_path moved away.
    m_pointCount = 0;
    m_done = true;
}

void CCameraPathCmd::Cancel()
{
    EraseBand();
    // The markers are painted over while m_path still holds their positions.
    MarkKeys(m_window->GetBackgroundColour());
    m_path.reset();
    CloseView();
    m_camera.reset();
    m_pointCount = 0;
    m_done = true;
}

void CCameraPathCmd::DrawRubberBand()
{
    if (!m_camera)
        return;
    WithDrawingMode(kRopInvert, [this](COutputDevice& device) {
        // An arrow along the view, shorter the more it looks up or down.
        const double c = std::cos(m_camera->GetUpAngle() * kDegree);
        const double a = m_camera->GetDirection() * kDegree;
        const double x = m_camera->X(0), y = m_camera->Y(0);
        // Looking level gives a length of 0.75, at 60 degrees 0.45, and straight up 0.15 with
        // barbs of no length, so a short stroke still marks the place.
        const double length = 0.6 * c + 0.15;
        const double tipX = x + length * std::cos(a), tipY = y + length * std::sin(a);
        device.DrawSolidLine(x, y, tipX, tipY);
        // These angles point the barbs back from the tip, 30 degrees to either side of the shaft.
        for (const double turn : {150.0, 210.0}) {
            const double b = a + turn * kDegree;
            device.DrawSolidLine(tipX, tipY, tipX + 0.2 * c * std::cos(b), tipY + 0.2 * c * std::sin(b));
        }
    });
}
