/*
 * Turns each drawing call into a RECORDED_CALL at the end of one list, which tests read back
 * whole, by operation or as text. The overrides all go through Record, directly or by way of
 * RecordPoints, and Record stamps the call with the pen colour, layer and line type that the
 * device holds at that moment. Where the numbers come from a pointer, the call is recorded first
 * and then filled in through the returned reference, so a null argument still leaves a call in the
 * list.
 */
#include "support/RecordingOutputDevice.h"

#include "model/TextItem.h"
#include "model/LayerTable.h"
#include "model/LineType.h"

#include <cstdio>

// A line from (0, 0) to (2.5, 1) becomes "DrawLine 0 0 2.5 1". "%g" keeps six significant digits,
// so 1234567 prints as 1.23457e+06 and two calls with slightly different numbers can give the same
// text; compare args where that matters.
std::string RECORDED_CALL::ToString() const
{
    std::string s = op;
    char buffer[40];
    for (double v : args) {
        std::snprintf(buffer, sizeof buffer, " %g", v);
        s += buffer;
    }
    // DrawText gets its quotes even when nothing is drawn, so an empty text shows as "" at the
    // end.
    if (!text.empty() || op == "DrawText")
        s += " \"" + text + "\"";
    return s;
}

CRecordingOutputDevice::CRecordingOutputDevice(CDrawWnd* owner, int32_t kind, bool measuring)
    : COutputDevice(owner, kind)
{
    m_measuring = measuring ? 1 : 0;
    m_details = measuring ? 0 : 1;
}

// Builds new strings at each call, so the result stays valid after Clear or further drawing,
// unlike the reference that Calls returns.
std::vector<std::string> CRecordingOutputDevice::CallTexts() const
{
    std::vector<std::string> texts;
    texts.reserve(m_calls.size());
    for (const RECORDED_CALL& call : m_calls)
        texts.push_back(call.ToString());
    return texts;
}

std::vector<RECORDED_CALL> CRecordingOutputDevice::CallsOf(const std::string& op) const
{
    std::vector<RECORDED_CALL> calls;
    for (const RECORDED_CALL& call : m_calls)
        if (call.op == op)
            calls.push_back(call);
    return calls;
}

int CRecordingOutputDevice::Count(const std::string& op) const
{
    int n = 0;
    for (const RECORDED_CALL& call : m_calls)
        n += call.op == op ? 1 : 0;
    return n;
}

// The returned reference points into m_calls and holds only until the next Record or Clear, since
// a growing vector moves its elements. Callers add their remaining numbers at once and do not keep
// it.
RECORDED_CALL& CRecordingOutputDevice::Record(const char* op, std::initializer_list<double> args)
{
    RECORDED_CALL call;
    call.op = op;
    call.args = args;
    call.penColour = GetPenColour();
    call.layerId = GetLayer() ? GetLayer()->GetId() : 0;
    call.lineType = GetLinetype() ? GetLinetype()->name : std::string();
    m_calls.push_back(std::move(call));
    return m_calls.back();
}

// Points (0, 0) and (3, 1) add the numbers 0, 0, 3, 1. Null points or a count below one add none,
// but the call itself is still recorded.
RECORDED_CALL& CRecordingOutputDevice::RecordPoints(const char* op, const POINT2D* points, int n)
{
    RECORDED_CALL& call = Record(op);
    for (int i = 0; points && i < n; ++i) {
        call.args.push_back(points[i].x);
        call.args.push_back(points[i].y);
    }
    return call;
}

void CRecordingOutputDevice::Begin() { Record("Begin"); }
void CRecordingOutputDevice::End() { Record("End"); }

void CRecordingOutputDevice::DrawSolidLine(double x1, double y1, double x2, double y2)
{
    Record("DrawSolidLine", {x1, y1, x2, y2});
}

void CRecordingOutputDevice::DrawSolidCircle(double cx, double cy, double radius)
{
    Record("DrawSolidCircle", {cx, cy, radius});
}

void CRecordingOutputDevice::DrawSolidArc(double cx, double cy, double radius, double startAngle,
                                          double endAngle)
{
    Record("DrawSolidArc", {cx, cy, radius, startAngle, endAngle});
}

// The offset moves x and y only; z is recorded as it stands. The edge mask follows the corners as
// the last number, and a null face leaves the call without numbers.
void CRecordingOutputDevice::DrawFace(const FACE3D* face, double dx, double dy)
{
    RECORDED_CALL& call = Record("DrawFace");
    if (face) {
        for (const POINT3D& p : face->corners) {
            call.args.push_back(p.x + dx);
            call.args.push_back(p.y + dy);
            call.args.push_back(p.z);
        }
        call.args.push_back(face->edgeMask);
    }
}

void CRecordingOutputDevice::DrawLine(double x1, double y1, double x2, double y2)
{
    Record("DrawLine", {x1, y1, x2, y2});
}

void CRecordingOutputDevice::DrawCircle(double cx, double cy, double radius)
{
    Record("DrawCircle", {cx, cy, radius});
}

void CRecordingOutputDevice::DrawArc(double cx, double cy, double radius, double startAngle,
                                     double endAngle)
{
    Record("DrawArc", {cx, cy, radius, startAngle, endAngle});
}

// The numbers are x, y, height, angle, colour, horizontal and vertical alignment, in that order.
// The item's length counts characters, so TextPrefixBytes turns it into the number of bytes to
// copy.
void CRecordingOutputDevice::DrawText(TEXT_ITEM* item)
{
    if (!item) {
        Record("DrawText");
        return;
    }
    RECORDED_CALL& call = Record("DrawText", {item->x, item->y, item->height, item->angle,
                                              double(item->colour), double(item->hAlign),
                                              double(item->vAlign)});
    if (item->text)
        call.text.assign(item->text, TextPrefixBytes(item->text, item->length));
}

