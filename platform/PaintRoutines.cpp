/*
 * Paints pixel-exact frames and rectangles with Qt, and saves and restores the painter around its
 * changes so that the caller's pen and brush survive.
 */
#include "platform/PaintRoutines.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

void Draw3DFrame(QPainter& painter, const QRect& rect, bool pressed, bool fill)
{
    painter.save();
    if (fill)
        painter.fillRect(rect, QApplication::palette().color(QPalette::Button));
    const QColor first = pressed ? Qt::black : Qt::white;
    const QColor second = pressed ? Qt::white : Qt::black;
    // r and b lie one past the last pixel: a rectangle 10 wide at 0 gives r = 10, the top line
    // covers x 0 to 8 and the right line stands at x = 9, so the top right corner takes the second
    // colour.
    const int l = rect.left(), t = rect.top(), r = rect.left() + rect.width(), b = rect.top() + rect.height();
    painter.setPen(QPen(first, 1));
    painter.drawLine(l, t, r - 2, t);
    painter.drawLine(l, t, l, b - 2);
    painter.setPen(QPen(second, 1));
    painter.drawLine(r - 1, t, r - 1, b - 1);
    painter.drawLine(l, b - 1, r - 1, b - 1);
    painter.restore();
}

void DrawGdiRectangle(QPainter& painter, int left, int top, int right, int bottom)
{
    if (right - left < 1 || bottom - top < 1)
        return;
    const QPen pen = painter.pen();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.drawRect(left, top, right - left, bottom - top);
    painter.restore();
    if (pen.style() == Qt::NoPen)
        return;
    // A pen of width 0 is Qt's one-pixel cosmetic pen, so it still gets an edge of one pixel.
    const int w = std::max(1, pen.width());
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::NoPen);
    const QBrush edge(pen.color());
    painter.fillRect(left, top, right - left, std::min(w, bottom - top), edge);
    painter.fillRect(left, bottom - w, right - left, w, edge);
    painter.fillRect(left, top, std::min(w, right - left), bottom - top, edge);
    painter.fillRect(right - w, top, w, bottom - top, edge);
    painter.restore();
}
