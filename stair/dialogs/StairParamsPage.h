#pragma once
// The first page of the stair editor: the definition's variables in a grid (name and value)
// beside the plan the definition generates.

#include "widgets/ZelPropertyPage.h"

class CGridListCtrl;
class CStairEditSheet;
class CStairProfilePreview;

class CStairParamsPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 180,
        IDC_PARAMS = 10000,
        IDC_PLAN = 10010,
        IDC_PARAMS_GROUP = 12000,
        IDC_PLAN_GROUP = 12001,
        IDS_PARAMETER = 27070,
        IDS_VALUE = 27080,
    };

    explicit CStairParamsPage(CStairEditSheet& sheet);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    int OnCellInfo(CCellInfo& info) override;

    // Row i's value becomes the value of the definition's i-th variable.
    void ReadBack();
    // A value still being typed in the grid counts as entered.
    void EndCellEdit();
    void InvalidatePreview();

    CGridListCtrl* Grid() const;
    CStairProfilePreview* Preview() const { return m_preview; }

private:
    CStairEditSheet& m_sheet;
    CStairProfilePreview* m_preview = nullptr;
};
