#pragma once
// The dash pattern in force for a drawing window, and the fitting of that pattern onto lines,
// circles and arcs. All devices of one window share one state (kept in the view record of the
// window's drawing tables), so a pattern set through one device holds for the others.
//
// A stored pattern (d0, d1, ..., dk-1) is drawn as (d0/2, d1, ..., dk-1, d0/2): every dashed
// line, circle or arc starts and ends with half of the first element, and two patterns in a
// row join their halves into one whole element. The number of whole patterns is fitted to the
// length and the pattern stretched or shrunk so that it ends exactly at the end.

#include "geometry/ArcGeometry.h"

#include <cmath>
#include <cstdint>

struct LINETYPE;

struct LINETYPE_STATE {
    static constexpr int kMaxElements = 13;
    // Elements in force: the record's element count plus one.
    int32_t elementCount = 0;
    // 1 for a drawn element (stored length zero or positive), 0 for a gap.
    int32_t penDown[kMaxElements] = {};
    // Absolute element lengths in drawing units.
    double elementLength[kMaxElements] = {};
    // Sum of the record's absolute element lengths; 0 for a continuous line.
    double patternLength = 0.0;
};

// Puts the record's pattern into the state (pattern length, elements with the halved first
// element repeated at the end; at most 12 stored elements are read).
void LoadLineTypeState(LINETYPE_STATE& state, const LINETYPE& record);

// How a dashed line is to be drawn.
enum DASH_RESULT {
    DASH_SOLID_PATTERN = 0,  // no pattern: draw it solid on the same device
    DASH_SOLID_SHORT = 1,    // no length: draw it solid on the window's current device
    DASH_PIECES = 2,         // the pieces were handed to the sink
};

// One element of a dashed line: from (x0, y0) to (x1, y1) in drawing units. A gap moves the
// pen to the end. The drawn end of an element of no length lies 0.008 of the whole line on.
struct DASH_PIECE {
    bool penDown;
    double x0, y0, x1, y1;
};

// Fits the pattern onto the line from A to B and calls sink(const DASH_PIECE&) for every
// element in order, gaps included.
template <class Sink>
DASH_RESULT FitDashedLine(const LINETYPE_STATE& state, double ax, double ay, double bx,
                          double by, Sink&& sink);

// Fits the pattern onto a circle; calls arc(startDegrees, endDegrees) for every drawn element.
// False when the circle is to be drawn solid: no pattern, the current line type in slot 0
// of the table ("CONTINUOUS"), or a circle shorter than one pattern.
template <class ArcSink>
bool FitDashedCircle(const LINETYPE_STATE& state, int32_t currentSlot, double radius,
                     ArcSink&& arc);

// The same for the arc from a0 to a1 degrees, counter-clockwise.
template <class ArcSink>
bool FitDashedArc(const LINETYPE_STATE& state, int32_t currentSlot, double radius, double a0,
                  double a1, ArcSink&& arc);

// ---- implementation ----

namespace dash_detail {

// Patterns fitted onto a length: count whole patterns, scale of the line or extra length per
// element of a curve.
struct Fit {
    int count = -1;  // -1: too many patterns to draw, draw it solid
    double scale = 1.0;
    double extra = 0.0;
};

// Beyond this many patterns a dashed line cannot be told from a solid one (and walking them
// would hang the program on a huge length).
constexpr double kMaxPatterns = 1e6;

Fit FitLine(double length, double pattern);
Fit FitCurve(double length, double pattern, int elements);

template <class ArcSink>
void WalkCurve(const LINETYPE_STATE& state, const Fit& fit, double radius, double startAngle,
               bool dotsVisible, ArcSink&& arc)
{
    const int m = state.elementCount;
    double angle = startAngle;
    double start = startAngle;
    for (int k = 0; k < fit.count; ++k) {
        for (int i = 0; i < m; ++i) {
            double e = state.elementLength[i];
            if (dotsVisible && e >= -1e-7 && e <= 1e-7)
                e = 0.01;
            angle += (fit.extra + e) * 57.296 / radius;
            double s = start;
            double end = angle;
            if (end < s - (std::fabs(s) + 1.0) * 1e-7) {
                const double t = s;
                s = end;
                end = t;
            }
            if (state.penDown[i])
                arc(s, end);
            start = end;
        }
    }
}

} // namespace dash_detail

template <class Sink>
DASH_RESULT FitDashedLine(const LINETYPE_STATE& state, double ax, double ay, double bx,
                          double by, Sink&& sink)
{
    const double pattern = state.patternLength;
    if (pattern == 0.0 || !(pattern > 0.0) || state.elementCount <= 0)
        return DASH_SOLID_PATTERN;
    const double dx = bx - ax;
    const double dy = by - ay;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length <= 1e-7)
        return DASH_SOLID_SHORT;
    const dash_detail::Fit fit = dash_detail::FitLine(length, pattern);
    if (fit.count < 0)
        return DASH_SOLID_PATTERN;
    const int m = state.elementCount;
    double cx = ax;
    double cy = ay;
    for (int k = 0; k < fit.count; ++k) {
        for (int i = 0; i < m; ++i) {
            const double f = fit.scale * state.elementLength[i] / length;
            const double nx = cx + dx * f;
            const double ny = cy + dy * f;
            DASH_PIECE piece{state.penDown[i] != 0, cx, cy, nx, ny};
            if (std::fabs(nx - cx) <= (std::fabs(cx) + 1.0) * 1e-7)
                piece.x1 = cx + 0.008 * dx;
            if (std::fabs(ny - cy) <= (std::fabs(cy) + 1.0) * 1e-7)
                piece.y1 = cy + 0.008 * dy;
            sink(static_cast<const DASH_PIECE&>(piece));
            cx = nx;
            cy = ny;
        }
    }
    return DASH_PIECES;
}

template <class ArcSink>
bool FitDashedCircle(const LINETYPE_STATE& state, int32_t currentSlot, double radius,
                     ArcSink&& arc)
{
    const double circumference = radius * 6.2831853072;
    const double pattern = state.patternLength;
    if (currentSlot == 0 || !(pattern > 0.0) || pattern > circumference ||
        state.elementCount <= 0)
        return false;
    const dash_detail::Fit fit = dash_detail::FitCurve(circumference, pattern, state.elementCount);
    if (fit.count < 0)
        return false;
    dash_detail::WalkCurve(state, fit, radius, 0.0, false, arc);
    return true;
}

template <class ArcSink>
bool FitDashedArc(const LINETYPE_STATE& state, int32_t currentSlot, double radius, double a0,
                  double a1, ArcSink&& arc)
{
    ARC_RECORD record;
    record.radius = radius;
    record.unit = ARC_DEGREES;
    record.start = a0;
    record.end = a1;
    const double length = ArcLength(record);
    const double pattern = state.patternLength;
    if (currentSlot == 0 || !(pattern > 0.0) || pattern > length ||
        state.elementCount <= 0)
        return false;
    const dash_detail::Fit fit = dash_detail::FitCurve(length, pattern, state.elementCount);
    if (fit.count < 0)
        return false;
    dash_detail::WalkCurve(state, fit, radius, a0, true, arc);
    return true;
}
