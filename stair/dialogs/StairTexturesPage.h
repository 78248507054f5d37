#pragma once
// The textures page of the stair editor: the surface textures of the stair's body, finish,
// handrail and balusters. They take no part in the previews and reach the definition on OK.

#include "widgets/ZelPropertyPage.h"

class CStairEditSheet;

class CStairTexturesPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 186,
        IDC_BODY = 10810,   // + 10 per texture: body, finish, handrail, balusters
    };

    explicit CStairTexturesPage(CStairEditSheet& sheet);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // The four names into the definition. A name longer than the definition's texture field
    // is refused: the stored one stays.
    void Apply();

private:
    CStairEditSheet& m_sheet;
};
