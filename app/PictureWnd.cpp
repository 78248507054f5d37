#include "app/PictureWnd.h"

#include "widgets/ZelFileDlg.h"
#include "model/Project.h"
#include "model/SafeFileSave.h"
#include "model/Settings.h"
#include "platform/Dib.h"
#include "platform/ModalDriver.h"
#include "platform/StringTable.h"
#include "platform/WaitCursor.h"
#include "app/PictureGLView.h"
#include "app/PictureRenderSink.h"
#include "render/LightSource.h"
#include "render/Renderer.h"
#include "render/dialogs/OpenGLSettingsDlg.h"
#include "utilities/FileRoutines.h"
#include "utilities/MessageBoxes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QOpenGLContext>
#include <QResizeEvent>

#include <algorithm>
#include <cstring>
#include <utility>

#include "app/MainFrame.h"

namespace {

CPictureWnd::ViewRenderer g_viewRenderer;

// The views that the camera commands and the animation open: they go when closed.
CCameraView* OpenPictureView(int32_t mode, const std::string& title, int width, int height)
{
    auto* window = new CPictureWnd(mode == CCameraView::MODE_PICTURE ? nullptr : std::make_unique<CRenderer>(mode, title),
                                   width, height, MainFrameWindow());
    window->SetMode(mode);
    window->SetAskOnClose(false);
    window->Create(title, mode == CCameraView::MODE_PICTURE);
    return window;
}

const bool g_openerInstalled = (SetCameraViewOpener(&OpenPictureView), true);

std::vector<CPictureWnd*>& PictureList()
{
    static std::vector<CPictureWnd*> list;
    return list;
}

QColor FromColorRef(uint32_t ref)
{
    return QColor(int(ref & 0xFF), int(ref >> 8 & 0xFF), int(ref >> 16 & 0xFF));
}

uint32_t ToColorRef(const QColor& c)
{
    return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

// The render settings record of the global block as bytes.
CRawRecord RenderRecord()
{
    return TheSettings().Record(RENDER_DEFAULTS);
}

// The client area: paints the picture from the top-left corner on the background colour.
class CPictureView : public QWidget {
public:
    explicit CPictureView(CPictureWnd* owner) : QWidget(owner), m_owner(owner)
    {
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), FromColorRef(m_owner->GetBackground()));
        if (!m_owner->Picture().isNull())
            painter.drawImage(QPoint(0, 0), m_owner->Picture());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::RightButton)
            m_owner->OnRButtonDown();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_owner->FitViewToClientArea();
    }

private:
    CPictureWnd* m_owner;
};

} // namespace

CPictureWnd::ViewRenderer CPictureWnd::SetViewRenderer(ViewRenderer renderer)
{
    (void)g_openerInstalled;
    return std::exchange(g_viewRenderer, std::move(renderer));
}

const std::vector<CPictureWnd*>& CPictureWnd::PictureWindows()
{
    return PictureList();
}

CPictureWnd::CPictureWnd(std::unique_ptr<CRenderer> renderer, int width, int height, QWidget* parent)
    : CMDIChildBase(parent), m_renderer(std::move(renderer)), m_width(std::max(1, width)),
      m_height(std::max(1, height))
{
    SetKind(KIND_PICTURE);
    const CRawRecord global = RenderRecord();
    std::memcpy(m_renderSettings.data(), global.Data(), std::min(global.Size(), m_renderSettings.size()));
    m_view = new CPictureView(this);
    setWidget(m_view);
    PictureList().push_back(this);
}

CPictureWnd::CPictureWnd(const std::string& bmpPath, QWidget* parent) : CMDIChildBase(parent), m_saved(true)
{
    SetKind(KIND_PICTURE);
    const CRawRecord global = RenderRecord();
    std::memcpy(m_renderSettings.data(), global.Data(), std::min(global.Size(), m_renderSettings.size()));
    m_view = new CPictureView(this);
    setWidget(m_view);
    if (FileExists(bmpPath)) {
        const CDib dib(bmpPath);
        if (!dib.IsEmpty()) {
            m_picture = dib.CreateBitmap();
            m_width = m_picture.width();
            m_height = m_picture.height();
        }
    }
}

CPictureWnd::~CPictureWnd()
{
    LeavePictureList();
    if (m_camera)
        m_camera->SetPictureWindow(nullptr);
}

