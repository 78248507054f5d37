/*
 * Draws a library's lines in one indexed colour on a fixed-size button, with an optional frame
 * that shows the highlight. The setters store their value and ask for a repaint.
 */
#include "architecture/dialogs/LibraryPreviewButton.h"

#include "widgets/ColorButton.h"

#include <QPainter>

CLibraryPreviewButton::CLibraryPreviewButton(bool framed, QSize size, QWidget* parent)
    : QAbstractButton(parent), m_framed(framed)
{
    setFixedSize(size);
    m_preview.drawWidth = size.width() - 6;
    m_preview.drawHeight = size.height() - 6;
}

void CLibraryPreviewButton::SetLibrary(LIBRARY_FILE* mesh)
{
    m_preview.SetLibrary(mesh);
    update();
}

void CLibraryPreviewButton::SetHighlighted(bool on)
{
    if (m_highlighted != on) {
        m_highlighted = on;
        update();
    }
}

void CLibraryPreviewButton::SetColour(int index)
{
    m_preview.colour = index;
    update();
}

void CLibraryPreviewButton::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setClipRect(rect());
    painter.setPen(QPen(IndexColor(m_preview.colour), 1));
    m_preview.DrawLines([&painter](int x0, int y0, int x1, int y1) { painter.drawLine(x0, y0, x1, y1); });
    if (m_framed) {
        // Without the highlight the frame takes the background colour, so it does not stand out.
        painter.setPen(m_highlighted ? palette().color(QPalette::Active, QPalette::Highlight) : palette().base().color());
        // A one-pixel pen draws the right edge at left + width: for a width of 100 that is 1 + 97
        // = 98, just inside the last column.
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}
