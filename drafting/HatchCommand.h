#pragma once
// CHatchCommand: places hatches. A click inside a slab hatches the whole slab, which the
// hatch then follows; any other click starts a polygon whose corners the next clicks give,
// closed by a click near its first corner once it has three. "HATCH" makes line hatches,
// "HATCH USER" pattern-file hatches, "HATCH BITMAP" bitmap hatches; "HATCH SETTINGS" opens
// the hatch settings first and goes on as "HATCH". New hatches take the defaults of the
// moment they are made. Local undo takes back one corner at a time.

#include "model/Command.h"

#include <memory>

class CHatch;

class CHatchCommand : public CCommand {
public:
    enum : int32_t {
        ID_HATCH = 13420,
        ID_HATCH_USER = 13400,
        ID_HATCH_BITMAP = 13430,
        ID_HATCH_SETTINGS = 13440,
        CURSOR_HATCH = 24350,
        TOOLBAR_HATCH = 15110,
        IDS_PICK_SLAB_OR_POLYGON = 22860,
        IDS_HATCH_POLYGON = 22320,
    };

    CHatchCommand(CDrawWnd* window, const std::string& name);
    ~CHatchCommand() override;

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void Cancel() override;
    void DrawRubberBand() override;
    void LocalUndo() override;
    void RunSettingsDialog();

    int32_t GetKind() const { return m_kind; }
    // The hatch whose corners are being given; null when none.
    const CHatch* GetHatchInProgress() const { return m_hatch.get(); }

private:
    // Adds a finished hatch to the window, draws it and records it as one undo step.
    void Commit(CHatch* hatch);
    void EraseRubberBand();

    int32_t m_kind = 1;
    std::unique_ptr<CHatch> m_hatch;
    POINT2D m_firstPoint{kPointNotGiven, kPointNotGiven};
};
