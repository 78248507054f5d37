#pragma once
// An output device that records every call made to it, with the pen colour, the layer and the
// line type in force at the call, so that tests can check what an object draws (and with
// which pen) without a screen. It draws nothing and measures nothing; DrawPolygon is recorded
// as one call (not as its sides).

#include "model/OutputDevice.h"

#include <string>
#include <vector>

struct RECORDED_CALL {
    std::string op;            // the operation's name, "DrawSolidLine", "ApplyPen", ...
    std::vector<double> args;  // its numbers in argument order (points as x, y pairs)
    std::string text;          // DrawText: the characters drawn
    int32_t penColour = -1;    // the device's pen colour at the call
    int32_t layerId = 0;       // the current layer's id, 0 when none was set
    std::string lineType;      // the current line type's name, "" when none was set

    // "op a b c" with the numbers printed shortly ("%g"), then the text in quotes.
    std::string ToString() const;
};

class CRecordingOutputDevice : public COutputDevice {
public:
    // A device of the kind; measuring devices fill areas and leave out details, as the
    // extents, pick and window-hit devices do.
    explicit CRecordingOutputDevice(CDrawWnd* owner, int32_t kind = DEVICE_SCREEN,
                                    bool measuring = false);

    const std::vector<RECORDED_CALL>& Calls() const { return m_calls; }
    // The calls as ToString texts.
    std::vector<std::string> CallTexts() const;
    // The calls of one operation.
    std::vector<RECORDED_CALL> CallsOf(const std::string& op) const;
    int Count(const std::string& op) const;
    void Clear() { m_calls.clear(); }

    void Begin() override;
    void End() override;
    void DrawSolidLine(double x1, double y1, double x2, double y2) override;
    void DrawSolidCircle(double cx, double cy, double radius) override;
    void DrawSolidArc(double cx, double cy, double radius, double startAngle,
                      double endAngle) override;
    void DrawFace(const FACE3D* face, double dx, double dy) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void DrawCircle(double cx, double cy, double radius) override;
    void DrawArc(double cx, double cy, double radius, double startAngle, double endAngle) override;
    void DrawText(TEXT_ITEM* item) override;
    int DrawPolygon(const POINT2D* points, int n) override;
    void DrawHatchXY(const double* x, const double* y, int n, int32_t pattern, int32_t colour,
                     int32_t style) override;
    void DrawHatchPoints(const POINT2D* points, int n, int32_t pattern, int32_t colour,
                         int32_t style) override;
    // Recorded as the points, then pattern, colour0, colour1.
    void FillPatternPolygon(const POINT2D* points, int n, int32_t pattern, int32_t colour0,
                            int32_t colour1) override;
    // Recorded as the points of every ring, then the ring counts, pattern and two colours.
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
    void FillPolygon(const POINT2D* points, int n) override;
    void FillPolygonList(const POINT2D* points, int n) override;
    void EnableOffscreen() override;
    void CopyOffscreen() override;
    void DisableOffscreen() override;
    void ApplyPen() override;
    void ApplyBackColour() override;
    void ApplyBrush() override;
    void ApplyTextColour() override;

private:
    RECORDED_CALL& Record(const char* op, std::initializer_list<double> args = {});
    RECORDED_CALL& RecordPoints(const char* op, const POINT2D* points, int n);

    std::vector<RECORDED_CALL> m_calls;
};
