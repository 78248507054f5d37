#pragma once
// The results page of the geometry check "Hatalı durumlar": a label per check. Becoming
// active runs the switched-on checks with the wait cursor, leaving the faulty objects
// selected, and writes "Bulunmadı." or the count into each label; Back and Finish are then
// enabled.

#include "widgets/ZelPropertyPage.h"

#include <array>

class CGeometryCheckResultsPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum { IDD = 215, IDS_NOT_FOUND = 137, IDS_COUNT_FOUND = 117, IDS_FOUND = 118 };

    CGeometryCheckResultsPage();

    bool OnInitDialog() override;
    bool OnSetActive() override;
};
