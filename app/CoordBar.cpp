/*
 * Shows coordinate input as four edit fields and lets the user fix their values by keyboard. The
 * fields hold only text; values, locks and the local X and Y flags live in one COORDINATE_INPUT,
 * either the attached one or the bar's own. Enter fixes or frees a field, and letters jump between
 * fields or switch the local flags. Code that changes the state from outside has to call Refresh
 * to bring the fields into line.
 */
#include "app/CoordBar.h"

#include "model/DrawWnd.h"
#include "model/ModelLimit.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QApplication>
#include <QLabel>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>

namespace {

const char* const kLabels[4] = {"X", "Y", "L", "A"};
// The fields in the bar: X above Y on the left, L above A on the right.
const int kRow[4] = {0, 1, 0, 1};
const int kColumn[4] = {2, 2, 4, 4};

int FieldOfLetter(char32_t upper)
{
    switch (upper) {
    case 'X': return COORDINATE_INPUT::X;
    case 'Y': return COORDINATE_INPUT::Y;
    case 'L': return COORDINATE_INPUT::LENGTH;
    case 'A': return COORDINATE_INPUT::ANGLE;
    default: return -1;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------

CCoordEdit::CCoordEdit(CCoordBar* bar, int field) : QLineEdit(bar), m_pBar(bar), m_field(field)
{
    setObjectName(QString::number(field == COORDINATE_INPUT::X        ? 12101
                                  : field == COORDINATE_INPUT::Y      ? 12104
                                  : field == COORDINATE_INPUT::LENGTH ? 12102
                                                                      : 12103));
    setMaxLength(15);
    setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("-0000.000")) + 12);
}

bool CCoordEdit::IsFixed() const
{
    return m_pBar->State().locks[size_t(m_field)] != 0;
}

void CCoordEdit::SetValue(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%5.3f", value);
    setText(QString::fromLatin1(text));
}

void CCoordEdit::Clear()
{
    setText(QString(13, QLatin1Char(' ')));
}

void CCoordEdit::Repaint()
{
    QPalette p = palette();
    // The free colour comes from the application, because this field's own palette may still hold
    // the red.
    p.setColor(QPalette::Base, IsFixed() ? QColor(255, 0, 0) : QApplication::palette().color(QPalette::Base));
    setPalette(p);
    update();
}

void CCoordEdit::Free()
{
    COORDINATE_INPUT& state = m_pBar->State();
    state.locks[size_t(m_field)] = 0;
    Repaint();
}

// Works as a switch: a free field is read and fixed, a fixed one is freed. With two fields fixed,
// a third is refused. The limit check comes before the state is written, so a refused number
// leaves the old value and lock.
void CCoordEdit::OnEnter()
{
    if (!m_pBar->HasWindow())
        return;
    COORDINATE_INPUT& state = m_pBar->State();
    if (!IsFixed() && m_pBar->FixedCount() >= 2)
        return;
    if (!IsFixed()) {
        // Text that is no number gives 0.
        const std::string typed = text().left(15).toStdString();
        const double value = std::atof(typed.c_str());
        // A fixed value beyond the model limit would place points no project could reopen.
        if (!AcceptWithinModelLimit(value, window())) {
            setFocus();
            selectAll();
            return;
        }
        state.values[size_t(m_field)] = value;
        state.locks[size_t(m_field)] = 1;
    } else {
        state.locks[size_t(m_field)] = 0;
    }
    m_pBar->GiveFocusBack();
    Repaint();
}

bool CCoordEdit::event(QEvent* e)
{
    // The field takes every key, Tab included.
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        // QWidget would use Tab to move the focus before keyPressEvent saw it, so both directions
        // are passed on by hand.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(e);
}

void CCoordEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        OnEnter();
        return;
    }
    const bool mainDigit = key >= Qt::Key_0 && key <= Qt::Key_9 && !(event->modifiers() & Qt::KeypadModifier);
    // On a fixed field these keys start a new entry: the lock goes first, then the same key
    // carries on below as an edit. A keypad digit, point or minus does not free the field and is
    // dropped further down.
    if (IsFixed() && m_pBar->HasWindow() &&
        (key == Qt::Key_Backspace || key == Qt::Key_Insert || key == Qt::Key_Delete || mainDigit))
        Free();

    const QString text = event->text();
    const char32_t c = text.isEmpty() ? 0 : text.toUcs4().value(0);
    if (c >= 0x20 && c != 0x7f) {
        // A typed letter goes to the bar in upper case and not into the text. This precedes the
        // fixed test so that a letter can also leave a fixed field.
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            m_pBar->OnLetter(c >= 'a' ? c - 'a' + 'A' : c);
            return;
        }
        if (IsFixed())
            return;
        if (!(c == '-' || c == '.' || (c >= '0' && c <= '9')))
            return;
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Backspace && IsFixed())
        return;
    QLineEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------

