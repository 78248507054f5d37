#pragma once
// "Proje Genel": the descriptive fields of the open project that identify the plot and the
// building (province, district, map sheet, block, parcel, use, building type, three areas and
// two story counts). OK stores them into the project and marks it modified when anything
// changed, so that the change is not lost on close.

#include "widgets/ZelDialog.h"

class CProject;

class CProjectInfoDlg : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 10350,
        IDC_PROVINCE = 101,
        IDC_DISTRICT = 102,
        IDC_MAP_SHEET = 10000,
        IDC_BLOCK = 104,
        IDC_PARCEL = 105,
        IDC_USE = 106,
        IDC_BUILDING_TYPE = 107,
        IDC_CONSTRUCTION_AREA = 108,
        IDC_FOOTPRINT_AREA = 109,
        IDC_FLOOR_AREA = 110,
        IDC_TOTAL_STORIES = 111,
        IDC_STORIES_ABOVE_GROUND = 112,
    };
    // The longest text each field keeps.
    static constexpr int kTextChars = 49;

    CProjectInfoDlg(CProject& project, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

private:
    CProject& m_project;
};