void CPictureWnd::SetCamera(CLightSource* camera)
{
    if (m_camera == camera)
        return;
    if (m_camera)
        m_camera->SetPictureWindow(nullptr);
    m_camera = camera;
    if (m_camera)
        m_camera->SetPictureWindow(this);
}

void CPictureWnd::ForgetCamera()
{
    m_camera = nullptr;
}

void CPictureWnd::DropRenderer()
{
    // A picture being traced keeps its renderer: it is the command's, and still running.
    if (m_sink)
        return;
    m_renderer.reset();
    if (auto* frame = qobject_cast<CMainFrame*>(MainFrameWindow()))
        frame->SetPictureWindowsNeedRefresh(true);
}

void CPictureWnd::BeginRayTrace(std::unique_ptr<CPictureRenderSink> sink)
{
    m_sink = std::move(sink);
    m_closeAfterRender = false;
    m_picture = QImage(m_width, m_height, QImage::Format_RGB32);
    m_picture.fill(FromColorRef(m_background));
    if (m_view)
        m_view->update();
}

void CPictureWnd::ShowRenderedRows(const CRenderer& renderer, int first, int last)
{
    const std::vector<uint8_t>& rgb = renderer.GetPicture();
    const int width = std::min(renderer.GetImageWidth(), m_picture.width());
    for (int y = std::max(first, 0); y <= last && y < m_picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(m_picture.scanLine(y));
        const uint8_t* from = rgb.data() + size_t(y) * size_t(renderer.GetImageWidth()) * 3;
        for (int x = 0; x < width; ++x)
            row[x] = qRgb(from[3 * x], from[3 * x + 1], from[3 * x + 2]);
    }
    if (m_view)
        m_view->update(0, first, m_picture.width(), last - first + 1);
}

void CPictureWnd::EndRayTrace()
{
    m_sink.reset();
    m_saved = false;
    if (m_closeAfterRender) {
        m_closeAfterRender = false;
        close();
    }
}

void CPictureWnd::LeavePictureList()
{
    std::vector<CPictureWnd*>& list = PictureList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool CPictureWnd::Create(const std::string& title, bool fixed)
{
    // A window in the frame's MDI area goes when it is closed: one that only hid would stay in
    // the area's list, and everything that closes all windows would meet it again.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(title));
    Qt::WindowFlags flags = Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    if (!fixed)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    auto* frame = qobject_cast<CMainFrame*>(MainFrameWindow());
    if (frame && frame->MdiArea())
        frame->MdiArea()->addSubWindow(this);
    OnCreate();
    // The frame around a client area of the picture's size.
    m_view->setMinimumSize(1, 1);
    resize(m_width + (width() - m_view->width()), m_height + (height() - m_view->height()));
    m_view->resize(m_width, m_height);
    // The show's resize events would each draw the view (and a large scene is costly to
    // draw): it is drawn once, at the size it was shown with.
    m_fixed = fixed;
    m_opening = true;
    // A picture of a fixed size opens at its size on top of a maximised plan, which stays
    // maximised.
    QMdiArea* area = frame ? frame->MdiArea() : nullptr;
    const bool keepSize = fixed && area && !area->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    if (keepSize)
        area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    show();
    if (keepSize) {
        QApplication::sendPostedEvents(this);
        area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, false);
    }
    FitFrameToPicture();
    // Placed beside a maximised plan's restored place, a picture could open mostly outside
    // the area.
    if (keepSize && !area->viewport()->rect().contains(geometry()))
        move(0, 0);
    m_opening = false;
    Regenerate(false);
    return true;
}

void CPictureWnd::SetPicture(const QImage& picture)
{
    m_picture = picture;
    if (!picture.isNull()) {
        m_width = picture.width();
        m_height = picture.height();
    }
    if (m_view)
        m_view->update();
}

