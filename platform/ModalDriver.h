#pragma once
// Everything modal goes through one replaceable driver: message boxes, modal dialogs,
// the one-line text input and the warning beep. The program installs a driver that shows
// Qt dialogs; tests install a scripted one (CScriptedModalDriver).

#include <string>

class QWidget;
class QDialog;

// Message-box flags: buttons in the low nibble, icon in the next one.
enum : unsigned {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_YESNOCANCEL = 0x03,
    MB_YESNO = 0x04,
    MB_ICONSTOP = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
};

// Results of boxes and dialogs: the button pressed.
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

class CModalDriver {
public:
    virtual ~CModalDriver() = default;

    // Shows a message box; returns the button pressed (IDOK, IDCANCEL, IDYES, IDNO).
    virtual int MessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                           unsigned flags) = 0;

    // Runs a dialog modally; returns its result (IDOK or IDCANCEL for the program's dialogs).
    virtual int RunModal(QDialog& dialog) = 0;

    // Asks for one line of text. On OK the entry (at most maxChars characters) replaces
    // text and the result is true; on cancel text is unchanged.
    virtual bool InputText(QWidget* owner, int promptId, std::string& text, int maxChars) = 0;

    // The warning sound of refused input.
    virtual void Beep() = 0;
};

// The installed driver. There is always one: before the program installs its own,
// a driver that answers every box with its first button and cancels every dialog.
CModalDriver& ModalDriver();

// Installs a driver (not owned) and returns the previous one; nullptr restores the fallback.
CModalDriver* SetModalDriver(CModalDriver* driver);

// Installs a driver for the lifetime of the scope.
class CModalDriverScope {
public:
    explicit CModalDriverScope(CModalDriver& driver) : m_previous(SetModalDriver(&driver)) {}
    ~CModalDriverScope() { SetModalDriver(m_previous); }
    CModalDriverScope(const CModalDriverScope&) = delete;
    CModalDriverScope& operator=(const CModalDriverScope&) = delete;

private:
    CModalDriver* m_previous;
};

// The main frame's window: null before it exists and after it is gone.
QWidget* MainFrameWindow();
void SetMainFrameWindow(QWidget* frame);

// The owner of message boxes and of the progress dialog: the window set last with
// SetMessageOwnerWindow, or the main frame when none is set (nullptr resets it).
QWidget* MessageOwner();
void SetMessageOwnerWindow(QWidget* owner);

// Gives the keyboard focus to a window (nothing for null).
void GiveFocus(QWidget* window);
