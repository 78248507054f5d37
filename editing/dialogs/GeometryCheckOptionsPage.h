#pragma once
// The options page of the geometry check "Kontrol edilecek durumlar": a check box per check
// (all ticked when it opens) and the minimum object length. Leaving it stores both in the
// sheet; while it shows only Next is enabled.

#include "widgets/ZelPropertyPage.h"

class CGeometryCheckOptionsPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum { IDD = 214, IDC_MIN_LENGTH = 1029 };

    CGeometryCheckOptionsPage();

    // The check box text of a check (run order), with its mnemonic.
    static const char* CheckText(int check);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
};
