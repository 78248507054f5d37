/*
 * Paints a button face by tiling an 8 x 8 pattern in two indexed colours, read from the public
 * fields at each repaint.
 */
#include "widgets/PatternButton.h"

#include "widgets/ColorButton.h"
#include "widgets/DlgItemHost.h"
#include "platform/PaintRoutines.h"
#include "platform/PatternBitmaps.h"

#include <QImage>
#include <QPainter>

CPatternButton::CPatternButton(QWidget* parent) : QAbstractButton(parent) {}

bool CPatternButton::SubclassDlgItem(int id, CDlgItemHost* parent)
{
    const bool attached = SubclassDlgItemHelper(this, parent, id);
    // Overwrites a pattern set earlier, so choose the pattern after attaching.
    m_patternId = 25001;
    return attached;
}

void CPatternButton::paintEvent(QPaintEvent*)
{
    // The same look whatever the state: focused, pushed or disabled.
    const PATTERN_BITS& bits = PatternBitmap(m_patternId);
    const QColor fore = IndexColor(m_foreColor);
    const QColor back = IndexColor(m_backColor);
    QImage tile(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tile.setPixel(x, y, (bits[size_t(y)] & (0x80 >> x)) ? back.rgb() : fore.rgb());
    QPainter p(this);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QBrush(tile));
    DrawGdiRectangle(p, 0, 0, width(), height());
}
