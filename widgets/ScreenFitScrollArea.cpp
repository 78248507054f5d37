#include "widgets/ScreenFitScrollArea.h"

#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace {

// The window frame on both sides, beside the area.
constexpr int kSideFrame = 40;

} // namespace

CScreenFitScrollArea::CScreenFitScrollArea(int reserved, QWidget* parent)
    : QScrollArea(parent), m_reserved(reserved)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QSize CScreenFitScrollArea::sizeHint() const
{
    const QWidget* held = widget();
    if (!held)
        return QScrollArea::sizeHint();
    QSize wanted = held->sizeHint().expandedTo(held->minimumSizeHint());
    const QScreen* shown = screen();
    if (!shown)
        return wanted;
    const QRect available = shown->availableGeometry();
    const int height = std::max(100, available.height() - m_reserved);
    const int width = std::max(100, available.width() - kSideFrame);
    // Cut short in one direction, the area's scroll bar takes room in the other.
    if (wanted.height() > height)
        wanted.rwidth() += verticalScrollBar()->sizeHint().width();
    if (wanted.width() > width)
        wanted.rheight() += horizontalScrollBar()->sizeHint().height();
    return wanted.boundedTo(QSize(width, height));
}
