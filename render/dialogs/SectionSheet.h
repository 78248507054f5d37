#pragma once
// The section settings sheet "Kesit": the general, plan and section pages over the global
// SECTION_DEFAULTS record. OK keeps what the pages wrote; Cancel leaves the record as they
// found it. Callers that edit one section line put its settings into the global record first
// and take them back afterwards.

#include "render/dialogs/SectionGeneralPage.h"
#include "render/dialogs/SectionHatchPage.h"
#include "render/dialogs/SectionPlanPage.h"
#include "widgets/ZelPropertySheet.h"

#include <memory>

class CDrawWnd;

class CSectionSheet : public CZelPropertySheet {
    Q_OBJECT
public:
    enum { IDS_CAPTION = 70 };
    static constexpr int kLastPageSlot = 20;

    explicit CSectionSheet(QWidget* parent);
    ~CSectionSheet() override;

private:
    std::unique_ptr<CSectionGeneralPage> m_general;
    std::unique_ptr<CSectionPlanPage> m_plan;
    std::unique_ptr<CSectionHatchPage> m_hatch;
};

// The runner the SECTION command reaches through its hook.
bool RunSectionSheetDlg(CDrawWnd* window);
