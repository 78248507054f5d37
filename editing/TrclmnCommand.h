#pragma once
// CTrclmnCommand: "TRCLMN" moves one edge of a column's section onto an axis, a beam side or
// a wall side. The user picks the column (or has it selected), the edge, then the target. A
// rectangular column that stays rectangular changes its size and keeps its name; any other
// result replaces it by a polygon column with the new outline and a new name. One undo step.

#include "model/Command.h"

class CColumn;
struct LINE2D;

class CTrclmnCommand : public CCommand {
public:
    enum : int32_t {
        ID_TRCLMN = 14260,
        CURSOR_EDGE = 24100,
        CURSOR_TARGET = 24220,
    };
    enum : int {
        IDS_PICK_COLUMN = 25360,
        IDS_PICK_EDGE = 25370,
        IDS_PICK_TARGET = 25380,
        IDS_NOT_POSSIBLE = 25390,
        IDS_UNDO_TRIM_COLUMN = 4160,
    };

    CTrclmnCommand(CDrawWnd* window, const std::string& name);

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void Cancel() override;

    // Moves the picked edge of the column onto the line; false (the column deselected and
    // unchanged, the refusal shown when the geometry does not allow it) when nothing changed.
    bool MoveEdge(const LINE2D& target);
    CColumn* GetColumn() const { return m_column; }
    int32_t GetEdge() const { return m_edge; }

private:
    // The line of the target under the point (an axis, the nearer side of a beam or a wall);
    // false when there is none.
    bool TargetLine(const POINT2D& point, LINE2D* line) const;
    // The column keeps its kind; its size changes by the distance the edge moved outward.
    bool ResizeRectangle(double moved);
    // A polygon column with the outline's corners replaces the column.
    bool ReplaceByPolygon(const std::vector<SEGMENT2D>& edges);
    void Refuse();
    void TakeColumn(CColumn* column);

    CColumn* m_column = nullptr;
    int32_t m_edge = 0;
};
