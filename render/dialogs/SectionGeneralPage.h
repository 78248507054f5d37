#pragma once
// The section sheet's "Genel Ayarlar" page: the section's name and description, whether the
// active story or the whole project is cut, and the switches of what the section takes.

#include "widgets/ZelPropertyPage.h"

class CSectionGeneralPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 134,
        IDC_NAME = 10000,
        IDC_DESCRIPTION = 10001,
        IDC_ACTIVE_STORY = 10002,
        IDC_ALL_STORIES = 10003,
        IDC_DRAW_LINE = 10004,
        IDC_ONLY_SELECTED = 10005,
        IDC_WALLS = 10006,
        IDC_ROOFS = 10007,
        IDC_FOUNDATIONS = 10009,
        IDC_SLABS = 10010,
        IDC_ARCHITECTURAL_SLABS = 10011,
        IDC_BEAMS = 10012,
        IDC_COLUMNS = 10013,
        IDC_LIBRARY = 10014,
        IDC_RAFT_SLABS = 10058,
        IDC_STORIES_GROUP = 10059,
    };

    CSectionGeneralPage();
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
};
