#pragma once
// The one-line text input dialog: a prompt from the string table (item 4091) over an
// edit field (item 4090).

#include <QDialog>

#include <string>

class QLineEdit;

class CTextInputDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 13270, IDC_TEXT = 4090, IDC_PROMPT = 4091 };

    // The field is limited to bufferSize - 1 characters and starts with the buffer's text;
    // OK copies the entry back into the buffer, cancel leaves it unchanged.
    CTextInputDlg(int promptId, std::string& buffer, int bufferSize, QWidget* owner);

    void accept() override;

private:
    std::string& m_buffer;
    int m_bufferSize;
    QLineEdit* m_edit;
};
