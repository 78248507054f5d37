/*
 * Loads a picture and paints it fitted into a framed button; a path that resolves to no file
 * empties the picture but is still kept as the name.
 */
#include "drafting/dialogs/BitmapPreviewButton.h"

#include "drafting/BitmapObject.h"

#include <QPainter>

CBitmapPreviewButton::CBitmapPreviewButton(QWidget* parent) : QAbstractButton(parent) {}

void CBitmapPreviewButton::LoadPicture(const std::string& path)
{
    m_picture.Free();
    m_fileName = path;
    const std::string resolved = ResolveBitmapPath(path);
    if (!resolved.empty())
        m_picture.Load(resolved);
    update();
}

void CBitmapPreviewButton::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    if (!m_picture.IsEmpty())
        m_picture.DrawFit(painter, 0, 0, width(), height());
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past its rectangle, hence the -1.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
