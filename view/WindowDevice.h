#pragma once
// The devices that paint: CWindowDevice, the device every drawing window owns and draws
// through outside full repaints (rubber bands, single objects, joints, grips); CScreenDevice,
// made by each full repaint; CPrinterDevice, made for a printed or previewed page and for the
// project thumbnails. All three draw with a QPainter; they differ only in where the painter
// comes from.
//
// The window device draws into the window's backing image (one QImage of the client size,
// kept by the device, so that drawing works with or without a widget). A painter exists only
// between the outermost Begin and its End; calls outside go nowhere. Most input events open a
// pass and draw nothing (a mouse move with no rubber band), and starting a painter costs more
// than the rest of such an event: the painter of a pass on the image is started by the first
// call that draws or asks for it. The widget's paint event only copies the image to the
// screen. Rubber bands are drawn with SetROP2(R2_NOT): every
// pixel of the line is inverted, so drawing the same band again restores the image exactly.
//
// World coordinates go through the owner window's transform and are clipped to the client
// area; colour indexes become colours by the colour choice below.

#include "model/OutputDevice.h"

#include <QBrush>
#include <QImage>
#include <QLine>
#include <QPen>
#include <QPointer>
#include <QRegion>

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;
class QWidget;

// The drawing surface as the devices hand it out (GetDC).
class CDeviceContext {
public:
    QPainter* painter = nullptr;
};
// A region and a brush for FillRegion and FillRect.
class CDeviceRegion {
public:
    QRegion region;
};
class CDeviceBrush {
public:
    QBrush brush;
};

// Raster operations the devices know (the codes the commands pass to SetROP2).
enum : int {
    R2_BLACK = 1,
    R2_NOT = 6,
    R2_XORPEN = 7,
    R2_NOP = 11,
    R2_COPYPEN = 13,
    R2_WHITE = 16,
};

// The colour of a colour index as the devices choose it, first rule that applies: grey of the
// colour on a marked layer; the selection colour while the window highlights; the palette's
// own colour while printing; the application's colour table otherwise. Indexes are taken as
// the nearest of 0..500.
uint32_t ChooseDeviceColour(int32_t index, bool layerMarked, bool highlighting,
                            int32_t selectionColour, bool printing);
// A printed pen's width in printer pixels: thickness (millimetres) times printer pixels per
// millimetre, rounded half away from zero.
int32_t PrintedPenWidth(double thicknessMm, double pixelsPerMm);
// 0x00BBGGRR to a QColor.
QColor ColorRefToQColor(uint32_t ref);

class CWindowDevice : public COutputDevice {
public:
    explicit CWindowDevice(CDrawWnd* owner);
    ~CWindowDevice() override;

    void Begin() override;
    void End() override;
    void DrawSolidLine(double x1, double y1, double x2, double y2) override;
    void DrawSolidCircle(double cx, double cy, double radius) override;
    void DrawSolidArc(double cx, double cy, double radius, double startAngle,
                      double endAngle) override;
    void DrawFace(const FACE3D* face, double dx, double dy) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void DrawCircle(double cx, double cy, double radius) override;
    void DrawArc(double cx, double cy, double radius, double startAngle,
                 double endAngle) override;
    void DrawText(TEXT_ITEM* item) override;
    int DrawPolygon(const POINT2D* points, int n) override;
    // The polygon in client pixels (alternate filling), painted with the 8 x 8 pattern bitmap:
    // colour0 for its 0 bits, colour1 for its 1 bits; no outline.
    void FillPatternPolygon(const POINT2D* points, int n, int32_t pattern, int32_t colour0,
                            int32_t colour1) override;
    void FillPatternRegion(const POINT2D* points, const int* counts, int rings, int32_t pattern,
                           int32_t colour0, int32_t colour1) override;
    void FillRegion(CDeviceRegion* region, CDeviceBrush* brush) override;
    void FillRect(const DEVICE_RECT* rect, CDeviceBrush* brush) override;
    void Polyline(const DEVICE_POINT* points, int count) override;
    void MoveTo(int32_t x, int32_t y) override;
    void LineTo(int32_t x, int32_t y) override;
    void DrawFocusRect(const DEVICE_RECT* rect) override;
    void Pie(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x1, int32_t y1,
             int32_t x2, int32_t y2) override;
    int SetROP2(int mode) override;
    void SetTextAlign(uint32_t flags) override;
    CDeviceContext* GetDC() override;
    void EnableOffscreen() override;
    void CopyOffscreen() override;
    void DisableOffscreen() override;
    void ApplyPen() override;
    void ApplyBackColour() override;
    void ApplyBrush() override;
    void ApplyTextColour() override;

