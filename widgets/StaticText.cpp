/*
 * Measures and paints labels whose text contains tabs, and leaves other content to QLabel. The
 * size hints and the painting take their stops from TabStop and follow the same wrap setting, so
 * that the size asked for suits the rows drawn.
 */
#include "widgets/StaticText.h"

#include <QPainter>
#include <QTextOption>

bool CStaticText::HasTabbedText() const
{
    return textFormat() != Qt::RichText && pixmap().isNull() && text().contains(u'\t');
}

QSize CStaticText::TabbedTextSize() const
{
    const int flags = Qt::TextExpandTabs | (wordWrap() ? Qt::TextWordWrap : 0);
    // Without a wrap width, 1 << 20 pixels stands for no limit, so lines break only at newlines.
    const int width = wordWrap() && contentsRect().width() > 0 ? contentsRect().width() : 1 << 20;
    const QRect r = fontMetrics().boundingRect(QRect(0, 0, width, 1 << 20), flags, text(), TabStop());
    const QMargins m = contentsMargins();
    return r.size() + QSize(m.left() + m.right() + 2 * margin(), m.top() + m.bottom() + 2 * margin());
}

QSize CStaticText::sizeHint() const
{
    const QSize own = QLabel::sizeHint();
    return HasTabbedText() ? own.expandedTo(TabbedTextSize()) : own;
}

QSize CStaticText::minimumSizeHint() const
{
    const QSize own = QLabel::minimumSizeHint();
    // A wrapped label keeps QLabel's minimum, so a layout can still narrow it.
    return HasTabbedText() && !wordWrap() ? own.expandedTo(TabbedTextSize()) : own;
}

void CStaticText::paintEvent(QPaintEvent* event)
{
    if (!HasTabbedText()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QTextOption option(alignment());
    option.setTabStopDistance(TabStop());
    option.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.drawText(QRectF(contentsRect().adjusted(margin(), margin(), -margin(), -margin())), text(), option);
}
