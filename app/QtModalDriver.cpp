/*
 * Answers the program's modal requests with Qt: Win32-style flags become a QMessageBox, and the
 * button pressed becomes an ID code again. Dialogs run through exec, with Qt's rejected result
 * turned into IDCANCEL, so callers compare against the same codes either way.
 */
#include "app/QtModalDriver.h"

#include "widgets/TextInputDlg.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

int CQtModalDriver::MessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                               unsigned flags)
{
    QMessageBox box(owner);
    box.setWindowTitle(QString::fromStdString(caption));
    box.setText(QString::fromStdString(text));
    // The flags pack two choices: the second hex digit selects the icon, the lowest one the
    // buttons. MB_YESNO | MB_ICONQUESTION is 0x24, which splits into 0x20 here and 0x04 below.
    switch (flags & 0xF0) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct Button {
        QMessageBox::StandardButton button;
        int result;
    };
    std::vector<Button> buttons;
    switch (flags & 0x0F) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_YESNOCANCEL:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    default: buttons = {{QMessageBox::Ok, IDOK}}; break;
    }
    QMessageBox::StandardButtons set;
    for (const Button& b : buttons)
        set |= b.button;
    box.setStandardButtons(set);
    // The first entry of the list is the default, so Enter answers OK or Yes; each case must
    // therefore fill the list.
    box.setDefaultButton(buttons.front().button);
    const int pressed = box.exec();
    for (const Button& b : buttons)
        if (pressed == b.button)
            return b.result;
    // Closing the box with Esc or its frame: Cancel when there is one, else No or OK.
    return (flags & 0x0F) == MB_YESNO ? IDNO : (flags & 0x0F) == MB_OK ? IDOK : IDCANCEL;
}

int CQtModalDriver::RunModal(QDialog& dialog)
{
    // Rejected is Cancel; any other code is the dialog's own (IDOK is Qt's Accepted).
    const int result = dialog.exec();
    return result == QDialog::Rejected ? IDCANCEL : result;
}

bool CQtModalDriver::InputText(QWidget* owner, int promptId, std::string& text, int maxChars)
{
    CTextInputDlg dialog(promptId, text, maxChars + 1, owner);
    // The :: picks the free function; the plain name would find this class's own RunModal.
    return ::RunModal(dialog) == IDOK;
}

void CQtModalDriver::Beep()
{
    QApplication::beep();
}
