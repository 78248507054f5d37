/*
 * Answers draw calls by creating 2D objects in the target window and passing the results through
 * SetUp. The solid calls name CONTINUOUS themselves, while DrawLine, DrawCircle and DrawArc ask
 * LineTypeName for the current type. Pen colour, line type, layer, priority and the collect flag
 * are read at the moment of the call, so they must be set before drawing; a later change does not
 * reach objects already made.
 */
#include "drafting/Flatten2DDevice.h"

#include "drafting/Arc.h"
#include "drafting/Circle.h"
#include "drafting/Hatch.h"
#include "drafting/Line.h"
#include "drafting/ObjectCreation.h"
#include "drafting/Text.h"
#include "geometry/Tolerance.h"
#include "model/DrawObject.h"
#include "model/LayerTable.h"
#include "model/LineType.h"
#include "model/TextItem.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {
const char* const kContinuous = "CONTINUOUS";
}

// The target must not be null: SetUp dereferences it once a layer and an owner are set.
CFlatten2DDevice::CFlatten2DDevice(CDrawWnd* owner, CDrawWnd* target)
    : COutputDevice(owner, DEVICE_FLATTEN_2D), m_target(target)
{
}

std::string CFlatten2DDevice::LineTypeName() const
{
    return m_lineType ? m_lineType->name : std::string(kContinuous);
}

void CFlatten2DDevice::SetUp(CDrawObject* object)
{
    if (!object)
        return;
    object->SetDrawPriority(m_drawPriority);
    if (m_layer && m_owner)
        MapObjectLayer(*object, *m_owner, *m_target, m_layer->GetId());
    if (m_collect)
        m_created.push_back(object);
}

// Both differences must be within tolerance for the line to be dropped: from (0, 0) to (0, 5) the
// x values agree but y differs by 5, so the line is made.
void CFlatten2DDevice::MakeLine(const std::string& lineType, double x1, double y1, double x2,
                                double y2)
{
    // A piece of no length makes nothing.
    if (std::fabs(x1 - x2) <= Tol(x2) && std::fabs(y1 - y2) <= Tol(y2))
        return;
    SetUp(CreateLineObject(m_target, m_penColour, lineType, {x1, y1}, {x2, y2}));
}

void CFlatten2DDevice::DrawSolidLine(double x1, double y1, double x2, double y2)
{
    MakeLine(kContinuous, x1, y1, x2, y2);
}

void CFlatten2DDevice::DrawSolidCircle(double cx, double cy, double radius)
{
    SetUp(CreateCircleObject(m_target, m_penColour, kContinuous, {cx, cy}, radius));
}

void CFlatten2DDevice::DrawSolidArc(double cx, double cy, double radius, double startAngle,
                                    double endAngle)
{
    SetUp(CreateArcObject(m_target, m_penColour, kContinuous, {cx, cy}, radius, startAngle,
                          endAngle));
}

void CFlatten2DDevice::DrawFace(const FACE3D* face, double dx, double dy)
{
    if (face)
        DrawFaceEdges(*face, dx, dy);
}

void CFlatten2DDevice::DrawLine(double x1, double y1, double x2, double y2)
{
    MakeLine(LineTypeName(), x1, y1, x2, y2);
}

void CFlatten2DDevice::DrawCircle(double cx, double cy, double radius)
{
    SetUp(CreateCircleObject(m_target, m_penColour, LineTypeName(), {cx, cy}, radius));
}

void CFlatten2DDevice::DrawArc(double cx, double cy, double radius, double startAngle,
                               double endAngle)
{
    SetUp(CreateArcObject(m_target, m_penColour, LineTypeName(), {cx, cy}, radius, startAngle,
                          endAngle));
}

void CFlatten2DDevice::DrawText(TEXT_ITEM* item)
{
    if (!item || !item->text || item->text[0] == '\0')
        return;
    // Runs before the item is copied, so a change it makes to the item reaches the new text too.
    ApplyTextOffset(item);
    // Only the first line of the text is taken.
    const char* text = item->text;
    // The length counts characters; a UTF-8 letter may take more than one byte.
    const size_t length = TextPrefixBytes(text, item->length);
    // For "AB\rCD" the break is at offset 2 and the first line is "AB"; without a break the whole
    // prefix is taken.
    const char* breakAt = static_cast<const char*>(std::memchr(text, '\r', length));
    const std::string firstLine(text, breakAt ? size_t(breakAt - text) : length);
    TEXT_ITEM copy = *item;
    // The copy borrows the buffer of firstLine, which has to live until CreateTextObject returns.
    copy.text = firstLine.c_str();
    // The original length belonged to the uncut text and no longer fits.
    copy.length = -1;
    SetUp(CreateTextObject(m_target, copy));
}

void CFlatten2DDevice::DrawHatchXY(const double* x, const double* y, int n, int32_t pattern,
                                   int32_t colour, int32_t style)
{
    // The style value is the colour of the pattern's clear bits (FillPatternPolygon).
    SetUp(CreateHatchFromXY(m_target, x, y, n, style, colour, pattern));
}

void CFlatten2DDevice::DrawHatchPoints(const POINT2D* points, int n, int32_t pattern,
                                       int32_t colour, int32_t style)
{
    // The arguments turn round here as in DrawHatchXY: style goes first, pattern last.
    SetUp(CreateHatchFromPoints(m_target, points, n, style, colour, pattern));
}
