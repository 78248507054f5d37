#include "widgets/NumEdit.h"

#include "widgets/DlgItemHost.h"
#include "platform/ModalDriver.h"
#include "utilities/MessageBoxes.h"
#include "utilities/NumberText.h"

#include <QKeyEvent>

#include <cmath>

CNumEdit::CNumEdit(QWidget* parent) : QLineEdit(parent) {}

bool CNumEdit::SubclassDlgItem(CDlgItemHost* dialog, int id, const std::string& allowed)
{
    SetAllowed(allowed);
    return SubclassDlgItemHelper(this, dialog, id);
}

void CNumEdit::SetAllowed(const std::string& allowed)
{
    m_allowed = allowed.substr(0, 49);
}

bool CNumEdit::IsAccepted(char32_t ch) const
{
    if (m_allowed.empty() || ch == 8)
        return true;
    return ch < 0x80 && m_allowed.find(char(ch)) != std::string::npos;
}

void CNumEdit::SetRange(double low, double high)
{
    m_low = low;
    m_high = high;
}

bool CNumEdit::IsInRange() const
{
    const std::string typed = text().left(126).toStdString();
    // "0.20.3" would read as 0.2 and the user would never learn that the rest was dropped.
    if (!m_allowed.empty())
        return IsValueText(typed, m_low, m_high);
    const double value = AtofText(typed);
    // Written so that NaN falls outside.
    return std::isfinite(value) && value >= m_low && value <= m_high;
}

bool CNumEdit::IsValueText(const std::string& text, double low, double high)
{
    if (!IsBlankText(text) && !IsNumberText(text))
        return false;
    const double value = AtofText(text);
    return std::isfinite(value) && value >= low && value <= high;
}

void CNumEdit::RefuseValue()
{
    MessageBoxOutOfRange(m_low, m_high, window());
    setFocus();
    selectAll();
}

void CNumEdit::keyPressEvent(QKeyEvent* event)
{
    // The keys that reach an edit as characters: printable text, and Ctrl with a letter
    // (a control character). Delete, the arrows, Enter, Esc and Tab are keys, not
    // characters, and pass unfiltered.
    // Select all changes no text and brings in no character: it is not filtered.
    if (event->matches(QKeySequence::SelectAll)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    char32_t ch = 0;
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool alt = event->modifiers() & Qt::AltModifier;
    if (key == Qt::Key_Backspace) {
        ch = 8;
    } else if (ctrl && !alt && key >= Qt::Key_A && key <= Qt::Key_Z) {
        ch = char32_t(key - Qt::Key_A + 1);
    } else if (key == Qt::Key_Delete || key == Qt::Key_Return || key == Qt::Key_Enter ||
               key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        ch = 0;
    } else if (!event->text().isEmpty()) {
        const QString t = event->text();
        ch = t.at(0).isHighSurrogate() && t.size() > 1 ? QChar::surrogateToUcs4(t.at(0), t.at(1))
                                                        : t.at(0).unicode();
        if (ch == 0x7F)
            ch = 0;
    }
    if (ch == 0 || IsAccepted(ch)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // A refused character is never applied: the text and the selection stay as they were.
    event->accept();
    ModalDriver().Beep();
}
