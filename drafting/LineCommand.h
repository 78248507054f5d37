#pragma once
// CLineCommand: places lines. "LINE SINGLE" draws one line from two points; "LINE MULTI" a
// chain, each line starting where the last one ended, until Esc or the right button;
// "LINE RECTANGLE" four joined lines from two points of one side and a third point that gives
// the width and the side. Each line is one undo step, a rectangle one step of four records;
// the chain's local undo takes back its last line.

#include "drafting/PlacingCommand.h"

#include <array>
#include <memory>
#include <vector>

class CLine;

class CLineCommand : public CPlacingCommand {
public:
    enum : int32_t {
        ID_SINGLE = 12560,
        ID_MULTI = 12930,
        ID_RECTANGLE = 12940,
        CURSOR_LINE = 24040,
        TOOLBAR_LINE = 15120,
    };
    enum : int {
        IDS_FIRST_POINT = 22720,
        IDS_SECOND_POINT = 20470,
        IDS_RECT_FIRST_POINT = 22820,
        IDS_RECT_SECOND_POINT = 22830,
        IDS_RECT_THIRD_POINT = 22840,
        IDS_RECT_NO_WIDTH = 29410,
    };

    CLineCommand(CDrawWnd* window, const std::string& name);
    ~CLineCommand() override;

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void Cancel() override;
    void DrawRubberBand() override;
    void LocalUndo() override;

    bool IsMulti() const { return m_multi; }
    bool IsRectangle() const { return m_rectangle; }
    // The line following the cursor (null when none).
    const CLine* GetDraggedLine() const { return m_line.get(); }
    // Side i (0..3) of the rectangle being built.
    const CLine* GetRectangleSide(int i) const { return m_sides[size_t(i)].get(); }
    const std::vector<POINT2D>& GetStartPoints() const { return m_startPoints; }

private:
    std::unique_ptr<CLine> NewLine() const;
    void SetRectangleWidth();
    void CommitLine();
    void CommitRectangle();
    void DropUncommitted();

    bool m_multi = false;
    bool m_rectangle = false;
    // Built but not yet in the drawing: owned here until committed.
    std::unique_ptr<CLine> m_line;
    std::array<std::unique_ptr<CLine>, 4> m_sides;
    // One entry per line started (the chain's local undo goes back through it).
    std::vector<POINT2D> m_startPoints;
};
