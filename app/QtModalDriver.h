#pragma once
// The modal driver of the running program: real Qt message boxes and dialogs.

#include "platform/ModalDriver.h"

class CQtModalDriver : public CModalDriver {
public:
    int MessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                   unsigned flags) override;
    int RunModal(QDialog& dialog) override;
    bool InputText(QWidget* owner, int promptId, std::string& text, int maxChars) override;
    void Beep() override;
};
