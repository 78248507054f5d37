/*
 * Plays a camera path in two ways from one stepping object, CCameraFlight. Preview moves a camera
 * along the flight in a perspective view, timed by the frame rate edit; OnOK stores the edits in
 * the render settings, asks for a file name and has RenderFrames ray-trace and save each frame
 * from the start frame on. Both use the single view held by the dialog, which the user may close
 * at any time events run, so code asks View() again after such waits instead of keeping the
 * pointer.
 */
#include "render/dialogs/CameraAnimDlg.h"

#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/SettingsRanges.h"
#include "platform/MessagePump.h"
#include "platform/ModalDriver.h"
#include "platform/StringTable.h"
#include "render/CameraAnimDialogs.h"
#include "render/CameraFlight.h"
#include "render/CameraPath.h"
#include "render/CameraView.h"
#include "render/LightSource.h"
#include "render/Renderer.h"
#include "render/dialogs/RenderSettingsSheet.h"
#include "utilities/MessageBoxes.h"
#include "widgets/EscapeWatch.h"
#include "widgets/RunModal.h"
#include "widgets/ZelFileDlg.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using D = CCameraAnimDlg;

constexpr const char* kDigits = "0123456789";

const DLG_ITEM kItems[] = {
    {-1, DlgKind::Static, "&Kare sayısı :"},
    {D::IDC_FRAMES, DlgKind::Edit, nullptr, 0, 0, kDigits},
    {-1, DlgKind::Static, "&Başlangıç :"},
    {D::IDC_START, DlgKind::Edit, nullptr, 0, 0, kDigits},
    {-1, DlgKind::Static, "&FPS:"},
    {D::IDC_FPS, DlgKind::Edit, nullptr, 0, 0, kDigits},
    {D::IDC_PREVIEW, DlgKind::Button, "&Ön Görüntü"},
    {D::IDC_SETTINGS, DlgKind::Button, "&Ayarlar"},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

// Registers the runner while the program's static objects are set up; the comma expression only
// serves to give the constant a value.
const bool g_installed = (SetCameraAnimDlgRunner(&RunCameraAnimDlg), true);

// Gives for example "title - 3/50"; callers pass the frame counted from 1. Text beyond 255 bytes
// is cut off.
std::string FrameTitle(int stringId, int frame, int count)
{
    char text[256];
    std::snprintf(text, sizeof text, "%s - %d/%d", ResText(stringId).c_str(), frame, count);
    return text;
}

// The render settings record, put back when the scope ends.
class CRenderSettingsKeeper {
public:
    CRenderSettingsKeeper()
    {
        // The bytes are copied out because the record gives access to the settings themselves:
        // what is written through it changes them.
        const CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
        m_saved.assign(record.Data(), record.Data() + record.Size());
    }
    ~CRenderSettingsKeeper()
    {
        CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
        std::copy(m_saved.begin(), m_saved.end(), record.Data());
    }
    CRenderSettingsKeeper(const CRenderSettingsKeeper&) = delete;
    CRenderSettingsKeeper& operator=(const CRenderSettingsKeeper&) = delete;

private:
    std::vector<uint8_t> m_saved;
};

// Waits the rest of a frame's time in the event loop, so that the view is painted; input is
// held back meanwhile by the caller's escape watch.
void WaitUntil(const QElapsedTimer& clock, qint64 milliseconds)
{
    // At 25 frames a second a frame has 40 ms; if drawing took 15, the loop waits 25. A frame that
    // is already late returns at once, so a slow flight takes longer but skips no frame.
    const qint64 left = milliseconds - clock.elapsed();
    if (left <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(int(left), &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

CCameraAnimDlg::CCameraAnimDlg(CDrawWnd& window, CCameraPath& path, QWidget* parent)
    : CZelDialog(parent, IDD, kItems), m_window(window), m_path(path)
{
    (void)g_installed;
    setWindowTitle(QString::fromUtf8("Kamera Animasyonu Görüntüle"));
}

bool CCameraAnimDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    const CRawRecord settings = TheSettings().Record(RENDER_DEFAULTS);
    SetDlgItemInt(IDC_FRAMES, settings.GetInt(RenderField::AnimationFrames));
    SetDlgItemInt(IDC_FPS, settings.GetInt(RenderField::AnimationFps));
    SetDlgItemInt(IDC_START, settings.GetInt(RenderField::AnimationStart));
    return true;
}

// A view that is a QObject is watched by the QPointer, which turns null when the object is
// destroyed; m_view itself would then dangle. For any other kind of view the plain pointer is
// returned as it is.
CCameraView* CCameraAnimDlg::View() const
{
    if (m_viewIsObject && m_viewObject.isNull())
        return nullptr;
    return m_view;
}

void CCameraAnimDlg::SetView(CCameraView* view)
{
    m_view = view;
    // The cast of a null view gives null, so SetView(nullptr) resets the three members together.
    auto* object = dynamic_cast<QObject*>(view);
    m_viewIsObject = object != nullptr;
    m_viewObject = object;
}

void CCameraAnimDlg::CloseView()
{
    if (CCameraView* view = View()) {
        // The camera is detached before closing, so that the view no longer points to it.
        view->SetCamera(nullptr);
        view->CloseView();
    }
    SetView(nullptr);
}

bool CCameraAnimDlg::OnCommand(int id, int code)
{
    if (id == IDC_PREVIEW && code == BN_CLICKED) {
        Preview();
        return true;
    }
    if (id == IDC_SETTINGS && code == BN_CLICKED) {
        RunRenderSettingsSheet(CRenderSettingsSheet::MODE_RENDER, nullptr, true);
        setFocus();
        return true;
    }
    return CZelDialog::OnCommand(id, code);
}

void CCameraAnimDlg::Preview()
{
    // The count and start come from the edits, not from the stored settings, so changed numbers
    // can be previewed before OK stores them.
    CCameraFlight steps(m_path, GetDlgItemInt(IDC_FRAMES), GetDlgItemInt(IDC_START));
    if (steps.IsEmpty())
        return;
    // Whole milliseconds: 30 frames a second give 33. A rate of 0 counts as 1, and rates above
    // 1000 give 0, which means no wait.
    const int frameTime = 1000 / std::max(GetDlgItemInt(IDC_FPS), 1);
    // Presses before the preview do not count.
    CEscapeWatch watch;
    // The view is handed a bare pointer to this camera, so it must be detached before the function
    // ends, as the last lines do.
    auto camera = std::make_unique<CLightSource>(&m_window, CLightSource::KIND_CAMERA);
    const int count = steps.FrameCount();
    bool reported = false;
    for (int i = 0; i < count; ++i) {
        // The place is read by index but the angles come from the flight's current step, so Step
        // has to run exactly once per frame, also for frames that are not shown.
        const POINT3D& p = steps.Point(i);
        camera->SetVertex(0, p.x, p.y, p.z);
        camera->SetUpAngle(steps.UpAngle());
        camera->SetTilt(steps.Tilt());
        camera->SetPlanAngle(steps.Direction());
        if (i == 0) {
            // A fresh view of the path's first place, its scene built once for the flight.
            CloseView();
            const CRawRecord settings = TheSettings().Record(RENDER_DEFAULTS);
            SetView(OpenCameraView(CCameraView::MODE_PERSPECTIVE, ResText(IDS_PREVIEW_TITLE),
                                   std::max(settings.GetInt(RenderField::ResolutionX), 10),
                                   std::max(settings.GetInt(RenderField::ResolutionY), 10)));
            if (CCameraView* view = View()) {
                view->SetCamera(camera.get());
                view->FollowCamera();
            }
        }
        // Frames before the start frame move the camera and the flight without drawing or waiting.
        if (i >= steps.FirstRendered()) {
            QElapsedTimer clock;
            clock.start();
            // The user may have closed the window during the last wait; the flight then runs on
            // without a view.
            if (CCameraView* view = View()) {
                view->FollowCamera();
                view->SetViewTitle(FrameTitle(IDS_PREVIEW_TITLE, i + 1, count));
            }
            WaitUntil(clock, frameTime);
        }
        // A failed step is reported once and the loop goes on, so later failures do not stop it
        // with more boxes.
        if (!steps.Step() && !reported) {
            reported = true;
            MessageBoxText("ERROR", MB_OK | MB_ICONINFORMATION);
        }
        // The question is asked only after an Esc press has been taken; any answer but yes resumes
        // the flight.
        if (watch.TakeEscape() && MessageBoxRes(IDS_STOP_QUESTION, MB_YESNO | MB_ICONQUESTION) == IDYES)
            break;
    }
    // The view stays with the last frame, without a camera.
    if (CCameraView* view = View())
        view->SetCamera(nullptr);
}

std::string CCameraAnimDlg::FrameBaseName(const std::string& chosenPath)
{
    const size_t slash = chosenPath.rfind('/');
    const std::string name = slash == std::string::npos ? chosenPath : chosenPath.substr(slash + 1);
    // "/out/villa.bmp" gives "vil" and "/out/a.bmp" gives "a". Without a dot, find returns the
    // largest size and the limit of 3 decides.
    return name.substr(0, std::min<size_t>(3, name.find('.')));
}

std::string CCameraAnimDlg::MakeFrameName(const std::string& base, const std::string& chosenPath, int frame)
{
    const size_t slash = chosenPath.rfind('/');
    if (slash == std::string::npos)
        return chosenPath;
    // The field width is 8 less the base's length: base "vil" and frame 12 give "vil   12", then
    // "vil00012.bmp". A number wider than its field is not cut, so frame 100000 with that base
    // makes nine characters.
    static const char* const kWidths[] = {"%8d", "%7d", "%6d", "%5d"};
    char number[32];
    std::snprintf(number, sizeof number, kWidths[std::min<size_t>(base.size(), 3)], frame);
    std::string name = chosenPath.substr(0, slash + 1) + base + number + ".bmp";
    // Blanks of the number and of the base become zeros.
    std::replace(name.begin() + std::ptrdiff_t(slash + 1), name.end(), ' ', '0');
    return name;
}

void CCameraAnimDlg::RenderFrames(const std::string& chosenPath)
{
    // Closing a preview first makes View() null, so the first rendered frame opens a picture view
    // of the renderer's size.
    CloseView();
    if (chosenPath.find('/') == std::string::npos) {
        MessageBoxRes(IDS_BAD_FILE_NAME, MB_OK | MB_ICONINFORMATION);
        return;
    }
    const CProject* project = CurrentProject();
    if (!project)
        return;
    const std::string base = FrameBaseName(chosenPath);
    PumpMessages();
    const CRawRecord settings = TheSettings().Record(RENDER_DEFAULTS);
    // Unlike Preview this reads the stored settings, so OnOK must store the edits before calling
    // it.
    CCameraFlight steps(m_path, settings.GetInt(RenderField::AnimationFrames),
                        settings.GetInt(RenderField::AnimationStart));
    if (steps.IsEmpty())
        return;
    const CLightSource camera(&m_window, CLightSource::KIND_CAMERA);
    const double elevation = camera.StoryElevation();
    const int count = steps.FrameCount();
    bool reported = false;
    for (int i = 0; i < count; ++i) {
        bool stopped = false;
        {
            // The keeper must be made before StoreFrame changes the record. Its scope is one pass
            // of the loop, so the user's settings are back before the next step and also after
            // each early return.
            const CRenderSettingsKeeper keeper;
            CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
            steps.StoreFrame(record, i, elevation);
            if (i >= steps.FirstRendered()) {
                CRenderer renderer(CRenderer::KIND_RAY_TRACE, FrameTitle(IDS_RENDER, i + 1, count));
                renderer.BuildScene(*project);
                if (!View())
                    SetView(OpenCameraView(CCameraView::MODE_PICTURE, renderer.GetTitle(), renderer.GetImageWidth(),
                                           renderer.GetImageHeight()));
                CCameraView* view = View();
                if (!view)
                    return;
                view->SetViewTitle(renderer.GetTitle());
                // A stopped trace does not leave at once: the picture as far as it got is still
                // saved below, and the run ends after the settings are restored.
                stopped = !view->RayTraceInto(renderer);
                // A frame that cannot be written is reported there and ends the run.
                if (!View() || !View()->SavePicture(MakeFrameName(base, chosenPath, i)))
                    return;
            }
        }
        if (stopped)
            return;
        if (!steps.Step() && !reported) {
            reported = true;
            MessageBoxText("ERROR", MB_OK | MB_ICONINFORMATION);
        }
    }
}

// The text is read as a 64-bit number; one too long even for that becomes the largest value and is
// refused as well. The edits are stored before the file dialog, so they stay stored when that
// dialog is cancelled. The dialog is disabled during the run, because events are still handled
// then and its buttons must not start a second one.
void CCameraAnimDlg::OnOK()
{
    // The frame count sizes the flight's samples: beyond the largest it is refused.
    if (std::strtoll(GetDlgItemText(IDC_FRAMES).c_str(), nullptr, 10) > kMaxAnimationFrames) {
        MessageBoxOutOfRange(0, kMaxAnimationFrames, this);
        return;
    }
    showMinimized();
    setEnabled(false);
    CRawRecord settings = TheSettings().Record(RENDER_DEFAULTS);
    settings.SetInt(RenderField::AnimationFrames, GetDlgItemInt(IDC_FRAMES));
    settings.SetInt(RenderField::AnimationFps, GetDlgItemInt(IDC_FPS));
    settings.SetInt(RenderField::AnimationStart, GetDlgItemInt(IDC_START));
    CZelFileDlg dialog(false, "BMP", "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, ResText(IDS_BMP_FILTER),
                       parentWidget());
    dialog.SetTitle(ResText(IDS_SAVE_TITLE));
    if (dialog.DoModal() == IDOK)
        RenderFrames(dialog.GetPathName());
    setEnabled(true);
    showNormal();
    CZelDialog::OnOK();
}

void CCameraAnimDlg::OnCancel()
{
    // Cancel takes the view away with the dialog, whereas OK leaves the last picture open.
    CloseView();
    CZelDialog::OnCancel();
}

void RunCameraAnimDlg(CDrawWnd& window, CCameraPath& path)
{
    CCameraAnimDlg dialog(window, path, MainFrameWindow());
    RunModal(dialog);
}
