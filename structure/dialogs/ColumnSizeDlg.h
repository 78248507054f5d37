#pragma once
// The column sizes dialog: new values, increments ("+5") or decrements ("-5") in centimetres
// for the longer side, the shorter side and the radius, the switch that swaps the two sides
// and the one that applies the change to all stories.

#include "widgets/ZelDialog.h"
#include "structure/ColumnSizes.h"

class CDrawWnd;

class CColumnSizeDlg : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 13540,
        IDC_LONG_SIDE = 10000,
        IDC_SHORT_SIDE = 10010,
        IDC_RADIUS = 10011,
        IDC_SWAP = 10020,
        IDC_ALL_STORIES = 10030,
    };

    explicit CColumnSizeDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    // Swap clicked: the three edits are disabled on the first click, enabled on the next.
    void OnSwap();
    void OnOK() override;

    // What OK read.
    const COLUMN_SIZE_INPUT& GetInput() const { return m_input; }

private:
    COLUMN_SIZE_INPUT m_input;
    bool m_editsEnabled = true;
};

// Runs the dialog; on OK the input holds what was given.
bool RunColumnSizeDialog(CDrawWnd* window, COLUMN_SIZE_INPUT* input);
