/*
 * Draws the stair pictures: the plan as lines, arcs, circles and texts, or one profile as a
 * polyline with a red cross at its origin. Paint clears the surface, hands the work to the plan or
 * the profile painter by variant and sets the frame over the result. Both painters first measure
 * an extent, turn it into a map with StairPreviewMap and draw in drawing units through it. The
 * definition is read afresh at each painting, so a change in it shows after the next update.
 */
#include "stair/dialogs/StairProfilePreview.h"

#include "geometry/Intersections.h"
#include "platform/FontMapping.h"
#include "stair/StairDefinition.h"
#include "stair/StairPlanElements.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kNoExtent = 1e-7;
const QColor kInk(40, 40, 40);

void PaintFrame(QPainter& painter, int width, int height)
{
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(1.5, 1.5, width - 3.0, height - 3.0));
}

} // namespace

// A box from (0, 0) to (4, 2) on a surface of 200 by 100 with factor 0.95 has both ratios 50, so
// the scale is 47.5, left is 8 and top is -0.5. Its centre (2, 1) then falls on pixel (103, 53).
STAIR_PREVIEW_MAP StairPreviewMap(double xmin, double ymin, double xmax, double ymax, int width, int height,
                                  double factor)
{
    STAIR_PREVIEW_MAP map;
    const double dx = xmax - xmin, dy = ymax - ymin;
    // The negated test also catches a NaN extent, for which both comparisons are false, and an
    // inverted box.
    if (!(dx >= 0.0 && dy >= 0.0) || !std::isfinite(dx) || !std::isfinite(dy) || width <= 0 || height <= 0)
        return map;
    const bool wide = dx > kNoExtent, tall = dy > kNoExtent;
    if (!wide && !tall)
        return map;
    const double rx = wide ? width / dx : 0.0, ry = tall ? height / dy : 0.0;
    const double ratio = wide && tall ? std::min(rx, ry) : (wide ? rx : ry);
    map.valid = true;
    map.scale = factor * ratio;
    map.height = height;
    const double cx = (xmin + xmax) / 2, cy = (ymin + ymax) / 2;
    map.left = width / 2.0 + 3.0 - map.scale * cx;
    map.top = height / 2.0 - 3.0 - map.scale * cy;
    return map;
}

CStairProfilePreview::CStairProfilePreview(Variant variant, QWidget* parent) : QWidget(parent), m_variant(variant)
{
    // Qt then leaves the background unerased, so Paint has to fill the whole surface itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CStairProfilePreview::SetDefinition(CStairDefinition* definition)
{
    // The pointer is borrowed: the definition must outlive the preview or be replaced here by
    // null.
    m_definition = definition;
    update();
}

void CStairProfilePreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint(painter, width(), height());
}

void CStairProfilePreview::Paint(QPainter& painter, int width, int height) const
{
    painter.save();
    painter.fillRect(0, 0, width, height, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (m_definition) {
        if (m_variant == PLAN)
            PaintPlan(painter, width, height);
        else
            PaintProfile(painter, width, height);
    }
    PaintFrame(painter, width, height);
    painter.restore();
}

void CStairProfilePreview::PaintPlan(QPainter& painter, int width, int height) const
{
    BOX2D box;
    m_definition->GetPlanExtents(box);
    const STAIR_PREVIEW_MAP map = StairPreviewMap(box.xmin, box.ymin, box.xmax, box.ymax, width, height, 0.95);
    if (!map.valid)
        return;
    // A light grid of one-unit squares about the origin.
    painter.setPen(QPen(QColor(240, 240, 240), 2));
    for (int k = -20; k < 20; ++k) {
        painter.drawLine(QPointF(map.X(k), map.Y(-20)), QPointF(map.X(k), map.Y(19)));
        painter.drawLine(QPointF(map.X(-20), map.Y(k)), QPointF(map.X(19), map.Y(k)));
    }
    painter.setPen(QPen(kInk, 1));
    for (const STAIR_PLAN_LINE& line : m_definition->PlanLines())
        painter.drawLine(QPointF(map.X(line.x1), map.Y(line.y1)), QPointF(map.X(line.x2), map.Y(line.y2)));
    const auto drawLine = [&painter](int x0, int y0, int x1, int y1) { painter.drawLine(x0, y0, x1, y1); };
    for (const STAIR_PLAN_ARC& arc : m_definition->PlanArcs())
        DrawArcPolyline(drawLine, map.X(arc.cx), map.Y(arc.cy), map.scale * arc.radius, arc.start, arc.end);
    for (const STAIR_PLAN_CIRCLE& circle : m_definition->PlanCircles())
        DrawArcPolyline(drawLine, map.X(circle.cx), map.Y(circle.cy), map.scale * circle.radius, 0.0, 360.0);
    for (const STAIR_PLAN_TEXT& text : m_definition->PlanTexts()) {
        const double pixels = map.scale * text.item.height;
        // Text under one pixel is skipped, and through the negation a NaN height too.
        if (!(pixels >= 1.0) || text.text.empty())
            continue;
        QFont font = LogFontToQFont(text.item.font);
        // The size is rounded and capped at 2000 pixels; QFont wants one above zero.
        font.setPixelSize(std::max(1, int(std::lround(std::min(pixels, 2000.0)))));
        painter.setFont(font);
        const QString shown = QString::fromStdString(text.text);
        // Measured after setFont, since the metrics are those of the painter's current font.
        const double w = painter.fontMetrics().horizontalAdvance(shown);
        double dx = 0.0;
        if (text.item.hAlign == TEXT_ALIGN_CENTRE)
            dx = -w / 2;
        else if (text.item.hAlign == TEXT_ALIGN_RIGHT)
            dx = -w;
        // With the anchor as origin, the shift dx runs along the turned baseline. QPainter turns
        // clockwise for a positive angle, hence the minus sign.
        painter.save();
        painter.translate(map.X(text.item.x), map.Y(text.item.y));
        painter.rotate(-text.item.angle);
        painter.drawText(QPointF(dx, 0.0), shown);
        painter.restore();
    }
}

void CStairProfilePreview::PaintProfile(QPainter& painter, int width, int height) const
{
    const auto& points = m_variant == HANDRAIL ? m_definition->GetHandrailPoints() : m_definition->GetBalusterPoints();
    if (!points || points->empty())
        return;
    double xmin = points->front().x, xmax = xmin, ymin = points->front().y, ymax = ymin;
    for (const POINT2D& p : *points) {
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    const STAIR_PREVIEW_MAP map = StairPreviewMap(xmin, ymin, xmax, ymax, width, height, 0.65);
    if (!map.valid)
        return;
    painter.setPen(QPen(Qt::red, 2));
    // The arms are counted in pixels, so the cross keeps its size at any scale.
    const QPointF origin(map.X(0.0), map.Y(0.0));
    painter.drawLine(origin + QPointF(-5, 0), origin + QPointF(4, 0));
    painter.drawLine(origin + QPointF(0, -5), origin + QPointF(0, 4));
    painter.setPen(QPen(Qt::blue, 2));
    const size_t n = points->size();
    // The handrail's section is closed; the baluster's is the half outline turned about its axis.
    const size_t sides = m_variant == HANDRAIL ? n : n - 1;
    // Four handrail points give four sides, the last from point 3 back to point 0; four baluster
    // points give three.
    for (size_t i = 0; i < sides; ++i) {
        const POINT2D& a = (*points)[i];
        const POINT2D& b = (*points)[(i + 1) % n];
        painter.drawLine(QPointF(map.X(a.x), map.Y(a.y)), QPointF(map.X(b.x), map.Y(b.y)));
    }
}
