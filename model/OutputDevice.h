#pragma once
// COutputDevice: the abstract graphic output through which every drawing object draws itself.
// An object never talks to a screen, a printer or a file: its Draw calls the operations of its
// window's current device, and the device in place decides what drawing means (painting,
// printing, DXF, copying into another window as plain objects, or measuring the object's box,
// its distance to a pick point or whether it crosses a selection region).
//
// World operations take drawing units (y upwards, angles in degrees counter-clockwise from +x);
// device operations take integer coordinates of the device's own surface. Colours are colour
// indexes 0..500. The setters SetPen, SetFillColour, SetTextColour and SetBackColour remember
// the last value and rebuild the device's pen or brush (the Apply operations) only on a change,
// so that thousands of line pieces in one colour build one pen.
//
// No Qt here: drawing objects and the model include this header.

#include "geometry/Records.h"

#include <cstdint>
#include <memory>

class CDrawTables;
class CDrawWnd;
class CLayer;
struct LINETYPE;
struct TEXT_ITEM;
struct VIEW_RECORD;

// Device kinds.
enum : int32_t {
    DEVICE_WINDOW = 1,       // a drawing window, optionally through an off-screen image
    DEVICE_SCREEN = 2,       // the surface of one repaint
    DEVICE_DXF = 3,          // DXF entities written to a file
    DEVICE_PRINTER = 4,      // a printer or print preview page
    DEVICE_FLATTEN_2D = 5,   // plain 2D objects made in another window
    DEVICE_WINDOW_HIT = 6,   // does anything drawn cross a region
    DEVICE_EXTENTS = 7,      // bounding box of what is drawn
    DEVICE_PICK = 8,         // smallest distance from a pick point
};

// A 3D face: four corners in order, then the edge mask. Edge i runs from corner i to corner
// i + 1 (edge 3 back to corner 0); bit i set (1, 2, 4, 8) hides edge i.
struct FACE3D {
    POINT3D corners[4];
    int32_t edgeMask = 0;
};

// Device coordinates.
struct DEVICE_POINT {
    int32_t x = 0;
    int32_t y = 0;
};
struct DEVICE_RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// What the devices with a drawing surface fill regions with and draw into; defined by them.
class CDeviceRegion;
class CDeviceBrush;
class CDeviceContext;

class COutputDevice {
public:
    COutputDevice(CDrawWnd* owner, int32_t kind);

