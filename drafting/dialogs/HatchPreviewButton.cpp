/*
 * Draws the pattern cell as a four by four tiling. Painting asks PreviewLines for the pixel lines
 * at the widget's current size and strokes them, so the geometry itself needs no painter.
 */
#include "drafting/dialogs/HatchPreviewButton.h"

#include "geometry/ClampedInt.h"

#include <QPainter>

CHatchPreviewButton::CHatchPreviewButton(QWidget* parent) : QAbstractButton(parent)
{
    setMinimumSize(120, 120);
}

std::vector<QLine> CHatchPreviewButton::PreviewLines(const HATCH_PATTERN& pattern, int width, int height)
{
    std::vector<QLine> lines;
    const double cw = (width - 10) * 0.25, ch = (height - 10) * 0.25;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            // ox and oy are the cell's top left corner, so y is counted up from oy + ch. At 150
            // pixels a cell is 35 wide, and column 1 starts at 40.
            const double ox = 5 + column * cw, oy = 5 + row * ch;
            for (const SEGMENT2D& s : pattern.segments)
                lines.emplace_back(ClampedInt(ox + cw * s.start.x), ClampedInt(oy + ch - ch * s.start.y),
                                   ClampedInt(ox + cw * s.end.x), ClampedInt(oy + ch - ch * s.end.y));
        }
    return lines;
}

void CHatchPreviewButton::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().dark().color());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setClipRect(rect());
    painter.setPen(palette().text().color());
    for (const QLine& line : PreviewLines(m_pattern, width(), height()))
        painter.drawLine(line);
}
