#pragma once
// A modal driver for tests: answers come from a script given in advance, in order, and
// everything shown is recorded. Dialog controls are found by their id, which the program's
// dialogs keep as the widget's object name.

#include "platform/ModalDriver.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CScriptedModalDriver : public CModalDriver {
public:
    enum class Kind { Box, Dialog, Input, Beep };

    struct Shown {
        Kind kind;
        std::string text;    // box text, input prompt text, dialog window title
        std::string caption; // box caption
        unsigned flags = 0;  // box flags
        QWidget* owner = nullptr;
        int id = 0;          // prompt id of an input
        int result = 0;      // the answer given
        std::string initial = {}; // the text an input started with
    };

    // A dialog step gets the running dialog and returns the dialog's result.
    using DialogStep = std::function<int(QDialog&)>;

    // Queue answers, used in order. An unscripted box gets its first button (OK or Yes),
    // an unscripted dialog or input is cancelled; both are still recorded.
    void AnswerBox(int button) { m_boxes.push_back(button); }
    void AnswerInput(bool ok, const std::string& text = {}) { m_inputs.push_back({ok, text}); }
    void AnswerDialog(DialogStep step) { m_dialogs.push_back(std::move(step)); }

    // A dialog step that fills controls by id (edit and label text, "0"/"1" for check
    // boxes and radio buttons, the item text for combo boxes) and then presses OK or Cancel.
    static DialogStep Press(int button, std::map<int, std::string> items = {});

    // Sets the text of the control with this id in a dialog; false when there is none.
    static bool SetItem(QDialog& dialog, int id, const std::string& value);
    static std::string GetItem(QDialog& dialog, int id);

    const std::vector<Shown>& ShownItems() const { return m_shown; }
    std::vector<Shown> Boxes() const;
    int BeepCount() const;
    bool AllAnswersUsed() const { return m_boxes.empty() && m_inputs.empty() && m_dialogs.empty(); }
    void Clear();

    int MessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                   unsigned flags) override;
    int RunModal(QDialog& dialog) override;
    bool InputText(QWidget* owner, int promptId, std::string& text, int maxChars) override;
    void Beep() override;

private:
    struct InputAnswer {
        bool ok;
        std::string text;
    };
    std::deque<int> m_boxes;
    std::deque<InputAnswer> m_inputs;
    std::deque<DialogStep> m_dialogs;
    std::vector<Shown> m_shown;
};
