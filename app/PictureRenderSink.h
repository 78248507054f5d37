#pragma once
// What a picture window gives the ray tracer while its picture is made: the rows as they are
// finished, and the user's Esc, answered with "İşlemden Vazgeçilsin mi ?". While a picture is
// made no other window takes input: a click or key elsewhere is dropped, so nothing can edit
// or close the scene under the running renderer.

#include "render/RayTraceSink.h"
#include "widgets/EscapeWatch.h"

class CPictureWnd;
class CRenderer;

class CPictureRenderSink : public CRayTraceSink {
public:
    enum : int { IDS_CANCEL_QUESTION = 21500 };

    CPictureRenderSink(CPictureWnd* window, const CRenderer& renderer);

    void ShowRows(int first, int last) override;
    bool PollStop() override;
    // The window keeps the picture and lets go of the sink (this object goes with it).
    void EndPicture() override;
    // Asks whether to stop the picture; Yes: the picture stops after the current row.
    bool AskStop();
    CPictureWnd* Window() const { return m_window; }

private:
    CPictureWnd* m_window;
    const CRenderer& m_renderer;
    CEscapeWatch m_watch;
    bool m_stop = false;
    bool m_asking = false;
};

// Makes the picture window of a ray tracer's picture (installed at start-up).
CRayTraceSink* MakeRayTracePictureWindow(CRenderer& renderer);
