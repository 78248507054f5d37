#pragma once
// The coordinate bar: a small floating bar with the four fields X, Y, L (length) and A
// (angle) and the local X and local Y buttons. The drawing window writes the cursor's
// values into the fields; the user can fix up to two of them by typing a number and Enter,
// and the window then uses the fixed values for its next point. The state the fields edit
// belongs to the active drawing window, so each window keeps its own.

#include <QDockWidget>
#include <QLineEdit>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

struct COORDINATE_INPUT;
class CCoordBar;
class QToolButton;

// One field: X, Y, length or angle of the attached state.
class CCoordEdit : public QLineEdit {
    Q_OBJECT
public:
    CCoordEdit(CCoordBar* bar, int field);

    // Shows the value as "%5.3f"; Clear shows 13 blanks.
    void SetValue(double value);
    void Clear();
    // The field paints red while its value is fixed.
    void Repaint();
    bool IsFixed() const;
    int Field() const { return m_field; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void OnEnter();
    void Free();

    CCoordBar* m_pBar;
    int m_field;
};

class CCoordBar : public QDockWidget {
    Q_OBJECT
public:
    enum : int { IDD_COORD_BAR = 15000, ID_LOCAL_X = 11530, ID_LOCAL_Y = 11520 };

    explicit CCoordBar(QWidget* frame);

    // The state the fields edit; null (no active drawing window) makes the fields edit
    // the bar's own storage, and Enter and the letter keys do nothing.
    void Attach(COORDINATE_INPUT* input);
    COORDINATE_INPUT* Input() const { return m_pInput; }
    COORDINATE_INPUT& State();
    bool HasWindow() const { return m_pInput != nullptr; }

    CCoordEdit* Field(int field) const { return m_fields[size_t(field)]; }
    // Gives the field the keyboard: the bar's own window is activated, since a floating bar
    // is a window of its own and focus inside an inactive window receives no keys.
    void FocusField(int field);
    // Shows the attached state's values and fixed flags again (fields being typed into keep
    // their text).
    void Refresh();
    // Number of fixed values (0..2).
    int FixedCount() const;
    bool AnyFieldHasFocus() const;

    // The letter commands of the fields: X, Y, L, A move to a field (blanked) unless two
    // other values are fixed; G inverts local X and gives local Y the same value.
    void OnLetter(char32_t letter);
    // Inverts the local X or local Y flag.
    void ToggleLocal(bool x);

    // Where the keyboard goes after Enter in a field (the active drawing window).
    void SetFocusBack(std::function<void()> focusBack) { m_focusBack = std::move(focusBack); }
    void GiveFocusBack();

private:
    std::array<CCoordEdit*, 4> m_fields{};
    COORDINATE_INPUT* m_pInput = nullptr;
    std::unique_ptr<COORDINATE_INPUT> m_own;
    std::function<void()> m_focusBack;
};
