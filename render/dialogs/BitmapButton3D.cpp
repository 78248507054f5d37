/*
 * Shows a picture file inside a sunken frame. SetFile replaces path and picture together and asks
 * for a repaint; paintEvent draws the frame and then whatever picture is held.
 */
#include "render/dialogs/BitmapButton3D.h"

#include "widgets/DlgItemHost.h"

#include <QPainter>
#include <QStyleOptionFrame>

#include <filesystem>
#include <system_error>

CBitmapButton3D::CBitmapButton3D(QWidget* parent) : QAbstractButton(parent) {}

CBitmapButton3D::~CBitmapButton3D() = default;

bool CBitmapButton3D::SubclassDlgItem(int id, CDlgItemHost* dialog)
{
    return SubclassDlgItemHelper(this, dialog, id);
}

void CBitmapButton3D::SetFile(const std::string& path)
{
    m_dib.reset();
    m_path = path;
    std::error_code error;
    // Only a regular file is opened: a stored path may name a device or a pipe.
    if (!path.empty() && std::filesystem::is_regular_file(path, error)) {
        auto dib = std::make_unique<CDib>();
        // The picture is stored once it has loaded and is not empty, so HasPicture means there is
        // something to draw.
        if (dib->Load(path) && !dib->IsEmpty())
            m_dib = std::move(dib);
    }
    update();
}

void CBitmapButton3D::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.state |= QStyle::State_Sunken;
    frame.lineWidth = 2;
    style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
    if (m_dib) {
        // The inset of 2 matches the frame's line width, so the picture does not cover the border.
        const QRect inside = rect().adjusted(2, 2, -2, -2);
        m_dib->DrawFit(painter, inside.x(), inside.y(), inside.width(), inside.height());
    }
}