void CPictureWnd::Regenerate(bool final, bool live)
{
    if (m_opening || isMinimized() || m_mode == MODE_PICTURE || m_sink)
        return;
    CRawRecord global = RenderRecord();
    std::vector<uint8_t> saved(global.Data(), global.Data() + global.Size());
    if (m_view) {
        m_width = std::max(1, m_view->width());
        m_height = std::max(1, m_view->height());
    }
    const size_t size = std::min(global.Size(), m_renderSettings.size());
    // The view stands where its camera stands now.
    if (m_camera) {
        CRawRecord own(m_renderSettings.data(), size);
        m_camera->StoreAsEye(own);
    }
    std::memcpy(global.Data(), m_renderSettings.data(), size);
    if (!m_renderer)
        m_renderer = std::make_unique<CRenderer>(m_mode, windowTitle().toStdString());
    m_renderer->SetLiveCamera(live);
    if (g_viewRenderer) {
        const QImage image = g_viewRenderer(*m_renderer, m_mode, m_width, m_height, final, m_background);
        if (!image.isNull()) {
            m_liveShown = false;
            SetPicture(image);
        }
    }
    m_renderer->SetLiveCamera(false);
    if (final)
        m_renderer.reset();
    std::memcpy(global.Data(), saved.data(), size);
}

void CPictureWnd::Refresh()
{
    if (m_mode == MODE_PICTURE || m_sink)
        return;
    m_renderer.reset();
    Regenerate(false);
}

void CPictureWnd::SetMode(int32_t mode)
{
    m_mode = mode;
    if (mode != MODE_OPENGL || m_glView)
        return;
    QPointer<QWidget> previous = m_view;
    m_glView = new CPictureGLView(this);
    m_view = m_glView;
    setWidget(m_view);
    if (previous)
        delete previous.data();
}

void CPictureWnd::FollowCamera()
{
    // An OpenGL view with a kept scene draws it into its own context; anything else renders
    // its picture again.
    if (m_glView && m_renderer && !m_renderer->Stories().empty() && !isMinimized() && m_glView->isVisible() &&
        m_glView->context() && m_glView->context()->isValid()) {
        m_liveShown = true;
        m_glView->repaint();
        return;
    }
    Regenerate(false, true);
    // Shown now: a command that moves the camera runs on without returning to the event loop.
    if (m_view)
        m_view->repaint();
}

void CPictureWnd::PaintGLView(QOpenGLWidget& view)
{
    if (!m_liveShown || !m_renderer) {
        QPainter painter(&view);
        painter.fillRect(view.rect(), FromColorRef(m_background));
        if (!m_picture.isNull())
            painter.drawImage(QPoint(0, 0), m_picture);
        return;
    }
    CRawRecord global = RenderRecord();
    std::vector<uint8_t> saved(global.Data(), global.Data() + global.Size());
    const size_t size = std::min(global.Size(), m_renderSettings.size());
    if (m_camera) {
        CRawRecord own(m_renderSettings.data(), size);
        m_camera->StoreAsEye(own);
    }
    std::memcpy(global.Data(), m_renderSettings.data(), size);
    const qreal ratio = view.devicePixelRatioF();
    const int width = std::max(1, int(view.width() * ratio));
    const int height = std::max(1, int(view.height() * ratio));
    global.SetInt(RenderField::ResolutionX, width);
    global.SetInt(RenderField::ResolutionY, height);
    m_renderer->ApplySettings();
    m_renderer->SetLiveCamera(true);
    m_renderer->SetSwapBuffers(true);
    m_renderer->RenderOpenGL(false, CurrentProject(), width, height);
    m_renderer->SetSwapBuffers(false);
    m_renderer->SetLiveCamera(false);
    std::memcpy(global.Data(), saved.data(), size);
}

void CPictureWnd::SetViewTitle(const std::string& title)
{
    setWindowTitle(QString::fromStdString(title));
}

bool CPictureWnd::RayTraceInto(CRenderer& renderer)
{
    m_width = std::max(1, renderer.GetImageWidth());
    m_height = std::max(1, renderer.GetImageHeight());
    if (m_view && (m_view->width() != m_width || m_view->height() != m_height)) {
        resize(m_width + (width() - m_view->width()), m_height + (height() - m_view->height()));
        m_view->resize(m_width, m_height);
    }
    setWindowTitle(QString::fromStdString(renderer.GetTitle()));
    auto sink = std::make_unique<CPictureRenderSink>(this, renderer);
    renderer.SetPictureSink(sink.get());
    BeginRayTrace(std::move(sink));
    const bool finished = renderer.RayTrace();
    renderer.SetPictureSink(nullptr);
    EndRayTrace();
    m_saved = true;
    return finished;
}

