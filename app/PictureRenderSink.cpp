#include "app/PictureRenderSink.h"

#include "app/PictureWnd.h"
#include "platform/MessagePump.h"
#include "platform/ModalDriver.h"
#include "render/Renderer.h"
#include "utilities/MessageBoxes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

const bool g_installed = (SetRayTraceWindowMaker(&MakeRayTracePictureWindow), true);

} // namespace

CPictureRenderSink::CPictureRenderSink(CPictureWnd* window, const CRenderer& renderer)
    : m_window(window), m_renderer(renderer)
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

CPictureRenderSink::~CPictureRenderSink()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool CPictureRenderSink::eventFilter(QObject* watched, QEvent* event)
{
    if (!IsUserInput(event->type()))
        return false;
    // The question and any other modal box keep their input.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && (widget == modal || modal->isAncestorOf(widget)))
            return false;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        m_escape = true;
    return true;
}

void CPictureRenderSink::ShowRows(int first, int last)
{
    m_window->ShowRenderedRows(m_renderer, first, last);
}

bool CPictureRenderSink::AskStop()
{
    if (m_asking)
        return false;
    m_asking = true;
    if (MessageBoxRes(IDS_CANCEL_QUESTION, MB_YESNO | MB_ICONQUESTION) == IDYES)
        m_stop = true;
    m_asking = false;
    return m_stop;
}

bool CPictureRenderSink::PollStop()
{
    PumpMessages();
    if (m_escape && !m_stop) {
        m_escape = false;
        AskStop();
    }
    return m_stop;
}

void CPictureRenderSink::EndPicture()
{
    m_window->EndRayTrace();
}

CRayTraceSink* MakeRayTracePictureWindow(CRenderer& renderer)
{
    (void)g_installed;
    auto* window = new CPictureWnd(nullptr, renderer.GetImageWidth(), renderer.GetImageHeight(), MainFrameWindow());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->Create(renderer.GetTitle(), renderer.GetKind() == CRenderer::KIND_RAY_TRACE);
    auto sink = std::make_unique<CPictureRenderSink>(window, renderer);
    CPictureRenderSink* raw = sink.get();
    window->BeginRayTrace(std::move(sink));
    return raw;
}
