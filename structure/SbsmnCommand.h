#pragma once
// CSbsmnCommand: places a single footing under a column. The first click picks the column;
// the footing then hangs under it as a rubber band (Space swaps its sides, S steps its anchor
// corner or side, the toolbar combos size it); the next click places it, typed keys edit its
// short name, and a further click or Enter commits it with one undo step (in the fast
// drawing mode the placing click commits). The option words "CENTER", "CORNER" and "MID"
// choose the placement; "SETTINGS" opens the footing settings sheet first.

#include "model/Command.h"

#include <memory>
#include <string>

class CColumn;
class CSingleFooting;

class CSbsmnCommand : public CCommand {
public:
    enum : int32_t {
        ID_FOOTING = 12710,
        ID_FOOTING_CENTER = 12720,
        ID_FOOTING_CORNER = 12730,
        ID_FOOTING_MID = 12740,
        ID_FOOTING_SETTINGS = 12750,
        ID_WIDTH_COMBO = 17040,
        ID_LENGTH_COMBO = 17060,
        TOOLBAR_FOOTING = 15109,
        CURSOR_FOOTING = 24410,
        CURSOR_ON_COLUMN = 24260,
    };
    enum : int { IDS_PICK_COLUMN = 22620 };
    // Point-count states.
    enum : int32_t { STATE_PICK_COLUMN = 1, STATE_PLACING = 2, STATE_NAMING = 3 };

    CSbsmnCommand(CDrawWnd* window, const std::string& name);
    ~CSbsmnCommand() override;

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void OnKey(uint32_t ch) override;
    void Cancel() override;
    void DrawRubberBand() override;
    void OnBarCommand(int32_t commandId, int32_t code) override;
    // A combo's text: a positive number of centimetres becomes the default width (length)
    // and, while a footing hangs, its size when the column still fits inside.
    void OnComboText(int32_t commandId, const std::string& text);

    int32_t GetPlacement() const { return m_placement; }
    int32_t GetPosition() const { return m_position; }
    CSingleFooting* GetFooting() const { return m_footing.get(); }
    CColumn* GetColumn() const { return m_column; }
    bool IsNameEdited() const { return m_nameEdited; }

private:
    void Commit();
    void ReplaceBand();
    double BoxWidth() const;
    double BoxDepth() const;

    int32_t m_placement = 3;
    int32_t m_position = 0;
    std::unique_ptr<CSingleFooting> m_footing;
    CColumn* m_column = nullptr;
    SEGMENT2D m_columnBox{};
    bool m_nameEdited = false;
};

// The footing settings sheet for the defaults (name null: the next number is edited) or for
// one footing (its name, placement, position and column box sizes); true on OK. The dialog
// kit installs it.
struct FOOTING_SHEET_REQUEST {
    CDrawWnd* window = nullptr;
    std::string* name = nullptr;
    int32_t placement = 3;
    int32_t position = 0;
    double boxWidth = 0.0;
    double boxDepth = 0.0;
};
using FootingSettingsSheetRunner = bool (*)(const FOOTING_SHEET_REQUEST& request);
FootingSettingsSheetRunner SetFootingSettingsSheetRunner(FootingSettingsSheetRunner runner);
bool RunFootingSettingsSheet(const FOOTING_SHEET_REQUEST& request);
