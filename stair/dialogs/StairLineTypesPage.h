#pragma once
// The line types and colours page of the stair editor: the ten line types of the stair's plan
// (before and after the section cut) and its six colours. Changes here wait for the next tick
// that another change causes, or OK.

#include "widgets/ZelPropertyPage.h"

class CStairEditSheet;

class CStairLineTypesPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 184,
        IDC_LINE_TYPE_FIRST = 10020,   // + 10 per line type, ten of them
        IDC_COLOUR_FIRST = 10120,      // + 10 per colour, six of them
        IDC_LINE_TYPE_GROUP = 12030,
        IDC_COLOUR_GROUP = 12031,
        IDC_PARTS_PICTURE = 12008,
    };
    // "NULL" draws nothing: it is offered beside the standard names.
    static constexpr const char* kNoLine = "NULL";

    explicit CStairLineTypesPage(CStairEditSheet& sheet);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // The chosen line types and colours into the definition. A list without a selection
    // keeps the stored name.
    void Apply();

private:
    CStairEditSheet& m_sheet;
};