    // The client-pixel segment cut to the client area; false when nothing of it is inside.
    // While printing nothing is cut.
    bool ClipSegment(double* x1, double* y1, double* x2, double* y2) const;
    // Puts the context's first pen and brush back and forgets the device's own.
    void ReleaseGdiObjects();

    // The window's backing image (sized to the client area at each outermost Begin, filled
    // with the background colour when it is new).
    QImage& Image() { return m_image; }
    // Replaces the picture, through the painter of a running pass when there is one.
    void PutImage(const QImage& image);
    const QImage& Image() const { return m_image; }
    // Makes the image the client size, new pixels in the background colour; false for an
    // empty client area.
    bool EnsureImage();
    // The widget that shows the image; it is asked to update after drawing.
    void SetSurface(QWidget* widget);
    int NestingCount() const { return m_nesting; }
    bool IsOffscreen() const { return m_offscreen; }
    int GetROP2() const { return m_rop; }
    // The painter, with the lines still held for it drawn first (started if the pass has
    // not drawn yet).
    QPainter* Painter()
    {
        FlushLines();
        return StartedPainter();
    }
    // Draws the thin solid lines a full repaint holds back (see DrawPixelLine).
    void FlushLines();

protected:
    // Screen and printer devices: the caller's painter, nesting count 1.
    CWindowDevice(CDrawWnd* owner, int32_t kind, QPainter* painter);
    QColor ChosenColour(int32_t index) const;
    // The painter's state for the current raster operation.
    void ApplyRop();
    // One clipped segment in client pixels, rounded as lines are.
    void DrawClientSegment(double x1, double y1, double x2, double y2);
    void DrawPixelLine(int x1, int y1, int x2, int y2);
    // Whether a line may wait in m_lines for the painter's current state (notes the image's
    // size when it may).
    bool HoldsLines();
    // The pass's painter, started now if the pass has drawn nothing yet; null outside a pass.
    QPainter* StartedPainter()
    {
        if (m_startPending)
            StartPainter();
        return m_context.painter;
    }
    void StartPainter();
    void BeginPainterOn(QImage* target);

    CDeviceContext m_context;
    std::unique_ptr<QPainter> m_ownPainter;
    QImage m_image;
    QImage m_offscreenImage;
    bool m_offscreen = false;
    int m_nesting = 0;
    int m_rop = R2_COPYPEN;
    QPen m_pen;
    QBrush m_brush{Qt::NoBrush};
    QColor m_textColourValue{Qt::black};
    QColor m_backColourValue{Qt::white};
    uint32_t m_textAlign = 0;
    QPoint m_current;
    QPointer<QWidget> m_surface;
    // Thin solid lines of one pen waiting to be drawn in one call (full repaints only).
    std::vector<QLine> m_lines;
    int m_heldWidth = 0;
    int m_heldHeight = 0;
    // An outermost pass on the image whose painter is not started yet, and the painter state
    // set meanwhile, given to the painter when it starts.
    bool m_startPending = false;
    bool m_penPending = false;
    bool m_brushPending = false;
    bool m_backPending = false;
};

// The device of one full repaint, drawing into the painter it is given; Begin and End do
// nothing. The caller keeps the painter.
class CScreenDevice : public CWindowDevice {
public:
    CScreenDevice(CDrawWnd* owner, QPainter* painter);
    ~CScreenDevice() override;
    void Begin() override {}
    void End() override {}
};

// The device of a printed or previewed page (or a thumbnail); Begin and End do nothing.
class CPrinterDevice : public CWindowDevice {
public:
    CPrinterDevice(CDrawWnd* owner, QPainter* painter);
    ~CPrinterDevice() override;
    void Begin() override {}
    void End() override {}
};
