/*
 * Paints small icons with vector strokes on a transparent square pixmap. LoadIconResource passes
 * the id to Draw, which picks the picture and builds it on one of two shared bases, the plan or
 * the sheet, or draws the folder by itself. Coordinates are given on a 16 x 16 grid and scaled to
 * the size asked for.
 */
#include "widgets/IconResources.h"

#include <QPainter>
#include <QPixmap>

namespace {

void DrawPlan(QPainter& p, int s)
{
    // One grid unit in pixels: at size 32, u is 2, so the wall at x = 8 is drawn at pixel 16.
    const double u = s / 16.0;
    p.setPen(QPen(QColor(40, 40, 40), 1.2 * u));
    p.setBrush(QColor(250, 246, 230));
    p.drawRect(QRectF(2 * u, 3 * u, 12 * u, 10 * u));
    // Inner walls with a door gap.
    p.drawLine(QPointF(8 * u, 3 * u), QPointF(8 * u, 8 * u));
    p.drawLine(QPointF(8 * u, 10 * u), QPointF(8 * u, 13 * u));
    p.drawLine(QPointF(2 * u, 8 * u), QPointF(6 * u, 8 * u));
}

void DrawSheet(QPainter& p, int s)
{
    const double u = s / 16.0;
    p.setPen(QPen(QColor(60, 60, 60), 1.0 * u));
    p.setBrush(Qt::white);
    QPolygonF sheet;
    sheet << QPointF(3 * u, 1.5 * u) << QPointF(10 * u, 1.5 * u) << QPointF(13 * u, 4.5 * u)
          << QPointF(13 * u, 14.5 * u) << QPointF(3 * u, 14.5 * u);
    p.drawPolygon(sheet);
    // These two lines draw the folded corner, inside the edge that the polygon cuts off.
    p.drawLine(QPointF(10 * u, 1.5 * u), QPointF(10 * u, 4.5 * u));
    p.drawLine(QPointF(10 * u, 4.5 * u), QPointF(13 * u, 4.5 * u));
}

QPixmap Draw(int id, int s)
{
    QPixmap pixmap(s, s);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double u = s / 16.0;
    switch (id) {
    case IDI_STORY_PLAN: DrawPlan(p, s); break;
    case IDI_BASE_STORY_PLAN:
        DrawPlan(p, s);
        // The ground line under the base story.
        p.setPen(QPen(QColor(0, 110, 0), 2 * u));
        p.drawLine(QPointF(0.5 * u, 14.8 * u), QPointF(15.5 * u, 14.8 * u));
        break;
    case IDI_PLAIN_DRAWING:
        DrawSheet(p, s);
        p.setPen(QPen(QColor(0, 70, 200), 1.2 * u));
        p.drawLine(QPointF(5 * u, 12 * u), QPointF(11 * u, 7 * u));
        // The white brush left by DrawSheet fills the circle, so it hides the part of the line
        // beneath it.
        p.drawEllipse(QPointF(7 * u, 9 * u), 1.8 * u, 1.8 * u);
        break;
    case IDI_FOLDER: {
        p.setPen(QPen(QColor(120, 90, 20), 1.0 * u));
        p.setBrush(QColor(240, 200, 90));
        QPolygonF folder;
        folder << QPointF(1.5 * u, 3.5 * u) << QPointF(6 * u, 3.5 * u) << QPointF(7.5 * u, 5 * u)
               << QPointF(14.5 * u, 5 * u) << QPointF(14.5 * u, 13.5 * u) << QPointF(1.5 * u, 13.5 * u);
        p.drawPolygon(folder);
        break;
    }
    default:
        DrawSheet(p, s);
        p.setPen(QPen(QColor(120, 120, 120), 1.0 * u));
        // Three text lines, at y = 7, 9.5 and 12.
        for (double y = 7; y <= 12; y += 2.5)
            p.drawLine(QPointF(5 * u, y * u), QPointF(11 * u, y * u));
        break;
    }
    return pixmap;
}

} // namespace

QIcon LoadIconResource(int id, int size)
{
    // A size of zero or less falls back to 16, since a pixmap without an area cannot be painted
    // on.
    return QIcon(Draw(id, size > 0 ? size : 16));
}
