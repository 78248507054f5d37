#pragma once
// The edit of the numeric fields: it accepts only the characters of a set given when it is
// attached and takes back, with a beep, any keystroke that brings in another character.
// Only typed characters are filtered (a text may still hold two points); dialogs convert
// the text when they read it.

#include <QLineEdit>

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

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::string m_allowed;
};
