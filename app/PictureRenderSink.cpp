/*
 * Carries a ray tracer's finished rows to a picture window, and the user's wish to stop back to
 * the tracer. MakeRayTracePictureWindow creates the window and gives it ownership of the sink,
 * returning only a plain pointer.
 */
#include "app/PictureRenderSink.h"

#include "app/PictureWnd.h"
#include "platform/MessagePump.h"
#include "platform/ModalDriver.h"
#include "render/Renderer.h"
#include "utilities/MessageBoxes.h"

#include <QApplication>
#include <QWidget>

namespace {

const bool g_installed = (SetRayTraceWindowMaker(&MakeRayTracePictureWindow), true);

} // namespace

CPictureRenderSink::CPictureRenderSink(CPictureWnd* window, const CRenderer& renderer)
    : m_window(window), m_renderer(renderer)
{
}

void CPictureRenderSink::ShowRows(int first, int last)
{
    m_window->ShowRenderedRows(m_renderer, first, last);
}

bool CPictureRenderSink::AskStop()
{
    // Closing the window also asks, so a call made while the question is open returns false
    // instead of opening a second one.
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
    if (m_watch.TakeEscape() && !m_stop)
        AskStop();
    return m_stop;
}

void CPictureRenderSink::EndPicture()
{
    // The window destroys this sink here, so no member may be used afterwards.
    m_window->EndRayTrace();
}

CRayTraceSink* MakeRayTracePictureWindow(CRenderer& renderer)
{
    (void)g_installed;
    auto* window = new CPictureWnd(nullptr, renderer.GetImageWidth(), renderer.GetImageHeight(), MainFrameWindow());
    window->Create(renderer.GetTitle(), renderer.GetKind() == CRenderer::KIND_RAY_TRACE);
    auto sink = std::make_unique<CPictureRenderSink>(window, renderer);
    CPictureRenderSink* raw = sink.get();
    window->BeginRayTrace(std::move(sink));
    return raw;
}