    // ---- the 33 operations, in slot order ----
    virtual ~COutputDevice();
    // Bracket a series of drawing calls; they may nest.
    virtual void Begin() {}
    virtual void End() {}
    // World units. The solid forms ignore the line type; angles in degrees, counter-clockwise.
    virtual void DrawSolidLine(double /*x1*/, double /*y1*/, double /*x2*/, double /*y2*/) {}
    virtual void DrawSolidCircle(double /*cx*/, double /*cy*/, double /*radius*/) {}
    virtual void DrawSolidArc(double /*cx*/, double /*cy*/, double /*radius*/,
                              double /*startAngle*/, double /*endAngle*/) {}
    // dx, dy are added to every corner's x and y.
    virtual void DrawFace(const FACE3D* /*face*/, double /*dx*/, double /*dy*/) {}
    // Draws the visible edges of a face as solid lines, moved by dx, dy (the measuring
    // devices' face).
    void DrawFaceEdges(const FACE3D& face, double dx, double dy);
    // In the current line type.
    virtual void DrawLine(double /*x1*/, double /*y1*/, double /*x2*/, double /*y2*/) {}
    virtual void DrawCircle(double /*cx*/, double /*cy*/, double /*radius*/) {}
    virtual void DrawArc(double /*cx*/, double /*cy*/, double /*radius*/, double /*startAngle*/,
                         double /*endAngle*/) {}
    // The item is scratch space: a device may move its point and overwrite its font height,
    // escapement, orientation and colour. Callers that need it afterwards pass a copy.
    virtual void DrawText(TEXT_ITEM* /*item*/) {}
    // Closed outline through DrawSolidLine; returns n, or 0 when n < 1.
    virtual int DrawPolygon(const POINT2D* points, int n);
    virtual void DrawHatchXY(const double* /*x*/, const double* /*y*/, int /*n*/,
                             int32_t /*pattern*/, int32_t /*colour*/, int32_t /*style*/) {}
    virtual void DrawHatchPoints(const POINT2D* /*points*/, int /*n*/, int32_t /*pattern*/,
                                 int32_t /*colour*/, int32_t /*style*/) {}
    // A plan polygon filled with a monochrome pattern (the id of its bitmap, 25000-25061):
    // colour0 where the pattern's bits are 0, colour1 where they are 1. The devices with a
    // surface paint it; by default it goes on as a hatch (DrawHatchXY with the vertices, the
    // pattern, colour1 and colour0), which is what a transfer into plain objects keeps.
    virtual void FillPatternPolygon(const POINT2D* points, int n, int32_t pattern,
                                    int32_t colour0, int32_t colour1);
    // A region filled with a monochrome pattern as FillPatternPolygon fills a polygon: the
    // first ring (counts[0] points) less every further ring (each filled alternately, then
    // cut out). Devices whose region fill does nothing (files, measuring) leave it out.
    virtual void FillPatternRegion(const POINT2D* /*points*/, const int* /*counts*/,
                                   int /*rings*/, int32_t /*pattern*/, int32_t /*colour0*/,
                                   int32_t /*colour1*/) {}
    // The drawing a 2D-flatten device makes its objects in; null for every other device.
    virtual CDrawWnd* GetFlattenTarget() { return nullptr; }
    // Device units from here to GetDC.
    virtual void FillRegion(CDeviceRegion* /*region*/, CDeviceBrush* /*brush*/) {}
    virtual void FillRect(const DEVICE_RECT* /*rect*/, CDeviceBrush* /*brush*/) {}
    virtual void Polyline(const DEVICE_POINT* /*points*/, int /*count*/) {}
    virtual void MoveTo(int32_t /*x*/, int32_t /*y*/) {}
    virtual void LineTo(int32_t /*x*/, int32_t /*y*/) {}
    virtual void DrawFocusRect(const DEVICE_RECT* /*rect*/) {}
    virtual void Pie(int32_t /*left*/, int32_t /*top*/, int32_t /*right*/, int32_t /*bottom*/,
                     int32_t /*x1*/, int32_t /*y1*/, int32_t /*x2*/, int32_t /*y2*/) {}
    // Drawing modes as R2_ codes (R2_NOT 6, R2_COPYPEN 13); returns the previous mode.
    virtual int SetROP2(int /*mode*/) { return 1; }
    virtual void SetTextAlign(uint32_t /*flags*/) {}
    // The drawing surface; null for devices without one.
    virtual CDeviceContext* GetDC() { return nullptr; }
    // World units again. A filled area: measuring devices count a point inside it as a hit.
    virtual void FillPolygon(const POINT2D* /*points*/, int /*n*/) {}
    // A polygon that the object's area leaves open (an opening in a slab).
    virtual void FillPolygonList(const POINT2D* /*points*/, int /*n*/) {}
    virtual void EnableOffscreen() {}
    virtual void CopyOffscreen() {}
    virtual void DisableOffscreen() {}
    // Turn the cached values into the surface's pen, background, brush and text colour;
    // called only by the setters.
    virtual void ApplyPen() {}
    virtual void ApplyBackColour() {}
    virtual void ApplyBrush() {}
    virtual void ApplyTextColour() {}

    // ---- setters that apply only a change ----
    // A value is applied again also when the layer's mark (grey drawing) or the window's
    // highlight switch (selection colour) changed since it was last applied.
    void SetPen(int32_t colour, int32_t style, int32_t width);
    void SetFillColour(int32_t colour);
    void SetTextColour(int32_t colour);
    void SetBackColour(int32_t colour);
    // Forgets every applied value, so that the next setter calls apply whatever they get.
    void ResetPenCache();
    // Takes the layer (the owner's table, the first layer when the id is missing) and copies
    // its on flag and mark.
    void SetLayer(int32_t layerId);
    // Makes the record the current line type; nothing when it already is. The window's view
    // record then holds the record's slot in the window's line-type table (found by name) and
    // its dash pattern. A null record only clears the device's line type. The record is
    // loaded again when another device of the window has loaded one since.
    void SetLinetype(const LINETYPE* lineType);

