#pragma once
// CLabelCommand: places leader labels. Three clicks give the tip, the elbow and the end; the
// text is then asked for in the one-line input; OK puts the label into the drawing as one
// undo step, Cancel (or Esc at any point) removes the unfinished label. "LABEL SETTINGS"
// edits the label defaults first and then goes on as LABEL.

#include "drafting/PlacingCommand.h"

#include <memory>

class CLabel;

// The label settings dialog, installed by the application: true on OK.
using LabelSettingsDialog = bool (*)(CDrawWnd* window);
// Installs the dialog and returns the previous one.
LabelSettingsDialog SetLabelSettingsDialog(LabelSettingsDialog dialog);
bool RunLabelSettingsDialog(CDrawWnd* window);

class CLabelCommand : public CPlacingCommand {
public:
    enum : int32_t {
        ID_LABEL = 12780,
        ID_LABEL_SETTINGS = 12810,
        CURSOR_LABEL = 24440,
        TOOLBAR_LABEL = 15124,
    };
    enum : int {
        IDS_TIP = 22160,
        IDS_ELBOW = 22170,
        IDS_END = 22180,
        IDS_TEXT = 21690,
    };

    CLabelCommand(CDrawWnd* window, const std::string& name);
    ~CLabelCommand() override;

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void Cancel() override;
    void DrawRubberBand() override;

    // The label being placed (null when none).
    const CLabel* GetLabel() const { return m_label.get(); }

private:
    void Finish();

    // Owned here until it enters the drawing.
    std::unique_ptr<CLabel> m_label;
};