void CPictureWnd::CloseView()
{
    m_askOnClose = false;
    close();
}

bool CPictureWnd::SaveBitmap(const std::string& path)
{
    CWaitCursor wait;
    const std::vector<uint8_t> bytes = CDib::EncodeBmp24(m_picture);
    if (!WriteFileSafely(path, bytes.data(), bytes.size())) {
        MessageBoxFileNotWritten(path);
        return false;
    }
    return true;
}

void CPictureWnd::OnSaveBmp()
{
    if (!CanSaveBmp())
        return;
    CZelFileDlg dialog(false, "BMP", "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST,
                       ResText(21270), this);
    dialog.SetTitle(ResText(21280));
    if (dialog.DoModal() == IDOK) {
        // A file that could not be written keeps the window unsaved, so closing still asks.
        if (SaveBitmap(dialog.GetPathName()))
            m_saved = true;
        return;
    }
    m_saved = true;
}

void CPictureWnd::OnRButtonDown()
{
    if (m_mode == MODE_OPENGL) {
        CRawRecord global = RenderRecord();
        const size_t size = std::min(global.Size(), m_renderSettings.size());
        std::vector<uint8_t> saved(global.Data(), global.Data() + global.Size());
        std::memcpy(global.Data(), m_renderSettings.data(), size);
        const bool changed = RunOpenGLSettingsDlg(this);
        if (changed)
            std::memcpy(m_renderSettings.data(), global.Data(), size);
        std::memcpy(global.Data(), saved.data(), size);
        if (changed) {
            m_renderer.reset();
            Regenerate(true);
        }
        return;
    }
    if (m_mode != MODE_PERSPECTIVE)
        return;
    QColorDialog dialog(FromColorRef(m_background), this);
    if (ModalDriver().RunModal(dialog) != QDialog::Accepted)
        return;
    m_background = ToColorRef(dialog.selectedColor());
    Regenerate(true);
    if (m_view)
        m_view->update();
}

bool CPictureWnd::QueryClose()
{
    if (m_saved || !m_askOnClose)
        return true;
    std::string text;
    FormatResString(text, 21340, windowTitle().toStdString().c_str());
    const int answer = MessageBoxText(text, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return false;
    if (answer == IDYES)
        OnSaveBmp();
    return true;
}

void CPictureWnd::closeEvent(QCloseEvent* event)
{
    // The renderer is running: it is stopped first (if the user agrees), then the window
    // closes.
    if (m_sink) {
        event->ignore();
        if (m_sink->AskStop())
            m_closeAfterRender = true;
        return;
    }
    if (!QueryClose()) {
        event->ignore();
        return;
    }
    LeavePictureList();
    m_picture = QImage();
    m_renderer.reset();
    CMDIChildBase::closeEvent(event);
}

void CPictureWnd::resizeEvent(QResizeEvent* event)
{
    CMDIChildBase::resizeEvent(event);
    // The client area's own resize came first and drew the view; this one draws only a size
    // the client area did not report.
    FitViewToClientArea();
}

void CPictureWnd::changeEvent(QEvent* event)
{
    CMDIChildBase::changeEvent(event);
    // The area maximises a window that becomes active after a maximised one: a picture of a
    // fixed size would then fill only the top left part of its window. It stays at its size,
    // once the area has finished the change.
    if (m_fixed && event->type() == QEvent::WindowStateChange && isMaximized())
        QMetaObject::invokeMethod(this, [window = QPointer<CPictureWnd>(this)] {
            if (window && window->isMaximized()) {
                window->showNormal();
                window->FitFrameToPicture();
            }
        }, Qt::QueuedConnection);
}

void CPictureWnd::FitFrameToPicture()
{
    // The frame's title and borders are laid out only once the window is shown: sized before,
    // the client area came out smaller than the picture by them, and a traced picture lost its
    // right and bottom edges.
    if (m_view && !isMaximized() && m_view->size() != QSize(m_width, m_height))
        resize(size() - m_view->size() + QSize(m_width, m_height));
}

void CPictureWnd::FitViewToClientArea()
{
    // The window's visibility, not the client area's: the client area is hidden while the
    // window is maximised or restored, and gets its new size then.
    if (m_mode != MODE_PICTURE && m_view && isVisible() && m_view->size() != m_picture.size())
        Regenerate(false);
}