    // ---- text routines shared by the devices ----
    // Moves the item's point across the text direction by its perpendicular offset: away from
    // the reference line for baseline alignment, below it for top alignment, not at all for
    // bottom alignment.
    void ApplyTextOffset(TEXT_ITEM* item);
    // The offset applied, the four corners of the text's box (standing on the baseline,
    // descenders not included). The whole text is measured, or with lengthOnly only the
    // characters that the item's length counts.
    void GetTextCorners(TEXT_ITEM* item, POINT2D corners[4], bool lengthOnly = false);
    // Draws the text as the outlines of its glyphs, through DrawSolidLine of the window's
    // current device, in the item's colour.
    void DrawTextOutline(TEXT_ITEM* item);

    // The view record that holds the line-type state: the owner window's, or that of tables
    // of the device's own when it has no owner.
    VIEW_RECORD& GetViewRecord();

    // ---- state ----
    int32_t GetKind() const { return m_kind; }
    CDrawWnd* GetOwner() const { return m_owner; }
    // Set on the extents, pick and window-hit devices: objects fill their areas then.
    bool IsMeasuring() const { return m_measuring != 0; }
    // Clear on the measuring devices: objects leave out labels, hatch patterns and details.
    bool WantsDetails() const { return m_details != 0; }
    // Whether nothing drawn from now on but an opening (FillPolygonList) can change what the
    // device measures: a pick that found its point inside a filled area. An object may leave
    // out the rest of its drawing then when that rest holds no opening; reading it would only
    // fetch its lines from memory for nothing.
    virtual bool IsMeasureSettled() const { return false; }
    const LINETYPE* GetLinetype() const { return m_lineType; }
    const CLayer* GetLayer() const { return m_layer; }
    bool IsLayerOn() const { return m_layerOn != 0; }
    void SetLayerOn(bool on) { m_layerOn = on ? 1 : 0; }
    bool IsLayerMarked() const { return m_layerMark != 0; }
    int32_t GetPenColour() const { return m_penColour; }
    int32_t GetPenStyle() const { return m_penStyle; }
    int32_t GetPenWidth() const { return m_penWidth; }
    int32_t GetFillColour() const { return m_fillColour; }
    int32_t GetTextColour() const { return m_textColour; }
    int32_t GetBackColour() const { return m_backColour; }

protected:
    // The device that the owner window draws through now (this one when there is no owner).
    COutputDevice* CurrentDevice();
    // A circle or arc in the current line type, as the devices that draw dashes themselves
    // draw it: nothing on a layer that is off; solid without a pattern or when shorter than
    // one pattern; otherwise its drawn elements through DrawSolidArc.
    void DrawDashedCircle(double cx, double cy, double radius);
    void DrawDashedArc(double cx, double cy, double radius, double startAngle, double endAngle);

    // The applied-state pairs: pen, brush, background, text colour.
    enum : int { APPLIED_PEN = 0, APPLIED_BRUSH = 1, APPLIED_BACK = 2, APPLIED_TEXT = 3 };
    // True when the pair still matches the layer mark and the owner's highlight switch;
    // otherwise stores the current pair and returns false.
    bool AppliedStateCurrent(int which, bool store);

    int32_t m_kind = 0;
    uint8_t m_measuring = 0;
    uint8_t m_details = 1;
    const LINETYPE* m_lineType = nullptr;
    const CLayer* m_layer = nullptr;
    uint8_t m_layerOn = 1;
    uint8_t m_layerMark = 0;
    CDrawWnd* m_owner = nullptr;
    int32_t m_penColour = -1;
    int32_t m_fillColour = -1;
    int32_t m_textColour = -1;
    int32_t m_backColour = -1;
    int32_t m_penStyle = 5;
    int32_t m_penWidth = 1;
    // Per pair: the layer mark and the highlight switch when the value was applied; 2 never
    // equals a flag, so the first setter call always applies.
    uint8_t m_appliedState[8] = {2, 2, 2, 2, 2, 2, 2, 2};

private:
    // The tables of a device that has no window.
    std::unique_ptr<CDrawTables> m_ownTables;
    // This device's number in the view record's line-type owner.
    uint64_t m_serial = 0;
    // The layer SetLayer last found, for the id, in the owner's table as it was laid out
    // then (0: none).
    const CLayer* m_foundLayer = nullptr;
    uint64_t m_foundLayout = 0;
    int32_t m_foundLayerId = 0;
};
