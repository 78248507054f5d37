#pragma once
// The one-line text input dialog: a prompt from the string table (item 4091) over an edit
// field (item 4090), OK and Cancel. It reads a number, a name or a text into a buffer of
// the caller that holds at most a given number of characters.

#include "widgets/ZelDialog.h"

#include <string>

class CTextInputDlg : public CZelDialog {
    Q_OBJECT
public:
    enum { IDD = 13270, IDC_TEXT = 4090, IDC_PROMPT = 4091 };
    // The prompt holds at most this many characters.
    static constexpr size_t kMaxPromptChars = 251;

    // bufferSize counts the terminating NUL of the stored form: the entry holds at most
    // bufferSize - 1 characters. The buffer's text is shown when the dialog opens; OK
    // copies the entry back, Cancel leaves the buffer as it was.
    CTextInputDlg(int promptId, std::string& buffer, int bufferSize, QWidget* parent);

    bool OnInitDialog() override;
    void OnOK() override;

    const std::string& Prompt() const { return m_prompt; }

private:
    std::string m_prompt;
    std::string& m_buffer;
    int m_bufferSize;
};
