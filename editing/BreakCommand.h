#pragma once
// CBreakCommand: "BREAK" removes the piece of a line, arc or circle between two picked points,
// or splits a line or arc at one point picked twice. The object is replaced by the remaining
// pieces in one undo step.

#include "editing/EditingCommand.h"

class CReplacementStep;

class CBreakCommand : public CEditingCommand {
public:
    enum : int32_t { ID_BREAK = 13940, CAPTION_BREAK = 3840, kPointCursor = 24100 };
    enum : int {
        IDS_PICK_OBJECT = 23940,
        IDS_FIRST_POINT = 23950,
        IDS_SECOND_POINT = 23960,
        IDS_CIRCLE_ONE_POINT = 23970,
    };

    CBreakCommand(CDrawWnd* window, const std::string& name);

    void Start() override;
    void FirstPoint() override;
    void Update() override {}
    void NextPoint() override;
    void Cancel() override;

    CDrawObject* GetObject() const { return m_object; }

protected:
    bool PicksAtClick() const override { return false; }

private:
    void RunBreak();
    // The pieces made into the step; their number.
    int BreakLine(CReplacementStep& step);
    int BreakCircle(CReplacementStep& step);
    int BreakArc(CReplacementStep& step);

    CDrawObject* m_object = nullptr;
};
