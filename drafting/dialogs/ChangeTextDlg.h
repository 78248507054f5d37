#pragma once
// The change-text dialog of CHANGE TEXT: the selected texts one after the other, each with its
// wording in a multi-line edit and its letter height; the arrows store the text shown and move
// to the first, previous, next or last one.

#include "widgets/ZelDialog.h"

#include <vector>

class CText;

class CChangeTextDlg : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 10070,
        IDC_TEXT = 11050,
        IDC_HEIGHT = 11060,
        IDC_FIRST = 11070,
        IDC_PREVIOUS = 11080,
        IDC_NEXT = 11090,
        IDC_LAST = 11100,
        IDC_TEXT_GROUP = 11051,
    };

    // The texts are the command's selection; not owned.
    explicit CChangeTextDlg(const std::vector<CText*>& texts, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;

    // 1-based index of the text shown.
    int GetIndex() const { return m_index; }

private:
    void ShowCurrent();
    void StoreCurrent();

    const std::vector<CText*>& m_texts;
    int m_index = 1;
};

// Runs the dialog over the texts; true on OK.
bool RunChangeTextDlg(const std::vector<CText*>& texts);
