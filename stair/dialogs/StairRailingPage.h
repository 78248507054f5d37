#pragma once
// The railing page of the stair editor: the handrail and baluster profile files of the
// user's and the shipped "STAIR" folders, each beside a picture of the profile the definition
// holds. A profile is read again only when the user picks an entry: a stair whose profile
// travels in the project but whose file is not installed here keeps its profile.

#include "widgets/ZelPropertyPage.h"

class CStairEditSheet;
class CStairProfilePreview;

class CStairRailingPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 185,
        IDC_HANDRAILS = 10190,
        IDC_HANDRAIL_PREVIEW = 10200,
        IDC_BALUSTERS = 10210,
        IDC_BALUSTER_PREVIEW = 10220,
        IDC_HANDRAIL_GROUP = 12040,
        IDC_BALUSTER_GROUP = 12041,
    };

    explicit CStairRailingPage(CStairEditSheet& sheet);

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;
    void OnCancel() override;

    // The profiles the user picked are read into the definition.
    void LoadPickedProfiles();
    void InvalidatePreviews();

    CStairProfilePreview* HandrailPreview() const { return m_handrail; }
    CStairProfilePreview* BalusterPreview() const { return m_baluster; }

private:
    CStairEditSheet& m_sheet;
    CStairProfilePreview* m_handrail = nullptr;
    CStairProfilePreview* m_baluster = nullptr;
    bool m_ready = false;
    bool m_handrailPicked = false;
    bool m_balusterPicked = false;
};
