#pragma once
// What the ray tracer asks of the window that shows its picture while it is made: rows to
// show as they are finished, in order, and whether the user stopped the picture. Both are
// called on the thread that called CRenderer::RayTrace, between rows and while it waits for
// the tracing threads.

class CRayTraceSink {
public:
    virtual ~CRayTraceSink() = default;
    // Rows first..last of the renderer's picture are final.
    virtual void ShowRows(int first, int last) = 0;
    // Lets the user interface run; true when the user stopped the picture (Esc, confirmed).
    virtual bool PollStop() = 0;
    // The picture is done (or stopped) and its renderer goes; the sink is not used again.
    virtual void EndPicture() {}
};
