#pragma once
// CSlbedtCommand ("SLBEDT MOVETEXT"): moves a slab's label. A click picks the slab, the label
// box follows the cursor, and the second click sets the label offset there, as one undo step.

#include "model/Command.h"

class CSlab;

class CSlbedtCommand : public CCommand {
public:
    enum : int32_t { ID_SLBEDT = 14030, TOOLBAR_SLAB = 15123, CURSOR_SLAB = 24140 };
    enum : int {
        IDS_PICK_SLAB = 24860,
        IDS_NO_SLAB = 24870,
        IDS_UNDO_TEXT_MOVE = 4060,
    };

    CSlbedtCommand(CDrawWnd* window, const std::string& name);

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void Cancel() override;
    void DrawRubberBand() override;

    CSlab* GetSlab() const { return m_slab; }

private:
    void Commit();

    int m_mode = 0;
    CSlab* m_slab = nullptr;
};
