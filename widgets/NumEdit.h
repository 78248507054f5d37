#pragma once
// The edit of the numeric fields: it accepts only the characters of a set given when it is
// attached and takes back, with a beep, any keystroke that brings in another character.
// Only typed characters are filtered (a text may still hold two points); dialogs convert
// the text when they read it. Each edit has a range, the model limit unless set otherwise:
// a dialog refuses to close on a value outside it or on a text that is not one number (see
// CDlgItemHost::UpdateData), so that no sheet makes an object its own file could not hold
// and no typed value is dropped without a word. Ctrl+A selects the whole text.

#include <QLineEdit>

#include "geometry/Tolerance.h"

#include <string>

class CDlgItemHost;

class CNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CNumEdit(QWidget* parent = nullptr);

    // Attaches the edit to a dialog item with this set of characters (at most 49; empty
    // accepts everything). Returns false when the dialog has no such item.
    bool SubclassDlgItem(CDlgItemHost* dialog, int id, const std::string& allowed);

    void SetAllowed(const std::string& allowed);
    const std::string& Allowed() const { return m_allowed; }

    // Whether a typed character passes the filter (backspace always does).
    bool IsAccepted(char32_t ch) const;

    void SetRange(double low, double high);
    double Low() const { return m_low; }
    double High() const { return m_high; }
    // Whether the text reads (atof rules) as a finite number within the range. In an edit
    // with a character set the whole text must be that number; a blank text reads as 0.
    bool IsInRange() const;
    // Whether the whole text is one number within the range; a blank text reads as 0.
    static bool IsValueText(const std::string& text, double low, double high);
    // Shows the refusal naming the range, then puts the caret back into the edit.
    void RefuseValue();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::string m_allowed;
    double m_low = -kModelCoordinateLimit;
    double m_high = kModelCoordinateLimit;
};
