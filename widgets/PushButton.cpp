/*
 * Draws a button that shows its font's face name in that font and, on a left click, hands a copy
 * of the font to an installed dialog function. The paint path measures the name at nearly full
 * button height, asks FitFaceName for a size and position, then draws. Press and release share
 * m_bPressed, and m_font carries the result of a click to the next paint.
 */
#include "widgets/PushButton.h"

#include "widgets/DlgItemHost.h"
#include "platform/FontMapping.h"
#include "platform/PaintRoutines.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

namespace {
// Reached through a function: the dialog installs itself from another file's static
// initialiser, which may run before this file's.
CPushButton::FontDialog& FontDialogHook()
{
    static CPushButton::FontDialog dialog;
    return dialog;
}
}

CPushButton::CPushButton(QWidget* parent) : QAbstractButton(parent)
{
    InitDefaultLogFont(m_font);
}

bool CPushButton::SubclassDlgItem(CDlgItemHost* dialog, int id)
{
    return SubclassDlgItemHelper(this, dialog, id);
}

CPushButton::FontDialog CPushButton::SetFontDialog(FontDialog dialog)
{
    return std::exchange(FontDialogHook(), std::move(dialog));
}

CPushButton::FIT CPushButton::FitFaceName(int h, int w, int textWidth)
{
    FIT fit{h - 3, h - 1};
    // A width of 0 or less skips the scaling and so the division. For h 24, w 120 and a text of
    // 240 the ratio is 2, so height is int(21 / 2 - 2) = 8 and y is int(34.5 * 0.5 - 2) = 15.
    if (w > 0 && textWidth >= w) {
        const double ratio = double(textWidth) / double(w);
        fit.height = int((h - 3) / ratio - 2);
        fit.y = int((h + (h - 3) / ratio) * 0.5 - 2);
    }
    return fit;
}

void CPushButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setClipRect(rect());
    const bool pressed = isDown();
    Draw3DFrame(p, rect(), pressed, true);
    const int shift = pressed ? 1 : 0;
    const int h = height(), w = width();
    // Painting rewrites these fields of m_font, so the height an owner reads back after a paint is
    // the fitted one.
    m_font.height = h - 3;
    m_font.width = 0;
    m_font.escapement = 0;
    m_font.orientation = 0;
    const QString name = QString::fromStdString(m_font.GetFaceName());
    QFont font = LogFontToQFont(m_font);
    const FIT fit = FitFaceName(h, w, QFontMetrics(font).horizontalAdvance(name));
    if (fit.height != m_font.height) {
        m_font.height = fit.height;
        font = LogFontToQFont(m_font);
    }
    p.setFont(font);
    p.setPen(isEnabled() ? QColor(0, 0, 0) : QColor(128, 128, 128));
    // Bottom-aligned and centred on (w / 2, y), as the text was placed.
    const QFontMetrics metrics(font);
    const int x = w / 2 + shift - metrics.horizontalAdvance(name) / 2;
    p.drawText(x, fit.y + shift - metrics.descent(), name);
}

void CPushButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_bPressed = true;
    QAbstractButton::mousePressEvent(event);
}

void CPushButton::mouseReleaseEvent(QMouseEvent* event)
{
    QAbstractButton::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !m_bPressed)
        return;
    m_bPressed = false;
    if (!rect().contains(event->position().toPoint()))
        return;
    // The dialog is disabled while the font dialog runs.
    CDlgItemHost* host = CDlgItemHost::HostOf(this);
    QWidget* owner = host ? host->HostWindow() : parentWidget();
    // The dialog edits a copy, so a cancelled run leaves m_font as it was.
    LOGFONT font = m_font;
    if (owner)
        owner->setEnabled(false);
    const CPushButton::FontDialog& dialog = FontDialogHook();
    const bool ok = dialog && dialog(this, font);
    if (ok)
        m_font = font;
    if (owner) {
        // Enabled first, since a disabled widget cannot take the focus.
        owner->setEnabled(true);
        owner->setFocus();
    }
    update();
}
