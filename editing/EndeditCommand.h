#pragma once
// CEndeditCommand: "ENDEDIT" moves one end of a wall, beam, tie beam or strip foundation to
// a new point. The end leaves its joint for the joint there (a column's joint when the point
// lies in a column's section), members of the same kind snapped onto at the new end are
// split there, and the space bar steps the side on which the body lies (top, middle,
// bottom) while the end is dragged. The whole edit is one undo step.

#include "editing/EditingCommand.h"

class CEndeditCommand : public CEditingCommand {
public:
    enum : int32_t { ID_ENDEDIT = 12620, CURSOR_ENDEDIT = 24280 };
    enum : int {
        IDS_PICK = 20310,
        IDS_WRONG_OBJECT = 20320,
        IDS_SAME_POINTS = 20330,
        IDS_DUPLICATE = 20340,
        IDS_TOP = 20350,
        IDS_MIDDLE = 20360,
        IDS_BOTTOM = 20370,
        IDS_NEW_END = 22870,
    };
    // Where the body lies against the axis.
    enum DeltaMode : int32_t { DELTA_FREE = 0, DELTA_TOP = 1, DELTA_BOTTOM = 2, DELTA_MIDDLE = 3 };

    CEndeditCommand(CDrawWnd* window, const std::string& name);

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void OnKey(uint32_t ch) override;
    void Cancel() override;
    void DrawRubberBand() override;
    void PickObject() override;

    // The mode a thickness and delta stand for (the later rules win).
    static DeltaMode ModeOf(double thickness, double delta);
    // The mode the space bar steps to.
    static DeltaMode NextMode(DeltaMode mode);

    CDrawObject* GetEditedObject() const { return m_object; }
    int32_t GetEnd() const { return m_end; }
    DeltaMode GetDeltaMode() const { return m_deltaMode; }

private:
    void DrawObjectBands() override;
    // Splits the members of the edited kind snapped onto at the new end; the records each
    // split pushes join the step. Returns the new pieces.
    std::vector<CDrawObject*> SplitSnappedMembers();

    CDrawObject* m_object = nullptr;
    int32_t m_end = 0;
    POINT2D m_savedEnd{0.0, 0.0};
    double m_savedDelta = 0.0;
    DeltaMode m_deltaMode = DELTA_FREE;
};