CCoordBar::CCoordBar(QWidget* frame) : QDockWidget(frame), m_own(std::make_unique<COORDINATE_INPUT>())
{
    setObjectName(QString::number(IDD_COORD_BAR));
    setWindowTitle(QStringLiteral("Koordinat Kutusu"));
    setAllowedAreas(Qt::NoDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                QDockWidget::DockWidgetClosable);
    auto* body = new QWidget(this);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(3, 2, 3, 2);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(2);

    auto makeLocal = [&](int id, const char* tip, int row) {
        auto* button = new QToolButton(body);
        button->setObjectName(QString::number(id));
        button->setText(row == 0 ? QStringLiteral("x") : QStringLiteral("y"));
        button->setToolTip(QString::fromUtf8(tip));
        button->setFixedSize(16, 16);
        connect(button, &QToolButton::clicked, this, [this, id] {
            ToggleLocal(id == ID_LOCAL_X);
            GiveFocusBack();
        });
        grid->addWidget(button, row, 0);
    };
    makeLocal(ID_LOCAL_X, "Lokal X koordinatı.", 0);
    makeLocal(ID_LOCAL_Y, "Lokal Y koordinatı.", 1);
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(QString::fromLatin1(kLabels[i]), body);
        m_fields[size_t(i)] = new CCoordEdit(this, i);
        grid->addWidget(label, kRow[i], kColumn[i] - 1, Qt::AlignRight);
        // The layout moves the field under body, so the field finds the bar through m_pBar and not
        // through its parent.
        grid->addWidget(m_fields[size_t(i)], kRow[i], kColumn[i]);
    }
    setWidget(body);
    setFloating(true);
    move(250, 250);
    Refresh();
}

COORDINATE_INPUT& CCoordBar::State()
{
    return m_pInput ? *m_pInput : *m_own;
}

// Keeps the pointer without owning it: the input has to stay alive until another is attached. Null
// brings back the bar's own state.
void CCoordBar::Attach(COORDINATE_INPUT* input)
{
    m_pInput = input;
    Refresh();
}

int CCoordBar::FixedCount() const
{
    const COORDINATE_INPUT& state = m_pInput ? *m_pInput : *m_own;
    int n = 0;
    for (uint8_t lock : state.locks)
        n += lock ? 1 : 0;
    return n;
}

bool CCoordBar::AnyFieldHasFocus() const
{
    for (CCoordEdit* field : m_fields)
        if (field->hasFocus())
            return true;
    return false;
}

void CCoordBar::Refresh()
{
    const COORDINATE_INPUT& state = State();
    for (int i = 0; i < 4; ++i) {
        CCoordEdit* field = m_fields[size_t(i)];
        // Text being typed in a free field must survive a refresh; a fixed field shows its value
        // even with the focus.
        if (!field->hasFocus() || state.locks[size_t(i)])
            field->SetValue(state.values[size_t(i)]);
        field->Repaint();
    }
}

void CCoordBar::OnLetter(char32_t letter)
{
    if (!HasWindow())
        return;
    COORDINATE_INPUT& state = State();
    // G flips X and copies the result to Y, so the two end up equal: X on and Y off become both
    // off.
    if (letter == 'G') {
        ToggleLocal(true);
        state.localY = state.localX;
        return;
    }
    const int field = FieldOfLetter(letter);
    if (field < 0)
        return;
    // With two fields fixed, a letter reaches only those two, as OnEnter would refuse a third.
    if (FixedCount() >= 2 && !state.locks[size_t(field)])
        return;
    FocusField(field);
    // Empties only the text; the value and lock in the state stay as they are.
    m_fields[size_t(field)]->clear();
}

void CCoordBar::FocusField(int field)
{
    // The floating bar is a window of its own and has to be active before its field receives keys.
    activateWindow();
    m_fields[size_t(field)]->setFocus(Qt::OtherFocusReason);
}

void CCoordBar::ToggleLocal(bool x)
{
    COORDINATE_INPUT& state = State();
    uint8_t& flag = x ? state.localX : state.localY;
    flag = flag ? 0 : 1;
}

void CCoordBar::GiveFocusBack()
{
    if (m_focusBack)
        m_focusBack();
}