// Returns the point count as the result, with zero and negative counts both giving 0.
int CRecordingOutputDevice::DrawPolygon(const POINT2D* points, int n)
{
    RecordPoints("DrawPolygon", points, n);
    return n < 1 ? 0 : n;
}

// Interleaves the two arrays into x, y pairs, as RecordPoints does for point records. If either
// array is null no pair is recorded.
void CRecordingOutputDevice::DrawHatchXY(const double* x, const double* y, int n, int32_t pattern,
                                         int32_t colour, int32_t style)
{
    RECORDED_CALL& call = Record("DrawHatchXY");
    for (int i = 0; x && y && i < n; ++i) {
        call.args.push_back(x[i]);
        call.args.push_back(y[i]);
    }
    // Pattern, colour and style come after the points, so they are the last three numbers whatever
    // the point count.
    call.args.insert(call.args.end(), {double(pattern), double(colour), double(style)});
}

void CRecordingOutputDevice::DrawHatchPoints(const POINT2D* points, int n, int32_t pattern,
                                             int32_t colour, int32_t style)
{
    RECORDED_CALL& call = RecordPoints("DrawHatchPoints", points, n);
    call.args.insert(call.args.end(), {double(pattern), double(colour), double(style)});
}

void CRecordingOutputDevice::FillPatternPolygon(const POINT2D* points, int n, int32_t pattern,
                                                int32_t colour0, int32_t colour1)
{
    RECORDED_CALL& call = RecordPoints("FillPatternPolygon", points, n);
    call.args.insert(call.args.end(), {double(pattern), double(colour0), double(colour1)});
}

// The rings lie end to end in one point array, so their counts are summed to find how many points
// to record. Rings of 4 and 3 points give 14 coordinates, then 4 and 3, then pattern and two
// colours: 19 numbers. The ring counts are needed to tell where one ring ends and the next begins.
void CRecordingOutputDevice::FillPatternRegion(const POINT2D* points, const int* counts, int rings,
                                               int32_t pattern, int32_t colour0, int32_t colour1)
{
    int total = 0;
    for (int r = 0; r < rings; ++r)
        total += counts[r];
    RECORDED_CALL& call = RecordPoints("FillPatternRegion", points, total);
    for (int r = 0; r < rings; ++r)
        call.args.push_back(double(counts[r]));
    call.args.insert(call.args.end(), {double(pattern), double(colour0), double(colour1)});
}

void CRecordingOutputDevice::FillRegion(CDeviceRegion*, CDeviceBrush*) { Record("FillRegion"); }

// A null rectangle is recorded without numbers, which keeps it apart from an empty one, recorded
// with four.
void CRecordingOutputDevice::FillRect(const DEVICE_RECT* rect, CDeviceBrush*)
{
    if (rect)
        Record("FillRect", {double(rect->left), double(rect->top), double(rect->right),
                            double(rect->bottom)});
    else
        Record("FillRect");
}

void CRecordingOutputDevice::Polyline(const DEVICE_POINT* points, int count)
{
    RECORDED_CALL& call = Record("Polyline");
    for (int i = 0; points && i < count; ++i) {
        call.args.push_back(points[i].x);
        call.args.push_back(points[i].y);
    }
}

void CRecordingOutputDevice::MoveTo(int32_t x, int32_t y) { Record("MoveTo", {double(x), double(y)}); }
void CRecordingOutputDevice::LineTo(int32_t x, int32_t y) { Record("LineTo", {double(x), double(y)}); }

void CRecordingOutputDevice::DrawFocusRect(const DEVICE_RECT* rect)
{
    if (rect)
        Record("DrawFocusRect", {double(rect->left), double(rect->top), double(rect->right),
                                 double(rect->bottom)});
    else
        Record("DrawFocusRect");
}

void CRecordingOutputDevice::Pie(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                 int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    Record("Pie", {double(left), double(top), double(right), double(bottom), double(x1),
                   double(y1), double(x2), double(y2)});
}

// Returns 1 whatever mode was set before, so a caller that later restores the returned mode shows
// up as "SetROP2 1".
int CRecordingOutputDevice::SetROP2(int mode)
{
    Record("SetROP2", {double(mode)});
    return 1;
}

void CRecordingOutputDevice::SetTextAlign(uint32_t flags) { Record("SetTextAlign", {double(flags)}); }

void CRecordingOutputDevice::FillPolygon(const POINT2D* points, int n)
{
    RecordPoints("FillPolygon", points, n);
}

void CRecordingOutputDevice::FillPolygonList(const POINT2D* points, int n)
{
    RecordPoints("FillPolygonList", points, n);
}

void CRecordingOutputDevice::EnableOffscreen() { Record("EnableOffscreen"); }
void CRecordingOutputDevice::CopyOffscreen() { Record("CopyOffscreen"); }
void CRecordingOutputDevice::DisableOffscreen() { Record("DisableOffscreen"); }

// Reads the pen from the device's own state, so the first number equals the call's penColour.
void CRecordingOutputDevice::ApplyPen()
{
    Record("ApplyPen", {double(GetPenColour()), double(GetPenStyle()), double(GetPenWidth())});
}

void CRecordingOutputDevice::ApplyBackColour() { Record("ApplyBackColour", {double(GetBackColour())}); }
void CRecordingOutputDevice::ApplyBrush() { Record("ApplyBrush", {double(GetFillColour())}); }
void CRecordingOutputDevice::ApplyTextColour() { Record("ApplyTextColour", {double(GetTextColour())}); }
