#pragma once
// The object duplication dialog of "ARRAY": the count, the X and Y spacings and whether they
// are the spacing between neighbouring copies or the whole distance. OK refuses a count below 1
// (or beyond 32 bits) and two spacings of zero, and otherwise makes the copies. The values are
// remembered for the next time in the profile.

#include "widgets/ZelDialog.h"

#include <cstdint>
#include <span>

class CDrawWnd;

class CArrayDlg : public CZelDialog {
public:
    enum : unsigned { IDD = 13468 };
    enum : int {
        IDC_COUNT = 11458,
        IDC_SPACING_X = 11462,
        IDC_SPACING_Y = 11463,
        IDC_TYPE_GROUP = 11461,
        IDC_TYPE_BETWEEN = 11459,
        IDC_TYPE_TOTAL = 11460,
    };

    explicit CArrayDlg(CDrawWnd* window, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

    // The values of the last OK (the program's run and the profile).
    struct VALUES {
        int32_t count = 1;
        double x = 1.0, y = 0.0;
        int type = 1;
    };
    static VALUES LoadValues();
    static void StoreValues(const VALUES& values);

protected:
    CArrayDlg(CDrawWnd* window, unsigned templateId, std::span<const DLG_ITEM> items, QWidget* parent);

    CDrawWnd* m_window;
};
