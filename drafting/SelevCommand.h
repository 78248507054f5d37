#pragma once
// CSelevCommand: places section level marks. The first click puts the mark's point; before
// the second click the space bar moves the triangle along the line (start, end of the line,
// end of its extension) and "S" turns the line to the other side; the second click puts the
// mark into the drawing as one undo step. "SELEV SETTINGS" edits the defaults first and then
// goes on as SELEV.

#include "drafting/PlacingCommand.h"

#include <memory>

class CSectionLevelMark;

// The section level settings dialog, installed by the application: true on OK.
using SelevSettingsDialog = bool (*)(CDrawWnd* window);
SelevSettingsDialog SetSelevSettingsDialog(SelevSettingsDialog dialog);
bool RunSelevSettingsDialog(CDrawWnd* window);

class CSelevCommand : public CPlacingCommand {
public:
    enum : int32_t {
        ID_SELEV = 13380,
        ID_SELEV_SETTINGS = 13390,
        CURSOR_SELEV = 24340,
        TOOLBAR_SELEV = 15124,
    };
    enum : int {
        IDS_POINT = 21810,
        IDS_FINISH = 21820,
    };

    CSelevCommand(CDrawWnd* window, const std::string& name);
    ~CSelevCommand() override;

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void OnKey(uint32_t ch) override;
    void Cancel() override;
    void DrawRubberBand() override;

    // The mark being placed (null when none).
    const CSectionLevelMark* GetMark() const { return m_mark.get(); }

private:
    std::unique_ptr<CSectionLevelMark> m_mark;
};
